// The edit part of every graph. On the page a graph is one graphic that is
// selected, moved and resized as a whole; a double-click focuses it (an
// edit modal state): its data foreground layer (with Option its data
// background layer) becomes the page's root layer, and a double-click
// that still reaches the graph ends the focus. The part explains why a
// graph cannot be focused, hit-tests through the title and the layers,
// frames the graph while its foreground or background layer is active,
// forwards editing notifications to the four layers and takes part in
// the page-image cache with two separately cached passes.
#pragma once

#include "engine/axes/hk_axis_edit.h"
#include "engine/parts/hk_graphic_edit.h"

class HK_Position_Readout;
class KOT_Bounds_Draw_Pair;
class KOT_Color_Value;
class KOT_Event_Record;

// What the focus frame shows.
enum HK_Graph_Focus_Kind : uint32_t {
  HK_GRAPH_FOCUS_NONE = 0,
  HK_GRAPH_FOCUS_FOREGROUND = 1,
  HK_GRAPH_FOCUS_BACKGROUND = 2,
};

class HK_Graph_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Graph_Edit)

  KOT_Graphic_Master *focused_layer = nullptr;  // not owned
  HK_Position_Readout *unit_scale = nullptr;    // owned
  ZQ_Root *graph_magnifier = nullptr;           // owned
  ZQ_Root *event_qualifier = nullptr;           // not owned
  uint8_t crosshair_flag = 0;
  uint32_t crosshair_type = 0;
  KOT_Color_Value *crosshair_color = nullptr;   // owned
  KOT_Graphic_Master *hit_child = nullptr;
  KOT_Graphic_Master *saved_hit_child = nullptr;
  uint32_t focus_kind = HK_GRAPH_FOCUS_NONE;
  KOT_Graphic_Master *focus_frame = nullptr;    // owned, made on first use
  uint32_t child_walk_index = 0;
  KOT_Bounds_Draw_Pair *background_pass_proxy = nullptr;  // owned
  KOT_Bounds_Draw_Pair *foreground_pass_proxy = nullptr;  // owned

  // The base's set-up, the children walked, a new read-out (the user
  // facility's units, no snapping) and crosshair colour.
  HK_Graph_Edit *KOT_init_with_master(ZQ_Root *master) override;

  // ---- Class operations ----
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // 2: no graph is drag-created inside a layer of a graph.
  static uint32_t HK_drag_create_restriction();
  static uint32_t HK_creation_restriction() { return HK_drag_create_restriction(); }
  // A new graphic of the kind under the parent, being edited, selected and
  // showing its selection.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // ---- Focus and selection ----
  // The qualifier first (code 1); a single click goes to the focused
  // layer, a double-click focuses or defocuses.
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  // Only the qualifier is involved (code 6); always 0.
  uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  void set_KOT_active_layer(ZQ_Root *layer) override;
  void KOT_child_did_become_active(ZQ_Root *child) override;
  void KOT_clear_selection_flags() override;
  void KOT_reset_selection_state();
  void KOT_deactivate() override;
  // Told which of the graph's layers became focused (a layer kind of
  // HK_Graph_Layer_Kind): stores 1 or 2 as given, 0 for every other kind
  // (the data layers too); the coordinate graphs also set their axes'
  // focus kinds.
  virtual void HK_note_focus_layer_kind(uint32_t layer_kind);
  // The data-layer focus mode (0 none, 1 to 4 the layer kinds): the focus
  // kinds of the graph and, on the coordinate graphs, of its focused axes.
  void set_HK_focus_mode(uint32_t mode) { HK_note_focus_layer_kind(mode); }
  // Records the layer a focus reaches; the coordinate graphs also bind it
  // to their coordinate.
  virtual void HK_bind_focused_layer(KOT_Graphic_Master *layer) { focused_layer = layer; }
  // Focuses one of the graph's data layers as a double click on it does
  // (nothing for another layer): a focus taken up again after the graph
  // was read back by a step of its layer's history.
  void HK_focus_data_layer(KOT_Graphic_Master *layer);
  // Why the graph cannot be focused (or how it is), into the string; 0.
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;

  // ---- Hit testing ----
  // The title label, then the data foreground, foreground, data background
  // and background layers; else the graph painted into the context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The graph box in view coordinates grown by the event's tolerance.
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  void KOT_save_hit_results() override;

  // ---- Forwarding to the four layers ----
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  uint8_t HK_set_highlight(uint32_t mode) override;
  void HK_end_change(uint32_t flag) override;
  // Code 14 is the base's alone; every other code also goes to the four
  // layers, and the answers are added.
  uint32_t KOT_history_command_count(uint32_t command, uint32_t count) override;

  // ---- Caching ----
  void HK_cache_all_in(ZQ_Root *cache) override;
  void HK_cache_stale_in(ZQ_Root *cache) override;
  void HK_cache_changed_in(ZQ_Root *cache) override;
  void KOT_invalidate_cached_image(ZQ_Root *cache) override;
  void KOT_clear_cached_image(ZQ_Root *cache) override;
  uint8_t KOT_draw_from_cache(ZQ_Root *context) override;

  // ---- Focus frame ----
  // The polygon around the graph box, yellow (orange for the background
  // layer) at half alpha, 15 view points wide; made on first use.
  KOT_Graphic_Master *HK_focus_frame_graphic();
  // Draws the focus frame when a focus kind is set.
  void HK_draw_edit_overlay(ZQ_Root *context);

  // ---- Other ----
  void HK_prototypes_menu_title(KOF_Widestring *title) override;
  // One per call: the edit parts of the data foreground, data background,
  // background and foreground layers, then nil (and from the start again).
  ZQ_Root *HK_next_child_edit_part();
  ZQ_Root *HK_next_navigable_child() override { return HK_next_child_edit_part(); }
  // Clears the copy service for each layer whose edit part owns it.
  void HK_release_clipboard_ownership();

  // ---- Accessors ----
  KOT_Graphic_Master *get_HK_focused_layer() const { return focused_layer; }
  // The inspectors' name: the data layer focused for editing.
  KOT_Graphic_Master *get_HK_focused_data_layer() const { return focused_layer; }
  void set_HK_focused_layer(KOT_Graphic_Master *layer) { focused_layer = layer; }
  uint32_t get_HK_focus_kind() const { return focus_kind; }
  void set_HK_focus_kind(uint32_t kind) { focus_kind = kind; }
  HK_Position_Readout *get_HK_unit_scale() const { return unit_scale; }
  // Stores and retains (the one before is released).
  void set_HK_unit_scale(HK_Position_Readout *scale);
  ZQ_Root *get_HK_graph_magnifier() const { return graph_magnifier; }
  // Stores and retains (the one before is released).
  void set_HK_graph_magnifier(ZQ_Root *magnifier);
  ZQ_Root *get_HK_event_qualifier() const { return event_qualifier; }
  void set_HK_event_qualifier(ZQ_Root *qualifier) { event_qualifier = qualifier; }
  uint8_t get_HK_crosshair_flag() const { return crosshair_flag; }
  void set_HK_crosshair_flag(uint8_t value) { crosshair_flag = value; }
  uint32_t get_HK_crosshair_type() const { return crosshair_type; }
  void set_HK_crosshair_type(uint32_t value) { crosshair_type = value; }
  KOT_Color_Value *get_HK_crosshair_color() const { return crosshair_color; }
  // Stores and retains (the one before is released).
  void set_HK_crosshair_color(KOT_Color_Value *color);
  KOT_Graphic_Master *get_HK_hit_child() const { return hit_child; }
  void set_HK_hit_child(KOT_Graphic_Master *child) { hit_child = child; }
  KOT_Graphic_Master *get_HK_saved_hit_child() const { return saved_hit_child; }
  void set_HK_saved_hit_child(KOT_Graphic_Master *child) { saved_hit_child = child; }
  KOT_Bounds_Draw_Pair *get_HK_background_pass_proxy() const { return background_pass_proxy; }
  KOT_Bounds_Draw_Pair *get_HK_foreground_pass_proxy() const { return foreground_pass_proxy; }

  // unit_scale, graph_magnifier, crosshair_flag, crosshair_type,
  // crosshair_color after the edit base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Graph_Edit() override;

 private:
  void clear_hit_results();
  void release_pass_proxies();
  void defocus(KOT_Graphic_Master *owner, KOT_Page_Layer *page);
  void focus(KOT_Event_Record *record, KOT_Graphic_Master *owner, KOT_Page_Layer *page);
  void focus_layer_of_kind(KOT_Graphic_Master *target, uint32_t kind, KOT_Graphic_Master *owner, KOT_Page_Layer *page);
};

extern "C" void HK_graph_edit_class_setup(int32_t phase);

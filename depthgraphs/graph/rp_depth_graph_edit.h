// The edit part of the perspective graph: describes the kind and makes a
// new graph when the user draws one, keeps which piece has the editing
// focus (the whole graph or one plane), routes double-clicks into the data
// layers or the focused plane, carries highlight, focus modes, the user
// facility and the walk over child edit parts over to the planes and data
// layers, and hands hit testing and drawing to the draw part.
#pragma once

#include "engine/graphs/hk_single_coordinate_graph_edit.h"

class KOT_Event_Record;

inline constexpr uint32_t RP_WALK_COUNT = 10;

class RP_Perspective_Graph_Edit : public HK_Single_Coordinate_Graph_Edit {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Edit)

  // 0 or 1: the whole graph; 2 to 7: the plane of that drawing slot.
  uint32_t focus_component_index = 1;
  KOT_Graphic_Master *walk_list[RP_WALK_COUNT] = {};  // not retained
  uint32_t walk_cursor = 0;

  RP_Perspective_Graph_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // "Perspective Linear Single Coordinate Graph", one variant; the
  // inspector class only in run mode 2.
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // The first graphic of the data foreground layer, else the graph.
  ZQ_Root *KOT_prototype_graphic();
  // Off with highlight style 0; else the planes, 1 when any answered 1.
  uint8_t HK_set_highlight(uint32_t mode) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  // Nothing at all for 0.
  void HK_end_change(uint32_t flag) override;
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The saved hit component's font, else the X axis formatter's label font.
  ZQ_Root *HK_vertex_index_helper_font() override;
  // The saved hit component takes the font, else every plane (the graph's
  // own axes keep theirs); then the graph is laid out again.
  void set_HK_vertex_index_helper_font(ZQ_Root *font);
  // The base's release, then each plane's.
  void HK_release_copy_service_target();
  // ---- The page-image cache over the drawing slots ----
  // Role 3 (cached whole) when the graph has a cached image, else role 1
  // and each slot graphic cached through its slot context.
  void KOT_cache_in(ZQ_Root *cache);
  // Role 3 when the graph's image is stale, else role 1, the image
  // dropped and each slot graphic cached again.
  void KOT_recache_in(ZQ_Root *cache);
  // Role 3 for the first graphic of the cache's list (or one not in it),
  // else role 1 with the slot graphics and the back and front images.
  void KOT_update_cache_in(ZQ_Root *cache);
  void HK_cache_all_in(ZQ_Root *cache) override { KOT_cache_in(cache); }
  void HK_cache_stale_in(ZQ_Root *cache) override { KOT_recache_in(cache); }
  void HK_cache_changed_in(ZQ_Root *cache) override { KOT_update_cache_in(cache); }
  void KOT_clear_cached_image(ZQ_Root *cache) override;
  void set_HK_hit_component(KOT_Graphic_Master *component) { set_HK_hit_child(component); }
  // Every plane gets the mode (index 0 or 1, or mode 0), or only the
  // focused plane and the others 0.
  void HK_set_focus_mode(uint32_t mode);
  void HK_note_focus_layer_kind(uint32_t layer_kind) override { HK_set_focus_mode(layer_kind); }
  // Double-clicks with a plane focused go to that plane.
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  // Data foreground, data background, the planes, background, foreground
  // (those that draw); nil after the last, then again from the first.
  ZQ_Root *KOT_next_child_edit_part();
  void HK_draw_in_context(ZQ_Root *context) override;

  uint32_t get_RP_focus_component_index() const { return focus_component_index; }
  void set_RP_focus_component_index(uint32_t index) { focus_component_index = index; }

  // One key, "reserved"; only the base's values are archived.
 private:
  // Each slot graphic's edit part in slot order, the cache's drawing
  // context the slot's own meanwhile when `slot_contexts` is set.
  template <class F>
  void each_slot(ZQ_Root *cache, bool slot_contexts, F &&f);
 public:
  static KOF_String_List *get_KOF_key_table();
};

// A new descriptor of the kind (the caller owns it); phase 1 finishes it.
HK_Kind_Descriptor *RP_describe_perspective_graph_kind(int32_t phase, uint32_t run_mode);

extern "C" void RP_setup_graph_edit_class(int32_t phase, uint32_t run_mode);

// The seams of the edit base and the parts: what they call on classes that
// sit above them in the engine (the kinds, the canvas, the controls and
// the documents), declared here and taken on there. The frame-geometry
// adapter a resize drag sets frames through (HK_Frame_Geometry_Adapter,
// kinds), the layer's last-state snapshot (HK_Last_State, documents), the
// pop-up menu the context menu is handed to (HK_Context_Menu_Popup,
// controls), the event
// qualifier protocol (the engine's qualifiers, the public objects and the
// page-view makers' qualifiers), a page layer's display requests, the
// holders of graphic lists, the layer's edit part (HK_Layer_Edit, canvas),
// the page-image cache (HK_Cached_Page_Renderer, documents), the content
// index protocol both content indexes answer and the layer's draw part
// (HK_Layer_Draw, canvas). A class that takes one on provides its
// operations; the bases send the need-to-overload report and answer 0/nil.
#pragma once

#include "engine/parts/hk_qualifier_codes.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Context_Menu;
class HK_Coordinate_Mapping;
class KOF_Object_Array;
class KOT_Cursor_Selector;
class HK_Drawing_Context;
class HK_Graphic_List;
class HK_Position_Readout;
class KOF_String;
class KOT_Graphic_Master;
class KOT_Page_Layer;

// The class names the engine makes by name.
inline constexpr const char *HK_FRAME_ADAPTER_CLASS = "HK_Frame_Geometry_Adapter";
inline constexpr const char *HK_POPUP_BEHAVIOUR_CLASS = "HK_Context_Menu_Popup";
inline constexpr const char *HK_VERTEX_INDEX_HELPER_CLASS = "HK_Vertex_Index_Helper";
inline constexpr const char *HK_LAST_STATE_CLASS = "HK_Last_State";
inline constexpr const char *HK_REVERSE_VERTEX_INDEX_CLASS = "HK_Reverse_Vertex_Index";

// Changes a graphic's geometry through its parts.
class HK_Frame_Adapter_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Frame_Adapter_Interface)
  virtual void HK_bind_to_graphic(KOT_Graphic_Master *graphic);
  // Sets the frame through the source part and has the draw part pull.
  virtual void HK_adapter_set_frame(KOT_Rectangle frame);
};

// The last-state snapshot of a layer's edit history: the graphics an
// element step changed, each with the index of its own latest history
// step. It is archived into the layer's history steps.
class HK_Last_State_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Last_State_Interface)
  virtual HK_Last_State_Interface *HK_init_with_layer(ZQ_Root *layer);
  // Forgets the graphics; the snapshot is not valid until one registers.
  virtual void HK_reset_snapshot();
  virtual void HK_register_graphic(KOT_Graphic_Master *graphic);
  virtual uint8_t get_HK_is_valid();
  // Each listed graphic records a "Last State" step of its own, whose
  // index the snapshot keeps.
  virtual void HK_capture_current_state();
  // Each listed graphic that still exists steps its own history to the
  // kept index; YES when any did.
  virtual uint8_t HK_apply_with_mode(uint32_t mode);
};

// The pop-up menu of a graphic, which shows a built context menu.
class HK_Popup_Behaviour_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Popup_Behaviour_Interface)
  virtual HK_Popup_Behaviour_Interface *HK_init_with_graphic(ZQ_Root *graphic);
  // Takes the items to show (the menu keeps this behaviour, so the items
  // are copied, not retained).
  virtual void HK_set_context_menu(HK_Context_Menu *menu);
  // Pops the menu up in the view at the point (the first argument is not
  // read).
  virtual void HK_open_context_menu_view_at(ZQ_Root *sender, ZQ_Root *view, KOT_Point point);
  // Whether the menu is presented now.
  virtual uint8_t get_HK_menu_is_open();
  // Hides the menu and lets the graphic go.
  virtual void HK_dismiss_context_menu();
};

// The event-qualifier protocol the layer and graph edit parts ask before
// and after they handle editing events and commands. Edit parts reach
// their qualifier through this plain interface, so an object of another
// family (a public layer or graph, which are public objects first) can
// take it on; each operation here sends the need-to-overload report.
class HK_Event_Qualifier_Protocol {
 public:
  // YES: the edit part handles the event itself and then sends the notice
  // (kind plus HK_QUALIFIER_NOTICE); NO: the qualifier took the event.
  virtual uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  // The same pair as a graph's edit part sends it (mouse down and up).
  virtual uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  // Whether the command of the group is enabled; NO from should-perform
  // stops it; the notice carries the group plus HK_QUALIFIER_NOTICE.
  virtual uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);
  virtual uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);
  virtual void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);

 protected:
  virtual ~HK_Event_Qualifier_Protocol() = default;
};

// The qualifiers of the engine's own family (trap qualifiers, control
// behaviours), with the auto-resize question of their graphic.
class HK_Event_Qualifier_Interface : public ZQ_Root, public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(HK_Event_Qualifier_Interface)
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  virtual uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to);
  // The graph edit part's pair under the names scripts send: whether the
  // qualifier lets the event through (0 stops it), and the notice after it
  // was handled (the code plus HK_QUALIFIER_NOTICE).
  uint8_t HK_qualifier_allows_event_edit_part_record(uint32_t code, ZQ_Root *edit, ZQ_Root *record) {
    return HK_handle_graph_event_edit_event(code, edit, record);
  }
  void HK_qualifier_did_handle_event_edit_part_record(uint32_t code, ZQ_Root *edit, ZQ_Root *record) {
    HK_did_handle_graph_event_edit_event(code, edit, record);
  }
  // The protocol's own names of the same three: the graph-event question,
  // the qualifier's query and its notice.
  uint8_t HK_should_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    return HK_handle_graph_event_edit_event(kind, edit, event);
  }
  uint8_t HK_qualifier_query_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    return HK_handle_graph_event_edit_event(kind, edit, event);
  }
  void HK_qualifier_notice_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    HK_did_handle_graph_event_edit_event(kind, edit, event);
  }
};

// The display requests of the engine's page layer as the edit parts use
// them: the pending display rectangle (the place of the last incremental
// request, redrawn with the next one so that a moved graphic's old place
// is cleared) and the redisplay of one graphic's frame.
class HK_Page_Display_Interface {
 public:
  virtual KOT_Rectangle get_HK_pending_display_rect();
  virtual void set_HK_pending_display_rect(KOT_Rectangle rectangle);
  virtual void HK_display_rect(KOT_Rectangle rectangle);
  virtual void HK_display_graphic_frame(KOT_Graphic_Master *graphic);

 protected:
  virtual ~HK_Page_Display_Interface() = default;
};

// Display requests through a page layer, whichever it is: the engine's
// takes them as above; the toolkit's own keeps no pending rectangle and
// only counts the request. Nothing happens without a page layer or graphic.
void HK_page_set_pending_display_rect(KOT_Page_Layer *page, KOT_Rectangle rectangle);
void HK_page_display_graphic_frame(KOT_Page_Layer *page, KOT_Graphic_Master *graphic);

// A master or part that keeps an ordered list of graphics (layers, their
// parts, group sources).
class HK_Graphic_List_Holder_Interface {
 public:
  virtual HK_Graphic_List *get_HK_graphic_list();
  virtual void set_HK_graphic_list(HK_Graphic_List *list);

 protected:
  virtual ~HK_Graphic_List_Holder_Interface() = default;
};

// The layer's edit part as the graphics it holds, the layer, its indexes
// and the frame adapter use it; its own list is the selection.
class HK_Layer_Edit_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  // Nil until the edit part has made its index.
  virtual ZQ_Root *get_HK_content_index();
  virtual KOT_Graphic_Master *get_HK_active_sublayer();
  // The position read-out that snaps points (unit scale and snapping).
  virtual HK_Position_Readout *get_HK_unit_scale();
  virtual void set_HK_unit_scale(HK_Position_Readout *scale);
  virtual ZQ_Root *get_HK_graph_magnifier();
  virtual void set_HK_graph_magnifier(ZQ_Root *magnifier);
  virtual KOT_Graphic_Master *get_HK_focused_graphic();
  virtual void set_HK_focused_graphic(KOT_Graphic_Master *graphic);
  // The text of the message shown near the pointer.
  virtual KOF_String *get_HK_message_text_buffer();
  // The panel that shows that message and the pointer read-out; nil when
  // there is none. It is shown only while its dismiss kind is not 0.
  virtual KOT_Cursor_Selector *get_HK_message_selector();
  // Draws the highlight around the child being edited.
  virtual void HK_draw_edit_highlight_context(ZQ_Root *graphic, HK_Drawing_Context *context);

 protected:
  ~HK_Layer_Edit_Interface() override = default;
};

// The page-image cache as the edit parts use it.
class HK_Page_Image_Cache_Interface {
 public:
  // Marks the graphic's cached image as rendering and renders it.
  virtual void KOT_cache_graphic_async(ZQ_Root *graphic);

 protected:
  virtual ~HK_Page_Image_Cache_Interface() = default;
};

// The list of a master or part, nil (without a report) when it keeps none.
HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder);

// What callers of a layer's content index rely on, whichever index it is.
class HK_Content_Index_Interface {
 public:
  virtual void set_HK_indexed_graphic(KOT_Graphic_Master *layer);
  virtual void HK_rebuild_part_lists();
  virtual void HK_recompute_all_bounds();
  virtual void HK_recompute_master_bounds();
  virtual void HK_register_graphic(KOT_Graphic_Master *graphic);
  virtual void HK_unregister_graphic(KOT_Graphic_Master *graphic);
  virtual void HK_transfer_graphics_to(KOF_Object_Array *graphics);
  virtual void HK_empty_part_lists();

 protected:
  virtual ~HK_Content_Index_Interface() = default;
};

// The layer's draw part as the layer kind and the content indexes use it.
class HK_Layer_Draw_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  virtual void HK_add_subcoordinate(HK_Coordinate_Mapping *mapping);
  virtual void set_HK_has_vertex_index_passes(uint8_t flag);
  virtual void set_HK_vertex_index_passes_stale(uint8_t flag);

 protected:
  ~HK_Layer_Draw_Interface() override = default;
};

// New initialised objects (the caller owns them): of the loaded class of
// the name above when it takes the interface on, otherwise of the
// interface itself. A test may name another class for the frame adapter.
HK_Frame_Adapter_Interface *HK_new_frame_adapter();
void HK_set_frame_adapter_class(ZQ_Class *cls);
// A new snapshot for the layer (the caller owns it), of the loaded class
// of the name above, or of the class a test names.
HK_Last_State_Interface *HK_new_last_state(ZQ_Root *layer);
void HK_set_last_state_class(ZQ_Class *cls);
HK_Popup_Behaviour_Interface *HK_new_popup_behaviour(ZQ_Root *graphic);
void HK_set_popup_behaviour_class(ZQ_Class *cls);
// A new vertex index helper (the caller owns it) of the loaded class of
// the name above (or the class a test names), initialised with the master
// (`HK_init_with_master:` when the class answers it); nil when no such
// class is loaded.
ZQ_Root *HK_new_vertex_index_helper(ZQ_Root *master);
// The same with the class of another name (the point kinds' reverse index).
ZQ_Root *HK_new_vertex_index_helper_named(ZQ_Root *master, const char *name);
void HK_set_vertex_index_helper_class(ZQ_Class *cls);

extern "C" void HK_edit_seams_class_setup(int32_t phase);

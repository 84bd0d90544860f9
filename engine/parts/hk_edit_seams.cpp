/*
 * Supplies the base bodies of the edit interfaces and the functions that make objects of classes
 * known only by name. A maker takes the class stored by its setter first, then the one registered
 * under the name; if neither fits, the frame adapter, last state and popup fall back to the
 * interface itself, while a vertex index helper comes back null. Callers can therefore use those
 * three without checking which class is loaded, and an operation the class left out shows up as a
 * console report instead of a crash.
 */
#include "engine/parts/hk_edit_seams.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <atomic>

namespace {

// The object is passed along so that the report can tell which one lacks the operation. Interfaces
// that do not derive from ZQ_Root and make no cast pass null, and their report has only the
// selector to go by.
void edit_seams_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the class that takes the interface on."));
}

// Takes a ready selector instead of a name, for the content index and layer draw interfaces, which
// have no ZQ_Root to report.
void edit_seams_overload_selector(ZQ_Selector selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, nullptr, KOF_note("Provided by the class that takes the interface on."));
}

// Null in any of these means that the class is looked up by name. They are read at each creation,
// so storing another class affects only objects made afterwards.
std::atomic<ZQ_Class *> edit_seams_adapter_class{nullptr};
std::atomic<ZQ_Class *> edit_seams_popup_class{nullptr};
std::atomic<ZQ_Class *> edit_seams_last_state_class{nullptr};
std::atomic<ZQ_Class *> edit_seams_helper_class{nullptr};

// A new object of the class (or of the named one) when it is of kind T;
// else a new T. Nothing is initialised here.
template <typename T>
T *edit_seams_alloc(ZQ_Class *cls, const char *name) {
  // The name is tried only when no class was stored. A stored class of the wrong kind is not
  // followed by a lookup; it leads straight to a plain T.
  if (!cls && name) cls = KOF_class_from_name(name);
  if (cls) {
    ZQ_Root *object = cls->KOF_alloc();
    if (auto *typed = dynamic_cast<T *>(object)) return typed;
    // The object is not a T, so it is released here before the fallback; nobody else holds it.
    if (object) object->KOF_release();
  }
  // Because of this fallback the result is not null, which lets the makers call an initialiser on
  // it directly.
  return new T;
}

}  // namespace

void HK_Frame_Adapter_Interface::HK_bind_to_graphic(KOT_Graphic_Master *) {
  edit_seams_need_to_overload("HK_bind_to_graphic:", this);
}
void HK_Frame_Adapter_Interface::HK_adapter_set_frame(KOT_Rectangle) {
  edit_seams_need_to_overload("HK_adapter_set_frame:", this);
}

// The base does not keep the graphic; a class that needs it has to store it in its own override.
HK_Popup_Behaviour_Interface *HK_Popup_Behaviour_Interface::HK_init_with_graphic(ZQ_Root *) {
  KOF_init();
  return this;
}
void HK_Popup_Behaviour_Interface::HK_set_context_menu(HK_Context_Menu *) {
  edit_seams_need_to_overload("HK_set_context_menu:", this);
}
void HK_Popup_Behaviour_Interface::HK_open_context_menu_view_at(ZQ_Root *, ZQ_Root *, KOT_Point) {
  edit_seams_need_to_overload("HK_open_context_menu:view:at:", this);
}
// This and the dismissal below send no report: a base popup never opens a menu, so "not open" is a
// true answer and there is nothing to hide.
uint8_t HK_Popup_Behaviour_Interface::get_HK_menu_is_open() { return 0; }
void HK_Popup_Behaviour_Interface::HK_dismiss_context_menu() {}

// The protocol is not a ZQ_Root, so the object is found by a run-time cast across to its other
// base; the cast gives null if it has none. The answer 0 means that the qualifier took the event,
// so the edit part does not handle it.
uint8_t HK_Event_Qualifier_Protocol::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_handle_event:edit:event:", dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_did_handle_event:edit:event:", dynamic_cast<ZQ_Root *>(this));
}
uint8_t HK_Event_Qualifier_Protocol::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_handle_graph_event:edit:event:", dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_did_handle_graph_event:edit:event:", dynamic_cast<ZQ_Root *>(this));
}
// Answering 0 here shows the command as disabled, and 0 from the should-perform question below
// stops it.
uint8_t HK_Event_Qualifier_Protocol::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_validate_command:edit:number:", dynamic_cast<ZQ_Root *>(this));
  return 0;
}
uint8_t HK_Event_Qualifier_Protocol::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_should_perform_command:edit:number:", dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_did_perform_command:edit:number:", dynamic_cast<ZQ_Root *>(this));
}
// These overrides give the same answers as the protocol's bodies, but `this` is already a ZQ_Root
// here and needs no cast.
uint8_t HK_Event_Qualifier_Interface::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_handle_event:edit:event:", this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_did_handle_event:edit:event:", this);
}
// The header's allows, should-handle and query names forward to this virtual method, so one
// override changes the answer to all of them. The two notice names forward to the method below in
// the same way.
uint8_t HK_Event_Qualifier_Interface::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_handle_graph_event:edit:event:", this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  edit_seams_need_to_overload("HK_did_handle_graph_event:edit:event:", this);
}
uint8_t HK_Event_Qualifier_Interface::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_validate_command:edit:number:", this);
  return 0;
}
uint8_t HK_Event_Qualifier_Interface::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_should_perform_command:edit:number:", this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  edit_seams_need_to_overload("HK_did_perform_command:edit:number:", this);
}
uint8_t HK_Event_Qualifier_Interface::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                              KOT_Rectangle) {
  edit_seams_need_to_overload("KOT_auto_resize_from_container_bounds:to_container_bounds:", this);
  return 0;
}

// Answers null when the root initialiser fails, so a caller of HK_new_last_state can get null even
// though the allocation itself falls back. The layer is not kept by the base.
HK_Last_State_Interface *HK_Last_State_Interface::HK_init_with_layer(ZQ_Root *) {
  return KOF_init() ? this : nullptr;
}
void HK_Last_State_Interface::HK_reset_snapshot() { edit_seams_need_to_overload("HK_reset_snapshot", this); }
void HK_Last_State_Interface::HK_register_graphic(KOT_Graphic_Master *) {
  edit_seams_need_to_overload("HK_register_graphic:", this);
}
// With 0 the base snapshot counts as not valid, which agrees with its keeping no graphics.
uint8_t HK_Last_State_Interface::get_HK_is_valid() {
  edit_seams_need_to_overload("get_HK_is_valid", this);
  return 0;
}
void HK_Last_State_Interface::HK_capture_current_state() {
  edit_seams_need_to_overload("HK_capture_current_state", this);
}
// 0 tells the caller that no graphic was stepped.
uint8_t HK_Last_State_Interface::HK_apply_with_mode(uint32_t) {
  edit_seams_need_to_overload("HK_apply_with_mode:", this);
  return 0;
}

// The empty braces zero the rectangle, so a caller gets defined values even from the base.
KOT_Rectangle HK_Page_Display_Interface::get_HK_pending_display_rect() {
  edit_seams_need_to_overload("get_HK_pending_display_rect", nullptr);
  return KOT_Rectangle{};
}
void HK_Page_Display_Interface::set_HK_pending_display_rect(KOT_Rectangle) {
  edit_seams_need_to_overload("set_HK_pending_display_rect:", nullptr);
}
void HK_Page_Display_Interface::HK_display_rect(KOT_Rectangle) {
  edit_seams_need_to_overload("HK_display_rect:", nullptr);
}
void HK_Page_Display_Interface::HK_display_graphic_frame(KOT_Graphic_Master *) {
  edit_seams_need_to_overload("HK_display_graphic_frame:", nullptr);
}

// The cast gives null for a null page and for a page layer without the interface; in both cases
// the rectangle is dropped.
void HK_page_set_pending_display_rect(KOT_Page_Layer *page, KOT_Rectangle rectangle) {
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page)) display->set_HK_pending_display_rect(rectangle);
}

void HK_page_display_graphic_frame(KOT_Page_Layer *page, KOT_Graphic_Master *graphic) {
  // The page must be checked before the cast: a null page would fail the cast too and then be used
  // in the else branch.
  if (!page || !graphic) return;
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page)) {
    display->HK_display_graphic_frame(graphic);
  } else {
    // A page layer without the interface cannot redraw one frame, so the request is only counted.
    page->KOT_count_display_request();
  }
}

HK_Position_Readout *HK_Layer_Edit_Interface::get_HK_unit_scale() {
  edit_seams_need_to_overload("get_HK_unit_scale", nullptr);
  return nullptr;
}
KOF_String *HK_Layer_Edit_Interface::get_HK_message_text_buffer() {
  edit_seams_need_to_overload("get_HK_message_text_buffer", nullptr);
  return nullptr;
}
KOT_Cursor_Selector *HK_Layer_Edit_Interface::get_HK_message_selector() {
  edit_seams_need_to_overload("get_HK_message_selector", nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::HK_draw_edit_highlight_context(ZQ_Root *, HK_Drawing_Context *) {
  edit_seams_need_to_overload("HK_draw_edit_highlight:context:", nullptr);
}

HK_Graphic_List *HK_Graphic_List_Holder_Interface::get_HK_graphic_list() {
  edit_seams_need_to_overload("get_HK_graphic_list", nullptr);
  return nullptr;
}
void HK_Graphic_List_Holder_Interface::set_HK_graphic_list(HK_Graphic_List *) {
  edit_seams_need_to_overload("set_HK_graphic_list:", nullptr);
}

// A null answer also stands for an index that has not been made yet, so callers have to allow for
// it in any case.
ZQ_Root *HK_Layer_Edit_Interface::get_HK_content_index() {
  edit_seams_need_to_overload("get_HK_content_index", nullptr);
  return nullptr;
}
KOT_Graphic_Master *HK_Layer_Edit_Interface::get_HK_active_sublayer() {
  edit_seams_need_to_overload("get_HK_active_sublayer", nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_unit_scale(HK_Position_Readout *) {
  edit_seams_need_to_overload("set_HK_unit_scale:", nullptr);
}
ZQ_Root *HK_Layer_Edit_Interface::get_HK_graph_magnifier() {
  edit_seams_need_to_overload("get_HK_graph_magnifier", nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_graph_magnifier(ZQ_Root *) {
  edit_seams_need_to_overload("set_HK_graph_magnifier:", nullptr);
}
KOT_Graphic_Master *HK_Layer_Edit_Interface::get_HK_focused_graphic() {
  edit_seams_need_to_overload("get_HK_focused_graphic", nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_focused_graphic(KOT_Graphic_Master *) {
  edit_seams_need_to_overload("set_HK_focused_graphic:", nullptr);
}

void HK_Page_Image_Cache_Interface::KOT_cache_graphic_async(ZQ_Root *) {
  edit_seams_need_to_overload("KOT_cache_graphic_async:", nullptr);
}

// A null holder gives null as well. A holder that has the interface but does not override the
// getter still sends the report, since the call reaches the base body.
HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder) {
  auto *h = dynamic_cast<HK_Graphic_List_Holder_Interface *>(holder);
  return h ? h->get_HK_graphic_list() : nullptr;
}

// The index operations answer nothing, so a call that reaches the base leaves only the report and
// the caller carries on.
void HK_Content_Index_Interface::set_HK_indexed_graphic(KOT_Graphic_Master *) {
  edit_seams_overload_selector(ZQ_SEL("set_HK_indexed_graphic:"));
}
void HK_Content_Index_Interface::HK_rebuild_part_lists() { edit_seams_overload_selector(ZQ_SEL("HK_rebuild_part_lists")); }
void HK_Content_Index_Interface::HK_recompute_all_bounds() { edit_seams_overload_selector(ZQ_SEL("HK_recompute_all_bounds")); }
void HK_Content_Index_Interface::HK_recompute_master_bounds() {
  edit_seams_overload_selector(ZQ_SEL("HK_recompute_master_bounds"));
}
void HK_Content_Index_Interface::HK_register_graphic(KOT_Graphic_Master *) {
  edit_seams_overload_selector(ZQ_SEL("HK_register_graphic:"));
}
void HK_Content_Index_Interface::HK_unregister_graphic(KOT_Graphic_Master *) {
  edit_seams_overload_selector(ZQ_SEL("HK_unregister_graphic:"));
}
void HK_Content_Index_Interface::HK_transfer_graphics_to(KOF_Object_Array *) {
  edit_seams_overload_selector(ZQ_SEL("HK_transfer_graphics_to:"));
}
void HK_Content_Index_Interface::HK_empty_part_lists() { edit_seams_overload_selector(ZQ_SEL("HK_empty_part_lists")); }

void HK_Layer_Draw_Interface::HK_add_subcoordinate(HK_Coordinate_Mapping *) {
  edit_seams_overload_selector(ZQ_SEL("HK_add_subcoordinate:"));
}
void HK_Layer_Draw_Interface::set_HK_has_vertex_index_passes(uint8_t) {
  edit_seams_overload_selector(ZQ_SEL("set_HK_has_vertex_index_passes:"));
}
void HK_Layer_Draw_Interface::set_HK_vertex_index_passes_stale(uint8_t) {
  edit_seams_overload_selector(ZQ_SEL("set_HK_vertex_index_passes_stale:"));
}

// The adapter comes back bound to no graphic; HK_bind_to_graphic is a separate call.
HK_Frame_Adapter_Interface *HK_new_frame_adapter() {
  HK_Frame_Adapter_Interface *adapter =
      edit_seams_alloc<HK_Frame_Adapter_Interface>(edit_seams_adapter_class.load(), HK_FRAME_ADAPTER_CLASS);
  adapter->KOF_init();
  return adapter;
}

void HK_set_frame_adapter_class(ZQ_Class *cls) { edit_seams_adapter_class.store(cls); }

// The allocation leaves the object uninitialised, so the initialiser must run before anything
// else, and its answer, which may be null, is what the caller gets.
HK_Last_State_Interface *HK_new_last_state(ZQ_Root *layer) {
  return edit_seams_alloc<HK_Last_State_Interface>(edit_seams_last_state_class.load(), HK_LAST_STATE_CLASS)
      ->HK_init_with_layer(layer);
}

void HK_set_last_state_class(ZQ_Class *cls) { edit_seams_last_state_class.store(cls); }

HK_Popup_Behaviour_Interface *HK_new_popup_behaviour(ZQ_Root *graphic) {
  return edit_seams_alloc<HK_Popup_Behaviour_Interface>(edit_seams_popup_class.load(), HK_POPUP_BEHAVIOUR_CLASS)
      ->HK_init_with_graphic(graphic);
}

void HK_set_popup_behaviour_class(ZQ_Class *cls) { edit_seams_popup_class.store(cls); }

// Going through the named form keeps the stored class and the failure handling the same for both.
ZQ_Root *HK_new_vertex_index_helper(ZQ_Root *master) {
  return HK_new_vertex_index_helper_named(master, HK_VERTEX_INDEX_HELPER_CLASS);
}

// A stored class wins whatever name is asked for: with one set, a request for
// HK_REVERSE_VERTEX_INDEX_CLASS also makes an object of the stored class. There is no interface
// type to fall back on here, so an unknown name gives null.
ZQ_Root *HK_new_vertex_index_helper_named(ZQ_Root *master, const char *name) {
  ZQ_Class *cls = edit_seams_helper_class.load();
  if (!cls) cls = KOF_class_from_name(name);
  ZQ_Root *helper = cls ? cls->KOF_alloc() : nullptr;
  if (!helper) return nullptr;
  const ZQ_Selector init = ZQ_SEL("HK_init_with_master:");
  // A class without the selector gets the plain initialiser and is not told about the master.
  if (!helper->KOF_responds_to_selector(init)) return helper->KOF_init();
  // The array holds the address of each argument's value, hence &master and not master itself.
  void *args[] = {&master};
  ZQ_Root *answer = nullptr;
  // Only a helper that answers itself is handed out. If the send fails, or the answer is null or
  // another object, the helper is released and the caller gets null.
  if (!helper->KOF_perform_selector_with_arguments(init, "@@", args, &answer) || answer != helper) {
    helper->KOF_release();
    return nullptr;
  }
  return helper;
}

void HK_set_vertex_index_helper_class(ZQ_Class *cls) { edit_seams_helper_class.store(cls); }

// Does its work in phase 1 and ignores other phases. It asks for the class records of the
// interfaces that derive from ZQ_Root; the plain ones declare no class and have no record to ask
// for. A new ZQ_Root interface needs a line here and a definition below.
extern "C" void HK_edit_seams_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Frame_Adapter_Interface::KOF_class_record();
  HK_Popup_Behaviour_Interface::KOF_class_record();
  HK_Last_State_Interface::KOF_class_record();
  HK_Event_Qualifier_Interface::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Frame_Adapter_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Popup_Behaviour_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Event_Qualifier_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Last_State_Interface, ZQ_Root, {}, {})

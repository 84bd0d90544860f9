/*
 * Routes window events and requests for display, scrolling and caching from a view to the objects
 * that do the work. A control layer sends its records to the control part of its active layer, a
 * page layer to the edit part of its own, with extra steps around a press, an exit and an
 * unhandled Escape. Sibling layers are reached through the view master and the host view through
 * checked casts, so an absent piece usually means the request is skipped. Display requests share
 * one counter that lets the first through until it is reset. KOT_page_will_detach takes down
 * panels and embedded views, and the destructor later releases what the page still holds.
 */
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>

namespace {

KOT_Once page_layer_once("KOT_Page_Layer");
// One flag for each key table, so the class setup, an initializer or the coding code may ask first
// and each table is still built once.
std::once_flag control_once, page_once;
KOF_String_List *control_keys_ = nullptr;
KOF_String_List *page_keys_ = nullptr;

KOF_String_List *control_keys() {
  // call_once makes other threads wait until the list is complete before they read the pointer.
  // Nothing here releases the list, so the pointer stays usable once set.
  std::call_once(control_once, [] {
    const KOF_C_String records[] = {kot_key_record("event_mode")};
    control_keys_ = KOF_string_list_from_records(records, 1);
  });
  return control_keys_;
}

// Page-layer key positions.
enum {
  // These are indexes into the list page_keys builds, so the records there must stand in the same
  // order: k_view_title is 4 and the fifth record is "view_title". A key added in one place and
  // not in the other shifts what later keys read and write.
  k_template_type,
  k_event_mode,
  k_uses_event_qualifiers,
  k_reserved_flag,
  k_view_title,
  k_view_description,
  k_uses_history,
  k_page_cache_mode,
  k_page_key_count
};

KOF_String_List *page_keys() {
  std::call_once(page_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("template_type"),     kot_key_record("event_mode"),
        kot_key_record("uses_event_qualifiers"), kot_key_record("reserved_flag"),
        kot_key_record("view_title"),        kot_key_record("view_description"),
        kot_key_record("uses_history"),      kot_key_record("page_cache_mode")};
    // The enum's last entry serves as the record count, here 8; it must not exceed the number of
    // records in the array.
    page_keys_ = KOF_string_list_from_records(records, k_page_key_count);
  });
  return page_keys_;
}

// Null comes back for a null pointer as well as for an object of another class, so callers test
// the result before using it.
KOT_View_Master *master_of(ZQ_Root *view_master) { return dynamic_cast<KOT_View_Master *>(view_master); }

// The Escape character of a key record.
constexpr uint32_t k_escape = 27;

// Judges by the first character alone. A null record, a record without characters and an empty
// text all answer false.
bool is_escape(KOT_Event_Record *record) {
  KOF_Widestring *characters = record ? record->characters : nullptr;
  return characters && characters->length > 0 && characters->KOF_widestring_element_at_index(0) == k_escape;
}


}  // namespace

extern "C" void KOT_page_layer_class_setup(int32_t mode) {
  // Modes other than 1 do nothing. Building both tables here merely moves the work ahead of first
  // use, since the accessors build them on demand too.
  if (mode == 1) KOT_run_once(page_layer_once, [] {
    control_keys();
    page_keys();
  });
}

ZQ_DEFINE_CLASS(KOT_Control_Layer, KOT_View_Layer, {}, {})
ZQ_DEFINE_CLASS(KOT_Page_Layer, KOT_View_Layer, {}, {})

// ---------------------------------------------------------------------------
// Control layer.

KOT_Control_Layer *KOT_Control_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  control_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  // Set after the base initializer, so these values stand whatever it has set. A page layer starts
  // with KOT_EVENT_MODE_ALL instead.
  event_mode = KOT_EVENT_MODE_NONE;
  copy_export_type = 0;
  active_layer = kot_view_root_layer(v);
  // The document comes later, from HK_set_user_facility of the page layer or from a dictionary
  // coder during decoding.
  document = nullptr;
  host_view = nullptr;
  return this;
}

void KOT_Control_Layer::KOT_change_event_mode(uint32_t mode) { event_mode = mode; }

// Scrolling is permitted unless the control part objects: with no part the answer is 1, and the
// same 1 goes along as the fallback for the query.
uint8_t KOT_Control_Layer::KOT_does_permit_scrolling() {
  ZQ_Root *target = KOT_control_event_target_for(nullptr);
  return target ? kot_view_get_byte(target, "KOT_does_permit_scrolling", 1) : 1;
}

// The record plays no part in the choice, which is why KOT_does_permit_scrolling can pass null.
// The handlers below all find their receiver here, so a change of target belongs in this one
// place.
ZQ_Root *KOT_Control_Layer::KOT_control_event_target_for(KOT_Event_Record *) {
  return kot_view_part_of(active_layer, KOT_SLOT_CONTROL);
}

// This handler and its neighbours send the record on under their own name as a string with a
// trailing colon. The compiler does not check that string, so a renamed method needs its string
// changed with it.
void KOT_Control_Layer::KOT_window_mouse_moved_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_moved_using_record:", record);
}
void KOT_Control_Layer::KOT_window_mouse_entered_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_entered_using_record:", record);
}
void KOT_Control_Layer::KOT_window_mouse_exited_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_exited_using_record:", record);
}
void KOT_Control_Layer::KOT_window_scroll_wheel_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_scroll_wheel_using_record:", record);
}
void KOT_Control_Layer::KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_perform_key_equivalent_using_record:", record);
}
void KOT_Control_Layer::KOT_window_key_down_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_key_down_using_record:", record);
}
void KOT_Control_Layer::KOT_window_key_up_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_key_up_using_record:", record);
}
void KOT_Control_Layer::KOT_window_flags_changed_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_flags_changed_using_record:", record);
}
void KOT_Control_Layer::HK_show_status_text(KOT_Event_Record *record) {
  kot_view_send_record(KOT_control_event_target_for(record), "HK_show_status_text:", record);
}

// Press, release and drag hand the part's answer back to the caller; the handlers above discard
// it.
uint8_t KOT_Control_Layer::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  return kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_down_using_record:", record);
}
uint8_t KOT_Control_Layer::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  return kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_up_using_record:", record);
}
uint8_t KOT_Control_Layer::KOT_window_mouse_dragged_using_record(KOT_Event_Record *record) {
  return kot_view_send_record(KOT_control_event_target_for(record), "KOT_window_mouse_dragged_using_record:",
                              record);
}

// There is no input selector at this level to commit, so the answer is 0; the page layer's method
// of the same name asks its own.
uint8_t KOT_Control_Layer::KOT_end_input_editing() { return 0; }

KOF_String_List *KOT_Control_Layer::get_KOF_key_table() { return control_keys(); }

void KOT_Control_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  // The base class gets the coder even when it is null, so the test guards just this layer's own
  // value.
  if (coder) coder->KOF_encode_unsigned_for_key_default(event_mode, kot_key_at(control_keys(), 0), 1);
}

void KOT_Control_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  if (!coder) return;
  // The document is not a stored value: it is taken from the coder itself, and a coder of another
  // kind leaves the pointer as it was.
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder)) document = c->document;
  uint32_t status = 0;
  // The current value is passed in and the result replaces it. The call takes a status, which is
  // not examined here.
  event_mode = coder->KOF_decode_unsigned_for_key_status(event_mode, kot_key_at(control_keys(), 0), &status);
}

// ---------------------------------------------------------------------------
// Page layer.

KOT_Page_Layer *KOT_Page_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  page_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  template_type = KOT_TEMPLATE_NORMAL_PAGE;
  event_mode = KOT_EVENT_MODE_ALL;
  is_embedded = 0;
  uses_event_qualifiers = 0;
  reserved_flag = 1;
  page_cache_mode = KOT_PAGE_CACHE_NONE;
  // Created only when absent, so initializing over existing strings does not lose them. The page
  // owns both and releases them in its destructor.
  if (!view_title) view_title = (new KOF_Widestring)->KOF_init();
  if (!view_description) view_description = (new KOF_Widestring)->KOF_init();
  uses_history = 0;
  copy_export_type = 1;
  if (!embedded_view_graphics) {
    embedded_view_graphics = (new KOF_Object_Array)->KOF_init();
    // Mode 0 leaves the graphics unowned by the list, so being listed does not keep a graphic
    // alive.
    embedded_view_graphics->set_KOF_ownership_mode(0);
  }
  // Events go to the root layer until set_KOT_active_layer names another. The pointer is borrowed
  // and is never released by the page.
  active_layer = kot_view_root_layer(v);
  return this;
}

// The adapters are cleared before the list is released because the loop reads the list. The two
// titles, two names, the list and the image cache are released; active_layer, document and the
// selector pointers are plain references and are left alone.
KOT_Page_Layer::~KOT_Page_Layer() {
  // Graphics that still show a view forget this page (the list only holds
  // graphics that are alive: each leaves it as it goes).
  for (uint32_t i = 0; embedded_view_graphics && i < embedded_view_graphics->length; ++i) {
    ZQ_Root *draw = kot_view_part_of(embedded_view_graphics->KOF_object_array_element_at_index(i), KOT_SLOT_DRAW);
    kot_view_send_object(draw, "set_HK_adapter_value:", nullptr);
  }
  ZQ_RELEASE(view_title);
  ZQ_RELEASE(view_description);
  ZQ_RELEASE(registration_name);
  ZQ_RELEASE(controller_name);
  ZQ_RELEASE(embedded_view_graphics);
  ZQ_RELEASE(page_image_cache);
}

// The setters from here to the image cache's keep a reference to the new value, which the
// destructor's releases balance.
void KOT_Page_Layer::set_KOT_view_title(KOF_Widestring *value) { ZQ_assign_retained(view_title, value); }
void KOT_Page_Layer::set_KOT_view_description(KOF_Widestring *value) { ZQ_assign_retained(view_description, value); }
void KOT_Page_Layer::set_KOT_embedded_view_graphics(KOF_Object_Array *value) {
  // A null list is acceptable: the display, detach and destructor code tests for it before reading
  // its length.
  ZQ_assign_retained(embedded_view_graphics, value);
}
void KOT_Page_Layer::set_KOT_page_image_cache(ZQ_Root *value) { ZQ_assign_retained(page_image_cache, value); }

// The notification goes to the root layer's edit part, whichever layer is active. The host view is
// then flagged for display rather than drawn at once, and only when the notification reports a
// change of exactly 1.
void KOT_Page_Layer::HK_did_edit(ZQ_Root *notification) {
  kot_view_send_object(kot_view_part_of(kot_view_root_layer(view_master), KOT_SLOT_EDIT), "HK_did_edit:",
                       notification);
  if (kot_view_get_byte(notification, "get_KOT_did_change", 0) == 1)
    if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_does_need_displayed = 1;
}

// Does nothing at this level. KOT_update_interface_theme passes a theme type here, despite the
// name.
uint8_t KOT_Page_Layer::HK_set_highlight(uint32_t) { return 0; }

void KOT_Page_Layer::KOT_update_interface_theme() {
  ZQ_Root *facility = kot_view_document_facility(document);
  ZQ_Root *edit_object = kot_view_get_object(facility, "get_KOT_application_edit_object");
  if (!edit_object) return;
  // The present theme is the fallback, so a query without an answer compares equal and nothing is
  // changed.
  uint32_t theme = kot_view_get_unsigned(edit_object, "get_KOT_interface_theme_type", interface_theme_type);
  if (theme != interface_theme_type) HK_set_highlight(theme);
}

void KOT_Page_Layer::KOT_cache_graphic_with_data(ZQ_Root *graphic, ZQ_Root *focus) {
  // With page caching off no chain is begun, even if a cache object is still attached.
  if (page_cache_mode == KOT_PAGE_CACHE_NONE) return;
  if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page_image_cache))
    cache->KOT_cache_focus_with_data(graphic, focus);
}

void KOT_Page_Layer::KOT_apply_page_cache_mode() {
  // Unlike the method above, this also passes on KOT_PAGE_CACHE_NONE, so the cache hears of being
  // switched off.
  if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page_image_cache))
    cache->KOT_set_caching_mode(page_cache_mode);
}

void KOT_Page_Layer::KOT_clear_selection_flags() {
  kot_view_send(kot_view_part_of(active_layer, KOT_SLOT_EDIT), "KOT_clear_selection_flags");
}

void KOT_Page_Layer::KOT_child_did_become_active(ZQ_Root *) {
  // The call is only reported; active_layer stays as it was.
  kot_report_overload(ZQ_SEL("KOT_child_did_become_active:"), this, "This method should never get called.");
}

// Redirects the page's events, since KOT_page_event_target_for starts from this pointer. The layer
// is not retained, so the pointer must be changed or cleared before the layer goes away.
void KOT_Page_Layer::set_KOT_active_layer(ZQ_Root *layer) { active_layer = layer; }

// The page, the page-swapping layer and the control layer each keep a document pointer of their
// own, so they are updated together. The edit part is told last and finds the others already set
// if it looks.
void KOT_Page_Layer::HK_set_user_facility(ZQ_Root *value) {
  document = value;
  if (KOT_View_Master *master = master_of(view_master)) {
    if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer())
      swapping->set_KOT_document(value);
    if (KOT_Control_Layer *control = master->get_KOT_control_layer()) control->set_KOT_document(value);
  }
  kot_view_send_object(kot_view_part_of(kot_view_root_layer(view_master), KOT_SLOT_EDIT), "HK_set_user_facility:",
                       value);
}

// Copies the text into strings the page owns, so the caller's strings may change or go afterwards.
// Null empties the string but keeps the object: with "a" and null, registration_name holds "a" and
// controller_name is an empty string, not null.
void KOT_Page_Layer::KOT_set_registration_name_controller_name(KOF_String *name, KOF_String *controller) {
  // Addresses of the members, so that a string created in the loop is stored in the page itself.
  KOF_String **fields[] = {&registration_name, &controller_name};
  KOF_String *values[] = {name, controller};
  for (int i = 0; i < 2; ++i) {
    if (!*fields[i]) *fields[i] = (new KOF_String)->KOF_init();
    if (values[i])
      (*fields[i])->KOF_string_copy_from(values[i]);
    else
      (*fields[i])->KOF_remove_all_elements();
  }
}

void KOT_Page_Layer::KOT_detach_edit_part() {
  // A page that is not marked as owned is left untouched, because the release at the end gives up
  // a reference that must exist.
  if (is_owned != 1) return;
  kot_view_send(kot_view_part_of(kot_view_root_layer(view_master), KOT_SLOT_EDIT), "KOT_detach_edit_part");
  KOT_View_Master *master = master_of(view_master);
  // The master's pointer is cleared only while it names this page, so a successor already
  // installed is not knocked out.
  if (master && master->get_KOT_page_layer() == this) master->set_KOT_page_layer(nullptr);
  // Must stay last: it may destroy this page, after which no member can be read.
  KOF_release();
}

void KOT_Page_Layer::KOT_change_event_mode(uint32_t mode) {
  // Stored before the host view is asked for, so the mode holds even when no host view is
  // attached.
  event_mode = mode;
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_change_event_mode(mode);
}

uint8_t KOT_Page_Layer::KOT_does_permit_scrolling() {
  if (!active_layer) return 1;
  return kot_view_get_byte(KOT_page_event_target_for(nullptr), "KOT_does_permit_scrolling", 1);
}

ZQ_Root *KOT_Page_Layer::KOT_page_event_target_for(KOT_Event_Record *) {
  // Takes the edit part where the control layer takes the control part; again the record does not
  // influence the choice.
  return kot_view_part_of(active_layer, KOT_SLOT_EDIT);
}

ZQ_Root *KOT_Page_Layer::KOT_handle_dragging_info(ZQ_Root *info) {
  if (!active_layer) return nullptr;
  return kot_view_send_object(KOT_page_event_target_for(nullptr), "KOT_handle_dragging_info:", info);
}

uint8_t KOT_Page_Layer::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  // The panels the press closes are closed under the press.
  press_under_way = 1;
  // Closing comes before the record is sent, so a panel the edit part opens in answer to this
  // press is not closed by the same press. Code called while the panels close finds
  // press_under_way at 1; it is 0 again when the edit part gets the record.
  if (selector_manager) selector_manager->KOT_close_transient_selectors();
  press_under_way = 0;
  return kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_down_using_record:", record);
}
uint8_t KOT_Page_Layer::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  return kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_up_using_record:", record);
}
uint8_t KOT_Page_Layer::KOT_window_mouse_dragged_using_record(KOT_Event_Record *record) {
  return kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_dragged_using_record:", record);
}

void KOT_Page_Layer::KOT_window_mouse_moved_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_moved_using_record:", record);
}
void KOT_Page_Layer::KOT_window_mouse_entered_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_entered_using_record:", record);
}
void KOT_Page_Layer::KOT_window_scroll_wheel_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_scroll_wheel_using_record:", record);
}
void KOT_Page_Layer::KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_perform_key_equivalent_using_record:", record);
}
void KOT_Page_Layer::KOT_window_key_up_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_key_up_using_record:", record);
}
void KOT_Page_Layer::KOT_window_flags_changed_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_flags_changed_using_record:", record);
}
void KOT_Page_Layer::HK_show_status_text(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "HK_show_status_text:", record);
}

// The record is sent first and hit_selector read afterwards. If handling the exit already
// dismissed or forgot the panel, the pointer is null and there is nothing left to close.
void KOT_Page_Layer::KOT_window_mouse_exited_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_mouse_exited_using_record:", record);
  // Records of the host view carry 0 here; the page-view server's may not.
  if (record && record->tracking_number == 0 && hit_selector) hit_selector->KOT_close_panel();
}

void KOT_Page_Layer::KOT_window_key_down_using_record(KOT_Event_Record *record) {
  kot_view_send_record(KOT_page_event_target_for(record), "KOT_window_key_down_using_record:", record);
  // is_handled is read after the edit part has had its chance to set it. An Escape it did not take
  // goes to the host view; other unhandled keys are not passed on here.
  if (record && !record->is_handled && is_escape(record))
    if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_key_down_using_record(record);
}

void KOT_Page_Layer::KOT_register_for_drag_using_copy_service(ZQ_Root *service) {
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view))
    host->KOI_register_for_drag_using_copy_service(service);
}

void KOT_Page_Layer::KOT_unregister_dragged_types() {
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOI_unregister_dragged_types();
}

// Only a presented input selector is asked to commit, and its answer is returned. A selector still
// remembered but no longer presented is reported and answered with 0, and the pointer is kept.
uint8_t KOT_Page_Layer::KOT_end_input_editing() {
  if (!input_selector) return 0;
  if (input_selector->KOT_is_presented()) return input_selector->KOT_commit_editing();
  kot_view_report_fix(ZQ_SEL("KOT_end_input_editing"), this,
                      "The input selector was not dereferenced when it was dismissed.");
  return 0;
}

void KOT_Page_Layer::KOT_update_input_selector_placement() {
  if (input_selector && input_selector->KOT_is_presented()) input_selector->KOT_update_presentation();
}

void KOT_Page_Layer::KOT_count_presentation() { ++presentation_count; }

uint8_t KOT_Page_Layer::KOT_dismiss_selectors() {
  // Copies are taken because dismissing a panel may lead to HK_forget_selector, which clears the
  // fields between the two calls.
  KOT_Selector_Panel *hit = hit_selector, *input = input_selector;
  // With no manager to close them the panels are merely forgotten.
  if (!selector_manager) {
    hit_selector = nullptr;
    input_selector = nullptr;
    return 0;
  }
  const uint8_t hit_answer = selector_manager->KOT_dismiss_selector(hit);
  const uint8_t input_answer = selector_manager->KOT_dismiss_selector(input);
  hit_selector = nullptr;
  input_selector = nullptr;
  // Both panels have been dismissed by now; only the answers are combined. Any nonzero answer for
  // the input panel gives 1, otherwise the hit panel's answer counts: hit 1 and input 0 give 1,
  // both 0 give 0.
  return input_answer ? 1 : hit_answer;
}

uint8_t KOT_Page_Layer::KOT_hide_selectors() {
  if (!selector_manager) return 0;
  // The pointers are kept, unlike when dismissing, so the page still knows its panels while they
  // are hidden. The answers are combined in the same way.
  const uint8_t hit_answer = selector_manager->KOT_hide_selector(hit_selector);
  const uint8_t input_answer = selector_manager->KOT_hide_selector(input_selector);
  return input_answer ? 1 : hit_answer;
}

// Drops the reference without closing the panel. A panel that is neither of the two is ignored, so
// a call arriving after KOT_dismiss_selectors has cleared both does no harm.
void KOT_Page_Layer::HK_forget_selector(ZQ_Root *panel) {
  if (!panel) return;
  if (panel == hit_selector)
    hit_selector = nullptr;
  else if (panel == input_selector)
    input_selector = nullptr;
}

KOT_Selector_Manager *KOT_Page_Layer::get_KOT_selector_manager() {
  // A missing manager is reported, yet null is still returned, so callers have to test it. The
  // methods of this class read the field directly and thereby avoid the report where having no
  // manager is acceptable.
  if (!selector_manager)
    kot_view_report_fix(ZQ_SEL("get_KOT_selector_manager"), this, "The selector manager is not assigned.");
  return selector_manager;
}

void KOT_Page_Layer::KOT_update_tracking_areas() {
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_update_tracking_areas();
}

void KOT_Page_Layer::KOT_display_page_rectangle(KOT_Rectangle rectangle) {
  // Only the first request since the last reset displays. Of three calls starting from 0, the
  // first makes the count 1 and goes on; the others make it 2 and 3 and return, and their
  // rectangles are not remembered.
  if (++display_request_count > 1) return;
  // This class can display only through embedded views; a page without them needs an override to
  // draw the rectangle.
  if (!embedded_view_graphics || embedded_view_graphics->length == 0) {
    kot_report_overload(ZQ_SEL("KOT_display_page_rectangle:"), this, "need to overload");
    return;
  }
  // Page units become view units in the parameter, which is a copy, so the caller's rectangle is
  // unchanged.
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&rectangle);
  if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_display_in_rect(rectangle);
}

void KOT_Page_Layer::KOT_display_all() {
  if (++display_request_count > 1) return;
  // With embedded graphics the whole host view is displayed, so no rectangle has to be worked out.
  if (embedded_view_graphics && embedded_view_graphics->length > 0) {
    if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_display();
    return;
  }
  KOT_Rectangle rectangle = {};
  KOT_View_Master *master = master_of(view_master);
  if (master && master->get_KOT_coordinate_layer()) rectangle = master->get_KOT_coordinate_layer()->view_rectangle;
  // The request was counted above; the partial display counts it once.
  --display_request_count;
  // Starting from 0, the count has gone to 1 and back to 0, and this call raises it to 1 again.
  // Left at 1 it would become 2 there, and the display would be dropped.
  KOT_display_page_rectangle(rectangle);
}

// Counting alone also holds back the display methods: after one call here, KOT_display_all makes
// the count 2 and returns, until the reset below sets it to 0.
void KOT_Page_Layer::KOT_count_display_request() { ++display_request_count; }
void KOT_Page_Layer::KOT_reset_display_requests() { display_request_count = 0; }

namespace {
// The page-swapping layer's scrolling flag and the coordinate layer's
// view rectangle of a view master.
bool view_scrolls(KOT_View_Master *master) {
  return master && master->get_KOT_page_swapping_layer() && master->get_KOT_page_swapping_layer()->does_scroll;
}
KOT_Rectangle view_rectangle_of(KOT_View_Master *master) {
  // Without a master or coordinate layer the answer is an all-zero rectangle, so callers need no
  // null test of their own.
  return master && master->get_KOT_coordinate_layer() ? master->get_KOT_coordinate_layer()->view_rectangle
                                                      : KOT_Rectangle{};
}
}  // namespace

// Scrolls the visible rectangle to be centred on `center` (the scroll
// marks the display when `mark_display`); a view that does not scroll
// redisplays its page rectangle instead.
void KOT_Page_Layer::center_on(KOT_Point center, bool mark_display) {
  KOT_View_Master *master = master_of(view_master);
  if (!view_scrolls(master)) {
    // This goes through the counted display, so it may be held back like any other request.
    KOT_display_page_rectangle(view_rectangle_of(master));
    return;
  }
  KOI_View *view = kot_view_as_view(host_view);
  if (!view) return;
  KOT_Rectangle visible = view->KOI_visible_rectangle();
  // The visible rectangle is brought into page units, the units of the center, before the two are
  // combined.
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_from_view(&visible);
  // Half the visible size is laid on each side of the center, so the view moves without changing
  // size. A visible area of 200 by 100 centred on (300, 300) gives a target from (200, 250) to
  // (400, 350), wherever it was before.
  const double half_w = (visible.maximum.x - visible.minimum.x) / 2;
  const double half_h = (visible.maximum.y - visible.minimum.y) / 2;
  KOT_Rectangle target = {{center.x - half_w, center.y - half_h}, {center.x + half_w, center.y + half_h}};
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&target);
  kot_view_scroll_rectangle_into_view(host_view, target, mark_display);
}

void KOT_Page_Layer::KOT_center_on_point(KOT_Point point) { center_on(point, true); }

void KOT_Page_Layer::KOT_scroll_page_rect_to_visible(KOT_Rectangle rectangle) {
  // A view that does not scroll is left alone here, whereas center_on redisplays it.
  if (!view_scrolls(master_of(view_master))) return;
  KOT_Rectangle target = rectangle;
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&target);
  kot_view_scroll_rectangle_into_view(host_view, target, true);
}

void KOT_Page_Layer::KOT_center_on_rectangle(KOT_Rectangle rectangle) {
  // The midpoint of the rectangle becomes the center: (10, 20) to (30, 60) gives (20, 40). Its
  // size has no influence, so a rectangle larger than the visible area is not shown whole.
  center_on({(rectangle.minimum.x + rectangle.maximum.x) / 2, (rectangle.minimum.y + rectangle.maximum.y) / 2},
            false);
}

void KOT_Page_Layer::KOT_page_will_detach(uint32_t kind) {
  if (kind != KOT_SHUT_DOWN_CLOSE && kind != KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER && kind != KOT_SHUT_DOWN_LEFT_WINDOW)
    return;
  // In this mode all three kinds close the selectors, but a plain close leaves the dragged types
  // registered.
  if (event_mode == KOT_EVENT_MODE_ALL) {
    KOT_dismiss_selectors();
    if (selector_manager) selector_manager->KOT_close_selectors_of_view(view_master);
    if (kind != KOT_SHUT_DOWN_CLOSE) KOT_unregister_dragged_types();
  }
  // Leaving the window is not the end of the page, so the embedded graphics keep their views and
  // stay listed.
  if (kind == KOT_SHUT_DOWN_LEFT_WINDOW || !embedded_view_graphics) return;
  for (uint32_t i = 0; i < embedded_view_graphics->length; ++i) {
    ZQ_Root *draw = kot_view_part_of(embedded_view_graphics->KOF_object_array_element_at_index(i), KOT_SLOT_DRAW);
    ZQ_Root *native = kot_view_get_object(draw, "get_HK_adapter_value");
    // Clearing the adapter may give up the last reference to the view, which is still needed for
    // its removal from the superview; this reference keeps it alive until then.
    if (native) native->KOF_retain();
    kot_view_send_object(draw, "set_HK_adapter_value:", nullptr);
    if (KOI_View *view = dynamic_cast<KOI_View *>(native)) view->KOI_remove_from_superview();
    if (native) native->KOF_release();
  }
  // Emptied so that the destructor's loop finds no graphics whose adapters were already cleared.
  embedded_view_graphics->KOF_remove_all_elements();
}

// Only the borrowed pointer is cleared; no layer is released here.
void KOT_Page_Layer::KOT_release_page_layers() { active_layer = nullptr; }

// Forgets the panels without closing them. KOT_page_will_detach is the step that closes them, and
// it needs these pointers, so it has to run earlier.
void KOT_Page_Layer::KOT_drop_page_objects() {
  active_layer = nullptr;
  hit_selector = nullptr;
  input_selector = nullptr;
}

void KOT_Page_Layer::KOT_set_page_switch_mode(uint32_t mode) {
  page_switch_mode = mode;
  // Other modes do not register the types again; that takes a call of
  // KOT_register_for_drag_using_copy_service.
  if (mode == KOT_PAGE_SWITCH_DETACHED) KOT_unregister_dragged_types();
}

void KOT_Page_Layer::KOT_host_view_did_move_to_window() {
  auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page_image_cache);
  if (!cache) return;
  if (page_cache_mode == KOT_PAGE_CACHE_ALL || page_cache_mode == KOT_PAGE_CACHE_REFRESHED) {
    // In these two modes the cached images are kept as long as the cache finds them still fitting
    // after the move.
    if (!cache->KOT_needs_recache()) return;
    // The order matters: old images are invalidated, then rectangles and scales are set, and only
    // then is rendering requested, because each render's backstore is set up from those values.
    cache->KOT_invalidate_all();
    cache->KOT_setup_cache_bounds();
    cache->KOT_cache_stale();
    return;
  }
  // In the other modes the bounds are refreshed for later renders, but none is started from here.
  cache->KOT_setup_cache_bounds();
}

KOF_String_List *KOT_Page_Layer::get_KOF_key_table() { return page_keys(); }

void KOT_Page_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  KOF_String_List *keys = page_keys();
  coder->KOF_encode_unsigned_for_key_default(template_type, kot_key_at(keys, k_template_type), 0);
  coder->KOF_encode_unsigned_for_key_default(event_mode, kot_key_at(keys, k_event_mode), 0);
  coder->KOF_encode_bool_for_key_default(uses_event_qualifiers, kot_key_at(keys, k_uses_event_qualifiers), 0);
  // The default for this key is 1, the value the initializer gives; the other numeric and flag
  // keys use 0.
  coder->KOF_encode_bool_for_key_default(reserved_flag, kot_key_at(keys, k_reserved_flag), 1);
  coder->KOF_encode_object_for_key(view_title, kot_key_at(keys, k_view_title));
  coder->KOF_encode_object_for_key(view_description, kot_key_at(keys, k_view_description));
  coder->KOF_encode_unsigned_for_key_default(uses_history, kot_key_at(keys, k_uses_history), 0);
  coder->KOF_encode_unsigned_for_key_default(page_cache_mode, kot_key_at(keys, k_page_cache_mode), 0);
}

void KOT_Page_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  if (!coder) return;
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder)) document = c->document;
  coder->KOF_prepare_nested_coder_for(this);
  KOF_String_List *keys = page_keys();
  uint32_t status = 0;
  template_type = coder->KOF_decode_unsigned_for_key_status(template_type, kot_key_at(keys, k_template_type), &status);
  event_mode = coder->KOF_decode_unsigned_for_key_status(event_mode, kot_key_at(keys, k_event_mode), &status);
  uses_event_qualifiers =
      coder->KOF_decode_bool_for_key_status(uses_event_qualifiers, kot_key_at(keys, k_uses_event_qualifiers), &status);
  reserved_flag = coder->KOF_decode_bool_for_key_status(reserved_flag, kot_key_at(keys, k_reserved_flag), &status);
  view_title = static_cast<KOF_Widestring *>(
      kot_decode_typed_object(coder, view_title, KOF_Widestring::KOF_class_record(), kot_key_at(keys, k_view_title)));
  view_description = static_cast<KOF_Widestring *>(kot_decode_typed_object(
      coder, view_description, KOF_Widestring::KOF_class_record(), kot_key_at(keys, k_view_description)));
  // Decoding may leave a title null. An empty string takes its place, so the page has both strings
  // afterwards, as it does after initializing.
  if (!view_title) view_title = (new KOF_Widestring)->KOF_init();
  if (!view_description) view_description = (new KOF_Widestring)->KOF_init();
  uses_history = coder->KOF_decode_unsigned_for_key_status(uses_history, kot_key_at(keys, k_uses_history), &status);
  // The decoded mode is only stored; the image cache learns of it through
  // KOT_apply_page_cache_mode.
  page_cache_mode =
      coder->KOF_decode_unsigned_for_key_status(page_cache_mode, kot_key_at(keys, k_page_cache_mode), &status);
}

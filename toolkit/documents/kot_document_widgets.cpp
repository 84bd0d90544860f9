// The document's window, page widget, animation and attachment list: the
// broadcasts, the window notifications and the teardown of the window and
// widget. The page widget's layers and the attachment list are classes of
// the view model; they are reached by the names of their operations, so an
// operation one of them does not answer (yet) is skipped.
#include "toolkit/documents/kot_document.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_drawing_device.h"

#include <string>

namespace {

// The attachment list's presentation kind: 2 normal, 1 while the window
// is in full screen.
constexpr uint64_t k_attachments_normal = 2;
constexpr uint64_t k_attachments_full_screen = 1;

// Sends the first of two names the receiver answers (the selector
// manager's own name first, then the one its users know it by).
bool send_either(ZQ_Root *receiver, const char *name, const char *other) {
  return kot_loose_void(receiver, name) || kot_loose_void(receiver, other);
}

uint64_t attachments_state(ZQ_Root *list) { return kot_loose_number(list, "get_KOT_presentation_kind", 0); }

void set_attachments_state(ZQ_Root *list, uint64_t state) {
  kot_loose_with_number(list, "set_KOT_presentation_kind:", state);
}

void close_kind_one_then_two(ZQ_Root *list) {
  send_either(list, "KOT_close_transient_selectors", "KOT_close_panels_of_kind_one");
  send_either(list, "KOT_close_secondary_selectors", "KOT_close_panels_of_kind_two");
}

KOI_Window *kit_window(ZQ_Root *window) { return dynamic_cast<KOI_Window *>(window); }

}  // namespace

// ---- Accessors ----
void KOT_Document::set_KOT_edit_part(KOT_Document_Edit_Object *value) {
  if (value == edit_part) return;
  if (edit_part) edit_part->KOF_release();
  edit_part = value;
}

void KOT_Document::set_KOTN_bookmark_access(ZQ_Root *value) { ZQ_assign_retained(bookmark_access, value); }

ZQ_Root *KOT_Document::get_KOTN_full_screen_controller() {
  if (full_screen_controller) return full_screen_controller;
  ZQ_Class *cls = KOT_Full_Screen_Controller::KOT_controller_class();
  if (!cls) return nullptr;
  ZQ_Root *made = cls->KOF_alloc();
  if (auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(made)) {
    full_screen_controller = controller->KOT_init_with_document(this);
  } else if (made) {
    // A registered class that does not derive from the toolkit's
    // controller: made with its own initialiser, sent by name.
    made->KOF_init();
    kot_loose_with_object(made, "KOT_init_with_document:", this);
    full_screen_controller = made;
  }
  return full_screen_controller;
}

uint8_t KOT_Document::KOTN_is_full_screen() {
  if (!full_screen_controller) return 0;
  if (auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(full_screen_controller))
    return controller->get_KOT_is_full_screen() ? 1 : 0;
  return kot_loose_number(full_screen_controller, "get_KOT_is_full_screen", 0) ? 1 : 0;
}

KOT_Rectangle KOT_Document::KOTN_current_window_frame() {
  if (KOI_Window *kit = kit_window(window)) return kit->get_KOI_frame();
  // Without a window the frame read from the book is kept, so a book saved
  // by a windowless document reopens where it was.
  return window_frame;
}

// ---- Abstract and detaching ----
void KOT_Document::KOTN_show_text_ruler(uint8_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name("KOTN_show_text_ruler:"), this, KOF_note("The text ruler is not implemented."));
}

void KOT_Document::KOTN_detach_page_view() {
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  if (!page_layer) return;
  page_layer->KOT_set_page_switch_mode(2);
  kot_loose_with_object(page_layer->get_KOT_host_view(), "set_KOT_view_master:", nullptr);
}

// ---- Broadcasts ----
void KOT_Document::KOT_broadcast_color_state(ZQ_Root *state) {
  kot_loose_with_object(kot_widget_page_layer(page_widget), "HK_did_edit:", state);
  kot_loose_with_object(inspector_controller, "KOT_broadcast_color_state:", state);
  kot_loose_with_object(KOTN_controls, "KOT_broadcast_color_state:", state);
  kot_loose_with_object(attachment_list, "KOT_broadcast_color_state:", state);
}

void KOT_Document::KOT_broadcast_interface_theme() {
  kot_loose_void(inspector_controller, "KOT_broadcast_interface_theme");
  kot_loose_void(KOTN_controls, "KOT_broadcast_interface_theme");
}

ZQ_Root *KOT_Document::KOT_object_with_registration_name(KOF_String *registration_name) {
  const char *name = "KOT_object_with_registration_name:";
  for (ZQ_Root *source : {inspector_controller, KOTN_controls}) {
    if (ZQ_Root *found = kot_loose_object_with_object(source, name, registration_name)) return found;
  }
  // The selector manager knows it as finding the responder of that name.
  if (ZQ_Root *found = kot_loose_object_with_object(attachment_list, name, registration_name)) return found;
  return kot_loose_object_with_object(attachment_list, "KOT_find_responder_named:", registration_name);
}

void KOT_Document::KOTN_prepare_page_widget() { kot_loose_void(page_widget, "KOTN_prepare_page_widget"); }

void KOT_Document::KOT_update_panel_placements() {
  send_either(attachment_list, "KOT_update_panel_placements", "KOT_layout_changed");
}

// ---- Window notifications ----
void KOT_Document::KOTN_window_did_become_active(ZQ_Root *) {
  if (attachments_state(attachment_list) == k_attachments_normal) KOT_update_panel_placements();
}

void KOT_Document::KOTN_window_did_move(ZQ_Root *) {
  KOI_Window *kit = kit_window(window);
  if (!kit || !kit->get_KOI_is_key()) return;
  if (attachments_state(attachment_list) == k_attachments_normal) KOT_update_panel_placements();
}

void KOT_Document::show_companion_in_shared_inspector() {
  if (inspector_controller || !user_facility) return;
  ZQ_Root *inspector = kot_loose_object(user_facility->get_KOT_application_delegate(), "get_KOT_shared_inspector");
  if (!inspector) return;
  ZQ_Root *companion = user_facility->get_KOT_application_companion();
  ZQ_Root *edit = kot_loose_object(companion, "get_KOT_application_edit_object");
  kot_loose_with_object(edit, "KOT_show_in_inspector:", inspector);
}

void KOT_Document::KOTN_window_did_miniaturize(ZQ_Root *) {
  if (attachments_state(attachment_list) == k_attachments_normal)
    send_either(attachment_list, "KOT_hide_all_selectors", "KOT_hide_presented_panels");
  show_companion_in_shared_inspector();
}

void KOT_Document::KOTN_window_will_close(ZQ_Root *) {
  if (attachments_state(attachment_list) == k_attachments_normal) kot_loose_void(attachment_list, "KOT_close_selectors");
  show_companion_in_shared_inspector();
}

void KOT_Document::KOTN_window_will_enter_full_screen(ZQ_Root *) {
  close_kind_one_then_two(attachment_list);
  set_attachments_state(attachment_list, k_attachments_full_screen);
}

void KOT_Document::KOTN_window_will_exit_full_screen(ZQ_Root *) {
  close_kind_one_then_two(attachment_list);
  set_attachments_state(attachment_list, k_attachments_normal);
  if (!KOTN_is_full_screen()) return;
  if (auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(full_screen_controller))
    controller->KOT_end_full_screen();
  else kot_loose_void(full_screen_controller, "KOT_end_full_screen");
}

// ---- Progress titles ----
void KOT_Document::show_progress_title(const char *prefix, uint32_t page) {
  if (!window || KOTN_facility_kind() != KOT_FACILITY_LOCAL) return;
  set_title_text((std::string(prefix) + std::to_string(page)).c_str());
  // The window's graphics context shows the title at once.
  ZQ_Ref<KOT_Graphics_Context_Helper> helper(KOT_Graphics_Context_Helper::KOT_helper_for_window(window));
  if (helper) helper->KOT_synchronize();
}

// ---- Teardown ----
// A copy service that still holds this document's data forgets it: the
// desktop's service first hands the pasteboard every type it promised.
void KOT_Document::release_owned_copy_services() {
  if (!user_facility) return;
  auto *service = dynamic_cast<KOT_Copy_Service *>(user_facility->get_KOT_existing_copy_service());
  if (service && service->get_KOTN_document() == this) {
    if (KOTN_facility_kind() == KOT_FACILITY_LOCAL) service->KOT_provide_all_declared_types();
    service->KOT_clear_contents_and_provider();
  }
  ZQ_Root *helper = user_facility->get_KOT_existing_image_helper();
  auto *helper_service = dynamic_cast<KOT_Copy_Service *>(kot_loose_object(helper, "get_KOT_copy_service"));
  if (helper_service && helper_service->get_KOTN_document() == this) helper_service->KOT_clear_contents_and_provider();
}

// The window and page widget go first: panels closed, animation stopped,
// the window's editing ended and its document forgotten, the editors
// updated; then the pages with the page view detached, and the widget.
void KOT_Document::tear_down_window_and_widget() {
  does_backstore_released_links = 0;
  // Whatever its type, a document that goes leaves no copy service and no
  // inspector holding it or its selection.
  release_owned_copy_services();
  if (!KOT_window_type_is_windowless(window_type)) {
    kot_loose_void(attachment_list, "KOT_close_selectors");
    if (KOT_Animation_Layer *animation = kot_widget_animation_layer(page_widget)) animation->KOT_stop_animation(0);
    if (KOI_Window *kit = kit_window(window)) {
      kit->KOI_end_editing_for(nullptr);
      if (kit->get_KOI_is_on_windows_menu()) kit->KOI_remove_from_application_windows_menu();
    }
    kot_loose_with_object(window, "KOTN_attach_document:", nullptr);
    if (edit_part) kot_loose_void(edit_part, "KOT_update_editor");
    kot_loose_void(kot_loose_object(page_widget, "get_KOT_edit_part"), "KOT_update_editor");
  }
  // The controls let the inspector go of the selection.
  kot_loose_void(KOTN_controls, "KOT_refresh_for_selection");
  if (page_widget) {
    KOTN_detach_page_view();
    KOTN_release_pages();
    ZQ_Root *widget_held = page_widget;
    page_widget = nullptr;
    widget_held->KOF_release();
  }
}

uint32_t KOT_Document::KOTN_template_mode() {
  // The page layer keeps it as its template type (1 a template page).
  // Asked by name: the page layer of a kit above may answer it under either
  // name, the other one then answering the base's 0.
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  uint64_t mode = kot_loose_number(page_layer, "get_KOT_template_mode", 0);
  if (mode == 0) mode = kot_loose_number(page_layer, "get_KOT_template_type", 0);
  return static_cast<uint32_t>(mode);
}

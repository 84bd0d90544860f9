/*
 * Shows the text held by the facility's copy service, and lets the user reload it, clear it or
 * replace it with edited text. Loading fills the view and character_count, from which the label is
 * then written, so each action updates the label last. Refreshing the tab also turns the service's
 * read status into an alert message and shows it through the apply button's alert selector. The
 * service is looked up afresh for each use, and its absence is treated as empty text.
 */
#include "editors/view/hke_application_copy_service_editor.h"

#include <cstring>

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_view_panel_editor.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_engine_preferences.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

ZQ_DEFINE_CLASS(HKE_Application_Copy_Service_Editor, HKE_Editor, {}, {})

namespace {

// Read statuses of a copy service that mean "nothing to show".
constexpr uint32_t k_hke_copy_never_held = 1;
constexpr uint32_t k_hke_copy_empty = 4;

// The slot owns its string, so the old one is released before a new one is stored; otherwise each
// alert would leak the previous texts. A null text creates no string.
void hke_copy_alert_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

}  // namespace

// Zero gets its own wording, which covers an empty string as well as a service that is missing or
// gave no text.
std::string HKE_copy_service_label_text(uint32_t characters) {
  if (characters == 0) return "Representation (No String To Show)";
  return "Representation (" + HKE_view_unsigned_text(characters) + " characters)";
}

// Null means there is nothing to report. Status 1 or 4 gives the empty message, in its server form
// for a remote facility and its local form otherwise; any other nonzero status, such as 2, gives
// the failure message.
const char *HKE_copy_service_alert_message(uint32_t status, uint32_t facility_kind) {
  if (status == 0) return nullptr;
  if (status == k_hke_copy_never_held || status == k_hke_copy_empty)
    return facility_kind == KOT_FACILITY_REMOTE ? HKE_COPY_SERVICE_EMPTY_SERVER : HKE_COPY_SERVICE_EMPTY_LOCAL;
  return HKE_COPY_SERVICE_FAILED;
}

HKE_Application_Copy_Service_Editor *HKE_Application_Copy_Service_Editor::KOT_init_with_user_facility_index(
    ZQ_Root *facility, uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  character_count = 0;
  // Starts as an empty string owned by the editor, because HKE_refresh_tab writes into it in place
  // without a null check.
  last_alert_message = KOF_new_string("");
  return this;
}

HKE_Application_Copy_Service_Editor::~HKE_Application_Copy_Service_Editor() { ZQ_RELEASE(last_alert_message); }

ZQ_Class *HKE_Application_Copy_Service_Editor::get_KOT_edited_class() {
  return HK_Engine_Edit_Companion::KOF_class_record();
}

KOF_String *HKE_Application_Copy_Service_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Application_Copy_Service_Overview");
  return name;
}

void HKE_Application_Copy_Service_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  const HKE_Control_Binding bindings[] = {{"representation_label", &representation_label, nullptr},
                  {"representation_text_view", &representation_text_view, nullptr},
                  {"show_button", &show_button, "HKE_show_representation:"},
                  {"clear_button", &clear_button, "HKE_clear_representation:"},
                  {"apply_button", &apply_button, "HKE_apply_representation:"}};
  HKE_register_control_bindings(control_registry, bindings);
}

void HKE_Application_Copy_Service_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string("HKFE_Application_Copy_Service_Editor"));
  // The selector takes no argument, unlike the button actions, whose trailing colon stands for the
  // sender.
  host->HKE_add_tab_template_group_title_selector(layout.get(), 1, nullptr, ZQ_SEL("HKE_refresh_tab"));
  host->HKE_install_tabs();
}

void HKE_Application_Copy_Service_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // Styling waits until the view is inside the tab host. The registration name below is set only
  // for a scrolling view that has a document view.
  if (!representation_text_view || !host || !host->HKE_is_view_in_host(representation_text_view)) return;
  HKE_set_up_prose_view(representation_text_view);
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(representation_text_view)) {
    ZQ_Ref<KOF_String> name(KOF_new_string("representation"));
    if (KOI_Text_View *document_view = scroll->KOI_text_document_view())
      document_view->KOI_update_to_registration_name(name.get());
  }
}

void HKE_Application_Copy_Service_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  if (!KOT_can_attach_to(object)) return;
  HKE_Editor::KOT_attach_to_graphic(object);
}

// Returns null when the facility or its service is missing or of another type, so callers test the
// result before use. Nothing is cached, so a changed service is picked up on the next call.
KOT_Copy_Service *HKE_Application_Copy_Service_Editor::HKE_copy_service() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility ? dynamic_cast<KOT_Copy_Service *>(facility->get_KOT_copy_service()) : nullptr;
}

void HKE_Application_Copy_Service_Editor::HKE_load_representation() {
  // Starting from an empty string means that, without a service, the view is blanked and the count
  // becomes 0 instead of keeping old text.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(""));
  if (KOT_Copy_Service *service = HKE_copy_service())
    service->KOT_copy_text_into_type(text.get(), service->get_KOT_string_type());
  // The count is stored even when neither view type matches below. The label is not touched here,
  // so callers follow with HKE_update_representation_label.
  character_count = uint32_t(text->length);
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(representation_text_view))
    scroll->KOI_update_to_widestring(text.get());
  else if (auto *plain = dynamic_cast<KOI_Text *>(representation_text_view))
    plain->KOI_update_to_widestring(text.get());
}

void HKE_Application_Copy_Service_Editor::HKE_update_representation_label() {
  HKE_show_label_text(representation_label, HKE_copy_service_label_text(character_count), 3);
}

void HKE_Application_Copy_Service_Editor::HKE_refresh_tab() {
  // Loading comes before the status is read below, so the status is taken after this request for
  // text.
  HKE_load_representation();
  HKE_update_representation_label();
  KOT_Copy_Service *service = HKE_copy_service();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const char *message =
      service ? HKE_copy_service_alert_message(service->get_KOT_read_status(), facility ? facility->kind : 0) : nullptr;
  // The message is recorded before the alert is attempted, so it is kept even if no selector is
  // found. With no message, length 0 empties the string and an earlier alert's text does not
  // linger.
  last_alert_message->KOF_copy_characters_length(message ? message : "", message ? uint32_t(std::strlen(message)) : 0);
  if (message) {
    auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(apply_button));
    // The alert is borrowed from the apply button's behaviour. If the button, its behaviour or the
    // selector is missing or of another type, no alert is shown and the refresh carries on.
    if (auto *selector =
            behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr) {
      selector->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_alert_did_end:"));
      // All texts are set before the alert runs, replacing whatever an earlier use left in the
      // selector.
      hke_copy_alert_text(&selector->title_string, HKE_COPY_SERVICE_ALERT_TITLE);
      hke_copy_alert_text(&selector->message_string, message);
      hke_copy_alert_text(&selector->first_button_title, "OK");
      hke_copy_alert_text(&selector->second_button_title, nullptr);
      hke_copy_alert_text(&selector->third_button_title, nullptr);
      selector->HK_run_for_control(behaviour);
    }
  }
  // This runs whether or not there was a message, so the page request is reset on each refresh
  // that finds an edit object.
  auto *companion = dynamic_cast<KOT_Application_Companion *>(edited_object);
  if (auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                             : nullptr)
    edit->KOT_reset_inspector_page();
}

// Reloads without looking at the read status, so unlike a tab refresh it raises no alert.
void HKE_Application_Copy_Service_Editor::HKE_show_representation(ZQ_Root *sender) {
  (void)sender;
  HKE_load_representation();
  HKE_update_representation_label();
}

void HKE_Application_Copy_Service_Editor::HKE_clear_representation(ZQ_Root *sender) {
  (void)sender;
  HKE_prepare_change();
  if (KOT_Copy_Service *service = HKE_copy_service()) service->KOT_clear_contents();
  HKE_commit_change();
  // The text is read back from the service after the clear, so view, count and label show what it
  // now returns.
  HKE_load_representation();
  HKE_update_representation_label();
}

// Writes the view's text to the service as its string type. A view holding "hello" gives a count
// of 5, taken from the text being put and not from a read back. Without a view nothing is written
// and the label repeats the current count.
void HKE_Application_Copy_Service_Editor::HKE_apply_representation(ZQ_Root *sender) {
  (void)sender;
  KOF_Widestring *text = nullptr;
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(representation_text_view)) text = scroll->KOI_widestring();
  else if (auto *plain = dynamic_cast<KOI_Text *>(representation_text_view)) text = plain->KOI_widestring();
  if (representation_text_view) {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
    // A view that returns no string, or is of neither text type, puts an empty string, so put is
    // never null. The empty string is held until the block ends, past the call that uses it.
    KOF_Widestring *put = text ? text : empty.get();
    character_count = uint32_t(put->length);
    HKE_prepare_change();
    if (KOT_Copy_Service *service = HKE_copy_service())
      service->KOT_put_text_type(put, service->get_KOT_string_type());
    HKE_commit_change();
  }
  HKE_update_representation_label();
}

extern "C" void HKE_application_copy_service_editor_class_setup(int32_t mode) { (void)mode; }

/*
 * Turns the login state, the server preferences and the account's address into one mail state,
 * which then decides the enabled controls, the alert shown and whether a message may leave.
 * Filling the tab computes that state; sending checks the typed text, asks for confirmation and
 * delivers one owned message record. Alerts return a button number that goes to a separate
 * answering method, so a question and its consequence can be driven apart. The application is
 * reached through casts of an edit object that is not owned; when it is absent the panel behaves
 * as logged out. Initialisation must come first, because the later steps use the message and alert
 * strings without checking them.
 */
#include "editors/online/hke_application_mail_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"

#include <string>

namespace {

// Copies by stored length and reads a null string as empty, so callers can test the result with
// empty() and need no null check of their own.
std::string mail_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Replaces the contents but keeps the string object, so other holders of the pointer see the new
// text. The source is a separate std::string, so clearing the target first cannot destroy it.
void mail_set(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// The reference keeps the new string alive just long enough for its characters to be copied into
// the result.
std::string mail_support_address() {
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  return mail_text(address.get());
}

// The typed text of a field or text view.
std::string mail_control_text(ZQ_Root *control) {
  // A null control fails both casts and gives empty text, which HKE_send_mail then reports as an
  // empty subject or message.
  if (auto *c = dynamic_cast<KOI_Control *>(control)) return mail_text(c->KOI_utf8_string_value());
  if (auto *t = dynamic_cast<KOI_Text *>(control)) return mail_text(t->KOI_string());
  return std::string();
}

}  // namespace

ZQ_DEFINE_CLASS(HKE_Application_Mail_Editor, HKE_Editor, {}, {})

HKE_Application_Mail_Editor *HKE_Application_Mail_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                         uint32_t index) {
  // The base runs first, then the edit object is cleared, so whoever sets that object must do it
  // after this call.
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  HKE_application_edit_object = nullptr;
  HKE_mail_state = HKE_MAIL_READY;
  // The owned objects are created only when missing, so initialising the same instance twice
  // reuses them instead of leaking the first set.
  if (!HKE_mail_message) HKE_mail_message = static_cast<KOT_Mail_Message *>((new KOT_Mail_Message)->KOF_init());
  if (!last_alert_title) last_alert_title = (new KOF_String)->KOF_init();
  if (!last_alert_message) last_alert_message = (new KOF_String)->KOF_init();
  return this;
}

KOF_String *HKE_Application_Mail_Editor::HKE_overview_template_name() {
  // Built on the first call and kept for the life of the process; all instances return this same
  // string and the destructor leaves it alone.
  static KOF_String *const name = KOF_new_string("HKF_Application_Mail_Overview");
  return name;
}

void HKE_Application_Mail_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // Without a user facility the host gets a null loader, but the tab is still registered below.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  struct Tab {
    const char *layout;
    uint32_t group;
    const char *title;
    const char *fill;
  };
  // The last column is turned into a selector by name, so it must stay in step with the method
  // that fills the tab. The null title is passed on as a null title, not as an empty string.
  const Tab tabs[] = {{"HKFE_Application_Mail", 1, nullptr, "HKE_fill_mail_tab"}};
  for (const Tab &tab : tabs) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(tab.layout));
    ZQ_Ref<KOF_Widestring> title(tab.title ? (new KOF_Widestring)->KOF_init_from_utf8(tab.title) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), tab.group, title.get(),
                                                    KOF_selector_from_name(tab.fill));
  }
  host->HKE_install_tabs();
}

void HKE_Application_Mail_Editor::HKE_bind_controls() {
  // The base binds its own controls before this class adds to the same registry.
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  // Pairs a control name with the address of the member meant for it and an optional action. The
  // message view has no action because its text is read only when HKE_send_mail runs.
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } const bindings[] = {
      {"title_text_field", &title_text_field, "HKE_subject_entered:"},
      {"message_text_view", &message_text_view, nullptr},
      {"send_button", &send_button, "HKE_send_mail:"},
      {"launch_email_client_button", &launch_email_client_button, "HKE_launch_mail_client:"},
  };
  // The name goes over with its length, without the terminator: "send_button" is passed with 11. A
  // null action stays a null selector.
  for (const Binding &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::char_traits<char>::length(b.name)),
                                                          b.outlet, b.action ? KOF_selector_from_name(b.action) : nullptr);
}

uint8_t HKE_Application_Mail_Editor::HKE_is_logged_in() {
  // Asks the edit object through its login interface; a missing object, or one without that
  // interface, counts as logged out.
  auto *login = dynamic_cast<KOT_Login_State *>(HKE_application_edit_object);
  return login && login->get_KOT_is_logged_in() ? 1 : 0;
}

KOT_Server_Preferences *HKE_Application_Mail_Editor::HKE_server_preferences() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // On a remote facility the edit object is asked for the preferences; elsewhere the update
  // poller's record is used. Null means unknown on both paths, which HKE_fill_mail_tab treats as
  // mail being off.
  if (facility && facility->kind == KOT_FACILITY_REMOTE) {
    auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
    return edit ? dynamic_cast<KOT_Server_Preferences *>(edit->KOT_request_server_preferences()) : nullptr;
  }
  // The record the update poller holds (nil when none was fetched).
  KOT_Update_Request *poller = KOT_Update_Request::KOT_existing_update_request_for_facility(facility);
  return poller ? poller->get_KOT_server_preferences() : nullptr;
}

void HKE_Application_Mail_Editor::HKE_copy_account_email(KOF_String *address) {
  // Cleared before the lookup, so a missing registration or address leaves an empty string and not
  // an earlier account's address. HKE_fill_mail_tab relies on that length of 0 to choose the
  // no-address state.
  mail_set(address, "");
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  auto *registration = edit ? dynamic_cast<KOT_Login_Registration *>(edit->get_KOT_registration()) : nullptr;
  if (registration && registration->get_KOT_email_address() && address)
    address->KOF_string_copy_from(registration->get_KOT_email_address());
}

uint32_t HKE_Application_Mail_Editor::HKE_send_to_server(KOT_Mail_Message *message) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  // With no edit object the answer is 1, the same code HKE_result_title_message words as a failed
  // send.
  return edit ? edit->KOT_send_account_mail(message) : 1;
}

void HKE_Application_Mail_Editor::HKE_show_application_page(uint32_t page) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!edit) return;
  // The page is chosen before the inspector is shown, so that it is already set when the inspector
  // comes up.
  edit->set_KOT_inspector_page(page);
  edit->KOT_show_in_inspector(nullptr);
}

uint8_t HKE_Application_Mail_Editor::HKE_open_mail_link(KOF_String *link) {
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(link);
}

uint32_t HKE_Application_Mail_Editor::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                         KOF_String *first, KOF_String *second) {
  // Both texts are copied before the alert runs, because callers release theirs soon afterwards
  // while the getters must still answer the last alert.
  last_alert_title->KOF_string_copy_from(title);
  last_alert_message->KOF_string_copy_from(message);
  return KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, first, second, nullptr);
}

void HKE_Application_Mail_Editor::HKE_update_send_button() {
  // Only the send button and the subject field follow the state. The launch button is left alone,
  // since handing over to the mail client needs no login.
  if (auto *button = dynamic_cast<KOI_Control *>(send_button)) button->set_KOI_is_enabled(HKE_mail_state == HKE_MAIL_READY);
  if (auto *field = dynamic_cast<KOI_Control *>(title_text_field)) {
    field->set_KOI_is_enabled(HKE_mail_state == HKE_MAIL_READY);
    // The message record is the source here: the field is overwritten with the stored subject,
    // which HKE_subject_entered keeps current between fills.
    field->KOI_update_to_utf8_string_value(HKE_mail_message->get_KOT_mail_subject());
  }
  if (auto *view = dynamic_cast<KOI_Text *>(message_text_view)) view->KOI_update_to_string(HKE_mail_message->get_KOT_mail_body());
}

void HKE_Application_Mail_Editor::HKE_fill_mail_tab() {
  // The checks have a fixed priority: login, then mail switched on, then an address. A logged-in
  // user with mail on and an address of length 0 gets state 3; with mail off the state is 2
  // whether or not there is an address.
  const uint8_t logged_in = HKE_is_logged_in();
  if (logged_in) {
    KOT_Server_Preferences *preferences = HKE_server_preferences();
    ZQ_Ref<KOF_String> address((new KOF_String)->KOF_init());
    HKE_copy_account_email(address.get());
    // Reply-to and recipient are set here and not when sending, so HKE_deliver_mail depends on an
    // earlier fill made while logged in.
    mail_set(HKE_mail_message->get_KOT_mail_reply_to(), mail_text(address.get()));
    mail_set(HKE_mail_message->get_KOT_mail_recipient(), mail_support_address());
    // Without the server's preferences the built-in mail counts as off:
    // the mail client still works.
    const bool mail_on = preferences && preferences->mail_requests;
    HKE_mail_state = !mail_on ? HKE_MAIL_DISABLED : (address->length == 0 ? HKE_MAIL_NO_ADDRESS : HKE_MAIL_READY);
  } else {
    HKE_mail_state = HKE_MAIL_LOGIN_REQUIRED;
  }
  // The controls are brought up to date before the alert, so they already match the state while
  // the user reads it.
  HKE_update_send_button();
  // Done before the alert because the answer may choose another page; resetting afterwards could
  // undo that choice.
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object)) edit->KOT_reset_inspector_page();
  // These defaults give a one-button alert, used for the ready and disabled states; the other two
  // states replace both titles.
  const char *title = nullptr, *first = "OK", *second = nullptr;
  std::string message;
  switch (HKE_mail_state) {
    case HKE_MAIL_LOGIN_REQUIRED:
      title = "Login To Send";
      message = "You must be logged in to send mail. If you forgot your login credentials then select Launch Email "
                "Client to compose an email using your native application.";
      first = "Login";
      second = "Cancel";
      break;
    case HKE_MAIL_NO_ADDRESS:
      title = "Update Your Email Address";
      message = "Your email address must be valid. Please use the Registration editor to update all the entries "
                "including your email address.";
      first = "Register";
      second = "Cancel";
      break;
    case HKE_MAIL_DISABLED:
      title = "Mail Is Disabled";
      message = "Built-in mail is disabled. Select Launch Email Client to compose an email using your native "
                "application.";
      break;
    default:
      title = "Email Support";
      message = "We appreciate your feedback. Once you have composed a message then please select this button to send "
                "the message to " + mail_support_address() + ".";
  }
  // The references keep the strings alive until the alert has returned and its answer has been
  // handled.
  ZQ_Ref<KOF_String> t(KOF_new_string(title)), m(KOF_new_string(message)), a(KOF_new_string(first));
  ZQ_Ref<KOF_String> b(second ? KOF_new_string(second) : nullptr);
  HKE_mail_alert_answered(HKE_run_alert_message_first_second(t.get(), m.get(), a.get(), b.get()));
}

void HKE_Application_Mail_Editor::HKE_mail_alert_answered(uint32_t answer) {
  // 1 is the first button. Cancel and an unanswered alert (0) change nothing, and an "OK" in the
  // ready or disabled state matches neither test below.
  if (answer != 1) return;
  if (HKE_mail_state == HKE_MAIL_LOGIN_REQUIRED) HKE_show_application_page(HKE_MAIL_LOGIN_PAGE);
  if (HKE_mail_state == HKE_MAIL_NO_ADDRESS) HKE_show_application_page(HKE_MAIL_REGISTRATION_PAGE);
}

void HKE_Application_Mail_Editor::HKE_subject_entered(ZQ_Root *sender) {
  // A call without a sender reads the bound subject field instead.
  mail_set(HKE_mail_message->get_KOT_mail_subject(), mail_control_text(sender ? sender : title_text_field));
}

void HKE_Application_Mail_Editor::HKE_send_mail(ZQ_Root *) {
  // Both texts are read straight from the controls, so a subject still being edited counts even if
  // its action has not fired yet.
  const std::string subject = mail_control_text(title_text_field);
  const std::string body = mail_control_text(message_text_view);
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  if (subject.empty()) {
    ZQ_Ref<KOF_String> t(KOF_new_string("Empty Subject"));
    ZQ_Ref<KOF_String> m(KOF_new_string("The subject line of your email must not be empty."));
    HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
    return;
  }
  if (body.empty()) {
    ZQ_Ref<KOF_String> t(KOF_new_string("Empty Message"));
    ZQ_Ref<KOF_String> m(KOF_new_string(
        "The message of your email must not be empty. Please include a detailed message so that we may act upon it."));
    HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
    return;
  }
  // The record is written only after both checks pass, so a refused attempt leaves the earlier
  // subject and body in place.
  mail_set(HKE_mail_message->get_KOT_mail_subject(), subject);
  mail_set(HKE_mail_message->get_KOT_mail_body(), body);
  // Fetched again only for the wording of the question; the reply-to inside the message is not
  // touched.
  ZQ_Ref<KOF_String> address((new KOF_String)->KOF_init());
  HKE_copy_account_email(address.get());
  ZQ_Ref<KOF_String> t(KOF_new_string("Send Email"));
  ZQ_Ref<KOF_String> m(KOF_new_string("Your email message will be sent to " + mail_support_address() +
                                      ". You certify that you are the current authorized user of the " +
                                      mail_text(address.get()) + " email address."));
  // "Send" is the first button, so it answers 1, the value HKE_send_answered waits for.
  ZQ_Ref<KOF_String> send(KOF_new_string("Send")), cancel(KOF_new_string("Cancel"));
  HKE_send_answered(HKE_run_alert_message_first_second(t.get(), m.get(), send.get(), cancel.get()));
}

void HKE_Application_Mail_Editor::HKE_send_answered(uint32_t answer) {
  // The state is tested again here, so calling HKE_send_mail directly while the button is disabled
  // can show the question but delivers nothing.
  if (answer == 1 && HKE_mail_state == HKE_MAIL_READY) HKE_deliver_mail();
}

void HKE_Application_Mail_Editor::HKE_result_title_message(uint32_t result, KOF_String *title, KOF_String *message) {
  // Code 1 also arises locally when there is no edit object. Codes without a case, such as 4 or
  // 100, end in the default wording.
  switch (result) {
    case 0:
      mail_set(title, "Succeeded");
      mail_set(message, "Your email was sent to " + mail_support_address() + " and we will reply as soon as possible.");
      break;
    case 1:
      mail_set(title, "Email Failed");
      mail_set(message, "The email failed to send.");
      break;
    case 2:
      mail_set(title, "Email Failed");
      mail_set(message, "The email server replied with a failed response.");
      break;
    case 3:
      mail_set(title, "Email Failed");
      mail_set(message, "The email server replied with a invalid email mailbox response.");
      break;
    case 101:
    case 102:
      mail_set(title, "Nonsequitur");
      mail_set(message, "The email server replied with a nonsequitur response.");
      break;
    default:
      mail_set(title, "Email Failed");
      mail_set(message, "The email failed with an unknown code.");
  }
}

uint32_t HKE_Application_Mail_Editor::HKE_deliver_mail() {
  // The result is worded, shown and then returned unchanged, so a caller gets the code only after
  // the alert has been closed.
  const uint32_t result = HKE_send_to_server(HKE_mail_message);
  ZQ_Ref<KOF_String> title((new KOF_String)->KOF_init()), message((new KOF_String)->KOF_init());
  HKE_result_title_message(result, title.get(), message.get());
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
  return result;
}

void HKE_Application_Mail_Editor::HKE_launch_mail_client(ZQ_Root *) {
  // Subject and body are percent-encoded for the link: %20 is a space and %0A a line break, so a
  // pair of %0A leaves a blank line. New text added here needs the same encoding.
  ZQ_Ref<KOF_String> link(KOF_new_string("mailto:" + mail_support_address() +
                                         "?subject=Zentrac%20Question&body=Dear%20ZQI,%0A%0A"
                                         "I%20have%20the%20following%20question%20about%20Zentrac.%0A%0A"));
  // A nonzero answer means the link was opened; only a failure brings up an alert.
  if (HKE_open_mail_link(link.get())) return;
  ZQ_Ref<KOF_String> t(KOF_new_string("Mail Failed"));
  ZQ_Ref<KOF_String> m(KOF_new_string(
      "An email client could not be launched. Probably because it is not installed or is not configured."));
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
}

HKE_Application_Mail_Editor::~HKE_Application_Mail_Editor() {
  // Only the message and the two alert strings are owned. The controls and the edit object belong
  // to others and must not be released here.
  if (HKE_mail_message) HKE_mail_message->KOF_release();
  if (last_alert_title) last_alert_title->KOF_release();
  if (last_alert_message) last_alert_message->KOF_release();
}

// Empty because the only data shared by instances, the template name, is built on first use.
extern "C" void HKE_application_mail_editor_class_setup(int32_t) {}

void HKE_Application_Mail_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  // Nothing more to prepare until the message view has been bound.
  if (!message_text_view) return;
  HKE_setup_plain_text_view(message_text_view, get_KOT_user_facility());
  // The name belongs on the document view inside the scroll view, not on the scroll view itself; a
  // view of another kind, or one without a document view, is left unnamed.
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(message_text_view)) {
    ZQ_Ref<KOF_String> name(KOF_new_string("description"));
    if (KOI_Text_View *document_view = scroll->KOI_text_document_view())
      document_view->KOI_update_to_registration_name(name.get());
  }
}

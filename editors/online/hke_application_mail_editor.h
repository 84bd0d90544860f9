// The support mail panel (the application edit object's page 6): a
// logged-in user writes to the maker's support and sends it through the
// cloud service ("object" request, command "mail"), or hands it to the
// desktop's mail client. The state says why sending is refused: 0 ready,
// 1 login required, 2 mail disabled on the server, 3 the account has no
// e-mail address.
#pragma once

#include "editors/framework/hke_editor.h"

class KOF_String;
class KOT_Mail_Message;
class KOT_Server_Preferences;

enum HKE_Mail_State : uint32_t {
  HKE_MAIL_READY = 0,
  HKE_MAIL_LOGIN_REQUIRED = 1,
  HKE_MAIL_DISABLED = 2,
  HKE_MAIL_NO_ADDRESS = 3,
};

class HKE_Application_Mail_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Mail_Editor)

  ZQ_Root *title_text_field = nullptr;            // not owned
  ZQ_Root *message_text_view = nullptr;           // not owned
  ZQ_Root *send_button = nullptr;                 // not owned
  ZQ_Root *launch_email_client_button = nullptr;  // not owned
  ZQ_Root *HKE_application_edit_object = nullptr;     // not owned
  uint32_t HKE_mail_state = HKE_MAIL_READY;
  KOT_Mail_Message *HKE_mail_message = nullptr;  // owned
  KOF_String *last_alert_title = nullptr;    // owned: the last alert shown
  KOF_String *last_alert_message = nullptr;  // owned

  // The message view becomes a plain-text view named "description".
  void HKE_update_controls() override;

  HKE_Application_Mail_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;

  virtual void HKE_fill_mail_tab();
  virtual void HKE_mail_alert_answered(uint32_t answer);
  virtual void HKE_subject_entered(ZQ_Root *sender);
  virtual void HKE_send_mail(ZQ_Root *sender);
  virtual void HKE_send_answered(uint32_t answer);
  // Delivers the message and reports the result code; answers it.
  virtual uint32_t HKE_deliver_mail();
  virtual void HKE_launch_mail_client(ZQ_Root *sender);
  virtual void HKE_update_send_button();
  // Title and message of a delivery result.
  static void HKE_result_title_message(uint32_t result, KOF_String *title, KOF_String *message);

  // ---- What the panel asks of the application (the edit object's) ----
  virtual uint8_t HKE_is_logged_in();
  virtual KOT_Server_Preferences *HKE_server_preferences();
  virtual void HKE_copy_account_email(KOF_String *address);
  virtual uint32_t HKE_send_to_server(KOT_Mail_Message *message);
  virtual void HKE_show_application_page(uint32_t page);
  virtual uint8_t HKE_open_mail_link(KOF_String *link);
  // Shows an alert; answers the button (1 first; 0 when nobody answered).
  virtual uint32_t HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message, KOF_String *first,
                                                      KOF_String *second);

  uint32_t get_HKE_mail_state() { return HKE_mail_state; }
  KOT_Mail_Message *get_HKE_mail_message() { return HKE_mail_message; }
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  KOF_String *get_HKE_last_alert_message() { return last_alert_message; }
  void set_HKE_title_text_field(ZQ_Root *value) { title_text_field = value; }
  void set_HKE_message_text_view(ZQ_Root *value) { message_text_view = value; }
  void set_HKE_send_button(ZQ_Root *value) { send_button = value; }
  ZQ_Root *get_HKE_application_edit_object() { return HKE_application_edit_object; }
  void set_HKE_application_edit_object(ZQ_Root *value) { HKE_application_edit_object = value; }

 protected:
  ~HKE_Application_Mail_Editor() override;
};

// The inspector pages the panel opens.
constexpr uint32_t HKE_MAIL_LOGIN_PAGE = 21;
constexpr uint32_t HKE_MAIL_REGISTRATION_PAGE = 7;

extern "C" void HKE_application_mail_editor_class_setup(int32_t mode);

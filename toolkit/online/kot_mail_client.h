// The SMTP mail client of the page-view server: account notices, account
// requests made with an e-mail address and plain messages, each sent over
// one connection of the socket layer with AUTH LOGIN. Its settings come
// from a server preferences record.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOT_Email_Address_Validator;
class KOT_Login_Registration;
class KOT_Account_Features;
class KOT_Mail_Message;
class KOT_Server_Preferences;

enum KOT_Mail_Result : uint32_t {
  KOT_MAIL_SENT = 0,
  KOT_MAIL_NOT_SENT = 1,            // nothing to send (request, notice)
  KOT_MAIL_FAILED = 2,              // not sent or failed
  KOT_MAIL_RECIPIENT_REFUSED = 3,   // last reply 541, 550, 551 or 553
  KOT_MAIL_ACCOUNT_CREATED = 101,
  KOT_MAIL_ACCOUNT_EXISTS = 102,
};

enum KOT_Mail_Settings_Status : uint32_t {
  KOT_MAIL_SETTINGS_COMPLETE = 0,
  KOT_MAIL_SETTINGS_MISSING = 1001,
};

enum { KOT_MAIL_DEFAULT_PORT = 25 };

class KOT_Mail_Client : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Mail_Client)

  KOT_Email_Address_Validator *email_validator = nullptr;  // owned
  KOT_Server_Preferences *server_preferences = nullptr;    // not owned
  uint32_t settings_status = KOT_MAIL_SETTINGS_MISSING;
  // From the process settings when made (KOT_set_mail_server_port,
  // KOT_set_mail_clear_authentication_allowed).
  uint32_t server_port = KOT_MAIL_DEFAULT_PORT;
  uint8_t clear_authentication_allowed = 0;

  KOT_Mail_Client *KOF_init() override;
  KOT_Mail_Client *KOT_init_with_server_preferences(KOT_Server_Preferences *preferences);

  // Reports each missing mail setting and sets the settings status.
  void KOT_check_mail_settings();
  // 0 sent, 2 not sent or failed, 3 the recipient or mailbox was refused.
  // Fills in the message's authentication user when it is empty.
  uint32_t KOT_send_mail_message(KOT_Mail_Message *message);
  // 1 bad address, 2 or 3 as for sending (nothing made), 101 the account
  // was made and mailed, 102 it existed (a notice without password sent).
  uint32_t KOT_send_account_request_mail_accounts_folder(KOT_Mail_Message *message, KOF_String *accounts_folder);
  // 1 nothing sent, else the result of sending.
  uint32_t KOT_send_security_notice_registration_features(KOT_Mail_Message *message,
                                                          KOT_Login_Registration *registration,
                                                          KOT_Account_Features *features);

  // The server's names for the sending operations.
  uint32_t KOT_send_mail_record(KOT_Mail_Message *message) { return KOT_send_mail_message(message); }
  uint32_t KOT_create_account_by_mail_users_folder(KOT_Mail_Message *message, KOF_String *folder) {
    return KOT_send_account_request_mail_accounts_folder(message, folder);
  }
  uint32_t KOT_send_account_notice_registration_features(KOT_Mail_Message *message,
                                                         KOT_Login_Registration *registration,
                                                         KOT_Account_Features *features) {
    return KOT_send_security_notice_registration_features(message, registration, features);
  }

  KOT_Email_Address_Validator *get_KOT_email_validator() const { return email_validator; }
  KOT_Server_Preferences *get_KOT_server_preferences() const { return server_preferences; }
  uint32_t get_KOT_settings_status() const { return settings_status; }
  uint32_t get_KOT_server_port() const { return server_port; }
  void set_KOT_server_port(uint32_t port) { server_port = port; }
  uint8_t get_KOT_clear_authentication_allowed() const { return clear_authentication_allowed; }
  void set_KOT_clear_authentication_allowed(uint8_t allowed) { clear_authentication_allowed = allowed; }

 protected:
  ~KOT_Mail_Client() override;
};

extern "C" {
// The mail server's port for clients made from now on (default 25).
void KOT_set_mail_server_port(uint32_t port);
uint32_t KOT_mail_server_port(void);
// Whether AUTH LOGIN may go in the clear to a server that is not on the
// loopback network (default NO: such a send is refused).
void KOT_set_mail_clear_authentication_allowed(uint8_t allowed);
uint8_t KOT_mail_clear_authentication_allowed(void);
// The host name the client greets the server with.
const char *KOT_mail_client_host_name(void);
// A server reply's code: the first three digits of its last line (0 when
// they are not digits), and whether more lines of it are to come (its last
// line is complete and has "-" after the code).
uint32_t KOT_mail_reply_code(const char *reply, uint32_t length);
uint8_t KOT_mail_reply_continues(const char *reply, uint32_t length);
// The mail client's class set-up (nothing to build beyond its validator's).
void KOT_mail_client_class_setup(int32_t mode);
}

// The page-view server's preferences record (with its mail account and the
// newest release), shared between the server's settings code and its
// request handlers under a lazily made lock, and the mail message the mail
// client sends.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Lock;
class KOF_String;
class KOF_String_List;

enum KOT_Release_Status : uint32_t {
  KOT_RELEASE_NONE_YET = 0,
  KOT_RELEASE_UP_TO_DATE = 1,
  KOT_RELEASE_NEW_VERSION = 2,
  KOT_RELEASE_NEWER_THAN_PUBLISHED = 3,
  KOT_RELEASE_EXPIRED = 4,
};

enum { KOT_RELEASE_NUMBER_UNKNOWN = 0xFFFFFFFFu };

class KOT_Release_Information : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Release_Information)

  uint32_t status = KOT_RELEASE_NONE_YET;
  uint32_t major = KOT_RELEASE_NUMBER_UNKNOWN;
  uint32_t minor = KOT_RELEASE_NUMBER_UNKNOWN;
  uint32_t point = KOT_RELEASE_NUMBER_UNKNOWN;
  KOF_String *release_notes = nullptr;  // owned, HTML

  KOT_Release_Information *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void KOT_copy_release_from(KOT_Release_Information *other);

  uint32_t get_KOT_release_status() const { return status; }
  void set_KOT_release_status(uint32_t value) { status = value; }
  uint32_t get_KOT_release_major() const { return major; }
  void set_KOT_release_major(uint32_t value) { major = value; }
  uint32_t get_KOT_release_minor() const { return minor; }
  void set_KOT_release_minor(uint32_t value) { minor = value; }
  uint32_t get_KOT_release_point() const { return point; }
  void set_KOT_release_point(uint32_t value) { point = value; }
  KOF_String *get_KOT_release_notes() const { return release_notes; }

 protected:
  ~KOT_Release_Information() override;
};

class KOT_Server_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Server_Preferences)

  uint32_t server_type = 0;  // 0 off
  uint32_t store_location_type = 0;
  uint32_t report_type = 0;
  uint8_t file_requests = 0;
  uint8_t file_admin_requests = 0;
  uint8_t execute_requests = 0;
  uint8_t cache_requests = 0;
  uint8_t admin_requests = 0;
  uint8_t graph_requests = 0;
  uint8_t guest_requests = 0;
  uint8_t mail_requests = 0;
  uint32_t mail_log_type = 0;
  double modification_time = 0;  // not archived
  KOF_String *service_name = nullptr;
  KOF_String *mail_server_address = nullptr;  // numeric IPv4 address
  KOF_String *mail_server_domain = nullptr;
  KOF_String *mail_account_full_name = nullptr;
  KOF_String *mail_account_user_name = nullptr;
  KOF_String *mail_account_password = nullptr;
  KOT_Release_Information *release_information = nullptr;  // owned
  KOF_Lock *lock = nullptr;  // made by the first lock request

  KOT_Server_Preferences *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void KOT_lock_preferences();
  // Stamps the modification time, then releases the lock.
  void KOT_unlock_preferences();
  // NO, copying nothing, when this record has a lock and the target was
  // changed later than it; otherwise copies every setting and the release
  // information (under the lock when there is one) and answers YES.
  uint8_t KOT_copy_preferences_into(KOT_Server_Preferences *target);

  // The server's names for the same operations.
  uint8_t KOT_copy_entry_into(KOT_Server_Preferences *target) { return KOT_copy_preferences_into(target); }
  void KOT_lock_entry() { KOT_lock_preferences(); }
  void KOT_stamp_and_unlock_entry() { KOT_unlock_preferences(); }

  uint32_t get_KOT_server_type() const { return server_type; }
  void set_KOT_server_type(uint32_t value) { server_type = value; }
  uint32_t get_KOT_server_store_location_type() const { return store_location_type; }
  void set_KOT_server_store_location_type(uint32_t value) { store_location_type = value; }
  uint32_t get_KOT_server_report_type() const { return report_type; }
  void set_KOT_server_report_type(uint32_t value) { report_type = value; }
  uint8_t get_KOT_file_requests() const { return file_requests; }
  void set_KOT_file_requests(uint8_t value) { file_requests = value; }
  uint8_t get_KOT_file_admin_requests() const { return file_admin_requests; }
  void set_KOT_file_admin_requests(uint8_t value) { file_admin_requests = value; }
  uint8_t get_KOT_execute_requests() const { return execute_requests; }
  void set_KOT_execute_requests(uint8_t value) { execute_requests = value; }
  uint8_t get_KOT_cache_requests() const { return cache_requests; }
  void set_KOT_cache_requests(uint8_t value) { cache_requests = value; }
  uint8_t get_KOT_admin_requests() const { return admin_requests; }
  void set_KOT_admin_requests(uint8_t value) { admin_requests = value; }
  uint8_t get_KOT_graph_requests() const { return graph_requests; }
  void set_KOT_graph_requests(uint8_t value) { graph_requests = value; }
  uint8_t get_KOT_guest_requests() const { return guest_requests; }
  void set_KOT_guest_requests(uint8_t value) { guest_requests = value; }
  uint8_t get_KOT_mail_requests() const { return mail_requests; }
  void set_KOT_mail_requests(uint8_t value) { mail_requests = value; }
  uint32_t get_KOT_mail_log_type() const { return mail_log_type; }
  void set_KOT_mail_log_type(uint32_t value) { mail_log_type = value; }
  double get_KOT_modification_time() const { return modification_time; }
  void set_KOT_modification_time(double value) { modification_time = value; }
  KOF_String *get_KOT_service_name() const { return service_name; }
  KOF_String *get_KOT_mail_server_address() const { return mail_server_address; }
  KOF_String *get_KOT_mail_server_domain() const { return mail_server_domain; }
  KOF_String *get_KOT_mail_account_full_name() const { return mail_account_full_name; }
  KOF_String *get_KOT_mail_account_user_name() const { return mail_account_user_name; }
  KOF_String *get_KOT_mail_account_password() const { return mail_account_password; }
  KOT_Release_Information *get_KOT_release_information() const { return release_information; }
  uint8_t KOT_has_lock() const { return lock != nullptr; }

 protected:
  ~KOT_Server_Preferences() override;
};

class KOT_Mail_Message : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Mail_Message)

  uint32_t kind = 0;  // the sender's own use
  KOF_String *auth_user = nullptr;      // empty: the preferences' account
  KOF_String *auth_password = nullptr;  // used only with an auth user
  KOF_String *spare_text = nullptr;
  KOF_String *reply_to = nullptr;
  KOF_String *recipient = nullptr;
  KOF_String *subject = nullptr;
  KOF_String *body = nullptr;  // lines ended by CR LF

  KOT_Mail_Message *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_KOT_mail_kind() const { return kind; }
  void set_KOT_mail_kind(uint32_t value) { kind = value; }
  KOF_String *get_KOT_mail_auth_user() const { return auth_user; }
  KOF_String *get_KOT_mail_auth_password() const { return auth_password; }
  KOF_String *get_KOT_mail_spare_text() const { return spare_text; }
  KOF_String *get_KOT_mail_reply_to() const { return reply_to; }
  KOF_String *get_KOT_mail_recipient() const { return recipient; }
  KOF_String *get_KOT_mail_subject() const { return subject; }
  KOF_String *get_KOT_mail_body() const { return body; }
  // The server's names for the kind and the recipient.
  uint32_t get_KOT_record_kind() const { return kind; }
  KOF_String *get_KOT_record_address() const { return recipient; }

 protected:
  ~KOT_Mail_Message() override;
};

// The names the page-view server's accepted-object list and older archives
// give these records: the server preferences were the account entry, a mail
// message the account record (archives naming them decode to these classes).
using KOT_Account_Entry = KOT_Server_Preferences;
using KOT_Account_Record = KOT_Mail_Message;

// Class set-up: with 1 builds the three records' key tables once.
extern "C" void KOT_server_preferences_class_setup(int32_t mode);

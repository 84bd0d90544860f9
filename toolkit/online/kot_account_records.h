// The account records the page-view server keeps per account, one archive
// each in the account's folder: what the account may do (features, with its
// single-use security token), how it logs in (the attempt throttle and the
// session tokens) and who holds it (the registration, with the older key
// set it still reads).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;

// Files of an account folder.
inline constexpr char KOT_account_features_file_name[] = "account_features.zqidefinition";
inline constexpr char KOT_account_login_file_name[] = "login_context.zqidefinition";
inline constexpr char KOT_login_registration_file_name[] = "login_registration.zqidefinition";

enum KOT_Account_Access_Type : uint32_t {
  KOT_ACCESS_READ_WRITE = 0,
  KOT_ACCESS_READ_ONLY = 1,
  KOT_ACCESS_WRITE_ONLY = 2,
};

enum KOT_Security_Token_Kind : uint32_t {
  KOT_SECURITY_TOKEN_NONE = 0,
  KOT_SECURITY_TOKEN_LOGIN_NOTICE = 1,
  KOT_SECURITY_TOKEN_TWO_FACTOR = 2,
  KOT_SECURITY_TOKEN_REGISTRATION_CHANGE = 3,
  KOT_SECURITY_TOKEN_DELETE_REQUEST = 4,
};

// A security token serves for this many seconds after it was issued.
inline constexpr double KOT_security_token_lifetime = 600.0;

enum {
  KOT_MAXIMUM_SESSION_TOKENS = 5,
  KOT_NO_CHANNEL = 0xFFFFFFFFu,
};

class KOT_Account_Features : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Account_Features)

  uint8_t received = 0;  // transient
  uint8_t is_active = 0;
  uint32_t access_type = KOT_ACCESS_READ_WRITE;
  uint32_t client_access = 0;   // bits: 1 web, 2 mobile, 4 desktop
  uint32_t service_access = 0;  // bits: 1 software, 2 hardware
  uint8_t is_admin = 0;
  uint8_t is_beta = 0;
  uint32_t size_limit = 0;  // MB
  uint32_t credential_encryption_type = 1;
  uint32_t login_security_type = 0;  // 0 none, 1 notice mail, 2 two-factor
  KOF_Date *creation_date = nullptr;    // owned
  KOF_Date *expiration_date = nullptr;  // owned; 1970-01-01 00:00:00: never
  uint32_t security_token_kind = KOT_SECURITY_TOKEN_NONE;
  KOF_String *security_token = nullptr;  // owned
  double security_token_time = 0;

  KOT_Account_Features *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void KOT_copy_features_from(KOT_Account_Features *other);
  // Kind 0 clears the token; a nil text issues a new one of the kind; a
  // text is checked (same kind, at most 600 s old, same bytes) and the
  // token is cleared whatever the answer.
  uint8_t KOT_security_token_kind(KOF_String *token, uint32_t kind);
  // Whether the expiration date means that the account never expires.
  uint8_t KOT_never_expires() const;

  uint8_t get_KOT_received() const { return received; }
  void set_KOT_received(uint8_t value) { received = value; }
  uint8_t get_KOT_is_active() const { return is_active; }
  void set_KOT_is_active(uint8_t value) { is_active = value; }
  uint32_t get_KOT_access_type() const { return access_type; }
  void set_KOT_access_type(uint32_t value) { access_type = value; }
  uint32_t get_KOT_client_access() const { return client_access; }
  void set_KOT_client_access(uint32_t value) { client_access = value; }
  uint32_t get_KOT_service_access() const { return service_access; }
  void set_KOT_service_access(uint32_t value) { service_access = value; }
  uint8_t get_KOT_is_admin() const { return is_admin; }
  void set_KOT_is_admin(uint8_t value) { is_admin = value; }
  uint8_t get_KOT_is_beta() const { return is_beta; }
  void set_KOT_is_beta(uint8_t value) { is_beta = value; }
  uint32_t get_KOT_size_limit() const { return size_limit; }
  void set_KOT_size_limit(uint32_t value) { size_limit = value; }
  uint32_t get_KOT_credential_encryption_type() const { return credential_encryption_type; }
  void set_KOT_credential_encryption_type(uint32_t value) { credential_encryption_type = value; }
  uint32_t get_KOT_login_security_type() const { return login_security_type; }
  void set_KOT_login_security_type(uint32_t value) { login_security_type = value; }
  KOF_Date *get_KOT_creation_date() const { return creation_date; }
  KOF_Date *get_KOT_expiration_date() const { return expiration_date; }
  uint32_t get_KOT_security_token_kind() const { return security_token_kind; }
  KOF_String *get_KOT_security_token() const { return security_token; }
  double get_KOT_security_token_time() const { return security_token_time; }

 protected:
  ~KOT_Account_Features() override;
};

// Seconds an account stays locked out after its attempt limit.
constexpr double KOT_LOGIN_LOCK_SECONDS = 60;

class KOT_Account_Login : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Account_Login)

  uint32_t access_type = KOT_ACCESS_READ_WRITE;
  uint32_t login_enabled = 1;
  KOF_String *user_name = nullptr;  // owned
  KOF_String *password = nullptr;   // owned
  uint32_t login_count = 0;
  double last_login_time = 0;
  uint32_t attempt_count = 0;
  double attempt_window_start = 0;
  uint32_t channel = KOT_NO_CHANNEL;
  KOF_String_List *session_tokens = nullptr;  // owned, oldest first

  KOT_Account_Login *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Every field but the password and the session tokens.
  void KOT_copy_login_from(KOT_Account_Login *other);
  uint8_t KOT_has_session_token(KOF_String *token);
  // A kept token is answered as it is; otherwise the call is a login
  // attempt under the throttle: a new token (the list's own element), or
  // nil while logins are blocked.
  KOF_String *KOT_open_session(KOF_String *token);
  // Counts one login attempt under the throttle (a failed password counts
  // too); YES while logins are not blocked.
  uint8_t KOT_count_attempt();
  // The token, removed; nil when it was not kept.
  KOF_String *KOT_close_session(KOF_String *token);
  // Whether the password matches the stored one: an Argon2id string is
  // verified, a password an older release stored in the clear is compared
  // in constant time; an empty stored password matches nothing.
  uint8_t KOT_password_matches(KOF_String *given);
  // Whether the stored password is an Argon2id string.
  uint8_t KOT_password_is_hashed() const;
  // Stores the Argon2id string of a plain password (YES when hashed; an
  // empty or nil password stores an empty text, which matches nothing).
  uint8_t KOT_store_password(KOF_String *plain);

  // The server's names for the session operations.
  uint8_t KOT_has_token(KOF_String *token) { return KOT_has_session_token(token); }
  KOF_String *KOT_issue_token(KOF_String *token) { return KOT_open_session(token); }
  KOF_String *KOT_remove_token(KOF_String *token) { return KOT_close_session(token); }

  uint32_t get_KOT_access_type() const { return access_type; }
  void set_KOT_access_type(uint32_t value) { access_type = value; }
  uint32_t get_KOT_login_enabled() const { return login_enabled; }
  void set_KOT_login_enabled(uint32_t value) { login_enabled = value; }
  KOF_String *get_KOT_user_name() const { return user_name; }
  KOF_String *get_KOT_password() const { return password; }
  uint32_t get_KOT_login_count() const { return login_count; }
  double get_KOT_last_login_time() const { return last_login_time; }
  uint32_t get_KOT_attempt_count() const { return attempt_count; }
  double get_KOT_attempt_window_start() const { return attempt_window_start; }
  void set_KOT_attempt_window_start(double value) { attempt_window_start = value; }
  uint32_t get_KOT_channel() const { return channel; }
  void set_KOT_channel(uint32_t value) { channel = value; }
  uint32_t get_KOT_session_channel() const { return channel; }
  KOF_String_List *get_KOT_session_tokens() const { return session_tokens; }

 protected:
  ~KOT_Account_Login() override;
};

class KOT_Login_Registration : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Login_Registration)

  uint8_t received = 0;  // transient
  KOF_String *user_name = nullptr;
  KOF_String *password = nullptr;
  KOF_Widestring *first_name = nullptr;
  KOF_Widestring *last_name = nullptr;
  KOF_Widestring *street_address = nullptr;
  KOF_Widestring *city = nullptr;
  KOF_Widestring *state = nullptr;
  KOF_Widestring *country = nullptr;
  KOF_String *postal_code = nullptr;
  KOF_String *phone_number = nullptr;
  KOF_String *email_address = nullptr;

  KOT_Login_Registration *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  // The older readable keys, field by field in the same order.
  static KOF_String_List *get_KOT_obsolete_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The holder fields from another record (the password only when it has
  // one, never the user name); nil empties every field.
  void KOT_update_registration_from(KOT_Login_Registration *other);
  void KOT_copy_registration_from(KOT_Login_Registration *other) { KOT_update_registration_from(other); }

  uint8_t get_KOT_received() const { return received; }
  void set_KOT_received(uint8_t value) { received = value; }
  KOF_String *get_KOT_user_name() const { return user_name; }
  KOF_String *get_KOT_password() const { return password; }
  KOF_Widestring *get_KOT_first_name() const { return first_name; }
  KOF_Widestring *get_KOT_last_name() const { return last_name; }
  KOF_Widestring *get_KOT_street_address() const { return street_address; }
  KOF_Widestring *get_KOT_city() const { return city; }
  KOF_Widestring *get_KOT_state() const { return state; }
  KOF_Widestring *get_KOT_country() const { return country; }
  KOF_String *get_KOT_postal_code() const { return postal_code; }
  KOF_String *get_KOT_phone_number() const { return phone_number; }
  KOF_String *get_KOT_email_address() const { return email_address; }

 protected:
  ~KOT_Login_Registration() override;
};

// Class set-up: with 1 builds the three records' key tables once.
extern "C" void KOT_account_records_class_setup(int32_t mode);

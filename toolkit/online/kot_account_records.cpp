/*
 * Holds an online account as three archivable records: its rights with a single-use security
 * token, its login with password, session tokens and attempt limit, and its registration details.
 * Each KOF_init creates the owned strings, lists and dates, and the later methods mostly use them
 * without a null check, so it must run first. Archiving finds keys by position in tables that are
 * built once and shared by all records. A login passes from the attempt counter to a random
 * session token kept in a bounded list, where later calls look it up or remove it.
 */
#include "toolkit/online/kot_account_records.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_date.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/random/zqp_random.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/online/internal/kot_record_coding.h"
#include "toolkit/online/kot_credentials.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Position is the contract: encoding and decoding both address these names by index, so entry 7 is
// the creation date in both. A name inserted in the middle would shift every later field to
// another key; a new one belongs at the end.
const char *const k_features_keys[] = {
    "KOT_is_active",      "KOT_access_type",       "KOT_client_access",
    "KOT_service_access", "KOT_is_admin",          "KOT_is_beta",
    "KOT_size_limit",     "KOT_creation_date",     "KOT_expiration_date",
    "KOT_credential_encryption_type", "KOT_login_security_type", "KOT_security_token_kind",
    "KOT_security_token_time", "KOT_security_token"};
const char *const k_login_keys[] = {
    "KOT_access_type", "KOT_is_login_enabled", "KOT_user_name",           "KOT_user_password",
    "KOT_login_count", "KOT_last_login_time",  "KOT_attempt_count",       "KOT_attempt_window_start",
    "KOT_channel",     "KOT_session_tokens"};
// registration_encode_with and registration_decode_rest use positions 0 to 10 of this list and of
// the older one alike, so both must keep eleven entries.
const char *const k_registration_keys[] = {
    "KOT_user_name", "KOT_user_password", "KOT_first_name",  "KOT_last_name",
    "KOT_street_address", "KOT_city",     "KOT_state",       "KOT_country",
    "KOT_postal_code", "KOT_phone_number", "KOT_email_address"};
// The older readable keys, paired field by field with the current ones:
// part of the stored format, not a slip.
const char *const OBSOLETE_Login_Registration_key_entries[] = {
    "user_name", "user_password", "first_name",    "last_name",      "state",  "country",
    "postal_code", "phone_number", "email_address", "street_address", "city"};

// Null until account_records_setup has run, then kept for the life of the process. The records
// share these lists and do not release them.
KOF_String_List *features_key_table;
KOF_String_List *login_key_table;
KOF_String_List *registration_key_table;
KOF_String_List *OBSOLETE_Login_Registration_keys;
std::once_flag account_records_once;

void account_records_setup() {
  // Threads that arrive together wait here until one of them has built all four tables, so none
  // sees a half-filled set. Later calls return at once.
  std::call_once(account_records_once, [] {
    features_key_table = KOT_record_key_table(k_features_keys, sizeof k_features_keys / sizeof *k_features_keys);
    login_key_table = KOT_record_key_table(k_login_keys, sizeof k_login_keys / sizeof *k_login_keys);
    registration_key_table =
        KOT_record_key_table(k_registration_keys, sizeof k_registration_keys / sizeof *k_registration_keys);
    OBSOLETE_Login_Registration_keys = KOT_record_key_table(
        OBSOLETE_Login_Registration_key_entries, sizeof OBSOLETE_Login_Registration_key_entries / sizeof *OBSOLETE_Login_Registration_key_entries);
  });
}

// Neither the index nor the table is checked here. The table exists because the record's KOF_init
// ran the setup before any encoding or decoding could reach this.
KOF_String *features_key(uint32_t i) { return features_key_table->elements[i]; }
KOF_String *login_key(uint32_t i) { return login_key_table->elements[i]; }

// The new object belongs to the caller; the records store it in a field and release it in their
// destructor.
KOF_String *account_new_string(uint32_t capacity) { return (new KOF_String)->KOF_init_with_capacity(capacity); }
KOF_Widestring *account_new_widestring() { return (new KOF_Widestring)->KOF_init_with_capacity(32); }

// Midnight of 1 January 1970 stands for no expiration date; KOT_never_expires tests for exactly
// this value, so the two must change together.
KOF_Date *account_epoch_date() {
  return (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{1970, 1, 1}, KOF_Time_Value{0, 0});
}

}  // namespace

// Builds the tables ahead of use for mode 1 and ignores other modes. Calling it is optional,
// because the initialisers and key table getters run the same setup themselves.
extern "C" void KOT_account_records_class_setup(int32_t mode) {
  if (mode == 1) account_records_setup();
}

// ---------------------------------------------------------------------------
// Features

ZQ_DEFINE_CLASS(KOT_Account_Features, ZQ_Root, {}, {})

KOT_Account_Features *KOT_Account_Features::KOF_init() {
  ZQ_Root::KOF_init();
  account_records_setup();
  // The null checks let a repeated KOF_init keep the objects already held instead of leaking them.
  // A new account is created now and has the epoch as its expiration, which means it does not
  // expire.
  if (!creation_date) creation_date = (new KOF_Date)->KOF_init_with_current_time();
  if (!expiration_date) expiration_date = account_epoch_date();
  if (!security_token) security_token = account_new_string(64);
  return this;
}

KOT_Account_Features::~KOT_Account_Features() {
  ZQ_RELEASE(creation_date);
  ZQ_RELEASE(expiration_date);
  ZQ_RELEASE(security_token);
}

// Returns the shared table, not a copy: the caller must neither release nor change it. The setup
// call makes this usable before any record exists.
KOF_String_List *KOT_Account_Features::get_KOF_key_table() {
  account_records_setup();
  return features_key_table;
}

// Writes the fields in table order, each under the index that KOF_decode_values_from_coder reads.
// The security token goes out with its kind and time, so a pending token can survive a save and
// reload within its lifetime.
void KOT_Account_Features::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(is_active, features_key(0), 0);
  coder->KOF_encode_unsigned_int_for_key_default(access_type, features_key(1), 0);
  coder->KOF_encode_unsigned_for_key_default(client_access, features_key(2), 0);
  coder->KOF_encode_unsigned_for_key_default(service_access, features_key(3), 0);
  coder->KOF_encode_bool_for_key_default(is_admin, features_key(4), 0);
  coder->KOF_encode_bool_for_key_default(is_beta, features_key(5), 0);
  coder->KOF_encode_unsigned_for_key_default(size_limit, features_key(6), 0);
  coder->KOF_encode_object_for_key(creation_date, features_key(7));
  coder->KOF_encode_object_for_key(expiration_date, features_key(8));
  // The default handed over here is 1, unlike the 0 of the other numbers in this record.
  coder->KOF_encode_unsigned_int_for_key_default(credential_encryption_type, features_key(9), 1);
  coder->KOF_encode_unsigned_int_for_key_default(login_security_type, features_key(10), 0);
  coder->KOF_encode_unsigned_int_for_key_default(security_token_kind, features_key(11), 0);
  coder->KOF_encode_double_for_key_default(security_token_time, features_key(12), 0);
  coder->KOF_encode_string_for_key(security_token, features_key(13));
}

// Decodes into the live record, passing each number's present value to the coder. After the fields
// are read the token's age is judged, which is why the time has to be decoded before that test.
void KOT_Account_Features::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  is_active = coder->KOF_decode_bool_for_key_status(is_active, features_key(0), &status);
  access_type = coder->KOF_decode_unsigned_int_for_key_status(access_type, features_key(1), &status);
  client_access = coder->KOF_decode_unsigned_for_key_status(client_access, features_key(2), &status);
  service_access = coder->KOF_decode_unsigned_for_key_status(service_access, features_key(3), &status);
  is_admin = coder->KOF_decode_bool_for_key_status(is_admin, features_key(4), &status);
  is_beta = coder->KOF_decode_bool_for_key_status(is_beta, features_key(5), &status);
  size_limit = coder->KOF_decode_unsigned_for_key_status(size_limit, features_key(6), &status);
  // The dates are filled in place, so the objects made by KOF_init stay. A null date field would
  // be skipped and its archived value lost.
  KOT_record_decode_into(coder, features_key(7), creation_date);
  KOT_record_decode_into(coder, features_key(8), expiration_date);
  credential_encryption_type =
      coder->KOF_decode_unsigned_int_for_key_status(credential_encryption_type, features_key(9), &status);
  login_security_type = coder->KOF_decode_unsigned_int_for_key_status(login_security_type, features_key(10), &status);
  security_token_kind = coder->KOF_decode_unsigned_int_for_key_status(security_token_kind, features_key(11), &status);
  security_token_time = coder->KOF_decode_double_for_key_status(security_token_time, features_key(12), &status);
  coder->KOF_decode_string_for_key_status(security_token, features_key(13), &status);
  // A token past its lifetime is dropped at once (its time is kept). A
  // time that is not a number counts as past it.
  double age = ZQP_clock_now() - security_token_time;
  if (!(age <= KOT_security_token_lifetime)) {
    security_token_kind = KOT_SECURITY_TOKEN_NONE;
    security_token->set_KOF_length(0);
  }
}

// Copies rights, limits and dates but leaves the security token, its kind and its time alone: a
// pending token belongs to one record and is not duplicated. Dates are copied by content, so each
// record keeps its own objects, and a null date in the source leaves the present one.
void KOT_Account_Features::KOT_copy_features_from(KOT_Account_Features *other) {
  if (!other || other == this) return;
  is_active = other->is_active;
  access_type = other->access_type;
  client_access = other->client_access;
  service_access = other->service_access;
  is_admin = other->is_admin;
  is_beta = other->is_beta;
  size_limit = other->size_limit;
  if (other->creation_date) creation_date->KOF_assign_date(other->creation_date);
  if (other->expiration_date) expiration_date->KOF_assign_date(other->expiration_date);
  credential_encryption_type = other->credential_encryption_type;
  login_security_type = other->login_security_type;
}

// Does three jobs, chosen by the arguments. Kind KOT_SECURITY_TOKEN_NONE clears the token; a null
// token creates a new random one of the given kind; any other token is checked against the stored
// one. The first two answer 1, the check answers whether the token was accepted.
uint8_t KOT_Account_Features::KOT_security_token_kind(KOF_String *token, uint32_t kind) {
  if (kind == KOT_SECURITY_TOKEN_NONE) {
    security_token_kind = KOT_SECURITY_TOKEN_NONE;
    security_token_time = 0;
    security_token->set_KOF_length(0);
    return 1;
  }
  double now = ZQP_clock_now();
  // A new token replaces a pending one, so at most one is valid at a time, whatever its kind. The
  // caller reads the text from security_token afterwards.
  if (!token) {
    char buffer[KOT_TOKEN_CAPACITY];
    uint32_t count = KOT_random_token(buffer);
    security_token->KOF_ensure_capacity(64);
    security_token->KOF_copy_c_string(KOF_C_String{buffer, count});
    security_token_kind = kind;
    security_token_time = now;
    return 1;
  }
  // The limit is inclusive, as in decoding: a token exactly KOT_security_token_lifetime old still
  // counts.
  bool fresh = now - security_token_time <= KOT_security_token_lifetime;
  bool same = KOT_secrets_match(security_token->characters, security_token->length, token->characters,
                                token->length) != 0;
  // Must be worked out before the lines below wipe the stored kind, time and text it depends on.
  bool accepted = security_token_kind == kind && security_token_kind != KOT_SECURITY_TOKEN_NONE && fresh && same;
  // Cleared whether or not the check succeeded, so a token gets a single try: after a wrong guess
  // or a wrong kind even the right token is refused, and a new one must be created.
  security_token_kind = KOT_SECURITY_TOKEN_NONE;
  security_token_time = 0;
  security_token->set_KOF_length(0);
  return accepted;
}

// A missing date and the epoch mark from KOF_init both mean no expiration. The match is to the
// nanosecond: 1970-01-01 at 00:00:01 is an ordinary date and gives 0.
uint8_t KOT_Account_Features::KOT_never_expires() const {
  if (!expiration_date) return 1;
  KOF_Gregorian_Date d = expiration_date->get_KOF_gregorian_date();
  KOF_Time_Value t = expiration_date->get_KOF_time_of_day();
  return d.year == 1970 && d.month == 1 && d.day == 1 && t.second == 0 && t.nanosecond == 0;
}

// ---------------------------------------------------------------------------
// Login

ZQ_DEFINE_CLASS(KOT_Account_Login, ZQ_Root, {}, {})

KOT_Account_Login *KOT_Account_Login::KOF_init() {
  ZQ_Root::KOF_init();
  account_records_setup();
  if (!user_name) user_name = account_new_string(32);
  if (!password) password = account_new_string(32);
  if (!session_tokens) session_tokens = (new KOF_String_List)->KOF_init_with_capacity(8);
  // One clock reading serves both times, so the first attempt window opens at the moment the
  // record is made. Unlike the guarded strings, these times are set anew by a repeated KOF_init.
  double now = ZQP_clock_now();
  last_login_time = now;
  attempt_window_start = now;
  return this;
}

KOT_Account_Login::~KOT_Account_Login() {
  ZQ_RELEASE(user_name);
  ZQ_RELEASE(password);
  ZQ_RELEASE(session_tokens);
}

KOF_String_List *KOT_Account_Login::get_KOF_key_table() {
  account_records_setup();
  return login_key_table;
}

// The lock state, attempt count and window start are archived with the rest, so a locked login
// stays locked across a save and reload.
void KOT_Account_Login::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_int_for_key_default(access_type, login_key(0), 0);
  // The default is 1, logins allowed, so a lock is the value that departs from it. The channel
  // likewise uses KOT_NO_CHANNEL rather than 0.
  coder->KOF_encode_unsigned_int_for_key_default(login_enabled, login_key(1), 1);
  coder->KOF_encode_string_for_key(user_name, login_key(2));
  coder->KOF_encode_string_for_key(password, login_key(3));
  coder->KOF_encode_unsigned_for_key_default(login_count, login_key(4), 0);
  coder->KOF_encode_double_for_key_default(last_login_time, login_key(5), 0);
  coder->KOF_encode_unsigned_for_key_default(attempt_count, login_key(6), 0);
  coder->KOF_encode_double_for_key_default(attempt_window_start, login_key(7), 0);
  coder->KOF_encode_unsigned_for_key_default(channel, login_key(8), KOT_NO_CHANNEL);
  coder->KOF_encode_object_for_key(session_tokens, login_key(9));
}

// Reads by the same positions as the encoder. The token list is filled in place and then trimmed
// from the front, where the oldest tokens are, because KOT_open_session appends at the end.
void KOT_Account_Login::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  access_type = coder->KOF_decode_unsigned_int_for_key_status(access_type, login_key(0), &status);
  login_enabled = coder->KOF_decode_unsigned_int_for_key_status(login_enabled, login_key(1), &status);
  coder->KOF_decode_string_for_key_status(user_name, login_key(2), &status);
  coder->KOF_decode_string_for_key_status(password, login_key(3), &status);
  login_count = coder->KOF_decode_unsigned_for_key_status(login_count, login_key(4), &status);
  last_login_time = coder->KOF_decode_double_for_key_status(last_login_time, login_key(5), &status);
  attempt_count = coder->KOF_decode_unsigned_for_key_status(attempt_count, login_key(6), &status);
  attempt_window_start = coder->KOF_decode_double_for_key_status(attempt_window_start, login_key(7), &status);
  channel = coder->KOF_decode_unsigned_for_key_status(channel, login_key(8), &status);
  KOT_record_decode_into(coder, login_key(9), session_tokens);
  // An archive may hold more tokens than are kept: the newest stay.
  while (session_tokens->length > KOT_MAXIMUM_SESSION_TOKENS) session_tokens->KOF_remove_element_at_index(0);
}

// Leaves out the password and the session tokens, so a copy carries the account's name and
// counters but nothing that would let its holder log in.
void KOT_Account_Login::KOT_copy_login_from(KOT_Account_Login *other) {
  if (!other || other == this) return;
  access_type = other->access_type;
  login_enabled = other->login_enabled;
  user_name->KOF_string_copy_from(other->user_name);
  login_count = other->login_count;
  last_login_time = other->last_login_time;
  attempt_count = other->attempt_count;
  attempt_window_start = other->attempt_window_start;
  channel = other->channel;
}

// Only answers whether the token is known; it counts no attempt and changes nothing. A null or
// empty token is refused before the comparison.
uint8_t KOT_Account_Login::KOT_has_session_token(KOF_String *token) {
  if (!token || token->length == 0) return 0;
  // Every kept token is compared whole, so the time does not tell which
  // one (or how much of one) matched.
  uint8_t found = 0;
  for (uint32_t i = 0; i < session_tokens->length; ++i) {
    KOF_String *kept = session_tokens->elements[i];
    found |= KOT_secrets_match(kept->characters, kept->length, token->characters, token->length);
  }
  return found;
}

// Limits how fast logins may be tried and answers whether this one may go on. With a window opened
// at 0 s and a count of 0, calls at 1, 2 and 3 s pass as n = 1, 2 and 3; a call at 4 s is n = 4
// and locks the login. Had that call come at 6 s, it would have opened a new window and passed.
uint8_t KOT_Account_Login::KOT_count_attempt() {
  double now = ZQP_clock_now();
  // Set for refused attempts as well, so it is the time of the last try that reached this method,
  // not of the last success.
  last_login_time = now;
  uint32_t n = ++attempt_count;
  double elapsed = now - attempt_window_start;
  // Tested first, so that an expired lock is lifted before the counting below. The call that lifts
  // it passes and starts a clean window with a count of 0.
  if (login_enabled == 0 && elapsed > KOT_LOGIN_LOCK_SECONDS) {
    login_enabled = 1;
    attempt_window_start = now;
    attempt_count = 0;
  } else if (elapsed < 5) {
    // Applies within 5 seconds of the window start. While the login is already locked, a count
    // below 4 falls through to the last line and is still refused there.
    if (n >= 4) {
      login_enabled = 0;
      return 0;
    }
  } else {
    // The call that opens a window is not counted in it: three more within 5 seconds pass and the
    // fourth locks. On a locked login whose lock has not run out this also moves the window start,
    // so the wait for KOT_LOGIN_LOCK_SECONDS begins again from this try.
    attempt_window_start = now;
    attempt_count = 0;
  }
  // Not simply 1, because a locked login also reaches this line through the two branches above.
  return login_enabled != 0;
}

// Resumes or starts a session. A token already in the list is handed straight back, without
// counting an attempt or a login; otherwise the attempt limit decides and a new token is made.
// Null means that the attempt was refused or that no token could be made. The password is not
// looked at here; that is the work of KOT_password_matches.
KOF_String *KOT_Account_Login::KOT_open_session(KOF_String *token) {
  if (token && token->length) {
    for (uint32_t i = 0; i < session_tokens->length; ++i) {
      KOF_String *kept = session_tokens->elements[i];
      if (KOT_secrets_match(kept->characters, kept->length, token->characters, token->length)) return token;
    }
  }
  if (!KOT_count_attempt()) return nullptr;
  ++login_count;
  // 128 random bits from the cryptographic source, 32 lower-case
  // hexadecimal digits: nothing of the clock that a guess could use.
  uint8_t random_bits[16];
  // Without random bytes no session is opened, rather than one with a predictable token. The
  // attempt and the login have been counted by then.
  if (!ZQP_random_bytes(random_bits, sizeof random_bits)) return nullptr;
  char text[33];
  // Each byte gives two digits with a leading zero, so 0x0a becomes 0a and the length is always
  // 32. Each call also writes a terminator that the next one overwrites; the last, for byte 15,
  // lands in text[32], which is why the buffer has 33 places.
  for (uint32_t i = 0; i < sizeof random_bits; ++i) snprintf(text + 2 * i, 3, "%02x", unsigned(random_bits[i]));
  const int length = 32;
  KOF_String *fresh = session_tokens->KOF_append_c_string(KOF_C_String{text, uint32_t(length)});
  if (!fresh) return nullptr;
  while (session_tokens->length > KOT_MAXIMUM_SESSION_TOKENS) session_tokens->KOF_remove_element_at_index(0);
  // The newest token is last, so trimming from the front has not touched it. The result is the
  // list's own element, not a new object for the caller to release.
  return session_tokens->elements[session_tokens->length - 1];
}

// Ends one session and leaves the others open. The caller's own token comes back as the sign of
// success; null means it was empty or not in the list.
KOF_String *KOT_Account_Login::KOT_close_session(KOF_String *token) {
  if (!token || token->length == 0) return nullptr;
  for (uint32_t i = 0; i < session_tokens->length; ++i) {
    KOF_String *kept = session_tokens->elements[i];
    if (KOT_secrets_match(kept->characters, kept->length, token->characters, token->length)) {
      // Removal shifts the later elements down, so the loop must not go on with the same index;
      // returning right away avoids that.
      session_tokens->KOF_remove_element_at_index(i);
      return token;
    }
  }
  return nullptr;
}

// Handles both stored forms: a hash is verified against the given text, anything else is compared
// as plain text. It counts no attempt, so limiting the tries is up to KOT_count_attempt.
uint8_t KOT_Account_Login::KOT_password_matches(KOF_String *given) {
  // An account with no stored password matches nothing, not even an empty input.
  if (!given || !password || password->length == 0) return 0;
  if (ZQP_is_password_hash(password->characters, password->length))
    return ZQP_password_verify(password->characters, password->length, given->characters, given->length) ? 1 : 0;
  // A password stored in the clear by an older release.
  return KOT_secrets_match(password->characters, password->length, given->characters, given->length);
}

// Answers 0 for a plain text password and for a missing one, so 0 alone does not prove that a
// password is stored.
uint8_t KOT_Account_Login::KOT_password_is_hashed() const {
  return password && ZQP_is_password_hash(password->characters, password->length) ? 1 : 0;
}

// Passes on the answer of KOT_hash_password, which callers need to check. The string is created
// first if the record has none, so there is an object to receive the hash.
uint8_t KOT_Account_Login::KOT_store_password(KOF_String *plain) {
  if (!password) password = (new KOF_String)->KOF_init();
  return KOT_hash_password(password, plain);
}

// ---------------------------------------------------------------------------
// Registration

ZQ_DEFINE_CLASS(KOT_Login_Registration, ZQ_Root, {}, {})

KOT_Login_Registration *KOT_Login_Registration::KOF_init() {
  ZQ_Root::KOF_init();
  account_records_setup();
  // Names and address parts are wide strings, the rest plain strings. The encoder, the decoder and
  // the update method rely on this split when they choose their calls.
  if (!user_name) user_name = account_new_string(32);
  if (!password) password = account_new_string(32);
  if (!first_name) first_name = account_new_widestring();
  if (!last_name) last_name = account_new_widestring();
  if (!street_address) street_address = account_new_widestring();
  if (!city) city = account_new_widestring();
  if (!state) state = account_new_widestring();
  if (!country) country = account_new_widestring();
  if (!postal_code) postal_code = account_new_string(32);
  if (!phone_number) phone_number = account_new_string(32);
  if (!email_address) email_address = account_new_string(32);
  return this;
}

KOT_Login_Registration::~KOT_Login_Registration() {
  ZQ_RELEASE(user_name);
  ZQ_RELEASE(password);
  ZQ_RELEASE(first_name);
  ZQ_RELEASE(last_name);
  ZQ_RELEASE(street_address);
  ZQ_RELEASE(city);
  ZQ_RELEASE(state);
  ZQ_RELEASE(country);
  ZQ_RELEASE(postal_code);
  ZQ_RELEASE(phone_number);
  ZQ_RELEASE(email_address);
}

KOF_String_List *KOT_Login_Registration::get_KOF_key_table() {
  account_records_setup();
  return registration_key_table;
}

KOF_String_List *KOT_Login_Registration::get_KOT_obsolete_key_table() {
  account_records_setup();
  return OBSOLETE_Login_Registration_keys;
}

namespace {

// Writes the fields by position under whichever key set is given. With the older set position 4
// stores the street address under the key state, and position 5 the city under country; reading by
// the same positions brings each back to its own field. Reordering either list would break stored
// archives.
void registration_encode_with(KOT_Login_Registration *r, KOF_Keyed_Coder *coder, KOF_String_List *keys) {
  KOF_String *const *k = keys->elements;
  coder->KOF_encode_string_for_key(r->user_name, k[0]);
  coder->KOF_encode_string_for_key(r->password, k[1]);
  coder->KOF_encode_object_for_key(r->first_name, k[2]);
  coder->KOF_encode_object_for_key(r->last_name, k[3]);
  coder->KOF_encode_object_for_key(r->street_address, k[4]);
  coder->KOF_encode_object_for_key(r->city, k[5]);
  coder->KOF_encode_object_for_key(r->state, k[6]);
  coder->KOF_encode_object_for_key(r->country, k[7]);
  coder->KOF_encode_string_for_key(r->postal_code, k[8]);
  coder->KOF_encode_string_for_key(r->phone_number, k[9]);
  coder->KOF_encode_string_for_key(r->email_address, k[10]);
}

// The fields after the user name, under one key set.
void registration_decode_rest(KOT_Login_Registration *r, KOF_Keyed_Coder *coder, KOF_String_List *keys) {
  KOF_String *const *k = keys->elements;
  uint32_t status = 0;
  coder->KOF_decode_string_for_key_status(r->password, k[1], &status);
  KOT_record_decode_into(coder, k[2], r->first_name);
  KOT_record_decode_into(coder, k[3], r->last_name);
  KOT_record_decode_into(coder, k[4], r->street_address);
  KOT_record_decode_into(coder, k[5], r->city);
  KOT_record_decode_into(coder, k[6], r->state);
  KOT_record_decode_into(coder, k[7], r->country);
  coder->KOF_decode_string_for_key_status(r->postal_code, k[8], &status);
  coder->KOF_decode_string_for_key_status(r->phone_number, k[9], &status);
  coder->KOF_decode_string_for_key_status(r->email_address, k[10], &status);
}

}  // namespace

// Every field is written twice, once under each key set, so readers that know only the older keys
// can still load the record. The same coder takes both, as the names in the two sets differ.
void KOT_Login_Registration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  registration_encode_with(this, coder, get_KOF_key_table());
  registration_encode_with(this, coder, get_KOT_obsolete_key_table());
}

void KOT_Login_Registration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  KOF_String_List *keys = get_KOF_key_table();
  coder->KOF_decode_string_for_key_status(user_name, keys->elements[0], &status);
  // The user name decides for the whole record: only when its current key is absent are the older
  // keys used, and then for all the remaining fields. The sets are never mixed within one
  // decoding, and any other status stays with the current keys.
  if (status == KOF_NOT_FOUND) {
    keys = get_KOT_obsolete_key_table();
    coder->KOF_decode_string_for_key_status(user_name, keys->elements[0], &status);
  }
  registration_decode_rest(this, coder, keys);
}

// A null source empties the whole record, user name included. With a source, the user name is left
// as it is, since it identifies the account being updated, and the other fields are overwritten
// even by empty values.
void KOT_Login_Registration::KOT_update_registration_from(KOT_Login_Registration *other) {
  if (other == this) return;
  if (!other) {
    user_name->set_KOF_length(0);
    password->set_KOF_length(0);
    KOF_Widestring *wide[] = {first_name, last_name, street_address, city, state, country};
    for (KOF_Widestring *w : wide) w->set_KOF_length(0);
    postal_code->set_KOF_length(0);
    phone_number->set_KOF_length(0);
    email_address->set_KOF_length(0);
    return;
  }
  // An empty password in the source means no change, so details can be edited without sending the
  // password again.
  if (other->password->length) password->KOF_string_copy_from(other->password);
  first_name->KOF_widestring_copy_from(other->first_name);
  last_name->KOF_widestring_copy_from(other->last_name);
  street_address->KOF_widestring_copy_from(other->street_address);
  city->KOF_widestring_copy_from(other->city);
  state->KOF_widestring_copy_from(other->state);
  country->KOF_widestring_copy_from(other->country);
  postal_code->KOF_string_copy_from(other->postal_code);
  phone_number->KOF_string_copy_from(other->phone_number);
  email_address->KOF_string_copy_from(other->email_address);
}

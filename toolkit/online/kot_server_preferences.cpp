/*
 * Holds three records (release information, server preferences and a mail message) and moves them
 * to and from a keyed coder. Encoding and decoding pick their keys by position from tables that
 * are built once, on first use or by the class set-up call. Preferences are changed between
 * KOT_lock_preferences and KOT_unlock_preferences, which stamps the time of the change.
 * KOT_copy_preferences_into uses that stamp, when the record has a lock, to skip a target that is
 * newer. Decoding and copying fill the strings that KOF_init made, so a record has to be
 * initialised first.
 */
#include "toolkit/online/kot_server_preferences.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/online/internal/kot_record_coding.h"

#include <mutex>

namespace {

// The order matters: the encode and decode methods pick keys by index, so k[1] has to stay
// KOT_release_major. A key put in the middle shifts the later ones in both methods.
const char *const k_release_keys[] = {"KOT_release_status", "KOT_release_major", "KOT_release_minor",
                                      "KOT_release_point", "KOT_release_notes"};
// Positions 0 to 2 hold the type numbers, 3 to 10 the eight request flags, 11 to 16 the six
// strings, 17 the log type and 18 the release record. The coding loops rely on the flags and the
// strings being unbroken runs.
const char *const k_preferences_keys[] = {
    "KOT_server_type",          "KOT_server_store_location_type", "KOT_server_report_type",
    "KOT_file_requests",        "KOT_file_admin_requests",        "KOT_execute_requests",
    "KOT_cache_requests",       "KOT_admin_requests",             "KOT_graph_requests",
    "KOT_guest_requests",       "KOT_mail_requests",              "KOT_service_name",
    "KOT_mail_server_address",  "KOT_mail_server_domain",         "KOT_mail_account_full_name",
    "KOT_mail_account_user_name", "KOT_mail_account_password",    "KOT_mail_log_type",
    "KOT_release_information"};
const char *const k_message_keys[] = {"KOT_mail_kind",     "KOT_mail_auth_user", "KOT_mail_auth_password",
                                      "KOT_mail_spare_text", "KOT_mail_reply_to", "KOT_mail_recipient",
                                      "KOT_mail_subject",  "KOT_mail_body"};

// These are null until preferences_setup has run, so the coding methods reach them through
// get_KOF_key_table, which runs it first.
KOF_String_List *release_key_table;
KOF_String_List *preferences_key_table;
KOF_String_List *message_key_table;
std::once_flag preferences_once;
// Guards the first making of a record's lock.
std::mutex preferences_lock_making;

void preferences_setup() {
  // A thread that arrives during the first call waits for it to finish, so nobody goes on with
  // half the tables built.
  std::call_once(preferences_once, [] {
    release_key_table = KOT_record_key_table(k_release_keys, sizeof k_release_keys / sizeof *k_release_keys);
    preferences_key_table =
        KOT_record_key_table(k_preferences_keys, sizeof k_preferences_keys / sizeof *k_preferences_keys);
    message_key_table = KOT_record_key_table(k_message_keys, sizeof k_message_keys / sizeof *k_message_keys);
  });
}

KOF_String *preferences_new_string() { return (new KOF_String)->KOF_init_with_capacity(32); }

}  // namespace

extern "C" void KOT_server_preferences_class_setup(int32_t mode) {
  if (mode == 1) preferences_setup();
}

// ---------------------------------------------------------------------------
// Release information

ZQ_DEFINE_CLASS(KOT_Release_Information, ZQ_Root, {}, {})

KOT_Release_Information *KOT_Release_Information::KOF_init() {
  ZQ_Root::KOF_init();
  preferences_setup();
  // A string that is already there is kept, so initialising again does not drop it.
  if (!release_notes) release_notes = preferences_new_string();
  return this;
}

KOT_Release_Information::~KOT_Release_Information() { ZQ_RELEASE(release_notes); }

KOF_String_List *KOT_Release_Information::get_KOF_key_table() {
  // The getter is static and can be called before a record exists, so it cannot count on KOF_init
  // having built the table.
  preferences_setup();
  return release_key_table;
}

void KOT_Release_Information::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_int_for_key_default(status, k[0], 0);
  // The defaults are the values the fields start with. Unknown is 0xFFFFFFFF rather than 0, which
  // leaves 0 usable as a real release number.
  coder->KOF_encode_unsigned_for_key_default(major, k[1], KOT_RELEASE_NUMBER_UNKNOWN);
  coder->KOF_encode_unsigned_for_key_default(minor, k[2], KOT_RELEASE_NUMBER_UNKNOWN);
  coder->KOF_encode_unsigned_for_key_default(point, k[3], KOT_RELEASE_NUMBER_UNKNOWN);
  coder->KOF_encode_string_for_key(release_notes, k[4]);
}

void KOT_Release_Information::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  // The present value goes in and the result is stored back. The status s is passed along but not
  // tested here, so trouble with one key does not stop the next from being read.
  status = coder->KOF_decode_unsigned_int_for_key_status(status, k[0], &s);
  major = coder->KOF_decode_unsigned_for_key_status(major, k[1], &s);
  minor = coder->KOF_decode_unsigned_for_key_status(minor, k[2], &s);
  point = coder->KOF_decode_unsigned_for_key_status(point, k[3], &s);
  coder->KOF_decode_string_for_key_status(release_notes, k[4], &s);
}

void KOT_Release_Information::KOT_copy_release_from(KOT_Release_Information *other) {
  if (!other || other == this) return;
  status = other->status;
  major = other->major;
  minor = other->minor;
  point = other->point;
  // The text is copied into this record's own string instead of sharing the pointer, so either
  // record can be released without affecting the other's notes.
  release_notes->KOF_string_copy_from(other->release_notes);
}

// ---------------------------------------------------------------------------
// Server preferences

ZQ_DEFINE_CLASS(KOT_Server_Preferences, ZQ_Root, {}, {})

KOT_Server_Preferences *KOT_Server_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  preferences_setup();
  // The array holds the addresses of the fields, so the loop can store new strings in the record
  // itself.
  KOF_String **strings[] = {&service_name,           &mail_server_address,    &mail_server_domain,
                            &mail_account_full_name, &mail_account_user_name, &mail_account_password};
  for (KOF_String **s : strings)
    if (!*s) *s = preferences_new_string();
  // Decoding and copying use this nested record without a null check, so it has to exist from here
  // on.
  if (!release_information) release_information = (new KOT_Release_Information)->KOF_init();
  return this;
}

KOT_Server_Preferences::~KOT_Server_Preferences() {
  ZQ_RELEASE(service_name);
  ZQ_RELEASE(mail_server_address);
  ZQ_RELEASE(mail_server_domain);
  ZQ_RELEASE(mail_account_full_name);
  ZQ_RELEASE(mail_account_user_name);
  ZQ_RELEASE(mail_account_password);
  ZQ_RELEASE(release_information);
  ZQ_RELEASE(lock);
}

KOF_String_List *KOT_Server_Preferences::get_KOF_key_table() {
  preferences_setup();
  return preferences_key_table;
}

void KOT_Server_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_int_for_key_default(server_type, k[0], 0);
  coder->KOF_encode_unsigned_int_for_key_default(store_location_type, k[1], 0);
  coder->KOF_encode_unsigned_int_for_key_default(report_type, k[2], 0);
  // The order must match the key table: i = 0 writes file_requests under k[3], and i = 7 writes
  // mail_requests under k[10].
  const uint8_t flags[] = {file_requests,  file_admin_requests, execute_requests, cache_requests,
                           admin_requests, graph_requests,      guest_requests,   mail_requests};
  for (uint32_t i = 0; i < 8; ++i) coder->KOF_encode_bool_for_key_default(flags[i], k[3 + i], 0);
  KOF_String *strings[] = {service_name,           mail_server_address,    mail_server_domain,
                           mail_account_full_name, mail_account_user_name, mail_account_password};
  // The last round, i = 5, writes the account password under k[16], just before the log type at
  // k[17].
  for (uint32_t i = 0; i < 6; ++i) coder->KOF_encode_string_for_key(strings[i], k[11 + i]);
  coder->KOF_encode_unsigned_int_for_key_default(mail_log_type, k[17], 0);
  coder->KOF_encode_object_for_key(release_information, k[18]);
}

void KOT_Server_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  server_type = coder->KOF_decode_unsigned_int_for_key_status(server_type, k[0], &s);
  store_location_type = coder->KOF_decode_unsigned_int_for_key_status(store_location_type, k[1], &s);
  report_type = coder->KOF_decode_unsigned_int_for_key_status(report_type, k[2], &s);
  // This list must keep the same order as the one in the encode method, or an archived flag would
  // be loaded into a different permission.
  uint8_t *flags[] = {&file_requests,  &file_admin_requests, &execute_requests, &cache_requests,
                      &admin_requests, &graph_requests,      &guest_requests,   &mail_requests};
  for (uint32_t i = 0; i < 8; ++i) *flags[i] = coder->KOF_decode_bool_for_key_status(*flags[i], k[3 + i], &s);
  KOF_String *strings[] = {service_name,           mail_server_address,    mail_server_domain,
                           mail_account_full_name, mail_account_user_name, mail_account_password};
  for (uint32_t i = 0; i < 6; ++i) coder->KOF_decode_string_for_key_status(strings[i], k[11 + i], &s);
  mail_log_type = coder->KOF_decode_unsigned_int_for_key_status(mail_log_type, k[17], &s);
  // The nested release record is read into a fresh object and copied, so
  // the field keeps its own record whatever the archive holds.
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // With a coder of another kind decoded stays null, and the present release information is left
  // as it was.
  ZQ_Root *decoded =
      dictionary ? dictionary->KOT_decode_object_of_class_for_key_status(
                       nullptr, KOT_Release_Information::KOF_class_record(), k[18], &s)
                 : nullptr;
  // An object of another class fails the cast and is not copied, but it is still released below.
  if (auto *release = dynamic_cast<KOT_Release_Information *>(decoded)) release_information->KOT_copy_release_from(release);
  if (decoded) decoded->KOF_release();
  // The time is not archived, so a loaded record counts as never changed. As a target it then does
  // not look newer than a record stamped by the clock, and a copy into it goes ahead.
  modification_time = 0;
}

void KOT_Server_Preferences::KOT_lock_preferences() {
  {
    // Without this guard two threads could each make a lock for the same record and both believe
    // they hold it.
    std::lock_guard<std::mutex> hold(preferences_lock_making);
    if (!lock) lock = (new KOF_Lock)->KOF_init();
  }
  // The wait happens after the shared mutex is given up, so a long hold on one record does not
  // keep other records from making or finding their locks.
  lock->KOF_lock();
}

void KOT_Server_Preferences::KOT_unlock_preferences() {
  if (!lock) return;
  // The stamp is set while the lock is still held, so the next holder sees the new time. It is set
  // whether or not a value was changed.
  modification_time = ZQP_clock_now();
  lock->KOF_unlock();
}

uint8_t KOT_Server_Preferences::KOT_copy_preferences_into(KOT_Server_Preferences *target) {
  if (!target || target == this) return 0;
  KOF_Lock *held;
  {
    std::lock_guard<std::mutex> hold(preferences_lock_making);
    // The pointer is read once and kept, so the locking, the unlocking and the final stamp agree
    // even if another thread makes the lock meanwhile.
    held = lock;
  }
  // The time is taken before waiting for the lock. If a change is stamped 101 during a wait that
  // began at 100, the target gets 100 and the next call copies again, which is harmless.
  double now = ZQP_clock_now();
  // The times are compared under the lock that guards this record's
  // changes, so a change being made is either wholly seen or not at all.
  if (held) {
    held->KOF_lock();
    // Say this record was changed at 40 and copied at 100, so the target is stamped 100. A call at
    // 110 finds 100 > 40 and copies nothing; after a change at 120 the copy goes ahead. Equal
    // times also copy.
    if (target->modification_time > modification_time) {
      held->KOF_unlock();
      return 0;
    }
  }
  target->server_type = server_type;
  target->store_location_type = store_location_type;
  target->report_type = report_type;
  target->file_requests = file_requests;
  target->file_admin_requests = file_admin_requests;
  target->execute_requests = execute_requests;
  target->cache_requests = cache_requests;
  target->admin_requests = admin_requests;
  target->graph_requests = graph_requests;
  target->guest_requests = guest_requests;
  target->mail_requests = mail_requests;
  target->mail_log_type = mail_log_type;
  target->service_name->KOF_string_copy_from(service_name);
  target->mail_server_address->KOF_string_copy_from(mail_server_address);
  target->mail_server_domain->KOF_string_copy_from(mail_server_domain);
  target->mail_account_full_name->KOF_string_copy_from(mail_account_full_name);
  target->mail_account_user_name->KOF_string_copy_from(mail_account_user_name);
  target->mail_account_password->KOF_string_copy_from(mail_account_password);
  target->release_information->KOT_copy_release_from(release_information);
  if (held) {
    held->KOF_unlock();
    // Without a lock the target keeps its old time, just as no times were compared.
    target->modification_time = now;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Mail message

ZQ_DEFINE_CLASS(KOT_Mail_Message, ZQ_Root, {}, {})

KOT_Mail_Message *KOT_Mail_Message::KOF_init() {
  ZQ_Root::KOF_init();
  preferences_setup();
  KOF_String **strings[] = {&auth_user, &auth_password, &spare_text, &reply_to, &recipient, &subject, &body};
  for (KOF_String **s : strings)
    if (!*s) *s = preferences_new_string();
  return this;
}

KOT_Mail_Message::~KOT_Mail_Message() {
  ZQ_RELEASE(auth_user);
  ZQ_RELEASE(auth_password);
  ZQ_RELEASE(spare_text);
  ZQ_RELEASE(reply_to);
  ZQ_RELEASE(recipient);
  ZQ_RELEASE(subject);
  ZQ_RELEASE(body);
}

KOF_String_List *KOT_Mail_Message::get_KOF_key_table() {
  preferences_setup();
  return message_key_table;
}

void KOT_Mail_Message::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_int_for_key_default(kind, k[0], 0);
  coder->KOF_encode_string_for_key(auth_user, k[1]);
  coder->KOF_encode_string_for_key(auth_password, k[2]);
  coder->KOF_encode_string_for_key(spare_text, k[3]);
  // These four are written as objects, unlike the strings above, and are read back through
  // KOT_record_decode_into. Both sides have to change together.
  coder->KOF_encode_object_for_key(reply_to, k[4]);
  coder->KOF_encode_object_for_key(recipient, k[5]);
  coder->KOF_encode_object_for_key(subject, k[6]);
  coder->KOF_encode_object_for_key(body, k[7]);
}

void KOT_Mail_Message::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *k = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  kind = coder->KOF_decode_unsigned_int_for_key_status(kind, k[0], &s);
  coder->KOF_decode_string_for_key_status(auth_user, k[1], &s);
  coder->KOF_decode_string_for_key_status(auth_password, k[2], &s);
  coder->KOF_decode_string_for_key_status(spare_text, k[3], &s);
  KOT_record_decode_into(coder, k[4], reply_to);
  KOT_record_decode_into(coder, k[5], recipient);
  KOT_record_decode_into(coder, k[6], subject);
  KOT_record_decode_into(coder, k[7], body);
}

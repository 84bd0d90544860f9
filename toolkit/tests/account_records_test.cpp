/*
 * Checks the account records: security tokens, sign-in throttling and session tokens, password
 * storage, registrations, server preferences, mail messages and release information. Time comes
 * from a virtual clock that each test moves by hand, so limits of seconds or minutes are tested
 * exactly and without waiting. Many tests send a record through a dictionary coder and back and
 * compare the fields of the copy. Two of them edit the text form of an archive to show that older
 * keys and an older class name still decode.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_date.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/tests/support/kot_test_support.h"

#include "platform/random/zqp_password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Near this value a double still tells apart times less than a microsecond apart, so 600 and
// 600.001 seconds after it stay distinct.
constexpr double k_records_t0 = 1700000000.0;

// Every test runs on the virtual clock, from a fixed time.
class AccountRecords : public ::testing::Test {
 protected:
  void SetUp() override { ZQP_clock_use_virtual_time(k_records_t0); }
  void TearDown() override { ZQP_clock_use_real_time(); }

  // Takes a time counted from the start, not a step, and advances by the difference from now. The
  // step may be negative: the throttle test begins its second round with at(0) while the clock
  // stands at 75, which moves it by -75.
  void at(double seconds_after_t0) {
    ZQP_clock_advance(k_records_t0 + seconds_after_t0 - ZQP_clock_now());
  }
};

// The archive bytes of a record, written by a coder of the class.
template <class Coder>
KOF_String *archive_of(ZQ_Root *record) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      new_root_coder<Coder>(KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  coder->KOT_encode_root_object(record);
  // The coder and its encoding go away with this scope, so the bytes are copied into a new string
  // that the caller owns.
  KOF_String *bytes = (new KOF_String)->KOF_init();
  bytes->KOF_string_copy_from(coder->get_KOT_encoding());
  return bytes;
}

// Returns an object the caller owns, or null when nothing was decoded or the root is of another
// class. Tests therefore assert on the result before they use it.
template <class Coder, class T>
T *decoded_from(KOF_String *bytes) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      new_root_coder<Coder>(KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  ZQ_Root *root = coder->KOT_decode_root_object_from_string(nullptr, bytes);
  T *typed = dynamic_cast<T *>(root);
  // A root of the wrong class is not handed on, so it is released here or it would leak.
  if (!typed && root) root->KOF_release();
  return typed;
}

template <class T>
T *binary_round_trip(T *record) {
  // The reference keeps the archive alive until decoding is done and then releases it.
  ZQ_Ref<KOF_String> bytes(archive_of<KOT_Binary_Dictionary_Coder>(record));
  return decoded_from<KOT_Binary_Dictionary_Coder, T>(bytes.get());
}

// The records mix plain and wide strings. The two overloads let a test fill either kind the same
// way, with the length passed along instead of found from a terminator.
void set(KOF_String *s, const std::string &text) {
  s->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
}

void set(KOF_Widestring *s, const std::string &text) { s->KOF_copy_characters_length(text.data(), uint32_t(text.size())); }

std::string text(KOF_Widestring *w) { return w->KOF_utf8_value(); }

}  // namespace

// One method does both jobs: with a null token it issues a new one of the given kind, and with a
// token it checks that token and uses it up.
TEST_F(AccountRecords, SecurityTokenServesOnceWithinItsLifetime) {
  ZQ_Ref<KOT_Account_Features> f((new KOT_Account_Features)->KOF_init());
  const struct {
    double check_after;
    uint32_t check_kind;
    bool accepted;
  } cases[] = {{600.0, 2, true}, {600.001, 2, false}, {10.0, 3, false}, {0.0, 2, true}};
  double base = 0;
  for (const auto &c : cases) {
    at(base);
    ASSERT_TRUE(f->KOT_security_token_kind(nullptr, 2));
    ASSERT_EQ(f->security_token_kind, 2u);
    uint32_t length = f->security_token->length;
    ASSERT_TRUE(length >= 8 && length <= 16);
    // A separate copy of the text is needed, because the record's own token is used up by the
    // check and the same text is offered again afterwards.
    ZQ_Ref<KOF_String> token(owned(KOF_text(f->security_token)));
    at(base + c.check_after);
    EXPECT_EQ(f->KOT_security_token_kind(token.get(), c.check_kind) != 0, c.accepted) << c.check_after;
    // The kind falls to 0 after a refused check as well, so an expired token or a wrong kind also
    // spends the token.
    EXPECT_EQ(f->security_token_kind, 0u);
    EXPECT_FALSE(f->KOT_security_token_kind(token.get(), 2)) << "a token serves once";
    // The next case starts 1000 seconds on, past the 600-second life of the token before it.
    base += 1000;
  }
  at(base);
  f->KOT_security_token_kind(nullptr, 4);
  // One character too many: the right token as a mere beginning of the given text must not pass.
  ZQ_Ref<KOF_String> wrong(owned(KOF_text(f->security_token) + "x"));
  EXPECT_FALSE(f->KOT_security_token_kind(wrong.get(), 4));
  f->KOT_security_token_kind(nullptr, 1);
  // Kind 0 with no token issues nothing. It succeeds and wipes the text and the time of the token
  // issued just before.
  EXPECT_TRUE(f->KOT_security_token_kind(nullptr, 0));
  EXPECT_EQ(f->security_token->length, 0u);
  EXPECT_EQ(f->security_token_time, 0.0);
}

// Takes the same record through the coder at 599 and at 601 seconds, either side of the 600-second
// token life. The record itself is not checked in between, so it still holds the token at the
// second pass.
TEST_F(AccountRecords, FeaturesRoundTripAndDropAStaleTokenOnDecoding) {
  ZQ_Ref<KOT_Account_Features> f((new KOT_Account_Features)->KOF_init());
  EXPECT_TRUE(f->KOT_never_expires());
  f->is_active = 1;
  f->access_type = KOT_ACCESS_READ_ONLY;
  f->client_access = 5;
  f->size_limit = 100;
  f->credential_encryption_type = 0;
  f->login_security_type = 2;
  // One day after the start. Setting a date is what turns KOT_never_expires from true, as asserted
  // above, to false in the decoded copy.
  f->expiration_date->set_KOF_seconds_since_1970(k_records_t0 + 86400);
  f->KOT_security_token_kind(nullptr, 2);
  const std::string token = KOF_text(f->security_token);
  {
    at(599);
    ZQ_Ref<KOT_Account_Features> back(binary_round_trip(f.get()));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->is_active, 1);
    EXPECT_EQ(back->access_type, 1u);
    EXPECT_EQ(back->client_access, 5u);
    EXPECT_EQ(back->size_limit, 100u);
    EXPECT_EQ(back->credential_encryption_type, 0u);
    EXPECT_EQ(back->login_security_type, 2u);
    EXPECT_FALSE(back->KOT_never_expires());
    EXPECT_TRUE(back->creation_date->KOF_is_equal_to_date(f->creation_date));
    EXPECT_EQ(back->security_token_kind, 2u);
    EXPECT_EQ(KOF_text(back->security_token), token);
  }
  at(601);
  ZQ_Ref<KOT_Account_Features> late(binary_round_trip(f.get()));
  ASSERT_NE(late.get(), nullptr);
  EXPECT_EQ(late->security_token_kind, 0u);
  EXPECT_EQ(late->security_token->length, 0u);
  // Just the kind and the text are dropped; the time of issue survives the round trip.
  EXPECT_EQ(late->security_token_time, f->security_token_time);

  ZQ_Ref<KOT_Account_Features> copy((new KOT_Account_Features)->KOF_init());
  copy->KOT_copy_features_from(f.get());
  EXPECT_EQ(copy->client_access, 5u);
  EXPECT_TRUE(copy->expiration_date->KOF_is_equal_to_date(f->expiration_date));
  EXPECT_EQ(copy->security_token_kind, 0u) << "the token is not copied";
}

// Times count from t = 10. The opening at t and those at t+1 to t+3 succeed, which makes four
// logins, and the one at t+4 is refused and disables the login. A refused attempt at t+34 restarts
// the window there. From that point t+65 is 31 seconds on and still refused, while t+95 is 61
// seconds on and opens the fifth session.
TEST_F(AccountRecords, AttemptThrottleBlocksTheFourthQuickAttemptAndReleasesAfterAMinute) {
  const struct {
    double second_attempt_at;  // after t+34
    bool opens;
    // Expected start of the window after the last attempt, again counted from t. It moves to that
    // attempt whether or not the session opens.
    double window_start;
  } endings[] = {{65, false, 65}, {95, true, 95}};
  for (const auto &ending : endings) {
    at(0);
    // Each ending needs its own login, since the last attempt changes both the window and the
    // counts.
    ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
    const double t = 10;
    at(t);
    ASSERT_NE(login->KOT_open_session(nullptr), nullptr);
    EXPECT_EQ(login->attempt_count, 0u);
    for (int i = 1; i <= 3; ++i) {
      at(t + i);
      EXPECT_NE(login->KOT_open_session(nullptr), nullptr) << i;
    }
    at(t + 4);
    EXPECT_EQ(login->KOT_open_session(nullptr), nullptr);
    EXPECT_EQ(login->login_enabled, 0u);
    at(t + 34);
    EXPECT_EQ(login->KOT_open_session(nullptr), nullptr);
    // Being refused still moves the window, so someone who keeps trying stays locked out until a
    // full pause has passed.
    EXPECT_EQ(login->attempt_window_start, k_records_t0 + t + 34);
    at(t + ending.second_attempt_at);
    EXPECT_EQ(login->KOT_open_session(nullptr) != nullptr, ending.opens) << ending.second_attempt_at;
    EXPECT_EQ(login->attempt_window_start, k_records_t0 + t + ending.window_start);
    EXPECT_EQ(login->login_count, ending.opens ? 5u : 4u);
  }
}

TEST_F(AccountRecords, SessionTokensKeepTheFiveNewestAndAKeptTokenCountsNoAttempt) {
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  std::string tokens[6];
  for (int i = 0; i < 6; ++i) {
    // Ten seconds between openings keeps clear of the throttle, which stops the fifth opening when
    // they come a second apart.
    at(10.0 * (i + 1));
    KOF_String *token = login->KOT_open_session(nullptr);
    ASSERT_NE(token, nullptr);
    // The text is copied at once, because the login drops its oldest token when the sixth is
    // added.
    tokens[i] = KOF_text(token);
    // 128 random bits in hexadecimal, nothing else.
    EXPECT_EQ(tokens[i].size(), 32u);
    EXPECT_EQ(tokens[i].find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  EXPECT_EQ(login->session_tokens->length, 5u);
  ZQ_Ref<KOF_String> first(owned(tokens[0]));
  ZQ_Ref<KOF_String> last(owned(tokens[5]));
  // Six were opened and five are kept, so the first is gone and the last is still there.
  EXPECT_FALSE(login->KOT_has_session_token(first.get()));
  EXPECT_TRUE(login->KOT_has_token(last.get()));
  uint32_t attempts = login->attempt_count, count = login->login_count;
  at(61);
  // A token that is still kept comes back as the very object passed in. No new token is made, and
  // neither the attempt count nor the login count moves.
  EXPECT_EQ(login->KOT_open_session(last.get()), last.get());
  EXPECT_EQ(login->attempt_count, attempts);
  EXPECT_EQ(login->login_count, count);

  ZQ_Ref<KOT_Account_Login> back(binary_round_trip(login.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_TRUE(back->KOT_has_session_token(last.get()));
  EXPECT_EQ(back->session_tokens->length, 5u);
  // The login count tells sessions opened, not tokens held, so it is 6 beside a list of 5.
  EXPECT_EQ(back->login_count, 6u);

  // Closing returns the token it removed. Removing the same token again finds nothing and returns
  // null.
  EXPECT_EQ(login->KOT_close_session(last.get()), last.get());
  EXPECT_FALSE(login->KOT_has_session_token(last.get()));
  EXPECT_EQ(login->KOT_remove_token(last.get()), nullptr);
}

TEST_F(AccountRecords, PasswordsMatchInFullAndAnEmptyStoredPasswordMatchesNothing) {
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> empty(owned(""));
  // A new login has an empty password, and equal empty texts must not count as a match, or an
  // account without a password would be open to an empty one.
  EXPECT_FALSE(login->KOT_password_matches(empty.get()));
  set(login->password, "Secret12");
  ZQ_Ref<KOF_String> right(owned("Secret12"));
  // Seven of the eight characters, so a comparison that stops at the shorter text would wrongly
  // accept it.
  ZQ_Ref<KOF_String> prefix(owned("Secret1"));
  EXPECT_TRUE(login->KOT_password_matches(right.get()));
  EXPECT_FALSE(login->KOT_password_matches(prefix.get()));
  EXPECT_FALSE(login->KOT_password_is_hashed());
  // Stored hashed: the clear text is gone and only the right password verifies.
  ZQP_set_password_hash_cost(1, 8192);
  ASSERT_TRUE(login->KOT_store_password(right.get()));
  EXPECT_TRUE(login->KOT_password_is_hashed());
  // Searching backwards from position 0 can match just at the start, so this asks whether the
  // stored text begins with the Argon2id mark.
  EXPECT_EQ(KOF_text(login->password).rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(KOF_text(login->password).find("Secret12"), std::string::npos);
  EXPECT_TRUE(login->KOT_password_matches(right.get()));
  EXPECT_FALSE(login->KOT_password_matches(prefix.get()));
  EXPECT_FALSE(login->KOT_password_matches(empty.get()));
  // Storing an empty password reports failure and also ends the earlier one: afterwards neither
  // the empty text nor the former right password matches.
  EXPECT_FALSE(login->KOT_store_password(empty.get()));
  EXPECT_FALSE(login->KOT_password_matches(empty.get()));
  EXPECT_FALSE(login->KOT_password_matches(right.get()));
}

// Shows three things in turn: a plain round trip, decoding when just the older keys are left in
// the archive, and which fields an update takes over from another registration.
TEST_F(AccountRecords, RegistrationRoundTripsAndReadsAnArchiveOfOlderKeysByTheirPairing) {
  ZQ_Ref<KOT_Login_Registration> r((new KOT_Login_Registration)->KOF_init());
  set(r->user_name, "holder@example.com");
  set(r->password, "Password9");
  set(r->first_name, "Ada");
  set(r->last_name, "Byron");
  set(r->street_address, "1 Main Street");
  set(r->city, "Springfield");
  set(r->state, "State");
  set(r->country, "Land");
  set(r->postal_code, "12345");
  set(r->phone_number, "555-0100");
  set(r->email_address, "holder@example.com");
  ZQ_Ref<KOT_Login_Registration> back(binary_round_trip(r.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(KOF_text(back->user_name), "holder@example.com");
  EXPECT_EQ(KOF_text(back->password), "Password9");
  EXPECT_EQ(text(back->first_name), "Ada");
  EXPECT_EQ(text(back->street_address), "1 Main Street");
  EXPECT_EQ(text(back->country), "Land");
  EXPECT_EQ(KOF_text(back->phone_number), "555-0100");

  // An archive of the older keys only: each older key carries the field
  // the pairing gives it.
  ZQ_Ref<KOF_String> bytes(archive_of<KOT_Text_Dictionary_Coder>(r.get()));
  std::string archive = KOF_text(bytes.get());
  // The keys come from the class's own table, so a key added to it later is cut out here too. What
  // stays in the archive is the older keys.
  KOF_String_List *current = KOT_Login_Registration::get_KOF_key_table();
  for (uint32_t i = 0; i < current->length; ++i) {
    const std::string key = KOF_text(current->elements[i]);
    // The " = " behind the key keeps a longer key that merely begins with the same letters from
    // matching.
    size_t at_key = archive.find(key + " = ");
    ASSERT_NE(at_key, std::string::npos) << key;
    // The entry runs to its ";" at brace depth 0.
    size_t end = at_key;
    // A value may be a nested block with semicolons of its own. In "k = { a = 1; };" the first ";"
    // is met at depth 1 and passed over, and the second ends the entry. The scan knows no quotes,
    // so the field values set above must hold no brace or semicolon.
    int depth = 0;
    for (; end < archive.size(); ++end) {
      if (archive[end] == '{') ++depth;
      else if (archive[end] == '}') --depth;
      else if (archive[end] == ';' && depth == 0) break;
    }
    // The count includes the closing ";", so what remains is still a well-formed list of entries.
    archive.erase(at_key, end + 1 - at_key);
  }
  ZQ_Ref<KOF_String> older(owned(archive));
  ZQ_Ref<KOT_Login_Registration> old((decoded_from<KOT_Text_Dictionary_Coder, KOT_Login_Registration>(older.get())));
  ASSERT_NE(old.get(), nullptr) << archive;
  EXPECT_EQ(KOF_text(old->user_name), "holder@example.com");
  EXPECT_EQ(KOF_text(old->password), "Password9");
  EXPECT_EQ(text(old->street_address), "1 Main Street");
  EXPECT_EQ(text(old->city), "Springfield");
  EXPECT_EQ(text(old->state), "State");
  EXPECT_EQ(KOF_text(old->postal_code), "12345");
  EXPECT_EQ(KOF_text(old->email_address), "holder@example.com");

  ZQ_Ref<KOT_Login_Registration> update((new KOT_Login_Registration)->KOF_init());
  set(update->user_name, "keep");
  // The target's user name stays although the source has another, while the empty city is filled
  // from the source.
  update->KOT_update_registration_from(old.get());
  EXPECT_EQ(KOF_text(update->user_name), "keep");
  EXPECT_EQ(text(update->city), "Springfield");
  set(old->password, "");
  set(update->password, "Mine1234");
  // An empty password in the source does not wipe the one the target has.
  update->KOT_update_registration_from(old.get());
  EXPECT_EQ(KOF_text(update->password), "Mine1234");
  // With no source the update clears the target, the user name included. The lengths are added up
  // so that one zero covers all three fields.
  update->KOT_update_registration_from(nullptr);
  EXPECT_EQ(update->user_name->length + update->password->length + update->city->length, 0u);
}

TEST_F(AccountRecords, LockedPreferencesCopyOnlyIntoAnOlderTarget) {
  ZQ_Ref<KOT_Server_Preferences> shared((new KOT_Server_Preferences)->KOF_init());
  ZQ_Ref<KOT_Server_Preferences> mine((new KOT_Server_Preferences)->KOF_init());
  // Never locked: copied whatever the times.
  mine->modification_time = k_records_t0 + 1e6;
  set(shared->service_name, "First");
  EXPECT_TRUE(shared->KOT_copy_preferences_into(mine.get()));
  EXPECT_EQ(KOF_text(mine->service_name), "First");

  at(100);
  // From here on the times decide. The entry is changed under its lock and stamped with 100 as the
  // lock is given back.
  shared->KOT_lock_entry();
  set(shared->service_name, "Second");
  shared->graph_requests = 1;
  shared->release_information->major = 3;
  shared->KOT_stamp_and_unlock_entry();
  EXPECT_EQ(shared->modification_time, k_records_t0 + 100);
  // The target, at 200, is newer than the source at 100, so the copy is refused and leaves its
  // fields as they were.
  mine->modification_time = k_records_t0 + 200;
  EXPECT_FALSE(shared->KOT_copy_preferences_into(mine.get()));
  EXPECT_EQ(KOF_text(mine->service_name), "First");
  EXPECT_EQ(mine->graph_requests, 0);

  // Now the target, at 50, is older and the copy goes through. It is then stamped with the time of
  // copying, 300, and not with the source's 100.
  mine->modification_time = k_records_t0 + 50;
  at(300);
  EXPECT_TRUE(shared->KOT_copy_entry_into(mine.get()));
  EXPECT_EQ(KOF_text(mine->service_name), "Second");
  EXPECT_EQ(mine->graph_requests, 1);
  EXPECT_EQ(mine->release_information->major, 3u);
  EXPECT_EQ(mine->modification_time, k_records_t0 + 300);
}

TEST_F(AccountRecords, PreferencesArchiveUnderTheirOwnAndTheOlderClassName) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Server_Preferences> p((new KOT_Server_Preferences)->KOF_init());
  p->server_type = 2;
  p->mail_requests = 1;
  p->mail_log_type = 1;
  set(p->mail_server_address, "127.0.0.1");
  set(p->mail_account_password, "mail-secret");
  p->release_information->status = KOT_RELEASE_NEW_VERSION;
  set(p->release_information->release_notes, "<p>notes</p>");
  // Locking once makes sure that the source has had a lock, so the check further down shows that
  // the lock does not travel with the archive.
  p->KOT_lock_preferences();
  p->KOT_unlock_preferences();
  ZQ_Ref<KOT_Server_Preferences> back(binary_round_trip(p.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->server_type, 2u);
  EXPECT_EQ(back->mail_requests, 1);
  EXPECT_EQ(KOF_text(back->mail_account_password), "mail-secret");
  EXPECT_EQ(back->release_information->status, 2u);
  EXPECT_EQ(KOF_text(back->release_information->release_notes), "<p>notes</p>");
  EXPECT_EQ(back->modification_time, 0.0);
  EXPECT_FALSE(back->KOT_has_lock());

  // The text form is used here because the class name can be swapped in place for a shorter one,
  // 17 characters for 22.
  ZQ_Ref<KOF_String> bytes(archive_of<KOT_Text_Dictionary_Coder>(p.get()));
  std::string archive = KOF_text(bytes.get());
  size_t name = archive.find("KOT_Server_Preferences");
  ASSERT_NE(name, std::string::npos) << archive;
  archive.replace(name, std::string("KOT_Server_Preferences").size(), "KOT_Account_Entry");
  ZQ_Ref<KOF_String> older(owned(archive));
  ZQ_Ref<KOT_Server_Preferences> entry((decoded_from<KOT_Text_Dictionary_Coder, KOT_Server_Preferences>(older.get())));
  ASSERT_NE(entry.get(), nullptr) << archive;
  // The cast in decoded_from would also let a subclass through, so the class name itself is
  // compared.
  EXPECT_STREQ(entry->get_KOF_class()->name, "KOT_Server_Preferences");
  EXPECT_EQ(KOF_text(entry->mail_server_address), "127.0.0.1");
}

TEST_F(AccountRecords, MailMessagesAndReleasesRoundTrip) {
  ZQ_Ref<KOT_Mail_Message> m((new KOT_Mail_Message)->KOF_init());
  m->kind = 1;
  set(m->auth_user, "user@example.com");
  set(m->reply_to, "reply@example.com");
  set(m->recipient, "to@example.com");
  set(m->subject, "Subject");
  set(m->body, "Line one\r\nLine two\r\n");
  ZQ_Ref<KOT_Mail_Message> back(binary_round_trip(m.get()));
  ASSERT_NE(back.get(), nullptr);
  // The record accessors give the same kind and recipient that were set through the fields.
  EXPECT_EQ(back->get_KOT_record_kind(), 1u);
  EXPECT_EQ(KOF_text(back->auth_user), "user@example.com");
  EXPECT_EQ(KOF_text(back->get_KOT_record_address()), "to@example.com");
  EXPECT_EQ(KOF_text(back->body), "Line one\r\nLine two\r\n");
  EXPECT_EQ(KOF_text(back->reply_to), "reply@example.com");

  ZQ_Ref<KOT_Release_Information> r((new KOT_Release_Information)->KOF_init());
  // A new record has 0xFFFFFFFF as its major number, and a copy carries that over unchanged beside
  // the minor number that was set.
  EXPECT_EQ(r->major, 0xFFFFFFFFu);
  r->minor = 4;
  ZQ_Ref<KOT_Release_Information> copy((new KOT_Release_Information)->KOF_init());
  copy->KOT_copy_release_from(r.get());
  EXPECT_EQ(copy->minor, 4u);
  EXPECT_EQ(copy->major, 0xFFFFFFFFu);
}

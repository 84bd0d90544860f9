// The response cache: stores, fills and fetches by name, fetches that wait
// on their entry, removal of sessions and of expired entries, and the cap on
// what the stored replies hold together.
#include "dru_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "pageview/cache/dru_response_cache.h"
#include "platform/ui/zqp_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Takes one response cache through stores, fills, fetches and removals, and checks which entries
// remain and how many reply bytes they hold together. A store makes a pending entry under a
// session and a request name, a fill completes it, and a fetch waits for both steps before it
// answers. The helpers work with autoreleased objects, so a thread that calls them needs an
// autorelease scope of its own. Tests that depend on age switch to the virtual clock before their
// first store and return to the real one before they end.
struct Cache_Test : ::testing::Test {
  ZQ_Ref<DRU_Response_Cache> cache{(new DRU_Response_Cache)->KOF_init()};
  // Declared after the cache and so destroyed before it: what the helpers autoreleased goes while
  // the cache still stands.
  ZQ_Autorelease_Scope scope;

  static KOF_String *name(const char *text) { return KOF_String::KOF_string_from_text_encoding_type(text, 4); }
  static KOF_Bytes *bytes(const std::string &text) {
    auto *made = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(text.data()),
                                                                      uint32_t(text.size()));
    made->KOF_autorelease();
    return made;
  }
  // The assertion leaves only this helper, not the test that called it. The fill is given the
  // entry itself, not its names, which is why an entry can be filled after its removal.
  void store_and_fill(const char *session, const char *request, const std::string &reply) {
    DRU_Cache_Request_Entry *entry = cache->DRU_store_entry_for_session_request(name(session), name(request));
    ASSERT_NE(entry, nullptr);
    cache->DRU_fill_entry_reply_content_type(entry, bytes(reply), 5);
  }
  // The reply of the names, "<none>" when the fetch gave none.
  std::string fetch(const char *session, const char *request, uint32_t *code = nullptr) {
    uint32_t ignored = 0;
    KOF_Bytes *reply =
        cache->DRU_fetch_reply_for_session_request_content_type(name(session), name(request), code ? code : &ignored);
    if (!reply) return "<none>";
    std::string text(reinterpret_cast<const char *>(reply->elements), reply->length);
    // The fetch hands over a reference, released here once the text has been copied out.
    reply->KOF_release();
    return text;
  }
  // Looks the entry up without waiting, unlike fetch, and a pending entry counts as present.
  bool present(const char *session, const char *request) {
    return cache->DRU_entry_for_session_request(name(session), name(request)) != nullptr;
  }
};

// Waits (real time, bounded) until a fetch is waiting on the cache.
bool wait_for_waiting_fetch(DRU_Response_Cache *cache) {
  // The steady clock keeps this limit apart from the virtual time that other tests set.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (cache->DRU_waiting_fetch_count() == 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

TEST_F(Cache_Test, StoringAgainKeepsOneEntryAndEmptiesIt) {
  DRU_Cache_Request_Entry *first = cache->DRU_store_entry_for_session_request(name("s"), name("r"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_DRU_entry_state(), uint32_t(DRU_ENTRY_PENDING));
  cache->DRU_fill_entry_reply_content_type(first, bytes("reply one"), 8);
  uint32_t code = 0;
  EXPECT_EQ(fetch("s", "r", &code), "reply one");
  EXPECT_EQ(code, 8u);
  // The nine characters of "reply one" still count after the fetch, which does not take the reply
  // out.
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 9u);

  DRU_Cache_Request_Entry *second = cache->DRU_store_entry_for_session_request(name("s"), name("r"));
  // The same object is used again, so a pointer from the first store now shows a pending entry
  // without its reply.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->get_DRU_entry_state(), uint32_t(DRU_ENTRY_PENDING));
  EXPECT_EQ(second->get_DRU_stored_reply(), nullptr);
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 0u);
  EXPECT_EQ(cache->DRU_session_count(), 1u);

  // Both names are needed.
  EXPECT_EQ(cache->DRU_store_entry_for_session_request(name(""), name("r")), nullptr);
  EXPECT_EQ(cache->DRU_store_entry_for_session_request(name("s"), nullptr), nullptr);
}

TEST_F(Cache_Test, AFetchStartedBeforeTheStoreSucceedsOnceFilled) {
  std::string fetched;
  uint32_t code = 0;
  std::thread fetcher([&] {
    ZQ_Autorelease_Scope thread_scope;
    // The test reads fetched and code only after the join, so they need no lock.
    fetched = fetch("session", "request", &code);
  });
  // Without this wait the store could come first, and the fetch would never have to wait for an
  // entry to appear.
  ASSERT_TRUE(wait_for_waiting_fetch(cache.get()));
  DRU_Cache_Request_Entry *entry = cache->DRU_store_entry_for_session_request(name("session"), name("request"));
  // The pointer from the store is borrowed from the cache; this reference keeps the entry alive
  // through the fill while the other thread works on the cache.
  entry->KOF_retain();
  cache->DRU_fill_entry_reply_content_type(entry, bytes("HTTP/1.1 200 OK\n\nbody"), 1);
  entry->KOF_release();
  fetcher.join();
  EXPECT_EQ(fetched, "HTTP/1.1 200 OK\n\nbody");
  EXPECT_EQ(code, 1u);
}

// Two limits apply in turn: one for the entry to appear, one for it to be filled. The first fetch
// finds no entry and meets the former; the second finds a pending one and meets the latter. Both
// are cut to 0.02 seconds to keep the test short.
TEST_F(Cache_Test, FetchesGiveUpAtTheirLimitsWithTheirLines) {
  cache->set_DRU_appear_limit_seconds(0.02);
  cache->set_DRU_fill_limit_seconds(0.02);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(fetch("s", "r"), "<none>");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unable to obtain cache entry for session_name: s request_name: r\n");
  cache->DRU_store_entry_for_session_request(name("s"), name("r"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(fetch("s", "r"), "<none>");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unable to synch. with cache entry for session_name: s request_name: r\n");
}

TEST_F(Cache_Test, RemovingASessionLeavesTheOthers) {
  store_and_fill("abc", "r1", "1");
  store_and_fill("abc", "r2", "2");
  store_and_fill("ab", "r1", "3");
  store_and_fill("b", "r1", "4");
  // A name that is a prefix of another sorts first.
  KOF_Object_Array *sessions = cache->sessions;
  // Four entries make three sessions, since "abc" holds two. They are kept sorted by name, not in
  // the order stored, which was abc, ab, b.
  ASSERT_EQ(sessions->length, 3u);
  EXPECT_EQ(static_cast<DRU_Cache_Entry *>(sessions->elements[0])->get_DRU_entry_name()->KOF_string_view(), "ab");
  EXPECT_EQ(static_cast<DRU_Cache_Entry *>(sessions->elements[1])->get_DRU_entry_name()->KOF_string_view(), "abc");

  cache->DRU_remove_session(name("abc"));
  EXPECT_FALSE(present("abc", "r1"));
  EXPECT_FALSE(present("abc", "r2"));
  // This entry shares its request name with a removed one and its session name begins the removed
  // name, so removal has to match the whole session name.
  EXPECT_EQ(fetch("ab", "r1"), "3");
  EXPECT_EQ(fetch("b", "r1"), "4");
  // Each reply is one byte, so removing two of the four leaves 2.
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 2u);
  cache->DRU_remove_all_entries();
  EXPECT_EQ(cache->DRU_session_count(), 0u);
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 0u);
}

// The old reply is filled at 1000000 and the young one at 1086400. The first removal sees ages of
// 86400 and 0 and takes nothing; a second later the old one is 86401 and goes.
TEST_F(Cache_Test, ExpiredCompleteEntriesGoWhenAsked) {
  ZQP_clock_use_virtual_time(1000000);
  store_and_fill("s", "old", "old reply");
  ZQP_clock_advance(86400);
  store_and_fill("s", "young", "young reply");
  cache->DRU_store_entry_for_session_request(name("s"), name("pending"));
  EXPECT_EQ(cache->DRU_remove_expired_entries(), 0u);  // exactly a day is not older than a day
  ZQP_clock_advance(1);
  EXPECT_EQ(cache->DRU_remove_expired_entries(), 1u);
  // The clock is shared beyond this fixture, so it is put back before the test ends. The checks
  // above do not leave the test on failure, so this line is still reached.
  ZQP_clock_use_real_time();
  EXPECT_FALSE(present("s", "old"));
  EXPECT_TRUE(present("s", "young"));
  EXPECT_TRUE(present("s", "pending"));
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 11u);
}

// Two replies of 40 fit under 100; the third would make 120, so the oldest goes and 80 remain. Age
// counts across sessions: "a" goes although "c" has just been stored in the same session.
TEST_F(Cache_Test, StoredRepliesStayWithinTheCapOldestFirst) {
  cache->set_DRU_maximum_stored_bytes(100);
  ZQP_clock_use_virtual_time(5000);
  store_and_fill("s", "a", std::string(40, 'a'));
  // The steps of one second give the entries different ages, so which one is oldest is never a
  // tie.
  ZQP_clock_advance(1);
  store_and_fill("t", "b", std::string(40, 'b'));
  ZQP_clock_advance(1);
  store_and_fill("s", "c", std::string(40, 'c'));
  ZQP_clock_use_real_time();
  EXPECT_FALSE(present("s", "a"));
  EXPECT_TRUE(present("t", "b"));
  EXPECT_TRUE(present("s", "c"));
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 80u);

  // A reply larger than the whole cap completes its entry without a reply:
  // a fetch answers at once that there is none.
  ::testing::internal::CaptureStderr();
  store_and_fill("s", "huge", std::string(101, 'h'));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("larger than the cache allows"), std::string::npos);
  EXPECT_EQ(fetch("s", "huge"), "<none>");
  // The refused reply of 101 bytes pushed nothing out: the two replies of 40 are still held.
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 80u);
}

TEST_F(Cache_Test, FillingAnEntryRemovedMeanwhileChangesNothing) {
  DRU_Cache_Request_Entry *entry = cache->DRU_store_entry_for_session_request(name("s"), name("r"));
  // The cache lets go of the entry when its session is removed; this reference keeps it valid for
  // the calls that follow.
  entry->KOF_retain();
  cache->DRU_remove_session(name("s"));
  EXPECT_FALSE(entry->get_DRU_is_in_cache());
  cache->DRU_fill_entry_reply_content_type(entry, bytes("late"), 1);
  EXPECT_EQ(entry->get_DRU_stored_reply(), nullptr);
  // Had the four bytes of "late" been counted, no entry in the cache would account for them.
  EXPECT_EQ(cache->get_DRU_stored_bytes(), 0u);
  // The late fill does not bring the removed session back either.
  EXPECT_EQ(cache->DRU_session_count(), 0u);
  entry->KOF_release();
}

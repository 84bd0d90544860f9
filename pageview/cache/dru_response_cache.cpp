/*
 * Keeps replies in two levels of sorted arrays, sessions and the requests inside them, guarded by
 * one lock, and lets a fetch sleep until the reply it wants arrives. A store puts a pending entry
 * in place, a fill completes it, and the fetch copies the bytes out. Changes made under the lock
 * are followed by a notify_all, which makes sleeping fetches look their names up again. The total
 * in stored_bytes must move together with the replies, so the cache drops them through
 * forget_reply.
 */
#include "pageview/cache/dru_response_cache.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/zqp_clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <string>
#include <vector>

namespace {

// The cache's lock as the lockable the condition waits with.
struct Response_Cache_Lockable {
  KOF_Lock *held;
  void lock() { held->KOF_lock(); }
  void unlock() { held->KOF_unlock(); }
};

void cache_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

std::string cache_text(KOF_String *text) { return text ? std::string(text->characters, text->length) : std::string(); }

bool cache_name_is_empty(KOF_String *name) { return !name || name->length == 0; }

// Binary search of an array of entries in name order: the index of the
// name, or (found NO) where it would be inserted.
uint32_t cache_search(KOF_Object_Array *entries, KOF_String *name, bool *found) {
  // Searches the half-open range from low to high. With entries a, c, e and the name d: middle 1
  // (c) sorts before d, so low becomes 2; middle 2 (e) sorts after, so high becomes 2; the result
  // is 2, not found, the slot between c and e. An empty array gives 0.
  uint32_t low = 0, high = entries->length;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    auto *entry = static_cast<DRU_Cache_Entry *>(entries->elements[middle]);
    uint32_t order = entry->name->KOF_string_compare(name);
    if (order == 1) {
      *found = true;
      return middle;
    }
    if (order == 2)
      low = middle + 1;
    else
      high = middle;
  }
  *found = false;
  return low;
}

KOF_Object_Array *cache_new_entry_array() {
  auto *array = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  array->set_KOF_ownership_mode(1);
  return array;
}

}  // namespace

struct DRU_Cache_Signal {
  // The _any form is needed because it waits with a custom lockable; std::condition_variable
  // accepts just a std::mutex lock.
  std::condition_variable_any changed;
};

ZQ_DEFINE_CLASS(DRU_Cache_Entry, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Cache_Request_Entry, DRU_Cache_Entry, {}, {})
ZQ_DEFINE_CLASS(DRU_Cache_Session_Entry, DRU_Cache_Entry, {}, {})
ZQ_DEFINE_CLASS(DRU_Response_Cache, ZQ_Root, {}, {})

// ---- Entries -------------------------------------------------------------------

DRU_Cache_Entry::~DRU_Cache_Entry() { ZQ_RELEASE(name); }

void DRU_Cache_Entry::set_DRU_entry_name(KOF_String *text) {
  // Copied before the old name is released, so passing the entry's own name works. Renaming an
  // entry that already sits in a sorted array would break the binary search.
  KOF_String *copy = text ? text->KOF_copy() : nullptr;
  ZQ_RELEASE(name);
  name = copy;
}

extern "C" uint32_t DRU_compare_entry_names(DRU_Cache_Entry *first, DRU_Cache_Entry *second) {
  KOF_String *a = first ? first->name : nullptr;
  KOF_String *b = second ? second->name : nullptr;
  // A missing name sorts before a present one, and two missing names count as equal.
  if (!a || !b) return a == b ? 1 : (a ? 3 : 2);
  return a->KOF_string_compare(b);
}

DRU_Cache_Request_Entry *DRU_Cache_Request_Entry::KOF_init() {
  DRU_Cache_Entry::KOF_init();
  entry_state = DRU_ENTRY_NEW;
  return this;
}

DRU_Cache_Request_Entry::~DRU_Cache_Request_Entry() { ZQ_RELEASE(stored_reply); }

void DRU_Cache_Request_Entry::DRU_reset_entry() {
  ZQ_RELEASE(stored_reply);
  content_type_code = 0;
  entry_state = DRU_ENTRY_PENDING;
  store_time = 0;
}

void DRU_Cache_Request_Entry::set_DRU_stored_reply(KOF_Bytes *bytes) { ZQ_assign_retained(stored_reply, bytes); }

DRU_Cache_Session_Entry *DRU_Cache_Session_Entry::KOF_init() {
  DRU_Cache_Entry::KOF_init();
  if (!request_entries) request_entries = cache_new_entry_array();
  return this;
}

DRU_Cache_Session_Entry::~DRU_Cache_Session_Entry() {
  // Someone else may still retain a request entry when its session goes. Clearing the flag makes a
  // later fill of that entry do nothing.
  if (request_entries)
    for (uint32_t i = 0; i < request_entries->length; ++i)
      static_cast<DRU_Cache_Request_Entry *>(request_entries->elements[i])->is_in_cache = 0;
  ZQ_RELEASE(request_entries);
}

void DRU_Cache_Session_Entry::set_DRU_request_entries(KOF_Object_Array *entries) {
  ZQ_assign_retained(request_entries, entries);
}

// ---- The cache -----------------------------------------------------------------

DRU_Response_Cache *DRU_Response_Cache::KOF_init() {
  ZQ_Root::KOF_init();
  if (!cache_lock) cache_lock = (new KOF_Lock)->KOF_init();
  if (!sessions) sessions = cache_new_entry_array();
  if (!signal_) signal_ = new DRU_Cache_Signal;
  stored_bytes = 0;
  return this;
}

DRU_Response_Cache::~DRU_Response_Cache() {
  // Runs without taking the lock, so no fetch may still be waiting: the lock and the signal it
  // sleeps on are destroyed right after.
  if (sessions) {
    while (sessions->length) release_session(sessions->length - 1);
  }
  ZQ_RELEASE(sessions);
  ZQ_RELEASE(cache_lock);
  delete signal_;
}

DRU_Cache_Session_Entry *DRU_Response_Cache::find_session(KOF_String *name, uint32_t *position) {
  bool found = false;
  uint32_t at = cache_search(sessions, name, &found);
  // The position is written on a miss too; DRU_store_entry_for_session_request inserts the new
  // entry there to keep the order.
  if (position) *position = at;
  return found ? static_cast<DRU_Cache_Session_Entry *>(sessions->elements[at]) : nullptr;
}

DRU_Cache_Request_Entry *DRU_Response_Cache::find_request(DRU_Cache_Session_Entry *session, KOF_String *name,
                                                          uint32_t *position) {
  bool found = false;
  uint32_t at = cache_search(session->request_entries, name, &found);
  if (position) *position = at;
  return found ? static_cast<DRU_Cache_Request_Entry *>(session->request_entries->elements[at]) : nullptr;
}

void DRU_Response_Cache::forget_reply(DRU_Cache_Request_Entry *entry) {
  // Must come before the reset, which drops the bytes whose length is needed here. The subtraction
  // is capped at the current total, so the unsigned count cannot wrap below zero.
  if (entry->stored_reply) stored_bytes -= std::min<uint64_t>(stored_bytes, entry->stored_reply->length);
  entry->DRU_reset_entry();
}

void DRU_Response_Cache::release_session(uint32_t position) {
  auto *session = static_cast<DRU_Cache_Session_Entry *>(sessions->elements[position]);
  KOF_Object_Array *entries = session->request_entries;
  for (uint32_t i = 0; i < entries->length; ++i) {
    auto *entry = static_cast<DRU_Cache_Request_Entry *>(entries->elements[i]);
    // Bytes are given back and the flag is cleared while the array still holds the entries;
    // removing the session may free them.
    forget_reply(entry);
    entry->is_in_cache = 0;
  }
  sessions->KOF_remove_element_at_index(position);
}

DRU_Cache_Request_Entry *DRU_Response_Cache::DRU_store_entry_for_session_request(KOF_String *session_name,
                                                                                 KOF_String *request_name) {
  if (cache_name_is_empty(session_name) || cache_name_is_empty(request_name)) return nullptr;
  cache_lock->KOF_lock();
  uint32_t at = 0;
  DRU_Cache_Session_Entry *session = find_session(session_name, &at);
  if (!session) {
    session = (new DRU_Cache_Session_Entry)->KOF_init();
    session->set_DRU_entry_name(session_name);
    sessions->KOF_object_array_insert_element_at_index(session, at);
  }
  // The variable now takes the position inside this session's requests; its session position has
  // already been used.
  DRU_Cache_Request_Entry *entry = find_request(session, request_name, &at);
  if (!entry) {
    entry = (new DRU_Cache_Request_Entry)->KOF_init();
    entry->set_DRU_entry_name(request_name);
    entry->is_in_cache = 1;
    session->request_entries->KOF_object_array_insert_element_at_index(entry, at);
  }
  // Storing under a name already in use drops the earlier reply, so fetches wait for the new one.
  // For a fresh entry this is the step from new to pending.
  forget_reply(entry);
  cache_lock->KOF_unlock();
  // Fetches waiting for this name to appear wake up and start their fill limit.
  signal_->changed.notify_all();
  return entry;
}

DRU_Cache_Request_Entry *DRU_Response_Cache::DRU_entry_for_session_request(KOF_String *session_name,
                                                                           KOF_String *request_name) {
  // A single look without waiting: the entry returned may still be pending, and it is not retained
  // here.
  if (cache_name_is_empty(session_name) || cache_name_is_empty(request_name)) return nullptr;
  cache_lock->KOF_lock();
  DRU_Cache_Session_Entry *session = find_session(session_name, nullptr);
  DRU_Cache_Request_Entry *entry = session ? find_request(session, request_name, nullptr) : nullptr;
  cache_lock->KOF_unlock();
  return entry;
}

void DRU_Response_Cache::make_room(uint64_t more, DRU_Cache_Request_Entry *keep) {
  // With a cap of 256 MiB, 200 MiB stored and 80 MiB to come, the sum of 280 goes over, so old
  // replies are dropped until at most 176 MiB remain. The caller has already refused anything
  // larger than the cap, so emptying the other entries is enough.
  if (stored_bytes + more <= maximum_stored_bytes) return;
  struct Stored {
    double time;
    uint32_t session;
    DRU_Cache_Request_Entry *entry;
  };
  std::vector<Stored> stored;
  for (uint32_t s = 0; s < sessions->length; ++s) {
    KOF_Object_Array *entries = static_cast<DRU_Cache_Session_Entry *>(sessions->elements[s])->request_entries;
    for (uint32_t i = 0; i < entries->length; ++i) {
      auto *entry = static_cast<DRU_Cache_Request_Entry *>(entries->elements[i]);
      // Pending entries and those completed without a reply are passed over, since dropping them
      // frees no bytes.
      if (entry != keep && entry->stored_reply) stored.push_back(Stored{entry->store_time, s, entry});
    }
  }
  std::stable_sort(stored.begin(), stored.end(), [](const Stored &a, const Stored &b) { return a.time < b.time; });
  for (const Stored &oldest : stored) {
    if (stored_bytes + more <= maximum_stored_bytes) break;
    // Session indexes stay valid through this loop because sessions are not removed here, even
    // when their last request goes.
    auto *session = static_cast<DRU_Cache_Session_Entry *>(sessions->elements[oldest.session]);
    uint32_t at = 0;
    // The request's index is looked up afresh, as earlier removals in the same session shift the
    // elements behind them.
    if (find_request(session, oldest.entry->name, &at) != oldest.entry) continue;
    forget_reply(oldest.entry);
    oldest.entry->is_in_cache = 0;
    session->request_entries->KOF_remove_element_at_index(at);
  }
}

void DRU_Response_Cache::DRU_fill_entry_reply_content_type(DRU_Cache_Request_Entry *entry, KOF_Bytes *reply,
                                                           uint32_t code) {
  if (!entry) return;
  cache_lock->KOF_lock();
  bool refused = false;
  // The entry may have been removed between store and fill; its reply is then left uncounted and
  // unstored.
  if (entry->is_in_cache) {
    // Dropping an earlier reply first keeps a second fill from counting its bytes twice, and keeps
    // them out of the room calculation.
    forget_reply(entry);
    uint64_t length = reply ? reply->length : 0;
    if (length > maximum_stored_bytes) {
      // Completed without a reply: fetches answer at once that it cannot be found.
      refused = true;
    } else if (reply) {
      make_room(length, entry);
      entry->set_DRU_stored_reply(reply);
      stored_bytes += length;
    }
    entry->content_type_code = refused ? 0 : code;
    // Reached without a reply as well, so waiting fetches end at once with null and code 0 instead
    // of running into their limit.
    entry->entry_state = DRU_ENTRY_COMPLETE;
    entry->store_time = ZQP_clock_now();
  }
  cache_lock->KOF_unlock();
  signal_->changed.notify_all();
  // Printed after the lock is given back, so console output does not hold up other users of the
  // cache. A refused reply cannot be null here, since a null one counts as 0 bytes.
  if (refused)
    cache_print("CACHE: Reply of " + std::to_string(reply->length) + " bytes for request_name: " +
                cache_text(entry->name) + " is larger than the cache allows; not stored.\n");
}

KOF_Bytes *DRU_Response_Cache::DRU_fetch_reply_for_session_request_content_type(KOF_String *session_name,
                                                                                KOF_String *request_name,
                                                                                uint32_t *code) {
  using Clock = std::chrono::steady_clock;
  if (code) *code = 0;
  auto names = [&] {
    return "session_name: " + cache_text(session_name) + " request_name: " + cache_text(request_name) + "\n";
  };
  if (cache_name_is_empty(session_name) || cache_name_is_empty(request_name)) {
    cache_print("Unable to obtain cache entry for " + names());
    return nullptr;
  }
  auto seconds = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  Clock::time_point start = Clock::now();
  // The two limits run one after the other. With 30 and 600 seconds, an entry that appears at
  // second 29 may take until second 629 to fill.
  Clock::time_point appear_deadline = start + seconds(appear_limit_seconds);
  Clock::time_point fill_deadline{};
  bool seen = false;
  KOF_Bytes *copy = nullptr;
  const char *failure = nullptr;
  Response_Cache_Lockable lockable{cache_lock};
  std::unique_lock<Response_Cache_Lockable> held(lockable);
  for (;;) {
    // Looked up again on each pass, because the wait gives up the lock and the entry may be
    // removed or freed meanwhile. A wake-up may also concern other names, so it proves nothing by
    // itself.
    DRU_Cache_Session_Entry *session = find_session(session_name, nullptr);
    DRU_Cache_Request_Entry *entry = session ? find_request(session, request_name, nullptr) : nullptr;
    Clock::time_point now = Clock::now();
    if (entry) {
      // The fill limit starts at the first sighting and is not restarted if the entry is removed
      // and stored again. While it is gone, the appear limit, counted from the start of the call,
      // applies once more.
      if (!seen) {
        seen = true;
        fill_deadline = now + seconds(fill_limit_seconds);
      }
      // Tested before the deadline, so a reply that completes at the last moment is still
      // delivered.
      if (entry->entry_state == DRU_ENTRY_COMPLETE) {
        if (entry->stored_reply) {
          // Copied under the lock, since the stored bytes may be dropped as soon as it is
          // released.
          copy = (new KOF_Bytes)->KOF_bytes_init_with_copy_of(entry->stored_reply);
          if (code) *code = entry->content_type_code;
        }
        break;
      }
      if (now >= fill_deadline) {
        failure = "Unable to synch. with cache entry for ";
        break;
      }
      ++waiting_fetches;
      // Gives up the lock while asleep and holds it again on return, so the counter changes on
      // both sides are made under the lock.
      signal_->changed.wait_until(held, fill_deadline);
      --waiting_fetches;
    } else {
      if (now >= appear_deadline) {
        failure = "Unable to obtain cache entry for ";
        break;
      }
      ++waiting_fetches;
      signal_->changed.wait_until(held, appear_deadline);
      --waiting_fetches;
    }
  }
  held.unlock();
  if (failure) cache_print(failure + names());
  return copy;
}

void DRU_Response_Cache::DRU_remove_session(KOF_String *session_name) {
  if (cache_name_is_empty(session_name)) return;
  cache_lock->KOF_lock();
  uint32_t at = 0;
  if (find_session(session_name, &at)) release_session(at);
  cache_lock->KOF_unlock();
  // Fetches that were waiting on a removed entry wake and fall back to the appear limit; if that
  // has already passed, they fail at once.
  signal_->changed.notify_all();
}

void DRU_Response_Cache::DRU_remove_all_entries() {
  cache_lock->KOF_lock();
  while (sessions->length) release_session(sessions->length - 1);
  cache_lock->KOF_unlock();
  signal_->changed.notify_all();
}

uint32_t DRU_Response_Cache::DRU_remove_expired_entries() {
  double now = ZQP_clock_now();
  uint32_t removed = 0;
  cache_lock->KOF_lock();
  for (uint32_t s = 0; s < sessions->length; ++s) {
    KOF_Object_Array *entries = static_cast<DRU_Cache_Session_Entry *>(sessions->elements[s])->request_entries;
    // Runs from the end because a removal shifts the later elements down; going upwards would skip
    // the one after it.
    for (uint32_t i = entries->length; i-- > 0;) {
      auto *entry = static_cast<DRU_Cache_Request_Entry *>(entries->elements[i]);
      // Pending entries do not expire here. The age must exceed the limit: with 86400 seconds, an
      // entry exactly that old stays. A session emptied this way remains and is still counted.
      if (entry->entry_state != DRU_ENTRY_COMPLETE || now - entry->store_time <= expiration_seconds) continue;
      forget_reply(entry);
      entry->is_in_cache = 0;
      entries->KOF_remove_element_at_index(i);
      ++removed;
    }
  }
  cache_lock->KOF_unlock();
  signal_->changed.notify_all();
  return removed;
}

void DRU_Response_Cache::DRU_wait_for_lock() {
  // Returns once the current holder has let go, so a change under way at the time of the call is
  // finished by then.
  cache_lock->KOF_lock();
  cache_lock->KOF_unlock();
}

uint32_t DRU_Response_Cache::DRU_session_count() {
  cache_lock->KOF_lock();
  uint32_t count = sessions->length;
  cache_lock->KOF_unlock();
  return count;
}

uint32_t DRU_Response_Cache::DRU_waiting_fetch_count() {
  cache_lock->KOF_lock();
  uint32_t count = waiting_fetches;
  cache_lock->KOF_unlock();
  return count;
}

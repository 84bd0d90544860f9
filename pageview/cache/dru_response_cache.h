// The response cache: finished replies a local client asked the server to
// keep, grouped by session name and named by request name, for any client
// to fetch. A store registers a pending entry; the server's delegate fills
// it with the rendered reply; a fetch waits (on a condition, not by
// polling) until its entry is there and complete, within two limits.
// Complete entries carry their store time: expired ones go when asked
// ("delete_expired_entries"), and the stored replies together stay within
// a cap, the oldest going first.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_Lock;
class KOF_Object_Array;
struct DRU_Cache_Signal;

// Where a request entry stands.
enum DRU_Cache_Entry_State : uint32_t {
  DRU_ENTRY_NEW = 0,
  DRU_ENTRY_PENDING = 1,
  DRU_ENTRY_COMPLETE = 2,
};

class DRU_Cache_Entry : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Cache_Entry)

  KOF_String *name = nullptr;  // owned

  KOF_String *get_DRU_entry_name() const { return name; }
  // Keeps a copy of the name.
  void set_DRU_entry_name(KOF_String *text);

 protected:
  ~DRU_Cache_Entry() override;
};

// The order of entries by name: 1 equal, 2 the first sorts before the
// second, 3 after; byte order, a prefix before the longer name.
extern "C" uint32_t DRU_compare_entry_names(DRU_Cache_Entry *first, DRU_Cache_Entry *second);

class DRU_Cache_Request_Entry : public DRU_Cache_Entry {
  ZQ_DECLARE_CLASS(DRU_Cache_Request_Entry)

  // The complete stored HTTP reply (owned), nil until filled.
  KOF_Bytes *stored_reply = nullptr;
  uint32_t content_type_code = 0;
  uint32_t entry_state = DRU_ENTRY_NEW;
  // When the reply was stored (the platform clock's seconds).
  double store_time = 0;
  // YES while the cache holds the entry. A caller that keeps an entry past
  // the cache's lock (the delegate, from store to fill) retains it; a fill
  // of an entry removed meanwhile does nothing.
  uint8_t is_in_cache = 0;

  DRU_Cache_Request_Entry *KOF_init() override;
  // Drops the reply: content type 0, pending.
  void DRU_reset_entry();
  KOF_Bytes *get_DRU_stored_reply() const { return stored_reply; }
  // Retains the bytes.
  void set_DRU_stored_reply(KOF_Bytes *bytes);
  uint32_t get_DRU_content_type_code() const { return content_type_code; }
  void set_DRU_content_type_code(uint32_t code) { content_type_code = code; }
  uint32_t get_DRU_entry_state() const { return entry_state; }
  void set_DRU_entry_state(uint32_t state) { entry_state = state; }
  double get_DRU_store_time() const { return store_time; }
  uint8_t get_DRU_is_in_cache() const { return is_in_cache; }
  void set_DRU_store_time(double seconds) { store_time = seconds; }

 protected:
  ~DRU_Cache_Request_Entry() override;
};

class DRU_Cache_Session_Entry : public DRU_Cache_Entry {
  ZQ_DECLARE_CLASS(DRU_Cache_Session_Entry)

  // DRU_Cache_Request_Entry objects in ascending name order (owned).
  KOF_Object_Array *request_entries = nullptr;

  DRU_Cache_Session_Entry *KOF_init() override;
  KOF_Object_Array *get_DRU_request_entries() const { return request_entries; }
  void set_DRU_request_entries(KOF_Object_Array *entries);

 protected:
  ~DRU_Cache_Session_Entry() override;
};

class DRU_Response_Cache : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Response_Cache)

  KOF_Lock *cache_lock = nullptr;  // owned
  // DRU_Cache_Session_Entry objects in ascending name order (owned).
  KOF_Object_Array *sessions = nullptr;
  // Seconds a fetch waits for its entry to appear, then for it to fill.
  double appear_limit_seconds = 30;
  double fill_limit_seconds = 600;
  // Age at which a complete entry has expired.
  double expiration_seconds = 86400;
  // The stored replies together stay within this many bytes.
  uint64_t maximum_stored_bytes = 256ull << 20;
  // What the stored replies hold now (under the lock).
  uint64_t stored_bytes = 0;
  // Fetches waiting on an entry now (under the lock).
  uint32_t waiting_fetches = 0;

  DRU_Response_Cache *KOF_init() override;

  // Registers (or empties) the entry of the names as pending; nil when a
  // name is missing or empty.
  DRU_Cache_Request_Entry *DRU_store_entry_for_session_request(KOF_String *session_name, KOF_String *request_name);
  DRU_Cache_Request_Entry *DRU_entry_for_session_request(KOF_String *session_name, KOF_String *request_name);
  // Gives a registered entry its reply (retained): complete, stamped with
  // the time, within the cap; wakes the fetches waiting on it.
  void DRU_fill_entry_reply_content_type(DRU_Cache_Request_Entry *entry, KOF_Bytes *reply, uint32_t code);
  // Waits until the entry of the names is complete, within the limits; a
  // new copy of its reply (the caller's) and its content-type code, or nil
  // (with a report) when it did not appear or fill in time.
  KOF_Bytes *DRU_fetch_reply_for_session_request_content_type(KOF_String *session_name, KOF_String *request_name,
                                                              uint32_t *code);
  void DRU_remove_session(KOF_String *session_name);
  void DRU_remove_all_entries();
  // Removes the complete entries older than the expiration; their count.
  uint32_t DRU_remove_expired_entries();
  // Takes the lock and gives it back.
  void DRU_wait_for_lock();
  uint32_t DRU_session_count();
  uint32_t DRU_waiting_fetch_count();

  KOF_Lock *get_DRU_cache_lock() const { return cache_lock; }
  double get_DRU_appear_limit_seconds() const { return appear_limit_seconds; }
  void set_DRU_appear_limit_seconds(double seconds) { appear_limit_seconds = seconds; }
  double get_DRU_fill_limit_seconds() const { return fill_limit_seconds; }
  void set_DRU_fill_limit_seconds(double seconds) { fill_limit_seconds = seconds; }
  double get_DRU_expiration_seconds() const { return expiration_seconds; }
  void set_DRU_expiration_seconds(double seconds) { expiration_seconds = seconds; }
  uint64_t get_DRU_maximum_stored_bytes() const { return maximum_stored_bytes; }
  void set_DRU_maximum_stored_bytes(uint64_t bytes) { maximum_stored_bytes = bytes; }
  uint64_t get_DRU_stored_bytes() const { return stored_bytes; }

 protected:
  ~DRU_Response_Cache() override;

 private:
  // Under the lock.
  DRU_Cache_Session_Entry *find_session(KOF_String *name, uint32_t *position);
  DRU_Cache_Request_Entry *find_request(DRU_Cache_Session_Entry *session, KOF_String *name, uint32_t *position);
  void forget_reply(DRU_Cache_Request_Entry *entry);
  void release_session(uint32_t position);
  // Drops the oldest complete replies (not `keep`) until `more` bytes fit.
  void make_room(uint64_t more, DRU_Cache_Request_Entry *keep);

  DRU_Cache_Signal *signal_ = nullptr;
};

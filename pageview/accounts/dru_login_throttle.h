// The server's login throttle: failed logins are counted per account name
// and per peer address, whatever password failed (no such account, a
// wrong password); a token the account no longer keeps, sent with the
// right password, is no failed login and is not counted. Each failure adds one to a level that
// drains by one every `drain_seconds` (5); a level above 3 (four failures
// within five seconds, or guessing steadily faster than one in five
// seconds) locks the name or the address. While locked every request of
// it gets the same answer and no password is checked. A lock lasts 60
// seconds, twice as long for each further lock-out (a day at most); a
// day without failures forgets the lock-outs. Times are the platform
// clock's (virtual in tests).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class DRU_Login_Throttle {
 public:
  // The process's throttle, shared by every server and maker.
  static DRU_Login_Throttle &DRU_shared_throttle();

  // Whether the account name or the peer address is locked now (an empty
  // one is never looked at).
  bool DRU_is_locked(const std::string &account, const std::string &peer);
  // Counts one failure for both.
  void DRU_count_failure(const std::string &account, const std::string &peer);
  // Forgets everything (tests).
  void DRU_reset();
  // Lock-outs so far of a key ("account:<name>" or "peer:<address>").
  uint32_t DRU_lockouts_of(const std::string &key);

  double drain_seconds = 5;
  double threshold = 3;
  double first_lock_seconds = 60;
  double longest_lock_seconds = 86400;
  double forget_seconds = 86400;
  // Entries kept at most; the oldest unlocked ones go first beyond it.
  size_t maximum_entries = 100000;

 private:
  struct Entry {
    double level = 0;
    double updated = 0;
    double locked_until = 0;
    uint32_t lockouts = 0;
  };
  bool locked(const std::string &key, double now);
  void fail(const std::string &key, double now);
  void prune(double now);
  std::mutex lock_;
  std::map<std::string, Entry> entries_;
};

/*
 * Keeps a draining failure level per key in one map and turns failures that come too fast into
 * timed locks. The two-argument public calls take the mutex, read the clock once and pass prefixed
 * keys to private helpers, which expect the mutex to be held. Pruning runs after counting, so
 * checking never shrinks the map.
 */
#include "pageview/accounts/dru_login_throttle.h"

#include "platform/ui/zqp_clock.h"

#include <algorithm>
#include <cmath>

DRU_Login_Throttle &DRU_Login_Throttle::DRU_shared_throttle() {
  static DRU_Login_Throttle *shared = new DRU_Login_Throttle;
  return *shared;
}

bool DRU_Login_Throttle::locked(const std::string &key, double now) {
  // Looked up with find, so asking about an unknown key adds no entry.
  auto found = entries_.find(key);
  return found != entries_.end() && now < found->second.locked_until;
}

void DRU_Login_Throttle::fail(const std::string &key, double now) {
  Entry &entry = entries_[key];
  if (entry.updated > 0 && now - entry.updated > forget_seconds && now >= entry.locked_until) entry.lockouts = 0;
  const double drained = entry.updated > 0 ? std::max(0.0, now - entry.updated) / drain_seconds : 0;
  // Drains first, then adds: failures at 10, 11, 12 and 13 seconds give 1, 1.8, 2.6 and 3.4, and
  // the fourth locks.
  entry.level = std::max(0.0, entry.level - drained) + 1;
  entry.updated = now;
  if (entry.level > threshold + 1e-9) {
    // Each further lock-out lasts twice as long.
    const double length = std::min(longest_lock_seconds, first_lock_seconds * std::ldexp(1.0, int(std::min(entry.lockouts, 20u))));
    // Raised after the length is computed: the first lock lasts 60 seconds, the second 120, and
    // the twelfth is cut from 122880 to 86400.
    ++entry.lockouts;
    entry.locked_until = now + length;
    entry.level = 0;
  }
}

void DRU_Login_Throttle::prune(double now) {
  if (entries_.size() <= maximum_entries) return;
  for (auto at = entries_.begin(); at != entries_.end();) {
    const Entry &entry = at->second;
    // An unlocked level is at most 3 and drains within 15 seconds, so after 20 it holds nothing.
    const bool quiet = now >= entry.locked_until && now - entry.updated > drain_seconds * (threshold + 1);
    at = quiet && entry.lockouts == 0 ? entries_.erase(at) : std::next(at);
  }
  if (entries_.size() <= maximum_entries) return;
  for (auto at = entries_.begin(); at != entries_.end() && entries_.size() > maximum_entries;)
    at = now >= at->second.locked_until ? entries_.erase(at) : std::next(at);
}

bool DRU_Login_Throttle::DRU_is_locked(const std::string &account, const std::string &peer) {
  std::lock_guard<std::mutex> hold(lock_);
  const double now = ZQP_clock_now();
  return (!account.empty() && locked("account:" + account, now)) || (!peer.empty() && locked("peer:" + peer, now));
}

void DRU_Login_Throttle::DRU_count_failure(const std::string &account, const std::string &peer) {
  std::lock_guard<std::mutex> hold(lock_);
  const double now = ZQP_clock_now();
  if (!account.empty()) fail("account:" + account, now);
  if (!peer.empty()) fail("peer:" + peer, now);
  prune(now);
}

void DRU_Login_Throttle::DRU_reset() {
  std::lock_guard<std::mutex> hold(lock_);
  entries_.clear();
}

uint32_t DRU_Login_Throttle::DRU_lockouts_of(const std::string &key) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.lockouts;
}

// The delegates' counting semaphore and hand-over lock. Waits always end
// after their time-out so a thread told to end is never left waiting.
#pragma once

#include <condition_variable>
#include <mutex>

struct NEV_Delegate_Sync {
  std::mutex lock;  // guards the delegate's record field
  std::mutex count_lock;
  std::condition_variable signalled;
  unsigned count = 0;

  // The waiter is told after the lock is let go, so that it does not wake
  // only to wait for the lock the signaller still holds.
  void signal() {
    {
      std::lock_guard<std::mutex> hold(count_lock);
      ++count;
    }
    signalled.notify_one();
  }
  // True when a signal was taken, false after `seconds` without one.
  bool wait_for(double seconds) {
    std::unique_lock<std::mutex> hold(count_lock);
    if (!signalled.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return count > 0; }))
      return false;
    --count;
    return true;
  }
};

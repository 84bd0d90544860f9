// The delegates' counting semaphore and hand-over lock. Waits always end
// after their time-out so a thread told to end is never left waiting.
#pragma once

#include <chrono>
#include <mutex>
#include <semaphore>

struct NEV_Delegate_Sync {
  std::mutex lock;  // guards the delegate's record field
  // Held by the thread while it works with its server (processing, the
  // reply, the finish); the server takes it to let go of the delegate.
  std::mutex server_lock;
  // A count on an atomic word: a signal with nobody waiting costs no
  // system call, and a waiter is woken without a lock to take after.
  std::counting_semaphore<> count{0};

  void signal() { count.release(); }
  // True when a signal was taken, false after `seconds` without one.
  bool wait_for(double seconds) {
    return count.try_acquire_for(std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<double>(seconds)));
  }
};

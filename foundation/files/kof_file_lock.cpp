#include "foundation/files/kof_file_lock.h"

#include <errno.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <thread>

bool KOF_lock_descriptor_within(int descriptor, double seconds, bool shared) {
  if (descriptor < 0) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  // Short pauses first (a holder that writes a record lets go within
  // milliseconds), longer ones while it keeps it.
  Clock::duration pause = std::chrono::microseconds(500);
  const Clock::duration longest = std::chrono::milliseconds(20);
  for (;;) {
    if (::flock(descriptor, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause = std::min(pause * 2, longest);
  }
}

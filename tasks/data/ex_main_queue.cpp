/*
 * Holds one process-wide queue of posted work, polls and timers, and runs all three in
 * EX_drain_main_queue. The mutex guards only the posted work, so other threads may post, while
 * polls and timers belong to the main thread. A drain runs the polls, then work until none is
 * left, then the timers due at that moment.
 */
#include "tasks/data/ex_main_queue.h"

#include "platform/ui/zqp_clock.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Timer {
  double period;
  double next;
  std::function<void()> tick;
};

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
  // Main thread only:
  std::map<uint64_t, Timer> timers;
  uint64_t next_id = 1;
  std::vector<std::function<bool()>> polls;
};

Queue &queue() {
  static Queue *q = new Queue;  // lives for the process: posts may come late
  return *q;
}

}  // namespace

void EX_post_to_main_queue(std::function<void()> work) {
  Queue &q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.work.push_back(std::move(work));
}

uint32_t EX_drain_main_queue() {
  Queue &q = queue();
  uint32_t ran = 0;
  // Polls first: they may queue the end of a fetch.
  std::vector<std::function<bool()>> polls;
  // Swapped out, so that a poll can add another while this loop runs; the new one waits for the
  // next drain.
  polls.swap(q.polls);
  for (auto &poll : polls)
    if (poll()) q.polls.push_back(std::move(poll));
  for (;;) {
    std::function<void()> work;
    {
      // The lock ends before work() runs, so the work can post more without a deadlock; this loop
      // runs that too.
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.work.empty()) break;
      work = std::move(q.work.front());
      q.work.pop_front();
    }
    work();
    ++ran;
  }
  double now = ZQP_clock_now();
  std::vector<uint64_t> due;
  for (auto &[id, timer] : q.timers)
    if (timer.next <= now) due.push_back(id);
  for (uint64_t id : due) {
    auto it = q.timers.find(id);
    if (it == q.timers.end()) continue;  // invalidated by an earlier tick
    // Counts from now, so a late drain fires a timer once instead of catching up on missed ticks.
    it->second.next = now + it->second.period;
    // A copy, since the tick may invalidate its own timer and destroy the stored function.
    std::function<void()> tick = it->second.tick;
    tick();
    ++ran;
  }
  return ran;
}

uint64_t EX_schedule_repeating_timer(double seconds, std::function<void()> tick) {
  Queue &q = queue();
  if (!(seconds > 0.0001)) seconds = 0.0001;
  uint64_t id = q.next_id++;
  q.timers[id] = Timer{seconds, ZQP_clock_now() + seconds, std::move(tick)};
  return id;
}

void EX_invalidate_timer(uint64_t id) { queue().timers.erase(id); }

uint32_t EX_timer_count() { return uint32_t(queue().timers.size()); }

void EX_add_main_queue_poll(std::function<bool()> poll) { queue().polls.push_back(std::move(poll)); }

// Worker threads for work that leaves the main thread: a pool of workers
// that run submitted tasks in any order, serial lanes that run their tasks
// one at a time in the order given (one per document, say) on a pool, and
// task groups whose members can be waited for with a time limit.
//
// Tasks are plain functions; what they touch is the caller's to keep safe.
// A pool that goes away first runs every task already submitted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using ZQP_Task = std::function<void()>;

class ZQP_Worker_Pool {
 public:
  // At least one worker.
  explicit ZQP_Worker_Pool(uint32_t workers);
  ~ZQP_Worker_Pool();
  ZQP_Worker_Pool(const ZQP_Worker_Pool &) = delete;
  ZQP_Worker_Pool &operator=(const ZQP_Worker_Pool &) = delete;

  // The process's shared pool, one worker per processor (2 to 8), made at
  // first use and kept to the end.
  static ZQP_Worker_Pool &shared();

  void submit(ZQP_Task task);
  uint32_t worker_count() const { return uint32_t(workers_.size()); }
  // Whether the calling thread is one of this pool's workers.
  bool runs_on_worker() const;

 private:
  void work();
  mutable std::mutex lock_;
  std::condition_variable ready_;
  std::deque<ZQP_Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Runs its tasks one after another, in submission order, on a pool's
// workers (never two at once). Going away waits for the tasks submitted.
class ZQP_Serial_Lane {
 public:
  explicit ZQP_Serial_Lane(ZQP_Worker_Pool &pool);
  ~ZQP_Serial_Lane();
  ZQP_Serial_Lane(const ZQP_Serial_Lane &) = delete;
  ZQP_Serial_Lane &operator=(const ZQP_Serial_Lane &) = delete;

  void submit(ZQP_Task task);
  // Blocks until every task submitted so far has run.
  void drain();

 private:
  struct State;
  void run_next();
  ZQP_Worker_Pool &pool_;
  std::shared_ptr<State> state_;
};

// Counts members entered and not yet left; waiting blocks until none is
// left or the time limit passes.
class ZQP_Task_Group {
 public:
  void enter();
  void leave();
  // True when no member is outstanding, within `seconds` (0 only looks).
  bool wait_for(double seconds);
  uint32_t outstanding() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable empty_;
  uint32_t outstanding_ = 0;
};

// Enters the group, runs the task on the pool, leaves the group after it.
void ZQP_group_submit(ZQP_Task_Group &group, ZQP_Worker_Pool &pool, ZQP_Task task);

/*
 * Runs tasks on pool threads that share one queue, and builds serial lanes and waitable groups on
 * top. A lane has at most one task in the pool at a time, and finishing it submits the next, so
 * lanes need no thread of their own. Pools must outlive the lanes that use them, and groups must
 * outlive their submitted tasks. Tasks must not throw, since nothing here catches an exception
 * before it leaves the worker thread.
 */
#include "platform/dispatch/zqp_dispatch.h"

#include <algorithm>
#include <chrono>

#include "platform/cpu/zqp_usable_processors.h"

ZQP_Worker_Pool::ZQP_Worker_Pool(uint32_t workers) {
  workers = std::max<uint32_t>(workers, 1);
  workers_.reserve(workers);
  for (uint32_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

ZQP_Worker_Pool::~ZQP_Worker_Pool() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set under the lock so that a worker cannot miss it between testing its condition and going
    // to sleep.
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread &worker : workers_)
    if (worker.joinable()) worker.join();
}

ZQP_Worker_Pool &ZQP_Worker_Pool::shared() {
  static ZQP_Worker_Pool *pool = [] {
    const uint32_t processors = ZQP_usable_processor_count();
    // One processor still gives 2 workers, and 16 give 8. The pool is never deleted, so no join
    // takes place at process exit.
    return new ZQP_Worker_Pool(std::clamp<uint32_t>(processors, 2, 8));
  }();
  return *pool;
}

void ZQP_Worker_Pool::submit(ZQP_Task task) {
  if (!task) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

bool ZQP_Worker_Pool::runs_on_worker() const {
  const std::thread::id me = std::this_thread::get_id();
  return std::any_of(workers_.begin(), workers_.end(), [&](const std::thread &t) { return t.get_id() == me; });
}

void ZQP_Worker_Pool::work() {
  for (;;) {
    ZQP_Task task;
    {
      std::unique_lock<std::mutex> guard(lock_);
      ready_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
      // The queue is tested rather than stopping_, so tasks left at shutdown still run, as do
      // those that a running task adds.
      if (tasks_.empty()) return;  // stopping, and nothing left to run
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

// ---- Serial lanes ----

struct ZQP_Serial_Lane::State {
  std::mutex lock;
  std::condition_variable idle;
  std::deque<ZQP_Task> tasks;
  bool running = false;  // a task of the lane is on a worker
};

ZQP_Serial_Lane::ZQP_Serial_Lane(ZQP_Worker_Pool &pool) : pool_(pool), state_(std::make_shared<State>()) {}

ZQP_Serial_Lane::~ZQP_Serial_Lane() { drain(); }

void ZQP_Serial_Lane::submit(ZQP_Task task) {
  if (!task) return;
  bool start = false;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->tasks.push_back(std::move(task));
    // Only the submit that finds the lane idle starts the chain; later ones just queue, and the
    // running chain picks their tasks up.
    if (!state_->running) start = state_->running = true;
  }
  if (start) run_next();
}

// Hands the lane's next task to the pool; the task, when done, hands on the
// one after it, so at most one runs at a time.
void ZQP_Serial_Lane::run_next() {
  // The closures hold the state, not the lane, because the last step may still be unlocking it
  // after drain() has let the lane be destroyed.
  std::shared_ptr<State> state = state_;
  ZQP_Worker_Pool *pool = &pool_;
  struct Runner {
    static void step(std::shared_ptr<State> state, ZQP_Worker_Pool *pool) {
      ZQP_Task task;
      {
        std::lock_guard<std::mutex> guard(state->lock);
        if (state->tasks.empty()) {
          state->running = false;
          state->idle.notify_all();
          return;
        }
        task = std::move(state->tasks.front());
        state->tasks.pop_front();
      }
      pool->submit([state, pool, task = std::move(task)] {
        task();
        step(state, pool);
      });
    }
  };
  Runner::step(state, pool);
}

void ZQP_Serial_Lane::drain() {
  std::unique_lock<std::mutex> guard(state_->lock);
  // Must not be called from one of the lane's own tasks: running stays true until that task
  // returns.
  state_->idle.wait(guard, [this] { return !state_->running; });
}

// ---- Groups ----

void ZQP_Task_Group::enter() {
  std::lock_guard<std::mutex> guard(lock_);
  ++outstanding_;
}

void ZQP_Task_Group::leave() {
  std::lock_guard<std::mutex> guard(lock_);
  if (outstanding_ == 0) return;  // more leaves than enters: ignored
  // Notifying under the lock means a waiter cannot return, and perhaps destroy the group, before
  // the notification is made.
  if (--outstanding_ == 0) empty_.notify_all();
}

bool ZQP_Task_Group::wait_for(double seconds) {
  std::unique_lock<std::mutex> guard(lock_);
  // Written this way round so that NaN, like zero and negative values, only looks. The cap below
  // keeps a huge limit from overflowing the clock's range.
  if (!(seconds > 0)) return outstanding_ == 0;
  const auto limit = std::chrono::duration<double>(std::min(seconds, 1e7));
  return empty_.wait_for(guard, limit, [this] { return outstanding_ == 0; });
}

uint32_t ZQP_Task_Group::outstanding() const {
  std::lock_guard<std::mutex> guard(lock_);
  return outstanding_;
}

void ZQP_group_submit(ZQP_Task_Group &group, ZQP_Worker_Pool &pool, ZQP_Task task) {
  // Entered before the task is queued, so a wait that follows cannot see an empty group too early.
  // An empty task still enters and leaves, which keeps the count balanced.
  group.enter();
  pool.submit([&group, task = std::move(task)] {
    if (task) task();
    group.leave();
  });
}

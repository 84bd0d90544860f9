/*
 * Hands work from other threads to the main thread through a job queue and a run-loop port. post
 * queues a job and sends one message; the port's handler, run_next, takes one job for it. A
 * waiting caller sleeps on the finished condition until its job is done or withdrawn.
 */
#include "platform/ui/window/zqp_main_thread.h"

#include "platform/log/zqp_system_log.h"
#include "platform/ui/zqp_run_loop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {
// The flags change under the state's lock. A job is either started or withdrawn, never both, which
// is what lets a timed-out caller know whether its work can still run.
struct Job {
  std::function<void()> work;
  bool withdrawn = false;
  bool started = false;
  bool done = false;
};

struct Main_Thread {
  std::mutex lock;
  std::condition_variable finished;
  std::thread::id id = std::this_thread::get_id();
  std::shared_ptr<ZQP_Port> port;  // set while marked
  std::deque<std::shared_ptr<Job>> jobs;
};

Main_Thread &state() {
  static Main_Thread *s = new Main_Thread;  // lives as long as the process
  return *s;
}

// Runs one queued job (the port's handler, on the main thread).
void run_next() {
  Main_Thread &s = state();
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.jobs.empty()) return;
    job = s.jobs.front();
    s.jobs.pop_front();
    // A job withdrawn on time-out stays queued until its own message takes it out here.
    if (job->withdrawn) return;
    job->started = true;
  }
  // The lock is not held while the work runs, because the work may itself ask for the main thread
  // or post more jobs, and the mutex is not recursive.
  job->work();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    job->done = true;
  }
  s.finished.notify_all();
}

// Queues the job; false when no main-thread loop takes work.
bool post(const std::shared_ptr<Job> &job) {
  Main_Thread &s = state();
  std::shared_ptr<ZQP_Port> port;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    port = s.port;
    if (!port) return false;
    s.jobs.push_back(job);
  }
  return port->send("job");
}

// Loads with the layer: the loading thread is the main thread.
const bool g_loaded = (state(), true);
}  // namespace

// Until a thread is marked there is no port, so post answers false and work from other threads is
// not queued.
extern "C" void ZQP_mark_main_thread(void) {
  Main_Thread &s = state();
  auto port = std::make_shared<ZQP_Port>();
  port->set_handler([](const std::string &) { run_next(); });
  std::shared_ptr<ZQP_Port> old;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.id = std::this_thread::get_id();
    old = s.port;
    s.port = port;
  }
  if (old) old->invalidate();
  ZQP_Run_Loop::current().add_port(port, ZQP_MODE_COMMON);
}

extern "C" void ZQP_unmark_main_thread(void) {
  Main_Thread &s = state();
  std::shared_ptr<ZQP_Port> old;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    old = s.port;
    s.port.reset();
    for (auto &job : s.jobs) job->withdrawn = true;
    s.jobs.clear();
  }
  // Wakes callers whose jobs were just withdrawn, so they return false without sitting out their
  // timeout.
  s.finished.notify_all();
  if (old) {
    old->invalidate();
    if (std::this_thread::get_id() == s.id) ZQP_Run_Loop::current().remove_port(old, ZQP_MODE_COMMON);
  }
}

extern "C" int ZQP_is_main_thread(void) {
  Main_Thread &s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  return std::this_thread::get_id() == s.id;
}

bool ZQP_perform_on_main_thread_and_wait(const std::function<void()> &work, double timeout, const char *what) {
  if (ZQP_is_main_thread()) {
    work();
    return true;
  }
  Main_Thread &s = state();
  auto job = std::make_shared<Job>();
  job->work = work;
  bool ran = false;
  if (post(job)) {
    std::unique_lock<std::mutex> hold(s.lock);
    s.finished.wait_for(hold, std::chrono::duration<double>(timeout < 0 ? 0 : timeout),
                        [&] { return job->done || job->withdrawn; });
    // This wait can outlast the timeout: with 1 second allowed, work that starts at 0.9 and takes
    // 3 returns at 3.9, with true.
    if (job->started) {
      // Already running: the work uses the caller's data, so it finishes.
      s.finished.wait(hold, [&] { return job->done; });
    } else {
      job->withdrawn = true;  // still queued: it must never run later
    }
    ran = job->done;
  }
  if (!ran) {
    std::string line = "Main-thread request timed out: ";
    line += what ? what : "(unnamed)";
    ZQP_system_log(line.c_str());
  }
  return ran;
}

bool ZQP_perform_on_main_thread(std::function<void()> work) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  return post(job);
}

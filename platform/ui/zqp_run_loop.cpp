/*
 * Runs timers, deferred requests and port messages on the thread that owns the loop. Sources are
 * added under a mode, and a pass in some mode handles its sources in a fixed order: due timers,
 * then requests, then one message per port. The run methods repeat passes until a limit, until
 * stop(), or until no source is left. Ports have a lock and may be sent to from other threads; the
 * loop's own lists have none. With the virtual clock nothing sleeps, and run() moves time to the
 * next timer itself.
 */
#include "platform/ui/zqp_run_loop.h"

#include "platform/ui/zqp_clock.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// Timers and ports.

ZQP_Timer::ZQP_Timer(double interval, bool repeats, std::function<void(ZQP_Timer &)> fire,
                     void *user_info)
    : interval_(interval > 0 ? interval : 0), repeats_(repeats), fire_(std::move(fire)),
      user_info_(user_info) {}

void ZQP_Timer::fire() {
  if (!valid_) return;
  // Made invalid before the action runs, so a loop run from inside the action does not fire a
  // one-shot timer again.
  if (!repeats_) valid_ = false;
  if (fire_) fire_(*this);
}

void ZQP_Timer::invalidate() {
  valid_ = false;
  fire_ = nullptr;
}

struct ZQP_Port::Inner {
  mutable std::mutex lock;
  std::deque<std::string> messages;
  std::function<void(const std::string &)> handler;
  bool valid = true;
};

ZQP_Port::ZQP_Port() : inner_(new Inner) {}
ZQP_Port::~ZQP_Port() = default;

void ZQP_Port::set_handler(std::function<void(const std::string &)> handler) {
  std::lock_guard<std::mutex> hold(inner_->lock);
  inner_->handler = std::move(handler);
}

bool ZQP_Port::send(const std::string &message) {
  std::lock_guard<std::mutex> hold(inner_->lock);
  if (!inner_->valid) return false;
  inner_->messages.push_back(message);
  return true;
}

bool ZQP_Port::is_valid() const {
  std::lock_guard<std::mutex> hold(inner_->lock);
  return inner_->valid;
}

void ZQP_Port::invalidate() {
  std::lock_guard<std::mutex> hold(inner_->lock);
  inner_->valid = false;
  inner_->messages.clear();
}

size_t ZQP_Port::pending() const {
  std::lock_guard<std::mutex> hold(inner_->lock);
  return inner_->messages.size();
}

// Takes one message and a copy of the handler under the lock, then calls the handler with the lock
// released, so the handler may send to or invalidate this same port without deadlock. With no
// handler set the message is used up and the answer is still true.
bool ZQP_Port::deliver_one() {
  std::string message;
  std::function<void(const std::string &)> handler;
  {
    std::lock_guard<std::mutex> hold(inner_->lock);
    if (!inner_->valid || inner_->messages.empty()) return false;
    message = std::move(inner_->messages.front());
    inner_->messages.pop_front();
    handler = inner_->handler;
  }
  if (handler) handler(message);
  return true;
}

// ---------------------------------------------------------------------------
// The loop.

namespace {

// ZQP_MODE_COMMON is a way to schedule, standing for three modes: a common timer runs in
// ZQP_MODE_DEFAULT, but a default timer does not run in ZQP_MODE_MODAL_PANEL.
bool mode_includes(ZQP_Run_Loop_Mode scheduled, ZQP_Run_Loop_Mode running) {
  if (scheduled == running) return true;
  return scheduled == ZQP_MODE_COMMON &&
         (running == ZQP_MODE_DEFAULT || running == ZQP_MODE_MODAL_PANEL ||
          running == ZQP_MODE_EVENT_TRACKING);
}

struct Timer_Entry {
  std::shared_ptr<ZQP_Timer> timer;
  ZQP_Run_Loop_Mode mode;
};

struct Port_Entry {
  std::shared_ptr<ZQP_Port> port;
  ZQP_Run_Loop_Mode mode;
};

struct Perform_Entry {
  std::function<void()> work;
  const void *target;
  std::string name;
  const void *argument;
  uint32_t order;
  uint64_t sequence;
  ZQP_Run_Loop_Mode mode;
};

}  // namespace

// The lists have no lock, so they are to be touched on the loop's own thread. Timer and port
// entries share ownership and keep their objects alive until they are dropped.
struct ZQP_Run_Loop::Inner {
  std::vector<Timer_Entry> timers;
  std::vector<Port_Entry> ports;
  std::vector<Perform_Entry> performs;
  uint64_t sequence = 0;
  ZQP_Run_Loop_Mode mode = ZQP_MODE_NONE;
  bool stopped = false;

  void drop_invalid() {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const Timer_Entry &e) { return !e.timer->is_valid(); }),
                 timers.end());
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [](const Port_Entry &e) { return !e.port->is_valid(); }),
                ports.end());
  }

  bool has_sources(ZQP_Run_Loop_Mode m) {
    drop_invalid();
    for (auto &e : timers)
      if (mode_includes(e.mode, m)) return true;
    for (auto &e : ports)
      if (mode_includes(e.mode, m)) return true;
    for (auto &e : performs)
      if (mode_includes(e.mode, m)) return true;
    return false;
  }

  // Answers 0 when no valid timer is scheduled for the mode, so callers must test for 0 before
  // using it as a date.
  double next_timer_date(ZQP_Run_Loop_Mode m) {
    double next = 0;
    for (auto &e : timers)
      if (e.timer->is_valid() && mode_includes(e.mode, m) && (next == 0 || e.timer->fire_date() < next))
        next = e.timer->fire_date();
    return next;
  }

  // Fires due timers, runs pending requests, delivers port messages;
  // answers how many things ran (stops after one when `single`).
  uint32_t pass(ZQP_Run_Loop_Mode m, bool single) {
    uint32_t handled = 0;
    const double now = ZQP_clock_now();
    // Timers (a copy: actions may add or invalidate timers).
    std::vector<std::shared_ptr<ZQP_Timer>> due;
    for (auto &e : timers)
      if (e.timer->is_valid() && mode_includes(e.mode, m) && e.timer->fire_date() <= now) due.push_back(e.timer);
    for (auto &timer : due) {
      if (!timer->is_valid()) continue;
      if (timer->repeats()) {
        // Missed firings are skipped, never caught up.
        double next = timer->fire_date() + timer->interval();
        // Due at 10 with interval 2 and now 15: 12 has passed too, so the next firing is at 17.
        // The date is set before the action runs, which lets the action choose another.
        if (next <= now) next = now + timer->interval();
        timer->set_fire_date(next);
      }
      timer->fire();
      ++handled;
      if (single) return handled;
    }
    // Perform requests of this mode, lowest order first, then in arrival order.
    std::vector<Perform_Entry> ready;
    for (auto it = performs.begin(); it != performs.end();) {
      if (mode_includes(it->mode, m)) {
        // Moved out of the list first: work that asks for another request appends to performs, and
        // the new one waits for a later pass.
        ready.push_back(std::move(*it));
        it = performs.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(ready.begin(), ready.end(), [](const Perform_Entry &a, const Perform_Entry &b) {
      // Orders 5, 1, 5 with sequences 0, 1, 2 run as sequences 1, 0, 2.
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (auto &p : ready) {
      if (p.work) p.work();
      ++handled;
    }
    // Ports: one message each.
    std::vector<std::shared_ptr<ZQP_Port>> ready_ports;
    for (auto &e : ports)
      if (mode_includes(e.mode, m)) ready_ports.push_back(e.port);
    // Walks a copy, because a handler may add or remove ports.
    for (auto &port : ready_ports) {
      if (port->deliver_one()) {
        ++handled;
        if (single) return handled;
      }
    }
    drop_invalid();
    return handled;
  }
};

ZQP_Run_Loop &ZQP_Run_Loop::current() {
  thread_local ZQP_Run_Loop loop;
  return loop;
}

ZQP_Run_Loop::ZQP_Run_Loop() : inner_(new Inner) {}
ZQP_Run_Loop::~ZQP_Run_Loop() = default;

void ZQP_Run_Loop::add_timer(const std::shared_ptr<ZQP_Timer> &timer, ZQP_Run_Loop_Mode mode) {
  if (!timer || !timer->is_valid() || mode == ZQP_MODE_NONE) return;
  // Timers invalidated since the loop last ran go first: a loop that is
  // only added to (one whose owner never runs it) holds no more than its
  // live timers.
  inner_->drop_invalid();
  for (auto &e : inner_->timers)
    if (e.timer == timer && e.mode == mode) return;
  // A fire date of 0 means not yet set: with interval 5, a timer added at 100 is due at 105. A
  // timer that has a date keeps it, also when added under a second mode.
  if (timer->fire_date() == 0) timer->set_fire_date(ZQP_clock_now() + timer->interval());
  inner_->timers.push_back({timer, mode});
}

void ZQP_Run_Loop::add_port(const std::shared_ptr<ZQP_Port> &port, ZQP_Run_Loop_Mode mode) {
  if (!port || mode == ZQP_MODE_NONE) return;
  for (auto &e : inner_->ports)
    if (e.port == port && e.mode == mode) return;
  inner_->ports.push_back({port, mode});
}

void ZQP_Run_Loop::remove_port(const std::shared_ptr<ZQP_Port> &port, ZQP_Run_Loop_Mode mode) {
  auto &ports = inner_->ports;
  ports.erase(std::remove_if(ports.begin(), ports.end(),
                             [&](const Port_Entry &e) { return e.port == port && e.mode == mode; }),
              ports.end());
}

void ZQP_Run_Loop::perform(std::function<void()> work, const void *target, const std::string &name,
                           const void *argument, uint32_t order, ZQP_Run_Loop_Mode mode) {
  if (mode == ZQP_MODE_NONE) return;
  inner_->performs.push_back({std::move(work), target, name, argument, order, inner_->sequence++, mode});
}

uint32_t ZQP_Run_Loop::cancel_perform(const void *target, const std::string &name, const void *argument) {
  auto &performs = inner_->performs;
  const size_t before = performs.size();
  performs.erase(std::remove_if(performs.begin(), performs.end(),
                                [&](const Perform_Entry &e) {
                                  return e.target == target && e.name == name && e.argument == argument;
                                }),
                 performs.end());
  return static_cast<uint32_t>(before - performs.size());
}

// False means the mode cannot be run or has no sources, true that it was run, even if nothing was
// handled before the limit.
bool ZQP_Run_Loop::run_mode_before(ZQP_Run_Loop_Mode mode, double limit) {
  if (mode == ZQP_MODE_NONE || mode == ZQP_MODE_COMMON || !inner_->has_sources(mode)) return false;
  // Work may run the loop again in another mode; putting the outer mode back keeps current_mode()
  // right after a nested run.
  const ZQP_Run_Loop_Mode outer = inner_->mode;
  inner_->mode = mode;
  uint32_t handled = inner_->pass(mode, false);
  // On a real clock, wait for the next timer while the limit allows.
  while (!handled && !ZQP_clock_is_virtual()) {
    const double now = ZQP_clock_now();
    if (limit <= now) break;
    double wake = inner_->next_timer_date(mode);
    wake = wake == 0 ? limit : std::min(wake, limit);
    // With now 100, limit 101 and a timer at 100.02 the pause is 0.02. With no timer it is 0.05,
    // the cap that lets messages from other threads be noticed soon.
    const double pause = std::min(wake - now, 0.05);
    if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
    handled = inner_->pass(mode, false);
  }
  inner_->mode = outer;
  return true;
}

void ZQP_Run_Loop::run_until(double date) {
  // The body runs before the date is tested, so a date already past still gets one pass. On the
  // virtual clock there is at most one.
  do {
    if (!run_mode_before(ZQP_MODE_DEFAULT, date)) break;
  } while (ZQP_clock_now() < date && !ZQP_clock_is_virtual());
}

void ZQP_Run_Loop::accept_input(ZQP_Run_Loop_Mode mode, double) {
  if (mode == ZQP_MODE_NONE || mode == ZQP_MODE_COMMON) return;
  const ZQP_Run_Loop_Mode outer = inner_->mode;
  inner_->mode = mode;
  inner_->pass(mode, true);
  inner_->mode = outer;
}

double ZQP_Run_Loop::limit_date(ZQP_Run_Loop_Mode mode) {
  inner_->drop_invalid();
  return inner_->next_timer_date(mode);
}

void ZQP_Run_Loop::run() {
  inner_->stopped = false;
  while (!inner_->stopped && inner_->has_sources(ZQP_MODE_DEFAULT)) {
    if (ZQP_clock_is_virtual()) {
      const ZQP_Run_Loop_Mode outer = inner_->mode;
      inner_->mode = ZQP_MODE_DEFAULT;
      const uint32_t handled = inner_->pass(ZQP_MODE_DEFAULT, false);
      inner_->mode = outer;
      // Work just done may have queued more for the same moment, so time stands still until a pass
      // handles nothing.
      if (handled || inner_->stopped) continue;
      const double next = inner_->next_timer_date(ZQP_MODE_DEFAULT);
      if (next == 0) break;  // only idle ports are left
      const double now = ZQP_clock_now();
      // At 100 with the next timer at 107.5 the clock jumps by 7.5, and the next pass fires it.
      if (next > now) ZQP_clock_advance(next - now);
    } else {
      run_mode_before(ZQP_MODE_DEFAULT, ZQP_clock_now() + 0.05);
    }
  }
}

// Takes effect between passes: the pass under way is finished first.
void ZQP_Run_Loop::stop() { inner_->stopped = true; }

ZQP_Run_Loop_Mode ZQP_Run_Loop::current_mode() const { return inner_->mode; }

size_t ZQP_Run_Loop::timer_count() {
  inner_->drop_invalid();
  return inner_->timers.size();
}

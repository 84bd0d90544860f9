// The headless run loop: one per thread, with modes, timers, ports and
// perform requests, on the layer's clock (zqp_clock.h) so tests can drive
// time. A real desktop back end would place its own loop under the same
// interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Run-loop modes. Items added in the common mode run in the default, modal
// panel and event tracking modes.
enum ZQP_Run_Loop_Mode : uint32_t {
  ZQP_MODE_NONE = 0,
  ZQP_MODE_DEFAULT = 1,
  ZQP_MODE_COMMON = 2,
  ZQP_MODE_CONNECTION_REPLY = 3,
  ZQP_MODE_MODAL_PANEL = 4,
  ZQP_MODE_EVENT_TRACKING = 5,
};

// A timer: fires `fire` every interval (or once), from the loops it is in.
class ZQP_Timer {
 public:
  ZQP_Timer(double interval, bool repeats, std::function<void(ZQP_Timer &)> fire, void *user_info);
  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  bool is_valid() const { return valid_; }
  void *user_info() const { return user_info_; }
  double fire_date() const { return fire_date_; }
  void set_fire_date(double date) { fire_date_ = date; }
  // Fires now (whatever the date); a one-shot timer is then invalid.
  void fire();
  void invalidate();

 private:
  double interval_;
  bool repeats_;
  bool valid_ = true;
  double fire_date_ = 0;
  std::function<void(ZQP_Timer &)> fire_;
  void *user_info_;
};

// A port: messages sent to it are handed to its handler by the loops it
// is in, one per pass, in order.
class ZQP_Port {
 public:
  ZQP_Port();
  ~ZQP_Port();
  void set_handler(std::function<void(const std::string &)> handler);
  bool send(const std::string &message);  // false once invalid
  bool is_valid() const;
  void invalidate();
  size_t pending() const;
  // Hands the oldest message to the handler; false when none.
  bool deliver_one();

 private:
  struct Inner;
  std::unique_ptr<Inner> inner_;
};

class ZQP_Run_Loop {
 public:
  // The calling thread's loop (made on first use).
  static ZQP_Run_Loop &current();
  ZQP_Run_Loop();
  ~ZQP_Run_Loop();

  // Schedules the timer (first firing one interval from now).
  void add_timer(const std::shared_ptr<ZQP_Timer> &timer, ZQP_Run_Loop_Mode mode);
  void add_port(const std::shared_ptr<ZQP_Port> &port, ZQP_Run_Loop_Mode mode);
  void remove_port(const std::shared_ptr<ZQP_Port> &port, ZQP_Run_Loop_Mode mode);
  // Runs `work` at a later pass in the mode, lower orders first; `target`,
  // `name` and `argument` identify the request for cancelling.
  void perform(std::function<void()> work, const void *target, const std::string &name,
               const void *argument, uint32_t order, ZQP_Run_Loop_Mode mode);
  // Cancels every pending request of the three; answers how many.
  uint32_t cancel_perform(const void *target, const std::string &name, const void *argument);

  // One pass in the mode, waiting (on a real clock) until something
  // happened or `limit` passed: false when the mode has nothing to run.
  bool run_mode_before(ZQP_Run_Loop_Mode mode, double limit);
  // Passes in the default mode until `date`.
  void run_until(double date);
  // Like a pass, but returns after the first port message or timer.
  void accept_input(ZQP_Run_Loop_Mode mode, double limit);
  // When the next timer of the mode fires; 0 when it has none.
  double limit_date(ZQP_Run_Loop_Mode mode);
  // Runs in the default mode until stopped or nothing is left; on a
  // virtual clock the clock jumps to each next timer.
  void run();
  void stop();
  // The mode of the pass under way, or NONE.
  ZQP_Run_Loop_Mode current_mode() const;
  size_t timer_count();

 private:
  struct Inner;
  std::unique_ptr<Inner> inner_;
};

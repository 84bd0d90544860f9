// Threads, locks and timing: the one place of the system that starts
// threads, the mutual-exclusion lock, and the time-value functions.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;

// Starts detached threads that send one operation to a target, sleeps the
// calling thread, and tells whether the process has gone multithreaded.
// Its instances carry no state.
class KOF_Thread : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Thread)

  KOF_Thread *KOF_init() override;

  // The calling thread's own thread object (made on first ask, released
  // when the thread ends).
  static KOF_Thread *get_KOF_current_thread();
  // Starts a detached thread that sends `selector` with `object` to
  // `target` (a one-object-argument operation, or one without argument).
  // Target and argument are kept alive until the operation returns; the
  // thread opens no autorelease scope of its own.
  static void KOF_detach_selector_to_target_with_object(ZQ_Selector selector, ZQ_Root *target,
                                                        ZQ_Root *object);
  // Whether this process has ever started a second thread through this class.
  static bool KOF_is_multithreaded();
  // Suspends the calling thread; an interrupted sleep returns early.
  static void KOF_sleep_for_time(KOF_Time_Value duration);
  // Sleeps until the moment the date names (its seconds since 1970);
  // a date in the past returns at once.
  static void KOF_sleep_until_date(KOF_Date *date);
  // Ends the calling thread.
  static void KOF_exit_thread();
};

struct KOF_Lock_Mutex;

// A non-recursive lock: one holder at a time, no time-out.
class KOF_Lock : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Lock)

  // The lock, created by KOF_init and owned.
  KOF_Lock_Mutex *lock = nullptr;

  KOF_Lock *KOF_init() override;
  // Waits while another thread holds the lock, then takes it.
  void KOF_lock();
  // Gives the lock back; only the holding thread may call it.
  void KOF_unlock();

 protected:
  ~KOF_Lock() override;
};

// An object that holds one time value, the current time when made.
class KOF_Moment : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Moment)

  KOF_Time_Value time_value = {0, 0};

  KOF_Moment *KOF_init() override;
  KOF_Moment *KOF_init_with_time_value(KOF_Time_Value value);
  void KOF_set_to_now();
  bool KOF_is_equal_to_moment(KOF_Moment *other) const;
  KOF_Time_Value get_KOF_time_value() const { return time_value; }
  void set_KOF_time_value(KOF_Time_Value value) { time_value = value; }
};

// The time of day from the system clock, microsecond resolution:
// second since 1970, nanosecond = microseconds x 1000.
extern "C" KOF_Time_Value KOF_current_time(void);
// The record of the two values as given (not normalised).
extern "C" KOF_Time_Value KOF_make_time_value(uint64_t second, uint64_t nanosecond);
// second + nanosecond x 1e-9.
extern "C" double KOF_time_value_to_seconds(uint64_t second, uint64_t nanosecond);
// Whole seconds and the nanoseconds of the rest, both truncated (seconds >= 0).
extern "C" KOF_Time_Value KOF_seconds_to_time_value(double seconds);
extern "C" bool KOF_time_values_equal(uint64_t second_a, uint64_t nanosecond_a, uint64_t second_b,
                                      uint64_t nanosecond_b);
// Sleeps for the duration; 0, or -1 when interrupted or when the
// nanosecond count is 1,000,000,000 or more.
extern "C" int KOF_sleep_for_time(uint32_t second, uint32_t nanosecond);

// One-time set-up of the thread, lock and moment classes: nothing to build.
extern "C" void KOF_thread_class_setup(int32_t mode);

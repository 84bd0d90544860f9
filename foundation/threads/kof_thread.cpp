/*
 * Runs selectors on detached threads, keeps one thread object per thread, wraps a mutex as an
 * object and converts between clock time, seconds and time values. A detached call holds its own
 * references to target and argument until it ends, so nobody has to wait for it or keep them
 * alive. Time values are pairs of unsigned seconds and nanoseconds since 1970 when read from the
 * clock, and KOF_Moment stores one such pair.
 */
#include "foundation/threads/kof_thread.h"

#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>

struct KOF_Lock_Mutex {
  std::mutex mutex;
};

namespace {

std::atomic<bool> g_went_multithreaded{false};

// Holds the calling thread's thread object until the thread ends.
struct Current_Thread_Holder {
  KOF_Thread *thread = nullptr;
  ~Current_Thread_Holder() { ZQ_RELEASE(thread); }
};
// One holder exists per thread; get_KOF_current_thread fills it on first use, and it gives up its
// reference when the thread ends.
thread_local Current_Thread_Holder t_current_thread;

// Keeps a detached thread's target and argument alive while it runs,
// also when the thread ends early through KOF_exit_thread.
struct Detached_Call {
  ZQ_Selector selector;
  ZQ_Root *target;
  ZQ_Root *object;
  // Balances the retains made in KOF_detach_selector_to_target_with_object.
  ~Detached_Call() {
    if (target) target->KOF_release();
    if (object) object->KOF_release();
  }
  void run() {
    const ZQ_Method_Entry *e = target->get_KOF_class()->KOF_instance_method_for_selector(selector);
    // A method found to take no arguments is called without the object. If no entry is found, the
    // call goes through the form with an object.
    if (e && e->argument_count() == 0)
      target->KOF_perform_selector(selector);
    else
      target->KOF_perform_selector_with_object(selector, object);
  }
};

}  // namespace

ZQ_DEFINE_CLASS(KOF_Thread, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOF_Lock, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOF_Moment, ZQ_Root, {}, {})

// ---- KOF_Thread

KOF_Thread *KOF_Thread::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

KOF_Thread *KOF_Thread::get_KOF_current_thread() {
  if (!t_current_thread.thread) t_current_thread.thread = (new KOF_Thread)->KOF_init();
  return t_current_thread.thread;
}

void KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_Selector selector, ZQ_Root *target,
                                                           ZQ_Root *object) {
  if (!selector || !target) return;
  // Retained before the thread starts, since the caller may release its own references as soon as
  // this method returns.
  target->KOF_retain();
  if (object) object->KOF_retain();
  auto *call = new Detached_Call{selector, target, object};
  g_went_multithreaded.store(true, std::memory_order_relaxed);
  std::thread([call]() {
    // The call object is freed also when the operation ends its thread.
    struct Owner {
      Detached_Call *call;
      ~Owner() { delete call; }
    } owner{call};
    call->run();
  }).detach();
}

bool KOF_Thread::KOF_is_multithreaded() { return g_went_multithreaded.load(std::memory_order_relaxed); }

void KOF_Thread::KOF_sleep_for_time(KOF_Time_Value duration) {
  struct timespec request;
  request.tv_sec = static_cast<time_t>(duration.second);
  request.tv_nsec = static_cast<long>(duration.nanosecond);
  // The result is ignored, so a signal handled during the sleep can end it early.
  nanosleep(&request, nullptr);
}

void KOF_Thread::KOF_sleep_until_date(KOF_Date *date) {
  if (!date) return;
  double target = date->get_KOF_seconds_since_1970();
  // An infinite or NaN date returns at once instead of waiting forever.
  if (!std::isfinite(target)) return;
  // Sleep in pieces so that a wall-clock change is followed.
  for (;;) {
    KOF_Time_Value now = KOF_current_time();
    double left = target - KOF_time_value_to_seconds(now.second, now.nanosecond);
    if (left <= 0) return;
    // A wait of 2.5 seconds becomes pieces of about 1, 1 and 0.5, with the clock read again before
    // each.
    if (left > 1.0) left = 1.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
}

void KOF_Thread::KOF_exit_thread() { pthread_exit(nullptr); }

// ---- KOF_Lock

KOF_Lock *KOF_Lock::KOF_init() {
  ZQ_Root::KOF_init();
  if (!lock) lock = new KOF_Lock_Mutex;
  return this;
}

KOF_Lock::~KOF_Lock() { delete lock; }

void KOF_Lock::KOF_lock() {
  // std::mutex isn't recursive: a thread must not lock again while it holds the lock, and only the
  // holder may unlock.
  if (lock) lock->mutex.lock();
}

void KOF_Lock::KOF_unlock() {
  if (lock) lock->mutex.unlock();
}

// ---- KOF_Moment

KOF_Moment *KOF_Moment::KOF_init() {
  ZQ_Root::KOF_init();
  time_value = KOF_current_time();
  return this;
}

KOF_Moment *KOF_Moment::KOF_init_with_time_value(KOF_Time_Value value) {
  ZQ_Root::KOF_init();
  time_value = value;
  return this;
}

void KOF_Moment::KOF_set_to_now() { time_value = KOF_current_time(); }

bool KOF_Moment::KOF_is_equal_to_moment(KOF_Moment *other) const {
  return other && other->time_value.second == time_value.second &&
         other->time_value.nanosecond == time_value.nanosecond;
}

// ---- time functions

extern "C" KOF_Time_Value KOF_current_time(void) {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  // A clock before 1970 is taken as 0, as the unsigned casts below would turn a negative count
  // into a huge one.
  if (micro < 0) micro = 0;
  KOF_Time_Value value;
  value.second = static_cast<uint64_t>(micro / 1000000);
  // 1234567 microseconds become 1 second and 234567000 nanoseconds, so the last three digits are
  // zero.
  value.nanosecond = static_cast<uint64_t>(micro % 1000000) * 1000u;
  return value;
}

extern "C" KOF_Time_Value KOF_make_time_value(uint64_t second, uint64_t nanosecond) {
  return KOF_Time_Value{second, nanosecond};
}

extern "C" double KOF_time_value_to_seconds(uint64_t second, uint64_t nanosecond) {
  // A double near 1.7e9 seconds has steps of about 0.24 microseconds, so finer nanoseconds are
  // lost.
  return static_cast<double>(nanosecond) * 1e-9 + static_cast<double>(second);
}

extern "C" KOF_Time_Value KOF_seconds_to_time_value(double seconds) {
  if (!(seconds > 0)) return KOF_Time_Value{0, 0};  // negative and NaN: no time
  double whole = std::floor(seconds);
  // The bound is 2 to the power 64; converting such a value, or infinity, to uint64_t would be
  // undefined.
  if (whole >= 18446744073709551616.0) return KOF_Time_Value{UINT64_MAX, 0};
  KOF_Time_Value value;
  value.second = static_cast<uint64_t>(whole);
  // The fraction is cut, not rounded: 2.75 gives 2 and 750000000.
  value.nanosecond = static_cast<uint64_t>((seconds - whole) * 1e9);
  return value;
}

extern "C" bool KOF_time_values_equal(uint64_t second_a, uint64_t nanosecond_a, uint64_t second_b,
                                      uint64_t nanosecond_b) {
  // Fields are compared as they stand, so 1 second and 1000000000 nanoseconds count as different.
  return second_a == second_b && nanosecond_a == nanosecond_b;
}

extern "C" int KOF_sleep_for_time(uint32_t second, uint32_t nanosecond) {
  struct timespec request;
  request.tv_sec = static_cast<time_t>(second);
  request.tv_nsec = static_cast<long>(nanosecond);
  // Passes on nanosleep's result: 0 after the full time, or -1 when a signal interrupts it or
  // nanosecond exceeds 999999999.
  return nanosleep(&request, nullptr);
}

extern "C" void KOF_thread_class_setup(int32_t) {}

/*
 * Checks detached threads, the lock, early thread exit, time values, moments and sleeping until a
 * date. The thread tests start a worker by selector name and follow it through static members,
 * which outlive the worker objects. As those members are shared, each test resets the counts it
 * compares before detaching. Tests that use a lock release it only after the live-worker count is
 * back to zero.
 */
#include "foundation/threads/kof_thread.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Waits (up to a generous limit) until `done` says so.
template <class F>
bool wait_until(F done) {
  // At most 20000 sleeps of one millisecond, so a condition that never holds fails after 20
  // seconds or more; one already true costs no sleep.
  for (int i = 0; i < 20000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asked again after the loop, so success during the last sleep still counts; `done` must
  // therefore be repeatable.
  return done();
}

}  // namespace

// A worker that adds to a shared plain counter under a shared lock.
class Test_Counter_Worker : public ZQ_Root {
  ZQ_DECLARE_CLASS(Test_Counter_Worker)
  static long counter;
  // Atomic, because the test thread polls while workers write. The plain `counter` above depends
  // on the lock alone: if two threads got in at once, increments could be lost.
  static std::atomic<int> finished;
  static std::atomic<int> entered;
  static std::atomic<bool> saw_argument;
  static std::atomic<bool> other_thread;
  // Follows construction and destruction, so a test can see a worker go without touching its
  // memory.
  static std::atomic<int> workers_alive;
  // Evaluated while the object is constructed, so it names the test's thread and not the detached
  // one.
  std::thread::id creator = std::this_thread::get_id();
  // Borrowed: the worker neither retains nor releases it, so the lock must outlive the worker.
  KOF_Lock *lock = nullptr;

  Test_Counter_Worker() { ++workers_alive; }
  ~Test_Counter_Worker() override { --workers_alive; }

  void count(ZQ_Root *argument) {
    saw_argument = argument == lock;
    other_thread = std::this_thread::get_id() != creator;
    for (int i = 0; i < 20000; ++i) {
      lock->KOF_lock();
      ++counter;
      lock->KOF_unlock();
    }
    // Raised after the last unlock, so a value of 4 means all increments are done.
    ++finished;
  }
  void enter() {
    lock->KOF_lock();
    // Raised inside the lock, so it stays 0 while the test holds the lock.
    ++entered;
    lock->KOF_unlock();
  }
  void leave_early() {
    ++entered;
    KOF_Thread::KOF_exit_thread();
    ++counter;  // never reached
  }
};
long Test_Counter_Worker::counter = 0;
std::atomic<int> Test_Counter_Worker::finished{0};
std::atomic<int> Test_Counter_Worker::entered{0};
std::atomic<bool> Test_Counter_Worker::saw_argument{false};
std::atomic<bool> Test_Counter_Worker::other_thread{false};
std::atomic<int> Test_Counter_Worker::workers_alive{0};

namespace {
const ZQ_Method_Entry k_worker_methods[] = {
    ZQ_METHOD("count:", &Test_Counter_Worker::count),
    ZQ_METHOD("enter", &Test_Counter_Worker::enter),
    ZQ_METHOD("leave_early", &Test_Counter_Worker::leave_early),
};
}  // namespace
ZQ_DEFINE_CLASS(Test_Counter_Worker, ZQ_Root, k_worker_methods, {})

TEST(Thread, DetachedThreadsRunAndTheLockExcludes) {
  using W = Test_Counter_Worker;
  W::counter = 0;
  W::finished = 0;
  KOF_Lock *lock = (new KOF_Lock)->KOF_init();
  for (int t = 0; t < 4; ++t) {
    W *worker = static_cast<W *>((new W)->KOF_init());
    worker->lock = lock;
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("count:"), worker, lock);
    worker->KOF_release();  // the thread keeps its own reference
  }
  EXPECT_TRUE(KOF_Thread::KOF_is_multithreaded());
  ASSERT_TRUE(wait_until([] { return W::finished == 4; }));
  EXPECT_TRUE(W::saw_argument);
  EXPECT_TRUE(W::other_thread);
  // Taking the lock orders this read after the workers' writes; the total expected is 80000.
  lock->KOF_lock();
  EXPECT_EQ(W::counter, 4 * 20000);
  lock->KOF_unlock();
  // The workers are released once their operation has returned.
  EXPECT_TRUE(wait_until([] { return W::workers_alive == 0; }));
  lock->KOF_release();
}

TEST(Thread, HeldLockKeepsAnotherThreadOut) {
  using W = Test_Counter_Worker;
  W::entered = 0;
  KOF_Lock *lock = (new KOF_Lock)->KOF_init();
  W *worker = static_cast<W *>((new W)->KOF_init());
  worker->lock = lock;
  lock->KOF_lock();
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("enter"), worker, nullptr);
  // Gives the new thread time to reach the lock. If it starts late, the count is 0 as well, so
  // slowness cannot fail the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(W::entered, 0);
  lock->KOF_unlock();
  EXPECT_TRUE(wait_until([] { return W::entered == 1; }));
  worker->KOF_release();
  // `entered` becomes 1 before the worker unlocks. Waiting for its destruction keeps the lock
  // alive through that unlock.
  EXPECT_TRUE(wait_until([] { return W::workers_alive == 0; }));
  lock->KOF_release();
}

TEST(Thread, ExitThreadEndsTheOperationAndReleasesItsTarget) {
  using W = Test_Counter_Worker;
  W::entered = 0;
  W::counter = 0;
  W *worker = static_cast<W *>((new W)->KOF_init());
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("leave_early"), worker, nullptr);
  worker->KOF_release();
  // The first condition shows that the method began, the second that the thread's reference was
  // dropped although the method never returned.
  EXPECT_TRUE(wait_until([] { return W::entered == 1 && W::workers_alive == 0; }));
  EXPECT_EQ(W::counter, 0);
}

TEST(Thread, CurrentThreadIsOnePerThread) {
  KOF_Thread *mine = KOF_Thread::get_KOF_current_thread();
  EXPECT_EQ(mine, KOF_Thread::get_KOF_current_thread());
  KOF_Thread *other = nullptr;
  // The join makes the write to `other` visible; the pointer is only compared afterwards, not
  // followed.
  std::thread([&] { other = KOF_Thread::get_KOF_current_thread(); }).join();
  EXPECT_NE(mine, other);
}

TEST(TimeValue, Conversions) {
  KOF_Time_Value v = KOF_seconds_to_time_value(0);
  EXPECT_EQ(v.second, 0u);
  EXPECT_EQ(v.nanosecond, 0u);
  v = KOF_seconds_to_time_value(1.5);
  EXPECT_EQ(v.second, 1u);
  EXPECT_EQ(v.nanosecond, 500000000u);
  v = KOF_seconds_to_time_value(2.75);
  EXPECT_EQ(v.second, 2u);
  EXPECT_EQ(v.nanosecond, 750000000u);
  EXPECT_DOUBLE_EQ(KOF_time_value_to_seconds(3, 250000000), 3.25);
  EXPECT_FALSE(KOF_time_values_equal(1, 2, 1, 3));
  EXPECT_TRUE(KOF_time_values_equal(1, 2, 1, 2));
  v = KOF_make_time_value(5, 2000000000);  // not normalised
  EXPECT_EQ(v.second, 5u);
  EXPECT_EQ(v.nanosecond, 2000000000u);
}

TEST(TimeValue, CurrentTimeHasMicrosecondResolution) {
  for (int i = 0; i < 50; ++i) {
    KOF_Time_Value now = KOF_current_time();
    EXPECT_EQ(now.nanosecond % 1000, 0u);
    EXPECT_LT(now.nanosecond, 1000000000u);
    // Counted from 1970, this is September 2020; a machine whose clock is set earlier fails here.
    EXPECT_GT(now.second, 1600000000u);
  }
}

TEST(TimeValue, SleepRefusesAnOversizedNanosecondCount) {
  EXPECT_EQ(KOF_sleep_for_time(0, 1000), 0);
  EXPECT_EQ(KOF_sleep_for_time(0, 1000000000), -1);
}

TEST(Moment, EqualityAndSetting) {
  KOF_Time_Value v = KOF_make_time_value(100, 7);
  KOF_Moment *a = (new KOF_Moment)->KOF_init_with_time_value(v);
  KOF_Moment *b = (new KOF_Moment)->KOF_init_with_time_value(v);
  EXPECT_TRUE(a->KOF_is_equal_to_moment(b));
  b->set_KOF_time_value(KOF_make_time_value(100, 8));
  EXPECT_FALSE(a->KOF_is_equal_to_moment(b));
  a->KOF_set_to_now();
  EXPECT_GT(a->get_KOF_time_value().second, 100u);
  a->KOF_release();
  b->KOF_release();
}

TEST(Thread, SleepUntilPastDateReturns) {
  KOF_Date *past = (new KOF_Date)->KOF_init();
  past->set_KOF_seconds_since_1970(1000.0);
  KOF_Thread::KOF_sleep_until_date(past);  // would hang if it waited
  // The whole current second plus 0.02: at 12.50 the deadline 12.02 has passed, at 12.01 about 10
  // ms remain. The check below holds either way.
  past->set_KOF_seconds_since_1970(KOF_time_value_to_seconds(KOF_current_time().second, 0) + 0.02);
  KOF_Thread::KOF_sleep_until_date(past);
  KOF_Time_Value now = KOF_current_time();
  EXPECT_GE(KOF_time_value_to_seconds(now.second, now.nanosecond), past->get_KOF_seconds_since_1970());
  past->KOF_release();
}

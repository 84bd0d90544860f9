// The worker pool, serial lanes and task groups on real threads.
#include "platform/dispatch/zqp_dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace dispatch_test {

// Each task notes whether it ran on a worker and on which thread. The tasks hold the test's locals
// by reference, so the group wait has to succeed before those are read.
TEST(Dispatch, APoolRunsEveryTaskOnItsWorkersAndAGroupWaitsForThemAll) {
  ZQP_Worker_Pool pool(4);
  EXPECT_EQ(pool.worker_count(), 4u);
  ZQP_Task_Group group;
  std::atomic<int> ran{0};
  std::atomic<int> off_caller{0};
  std::mutex lock;
  std::set<std::thread::id> threads;
  for (int i = 0; i < 200; ++i)
    ZQP_group_submit(group, pool, [&] {
      if (pool.runs_on_worker()) ++off_caller;
      // The set is not thread-safe, so the four workers take turns at it.
      std::lock_guard<std::mutex> guard(lock);
      threads.insert(std::this_thread::get_id());
      ++ran;
    });
  ASSERT_TRUE(group.wait_for(30));
  EXPECT_EQ(ran.load(), 200);
  EXPECT_EQ(off_caller.load(), 200);
  // The submitting thread must not have run a task itself, even while it waited.
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(group.outstanding(), 0u);
  EXPECT_FALSE(pool.runs_on_worker());
}

TEST(Dispatch, AGroupWaitEndsAtItsLimitWhileAMemberIsHeldAndSucceedsOnceItLeaves) {
  ZQP_Worker_Pool pool(2);
  ZQP_Task_Group group;
  std::promise<void> release;
  // A shared_future can be copied into the task, and the promise then holds that task for as long
  // as the test needs.
  std::shared_future<void> released = release.get_future().share();
  ZQP_group_submit(group, pool, [released] { released.wait(); });
  EXPECT_FALSE(group.wait_for(0)) << "looking only";
  EXPECT_FALSE(group.wait_for(0.02)) << "the held member is still out";
  EXPECT_EQ(group.outstanding(), 1u);
  // Lets the held task end; without this its worker would stay blocked in released.wait().
  release.set_value();
  EXPECT_TRUE(group.wait_for(30));
  // The count is already 0, so one more leave must not take it below that and upset the next wait.
  group.leave();
  EXPECT_EQ(group.outstanding(), 0u) << "a leave without an enter is ignored";
  EXPECT_TRUE(group.wait_for(0));
}

TEST(Dispatch, ALaneRunsItsTasksOneAtATimeInOrderWhileOtherLanesGoOn) {
  ZQP_Worker_Pool pool(4);
  std::vector<int> order_a, order_b;
  std::atomic<int> inside_a{0}, overlap{0};
  {
    // The lanes are declared after the pool and vectors they use, so they are destroyed first.
    ZQP_Serial_Lane a(pool), b(pool);
    for (int i = 0; i < 100; ++i) {
      a.submit([&, i] {
        // The increment returns the number now inside: 1 when the lane runs its tasks singly, 2 or
        // more if two overlap.
        if (++inside_a > 1) ++overlap;
        // No lock guards this vector; it relies on the lane running one task at a time.
        order_a.push_back(i);
        --inside_a;
      });
      b.submit([&, i] { order_b.push_back(i); });
    }
    a.drain();
    EXPECT_EQ(order_a.size(), 100u);
  }  // b drains as it goes
  // Lane b was not drained explicitly, so a full count here shows that its destruction waited for
  // the queued tasks.
  ASSERT_EQ(order_b.size(), 100u);
  EXPECT_EQ(overlap.load(), 0);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(order_a[i], i);
    EXPECT_EQ(order_b[i], i);
  }
}

TEST(Dispatch, APoolThatGoesAwayRunsWhatWasSubmittedFirst) {
  std::atomic<int> ran{0};
  {
    ZQP_Worker_Pool pool(1);
    // With a single worker, many of the 50 tasks can still be queued when the scope ends, and the
    // pool's destruction must run them before it returns.
    for (int i = 0; i < 50; ++i) pool.submit([&] { ++ran; });
    // An empty task must be accepted without stopping the worker or changing the count.
    pool.submit(nullptr);
  }
  EXPECT_EQ(ran.load(), 50);
  EXPECT_GE(ZQP_Worker_Pool::shared().worker_count(), 2u);
}

}  // namespace dispatch_test

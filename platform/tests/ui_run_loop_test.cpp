// The headless window layer's clock, event queue and run loop.
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Starts the clock at 1000 seconds, so that fire dates are exact numbers and no test has to sleep.
// The clock is shared by the process, hence the return to real time afterwards.
class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override { ZQP_clock_use_virtual_time(1000.0); }
  void TearDown() override { ZQP_clock_use_real_time(); }
};

TEST_F(VirtualTime, RepeatingTimerSkipsMissedFiringsAndOneShotEnds) {
  ZQP_Run_Loop loop;
  int repeats = 0, once = 0;
  auto every = std::make_shared<ZQP_Timer>(1.0, true, [&](ZQP_Timer &) { ++repeats; }, nullptr);
  auto single = std::make_shared<ZQP_Timer>(2.0, false, [&](ZQP_Timer &) { ++once; }, nullptr);
  loop.add_timer(every, ZQP_MODE_COMMON);
  loop.add_timer(single, ZQP_MODE_DEFAULT);
  // The earliest fire date in the mode: the repeating timer is due at 1001, the single one at
  // 1002.
  EXPECT_EQ(loop.limit_date(ZQP_MODE_DEFAULT), 1001.0);
  // True although no timer is due yet: the result tells that the mode has something to wait for,
  // not that something ran.
  EXPECT_TRUE(loop.run_mode_before(ZQP_MODE_DEFAULT, 0));
  EXPECT_EQ(repeats, 0);
  // The clock is now at 1005.5, past five due dates of the repeating timer. It fires once for all
  // of them, and the next date counts from this late firing: 1005.5 + 1.0 = 1006.5, not 1006.
  ZQP_clock_advance(5.5);
  loop.run_mode_before(ZQP_MODE_EVENT_TRACKING, 0);  // the common mode includes tracking
  EXPECT_EQ(repeats, 1);
  EXPECT_EQ(once, 0);  // scheduled in the default mode only
  EXPECT_EQ(every->fire_date(), 1006.5);
  // The single timer, due since 1002, fires now that its own mode runs, and is then invalid and
  // gone from the loop. The repeating one is not due before 1006.5.
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(single->is_valid());
  EXPECT_EQ(loop.timer_count(), 1u);
  // A connection-reply pass runs nothing of the others.
  EXPECT_FALSE(loop.run_mode_before(ZQP_MODE_CONNECTION_REPLY, 0));
  // An invalid timer does not keep a mode alive, so the default mode has nothing left and the pass
  // returns false.
  every->invalidate();
  EXPECT_FALSE(loop.run_mode_before(ZQP_MODE_DEFAULT, 0));
}

// A loop that is added to and never run (a press timer of each click)
// lets go of the timers invalidated meanwhile as the next one comes.
TEST_F(VirtualTime, AnUnrunLoopLetsGoOfInvalidatedTimers) {
  ZQP_Run_Loop loop;
  // Watches the first timer without owning it. The local pointer ends with each turn of the loop,
  // so after that only the run loop could keep the timer alive.
  std::weak_ptr<ZQP_Timer> gone;
  for (int i = 0; i < 3; ++i) {
    auto timer = std::make_shared<ZQP_Timer>(0.5, true, [](ZQP_Timer &) {}, nullptr);
    loop.add_timer(timer, ZQP_MODE_COMMON);
    timer->invalidate();
    if (i == 0) gone = timer;
  }
  auto live = std::make_shared<ZQP_Timer>(0.5, true, [](ZQP_Timer &) {}, nullptr);
  // Adding this timer clears out the last invalidated one too, which is why the count below is 1.
  loop.add_timer(live, ZQP_MODE_COMMON);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(loop.timer_count(), 1u);
  EXPECT_EQ(loop.limit_date(ZQP_MODE_DEFAULT), 1000.5);
}

TEST_F(VirtualTime, RunJumpsTheClockFromTimerToTimerUntilStopped) {
  ZQP_Run_Loop loop;
  std::vector<double> times;
  auto timer = std::make_shared<ZQP_Timer>(
      0.5, true,
      [&](ZQP_Timer &t) {
        times.push_back(ZQP_clock_now());
        // Invalidating from inside its own callback is allowed, and it is what lets run() return,
        // since no other source remains in the loop.
        if (times.size() == 3) t.invalidate();
      },
      nullptr);
  loop.add_timer(timer, ZQP_MODE_DEFAULT);
  loop.run();
  EXPECT_EQ(times, (std::vector<double>{1000.5, 1001.0, 1001.5}));
}

TEST_F(VirtualTime, PerformRequestsRunByOrderAndCanBeCancelled) {
  ZQP_Run_Loop loop;
  std::string trace;
  int target = 0, argument = 0;
  // The number before the mode is the order, with lower ones running first whatever the sequence
  // of the calls. The target, the selector name and the argument together identify a request for
  // cancelling.
  loop.perform([&] { trace += "b"; }, &target, "act:", &argument, 5, ZQP_MODE_DEFAULT);
  loop.perform([&] { trace += "a"; }, &target, "first:", nullptr, 1, ZQP_MODE_COMMON);
  loop.perform([&] { trace += "x"; }, &target, "act:", &argument, 0, ZQP_MODE_DEFAULT);
  loop.perform([&] { trace += "m"; }, &target, "modal:", nullptr, 0, ZQP_MODE_MODAL_PANEL);
  // A null argument is no wildcard: it matches only requests made with null, so neither "act:"
  // request is cancelled until the next line names the argument.
  EXPECT_EQ(loop.cancel_perform(&target, "act:", nullptr), 0u);
  EXPECT_EQ(loop.cancel_perform(&target, "act:", &argument), 2u);
  loop.perform([&] { trace += "c"; }, &target, "later:", nullptr, 9, ZQP_MODE_DEFAULT);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  // "a" has order 1 and "c" order 9. The modal request stays queued until its own mode runs, and
  // "a", though common to the modes, does not run a second time then.
  EXPECT_EQ(trace, "ac");
  loop.run_mode_before(ZQP_MODE_MODAL_PANEL, 0);
  EXPECT_EQ(trace, "acm");
}

TEST_F(VirtualTime, PortsDeliverOneMessagePerPassUntilInvalidated) {
  ZQP_Run_Loop loop;
  auto port = std::make_shared<ZQP_Port>();
  std::vector<std::string> got;
  port->set_handler([&](const std::string &m) { got.push_back(m); });
  // Messages sent before the port joins a loop are kept in order until a pass picks them up.
  EXPECT_TRUE(port->send("one"));
  EXPECT_TRUE(port->send("two"));
  loop.add_port(port, ZQP_MODE_DEFAULT);
  loop.accept_input(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(got, std::vector<std::string>{"one"});
  // "two" is still waiting. Out of the loop the port delivers nothing, and once added again it
  // hands the message over.
  loop.remove_port(port, ZQP_MODE_DEFAULT);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(got.size(), 1u);
  loop.add_port(port, ZQP_MODE_DEFAULT);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(got.size(), 2u);
  port->invalidate();
  EXPECT_FALSE(port->send("three"));
  EXPECT_FALSE(loop.run_mode_before(ZQP_MODE_DEFAULT, 0));
}

TEST(EventQueue, MatchingPeekDequeueAndDiscard) {
  ZQP_Event_Queue queue;
  ZQP_Native_Event down, key, up;
  down.type = ZQP_EVENT_LEFT_MOUSE_DOWN;
  down.timestamp = 1;
  key.type = ZQP_EVENT_KEY_DOWN;
  key.timestamp = 2;
  up.type = ZQP_EVENT_LEFT_MOUSE_UP;
  up.timestamp = 3;
  queue.post(down);
  queue.post(key);
  queue.post(up);
  ZQP_Native_Event out;
  const uint64_t keys = ZQP_event_mask_of_type(ZQP_EVENT_KEY_DOWN);
  // With false the event is only looked at, so the queue still holds three. With true, below, it
  // is taken out.
  ASSERT_TRUE(queue.next_matching(keys, false, &out));
  EXPECT_EQ(out.timestamp, 2);
  EXPECT_EQ(queue.size(), 3u);
  const uint64_t mouse = ZQP_event_mask_of_type(1) | ZQP_event_mask_of_type(2);
  // The limit is exclusive: the mouse-up stamped exactly 3 stays and is dequeued last.
  EXPECT_EQ(queue.discard_matching(mouse, 3), 1u);  // only the earlier mouse-down
  ASSERT_TRUE(queue.next_matching(ZQP_EVENT_MASK_ANY, true, &out));
  EXPECT_EQ(out.type, ZQP_EVENT_KEY_DOWN);
  ASSERT_TRUE(queue.next_matching(ZQP_EVENT_MASK_ANY, true, &out));
  EXPECT_EQ(out.type, ZQP_EVENT_LEFT_MOUSE_UP);
  EXPECT_FALSE(queue.next_matching(ZQP_EVENT_MASK_ANY, true, &out));
  // Taking events out does not make them current. Only set_current_event does.
  EXPECT_FALSE(queue.current_event(&out));
  queue.set_current_event(&key);
  EXPECT_TRUE(queue.current_event(&out));
}

}  // namespace

// Headless windows, sheets, the screen, alert panels with queued answers,
// the field editor and work handed to the main thread.
#include "platform/log/zqp_system_log.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/window/zqp_field_editor.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "platform/ui/window/zqp_popover.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window that can be shown but turns down both the key and the main role.
class Unfocusable : public ZQP_Window {
 public:
  using ZQP_Window::ZQP_Window;
  bool can_become_key() const override { return false; }
  bool can_become_main() const override { return false; }
};

TEST(Window, KeyMainOrderAndStyle) {
  ZQP_Window a({10, 10, 200, 100}, 0xFFFF), b({0, 0, 50, 50}, ZQP_STYLE_TITLED);
  Unfocusable c({0, 0, 10, 10}, 0);
  // The constructor masks the style: of 0xFFFF only the bits 0x400F remain.
  EXPECT_EQ(a.style_mask, 0x400Fu);
  a.make_key_and_order_front();
  a.make_main();
  EXPECT_TRUE(a.is_key() && a.is_main() && a.is_visible());
  // The level is set before the window is ordered, so it counts when the list is sorted: front of
  // a lower level never passes a higher one.
  b.level = ZQP_LEVEL_FLOATING;
  b.order_front();
  a.order_front();  // a normal window stays behind a floating one
  EXPECT_EQ(ZQP_Window_List::shared().ordered_windows().front(), &b);
  // Refusing the key role does not stop the ordering: the window appears and the former key window
  // keeps its role.
  c.make_key_and_order_front();
  c.make_main();
  EXPECT_TRUE(a.is_key() && a.is_main());  // c refused both
  EXPECT_TRUE(c.is_visible());
  a.close();
  EXPECT_FALSE(a.is_visible() || a.is_key() || a.is_main());
  // Closing gives up the key role without passing it on, although the other two windows are still
  // visible.
  EXPECT_EQ(ZQP_Window_List::shared().key_window(), nullptr);
}

TEST(Window, TellsItsKeeperOfKeyCloseDockAndFrameChanges) {
  ZQP_Window window({10, 10, 200, 100}, ZQP_STYLE_TITLED);
  std::vector<std::string> heard;
  window.did_become_key = [&] { heard.push_back("key"); };
  // Notes whether the window is still shown, to pin down that this callback comes before the
  // window is hidden.
  window.will_close = [&] { heard.push_back(window.is_visible() ? "close while shown" : "close hidden"); };
  window.did_miniaturize = [&] { heard.push_back("dock"); };
  window.did_resize = [&] { heard.push_back("resize"); };
  window.did_move = [&] { heard.push_back("move"); };
  window.make_key_and_order_front();
  window.make_key_and_order_front();  // already key: not told again
  // Only the origin differs, so a move is told. The next call changes only the width, so just a
  // resize follows.
  window.set_frame({20, 30, 200, 100});
  window.set_frame({20, 30, 250, 100});
  window.set_frame({20, 30, 250, 100});  // no change: nothing
  window.miniaturize();
  EXPECT_FALSE(window.is_visible());
  // Brings the window back from the dock so that it is shown when closed. This itself makes no
  // entry in the list.
  window.order_front();
  window.close();
  EXPECT_EQ(heard, (std::vector<std::string>{"key", "move", "resize", "dock", "close while shown"}));
  EXPECT_EQ(window.frame.width, 250);
}

TEST(Window, OneSheetAtATimeAndItsCompletionRunsOnce) {
  ZQP_Window parent({0, 0, 300, 300}, 1);
  ZQP_Window sheet({0, 0, 100, 100}, 1), other({0, 0, 100, 100}, 1);
  std::vector<int64_t> responses;
  ASSERT_TRUE(parent.begin_sheet(&sheet, [&](int64_t r) { responses.push_back(r); }));
  // While a sheet is attached a second one is refused, and its completion is dropped: only one
  // response arrives in the end.
  EXPECT_FALSE(parent.begin_sheet(&other, [&](int64_t r) { responses.push_back(r); }));
  EXPECT_TRUE(sheet.is_sheet());
  EXPECT_EQ(parent.attached_sheet(), &sheet);
  parent.end_sheet(&other, ZQP_SHEET_STOP);  // not its sheet
  // The first end that names the attached sheet detaches it and sets the response. The one after
  // finds no sheet, so its code goes nowhere.
  parent.end_sheet(&sheet, ZQP_SHEET_ABORT);
  parent.end_sheet(&sheet, ZQP_SHEET_STOP);
  EXPECT_EQ(responses, std::vector<int64_t>{ZQP_SHEET_ABORT});
  EXPECT_EQ(parent.attached_sheet(), nullptr);
  EXPECT_FALSE(sheet.is_sheet());
}

TEST(Popover, ClosingTellsBothCallbacksOnceAndOnlyWhenShown) {
  ZQP_Popover popover;
  std::string log;
  popover.will_close = [&] { log += "will "; };
  popover.did_close = [&] { log += "did "; };
  // Closing a popover that was never shown is silent, as is the second close in a row further
  // down.
  popover.close();
  EXPECT_EQ(log, "");
  int view = 0;
  popover.show(ZQP_Frame{10, 20, 2, 2}, &view, 1);
  EXPECT_TRUE(popover.is_shown());
  EXPECT_EQ(popover.positioning_view(), &view);
  popover.close();
  popover.close();
  EXPECT_EQ(log, "will did ");
  EXPECT_FALSE(popover.is_shown());
}

TEST(Screen, OneScreenOf1440By900) {
  const ZQP_Screen *screen = ZQP_main_screen();
  EXPECT_EQ(screen->frame.width, 1440);
  EXPECT_EQ(screen->frame.height, 900);
  // The visible frame is lower than the screen, so code that places windows cannot treat the two
  // as the same.
  EXPECT_LT(screen->visible_frame.height, 900);
}

// Answers and history are kept for the whole process. Left-over answers would be taken by the next
// alert, so they are cleared on both sides.
class Alerts : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQP_alert_clear_answers();
    ZQP_alert_clear_history();
  }
  void TearDown() override { ZQP_alert_clear_answers(); }
};

TEST_F(Alerts, ModalAnswersComeFromTheQueueAndAnEmptyQueueCloses) {
  ZQP_Alert alert;
  alert.buttons = {"Save", "Cancel"};
  // Answers are button numbers from 1, with 0 for closing. Each run takes one from the front, even
  // one that fits no button, so the four runs below read 2, 3, 0 and then an empty queue.
  ZQP_alert_queue_answer(2);
  ZQP_alert_queue_answer(3);  // the alert has no third button
  ZQP_alert_queue_answer(0);
  EXPECT_EQ(ZQP_alert_run_modal(alert), ZQP_ALERT_SECOND_BUTTON);
  EXPECT_EQ(ZQP_alert_run_modal(alert), ZQP_ALERT_CLOSED);
  EXPECT_EQ(ZQP_alert_run_modal(alert), ZQP_ALERT_CLOSED);
  EXPECT_EQ(ZQP_alert_run_modal(alert), ZQP_ALERT_CLOSED);  // nothing queued
  ZQP_alert_queue_answer(1);
  EXPECT_EQ(ZQP_alert_run_modal(ZQP_Alert{}), ZQP_ALERT_FIRST_BUTTON);  // the OK button
  auto history = ZQP_alert_history();
  // Four runs of the first alert and one of the second. The history keeps the alert as it was
  // shown, with the "OK" filled in for the empty button list.
  ASSERT_EQ(history.size(), 5u);
  EXPECT_EQ(history[4].alert.buttons, std::vector<std::string>{"OK"});
}

TEST_F(Alerts, SheetAnswersAtTheNextPassAndBlockingNeverHangs) {
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  ZQP_Window window({0, 0, 400, 300}, 1);
  ZQP_Alert alert;
  alert.buttons = {"A", "B", "C"};
  std::vector<int64_t> got;
  ZQP_alert_queue_answer(3);
  ZQP_alert_begin_sheet(alert, &window, [&](int64_t r) { got.push_back(r); });
  EXPECT_NE(window.attached_sheet(), nullptr);
  // The answer is already queued, yet the completion waits for a pass of the run loop, so callers
  // never get it from inside the call that began the sheet.
  EXPECT_TRUE(got.empty());
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(got, std::vector<int64_t>{ZQP_ALERT_THIRD_BUTTON});
  EXPECT_EQ(window.attached_sheet(), nullptr);
  // No answer queued: the modal wait ends with the sheet closed.
  bool done = false;
  ZQP_alert_begin_sheet(alert, &window, [&](int64_t r) { got.push_back(r); done = true; });
  // The wait runs the loop itself, which lets the sheet end and set the flag. The 5 seconds are
  // only an upper bound.
  EXPECT_TRUE(ZQP_run_modal_until([&] { return done; }, 5.0));
  EXPECT_EQ(got.back(), ZQP_ALERT_CLOSED);
  // Waiting for something that never comes times out.
  EXPECT_FALSE(ZQP_run_modal_until([] { return false; }, 0.05));
}

TEST_F(Alerts, SheetOnAWindowThatGoesAwayEndsClosed) {
  // Declared outside the block, since the completion runs while the window is being destroyed and
  // writes to it.
  std::vector<int64_t> got;
  {
    ZQP_Window window({0, 0, 400, 300}, 1);
    ZQP_alert_queue_answer(1);
    ZQP_alert_begin_sheet(ZQP_Alert{}, &window, [&](int64_t r) { got.push_back(r); });
  }
  EXPECT_EQ(got, std::vector<int64_t>{ZQP_ALERT_CLOSED});  // with the window
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);  // and only once
  EXPECT_EQ(got, std::vector<int64_t>{ZQP_ALERT_CLOSED});
  // An answer is taken from the queue when the sheet is answered, not when it begins, so this one
  // is still there.
  EXPECT_EQ(ZQP_alert_pending_answers(), 1u);  // the answer was not used
}

// Writes each call into a log, with the movement code after the final text, and can refuse to give
// up editing.
struct Recorder : ZQP_Field_Editor_Client {
  std::vector<std::string> log;
  bool refuse_end = false;
  void field_did_begin_editing() override { log.push_back("begin"); }
  void field_did_change(const std::string &t) override { log.push_back("change " + t); }
  bool field_should_end_editing(const std::string &) override { return !refuse_end; }
  void field_did_end_editing(const std::string &t, uint32_t m) override {
    log.push_back("end " + t + " " + std::to_string(m));
  }
};

TEST(FieldEditor, TellsItsClientAndHandsOverBetweenFields) {
  ZQP_Window window({0, 0, 100, 100}, 1);
  ZQP_Field_Editor &editor = ZQP_Field_Editor::of_window(&window);
  Recorder one, two;
  ASSERT_TRUE(editor.begin_editing(&one, "1"));
  // Typed text goes behind what is there: "1" becomes "12", and the client hears the whole text.
  editor.type_text("2");
  two.refuse_end = false;
  one.refuse_end = true;
  // The refusal leaves the first client in charge. Neither client gets an entry in its log from
  // the attempt.
  EXPECT_FALSE(editor.begin_editing(&two, ""));  // one does not let go
  one.refuse_end = false;
  // The handover ends the first field before the second begins, with movement 0 because no key
  // caused it. The Tab below shows up as 17.
  EXPECT_TRUE(editor.begin_editing(&two, "x"));
  EXPECT_TRUE(editor.end_editing(ZQP_MOVEMENT_TAB));
  EXPECT_EQ(one.log, (std::vector<std::string>{"begin", "change 12", "end 12 0"}));
  EXPECT_EQ(two.log, (std::vector<std::string>{"begin", "end x 17"}));
  // The editor is looked up by the window's address, and this window is about to leave the stack,
  // so its entry is dropped first.
  ZQP_Field_Editor::forget_window(&window);
}

std::vector<std::string> g_log_lines;
// The sink receives nothing but the line, so the lines go into a global list.
void keep_line(const char *line) { g_log_lines.push_back(line); }

TEST(MainThread, RunsInlineOnTheMainThreadAndTimesOutElsewhere) {
  ZQP_mark_main_thread();
  ASSERT_TRUE(ZQP_is_main_thread());
  int ran = 0;
  // Runs at once without the loop. Queuing and waiting here would block the very thread that has
  // to do the work.
  EXPECT_TRUE(ZQP_perform_on_main_thread_and_wait([&] { ++ran; }, 1.0, "inline"));
  EXPECT_EQ(ran, 1);

  // The main thread serves its loop: the other thread's request runs there.
  std::atomic<bool> answered{false}, result{false};
  std::thread worker([&] {
    EXPECT_FALSE(ZQP_is_main_thread());
    result = ZQP_perform_on_main_thread_and_wait([&] { ++ran; }, 10.0, "served");
    // Set after the result, so once the main thread sees it and stops serving the loop, the result
    // is there.
    answered = true;
  });
  while (!answered) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, ZQP_clock_now() + 0.01);
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(ran, 2);

  // The main thread is busy: the request times out, is reported and never runs.
  g_log_lines.clear();
  ZQP_set_system_log_sink(keep_line);
  std::thread late([&] { result = ZQP_perform_on_main_thread_and_wait([&] { ++ran; }, 0.05, "late"); });
  // The main thread sits in join and runs no loop, so the 0.05 seconds must pass unserved.
  late.join();
  EXPECT_FALSE(result);
  // A pass after the timeout shows that the request was withdrawn and not just late: the count
  // stays at 2.
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(ran, 2);
  // Detached before the checks, so later tests do not write into this list.
  ZQP_set_system_log_sink(nullptr);
  ASSERT_EQ(g_log_lines.size(), 1u);
  EXPECT_NE(g_log_lines[0].find("late"), std::string::npos);
  ZQP_unmark_main_thread();
}

}  // namespace

/*
 * Answers alerts from a queue filled in advance and records what was shown. Modal alerts take
 * their answer at once; sheets take it in a job on the calling thread's run loop. Both go through
 * shown_form, take_answer and record, and g_lock guards the queue and the history.
 */
#include "platform/ui/window/zqp_alert.h"

#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace {
std::mutex g_lock;
std::deque<uint32_t> g_answers;
std::vector<ZQP_Alert_Record> g_history;

// The button is added before the answer is matched, so a queued 1 is valid for an alert that came
// without buttons.
ZQP_Alert shown_form(const ZQP_Alert &alert) {
  ZQP_Alert shown = alert;
  if (shown.buttons.empty()) shown.buttons.push_back("OK");
  return shown;
}

// The next queued answer as a return code for an alert with `buttons`.
int64_t take_answer(size_t buttons) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_answers.empty()) return ZQP_ALERT_CLOSED;
  const uint32_t button = g_answers.front();
  g_answers.pop_front();
  // The answer has already left the queue here, so one that does not fit is used up: a queued 2
  // closes a one-button alert, while with two buttons it gives 1000 + 1 = 1001.
  if (button < 1 || button > 3 || button > buttons) return ZQP_ALERT_CLOSED;
  return ZQP_ALERT_FIRST_BUTTON + (button - 1);
}

void record(const ZQP_Alert &alert, bool sheet, int64_t response) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_history.push_back({alert, sheet, response});
}
}  // namespace

extern "C" void ZQP_alert_queue_answer(uint32_t button) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_answers.push_back(button);
}

extern "C" void ZQP_alert_clear_answers(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_answers.clear();
}

extern "C" uint32_t ZQP_alert_pending_answers(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  return static_cast<uint32_t>(g_answers.size());
}

extern "C" bool ZQP_alert_is_unattended(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_answers.empty();
}

int64_t ZQP_alert_run_modal(const ZQP_Alert &alert) {
  const ZQP_Alert shown = shown_form(alert);
  const int64_t response = take_answer(shown.buttons.size());
  record(shown, false, response);
  return response;
}

void ZQP_alert_begin_sheet(const ZQP_Alert &alert, ZQP_Window *window, std::function<void(int64_t)> completion) {
  // Shared ownership keeps the alert, the panel and the completion alive after this function
  // returns, until the loop's job has run.
  auto shown = std::make_shared<ZQP_Alert>(shown_form(alert));
  auto panel = std::make_shared<ZQP_Window>(ZQP_Frame{0, 0, 420, 150}, ZQP_STYLE_TITLED);
  auto done = std::make_shared<std::function<void(int64_t)>>(std::move(completion));
  // Runs once: the sheet may end with its window before the loop's pass.
  auto finish = [shown, done](int64_t response) {
    // An emptied function marks the sheet as finished. It is moved out before the call, so a
    // second finish, even from inside the completion, does nothing.
    if (!*done) return;
    auto completion = std::move(*done);
    *done = nullptr;
    record(*shown, true, response);
    completion(response);
  };
  if (window) window->begin_sheet(panel.get(), finish);
  // The user's answer arrives at the next pass of the loop. A window that
  // went away in between, or that held another sheet, leaves the alert
  // closed without a button.
  ZQP_Run_Loop::current().perform(
      [shown, panel, finish]() {
        // The queue is read only if the panel is still attached; otherwise the answer stays for
        // the next alert.
        if (ZQP_Window *parent = panel->sheet_parent())
          parent->end_sheet(panel.get(), take_answer(shown->buttons.size()));
        else
          finish(ZQP_ALERT_CLOSED);
      },
      panel.get(), "alert sheet", nullptr, 0, ZQP_MODE_COMMON);
}

bool ZQP_run_modal_until(const std::function<bool()> &done, double timeout) {
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  const double limit = ZQP_clock_now() + timeout;
  for (int pass = 0; !done(); ++pass) {
    if (ZQP_clock_is_virtual() ? pass >= 1000 : ZQP_clock_now() >= limit) return false;
    // Short slices let done() be asked again about every 0.05 seconds, and the last slice is cut
    // at the limit.
    if (!loop.run_mode_before(ZQP_MODE_MODAL_PANEL, std::min(limit, ZQP_clock_now() + 0.05))) {
      // Nothing left that could end it.
      if (!done()) return false;
    }
  }
  return true;
}

std::vector<ZQP_Alert_Record> ZQP_alert_history() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_history;
}

extern "C" void ZQP_alert_clear_history(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_history.clear();
}

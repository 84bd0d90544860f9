// Alert panels of the headless layer. No one sits at the screen, so the
// answers come from a queue that tests (or a scripted session) fill in
// advance: button 1, 2 or 3, or closed without a button. An alert with no
// queued answer counts as closed without a button, so nothing ever waits
// for a user who is not there. Every alert shown is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZQP_Window;

// Alert return codes: the button pressed, or closed without a button.
enum ZQP_Alert_Response : int64_t {
  ZQP_ALERT_CLOSED = 0,
  ZQP_ALERT_FIRST_BUTTON = 1000,
  ZQP_ALERT_SECOND_BUTTON = 1001,
  ZQP_ALERT_THIRD_BUTTON = 1002,
};

enum ZQP_Alert_Style : uint32_t {
  ZQP_ALERT_WARNING = 0,
  ZQP_ALERT_INFORMATIONAL = 1,
  ZQP_ALERT_CRITICAL = 2,
};

struct ZQP_Alert {
  std::string message_text;
  std::string informative_text;
  std::string help_anchor;
  uint32_t style = ZQP_ALERT_WARNING;
  bool shows_help = false;
  std::vector<std::string> buttons;  // in the order added
};

// What was shown, for tests.
struct ZQP_Alert_Record {
  ZQP_Alert alert;
  bool as_sheet = false;
  int64_t response = ZQP_ALERT_CLOSED;
};

// Queues the answer of a future alert: 1, 2 or 3 for a button, 0 for
// closed without a button (any other value also closes it).
extern "C" void ZQP_alert_queue_answer(uint32_t button);
extern "C" void ZQP_alert_clear_answers(void);
extern "C" uint32_t ZQP_alert_pending_answers(void);
// True when an alert shown now would go unanswered: no answer is queued,
// so nobody can answer it (a headless run).
extern "C" bool ZQP_alert_is_unattended(void);

// Runs the alert modally: the next queued answer as its return code
// (a button the alert does not have closes it). An alert without buttons
// shows one "OK" button.
int64_t ZQP_alert_run_modal(const ZQP_Alert &alert);

// Shows the alert as a sheet on the window and returns at once; the
// sheet ends at the next pass of the calling thread's run loop (in any
// mode) with the next queued answer, and `completion` then runs once
// with the return code. When the window already has a sheet, the alert
// ends at that pass closed without a button.
void ZQP_alert_begin_sheet(const ZQP_Alert &alert, ZQP_Window *window, std::function<void(int64_t)> completion);

// Runs the calling thread's run loop in the modal-panel mode until
// `done()` answers true or `timeout` seconds of the layer's clock passed
// (a virtual clock counts passes instead: at most 1,000). False on time-out.
bool ZQP_run_modal_until(const std::function<bool()> &done, double timeout);

// The alerts shown so far (oldest first) and forgetting them.
std::vector<ZQP_Alert_Record> ZQP_alert_history();
extern "C" void ZQP_alert_clear_history(void);

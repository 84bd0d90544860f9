/*
 * Turns titles and messages into a window-layer alert and brings back its answer in three ways:
 * directly from a modal run, later through a callback, or by waiting until a sheet's completion
 * has run. All three build the alert in make_alert, which first offers the text to the calling
 * thread's notice presenter and logs it only if that declines and the run is unattended. The
 * blocking sheet waits on a stop counter shared by all alerts together with a flag of its own.
 */
#include "toolkit/kit/koi_alert.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/window/zqp_window.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"

#include <memory>
#include <string>

namespace {
KOT_Once alert_once("KOI_Alert");
// How long a blocking sheet may wait for its answer (the layer answers at
// its next pass, so this is only a guard).
constexpr double k_blocking_sheet_limit = 30.0;
// Counts stops instead of flagging them: a waiter compares with the value it saved, so earlier
// stops do not matter and nothing has to be reset.
uint32_t g_modal_stops = 0;

// Text of a foundation string or wide string; false for nil or another object.
bool text_of(ZQ_Root *object, std::string *out) {
  // Copies by length, so a zero byte inside the text does not cut it short.
  if (auto *s = dynamic_cast<KOF_String *>(object)) {
    out->assign(s->characters, s->length);
    return true;
  }
  if (auto *w = dynamic_cast<KOF_Widestring *>(object)) {
    *out = w->KOF_utf8_value();
    return true;
  }
  // The output stays untouched here, so make_alert can ignore the result for title and message and
  // simply keep them empty.
  return false;
}

// Kept per thread, so a presenter set while serving one session never receives alerts raised on
// another thread. It stays set until cleared.
thread_local KOI_Notice_Function t_notice_function = nullptr;
thread_local void *t_notice_context = nullptr;

ZQP_Alert make_alert(ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title,
                     ZQ_Root *other_title, uint32_t style) {
  ZQP_Alert alert;
  alert.style = style;
  text_of(message, &alert.informative_text);
  text_of(title, &alert.message_text);
  // Nil titles are skipped, which moves later buttons forward: "Save", nil, "Cancel" gives two
  // buttons, with "Cancel" second. An empty string is not nil and still adds a button.
  for (ZQ_Root *button : {default_title, alternate_title, other_title}) {
    std::string text;
    if (text_of(button, &text)) alert.buttons.push_back(text);
  }
  // Shown in the page of the front end that serves the request (with one
  // OK: the caller has its answer before anyone could press another
  // button); else nobody will read it on a screen, and its text is logged
  // instead.
  if (KOI_present_notice(alert.message_text, alert.informative_text)) return alert;
  // The colon appears only between two non-empty parts: "Disk" and "Full" log as "Disk: Full",
  // while "Full" alone logs without it.
  if (ZQP_alert_is_unattended())
    KOF_console_printf("Unanswered alert: %s%s%s\n", alert.message_text.c_str(),
                       alert.message_text.empty() || alert.informative_text.empty() ? "" : ": ",
                       alert.informative_text.c_str());
  return alert;
}

// Gives null for a nil window and for one that is not a KOT_Platform_Window.
ZQP_Window *layer_window_of(KOI_Window *window) {
  auto *platform = dynamic_cast<KOT_Platform_Window *>(window);
  return platform ? platform->get_KOT_platform_window() : nullptr;
}
}  // namespace

void KOI_set_notice_presenter(KOI_Notice_Function function, void *context) {
  t_notice_function = function;
  t_notice_context = function ? context : nullptr;
}

bool KOI_present_notice(const KOI_Notice &notice) {
  return t_notice_function && t_notice_function(t_notice_context, notice);
}

// Passes no button titles and no callback, so an alert shown this way reaches the presenter as
// text only.
bool KOI_present_notice(const std::string &title, const std::string &message) {
  return KOI_present_notice(KOI_Notice{title, message, {}, nullptr});
}

ZQ_DEFINE_CLASS(KOI_Alert, KOI_Object, {}, {})

KOI_Alert *KOI_Alert::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

KOI_Alert::~KOI_Alert() {
  if (KOI_help_anchor) KOI_help_anchor->KOF_release();
}

ZQ_Class *KOI_Alert::KOI_exposed_class() { return KOF_class_record(); }

uint8_t KOI_Alert::KOI_is_unattended() { return ZQP_alert_is_unattended() ? 1 : 0; }

void KOI_Alert::set_KOI_help_anchor(KOF_String *value) {
  // Retained before the old value is released, so setting the same string again cannot destroy it
  // in between.
  if (value) value->KOF_retain();
  if (KOI_help_anchor) KOI_help_anchor->KOF_release();
  KOI_help_anchor = value;
}

uint32_t KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
    ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title) {
  const ZQP_Alert alert = make_alert(title, message, default_title, alternate_title, other_title, ZQP_ALERT_WARNING);
  return KOT_answer_of_alert_response(ZQP_alert_run_modal(alert));
}

void KOI_Alert::
    KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
        ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title,
        KOI_Window *window, KOT_Answer_Callback *callback) {
  const ZQP_Alert alert = make_alert(title, message, default_title, alternate_title, other_title, ZQP_ALERT_CRITICAL);
  if (callback) callback->KOF_retain();  // held by the completion until the sheet ends
  ZQP_alert_begin_sheet(alert, layer_window_of(window), [callback](int64_t response) {
    // The alert is passed as null because no alert object was made here, so the handler has
    // nothing to release.
    KOI_alert_did_end_return_code_callback(nullptr, response, callback);
    if (callback) callback->KOF_release();
  });
}

uint32_t KOI_Alert::
    KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
        ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title,
        KOI_Window *window) {
  const ZQP_Alert alert = make_alert(title, message, default_title, alternate_title, other_title, ZQP_ALERT_CRITICAL);
  ZQ_Ref<KOT_Answer_Callback> callback((new KOT_Answer_Callback)->KOF_init());
  KOT_Answer_Callback *held = callback.get();
  // This second reference belongs to the completion, which can still run after a timed-out wait
  // has returned and the local reference is gone.
  held->KOF_retain();
  // Shared with the completion for the same reason: a flag on the stack would be gone by then.
  auto ended = std::make_shared<bool>(false);
  // Must be read before the sheet begins; a completion that ran at once would otherwise be counted
  // already and the wait would not notice it.
  const uint32_t stops = g_modal_stops;
  ZQP_alert_begin_sheet(alert, layer_window_of(window), [held, ended](int64_t response) {
    held->set_KOT_result_code(KOT_answer_of_alert_response(response));
    KOI_stop_modal(held);
    *ended = true;
    held->KOF_release();
  });
  // Both tests are needed: another sheet's stop also changes the counter, and only the flag tells
  // that this one ended. When the limit passes first, the result is the code the callback started
  // with.
  ZQP_run_modal_until([&] { return *ended && g_modal_stops != stops; }, k_blocking_sheet_limit);
  return callback->get_KOT_result_code();
}

void KOI_Alert::KOI_alert_did_end_return_code_callback(ZQ_Root *alert, int64_t code, KOT_Answer_Callback *callback) {
  if (!callback) return;
  // The code is stored before the action is sent, since the receiver reads its answer from the
  // callback.
  callback->set_KOT_result_code(KOT_answer_of_alert_response(code));
  callback->KOT_send_answer();
  if (alert) alert->KOF_release();
}

// The argument is ignored, and a stop by itself does not end a wait whose sheet is still open.
void KOI_Alert::KOI_stop_modal(ZQ_Root *) { ++g_modal_stops; }

ZQ_Root *KOI_Alert::KOI_alert_with_error(ZQ_Root *) { return nullptr; }

extern "C" void KOI_alert_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(alert_once, [] {});
}

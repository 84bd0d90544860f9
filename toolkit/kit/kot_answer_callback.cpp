/*
 * Builds a callback object that reports back through a stored target and selector, and turns sheet
 * and alert response numbers into the small answer codes such an object can carry.
 */
#include "toolkit/kit/kot_answer_callback.h"

#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

namespace {
KOT_Once answer_callback_once("KOT_Answer_Callback");
}  // namespace

ZQ_DEFINE_CLASS(KOT_Answer_Callback, ZQ_Root, {}, {})

KOT_Answer_Callback *KOT_Answer_Callback::KOF_init() {
  ZQ_Root::KOF_init();
  result_code = 0;
  tag = 0;
  context = nullptr;
  target = nullptr;
  action = nullptr;
  return this;
}

KOT_Answer_Callback *KOT_Answer_Callback::KOT_init_with_target_action(ZQ_Root *receiver, ZQ_Selector selector) {
  // Clears all five fields, so the target and action must be stored after it.
  KOF_init();
  target = receiver;
  action = selector;
  return this;
}

void KOT_Answer_Callback::KOT_send_answer() {
  if (target && action) target->KOF_perform_selector_with_object(action, this);
}

// Sheet and alert numbers differ in sign and are not interchangeable: -1001 gives 2 here but 0
// from the alert function.
extern "C" uint32_t KOT_answer_of_sheet_response(int64_t response) {
  switch (response) {
    case -1000: return KOT_ANSWER_FIRST;
    case -1001: return KOT_ANSWER_SECOND;
    case -1002: return KOT_ANSWER_THIRD;
    default: return KOT_ANSWER_NONE;
  }
}

extern "C" uint32_t KOT_answer_of_alert_response(int64_t response) {
  switch (response) {
    case 1000: return KOT_ANSWER_FIRST;
    case 1001: return KOT_ANSWER_SECOND;
    case 1002: return KOT_ANSWER_THIRD;
    default: return KOT_ANSWER_NONE;
  }
}

extern "C" void KOT_answer_callback_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(answer_callback_once, [] {});
}

// The answer callback: carries the result of a sheet, alert or panel back
// to the object that asked. Its owner stores a target, an action and any
// context; whoever ends the sheet sets the result code and sends the
// action to the target with the callback as its argument.
#pragma once

#include "foundation/core/zq_root.h"

// The kit's answers of alerts, sheets and panels.
enum KOT_Answer_Code : uint32_t {
  KOT_ANSWER_NONE = 0,  // dismissed without a button
  KOT_ANSWER_FIRST = 1,
  KOT_ANSWER_SECOND = 2,
  KOT_ANSWER_THIRD = 3,
};

class KOT_Answer_Callback : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Answer_Callback)

  uint32_t result_code = 0;
  uint32_t tag = 0;
  ZQ_Root *context = nullptr;  // not owned
  ZQ_Root *target = nullptr;   // not owned
  ZQ_Selector action = nullptr;

  KOT_Answer_Callback *KOF_init() override;
  virtual KOT_Answer_Callback *KOT_init_with_target_action(ZQ_Root *receiver, ZQ_Selector selector);
  // Sends the action to the target with the receiver (nothing without both).
  virtual void KOT_send_answer();

  uint32_t get_KOT_result_code() { return result_code; }
  void set_KOT_result_code(uint32_t value) { result_code = value; }
  uint32_t get_KOT_tag() { return tag; }
  void set_KOT_tag(uint32_t value) { tag = value; }
  ZQ_Root *get_KOT_context() { return context; }
  void set_KOT_context(ZQ_Root *value) { context = value; }
  ZQ_Root *get_KOT_target() { return target; }
  void set_KOT_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_KOT_action() { return action; }
  void set_KOT_action(ZQ_Selector value) { action = value; }
};

extern "C" {
// The answer of a window sheet's response: stop (-1000) 1, abort (-1001) 2,
// continue (-1002) 3, anything else 0.
uint32_t KOT_answer_of_sheet_response(int64_t response);
// The answer of an alert's return code: 1000, 1001, 1002 give 1, 2, 3;
// anything else (a sheet the system ended, an alert closed without a
// button) gives 0, never the first button.
uint32_t KOT_answer_of_alert_response(int64_t response);
void KOT_answer_callback_class_setup(int32_t command);
}

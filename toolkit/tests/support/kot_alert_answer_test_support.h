// Answers an alert panel the way a press on one of its buttons does, for
// tests of the operations that hear the answer. The panel owns its answer
// record: it holds it while the answer is sent and lets it go afterwards,
// so an answer operation only reads the record.
#pragma once

#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstdint>

struct KOT_Heard_Alert_Answer {
  uint32_t references_left = 0;  // on the record, of the caller's two
  uint32_t result_code = 0;      // the record's answer
  bool alert_let_go = false;     // the panel no longer holds the record
};

// Presses `button` (1, 2 or 3) of an alert prepared for `target` and
// `action` while the caller holds two references of its record, so an
// answer that gives up one too many cannot free the record under the
// caller. The spare goes back only while it is still there: a record that
// lost it stays leaked rather than freed under the caller's reference.
inline KOT_Heard_Alert_Answer KOT_answer_alert_for_target_action_button(ZQ_Root *target, const char *action,
                                                                        uint32_t button) {
  KOT_Heard_Alert_Answer heard;
  ZQ_Ref<KOT_Alert_Selector> alert;
  // A bare panel says on stderr that it loads no interface.
  stderr_of([&] {
    alert = ZQ_Ref<KOT_Alert_Selector>(static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init()));
  });
  alert->KOT_prepare_alert_with_target_action(target, KOF_selector_from_name(action));
  ZQ_Ref<KOT_Answer_Callback> record = ZQ_Ref<KOT_Answer_Callback>::retaining(alert->get_KOT_alert_callback());
  if (!record) return heard;
  record->KOF_retain();  // the spare
  switch (button) {
    case KOT_ANSWER_FIRST: alert->KOT_choose_first_button(nullptr); break;
    case KOT_ANSWER_SECOND: alert->KOT_choose_second_button(nullptr); break;
    default: alert->KOT_choose_third_button(nullptr); break;
  }
  heard.references_left = record->get_KOF_retain_count();
  heard.result_code = record->get_KOT_result_code();
  heard.alert_let_go = alert->get_KOT_alert_callback() == nullptr;
  if (heard.references_left == 2) record->KOF_release();
  return heard;
}

// The inspectors' answers to their alerts, heard the way an alert panel
// delivers them: an answer operation reads the panel's record and takes
// no reference from it.
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "editors/shapes/hke_label_editor.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/tests/support/kot_alert_answer_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace alert_answers_test {

// Builds an inspector with no facility and index 0, which is enough for a test that sends it a
// single answer. The result is typed as the root class so that inspectors and surrogates fit the
// same factory signature in the case table below.
template <class T>
ZQ_Ref<ZQ_Root> new_inspector() {
  return ZQ_Ref<ZQ_Root>((new T)->KOT_init_with_user_facility_index(nullptr, 0));
}

template <class T>
ZQ_Ref<ZQ_Root> new_surrogate() {
  // Surrogates are made by the plain initialiser, since they are given neither a facility nor an
  // index. The returned reference owns the new object, as it does for the inspectors.
  return ZQ_Ref<ZQ_Root>((new T)->KOF_init());
}

// Each answer is given the button that asks for nothing more than the
// answer itself, so only the record's references are looked at.
TEST(AlertAnswers, AnAnswerLeavesTheAlertsRecordToTheAlert) {
  struct Case {
    const char *inspector;
    // A factory and not a finished object, so that each row answers on a target of its own. The
    // two table rows that follow each other, for example, share no state left behind by an earlier
    // answer.
    std::function<ZQ_Ref<ZQ_Root>()> make;
    const char *action;
    // Passed to the answer operation as the pressed button and expected back unchanged as the
    // result code.
    uint32_t button;
  } cases[] = {
      {"geometry", new_inspector<HKE_Graphic_Geometry_Editor>, "HKE_alert_dismissed:", KOT_ANSWER_FIRST},
      {"edit menu", new_surrogate<HKE_Edit_Menu_Editor>, "HKE_clear_history_confirmed:", KOT_ANSWER_THIRD},
      {"edit menu", new_surrogate<HKE_Edit_Menu_Editor>, "HKE_cut_confirmed:", KOT_ANSWER_SECOND},
      {"edit menu", new_surrogate<HKE_Edit_Menu_Editor>, "HKE_delete_confirmed:", KOT_ANSWER_SECOND},
      {"layer edit menu", new_surrogate<HKE_Layer_Edit_Menu>, "HKE_cut_confirmed:", KOT_ANSWER_SECOND},
      {"layer edit menu", new_surrogate<HKE_Layer_Edit_Menu>, "HKE_delete_confirmed:", KOT_ANSWER_SECOND},
      {"table", new_inspector<HKE_Table_Editor>, "HKE_release_alert_answer:", KOT_ANSWER_FIRST},
      {"table", new_inspector<HKE_Table_Editor>, "HKE_apply_column_type_change:", KOT_ANSWER_SECOND},
      {"table", new_inspector<HKE_Table_Editor>, "HKE_apply_preconfigured_data:", KOT_ANSWER_SECOND},
      {"statistics", new_surrogate<HKE_Data_Statistics_Editor_Surrogate>, "HKE_append_trend_answered:",
       KOT_ANSWER_SECOND},
      {"statistics", new_surrogate<HKE_Data_Statistics_Editor_Surrogate>, "HKE_no_trend_answered:",
       KOT_ANSWER_FIRST},
      {"data graphic", new_inspector<HKE_Data_Graphic_Editor>, "HKE_x_point_type_answer:", KOT_ANSWER_FIRST},
      {"data graphic", new_inspector<HKE_Data_Graphic_Editor>, "HKE_y_point_type_answer:", KOT_ANSWER_FIRST},
      {"label", new_inspector<HKE_Label_Editor>, "HKE_revert_label_text:", KOT_ANSWER_SECOND},
  };
  for (const Case &c : cases) {
    ZQ_Ref<ZQ_Root> target = c.make();
    // The operation is found by its name, so a renamed method shows up here, with the inspector
    // and the action in the message. The assertion ends the whole test, because sending an unknown
    // operation would tell nothing about references.
    ASSERT_TRUE(target->KOF_responds_to_selector(KOF_selector_from_name(c.action))) << c.inspector << " " << c.action;
    const KOT_Heard_Alert_Answer heard = KOT_answer_alert_for_target_action_button(target.get(), c.action, c.button);
    EXPECT_EQ(heard.result_code, c.button) << c.inspector << " " << c.action;
    EXPECT_TRUE(heard.alert_let_go) << c.inspector << " " << c.action;
    // Exactly two references must be left. A higher count would mean that the operation kept the
    // record, a lower one that it released a reference it did not own.
    EXPECT_EQ(heard.references_left, 2u) << c.inspector << " " << c.action;
  }
}

}  // namespace alert_answers_test

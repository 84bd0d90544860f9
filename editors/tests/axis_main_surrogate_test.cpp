// The axis metrics sub-inspector on the sample graph page's linear graph:
// the numeric accuracy and subtick checks, the range held in the fields
// until "Apply" and its gathered checks, the tick count, the location
// buttons, the linear map, colour gestures as one undo entry, the units
// pop-ups, and an Apply that changes the drawn page and undoes to the same
// pixels.
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_linear_mapping.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

ZQ_DEFINE_CLASS(HKET_Message_Companion, KOT_Application_Companion_Interface, {}, {})

namespace {
// The class definition below takes this table, so it has to stand first. Each entry pairs a
// spelled-out name with a member function, and renaming a getter means changing both halves of its
// entry.
const ZQ_Method_Entry k_hket_graph_host_methods[] = {
    ZQ_METHOD("get_HKE_x_grid_surrogate", &HKET_Graph_Host::get_HKE_x_grid_surrogate),
    ZQ_METHOD("get_HKE_y_grid_surrogate", &HKET_Graph_Host::get_HKE_y_grid_surrogate),
};
}  // namespace
ZQ_DEFINE_CLASS(HKET_Graph_Host, HKE_Graphic_Editor, k_hket_graph_host_methods, {})

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace axis_main_surrogate_test {

HK_Number_Tick_Label_Formatter *number_formatter(Scene &scene) {
  // The cast yields null when the axis holds another kind of label formatter. The accuracy test
  // asserts a non-null result once before it dereferences it inside its loop.
  return dynamic_cast<HK_Number_Tick_Label_Formatter *>(scene.axis_draw()->get_HK_tick_label_formatter());
}

// Fills the five range fields without sending an action, so the axis source keeps its old values
// until HKE_apply_axis_metrics runs. The values are passed as text so that a test can also enter
// something unreadable such as "abc", or an extreme such as "1e-300".
void type_range(Scene &scene, const char *minimum, const char *maximum, const char *first, const char *last,
                const char *increment) {
  type_text(scene.axis->minimum_field, minimum);
  type_text(scene.axis->maximum_field, maximum);
  type_text(scene.axis->tick_minimum_field, first);
  type_text(scene.axis->tick_maximum_field, last);
  type_text(scene.axis->tick_increment_field, increment);
}

// A copy of the stored range, taken before an action and compared after it. range_of fills it by
// position, so the members must stay in the order minimum, maximum, first, last, increment.
struct Range_Values {
  double minimum, maximum, first, last, increment;
};

// Reads the axis source and not the text fields. The two differ between typing and Apply, and the
// tests rely on that difference to show that a refused or unapplied entry wrote nothing.
Range_Values range_of(Scene &scene) {
  HK_Axis_Source *source = scene.axis_source();
  return {source->get_HK_axis_minimum(), source->get_HK_axis_maximum(), source->get_HK_first_tick(),
          source->get_HK_last_tick(), source->get_HK_tick_increment()};
}

// A failed write is reported with its path but does not stop the calling test, since the check is
// an EXPECT and not an ASSERT. Both change marks are set before the document is written.
void write_book(Scene &scene, const std::string &path) {
  ZQ_Ref<KOF_String> where(KOF_new_string(path));
  scene.document->KOTN_mark_all_pages_changed(0);
  scene.document->KOTN_mark_changed();
  EXPECT_TRUE(scene.document->KOTN_write_document_to(where.get())) << path;
}

// Exact comparison with no tolerance: a single differing pixel value makes it false. The sizes are
// compared too, because equal pixel data alone would not tell a 2 by 6 page from a 3 by 4 one.
bool same_pixels(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace axis_main_surrogate_test

using namespace axis_main_surrogate_test;

TEST(AxisMainSurrogate, NumericAccuracyIsStoredFromZeroToThirteenAndEveryOtherEntryRefusedBesideTheField) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ASSERT_NE(number_formatter(scene), nullptr);
  // A null message marks an entry that must be stored; otherwise the text is the complete report
  // expected, with its final line break.
  struct Case {
    const char *typed;
    const char *message;  // nil: stored
  };
  // The rows run on one axis, so their order matters. After "13" is stored, the four refused rows
  // must each bring 13 back into the field, and the closing "0" is then a real change from 13.
  // Note that "-1" is answered like the unreadable "abc", while "-3" gets the range message.
  const Case cases[] = {
      {"13", nullptr},
      {"14", "Numeric accuracy must be greater than or equal to zero and less than 14.\n"},
      {"-3", "Numeric accuracy must be greater than or equal to zero and less than 14.\n"},
      {"abc", "Numeric accuracy must be a whole number greater than or equal to zero and less than 14.\n"},
      {"-1", "Numeric accuracy must be a whole number greater than or equal to zero and less than 14.\n"},
      {"0", nullptr},
  };
  for (const Case &c : cases) {
    // Taken afresh for each row, because an accepted row changes both the accuracy and the history
    // count that the next row is measured against.
    const uint32_t before = number_formatter(scene)->get_HK_numeric_accuracy();
    const uint32_t entries = scene.history_count();
    scene.companion->messages.clear();
    type_text(scene.axis->numeric_accuracy_field, c.typed);
    // The typed text is not judged until this action is called with the field as sender; the field
    // is also where a refusal is then shown.
    scene.axis->HKE_numeric_accuracy_changed(scene.axis->numeric_accuracy_field);
    if (!c.message) {
      EXPECT_EQ(number_formatter(scene)->get_HK_numeric_accuracy(), std::stoul(c.typed)) << c.typed;
      EXPECT_TRUE(scene.messages().empty()) << c.typed;
      EXPECT_EQ(scene.history_count(), entries + 1) << c.typed;
      EXPECT_EQ(scene.last_history_title(), "X Axis Numeric Accuracy");
      continue;
    }
    // Comparing the whole list checks the count as well as the text: a second message for the same
    // entry would fail here. It works only because the list was emptied before this row.
    EXPECT_EQ(scene.messages(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(scene.last_message_view(), scene.axis->numeric_accuracy_field);
    EXPECT_EQ(number_formatter(scene)->get_HK_numeric_accuracy(), before) << c.typed;
    EXPECT_EQ(scene.history_count(), entries) << c.typed;
    // The field shows the stored accuracy again.
    EXPECT_EQ(text_of(scene.axis->numeric_accuracy_field), std::to_string(before)) << c.typed;
  }
}

TEST(AxisMainSurrogate, SubtickCountUpToTwentyCarriesOverToTheGridAndItsSnappingStep) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Grid_Source *lines = scene.grid_source();
  // Read before the subtick count is changed, since the expected snapping step further down is
  // worked out from this value. The assertion after it rules out a zero or negative increment, for
  // which that expectation would mean nothing.
  const double increment = lines->get_HK_grid_line_increment();
  ASSERT_GT(increment, 0);
  type_text(scene.axis->subtick_count_field, "20");
  scene.axis->HKE_subtick_count_changed(scene.axis->subtick_count_field);
  EXPECT_TRUE(scene.messages().empty());
  EXPECT_EQ(scene.axis_draw()->get_HK_minor_tick_count(), 20u);
  EXPECT_EQ(scene.grid_draw()->get_HK_minor_line_count(), 20u);
  // Twenty subticks cut one interval into 21 parts, hence the divisor of 21 and not 20. With a
  // grid increment of 10 the step would be 10 / 21, about 0.476.
  EXPECT_DOUBLE_EQ(scene.unit_scale()->get_HK_x_snap_step(), increment / 21.0);
  // Snapping has to count from the first grid line. With another origin the steps would have the
  // right width but miss the drawn lines.
  EXPECT_DOUBLE_EQ(scene.unit_scale()->get_HK_x_grid_origin(), lines->get_HK_first_grid_line());
  // The grid sub-inspector was asked to show the new count.
  EXPECT_EQ(text_of(scene.grid->subgrid_count_field), "20");
  EXPECT_EQ(scene.last_history_title(), "X Axis Subtick Count");

  struct Refusal {
    const char *typed;
    const char *message;
  };
  // All three rows start from the stored count of 20, so a refusal has to leave 20 on the axis and
  // put "20" back in the field. "21" is the first value above the limit, "-2" lies below zero, and
  // "x" is not a number at all.
  const Refusal refusals[] = {
      {"21", "Subtick count must be less than or equal to 20.\n"},
      {"-2", "Subtick count must be greater than or equal to zero.\n"},
      {"x", "Subtick count must be a whole number between 0 and 20 inclusive.\n"},
  };
  for (const Refusal &r : refusals) {
    scene.companion->messages.clear();
    const uint32_t entries = scene.history_count();
    type_text(scene.axis->subtick_count_field, r.typed);
    scene.axis->HKE_subtick_count_changed(scene.axis->subtick_count_field);
    EXPECT_EQ(scene.messages(), std::vector<std::string>{r.message}) << r.typed;
    EXPECT_EQ(scene.axis_draw()->get_HK_minor_tick_count(), 20u);
    EXPECT_EQ(scene.history_count(), entries);
    EXPECT_EQ(text_of(scene.axis->subtick_count_field), "20");
  }

  // Off the grid axis the grid is left alone.
  scene.axis->set_HKE_is_grid_axis(0);
  // The new count must differ from 20: the axis then reads 3 while the grid still reads 20, which
  // shows that the change was not carried over.
  type_text(scene.axis->subtick_count_field, "3");
  scene.axis->HKE_subtick_count_changed(scene.axis->subtick_count_field);
  EXPECT_EQ(scene.axis_draw()->get_HK_minor_tick_count(), 3u);
  EXPECT_EQ(scene.grid_draw()->get_HK_minor_line_count(), 20u);
}

TEST(AxisMainSurrogate, ApplyLetsOneToAHundredIntervalsPassAndRefusesTheRestWritingNothing) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  struct Case {
    const char *increment;
    bool passes;
  };
  // The tick range is 100 wide, so the increment decides the number of intervals: 0.99 gives about
  // 101.01, 200 gives 0.5, and 1e-300 gives 1e302, which no integer type could hold. An increment
  // of 1 gives exactly 100 and passes. The passing row stands last so that the refused ones are
  // tried before anything is stored.
  const Case cases[] = {{"0.99", false}, {"200", false}, {"1e-300", false}, {"1", true}};
  for (const Case &c : cases) {
    scene.companion->messages.clear();
    // Retaken for each row, so a refused row is compared with the state just before it and not
    // with the state at the start of the test.
    const Range_Values before = range_of(scene);
    const uint32_t entries = scene.history_count();
    type_range(scene, "0", "100", "0", "100", c.increment);
    // The sender matters for a refusal: when the button sends the action, the report appears
    // beside the increment field.
    scene.axis->HKE_apply_axis_metrics(scene.axis->apply_button);
    if (c.passes) {
      EXPECT_TRUE(scene.messages().empty());
      const Range_Values after = range_of(scene);
      EXPECT_EQ(after.maximum, 100);
      EXPECT_EQ(after.last, 100);
      EXPECT_EQ(after.increment, 1);
      EXPECT_EQ(scene.history_count(), entries + 1);
      EXPECT_EQ(scene.last_history_title(), "X Axis Metrics");
      // The grid axis carries the range over to the grid.
      EXPECT_EQ(scene.grid_source()->get_HK_last_grid_line(), 100);
      // The grid must take the increment along with the last line. If one of the two stayed
      // behind, the grid lines would no longer fall on the ticks.
      EXPECT_EQ(scene.grid_source()->get_HK_grid_line_increment(), 1);
      // Counts shown after a linear axis's Apply; the fields no longer marked.
      EXPECT_EQ(text_of(scene.axis->tick_count_field), "101");
      // Both counts include the two ends: 100 intervals of width 1 from 0 to 100 make 101 ticks
      // and as many grid lines.
      EXPECT_EQ(text_of(scene.grid->grid_count_field), "101");
      // Apply has to clear the edited mark, since the field now shows a stored value and no longer
      // a pending one.
      EXPECT_EQ(static_cast<KOI_Text_Field *>(scene.axis->maximum_field)->get_KOI_is_edited(), 0);
      continue;
    }
    EXPECT_EQ(scene.messages(),
              std::vector<std::string>{"The tick increment must produce a tick count less than 100.\n"})
        << c.increment;
    EXPECT_EQ(scene.last_message_view(), scene.axis->tick_increment_field);
    const Range_Values after = range_of(scene);
    EXPECT_EQ(after.maximum, before.maximum);
    EXPECT_EQ(after.increment, before.increment);
    EXPECT_EQ(scene.history_count(), entries);
  }
}

TEST(AxisMainSurrogate, ApplyGathersEveryFailedCheckIntoOneReportBesideTheIncrementField) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  const Range_Values before = range_of(scene);
  // One entry breaks three rules at once: the minimum equals the maximum (0 and 0), the first tick
  // lies after the last (5 and 1), and the increment is 0. All must be reported, in that order, so
  // a check may not return at the first failure.
  type_range(scene, "0", "0", "5", "1", "0");
  scene.axis->HKE_apply_axis_metrics(scene.axis->apply_button);
  // This stops the test when the count is wrong, because the next check indexes the first message
  // and an empty list has none.
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.messages()[0],
            "The axis minimum must be strictly less than (not equal to) the axis maximum.\n"
            "The tick minimum must be strictly less than the tick maximum.\n"
            "The tick increment must be greater than zero.\n");
  EXPECT_EQ(scene.last_message_view(), scene.axis->tick_increment_field);
  // The fields show the axis again.
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(scene.axis->maximum_field)->KOI_double_value(), before.maximum);
  // The fields are compared as numbers, not as text, so the way a field formats its value plays no
  // part in the result.
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(scene.axis->tick_increment_field)->KOI_double_value(),
                   before.increment);
  EXPECT_EQ(range_of(scene).minimum, before.minimum);
  // A field that cannot be read is named with the others; the report goes
  // beside the sender when it failed.
  scene.companion->messages.clear();
  // Only the minimum is unreadable here and the other four values are valid, so the report must
  // hold a single line.
  type_range(scene, "abc", "10", "0", "10", "1");
  // The sender is now the failing field itself, which moves the report from the increment field to
  // the minimum field.
  scene.axis->HKE_apply_axis_metrics(scene.axis->minimum_field);
  EXPECT_EQ(scene.messages(), std::vector<std::string>{"Minimum must be a valid decimal number.\n"});
  EXPECT_EQ(scene.last_message_view(), scene.axis->minimum_field);
}

TEST(AxisMainSurrogate, TickCountSetsTheRangeAndIncrementAndRefusesCountsOutsideTwoToAHundred) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Axis_Source *source = scene.axis_source();
  // The source is set directly, so the fields do not follow by themselves. With ticks from 0 to 10
  // in steps of 3 they fall at 0, 3, 6 and 9: four ticks, with none at 10. The count field must
  // therefore show 4 after HKE_show_tick_count.
  source->set_HK_first_tick(0);
  source->set_HK_last_tick(10);
  source->set_HK_tick_increment(3);
  scene.axis->HKE_show_tick_count();
  EXPECT_EQ(text_of(scene.axis->tick_count_field), "4");

  // The count action takes the tick range from the fields, as the unreadable tick maximum at the
  // end of this test shows. They must be refilled from the source first, or the count would be
  // applied to the range shown before.
  scene.axis->HKE_show_axis_range();
  type_text(scene.axis->tick_count_field, "5");
  scene.axis->HKE_tick_count_changed(scene.axis->tick_count_field);
  EXPECT_TRUE(scene.messages().empty());
  EXPECT_EQ(source->get_HK_axis_minimum(), 0);
  EXPECT_EQ(source->get_HK_axis_maximum(), 10);
  // Five ticks enclose four intervals, so the increment is (10 - 0) / 4 = 2.5. The axis minimum
  // and maximum have moved to the tick range of 0 to 10 as well.
  EXPECT_EQ(source->get_HK_tick_increment(), 2.5);
  EXPECT_EQ(scene.last_history_title(), "X Axis Tick Count");

  struct Refusal {
    const char *typed;
    const char *message;
  };
  // A count of 1 leaves no interval to divide the range into, and it shares its message with 0 and
  // -4. The upper end is tried with 101, the first value past the limit.
  const Refusal refusals[] = {
      {"1", "The tick count must be greater than one.\n"},
      {"0", "The tick count must be greater than one.\n"},
      {"-4", "The tick count must be greater than one.\n"},
      {"101", "The tick count must be less than or equal to 100.\n"},
      {"x", "The tick count must be a whole number between 1 and 100 inclusive.\n"},
  };
  for (const Refusal &r : refusals) {
    scene.companion->messages.clear();
    const uint32_t entries = scene.history_count();
    type_text(scene.axis->tick_count_field, r.typed);
    scene.axis->HKE_tick_count_changed(scene.axis->tick_count_field);
    EXPECT_EQ(scene.messages(), std::vector<std::string>{r.message}) << r.typed;
    EXPECT_EQ(scene.last_message_view(), scene.axis->tick_count_field);
    // The increment of 2.5 from the accepted count must survive every refusal, since the source
    // was not touched again in between.
    EXPECT_EQ(source->get_HK_tick_increment(), 2.5);
    EXPECT_EQ(scene.history_count(), entries);
  }
  scene.companion->messages.clear();
  type_text(scene.axis->tick_count_field, "5");
  // The count of 5 is valid this time and the tick maximum is not. The report must name the field
  // that failed and appear beside it, although the count field is the sender.
  type_text(scene.axis->tick_maximum_field, "abc");
  scene.axis->HKE_tick_count_changed(scene.axis->tick_count_field);
  EXPECT_EQ(scene.messages(), std::vector<std::string>{"Tick maximum must be a valid decimal number.\n"});
  EXPECT_EQ(scene.last_message_view(), scene.axis->tick_maximum_field);
}

TEST(AxisMainSurrogate, SteppingOrTypingARangeValueChangesOnlyTheControlsUntilApply) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  // Both refreshes run before the snapshot, so the fields start out showing the stored range with
  // no edited mark. Without that the later check for a mark of 1 would prove nothing.
  scene.axis->HKE_update_controls();
  scene.axis->KOT_update_controls();
  const Range_Values before = range_of(scene);
  auto *field = static_cast<KOI_Text_Field *>(scene.axis->minimum_field);
  EXPECT_EQ(field->get_KOI_is_edited(), 0);
  auto *stepper = static_cast<HK_Stepper_Behavior *>(scene.axis->minimum_stepper);
  // The stepper's value is set by hand and then sent as the sender, as a click would do.
  // Subtracting 7 makes sure the pending minimum differs from the stored one, whatever range the
  // page starts with.
  stepper->set_HK_control_value(before.minimum - 7);
  scene.axis->HKE_axis_minimum_changed(stepper);
  EXPECT_DOUBLE_EQ(field->KOI_double_value(), before.minimum - 7);
  // The mark shows that the field holds a value not yet stored; the source checked next still has
  // the old minimum.
  EXPECT_EQ(field->get_KOI_is_edited(), 1);
  EXPECT_EQ(range_of(scene).minimum, before.minimum);
  // Typed increments leave the increment's stepper as it was.
  auto *increment_stepper = static_cast<HK_Stepper_Behavior *>(scene.axis->tick_increment_stepper);
  // Kept to show that the typed 2.5 does not reach the stepper. The minimum behaves the other way
  // round above, where the stepper's value is copied into its field.
  const double shown_step = increment_stepper->get_HK_control_value();
  type_text(scene.axis->tick_increment_field, "2.5");
  scene.axis->HKE_tick_increment_changed(scene.axis->tick_increment_field);
  EXPECT_EQ(increment_stepper->get_HK_control_value(), shown_step);
  // Unreadable text is reported at once and not first at Apply. The field then returns to the
  // increment stored on the axis, not to the 2.5 typed just before, because that value was never
  // applied.
  type_text(scene.axis->tick_increment_field, "abc");
  scene.axis->HKE_tick_increment_changed(scene.axis->tick_increment_field);
  EXPECT_EQ(scene.messages(), std::vector<std::string>{"Tick increment must be a valid decimal number.\n"});
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(scene.axis->tick_increment_field)->KOI_double_value(),
                   before.increment);
  EXPECT_EQ(range_of(scene).increment, before.increment);
}

TEST(AxisMainSurrogate, LocationButtonsActAsARadioGroupAndARepeatedPressRecordsNothing) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  auto *fifth = static_cast<HK_Button_Behavior *>(scene.axis->location_buttons[4]);
  // Turns the button on by hand before sending the action, since no real click does it here. Index
  // 4 must give placement 3 with tick direction 1.
  fifth->HK_update_state(1);
  const uint32_t entries = scene.history_count();
  scene.axis->HKE_axis_location_changed(fifth);
  EXPECT_EQ(scene.axis_draw()->get_HK_axis_placement(), 3u);
  EXPECT_EQ(scene.axis_draw()->get_HK_tick_direction(), 1u);
  // Checks all six buttons, because pressing one has to turn off whichever was on before.
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(static_cast<HK_Button_Behavior *>(scene.axis->location_buttons[i])->get_HK_state(), i == 4 ? 1 : 0)
        << i;
  EXPECT_EQ(scene.history_count(), entries + 1);
  EXPECT_EQ(scene.last_history_title(), "X Axis Locations");
  // A second press turns the button off for a moment; the refresh turns it
  // back on and nothing is recorded.
  fifth->HK_update_state(0);
  // The action finds the button of the current location turned off. It has to turn it on again, or
  // the group would show no location, and the count must stay at entries + 1 because nothing
  // changed.
  scene.axis->HKE_axis_location_changed(fifth);
  EXPECT_EQ(fifth->get_HK_state(), 1);
  EXPECT_EQ(scene.axis_draw()->get_HK_axis_placement(), 3u);
  EXPECT_EQ(scene.history_count(), entries + 1);
}

TEST(AxisMainSurrogate, LinearMapRefusesAZeroSlopeAndStoresARecordAsOneEntry) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Coordinate_Mapping *mapping = scene.axis->get_HKE_data_coordinate();
  HK_Linear_Map before = {};
  // The record is filled through the pointer and the result tells whether that worked. The test
  // stops on failure, as it would otherwise compare with the zeroed record.
  ASSERT_TRUE(HKE_axis_linear_map_of(mapping, HKE_AXIS_X, &before));
  const uint32_t entries = scene.history_count();
  // A map with slope 0 sends every value to the intercept, here 10, and so cannot be turned back
  // into the value it came from. The whole entry is refused although the intercept is valid.
  type_text(scene.axis->map_slope_field, "0");
  type_text(scene.axis->map_intercept_field, "10");
  scene.axis->HKE_apply_axis_mapping(scene.axis->map_slope_field);
  EXPECT_EQ(scene.messages(),
            std::vector<std::string>{"The slope value must not equal 0 (an inverse is required).\n"});
  EXPECT_EQ(scene.last_message_view(), scene.axis->map_slope_field);
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(scene.axis->map_slope_field)->KOI_double_value(), before.m);
  EXPECT_EQ(scene.history_count(), entries);

  // Slope -1 with intercept 10 reverses the direction: 0 maps to 10 and 10 maps to 0. Negative
  // slopes must be accepted, since only zero lacks an inverse.
  type_text(scene.axis->map_slope_field, "-1");
  type_text(scene.axis->map_intercept_field, "10");
  // The button has to be on before the action is sent, as its state is stored in the same record
  // and comes back as threshold_minimum_type 1.
  static_cast<HK_Button_Behavior *>(scene.axis->map_absolute_button)->HK_update_state(1);
  scene.axis->HKE_apply_axis_mapping(scene.axis->map_absolute_button);
  HK_Linear_Map after = {};
  ASSERT_TRUE(HKE_axis_linear_map_of(mapping, HKE_AXIS_X, &after));
  EXPECT_EQ(after.m, -1);
  EXPECT_EQ(after.b, 10);
  EXPECT_EQ(after.threshold_minimum_type, 1);
  // The axis draw part keeps the same record, sendable by name.
  auto *draw = dynamic_cast<HK_X_Axis_Draw *>(scene.axis_draw());
  ASSERT_NE(draw, nullptr);
  const HK_Linear_Map kept = draw->get_HK_linear_map();
  // The three members are compared as one list of doubles, so a failure prints them together.
  EXPECT_EQ(std::vector<double>({kept.m, kept.b, double(kept.threshold_minimum_type)}),
            std::vector<double>({-1, 10, 1}));
  EXPECT_TRUE(draw->KOF_responds_to_selector(KOF_selector_from_name("set_HK_linear_map:")));
  // Slope, intercept and button state were all changed, yet one Apply may add only one entry, so
  // that a single undo takes the three back together.
  EXPECT_EQ(scene.history_count(), entries + 1);
  EXPECT_EQ(scene.last_history_title(), "X Axis Mapping");

  // Without a data mapping the three controls are disabled.
  scene.axis->set_HKE_data_coordinate(nullptr);
  scene.axis->HKE_show_axis_mapping();
  EXPECT_EQ(static_cast<KOI_Text_Field *>(scene.axis->map_slope_field)->get_KOI_is_enabled(), 0);
  EXPECT_EQ(static_cast<HK_Button_Behavior *>(scene.axis->map_absolute_button)->get_HK_is_enabled(), 0);
}

TEST(AxisMainSurrogate, DegreesChosenOnAnAxisShownInDegreesSetTheRadianFactor) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Coordinate_Mapping *mapping = scene.axis->get_HKE_data_coordinate();
  // Not shown in degrees: only the unit changes.
  EXPECT_EQ(scene.axis->HKE_set_axis_unit(KOF_make_unit(HKE_ANGLE_KIND, HKE_DEGREES_UNIT)), 0);
  HK_Linear_Map map = {};
  ASSERT_TRUE(HKE_axis_linear_map_of(mapping, HKE_AXIS_X, &map));
  EXPECT_EQ(map.m, 1);
  EXPECT_EQ(mapping->get_HK_x_unit().kind, HKE_ANGLE_KIND);
  // The display unit is what makes the difference: the same call that gave 0 before must now give
  // 1 and change the slope.
  scene.axis->set_HKE_display_unit(KOF_make_unit(HKE_ANGLE_KIND, HKE_DEGREES_UNIT));
  EXPECT_EQ(scene.axis->HKE_set_axis_unit(KOF_make_unit(HKE_ANGLE_KIND, HKE_DEGREES_UNIT)), 1);
  ASSERT_TRUE(HKE_axis_linear_map_of(mapping, HKE_AXIS_X, &map));
  // The slope becomes pi / 180, so 90 on the axis maps to about 1.5708. The intercept stays 0,
  // since degrees and radians share their zero.
  EXPECT_NEAR(map.m, 0.0174532925199433, 1e-15);
  EXPECT_EQ(map.b, 0);
  auto *draw = dynamic_cast<HK_X_Axis_Draw *>(scene.axis_draw());
  ASSERT_NE(draw, nullptr);
  // The draw part keeps a record of its own, which has to follow the mapping; otherwise the two
  // would scale values differently.
  EXPECT_NEAR(draw->get_HK_linear_map().m, 0.0174532925199433, 1e-15);
  EXPECT_EQ(draw->get_HK_linear_map().b, 0);
}

TEST(AxisMainSurrogate, ATickColourDragIsOneUndoEntryAndOneUndoRestoresTheColour) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  KOT_Color_Value *stroke = scene.axis_draw()->get_HK_major_tick_style()->get_HK_stroke_color();
  ASSERT_NE(stroke, nullptr);
  // A copy of the record and not a pointer to the colour, so the values to restore are still known
  // after the drag has changed the axis.
  const KOT_Color_Record before = stroke->get_KOT_color_record();
  auto *well = static_cast<HK_Color_Well_Behavior *>(scene.axis->tick_color_well);
  const uint32_t entries = scene.history_count();
  // The four events go out in this order and carry a first component of 0.1, 0.3, 0.3 and 0.6.
  // Together they may add one history entry only.
  const uint32_t kinds[] = {1, 3, 3, 6};
  for (uint32_t kind : kinds) {
    well->set_HK_color_record({KOT_COLOR_MODEL_RGB, 0.1f * static_cast<float>(kind), 0.5f, 0.2f, 1, 0,
                               KOT_COLOR_PALETTE_NONE, -1});
    well->set_HK_event_kind(kind);
    scene.axis->HKE_tick_color_changed(well);
  }
  EXPECT_EQ(scene.history_count(), entries + 1);
  EXPECT_EQ(scene.last_history_title(), "X Axis Tick Color");
  // The colour is fetched again through the style instead of through the earlier pointer, so the
  // check holds even if the style was given a new colour object. The value is that of the last
  // event, 0.1 x 6 = 0.6.
  EXPECT_FLOAT_EQ(scene.axis_draw()->get_HK_major_tick_style()->get_HK_stroke_color()->get_KOT_color_record().component_1,
                  0.6f);
  // One undo must go back past all four events to the colour before the first, not to the 0.3 of
  // the event before the last.
  ASSERT_EQ(scene.undo_last(), 1);
  const KOT_Color_Record undone =
      scene.axis_draw()->get_HK_major_tick_style()->get_HK_stroke_color()->get_KOT_color_record();
  EXPECT_FLOAT_EQ(undone.component_1, before.component_1);
  EXPECT_FLOAT_EQ(undone.component_2, before.component_2);
  EXPECT_FLOAT_EQ(undone.component_3, before.component_3);
}

TEST(AxisMainSurrogate, QuantityKindAndUnitPopupsListNoUnitFirstAndGiveTheSteppersTheUnit) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  // The kinds are listed before the units; the checks that follow read the state these two calls
  // leave behind.
  scene.axis->HKE_update_dimension_popup();
  scene.axis->HKE_update_unit_popup();
  auto *kinds = static_cast<HK_Popup_Button_Qualifier *>(scene.axis->dimension_popup);
  auto *units = static_cast<HK_Popup_Button_Qualifier *>(scene.axis->unit_popup);
  ASSERT_GT(kinds->get_HK_item_count(), 6u);
  // No unit: "No Unit" selected in a disabled pop-up.
  EXPECT_EQ(units->get_HK_selected_index(), 0u);
  EXPECT_EQ(units->get_HK_is_enabled(), 0);
  // The index is looked up from the kind's code, so the test does not depend on where angles stand
  // in the list.
  kinds->HK_select_item_at_index(static_cast<uint32_t>(KOF_unit_kind_index_for_code(HKE_ANGLE_KIND)));
  scene.axis->HKE_dimension_changed(kinds);
  EXPECT_EQ(scene.axis->get_HKE_axis_unit().kind, HKE_ANGLE_KIND);
  // Choosing a kind does not choose a unit: the code stays 0, which the unit pop-up shows as "No
  // Unit" at index 0.
  EXPECT_EQ(scene.axis->get_HKE_axis_unit().code, 0u);
  EXPECT_EQ(scene.axis->get_HKE_data_coordinate()->get_HK_x_unit().kind, HKE_ANGLE_KIND);
  EXPECT_EQ(scene.last_history_title(), "X Axis Dimension");
  // The test later selects index 2, so it needs at least three items and stops here if there are
  // fewer.
  ASSERT_GE(units->get_HK_item_count(), 3u);
  EXPECT_EQ(units->HK_item_at_index(0)->get_HK_title()->KOF_utf8_value(), "No Unit");
  EXPECT_EQ(units->get_HK_selected_index(), 0u);
  // The stepper must receive the kind at once, even while no unit is chosen.
  const KOF_Unit stepper_unit = static_cast<HK_Stepper_Behavior *>(scene.axis->minimum_stepper)->get_HK_value_type();
  EXPECT_EQ(stepper_unit.kind, HKE_ANGLE_KIND);
  EXPECT_EQ(stepper_unit.code, 0u);
  // Degrees: item 2 (after "No Unit" and the first angle unit).
  units->HK_select_item_at_index(2);
  scene.axis->HKE_unit_changed(units);
  EXPECT_EQ(scene.axis->get_HKE_axis_unit().code, HKE_DEGREES_UNIT);
  EXPECT_EQ(scene.last_history_title(), "X Axis Unit");
}

TEST(AxisMainSurrogate, ApplyThroughTheControlsChangesThePageAndOneUndoGivesTheSamePixels) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  // The controls are brought up to date before the first rendering and before the fields are typed
  // over.
  scene.axis->KOT_update_controls();
  const ZQP_Bitmap before = scene.page_pixels();
  ASSERT_GT(before.width, 0u);
  const uint32_t entries = scene.history_count();
  // The range 0 to 50, labelled every 5 up to 50.
  type_text(scene.axis->minimum_field, "0");
  type_text(scene.axis->maximum_field, "50");
  type_text(scene.axis->tick_minimum_field, "0");
  type_text(scene.axis->tick_maximum_field, "50");
  type_text(scene.axis->tick_increment_field, "5");
  scene.axis->HKE_apply_axis_metrics(scene.axis->apply_button);
  EXPECT_TRUE(scene.messages().empty());
  EXPECT_EQ(scene.history_count(), entries + 1);
  EXPECT_EQ(scene.last_history_title(), "X Axis Metrics");
  EXPECT_EQ(scene.axis_source()->get_HK_axis_maximum(), 50);
  EXPECT_EQ(scene.axis_source()->get_HK_last_tick(), 50);
  // From 0 to 50 in steps of 5 there are 10 intervals and so 11 labels, both ends included.
  EXPECT_EQ(scene.axis_draw()->get_HK_tick_label_graphics()->get_HK_graphic_count(), 11u);
  const ZQP_Bitmap changed = scene.page_pixels();
  // Without this check the comparison after undo would also pass if Apply had changed nothing on
  // the page.
  EXPECT_FALSE(same_pixels(before, changed));
  // With ZQ_WRITE_EDITED_GRAPH_BOOKS=<folder> the edited book and the book
  // after one undo are written there (to be served by the program).
  const char *folder = std::getenv("ZQ_WRITE_EDITED_GRAPH_BOOKS");
  // Written before the undo, while the document still holds the edited axis; moving it below would
  // put the same state into both books. With the variable unset no file is written.
  if (folder) write_book(scene, std::string(folder) + "/edited_graph.zqibook");
  ASSERT_EQ(scene.undo_last(), 1);
  EXPECT_TRUE(same_pixels(before, scene.page_pixels()));
  if (folder) write_book(scene, std::string(folder) + "/undone_graph.zqibook");
}

TEST(AxisMainSurrogate, RegistersEveryControlNameOnceInBindingOrder) {
  const char *const *names = HKE_linear_axis_main_registration_names();
  std::vector<std::string> listed;
  // The list ends with a null pointer, which is what stops the loop; a list without one would be
  // read past its end.
  for (const char *const *name = names; *name; ++name) listed.emplace_back(*name);
  ASSERT_EQ(listed.size(), 45u);
  EXPECT_EQ(listed.front(), "label_format_pub");
  // Positions count from 0, so with 45 names the last one stands at 44. Inserting a name in the
  // middle shifts those behind it and fails here.
  EXPECT_EQ(listed[34], "axis_location_1_button");
  EXPECT_EQ(listed[41], "unit_pub");
  EXPECT_EQ(listed.back(), "linear_map_absolute_button");
  Scene scene;
  scene.axis->HKE_configure_controls();
  HKE_Editor_Control_Registry *registry = scene.axis->get_HKE_control_registry();
  ASSERT_NE(registry, nullptr);
  for (const std::string &name : listed) {
    ZQ_Ref<KOF_String> key(KOF_new_string(name));
    // Any index from 0 up means the name was found. The registry is asked after
    // HKE_configure_controls, which has to run first to fill it.
    EXPECT_GE(registry->HK_index_of_name(key.get()), 0) << name;
  }
}

TEST(AxisMainSurrogate, TheAxisAndGridPartsAnswerTheInspectorsNamesOfTheirSettings) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  // A name ending in a colon belongs to a setter with one argument, and the colon is part of the
  // name. Leaving it off would ask for a different operation.
  const char *axis_names[] = {"get_HK_draws_ticks", "set_HK_draws_subticks:", "get_HK_draws_tickbase",
                              "set_HK_tick_length:", "get_HK_subtick_length", "set_HK_tickbase_offset:",
                              "set_HK_tick_side:", "get_HK_tick_attributes", "get_HK_subtick_attributes",
                              "set_HK_draws_intervening_labels:", "get_HK_updates_labels",
                              "set_HK_updates_label_transform:"};
  for (const char *name : axis_names)
    EXPECT_TRUE(scene.axis_draw()->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  const char *grid_names[] = {"get_HK_draws_major_lines", "set_HK_draws_major_lines:",
                              "get_HK_major_line_attributes", "get_HK_minor_line_attributes"};
  for (const char *name : grid_names)
    EXPECT_TRUE(scene.grid_draw()->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  EXPECT_TRUE(scene.axis->get_HKE_data_coordinate()->KOF_responds_to_selector(
      KOF_selector_from_name("set_HK_x_linear_map:")));
  // The spelled-out names reach the same operations.
  ZQ_Root *attributes = nullptr;
  // The call itself must succeed before its result, written through the last argument, is worth
  // comparing.
  ASSERT_TRUE(scene.axis_draw()->KOF_perform_selector_with_arguments(
      KOF_selector_from_name("get_HK_tick_attributes"), "@", nullptr, &attributes));
  // The same object must come back, not an equal copy, so that a change made through the one name
  // shows through the other.
  EXPECT_EQ(attributes, scene.axis_draw()->get_HK_major_tick_style());
}

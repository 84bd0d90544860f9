// The date axis sub-inspectors on a date graph beside the sample page's
// graphs: pending dates held until "Apply", the unit pop-up (the steppers'
// unit at once, the axis's at "Apply"), the checks of "Apply" gathered into
// one report, and the date auto-scaler's date-valued fixed limits and
// on/off type.
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace date_axis_surrogates_test {

// Seconds since 1970 of a month/day/year text as the date formatter reads it.
double seconds_of(const char *text) {
  // Expected values come from the same validator class the date fields are built on, so tests can
  // compare seconds for exact equality instead of working them out by hand.
  ZQ_Ref<KOT_Date_Validator> dates(static_cast<KOT_Date_Validator *>((new KOT_Date_Validator)->KOF_init()));
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  dates->KOT_parse_text_into_date(date.get(), wide.get());
  // EXPECT, not ASSERT, because a function that returns a value cannot use the fatal form. A text
  // that does not read fails the calling test and names itself, but the seconds are still
  // returned.
  EXPECT_EQ(dates->get_KOF_result_status(), 0u) << text;
  return date->get_KOF_seconds_since_1970();
}

// A date graph on the sample page, edited by the scene's host.
struct Date_Scene {
  // Declared before the other members, so it is destroyed after them, and the scene's host is
  // still there when the destructor body uses it.
  Scene scene;
  ZQ_Ref<KOT_Date_Validator> dates{static_cast<KOT_Date_Validator *>((new KOT_Date_Validator)->KOF_init())};
  // Stays null when the sample page has no graph or when the assembler's result is of another
  // class.
  HK_Single_Coordinate_Graph *date_graph = nullptr;

  Date_Scene() {
    // Set before the graph is built and any text is read. UTC has no daylight saving, so a week is
    // exactly 7 * 86400 seconds, which the stepper test counts on. The setting belongs to the
    // process and outlives the scene.
    setenv("TZ", "UTC", 1);
    tzset();
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    // The sample graph's own owner is passed as parent, so the date graph is made beside it and
    // not inside it.
    if (scene.graph)
      date_graph = dynamic_cast<HK_Single_Coordinate_Graph *>(
          assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_DATE, scene.graph->get_KOT_owner_graphic()));
    if (date_graph) {
      scene.controls.emplace_back(date_graph);
      // From here the host edits the date graph, so the surrogates that the derived scenes ask for
      // must be fetched after this constructor has run.
      scene.host->KOT_attach_to_graphic(date_graph);
    }
  }
  ~Date_Scene() {
    // Turns the host back to the sample graph while the scene's members still exist. The surrogate
    // held by a derived scene has already been released by then, since derived members are
    // destroyed before this body runs.
    if (scene.graph) scene.host->KOT_attach_to_graphic(scene.graph);
  }
  // The date fields of both scenes share this one validator, so typed text is read and shown by
  // the same rules in each of them.
  ZQ_Root *date_field() { return scene.keep(hket_graph_scene::new_field(dates.get())); }
  ZQ_Root *popup(uint32_t items) {
    ZQ_Root *made = scene.popup();
    // The items get no titles because the tests choose and check them by index.
    for (uint32_t i = 0; i < items; ++i) static_cast<HK_Popup_Button_Qualifier *>(made)->HK_add_item();
    return made;
  }
  // Null when the x axis is driven by another kind of source. The tests assert on it first, so a
  // wrongly assembled graph stops them at once.
  HK_Date_Axis_Source *source() const { return dynamic_cast<HK_Date_Axis_Source *>(date_graph->get_HK_x_axis()->source_part); }
  HK_Date_Grid_Source *grid_source() const {
    return dynamic_cast<HK_Date_Grid_Source *>(date_graph->get_HK_x_grid()->source_part);
  }
  KOT_Graphic_Edit *edit() const { return date_graph->get_KOT_edit_part(); }
  // The newest entry is the last in the list. With no list or an empty one the result is "", which
  // also keeps length - 1 from wrapping below zero.
  std::string last_title() const {
    KOF_Widestring_List *titles = edit()->get_KOT_history_titles();
    if (!titles || titles->length == 0) return "";
    return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
  }
};

// The metrics sub-inspector of the date graph's x axis.
struct Date_Axis_Scene : Date_Scene {
  // Fetched through the host after the base constructor has attached it to the date graph.
  ZQ_Ref<HKE_Date_Axis_Main_Editor_Surrogate> axis;
  Date_Axis_Scene() {
    // The downcast holds because the class record passed in the same call names the class that is
    // wanted.
    axis = ZQ_Ref<HKE_Date_Axis_Main_Editor_Surrogate>(static_cast<HKE_Date_Axis_Main_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Date_Axis_Main_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
    axis->set_HKE_axis_orientation(HKE_AXIS_X);
    HKE_Date_Axis_Main_Editor_Surrogate &a = *axis;
    // The controls are put in place before the attach and update calls below, so those calls have
    // fields, steppers and a pop-up to fill.
    a.minimum_field = date_field();
    a.maximum_field = date_field();
    a.tick_minimum_field = date_field();
    a.tick_maximum_field = date_field();
    // A plain whole number, not a date: it counts units of the kind chosen in the pop-up.
    a.tick_increment_field = scene.integer_field();
    a.minimum_stepper = scene.stepper();
    a.maximum_stepper = scene.stepper();
    a.tick_minimum_stepper = scene.stepper();
    a.tick_maximum_stepper = scene.stepper();
    a.tick_increment_stepper = scene.stepper();
    // The tests use this field as output: they read the number of tick dates back from it after
    // "Apply".
    a.tick_count_field = scene.integer_field();
    a.apply_button = scene.button();
    a.date_unit_popup = popup(HKE_DATE_UNIT_ITEM_COUNT);
    if (date_graph) {
      // A graph drawn by another class gives a null draw part here, and the surrogate is then
      // attached with no data coordinate.
      auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(date_graph->draw_part);
      axis->HKE_attach_axis_grid_coordinate_editor(date_graph->get_HK_x_axis(), date_graph->get_HK_x_grid(),
                                                   draw ? draw->get_HK_data_coordinate() : nullptr, scene.host.get());
      axis->HKE_update_controls();
      axis->KOT_update_controls();
    }
  }
  HK_Popup_Button_Qualifier *units() const { return static_cast<HK_Popup_Button_Qualifier *>(axis->date_unit_popup); }
  // Fills in the texts without calling the fields' actions. What "Apply" then writes shows that it
  // reads the fields itself and does not depend on the pending dates being up to date.
  void type_range(const char *minimum, const char *maximum, const char *first, const char *last, const char *by) {
    type_text(axis->minimum_field, minimum);
    type_text(axis->maximum_field, maximum);
    type_text(axis->tick_minimum_field, first);
    type_text(axis->tick_maximum_field, last);
    type_text(axis->tick_increment_field, by);
  }
  // Selecting an item and sending the action are two steps. Tests that want the steppers to follow
  // use this method; those that select directly rely on "Apply" reading the pop-up.
  void choose_unit(uint32_t item) {
    units()->HK_select_item_at_index(item);
    axis->HKE_date_unit_changed(units());
  }
};

}  // namespace date_axis_surrogates_test

using date_axis_surrogates_test::Date_Axis_Scene;
using date_axis_surrogates_test::seconds_of;

TEST(DateAxisMainSurrogate, ApplyGathersTheChecksOfOnePressIntoOneReportAndWritesNothing) {
  Date_Axis_Scene s;
  ASSERT_NE(s.source(), nullptr);
  struct Case {
    // The first five members fill the fields in the order type_range takes them. The member
    // pointer at the end names the control that the report should point to.
    const char *minimum, *maximum, *first, *last, *increment;
    uint32_t unit_item;
    std::string report;
    ZQ_Root *HKE_Date_Axis_Main_Editor_Surrogate::*at;
  };
  using S = HKE_Date_Axis_Main_Editor_Surrogate;
  // Sentences are joined in the order of the checks, and the view follows the last failing one:
  // with a bad minimum and a bad tick maximum it is the tick maximum. An unreadable increment is
  // also reported as not above zero. Equal limits, such as 3/4/2021 twice, get the "(not equal
  // to)" wording, reversed ones do not. Unreadable dates bring no complaint about order or tick
  // count.
  const Case cases[] = {
      {"1/1/2021", "12/31/2021", "1/1/2021", "12/31/2021", "x", 8,
       "The axis tick increment must be a valid whole number.\nThe tick increment must be greater than zero.\n",
       &S::tick_increment_field},
      {"1/1/2021", "12/31/2021", "1/1/2021", "12/31/2021", "0", 8, "The tick increment must be greater than zero.\n",
       &S::tick_increment_field},
      {"3/4/2021", "3/4/2021", "1/1/2021", "12/31/2021", "1", 8,
       "The axis minimum must be strictly less than (not equal to) the axis maximum.\n", &S::minimum_field},
      {"3/5/2021", "3/4/2021", "1/1/2021", "12/31/2021", "1", 8,
       "The axis minimum must be strictly less than the axis maximum.\n", &S::minimum_field},
      {"1/1/2021", "12/31/2021", "6/1/2021", "6/1/2021", "1", 8,
       "The tick minimum must be strictly less than (not equal to) the tick maximum.\n", &S::tick_maximum_field},
      // Day steps over a year: 364 steps.
      {"1/1/2021", "12/31/2021", "1/1/2021", "12/31/2021", "1", 6,
       "The tick increment must produce a tick count less than 100.\n", &S::tick_increment_field},
      // Two years in one step: no whole step inside the ticks.
      {"1/1/2021", "12/31/2021", "1/1/2021", "12/31/2021", "2", 10,
       "The tick increment must produce a tick count less than 100.\n", &S::tick_increment_field},
      {"someday", "12/31/2021", "1/1/2021", "", "1", 8,
       "The axis minimum must be a valid date.\nThe axis tick maximum must be a valid date.\n",
       &S::tick_maximum_field},
  };
  // Taken before the first press, so that the three checks after the loop cover all the refused
  // presses together.
  const double start = s.source()->get_HK_axis_minimum();
  const uint32_t unit = s.source()->get_HK_date_unit();
  const uint32_t entries = s.edit()->KOT_history_step_count();
  for (const Case &c : cases) {
    // Cleared for each case, so comparing with a list of one string proves that this press gave
    // exactly one report.
    s.scene.companion->messages.clear();
    s.type_range(c.minimum, c.maximum, c.first, c.last, c.increment);
    // The unit action is not sent. The day case is still refused for its 364 steps, so "Apply"
    // must take the unit from the pop-up.
    s.units()->HK_select_item_at_index(c.unit_item);
    s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{c.report}) << c.minimum << " " << c.increment;
    EXPECT_EQ(s.scene.last_message_view(), s.axis.get()->*c.at) << c.minimum << " " << c.increment;
  }
  EXPECT_EQ(s.source()->get_HK_axis_minimum(), start);
  EXPECT_EQ(s.source()->get_HK_date_unit(), unit);
  // A press that wrote something would leave an entry here even if a later press changed the value
  // again.
  EXPECT_EQ(s.edit()->KOT_history_step_count(), entries);
}

TEST(DateAxisMainSurrogate, ApplyWritesDatesUnitAndIncrementToAxisAndGridAsOneEntry) {
  Date_Axis_Scene s;
  ASSERT_NE(s.source(), nullptr);
  ASSERT_NE(s.grid_source(), nullptr);
  const uint32_t entries = s.edit()->KOT_history_step_count();
  s.type_range("1/1/2021", "12/31/2021", "1/1/2021", "12/31/2021", "1");
  // The index is not the stored code: item 8 stands for code 13. Nor is the distance fixed, since
  // item 0 goes with code 1 and item 7 with code 12.
  s.units()->HK_select_item_at_index(8);  // month
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_TRUE(s.scene.messages().empty());
  // The axis and the grid both change below, yet the history grows by one, so a single undo step
  // covers both.
  EXPECT_EQ(s.edit()->KOT_history_step_count(), entries + 1);
  EXPECT_EQ(s.last_title(), "Axis Date Metrics");
  EXPECT_EQ(s.source()->get_HK_axis_minimum(), seconds_of("1/1/2021"));
  EXPECT_EQ(s.source()->get_HK_axis_maximum(), seconds_of("12/31/2021"));
  // The last tick date keeps the typed limit although no monthly step lands on it: the steps end
  // at 12/1/2021, and the next, 1/1/2022, would lie past the limit.
  EXPECT_EQ(s.source()->get_HK_last_tick_date()->get_KOF_seconds_since_1970(), seconds_of("12/31/2021"));
  EXPECT_EQ(s.source()->get_HK_date_unit(), 13u);
  EXPECT_EQ(s.source()->get_HK_date_increment(), 1u);
  // The first of each month: twelve tick dates, shown in the count field.
  ASSERT_NE(s.source()->get_HK_tick_dates(), nullptr);
  EXPECT_EQ(s.source()->get_HK_tick_dates()->length, 12u);
  EXPECT_EQ(static_cast<KOI_Text_Field *>(s.axis->tick_count_field)->KOI_unsigned_value(), 12u);
  EXPECT_EQ(s.grid_source()->get_HK_first_grid_date()->get_KOF_seconds_since_1970(), seconds_of("1/1/2021"));
  EXPECT_EQ(s.grid_source()->get_HK_grid_date_unit(), 13u);
  // After a successful "Apply" the pending date and the stored one agree, so a later stepper click
  // starts from what the axis shows.
  EXPECT_EQ(s.axis->get_HKE_pending_maximum()->get_KOF_seconds_since_1970(), seconds_of("12/31/2021"));
  // With the grid-axis mark cleared the grid keeps its dates.
  s.axis->set_HKE_is_grid_axis(0);
  // The unit is still months, so steps of two over two years stay well below 100. The end date is
  // the same as before, which leaves the first date as the one that can tell a changed grid from
  // an unchanged one.
  s.type_range("1/1/2020", "12/31/2021", "1/1/2020", "12/31/2021", "2");
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_EQ(s.source()->get_HK_first_tick_date()->get_KOF_seconds_since_1970(), seconds_of("1/1/2020"));
  EXPECT_EQ(s.grid_source()->get_HK_first_grid_date()->get_KOF_seconds_since_1970(), seconds_of("1/1/2021"));
}

TEST(DateAxisMainSurrogate, UnitPopupChangesTheSteppersAtOnceAndTheAxisOnlyAtApply) {
  Date_Axis_Scene s;
  ASSERT_NE(s.source(), nullptr);
  // Written straight to the source, so the surrogate learns of it at the update call that follows.
  s.source()->set_HK_date_unit(13);
  s.axis->KOT_update_controls();
  EXPECT_EQ(s.units()->get_HK_selected_index(), 8u);
  s.choose_unit(7);  // week
  auto *stepper = static_cast<HK_Stepper_Behavior *>(s.axis->tick_minimum_stepper);
  // The stepper counts in date units: its value type carries the kind "date quantity" and the code
  // of the chosen unit, here 12 for weeks.
  EXPECT_EQ(stepper->get_HK_value_type().kind, HKE_DATE_QUANTITY_KIND);
  EXPECT_EQ(stepper->get_HK_value_type().code, 12u);
  EXPECT_EQ(s.source()->get_HK_date_unit(), 13u);
  // One step forward moves the pending date by a week, then two back.
  const double before = s.axis->get_HKE_pending_tick_minimum()->get_KOF_seconds_since_1970();
  const double stored = s.source()->get_HK_first_tick_date()->get_KOF_seconds_since_1970();
  // The control value is a number of steps to add, not a position: 1 means one unit forward from
  // the pending date.
  stepper->set_HK_control_value(1);
  s.axis->HKE_tick_minimum_changed(stepper);
  EXPECT_EQ(s.axis->get_HKE_pending_tick_minimum()->get_KOF_seconds_since_1970(), before + 7 * 86400.0);
  // The fraction is dropped toward zero, so -2.7 counts as -2. From before + 7 days this gives
  // before - 7 days; rounding to -3 would give before - 14 days. The earlier value of 1 plays no
  // part.
  stepper->set_HK_control_value(-2.7);
  s.axis->HKE_tick_minimum_changed(stepper);
  EXPECT_EQ(s.axis->get_HKE_pending_tick_minimum()->get_KOF_seconds_since_1970(), before - 7 * 86400.0);
  EXPECT_EQ(s.source()->get_HK_first_tick_date()->get_KOF_seconds_since_1970(), stored);
  // The field shows the pending date; "Apply" takes the unit.
  ZQ_Ref<KOF_Date> shown((new KOF_Date)->KOF_init());
  // Reads the date back through the field's own validator, so the check does not depend on how the
  // text is formatted.
  static_cast<KOI_Text_Field *>(s.axis->tick_minimum_field)->KOI_update_date_value(shown.get());
  EXPECT_EQ(shown->get_KOF_seconds_since_1970(), before - 7 * 86400.0);
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  // A refused "Apply" would leave the code at 13, so the first report is printed with the failure
  // to show which check stopped it.
  EXPECT_EQ(s.source()->get_HK_date_unit(), 12u) << (s.scene.messages().empty() ? "" : s.scene.messages()[0]);
}

TEST(DateAxisMainSurrogate, AnUnlistedUnitSelectsMonthAndWritesTheDeveloperReport) {
  Date_Axis_Scene s;
  ASSERT_NE(s.source(), nullptr);
  struct Case {
    uint32_t stored, item;
    bool reported;
  };
  // Codes 7 and 0 have no item and fall back to item 8, month, with a report. Codes 12, 1 and 15
  // are listed and select items 7, 0 and 10 quietly.
  const Case cases[] = {{7, 8, true}, {0, 8, true}, {12, 7, false}, {1, 0, false}, {15, 10, false}};
  for (const Case &c : cases) {
    s.source()->set_HK_date_unit(c.stored);
    // Item 3 is not the expected result of any case, so a method that left the selection alone
    // would fail each of them.
    s.units()->HK_select_item_at_index(3);
    // The developer report goes to stderr, not to the user's messages. The capture is ended before
    // the checks, so that it holds the output of this one call.
    testing::internal::CaptureStderr();
    s.axis->HKE_show_date_increment_unit();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.units()->get_HK_selected_index(), c.item) << c.stored;
    EXPECT_EQ(printed.find("Unaccounted for date unit.") != std::string::npos, c.reported) << c.stored;
    // The steppers take the stored code, listed or not.
    EXPECT_EQ(static_cast<HK_Stepper_Behavior *>(s.axis->maximum_stepper)->get_HK_value_type().code, c.stored);
  }
  // An item past the list falls back to months, with the same report.
  s.units()->HK_select_item_at_index(11);
  // The last pass of the loop left the steppers at code 15, so finding 13 below proves that the
  // fallback was really handed to them.
  testing::internal::CaptureStderr();
  s.axis->HKE_date_unit_changed(s.units());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unaccounted for date unit."), std::string::npos);
  EXPECT_EQ(static_cast<HK_Stepper_Behavior *>(s.axis->maximum_stepper)->get_HK_value_type().code, 13u);
}

TEST(DateAxisMainSurrogate, AFieldThatIsNoDateIsRefusedAndShowsTheAxisDateAgain) {
  Date_Axis_Scene s;
  ASSERT_NE(s.source(), nullptr);
  // Ties each field to its own action and sentence, so a handler wired to the wrong field shows up
  // as a wrong message or view.
  struct Case {
    ZQ_Root *HKE_Date_Axis_Main_Editor_Surrogate::*field;
    void (HKE_Date_Axis_Main_Editor_Surrogate::*action)(ZQ_Root *);
    const char *message;
  };
  using S = HKE_Date_Axis_Main_Editor_Surrogate;
  const Case cases[] = {
      {&S::minimum_field, &S::HKE_axis_minimum_changed, "Minimum must be a valid Gregorian date.\n"},
      {&S::maximum_field, &S::HKE_axis_maximum_changed, "Maximum must be a valid Gregorian date.\n"},
      {&S::tick_minimum_field, &S::HKE_tick_minimum_changed, "Tick minimum must be a valid Gregorian date.\n"},
      {&S::tick_maximum_field, &S::HKE_tick_maximum_changed, "Tick maximum must be a valid Gregorian date.\n"},
  };
  for (const Case &c : cases) {
    ZQ_Root *field = s.axis.get()->*c.field;
    // Fills the fields from the axis again, so the text saved on the next line is the axis date
    // that the refusal must bring back.
    s.axis->KOT_update_controls();
    const std::string shown = text_of(field);
    s.scene.companion->messages.clear();
    type_text(field, "not a date");
    (s.axis.get()->*c.action)(field);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{c.message});
    // A single field's action points its message at that field, whereas "Apply" points at the last
    // check that failed.
    EXPECT_EQ(s.scene.last_message_view(), field);
    EXPECT_EQ(text_of(field), shown);
  }
  // A date that reads becomes the pending one, the axis unchanged.
  const double stored = s.source()->get_HK_axis_minimum();
  // The accepted date goes to the pending value alone; writing it to the axis is left to "Apply".
  type_text(s.axis->minimum_field, "2/3/2004");
  s.axis->HKE_axis_minimum_changed(s.axis->minimum_field);
  EXPECT_EQ(s.axis->get_HKE_pending_minimum()->get_KOF_seconds_since_1970(), seconds_of("2/3/2004"));
  EXPECT_EQ(s.source()->get_HK_axis_minimum(), stored);
}

namespace date_axis_surrogates_test {

// The auto-scaler sub-inspector of the date graph's x axis.
struct Date_Scaler_Scene : Date_Scene {
  ZQ_Ref<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate> scaler;
  Date_Scaler_Scene() {
    scaler = ZQ_Ref<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate>(
        static_cast<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
    scaler->set_HKE_axis_orientation(HKE_AXIS_X);
    // The controls are members of the general auto-scaler surrogate, which the date version
    // inherits, so they are filled in through a reference to the base.
    HKE_Axis_Auto_Scaler_Editor_Surrogate &a = *scaler;
    // Two items, off and on. The alignment and sign pop-ups get four each, because the tests
    // select up to index 3.
    a.type_popup = popup(2);
    a.minimum_alignment_popup = popup(4);
    a.sign_popup = popup(4);
    a.data_minimum_field = date_field();
    a.data_maximum_field = date_field();
    a.fixed_minimum_field = date_field();
    a.fixed_maximum_field = date_field();
    // The gap is a plain number, while the four limits around it are dates.
    a.gap_minimum_field = scene.number_field();
    a.update_grid_button = scene.button();
    a.update_label_format_button = scene.button();
    // No coordinate is passed and no update is run, so a test can first prepare the autoscaler and
    // then call KOT_update_controls itself.
    if (date_graph) scaler->HKE_attach_axis_coordinate_editor(date_graph->get_HK_x_axis(), nullptr, scene.host.get());
  }
  HK_Date_Axis_Autoscaler *autoscaler() const { return scaler->get_HKE_date_autoscaler(); }
};

}  // namespace date_axis_surrogates_test

using date_axis_surrogates_test::Date_Scaler_Scene;

TEST(DateAxisAutoScalerSurrogate, FixedDatesAreReadThroughTheFormatterAndCheckedTogether) {
  Date_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  // Setting the limits directly gives a known start. The entry count is read after this, so it
  // measures the field edits alone.
  s.autoscaler()->set_HK_fixed_minimum(seconds_of("1/1/2001"));
  s.autoscaler()->set_HK_fixed_maximum(seconds_of("1/1/2002"));
  s.scaler->KOT_update_controls();
  // The formatter's own output is kept for the later comparison; apart from the year, no
  // particular date format is assumed.
  const std::string shown_minimum = text_of(s.scaler->fixed_minimum_field);
  const std::string shown_maximum = text_of(s.scaler->fixed_maximum_field);
  EXPECT_NE(shown_minimum.find("2001"), std::string::npos);
  const uint32_t entries = s.edit()->KOT_history_step_count();
  struct Case {
    const char *minimum, *maximum;
    bool from_minimum;
    std::string report;
    bool at_minimum;
  };
  // When both texts are unreadable, the view is the field that sent the action. When just the
  // minimum is, the view is the minimum even if the maximum sent it. A wrong order points to the
  // minimum whichever field was edited.
  const Case cases[] = {
      {"never", "x", true,
       "Fixed minimum must be a valid Gregorian date.\nFixed maximum must be a valid Gregorian date.\n", true},
      {"never", "x", false,
       "Fixed minimum must be a valid Gregorian date.\nFixed maximum must be a valid Gregorian date.\n", false},
      {"", "1/1/2002", false, "Fixed minimum must be a valid Gregorian date.\n", true},
      {"5/5/2001", "5/5/2001", true, "Fixed minimum must be strictly less than fixed maximum.\n", true},
      {"5/5/2001", "5/5/2001", false, "Fixed minimum must be strictly less than fixed maximum.\n", true},
      {"5/6/2001", "5/5/2001", false, "Fixed minimum must be strictly less than fixed maximum.\n", true},
  };
  for (const Case &c : cases) {
    s.scene.companion->messages.clear();
    type_text(s.scaler->fixed_minimum_field, c.minimum);
    type_text(s.scaler->fixed_maximum_field, c.maximum);
    // The action reads both fields whichever one is passed; the argument says which limit the user
    // edited.
    s.scaler->HKE_fixed_limit_changed(c.from_minimum ? s.scaler->fixed_minimum_field : s.scaler->fixed_maximum_field);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{c.report}) << c.minimum << " " << c.maximum;
    EXPECT_EQ(s.scene.last_message_view(), c.at_minimum ? s.scaler->fixed_minimum_field : s.scaler->fixed_maximum_field)
        << c.minimum << " " << c.maximum;
  }
  // Both unreadable fields were shown again from the autoscaler.
  type_text(s.scaler->fixed_minimum_field, "never");
  type_text(s.scaler->fixed_maximum_field, "x");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  EXPECT_EQ(text_of(s.scaler->fixed_minimum_field), shown_minimum);
  EXPECT_EQ(text_of(s.scaler->fixed_maximum_field), shown_maximum);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), entries);
  EXPECT_EQ(s.autoscaler()->get_HK_fixed_minimum(), seconds_of("1/1/2001"));
  // A later maximum is stored as seconds, as one entry that forces the
  // next autoscale.
  s.autoscaler()->set_HK_force_autoscale(0);
  // Both fields now differ from the stored limits and pass the order check, 5/5 before 5/6. The
  // maximum sends the action, so it alone is stored, and the autoscaler's minimum stays at
  // 1/1/2001.
  type_text(s.scaler->fixed_minimum_field, "5/5/2001");
  type_text(s.scaler->fixed_maximum_field, "5/6/2001");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_maximum_field);
  EXPECT_EQ(s.autoscaler()->get_HK_fixed_maximum(), seconds_of("5/6/2001"));
  EXPECT_EQ(s.autoscaler()->get_HK_fixed_minimum(), seconds_of("1/1/2001"));
  EXPECT_EQ(s.autoscaler()->get_HK_force_autoscale(), 1);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), entries + 1);
  EXPECT_EQ(s.last_title(), "Axis Fixed Maximum");
}

TEST(DateAxisAutoScalerSurrogate, TypeIsOnOrOffAndTheSignPopupDoesNothing) {
  Date_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  auto *type = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->type_popup);
  // Mode 0 shows as item 0; the nonzero modes 1, 3 and 5 all show as item 1, since this pop-up
  // tells just off from on.
  const std::pair<uint32_t, uint32_t> shown[] = {{0, 0}, {1, 1}, {3, 1}, {5, 1}};
  for (const auto &[mode, item] : shown) {
    s.autoscaler()->set_HK_autoscale_mode(mode);
    s.scaler->HKE_show_autoscale_type();
    EXPECT_EQ(type->get_HK_selected_index(), item) << mode;
  }
  // Going back, "on" is stored as mode 1. The loop above left mode 5, so the first pass also shows
  // that choosing "on" replaces another nonzero mode.
  const std::pair<uint32_t, uint32_t> stored[] = {{1, 1}, {0, 0}};
  for (const auto &[item, mode] : stored) {
    type->HK_select_item_at_index(item);
    s.scaler->HKE_autoscale_type_changed(type);
    EXPECT_EQ(s.autoscaler()->get_HK_autoscale_mode(), mode) << item;
    EXPECT_EQ(s.last_title(), "Axis Autoscale Type");
  }
  const uint32_t entries = s.edit()->KOT_history_step_count();
  auto *sign = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->sign_popup);
  // Item 2 must survive both calls: the action records nothing, and the display method does not
  // put another item in its place.
  sign->HK_select_item_at_index(2);
  s.scaler->HKE_alignment_or_sign_changed(sign);
  s.scaler->HKE_show_alignments_and_sign();
  EXPECT_EQ(sign->get_HK_selected_index(), 2u);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), entries);
  // The alignment pop-up edits the rounding.
  auto *alignment = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->minimum_alignment_popup);
  // The same action serves both pop-ups and tells them apart by the sender. For the alignment the
  // item index is stored unchanged, 3 as 3.
  alignment->HK_select_item_at_index(3);
  s.scaler->HKE_alignment_or_sign_changed(alignment);
  EXPECT_EQ(s.autoscaler()->get_HK_minimum_rounding(), 3u);
}

TEST(DateAxisAutoScalerSurrogate, DataFieldsShowNoDataWithoutDataAndTheFlagsAreTheDateAutoscalers) {
  Date_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  // A stored data minimum is not enough for a date to be shown: without plotted data the field
  // reads "No Data" instead of 3/4/2021.
  s.autoscaler()->set_HK_data_minimum(seconds_of("3/4/2021"));
  s.scaler->KOT_update_controls();
  // A new date graph has no plotted data.
  EXPECT_EQ(s.scaler->get_HKE_has_data(), 0);
  EXPECT_EQ(text_of(s.scaler->data_minimum_field), "No Data");
  EXPECT_EQ(text_of(s.scaler->data_maximum_field), "No Data");
  // The grid and label-format buttons store the date autoscaler's flags.
  struct Case {
    ZQ_Root *HKE_Axis_Auto_Scaler_Editor_Surrogate::*button;
    uint8_t (HK_Date_Axis_Autoscaler::*flag)() const;
    const char *title;
  };
  using S = HKE_Axis_Auto_Scaler_Editor_Surrogate;
  // Each row pairs a button with the getter of the flag it sets and the history title. The
  // button's state is stored as it is, not inverted.
  const Case cases[] = {
      {&S::update_grid_button, &HK_Date_Axis_Autoscaler::get_HK_keeps_grid, "Autoscale Does Update Grid"},
      {&S::update_label_format_button, &HK_Date_Axis_Autoscaler::get_HK_resets_label_format,
       "Autoscale Does Update Label Format"},
  };
  for (const Case &c : cases)
    for (uint8_t state : {0, 1}) {
      auto *button = static_cast<HK_Button_Behavior *>(s.scaler.get()->*c.button);
      // Setting the state does not stand in for a click, so the action is sent separately. Running
      // through 0 and then 1 makes at least one pass change the flag, whatever it held before.
      button->HK_update_state(state);
      s.scaler->HKE_update_flag_changed(button);
      EXPECT_EQ((s.autoscaler()->*c.flag)(), state) << c.title;
      EXPECT_EQ(s.last_title(), c.title);
    }
}

TEST(DateAxisMainSurrogate, TheAxisPartsAnswerTheInspectorsNamesOfTheirSettings) {
  Date_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  struct Case {
    ZQ_Root *receiver;
    std::vector<const char *> names;
  };
  // The log-scale rows need a graph from the sample page itself, found as the second graphic of
  // the layer that owns the scene's graph. The assertion stops the test if something else stands
  // there.
  auto *log_layer = dynamic_cast<HK_Layer *>(s.scene.graph->get_KOT_owner_graphic());
  auto *log_graph = dynamic_cast<HK_Single_Coordinate_Graph *>(log_layer->get_HK_graphic_list()->HK_graphic_at_index(1));
  ASSERT_NE(log_graph, nullptr);
  ZQ_Ref<KOT_Number_Validator> validator((new KOT_Number_Validator)->KOF_init_with_value_kind(11));
  // Names ending in a colon take an argument, the others take none; the colon is part of the name
  // looked up. Some names are asked of several parts: the log cycle type must be answered by the
  // axis's draw part, the grid's and the label formatter.
  const Case cases[] = {
      {s.source(),
       {"get_HK_minimum_date", "get_HK_maximum_date", "get_HK_increment_unit", "set_HK_increment_unit:",
        "get_HK_date_tick_increment", "set_HK_date_tick_increment:", "HK_compute_tick_dates"}},
      {s.grid_source(),
       {"get_HK_minimum_date", "set_HK_grid_increment_unit:", "HK_compute_grid_dates", "set_HK_grid_date_increment:"}},
      {s.autoscaler(),
       {"set_HK_minimum_alignment:", "get_HK_maximum_alignment", "set_HK_gap_minimum:", "get_HK_does_update_grid",
        "set_HK_does_update_subticks:", "get_HK_does_update_label_format", "set_HK_fixed_minimum:"}},
      {HK_axis_draw_of(log_graph->get_HK_y_axis()), {"get_HK_log_cycle_type", "set_HK_log_cycle_type:"}},
      {log_graph->get_HK_y_grid()->draw_part, {"get_HK_log_cycle_type", "set_HK_log_cycle_type:"}},
      {HK_axis_draw_of(log_graph->get_HK_y_axis())->get_HK_tick_label_formatter(),
       {"get_HK_log_cycle_type", "set_HK_log_cycle_type:"}},
      {validator.get(), {"set_KOT_input_flags:"}},
      {HK_axis_draw_of(s.scene.graph->get_HK_x_axis()),
       {"get_HK_title_position", "set_HK_title_position:", "get_HK_tick_label_offset_type",
        "set_HK_tick_label_offset_type:", "get_HK_label_offset", "set_HK_label_offset:"}},
      {HK_axis_draw_of(s.scene.graph->get_HK_x_axis())->get_HK_tick_label_formatter(),
       {"get_HK_label_value_scale", "set_HK_label_value_offset:", "get_HK_increment_unit", "set_HK_increment_unit:",
        "HK_apply_label_style", "get_HK_label_map_type"}},
      {HK_axis_draw_of(s.date_graph->get_HK_x_axis())->get_HK_tick_label_formatter(),
       {"get_HK_label_map_type", "set_HK_label_map_type:", "get_HK_date_formats"}},
  };
  for (const Case &c : cases) {
    // A missing part ends the test before it is used, while a missing name below is just recorded,
    // so one run lists all the names a class does not answer.
    ASSERT_NE(c.receiver, nullptr);
    for (const char *name : c.names)
      EXPECT_TRUE(c.receiver->KOF_responds_to_selector(KOF_selector_from_name(name)))
          << c.receiver->get_KOF_class()->name << " " << name;
  }
  // The spelled-out names reach the same operations.
  uint32_t unit = 0;
  // Stored under one name and read under the other: getting 14 back shows that both reach the same
  // setting.
  s.source()->set_HK_date_unit(14);
  // The call takes no arguments and writes its result into unit, which starts at 0. The value
  // means something only if the call went through, hence the assertion.
  ASSERT_TRUE(s.source()->KOF_perform_selector_with_arguments(KOF_selector_from_name("get_HK_increment_unit"), "I",
                                                              nullptr, &unit));
  EXPECT_EQ(unit, 14u);
}

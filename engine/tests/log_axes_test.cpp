// The log axis autoscaler on a plain axis and grid: decade and linear tick
// modes, refusals, the trap and forced passes; the log label formatter.
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/hk_log_axis_kinds.h"
#include "engine/render/hk_log_mappings.h"
#include "engine/tables/listings/hk_legend.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace log_axes_test {

namespace {

using Record_Function = HK_Class_Information *(*)();

// The run mode is shared state, so it is read first and put back after the build; only the
// creation of this one graphic sees mode 1. The caller receives the new graphic with its reference
// and wraps it in a ZQ_Ref.
KOT_Graphic_Master *new_of_kind(Record_Function record) {
  const int32_t saved = KOT_run_mode();
  KOT_set_run_mode(1);
  KOT_Graphic_Master *made = record()->HK_new_graphic_with_parent(nullptr);
  KOT_set_run_mode(saved);
  return made;
}

// An x axis and grid with a log autoscaler and a log formatter.
struct Log_Scene {
  // Read before the constructor body can install another cover, so it holds what was there before
  // the scene and may be null.
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  // Stays null when a default font already exists. Otherwise it must live as long as the scene,
  // because the default font cover is then taken from it.
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<KOT_Graphic_Master> axis;
  ZQ_Ref<KOT_Graphic_Master> grid;
  // Declared after the axis and the grid it works on, so it is released before them: members are
  // destroyed in reverse order.
  ZQ_Ref<HK_Log_Axis_Autoscaler> scaler;
  // A plain pointer: the reference belongs to the tick label formatter slot of the axis's draw
  // part, so the scene itself must not release it.
  HK_Log_Tick_Label_Formatter *formatter = nullptr;
  Log_Scene() {
    if (!saved || !saved->get_KOT_default_font()) {
      facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
      facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
      KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
    }
    axis = ZQ_Ref<KOT_Graphic_Master>(new_of_kind(&HK_X_Axis::HK_class_information));
    grid = ZQ_Ref<KOT_Graphic_Master>(new_of_kind(&HK_X_Grid::HK_class_information));
    HK_Axis_Draw *draw = HK_axis_draw_of(axis.get());
    // The slot holds a reference of its own, so the old formatter is released before the pointer
    // is overwritten; otherwise nothing would be left to release it.
    if (draw->tick_label_formatter) draw->tick_label_formatter->KOF_release();
    formatter = (new HK_Log_Tick_Label_Formatter)->init_HK_with_axis(axis.get());
    draw->tick_label_formatter = formatter;
    scaler = ZQ_Ref<HK_Log_Axis_Autoscaler>((new HK_Log_Axis_Autoscaler)->init_HK_with_axis(axis.get()));
    scaler->autoscaled_grid = grid.get();
  }
  // The body runs before the members are released, so the earlier cover is the default again by
  // the time the facility goes away.
  ~Log_Scene() { KOT_Font_Cover::set_KOT_default_cover(saved); }
  HK_Axis_Source *source() const { return HK_axis_source_of(axis.get()); }
  HK_Grid_Source *grid_source() const { return static_cast<HK_Grid_Source *>(grid->source_part); }
  // Answers 1 when the pass set a new scale and 0 when it was refused or had nothing to do. The
  // data limits stay on the scaler after either answer.
  uint8_t autoscale(double low, double high) {
    scaler->data_minimum = low;
    scaler->data_maximum = high;
    return scaler->HK_perform_autoscale();
  }
};

// The cast is unchecked, so the graphic must be a label whose source part is an HK_Label_Source.
std::string label_text(KOT_Graphic_Master *label) {
  return static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value();
}

}  // namespace

TEST(LogAutoscaler, DecadesCoverThreeDecades) {
  Log_Scene s;
  ASSERT_EQ(s.autoscale(1, 1000), 1);
  EXPECT_EQ(s.scaler->log_tick_mode, HK_LOG_TICKS_DECADES);
  EXPECT_EQ(s.formatter->log_tick_mode, HK_LOG_TICKS_DECADES);
  EXPECT_DOUBLE_EQ(s.source()->axis_minimum, 1);
  EXPECT_DOUBLE_EQ(s.source()->axis_maximum, 1000);
  EXPECT_DOUBLE_EQ(s.source()->first_tick, 1);
  EXPECT_DOUBLE_EQ(s.source()->last_tick, 1000);
  // In decade mode the increment counts decades, not axis units: the limits 1 and 1000 are
  // exponents 0 and 3, and a step of 1 puts ticks on 1, 10, 100 and 1000.
  EXPECT_EQ(s.source()->tick_increment, 1);
  // Eight minor ticks fill a decade: between 1 and 10 they stand for 2 to 9.
  EXPECT_EQ(HK_axis_draw_of(s.axis.get())->minor_tick_count, 8u);
  EXPECT_EQ(s.formatter->label_style, HK_LABEL_STYLE_EXPONENT);
  // The same pass also writes the range and the increment to the grid, so grid lines and axis
  // ticks agree.
  EXPECT_DOUBLE_EQ(s.grid_source()->axis_maximum, 1000);
  EXPECT_EQ(s.grid_source()->grid_line_increment, 1);

  // Unchanged data: NO, unless forced, and forced only once.
  EXPECT_EQ(s.autoscale(1, 1000), 0);
  // The pass uses the flag up, which is why the next call with the same data answers 0 again.
  s.scaler->force_autoscale = 1;
  EXPECT_EQ(s.autoscale(1, 1000), 1);
  EXPECT_EQ(s.autoscale(1, 1000), 0);

  // Without the minimum increment 40 decades step by 5.
  s.scaler->log_uses_minimum_increment = 0;
  // The new maximum is enough to make the pass run without the force flag. Exponents 0 to 40 in
  // steps of 5 make eight intervals.
  ASSERT_EQ(s.autoscale(1, 1e40), 1);
  EXPECT_EQ(s.source()->tick_increment, 5);
}

TEST(LogAutoscaler, LinearTicksRefusalsAndTheTrap) {
  Log_Scene s;
  // From 2 to 50 is a factor of 25, about 1.4 decades, too short for decade ticks here, while the
  // three decades of the first test were enough.
  ASSERT_EQ(s.autoscale(2, 50), 1);
  EXPECT_EQ(s.scaler->log_tick_mode, HK_LOG_TICKS_LINEAR);
  EXPECT_EQ(s.formatter->log_tick_mode, HK_LOG_TICKS_LINEAR);
  // The limits may be rounded outwards, so only containment of the data is checked, not exact
  // values.
  EXPECT_GE(s.source()->axis_maximum, 50);
  EXPECT_LE(s.source()->axis_minimum, 2);

  // Taken before the refused calls, so the comparison at the end of the trap step also shows that
  // none of them moved the range.
  const double low = s.source()->axis_minimum, high = s.source()->axis_maximum;
  for (double bad : {0.0, -3.0}) EXPECT_EQ(s.autoscale(bad, 100), 0) << bad;
  // A maximum of zero has no logarithm either, even though the minimum is usable.
  EXPECT_EQ(s.autoscale(1, 0), 0);

  // Skips that put the last tick below the first: the trap, NO, range kept.
  s.scaler->log_start_skip = 2;
  // From 1 to 1000 the ticks have exponents 0 to 3. Skipping two at the start gives 2 and skipping
  // two at the end gives 1, so the last tick falls below the first.
  s.scaler->log_end_skip = 2;
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.autoscale(1, 1000), 0);
  const std::string printed = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // printed text begins with the line.
  EXPECT_EQ(printed.rfind("You entered an autoscale trap.\n", 0), 0u);
  EXPECT_NE(printed.find("End of autoscale trap.\n"), std::string::npos);
  EXPECT_EQ(s.source()->axis_minimum, low);
  EXPECT_EQ(s.source()->axis_maximum, high);

  // An empty span with no minimum span still steps by a positive increment.
  s.scaler->log_start_skip = s.scaler->log_end_skip = 0;
  s.scaler->log_minimum_span = 0;
  s.scaler->log_uses_minimum_increment = 0;
  // Equal limits span zero decades, which still lies above a threshold of -1.
  s.scaler->decade_threshold = -1;
  s.scaler->force_autoscale = 1;
  EXPECT_EQ(s.autoscale(100, 100), 1);
  EXPECT_GT(s.source()->tick_increment, 0);
}

TEST(LogAutoscaler, FixedLimitsAreAxisValuesAndBoundTheRangeAtRoundingThree) {
  Log_Scene s;
  // A uses_data flag of 0 takes the fixed limit for that end and 1 takes the data limit. In rows
  // whose answer is 0 the last four numbers are fillers and are not compared. In the second row
  // the axis ends at the data maximum 63245.55, but the last tick is 10000, the highest power of
  // ten inside the range; in the third the axis starts at 2 and the first tick is 10.
  struct Case {
    double fixed_minimum, fixed_maximum;
    uint8_t uses_data_minimum, uses_data_maximum;
    uint8_t answer;
    double axis_minimum, axis_maximum, first_tick, last_tick;
  };
  // Data from 2 to 63245.55 (4.5 decades), both roundings 3.
  const Case cases[] = {
      {10, 1000, 0, 0, 1, 10, 1000, 10, 1000},
      {10, 1000, 0, 1, 1, 10, 63245.55, 10, 10000},
      {1, 10, 1, 0, 1, 2, 10, 10, 10},
      // A fixed limit at or below zero has no logarithm: no autoscale.
      {0, 1000, 0, 0, 0, 0, 0, 0, 0},
      {-5, 1000, 0, 1, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    s.scaler->log_fixed_minimum = c.fixed_minimum;
    s.scaler->log_fixed_maximum = c.fixed_maximum;
    s.scaler->log_uses_data_minimum = c.uses_data_minimum;
    s.scaler->log_uses_data_maximum = c.uses_data_maximum;
    // Every row passes the same data, and unchanged data alone can answer 0. Forcing each pass
    // makes a 0 here mean that the limits were refused.
    s.scaler->force_autoscale = 1;
    const double before = s.source()->axis_minimum;
    ASSERT_EQ(s.autoscale(2, 63245.55), c.answer) << c.fixed_minimum << " " << c.fixed_maximum;
    if (!c.answer) {
      // A refused pass must leave the range of the row before in place.
      EXPECT_EQ(s.source()->axis_minimum, before);
      continue;
    }
    // The limits go through a logarithm and back, so the tolerance is relative: for 1000 it is
    // 1e-9.
    EXPECT_NEAR(s.source()->axis_minimum, c.axis_minimum, c.axis_minimum * 1e-12) << c.fixed_minimum;
    EXPECT_NEAR(s.source()->axis_maximum, c.axis_maximum, c.axis_maximum * 1e-12) << c.fixed_maximum;
    EXPECT_NEAR(s.source()->first_tick, c.first_tick, c.first_tick * 1e-12) << c.fixed_minimum;
    EXPECT_NEAR(s.source()->last_tick, c.last_tick, c.last_tick * 1e-12) << c.fixed_maximum;
    EXPECT_TRUE(std::isfinite(s.source()->last_tick));
  }
}

TEST(LogFormatter, LabelsByTickMode) {
  Log_Scene s;
  ZQ_Ref<KOT_Graphic_Master> label(s.formatter->HK_new_tick_label_graphic(nullptr));
  // The tick index counts from the first tick. Index 2 is two decades above 10, so decade mode
  // shows 1000 and exponent mode shows 3; linear mode adds two increments of 1 to 10 and shows 12.
  s.source()->first_tick = 10;
  s.source()->tick_increment = 1;
  s.formatter->HK_begin_label_pass();
  EXPECT_EQ(s.formatter->number_formatter->notation, 2u);
  const struct {
    uint32_t mode;
    const char *text;
  } cases[] = {{HK_LOG_TICKS_EXPONENT, "3"}, {HK_LOG_TICKS_DECADES, "1000"}, {HK_LOG_TICKS_LINEAR, "12"}};
  for (const auto &c : cases) {
    // Changing the mode takes effect on the next label text, without a new label pass.
    s.formatter->set_HK_log_tick_mode(c.mode);
    s.formatter->HK_set_label_text_for_tick(label.get(), 2);
    EXPECT_EQ(label_text(label.get()), c.text) << c.mode;
  }
  s.formatter->set_HK_log_parameters({2, 1, 1, 1, 1});
  // The notation is chosen when a pass begins, so the pass is begun again after the base changes
  // from 10 to 2; the notation then goes from 2 to 1.
  s.formatter->HK_begin_label_pass();
  EXPECT_EQ(s.formatter->number_formatter->notation, 1u);
  Console_Reports reports;
  // The logarithm of base 1 is zero and cannot divide, so these parameters are refused with one
  // report and base 2 stays.
  s.formatter->set_HK_log_parameters({1, 1, 1, 1, 1});
  EXPECT_EQ(s.formatter->log_parameters.b, 2);
  EXPECT_EQ(reports.count(), 1u);
}

namespace {
// A part that takes the log tick settings on and provides none of them.
struct Bare_Log_Ticks : HK_Log_Ticks_Interface {};
}  // namespace

TEST(LogAutoscaler, ReadsTheDrawPartsScaleAndTellsItTheTickMode) {
  Log_Scene s;
  auto *old = s.axis->draw_part;
  auto *draw = new HK_X_Log_Axis_Draw;
  draw->KOT_init_with_master(s.axis.get());
  draw->log_value_transform = {2, 1, 1, 1, 1};
  // A marker that the pass must overwrite; if the draw part were not told the mode, 99 would
  // remain.
  draw->log_tick_mode = 99;
  // The formatter's single reference moves to the new draw part. The old slot is cleared while the
  // axis still points at the old part, and before that part is released, so the formatter is not
  // released along with it.
  draw->tick_label_formatter = s.formatter;
  HK_axis_draw_of(s.axis.get())->tick_label_formatter = nullptr;
  s.axis->draw_part = draw;
  old->KOF_release();
  // Base 2: 1 to 1024 spans ten transformed units.
  ASSERT_EQ(s.autoscale(1, 1024), 1);
  EXPECT_EQ(draw->log_tick_mode, HK_LOG_TICKS_DECADES);
  EXPECT_DOUBLE_EQ(s.source()->axis_maximum, 1024);
  // 1024 is 2 to the power 10 but no power of ten, so a last tick there shows that the draw part's
  // base was used.
  EXPECT_DOUBLE_EQ(s.source()->last_tick, 1024);

  // Unusable parameters fall back to base 10, with a report.
  draw->log_value_transform = {0, 0, 0, 0, 0};
  Console_Reports reports;
  s.scaler->force_autoscale = 1;
  ASSERT_EQ(s.autoscale(1, 1000), 1);
  // With base 10 back in use, 1 to 1000 is again exactly three decades.
  EXPECT_DOUBLE_EQ(s.source()->axis_maximum, 1000);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(LogTicksInterface, UnbuiltOperationsReport) {
  Bare_Log_Ticks ticks;
  Console_Reports reports;
  // Each of the four operations reports once and the getters answer zero. The last getter is
  // called inside an expectation, so the count has to be read after it.
  const HK_Log_Axis_Scale none = ticks.get_HK_log_parameters();
  ticks.set_HK_log_parameters(HK_DEFAULT_LOG_AXIS_SCALE);
  ticks.set_HK_log_tick_mode(1);
  EXPECT_EQ(none.b, 0);
  EXPECT_EQ(ticks.get_HK_log_tick_mode(), 0u);
  EXPECT_EQ(reports.count(), 4u);
}

// The names the axis, autoscaler, log-metrics and legend inspectors send
// reach the same settings as the engine's own names.
TEST(LogAxesTest, InspectorNamesReachTheSameSettings) {
  Log_Scene s;
  HK_Axis_Draw *draw = HK_axis_draw_of(s.axis.get());
  // The value of a row must differ from the setting's starting value, which the loop checks before
  // it sets anything.
  struct Case {
    ZQ_Root *target;
    const char *setter;
    const char *getter;
    const char *own_getter;
    uint32_t value;
  };
  const Case cases[] = {
      {draw, "set_HK_title_position:", "get_HK_title_position", "get_HK_title_alignment", 3},
      {draw, "set_HK_tick_label_offset_type:", "get_HK_tick_label_offset_type", "get_HK_label_anchor", 102},
      {s.scaler.get(), "set_HK_minimum_alignment:", "get_HK_minimum_alignment",
       "get_HK_minimum_autoscale_alignment_type", 2},
      {s.scaler.get(), "set_HK_maximum_alignment:", "get_HK_maximum_alignment",
       "get_HK_maximum_autoscale_alignment_type", 2},
      {s.scaler.get(), "set_HK_sign_type:", "get_HK_sign_type", "get_HK_autoscale_sign_type", 3},
      {s.formatter, "set_HK_log_cycle_type:", "get_HK_log_cycle_type", "get_HK_log_tick_mode", 2},
  };
  for (const Case &c : cases) {
    uint32_t before = 0;
    // The type string gives the result first and then the arguments: "I" returns a 32-bit unsigned
    // number, "vI" returns nothing and takes one. Arguments go in as an array of pointers to
    // values, and the result is written through the last pointer.
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.own_getter), "I", nullptr, &before)) << c.own_getter;
    // Without this check a setter that does nothing could pass, because the getters would already
    // answer the expected value.
    ASSERT_NE(before, c.value) << c.own_getter;
    // The row is const, and the argument array needs a pointer to writable storage, hence the
    // copy.
    uint32_t value = c.value;
    void *args[] = {&value};
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.setter), "vI", args, nullptr)) << c.setter;
    uint32_t own = 0;
    uint32_t named = 0;
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.own_getter), "I", nullptr, &own));
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.getter), "I", nullptr, &named)) << c.getter;
    EXPECT_EQ(own, c.value) << c.setter;
    EXPECT_EQ(named, c.value) << c.getter;
  }

  double offset = 7.5;
  void *offset_args[] = {&offset};
  ASSERT_TRUE(draw->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_label_offset:"), "vd", offset_args, nullptr));
  double named_offset = 0;
  ASSERT_TRUE(draw->KOF_perform_selector_with_arguments(ZQ_SEL("get_HK_label_offset"), "d", nullptr, &named_offset));
  EXPECT_EQ(draw->get_HK_label_shift(), 7.5);
  EXPECT_EQ(named_offset, 7.5);
  // Only that the name is answered is checked here, not what it does to the labels.
  EXPECT_TRUE(s.formatter->KOF_perform_selector_with_arguments(ZQ_SEL("HK_apply_label_style"), "v", nullptr, nullptr));

  // Log maps: the x record on x-log and log-log mappings, the y record on
  // y-log and log-log ones.
  ZQ_Ref<HK_X_Log_Mapping> x_log((new HK_X_Log_Mapping)->KOF_init());
  ZQ_Ref<HK_Y_Log_Mapping> y_log((new HK_Y_Log_Mapping)->KOF_init());
  ZQ_Ref<HK_Log_Log_Mapping> log_log((new HK_Log_Log_Mapping)->KOF_init());
  // The first two numbers differ from each other and from the rest, so swapped fields would show
  // up as a wrong b or a.
  HK_Log_Axis_Scale map = {2, 3, 1, 1, 1};
  void *map_args[] = {&map};
  struct Map_Case {
    ZQ_Root *target;
    const char *setter;
    const char *getter;
    // Reads the setting through the engine's own getter. The cast inside each lambda is unchecked,
    // so it must name the class of the target in the same row.
    HK_Log_Axis_Scale (*own)(ZQ_Root *);
  };
  const Map_Case map_cases[] = {
      {x_log.get(), "set_HK_x_log_map:", "get_HK_x_log_map",
       [](ZQ_Root *m) { return static_cast<HK_X_Log_Mapping *>(m)->get_HK_x_log_scale(); }},
      {log_log.get(), "set_HK_x_log_map:", "get_HK_x_log_map",
       [](ZQ_Root *m) { return static_cast<HK_Log_Log_Mapping *>(m)->get_HK_x_log_scale(); }},
      {y_log.get(), "set_HK_y_log_map:", "get_HK_y_log_map",
       [](ZQ_Root *m) { return static_cast<HK_Y_Log_Mapping *>(m)->get_HK_y_log_scale(); }},
      {log_log.get(), "set_HK_y_log_map:", "get_HK_y_log_map",
       [](ZQ_Root *m) { return static_cast<HK_Log_Log_Mapping *>(m)->get_HK_y_log_scale(); }},
  };
  for (const Map_Case &c : map_cases) {
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.setter), "v{", map_args, nullptr)) << c.setter;
    // Starts zeroed, so a getter that wrote nothing would show 0 instead of 2 and 3.
    HK_Log_Axis_Scale named = {};
    ASSERT_TRUE(c.target->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.getter), "{", nullptr, &named)) << c.getter;
    const HK_Log_Axis_Scale own = c.own(c.target);
    EXPECT_EQ(own.b, 2.0) << c.setter;
    EXPECT_EQ(own.a, 3.0) << c.setter;
    EXPECT_EQ(named.b, 2.0) << c.getter;
    EXPECT_EQ(named.a, 3.0) << c.getter;
  }

  // The legend: the every-graphic flag is the undescribed-graphics flag;
  // the entry-building sequence answers under its own names.
  ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
  // The "C" in the type string stands for an unsigned char, so the variable behind the pointer
  // must be one byte wide.
  uint8_t every = 1;
  void *every_args[] = {&every};
  ASSERT_TRUE(
      legend->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_lists_every_graphic:"), "vC", every_args, nullptr));
  EXPECT_EQ(legend->get_HK_includes_undescribed(), 1);
  // These names are only looked up, not called, so no entries or rectangle have to be prepared.
  for (const char *name : {"HK_begin_legend_entries", "HK_make_legend_entries_for:", "HK_end_legend_entries",
                           "HK_layout_legend_entries", "HK_place_legend_in_rect:"})
    EXPECT_TRUE(legend->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;

  // The validators' and the units table's names.
  ZQ_Ref<KOT_Number_Validator> numbers((new KOT_Number_Validator)->KOF_init_with_value_kind(11));
  uint32_t flags = 4;
  void *flag_args[] = {&flags};
  EXPECT_TRUE(numbers->KOF_perform_selector_with_arguments(ZQ_SEL("set_KOT_input_flags:"), "vI", flag_args, nullptr));
  ZQ_Ref<KOT_String_Validator> strings((new KOT_String_Validator)->KOF_init());
  KOF_Widestring *trailing = nullptr;
  ASSERT_TRUE(strings->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_trailing_text"), "@", nullptr, &trailing));
  // Compares pointers, not text: both names must hand out the same string object.
  EXPECT_EQ(trailing, strings->get_KOT_suggested_suffix());
  // The class record is asked about its instances, so no units object has to be made.
  EXPECT_TRUE(KOF_Units::KOF_class_record()->KOF_instances_respond_to_selector(
      ZQ_SEL("KOF_append_unit_symbol:kind_index:unit_index:")));
}

}  // namespace log_axes_test

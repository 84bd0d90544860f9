// The log axis metrics sub-inspector on the sample page's log-log graph:
// positive ranges, the cycle decision of "Apply", the log map's base read
// through the value-kind-11 validator ("e", pi) and its checks, and the
// steppers in mapped units.
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_log_ticks.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/render/hk_log_mappings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace log_axis_main_surrogate_test {

// The y axis sub-inspector of the sample page's log-log graph.
struct Log_Axis_Scene {
  // Members are destroyed in reverse order, so axis gives up its reference before the scene that
  // supplied its host, fields and buttons goes away.
  Scene scene;
  // Stays null when the page has no graph, the owner is not a layer, or the graphic at index 1 is
  // of another class. The helpers below dereference it unchecked, so a test asserts it first.
  HK_Single_Coordinate_Graph *log_graph = nullptr;
  ZQ_Ref<HKE_Log_Axis_Main_Editor_Surrogate> axis;
  Log_Axis_Scene() {
    auto *layer = scene.graph ? dynamic_cast<HK_Layer *>(scene.graph->get_KOT_owner_graphic()) : nullptr;
    if (layer)
      log_graph = dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(1));
    axis = ZQ_Ref<HKE_Log_Axis_Main_Editor_Surrogate>(static_cast<HKE_Log_Axis_Main_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Log_Axis_Main_Editor_Surrogate::KOF_class_record(), scene.host.get(), 1)));
    // The orientation comes before the attach further down, so the sub-inspector already stands
    // for y when it is handed the y axis and y grid.
    axis->set_HKE_axis_orientation(HKE_AXIS_Y);
    HKE_Log_Axis_Main_Editor_Surrogate &a = *axis;
    a.minimum_field = scene.number_field();
    a.maximum_field = scene.number_field();
    a.tick_minimum_field = scene.number_field();
    a.tick_maximum_field = scene.number_field();
    a.tick_increment_field = scene.number_field();
    a.minimum_stepper = scene.stepper();
    a.tick_count_field = scene.integer_field();
    a.apply_button = scene.button();
    a.log_format_label = scene.number_field();
    // This field takes the surrogate's own base validator instead of the plain number field used
    // for the other map values. The "e" and pi cases depend on it.
    a.map_base_field = scene.keep(hket_graph_scene::new_field(a.get_HKE_base_validator()));
    a.map_amplitude_field = scene.number_field();
    a.map_reference_field = scene.number_field();
    a.map_power_field = scene.number_field();
    a.map_threshold_popup = scene.popup();
    for (uint32_t i = 0; i < 3; ++i) static_cast<HK_Popup_Button_Qualifier *>(a.map_threshold_popup)->HK_add_item();
    if (log_graph) {
      // The host moves to the log graph before the sub-inspector is attached, so both work on the
      // same graph.
      scene.host->KOT_attach_to_graphic(log_graph);
      auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(log_graph->draw_part);
      axis->HKE_attach_axis_grid_coordinate_editor(log_graph->get_HK_y_axis(), log_graph->get_HK_y_grid(),
                                                   draw ? draw->get_HK_data_coordinate() : nullptr, scene.host.get());
    }
  }
  // Runs while all members are still alive and puts the host back on the scene's own graph,
  // undoing the switch made in the constructor.
  ~Log_Axis_Scene() {
    if (scene.graph) scene.host->KOT_attach_to_graphic(scene.graph);
  }
  HK_Axis_Source *source() const { return HK_axis_source_of(log_graph->get_HK_y_axis()); }
  // Reads the mode from the axis's draw part, not from the label, so a test can check the stored
  // mode and the shown text separately.
  uint32_t cycle() const {
    return dynamic_cast<HK_Log_Ticks_Interface *>(HK_axis_draw_of(log_graph->get_HK_y_axis()))->get_HK_log_tick_mode();
  }
  void set_default_map() {
    // With base 10 and the other terms neutral, a value maps to its decimal logarithm: 1 to 0, 100
    // to 2, 1000 to 3. The tick counts and stepper values expected below rest on this.
    const HK_Log_Map map = {10, 1, 1, 1, 0};
    dynamic_cast<HK_Log_Ticks_Interface *>(HK_axis_draw_of(log_graph->get_HK_y_axis()))->set_HK_log_parameters(map);
  }
  void type_range(const char *minimum, const char *maximum, const char *first, const char *last, const char *by) {
    type_text(axis->minimum_field, minimum);
    type_text(axis->maximum_field, maximum);
    type_text(axis->tick_minimum_field, first);
    type_text(axis->tick_maximum_field, last);
    type_text(axis->tick_increment_field, by);
  }
};

}  // namespace log_axis_main_surrogate_test

using log_axis_main_surrogate_test::Log_Axis_Scene;

TEST(LogAxisMainSurrogate, ApplyRefusesRangesThatAreNotPositive) {
  Log_Axis_Scene s;
  ASSERT_NE(s.log_graph, nullptr);
  // Zero is the boundary of "strictly greater". The tick range is valid here, so the single
  // message can come only from the axis minimum.
  s.type_range("0", "1000", "1", "1000", "1");
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"Minimum must be strictly greater than zero.\n"});
  EXPECT_EQ(s.scene.last_message_view(), s.axis->minimum_field);
  // Messages pile up in the companion. Without this the second comparison would see two entries
  // instead of one.
  s.scene.companion->messages.clear();
  s.type_range("1", "1000", "-1", "1000", "1");
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"The tick minimum must be strictly greater than zero.\n"});
}

TEST(LogAxisMainSurrogate, ApplyKeepsFullCyclesOverDecadesAndTurnsToSubCyclesBelowAFactorOf1Point8) {
  Log_Axis_Scene s;
  ASSERT_NE(s.log_graph, nullptr);
  s.set_default_map();
  dynamic_cast<HK_Log_Ticks_Interface *>(HK_axis_draw_of(s.log_graph->get_HK_y_axis()))
      ->set_HK_log_tick_mode(HKE_LOG_FULL_CYCLE);
  // In full cycles the increment counts decades. The exponents run from 0 to 3 in steps of 1,
  // which gives ticks at 1, 10, 100 and 1000, hence the count "4".
  s.type_range("1", "1000", "1", "1000", "1");
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_TRUE(s.scene.messages().empty());
  EXPECT_EQ(s.cycle(), HKE_LOG_FULL_CYCLE);
  EXPECT_EQ(text_of(s.axis->tick_count_field), "4");
  EXPECT_EQ(text_of(s.axis->log_format_label), "Full Cycle");
  EXPECT_EQ(s.source()->get_HK_axis_maximum(), 1000);
  // In sub cycles the increment is a plain value: 100, 110, 120, 130, 140 and 150 make 6 ticks.
  s.type_range("100", "150", "100", "150", "10");
  s.axis->HKE_apply_axis_metrics(s.axis->apply_button);
  EXPECT_TRUE(s.scene.messages().empty());
  EXPECT_EQ(s.cycle(), HKE_LOG_SUB_CYCLE);
  EXPECT_EQ(text_of(s.axis->tick_count_field), "6");
  EXPECT_EQ(text_of(s.axis->log_format_label), "Sub Cycle");
}

TEST(LogAxisMainSurrogate, BaseFieldReadsEAndPiAndTheMapChecksEachValue) {
  Log_Axis_Scene s;
  ASSERT_NE(s.log_graph, nullptr);
  HK_Coordinate_Mapping *mapping = s.axis->get_HKE_data_coordinate();
  struct Case {
    const char *base, *amplitude;
    const char *message;  // nil: stored
    // Not read for the refused rows, which leave the loop body before the comparison; their 0 is a
    // filler.
    double stored_base;
  };
  const Case cases[] = {
      {"e", "1", nullptr, 2.718281828459045},
      {"\xCF\x80", "1", nullptr, 3.141592653589793},
      {"0", "1", "The base value must be greater than 0.\n", 0},
      {"10", "0", "The amplitude value must not equal 0.\n", 0},
      {"10", "-2", nullptr, 10},
  };
  // The rows share one mapping, so a refused row must leave the previous row's map in place. For
  // base "0" that is pi with amplitude 1. The last row shows that a negative amplitude is accepted
  // and just zero is refused.
  for (const Case &c : cases) {
    s.scene.companion->messages.clear();
    type_text(s.axis->map_base_field, c.base);
    type_text(s.axis->map_amplitude_field, c.amplitude);
    type_text(s.axis->map_reference_field, "1");
    type_text(s.axis->map_power_field, "1");
    HK_Log_Map before = {};
    ASSERT_TRUE(HKE_axis_log_map_of(mapping, HKE_AXIS_Y, &before));
    // The base field is the sender, yet the amplitude typed beside it is stored as well, as the
    // check of after.a shows for -2.
    s.axis->HKE_apply_axis_mapping(s.axis->map_base_field);
    HK_Log_Map after = {};
    ASSERT_TRUE(HKE_axis_log_map_of(mapping, HKE_AXIS_Y, &after));
    if (c.message) {
      EXPECT_EQ(s.scene.messages(), std::vector<std::string>{c.message}) << c.base << " " << c.amplitude;
      EXPECT_EQ(after.b, before.b);
      EXPECT_EQ(after.a, before.a);
      continue;
    }
    EXPECT_TRUE(s.scene.messages().empty()) << c.base;
    EXPECT_DOUBLE_EQ(after.b, c.stored_base) << c.base;
    EXPECT_EQ(after.a, std::stod(c.amplitude));
    // The sub-inspector's own reading of the map must agree with what the coordinate holds.
    EXPECT_DOUBLE_EQ(s.axis->get_HKE_axis_log_map().b, c.stored_base);
  }
}

TEST(LogAxisMainSurrogate, StepperWorksInMappedUnitsAndInPlainValuesForSubCycles) {
  Log_Axis_Scene s;
  ASSERT_NE(s.log_graph, nullptr);
  s.set_default_map();
  auto *ticks = dynamic_cast<HK_Log_Ticks_Interface *>(HK_axis_draw_of(s.log_graph->get_HK_y_axis()));
  auto *stepper = static_cast<HK_Stepper_Behavior *>(s.axis->minimum_stepper);
  ticks->set_HK_log_tick_mode(HKE_LOG_FULL_CYCLE);
  // The stepper holds the exponent: 2 gives 10^2 = 100 in the field. The tolerance allows for
  // rounding in the power.
  stepper->set_HK_control_value(2);
  s.axis->HKE_axis_minimum_changed(stepper);
  EXPECT_NEAR(static_cast<KOI_Text_Field *>(s.axis->minimum_field)->KOI_double_value(), 100, 1e-9);
  // The same handler also works the other way when the field is the sender: log10(1000) = 3 goes
  // to the stepper.
  type_text(s.axis->minimum_field, "1000");
  s.axis->HKE_axis_minimum_changed(s.axis->minimum_field);
  EXPECT_NEAR(stepper->get_HK_control_value(), 3, 1e-12);
  ticks->set_HK_log_tick_mode(HKE_LOG_SUB_CYCLE);
  // In sub cycles the value passes through unmapped, so 42 stays 42 and is not taken as 10^42.
  stepper->set_HK_control_value(42);
  s.axis->HKE_axis_minimum_changed(stepper);
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(s.axis->minimum_field)->KOI_double_value(), 42);
}

// A span of 3 in steps of 1 counts both ends, giving 4. A negative span yields 0, and so does
// 1e300 / 1e-300, whose quotient overflows a double to infinity and has no usable count.
TEST(LogAxisMainSurrogate, RunCountIsZeroForAZeroOrUnusableIncrement) {
  EXPECT_EQ(HKE_log_run_count(3, 1), 4u);
  EXPECT_EQ(HKE_log_run_count(3, 0), 0u);
  EXPECT_EQ(HKE_log_run_count(3, std::nan("")), 0u);
  EXPECT_EQ(HKE_log_run_count(-30, 1), 0u);
  EXPECT_EQ(HKE_log_run_count(1e300, 1e-300), 0u);
}

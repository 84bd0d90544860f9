// Every operation of the chart-task library can be sent by name, under the
// system's own spellings (the data sets' property names beside their
// accessors); a script reaches a data set with a message send.
#include "foundation/tests/support/zq_spelling_check.h"
#include "script/core/rtk_register.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_Chart_Tasks(void (*note)(const char *, void *),
                                                                 void *context);

TEST(SelectorTables, EveryChartTaskOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_Chart_Tasks(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

static const ZQT_Spelling k_spellings[] = {
    {"EX_Bar_Data", "EX_append_valid_element:to_constructor:", nullptr},
    {"EX_Density_Data", "EX_add_example_points_with_radius:density:", nullptr},
    {"EX_Dictionary_Constructor", "QC_append_key:char_c_array_value:length:", nullptr},
    {"EX_Histogram_Data", "EX_append_to_constructor:with_key:", nullptr},
    {"EX_Labels_Data", "EX_update_data_at_index:using_string:", nullptr},
    {"EX_Map_Data", "EX_update_from_c_string:length:", nullptr},
    {"EX_Project", "EX_index_for_view_controller_class:subname:", nullptr},
    {"EX_Scalars_Data", "EX_description_string_for_index:type:", nullptr},
    {"EX_Z_Values_Data", "EX_description_string_for_index:type:x_index:y_index:x_value:y_value:", nullptr},
    {"EX_Data", "EX_file_name", nullptr},
    {"EX_Data", "setEX_file_name:", nullptr},
    {"EX_Histogram_Data", "setEX_bin_minimum:", nullptr},
    {"EX_LeastSquares_Data", "EX_m_coef", nullptr},
    {"EX_Graph_Preferences", "setEX_bin_width:", nullptr},
};

TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

TEST(SelectorTables, AScriptSendsADataSetOperationByName) {
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("id h = [[EX_Histogram_Data KOF_alloc] KOF_init]; [h setEX_bin_minimum: 2.5];"
                        "double v = [h EX_bin_minimum]; [h KOF_release]; v"))
      << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 2.5);
}

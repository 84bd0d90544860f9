// Every operation of the chart-task library can be sent by name, under the
// system's own spellings (the data sets' property names beside their
// accessors); a script reaches a data set with a message send.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_spelling_check.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/tests/support/kom_test_script.h"
#include "tasks/data/ex_histogram_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Hands the scripts below one histogram data set (a class of this program).
class Data_Set_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(Data_Set_Source)
 public:
  // The one histogram is made on the first call, and later calls return the same pointer. The last
  // test depends on this: the script changes the object, and the test then reads it back through
  // C++.
  static EX_Histogram_Data *histogram() {
    static EX_Histogram_Data *one = (new EX_Histogram_Data)->KOF_init();
    return one;
  }
};
// Binds the name in a script's send to the static function. The text must match the selector in
// the script and in the prototype pairs below.
const ZQ_Method_Entry k_source_class_methods[] = {ZQ_METHOD("histogram", &Data_Set_Source::histogram)};

// A script context that knows the result types of the sends below.
struct Data_Set_Script : KOM_Test_Script {
  Data_Set_Script() : KOM_Test_Script(0) {}
  // Registers one method type for each selector whose result the script uses: histogram yields an
  // id to store in h, and EX_bin_minimum yields a double. The setter has no entry, as its result
  // is dropped.
  void prepare() override {
    const std::pair<const char *, RTK_Type *> prototypes[] = {{"histogram", RTK_type_id},
                                                              {"EX_bin_minimum", RTK_type_double}};
    for (const auto &[selector, result] : prototypes) {
      // Built without a prototype, so the name, pattern and result are filled in by hand. Both
      // selectors take no arguments, and one text serves as name and pattern.
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      // The component added under an empty name carries the result type of the pair.
      method->RTK_add_component_named("", 0, result);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

}  // namespace

ZQ_DEFINE_CLASS(Data_Set_Source, ZQ_Root, {}, k_source_class_methods)

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_Chart_Tasks(void (*note)(const char *, void *),
                                                                 void *context);

TEST(SelectorTables, EveryChartTaskOperationIsSendable) {
  std::string faults;
  // The check takes a plain function pointer, so the lambda captures nothing and reaches the
  // string through the context pointer instead.
  uint32_t count = zq_check_selector_tables_Quorvel_Chart_Tasks(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// Each row pairs a class name with a selector. Getters are spelled like the property, while
// setters take the prefix "set" and a closing colon.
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
    {"EX_Data", "setEX_does_animate:", nullptr},
    {"EX_Data", "setEX_does_fetch_during_animation:", nullptr},
    {"EX_Data", "setEX_does_fetch_during_appearance:", nullptr},
    {"EX_Density_Data", "setEX_y_length:", nullptr},
    {"EX_Density_Data", "setEX_z_length:", nullptr},
    {"EX_Z_Values_Data", "setEX_y_length:", nullptr},
    {"EX_2D_Points_Data", "EX_2d_points", nullptr},
    {"EX_3D_Points_Data", "EX_3d_points", nullptr},
    {"EX_Labels_Data", "EX_labels", nullptr},
    {"EX_Map_Data", "EX_names", nullptr},
};

// An empty result means no faults; otherwise the returned text appears in the failure message.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

TEST(SelectorTables, AScriptSendsADataSetOperationByName) {
  Data_Set_Script s;
  RTK_Register r{};
  // The last expression has no semicolon, and its value is what evaluate leaves in r.
  ASSERT_TRUE(s.compile("id h = [Data_Set_Source histogram]; [h setEX_bin_minimum: 2.5]; [h EX_bin_minimum]"))
      << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  // Reads the same static object without the script, which shows that the setter reached it and
  // not a copy. The value stays at 2.5 for later users in this process.
  EXPECT_EQ(Data_Set_Source::histogram()->get_EX_bin_minimum(), 2.5);
  // The register holds a double because prepare gave EX_bin_minimum that result type.
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 2.5);
}

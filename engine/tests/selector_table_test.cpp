// Every operation the engine's classes define can be sent by name.
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_HK(void (*note)(const char *, void *), void *context);

// The check is generated beside the engine's tables, so this test names no operation itself: it
// supplies a place for the reports and judges the returned number. It therefore needs no edit when
// a class gains an operation, while the spelling table further down holds only the rows written
// into it by hand.
TEST(SelectorTables, EveryEngineOperationIsSendable) {
  std::string faults;
  // The function takes a plain C function pointer, which a lambda converts to only while it
  // captures nothing. The string therefore travels as the untyped context argument and is cast
  // back inside. Adding a capture would stop this from compiling. The string has to outlive the
  // call, which it does as a local of the test.
  uint32_t count = zq_check_selector_tables_Quorvel_HK(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  // The count alone decides the result. The collected lines are only the failure message, one
  // report to a line.
  EXPECT_EQ(count, 0u) << faults;
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"HK_Graphic_Style_Attributes", "HK_end_gradient_fill:in_rect:transform:", "HK_end:gradient_fill:in_rect_transform:"},
    {"HK_Kind_Descriptor", "HK_image_path_for:at:", "HK_image_path:for_at:"},
    {"HK_Kind_Descriptor", "HK_open_editor_for:variant:", "HK_open_editor:for_variant:"},
    {"HK_Kind_Descriptor", "HK_selector_image_path_for:at:", "HK_selector_image_path:for_at:"},
    {"HK_Angular_Mapping", "HK_map_points_filtered:into:tolerance:", nullptr},
    {"HK_CG_Drawing_Context", "HK_add_band_between:and:mode:", nullptr},
    {"HK_Button_Behavior", "set_HK_on_state_title:", nullptr},
    {"HK_Class_Information", "HK_install_parts_in:basic_only:", nullptr},
    {"HK_Coordinate_Mapping", "HK_outset_rect:by_pixels:", nullptr},
    {"HK_Coordinate_Value_Writer", "HK_append_y_value:to:", nullptr},
    {"HK_Date_Coordinate_Value_Writer", "HK_append_x_value:to:", nullptr},
    {"HK_Graphic_Draw", "HK_draw_network_over:in_context:", nullptr},
    {"HK_Hit_Test_Context", "HK_begin_hit_test_in:at:", nullptr},
    {"HK_Page_Point_Mapping", "HK_map_path_values_to_view:codes:into:", nullptr},
    {"HK_Position_Readout", "HK_write_position_to:kind:point:", nullptr},
    {"HK_Recording_Context", "HK_curve_to:control1:control2:", nullptr},
    {"HK_Table_Data", "HK_columns_fit_type", nullptr},
    {"HK_Table_Data", "HK_preferred_column_count", nullptr},
    {"HK_Table_Data", "HK_default_decode_type", nullptr},
    {"HK_Table_Data", "HK_copy_instruction_string::", "HK_copy_instruction_string:"},
    {"HK_Table_Data", "HK_start_edit_of_kind:", nullptr},
    {"HK_Table_Data", "HK_end_edit_of_kind:", nullptr},
    {"HK_Table_Data", "HK_start_column_select:", nullptr},
    {"HK_Table_Data", "HK_start_column_edit:", nullptr},
    {"HK_Table_Data", "HK_replace_element_at:with_values:", nullptr},
    {"HK_Table_Data", "get_HK_table_form", nullptr},
    {"HK_Table_Data", "set_HK_table_form:", nullptr},
    {"HKFN_Graphic_Navigator", "HK_navigator_needs_clear", nullptr},
    {"HK_Group_Control_Qualifier", "HK_set_item_title:at_index:", "HK_set_item_title_at_index:"},
    {"HK_Data_Source", "HK_init_with_data:uses_lock:", nullptr},
    {"HK_Backstore_Row_Store", "HK_mark_state_change:", nullptr},
    {"HK_Backstore_Row_Store", "HK_start_backup_into:", nullptr},
};

// The whole table goes in at once and the answer is a text, so an empty text means success and any
// other is printed by the failed expectation. A row with nullptr names no retired spelling. Colons
// count arguments: "HK_copy_instruction_string::" takes two, while its retired form with one colon
// takes one, so the two are different names.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

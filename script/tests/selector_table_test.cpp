// Every operation of the scripting library can be sent by name, under the
// system's own spellings; a script reaches them with a message send.
#include "foundation/tests/support/zq_spelling_check.h"
#include "script/core/rtk_register.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOM(void (*note)(const char *, void *), void *context);

// The checker returns a count and hands each fault line to the callback, so the count decides the
// result and the gathered text is shown only on failure.
TEST(SelectorTables, EveryScriptOperationIsSendable) {
  std::string faults;
  // The lambda captures nothing, which lets it pass as the plain function pointer this C interface
  // takes. The string therefore travels as the void pointer context, and the cast inside must name
  // the same type as the object passed last.
  uint32_t count = zq_check_selector_tables_Quorvel_KOM(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// Each row pairs a class with one spelling. The third field is null except in the last row, where
// a second spelling puts the first colon in another place but still takes two arguments.
static const ZQT_Spelling k_spellings[] = {
    {"KOM_Fault_Recorder", "KOM_fault_text_append:length:", nullptr},
    {"KOM_Global", "KOM_init_with_context:mode:", nullptr},
    {"KOM_Session_Part", "KOS_preprocess:into:from:", nullptr},
    {"KOM_Global", "KOM_translate_objc_header:to:", nullptr},
    {"KOS_Accessor_Synthesizer", "KOS_synthesize_class_accessors:access:", nullptr},
    {"KOS_Accessor_Synthesizer", "KOS_lay_out_in:", nullptr},
    {"KOS_Accessor_Synthesizer", "KOS_release_declared_types", nullptr},
    {"KOS_Attribute_Block", "KOS_attribute_block_from_group:parent:", nullptr},
    {"KOS_Attributed_Block", "KOS_merge_attribute_list:", nullptr},
    {"KOS_Block", "get_KOS_access", nullptr},
    {"KOS_Block", "get_KOS_collection", nullptr},
    {"KOS_Documentation_Block", "KOS_documentation_for_description:encoding:", nullptr},
    {"KOS_Fault_List", "KOM_report_unresolved_binary_operation:selector:", nullptr},
    {"KOS_Identifier", "KOS_identifier_node_with_parent:token_class:text:", nullptr},
    {"KOS_Keyword", "KOS_keyword_with_parent:token_class:text:", nullptr},
    {"KOS_Method_Argument", "KOS_write_html_argument_row:into:", nullptr},
    {"KOS_Method_Body", "KOS_write_with_argument_interface:for:", nullptr},
    {"KOS_Numeric_Constant", "KOS_numeric_constant_with_parent:kind:", nullptr},
    {"KOS_Operation", "KOS_operation_for_nodes:kind:parent:", nullptr},
    {"KOS_Operator_Token", "KOS_disambiguate_between:and:", nullptr},
    {"KOS_Statement", "KOS_new_statement_for_nodes:parent:", nullptr},
    {"KOS_Token", "KOS_token_equals_bytes:length:", nullptr},
    {"RTK_Type", "RTK_init_with_elements_of_char_c_array:length:", nullptr},
    {"RTK_Type_Database", "RTK_base_type_for_declaration_root:attribute_node:", nullptr},
    {"XBI_Bind", "XBI_test_with_double1:double2:", nullptr},
    {"XBI_Context", "XBI_report_unresolved_binary_operation:thread:", nullptr},
    {"XBI_Context_Variant", "XBI_report_identifier_load_fault:thread:", nullptr},
    {"XBI_Fault_List", "XBI_print_fault_characters:length:", nullptr},
    // The system's names of the binding test operations beside the members'.
    {"XBI_Bind", "XBI_test_with_int1:int2:", nullptr},
    {"XBI_Bind", "XBI_class_test_with_int1:int2:", "XBI_class_test:with_int1_int2:"},
};

// Comparing the returned text itself, rather than a count, makes a mismatch print what was wrong.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

TEST(SelectorTables, AScriptSendsALibraryOperationByName) {
  // Zero replaces the default security of 1, while the mode stays at its interpreter default.
  KOM_Test_Script s(0);
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[XBI_Bind XBI_test_with_return_int1: 3 int2: 4]")) << s.compiler_faults();
  // Capturing starts after compiling, so only what the run prints is compared.
  testing::internal::CaptureStdout();
  const bool ran = s.evaluate(&r);
  // The capture has to end before the assertion on ran. A failed assertion leaves the test at
  // once, and standard output would otherwise stay captured.
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ran) << s.runtime_faults();
  // The whole output is compared, so an extra line fails too. The printed 3 and 4 show that both
  // arguments arrived in order.
  EXPECT_EQ(printed, "Called: +[XBI_Bind XBI_test_with_return_int1:3 int2:4]\n");
}

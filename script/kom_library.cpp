/*
 * Prepares the script library's classes by calling one setup function after another from a
 * constant table, front to back, with the same mode for each. KOM_library_start and
 * KOM_start_library are two C-linkage names for that one walk. A few entries are local adapters
 * around functions that take the mode in another type. Several type and context classes also call
 * their own setup from their initialisers, with mode 1, so their setup does not depend on this
 * walk having run; both paths go through the same function and its once flag.
 */
#include "script/kom_library.h"

#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_assignment.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_comparison.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_node.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_operator_misc.h"
#include "script/parser/kos_pass_block.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/session/kos_alias_database.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_collection_paths.h"
#include "script/session/kos_documentation_block.h"
#include "script/session/kos_documentation_writer.h"
#include "script/session/kos_method_argument.h"
#include "script/session/kos_method_declaration.h"
#include "script/session/kos_package.h"
#include "script/session/kos_preprocessor.h"
#include "script/session/kos_variables_block.h"

namespace {

// The one signature the table accepts. It returns nothing, so an entry cannot tell the walk that
// it failed, and the walk goes on to the next one. A function with another parameter type needs an
// adapter, since calling it through this pointer type would be undefined behaviour.
typedef void (*Class_Setup)(uint32_t mode);

// The three functions wrapped here are handed an int32_t, so the adapters convert the mode: 0 or 1
// passes unchanged, while a value above 2147483647 would arrive negative.
// KOS_prepare_operation_class matches the table's signature and is listed directly.
void node_class_setup(uint32_t mode) { KOS_prepare_node_class(int32_t(mode)); }
void node_support_setup(uint32_t mode) { KOS_prepare_node_support(int32_t(mode)); }
// The order of these adapters says nothing about the order of the calls. This one stands second in
// the table, straight after node_support_setup, while node_class_setup comes ninth, right after
// the entry for XBI_Context.
void scanner_setup(uint32_t mode) { KOS_prepare_scanner(int32_t(mode)); }

// In the library's start-up order; a class that lands later takes its
// place in this list.
const Class_Setup k_setups[] = {
    &node_support_setup,
    &scanner_setup,
    &KOS_fault_list_class_setup,
    &XBI_fault_list_class_setup,
    &RTK_type_class_setup,
    &RTK_type_database_class_setup,
    &KOS_execution_thread_class_setup,
    &XBI_context_class_setup,
    &node_class_setup,
    &KOS_token_class_setup,
    &RTK_type_class_class_setup,
    &RTK_type_composition_class_setup,
    &RTK_type_enumeration_class_setup,
    &RTK_type_composite_class_setup,
    &KOS_filler_token_class_setup,
    &KOS_keyword_class_setup,
    &KOS_terminator_token_class_setup,
    &KOS_grouping_token_class_setup,
    &KOS_identifier_class_setup,
    &KOS_common_identifier_class_setup,
    &KOS_reserved_word_class_setup,
    &KOS_type_identifier_class_setup,
    &KOS_type_name_token_class_setup,
    &KOS_operator_token_class_setup,
    &KOS_constant_class_setup,
    &KOS_character_constant_class_setup,
    &KOS_string_constant_class_setup,
    &KOS_numeric_constant_class_setup,
    &KOS_int_constant_class_setup,
    &KOS_double_constant_class_setup,
    &KOS_float_constant_class_setup,
    &KOS_long_constant_class_setup,
    &KOS_long_double_constant_class_setup,
    &KOS_unsigned_int_constant_class_setup,
    &KOS_unsigned_long_constant_class_setup,
    &KOS_prepare_operation_class,
    &KOS_unary_operation_class_setup,
    &KOS_binary_operation_class_setup,
    &KOS_op_add_class_setup,
    &KOS_op_arithmetic_negate_class_setup,
    &KOS_op_divide_class_setup,
    &KOS_op_multiply_class_setup,
    &KOS_op_remainder_class_setup,
    &KOS_op_subtract_class_setup,
    &KOS_assignment_class_setup,
    &KOS_comparison_class_setup,
    &KOS_operator_misc_class_setup,
    &KOS_attribute_block_class_setup,
    &KOS_attributed_block_class_setup,
    &RTK_type_method_class_setup,
    &XBI_context_variant_class_setup,
    &KOS_preprocess_thread_class_setup,
    &KOM_global_class_setup,
    &KOS_token_variant_a_class_setup,
    &KOS_expression_class_setup,
    &KOS_block_class_setup,
    &KOS_directive_block_class_setup,
    &KOS_block_attributes_class_setup,
    &KOS_compound_block_class_setup,
    &KOS_statement_class_setup,
    &KOS_statement_variant_class_setup,
    &KOS_form_class_setup,
    &KOS_type_root_declaration_class_setup,
    &KOS_declaration_prototype_class_setup,
    &KOS_storage_declaration_root_class_setup,
    &KOS_typedef_declaration_class_setup,
    &KOS_struct_declaration_class_setup,
    &KOS_union_declaration_class_setup,
    &KOS_enum_declaration_class_setup,
    &KOS_composite_constant_class_setup,
    &KOS_array_brackets_class_setup,
    &KOS_declaration_root_class_setup,
    &KOS_declaration_element_class_setup,
    &KOS_declaration_statement_class_setup,
    &KOS_control_form_class_setup,
    &KOS_method_type_block_class_setup,
    &KOS_method_declaration_class_setup,
    &KOS_documentation_block_class_setup,
    &KOS_documentation_record_class_setup,
    &KOS_class_documentation_writer_class_setup,
    &KOS_contents_documentation_writer_class_setup,
    &KOS_class_declaration_class_setup,
    &KOS_accessor_synthesizer_class_setup,
    &KOS_variables_block_class_setup,
    &KOS_function_call_class_setup,
    &KOS_method_call_class_setup,
    &KOS_method_argument_class_setup,
    &KOS_method_body_class_setup,
    &KOS_documentation_helper_class_setup,
    &KOS_pass_block_class_setup,
    &KOS_content_block_class_setup,
    &KOS_macro_call_class_setup,
    &KOS_macro_call_with_arguments_class_setup,
    &KOS_preprocessor_statement_class_setup,
    &KOS_define_statement_class_setup,
    &KOS_macro_definition_with_arguments_class_setup,
    &KOS_pp_token_class_setup,
    &KOS_preprocessor_class_setup,
    &KOS_collection_paths_class_setup,
    &KOS_alias_database_class_setup,
    &KOS_argument_list_class_setup,
    &KOS_parameter_list_class_setup,
    &KOS_form_variant_c_class_setup,
    &KOS_subscript_block_class_setup,
    &KOS_parenthesis_block_class_setup,
    &KOS_node_variant_a_class_setup,
    &KOS_block_type_class_setup,
    &KOS_struct_body_class_setup,
    &KOS_union_body_class_setup,
    &KOS_package_class_setup,
};

}  // namespace

// Table order is not inheritance order: RTK_type_class_class_setup, for RTK_Type_Class, runs three
// places before RTK_type_composite_class_setup, for its base class. Sorting the table by name or
// by class tree would therefore change the start-up sequence. RTK_type_class_setup and
// RTK_type_class_class_setup look alike but are separate entries, and both are needed.
extern "C" void KOM_library_start(uint32_t mode) {
  // The table's length comes from its initialiser, so a new entry is picked up without a count to
  // adjust. The pointers are called without a null test, so an entry has to name a real function.
  // A second start walks the whole table again, so a setup must accept repeated calls; those of
  // the type and context classes pass a std::once_flag for this.
  for (Class_Setup setup : k_setups) setup(mode);
}

// Adds nothing of its own. A change to the start-up belongs in KOM_library_start, so that both
// names keep doing the same.
extern "C" void KOM_start_library(uint32_t mode) { KOM_library_start(mode); }

#include "script/core/kom_context_state.h"
#include "script/core/xbi_context.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/kom_fault_lists.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_object_array.h"

#include "foundation/core/zq_method.h"

KOM_Context_State *KOM_Context_State::KOM_init_with_context_mode(ZQ_Root *facility, uint32_t) {
  KOF_init();
  user_facility = facility;
  return this;
}
void KOM_Context_State::KOM_reset() {}
void KOM_Context_State::KOM_reset_with_builtin_declaration() {}
KOF_String *KOM_Context_State::KOM_preprocess_text(KOF_String *) { return nullptr; }
void KOM_Context_State::KOM_set_mode(uint32_t) {}
uint8_t KOM_Context_State::KOM_execute_text(KOF_String *) { return 0; }
uint8_t KOM_Context_State::KOM_execute_node(XBI_Context *) { return 0; }
void KOM_Context_State::KOM_register_class_declaration(KOS_Node_Protocol *) {}
KOS_Node_Protocol *KOM_Context_State::KOM_instance_variable_for_type_named(RTK_Type *, KOF_String *) {
  return nullptr;
}
uint8_t KOM_Context_State::KOM_accessor_translation_for_type_selector(RTK_Type *, KOF_String *,
                                                                     KOM_Accessor_Translation *translation) {
  if (translation) *translation = KOM_Accessor_Translation{};
  return 0;
}
KOS_Fault_List *KOM_Context_State::get_KOM_compiler_faults() { return nullptr; }
XBI_Fault_List *KOM_Context_State::get_KOM_runtime_faults() { return nullptr; }
ZQ_Root *KOM_Context_State::KOM_find_declaration(KOF_String *) { return nullptr; }

static const ZQ_Method_Entry k_state_methods[] = {
    ZQ_METHOD("KOM_init_with_context:mode:", &KOM_Context_State::KOM_init_with_context_mode),
    ZQ_METHOD("KOM_reset", &KOM_Context_State::KOM_reset),
    ZQ_METHOD("KOM_reset_with_builtin_declaration", &KOM_Context_State::KOM_reset_with_builtin_declaration),
    ZQ_METHOD("KOM_preprocess_text:", &KOM_Context_State::KOM_preprocess_text),
    ZQ_METHOD("KOM_set_mode:", &KOM_Context_State::KOM_set_mode),
    ZQ_METHOD("KOM_execute_text:", &KOM_Context_State::KOM_execute_text),
    ZQ_METHOD("KOM_execute_node:", &KOM_Context_State::KOM_execute_node),
    ZQ_METHOD("KOM_register_class_declaration:", &KOM_Context_State::KOM_register_class_declaration),
    ZQ_METHOD("KOM_instance_variable_for_type:named:", &KOM_Context_State::KOM_instance_variable_for_type_named),
    ZQ_METHOD("KOM_accessor_translation_for_type:selector:translation:",
              &KOM_Context_State::KOM_accessor_translation_for_type_selector),
    ZQ_METHOD("get_KOM_compiler_faults", &KOM_Context_State::get_KOM_compiler_faults),
    ZQ_METHOD("get_KOM_runtime_faults", &KOM_Context_State::get_KOM_runtime_faults),
    ZQ_METHOD("KOM_find_declaration:", &KOM_Context_State::KOM_find_declaration),
    ZQ_METHOD("get_KOM_current_block", &KOM_Context_State::get_KOM_current_block),
    ZQ_METHOD("set_KOM_current_block:", &KOM_Context_State::set_KOM_current_block),
    ZQ_METHOD("get_KOM_current_directive_block", &KOM_Context_State::get_KOM_current_directive_block),
    ZQ_METHOD("set_KOM_current_directive_block:", &KOM_Context_State::set_KOM_current_directive_block),
    ZQ_METHOD("get_KOM_current_class", &KOM_Context_State::get_KOM_current_class),
    ZQ_METHOD("set_KOM_current_class:", &KOM_Context_State::set_KOM_current_class),
    ZQ_METHOD("get_KOM_current_package", &KOM_Context_State::get_KOM_current_package),
    ZQ_METHOD("set_KOM_current_package:", &KOM_Context_State::set_KOM_current_package),
    ZQ_METHOD("get_KOM_execution_thread", &KOM_Context_State::get_KOM_execution_thread),
    ZQ_METHOD("set_KOM_execution_thread:", &KOM_Context_State::set_KOM_execution_thread),
    ZQ_METHOD("get_KOM_primary_package", &KOM_Context_State::get_KOM_primary_package),
    ZQ_METHOD("set_KOM_primary_package:", &KOM_Context_State::set_KOM_primary_package),
    ZQ_METHOD("get_KOM_current_documentation_writer", &KOM_Context_State::get_KOM_current_documentation_writer),
    ZQ_METHOD("set_KOM_current_documentation_writer:", &KOM_Context_State::set_KOM_current_documentation_writer),
    ZQ_METHOD("get_KOM_preprocessor", &KOM_Context_State::get_KOM_preprocessor),
    ZQ_METHOD("set_KOM_preprocessor:", &KOM_Context_State::set_KOM_preprocessor),
    ZQ_METHOD("get_KOM_protective_security", &KOM_Context_State::get_KOM_protective_security),
    ZQ_METHOD("set_KOM_protective_security:", &KOM_Context_State::set_KOM_protective_security),
    ZQ_METHOD("get_KOM_translation_target", &KOM_Context_State::get_KOM_translation_target),
    ZQ_METHOD("set_KOM_translation_target:", &KOM_Context_State::set_KOM_translation_target),
    ZQ_METHOD("get_KOM_continue_after_resolution_faults", &KOM_Context_State::get_KOM_continue_after_resolution_faults),
    ZQ_METHOD("set_KOM_continue_after_resolution_faults:", &KOM_Context_State::set_KOM_continue_after_resolution_faults),
    ZQ_METHOD("get_KOM_continue_after_syntax_faults", &KOM_Context_State::get_KOM_continue_after_syntax_faults),
    ZQ_METHOD("set_KOM_continue_after_syntax_faults:", &KOM_Context_State::set_KOM_continue_after_syntax_faults),
    ZQ_METHOD("get_KOM_caller_object", &KOM_Context_State::get_KOM_caller_object),
    ZQ_METHOD("set_KOM_caller_object:", &KOM_Context_State::set_KOM_caller_object),
    ZQ_METHOD("get_KOM_user_facility", &KOM_Context_State::get_KOM_user_facility),
    ZQ_METHOD("get_KOM_global_declaration", &KOM_Context_State::get_KOM_global_declaration),
    ZQ_METHOD("get_KOM_root_node", &KOM_Context_State::get_KOM_root_node),
    ZQ_METHOD("get_KOM_documentation_writer", &KOM_Context_State::get_KOM_documentation_writer),
    ZQ_METHOD("get_KOM_alias_database", &KOM_Context_State::get_KOM_alias_database),
    ZQ_METHOD("get_RTK_type_database", &KOM_Context_State::get_RTK_type_database),
    ZQ_METHOD("get_RTK_method_type_database", &KOM_Context_State::get_RTK_method_type_database),
    ZQ_METHOD("get_KOM_interface_context", &KOM_Context_State::get_KOM_interface_context),
    ZQ_METHOD("get_KOM_interface_context_variant", &KOM_Context_State::get_KOM_interface_context_variant),
    ZQ_METHOD("get_KOM_documentation_helper", &KOM_Context_State::get_KOM_documentation_helper),
    ZQ_METHOD("get_KOM_collection_paths", &KOM_Context_State::get_KOM_collection_paths),
    ZQ_METHOD("get_KOM_compiler_fault_list", &KOM_Context_State::get_KOM_compiler_fault_list),
    ZQ_METHOD("get_KOM_runtime_fault_list", &KOM_Context_State::get_KOM_runtime_fault_list),
    ZQ_METHOD("get_KOM_is_tolerant", &KOM_Context_State::get_KOM_is_tolerant),
};
ZQ_DEFINE_CLASS(KOM_Context_State, ZQ_Root, k_state_methods, {})

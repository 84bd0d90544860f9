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

ZQ_DEFINE_CLASS(KOM_Context_State, ZQ_Root, {}, {})

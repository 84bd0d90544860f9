/*
 * Gives a script context's session operations their base answers, so that code holding only the
 * base can call them before a derived class implements them. The text-writing operations send a
 * need-to-overload report and leave the output alone; the rest do nothing or return null or zero.
 * The fault queries are not virtual themselves: they go through the two virtual list getters, so a
 * derived class changes what they read by supplying its lists there.
 */
#include "script/core/kom_context_state.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "script/core/xbi_context.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/kom_fault_lists.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_object_array.h"

#include "foundation/core/zq_method.h"

// The mode is ignored at this level: a context created with mode 2 still has both continue flags
// at 0 until a derived initialiser sets them. The facility is stored without being retained, so it
// must outlive the context.
KOM_Context_State *KOM_Context_State::KOM_init_with_context_mode(ZQ_Root *facility, uint32_t) {
  KOF_init();
  user_facility = facility;
  return this;
}
namespace {

void context_state_need_to_overload(const KOM_Context_State *context, ZQ_Selector selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, context, KOF_note(nullptr));
}

}  // namespace

void KOM_Context_State::KOM_translate_straight(KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_translate_straight:"));
}
void KOM_Context_State::KOM_translate_interface(KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_translate_interface:"));
}
void KOM_Context_State::KOM_translate_objc_header_to(KOF_String *, KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_translate_objc_header:to:"));
}
void KOM_Context_State::KOM_translate_objc_source(KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_translate_objc_source:"));
}
void KOM_Context_State::KOM_write_html_documentation(KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_write_html_documentation:"));
}
void KOM_Context_State::KOM_write_node_tree(KOF_String *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_write_node_tree:"));
}
void KOM_Context_State::KOM_write_documentation_contents_with(KOF_String *, ZQ_Root *) {
  context_state_need_to_overload(this, ZQ_SEL("KOM_write_documentation_contents:with:"));
}

void KOM_Context_State::KOM_reset() {}
void KOM_Context_State::KOM_reset_with_builtin_declaration() {}
// The answer is null, not the unchanged source, so a caller has to test it before reading text
// from it.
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
  // The whole record is overwritten, so texts left from an earlier look-up cannot be mistaken for
  // a result. The caller may pass null if it needs only the yes or no.
  if (translation) *translation = KOM_Accessor_Translation{};
  return 0;
}
KOS_Fault_List *KOM_Context_State::get_KOM_compiler_faults() { return nullptr; }
XBI_Fault_List *KOM_Context_State::get_KOM_runtime_faults() { return nullptr; }

uint32_t KOM_Context_State::get_KOM_compiler_fault_threshold() {
  // Asks the virtual getter rather than the compiler_faults field, which stays null until a list
  // is first made.
  KOS_Fault_List *faults = get_KOM_compiler_faults();
  return faults ? faults->get_KOM_fault_threshold() : 0;
}
void KOM_Context_State::set_KOM_compiler_fault_threshold(uint32_t value) {
  // Without a list the value is dropped, not kept for later: a list made afterwards starts from
  // its own default.
  if (KOS_Fault_List *faults = get_KOM_compiler_faults()) faults->set_KOM_fault_threshold(value);
}
uint32_t KOM_Context_State::get_KOM_runtime_fault_threshold() {
  XBI_Fault_List *faults = get_KOM_runtime_faults();
  return faults ? faults->threshold : 0;
}
void KOM_Context_State::set_KOM_runtime_fault_threshold(uint32_t value) {
  if (XBI_Fault_List *faults = get_KOM_runtime_faults()) faults->threshold = value;
}
uint8_t KOM_Context_State::get_KOM_parsed_cleanly() {
  KOS_Fault_List *faults = get_KOM_compiler_faults();
  return faults ? faults->get_KOM_parse_succeeded() : 1;
}
uint8_t KOM_Context_State::get_KOM_ran_cleanly() {
  XBI_Fault_List *faults = get_KOM_runtime_faults();
  return faults ? faults->get_XBI_evaluation_succeeded() : 1;
}
KOF_String *KOM_Context_State::get_KOM_compiler_fault_text() {
  KOS_Fault_List *faults = get_KOM_compiler_faults();
  return faults ? faults->get_KOM_fault_text() : nullptr;
}
KOF_String *KOM_Context_State::get_KOM_runtime_fault_text() {
  XBI_Fault_List *faults = get_KOM_runtime_faults();
  // This is the list's own string, not a copy. Resetting the list's record sets its length to 0,
  // so a caller that needs the text beyond that must copy it first.
  return faults ? faults->text : nullptr;
}
ZQ_Root *KOM_Context_State::KOM_find_declaration(KOF_String *) { return nullptr; }

ZQ_DEFINE_CLASS(KOM_Context_State, ZQ_Root, {}, {})

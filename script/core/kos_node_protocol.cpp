/*
 * Gives the default answers for the objects the language core talks to without knowing their
 * classes. A call that a derived class does not override lands here; nearly all of these methods
 * send one report to the shared console, naming the selector and the receiver, and then return
 * zero, nil or an empty text. No method here keeps an argument, and control goes back to the
 * caller as usual, so callers must cope with the empty answer. The initialisers and the two
 * decoded-list queries are the exceptions: they answer without a report.
 */
#include "script/core/kos_node_protocol.h"
#include "script/core/xbi_context.h"
#include "script/core/rtk_type.h"
#include "script/core/kom_context_state.h"
#include "script/core/kos_storage_frame.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_object_array.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

// Passes `this`, so the report is about the object that received the call, a derived one included.
// It returns normally, which is why each reporting method with a result still needs its own return
// statement.
void KOS_Node_Protocol::KOS_report_need_to_overload(ZQ_Selector selector) const {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, this, KOF_note(nullptr));
}

// The initialisers of the stand-in only initialise: the operations that
// would need a real node report.
KOS_Node_Protocol *KOS_Node_Protocol::KOS_init_with_context(KOM_Context_State *) {
  // The context is dropped, not stored, so get_KOS_context still reports and answers nil after
  // this call unless a derived class overrides it.
  KOF_init();
  return this;
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_init_with_parent(KOS_Node_Protocol *) {
  KOF_init();
  return this;
}
KOM_Context_State *KOS_Node_Protocol::get_KOS_context() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_context"));
  return nullptr;
}
void KOS_Node_Protocol::KOS_add_subnode(KOS_Node_Protocol *) {
  // The selector text is written by hand with one colon per argument. A rename of the method does
  // not carry over to the string, so change both together.
  KOS_report_need_to_overload(ZQ_SEL("KOS_add_subnode:"));
}
KOF_Object_Array *KOS_Node_Protocol::get_KOS_subnodes() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_subnodes"));
  return nullptr;
}
// 0 is NO: a caller that tests the answer sees a failed parse, and the text is left unread.
uint8_t KOS_Node_Protocol::KOS_parse_string(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_parse_string:"));
  return 0;
}
uint8_t KOS_Node_Protocol::KOS_execute_node_with_thread(XBI_Context *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_execute_node_with_thread:"));
  return 0;
}
ZQ_Root *KOS_Node_Protocol::KOS_find_declaration(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_find_declaration:"));
  return nullptr;
}
KOF_String *KOS_Node_Protocol::KOS_normal_form_string() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_normal_form_string"));
  return nullptr;
}
uint32_t KOS_Node_Protocol::get_KOS_node_class() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_node_class"));
  return 0;
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_name_node() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_name_node"));
  return nullptr;
}
KOF_String *KOS_Node_Protocol::get_KOS_token_text() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_token_text"));
  return nullptr;
}
KOF_String *KOS_Node_Protocol::get_KOS_token_symbol() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_token_symbol"));
  return nullptr;
}
KOF_String *KOS_Node_Protocol::get_KOS_token_string() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_token_string"));
  return nullptr;
}
RTK_Type *KOS_Node_Protocol::get_KOS_type() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_type"));
  return nullptr;
}
// The type is dropped, so a later get_KOS_type does not give it back. set_KOS_node_type in the
// header forwards here, so its report carries this selector as well.
void KOS_Node_Protocol::set_KOS_type(RTK_Type *) {
  KOS_report_need_to_overload(ZQ_SEL("set_KOS_type:"));
}
RTK_Type *KOS_Node_Protocol::get_KOS_defined_type() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_defined_type"));
  return nullptr;
}
RTK_Type *KOS_Node_Protocol::KOS_root_type() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_root_type"));
  return nullptr;
}
KOS_Node_Protocol *KOS_Node_Protocol::get_KOS_operand() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_operand"));
  return nullptr;
}
KOS_Node_Protocol *KOS_Node_Protocol::get_KOS_right_operand() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_right_operand"));
  return nullptr;
}
KOF_C_String KOS_Node_Protocol::KOS_operation_name() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_operation_name"));
  return KOF_C_String{"", 0};
}
KOF_C_String KOS_Node_Protocol::KOS_operation_symbol() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_operation_symbol"));
  return KOF_C_String{"", 0};
}
KOS_Node_Protocol *KOS_Node_Protocol::get_KOS_class_name_token() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_class_name_token"));
  return nullptr;
}
KOS_Node_Protocol *KOS_Node_Protocol::get_KOS_superclass_name_token() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_superclass_name_token"));
  return nullptr;
}
void KOS_Node_Protocol::set_KOS_superclass_declaration(KOS_Node_Protocol *) {
  KOS_report_need_to_overload(ZQ_SEL("set_KOS_superclass_declaration:"));
}
void KOS_Node_Protocol::KOS_remove_declarations() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_remove_declarations"));
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_variable_named(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_variable_named:"));
  return nullptr;
}
uint8_t KOS_Node_Protocol::KOS_choice_for_keyword(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_choice_for_keyword:"));
  return 0;
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_value_node_for_keyword(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_value_node_for_keyword:"));
  return nullptr;
}
// -1 and nil are the ordinary answers of a node that is no attribute list, so these two stay
// silent. 0 would not do for the access, since -1 is the value that means none.
int32_t KOS_Node_Protocol::KOS_decoded_access() { return -1; }
KOS_Node_Protocol *KOS_Node_Protocol::KOS_decoded_collection() { return nullptr; }
KOS_Node_Protocol *KOS_Node_Protocol::KOS_symbol_named_by_node(KOS_Node_Protocol *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_symbol_named_by_node:"));
  return nullptr;
}
KOS_Storage_Frame *KOS_Node_Protocol::get_KOS_symbol_storage() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_symbol_storage"));
  return nullptr;
}
// 0 is also a usable offset, the first byte of a frame, so the value alone does not show that the
// answer is missing; the nil from get_KOS_symbol_storage does.
uint32_t KOS_Node_Protocol::get_KOS_storage_offset() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_storage_offset"));
  return 0;
}
KOF_String *KOS_Node_Protocol::KOS_template_class_name() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_template_class_name"));
  return nullptr;
}
uint32_t KOS_Node_Protocol::get_KOS_declaration_mode() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_declaration_mode"));
  return 0;
}
uint32_t KOS_Node_Protocol::get_KOS_declaration_phase() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_declaration_phase"));
  return 0;
}
KOF_String *KOS_Node_Protocol::KOS_prototype_selector_string() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_prototype_selector_string"));
  return nullptr;
}
// nil also stands for a prototype without a return type; only the console report tells the two
// cases apart.
RTK_Type *KOS_Node_Protocol::KOS_prototype_return_type() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_prototype_return_type"));
  return nullptr;
}
KOF_Object_Array *KOS_Node_Protocol::KOS_prototype_arguments() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_prototype_arguments"));
  return nullptr;
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_argument_label_node() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_argument_label_node"));
  return nullptr;
}
KOS_Node_Protocol *KOS_Node_Protocol::KOS_argument_type_node() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_argument_type_node"));
  return nullptr;
}

void KOS_Node_Protocol::KOS_write_html_signature_part(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_write_html_signature_part:"));
}
void KOS_Node_Protocol::KOS_write_html_argument_row_into(int32_t, KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_write_html_argument_row:into:"));
}

ZQ_DEFINE_CLASS(KOS_Node_Protocol, ZQ_Root, {}, {})

void KOM_Session_Part::KOS_report_need_to_overload(ZQ_Selector selector) const {
  // A second copy of the node helper: the two classes share only ZQ_Root as a base, so a change to
  // the way of reporting must be made in both.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, this, KOF_note(nullptr));
}

KOM_Session_Part *KOM_Session_Part::KOM_init_with_context(KOM_Context_State *) {
  KOF_init();
  return this;
}
void KOM_Session_Part::KOS_reset_documentation() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_reset_documentation"));
}
void KOM_Session_Part::KOS_append_class_name(KOF_C_String) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_append_class_name:"));
}
void KOM_Session_Part::KOS_write_contents_with(KOF_String *, ZQ_Root *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_write_contents:with:"));
}
void KOM_Session_Part::KOS_forget_imports() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_forget_imports"));
}
KOS_Node_Protocol *KOM_Session_Part::get_KOS_directive_block() {
  KOS_report_need_to_overload(ZQ_SEL("get_KOS_directive_block"));
  return nullptr;
}
// The output is left as it came in. The source is not copied through, so a caller that goes on
// with the output does not get the unprocessed text either.
void KOM_Session_Part::KOS_preprocess_into_from(KOF_String *, KOF_String *, uint32_t) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_preprocess:into:from:"));
}

// An override rewrites the text in place; here it keeps its template markers.
void KOM_Session_Part::KOS_expand_template_text(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_expand_template_text:"));
}

ZQ_DEFINE_CLASS(KOM_Session_Part, ZQ_Root, {}, {})

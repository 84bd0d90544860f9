// The syntax node every node class derives from: what each node carries,
// the evaluation protocol with the base class's behaviour, the execution
// record through which the script context steers identifier resolution, and
// the C support functions the node classes share.
#pragma once

#include "script/core/kos_node_protocol.h"

struct RTK_Register;

// Node classes.
enum KOS_Node_Class : uint32_t {
  KOS_NODE_PLAIN = 0,
  KOS_NODE_TOKEN = 1,
  KOS_NODE_FILLER = 2,
  KOS_NODE_TYPE = 3,
  KOS_NODE_CONTAINER = 22,
};

// Spacing classes of a node's edges in written translations.
enum KOS_Spacing : uint32_t {
  KOS_SPACING_NONE = 0,
  KOS_SPACING_WORD = 1,
  KOS_SPACING_ALWAYS = 2,
};

class KOS_Node : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(KOS_Node)

  uint32_t KOS_node_class = KOS_NODE_PLAIN;
  uint32_t KOS_syntax_kind = 62;
  RTK_Type *KOS_type = nullptr;              // not owned; starts RTK_type_deferred
  KOS_Node_Protocol *KOS_parent = nullptr;   // not retained
  uint32_t KOS_depth = 0;
  uint32_t KOS_source_start = 0;
  uint32_t KOS_source_length = 0;
  uint8_t KOS_is_constant = 0;
  uint8_t KOS_is_lvalue = 0;
  uint8_t KOS_is_prefix_part = 1;
  uint8_t KOS_starts_form = 0;
  uint8_t KOS_is_brace_body = 0;
  KOM_Context_State *KOS_context = nullptr;  // not retained
  uint8_t KOS_resolution_tried = 0;   // KOS_resolve_type_once ran
  uint8_t KOS_resolution_answer = 0;  // and answered this

  // The protocol, in slot order.
  KOS_Node *KOS_init_with_context(KOM_Context_State *context) override;
  KOS_Node *KOS_init_with_parent(KOS_Node_Protocol *parent) override;
  virtual uint8_t KOS_is_declaration();
  virtual uint8_t KOS_is_statement_part();
  virtual uint8_t KOS_ends_statement();
  virtual uint8_t KOS_can_be_form_body();
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_name_node() override;
  virtual uint8_t KOS_update_value_with_thread(XBI_Context *thread);
  KOF_String *KOS_normal_form_string() override;
  virtual KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *node);
  virtual uint8_t KOS_resolve_type();
  // Resolves a deferred type at most once: later asks answer the first
  // answer, so each resolution fault is reported once.
  uint8_t KOS_resolve_type_once();
  virtual uint8_t KOS_verify_node();
  virtual uint8_t KOS_form_node_from_string(KOF_String *text);
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  virtual uint32_t get_KOS_leading_spacing();
  virtual uint32_t get_KOS_trailing_spacing();
  virtual void KOS_write_preprocessed_text(KOF_String *output);
  virtual void KOS_write_straight_text(KOF_String *output);
  virtual void KOS_write_source_text(KOF_String *output);
  virtual void KOS_write_trace(KOF_String *output);
  virtual void KOS_write_interface_text(KOF_String *output);
  virtual void KOS_write_implementation_text(KOF_String *output);
  virtual void KOS_write_documentation(KOF_String *output);
  // The translator's names of two outputs: the straight text and the HTML
  // (the documentation text).
  void KOS_write_straight(KOF_String *output) { KOS_write_straight_text(output); }
  void KOS_write_html(KOF_String *output) { KOS_write_documentation(output); }
  // The other translator outputs by their names: the interface file, the
  // Objective-C header (the source text: prototypes and declarations), the
  // Objective-C source (the implementation text) and the node-tree dump.
  void KOS_write_interface(KOF_String *output) { KOS_write_interface_text(output); }
  void KOS_write_objc_header(KOF_String *output) { KOS_write_source_text(output); }
  void KOS_write_objc_source(KOF_String *output) { KOS_write_implementation_text(output); }
  void KOS_write_tree_dump(KOF_String *output) { KOS_write_trace(output); }
  // A message no class of the node answers: one line on standard error,
  // and the run goes on.
  virtual void KOS_does_not_recognize_selector(ZQ_Selector selector);
  // Sends an operation by name; one the node does not answer is handled
  // by KOS_does_not_recognize_selector.
  void KOS_send_selector(ZQ_Selector selector);

  // The index of the subnode being written (blocks), -1 outside.
  virtual int32_t get_KOS_output_position();

  // Accessors.
  uint32_t get_KOS_node_class() override { return KOS_node_class; }
  void set_KOS_node_class(uint32_t value) { KOS_node_class = value; }
  uint32_t get_KOS_syntax_kind() const { return KOS_syntax_kind; }
  void set_KOS_syntax_kind(uint32_t value) { KOS_syntax_kind = value; }
  RTK_Type *get_KOS_type() override { return KOS_type; }
  void set_KOS_type(RTK_Type *type) override { KOS_type = type; }
  KOS_Node_Protocol *get_KOS_parent() const { return KOS_parent; }
  void set_KOS_parent(KOS_Node_Protocol *parent) { KOS_parent = parent; }
  uint32_t get_KOS_depth() const { return KOS_depth; }
  void set_KOS_depth(uint32_t value) { KOS_depth = value; }
  uint32_t get_KOS_source_start() const { return KOS_source_start; }
  void set_KOS_source_start(uint32_t value) { KOS_source_start = value; }
  uint32_t get_KOS_source_length() const { return KOS_source_length; }
  void set_KOS_source_length(uint32_t value) { KOS_source_length = value; }
  uint8_t get_KOS_is_constant() const { return KOS_is_constant; }
  void set_KOS_is_constant(uint8_t value) { KOS_is_constant = value; }
  uint8_t get_KOS_is_lvalue() const { return KOS_is_lvalue; }
  void set_KOS_is_lvalue(uint8_t value) { KOS_is_lvalue = value; }
  uint8_t get_KOS_is_prefix_part() const { return KOS_is_prefix_part; }
  void set_KOS_is_prefix_part(uint8_t value) { KOS_is_prefix_part = value; }
  uint8_t get_KOS_starts_form() const { return KOS_starts_form; }
  void set_KOS_starts_form(uint8_t value) { KOS_starts_form = value; }
  uint8_t get_KOS_is_brace_body() const { return KOS_is_brace_body; }
  void set_KOS_is_brace_body(uint8_t value) { KOS_is_brace_body = value; }
  KOM_Context_State *get_KOS_context() override { return KOS_context; }

  // Class operation: stores the library-wide source-language word.
  static void KOS_set_global_mode(uint32_t mode);

 protected:
  // Reports on the compiler list with severity 5, this node as object.
  void KOS_base_fault(const char *message, ZQ_Selector selector);
  // What a node answers after a fault while forming / while checking.
  uint8_t KOS_form_fault_answer() const;
  uint8_t KOS_check_fault_answer() const;
};

// The identifier-resolution record of a run.
class KOS_Execution_Thread : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Execution_Thread)

  uint8_t KOS_reports_undefined_identifiers = 1;
  RTK_Type *KOS_unresolved_identifier_type = nullptr;  // RTK_type_not_resolvable

  KOS_Execution_Thread *KOF_init() override;
  KOS_Execution_Thread *KOM_init_with_context(KOM_Context_State *context) override;
  uint8_t get_KOS_reports_undefined_identifiers() const { return KOS_reports_undefined_identifiers; }
  RTK_Type *get_KOS_unresolved_identifier_type() const { return KOS_unresolved_identifier_type; }
};

// The record of a preprocessing run: undefined identifiers are accepted
// silently and resolve to int.
class KOS_Preprocess_Thread : public KOS_Execution_Thread {
  ZQ_DECLARE_CLASS(KOS_Preprocess_Thread)
  KOS_Preprocess_Thread *KOF_init() override;
};

// The library-wide source-language word (0 "OBJC", 1 "PREPROCESSOR",
// 2 "KOM"); 2 at load.
extern "C" uint32_t KOS_source_language;

extern "C" {
ZQ_Class *KOS_class_from_string(KOF_String *name);
ZQ_Selector KOS_selector_from_string(KOF_String *name);
const char *KOS_class_name_of_object(const ZQ_Root *object);
void KOS_class_name_and_length(const ZQ_Root *object, const char **characters, uint32_t *length);
void KOS_selector_name_and_length(ZQ_Selector selector, const char **characters, uint32_t *length);
// The path of the named resource of that type in the resource folder, or
// nil when there is no such file. The answer stays valid until the next
// call on the same thread.
const char *KOS_bundle_resource_path(ZQ_Class *cls, const char *name, const char *type);
const char *KOS_resource_path_for_class(ZQ_Class *cls, const char *name, const char *type);  // the same
uint8_t KOS_user_default_bool(const char *key);
int32_t KOS_user_default_integer(const char *key, uint32_t length);
// The results of an operation that found no result function: both write
// the error code 19 into the result register.
void KOS_undefined_unary_result(RTK_Register *r);
void KOS_undefined_binary_result(RTK_Register *r);
void KOS_prepare_node_class(int32_t mode);
void KOS_prepare_node_support(int32_t mode);
void KOS_execution_thread_class_setup(uint32_t mode);
void KOS_preprocess_thread_class_setup(uint32_t mode);
}

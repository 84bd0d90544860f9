// The state of a script context: every field the syntax nodes, the type
// system and the fault lists share while a text is parsed, resolved, run or
// translated, with plain accessors, and the session operations with neutral
// answers. The script context (KOM_Global) derives from it and implements
// the operations; the language core reaches a context only through this
// base.
#pragma once

#include "foundation/core/zq_root.h"

class KOS_Node_Protocol;
class KOM_Session_Part;
class RTK_Type;
class RTK_Type_Database;
class XBI_Context;
class XBI_Context_Variant;
class KOS_Fault_List;
class XBI_Fault_List;

// Creation modes: 2 translator, any other value interpreter.
enum KOM_Context_Mode : uint32_t {
  KOM_MODE_INTERPRETER = 1,
  KOM_MODE_TRANSLATOR = 2,
};

// Translation targets.
enum KOM_Translation_Target : uint32_t {
  KOM_TARGET_PACKAGE_SOURCES = 1,
  KOM_TARGET_INTERFACE_FILES = 2,
};

// A send the translator writes as a synthesised accessor: kind 2 a getter
// ("receiver->variable"), 4 a setter ("receiver->variable = argument"),
// 1 or -1 an accessor function ("function(receiver,argument)"), 0 none.
// The texts point into the strings the look-up was given or into the
// declarations; they are valid while those are.
enum KOM_Accessor_Kind : int32_t {
  KOM_ACCESSOR_NONE = 0,
  KOM_ACCESSOR_FUNCTION = 1,
  KOM_ACCESSOR_FUNCTION_VARIANT = -1,
  KOM_ACCESSOR_GETTER = 2,
  KOM_ACCESSOR_SETTER = 4,
};

struct KOM_Accessor_Translation {
  int32_t kind = KOM_ACCESSOR_NONE;
  const char *variable = nullptr;
  uint32_t variable_length = 0;
  const char *function = nullptr;
  uint32_t function_length = 0;
};

class KOM_Context_State : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOM_Context_State)

  // Fields in their fixed order. Node fields hold nodes of the classes the
  // comments name; they are reached here through the node protocol.
  KOS_Node_Protocol *current_block = nullptr;            // KOS_Block
  KOS_Node_Protocol *current_directive_block = nullptr;  // KOS_Directive_Block
  KOS_Node_Protocol *current_class = nullptr;            // KOS_Class_Declaration
  KOS_Node_Protocol *current_package = nullptr;          // KOS_Package; faults name it
  KOM_Session_Part *execution_thread = nullptr;          // KOS_Execution_Thread, during runs
  KOS_Node_Protocol *primary_package = nullptr;          // KOS_Package
  KOM_Session_Part *current_documentation_writer = nullptr;
  KOM_Session_Part *preprocessor = nullptr;              // KOS_Preprocessor
  // 1 (interpreter default): nodes refuse indirection, selection and casts;
  // any non-zero value: no native calls outside the built-in functions and
  // the fault lists print nothing. 0: full access.
  uint32_t protective_security = 0;
  uint32_t translation_target = KOM_TARGET_PACKAGE_SOURCES;
  uint8_t continue_after_resolution_faults = 0;
  uint8_t continue_after_syntax_faults = 0;
  ZQ_Root *caller_object = nullptr;                      // not retained
  ZQ_Root *user_facility = nullptr;                      // not retained
  KOS_Node_Protocol *global_declaration = nullptr;       // owned
  KOS_Node_Protocol *root_node = nullptr;                // owned
  KOM_Session_Part *documentation_writer = nullptr;      // owned
  KOM_Session_Part *alias_database = nullptr;            // owned, translator only
  RTK_Type_Database *RTK_type_database = nullptr;        // owned
  RTK_Type_Database *RTK_method_type_database = nullptr; // owned
  XBI_Context *interface_context = nullptr;              // owned
  XBI_Context_Variant *interface_context_variant = nullptr;  // owned
  KOM_Session_Part *documentation_helper = nullptr;      // owned, translator only
  KOM_Session_Part *collection_paths = nullptr;          // owned, translator only
  KOS_Fault_List *compiler_faults = nullptr;             // owned, made on first use
  XBI_Fault_List *runtime_faults = nullptr;              // owned, made on first use
  KOF_Object_Array *class_declarations = nullptr;        // owned, not owning its elements
  // The functions the last text defines (KOS_Script_Function records),
  // latest last; emptied when that text's tree goes.
  KOF_Object_Array *script_functions = nullptr;          // owned, retaining

  // Session operations; this base answers them neutrally.
  virtual KOM_Context_State *KOM_init_with_context_mode(ZQ_Root *facility, uint32_t mode);
  virtual void KOM_reset();
  virtual void KOM_reset_with_builtin_declaration();
  virtual KOF_String *KOM_preprocess_text(KOF_String *source);
  virtual void KOM_set_mode(uint32_t mode);
  virtual uint8_t KOM_execute_text(KOF_String *source);
  virtual uint8_t KOM_execute_node(XBI_Context *thread);
  virtual void KOM_register_class_declaration(KOS_Node_Protocol *declaration);
  virtual KOS_Node_Protocol *KOM_instance_variable_for_type_named(RTK_Type *type, KOF_String *name);
  // The synthesised accessor a send of the selector to a receiver of the
  // type stands for (translator output); NO, with kind 0, when none.
  virtual uint8_t KOM_accessor_translation_for_type_selector(RTK_Type *type, KOF_String *selector,
                                                            KOM_Accessor_Translation *translation);
  virtual KOS_Fault_List *get_KOM_compiler_faults();
  virtual XBI_Fault_List *get_KOM_runtime_faults();
  // What the two fault lists hold, for inspectors: their severity
  // thresholds, whether the last parse and run went without a fault at or
  // above them, and the text each list collected (nil without a list;
  // a missing list reads as clean with threshold 0).
  uint32_t get_KOM_compiler_fault_threshold();
  void set_KOM_compiler_fault_threshold(uint32_t value);
  uint32_t get_KOM_runtime_fault_threshold();
  void set_KOM_runtime_fault_threshold(uint32_t value);
  uint8_t get_KOM_parsed_cleanly();
  uint8_t get_KOM_ran_cleanly();
  KOF_String *get_KOM_compiler_fault_text();
  KOF_String *get_KOM_runtime_fault_text();
  virtual ZQ_Root *KOM_find_declaration(KOF_String *name);
  // The translator's outputs of the parsed text, each appended to
  // `output` (the header with its include guard named `guard`). The state
  // base has none: each sends the need-to-overload report and writes
  // nothing until the context implements it.
  virtual void KOM_translate_straight(KOF_String *output);
  virtual void KOM_translate_interface(KOF_String *output);
  virtual void KOM_translate_objc_header_to(KOF_String *output, KOF_String *guard);
  virtual void KOM_translate_objc_source(KOF_String *output);
  virtual void KOM_write_html_documentation(KOF_String *output);
  virtual void KOM_write_node_tree(KOF_String *output);
  // The documentation writer's table-of-contents page: both arguments go
  // to the writer unchanged.
  virtual void KOM_write_documentation_contents_with(KOF_String *output, ZQ_Root *argument);

  // Accessors.
  KOS_Node_Protocol *get_KOM_current_block() const { return current_block; }
  void set_KOM_current_block(KOS_Node_Protocol *block) { current_block = block; }
  KOS_Node_Protocol *get_KOM_current_directive_block() const { return current_directive_block; }
  void set_KOM_current_directive_block(KOS_Node_Protocol *block) { current_directive_block = block; }
  KOS_Node_Protocol *get_KOM_current_class() const { return current_class; }
  void set_KOM_current_class(KOS_Node_Protocol *declaration) { current_class = declaration; }
  KOS_Node_Protocol *get_KOM_current_package() const { return current_package; }
  void set_KOM_current_package(KOS_Node_Protocol *package) { current_package = package; }
  KOM_Session_Part *get_KOM_execution_thread() const { return execution_thread; }
  void set_KOM_execution_thread(KOM_Session_Part *thread) { execution_thread = thread; }
  KOS_Node_Protocol *get_KOM_primary_package() const { return primary_package; }
  void set_KOM_primary_package(KOS_Node_Protocol *package) { primary_package = package; }
  KOM_Session_Part *get_KOM_current_documentation_writer() const { return current_documentation_writer; }
  void set_KOM_current_documentation_writer(KOM_Session_Part *writer) { current_documentation_writer = writer; }
  KOM_Session_Part *get_KOM_preprocessor() const { return preprocessor; }
  void set_KOM_preprocessor(KOM_Session_Part *p) { preprocessor = p; }
  uint32_t get_KOM_protective_security() const { return protective_security; }
  void set_KOM_protective_security(uint32_t value) { protective_security = value; }
  uint32_t get_KOM_translation_target() const { return translation_target; }
  void set_KOM_translation_target(uint32_t value) { translation_target = value; }
  uint8_t get_KOM_continue_after_resolution_faults() const { return continue_after_resolution_faults; }
  void set_KOM_continue_after_resolution_faults(uint8_t value) { continue_after_resolution_faults = value; }
  uint8_t get_KOM_continue_after_syntax_faults() const { return continue_after_syntax_faults; }
  void set_KOM_continue_after_syntax_faults(uint8_t value) { continue_after_syntax_faults = value; }
  ZQ_Root *get_KOM_caller_object() const { return caller_object; }
  void set_KOM_caller_object(ZQ_Root *object) { caller_object = object; }
  ZQ_Root *get_KOM_user_facility() const { return user_facility; }
  KOS_Node_Protocol *get_KOM_global_declaration() const { return global_declaration; }
  KOS_Node_Protocol *get_KOM_root_node() const { return root_node; }
  KOM_Session_Part *get_KOM_documentation_writer() const { return documentation_writer; }
  KOM_Session_Part *get_KOM_alias_database() const { return alias_database; }
  RTK_Type_Database *get_RTK_type_database() const { return RTK_type_database; }
  RTK_Type_Database *get_RTK_method_type_database() const { return RTK_method_type_database; }
  XBI_Context *get_KOM_interface_context() const { return interface_context; }
  XBI_Context_Variant *get_KOM_interface_context_variant() const { return interface_context_variant; }
  KOM_Session_Part *get_KOM_documentation_helper() const { return documentation_helper; }
  KOM_Session_Part *get_KOM_collection_paths() const { return collection_paths; }
  KOS_Fault_List *get_KOM_compiler_fault_list() const { return compiler_faults; }
  XBI_Fault_List *get_KOM_runtime_fault_list() const { return runtime_faults; }
  // YES for a translator context (it continues past faults).
  uint8_t get_KOM_is_tolerant() const { return continue_after_syntax_faults; }
};

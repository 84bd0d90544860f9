// The script context: the session object of the scripting language. Every
// library that runs a formula or a program makes one, resets it with the
// built-in declaration, preprocesses the text when a line begins with "#",
// executes the text (parse and declare) and then evaluates the parsed tree
// as often as it needs a value:
//
//   KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, 1);
//   g->KOM_reset_with_builtin_declaration();
//   KOF_String *pre = g->KOM_preprocess_text(source);
//   g->KOM_set_mode(KOM_mode);
//   uint8_t compiled = g->KOM_execute_text(pre ? pre : source);
//   if (pre) pre->KOF_release();
//   uint8_t ok = g->KOM_execute_node(g->get_KOM_interface_context());
#pragma once

#include "script/core/kom_context_state.h"

class KOF_Lock;

// The objects a context makes by class: each role's class is the one
// registered under its name when that class is loaded, or one set with
// KOM_set_class_for_part (tests set doubles).
enum class KOM_Part_Role : uint32_t {
  expression = 0,           // "KOS_Expression": builders and root nodes
  execution_thread,         // "KOS_Execution_Thread"
  preprocess_thread,        // "KOS_Preprocess_Thread"
  preprocessor,             // "KOS_Preprocessor"
  documentation_writer,     // "KOS_Contents_Documentation_Writer"
  documentation_helper,     // "KOS_Documentation_Helper"
  collection_paths,         // "KOS_Collection_Paths"
  alias_database,           // "KOS_Alias_Database"
  count
};

// What KOM_set_mode: is given by callers; 2 at load.
extern "C" uint32_t KOM_mode;

// The built-in declaration parsed at creation and at every reset with
// declaration (67 characters).
extern const char KOM_builtin_declaration_text[];

class KOM_Global : public KOM_Context_State {
  ZQ_DECLARE_CLASS(KOM_Global)

  // Mode 2 translator (no protection, continues past faults); any other
  // value interpreter (protective security 1, stops at faults).
  KOM_Global *KOM_init_with_context_mode(ZQ_Root *facility, uint32_t mode) override;
  // Clears what runs left behind (the global declaration included).
  void KOM_reset() override;
  void KOM_reset_with_builtin_declaration() override;
  // A new string (the caller's) with the preprocessed text; nil when the
  // text is empty or has no directive.
  KOF_String *KOM_preprocess_text(KOF_String *source) override;
  void KOM_set_mode(uint32_t mode) override;
  // Parses and declares the text under a new root node.
  uint8_t KOM_execute_text(KOF_String *source) override;
  // YES when the root evaluated and left no error (code 19) in the
  // interface context's result register.
  uint8_t KOM_execute_node(XBI_Context *thread) override;
  void KOM_register_class_declaration(KOS_Node_Protocol *declaration) override;
  KOS_Node_Protocol *KOM_instance_variable_for_type_named(RTK_Type *type, KOF_String *name) override;
  // "get_x" and "set_x:" sent to an object of a declared class with an
  // instance variable x whose variables block synthesises that accessor
  // (access 1 the getter, 2 both).
  uint8_t KOM_accessor_translation_for_type_selector(RTK_Type *type, KOF_String *selector,
                                                    KOM_Accessor_Translation *translation) override;
  KOS_Fault_List *get_KOM_compiler_faults() override;
  XBI_Fault_List *get_KOM_runtime_faults() override;
  ZQ_Root *KOM_find_declaration(KOF_String *name) override;

  // The translator's outputs of the parsed text (translator mode), each
  // appended to the output: the four source translations open with their
  // banner line; the header adds the notice comment and the include guard
  // KOM_H_<guard>, and both Objective-C outputs write the global
  // variables blocks first. HTML and the node tree are written bare.
  void KOM_translate_straight(KOF_String *output) override;
  void KOM_translate_interface(KOF_String *output) override;
  void KOM_translate_objc_header_to(KOF_String *output, KOF_String *guard) override;
  void KOM_translate_objc_source(KOF_String *output) override;
  void KOM_write_html_documentation(KOF_String *output) override;
  void KOM_write_node_tree(KOF_String *output) override;
  void KOM_write_documentation_contents_with(KOF_String *output, ZQ_Root *argument) override;

  // Class operations.
  // The maker's notice the header translation carries in its comment.
  static KOF_C_String get_ZQI_proprietary_software_notice();
  // The one session lock of the process (a foundation lock).
  static KOF_Lock *get_KOM_session_lock();
  static void KOM_set_class_for_part(KOM_Part_Role role, ZQ_Class *cls);
  static ZQ_Class *KOM_class_for_part(KOM_Part_Role role);

 protected:
  ~KOM_Global() override;

 private:
  void parse_builtin_declaration();
  void reset_scope_fields();
  void forget_root_nodes();
  bool text_over_limit(KOF_String *source, ZQ_Selector selector);
  // A script of one statement (the root expression holding the body
  // expression holding the statement): the nodes as last found, retained
  // so that the same addresses are the same nodes; the run checks that
  // each still holds the next alone and runs the statement's node.
  KOS_Node_Protocol *single_root_ = nullptr, *single_body_ = nullptr, *single_statement_ = nullptr;
  // Finds the nodes again (NO, nothing kept: the script is not one plain statement).
  __attribute__((noinline)) bool find_single_statement();
  void forget_single_statement();
  // The current-node set-up of the translator outputs; `keep_class` saves
  // the current class for translation_done.
  void translation_setup(bool set_directive_block);
  void translation_done(KOS_Node_Protocol *saved_class);
};

extern "C" void KOM_global_class_setup(uint32_t mode);

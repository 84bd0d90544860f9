// Control forms. The builder makes a form as soon as a control word
// ("if", "for", "while", "switch") is followed by its parenthesis group;
// the form then takes the following statement, block or form as its body
// (its "attach"), an "else" attaches to the nearest if form that has a
// then-node, and a label takes the statement after it.
//
// The control behaviour is deliberately simple: "for" is the only loop
// (no iteration limit; an empty condition ends it at once), "while" runs
// its parts once, break / continue / do / goto do nothing, a switch runs
// its parts in order (each label running its statement where it stands),
// and "return" reports that it cannot leave the function and execution
// goes on with the next statement.
#pragma once

#include "script/parser/kos_form.h"

// The forms that take the node after them.
class KOS_Attaching_Form : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Attaching_Form)
  KOS_Node *KOS_attached_body = nullptr;  // a subnode
  KOS_Attaching_Form *KOS_init_with_context(KOM_Context_State *context) override;
  // Adopts the node as the body.
  virtual void KOS_attach_following_node(KOS_Node *node);
  // The form at `index` of the list takes the node after it (a filler
  // before that node comes along) out of the list as its body; the
  // missing-body fault when nothing follows.
  virtual void KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index);
  // The fault when nothing follows.
  virtual const char *KOS_missing_body_message() { return "Form does not have a node to execute."; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override;
  // The parts in order (the keyword part, the group, the body).
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
};

class KOS_Else_Form;

class KOS_Typed_Program;

class KOS_If_Form : public KOS_Attaching_Form {
  ZQ_DECLARE_CLASS(KOS_If_Form)
  KOS_Node *KOS_then_node = nullptr;  // a subnode
  KOS_Node *KOS_else_node = nullptr;  // a subnode (an else form)
  void KOS_attach_following_node(KOS_Node *node) override;
  void KOS_attach_else(KOS_Node *else_form);
  // The then node, and then an else form that follows, which takes its own
  // body from the list.
  void KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) override;
  const char *KOS_missing_body_message() override { return "If-form does not have a node to execute."; }
  // An if form of typed work (outside a typed loop) runs as one typed
  // program (built at the first run); any other runs its parts through
  // the node protocol.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Whether the form, as it stands, compiles into a typed program.
  uint8_t KOS_compiles_to_typed_program();

 protected:
  ~KOS_If_Form() override;

 private:
  KOS_Typed_Program *program_ = nullptr;  // owned
  uint8_t program_built_ = 0;
};

// "else" and its body; a statement of its own that its if form adopts.
class KOS_Else_Form : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Else_Form)
  KOS_Node *KOS_else_body = nullptr;  // a subnode
  KOS_Else_Form *KOS_init_with_context(KOM_Context_State *context) override;
  void KOS_attach_following_node(KOS_Node *node);
  // The body; an if form as body takes its own nodes from the list.
  void KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index);
  uint8_t KOS_verify_node() override { return KOS_Expression::KOS_verify_node(); }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  void KOS_write_interface_text(KOF_String *output) override;
};

// The for header "( init ; condition ; step )": three part containers
// between the parentheses and the two ";".
class KOS_For_Statement : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_For_Statement)
  KOS_Node *KOS_init_node = nullptr;       // subnodes
  KOS_Node *KOS_condition_node = nullptr;
  KOS_Node *KOS_step_node = nullptr;
  uint32_t KOS_semicolons = 0;
  KOS_For_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override { return 1; }
  // Takes the parts; a header without its two ";" is malformed.
  uint8_t KOS_verify_node() override;
  KOS_Node *get_KOS_init_node() const { return KOS_init_node; }
  KOS_Node *get_KOS_condition_node() const { return KOS_condition_node; }
  KOS_Node *get_KOS_step_node() const { return KOS_step_node; }
};


class KOS_For_Form : public KOS_Attaching_Form {
  ZQ_DECLARE_CLASS(KOS_For_Form)
  const char *KOS_missing_body_message() override { return "For-form does not have a node to loop over."; }
  // A loop of typed work runs as one typed program (built at the first
  // run); any other runs its parts through the node protocol.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Whether the loop, as it stands, compiles into a typed program.
  uint8_t KOS_compiles_to_typed_program();

 protected:
  ~KOS_For_Form() override;

 private:
  KOS_Typed_Program *program_ = nullptr;  // owned
  uint8_t program_built_ = 0;
};

class KOS_Switch_Form : public KOS_Attaching_Form {
  ZQ_DECLARE_CLASS(KOS_Switch_Form)
  KOS_Node *KOS_default_label = nullptr;    // in the body
  KOF_Object_Array *KOS_case_labels = nullptr;  // owned, not retaining
  KOS_Switch_Form *KOS_init_with_context(KOM_Context_State *context) override;
  const char *KOS_missing_body_message() override { return "Switch-form does not have a node to switch upon."; }
  // The body, which is then offered the list in turn.
  void KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) override;
  // The labels of the body register with the switch being checked.
  uint8_t KOS_verify_node() override;
  static KOS_Switch_Form *KOS_current_switch();
  static void set_KOS_current_switch(KOS_Switch_Form *form);
  void set_KOS_default_label(KOS_Node *label) { KOS_default_label = label; }
  void KOS_add_case_label(KOS_Node *label);
  KOF_Object_Array *get_KOS_case_labels() const { return KOS_case_labels; }
  KOS_Node *get_KOS_default_label() const { return KOS_default_label; }

 protected:
  ~KOS_Switch_Form() override;
};

// "name:", "case value:" and "default:": the label runs the statement it
// takes where it stands.
class KOS_Label_Statement : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Label_Statement)
  KOS_Node *KOS_labelled_statement = nullptr;  // a subnode
  KOS_Label_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  void KOS_attach_following_node(KOS_Node *node);
  // The labelled statement, which is then offered the list in turn.
  void KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index);
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The label class for a head word: "case", "default" or any other.
  static KOS_Label_Statement *KOS_new_label_for_head_parent(KOS_Node *head, KOS_Node_Protocol *parent);
};

class KOS_Case_Label : public KOS_Label_Statement {
  ZQ_DECLARE_CLASS(KOS_Case_Label)
  KOS_Node *KOS_case_value = nullptr;
  uint8_t KOS_verify_node() override;
};

class KOS_Default_Label : public KOS_Label_Statement {
  ZQ_DECLARE_CLASS(KOS_Default_Label)
  uint8_t KOS_verify_node() override;
};

class KOS_Return_Statement : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Return_Statement)
  KOS_Return_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_verify_node() override { return KOS_Expression::KOS_verify_node(); }
  // Runs the value, then reports that the function cannot be left; the
  // run goes on.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Outside a function (the value ran into the register): the register
  // is left unset and "Need to pop the function off a return
  // statement!!!" is reported.
  void report_outside_function(XBI_Context *thread);
  void KOS_write_interface_text(KOF_String *output) override;

 private:
  // "return value;": the value and the terminator as last found (a run
  // checks both are still in place).
  const void *run_value_ = nullptr;
  const void *run_terminator_ = nullptr;

 public:
  // "return;\n" or "return VALUE" (and a line feed after ";").
  void KOS_write_implementation_text(KOF_String *output) override;
  // The return through the run-time interface's return pointer, for a
  // return type of that byte size (void: "return;\n").
  void KOS_write_xbi_return_type(KOF_String *output, RTK_Type *type);
  // The same under its writer's name (output, return description).
  void KOS_write_xbi_return(KOF_String *output, RTK_Type *type) { KOS_write_xbi_return_type(output, type); }
};

// A form with nothing of its own: it parses, checks, runs and writes as
// any form does. The library sets it up with the other form classes.
class KOS_Form_Variant_C : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Form_Variant_C)
  KOS_Form_Variant_C *KOS_init_with_context(KOM_Context_State *context) override;
};

// A method declaration and its body (the definition form of kind 2):
// checked as its parts; a definition is not run where it stands.
class KOS_Form_Variant_B : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Form_Variant_B)
  KOS_Node *KOS_method_declaration = nullptr;  // subnode 0, once checked
  KOS_Node_Protocol *KOS_declared_symbol = nullptr;  // not retained
  KOS_Form_Variant_B *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  // The declaration's source text, a line feed and the body's.
  void KOS_write_implementation_text(KOF_String *output) override;
  KOS_Node *get_KOS_method_declaration() const { return KOS_method_declaration; }
  KOS_Node_Protocol *get_KOS_declared_symbol() const { return KOS_declared_symbol; }
  void set_KOS_declared_symbol(KOS_Node_Protocol *symbol) { KOS_declared_symbol = symbol; }

 protected:
  // The header's arguments leave the body's scope while both stand.
  ~KOS_Form_Variant_B() override;
};

// A function header and its brace body (form kind 11): the header
// "type name(parameters)" and the body. A definition is translator
// material: it is not run where it stands, and its check passes without
// looking up the body's names (the parameters are not declared to it).
class KOS_Function_Call;
class KOS_Script_Function;

class KOS_Function_Body_Form : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Function_Body_Form)
  KOS_Node *KOS_prototype_node = nullptr;  // the header's "name(parameters)" form
  // The function's record (the body holds it) and its parameters, in
  // order (identifiers of the body's parameter declarations; not retained).
  KOS_Script_Function *KOS_function = nullptr;
  KOF_Object_Array *KOS_parameters = nullptr;  // owned, not retaining
  KOS_Function_Body_Form *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override;
  uint8_t KOS_resolve_type() override { return 1; }
  // The body's checks with its parameters declared (an interpreter's
  // runs need its names bound); the translator's check passes.
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  // Runs a call of the function: the arguments are evaluated where the
  // call stands, converted to the parameters' types and stored in them,
  // and the body runs until it ends or a return hands its value back (as
  // the function's type). A call made while the function already runs
  // keeps the running call's variables aside until it is done. Calls nest
  // at most KOS_MAXIMUM_CALL_DEPTH deep (and within a megabyte of stack);
  // deeper ones fail with "Function calls nested too deeply.".
  uint8_t KOS_run_call_with_thread(KOS_Function_Call *call, XBI_Context *thread);
  // The same call with its arguments already evaluated and converted to
  // the parameters' types, one value each (a typed program's call).
  uint8_t run_call_with_values(KOS_Function_Call *call, const RTK_Register *values, XBI_Context *thread);
  // The body's typed program when it is ready to run in this run without
  // its checks (see KOS_Typed_Program::ready_in); nil otherwise.
  KOS_Typed_Program *KOS_ready_program(const XBI_Context *thread) const;
  KOS_Typed_Program *get_KOS_body_program() const { return program_; }
  // A call through the ready program (`program`, from KOS_ready_program),
  // after enter_call: as run_call_with_values runs it.
  uint8_t run_ready_call(KOS_Typed_Program *program, KOS_Function_Call *call, const RTK_Register *values,
                         XBI_Context *thread);
  // Whether the body, as it stands, compiles into one typed program.
  uint8_t KOS_compiles_to_typed_program();
  // The checks before a call runs (its record, its argument count, the
  // nesting bound); NO after the report.
  uint8_t enter_call(KOS_Function_Call *call, XBI_Context *thread);
  // Nothing for a static function; the whole text when the head is
  // included, else the prototype line "header;\n".
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  // The header, a line feed and the body.
  void KOS_write_implementation_text(KOF_String *output) override;
  // Whether the header starts with "static".
  uint8_t KOS_is_static();
  KOS_Node *get_KOS_prototype_node() const { return KOS_prototype_node; }

 protected:
  ~KOS_Function_Body_Form() override;

 private:
  KOF_Object_Array *frames_ = nullptr;  // owned, not retaining: the storage the body's scopes hold
  KOS_Typed_Program *program_ = nullptr;  // owned: the whole body as a typed program, when it is one
  uint8_t program_built_ = 0;
  uint8_t refuse_call(KOS_Function_Call *call, XBI_Context *thread, const char *message);
  // The parameters take the values and the body runs.
  // (Inlined into both calls: a recursion's stack holds one frame per level.)
  inline uint8_t run_body_with_values(KOS_Function_Call *call, const RTK_Register *values, XBI_Context *thread);
  // The call's value once the body has run (or failed, or returned).
  uint8_t finish_call(KOS_Function_Call *call, XBI_Context *thread, uint8_t ran, bool returned);
  // A typed program's call of a ready body runs it in place (see
  // KOS_Typed_Program::call_script) and finishes it as run_ready_call does.
  friend class KOS_Typed_Program;
  bool writes_nothing(ZQ_Selector operation);
  // The source and interface writers' one body; `operation` names the
  // writer in a fault.
  void write_definition_or_prototype(KOF_String *output, ZQ_Selector operation);
};

// "@@attributes (list)": the attribute list for the block being built;
// it writes nothing and runs as nothing.
class KOS_Attributes_Form : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Attributes_Form)
  KOS_Attributes_Form *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  // The list as written (its parenthesis group), for the session to decode.
  KOS_Node *KOS_attribute_list() { return KOS_body; }
  void KOS_write_interface_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *) override {}
};

// "@@line (...)" and "@@tag (...)": source-text markers; the source
// translation writes them followed by ";\n", the others write nothing,
// and running them does nothing.
class KOS_Line_Tag_Form : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Line_Tag_Form)
  KOS_Line_Tag_Form *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *) override {}
};

// A function header before its body ("int twice(int n) {", the header's
// nodes in order, the last its "name(parameters)" call form): registers
// the function with the body's context and declares the parameters as the
// body's names, before the body is built. Nothing for any other header.
// NO when the header is refused (after its report).
uint8_t KOS_declare_function_for_body(KOS_Compound_Block *body, KOS_Node *const *header, uint32_t count);
// A function prototype ("int odd(int n);", the declaration's type and its
// "name(parameters)" call form): registers the function with the context,
// so that calls after it bind to the body that comes later. A later
// prototype or body of the name takes the same record and must agree with
// it (result type, parameter count), else "Function definition does not
// match its prototype." is reported and the answer is NO.
uint8_t KOS_declare_function_prototype(KOM_Context_State *context, RTK_Type *result_type, KOS_Node *call_form);

extern "C" void KOS_control_form_class_setup(uint32_t mode);
extern "C" void KOS_form_variant_c_class_setup(uint32_t mode);

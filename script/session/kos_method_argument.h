// Method arguments and bodies of translated methods, and the writers of
// the argument interface: a companion method that receives every argument
// through a variable argument list ("XBI_args"), pops them into locals,
// runs the body and hands a return value back through a pointer. Also the
// C function head and intros of translated methods.
//
// The method declaration cuts its header into one KOS_Method_Argument per
// ":" (made by class name) and the writers below write its parts.
#pragma once

#include "script/session/kos_method_declaration.h"

class KOS_Common_Identifier;

// One piece of a method header: [selector part] ":" [(type)] symbol.
class KOS_Method_Argument : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Method_Argument)

  KOS_Node *selector_part = nullptr;                  // in the subnodes; the word before ":"
  KOS_Method_Type_Block *KOS_argument_type = nullptr;     // in the subnodes
  KOS_Common_Identifier *argument_symbol = nullptr;   // in the subnodes
  // The type block's declaration statement, which declares the symbol
  // (in the type block); nil without a type block or when its words name
  // no type yet.
  KOS_Declaration_Statement *KOS_argument_declaration = nullptr;

  KOS_Method_Argument *KOS_init_with_context(KOM_Context_State *context) override;
  // Reads the piece from the subnodes: YES when it is whole. A piece that
  // ends at its ":" answers NO; the other faults the continue flag.
  uint8_t KOS_finish_parse();
  // "TYPE SYMBOL = va_arg(ZQRT_ap, TYPE);\n" for the C function intro.
  void KOS_write_standard_intro(KOF_String *output);
  // "<b>part</b>:(TYPE)<i>symbol</i> " in the HTML signature.
  void KOS_write_html_signature_part(KOF_String *output) override;
  // The argument's row of the HTML argument table (odd rows light grey).
  void KOS_write_html_argument_row_into(int32_t row, KOF_String *output) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  // The argument protocol of the method type: the selector part, and the
  // type block (resolved) or, without one, the symbol typed id.
  KOS_Node_Protocol *KOS_argument_label_node() override;
  KOS_Node_Protocol *KOS_argument_type_node() override;
  KOS_Node *get_KOS_selector_part() const { return selector_part; }
  KOS_Method_Type_Block *get_KOS_argument_type() const { return KOS_argument_type; }
  KOS_Common_Identifier *get_KOS_argument_symbol() const { return argument_symbol; }
  KOS_Declaration_Statement *get_KOS_argument_declaration() const { return KOS_argument_declaration; }
  // The argument's line in the HTML: its declaration's ("int<b>v</b>;<br>"),
  // "id<b>x</b>;<br>" without a type block.
  void KOS_write_documentation(KOF_String *output) override;
};

// The braces body of an "@@cmethod", "@@imethod" or "@@method" definition.
class KOS_Method_Body : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Method_Body)

  KOS_Method_Body *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Method_Body *KOS_new_block_under(KOS_Node_Protocol *parent);
  // The block's translation, then "\n\n".
  void KOS_write_objc_header(KOF_String *output);
  void KOS_write_objc_source(KOF_String *output);
  // The body inside the argument interface of `method`.
  void KOS_write_with_argument_interface_for(KOF_String *output, KOS_Method_Declaration *method);
};

// Tells the return statement that it is written inside an argument
// interface, and for which method. The translator context owns one.
class KOS_Documentation_Helper : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Documentation_Helper)

  uint8_t in_argument_interface = 0;
  KOS_Node_Protocol *interface_method = nullptr;  // not retained

  KOS_Documentation_Helper *KOM_init_with_context(KOM_Context_State *context) override;
  uint8_t get_KOS_in_argument_interface() const { return in_argument_interface; }
  void set_KOS_in_argument_interface(uint8_t value) { in_argument_interface = value; }
  KOS_Node_Protocol *get_KOS_interface_method() const { return interface_method; }
  void set_KOS_interface_method(KOS_Node_Protocol *method) { interface_method = method; }
};

// The fixed texts of the C function intro.
extern const char KOS_intro_with_arguments[];     // 124 characters
extern const char KOS_intro_without_arguments[];  // 54 characters
extern const char KOS_intro_method_body[];        // 131 characters

// The writers of a method declaration's argument interface and C function
// form (reports go to the declaration's compiler list). No translator
// entry calls them yet: they serve a translator that generates argument
// interfaces.
// "+ (void)" / "- (void)", the interface selector, "(va_list)XBI_args".
void KOS_write_argument_interface_header(KOS_Method_Declaration *method, KOF_String *output);
// The return slot (unless the return type is void) and one va_arg local
// per argument.
void KOS_write_argument_unpacking(KOS_Method_Declaration *method, KOF_String *output);
// "static void NAME(ZQRTInstance mySelf, ...)\n".
void KOS_write_function_header(KOS_Method_Declaration *method, KOF_String *output);
// The intro of a translated method: the argument popping (when the method
// has arguments or a return type block) or the no-argument trace, then the
// instance-value set-up. `class_name` is the current class's name.
void KOS_write_standard_intro(KOS_Method_Declaration *method, KOF_String *class_name, KOF_String *output);

extern "C" {
void KOS_method_argument_class_setup(uint32_t mode);
void KOS_method_body_class_setup(uint32_t mode);
void KOS_documentation_helper_class_setup(uint32_t mode);
}

/*
 * Takes apart one piece of a method declaration, such as "with:(int)count", and writes the C and
 * HTML text for methods, their arguments and their bodies. KOS_finish_parse has to run first: it
 * sorts an argument's nodes into selector part, type, symbol and declaration, and the writers read
 * those fields. Generated functions get their arguments in one of two ways, from a list ZQRT_ap
 * that they open themselves or from a list XBI_args handed to them. While the statements of a body
 * are written for the second way, the context's documentation helper holds the method concerned.
 */
#include "script/session/kos_method_argument.h"

#include "script/parser/kos_declaration_statement.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_documentation_block.h"

#include <cstring>

// Opens ZQRT_ap in the generated function. KOS_write_standard_intro writes the matching va_end
// after the last argument has been read.
const char KOS_intro_with_arguments[] =
    "\n/*\nZQRT: Method With Arguments Standard Intro\nPop variable argument stack\n*/\n\n"
    "va_list ZQRT_ap;\nva_start(ZQRT_ap, mySelf);\n\n";
const char KOS_intro_without_arguments[] = "\n/*\nZQRT: Method With No Arguments Standard Intro\n*/\n\n";
// Closes both forms of the intro. It uses only mySelf, so it does not matter whether a variable
// argument list was opened before it.
const char KOS_intro_method_body[] =
    "\nstruct ZQRTU_InstanceValueStruct ZQRT_myValues;\n"
    "ZQRT_AssignInstanceValueStruct(&ZQRT_myValues, mySelf);\n\n/*\nZQRT: Method body\n*/\n\n";

// These checks tie each text to a fixed length, with sizeof less one for the ending zero. A change
// to a text must change its number as well, or the build stops.
static_assert(sizeof(KOS_intro_with_arguments) - 1 == 124, "the with-arguments intro");
static_assert(sizeof(KOS_intro_without_arguments) - 1 == 54, "the no-argument intro");
static_assert(sizeof(KOS_intro_method_body) - 1 == 131, "the method-body intro");

namespace {

void put(KOF_String *output, const char *text) {
  output->KOF_append_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
}

// A null or empty string writes nothing, so the writers below can pass on names without testing
// them.
void put(KOF_String *output, KOF_String *text) {
  if (text && text->length) output->KOF_append_c_string(text->KOF_c_string());
}

// Gives null for a missing array, an index past the end or an element that is no node.
// KOS_finish_parse leans on this when it looks at the next node.
KOS_Node *element(KOF_Object_Array *array, uint32_t i) {
  return array && i < array->length ? dynamic_cast<KOS_Node *>(array->elements[i]) : nullptr;
}

bool is_blank(KOS_Node *node) { return node && node->KOS_node_class == KOS_NODE_FILLER; }
bool is_separator(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_METHOD_SEPARATOR; }

// Indexed by m in KOS_write_html_argument_row_into, where mark m belongs to method key m + 1. The
// order must stay in step with those keys.
const char *const k_marks[3] = {"<FONT COLOR=\"#0000FF\">&bull;</FONT>", "<FONT COLOR=\"#00FF00\">&bull;</FONT>",
                                "<FONT COLOR=\"#FF0000\">&bull;</FONT>"};

}  // namespace

// ---- Method argument ----

KOS_Method_Argument *KOS_Method_Argument::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_method_argument_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

// Null for an argument that starts with the ":".
KOS_Node_Protocol *KOS_Method_Argument::KOS_argument_label_node() { return selector_part; }

// Has a side effect that KOS_write_argument_unpacking needs: an argument without a written type
// gets its symbol typed as id. With a written type, that type is resolved and the symbol is left
// alone.
KOS_Node_Protocol *KOS_Method_Argument::KOS_argument_type_node() {
  if (KOS_argument_type) {
    KOS_argument_type->KOS_resolve_type();
    return KOS_argument_type;
  }
  if (argument_symbol) argument_symbol->KOS_type = RTK_type_id;
  return argument_symbol;
}

// Walks the nodes once with i: an optional word, ":", an optional type block, then the symbol,
// with a filler allowed before each part after the first. "with:(int)count" has them at 0, 1, 2
// and 3. Fields found before a failure stay set, so the writers test each one for null.
uint8_t KOS_Method_Argument::KOS_finish_parse() {
  const ZQ_Selector selector = ZQ_SEL("KOS_finish_parse");
  // The answer of the returns that name it. If the context goes on after syntax faults, a
  // malformed argument is reported and still accepted; without a context it is refused.
  const uint8_t give_up = KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  auto report = [&](const char *message, KOS_Node_Protocol *node) {
    KOM_compiler_fault(KOS_context, message, KOM_SEVERITY_ALGORITHM_ERROR, node, this, selector);
  };
  const uint32_t count = uint32_t(KOS_subnodes->length);
  uint32_t i = 0;
  KOS_Node *node = element(KOS_subnodes, i);
  // The selector part: the word before the ":".
  if (node && node->KOS_node_class == KOS_NODE_TOKEN && !is_blank(node) && !is_separator(node)) {
    selector_part = node;
    // The comma expression calls report, which answers nothing, and then returns give_up.
    if (count == 1) return report("Truncated before ':'.", node), give_up;
    ++i;
  }
  // No length check is needed: past the end element gives null, and null is not blank.
  if (is_blank(element(KOS_subnodes, i))) ++i;
  // For an argument without any nodes the report gets a null node, as count - 1 would wrap round.
  if (i >= count) return report("Truncated before ':'.", element(KOS_subnodes, count ? count - 1 : 0)), give_up;
  node = element(KOS_subnodes, i);
  if (!is_separator(node)) return report("Mandatory ':' not found.", node), give_up;
  ++i;
  if (i >= count) return report("No mandatory argument symbol.", node), 0;
  if (is_blank(element(KOS_subnodes, i))) ++i;
  node = element(KOS_subnodes, i);
  if (auto *block = dynamic_cast<KOS_Method_Type_Block *>(node)) {
    KOS_argument_type = block;
    ++i;
    if (i >= count) return report("No mandatory argument symbol after type.", block), give_up;
    if (is_blank(element(KOS_subnodes, i))) ++i;
    if (i >= count) return report("Mandatory argument symbol not found.", block), give_up;
  }
  node = element(KOS_subnodes, i);
  argument_symbol = dynamic_cast<KOS_Common_Identifier *>(node);
  if (!argument_symbol) return report("Mandatory argument symbol not found.", node), give_up;
  // An argument is declared here, never looked up as a variable.
  argument_symbol->KOS_is_being_declared = 1;
  // No type block means id. A block that declares no type gives null, which the next line turns
  // into the unknown type, so the symbol's type is never null here.
  RTK_Type *type = KOS_argument_type ? KOS_argument_type->get_KOS_declared_type() : RTK_type_id;
  argument_symbol->KOS_type = type ? type : RTK_type_unknown;
  // The type's declaration declares the symbol.
  KOS_argument_declaration = KOS_argument_type ? KOS_argument_type->KOS_type_declaration() : nullptr;
  // The declaration comes from the type block but does not know the name yet, so it is given the
  // symbol. Its defined type then takes precedence over the block's declared type, unless it is
  // null or unknown.
  if (KOS_argument_declaration) {
    KOS_argument_declaration->set_KOS_symbol(argument_symbol);
    RTK_Type *declared = KOS_argument_declaration->get_KOS_defined_type();
    if (declared && declared != RTK_type_unknown) argument_symbol->KOS_type = declared;
  }
  return 1;
}

// For "(int)count" this writes "int count = va_arg(ZQRT_ap, int);". Each such line takes the next
// value from the list, so the arguments must be written in the order of their declaration.
void KOS_Method_Argument::KOS_write_standard_intro(KOF_String *output) {
  if (KOS_argument_type) KOS_argument_type->KOS_write_c_type(output);
  put(output, " ");
  if (argument_symbol) put(output, argument_symbol->get_KOS_token_symbol());
  put(output, " = va_arg(ZQRT_ap, ");
  if (KOS_argument_type) KOS_argument_type->KOS_write_c_type(output);
  put(output, ");\n");
}

// Writes the selector part in bold, the type in parentheses and the symbol in italics, leaving out
// what the argument lacks. The blank at the end parts it from the next argument.
void KOS_Method_Argument::KOS_write_html_signature_part(KOF_String *output) {
  if (selector_part) {
    put(output, "<b>");
    put(output, selector_part->get_KOS_token_symbol());
    put(output, "</b>");
  }
  put(output, ":");
  if (KOS_argument_type) {
    put(output, "(");
    KOS_argument_type->KOS_write_c_type(output);
    put(output, ")");
  }
  if (argument_symbol) {
    put(output, "<i>");
    put(output, argument_symbol->get_KOS_token_symbol());
    put(output, "</i>");
  }
  put(output, " ");
}

void KOS_Method_Argument::KOS_write_html_argument_row_into(int32_t row, KOF_String *output) {
  KOF_String *name = argument_symbol ? argument_symbol->get_KOS_token_symbol() : nullptr;
  // The documentation of the variable in the body of the definition form
  // that holds the method declaration.
  auto *declaration = dynamic_cast<KOS_Node *>(KOS_parent);
  // The description sits two levels up: the argument's parent is the method declaration, and that
  // one's parent is the form whose body is searched. If a step or the name is missing, the row
  // gets the stock sentence instead.
  auto *form = declaration ? dynamic_cast<KOS_Form *>(declaration->KOS_parent) : nullptr;
  KOS_Documentation_Block *block =
      form && name ? KOS_documentation_for_variable_in(form->get_KOS_body(), name) : nullptr;
  put(output, row % 2 ? "<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>"
                      : "<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>");
  put(output, name);
  put(output, "</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n");
  if (block) {
    // More than one mark may appear, one for each key that the block's attribute list chooses. A
    // block without a list shows no mark but still writes its text.
    KOS_Attribute_Block *list = block->get_KOS_attribute_block();
    for (uint32_t m = 0; m < 3; ++m)
      if (list && list->KOS_choice_for_keyword(KOS_Method_Declaration::KOS_method_key(m + 1))) put(output, k_marks[m]);
    put(output, "</TD><TD VALIGN=TOP>");
    block->KOS_write_documentation(output);
  } else {
    put(output, " </TD><TD VALIGN=TOP>Argument description forthcoming.");
  }
  put(output, "\n</TD>\n</TR>\n");
}

// Three cases: a declaration writes its own documentation, an argument without a type is shown as
// id, and one that has a type but no declaration writes nothing.
void KOS_Method_Argument::KOS_write_documentation(KOF_String *output) {
  if (KOS_argument_declaration) return KOS_argument_declaration->KOS_write_documentation(output);
  if (!argument_symbol || KOS_argument_type) return;
  put(output, "id<b>");
  put(output, argument_symbol->get_KOS_token_symbol());
  put(output, "</b>;<br>\n");
}

ZQ_DEFINE_CLASS(KOS_Method_Argument, KOS_Expression, {}, {})

// ---- Method body ----

KOS_Method_Body *KOS_Method_Body::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_method_body_class_setup(1);
  KOS_is_brace_body = 1;  // a braces block
  return this;
}

KOS_Method_Body *KOS_Method_Body::KOS_new_block_under(KOS_Node_Protocol *parent) {
  auto *body = new KOS_Method_Body;
  body->KOS_init_with_parent(parent);
  return body;
}

void KOS_Method_Body::KOS_write_objc_header(KOF_String *output) {
  KOS_write_source_text(output);
  put(output, "\n\n");
}

void KOS_Method_Body::KOS_write_objc_source(KOF_String *output) {
  KOS_write_source_text(output);
  put(output, "\n\n");
}

// Writes the body for a function that gets its arguments in XBI_args. The unpacked arguments stand
// in the outer braces and the statements in an inner pair, so a local in the body that repeats an
// argument's name hides it instead of clashing with it. The first and last nodes must be the
// body's braces.
void KOS_Method_Body::KOS_write_with_argument_interface_for(KOF_String *output, KOS_Method_Declaration *method) {
  const uint32_t count = uint32_t(KOS_subnodes->length);
  if (!count) return;
  auto *helper = KOS_context ? dynamic_cast<KOS_Documentation_Helper *>(KOS_context->documentation_helper) : nullptr;
  // The opening brace goes out first, as the unpacking lines belong inside the function.
  element(KOS_subnodes, 0)->KOS_write_source_text(output);
  put(output, "\n");
  put(output, "\n\n/* START: XBI argument interface */\n\n");
  if (method) KOS_write_argument_unpacking(method, output);
  put(output, "\nva_end(XBI_args);\n\n/* END: XBI argument interface */\n\n{ /* artificial XBI-start */\n\n");
  if (helper) {
    // Set only after the unpacking and cleared before the closing brace, so it covers just the
    // statements. The helper is shared through the context: left set, it would tie text written
    // later to this method. It is cleared, not put back to an earlier value.
    helper->in_argument_interface = 1;
    helper->interface_method = method;
  }
  // The statements between the braces, a blank between two of them
  // where the spacing rule asks for one.
  KOS_Node *previous = nullptr;
  // Leaves out both braces: with four nodes, i takes 1 and 2. Adding on the left avoids
  // subtracting from an unsigned count.
  for (uint32_t i = 1; i + 1 < count; ++i) {
    KOS_Node *statement = element(KOS_subnodes, i);
    // Fillers are dropped and do not become previous, so the spacing below is worked out between
    // real statements and not copied from the source.
    if (!statement || is_blank(statement)) continue;
    if (previous) {
      const uint32_t trailing = previous->get_KOS_trailing_spacing(), leading = statement->get_KOS_leading_spacing();
      if (trailing == KOS_SPACING_ALWAYS || leading == KOS_SPACING_ALWAYS ||
          (trailing == KOS_SPACING_WORD && leading == KOS_SPACING_WORD))
        put(output, " ");
    }
    statement->KOS_write_source_text(output);
    previous = statement;
  }
  if (helper) {
    helper->in_argument_interface = 0;
    helper->interface_method = nullptr;
  }
  put(output, "\n} /* artificial XBI-end */\n\nreturn;\n");
  // With a single node the opening brace is also the last node and has been written already.
  if (count > 1) element(KOS_subnodes, count - 1)->KOS_write_source_text(output);
  put(output, "\n\n");
}

ZQ_DEFINE_CLASS(KOS_Method_Body, KOS_Directive_Block, {}, {})

// ---- Documentation helper ----

KOS_Documentation_Helper *KOS_Documentation_Helper::KOM_init_with_context(KOM_Context_State *context) {
  KOM_Session_Part::KOM_init_with_context(context);
  KOS_documentation_helper_class_setup(1);
  in_argument_interface = 0;
  interface_method = nullptr;
  return this;
}

ZQ_DEFINE_CLASS(KOS_Documentation_Helper, KOM_Session_Part, {}, {})

// ---- Writers of the method declaration ----

void KOS_write_argument_interface_header(KOS_Method_Declaration *method, KOF_String *output) {
  // An unknown scope is reported but still written as an instance method, so the header comes out
  // whole.
  const int32_t scope = method->get_KOS_scope();
  if (scope == KOS_METHOD_SCOPE_CLASS) {
    put(output, "+ (void)");
  } else {
    if (scope != KOS_METHOD_SCOPE_INSTANCE)
      KOM_compiler_fault(method->KOS_context, "Unknown method type.", KOM_SEVERITY_ALGORITHM_ERROR, method, method,
                         ZQ_SEL("KOS_write_argument_interface_header:"));
    put(output, "- (void)");
  }
  put(output, method->get_KOS_interface_selector());
  put(output, "(va_list)XBI_args");
}

void KOS_write_argument_unpacking(KOS_Method_Declaration *method, KOF_String *output) {
  RTK_Type *return_type = method->get_KOS_return_type();
  // The return pointer is the first value taken from XBI_args, so it must be passed ahead of the
  // arguments. For a method that returns void, or has no return type, nothing is taken for it.
  if (return_type && return_type != RTK_type_void) {
    put(output, return_type->RTK_name);
    put(output, " XBI_return_value;\n");
    put(output, "void *XBI_return_pointer = va_arg(XBI_args, void *);\n");
  }
  KOF_Object_Array *arguments = method->get_KOS_arguments();
  for (uint32_t i = 0; arguments && i < arguments->length; ++i) {
    auto *argument = dynamic_cast<KOS_Node_Protocol *>(arguments->elements[i]);
    // Called for its effect alone: it sets the type of a symbol declared without one, which is
    // read just below.
    argument->KOS_argument_type_node();  // types the symbol
    KOS_Node *symbol = KOS_method_piece_symbol(argument);
    if (!symbol) continue;
    RTK_Type *type = symbol->KOS_type;
    // After the report the unknown type stands in for a null one, because RTK_name is read next
    // and the remaining arguments are still to be written.
    if (!type || type == RTK_type_unknown) {
      KOM_compiler_fault(method->KOS_context, "Argument type is unknown, and causes translation to fail.",
                         KOM_SEVERITY_ALGORITHM_ERROR, symbol, method, ZQ_SEL("KOS_write_argument_unpacking:"));
      type = RTK_type_unknown;
    }
    put(output, type->RTK_name);
    put(output, " ");
    symbol->KOS_write_source_text(output);
    put(output, " = va_arg(XBI_args, ");
    put(output, type->RTK_name);
    put(output, ");\n");
  }
}

void KOS_write_function_header(KOS_Method_Declaration *method, KOF_String *output) {
  // mySelf is the named parameter that va_start needs in KOS_intro_with_arguments, so the two
  // texts must agree on it.
  put(output, "static void ");
  put(output, method->get_KOS_function_name());
  put(output, "(ZQRTInstance mySelf, ...)\n");
}

void KOS_write_standard_intro(KOS_Method_Declaration *method, KOF_String *class_name, KOF_String *output) {
  KOF_String *function_name = method->get_KOS_function_name();
  // A return type block is enough to open the list, even when the method has no arguments.
  if (method->get_KOS_argument_count() > 0 || method->get_KOS_return_type_block()) {
    put(output, KOS_intro_with_arguments);
    put(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    put(output, class_name);
    put(output, ", ");
    put(output, function_name);
    put(output, ", ZQRT_ap, NULL);}\n\n");
    // Goes through the declaration's nodes in written order and picks out the arguments. Their
    // lines read one shared list, so this order decides which value each of them gets.
    KOF_Object_Array *subnodes = method->get_KOS_subnodes();
    for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
      if (auto *argument = dynamic_cast<KOS_Method_Argument *>(subnodes->elements[i]))
        argument->KOS_write_standard_intro(output);
    put(output, "\nva_end(ZQRT_ap);\n\n");
  } else {
    // No list is opened on this path, so the trace call is given NULL where the other one passes
    // ZQRT_ap.
    put(output, KOS_intro_without_arguments);
    put(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    put(output, class_name);
    put(output, ", ");
    put(output, function_name);
    put(output, ", NULL, NULL);}\n\n");
  }
  put(output, KOS_intro_method_body);
}

extern "C" void KOS_method_argument_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Method_Argument>(mode); }
extern "C" void KOS_method_body_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Method_Body>(mode); }
extern "C" void KOS_documentation_helper_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Documentation_Helper>(mode);
}

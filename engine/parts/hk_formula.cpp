/*
 * Evaluates a one-expression formula by pasting it into a fixed script program and running that in
 * a new session. HK_evaluate drives the steps in order: refusal check, session, program text,
 * compile, run. The result does not come back as a return value: during the run the program asks
 * FormulaContext for the session's caller object, which is the formula, and sends it the new
 * cursor value. The outcome is left in the status field.
 */
#include "engine/parts/hk_formula.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kom_script_protection.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_operation.h"
#include "script/session/kom_global.h"

#include <cstring>

// Declares what the expression may call, and the two methods the block below sends or could send.
// The method names must match k_formula_methods.
const char HK_formula_prelude[] =
    "double acos(double a);\n"
    "double acosh(double a);\n"
    "double asin(double a);\n"
    "double asinh(double a);\n"
    "double atan(double a);\n"
    "double atan2(double a1, double a2);\n"
    "double atanh(double a);\n"
    "double ceil(double a);\n"
    "double cos(double a);\n"
    "double cosh(double a);\n"
    "double exp(double a);\n"
    "double fabs(double a);\n"
    "double floor(double a);\n"
    "double fmod(double a1, double a2);\n"
    "double log(double a);\n"
    "double log10(double a);\n"
    "double pow(double a1, double a2);\n"
    "double sin(double a);\n"
    "double sinh(double a);\n"
    "double sqrt(double a);\n"
    "double tan(double a);\n"
    "double tanh(double a);\n"
    "double factorial(double a);\n"
    "double log2(double a);\n"
    "double root(double a1, double a2);\n"
    "\n"
    "@@class() FormulaContext:Object\n"
    "\n"
    "@@method(public, class) (id)stored;\n"
    "@@method(public, instance) (double)cursorValue;\n"
    "@@method(public, instance) (void)replaceCursorWithValue:(double)aValue;\n"
    "\n"
    "@@end\n\n";

// Ends in an open assignment so that the formula becomes its right-hand side: the text "2*pi"
// gives "newCursorValue = 2*pi;". The constants are ordinary variables of the block, so
// "sin(30*d2r)" comes to about 0.5.
const char HK_formula_block_head[] =
    "{\n"
    "id myFormula;\n"
    "double pi,e;\n"
    "double d2r,r2d;\n"
    "double newCursorValue;\n"
    "pi=3.14159265358979323846;\n"
    "e=2.7182818284590452354;\n"
    "d2r = 0.0174532925199433;\n"
    "r2d = 57.295779513082307;\n"
    "myFormula = [FormulaContext stored];\n"
    "newCursorValue = ";

// The leading semicolon closes the assignment begun by the block head, which is why the formula
// brings none of its own.
const char HK_formula_block_tail[] =
    ";\n"
    "[myFormula replaceCursorWithValue:newCursorValue];\n"
    "}\n";

namespace {

// Makes the string on first use and otherwise empties and refills the same object. The text must
// be non-null and end in NUL, as strlen measures it.
void formula_set_text(KOF_String **field, const char *text) {
  if (!*field) *field = (new KOF_String)->KOF_init();
  (*field)->set_KOF_length(0);
  (*field)->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace

HK_Formula *HK_Formula::KOF_init() {
  ZQ_Root::KOF_init();
  formula_mode = 1;
  cursor_value = 0;
  status = HK_FORMULA_OK;
  return this;
}

// Takes the context object, not the text; the text is set apart through set_HK_formula_text.
HK_Formula *HK_Formula::HK_init_with_text(ZQ_Root *context) {
  KOF_init();
  context_object = context;
  return this;
}

// formula_text and context_object are borrowed, so they are not released here and must stay alive
// as long as the formula uses them.
HK_Formula::~HK_Formula() {
  ZQ_RELEASE(script_session);
  ZQ_RELEASE(source_buffer);
  ZQ_RELEASE(refusal_text);
}

// One pass over the text, in which the first offending character picks the message: "1;{2}" is
// refused for the semicolon, not the brace. A null text has nothing to refuse.
const char *HK_Formula::HK_refusal_for_text(const KOF_String *text) {
  if (!text) return nullptr;
  const char *c = text->characters;
  const uint32_t n = text->length;
  for (uint32_t i = 0; i < n; ++i) {
    switch (c[i]) {
      case ';': return "A formula is one expression: \";\" is not allowed.";
      case '{': case '}': return "A formula is one expression: braces are not allowed.";
      case '#': return "A formula is one expression: \"#\" is not allowed.";
      case '[': case ']': return "A formula is one expression: message sends are not allowed.";
      case '@':
        // A single "@" passes; only two in a row are refused. The bound check keeps the look-ahead
        // inside the text when "@" is the last character.
        if (i + 1 < n && c[i + 1] == '@') return "A formula is one expression: \"@@\" is not allowed.";
        break;
      // Can be met because the loop goes by length and does not stop at a NUL.
      case '\0': return "A formula is one expression: NUL characters are not allowed.";
      default: break;
    }
  }
  return nullptr;
}

void HK_Formula::HK_prelude_text(KOF_String *text) {
  if (!source_buffer) source_buffer = (new KOF_String)->KOF_init_with_capacity(2048);
  source_buffer->set_KOF_length(0);
  // sizeof counts the closing NUL of the array, so 1 is taken off to keep it out of the middle of
  // the program.
  source_buffer->KOF_append_characters_length(HK_formula_prelude, sizeof(HK_formula_prelude) - 1);
  source_buffer->KOF_append_characters_length(HK_formula_block_head, sizeof(HK_formula_block_head) - 1);
  if (text && text->length) source_buffer->KOF_append_characters_length(text->characters, text->length);
  source_buffer->KOF_append_characters_length(HK_formula_block_tail, sizeof(HK_formula_block_tail) - 1);
}

void HK_Formula::HK_evaluate() {
  status = HK_FORMULA_OK;
  ZQ_RELEASE(refusal_text);
  // An empty text leaves early, before the releases below, so the session and program of the
  // previous evaluation stay readable.
  if (!formula_text || formula_text->length == 0) {
    cursor_value = 0;
    return;
  }
  ZQ_RELEASE(source_buffer);
  ZQ_RELEASE(script_session);
  // A refused or failed evaluation does not reset cursor_value, so callers must look at the status
  // before they use the number.
  if (const char *refusal = HK_refusal_for_text(formula_text)) {
    formula_set_text(&refusal_text, refusal);
    status = HK_FORMULA_NOT_COMPILED;
    return;
  }
  source_buffer = (new KOF_String)->KOF_init_with_capacity(2048);
  script_session = (new KOM_Global)->KOM_init_with_context_mode(context_object, KOM_MODE_INTERPRETER);
  script_session->KOM_set_mode(formula_mode);
  // Must come before HK_compile_formula, which reads the program from source_buffer.
  HK_prelude_text(formula_text);
  if (!HK_compile_formula()) {
    status = HK_FORMULA_NOT_COMPILED;
    return;
  }
  if (!HK_run_formula()) status = HK_FORMULA_NOT_RUN;
}

namespace {

// The first call in the tree whose name binds to no function (nil when
// every call binds). A formula knows all it may call when it compiles, so
// such a name is a compile failure, not one left for the run.
KOS_Function_Call *first_unbound_call(KOS_Node_Protocol *node, uint32_t depth) {
  // Null ends a branch, which also covers subnodes that are not nodes of this protocol; the depth
  // limit bounds the recursion.
  if (!node || depth > 4096) return nullptr;
  if (auto *call = dynamic_cast<KOS_Function_Call *>(node)) {
    call->KOS_bind_function();
    // The outer call is tested before its subnodes, so with two unknown names in "foo(bar(1))" foo
    // is the one returned.
    if (call->KOS_function_kind == RTK_FUNCTION_NOT_FOUND) return call;
  }
  // Only expressions and operations hold subnodes (tokens are leaves).
  KOF_Object_Array *subnodes = nullptr;
  if (auto *expression = dynamic_cast<KOS_Expression *>(node)) subnodes = expression->KOS_subnodes;
  else if (auto *operation = dynamic_cast<KOS_Operation *>(node)) subnodes = operation->KOS_subnodes;
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
    if (KOS_Function_Call *call = first_unbound_call(dynamic_cast<KOS_Node_Protocol *>(subnodes->elements[i]), depth + 1))
      return call;
  return nullptr;
}

}  // namespace

// Parses the program into the session's tree, which HK_run_formula then executes. Without a
// session or a source buffer it answers 0.
uint8_t HK_Formula::HK_compile_formula() {
  if (!script_session || !source_buffer) return 0;
  script_session->KOM_reset_with_builtin_declaration();
  KOF_String *preprocessed = script_session->KOM_preprocess_text(source_buffer);
  script_session->KOM_set_mode(KOM_mode);
  uint8_t compiled = script_session->KOM_execute_text(preprocessed ? preprocessed : source_buffer);
  // Released only after KOM_execute_text has read it; when preprocessing gave null, the raw source
  // was used instead.
  if (preprocessed) preprocessed->KOF_release();
  if (compiled) {
    // Parsing alone lets an unknown function name through, so the finished tree is searched too. A
    // hit is reported at the offending call and turns the result into a compile failure.
    if (KOS_Function_Call *call = first_unbound_call(script_session->root_node, 0)) {
      KOM_compiler_fault(script_session, "Unrecognized script function encountered", KOM_SEVERITY_CRITICAL, call, this,
                         ZQ_SEL("HK_compile_formula"));
      compiled = 0;
    }
  }
  return compiled;
}

uint8_t HK_Formula::HK_run_formula() {
  if (!script_session) return 0;
  ZQ_Root *previous = script_session->get_KOM_caller_object();
  // This is what makes [FormulaContext stored] find the formula. The previous caller object is put
  // back whether or not the run succeeded.
  script_session->set_KOM_caller_object(this);
  const uint8_t ran = script_session->KOM_execute_node(script_session->get_KOM_interface_context());
  script_session->set_KOM_caller_object(previous);
  return ran;
}

// Formats whatever cursor_value holds, without looking at the status.
void HK_Formula::HK_write_cursor_value_text(KOF_String *string) {
  if (!string) return;
  char text[64] = {};
  QC_pretty_format_double(text, cursor_value);
  string->set_KOF_length(0);
  string->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

// Answers null when the argument is null or not a KOM_Context_State.
ZQ_Root *ZQPUBLIC_FormulaContext::ZQPUBLIC_stored(ZQ_Root *session) {
  auto *s = dynamic_cast<KOM_Context_State *>(session);
  return s ? s->get_KOM_caller_object() : nullptr;
}

namespace {
// The script's own method names, which do not follow the naming rule.
const ZQ_Method_Entry k_formula_methods[] = {
    ZQ_METHOD("cursorValue", &HK_Formula::cursorValue),
    ZQ_METHOD("replaceCursorWithValue:", &HK_Formula::replaceCursorWithValue),
};
}  // namespace

ZQ_DEFINE_CLASS(HK_Formula, ZQ_Root, k_formula_methods, {})

namespace {
// What a protected formula program may send to its formula: the two
// operations of its own text, nothing else.
const bool hk_formula_script_operations_listed = [] {
  // The count passed below must follow this list. The lambda runs once during static
  // initialization, and its bool exists only to trigger it.
  static const char *const names[] = {"cursorValue", "replaceCursorWithValue:"};
  KOM_register_script_operations(HK_Formula::KOF_class_record(), names, 2, 0);
  return true;
}();
}  // namespace
ZQ_DEFINE_CLASS(ZQPUBLIC_FormulaContext, ZQ_Root, {}, {})

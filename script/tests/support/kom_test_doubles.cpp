/*
 * Builds small nodes that answer from stored fields or from values a test sets beforehand. Parsing
 * with an Expression_Double records the text and, when set to succeed, adds a Declaration_Double,
 * which holds Token_Doubles for its names. Executing copies a preset register into the thread's
 * current one. The preset answers and counters are static and shared by all Expression_Doubles, so
 * a test calls reset_script to start from known values.
 */
#include "script/tests/support/kom_test_doubles.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_context_state.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"

KOF_String *zq_string(const std::string &text) {
  return (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size()));
}

Token_Double *Token_Double::make(KOM_Context_State *context, const std::string &text,
                                 RTK_Type *type) {
  auto *token = new Token_Double;
  token->KOF_init();
  token->context = context;
  token->text = zq_string(text);
  token->type = type;
  return token;
}
Token_Double::~Token_Double() { ZQ_RELEASE(text); }
ZQ_DEFINE_CLASS(Token_Double, KOS_Node_Protocol, {}, {})

Declaration_Double *Declaration_Double::make(KOM_Context_State *context, const std::string &name,
                                             const std::string &superclass) {
  auto *d = new Declaration_Double;
  d->KOF_init();
  d->context = context;
  d->name = Token_Double::make(context, name);
  // Without a superclass name the token stays null, and so does the answer of
  // get_KOS_superclass_name_token.
  if (!superclass.empty()) d->superclass = Token_Double::make(context, superclass);
  return d;
}
Declaration_Double::~Declaration_Double() {
  ZQ_RELEASE(name);
  ZQ_RELEASE(superclass);
}
KOF_String *Declaration_Double::KOS_normal_form_string() { return name->text; }
ZQ_DEFINE_CLASS(Declaration_Double, KOS_Node_Protocol, {}, {})

uint8_t Expression_Double::parse_answer = 1;
uint8_t Expression_Double::execute_answer = 1;
RTK_Register Expression_Double::execute_value{};
std::string Expression_Double::last_parsed;
int Expression_Double::executions = 0;
int Expression_Double::live = 0;

// Sets success for parsing and executing, with the int 7 as result. The live count is left alone,
// because it follows objects that may still exist.
void Expression_Double::reset_script() {
  parse_answer = 1;
  execute_answer = 1;
  RTK_reset_register(&execute_value);
  execute_value.RTK_register_type = RTK_R_INT;
  execute_value.RTK_register_value.RTK_int = 7;
  last_parsed.clear();
  executions = 0;
}

Expression_Double *Expression_Double::KOS_init_with_context(KOM_Context_State *c) {
  KOF_init();
  ++live;
  context = c;
  subnodes = (new KOF_Object_Array)->KOF_init_with_capacity(4);
  // The destructor releases the elements itself, in its loop, before it lets go of the array.
  subnodes->set_KOF_ownership_mode(0);
  return this;
}

Expression_Double *Expression_Double::KOS_init_with_parent(KOS_Node_Protocol *p) {
  KOS_init_with_context(p ? p->get_KOS_context() : nullptr);
  parent = p;
  return this;
}

Expression_Double::~Expression_Double() {
  --live;
  if (subnodes) {
    for (uint32_t i = 0; i < subnodes->length; ++i)
      if (subnodes->elements[i]) subnodes->elements[i]->KOF_release();
    subnodes->KOF_release();
  }
}

void Expression_Double::KOS_add_subnode(KOS_Node_Protocol *node) {
  KOF_object_array_append(subnodes, node);
}

uint8_t Expression_Double::KOS_parse_string(KOF_String *text) {
  last_parsed = KOF_text(text);
  // The text is recorded before this test, so a parse set to fail still shows what it was given.
  if (!parse_answer) return 0;
  KOS_add_subnode(Declaration_Double::make(context, "KOF_Global", "ZQ_Root"));
  return 1;
}

// The register is written even when execute_answer reports failure.
uint8_t Expression_Double::KOS_execute_node_with_thread(XBI_Context *thread) {
  ++executions;
  *thread->XBI_current_register = execute_value;
  return execute_answer;
}

// Every name is found, and the answer is the double itself.
ZQ_Root *Expression_Double::KOS_find_declaration(KOF_String *) { return this; }

ZQ_DEFINE_CLASS(Expression_Double, KOS_Node_Protocol, {}, {})

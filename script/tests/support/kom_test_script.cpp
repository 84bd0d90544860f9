/*
 * Owns one script context and drives it in two steps: compile resets it, calls prepare and builds
 * the text, then run executes what was built.
 */
#include "script/tests/support/kom_test_script.h"

#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/xbi_context.h"

KOM_Test_Script::KOM_Test_Script(uint32_t security, uint32_t mode) {
  g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
  g->protective_security = security;
  g->KOM_reset_with_builtin_declaration();
}

KOM_Test_Script::~KOM_Test_Script() { g->KOF_release(); }

bool KOM_Test_Script::compile(const std::string &text) {
  g->KOM_reset_with_builtin_declaration();
  prepare();
  ZQ_Ref<KOF_String> source(zq_string(text));
  return g->KOM_execute_text(source.get());
}

bool KOM_Test_Script::run(RTK_Register *result) {
  XBI_Context *c = g->interface_context;
  // Clears what an earlier run left in the registers. The result is copied out afterwards whether
  // or not execution succeeded.
  c->XBI_reset_registers();
  const bool ok = g->KOM_execute_node(c);
  *result = c->XBI_result_register;
  return ok;
}

std::string KOM_Test_Script::compiler_faults() {
  return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text());
}

std::string KOM_Test_Script::runtime_faults() {
  return KOF_text(g->get_KOM_runtime_faults()->get_XBI_fault_text());
}

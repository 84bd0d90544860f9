// Fuzzes the script context's preprocessing and execute text (and, when it compiles, execute
// node) over arbitrary bytes, up to 64 KB: building, checking, evaluating
// and releasing the tree must neither crash nor read past the text, however
// deep or broken it is. Loops run too: a protected run stops at its step
// budget (kept small here).
#include "foundation/collections/kof_string.h"
#include "script/core/kom_script_protection.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_global.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

KOM_Global *context() {
  static KOM_Global *g = [] {
    // An interpreter context runs under protective security: calls reach
    // only the built-in and special functions, never the process's own.
    auto *made = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
    made->protective_security = 1;
    KOM_set_script_node_budget(100000);
    return made;
  }();
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 16) return 0;
  KOM_Global *g = context();
  g->KOM_reset_with_builtin_declaration();
  KOF_String *source =
      (new KOF_String)->KOF_string_init_with_elements_count(reinterpret_cast<const char *>(data), uint32_t(size));
  // Texts with directive lines run through the preprocessor first.
  if (KOF_String *preprocessed = g->KOM_preprocess_text(source)) {
    source->KOF_release();
    source = preprocessed;
  }
  if (g->KOM_execute_text(source)) {
    XBI_Context *thread = g->interface_context;
    thread->XBI_reset_registers();
    g->KOM_execute_node(thread);
  }
  source->KOF_release();
  return 0;
}

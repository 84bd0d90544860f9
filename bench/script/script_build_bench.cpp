// Building the syntax tree: the script context's execute text over a
// generated source of 100,000 arithmetic expression statements over
// constants, beside CPython compiling the same text as it stands
// (compile(text, name, "exec")), measured in the same run. Prints both
// times (best of 5) and the ratio; the target is a ratio of at most 2.
#include <Python.h>

#include "foundation/collections/kof_string.h"
#include "script/kom_library.h"
#include "script/session/kom_global.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string generated_source(int statements) {
  std::string text;
  text.reserve(size_t(statements) * 36);
  char line[128];
  for (int i = 0; i < statements; ++i) {
    std::snprintf(line, sizeof line, "(%d + %d) * %d - %d / %d %% 7;\n", i, i % 13 + 1, i % 31, i % 97 + 100,
                  i % 9 + 1);
    text += line;
  }
  return text;
}

template <class F>
double best_seconds(F run) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main() {
  KOM_library_start(1);
  const std::string source = generated_source(100000);
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, 1);
  KOF_String *text = (new KOF_String)->KOF_string_init_with_elements_count(source.data(), uint32_t(source.size()));
  uint8_t built = 0;
  const double ours = best_seconds([&] {
    g->KOM_reset_with_builtin_declaration();
    built = g->KOM_execute_text(text);
  });
  text->KOF_release();
  g->KOF_release();

  Py_Initialize();
  PyObject *code = nullptr;
  const double python = best_seconds([&] {
    Py_XDECREF(code);
    code = Py_CompileString(source.c_str(), "generated", Py_file_input);
  });
  const bool compiled = code != nullptr;
  Py_XDECREF(code);
  Py_Finalize();

  std::printf("source: %zu bytes; built %d, CPython compiled %d\n", source.size(), int(built), int(compiled));
  std::printf("Quorvel execute text:   %.3f ms\n", ours * 1e3);
  std::printf("CPython %d.%d compile(): %.3f ms\n", PY_MAJOR_VERSION, PY_MINOR_VERSION, python * 1e3);
  std::printf("ratio (Quorvel / CPython): %.2f (target <= 2)\n", ours / python);
  return 0;
}

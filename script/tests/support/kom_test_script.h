// A script context for tests: compiles a text (after a reset with the
// built-in declaration) and runs what it built, with the fault texts.
#pragma once

#include "script/core/rtk_register.h"
#include "script/session/kom_global.h"

#include <string>

struct KOM_Test_Script {
  KOM_Global *g;
  explicit KOM_Test_Script(uint32_t security = 1, uint32_t mode = KOM_MODE_INTERPRETER);
  virtual ~KOM_Test_Script();
  KOM_Test_Script(const KOM_Test_Script &) = delete;
  KOM_Test_Script &operator=(const KOM_Test_Script &) = delete;

  // Runs after the reset, before the text is compiled.
  virtual void prepare() {}
  bool compile(const std::string &text);
  bool run(RTK_Register *result);
  bool evaluate(RTK_Register *result) { return run(result); }
  std::string compiler_faults();
  std::string runtime_faults();
};

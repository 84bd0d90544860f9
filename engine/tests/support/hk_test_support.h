// Small helpers shared by the engine's tests.
#pragma once

#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_decodable_classes.h"

#include <cstring>

#include <initializer_list>
#include <string>


inline KOF_Unsigned_Array *codes_of(std::initializer_list<uint32_t> codes) {
  auto *a = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  for (uint32_t c : codes) KOF_unsigned_array_append(a, c);
  return a;
}

inline KOF_Float_Array *floats_of(std::initializer_list<float> values) {
  auto *a = (new KOF_Float_Array)->KOF_init_with_capacity(16);
  for (float v : values) KOF_float_array_append(a, v);
  return a;
}

// Counts console reports made while it lives, printing none.
struct Console_Reports {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t start = console->message_count;
  uint32_t printing = console->printing_enabled;
  Console_Reports() { console->printing_enabled = 0; }
  ~Console_Reports() { console->printing_enabled = printing; }
  uint32_t count() const { return console->message_count - start; }
};

// Sends the class registry's log lines nowhere while it lives.
struct Quiet_Log {
  Quiet_Log() { KOT_set_decodable_class_log_handler([](const char *) {}); }
  ~Quiet_Log() { KOT_set_decodable_class_log_handler(nullptr); }
};

// A new string holding the text.
inline KOF_String *key(const char *text) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

// Small helpers shared by the engine's tests.
#pragma once

#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"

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

// New documents' backstore in the given folder while it lives; then back
// to the temporary folder (the process's default), so that a later test
// never finds a removed folder there.
struct Backstore_Folder {
  explicit Backstore_Folder(const std::string &folder) { set(folder); }
  ~Backstore_Folder() { set(""); }
  Backstore_Folder(const Backstore_Folder &) = delete;
  Backstore_Folder &operator=(const Backstore_Folder &) = delete;
  static void set(const std::string &folder) {
    KOF_String *path = KOF_new_string(folder.c_str());
    KOT_Document::set_KOTN_default_backstore_directory(path);
    path->KOF_release();
  }
};

// A shared user facility of its own while it lives: one an earlier test
// made is set aside (forgotten, not released: what holds it keeps it, and
// its font cover is the default again afterwards), so bundle loaders and
// resources are looked up afresh.
struct Fresh_Shared_Facility {
  KOT_User_Facility *before = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_User_Facility *made = nullptr;
  explicit Fresh_Shared_Facility(uint32_t kind = 1) {
    if (before) KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_FORGET_SHARED);
    made = KOT_User_Facility::KOT_shared_user_facility_of_kind(kind);
  }
  ~Fresh_Shared_Facility() {
    if (made) made->KOF_release();
    if (before && !KOT_Font_Cover::get_KOT_default_cover()) KOT_Font_Cover::set_KOT_default_cover(before->font_cover);
  }
  Fresh_Shared_Facility(const Fresh_Shared_Facility &) = delete;
  Fresh_Shared_Facility &operator=(const Fresh_Shared_Facility &) = delete;
};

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

// The process's shared user facility as it was: one made while the scope
// lives (writing a book makes it) is forgotten and released at the end,
// and the default font pool put back, so later tests find none.
struct Shared_Facility_Scope {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Shared_Facility_Scope() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// Sets the run mode for a scope; the earlier one comes back however the
// scope ends.
struct Run_Mode_Scope {
  int32_t saved = KOT_run_mode();
  explicit Run_Mode_Scope(int32_t mode) { KOT_set_run_mode(mode); }
  ~Run_Mode_Scope() { KOT_set_run_mode(saved); }
  Run_Mode_Scope(const Run_Mode_Scope &) = delete;
  Run_Mode_Scope &operator=(const Run_Mode_Scope &) = delete;
};

// A new string holding the text.
inline KOF_String *key(const char *text) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

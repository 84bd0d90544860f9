/*
 * Puts a thin layer over a defaults object, so that code can read and write settings without
 * knowing which kind of defaults stands behind them. Two shared facades are built on first use,
 * one over the suite defaults and one over the standard defaults, and each is synchronised before
 * anyone sees it. Reads and writes then go straight through to the retained defaults object.
 * Without such an object, reads answer zero or null and writes do nothing. A few C helpers for
 * sign extension and eight-digit hexadecimal text stand at the end.
 */
#include "foundation/files/kof_preferences.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_user_defaults.h"

#include <cstdio>

namespace {

uint8_t g_preferences_set_up = 0;

void set_up_preferences() { g_preferences_set_up = 1; }

}  // namespace

ZQ_DEFINE_CLASS(KOF_Preferences, ZQ_Root, {}, {})

KOF_Preferences *KOF_Preferences::get_KOF_suite_preferences() {
  // The initialiser of a function-local static runs once, even when several threads arrive
  // together; later calls just return the pointer.
  static KOF_Preferences *const shared = [] {
    auto *made = (new KOF_Preferences)->KOF_init_with_defaults(KOF_Domain_Defaults::get_KOF_suite_defaults());
    made->KOF_synchronize();
    return made;
  }();
  return shared;
}

KOF_Preferences *KOF_Preferences::get_KOF_standard_preferences() {
  static KOF_Preferences *const shared = [] {
    auto *made = (new KOF_Preferences)->KOF_init_with_defaults(KOF_User_Defaults::get_KOF_standard_defaults());
    made->KOF_synchronize();
    return made;
  }();
  return shared;
}

KOF_Preferences *KOF_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  set_up_preferences();
  // Needed when an object is initialised again: overwriting the field alone would lose the
  // reference it holds.
  ZQ_RELEASE(defaults);
  defaults = (new KOF_Standard_Defaults)->KOF_init();
  return this;
}

KOF_Preferences *KOF_Preferences::KOF_init_with_defaults(KOF_User_Defaults *defaults_object) {
  ZQ_Root::KOF_init();
  set_up_preferences();
  ZQ_assign_retained(defaults, defaults_object);
  return this;
}

KOF_Preferences::~KOF_Preferences() { ZQ_RELEASE(defaults); }

void KOF_Preferences::KOF_synchronize() {
  if (defaults) defaults->KOF_synchronize();
}
// A 0 may mean a stored false or that there is no defaults object; the caller cannot tell the two
// apart here.
uint8_t KOF_Preferences::KOF_bool_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_bool_for_key(key) : 0;
}
int32_t KOF_Preferences::KOF_integer_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_integer_for_key(key) : 0;
}
KOF_String *KOF_Preferences::KOF_string_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_string_for_key(key) : nullptr;
}
// With no defaults object the destination keeps what it held, so a caller that tests its length
// afterwards must pass in an empty string.
void KOF_Preferences::KOF_get_string_for_key(KOF_String *destination, KOF_String *key) {
  if (defaults) defaults->KOF_get_string_for_key(destination, key);
}
void KOF_Preferences::KOF_set_bool_for_key(uint8_t value, KOF_String *key) {
  if (defaults) defaults->KOF_set_bool_for_key(value, key);
}
void KOF_Preferences::KOF_set_integer_for_key(int32_t value, KOF_String *key) {
  if (defaults) defaults->KOF_set_integer_for_key(value, key);
}
void KOF_Preferences::KOF_set_string_for_key(KOF_String *value, KOF_String *key) {
  if (defaults) defaults->KOF_set_string_for_key(value, key);
}
double KOF_Preferences::KOF_double_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_double_for_key(key) : 0.0;
}
ZQ_Root *KOF_Preferences::KOF_object_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_object_for_key(key) : nullptr;
}
KOF_Bytes *KOF_Preferences::KOF_bytes_for_key(KOF_String *key) {
  return defaults ? defaults->KOF_bytes_for_key(key) : nullptr;
}
void KOF_Preferences::KOF_set_double_for_key(double value, KOF_String *key) {
  if (defaults) defaults->KOF_set_double_for_key(value, key);
}
void KOF_Preferences::KOF_set_object_for_key(ZQ_Root *object, KOF_String *key) {
  if (defaults) defaults->KOF_set_object_for_key(object, key);
}
void KOF_Preferences::KOF_set_bytes_for_key(KOF_Bytes *value, KOF_String *key) {
  if (defaults) defaults->KOF_set_bytes_for_key(value, key);
}
void KOF_Preferences::KOF_remove_object_for_key(KOF_String *key) {
  if (defaults) defaults->KOF_remove_object_for_key(key);
}

// ---- C helpers ------------------------------------------------------------------

int32_t KOF_low_byte(int32_t value) { return int32_t(int8_t(uint8_t(uint32_t(value) & 0xFF))); }

int32_t KOF_format_hex8(char *buffer, int32_t value) {
  if (!buffer) return 0;
  static const char digits[] = "0123456789ABCDEF";
  // Unsigned, so that the shifts below bring in zeros for a negative value too: -1 gives
  // "FFFFFFFF".
  uint32_t bits = uint32_t(value);
  // Filled from the right, since the lowest four bits are the last digit: 255 gives "000000FF".
  for (int i = 7; i >= 0; --i) {
    buffer[i] = digits[bits & 15];
    bits >>= 4;
  }
  buffer[8] = '\0';
  return 8;
}

int32_t KOF_parse_hex8(int32_t *value, const char *text) {
  if (!text) return -1;
  unsigned int bits = 0;
  // The width stops the scan after eight digits, and sscanf answers EOF for empty text. "1F"
  // stores 31 and "FFFFFFFF" stores -1.
  int scanned = std::sscanf(text, "%08X", &bits);
  // When nothing was read the caller's value stays as it was. A null `value` only tests the text.
  if (scanned == 1 && value) *value = int32_t(bits);
  return scanned;
}

void KOF_preferences_class_setup(int32_t mode) {
  if (mode == 1) set_up_preferences();
}

void KOF_preferences_spare_setup(int32_t) {}

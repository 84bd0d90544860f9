// The preferences facade through which the libraries read and write their
// settings: the shared suite preferences (over the suite defaults, domain
// "Quorvel") and the shared standard preferences (over the application's
// standard defaults). Each operation forwards to the defaults object.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_User_Defaults;

class KOF_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Preferences)

  // The defaults object the facade forwards to, retained.
  KOF_User_Defaults *defaults = nullptr;

  // The shared facades, made and synchronised on first use, never freed.
  static KOF_Preferences *get_KOF_suite_preferences();
  static KOF_Preferences *get_KOF_standard_preferences();

  // A facade over its own new KOF_Standard_Defaults.
  KOF_Preferences *KOF_init() override;
  KOF_Preferences *KOF_init_with_defaults(KOF_User_Defaults *defaults_object);

  void KOF_synchronize();
  uint8_t KOF_bool_for_key(KOF_String *key);
  int32_t KOF_integer_for_key(KOF_String *key);
  KOF_String *KOF_string_for_key(KOF_String *key);
  void KOF_get_string_for_key(KOF_String *destination, KOF_String *key);
  void KOF_set_bool_for_key(uint8_t value, KOF_String *key);
  void KOF_set_integer_for_key(int32_t value, KOF_String *key);
  void KOF_set_string_for_key(KOF_String *value, KOF_String *key);
  double KOF_double_for_key(KOF_String *key);
  ZQ_Root *KOF_object_for_key(KOF_String *key);
  KOF_Bytes *KOF_bytes_for_key(KOF_String *key);
  void KOF_set_double_for_key(double value, KOF_String *key);
  void KOF_set_object_for_key(ZQ_Root *object, KOF_String *key);
  void KOF_set_bytes_for_key(KOF_Bytes *value, KOF_String *key);
  void KOF_remove_object_for_key(KOF_String *key);

  KOF_User_Defaults *get_KOF_defaults() const { return defaults; }

 protected:
  ~KOF_Preferences() override;
};

extern "C" {
// The low 8 bits of the value, sign-extended (0xFF gives -1).
int32_t KOF_low_byte(int32_t value);
// Writes "%08X" and a terminating NUL into a buffer of at least 9 bytes;
// answers the number of characters written.
int32_t KOF_format_hex8(char *buffer, int32_t value);
// Reads up to eight hexadecimal digits: 1 when a value was read, 0 when the
// text does not begin with a hexadecimal digit, -1 when it is empty.
int32_t KOF_parse_hex8(int32_t *value, const char *text);

void KOF_preferences_class_setup(int32_t mode);
void KOF_preferences_spare_setup(int32_t mode);
}

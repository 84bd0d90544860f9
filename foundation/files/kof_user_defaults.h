// User defaults: typed settings kept per domain.
//
// A defaults object searches a list of domains for reads: the application's
// own domain first, then the suite added to it, if any; its writes go to the
// application's domain. Domains persist in files under the user's
// configuration folder (see kof_defaults_store.h); values are strings, data,
// integers, doubles and booleans, and booleans, integers and doubles read
// back from number text as well.
//
// KOF_User_Defaults      the plain defaults object with the typed operations
//                        (the shared one is get_KOF_standard_defaults).
// KOF_Domain_Defaults    writes every value into the suite domain "Quorvel",
//                        booleans, integers and floats as number text.
// KOF_Standard_Defaults  a defaults object over the application's domain.
// KOF_Preferences        (kof_preferences.h) the facade the other libraries use.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>
#include <string_view>

struct KOF_Defaults_Value;

// The name of the suite domain shared by every program of the suite.
inline constexpr char KOF_suite_name[] = "Quorvel";

class KOF_User_Defaults : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_User_Defaults)

  // A defaults object searching the application's domain.
  KOF_User_Defaults *KOF_init() override;

  // ---- The store's own operations ------------------------------------------
  // Adds a suite domain searched after the application's domain.
  void ZQ_add_suite_named(std::string_view suite);
  // The first value found for the key along the search list.
  bool ZQ_value_for_key(std::string_view key, KOF_Defaults_Value &value) const;
  // Writes into the application's domain; subclasses redirect them.
  virtual void ZQ_set_object_for_key(const KOF_Defaults_Value &value, std::string_view key);
  virtual void ZQ_remove_object_for_key(std::string_view key);
  virtual void ZQ_set_bool_for_key(bool value, std::string_view key);
  virtual void ZQ_set_integer_for_key(int64_t value, std::string_view key);
  virtual void ZQ_set_float_for_key(float value, std::string_view key);

  // The name of the application's domain: the program's name unless set.
  // A name that cannot name a file (empty, with '/', beginning with '.') is
  // refused with NO.
  static std::string ZQ_application_domain_name();
  static bool ZQ_set_application_domain_name(std::string_view name);

  // ---- Typed operations (keys are foundation strings) ----------------------
  // Writes pending changes of every domain and reads other processes' changes.
  virtual void KOF_synchronize();
  virtual uint8_t KOF_bool_for_key(KOF_String *key);
  // The stored integer cut to 32 bits.
  virtual int32_t KOF_integer_for_key(KOF_String *key);
  // A new autoreleased string (a number's text for a number); nil when absent or data.
  virtual KOF_String *KOF_string_for_key(KOF_String *key);
  // The destination gets the value; it is emptied when the key is absent.
  virtual void KOF_get_string_for_key(KOF_String *destination, KOF_String *key);
  virtual void KOF_set_bool_for_key(uint8_t value, KOF_String *key);
  virtual void KOF_set_integer_for_key(int32_t value, KOF_String *key);
  virtual void KOF_set_string_for_key(KOF_String *value, KOF_String *key);
  // 0 when absent; number text reads back.
  virtual double KOF_double_for_key(KOF_String *key);
  // A new autoreleased KOF_Bytes for data, a new autoreleased
  // KOF_Object_Array (retaining) for an array, with its items made the same
  // way, a new autoreleased KOF_String for a string or a number's text; nil
  // when absent or for a dictionary (read those with ZQ_value_for_key).
  virtual ZQ_Root *KOF_object_for_key(KOF_String *key);
  // A new autoreleased byte array holding a copy of the stored data; nil
  // when absent or when the value is not data.
  virtual KOF_Bytes *KOF_bytes_for_key(KOF_String *key);
  // Stores the shortest text that reads back to the same double.
  virtual void KOF_set_double_for_key(double value, KOF_String *key);
  // Stores a byte array (as data), a string, or an object array of those
  // (nested arrays too); nil removes the key; any other object is refused
  // with a report.
  virtual void KOF_set_object_for_key(ZQ_Root *object, KOF_String *key);
  // Stores a copy of the array's bytes.
  virtual void KOF_set_bytes_for_key(KOF_Bytes *value, KOF_String *key);
  virtual void KOF_remove_object_for_key(KOF_String *key);
  uint8_t get_KOF_does_debug_logging();

  // The shared defaults object of the application's domain, made on first use.
  static KOF_User_Defaults *get_KOF_standard_defaults();

 protected:
  std::string application_domain_;
  std::string suite_domain_;
};

class KOF_Domain_Defaults : public KOF_User_Defaults {
  ZQ_DECLARE_CLASS(KOF_Domain_Defaults)

  // The shared instance: the application's domain, then the suite "Quorvel".
  static KOF_Domain_Defaults *get_KOF_suite_defaults();

  KOF_Domain_Defaults *KOF_init() override;

  // Every write lands in the suite domain.
  void ZQ_set_object_for_key(const KOF_Defaults_Value &value, std::string_view key) override;
  void ZQ_remove_object_for_key(std::string_view key) override;
  // Booleans ("1"/"0"), integers cut to 32 bits and floats go in as number text.
  void ZQ_set_bool_for_key(bool value, std::string_view key) override;
  void ZQ_set_integer_for_key(int64_t value, std::string_view key) override;
  void ZQ_set_float_for_key(float value, std::string_view key) override;
};

class KOF_Standard_Defaults : public KOF_User_Defaults {
  ZQ_DECLARE_CLASS(KOF_Standard_Defaults)

  KOF_Standard_Defaults *KOF_init() override;
};

extern "C" {
// Set-up entries: the defaults' key strings; the suite name.
void KOF_user_defaults_class_setup(int32_t mode);
void KOF_domain_defaults_class_setup(int32_t mode);
}

/*
 * Gives typed access to preferences kept in the zq_defaults store. An object holds the name of the
 * application's domain and at most one suite domain: a read asks the application first and the
 * suite second, while a write goes to the application's domain. The suite class differs in writing
 * to KOF_suite_name and in storing booleans and numbers as text. The typed operations turn object
 * keys and values into plain text and KOF_Defaults_Value, then pass through the same few lookup,
 * set and remove operations. The application name is shared by the whole process and copied into
 * each object at KOF_init, so it has to be set before that.
 */
#include "foundation/files/kof_user_defaults.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_defaults_store.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

const char k_debug_logging_key[] = "does_debug_logging";

// Guards both the pointer and the text behind it, as the name may be read and set from several
// threads.
std::mutex g_application_name_lock;
// Made on first use and not deleted here, so it still stands for calls made while static objects
// are being destroyed at exit.
std::string *g_application_name = nullptr;

// The program's file name (not argv[0], which a caller may set at will).
std::string program_domain_name() {
  std::string name;
  char path[4096];
  // readlink adds no terminator, so the view below is built from the returned length. For
  // "/usr/bin/ledger" the name becomes "ledger".
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    std::string_view whole(path, size_t(length));
    size_t slash = whole.rfind('/');
    name.assign(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
  }
  // Used when /proc gave no name, for instance because it is not mounted.
  if (name.empty() && program_invocation_short_name) name = program_invocation_short_name;
  // A file name may hold characters that the store does not accept in a domain name, so an invalid
  // one is replaced by a fixed name instead of being passed on.
  if (!zq_defaults::domain_name_is_valid(name)) name = "Quorvel_application";
  return name;
}

// A null key becomes the empty key, so the typed operations need no null test of their own for
// keys.
std::string key_text(KOF_String *key) { return key ? key->KOF_utf8_value() : std::string(); }

// The set-ups may run from the library start-up on several threads at once.
std::once_flag g_user_defaults_once;
std::once_flag g_domain_defaults_once;

// Settles the application name early. A name set before this stays, because
// ZQ_application_domain_name fills it in only when there is none.
void set_up_user_defaults() {
  std::call_once(g_user_defaults_once, [] { (void)KOF_User_Defaults::ZQ_application_domain_name(); });
}

void set_up_domain_defaults() {
  std::call_once(g_domain_defaults_once, [] {});
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_User_Defaults, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOF_Domain_Defaults, KOF_User_Defaults, {}, {})
ZQ_DEFINE_CLASS(KOF_Standard_Defaults, KOF_User_Defaults, {}, {})

// ---- The store's own operations ---------------------------------------------

std::string KOF_User_Defaults::ZQ_application_domain_name() {
  // The name is returned as a copy made under the lock, so a later ZQ_set_application_domain_name
  // cannot change it in the caller's hands.
  std::lock_guard<std::mutex> guard(g_application_name_lock);
  if (!g_application_name) g_application_name = new std::string(program_domain_name());
  return *g_application_name;
}

// An invalid name is refused and the earlier one stays. Objects that are already initialised, the
// shared ones included, keep the name they copied, so call this before the first use of the
// defaults.
bool KOF_User_Defaults::ZQ_set_application_domain_name(std::string_view name) {
  if (!zq_defaults::domain_name_is_valid(name)) return false;
  std::lock_guard<std::mutex> guard(g_application_name_lock);
  if (!g_application_name) g_application_name = new std::string;
  g_application_name->assign(name);
  return true;
}

// Clears the suite domain, so a suite has to be added after this call and is lost if the object is
// initialised again.
KOF_User_Defaults *KOF_User_Defaults::KOF_init() {
  ZQ_Root::KOF_init();
  set_up_user_defaults();
  application_domain_ = ZQ_application_domain_name();
  suite_domain_.clear();
  return this;
}

// Holds one suite only: a second call replaces the first, and an empty name turns the second
// lookup off.
void KOF_User_Defaults::ZQ_add_suite_named(std::string_view suite) { suite_domain_.assign(suite); }

bool KOF_User_Defaults::ZQ_value_for_key(std::string_view key, KOF_Defaults_Value &value) const {
  // A value in the application's domain hides the suite's even when it is false or 0: with "0" in
  // the application and "1" in the suite, the read gives "0".
  if (zq_defaults::value_for_key(application_domain_, key, value)) return true;
  return !suite_domain_.empty() && zq_defaults::value_for_key(suite_domain_, key, value);
}

void KOF_User_Defaults::ZQ_set_object_for_key(const KOF_Defaults_Value &value, std::string_view key) {
  zq_defaults::set_value_for_key(application_domain_, key, value);
}

// Removes the application's own value only. If the suite holds the same key, the next read finds
// that one instead of nothing.
void KOF_User_Defaults::ZQ_remove_object_for_key(std::string_view key) {
  zq_defaults::remove_value_for_key(application_domain_, key);
}

void KOF_User_Defaults::ZQ_set_bool_for_key(bool value, std::string_view key) {
  ZQ_set_object_for_key(KOF_Defaults_Value::boolean_number(value), key);
}

void KOF_User_Defaults::ZQ_set_integer_for_key(int64_t value, std::string_view key) {
  ZQ_set_object_for_key(KOF_Defaults_Value::integer_number(value), key);
}

void KOF_User_Defaults::ZQ_set_float_for_key(float value, std::string_view key) {
  ZQ_set_object_for_key(KOF_Defaults_Value::real_number(double(value)), key);
}

// One object for the whole process, made on the first call; the language guarantees that this
// happens once even when threads race. It is not released here, and its application name is fixed
// from then on.
KOF_User_Defaults *KOF_User_Defaults::get_KOF_standard_defaults() {
  static KOF_User_Defaults *const shared = (new KOF_User_Defaults)->KOF_init();
  return shared;
}

// ---- Typed operations -----------------------------------------------------------

void KOF_User_Defaults::KOF_synchronize() { zq_defaults::synchronize(); }

// A missing key and a stored false both answer 0, so the caller cannot tell them apart.
uint8_t KOF_User_Defaults::KOF_bool_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  return ZQ_value_for_key(key_text(key), value) && value.as_bool() ? 1 : 0;
}

int32_t KOF_User_Defaults::KOF_integer_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  if (!ZQ_value_for_key(key_text(key), value)) return 0;
  // Keeps the low 32 bits instead of clamping: a stored 4294967297 reads as 1 and 2147483648 as
  // -2147483648.
  return int32_t(uint32_t(uint64_t(value.as_integer())));
}

KOF_String *KOF_User_Defaults::KOF_string_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  std::string text;
  // Null stands both for a missing key and for a value that has no text form.
  if (!ZQ_value_for_key(key_text(key), value) || !value.as_text(text)) return nullptr;
  return KOF_String::KOF_string_from_text_encoding_type(text, 2);
}

void KOF_User_Defaults::KOF_get_string_for_key(KOF_String *destination, KOF_String *key) {
  if (!destination) return;
  KOF_Defaults_Value value;
  std::string text;
  // When there is no text the destination is emptied, so that its earlier contents cannot be taken
  // for the stored value. A null destination is ignored.
  if (ZQ_value_for_key(key_text(key), value) && value.as_text(text))
    destination->KOF_set_from_text_encoding_type(text, 2);
  else
    destination->set_KOF_length(0);
}

void KOF_User_Defaults::KOF_set_bool_for_key(uint8_t value, KOF_String *key) {
  ZQ_set_bool_for_key(value != 0, key_text(key));
}

void KOF_User_Defaults::KOF_set_integer_for_key(int32_t value, KOF_String *key) {
  ZQ_set_integer_for_key(value, key_text(key));
}

void KOF_User_Defaults::KOF_set_string_for_key(KOF_String *value, KOF_String *key) {
  // Setting null means removing the key, the same rule as for objects and byte arrays below.
  if (!value) return ZQ_remove_object_for_key(key_text(key));
  ZQ_set_object_for_key(KOF_Defaults_Value::string(value->KOF_utf8_value()), key_text(key));
}

// A missing key gives 0.0, the same as a stored zero.
double KOF_User_Defaults::KOF_double_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  return ZQ_value_for_key(key_text(key), value) ? value.as_double() : 0.0;
}

namespace {

// A new object for a stored value (one reference for the caller): data as
// a byte array, an array as an object array that retains its elements,
// a dictionary as nil (it has no object form here), anything else as text.
ZQ_Root *new_object_for_value(const KOF_Defaults_Value &value) {
  switch (value.kind) {
    case KOF_Defaults_Value::k_data: {
      auto *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(value.bytes.size()));
      // The copy is skipped for empty data because data() of an empty vector may be null, which
      // memcpy does not accept even for a length of 0.
      if (!value.bytes.empty()) std::memcpy(bytes->elements, value.bytes.data(), value.bytes.size());
      return bytes;
    }
    case KOF_Defaults_Value::k_array: {
      auto *array = (new KOF_Object_Array)->KOF_init();
      // Set before the first append, so that the array takes its own reference to each element;
      // the loop then gives up the reference it got from creating the element. Without that
      // release each element would leak.
      array->ownership_mode = 2;
      for (const KOF_Defaults_Value &item : value.items) {
        ZQ_Root *element = new_object_for_value(item);
        KOF_object_array_append(array, element);
        if (element) element->KOF_release();
      }
      return array;
    }
    case KOF_Defaults_Value::k_dictionary: return nullptr;
    default: {
      // Numbers and booleans end up here as well, so a stored number comes back as a string
      // object, not as a number.
      std::string text;
      value.as_text(text);
      return (new KOF_String)->KOF_init_from_text_encoding_type(text, 2);
    }
  }
}

// The stored form of an object: strings, byte arrays and object arrays of
// those (nested); false for anything else.
bool value_for_object(ZQ_Root *object, KOF_Defaults_Value &value, int depth = 0) {
  // The depth limit ends the recursion for an array that contains itself. The outermost object has
  // depth 0, so an element at depth 65 is refused, and with it the whole value.
  if (!object || depth > 64) return false;
  if (object->KOF_is_kind_of_class(KOF_Bytes_Implementation::KOF_class_record())) {
    auto *bytes = static_cast<KOF_Bytes_Implementation *>(object);
    value = KOF_Defaults_Value::data(bytes->elements, bytes->length);
    return true;
  }
  if (object->KOF_is_kind_of_class(KOF_String_Implementation::KOF_class_record())) {
    value = KOF_Defaults_Value::string(static_cast<KOF_String_Implementation *>(object)->KOF_utf8_value());
    return true;
  }
  if (object->KOF_is_kind_of_class(KOF_Object_Array_Implementation::KOF_class_record())) {
    auto *array = static_cast<KOF_Object_Array_Implementation *>(object);
    // Elements are converted into a separate vector and `value` is assigned only at the end. A
    // single null or unsupported element therefore refuses the whole array and leaves `value` as
    // it was.
    std::vector<KOF_Defaults_Value> items(array->length);
    for (uint32_t i = 0; i < array->length; ++i)
      if (!value_for_object(array->elements[i], items[i], depth + 1)) return false;
    value = KOF_Defaults_Value::array(std::move(items));
    return true;
  }
  return false;
}

}  // namespace

ZQ_Root *KOF_User_Defaults::KOF_object_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  if (!ZQ_value_for_key(key_text(key), value)) return nullptr;
  ZQ_Root *object = new_object_for_value(value);
  // Hands the new object's only reference to the autorelease mechanism, so a caller who wants to
  // keep the object has to retain it.
  if (object) object->KOF_autorelease();
  return object;
}

KOF_Bytes *KOF_User_Defaults::KOF_bytes_for_key(KOF_String *key) {
  KOF_Defaults_Value value;
  // Only a value stored as data is accepted; text is not converted to bytes, and null is returned
  // for it as for a missing key.
  if (!ZQ_value_for_key(key_text(key), value) || value.kind != KOF_Defaults_Value::k_data)
    return nullptr;
  auto *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(value.bytes.size()));
  if (!value.bytes.empty()) std::memcpy(bytes->elements, value.bytes.data(), value.bytes.size());
  bytes->KOF_autorelease();
  return bytes;
}

void KOF_User_Defaults::KOF_set_double_for_key(double value, KOF_String *key) {
  // Stored as text, unlike ZQ_set_float_for_key of this class, which stores a real number.
  ZQ_set_object_for_key(KOF_Defaults_Value::string(zq_defaults::real_text(value)), key_text(key));
}

void KOF_User_Defaults::KOF_set_object_for_key(ZQ_Root *object, KOF_String *key) {
  if (!object) return ZQ_remove_object_for_key(key_text(key));
  KOF_Defaults_Value value;
  // The store is touched only when the whole object could be converted. Otherwise a warning goes
  // to the console and the value already under the key stays.
  if (value_for_object(object, value)) return ZQ_set_object_for_key(value, key_text(key));
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      ZQ_SEL("KOF_set_object:for_key:"), object,
      KOF_note("Only strings, byte arrays and arrays of those can be stored in the defaults, nothing stored."));
}

void KOF_User_Defaults::KOF_set_bytes_for_key(KOF_Bytes *value, KOF_String *key) {
  if (!value) return ZQ_remove_object_for_key(key_text(key));
  ZQ_set_object_for_key(KOF_Defaults_Value::data(value->elements, value->length), key_text(key));
}

void KOF_User_Defaults::KOF_remove_object_for_key(KOF_String *key) {
  ZQ_remove_object_for_key(key_text(key));
}

uint8_t KOF_User_Defaults::get_KOF_does_debug_logging() {
  KOF_Defaults_Value value;
  return ZQ_value_for_key(k_debug_logging_key, value) && value.as_bool() ? 1 : 0;
}

// ---- Suite defaults -----------------------------------------------------------

KOF_Domain_Defaults *KOF_Domain_Defaults::get_KOF_suite_defaults() {
  // The suite is added after KOF_init because KOF_init clears it. With it added, reads through
  // this object fall back on the same domain its writes go to.
  static KOF_Domain_Defaults *const shared = [] {
    auto *made = (new KOF_Domain_Defaults)->KOF_init();
    made->ZQ_add_suite_named(KOF_suite_name);
    return made;
  }();
  return shared;
}

KOF_Domain_Defaults *KOF_Domain_Defaults::KOF_init() {
  KOF_User_Defaults::KOF_init();
  set_up_domain_defaults();
  return this;
}

// The store changes the suite domain under its lock, so two writers never
// lose each other's keys.
void KOF_Domain_Defaults::ZQ_set_object_for_key(const KOF_Defaults_Value &value,
                                                 std::string_view key) {
  // Reads still ask the application's domain first, so a value written here stays hidden from an
  // application that holds the same key itself.
  zq_defaults::set_value_for_key(KOF_suite_name, key, value);
}

void KOF_Domain_Defaults::ZQ_remove_object_for_key(std::string_view key) {
  zq_defaults::remove_value_for_key(KOF_suite_name, key);
}

void KOF_Domain_Defaults::ZQ_set_bool_for_key(bool value, std::string_view key) {
  // Stored as the text "1" or "0", where the base class stores a boolean number.
  ZQ_set_object_for_key(KOF_Defaults_Value::string(value ? "1" : "0"), key);
}

void KOF_Domain_Defaults::ZQ_set_integer_for_key(int64_t value, std::string_view key) {
  // Cut to the low 32 bits before it is written, matching the range KOF_integer_for_key returns:
  // 4294967301 is stored as "5".
  int32_t cut = int32_t(uint32_t(uint64_t(value)));
  ZQ_set_object_for_key(KOF_Defaults_Value::string(std::to_string(cut)), key);
}

void KOF_Domain_Defaults::ZQ_set_float_for_key(float value, std::string_view key) {
  ZQ_set_object_for_key(KOF_Defaults_Value::string(zq_defaults::float_text(value)), key);
}

// ---- Standard defaults ------------------------------------------------------

KOF_Standard_Defaults *KOF_Standard_Defaults::KOF_init() {
  KOF_User_Defaults::KOF_init();
  return this;
}

void KOF_user_defaults_class_setup(int32_t mode) {
  // Acts on mode 1 only. The once flag gives a repeated call, or one that comes after a KOF_init,
  // no further effect.
  if (mode == 1) set_up_user_defaults();
}

void KOF_domain_defaults_class_setup(int32_t mode) {
  if (mode == 1) set_up_domain_defaults();
}

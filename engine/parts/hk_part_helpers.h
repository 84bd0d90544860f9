// Helpers the part classes and the kinds above them share: key tables from
// names, the console's reports, and the dictionary coder behind a keyed
// coder.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace hk_parts {

// A new key table (kept for the life of the process) from names.
inline KOF_String_List *make_key_table(const char *const *names, uint32_t count) {
  std::vector<KOF_C_String> records(count);
  for (uint32_t i = 0; i < count; ++i)
    records[i] = KOF_C_String{names[i], static_cast<uint32_t>(std::strlen(names[i]))};
  return KOF_string_list_from_records(records.data(), count);
}

inline KOF_String_List *make_key_table(std::initializer_list<const char *> names) {
  return make_key_table(names.begin(), static_cast<uint32_t>(names.size()));
}

inline KOF_String_List *make_placeholder_table() { return make_key_table({"placeholder"}); }

inline KOT_Dictionary_Coder *dictionary_coder(KOF_Keyed_Coder *coder) {
  return dynamic_cast<KOT_Dictionary_Coder *>(coder);
}

inline void need_to_overload(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, object,
                                                                                 KOF_note(note));
}

// The report of an interface's base operation: the class that takes the
// interface on provides the operation by design, so the report means one
// left it out.
inline void interface_need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  need_to_overload(selector, object, "Provided by the class that takes the interface on.");
}

// A new object of the class (or of the loaded class of the name) when it
// is of kind T, else a new T; nothing is initialised here.
template <typename T>
T *new_of_class_or(ZQ_Class *cls, const char *name) {
  if (!cls && name) cls = KOF_class_from_name(name);
  if (cls) {
    ZQ_Root *object = cls->KOF_alloc();
    if (auto *typed = dynamic_cast<T *>(object)) return typed;
    if (object) object->KOF_release();
  }
  return new T;
}

inline void fix_algorithm(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object,
                                                                                      KOF_note(note));
}

// Reads the object under `key` into `field`, which keeps its object
// whatever the archive holds: the decode takes a reference of its own and
// what it answers in the field's place (another class, nothing) is dropped.
inline void decode_in_place(KOF_Keyed_Coder *coder, ZQ_Root *field, KOF_String *key, uint32_t *status) {
  if (!field) return;
  field->KOF_retain();
  if (ZQ_Root *read = coder->KOF_decode_object_for_key_status(field, key, status)) read->KOF_release();
}

// A new string holding a copy of the characters.
inline KOF_String *new_string(const char *characters, uint32_t length) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(length + 1);
  if (length) s->KOF_append_characters_length(characters, length);
  return s;
}
inline KOF_String *new_string(const char *text) {
  return new_string(text, static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace hk_parts

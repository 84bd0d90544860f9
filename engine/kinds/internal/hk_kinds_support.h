// Key tables of the kinds: a table made from names (kept for the life of
// the process) and the placeholder table of classes that archive nothing.
#pragma once

#include "foundation/collections/kof_string_list.h"

#include <cstring>
#include <initializer_list>

namespace hk_kinds {

inline KOF_String_List *make_key_table(std::initializer_list<const char *> names) {
  KOF_C_String records[16];
  uint32_t count = 0;
  for (const char *name : names) {
    if (count == 16) break;
    records[count++] = KOF_C_String{name, static_cast<uint32_t>(std::strlen(name))};
  }
  return KOF_string_list_from_records(records, count);
}

inline KOF_String_List *make_placeholder_table() { return make_key_table({"placeholder"}); }

}  // namespace hk_kinds

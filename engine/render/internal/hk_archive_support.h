// Archive helpers of the mapping classes: unit pairs through the
// dictionary coder's unsigned-pair values, and a key table from names.
#pragma once

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <mutex>

namespace hk_archive {

inline KOF_String_List *make_key_table(const char *const *names, uint32_t count) {
  KOF_C_String records[32];
  for (uint32_t i = 0; i < count && i < 32; ++i)
    records[i] = KOF_C_String{names[i], static_cast<uint32_t>(std::strlen(names[i]))};
  return KOF_string_list_from_records(records, count);
}

inline void encode_unit(KOF_Keyed_Coder *coder, KOF_Unit unit, KOF_String *key, KOF_Unit default_unit) {
  coder->KOF_encode_unit_for_key_default(unit, key, default_unit);
}

inline KOF_Unit decode_unit(KOF_Keyed_Coder *coder, KOF_Unit default_unit, KOF_String *key,
                            uint32_t *status = nullptr) {
  uint32_t ignored = 0;
  return coder->KOF_decode_unit_for_key_status(default_unit, key, status ? status : &ignored);
}

}  // namespace hk_archive

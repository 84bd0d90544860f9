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
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!dictionary) return;
  dictionary->KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair{unit.kind, unit.code}, key,
                                                       KOT_Unsigned_Pair{default_unit.kind, default_unit.code});
}

inline KOF_Unit decode_unit(KOF_Keyed_Coder *coder, KOF_Unit default_unit, KOF_String *key,
                            uint32_t *status = nullptr) {
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!dictionary) return default_unit;
  uint32_t ignored = 0;
  KOT_Unsigned_Pair pair = dictionary->KOT_decode_unsigned_pair_for_key_status(
      KOT_Unsigned_Pair{default_unit.kind, default_unit.code}, key, status ? status : &ignored);
  return KOF_Unit{pair.dimension, pair.unit};
}

}  // namespace hk_archive

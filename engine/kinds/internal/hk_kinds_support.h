// Key tables of the kinds: a table made from names (kept for the life of
// the process) and the placeholder table of classes that archive nothing;
// and the keeper every kind's once-made tables (keys, placeholders, edit
// descriptor, class record) go through.
#pragma once

#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace hk_kinds {

using hk_parts::make_key_table;
using hk_parts::make_placeholder_table;

// What `make` answers, made on the first call from its site and kept for
// the life of the process (the first call's arguments win; safe across
// threads). Each lambda is its own site, so every table keeps its own value.
template <class Make>
const auto &kept(Make make) {
  static const auto value = make();
  return value;
}

// The placeholder tables of the `N` classes of a kind that archive nothing.
template <std::size_t N>
struct Placeholder_Tables {
  KOF_String_List *tables[N];
  Placeholder_Tables() {
    for (KOF_String_List *&t : tables) t = make_placeholder_table();
  }
  KOF_String_List *operator[](int which) const { return tables[which]; }
};

// The edit descriptor of a kind, described under the run mode of the moment.
inline HK_Kind_Descriptor *describe_edit(const char *edit_class, uint8_t finish) {
  return HK_describe_kind(edit_class, finish, static_cast<uint32_t>(KOT_run_mode()));
}

}  // namespace hk_kinds

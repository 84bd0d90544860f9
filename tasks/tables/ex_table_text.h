// Small helpers the chart-task table sources share: packed table lengths,
// header texts and the data sets' descriptions as column titles.
#pragma once

#include "engine/tables/hk_table_data.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "tasks/data/ex_data.h"

#include <string_view>

namespace ex_tables {

// A row count without limit.
inline constexpr uint32_t k_no_row_limit = 0xFFFFFFFFu;

inline uint64_t packed(uint32_t columns, uint32_t rows) { return HK_table_index(columns, rows); }

inline void set_text(KOF_Widestring *text, std::string_view value) {
  if (text) text->KOF_set_from_utf8(value);
}

// The description of a data set into a wide string (nothing without one).
inline void copy_description(KOF_Widestring *title, EX_Data *data) {
  if (title && data) title->KOF_set_from_utf8(KOF_view(data->get_EX_description_string()));
}

// Replaces the data set's description with the title's text.
inline void replace_description(EX_Data *data, KOF_Widestring *title) {
  if (!data || !title) return;
  KOF_String *text = KOF_new_string(title->KOF_utf8_value());
  data->set_EX_description_string(text);
  text->KOF_release();
}

}  // namespace ex_tables

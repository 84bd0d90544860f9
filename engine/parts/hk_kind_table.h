// The kind table: one row per edit class of the engine, the data each edit
// class's describing function fills its descriptor from.
#pragma once

#include <cstdint>

class HK_Kind_Descriptor;

// The row of an edit class, nil when the table has none.
struct HK_Kind_Row;
const HK_Kind_Row *HK_kind_row_named(const char *edit_class_name);
// The edit class named by the table's row at the index; nil past the last.
const char *HK_kind_row_edit_class_at(uint32_t index);

// The describing function: a new descriptor (the caller owns it) filled
// from the row, editor class names only in run mode 2, finished when
// `finish` is 1. Nil for a class without a row.
HK_Kind_Descriptor *HK_describe_kind(const char *edit_class_name, uint8_t finish, uint32_t run_mode);

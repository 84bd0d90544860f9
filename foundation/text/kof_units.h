// Units of measure: the unit look-up functions over the constant unit
// tables, and KOF_Units, which loads the names into wide-string lists and
// decorates value texts with units.
#pragma once

#include "foundation/core/zq_root.h"

// A unit: its quantity kind code and its unit code within the kind.
struct KOF_Unit {
  uint32_t kind;
  uint32_t code;
};

extern "C" {
KOF_Unit KOF_make_unit(uint32_t kind, uint32_t code);
// Index of a kind code in the kind table (0-11), -1 for any other code
// (the layout kind 10001 has no kind row).
int32_t KOF_unit_kind_index_for_code(uint32_t kind);
// The kind code of a kind-table row, 0 past the last row.
uint32_t KOF_unit_kind_code_at_index(uint32_t index);
// The unit's row in its kind's table; -1 when unrecognised, except that
// Uno and Byte map codes they do not carry to row 0.
int32_t KOF_unit_index_in_kind(KOF_Unit unit);
// The unit code of a row; 0 past the last row or for a kind without table.
uint32_t KOF_unit_code_at_index(uint32_t kind, uint32_t row);
// One-time set-up of the units module: with mode 1, marks the unit
// tables and the kind table available (once).
void KOF_units_class_setup(int32_t mode);
// Whether the set-up has run (from the entry, a look-up or a KOF_Units).
uint8_t KOF_units_tables_available(void);
}

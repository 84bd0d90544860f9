// The constant tables of units of measure, shared by the unit look-up
// functions and KOF_Units. Private to the text module.
#pragma once

#include <cstdint>

struct KOF_Unit_Row {
  uint32_t code;
  const char *singular;
  const char *plural;
  const char *abbreviation;
  const char *plural_abbreviation;
  // 0 value alone; 1 value, blank, symbol; 2 symbol, blank, value;
  // 3 symbol then value; other codes append nothing.
  uint32_t placement;
  // Up to six characters, zero-terminated; empty when the first is 0.
  uint32_t symbol[7];
};

struct KOF_Unit_Table {
  uint32_t kind;
  const KOF_Unit_Row *rows;
  uint32_t count;
};

constexpr uint32_t KOF_UNIT_KIND_COUNT = 12;
constexpr uint32_t KOF_UNIT_TABLE_COUNT = 12;
// The kind codes of the system.
constexpr uint32_t KOF_UNIT_KIND_NONE = 0;
constexpr uint32_t KOF_UNIT_KIND_LENGTH = 1;
constexpr uint32_t KOF_UNIT_KIND_WEIGHT = 2;
constexpr uint32_t KOF_UNIT_KIND_TEMPERATURE = 3;
constexpr uint32_t KOF_UNIT_KIND_TIME = 4;
constexpr uint32_t KOF_UNIT_KIND_ELECTRICAL_POTENTIAL = 31;
constexpr uint32_t KOF_UNIT_KIND_CURRENCY = 101;
constexpr uint32_t KOF_UNIT_KIND_ANGLE = 201;
constexpr uint32_t KOF_UNIT_KIND_UNO = 1001;
constexpr uint32_t KOF_UNIT_KIND_BYTE = 1002;
constexpr uint32_t KOF_UNIT_KIND_HISTOGRAM = 9002;
constexpr uint32_t KOF_UNIT_KIND_CATEGORICAL = 9003;
constexpr uint32_t KOF_UNIT_KIND_LAYOUT = 10001;

// The kind table: {kind code, name}, twelve rows.
struct KOF_Unit_Kind_Row {
  uint32_t code;
  const char *name;
};
extern const KOF_Unit_Kind_Row KOF_unit_kind_rows[KOF_UNIT_KIND_COUNT];
// Tables 1 to 12 at indices 0 to 11: Length, Weight, Temperature, Time,
// Currency, Angle, Uno, Byte, Histogram, Categorical, Electrical Potential,
// layout.
extern const KOF_Unit_Table KOF_unit_tables[KOF_UNIT_TABLE_COUNT];

// The table of a kind code, nil for kind 0 and unknown kinds.
const KOF_Unit_Table *KOF_unit_table_for_kind(uint32_t kind);
// Index 0-11 of the kind's table in KOF_unit_tables, -1 when none.
int32_t KOF_unit_table_index_for_kind(uint32_t kind);

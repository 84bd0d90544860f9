/*
 * Holds the names, abbreviations, symbols and placement codes of the units of measure as constant
 * arrays, one per kind, and finds a kind's table by its code. Each array is wrapped with its kind
 * code and row count into KOF_unit_tables, which the look-up functions scan; KOF_unit_kind_rows
 * names the kinds separately. Unit codes are unique only within one table, so a unit is identified
 * by kind and code together: 11 is the meter, the gram, the day, the byte and the volt. Row
 * position matters too, because KOF_Units keeps its name lists in row order.
 */
#include "foundation/text/kof_unit_tables.h"

namespace {
using Unit_Row = KOF_Unit_Row;

// Length
const Unit_Row k_rows_length[] = {
    {6, "nanometer", "nanometers", "nm", "nm", 1, {0x339A, 0}},
    {7, "micron", "microns", "um", "um", 1, {0x00B5, 0x006D, 0}},
    {8, "millimeter", "millimeters", "mm", "mm", 1, {0x339C, 0}},
    {9, "centimeter", "centimeters", "cm", "cm", 1, {0x339D, 0}},
    {10, "decimeter", "decimeters", "dm", "dm", 1, {0}},
    {11, "meter", "meters", "m", "m", 1, {0x217F, 0}},
    {14, "kilometer", "kilometers", "km", "km", 1, {0x339E, 0}},
    {33, "inch", "inches", "in", "ins", 1, {0x2033, 0}},
    {35, "foot", "feet", "ft", "ft", 1, {0x2032, 0}},
    {36, "yard", "yard", "yd", "yrds", 1, {0}},
    {39, "mile", "miles", "m", "m", 1, {0}},
    {101, "point", "points", "pt", "pts", 1, {0}},
    {102, "pica", "picas", "pc", "pc", 1, {0}},
};
// Weight
const Unit_Row k_rows_weight[] = {
    {7, "microgram", "micrograms", "ug", "ug", 1, {0x338D, 0}},
    {8, "milligram", "milligrams", "mg", "mg", 1, {0x338E, 0}},
    {9, "centigram", "centigrams", "cg", "cg", 1, {0}},
    {10, "decigram", "decigrams", "dg", "dg", 1, {0}},
    {11, "gram", "grams", "g", "g", 1, {0x0047, 0}},
    {12, "decagram", "decagrams", "dag", "dag", 1, {0}},
    {13, "hectogram", "hectograms", "hg", "hg", 1, {0}},
    {14, "kilogram", "kilograms", "kg", "kg", 1, {0x338F, 0}},
    {15, "metric ton", "metric tons", "t", "t", 1, {0}},
    {33, "ounce", "ounces", "oz", "ozs", 1, {0}},
    {34, "pound", "pounds", "lb", "lbs", 1, {0x0023, 0}},
    {35, "stone", "stones", "st", "st", 1, {0}},
    {38, "ton", "tons", "t", "t", 1, {0}},
    {39, "imperial ton", "imperial tons", "t", "t", 1, {0}},
    {102, "carat", "carats", "ct", "ct", 1, {0}},
    {103, "atomic mass unit", "atomic mass units", "amu", "amu", 1, {0x3372, 0}},
};
// Temperature
const Unit_Row k_rows_temperature[] = {
    {1, "kelvin", "kelvin", "K", "K", 1, {0x212A, 0}},
    {21, "celsius", "celsius", "C", "C", 1, {0x2103, 0}},
    {22, "fahrenheit", "fahrenheit", "F", "F", 1, {0x2109, 0}},
};
// Time
const Unit_Row k_rows_time[] = {
    {1, "nanosecond", "nanoseconds", "ns", "ns", 1, {0x33B1, 0}},
    {2, "microsecond", "microseconds", "micros", "micros", 1, {0x33B2, 0}},
    {3, "millisecond", "milliseconds", "ms", "ms", 1, {0x33B3, 0}},
    {4, "second", "seconds", "sec", "secs", 1, {0}},
    {5, "minute", "minutes", "min", "mins", 1, {0}},
    {6, "hour", "hours", "hr", "hrs", 1, {0}},
    {11, "day", "days", "day", "days", 1, {0}},
    {12, "week", "weeks", "wk", "wks", 1, {0}},
    {13, "month", "months", "mth", "mths", 1, {0}},
    {14, "quarter", "quarters", "qtr", "qtrs", 1, {0}},
    {15, "year", "years", "yr", "yrs", 1, {0}},
};
// Currency
const Unit_Row k_rows_currency[] = {
    {1, "US dollar", "US dollar", "USD", "USD", 3, {0x0024, 0}},
    {2, "Euro", "Euro", "EUR", "EUR", 2, {0x20AC, 0}},
    {3, "Japanese yen", "Japanese yen", "JPY", "JPY", 2, {0x00A5, 0}},
    {4, "Pound sterling", "Pound sterling", "GBP", "GBP", 2, {0x00A3, 0}},
    {5, "Australian dollar", "Australian dollar", "AUD", "AUD", 2, {0}},
    {6, "Canadian dollar", "Canadian dollar", "CAD", "CAD", 2, {0}},
    {7, "Swiss franc", "Swiss franc", "CHF", "CHF", 2, {0}},
    {8, "Renminbi", "Renminbi", "CNY", "CNY", 2, {0x5143, 0}},
    {9, "Hong Kong dollar", "Hong Kong dollar", "HKD", "HKD", 2, {0}},
    {10, "New Zealand dollar", "New Zealand dollar", "NZD", "NZD", 2, {0}},
    {11, "Swedish krona", "Swedish krona", "SEK", "SEK", 1, {0x006B, 0x0072, 0}},
    {12, "South Korean won", "South Korean won", "KRW", "KRW", 2, {0x20A9, 0}},
    {13, "Sinapore dollar", "Sinapore dollar", "SGD", "SGD", 2, {0}},
    {14, "Norwegian krone", "Norwegian krone", "NOK", "NOK", 2, {0}},
    {15, "Mexican peso", "Mexican peso", "MXN", "MXN", 2, {0}},
    {16, "Indian rupee", "Indian rupee", "INR", "INR", 2, {0x20B9, 0}},
    {17, "Russian ruble", "Russian ruble", "RUB", "RUB", 2, {0x20BD, 0}},
    {18, "South African rand", "South African rand", "ZAR", "ZAR", 2, {0x0052, 0}},
    {19, "Turkish lira", "Turkish lira", "TRY", "TRY", 2, {0x20BA, 0}},
    {20, "Brazillian real", "Brazillian real", "BRL", "BRL", 2, {0}},
    {21, "New Taiwan dollar", "New Taiwan dollar", "TWD", "TWD", 3, {0x004E, 0x0054, 0x0024, 0}},
    {22, "Danish krone", "Danish krone", "DDK", "DDK", 2, {0}},
    {23, "Polish zloty", "Polish zloty", "PLN", "PLN", 2, {0}},
    {24, "Thai baht", "Thai baht", "THB", "THB", 2, {0x0E3F, 0}},
    {25, "Indonesian rupiah", "Indonesian rupiah", "IDR", "IDR", 2, {0}},
    {26, "Hungarian forint", "Hungarian forint", "HUF", "HUF", 2, {0}},
    {27, "Czech koruna", "Czech koruna", "CZK", "CZK", 2, {0}},
    {28, "Israeli new shekel", "Israeli new shekel", "ILS", "ILS", 2, {0x20AA, 0}},
    {29, "Chilean peso", "Chilean peso", "CLP", "CLP", 2, {0}},
    {30, "Phillippine peso", "Phillippine peso", "PHP", "PHP", 2, {0x20B1, 0}},
    {31, "UAE dirham", "UAE dirham", "AED", "AED", 2, {0}},
    {32, "Columbian peso", "Columbian peso", "COP", "COP", 2, {0}},
    {33, "Saudi riyal", "Saudi riyal", "SAR", "SAR", 2, {0xFDFC, 0}},
    {34, "Malaysian ringgit", "Malaysian ringgit", "MYR", "MYR", 2, {0}},
    {35, "Romanian leu", "Romanian leu", "RON", "RON", 2, {0x004C, 0}},
    {36, "Mongolia tugrik", "Mongolia tugrik", "MNT", "MNT", 2, {0x20AE, 0}},
    {37, "Laos Kip", "Laos Kip", "LAK", "LAK", 2, {0x20AD, 0}},
    {101, "Cent", "Cent", "Cent", "Cent", 2, {0x00A2, 0}},
    {102, "German Penny", "German Penny", "pf", "pf", 2, {0x20B0, 0}},
    {501, "French franc", "French franc", "ff", "ff", 2, {0x20A3, 0}},
    {502, "Italian Lira", "Italian Lira", "lira", "lira", 2, {0x20A4, 0}},
    {503, "Greek Drachma", "Greek Drachma", "drachma", "drachma", 2, {0x20AF, 0}},
};
// Angle
const Unit_Row k_rows_angle[] = {
    {5, "radian", "radians", "rad", "rads", 1, {0x33AD, 0}},
    {8, "degree", "degrees", "deg", "degs", 1, {0x00B0, 0}},
};
// Uno
const Unit_Row k_rows_uno[] = {
    {1, "parts per quadrillion", "parts per quadrillion", "ppq", "ppq", 1, {0}},
    {2, "parts per trillion", "parts per trillion", "ppt", "ppt", 1, {0}},
    {3, "parts per billion", "parts per billion", "ppb", "ppb", 1, {0}},
    {4, "parts per million", "parts per million", "ppm", "ppm", 1, {0}},
    {5, "basis point", "basis point", "bp", "bp", 1, {0x2031, 0}},
    {6, "per mille", "per mille", "per mil", "per mil", 1, {0x2030, 0}},
    {7, "percent", "percent", "%", "%", 1, {0x0025, 0}},
    {8, "parts per ten", "parts per ten", "ppt", "ppt", 1, {0x2152, 0}},
    {9, "one", "one", "one", "ones", 1, {0}},
    {10, "ten", "ten", "ten", "tens", 1, {0}},
    {11, "hundred", "hundred", "hund", "hund", 1, {0}},
    {12, "thousand", "thousand", "thous", "thous", 1, {0x004B, 0}},
    {13, "ten thousand", "ten thousand", "ten thous", "ten thous", 1, {0}},
    {14, "million", "million", "mil", "mil", 1, {0x004D, 0}},
    {15, "billion", "billion", "bil", "bil", 1, {0x0042, 0}},
    {16, "trillion", "trillion", "tril", "tril", 1, {0x0054, 0}},
    {17, "quadrillion", "quadrillion", "quadril", "quadril", 1, {0x0051, 0}},
};
// Byte
const Unit_Row k_rows_byte[] = {
    {11, "byte", "bytes", "B", "B", 1, {0}},
    {14, "kilobyte", "kilobytes", "kB", "kB", 1, {0}},
    {15, "megabyte", "megabytes", "MB", "MB", 1, {0}},
    {16, "gigabyte", "gigabytes", "GB", "GB", 1, {0}},
    {17, "terabyte", "terabytes", "TB", "TB", 1, {0}},
    {18, "petabyte", "petabytes", "PB", "PB", 1, {0}},
    {19, "exabyte", "exabytes", "EB", "EB", 1, {0}},
    {20, "zettabyte", "zettabytes", "ZB", "ZB", 1, {0}},
    {21, "yottabyte", "yottabytes", "YB", "YB", 1, {0}},
    {64, "kibibyte", "kibibytes", "kiB", "kiB", 1, {0}},
    {65, "mebibyte", "mebibytes", "MiB", "MiB", 1, {0}},
    {66, "gibibyte", "gibibytes", "GiB", "GiB", 1, {0}},
    {67, "tebibyte", "tebibytes", "TiB", "TiB", 1, {0}},
    {68, "pebibyte", "pebibytes", "PiB", "PiB", 1, {0}},
    {69, "exbibyte", "exbibytes", "EiB", "EiB", 1, {0}},
    {70, "zebiabyte", "zebiabytes", "ZiB", "ZiB", 1, {0}},
    {71, "yobiabyte", "yobiabytes", "YiB", "YiB", 1, {0}},
};
// Histogram
const Unit_Row k_rows_histogram[] = {
    {1, "Sample Per Bin", "Samples Per Bin", "s/b", "s/b", 1, {0}},
    {2, "Frequency", "Frequency", "s/b", "s/b", 1, {0}},
    {3, "Count", "Count", "#", "#", 1, {0x0023, 0}},
};
// Categorical
const Unit_Row k_rows_categorical[] = {
    {1, "Nominal", "Nominal", "cat", "cat", 1, {0}},
    {2, "Ordinal", "Ordinal", "ord", "ord", 1, {0}},
    {3, "Dichotomous", "Dichotomous", "y/n", "y/n", 1, {0}},
    {4, "integer", "Integer", "int", "int", 1, {0x2124, 0}},
    {6, "Whole Number", "Whole Number", "whole", "whole", 1, {0x2115, 0x2080, 0}},
    {5, "Natural Number", "Natural Number", "nat", "nat", 1, {0x2115, 0x2081, 0}},
};
// Electrical Potential
const Unit_Row k_rows_electrical_potential[] = {
    {6, "nanovolt", "nanovolts", "nV", "nV", 1, {0x006E, 0x0056, 0}},
    {7, "microvolt", "microvolts", "uV", "uV", 1, {0x00B5, 0x0056, 0}},
    {8, "millivolt", "millivolts", "mV", "mV", 1, {0x006D, 0x0056, 0}},
    {9, "centivolt", "centivolts", "cV", "cV", 1, {0x0063, 0x0056, 0}},
    {10, "decivolt", "decivolts", "dV", "dV", 1, {0x0064, 0x0056, 0}},
    {11, "volt", "volts", "V", "V", 1, {0x0056, 0}},
    {14, "kilovolt", "kilovolts", "kV", "kV", 1, {0x006B, 0x0056, 0}},
    {15, "megavolt", "megavolts", "MV", "MV", 1, {0x004D, 0x0056, 0}},
};
// layout
const Unit_Row k_rows_layout[] = {
    {1, "column", "column", "col", "cols", 3, {0x0023, 0}},
    {2, "column", "columns", "col", "cols", 3, {0x0023, 0}},
    {3, "row", "row", "row", "rows", 3, {0x0023, 0}},
    {4, "row", "rows", "row", "rows", 3, {0x0023, 0}},
    {5, "page", "page", "page", "pages", 3, {0x0023, 0}},
    {6, "page", "pages", "page", "pages", 3, {0x0023, 0}},
    {7, "tile", "tile", "tile", "tiles", 3, {0x0023, 0}},
    {8, "tile", "tiles", "tile", "tiles", 3, {0x0023, 0}},
    {9, "sample", "sample", "sample", "samples", 3, {0x0023, 0}},
    {10, "sample", "samples", "sample", "samples", 3, {0x0023, 0}},
    {11, "maximum sample", "maximum sample", "maximum sample", "maximum samples", 3, {0x0023, 0}},
    {12, "maximum sample", "maximum samples", "maximum sample", "maximum samples", 3, {0x0023, 0}},
    {13, "bit of byte", "bits of byte", "b", "b", 1, {0}},
    {14, "bit of byte (hex)", "bits of byte (hex)", "b", "b", 1, {0}},
    {15, "bit (hex)", "bits (hex)", "b", "b", 1, {0}},
};

// Takes the array by reference so that the template deduces N from its bound and the count can't
// drift from the rows; a plain pointer parameter would lose that length. The temperature array
// gives N = 3 and the length array N = 13, and a row added to either raises its count with no
// other edit here. Being constexpr, it lets KOF_unit_tables be filled at compile time, so look-ups
// also work from other objects' static initialisers.
template <uint32_t N>
constexpr KOF_Unit_Table table(uint32_t kind, const Unit_Row (&rows)[N]) {
  // Only the address of the rows is kept, not a copy, so the array has to outlive the table. The
  // arrays above have static storage and last for the whole run. Nothing checks the kind against
  // the rows, so each call has to pair them correctly.
  return KOF_Unit_Table{kind, rows, N};
}

}  // namespace

// Position here is the index that KOF_unit_kind_index_for_code answers and the element number in
// the kind_names list of KOF_Units. It isn't an index into KOF_unit_tables, although both arrays
// have twelve entries: Currency is at 5 here and at 4 there, since the row for kind 0 shifts the
// others by one. Kind 0 has a name but no units, and the layout kind has units but no name. Each
// row needs a non-null name because KOF_load_unit_names takes its strlen.
const KOF_Unit_Kind_Row KOF_unit_kind_rows[KOF_UNIT_KIND_COUNT] = {
    {KOF_UNIT_KIND_NONE, "No Dimension"},
    {KOF_UNIT_KIND_LENGTH, "Length"},
    {KOF_UNIT_KIND_WEIGHT, "Weight"},
    {KOF_UNIT_KIND_TEMPERATURE, "Temperature"},
    {KOF_UNIT_KIND_TIME, "Time"},
    {KOF_UNIT_KIND_CURRENCY, "Currency"},
    {KOF_UNIT_KIND_ANGLE, "Angle"},
    {KOF_UNIT_KIND_UNO, "Uno"},
    {KOF_UNIT_KIND_BYTE, "Byte"},
    {KOF_UNIT_KIND_HISTOGRAM, "Histogram"},
    {KOF_UNIT_KIND_CATEGORICAL, "Categorical"},
    {KOF_UNIT_KIND_ELECTRICAL_POTENTIAL, "Electrical Potential"},
};

// The order is relied on outside this array: the table numbers 1 to 12 of the symbol functions are
// these indices plus one, and unit_lists in KOF_Units uses the same first index. So table number 5
// is index 4, Currency. An entry left out while the count stays the same would be filled with
// zeros, and its kind 0 would then match KOF_UNIT_KIND_NONE with null rows. An added kind needs a
// higher KOF_UNIT_TABLE_COUNT and a matching first dimension of unit_lists, which is written as a
// plain 12.
const KOF_Unit_Table KOF_unit_tables[KOF_UNIT_TABLE_COUNT] = {
    table(KOF_UNIT_KIND_LENGTH, k_rows_length),
    table(KOF_UNIT_KIND_WEIGHT, k_rows_weight),
    table(KOF_UNIT_KIND_TEMPERATURE, k_rows_temperature),
    table(KOF_UNIT_KIND_TIME, k_rows_time),
    table(KOF_UNIT_KIND_CURRENCY, k_rows_currency),
    table(KOF_UNIT_KIND_ANGLE, k_rows_angle),
    table(KOF_UNIT_KIND_UNO, k_rows_uno),
    table(KOF_UNIT_KIND_BYTE, k_rows_byte),
    table(KOF_UNIT_KIND_HISTOGRAM, k_rows_histogram),
    table(KOF_UNIT_KIND_CATEGORICAL, k_rows_categorical),
    table(KOF_UNIT_KIND_ELECTRICAL_POTENTIAL, k_rows_electrical_potential),
    table(KOF_UNIT_KIND_LAYOUT, k_rows_layout),
};

// Answers the position of the first table whose kind equals the argument; the kinds are distinct,
// so at most one can match. Kind 1 gives 0, kind 31 (electrical potential) gives 10 and kind 10001
// (layout) gives 11.
int32_t KOF_unit_table_index_for_kind(uint32_t kind) {
  // Kind codes run from 1 to 10001 with wide gaps and aren't in ascending order here, so they
  // can't serve as array indices themselves. The cast to a signed type loses nothing, as i is at
  // most 11.
  for (uint32_t i = 0; i < KOF_UNIT_TABLE_COUNT; ++i)
    if (KOF_unit_tables[i].kind == kind) return static_cast<int32_t>(i);
  // Reached for kind 0 and for any code without a table. The negative value leaves 0 free to mean
  // the first table, Length, so a caller has to test the sign before it indexes or casts to
  // unsigned.
  return -1;
}

// Pointer form of the same look-up, used by KOF_unit_index_in_kind and KOF_unit_code_at_index. The
// result points into the constant array, so it stays valid for the whole run and must not be
// freed.
const KOF_Unit_Table *KOF_unit_table_for_kind(uint32_t kind) {
  int32_t i = KOF_unit_table_index_for_kind(kind);
  // The sign is tested before the subscript because -1 would form an address in front of the
  // array, which a caller's null test would not catch. Kind 101 arrives here as 4 and yields the
  // currency table.
  return i < 0 ? nullptr : &KOF_unit_tables[i];
}

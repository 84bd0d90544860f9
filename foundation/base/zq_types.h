// Small records and forward declarations shared by every library.
#pragma once

#include <cstdint>

// A run of 8-bit characters handed over without a string object.
// No terminator is implied: exactly `length` characters are meant.
struct KOF_C_String {
  const char *char_c_array;
  uint32_t length;
};

// A range of indices, both ends included, passed by value (text ranges of
// the text facades); 0xFFFFFFFF in either end stands for the last index.
struct KOF_Interval {
  uint32_t start;
  uint32_t end;
};

// A moment (seconds since 1970) or a duration.
struct KOF_Time_Value {
  uint64_t second;
  uint64_t nanosecond;
};

// The type letter of a plain record passed by value through a selector
// table's thunks: '{' unless the record's header names it ('P' point,
// 'p' float point, 'R' rectangle, 'T' 3-D point).
template <class T>
struct ZQ_Record_Type_Letter {
  static constexpr char value = '{';
};

// Index meaning "not found" (and, in a string's table index, "not interned").
constexpr uint32_t KOF_NOT_FOUND = 0xFFFFFFFFu;

// An index range: first and last index (both inclusive, unsigned 32-bit),
// passed as one word: the first in the low 32 bits, the last in the high 32.
// It covers last - first + 1 elements.
typedef uint64_t KOF_Index_Range;

inline KOF_Index_Range KOF_make_range(uint32_t start, uint32_t end) {
  return (uint64_t(end) << 32) | start;
}

// A unit: its quantity kind code and its unit code within the kind.
struct KOF_Unit {
  uint32_t kind;
  uint32_t code;
};
// The same record where it names the quantity kind and unit of a mapping's
// values or an archived unit pair (dimension = kind, unit = code).
typedef KOF_Unit KOF_Dimension_Unit;

class ZQ_Root;
struct ZQ_Class;
struct ZQ_Selector_Record;
typedef const ZQ_Selector_Record *ZQ_Selector;

class KOF_Keyed_Coder;
class KOF_Collection;
class KOF_Bytes;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Stream;
class KOF_Console;
class KOF_Object_Array;
class KOF_Unsigned_Array;

// A small reader of XML property lists: dictionaries, arrays, strings,
// integers, reals, booleans, dates and data (kept as their text). Built on
// expat with document types, external entities and entity expansion off, so
// a property list from outside can neither reach files nor grow without
// bound. Nesting is limited; a malformed list is refused whole.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum ZQP_Plist_Kind : unsigned {
  ZQP_PLIST_STRING = 1,
  ZQP_PLIST_INTEGER = 2,
  ZQP_PLIST_REAL = 3,
  ZQP_PLIST_BOOLEAN = 4,
  ZQP_PLIST_DATE = 5,
  ZQP_PLIST_DATA = 6,
  ZQP_PLIST_ARRAY = 7,
  ZQP_PLIST_DICTIONARY = 8,
};

struct ZQP_Plist_Value {
  ZQP_Plist_Kind kind = ZQP_PLIST_STRING;
  std::string text;     // strings, dates, data; the written form of numbers
  double number = 0;    // integers, reals, booleans (1 or 0)
  std::vector<std::unique_ptr<ZQP_Plist_Value>> elements;  // arrays
  std::map<std::string, std::unique_ptr<ZQP_Plist_Value>> entries;  // dictionaries

  // The entry of a dictionary, or nil.
  const ZQP_Plist_Value *find(const std::string &key) const;
};

// The deepest nesting of arrays and dictionaries that is read.
constexpr unsigned ZQP_PLIST_MAXIMUM_DEPTH = 256;

// Parses the bytes; answers the root value, or nil with a description of
// the fault in `error` (when given).
std::unique_ptr<ZQP_Plist_Value> ZQP_parse_plist(const char *bytes, size_t length,
                                                 std::string *error = nullptr);

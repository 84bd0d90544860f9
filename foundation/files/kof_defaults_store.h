// The process's store of user defaults (included by .cpp files only).
//
// A domain is a named table of key -> value. Each persistent domain lives in
// one file, <config>/Quorvel/<domain>.defaults, where <config> is
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config. Domains
// are read on first use and written by zq_defaults::synchronize (and once
// more when the process exits), always to a temporary file beside the target
// that is then renamed into place.
//
// File format: a GLib key file (see kof_defaults_store.cpp for the value
// forms), every typed value reading back exactly, arrays and dictionaries
// nested to 64 levels. A file in the earlier line form ("<kind> <key>
// <value>" lines after "# Quorvel defaults 1") is still read, and written
// anew in the key-file form with the next write.
//
// Writers of one domain in several processes take a lock file beside it
// (".<domain>.defaults.lock"), read the file again and merge only their own
// changes before the atomic replace.
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One entry of a dictionary value, named as a pair's members. (A pair of
// a type not yet complete is refused by some compilers; a vector of it is
// not.)
struct KOF_Defaults_Entry;

struct KOF_Defaults_Value {
  enum Kind : uint8_t { k_string, k_data, k_integer, k_real, k_bool, k_array, k_dictionary };
  Kind kind = k_string;
  std::string bytes;  // the string's UTF-8 text or the data's bytes
  int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::vector<KOF_Defaults_Value> items;  // an array's values
  // A dictionary's entries, sorted by key, keys unique.
  std::vector<KOF_Defaults_Entry> entries;

  static KOF_Defaults_Value string(std::string_view text);
  static KOF_Defaults_Value data(const void *bytes, size_t length);
  static KOF_Defaults_Value integer_number(int64_t value);
  static KOF_Defaults_Value real_number(double value);
  static KOF_Defaults_Value boolean_number(bool value);
  static KOF_Defaults_Value array(std::vector<KOF_Defaults_Value> items);
  // Later entries of a key replace earlier ones.
  static KOF_Defaults_Value dictionary(std::vector<KOF_Defaults_Entry> entries);
  bool operator==(const KOF_Defaults_Value &other) const;

  // Readings that the typed getters use: numbers, booleans and number text
  // all read back; data reads as 0 or false.
  bool as_bool() const;
  int64_t as_integer() const;
  double as_double() const;
  // A string's text, or a number's text; false for data.
  bool as_text(std::string &text) const;
};

struct KOF_Defaults_Entry {
  std::string first;          // the key
  KOF_Defaults_Value second;  // its value
  bool operator==(const KOF_Defaults_Entry &other) const { return first == other.first && second == other.second; }
};

typedef std::map<std::string, KOF_Defaults_Value, std::less<>> KOF_Defaults_Domain;

namespace zq_defaults {

// A number's text held in place (no heap block): the longest shortest
// text of a double is 24 characters ("-2.2250738585072014e-308").
struct Number_Text {
  char characters[32];
  // Set by the writers below, once the text is written (a length set
  // before would be one more store in the way of each write).
  uint8_t length;
  const char *data() const { return characters; }
  size_t size() const { return length; }
  std::string_view view() const { return {characters, length}; }
  operator std::string_view() const { return view(); }
};

// The shortest C-locale text that reads back to the same double (float):
// std::to_chars' own text, in place.
inline Number_Text real_text(double value) {
  Number_Text text;
  const char *end = std::to_chars(text.characters, text.characters + sizeof text.characters, value).ptr;
  text.length = uint8_t(end - text.characters);
  return text;
}
inline Number_Text float_text(float value) {
  Number_Text text;
  const char *end = std::to_chars(text.characters, text.characters + sizeof text.characters, value).ptr;
  text.length = uint8_t(end - text.characters);
  return text;
}

// A domain name names a file: 1 to 200 bytes, no '/', no NUL, not
// beginning with '.'.
bool domain_name_is_valid(std::string_view name);
// The folder that holds the domain files (without a final '/').
std::string defaults_folder();

// The file form of a domain, and its reading (either form). Entries that
// cannot be read are skipped and counted in `refused` (a text that is no
// key file at all counts once); the answer is the number of entries read.
std::string format_domain(const KOF_Defaults_Domain &domain);
size_t parse_domain(std::string_view text, KOF_Defaults_Domain &domain, size_t &refused);

// Look-up and change of one key in one domain.
bool value_for_key(std::string_view domain, std::string_view key, KOF_Defaults_Value &value);
void set_value_for_key(std::string_view domain, std::string_view key, const KOF_Defaults_Value &value);
void remove_value_for_key(std::string_view domain, std::string_view key);

// Whole-domain read and replace.
bool copy_domain(std::string_view domain, KOF_Defaults_Domain &contents);
void replace_domain(std::string_view domain, const KOF_Defaults_Domain &contents);
void remove_domain(std::string_view domain);

// Writes every changed domain; domains without changes are read again on
// their next use. Answers false when a write failed (reported on the console).
bool synchronize();
// Drops every domain held in memory without writing (as if the process
// had just started).
void forget_all();

}  // namespace zq_defaults

#include "foundation/files/kof_defaults_store.h"

#include "foundation/base/kof_text_cursor.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"

#include <dlfcn.h>
#include <glib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

// ---- Values ------------------------------------------------------------------

KOF_Defaults_Value KOF_Defaults_Value::string(std::string_view text) {
  KOF_Defaults_Value value;
  value.kind = k_string;
  value.bytes.assign(text);
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::data(const void *bytes, size_t length) {
  KOF_Defaults_Value value;
  value.kind = k_data;
  if (length) value.bytes.assign(static_cast<const char *>(bytes), length);
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::integer_number(int64_t number) {
  KOF_Defaults_Value value;
  value.kind = k_integer;
  value.integer = number;
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::real_number(double number) {
  KOF_Defaults_Value value;
  value.kind = k_real;
  value.real = number;
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::boolean_number(bool flag) {
  KOF_Defaults_Value value;
  value.kind = k_bool;
  value.boolean = flag;
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::array(std::vector<KOF_Defaults_Value> items) {
  KOF_Defaults_Value value;
  value.kind = k_array;
  value.items = std::move(items);
  return value;
}

KOF_Defaults_Value KOF_Defaults_Value::dictionary(
    std::vector<KOF_Defaults_Entry> entries) {
  KOF_Defaults_Value value;
  value.kind = k_dictionary;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (auto &entry : entries) {
    if (!value.entries.empty() && value.entries.back().first == entry.first)
      value.entries.back().second = std::move(entry.second);
    else
      value.entries.push_back(std::move(entry));
  }
  return value;
}

bool KOF_Defaults_Value::operator==(const KOF_Defaults_Value &other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case k_string:
    case k_data: return bytes == other.bytes;
    case k_integer: return integer == other.integer;
    case k_real: return std::memcmp(&real, &other.real, sizeof real) == 0;
    case k_bool: return boolean == other.boolean;
    case k_array: return items == other.items;
    case k_dictionary: return entries == other.entries;
  }
  return false;
}

namespace {

std::string_view skip_spaces(std::string_view text) {
  KOF_Text_Cursor in(text.data(), text.size());
  in.skip_spaces();
  return text.substr(in.position());
}

// Number text as the platform's string readings take it: leading spaces,
// an optional sign, digits; whatever follows is ignored. Overflow saturates.
int64_t text_integer(std::string_view text) {
  text = skip_spaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (char c : text) {
    if (c < '0' || c > '9') break;
    uint64_t digit = uint64_t(c - '0');
    if (magnitude > (limit - digit) / 10) { magnitude = limit; break; }
    magnitude = magnitude * 10 + digit;
  }
  if (negative) return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude);
  return int64_t(magnitude);
}

double text_double(std::string_view text) {
  text = skip_spaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large reads as infinity, too small as zero.
    size_t exponent = text.find_first_of("eE");
    bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                text[exponent + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (result.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// The boolean reading of text: true when, after spaces, a sign and leading
// zeros, it begins with Y, y, T, t or a digit 1 to 9.
bool text_bool(std::string_view text) {
  text = skip_spaces(text);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  while (!text.empty() && text[0] == '0') text.remove_prefix(1);
  if (text.empty()) return false;
  char c = text[0];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

bool KOF_Defaults_Value::as_bool() const {
  switch (kind) {
    case k_bool: return boolean;
    case k_integer: return integer != 0;
    case k_real: return real != 0;
    case k_string: return text_bool(bytes);
    default: break;
  }
  return false;
}

int64_t KOF_Defaults_Value::as_integer() const {
  switch (kind) {
    case k_bool: return boolean ? 1 : 0;
    case k_integer: return integer;
    case k_real:
      if (!(real == real)) return 0;
      if (real >= 9223372036854775807.0) return INT64_MAX;
      if (real <= -9223372036854775808.0) return INT64_MIN;
      return int64_t(real);
    case k_string: return text_integer(bytes);
    default: break;
  }
  return 0;
}

double KOF_Defaults_Value::as_double() const {
  switch (kind) {
    case k_bool: return boolean ? 1.0 : 0.0;
    case k_integer: return double(integer);
    case k_real: return real;
    case k_string: return text_double(bytes);
    default: break;
  }
  return 0;
}

bool KOF_Defaults_Value::as_text(std::string &text) const {
  switch (kind) {
    case k_string: text = bytes; return true;
    case k_bool: text = boolean ? "1" : "0"; return true;
    case k_integer: text = std::to_string(integer); return true;
    case k_real: text.assign(zq_defaults::real_text(real).view()); return true;
    default: break;
  }
  text.clear();
  return false;
}

namespace zq_defaults {

bool domain_name_is_valid(std::string_view name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (char c : name)
    if (c == '/' || c == '\0') return false;
  return true;
}

std::string defaults_folder() {
  std::string config;
  if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') config = xdg;
  else config = KOF_current_user_home_folder() + "/.config";
  while (config.size() > 1 && config.back() == '/') config.pop_back();
  return config + "/Quorvel";
}

// ---- The earlier text form, read to carry old files over ---------------------------

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an escaped field; false when an escape is cut short or malformed.
bool read_escaped(std::string_view field, std::string &out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c != '\\') { out += c; continue; }
    if (field.size() - i < 4 || field[i + 1] != 'x') return false;
    int high = hex_digit(field[i + 2]), low = hex_digit(field[i + 3]);
    if (high < 0 || low < 0) return false;
    out += char(high * 16 + low);
    i += 3;
  }
  return true;
}

// A value of one of the plain kinds from its field.
bool read_plain(char kind, std::string_view field, KOF_Defaults_Value &value) {
  switch (kind) {
    case 's': {
      std::string text;
      if (!read_escaped(field, text)) return false;
      value = KOF_Defaults_Value::string(text);
      return true;
    }
    case 'x': {
      if (field.size() % 2) return false;
      std::string bytes;
      bytes.reserve(field.size() / 2);
      for (size_t i = 0; i < field.size(); i += 2) {
        int high = hex_digit(field[i]), low = hex_digit(field[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high * 16 + low);
      }
      value = KOF_Defaults_Value::data(bytes.data(), bytes.size());
      return true;
    }
    case 'i': {
      int64_t number = 0;
      auto result = std::from_chars(field.data(), field.data() + field.size(), number);
      if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return false;
      value = KOF_Defaults_Value::integer_number(number);
      return true;
    }
    case 'r': {
      double number = 0;
      auto result = std::from_chars(field.data(), field.data() + field.size(), number);
      if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return false;
      value = KOF_Defaults_Value::real_number(number);
      return true;
    }
    case 'b':
      if (field != "0" && field != "1") return false;
      value = KOF_Defaults_Value::boolean_number(field == "1");
      return true;
    default:
      return false;
  }
}

constexpr int k_deepest_nesting = 64;

// Reads "(" items ")" of an array ('a') or dictionary ('d') from `at`.
bool read_composite(char kind, std::string_view text, size_t &at, int depth, KOF_Defaults_Value &value);

// One item at `at`: its kind letter and its value, ending before a blank,
// a ")" or the end.
bool read_item(std::string_view text, size_t &at, int depth, KOF_Defaults_Value &value) {
  if (at >= text.size()) return false;
  char kind = text[at++];
  if (kind == 'a' || kind == 'd') return read_composite(kind, text, at, depth + 1, value);
  size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != ')') ++end;
  bool ok = read_plain(kind, text.substr(at, end - at), value);
  at = end;
  return ok;
}

bool read_composite(char kind, std::string_view text, size_t &at, int depth, KOF_Defaults_Value &value) {
  if (depth > k_deepest_nesting || at >= text.size() || text[at] != '(') return false;
  ++at;
  std::vector<KOF_Defaults_Value> items;
  std::vector<KOF_Defaults_Entry> entries;
  bool first = true;
  while (at < text.size() && text[at] != ')') {
    if (!first && text[at++] != ' ') return false;
    first = false;
    if (kind == 'd') {
      if (at >= text.size() || text[at] != 'k') return false;
      size_t end = ++at;
      while (end < text.size() && text[end] != ' ' && text[end] != ')') ++end;
      std::string key;
      if (!read_escaped(text.substr(at, end - at), key) || end >= text.size() || text[end] != ' ') return false;
      at = end + 1;
      KOF_Defaults_Value item;
      if (!read_item(text, at, depth, item)) return false;
      entries.push_back(KOF_Defaults_Entry{std::move(key), std::move(item)});
    } else {
      KOF_Defaults_Value item;
      if (!read_item(text, at, depth, item)) return false;
      items.push_back(std::move(item));
    }
  }
  if (at >= text.size()) return false;  // no closing bracket
  ++at;
  value = kind == 'd' ? KOF_Defaults_Value::dictionary(std::move(entries))
                      : KOF_Defaults_Value::array(std::move(items));
  return true;
}

bool read_entry(std::string_view line, std::string &key, KOF_Defaults_Value &value) {
  if (line.size() < 3 || line[1] != ' ') return false;
  char kind = line[0];
  std::string_view rest = line.substr(2);
  size_t space = rest.find(' ');
  if (space == std::string_view::npos) return false;
  if (!read_escaped(rest.substr(0, space), key)) return false;
  std::string_view field = rest.substr(space + 1);
  if (kind == 'a' || kind == 'd') {
    size_t at = 0;
    return read_composite(kind, field, at, 1, value) && at == field.size();
  }
  return read_plain(kind, field, value);
}

}  // namespace

size_t parse_legacy_domain(std::string_view text, KOF_Defaults_Domain &domain, size_t &refused) {
  size_t read = 0;
  refused = 0;
  std::string key;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    KOF_Defaults_Value value;
    if (read_entry(line, key, value)) {
      domain[key] = std::move(value);
      ++read;
    } else {
      ++refused;
    }
  }
  return read;
}

// ---- The file form: a GLib key file ------------------------------------------------
//
// One group, "Defaults"; each entry "<key>=<value>", the key with every
// byte other than letters, digits, '_', '-' and '.' written "%HH" (the
// empty key as a lone "%"), the value in GVariant text form with its type:
// 's' a string ('(ay)' for one that is not UTF-8), 'ay' data, 'x' an
// integer, 'd' a real (GLib prints the shortest text that reads back to
// the same bits), 'b' a boolean, 'av' an array and 'a{sv}' a dictionary
// ('a{ayv}' when a key is not UTF-8).

namespace {

// GLib is opened on first use rather than linked: a program that never
// reads or writes defaults does not map it (nor what it brings) when it
// starts. The functions the files need, and their table:
#define KOF_DEFAULTS_GLIB_FUNCTIONS(X)                                                                        \
  X(g_free) X(g_strfreev) X(g_utf8_validate) X(g_key_file_new) X(g_key_file_free) X(g_key_file_set_value)    \
  X(g_key_file_set_comment) X(g_key_file_to_data) X(g_key_file_load_from_data) X(g_key_file_get_keys)        \
  X(g_key_file_get_value) X(g_variant_new_fixed_array) X(g_variant_new_string) X(g_variant_new_tuple)        \
  X(g_variant_new_int64) X(g_variant_new_double) X(g_variant_new_boolean) X(g_variant_new_variant)           \
  X(g_variant_new_dict_entry) X(g_variant_builder_init) X(g_variant_builder_add_value)                       \
  X(g_variant_builder_end) X(g_variant_get_fixed_array) X(g_variant_get_type_string) X(g_variant_get_string) \
  X(g_variant_get_child_value) X(g_variant_get_int64) X(g_variant_get_int32) X(g_variant_get_double)         \
  X(g_variant_get_boolean) X(g_variant_n_children) X(g_variant_get_variant) X(g_variant_ref_sink)            \
  X(g_variant_unref) X(g_variant_print) X(g_variant_parse)
#define KOF_DEFAULTS_GLIB_SLOT(name) decltype(&::name) name = nullptr;
#define KOF_DEFAULTS_GLIB_BIND(name) found.bind(#name, table.name);

struct Glib_Table {
  KOF_DEFAULTS_GLIB_FUNCTIONS(KOF_DEFAULTS_GLIB_SLOT)
};

// Looks the functions up in the opened library, noting those it lacks.
struct Glib_Lookup {
  void *handle;
  std::string missing;
  template <typename Function>
  void bind(const char *name, Function *&slot) {
    slot = reinterpret_cast<Function *>(dlsym(handle, name));
    if (!slot) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
};

// The table, or nil (reported once) when GLib or one of its functions
// cannot be found.
const Glib_Table *glib_table() {
  static const Glib_Table *const loaded = []() -> const Glib_Table * {
    static Glib_Table table;
    Glib_Lookup found{dlopen(KOF_GLIB_SONAME, RTLD_NOW | RTLD_LOCAL), {}};
    std::string report;
    if (!found.handle) {
      const char *why = dlerror();
      report = std::string("Cannot open ") + KOF_GLIB_SONAME + " for the defaults files: " + (why ? why : "");
    } else {
      KOF_DEFAULTS_GLIB_FUNCTIONS(KOF_DEFAULTS_GLIB_BIND)
      if (found.missing.empty()) return &table;
      report = std::string(KOF_GLIB_SONAME) + " lacks " + found.missing + "; the defaults files cannot be read";
      dlclose(found.handle);
    }
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        KOF_selector_from_name("KOF_synchronize"), nullptr, KOF_C_String{report.data(), uint32_t(report.size())});
    return nullptr;
  }();
  return loaded;
}
#undef KOF_DEFAULTS_GLIB_BIND
#undef KOF_DEFAULTS_GLIB_SLOT
#undef KOF_DEFAULTS_GLIB_FUNCTIONS

// The loaded table, for the steps below the entry points (which answer
// early when glib_table() is nil).
const Glib_Table &glib() { return *glib_table(); }

// A variant type from its text ("av"); what GLib's own macro does without
// its check.
const GVariantType *variant_type(const char *text) { return reinterpret_cast<const GVariantType *>(text); }

const char k_defaults_group[] = "Defaults";
const char k_defaults_comment[] = " Quorvel defaults: one key a line, each value in GVariant text form";
constexpr int k_deepest_value = 64;
const char k_key_hex[] = "0123456789ABCDEF";

struct Key_File_Free {
  void operator()(GKeyFile *file) const { glib().g_key_file_free(file); }
};
struct Variant_Free {
  void operator()(GVariant *variant) const { glib().g_variant_unref(variant); }
};
using Key_File_Ref = std::unique_ptr<GKeyFile, Key_File_Free>;
using Variant_Ref = std::unique_ptr<GVariant, Variant_Free>;

bool key_byte_is_plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

std::string escaped_key(std::string_view key) {
  if (key.empty()) return "%";
  // GLib takes a key "Encoding" in the first group for the file's text
  // encoding and refuses the whole file unless its value is "UTF-8": such
  // a key goes with its first byte escaped.
  const bool encoding_key = key == "Encoding";
  std::string out;
  for (char c : key) {
    unsigned char u = static_cast<unsigned char>(c);
    if (key_byte_is_plain(u) && !(encoding_key && out.empty())) {
      out += c;
    } else {
      out += '%';
      out += k_key_hex[u >> 4];
      out += k_key_hex[u & 15];
    }
  }
  return out;
}

bool unescaped_key(std::string_view text, std::string &key) {
  key.clear();
  if (text == "%") return true;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char u = static_cast<unsigned char>(text[i]);
    if (u != '%') {
      if (!key_byte_is_plain(u)) return false;
      key += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    key += char(high * 16 + low);
    i += 2;
  }
  return !key.empty();
}

bool is_utf8(const std::string &text) {
  // A NUL inside is not UTF-8 text here (GLib's check refuses it too).
  return glib().g_utf8_validate(text.data(), gssize(text.size()), nullptr);
}

GVariant *new_byte_variant(const std::string &bytes) {
  return glib().g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
}

// A new floating variant for the value.
GVariant *new_variant(const KOF_Defaults_Value &value) {
  switch (value.kind) {
    case KOF_Defaults_Value::k_string:
      if (is_utf8(value.bytes)) return glib().g_variant_new_string(value.bytes.c_str());
      {
        GVariant *bytes = new_byte_variant(value.bytes);
        return glib().g_variant_new_tuple(&bytes, 1);
      }
    case KOF_Defaults_Value::k_data: return new_byte_variant(value.bytes);
    case KOF_Defaults_Value::k_integer: return glib().g_variant_new_int64(value.integer);
    case KOF_Defaults_Value::k_real: return glib().g_variant_new_double(value.real);
    case KOF_Defaults_Value::k_bool: return glib().g_variant_new_boolean(value.boolean);
    case KOF_Defaults_Value::k_array: {
      GVariantBuilder builder;
      glib().g_variant_builder_init(&builder, variant_type("av"));
      for (const KOF_Defaults_Value &item : value.items)
        glib().g_variant_builder_add_value(&builder, glib().g_variant_new_variant(new_variant(item)));
      return glib().g_variant_builder_end(&builder);
    }
    case KOF_Defaults_Value::k_dictionary: {
      bool text_keys = true;
      for (const auto &entry : value.entries) text_keys = text_keys && is_utf8(entry.first);
      GVariantBuilder builder;
      // A dictionary's keys must be of a basic type: keys that are not all
      // text go as a list of (bytes, value) pairs.
      glib().g_variant_builder_init(&builder, variant_type(text_keys ? "a{sv}" : "a(ayv)"));
      for (const auto &[key, item] : value.entries) {
        GVariant *name = text_keys ? glib().g_variant_new_string(key.c_str()) : new_byte_variant(key);
        GVariant *boxed = glib().g_variant_new_variant(new_variant(item));
        GVariant *pair[] = {name, boxed};
        GVariant *entry = text_keys ? glib().g_variant_new_dict_entry(name, boxed) : glib().g_variant_new_tuple(pair, 2);
        glib().g_variant_builder_add_value(&builder, entry);
      }
      return glib().g_variant_builder_end(&builder);
    }
  }
  return glib().g_variant_new_string("");
}

std::string bytes_of(GVariant *variant) {
  gsize length = 0;
  const void *bytes = glib().g_variant_get_fixed_array(variant, &length, 1);
  return length ? std::string(static_cast<const char *>(bytes), length) : std::string();
}

bool value_of_variant(GVariant *variant, int depth, KOF_Defaults_Value &value) {
  if (depth > k_deepest_value) return false;
  const char *type = glib().g_variant_get_type_string(variant);
  std::string_view kind = type;
  if (kind == "s") {
    value = KOF_Defaults_Value::string(glib().g_variant_get_string(variant, nullptr));
  } else if (kind == "(ay)") {
    Variant_Ref bytes(glib().g_variant_get_child_value(variant, 0));
    value = KOF_Defaults_Value::string(bytes_of(bytes.get()));
  } else if (kind == "ay") {
    std::string bytes = bytes_of(variant);
    value = KOF_Defaults_Value::data(bytes.data(), bytes.size());
  } else if (kind == "x") {
    value = KOF_Defaults_Value::integer_number(glib().g_variant_get_int64(variant));
  } else if (kind == "i") {  // a plain number written by hand
    value = KOF_Defaults_Value::integer_number(glib().g_variant_get_int32(variant));
  } else if (kind == "d") {
    value = KOF_Defaults_Value::real_number(glib().g_variant_get_double(variant));
  } else if (kind == "b") {
    value = KOF_Defaults_Value::boolean_number(glib().g_variant_get_boolean(variant));
  } else if (kind == "av") {
    std::vector<KOF_Defaults_Value> items(glib().g_variant_n_children(variant));
    for (size_t i = 0; i < items.size(); ++i) {
      Variant_Ref boxed(glib().g_variant_get_child_value(variant, i));
      Variant_Ref item(glib().g_variant_get_variant(boxed.get()));
      if (!value_of_variant(item.get(), depth + 1, items[i])) return false;
    }
    value = KOF_Defaults_Value::array(std::move(items));
  } else if (kind == "a{sv}" || kind == "a(ayv)") {
    std::vector<KOF_Defaults_Entry> entries(glib().g_variant_n_children(variant));
    for (size_t i = 0; i < entries.size(); ++i) {
      Variant_Ref entry(glib().g_variant_get_child_value(variant, i));
      Variant_Ref name(glib().g_variant_get_child_value(entry.get(), 0));
      Variant_Ref boxed(glib().g_variant_get_child_value(entry.get(), 1));
      Variant_Ref item(glib().g_variant_get_variant(boxed.get()));
      entries[i].first =
          kind == "a{sv}" ? std::string(glib().g_variant_get_string(name.get(), nullptr)) : bytes_of(name.get());
      if (!value_of_variant(item.get(), depth + 1, entries[i].second)) return false;
    }
    value = KOF_Defaults_Value::dictionary(std::move(entries));
  } else {
    return false;
  }
  return true;
}

// True when the text is in the earlier line form: its first line that is
// neither blank nor a comment is not a group heading.
bool is_legacy_text(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line[0] == '#' || line == "\r") continue;
    return line[0] != '[';
  }
  return false;
}

}  // namespace

std::string format_domain(const KOF_Defaults_Domain &domain) {
  if (domain.empty() || !glib_table()) return std::string();
  Key_File_Ref file(glib().g_key_file_new());
  for (const auto &[key, value] : domain) {
    Variant_Ref variant(glib().g_variant_ref_sink(new_variant(value)));
    gchar *text = glib().g_variant_print(variant.get(), TRUE);
    glib().g_key_file_set_value(file.get(), k_defaults_group, escaped_key(key).c_str(), text);
    glib().g_free(text);
  }
  glib().g_key_file_set_comment(file.get(), nullptr, nullptr, k_defaults_comment, nullptr);
  gsize length = 0;
  gchar *data = glib().g_key_file_to_data(file.get(), &length, nullptr);
  std::string out(data ? data : "", data ? length : 0);
  glib().g_free(data);
  return out;
}

size_t parse_domain(std::string_view text, KOF_Defaults_Domain &domain, size_t &refused) {
  if (is_legacy_text(text)) return parse_legacy_domain(text, domain, refused);
  refused = 0;
  if (!glib_table()) {
    refused = 1;
    return 0;
  }
  Key_File_Ref file(glib().g_key_file_new());
  if (!glib().g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
    // Not a key file at all: nothing in it can be trusted.
    refused = 1;
    return 0;
  }
  gsize count = 0;
  gchar **keys = glib().g_key_file_get_keys(file.get(), k_defaults_group, &count, nullptr);
  size_t read = 0;
  std::string key;
  for (gsize i = 0; keys && i < count; ++i) {
    gchar *raw = glib().g_key_file_get_value(file.get(), k_defaults_group, keys[i], nullptr);
    Variant_Ref variant(raw ? glib().g_variant_parse(nullptr, raw, nullptr, nullptr, nullptr) : nullptr);
    glib().g_free(raw);
    KOF_Defaults_Value value;
    if (variant && unescaped_key(keys[i], key) && value_of_variant(variant.get(), 1, value)) {
      domain[key] = std::move(value);
      ++read;
    } else {
      ++refused;
    }
  }
  glib().g_strfreev(keys);
  return read;
}

// ---- The store --------------------------------------------------------------------

namespace {

struct Held_Domain {
  KOF_Defaults_Domain values;
  bool changed = false;
  // The keys this process set or removed since the domain was last
  // written, and whether it replaced the domain as a whole: a save merges
  // only those into what the file holds by then.
  std::set<std::string, std::less<>> touched;
  bool replaced = false;
  // The file is there but could not be read: it is never replaced.
  bool unreadable = false;
};

// Files larger than this are not defaults files.
constexpr off_t k_largest_file = 64 << 20;

void warn(const char *selector, const std::string &note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      KOF_selector_from_name(selector), nullptr,
      KOF_C_String{note.data(), uint32_t(note.size())});
}

std::string domain_path(std::string_view domain) {
  return defaults_folder() + "/" + std::string(domain) + ".defaults";
}

// Answers false when the file is there but cannot be read. `legacy` tells
// whether the file was in the earlier line form (to be written anew).
bool load(std::string_view domain, KOF_Defaults_Domain &values, bool *legacy = nullptr) {
  std::string path = domain_path(domain);
  // Opened without blocking (a FIFO would wait for a writer for good) and
  // not through a final link's special file: the type is checked first.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // an absent domain is empty
    warn("KOF_synchronize", "Cannot read defaults file: " + path);
    return false;
  }
  struct stat info;
  std::string text;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= k_largest_file;
  if (ok) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    char buffer[65536];
    for (;;) {
      ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) { ok = got == 0; break; }
      text.append(buffer, size_t(got));
      if (text.size() > size_t(k_largest_file)) { ok = false; break; }
    }
  }
  ::close(fd);
  if (!ok) {
    warn("KOF_synchronize", "Cannot read defaults file: " + path);
    return false;
  }
  size_t refused = 0;
  if (legacy) *legacy = is_legacy_text(text);
  parse_domain(text, values, refused);
  if (refused)
    warn("KOF_synchronize", "Skipped " + std::to_string(refused) + " unreadable lines of defaults file: " + path);
  return true;
}

bool make_folder(const std::string &folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !make_folder(folder.substr(0, slash))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_all(int fd, const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

// Holds an exclusive lock across processes on one domain while it lives
// (a hidden lock file beside the domain's file, ".<domain>.defaults.lock").
class Domain_File_Lock {
 public:
  explicit Domain_File_Lock(const std::string &lock_path) {
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~Domain_File_Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Temporaries of this domain's file left by writers that were stopped
// before their rename. Called under the domain's lock, when no other
// writer of the domain can have one open.
void remove_stale_temporaries(const std::string &folder, std::string_view domain) {
  std::string prefix = std::string(domain) + ".defaults.";
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent *entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Writes the text into the domain's file through a temporary beside it,
// then syncs the folder so that the new name survives a power loss.
bool write_domain_file(const std::string &folder, const std::string &path, const std::string &text) {
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
  return true;
}

// Saves the domain under its lock: the file is read again and only this
// process's changes are applied to it, so that processes writing different
// keys of one domain lose none. `held` then holds what was written.
bool save(std::string_view domain, Held_Domain &held) {
  std::string folder = defaults_folder();
  std::string path = domain_path(domain);
  if (!make_folder(folder)) {
    warn("KOF_synchronize", "Cannot make defaults folder: " + folder);
    return false;
  }
  Domain_File_Lock lock(folder + "/." + std::string(domain) + ".defaults.lock");
  if (!lock.held()) {
    warn("KOF_synchronize", "Cannot lock defaults file: " + path);
    return false;
  }
  remove_stale_temporaries(folder, domain);
  KOF_Defaults_Domain merged;
  if (held.replaced) {
    merged = held.values;
  } else {
    if (!load(domain, merged)) return false;  // reported; the file is not replaced
    for (const std::string &key : held.touched) {
      auto mine = held.values.find(key);
      if (mine != held.values.end()) merged[key] = mine->second;
      else merged.erase(key);
    }
  }
  // Without GLib the file cannot be written in its form: it stays as it is.
  if (!merged.empty() && !glib_table()) return false;  // reported
  if (!write_domain_file(folder, path, format_domain(merged))) {
    warn("KOF_synchronize", "Cannot write defaults file: " + path);
    return false;
  }
  held.values = std::move(merged);
  held.touched.clear();
  held.replaced = false;
  return true;
}

struct Store {
  std::mutex lock;
  std::map<std::string, Held_Domain, std::less<>> domains;

  Held_Domain &domain(std::string_view name) {
    auto found = domains.find(name);
    if (found != domains.end()) return found->second;
    Held_Domain &held = domains[std::string(name)];
    bool legacy = false;
    if (domain_name_is_valid(name)) held.unreadable = !load(name, held.values, &legacy);
    // A file in the earlier form is read once and written in the key-file
    // form with the next write of the store.
    if (legacy && !held.unreadable) held.changed = true;
    return held;
  }

  bool write_changes() {
    bool ok = true;
    for (auto &[name, held] : domains) {
      if (!held.changed) continue;
      // A domain that could not be written keeps its changes in memory.
      if (!domain_name_is_valid(name)) {
        warn("KOF_synchronize", "Defaults domain name cannot name a file: " + name);
        ok = false;
      } else if (held.unreadable) {
        // Writing would replace settings that were never read.
        warn("KOF_synchronize", "Defaults file could not be read, so it is not replaced: " +
                                    domain_path(name));
        ok = false;
      } else if (save(name, held)) {
        held.changed = false;
      } else {
        ok = false;
      }
    }
    return ok;
  }
};

void write_at_exit();

Store &store() {
  // Made on first use and never freed: the exit handler still needs it.
  static Store *const shared = [] {
    Store *made = new Store;
    std::atexit(&write_at_exit);
    return made;
  }();
  return *shared;
}

void write_at_exit() {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.write_changes();
}

}  // namespace

bool value_for_key(std::string_view domain, std::string_view key, KOF_Defaults_Value &value) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  auto found = held.values.find(key);
  if (found == held.values.end()) return false;
  value = found->second;
  return true;
}

void set_value_for_key(std::string_view domain, std::string_view key, const KOF_Defaults_Value &value) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  auto found = held.values.find(key);
  if (found != held.values.end()) found->second = value;
  else held.values.emplace(std::string(key), value);
  held.touched.emplace(key);
  held.changed = true;
}

void remove_value_for_key(std::string_view domain, std::string_view key) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  auto found = held.values.find(key);
  if (found == held.values.end()) return;
  held.values.erase(found);
  held.touched.emplace(key);
  held.changed = true;
}

bool copy_domain(std::string_view domain, KOF_Defaults_Domain &contents) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  contents = held.values;
  return !held.values.empty();
}

void replace_domain(std::string_view domain, const KOF_Defaults_Domain &contents) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  held.values = contents;
  held.replaced = true;
  held.changed = true;
}

void remove_domain(std::string_view domain) {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  Held_Domain &held = s.domain(domain);
  held.values.clear();
  held.replaced = true;
  held.changed = true;
}

bool synchronize() {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  bool ok = s.write_changes();
  // Read every written domain again on its next use, so changes made by
  // other processes are seen.
  std::erase_if(s.domains, [](const auto &entry) { return !entry.second.changed; });
  return ok;
}

void forget_all() {
  Store &s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.domains.clear();
}

}  // namespace zq_defaults

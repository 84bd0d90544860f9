// Fuzzes the text dictionary parser on arbitrary bytes, each nested value
// it delimits, every typed value reader, and the text coder decoding the
// bytes into an object that reads every kind of value and a nested object.
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/kot_value_text.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Sink : public KOT_Text_Parse_Sink {
 public:
  std::vector<std::string> values;
  size_t printed = 0;
  void KOT_text_entry(const char *key, size_t key_length, const char *value,
                      size_t value_length) override {
    if (key_length) printed += static_cast<unsigned char>(key[key_length - 1]);
    values.emplace_back(value, value_length);
  }
  void KOT_text_print(const char *characters, size_t length) override {
    if (length) printed += static_cast<unsigned char>(characters[length - 1]);
  }
};

void scan_values(const char *v, size_t n) {
  alignas(8) unsigned char record[256];
  for (uint32_t kind = KOT_VALUE_INT; kind <= KOT_VALUE_COMPONENT_RECORD; ++kind) {
    std::memset(record, 0, sizeof record);
    KOT_scan_value_text(kind, v, n, record);
  }
  uint8_t matrix[64];
  KOT_scan_byte_matrix_text(v, n, matrix, sizeof matrix);
}

void parse(const char *data, size_t size, int depth) {
  Sink sink;
  KOT_parse_text_dictionary(data, size, depth & 1, &sink);
  for (const std::string &value : sink.values) {
    // Exact-size copies so that AddressSanitizer sees any read past the end.
    std::vector<char> copy(value.begin(), value.end());
    if (!copy.empty() && copy[0] == '{' && depth < 4) parse(copy.data(), copy.size(), depth + 1);
    std::vector<char> plain(copy.size() + 1);
    KOT_unescape_text_value(copy.data(), copy.size(), plain.data());
    scan_values(copy.data(), copy.size());
  }
}

// Reads one value of every kind under short keys, and a nested object.
class ZQF_Fuzz_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQF_Fuzz_Object)
  ZQF_Fuzz_Object *child = nullptr;

  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *coder = static_cast<KOT_Dictionary_Coder *>(keyed);
    coder->KOF_prepare_nested_coder_for(this);
    read_every_value(coder, {/*escaped_string=*/true, /*rect=*/false});
    if (!child) child = new ZQF_Fuzz_Object;
    read_object_field(coder, child, fuzz_key(7));
  }

 protected:
  ~ZQF_Fuzz_Object() override { ZQ_RELEASE(child); }
};

ZQ_DEFINE_CLASS(ZQF_Fuzz_Object, ZQ_Root, {}, {})

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The parser's delimiter lines go to standard output whatever the quiet flag.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

// The bytes as a string value, written as the coder writes it inside a
// nested object, must parse back to exactly the same bytes.
void check_value_round_trip(const std::vector<char> &bytes) {
  std::string value;
  if (KOT_text_value_needs_escape(bytes.data(), bytes.size())) {
    value.resize(KOT_escaped_text_value_length(bytes.data(), bytes.size()));
    KOT_write_escaped_text_value(bytes.data(), bytes.size(), value.data());
  } else {
    value.assign(bytes.begin(), bytes.end());
  }
  std::string text = "\n{\nn = \t\n\t{\n\tv = \t" + value + ";\n\t};\n}";
  Sink outer, inner;
  KOT_parse_text_dictionary(text.data(), text.size(), true, &outer);
  if (outer.values.size() != 1) __builtin_trap();
  KOT_parse_text_dictionary(outer.values[0].data(), outer.values[0].size(), true, &inner);
  if (inner.values.size() != 1) __builtin_trap();
  const std::string &stored = inner.values[0];
  std::string plain(stored.size(), '\0');
  plain.resize(KOT_unescape_text_value(stored.data(), stored.size(), plain.data()));
  if (plain != std::string(bytes.begin(), bytes.end())) __builtin_trap();
}

// The bracket table, whole or without its short values, answers every
// opening bracket as the plain scan does (or, left out, not at all).
void check_bracket_table(const std::vector<char> &bytes) {
  for (size_t shortest : {size_t(0), size_t(8)}) {
    KOT_Bracket_Table table;
    table.KOT_build(bytes.data(), bytes.size(), shortest);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '{' || (i > 0 && bytes[i - 1] == '\\')) continue;
      size_t close = KOT_find_closing_bracket(bytes.data(), bytes.size(), i);
      size_t answer = table.KOT_closing_after(i);
      bool kept = close == KOT_TEXT_NONE || close - i >= shortest;
      if (answer != (kept ? close : KOT_TEXT_UNKNOWN)) __builtin_trap();
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> copy(data, data + size);
  parse(copy.data(), copy.size(), 0);
  check_value_round_trip(copy);
  check_bracket_table(copy);

  ZQ_Autorelease_Scope scope;
  KOT_Encoding_Options_Record options = {};
  options.does_keep_silent = 1;
  options.security_type = 1;
  auto *coder = (new KOT_Text_Dictionary_Coder)
                    ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
  KOF_String *bytes = exact_string_of(copy);
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(new ZQF_Fuzz_Object, bytes);
  if (object) object->KOF_release();
  // Objects of the archived classes: any class on the decodable list that
  // this process links may be made and decode itself from the bytes.
  coder->set_KOT_does_decode_class(1);
  object = coder->KOT_decode_root_object_from_string(nullptr, bytes);
  if (object) object->KOF_release();
  bytes->KOF_release();
  coder->KOF_release();
  return 0;
}

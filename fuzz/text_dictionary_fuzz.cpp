// Fuzzes the text dictionary parser on arbitrary bytes, then each nested
// value that it delimits, as the nested coders would.
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/kot_value_text.h"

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

// Every typed reader on the value, as the gets would run them.
void scan_values(const char *v, size_t n) {
  int32_t i = 0;
  uint32_t u = 0, pair[2] = {0, 0}, type = 0, index = 0;
  uint64_t l = 0, lpair[2] = {0, 0};
  double d = 0, group[12] = {}, components[5] = {};
  float f = 0, fgroup[6] = {};
  uint8_t quad[4], matrix[64];
  KOT_scan_int_text(v, n, &i);
  KOT_scan_unsigned_text(v, n, &u);
  KOT_scan_unsigned_long_text(v, n, &l);
  KOT_scan_hex_text(v, n, &l);
  KOT_scan_float_text(v, n, &f);
  KOT_scan_double_text(v, n, &d);
  KOT_scan_bool_text(v, n);
  KOT_scan_unsigned_group_text(v, n, pair, 2);
  KOT_scan_unsigned_long_group_text(v, n, lpair, 2);
  KOT_scan_double_group_text(v, n, group, 12);
  KOT_scan_float_group_text(v, n, fgroup, 6);
  KOT_scan_byte_quad_text(v, n, quad);
  KOT_scan_component_text(v, n, &type, components, &index);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> copy(data, data + size);
  parse(copy.data(), copy.size(), 0);
  return 0;
}

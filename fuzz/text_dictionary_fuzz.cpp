// Fuzzes the text dictionary parser on arbitrary bytes, then each nested
// value that it delimits, as the nested coders would.
#include "toolkit/coding/kot_text_format.h"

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

void parse(const char *data, size_t size, int depth) {
  Sink sink;
  KOT_parse_text_dictionary(data, size, depth & 1, &sink);
  for (const std::string &value : sink.values) {
    // Exact-size copies so that AddressSanitizer sees any read past the end.
    std::vector<char> copy(value.begin(), value.end());
    if (!copy.empty() && copy[0] == '{' && depth < 4) parse(copy.data(), copy.size(), depth + 1);
    std::vector<char> plain(copy.size() + 1);
    KOT_unescape_text_value(copy.data(), copy.size(), plain.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> copy(data, data + size);
  parse(copy.data(), copy.size(), 0);
  return 0;
}

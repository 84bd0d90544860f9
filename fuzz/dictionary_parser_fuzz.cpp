// Fuzzes the in-process chart-code update: arbitrary bytes become the
// pairs of a chart-code dictionary (NUL-separated key, value, key, value
// ...; the first byte picks whether the chart maker is named first) and
// QC_update_using_dictionary_constructor: parses them and runs the chosen
// maker into its view.
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "net/client/qc_dictionary_constructor.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static QuorvelCodeDictionaryParser *parser = (new QuorvelCodeDictionaryParser)->KOF_init();
  ZQ_Ref<QuorvelCodeDictionaryConstructor> dictionary((new QuorvelCodeDictionaryConstructor)->KOF_init());
  if (data[0] & 1) {
    const char chart[] = "chart";
    dictionary->QC_append_key_char_c_array_value_length("image_maker", chart, sizeof chart - 1);
    dictionary->QC_append_key_unsigned_value("image_width", 200);
    dictionary->QC_append_key_unsigned_value("image_height", 150);
  }
  // Keys are NUL-terminated texts; values run to the next NUL.
  const char *at = reinterpret_cast<const char *>(data + 1);
  const char *end = reinterpret_cast<const char *>(data + size);
  while (at < end) {
    const char *key_end = static_cast<const char *>(std::memchr(at, 0, size_t(end - at)));
    if (!key_end) break;
    const char *value = key_end + 1;
    const char *value_end = value < end ? static_cast<const char *>(std::memchr(value, 0, size_t(end - value))) : nullptr;
    if (!value_end) value_end = end;
    dictionary->QC_append_key_char_c_array_value_length(at, value, uint32_t(value_end - value));
    at = value_end + 1;
  }
  parser->QC_update_using_dictionary_constructor(dictionary.get());
  return 0;
}

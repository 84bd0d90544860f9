// Fuzzes the translator's alias database over arbitrary bytes: the first
// line is a command line (words split at blanks), the rest an alias
// table; then a text made of the input's words is expanded. Reading and
// expansion must neither crash nor read past the text.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/session/kom_global.h"
#include "script/session/kos_alias_database.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

KOM_Global *alias_fuzz_context() {
  static KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string input(reinterpret_cast<const char *>(data), size);
  const size_t line_end = input.find('\n');
  const std::string line = input.substr(0, line_end);
  const std::string table = line_end == std::string::npos ? std::string() : input.substr(line_end + 1);
  std::vector<std::string> words{"translator"};
  size_t at = 0;
  while (at < line.size()) {
    const size_t next = line.find(' ', at);
    words.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  std::vector<const char *> arguments;
  for (const std::string &word : words) arguments.push_back(word.c_str());
  ZQ_Ref<KOS_Alias_Database> aliases((new KOS_Alias_Database)->KOS_init_defaults_with_context(alias_fuzz_context()));
  aliases->KOS_read_arguments_count(arguments.data(), uint32_t(arguments.size()));
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(table.data(), uint32_t(table.size())));
  aliases->KOS_read_alias_text(text.get());
  if (aliases->KOS_alias_count() > KOS_MAXIMUM_ALIAS_ROWS) std::abort();
  ZQ_Ref<KOF_String> sample((new KOF_String)->KOF_string_init_with_elements_count(input.data(), uint32_t(input.size())));
  aliases->KOS_expand_templates(sample.get());
  return 0;
}

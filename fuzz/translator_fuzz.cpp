// Fuzzes the script translator over arbitrary bytes: the bytes before the
// first NUL are an alias table, the rest a package text. A fresh translator
// context reads the table, preprocesses and parses the text and writes all
// six outputs; nothing may crash, read out of bounds or leak, and each
// output stays within a fixed multiple of the input (the node-tree dump,
// a frame line per token, is the widest).
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/session/kom_global.h"
#include "script/session/kos_alias_database.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t k_translator_fuzz_limit = 1 << 14;
constexpr size_t k_output_factor = 512;
constexpr size_t k_output_allowance = 8192;

void translator_fuzz_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > k_translator_fuzz_limit) return 0;
  const char *bytes = reinterpret_cast<const char *>(data);
  const void *nul = std::memchr(bytes, 0, size);
  const size_t table_length = nul ? size_t(static_cast<const char *>(nul) - bytes) : 0;
  const size_t text_start = nul ? table_length + 1 : 0;
  ZQ_Ref<KOM_Global> context((new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR));
  context->protective_security = 1;  // the fault lists print nothing
  if (auto *aliases = dynamic_cast<KOS_Alias_Database *>(context->alias_database); aliases && table_length) {
    ZQ_Ref<KOF_String> table((new KOF_String)->KOF_string_init_with_elements_count(bytes, uint32_t(table_length)));
    aliases->KOS_read_alias_text(table.get());
  }
  context->KOM_reset_with_builtin_declaration();
  ZQ_Ref<KOF_String> source((new KOF_String)->KOF_string_init_with_elements_count(
      bytes + text_start, uint32_t(size - text_start)));
  ZQ_Ref<KOF_String> preprocessed(context->KOM_preprocess_text(source.get()));
  context->KOM_set_mode(KOM_mode);
  context->KOM_execute_text(preprocessed ? preprocessed.get() : source.get());
  const size_t bound = k_output_factor * (size + (preprocessed ? preprocessed->length : 0)) + k_output_allowance;
  ZQ_Ref<KOF_String> guard(KOF_new_string("FUZZ"));
  for (int output_kind = 0; output_kind < 6; ++output_kind) {
    ZQ_Ref<KOF_String> output(KOF_new_string(""));
    switch (output_kind) {
      case 0: context->KOM_translate_straight(output.get()); break;
      case 1: context->KOM_translate_interface(output.get()); break;
      case 2: context->KOM_translate_objc_header_to(output.get(), guard.get()); break;
      case 3: context->KOM_translate_objc_source(output.get()); break;
      case 4: context->KOM_write_html_documentation(output.get()); break;
      default: context->KOM_write_node_tree(output.get()); break;
    }
    translator_fuzz_check(output->length <= bound);
  }
  return 0;
}

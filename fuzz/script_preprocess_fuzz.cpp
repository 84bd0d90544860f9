// Fuzzes the script context's directive search and preprocessing entry over
// arbitrary bytes: the search reads only the exact-size copy it is given
// (AddressSanitizer sees any read past it), answers a "#" that starts a
// line or nothing, and the context's entry agrees with it. With the
// definitions the text makes, the text is also expanded through nodes.
#include "foundation/collections/kof_string.h"
#include "script/session/kom_directive_search.h"
#include "script/session/kom_global.h"
#include "script/session/kos_preprocessor.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

KOM_Global *context() {
  static KOM_Global *g = [] {
    auto *made = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
    return made;
  }();
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 16) return 0;
  std::vector<char> text(data, data + size);
  const uint32_t length = uint32_t(size);
  const uint32_t position = KOM_find_directive(text.data(), length);
  if (position != 0xFFFFFFFFu) {
    check(position < length && text[position] == '#');
    check(position == 0 || text[position - 1] == '\n');
  }
  KOF_String *source = (new KOF_String)->KOF_string_init_with_elements_count(text.data(), length);
  KOF_String *output = context()->KOM_preprocess_text(source);
  check((output != nullptr) == (position != 0xFFFFFFFFu));
  if (output) output->KOF_release();
  if (position != 0xFFFFFFFFu) {
    auto *engine = (new KOS_Preprocessor)->KOS_init_preprocessor_with_context(context());
    KOF_String *ignored = (new KOF_String)->KOF_init_with_capacity(64);
    engine->KOS_preprocess_text_into(source, ignored);
    KOF_String *expanded = (new KOF_String)->KOF_string_init_with_elements_count(text.data(), length);
    engine->KOS_expand_text(expanded);
    expanded->KOF_release();
    ignored->KOF_release();
    engine->KOF_release();
  }
  source->KOF_release();
  return 0;
}

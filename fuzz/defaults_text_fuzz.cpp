// Fuzzes the reading of a defaults file: whatever the text, the reading
// keeps only well-formed entries, and what it kept writes out and reads
// back as the same domain.
#include "foundation/files/kof_defaults_store.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  KOF_Defaults_Domain domain;
  size_t refused = 0;
  zq_defaults::parse_domain(text, domain, refused);
  KOF_Defaults_Domain again;
  size_t refused_again = 0;
  size_t read = zq_defaults::parse_domain(zq_defaults::format_domain(domain), again, refused_again);
  if (refused_again || read != domain.size() || again.size() != domain.size()) std::abort();
  for (const auto &[key, value] : domain) {
    const KOF_Defaults_Value &other = again[key];
    if (other.kind != value.kind || other.bytes != value.bytes || other.integer != value.integer ||
        other.boolean != value.boolean)
      std::abort();
    if (value.kind == KOF_Defaults_Value::k_real && !(other.real == value.real) &&
        !(value.real != value.real && other.real != other.real))
      std::abort();
  }
  return 0;
}

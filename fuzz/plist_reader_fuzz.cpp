// Fuzzes the XML property-list reader: any bytes either give a value tree
// or a refusal with a description; nesting never passes the limit.
#include "platform/plist/zqp_plist.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
unsigned depth(const ZQP_Plist_Value &v) {
  unsigned d = 0;
  for (const auto &e : v.elements) d = std::max(d, depth(*e));
  for (const auto &[key, e] : v.entries) d = std::max(d, depth(*e));
  return d + (v.kind == ZQP_PLIST_ARRAY || v.kind == ZQP_PLIST_DICTIONARY ? 1 : 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 16) return 0;
  std::vector<char> exact(data, data + size);  // ASan sees reads past the end
  std::string error;
  auto root = ZQP_parse_plist(exact.data(), exact.size(), &error);
  if (!root && error.empty()) std::abort();
  if (root && depth(*root) > ZQP_PLIST_MAXIMUM_DEPTH) std::abort();
  return 0;
}

#include "script/session/kom_public_classes.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string_view> &table() {
  static std::once_flag once;
  static std::vector<std::string_view> names;
  std::call_once(once, [] {
#define KOM_PUBLIC_CLASS(script_word, class_name) names.emplace_back(#class_name);
#include "script/core/kom_public_class_names.def"
#undef KOM_PUBLIC_CLASS
    std::sort(names.begin(), names.end());
  });
  return names;
}


}  // namespace

extern "C" void KOM_init_public_class_table(int32_t mode) {
  if (mode == 1) table();
}

extern "C" uint8_t KOM_is_public_class_name(KOF_String *name) {
  const auto &names = table();
  return std::binary_search(names.begin(), names.end(), KOF_view(name)) ? 1 : 0;
}

extern "C" uint32_t KOM_public_class_name_count(void) { return static_cast<uint32_t>(table().size()); }

extern "C" ZQ_Class *KOM_public_class_named(KOF_String *name) {
  const std::string_view text = KOF_view(name);
  if (text.empty() || text.find('\0') != std::string_view::npos) return nullptr;
  // A listed name and any other name both resolve through the class
  // registry of the process; listed names are the ones scripts may use.
  return KOF_class_from_name(std::string(text).c_str());
}

#include "editors/framework/hke_editor_information.h"

#include "foundation/collections/kof_string.h"
#include "toolkit/model/editors/kot_editor_information.h"

#include <cstring>
#include <vector>

namespace {

KOF_C_String hke_information_text(const char *text) {
  return KOF_C_String{text ? text : "", uint32_t(text ? std::strlen(text) : 0)};
}

}  // namespace

KOT_Editor_Information *HKE_new_editor_information(const char *const *names, uint32_t count, const char *bundle,
                                                   uint32_t layout) {
  std::vector<KOF_C_String> strings(count);
  for (uint32_t i = 0; i < count; ++i) strings[i] = hke_information_text(names[i]);
  return (new KOT_Editor_Information)
      ->KOT_init_with_count_class_names_bundle_name_layout(count, strings.data(), hke_information_text(bundle), layout);
}

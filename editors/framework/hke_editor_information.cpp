/*
 * Builds one editor information record from plain C strings, turning each into the string form
 * that the record's initialiser takes.
 */
#include "editors/framework/hke_editor_information.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/model/editors/kot_editor_information.h"

#include <cstring>
#include <vector>

KOT_Editor_Information *HKE_new_editor_information(const char *const *names, uint32_t count, const char *bundle,
                                                   uint32_t layout) {
  // Sized up front, so a count of zero passes on an empty list and never reads names.
  std::vector<KOF_C_String> strings(count);
  for (uint32_t i = 0; i < count; ++i) strings[i] = KOF_note(names[i]);
  return (new KOT_Editor_Information)
      ->KOT_init_with_count_class_names_bundle_name_layout(count, strings.data(), KOF_note(bundle), layout);
}

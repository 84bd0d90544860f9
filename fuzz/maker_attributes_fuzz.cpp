// Fuzzes an image maker's attributes file: the bytes are written as
// "DRU_default_attributes.zqidefinition" of a templates folder and read by
// the maker (DRU_load_default_attributes). Whatever the file holds, the
// maker keeps an attributes record of its own kind.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "toolkit/kot_toolkit.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  static std::string file;
  static DRU_Image_Maker *maker = [] {
    KOT_start_toolkit(1, 0);
    KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
    char pattern[] = "/tmp/zq_maker_attributes_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    const std::string root = pattern;
    mkdir((root + "/t").c_str(), 0700);
    file = root + "/t/DRU_default_attributes.zqidefinition";
    auto *made = (new DRU_Image_Maker)->KOF_init();
    ZQ_Ref<KOF_String> configuration(KOF_new_string(root)), templates(KOF_new_string("t"));
    made->set_DRU_configuration_folder(configuration.get());
    made->set_DRU_templates_folder(templates.get());
    return made;
  }();
  FILE *out = std::fopen(file.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  ZQ_Autorelease_Scope scope;
  maker->DRU_load_default_attributes();
  DRU_Maker_Attributes *record = maker->get_DRU_default_attributes();
  if (!record || !record->KOF_is_kind_of_class(DRU_Maker_Attributes::KOF_class_record())) std::abort();
  if (record->get_DRU_color_table_is_circular() > 1) std::abort();
  return 0;
}

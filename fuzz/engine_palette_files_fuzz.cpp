// Fuzzes the colour panel's palette import: the input is written as a
// ".zqicolors" file (binary or text dictionary bytes alike) and read by a
// panel, which takes it only when it is a palette (a names list and a list
// of colour values); the palette taken, if any, is then written back out.
#include "engine/hk_library.h"
#include "engine/panels/hk_color_selector.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string palette_files_fuzz_folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/palette_files_fuzz_XXXXXX";
    static std::string made = ::mkdtemp(pattern);
    std::atexit([] { std::filesystem::remove_all(made); });
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = [] {
    HK_initialize_library(1, 1);
    return true;
  }();
  (void)started;
  const std::string file = palette_files_fuzz_folder() + "/input.zqicolors";
  if (FILE *f = std::fopen(file.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  if (!facility->color_table) facility->color_table = (new KOT_Color_Table)->KOF_init();
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get()));
  ZQ_Ref<HK_Color_Selector> panel(
      static_cast<HK_Color_Selector *>((new HK_Color_Selector)->KOT_init_with_selector_manager_variant(manager.get(), 1)));
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  if (panel->HK_read_palette_file(path.get())) {
    panel->HK_show_palette_lists(HK_COLOR_PANEL_TYPE_PALETTE);
    ZQ_Ref<KOF_String> out(KOF_new_string(palette_files_fuzz_folder() + "/output.zqicolors"));
    panel->HK_write_palette_file(out.get());
  }
  return 0;
}

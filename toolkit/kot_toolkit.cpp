#include "toolkit/kot_toolkit.h"

#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/view/kot_view_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>

extern "C" void KOT_initialize_toolkit(uint32_t once_code, uint32_t run_mode) {
  static std::once_flag once;
  if (once_code != 1) return;
  std::call_once(once, [run_mode] {
    (void)run_mode;  // for the set-ups that depend on the run mode
    KOT_init_dictionary_coding(1);
    KOT_init_notice_record_class(1);
    KOT_init_coded_value_record_class(1);
    KOT_key_name_manager_class_setup(1);
    KOT_palette_resolver_class_setup(1);
    // The object model.
    KOT_edit_object_class_setup(1);
    KOT_arranger_class_setup(1);
    KOT_graphic_master_class_setup(1);
    KOT_graphic_bounds_part_class_setup(1);
    KOT_graphic_name_part_class_setup(1);
    KOT_graphic_source_class_setup(1);
    KOT_graphic_draw_class_setup(1);
    KOT_graphic_container_class_setup(1);
    KOT_view_layer_class_setup(1);
    // Views.
    KOT_view_master_class_setup(1);
  });
}

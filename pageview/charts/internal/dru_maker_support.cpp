#include "pageview/charts/internal/dru_maker_support.h"

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

KOF_Widestring *DRU_new_wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

KOT_Graphic_Master *DRU_graphic_named_in(KOT_Graphic_Master *layer, KOF_Widestring *name) {
  if (!layer || !name || !layer->get_KOT_name_part()) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_name_part()->HK_graphic_named(name));
}

ZQ_Root *DRU_new_listing_of_class(const char *class_name, ZQ_Root *maker, uint8_t *reported, const char *selector,
                                  const char *note) {
  if (ZQ_Class *kind = KOF_class_from_name(class_name)) return kind->KOF_alloc()->KOF_init();
  if (!*reported) {
    *reported = 1;
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                  maker, KOF_note(note));
  }
  return nullptr;
}

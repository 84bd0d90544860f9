#include "pageview/later/dru_later_makers.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"
#include "foundation/core/zq_runtime.h"

void DRU_Later_Maker_Interface::DRU_report_later_maker(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), dynamic_cast<ZQ_Root *>(this), KOF_note(""));
}

void DRU_Later_Maker_Interface::DRU_set_up_family(int32_t) { DRU_report_later_maker("DRU_set_up_family:"); }

uint8_t DRU_Statistics_Maker_Interface::DRU_has_recording() {
  DRU_report_later_maker("DRU_has_recording");
  return 0;
}

void DRU_set_up_later_makers(int32_t mode) {
  if (mode != 1) return;
  for (const char *name : DRU_LATER_MAKER_CLASSES) {
    ZQ_Class *family = KOF_class_from_name(name);
    if (!family) continue;
    ZQ_Root *made = family->KOF_alloc();
    if (!made) continue;
    ZQ_Ref<ZQ_Root> held(made);
    made->KOF_init();
    if (auto *later = dynamic_cast<DRU_Later_Maker_Interface *>(held.get())) later->DRU_set_up_family(mode);
  }
}

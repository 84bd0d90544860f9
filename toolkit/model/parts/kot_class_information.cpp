#include "toolkit/model/parts/kot_class_information.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

ZQ_DEFINE_CLASS(KOT_Class_Information_Interface, ZQ_Root, {}, {})

void KOT_Class_Information_Interface::HK_install_parts_in_basic_only(KOT_Graphic_Master *, uint8_t) {
  kot_report_overload(ZQ_SEL("HK_install_parts_in:basic_only:"), this,
                      "This method always needs to be overloaded.");
}

uint8_t KOT_Class_Information_Interface::KOT_slot_is_installed(uint32_t slot, uint8_t basic_only) {
  switch (slot) {
    case KOT_SLOT_BOUNDS:
    case KOT_SLOT_NAME:
    case KOT_SLOT_SOURCE:
    case KOT_SLOT_DRAW: return 1;
    case KOT_SLOT_CONTAINER:
    case KOT_SLOT_SCRIPT: return !basic_only;
    case KOT_SLOT_EDIT: return !basic_only && KOT_run_mode() != 0;
    case KOT_SLOT_CONTROL: return !basic_only && KOT_control_parts_enabled() != 0;
    default: return 0;
  }
}

#include "engine/parts/hk_graphic_edit.h"

#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

std::once_flag descriptor_once;
HK_Kind_Descriptor *descriptor = nullptr;

void describe(uint8_t finish, uint32_t run_mode) {
  std::call_once(descriptor_once, [&] { descriptor = HK_describe_kind("HK_Graphic_Edit", finish, run_mode); });
}

}  // namespace

HK_Graphic_Edit *HK_Graphic_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!KOT_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

HK_Kind_Descriptor *HK_Graphic_Edit::HK_kind_descriptor() {
  describe(0, static_cast<uint32_t>(KOT_run_mode()));
  return descriptor;
}

KOF_String *HK_Graphic_Edit::HK_help_page() {
  HK_Kind_Descriptor *d = HK_kind_descriptor();
  return d ? d->get_HK_help_page_path() : nullptr;
}

uint32_t HK_Graphic_Edit::HK_drag_create_restriction() { return HK_DRAG_CREATE_ANYWHERE; }

void HK_graphic_edit_class_setup(int32_t mode, uint32_t run_mode) {
  if (mode == 1) describe(1, run_mode);
}

ZQ_DEFINE_CLASS(HK_Graphic_Edit, KOT_Graphic_Edit, {}, {})

#include "engine/documents/hk_display_layer.h"

#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>

namespace {
std::once_flag display_layer_once;
}  // namespace

extern "C" void HK_display_layer_class_setup(int32_t mode) {
  if (mode == 1) std::call_once(display_layer_once, [] {});
}

void HK_Page_Underlay_Interface::HK_draw_page_underlay(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_draw_page_underlay:"), dynamic_cast<ZQ_Root *>(this),
                             "Need to draw the page underlay in the page layer.");
}

void HK_Page_Underlay_Interface::HK_draw_page_overlay(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_draw_page_overlay:"), dynamic_cast<ZQ_Root *>(this),
                             "Need to draw the page overlay in the page layer.");
}

ZQ_DEFINE_CLASS(HK_Display_Layer, KOT_Display_Layer, {}, {})

HK_Display_Layer *HK_Display_Layer::KOT_init_with_view_master(ZQ_Root *view_master) {
  if (!KOT_Display_Layer::KOT_init_with_view_master(view_master)) return nullptr;
  if (!display_mapping) display_mapping = (new HK_Page_Point_Mapping)->KOF_init();
  return this;
}

HK_Display_Layer::~HK_Display_Layer() {
  if (display_mapping) display_mapping->KOF_release();
}

void HK_Display_Layer::HK_draw_in_context(ZQ_Root *context) {
  if (auto *drawing = dynamic_cast<HK_Drawing_Context *>(context)) drawing->HK_clip_to_bounds();
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  if (!master) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
  KOT_Graphic_Draw *draw = root ? root->draw_part : nullptr;
  auto *page = dynamic_cast<HK_Page_Underlay_Interface *>(master->get_KOT_page_layer());
  if (page) page->HK_draw_page_underlay(context);
  if (draw) draw->HK_draw_in_context(context);
  if (page) page->HK_draw_page_overlay(context);
}

void HK_Display_Layer::KOT_draw_with_focus_lock(ZQ_Root *context) {
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view) return;
  if (!view->KOI_lock_focus_if_can_draw()) {
    view->set_KOI_does_need_displayed(1);
    return;
  }
  if (auto *drawing = dynamic_cast<HK_Drawing_Context *>(context)) {
    drawing->HK_reset_graphics_state();
    if (drawing->get_HK_has_graphics_context()) HK_draw_in_context(context);
  }
  view->KOI_unlock_focus();
}

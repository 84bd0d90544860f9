#include "engine/documents/hk_cached_page_renderer.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_offscreen_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>


ZQ_DEFINE_CLASS(HK_Cached_Page_Renderer, KOT_Page_Image_Cache, {}, {})

HK_Cached_Page_Renderer *HK_Cached_Page_Renderer::KOF_init() {
  if (!KOT_Page_Image_Cache::KOF_init()) return nullptr;
  KOT_use_serial_lane(1);
  return this;
}

ZQ_Class *HK_Cached_Page_Renderer::KOT_backstore_class() { return HK_Offscreen_Layer::KOF_class_record(); }

KOT_Widget_Host_View *HK_Cached_Page_Renderer::HK_host_view() {
  auto *widget = dynamic_cast<KOT_View_Master *>(page_widget);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  return page ? dynamic_cast<KOT_Widget_Host_View *>(page->get_KOT_host_view()) : nullptr;
}

KOI_Window *HK_Cached_Page_Renderer::HK_host_window() {
  // A view added before its superview went into the window does not carry
  // the window itself: the nearest view up the chain that does.
  for (KOI_View *view = HK_host_view(); view; view = view->KOI_superview)
    if (auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window())) return window;
  return nullptr;
}

KOT_Graphic_Edit *HK_Cached_Page_Renderer::HK_root_edit_part() {
  auto *widget = dynamic_cast<KOT_View_Master *>(page_widget);
  auto *root = widget ? dynamic_cast<KOT_Graphic_Master *>(widget->get_KOT_root_layer()) : nullptr;
  return root ? root->get_KOT_edit_part() : nullptr;
}

double HK_Cached_Page_Renderer::HK_view_magnification() {
  auto *widget = dynamic_cast<KOT_View_Master *>(page_widget);
  auto *display = widget ? dynamic_cast<HK_Display_Layer *>(widget->get_KOT_display_layer()) : nullptr;
  HK_Page_Point_Mapping *mapping = display ? display->get_HK_display_mapping() : nullptr;
  const double a11 = mapping ? mapping->get_HK_view_to_data_map().a11 : 1.0;
  return a11 != 0 && std::isfinite(a11) ? 1.0 / a11 : 1.0;
}

uint8_t HK_Cached_Page_Renderer::KOT_needs_recache() {
  KOI_Window *window = HK_host_window();
  if (!window) return 0;
  if (double(window->get_KOI_backing_scale_factor()) != pixel_density) return 1;
  return render_scale != HK_view_magnification() ? 1 : 0;
}

void HK_Cached_Page_Renderer::KOT_update_cache_rectangles() {
  KOT_Rectangle visible{}, bounds{};
  if (KOT_Widget_Host_View *view = HK_host_view()) {
    visible = view->KOI_visible_rectangle();
    bounds = view->KOI_bounds;
    view->KOT_scale_rectangle_from_view(&visible);
    view->KOT_scale_rectangle_from_view(&bounds);
  }
  visible_rectangle = visible;
  bounds_rectangle = bounds;
  clip_mode = KOT_CACHE_CLIP_NONE;
}

void HK_Cached_Page_Renderer::KOT_setup_cache_bounds_with_backing_scale(double density) {
  visible_rectangle = bounds_rectangle = KOT_Rectangle{};
  clip_mode = KOT_CACHE_CLIP_NONE;
  render_scale = HK_view_magnification();
  pixel_density = density;
}

void HK_Cached_Page_Renderer::KOT_setup_cache_bounds() {
  KOT_update_cache_rectangles();
  render_scale = HK_view_magnification();
  if (KOI_Window *window = HK_host_window()) {
    pixel_density = window->get_KOI_backing_scale_factor();
    return;
  }
  hk_parts::fix_algorithm(ZQ_SEL("KOT_setup_cache_bounds"), this,
                          HK_host_view() ? "The window has not been set." : "The view has not been set.");
  pixel_density = 1.0;
}

void HK_Cached_Page_Renderer::KOT_cache_all() {
  KOT_update_cache_rectangles();
  if (KOT_Graphic_Edit *edit = HK_root_edit_part()) edit->KOT_cache_all_with(this);
  KOT_wait_for_caching();
}

void HK_Cached_Page_Renderer::KOT_invalidate_all() {
  if (KOT_Graphic_Edit *edit = HK_root_edit_part()) edit->KOT_invalidate_cached_image(this);
}

void HK_Cached_Page_Renderer::KOT_cache_stale() {
  if (chain_state == KOT_CHAIN_ACTIVE) return;
  if (deferred_graphic || deferred_focus) {
    ZQ_Root *graphic = deferred_graphic, *focus = deferred_focus;
    deferred_graphic = deferred_focus = nullptr;
    KOT_cache_focus_with_data(graphic, focus);
    return;
  }
  KOT_update_cache_rectangles();
  if (KOT_Graphic_Edit *edit = HK_root_edit_part()) edit->KOT_cache_stale_with(this);
  KOT_wait_for_caching();
}

void HK_Cached_Page_Renderer::KOT_cache_focus_with_data(ZQ_Root *graphic, ZQ_Root *focus) {
  if (chain_state == KOT_CHAIN_ALL_CACHED) KOT_clear_focus_caching();
  build_cache_chain(graphic ? graphic : focus, focus);
  KOT_update_cache_rectangles();
  if (KOT_Graphic_Edit *edit = HK_root_edit_part()) edit->KOT_cache_focus_with(this);
  KOT_wait_for_caching();
}

void HK_Cached_Page_Renderer::KOT_clear_focus_caching() {
  if (KOT_Graphic_Edit *edit = HK_root_edit_part()) edit->KOT_clear_cached_image(this);
  forget_cache_chain();
}

void HK_Cached_Page_Renderer::HK_cache_graphics(HK_Graphic_List *list) {
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    KOT_Page_Image_Cache::KOT_cache_graphic_async(list->HK_graphic_at_index(i));
}

void HK_Cached_Page_Renderer::HK_cache_stale_graphics(HK_Graphic_List *list) {
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (g && g->bounds_part && g->bounds_part->image_cache_state == KOT_IMAGE_CACHE_STALE)
      KOT_Page_Image_Cache::KOT_cache_graphic_async(g);
  }
}

void HK_Cached_Page_Renderer::HK_cache_draggable_graphics(HK_Graphic_List *list) {
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    KOT_Graphic_Edit *edit = g ? g->get_KOT_edit_part() : nullptr;
    if (edit && edit->get_KOT_drag_type() != 0) KOT_Page_Image_Cache::KOT_cache_graphic_async(g);
  }
}

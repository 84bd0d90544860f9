/*
 * A page is painted in a fixed order, underlay, graphics, overlay, so that each covers the one
 * before. The graphics come either live from the root layer's draw part or as one image rendered
 * through the page's cache, with live drawing as the fallback. The focus-locking entry point wraps
 * the live path for drawing into the host view.
 */
#include "engine/documents/hk_display_layer.h"

#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_layer_backstore.h"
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
  // The interface is not itself a ZQ_Root, so the cast looks across the complete object for the
  // one to report.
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
  // A mapping already set up by the base initialiser is kept.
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
  // A page layer without the underlay interface simply gets neither underlay nor overlay; the
  // graphics are still drawn.
  auto *page = dynamic_cast<HK_Page_Underlay_Interface *>(master->get_KOT_page_layer());
  if (page) page->HK_draw_page_underlay(context);
  if (draw) draw->HK_draw_in_context(context);
  if (page) page->HK_draw_page_overlay(context);
}

// Answers 1 only when the cached image was drawn; 0 can still mean that the graphics were drawn
// live.
uint8_t HK_Display_Layer::HK_draw_in_context_through_cache(ZQ_Root *context) {
  if (auto *drawing = dynamic_cast<HK_Drawing_Context *>(context)) drawing->HK_clip_to_bounds();
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  if (!master) return 0;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
  KOT_Page_Layer *page_layer = master->get_KOT_page_layer();
  auto *page = dynamic_cast<HK_Page_Underlay_Interface *>(page_layer);
  if (page) page->HK_draw_page_underlay(context);
  uint8_t drawn = 0;
  auto *cache = page_layer ? dynamic_cast<HK_Cached_Page_Renderer *>(page_layer->get_KOT_page_image_cache()) : nullptr;
  auto *images = dynamic_cast<HK_Drawing_Context *>(context);
  if (root && cache && images) {
    // Set before the backstore is made; the scale 1.0 matches the density given to the bitmap
    // image below.
    cache->KOT_setup_cache_bounds_with_backing_scale(1.0);
    ZQ_Ref<KOT_Layer_Backstore> store(cache->KOT_make_backstore());
    // A root layer keeps no rectangle of its own: it covers the page for
    // the render.
    KOT_Graphic_Bounds_Part *bounds = root->bounds_part;
    const KOT_Rectangle kept = bounds ? bounds->bounds.graphic : KOT_Rectangle{};
    // Only a rectangle with both width and height counts as the layer's own: (0,0)-(612,792) is
    // kept, while (0,0)-(612,0) is replaced by the page rectangle.
    const bool lent = bounds && !(kept.maximum.x > kept.minimum.x && kept.maximum.y > kept.minimum.y);
    KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer();
    const KOT_Rectangle page_rectangle = coordinates ? coordinates->get_KOT_page_rectangle() : KOT_Rectangle{};
    if (lent) bounds->bounds.graphic = page_rectangle;
    // The render draws the whole page: its context's bounds are the page's.
    if (store && !store->get_KOT_drawing_context_prototype()) {
      ZQ_Ref<HK_CG_Drawing_Context> whole(static_cast<HK_CG_Drawing_Context *>((new HK_CG_Drawing_Context)->KOF_init()));
      whole->set_KOT_draws_from_image_caches(1);
      whole->set_HK_pixel_alignment(0);
      whole->bounds = {{float(page_rectangle.minimum.x), float(page_rectangle.minimum.y)},
                       {float(page_rectangle.maximum.x), float(page_rectangle.maximum.y)}};
      store->set_KOT_drawing_context_prototype(whole.get());
    }
    ZQP_Image *picture = store ? store->KOT_render_image_of_graphic(root) : nullptr;
    // Put back straight after the render, whether or not it gave a picture; a return added between
    // lending and this line would leave the page rectangle in the root layer.
    if (lent) bounds->bounds.graphic = kept;
    // A clamped render is not used, and the live drawing below takes over.
    if (picture && store->get_KOT_clamp_state() == KOT_CLAMP_NONE) {
      ZQ_Ref<KOT_Bitmap_Image> image((new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, 1.0));
      const KOT_Float_Box box = store->get_KOT_pixel_box();
      // The same box serves as source and target, so the image is placed without scaling.
      images->KOT_draw_image_data_type_highlighted_from_to(image.get(), 0, 0, box, box);
      drawn = 1;
    }
    // The picture belongs to this method, so it is released even when it was not drawn.
    if (picture) ZQP_image_release(picture);
  }
  // The underlay is already down and the overlay still follows, so the fallback draws just the
  // graphics.
  if (!drawn && root && root->draw_part) root->draw_part->HK_draw_in_context(context);
  if (page) page->HK_draw_page_overlay(context);
  return drawn;
}

void HK_Display_Layer::KOT_draw_with_focus_lock(ZQ_Root *context) {
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view) return;
  // When focus cannot be locked the view is marked for a later redraw, and nothing is unlocked
  // because no lock was taken.
  if (!view->KOI_lock_focus_if_can_draw()) {
    view->set_KOI_does_need_displayed(1);
    return;
  }
  if (auto *drawing = dynamic_cast<HK_Drawing_Context *>(context)) {
    // Clears state left by earlier drawing before HK_draw_in_context sets its clip.
    drawing->HK_reset_graphics_state();
    if (drawing->get_HK_has_graphics_context()) HK_draw_in_context(context);
  }
  // Reached even when the context was unusable, so each successful lock is paired with an unlock.
  view->KOI_unlock_focus();
}

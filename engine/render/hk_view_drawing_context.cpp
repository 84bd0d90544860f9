/*
 * Prints view pages through cairo, fitting each tile to the printable part of the paper when the
 * print settings call for it. HK_set_print_info comes first and works out the scaling flag and
 * page box; HK_clip_to_bounds combines them with the tile column and row into a clip and a
 * transform. HK_apply_page_scaling undoes that transform and lets the device go, so it ends the
 * page.
 */
#include "engine/render/hk_view_drawing_context.h"

#include "platform/graphics/zqp_graphics.h"
#include "toolkit/documents/kot_print_info.h"

#include <cairo.h>

namespace {

// Pagination mode that keeps an axis unscaled.
constexpr uint32_t k_view_context_unscaled_axis = KOT_PAGINATION_CLIP;

}  // namespace

extern "C" void HK_view_drawing_context_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_View_Drawing_Context, HK_CG_Drawing_Context, {}, {})

HK_View_Drawing_Context *HK_View_Drawing_Context::KOF_init() {
  if (!HK_CG_Drawing_Context::KOF_init()) return nullptr;
  draws_from_image_caches = 0;
  builds_image_caches = 0;
  is_printing = 1;
  shows_edit_marks = 0;
  return this;
}

void HK_View_Drawing_Context::HK_set_print_info(ZQ_Root *info) {
  print_info = dynamic_cast<KOT_Print_Info *>(info);
  // Cleared before the early returns, so that null, an object of another class or settings without
  // scaling leave nothing behind from an earlier call.
  does_scale_page = 0;
  page_box = {};
  if (!print_info) return;
  const uint32_t kind = print_info->get_KOT_variant();
  if (kind != KOT_PRINT_VARIANT_PAGE_PER_SHEET && kind != KOT_PRINT_VARIANT_TILES) return;
  const KOT_Point paper = print_info->paper_size, view_page = print_info->tile_size;
  if (!(print_info->scale != 1.0f || view_page.x != paper.x || view_page.y != paper.y)) return;
  does_scale_page = 1;
  double l = print_info->imageable_rect.minimum.x, b = print_info->imageable_rect.minimum.y;
  double r = print_info->imageable_rect.maximum.x, t = print_info->imageable_rect.maximum.y;
  const uint32_t horizontal = print_info->horizontal_pagination, vertical = print_info->vertical_pagination;
  if (!(horizontal == k_view_context_unscaled_axis && vertical == k_view_context_unscaled_axis) && paper.x > 0 &&
      paper.y > 0) {
    // The axis with the larger ratio, if it may scale, is cut to the smaller one to keep the
    // paper's proportions: 600 by 800 paper with a 540 by 760 printable area gives 0.9 and 0.95,
    // so the height becomes 720.
    const double sx = (r - l) / paper.x, sy = (t - b) / paper.y;
    if (vertical != k_view_context_unscaled_axis && sy > sx) {
      b = b - sy + sx;
      t = paper.y * sx + b;
    } else if (horizontal != k_view_context_unscaled_axis && sx > sy) {
      l = l - sx + sy;
      r = sy * paper.x + l;
    }
  }
  if (print_info->is_horizontally_centered) {
    // Equal margins keep the width: 540 on paper 600 wide runs from 30 to 570.
    const double x0 = (paper.x - (r - l)) * 0.5;
    page_box.minimum.x = x0, page_box.maximum.x = paper.x - x0;
  } else {
    page_box.minimum.x = l, page_box.maximum.x = r;
  }
  if (print_info->is_vertically_centered) {
    const double y0 = (paper.y - (t - b)) * 0.5;
    page_box.minimum.y = y0, page_box.maximum.y = paper.y - y0;
  } else {
    page_box.minimum.y = b, page_box.maximum.y = t;
  }
}

void HK_View_Drawing_Context::HK_bind_current_context() {
  cairo_t *current = ZQP_graphics_device_context(ZQP_graphics_device_current());
  if (current == device) return;
  set_HK_cg_context(current ? cairo_reference(current) : nullptr);
}

void HK_View_Drawing_Context::HK_reset_graphics_state() {
  // Bound first, so that the reset acts on the device that is current now.
  HK_bind_current_context();
  HK_CG_Drawing_Context::HK_reset_graphics_state();
}

void HK_View_Drawing_Context::HK_clip_to_bounds() {
  HK_CG_Drawing_Context::HK_clip_to_bounds();
  if (!does_scale_page || !print_info || !device) return;
  const KOT_Point paper = print_info->paper_size, view_page = print_info->tile_size;
  const double column = tile_column, row = tile_row;
  const KOT_Point origin = {view_page.x * column, view_page.y * row};
  const float x0 = float(page_box.minimum.x + origin.x), y0 = float(page_box.minimum.y + origin.y);
  const float x1 = float(page_box.maximum.x + origin.x), y1 = float(page_box.maximum.y + origin.y);
  // A leftover path would otherwise join the rectangle in the clip. The clip is set before the
  // page transform because the rectangle is in unscaled coordinates.
  cairo_new_path(device);
  cairo_rectangle(device, x0, y0, double(x1) - x0, double(y1) - y0);
  cairo_clip(device);
  double sx = 1, ex, sy = 1, ey;
  if (print_info->horizontal_pagination == k_view_context_unscaled_axis) {
    ex = page_box.minimum.x + paper.x * column - origin.x;
  } else {
    sx = view_page.x != 0 ? (page_box.maximum.x - page_box.minimum.x) / view_page.x : 1;
    // Offsets the scaling so that the tile's left edge lands at the page box minimum plus one
    // paper width per column: box 30 to 570, tile 500, paper 600, column 1 give sx 1.08 and ex 90,
    // taking 500 to 630.
    ex = page_box.minimum.x + paper.x * column - sx * origin.x;
  }
  if (print_info->vertical_pagination == k_view_context_unscaled_axis) {
    ey = page_box.minimum.y + paper.y * row - origin.y;
  } else {
    sy = view_page.y != 0 ? (page_box.maximum.y - page_box.minimum.y) / view_page.y : 1;
    ey = page_box.minimum.y + paper.y * row - sy * origin.y;
  }
  page_transform = KOT_Affine{sx, 0, 0, sy, ex, ey};
  HK_concat_transform(page_transform);
}

void HK_View_Drawing_Context::HK_apply_page_scaling() {
  // Undone while the device is still held; the reset to identity then keeps a second call from
  // undoing it twice.
  if (does_scale_page) HK_concat_transform(HK_inverse_affine(page_transform));
  page_transform = KOT_identity_affine();
  set_HK_cg_context(nullptr);
}

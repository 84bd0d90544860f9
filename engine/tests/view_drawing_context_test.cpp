// The view drawing context of printed pages: it prints without edit marks
// or image caches, computes the page box from the print settings (the
// 612 x 792 paper with a 1224 x 792 view page spans x 18 to 594), clips to
// the page box of the printed tile and maps the tile onto it, and lets go
// of its device at the end of the page.
#include "engine/render/hk_view_drawing_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/documents/kot_print_info.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace view_drawing_context_test {

// The example job: paper 612 x 792, a view page twice as wide, imageable
// box (18, 18)-(594, 774), automatic pagination, not centred.
KOT_Print_Info *view_context_example_info() {
  auto *info = (new KOT_Print_Info)->KOF_init();
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  info->paper_size = {612, 792};
  info->tile_size = {1224, 792};
  info->imageable_rect = {{18, 18}, {594, 774}};
  info->is_horizontally_centered = info->is_vertically_centered = 0;
  return info;
}

}  // namespace view_drawing_context_test

using namespace view_drawing_context_test;

TEST(ViewDrawingContext, PrintsWithoutEditMarksOrImageCaches) {
  ZQ_Ref<HK_View_Drawing_Context> c((new HK_View_Drawing_Context)->KOF_init());
  EXPECT_EQ(c->is_printing, 1);
  EXPECT_EQ(c->shows_edit_marks, 0);
  EXPECT_EQ(c->draws_from_image_caches, 0);
  EXPECT_EQ(c->builds_image_caches, 0);
}

TEST(ViewDrawingContext, PageBoxFollowsThePrintSettings) {
  ZQ_Ref<KOT_Print_Info> info(view_context_example_info());
  ZQ_Ref<HK_View_Drawing_Context> c((new HK_View_Drawing_Context)->KOF_init());
  c->HK_set_print_info(info.get());
  ASSERT_EQ(c->get_HK_does_scale_page(), 1);
  const double sx = 576.0 / 612, sy = 756.0 / 792;
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().minimum.x, 18);
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().maximum.x, 594);
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().minimum.y, 18 - sy + sx);
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().maximum.y, 792 * sx + (18 - sy + sx));
  // No print info, or paper and view page alike at scale 1: no scaling.
  c->HK_set_print_info(nullptr);
  EXPECT_EQ(c->get_HK_does_scale_page(), 0);
  info->tile_size = {612, 792};
  c->HK_set_print_info(info.get());
  EXPECT_EQ(c->get_HK_does_scale_page(), 0);
  // Centred on both axes.
  info->tile_size = {1224, 792};
  info->is_horizontally_centered = info->is_vertically_centered = 1;
  c->HK_set_print_info(info.get());
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().minimum.x, 18);
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().minimum.x + c->get_HK_page_box().maximum.x, 612);
}

TEST(ViewDrawingContext, EachTileIsMappedOntoThePageBoxAndThePageEndLetsTheDeviceGo) {
  ZQ_Ref<KOT_Print_Info> info(view_context_example_info());
  cairo_surface_t *surface = ZQP_pixel_surface_create(612, 792);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  ZQP_graphics_device_push_current(device);
  ZQ_Ref<HK_View_Drawing_Context> c((new HK_View_Drawing_Context)->KOF_init());
  c->HK_set_print_info(info.get());
  c->HK_reset_graphics_state();
  ASSERT_NE(c->get_HK_cg_context(), nullptr);
  c->bounds = {{0, 0}, {2448, 792}};
  c->tile_column = 1;
  c->HK_clip_to_bounds();
  const KOT_Affine t = c->get_HK_page_transform();
  const double sx = 576.0 / 1224;
  EXPECT_DOUBLE_EQ(t.a11, sx);
  EXPECT_DOUBLE_EQ(t.tx, 18 + 612 - sx * 1224);
  // Both axes unscaled: a translation only.
  info->horizontal_pagination = info->vertical_pagination = KOT_PAGINATION_CLIP;
  c->HK_set_print_info(info.get());
  c->HK_clip_to_bounds();
  EXPECT_DOUBLE_EQ(c->get_HK_page_transform().a11, 1);
  EXPECT_DOUBLE_EQ(c->get_HK_page_transform().tx, 18 + 612 - 1224);
  EXPECT_DOUBLE_EQ(c->get_HK_page_box().minimum.x, 18);
  c->HK_apply_page_scaling();
  EXPECT_EQ(c->get_HK_cg_context(), nullptr);
  ZQP_graphics_device_pop_current();
  ZQP_graphics_device_release(device);
  ZQP_surface_destroy(surface);
}

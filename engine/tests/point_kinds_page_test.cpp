// A small page of the point kinds drawn through their draw parts into the
// cairo context (PNG): a polygon broken at a missing point, filled and
// stroked, and a callout path with a pointer. It must match
// tests/data/point_kinds_reference.png within a tolerance. With
// ZQ_WRITE_POINT_KINDS_REFERENCE=1 the rendering becomes the new reference
// (look at it before committing it).
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_callout_path.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace point_kinds_page_test {

// Renders two graphics into a bitmap and compares it pixel by pixel with a stored PNG. Each
// graphic passes through the same stages: it is created with a shared mapping and colours, its
// source part gets the points, the geometry is updated, and the draw part pulls the source data
// before drawing. The bitmap is made once, and the comparison tolerates small differences in
// colour and a few stray pixels.
constexpr int k_width = 120, k_height = 80;
const std::string k_reference = std::string(ZQ_TEST_DATA_DIR) + "/point_kinds_reference.png";

// Returns a graphic that the caller owns. Its draw part is pointed at the mapping, which therefore
// has to be filled in and kept alive until drawing is over.
KOT_Graphic_Master *page_graphic(HK_Class_Information *record, HK_Page_Point_Mapping *mapping, KOT_Color_Record fill,
                                 KOT_Color_Record stroke) {
  KOT_Graphic_Master *g = record->HK_new_graphic_with_parent(nullptr);
  // Turned off so that the graphic is drawn by its draw part, the part whose mapping and
  // attributes are set below.
  g->edit_part->does_draw_through_edit_part = 0;
  auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
  draw->coordinate_mapping = mapping;
  HK_Graphic_Attributes *a = draw->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 2;
  a->line_width = 2;
  a->is_closed = 1;
  HK_set_color_record(a->fill_color, fill);
  HK_set_color_record(a->stroke_color, stroke);
  return g;
}

ZQP_Bitmap point_kinds_png() {
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  mapping->HK_set_data_rect({{0, 0}, {k_width, k_height}});
  mapping->HK_set_view_rect({{0, 0}, {k_width, k_height}});
  // Both rectangles are equal, so data units map one to one onto page units. The maps are updated
  // after both are set, since they depend on the pair.
  mapping->HK_update_maps();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ZQ_Ref<KOT_Graphic_Master> polygon(page_graphic(HK_Polygon::HK_class_information(), mapping.get(),
                                                {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1},
                                                {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, 0, -1}));
  // The NaN point splits the polygon into two runs of three points. It counts among the seven
  // points stored.
  const KOG_Point points[] = {{5, 5}, {30, 5}, {30, 40}, {nan, nan}, {40, 40}, {55, 5}, {55, 40}};
  auto *source = static_cast<HK_Polygon_Source *>(polygon->source_part);
  source->get_HK_points()->KOG_set_points_count(points, 7);
  source->HK_update_geometry();
  // Has to follow the geometry update, so that the draw part takes over the finished points.
  polygon->draw_part->HK_pull_source_data();
  ZQ_Ref<KOT_Graphic_Master> callout(page_graphic(HK_Path::HK_class_information(), mapping.get(),
                                                {KOT_COLOR_MODEL_RGB, 0.8f, 0.9f, 1, 1, 0, 0, -1},
                                                {KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1}));
  // The rectangle begins at x = 62, to the right of the polygon, which ends at 55.
  HK_build_callout_path(callout->source_part, 1, 2, 0, 5, 20, 0, KOT_Rectangle{{62, 5}, {115, 75}});
  callout->source_part->HK_update_geometry();
  callout->draw_part->HK_pull_source_data();

  cairo_surface_t *surface = ZQP_pixel_surface_create(k_width, k_height);
  {
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_width, k_height));
    cairo_matrix_t flip;
    // Turns the page upright: y becomes 80 - y, so the points at y = 5 land near the bottom of the
    // image.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, k_height);
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    image->culling = 0;
    polygon->draw_part->HK_draw_in_context(image.get());
    callout->draw_part->HK_draw_in_context(image.get());
    image->HK_flush();
  }
  // Read only after the drawing context has been flushed and released.
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  ZQP_surface_destroy(surface);
  return bitmap;
}

}  // namespace point_kinds_page_test

using namespace point_kinds_page_test;

TEST(PointKindsPage, CairoPngMatchesTheReference) {
  const ZQP_Bitmap png = point_kinds_png();
  // The variable only has to exist; its value is not looked at. The comparison still runs
  // afterwards, against the file just written.
  if (std::getenv("ZQ_WRITE_POINT_KINDS_REFERENCE")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(png, ZQP_IMAGE_PNG, {}, &bytes));
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is opened for reading.
    std::ofstream(k_reference, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  std::ifstream in(k_reference, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives no bytes, and the decoding below then fails and names the path.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << k_reference;
  // Equal sizes are required because one index runs through both images.
  ASSERT_EQ(reference.width, png.width);
  ASSERT_EQ(reference.height, png.height);
  uint32_t painted = 0, bad = 0;
  for (size_t i = 0; i < png.pixels.size(); i += 4) {
    painted += reference.pixels[i + 3] > 128;
    // Alpha is compared like the colours, and a pixel counts once at most. A difference of 64
    // passes and 65 does not.
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(png.pixels[i + k]) - int(reference.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  // At least 2401 of the 9600 pixels must be painted in the reference, so an empty picture cannot
  // serve as one.
  EXPECT_GT(painted, uint32_t(k_width * k_height / 4));  // the page is there
  // Allows at most 95 differing pixels, just under one in a hundred.
  EXPECT_LT(bad, uint32_t(k_width * k_height / 100));
}

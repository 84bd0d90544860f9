// Pictures of graphics: a one-page PDF of one graphic or a list whose box
// is at the origin and whose rasterised page shows the graphics where they
// are, whole-pixel boxes, the run states and the SVG page.
#include "engine/export/hk_representations.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace representations_test {

struct Filled_Box {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Filled_Box(KOT_Rectangle frame, KOT_Color_Record color) {
    mapping->HK_set_data_rect({{0, 0}, {400, 400}});
    mapping->HK_set_view_rect({{0, 0}, {400, 400}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    g->edit_part->does_draw_through_edit_part = 0;
    auto *draw = static_cast<HK_Rectangle_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = 1;
    draw->attributes->stroke_mode = 0;
    draw->attributes->fill_color->color = color;
    static_cast<HK_Rectangle_Source *>(g->source_part)->maintains_normal_form = 1;
    g->source_part->HK_set_frame(frame);
    draw->HK_pull_source_data();
  }
};

const KOT_Color_Record k_red{0, 1, 0, 0, 1, 0, 0, -1};
const KOT_Color_Record k_blue{0, 0, 0, 1, 1, 0, 0, -1};

std::string bytes_text(KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// The RGBA of a pixel of the rasterised first page.
uint32_t page_pixel(const ZQP_Bitmap &b, uint32_t x, uint32_t y) {
  const uint8_t *p = b.pixels.data() + y * b.bytes_per_row() + x * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace representations_test

using namespace representations_test;

// The page of one graphic is its box: the media box starts at the box's
// minimum corner and has its size, and the page shows the graphic edge to
// edge. A box reaching below 0 on an axis starts its page at 0 there.
TEST(Representations, OneGraphicIsAPageOfItsBox) {
  const struct {
    KOT_Rectangle frame;
    const char *media_box;
  } cases[] = {{{{10, 20}, {110, 70}}, "/MediaBox [ 10 20 110 70 ]"},
               {{{0, 0}, {100, 50}}, "/MediaBox [ 0 0 100 50 ]"},
               {{{12.5, 0}, {112.5, 50}}, "/MediaBox [ 12.5 0 112.5 50 ]"},
               {{{-10, 20}, {90, 70}}, "/MediaBox [ 0 20 100 70 ]"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.media_box);
    Filled_Box box(c.frame, k_red);
    ZQ_Ref<HK_Image_Representation> r((new HK_Image_Representation)->KOT_init_with_user_facility(nullptr));
    r->HK_bind_graphic_output(box.g.get(), nullptr);
    r->HK_render();
    const std::string pdf = bytes_text(r->output);
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find(c.media_box), std::string::npos) << pdf.substr(0, 600);
    ZQP_Bitmap page;
    ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(pdf.data()), pdf.size(), 72, &page));
    ASSERT_EQ(page.width, 100u);
    ASSERT_EQ(page.height, 50u);
    for (auto [x, y] : {std::pair{1u, 1u}, {98u, 1u}, {1u, 48u}, {98u, 48u}, {50u, 25u}})
      EXPECT_EQ(page_pixel(page, x, y), 0xFF0000FFu) << x << "," << y;
  }

  Filled_Box box({{10, 20}, {110, 70}}, k_red);
  ZQ_Ref<HK_Image_Representation> r((new HK_Image_Representation)->KOT_init_with_user_facility(nullptr));
  r->HK_bind_graphic_output(box.g.get(), nullptr);
  // SVG: a page of the same graphic.
  r->KOT_write_svg_representation();
  EXPECT_NE(bytes_text(r->output).find("<svg"), std::string::npos);

  // Binding none: state 3, nothing to show.
  r->HK_bind_graphic_output(nullptr, nullptr);
  EXPECT_EQ(r->run_state, 3);
  EXPECT_EQ(r->draw_part, nullptr);
  r->HK_render();
  EXPECT_EQ(r->output->length, 0u);
}

TEST(Representations, ListPageShowsEachGraphicInPlace) {
  Filled_Box big({{10, 20}, {110, 70}}, k_red);
  Filled_Box corner({{10, 20}, {60, 45}}, k_blue);  // the low-x, low-y quarter
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(2, 0));
  list->HK_add_graphic(big.g.get());
  list->HK_add_graphic(corner.g.get());
  list->HK_recompute_bounds();
  ZQ_Ref<HK_PDF_Representation> r((new HK_PDF_Representation)->KOT_init_with_user_facility(nullptr));
  r->HK_bind_graphic_output(list.get(), nullptr);
  EXPECT_EQ(r->run_state, 0);
  r->HK_render();
  const std::string pdf = bytes_text(r->output);
  ZQP_Bitmap page;
  ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(pdf.data()), pdf.size(), 72, &page));
  ASSERT_EQ(page.width, 100u);
  ASSERT_EQ(page.height, 50u);
  // Page y grows upwards: the low-y quarter is at the bottom of the bitmap.
  EXPECT_EQ(page_pixel(page, 10, 40), 0x0000FFFFu);
  EXPECT_EQ(page_pixel(page, 10, 10), 0xFF0000FFu);
  EXPECT_EQ(page_pixel(page, 90, 40), 0xFF0000FFu);
}

TEST(Representations, RunStatesOfTheListBinding) {
  ZQ_Ref<HK_PDF_Representation> r((new HK_PDF_Representation)->KOT_init_with_user_facility(nullptr));
  r->HK_bind_graphic_output(nullptr, nullptr);
  EXPECT_EQ(r->run_state, 3);
  r->HK_render();
  EXPECT_EQ(r->output->length, 0u);
  ZQ_Ref<HK_Graphic_List> empty((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0));
  r->HK_bind_graphic_output(empty.get(), nullptr);
  EXPECT_EQ(r->run_state, 5);
  r->HK_render();
  EXPECT_EQ(r->output->length, 0u);
}

TEST(Representations, WholePixelBoxes) {
  struct Case {
    float width;
    double resolution;
    float min_x, max_x;
  } cases[] = {{10.3f, 144, -0.1f, 10.4f}, {10.3f, 72, 0.15f, 10.15f}, {10.3f, 0, 0, 10.3f}, {10, 144, 0, 10}};
  for (const Case &k : cases) {
    const KOT_Float_Box b = HK_whole_pixel_box(KOT_Float_Box{{0, 0}, {k.width, 4}}, k.resolution);
    EXPECT_NEAR(b.minimum.x, k.min_x, 1e-5) << k.width << "@" << k.resolution;
    EXPECT_NEAR(b.maximum.x, k.max_x, 1e-5) << k.width << "@" << k.resolution;
  }
  // Drawn at that size: a whole-pixel page.
  Filled_Box box({{0, 0}, {10.3, 10}}, k_red);
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1, 0));
  list->HK_add_graphic(box.g.get());
  list->HK_recompute_bounds();
  ZQ_Ref<HK_PDF_Representation> r((new HK_PDF_Representation)->KOT_init_with_user_facility(nullptr));
  r->resolution = 144;
  r->does_align_to_pixels = 1;
  r->HK_bind_graphic_output(list.get(), nullptr);
  r->HK_render();
  double w = 0, h = 0;
  ASSERT_TRUE(ZQP_pdf_page_size(reinterpret_cast<const uint8_t *>(r->output->characters), r->output->length, &w, &h));
  EXPECT_NEAR(w, 10.5, 1e-3);
  EXPECT_NEAR(h, 10, 1e-3);
}

// The SVG page writes a named colour by its name in the colour table of
// the user facility it is made for.
TEST(Representations, SvgPageNamesColoursOfTheFacilityTable) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  if (!facility->color_table) facility->color_table = (new KOT_Color_Table)->KOF_init();
  KOF_String_List *names = facility->get_KOT_color_table()->get_KOT_svg_css_names();
  int32_t crimson = -1;
  for (uint32_t i = 0; i < names->length; ++i)
    if (bytes_text(names->elements[i]) == "crimson") crimson = static_cast<int32_t>(i);
  ASSERT_GE(crimson, 0);
  Filled_Box box({{10, 20}, {110, 70}}, KOT_Color_Record{0, 220 / 255.0f, 20 / 255.0f, 60 / 255.0f, 1, 0, 3, crimson});
  ZQ_Ref<HK_Image_Representation> r((new HK_Image_Representation)->KOT_init_with_user_facility(facility.get()));
  r->HK_bind_graphic_output(box.g.get(), nullptr);
  r->KOT_write_svg_representation();
  EXPECT_NE(bytes_text(r->output).find("crimson"), std::string::npos) << bytes_text(r->output);
}

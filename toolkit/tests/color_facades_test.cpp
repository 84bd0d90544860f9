// The colour facades: window-system colours made from records and read
// back, the colour swatch (what it paints, drawn into a pixel surface, and
// its clicks), and the colour well facade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_surface_drawing_device.h"
#include "toolkit/model/view/kot_selector_panels.h"

namespace {

// The returned reference owns the new value. Callers pass .get() of the temporary straight into a
// call, so the value lives until that full expression ends.
ZQ_Ref<KOT_Color_Value> color_value(KOT_Color_Record record) {
  return ZQ_Ref<KOT_Color_Value>((new KOT_Color_Value)->KOT_init_with_color_record(record));
}

// Stands in for the shared colour selector and counts the requests to run, so a click can be
// checked without a real panel running.
class ZQT_Well_Color_Panel : public KOT_Color_Selector {
  ZQ_DECLARE_CLASS(ZQT_Well_Color_Panel)
 public:
  int runs = 0;
  void KOT_run_for_color_well(ZQ_Root *) override { ++runs; }
};
ZQ_DEFINE_CLASS(ZQT_Well_Color_Panel, KOT_Color_Selector, {}, {})

// The swatch drawn alone into a 40 x 40 pixel surface.
ZQP_Bitmap draw_swatch(KOT_Color_Swatch_View *swatch) {
  ZQ_Autorelease_Scope scope;
  cairo_surface_t *surface = ZQP_pixel_surface_create(40, 40);
  ZQP_Graphics_Device *target = ZQP_graphics_device_create(surface);
  ZQ_Ref<KOT_Surface_Drawing_Device> device((new KOT_Surface_Drawing_Device)->KOT_init_with_device_height(target, 40));
  // The creation reference is given up before any drawing, so the drawing device has to hold the
  // target for itself from its initializer on.
  ZQP_graphics_device_release(target);
  swatch->KOI_draw_using_context(device.get());
  ZQP_Bitmap drawn;
  // The pixels are copied out before the surface is destroyed; the returned bitmap does not depend
  // on it.
  ZQP_pixel_surface_read(surface, &drawn);
  ZQP_surface_destroy(surface);
  return drawn;
}

// Compares a drawing with its reference picture in tests/data/reference
// (written afresh when ZQ_WRITE_REFERENCE is set); channels may differ by
// antialiasing rounding only.
void expect_matches_reference(const ZQP_Bitmap &drawn, const char *name) {
  const std::string reference = std::string(ZQ_TEST_DATA_DIR) + "/reference/" + name;
  // With the variable set, the new picture is written and then read back below, so such a run
  // compares the drawing with itself and cannot show a regression.
  if (std::getenv("ZQ_WRITE_REFERENCE")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
    std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  }
  // A file that cannot be opened yields no bytes, and the failed read below then names its path.
  // The ASSERT macros leave this helper alone; the calling test carries on.
  std::ifstream in(reference, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap expected;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &expected)) << reference;
  ASSERT_EQ(expected.width, drawn.width);
  ASSERT_EQ(expected.height, drawn.height);
  // Counts channels that are off by more than 2 and reports them in one failure instead of one per
  // pixel. Against an expected 128, a drawn 126 passes and 125 counts. The sizes are matched first
  // so that one index fits both pictures.
  size_t far = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(expected.pixels[i])) > 2) ++far;
  EXPECT_EQ(far, 0u) << name;
}

// Rows are taken as tightly packed, four bytes a pixel: (30, 30) in a 40 wide bitmap starts at
// byte (30 * 40 + 30) * 4 = 4920. The coordinates are not checked, so they must lie inside the
// bitmap.
std::vector<int> pixel(const ZQP_Bitmap &bitmap, uint32_t x, uint32_t y) {
  const uint8_t *p = bitmap.pixels.data() + (size_t(y) * bitmap.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(ColorFacades, RecordsBecomeWindowSystemColoursAndBack) {
  ZQ_Autorelease_Scope scope;
  // Gray and HSB values give no window-system colour, so callers have to expect null here; codes
  // 10 and 11 below are accepted.
  EXPECT_EQ(KOI_Color::KOI_color_with_color_value(color_value({KOT_COLOR_MODEL_GRAY, 0.5f, 1, 0, 0, 0, 0, -1}).get()),
            nullptr);
  EXPECT_EQ(KOI_Color::KOI_color_with_color_value(color_value({KOT_COLOR_MODEL_HSB, 0.5f, 1, 1, 1, 0, 0, -1}).get()),
            nullptr);
  // Code 10 is read back as the plain RGB code, and the palette reference 3, 7 is not carried
  // through: it returns as 0, -1.
  KOI_Color *rgb = KOI_Color::KOI_color_with_color_value(color_value({10, 0.1f, 0.2f, 0.3f, 0.4f, 0, 3, 7}).get());
  ASSERT_NE(rgb, nullptr);
  // Filled with values that no expected result uses, so a field that the update failed to write
  // would show up.
  KOT_Color_Record back{99, 9, 9, 9, 9, 9, 9, 9};
  rgb->KOI_update_color_value(&back);
  EXPECT_EQ(back.type, KOT_COLOR_MODEL_RGB);
  EXPECT_FLOAT_EQ(back.component_4, 0.4f);
  EXPECT_EQ(back.component_5, 0.0f);
  EXPECT_EQ(back.index_type, 0);
  EXPECT_EQ(back.index, -1);
  KOI_Color *cmyk = KOI_Color::KOI_color_with_color_value(color_value({11, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0, -1}).get());
  cmyk->KOI_update_color_value(&back);
  EXPECT_EQ(back.type, KOT_COLOR_MODEL_CMYK);
  EXPECT_FLOAT_EQ(back.component_5, 0.5f);
  // White is held as a gray level of 1, not as three RGB components.
  KOI_Color::KOI_white_color()->KOI_update_color_value(&back);
  EXPECT_EQ(back.type, KOT_COLOR_MODEL_GRAY);
  EXPECT_EQ(back.component_1, 1.0f);

  // Starts from ones so that the clearing is visible: copying from null zeroes the record, alpha
  // and index included, rather than giving opaque black with index -1.
  ZQ_Ref<KOI_Color> copy((new KOI_Color)->KOI_init_with_color_value({1, 1, 1, 1, 1, 1, 1, 1}));
  copy->KOI_copy_from_color(nullptr);
  const KOT_Color_Record zero = copy->get_KOI_color_value();
  EXPECT_EQ(zero.type, 0);
  EXPECT_EQ(zero.component_4, 0.0f);
  EXPECT_EQ(zero.index, 0);
  // A colour of another model leaves the target as it was.
  ZQ_Ref<KOI_Color> hsb((new KOI_Color)->KOI_init_with_color_value({KOT_COLOR_MODEL_HSB, 0.2f, 1, 1, 1, 0, 0, -1}));
  KOT_Color_Record kept{KOT_COLOR_MODEL_RGB, 0.7f, 0, 0, 1, 0, 0, -1};
  hsb->KOI_update_color_value(&kept);
  EXPECT_FLOAT_EQ(kept.component_1, 0.7f);

  EXPECT_EQ(KOI_Color_Well::KOI_exposed_class(), KOT_Color_Swatch_View::KOF_class_record());
  // Must come before the first KOI_shared call, which creates the panel. The panel outlives the
  // call, so the check also needs that nothing earlier in the process asked for it.
  EXPECT_EQ(KOI_Color_Panel::KOI_does_shared_exist(), 0);
  EXPECT_EQ(KOI_Color_Panel::KOI_shared(), KOI_Color_Panel::KOI_shared());
  EXPECT_EQ(KOI_Color_Panel::KOI_does_shared_exist(), 1);
}

TEST(ColorFacades, SwatchesPaintTheTrianglesUnderTranslucentColours) {
  ZQ_Ref<KOT_Color_Swatch_View> swatch((new KOT_Color_Swatch_View)->KOI_init_with_frame({{0, 0}, {40, 40}}));
  // Lower right black, upper left white (away from the border and the diagonal).
  const uint32_t lower_right_x = 30, lower_right_y = 30, upper_left_x = 9, upper_left_y = 9;

  // Although this gray is opaque, the swatch shows the bare triangles and no fill, so the sampled
  // pixels are pure black and pure white.
  swatch->KOI_update_to_color(color_value({KOT_COLOR_MODEL_GRAY, 0.5f, 1, 0, 0, 0, 0, -1}).get());
  KOT_Swatch_Paint paint = swatch->KOT_swatch_paint();
  EXPECT_TRUE(paint.draws_triangles);
  EXPECT_FALSE(paint.draws_fill);
  ZQP_Bitmap drawn = draw_swatch(swatch.get());
  EXPECT_EQ(pixel(drawn, lower_right_x, lower_right_y), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(pixel(drawn, upper_left_x, upper_left_y), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(drawn, 0, 20), (std::vector<int>{0, 0, 0, 255}));  // the black border

  expect_matches_reference(drawn, "swatch_gray.png");

  // Half transparent red over black gives red 255 * 0.5, about 128, and green 0. Over white, red
  // stays 255 while green falls to about 128, so the two samples prove that the triangles lie
  // beneath the fill.
  swatch->KOI_update_to_color(color_value({KOT_COLOR_MODEL_RGB, 1, 0, 0, 0.5f, 0, 0, -1}).get());
  drawn = draw_swatch(swatch.get());
  expect_matches_reference(drawn, "swatch_translucent_red.png");
  const std::vector<int> over_black = pixel(drawn, lower_right_x, lower_right_y);
  const std::vector<int> over_white = pixel(drawn, upper_left_x, upper_left_y);
  EXPECT_NEAR(over_black[0], 128, 2);
  EXPECT_EQ(over_black[1], 0);
  EXPECT_EQ(over_white[0], 255);
  EXPECT_NEAR(over_white[1], 128, 2);

  // An opaque colour would hide the triangles, so they are skipped, and both sample points show
  // the same blue.
  swatch->KOI_update_to_color(color_value({KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1}).get());
  EXPECT_FALSE(swatch->KOT_swatch_paint().draws_triangles);
  // Disabling changes the border from black to mid gray but leaves the fill at full strength.
  swatch->set_KOI_is_enabled(0);
  drawn = draw_swatch(swatch.get());
  EXPECT_EQ(pixel(drawn, lower_right_x, lower_right_y), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(drawn, upper_left_x, upper_left_y), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_NEAR(pixel(drawn, 0, 20)[0], 128, 2);  // the gray border of a disabled swatch
  expect_matches_reference(drawn, "swatch_disabled_blue.png");
}

TEST(ColorFacades, EnabledSwatchClicksBeginASelectionOfTheSharedColourSelector) {
  ZQ_Ref<KOT_Color_Swatch_View> swatch((new KOT_Color_Swatch_View)->KOI_init_with_frame({{0, 0}, {20, 20}}));
  swatch->KOI_update_to_color(color_value({KOT_COLOR_MODEL_RGB, 0, 1, 0, 1, 0, 0, -1}).get());
  ZQ_Ref<ZQT_Well_Color_Panel> selector(static_cast<ZQT_Well_Color_Panel *>(
      (new ZQT_Well_Color_Panel)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  // The swatch is handed no selector; its click finds one through the shared instance, so this
  // must be set before the first event.
  KOT_Color_Selector::set_KOT_shared_instance(selector.get());
  ZQ_Ref<KOT_Event_Record> up((new KOT_Event_Record)->KOF_init());
  up->type = 2;

  // The disabled case runs first, while the selector has no well and no runs, so any effect of the
  // click on the selector would be seen.
  swatch->set_KOI_is_enabled(0);
  swatch->KOI_mouse_up_using_record(up.get());
  EXPECT_EQ(swatch->KOI_control_record_type(), 2);  // kept even when disabled
  EXPECT_EQ(selector->get_KOT_selection_well(), nullptr);
  EXPECT_EQ(selector->runs, 0);

  // The same event now makes the swatch the selector's well, runs the selector once and hands over
  // the swatch's colour, seen here by its green of 1.
  swatch->set_KOI_is_enabled(1);
  swatch->KOI_mouse_up_using_record(up.get());
  EXPECT_EQ(selector->get_KOT_selection_well(), swatch.get());
  EXPECT_EQ(selector->runs, 1);
  EXPECT_EQ(selector->get_KOT_color_value()->color.component_2, 1.0f);
  swatch->KOI_deactivate();
  EXPECT_EQ(selector->get_KOT_selection_well(), nullptr);
  // Takes the counting selector out of the shared slot, so that it does not stay installed for
  // later tests in the process.
  KOT_Color_Selector::set_KOT_shared_instance(nullptr);

  ZQ_Ref<KOI_Color_Well> well((new KOI_Color_Well)->KOF_init());
  EXPECT_EQ(well->get_KOI_is_continuous(), 1);
  well->KOI_update_to_color(color_value({KOT_COLOR_MODEL_RGB, 0.25f, 0, 0, 1, 0, 0, -1}).get());
  ZQ_Ref<KOT_Color_Value> out((new KOT_Color_Value)->KOF_init());
  // Copies the colour into an object the caller supplies and owns.
  well->KOI_retrieve_to_color(out.get());
  EXPECT_EQ(out->color.component_1, 0.25f);
}

}  // namespace

// Text facades, the drawing device base and the surface device: text
// crossing the facade, intervals, the visibility tests, and a label and an
// image view drawn into pixels compared with a reference image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/kit/kot_surface_drawing_device.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

// The four numbers are two corners, not an origin and a size: 80, 0, 120, 40 makes a frame 40
// wide. The init method's result is cast back to T, and the caller owns it, which is why the tests
// wrap it in a ZQ_Ref.
template <class T>
T *framed(T *view, double x0, double y0, double x1, double y1) {
  return static_cast<T *>(view->KOI_init_with_frame({{x0, y0}, {x1, y1}}));
}

TEST(TextFacades, StringsCrossAsUtf8AndBytes) {
  // Declared first, so it is destroyed last, after the ZQ_Refs below have let go of their objects.
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOI_Text> text(framed(new KOI_Text, 0, 0, 100, 50));
  ZQ_Ref<KOF_Widestring> e_acute((new KOF_Widestring)->KOF_init_from_utf8("\xC3\xA9"));
  text->KOI_update_to_widestring(e_acute.get());
  EXPECT_EQ(KOF_text(text->KOI_string()), "\xC3\xA9");
  // This is a borrowed pointer, kept across the updates below. The tests of its length hold only
  // while the text edits this one string in place and does not swap in another.
  KOF_Widestring *own = text->KOI_widestring();
  EXPECT_EQ(own, text->KOI_widestring());  // the facade's own string, every time
  // The same two bytes that made one character through UTF-8 above now arrive as a byte string, so
  // the length becomes 2 and not 1.
  ZQ_Ref<KOF_String> bytes(owned("\xC3\xA9"));
  text->KOI_update_to_string(bytes.get());
  EXPECT_EQ(own->length, 2u);  // one character per byte; the caller's reference sees it
  text->KOI_update_to_string(nullptr);
  EXPECT_EQ(own->length, 0u);
  ZQ_Ref<KOF_String> tail(owned("ab"));
  text->KOI_append_string(tail.get());
  // Null means different things to the two calls: an update with null empties the text, as above,
  // while an append of null leaves "ab" as it was.
  text->KOI_append_string(nullptr);
  EXPECT_EQ(KOF_text(text->KOI_string()), "ab");
  EXPECT_EQ(text->get_KOI_does_draw_background(), 1);
  EXPECT_EQ(static_cast<KOT_Color_Value *>(text->get_KOI_background_color())->color.component_4, 1);

  ZQ_Ref<KOI_Label> label(framed(new KOI_Label, 0, 0, 10, 10));
  label->KOI_update_to_widestring_value(e_acute.get());
  EXPECT_EQ(KOF_text(label->KOI_string_value()), "\xC3\xA9");
  // Unlike the text above, whose background has a fourth component of 1, a label starts with 0
  // there.
  EXPECT_EQ(static_cast<KOT_Color_Value *>(label->get_KOI_background_color())->color.component_4, 0);
  label->KOI_empty();
  EXPECT_EQ(label->KOI_widestring_value()->length, 0u);
}

TEST(TextFacades, IntervalsScrollToRanges) {
  // An interval holds a start and an end that is not included, while a range holds a place and a
  // length: {2, 5} gives length 5 - 2 = 3. A start past the end is pulled back to the last
  // character, 9 of 10, with length 0. For an empty text the place is 0, so the step back to the
  // last character must not wrap below zero.
  EXPECT_EQ(KOI_range_for_interval({0xFFFFFFFF, 0xFFFFFFFF}, 10).index_1, 9u);
  EXPECT_EQ(KOI_range_for_interval({0xFFFFFFFF, 0xFFFFFFFF}, 10).index_2, 0u);
  EXPECT_EQ(KOI_range_for_interval({0xFFFFFFFF, 0xFFFFFFFF}, 0).index_1, 0u);
  EXPECT_EQ(KOI_range_for_interval({2, 5}, 10).index_2, 3u);
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOT_Native_Text> text((new KOT_Native_Text)->KOF_init());
  ZQ_Ref<KOF_String> ten(owned("0123456789"));
  text->KOI_update_to_string(ten.get());
  // The same out-of-range interval as above, now seen in what the native text was asked to show.
  text->KOI_scroll_to_interval({0xFFFFFFFF, 0xFFFFFFFF});
  EXPECT_EQ(text->native.visible_location, 9u);
  EXPECT_EQ(text->native.visible_length, 0u);
  text->native.selected_length = 0;
  // A marker value that differs from the 9 left by the scroll, so that any scroll made by the next
  // call would show.
  text->native.visible_location = 4;
  text->KOI_make_selection_visible();  // an empty selection does not scroll
  EXPECT_EQ(text->native.visible_location, 4u);
  // 6 is not kept as given: the native text falls back to left alignment, and the facade then
  // reads back 1.
  text->set_KOI_text_alignment_type(6);
  EXPECT_EQ(text->native.alignment, ZQP_ALIGN_LEFT);
  EXPECT_EQ(text->get_KOI_text_alignment_type(), 1u);
}

TEST(TextFacades, ScrollTextForwardsToItsTextView) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOI_Scroll_Text_View> scroll(framed(new KOI_Scroll_Text_View, 0, 0, 200, 100));
  KOI_Text_View *document = scroll->KOI_text_document_view();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->get_KOI_is_scrollable(), 1);
  // The inner view leaves the background alone, whereas a plain KOI_Text draws its own by default.
  EXPECT_EQ(document->get_KOI_does_draw_background(), 0);
  EXPECT_EQ(document->get_KOI_auto_resizing_mask(), 18u);
  ZQ_Ref<KOF_String> words(owned("log line"));
  // Text and editability are set on the outer view and read from the inner one, which proves that
  // they are forwarded and not held twice.
  scroll->KOI_update_to_string(words.get());
  EXPECT_EQ(KOF_text(document->KOI_string()), "log line");
  scroll->set_KOI_is_editable(0);
  EXPECT_EQ(document->get_KOI_is_editable(), 0);
}

// Records the device calls of text drawing.
class ZQT_Text_Recording_Device : public KOT_Drawing_Device {
  ZQ_DECLARE_CLASS(ZQT_Text_Recording_Device)
 public:
  // One string in call order: "[" and the kind for an opened view, "c" if it came with a color,
  // "t" for content, then the kind and "]" for the close. A wrong nesting therefore shows as a
  // wrong string.
  std::string trace;
  void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *, uint32_t kind, ZQ_Root *color, KOT_Rectangle,
                                                      KOT_Rectangle) override {
    trace += "[" + std::to_string(kind) + (color ? "c" : "");
  }
  void KOT_end_embedded_view_kind(ZQ_Root *, uint32_t kind) override { trace += std::to_string(kind) + "]"; }
  void KOT_draw_view_content(ZQ_Root *) override { trace += "t"; }
};

}  // namespace

ZQ_DEFINE_CLASS(ZQT_Text_Recording_Device, KOT_Drawing_Device, {}, {})

namespace {

TEST(TextFacades, DrawingOpensTheirEmbeddedViews) {
  ZQ_Ref<ZQT_Text_Recording_Device> device(new ZQT_Text_Recording_Device);
  ZQ_Ref<KOI_Text> text(framed(new KOI_Text, 0, 0, 100, 50));
  // A text that does not scroll opens view kind 3 with a color, draws its content inside and
  // closes the same kind.
  text->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->trace, "[3ct3]");
  text->set_KOI_is_scrollable(1);
  // The trace only grows, so it is cleared before each new drawing.
  device->trace.clear();
  text->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->trace, "t");  // the scroll view opens the embedded view itself
  // Both x values are 5, so the label has no width. It must draw nothing and still clear its need
  // for display, or it would stay marked as waiting to be drawn.
  ZQ_Ref<KOI_Label> empty(framed(new KOI_Label, 5, 5, 5, 20));
  empty->set_KOI_does_need_displayed(1);
  device->trace.clear();
  empty->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->trace, "");
  EXPECT_EQ(empty->get_KOI_does_need_displayed(), 0);
}

TEST(DrawingDevice, VisibilityAndSettings) {
  ZQ_Ref<KOT_Drawing_Device> device((new KOT_Drawing_Device)->KOF_init());
  // The edges of the clip rectangle count as inside: a corner at exactly 100 is visible, while one
  // that starts at 100.5 or ends at -0.5 is not.
  device->set_KOT_clip_rectangle({{0, 0}, {100, 100}});
  EXPECT_TRUE(device->KOT_rect_is_visible({{100, 100}, {150, 150}}));  // touching corner
  EXPECT_FALSE(device->KOT_rect_is_visible({{100.5, 0}, {150, 10}}));
  EXPECT_FALSE(device->KOT_rect_is_visible({{0, -20}, {10, -0.5}}));
  // With clipping off the rectangle is no longer consulted, but it stays stored: the copy below
  // still reads 100 from it.
  device->set_KOT_does_clip(0);
  EXPECT_TRUE(device->KOT_rect_is_visible({{1000, 1000}, {2000, 2000}}));
  // These values differ from what a new device holds or is expected to keep, so the copy shows
  // which settings travel and which do not.
  device->set_KOT_tile_row(4);
  device->set_KOT_is_screen_device(0);
  ZQ_Ref<KOT_Drawing_Device> nested((new KOT_Drawing_Device)->KOF_init());
  nested->KOT_copy_device_settings_from(device.get());
  EXPECT_EQ(nested->get_KOT_does_clip(), 0);
  EXPECT_EQ(nested->get_KOT_is_screen_device(), 0);
  EXPECT_EQ(nested->get_KOT_clip_rectangle().maximum.x, 100);
  EXPECT_EQ(nested->get_KOT_tile_row(), 0);  // tile numbers are not copied
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_size(4, 4));
  std::string report = stderr_of([&] { device->KOT_draw_image_composite_type_in_rectangle(image.get(), 2, {}); });
  EXPECT_EQ(report, "");  // the base draws nothing and reports nothing
  EXPECT_TRUE(device->KOT_graphic_is_visible(image.get()));  // no bounds part: drawn
  // An object that is not a window gives null, just as null itself does.
  EXPECT_EQ(KOT_Graphics_Context_Helper::KOT_helper_for_window(image.get()), nullptr);
  EXPECT_EQ(KOT_Graphics_Context_Helper::KOT_helper_for_window(nullptr), nullptr);
}

// Pixels of a root view holding a label and an image view drawn through the
// surface device.
ZQP_Bitmap draw_label_and_image() {
  ZQ_Autorelease_Scope scope;
  cairo_surface_t *surface = ZQP_pixel_surface_create(120, 40);
  ZQP_Graphics_Device *target = ZQP_graphics_device_create(surface);
  ZQ_Ref<KOT_Surface_Drawing_Device> device(
      (new KOT_Surface_Drawing_Device)->KOT_init_with_device_height(target, 40));
  // This gives up only the reference from the create call. The drawing device goes on using the
  // target until the root view has been drawn.
  ZQP_graphics_device_release(target);

  ZQ_Ref<KOI_View> root(framed(new KOI_View, 0, 0, 120, 40));
  ZQ_Ref<KOI_Label> label(framed(new KOI_Label, 0, 0, 80, 40));
  ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init_from_utf8("Quorvel"));
  label->KOI_update_to_widestring_value(words.get());
  // Both the flag and the color are needed, since a label's own background color starts with a
  // fourth component of 0.
  label->set_KOI_does_draw_background(1);
  ZQ_Ref<KOT_Color_Value> yellow((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 0, 1));
  label->KOI_update_background_color(yellow.get());
  label->set_KOI_text_alignment_type(3);
  ZQ_Ref<KOI_Image_View> image_view(framed(new KOI_Image_View, 80, 0, 120, 40));
  ZQP_Bitmap two;
  two.width = 2;
  two.height = 1;
  // Four bytes a pixel, so 2 x 1 pixels take 8 bytes.
  two.pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
  ZQP_Image *native = ZQP_image_from_bitmap(two);
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_cg_image_scale(native, 1));
  ZQP_image_release(native);
  image_view->set_KOI_image(image.get());
  root->KOI_add_subview(label.get());
  root->KOI_add_subview(image_view.get());
  root->KOI_draw_using_context(device.get());
  ZQP_Bitmap drawn;
  // The pixels are copied out before the surface goes, so the returned bitmap does not depend on
  // it.
  ZQP_pixel_surface_read(surface, &drawn);
  ZQP_surface_destroy(surface);
  return drawn;
}

TEST(SurfaceDevice, LabelAndImageViewMatchTheReference) {
  ZQP_Bitmap drawn = draw_label_and_image();
  ASSERT_EQ(drawn.width, 120u);
  const std::string reference = std::string(ZQ_TEST_DATA_DIR) + "/reference/label_and_image.png";
  // With this variable set, the run writes its own drawing as the reference and then compares the
  // drawing with itself, so look at the new picture before keeping it. The stream is a temporary
  // that closes at the end of its statement, so the read below finds the whole file.
  if (std::getenv("ZQ_WRITE_REFERENCE")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
    std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  }
  std::ifstream in(reference, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap expected;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &expected)) << reference;
  // The loop below indexes both bitmaps with the size of the drawn one, so the sizes must agree
  // first.
  ASSERT_EQ(expected.width, drawn.width);
  ASSERT_EQ(expected.height, drawn.height);
  // Font rendering may differ by a shade between machines: allow small
  // differences, and a few pixels with larger ones.
  size_t far = 0;
  // The count is of channel bytes, not pixels: 120 x 40 x 4 = 19200 bytes, so at most 191 may
  // differ by more than 40. A difference of exactly 40 still passes.
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(expected.pixels[i])) > 40) ++far;
  EXPECT_LT(far, drawn.pixels.size() / 100);
  // The fixed parts exactly: yellow background, red left half of the image,
  // blue right half.
  auto at = [&](uint32_t x, uint32_t y) { return drawn.pixels.data() + (size_t(y) * drawn.width + x) * 4; };
  // The sample points lie away from what may vary: (2, 2) is in the label's corner, clear of the
  // text, and x 84 and 116 are four pixels or so from the outer edges of the image view, far from
  // the blend of red and blue at its middle, x 100.
  EXPECT_EQ(at(2, 2)[0], 255);
  EXPECT_EQ(at(2, 2)[2], 0);
  EXPECT_EQ(at(84, 20)[0], 255);
  EXPECT_EQ(at(116, 20)[2], 255);
  // Yellow has green 255 and black has green 0, so green below 128 marks text. This catches a
  // label without text even when the reference lacks it too.
  int dark = 0;
  for (uint32_t y = 0; y < 40; ++y)
    for (uint32_t x = 0; x < 80; ++x) dark += at(x, y)[1] < 128;
  EXPECT_GT(dark, 20);  // the label's text is drawn in black on the yellow
}

}  // namespace

// The image export converter: conversions dispatched by type, bitmaps
// rasterised from a native PDF at the resolution, the CMYK separation, the
// empty output after a failed step, and the six-key archive.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_runtime.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

// A one-page PDF of 100 by 50 points, opaque red in its left half.
std::vector<uint8_t> red_pdf() {
  std::vector<uint8_t> bytes;
  cairo_surface_t *surface = ZQP_pdf_surface_create(100, 50, &bytes);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  // One opaque red pixel is stretched over 50 by 50 points. The right half is not drawn at all and
  // stays transparent, which the CMYK test relies on.
  ZQP_Bitmap red;
  red.width = red.height = 1;
  red.pixels = {255, 0, 0, 255};
  ZQP_Image *image = ZQP_image_from_bitmap(red);
  ZQP_draw_image_in_rectangle(ZQP_graphics_device_context(device), image, 0, 0, 50, 50, 1, 1.0);
  ZQP_image_release(image);
  ZQP_graphics_device_release(device);
  // Finishing the surface completes the PDF in bytes, so it has to follow the drawing and come
  // before the return.
  ZQP_surface_finish(surface);
  ZQP_surface_destroy(surface);
  return bytes;
}

}  // namespace

// A representation whose native image is a PDF drawn with the platform's
// drawing layer (or the bytes a test sets).
class ZQT_Pdf_Representation : public KOT_Image_Export_Converter {
  ZQ_DECLARE_CLASS(ZQT_Pdf_Representation)
 public:
  std::string native;
  // The conversion asks for its source image through this method. A plain
  // KOT_Image_Export_Converter has none to give and reports the selector, as the test of failed
  // steps shows.
  void KOT_make_native_image_into(KOF_String *into) override {
    // The length is passed along because PDF data may contain zero bytes, which would cut short a
    // C string.
    into->KOF_copy_c_string(KOF_C_String{native.data(), uint32_t(native.size())});
  }
};
ZQ_DEFINE_CLASS(ZQT_Pdf_Representation, KOT_Image_Export_Converter, {}, {})

namespace {

ZQT_Pdf_Representation *representation() {
  auto *r = static_cast<ZQT_Pdf_Representation *>((new ZQT_Pdf_Representation)->KOT_init_with_user_facility(nullptr));
  std::vector<uint8_t> pdf = red_pdf();
  r->native.assign(pdf.begin(), pdf.end());
  return r;
}

std::vector<uint8_t> output_of(KOT_Image_Export_Converter *c) {
  // The bytes are copied out, so a result stays usable after the same converter runs again and
  // replaces its output.
  KOF_String *o = c->get_KOT_output_data();
  return std::vector<uint8_t>(o->characters, o->characters + o->length);
}

TEST(ExportConverter, FreshConverterWritesTheNativeImage) {
  ZQ_Ref<ZQT_Pdf_Representation> r(representation());
  EXPECT_EQ(r->get_KOT_image_type(), 101);
  EXPECT_EQ(r->get_KOT_resolution(), 600.0);
  EXPECT_EQ(r->get_KOT_background_color()->color.component_1, 1);
  r->KOT_run_conversion();
  EXPECT_EQ(KOF_text(r->get_KOT_output_data()), r->native);
  // Empties the output first, so that anything written for the unknown type below would show.
  r->HK_bind_graphic_output(nullptr, nullptr);
  EXPECT_EQ(r->get_KOT_output_data()->length, 0u);
  r->set_KOT_image_type(999);  // unknown types do nothing
  r->KOT_run_conversion();
  EXPECT_EQ(r->get_KOT_output_data()->length, 0u);
}

TEST(ExportConverter, JpegAtTheResolutionRecordsThePointSize) {
  ZQ_Ref<ZQT_Pdf_Representation> r(representation());
  r->set_KOT_image_type(205);
  // 144 dots per inch is two pixels per point, so the page of 100 by 50 points becomes 200 by 100
  // pixels while the file still records the size in points.
  r->set_KOT_resolution(144);
  r->KOT_run_conversion();
  EXPECT_EQ(r->get_KOT_output_format(), 2);
  EXPECT_TRUE(r->get_KOT_does_align_to_pixels());
  std::vector<uint8_t> file = output_of(r.get());
  ZQP_Bitmap bitmap;
  ZQP_Image_Format format;
  ASSERT_TRUE(ZQP_image_read_any(file.data(), file.size(), &bitmap, nullptr, &format));
  EXPECT_EQ(format, ZQP_IMAGE_JPEG);
  EXPECT_EQ(bitmap.width, 200u);
  EXPECT_EQ(bitmap.height, 100u);
  EXPECT_NEAR(bitmap.point_width(), 100, 0.01);
  EXPECT_NEAR(bitmap.point_height(), 50, 0.01);
  // Row 50, column 20 at four bytes a pixel gives index (50 * 200 + 20) * 4 = 40080, the red byte
  // of a pixel in the left half. JPEG is lossy, hence a limit of 230 and not 255.
  EXPECT_GT(bitmap.pixels[(50 * 200 + 20) * 4], 230);  // red on the left
}

TEST(ExportConverter, FormatsFourAndPngAndCmyk) {
  ZQ_Ref<ZQT_Pdf_Representation> r(representation());
  // At 72 dots per inch one pixel covers one point, so the bitmaps here are 100 by 50.
  r->set_KOT_resolution(72);
  r->set_KOT_image_type(207);
  r->KOT_run_conversion();
  std::vector<uint8_t> tiff = output_of(r.get());
  ASSERT_GE(tiff.size(), 4u);
  // A TIFF file starts with its byte order and the number 42 in that order. The closing zero of
  // the literal "II*" supplies the fourth byte, and memcmp is needed because "MM\0*" has a zero
  // inside.
  EXPECT_TRUE(memcmp(tiff.data(), "II*", 4) == 0 || memcmp(tiff.data(), "MM\0*", 4) == 0);
  r->set_KOT_image_type(206);
  r->KOT_run_conversion();
  std::vector<uint8_t> png = output_of(r.get());
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_image_read(png.data(), png.size(), ZQP_IMAGE_PNG, &bitmap));
  EXPECT_EQ(bitmap.width, 100u);
  r->set_KOT_destination_color_space(1);
  r->set_KOT_image_type(204);
  r->KOT_run_conversion();
  std::vector<uint8_t> cmyk = output_of(r.get());
  ASSERT_TRUE(ZQP_image_read(cmyk.data(), cmyk.size(), ZQP_IMAGE_TIFF, &bitmap));
  // Read back as RGB: red where the page is red, white where it was transparent.
  const uint8_t *left = bitmap.pixels.data() + (25 * 100 + 10) * 4;
  const uint8_t *right = bitmap.pixels.data() + (25 * 100 + 90) * 4;
  EXPECT_GT(left[0], 240);
  EXPECT_LT(left[1], 15);
  // Green is the channel that tells white from red here; the red channel would be high in both.
  EXPECT_GT(right[1], 240);
}

TEST(ExportConverter, CmykSeparationAsWritten) {
  const uint8_t pixels[] = {255, 0, 0, 255,    // opaque red
                            0, 0, 0, 0,        // transparent
                            64, 64, 0, 128,    // half-covered yellow, premultiplied
                            51, 102, 153, 255};
  uint8_t out[16];
  KOT_separate_cmyk(pixels, 16, 4, 1, 0xFFFFFFFF, out);
  // 64 * 255 / 128 truncates to 127: C = M = 128, Y = 255, K = 128.
  const uint8_t expected[] = {0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 127, 128, 102, 51, 0, 102};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(expected, expected + 16));
  // A grey background (model 2) has no packed value: transparent pixels are 0, 0, 0, 0.
  ZQ_Ref<KOT_Color_Value> grey((new KOT_Color_Value)->KOF_init());
  grey->set_KOT_gray(0.5f);
  // Starts at the second pixel, the transparent one, and converts just that. KOT_RGB is called
  // inside the lambda so that its message is captured as well.
  std::string printed = stdout_of([&] { KOT_separate_cmyk(pixels + 4, 4, 1, 1, grey->KOT_RGB(), out); });
  EXPECT_NE(printed.find("Cannot convert color space (KOT_RGB)"), std::string::npos);
  // The earlier call left 0, 255, 255, 0 in these bytes, so a sum of zero proves that they were
  // written again.
  EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 0);
}

TEST(ExportConverter, FailedStepsLeaveAnEmptyOutput) {
  ZQ_Ref<ZQT_Pdf_Representation> r(representation());
  // The text opens like a PDF but has no document behind it, so there is nothing to rasterise for
  // the PNG.
  r->native = "%PDF-1.4 this is not a document";
  r->set_KOT_image_type(206);
  r->KOT_run_conversion();
  EXPECT_EQ(r->get_KOT_output_data()->length, 0u);
  ZQ_Ref<ZQT_Pdf_Representation> s(representation());
  // 7 is not a destination the separation knows. The run must report that and leave the output
  // empty, not half written.
  s->set_KOT_destination_color_space(7);
  s->set_KOT_image_type(204);
  std::string report = stderr_of([&] { s->KOT_run_conversion(); });
  EXPECT_NE(report.find("Unaccounted for destination space."), std::string::npos);
  EXPECT_EQ(s->get_KOT_output_data()->length, 0u);
  ZQ_Ref<KOT_Image_Export_Converter> base((new KOT_Image_Export_Converter)->KOT_init_with_user_facility(nullptr));
  std::string hook = stderr_of([&] { base->KOT_run_conversion(); });
  EXPECT_NE(hook.find("KOT_make_native_image_into:"), std::string::npos);
}

TEST(ExportConverter, BitmapInformationGoesToStandardOutputAndTheSystemLog) {
  static std::string logged;
  // The lambda captures nothing; it can still append to logged because that string is static.
  ZQP_set_system_log_sink([](const char *line) { logged += line; });
  KOT_Bitmap_Information information = {8, 3, 0, 1, "DeviceRGB", 24};
  std::string printed = stdout_of([&] { KOT_Image_Export_Converter::KOT_log_bitmap_information(&information); });
  ZQP_set_system_log_sink(nullptr);
  EXPECT_EQ(printed, "Image Information:\nBits per sample: 8\nSamples per pixel: 3\nHas alpha: 0\nIs planar: 1\n"
                     "Bits per pixel: 24\n");
  // The system log line carries the colour space name, which the printed text lacks, and repeats
  // the first three numbers: 8 bits, 3 samples, no alpha.
  EXPECT_EQ(logged, "Color space name: DeviceRGB (8, 3, 0)\n");
}

TEST(ExportConverter, SettingsArchiveInSixKeys) {
  EXPECT_EQ(KOT_Image_Export_Converter::get_KOF_key_table()->length, 6u);
  ZQ_Ref<ZQT_Pdf_Representation> r(representation());
  r->set_KOT_image_type(205);
  // The type and resolution differ from the 101 and 600 of a fresh converter, so values that were
  // not decoded would be caught. 300 and 0.5 are exact in binary, which allows comparing them for
  // equality.
  r->set_KOT_resolution(300);
  r->set_KOT_destination_color_space(1);
  r->set_KOT_archived_flag(0);
  r->set_KOT_compression_factor(0.5f);
  r->get_KOT_background_color()->set_KOT_gray(0.25f);
  KOT_Encoding_Options_Record o = {};
  ZQ_Ref<KOF_String> archive(owned(""));
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(r.get(), archive.get(), nullptr, o);
  ZQ_Ref<ZQT_Pdf_Representation> back(representation());
  // Remembered before decoding, to prove later that the colour is filled in place and not replaced
  // by a new object.
  KOT_Color_Value *kept = back->get_KOT_background_color();
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Dictionary_Coder>(o));
  back->KOF_retain();  // the coder hands back the object it decoded into
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(back.get(), archive.get());
  ASSERT_EQ(decoded, back.get()) << KOF_text(archive.get());
  // Balances the KOF_retain above. The reference held by back remains, so the object can still be
  // read below.
  decoded->KOF_release();
  EXPECT_EQ(back->get_KOT_image_type(), 205);
  EXPECT_EQ(back->get_KOT_resolution(), 300);
  EXPECT_EQ(back->get_KOT_destination_color_space(), 1);
  EXPECT_EQ(back->get_KOT_archived_flag(), 0);
  EXPECT_EQ(back->get_KOT_compression_factor(), 0.5f);
  EXPECT_EQ(back->get_KOT_background_color(), kept);  // decoded into the existing value
  EXPECT_EQ(kept->color.type, r->get_KOT_background_color()->color.type);
}

}  // namespace

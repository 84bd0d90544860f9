// Image files: each format written and read back with its pixels and its
// resolution, PNG through the one "up" filter, TIFF written with LZW, and
// damaged or oversized input refused.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"

// The file's own names, apart from those of the test files built with it.
namespace images_test {

namespace {

ZQP_Bitmap sample(uint32_t width, uint32_t height, double dpi) {
  ZQP_Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.x_resolution = bitmap.y_resolution = dpi;
  bitmap.pixels.resize(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t *p = bitmap.pixels.data() + (size_t(y) * width + x) * 4;
      bool left = x < width / 2;
      p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = y == 0 && x == 0 ? 0 : 255;
    }
  return bitmap;
}

const uint8_t *pixel(const ZQP_Bitmap &bitmap, uint32_t x, uint32_t y) {
  return bitmap.pixels.data() + (size_t(y) * bitmap.width + x) * 4;
}

struct Format_Case {
  ZQP_Image_Format format;
  bool lossy;
  bool keeps_alpha;
  bool keeps_resolution;
};

class ImageRoundTrip : public testing::TestWithParam<Format_Case> {};

TEST_P(ImageRoundTrip, PixelsAndResolutionSurvive) {
  Format_Case c = GetParam();
  ZQP_Bitmap bitmap = sample(40, 20, 144);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ZQP_image_write(bitmap, c.format, {}, &bytes));
  ZQP_Bitmap back;
  ZQP_Image_Format found;
  ASSERT_TRUE(ZQP_image_read_any(bytes.data(), bytes.size(), &back, nullptr, &found));
  EXPECT_EQ(found, c.format);
  ASSERT_EQ(back.width, 40u);
  ASSERT_EQ(back.height, 20u);
  int tolerance = c.lossy ? 24 : 0;
  EXPECT_NEAR(pixel(back, 5, 10)[0], 255, tolerance);
  EXPECT_NEAR(pixel(back, 5, 10)[2], 0, tolerance);
  EXPECT_NEAR(pixel(back, 35, 10)[0], 0, tolerance);
  EXPECT_NEAR(pixel(back, 35, 10)[2], 255, tolerance);
  if (c.keeps_alpha) {
    EXPECT_EQ(pixel(back, 0, 0)[3], 0);
  }
  if (c.keeps_resolution) {
    EXPECT_NEAR(back.x_resolution, 144, 0.1);
    EXPECT_NEAR(back.point_width(), 20, 0.01);
    EXPECT_NEAR(back.point_height(), 10, 0.01);
  }
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(ZQP_image_read_size(bytes.data(), bytes.size(), c.format, &w, &h));
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 20u);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         testing::Values(Format_Case{ZQP_IMAGE_PNG, false, true, true},
                                         Format_Case{ZQP_IMAGE_JPEG, true, false, true},
                                         Format_Case{ZQP_IMAGE_TIFF, false, true, true},
                                         Format_Case{ZQP_IMAGE_GIF, false, true, false}));

TEST(Images, PngUpFilterKeepsEveryPixel) {
  // Rows that step by 7 and columns by 3: the filters tried per row pick
  // "sub", so the one "up" filter writes other bytes for the same pixels.
  ZQP_Bitmap bitmap = sample(64, 32, 72);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k) bitmap.pixels[(size_t(y) * 64 + x) * 4 + size_t(k)] = uint8_t(y * 7 + x * 3 + k);
  std::vector<uint8_t> tried, up;
  ZQP_Image_Write_Options options;
  ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, options, &tried));
  options.png_up_filter = true;
  for (int32_t level : {6, 1}) {
    options.png_compression_level = level;
    ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, options, &up)) << level;
    EXPECT_NE(up, tried) << level;
    ZQP_Bitmap back;
    ASSERT_TRUE(ZQP_image_read(up.data(), up.size(), ZQP_IMAGE_PNG, &back)) << level;
    EXPECT_EQ(back.pixels, bitmap.pixels) << level;
  }
}

tmsize_t read_memory(thandle_t h, void *d, tmsize_t n) {
  auto *v = static_cast<std::pair<const std::vector<uint8_t> *, size_t> *>(h);
  size_t k = std::min(size_t(n), v->first->size() - v->second);
  memcpy(d, v->first->data() + v->second, k);
  v->second += k;
  return tmsize_t(k);
}
tmsize_t write_none(thandle_t, void *, tmsize_t) { return -1; }
toff_t seek_memory(thandle_t h, toff_t o, int w) {
  auto *v = static_cast<std::pair<const std::vector<uint8_t> *, size_t> *>(h);
  v->second = w == SEEK_SET ? o : w == SEEK_CUR ? v->second + o : v->first->size() + o;
  return v->second;
}
int close_none(thandle_t) { return 0; }
toff_t size_memory(thandle_t h) { return static_cast<std::pair<const std::vector<uint8_t> *, size_t> *>(h)->first->size(); }

TEST(Images, TiffIsLzwAndCmykIsSeparated) {
  ZQP_Bitmap bitmap = sample(8, 8, 72);
  bitmap.layout = ZQP_PIXELS_CMYK;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_TIFF, {}, &bytes));
  std::pair<const std::vector<uint8_t> *, size_t> memory{&bytes, 0};
  TIFF *tiff = TIFFClientOpen("t", "r", &memory, read_memory, write_none, seek_memory, close_none, size_memory,
                              nullptr, nullptr);
  ASSERT_NE(tiff, nullptr);
  uint16_t compression = 0, photometric = 0;
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  EXPECT_EQ(compression, COMPRESSION_LZW);
  EXPECT_EQ(photometric, PHOTOMETRIC_SEPARATED);
  TIFFClose(tiff);
  // PNG and GIF have no CMYK form.
  EXPECT_FALSE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &bytes));
}

TEST(Images, DamagedAndOversizedInputIsRefused) {
  ZQP_Bitmap bitmap = sample(64, 64, 0);
  for (ZQP_Image_Format format : {ZQP_IMAGE_PNG, ZQP_IMAGE_JPEG, ZQP_IMAGE_TIFF, ZQP_IMAGE_GIF}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(bitmap, format, {}, &bytes));
    ZQP_Bitmap back;
    std::string error;
    EXPECT_FALSE(ZQP_image_read(bytes.data(), 20, format, &back, &error)) << format;
    EXPECT_FALSE(error.empty());
    // A JPEG cut short is shown as far as it goes, as viewers do.
    if (format != ZQP_IMAGE_JPEG) {
      EXPECT_FALSE(ZQP_image_read(bytes.data(), bytes.size() / 3, format, &back)) << format;
    }
    uint64_t old = ZQP_set_image_pixel_limit(64 * 63);
    EXPECT_FALSE(ZQP_image_read(bytes.data(), bytes.size(), format, &back)) << format;
    // Its size is still told, so a refusal can name it.
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(ZQP_image_read_size(bytes.data(), bytes.size(), format, &width, &height)) << format;
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    ZQP_set_image_pixel_limit(old);
    EXPECT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), format, &back)) << format;
  }
  // A 1 x 1 screen whose picture claims 65535 x 65535 pixels: refused before
  // anything is allocated for it.
  const uint8_t huge_frame[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  ZQP_Bitmap frame;
  std::string why;
  EXPECT_FALSE(ZQP_image_read(huge_frame, sizeof huge_frame, ZQP_IMAGE_GIF, &frame, &why));
  EXPECT_FALSE(why.empty());
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ZQP_Bitmap back;
  EXPECT_FALSE(ZQP_image_read_any(junk, sizeof junk, &back));
}

// A progressive JPEG (the library's simple progression: 10 scans).
std::vector<uint8_t> progressive_jpeg(uint32_t side) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = info.image_height = side;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(side) * 3);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) row[x * 3] = uint8_t(x ^ y), row[x * 3 + 1] = uint8_t(y), row[x * 3 + 2] = 7;
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  free(buffer);
  return bytes;
}

TEST(Images, LimitsSuitChartsAndBoundEveryDecode) {
  EXPECT_EQ(ZQP_image_pixel_limit(), uint64_t(1) << 26);
  EXPECT_EQ(ZQP_image_decode_byte_budget(), uint64_t(512) << 20);
  EXPECT_EQ(ZQP_jpeg_scan_limit(), 100u);
  // Progressive scans: within the limit the picture reads, beyond it it is
  // refused before decoding.
  const std::vector<uint8_t> progressive = progressive_jpeg(256);
  ZQP_Bitmap back;
  std::string error;
  EXPECT_TRUE(ZQP_image_read(progressive.data(), progressive.size(), ZQP_IMAGE_JPEG, &back, &error)) << error;
  uint32_t previous_scans = ZQP_set_jpeg_scan_limit(9);
  EXPECT_FALSE(ZQP_image_read(progressive.data(), progressive.size(), ZQP_IMAGE_JPEG, &back, &error));
  EXPECT_EQ(error, "JPEG picture has too many scans");
  ZQP_set_jpeg_scan_limit(previous_scans);
  // The byte budget covers the decoder's own memory: the pixels of this
  // picture fit, its progressive coefficients do not; a baseline picture
  // of the same size needs no such memory.
  const uint64_t previous_budget = ZQP_set_image_decode_byte_budget(256 * 256 * 4 + 4096);
  EXPECT_FALSE(ZQP_image_read(progressive.data(), progressive.size(), ZQP_IMAGE_JPEG, &back));
  std::vector<uint8_t> baseline;
  ASSERT_TRUE(ZQP_image_write(sample(256, 256, 0), ZQP_IMAGE_JPEG, {}, &baseline));
  EXPECT_TRUE(ZQP_image_read(baseline.data(), baseline.size(), ZQP_IMAGE_JPEG, &back));
  ZQP_set_image_decode_byte_budget(previous_budget);
  // Below the pixels themselves every format refuses.
  const ZQP_Image_Format formats[] = {ZQP_IMAGE_PNG, ZQP_IMAGE_JPEG, ZQP_IMAGE_TIFF, ZQP_IMAGE_GIF};
  std::vector<uint8_t> files[4];
  for (int f = 0; f < 4; ++f) ASSERT_TRUE(ZQP_image_write(sample(64, 64, 0), formats[f], {}, &files[f]));
  ZQP_set_image_decode_byte_budget(64 * 64 * 4 - 1);
  for (int f = 0; f < 4; ++f) EXPECT_FALSE(ZQP_image_read(files[f].data(), files[f].size(), formats[f], &back)) << f;
  ZQP_set_image_decode_byte_budget(previous_budget);
  EXPECT_EQ(ZQP_image_decode_byte_budget(), uint64_t(512) << 20);
}

// Surfaces are made while pictures are read on another thread: looking up
// the limit never changes it, so no read sees a limit of 0.
TEST(Images, PixelLimitLookUpChangesNothing) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ZQP_image_write(sample(8, 8, 0), ZQP_IMAGE_PNG, {}, &bytes));
  std::atomic<bool> done{false};
  std::thread surfaces([&] {
    while (!done.load()) {
      if (cairo_surface_t *surface = ZQP_pixel_surface_create(2, 2)) cairo_surface_destroy(surface);
    }
  });
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    ZQP_Bitmap back;
    failures += !ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &back);
  }
  done = true;
  surfaces.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ZQP_image_pixel_limit(), uint64_t(1) << 26);
}

TEST(ImageFiles, Base64TextOfBytes) {
  const struct {
    const char *bytes, *text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto &c : cases) {
    const size_t n = std::strlen(c.bytes);
    std::string out(ZQP_base64_length(n), '?');
    char *end = ZQP_base64_encode(reinterpret_cast<const uint8_t *>(c.bytes), n, out.data());
    EXPECT_EQ(size_t(end - out.data()), out.size()) << c.text;
    EXPECT_EQ(out, c.text);
  }
}


// Reading reduced: a picture is averaged down by whole factors as it is
// decoded (a JPEG scaled by eighths first), never smaller than wanted in
// either direction nor more than about twice as large; a block's colours
// are weighed by its alpha; what it costs beside the pixels is rows, not a
// picture.
TEST(ImageFiles, ReducedReadingAveragesBlocksAsItDecodes) {
  // Columns alternating opaque red and transparent, rows alternating
  // full and half blue: every 2 x 2 block averages the same.
  ZQP_Bitmap stripes;
  stripes.width = 1000;
  stripes.height = 600;
  stripes.pixels.resize(size_t(1000) * 600 * 4);
  for (uint32_t y = 0; y < 600; ++y)
    for (uint32_t x = 0; x < 1000; ++x) {
      uint8_t *p = stripes.pixels.data() + (size_t(y) * 1000 + x) * 4;
      p[0] = x % 2 ? 0 : 255, p[1] = 0, p[2] = y % 2 ? 128 : 255, p[3] = x % 2 ? 0 : 255;
    }
  std::vector<uint8_t> png, jpeg;
  ASSERT_TRUE(ZQP_image_write(stripes, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png));
  ASSERT_TRUE(ZQP_image_write(sample(1000, 600, 0), ZQP_IMAGE_JPEG, ZQP_Image_Write_Options{}, &jpeg));
  const struct {
    const std::vector<uint8_t> *bytes;
    ZQP_Image_Format format;
    uint32_t want_width, want_height, width, height;
  } cases[] = {
      {&png, ZQP_IMAGE_PNG, 300, 200, 334, 200},  // factors 3 and 3: 1000 / 3 rounded up
      {&png, ZQP_IMAGE_PNG, 100, 100, 100, 100},  // factors 10 and 6
      {&png, ZQP_IMAGE_PNG, 0, 0, 1000, 600},     // whole
      {&png, ZQP_IMAGE_PNG, 2000, 50, 1000, 50},  // never larger than its own
      {&jpeg, ZQP_IMAGE_JPEG, 120, 70, 125, 75},  // an eighth: 125 x 75
      {&jpeg, ZQP_IMAGE_JPEG, 300, 200, 375, 225},  // three eighths
      {&jpeg, ZQP_IMAGE_JPEG, 0, 0, 1000, 600},
  };
  for (const auto &c : cases) {
    const std::string label = std::to_string(c.format) + " toward " + std::to_string(c.want_width) + " x " +
                              std::to_string(c.want_height);
    ZQP_Reduced_Plan plan;
    ASSERT_TRUE(ZQP_image_plan_reduced(c.bytes->data(), c.bytes->size(), c.format, c.want_width, c.want_height,
                                       &plan))
        << label;
    EXPECT_EQ(plan.source_width, 1000u) << label;
    EXPECT_EQ(plan.width, c.width) << label;
    EXPECT_EQ(plan.height, c.height) << label;
    EXPECT_LT(plan.working_bytes, uint64_t(1000) * 600) << label;  // a band of rows
    ZQP_Image *image = ZQP_image_from_reduced_plan(c.bytes->data(), c.bytes->size(), plan);
    ASSERT_NE(image, nullptr) << label;
    EXPECT_EQ(ZQP_image_pixel_width(image), c.width) << label;
    EXPECT_EQ(ZQP_image_pixel_height(image), c.height) << label;
    ZQP_Bitmap read;
    ASSERT_TRUE(ZQP_pixel_surface_read(ZQP_image_surface(image), &read));
    if (c.format == ZQP_IMAGE_PNG && plan.factor_x == 2 * (plan.factor_x / 2) && plan.factor_y % 2 == 0) {
      // Half the block opaque red, the blue there on average 3/4.
      const uint8_t *p = pixel(read, read.width / 2, read.height / 2);
      EXPECT_NEAR(p[3], 128, 1) << label;
      EXPECT_NEAR(p[0], 255, 2) << label;
      EXPECT_NEAR(p[2], 192, 3) << label;
    }
    if (c.format == ZQP_IMAGE_JPEG) {
      // The sample's left half red, right half blue.
      EXPECT_GT(pixel(read, read.width / 4, read.height / 2)[0], 200) << label;
      EXPECT_GT(pixel(read, read.width * 3 / 4, read.height / 2)[2], 200) << label;
    }
    ZQP_image_release(image);
  }
  // Told when the pixels are freed, once.
  ZQP_Reduced_Plan plan;
  ASSERT_TRUE(ZQP_image_plan_reduced(png.data(), png.size(), ZQP_IMAGE_PNG, 10, 10, &plan));
  ZQP_Image *image = ZQP_image_from_reduced_plan(png.data(), png.size(), plan);
  int gone = 0;
  ZQP_image_when_gone(image, [](void *info) { ++*static_cast<int *>(info); }, &gone);
  ZQP_image_retain(image);
  ZQP_image_release(image);
  EXPECT_EQ(gone, 0);
  ZQP_image_release(image);
  EXPECT_EQ(gone, 1);
  // Damaged data and pictures past the pixel limit are refused.
  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  ASSERT_TRUE(ZQP_image_plan_reduced(cut.data(), cut.size(), ZQP_IMAGE_PNG, 10, 10, &plan));
  EXPECT_EQ(ZQP_image_from_reduced_plan(cut.data(), cut.size(), plan), nullptr);
  const uint64_t previous = ZQP_set_image_pixel_limit(1000 * 599);
  EXPECT_FALSE(ZQP_image_plan_reduced(png.data(), png.size(), ZQP_IMAGE_PNG, 10, 10, &plan));
  EXPECT_FALSE(ZQP_image_plan_reduced(jpeg.data(), jpeg.size(), ZQP_IMAGE_JPEG, 10, 10, &plan));
  ZQP_set_image_pixel_limit(previous);
}

}  // namespace

}  // namespace images_test

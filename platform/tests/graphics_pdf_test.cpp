// The drawing layer and the PDF rasteriser: a PDF drawn through a device
// holder, rasterised at a resolution, and images drawn into pixel surfaces.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/zqp_graphics.h"
#include "platform/pdf/zqp_pdf.h"

namespace {

// A one-page PDF of `width` by `height` points, red in its left half.
std::vector<uint8_t> half_red_pdf(double width, double height) {
  std::vector<uint8_t> bytes;
  cairo_surface_t *surface = ZQP_pdf_surface_create(width, height, &bytes);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  cairo_t *context = ZQP_graphics_device_context(device);
  cairo_set_source_rgb(context, 1, 0, 0);
  cairo_rectangle(context, 0, 0, width / 2, height);
  cairo_fill(context);
  ZQP_graphics_device_release(device);
  ZQP_surface_finish(surface);
  ZQP_surface_destroy(surface);
  return bytes;
}

const uint8_t *pixel(const ZQP_Bitmap &bitmap, uint32_t x, uint32_t y) {
  return bitmap.pixels.data() + (size_t(y) * bitmap.width + x) * 4;
}

TEST(Pdf, RasterisesTheFirstPageAtTheResolution) {
  std::vector<uint8_t> pdf = half_red_pdf(100, 50);
  ASSERT_GT(pdf.size(), 100u);
  double width = 0, height = 0;
  ASSERT_TRUE(ZQP_pdf_page_size(pdf.data(), pdf.size(), &width, &height));
  EXPECT_DOUBLE_EQ(width, 100);
  EXPECT_DOUBLE_EQ(height, 50);
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_pdf_rasterize(pdf.data(), pdf.size(), 144, &bitmap));
  EXPECT_EQ(bitmap.width, 200u);
  EXPECT_EQ(bitmap.height, 100u);
  EXPECT_NEAR(bitmap.point_width(), 100, 1e-9);
  const uint8_t *red = pixel(bitmap, 20, 50);
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[3], 255);
  EXPECT_EQ(pixel(bitmap, 180, 50)[3], 0);  // the page is transparent where nothing is drawn
}

TEST(Pdf, RefusesWhatItCannotOpen) {
  const char junk[] = "%PDF-1.4 nothing else";
  ZQP_Bitmap bitmap;
  std::string error;
  EXPECT_FALSE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(junk), sizeof junk, 72, &bitmap, &error));
  EXPECT_FALSE(error.empty());
  std::vector<uint8_t> pdf = half_red_pdf(10, 10);
  EXPECT_FALSE(ZQP_pdf_rasterize(pdf.data(), pdf.size(), 0, &bitmap));
  EXPECT_FALSE(ZQP_pdf_rasterize(pdf.data(), pdf.size(), 1e7, &bitmap));  // far too many pixels
}

TEST(Graphics, ImagesDrawScaledWithTheirCompositeAndFraction) {
  ZQP_Bitmap source;
  source.width = 2;
  source.height = 1;
  source.pixels = {0, 0, 255, 255, 0, 255, 0, 255};  // blue, green
  ZQP_Image *image = ZQP_image_from_bitmap(source);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ZQP_image_pixel_width(image), 2u);
  cairo_surface_t *surface = ZQP_pixel_surface_create(20, 10);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  ZQP_draw_image_in_rectangle(ZQP_graphics_device_context(device), image, 0, 0, 20, 10, 2, 1.0);
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
  EXPECT_EQ(pixel(drawn, 2, 5)[2], 255);
  EXPECT_EQ(pixel(drawn, 17, 5)[1], 255);
  // Code 0 clears what it covers; a half fraction leaves half the alpha.
  ZQP_draw_image_in_rectangle(ZQP_graphics_device_context(device), image, 0, 0, 10, 10, 0, 1.0);
  ZQP_draw_image_in_rectangle(ZQP_graphics_device_context(device), image, 10, 0, 10, 10, 8, 0.5);
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
  EXPECT_EQ(pixel(drawn, 2, 5)[3], 0);
  EXPECT_NEAR(pixel(drawn, 17, 5)[3], 128, 2);
  ZQP_graphics_device_release(device);
  ZQP_surface_destroy(surface);
  ZQP_image_release(image);
  EXPECT_EQ(ZQP_pixel_surface_create(0, 5), nullptr);
}

}  // namespace

namespace {

TEST(Graphics, TextIsDrawnInsideItsRectangle) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(80, 30);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  ZQP_Text_Style style;
  style.font_size = 14;
  ZQP_draw_text(ZQP_graphics_device_context(device), "Hello", 5, 10, 5, 60, 20, style);
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
  int inside = 0, outside = 0;
  for (uint32_t y = 0; y < 30; ++y)
    for (uint32_t x = 0; x < 80; ++x) {
      bool in = x >= 10 && x < 70 && y >= 5 && y < 25;
      (in ? inside : outside) += pixel(drawn, x, y)[3] > 0;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  ZQP_graphics_device_set_current(device);
  EXPECT_EQ(ZQP_graphics_device_current(), device);
  ZQP_graphics_device_release(device);
  EXPECT_EQ(ZQP_graphics_device_current(), nullptr);  // a freed device is no longer current
  ZQP_surface_destroy(surface);
}

}  // namespace

namespace {
// A source over bytes that records every request and can overstate what it
// delivered.
struct Recording_Source {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  size_t overstate = 0;
  std::vector<size_t> answers;
  int releases = 0;
  ZQP_Pdf_Byte_Source source() {
    ZQP_Pdf_Byte_Source s;
    s.info = this;
    s.get_bytes = [](void *info, void *buffer, size_t count) -> size_t {
      auto *self = static_cast<Recording_Source *>(info);
      const size_t n = std::min(count, self->bytes.size() - self->position);
      memcpy(buffer, self->bytes.data() + self->position, n);
      self->position += n;
      self->answers.push_back(n);
      return n ? n + self->overstate : 0;
    };
    s.rewind = [](void *info) { static_cast<Recording_Source *>(info)->position = 0; };
    s.release = [](void *info) { static_cast<Recording_Source *>(info)->releases++; };
    return s;
  }
};
}  // namespace

TEST(Pdf, DrawsTheFirstPageReadFromASourceInRequests) {
  Recording_Source reader;
  reader.bytes = half_red_pdf(20, 10);
  reader.position = 7;  // the reader rewinds first
  cairo_surface_t *surface = ZQP_pixel_surface_create(20, 10);
  cairo_t *context = cairo_create(surface);
  std::string error;
  ASSERT_TRUE(ZQP_pdf_draw_first_page(context, reader.source(), &error)) << error;
  cairo_destroy(context);
  ASSERT_EQ(reader.answers.size(), 2u);  // all bytes in one request, then the end
  EXPECT_EQ(reader.answers[0], reader.bytes.size());
  EXPECT_EQ(reader.answers[1], 0u);
  EXPECT_EQ(reader.releases, 1);
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  EXPECT_EQ(pixel(bitmap, 2, 5)[0], 255);
  EXPECT_EQ(pixel(bitmap, 2, 5)[3], 255);
  EXPECT_EQ(pixel(bitmap, 18, 5)[3], 0);
  cairo_surface_destroy(surface);

  // A source that claims more than it was asked for, or junk, draws nothing
  // and reads no further than the buffer it was given.
  Recording_Source liar;
  liar.bytes.assign(200000, 'x');
  liar.overstate = 1u << 20;
  surface = ZQP_pixel_surface_create(4, 4);
  context = cairo_create(surface);
  EXPECT_FALSE(ZQP_pdf_draw_first_page(context, liar.source(), &error));
  EXPECT_EQ(liar.releases, 1);
  EXPECT_EQ(cairo_status(context), CAIRO_STATUS_SUCCESS);
  cairo_destroy(context);
  cairo_surface_destroy(surface);
}

// Image types, the image facade's loading and the image view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/kof_bytes.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

KOF_Bytes *bytes_of(const std::vector<uint8_t> &data) {
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(data.size()));
  if (!data.empty()) memcpy(bytes->elements, data.data(), data.size());
  return bytes;
}

std::vector<uint8_t> text_bytes(const std::string &text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> encoded(ZQP_Image_Format format, uint32_t width, uint32_t height) {
  ZQP_Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(size_t(width) * height * 4, 200);
  std::vector<uint8_t> out;
  EXPECT_TRUE(ZQP_image_write(bitmap, format, {}, &out));
  return out;
}

TEST(ImageTypes, ByPath) {
  const struct {
    const char *path;
    int32_t type;
  } cases[] = {{"a/b.png", 3},  {"x.PNG", 0}, {"x.tar.gz", 0}, {"x.jpeg", 2}, {"x.jpg", 2}, {"x.", 0},
               {"noextension", 0}, {"x.tiff", 1}, {"x.tif", 0}, {"x.gif", 4}, {"x.pdf", 5}, {"x.svg", 6}};
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> path(owned(c.path));
    EXPECT_EQ(KOT_image_type_for_path(path.get()), c.type) << c.path;
  }
  EXPECT_EQ(KOT_image_type_for_path(nullptr), 0);
}

TEST(ImageTypes, ByLeadingBytes) {
  const std::vector<uint8_t> png_signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> png_and_one = png_signature;
  png_and_one.push_back(0);
  const struct {
    std::vector<uint8_t> bytes;
    int32_t type;
  } cases[] = {
      {{0xFF, 0xD8}, 0},           {{0xFF, 0xD8, 0xFF}, 2},     {png_signature, 0},
      {png_and_one, 3},            {text_bytes("GIF87a1"), 0},  {text_bytes("GIF89a1"), 4},
      {text_bytes("GIF89a"), 0},   {text_bytes("%PDF-"), 0},    {text_bytes("%PDF-1"), 5},
      {text_bytes("<svg "), 6},    {text_bytes("<svg"), 0},     {text_bytes("II*\0abcd"), 0},
      {{}, 0},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOF_Bytes> bytes(bytes_of(c.bytes));
    EXPECT_EQ(KOT_image_type_for_bytes(bytes.get()), c.type) << std::string(c.bytes.begin(), c.bytes.end());
  }
}

TEST(ImageTypes, SvgDeclaredSizeMatchesWholeAttributeNames) {
  const struct {
    const char *text;
    double width, height;
  } cases[] = {
      {"<svg width=\"120px\" height='80'>", 120, 0},
      {"<svg><path stroke-width=\"3\"/> width=\"50\" height=\"20\"", 50, 20},
      {"<svg style=\"stroke-width: 4\" width = \"7.5\" height=9>", 7.5, 9},
      {"<svg viewBox=\"0 0 10 10\">", 0, 0},
      {"<svg width", 0, 0},
      {"<svg line-height=\"4\" data-width=\"5\" height=\"2e1\">", 0, 20},
  };
  for (const auto &c : cases) {
    double width = -1, height = -1;
    KOT_svg_declared_size(reinterpret_cast<const uint8_t *>(c.text), uint32_t(strlen(c.text)), &width, &height);
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

class ImageLoading : public testing::Test {
 protected:
  std::string folder = testing::TempDir();
  std::string write(const std::string &name, const std::vector<uint8_t> &data) {
    std::string path = folder + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
    fclose(f);
    return path;
  }
  KOI_Image *load_path(const std::string &path) {
    ZQ_Ref<KOF_String> p(owned(path));
    return (new KOI_Image)->KOI_init_with_contents_of_path(p.get());
  }
};

TEST_F(ImageLoading, ContentDecidesWhenTheHintFails) {
  ZQ_Ref<KOI_Image> png(load_path(write("a.png", encoded(ZQP_IMAGE_PNG, 7, 5))));
  EXPECT_EQ(png->get_KOI_data_type(), 3);
  EXPECT_EQ(png->get_KOI_length().x, 7);
  EXPECT_EQ(png->get_KOI_length().y, 5);
  ASSERT_NE(png->KOI_cg_image(), nullptr);
  EXPECT_TRUE(png->get_KOI_is_data_retained());
  ZQ_Ref<KOI_Image> jpeg_named_png(load_path(write("b.png", encoded(ZQP_IMAGE_JPEG, 9, 4))));
  EXPECT_EQ(jpeg_named_png->get_KOI_data_type(), 2);
  EXPECT_EQ(jpeg_named_png->get_KOI_length().x, 9);
  ASSERT_NE(jpeg_named_png->get_KOI_data_bytes(), nullptr);
  // GIF and TIFF stay unknown in the facade; an empty file too.
  for (auto [name, format] : {std::pair{"c.gif", ZQP_IMAGE_GIF}, std::pair{"d.tiff", ZQP_IMAGE_TIFF}}) {
    ZQ_Ref<KOI_Image> image(load_path(write(name, encoded(format, 3, 3))));
    EXPECT_EQ(image->get_KOI_data_type(), 0) << name;
    EXPECT_EQ(image->get_KOI_data_bytes(), nullptr);
    EXPECT_EQ(image->get_KOI_length().x, 0);
    EXPECT_FALSE(image->get_KOI_is_data_retained());
  }
  ZQ_Ref<KOI_Image> empty(load_path(write("e.png", {})));
  EXPECT_EQ(empty->get_KOI_data_type(), 0);
  ZQ_Ref<KOI_Image> missing(load_path(folder + "/none.png"));
  EXPECT_EQ(missing->get_KOI_data_type(), 0);
}

TEST_F(ImageLoading, SvgAndPdfStayBytes) {
  ZQ_Ref<KOI_Image> svg(load_path(write("x.svg", text_bytes("<svg width=\"120px\" height='80'></svg>"))));
  EXPECT_EQ(svg->get_KOI_data_type(), 6);
  EXPECT_EQ(svg->get_KOI_length().x, 120);
  EXPECT_EQ(svg->get_KOI_length().y, 0);
  EXPECT_EQ(svg->KOI_cg_image(), nullptr);
  ZQ_Ref<KOF_Bytes> pdf_bytes(bytes_of(text_bytes("%PDF-1.4 whatever")));
  ZQ_Ref<KOI_Image> pdf((new KOI_Image)->KOI_init_with_bytes_type(pdf_bytes.get(), 0));
  EXPECT_EQ(pdf->get_KOI_data_type(), 5);
  EXPECT_EQ(pdf->get_KOI_length().x, 100);
  EXPECT_EQ(pdf->get_KOI_length().y, 100);
  ASSERT_NE(pdf->get_KOI_data_bytes(), pdf_bytes.get());  // a copy is kept
  EXPECT_EQ(pdf->get_KOI_data_bytes()->length, pdf_bytes->length);
  ZQ_Ref<KOF_Bytes> junk(bytes_of(text_bytes("hello there")));
  ZQ_Ref<KOI_Image> unknown((new KOI_Image)->KOI_init_with_bytes_type(junk.get(), 3));
  EXPECT_EQ(unknown->get_KOI_data_type(), 0);
}

TEST(Image, MemoryImagesNamesAndTheDrawCache) {
  ZQP_Bitmap bitmap;
  bitmap.width = 4;
  bitmap.height = 2;
  bitmap.pixels.assign(32, 255);
  ZQP_Image *native = ZQP_image_from_bitmap(bitmap);
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_cg_image_scale(native, 2));
  ZQP_image_release(native);  // the facade keeps its own reference
  EXPECT_EQ(image->get_KOI_data_type(), 1001);
  EXPECT_EQ(image->get_KOI_length().x, 4);
  EXPECT_EQ(ZQP_image_pixel_width(image->KOI_cg_image()), 4u);
  ZQ_Ref<KOF_String> name(owned("first"));
  image->KOI_update_to_name(name.get());
  ZQ_Ref<KOF_String> other(owned("second"));
  image->KOI_update_to_name(other.get());
  EXPECT_EQ(KOF_text(image->get_KOI_name()), "second");
  EXPECT_NE(image->get_KOI_name(), other.get());
  image->set_KOI_draw_context_bytes(bytes_of(text_bytes("cache")));
  EXPECT_EQ(image->get_KOI_draw_context_bytes()->length, 5u);
  ZQ_Ref<KOI_Image> sized((new KOI_Image)->KOI_init_with_size(30, 40));
  EXPECT_EQ(sized->get_KOI_length().y, 40);
  EXPECT_EQ(sized->get_KOI_data_type(), 0);
}

// The bytes of a PNG that is its signature and header alone, the header
// giving the size (a picture claimed, none behind it).
std::vector<uint8_t> png_header_only(uint32_t width, uint32_t height) {
  std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(v >> shift));
  for (uint8_t v : {8, 6, 0, 0, 0}) chunk.push_back(v);
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : chunk) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(crc >> shift));
  return bytes;
}

// A picture past the pixel budget is refused from its header; pictures
// keep their pixels while the program's budget and the scope's account
// have room (the decoder's rows besides), and past that keep their bytes;
// every later decode takes its room from the budgets too, letting go of
// the least recently drawn copies for it, and finds none while pictures
// kept whole fill them; what an image kept is given back when it ends.
TEST(ImageBudgets, PicturesKeepPixelsOnlyWithinTheBudgets) {
  EXPECT_EQ(KOI_picture_pixel_budget(), KOI_DEFAULT_PICTURE_PIXEL_BUDGET);
  EXPECT_EQ(KOI_picture_memory_budget(), KOI_DEFAULT_PICTURE_MEMORY_BUDGET);
  const uint64_t previous_pixels = KOI_set_picture_pixel_budget(64 * 64);
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t type;
  };
  const Case cases[] = {{encoded(ZQP_IMAGE_PNG, 64, 64), 3},
                        {encoded(ZQP_IMAGE_PNG, 64, 65), 0},
                        {encoded(ZQP_IMAGE_JPEG, 65, 64), 0},
                        {png_header_only(8000, 8000), 0}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Bytes> bytes(bytes_of(c.bytes));
    ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), 0));
    EXPECT_EQ(image->get_KOI_data_type(), c.type);
  }
  KOI_set_picture_pixel_budget(previous_pixels);

  // Room for two pictures, and the rows a decode works in beside one.
  constexpr uint64_t one = 64 * 64 * 4, rows = 4096;
  const uint64_t held_before = KOI_picture_memory_held();
  const uint64_t previous_memory = KOI_set_picture_memory_budget(held_before + 2 * one + rows);
  ZQ_Ref<KOF_Bytes> png(bytes_of(encoded(ZQP_IMAGE_PNG, 64, 64)));
  KOI_Picture_Account *account = KOI_picture_account_create(one + rows);
  ZQ_Ref<KOI_Image> first, second;
  {
    const KOI_Picture_Account_Scope scope(account);
    first = ZQ_Ref<KOI_Image>((new KOI_Image)->KOI_init_with_bytes_type(png.get(), 0));
    second = ZQ_Ref<KOI_Image>((new KOI_Image)->KOI_init_with_bytes_type(png.get(), 0));
  }
  EXPECT_TRUE(first->KOI_keeps_decoded_pixels());
  EXPECT_FALSE(second->KOI_keeps_decoded_pixels());  // the account is full
  EXPECT_EQ(KOI_picture_account_held(account), one);
  // Outside the scope only the program's budget counts: one more fits,
  // then none.
  ZQ_Ref<KOI_Image> third((new KOI_Image)->KOI_init_with_bytes_type(png.get(), 0));
  ZQ_Ref<KOI_Image> fourth((new KOI_Image)->KOI_init_with_bytes_type(png.get(), 0));
  EXPECT_TRUE(third->KOI_keeps_decoded_pixels());
  EXPECT_FALSE(fourth->KOI_keeps_decoded_pixels());
  EXPECT_EQ(KOI_picture_memory_held(), held_before + 2 * one);
  // A picture kept compressed is still a whole picture of its size; with
  // the budget full of pictures kept whole it cannot be decoded.
  for (KOI_Image *image : {second.get(), fourth.get()}) {
    EXPECT_EQ(image->get_KOI_data_type(), 3);
    EXPECT_EQ(image->get_KOI_length().x, 64);
    EXPECT_EQ(image->KOI_cg_image(), nullptr);
    EXPECT_EQ(image->KOI_retained_picture(), nullptr);
  }
  EXPECT_EQ(KOI_picture_memory_held(), held_before + 2 * one);
  first = ZQ_Ref<KOI_Image>();
  third = ZQ_Ref<KOI_Image>();
  EXPECT_EQ(KOI_picture_account_held(account), 0u);
  EXPECT_EQ(KOI_picture_memory_held(), held_before);
  // Decoded now, each counts while it lives: kept as a drawn copy.
  for (KOI_Image *image : {second.get(), fourth.get()}) {
    ZQP_Image *picture = image->KOI_retained_picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(ZQP_image_pixel_width(picture), 64u);
    EXPECT_EQ(ZQP_image_pixel_height(picture), 64u);
    ZQP_image_release(picture);
    EXPECT_FALSE(image->KOI_keeps_decoded_pixels());
  }
  EXPECT_EQ(KOI_picture_memory_held(), held_before + 2 * one);
  // A new picture takes the room of the least recently drawn copy
  // (second's); drawing second again takes fourth's.
  ZQ_Ref<KOI_Image> fifth((new KOI_Image)->KOI_init_with_bytes_type(png.get(), 0));
  EXPECT_TRUE(fifth->KOI_keeps_decoded_pixels());
  EXPECT_EQ(KOI_picture_memory_held(), held_before + 2 * one);
  ZQP_Image *again = second->KOI_retained_picture();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(KOI_picture_memory_held(), held_before + 2 * one);
  // A copy let go of while it is being drawn still counts until it ends:
  // fourth finds no room until then.
  EXPECT_EQ(fourth->KOI_retained_picture(), nullptr);
  ZQP_image_release(again);
  EXPECT_EQ(KOI_picture_memory_held(), held_before + one);
  ZQP_Image *fourth_picture = fourth->KOI_retained_picture();
  EXPECT_NE(fourth_picture, nullptr);
  ZQP_image_release(fourth_picture);
  second = fourth = fifth = ZQ_Ref<KOI_Image>();
  EXPECT_EQ(KOI_picture_memory_held(), held_before);
  KOI_picture_account_release(account);
  KOI_set_picture_memory_budget(previous_memory);
}

// A picture past a million pixels never has them all in memory: it is made
// with a check copy of at most 256 pixels a side and drawn from copies at
// the sizes asked for (at least as large, at most about twice, or the
// check copy for drawings smaller than it), each kept for the next drawing
// at that size; a copy with no room is none.
TEST(ImageBudgets, LargePicturesAreDecodedAtTheSizeTheyAreDrawn) {
  const uint64_t held_before = KOI_picture_memory_held();
  const uint64_t decoded_before = KOI_picture_source_pixels_decoded();
  constexpr uint64_t picture_pixels = 2048 * 1536;
  for (ZQP_Image_Format format : {ZQP_IMAGE_PNG, ZQP_IMAGE_JPEG}) {
    const uint64_t decoded_at_start = KOI_picture_source_pixels_decoded();
    ZQ_Ref<KOF_Bytes> bytes(bytes_of(encoded(format, 2048, 1536)));
    ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), 0));
    EXPECT_EQ(image->get_KOI_length().x, 2048);
    EXPECT_EQ(image->get_KOI_length().y, 1536);
    EXPECT_EQ(image->KOI_cg_image(), nullptr);
    EXPECT_EQ(KOI_picture_source_pixels_decoded(), decoded_at_start + picture_pixels);  // checked once
    EXPECT_LE(KOI_picture_memory_held(), held_before + 256 * 256 * 4);
    const struct {
      uint32_t width, height;
      bool decodes;
    } draws[] = {{100, 75, false}, {20, 15, false}, {300, 200, true}, {300, 200, false}, {310, 195, false}, {200, 150, false},
                 {1000, 700, true}, {1000, 700, false}};
    for (const auto &draw : draws) {
      const uint64_t decoded = KOI_picture_source_pixels_decoded();
      ZQP_Image *picture = image->KOI_retained_picture_width_height(draw.width, draw.height);
      ASSERT_NE(picture, nullptr);
      EXPECT_GE(ZQP_image_pixel_width(picture), draw.width);
      EXPECT_GE(ZQP_image_pixel_height(picture), draw.height);
      EXPECT_LE(ZQP_image_pixel_width(picture), std::max(2 * draw.width + 2, 256u));
      EXPECT_LE(ZQP_image_pixel_height(picture), std::max(2 * draw.height + 2, 192u));
      EXPECT_EQ(KOI_picture_source_pixels_decoded() > decoded, draw.decodes) << draw.width << " x " << draw.height;
      ZQP_image_release(picture);
    }
    // The image keeps its two most recent copies; all it holds is a small
    // part of its whole pixels.
    EXPECT_LE(KOI_picture_drawn_copy_bytes(), uint64_t(2048) * 1024 * 4 + 600 * 400 * 4);
    EXPECT_LT(KOI_picture_memory_held() - held_before, picture_pixels * 4 / 2);
    // Without room the copies kept are let go of for a new one, and with
    // none left to let go of a copy is none.
    const uint64_t previous = KOI_set_picture_memory_budget(held_before + 1024);
    EXPECT_EQ(image->KOI_retained_picture_width_height(400, 300), nullptr);
    EXPECT_EQ(KOI_picture_memory_held(), held_before);
    EXPECT_EQ(KOI_picture_drawn_copy_bytes(), 0u);
    KOI_set_picture_memory_budget(previous);
  }
  EXPECT_EQ(KOI_picture_memory_held(), held_before);
  EXPECT_EQ(KOI_picture_drawn_copy_bytes(), 0u);
  EXPECT_GT(KOI_picture_source_pixels_decoded(), decoded_before);
}

// Records what an image view asks of its device.
class ZQT_Image_Recording_Device : public KOT_Drawing_Device_Interface {
  ZQ_DECLARE_CLASS(ZQT_Image_Recording_Device)
 public:
  std::vector<std::string> calls;
  void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *, KOF_String *, uint32_t flags, KOT_Rectangle,
                                                      KOT_Rectangle) override {
    calls.push_back("begin " + std::to_string(flags));
  }
  void KOT_end_embedded_view(ZQ_Root *) override { calls.push_back("end"); }
  void KOT_draw_image_composite_type_in_rectangle(KOI_Image *, int32_t composite, KOT_Rectangle r) override {
    calls.push_back("image " + std::to_string(composite) + " " + std::to_string(int(r.maximum.x)));
  }
};

}  // namespace

ZQ_DEFINE_CLASS(ZQT_Image_Recording_Device, KOT_Drawing_Device_Interface, {}, {})

namespace {

TEST(ImageView, CentresAndDrawsItsImageInItsBounds) {
  ZQ_Ref<KOI_Image_View> view(static_cast<KOI_Image_View *>((new KOI_Image_View)->KOI_init_with_frame({{0, 0}, {11, 6}})));
  view->KOI_center_at_point(50, 50);
  EXPECT_EQ(view->get_KOI_frame().minimum.x, 44);  // floor(50 - 5.5)
  EXPECT_EQ(view->get_KOI_frame().minimum.y, 47);
  EXPECT_EQ(view->get_KOI_frame().maximum.x, 55);
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_size(1, 1));
  view->set_KOI_image(image.get());
  EXPECT_EQ(view->get_KOI_image(), image.get());
  ZQ_Ref<ZQT_Image_Recording_Device> device(new ZQT_Image_Recording_Device);
  view->set_KOI_does_need_displayed(1);
  view->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->calls, (std::vector<std::string>{"begin 2", "image 0 11", "end"}));
  EXPECT_FALSE(view->get_KOI_does_need_displayed());
  view->set_KOI_is_hidden(1);
  view->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->calls.size(), 3u);
}

}  // namespace

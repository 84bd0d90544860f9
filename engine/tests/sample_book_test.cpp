// The sample book made by code: opened through the real decode, its page 1
// rendered whole as PNG matches the stored tests/data/sample_book_reference.png,
// and its PDF (rasterised by poppler) and SVG (by librsvg) match that PNG
// too; the render call's refusals; the page's pixels alone are the PNG's. With ZQ_WRITE_SAMPLE_BOOK_REFERENCE=1
// the PNG becomes the new reference (look at it before committing it).
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_layer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/hk_library.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/files/kof_file.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sample_book_test {

const std::string k_sample_reference = std::string(ZQ_TEST_DATA_DIR) + "/sample_book_reference.png";
const std::string k_window_reference = std::string(ZQ_TEST_DATA_DIR) + "/sample_book_window_reference.png";

ZQP_Bitmap sample_png_bitmap(const std::string &bytes) {
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  return bitmap;
}

// Pixels whose channels differ by more than 64 in either painted image.
uint32_t sample_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

class Sample_Book : public ::testing::Test {
 protected:
  Shared_Facility_Scope shared;  // writing the book makes one
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_book"};
  ZQ_Ref<HK_Graphic_Document> document;

  void SetUp() override {
    KOT_set_run_mode(0);
    HK_Layer::HK_class_information();
    KOT_set_run_mode(1);
    Backstore_Folder::set(folder.path());
    const std::string book = folder.file("Sample.zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    KOT_Document *opened = nullptr;
    stderr_of([&] {
      ASSERT_EQ(HK_write_sample_book(path.get()), 1);
      opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5);
    });
    document.reset(dynamic_cast<HK_Graphic_Document *>(opened));
    ASSERT_NE(document.get(), nullptr);
  }
  void TearDown() override {
    document.reset(nullptr);
    Backstore_Folder::set("");
    KOT_set_run_mode(saved_mode);
  }
  std::string render(uint32_t kind, uint32_t width = HK_SAMPLE_PAGE_WIDTH, uint32_t height = HK_SAMPLE_PAGE_HEIGHT) {
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    EXPECT_EQ(HK_render_document_page(document.get(), 1, kind, width, height, out.get()), 1) << kind;
    return KOF_text(out.get());
  }
};

}  // namespace sample_book_test

using namespace sample_book_test;

TEST_F(Sample_Book, PageOneAsPngPdfAndSvgMatchesTheStoredReference) {
  const std::string png_bytes = render(HK_PAGE_OUTPUT_PNG);
  if (std::getenv("ZQ_WRITE_SAMPLE_BOOK_REFERENCE"))
    std::ofstream(k_sample_reference, std::ios::binary) << png_bytes;
  std::ifstream in(k_sample_reference, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap png = sample_png_bitmap(png_bytes), reference = sample_png_bitmap(stored);
  ASSERT_EQ(reference.width, HK_SAMPLE_PAGE_WIDTH);
  ASSERT_EQ(reference.height, HK_SAMPLE_PAGE_HEIGHT);
  // The page is there: mostly white, with a good part painted in colour.
  uint32_t coloured = 0;
  for (size_t i = 0; i < reference.pixels.size(); i += 4)
    coloured += reference.pixels[i + 3] > 128 && (reference.pixels[i] < 200 || reference.pixels[i + 2] < 200);
  EXPECT_GT(coloured, uint32_t(HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 10));
  const uint32_t allowed = HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 100;
  EXPECT_LT(sample_mismatches(png, reference), allowed) << "PNG";

  std::string error;
  const std::string pdf = render(HK_PAGE_OUTPUT_PDF);
  ZQP_Bitmap from_pdf;
  ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(pdf.data()), pdf.size(), 72, &from_pdf, &error)) << error;
  EXPECT_LT(sample_mismatches(from_pdf, reference), allowed) << "PDF";
  const std::string svg = render(HK_PAGE_OUTPUT_SVG);
  ZQP_Bitmap from_svg;
  ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(svg.data()), svg.size(), 72, &from_svg, &error)) << error;
  EXPECT_LT(sample_mismatches(from_svg, reference), allowed) << "SVG";
}

// The label under the rectangles stands clear of them and of the lines
// below it: on the drawn page, white rows part its dark text from the blue
// rectangle above and from the green and purple lines below.
TEST_F(Sample_Book, TheMiddleLabelTouchesNeitherTheRectanglesNorTheLines) {
  const ZQP_Bitmap page = sample_png_bitmap(render(HK_PAGE_OUTPUT_PNG));
  ASSERT_EQ(page.width, HK_SAMPLE_PAGE_WIDTH);
  // Image rows of page heights 500 down to 420, across the label's columns.
  const uint32_t top = HK_SAMPLE_PAGE_HEIGHT - 500, bottom = HK_SAMPLE_PAGE_HEIGHT - 420;
  int last_blue = -1, first_text = -1, last_text = -1, first_line = -1;
  for (uint32_t y = top; y <= bottom; ++y)
    for (uint32_t x = 72; x <= 400; ++x) {
      const uint8_t *p = &page.pixels[(size_t(y) * page.width + x) * 4];
      const int r = p[0], g = p[1], b = p[2];
      if (p[3] <= 128) continue;
      if (b > 150 && r < 100 && g < 150) last_blue = std::max(last_blue, int(y));
      else if (r < 90 && g < 90 && b < 90) {
        if (first_text < 0) first_text = int(y);
        last_text = int(y);
      } else if ((g > 90 && r < 90 && b < 90) || (r > 100 && b > 100 && g < 90)) {
        if (first_line < 0 && first_text >= 0) first_line = int(y);
      }
    }
  ASSERT_GE(last_blue, 0);
  ASSERT_GE(first_text, 0);
  ASSERT_GE(first_line, 0);
  EXPECT_GE(first_text - last_blue, 4) << "rectangle to text";
  EXPECT_GE(first_line - last_text, 4) << "text to lines";
}

// One document rendered again and again gives the same SVG bytes: the page
// is named "main" for every pass and left unnamed after each.
TEST_F(Sample_Book, RepeatedSvgRendersOfOneDocumentAreTheSameBytes) {
  const std::string first = render(HK_PAGE_OUTPUT_SVG);
  EXPECT_NE(first.find(" id=\"main\""), std::string::npos);
  for (int pass = 2; pass <= 3; ++pass) EXPECT_EQ(render(HK_PAGE_OUTPUT_SVG), first) << "pass " << pass;
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(master, nullptr);
  KOF_String *name = master->get_KOT_page_layer()->get_KOT_registration_name();
  EXPECT_TRUE(!name || name->length == 0);
}

TEST_F(Sample_Book, RenderScalesToThePixelSizeAndRefusesWhatItCannotMake) {
  const ZQP_Bitmap half = sample_png_bitmap(render(HK_PAGE_OUTPUT_PNG, 306, 396));
  EXPECT_EQ(half.width, 306u);
  EXPECT_EQ(half.height, 396u);
  ZQP_Bitmap full = sample_png_bitmap(render(HK_PAGE_OUTPUT_PNG));
  // The half-size page's centre pixel is the full page's centre pixel.
  const size_t a = (size_t(198) * 306 + 153) * 4, b = (size_t(396) * 612 + 306) * 4;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(int(half.pixels[a + k]), int(full.pixels[b + k]), 40) << k;
  // The green box's centre (480, 630 on the page) lands at half the place.
  const size_t green = (size_t(396 - 315) * 306 + 240) * 4;
  EXPECT_GT(int(half.pixels[green + 1]), 150);
  EXPECT_LT(int(half.pixels[green]), 100);
  // The pixels alone are the PNG's, before any encoding.
  ZQP_Bitmap pixels;
  ASSERT_EQ(HK_draw_document_page_pixels(document.get(), 1, 306, 396, &pixels), 1);
  EXPECT_EQ(pixels.width, 306u);
  EXPECT_EQ(pixels.height, 396u);
  EXPECT_TRUE(pixels.pixels == half.pixels);
  // The SVG page is declared at the size: at the page's proportions as it
  // is, at others stretched to it like the pixels (not fitted inside).
  const struct {
    uint32_t width, height;
    const char *declared;
  } declared[] = {
      {306, 396, "width=\"306\" height=\"396\" viewBox=\"0 0 612 792\""},
      {800, 300, "width=\"800\" height=\"300\" preserveAspectRatio=\"none\" viewBox=\"0 0 612 792\""},
      {300, 800, "width=\"300\" height=\"800\" preserveAspectRatio=\"none\" viewBox=\"0 0 612 792\""},
  };
  for (const auto &c : declared) {
    const std::string svg = render(HK_PAGE_OUTPUT_SVG, c.width, c.height);
    EXPECT_NE(svg.find(c.declared), std::string::npos) << svg.substr(0, 300);
  }
  ZQ_Ref<KOF_String> out(KOF_new_string("old"));
  struct Case {
    uint32_t kind, width, height;
  } refused[] = {{0, 10, 10}, {4, 10, 10}, {HK_PAGE_OUTPUT_PNG, 0, 10}, {HK_PAGE_OUTPUT_PDF, 10, 20000}};
  for (const Case &c : refused) {
    EXPECT_EQ(HK_render_document_page(document.get(), 1, c.kind, c.width, c.height, out.get()), 0) << c.kind;
    EXPECT_EQ(out->length, 0u);
  }
  EXPECT_EQ(HK_render_document_page(nullptr, 1, HK_PAGE_OUTPUT_PNG, 10, 10, out.get()), 0);
  for (uint32_t side : {0u, 20000u}) {
    EXPECT_EQ(HK_draw_document_page_pixels(document.get(), 1, side, 10, &pixels), 0) << side;
    EXPECT_TRUE(pixels.pixels.empty());
  }
  EXPECT_EQ(HK_draw_document_page_pixels(nullptr, 1, 10, 10, &pixels), 0);
}

// The page drawn straight into a cairo image surface is the PNG's pixels
// (there premultiplied); a surface that is not an ARGB32
// image, or no document, draws nothing.
TEST_F(Sample_Book, ThePageDrawnIntoASurfaceIsThePngsPixels) {
  const ZQP_Bitmap half = sample_png_bitmap(render(HK_PAGE_OUTPUT_PNG, 306, 396));
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 306, 396);
  ASSERT_EQ(HK_draw_document_page_into_surface(document.get(), 1, surface), 1);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  uint32_t differing = 0;
  for (uint32_t y = 0; y < 396; ++y)
    for (uint32_t x = 0; x < 306; ++x) {
      const uint32_t p = *reinterpret_cast<const uint32_t *>(data + size_t(y) * stride + size_t(x) * 4);
      const uint8_t *e = &half.pixels[(size_t(y) * 306 + x) * 4];
      const uint32_t a = p >> 24;
      // Unpremultiplied as the pixels are read back.
      auto plain = [a](uint32_t c) { return a == 0 || a == 255 ? c : std::min(255u, (c * 255 + a / 2) / a); };
      differing += a != e[3] || plain((p >> 16) & 0xFF) != e[0] || plain((p >> 8) & 0xFF) != e[1] ||
                   plain(p & 0xFF) != e[2];
    }
  EXPECT_EQ(differing, 0u);
  cairo_surface_destroy(surface);

  cairo_surface_t *a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10);
  EXPECT_EQ(HK_draw_document_page_into_surface(document.get(), 1, a8), 0);
  cairo_surface_destroy(a8);
  cairo_surface_t *small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  EXPECT_EQ(HK_draw_document_page_into_surface(nullptr, 1, small), 0);
  cairo_surface_destroy(small);
  EXPECT_EQ(HK_draw_document_page_into_surface(document.get(), 1, nullptr), 0);
}

// The page-view server's path: the root layer rendered once through the
// page layer's cache, between the page's underlay and overlay.
TEST_F(Sample_Book, ThePageServedThroughItsCacheMatchesTheStoredReference) {
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(master, nullptr);
  auto *display = dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer());
  ASSERT_NE(display, nullptr);
  cairo_surface_t *surface = ZQP_pixel_surface_create(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT);
  {
    ZQ_Ref<HK_CG_Drawing_Context> context(
        (new HK_CG_Drawing_Context)
            ->HK_init_with_surface_width_height(surface, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    EXPECT_EQ(display->HK_draw_in_context_through_cache(context.get()), 1);
    context->HK_flush();
  }
  ZQP_Bitmap cached;
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &cached));
  ZQP_surface_destroy(surface);
  std::ifstream in(k_sample_reference, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(sample_mismatches(cached, sample_png_bitmap(stored)), HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 100);
}

// The sample book opened as the application opens a book (run mode 2, a
// local user's screen facility) in the ordinary document window, whose
// headless rendering matches the stored reference. With
// ZQ_WRITE_SAMPLE_BOOK_REFERENCE=1 the rendering becomes the new reference.
TEST(SampleBookWindow, TheOrdinaryWindowOfTheSampleBookMatchesItsReference) {
  // The shared facility the window's opening makes goes with the test.
  Shared_Facility_Scope facility_scope;
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_window"};
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("Sample.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  KOT_set_run_mode(0);
  HK_Layer::HK_class_information();
  KOT_set_run_mode(1);
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(path.get()), 1); });
  KOT_set_run_mode(2);
  KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<KOT_Document> opened;
  const std::string said = stderr_of([&] {
    opened.reset(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 1008));
  });
  KOT_set_run_mode(saved_mode);
  auto *document = dynamic_cast<HK_Graphic_Document *>(opened.get());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(said.find("Need to set KOT_window"), std::string::npos) << said;
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  ASSERT_NE(window, nullptr);
  const KOT_Rectangle frame = window->get_KOI_frame();
  const uint32_t width = uint32_t(frame.maximum.x - frame.minimum.x), height = uint32_t(frame.maximum.y - frame.minimum.y);
  ASSERT_GT(width, 0u);
  ASSERT_GT(height, 0u);
  // Headless: the window's background, then the page view's visible part
  // drawn where it sits in the window (window coordinates run upward).
  auto *page_view = document->get_HK_page_view();
  ASSERT_NE(page_view, nullptr);
  KOT_Rectangle visible = page_view->KOI_visible_rectangle();
  KOT_Point origin = {0, 0};
  page_view->KOI_convert_point_to_view(&origin, nullptr);
  cairo_surface_t *surface = ZQP_pixel_surface_create(width, height);
  {
    ZQ_Ref<HK_CG_Drawing_Context> context(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height));
    cairo_t *cg = context->get_HK_cg_context();
    const KOT_Color_Record back = window->get_KOI_background_color()->color;
    cairo_set_source_rgba(cg, back.component_1, back.component_2, back.component_3, back.component_4);
    cairo_paint(cg);
    cairo_matrix_t place;
    cairo_matrix_init(&place, 1, 0, 0, -1, origin.x, height - origin.y);
    cairo_set_matrix(cg, &place);
    cairo_rectangle(cg, visible.minimum.x, visible.minimum.y, visible.maximum.x - visible.minimum.x,
                    visible.maximum.y - visible.minimum.y);
    cairo_clip(cg);
    context->HK_reset_graphics_state();
    context->bounds = {{float(visible.minimum.x), float(visible.minimum.y)},
                       {float(visible.maximum.x), float(visible.maximum.y)}};
    context->culling = 0;
    page_view->HK_draw_using_device(context.get());
    context->HK_flush();
  }
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
  ZQP_surface_destroy(surface);
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
  if (std::getenv("ZQ_WRITE_SAMPLE_BOOK_REFERENCE"))
    std::ofstream(k_window_reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  std::ifstream in(k_window_reference, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap reference = sample_png_bitmap(stored);
  EXPECT_LT(sample_mismatches(drawn, reference), width * height / 100);
}

namespace sample_book_test {

// Draws every graphic view of the tree (a page and its status strip, tool
// palette and navigator) where it sits in the window, over the window's
// background: the window as the page-view server would show it.
void sample_draw_views_in_window(KOI_View *view, cairo_t *cg, HK_CG_Drawing_Context *context, uint32_t height) {
  if (!view || view->get_KOI_is_hidden()) return;
  if (auto *host = dynamic_cast<HK_Graphic_View *>(view)) {
    const KOT_Rectangle visible = host->KOI_visible_rectangle();
    KOT_Point origin = {0, 0};
    host->KOI_convert_point_to_view(&origin, nullptr);
    cairo_save(cg);
    cairo_matrix_t place;
    cairo_matrix_init(&place, 1, 0, 0, -1, origin.x, height - origin.y);
    cairo_set_matrix(cg, &place);
    cairo_rectangle(cg, visible.minimum.x, visible.minimum.y, visible.maximum.x - visible.minimum.x,
                    visible.maximum.y - visible.minimum.y);
    cairo_clip(cg);
    context->HK_reset_graphics_state();
    context->bounds = {{float(visible.minimum.x), float(visible.minimum.y)},
                       {float(visible.maximum.x), float(visible.maximum.y)}};
    context->culling = 0;
    host->HK_draw_using_device(context);
    context->HK_flush();
    cairo_restore(cg);
  }
  KOF_Object_Array *children = view->get_KOI_subviews();
  for (uint32_t i = 0; children && i < children->length; ++i)
    sample_draw_views_in_window(dynamic_cast<KOI_View *>(children->elements[i]), cg, context, height);
}

}  // namespace sample_book_test

// The sample book in the ordinary window (type 1008) with the engine's
// panel books installed: the page, and along the bottom the desktop
// status bar, drawn headlessly as one window against its reference. With
// ZQ_WRITE_SAMPLE_BOOK_REFERENCE=1 the rendering becomes the new reference.
TEST(SampleBookWindow, TheWholeOrdinaryWindowWithItsStatusBarMatchesItsReference) {
  using namespace sample_book_test;
  // A shared facility an earlier test left keeps the bundle loaders of its
  // own frameworks folder: this test's panel books need a fresh one.
  if (KOT_User_Facility *earlier = KOT_User_Facility::get_KOT_shared_user_facility()) {
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    earlier->KOF_release();
  }
  Shared_Facility_Scope facility_scope;
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_whole_window"};
  Backstore_Folder backstore{folder.path()};
  // The engine bundle's panel books, where the window layout finds them.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  HK_initialize_library(1, uint32_t(KOT_run_mode()));
  KOT_set_run_mode(1);
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources")));
  stderr_of([&] { ASSERT_EQ(HK_write_panel_template_books(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  const std::string book = folder.file("Sample.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(path.get()), 1); });
  KOT_set_run_mode(2);
  KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<KOT_Document> opened;
  const std::string said = stderr_of([&] {
    opened.reset(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 1008));
  });
  KOT_set_run_mode(saved_mode);
  auto *document = dynamic_cast<HK_Graphic_Document *>(opened.get());
  ASSERT_NE(document, nullptr);
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  ASSERT_NE(window, nullptr);
  // The status bar is the panels' own (its books were found), its controls
  // working controls of their kinds.
  auto *bar = dynamic_cast<HKFN_Document_Status_Bar *>(document->get_HK_status_bar());
  ASSERT_NE(bar, nullptr) << said;
  const auto behaviour_of = [](ZQ_Root *outlet) -> ZQ_Root * {
    auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
    return graphic ? graphic->get_HK_control_behavior() : nullptr;
  };
  for (ZQ_Root *stepper : {bar->page_index_stepper, bar->navigator_stepper, bar->inspector_stepper})
    EXPECT_NE(dynamic_cast<HK_Stepper_Behavior *>(behaviour_of(stepper)), nullptr);
  for (ZQ_Root *button : {bar->display_grid_button, bar->crosshair_type_1_button, bar->show_manual_button})
    EXPECT_NE(dynamic_cast<HK_Button_Behavior *>(behaviour_of(button)), nullptr);
  for (ZQ_Root *pop_up : {bar->magnification_pub, bar->tabs_pub, bar->tools_pub})
    EXPECT_NE(dynamic_cast<HK_Popup_Button_Qualifier *>(behaviour_of(pop_up)), nullptr);
  // The page stepper keeps the action it was bound with.
  auto *pages = dynamic_cast<HK_Control_Qualifier *>(behaviour_of(bar->page_index_stepper));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->get_HK_action(), KOF_selector_from_name("HKFN_page_index_changed:"));
  const KOT_Rectangle frame = window->get_KOI_frame();
  const uint32_t width = uint32_t(frame.maximum.x - frame.minimum.x), height = uint32_t(frame.maximum.y - frame.minimum.y);
  ASSERT_GT(width, 0u);
  ASSERT_GT(height, 0u);
  cairo_surface_t *surface = ZQP_pixel_surface_create(width, height);
  {
    ZQ_Ref<HK_CG_Drawing_Context> context(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height));
    cairo_t *cg = context->get_HK_cg_context();
    const KOT_Color_Record back = window->get_KOI_background_color()->color;
    cairo_set_source_rgba(cg, back.component_1, back.component_2, back.component_3, back.component_4);
    cairo_paint(cg);
    sample_draw_views_in_window(window->get_KOI_content_view(), cg, context.get(), height);
  }
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
  ZQP_surface_destroy(surface);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
  const std::string reference_path = std::string(ZQ_TEST_DATA_DIR) + "/sample_book_whole_window_reference.png";
  if (std::getenv("ZQ_WRITE_SAMPLE_BOOK_REFERENCE"))
    std::ofstream(reference_path, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  std::ifstream in(reference_path, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap reference = sample_png_bitmap(stored);
  ASSERT_EQ(reference.width, drawn.width);
  ASSERT_EQ(reference.height, drawn.height);
  // The bottom 35 rows hold the status bar: drawn, not bare background.
  uint32_t strip = 0;
  for (uint32_t y = height - 35; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t *p = &reference.pixels[(size_t(y) * width + x) * 4];
      const uint8_t *b = &reference.pixels[0];
      if (std::abs(int(p[0]) - int(b[0])) + std::abs(int(p[1]) - int(b[1])) + std::abs(int(p[2]) - int(b[2])) > 60) ++strip;
    }
  EXPECT_GT(strip, 200u);
  EXPECT_LT(sample_mismatches(drawn, reference), width * height / 100);
}

// Printing's sheets: the system's own pagination of a view into pieces of
// the printable area, and sheets drawn by the document's printing class
// into the print runner's PDF (read back with poppler).
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/kit/koi_view.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace print_sheets_test {

struct Drawn {
  // A bare pointer with no reference taken: it is good only while the view lives.
  ZQ_Root *view;
  KOT_Rectangle rectangle;
};

// A document's printing class that paints the lower-left quarter of each
// sheet black and keeps what it drew.
class ZQT_Painting_Printing : public KOT_Printing {
  ZQ_DECLARE_CLASS(ZQT_Painting_Printing)
 public:
  std::vector<Drawn> drawn;
  void KOT_draw_sheet_into(void *context) override {
    drawn.push_back({print_view, tile_rect});
    auto *cairo = static_cast<cairo_t *>(context);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    // Here (0, 0) is the lower-left corner of the sheet, which the pixel check further down relies
    // on.
    cairo_rectangle(cairo, 0, 0, print_info->paper_size.x / 2, print_info->paper_size.y / 2);
    cairo_fill(cairo);
  }
};
ZQ_DEFINE_CLASS(ZQT_Painting_Printing, KOT_Printing, {}, {})

class PrintSheets : public ::testing::Test {
 protected:
  void SetUp() override { printing->print_info = info.get(); }
  // Declared before printing, which points at it, because members are destroyed in reverse order.
  ZQ_Ref<KOT_Print_Info> info{(new KOT_Print_Info)->KOF_init()};
  ZQ_Ref<KOT_Printing> printing{(new KOT_Printing)->KOT_init_with_document(nullptr)};
};

TEST_F(PrintSheets, TheSystemPaginatesAViewIntoPiecesOfThePrintableArea) {
  // US Letter without margins: pieces of 612 x 792.
  struct Case {
    uint32_t horizontal, vertical;
    KOT_Rectangle bounds;
    uint32_t columns, rows;
  };
  // 1000 / 612 = 1.63 gives 2 columns and 1500 / 792 = 1.89 gives 2 rows, while an exact 612 x 792
  // must not start a second piece. Fit makes one column without changing the piece height: 1700 /
  // 792 = 2.15, so 3 rows. Clip keeps a single piece however large the view is.
  const Case cases[] = {
      {KOT_PAGINATION_AUTOMATIC, KOT_PAGINATION_AUTOMATIC, {{0, 0}, {1000, 1500}}, 2, 2},
      {KOT_PAGINATION_AUTOMATIC, KOT_PAGINATION_AUTOMATIC, {{0, 0}, {612, 792}}, 1, 1},
      {KOT_PAGINATION_FIT, KOT_PAGINATION_AUTOMATIC, {{0, 0}, {1000, 1700}}, 1, 3},
      {KOT_PAGINATION_CLIP, KOT_PAGINATION_CLIP, {{0, 0}, {5000, 5000}}, 1, 1},
  };
  for (const Case &c : cases) {
    info->set_KOT_horizontal_pagination(c.horizontal);
    info->set_KOT_vertical_pagination(c.vertical);
    EXPECT_EQ(printing->KOT_paginate_view_bounds(c.bounds), c.columns * c.rows);
    EXPECT_EQ(printing->system_columns, c.columns);
    EXPECT_EQ(printing->system_rows, c.rows);
  }
  EXPECT_EQ(printing->KOT_paginate_view_bounds({{0, 0}, {0, 100}}), 0u) << "an empty view has no sheets";
  // Fit spreads one piece over the whole width.
  info->set_KOT_horizontal_pagination(KOT_PAGINATION_FIT);
  // The loop left both directions on clip, so both are set again.
  info->set_KOT_vertical_pagination(KOT_PAGINATION_AUTOMATIC);
  printing->KOT_paginate_view_bounds({{0, 0}, {1000, 1700}});
  EXPECT_EQ(printing->system_piece.x, 1000);
  EXPECT_EQ(printing->system_piece.y, 792);
}

TEST_F(PrintSheets, ThePrintingClassDrawsTheSheetsAndThePlainBaseLeavesThemBlank) {
  ZQ_Ref<KOI_View> view((new KOI_View)->KOI_init_with_frame({{0, 0}, {300, 200}}));
  ZQ_Ref<ZQT_Painting_Printing> painting(
      static_cast<ZQT_Painting_Printing *>((new ZQT_Painting_Printing)->KOT_init_with_document(nullptr)));
  // Both printings get the same view, info and rectangle, so the class is the one difference
  // between the two runs.
  for (KOT_Printing *each : {printing.get(), static_cast<KOT_Printing *>(painting.get())}) {
    each->print_info = info.get();
    each->print_view = view.get();
    each->tile_rect = {{0, 0}, {300, 200}};
  }
  ZQ_Temporary_Folder folder("zq_print_sheets");
  ZQP_Print_Job job;
  job.first_sheet = 0;
  // The range is inclusive: 0 to 1 makes the two pages counted at the end.
  job.last_sheet = 1;
  job.path = folder.file("sheets.pdf");
  auto print_with = [&](KOT_Printing *each) {
    return ZQP_print_run(job, [&](cairo_t *context, uint32_t) {
      each->KOT_draw_sheet_into(context);
      return true;
    });
  };
  auto first_page_is_blank = [&] {
    std::ifstream in(job.path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ZQP_Bitmap bitmap;
    EXPECT_TRUE(ZQP_pdf_rasterize(bytes.data(), bytes.size(), 36, &bitmap));
    // A pixel in the lower-left quarter (bitmap rows run from the top).
    const size_t x = bitmap.width / 8, y = bitmap.height - 1 - bitmap.height / 8;
    // Four bytes a pixel: byte 0 is a colour channel and byte 3 the alpha. The pixel lies an
    // eighth in from the left and up from the bottom, well inside the painted area.
    const size_t at = y * bitmap.bytes_per_row() + x * 4;
    // Too few pixels count as blank, which fails the painted check instead of reading past the
    // buffer.
    if (bitmap.pixels.size() < at + 4) return true;
    return bitmap.pixels[at + 3] < 128 || bitmap.pixels[at] > 128;  // transparent or light
  };

  ZQP_print_clear_answers();
  ASSERT_EQ(print_with(printing.get()), ZQP_PRINT_DONE);
  EXPECT_TRUE(first_page_is_blank());

  // This run writes to the same path, so the blank check on the first one has to come before it.
  ASSERT_EQ(print_with(painting.get()), ZQP_PRINT_DONE);
  EXPECT_EQ(ZQP_pdf_file_page_count(job.path), 2);
  EXPECT_FALSE(first_page_is_blank());
  ASSERT_EQ(painting->drawn.size(), 2u);
  EXPECT_EQ(painting->drawn[0].view, view.get());
  EXPECT_EQ(painting->drawn[0].rectangle.maximum.x, 300);
}

}  // namespace print_sheets_test

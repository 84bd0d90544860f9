// Print jobs written as PDF files that poppler reads back, sheet previews,
// and the print dialog's queued answers.
#include "platform/pdf/zqp_pdf.h"
#include "platform/ui/print/zqp_print_runner.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ui_print_runner_test {

// The queue of dialog answers belongs to the process, so it is emptied before and after each test.
// The process id in the folder name keeps test runs at the same time from writing into each
// other's files.
class PrintRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQP_print_clear_answers();
    folder = std::filesystem::path(::testing::TempDir()) / ("print_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    ZQP_print_clear_answers();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(PrintRunner, JobsWriteOnePageASheetAndCancelOrFailureLeaveTheOldFile) {
  ZQP_Print_Job job;
  // Both ends of the range are printed: sheets 2 to 6 give five pages, and the callback receives
  // the sheet number itself, not a page index from 0.
  job.first_sheet = 2;
  job.last_sheet = 6;
  job.path = (folder / "job.pdf").string();
  job.title = "Job";
  std::vector<uint32_t> drawn;
  auto draw = [&](cairo_t *context, uint32_t sheet) {
    drawn.push_back(sheet);
    cairo_rectangle(context, 10, 10, 50, 50);
    cairo_fill(context);
    return true;
  };
  EXPECT_EQ(ZQP_print_run(job, draw), ZQP_PRINT_DONE);  // nothing queued: prints
  EXPECT_EQ(drawn, (std::vector<uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ZQP_pdf_file_page_count(job.path), 5);

  // An answer of 0 cancels the next run and is used up by it, so the failing job further down
  // meets an empty queue and starts printing.
  ZQP_print_queue_answer(0);
  job.first_sheet = job.last_sheet = 0;
  EXPECT_EQ(ZQP_print_run(job, draw), ZQP_PRINT_CANCELLED);
  // Sheet 0 succeeds and sheet 1 fails, so the job breaks off with a page already drawn, the case
  // where a half-written file could replace the old one.
  auto failing = [](cairo_t *, uint32_t sheet) { return sheet < 1; };
  job.last_sheet = 3;
  std::string error;
  EXPECT_EQ(ZQP_print_run(job, failing, &error), ZQP_PRINT_FAILED);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ZQP_pdf_file_page_count(job.path), 5);  // the earlier job's file
  // The name with ".printing" added must not be left behind after a failure.
  EXPECT_FALSE(std::filesystem::exists(job.path + ".printing"));
  // A file that cannot be read has -1 pages, which sets it apart from any real count.
  EXPECT_EQ(ZQP_pdf_file_page_count((folder / "missing.pdf").string()), -1);
}

TEST_F(PrintRunner, PreviewDrawsOneSheetAsAPng) {
  ZQP_Print_Job job;
  // The preview has one pixel per sheet unit here, so the image is 100 pixels wide and sheet
  // coordinates can be checked as pixels.
  job.sheet_width = 100;
  job.sheet_height = 50;
  const std::string png = (folder / "sheet.png").string();
  // A square at the bottom-left corner of the sheet (y grows upward).
  ASSERT_TRUE(ZQP_print_preview_png(job, 3, [](cairo_t *context, uint32_t) {
    cairo_rectangle(context, 0, 0, 10, 10);
    cairo_fill(context);
    return true;
  }, png));
  cairo_surface_t *image = cairo_image_surface_create_from_png(png.c_str());
  // cairo reports a failed load through the status of the surface and not with a null pointer, so
  // this must hold before the pixels are read.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 100);
  const unsigned char *pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // A pixel takes four bytes, and on a little-endian machine the first is blue. Rows are stepped
  // by the stride because cairo may pad them. One channel is enough to tell black (0) from white
  // (255).
  auto blue = [&](int x, int y) { return pixels[y * stride + x * 4]; };
  // Image rows count downward from the top, so row 45 of 50 lies 5 units above the bottom edge,
  // within the square's 10.
  EXPECT_EQ(blue(5, 45), 0);     // inside the square, near the bottom
  EXPECT_EQ(blue(5, 5), 255);    // the top stays white
  cairo_surface_destroy(image);
}

}  // namespace ui_print_runner_test

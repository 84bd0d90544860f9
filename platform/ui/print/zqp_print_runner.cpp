/*
 * Renders print sheets with cairo, either a range into a PDF or a single one into a PNG. A print
 * run first takes a queued dialog answer, then draws into a temporary file and renames it over the
 * target only when each step succeeded. Both outputs flip the axes before calling the drawer, so
 * one drawer serves both. The mutex covers just the answer queue and is not held while drawing.
 */
#include "platform/ui/print/zqp_print_runner.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <deque>
#include <mutex>

namespace {
std::mutex g_print_lock;
std::deque<bool> g_print_answers;

bool print_runner_take_answer() {
  std::lock_guard<std::mutex> hold(g_print_lock);
  if (g_print_answers.empty()) return true;
  const bool answer = g_print_answers.front();
  g_print_answers.pop_front();
  return answer;
}

// Sheet coordinates: origin bottom-left, y up.
void print_runner_flip(cairo_t *context, double height) {
  // The translation must come before the scale: with height 792, y = 0 lands on 792 and y = 792 on
  // 0 in cairo's downward coordinates.
  cairo_translate(context, 0, height);
  cairo_scale(context, 1, -1);
}
}  // namespace

extern "C" void ZQP_print_queue_answer(int print) {
  std::lock_guard<std::mutex> hold(g_print_lock);
  g_print_answers.push_back(print != 0);
}

extern "C" void ZQP_print_clear_answers(void) {
  std::lock_guard<std::mutex> hold(g_print_lock);
  g_print_answers.clear();
}

ZQP_Print_Result ZQP_print_run(const ZQP_Print_Job &job, const ZQP_Sheet_Drawer &draw, std::string *error) {
  // The answer is used up before the job is checked, so an invalid job consumes one too, and a
  // cancel leaves the error text untouched.
  if (!print_runner_take_answer()) return ZQP_PRINT_CANCELLED;
  auto fail = [error](const std::string &reason) {
    if (error) *error = reason;
    return ZQP_PRINT_FAILED;
  };
  if (job.path.empty()) return fail("no output file");
  // The negated comparisons also refuse NaN sizes.
  if (job.last_sheet < job.first_sheet || !(job.sheet_width > 0) || !(job.sheet_height > 0))
    return fail("empty job");
  // Staying in the target's folder keeps the rename within one file system.
  const std::string temporary = job.path + ".printing";
  cairo_surface_t *surface = cairo_pdf_surface_create(temporary.c_str(), job.sheet_width, job.sheet_height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return fail("cannot write " + temporary);
  }
  if (!job.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, job.title.c_str());
  cairo_t *context = cairo_create(surface);
  bool ok = true;
  for (uint32_t sheet = job.first_sheet; ok; ++sheet) {
    // Save and restore confine the flip, and whatever state the drawer sets, to one sheet.
    cairo_save(context);
    print_runner_flip(context, job.sheet_height);
    ok = draw ? draw(context, sheet) : true;
    cairo_restore(context);
    if (ok) cairo_show_page(context);
    // Leaving here rather than testing sheet <= last_sheet ends the loop even when last_sheet is
    // the largest uint32_t, where ++sheet would wrap to 0.
    if (sheet == job.last_sheet) break;
  }
  cairo_destroy(context);
  // Finishing writes out the remaining PDF data, so the status must be read after it to catch late
  // write errors.
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // The rename is reached only if drawing and writing both succeeded; on any failure the temporary
  // file is removed.
  if (!ok || !written || std::rename(temporary.c_str(), job.path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return fail(ok ? "cannot write " + job.path : "a sheet failed");
  }
  return ZQP_PRINT_DONE;
}

bool ZQP_print_preview_png(const ZQP_Print_Job &job, uint32_t sheet, const ZQP_Sheet_Drawer &draw,
                           const std::string &png_path, std::string *error) {
  // Rounds to the nearest pixel: 595.28 gives 595 and 841.89 gives 842.
  const int width = static_cast<int>(job.sheet_width + 0.5), height = static_cast<int>(job.sheet_height + 0.5);
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
    if (error) *error = "bad sheet size";
    return false;
  }
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *context = cairo_create(surface);
  // A new image surface is transparent, so the paper is painted white first.
  cairo_set_source_rgb(context, 1, 1, 1);
  cairo_paint(context);
  cairo_set_source_rgb(context, 0, 0, 0);  // as a fresh sheet's context
  print_runner_flip(context, job.sheet_height);
  const bool drawn = draw ? draw(context, sheet) : true;
  cairo_destroy(context);
  const bool written = drawn && cairo_surface_write_to_png(surface, png_path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written && error) *error = drawn ? "cannot write " + png_path : "the sheet failed";
  return written;
}

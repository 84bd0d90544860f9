// Printing on the headless layer: a print job writes its sheets into a PDF
// file through cairo, one page per sheet, and a single sheet can be
// previewed as a PNG image. The print dialog's answers are queued in
// advance like the alerts'; with none queued the job prints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

typedef struct _cairo cairo_t;

enum ZQP_Print_Result : int64_t {
  ZQP_PRINT_CANCELLED = 0,
  ZQP_PRINT_DONE = 1,
  ZQP_PRINT_FAILED = 2,  // the file could not be written, or a sheet failed
};

struct ZQP_Print_Job {
  double sheet_width = 612, sheet_height = 792;  // points
  uint32_t first_sheet = 0, last_sheet = 0;      // inclusive, 0-based
  std::string path;                              // the PDF file to write
  std::string title;
};

// Draws one sheet (the context's origin at the sheet's bottom-left corner,
// y growing upward, in points); false stops the job as failed.
typedef std::function<bool(cairo_t *context, uint32_t sheet)> ZQP_Sheet_Drawer;

// Queues the answer of the next print dialog: true prints, false cancels.
extern "C" void ZQP_print_queue_answer(int print);
extern "C" void ZQP_print_clear_answers(void);

// Asks the dialog, then writes sheets first to last into the job's file
// (written beside it and renamed into place, so a failed job leaves an
// older file alone). A reason goes to `error` on failure.
ZQP_Print_Result ZQP_print_run(const ZQP_Print_Job &job, const ZQP_Sheet_Drawer &draw, std::string *error = nullptr);

// Draws one sheet into a PNG file of the sheet's size (one pixel a point).
bool ZQP_print_preview_png(const ZQP_Print_Job &job, uint32_t sheet, const ZQP_Sheet_Drawer &draw,
                           const std::string &png_path, std::string *error = nullptr);


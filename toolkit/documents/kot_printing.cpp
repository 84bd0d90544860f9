/*
 * Turns a document's pages into print sheets and hands them to ZQP_print_run, which calls back for
 * each sheet. KOT_print first has KOT_prepare_page_range derive the sheet range from the print
 * info; the callback then maps a sheet index back to a page and a tile_rect in
 * KOT_prepare_print_page. Both steps share the printable page range, page_list and shown_page, so
 * the range must be prepared before a sheet is. run_state carries the outcome to the end, where
 * the delegate or the object's own alert reports it. KOT_Print_Configuration stands in front,
 * choosing the action for a document.
 */
#include "toolkit/documents/kot_printing.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_resource_directory.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <string>

namespace {
KOF_String *printing_output_folder = nullptr;  // owned; nil = the temporary folder

// Walks from the document through its page widget and page layer to the host view; a missing link
// or a wrong type on the way gives nil. Both classes below keep the result unretained.
KOI_View *printing_host_view(KOT_Document *document) {
  auto *widget = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *pages = widget ? widget->get_KOT_page_layer() : nullptr;
  return pages ? dynamic_cast<KOI_View *>(pages->get_KOT_host_view()) : nullptr;
}

// Without a folder, or with a negative page number, page 1 is assumed. A page number of 0 passes
// through as 0, and the counting loop below skips it because it starts no lower than 1.
uint32_t printing_current_page(KOT_Document *document) {
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  const int32_t page = folder ? folder->get_KOTN_page_number() : 1;
  return page < 0 ? 1u : static_cast<uint32_t>(page);
}

// A job title as a file name: no folders, no hidden names, nothing outside
// letters, digits, space, '-', '_' and '.'.
std::string printing_file_name(std::string title) {
  // Works byte by byte, so a character of several UTF-8 bytes becomes several underscores.
  // Example: "../a:b" becomes ".._a_b", loses its leading dots and ends as "_a_b.pdf".
  for (char &c : title) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  while (!title.empty() && title[0] == '.') title.erase(0, 1);
  if (title.empty()) title = "Quorvel";
  // The limit is in bytes and leaves out the suffix, so the longest name is 204 bytes.
  if (title.size() > 200) title.resize(200);
  return title + ".pdf";
}

// The clamp of a page range over n sheets.
void printing_clamp(const KOT_Print_Info *info, uint32_t n, int32_t *first, int32_t *last) {
  // -1 means an open end on either side, and the values are 0-based sheets. With n = 5, a range of
  // 2 to 9 becomes 2 to 4, and 7 to -1 becomes 4 to 4, since a start past the end is pulled back
  // to it. n must be at least 1, or n - 1 would wrap; the callers turn 0 away first.
  uint32_t f = info->first_page == -1 ? 0u : static_cast<uint32_t>(info->first_page);
  uint32_t l = info->last_page == -1 || static_cast<uint32_t>(info->last_page) >= n
                   ? n - 1
                   : static_cast<uint32_t>(info->last_page);
  if (f >= l) f = l;
  *first = static_cast<int32_t>(f);
  *last = static_cast<int32_t>(l);
}
}  // namespace

// A nil result means there is nothing to tell the user, and callers test for it before they raise
// an alert. The strings are literals, so nobody releases them.
const char *KOT_print_state_message(uint32_t state) {
  switch (state) {
    case KOT_PRINT_RUNNING:
    case KOT_PRINT_PRINTED: return nullptr;
    case KOT_PRINT_CANCELLED: return "Printing Cancelled.";
    case KOT_PRINT_NOT_CONFIGURED: return "Printer not configured.";
    case KOT_PRINT_NOTHING_PRINTABLE:
      return "There are no printable graphics. If you wish to print a blank page then at least make the background "
             "printable.";
    case KOT_PRINT_MAGNIFIED:
      return "Printing only makes sense if there is no magnification. Turn off magnification before printing.";
    case KOT_PRINT_NO_PRINTING_OBJECT: return "The print helper is not assigned thus printing can not occur.";
    case KOT_PRINT_VARIANT_UNSET: return "The print information type has not been set.";
    case KOT_PRINT_SYSTEM_ERROR: return "Printing encountered a system error.";
    default: return "Unknown printer error.";
  }
}

ZQ_DEFINE_CLASS(KOT_Printing, ZQ_Root, {}, {})
extern "C" void KOT_printing_class_setup(int32_t) {}

KOF_String *KOT_Printing::get_KOT_output_folder() { return printing_output_folder; }

void KOT_Printing::set_KOT_output_folder(KOF_String *folder) {
  // The copy is made before the old string is released, so passing in the stored folder itself
  // still works. Nil goes back to the temporary folder.
  ZQ_Ref<KOF_String> copy(folder ? KOF_new_string(KOF_text(folder)) : nullptr);
  if (printing_output_folder) printing_output_folder->KOF_release();
  printing_output_folder = copy.take();
}

KOT_Printing *KOT_Printing::KOT_init_with_document(ZQ_Root *holder) {
  ZQ_Root::KOF_init();
  // A holder of another type leaves document nil; KOT_print then ends with KOT_PRINT_SYSTEM_ERROR
  // instead of reaching the runner.
  document = dynamic_cast<KOT_Document *>(holder);
  print_view = printing_host_view(document);
  return this;
}

void KOT_Printing::show_page(uint32_t page) {
  // Tiles of one page follow each other, so the page is switched only when it changes. This relies
  // on shown_page matching what the document shows, which KOT_prepare_page_range sets up at the
  // start of a run.
  if (page == shown_page || !document) return;
  document->KOTN_show_page(page);
  shown_page = page;
}

void KOT_Printing::KOT_print() {
  run_state = KOT_PRINT_RUNNING;
  if (!document || !document->get_KOTN_window()) {
    run_state = KOT_PRINT_SYSTEM_ERROR;
  } else {
    // Read before the page range is prepared, because KOT_count_printable_pages can lower this
    // number.
    saved_highest_page = document->get_KOTN_highest_page_number();
    KOT_prepare_page_range();
    // Cleared so that a grid left by an earlier run cannot send KOT_prepare_print_page into its
    // system pagination branch.
    system_columns = system_rows = 0;
    if (run_state == KOT_PRINT_RUNNING && print_info && print_info->variant == 3 && first_page < 0) {
      // The system paginates: the print view (else one sheet of paper) in
      // pieces of the printable area.
      auto *view = dynamic_cast<KOI_View *>(print_view);
      const KOT_Rectangle bounds = view ? view->get_KOI_bounds() : KOT_Rectangle{{0, 0}, print_info->paper_size};
      const uint32_t sheets = KOT_paginate_view_bounds(bounds);
      if (sheets) first_page = 0, last_page = static_cast<int32_t>(sheets - 1);
    }
    // In these two states the range is -1 to -1 and no job is made, so no file is written.
    if (run_state != KOT_PRINT_VARIANT_UNSET && run_state != KOT_PRINT_NOTHING_PRINTABLE) {
      print_info->KOT_make_system_print_info();
      std::string title = KOF_text(print_info->get_KOT_job_title());
      if (title.empty() && document->get_KOTN_name()) title = KOF_text(document->get_KOTN_name());
      ZQP_Print_Job job;
      job.sheet_width = print_info->paper_size.x;
      job.sheet_height = print_info->paper_size.y;
      // Variant 3 keeps a range of -1 when its pagination yields no sheets. The job then covers
      // sheet 0 alone, and KOT_prepare_print_page uses the tile grid of the print info for it.
      job.first_sheet = first_page < 0 ? 0u : static_cast<uint32_t>(first_page);
      job.last_sheet = last_page < 0 ? 0u : static_cast<uint32_t>(last_page);
      job.title = title;
      std::string folder = printing_output_folder ? KOF_text(printing_output_folder)
                                                  : KOF_text(KOF_Resource_Directory::get_KOF_temporary_directory_path());
      if (folder.empty() || folder.back() != '/') folder += '/';
      job.path = folder + printing_file_name(title);
      // Set before the run, so it names the target file even when the run fails or is cancelled.
      output_path = job.path;
      std::string error;
      const ZQP_Print_Result result = ZQP_print_run(
          job,
          [this](cairo_t *context, uint32_t sheet) {
            // A sheet that cannot be prepared is left undrawn but still goes through
            // KOT_end_print_page, and the callback answers true either way, so one invalid sheet
            // is not reported as a failure of the job.
            if (KOT_prepare_print_page(sheet)) KOT_draw_sheet_into(context);
            KOT_end_print_page();
            return true;
          },
          &error);
      if (result == ZQP_PRINT_FAILED) {
        KOF_Console::get_KOF_shared_console()->KOF_print_characters({"Error creating print operation.\n", 32});
        // Must be set before the completion method below, which keeps a system error but
        // overwrites other states with printed or cancelled. A result that is neither failed nor
        // done thus counts as cancelled.
        run_state = KOT_PRINT_SYSTEM_ERROR;
      }
      KOT_print_operation_did_run_success_context(nullptr, result == ZQP_PRINT_DONE, nullptr);
    } else {
      KOT_print_run_did_finish();
    }
    // Counting may lower the highest page number; the job leaves it as it was.
    if (document->get_KOTN_highest_page_number() < saved_highest_page)
      document->set_KOTN_highest_page_number(saved_highest_page);
  }
  // Either the delegate or this object reports, not both, so the user gets one alert. It comes
  // last, after the page and the highest page number are back in place.
  if (delegate && delegate->KOF_responds_to_selector(ZQ_SEL("KOT_print_run_did_finish")))
    delegate->KOF_perform_selector(ZQ_SEL("KOT_print_run_did_finish"));
  else
    KOT_report_print_result();
}

void KOT_Printing::KOT_print_operation_did_run_success_context(ZQ_Root *, uint8_t success, ZQ_Root *) {
  if (run_state == KOT_PRINT_SYSTEM_ERROR) {
    KOT_print_run_did_finish();
    return;
  }
  run_state = success ? KOT_PRINT_PRINTED : KOT_PRINT_CANCELLED;
  KOT_print_run_did_finish();
}

void KOT_Printing::KOT_print_run_did_finish() {
  // Without a sheet range no sheet was prepared, so there is no page to put back and no record to
  // finish.
  if (first_page == -1) return;
  // shown_page is the last page a sheet needed. If the run began on page 2 and ended on page 5,
  // page 2 is shown again and the view redrawn.
  if (shown_page != starting_page && document) {
    document->KOTN_show_page(starting_page);
    shown_page = starting_page;
    if (auto *view = dynamic_cast<KOI_View *>(print_view)) view->KOI_display();
  }
  KOT_finish_page_record();
}

// The "Print Configuration" alert sheet with the message, on the window.
static void printing_alert(const char *message, ZQ_Root *window) {
  ZQ_Ref<KOF_String> title(KOF_new_string("Print Configuration")), text(KOF_new_string(message)),
      ok(KOF_new_string("OK"));
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          title.get(), text.get(), ok.get(), nullptr, nullptr, dynamic_cast<KOI_Window *>(window), answer.get());
}

void KOT_Printing::KOT_report_print_result() {
  const char *message = KOT_print_state_message(run_state);
  if (!message || run_state == KOT_PRINT_PRINTED) return;
  printing_alert(message, document ? document->get_KOTN_window() : nullptr);
}

void KOT_Printing::KOT_prepare_page_range() {
  if (!document) return;
  // A document without print info is given a fresh one here, so print_info is set whenever this
  // method gets past its first check.
  auto *info = dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info());
  if (!info) {
    info = (new KOT_Print_Info)->KOF_init();
    document->set_KOTN_print_info(info);  // the holder owns it
  }
  print_info = info;
  const uint32_t variant = info->variant;
  // Other variants have no mapping from sheets to pages, so the run stops before anything is
  // counted.
  if (variant != 1 && variant != 2 && variant != 3 && variant != 11) {
    run_state = KOT_PRINT_VARIANT_UNSET;
    first_page = last_page = -1;
    return;
  }
  // Both start equal: starting_page stays as the page to return to, while shown_page follows the
  // sheets. They are set before counting, which works from the document's current page.
  starting_page = shown_page = printing_current_page(document);
  KOT_count_printable_pages();
  if (printable_page_count == 0) {
    run_state = KOT_PRINT_NOTHING_PRINTABLE;
    first_page = last_page = -1;
    return;
  }
  const uint32_t s = info->page_selection_mode, r = info->page_range_mode;
  const int32_t current = static_cast<int32_t>(starting_page);
  uint32_t n = 0;
  auto nothing = [&] {
    run_state = KOT_PRINT_NOTHING_PRINTABLE;
    first_page = last_page = -1;
  };
  if (variant == 1) {
    // Variant 1 puts one page on a sheet. With visible graphics on pages 2 and 4 only, selection
    // mode 3 gives n = 4, sheets for pages 1 to 4 including the empty ones, while mode 4 gives n =
    // 2, sheets for the listed pages 2 and 4. Other modes take the current page alone.
    if (s == 3) {
      first_printable_page = 1;
      n = printable_page_count = static_cast<uint32_t>(last_printable_page < 0 ? 0 : last_printable_page);
    } else if (s == 4) {
      n = printable_page_count;
    } else {
      first_printable_page = last_printable_page = current;
      n = printable_page_count;
    }
    if (n == 0) return nothing();
    if (s == 1)
      first_page = last_page = 0;
    else if (r == 3)
      first_page = 0, last_page = static_cast<int32_t>(n - 1);
    else
      printing_clamp(info, n, &first_page, &last_page);
  } else if (variant == 2) {
    // Variant 2 spreads each page over a grid of tiles, so 2 columns by 3 rows over 4 pages make
    // 24 sheets. The user's range then counts sheets, not pages.
    const uint64_t tiles = static_cast<uint64_t>(info->tile_columns) * info->tile_rows;
    uint64_t sheets;
    if (s == 4) {
      sheets = tiles * printable_page_count;
    } else if (s == 3) {
      first_printable_page = 1;
      printable_page_count = static_cast<uint32_t>(last_printable_page < 0 ? 0 : last_printable_page);
      sheets = tiles * printable_page_count;
    } else {
      first_printable_page = last_printable_page = current;
      sheets = tiles;
    }
    // The range is kept in int32_t with -1 as "none", so a larger count could not be stored. A
    // grid with no columns or no rows ends here too.
    if (sheets == 0 || sheets > 0x7FFFFFFF) return nothing();
    n = static_cast<uint32_t>(sheets);
    if (s == 1 || r == 3)
      first_page = 0, last_page = static_cast<int32_t>(n - 1);
    else
      printing_clamp(info, n, &first_page, &last_page);
  } else if (variant == 3) {
    // The range stays open here; KOT_print fills it in once it has cut the view's bounds into
    // pieces.
    first_page = last_page = -1;
  } else {
    // The whole view goes on a single sheet, whatever the selection and range modes say.
    first_printable_page = last_printable_page = current;
    first_page = last_page = 0;
  }
  // Not reached with a failed state in mind: the record is prepared only for a run that still has
  // sheets to make.
  if (run_state == KOT_PRINT_RUNNING) KOT_prepare_page_record();
}

void KOT_Printing::KOT_count_printable_pages() {
  // Variant 3 prints only the current page, so its selection mode is ignored and counting is held
  // to that page.
  const uint32_t mode = print_info && print_info->variant == 3 ? 1 : (print_info ? print_info->page_selection_mode : 1);
  const uint32_t highest = document->get_KOTN_highest_page_number();
  const uint32_t current = printing_current_page(document);
  page_list.clear();
  uint32_t from = current, to = current;
  if (mode == 3 || mode == 4) from = 1, to = highest;
  int32_t last_with_graphics = -1, first = -1, last = -1;
  uint32_t count = 0;
  // Page 0 is the background. It sets first and last but not count, so that the first printable
  // page in the loop replaces both, and a last of 0 after the loop means only the background is
  // printable.
  if (KOT_Layer_Manager *background = document->KOTN_page_at(0)) {
    if (background->KOTN_has_content()) {
      last_with_graphics = 0;
      if (background->KOTN_visible_nested_graphic_count()) first = last = 0;
    }
  }
  for (uint32_t page = from; page >= 1 && page <= to; ++page) {
    KOT_Layer_Manager *record = document->KOTN_page_at(page);
    // Two tests differ on purpose of use: a page with content but no visible graphics still counts
    // for the highest page number, yet not as printable.
    if (!record || !record->KOTN_has_content()) continue;
    last_with_graphics = static_cast<int32_t>(page);
    if (!record->KOTN_visible_nested_graphic_count()) continue;
    if (count == 0) first = static_cast<int32_t>(page);
    last = static_cast<int32_t>(page);
    ++count;
    if (mode == 4) page_list.push_back(page);
  }
  printable_page_count = count;
  first_printable_page = first;
  last_printable_page = last;
  // With only the background to print, the current page stands in for it, since the background
  // shows through a page rather than having a sheet of its own. Mode 4 needs it in page_list too,
  // or sheet 0 would find no page.
  if (last == 0) {
    if (mode == 4) page_list.push_back(current);
    printable_page_count = 1;
    first_printable_page = last_printable_page = static_cast<int32_t>(current);
  }
  // Drops empty pages at the end: with a highest page of 9 and content last found on page 6, it
  // becomes 6. When only the current page is scanned this cannot apply, as no page above 0 lies
  // below it.
  if (last_with_graphics > 0 && static_cast<uint32_t>(last_with_graphics) < to)
    document->set_KOTN_highest_page_number(static_cast<uint32_t>(last_with_graphics));
}

uint8_t KOT_Printing::KOT_prepare_print_page(uint32_t i) {
  if (!print_info || !document) return 0;
  const uint32_t variant = print_info->variant, mode = print_info->page_selection_mode;
  bool valid = false;
  auto page_in_range = [&](int64_t p) { return p >= first_printable_page && p <= last_printable_page; };
  // Sheets run left to right from the top, but rows count from the bottom because y points up.
  // With 2 columns and 3 rows, sheet 0 is column 0, row 2, and sheet 3 is column 1, row 1.
  if (variant == 3 && system_columns && system_rows) {
    const uint64_t pieces = static_cast<uint64_t>(system_columns) * system_rows;
    valid = i < pieces && page_in_range(shown_page);
    if (valid) {
      const uint32_t c = i % system_columns, r = system_rows - (i / system_columns) - 1;
      const double w = system_piece.x, h = system_piece.y;
      const KOT_Point origin = system_origin;
      tile_rect = {{origin.x + c * w, origin.y + r * h}, {origin.x + c * w + w, origin.y + r * h + h}};
      tile_index = i, tile_column = c, tile_row = r;
    }
  } else if (variant == 2 || variant == 3) {
    const uint32_t columns = print_info->tile_columns, rows = print_info->tile_rows;
    const uint64_t tiles = static_cast<uint64_t>(columns) * rows;
    if (tiles == 0) return 0;
    // The quotient i / tiles picks the page and the remainder the tile. With 2 columns and 3 rows,
    // sheet 8 is the second page's tile 2, which is column 0, row 1. The check for zero tiles
    // above keeps both divisions valid.
    const uint32_t t = static_cast<uint32_t>(i < tiles ? i : i % tiles);
    int64_t p = shown_page;
    if (mode == 3) p = static_cast<int64_t>(i / tiles) + first_printable_page;
    // A sheet beyond the list gets a number outside the printable range, so page_in_range turns it
    // down.
    if (mode == 4) p = i / tiles < page_list.size() ? page_list[i / tiles] : -1;
    const uint32_t c = t % columns, r = rows - (t / columns) - 1;
    valid = page_in_range(p) && c < columns && r < rows;
    if (valid) {
      show_page(static_cast<uint32_t>(p));
      const double w = print_info->tile_size.x, h = print_info->tile_size.y;
      tile_rect = {{c * w, r * h}, {c * w + w, r * h + h}};
      tile_index = t, tile_column = c, tile_row = r;
    }
  } else if (variant == 11) {
    auto *view = dynamic_cast<KOI_View *>(print_view);
    // The tile is the view's full bounds; without a view it is an empty rectangle, and the sheet
    // still counts as valid.
    tile_rect = view ? view->get_KOI_bounds() : KOT_Rectangle{};
    tile_index = tile_column = tile_row = 0;
    valid = true;
  } else if (variant == 1) {
    int64_t p = shown_page;
    if (mode == 3) p = static_cast<int64_t>(i) + first_printable_page;
    if (mode == 4) p = i < page_list.size() ? page_list[i] : -1;
    valid = page_in_range(p);
    if (valid) {
      show_page(static_cast<uint32_t>(p));
      tile_rect = {{0, 0}, print_info->tile_size};
      tile_index = tile_column = tile_row = 0;
    }
  }
  // The previous sheet's record is finished before a new one is made, and also when this sheet is
  // invalid, so no record outlives its sheet.
  if (page_record) KOT_finish_page_record();
  if (!valid) {
    page_record = nullptr;
    return 0;
  }
  KOT_prepare_page_record();
  // The record draws the sheet's tile.
  if (auto *record = dynamic_cast<KOT_Image_Data *>(page_record)) {
    record->tile_index = tile_index;
    record->tile_column = tile_column;
    record->tile_row = tile_row;
  }
  return 1;
}

uint32_t KOT_Printing::KOT_paginate_view_bounds(KOT_Rectangle bounds) {
  system_columns = system_rows = 0;
  if (!print_info) return 0;
  const KOT_Rectangle area = print_info->printable_rect;
  const double width = bounds.maximum.x - bounds.minimum.x, height = bounds.maximum.y - bounds.minimum.y;
  double piece_width = area.maximum.x - area.minimum.x, piece_height = area.maximum.y - area.minimum.y;
  // Written as negated comparisons so that a NaN size is refused along with zero and negative
  // ones.
  if (!(width > 0) || !(height > 0) || !(piece_width > 0) || !(piece_height > 0)) return 0;
  // One piece across an axis whose pagination fits or clips.
  auto count = [](double extent, double *piece, uint32_t pagination) -> double {
    if (pagination != KOT_PAGINATION_AUTOMATIC) {
      // Fit makes the piece as large as the extent. Any other non-automatic value keeps the
      // printable size, so only the left or top part of a larger view gets onto the sheet.
      if (pagination == KOT_PAGINATION_FIT) *piece = extent;
      return 1;
    }
    // Rounds up so the last partial piece gets a sheet: 1100 over 500 is 2.2, hence 3. The small
    // subtraction keeps a rounding error just above a whole number from adding an empty piece.
    return std::ceil(extent / *piece - 1e-9);
  };
  const double columns = count(width, &piece_width, print_info->horizontal_pagination);
  const double rows = count(height, &piece_height, print_info->vertical_pagination);
  // Compared as doubles before the casts, so that the sheet count fits the int32_t page range.
  if (!(columns >= 1) || !(rows >= 1) || columns * rows > 0x7FFFFFFF) return 0;
  system_columns = static_cast<uint32_t>(columns);
  system_rows = static_cast<uint32_t>(rows);
  system_piece = {piece_width, piece_height};
  // Rows are laid from the top of the view down, as the sheets are read.
  system_origin = {bounds.minimum.x, bounds.maximum.y - rows * piece_height};
  return system_columns * system_rows;
}

// A plain view has no drawing of its own that reaches a sheet: the sheet
// stays blank unless the document's printing class draws it.
void KOT_Printing::KOT_draw_sheet_into(void *) {}

void KOT_Printing::KOT_select_print_page(uint32_t index) {
  // A negative last_page means no range is set, so no upper limit applies and
  // KOT_prepare_print_page alone decides.
  const bool in_job = last_page < 0 || index <= static_cast<uint32_t>(last_page);
  if (in_job && KOT_prepare_print_page(index)) return;
  // Nothing of an earlier sheet stays for one that does not exist.
  KOT_finish_page_record();
  page_record = nullptr;
}

// ---------------------------------------------------------------------------
// Print configuration.

ZQ_DEFINE_CLASS(KOT_Print_Configuration, ZQ_Root, {}, {})

void KOT_Print_Configuration::report_state(uint32_t state) {
  // A finished print is silent; a cancelled one does raise an alert.
  if (state == KOT_PRINT_PRINTED) return;
  // This report has no word for an unset variant of its own.
  const char *message = state == KOT_PRINT_VARIANT_UNSET ? "Unknown printer error." : KOT_print_state_message(state);
  if (message) printing_alert(message, document ? document->get_KOTN_window() : nullptr);
}

void KOT_Print_Configuration::KOT_perform_print_action_for_holder(ZQ_Root *holder, uint32_t kind) {
  // These two kinds return before the document is replaced, so the one from the last real action
  // stays current for KOT_print_run_did_finish.
  if (kind == KOT_PRINT_ACTION_NONE || kind == KOT_PRINT_ACTION_IGNORED) return;
  document = dynamic_cast<KOT_Document *>(holder);
  print_view = printing_host_view(document);
  switch (kind) {
    case KOT_PRINT_ACTION_PRINT:
      if (auto *printing = dynamic_cast<KOT_Printing *>(document ? document->get_KOTN_printing() : nullptr))
        printing->KOT_print();
      else
        report_state(KOT_PRINT_NO_PRINTING_OBJECT);
      break;
    case KOT_PRINT_ACTION_SETTINGS:
      KOT_show_export_settings();
      break;
    case KOT_PRINT_ACTION_EXPORT:
      KOTN_export_document();
      break;
    default:
      break;
  }
}

void KOT_Print_Configuration::KOT_show_print_settings() {
  if (!document) return;
  KOT_User_Facility *facility = document->get_KOT_user_facility();
  ZQ_Root *companion = facility ? facility->get_KOT_application_companion() : nullptr;
  ZQ_Root *edit = kot_loose_object(companion, "get_KOT_application_edit_object");
  ZQ_Root *inspector = document->KOTN_inspector_controller(companion);
  // The page is chosen before the inspector is shown, and nothing is changed unless both objects
  // were found.
  if (!edit || !inspector) return;
  kot_loose_with_number(edit, "set_KOT_inspector_page:", KOT_PRINT_SETTINGS_INSPECTOR_PAGE);
  kot_loose_with_object(edit, "KOT_show_in_inspector:", inspector);
}

void KOT_Print_Configuration::KOTN_export_document() {
  if (document) document->KOTN_export_document();
}

void KOT_Print_Configuration::KOT_print_run_did_finish() {
  auto *printing = dynamic_cast<KOT_Printing *>(document ? document->get_KOTN_printing() : nullptr);
  if (!printing) return report_state(KOT_PRINT_NO_PRINTING_OBJECT);
  const uint32_t state = printing->get_KOT_run_state();
  // The state is read first and the delegate then cleared, so this object is told about one run
  // only and must be set again for the next. The alert comes last.
  printing->set_KOT_delegate(nullptr);
  report_state(state);
}

// Printing of a document's page view: which pages are printed and how each
// maps onto sheets (one sheet a page, a grid of tiles a page, the whole
// view on one sheet, or the layer's own pagination), following the
// document's print info. A run writes the sheets through the window
// layer's print runner, shows each sheet's page while it goes on, restores
// the page (and the highest page number) afterwards, and reports failures
// in a "Print Configuration" alert.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <string>
#include <vector>

class KOF_String;
class KOT_Document;
class KOT_Print_Info;

// Run states.
enum KOT_Print_Run_State : uint32_t {
  KOT_PRINT_RUNNING = 0,
  KOT_PRINT_PRINTED = 1,
  KOT_PRINT_CANCELLED = 2,
  KOT_PRINT_NOT_CONFIGURED = 3,
  KOT_PRINT_NOTHING_PRINTABLE = 5,
  KOT_PRINT_MAGNIFIED = 6,
  KOT_PRINT_NO_PRINTING_OBJECT = 7,
  KOT_PRINT_VARIANT_UNSET = 8,
  KOT_PRINT_SYSTEM_ERROR = 101,
};

// The alert message of a run state (nil for 0 and 1).
const char *KOT_print_state_message(uint32_t state);

class KOT_Printing : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Printing)

  ZQ_Root *delegate = nullptr;  // not retained
  int32_t first_page = -1;      // sheets of the job, 0-based
  int32_t last_page = -1;
  uint32_t printable_page_count = 0;
  int32_t first_printable_page = -1;
  int32_t last_printable_page = -1;
  uint32_t run_state = KOT_PRINT_RUNNING;
  KOT_Rectangle tile_rect = {};
  ZQ_Root *page_record = nullptr;  // made by subclasses (not owned here)
  KOT_Print_Info *print_info = nullptr;  // the holder's (not retained)
  ZQ_Root *print_view = nullptr;         // not retained
  KOT_Document *document = nullptr;      // not retained
  uint32_t starting_page = 1;
  uint32_t shown_page = 1;
  std::vector<uint32_t> page_list;  // printable pages, page-selection mode 4
  uint32_t saved_highest_page = 1;
  uint32_t tile_index = 0, tile_column = 0, tile_row = 0;
  // The system's own pagination (variant 3): the print view cut into
  // pieces of the printable area, columns across and rows down.
  uint32_t system_columns = 0, system_rows = 0;
  KOT_Point system_piece = {0, 0};
  KOT_Point system_origin = {0, 0};

  virtual KOT_Printing *KOT_init_with_document(ZQ_Root *holder);
  virtual void KOT_print();
  virtual void KOT_prepare_page_range();
  virtual void KOT_count_printable_pages();
  // Prepares sheet `index` of the job; false when the sheet is not valid.
  virtual uint8_t KOT_prepare_print_page(uint32_t index);
  virtual void KOT_end_print_page() {}
  virtual void KOT_print_run_did_finish();
  virtual void KOT_print_operation_did_run_success_context(ZQ_Root *operation, uint8_t success, ZQ_Root *context);
  virtual void KOT_report_print_result();
  // The printing object's own alert of the result (the report above).
  void KOT_show_print_result() { KOT_report_print_result(); }
  // The per-sheet record of subclasses: prepared once the page range is
  // set and for every valid sheet (a record that is image data then takes
  // the sheet's tile column and row); finished before the next sheet is
  // prepared and at the end of a run.
  virtual void KOT_prepare_page_record() {}
  virtual void KOT_finish_page_record() {}
  // Draws the current sheet's tile rect of the print view onto the sheet:
  // `context` is the print runner's cairo context, origin at the sheet's
  // bottom-left corner, y upward, in points. The document's printing class
  // draws (the graph engine's draws its graphic view); this base knows no
  // way to draw a plain view, so its sheets stay blank.
  virtual void KOT_draw_sheet_into(void *context);
  // What the page view asks while it paginates a run: the job's first and
  // last sheet (0-based; all ones when the job has no page range), the
  // selection of a sheet (its page shown and its tile rect computed; a
  // sheet past the job's last is not prepared, and a page record made for
  // an earlier sheet is finished), the selected sheet's tile rect, and the
  // end of a printed sheet.
  uint32_t get_KOT_first_print_page() { return static_cast<uint32_t>(first_page); }
  uint32_t get_KOT_last_print_page() { return static_cast<uint32_t>(last_page); }
  virtual void KOT_select_print_page(uint32_t index);
  KOT_Rectangle get_KOT_print_page_rectangle() { return tile_rect; }
  virtual void KOT_print_page_did_end() { KOT_end_print_page(); }
  // The system's pagination of a view of these bounds: pieces of the print
  // info's printable area (the whole extent on an axis whose pagination is
  // fit or clip); answers the number of sheets.
  virtual uint32_t KOT_paginate_view_bounds(KOT_Rectangle bounds);

  ZQ_Root *get_KOT_delegate() { return delegate; }
  void set_KOT_delegate(ZQ_Root *value) { delegate = value; }
  // The print inspector's names: the object told when a run ends, and the
  // run itself (the engine's helper adds its magnification rule).
  void set_KOT_printing_delegate(ZQ_Root *value) { set_KOT_delegate(value); }
  virtual void KOT_run_printing() { KOT_print(); }
  int32_t get_KOT_first_page() { return first_page; }
  int32_t get_KOT_last_page() { return last_page; }
  uint32_t get_KOT_printable_page_count() { return printable_page_count; }
  int32_t get_KOT_first_printable_page() { return first_printable_page; }
  int32_t get_KOT_last_printable_page() { return last_printable_page; }
  uint32_t get_KOT_run_state() { return run_state; }
  KOT_Rectangle get_KOT_tile_rect() { return tile_rect; }
  ZQ_Root *get_KOT_page_record() { return page_record; }
  KOT_Print_Info *get_KOTN_print_info() { return print_info; }
  ZQ_Root *get_KOT_print_view() { return print_view; }

  // Where print jobs are written: the folder (default: the temporary
  // folder); the file is the job title made safe as a name, ".pdf".
  static KOF_String *get_KOT_output_folder();
  static void set_KOT_output_folder(KOF_String *folder);
  // The file the last job was written to.
  const std::string &KOT_last_output_path() const { return output_path; }

 private:
  std::string output_path;
  void show_page(uint32_t page);
};

// Print action kinds of a document.
enum KOT_Print_Action : uint32_t {
  KOT_PRINT_ACTION_NONE = 0,
  KOT_PRINT_ACTION_PRINT = 7,
  KOT_PRINT_ACTION_SETTINGS = 8,
  KOT_PRINT_ACTION_EXPORT = 21,
  KOT_PRINT_ACTION_IGNORED = 101,
};
// The inspector page of the print settings.
constexpr uint32_t KOT_PRINT_SETTINGS_INSPECTOR_PAGE = 5;

// The dispatcher of a document's print, print-settings and export
// actions; as the printing object's delegate it reports how a run ended.
class KOT_Print_Configuration : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Print_Configuration)

  KOT_Document *document = nullptr;  // not retained
  ZQ_Root *print_view = nullptr;     // not retained

  virtual void KOT_perform_print_action_for_holder(ZQ_Root *holder, uint32_t kind);
  virtual void KOT_print_run_did_finish();
  virtual void KOT_show_print_settings();
  // Output code 8: the application inspector on its export page (5).
  void KOT_show_export_settings() { KOT_show_print_settings(); }
  virtual void KOTN_export_document();
  KOT_Document *get_KOTN_document() { return document; }
  void set_KOTN_document(KOT_Document *value) { document = value; }
  ZQ_Root *get_KOT_print_view() { return print_view; }

 private:
  void report_state(uint32_t state);
};

extern "C" void KOT_printing_class_setup(int32_t mode);

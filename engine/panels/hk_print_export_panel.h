// The engine's printing object of a document and the print configuration
// behind the status bar's export pop-up. HK_Print_Helper adds to the
// toolkit's printing what only the engine knows: the view drawing context
// that renders the graphic view onto the sheets, and the rule that a
// magnified view is not printed. HK_Print_Export_Panel fills the export
// pop-up, turns its choices into print and export runs and reports a
// failed print run in an alert attached to the pop-up.
#pragma once

#include "toolkit/documents/kot_printing.h"

// The page-view browser's pending command that asks it to print.
inline constexpr uint32_t HK_BROWSER_COMMAND_PRINT = 5;
// The output code of the remote "Export SVG" choice: the figure as SVG on
// the browser's export page.
inline constexpr uint32_t HK_OUTPUT_EXPORT_SVG = 9;
// The response kind of a remote facility that asks the page-view server
// for its export page, which offers the facility's response text; the
// response variant is the text's kind.
inline constexpr uint32_t HK_RESPONSE_EXPORT_PAGE = 10;
enum HK_Export_Text_Kind : uint32_t {
  HK_EXPORT_TEXT_TAB_DELIMITED = 1,
  HK_EXPORT_TEXT_COMMA_SEPARATED = 2,
  HK_EXPORT_TEXT_ROBUST = 3,
  HK_EXPORT_TEXT_SVG_FIGURE = 4,
};
class KOF_String;
class KOT_User_Facility;
// An export for a remote user: the facility's response text becomes a copy
// of the text (nil empties it), its response variant the kind and its
// response kind HK_RESPONSE_EXPORT_PAGE.
void HK_offer_export_text(KOT_User_Facility *facility, KOF_String *text, uint32_t kind);
// How many graphics an SVG export of the document takes from its active
// layer's selection: 0 when nothing is selected (the export takes every
// graphic of the layer, the whole page).
uint32_t HK_export_selection_count(ZQ_Root *document);

// The answer of the magnification report that resets the view.
inline constexpr uint32_t HK_PRINT_ANSWER_DEMAGNIFY = 2;
// The local export pop-up's item that saves the page view to a file (shown
// only while a save target is set).
inline constexpr uint32_t HK_EXPORT_CHOICE_SAVE_VIEW = 4;

class HK_Print_Helper : public KOT_Printing {
  ZQ_DECLARE_CLASS(HK_Print_Helper)

  // A new view drawing context for the graphic view (the one it held is
  // released) with the document's print information; it is the run's page
  // record, so it carries the column and row of the sheet's tile.
  virtual void KOT_make_print_drawing_context();
  virtual void KOT_release_print_drawing_context();
  // Prints unless the view is magnified (run state 6, reported at once).
  virtual void KOT_print_document();
  void KOT_run_printing() override { KOT_print_document(); }
  // The page record is the graphic view's drawing context: made when the
  // page range is set and for every sheet, released between sheets and at
  // the end of the run.
  void KOT_prepare_page_record() override { KOT_make_print_drawing_context(); }
  void KOT_finish_page_record() override { KOT_release_print_drawing_context(); }
  // The view lets its page context go at the end of a printed page: the
  // record goes with it.
  void KOT_print_page_did_end() override;
  // Draws the graphic view's part of the sheet (the tile rect) onto the
  // print runner's sheet through its drawing context: a page or tile at
  // the sheet's origin (the context maps a scaled page onto the printable
  // area), a piece of the system's pagination at the printable area's
  // corner.
  void KOT_draw_sheet_into(void *context) override;
  ZQ_Root *get_KOT_run_delegate() { return get_KOT_delegate(); }
  void set_KOT_run_delegate(ZQ_Root *value) { set_KOT_delegate(value); }

 protected:
  ~HK_Print_Helper() override;
};

class KOT_Save_Panel;

class HK_Print_Export_Panel : public KOT_Print_Configuration {
  ZQ_DECLARE_CLASS(HK_Print_Export_Panel)

  ZQ_Root *export_pop_up = nullptr;  // not retained
  // Who writes the page view when the save item is chosen: told with the
  // save panel (result code 1 and the chosen path) once a file is chosen.
  ZQ_Root *save_target = nullptr;  // not retained
  ZQ_Selector save_action = nullptr;
  KOT_Save_Panel *save_panel = nullptr;  // owned; made on first use

  HK_Print_Export_Panel *KOF_init() override;
  ZQ_Root *get_HK_export_pop_up() { return export_pop_up; }
  void set_HK_export_pop_up(ZQ_Root *value) { export_pop_up = value; }
  void set_KOTN_document(ZQ_Root *value);
  virtual void HK_bind_export_pop_up();
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual void HK_control_did_end_panel(ZQ_Root *behaviour);
  virtual void HK_rebuild_export_menu();
  virtual void HK_export_selected(ZQ_Root *sender);
  // Records the document and its view, then runs the output code.
  virtual void KOT_run_output_for_document_code(ZQ_Root *document, uint32_t code);
  // The browser user's "Export SVG" (output code 9): the document's figure
  // as SVG becomes its facility's export text of kind 4, with the response
  // kind that opens the export page. Nothing for a desktop facility; YES
  // when the figure was not empty.
  virtual uint8_t HK_export_svg_for_browser();
  // The printing object's report of a finished run.
  virtual void KOT_print_run_did_end();
  void KOT_print_run_did_finish() override;
  virtual void HK_print_error_answered(ZQ_Root *answer);
  // The names the page inspector sends: the pop-up handed over, the panel
  // made its delegate (and the pop-up enabled), and its action.
  void set_HK_export_popup(ZQ_Root *value) { set_HK_export_pop_up(value); }
  virtual void HK_configure_export_popup() { HK_bind_export_pop_up(); }
  void HK_export_action(ZQ_Root *sender) { HK_export_selected(sender); }
  ZQ_Root *get_HK_save_target() const { return save_target; }
  // Also the completion target of a save panel still running (nil when
  // the target goes away).
  void set_HK_save_target(ZQ_Root *target);
  ZQ_Selector get_HK_save_action() const { return save_action; }
  void set_HK_save_action(ZQ_Selector action) { save_action = action; }
  // Runs the save panel on the document's window (application-modal
  // without one), proposing the document's name with the type "svg".
  virtual void HK_run_save_view_panel();

 protected:
  ~HK_Print_Export_Panel() override;
};

// The report of a print run state ("Printing Cancelled.", …; nil for 1).
const char *HK_print_error_message(uint32_t state);

extern "C" void HK_print_export_panel_class_setup(int32_t phase);

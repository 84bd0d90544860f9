// The "error" maker, which serves invalid input with a plain view, and the
// error report page every image maker keeps: it collects the maker's note
// and error texts for showing on its image.
#pragma once

#include "foundation/core/zq_root.h"
#include "pageview/core/dru_image_maker.h"

#include <vector>

class KOF_Widestring;
class KOT_Graphic_Master;

// The inset of the report's text from the page's edges, the spacing of
// its lines (times the font size), the width of an error page asked for at
// the default size, and the notice shown when nothing recorded a reason.
constexpr double DRU_REPORT_MARGIN = 8;
constexpr double DRU_REPORT_LINE_SPACING = 1.25;
constexpr double DRU_DEFAULT_ERROR_PAGE_WIDTH = 400;
constexpr const char *DRU_GENERAL_ERROR_TEXT = "The request can not be served.";

// What a report page has to show.
enum DRU_Report_Status : uint32_t {
  DRU_REPORT_NOTHING = 0,
  DRU_REPORT_NOTE = 1,
  DRU_REPORT_ERROR = 2,
  DRU_REPORT_SEVERE_ERROR = 3,
};


class KOT_Font;

class DRU_Error_Report_Page : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Error_Report_Page)

  DRU_Image_Maker *maker = nullptr;  // not owned
  uint32_t status = DRU_REPORT_NOTHING;
  KOF_Widestring *note = nullptr;    // owned, from level 1 records
  KOF_Widestring *errors = nullptr;  // owned, from level 2 and 3 records
  // Labels in the maker's view, made on first need (the view owns them).
  KOT_Graphic_Master *message_label = nullptr;
  KOT_Graphic_Master *request_label = nullptr;
  // The default font of the view's document's user facility (else the
  // default pool's), taken on first drawing; the pool owns it.
  KOT_Font *font = nullptr;
  // The lines after the first of the request line and of the message when
  // they do not fit the page's width (the view owns them).
  std::vector<KOT_Graphic_Master *> more_labels;
  // Room kept above the errors (a title the maker shows there); 0 again
  // when the request ends.
  double top_inset = 0;

  DRU_Error_Report_Page *init_DRU_with_image_maker(DRU_Image_Maker *owner);
  // The status becomes the level: 1 replaces the note, 2 and 3 append to
  // the errors, 0 drops the errors.
  void DRU_report_error_length_level(const uint32_t *characters, uint32_t length, uint32_t level);
  // Drops the errors; the status falls back to the note, if any.
  void DRU_clear_errors();
  // As clearing, and the labels are forgotten.
  void DRU_end_request();
  // Puts the note (status 1) or the errors under the request line (2, 3)
  // as labels on the maker's view; with nothing to show, removes them.
  void DRU_draw_on_view();
  // The text the page shows now (nil: nothing to show).
  KOF_Widestring *DRU_shown_text() const;
  // The line above the errors: "Please email <address> with the following:"
  // with the support address a deployment set (the setting
  // "KOT_support_address"); empty, and left off the page, without one.
  static KOF_String *DRU_new_request_line();
  // The height the shown text needs on a page of the width, its margins
  // included (0 with nothing to show).
  double DRU_height_for_width(double width);
  // Forgets every label (the view they were in is gone).
  void DRU_forget_labels();

  uint32_t get_DRU_report_status() const { return status; }
  KOT_Graphic_Master *get_DRU_message_label() const { return message_label; }
  KOT_Graphic_Master *get_DRU_request_label() const { return request_label; }
  uint32_t DRU_more_label_count() const { return uint32_t(more_labels.size()); }
  KOT_Graphic_Master *DRU_more_label_at_index(uint32_t index) const {
    return index < more_labels.size() ? more_labels[index] : nullptr;
  }
  KOT_Font *get_DRU_font() const { return font; }
  void set_DRU_report_status(uint32_t value) { status = value; }
  double get_DRU_top_inset() const { return top_inset; }
  void set_DRU_top_inset(double inset) { top_inset = inset > 0 ? inset : 0; }

 protected:
  ~DRU_Error_Report_Page() override;
};

class DRU_Error_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Error_Image_Maker)

  // Set by the chart maker on its sub-makers; not used here.
  int32_t chart_format_type = 0;
  int32_t chart_subtype = 0;

  // Error replies never stay in a cache: the expiration is always 0.
  void set_DRU_image_expiration(uint32_t seconds) override;
  // The default view with the errors on it (a general notice when the
  // request recorded none); at the default size the page is as high as
  // its text needs.
  void DRU_render() override;

  int32_t get_DRU_chart_format_type() const { return chart_format_type; }
  void set_DRU_chart_format_type(int32_t value) { chart_format_type = value; }
  int32_t get_DRU_chart_subtype() const { return chart_subtype; }
  void set_DRU_chart_subtype(int32_t value) { chart_subtype = value; }
};

// The print panel of a graphic view: every setting of the document's print
// information (how the view is put on paper, paper and imageable area,
// margins, orientation, sheet range, pagination, centring, scale, images
// across and down, copies, border), four default set-ups, Apply for all
// fields at once and Print through the document's printing object. Each
// refused value is reported beside its field and the field shows the
// stored value again.
#pragma once

#include "editors/view/hke_view_panel_editor.h"

class KOT_Print_Info;

// An empty or unreadable sheet field.
inline constexpr uint32_t HKE_PRINT_NO_SHEET = 0xFFFFFFFFu;
// The facility's request code that asks a browser to print.
inline constexpr uint32_t HKE_PRINT_BROWSER_REQUEST = 5;
// Run states of a print run that the panel tells apart.
inline constexpr uint32_t HKE_PRINT_RUN_DONE = 1;
inline constexpr uint32_t HKE_PRINT_RUN_MAGNIFIED = 6;

// The inter-sheet label for a print variant, tiles, page selection mode and
// page count ("" keeps the label as it was).
std::string HKE_print_inter_sheet_text(uint32_t variant, uint32_t tiles, uint32_t selection_mode, uint32_t pages);
// The "Print Error" message of a run state.
const char *HKE_print_error_text(uint32_t state);
// The pop-up item of a count (images across and down, copies): 0 and 1
// item 0, up to 10 item count - 1, above item 9.
uint32_t HKE_print_count_item(int32_t count);

class HKE_Graphic_View_Print_Editor : public HKE_Graphic_View_Panel_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Print_Editor)

  KOT_Print_Info *print_info = nullptr;  // not owned: the document's
  ZQ_Root *print_info_type_pub = nullptr;  // outlets
  ZQ_Root *printer_name_label = nullptr;
  ZQ_Root *job_name_text_field = nullptr;
  ZQ_Root *imageable_rectangle_text_field = nullptr;
  ZQ_Root *imageable_x_minimum_text_field = nullptr;
  ZQ_Root *imageable_y_minimum_text_field = nullptr;
  ZQ_Root *imageable_width_text_field = nullptr;
  ZQ_Root *imageable_height_text_field = nullptr;
  ZQ_Root *paper_name_text_field = nullptr;
  ZQ_Root *paper_width_text_field = nullptr;
  ZQ_Root *paper_height_text_field = nullptr;
  ZQ_Root *left_margin_text_field = nullptr;
  ZQ_Root *right_margin_text_field = nullptr;
  ZQ_Root *bottom_margin_text_field = nullptr;
  ZQ_Root *top_margin_text_field = nullptr;
  ZQ_Root *margin_labels[4] = {};
  ZQ_Root *orientation_pub = nullptr;
  ZQ_Root *inter_sheet_label = nullptr;
  ZQ_Root *first_sheet_text_field = nullptr;
  ZQ_Root *last_sheet_text_field = nullptr;
  ZQ_Root *print_all_sheets_button = nullptr;
  ZQ_Root *page_range_type_pub = nullptr;
  ZQ_Root *horizontal_pagination_pub = nullptr;
  ZQ_Root *vertical_pagination_pub = nullptr;
  ZQ_Root *horizontally_centered_button = nullptr;
  ZQ_Root *vertically_centered_button = nullptr;
  ZQ_Root *scale_factor_text_field = nullptr;
  ZQ_Root *reverse_sheet_order_button = nullptr;
  ZQ_Root *images_across_pub = nullptr;
  ZQ_Root *images_down_pub = nullptr;
  ZQ_Root *number_of_copies_pub = nullptr;
  ZQ_Root *border_type_pub = nullptr;
  ZQ_Root *printer_type_pub = nullptr;
  ZQ_Root *defaults_pub = nullptr;
  ZQ_Root *print_button = nullptr;
  ZQ_Root *apply_button = nullptr;

  HKE_Graphic_View_Print_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  // Takes the document's print information, made when it has none.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;

  virtual void HKE_refresh_tab();
  virtual void HKE_show_print_info_type();
  virtual void HKE_show_printer_label();
  virtual void HKE_show_job_name();
  virtual void HKE_show_imageable_rectangle();
  virtual void HKE_show_paper_name();
  virtual void HKE_show_paper_size();
  virtual void HKE_show_orientation();
  virtual void HKE_show_scale_factor();
  virtual void HKE_show_margins();
  virtual void HKE_show_inter_sheet_label();
  virtual void HKE_show_first_sheet();
  virtual void HKE_show_last_sheet();
  virtual void HKE_show_print_all_sheets();
  virtual void HKE_show_page_range_type();
  virtual void HKE_show_horizontal_pagination();
  virtual void HKE_show_vertical_pagination();
  virtual void HKE_show_horizontally_centered();
  virtual void HKE_show_vertically_centered();
  virtual void HKE_show_reverse_sheet_order();
  virtual void HKE_show_images_across();
  virtual void HKE_show_images_down();
  virtual void HKE_show_number_of_copies();
  virtual void HKE_show_border_type();

  // Validation: 1 when the fields' values may be stored.
  virtual uint8_t HKE_validate_margins();
  virtual uint8_t HKE_validate_first_sheet();
  virtual uint8_t HKE_validate_last_sheet();
  virtual uint8_t HKE_validate_scale_factor();
  virtual void HKE_apply_print_info_to_page();

  virtual void HKE_print_info_type_action(ZQ_Root *sender);
  virtual void HKE_job_name_action(ZQ_Root *sender);
  virtual void HKE_imageable_field_action(ZQ_Root *sender);
  virtual void HKE_paper_size_field_action(ZQ_Root *sender);
  virtual void HKE_margin_field_action(ZQ_Root *sender);
  virtual void HKE_orientation_action(ZQ_Root *sender);
  virtual void HKE_first_sheet_action(ZQ_Root *sender);
  virtual void HKE_last_sheet_action(ZQ_Root *sender);
  virtual void HKE_print_all_sheets_action(ZQ_Root *sender);
  virtual void HKE_page_range_type_action(ZQ_Root *sender);
  virtual void HKE_horizontal_pagination_action(ZQ_Root *sender);
  virtual void HKE_vertical_pagination_action(ZQ_Root *sender);
  virtual void HKE_horizontally_centered_action(ZQ_Root *sender);
  virtual void HKE_vertically_centered_action(ZQ_Root *sender);
  virtual void HKE_scale_factor_action(ZQ_Root *sender);
  virtual void HKE_reverse_sheet_order_action(ZQ_Root *sender);
  virtual void HKE_images_across_action(ZQ_Root *sender);
  virtual void HKE_images_down_action(ZQ_Root *sender);
  virtual void HKE_number_of_copies_action(ZQ_Root *sender);
  virtual void HKE_border_type_action(ZQ_Root *sender);
  virtual void HKE_printer_type_action(ZQ_Root *sender);
  virtual void HKE_defaults_action(ZQ_Root *sender);
  virtual void HKE_apply_action(ZQ_Root *sender);
  virtual void HKE_print_action(ZQ_Root *sender);
  // The printing object's report of a finished run.
  virtual void KOT_printing_did_finish();
  virtual void KOT_print_run_did_finish() { KOT_printing_did_finish(); }
  virtual void HKE_print_alert_did_end(ZQ_Root *answer);
  virtual void HKE_page_layout_did_end(uint32_t confirmed);
  // The page layout panel's answer (1 confirmed, 0 cancelled).
  void KOT_page_layout_did_end(uint8_t confirmed) { HKE_page_layout_did_end(confirmed); }

  // As the delegate of its pop-ups: every item is offered; highlighting an
  // item and opening a menu ask nothing of the inspector.
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                                uint32_t flags);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  virtual void HK_control_did_begin_panel(ZQ_Root *control);

  KOT_Print_Info *get_HKE_print_info() { return print_info; }

 protected:
  uint32_t read_sheet(ZQ_Root *field);
  void show_sheet(ZQ_Root *field, int32_t index);
  // One undoable change of the print record: the value into its field,
  // then the platform's print settings rewritten. A count popup's item
  // stores its count (item + 1, 1 when none is chosen).
  template <class Value>
  void store_value(Value KOT_Print_Info::*field, Value value);
  void store_count(ZQ_Root *popup, int32_t KOT_Print_Info::*field);
  void write_platform();
  double magnification_factor();
};

extern "C" void HKE_graphic_view_print_editor_class_setup(int32_t mode);

// The spreadsheet selector: the small panel through which an inspector
// binds an arranger (a chart, label, point map, curve or column listing) to
// a table edit chosen among candidate tables and to up to four of its
// columns. Each change is kept here and told at once to the owner, the
// inspector surrogate that opened the panel: through the table owners'
// interface (HK_Table_Owner_Protocol, `HK_table_binding_did_change:`), or
// by name to an owner that only answers `HK_table_binding_did_change:` or
// `HK_table_association_changed:`. The controls come from the
// tabloid "HKD_Bar_Chart_Spreadsheet_Selector" (variant 102) or
// "HKD_Label_Spreadsheet_Selector" of the engine bundle.
#pragma once

#include "toolkit/model/view/kot_selector_panels.h"

#include <string>

class HK_Popup_Button_Qualifier;
class HK_Table_Edit;
class KOF_Object_Array;
class KOT_Arranger;

// The variant that loads the bar chart's tabloid.
inline constexpr uint32_t HK_SPREADSHEET_SELECTOR_BAR_CHART = 102;

class HK_Spreadsheet_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(HK_Spreadsheet_Selector)

  ZQ_Root *owner = nullptr;              // not retained
  KOT_Arranger *arranger = nullptr;      // not retained
  HK_Table_Edit *table_data = nullptr;   // not retained
  uint32_t x_column_index = 0xFFFFFFFFu;
  uint32_t y_column_index = 0xFFFFFFFFu;
  uint32_t label_column = 0xFFFFFFFFu;
  uint32_t reverse_key_column = 0xFFFFFFFFu;
  ZQ_Root *table_name_label = nullptr;   // outlets
  ZQ_Root *table_popup = nullptr;
  ZQ_Root *x_column_popup = nullptr;
  ZQ_Root *y_column_popup = nullptr;
  ZQ_Root *label_column_popup = nullptr;
  ZQ_Root *reverse_key_popup = nullptr;
  KOF_Object_Array *candidate_tables = nullptr;  // not owned
  ZQ_Root *presenting_graphic = nullptr;         // not retained
  uint8_t interface_loaded = 0;

  HK_Spreadsheet_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;

  ZQ_Root *get_HK_owner() const { return owner; }
  void set_HK_owner(ZQ_Root *value) { owner = value; }
  KOT_Arranger *get_HK_arranger() const { return arranger; }
  void set_HK_arranger(KOT_Arranger *value) { arranger = value; }
  HK_Table_Edit *get_HK_table_data() const { return table_data; }
  void set_HK_table_data_reference(HK_Table_Edit *value) { table_data = value; }
  uint32_t get_HK_x_column_index() const { return x_column_index; }
  void set_HK_x_column_index(uint32_t value) { x_column_index = value; }
  uint32_t get_HK_y_column_index() const { return y_column_index; }
  void set_HK_y_column_index(uint32_t value) { y_column_index = value; }
  uint32_t get_HK_label_column() const { return label_column; }
  void set_HK_label_column(uint32_t value) { label_column = value; }
  uint32_t get_HK_reverse_key_column() const { return reverse_key_column; }
  void set_HK_reverse_key_column(uint32_t value) { reverse_key_column = value; }
  KOF_Object_Array *get_HK_candidate_tables() const { return candidate_tables; }
  // The inspectors' names for the same stores.
  void set_HK_selector_table_data(HK_Table_Edit *value) { table_data = value; }
  void set_HK_listing(KOT_Arranger *value) { arranger = value; }
  uint32_t get_HK_label_column_index() const { return label_column; }
  void set_HK_label_column_index(uint32_t value) { label_column = value; }
  void set_HK_reverse_key_column_index(uint32_t value) { reverse_key_column = value; }

  void KOT_register_outlets() override;
  // "Selector editor tabloid not found." without the tabloid.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_configure_controls() override;
  // The tabloid of the variant, when the panel has none yet; the control
  // and the tables are kept and the labels refreshed; then shown next to
  // the control.
  void HK_present_at_with_tables(ZQ_Root *control, KOF_Object_Array *tables);
  void HK_present_for_control_tables(ZQ_Root *control, KOF_Object_Array *tables) { HK_present_at_with_tables(control, tables); }
  void KOT_update_labels() override;
  void HK_update_table_label();
  void HK_update_table_popup_title();
  void HK_fill_table_popup();
  void HK_fill_x_column_popup();
  void HK_fill_y_column_popup();
  void HK_fill_label_column_popup();
  void HK_fill_reverse_key_popup();
  void HK_table_popup_changed(ZQ_Root *control);
  void HK_x_column_popup_changed(ZQ_Root *control);
  void HK_y_column_popup_changed(ZQ_Root *control);
  void HK_label_column_popup_changed(ZQ_Root *control);
  void HK_reverse_key_popup_changed(ZQ_Root *control);
  void HK_control_did_begin_panel(ZQ_Root *behaviour);
  uint8_t HK_popup_should_offer_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) { return 1; }
  void HK_popup_did_change_item(ZQ_Root *, ZQ_Root *) {}
  uint8_t KOT_commit_editing() override;
  // An arranger that never got a table leaves its graphic; the panel
  // forgets its table, control, arranger and tables.
  void KOT_close_panel() override;
  // The label's text (empty without the outlet).
  std::string HK_table_label_text() const;

 private:
  // Fills a column pop-up; `none_enabled` and `allowed` decide the items.
  void fill_column_popup(ZQ_Root *popup, uint32_t *column, bool none_enabled, bool (*allowed)(uint32_t type));
  void tell_owner();
};

extern "C" void HK_spreadsheet_selector_class_setup(int32_t phase);

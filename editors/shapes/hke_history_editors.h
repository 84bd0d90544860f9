// The History tab of every graphic inspector and its tables. The tab lists
// the recorded steps of the edited graphic's (or layer's) edit history, one
// row per step after an "Initial" row; moving the pointer over a row shows
// that step without moving the current index, clicking a row goes to it.
// Its tools turn recording on (page-layer limit 1000000) and off (0),
// archive the current state, trim the history to its latest 10 entries and
// clear it, each confirmed by an alert (or as confirmed when the page has
// no alert panel).
#pragma once

#include "editors/framework/hke_graphic_editor.h"
#include "toolkit/model/view/kot_history_limit.h"
#include "editors/framework/hke_table_sources.h"
#include "engine/tables/hk_data_table.h"

#include <cstdint>
#include <string>

class KOF_Bytes_List;
class KOF_Date;
class KOF_Date_Text_Converter;
class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOF_Widestring_List;

inline constexpr uint32_t HKE_HISTORY_RECORDING_ON = KOT_HISTORY_RECORDING_STEPS;
inline constexpr uint32_t HKE_HISTORY_TRIM_COUNT = 10;

// The rows of a graphic's history (kinds: 1 whole graphic, 2 last state,
// 12 name part, 13 source, 14 draw, 15 container, 18 edit part, 31 graph
// without data, 41 spreadsheet data, 101 draw attributes, 102 network,
// 103 point tags, 104 arranger, 1001 focus path).
class HKE_Graphic_History_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Graphic_History_Table)

  KOF_Unsigned_Array *history_types = nullptr;     // the edit part's; not owned
  KOF_Widestring_List *history_titles = nullptr;   // not owned
  KOF_Double_Array *history_times = nullptr;       // not owned
  KOF_Bytes_List *history_archives = nullptr;      // not owned
  KOF_Date *row_date = nullptr;                    // owned
  KOF_Date_Text_Converter *date_text = nullptr;    // owned
  KOF_Widestring *date_string = nullptr;           // owned

  HKE_Graphic_History_Table *KOF_init() override;
  static KOF_Widestring *get_HKE_empty_cell_prompt();
  // The edit part's four history lists.
  virtual void HKE_set_history_types_titles_times_archives(KOF_Unsigned_Array *types, KOF_Widestring_List *titles,
                                                           KOF_Double_Array *times, KOF_Bytes_List *archives);
  uint32_t get_HK_columns_fit_type() override { return 2; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint32_t HK_column_type_at_index(uint32_t) override { return 22; }
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  // A history is not edited through its table.
  void HK_replace_element_at_with_cstring(uint64_t, KOF_String *) override {}
  void HK_replace_element_at_with_string(uint64_t, KOF_Widestring *) override {}
  void HK_replace_element_at_with_edit_string(uint64_t, KOF_Widestring *) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *, uint64_t) override { return 0; }
  void HK_clear_data(uint32_t) override {}
  void HK_clear_column_at_index(uint32_t, uint32_t) override {}
  void HK_clear_element_at(uint32_t, uint64_t) override {}
  void HK_clear_row_at_index(uint32_t, uint32_t) override {}
  uint32_t get_HKE_entry_count();
  KOF_Unsigned_Array *get_HKE_history_types() { return history_types; }

 protected:
  ~HKE_Graphic_History_Table() override;
  // The text after an entry of the kind; the 8-bit form leaves some out.
  virtual const char *suffix_for_kind(uint32_t kind, bool wide);
  // The text of a row (0 "Initial"), UTF-8.
  std::string row_text(uint32_t row, bool wide);
};

// The rows of a layer's history (kinds: 1 each selection, 2 last
// selection, 11 sort, 12 last sort).
class HKE_Layer_History_Table : public HKE_Graphic_History_Table {
  ZQ_DECLARE_CLASS(HKE_Layer_History_Table)

 protected:
  const char *suffix_for_kind(uint32_t kind, bool wide) override;
};

class HKE_History_Editor : public HKE_Graphic_Editor, public HK_Table_Owner_Protocol {
  ZQ_DECLARE_CLASS(HKE_History_Editor)

  ZQ_Root *operation_pub = nullptr;            // outlets
  ZQ_Root *record_history_button = nullptr;
  ZQ_Root *history_table = nullptr;
  HKE_Graphic_History_Table *table_source = nullptr;  // owned

  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The class of the table source the tab makes.
  virtual ZQ_Class *HKE_table_source_class();
  virtual void HKE_bind_table_controls();
  virtual void HKE_show_single_template_tab();
  virtual void HKE_show_history_tools_tab();
  virtual void HKE_refresh_history_table();
  virtual void HKE_update_record_history_button();
  virtual void HKE_rebuild_operation_menu();
  virtual void HKE_operation_chosen(ZQ_Root *sender);
  virtual void HKE_record_history_changed(ZQ_Root *sender);
  virtual void HKE_record_history_answered(ZQ_Root *answer);
  virtual void HKE_archive_history(ZQ_Root *sender);
  virtual void HKE_trim_history(ZQ_Root *sender);
  virtual void HKE_trim_history_answered(ZQ_Root *answer);
  virtual void HKE_clear_history(ZQ_Root *sender);
  virtual void HKE_clear_history_answered(ZQ_Root *answer);
  virtual uint8_t HKE_go_to_history_step_mode(uint32_t step, uint32_t mode);
  // Returns the graphic to the state of the current index; the base does
  // nothing.
  virtual uint8_t HKE_restore_current_history_step() { return 0; }
  // Keeps the latest `count` entries (0 clears the history).
  virtual void HKE_keep_latest_entries(uint32_t count);

  // Pop-up delegate and table owner.
  virtual uint8_t HK_control_will_show_item_index_flag(ZQ_Root *control, ZQ_Root *item, uint32_t index, uint8_t flag);
  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  virtual void HK_control_did_end_panel(ZQ_Root *control) { (void)control; }
  // The table's behaviour tells of a clicked row (mode 1) and of the row
  // under the pointer (a preview, mode 0; none returns to the current
  // index).
  virtual void HK_table_did_change_selection(ZQ_Root *table);
  virtual void HK_table_did_change_hover(ZQ_Root *table);
  virtual void HKE_history_row_clicked(uint32_t row);
  virtual void HKE_history_row_hovered(uint32_t row);
  // The table behaviour's owner protocol: a new selection is a click.
  void HK_table_selection_did_change(ZQ_Root *qualifier) override { HK_table_did_change_selection(qualifier); }
  // The history is never linked to a page table.
  ZQ_Root *HK_associations_for_table(ZQ_Root *) override { return nullptr; }

  HKE_Graphic_History_Table *get_HKE_table_source() { return table_source; }
  uint32_t get_HKE_entry_count();

 protected:
  ~HKE_History_Editor() override;
  // Asks through the control's alert (kind 1); false when there is none.
  bool ask(ZQ_Root *control, const char *answer, const char *title, const char *message, const char *first,
           const char *second, const char *third);
  uint8_t restore_current_step();
};

class HKE_Graphic_History_Editor : public HKE_History_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_History_Editor)
  KOF_String *HKE_overview_template_name() override;
  uint8_t HKE_restore_current_history_step() override { return restore_current_step(); }
};

class HKE_Layer_History_Editor : public HKE_History_Editor {
  ZQ_DECLARE_CLASS(HKE_Layer_History_Editor)
  KOF_String *HKE_overview_template_name() override;
  ZQ_Class *HKE_table_source_class() override;
  uint8_t HKE_restore_current_history_step() override { return restore_current_step(); }
};

extern "C" {
void HKE_graphic_history_table_class_setup(int32_t mode);
void HKE_layer_history_table_class_setup(int32_t mode);
void HKE_history_editor_class_setup(int32_t mode);
void HKE_graphic_history_editor_class_setup(int32_t mode);
void HKE_layer_history_editor_class_setup(int32_t mode);
}

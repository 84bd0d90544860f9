// The table sources of the page inspector: the overlay status table (one
// text per overlay row, read-only) and the pages table, which shows the
// pages of the inspected view's document, one row per page (row 0 the
// background page), and, by its page mode, picks a page, edits page
// titles or rearranges the book's pages: insert, remove, empty and
// exchange.
//
// Keeping records and folders in step: every rearrangement first loads
// every page of the book and marks it changed (so that the next save
// writes each page under its new number) and leaves the saved book as it
// is; the document renumbers the book's page folders when it is next
// saved, with the record that counts them, so discarding the changes
// loses no page.
#pragma once

#include "editors/shapes/hke_layer_tables.h"
#include "editors/framework/hke_table_sources.h"

#include <cstdint>

// The access kind of a table edit (its end refreshes the window status).
inline constexpr uint32_t HKE_PAGES_EDIT_ACCESS = 3;

class KOF_String;
class KOF_Widestring;
class KOT_Document;
class KOT_Graphic_Master;

// Page modes of the pages table.
enum HKE_Page_Mode : uint32_t {
  HKE_PAGE_MODE_NONE = 0,
  HKE_PAGE_MODE_STATUS = 1,
  HKE_PAGE_MODE_TITLES = 2,
  HKE_PAGE_MODE_DIRECT = 3,
};
// The most rows the pages table offers.
inline constexpr uint32_t HKE_PAGES_TABLE_MAXIMUM_ROWS = 25000;
// History requests of a page record: inactive entries, empty the page.
inline constexpr uint32_t HKE_PAGE_HISTORY_INACTIVE = 13;
inline constexpr uint32_t HKE_PAGE_HISTORY_EMPTY = 5;

// Counts of a layer for the status table: all graphics, selected, drawn,
// active.
uint32_t HKE_layer_graphic_count(KOT_Graphic_Master *layer);
uint32_t HKE_layer_selected_count(KOT_Graphic_Master *layer);
uint32_t HKE_layer_drawn_count(KOT_Graphic_Master *layer);
uint32_t HKE_layer_active_count(KOT_Graphic_Master *layer);

class HKE_Pages_Table : public HKE_Editor_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Pages_Table)

  KOT_Document *document = nullptr;  // not retained
  uint32_t page_mode = HKE_PAGE_MODE_STATUS;

  HKE_Pages_Table *KOF_init() override;

  KOT_Document *get_HKE_document() { return document; }
  void set_HKE_document(KOT_Document *value) { document = value; }
  uint32_t get_HKE_page_mode() { return page_mode; }
  void set_HKE_page_mode(uint32_t value) { page_mode = value; }

  // ---- The table contract ----
  uint32_t get_HK_columns_fit_type() override { return 2; }
  uint32_t get_HK_number_of_columns() override { return 1; }
  uint32_t HK_column_type_at_index(uint32_t) override;
  uint64_t get_HK_minimum_table_length() override;
  uint64_t get_HK_maximum_table_length() override;
  uint32_t HK_number_of_elements_in_column(uint32_t column) override;
  void HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) override;
  void HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_element_string(KOF_String *text, uint64_t index) override;
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_column_double_values_into_at_index(KOF_Double_Array *, uint32_t) override {}
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override;
  void HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) override;
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override;
  void HK_insert_elements_at(uint32_t count, uint64_t index) override;
  // Pages hold no numbers, points or typed columns: each of these is
  // refused with a report and changes nothing.
  void HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) override;
  void HK_replace_element_at_with_double(uint64_t index, double value) override;
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point point) override;
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) override;
  KOF_Collection *HK_new_column_for_type(uint32_t type) override;
  uint32_t HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) override;
  void HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) override;
  void HK_clear_data(uint32_t kind) override;
  void HK_clear_column_at_index(uint32_t kind, uint32_t column) override;
  void HK_clear_element_at(uint32_t kind, uint64_t index) override;
  void HK_clear_row_at_index(uint32_t kind, uint32_t row) override;
  void HK_end_access(uint32_t access) override;
  // The table views' names of the operations above.
  void HK_copy_instruction_at_table_index(KOF_Widestring *text, uint64_t index) {
    HK_copy_instruction_into_for_table_index(text, index);
  }
  void HK_copy_row_title_at_index(KOF_Widestring *title, uint32_t row) { HK_copy_row_title_into_at_index(title, row); }
  void HK_exchange_element_at_with(uint64_t first, uint64_t second) { HK_exchange_element_at_with_element_at(first, second); }

  // ---- Page operations of the direct manipulation mode; YES when the
  // book changed ----
  virtual uint8_t HKE_insert_page_at(uint32_t row);
  virtual uint8_t HKE_remove_page_at(uint32_t row);
  virtual uint8_t HKE_exchange_page_with(uint32_t first, uint32_t second);
  // The cell text of a row in the current mode (UTF-8, typographic quotes
  // when `wide`).
  virtual void HKE_copy_cell_text_row_wide(KOF_String *text, uint32_t row, uint8_t wide);

 protected:
  ~HKE_Pages_Table() override = default;

 private:
  uint32_t row_count();
  void refuse_not_editable(const char *selector);
  void refuse_nonconforming(const char *selector);
  void set_title(uint32_t row, const char *utf8, size_t length, uint8_t mark);
  uint8_t clear_titles();
  uint8_t empty_pages();
  void load_every_page();
};

extern "C" {
void HKE_pages_table_class_setup(int32_t mode);
}

// Two small arrangers that show the texts of one table column on a graphic.
// The table listing is the legend of a chart listing: one symbol per chart
// element in the element's colour and one label per element from a label
// column, growing and shrinking with the chart. The column listing puts a
// column's texts on an axis as its custom tick labels.
#pragma once

#include "engine/tables/listings/hk_data_listing.h"
#include "engine/tables/listings/hk_legend.h"

class HK_Table_Listing : public HK_Legend_Base,
                         public HK_Column_Arranger_Interface,
                         public HK_Listing_Dependent_Interface,
                         public HK_Listing_Entry_Target {
  ZQ_DECLARE_CLASS(HK_Table_Listing)

  HK_Data_Listing *source_listing = nullptr;  // not retained
  HK_Table_Edit *table_data = nullptr;        // not retained
  uint32_t label_column = HK_LISTING_NO_INDEX;
  KOF_Unsigned_Array *entry_rows = nullptr;   // owned when entry_rows_owned, else the source listing's
  uint64_t source_listing_identifier = 0;
  uint64_t table_identifier = 0;
  uint32_t edit_row = HK_LISTING_NO_INDEX;
  uint32_t edit_column = HK_LISTING_NO_INDEX;
  uint32_t entry_rows_owned = 0;
  ZQ_Root *symbol_prototype = nullptr;        // owned
  ZQ_Root *label_prototype = nullptr;         // owned
  ZQ_Root *entry_client = nullptr;            // owned; the Enter Data panel's completion target

  HK_Table_Listing *KOF_init() override;

  HK_Data_Listing *get_HK_source_listing() const { return source_listing; }
  void set_HK_source_listing_reference(HK_Data_Listing *listing) { source_listing = listing; }
  void set_HK_source_listing(HK_Data_Listing *listing);
  HK_Table_Edit *get_HK_table_data() const { return table_data; }
  void set_HK_table_data_reference(HK_Table_Edit *table) { table_data = table; }
  void set_HK_listed_table(HK_Table_Edit *table);
  uint32_t get_HK_label_column() const { return label_column; }
  void set_HK_label_column(uint32_t value) { label_column = value; }
  KOF_Unsigned_Array *get_HK_entry_rows() const { return entry_rows; }
  uint32_t get_HK_entry_rows_owned() const { return entry_rows_owned; }
  uint64_t get_HK_source_listing_identifier() const { return source_listing_identifier; }
  uint64_t get_HK_table_identifier() const { return table_identifier; }
  uint32_t get_HK_edit_row() const { return edit_row; }
  uint32_t get_HK_edit_column() const { return edit_column; }

  void HK_rebuild_table_entries();
  void HK_refresh_and_place();
  void HK_update_listing() override;
  void HK_arrange() override;
  void KOT_arrange() override { HK_arrange(); }
  void HK_prepare_entries() override {}
  void HK_finish_entries() override {}
  void HK_update_titles_from_table() {}
  double HK_data_value_at(uint32_t) { return 0.0; }
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void HK_copy_arranger_title_into(KOF_Widestring *title) override;
  void HK_copy_pick_description_into(KOF_Widestring *description);
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description);
  void HK_reveal_edit_cell();
  void HK_begin_value_entry_for_event(KOT_Event_Record *event);
  void HK_enter_data_replace(ZQ_Root *panel) override;
  void HK_enter_data_insert(ZQ_Root *panel) override;
  void HK_enter_data_cancel(ZQ_Root *) override {}
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_resolve_references_in(KOF_Object_Array *graphics);
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override { HK_resolve_references_in(graphics); }
  void HK_did_update_data(uint32_t change) override;
  void HK_detach_arranger();
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;

  // label_column, table_listing_source_identifier, table_identifier,
  // entry_rows after the legend base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Table_Listing() override;

 private:
  // The table row of the master's active child; HK_LISTING_NO_INDEX for none.
  uint32_t picked_row();
  void enter_value(ZQ_Root *panel, bool insert);
};

class HK_Column_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(HK_Column_Listing)

  uint32_t column = HK_LISTING_NO_INDEX;

  HK_Column_Listing *KOF_init() override;

  uint32_t get_HK_column() const { return column; }
  void set_HK_column(uint32_t value) { column = value; }
  uint32_t get_HK_column_index() const { return column; }
  void set_HK_column_index(uint32_t value) { column = value; }
  void set_HK_listed_table(HK_Table_Edit *table) override;
  // The axis's tick label texts from the column (label mode 4), or numbers
  // (mode 0) when the column is gone.
  void HK_arrange() override;
  void HK_update_listing() override { HK_update_titles_from_table(); }
  void HK_update_titles_from_table() override {}
  void HK_copy_pick_description_into(KOF_Widestring *description) override;
  void HK_begin_value_entry_for_event(KOT_Event_Record *event) override;
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override;
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_detach_arranger() override;
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;
  double HK_data_value_at(uint32_t) override { return 0.0; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  uint32_t entry_column_for_child(uint32_t position, uint32_t *row) override;
};

// The legend description of a listing's column: NO without the column, YES
// for nil, else the column's title or "Column " and its 1-based number.
uint8_t HK_listing_column_description(HK_Table_Edit *table, uint32_t column, KOF_Widestring *description);

extern "C" void HK_table_column_listings_class_setup(int32_t phase);

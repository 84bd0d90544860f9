// Listings that fill data kinds from table columns: the point map listing
// (an amplitude column and an angle column in degrees into a point map's
// values and angles, a near-square grid chosen for an empty map, one point
// typed in as "amplitude angle") and the curve data listing (an x and a y
// column into a curve's points, the graph's titles, tick affixes, units and
// title from the table, colours from the colour sequences, one point typed
// in as "x y" or y alone).
#pragma once

#include "engine/tables/listings/hk_data_listing.h"

class KOT_Number_List_Validator;

class HK_Point_Map_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(HK_Point_Map_Listing)

  uint32_t amplitude_column = HK_LISTING_NO_INDEX;
  uint32_t angle_column = HK_LISTING_NO_INDEX;

  HK_Point_Map_Listing *KOF_init() override;

  uint32_t get_HK_amplitude_column() const { return amplitude_column; }
  void set_HK_amplitude_column(uint32_t value) { amplitude_column = value; }
  // The amplitude column under the table inspector's name.
  void set_HK_value_column(uint32_t value) { set_HK_amplitude_column(value); }
  uint32_t get_HK_angle_column() const { return angle_column; }
  void set_HK_angle_column(uint32_t value) { angle_column = value; }
  void set_HK_listed_table(HK_Table_Edit *table) override;
  void HK_arrange() override;
  void HK_update_listing() override { HK_update_titles_from_table(); }
  void HK_update_titles_from_table() override {}
  double HK_data_value_at(uint32_t index) override;
  void HK_copy_pick_description_into(KOF_Widestring *description) override;
  void HK_begin_value_entry_for_event(KOT_Event_Record *event) override;
  void HK_enter_data_replace(ZQ_Root *panel) override;
  void HK_enter_data_insert(ZQ_Root *panel) override;
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override;
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;
  void HK_detach_arranger() override;
  // The picked cell's point number, HK_LISTING_NO_INDEX without one.
  uint32_t HK_picked_point();
  // "amplitude angle" (the angle in degrees, without units) of a point.
  void HK_copy_entry_text_into_for_point(KOF_Widestring *text, uint32_t point);

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  void enter_words(ZQ_Root *panel, bool insert);
};

class HK_Curve_Data_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(HK_Curve_Data_Listing)

  uint32_t color_mode = 0;
  uint32_t x_column = HK_LISTING_NO_INDEX;
  uint32_t y_column = HK_LISTING_NO_INDEX;
  uint8_t two_values = 1;
  KOT_Number_List_Validator *pair_validator = nullptr;  // owned

  HK_Curve_Data_Listing *KOF_init() override;

  uint32_t get_HK_color_mode() const { return color_mode; }
  void set_HK_color_mode(uint32_t value) { color_mode = value; }
  uint32_t get_HK_curve_x_column() const { return x_column; }
  void set_HK_curve_x_column(uint32_t value) { x_column = value; }
  uint32_t get_HK_curve_y_column() const { return y_column; }
  void set_HK_curve_y_column(uint32_t value) { y_column = value; }
  // The two columns under the table inspector's names.
  void set_HK_x_column(uint32_t value) { set_HK_curve_x_column(value); }
  void set_HK_y_column(uint32_t value) { set_HK_curve_y_column(value); }
  uint8_t get_HK_two_values() const { return two_values; }
  void set_HK_two_values(uint8_t value) { two_values = value; }
  KOT_Number_List_Validator *get_HK_pair_validator() const { return pair_validator; }
  void set_HK_listed_table(HK_Table_Edit *table) override;
  void HK_arrange() override;
  void HK_update_listing() override { HK_update_titles_from_table(); }
  void HK_update_titles_from_table() override;
  double HK_data_value_at(uint32_t index) override;
  void HK_copy_pick_description_into(KOF_Widestring *description) override;
  void HK_copy_edit_value_into(KOF_Widestring *text);
  void HK_begin_value_entry_for_event(KOT_Event_Record *event) override;
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override;
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;
  void HK_detach_arranger() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Curve_Data_Listing() override;
  const char *invalid_entry_message() const override;
  // The picked point (else segment) as the edit row.
  uint32_t entry_column_for_child(uint32_t position, uint32_t *row) override;
  // The values checked by the pair validator (two values) or the y cell's.
  void enter_values(ZQ_Root *panel, bool insert);

 public:
  void HK_enter_data_replace(ZQ_Root *panel) override { enter_values(panel, false); }
  void HK_enter_data_insert(ZQ_Root *panel) override { enter_values(panel, true); }
};

extern "C" void HK_data_kind_listings_class_setup(int32_t phase);

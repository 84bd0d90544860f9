// The bar and column chart listing: the arranger of a group in a graph's
// data layer that holds one rectangle per plotted amplitude, then the value
// labels. It follows the columns of a table edit (x or key column, amplitude
// column, label column, reverse key column) or arrays handed to it, groups
// rows with equal keys into stacks, stacks on the bar chart before it when
// asked, colours bars from its own fill colour or a palette, and sets the
// graph's category axis up from the table (hk_bar_chart_axes.cpp).
#pragma once

#include "engine/tables/listings/hk_data_listing.h"
#include "toolkit/model/image/kot_geometry_records.h"

class HK_Frame_Geometry_Adapter;
class HK_Label_Text_Coder;
class KOF_Collection;
class KOF_Double_Array;
class KOF_String;
class KOF_Unsigned_Array;
class KOF_Widestring_List;
class KOT_Color_Value;
class KOT_Palette_Resolver;

enum HK_Bar_Orientation : uint32_t {
  HK_BAR_VERTICAL = 1,    // column chart
  HK_BAR_HORIZONTAL = 2,  // bar chart
};

// Where bar and wedge colours come from.
enum HK_Chart_Color_Source : uint32_t {
  HK_CHART_COLOR_OWN = 0,
  HK_CHART_COLOR_APPLICATION = 100,
};

// What a value label shows beside the label text.
enum HK_Chart_Label_Type : uint32_t {
  HK_CHART_LABEL_TEXT = 0,
  HK_CHART_LABEL_ROW = 1,
  HK_CHART_LABEL_VALUE = 2,
  HK_CHART_LABEL_STATE = 0xFFFFFFFFu,  // the error and no-data texts
};

// Which children an attribute editor changes.
enum HK_Chart_Attribute_Target : uint32_t {
  HK_CHART_TARGET_ALL = 0,
  HK_CHART_TARGET_SHAPES = 1,
  HK_CHART_TARGET_LABELS = 2,
};

// The bar chart's order states.
enum HK_Bar_Order_State : uint32_t {
  HK_BAR_ORDER_CHANGED = 1,
  HK_BAR_ORDER_UPDATED = 2,
};

// The number parsing modes of the listing parsers: white space only, or
// (3) white space and commas.
inline constexpr uint32_t HK_NUMBER_LIST_WITH_COMMAS = 3;

class HK_Bar_Chart_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(HK_Bar_Chart_Listing)

  uint32_t orientation = HK_BAR_HORIZONTAL;
  uint32_t label_type = HK_CHART_LABEL_TEXT;
  uint32_t color_source = HK_CHART_COLOR_OWN;
  uint8_t draws_extrusion = 0;
  uint8_t stacks_bars = 0;
  double bar_half_width = 0.25;
  double bar_offset = 0.0;
  double reserved_scale = 1.0;
  KOT_Color_Value *fill_color = nullptr;        // owned
  KOF_Double_Array *x_values = nullptr;         // owned
  KOF_Double_Array *amplitudes = nullptr;       // owned
  KOF_Widestring_List *label_strings = nullptr; // retained (the table's column or an own list)
  KOF_Unsigned_Array *reverse_keys = nullptr;   // owned
  uint32_t x_column = HK_LISTING_NO_INDEX;
  uint32_t amplitude_column = HK_LISTING_NO_INDEX;
  uint32_t label_column = HK_LISTING_NO_INDEX;
  uint32_t reverse_key_column = HK_LISTING_NO_INDEX;
  uint32_t cluster_index = HK_LISTING_NO_INDEX;
  KOF_Object_Array *custom_labels = nullptr;    // retained; character strings
  uint32_t reserved_count = 1;
  ZQ_Root *bar_prototype = nullptr;             // owned
  ZQ_Root *label_prototype = nullptr;           // owned
  uint32_t labels_owned = 0;
  uint8_t unbound = 0;
  KOF_Unsigned_Array *entry_rows = nullptr;     // owned
  KOF_Widestring_List *key_strings = nullptr;   // retained (the table's column)
  KOF_Unsigned_Array *key_group_map = nullptr;  // owned
  uint32_t key_group_count = 0;
  uint32_t previous_orientation = 0;
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned
  HK_Label_Text_Coder *label_text_coder = nullptr;     // owned
  uint32_t attribute_target = HK_CHART_TARGET_ALL;

  HK_Bar_Chart_Listing *KOF_init() override;

  // ---- Binding and updates ----
  void set_HK_listed_table(HK_Table_Edit *table) override;
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_detach_arranger() override;
  // Reloads the arrays from the table, then the chart's source updates its
  // geometry (which runs the update).
  void HK_arrange() override;
  void HK_update_listing() override;
  uint8_t HK_compute_key_groups();
  // The graph's axes follow the chart (hk_bar_chart_axes.cpp).
  void HK_update_titles_from_table() override;
  // Arranges the stored amplitudes again; the frame itself is the bars'.
  void HK_set_frame(KOT_Rectangle frame);
  void HK_arrange_values_colors(KOF_Double_Array *values, KOF_Object_Array *colors);
  void HK_apply_fill_color(KOT_Color_Value *color);
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  uint8_t KOT_note_order_change();
  void KOT_arrange_after_order_change();
  void KOT_predecessor_did_arrange();

  // ---- Page-view makers ----
  void HK_build_in_layer_values_colors(ZQ_Root *layer, KOF_Double_Array *values, KOF_Object_Array *colors);
  void HK_clear_bars();
  void HK_refresh_chart();
  static void HK_parse_number_list_into_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode);
  static void HK_parse_comma_list_into_from(KOF_Double_Array *values, KOF_String *text);
  // The page-view makers' names: a new group of bars in the layer, the
  // values read from a request text (numbers separated by commas and white
  // space, up to the first that is not a number; the array emptied first),
  // and the values applied with their colours.
  void HK_make_bars_in_values_colors(ZQ_Root *layer, KOF_Double_Array *values, KOF_Object_Array *colors) {
    HK_build_in_layer_values_colors(layer, values, colors);
  }
  static void HK_read_values_from_text(KOF_Double_Array *values, KOF_String *text) {
    HK_parse_number_list_into_mode(text, values, HK_NUMBER_LIST_WITH_COMMAS);
  }
  void HK_apply_values_colors(KOF_Double_Array *values, KOF_Object_Array *colors) {
    HK_arrange_values_colors(values, colors);
  }

  // ---- Texts, picks and entry ----
  void HK_copy_arranger_title_into(KOF_Widestring *title) override;
  void HK_copy_pick_description_into(KOF_Widestring *description) override;
  void HK_begin_value_entry_for_event(KOT_Event_Record *event) override;
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override;
  double HK_data_value_at(uint32_t index) override;
  uint32_t HK_fill_attribute_mask(KOF_Unsigned_Array *mask);
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;

  // ---- Accessors ----
  uint32_t get_HK_bar_orientation() const { return orientation; }
  void set_HK_bar_orientation(uint32_t value) { orientation = value; }
  uint32_t get_HK_label_type() const { return label_type; }
  void set_HK_label_type(uint32_t value) { label_type = value; }
  uint32_t get_HK_color_source() const { return color_source; }
  void set_HK_color_source(uint32_t value) { color_source = value; }
  uint8_t get_HK_draws_extrusion() const { return draws_extrusion; }
  void set_HK_draws_extrusion(uint8_t value) { draws_extrusion = value; }
  uint8_t get_HK_stacks_bars() const { return stacks_bars; }
  void set_HK_stacks_bars(uint8_t value) { stacks_bars = value; }
  double get_HK_bar_half_width() const { return bar_half_width; }
  void set_HK_bar_half_width(double value) { bar_half_width = value; }
  double get_HK_bar_offset() const { return bar_offset; }
  void set_HK_bar_offset(double value) { bar_offset = value; }
  double get_HK_reserved_scale() const { return reserved_scale; }
  void set_HK_reserved_scale(double value) { reserved_scale = value; }
  KOT_Color_Value *get_HK_fill_color() const { return fill_color; }
  // Copies the colour into the listing's own.
  void set_HK_fill_color(KOT_Color_Value *color);
  KOF_Double_Array *get_HK_x_values() const { return x_values; }
  KOF_Double_Array *get_HK_amplitudes() const { return amplitudes; }
  // Copies the values into the listing's own array.
  void set_HK_amplitudes(KOF_Double_Array *values);
  void set_HK_x_values(KOF_Double_Array *values);
  KOF_Widestring_List *get_HK_label_strings() const { return label_strings; }
  // Keeps the list (retained) as the listing's own label strings.
  void set_HK_label_strings(KOF_Widestring_List *strings);
  KOF_Unsigned_Array *get_HK_reverse_keys() const { return reverse_keys; }
  uint32_t get_HK_x_column() const { return x_column; }
  void set_HK_x_column(uint32_t value) { x_column = value; }
  uint32_t get_HK_amplitude_column() const { return amplitude_column; }
  void set_HK_amplitude_column(uint32_t value) { amplitude_column = value; }
  uint32_t get_HK_label_column() const { return label_column; }
  void set_HK_label_column(uint32_t value) { label_column = value; }
  uint32_t get_HK_reverse_key_column() const { return reverse_key_column; }
  void set_HK_reverse_key_column(uint32_t value) { reverse_key_column = value; }
  uint32_t get_HK_cluster_index() const { return cluster_index; }
  void set_HK_cluster_index(uint32_t value) { cluster_index = value; }
  KOF_Object_Array *get_HK_custom_labels() const { return custom_labels; }
  void set_HK_custom_labels(KOF_Object_Array *labels);
  uint32_t get_HK_reserved_count() const { return reserved_count; }
  void set_HK_reserved_count(uint32_t value) { reserved_count = value; }
  uint32_t get_HK_attribute_target() const { return attribute_target; }
  void set_HK_attribute_target(uint32_t value) { attribute_target = value; }
  KOF_Unsigned_Array *get_HK_entry_rows() const { return entry_rows; }
  void set_HK_entry_rows(KOF_Unsigned_Array *rows);

  // ---- The table inspector's names for the same settings ----
  // Chart type 2 bars, 1 columns (the orientation).
  void set_HK_bar_chart_type(uint32_t value) { set_HK_bar_orientation(value); }
  // The byte option: whether the bars are extruded.
  void set_HK_bar_flag_option(uint8_t value) { set_HK_draws_extrusion(value); }
  // The integer option: the cluster index (-1 none).
  void set_HK_bar_index_option(uint32_t value) { set_HK_cluster_index(value); }
  // The bar width as a fraction of the spacing: the half width field.
  double get_HK_bar_width() const { return get_HK_bar_half_width(); }
  void set_HK_bar_width(double value) { set_HK_bar_half_width(value); }
  void set_HK_category_column(uint32_t value) { set_HK_x_column(value); }
  void set_HK_value_column(uint32_t value) { set_HK_amplitude_column(value); }
  // Where colours come from (100 the palette).
  void set_HK_color_index_type(uint32_t value) { set_HK_color_source(value); }
  // YES when categories repeat, so that rows are stacked by category.
  uint8_t HK_group_categories() { return HK_compute_key_groups(); }
  void HK_apply_fill_color_to_all(KOT_Color_Value *color) { HK_apply_fill_color(color); }
  KOF_Unsigned_Array *get_HK_key_group_map() const { return key_group_map; }
  uint32_t get_HK_key_group_count() const { return key_group_count; }
  KOF_Widestring_List *get_HK_key_strings() const { return key_strings; }
  uint32_t get_HK_previous_orientation() const { return previous_orientation; }
  uint8_t get_HK_is_unbound() const { return unbound; }
  ZQ_Root *get_HK_bar_prototype() const { return bar_prototype; }
  ZQ_Root *get_HK_label_prototype() const { return label_prototype; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Bar_Chart_Listing() override;
  // The written column and message of a data entry.
  uint32_t entry_column_for_child(uint32_t position, uint32_t *row) override;
  const char *invalid_entry_message() const override;

 private:
  // The chart's index in its layer list, or -1 (reported).
  uint32_t chart_layer_index();
  HK_Bar_Chart_Listing *predecessor();
  void take_label_strings(KOF_Widestring_List *strings, uint32_t owned);
};

extern "C" void HK_bar_chart_listing_class_setup(int32_t phase);

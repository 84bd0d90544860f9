// The pie chart listing: the arranger of a group holding one wedge (a
// circle drawn as an arc closed to its centre) per plotted amplitude, then
// one label per wedge. It follows an amplitude, a label and a reverse key
// column of a table edit, or arrays handed to it; it turns clockwise or not
// from a start angle, moves its largest wedges out, separates and extrudes
// wedges (extruded wedges are drawn back to front through the wedge order),
// shows a translucent red disc labelled "No Valid Data" or "Data Sum Is
// Zero" without usable data, and keeps a title label with the table's name.
#pragma once

#include "engine/charts/hk_bar_chart_listing.h"

class HK_Attribute_Qualifier;

class HK_Pie_Chart_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(HK_Pie_Chart_Listing)

  uint32_t label_type = HK_CHART_LABEL_TEXT;
  uint32_t color_source = HK_CHART_COLOR_OWN;
  uint8_t is_extruded = 0;
  uint8_t separates_wedges = 0;
  uint8_t offsets_maximum = 0;
  uint8_t strokes_wedges = 1;
  uint8_t restyles_wedges = 1;
  uint8_t is_clockwise = 0;
  double start_angle = 0.0;
  double label_y_offset = 0.0;
  double maximum_offset = 10.0;
  double wedge_separation = 3.0;
  double extrusion_angle = 0.5235987755982989;
  double extrusion_length = 10.0;
  KOT_Color_Value *wedge_stroke_color = nullptr;  // owned
  KOT_Color_Value *wedge_fill_color = nullptr;    // owned
  double wedge_stroke_width = 2.0;
  KOF_Double_Array *amplitudes = nullptr;         // owned
  KOF_Widestring_List *label_strings = nullptr;   // retained (the table's column or an own list)
  KOF_Unsigned_Array *reverse_keys = nullptr;     // owned
  uint32_t amplitude_column = HK_LISTING_NO_INDEX;
  uint32_t label_column = HK_LISTING_NO_INDEX;
  uint32_t reverse_key_column = HK_LISTING_NO_INDEX;
  KOF_Object_Array *custom_labels = nullptr;      // retained; character strings by row
  uint32_t reserved_count = 1;
  ZQ_Root *attribute_qualifier = nullptr;         // not owned
  ZQ_Root *wedge_prototype = nullptr;             // owned
  ZQ_Root *label_prototype = nullptr;             // owned
  KOF_Unsigned_Array *wedge_order = nullptr;      // owned; only while extruded
  uint32_t labels_owned = 0;
  uint8_t unbound = 0;
  KOF_Unsigned_Array *entry_rows = nullptr;       // owned
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned
  uint32_t attribute_target = HK_CHART_TARGET_ALL;
  // What the page-view makers asked for the label texts they hand over:
  // 0 none, 1 the texts given (`set_HK_listing_labels:`). Not archived.
  uint32_t listing_label_kind = 0;

  HK_Pie_Chart_Listing *KOF_init() override;

  // ---- Binding and updates ----
  void set_HK_listed_table(HK_Table_Edit *table) override;
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  void HK_detach_arranger() override;
  void HK_arrange() override;
  void HK_update_listing() override;
  void HK_arrange_values_colors_in_rect(KOF_Double_Array *values, KOF_Object_Array *colors, KOT_Rectangle rect);
  // Nothing without children; else in the first child's bounds.
  void HK_arrange_values_colors(KOF_Double_Array *values, KOF_Object_Array *colors);
  void HK_arrange_and_refresh_values_colors_in_rect(KOF_Double_Array *values, KOF_Object_Array *colors,
                                                    KOT_Rectangle rect);
  void HK_build_in_layer_values_colors_in_rect(ZQ_Root *layer, KOF_Double_Array *values, KOF_Object_Array *colors,
                                               KOT_Rectangle rect);
  // The pie follows the chart's new frame.
  void HK_set_frame(KOT_Rectangle frame);
  void HK_apply_fill_color(KOT_Color_Value *color);
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  static void HK_parse_number_list_into_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode);
  static void HK_parse_comma_list_into_from(KOF_Double_Array *values, KOF_String *text);
  // The page-view makers' names: a new pie group in the layer inside the
  // frame, the wedges built again from values, colours and frame, and the
  // values read from a request text (as the bar listing reads them).
  void HK_make_pie_in_values_colors_frame(ZQ_Root *layer, KOF_Double_Array *values, KOF_Object_Array *colors,
                                          KOT_Rectangle frame) {
    HK_build_in_layer_values_colors_in_rect(layer, values, colors, frame);
  }
  void HK_build_pie_with_values_colors_frame(KOF_Double_Array *values, KOF_Object_Array *colors, KOT_Rectangle frame) {
    HK_arrange_and_refresh_values_colors_in_rect(values, colors, frame);
  }
  static void HK_read_values_from_text(KOF_Double_Array *values, KOF_String *text) {
    HK_parse_number_list_into_mode(text, values, HK_NUMBER_LIST_WITH_COMMAS);
  }

  // ---- Texts, picks and entry ----
  void HK_copy_arranger_title_into(KOF_Widestring *title) override;
  void HK_copy_pick_description_into(KOF_Widestring *description) override;
  uint8_t HK_copy_legend_description_into(KOF_Widestring *description) override;
  double HK_data_value_at(uint32_t index) override;
  uint32_t HK_fill_attribute_mask(KOF_Unsigned_Array *mask);
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;

  // ---- Accessors ----
  uint32_t get_HK_label_type() const { return label_type; }
  void set_HK_label_type(uint32_t value) { label_type = value; }
  uint32_t get_HK_color_source() const { return color_source; }
  void set_HK_color_source(uint32_t value) { color_source = value; }
  uint8_t get_HK_is_extruded() const { return is_extruded; }
  void set_HK_is_extruded(uint8_t value) { is_extruded = value; }
  uint8_t get_HK_separates_wedges() const { return separates_wedges; }
  void set_HK_separates_wedges(uint8_t value) { separates_wedges = value; }
  uint8_t get_HK_offsets_maximum() const { return offsets_maximum; }
  void set_HK_offsets_maximum(uint8_t value) { offsets_maximum = value; }
  uint8_t get_HK_strokes_wedges() const { return strokes_wedges; }
  void set_HK_strokes_wedges(uint8_t value) { strokes_wedges = value; }
  uint8_t get_HK_restyles_wedges() const { return restyles_wedges; }
  void set_HK_restyles_wedges(uint8_t value) { restyles_wedges = value; }
  uint8_t get_HK_is_clockwise() const { return is_clockwise; }
  void set_HK_is_clockwise(uint8_t value) { is_clockwise = value; }
  double get_HK_pie_start_angle() const { return start_angle; }
  void set_HK_pie_start_angle(double value) { start_angle = value; }
  double get_HK_label_y_offset() const { return label_y_offset; }
  void set_HK_label_y_offset(double value) { label_y_offset = value; }
  double get_HK_maximum_offset() const { return maximum_offset; }
  void set_HK_maximum_offset(double value) { maximum_offset = value; }
  double get_HK_wedge_separation() const { return wedge_separation; }
  void set_HK_wedge_separation(double value) { wedge_separation = value; }
  double get_HK_extrusion_angle() const { return extrusion_angle; }
  void set_HK_extrusion_angle(double value) { extrusion_angle = value; }
  double get_HK_extrusion_length() const { return extrusion_length; }
  void set_HK_extrusion_length(double value) { extrusion_length = value; }
  KOT_Color_Value *get_HK_wedge_stroke_color() const { return wedge_stroke_color; }
  void set_HK_wedge_stroke_color(KOT_Color_Value *color);
  KOT_Color_Value *get_HK_wedge_fill_color() const { return wedge_fill_color; }
  void set_HK_wedge_fill_color(KOT_Color_Value *color);
  double get_HK_wedge_stroke_width() const { return wedge_stroke_width; }
  void set_HK_wedge_stroke_width(double value) { wedge_stroke_width = value; }
  KOF_Double_Array *get_HK_amplitudes() const { return amplitudes; }
  void set_HK_amplitudes(KOF_Double_Array *values);
  KOF_Widestring_List *get_HK_label_strings() const { return label_strings; }
  void set_HK_label_strings(KOF_Widestring_List *strings);
  KOF_Unsigned_Array *get_HK_reverse_keys() const { return reverse_keys; }
  void set_HK_reverse_keys(KOF_Unsigned_Array *keys);
  uint32_t get_HK_amplitude_column() const { return amplitude_column; }
  void set_HK_amplitude_column(uint32_t value) { amplitude_column = value; }
  uint32_t get_HK_label_column() const { return label_column; }
  void set_HK_label_column(uint32_t value) { label_column = value; }
  uint32_t get_HK_reverse_key_column() const { return reverse_key_column; }
  void set_HK_reverse_key_column(uint32_t value) { reverse_key_column = value; }
  KOF_Object_Array *get_HK_custom_labels() const { return custom_labels; }
  void set_HK_custom_labels(KOF_Object_Array *labels);
  uint32_t get_HK_reserved_count() const { return reserved_count; }
  void set_HK_reserved_count(uint32_t value) { reserved_count = value; }
  ZQ_Root *get_HK_attribute_qualifier() const { return attribute_qualifier; }
  void set_HK_attribute_qualifier(ZQ_Root *value) { attribute_qualifier = value; }
  uint32_t get_HK_attribute_target() const { return attribute_target; }
  void set_HK_attribute_target(uint32_t value) { attribute_target = value; }
  KOF_Unsigned_Array *get_HK_entry_rows() const { return entry_rows; }
  KOF_Unsigned_Array *get_HK_wedge_order() const { return wedge_order; }

  // ---- The table inspector's names for the same settings ----
  // The four byte options: extruded, separated wedges, stroked wedges,
  // restyled wedges.
  void set_HK_pie_flag_one(uint8_t value) { set_HK_is_extruded(value); }
  void set_HK_pie_flag_two(uint8_t value) { set_HK_separates_wedges(value); }
  void set_HK_pie_flag_three(uint8_t value) { set_HK_strokes_wedges(value); }
  void set_HK_pie_flag_four(uint8_t value) { set_HK_restyles_wedges(value); }
  void set_HK_does_offset_maximum(uint8_t value) { set_HK_offsets_maximum(value); }
  // The page-view pie maker's names: label texts, exploded (separated)
  // wedges, extruded wedges and the offset slice.
  void set_HK_listing_labels(KOF_Object_Array *labels) { set_HK_custom_labels(labels); }
  void set_HK_pie_exploded(uint8_t value) { set_HK_separates_wedges(value); }
  void set_HK_pie_extruded(uint8_t value) { set_HK_is_extruded(value); }
  void set_HK_pie_offsets_slice(uint8_t value) { set_HK_offsets_maximum(value); }
  void set_HK_value_column(uint32_t value) { set_HK_amplitude_column(value); }
  void set_HK_color_index_type(uint32_t value) { set_HK_color_source(value); }
  void HK_apply_fill_color_to_all(KOT_Color_Value *color) { HK_apply_fill_color(color); }

  // ---- Page-view makers ----
  // Value labels on every wedge (label type 2) or plain label texts
  // (label type 0, which shows given texts only).
  void set_HK_pie_labels_shown(uint8_t shown);
  uint8_t get_HK_pie_labels_shown() const { return label_type == HK_CHART_LABEL_VALUE; }
  // Kind 0 drops the label texts handed over; kind 1 keeps them.
  void set_HK_listing_label_kind(uint32_t kind);
  uint32_t get_HK_listing_label_kind() const { return listing_label_kind; }
  uint8_t get_HK_is_unbound() const { return unbound; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Pie_Chart_Listing() override;
  uint32_t entry_column_for_child(uint32_t position, uint32_t *row) override;
  const char *invalid_entry_message() const override;

 private:
  void take_label_strings(KOF_Widestring_List *strings, uint32_t owned);
  void update_title(KOF_Widestring *column_title);
};

extern "C" void HK_pie_chart_listing_class_setup(int32_t phase);

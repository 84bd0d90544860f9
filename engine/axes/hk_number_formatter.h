// The number tick-label formatter: writes the text of each tick label of a
// numeric axis, by its map type, from the axis source's first tick and
// increment, with prefix, suffix, scale and addend, or from a list of
// texts; numbers go through the foundation's number formatter (C locale)
// and an exponent is shown raised.
#pragma once

#include "engine/axes/hk_axis_scalers.h"

class KOF_Date;
class KOF_Number_Formatter;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Widestring_List;

// How a tick becomes text.
enum HK_Label_Map_Type : uint32_t {
  HK_LABEL_MAP_VALUE = 0,         // first tick + i × increment
  HK_LABEL_MAP_SCALED_VALUE = 1,  // prefix, value × scale + addend, suffix
  HK_LABEL_MAP_AFFIXES_ONLY = 2,  // prefix and suffix, no number
  HK_LABEL_MAP_DATE = 3,          // not written here
  HK_LABEL_MAP_TEXT_LIST = 4,     // entry i of the tick label texts
};

// How the number is converted.
enum HK_Label_Style : uint32_t {
  HK_LABEL_STYLE_GENERAL = 0,  // 1 too
  HK_LABEL_STYLE_FIXED = 2,
  HK_LABEL_STYLE_EXPONENT = 3,
};

class HK_Number_Tick_Label_Formatter : public HK_Tick_Label_Formatter {
  ZQ_DECLARE_CLASS(HK_Number_Tick_Label_Formatter)

  uint32_t label_style = HK_LABEL_STYLE_GENERAL;
  uint32_t label_map_type = HK_LABEL_MAP_VALUE;
  uint32_t numeric_accuracy = 0;
  double label_base = 10.0;
  uint32_t date_increment_unit = 13;
  double label_scale = 1.0;
  double label_addend = 0;
  uint8_t grouping_separator = ',';
  uint32_t group_size = 3;
  KOF_String *label_format = nullptr;            // owned, "%g"
  KOF_Date *label_date = nullptr;                // owned
  KOF_String_List *date_formats = nullptr;       // owned, 16 entries
  KOF_Widestring *label_prefix = nullptr;        // owned
  KOF_Widestring *label_suffix = nullptr;        // owned
  KOF_Widestring_List *tick_label_texts = nullptr;  // owned
  KOF_Number_Formatter *number_formatter = nullptr; // owned
  KOF_Widestring *working_text = nullptr;        // owned

  HK_Number_Tick_Label_Formatter *init_HK_with_axis(KOT_Graphic_Master *axis) override;

  // Before a pass: the formatter's increment from the axis's increment,
  // its digit count from the numeric accuracy.
  void HK_begin_label_pass() override;
  void HK_prepare_labels() { HK_begin_label_pass(); }
  void HK_finish_labels() { HK_end_label_pass(); }
  // The text of label `index` by the map type.
  void HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) override;
  // Converts the value by the label style and sets it with prefix and
  // suffix (map types other than 0), the exponent raised.
  virtual void HK_set_label_text_value(KOT_Graphic_Master *label, double value);
  void HK_format_label_value(KOT_Graphic_Master *label, double value) { HK_set_label_text_value(label, value); }

  void HK_set_label_date(KOF_Date *date);
  void HK_set_label_prefix(KOF_Widestring *text);
  void HK_set_label_suffix(KOF_Widestring *text);
  void HK_set_tick_label_texts(KOF_Widestring_List *texts);

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_label_style() const { return label_style; }
  void set_HK_label_style(uint32_t value) { label_style = value; }
  uint32_t get_HK_label_map_type() const { return label_map_type; }
  void set_HK_label_map_type(uint32_t value) { label_map_type = value; }
  // Whether prefix and suffix are written around the labels (map types 1
  // and 2). Setting it picks the scaled value (keeping an affixes-only
  // map); clearing it goes back to the plain value.
  uint32_t get_HK_uses_affixes() const {
    return label_map_type == HK_LABEL_MAP_SCALED_VALUE || label_map_type == HK_LABEL_MAP_AFFIXES_ONLY;
  }
  void set_HK_uses_affixes(uint32_t flag) {
    if (!flag)
      label_map_type = HK_LABEL_MAP_VALUE;
    else if (!get_HK_uses_affixes())
      label_map_type = HK_LABEL_MAP_SCALED_VALUE;
  }
  // The label kind is the label map type (4: tick i shows text i).
  void set_HK_label_kind(uint32_t value) { label_map_type = value; }
  // The tick label mode is the map type (4: the custom texts).
  void set_HK_tick_label_mode(uint32_t value) { label_map_type = value; }
  uint32_t get_HK_numeric_accuracy() const { return numeric_accuracy; }
  void set_HK_numeric_accuracy(uint32_t value) { numeric_accuracy = value; }
  // The precision of the labels, and their digits: the numeric accuracy.
  void set_HK_label_precision(uint32_t value) { numeric_accuracy = value; }
  void set_HK_label_digits(uint32_t digits) { set_HK_label_precision(digits); }
  double get_HK_label_base() const { return label_base; }
  void set_HK_label_base(double value) { label_base = value; }
  uint32_t get_HK_date_increment_unit() const { return date_increment_unit; }
  void set_HK_date_increment_unit(uint32_t value) { date_increment_unit = value; }
  double get_HK_label_scale() const { return label_scale; }
  void set_HK_label_scale(double value) { label_scale = value; }
  double get_HK_label_addend() const { return label_addend; }
  void set_HK_label_addend(double value) { label_addend = value; }
  // The names the inspectors use: the date increment unit (a date-unit
  // code), and the scale and offset of the scaled value (value × scale +
  // offset).
  uint32_t get_HK_increment_unit() const { return date_increment_unit; }
  void set_HK_increment_unit(uint32_t value) { date_increment_unit = value; }
  double get_HK_label_value_scale() const { return label_scale; }
  void set_HK_label_value_scale(double value) { label_scale = value; }
  double get_HK_label_value_offset() const { return label_addend; }
  void set_HK_label_value_offset(double value) { label_addend = value; }
  uint8_t get_HK_grouping_separator() const { return grouping_separator; }
  void set_HK_grouping_separator(uint8_t value) { grouping_separator = value; }
  uint32_t get_HK_group_size() const { return group_size; }
  void set_HK_group_size(uint32_t value) { group_size = value; }
  KOF_String *get_HK_label_format() const { return label_format; }
  KOF_Date *get_HK_label_date() const { return label_date; }
  KOF_String_List *get_HK_date_formats() const { return date_formats; }
  KOF_Widestring *get_HK_label_prefix() const { return label_prefix; }
  KOF_Widestring *get_HK_label_suffix() const { return label_suffix; }
  // The texts written before and after each tick label (mode 1).
  KOF_Widestring *get_HK_tick_prefix_text() const { return label_prefix; }
  KOF_Widestring *get_HK_tick_suffix_text() const { return label_suffix; }
  KOF_Widestring_List *get_HK_tick_label_texts() const { return tick_label_texts; }
  KOF_Number_Formatter *get_HK_number_formatter() const { return number_formatter; }

 protected:
  ~HK_Number_Tick_Label_Formatter() override;
};

extern "C" void HK_number_formatter_class_setup(int32_t phase);

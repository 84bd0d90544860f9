// One axis of a strip-chart graph: range, ticks, autoscaling, label
// origin and scale, title, colour, mapping type and time-label option.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String_List;
class KOF_Widestring;
class KOT_Color_Value;

// Sets a wide string to an 8-bit text (each byte one character).
void ZDAQ_set_widestring_text(KOF_Widestring *target, const char *text);

class ZDAQ_DAQ_Axis_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Axis_Preferences)

 public:
  uint32_t axis_kind = 0;
  uint32_t axis_index = 0;
  double axis_minimum = 0.0;
  double axis_maximum = 10.0;
  double axis_tick_increment = 1.0;
  uint8_t axis_does_autoscale = 1;
  double axis_origin = 0.0;
  double axis_scale = 1.0;
  KOF_Widestring *axis_title = nullptr;
  KOT_Color_Value *axis_color = nullptr;
  uint32_t axis_mapping_type = 1;
  uint32_t axis_time_label_option = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Axis_Preferences *KOF_init() override;
  // Sets the index, then every default.
  virtual ZDAQ_DAQ_Axis_Preferences *ZDAQ_init_with_axis_index(uint32_t index);
  // Every default; the title from the table by the current index.
  virtual void ZDAQ_set_defaults();
  // Every field; title characters and colour components into this
  // record's own objects.
  virtual void ZDAQ_copy_from(ZDAQ_DAQ_Axis_Preferences *other);
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // "Axis One" … "Axis Sixteen" (an index past 15 takes the last).
  static const char *ZDAQ_default_axis_title(uint32_t index);

  uint32_t get_ZDAQ_axis_kind() const { return axis_kind; }
  void set_ZDAQ_axis_kind(uint32_t value) { axis_kind = value; }
  uint32_t get_ZDAQ_axis_index() const { return axis_index; }
  void set_ZDAQ_axis_index(uint32_t value) { axis_index = value; }
  double get_ZDAQ_axis_minimum() const { return axis_minimum; }
  void set_ZDAQ_axis_minimum(double value) { axis_minimum = value; }
  double get_ZDAQ_axis_maximum() const { return axis_maximum; }
  void set_ZDAQ_axis_maximum(double value) { axis_maximum = value; }
  double get_ZDAQ_axis_tick_increment() const { return axis_tick_increment; }
  void set_ZDAQ_axis_tick_increment(double value) { axis_tick_increment = value; }
  uint8_t get_ZDAQ_axis_does_autoscale() const { return axis_does_autoscale; }
  void set_ZDAQ_axis_does_autoscale(uint8_t flag) { axis_does_autoscale = flag; }
  double get_ZDAQ_axis_origin() const { return axis_origin; }
  void set_ZDAQ_axis_origin(double value) { axis_origin = value; }
  double get_ZDAQ_axis_scale() const { return axis_scale; }
  void set_ZDAQ_axis_scale(double value) { axis_scale = value; }
  KOF_Widestring *get_ZDAQ_axis_title() const { return axis_title; }
  // Copies the characters into the record's own title.
  void set_ZDAQ_axis_title(KOF_Widestring *title);
  KOT_Color_Value *get_ZDAQ_axis_color() const { return axis_color; }
  // Copies the components into the record's own colour.
  void set_ZDAQ_axis_color(KOT_Color_Value *color);
  uint32_t get_ZDAQ_axis_mapping_type() const { return axis_mapping_type; }
  void set_ZDAQ_axis_mapping_type(uint32_t value) { axis_mapping_type = value; }
  uint32_t get_ZDAQ_axis_time_label_option() const { return axis_time_label_option; }
  void set_ZDAQ_axis_time_label_option(uint32_t value) { axis_time_label_option = value; }

  // The fields read under their archive keys (the names a script or a
  // key path sends), each answering what its getter answers.
  uint32_t ZDAQ_axis_kind() const { return get_ZDAQ_axis_kind(); }
  uint32_t ZDAQ_axis_index() const { return get_ZDAQ_axis_index(); }
  double ZDAQ_axis_minimum() const { return get_ZDAQ_axis_minimum(); }
  double ZDAQ_axis_maximum() const { return get_ZDAQ_axis_maximum(); }
  double ZDAQ_axis_tick_increment() const { return get_ZDAQ_axis_tick_increment(); }
  uint8_t ZDAQ_axis_does_autoscale() const { return get_ZDAQ_axis_does_autoscale(); }
  double ZDAQ_axis_origin() const { return get_ZDAQ_axis_origin(); }
  double ZDAQ_axis_scale() const { return get_ZDAQ_axis_scale(); }
  KOF_Widestring *ZDAQ_axis_title() const { return get_ZDAQ_axis_title(); }
  KOT_Color_Value *ZDAQ_axis_color() const { return get_ZDAQ_axis_color(); }
  uint32_t ZDAQ_axis_mapping_type() const { return get_ZDAQ_axis_mapping_type(); }
  uint32_t ZDAQ_axis_time_label_option() const { return get_ZDAQ_axis_time_label_option(); }

 protected:
  ~ZDAQ_DAQ_Axis_Preferences() override;
};

void ZDAQ_axis_preferences_class_setup(int32_t mode);

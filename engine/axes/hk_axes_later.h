// Declared interfaces for the axis classes that later parts of the system
// provide and that the axes here already talk to: the linear autoscaler
// and the number tick-label formatter every linear, polar and logarithmic
// axis carries, the logarithmic axis and grid draw parts' tick settings,
// and the graph edit parts that tell their axes which layer is focused.
// Until a real class takes one of them on, every operation sends the
// need-to-overload report and answers 0/nil. Templates and assemblers
// make axes and grids by class name through the checked makers below.
#pragma once

#include "engine/axes/hk_axis_scalers.h"
#include "engine/render/hk_log_mappings.h"

class KOF_Widestring;
class KOT_Graphic_Master;

inline constexpr const char *HK_LINEAR_AUTOSCALER_CLASS = "HK_Linear_Axis_Autoscaler";
inline constexpr const char *HK_NUMBER_FORMATTER_CLASS = "HK_Number_Tick_Label_Formatter";

// The autoscale modes of the linear autoscaler.
enum HK_Linear_Autoscale_Mode : uint32_t {
  HK_AUTOSCALE_PRESET = 1,
  HK_AUTOSCALE_FIRST_COVERING_PRESET = 10001,
  HK_AUTOSCALE_AUTOMATIC = 10002,
  HK_AUTOSCALE_CUSTOM = 10003,
};

class HK_Linear_Autoscaler_Interface : public HK_Axis_Autoscaler {
  ZQ_DECLARE_CLASS(HK_Linear_Autoscaler_Interface)
  // Sets the working data range every method computes from.
  virtual void HK_prepare_autoscale_range();
  // Writes the computed range and ticks into the axis (and grid) sources.
  virtual void HK_finish_autoscale_range();
  virtual uint8_t HKA_perform_custom_autoscale();
};

class HK_Number_Formatter_Interface : public HK_Tick_Label_Formatter {
  ZQ_DECLARE_CLASS(HK_Number_Formatter_Interface)
  // Writes the value with its prefix and suffix by the label style.
  virtual void HK_set_label_text_value(KOT_Graphic_Master *label, double value);
  void HK_format_label_value(KOT_Graphic_Master *label, double value) { HK_set_label_text_value(label, value); }
  virtual void set_HK_label_style(uint32_t style);
  virtual void set_HK_label_precision(uint32_t precision);
  // The digits of the labels: the same as their precision.
  void set_HK_label_digits(uint32_t digits) { set_HK_label_precision(digits); }
};

// The tick settings of the logarithmic axis and grid draw parts.
class HK_Log_Ticks_Interface {
 public:
  virtual HK_Log_Axis_Scale get_HK_log_parameters();
  virtual void set_HK_log_parameters(HK_Log_Axis_Scale parameters);
  virtual uint32_t get_HK_log_tick_mode();
  virtual void set_HK_log_tick_mode(uint32_t mode);

 protected:
  virtual ~HK_Log_Ticks_Interface() = default;
};

// A graph's edit part, told which of its layers became focused (layer
// kinds of HK_Graph_Layer_Kind).
class HK_Graph_Focus_Interface {
 public:
  virtual void HK_note_focus_layer_kind(uint32_t layer_kind);

 protected:
  virtual ~HK_Graph_Focus_Interface() = default;
};

// New initialised companions of the axis (the caller owns them): of the
// loaded class of the name above when it takes the interface on, otherwise
// of the interface itself.
HK_Linear_Autoscaler_Interface *HK_new_linear_autoscaler(KOT_Graphic_Master *axis);
HK_Number_Formatter_Interface *HK_new_number_formatter(KOT_Graphic_Master *axis);

// Gives each axis's edit part the focus kind for the focused layer kind;
// what a graph edit part does on `HK_note_focus_layer_kind:`.
void HK_set_axes_focus_for_layer_kind(KOT_Graphic_Master *x_axis, KOT_Graphic_Master *y_axis, uint32_t layer_kind);

// A new axis (or grid) of the master class named, under the parent, made
// through the class's record; nil with a report when the name is no axis
// (grid) master class.
KOT_Graphic_Master *HK_new_axis_of_class_named(const char *master_class, KOT_Graphic_Master *parent);
KOT_Graphic_Master *HK_new_grid_of_class_named(const char *master_class, KOT_Graphic_Master *parent);

extern "C" void HK_axes_later_class_setup(int32_t phase);

// The logarithmic X and Y axes and grids. Their draw parts keep a log tick
// mode and the log value transform (the scale record the log mappings and
// the log formatter hold) and replace the straight bases' major tick (or
// line) layout and minor marks: in modes 0 and 1 one major mark per
// `increment` units of log_b, in mode 2 one per `increment` of value;
// minor marks evenly spaced in value between them (mode 1 and 2) or the
// bases' evenly spaced ones (mode 0).
//
// Values without a logarithm (not above 0) get no mark, so no coordinate
// that is not finite reaches a drawing context; a run whose count is not
// finite, not above 0 or above the mark cap (`HK_axis_mark_cap`) gets no
// marks at all.
#pragma once

#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_log_ticks.h"

// The scale record by its other name.
using HK_Log_Value_Transform = HK_Log_Axis_Scale;

// The tick mode and scale a log draw part keeps, with the interface the
// log autoscaler sets them through. A scale that cannot be used (see
// HK_log_axis_scale_usable) is refused with a report.
class HK_Log_Ticks_Holder : public HK_Log_Ticks_Interface {
 public:
  uint32_t log_tick_mode = 1;
  HK_Log_Value_Transform log_value_transform = HK_DEFAULT_LOG_AXIS_SCALE;

  HK_Log_Axis_Scale get_HK_log_parameters() override { return log_value_transform; }
  void set_HK_log_parameters(HK_Log_Axis_Scale parameters) override;
  uint32_t get_HK_log_tick_mode() override { return log_tick_mode; }
  void set_HK_log_tick_mode(uint32_t mode) override { log_tick_mode = mode; }
  // Whether the scale can be drawn (a base above 0 and not 1, finite
  // values). A scale that cannot is reported once, until it can again;
  // the draw part then draws nothing.
  bool HK_log_scale_drawable(ZQ_Root *reporter);

 protected:
  uint8_t reported_unusable_scale = 0;
  // Mode 1 and the default scale.
  void reset_log_ticks();
  // log_tick_mode, log_transform_base, log_transform_a, log_transform_r,
  // log_transform_p, log_transform_threshold_minimum_type.
  void encode_log_ticks(KOF_Keyed_Coder *coder);
  void decode_log_ticks(KOF_Keyed_Coder *coder, ZQ_Root *reporter);
};

// The six keys of the log draws.
KOF_String_List *HK_log_draw_keys();

class HK_X_Log_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_X_Log_Axis_Source)
  // Range and ticks 1 to 10000 by 1.
  HK_X_Log_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Log_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_Y_Log_Axis_Source)
  HK_Y_Log_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Log_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_X_Log_Grid_Source)
  // Range and lines 1 to 10000 by 1.
  HK_X_Log_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Log_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_Y_Log_Grid_Source)
  HK_Y_Log_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Log_Axis_Draw : public HK_X_Axis_Draw_Base, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_X_Log_Axis_Draw)

  HK_X_Log_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
  // Mode 0 the base's minor ticks; 1 and 2 evenly spaced in value.
  void HK_draw_minor_ticks(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"
  // The cycle type: 0 and 1 whole cycles, 2 sub cycles.
  uint32_t get_HK_log_cycle_type() { return get_HK_log_tick_mode(); }
  void set_HK_log_cycle_type(uint32_t value) { set_HK_log_tick_mode(value); }

 protected:
  void HK_compute_ticks() override;
};

class HK_Y_Log_Axis_Draw : public HK_Y_Axis_Draw_Base, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_Y_Log_Axis_Draw)

  HK_Y_Log_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
  void HK_draw_minor_ticks(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"
  // The cycle type: 0 and 1 whole cycles, 2 sub cycles.
  uint32_t get_HK_log_cycle_type() { return get_HK_log_tick_mode(); }
  void set_HK_log_cycle_type(uint32_t value) { set_HK_log_tick_mode(value); }

 protected:
  void HK_compute_ticks() override;
};

class HK_X_Log_Grid_Draw : public HK_X_Grid_Draw_Base, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_X_Log_Grid_Draw)

  HK_X_Log_Grid_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"
  // The cycle type: 0 and 1 whole cycles, 2 sub cycles.
  uint32_t get_HK_log_cycle_type() { return get_HK_log_tick_mode(); }
  void set_HK_log_cycle_type(uint32_t value) { set_HK_log_tick_mode(value); }

 protected:
  void HK_compute_grid_lines() override;
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
};

class HK_Y_Log_Grid_Draw : public HK_Y_Grid_Draw_Base, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_Y_Log_Grid_Draw)

  HK_Y_Log_Grid_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"
  // The cycle type: 0 and 1 whole cycles, 2 sub cycles.
  uint32_t get_HK_log_cycle_type() { return get_HK_log_tick_mode(); }
  void set_HK_log_cycle_type(uint32_t value) { set_HK_log_tick_mode(value); }

 protected:
  void HK_compute_grid_lines() override;
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
};

class HK_X_Log_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_X_Log_Axis)
  static HK_Class_Information *HK_class_information();
  HK_X_Log_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Log_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Y_Log_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Y_Log_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Log_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_X_Log_Grid)
  static HK_Class_Information *HK_class_information();
  HK_X_Log_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Log_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Y_Log_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Y_Log_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_log_axis_kinds_class_setup(int32_t phase);

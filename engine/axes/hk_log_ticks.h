// The tick settings every logarithmic part keeps: the log axis and grid
// draw parts and the log tick-label formatter. The log autoscaler reads
// the scale through it and tells each part the tick mode it chose; the
// log inspectors set both on whichever parts an axis has.
#pragma once

#include "engine/render/hk_log_mappings.h"

class HK_Log_Ticks_Interface {
 public:
  virtual HK_Log_Axis_Scale get_HK_log_parameters();
  virtual void set_HK_log_parameters(HK_Log_Axis_Scale parameters);
  virtual uint32_t get_HK_log_tick_mode();
  virtual void set_HK_log_tick_mode(uint32_t mode);

 protected:
  virtual ~HK_Log_Ticks_Interface() = default;
};

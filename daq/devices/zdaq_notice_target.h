// The receiver of the USB layer's exclusivity notice: the layer sends it
// `ZDAQ_notice_exclusivity` when a device could not be had exclusively.
#pragma once

#include "foundation/core/zq_root.h"

class ZDAQ_DAQ_Notice_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Notice_Target)

 public:
  // A device could not be had exclusively; the base does nothing.
  virtual void ZDAQ_notice_exclusivity();
};

// The receiver of the USB layer's exclusivity notice. (The network device
// classes this file once declared live in zdaq_network_units.h and
// zdaqlj_ue9_network_unit.h, included here for the files that still name
// this header.)
#pragma once

#include "daq/devices/zdaq_network_units.h"
#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_usb_devices.h"
#include "daq/devices/zdaqlj_u12_unit.h"
#include "daq/devices/zdaqlj_ue9_network_unit.h"
#include "daq/devices/zdaqlj_ue9_usb_unit.h"

// Receives the USB layer's exclusivity notice.
class ZDAQ_DAQ_Notice_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Notice_Target)

 public:
  // A device could not be had exclusively; the base does nothing.
  virtual void ZDAQ_notice_exclusivity();
};

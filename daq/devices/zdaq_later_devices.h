// The network device classes, declared: their services register in the
// fixed order and find no unit, and the operations the network client
// gives send the need-to-overload report until it is built.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_usb_devices.h"
#include "daq/devices/zdaqlj_u12_unit.h"
#include "daq/devices/zdaqlj_ue9_usb_unit.h"

class ZDAQ_DAQ_Network_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // The network units of the current settings (the network layer's).
  void ZDAQ_start_service() override;
};

class ZDAQ_DAQ_Network_UE9_Service : public ZDAQ_DAQ_Network_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_UE9_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
};

class ZDAQ_DAQ_Network_Client_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Client_Unit)
};

class ZDAQ_DAQ_Network_UE9_Unit : public ZDAQ_DAQ_Network_Client_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_UE9_Unit)
};

// Receives the USB layer's exclusivity notice.
class ZDAQ_DAQ_Notice_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Notice_Target)

 public:
  // A device could not be had exclusively; the base does nothing.
  virtual void ZDAQ_notice_exclusivity();
};

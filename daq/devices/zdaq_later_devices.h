// The USB and network device classes, declared: their services register
// in the fixed order and find no unit, and the operations their own layers
// give (USB matching, the LabJack protocols, the network client) send the
// need-to-overload report until those layers are built.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"

class ZDAQ_DAQ_USB_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Service)

 public:
  uint32_t vendor_id = 0;
  uint32_t product_id = 0;

  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // USB matching for the vendor and product (the USB layer's).
  void ZDAQ_start_service() override;
  virtual void ZDAQ_remove_usb_device_with_handle(uint64_t handle);
  uint32_t get_ZDAQ_vendor_id() const { return vendor_id; }
  uint32_t get_ZDAQ_product_id() const { return product_id; }
};

class ZDAQ_DAQ_USB_U12_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_U12_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_U12_Service *KOF_init() override;
};

class ZDAQ_DAQ_USB_UE9_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_UE9_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_UE9_Service *KOF_init() override;
};

class ZDAQ_DAQ_USB_Test_Device_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Test_Device_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_Test_Device_Service *KOF_init() override;
};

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

class ZDAQ_DAQ_USB_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Unit)
};

class ZDAQ_DAQ_USB_U12_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_U12_Unit)
};

class ZDAQ_DAQ_USB_UE9_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_UE9_Unit)
};

class ZDAQ_DAQ_USB_Test_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Test_Unit)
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
};

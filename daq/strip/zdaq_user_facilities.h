// The user facility of every program that runs acquisitions: the engine's
// screen facility with the acquisition's service enumerator, which it
// makes on first request and fills with the device services.
#pragma once

#include "engine/documents/hk_user_facilities.h"

class ZDAQ_DAQ_Service_Enumerator;

class ZDAQ_DAQ_User_Facilities : public HK_Screen_User_Facility {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_User_Facilities)

 public:
  uint8_t hardware_services = 1;  // 1: the USB, network, serial and audio services
  uint8_t network_services = 1;   // 1: the URL and simulation services
  ZDAQ_DAQ_Service_Enumerator *service_enumerator = nullptr;  // owned, made on first use

  // The base's initialisation; both service flags 1, no enumerator yet.
  ZDAQ_DAQ_User_Facilities *KOT_init_with_kind(uint32_t new_kind) override;
  // The enumerator, made on first use: the hardware services (U12, UE9,
  // UE9 over TCP, serial, audio) when the hardware flag is 1, then the URL
  // and simulation services when the network flag is 1.
  virtual ZDAQ_DAQ_Service_Enumerator *KOT_acquisition_service_enumerator();
  // The name the devices and the data controller ask for it by.
  ZDAQ_DAQ_Service_Enumerator *ZDAQ_service_enumerator() { return KOT_acquisition_service_enumerator(); }
  // The enumerator or nil, without making it.
  ZDAQ_DAQ_Service_Enumerator *get_KOT_acquisition_service_enumerator() const { return service_enumerator; }

  uint8_t get_ZDAQ_registers_hardware_services() const { return hardware_services; }
  void set_ZDAQ_registers_hardware_services(uint8_t flag) { hardware_services = flag; }
  uint8_t get_ZDAQ_registers_network_services() const { return network_services; }
  void set_ZDAQ_registers_network_services(uint8_t flag) { network_services = flag; }

 protected:
  ~ZDAQ_DAQ_User_Facilities() override;
};

// The run mode an acquisition of the facility runs in: the toolkit's run
// mode for a desktop or server-side facility (kinds 1 and 2), 0 for any
// other kind (previews and headless programs), so that these never raise
// panels or start a document's acquisition.
int32_t ZDAQ_facility_run_mode(ZQ_Root *facility);

void ZDAQ_user_facilities_class_setup(int32_t mode);

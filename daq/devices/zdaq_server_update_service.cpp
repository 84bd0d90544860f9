#include "daq/devices/zdaq_server_update_service.h"

#include "daq/devices/zdaq_device.h"

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Server_Update_Service, NEV_Server_Service, {}, {})

ZDAQ_DAQ_Server_Update_Service *ZDAQ_DAQ_Server_Update_Service::ZDAQ_init_with_source(ZQ_Root *new_source) {
  NEV_Server_Service::KOF_init();
  source = new_source;
  set_NEV_interval(0.0);
  return this;
}

uint8_t ZDAQ_DAQ_Server_Update_Service::NEV_is_due() {
  const uint8_t due = NEV_Server_Service::NEV_is_due();
  if (auto *acquisition = dynamic_cast<ZDAQ_DAQ_Acquisition_Source *>(source)) acquisition->ZDAQ_update_parameters();
  return due;
}

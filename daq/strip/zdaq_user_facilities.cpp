/*
 * Delays building the service enumerator until it is first asked for. The two service flags take
 * effect only at that moment, so changing one later leaves the existing enumerator as it is. The
 * run mode is worked out apart from this, from the facility's kind.
 */
#include "daq/strip/zdaq_user_facilities.h"

#include "daq/devices/zdaq_service.h"
#include "toolkit/model/parts/kot_run_mode.h"

ZQ_DEFINE_CLASS(ZDAQ_DAQ_User_Facilities, HK_Screen_User_Facility, {}, {})

ZDAQ_DAQ_User_Facilities *ZDAQ_DAQ_User_Facilities::KOT_init_with_kind(uint32_t new_kind) {
  if (!HK_Screen_User_Facility::KOT_init_with_kind(new_kind)) return nullptr;
  hardware_services = 1;
  network_services = 1;
  return this;
}

ZDAQ_DAQ_User_Facilities::~ZDAQ_DAQ_User_Facilities() {
  if (service_enumerator) service_enumerator->KOF_release();
}

ZDAQ_DAQ_Service_Enumerator *ZDAQ_DAQ_User_Facilities::KOT_acquisition_service_enumerator() {
  if (service_enumerator) return service_enumerator;
  service_enumerator = static_cast<ZDAQ_DAQ_Service_Enumerator *>((new ZDAQ_DAQ_Service_Enumerator)->KOF_init());
  service_enumerator->ZDAQ_register_services_hardware_url_simulation(hardware_services == 1, network_services == 1);
  return service_enumerator;
}

int32_t ZDAQ_facility_run_mode(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (!user) return 0;
  const uint32_t kind = user->get_KOF_kind();
  // A null facility, or one of another class, has already given 0 through the failed cast.
  if (kind != KOT_FACILITY_LOCAL && kind != KOT_FACILITY_REMOTE) return 0;
  return KOT_run_mode();
}

void ZDAQ_user_facilities_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_User_Facilities::KOF_class_record();
}

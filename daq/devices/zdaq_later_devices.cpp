#include "daq/devices/zdaq_later_devices.h"

#include "foundation/core/kof_console.h"

#include <cstring>

namespace {
void zdaq_later_overload(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_C_String{note, static_cast<uint32_t>(strlen(note))});
}
}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Network_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_Network_Service::KOF_class_record(), nullptr);
}

void ZDAQ_DAQ_Network_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
  zdaq_later_overload("ZDAQ_start_service", this, "Generic network service start method needs to be overloaded.");
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_UE9_Service, ZDAQ_DAQ_Network_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_Network_UE9_Service::KOF_class_record(), nullptr);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Client_Unit, ZDAQ_DAQ_Unit, {}, {})
ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_UE9_Unit, ZDAQ_DAQ_Network_Client_Unit, {}, {})
ZQ_DEFINE_CLASS(ZDAQ_DAQ_Notice_Target, ZQ_Root, {}, {})

void ZDAQ_DAQ_Notice_Target::ZDAQ_notice_exclusivity() {}

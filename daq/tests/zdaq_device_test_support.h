// Device tests' helpers: a fake acquisition source that counts the
// updates and data hand-overs, a virtual device clock, the message the
// devices wrote, and a user facility that answers the simulation service
// with a unit device selecting "Simulation Unit 1".
#pragma once

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_service.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"

#include <atomic>
#include <string>

class Zdaq_Test_Source : public ZDAQ_DAQ_Acquisition_Source {
 public:
  std::atomic<uint32_t> updates{0};
  std::atomic<uint32_t> data_ready{0};
  void ZDAQ_update_parameters() override { ++updates; }
  void ZDAQ_new_data_ready() override { ++data_ready; }

  static ZQ_Ref<Zdaq_Test_Source> make() {
    auto *source = new Zdaq_Test_Source;
    source->HK_init_with_data_repository_threaded(nullptr, 0);
    return ZQ_Ref<Zdaq_Test_Source>(source);
  }
  std::string text() const {
    std::string out;
    if (message)
      for (uint32_t i = 0; i < message->length; ++i) out += static_cast<char>(message->characters[i]);
    return out;
  }
};

// The device clock at a time the test sets; put back at scope end.
struct Zdaq_Virtual_Clock {
  static inline double now = 1000.0;
  static double read() { return now; }
  ZDAQ_Clock_Function previous;
  Zdaq_Virtual_Clock() : previous(ZDAQ_set_device_clock(&Zdaq_Virtual_Clock::read)) { now = 1000.0; }
  ~Zdaq_Virtual_Clock() { ZDAQ_set_device_clock(previous); }
};

inline size_t zdaq_test_count_of(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class ZDAQ_DAQ_Preferences_Archive;
class ZDAQ_DAQ_Simulation_Configuration;

// The user facility as the acquisition's own facilities class answers the
// devices: its service enumerator (not retained).
class Zdaq_Test_Simulation_Facility : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(Zdaq_Test_Simulation_Facility)

 public:
  ZDAQ_DAQ_Service_Enumerator *enumerator = nullptr;
  ZQ_Root *ZDAQ_service_enumerator() { return enumerator; }
  static ZQ_Ref<Zdaq_Test_Simulation_Facility> make(ZDAQ_DAQ_Service_Enumerator *enumerator);
};

// The archive's device made a unit device on "Simulation Unit 1"; the
// selected simulation configuration (kept by the archive), or null.
ZDAQ_DAQ_Simulation_Configuration *zdaq_test_select_simulation_unit(ZDAQ_DAQ_Preferences_Archive *archive);

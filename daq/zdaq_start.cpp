#include "daq/zdaq_start.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_listener_device.h"
#include "daq/devices/zdaq_network_units.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/devices/zdaqca_audio_unit.h"
#include "daq/devices/zdaqsp_serial_unit.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preference_record.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "daq/records/zdaq_unit_entries.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_graph_presenters.h"
#include "daq/strip/zqpublic_strip_charts.h"
#include "daq/command/zdaq_command.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_cursor_readouts.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zdaq_user_facilities.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint32_t> zdaq_library_starts{0};
std::once_flag zdaq_setup_once;
}  // namespace

extern "C" void ZDAQ_start_library(uint32_t code, uint32_t run_mode) {
  if (code != 1) return;
  zdaq_library_starts++;
  // Key tables are built here only for run mode 1; in any other mode each
  // class builds its own on first use. A second start does nothing.
  std::call_once(zdaq_setup_once, [run_mode] {
    const int32_t mode = run_mode == 1 ? 1 : 0;
    // Configurations, then the records and the archive.
    ZDAQ_unit_entries_class_setup(mode);
    ZDAQ_device_configurations_class_setup(mode);
    ZDAQ_serial_configurations_class_setup(mode);
    ZDAQ_preference_record_class_setup(mode);
    ZDAQ_device_attributes_class_setup(mode);
    ZDAQ_acquisition_records_class_setup(mode);
    ZDAQ_axis_preferences_class_setup(mode);
    ZDAQ_graph_output_records_class_setup(mode);
    ZDAQ_preferences_archive_class_setup(mode);
    // Units, services and devices.
    ZDAQ_unit_class_setup(mode);
    ZDAQ_virtual_units_class_setup(mode);
    ZDAQSP_serial_unit_class_setup(mode);
    ZDAQCA_audio_unit_class_setup(mode);
    ZDAQ_network_units_class_setup(mode);
    ZDAQ_device_class_setup(mode);
    // The server device and its processor, the facility, the source, the
    // command interface, the strip charts and their controllers.
    ZDAQ_listener_device_class_setup(mode);
    ZDAQ_user_facilities_class_setup(mode);
    ZDAQ_acquisition_source_class_setup(mode);
    ZDAQ_command_class_setup(mode);
    ZDAQ_graph_presenters_class_setup(mode);
    ZDAQ_acquisition_alerts_class_setup(mode);
    ZDAQ_data_controller_class_setup(mode);
    ZDAQ_document_controllers_class_setup(mode);
    ZDAQ_cursor_readouts_class_setup(mode);
    ZQPUBLIC_strip_charts_class_setup(mode);
  });
}

// The start-up under the name taking the run mode alone.
extern "C" void ZDAQ_start_library_for_run_mode(uint32_t run_mode) { ZDAQ_start_library(1, run_mode); }

extern "C" uint32_t ZDAQ_start_library_count(void) { return zdaq_library_starts; }

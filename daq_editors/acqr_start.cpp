/*
 * Walks a fixed table of class set-ups once, when a start-up call arrives with run mode 1. The
 * same table feeds the count and name queries, so what they report follows the order a start uses.
 * An atomic flag decides which call does the walk; the queries neither read nor change it.
 */
#include "daq_editors/acqr_start.h"

#include "daq_editors/inspectors/acqr_acquisition_control_editor.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_channel_derivation_editor.h"
#include "daq_editors/inspectors/acqr_device_preferences_editors.h"
#include "daq_editors/inspectors/acqr_axis_editors.h"
#include "daq_editors/inspectors/acqr_channel_table_editor.h"
#include "daq_editors/inspectors/acqr_channel_values_table.h"
#include "daq_editors/inspectors/acqr_graphic_inspector.h"
#include "daq_editors/inspectors/acqr_output_preferences_editor.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "daq_editors/inspectors/acqr_spectrum_inspectors.h"
#include "daq_editors/inspectors/acqr_strip_chart_inspector.h"
#include "daq_editors/inspectors/acqr_unit_editors.h"
#include "daq_editors/inspectors/acqr_unit_kind_editors.h"

#include <atomic>

namespace {

// The name is used only for reporting and the function only for the start. Nothing but the row
// ties them together, so a new class needs both in one entry.
struct ACQR_Start_Entry {
  const char *class_name;
  void (*setup)(int32_t mode);
};

// The library's class initialisers in start-up order.
const ACQR_Start_Entry k_acqr_start_entries[] = {
    {"ACQR_Graphic_Inspector", ACQR_graphic_inspector_class_setup},
    {"ACQR_Attribute_Editor", ACQR_attribute_editor_class_setup},
    {"ACQR_Graph_Attributes_Editor", ACQR_graph_attributes_editor_class_setup},
    {"ACQR_Preferences_Editor", ACQR_preferences_editor_class_setup},
    {"ACQR_Graph_Preferences_Editor", ACQR_graph_preferences_editor_class_setup},
    {"ACQR_Amplitude_Axis_Editor", ACQR_amplitude_axis_editor_class_setup},
    {"ACQR_Date_Tick_Editor", ACQR_date_tick_editor_class_setup},
    {"ACQR_Spectrum_Axis_Editor", ACQR_spectrum_axis_editor_class_setup},
    {"ACQR_Strip_Chart_Inspector", ACQR_strip_chart_inspector_class_setup},
    {"ACQR_Strip_Chart_Spectrum_Inspector", ACQR_strip_chart_spectrum_inspector_class_setup},
    {"ACQR_Spectrum_Inspector", ACQR_spectrum_inspector_class_setup},
    {"ACQR_Acquisition_Control_Editor", ACQR_acquisition_control_editor_class_setup},
    {"ACQR_Channel_Values_Table", ACQR_channel_values_table_class_setup},
    {"ACQR_Output_Preferences_Editor", ACQR_output_preferences_editor_class_setup},
    {"ACQR_Channel_Table_Editor", ACQR_channel_table_editor_class_setup},
    {"ACQR_Unit_Attributes_Editor", ACQR_unit_attributes_editor_class_setup},
    {"ACQR_Serial_Unit_Editor", ACQR_unit_kind_editors_class_setup},
    {"ACQR_Channel_Derivation_Editor", ACQR_channel_derivation_editor_class_setup},
    {"ACQR_Unit_Device_Preferences_Editor", ACQR_device_preferences_editors_class_setup},
};

std::atomic<bool> acqr_library_started{false};

}  // namespace

// The mode is tested first, so a call with another mode leaves the flag alone and a later call
// with mode 1 still runs the set-ups. The exchange returns the old value, so one caller alone sees
// false and goes on. The flag is set before the loop, so a call made from within a set-up returns
// at once.
extern "C" void ACQR_start_library(int32_t run_mode) {
  if (run_mode != 1 || acqr_library_started.exchange(true)) return;
  for (const ACQR_Start_Entry &entry : k_acqr_start_entries) entry.setup(run_mode);
}

// Taken from the array's size, so a new row needs no change here.
extern "C" uint32_t ACQR_start_class_count(void) {
  return uint32_t(sizeof k_acqr_start_entries / sizeof k_acqr_start_entries[0]);
}

// Indexes start at 0: with the 19 rows above, 18 gives the last name and 19 gives nullptr. The
// text is a literal the caller must not free.
extern "C" const char *ACQR_start_class_name_at(uint32_t index) {
  return index < ACQR_start_class_count() ? k_acqr_start_entries[index].class_name : nullptr;
}

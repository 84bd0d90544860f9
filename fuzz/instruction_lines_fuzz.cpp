// Fuzzes the command interpreter's instruction lines: the input is read as
// a stream of lines by an interpreter over a unit device archive (a
// simulation unit with two digital outputs). "quit" reaches a hook that
// only counts. Nothing may fault, and the selected configuration keeps its
// output slots.
#include "daq/command/zdaq_command.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <cstdio>
#include <cstdlib>

namespace {

uint32_t instruction_lines_fuzz_quits = 0;
// Returns instead of ending the process; a real exit would stop the whole fuzzing run at the first
// "quit".
void instruction_lines_fuzz_exit(int) { ++instruction_lines_fuzz_quits; }

// Builds the archive on the first call and hands out the same one afterwards. What the lines
// change in it therefore carries over to later inputs, unlike the interpreter, which is new each
// time.
ZDAQ_DAQ_Preferences_Archive *instruction_lines_fuzz_archive() {
  static ZDAQ_DAQ_Preferences_Archive *archive = [] {
    ZDAQ_start_library(1, 1);
    // Must be in place before any line is interpreted.
    ZDAQ_set_exit_hook(&instruction_lines_fuzz_exit);
    // The replies go nowhere.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    auto *made = ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive();
    made->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_UNIT);
    ZDAQ_DAQ_Unit_Device_Attributes *unit = made->get_ZDAQ_unit_device_attributes();
    ZDAQ_DAQ_Device_Configuration_Base *simulation = ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration();
    KOF_String *name = KOF_new_string("Simulation Unit 1");
    simulation->set_ZDAQ_unit_name(name);
    name->KOF_release();
    // The unit's attributes answer with the configuration to use from here on. The local one is
    // released just below, so all further setup goes through kept.
    auto *kept = static_cast<ZDAQ_DAQ_Device_Configuration *>(unit->ZDAQ_configuration_for_configuration(static_cast<ZDAQ_DAQ_Device_Configuration *>(simulation)));
    simulation->KOF_release();
    unit->set_ZDAQ_selected_configuration(kept);
    kept->set_ZDAQ_number_of_digital_outputs(2);
    // The length matches the two digital outputs set above, one slot for each.
    auto *states = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(2));
    kept->set_ZDAQ_digital_output_values(states);
    states->KOF_release();
  {
    auto *states = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(2));
    kept->set_ZDAQ_digital_output_values(states);
    states->KOF_release();
  }
    // Runs last, once the selection, output count and slots are set, so it works from the finished
    // configuration.
    unit->ZDAQ_update_derived_values();
    return made;  // kept for the whole run
  }();
  return archive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ZDAQ_DAQ_Preferences_Archive *archive = instruction_lines_fuzz_archive();
  auto *interpreter = (new ZDAQ_DAQ_Command_Interpreter)->ZDAQ_init_with_archive_data_controller(archive, nullptr);
  ZDAQ_DAQ_Device_Configuration *selected = archive->get_ZDAQ_unit_device_attributes()->get_ZDAQ_selected_configuration();
  // The lengths are taken afresh for each input because the archive is shared; without a selection
  // both count as 0.
  const uint32_t analog = selected ? selected->get_ZDAQ_analog_output_low_voltages()->length : 0;
  const uint32_t digital = selected ? selected->get_ZDAQ_digital_output_values()->length : 0;
  // Read mode leaves the input untouched, which makes the const cast acceptable. An empty input
  // asks for length 1, as some C libraries refuse 0, and that byte is not read because
  // interpreting is skipped.
  if (FILE *stream = fmemopen(const_cast<uint8_t *>(data), size ? size : 1, "r")) {
    if (size) interpreter->ZDAQ_interpret_stream(stream);
    std::fclose(stream);
  }
  interpreter->KOF_release();
  // Fetched again because a line may have changed the selection, leaving the earlier pointer out
  // of date.
  selected = archive->get_ZDAQ_unit_device_attributes()->get_ZDAQ_selected_configuration();
  // With nothing selected there is nothing to compare. Otherwise both lengths must equal those
  // from before the lines ran.
  if (selected && (selected->get_ZDAQ_analog_output_low_voltages()->length != analog ||
                   selected->get_ZDAQ_digital_output_values()->length != digital))
    std::abort();
  return 0;
}

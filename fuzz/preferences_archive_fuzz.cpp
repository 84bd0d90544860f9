// Fuzzes the acquisition preferences archive decoded from arbitrary bytes
// (the default file's contents). The first byte chooses the coder (text or
// binary by its low bit). What was read must hold only records of each
// slot's own class; it is then refreshed, asked for a device, copied into a
// default archive record by record and archived again. Nothing may fault.
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Takes the record as a ZQ_Root so that the cast looks at the object's real class. A cast from a
// slot's declared type to that same type would succeed without looking. A null record passes,
// since a slot may be empty, and so does a subclass of T.
template <class T>
void preferences_archive_fuzz_check(ZQ_Root *record) {
  if (record && !dynamic_cast<T *>(record)) std::abort();
}

// Borrows the archive, which the caller releases. The class checks come first because the steps
// after them use the slots through their declared types. Of the seed only the low bit counts, for
// the format written at the end.
void preferences_archive_fuzz_exercise(ZDAQ_DAQ_Preferences_Archive *archive, uint8_t seed) {
  preferences_archive_fuzz_check<ZDAQ_DAQ_Main_Preferences>(archive->main_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Channel_Mapping_Preferences>(archive->mapping_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Channel_Derivation_Preferences>(archive->derivation_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Output_Preferences>(archive->output_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Unit_Device_Attributes>(archive->unit_device_attributes);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Meta_Device_Attributes>(archive->meta_device_attributes);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Server_Device_Attributes>(archive->server_device_attributes);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Signal_Generator_Attributes>(archive->signal_generator_attributes);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Signal_Output_Preferences>(archive->signal_output_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Spectrum_Output_Preferences>(archive->spectrum_output_preferences);
  preferences_archive_fuzz_check<ZDAQ_DAQ_Graph_Image_Output_Preferences>(archive->image_output_preferences);
  archive->ZDAQ_update_derived_values();
  ZQ_Root *device = archive->ZDAQ_device_for_source(nullptr);
  // The device comes back owned, so it is released here; having none is accepted.
  if (device) device->KOF_release();
  ZDAQ_DAQ_Preferences_Archive *fresh = ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive();
  // The default archive's own record is the target and the decoded one the source. A decoded slot
  // may still be null here, because the checks let null pass.
  fresh->ZDAQ_apply_record_from(fresh->main_preferences, archive->main_preferences);
  fresh->ZDAQ_apply_record_from(fresh->mapping_preferences, archive->mapping_preferences);
  fresh->ZDAQ_apply_record_from(fresh->derivation_preferences, archive->derivation_preferences);
  fresh->ZDAQ_apply_record_from(fresh->output_preferences, archive->output_preferences);
  fresh->ZDAQ_apply_device_record_from(fresh->unit_device_attributes, archive->unit_device_attributes);
  fresh->ZDAQ_apply_device_record_from(fresh->meta_device_attributes, archive->meta_device_attributes);
  fresh->ZDAQ_apply_device_record_from(fresh->server_device_attributes, archive->server_device_attributes);
  fresh->ZDAQ_apply_device_record_from(fresh->signal_generator_attributes, archive->signal_generator_attributes);
  fresh->ZDAQ_apply_record_from(fresh->signal_output_preferences, archive->signal_output_preferences);
  fresh->ZDAQ_apply_record_from(fresh->spectrum_output_preferences, archive->spectrum_output_preferences);
  fresh->ZDAQ_apply_record_from(fresh->image_output_preferences, archive->image_output_preferences);
  // Runs once more on the copy, because its records have changed since the default archive was
  // made.
  fresh->ZDAQ_update_derived_values();
  if (auto *unit = archive->unit_device_attributes) {
    // The cast gives null both for no selected configuration and for one of another class, and
    // either skips the copy.
    if (auto *c = dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(unit->selected_configuration)) {
      ZDAQ_DAQ_Serial_Configuration *copy = static_cast<ZDAQ_DAQ_Serial_Configuration *>(
          ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Serial_Configuration::KOF_class_record()));
      copy->ZDAQ_copy_configuration_from(c);
      copy->ZDAQ_prepare_serial_configuration();
      copy->KOF_release();
    }
    // Changes the decoded unit itself, so it follows the copy from its configuration, and the
    // archive written below holds the unit after this call.
    unit->ZDAQ_set_defaults();
  }
  // Picks the same format as the read: a first byte of 7 gives 1 here and 1 for 7 % 2 in the
  // caller. The output is dropped with the coder.
  KOT_Dictionary_Coder *again = fuzz_new_dictionary_coder(seed & 1, nullptr, true);
  again->KOT_encode_root_object(archive);
  again->KOF_release();
  fresh->KOF_release();
}

}  // namespace

// libFuzzer calls this once before the first input, so the silenced logs and the started library
// hold for the whole process.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  ZDAQ_start_library(1, 1);
  // libFuzzer reports on stderr, so its messages survive this. A failed redirect does not stop the
  // run.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  // The first byte is not part of the archive: 5 bytes of input give 4 to decode, and a single
  // byte gives an empty string.
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(data[0] % 2, nullptr, true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  // Released before the result is used, so the decoded object has to stand without its coder.
  c->KOF_release();
  if (auto *archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(made)) preferences_archive_fuzz_exercise(archive, data[0]);
  // Releases through the root pointer, so an object of another class, which skips the exercise, is
  // freed too.
  if (made) made->KOF_release();
  bytes->KOF_release();
  return 0;
}

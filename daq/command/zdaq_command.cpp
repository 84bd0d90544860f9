/*
 * Runs a data acquisition from a saved configuration file and hands its rows to a caller, and
 * turns lines of text into changes to the acquisition's settings. The command object loads the
 * archive, builds the row store, source and controller, and starts them; its caller then polls for
 * the last or the next row. The interpreter works on an archive and a controller given to it. Both
 * change settings the same way: copy the archive's live record into a private working record, edit
 * that, let the archive apply it, then refresh the controller. The live records belong to the
 * archive and are held as plain pointers, so the archive is retained for as long as they are used.
 */
#include "daq/command/zdaq_command.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_user_facilities.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/kinds/hk_point_data_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "toolkit/coding/kot_facility_kinds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using hk_acquisition::Lock_Hold;

namespace {

// The acquisition thread may still be writing: the process ends at once,
// its streams flushed, without running destructors under the thread.
void zdaq_default_exit(int status) {
  // std::_Exit leaves stdio buffers unwritten, so both streams must be flushed before it.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}
// Atomic, so the hook can be swapped on one thread while another loads it to quit. It starts at
// the default and ZDAQ_set_exit_hook stores no null, so callers can call it unchecked.
std::atomic<ZDAQ_Exit_Hook> zdaq_exit_hook{&zdaq_default_exit};

// Null text gives an empty string. Trailing NULs are dropped, so text whose length counts its
// terminator still compares equal to plain words and makes a usable path.
std::string zdaq_command_text(KOF_String *text) {
  std::string out = text && text->characters ? std::string(text->characters, text->length) : std::string();
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

// Written by length and not as a format, so a percent sign in echoed input prints as it stands.
// The flush lets a program reading through a pipe see the reply at once.
void zdaq_command_print(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// A new record of the record's own class at its defaults (the class's
// ZDAQ_new_record_like:), nil when the class lacks it.
template <typename T>
T *zdaq_new_record_like(T *record) {
  // The method is found by name at run time, so T needs no such member at compile time. Each entry
  // of `args` is the address of an argument, hence the pointer to `argument`. The caller owns the
  // result.
  if (!record) return nullptr;
  ZQ_Root *made = nullptr;
  ZQ_Root *argument = record;
  void *const args[] = {&argument};
  record->get_KOF_class()->KOF_perform_selector_with_arguments(KOF_selector_from_name("ZDAQ_new_record_like:"), "@@",
                                                               args, &made);
  auto *typed = dynamic_cast<T *>(made);
  // An object of another class than T would otherwise leak, since the caller gets null and has
  // nothing to release.
  if (!typed && made) made->KOF_release();
  return typed;
}

// The caller owns the copy. It is null when `record` is null or no new record could be made, so
// callers test it before use.
template <typename T>
T *zdaq_new_copy_of(T *record) {
  T *copy = zdaq_new_record_like(record);
  if (copy) copy->ZDAQ_copy_from(record);
  return copy;
}

// A number of an instruction as a digital state: whole values from 0 to
// the largest unsigned; anything else (negative, not a number, too large)
// is 0.
uint32_t zdaq_command_state(double value) {
  // Written as !(value >= 0) because comparisons with NaN are false, which sends NaN to 0 as well.
  // The upper test matters because converting a double beyond the range is undefined. A fraction
  // is cut off: 2.7 gives 2.
  if (!(value >= 0) || value > 4294967295.0) return 0;
  return static_cast<uint32_t>(value);
}

// The numbers of an argument (blanks or commas between them).
ZQ_Ref<KOF_Double_Array> zdaq_command_numbers(const char *argument) {
  ZQ_Ref<KOF_Double_Array> values(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(4)));
  ZQ_Ref<KOF_String> text(KOF_new_string(argument ? argument : ""));
  HK_Point_Data_Text::HK_read_text_into_values_mode(text.get(), values.get(), HK_POINT_TEXT_MODE_PLAIN);
  return values;
}

// Sets the first slots of the configuration's analog output voltages.
void zdaq_command_set_analog(ZDAQ_DAQ_Device_Configuration *configuration, const double *values, uint32_t count) {
  // Slots past `count` keep what the configuration already held. With one value, 1.5, the first
  // voltage becomes 1.5 and the second stays as copied from the live record.
  if (!configuration) return;
  configuration->set_ZDAQ_feedback_type(ZDAQ_FEEDBACK_DIRECT);
  KOF_Double_Array *voltages = configuration->get_ZDAQ_analog_output_low_voltages();
  const uint32_t n = std::min<uint32_t>(count, 2);
  for (uint32_t i = 0; voltages && i < n && i < voltages->length; ++i) voltages->elements[i] = values[i];
}

// Sets the first digital output values (as many as the configuration has).
void zdaq_command_set_digital(ZDAQ_DAQ_Device_Configuration *configuration, const uint32_t *states, uint32_t count) {
  // Three bounds apply: the values given, the configuration's number of outputs and the array's
  // real length. The smallest wins, and outputs beyond it keep their states.
  if (!configuration) return;
  configuration->set_ZDAQ_does_update_digital_output(1);
  KOF_Unsigned_Array *values = configuration->get_ZDAQ_digital_output_values();
  const uint32_t n = std::min(count, configuration->get_ZDAQ_number_of_digital_outputs());
  for (uint32_t i = 0; values && i < n && i < values->length; ++i) values->elements[i] = states[i];
}

// The controller's display step with its settings marked changed, so that
// the source stages the records just applied and its thread takes them.
void zdaq_command_refresh(HK_Data_Controller *controller) {
  // The changed flag has to be set before HK_update, which is the step that acts on it.
  if (!controller) return;
  controller->set_HK_settings_changed(1);
  controller->HK_update(nullptr);
}

// `length` must equal the keyword's character count, since matching compares exactly that many
// bytes. Entries must stand in the order of the ZDAQ_INSTRUCTION_ values, because the table index
// is returned as the instruction.
struct Zdaq_Instruction_Word {
  const char *keyword;
  uint32_t length;
};
// The instruction table, by index; index 0 never matches.
const Zdaq_Instruction_Word zdaq_instruction_words[ZDAQ_INSTRUCTION_COUNT] = {
    {"unknown", 7}, {"set analog outputs", 18}, {"set digital outputs", 19},
    {"stdio", 5},   {"verbose", 7},             {"quit", 4},
};

}  // namespace

// Returns the hook that was in place, so a caller can put it back later. Null restores the default
// exit.
ZDAQ_Exit_Hook ZDAQ_set_exit_hook(ZDAQ_Exit_Hook hook) {
  return zdaq_exit_hook.exchange(hook ? hook : &zdaq_default_exit);
}

// ===========================================================================
// ZDAQEX_DAQ_Command

ZQ_DEFINE_CLASS(ZDAQEX_DAQ_Command, ZQ_Root, {}, {})

ZDAQEX_DAQ_Command *ZDAQEX_DAQ_Command::KOF_init() {
  ZQ_Root::KOF_init();
  ZDAQEX_result = ZDAQEX_RESULT_NOT_STARTED;
  seconds = 0;
  // Allocated only when absent, so a repeated init does not leak the array. calloc makes every
  // channel read 0 until a row is copied.
  if (!ZDAQEX_amplitudes) ZDAQEX_amplitudes = static_cast<double *>(std::calloc(ZDAQEX_CHANNEL_SLOTS, sizeof(double)));
  ZDAQEX_circular_buffer_length = ZDAQEX_DEFAULT_CIRCULAR_BUFFER_LENGTH;
  if (!configuration_path) configuration_path = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(128));
  next_index = latest_index = 0;
  return this;
}

// Acquisition stops first, while the controller, source and row store still exist. The archive may
// outlive this object, so its link to the controller is cleared, but not if it has since been
// given another one. `unit_attributes` and `output_preferences` belong to the archive and are not
// released here.
ZDAQEX_DAQ_Command::~ZDAQEX_DAQ_Command() {
  ZDAQEX_stop();
  if (preferences_archive && preferences_archive->get_ZDAQ_data_controller() == data_controller)
    preferences_archive->set_ZDAQ_data_controller(nullptr);
  ZQ_RELEASE(data_controller);
  ZQ_RELEASE(row_store);
  ZQ_RELEASE(working_unit_attributes);
  ZQ_RELEASE(working_output_preferences);
  ZQ_RELEASE(preferences_archive);
  ZQ_RELEASE(user_facility);
  ZQ_RELEASE(configuration_path);
  std::free(ZDAQEX_amplitudes);
}

// Harmless before a run or when already stopped. Controller and source each have a run state, and
// either one still running is enough to ask for a stop.
void ZDAQEX_DAQ_Command::ZDAQEX_stop() {
  if (!data_controller) return;
  HK_Data_Source *source = data_controller->get_HK_data_source();
  if (data_controller->get_HK_run_state() != HK_RUN_STOPPED || (source && source->get_HK_run_state() != HK_RUN_STOPPED))
    data_controller->HK_stop_acquisition();
}

// Reads exactly ZDAQEX_CHANNEL_SLOTS doubles, so the caller's array must be at least that long,
// even if fewer channels are in use.
void ZDAQEX_DAQ_Command::set_ZDAQEX_amplitudes(const double *values) {
  if (!values || !ZDAQEX_amplitudes) return;
  std::memcpy(ZDAQEX_amplitudes, values, ZDAQEX_CHANNEL_SLOTS * sizeof(double));
}

void ZDAQEX_DAQ_Command::ZDAQEX_start_with_configuration_name(KOF_String *name) {
  const std::string given = zdaq_command_text(name);
  std::string root = zdaq_command_text(KOF_Resource_Directory::get_KOF_library_directory_path());
  // The library directory is already the root, so the nine characters of "/Library/" are cut from
  // the folder constant before the two are joined.
  const std::string folder = std::string(ZDAQEX_CONFIGURATION_FOLDER).substr(std::strlen("/Library/"));
  std::string path;
  // A name that leaves the configuration folder finds nothing.
  if (!root.empty() && !given.empty() && given.find('/') == std::string::npos && given != "." && given != "..")
    path = KOF_confined_path(root, folder + given);
  // A refused name leaves the path empty, and ZDAQEX_initialize then reports the missing
  // configuration. No separate error path is needed here.
  configuration_path->set_KOF_length(0);
  if (!path.empty()) configuration_path->KOF_append_c_string(KOF_C_String{path.c_str(), static_cast<uint32_t>(path.size())});
  ZDAQEX_initialize();
}

// The path is used as given, without the folder check made for names. Its text is copied out
// before the member is cleared, so passing the member's own string works too.
void ZDAQEX_DAQ_Command::ZDAQEX_start_with_configuration_path(KOF_String *path) {
  const std::string given = zdaq_command_text(path);
  configuration_path->set_KOF_length(0);
  configuration_path->KOF_append_c_string(KOF_C_String{given.c_str(), static_cast<uint32_t>(given.size())});
  ZDAQEX_initialize();
}

void ZDAQEX_DAQ_Command::ZDAQEX_initialize() {
  const std::string path = zdaq_command_text(configuration_path);
  std::error_code error;
  // The overloads taking `error` do not throw. A missing file, a directory or a file over the size
  // limit all count as unreadable, and no archive is opened for them.
  const bool readable = !path.empty() && std::filesystem::is_regular_file(path, error) &&
                        std::filesystem::file_size(path, error) <= ZDAQEX_CONFIGURATION_SIZE_LIMIT && !error;
  ZDAQ_DAQ_Preferences_Archive *archive = nullptr;
  if (readable) {
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    archive = ZDAQ_DAQ_Preferences_Archive::ZDAQ_archive_at_path(text.get());
  }
  if (!archive) {
    std::fputs("Could not find configuration file.\n", stderr);
    std::fflush(stderr);
    ZDAQEX_result = ZDAQEX_RESULT_NO_CONFIGURATION;
    return;
  }
  // Retained before the old one is released: if both are the same archive, the other order could
  // free it in between.
  archive->KOF_retain();
  ZQ_RELEASE(preferences_archive);
  preferences_archive = archive;
  unit_attributes = archive->get_ZDAQ_unit_device_attributes();
  output_preferences = archive->get_ZDAQ_output_preferences();
  ZQ_RELEASE(working_unit_attributes);
  ZQ_RELEASE(working_output_preferences);
  working_unit_attributes = zdaq_new_copy_of(unit_attributes);
  if (output_preferences)
    working_output_preferences = zdaq_new_record_like(output_preferences);
  // Points into the working record, not the live one, so it must be fetched again whenever that
  // record is replaced or copied over.
  unit_configuration = working_unit_attributes ? working_unit_attributes->get_ZDAQ_selected_configuration() : nullptr;
  ZDAQEX_run();
  ZDAQEX_result = ZDAQEX_RESULT_RUNNING;
}

// The ring capacity must match the ZDAQEX_circular_buffer_length that the reading methods use as
// their modulus, or a sample number would lead to the wrong row.
void ZDAQEX_DAQ_Command::ZDAQEX_prepare_row_store() {
  if (row_store) return;
  row_store = static_cast<HK_Backstore_Row_Store *>(
      (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(ZDAQEX_CHANNEL_SLOTS));
  row_store->set_HK_is_recording(1);
  row_store->set_HK_is_ring(1);
  row_store->set_HK_ring_capacity(ZDAQEX_circular_buffer_length);
}

// Does nothing without an archive or once a controller exists. The parts are linked and the
// settings pushed before acquisition starts, so the first samples are taken with the archive's
// settings.
void ZDAQEX_DAQ_Command::ZDAQEX_run() {
  if (!preferences_archive || data_controller) return;
  ZDAQEX_prepare_row_store();
  auto *source = static_cast<ZDAQ_DAQ_Acquisition_Source *>(
      (new ZDAQ_DAQ_Acquisition_Source)
          ->ZDAQ_init_with_data_uses_lock_preferences_archive(row_store, 1, preferences_archive));
  if (!user_facility) {
    user_facility = static_cast<ZDAQ_DAQ_User_Facilities *>(
        (new ZDAQ_DAQ_User_Facilities)->KOT_init_with_kind(KOT_FACILITY_ACQUISITION));
    user_facility->KOT_prepare_resources_mode(user_facility->get_KOF_system_type(), user_facility->get_KOF_units_mode());
  }
  data_controller = (new HK_Data_Controller)->HK_init_with_user_facility(user_facility);
  source->set_HK_controller(data_controller);
  data_controller->set_HK_data_source(source);
  // Drops the reference from creation. `source` is still used below, which relies on the
  // controller holding its own reference.
  source->KOF_release();
  data_controller->set_HK_data_repository(row_store);
  preferences_archive->set_ZDAQ_data_controller(data_controller);
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = preferences_archive->get_ZDAQ_mapping_preferences();
  if (mapping) data_controller->HK_change_acquisition_interval(mapping->get_ZDAQ_sample_interval());
  {
    // The source's lock covers just the push. The inner block ends it before acquisition starts,
    // so starting does not run with the lock held.
    Lock_Hold hold(source->get_HK_source_lock());
    data_controller->HK_push_settings_to_source();
  }
  user_facility->KOT_acquisition_service_enumerator();
  data_controller->HK_start_acquisition();
}

// Callers hold the store's flush lock, so columns cannot change under the copy. Every slot is
// written: with 3 channels, slots from 3 on become 0, as does a column too short for `position`,
// so no value from an earlier row stays behind.
void ZDAQEX_DAQ_Command::zdaqex_copy_row(uint32_t position) {
  seconds = row_store->times && position < row_store->times->length ? row_store->times->elements[position] : 0;
  KOF_Double_Array **columns = row_store->get_HK_channel_arrays();
  const uint32_t channels = std::min(row_store->get_HK_channel_count(), ZDAQEX_CHANNEL_SLOTS);
  for (uint32_t c = 0; c < ZDAQEX_CHANNEL_SLOTS; ++c) {
    KOF_Double_Array *column = c < channels && columns ? columns[c] : nullptr;
    ZDAQEX_amplitudes[c] = column && position < column->length ? column->elements[position] : 0;
  }
}

// Leaves the previous values alone when no row is stored yet, and does not move `next_index`, so
// it can be mixed with sequential reading.
void ZDAQEX_DAQ_Command::ZDAQEX_update_to_last_values() {
  if (!row_store) return;
  Lock_Hold hold(row_store->get_HK_flush_lock());
  row_store->HK_flush_pending_rows();
  if (row_store->stored_count() == 0) return;
  // Sample numbers keep growing while positions wrap: in a ring of 1000 rows, sample 2345 lies at
  // 345. If that position is not filled, the store's newest row is taken.
  const uint32_t position = row_store->get_HK_sample_number() % ZDAQEX_circular_buffer_length;
  zdaqex_copy_row(position < row_store->stored_count() ? position : row_store->newest_position());
}

// Returns 1 with the row copied, or 0 when nothing new is there, so a caller can loop until 0.
// `latest_index` is inclusive: latest 4 and next 4 still yields a row, next 5 does not.
uint8_t ZDAQEX_DAQ_Command::ZDAQEX_update_to_next_values() {
  if (!row_store) return 0;
  Lock_Hold hold(row_store->get_HK_flush_lock());
  row_store->HK_flush_pending_rows();
  latest_index = row_store->get_HK_sample_number();
  if (row_store->stored_count() == 0 || latest_index < next_index) return 0;
  const uint32_t position = next_index % ZDAQEX_circular_buffer_length;
  // The index is not advanced here, so the same row is tried again on the next call.
  if (position >= row_store->stored_count()) return 0;
  zdaqex_copy_row(position);
  ++next_index;
  return 1;
}

double ZDAQEX_DAQ_Command::ZDAQEX_amplitude_at_index(uint32_t index) {
  return index < ZDAQEX_CHANNEL_SLOTS && ZDAQEX_amplitudes ? ZDAQEX_amplitudes[index] : 0;
}

// Uses the latest index seen by the last ZDAQEX_update_to_next_values, without asking the store.
// The test keeps the unsigned subtraction from wrapping: latest 4 and next 5 gives 0.
uint32_t ZDAQEX_DAQ_Command::ZDAQEX_backlog_length() {
  return latest_index < next_index ? 0 : latest_index - next_index;
}

// Callers have checked both records. Derived values are worked out first so that the archive
// receives a consistent record, and the refresh comes last so that the controller sees the applied
// one.
void ZDAQEX_DAQ_Command::zdaqex_apply_unit_copy() {
  working_unit_attributes->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_apply_device_record_from(unit_attributes, working_unit_attributes);
  zdaq_command_refresh(data_controller);
}

void ZDAQEX_DAQ_Command::ZDAQEX_update_analog_output_with_voltage_1_voltage_2(float voltage_1, float voltage_2) {
  if (!working_unit_attributes || !unit_attributes) return;
  // Starting from the live record keeps settings changed elsewhere since the last call; an old
  // working copy would put its stale values back.
  working_unit_attributes->ZDAQ_copy_from(unit_attributes);
  unit_configuration = working_unit_attributes->get_ZDAQ_selected_configuration();
  const double values[2] = {voltage_1, voltage_2};
  zdaq_command_set_analog(unit_configuration, values, 2);
  zdaqex_apply_unit_copy();
}

void ZDAQEX_DAQ_Command::ZDAQEX_update_digital_output_with_states_length(const int32_t *states, uint32_t length) {
  // Null states are accepted with length 0, which still switches digital updating on. Negative
  // states become 0: {1, -1, 5} is sent as {1, 0, 5}.
  if (!working_unit_attributes || !unit_attributes || (!states && length)) return;
  working_unit_attributes->ZDAQ_copy_from(unit_attributes);
  unit_configuration = working_unit_attributes->get_ZDAQ_selected_configuration();
  std::vector<uint32_t> values(length);
  for (uint32_t i = 0; i < length; ++i) values[i] = states[i] < 0 ? 0u : static_cast<uint32_t>(states[i]);
  zdaq_command_set_digital(unit_configuration, values.data(), length);
  zdaqex_apply_unit_copy();
}

// ===========================================================================
// ZDAQ_DAQ_Command_Interpreter

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Command_Interpreter, ZQ_Root, {}, {})

ZDAQ_DAQ_Command_Interpreter *ZDAQ_DAQ_Command_Interpreter::ZDAQ_init_with_archive_data_controller(
    ZDAQ_DAQ_Preferences_Archive *archive, HK_Data_Controller *controller) {
  // Archive and controller may be null; the setters and the apply step test for what they need.
  // The device type is read once here, so a later change in the archive does not reach this
  // interpreter.
  ZQ_Root::KOF_init();
  if (archive) archive->KOF_retain();
  if (controller) controller->KOF_retain();
  preferences_archive = archive;
  data_controller = controller;
  ZDAQ_DAQ_Main_Preferences *main = archive ? archive->get_ZDAQ_main_preferences() : nullptr;
  device_type = main ? main->get_ZDAQ_device_type() : 0;
  unit_attributes = archive ? archive->get_ZDAQ_unit_device_attributes() : nullptr;
  output_preferences = archive ? archive->get_ZDAQ_output_preferences() : nullptr;
  working_unit_attributes = zdaq_new_copy_of(unit_attributes);
  // Made at its class defaults and not yet copied; ZDAQ_set_stdio fills it from the live record
  // before editing.
  if (output_preferences)
    working_output_preferences = zdaq_new_record_like(output_preferences);
  unit_configuration = working_unit_attributes ? working_unit_attributes->get_ZDAQ_selected_configuration() : nullptr;
  unit_change_pending = output_change_pending = verbose = 0;
  instruction_count = ZDAQ_INSTRUCTION_COUNT;
  return this;
}

ZDAQ_DAQ_Command_Interpreter::~ZDAQ_DAQ_Command_Interpreter() {
  ZQ_RELEASE(working_unit_attributes);
  ZQ_RELEASE(working_output_preferences);
  ZQ_RELEASE(data_controller);
  ZQ_RELEASE(preferences_archive);
}

// A blank is remembered and written only ahead of the next character, which drops leading and
// trailing ones and joins runs. "  set   analog outputs 1 " becomes "set analog outputs 1". The
// caller owns the returned string.
KOF_String *ZDAQ_DAQ_Command_Interpreter::ZDAQ_new_normalised_line_length(const char *line, uint32_t length) {
  std::string out;
  out.reserve(length);
  bool blank = false;
  for (uint32_t i = 0; line && i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\0') break;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(c);
  }
  return KOF_new_string(out);
}

// Expects a normalised line, since keywords hold single blanks, and matches case exactly. `start`
// receives the argument's offset, or `length` when there is none: "stdio off" gives 6, "quit"
// gives 4.
uint32_t ZDAQ_DAQ_Command_Interpreter::ZDAQ_instruction_of_line_length_start(const char *line, uint32_t length, uint32_t *start) {
  if (start) *start = length;
  for (uint32_t i = 1; i < ZDAQ_INSTRUCTION_COUNT; ++i) {
    const Zdaq_Instruction_Word &word = zdaq_instruction_words[i];
    if (length < word.length || std::memcmp(line, word.keyword, word.length) != 0) continue;
    // A whole word only: "quitting" is not "quit".
    if (length > word.length && line[word.length] != ' ') continue;
    if (start) *start = length > word.length ? word.length + 1 : length;
    return i;
  }
  return ZDAQ_INSTRUCTION_UNKNOWN;
}

void ZDAQ_DAQ_Command_Interpreter::ZDAQ_interpret_line(const char *line) {
  if (!line || !*line) return;
  // The scan stops one character past the limit, enough to tell a line that just fits from one too
  // long without reading all of it.
  const size_t raw = strnlen(line, ZDAQ_INSTRUCTION_LINE_LIMIT + 1);
  if (raw > ZDAQ_INSTRUCTION_LINE_LIMIT) {
    zdaq_command_print("Instruction too long, ignored.\n");
    return;
  }
  ZQ_Ref<KOF_String> normal(ZDAQ_new_normalised_line_length(line, static_cast<uint32_t>(raw)));
  const std::string text = zdaq_command_text(normal.get());
  if (text.empty()) return;
  uint32_t start = 0;
  const uint32_t instruction = ZDAQ_instruction_of_line_length_start(text.data(), static_cast<uint32_t>(text.size()), &start);
  if (instruction == ZDAQ_INSTRUCTION_UNKNOWN) {
    zdaq_command_print("Unidentified instruction: [" + text + "]\n");
    ZDAQ_apply_pending_changes();
    return;
  }
  const std::string rest = start < text.size() ? text.substr(start) : std::string();
  // Null means no argument. The output setters then do nothing, while stdio and verbose take it as
  // "on".
  const char *argument = start < text.size() ? rest.c_str() : nullptr;
  switch (instruction) {
    case ZDAQ_INSTRUCTION_SET_ANALOG_OUTPUTS: ZDAQ_set_analog_outputs(argument); break;
    case ZDAQ_INSTRUCTION_SET_DIGITAL_OUTPUTS: ZDAQ_set_digital_outputs(argument); break;
    case ZDAQ_INSTRUCTION_STDIO: ZDAQ_set_stdio(argument); break;
    case ZDAQ_INSTRUCTION_VERBOSE: ZDAQ_set_verbose(argument); break;
    case ZDAQ_INSTRUCTION_QUIT:
      if (verbose) zdaq_command_print("Quitting.\n");
      std::fflush(stdout);
      // The default hook does not return. A replacement may, and control then goes on to the
      // pending changes like after any other instruction.
      zdaq_exit_hook.load()(0);
      break;
    default: break;
  }
  ZDAQ_apply_pending_changes();
}

// Overwrites edits not yet applied, so ZDAQ_interpret_line applies changes after each instruction
// rather than gathering several.
void ZDAQ_DAQ_Command_Interpreter::zdaq_copy_unit_record() {
  if (!working_unit_attributes || !unit_attributes) return;
  working_unit_attributes->ZDAQ_copy_from(unit_attributes);
  unit_configuration = working_unit_attributes->get_ZDAQ_selected_configuration();
}

void ZDAQ_DAQ_Command_Interpreter::ZDAQ_set_analog_outputs(const char *argument) {
  if (device_type != ZDAQ_DEVICE_TYPE_UNIT || !argument) return;
  ZQ_Ref<KOF_Double_Array> values = zdaq_command_numbers(argument);
  // Only numbers are voltages: "nan" and infinities are left out.
  uint32_t kept = 0;
  // Compacts in place; `kept` never passes `i`, so no unread value is overwritten. Later numbers
  // move up: "nan 2 3" sets the first output to 2 and the second to 3. From here `kept`, not the
  // array's length, is the valid count.
  for (uint32_t i = 0; i < values->length; ++i)
    if (std::isfinite(values->elements[i])) values->elements[kept++] = values->elements[i];
  zdaq_copy_unit_record();
  const uint32_t count = std::min<uint32_t>(kept, 2);
  zdaq_command_set_analog(unit_configuration, values->elements, count);
  if (verbose) {
    std::string said = "Setting analog outputs to:";
    char number[64];
    for (uint32_t i = 0; i < count; ++i) {
      std::snprintf(number, sizeof number, " %g", values->elements[i]);
      said += number;
    }
    zdaq_command_print(said + ".\n");
  }
  unit_change_pending = 1;
}

void ZDAQ_DAQ_Command_Interpreter::ZDAQ_set_digital_outputs(const char *argument) {
  if (device_type != ZDAQ_DEVICE_TYPE_UNIT || !argument) return;
  ZQ_Ref<KOF_Double_Array> values = zdaq_command_numbers(argument);
  zdaq_copy_unit_record();
  const uint32_t limit = unit_configuration ? unit_configuration->get_ZDAQ_number_of_digital_outputs() : 0;
  // Cut to the configuration's outputs before the vector is sized, so surplus numbers are ignored
  // and the verbose reply lists just the states in use.
  const uint32_t count = std::min(values->length, limit);
  std::vector<uint32_t> states(count);
  for (uint32_t i = 0; i < count; ++i) states[i] = zdaq_command_state(values->elements[i]);
  zdaq_command_set_digital(unit_configuration, states.data(), count);
  if (verbose) {
    std::string said = "Setting digital outputs to:";
    for (uint32_t state : states) said += " " + std::to_string(state);
    zdaq_command_print(said + ".\n");
  }
  unit_change_pending = 1;
}

void ZDAQ_DAQ_Command_Interpreter::ZDAQ_set_stdio(const char *argument) {
  if (!working_output_preferences || !output_preferences) return;
  working_output_preferences->ZDAQ_copy_from(output_preferences);
  const std::string given = argument ? argument : "";
  // Only "off" stops the output. Any other word, or none, turns it on, and the format changes just
  // for "ascii" and "binary"; plain "stdio" keeps the current one.
  if (given == "off") {
    working_output_preferences->set_ZDAQ_does_output_to_stdout(0);
  } else {
    working_output_preferences->set_ZDAQ_does_output_to_stdout(1);
    if (given == "ascii") working_output_preferences->set_ZDAQ_stdout_format(ZDAQ_STDOUT_TEXT);
    if (given == "binary") working_output_preferences->set_ZDAQ_stdout_format(ZDAQ_STDOUT_BINARY);
  }
  output_change_pending = 1;
}

// Takes effect at once, with no record to apply. Anything but "on" or no argument turns it off,
// without a reply.
void ZDAQ_DAQ_Command_Interpreter::ZDAQ_set_verbose(const char *argument) {
  const std::string given = argument ? argument : "";
  if (given.empty() || given == "on") {
    verbose = 1;
    zdaq_command_print("Setting Verbose On.\n");
  } else {
    verbose = 0;
  }
}

// A flag is cleared only once its record has been handled, so it stays set if the working record
// is missing. One refresh serves both kinds of change, and none is made when nothing was applied.
void ZDAQ_DAQ_Command_Interpreter::ZDAQ_apply_pending_changes() {
  bool applied = false;
  if (unit_change_pending && working_unit_attributes) {
    working_unit_attributes->ZDAQ_update_derived_values();
    if (preferences_archive) preferences_archive->ZDAQ_apply_device_record_from(unit_attributes, working_unit_attributes);
    unit_change_pending = 0;
    applied = true;
  }
  if (output_change_pending && working_output_preferences) {
    working_output_preferences->ZDAQ_update_derived_values();
    if (preferences_archive) preferences_archive->ZDAQ_apply_record_from(output_preferences, working_output_preferences);
    output_change_pending = 0;
    applied = true;
  }
  if (applied) zdaq_command_refresh(data_controller);
}

uint32_t ZDAQ_DAQ_Command_Interpreter::ZDAQ_interpret_stream(FILE *stream) {
  if (!stream) return 0;
  uint32_t lines = 0;
  std::string line;
  bool too_long = false;
  for (int c = std::fgetc(stream);; c = std::fgetc(stream)) {
    if (c == EOF || c == '\n') {
      // End of input right after a line end is not another line: "a\n" counts 1. A last line
      // without a line end is still interpreted, and blank or overlong lines count too, so
      // "a\n\nb" gives 3.
      if (c == EOF && line.empty() && !too_long) break;
      ++lines;
      if (too_long) zdaq_command_print("Instruction too long, ignored.\n");
      else ZDAQ_interpret_line(line.c_str());
      line.clear();
      too_long = false;
      if (c == EOF) break;
      continue;
    }
    // The rest of an overlong line is read and dropped up to its line end, so its tail is not
    // taken for a new instruction and memory use stays bounded.
    if (too_long) continue;
    // A NUL inside a line ends the line's text as C strings end it.
    if (line.size() >= ZDAQ_INSTRUCTION_LINE_LIMIT) too_long = true;
    else line += static_cast<char>(c);
  }
  return lines;
}

// Acts in mode 1 alone, where it asks both classes for their records; other modes return at once.
void ZDAQ_command_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQEX_DAQ_Command::KOF_class_record();
  ZDAQ_DAQ_Command_Interpreter::KOF_class_record();
}

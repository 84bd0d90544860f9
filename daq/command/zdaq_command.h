// Headless acquisition for programs: ZDAQEX_DAQ_Command sets a complete
// acquisition up from a configuration (a preferences archive file), keeps
// its rows in a circular row store and lets its caller poll the newest or
// the next unread scan and set a unit device's outputs;
// ZDAQ_DAQ_Command_Interpreter runs text instructions, one per line, that
// set those outputs, switch the scan output on standard output and its
// format, switch verbose replies on, or end the process.
//
// Instruction lines are outside input: a keyword matches only as a whole
// word (followed by the end of the line or a blank), a line is at most
// ZDAQ_INSTRUCTION_LINE_LIMIT bytes, and "quit" ends the process through
// an exit hook that tests replace.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdio>

class HK_Backstore_Row_Store;
class HK_Data_Controller;
class KOF_String;
class ZDAQ_DAQ_Device_Configuration;
class ZDAQ_DAQ_Output_Preferences;
class ZDAQ_DAQ_Preferences_Archive;
class ZDAQ_DAQ_Unit_Device_Attributes;
class ZDAQ_DAQ_User_Facilities;

// Channel slots of the command's row store and amplitudes.
inline constexpr uint32_t ZDAQEX_CHANNEL_SLOTS = 64;
inline constexpr uint32_t ZDAQEX_DEFAULT_CIRCULAR_BUFFER_LENGTH = 10000;
// Where named configurations live (under the run root's library folder).
inline constexpr const char *ZDAQEX_CONFIGURATION_FOLDER = "/Library/Quorvel/Configuration/daq_command/";
// Configuration files larger than this are refused unread.
inline constexpr uint64_t ZDAQEX_CONFIGURATION_SIZE_LIMIT = 16u * 1024u * 1024u;
// Longest instruction line taken (bytes, without its line end).
inline constexpr uint32_t ZDAQ_INSTRUCTION_LINE_LIMIT = 1024;

enum ZDAQEX_Result : int32_t {
  ZDAQEX_RESULT_RUNNING = 0,
  ZDAQEX_RESULT_NO_CONFIGURATION = 1,
  ZDAQEX_RESULT_NOT_STARTED = 2,
};

// The instruction table's indexes.
enum ZDAQ_Instruction : uint32_t {
  ZDAQ_INSTRUCTION_UNKNOWN = 0,
  ZDAQ_INSTRUCTION_SET_ANALOG_OUTPUTS = 1,
  ZDAQ_INSTRUCTION_SET_DIGITAL_OUTPUTS = 2,
  ZDAQ_INSTRUCTION_STDIO = 3,
  ZDAQ_INSTRUCTION_VERBOSE = 4,
  ZDAQ_INSTRUCTION_QUIT = 5,
  ZDAQ_INSTRUCTION_COUNT = 6,
};
// Formats of the scan lines on standard output.
inline constexpr uint32_t ZDAQ_STDOUT_TEXT = 0;
inline constexpr uint32_t ZDAQ_STDOUT_BINARY = 1;
// Feedback type that writes the configured output voltages directly.
inline constexpr uint32_t ZDAQ_FEEDBACK_DIRECT = 2;

// How "quit" ends the process (by default at once, the standard streams
// flushed); nil restores the default.
typedef void (*ZDAQ_Exit_Hook)(int status);
ZDAQ_Exit_Hook ZDAQ_set_exit_hook(ZDAQ_Exit_Hook hook);

class ZDAQEX_DAQ_Command : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQEX_DAQ_Command)

 public:
  int32_t ZDAQEX_result = ZDAQEX_RESULT_NOT_STARTED;
  double seconds = 0;  // ZDAQEX_seconds is the operation answering it
  double *ZDAQEX_amplitudes = nullptr;  // owned, ZDAQEX_CHANNEL_SLOTS entries
  uint32_t ZDAQEX_circular_buffer_length = ZDAQEX_DEFAULT_CIRCULAR_BUFFER_LENGTH;
  KOF_String *configuration_path = nullptr;  // owned
  HK_Data_Controller *data_controller = nullptr;  // owned
  HK_Backstore_Row_Store *row_store = nullptr;    // owned
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;  // retained
  ZDAQ_DAQ_Unit_Device_Attributes *unit_attributes = nullptr;   // the archive's
  ZDAQ_DAQ_Output_Preferences *output_preferences = nullptr;    // the archive's
  ZDAQ_DAQ_Unit_Device_Attributes *working_unit_attributes = nullptr;  // owned copy
  ZDAQ_DAQ_Device_Configuration *unit_configuration = nullptr;         // of the copy
  ZDAQ_DAQ_Output_Preferences *working_output_preferences = nullptr;   // owned copy
  uint32_t next_index = 0;
  uint32_t latest_index = 0;
  ZDAQ_DAQ_User_Facilities *user_facility = nullptr;  // owned

  ZDAQEX_DAQ_Command *KOF_init() override;
  // The named configuration in the configuration folder (a plain name:
  // one that would leave the folder is refused as missing).
  virtual void ZDAQEX_start_with_configuration_name(KOF_String *name);
  virtual void ZDAQEX_start_with_configuration_path(KOF_String *path);
  // Reads the configuration and runs; a missing or unreadable file writes
  // "Could not find configuration file.\n" to standard error and sets the
  // result to 1.
  virtual void ZDAQEX_initialize();
  virtual void ZDAQEX_run();
  // The circular row store of 64 channel slots, recording (step 1 of run).
  virtual void ZDAQEX_prepare_row_store();
  virtual void ZDAQEX_update_to_last_values();
  virtual uint8_t ZDAQEX_update_to_next_values();
  double ZDAQEX_seconds() const { return seconds; }
  virtual double ZDAQEX_amplitude_at_index(uint32_t index);
  virtual uint32_t ZDAQEX_backlog_length();
  virtual void ZDAQEX_update_analog_output_with_voltage_1_voltage_2(float voltage_1, float voltage_2);
  virtual void ZDAQEX_update_digital_output_with_states_length(const int32_t *states, uint32_t length);
  // The data controller's source stops (its thread joined).
  virtual void ZDAQEX_stop();

  int32_t get_ZDAQEX_result() const { return ZDAQEX_result; }
  void set_ZDAQEX_result(int32_t value) { ZDAQEX_result = value; }
  double get_ZDAQEX_seconds() const { return seconds; }
  void set_ZDAQEX_seconds(double value) { seconds = value; }
  double *get_ZDAQEX_amplitudes() const { return ZDAQEX_amplitudes; }
  // Copies ZDAQEX_CHANNEL_SLOTS values.
  void set_ZDAQEX_amplitudes(const double *values);
  uint32_t get_ZDAQEX_circular_buffer_length() const { return ZDAQEX_circular_buffer_length; }
  void set_ZDAQEX_circular_buffer_length(uint32_t value) { ZDAQEX_circular_buffer_length = value ? value : 1; }
  KOF_String *get_ZDAQEX_configuration_path() const { return configuration_path; }
  HK_Data_Controller *get_ZDAQEX_data_controller() const { return data_controller; }
  HK_Backstore_Row_Store *get_ZDAQEX_row_store() const { return row_store; }
  ZDAQ_DAQ_Preferences_Archive *get_ZDAQEX_preferences_archive() const { return preferences_archive; }
  ZDAQ_DAQ_User_Facilities *get_ZDAQEX_user_facility() const { return user_facility; }
  uint32_t get_ZDAQEX_next_index() const { return next_index; }
  uint32_t get_ZDAQEX_latest_index() const { return latest_index; }

 protected:
  ~ZDAQEX_DAQ_Command() override;

 private:
  void zdaqex_copy_row(uint32_t position);
  void zdaqex_apply_unit_copy();
};

class ZDAQ_DAQ_Command_Interpreter : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Command_Interpreter)

 public:
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;  // retained
  HK_Data_Controller *data_controller = nullptr;                // retained
  ZDAQ_DAQ_Unit_Device_Attributes *unit_attributes = nullptr;   // the archive's
  ZDAQ_DAQ_Output_Preferences *output_preferences = nullptr;    // the archive's
  ZDAQ_DAQ_Unit_Device_Attributes *working_unit_attributes = nullptr;  // owned copy
  ZDAQ_DAQ_Device_Configuration *unit_configuration = nullptr;         // of the copy
  ZDAQ_DAQ_Output_Preferences *working_output_preferences = nullptr;   // owned copy
  uint32_t device_type = 0;
  uint8_t unit_change_pending = 0;
  uint8_t output_change_pending = 0;
  uint8_t verbose = 0;
  uint32_t instruction_count = ZDAQ_INSTRUCTION_COUNT;

  virtual ZDAQ_DAQ_Command_Interpreter *ZDAQ_init_with_archive_data_controller(ZDAQ_DAQ_Preferences_Archive *archive,
                                                                               HK_Data_Controller *controller);
  // Normalises the line, finds its instruction and runs it.
  virtual void ZDAQ_interpret_line(const char *line);
  virtual void ZDAQ_set_analog_outputs(const char *argument);
  virtual void ZDAQ_set_digital_outputs(const char *argument);
  virtual void ZDAQ_set_stdio(const char *argument);
  virtual void ZDAQ_set_verbose(const char *argument);
  virtual void ZDAQ_apply_pending_changes();
  // Interprets the stream's lines until its end; a line longer than the
  // limit is skipped whole with a note on standard output. Answers the
  // number of lines read.
  virtual uint32_t ZDAQ_interpret_stream(FILE *stream);

  // The instruction a normalised line begins with as a whole word
  // (ZDAQ_INSTRUCTION_UNKNOWN for none); the argument's offset in *start.
  static uint32_t ZDAQ_instruction_of_line_length_start(const char *line, uint32_t length, uint32_t *start);
  // Leading blanks dropped, runs of white space made one blank, trailing
  // ones dropped.
  static KOF_String *ZDAQ_new_normalised_line_length(const char *line, uint32_t length);

  ZDAQ_DAQ_Preferences_Archive *get_ZDAQ_preferences_archive() const { return preferences_archive; }
  HK_Data_Controller *get_ZDAQ_data_controller() const { return data_controller; }
  ZDAQ_DAQ_Unit_Device_Attributes *get_ZDAQ_unit_attributes() const { return unit_attributes; }
  ZDAQ_DAQ_Output_Preferences *get_ZDAQ_output_preferences() const { return output_preferences; }
  ZDAQ_DAQ_Unit_Device_Attributes *get_ZDAQ_working_unit_attributes() const { return working_unit_attributes; }
  ZDAQ_DAQ_Device_Configuration *get_ZDAQ_unit_configuration() const { return unit_configuration; }
  ZDAQ_DAQ_Output_Preferences *get_ZDAQ_working_output_preferences() const { return working_output_preferences; }
  uint32_t get_ZDAQ_device_type() const { return device_type; }
  void set_ZDAQ_device_type(uint32_t value) { device_type = value; }
  uint8_t get_ZDAQ_unit_change_pending() const { return unit_change_pending; }
  uint8_t get_ZDAQ_output_change_pending() const { return output_change_pending; }
  uint8_t get_ZDAQ_verbose() const { return verbose; }
  void set_ZDAQ_verbose(uint8_t value) { verbose = value; }
  uint32_t get_ZDAQ_instruction_count() const { return instruction_count; }

 protected:
  ~ZDAQ_DAQ_Command_Interpreter() override;

 private:
  void zdaq_copy_unit_record();
};

void ZDAQ_command_class_setup(int32_t mode);

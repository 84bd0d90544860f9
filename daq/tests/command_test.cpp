// The command interface: the interpreter's instructions (normalised lines,
// whole-word keywords, the outputs, the scan output switch, verbose, quit
// through the exit hook), the command's polling of the circular row store,
// a missing configuration, and a child process that runs an acquisition of
// the simulation unit and takes its instructions on standard input.
#include "daq/command/zdaq_command.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Exercises the instruction interpreter and the command object inside the test process, then the
// whole program in a child process. The in-process tests give the interpreter an archive and no
// data controller, capture what it prints by redirecting the stream's descriptor, and let a
// recording hook stand in for process exit. The polling test fills the command's row store by hand
// and steps through it. The child tests save the same simulation archive to a temporary folder,
// start the program on that path and talk to it over two pipes.
extern char **environ;

namespace {

// What the function wrote on one of the standard streams.
std::string zdaqt_captured(FILE *stream, const std::function<void()> &run) {
  // Text already buffered must reach the real stream before the descriptor is swapped, or it would
  // end up in the captured result.
  std::fflush(stream);
  char name[] = "/tmp/zdaq_command_capture_XXXXXX";
  const int file = mkstemp(name);
  // A duplicate of the original descriptor is kept, because dup2 closes the one it replaces and
  // nothing else would lead back to it.
  const int saved = dup(fileno(stream));
  dup2(file, fileno(stream));
  run();
  // This flush has to come before the descriptor is restored. Otherwise buffered output would go
  // to the original stream and be missing from the result.
  std::fflush(stream);
  dup2(saved, fileno(stream));
  close(saved);
  // Reading by name opens a fresh position at the start of the file, while the descriptor used for
  // writing stands at its end.
  std::ifstream in(name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  close(file);
  unlink(name);
  return text;
}

// Exit statuses in the order they were asked for. The list is at namespace scope because the hook
// is a plain function pointer and carries no context.
std::vector<int> zdaqt_exits;
void zdaqt_record_exit(int status) { zdaqt_exits.push_back(status); }

// Puts the recording hook in place for one test and restores the earlier hook on every way out, a
// failed ASSERT included. The member initialiser runs before the constructor body, so the hook is
// already installed when the list is cleared.
struct Zdaqt_Exit_Scope {
  ZDAQ_Exit_Hook previous = ZDAQ_set_exit_hook(&zdaqt_record_exit);
  Zdaqt_Exit_Scope() { zdaqt_exits.clear(); }
  ~Zdaqt_Exit_Scope() { ZDAQ_set_exit_hook(previous); }
};

// An archive whose unit device record selects the first simulation unit,
// with two digital outputs; scans every 10 ms; index, time and the first
// two channels on standard output when it is on (off at first).
ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> zdaqt_simulation_archive() {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_UNIT);
  ZDAQ_DAQ_Unit_Device_Attributes *unit = archive->get_ZDAQ_unit_device_attributes();
  // This configuration serves as a pattern. The unit record answers with the element it holds
  // itself, and the later settings must go to that element to be seen through the archive.
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> made(ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration());
  ZQ_Ref<KOF_String> name(KOF_new_string("Simulation Unit 1"));
  made->set_ZDAQ_unit_name(name.get());
  auto *kept = static_cast<ZDAQ_DAQ_Device_Configuration *>(unit->ZDAQ_configuration_for_configuration(static_cast<ZDAQ_DAQ_Device_Configuration *>(made.get())));
  // The selection has to be an element of the record's own list, so the kept configuration is
  // passed and not the pattern.
  unit->set_ZDAQ_selected_configuration(kept);
  // The output count and the length of the value array below agree. The digital output test relies
  // on both being 2.
  kept->set_ZDAQ_number_of_digital_outputs(2);
  {
    auto *states = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(2));
    kept->set_ZDAQ_digital_output_values(states);
    // Gives up the reference that creation left with this function. Tests later reach the values
    // through the configuration's getter.
    states->KOF_release();
  }
  // Runs after the selection and its output count are set, since derived values depend on the
  // selected configuration.
  unit->ZDAQ_update_derived_values();
  archive->get_ZDAQ_mapping_preferences()->set_ZDAQ_sample_interval({0, 10000000});
  ZDAQ_DAQ_Output_Preferences *output = archive->get_ZDAQ_output_preferences();
  output->set_ZDAQ_does_output_to_stdout(0);
  output->set_ZDAQ_index_stdout_state(1);
  output->set_ZDAQ_second_stdout_state(1);
  KOF_Unsigned_Array *states = output->get_ZDAQ_channel_stdout_states();
  // Two channels on, together with the index and the time, fix the size of a binary record. The
  // child test counts on 4 + 8 + 2 * 8 = 28 bytes, so a change here must be matched there.
  for (uint32_t i = 0; i < states->length; ++i) states->elements[i] = i < 2 ? 1 : 0;
  return archive;
}

// The pointer is borrowed from the archive, which must outlive it. Tests call this again after an
// instruction instead of keeping an old pointer.
ZDAQ_DAQ_Device_Configuration *zdaqt_selected(ZDAQ_DAQ_Preferences_Archive *archive) {
  return archive->get_ZDAQ_unit_device_attributes()->get_ZDAQ_selected_configuration();
}

// Without a data controller no acquisition is running, so an instruction's effect can be read
// straight from the archive. The reference object takes over the reference that creation gives.
ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> zdaqt_interpreter(ZDAQ_DAQ_Preferences_Archive *archive) {
  return ZQ_Ref<ZDAQ_DAQ_Command_Interpreter>(
      (new ZDAQ_DAQ_Command_Interpreter)->ZDAQ_init_with_archive_data_controller(archive, nullptr));
}

}  // namespace

// Blanks at both ends are dropped and runs of spaces and tabs inside become one space, so "  hello
// \t  there  " is reported as "hello there". A word that merely begins with a keyword, such as
// "quitting", must not trigger it, and a blank line prints nothing.
TEST(ZdaqCommandInterpreter, LinesAreNormalisedAndKeywordsMatchAsWholeWords) {
  Zdaqt_Exit_Scope exits;
  struct Case {
    const char *line;
    const char *said;
  } cases[] = {
      {"hello", "Unidentified instruction: [hello]\n"},
      {"  hello \t  there  ", "Unidentified instruction: [hello there]\n"},
      {"quitting", "Unidentified instruction: [quitting]\n"},
      {"stdiox", "Unidentified instruction: [stdiox]\n"},
      {"verbosely", "Unidentified instruction: [verbosely]\n"},
      {"unknown", "Unidentified instruction: [unknown]\n"},
      {"", ""},
      {" \t ", ""},
  };
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> interpreter = zdaqt_interpreter(archive.get());
  EXPECT_EQ(interpreter->get_ZDAQ_instruction_count(), 6u);
  for (const Case &c : cases) {
    EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line(c.line); }), c.said) << c.line;
  }
  // Checked before the real quit, so that an exit wrongly caused by "quitting" would show here.
  EXPECT_TRUE(zdaqt_exits.empty());
  EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line(" quit "); }), "");
  // Exactly one exit with status 0 is recorded. The hook returns, so the test carries on after the
  // instruction.
  EXPECT_EQ(zdaqt_exits, std::vector<int>{0});
}

// The rows of the table build on each other, because one archive serves them all. "6" alone
// replaces the first voltage and leaves the 4 from the row before, giving 6 and 4, and a line
// without values changes neither.
TEST(ZdaqCommandInterpreter, AnalogAndDigitalOutputsReachTheArchiveOnlyForAUnitDevice) {
  Zdaqt_Exit_Scope exits;
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> interpreter = zdaqt_interpreter(archive.get());
  ZDAQ_DAQ_Device_Configuration *selected = zdaqt_selected(archive.get());
  ASSERT_NE(selected, nullptr);
  KOF_Double_Array *voltages = selected->get_ZDAQ_analog_output_low_voltages();
  ASSERT_GE(voltages->length, 2u);
  struct Case {
    const char *line;
    double first, second;
  } cases[] = {
      {"   set  analog \t outputs   1.5   2.5  ", 1.5, 2.5},
      {"set analog outputs 3 4 5", 3, 4},
      {"set analog outputs 6", 6, 4},
      {"set analog outputs", 6, 4},
  };
  for (const Case &c : cases) {
    interpreter->ZDAQ_interpret_line(c.line);
    // The configuration and its array are fetched again after each line, so the checks do not rest
    // on pointers taken before the instruction ran.
    selected = zdaqt_selected(archive.get());
    voltages = selected->get_ZDAQ_analog_output_low_voltages();
    EXPECT_EQ(voltages->elements[0], c.first) << c.line;
    EXPECT_EQ(voltages->elements[1], c.second) << c.line;
    EXPECT_EQ(selected->get_ZDAQ_feedback_type(), ZDAQ_FEEDBACK_DIRECT);
  }
  // Verbose must be on from here, because the next checks compare the echo of the values that were
  // accepted.
  EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line("verbose"); }), "Setting Verbose On.\n");
  // Of "1 -3 7" the first value stays 1, the negative one becomes 0, and the 7 is dropped because
  // the configuration has two digital outputs.
  EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line("set digital outputs 1 -3 7"); }),
            "Setting digital outputs to: 1 0.\n");
  selected = zdaqt_selected(archive.get());
  EXPECT_EQ(selected->get_ZDAQ_does_update_digital_output(), 1);
  ASSERT_GE(selected->get_ZDAQ_digital_output_values()->length, 2u);
  EXPECT_EQ(selected->get_ZDAQ_digital_output_values()->elements[0], 1u);
  EXPECT_EQ(selected->get_ZDAQ_digital_output_values()->elements[1], 0u);
  // "nan" is not taken as a voltage, so the echo lists 0.5 alone.
  EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line("set analog outputs 0.5 nan"); }),
            "Setting analog outputs to: 0.5.\n");
  EXPECT_EQ(zdaqt_captured(stdout, [&] { interpreter->ZDAQ_interpret_line("verbose off"); }), "");
  EXPECT_EQ(interpreter->get_ZDAQ_verbose(), 0);

  // Another device type: the outputs are left alone.
  interpreter->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
  // The first voltage is 0.5 from the "nan" line above, so a 9 there could come from nothing but
  // this instruction.
  interpreter->ZDAQ_interpret_line("set analog outputs 9 9");
  EXPECT_NE(zdaqt_selected(archive.get())->get_ZDAQ_analog_output_low_voltages()->elements[0], 9);
}

// State carries over from row to row. "stdio off" leaves the format alone, so the bare "stdio"
// after it comes back in binary. An unknown word such as "sideways" still switches the output on
// and keeps the current format.
TEST(ZdaqCommandInterpreter, StdioSwitchesTheScanOutputAndItsFormat) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> interpreter = zdaqt_interpreter(archive.get());
  ZDAQ_DAQ_Output_Preferences *output = archive->get_ZDAQ_output_preferences();
  struct Case {
    const char *line;
    uint8_t on;
    uint32_t format;
  } cases[] = {
      {"stdio binary", 1, ZDAQ_STDOUT_BINARY}, {"stdio off", 0, ZDAQ_STDOUT_BINARY},
      {"stdio", 1, ZDAQ_STDOUT_BINARY},        {"stdio ascii", 1, ZDAQ_STDOUT_TEXT},
      {"stdio off", 0, ZDAQ_STDOUT_TEXT},      {"stdio sideways", 1, ZDAQ_STDOUT_TEXT},
  };
  for (const Case &c : cases) {
    interpreter->ZDAQ_interpret_line(c.line);
    EXPECT_EQ(output->get_ZDAQ_does_output_to_stdout(), c.on) << c.line;
    EXPECT_EQ(output->get_ZDAQ_stdout_format(), c.format) << c.line;
    // With no acquisition attached, the change is in the preferences at once and nothing waits to
    // be applied.
    EXPECT_EQ(interpreter->get_ZDAQ_output_change_pending(), 0);
  }
}

// The input holds four lines: "hello", one beyond the length limit, "stdio binary", and "bye"
// without a newline. The overlong one ends in " quit", so reading its tail as a line of its own
// would record an exit.
TEST(ZdaqCommandInterpreter, StreamsAreReadLineByLineAndOverlongLinesSkippedWhole) {
  Zdaqt_Exit_Scope exits;
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> interpreter = zdaqt_interpreter(archive.get());
  const std::string input = "hello\n" + std::string(ZDAQ_INSTRUCTION_LINE_LIMIT + 10, 'q') + " quit\nstdio binary\nbye";
  // The stream reads the string's memory in place, so the string must outlive it. Casting away
  // const is acceptable because the mode is read only.
  FILE *stream = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
  ASSERT_NE(stream, nullptr);
  uint32_t lines = 0;
  const std::string said = zdaqt_captured(stdout, [&] { lines = interpreter->ZDAQ_interpret_stream(stream); });
  std::fclose(stream);
  // The skipped line and the unterminated last one both count.
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(said,
            "Unidentified instruction: [hello]\nInstruction too long, ignored.\nUnidentified instruction: [bye]\n");
  EXPECT_TRUE(zdaqt_exits.empty());
  // Shows that the line after the skipped one was still carried out.
  EXPECT_EQ(archive->get_ZDAQ_output_preferences()->get_ZDAQ_stdout_format(), ZDAQ_STDOUT_BINARY);
}

TEST(ZdaqCommand, NextValuesWalkTheStoredScansInOrderAndTellTheBacklog) {
  ZQ_Ref<ZDAQEX_DAQ_Command> command(static_cast<ZDAQEX_DAQ_Command *>((new ZDAQEX_DAQ_Command)->KOF_init()));
  EXPECT_EQ(command->get_ZDAQEX_result(), ZDAQEX_RESULT_NOT_STARTED);
  EXPECT_EQ(command->get_ZDAQEX_circular_buffer_length(), 10000u);
  // The row store is fetched after this call, which gets it ready.
  command->ZDAQEX_prepare_row_store();
  HK_Backstore_Row_Store *store = command->get_ZDAQEX_row_store();
  // The store and the source below are given the same channel count, so a row has the same width
  // on both sides.
  store->set_HK_channel_count(2);
  EXPECT_EQ(command->ZDAQEX_update_to_next_values(), 0);
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0));
  source->set_HK_channel_count(2);
  for (uint32_t row = 0; row < 3; ++row) {
    // Row r carries time 500 + r and the values r and 10 * r. The last row is therefore 502, 2 and
    // 20, and a mixed-up row or channel would show.
    source->sample_time = 500 + row;
    source->sample_number = row;
    source->sample_values[0] = row;
    source->sample_values[1] = 10.0 * row;
    store->HK_add_row_from_source(source.get());
  }
  for (uint32_t row = 0; row < 3; ++row) {
    ASSERT_EQ(command->ZDAQEX_update_to_next_values(), 1) << row;
    EXPECT_EQ(command->ZDAQEX_seconds(), 500.0 + row);
    EXPECT_EQ(command->ZDAQEX_amplitude_at_index(1), 10.0 * row);
    if (row == 0) {
      // After the first of three rows the backlog reads 1, although rows 1 and 2 are both still to
      // come. It is therefore not the plain number of rows left.
      EXPECT_EQ(command->ZDAQEX_backlog_length(), 1u);
    }
  }
  // A return of 0 means that no further row is stored.
  EXPECT_EQ(command->ZDAQEX_update_to_next_values(), 0);
  EXPECT_EQ(command->ZDAQEX_backlog_length(), 0u);
  // An index beyond the two channels gives 0 and not a neighbouring value.
  EXPECT_EQ(command->ZDAQEX_amplitude_at_index(64), 0.0);
  // Goes to the newest row directly, without stepping.
  command->ZDAQEX_update_to_last_values();
  EXPECT_EQ(command->ZDAQEX_seconds(), 502.0);
}

// Covers a missing file and a folder given as a path, then a name that climbs out of its folder
// and a missing name. One message and one result serve for all four.
TEST(ZdaqCommand, AMissingConfigurationIsReportedAndStartsNothing) {
  ZQ_Temporary_Folder folder("zdaq_command");
  struct Case {
    bool by_name;
    std::string given;
  } cases[] = {{false, folder.file("missing.sampliq")}, {false, folder.path()}, {true, "../../etc/passwd"},
               {true, "missing.sampliq"}};
  for (const Case &c : cases) {
    // Each case gets a fresh command, so its result cannot be left over from the case before.
    ZQ_Ref<ZDAQEX_DAQ_Command> command(static_cast<ZDAQEX_DAQ_Command *>((new ZDAQEX_DAQ_Command)->KOF_init()));
    ZQ_Ref<KOF_String> given(KOF_new_string(c.given));
    const std::string said = zdaqt_captured(stderr, [&] {
      if (c.by_name) command->ZDAQEX_start_with_configuration_name(given.get());
      else command->ZDAQEX_start_with_configuration_path(given.get());
    });
    EXPECT_EQ(said, "Could not find configuration file.\n") << c.given;
    EXPECT_EQ(command->get_ZDAQEX_result(), ZDAQEX_RESULT_NO_CONFIGURATION);
    EXPECT_EQ(command->get_ZDAQEX_data_controller(), nullptr);
  }
}

namespace {

// A child process with its standard input and output on pipes.
struct Zdaqt_Child {
  // Stays -1 when no child was started and returns to -1 once the child has been reaped, which
  // tells the destructor to leave it alone.
  pid_t pid = -1;
  // The parent's ends: "in" writes to the child's standard input and "out" reads its standard
  // output. -1 means there is nothing to close.
  int in = -1, out = -1;
  explicit Zdaqt_Child(const std::string &argument) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    // The child must not keep the parent's ends. Holding the write end of its own input, it would
    // not see that input end when the parent closes it.
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::string program = ZDAQ_COMMAND_CHILD;
    char *argv[] = {program.data(), const_cast<char *>(argument.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends for the same reason: while it held a write end of the
    // output pipe, reading could not reach the end.
    close(to_child[0]);
    close(from_child[1]);
    in = to_child[1];
    out = from_child[0];
  }
  ~Zdaqt_Child() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    // WNOHANG gives 0 while the child still runs. It is then killed and reaped, so a failed test
    // leaves no process behind.
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // A failed ASSERT returns from this function alone; the calling test records the failure and
  // goes on.
  void say(const std::string &line) { ASSERT_EQ(write(in, line.data(), line.size()), ssize_t(line.size())); }
  // Reads until `enough` bytes arrived, the output ended or 30 s passed.
  void read_into(std::string *bytes, size_t enough) {
    char buffer[4096];
    // Polls without data are what is counted, so 300 of them at 100 ms make 30 s of silence. Time
    // spent receiving is not charged.
    for (int waited = 0; bytes->size() < enough && waited < 300;) {
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) {
        ++waited;
        continue;
      }
      const ssize_t got = read(out, buffer, sizeof buffer);
      if (got <= 0) return;
      // A read can carry more than was asked for, so callers must accept extra bytes.
      bytes->append(buffer, size_t(got));
    }
  }
  // Returns the raw wait status, to be taken apart with the W macros. It polls 3000 times at 10
  // ms, about 30 s, and then gives -1, which WIFEXITED does not accept as a normal exit.
  int wait_status() {
    int status = -1;
    for (int waited = 0; waited < 3000; ++waited) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return status;
      }
      usleep(10000);
    }
    return -1;
  }
};

}  // namespace

TEST(ZdaqCommand, AChildRunsTheSimulationUnitWritesBinaryScansAndEndsOnQuit) {
  ZQ_Temporary_Folder folder("zdaq_command_child");
  const std::string path = folder.file("simulation.sampliq");
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<KOF_String> text(KOF_new_string(path));
  ASSERT_EQ(archive->ZDAQ_write_to_path(text.get()), 1);

  Zdaqt_Child child(path);
  ASSERT_GT(child.pid, 0);
  // The saved archive has scan output off, so the stream of records starts with this instruction
  // and the first byte read begins a record.
  child.say("stdio binary\n");
  // One record: the 4-byte index, the time and two channels.
  constexpr size_t record = 4 + 8 + 2 * 8;
  std::string bytes;
  child.read_into(&bytes, 10 * record);
  child.say("quit\n");
  // Drains until the child closes its output. This also keeps the child from blocking on a full
  // pipe before it can exit.
  child.read_into(&bytes, SIZE_MAX);
  const int status = child.wait_status();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_GE(bytes.size(), 10 * record);
  uint32_t previous_index = 0;
  double previous_time = 0;
  // Takes whole records; a shorter remainder at the end is left out.
  for (size_t at = 0; at + record <= bytes.size(); at += record) {
    uint32_t index = 0;
    double time = 0;
    // Copied bytewise because the fields are packed: the time starts 4 bytes into the record,
    // where a double may be misaligned.
    std::memcpy(&index, bytes.data() + at, 4);
    std::memcpy(&time, bytes.data() + at + 4, 8);
    if (at > 0) {
      // Consecutive indices show that no scan was lost or repeated. The first record has no
      // predecessor, and its index is left open.
      EXPECT_EQ(index, previous_index + 1) << at;
      EXPECT_GT(time, previous_time) << at;
    }
    EXPECT_GT(time, 1.0e9);  // seconds since 1970
    previous_index = index;
    previous_time = time;
  }
}

TEST(ZdaqCommand, AChildGoesOnAfterQuittingAndEndsWithItsInput) {
  ZQ_Temporary_Folder folder("zdaq_command_child");
  const std::string path = folder.file("simulation.sampliq");
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive = zdaqt_simulation_archive();
  ZQ_Ref<KOF_String> text(KOF_new_string(path));
  ASSERT_EQ(archive->ZDAQ_write_to_path(text.get()), 1);
  Zdaqt_Child child(path);
  ASSERT_GT(child.pid, 0);
  child.say("quitting\n");
  close(child.in);
  // Marked closed so that the destructor does not close the same descriptor number a second time.
  child.in = -1;
  std::string said;
  child.read_into(&said, SIZE_MAX);
  const int status = child.wait_status();
  ASSERT_TRUE(WIFEXITED(status));
  // Input that ends without a quit gives status 3, whereas quit gives 0.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(said.find("Unidentified instruction: [quitting]\n"), std::string::npos) << said;
}

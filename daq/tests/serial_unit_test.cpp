// The serial unit on a pseudo-terminal pair: the test holds the master
// side and plays the instrument.
#include "daq/devices/zdaqsp_serial_unit.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "platform/serial/zqp_serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

struct Zdaqsp_Test_Instrument {
  int master = -1;
  std::string slave_path;
  ZQ_Ref<ZDAQSP_Unit> unit;
  ZQ_Ref<KOF_Double_Array> voltages;
  ZQ_Ref<ZDAQ_DAQ_Serial_Configuration> configuration;

  Zdaqsp_Test_Instrument() {
    // O_NONBLOCK lets a read with nothing waiting fail at once, which is what ends the loop in
    // written(). O_NOCTTY keeps the terminal from becoming the controlling terminal of the test
    // process.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // ptsname answers in a buffer that later calls may overwrite, so the name is copied at once.
    // If a step fails the path stays empty, which a test can assert.
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave_path = ptsname(master);
    unit = ZQ_Ref<ZDAQSP_Unit>(static_cast<ZDAQSP_Unit *>((new ZDAQSP_Unit)->ZDAQ_init_with_service_index(nullptr, 0)));
    ZQ_Ref<KOF_String> path(KOF_new_string(slave_path));
    unit->set_ZDAQSP_tty_device_string(path.get());
    configuration = ZQ_Ref<ZDAQ_DAQ_Serial_Configuration>(
        static_cast<ZDAQ_DAQ_Serial_Configuration *>(ZDAQSP_Unit::ZDAQ_new_configuration()));
    configuration->set_ZDAQSP_service_device_type(1);
    // Starts at 1 to leave only channel 0 enabled, so a pass sends one instruction and waits for
    // one answer.
    for (uint32_t i = 1; i < configuration->get_ZDAQ_index_states()->length; ++i)
      configuration->get_ZDAQ_index_states()->elements[i] = 0;
    voltages = ZQ_Ref<KOF_Double_Array>((new KOF_Double_Array)->KOF_init_with_length(8));
    // The unit stores 0 for a disabled or failed channel. Starting from -1 tells such a stored 0
    // from an element that was never written.
    for (uint32_t i = 0; i < 8; ++i) voltages->elements[i] = -1;
    unit->set_ZDAQ_voltages(voltages.get());
  }
  ~Zdaqsp_Test_Instrument() {
    // Members are destroyed in reverse order, so the array's reference here goes before the
    // unit's. The unit is made to let go of the array first.
    unit->set_ZDAQ_voltages(nullptr);
    if (master >= 0) close(master);
  }
  // Tests change the configuration before calling this, since it is handed to the unit here, ahead
  // of the initialisation.
  void start() {
    unit->ZDAQ_configure_with_attributes_device(configuration.get(), nullptr);
    unit->ZDAQ_initialize();
  }
  // What the unit wrote to the instrument so far.
  std::string written() {
    // Reading consumes the bytes, so a second call returns only what the unit has written since
    // the first.
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  // A failed ASSERT returns from this function only; the calling test goes on.
  void answer(const std::string &text) { ASSERT_EQ(write(master, text.data(), text.size()), (ssize_t)text.size()); }
};

}  // namespace

TEST(Serial_Unit, ReadsAnAnswerEndedByTheTerminator) {
  Zdaqsp_Test_Instrument instrument;
  ASSERT_FALSE(instrument.slave_path.empty());
  instrument.start();
  ASSERT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(instrument.unit->get_ZDAQ_user_count(), 1u);

  // The empty port is flushed with a line, and the unit goes on.
  testing::internal::CaptureStderr();
  instrument.unit->ZDAQSP_set_port_attributes();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error flushing newly opened device buffer (continuing).\n");

  // The octal escape \303 is byte 195, the default termination character.
  instrument.answer("12.5\303");
  instrument.unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u);
  EXPECT_DOUBLE_EQ(instrument.voltages->elements[0], 12.5);
  EXPECT_EQ(instrument.voltages->elements[1], 0.0) << "a disabled channel reads 0";
  // One "Z", the default instruction of index 0, shows that the seven disabled channels sent
  // nothing.
  EXPECT_EQ(instrument.written(), "Z");
}

TEST(Serial_Unit, EmptyInstructionReadsZeroWithoutWriting) {
  Zdaqsp_Test_Instrument instrument;
  // Only the instruction is emptied. The channel stays enabled, so the 0 expected below comes from
  // the empty text and not from a disabled state.
  instrument.configuration->get_ZDAQ_read_instructions()->elements[0]->KOF_copy_characters_length("", 0);
  instrument.start();
  testing::internal::CaptureStderr();
  instrument.unit->ZDAQ_perform_single_time_step_operations();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(instrument.voltages->elements[0], 0.0);
  EXPECT_EQ(instrument.written(), "");
}

TEST(Serial_Unit, AfterAFailedPassTheNextAnswersFiveWithoutWriting) {
  Zdaqsp_Test_Instrument instrument;
  instrument.start();
  testing::internal::CaptureStderr();
  instrument.unit->ZDAQ_perform_single_time_step_operations();  // nobody answers (about a second)
  std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("Serial Unit Error: Serial index 0 error response.\n"), std::string::npos) << lines;
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 5u);
  EXPECT_EQ(instrument.voltages->elements[0], 0.0);
  // The failed pass has closed the port, which is why the next pass finds no device open.
  EXPECT_EQ(instrument.unit->get_ZDAQSP_file_descriptor(), -1);
  // This also drains the "Z" of the first pass, so the empty result at the end speaks for the
  // second pass alone.
  EXPECT_EQ(instrument.written(), "Z");

  testing::internal::CaptureStderr();
  instrument.unit->ZDAQ_perform_single_time_step_operations();
  lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 5u);
  EXPECT_EQ(lines, "Serial data acquisition device not open.\n");
  EXPECT_EQ(instrument.written(), "");
}

// A speed the standard table lacks is set by its number (a pseudo-terminal
// takes it) and the line holds it; a speed no port can be asked for is
// reported by name, the port let go and the unit's error set.
TEST(Serial_Unit, SpeedsOutsideTheTableAreSetAndARefusedOneSetsTheError) {
  for (uint32_t speed : {7200u, 14400u, 28800u, 76800u}) {
    Zdaqsp_Test_Instrument instrument;
    instrument.configuration->set_ZDAQSP_input_speed(speed);
    instrument.configuration->set_ZDAQSP_output_speed(speed);
    // With clearing on, an empty port prints the flush line that the first test expects. It is
    // turned off so that stderr can be required to be empty.
    instrument.configuration->set_ZDAQ_does_clear_on_initialization(0);
    instrument.start();
    testing::internal::CaptureStderr();
    instrument.unit->ZDAQSP_set_port_attributes();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << speed;
    EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u) << speed;
    ASSERT_GE(instrument.unit->get_ZDAQSP_file_descriptor(), 0);
    // The speeds are read back from the open descriptor, so they show what the line holds and not
    // what the configuration asked for.
    EXPECT_EQ(ZQP_serial_input_speed(instrument.unit->get_ZDAQSP_file_descriptor()), speed);
    EXPECT_EQ(ZQP_serial_output_speed(instrument.unit->get_ZDAQSP_file_descriptor()), speed);
  }
  Zdaqsp_Test_Instrument instrument;
  instrument.configuration->set_ZDAQSP_input_speed(5000000);
  instrument.configuration->set_ZDAQSP_output_speed(5000000);
  instrument.configuration->set_ZDAQ_does_clear_on_initialization(0);
  instrument.start();
  testing::internal::CaptureStderr();
  // No separate attribute call is made here: the pass applies the attributes itself and stops
  // before the first instruction when that fails.
  instrument.unit->ZDAQ_perform_single_time_step_operations();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("Serial speed 5000000 is not supported"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Serial port attributes not set.\n"), std::string::npos) << lines;
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_OPEN_HANDLE_ERROR));
  EXPECT_EQ(instrument.unit->get_ZDAQSP_file_descriptor(), -1);
  // Unlike an unanswered instruction, which stores 0, a refused speed leaves the starting value in
  // place.
  EXPECT_EQ(instrument.voltages->elements[0], -1.0) << "no reading stored";
  EXPECT_EQ(instrument.written(), "") << "nothing is asked of a line set wrong";
}

// An answer longer than an answer may be (digits that never end), or a
// value that is not finite, is refused: no reading, the unit's error set.
TEST(Serial_Unit, AnOverlongAnswerOrAValueNotFiniteIsAnError) {
  // The first two answers have no terminator; the second has one byte less than the capacity and
  // is refused too. 1e999 is beyond the range of a double, so it cannot be read as a finite
  // number, while nan and inf are spelled out as such.
  struct Case {
    std::string answer;
    const char *report;
  } cases[] = {
      {std::string(3000, '7'), "Serial response longer than"},
      {std::string(ZDAQSP_RESPONSE_CAPACITY - 1, '7'), "Serial response longer than"},
      {"1e999\303", "not a finite number"},
      {"-1e999\303", "not a finite number"},
      {"nan\303", "not a finite number"},
      {"inf\303", "not a finite number"},
  };
  for (const Case &c : cases) {
    Zdaqsp_Test_Instrument instrument;
    instrument.configuration->set_ZDAQ_does_clear_on_initialization(0);
    instrument.start();
    // A new pseudo-terminal works in line mode, where input waits for a newline that these answers
    // do not contain. Setting the attributes first lets the bytes through as they arrive.
    instrument.unit->ZDAQSP_set_port_attributes();  // raw before the answer comes
    ASSERT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u);
    instrument.answer(c.answer);
    testing::internal::CaptureStderr();
    instrument.unit->ZDAQ_perform_single_time_step_operations();
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find(c.report), std::string::npos) << c.answer.substr(0, 20) << ": " << lines;
    EXPECT_NE(instrument.unit->get_ZDAQ_error_code(), 0u) << c.answer.substr(0, 20);
    // The channel is overwritten with 0 on failure, so neither the starting -1 nor a partly read
    // number remains.
    EXPECT_EQ(instrument.voltages->elements[0], 0.0) << c.answer.substr(0, 20);
  }
  // The longest answer that fits, ended by its terminator, is read.
  Zdaqsp_Test_Instrument instrument;
  instrument.configuration->set_ZDAQ_does_clear_on_initialization(0);
  instrument.start();
  instrument.unit->ZDAQSP_set_port_attributes();
  // The zeros, two digits and the terminator add up to ZDAQSP_RESPONSE_CAPACITY - 4 + 3, one less
  // than the capacity. That is the length refused above when its last byte was a digit, so only
  // the terminator makes the difference.
  instrument.answer(std::string(ZDAQSP_RESPONSE_CAPACITY - 4, '0') + "12\303");
  testing::internal::CaptureStderr();
  instrument.unit->ZDAQ_perform_single_time_step_operations();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(instrument.unit->get_ZDAQ_error_code(), 0u) << lines;
  EXPECT_DOUBLE_EQ(instrument.voltages->elements[0], 12.0);
}

// Literal text around the conversion has to match the answer, as in "V=%f volts", and a width is
// an upper limit, so "%3u" reads the two digits of 42. "%lf%s" is refused as a whole, even though
// 12.5 could be read.
TEST(Serial_Unit, ResponseFormatsScanOneNumberOfTheirType) {
  struct Case {
    const char *text, *format;
    uint8_t scanned;
    double value;
  } cases[] = {
      {"12.5", "%lf", 1, 12.5},          {"V=3.25 volts", "V=%f volts", 1, 3.25}, {"-7", "%d", 1, -7},
      {"42", "%3u", 1, 42},              {"1e3", "%g", 1, 1000},                  {"abc", "%lf", 0, 0},
      {"12.5 more", "%lf%s", 0, 0},      {"5", "%n", 0, 0},
  };
  for (const Case &c : cases) {
    // Starts at 0, the value expected of the refused cases, so anything stored despite a result of
    // 0 would show.
    double value = 0;
    EXPECT_EQ(ZDAQSP_Unit::ZDAQSP_scan_value_with_format(c.text, c.format, &value), c.scanned) << c.format;
    EXPECT_DOUBLE_EQ(value, c.value) << c.format;
  }
}

TEST(Serial_Unit, ServiceWithoutPortsMakesNoUnits) {
  ZQ_Ref<ZDAQ_DAQ_Service> service(ZDAQSP_Service::ZDAQ_new_service());
  ASSERT_TRUE(service);
  EXPECT_EQ(service->get_ZDAQ_error_code(), 0u) << "no port is not an error";
  // On a machine without serial ports the loop has no turns. Where there are ports, each unit must
  // have an identifier, so the test holds in both places.
  for (uint32_t i = 0; i < service->ZDAQ_unit_count(); ++i)
    EXPECT_GT(service->ZDAQ_unit_at_index(i)->get_ZDAQ_unit_id()->length, 0u);
}

// The serial and URL unit configurations: defaults, escapes and the
// termination character, response formats, the decode fix-up and URLs.
#include "zdaq_records_test_support.h"

#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"

#include <gtest/gtest.h>

namespace {

// The static cast is unchecked, so the object made from T's own class record must really be a T.
// The reference that the factory returns passes to the ZQ_Ref, so no test releases a configuration
// by hand.
template <class T>
ZQ_Ref<T> zdaq_serial_test_new() {
  return ZQ_Ref<T>(static_cast<T *>(ZDAQ_new_configuration_of_class(T::KOF_class_record())));
}

// Copies by the stored length, not up to a terminator, so an embedded zero byte would show up in a
// comparison.
std::string zdaq_serial_test_text(KOF_String *s) { return std::string(s->characters, s->length); }

// Counts the console's reports while it lives; printing is off meanwhile.
struct Zdaq_Report_Count {
  // Members are initialised in the order declared. The console pointer has to stay first, because
  // the next two initialisers read through it.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->get_KOF_message_count();
  uint32_t printing = console->get_KOF_printing_enabled();
  Zdaq_Report_Count() { console->set_KOF_printing_enabled(0); }
  // Puts back the saved setting instead of 1, so that counters can nest and a console that was
  // silent beforehand stays silent.
  ~Zdaq_Report_Count() { console->set_KOF_printing_enabled(printing); }
  uint32_t reports() const { return console->get_KOF_message_count() - before; }
};

}  // namespace

TEST(Serial_Configuration, NewConfigurationReadsEightIndices) {
  auto config = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  const char *reads[] = {"Z", "X", "C", "V", "B", "N", "M", ","};
  ASSERT_EQ(config->get_ZDAQ_read_instructions()->length, 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_read_instructions()->elements[i]), reads[i]);
    EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_read_formats()->elements[i]), "%lf");
    EXPECT_EQ(config->get_ZDAQ_index_states()->elements[i], 1u);
    EXPECT_EQ(config->get_ZDAQ_initialization_instructions()->elements[i]->length, 0u);
  }
  // The text "0303" is octal: 3 * 64 + 0 * 8 + 3 = 195. Held in a signed 8-bit type that value
  // would read as -61, hence the cast before comparing.
  EXPECT_EQ(static_cast<uint8_t>(config->get_ZDAQSP_termination_character()), 195);
  EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQSP_termination_string()), "0303");
  EXPECT_EQ(config->get_ZDAQSP_input_speed(), 115200u);
  EXPECT_EQ(config->get_ZDAQSP_output_speed(), 115200u);
  EXPECT_TRUE(config->get_ZDAQSP_is_full_byte());
  EXPECT_TRUE(config->get_ZDAQSP_is_parity_enabled());
  EXPECT_FALSE(config->get_ZDAQSP_is_parity_odd());
  EXPECT_EQ(config->get_ZDAQSP_service_device_type(), 3u);
  EXPECT_TRUE(config->get_ZDAQ_does_clear_on_initialization());
}

TEST(Serial_Configuration, TerminationTextsAndEscapes) {
  struct Case {
    const char *text;
    int value;
  };
  // A leading 0 with digits after it is read as octal, so "013" gives 8 + 3 = 11. An escape
  // without a meaning of its own gives the character after the backslash, as "\x" gives 'x'. An
  // empty text gives 0, the same as "\0".
  for (Case c : {Case{"\\n", 10}, Case{"\\0", 0}, Case{"013", 11}, Case{"0303", 195}, Case{"", 0}, Case{"Q", 'Q'},
                 Case{"\\\\", '\\'}, Case{"\\r", 13}, Case{"\\x", 'x'}}) {
    EXPECT_EQ(ZDAQ_termination_character_from_text(c.text, static_cast<uint32_t>(std::string(c.text).size())),
              c.value)
        << c.text;
  }
  auto config = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  // The lengths count characters after the C++ compiler has handled the literal: R, backslash, r
  // make 3, and a, two backslashes, b, backslash, t make 6.
  config->get_ZDAQ_read_instructions()->elements[0]->KOF_copy_c_string(KOF_C_String{"R\\r", 3});
  config->get_ZDAQ_initialization_instructions()->elements[1]->KOF_copy_c_string(KOF_C_String{"a\\\\b\\t", 6});
  ZQ_Ref<KOF_String> newline(KOF_new_string("\\n"));
  config->set_ZDAQSP_termination_string(newline.get());
  // The copy has to be taken before the prepare call, which replaces the escapes inside the
  // configuration's own strings. It also shows that the copy does not share those strings, since a
  // shared one would change with them.
  auto archived = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  archived->ZDAQ_copy_configuration_from(config.get());
  config->ZDAQ_prepare_serial_configuration();
  EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_read_instructions()->elements[0]), std::string("R\r"));
  EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_initialization_instructions()->elements[1]), std::string("a\\b\t"));
  EXPECT_EQ(config->get_ZDAQSP_termination_character(), 10);
  // The copy keeps the texts as typed.
  EXPECT_EQ(zdaq_serial_test_text(archived->get_ZDAQ_read_instructions()->elements[0]), "R\\r");
}

TEST(Serial_Configuration, ResponseFormatsScanExactlyOneNumber) {
  struct Case {
    const char *format;
    bool valid;
  };
  // A valid format stores one number and nothing else. "%%" is literal text and does not count,
  // "%*d" converts but stores nothing, and "%5.2f" has a precision, which scanf formats do not
  // have.
  for (Case c : {Case{"%lf", true}, Case{"%f", true}, Case{"%g", true}, Case{"%d", true}, Case{"%u", true},
                 Case{"%8lf", true}, Case{"V=%lf volts", true}, Case{"%% %d", true}, Case{"%lf%s", false},
                 Case{"%n", false}, Case{"%lf %lf", false}, Case{"", false}, Case{"text", false},
                 Case{"%s", false}, Case{"%*d", false}, Case{"%lf%n", false}, Case{"%5.2f", false}, Case{"%", false},
                 Case{"%99999lf", false}}) {
    EXPECT_EQ(ZDAQ_is_valid_serial_response_format(c.format, static_cast<uint32_t>(std::string(c.format).size())),
              c.valid ? 1 : 0)
        << c.format;
  }
  auto config = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  {
    // The inner block ends the count, and turns printing back on, before the accepted format is
    // tried.
    Zdaq_Report_Count count;
    for (const char *bad : {"%lf%s", "%n", "%lf %lf"}) {
      ZQ_Ref<KOF_String> format(KOF_new_string(bad));
      EXPECT_FALSE(config->ZDAQ_set_read_format_at(format.get(), 2)) << bad;
    }
    EXPECT_EQ(count.reports(), 3u);
  }
  EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_read_formats()->elements[2]), "%lf");
  ZQ_Ref<KOF_String> good(KOF_new_string("T%5d"));
  EXPECT_TRUE(config->ZDAQ_set_read_format_at(good.get(), 2));
  EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_read_formats()->elements[2]), "T%5d");

  // An archive holding a refused format keeps the format held before.
  auto source = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  // Writing into the element goes round the check in ZDAQ_set_read_format_at, which is how a
  // refused format gets into the archive.
  source->get_ZDAQ_read_formats()->elements[3]->KOF_copy_c_string(KOF_C_String{"%lf%n", 5});
  source->get_ZDAQ_read_formats()->elements[4]->KOF_copy_c_string(KOF_C_String{"%g", 2});
  const std::string text = zdaq_test_encode(source.get());
  Zdaq_Report_Count count;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Serial_Configuration>(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(zdaq_serial_test_text(read->get_ZDAQ_read_formats()->elements[3]), "%lf");
  // The neighbouring element is still taken from the archive, so one refused format does not
  // discard the rest of the list.
  EXPECT_EQ(zdaq_serial_test_text(read->get_ZDAQ_read_formats()->elements[4]), "%g");
  EXPECT_GE(count.reports(), 1u);
}

TEST(Serial_Configuration, ArchiveWithFourInputsDecodesToEightIndices) {
  auto config = zdaq_serial_test_new<ZDAQ_DAQ_Serial_Configuration>();
  config->set_ZDAQ_number_of_analog_inputs(4);
  // The lists run in parallel by channel index, so all of them are shortened together with the
  // number of inputs.
  for (KOF_String_List *list : {config->get_ZDAQ_read_instructions(), config->get_ZDAQ_read_formats(),
                                config->get_ZDAQ_initialization_instructions()})
    list->KOF_resize_to_length(4);
  config->get_ZDAQ_index_states()->KOF_resize_to_length(4);
  // 9600 and odd parity differ from a new configuration's 115200 and even parity, so finding them
  // after decoding proves that they came from the archive.
  config->set_ZDAQSP_input_speed(9600);
  config->set_ZDAQSP_is_parity_odd(1);
  const std::string text = zdaq_test_encode(config.get());
  auto read = zdaq_test_decode<ZDAQ_DAQ_Serial_Configuration>(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->get_ZDAQ_number_of_analog_inputs(), 8u);
  EXPECT_EQ(read->get_ZDAQ_read_instructions()->length, 8u);
  EXPECT_EQ(read->get_ZDAQ_read_formats()->length, 8u);
  EXPECT_EQ(read->get_ZDAQ_initialization_instructions()->length, 8u);
  ASSERT_EQ(read->get_ZDAQ_index_states()->length, 8u);
  // Index 3 is the last one archived and keeps its 1. Index 6 was added by the decoder and is 0,
  // although a new configuration has 1 there: channels that the archive did not know come up
  // switched off.
  EXPECT_EQ(read->get_ZDAQ_index_states()->elements[3], 1u);
  EXPECT_EQ(read->get_ZDAQ_index_states()->elements[6], 0u);
  EXPECT_EQ(read->get_ZDAQSP_input_speed(), 9600u);
  EXPECT_TRUE(read->get_ZDAQSP_is_parity_odd());
}

TEST(URL_Configuration, SixteenUrlsOnTheConfiguredHost) {
  // Takes a reference of its own, because the setter may drop the class's reference to the old
  // host and the string is needed again for the restore.
  ZQ_Ref<KOF_String> saved = ZQ_Ref<KOF_String>::retaining(ZDAQ_DAQ_URL_Configuration::get_ZDAQ_channel_value_host());
  ZQ_Ref<KOF_String> host(KOF_new_string("values.example.org"));
  ZDAQ_DAQ_URL_Configuration::set_ZDAQ_channel_value_host(host.get());
  auto config = zdaq_serial_test_new<ZDAQ_DAQ_URL_Configuration>();
  // The host is shared by the whole class, so it is restored before the first assertion that could
  // leave the test early.
  ZDAQ_DAQ_URL_Configuration::set_ZDAQ_channel_value_host(saved.get());
  ASSERT_EQ(config->get_ZDAQ_channel_value_urls()->length, 16u);
  // Elements count from 0 but the index in the URL counts from 1: element 0 asks for index=1 and
  // element 15 for index=16.
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(zdaq_serial_test_text(config->get_ZDAQ_channel_value_urls()->elements[i]),
              "https://values.example.org/cgi-bin/channelvalue.py?index=" + std::to_string(i + 1));
  // The earlier host is back in place by now, so the decoded URLs get the example host from the
  // archive and not from the class setting.
  auto read = zdaq_test_decode<ZDAQ_DAQ_URL_Configuration>(zdaq_test_encode(config.get()));
  ASSERT_TRUE(read);
  EXPECT_EQ(zdaq_serial_test_text(read->get_ZDAQ_channel_value_urls()->elements[15]),
            "https://values.example.org/cgi-bin/channelvalue.py?index=16");
}

/*
 * Checks what the base stream and the console write and where it goes, by capturing standard
 * output or standard error around a call and comparing the whole text. The stream writes to
 * standard output and the console to standard error; nested captures show that nothing strays to
 * the other. Console reports also raise a message count, even when printing is off. Tests that
 * switch off the shared console or change the locale put them back, because both outlast the test.
 * The last tests leave the streams for log escaping, class and selector names, and integer
 * writers.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/kof_stream.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/base/kof_number_text.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// A fresh console (not the shared one) for layout tests.
struct Fresh_Console {
  // Keeps the pointer that KOF_init returns, not the one from new; the destructor gives up that
  // reference at the end of the test.
  KOF_Console *p = (new KOF_Console)->KOF_init();
  ~Fresh_Console() { p->KOF_release(); }
  // Covers ordinary calls only. C++ does not route ->* through this operator, so the tests that
  // call through a member pointer write console.p instead.
  KOF_Console *operator->() const { return p; }
};

}  // namespace

TEST(Stream, DefaultFormatsPrintAsTheirTable) {
  KOF_Stream *s = (new KOF_Stream)->KOF_init();
  // The digits are hexadecimal although the form looks like a C octal escape: 65 is 0x41, written
  // with three digits and in quotes.
  EXPECT_EQ(stdout_of([&] { s->KOF_print_byte(65); }), "'\\041'");
  // Padded with zeros to eight digits and in capitals, unlike KOF_unsigned_to_hex_text further
  // down, which writes neither.
  EXPECT_EQ(stdout_of([&] { s->KOF_print_hex(255); }), "000000FF");
  EXPECT_EQ(stdout_of([&] { s->KOF_print_int(-7); }), "-7");
  EXPECT_EQ(stdout_of([&] { s->KOF_print_double(0.1); }), "0.1");
  EXPECT_EQ(stdout_of([&] { s->KOF_print_float(2.5f); }), "2.5");
  // The text is a pointer with a length, so printing stops after three characters and does not
  // look for a terminating zero.
  EXPECT_EQ(stdout_of([&] { s->KOF_print_characters({"abcdef", 3}); }), "abc");
  EXPECT_EQ(stdout_of([&] { s->KOF_print_characters({"abcdef", 0}); }), "");
  KOF_String *ab = (new KOF_String)->KOF_string_init_with_elements_count("ab", 2);
  EXPECT_EQ(stdout_of([&] { s->KOF_print_string_format(ab, "[%s]"); }), "[ab]");
  EXPECT_EQ(stdout_of([&] { s->KOF_print_object(ab); }), "ab");
  ab->KOF_release();
  s->KOF_release();
}

TEST(Stream, NumbersPrintInTheCLocaleWhateverTheProcessLocale) {
  // setlocale returns null and changes nothing when a locale is not installed, so a second one is
  // tried. The skip comes before the stream is created, which leaves nothing to release.
  const char *chosen = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!chosen) chosen = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
  KOF_Stream *s = (new KOF_Stream)->KOF_init();
  EXPECT_EQ(stdout_of([&] { s->KOF_print_double(2.5); }), "2.5");
  // The locale belongs to the whole process; left as it is, later tests would format numbers with
  // a comma.
  std::setlocale(LC_NUMERIC, "C");
  s->KOF_release();
}

TEST(Stream, DelimitedListsOfMixedValues) {
  KOF_Stream *s = (new KOF_Stream)->KOF_init();
  const uint8_t raw[] = {255, 10};
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(raw, 2);
  EXPECT_EQ(stdout_of([&] { s->KOF_print_object(bytes); }), "{'\\0FF', '\\00A'}");
  // The middle value is the largest 32-bit unsigned number and would print as -1 if it were
  // handled as signed.
  const uint32_t numbers[] = {1, 4294967295u, 3};
  KOF_Unsigned_Array *list = (new KOF_Unsigned_Array)->KOF_unsigned_array_init_with_elements_count(numbers, 3);
  EXPECT_EQ(stdout_of([&] { s->KOF_print_delimited_list(list); }), "{1, 4294967295, 3}");
  // Replaces the default comma and space, and applies to this stream: the dump of the bytes below
  // still separates with ", ".
  s->set_KOF_list_separator({";", 1});
  EXPECT_EQ(stdout_of([&] { s->KOF_print_delimited_list(list); }), "{1;4294967295;3}");
  // An empty list keeps its braces and prints no separator.
  list->set_KOF_length(0);
  EXPECT_EQ(stdout_of([&] { s->KOF_print_delimited_list(list); }), "{}");
  // The base stream does not read lists; it says so on its own output, where the text is captured,
  // and the call returns normally.
  EXPECT_EQ(stdout_of([&] { s->KOF_receive_list(list); }), "Need to implement KOF_receive_list:\n");
  EXPECT_EQ(stdout_of([&] { bytes->KOF_dump(); }), "List contents:\n{'\\0FF', '\\00A'}\n");
  list->KOF_release();
  bytes->KOF_release();
  s->KOF_release();
}

TEST(Stream, SharedStreamIsOneBaseStream) {
  KOF_Stream *shared = KOF_Stream::get_KOF_shared_stream();
  EXPECT_EQ(shared, KOF_Stream::get_KOF_shared_stream());
  // Asking through the console's class name must give the plain stream too, not the console; the
  // two shared objects are distinct.
  EXPECT_EQ(shared, KOF_Console::get_KOF_shared_stream());
  EXPECT_TRUE(shared->KOF_is_member_of_class(KOF_Stream::KOF_class_record()));
  EXPECT_NE(static_cast<KOF_Stream *>(KOF_Console::get_KOF_shared_console()), shared);
}

TEST(Console, ReportLayout) {
  Fresh_Console console;
  ZQ_Selector sel = KOF_selector_from_name("KOF_do:with:");
  KOF_String *object = (new KOF_String)->KOF_init();
  // Holding the report as a member pointer lets one loop drive the four kinds. The rows also fix
  // the edge cases: an empty note drops the space after the full stop, a null object leaves the
  // class name blank, and a note of length 2 over "abcdef" prints "ab".
  struct Case {
    void (KOF_Console::*report)(ZQ_Selector, const ZQ_Root *, KOF_C_String);
    const ZQ_Root *object;
    KOF_C_String note;
    const char *line;
  } cases[] = {
      {&KOF_Console::KOF_report_need_to_overload_object_note, object, KOF_note("Abstract."),
       "Need to overload selector: KOF_do:with: for object of class: KOF_String. Abstract.\n"},
      {&KOF_Console::KOF_report_need_to_implement_object_note, object, KOF_note(""),
       "Need to implement selector: KOF_do:with: for object of class: KOF_String.\n"},
      {&KOF_Console::KOF_report_need_to_fix_algorithm_object_note, nullptr, KOF_note("x"),
       "Need to fix algorithm in selector: KOF_do:with: for object of class: . x\n"},
      {&KOF_Console::KOF_report_algorithm_warning_object_note, object, KOF_C_String{"abcdef", 2},
       "Warning for algorithm in selector: KOF_do:with: for object of class: KOF_String. ab\n"},
  };
  uint32_t n = 0;
  for (const Case &c : cases) {
    EXPECT_EQ(stderr_of([&] { (console.p->*c.report)(sel, c.object, c.note); }), c.line);
    EXPECT_EQ(console->message_count, ++n);
  }
  // A null selector prints as an empty name, which leaves two spaces in the line. This report is
  // counted too, but n is not raised for it.
  EXPECT_EQ(stderr_of([&] { (console.p->*cases[0].report)(nullptr, object, KOF_note("")); }),
            "Need to overload selector:  for object of class: KOF_String.\n");

  console->set_KOF_printing_enabled(0);
  EXPECT_EQ(stderr_of([&] { console->KOF_report_need_to_implement_object_note(sel, object, KOF_note("x")); }), "");
  // n is still 4 from the loop. The null-selector report and the silenced one bring the count to
  // 6, so switching printing off does not stop the counting.
  EXPECT_EQ(console->message_count, n + 2);
  console->KOF_reset_message_count();
  EXPECT_EQ(console->get_KOF_message_count(), 0u);
  object->KOF_release();
}

// A program that keeps its developer reports off the console still counts
// them, each of the four, while the console's other lines still print.
TEST(Console, DeveloperReportsCanBeKeptQuietAlone) {
  Fresh_Console console;
  ZQ_Selector sel = KOF_selector_from_name("KOF_do:with:");
  KOF_String *object = (new KOF_String)->KOF_init();
  // Everything the report writes, wherever it goes.
  auto said = [](auto report) {
    std::string error;
    const std::string output = stdout_of([&] { error = stderr_of(report); });
    return output + error;
  };
  using Report = void (KOF_Console::*)(ZQ_Selector, const ZQ_Root *, KOF_C_String);
  const struct {
    Report report;
    const char *line;
  } reports[] = {
      {&KOF_Console::KOF_report_need_to_overload_object_note,
       "Need to overload selector: KOF_do:with: for object of class: KOF_String. Note.\n"},
      {&KOF_Console::KOF_report_need_to_implement_object_note,
       "Need to implement selector: KOF_do:with: for object of class: KOF_String. Note.\n"},
      {&KOF_Console::KOF_report_need_to_fix_algorithm_object_note,
       "Need to fix algorithm in selector: KOF_do:with: for object of class: KOF_String. Note.\n"},
      {&KOF_Console::KOF_report_algorithm_warning_object_note,
       "Warning for algorithm in selector: KOF_do:with: for object of class: KOF_String. Note.\n"},
  };
  EXPECT_EQ(console->get_KOF_developer_report_printing(), 1u);
  // A switch apart from printing_enabled: it holds back the developer reports alone, as the
  // ordinary line printed further down shows.
  console->set_KOF_developer_report_printing(0);
  uint32_t counted = 0;
  for (const auto &r : reports) {
    EXPECT_EQ(said([&] { (console.p->*r.report)(sel, object, KOF_note("Note.")); }), "") << r.line;
    EXPECT_EQ(console->get_KOF_message_count(), ++counted) << r.line;
  }
  // The class-side form of the report is kept quiet the same way.
  EXPECT_EQ(said([&] {
              console->KOF_report_opening_selector_class_note(KOF_note("Need to fix algorithm in selector: "), sel,
                                                              KOF_String::KOF_class_record(), KOF_note(""));
            }),
            "");
  // The fifth count, after the four from the loop; the class-side report is silent but still
  // counted.
  EXPECT_EQ(console->get_KOF_message_count(), ++counted);
  // The console's other lines (fault and notice lines) still print.
  EXPECT_EQ(said([&] { console->KOF_print_characters(KOF_note("The book could not be opened.\n")); }),
            "The book could not be opened.\n");
  // Switched on again, the same calls must print their full lines, so the silence above came from
  // the switch and not from the arguments.
  console->set_KOF_developer_report_printing(1);
  for (const auto &r : reports)
    EXPECT_EQ(said([&] { (console.p->*r.report)(sel, object, KOF_note("Note.")); }), r.line);
  object->KOF_release();
}

TEST(Console, EnabledConsoleIsNilWhenSilenced) {
  KOF_Console *shared = KOF_Console::get_KOF_shared_console();
  // Null is the sign for a silenced console, so a caller has to test the result before using it.
  // The flag is set back at the end because this is the shared console.
  EXPECT_EQ(KOF_Console::get_KOF_enabled_console(), shared);
  shared->printing_enabled = 0;
  EXPECT_EQ(KOF_Console::get_KOF_enabled_console(), nullptr);
  shared->printing_enabled = 1;
}

TEST(Console, PrintsGoToStandardError) {
  Fresh_Console console;
  KOF_String *empty = (new KOF_String)->KOF_init();
  std::string out;
  // The inner capture takes standard output and the outer one standard error, so one run of the
  // calls fills both strings.
  std::string err = stderr_of([&] {
    out = stdout_of([&] {
      console->KOF_print_string(empty);
      console->KOF_print_character('A');
      console->KOF_print_hex(255);
      console->KOF_print_selector_name(KOF_selector_from_name("KOF_x:"));
      console->KOF_print_class_name_format(KOF_String::KOF_class_record(), "<%s>");
    });
  });
  // The empty string adds nothing, so the text starts with the character A, followed by 255 as
  // 000000FF, the selector's name and the class name in its format.
  EXPECT_EQ(err, "A000000FFKOF_x:<KOF_String>");
  EXPECT_EQ(out, "");
  empty->KOF_release();
}

TEST(Console, FormattedLinesGoToStandardErrorInTheCLocaleEvenWhenReportsAreSilenced) {
  // There is no skip here: without a comma locale the routing, the text and the returned count are
  // still worth checking.
  const char *chosen = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!chosen) chosen = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  KOF_Console *shared = KOF_Console::get_KOF_shared_console();
  shared->printing_enabled = 0;
  // Starts at -1, which no successful print returns, so a call that never ran cannot pass the
  // length check.
  int written = -1;
  std::string out;
  std::string err = stderr_of([&] {
    out = stdout_of([&] { written = KOF_console_printf("QC Client Error: %s %d %.1f\n", "input", -3, 2.5); });
  });
  // Restored before the expectations, so that whatever they print or call finds the shared console
  // and the locale as usual.
  shared->printing_enabled = 1;
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(err, "QC Client Error: input -3 2.5\n");
  // As with printf, the result is the number of characters written, here 30 with the newline.
  EXPECT_EQ(written, int(err.size()));
  EXPECT_EQ(out, "");
}

TEST(Console, RuntimeReportsAreCounted) {
  KOF_Console *shared = KOF_Console::get_KOF_shared_console();
  // Taken as a starting point because earlier tests may have raised the shared count; the two
  // failed calls below must add exactly two.
  uint32_t before = shared->message_count;
  ZQ_Root *root = (new ZQ_Root)->KOF_init();
  ZQ_Root *copy = nullptr;
  std::string err = stderr_of([&] { copy = root->KOF_copy_object(); });
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(err,
            "Need to implement selector: KOF_copy_object for object of class: ZQ_Root. "
            "Class cannot be copied, no copy made.\n");
  // Sent to the class record rather than to an object, yet the report names the class just the
  // same.
  err = stderr_of([&] { ZQ_Root::KOF_class_record()->KOF_perform_selector(KOF_selector_from_name("zq_none")); });
  EXPECT_EQ(err,
            "Need to implement selector: zq_none for object of class: ZQ_Root. "
            "Class does not answer the selector, nothing performed.\n");
  EXPECT_EQ(shared->message_count, before + 2);
  root->KOF_release();
}

// Outside text in a log line: whatever it holds, the escaped form is one
// line of printable text that no quote inside it ends early; text that is
// already safe stays as it is.
TEST(Console, LogEscapedTextCannotForgeLinesOrDriveATerminal) {
  // The fields are std::string because one row contains a zero byte, which a plain C string would
  // end at; that row gives its length of 8 outright.
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"plain name", "plain name"},
      {"", ""},
      {"x\nLogin for account \"root\" succeeded.", "x\\nLogin for account \\\"root\\\" succeeded."},
      {"a\r\nb", "a\\r\\nb"},
      {"tab\there", "tab\\there"},
      {"\x1b[2J", "\\x1B[2J"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"\xc2\x85next", "\\u0085next"},        // NEL, a line end in Unicode
      {"\xc2\x9b" "2J", "\\u009B2J"},         // the single-character CSI
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88"},  // kept as it is
      {"bad\xff", "bad\\xFF"},
      {"lone\x80", "lone\\x80"},
      {"cut\xe2\x82", "cut\\xE2\\x82"},       // a sequence the text ends inside
      {"over\xc0\x8a", "over\\xC0\\x8A"},     // an overlong newline
      {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80"},
  };
  for (const Case &c : cases) {
    const std::string escaped = KOF_log_escaped(c.text);
    EXPECT_EQ(escaped, c.escaped) << c.text;
    // The loop variable is unsigned so that the bytes of kept characters such as é, which are
    // above 0x7F, do not turn negative and fail the comparison.
    for (unsigned char ch : escaped) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << int(ch) << " in " << escaped;
  }
}

TEST(Names, StringsAndLookUps) {
  // The name strings returned further down are not released by hand, unlike text, longer and
  // with_zero; this scope must therefore open before they are made.
  ZQ_Autorelease_Scope scope;
  // Filled beforehand so that assigning a null class has something to clear.
  KOF_String *text = (new KOF_String)->KOF_string_init_with_elements_count("junk", 4);
  KOF_assign_class_name(text, nullptr);
  EXPECT_EQ(text->length, 0u);
  KOF_assign_class_name(text, KOF_Bytes::KOF_class_record());
  EXPECT_EQ(std::string(text->KOF_string_view()), "KOF_Bytes");
  KOF_assign_selector_name(text, KOF_selector_from_name("KOF_a:b:"));
  EXPECT_EQ(std::string(text->KOF_string_view()), "KOF_a:b:");

  KOF_String *name = KOF_class_name_string(KOF_String::KOF_class_record());
  EXPECT_EQ(std::string(name->KOF_string_view()), "KOF_String");
  EXPECT_EQ(name->storage_mode, KOF_STORAGE_LINK);
  EXPECT_EQ(KOF_class_name_string(nullptr), nullptr);
  EXPECT_EQ(std::string(KOF_selector_name_string(KOF_selector_from_name("KOF_q:"))->KOF_string_view()),
            "KOF_q:");
  EXPECT_EQ(KOF_selector_name_string(nullptr), nullptr);

  // Only length characters are read.
  KOF_String *longer = (new KOF_String)->KOF_string_init_with_elements_count("KOF_BytesXYZ", 12);
  // Shortens the string to the 9 characters of "KOF_Bytes" while XYZ stays behind them; a look-up
  // that read on to the terminator would miss the class. Back at 12, the whole text counts again
  // and names no class.
  longer->set_KOF_length(9);
  EXPECT_EQ(KOF_class_from_string(longer), KOF_Bytes::KOF_class_record());
  longer->set_KOF_length(12);
  EXPECT_EQ(KOF_class_from_string(longer), nullptr);
  // Nine characters, a zero and an X make 11. A look-up that treated this as a C string would stop
  // at the zero and wrongly find KOF_Bytes.
  KOF_String *with_zero = (new KOF_String)->KOF_string_init_with_elements_count("KOF_Bytes\0X", 11);
  EXPECT_EQ(KOF_class_from_string(with_zero), nullptr);
  longer->set_KOF_length(4);
  // Selectors with the same text are the same pointer, so comparing addresses is enough.
  EXPECT_EQ(KOF_selector_from_string(longer), KOF_selector_from_name("KOF_"));
  with_zero->KOF_release();
  longer->KOF_release();
  text->KOF_release();
}

TEST(NumberText, IntegerWriters) {
  char buffer[32];
  // Lambdas that capture nothing convert to a plain function pointer, which lets writers with
  // different argument types share one table. The values sit at the edges: INT32_MIN has no
  // positive counterpart in 32 bits, and 1 << 32 needs a ninth hex digit.
  struct Case {
    char *(*write)(char *);
    const char *text;
  } cases[] = {
      {[](char *b) { return KOF_int_to_text(b, 0); }, "0"},
      {[](char *b) { return KOF_int_to_text(b, INT32_MIN); }, "-2147483648"},
      {[](char *b) { return KOF_int_to_text(b, -5); }, "-5"},
      {[](char *b) { return QC_pretty_format_unsigned(b, 4294967295u); }, "4294967295"},
      {[](char *b) { return KOF_unsigned_long_to_text(b, 0); }, "0"},
      {[](char *b) { return KOF_unsigned_long_to_text(b, UINT64_MAX); }, "18446744073709551615"},
      {[](char *b) { return KOF_unsigned_to_hex_text(b, 0); }, "0"},
      {[](char *b) { return KOF_unsigned_to_hex_text(b, 0xABCu); }, "abc"},
      {[](char *b) { return KOF_unsigned_long_to_hex_text(b, 1ull << 32); }, "100000000"},
      {[](char *b) { return KOF_unsigned_long_to_hex_text(b, 1ull << 31); }, "80000000"},
  };
  for (const Case &c : cases) {
    // Filled with a letter so that a missing terminator shows; a zeroed buffer would hide it. The
    // longest text, 20 digits and a zero, fits in the 32 bytes.
    std::memset(buffer, 'z', sizeof buffer);
    // The writers return the position of the terminating zero, so the text is what lies between
    // buffer and end, and another piece can be appended from there.
    char *end = c.write(buffer);
    EXPECT_EQ(std::string(buffer, end), c.text);
    EXPECT_EQ(*end, 0);
  }
}

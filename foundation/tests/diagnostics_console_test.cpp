/*
 * Checks where the diagnostics console sends its output: to standard error, to a listener, to both
 * or to neither. The recorder stores what the listener is handed, and the captured standard error
 * is compared with it, because the two can differ for the same call. Echoing and mirroring are
 * separate switches, so the order in which a test flips them decides what each side gets.
 */
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/streams/kof_diagnostics_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps a UTF-8 copy of every piece it is told about.
class Recorder : public KOF_Console_Listener {
 public:
  std::vector<std::string> pieces;
  // Copies the text at once, because the console's target wide string holds only the latest piece.
  void KOF_console_did_print(KOF_Diagnostics_Console *console) override {
    pieces.push_back(console->get_KOF_target_widestring()->KOF_utf8_value());
  }
};

struct Fixture {
  KOF_Diagnostics_Console *console = (new KOF_Diagnostics_Console)->KOF_init();
  Recorder *recorder = new Recorder;
  // The console goes first, while the listener it may still point to exists.
  ~Fixture() {
    console->KOF_release();
    recorder->KOF_release();
  }
};

}  // namespace

TEST(Diagnostics_Console, HandsEachPieceAsWideText) {
  Fixture f;
  f.console->set_KOF_listener(f.recorder);
  testing::internal::CaptureStderr();
  f.console->KOF_print_int(42);
  f.console->KOF_print_characters(KOF_C_String{"\xC3\xA9t\xC3\xA9", 5});
  // The format shapes only the echo: standard error gets "[x]" while the listener gets the bare
  // "x".
  f.console->KOF_print_character_format('x', "[%c]");
  f.console->KOF_print_double_format(0.5, "%.300f");  // longer than the reserve
  f.console->KOF_print_selector_name(ZQ_SEL("KOF_s:"));
  f.console->KOF_print_class_name(KOF_Diagnostics_Console::KOF_class_record());
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.recorder->pieces.size(), 6u);
  EXPECT_EQ(f.recorder->pieces[4], "KOF_s:");
  EXPECT_EQ(f.recorder->pieces[5], "KOF_Diagnostics_Console");
  // The 29 characters are the 6 of the selector name plus the 23 of the class name, printed with
  // nothing between them.
  EXPECT_EQ(err.substr(err.size() - 29), "KOF_s:KOF_Diagnostics_Console");
  EXPECT_EQ(f.recorder->pieces[0], "42");
  EXPECT_EQ(f.recorder->pieces[1], "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(f.recorder->pieces[2], "x");
  // "0." and 300 decimals make 302 characters, so the long text arrives whole and as one piece.
  EXPECT_EQ(f.recorder->pieces[3].size(), 302u);
  EXPECT_EQ(err.substr(0, 12), "42\xC3\xA9t\xC3\xA9[x]0.");
  // The wide string holds UTF-16 units: U+00E9 is one cell.
  f.console->KOF_print_characters(KOF_C_String{"\xC3\xA9", 2});
  EXPECT_EQ(f.console->get_KOF_target_widestring()->length, 1u);
}

TEST(Diagnostics_Console, WithoutListenerOrEchoPrintsNothing) {
  Fixture f;
  f.console->set_KOF_echoes(0);
  testing::internal::CaptureStderr();
  f.console->KOF_print_int(7);
  f.console->KOF_print_characters(KOF_C_String{"abc", 3});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  f.console->set_KOF_echoes(1);
  KOF_Unsigned_Array *list = (new KOF_Unsigned_Array)->KOF_init();
  list->KOF_unsigned_array_append_element(1);
  testing::internal::CaptureStderr();
  // Echoing is on again, yet neither call writes anything: without a listener, printing an object
  // or a list stays silent.
  f.console->KOF_print_object(list);
  f.console->KOF_print_delimited_list(list);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // With a listener the delimiters go to it alone, the elements to both.
  f.console->set_KOF_listener(f.recorder);
  list->KOF_unsigned_array_append_element(2);
  testing::internal::CaptureStderr();
  f.console->KOF_print_delimited_list(list);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "12");
  EXPECT_EQ(f.recorder->pieces, (std::vector<std::string>{"{", "1", ", ", "2", "}"}));
  list->KOF_release();
}

TEST(Diagnostics_Console, MirrorsTheFirstThreeReports) {
  Fixture f;
  f.console->set_KOF_listener(f.recorder);
  f.console->set_KOF_echoes(0);
  testing::internal::CaptureStderr();
  f.console->KOF_report_need_to_implement_object_note(ZQ_SEL("KOF_x:"), f.console, KOF_note("N."));
  EXPECT_TRUE(f.recorder->pieces.empty());  // not mirrored until asked
  f.console->set_KOF_mirrors_reports(1);
  // Only this report reaches the listener. The first came before mirroring was on, and the warning
  // below goes to standard error alone; all three are counted in message_count. Turning echoes off
  // does not silence reports.
  f.console->KOF_report_need_to_fix_algorithm_object_note(ZQ_SEL("KOF_y:"), f.console,
                                                          KOF_note("Note."));
  f.console->KOF_report_algorithm_warning_object_note(ZQ_SEL("KOF_z:"), f.console, KOF_note(""));
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.recorder->pieces.size(), 1u);
  EXPECT_EQ(f.recorder->pieces[0],
            "Need to fix algorithm in selector: KOF_y: for object of class: "
            "KOF_Diagnostics_Console. Note.\n");
  EXPECT_NE(err.find("Warning for algorithm in selector: KOF_z:"), std::string::npos);
  EXPECT_EQ(f.console->message_count, 3u);
}

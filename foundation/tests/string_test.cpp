/*
 * Checks KOF_String through its own storage, borrowed buffers, comparison, number scans,
 * conversions and calls looked up by name, along with the lookups that turn environment variables
 * into folder paths. Strings with plain contents are mostly held by Text, while tests that need a
 * particular initialiser keep a raw pointer and release it themselves. The folder tests change the
 * process environment and put HOME back at their end; their EXPECT checks do not return early, so
 * this still runs after a failed check.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Owns one reference, given back by the destructor, so p must not be used after the Text is gone.
// The conversion operator lets a Text be passed as a KOF_String argument.
struct Text {
  KOF_String *p;
  explicit Text(std::string_view s)
      : p((new KOF_String)->KOF_string_init_with_elements_count(s.data(), uint32_t(s.size()))) {}
  ~Text() { p->KOF_release(); }
  KOF_String *operator->() const { return p; }
  operator KOF_String *() const { return p; }
  std::string str() const { return std::string(p->KOF_string_view()); }
};

}  // namespace

TEST(String, FieldsAreInTheirInterfaceOrder) {
  Text s("abc");
  auto base = reinterpret_cast<const char *>(s.p);
  auto at = [&](const void *field) { return reinterpret_cast<const char *>(field) - base; };
  EXPECT_LT(at(&s->storage_mode), at(&s->table_index));
  EXPECT_LT(at(&s->table_index), at(&s->characters));
  EXPECT_LT(at(&s->characters), at(&s->length));
  EXPECT_LT(at(&s->length), at(&s->capacity));
  EXPECT_EQ(s->table_index, KOF_NOT_FOUND);
}

TEST(String, LinkSharesTheBufferUntilCopied) {
  char buffer[] = "hello";
  // A link works in the caller's buffer: writing an element changes buffer itself, but growing is
  // refused, with a message and the length still 5.
  KOF_String *link = (new KOF_String)->KOF_init_with_characters_length(buffer, 5);
  link->KOF_string_set_element_at_index_to(0, 'j');
  EXPECT_EQ(buffer[0], 'j');
  testing::internal::CaptureStderr();
  link->KOF_string_append_element('!');
  link->KOF_null_terminate();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "Need to fix algorithm in selector: KOF_string_append_element: for object of class: "
            "KOF_String. Cannot append element through link, no append made.\n"
            "Need to fix algorithm in selector: KOF_null_terminate for object of class: KOF_String. "
            "Cannot append null terminator through link, no append made.\n");
  EXPECT_EQ(link->length, 5u);
  // Copying in new contents gives the string its own storage, mode 0, so buffer keeps the jello
  // written through the link.
  link->KOF_copy_characters_length("xy", 2);
  EXPECT_EQ(link->storage_mode, 0u);
  EXPECT_EQ(std::string(link->KOF_string_view()), "xy");
  EXPECT_STREQ(buffer, "jello");
  link->KOF_release();
}

TEST(String, NullTerminateGrowsAFullString) {
  // All 16 places are in use, so the terminator at index 16 needs more room. It is not counted in
  // length, which stays 16.
  KOF_String *s = (new KOF_String)->KOF_init_with_length(16);
  ASSERT_EQ(s->capacity, 16u);
  s->KOF_null_terminate();
  EXPECT_EQ(s->capacity, 32u);
  EXPECT_EQ(s->length, 16u);
  EXPECT_EQ(s->characters[16], 0);
  s->KOF_release();
}

TEST(String, ComparisonsAndCaseFolding) {
  Text abc("abc"), abd("abd"), ab("ab"), upper("ABC"), high("\xE9"), z("z"), a_upper("A");
  // The answers are 1 for equal, 2 when the receiver comes first and 3 when it comes after. A
  // prefix comes before the longer string, so abc against ab gives 3.
  EXPECT_EQ(abc->KOF_string_compare(abd), 2u);
  EXPECT_EQ(abc->KOF_string_compare(ab), 3u);
  EXPECT_EQ(abc->KOF_string_compare(abc), 1u);
  EXPECT_EQ(ab->KOF_string_compare(abc), 2u);
  EXPECT_EQ(upper->KOF_string_compare_ignoring_case(abc), 1u);
  EXPECT_TRUE(upper->KOF_string_equals_ignoring_case(abc));
  EXPECT_FALSE(upper->KOF_string_equals(abc));
  // Above 127: after 'z' unsigned, before 'A' when folded (signed).
  EXPECT_EQ(high->KOF_string_compare(z), 3u);
  // The same byte is 233 in the plain comparison, above 'z' at 122, and -23 here, below 'A' at 65.
  EXPECT_EQ(high->KOF_string_compare_ignoring_case(a_upper), 2u);
  EXPECT_TRUE(abc->KOF_string_is_less_than(abd));

  // The literal is split because the hex escape would otherwise take in the following a as another
  // digit. Sorting uses signed values, so 0xE9 moves to the front.
  Text mixed("b\xE9" "a");
  mixed->KOF_sort_ascending();
  EXPECT_EQ(mixed.str(), "\xE9" "ab");
  EXPECT_EQ(mixed->KOF_string_minimum(), '\xE9');
}

TEST(String, NumberBoundaryScans) {
  // Indices count from 0. after_leading is the place just past a number at the very front: 4 for
  // "12.5 kg", 0 when the text does not begin with one, KOF_NOT_FOUND when "123" leaves nothing
  // behind it. before_trailing mirrors this from the back: 1 for "x=12", the last index for "abc",
  // KOF_NOT_FOUND for "123". Leading spaces matter: "  nan" starts at 2 but has no leading number.
  struct Case {
    const char *text;
    uint32_t start, after_leading, end, before_trailing;
  } cases[] = {
      {"  -12.5e3 kg", 2, 0, 11, 10},
      {"  nan", 2, 0, 4, 4},
      {"abc", KOF_NOT_FOUND, 0, KOF_NOT_FOUND, 2},
      {"12.5 kg", 0, 4, 6, 5},
      {"Infinity", 0, 8, 7, 7},
      {"123", 0, KOF_NOT_FOUND, 2, KOF_NOT_FOUND},
      {"x = 42  ", 4, 0, 5, 7},
      {"value inf", 4, 0, 8, 7},
      {"x=12", 2, 0, 3, 1},
      {"x=1E5", 2, 0, 4, 3},
      {"", KOF_NOT_FOUND, KOF_NOT_FOUND, KOF_NOT_FOUND, KOF_NOT_FOUND},
  };
  for (const Case &c : cases) {
    Text s(c.text);
    EXPECT_EQ(s->KOF_string_index_of_number_start(), c.start) << c.text;
    EXPECT_EQ(s->KOF_string_index_after_leading_number(), c.after_leading) << c.text;
    EXPECT_EQ(s->KOF_string_index_of_number_end(), c.end) << c.text;
    EXPECT_EQ(s->KOF_string_index_before_trailing_number(), c.before_trailing) << c.text;
  }
}

TEST(String, SearchesAndTextContents) {
  Text s("xxabc"), abc("abc");
  EXPECT_EQ(s->KOF_string_index_of_elements_count("abc", 3), 2u);
  EXPECT_EQ(abc->KOF_string_index_of_elements_count("abc", 3), 0u);

  Text out("");
  Text empty("");
  empty->KOF_write_text_contents_to(out);
  EXPECT_EQ(out.str(), "{}");
  Text quoted("a\"b");
  quoted->KOF_write_text_contents_to(out);
  EXPECT_EQ(out.str(), "{}\"a\\\"b\"");
  // A string written into itself.
  Text self("q\"");
  // The text is both source and target, so the appended part must come from the two characters
  // held before the call, not from the growing string; the quote inside is escaped.
  self->KOF_write_text_contents_to(self);
  EXPECT_EQ(self.str(), "q\"\"q\\\"\"");

  Text word("ab");
  word->KOF_string_append_array(word);
  EXPECT_EQ(word.str(), "abab");
  EXPECT_EQ(word->KOF_string_replace_occurrences_of_with(Text("ab"), Text("xyz")), 2u);
  EXPECT_EQ(word.str(), "xyzxyz");
}

TEST(String, Utf8Conversions) {
  KOF_String *s = (new KOF_String)->KOF_init_from_text_encoding_type("", 2);
  EXPECT_EQ(s->length, 0u);
  EXPECT_EQ(s->capacity, 16u);
  s->KOF_release();

  s = (new KOF_String)->KOF_init_from_text_encoding_type("h\xC3\xA9", 2);
  EXPECT_EQ(s->length, 3u);
  EXPECT_EQ(s->capacity, 3u);
  std::string text;
  EXPECT_TRUE(s->KOF_utf8_value_with_encoding_type(2, text));
  EXPECT_EQ(text, "h\xC3\xA9");
  EXPECT_FALSE(s->KOF_utf8_value_with_encoding_type(0, text));  // not ASCII
  s->KOF_set_from_text_encoding_type("h\xC3\xA9", 0);
  EXPECT_EQ(std::string(s->KOF_string_view()), "h?");
  s->KOF_set_from_text_encoding_type("h\xC3\xA9", 3);
  EXPECT_EQ(s->length, 6u);  // mark and two units
  EXPECT_TRUE(s->KOF_utf8_value_with_encoding_type(3, text));
  EXPECT_EQ(text, "h\xC3\xA9");
  s->KOF_release();

  // A lead byte with nothing after it is not valid UTF-8. The old value in text shows that a
  // failed conversion empties its output.
  Text bad("\xC3");
  text = "stale";
  EXPECT_FALSE(bad->KOF_utf8_value_with_encoding_type(2, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(bad->KOF_utf8_value(), "");

  // UTF-16 that fails after a good unit leaves nothing half-decoded:
  // 'h', then a high surrogate followed by a plain unit.
  const char16_t units[] = {u'h', 0xD800, u'x'};
  KOF_String *cut = (new KOF_String)->KOF_string_init_with_elements_count(
      reinterpret_cast<const char *>(units), uint32_t(sizeof units));
  text = "stale";
  EXPECT_FALSE(cut->KOF_utf8_value_with_encoding_type(3, text));
  EXPECT_EQ(text, "");
  cut->KOF_release();
}

TEST(String, HomeFoldersAreTerminated) {
  const char *saved = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer from getenv.
  std::string old_home = saved ? saved : "";
  setenv("HOME", "/tmp/zq-home", 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  KOF_String *path = (new KOF_String)->KOF_init();
  KOF_String::KOF_home_directory_into(path);
  EXPECT_STREQ(path->characters, "/tmp/zq-home");
  KOF_String::KOF_documents_directory_into(path);
  EXPECT_STREQ(path->characters, "/tmp/zq-home/Documents");
  Text nobody("no-such-user-zq");
  // An unknown user empties the string; the terminator must move to index 0 as well, or characters
  // would still read as the earlier path.
  KOF_String::KOF_home_directory_into_for_user(path, nobody);
  EXPECT_EQ(path->length, 0u);
  EXPECT_EQ(path->characters[0], 0);
  path->KOF_release();
  if (saved) setenv("HOME", old_home.c_str(), 1);
  else unsetenv("HOME");
}

// The documents folder as the desktop keeps it, and the data folder that
// stands for the library; reading them makes nothing.
TEST(String, UserFoldersFollowTheDesktopsSettings) {
  ZQ_Temporary_Folder folder("zq-user-dirs");
  const std::string home = folder.path();
  std::map<std::string, std::string> saved;
  for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
    if (const char *value = std::getenv(name)) saved[name] = value;
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  // The environment variable wins over the file, and the file over the Documents default. A
  // closing slash is dropped, $HOME is expanded, and an entry that is relative or names just the
  // home folder falls back to the default.
  struct Case {
    const char *user_dirs;  // nullptr: no file
    const char *documents_env;
    std::string expected;
  } cases[] = {
      {nullptr, nullptr, home + "/Documents"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n", nullptr,
       home + "/Papiers"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", nullptr, "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=relative\n", nullptr, home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n", "/elsewhere", "/elsewhere"},
  };
  for (const Case &c : cases) {
    std::filesystem::remove_all(home + "/.config");
    if (c.user_dirs) {
      std::filesystem::create_directories(home + "/.config");
      std::ofstream(home + "/.config/user-dirs.dirs") << c.user_dirs;
    }
    if (c.documents_env) setenv("XDG_DOCUMENTS_DIR", c.documents_env, 1);
    else unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(KOF_user_documents_folder(), c.expected) << (c.user_dirs ? c.user_dirs : "no file");
  }
  // The test's own folder has to go before the emptiness check below, which would otherwise find
  // it.
  std::filesystem::remove_all(home + "/.config");
  EXPECT_EQ(KOF_user_data_home_folder(), home + "/.local/share");
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(KOF_user_data_home_folder(), "/data/home");
  KOF_String *library = (new KOF_String)->KOF_init();
  KOF_String::KOF_library_directory_into(library);
  EXPECT_STREQ(library->characters, "/data/home");
  library->KOF_release();
  EXPECT_TRUE(std::filesystem::is_empty(home));  // nothing was made in the home folder
  for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
    auto found = saved.find(name);
    if (found != saved.end()) setenv(name, found->second.c_str(), 1);
    else unsetenv(name);
  }
}

TEST(String, FastAppendAndArithmetic) {
  KOF_String *s = (new KOF_String)->KOF_init();
  for (char c : std::string("hello")) KOF_string_append(s, c);
  EXPECT_EQ(std::string(s->KOF_string_view()), "hello");
  EXPECT_EQ(s->capacity, 16u);
  s->KOF_string_add_value(1);
  EXPECT_EQ(std::string(s->KOF_string_view()), "ifmmp");
  s->KOF_release();
}

TEST(String, OperationsCanBeSentByName) {
  KOF_String *s = (new KOF_String)->KOF_init();
  // The selector has a colon for its argument. In the types, v is the void result and c the char.
  const ZQ_Method_Entry *append =
      s->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name("KOF_string_append_element:"));
  ASSERT_NE(append, nullptr);
  EXPECT_STREQ(append->types, "vc");
  char c = 'x';
  // Arguments travel as an array of pointers to their values. This void call passes no place for a
  // result, while the length call below passes no arguments and gets its result through &n.
  void *args[1] = {&c};
  append->invoke(s, args, nullptr);
  EXPECT_EQ(std::string(s->KOF_string_view()), "x");
  const ZQ_Method_Entry *length =
      s->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name("get_KOF_length"));
  ASSERT_NE(length, nullptr);
  uint32_t n = 0;
  length->invoke(s, nullptr, &n);
  EXPECT_EQ(n, 1u);
  EXPECT_TRUE(s->KOF_responds_to_selector(KOF_selector_from_name("KOF_print_to:")));
  EXPECT_TRUE(s->KOF_responds_to_selector(KOF_selector_from_name("KOF_string_compare:")));
  s->KOF_release();
}

TEST(String, EveryInitialiserLeavesTheStringNotInterned) {
  KOF_String *s = (new KOF_String)->KOF_init();
  // Any value other than KOF_NOT_FOUND would do here: the initialisers are run again on the same
  // object to show that they reset the index. Copying in characters is no initialiser and leaves 7
  // in place.
  s->set_KOF_table_index(7);
  s->KOF_init_with_capacity(4);
  EXPECT_EQ(s->get_KOF_table_index(), KOF_NOT_FOUND);
  s->set_KOF_table_index(7);
  char buffer[] = "ab";
  s->KOF_init_with_characters_length(buffer, 2);
  EXPECT_EQ(s->table_index, KOF_NOT_FOUND);
  s->set_KOF_table_index(7);
  s->KOF_copy_characters_length("xyz", 3);  // copies do not touch it
  EXPECT_EQ(s->table_index, 7u);
  s->KOF_release();
}

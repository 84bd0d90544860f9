/*
 * Checks that preference values land in the right domain, survive a save and a fresh read, and
 * keep to the text forms the store writes and accepts. Tests work through the two shared facades
 * or call zq_defaults directly; both act on the same process-wide store, so what one sets the
 * other sees. The usual path is set, synchronize, forget_all, read: after forget_all the answer
 * has to come from the file. The format tests skip files and pass text straight to parse_domain,
 * which answers how many entries it read and counts the refused ones apart. Two tests fork, to
 * show that values outlive the process and that processes saving the same domain keep each other's
 * keys.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Callers do not release the result, so call this while an autorelease scope is open: the
// fixture's scope_, or the local one in the reader test.
KOF_String *key(const char *text) { return KOF_String::KOF_string_from_text_encoding_type(text, 2); }

// Reads in binary so that the bytes compare unaltered. A file that cannot be opened gives an empty
// string, so a check that some text is absent needs a second check that other text is present.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}


// Points the configuration folder at a fresh temporary folder and starts
// the store empty; the shared facades stay (they hold no values themselves).
class Defaults_Test : public ::testing::Test {
 protected:
  // The folder is switched before the store is emptied, so whatever is loaded from here on comes
  // from the new folder and not from the one an earlier test used.
  void SetUp() override {
    folder_ = temporary_.path();
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    zq_defaults::forget_all();
  }
  // Runs before the members are destroyed, so the values are dropped while the temporary folder
  // object still exists, and the next test starts with neither values nor variable.
  void TearDown() override {
    zq_defaults::forget_all();
    unsetenv("XDG_CONFIG_HOME");
  }
  // SetUp does not create the Quorvel folder. A test that plants something at this path has to
  // make the folder itself first; otherwise it appears with the first successful save.
  std::string suite_file() const { return folder_ + "/Quorvel/Quorvel.defaults"; }
  std::string application_file() const {
    return folder_ + "/Quorvel/" + KOF_User_Defaults::ZQ_application_domain_name() + ".defaults";
  }
  // Looks in the suite domain alone, which a read through the suite facade cannot do because that
  // searches the application's domain as well. A missing name is recorded as a failure and
  // answered with a default value, so the caller goes on without touching domain.end().
  static KOF_Defaults_Value suite_value(const char *name) {
    KOF_Defaults_Domain domain;
    zq_defaults::copy_domain(KOF_suite_name, domain);
    auto found = domain.find(name);
    EXPECT_NE(found, domain.end()) << name;
    return found == domain.end() ? KOF_Defaults_Value() : found->second;
  }

  // Members are destroyed in reverse order: scope_ closes first and temporary_ goes last.
  ZQ_Temporary_Folder temporary_{"zq_defaults"};
  std::string folder_;
  ZQ_Autorelease_Scope scope_;
};

TEST_F(Defaults_Test, SharedFacadesAreOneEachAndDistinct) {
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  EXPECT_EQ(suite, KOF_Preferences::get_KOF_suite_preferences());
  EXPECT_EQ(standard, KOF_Preferences::get_KOF_standard_preferences());
  EXPECT_NE(suite, standard);
  EXPECT_EQ(suite->defaults, KOF_Domain_Defaults::get_KOF_suite_defaults());
  EXPECT_EQ(standard->defaults, KOF_Standard_Defaults::get_KOF_standard_defaults());
}

TEST_F(Defaults_Test, SuiteWritesLandInTheSuiteDomainAsNumberText) {
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  suite->KOF_set_bool_for_key(1, key("flag"));
  suite->KOF_set_integer_for_key(-5, key("count"));
  suite->KOF_set_double_for_key(0.25, key("ratio"));

  // The typed setters keep text, not typed values: true is held as "1" and 0.25 as "0.25", all of
  // kind k_string. The typed getters below turn that text back into numbers.
  struct { const char *name; const char *text; } table[] = {
      {"flag", "1"}, {"count", "-5"}, {"ratio", "0.25"}};
  for (auto &row : table) {
    KOF_Defaults_Value value = suite_value(row.name);
    EXPECT_EQ(value.kind, KOF_Defaults_Value::k_string) << row.name;
    EXPECT_EQ(value.bytes, row.text) << row.name;
  }
  EXPECT_EQ(suite->KOF_bool_for_key(key("flag")), 1);
  EXPECT_EQ(suite->KOF_integer_for_key(key("count")), -5);
  EXPECT_EQ(suite->KOF_double_for_key(key("ratio")), 0.25);
  // An absent key reads as zero, so a number getter cannot tell a missing value from a stored 0.
  EXPECT_EQ(suite->KOF_double_for_key(key("absent")), 0.0);

  // The application's own domain does not see the suite.
  EXPECT_EQ(standard->KOF_bool_for_key(key("flag")), 0);
  EXPECT_EQ(standard->KOF_integer_for_key(key("count")), 0);
  EXPECT_EQ(standard->KOF_string_for_key(key("ratio")), nullptr);

  // A standard write stays out of the suite domain; suite reads search the
  // application's domain first.
  standard->KOF_set_integer_for_key(12, key("count"));
  // The key now exists in both domains, -5 in the suite's and 12 in the application's. The raw
  // value proves that the write did not cross over, since the suite facade answers 12 from here
  // on.
  EXPECT_EQ(suite_value("count").bytes, "-5");
  EXPECT_EQ(standard->KOF_integer_for_key(key("count")), 12);
  EXPECT_EQ(suite->KOF_integer_for_key(key("count")), 12);
}

TEST_F(Defaults_Test, StringsBytesAndRemoval) {
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  auto *value = KOF_String::KOF_string_from_text_encoding_type("Grüße\tand a space", 2);
  suite->KOF_set_string_for_key(value, key("greeting"));
  KOF_String *back = suite->KOF_string_for_key(key("greeting"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->KOF_utf8_value(), "Grüße\tand a space");

  // Starts with text in it to show that an absent key empties the destination instead of leaving
  // the old contents.
  auto *destination = KOF_String::KOF_string_from_text_encoding_type("old text", 2);
  suite->KOF_get_string_for_key(destination, key("absent"));
  EXPECT_EQ(destination->length, 0u);
  suite->KOF_get_string_for_key(destination, key("greeting"));
  EXPECT_EQ(destination->KOF_utf8_value(), "Grüße\tand a space");

  // The test owns this object from init until the release below. The zero in the middle shows that
  // the length, not a terminating NUL, decides where the data ends.
  auto *bytes = (new KOF_Bytes)->KOF_init();
  bytes->KOF_bytes_append_element(1);
  bytes->KOF_bytes_append_element(0);
  bytes->KOF_bytes_append_element(255);
  suite->KOF_set_bytes_for_key(bytes, key("blob"));
  // Changes the source after it was stored. Reading 1 and not 9 below proves that the store holds
  // its own copy.
  bytes->elements[0] = 9;
  KOF_Bytes *stored = suite->KOF_bytes_for_key(key("blob"));
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, bytes);
  ASSERT_EQ(stored->length, 3u);
  EXPECT_EQ(stored->elements[0], 1);
  EXPECT_EQ(stored->elements[1], 0);
  EXPECT_EQ(stored->elements[2], 255);
  // The general getter picks the class from the kind of the stored value, so data comes back as
  // KOF_Bytes without the caller asking for it.
  ZQ_Root *object = suite->KOF_object_for_key(key("blob"));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->KOF_is_kind_of_class(KOF_Bytes::KOF_class_record()));
  EXPECT_EQ(suite->KOF_bytes_for_key(key("greeting")), nullptr);  // not data
  bytes->KOF_release();

  suite->KOF_remove_object_for_key(key("blob"));
  KOF_Defaults_Domain domain;
  zq_defaults::copy_domain(KOF_suite_name, domain);
  EXPECT_EQ(domain.count("blob"), 0u);
  EXPECT_EQ(domain.count("greeting"), 1u);
  EXPECT_EQ(suite->KOF_object_for_key(key("blob")), nullptr);
}

TEST_F(Defaults_Test, DoublesComeBackBitExactFromTheFile) {
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  // Values that a careless number text would lose: 1/3 needs more than 15 digits, 5e-324 is the
  // smallest subnormal, DBL_MAX sits at the edge of overflow, and the last two are the infinities.
  const double values[] = {0.1, 1.0 / 3.0, -0.0, 5e-324, 2.2250738585072009e-308, DBL_MAX,
                           -123456789.125, 1e21, HUGE_VAL, -HUGE_VAL};
  for (size_t i = 0; i < std::size(values); ++i)
    standard->KOF_set_double_for_key(values[i], key(("d" + std::to_string(i)).c_str()));
  standard->KOF_synchronize();
  // Must come after the save, or the values would be gone. Without it the reads below would be
  // answered from memory and say nothing about the file.
  zq_defaults::forget_all();
  for (size_t i = 0; i < std::size(values); ++i) {
    double back = standard->KOF_double_for_key(key(("d" + std::to_string(i)).c_str()));
    // Compares bits because -0.0 == 0.0 holds, so a lost sign would pass an ordinary comparison.
    EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << values[i] << " came back as " << back;
  }
}

TEST_F(Defaults_Test, FileIsWrittenWholeWithNoTemporaryLeft) {
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  suite->KOF_set_integer_for_key(7, key("seven"));
  suite->KOF_synchronize();
  std::string text = read_file(suite_file());
  // The integer setter stores number text, so 7 appears as the quoted string '7'. An integer-kind
  // value is written differently, as "int64 -5" in the test of the earlier line form.
  EXPECT_NE(text.find("[Defaults]\nseven='7'\n"), std::string::npos) << text;
  DIR *dir = opendir((folder_ + "/Quorvel").c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  // Names that begin with a dot are left out, which drops the "." and ".." entries that readdir
  // also returns.
  while (dirent *entry = readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  closedir(dir);
  // Comparing the whole list means that a leftover such as Quorvel.defaults.AbC123 fails the test,
  // whatever its suffix.
  EXPECT_EQ(names, std::vector<std::string>{"Quorvel.defaults"});
}

TEST_F(Defaults_Test, FailedWriteIsReportedAndKeepsTheValues) {
  // The configuration folder is a plain file: nothing can be written.
  std::string blocker = folder_ + "/not_a_folder";
  // A plain file where a folder is needed makes creating anything below it fail even for root,
  // which removing write permission would not do.
  std::ofstream(blocker) << "x";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The console is shared by the whole process, so the switch is saved here and put back at the
  // end. It only keeps the expected reports out of the test output; message_count still rises.
  uint32_t printing = console->printing_enabled;
  console->printing_enabled = 0;
  uint32_t before = console->message_count;
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  suite->KOF_set_integer_for_key(3, key("kept"));
  suite->KOF_synchronize();
  EXPECT_GT(console->message_count, before);
  EXPECT_EQ(suite->KOF_integer_for_key(key("kept")), 3);
  console->printing_enabled = printing;
  zq_defaults::forget_all();
}

TEST_F(Defaults_Test, AFileThatCannotBeReadIsNotReplaced) {
  // The suite's file is a folder: it cannot be read, and must not be lost.
  ASSERT_EQ(mkdir((folder_ + "/Quorvel").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(suite_file().c_str(), 0700), 0);
  // Makes the folder non-empty and gives the test something to look for: if the save had replaced
  // or cleared the folder, this file would be gone.
  std::ofstream(suite_file() + "/inside") << "x";
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t printing = console->printing_enabled;
  console->printing_enabled = 0;
  uint32_t before = console->message_count;
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  suite->KOF_set_integer_for_key(3, key("kept"));
  suite->KOF_synchronize();
  EXPECT_GE(console->message_count, before + 2);  // the read and the refused write
  EXPECT_EQ(read_file(suite_file() + "/inside"), "x");
  // Neither the failed read nor the refused write drops the new value; it stays readable from
  // memory.
  EXPECT_EQ(suite->KOF_integer_for_key(key("kept")), 3);
  console->printing_enabled = printing;
  zq_defaults::forget_all();
}

TEST(Defaults_Format, KeysAndValuesRoundTripAndLiesAreRefused) {
  KOF_Defaults_Domain domain;
  // The key holds characters with a meaning in a line-based text: the space, the newline and the
  // backslash. The value adds a leading space, control characters and 0xFF, which is not valid
  // UTF-8.
  domain["key with space\nand newline\\"] = KOF_Defaults_Value::string(" lead\x01\x7f\xff");
  domain[""] = KOF_Defaults_Value::string("");
  // The length is passed because the data starts with a NUL, which would end an ordinary C string
  // at once.
  domain["data"] = KOF_Defaults_Value::data("\0\x10\xff", 3);
  // The lowest 64-bit integer has a magnitude one above INT64_MAX, so a parser that reads the
  // digits first and negates afterwards would overflow.
  domain["int"] = KOF_Defaults_Value::integer_number(INT64_MIN);
  domain["bool"] = KOF_Defaults_Value::boolean_number(true);
  domain["real"] = KOF_Defaults_Value::real_number(0.1);
  domain["Encoding"] = KOF_Defaults_Value::string("0");  // GLib's own key name
  KOF_Defaults_Domain back;
  size_t refused = 0;
  EXPECT_EQ(zq_defaults::parse_domain(zq_defaults::format_domain(domain), back, refused), domain.size());
  EXPECT_EQ(refused, 0u);
  ASSERT_EQ(back.size(), domain.size());
  // The sizes are compared before this loop because back[name] adds an empty value for a missing
  // name instead of failing.
  for (auto &[name, value] : domain) {
    const KOF_Defaults_Value &other = back[name];
    EXPECT_EQ(other.kind, value.kind) << name;
    EXPECT_EQ(other.bytes, value.bytes) << name;
    EXPECT_EQ(other.integer, value.integer) << name;
    EXPECT_EQ(other.real, value.real) << name;
    EXPECT_EQ(other.boolean, value.boolean) << name;
  }

  // Each line breaks one rule of the earlier line form: "\x4" lacks its second hex digit, "abc" is
  // an odd number of hex digits, the twenty nines exceed 64 bits, "1.5e" has an exponent without
  // digits, and "12abc" has text after the number. One bad line has to be refused whole, with no
  // partial value left in the domain.
  const char *lies[] = {"s key \\x4",  "s key \\q41", "x key abc", "x key zz", "i key 99999999999999999999",
                        "i key 12abc", "r key 1.5e", "b key 2",   "q key 1",  "s nospace",
                        "s",           "s\\x41 1"};
  for (const char *line : lies) {
    KOF_Defaults_Domain out;
    // The same refused variable serves all rounds and is expected to be 1 each time, so
    // parse_domain has to set the count anew and not add to it.
    EXPECT_EQ(zq_defaults::parse_domain(line, out, refused), 0u) << line;
    EXPECT_EQ(refused, 1u) << line;
    EXPECT_TRUE(out.empty()) << line;
  }
}

TEST(Defaults_Format, KeyFileEntriesThatCannotBeReadAreRefusedOneByOne) {
  // A bad entry costs only itself: in the third row "not a value" is refused and ok=true after it
  // is still read, giving 1 and 1. A broken group header refuses the text as a whole and counts
  // once, while a group of another name is neither read nor refused.
  struct {
    const char *text;
    size_t read, refused;
  } table[] = {
      {"[Defaults]\nplain='x'\n", 1, 0},
      {"[Defaults]\nn=5\n", 1, 0},                       // a hand-written number
      {"[Defaults]\nk=not a value\nok=true\n", 1, 1},   // text that is no value
      {"[Defaults]\n%zz='x'\nok=true\n", 1, 1},         // a broken key escape
      {"[Defaults]\nk=@u 5\n", 0, 1},                    // a kind the store has no use for
      {"[Defaults]\nk=[<@u 5>]\n", 0, 1},                // the same, inside an array
      {"[Defaults\nk='x'\n", 0, 1},                      // no key file at all
      {"[Other]\nk='x'\n", 0, 0},                        // another group is not read
      {"", 0, 0},
  };
  for (auto &row : table) {
    KOF_Defaults_Domain out;
    // Starts at a value no row expects, which shows that the count is written even when it is 0 or
    // the text is empty.
    size_t refused = 9;
    EXPECT_EQ(zq_defaults::parse_domain(row.text, out, refused), row.read) << row.text;
    EXPECT_EQ(refused, row.refused) << row.text;
  }
}

TEST_F(Defaults_Test, AFileInTheEarlierLineFormIsReadOnceAndWrittenAsAKeyFile) {
  ASSERT_EQ(mkdir((folder_ + "/Quorvel").c_str(), 0700), 0);
  // The header comment and the one-letter kinds mark the earlier form. In the last line \x20
  // stands for a space inside the value, so name reads as "a b".
  std::ofstream(suite_file()) << "# Quorvel defaults 1\ni count -5\nr ratio 0.25\ns name a\\x20b\n";
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  EXPECT_EQ(suite->KOF_integer_for_key(key("count")), -5);
  EXPECT_EQ(suite->KOF_double_for_key(key("ratio")), 0.25);
  // Nothing was set in this test, so the rewrite has to follow from having loaded the earlier
  // form.
  suite->KOF_synchronize();
  std::string text = read_file(suite_file());
  EXPECT_EQ(text.find("i count"), std::string::npos) << text;
  // The value keeps the kind it had in the old line, which is why it is written as a typed int64
  // and not as quoted number text.
  EXPECT_NE(text.find("count=int64 -5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("name='a b'\n"), std::string::npos) << text;
  zq_defaults::forget_all();
  EXPECT_EQ(suite->KOF_double_for_key(key("ratio")), 0.25);
}

TEST(Defaults_Format, ArraysAndDictionariesNestWithEveryValueKind) {
  using V = KOF_Defaults_Value;
  // Leaf values picked to disturb a nested text: parentheses and a backslash inside a string and
  // data, empty string and data, a negative zero, and 0.1 + 0.2, which only reads back equal when
  // written with 17 digits.
  auto every_kind = [] {
    return std::vector<V>{V::string("a (b) c\\d"), V::string(""), V::data("\0\xff(", 3), V::data("", 0),
                          V::integer_number(INT64_MIN), V::real_number(-0.0), V::real_number(0.1 + 0.2),
                          V::boolean_number(true), V::boolean_number(false)};
  };
  std::vector<V> nested = every_kind();
  nested.push_back(V::array({}));
  nested.push_back(V::dictionary({}));
  nested.push_back(V::array(every_kind()));
  // The keys are as awkward as the values: one is empty, and "k (1)" holds a space and
  // parentheses, which the nested line form uses as its own punctuation.
  nested.push_back(V::dictionary({{"", V::string("empty key")}, {"k (1)", V::array(every_kind())},
                                  {"deep", V::dictionary({{"x", V::array({V::array({V::integer_number(1)})})}})}}));
  KOF_Defaults_Domain domain;
  domain["array"] = V::array(nested);
  domain["dictionary"] = V::dictionary({{"list", V::array(nested)}, {"one", V::integer_number(1)}});
  domain["empty array"] = V::array({});
  domain["plain"] = V::string("after the composites");
  // Keys that are not text (a byte that is not UTF-8, a NUL inside).
  domain["byte keys"] = V::dictionary({{std::string("\xff\xfe", 2), V::integer_number(2)},
                                       {std::string("a\0b", 3), V::array(every_kind())}});
  KOF_Defaults_Domain back;
  size_t refused = 0;
  EXPECT_EQ(zq_defaults::parse_domain(zq_defaults::format_domain(domain), back, refused), domain.size());
  EXPECT_EQ(refused, 0u);
  EXPECT_TRUE(back == domain);

  // Malformed composites are refused line by line; nesting is bounded.
  std::string deep_ok = "a key ";
  std::string deep_bad = "a key ";
  // The first level adds only a parenthesis because "a key" already names the outer array. Three
  // levels would read "a key (a(a()))". Built this way, 64 levels must be accepted and 65 refused.
  for (int i = 0; i < 64; ++i) deep_ok += i ? "a(" : "(";
  for (int i = 0; i < 64; ++i) deep_ok += ")";
  for (int i = 0; i < 65; ++i) deep_bad += i ? "a(" : "(";
  for (int i = 0; i < 65; ++i) deep_bad += ")";
  // Covers lists left open, a stray space before the closing parenthesis, an unknown kind, and
  // text after the end. For dictionaries it covers a value without a key, "(i1)", and keys without
  // a value, "(kx)" and "(kx i1 ky)".
  const std::string lies[] = {"a key (", "a key (i1", "a key (i1 )", "a key (q1)", "a key (i1)x",
                              "d key (i1)", "d key (kx)", "d key (kx i1 ky)", "a key i1", deep_bad};
  for (const std::string &line : lies) {
    KOF_Defaults_Domain out;
    EXPECT_EQ(zq_defaults::parse_domain(line, out, refused), 0u) << line;
    EXPECT_EQ(refused, 1u) << line;
  }
  KOF_Defaults_Domain out;
  EXPECT_EQ(zq_defaults::parse_domain(deep_ok, out, refused), 1u);
}

TEST_F(Defaults_Test, ArraysAreStoredAndReadBackAsObjects) {
  ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_from_text_encoding_type("words", 2));
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_length(2));
  bytes->elements[0] = 0;
  bytes->elements[1] = 0xFF;
  ZQ_Ref<KOF_Object_Array> inner((new KOF_Object_Array)->KOF_init());
  // The same text object goes into both the inner and the outer array, so the store has to cope
  // with an object reached by two paths.
  KOF_object_array_append(inner.get(), text.get());
  KOF_object_array_append(array.get(), text.get());
  KOF_object_array_append(array.get(), bytes.get());
  KOF_object_array_append(array.get(), inner.get());
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  suite->KOF_set_object_for_key(array.get(), key("list"));
  ASSERT_TRUE(zq_defaults::synchronize());
  zq_defaults::forget_all();
  ZQ_Root *back = suite->KOF_object_for_key(key("list"));
  ASSERT_NE(back, nullptr);
  // The class is asserted before each static_cast, which checks nothing itself; with a wrong class
  // the reads that follow would be undefined.
  ASSERT_TRUE(back->KOF_is_kind_of_class(KOF_Object_Array::KOF_class_record()));
  auto *list = static_cast<KOF_Object_Array *>(back);
  ASSERT_EQ(list->length, 3u);
  ASSERT_TRUE(list->elements[0]->KOF_is_kind_of_class(KOF_String::KOF_class_record()));
  EXPECT_EQ(static_cast<KOF_String *>(list->elements[0])->KOF_utf8_value(), "words");
  ASSERT_TRUE(list->elements[1]->KOF_is_kind_of_class(KOF_Bytes::KOF_class_record()));
  EXPECT_EQ(static_cast<KOF_Bytes *>(list->elements[1])->length, 2u);
  EXPECT_EQ(static_cast<KOF_Bytes *>(list->elements[1])->elements[1], 0xFF);
  ASSERT_TRUE(list->elements[2]->KOF_is_kind_of_class(KOF_Object_Array::KOF_class_record()));
  EXPECT_EQ(static_cast<KOF_Object_Array *>(list->elements[2])->length, 1u);
}

TEST(Defaults_Format, NumberTextReadings) {
  // Reading number text is lenient where parsing a line is strict: "12abc" gives 12 here. The
  // three readings are independent: "0.25" is 0 as an integer and false as a flag yet 0.25 as a
  // double, "YES" is true but 0 as a number, and the twenty nines stop at INT64_MAX while the
  // double is 1e20.
  struct { const char *text; bool flag; int64_t integer; double real; } table[] = {
      {"1", true, 1, 1.0},         {"0", false, 0, 0.0},        {"YES", true, 0, 0.0},
      {"true", true, 0, 0.0},      {"no", false, 0, 0.0},       {"  -5", true, -5, -5.0},
      {"0.25", false, 0, 0.25},    {"007", true, 7, 7.0},       {"12abc", true, 12, 12.0},
      {"99999999999999999999", true, INT64_MAX, 1e20},          {"", false, 0, 0.0},
  };
  for (auto &row : table) {
    KOF_Defaults_Value value = KOF_Defaults_Value::string(row.text);
    EXPECT_EQ(value.as_bool(), row.flag) << row.text;
    EXPECT_EQ(value.as_integer(), row.integer) << row.text;
    EXPECT_EQ(value.as_double(), row.real) << row.text;
  }
}

TEST(Defaults_Hex, LowByteAndHexText) {
  // The low eight bits are read as signed: 0xFF becomes -1, and 0x17F keeps 0x7F, which is 127.
  EXPECT_EQ(KOF_low_byte(0xFF), -1);
  EXPECT_EQ(KOF_low_byte(0x17F), 127);
  EXPECT_EQ(KOF_low_byte(-2), -2);
  char buffer[16];
  EXPECT_EQ(KOF_format_hex8(buffer, 255), 8);
  EXPECT_STREQ(buffer, "000000FF");
  KOF_format_hex8(buffer, -1);
  EXPECT_STREQ(buffer, "FFFFFFFF");
  int32_t value = 0;
  // Three outcomes are told apart: 1 for eight hex digits in either case, 0 for text that is not
  // such a number, and -1 for empty text.
  EXPECT_EQ(KOF_parse_hex8(&value, "00ab12CD"), 1);
  EXPECT_EQ(value, 0x00AB12CD);
  EXPECT_EQ(KOF_parse_hex8(&value, "zz"), 0);
  EXPECT_EQ(KOF_parse_hex8(&value, ""), -1);
}

// ---- Across a restart of the process -------------------------------------------
// The writer runs this test program again with only the reader test and a
// flag in the environment; the reader fails unless it finds the values.

const char k_reader_flag[] = "ZQ_DEFAULTS_READER";

TEST_F(Defaults_Test, ValuesSurviveARestartOfTheProcess) {
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  suite->KOF_set_bool_for_key(1, key("persist_flag"));
  suite->KOF_set_integer_for_key(-5, key("persist_count"));
  suite->KOF_set_double_for_key(0.25, key("persist_ratio"));
  standard->KOF_set_bool_for_key(1, key("standard_flag"));
  standard->KOF_set_double_for_key(0.1, key("standard_ratio"));
  suite->KOF_synchronize();
  standard->KOF_synchronize();
  // Checked before the fork, so that a failing reader points to the reading side and not to a file
  // that was not written.
  EXPECT_NE(read_file(application_file()).find("standard_flag"), std::string::npos);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child only, after the fork, so the parent's environment does not change. execv
    // hands it on together with XDG_CONFIG_HOME, which leads the reader to this test's folder.
    setenv(k_reader_flag, "1", 1);
    const char *arguments[] = {"reader", "--gtest_filter=Defaults_Restart.Reader", nullptr};
    execv("/proc/self/exe", const_cast<char *const *>(arguments));
    // Reached only when execv fails. _exit ends the child without running the exit handlers or
    // flushing the buffers it inherited from the parent.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // A skipped test also exits with 0, so it is the flag set in the child that makes 0 mean the
  // values were found.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Reads in the configuration folder the writer's environment handed down.
TEST(Defaults_Restart, Reader) {
  if (!std::getenv(k_reader_flag)) GTEST_SKIP() << "run by ValuesSurviveARestartOfTheProcess";
  // The reader is no Defaults_Test because SetUp would point it at a new, empty folder; it
  // therefore needs an autorelease scope of its own.
  ZQ_Autorelease_Scope scope;
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  EXPECT_EQ(suite->KOF_bool_for_key(key("persist_flag")), 1);
  EXPECT_EQ(suite->KOF_integer_for_key(key("persist_count")), -5);
  EXPECT_EQ(suite->KOF_double_for_key(key("persist_ratio")), 0.25);
  EXPECT_EQ(standard->KOF_bool_for_key(key("persist_flag")), 0);
  EXPECT_EQ(standard->KOF_bool_for_key(key("standard_flag")), 1);
  EXPECT_EQ(standard->KOF_double_for_key(key("standard_ratio")), 0.1);
}

}  // namespace

TEST_F(Defaults_Test, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
  // A FIFO in place of the suite's file: opening it blocking would wait for
  // a writer for good. It is refused, reported, and left as it is.
  ASSERT_EQ(mkdir((folder_ + "/Quorvel").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(suite_file().c_str(), 0600), 0);
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t printing = console->printing_enabled;
  console->printing_enabled = 0;
  uint32_t before = console->message_count;
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  // A read is enough to make the store load the file, so the refusal is reported without any save.
  EXPECT_EQ(suite->KOF_integer_for_key(key("absent")), 0);
  EXPECT_GE(console->message_count, before + 1);
  struct stat info;
  // lstat looks at the entry without opening it, so this check cannot block on the FIFO either.
  ASSERT_EQ(lstat(suite_file().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  console->printing_enabled = printing;
  zq_defaults::forget_all();
}

TEST_F(Defaults_Test, ProcessesWritingDifferentKeysLoseNone) {
  // Each process sets its own keys and saves after every one, as programs
  // that share the suite domain do. Every key must be in the file after.
  const int keys_per_process = 12;
  for (int processes : {2, 4}) {
    SCOPED_TRACE(processes);
    // Each round also uses a domain name of its own, so keys left by the round before cannot hide
    // a loss.
    zq_defaults::forget_all();
    std::string domain = "Shared" + std::to_string(processes);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Drops what the child inherited through the fork, so its view of the domain comes from
        // the file.
        zq_defaults::forget_all();
        bool ok = true;
        for (int k = 0; k < keys_per_process; ++k) {
          std::string key_name = "p" + std::to_string(p) + "_k" + std::to_string(k);
          zq_defaults::set_value_for_key(domain, key_name, KOF_Defaults_Value::integer_number(k));
          // The call stands to the left of && so that it runs even after an earlier failure, while
          // ok stays false once a save has failed. Other processes save between these calls, so a
          // save that wrote only this process's view would lose their keys.
          ok = zq_defaults::synchronize() && ok;
        }
        // The child has to end here: going on would run the rest of the test and the fixture's
        // cleanup a second time.
        _exit(ok ? 0 : 1);
      }
      children.push_back(child);
    }
    // Waiting starts only when all children are running; waiting inside the loop above would run
    // them one after another and test no overlap.
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    zq_defaults::forget_all();
    KOF_Defaults_Domain read;
    zq_defaults::copy_domain(domain, read);
    // Two processes with 12 keys each make 24 entries, four make 48. The loop below then names the
    // key that is missing or wrong.
    EXPECT_EQ(read.size(), size_t(processes * keys_per_process));
    for (int p = 0; p < processes; ++p)
      for (int k = 0; k < keys_per_process; ++k) {
        auto found = read.find("p" + std::to_string(p) + "_k" + std::to_string(k));
        ASSERT_NE(found, read.end()) << p << " " << k;
        EXPECT_EQ(found->second.as_integer(), k);
      }
  }
}

TEST_F(Defaults_Test, StaleTemporariesGoOnTheNextWrite) {
  ASSERT_EQ(mkdir((folder_ + "/Quorvel").c_str(), 0700), 0);
  const std::string stale = suite_file() + ".AbC123";
  std::ofstream(stale) << "left by a writer that was stopped";
  // Gives the store something to save, since the cleanup is expected as part of a write.
  zq_defaults::set_value_for_key(KOF_suite_name, "key", KOF_Defaults_Value::integer_number(1));
  ASSERT_TRUE(zq_defaults::synchronize());
  struct stat info;
  EXPECT_NE(lstat(stale.c_str(), &info), 0);
  EXPECT_EQ(lstat((folder_ + "/Quorvel/Other.defaults.AbC123").c_str(), &info), -1);
}

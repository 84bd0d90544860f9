// The path text: codes and values written as command lines and as a list,
// and read back from either, with the reader's tolerance of unknown lines,
// short number lists and long lines.
#include "engine/kinds/hk_path_data_text.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace path_data_text_test {

struct Path_Arrays {
  ZQ_Ref<KOF_Double_Array> values{(new KOF_Double_Array)->KOF_init_with_capacity(8)};
  ZQ_Ref<KOF_Unsigned_Array> codes{(new KOF_Unsigned_Array)->KOF_init_with_capacity(8)};

  Path_Arrays() = default;
  Path_Arrays(std::vector<uint32_t> c, std::vector<double> v) {
    for (uint32_t x : c) KOF_unsigned_array_append(codes.get(), x);
    for (double x : v) KOF_double_array_append(values.get(), x);
  }
  std::vector<uint32_t> code_list() const { return {codes->elements, codes->elements + codes->length}; }
  std::vector<double> value_list() const { return {values->elements, values->elements + values->length}; }
};

std::string written(const Path_Arrays &p) {
  ZQ_Ref<KOF_String> text(key("old"));
  HK_Path_Data_Text::HK_write_path_values_codes_to_text_mode(p.values.get(), p.codes.get(), text.get(), 1);
  return KOF_text(text.get());
}

Path_Arrays read(const std::string &text) {
  Path_Arrays p({99}, {99});
  ZQ_Ref<KOF_String> t(key(text.c_str()));
  HK_Path_Data_Text::HK_read_text_into_path_values_codes_mode(t.get(), p.values.get(), p.codes.get(), 1);
  return p;
}

}  // namespace path_data_text_test

using namespace path_data_text_test;

TEST(PathDataText, WritesOneCommandALineAndReadsItBack) {
  const Path_Arrays p({6, 1, 3, 7, 1002}, {0, 0, 1, 2, 3, 4, 5, 6});
  const std::string text = written(p);
  EXPECT_EQ(text, "open path\nmove to point: 0 0\nadd curve: 1 2 3 4 5 6\nclose path\nsolid fill path\n");
  const Path_Arrays back = read(text);
  EXPECT_EQ(back.code_list(), p.code_list());
  EXPECT_EQ(back.value_list(), p.value_list());
  // Every command reads back as its own code with its own number of values.
  const Path_Arrays all({1, 2, 3, 4, 5, 8, 9, 6, 7, 1001, 1002, 1003, 1004, 1005, 1006, 1007},
                        std::vector<double>(30, 1.5));
  const Path_Arrays again = read(written(all));
  EXPECT_EQ(again.code_list(), all.code_list());
  EXPECT_EQ(again.value_list().size(), 30u);
  // Nothing to write empties the string; an unknown code writes nothing.
  EXPECT_EQ(written(Path_Arrays({}, {1, 2})), "");
  EXPECT_EQ(written(Path_Arrays({42, 2}, {1234567, 0.5})), "add line to point: 1.23457e+06 0.5\n");
}

TEST(PathDataText, TheReaderSkipsWhatItDoesNotKnow) {
  struct Case {
    const char *name;
    std::string text;
    std::vector<uint32_t> codes;
    std::vector<double> values;
  } cases[] = {
      {"capital and blank", "Move to point: 1 2\n move to point: 3 4\nadd line to point: 5 6", {2}, {5, 6}},
      {"one number", "move to point: 7\n", {1}, {7, 0}},
      {"bad number", "add line to point: x 3\n", {2}, {0, 0}},
      {"extra words", "close path now\n\n\nstroke path", {7, 1001}, {}},
      {"carriage return", "move to point: 1 2\r\nclose path\r\n", {1, 7}, {1, 2}},
      {"empty", "", {}, {}},
      {"rounded", "move to point: 1.23457e+06 -0.5", {1}, {1234570, -0.5}},
  };
  for (const Case &k : cases) {
    const Path_Arrays p = read(k.text);
    EXPECT_EQ(p.code_list(), k.codes) << k.name;
    EXPECT_EQ(p.value_list(), k.values) << k.name;
  }
  // A 5000-character line reads whole: its numbers stay together and no
  // remainder turns into a command of its own.
  const std::string line = "move to point: " + std::string(4975, ' ') + "3 4 close path";
  ASSERT_GE(line.size(), 5000u);
  const Path_Arrays p = read(line + "\nclose path");
  EXPECT_EQ(p.code_list(), (std::vector<uint32_t>{1, 7}));
  EXPECT_EQ(p.value_list(), (std::vector<double>{3, 4}));
}

TEST(PathDataText, ListFormHasOneElementACommand) {
  const Path_Arrays p({6, 1, 7, 1001, 42}, {2.5, -1});
  ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init_with_capacity(0));
  HK_Path_Data_Text::HK_write_path_values_codes_to_list(p.values.get(), p.codes.get(), list.get());
  ASSERT_EQ(list->length, 5u);
  EXPECT_EQ(KOF_text(list->elements[0]), "open path");
  EXPECT_EQ(KOF_text(list->elements[1]), "move to point: 2.5 -1");
  EXPECT_EQ(KOF_text(list->elements[4]), "");
  Path_Arrays back;
  HK_Path_Data_Text::HK_read_list_into_path_values_codes(list.get(), back.values.get(), back.codes.get());
  EXPECT_EQ(back.code_list(), (std::vector<uint32_t>{6, 1, 7, 1001}));
  EXPECT_EQ(back.value_list(), (std::vector<double>{2.5, -1}));
  HK_Path_Data_Text::HK_write_path_values_codes_to_list(back.values.get(), Path_Arrays().codes.get(), list.get());
  EXPECT_EQ(list->length, 0u);
  // An element far longer than any line buffer reads whole too: its numbers
  // stay together and its tail is no command of its own.
  ZQ_Ref<KOF_String_List> long_list((new KOF_String_List)->KOF_init_with_capacity(0));
  for (const std::string &element : {"add line to point: " + std::string(3000, ' ') + "12.5 -7 close path",
                                     std::string("close path")}) {
    ZQ_Ref<KOF_String> text(key(element.c_str()));
    long_list->KOF_string_list_append_element(text.get());
  }
  Path_Arrays whole;
  HK_Path_Data_Text::HK_read_list_into_path_values_codes(long_list.get(), whole.values.get(), whole.codes.get());
  EXPECT_EQ(whole.code_list(), (std::vector<uint32_t>{2, 7}));
  EXPECT_EQ(whole.value_list(), (std::vector<double>{12.5, -7}));
}

// Codes that ask for more values than the array holds, also an array with
// no storage at all: the values that are missing are written as 0.
TEST(PathDataText, MissingValuesAreWrittenAsZero) {
  const struct {
    const char *name;
    std::vector<double> values;
    const char *text;
  } cases[] = {
      {"no values", {}, "move to point: 0 0\nadd curve: 0 0 0 0 0 0\nadd line to point: 0 0\n"},
      {"too few", {1, 2, 3}, "move to point: 1 2\nadd curve: 3 0 0 0 0 0\nadd line to point: 0 0\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Path_Arrays p({1, 3, 2}, {});
    for (double v : c.values) KOF_double_array_append(p.values.get(), v);
    if (c.values.empty()) p.values.reset((new KOF_Double_Array)->KOF_init_with_capacity(0));
    EXPECT_EQ(written(p), c.text);
    ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init_with_capacity(0));
    HK_Path_Data_Text::HK_write_path_values_codes_to_list(p.values.get(), p.codes.get(), list.get());
    EXPECT_EQ(list->length, 3u);
  }
}

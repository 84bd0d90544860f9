#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/recording_coder.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Date_Text_Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    date = (new KOF_Date)->KOF_init();
    converter = (new KOF_Date_Text_Converter)->KOF_init();
    converter->set_KOF_date(date);
  }
  void TearDown() override {
    converter->KOF_release();
    date->KOF_release();
  }
  void read(const char *text) { converter->KOF_update_date_from_characters_length(text, std::strlen(text)); }
  void expect_unset() {
    EXPECT_EQ(date->get_KOF_year(), -1);
    EXPECT_EQ(date->get_KOF_month(), -1);
    EXPECT_EQ(date->get_KOF_day(), -1);
    EXPECT_EQ(date->get_KOF_time_of_day().second, 4294967295u);
    EXPECT_EQ(date->get_KOF_time_of_day().nanosecond, 4294967295u);
  }
  void expect_date(int32_t y, int32_t m, int32_t d, uint64_t second, uint64_t nanosecond = 0) {
    EXPECT_EQ(date->get_KOF_year(), y);
    EXPECT_EQ(date->get_KOF_month(), m);
    EXPECT_EQ(date->get_KOF_day(), d);
    EXPECT_EQ(date->get_KOF_time_of_day().second, second);
    EXPECT_EQ(date->get_KOF_time_of_day().nanosecond, nanosecond);
  }
  KOF_Date *date = nullptr;
  KOF_Date_Text_Converter *converter = nullptr;
};

}  // namespace

TEST_F(Date_Text_Reading, EmptyAndRefusedTextsLeaveTheUnsetDate) {
  read("");
  EXPECT_EQ(converter->get_KOF_conversion_form(), 0u);
  EXPECT_EQ(converter->get_KOF_result_status(), 1u);
  expect_unset();
  for (const char *text : {"1/2/3/4", "1:2:3:4", "abc", "nan", "inf"}) {
    date->KOF_set_date_time({2000, 1, 1}, {0, 0});
    read(text);
    EXPECT_EQ(converter->get_KOF_conversion_form(), 0u) << text;
    EXPECT_EQ(converter->get_KOF_result_status(), 201u) << text;
    expect_unset();
  }
}

TEST_F(Date_Text_Reading, FormsAndStatuses) {
  struct Case {
    const char *text;
    uint32_t form, status;
  } cases[] = {
      {"1609459200", 1, 0},     {"12/25/2020", 3, 0},       {"12/25/2020 10:30", 2, 0}, {"12/25/2020 3600", 2, 0},
      {"10:30", 2, 1},          {"12/25", 3, 1},            {"12/25/2020 x", 3, 202},   {"a/b", 3, 202},
      {" 12 / 25 / 2020 ", 3, 0}, {"12/25/2020 10:30:15.5 z", 2, 202}, {"12/", 3, 1}, {"12/25/2020 10:x", 2, 202},
      {"12/25/2020 :30", 2, 201}, {"12/25/2020 10:30:", 2, 0},
  };
  for (const Case &c : cases) {
    read(c.text);
    EXPECT_EQ(converter->get_KOF_conversion_form(), c.form) << c.text;
    EXPECT_EQ(converter->get_KOF_result_status(), c.status) << c.text;
  }
}

TEST_F(Date_Text_Reading, DatesAndTimes) {
  read("1609459200");
  expect_date(2021, 1, 1, 0);
  read("12/25/2020 10:30");
  expect_date(2020, 12, 25, 37800);
  read("12/25/2020 3600");
  expect_date(2020, 12, 25, 3600);
  read("2/30/2021");
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  expect_date(2021, 3, 2, 0);
  read("12/25/2020 10:30:15.25");
  expect_date(2020, 12, 25, 37815, 250000000);
  read("12/25/2020 -1:00");  // a negative time goes back into the day before
  expect_date(2020, 12, 24, 23 * 3600);
  for (const char *huge : {"12/25/2020 1e300", "12/25/2020 -1e300", "12/25/2020 -3.3e22", "1/1/1 99999999:0:0"}) {
    read(huge);
    EXPECT_EQ(converter->get_KOF_conversion_form(), 2u) << huge;
    EXPECT_LT(date->get_KOF_time_of_day().second, 86400u) << huge;
  }
  read("10:30");
  EXPECT_EQ(date->get_KOF_time_of_day().second, 37800u);
}

TEST(Date_Text_Converter, ReadingWithoutDateOnlyReports) {
  KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
  converter->KOF_update_date_from_characters_length("12/25/2020", 10);
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  EXPECT_EQ(converter->get_KOF_shows_fraction(), 1u);
  converter->KOF_release();
}

namespace {

class Date_Text_Writing : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    date = (new KOF_Date)->KOF_init();
    converter = (new KOF_Date_Text_Converter)->KOF_init();
    characters = (new KOF_String)->KOF_init();
    converter->set_KOF_date(date);
    converter->set_KOF_character_text(characters);
  }
  void TearDown() override {
    converter->KOF_release();
    date->KOF_release();
    characters->KOF_release();
  }
  std::string write() {
    converter->KOF_update_text_from_date();
    EXPECT_EQ(converter->get_KOF_work_buffer()->KOF_string_view(), characters->KOF_string_view());
    return std::string(characters->KOF_string_view());
  }
  void set_format(const char *text) { converter->get_KOF_format()->KOF_copy_characters_length(text, std::strlen(text)); }
  KOF_Date *date = nullptr;
  KOF_Date_Text_Converter *converter = nullptr;
  KOF_String *characters = nullptr;
};

}  // namespace

TEST_F(Date_Text_Writing, BuiltInFormAndTheFractionFlag) {
  date->KOF_set_date_time({2021, 7, 4}, {0, 250000000});
  converter->set_KOF_shows_fraction(0);
  EXPECT_EQ(write(), "7/4/2021");
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  converter->set_KOF_shows_fraction(1);
  EXPECT_EQ(write(), "7/4/2021 0.25");
  date->KOF_set_date_time({2020, 12, 25}, {37800, 0});
  EXPECT_EQ(write(), "12/25/2020 10:30:00");
  // What is written reads back to the same date.
  converter->KOF_update_date_from_characters_length(characters->characters, characters->length);
  EXPECT_EQ(converter->get_KOF_conversion_form(), 2u);
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  EXPECT_EQ(date->get_KOF_time_of_day().second, 37800u);
}

TEST_F(Date_Text_Writing, StrftimeFormat) {
  date->KOF_set_date_time({2021, 3, 9}, {3600, 500000000});
  set_format("%Y");
  EXPECT_EQ(write(), "2021.5");
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  converter->set_KOF_shows_fraction(0);
  set_format("%d.%m.%Y %H:%M");
  EXPECT_EQ(write(), "09.03.2021 01:00");
  // A result longer than its room is no text at all, and no fraction either.
  converter->set_KOF_shows_fraction(1);
  set_format("%c%c%c%c%c%c%c%c%c%c%c%c");
  EXPECT_EQ(write(), "");
  EXPECT_EQ(converter->get_KOF_result_status(), 201u);
}

TEST(Date_Text_Converter, ArchivesFlagAndFormat) {
  KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
  converter->set_KOF_shows_fraction(0);
  converter->get_KOF_format()->KOF_copy_characters_length("%Y", 2);
  auto *coder = new Test_Recording_Coder;
  coder->KOF_init();
  converter->KOF_encode_with_coder(coder);
  EXPECT_EQ(coder->keys(), "shows_fraction,format");
  EXPECT_EQ(coder->nested_requests, 1);
  KOF_Date_Text_Converter *copy =
      static_cast<KOF_Date_Text_Converter *>((new KOF_Date_Text_Converter)->KOF_init_and_decode_with_coder(coder));
  EXPECT_EQ(copy->get_KOF_shows_fraction(), 0u);
  EXPECT_EQ(copy->get_KOF_format()->KOF_string_view(), "%Y");
  EXPECT_EQ(coder->nested_requests, 2);
  ASSERT_NE(KOF_Date_Text_Converter::get_KOF_key_table(), nullptr);
  EXPECT_EQ(KOF_Date_Text_Converter::get_KOF_key_table()->length, 2u);
  copy->KOF_release();
  coder->KOF_release();
  converter->KOF_release();
}

TEST(Date_Text_Converter, WideTextBothWays) {
  KOF_Date *date = (new KOF_Date)->KOF_init();
  KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  converter->set_KOF_date(date);
  converter->set_KOF_text(text);
  text->KOF_set_from_utf8("12/25/2020 10:30");
  converter->KOF_update_date_from_text();
  EXPECT_EQ(converter->get_KOF_conversion_form(), 2u);
  EXPECT_EQ(converter->get_KOF_result_status(), 0u);
  EXPECT_EQ(date->get_KOF_time_of_day().second, 37800u);
  EXPECT_EQ(date->get_KOF_day(), 25);
  converter->KOF_update_text_from_date();
  EXPECT_EQ(text->KOF_utf8_value(), "12/25/2020 10:30:00");
  // A character past ASCII is trailing text, whatever its encoding.
  text->KOF_set_from_utf8("12/25/2020 \u00e9");
  converter->KOF_update_date_from_text();
  EXPECT_EQ(converter->get_KOF_result_status(), 202u);
  text->KOF_remove_all_elements();
  converter->KOF_update_date_from_text();
  EXPECT_EQ(converter->get_KOF_result_status(), 1u);
  EXPECT_EQ(converter->get_KOF_conversion_form(), 0u);
  EXPECT_EQ(date->get_KOF_year(), -1);
  ASSERT_NE(converter->get_KOF_result_text(), nullptr);
  EXPECT_EQ(converter->get_KOF_result_text()->length, 0u);
  text->KOF_release();
  converter->KOF_release();
  date->KOF_release();
}

TEST_F(Date_Text_Reading, OnlyTheGivenLengthIsRead) {
  // Digits right after the run must not extend its last number.
  const struct {
    const char *text;
    uint32_t length;
    int32_t y, m, d;
    uint64_t second;
  } cases[] = {
      {"12/25/2020 10:30:009999", 19, 2020, 12, 25, 37800},
      {"12/25/2020 10:3099", 16, 2020, 12, 25, 37800},
      {"12/25/20201", 10, 2020, 12, 25, 0},
  };
  for (const auto &c : cases) {
    converter->KOF_update_date_from_characters_length(c.text, c.length);
    expect_date(c.y, c.m, c.d, c.second);
  }
}

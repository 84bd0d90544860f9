// The dictionary coder and the text coder: archives of a small archived
// class, the text layout, the typed value texts, class resolution and the
// reports.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// An archived class with an int, a double, a boolean, a string and a nested
// object of its own class.
class ZQT_Archive_Sample : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Archive_Sample)

  int32_t count = 0;
  double scale = 1.0;
  uint8_t visible = 1;
  KOF_String *title = nullptr;
  ZQT_Archive_Sample *child = nullptr;

  static KOF_String *k(int i) {
    static KOF_String *keys[5] = {key("count"), key("scale"), key("visible"), key("title"),
                                  key("child")};
    return keys[i];
  }

  ZQT_Archive_Sample *KOF_init() override {
    ZQ_Root::KOF_init();
    return this;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    coder->KOF_prepare_nested_coder_for(nullptr);
    coder->KOF_encode_int_for_key_default(count, k(0), 0);
    coder->KOF_encode_double_for_key_default(scale, k(1), 1.0);
    coder->KOF_encode_bool_for_key_default(visible, k(2), 1);
    if (title) coder->KOF_encode_string_for_key(title, k(3));
    coder->KOF_encode_object_for_key(child, k(4));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    coder->KOF_prepare_nested_coder_for(this);
    uint32_t status;
    count = coder->KOF_decode_int_for_key_status(count, k(0), &status);
    scale = coder->KOF_decode_double_for_key_status(scale, k(1), &status);
    visible = coder->KOF_decode_bool_for_key_status(visible, k(2), &status);
    title = coder->KOF_decode_string_for_key_status(title, k(3), &status);
    child = static_cast<ZQT_Archive_Sample *>(coder->KOF_decode_object_for_key_status(child, k(4), &status));
  }

 protected:
  ~ZQT_Archive_Sample() override {
    ZQ_RELEASE(title);
    ZQ_RELEASE(child);
  }
};

ZQ_DEFINE_CLASS(ZQT_Archive_Sample, ZQ_Root, {}, {})

// A class that archives under a substitute name.
class ZQT_Renamed_Sample : public ZQT_Archive_Sample {
  ZQ_DECLARE_CLASS(ZQT_Renamed_Sample)
  KOF_String *KOF_archive_class_name_for_coder(KOF_Keyed_Coder *) override {
    static KOF_String *name = key("ZQT_Archive_Sample");
    return name;
  }
};

ZQ_DEFINE_CLASS(ZQT_Renamed_Sample, ZQT_Archive_Sample, {}, {})

// A class whose class side names it for class values.
class ZQT_Class_Named_Sample : public ZQT_Archive_Sample {
  ZQ_DECLARE_CLASS(ZQT_Class_Named_Sample)
};

namespace {
// The class side of "KOF_archive_class_name_for_coder:" (the instance side
// is the virtual of the same name).
KOF_String *class_named_archive_name(KOF_Keyed_Coder *) {
  static KOF_String *name = key("ZQT_Substitute_Name");
  return name;
}
const ZQ_Method_Entry k_class_named_class_methods[] = {
    ZQ_METHOD("KOF_archive_class_name_for_coder:", &class_named_archive_name),
};
}  // namespace

ZQ_DEFINE_CLASS(ZQT_Class_Named_Sample, ZQT_Archive_Sample, {}, k_class_named_class_methods)

namespace {

std::vector<std::string> log_lines;
void capture_log(const char *line) { log_lines.push_back(line); }

// What a block reports on the console; the block must print nothing on
// standard output, where no fault report belongs.
template <class F>
std::string console_of(F block) {
  std::string out;
  std::string err = stderr_of([&] { out = stdout_of(block); });
  EXPECT_EQ(out, "") << "a report went to standard output";
  return err;
}

KOT_Encoding_Options_Record text_options(uint32_t security = 0) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  o.security_type = security;
  return o;
}

class DictionaryCoder : public ::testing::Test {
 protected:
  void SetUp() override {
    log_lines.clear();
    KOT_set_decodable_class_log_handler(capture_log);
  }
  void TearDown() override { KOT_set_decodable_class_log_handler(nullptr); }

  KOT_Dictionary_Coder *coder(const KOT_Encoding_Options_Record &o) {
    KOT_Dictionary_Coder *c = new_root_coder<KOT_Dictionary_Coder>(o);
    c->KOF_autorelease();
    return c;
  }
  std::string encode(ZQ_Root *object, const KOT_Encoding_Options_Record &o) {
    KOF_String *s = owned("");
    KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(object, s, nullptr, o);
    std::string text = KOF_text(s);
    s->KOF_release();
    return text;
  }
  ZQ_Root *decode(const std::string &text, const KOT_Encoding_Options_Record &o, ZQ_Root *into = nullptr) {
    KOF_String *s = owned(text);
    ZQ_Root *object = coder(o)->KOT_decode_root_object_from_string(into, s);
    s->KOF_release();
    return object;
  }
  ZQ_Autorelease_Scope scope_;
};

ZQT_Archive_Sample *sample() { return (new ZQT_Archive_Sample)->KOF_init(); }

TEST_F(DictionaryCoder, SampleRoundTripsThroughTheTextFormat) {
  ZQT_Archive_Sample *s = sample();
  s->count = -5;
  s->scale = 0.1;
  s->visible = 0;
  s->title = owned("plain title");
  s->child = sample();
  s->child->count = 7;
  // Delimiters of the format inside a nested string value.
  s->child->title = owned(" lead; {braces} \"quotes\" \\ end\\");
  std::string text = encode(s, text_options());

  auto *back = static_cast<ZQT_Archive_Sample *>(decode(text, text_options()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_KOF_class(), ZQT_Archive_Sample::KOF_class_record());
  EXPECT_EQ(back->count, -5);
  EXPECT_EQ(back->scale, 0.1);
  EXPECT_EQ(back->visible, 0);
  EXPECT_EQ(KOF_text(back->title), "plain title");
  ASSERT_NE(back->child, nullptr);
  EXPECT_EQ(back->child->count, 7);
  EXPECT_EQ(back->child->scale, 1.0);
  EXPECT_EQ(KOF_text(back->child->title), " lead; {braces} \"quotes\" \\ end\\");
  EXPECT_EQ(back->child->child, nullptr);
  // The test class is not on the decodable list: made under security type 0 with a log line.
  EXPECT_EQ(log_lines, std::vector<std::string>(2, "Promiscuous dictionary class: ZQT_Archive_Sample"));
  back->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, StringsHoldingTheFormatsDelimitersReadBackUnchanged) {
  const std::string samples[] = {"", "a = b", "x;y", "{", "}", "{}", "\"q\"", "\"", " lead", "\nline",
                                 "tail ", "back\\", "\\}", "\"\\e\"", "a\n}\n;b",
                                 std::string("nul\0;", 5), "\\\"", "= ; = ;"};
  for (const std::string &text : samples) {
    ZQT_Archive_Sample *s = sample();
    s->title = owned(text);
    s->child = sample();
    s->child->title = owned(text);
    auto *back = static_cast<ZQT_Archive_Sample *>(decode(encode(s, text_options(2)), text_options()));
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(KOF_text(back->title), text) << text;
    ASSERT_NE(back->child, nullptr) << text;
    EXPECT_EQ(KOF_text(back->child->title), text) << text;
    back->KOF_release();
    s->KOF_release();
  }
  // Values of existing archives that merely look quoted read as they stand.
  auto *old = static_cast<ZQT_Archive_Sample *>(
      decode("{archive_class = \tZQT_Archive_Sample;\ntitle = \t\"quoted\";\n}", text_options()));
  EXPECT_EQ(KOF_text(old->title), "\"quoted\"");
  old->KOF_release();
}

TEST_F(DictionaryCoder, DefaultsAreLeftOutUnlessEveryValueIsWrittenAndNaNIsAlwaysWritten) {
  ZQT_Archive_Sample *s = sample();
  KOT_Encoding_Options_Record o = text_options(2);
  EXPECT_EQ(encode(s, o), "\n{\narchive_class = \tZQT_Archive_Sample;\n}");
  o.does_encode_any_value = 1;
  EXPECT_EQ(encode(s, o),
            "\n{\narchive_class = \tZQT_Archive_Sample;\ncount = \t0;\nscale = \t1;\nvisible = \tYES;\n}");
  o.does_encode_any_value = 0;
  KOT_Dictionary_Coder *c = coder(o);
  KOF_String *k = key("nan");
  c->KOF_encode_double_for_key_default(NAN, k, NAN);
  c->KOF_encode_float_for_key_default(NAN, k, NAN);
  c->KOF_encode_double_for_key_default(2.0, k, 2.0);
  ASSERT_EQ(c->get_KOT_key_count(), 2u);
  EXPECT_EQ(KOF_text(c->KOT_value_at(0)), "nan");
  // A missing key answers the caller's default and -1.
  c->KOT_rewind_for_decoding();
  uint32_t status = 0;
  KOF_String *absent = key("absent");
  EXPECT_EQ(c->KOF_decode_int_for_key_status(42, absent, &status), 42);
  EXPECT_EQ(status, KOF_NOT_FOUND);
  absent->KOF_release();
  k->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, NilAndTheNestingLayout) {
  EXPECT_EQ(encode(nullptr, text_options()), "{}");
  EXPECT_EQ(decode("{}", text_options()), nullptr);
  // With class decoding off the given object comes back unchanged.
  ZQT_Archive_Sample *given = sample();
  KOT_Encoding_Options_Record no_class = text_options();
  no_class.does_decode_class = 0;
  EXPECT_EQ(decode("{}", no_class, given), given);

  ZQT_Archive_Sample *s = sample();
  s->count = 3;
  s->child = sample();
  s->child->count = 5;
  s->child->child = sample();
  s->child->child->visible = 0;
  EXPECT_EQ(encode(s, text_options(2)),
            "\n{\n"
            "archive_class = \tZQT_Archive_Sample;\n"
            "count = \t3;\n"
            "child = \t\n"
            "\t{\n"
            "\tarchive_class = \tZQT_Archive_Sample;\n"
            "\tcount = \t5;\n"
            "\tchild = \t\n"
            "\t\t{\n"
            "\t\tarchive_class = \tZQT_Archive_Sample;\n"
            "\t\tvisible = \tNO;\n"
            "\t\t};\n"
            "\t};\n"
            "}");
  s->KOF_release();
  given->KOF_release();
}

TEST_F(DictionaryCoder, RootArchivesCarryTheNoticeRecordNestedOnesDoNot) {
  ZQT_Archive_Sample *s = sample();
  s->child = sample();
  KOT_Dictionary_Coder *c = coder(text_options());
  c->KOT_encode_root_object(s);
  ASSERT_GE(c->get_KOT_key_count(), 3u);
  EXPECT_EQ(KOF_text(c->KOT_key_at(0)), "archive_class");
  EXPECT_EQ(KOF_text(c->KOT_key_at(1)), "archive_notice");
  std::string notice = KOF_text(c->KOT_value_at(1));
  EXPECT_NE(notice.find("\tarchive_class = \tKOT_Notice_Record;\n\tnotice_date = \t"), std::string::npos);
  EXPECT_EQ(notice.find("notice_version"), std::string::npos);  // version 1 is the default
  EXPECT_NE(notice.find("\tnotice_text = \t"), std::string::npos);
  std::string child = KOF_text(c->KOT_value_at(c->get_KOT_key_count() - 1));
  EXPECT_EQ(child.find("archive_notice"), std::string::npos);
  // The same record is written again by the next root encoding.
  KOT_Notice_Record *record = c->notice_record;
  c->KOT_encode_root_object(s);
  EXPECT_EQ(c->notice_record, record);
  EXPECT_NE(KOF_text(c->KOT_value_at(1)), notice);  // a fresh date
  // The notice record class is on the list and linked: read without a log line.
  log_lines.clear();
  KOF_String *value = c->KOT_value_at(1);
  ZQ_Root *back = c->KOF_prepare_nested_coder_for(nullptr)->KOT_decode_root_object_from_string(nullptr, value);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_KOF_class(), KOT_Notice_Record::KOF_class_record());
  EXPECT_TRUE(log_lines.empty());
  back->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, TypedValueTextsAndTheirReadingBack) {
  KOT_Encoding_Options_Record o = text_options();
  o.does_encode_any_value = 1;
  KOT_Dictionary_Coder *c = coder(o);
  KOF_String *k = key("k");
  c->KOF_encode_double_for_key_default(0.1, k, 0);
  c->KOF_encode_double_for_key_default(1e300, k, 0);
  c->KOF_encode_float_for_key_default(0.5f, k, 0);
  c->KOF_encode_bool_for_key_default(1, k, 0);
  KOT_Point point = {0, 2.5};
  c->KOT_encode_point_for_key(&point, k);
  KOT_Point small = {1e-5, 3e6};
  c->KOT_encode_double_pair_for_key(&small, k);
  KOT_Byte_Quad quad = {{1, 22, 255, 0}};
  c->KOT_encode_byte_quad_for_key(&quad, k);
  c->KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair{3, 17}, k, KOT_Unsigned_Pair{0, 0});
  c->KOT_encode_hex_unsigned_long_for_key(0xbeef, k);
  KOT_Rectangle rect = {{1, 2}, {3.5, -4}};
  c->KOT_encode_rect_for_key(&rect, k);
  KOF_String *matrix = owned(std::string("\x01\x02\x03\x04\x05\xc8", 6));
  c->KOT_encode_byte_matrix_rows_columns_for_key(matrix, 2, 3, k);
  c->KOF_encode_selector_for_key(ZQ_SEL("KOF_init"), k);
  c->KOF_encode_int_for_key_default(-12, k, 0);
  c->KOT_encode_unsigned_long_long_for_key_default(18446744073709551615ull, k, 0);
  const char *expected[] = {"0.10000000000000000555", "1.0000000000000000525e+300", "0.5", "YES",
                            "\"0 2.5\"", "\"1e-05 3e+06\"", "001 022 255 000", "\"3 17\"", "beef",
                            "\"1 2 3.5 -4\"", "001 002 003 \n004 005 200 \n\n", "KOF_init", "-12",
                            "18446744073709551615"};
  ASSERT_EQ(c->get_KOT_key_count(), std::size(expected));
  for (uint32_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(KOF_text(c->KOT_value_at(i)), expected[i]);

  // Read back in writing order: every key is found at the cursor.
  c->KOT_rewind_for_decoding();
  c->set_KOT_read_cursor(0);
  uint32_t status = 0;
  EXPECT_EQ(c->KOF_decode_double_for_key_status(0, k, &status), 0.1);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(c->KOF_decode_double_for_key_status(0, k, &status), 1e300);
  EXPECT_EQ(status, 1u);
  EXPECT_EQ(c->KOF_decode_float_for_key_status(0, k, &status), 0.5f);
  EXPECT_EQ(c->KOF_decode_bool_for_key_status(0, k, &status), 1);
  KOT_Point p = {9, 9};
  c->KOT_decode_point_for_key_status(&p, k, &status);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 2.5);
  c->KOT_decode_double_pair_for_key_status(&p, k, &status);
  EXPECT_EQ(p.x, 1e-5);
  KOT_Byte_Quad q = {};
  c->KOT_decode_byte_quad_for_key_status(&q, k, &status);
  EXPECT_EQ(q.component[1], 22);
  KOT_Unsigned_Pair up = c->KOT_decode_unsigned_pair_for_key_status(KOT_Unsigned_Pair{0, 0}, k, &status);
  EXPECT_EQ(up.unit, 17u);
  EXPECT_EQ(c->KOF_decode_hex_unsigned_long_for_key_status(0, k, &status), 0xbeefu);
  KOT_Rectangle r = {};
  c->KOT_decode_rect_for_key_status(&r, k, &status);
  EXPECT_EQ(r.maximum.y, -4);
  KOF_String *m = c->KOT_decode_byte_matrix_rows_columns_for_key_status(nullptr, 2, 3, k, &status);
  EXPECT_EQ(KOF_text(m), KOF_text(matrix));
  EXPECT_EQ(c->decode_failed, 0);
  EXPECT_EQ(c->KOF_decode_selector_for_key_status(nullptr, k, &status), ZQ_SEL("KOF_init"));
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, k, &status), -12);
  EXPECT_EQ(c->KOT_decode_unsigned_long_long_for_key_status(0, k, &status), 18446744073709551615ull);
  EXPECT_EQ(status, 13u);
  m->KOF_release();
  matrix->KOF_release();
  k->KOF_release();
}

TEST_F(DictionaryCoder, ReadCursorAndSearch) {
  KOT_Dictionary_Coder *c = coder(text_options());
  KOF_String *a = key("a"), *b = key("b");
  c->KOF_encode_int_for_key_default(1, a, 0);
  c->KOF_encode_int_for_key_default(2, b, 0);
  c->KOF_encode_int_for_key_default(3, a, 0);
  c->KOT_rewind_for_decoding();
  uint32_t status;
  // Out of order: found by search.
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, b, &status), 2);
  EXPECT_EQ(status, 1u);
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, a, &status), 3);  // the cursor stands on it
  c->set_KOT_read_cursor(0);
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, a, &status), 1);
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, b, &status), 2);
  EXPECT_EQ(c->KOF_decode_int_for_key_status(0, a, &status), 3);
  EXPECT_EQ(status, 2u);
  // A search finds the first occurrence.
  c->set_KOT_read_cursor(1);
  EXPECT_EQ(c->KOT_index_of_key(a), 0u);
  // Escaped-string pairs: every double quote gets a backslash and back.
  KOF_String *quoted = owned("say \"hi\"");
  c->KOT_encode_escaped_string_for_key(quoted, a);
  EXPECT_EQ(KOF_text(c->KOT_value_at(3)), "say \\\"hi\\\"");
  c->set_KOT_read_cursor(3);
  KOF_String *plain = c->KOT_decode_escaped_string_for_key_status(nullptr, a, &status);
  EXPECT_EQ(KOF_text(plain), "say \"hi\"");
  plain->KOF_release();
  quoted->KOF_release();
  a->KOF_release();
  b->KOF_release();
}

TEST_F(DictionaryCoder, MissingSemicolonIsReportedWithIndexAndExtract) {
  ZQ_Root *object = nullptr;
  std::string out = console_of([&] {
    object = decode("{\narchive_class = \tZQT_Archive_Sample;\ncount = \t4\n}", text_options());
  });
  EXPECT_EQ(out,
            "Dictionary: no raw semicolon delimiter (hard parse error).\n"
            "Dictionary: Length of value could not be determined at index: 48, extract:\"4\n}\"\n");
  // A text that fails to parse builds nothing, and an object handed in
  // comes back as it was.
  EXPECT_EQ(object, nullptr);
  auto *kept = (new ZQT_Archive_Sample)->KOF_init();
  kept->count = 9;
  stderr_of([&] {
    object = decode("{\narchive_class = \tZQT_Archive_Sample;\ncount = \t4;\nx = 1\n}", text_options(), kept);
  });
  EXPECT_EQ(object, kept);
  EXPECT_EQ(kept->count, 9);
  kept->KOF_release();

  KOT_Dictionary_Coder *c = coder(text_options());
  KOF_String *bad = owned("{\na = \t\"1\" x;\n}");
  EXPECT_EQ(console_of([&] { c->KOT_read_archive(bad); }),
            "Dictionary: semicolon terminator not found at index: 11, extract:\"x;\n}\"\n");
  EXPECT_EQ(c->parse_failed, 1);
  EXPECT_EQ(c->get_KOT_key_count(), 1u);
  bad->KOF_release();
}

TEST_F(DictionaryCoder, ParseErrorReportShowsTheErrorStringOfTheKeysReadSoFar) {
  KOT_Dictionary_Coder *c = coder(text_options());
  ASSERT_TRUE(c->KOF_responds_to_selector(ZQ_SEL("KOT_report_parse_error:length:at:start:key_count:")));
  KOF_String *text = owned("{\nn = \t1;\narchive_error_string = \tdisk full;\n}");
  stderr_of([&] { c->KOT_read_archive(text); });
  ASSERT_EQ(c->get_KOT_key_count(), 2u);
  EXPECT_EQ(c->parse_failed, 0);
  const char *source = "{\nkey = value\n}";
  auto report = [&](uint32_t length, const char *at, uint32_t keys) {
    return console_of([&] {
      c->KOT_report_parse_error_length_at_start_key_count("no semicolon", length, at, source, keys);
    });
  };
  // The error string is the second key: one key read does not reach it.
  EXPECT_EQ(report(12, source + 8, 1), "Dictionary: no semicolon at index: 8, extract:\"value\n}\"\n");
  EXPECT_EQ(c->parse_failed, 1);
  EXPECT_EQ(report(2, source + 8, 2),
            "Dictionary: no at index: 8, extract:\"value\n}\"\nError string:disk full\n");
  // The extract stops after 20 characters.
  const char *longer = "{\nkey = abcdefghijklmnopqrstuvwxyz\n}";
  EXPECT_EQ(console_of([&] { c->KOT_report_parse_error_length_at_start_key_count("x", 1, longer + 8, longer, 0); }),
            "Dictionary: x at index: 8, extract:\"abcdefghijklmnopqrst\"\n");
  c->set_KOT_does_keep_silent(1);
  EXPECT_EQ(report(12, source, 2), "");
  text->KOF_release();
}

TEST_F(DictionaryCoder, ClassesOffTheListAreRefusedUnderANonZeroSecurityType) {
  ZQT_Archive_Sample *s = sample();
  s->count = 9;
  std::string text = encode(s, text_options(1));
  ZQ_Root *refused = nullptr;
  std::string out = console_of([&] { refused = decode(text, text_options(1)); });
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(out,
            "Dictionary: Class named: \"ZQT_Archive_Sample\" is not present in run time.\n"
            "Dictionary: Mandatory class key not found.\n");
  EXPECT_TRUE(log_lines.empty());
  // Quiet: refused without a word.
  KOT_Encoding_Options_Record quiet = text_options(1);
  quiet.does_keep_silent = 1;
  EXPECT_EQ(console_of([&] { EXPECT_EQ(decode(text, quiet), nullptr); }), "");
  // A name of no class at all, under security type 0.
  stderr_of([&] {
    EXPECT_EQ(decode("{archive_class = \tZQT_No_Such_Class;\n}", text_options()), nullptr);
  });
  EXPECT_EQ(log_lines.back(), "Nonexistent dictionary class: ZQT_No_Such_Class");
  s->KOF_release();
}

TEST_F(DictionaryCoder, SubstituteClassNamesOnlyUnderSecurityTypeZero) {
  ZQ_Root *renamed = (new ZQT_Renamed_Sample)->KOF_init();
  EXPECT_NE(encode(renamed, text_options(2)).find("archive_class = \tZQT_Renamed_Sample;"), std::string::npos);
  KOT_Encoding_Options_Record o = text_options(0);
  std::string text = encode(renamed, o);
  EXPECT_NE(text.find("archive_class = \tZQT_Archive_Sample;"), std::string::npos);
  ZQ_Root *back = decode(text, o);
  EXPECT_EQ(back->get_KOF_class(), ZQT_Archive_Sample::KOF_class_record());
  back->KOF_release();
  renamed->KOF_release();
}

TEST_F(DictionaryCoder, ClassValuesAreWrittenAndResolvedByTheOptions) {
  KOF_String *k = key("kind");
  KOT_Dictionary_Coder *c = coder(text_options());
  c->KOF_encode_class_for_key(KOT_Notice_Record::KOF_class_record(), k);
  c->KOF_encode_class_for_key(ZQT_Archive_Sample::KOF_class_record(), k);
  ASSERT_EQ(c->get_KOT_key_count(), 2u);
  EXPECT_EQ(KOF_text(c->KOT_value_at(1)), "ZQT_Archive_Sample");
  c->KOT_rewind_for_decoding();
  uint32_t status;
  EXPECT_EQ(c->KOF_decode_class_for_key_status(nullptr, k, &status), KOT_Notice_Record::KOF_class_record());
  EXPECT_EQ(c->KOF_decode_class_for_key_status(nullptr, k, &status), ZQT_Archive_Sample::KOF_class_record());
  // Off the list and refused: the default.
  c->security_type = 1;
  c->set_KOT_read_cursor(1);
  EXPECT_EQ(c->KOF_decode_class_for_key_status(ZQ_Root::KOF_class_record(), k, &status),
            ZQ_Root::KOF_class_record());
  EXPECT_EQ(status, 1u);
  // A class that names itself on its class side, under security type 0 only.
  c->security_type = 0;
  c->KOF_encode_class_for_key(ZQT_Class_Named_Sample::KOF_class_record(), k);
  EXPECT_EQ(KOF_text(c->KOT_value_at(2)), "ZQT_Substitute_Name");
  c->security_type = 2;
  c->KOF_encode_class_for_key(ZQT_Class_Named_Sample::KOF_class_record(), k);
  EXPECT_EQ(KOF_text(c->KOT_value_at(3)), "ZQT_Class_Named_Sample");
  // Without does_encode_class nothing is written.
  c->does_encode_class = 0;
  c->KOF_encode_class_for_key(KOT_Notice_Record::KOF_class_record(), k);
  EXPECT_EQ(c->get_KOT_key_count(), 4u);
  k->KOF_release();
}

TEST_F(DictionaryCoder, DecodingIntoAnObjectOfAnotherClass) {
  ZQT_Archive_Sample *s = sample();
  s->count = 4;
  std::string text = encode(s, text_options());
  // Class decoding on: the given object is released, a new one made.
  ZQ_Root *other = (new ZQT_Renamed_Sample)->KOF_init();
  ZQ_Root *made = decode(text, text_options(), other);
  EXPECT_EQ(made->get_KOF_class(), ZQT_Archive_Sample::KOF_class_record());
  made->KOF_release();
  // Class decoding off: the given object decodes the pairs itself.
  KOT_Encoding_Options_Record o = text_options();
  o.does_decode_class = 0;
  other = (new ZQT_Renamed_Sample)->KOF_init();
  EXPECT_EQ(decode(text, o, other), other);
  EXPECT_EQ(static_cast<ZQT_Archive_Sample *>(other)->count, 4);
  other->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, UnknownEncodingTypeReportsAndKeepsTheKey) {
  KOT_Encoding_Options_Record o = text_options();
  o.encoding_type = 7;
  KOT_Dictionary_Coder *c = coder(o);
  KOF_String *k = key("k");
  EXPECT_EQ(stderr_of([&] { c->KOF_encode_int_for_key_default(5, k, 0); }),
            "Need to fix algorithm in selector: KOF_encode_int:for_key:default: for object of class: "
            "KOT_Dictionary_Coder. Unidentified encoding type\n");
  ASSERT_EQ(c->get_KOT_key_count(), 1u);
  EXPECT_EQ(c->KOT_value_at(0)->length, 0u);
  c->set_KOT_does_keep_silent(1);
  EXPECT_EQ(stderr_of([&] { c->KOF_encode_int_for_key_default(5, k, 0); }), "");
  // Reading kinds other than 0 and 1 fail the decode and answer the default.
  c->set_KOT_does_keep_silent(0);
  c->reading_kind = 9;
  uint32_t status;
  std::string err = stderr_of([&] { EXPECT_EQ(c->KOF_decode_int_for_key_status(3, k, &status), 3); });
  EXPECT_NE(err.find("Unidentified decoding type"), std::string::npos);
  EXPECT_EQ(c->decode_failed, 1);
  // Root encoding under an unknown type writes nothing.
  ZQT_Archive_Sample *s = sample();
  c->KOT_encode_root_object(s);
  EXPECT_EQ(c->encoding->length, 0u);
  s->KOF_release();
  k->KOF_release();
}

TEST_F(DictionaryCoder, TextCoderAndBaseCoderReadTheSameLists) {
  std::string text = "{\na = \t1;\nb = \t\"x;y\";\nc = \t\n\t{\n\td = \t2;\n\t};\n}";
  KOF_String *bytes = owned(text);
  KOT_Dictionary_Coder *base = coder(text_options());
  KOT_Dictionary_Coder *plain = new_root_coder<KOT_Text_Dictionary_Coder>(text_options());
  base->KOT_read_archive(bytes);
  plain->KOT_read_archive(bytes);
  ASSERT_EQ(base->get_KOT_key_count(), 3u);
  ASSERT_EQ(plain->get_KOT_key_count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(KOF_text(base->KOT_key_at(i)), KOF_text(plain->KOT_key_at(i)));
    EXPECT_EQ(KOF_text(base->KOT_value_at(i)), KOF_text(plain->KOT_value_at(i)));
  }
  EXPECT_EQ(KOF_text(base->KOT_value_at(2)), "{\n\td = \t2;\n\t}");
  // Values are read where they lie in the text: nothing is written into it.
  EXPECT_EQ(base->KOT_value_at(0)->characters[1], ';');
  EXPECT_EQ(text, KOF_text(bytes));
  // A coder may read a value of its own lists as an archive.
  base->KOT_read_archive(base->KOT_value_at(2));
  ASSERT_EQ(base->get_KOT_key_count(), 1u);
  EXPECT_EQ(KOF_text(base->KOT_key_at(0)), "d");
  EXPECT_EQ(KOF_text(base->KOT_value_at(0)), "2");
  plain->KOF_release();
  bytes->KOF_release();
}

TEST_F(DictionaryCoder, NestingDepthIsBoundedOnReadingAndWriting) {
  std::string text = "{archive_class = \tZQT_Archive_Sample;\n}";
  for (int i = 0; i < 600; ++i)
    text = "{archive_class = \tZQT_Archive_Sample;\nchild = \t" + text + ";\n}";
  ZQ_Root *root = nullptr;
  std::string err = stderr_of([&] { root = decode(text, text_options()); });
  EXPECT_NE(err.find("Archive nests too deep, object not read."), std::string::npos);
  ASSERT_NE(root, nullptr);
  uint32_t depth = 0;
  for (auto *s = static_cast<ZQT_Archive_Sample *>(root); s->child; s = s->child) ++depth;
  EXPECT_EQ(depth, KOT_MAXIMUM_NESTING_LEVEL - 1);
  root->KOF_release();
  // An object that holds itself.
  ZQT_Archive_Sample *loop = sample();
  loop->child = loop;
  std::string written;
  err = stderr_of([&] { written = encode(loop, text_options(2)); });
  EXPECT_NE(err.find("Objects nest too deep"), std::string::npos);
  EXPECT_FALSE(written.empty());
  loop->child = nullptr;
  loop->KOF_release();
}

TEST_F(DictionaryCoder, DebugPrintsShowThePairs) {
  KOT_set_dictionary_debug_prints(1, 1);
  ZQT_Archive_Sample *s = sample();
  s->count = 2;
  std::string text;
  std::string written = stdout_of([&] { text = encode(s, text_options(2)); });
  ZQ_Root *back = nullptr;
  std::string read = stdout_of([&] { back = decode(text, text_options()); });
  KOT_set_dictionary_debug_prints(0, 0);
  EXPECT_EQ(written,
            "DEBUG: ASCII Encoding key value pairs:\n\n"
            "0 Key: archive_class\n    Value: ZQT_Archive_Sample\n"
            "1 Key: count\n    Value: 2\n");
  EXPECT_EQ(read,
            "DEBUG: Key value pairs for file:\n\n"
            "0 Key: archive_class\n    Value: ZQT_Archive_Sample\n"
            "1 Key: count\n    Value: 2\n");
  ASSERT_NE(back, nullptr);
  back->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, GenericEncodingNoteIsPrintedWhenRead) {
  KOT_Dictionary_Coder *c = coder(text_options(2));
  c->KOT_note_generic_encoding();
  ASSERT_EQ(c->get_KOT_key_count(), 1u);
  EXPECT_EQ(KOF_text(c->KOT_key_at(0)), "archive_message");
  KOF_String *text = owned("{archive_message = \t" + KOF_text(c->KOT_value_at(0)) + ";\n}");
  EXPECT_EQ(console_of([&] { c->KOT_read_archive(text); }),
            "Dictionary message:\nWarning: The encoding method was not overloaded. As a result a "
            "generic encoding has been made. All instance specific information has been lost.\n");
  text->KOF_release();
}

TEST_F(DictionaryCoder, ObjectPathSelectionMarksTheLevels) {
  ZQT_Archive_Sample *s = sample();
  s->child = sample();
  s->child->child = sample();
  KOT_Dictionary_Coder *c = coder(text_options());
  c->KOT_encode_root_object(s);  // builds the chain of three coders
  ASSERT_NE(c->nested_coder, nullptr);
  ASSERT_NE(c->nested_coder->nested_coder, nullptr);
  KOF_Object_Array *path = (new KOF_Object_Array)->KOF_init_with_capacity(2);
  path->KOF_object_array_append_element(s);
  path->KOF_object_array_append_element(s->child);
  c->KOT_select_object_path(path);
  EXPECT_EQ(c->coding_purpose, 1001);
  EXPECT_EQ(c->selected_object, s);
  EXPECT_EQ(c->nested_coder->coding_purpose, 1001);
  EXPECT_EQ(c->nested_coder->selected_object, s->child);
  EXPECT_EQ(c->nested_coder->nested_coder->coding_purpose, -1);
  EXPECT_EQ(c->nested_coder->nested_coder->selected_object, nullptr);
  path->KOF_release();
  s->KOF_release();
}

TEST_F(DictionaryCoder, KeyIndexesFollowTheKeyNameMode) {
  KOT_Dictionary_Coder *c = coder(text_options());
  KOF_String *s = owned("name");
  c->KOT_append_key_index_to_index(s, 7);
  EXPECT_EQ(KOF_text(s), "name_7");
  c->key_name_mode = 1;
  EXPECT_EQ(stderr_of([&] { c->KOT_append_key_index_to_index(s, 7); }),
            "Encountered a backwards key archive without a key name manager!.\n");
  EXPECT_EQ(KOF_text(s), "name_77");
  s->KOF_release();
}

TEST(DecodableClasses, TableIsSortedAndLookupsFollowTheList) {
  for (uint32_t i = 1; i < KOT_decodable_class_name_count; ++i) {
    std::string a(KOT_decodable_class_names[i - 1].char_c_array, KOT_decodable_class_names[i - 1].length);
    std::string b(KOT_decodable_class_names[i].char_c_array, KOT_decodable_class_names[i].length);
    ASSERT_LT(a, b);
  }
  // 507: the stroke-only line attributes record joined the list (a strict
  // decoder makes it by name), and so did the date and y-logarithmic
  // mapping, so that the multiple-coordinate graph's template can make it.
  // 508: the Bezier data text; 510: the 3-D data operation and the 3-D
  // data script part; 525: the acquisition setting records, network unit
  // entries and unit configurations; 527: the adapter kind's source and
  // script part; 528: the network unit settings; 529: the spectrum document
  // controller; 538: the script-part classes under their record names;
  // 540: the grouping kinds' container parts (the group container and the
  // data table's auto-resizing container); 541: the table group's script
  // part under its record name.
  EXPECT_EQ(KOT_decodable_class_name_count, 541u);
  // An older name decodes to the class that replaced it; the class is
  // found under its own name.
  ZQ_Class *preferences = KOF_class_from_name("KOT_Server_Preferences");
  ASSERT_NE(preferences, nullptr);
  EXPECT_EQ(KOT_decodable_class_for_characters("KOT_Account_Entry", 17), preferences);
  EXPECT_EQ(KOT_decodable_index_of_class(preferences), KOT_decodable_name_index("KOT_Server_Preferences", 22));
  log_lines.clear();
  KOT_set_decodable_class_log_handler(capture_log);
  EXPECT_EQ(KOT_decodable_class_for_characters("KOT_Notice_Record", 17), KOT_Notice_Record::KOF_class_record());
  EXPECT_EQ(KOT_decodable_class_for_characters_tolerant("KOT_Notice_Record", 17),
            KOT_Notice_Record::KOF_class_record());
  EXPECT_TRUE(log_lines.empty());
  // One character short or long is another name.
  EXPECT_EQ(KOT_decodable_name_index("KOT_Notice_Recor", 16), KOF_NOT_FOUND);
  EXPECT_EQ(KOT_decodable_name_index("KOT_Notice_Records", 18), KOF_NOT_FOUND);
  EXPECT_EQ(KOT_decodable_class_for_characters("ZQT_Archive_Sample", 18), nullptr);
  EXPECT_EQ(KOT_decodable_class_for_characters_tolerant("ZQT_Archive_Sample", 18),
            ZQT_Archive_Sample::KOF_class_record());
  // Listed but not linked.
  EXPECT_NE(KOT_decodable_name_index("EXWS_State", 10), KOF_NOT_FOUND);
  EXPECT_EQ(KOT_decodable_class_for_characters("EXWS_State", 10), nullptr);
  EXPECT_EQ(KOT_decodable_class_for_characters_tolerant("EXWS_State", 10), nullptr);
  EXPECT_EQ(log_lines, (std::vector<std::string>{
                           "Promiscuous dictionary class name entry (ZQT_Archive_Sample) denied",
                           "Promiscuous dictionary class: ZQT_Archive_Sample",
                           "Promiscuous dictionary class name entry (EXWS_State) denied",
                           "Nonexistent dictionary class: EXWS_State"}));
  EXPECT_EQ(KOT_decodable_index_of_class(KOT_Notice_Record::KOF_class_record()),
            KOT_decodable_name_index("KOT_Notice_Record", 17));
  EXPECT_EQ(KOT_decodable_index_of_class(ZQT_Archive_Sample::KOF_class_record()), KOF_NOT_FOUND);
  KOT_set_decodable_class_log_handler(nullptr);
}

TEST(NoticeRecord, VersionIsWrittenOnlyWhenNotOneAndReadsBack) {
  ZQ_Autorelease_Scope scope;
  setenv("TZ", "UTC", 1);
  tzset();
  KOT_Notice_Record *record = (new KOT_Notice_Record)->KOF_init();
  record->version = 3;
  auto *c = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(1, nullptr, nullptr, text_options());
  c->KOT_encode_root_object(record);
  std::string text = KOF_text(c->encoding);
  EXPECT_NE(text.find("notice_version = \t3;"), std::string::npos);
  KOT_Notice_Record *back = (new KOT_Notice_Record)->KOF_init();
  KOT_Encoding_Options_Record o = text_options();
  o.does_decode_class = 0;
  auto *reader = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
  KOF_String *bytes = owned(text);
  EXPECT_EQ(reader->KOT_decode_root_object_from_string(back, bytes), back);
  EXPECT_EQ(back->version, 3u);
  ASSERT_NE(back->date, nullptr);
  EXPECT_NEAR(back->date->get_KOF_seconds_since_1970(), record->date->get_KOF_seconds_since_1970(), 1e-6);
  // A date given to the record is kept by it.
  KOF_Date *given = (new KOF_Date)->KOF_init();
  back->set_KOT_notice_date(given);
  given->KOF_release();
  EXPECT_EQ(back->get_KOT_notice_date(), given);
  bytes->KOF_release();
  reader->KOF_release();
  back->KOF_release();
  c->KOF_release();
  record->KOF_release();
}

}  // namespace

#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_coded_value_record.h"

namespace {

std::string utf8_of(KOF_Widestring *w) { return w ? w->KOF_utf8_value() : ""; }

KOF_Widestring *wide(const char *text) {
  return (new KOF_Widestring)->KOF_init_from_utf8(text);
}

TEST(CodedValueRecord, ComposesAndRoundTrips) {
  ZQ_Autorelease_Scope scope;
  KOT_Coded_Value_Record *record = (new KOT_Coded_Value_Record)->KOF_init();
  EXPECT_EQ(record->format_type, 1u);
  KOF_String_List *table = KOT_Coded_Value_Record::get_KOF_key_table();
  ASSERT_EQ(table->length, 4u);
  EXPECT_EQ(KOF_text(table->elements[2]), "prefix_text");
  EXPECT_EQ(KOF_text(KOT_Notice_Record::get_KOF_key_table()->elements[1]), "notice_date");
  EXPECT_EQ(KOF_text(KOT_object_array_key_table()->elements[2]), "array_new_elements");
  record->prefix_text->KOF_set_from_utf8("(");
  record->suffix_text->KOF_set_from_utf8(")");
  KOF_Widestring *target = wide("");
  KOF_Widestring *three = wide("3");
  record->KOT_compose_text_value(target, three);
  EXPECT_EQ(utf8_of(target), "(3)");

  record->element_count = 12;
  record->value_text->KOF_copy_characters_length("x = 1; {y}", 10);
  KOT_Encoding_Options_Record o = text_options(2);
  KOF_String *archive = owned("");
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(record, archive, nullptr, o);
  EXPECT_NE(KOF_text(archive).find("element_count = \t12;"), std::string::npos);
  EXPECT_NE(KOF_text(archive).find("prefix_text = \t\n\t{\n\tarchive_class = \tKOF_Widestring;"), std::string::npos);
  auto read = [&o](ZQ_Root *into, KOF_String *bytes) {
    KOT_Dictionary_Coder *c = new_root_coder<KOT_Dictionary_Coder>(o);
    ZQ_Root *object = c->KOT_decode_root_object_from_string(into, bytes);
    c->KOF_release();
    return static_cast<KOT_Coded_Value_Record *>(object);
  };
  KOT_Coded_Value_Record *back = read(nullptr, archive);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_KOF_class(), KOT_Coded_Value_Record::KOF_class_record());
  EXPECT_EQ(back->element_count, 12u);
  EXPECT_EQ(KOF_text(back->value_text), "x = 1; {y}");
  ASSERT_NE(back->prefix_text, nullptr);
  back->KOF_release();

  // Without prefix_text the previous prefix stays; an object of another
  // class under suffix_text is dropped for an empty wide string.
  KOF_String *partial = owned(
      "{archive_class = \tKOT_Coded_Value_Record;\nsuffix_text = \t{archive_class = \tKOT_Notice_Record;\n};\n}");
  KOT_Coded_Value_Record *into = nullptr;
  std::string err = stderr_of([&] { into = read(record, partial); });
  ASSERT_EQ(into, record);
  EXPECT_EQ(utf8_of(record->prefix_text), "(");
  ASSERT_NE(record->suffix_text, nullptr);
  EXPECT_EQ(record->suffix_text->get_KOF_class(), KOF_Widestring::KOF_class_record());
  EXPECT_EQ(record->suffix_text->length, 0u);
  EXPECT_NE(err.find("Archived object is not of the expected class"), std::string::npos);
  partial->KOF_release();
  archive->KOF_release();
  three->KOF_release();
  target->KOF_release();
  record->KOF_release();
}

}  // namespace

// Operations sent by name reach the coder as a direct call does, structure
// arguments included.
TEST_F(DictionaryCoder, PerformByNameWritesTheKey) {
  KOT_Dictionary_Coder *c = coder(text_options());
  KOF_String *k = key("width");
  int32_t value = 41, default_value = 0;
  void *args[] = {&value, &k, &default_value};
  ASSERT_TRUE(c->KOF_responds_to_selector(ZQ_SEL("KOF_encode_int:for_key:default:")));
  EXPECT_TRUE(c->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_encode_int:for_key:default:"), "vi@i", args,
                                                     nullptr));
  ASSERT_EQ(c->get_KOT_key_count(), 1u);
  EXPECT_EQ(KOF_text(c->KOT_key_at(0)), "width");
  EXPECT_EQ(KOF_text(c->KOT_value_at(0)), "41");

  // A rectangle handed over by address; the result read back by name too.
  KOT_Rectangle rect = {{1, 2}, {3.5, -4}};
  const KOT_Rectangle *rect_address = &rect;
  void *rect_args[] = {&rect_address, &k};
  EXPECT_TRUE(c->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_encode_rect:for_key:"), "v^@", rect_args, nullptr));
  ASSERT_EQ(c->get_KOT_key_count(), 2u);
  EXPECT_EQ(KOF_text(c->KOT_value_at(1)), "\"1 2 3.5 -4\"");
  uint32_t count = 0;
  EXPECT_TRUE(c->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_key_count"), "I", nullptr, &count));
  EXPECT_EQ(count, 2u);
  k->KOF_release();
}

// A coder of another class than the family's own: its values go through
// its KOT_write_value rather than straight into the output.
class ZQT_Subclassed_Coder : public KOT_Dictionary_Coder {
  ZQ_DECLARE_CLASS(ZQT_Subclassed_Coder)
};

ZQ_DEFINE_CLASS(ZQT_Subclassed_Coder, KOT_Dictionary_Coder, {}, {})

// An archived class that asks the coder for the pairs it has written while
// it writes, and writes a pair through KOT_append_key between the others.
class ZQT_Watching_Sample : public ZQT_Archive_Sample {
  ZQ_DECLARE_CLASS(ZQT_Watching_Sample)

 public:
  static inline std::vector<std::string> seen;
  void KOF_encode_with_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(nullptr);
    c->KOF_encode_int_for_key_default(count, k(0), 0);
    c->reading_kind = c->encoding_type;  // this coder's values read back while it writes
    uint32_t status = 0;
    int32_t read = c->KOF_decode_int_for_key_status(0, k(0), &status);
    seen.push_back(std::to_string(c->get_KOT_key_count()) + " " + KOF_text(c->KOT_key_at(1)) + " " +
                   std::to_string(status) + " " + std::to_string(read));
    c->KOT_append_key(k(1))->KOF_append_characters_length("raw", 3);
    if (title) c->KOF_encode_string_for_key(title, k(3));
    c->KOF_encode_object_for_key(child, k(4));
    c->KOF_encode_bool_for_key_default(visible, k(2), 1);
  }
};

ZQ_DEFINE_CLASS(ZQT_Watching_Sample, ZQT_Archive_Sample, {}, {})

namespace {

// Every pair of a coder, as "key=value".
std::vector<std::string> pairs_of(KOT_Dictionary_Coder *c) {
  std::vector<std::string> pairs;
  for (uint32_t i = 0; i < c->get_KOT_key_count(); ++i)
    pairs.push_back(KOF_text(c->KOT_key_at(i)) + "=" + KOF_text(c->KOT_value_at(i)));
  return pairs;
}

}  // namespace

// Puts lay their pairs straight into the output; pairs made through
// KOT_append_key, lists asked for during the write and a subclass's own
// value forms give the same archive, and the lists answer the pairs after.
TEST_F(DictionaryCoder, PairsLaidIntoTheOutputMatchThePairsOfTheLists) {
  auto *s = static_cast<ZQT_Watching_Sample *>((new ZQT_Watching_Sample)->KOF_init());
  s->count = 7;
  s->visible = 0;
  s->title = owned("a;b{");  // escaped in text
  ZQT_Archive_Sample *inner = (new ZQT_Watching_Sample)->KOF_init();
  inner->count = -2;
  s->child = inner;
  for (uint32_t type : {0u, 1u}) {
    KOT_Encoding_Options_Record o = text_options(2);
    o.encoding_type = type;
    ZQT_Watching_Sample::seen.clear();
    KOT_Dictionary_Coder *base = coder(o);
    base->KOT_encode_root_object(s);
    std::string archive = KOF_text(base->encoding);
    // Asked for after the first put, each level saw its pairs so far.
    EXPECT_EQ(ZQT_Watching_Sample::seen,
              (std::vector<std::string>{"2 count 1 7", "2 count 1 -2"}))
        << type;
    ZQ_Ref<KOT_Dictionary_Coder> other(new_root_coder<ZQT_Subclassed_Coder>(o));
    other->KOT_encode_root_object(s);
    EXPECT_EQ(KOF_text(other->encoding), archive) << type;
    std::vector<std::string> pairs = pairs_of(base);
    ASSERT_EQ(pairs.size(), 6u) << type;
    EXPECT_EQ(pairs, pairs_of(other.get())) << type;
    EXPECT_EQ(pairs[0], "archive_class=ZQT_Watching_Sample");
    EXPECT_EQ(pairs[2], "scale=raw");
    // The nested object's value is its archive where it lies in the output.
    EXPECT_EQ(KOF_text(base->KOT_key_at(4)), "child");
    std::string nested = KOF_text(base->KOT_value_at(4));
    EXPECT_NE(archive.find(nested), std::string::npos) << type;
    // The level below answers the pairs of the last object it wrote.
    KOT_Dictionary_Coder *below = base->nested_coder;
    ASSERT_NE(below, nullptr);
    std::vector<std::string> inner_pairs = pairs_of(below);
    ASSERT_EQ(inner_pairs.size(), 3u) << type;
    EXPECT_EQ(inner_pairs[2], "scale=raw");
    // And the archive reads back.
    KOT_Encoding_Options_Record reading = o;
    reading.security_type = 0;  // the class is off the decodable list
    ZQ_Root *back = coder(reading)->KOT_decode_root_object_from_string(nullptr, base->encoding);
    ASSERT_NE(back, nullptr) << type;
    auto *b = static_cast<ZQT_Archive_Sample *>(back);
    EXPECT_EQ(b->count, 7);
    EXPECT_EQ(b->visible, 0);
    EXPECT_EQ(KOF_text(b->title), "a;b{");
    ASSERT_NE(b->child, nullptr);
    EXPECT_EQ(b->child->count, -2);
    back->KOF_release();
  }
  s->KOF_release();
}

// Laying the root's pairs out again rewrites its encoding: the level below
// then holds no pair that still points into it.
TEST_F(DictionaryCoder, PairsLaidOutAgainLeaveNoLinkBelowIntoTheEncoding) {
  auto *s = static_cast<ZQT_Archive_Sample *>((new ZQT_Archive_Sample)->KOF_init());
  s->count = 7;
  ZQT_Archive_Sample *inner = (new ZQT_Archive_Sample)->KOF_init();
  inner->count = -2;
  s->child = inner;
  KOT_Encoding_Options_Record o = text_options(2);
  o.encoding_type = 1;
  KOT_Dictionary_Coder *base = coder(o);
  base->KOT_encode_root_object(s);
  std::string archive = KOF_text(base->encoding);
  KOT_Dictionary_Coder *below = base->nested_coder;
  ASSERT_NE(below, nullptr);
  ASSERT_GT(below->get_KOT_key_count(), 0u);
  base->KOT_write_binary_pairs();
  EXPECT_EQ(KOF_text(base->encoding), archive);
  const char *begin = base->encoding->characters;
  for (uint32_t i = 0; i < below->get_KOT_key_count(); ++i) {
    for (KOF_String *p : {below->KOT_key_at(i), below->KOT_value_at(i)}) {
      bool inside = p->characters >= begin && p->characters < begin + base->encoding->capacity;
      EXPECT_FALSE(p->KOF_is_link() && inside) << i;
    }
  }
  s->KOF_release();
}

// A coder of another class that reads values and class names its own way:
// its KOT_read_value and decoded-name hook are asked for every value and
// every object, where the family's coders read them directly.
class ZQT_Reading_Coder : public KOT_Dictionary_Coder {
  ZQ_DECLARE_CLASS(ZQT_Reading_Coder)

 public:
  static inline int values_read = 0;
  static inline int names_mapped = 0;
  bool KOT_read_value(uint32_t kind, KOF_String *value, void *record, ZQ_Selector selector) override {
    ++values_read;
    bool read = KOT_Dictionary_Coder::KOT_read_value(kind, value, record, selector);
    if (read && kind == KOT_VALUE_INT) *static_cast<int32_t *>(record) += 100;
    return read;
  }
  void KOT_map_decoded_class_name(KOF_String *name) override {
    ++names_mapped;
    KOT_Dictionary_Coder::KOT_map_decoded_class_name(name);
  }
};

ZQ_DEFINE_CLASS(ZQT_Reading_Coder, KOT_Dictionary_Coder, {}, {})

TEST_F(DictionaryCoder, ASubclassReadsValuesAndClassNamesThroughItsOwnMembers) {
  auto *s = static_cast<ZQT_Archive_Sample *>((new ZQT_Archive_Sample)->KOF_init());
  s->count = 7;
  s->scale = 2.5;
  s->visible = 0;
  ZQT_Archive_Sample *inner = (new ZQT_Archive_Sample)->KOF_init();
  inner->count = -2;
  s->child = inner;
  for (uint32_t type : {0u, 1u}) {
    KOT_Encoding_Options_Record o = text_options(2);
    o.encoding_type = type;
    KOT_Dictionary_Coder *writer = coder(o);
    writer->KOT_encode_root_object(s);
    KOT_Encoding_Options_Record reading = o;
    reading.security_type = 0;  // the class is off the decodable list
    ZQ_Ref<KOT_Dictionary_Coder> own(new_root_coder<ZQT_Reading_Coder>(reading));
    KOT_Dictionary_Coder *family = coder(reading);
    for (int pass = 0; pass < 2; ++pass) {  // the second with the class names seen
      ZQT_Reading_Coder::values_read = ZQT_Reading_Coder::names_mapped = 0;
      ZQ_Ref<ZQ_Root> mine(own->KOT_decode_root_object_from_string(nullptr, writer->encoding));
      ZQ_Ref<ZQ_Root> plain(family->KOT_decode_root_object_from_string(nullptr, writer->encoding));
      ASSERT_NE(mine.get(), nullptr) << type;
      ASSERT_NE(plain.get(), nullptr) << type;
      auto *m = static_cast<ZQT_Archive_Sample *>(mine.get());
      auto *p = static_cast<ZQT_Archive_Sample *>(plain.get());
      EXPECT_EQ(p->count, 7) << type;
      EXPECT_EQ(m->count, 107) << type;
      EXPECT_EQ(m->scale, 2.5) << type;
      EXPECT_EQ(p->scale, 2.5) << type;
      EXPECT_EQ(m->visible, 0) << type;
      EXPECT_EQ(p->visible, 0) << type;
      ASSERT_NE(m->child, nullptr) << type;
      ASSERT_NE(p->child, nullptr) << type;
      EXPECT_EQ(m->child->count, 98) << type;
      EXPECT_EQ(p->child->count, -2) << type;
      // Count, scale and visible of the outer object, the count of the inner
      // (its other values are their defaults, not written).
      EXPECT_EQ(ZQT_Reading_Coder::values_read, 4) << type;
      EXPECT_EQ(ZQT_Reading_Coder::names_mapped, 2) << type;
    }
  }
  s->KOF_release();
}

TEST_F(DictionaryCoder, ClassOperationLaysTheArchiveIntoTheCallersString) {
  // A title longer than the string's first room, so the archive grows in
  // the caller's string; no notice record, whose date changes per write.
  ZQT_Archive_Sample *s = sample();
  s->count = 3;
  s->title = owned(std::string(300000, 'x'));
  s->child = sample();
  s->child->title = owned("inner");
  struct Case {
    uint32_t type;
    uint8_t compress;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{7, 0}}) {
    KOT_Encoding_Options_Record o = text_options(2);
    o.encoding_type = c.type;
    o.does_compress_encoding = c.compress;
    o.does_keep_silent = 1;
    KOT_Dictionary_Coder *reference = coder(o);
    reference->KOT_encode_root_object(s);
    KOF_String *out = owned("what the string held before");
    KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(s, out, nullptr, o);
    EXPECT_EQ(KOF_text(out), KOF_text(reference->get_KOT_encoding())) << c.type << " " << int(c.compress);
    if (c.type > 1) {
      EXPECT_EQ(out->length, 0u);
    } else {
      o.security_type = 0;  // the sample class is not on the decodable list
      auto *back = static_cast<ZQT_Archive_Sample *>(coder(o)->KOT_decode_root_object_from_string(nullptr, out));
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->count, 3);
      EXPECT_EQ(back->title->length, 300000u);
      ASSERT_NE(back->child, nullptr);
      EXPECT_EQ(KOF_text(back->child->title), "inner");
      back->KOF_release();
    }
    out->KOF_release();
  }
  s->KOF_release();
}

// Unit pairs through the keyed coder's own names: written as an unsigned
// pair in quotes unless equal to the default, read back whole, and the
// caller's unit kept where the key is absent or the coder holds nothing.
TEST_F(DictionaryCoder, UnitPairsThroughTheKeyedCoderNames) {
  KOT_Dictionary_Coder *c = coder(text_options());
  KOF_Keyed_Coder *keyed = c;
  KOF_String *k = key("x_unit");
  KOF_String *skipped = key("y_unit");
  keyed->KOF_encode_unit_for_key_default(KOF_Dimension_Unit{3, 17}, k, KOF_Dimension_Unit{0, 0});
  keyed->KOF_encode_unit_for_key_default(KOF_Dimension_Unit{0, 0}, skipped, KOF_Dimension_Unit{0, 0});
  ASSERT_EQ(c->get_KOT_key_count(), 1u);
  EXPECT_EQ(KOF_text(c->KOT_value_at(0)), "\"3 17\"");
  EXPECT_TRUE(c->KOF_responds_to_selector(ZQ_SEL("KOF_encode_unit:for_key:default:")));
  EXPECT_TRUE(c->KOF_responds_to_selector(ZQ_SEL("KOF_decode_unit:for_key:status:")));

  c->KOT_rewind_for_decoding();
  c->set_KOT_read_cursor(0);
  uint32_t status = 9;
  KOF_Dimension_Unit back = keyed->KOF_decode_unit_for_key_status(KOF_Dimension_Unit{1, 1}, k, &status);
  EXPECT_EQ(back.kind, 3u);
  EXPECT_EQ(back.code, 17u);
  EXPECT_EQ(status, 0u);
  KOF_Dimension_Unit absent = keyed->KOF_decode_unit_for_key_status(KOF_Dimension_Unit{5, 6}, skipped, &status);
  EXPECT_EQ(absent.kind, 5u);
  EXPECT_EQ(absent.code, 6u);

  auto *null_coder = (new KOF_Keyed_Coder)->KOF_init();
  KOF_Dimension_Unit kept = null_coder->KOF_decode_unit_for_key_status(KOF_Dimension_Unit{7, 8}, k, &status);
  EXPECT_EQ(kept.kind, 7u);
  EXPECT_EQ(kept.code, 8u);
  null_coder->KOF_release();
  k->KOF_release();
  skipped->KOF_release();
}

// Text and binary contents in foundation strings, element printers and the
// 3-D point text writer.
#include "arrays/families/kog_byte_quad_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "arrays/core/kog_array_settings.h"
#include "arrays/text/kog_point3d_text_codec.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace {

KOF_String *new_string() { return (new KOF_String)->KOF_init(); }

// Keeps one collection value as binary contents, as the dictionary coders do.
class Binary_Value_Coder : public KOF_Keyed_Coder {
 public:
  KOF_String *value = (new KOF_String)->KOF_init();
  Binary_Value_Coder *KOF_init() override {
    KOF_Keyed_Coder::KOF_init();
    return this;
  }
  void KOF_encode_collection(KOF_Collection *collection) override {
    value->set_KOF_length(0);
    collection->KOF_write_binary_contents_to(value);
  }
  KOF_Collection *KOF_decode_collection_status(KOF_Collection *collection, uint32_t *status) override {
    collection->KOF_decode_binary_contents_swap(value, 0);
    if (status) *status = 0;
    return collection;
  }

 protected:
  ~Binary_Value_Coder() override { value->KOF_release(); }
};


KOG_Point_Array *two_points() {
  auto *a = (new KOG_Point_Array)->KOF_init();
  a->KOG_append_point({1, 2});
  a->KOG_append_point({3, 4});
  return a;
}

}  // namespace

TEST(ValueArrayContents, TextContents) {
  KOF_String *s = new_string();
  auto *a = two_points();
  a->KOF_write_text_contents_to(s);
  EXPECT_EQ(KOF_text(s), "{1 2, 3 4}");

  auto *empty = (new KOG_Point_Array)->KOF_init();
  empty->KOF_write_text_contents_to(s);  // appended behind what the string held
  EXPECT_EQ(KOF_text(s), "{1 2, 3 4}{}");

  s->set_KOF_length(0);
  auto *mixed = (new KOG_Point_Array)->KOF_init();
  for (KOG_Point p : {KOG_Point{0.5, -2.5}, {1e6, 1e-5}, {INFINITY, NAN}, {-0.0, 123456.789}, {0.1 + 0.2, 1.0 / 3}})
    mixed->KOG_append_point(p);
  mixed->KOF_write_text_contents_to(s);
  EXPECT_EQ(KOF_text(s), "{0.5 -2.5, 1e+06 1e-05, Inf NaN, -0 123456.789, 0.30000000000000004 0.3333333333333333}");

  s->set_KOF_length(0);
  auto *floats = (new KOG_Float_Point_Array)->KOF_init();
  floats->KOG_append_float_point({0.1f, 1e7f});
  floats->KOF_write_text_contents_to(s);
  EXPECT_EQ(KOF_text(s), "{0.1 1e+07}");

  s->set_KOF_length(0);
  auto *colours = (new KOG_Hepta_Array)->KOF_init();
  colours->KOG_append_hepta(KOG_make_rgba_color(1, 0.5, 0, 1));
  colours->KOF_write_text_contents_to(s);
  EXPECT_EQ(KOF_text(s), "{0 1 0.5 0 1 0 4294967295}");

  s->set_KOF_length(0);
  auto *quads = (new KOG_Byte_Quad_Array)->KOF_init();
  quads->KOG_append_byte_quad(KOG_byte_quad_pack(0, 255, 10, 7));
  quads->KOG_append_byte_quad(0);
  quads->KOF_write_text_contents_to(s);
  EXPECT_EQ(KOF_text(s), "{0 255 10 7, 0 0 0 0}");

  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{s, a, empty, mixed, floats, colours, quads}) o->KOF_release();
}

TEST(ValueArrayContents, TextContentsIgnoreTheProcessLocale) {
  std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  KOF_String *s = new_string();
  auto *a = (new KOG_Point_Array)->KOF_init();
  a->KOG_append_point({1.5e-7, 2.5});
  a->KOF_write_text_contents_to(s);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(KOF_text(s), "{1.5e-07 2.5}");
  s->KOF_release();
  a->KOF_release();
}

TEST(ValueArrayContents, BinaryContentsThroughStrings) {
  KOF_String *s = new_string();
  s->KOF_append_characters_length("ab", 2);  // written behind what was there
  auto *a = two_points();
  a->KOF_write_binary_contents_to(s);
  ASSERT_EQ(s->length, 38u);
  auto *empty = (new KOG_Point_Array)->KOF_init();
  KOF_String *zero = new_string();
  empty->KOF_write_binary_contents_to(zero);
  EXPECT_EQ(zero->length, 4u);

  // Decoding reads from the start of the string.
  KOF_String *bytes = (new KOF_String)->KOF_init_with_characters_length(s->characters + 2, 36);
  auto *b = (new KOG_Point_Array)->KOF_init();
  EXPECT_EQ(b->KOF_decode_binary_contents_swap(bytes, 0), 36u);
  EXPECT_EQ(b->KOG_equals_point_array(a), 1);
  KOF_String *cut = (new KOF_String)->KOF_init_with_characters_length(s->characters + 2, 35);
  testing::internal::CaptureStderr();
  EXPECT_EQ(b->KOF_decode_binary_contents_swap(cut, 0), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KOF_decode_binary_contents:swap:"), std::string::npos);
  EXPECT_EQ(b->count, 2u);

  // A keyed coder archives the array as one value through its contents.
  auto *coder = (new Binary_Value_Coder)->KOF_init();
  a->KOF_encode_with_coder(coder);
  EXPECT_EQ(coder->value->length, 36u);
  auto *decoded = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init_and_decode_with_coder(coder));
  EXPECT_EQ(decoded->KOG_equals_point_array(a), 1);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{s, a, empty, zero, bytes, b, cut, coder, decoded}) o->KOF_release();
}

TEST(ArraySettings, PrintsElementsThroughItsFormats) {
  KOG_Array_Settings *settings = KOG_Array_Settings::get_KOF_shared_stream();
  EXPECT_EQ(settings, KOG_Array_Settings::get_KOF_shared_stream());
  EXPECT_NE(static_cast<KOF_Stream *>(settings), KOF_Stream::get_KOF_shared_stream());
  EXPECT_STREQ(settings->get_KOG_byte_quad_format(), "%03u %03u %03u %03u");

  auto *a = two_points();
  auto *quads = (new KOG_Byte_Quad_Array)->KOF_init();
  quads->KOG_append_byte_quad(KOG_byte_quad_pack(1, 2, 3, 4));
  testing::internal::CaptureStdout();
  a->KOF_print_to(settings);
  std::fflush(stdout);
  std::string printed = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  settings->KOG_print_byte_quad(KOG_byte_quad_pack(1, 2, 3, 4));
  settings->KOG_print_with_format_point("<%.1f;%.1f>", KOG_Point{1, 2});
  settings->KOG_print_byte_quad_format(KOG_byte_quad_pack(1, 2, 3, 4), "%u-%u");
  quads->KOF_print_element_at_index_to(0, settings);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "001 002 003 004<1.0;2.0>1-2001 002 003 004");
  EXPECT_EQ(printed, "{1 2, 3 4}");

  testing::internal::CaptureStdout();
  a->KOF_dump();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "List contents:\n{1 2, 3 4}\n");

  // A plain stream has no element printers.
  testing::internal::CaptureStderr();
  a->KOF_print_element_at_index_to(0, KOF_Stream::get_KOF_shared_stream());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KOG_print_point:"), std::string::npos);
  a->KOF_release();
  quads->KOF_release();
}

TEST(Point3DTextWriter, LinesWithoutATrailingLineFeed) {
  auto *a = (new KOG_Point3D_Array)->KOF_init();
  for (KOG_Point3D p : {KOG_Point3D{1, 2, 3}, {0.5, -0.0, 1e6}, {-7, 8, 9.25}}) a->KOG_append_point3d(p);
  KOF_String *s = new_string();
  KOG_Point3D_Array_Text_Codec::KOG_write_point3d_array_to_string_separator(a, s, 1);
  EXPECT_EQ(KOF_text(s), "1 2 3\n0.5 0 1e+06\n-7 8 9.25");
  EXPECT_GE(s->capacity, 180u);

  auto *back = (new KOG_Point3D_Array)->KOF_init();
  KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_into_separator(s, back, 1);
  EXPECT_EQ(back->KOG_equals_point3d_array(a), 1);

  auto *empty = (new KOG_Point3D_Array)->KOF_init();
  KOG_Point3D_Array_Text_Codec::KOG_write_point3d_array_to_string_separator(empty, s, 1);
  EXPECT_EQ(s->length, 0u);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{a, s, back, empty}) o->KOF_release();
}

// What the rectangle, float-triple, 3-D point, byte-quad and colour-record
// families add: their equality, binary coding and colour functions.
#include "arrays/families/kog_byte_quad_array.h"
#include "arrays/families/kog_float3_array.h"
#include "arrays/families/kog_float_point_pair_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_rect_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size is asked first because the writer is handed only a pointer and no length, so the buffer
// must already hold all it will write. The array must not change between the two calls.
template <class A>
std::vector<uint8_t> binary_of(A *a) {
  std::vector<uint8_t> bytes(a->get_KOG_binary_contents_size());
  a->KOG_write_binary_contents_into(bytes.data());
  return bytes;
}

}  // namespace

// NaN compares unequal even to itself, so a record holding one is not found by the very value it
// was appended with, and a copied array does not equal its source. A comparison of raw bytes would
// call such records equal and fail here.
TEST(ElementFamilies, NaNComponentsNeverMatch) {
  auto *rects = (new KOG_Rect_Array)->KOF_init();
  rects->KOG_append_rect({{0, 0}, {1, NAN}});
  EXPECT_EQ(rects->KOG_index_of_rect({{0, 0}, {1, NAN}}), KOF_NOT_FOUND);
  auto *rect_copy = rects->KOF_copy();
  EXPECT_EQ(rect_copy->KOG_equals_rect_array(rects), 0);

  auto *triples = (new KOG_Float3_Array)->KOF_init();
  KOG_float3_array_append(triples, {1, float(NAN), 2});
  EXPECT_EQ(triples->KOG_index_of_float3({1, float(NAN), 2}), KOF_NOT_FOUND);

  auto *points = (new KOG_Point3D_Array)->KOF_init();
  KOG_point3d_array_append(points, {NAN, 0, 0});
  KOG_point3d_array_append(points, {1, 2, -0.0});
  auto *point_copy = points->KOF_copy();
  EXPECT_EQ(point_copy->KOG_equals_point3d_array(points), 0);
  // The stored point has z = -0.0 and the search asks for 0. The two compare equal as numbers
  // though their bits differ, so index 1 is found.
  EXPECT_EQ(points->KOG_index_of_point3d({1, 2, 0}), 1u);
  // The list type is spelled out because the arrays have different classes, and a plain braced
  // list of them has no common type to deduce.
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{rects, rect_copy, triples, points, point_copy}) o->KOF_release();
}

// Two kinds of equality meet here: KOG_colors_equal weighs only the components that count for the
// record's type, while the array search also sees fields that this comparison passes over.
TEST(ElementFamilies, ColourEquality) {
  KOG_Color_Record red = KOG_make_rgba_color(1, 0, 0, 1);
  EXPECT_EQ(red.type, 0u);
  EXPECT_EQ(red.c4, 0);
  EXPECT_EQ(red.index, 0xFFFFFFFFu);
  KOG_Color_Record other = red;
  // For type 0 neither c4 nor index takes part in KOG_colors_equal, so 5 against 0 and 3 against
  // 0xFFFFFFFF still match. The search for the same changed record further down finds nothing.
  other.c4 = 5;
  other.index = 3;
  EXPECT_EQ(KOG_colors_equal(&red, &other), 1);
  auto *list = (new KOG_Hepta_Array)->KOF_init();
  list->KOG_append_hepta(red);
  EXPECT_EQ(list->KOG_index_of_hepta(other), KOF_NOT_FOUND);
  EXPECT_EQ(list->KOG_index_of_hepta(red), 0u);

  // For type 2 only the first two components decide: 0.5 and 1 agree, and the nines and the
  // differing index are passed over. Changing c1 from 1 to 0.9 then breaks the match.
  KOG_Color_Record grey1{2, 0.5, 1, 0, 0, 0, 0}, grey2{2, 0.5, 1, 9, 9, 9, 1};
  EXPECT_EQ(KOG_colors_equal(&grey1, &grey2), 1);
  grey2.c1 = 0.9;
  EXPECT_EQ(KOG_colors_equal(&grey1, &grey2), 0);
  // Only c4 differs, 1 against 0. It counts for type 1, although it was ignored for type 0 above.
  KOG_Color_Record cmyk1{1, 0, 0, 0, 0, 1, 0}, cmyk2{1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(KOG_colors_equal(&cmyk1, &cmyk2), 0);
  KOG_Color_Record hsi{3, 1, 0, 0, 1, 0, 0xFFFFFFFFu};
  EXPECT_EQ(KOG_colors_equal(&red, &hsi), 0);  // different types never match

  // The abstract element access answers the "unset" record.
  auto *abstract = (new KOG_Hepta_Array_Interface)->KOF_init();
  // The capture has to start before the call, since the message goes to stderr while the element
  // is being fetched.
  testing::internal::CaptureStderr();
  KOG_Color_Record unset = abstract->KOG_hepta_element_at_index(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Need to overload selector: KOG_hepta_element_at_index: for object of class: "
            "KOG_Hepta_Array_Interface. KOF_<T>_element_at_index: needs subclassing\n");
  EXPECT_EQ(unset.type, 0xFFFFFFFFu);
  EXPECT_EQ(unset.c2, -1.0);
  EXPECT_EQ(unset.index, 0xFFFFFFFFu);
  abstract->KOF_release();
  list->KOF_release();
}

// The coded form is a 4-byte count and then 48 bytes a record: 4 for the type, five doubles of 8
// and 4 for the index. Three records give 4 + 3 * 48 = 148.
TEST(ElementFamilies, HeptaBinaryContentsRoundTrip) {
  auto *a = (new KOG_Hepta_Array)->KOF_init();
  a->KOG_append_hepta(KOG_make_rgba_color(0.25, 0.5, 0.75, 1));
  a->KOG_append_hepta({1, 0.1, 0.2, 0.3, 0.4, 0.5, 7});
  a->KOG_append_hepta({0xFFFFFFFFu, -1, -2, -3, -4, -5, 0xFFFFFFFEu});
  std::vector<uint8_t> bytes = binary_of(a);
  ASSERT_EQ(bytes.size(), 148u);
  uint32_t index;
  std::memcpy(&index, bytes.data() + 4 + 48 + 44, 4);  // no alignment gaps in the coded record
  EXPECT_EQ(index, 7u);

  auto *b = (new KOG_Hepta_Array)->KOF_init();
  // The decoder answers the number of bytes it used, so a full read of this buffer answers 148.
  EXPECT_EQ(b->KOG_decode_binary_bytes_length_swap(bytes.data(), 148, 0), 148u);
  ASSERT_EQ(b->count, 3u);
  EXPECT_EQ(b->elements[1].type, 1u);
  EXPECT_EQ(b->KOG_equals_hepta_array(a), 1);
  EXPECT_EQ(b->elements[2].type, 0xFFFFFFFFu);
  EXPECT_EQ(b->elements[2].index, 0xFFFFFFFEu);

  // Byte-reversed: each field by its own width.
  std::vector<uint8_t> swapped = bytes;
  // Reverses one field in place. The lambda holds swapped by reference, so the calls below build
  // up a single buffer.
  auto reverse = [&](size_t at, size_t width) { std::reverse(swapped.begin() + at, swapped.begin() + at + width); };
  reverse(0, 4);
  for (int e = 0; e < 3; ++e) {
    size_t at = 4 + 48 * e;
    reverse(at, 4);
    for (int f = 0; f < 5; ++f) reverse(at + 4 + 8 * f, 8);
    reverse(at + 44, 4);
  }
  auto *c = (new KOG_Hepta_Array)->KOF_init();
  EXPECT_EQ(c->KOG_decode_binary_bytes_length_swap(swapped.data(), 148, 1), 148u);
  EXPECT_EQ(c->KOG_equals_hepta_array(a), 1);
  // With one byte missing the count still promises three records, which need 148 bytes, and the
  // decoder answers 0.
  EXPECT_EQ(c->KOG_decode_binary_bytes_length_swap(bytes.data(), 147, 0), 0u);
  for (auto *x : {a, b, c}) x->KOF_release();
}

// The first byte packed is the lowest of the word: 1, 2, 3, 4 gives 0x04030201, and 250, 0, 0, 255
// gives 0xFF0000FA.
TEST(ElementFamilies, ByteQuadsTravelAsWordsAndKeepTheirBytesOnSwap) {
  EXPECT_EQ(KOG_byte_quad_pack(1, 2, 3, 4), 0x04030201u);
  auto *a = (new KOG_Byte_Quad_Array)->KOF_init();
  a->KOG_append_byte_quad(KOG_byte_quad_pack(1, 2, 3, 4));
  KOG_byte_quad_array_append(a, KOG_byte_quad_pack(250, 0, 0, 255));
  EXPECT_EQ(a->elements[0].c0, 1);
  EXPECT_EQ(a->elements[0].c3, 4);
  EXPECT_EQ(a->KOG_byte_quad_element_at_index(1), 0xFF0000FAu);
  EXPECT_EQ(a->KOG_index_of_byte_quad(0xFF0000FAu), 1u);

  std::vector<uint8_t> bytes = binary_of(a);
  ASSERT_EQ(bytes.size(), 12u);
  // A quad is four separate bytes and has no byte order to swap, so a swapping decoder may turn
  // round only the 4-byte count. Reversing the quads here as well would make the comparison below
  // fail.
  std::reverse(bytes.begin(), bytes.begin() + 4);  // only the count
  auto *b = (new KOG_Byte_Quad_Array)->KOF_init();
  EXPECT_EQ(b->KOG_decode_binary_bytes_length_swap(bytes.data(), 12, 1), 12u);
  EXPECT_EQ(b->KOG_equals_byte_quad_array(a), 1);
  a->KOF_release();
  b->KOF_release();
}

TEST(ElementFamilies, OtherFamiliesCodeTheirFieldsByWidth) {
  auto *pairs = (new KOG_Float_Point_Pair_Array)->KOF_init();
  KOG_float_point_pair_array_append(pairs, {{1.5f, -2}, {3, 4}});
  std::vector<uint8_t> bytes = binary_of(pairs);
  ASSERT_EQ(bytes.size(), 20u);
  // Count and floats are all 4 bytes wide, so one loop over the 20 bytes (4 + 4 * 4) reverses
  // every field.
  for (size_t at = 0; at < 20; at += 4) std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
  auto *back = (new KOG_Float_Point_Pair_Array)->KOF_init();
  EXPECT_EQ(back->KOG_decode_binary_bytes_length_swap(bytes.data(), 20, 1), 20u);
  EXPECT_EQ(back->KOG_equals_float_point_pair_array(pairs), 1);

  auto *rects = (new KOG_Rect_Array)->KOF_init();
  rects->KOG_append_rect({{1, 2}, {3, 4}});
  // Four doubles after the count make 4 + 32 = 36 bytes. The float triple below makes 4 + 12 = 16.
  EXPECT_EQ(rects->get_KOG_binary_contents_size(), 36u);
  auto *triples = (new KOG_Float3_Array)->KOF_init();
  triples->KOG_append_float3({1, 2, 3});
  EXPECT_EQ(triples->get_KOG_binary_contents_size(), 16u);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{pairs, back, rects, triples}) o->KOF_release();
}

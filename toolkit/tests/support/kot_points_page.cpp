/*
 * A layer manager for tests whose array of doubles can be computed again from its generation
 * number, so a mix of two fills can be detected. ZQT_fill sets the number and the array together,
 * the coder methods archive and restore both after the base class's values, and ZQT_is_whole
 * compares each double with its computed value.
 */
#include "toolkit/tests/support/kot_points_page.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>

ZQ_DEFINE_CLASS(ZQT_Points_Page, KOT_Layer_Manager, {}, {})

namespace {
KOF_String *key_named(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}
// Generation 2 at index 3 gives 2001.5. Multiples of one half are exact in a double here, so
// ZQT_is_whole can compare without a tolerance.
double point_value(uint32_t generation, size_t i) { return generation * 1000.0 + static_cast<double>(i) * 0.5; }
}  // namespace

void ZQT_Points_Page::ZQT_fill(uint32_t new_generation, uint32_t count) {
  generation = new_generation;
  // Two doubles for each point; the count is widened first so that doubling cannot overflow 32
  // bits.
  points.resize(size_t(count) * 2);
  for (size_t i = 0; i < points.size(); ++i) points[i] = point_value(generation, i);
}

bool ZQT_Points_Page::ZQT_is_whole() const {
  // An empty array counts as whole, so a test that expects points must check their number too.
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] != point_value(generation, i)) return false;
  return true;
}

void ZQT_Points_Page::KOF_encode_with_coder(KOF_Keyed_Coder *keyed) {
  KOT_Layer_Manager::KOF_encode_with_coder(keyed);
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  ZQ_Ref<KOF_String> generation_key(key_named("ZQT_generation"));
  ZQ_Ref<KOF_String> points_key(key_named("ZQT_points"));
  coder->KOF_encode_unsigned_for_key_default(generation, generation_key.get(), 0xFFFFFFFFu);
  uint32_t length = static_cast<uint32_t>(points.size() * sizeof(double));
  ZQ_Ref<KOF_Bytes> bytes(static_cast<KOF_Bytes *>(
      (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(points.data()), length)));
  coder->KOT_encode_bytes_for_key(bytes.get(), points_key.get());
}

void ZQT_Points_Page::KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) {
  KOT_Layer_Manager::KOF_decode_values_from_coder(keyed);
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  ZQ_Ref<KOF_String> generation_key(key_named("ZQT_generation"));
  ZQ_Ref<KOF_String> points_key(key_named("ZQT_points"));
  uint32_t status = 0;
  generation = coder->KOF_decode_unsigned_for_key_status(0xFFFFFFFFu, generation_key.get(), &status);
  KOF_Bytes *bytes = coder->KOT_decode_bytes_for_key_status(nullptr, points_key.get(), &status);
  // Cleared first, so an archive without the bytes leaves no old points behind.
  points.clear();
  if (bytes) {
    // The division drops an incomplete last double: 20 bytes give 2 values.
    points.resize(bytes->length / sizeof(double));
    if (!points.empty()) std::memcpy(points.data(), bytes->elements, points.size() * sizeof(double));
    bytes->KOF_release();
  }
}

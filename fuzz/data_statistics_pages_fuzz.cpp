// Feeds the statistics and derived-data pages of the data inspectors with
// point and segment arrays made of arbitrary bytes (NaN, infinities, huge
// and equal values) and arbitrary segment lengths and increments: every
// statistic, bin count, median and fit is computed, every check of L and I
// is run, and the curves are computed whenever the checks accept them.
// Bins never exceed their limit and no curve reads past its points.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_derived_surrogates.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>
#include <cstring>

namespace {

double fuzz_stats_take_double(const uint8_t *&data, size_t &size) {
  uint8_t kind = 0;
  if (size) kind = *data++, --size;
  // Mostly small whole numbers, so that equal values and exact lines come up.
  switch (kind % 8) {
    case 0: return double(int(kind >> 3) - 8);
    case 1: return __builtin_nan("");
    case 2: return (kind & 8) ? __builtin_huge_val() : -__builtin_huge_val();
    case 3: return (kind & 8) ? 1e308 : -1e308;
    default: break;
  }
  double value = 0;
  const size_t n = size < 8 ? size : 8;
  if (n) std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

uint32_t fuzz_stats_take_count(const uint8_t *&data, size_t &size) {
  uint16_t half = 0;
  const size_t n = size < 2 ? size : 2;
  if (n) std::memcpy(&half, data, n);
  data += n;
  size -= n;
  return (half & 0x8000u) ? half : half % 40u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 8192) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const uint32_t length = fuzz_stats_take_count(data, size);
  const uint32_t increment = fuzz_stats_take_count(data, size);
  auto *points = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  auto *segments = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
  while (size > 0 && points->count < 2000) {
    KOG_Point p{fuzz_stats_take_double(data, size), fuzz_stats_take_double(data, size)};
    points->KOG_append_point(p);
    segments->KOF_resize_to_length(segments->count + 1);
    segments->elements[segments->count - 1] = KOG_Bezier_Segment{{0, 0}, p, {p.y, p.x}};
  }

  auto *page = static_cast<HKE_Data_Statistics_Editor_Surrogate *>(
      (new HKE_Point_Statistics_Editor_Surrogate)->KOF_init());
  page->HKE_configure_controls();
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      page->HKE_compute_basic_statistics_of_points(points);
      page->HKE_compute_bins_of_points(points);
      page->HKE_compute_medians_of_points(points);
      page->HKE_compute_trend_of_points(points);
    } else {
      page->HKE_compute_basic_statistics_of_segments(segments);
      page->HKE_compute_bins_of_segments(segments);
      page->HKE_compute_medians_of_segments(segments);
      page->HKE_compute_trend_of_segments(segments);
    }
    if (page->get_HKE_x_count() > points->count || page->get_HKE_y_count() > points->count) std::abort();
    for (KOF_Unsigned_Array *bins : {page->get_HKE_x_bins(), page->get_HKE_y_bins()}) {
      if (bins->length > HKE_STATISTICS_BIN_LIMIT) std::abort();
      uint64_t total = 0;
      for (uint32_t i = 0; i < bins->length; ++i) total += bins->elements[i];
      if (total > points->count) std::abort();
    }
  }
  page->KOF_release();

  const uint32_t n = points->count;
  auto *average = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  auto *upper = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  auto *lower = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  const uint32_t checks[2] = {HKE_derived_check_length(length, increment, n),
                              HKE_derived_check_increment(length, increment, n)};
  if (checks[0] != checks[1] && (checks[0] == HKE_DERIVED_ACCEPTED || checks[1] == HKE_DERIVED_ACCEPTED)) std::abort();
  if (checks[0] == HKE_DERIVED_ACCEPTED) {
    HKE_compute_average_points(points->elements, n, length, increment, average);
    HKE_compute_range_limit_points(points->elements, n, length, increment, upper, lower);
    if (average->count > n || upper->count > n || lower->count > n) std::abort();
  }
  // Lengths and increments the checks would refuse reach the curves safely too.
  HKE_compute_average_points(points->elements, n < 64 ? n : 64, length % 70, increment % 70, average);
  HKE_compute_range_limit_points(points->elements, n < 64 ? n : 64, length % 70, increment % 70, upper, lower);
  (void)HKE_derivation_title(length, increment);
  average->KOF_release();
  upper->KOF_release();
  lower->KOF_release();
  points->KOF_release();
  segments->KOF_release();
  return 0;
}

// The acquired-data graphics over a row store: the rows a range names
// (plain, wrapped ring, ordinal x), the curve's hiding and thinning, the
// spectrum against a direct transform, and the scatter's polyline in row
// order; each kind without a store behaves as its base kind.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace acquired_kinds_test {

// A store of `channels` channels filled through a plain source; a ring
// when `ring_capacity` is not 0.
struct Store {
  HK_Backstore_Row_Store *store;
  HK_Data_Source *source;
  // The channel count goes to both the store and the source, which must agree on the width of a
  // row. A capacity of 0 leaves the store plain. For a ring the capacity is set before the ring
  // flag, so the store has its size by the time it becomes a ring. The fixed maximum of 8 bounds
  // what a test may pass as `channels`.
  explicit Store(uint32_t channels, uint32_t ring_capacity = 0) {
    store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(8);
    store->set_HK_channel_count(channels);
    if (ring_capacity) store->set_HK_ring_capacity(ring_capacity);
    store->set_HK_is_ring(ring_capacity ? 1 : 0);
    source = (new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0);
    source->set_HK_channel_count(channels);
  }
  // The source was made over the store, so it goes first and never outlives the store it feeds.
  ~Store() {
    source->KOF_release();
    store->KOF_release();
  }
  // The struct owns one reference to each object through plain pointers; a copy would release both
  // a second time.
  Store(const Store &) = delete;
  Store &operator=(const Store &) = delete;
  // One row at `time` with the values given per channel.
  void add(double time, std::vector<double> values) {
    // The row travels through the source: time, state and samples are placed in its fields, then
    // the store reads them from there. The loop writes just the channels given, so pass one value
    // per channel of the store.
    source->sample_time = time;
    source->row_state = HK_ROW_ORDINARY;
    for (size_t c = 0; c < values.size(); ++c) source->sample_values[c] = values[c];
    store->HK_add_row_from_source(source);
  }
  // The tests that add rows call this once after the last of them and before any graphic reads the
  // store.
  void flush() { store->HK_flush_under_lock(); }
};

template <class Master>
ZQ_Ref<KOT_Graphic_Master> make_graphic() {
  // The returned reference owns the graphic, whose source and draw parts the tests then reach
  // through plain pointers. Keep the reference alive as long as those pointers are in use.
  return ZQ_Ref<KOT_Graphic_Master>(Master::HK_class_information()->HK_new_graphic_with_parent(nullptr));
}

// Copies the points out, so the result does not change when the source loads again; a count of 0
// gives an empty vector.
std::vector<KOG_Point> points_of(KOG_Point_Array *a) { return {a->elements, a->elements + a->count}; }

// Packs a row range as the source takes it: first position in the low 32 bits, last in the high
// 32, both inclusive. range(5, 9) is 9 · 2^32 + 5 and names five rows. The cast comes before the
// shift because shifting a 32-bit value by 32 is undefined. A first position above the last is
// allowed and means a range that wraps.
uint64_t range(uint32_t first, uint32_t last) { return uint64_t(first) | (uint64_t(last) << 32); }

// A linear mapping of data (0, 0)-(1000, 100) onto a 100 × 100 view.
struct Mapping {
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<HK_Linear_Mapping> mapping{static_cast<HK_Linear_Mapping *>((new HK_Linear_Mapping)->KOF_init())};
  // The page mapping is given its rectangles and updated before the linear mapping is tied to it
  // and updated in turn. The result divides x by 10 and keeps the size of y: data x 300 lands at
  // view x 30. `page` is declared before `mapping`, so it is destroyed after the mapping that
  // refers to it.
  Mapping() {
    page->HK_set_data_rect({{0, 0}, {100, 100}});
    page->HK_set_view_rect({{0, 0}, {100, 100}});
    page->HK_update_maps();
    mapping->set_HK_device_mapping(page.get());
    mapping->set_HK_page_point_mapping(page.get());
    mapping->HK_set_data_rect({{0, 0}, {1000, 100}});
    mapping->HK_set_view_rect({{0, 0}, {100, 100}});
    mapping->HK_update_maps();
  }
};

// The recording context with the x-ordered segments noted too.
class ZQT_Segment_Recorder : public HK_Recording_Context {
 public:
  void HK_add_segment_pairs(KOG_Float_Point_Array *p) override {
    // n points in sequence make n − 1 segments, so 5 points add 4. The guard keeps an empty array
    // from subtracting 1 from a count of 0. The note gives the number of points, not of segments,
    // and is the text the thinning test searches for.
    if (p->count > 1) path_element_count += p->count - 1;
    HK_note("add_segment_pairs %u", p->count);
  }
};

std::string drawn(KOT_Graphic_Master *g) {
  ZQ_Ref<ZQT_Segment_Recorder> c(static_cast<ZQT_Segment_Recorder *>((new ZQT_Segment_Recorder)->KOF_init()));
  // Culling is off so that the record shows what the draw part itself issues, without a test
  // against the visible area.
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c.get());
  // The text is returned by value because the recorder is released when this function ends.
  return KOF_text(c->get_HK_recorded_calls());
}

}  // namespace acquired_kinds_test

using namespace acquired_kinds_test;

TEST(AcquiredDataCurve, AnEmptyChannelHidesTheCurveAndZeroesItsBounds) {
  // Declared first, so the mode covers everything the test makes and is left last, after the
  // graphics and stores are destroyed.
  Run_Mode_Scope mode(1);
  Store s(2);
  auto g = make_graphic<HK_Acquired_Data_Curve>();
  // The dynamic casts prove which part classes the graphic is built with; later tests rely on this
  // and cast statically.
  auto *source = dynamic_cast<HK_Acquired_Data_Curve_Source *>(g->source_part);
  auto *draw = dynamic_cast<HK_Acquired_Data_Curve_Draw *>(g->draw_part);
  ASSERT_TRUE(source && draw);
  // Kind 3 takes x from the row times, so a new curve plots against time until told otherwise.
  EXPECT_EQ(source->x_kind, 3);
  EXPECT_EQ(draw->filter_tolerance, 1.0);
  EXPECT_FLOAT_EQ(draw->attributes->line_width, 0.5f);
  EXPECT_EQ(draw->attributes->does_segmentation_stroke, 1);
  // The bounds and the data box start with values other than 0, so the zeros checked below must
  // come from the load and the pull.
  g->bounds_part->bounds.reference = {{1, 2}, {3, 4}};
  source->data_box = {{1, 2}, {3, 4}};
  source->set_HK_data_repository(s.store);
  // Loading fills the source's points and boxes, and the pull then carries them to the draw part.
  // The tests keep this order, since a pull before the load would see the earlier points.
  source->HK_load_points_from_repository();
  draw->HK_pull_source_data();
  EXPECT_EQ(source->points->count, 0u);
  EXPECT_EQ(draw->does_draw, 0);
  EXPECT_EQ(draw->view_points->count, 0u);
  const KOT_Rectangle r = g->bounds_part->bounds.reference;
  EXPECT_EQ(r.minimum.x, 0);
  EXPECT_EQ(r.maximum.y, 0);
  EXPECT_EQ(source->get_HK_data_box().maximum.x, 0);
  EXPECT_EQ(source->get_HK_display_box().minimum.y, 0);
  EXPECT_EQ(drawn(g.get()), "");
}

TEST(AcquiredDataCurve, RowRangesNameTheirRowsInAgeOrder) {
  Run_Mode_Scope mode(1);
  // Rows 0..14 at times 100 + i, channel 0 = 10 i, channel 1 = −i.
  Store plain(2);
  // Each choice of x gives a different number for the same row: row 13 has time 113, channel 0 at
  // 130 and channel 1 at −13, and is ordinal 0 when the range starts there.
  for (int i = 0; i < 15; ++i) plain.add(100 + i, {10.0 * i, -double(i)});
  plain.flush();
  // A full ring of 200 after 300 rows: the ring index is 100.
  Store ring(1, 200);
  // The ring keeps rows 100 to 299, and the next write position is 300 mod 200 = 100, which is
  // also where the oldest row sits. Positions 100 to 199 hold rows 100 to 199, and positions 0 to
  // 99 hold rows 200 to 299.
  for (int i = 0; i < 300; ++i) ring.add(i, {double(i)});
  ring.flush();
  ASSERT_EQ(ring.store->ring_index, 100u);
  ASSERT_EQ(ring.store->stored_count(), 200u);

  struct Case {
    const char *name;
    HK_Backstore_Row_Store *store;
    int32_t x_kind;
    uint32_t x_channel;
    uint64_t rows;
    std::vector<KOG_Point> expected;
  };
  // Age order over the full ring, oldest first; time and value are both the row number.
  std::vector<KOG_Point> ring_all;
  for (int i = 100; i < 300; ++i) ring_all.push_back({double(i), double(i)});
  // Ordinal x counts from the start of the range, not of the store, so rows 5 to 9 get x 0 to 4.
  // On the ring, range(100, 99) runs through positions 100 to 199 and then 0 to 99. range(399,
  // 200) reduces to positions 199 and 0, which hold rows 199 and 200.
  const std::vector<Case> cases = {
      {"ordinal x over rows 5 to 9", plain.store, 1, HK_ORDINAL_X_CHANNEL, range(5, 9),
       {{0, 50}, {1, 60}, {2, 70}, {3, 80}, {4, 90}}},
      {"time x", plain.store, 3, 0, range(13, 14), {{113, 130}, {114, 140}}},
      {"channel x", plain.store, 1, 1, range(2, 3), {{-2, 20}, {-3, 30}}},
      {"a last position past the rows is clipped", plain.store, 1, HK_ORDINAL_X_CHANNEL, range(13, 99),
       {{0, 130}, {1, 140}}},
      {"a wrapped range outside a ring names no rows", plain.store, 3, 0, range(9, 5), {}},
      {"a first position past the rows names no rows", plain.store, 3, 0, range(20, 30), {}},
      {"a missing x channel plots nothing", plain.store, 1, 7, range(0, 3), {}},
      {"a full ring from its index plots every row by age", ring.store, 3, 0, range(100, 99), ring_all},
      {"ring positions are taken modulo the rows", ring.store, 3, 0, range(399, 200), {{199, 199}, {200, 200}}},
  };
  for (const Case &c : cases) {
    // A new graphic for each case keeps the points and boxes of one case out of the next.
    auto g = make_graphic<HK_Acquired_Data_Curve>();
    auto *source = static_cast<HK_Acquired_Data_Curve_Source *>(g->source_part);
    source->set_HK_data_repository(c.store);
    source->set_HK_x_kind(c.x_kind);
    source->set_HK_x_channel(c.x_channel);
    source->set_HK_y_channel(0);
    source->set_HK_row_range(c.rows);
    source->HK_load_points_from_repository();
    const auto got = points_of(source->points);
    // Fatal, because the loop below indexes `expected` by the size of `got`.
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.expected[i].x) << c.name << " point " << i;
      EXPECT_EQ(got[i].y, c.expected[i].y) << c.name << " point " << i;
    }
    // With no points the running limits would stay infinite, so the box is compared just for
    // ranges that name rows. The limits are searched for, not taken from the ends, since x can
    // fall: channel x gives −2 then −3, so the box runs from −3 to −2.
    if (!got.empty()) {
      const KOT_Rectangle box = source->get_HK_data_box();
      double lo = INFINITY, hi = -INFINITY;
      for (auto &p : c.expected) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
      EXPECT_EQ(box.minimum.x, lo) << c.name;
      EXPECT_EQ(box.maximum.x, hi) << c.name;
      EXPECT_EQ(g->bounds_part->bounds.reference.maximum.x, hi) << c.name;
    }
  }
}

TEST(AcquiredDataCurve, TheDrawPartThinsToThePixelGridUnlessTheToleranceIsZeroOrLess) {
  Run_Mode_Scope mode(1);
  Store s(1);
  // 1000 rows on a 1000-wide data range mapped onto 100 pixels.
  for (int i = 0; i < 1000; ++i) s.add(i, {50 + 10 * std::sin(i * 0.05)});
  s.flush();
  // Declared outside the loop because the draw part is handed a plain pointer to it; it must
  // outlive each graphic made below.
  Mapping m;
  for (double tolerance : {1.0, 0.0, -1.0}) {
    auto g = make_graphic<HK_Acquired_Data_Curve>();
    auto *source = static_cast<HK_Acquired_Data_Curve_Source *>(g->source_part);
    auto *draw = static_cast<HK_Acquired_Data_Curve_Draw *>(g->draw_part);
    draw->coordinate_mapping = m.mapping.get();
    draw->set_HK_filter_tolerance(tolerance);
    // Cleared beforehand so that the check after the pull shows the pull turning drawing on when
    // there are points.
    draw->does_draw = 0;
    source->set_HK_data_repository(s.store);
    source->set_HK_row_range(range(0, 999));
    source->HK_load_points_from_repository();
    draw->HK_pull_source_data();
    EXPECT_EQ(draw->does_draw, 1);
    // Thinning is checked by an upper limit alone, so the exact number of points kept may change
    // without failing here.
    if (tolerance > 0)
      EXPECT_LT(draw->view_points->count, 1000u) << "thinned to the pixel grid";
    else
      EXPECT_EQ(draw->view_points->count, 1000u) << "tolerance " << tolerance;
    const std::string calls = drawn(g.get());
    // The count searched for is that of the view points, so the draw must pass on exactly what the
    // pull kept. The closing newline stops a count of 100 from matching 1000.
    EXPECT_NE(calls.find("begin_path\nadd_segment_pairs " + std::to_string(draw->view_points->count) + "\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("stroke_path"), std::string::npos) << calls;
  }
}

TEST(AcquiredDataCurve, WithoutAStoreItIsAPlainFunctionAndItsToleranceIsArchived) {
  Run_Mode_Scope mode(1);
  auto g = make_graphic<HK_Acquired_Data_Curve>();
  auto *source = static_cast<HK_Acquired_Data_Curve_Source *>(g->source_part);
  auto *draw = static_cast<HK_Acquired_Data_Curve_Draw *>(g->draw_part);
  const KOG_Point p[3] = {{0, 0}, {1, 1}, {2, 0}};
  source->points->KOG_set_points_count(p, 3);
  source->HK_update_geometry();
  source->HK_load_points_from_repository();  // no store: the points stay
  // The default tolerance is above 0 here, yet all three points remain in the view.
  draw->HK_pull_source_data();
  EXPECT_EQ(source->points->count, 3u);
  EXPECT_EQ(draw->view_points->count, 3u);

  // Differs from the default of 1.0, so finding 2.5 after decoding proves it came from the
  // archive. It is exact in binary, which allows the plain equality check at the end.
  draw->set_HK_filter_tolerance(2.5);
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> out(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  out->KOT_encode_root_object(g.get());
  const std::string bytes(out->encoding->characters, out->encoding->length);
  EXPECT_NE(bytes.find("filter_tolerance"), std::string::npos);
  // A second coder with the same options reads the text, so nothing remembered from encoding can
  // help the decoding.
  ZQ_Ref<KOT_Dictionary_Coder> in(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  ZQ_Ref<KOF_String> text(KOF_new_string(bytes));
  ZQ_Ref<ZQ_Root> back(in->KOT_decode_root_object_from_string(nullptr, text.get()));
  auto *decoded = dynamic_cast<HK_Acquired_Data_Curve *>(back.get());
  ASSERT_NE(decoded, nullptr);
  auto *decoded_draw = dynamic_cast<HK_Acquired_Data_Curve_Draw *>(decoded->draw_part);
  ASSERT_NE(decoded_draw, nullptr);
  EXPECT_EQ(decoded_draw->filter_tolerance, 2.5);
}

TEST(AcquiredDataKinds, EverySourceHasAOneKeyTableOfItsOwn) {
  struct Case {
    const char *name;
    KOF_String_List *table, *base_table;
  } cases[] = {
      {"curve", HK_Acquired_Data_Curve_Source::get_KOF_key_table(), HK_Function_Source::get_KOF_key_table()},
      {"spectrum", HK_Spectrum_Source::get_KOF_key_table(), HK_Function_Source::get_KOF_key_table()},
      {"scatter", HK_Acquired_Data_Scatter_Source::get_KOF_key_table(), HK_Scatter_Source::get_KOF_key_table()},
  };
  for (const Case &c : cases) {
    ASSERT_NE(c.table, nullptr) << c.name;
    // A class that merely inherited the table function would return its base's pointer, which this
    // comparison catches.
    EXPECT_NE(c.table, c.base_table) << c.name;
    EXPECT_EQ(c.table->get_KOF_length(), 1u) << c.name;
  }
}

namespace acquired_kinds_test {

// The first n/2 bins of the forward DFT of `values` zero-padded to n.
std::vector<std::complex<double>> direct_half_dft(const std::vector<double> &values, size_t n) {
  // For real input the upper half of the bins mirrors the lower, so n/2 bins are enough.
  std::vector<std::complex<double>> out(n / 2);
  for (size_t k = 0; k < n / 2; ++k) {
    std::complex<double> sum = 0;
    // Stopping at the last value is the zero padding, as the missing terms would add 0. `values`
    // must not be longer than n.
    for (size_t j = 0; j < values.size(); ++j) {
      // The product is reduced modulo n first, since the exponential repeats every n steps and a
      // small angle loses less precision. With n = 1024, bin 511 and sample 99 give 50589, which
      // reduces to 413.
      const double a = -2 * M_PI * double((k * j) % n) / double(n);
      // Each sample is rounded to single precision and then summed in double, so the reference has
      // the rounding of a float input but not that of float sums.
      sum += double(float(values[j])) * std::complex<double>(std::cos(a), std::sin(a));
    }
    out[k] = sum;
  }
  return out;
}

// Every setting is made before the load, which is where the points are computed; changing one
// later needs another load. The range is the store's whole current one, so the store must be
// filled and flushed first. The draw part is not pulled, and callers read the source's points.
ZQ_Ref<KOT_Graphic_Master> spectrum_over(HK_Backstore_Row_Store *store, int32_t mode, double interval) {
  auto g = make_graphic<HK_Acquired_Data_Spectrum>();
  auto *source = static_cast<HK_Spectrum_Source *>(g->source_part);
  source->set_HK_data_repository(store);
  source->set_HK_spectrum_mode(mode);
  source->set_HK_sample_interval(interval);
  source->set_HK_row_range(store->get_HK_index_range());
  source->HK_load_points_from_repository();
  return g;
}

}  // namespace acquired_kinds_test

TEST(AcquiredDataSpectrum, ZeroPaddedTransformOfTheNewestRowsInEachModeAgreesWithADirectDft) {
  Run_Mode_Scope mode(1);
  Store s(1);
  // A fixed seed gives the same samples on each run, so a failing bin can be reproduced.
  std::mt19937 random(20251216);
  std::uniform_real_distribution<double> value(-1, 1);
  std::vector<double> values(100);
  for (int i = 0; i < 100; ++i) {
    values[i] = value(random);
    // The time step matches the interval of 0.01 passed to the source below, which is a rate of
    // 100 samples per second.
    s.add(i * 0.01, {values[i]});
  }
  s.flush();
  const auto expected = direct_half_dft(values, 1024);
  for (int32_t m : {HK_SPECTRUM_MAGNITUDE, HK_SPECTRUM_LOG_MAGNITUDE, HK_SPECTRUM_PHASE}) {
    auto g = spectrum_over(s.store, m, 0.01);
    auto *source = static_cast<HK_Spectrum_Source *>(g->source_part);
    // Order 9 gives 2^9 = 512 points from twice as many inputs, hence the 1024 used for the
    // reference.
    EXPECT_EQ(source->fft_order, 9u);
    ASSERT_EQ(source->points->count, 512u) << "1024 inputs, 924 of them zeros, give 512 points";
    for (size_t k = 0; k < 512; ++k) {
      const double magnitude = std::abs(expected[k]);
      // The logarithmic mode uses the natural logarithm: a magnitude of 10 gives about 46.05.
      const double want = m == HK_SPECTRUM_PHASE           ? std::arg(expected[k])
                          : m == HK_SPECTRUM_LOG_MAGNITUDE ? 20 * std::log(magnitude)
                                                           : magnitude;
      const double got = source->points->elements[k].y;
      // Phase near ±π may land on either side; compare on the circle.
      const double difference = m == HK_SPECTRUM_PHASE ? std::abs(std::remainder(got - want, 2 * M_PI))
                                                       : std::abs(got - want);
      // The tolerance is absolute up to a size of 1 and relative above it: a wanted value of 50
      // allows a difference of 0.005.
      EXPECT_LE(difference, 1e-4 * std::max(1.0, std::abs(want))) << "mode " << m << " bin " << k;
      // Bin k lies at k times the rate over the input length: bin 1 at 0.09765625 and bin 511 at
      // 49.90234375, one step below half the rate.
      EXPECT_DOUBLE_EQ(source->points->elements[k].x, double(k) * 100.0 / 1024.0);
    }
    EXPECT_DOUBLE_EQ(source->points->elements[511].x, 511 * 100.0 / 1024.0);
    EXPECT_DOUBLE_EQ(source->get_HK_data_box().maximum.x, 511 * 100.0 / 1024.0);
  }
}

TEST(AcquiredDataSpectrum, ConstantChannelPeaksAtBinZeroAndTheNewestRowsOfAWrappedRingAreUsed) {
  Run_Mode_Scope mode(1);
  // 1100 rows in a ring of 1500 would not wrap; a ring of 1030 does:
  // the newest 1024 are the constant ones.
  Store s(1, 1030);
  // The ring ends up holding rows 94 to 1123, so six of the 5.0 rows are still in it. A transform
  // of the oldest 1024 rows would give 1048 at bin zero instead of 1024, which is how the test
  // tells the two choices apart.
  for (int i = 0; i < 100; ++i) s.add(i, {5.0});
  for (int i = 100; i < 1124; ++i) s.add(i, {1.0});
  s.flush();
  // Confirms that the range really wraps; without that the test would not exercise the join
  // between the end and the start of the ring.
  ASSERT_LT(HK_row_range_last(s.store->get_HK_index_range()), HK_row_range_first(s.store->get_HK_index_range()));
  auto g = spectrum_over(s.store, HK_SPECTRUM_MAGNITUDE, 1.0);
  auto *source = static_cast<HK_Spectrum_Source *>(g->source_part);
  ASSERT_EQ(source->points->count, 512u);
  // Bin zero is the plain sum of the inputs, 1024 ones; in the other bins the constant cancels
  // out.
  EXPECT_NEAR(source->points->elements[0].y, 1024.0, 1e-3);
  for (size_t k = 1; k < 512; ++k) EXPECT_NEAR(source->points->elements[k].y, 0.0, 1e-3) << k;
  // Bin numbers instead of hertz when the frequency scaling is not 1.
  source->set_HK_frequency_scaling(2);
  // The scaling takes effect at the next load. With an interval of 1.0 the last bin would be at
  // about 0.499 hertz, so 511 can only be the bin number.
  source->HK_load_points_from_repository();
  EXPECT_EQ(source->points->elements[511].x, 511.0);
}

TEST(AcquiredDataSpectrum, ASetUpThatCannotBeMadeIsReportedAndNothingIsDrawn) {
  Run_Mode_Scope mode(1);
  Store s(1);
  for (int i = 0; i < 10; ++i) s.add(i, {double(i)});
  s.flush();
  // One order is far too large for a transform, and the other is the largest 32-bit value, where
  // adding 1 wraps round to 0. Both must end in the reported failure.
  for (uint32_t order : {40u, 0xFFFFFFFFu}) {
    auto g = make_graphic<HK_Acquired_Data_Spectrum>();
    auto *source = static_cast<HK_Spectrum_Source *>(g->source_part);
    auto *draw = static_cast<HK_Acquired_Data_Spectrum_Draw *>(g->draw_part);
    source->set_HK_data_repository(s.store);
    source->set_HK_fft_order(order);
    source->set_HK_row_range(range(0, 9));
    // The capture encloses just the load, because the text is compared whole: any other output, or
    // a second message, would fail the test.
    testing::internal::CaptureStdout();
    source->HK_load_points_from_repository();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Spectral setup failed to create.\n");
    EXPECT_EQ(source->points->count, 0u);
    // The failed load leaves no points, and the pull turns that into a hidden graphic, as for a
    // curve over an empty channel.
    draw->HK_pull_source_data();
    EXPECT_EQ(draw->does_draw, 0);
    EXPECT_EQ(drawn(g.get()), "");
  }
}

TEST(AcquiredDataScatter, AnEmptyChannelDrawsNothingAndKeepsDoesDraw) {
  Run_Mode_Scope mode(1);
  Store s(1);
  // Both values are tried because either one alone could not tell a flag that is kept from one
  // that is set. The curve differs here: its pull clears the flag when there are no points.
  for (uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
    auto g = make_graphic<HK_Acquired_Data_Scatter>();
    auto *source = static_cast<HK_Acquired_Data_Scatter_Source *>(g->source_part);
    auto *draw = static_cast<HK_Acquired_Data_Scatter_Draw *>(g->draw_part);
    EXPECT_EQ(source->get_HK_center_type(), 0u);
    draw->does_draw = flag;
    source->set_HK_data_repository(s.store);
    source->HK_load_points_from_repository();
    draw->HK_pull_source_data();
    EXPECT_EQ(draw->does_draw, flag);
    EXPECT_EQ(source->points->count, 0u);
    EXPECT_EQ(drawn(g.get()), "");
  }
}

TEST(AcquiredDataScatter, XThatGoesBackAndForthIsJoinedInRowOrderWithoutThinning) {
  Run_Mode_Scope mode(1);
  Store s(2);
  const std::vector<double> xs = {0, 200, 100, 300, 50};
  // Channel 0 is y, rising by 10 a row, and channel 1 is the x that turns back. Sorting by x would
  // give 0, 50, 100, 200, 300, which the point by point check below would catch.
  for (size_t i = 0; i < xs.size(); ++i) s.add(double(i), {double(i) * 10, xs[i]});
  s.flush();
  Mapping m;
  auto g = make_graphic<HK_Acquired_Data_Scatter>();
  auto *source = static_cast<HK_Acquired_Data_Scatter_Source *>(g->source_part);
  auto *draw = static_cast<HK_Acquired_Data_Scatter_Draw *>(g->draw_part);
  draw->coordinate_mapping = m.mapping.get();
  source->set_HK_data_repository(s.store);
  source->set_HK_x_kind(1);
  source->set_HK_x_channel(1);
  source->set_HK_y_channel(0);
  source->set_HK_row_range(range(0, 4));
  // A marker value: it shows that the load leaves the graphic's bounds alone and that the pull is
  // what changes them.
  g->bounds_part->bounds.reference = {{7, 7}, {7, 7}};
  source->HK_load_points_from_repository();
  // The box goes to the display box only until the pull.
  EXPECT_EQ(source->get_HK_display_box().maximum.x, 300);
  EXPECT_EQ(source->get_HK_data_box().maximum.x, 0);
  EXPECT_EQ(g->bounds_part->bounds.reference.minimum.x, 7);
  draw->HK_pull_source_data();
  EXPECT_EQ(g->bounds_part->bounds.reference.maximum.x, 300);
  ASSERT_EQ(draw->view_points->count, 5u);
  // The mapping divides x by 10, so the view should read 0, 20, 10, 30, 5 in row order.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(draw->view_points->elements[i].x, float(xs[i] / 10)) << i;
  const std::string calls = drawn(g.get());
  EXPECT_NE(calls.find("begin_path\n"), std::string::npos) << calls;
  // The scatter is drawn as one polyline through all five points, where the curve uses the segment
  // call meant for x in rising order.
  EXPECT_NE(calls.find("add_polyline 5\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("stroke_path"), std::string::npos) << calls;
}

// A million points warped to view floats through the y-log mapping, plain
// and thinned at tolerance 0.5, beside a hand-written log10-and-affine loop
// over the same array; and a hundred thousand date labels through the date
// formatter's unit format beside a localtime_r + strftime loop with the
// same format; all in the same run. Times are the best of the runs; goals
// 2 times the loop for the points, 1.5 times for the labels.
//   build-bench/bench/engine/Quorvel_log_axes_bench [points [labels [runs]]]
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_log_mappings.h"
#include "engine_bench_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// Two independent measurements in one function: first the points, then the date labels, which need
// the font resources and run mode set up between them.
int main(int argc, char **argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long labels = argc > 2 ? std::atol(argv[2]) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

  // ---- Points ----
  ZQ_Ref<HK_Y_Log_Mapping> mapping((new HK_Y_Log_Mapping)->KOF_init());
  mapping->HK_set_view_rect(KOG_Rect{{0, 0}, {1000, 600}});
  // The lower y bound must be positive to have a logarithm. From 0.01 to 1e6 is eight decades, so
  // with 600 units of view height each decade gets 75.
  mapping->HK_set_data_rect(KOG_Rect{{0, 0.01}, {double(count), 1e6}});
  // Follows both rectangles; the hand-written loop later reads the affine map produced here.
  mapping->HK_update_maps();
  // Reserves room for the full count before the appends, which are not timed.
  ZQ_Ref<KOG_Point_Array> points((new KOG_Point_Array)->KOF_init_with_capacity(uint32_t(count)));
  // The sine wave runs from 1.5 to 2001.5 and so stays positive, giving a smooth curve that the
  // thinning can work on.
  for (long i = 0; i < count; ++i)
    KOG_point_array_append(points.get(), KOG_Point{double(i), 1.5 + 1000 * (1 + std::sin(i * 0.001))});
  // Both timed mappings write into this one array, so it holds the result of whichever ran last.
  ZQ_Ref<KOG_Float_Point_Array> out((new KOG_Float_Point_Array)->KOF_init());
  const double plain = engine_bench::best_seconds(runs, [&] { mapping->HK_map_points_to_view_into(points.get(), out.get()); });
  const double thinned = engine_bench::best_seconds(
      runs, [&] { mapping->HK_map_points_filtered_into_tolerance(points.get(), out.get(), 0.5); });
  // Read after the thinned pass and so the number of points that pass kept.
  const uint32_t kept = out->count;
  // One element more than needed, so the vector is not empty even for a count of 0.
  std::vector<KOG_Float_Point> by_hand(size_t(count) + 1);
  // The linear part only; it applies to y after the logarithm has been taken.
  const KOT_Affine t = mapping->get_HK_data_to_view_map();
  const double hand = engine_bench::best_seconds(runs, [&] {
    const KOG_Point *p = points->elements;
    for (long i = 0; i < count; ++i) {
      // The logarithm of zero is minus infinity and that of a negative number is not a number, so
      // such values get the exponent -20 and remain finite.
      const double y = p[i].y > 0 ? std::log10(p[i].y) : -20.0;
      // The map has no rotation or shear to consider here, so one factor and one offset per axis
      // are enough. For y = 100 the affine step receives 2.
      by_hand[size_t(i)] = KOG_Float_Point{float(t.a11 * p[i].x + t.tx), float(t.a22 * y + t.ty)};
    }
  });
  std::printf("y-log points: %ld, mapping %.4f s (ratio %.2f), thinned %.4f s to %u points (ratio %.2f), "
              "hand loop %.4f s (goal 2)\n",
              count, plain, plain / hand, thinned, kept, thinned / hand, hand);

  // ---- Date labels ----
  KOT_User_Facility *facility = (new KOT_User_Facility)->KOT_init_with_kind(1);
  // Resources are prepared before the font cover is made the default, and both happen before any
  // graphic is created.
  facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
  KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> axis(HK_X_Axis::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // The new source is bound to the axis before it replaces the old one. The old one is released
  // first, since its pointer is lost with the assignment, and the axis then holds the new source.
  auto *source = (new HK_Date_Axis_Source)->KOT_init_with_master(axis.get());
  axis->source_part->KOF_release();
  axis->source_part = source;
  source->date_unit = KOF_TIME_UNIT_HOUR;
  ZQ_Ref<HK_Date_Tick_Label_Formatter> formatter(
      (new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(axis.get()));
  formatter->label_format_kind = HK_DATE_LABEL_UNIT_FORMAT;
  ZQ_Ref<KOT_Graphic_Master> label(formatter->HK_new_tick_label_graphic(nullptr));
  // A single date object is moved from label to label, so no allocation of dates is counted in the
  // loop.
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{2001, 9, 1}, KOF_Time_Value{0, 0}));
  const double start = date->get_KOF_seconds_since_1970();
  size_t engine_characters = 0;
  const double engine = engine_bench::best_seconds(runs, [&] {
    // Reset in each run, so the total describes one pass over the labels and not the sum of the
    // runs.
    engine_characters = 0;
    for (long i = 0; i < labels; ++i) {
      // Steps of 61 seconds change both the minute and the second from one label to the next, so
      // no text repeats its neighbour.
      date->set_KOF_seconds_since_1970(start + double(i) * 61);
      formatter->HK_make_date_label_text_for_tick_date(uint32_t(i), date.get());
      // The length is taken before the next call overwrites the buffer's text.
      engine_characters += formatter->text_buffer->length;
    }
  });
  // The whole label pass, text measured and fitted, for reference.
  const double with_labels = engine_bench::best_seconds(1, [&] {
    // A tenth of the labels and a single run, as this figure is printed for reference and has no
    // goal. Fewer than ten labels leave the loop empty.
    for (long i = 0; i < labels / 10; ++i) {
      date->set_KOF_seconds_since_1970(start + double(i) * 61);
      formatter->HK_set_date_label_text_for_tick_date(label.get(), uint32_t(i), date.get());
    }
  });
  char buffer[600];
  size_t characters = 0;
  const double peer = engine_bench::best_seconds(runs, [&] {
    characters = 0;
    for (long i = 0; i < labels; ++i) {
      // Conversion to time_t drops any fraction of a second.
      const time_t seconds = time_t(start + double(i) * 61);
      struct tm local;
      localtime_r(&seconds, &local);
      // This format gives eight characters a label, 800000 in all for the default 100000. The
      // result is the length without the terminating null.
      characters += std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    }
  });
  // The two character totals are printed side by side as a check that both loops produced the same
  // amount of text.
  std::printf("date labels: %ld, formatter texts %.4f s (%zu characters), localtime_r + strftime %.4f s "
              "(%zu characters), ratio %.2f (goal 1.5); set on a label graphic with its text measured: %.4f s "
              "per %ld\n",
              labels, engine, engine_characters, peer, characters, engine / peer, with_labels, labels / 10);
  // The references are dropped by hand because they would otherwise last until the function
  // returns, after the facility whose fonts the graphics use has been released.
  label = ZQ_Ref<KOT_Graphic_Master>();
  axis = ZQ_Ref<KOT_Graphic_Master>();
  formatter = ZQ_Ref<HK_Date_Tick_Label_Formatter>();
  facility->KOF_release();
  return 0;
}

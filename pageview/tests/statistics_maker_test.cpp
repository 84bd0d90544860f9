// The statistics maker over a four-processor statistics file: the
// process-wide recording (8 columns, kept by a second start), the graph of
// a request (8 curves coloured by column, fixed titles whatever the keys),
// the 600-second refresh on a virtual clock, requests answered one after
// the other, no view without a recording and the error page when the graph
// template is missing. The recording lives for the process, so each case
// runs in a fresh process of its own.
#include "dru_test_support.h"

#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_label.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/threads/kof_thread.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/statistics/dru_cpu_usage_graphic.h"
#include "pageview/statistics/dru_statistics_image_maker.h"
#include "platform/cpu/zqp_processor_ticks.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace statistics_maker_test {

// Problems found in a child process; it exits 0 when there are none.
struct Statistics_Problems {
  // Messages pile up here, and an empty string is what counts as a pass, so a problem without text
  // would go unseen.
  std::ostringstream text;
  // Notes a mismatch and carries on, so one run of the child lists each problem it reaches. Both
  // values go into the message and must be printable to a stream.
  template <class A, class B>
  void expect_equal(const A &got, const B &wanted, const char *what) {
    if (!(got == wanted)) text << what << ": got " << got << ", wanted " << wanted << "\n";
  }
  // Does not stop the case: code after a failed check still runs, so a pointer tested here needs
  // its own guard before it is used.
  void expect(bool condition, const char *what) {
    if (!condition) text << what << "\n";
  }
  // Ends the child with the outcome the parent waits for: exit code 0 and the pass line on stderr,
  // or code 1 and the list of problems. Being noreturn, it lets a case use a pointer after "if
  // (!pointer) finish()" without a further test.
  [[noreturn]] void finish() {
    const std::string all = text.str();
    std::fprintf(stderr, "%s", all.empty() ? "statistics case passed\n" : all.c_str());
    // _Exit runs no destructors and no exit handlers and need not flush streams, so the text is
    // pushed out by hand first.
    std::fflush(stderr);
    std::_Exit(all.empty() ? 0 : 1);
  }
};

// A kernel statistics file of four processors.
void statistics_write_stat(const std::string &path) {
  // The file is written once and its counters never move, so the cases can check columns, colours,
  // titles and times, but not changing usage figures.
  std::ofstream out(path);
  out << "cpu  400 40 200 4000 0 0 0 0 0 0\n";
  // One line per processor, cpu0 to cpu3, with the first and third counters shifted by the index:
  // cpu2 reads 102 10 52 1000.
  for (int i = 0; i < 4; ++i) out << "cpu" << i << " " << 100 + i << " 10 " << 50 + i << " 1000 0 0 0 0 0 0\n";
  out << "intr 0\n";
}

// The case's world: the statistics file, a configuration folder whose
// "graphs" folder holds the graph template books, the toolkit started.
struct Statistics_World {
  ZQ_Temporary_Folder folder{"dru_statistics"};
  // Filled only for a world without books; otherwise the usual bundles stay in force.
  std::optional<Test_Bundles_Folder> bundles;
  // Build the world before starting the recording or making a request: the path of the statistics
  // file is set here, and the toolkit is started here. With false, no template books are written
  // and the bundles folder is turned to a place in the temporary folder that this code does not
  // create.
  Statistics_World(bool with_books = true) {
    statistics_write_stat(folder.path() + "/stat");
    ZQP_set_processor_stat_path((folder.path() + "/stat").c_str());
    KOT_start_toolkit(1, 0);
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
    KOT_set_run_mode(1);
    if (with_books) {
      ZQ_Ref<KOF_String> graphs(KOF_new_string(folder.path() + "/graphs"));
      HK_write_graph_template_books(graphs.get());
    } else {
      // No bundle either: the template is nowhere.
      bundles.emplace(folder.path() + "/no_bundles");
    }
  }
};

// One request with its maker. The maker is initialised with the request, so the request has to be
// declared first; members are destroyed in reverse, so the maker lets go before the request does.
struct Statistics_Request {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Statistics_Image_Maker> maker{
      static_cast<DRU_Statistics_Image_Maker *>((new DRU_Statistics_Image_Maker)->init_DRU_with_request(request.get()))};
  Statistics_Request(const std::string &configuration) {
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration));
    maker->set_DRU_configuration_folder(folder.get());
  }
  // Feeds the keys to the request, then sizes, reads and renders, in that order, since the maker
  // can read only what the request has taken in. It does not end the request: the caller must call
  // DRU_end_request, and until then another request's render waits.
  void render(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    maker->set_DRU_image_width_height(640, 480);
    maker->DRU_read_request();
    maker->DRU_render();
  }
};

// Gives "(none)" for a null graphic, a source that is not a label or a label without text, so a
// missing title shows up as a mismatch in the report instead of crashing the child.
std::string statistics_label_text(KOT_Graphic_Master *label) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string("(none)");
}

// Runs in the child and never returns. The timer is tested before any request is made, and the
// first request is left open on purpose until the second one is waiting behind it.
void statistics_four_processors() {
  Statistics_Problems problems;
  Statistics_World world;
  // The start falls somewhere between the two clock readings, so the first refresh can only be
  // pinned to the span from before + 600 to after + 600, not to one exact time.
  const double before = ZQP_clock_now();
  DRU_Statistics_Image_Maker::DRU_start_processor_statistics();
  const double after = ZQP_clock_now();
  HK_Backstore_Row_Store *store = DRU_Statistics_Image_Maker::EX_cpu_data_repository();
  problems.expect(store != nullptr, "the set-up makes the store");
  if (!store) problems.finish();
  problems.expect_equal(store->get_HK_column_count(), 8u, "columns");
  problems.expect_equal(store->get_HK_row_capacity(), DRU_STATISTICS_ROW_CAPACITY, "row capacity");
  // A second start keeps the one recording.
  auto *source = DRU_Statistics_Image_Maker::EX_cpu_data_source();
  // Source, timer and store are compared by address after the second start; a recording made anew
  // would show as a different pointer.
  auto *timer = DRU_Statistics_Image_Maker::EX_interface_timer();
  DRU_Statistics_Image_Maker::DRU_start_processor_statistics();
  problems.expect(DRU_Statistics_Image_Maker::EX_cpu_data_repository() == store, "a second start keeps the store");
  problems.expect(DRU_Statistics_Image_Maker::EX_cpu_data_source() == source, "a second start keeps the source");
  problems.expect(DRU_Statistics_Image_Maker::EX_interface_timer() == timer, "a second start keeps the timer");

  // The refresh: first 600 s after the set-up, then every 600 s.
  problems.expect(timer != nullptr, "the refresh timer");
  if (timer) {
    problems.expect_equal(timer->get_KOT_interval().second, uint64_t(600), "refresh interval");
    problems.expect(timer->get_KOT_repeats() != 0, "the refresh repeats");
    // Read once, before anything fires, so the four probes below are all measured from the same
    // planned time.
    const double first = timer->get_KOT_next_fire_time();
    problems.expect(first >= before + 600 && first <= after + 600, "the first refresh comes 600 s after the set-up");
    // Splits seconds into whole seconds and nanoseconds: 12.25 becomes 12 and 250000000. The
    // conversion to unsigned needs a time that is not negative.
    auto at = [](double seconds) {
      return KOF_Time_Value{uint64_t(seconds), uint64_t((seconds - double(uint64_t(seconds))) * 1e9)};
    };
    // The time is handed in, so the 1200 seconds pass without waiting. Labels count from the
    // set-up: first is 600 s, so first - 1 is 599 s.
    problems.expect_equal(timer->KOT_fire_if_due(at(first - 1)), uint32_t(KOT_FIRE_NOT_DUE), "599 s");
    problems.expect_equal(timer->KOT_fire_if_due(at(first)), uint32_t(KOT_FIRE_FIRED), "600 s");
    // Having fired at 600 s the timer must be idle until 1200 s; first + 599 is 1199 s, one second
    // too early.
    problems.expect_equal(timer->KOT_fire_if_due(at(first + 599)), uint32_t(KOT_FIRE_NOT_DUE), "1199 s");
    problems.expect_equal(timer->KOT_fire_if_due(at(first + 600)), uint32_t(KOT_FIRE_FIRED), "1200 s");
  }

  // A request: the graph of the store's 8 columns, whatever its titles.
  Statistics_Request first(world.folder.path());
  // The title keys are there to be ignored: "Other" and "Else" must not appear in the labels
  // checked further down.
  first.render("templates=graphs&title=Other&y_title=Else&y_min=5");
  // Kept for the end of the case, where the same graphic is asked again and must have dropped its
  // presenter.
  DRU_CPU_Usage_Graphic *graphic = DRU_Statistics_Image_Maker::EX_cpu_controller();
  HK_Data_Graph_Presenter *presenter = graphic ? graphic->get_HK_presenter_a() : nullptr;
  problems.expect(presenter != nullptr, "the request makes presenter A");
  problems.expect(first.maker->get_DRU_view() != nullptr, "the maker shows a view");
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(first.maker->get_DRU_graph());
  problems.expect(graph != nullptr, "the maker's graph is the presenter's date graph");
  if (presenter) {
    problems.expect(static_cast<ZQ_Root *>(first.maker->get_DRU_view()) == presenter->get_HK_template_view(), "the view is the template view");
    KOF_Object_Array *curves = presenter->get_HK_curves();
    problems.expect_equal(curves ? curves->length : 0u, 8u, "curves");
    // Packed with alpha in the highest byte, then blue, green and red, so red is 0xFF0000FF with
    // its full byte at the low end.
    const uint32_t green = 0xFF00FF00u, red = 0xFF0000FFu, blue = 0xFFFF0000u;
    // The colours repeat every four columns: green, red, green, blue.
    const uint32_t wanted[8] = {green, red, green, blue, green, red, green, blue};
    // A wrong count is already reported above; the bounds keep the loop inside both arrays, so the
    // curves that do exist are still compared.
    for (uint32_t i = 0; curves && i < curves->length && i < 8; ++i) {
      auto *curve = static_cast<KOT_Graphic_Master *>(curves->elements[i]);
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(curve->draw_part);
      // A missing draw part, attribute record or colour gives 0, which can match no wanted colour
      // because each of those has alpha 0xFF.
      const uint32_t colour =
          draw && draw->attributes && draw->attributes->stroke_color ? draw->attributes->stroke_color->KOT_RGB() : 0;
      problems.expect_equal(colour, wanted[i], ("curve colour " + std::to_string(i)).c_str());
    }
  }
  if (graph) {
    HK_Graph_Template *graph_template = graph->get_HK_graph_template();
    problems.expect_equal(statistics_label_text(graph_template ? graph_template->get_HK_title_graphic() : nullptr),
                          std::string(DRU_CPU_GRAPH_TITLE), "graph title");
    HK_Axis_Draw *y_draw = HK_axis_draw_of(graph->get_HK_y_axis());
    problems.expect_equal(statistics_label_text(y_draw ? y_draw->get_HK_axis_title_graphic() : nullptr),
                          std::string(DRU_CPU_Y_AXIS_TITLE), "y-axis title");
  }

  // A second request waits in its render until the first has ended.
  std::mutex log_lock;
  // The order of the two entries is the proof: the second request may note its render only after
  // the first has noted its end. Both threads write here, hence the lock in note.
  std::vector<std::string> log;
  auto note = [&](const std::string &event) {
    std::lock_guard<std::mutex> hold(log_lock);
    log.push_back(event);
  };
  // The second request needs its own maker and its own thread, as its render blocks while the
  // first is open; on this thread it would wait for an end that could never come.
  std::thread other([&] {
    Statistics_Request second(world.folder.path());
    second.render("templates=graphs");
    note("second rendered");
    // The second request ends itself, so neither is open when the checks after the join are made.
    second.maker->DRU_end_request();
  });
  // Time for the second request to reach the lock (a broken lock would let
  // it note its render first).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Noted before the end, not after it: once the first request has ended, the other thread may run
  // at once and could get its entry in first.
  note("first ends");
  first.maker->DRU_end_request();
  // Has to come after the first request's end, or the two threads would wait for each other. After
  // the join no one else writes, so the log is read without the lock.
  other.join();
  problems.expect(log.size() == 2 && log[0] == "first ends" && log[1] == "second rendered",
                  "requests are rendered one after the other");
  problems.expect(graphic && graphic->get_HK_presenter_a() == nullptr, "the end drops the presenter");
  problems.expect(first.maker->get_DRU_view() == nullptr, "the end lets the view go");
  problems.finish();
}

// The world has its template books but the recording is never started, so a missing view can only
// come from the missing recording.
void statistics_without_recording() {
  Statistics_Problems problems;
  Statistics_World world;
  Statistics_Request request(world.folder.path());
  request.render("");
  problems.expect(request.maker->DRU_has_recording() == 0, "no recording");
  problems.expect(request.maker->get_DRU_view() == nullptr, "no view without a recording");
  request.maker->DRU_end_request();
  problems.finish();
}

// The reverse of the case without a recording: the recording runs and only the template is
// missing, so the answer is a view with an error text instead of no view.
void statistics_without_template() {
  Statistics_Problems problems;
  Statistics_World world(false);
  DRU_Statistics_Image_Maker::DRU_start_processor_statistics();
  Statistics_Request request(world.folder.path());
  request.render("");
  problems.expect(request.maker->get_DRU_view() != nullptr, "a view that tells of the missing template");
  KOF_Widestring *shown = request.maker->get_DRU_error_page()->DRU_shown_text();
  problems.expect(shown && shown->KOF_utf8_value().find("template") != std::string::npos,
                  "the error page names the template");
  request.maker->DRU_end_request();
  // The lock was given back: another request is served.
  Statistics_Request again(world.folder.path());
  // If the failed request had kept the lock, this render would never return, so reaching the end
  // of the case is itself the check.
  again.render("");
  again.maker->DRU_end_request();
  problems.finish();
}

// Reads the range under the store's flush_lock because rows are being added from the source's
// thread at the same time. The caller gets a copy, which may be out of date by the time it is
// used.
HK_Time_Range statistics_recorded_times(HK_Backstore_Row_Store *store) {
  hk_acquisition::Lock_Hold hold(store->flush_lock);
  return store->get_HK_time_range();
}

// The recorded rows' times, as the request's date axis must show them.
void statistics_axis_covers_recording() {
  Statistics_Problems problems;
  Statistics_World world;
  DRU_Statistics_Image_Maker::DRU_start_processor_statistics();
  HK_Backstore_Row_Store *store = DRU_Statistics_Image_Maker::EX_cpu_data_repository();
  problems.expect(store != nullptr, "the set-up makes the store");
  if (!store) problems.finish();
  // The source samples once a second on its own thread: wait for a few
  // rows (the limit only keeps a broken source from hanging the case).
  for (int tries = 0; tries < 300; ++tries) {
    // Flushed on each try, so that rows still waiting to be stored count in the range read next.
    store->HK_flush_rows();
    // A span of 2 seconds at one sample a second means three rows, for instance at t, t + 1 and t
    // + 2. The loop gives up after 300 waits of 100 ms, about 30 seconds, and leaves it to the
    // checks below to report.
    if (statistics_recorded_times(store).last - statistics_recorded_times(store).first >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Statistics_Request request(world.folder.path());
  request.render("templates=graphs");
  // The recorded times the curves took in (rows keep arriving meanwhile).
  HK_Data_Graph_Presenter *presenter = DRU_Statistics_Image_Maker::EX_cpu_controller()->get_HK_presenter_a();
  KOF_Object_Array *curves = presenter ? presenter->get_HK_curves() : nullptr;
  problems.expect(curves && curves->length == 8, "eight curves");
  // Becomes the span over all the curves, taken from their own data boxes and not from the store,
  // which may have gained rows since the render.
  double first = 0, last = 0;
  for (uint32_t i = 0; curves && i < curves->length; ++i) {
    auto *curve = static_cast<KOT_Graphic_Master *>(curves->elements[i]);
    auto *source = dynamic_cast<HK_Acquired_Data_Curve_Source *>(curve->source_part);
    problems.expect(source && source->points && source->points->count >= 2, "the curve has the recorded points");
    if (!source || !source->points || source->points->count == 0) continue;
    const KOT_Rectangle box = source->data_box;
    // Curve 0 sets the start value; compared with the initial 0 instead, the smallest time would
    // stay 0 for good.
    first = i == 0 || box.minimum.x < first ? box.minimum.x : first;
    last = i == 0 || box.maximum.x > last ? box.maximum.x : last;
  }
  // Also fails when no curve gave a box, because both values are then still 0.
  problems.expect(first > 1e9 && last > first, "the curves hold the recorded times");
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(request.maker->get_DRU_graph());
  double low = 0, high = 0;
  // low and high mean something only when this is true, so the comparison below is tied to
  // has_axis.
  const bool has_axis = graph && HK_axis_value_range_of(graph->get_HK_x_axis(), &low, &high);
  problems.expect(has_axis, "the graph has a date axis");
  // Written as a negated "covers" test, so a bound that is not a number counts as a failure too.
  if (has_axis && !(low <= first && last <= high))
    problems.text << "the date axis " << std::fixed << low << " .. " << high << " does not cover the recording "
                  << first << " .. " << last << "\n";
  // The plot's data range (what the graph's frame shows) takes the axis's:
  // the curves' points lie inside the plot.
  auto *graph_draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  HK_Coordinate_Mapping *plot = graph_draw ? graph_draw->get_HK_data_coordinate() : nullptr;
  problems.expect(plot != nullptr, "the graph has its data coordinates");
  const KOG_Rect shown = plot ? plot->get_HK_union_reference_rect() : KOG_Rect{};
  // Only the x range is compared, since the recorded times run along x.
  if (plot && !(shown.first.x <= first && last <= shown.second.x))
    problems.text << "the plot shows " << std::fixed << shown.first.x << " .. " << shown.second.x
                  << ", not the recording " << first << " .. " << last << "\n";
  request.maker->DRU_end_request();
  problems.finish();
}

struct Statistics_Maker_Test : ::testing::Test {
  // The threadsafe style runs the test program afresh for each child instead of going on from a
  // fork, so no recording, thread or lock of the parent gets into a case.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Passes only with exit code 0 and the pass line on stderr, both of which come from finish(); a
// child that dies on the way gives neither.
TEST_F(Statistics_Maker_Test, FourProcessorsGiveEightColouredCurvesAndOneRecording) {
  EXPECT_EXIT(statistics_four_processors(), ::testing::ExitedWithCode(0), "statistics case passed");
}

TEST_F(Statistics_Maker_Test, WithoutServersThereIsNoView) {
  EXPECT_EXIT(statistics_without_recording(), ::testing::ExitedWithCode(0), "statistics case passed");
}

TEST_F(Statistics_Maker_Test, AMissingTemplateAnswersTheErrorPage) {
  EXPECT_EXIT(statistics_without_template(), ::testing::ExitedWithCode(0), "statistics case passed");
}

// The slowest of these cases, as it waits in real time for the recorded rows.
TEST_F(Statistics_Maker_Test, TheDateAxisCoversTheRecordedRows) {
  EXPECT_EXIT(statistics_axis_covers_recording(), ::testing::ExitedWithCode(0), "statistics case passed");
}

// The colour is worked out from the column number alone, so no child process is needed. Twelve
// columns carry the pattern past the eight of the four-processor case.
TEST(CPU_Usage_Graphic, CurveColoursByColumn) {
  const uint32_t green = 0xFF00FF00u, red = 0xFF0000FFu, blue = 0xFFFF0000u;
  const uint32_t wanted[12] = {green, red, green, blue, green, red, green, blue, green, red, green, blue};
  for (uint32_t c = 0; c < 12; ++c) EXPECT_EQ(DRU_cpu_curve_color(c), wanted[c]) << c;
  ZQ_Ref<KOT_Color_Value> colour((new KOT_Color_Value)->KOF_init());
  // Taken apart from the high byte: alpha 0x80 is 128, blue 0xFF is 255, green 0x40 is 64 and red
  // is 0, each divided by 255 below.
  colour->KOT_set_packed_rgba(0x80FF4000u);
  EXPECT_FLOAT_EQ(colour->get_KOT_red(), 0.0f);
  EXPECT_FLOAT_EQ(colour->get_KOT_green(), 64 / 255.0f);
  EXPECT_FLOAT_EQ(colour->get_KOT_blue(), 1.0f);
  EXPECT_FLOAT_EQ(colour->get_KOT_alpha(), 128 / 255.0f);
}

}  // namespace statistics_maker_test

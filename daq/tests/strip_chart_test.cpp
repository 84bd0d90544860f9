// The strip charts: the data controller's display step (statistics,
// messages, the error alert, latest values) and its periodic PNG picture
// on a virtual clock, the strip-chart presenters' plot settings and the
// channel mapper, the public strip-chart objects, the declared interfaces
// of the acquisition classes, and a real acquisition thread drawn into a strip
// chart.
#include "zdaq_device_test_support.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_interfaces.h"
#include "daq/strip/zdaq_cursor_readouts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_graph_presenters.h"
#include "daq/strip/zqpublic_strip_charts.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "arrays/families/kog_point_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/threads/kof_thread.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zdaq_strip_test {

// ---- Doubles of the acquisition classes ----

class ZDAQT_Monitor_Double : public ZDAQ_Acquisition_Monitor_Interface {
  ZQ_DECLARE_CLASS(ZDAQT_Monitor_Double)
 public:
  // The statistics start at 77 so that a 0 handed over by the controller can be told from a setter
  // that was never called.
  uint32_t peak = 77, shortest = 77, messages = 0, device_alerts = 0, error_alerts = 0, updates = 0, latest = 0;
  uint32_t display_updates = 0, latest_count = 0, latest_length = 0;
  // The answer given to ZDAQ_show_error_alert: 1 says that the alert was raised, 0 that it was not
  // and has to be asked for again.
  uint8_t error_answer = 1;
  double latest_time = 0;
  std::string said;
  // A plain pointer without a reference. It stays null where a test only counts calls, and
  // start_live_acquisition sets it for tests that draw.
  HK_Data_Controller *controller = nullptr;
  void set_ZDAQ_peak_rows_per_flush(uint32_t value) override { peak = value; }
  void set_ZDAQ_shortest_flush_interval(uint32_t value) override { shortest = value; }
  // Texts are appended, so what was said over several steps can be compared as one string.
  void ZDAQ_show_message(KOF_Widestring *text) override {
    ++messages;
    said += text->KOF_utf8_value();
  }
  void ZDAQ_show_device_change_alert() override { ++device_alerts; }
  uint8_t ZDAQ_show_error_alert() override {
    ++error_alerts;
    return error_answer;
  }
  // Adds the flag itself, so a call with 0 does not count as a request for an update.
  void set_ZDAQ_needs_display_update(uint8_t flag) override { display_updates += flag; }
  void ZDAQ_set_latest_values_count_time(KOF_Double_Array *values, uint32_t count, double time) override {
    ++latest;
    // A missing array is recorded as length 0, which keeps the double from failing before the test
    // can compare.
    latest_length = values ? values->length : 0;
    latest_count = count;
    latest_time = time;
  }
  // As the monitor does: the controller updates its presenters.
  void ACQR_acquisition_did_update() override {
    ++updates;
    if (controller) controller->HK_update_presenters();
  }
};
ZQ_DEFINE_CLASS(ZDAQT_Monitor_Double, ZDAQ_Acquisition_Monitor_Interface, {}, {})

class ZDAQT_Document_Double : public ZDAQ_Acquisition_Document_Controller_Interface {
  ZQ_DECLARE_CLASS(ZDAQT_Document_Double)
 public:
  // The fixture holds the reference to the archive; this is a plain pointer to it. Presenters
  // reach their records through get_ZDAQ_owner on the graph's arranger.
  ZQ_Root *archive = nullptr;
  ZQ_Root *get_ZDAQ_owner() override { return archive; }
};
ZQ_DEFINE_CLASS(ZDAQT_Document_Double, ZDAQ_Acquisition_Document_Controller_Interface, {}, {})

class ZDAQT_Spectrum_Document_Double : public ZDAQ_Spectrum_Document_Controller_Interface {
  ZQ_DECLARE_CLASS(ZDAQT_Spectrum_Document_Double)
 public:
  // Has no archive of its own. The lookup has to go one step further, to the linked controller and
  // its owner, and finds nothing when this is null.
  ZDAQ_Acquisition_Document_Controller_Interface *linked = nullptr;
  ZDAQ_Acquisition_Document_Controller_Interface *get_ZDAQ_linked_controller() override { return linked; }
};
ZQ_DEFINE_CLASS(ZDAQT_Spectrum_Document_Double, ZDAQ_Spectrum_Document_Controller_Interface, {}, {})

class ZDAQT_Readout_Double : public ZDAQ_Cursor_Readout_Interface {
  ZQ_DECLARE_CLASS(ZDAQT_Readout_Double)
 public:
  ZQ_Root *bound = nullptr;
  ZDAQ_Cursor_Readout_Interface *HK_init_with_public_graphic(ZQ_Root *object) override {
    // This initialiser takes the place of KOF_init for its callers, so it has to run the base
    // initialisation itself.
    KOF_init();
    bound = object;
    return this;
  }
};
ZQ_DEFINE_CLASS(ZDAQT_Readout_Double, ZDAQ_Cursor_Readout_Interface, {}, {})

class ZDAQT_Strip_Chart_Double : public ZQPUBLIC_StripChart {
  ZQ_DECLARE_CLASS(ZDAQT_Strip_Chart_Double)
 public:
  // Replacing the class record is enough to make the chart build the double, which then shows the
  // object it was bound to.
  ZQ_Class *HK_readout_class() override { return ZDAQT_Readout_Double::KOF_class_record(); }
};
ZQ_DEFINE_CLASS(ZDAQT_Strip_Chart_Double, ZQPUBLIC_StripChart, {}, {})

// The device clock, set by the test (read by the acquisition thread too).
std::atomic<double> zdaqt_now{1000.0};
double zdaqt_read_clock() { return zdaqt_now.load(); }
// The device clock is one setting for the whole process. The scope keeps the function it replaced
// and puts it back, so that later tests do not run on a stopped clock.
struct Zdaqt_Clock_Scope {
  ZDAQ_Clock_Function previous;
  explicit Zdaqt_Clock_Scope(double start) : previous(ZDAQ_set_device_clock(&zdaqt_read_clock)) { zdaqt_now = start; }
  ~Zdaqt_Clock_Scope() { ZDAQ_set_device_clock(previous); }
};

void zdaqt_set_text(KOF_Widestring *text, const std::string &value) { text->KOF_set_from_utf8(value); }

bool zdaqt_read_png(const std::string &path, ZQP_Bitmap *bitmap) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that is missing or empty gives no bytes and answers false, without calling the decoder.
  return !bytes.empty() &&
         ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, bitmap);
}

// The sample strip-chart book opened, its graph arranged by a document
// controller double that owns an archive of defaults.
struct Zdaqt_Strip_Fixture : ::testing::Test {
  // The order of the members matters. The backstore folder is built from the path of the temporary
  // folder, so it has to follow it. Destruction runs backwards, so the archive and the document go
  // while the clock, the folders and the shared facilities are still in place.
  Shared_Facility_Scope shared;
  // Read while the fixture is being built, before SetUp changes the mode, so that TearDown has the
  // earlier value to restore.
  int32_t run_mode = KOT_run_mode();
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"zdaq_strip_chart"};
  Backstore_Folder backstore{folder.path()};
  Zdaqt_Clock_Scope clock{5000.0};
  ZQ_Ref<HK_Graphic_Document> document;
  HK_Multiple_Coordinate_Graph *graph = nullptr;
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive{ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive()};
  // A plain pointer. SetUp makes the object and hands it to the graph's source part.
  ZDAQT_Document_Double *arranger = nullptr;

  void SetUp() override {
    KOT_set_run_mode(1);
    const std::string book = folder.file("strip.zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    // The sample book is written to disk and opened again, so the tests work on a graph that came
    // through the document decoder.
    ASSERT_EQ(HK_write_sample_strip_chart_book(path.get()), 1);
    document = ZQ_Ref<HK_Graphic_Document>(
        dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    ASSERT_NE(document.get(), nullptr);
    // The way to the graph leads from the page widget to its page layer, then to the active layer,
    // whose first graphic is the strip chart. The checked casts give null at the step where the
    // book is laid out differently.
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    ASSERT_NE(view, nullptr);
    auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    ASSERT_NE(overlay, nullptr);
    graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
    ASSERT_NE(graph, nullptr);
    arranger = static_cast<ZDAQT_Document_Double *>((new ZDAQT_Document_Double)->KOF_init());
    // Set before the arranger is attached to the graph, so that a lookup through the graph finds
    // the archive from the start.
    arranger->archive = archive.get();
    arranger->set_KOT_master(graph);
    graph->get_KOT_source_part()->set_KOT_arranger(arranger);  // the source part keeps it
  }
  void TearDown() override { KOT_set_run_mode(run_mode); }

  ZDAQ_DAQ_Signal_Output_Preferences *signal_record() { return archive->get_ZDAQ_signal_output_preferences(); }
  ZDAQ_DAQ_Axis_Preferences *axis_record(KOF_Object_Array *list, uint32_t i) {
    // The cast is unchecked, so only the axis lists of an output record may be passed, with an
    // index below their length.
    return static_cast<ZDAQ_DAQ_Axis_Preferences *>(list->elements[i]);
  }
};

// A data controller on a row store with the monitor double; the signal
// presenter bound to the fixture's graph.
struct Zdaqt_Controller_Fixture : Zdaqt_Strip_Fixture {
  ZQ_Ref<HK_Backstore_Row_Store> store;
  ZQ_Ref<ZDAQ_DAQ_Data_Controller> controller;
  ZQ_Ref<ZDAQT_Monitor_Double> monitor;
  std::string image_path;

  void SetUp() override {
    // The base part comes first because the lines below use its graph, folder and archive.
    Zdaqt_Strip_Fixture::SetUp();
    store = ZQ_Ref<HK_Backstore_Row_Store>((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
    store->set_HK_channel_count(2);
    // Without a user facility the controller has no update timer. Display steps happen only when a
    // test calls HK_update, which makes the counts exact.
    controller = ZQ_Ref<ZDAQ_DAQ_Data_Controller>((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(nullptr));
    controller->set_HK_data_repository(store.get());
    controller->HK_make_signal_presenter_for(graph);
    monitor = ZQ_Ref<ZDAQT_Monitor_Double>(static_cast<ZDAQT_Monitor_Double *>((new ZDAQT_Monitor_Double)->KOF_init()));
    controller->set_HK_monitor(monitor.get());
    // The "images" folder does not exist yet. Its absence later shows that nothing at all was
    // written, not even a folder.
    image_path = folder.file("images/strip.png");
    ZDAQ_DAQ_Graph_Image_Output_Preferences *image = archive->get_ZDAQ_image_output_preferences();
    // Type 1 turns the periodic picture on and type 0 turns it off. The 60 seconds below are
    // measured on the device clock, so the tests need not wait for them.
    image->set_ZDAQ_periodic_output_type(1);
    image->set_ZDAQ_periodic_output_seconds(60);
    zdaqt_set_text(image->get_ZDAQ_periodic_output_path(), image_path);
    // The display step looks at this flag: without it the monitor gets zero statistics and no
    // picture is written.
    archive->get_ZDAQ_main_preferences()->set_ZDAQ_is_acquiring(1);
  }

  // The first two curves on, red and blue, two points wide.
  void show_two_coloured_curves() {
    KOF_Unsigned_Array *states = signal_record()->get_ZDAQ_curve_states();
    // Switches the other curves off explicitly, so that the two coloured ones are the only ones in
    // the picture.
    for (uint32_t i = 0; i < states->length; ++i) states->elements[i] = i < 2 ? 1 : 0;
    // The colour is packed with red in the highest byte and alpha in the lowest: 0xFF0000FF is
    // opaque red and 0x0000FFFF opaque blue.
    static_cast<KOT_Color_Value *>(signal_record()->get_ZDAQ_curve_colors()->elements[0])->set_KOT_RGB(0xFF0000FFu);
    static_cast<KOT_Color_Value *>(signal_record()->get_ZDAQ_curve_colors()->elements[1])->set_KOT_RGB(0x0000FFFFu);
    signal_record()->set_ZDAQ_curve_width(2.0f);
  }

  // A live acquisition drawn into the fixture's graph: a row store, a
  // source on the archive and a data controller (its facility answers the
  // devices), started with a scan every 10 ms of device time. The monitor
  // comes after the start, so that the first picture is taken at the first
  // display step, with the rows in the store.
  struct Live_Acquisition {
    // Members are destroyed in reverse order: the controller goes first, then the source, then the
    // store that both of them use.
    ZQ_Ref<HK_Backstore_Row_Store> store;
    ZQ_Ref<ZDAQ_DAQ_Acquisition_Source> source;
    ZQ_Ref<ZDAQ_DAQ_Data_Controller> controller;
  };
  Live_Acquisition start_live_acquisition(KOT_User_Facility *facility) {
    Live_Acquisition live;
    live.store = ZQ_Ref<HK_Backstore_Row_Store>((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
    live.source = ZQ_Ref<ZDAQ_DAQ_Acquisition_Source>(
        (new ZDAQ_DAQ_Acquisition_Source)
            ->ZDAQ_init_with_data_uses_lock_preferences_archive(live.store.get(), 1, archive.get()));
    live.controller =
        ZQ_Ref<ZDAQ_DAQ_Data_Controller>((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(facility));
    ZDAQ_DAQ_Data_Controller *running = live.controller.get();
    running->set_HK_data_repository(live.store.get());
    running->set_HK_data_source(live.source.get());
    // The source and the archive both point back to the controller, and the archive outlives the
    // returned struct. The live tests therefore clear both links before they end.
    live.source->set_HK_controller(running);
    archive->set_ZDAQ_data_controller(running);
    running->HK_make_signal_presenter_for(graph);
    running->set_HK_signal_presenter_active(1);
    // The interval is given as seconds and nanoseconds: 10000000 ns is 10 ms.
    running->set_HK_acquisition_interval({0, 10000000});
    running->HK_start_acquisition();
    // Set before the monitor is attached, because the monitor's update callback draws through this
    // pointer.
    monitor->controller = running;
    running->set_HK_monitor(monitor.get());
    return live;
  }
};

}  // namespace zdaq_strip_test

using namespace zdaq_strip_test;

TEST(ZdaqDataController, DisplayIntervalFollowsTheSampleIntervalWithinBounds) {
  const struct {
    double sample;
    uint64_t second, nanosecond;
  } cases[] = {{0.01, 0, 50000000}, {0.25, 0, 250000000}, {1.0, 1, 0}, {2.0, 1, 0}, {0, 0, 50000000}};
  for (const auto &c : cases) {
    const KOF_Time_Value v = ZDAQ_DAQ_Data_Controller::ZDAQ_display_interval_for_sample_interval(c.sample);
    EXPECT_EQ(v.second, c.second) << c.sample;
    EXPECT_EQ(v.nanosecond, c.nanosecond) << c.sample;
  }
  ZQ_Ref<ZDAQ_DAQ_Data_Controller> controller((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(nullptr));
  controller->ZDAQ_set_display_interval_for_sample_interval(0.01);
  EXPECT_EQ(controller->get_HK_update_interval().nanosecond, 50000000u);
  EXPECT_EQ(controller->get_HK_update_timer(), nullptr);  // no interactive facility, no timer
}

TEST(ZdaqDataController, RelativeImagePathsStayUnderTheImageRoot) {
  ZQ_Temporary_Folder root{"zdaq_image_root"};
  ZQ_Ref<KOF_String> root_text(KOF_new_string(root.path()));
  // The root is one setting for the whole class. The loop uses EXPECT and not ASSERT, so the reset
  // at the end is reached even when a case fails.
  ZDAQ_DAQ_Data_Controller::set_ZDAQ_image_output_root(root_text.get());
  const struct {
    const char *given;
    std::string expected;
  } cases[] = {{"pictures/strip.png", root.path() + "/pictures/strip.png"},
               {"./strip.png", root.path() + "/strip.png"},
               {"../strip.png", ""},
               {"pictures/../../strip.png", ""},
               {"~/strip.png", ""},
               {"/tmp/absolute.png", "/tmp/absolute.png"},
               {"", ""}};
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> given(KOF_new_string(c.given));
    ZQ_Ref<KOF_String> made(ZDAQ_DAQ_Data_Controller::ZDAQ_new_image_output_path(given.get()));
    // A refused path comes back as an empty string and not as null, so its characters can be read
    // without a check.
    EXPECT_EQ(std::string(made->characters, made->length), c.expected) << c.given;
  }
  ZDAQ_DAQ_Data_Controller::set_ZDAQ_image_output_root(nullptr);
}

TEST_F(Zdaqt_Controller_Fixture, TheImageIsWrittenAtTheFirstStepAndThenOncePerPeriod) {
  // The first picture does not wait for a period: it is due at the first step, at time 5000.
  controller->HK_update(nullptr);
  EXPECT_EQ(controller->get_ZDAQ_image_count(), 1u);
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(zdaqt_read_png(image_path, &bitmap));
  EXPECT_GT(bitmap.width, 100u);
  EXPECT_GT(bitmap.height, 100u);
  // The file is removed after each look, so its presence after a later step means that this step
  // wrote it.
  std::filesystem::remove(image_path);
  const struct {
    double advance;
    uint32_t count;
    bool written;
  } steps[] = {{30, 1, false}, {29.5, 1, false}, {0.5, 2, true}, {10, 2, false}, {60, 3, true}};
  for (const auto &s : steps) {
    zdaqt_now = zdaqt_now + s.advance;
    controller->HK_update(nullptr);
    EXPECT_EQ(controller->get_ZDAQ_image_count(), s.count) << zdaqt_now;
    EXPECT_EQ(std::filesystem::exists(image_path), s.written) << zdaqt_now;
    std::filesystem::remove(image_path);
  }
  // Nothing but the picture is left in the folder (the write is atomic).
  for (const auto &entry : std::filesystem::directory_iterator(folder.file("images")))
    ADD_FAILURE() << entry.path();
}

TEST_F(Zdaqt_Controller_Fixture, AnEmptyPathWritesNothingAndLeavesTheCount) {
  zdaqt_set_text(archive->get_ZDAQ_image_output_preferences()->get_ZDAQ_periodic_output_path(), "");
  // The type is still 1 and the acquiring flag is set, so the empty path is the only reason for
  // writing nothing.
  controller->HK_update(nullptr);
  EXPECT_EQ(controller->get_ZDAQ_image_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("images")));
  // Output type 0 writes nothing either.
  zdaqt_set_text(archive->get_ZDAQ_image_output_preferences()->get_ZDAQ_periodic_output_path(), image_path);
  // The path is valid again by now, so this step tests the type alone.
  archive->get_ZDAQ_image_output_preferences()->set_ZDAQ_periodic_output_type(0);
  controller->HK_update(nullptr);
  EXPECT_EQ(controller->get_ZDAQ_image_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(image_path));
}

TEST_F(Zdaqt_Controller_Fixture, WhileNotAcquiringTheMonitorGetsZeroStatisticsNoValuesAndNoImage) {
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_is_acquiring(0);
  controller->HK_update(nullptr);
  // The 0 replaces the starting 77, so the statistics are handed over even while nothing is
  // acquired; the other calls are left out.
  EXPECT_EQ(monitor->peak, 0u);
  EXPECT_EQ(monitor->shortest, 0u);
  EXPECT_EQ(monitor->latest, 0u);
  EXPECT_EQ(monitor->updates, 0u);
  EXPECT_EQ(controller->get_ZDAQ_image_count(), 0u);
}

TEST_F(Zdaqt_Controller_Fixture, AcquiringHandsTheLatestScanAndTheMessagesToTheMonitor) {
  // The 0 asks for a source without a thread. The test fills in the samples and adds the rows
  // itself, so the content of the store is known exactly.
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 0));
  source->set_HK_channel_count(2);
  // The last row has time 102 and values 2 and 20. The first one has time 100, so the expected
  // time tells the newest scan from the oldest.
  for (int row = 0; row < 3; ++row) {
    source->sample_time = 100 + row;
    source->sample_number = uint32_t(row);
    source->sample_values[0] = row;
    source->sample_values[1] = 10 * row;
    store->HK_add_row_from_source(source.get());
  }
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Device note.\n"));
  // Level 1 is an ordinary message: it reaches the monitor's text but raises no error alert, as
  // checked below.
  controller->HK_report_message_level(text.get(), 1);
  controller->HK_update(nullptr);
  EXPECT_EQ(monitor->latest, 1u);
  EXPECT_EQ(monitor->latest_length, 2u);
  EXPECT_EQ(monitor->latest_time, 102);
  EXPECT_EQ(monitor->latest_count, 2u);
  EXPECT_EQ(monitor->updates, 1u);
  EXPECT_EQ(monitor->said, "Device note.\n");
  EXPECT_EQ(monitor->error_alerts, 0u);
  // Handing the message over empties it in the controller, which keeps the next step from showing
  // it a second time.
  EXPECT_EQ(controller->get_HK_message()->length, 0u);
  controller->HK_update(nullptr);
  EXPECT_EQ(monitor->messages, 1u);  // an empty message is not handed on
}

TEST_F(Zdaqt_Controller_Fixture, ALevelTwoMessageRaisesTheErrorAlertOnce) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Device failed.\n"));
  // An alert that could not be raised is asked for again at the next step.
  monitor->error_answer = 0;
  controller->HK_report_message_level(text.get(), 2);
  controller->HK_update(nullptr);
  controller->HK_update(nullptr);
  // The controller asked once in each of the two steps, because the answer 0 left the request
  // standing.
  EXPECT_EQ(monitor->error_alerts, 2u);
  monitor->error_answer = 1;
  controller->HK_update(nullptr);
  controller->HK_update(nullptr);
  controller->HK_update(nullptr);
  // The first step with answer 1 makes the third call and settles the alert. The two steps after
  // it add none, so the count stays at 3.
  EXPECT_EQ(monitor->error_alerts, 3u);
  // Raising the alert also resets the kind of message, so a later ordinary message does not set it
  // off again.
  EXPECT_EQ(controller->get_HK_message_kind(), HK_MESSAGE_ORDINARY);
}

TEST_F(Zdaqt_Controller_Fixture, WithoutAMonitorTheDisplayStepDoesNothing) {
  controller->set_HK_monitor(nullptr);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Kept.\n"));
  controller->HK_report_message_level(text.get(), 2);
  // Calls the display step directly, without the rest of HK_update.
  controller->HK_update_display(nullptr);
  // "Kept.\n" has 6 characters. The message stays with the controller, so it is not lost while
  // there is no monitor to take it.
  EXPECT_EQ(controller->get_HK_message()->length, 6u);
  // The picture depends on the monitor too: none is written here although the path, the type and
  // the acquiring flag are all set.
  EXPECT_EQ(controller->get_ZDAQ_image_count(), 0u);
}

TEST_F(Zdaqt_Strip_Fixture, PlotTypeZeroGivesTheSignalGraphATimeAxisAndTheSpectrumTheRecords) {
  // The two records have different types, so both are cast to their common base to share one
  // initialiser list.
  for (auto *record : {static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_signal_output_preferences()),
                       static_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(archive->get_ZDAQ_spectrum_output_preferences())}) {
    record->set_ZDAQ_plot_type(0);
    axis_record(record->get_ZDAQ_x_axes(), 0)->set_ZDAQ_axis_mapping_type(HK_X_KIND_LINEAR);
  }
  ZQ_Ref<ZDAQ_DAQ_Signal_Graph_Presenter> signal((new ZDAQ_DAQ_Signal_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  // A logarithmic axis is wanted by neither record, so the check below can only pass if the build
  // replaced it.
  signal->set_HK_x_kind(HK_X_KIND_LOG);
  signal->HK_build_graphs();
  // With plot type 0 the signal graph takes a time axis and ignores the linear mapping in its
  // record. The spectrum graph below follows the record.
  EXPECT_EQ(signal->get_HK_x_mapping_type(), HK_X_KIND_TIME);
  EXPECT_EQ(signal->get_HK_x_channel_index(), HK_SLOT_NONE);
  EXPECT_EQ(signal->get_ZDAQ_channel_mapper()->get_ZDAQ_owner(), archive.get());

  ZQ_Ref<ZDAQ_DAQ_Spectrum_Graph_Presenter> spectrum(
      (new ZDAQ_DAQ_Spectrum_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  // An arbitrary channel other than "none". For the spectrum the build has to leave it alone,
  // whereas the signal presenter resets its own.
  spectrum->set_HK_x_channel_index(4);
  spectrum->HK_build_graphs();
  EXPECT_EQ(spectrum->get_HK_x_mapping_type(), HK_X_KIND_LINEAR);
  EXPECT_EQ(spectrum->get_HK_x_channel_index(), 4u);  // unchanged
  EXPECT_EQ(spectrum->get_HK_spectrum_display_mode(), ZDAQ_SPECTRUM_DISPLAY_TIME_WINDOW);
  EXPECT_EQ(spectrum->get_ZDAQ_channel_mapper()->get_ZDAQ_graph_output_preferences(),
            archive->get_ZDAQ_spectrum_output_preferences());

  // Plot types 1 and 2 on the signal graph.
  signal_record()->set_ZDAQ_plot_type(1);
  signal->HK_build_graphs();
  EXPECT_EQ(signal->get_HK_x_mapping_type(), HK_X_KIND_LINEAR);
  EXPECT_EQ(signal->get_HK_x_channel_index(), HK_SLOT_NONE);
  signal_record()->set_ZDAQ_plot_type(2);
  signal_record()->set_ZDAQ_plot_subtype(3);
  signal->HK_build_graphs();
  EXPECT_EQ(signal->get_HK_x_channel_index(), 3u);
}

TEST(ZdaqStripCharts, DateUnitsGiveTheirTimeStyles) {
  // Each pair is a date unit and its time style. Units 1 to 5 have a style each; 0 and 9 lie
  // outside that range and fall back to 5, the style of unit 2.
  const uint32_t expected[][2] = {{1, 4}, {2, 5}, {3, 6}, {4, 11}, {5, 13}, {0, 5}, {9, 5}};
  for (const auto &e : expected) EXPECT_EQ(ZDAQ_time_style_for_date_unit(e[0]), e[1]) << e[0];
}

TEST_F(Zdaqt_Strip_Fixture, TheTimeAxisTakesTheRecordsDateUnitAndTickSettings) {
  // Date unit 4 becomes time style 11, as in the pairs above, and that is the number the scaler
  // reports.
  signal_record()->set_ZDAQ_tick_increment_date_unit(4);
  signal_record()->set_ZDAQ_number_of_tick_intervals(6);
  signal_record()->set_ZDAQ_tick_interval_length(2);
  ZQ_Ref<ZDAQ_DAQ_Signal_Graph_Presenter> signal((new ZDAQ_DAQ_Signal_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  signal->HK_build_graphs();
  auto *axis = static_cast<KOT_Graphic_Master *>(graph->get_HK_x_axes()->elements[0]);
  // The checked cast gives null for an axis without a date autoscaler, so this also tests that the
  // build made a time axis.
  auto *scaler = dynamic_cast<HK_Date_Axis_Autoscaler *>(static_cast<HK_Axis_Draw *>(axis->draw_part)->get_HK_axis_autoscaler());
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->get_HK_date_unit(), 11u);
  EXPECT_EQ(scaler->get_HK_autoscale_mode(), ZDAQ_TIME_AUTOSCALE_WINDOW);
  EXPECT_EQ(scaler->get_HK_automatic_increment(), 0u);
  EXPECT_EQ(scaler->get_HK_span_count(), 6u);
  EXPECT_EQ(scaler->get_HK_date_increment(), 2u);
  // Unit 0 leaves the ticks to the scaler: automatic increment goes from 0 back to 1 and the
  // window mode ends.
  signal_record()->set_ZDAQ_tick_increment_date_unit(0);
  signal->HK_build_graphs();
  // Read through the pointer taken after the first build, so the rebuild is expected to change the
  // axis's scaler in place and not to replace it.
  EXPECT_EQ(scaler->get_HK_autoscale_mode(), ZDAQ_TIME_AUTOSCALE_PLAIN);
  EXPECT_EQ(scaler->get_HK_automatic_increment(), 1u);
}

TEST_F(Zdaqt_Strip_Fixture, AutoscalingLeavesTheExplicitRangeAloneAndAFixedRangeIsApplied) {
  ZQ_Ref<ZDAQ_DAQ_Signal_Graph_Presenter> signal((new ZDAQ_DAQ_Signal_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  // The graph is configured before the channels are mapped. HK_build_graphs is called later, once
  // the record has its new range.
  signal->ZDAQ_configure_graph();
  signal->get_ZDAQ_channel_mapper()->ZDAQ_map_channels();
  ZDAQ_DAQ_Axis_Preferences *y = axis_record(signal_record()->get_ZDAQ_y_axes(), 0);
  // Values that automatic scaling would hardly arrive at by itself, so finding them on the axis
  // means that they were copied from the record.
  y->set_ZDAQ_axis_minimum(-123);
  y->set_ZDAQ_axis_maximum(456);
  y->set_ZDAQ_axis_tick_increment(50);
  auto *axis = static_cast<KOT_Graphic_Master *>(graph->get_HK_y_axes()->elements[0]);
  auto *source = static_cast<HK_Axis_Source *>(axis->source_part);
  y->set_ZDAQ_axis_does_autoscale(1);
  signal->HK_build_graphs();
  // While autoscaling is on, the record's range is left unused even though it is filled in.
  EXPECT_NE(source->get_HK_axis_minimum(), -123);
  EXPECT_EQ(static_cast<HK_Axis_Draw *>(axis->draw_part)->get_HK_axis_autoscaler()->get_HK_autoscale_mode(),
            ZDAQ_AXIS_AUTOSCALE_ON);
  y->set_ZDAQ_axis_does_autoscale(0);
  // Applying the axis attributes is enough for a changed range; no rebuild is needed.
  signal->get_ZDAQ_channel_mapper()->ZDAQ_apply_axis_attributes();
  EXPECT_EQ(static_cast<HK_Axis_Draw *>(axis->draw_part)->get_HK_axis_autoscaler()->get_HK_autoscale_mode(),
            ZDAQ_AXIS_AUTOSCALE_OFF);
  EXPECT_EQ(source->get_HK_axis_minimum(), -123);
  EXPECT_EQ(source->get_HK_axis_maximum(), 456);
  EXPECT_EQ(source->get_HK_tick_increment(), 50);
}

TEST_F(Zdaqt_Strip_Fixture, CurveStatesMapToSourcesAndCurvesTakeTheRecordsColours) {
  KOF_Unsigned_Array *states = signal_record()->get_ZDAQ_curve_states();
  KOF_Unsigned_Array *axes = signal_record()->get_ZDAQ_curve_y_axis_indices();
  // Only curves 0 and 1 are switched on here. Curve 5 follows separately, to leave a gap in the
  // numbering.
  for (uint32_t i = 0; i < states->length; ++i) states->elements[i] = i < 2 ? 1 : 0;
  axes->elements[1] = 1;
  states->elements[5] = 1;
  static_cast<KOT_Color_Value *>(signal_record()->get_ZDAQ_curve_colors()->elements[1])->set_KOT_RGB(0xFF0000FFu);
  signal_record()->set_ZDAQ_curve_width(3.0f);
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
  // With 16 channels in the store, curve 5 has a channel to draw from.
  store->set_HK_channel_count(16);
  ZQ_Ref<ZDAQ_DAQ_Signal_Graph_Presenter> signal((new ZDAQ_DAQ_Signal_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  signal->set_HK_data_repository(store.get());
  signal->ZDAQ_configure_graph();
  signal->get_ZDAQ_channel_mapper()->ZDAQ_map_channels();
  KOF_Unsigned_Array *sources = signal->get_HK_slot_channels();
  ASSERT_EQ(sources->length, 16u);
  // The condition groups as (i < 2 || i == 5) ? i : HK_SLOT_NONE. A slot that is on draws the
  // channel of its own number, so slot 5 stays at 5 and does not move up to 2.
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(sources->elements[i], i < 2 || i == 5 ? i : HK_SLOT_NONE) << i;
  EXPECT_EQ(signal->get_HK_slot_y_axes()->elements[1], 1u);
  // The inspectors' single-curve change.
  signal->ZDAQ_set_curve_axis_enabled(5, 2, 0);
  EXPECT_EQ(sources->elements[5], HK_SLOT_NONE);
  // The axis is stored even though the curve is off, so the choice is still there when the curve
  // is switched on again.
  EXPECT_EQ(signal->get_HK_slot_y_axes()->elements[5], 2u);
  signal->HK_build_graphs();
  signal->HK_refresh_graphs();
  KOF_Object_Array *curves = signal->get_HK_curve_list();
  // Curve 5 was switched off just before, so curves 0 and 1 remain. Element 1 is therefore the one
  // whose colour was set to red above.
  ASSERT_EQ(curves->length, 2u);
  auto *second = static_cast<KOT_Graphic_Master *>(curves->elements[1]);
  HK_Graphic_Attributes *attributes = static_cast<HK_Graphic_Draw *>(second->draw_part)->attributes;
  EXPECT_EQ(attributes->get_HK_line_width(), 3.0f);
  EXPECT_EQ(attributes->get_HK_stroke_color()->KOT_RGB(), 0xFF0000FFu);
}

TEST_F(Zdaqt_Strip_Fixture, AGraphWithoutADocumentControllerGetsNoRecords) {
  // The graph has to let go of the arranger before the release on the next line, or it could be
  // left pointing to a destroyed object.
  graph->get_KOT_source_part()->set_KOT_arranger(nullptr);
  arranger->KOF_release();
  ZQ_Ref<ZDAQ_DAQ_Signal_Graph_Presenter> signal((new ZDAQ_DAQ_Signal_Graph_Presenter)->HK_init_presenter_with_graphic(graph));
  signal->set_HK_x_kind(HK_X_KIND_LOG);
  signal->HK_build_graphs();
  EXPECT_EQ(signal->get_ZDAQ_channel_mapper()->get_ZDAQ_owner(), nullptr);
  EXPECT_EQ(signal->get_ZDAQ_channel_mapper()->get_ZDAQ_graph_output_preferences(), nullptr);
  // Without a record the build has nothing to apply, so the logarithmic axis set by hand stays.
  EXPECT_EQ(signal->get_HK_x_mapping_type(), HK_X_KIND_LOG);
  signal->get_ZDAQ_channel_mapper()->ZDAQ_map_channels();
  // Mapping without a record returns with the slot list still empty; it neither fails nor invents
  // default channels.
  EXPECT_EQ(signal->get_HK_slot_channels()->length, 0u);
}

TEST_F(Zdaqt_Strip_Fixture, ASpectrumChartFindsTheArchiveThroughItsLinkedController) {
  ZQ_Ref<ZDAQT_Spectrum_Document_Double> spectrum_controller(
      static_cast<ZDAQT_Spectrum_Document_Double *>((new ZDAQT_Spectrum_Document_Double)->KOF_init()));
  spectrum_controller->linked = arranger;
  KOT_Graphic_Source *source = graph->get_KOT_source_part();
  // Kept so that the fixture's own arranger can be put back below.
  KOT_Arranger *own = source->get_KOT_arranger();
  source->set_KOT_arranger(spectrum_controller.get());
  // The lookup goes from the graph to its arranger, from there to the linked controller, and then
  // to that controller's owner.
  EXPECT_EQ(ZDAQ_archive_of_graph(graph), archive.get());
  spectrum_controller->linked = nullptr;
  EXPECT_EQ(ZDAQ_archive_of_graph(graph), nullptr);
  // Done before the test ends, since the reference to the spectrum controller goes with the local
  // variable while the graph lives on in the fixture.
  source->set_KOT_arranger(own);
  // A null graph is allowed and gives no archive.
  EXPECT_EQ(ZDAQ_archive_of_graph(nullptr), nullptr);
}

TEST_F(Zdaqt_Strip_Fixture, PublicStripChartsTitleThemselvesAndInstallTheirReadout) {
  // The layer that holds the fixture's graph serves as the parent for the new charts.
  KOT_Graphic_Master *layer = graph->get_KOT_owner_graphic();
  ASSERT_NE(layer, nullptr);
  struct Case {
    // A pointer to the static maker lets one loop test both kinds of chart.
    ZQ_Root *(*make)(ZQ_Root *);
    const char *title;
  } cases[] = {{&ZQPUBLIC_StripChart::HK_new_public_graphic_with_parent, "Strip Chart"},
               {&ZQPUBLIC_StripChartSpectrum::HK_new_public_graphic_with_parent, "Strip Chart Spectrum"}};
  for (const Case &c : cases) {
    ZQ_Ref<ZQ_Root> made(c.make(layer));
    auto *made_graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(made.get());
    ASSERT_NE(made_graph, nullptr) << c.title;
  }
  // Wraps the graph that already exists, where the loop above made new ones.
  ZQ_Ref<ZQPUBLIC_StripChart> chart((new ZQPUBLIC_StripChart)->init_HK_with_master(graph));
  EXPECT_EQ(std::string(chart->hitTitle->characters, chart->hitTitle->length), "Strip Chart");
  EXPECT_EQ(chart->selectorType, 0u);
  // The readout class of its kind is loaded: the chart makes its readout.
  chart->HK_ensure_event_qualifier();
  // The readout is made on demand by the call above and kept as the chart's control behaviour. The
  // cast tells which class was chosen.
  auto *signal_readout = dynamic_cast<ZDAQ_DAQ_Signal_Cursor_Readout *>(chart->get_HK_control_behavior());
  ASSERT_NE(signal_readout, nullptr);
  EXPECT_EQ(signal_readout->get_ZDAQ_graphic_master(), graph);
  ZQ_Ref<ZQPUBLIC_StripChartSpectrum> spectrum((new ZQPUBLIC_StripChartSpectrum)->init_HK_with_master(graph));
  EXPECT_EQ(std::string(spectrum->hitTitle->characters, spectrum->hitTitle->length), "Strip Chart Spectrum");
  EXPECT_EQ(spectrum->selectorType, 0u);

  ZQ_Ref<ZDAQT_Strip_Chart_Double> bound(static_cast<ZDAQT_Strip_Chart_Double *>((new ZDAQT_Strip_Chart_Double)->init_HK_with_master(graph)));
  bound->HK_ensure_event_qualifier();
  auto *readout = dynamic_cast<ZDAQT_Readout_Double *>(bound->get_HK_control_behavior());
  ASSERT_NE(readout, nullptr);
  // The readout is given the public chart itself, not the graph beneath it.
  EXPECT_EQ(readout->bound, bound.get());
  bound->HK_ensure_event_qualifier();  // once
  // A second call has to find the readout already there. Making another would lose the state of
  // the first one.
  EXPECT_EQ(bound->get_HK_control_behavior(), readout);
}

TEST(ZdaqStripCharts, TheDeclaredInterfacesReportUntilAClassTakesThemOn) {
  Console_Reports reports;
  // The interface class itself is created, not a double, so its own versions of the methods run.
  ZQ_Ref<ZDAQ_Acquisition_Monitor_Interface> monitor(
      static_cast<ZDAQ_Acquisition_Monitor_Interface *>((new ZDAQ_Acquisition_Monitor_Interface)->KOF_init()));
  EXPECT_EQ(monitor->ZDAQ_show_error_alert(), 0);
  monitor->ZDAQ_show_device_change_alert();
  monitor->ACQR_acquisition_did_update();
  ZQ_Ref<ZDAQ_Acquisition_Document_Controller_Interface> document(
      static_cast<ZDAQ_Acquisition_Document_Controller_Interface *>(
          (new ZDAQ_Acquisition_Document_Controller_Interface)->KOF_init()));
  EXPECT_EQ(document->get_ZDAQ_owner(), nullptr);
  ZQ_Ref<ZDAQ_Spectrum_Document_Controller_Interface> spectrum(
      static_cast<ZDAQ_Spectrum_Document_Controller_Interface *>(
          (new ZDAQ_Spectrum_Document_Controller_Interface)->KOF_init()));
  EXPECT_EQ(spectrum->get_ZDAQ_linked_controller(), nullptr);
  ZQ_Ref<ZDAQ_Cursor_Readout_Interface> readout(
      static_cast<ZDAQ_Cursor_Readout_Interface *>((new ZDAQ_Cursor_Readout_Interface)->KOF_init()));
  // The initialiser answers null, yet the object exists already and belongs to the local
  // reference, so nothing is lost by it.
  EXPECT_EQ(readout->HK_init_with_public_graphic(nullptr), nullptr);
  // One report for each operation called: error alert, device alert and update on the monitor,
  // then one each on the document, the spectrum controller and the readout, making 6.
  EXPECT_EQ(reports.count(), 6u);
}

TEST_F(Zdaqt_Controller_Fixture, ARealAcquisitionThreadIsDrawnIntoTheStripChartAndStopJoinsIt) {
  // The signal generator on two channels, a scan every 10 ms of device
  // time; the device clock moves as the test moves it.
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
  show_two_coloured_curves();
  Live_Acquisition live = start_live_acquisition(nullptr);
  ZDAQ_DAQ_Acquisition_Source *source = live.source.get();
  ZDAQ_DAQ_Data_Controller *running = live.controller.get();
  // Two seconds of device time, handed out in steps while the thread reads.
  // The clock goes on until the thread has read at least 50 scans, however
  // slowly it runs.
  const double start = zdaqt_now;
  // Both conditions must be met before the loop ends: 2 s of device time, about 200 steps of 0.01
  // s, and 50 scans. The limit of 60000 steps with a 1 ms pause turns a stuck thread into a failed
  // check below and not into an endless test.
  for (int step = 0; step < 60000 && (zdaqt_now < start + 2.0 || source->get_HK_sample_number() < 50); ++step) {
    zdaqt_now = zdaqt_now + 0.01;
    KOF_sleep_for_time(0, 1000000);
  }
  // Updates while the acquisition still runs, so the picture is drawn from a store that the thread
  // may be filling at the same time.
  running->HK_update(nullptr);
  running->HK_stop_acquisition();
  // The state changes with the stop call, while the thread may still be finishing its last scan.
  // That is why the thread count is waited for separately.
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  // The thread has returned: the count of running threads says so.
  for (int wait = 0; wait < 20000 && source->get_HK_running_threads() != 0; ++wait) KOF_sleep_for_time(0, 1000000);
  EXPECT_EQ(source->get_HK_running_threads(), 0u);
  EXPECT_GE(source->get_HK_sample_number(), 50u);
  EXPECT_EQ(running->get_ZDAQ_image_count(), 1u);
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(zdaqt_read_png(image_path, &bitmap));
  // The first channel's curve in its colour; nothing else of the picture
  // is red.
  uint32_t red = 0;
  // A pixel is four bytes with red first. The limits also take in softened edges: 200, 80, 80
  // counts as red, while white fails on its green and blue parts.
  for (size_t i = 0; i < bitmap.pixels.size(); i += 4)
    red += bitmap.pixels[i] > 150 && bitmap.pixels[i + 1] < 90 && bitmap.pixels[i + 2] < 90;
  EXPECT_GT(red, 50u);
  // Both links to the controller are cleared before the local references go, because the archive
  // lives on in the fixture.
  archive->set_ZDAQ_data_controller(nullptr);
  source->set_HK_controller(nullptr);
}

TEST_F(Zdaqt_Controller_Fixture, TheSimulationUnitDrawsTheSameStripChartAsTheReference) {
  // "Simulation Unit 1" on two channels, read by a real source thread every
  // 10 ms. The device clock moves by one interval only after the thread
  // has read at the current time, so every scan sees the time the test
  // set: a slow thread may read one time twice (the same point again) but
  // never skips one, and the picture does not depend on the machine.
  ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> enumerator((new ZDAQ_DAQ_Service_Enumerator)->KOF_init());
  enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
  ZQ_Ref<Zdaq_Test_Simulation_Facility> facility(Zdaq_Test_Simulation_Facility::make(enumerator.get()));
  ZDAQ_DAQ_Simulation_Configuration *simulation = zdaq_test_select_simulation_unit(archive.get());
  ASSERT_NE(simulation, nullptr);
  // Without noise the samples follow from the device time alone, which is what allows a comparison
  // with a stored picture.
  simulation->set_ZDAQ_noise_amplitude(0);
  // Comes after the unit has been selected and changed, and before the start, so that the
  // acquisition runs on values that match the configuration.
  archive->get_ZDAQ_unit_device_attributes()->ZDAQ_update_derived_values();
  show_two_coloured_curves();
  // A window of a few seconds on the time axis.
  signal_record()->set_ZDAQ_tick_increment_date_unit(1);
  signal_record()->set_ZDAQ_number_of_tick_intervals(5);
  signal_record()->set_ZDAQ_tick_interval_length(1);
  Live_Acquisition live = start_live_acquisition(facility.get());
  ZDAQ_DAQ_Acquisition_Source *source = live.source.get();
  ZDAQ_DAQ_Data_Controller *running = live.controller.get();
  const double start = zdaqt_now;
  constexpr uint32_t k_steps = 200;  // two seconds of device time
  // The thread may have read some scans already. Counting from here makes the first step wait for
  // a fresh one.
  uint64_t read = source->get_HK_sample_number();
  for (uint32_t step = 1; step <= k_steps; ++step) {
    // Waits at most 20000 pauses of 0.1 ms, at least 2 s in all. The assertion after it then names
    // the step at which the thread fell silent.
    for (int wait = 0; wait < 20000 && source->get_HK_sample_number() == read; ++wait) KOF_sleep_for_time(0, 100000);
    ASSERT_GT(source->get_HK_sample_number(), read) << "no scan read at step " << step;
    read = source->get_HK_sample_number();
    // Computed from the start and not by adding up, so rounding errors do not pile up and each run
    // sets the same times; step 200 sets 5002.
    zdaqt_now = start + step * 0.01;
  }
  // The last step moved the clock without waiting. This lets the thread read a scan at the final
  // time before it is stopped.
  for (int wait = 0; wait < 20000 && source->get_HK_sample_number() == read; ++wait) KOF_sleep_for_time(0, 100000);
  running->HK_stop_acquisition();
  for (int wait = 0; wait < 20000 && source->get_HK_running_threads() != 0; ++wait) KOF_sleep_for_time(0, 1000000);
  EXPECT_EQ(source->get_HK_running_threads(), 0u);
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  // Each of the 200 steps required at least one new scan, so fewer than that would contradict the
  // loop.
  EXPECT_GE(source->get_HK_sample_number(), uint64_t{k_steps});
  // Unlike the test before, this one draws after the thread has ended, so the store no longer
  // changes and the picture is the same each time.
  running->HK_update(nullptr);
  EXPECT_EQ(running->get_ZDAQ_image_count(), 1u);
  std::ifstream written(image_path, std::ios::binary);
  const std::string png_bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  const std::string reference_path = std::string(ZQ_TEST_DATA_DIR) + "/simulation_strip_chart_reference.png";
  // With this variable set, the run stores its own picture as the reference and the comparison
  // below then reads that same file back. It is for renewing the reference and tests nothing about
  // the drawing.
  if (std::getenv("ZQ_WRITE_SIMULATION_STRIP_CHART_REFERENCE"))
    std::ofstream(reference_path, std::ios::binary) << png_bytes;
  ZQP_Bitmap bitmap, reference;
  ASSERT_TRUE(zdaqt_read_png(image_path, &bitmap));
  ASSERT_TRUE(zdaqt_read_png(reference_path, &reference));
  // The comparison uses one index for both pixel arrays, so unequal sizes have to end the test
  // here.
  ASSERT_EQ(bitmap.width, reference.width);
  ASSERT_EQ(bitmap.height, reference.height);
  // Both curves drawn (something besides the page's black and white), and
  // at most one pixel in 2000 differs from the reference by more than a
  // little (antialiasing may differ by a shade between libraries).
  uint32_t coloured = 0, mismatches = 0;
  for (size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
    const uint8_t r = bitmap.pixels[i], g = bitmap.pixels[i + 1], b = bitmap.pixels[i + 2];
    // The difference between the largest and smallest part measures colour: it is 0 for black,
    // white and grey and 255 for pure red or blue.
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 80;
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(bitmap.pixels[i + c]) - int(reference.pixels[i + c])) > 48) {
        ++mismatches;
        // Leaves the loop over the three parts, so a pixel counts once however many of them
        // differ.
        break;
      }
  }
  EXPECT_GT(coloured, 100u);
  // The limit is a whole-number division: a picture of 800 by 600 would allow fewer than 480000 /
  // 2000 = 240 differing pixels.
  EXPECT_LT(mismatches, uint32_t(bitmap.width * bitmap.height / 2000));
  archive->set_ZDAQ_data_controller(nullptr);
  source->set_HK_controller(nullptr);
}

TEST(ZdaqDataController, TheAcquisitionNamesOfTheEngineOperationsAreSentByName) {
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(4));
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 0));
  ZQ_Ref<ZDAQ_DAQ_Data_Controller> controller((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(nullptr));
  controller->set_HK_data_source(source.get());
  controller->set_HK_data_repository(store.get());
  // Running state and an interval of 20 ms are set on the controller only. Finding them on the
  // source later proves that the push carried them over.
  controller->set_HK_run_state(HK_RUN_RUNNING);
  controller->set_HK_acquisition_interval({0, 20000000});
  // Cleared first, so that the 1 expected below has to come from the push.
  source->set_HK_settings_changed(0);
  ASSERT_TRUE(controller->KOF_responds_to_selector(KOF_selector_from_name("HK_push_settings")));
  controller->KOF_perform_selector(KOF_selector_from_name("HK_push_settings"));
  EXPECT_EQ(source->get_HK_settings_changed(), 1);
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_RUNNING);
  EXPECT_EQ(source->get_HK_acquisition_interval().nanosecond, 20000000u);
  // The push also clears the controller's own flag, as its settings have now been delivered.
  EXPECT_EQ(controller->get_HK_settings_changed(), 0);

  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Said.\n"));
  // The call by name takes an array of pointers to the arguments. The object therefore needs a
  // variable of its own, of the general object type, whose address can be passed.
  ZQ_Root *said = text.get();
  uint32_t level = 2;
  void *args[] = {&said, &level};
  // The signature "v@I" says no result, one object and one unsigned integer, in the order of args.
  // Since there is no result, the place for it is null.
  ASSERT_TRUE(controller->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_report_message:level:"), "v@I",
                                                              args, nullptr));
  EXPECT_EQ(controller->get_HK_message()->KOF_utf8_value(), "Said.\n");
  EXPECT_EQ(controller->get_HK_message_kind(), HK_MESSAGE_SINGLED_OUT);
  // These names are only looked up and not called; a misspelt or unregistered one shows up with
  // its name in the message.
  for (const char *name : {"HK_update_display:", "HK_make_signal_presenter_for:", "HK_make_spectrum_presenter_for:",
                           "HK_make_default_presenters", "ZDAQ_write_graph_image:", "HK_restart_refresh_timer",
                           "HK_set_acquisition_interval:nanoseconds:", "HK_get_graph_presenter"})
    EXPECT_TRUE(controller->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  controller->HK_make_default_presenters();
  // The graph presenter made by default is the signal one. It is kept in a variable because the
  // rest of the test works on it.
  auto *signal = dynamic_cast<ZDAQ_DAQ_Signal_Graph_Presenter *>(controller->HK_get_graph_presenter());
  ASSERT_NE(signal, nullptr);
  EXPECT_NE(dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(controller->get_HK_spectrum_presenter()), nullptr);
  for (const char *name : {"HK_set_needs_attribute_update:", "HK_set_needs_graph_rebuild:", "HK_present",
                           "get_HK_x_mapping_type", "get_HK_curve_list", "ZDAQ_set_curve:axis:enabled:"})
    EXPECT_TRUE(signal->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  // The acquisition interval by its two halves asks the signal presenter
  // for an attribute update.
  signal->set_HK_channels_changed(0);
  controller->HK_set_acquisition_interval_nanoseconds(0, 5000000);
  EXPECT_EQ(controller->get_HK_acquisition_interval().nanosecond, 5000000u);
  EXPECT_EQ(signal->get_HK_channels_changed(), 1);
}

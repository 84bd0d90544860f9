// The data controller with its sources: start, stop, the update tick, the
// timer, and the lifetime of controller, store and source released in any
// order while rows arrive; the processor-load source and its sampler.
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_cpu_data_source.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/cpu/zqp_processor_ticks.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_run_loop.h"
#include "engine/tests/support/hk_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A threaded source that hands rows in as fast as it can and needs
// `stop_delay` to notice a stop.
class HKT_Fast_Source : public HK_Data_Source {
  ZQ_DECLARE_CLASS(HKT_Fast_Source)
 public:
  // The counters are atomic because the test's thread reads them while the acquisition thread
  // counts. A row is counted after the store has it, and the count runs on over restarts, so after
  // a stop and a flush it equals the rows stored.
  std::atomic<uint32_t> produced{0};
  std::atomic<uint32_t> threads_begun{0};
  // This is a plain field, so it has to be set before the acquisition starts.
  std::chrono::milliseconds stop_delay{0};

  // Each pass first looks for changed settings under the source lock and then makes one row
  // without it. A stop is noticed only between rows, so a row that was begun is also handed in and
  // counted.
  void MXT_perform_data_acquisition(ZQ_Root *) override {
    ZQ_Autorelease_Scope scope;
    threads_begun.fetch_add(1);
    // These start again at zero with each new thread, while the produced count does not.
    sample_number = read_count = auxiliary_count = 0;
    HK_post_text_kind("started\n", HK_MESSAGE_ORDINARY);
    for (;;) {
      hk_acquisition::lock_if(source_lock);
      // The run state is looked at only when this flag is set, so whoever asks for a stop has to
      // set both under the lock.
      if (settings_changed) {
        if (run_state == HK_RUN_STOPPING) {
          // The lock is given up during the delay so that a stopping controller can look at the
          // state meanwhile. It is taken again before the state is written.
          hk_acquisition::unlock_if(source_lock);
          std::this_thread::sleep_for(stop_delay);
          hk_acquisition::lock_if(source_lock);
          // The text goes out before the state changes, both under the lock. A controller that
          // sees the source stopped can therefore count on the last text having been posted.
          HK_post_held_text_kind("stopped\n", HK_MESSAGE_ORDINARY);
          run_state = HK_RUN_STOPPED;
          hk_acquisition::unlock_if(source_lock);
          return;
        }
        // The flag is cleared while the lock is still held, so a change made right afterwards sets
        // it again and is seen on the next pass.
        settings_changed = 0;
      }
      hk_acquisition::unlock_if(source_lock);
      // Times count up from 1 and channel c holds the time plus c: the fifth row of two channels
      // has time 5 and values 5 and 6.
      sample_time = produced.load() + 1;
      for (uint32_t c = 0; c < channel_count; ++c) sample_values[c] = sample_time + c;
      ++read_count;
      ++sample_number;
      if (data_repository) data_repository->HK_add_row_from_source(this);
      // Counting comes after the row is handed in. The other way round, a reader could see a row
      // counted that the store does not have yet.
      produced.fetch_add(1);
      // The mask is zero once in 256 rows; the yield then gives the other threads a turn in a loop
      // that otherwise does not pause.
      if ((produced.load() & 255) == 0) std::this_thread::yield();
    }
  }
};
ZQ_DEFINE_CLASS(HKT_Fast_Source, HK_Data_Source, {}, {})

// A controller that keeps every text posted to it.
class HKT_Recording_Controller : public HK_Data_Controller {
  ZQ_DECLARE_CLASS(HKT_Recording_Controller)
 public:
  std::mutex mutex;
  std::string posted;
  // The base handles the text before the mutex is taken, so the mutex covers nothing but the copy.
  // Texts come from the source's thread as well, hence the lock. A null text adds nothing, and
  // narrowing to char is enough for the plain ASCII texts compared here.
  void HK_post_message_kind(KOF_Widestring *text, int32_t kind) override {
    HK_Data_Controller::HK_post_message_kind(text, kind);
    std::lock_guard<std::mutex> hold(mutex);
    for (uint32_t i = 0; text && i < text->length; ++i) posted += static_cast<char>(text->characters[i]);
  }
  // The text is returned as a copy made under the mutex, so a caller can compare it while more is
  // being posted.
  std::string texts() {
    std::lock_guard<std::mutex> hold(mutex);
    return posted;
  }
};
ZQ_DEFINE_CLASS(HKT_Recording_Controller, HK_Data_Controller, {}, {})

// A presenter double: counts redraws and keeps the range it is given.
class HKT_Presenter : public HK_Data_Graph_Presenter {
  ZQ_DECLARE_CLASS(HKT_Presenter)
 public:
  uint32_t redraws = 0;
  uint64_t range = 0;
  uint64_t given_range = 0;
  uint32_t channels_changed = 0;
  void HK_redraw() override { ++redraws; }
  uint64_t get_HK_row_range() override { return range; }
  void set_HK_row_range(uint64_t r) override { given_range = r; }
  // Calls are counted whatever value is passed, so the count says how often the controller told
  // the presenter, not what it said.
  void set_HK_channels_changed(uint8_t) override { ++channels_changed; }
  // This double is made without a graph or a view, so there is nothing to detach.
  void HK_detach_from_view() override {}
};
ZQ_DEFINE_CLASS(HKT_Presenter, HK_Data_Graph_Presenter, {}, {})

// The triangle wired in the owner's order.
struct Triangle {
  // Each pointer stands for one reference that this struct owns. A test may take the three over by
  // setting the members to null.
  HK_Backstore_Row_Store *store;
  HK_Data_Source *source;
  HKT_Recording_Controller *controller;
  // The object passed in is freshly allocated and not yet initialised; its init runs here, because
  // it needs the store. The store therefore comes first, then the source, and the controller is
  // joined to both last.
  Triangle(HK_Data_Source *made, uint8_t threaded, uint32_t channels = 2) {
    store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(4);
    store->set_HK_channel_count(channels);
    store->set_HK_is_ring(0);
    source = made->HK_init_with_data_repository_threaded(store, threaded);
    source->set_HK_channel_count(channels);
    controller = static_cast<HKT_Recording_Controller *>(
        (new HKT_Recording_Controller)->HK_init_with_user_facility(nullptr));
    source->set_HK_controller(controller);
    controller->set_HK_data_source(source);
    controller->set_HK_data_repository(store);
  }
  // The destructor also runs after a test has taken the pointers over, so these releases have to
  // accept null members.
  void release_all() {
    ZQ_RELEASE(controller);
    ZQ_RELEASE(source);
    ZQ_RELEASE(store);
  }
  ~Triangle() { release_all(); }
};

// The condition is tested before the clock, so one that already holds returns at once. It runs on
// the calling thread about once a millisecond and has to take any lock it needs itself.
template <class F>
bool wait_until(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The flush thread may be adding rows, so the length is read under its lock. Rows not yet flushed
// are not counted, which is why callers flush or tick first.
uint32_t stored_rows(HK_Backstore_Row_Store *store) {
  hk_acquisition::Lock_Hold hold(store->flush_lock);
  return store->times->length;
}

// Points the processor counters at a fixture file while it lives.
struct Stat_File {
  ZQ_Temporary_Folder folder{"zq_cpu"};
  // Members are initialised in the order they are declared, so the folder has to stand above the
  // path built from it.
  std::string path = folder.file("stat");
  Stat_File() { ZQP_set_processor_stat_path(path.c_str()); }
  // Null switches back to the real counters, so a later test does not read a file from a deleted
  // folder.
  ~Stat_File() { ZQP_set_processor_stat_path(nullptr); }
  // One "cpuN" line per processor: user nice system idle iowait irq softirq.
  void write(const std::vector<std::vector<uint64_t>> &cpus) {
    std::ofstream out(path);
    out << "cpu  1 2 3 4 5 6 7 0 0 0\n";
    for (size_t i = 0; i < cpus.size(); ++i) {
      out << "cpu" << i;
      for (uint64_t v : cpus[i]) out << ' ' << v;
      out << " 0 0 0\n";
    }
    out << "intr 1 2 3\n";
  }
};

}  // namespace

TEST(DataController, AnUnthreadedSourceRunsWithoutLocksOrThreadsAndStopLeavesTwo) {
  Triangle t((new HK_Data_Source), 0);
  EXPECT_EQ(t.source->get_HK_source_lock(), nullptr);
  t.controller->HK_start_acquisition();
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_RUNNING);
  EXPECT_EQ(t.source->get_HK_run_state(), HK_RUN_RUNNING);
  EXPECT_EQ(t.controller->get_HK_controller_lock(), nullptr);
  EXPECT_EQ(t.store->flush_thread, nullptr);
  EXPECT_EQ(t.source->get_HK_running_threads(), 0u);
  t.controller->HK_stop_acquisition();
  // No source thread exists to confirm the stop, so the state stays at stopping and does not reach
  // stopped.
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPING);
}

TEST(DataController, TheBaseSourceThreadReportsThatItMustBeSubclassedAndEnds) {
  Triangle t((new HK_Data_Source), 1);
  t.controller->HK_start_acquisition();
  ASSERT_TRUE(wait_until([&] {
    // The source's own thread changes the count, so it is read under the source lock.
    hk_acquisition::Lock_Hold hold(t.source->source_lock);
    return t.source->get_HK_running_threads() == 0;
  }));
  EXPECT_EQ(t.controller->texts(), "Must subclass -MXT_perform_data_acquisition:\n");
  EXPECT_EQ(std::string("Must subclass -MXT_perform_data_acquisition:\n").size(), 45u);
  hk_acquisition::Lock_Hold hold(t.source->source_lock);
  // The thread ended by itself without a stop being asked for, and the source still has to come
  // out as stopped.
  EXPECT_EQ(t.source->run_state, HK_RUN_STOPPED);
}

TEST(DataController, StartsOnceRestartsWithANewThreadAndKeepsOneFlushThread) {
  // The typed pointer is kept because the triangle knows the source only by its base class; it
  // stays valid as long as the triangle holds the source.
  auto *fast = new HKT_Fast_Source;
  Triangle t(fast, 1);
  t.controller->HK_start_acquisition();
  auto flush = t.store->flush_thread;
  ASSERT_NE(flush, nullptr);
  t.controller->HK_start_acquisition();  // running: nothing changes
  // More than 100 rows with one thread begun show that the second start did not launch another.
  ASSERT_TRUE(wait_until([&] { return fast->threads_begun.load() == 1 && fast->produced.load() > 100; }));
  // A stop that gives up waiting prints a line, so empty output means that the source did confirm.
  testing::internal::CaptureStdout();
  auto began = Clock::now();
  t.controller->HK_stop_acquisition();
  auto took = Clock::now() - began;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPED);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  // Every row handed in is stored once flushed.
  t.store->HK_flush_under_lock();
  // The source has stopped, so its count no longer moves and can be compared exactly.
  EXPECT_EQ(stored_rows(t.store), fast->produced.load());
  EXPECT_EQ(t.controller->texts(), "started\nstopped\n");

  t.controller->HK_start_acquisition();
  ASSERT_TRUE(wait_until([&] { return fast->threads_begun.load() == 2; }));
  // A restart makes a new source thread, but the store goes on with the flush thread it already
  // has.
  EXPECT_EQ(t.store->flush_thread, flush);
  t.controller->HK_stop_acquisition();
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPED);
}

TEST(DataController, ASlowStopTakesAFewPollsAndNoConsoleLine) {
  auto *slow = new HKT_Fast_Source;
  // The delay is set before the start, while no other thread can be reading it.
  slow->stop_delay = std::chrono::milliseconds(250);
  Triangle t(slow, 1);
  t.controller->HK_start_acquisition();
  ASSERT_TRUE(wait_until([&] { return slow->produced.load() > 0; }));
  testing::internal::CaptureStdout();
  auto began = Clock::now();
  t.controller->HK_stop_acquisition();
  auto took = Clock::now() - began;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPED);
  // It waited for the source (a stop that gave up would have printed a
  // line, checked above); the bound only catches a stop that hangs.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(DataController, TheTickDrainsTheStorePushesSettingsAndDrivesThePresenters) {
  Triangle t((new HK_Data_Source), 0);
  auto *signal = static_cast<HKT_Presenter *>((new HKT_Presenter)->KOF_init());
  auto *spectrum = static_cast<HKT_Presenter *>((new HKT_Presenter)->KOF_init());
  // A range is set although this presenter is not yet active, so the first tick can show that it
  // is ignored.
  signal->range = KOF_make_range(3, 9);
  t.controller->set_HK_signal_presenter(signal);
  t.controller->set_HK_spectrum_presenter(spectrum);
  // The controller keeps both presenters, so the test gives up its creation references and uses
  // the raw pointers from here on.
  signal->KOF_release();
  spectrum->KOF_release();
  t.controller->set_HK_spectrum_presenter_active(1);
  t.controller->HK_update(nullptr);
  EXPECT_EQ(signal->redraws, 0u);
  EXPECT_EQ(spectrum->redraws, 1u);
  // The spectrum takes its rows from the signal presenter's range only while that one is active;
  // until then it is told that there is no range.
  EXPECT_EQ(spectrum->given_range, HK_NO_ROW_RANGE);
  t.controller->set_HK_signal_presenter_active(1);
  // The controller holds the new interval back until the next tick: the source still has 0 right
  // after this call and 5000000 after the update.
  t.controller->HK_change_acquisition_interval({0, 5000000});
  EXPECT_EQ(t.source->get_HK_acquisition_interval().nanosecond, 1000000000u * 0 + 0);
  t.source->sample_time = 4;
  t.store->HK_add_row_from_source(t.source);
  t.controller->HK_update(nullptr);
  EXPECT_EQ(signal->redraws, 1u);
  EXPECT_EQ(spectrum->given_range, KOF_make_range(3, 9));
  EXPECT_EQ(t.source->get_HK_acquisition_interval().nanosecond, 5000000u);
  // The flag is what makes a running source look at its settings again, so a pushed interval has
  // to raise it.
  EXPECT_EQ(t.source->get_HK_settings_changed(), 1);
  EXPECT_GE(spectrum->channels_changed, 2u);
  // The test did not flush here; the tick itself moved the waiting row into the stored arrays.
  EXPECT_EQ(stored_rows(t.store), 1u);
  // The presenters are made by their class names: the signal variant for
  // a signal view, the spectrum variant for a spectrum graph.
  t.controller->HK_release_presenters();
  // The test only checks that this pointer arrives as the presenter's host view, so the store can
  // be passed here.
  t.controller->set_HK_signal_view(t.store);
  t.controller->HK_make_presenters();
  t.controller->HK_attach_spectrum_graph(nullptr);
  ASSERT_NE(t.controller->get_HK_signal_presenter(), nullptr);
  ASSERT_NE(t.controller->get_HK_spectrum_presenter(), nullptr);
  EXPECT_STREQ(t.controller->get_HK_signal_presenter()->get_KOF_class()->name, "HK_Data_Graph_Presenter_A");
  EXPECT_STREQ(t.controller->get_HK_spectrum_presenter()->get_KOF_class()->name, "HK_Data_Graph_Presenter_B");
  EXPECT_EQ(t.controller->get_HK_signal_presenter()->get_HK_host_view(), t.store);
  EXPECT_EQ(t.controller->get_HK_spectrum_presenter()->get_HK_data_repository(), t.store);
}

TEST(DataController, TheUpdateTimerIsOnlyForALocalFacilityAndANonZeroInterval) {
  Shared_Facility_Scope scope;
  for (uint32_t kind : {KOT_FACILITY_LOCAL, KOT_FACILITY_REMOTE}) {
    ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(kind));
    // An event loop is made only where the facility has none, so both kinds have one and the
    // timer's absence cannot be put down to a missing loop.
    if (!facility->event_loop)
      facility->event_loop = static_cast<KOT_Application_Event_Loop *>(
          (new KOT_Application_Event_Loop)->KOT_init_with_user_facility_holder(facility.get(), nullptr));
    ZQ_Ref<HK_Data_Controller> c((new HK_Data_Controller)->HK_init_with_user_facility(facility.get()));
    c->HK_restart_update_timer();
    EXPECT_EQ(c->get_HK_update_timer() != nullptr, kind == KOT_FACILITY_LOCAL) << kind;
    // On the local facility a timer is running at this point, so the restart has to drop the old
    // one as well as make no new one.
    c->set_HK_update_interval({0, 0});
    c->HK_restart_update_timer();
    EXPECT_EQ(c->get_HK_update_timer(), nullptr);
  }
}

// Start, stop and release of controller, store and source in every order
// while rows arrive at full speed: nothing is used after it is freed, no
// row handed in before a stop is lost. Run under ASan and TSan as well.
TEST(DataController, ReleasingTheTriangleInAnyOrderWhileRowsArriveIsSafe) {
  // The round number picks the case: one to three channels from i % 3, and an explicit stop in
  // even rounds. In odd rounds the source is still producing when the first reference goes.
  for (int i = 0; i < 200; ++i) {
    auto *fast = new HKT_Fast_Source;
    Triangle t(fast, 1, 1 + i % 3);
    t.controller->HK_start_acquisition();
    ASSERT_TRUE(wait_until([&] { return fast->produced.load() > 0; }));
    bool explicit_stop = i % 2 == 0;
    if (explicit_stop) {
      t.controller->HK_stop_acquisition();
      ASSERT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPED);
      t.store->HK_flush_under_lock();
      // The comparison needs the stop and the flush before it: the first freezes the produced
      // count, the second moves the remaining rows into the arrays.
      ASSERT_EQ(stored_rows(t.store), fast->produced.load()) << i;
    }
    HK_Data_Controller *controller = t.controller;
    HK_Data_Source *source = t.source;
    HK_Backstore_Row_Store *store = t.store;
    // Clearing the members hands the three references to this loop; otherwise the triangle's
    // destructor would release them a second time.
    t.controller = nullptr;
    t.source = nullptr;
    t.store = nullptr;
    std::vector<ZQ_Root *> order = {controller, source, store};
    // Sorting gives the permutations a defined start, and i % 6 steps then pick one of the six
    // orders. The sort is by address, so which role goes first also depends on where the objects
    // were allocated.
    std::sort(order.begin(), order.end());
    for (int p = 0; p < i % 6; ++p) std::next_permutation(order.begin(), order.end());
    for (ZQ_Root *o : order) o->KOF_release();
  }
}

TEST(ProcessorLoad, EightProcessorsGiveSixteenCumulativeChannels) {
  Stat_File stat;
  // User, nice, system and idle start at the same values on all eight processors. Loads come from
  // the differences between two samples, so these starting values cancel out.
  std::vector<std::vector<uint64_t>> before(8, {100, 10, 50, 1000}), after = before;
  for (int i = 0; i < 8; ++i) {
    after[i][0] += 30 + i;  // user
    after[i][1] += 10;      // nice
    after[i][2] += 60;      // system
    after[i][3] += 0;       // idle: fully busy
  }
  // With no ticks between the samples the total difference is 0. Such a processor has to give
  // loads of 0 and not a division by zero.
  after[3] = before[3];  // processor 3 ran no ticks
  stat.write(before);
  std::vector<uint64_t> previous(32, 0);
  std::vector<double> loads(16, -1);
  // Without a loads array the call just stores the counters, which the next call takes as its
  // baseline.
  ASSERT_EQ(HK_sample_processor_load(nullptr, previous.data()), 8);
  // Each processor keeps four counters, so index 9 is the second one of processor 2. It holds
  // system (50), although the file lists nice second.
  EXPECT_EQ(previous[4 * 2 + 1], 50u);  // system of processor 2
  stat.write(after);
  ASSERT_EQ(HK_sample_processor_load(loads.data(), previous.data()), 8);
  // Each pair is system first, then user and nice together. Processor 0 gained 60 system, 30 user
  // and 10 nice ticks, 100 in total, which gives 60 and 40.
  EXPECT_DOUBLE_EQ(loads[0], 100.0 * 60 / 100);
  EXPECT_DOUBLE_EQ(loads[1], 100.0 * 40 / 100);
  EXPECT_EQ(loads[6], 0);
  EXPECT_EQ(loads[7], 0);
  double total = 0;
  for (double l : loads) total += l;
  EXPECT_LE(total, 800.0);
  // Seven processors had no idle ticks and give 100 each, whatever their totals; processor 1 has
  // 60/101 and 41/101. Processor 3 adds nothing, hence 700.
  EXPECT_NEAR(total, 700.0, 1e-9);

  // The source: two channels per processor, named, arrays made.
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(16));
  ZQ_Ref<HK_CPU_Data_Source> source((new HK_CPU_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 1));
  // The channel count follows from the eight processors in the fixture file, two channels for
  // each, and is set on the store as well.
  EXPECT_EQ(source->get_HK_channel_count(), 16u);
  EXPECT_EQ(store->get_HK_channel_count(), 16u);
  EXPECT_EQ(KOF_text(store->channel_names[15]), HK_CPU_CHANNEL_NAME);
  ASSERT_NE(store->channel_arrays[15], nullptr);
}

TEST(ProcessorLoad, FailuresAreReportedAndCountNoProcessors) {
  Stat_File stat;
  {
    // The temporary stream closes at the end of the statement, so the file is written before it is
    // sampled. Its line has three counters, fewer than the sampler needs.
    std::ofstream(stat.path) << "cpu0 1 2 3\n";
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(HK_sample_processor_load(nullptr, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: CPU information length incorrect: 3\n");
  // The folder exists but this file was not made, so opening it fails with the system's own error
  // text.
  ZQP_set_processor_stat_path(stat.folder.file("absent").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(HK_sample_processor_load(nullptr, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: CPU host proc information cannot be acquired: No such file or directory\n");
}

TEST(ProcessorLoad, AStopDuringTheStartUpSleepIsSeenAtTheFirstPass) {
  Stat_File stat;
  stat.write({{1, 2, 3, 4}, {5, 6, 7, 8}});
  Triangle t((new HK_CPU_Data_Source), 1, 4);
  t.controller->HK_start_acquisition();
  // The stop follows the start at once, before the source has taken a first sample, so no row may
  // reach the store.
  t.controller->HK_stop_acquisition();
  EXPECT_EQ(t.controller->get_HK_run_state(), HK_RUN_STOPPED);
  t.store->HK_flush_under_lock();
  EXPECT_EQ(stored_rows(t.store), 0u);
  // The first text has no line break, so the two run together in the recording.
  EXPECT_EQ(t.controller->texts(), "Starting CPU Data Source.Data source thread terminated by normal UI interrupt.\n");
}

TEST(ProcessorLoad, TheRealCountersGiveOneLoadPairPerOnlineProcessor) {
  ZQP_set_processor_stat_path(nullptr);
  // The first call serves to count the processors, so that the arrays below can be sized: four
  // counters and two loads for each.
  int32_t n = HK_sample_processor_load(nullptr, nullptr);
  if (n == 0) GTEST_SKIP() << "no processor statistics";
  EXPECT_EQ(n, sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<uint64_t> previous(4 * static_cast<size_t>(n));
  std::vector<double> loads(2 * static_cast<size_t>(n));
  // This sample is the baseline. The pause after it gives the counters time to move on before the
  // loads are worked out.
  HK_sample_processor_load(nullptr, previous.data());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(HK_sample_processor_load(loads.data(), previous.data()), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(loads[2 * i], 0);
    // The two shares of one processor may add up to 100 at most; the small margin allows for
    // rounding in the division.
    EXPECT_LE(loads[2 * i] + loads[2 * i + 1], 100.0 + 1e-9);
  }
}

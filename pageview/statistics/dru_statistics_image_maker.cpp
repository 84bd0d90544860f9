#include "pageview/statistics/dru_statistics_image_maker.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_cpu_data_source.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/threads/kof_thread.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/statistics/dru_cpu_usage_graphic.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <atomic>
#include <mutex>

ZQ_DEFINE_CLASS(DRU_Statistics_Image_Maker, DRU_Graph_Image_Maker, {}, {})

namespace {

std::atomic<void (*)()> dru_statistics_observer{nullptr};

// The graph's insets in the image: left, bottom, right, top.
constexpr double DRU_STATISTICS_GRAPH_INSETS[4] = {70, 80, 30, 40};

// The process-wide recording: written once by the first set-up, kept for
// the life of the process.
std::atomic<HK_Backstore_Row_Store *> dru_statistics_store{nullptr};
std::atomic<HK_CPU_Data_Source *> dru_statistics_source{nullptr};
std::atomic<DRU_CPU_Usage_Graphic *> dru_statistics_graphic{nullptr};
std::atomic<KOF_Lock *> dru_statistics_lock{nullptr};
std::atomic<KOT_Timer_Source *> dru_statistics_timer{nullptr};
// The timer's receiver (a maker of this class, kept with the recording).
std::atomic<DRU_Statistics_Image_Maker *> dru_statistics_refresher{nullptr};
// The run-loop driver the set-up made when the facility had none.
std::atomic<KOT_Run_Loop_Driver *> dru_statistics_driver{nullptr};
std::mutex dru_statistics_setup_mutex;

}  // namespace

void DRU_Statistics_Image_Maker::set_DRU_statistics_observer(void (*observer)()) {
  dru_statistics_observer.store(observer);
}

HK_Backstore_Row_Store *DRU_Statistics_Image_Maker::EX_cpu_data_repository() { return dru_statistics_store.load(); }
HK_CPU_Data_Source *DRU_Statistics_Image_Maker::EX_cpu_data_source() { return dru_statistics_source.load(); }
DRU_CPU_Usage_Graphic *DRU_Statistics_Image_Maker::EX_cpu_controller() { return dru_statistics_graphic.load(); }
KOF_Lock *DRU_Statistics_Image_Maker::EX_cpu_lock() { return dru_statistics_lock.load(); }
KOT_Timer_Source *DRU_Statistics_Image_Maker::EX_interface_timer() { return dru_statistics_timer.load(); }

void DRU_Statistics_Image_Maker::DRU_start_processor_statistics() {
  if (auto observer = dru_statistics_observer.load()) {
    observer();
    return;
  }
  std::lock_guard<std::mutex> once(dru_statistics_setup_mutex);
  // A second start keeps the recording that runs: one store, one source,
  // one timer per process.
  if (dru_statistics_store.load()) return;
  const int32_t counted = HK_sample_processor_load(nullptr, nullptr);
  const uint32_t processors = counted > 0 ? uint32_t(counted) : 0;
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_Run_Loop_Driver *driver = facility ? facility->get_KOT_event_loop() : nullptr;
  // A facility without an event loop of its own (the headless server's):
  // a driver of the recording's, over the starting thread's run loop.
  if (!driver)
    if (ZQ_Class *loop_class = KOF_class_from_name("KOT_Application_Event_Loop")) {
      driver = dynamic_cast<KOT_Run_Loop_Driver *>(loop_class->KOF_alloc()->KOF_init());
      dru_statistics_driver.store(driver);
    }

  auto *store = static_cast<HK_Backstore_Row_Store *>((new HK_Backstore_Row_Store)->HK_init_with_column_count(2 * processors));
  store->set_HK_row_capacity(DRU_STATISTICS_ROW_CAPACITY);
  auto *source = static_cast<HK_CPU_Data_Source *>((new HK_CPU_Data_Source)->HK_init_with_row_store_threaded(store, 1));
  auto *graphic = static_cast<DRU_CPU_Usage_Graphic *>((new DRU_CPU_Usage_Graphic)->HK_init_with_user_facility(facility));
  source->set_HK_controller(graphic);
  graphic->set_HK_data_source(source);
  graphic->set_HK_row_store(store);
  graphic->set_HK_alerts(nullptr);
  graphic->set_HK_graph_host_view(nullptr);
  graphic->HK_start_acquisition();
  auto *lock = static_cast<KOF_Lock *>((new KOF_Lock)->KOF_init());
  dru_statistics_lock.store(lock);
  dru_statistics_source.store(source);
  dru_statistics_graphic.store(graphic);
  if (driver) {
    auto *refresher = static_cast<DRU_Statistics_Image_Maker *>((new DRU_Statistics_Image_Maker)->KOF_init());
    dru_statistics_refresher.store(refresher);
    KOT_Timer_Source *timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
        KOF_Time_Value{DRU_STATISTICS_REFRESH_SECONDS, 0}, refresher, ZQ_SEL("EX_update_statistics_interface:"),
        refresher, 1);
    // The first refresh comes one interval after the set-up.
    if (timer) timer->next_fire_time = ZQP_clock_now() + DRU_STATISTICS_REFRESH_SECONDS;
    dru_statistics_timer.store(timer);
  }
  // Last: a maker that sees the store finds the rest in place.
  dru_statistics_store.store(store);
}

void DRU_Statistics_Image_Maker::EX_update_statistics_interface(ZQ_Root *) {
  KOF_Lock *lock = EX_cpu_lock();
  DRU_CPU_Usage_Graphic *graphic = EX_cpu_controller();
  if (!lock || !graphic) return;
  lock->KOF_lock();
  graphic->HK_update_presenters(static_cast<ZQ_Root *>(nullptr));
  lock->KOF_unlock();
}

uint8_t DRU_Statistics_Image_Maker::DRU_has_recording() { return EX_cpu_data_repository() != nullptr; }

uint32_t DRU_Statistics_Image_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  return 0;
}

void DRU_Statistics_Image_Maker::DRU_find_template_graphics() {
  DRU_CPU_Usage_Graphic *graphic = EX_cpu_controller();
  if (!graphic) return;
  graphic->set_HK_alerts(nullptr);
  graphic->set_HK_graph_host_view(nullptr);
  // The "templates" key comes from the request: it names a folder below
  // the configuration folder, never one elsewhere (refused: the library's
  // resources serve).
  std::string folder;
  if (templates_folder && templates_folder->length)
    folder = KOF_confined_path(KOF_text(configuration_folder), KOF_text(templates_folder));
  ZQ_Ref<KOF_String> copy(KOF_new_string(folder));
  graphic->set_DRU_graph_templates_folder(copy.get());
  graphic->HK_make_presenters();
  HK_Data_Graph_Presenter *presenter = graphic->get_HK_presenter_a();
  set_DRU_graph(presenter ? presenter->get_HK_graph() : nullptr);
}

void DRU_Statistics_Image_Maker::DRU_make_default_view() {
  DRU_CPU_Usage_Graphic *graphic = EX_cpu_controller();
  HK_Data_Graph_Presenter *presenter = graphic ? graphic->get_HK_presenter_a() : nullptr;
  auto *shown = presenter ? dynamic_cast<HK_Graphic_View_Master *>(presenter->get_HK_template_view()) : nullptr;
  if (!shown) {
    // No template: a plain view that tells so, rather than an empty reply.
    DRU_Graph_Image_Maker::DRU_make_default_view();
    DRU_report_severe_error("The statistics graph template can not be loaded.");
    if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
    return;
  }
  // The maker keeps a reference of its own: the presenter lets its view go
  // when it is dropped, the maker's end of request lets go of the last one.
  set_DRU_view(shown);
  set_DRU_default_graphic(nullptr);
  if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  // The graph fills the image as the default graph does (the template
  // book's page has a size of its own), its titles placed again.
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!graph || !graph->source_part) return;
  graph->source_part->HK_set_frame(KOT_Rectangle{
      {DRU_STATISTICS_GRAPH_INSETS[0], DRU_STATISTICS_GRAPH_INSETS[1]},
      {double(image_width) - DRU_STATISTICS_GRAPH_INSETS[2], double(image_height) - DRU_STATISTICS_GRAPH_INSETS[3]}});
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
}

void DRU_Statistics_Image_Maker::DRU_make_series_graphics() {}

void DRU_Statistics_Image_Maker::DRU_render() {
  KOF_Lock *lock = EX_cpu_lock();
  DRU_CPU_Usage_Graphic *graphic = EX_cpu_controller();
  if (!EX_cpu_data_repository() || !lock || !graphic) return;
  if (!holds_cpu_lock) {
    lock->KOF_lock();
    holds_cpu_lock = 1;
  }
  DRU_find_template_graphics();
  DRU_make_default_view();
  graphic->HK_update_presenters(static_cast<ZQ_Root *>(nullptr));
}

void DRU_Statistics_Image_Maker::DRU_end_request() {
  if (holds_cpu_lock) {
    if (DRU_CPU_Usage_Graphic *graphic = EX_cpu_controller()) graphic->HK_drop_presenters();
    EX_cpu_lock()->KOF_unlock();
    holds_cpu_lock = 0;
  }
  DRU_Graph_Image_Maker::DRU_end_request();
}

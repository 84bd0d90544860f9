// The server statistics maker ("statistics"): a graph of the processor load
// of the machine the page-view servers run on, for every processor its
// system and its user load, stacked, over the time since the servers
// started. The recording is process-wide: whoever starts servers runs the
// set-up first, which makes the row store, the processor-load source
// sampling once a second on a thread of its own, the CPU-usage graphic
// that draws it and a 600-second refresh on the shared facility's run
// loop. A later start keeps the running recording.
//
// Each request builds a fresh presenter from the "single_x_date" graph
// template, shows its template view at the request's size and holds the
// recording's lock from the render to the end of the request, so that
// statistics requests are answered one after the other.
#pragma once

#include "pageview/charts/dru_graph_image_maker.h"

class DRU_CPU_Usage_Graphic;
class HK_Backstore_Row_Store;
class HK_CPU_Data_Source;
class KOF_Lock;
class KOT_Timer_Source;

// The recording's row capacity (ten days of one row a second) and the
// refresh interval, seconds.
constexpr uint32_t DRU_STATISTICS_ROW_CAPACITY = 864000;
constexpr uint32_t DRU_STATISTICS_REFRESH_SECONDS = 600;
// The graph template the presenter loads.
constexpr const char *DRU_STATISTICS_GRAPH_TEMPLATE = "single_x_date";

class DRU_Statistics_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Statistics_Image_Maker)

  // The set-up: makes the process-wide recording (each server start; a
  // recording already running is kept).
  static void DRU_start_processor_statistics();
  // The application framework's name for the same set-up.
  static void DRU_prepare_statistics() { DRU_start_processor_statistics(); }
  // Sees each set-up instead of it running (tests); nil: the set-up runs.
  static void set_DRU_statistics_observer(void (*observer)());

  // The process-wide recording; all nil before the first set-up.
  static HK_Backstore_Row_Store *EX_cpu_data_repository();
  static HK_CPU_Data_Source *EX_cpu_data_source();
  static DRU_CPU_Usage_Graphic *EX_cpu_controller();
  static KOF_Lock *EX_cpu_lock();
  static KOT_Timer_Source *EX_interface_timer();

  // The periodic refresh the timer sends (its argument is ignored): under
  // the recording's lock the rows recorded since the last refresh go into
  // the store.
  void EX_update_statistics_interface(ZQ_Root *argument);

  // The templates key only; the titles and axis keys change nothing.
  // Answers 0.
  uint32_t DRU_read_request() override;
  // Without a recording nothing (no view). Otherwise takes the lock, makes
  // the presenter and shows its template view (or, when the template
  // cannot be loaded, a default view with the failure on the error page),
  // then brings the recorded rows in.
  void DRU_render() override;
  // The presenter's graph becomes the maker's graph.
  void DRU_find_template_graphics() override;
  // The presenter's template view becomes the maker's view, shown at the
  // maker's size.
  void DRU_make_default_view() override;
  virtual void DRU_make_series_graphics();
  // Drops the presenter and gives the lock back, then the graph maker's end.
  void DRU_end_request() override;

  // Whether the process-wide recording exists (it starts with the
  // servers, not with the library).
  uint8_t DRU_has_recording();

 private:
  // This maker holds the recording's lock (between render and end).
  uint8_t holds_cpu_lock = 0;
};

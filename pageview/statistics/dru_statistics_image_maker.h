// The server statistics maker, which draws the processor load of the
// machine the page-view servers run on. Only its set-up is here so far:
// whoever starts servers starts it first, and until the statistics exist
// the set-up reports that it needs to be overloaded.
#pragma once

#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/later/dru_later_makers.h"

class DRU_Statistics_Image_Maker : public DRU_Graph_Image_Maker, public DRU_Statistics_Maker_Interface {
  ZQ_DECLARE_CLASS(DRU_Statistics_Image_Maker)

  // Prepares the processor-load data the maker draws (each server start).
  static void DRU_start_processor_statistics();
  // The application framework's name for the same set-up.
  static void DRU_prepare_statistics() { DRU_start_processor_statistics(); }
  // Sees each set-up (tests); nil: nobody sees.
  static void set_DRU_statistics_observer(void (*observer)());
};

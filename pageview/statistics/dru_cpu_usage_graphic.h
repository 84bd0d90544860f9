#pragma once

// The processor-load graph of the statistics maker: a data controller over
// the process-wide recording (a row store of running processor-load sums
// and the processor-load source that fills it) whose presenter A draws
// every column of the store as a curve against time on one y axis, from
// the "single_x_date" graph template.

#include "engine/acquisition/hk_data_source.h"

class KOF_String;

// Curve colours, packed red, green, blue, alpha from the lowest byte up:
// even columns (up to a processor's system load) green; odd columns (up to
// a processor's whole load) red for even processors, blue for odd ones.
constexpr uint32_t DRU_CPU_SYSTEM_CURVE_COLOR = 0xFF00FF00u;
constexpr uint32_t DRU_CPU_EVEN_PROCESSOR_CURVE_COLOR = 0xFF0000FFu;
constexpr uint32_t DRU_CPU_ODD_PROCESSOR_CURVE_COLOR = 0xFFFF0000u;
// The graph's titles.
constexpr const char *DRU_CPU_GRAPH_TITLE = "Percent Of CPU Used";
constexpr const char *DRU_CPU_Y_AXIS_TITLE = "Cumulative CPU Usage (%)";

// The stroke colour of the curve of column c.
uint32_t DRU_cpu_curve_color(uint32_t column);

class DRU_CPU_Usage_Graphic : public HK_Data_Controller {
  ZQ_DECLARE_CLASS(DRU_CPU_Usage_Graphic)

  KOF_String *graph_templates_folder = nullptr;  // owned, empty at first

  // The controller's initialiser, then presenter A in use and an empty
  // graph templates folder.
  DRU_CPU_Usage_Graphic *HK_init_with_user_facility(KOT_User_Facility *facility) override;
  // A new presenter A over the store: every column plotted on the one y
  // axis, the graph of the "single_x_date" template (looked for in the
  // graph templates folder first), titled, one coloured curve per column.
  void HK_make_presenters() override;

  KOF_String *get_DRU_graph_templates_folder() const { return graph_templates_folder; }
  void set_DRU_graph_templates_folder(KOF_String *folder);

 protected:
  ~DRU_CPU_Usage_Graphic() override;
};

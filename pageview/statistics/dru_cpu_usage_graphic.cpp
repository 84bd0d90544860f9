/*
 * Builds the load graph in one pass: a fresh presenter is tied to the controller's store and host
 * view, told which columns to plot, and asked for a graph, which is then titled and given curves
 * that are coloured one by one. The templates folder is the state kept between passes; it is read
 * while the presenters are made, so a new folder must be set before that call to have effect. The
 * statistics maker does both in that order while it holds the recording's lock.
 */
#include "pageview/statistics/dru_cpu_usage_graphic.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"

uint32_t DRU_cpu_curve_color(uint32_t column) {
  if (column % 2 == 0) return DRU_CPU_SYSTEM_CURVE_COLOR;
  // Columns come in pairs per processor, so (column - 1) / 2 is the processor's number: column 1
  // gives 0 (red), column 3 gives 1 (blue), column 5 gives 2 (red again).
  return (column - 1) / 2 % 2 == 0 ? DRU_CPU_EVEN_PROCESSOR_CURVE_COLOR : DRU_CPU_ODD_PROCESSOR_CURVE_COLOR;
}

ZQ_DEFINE_CLASS(DRU_CPU_Usage_Graphic, HK_Data_Controller, {}, {})

DRU_CPU_Usage_Graphic *DRU_CPU_Usage_Graphic::HK_init_with_user_facility(KOT_User_Facility *facility) {
  HK_Data_Controller::HK_init_with_user_facility(facility);
  set_HK_signal_presenter_active(1);
  if (!graph_templates_folder) graph_templates_folder = (new KOF_String)->KOF_init_with_capacity(128);
  graph_templates_folder->set_KOF_length(0);
  return this;
}

DRU_CPU_Usage_Graphic::~DRU_CPU_Usage_Graphic() { ZQ_RELEASE(graph_templates_folder); }

// Copies the text into the controller's own string, so the caller may release its folder
// afterwards; null empties the folder. The string is made here if the initialiser has not made it
// yet.
void DRU_CPU_Usage_Graphic::set_DRU_graph_templates_folder(KOF_String *folder) {
  if (!graph_templates_folder) graph_templates_folder = (new KOF_String)->KOF_init_with_capacity(128);
  if (folder)
    graph_templates_folder->KOF_string_copy_from(folder);
  else
    graph_templates_folder->set_KOF_length(0);
}

void DRU_CPU_Usage_Graphic::HK_make_presenters() {
  ZQ_Ref<HK_Data_Graph_Presenter_A> presenter(
      static_cast<HK_Data_Graph_Presenter_A *>((new HK_Data_Graph_Presenter_A)->KOF_init()));
  presenter->set_HK_controller(this);
  presenter->set_HK_row_store(get_HK_row_store());
  presenter->set_HK_host_view(get_HK_graph_host_view());
  set_HK_signal_presenter(presenter.get());
  HK_Backstore_Row_Store *store = get_HK_row_store();
  const uint32_t columns = store ? store->get_HK_column_count() : 0;
  // The two arrays grow in step, one entry per column: four columns give axes 0, 0, 0, 0 and
  // columns 0, 1, 2, 3. Without a store both get nothing.
  for (uint32_t c = 0; c < columns; ++c) {
    KOF_unsigned_array_append(presenter->get_HK_y_axis_indexes(), 0);
    KOF_unsigned_array_append(presenter->get_HK_plotted_columns(), c);
  }
  if (HK_Graph_Templates *templates = presenter->get_HK_graph_templates())
    if (templates->get_HK_templates_folder() && graph_templates_folder)
      templates->get_HK_templates_folder()->KOF_string_copy_from(graph_templates_folder);
  presenter->HK_build_graph();
  auto *graph = dynamic_cast<HK_Graph *>(presenter->get_HK_graph());
  // Without a graph the new presenter stays installed, but gets no titles and no curves from here.
  if (!graph) return;
  if (HK_Graph_Template *graph_template = graph->get_HK_graph_template()) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(DRU_CPU_GRAPH_TITLE));
    graph_template->HK_show_title();
    graph_template->set_HK_graph_title(title.get());
    if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template)) {
      ZQ_Ref<KOF_Widestring> y_title((new KOF_Widestring)->KOF_init_from_utf8(DRU_CPU_Y_AXIS_TITLE));
      single->set_HK_y_axis_title(y_title.get());
    }
  }
  presenter->HK_make_curves();
  KOF_Object_Array *curves = presenter->get_HK_curves();
  // The curve's index serves as its column number, which relies on the columns having been listed
  // from 0 upwards without gaps.
  for (uint32_t i = 0; curves && i < curves->length; ++i) {
    auto *curve = dynamic_cast<KOT_Graphic_Master *>(curves->elements[i]);
    auto *draw = curve ? dynamic_cast<HK_Graphic_Draw *>(curve->draw_part) : nullptr;
    HK_Graphic_Attributes *attributes = draw ? draw->attributes : nullptr;
    // A curve without attributes is passed over, and the later ones still get the colours of their
    // own index.
    if (!attributes) continue;
    if (!attributes->stroke_color) attributes->stroke_color = (new KOT_Color_Value)->KOF_init();
    attributes->stroke_color->KOT_set_packed_rgba(DRU_cpu_curve_color(i));
  }
}

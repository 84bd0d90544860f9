// Fuzzes the chart tasks' graph controllers. The first byte picks the
// controller (and the data set and preferences it reads), the second what
// happens; the rest up to the first NUL is data text read into the data
// set, what follows is a preferences archive used when it decodes to graph
// preferences of the controller's kind. Mode 0 builds the query into a
// constructor and has the in-process chart parser read it back; mode 1
// applies the data text as a modify-panel entry or insert at a row the
// third byte names; mode 2 drags the graph (yaw and pitch from the data
// text) and builds again; mode 3 hands the controller a hit at indices and
// a point from the input through its event qualifier and has it reported.
// Nothing may fault.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/graphs/ex_3d_graph_controllers.h"
#include "tasks/graphs/ex_cell_map_graph_controllers.h"
#include "tasks/graphs/ex_curve_array_graph_controllers.h"
#include "tasks/graphs/ex_document_graph_controllers.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/graphs/ex_scalar_graph_controllers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A chart task that hands its graph one data set and one set of preferences.
class Fuzz_Graph_Task : public EX_Chart_Task_View_Controller {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Chart_Task_View_Controller::KOF_class_record(); }
  EX_Data *data = nullptr;
  EX_Graph_Preferences *preferences = nullptr;
  EX_Data *get_EX_primary_data() override { return data; }
  EX_Graph_Preferences *get_EX_graph_preferences() override { return preferences; }
  void EX_update_from_data() override {}
};

struct Graph_Kind {
  ZQ_Class *(*controller)();
  ZQ_Class *(*data)();
  ZQ_Class *(*preferences)();
  ZQ_Class *(*element)();  // the member class of an array data set, or nil
};

const Graph_Kind k_chart_graph_queries_kinds[] = {
    {&EX_2D_Points_Graph_View_Controller::KOF_class_record, &EX_2D_Points_Data::KOF_class_record,
     &EX_2D_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Polynomial_Graph_View_Controller::KOF_class_record, &EX_Polynomial_Data::KOF_class_record,
     &EX_Polynomial_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_LeastSquares_Graph_View_Controller::KOF_class_record, &EX_LeastSquares_Data::KOF_class_record,
     &EX_LeastSquares_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_3D_Points_Graph_View_Controller::KOF_class_record, &EX_3D_Points_Data::KOF_class_record,
     &EX_3D_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Density_Perspective_Graph_View_Controller::KOF_class_record, &EX_Density_Data::KOF_class_record,
     &EX_Density_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Z_Values_Perspective_Graph_View_Controller::KOF_class_record, &EX_Z_Values_Data::KOF_class_record,
     &EX_Z_Values_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Density_Point_Fill_Graph_View_Controller::KOF_class_record, &EX_Density_Data::KOF_class_record,
     &EX_Density_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Z_Values_Point_Fill_Graph_View_Controller::KOF_class_record, &EX_Z_Values_Data::KOF_class_record,
     &EX_Z_Values_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Bar_Graph_View_Controller::KOF_class_record, &EX_Bar_Data::KOF_class_record,
     &EX_Bar_Graph_Preferences::KOF_class_record, &EX_Scalars_Data::KOF_class_record},
    {&EX_Pie_Graph_View_Controller::KOF_class_record, &EX_Bar_Data::KOF_class_record,
     &EX_Bar_Graph_Preferences::KOF_class_record, &EX_Scalars_Data::KOF_class_record},
    {&EX_Scalars_Array_Graph_View_Controller::KOF_class_record, &EX_Bar_Data::KOF_class_record,
     &EX_Bar_Graph_Preferences::KOF_class_record, &EX_Scalars_Data::KOF_class_record},
    {&EX_2D_Points_Array_Graph_View_Controller::KOF_class_record, &EX_Array_Data::KOF_class_record,
     &EX_2D_Graph_Preferences::KOF_class_record, &EX_2D_Points_Data::KOF_class_record},
    {&EX_Error_Bars_Graph_View_Controller::KOF_class_record, &EX_Error_Bars_Data::KOF_class_record,
     &EX_Error_Bars_Graph_Preferences::KOF_class_record, &EX_2D_Points_Data::KOF_class_record},
    {&EX_Histograms_Graph_View_Controller::KOF_class_record, &EX_Array_Data::KOF_class_record,
     &EX_Histograms_Graph_Preferences::KOF_class_record, &EX_2D_Points_Data::KOF_class_record},
    {&EX_Map_Graph_View_Controller::KOF_class_record, &EX_Map_Data::KOF_class_record,
     &EX_Map_Graph_Preferences::KOF_class_record, nullptr},
    {&EX_Placeholder_Graph_View_Controller::KOF_class_record, &EX_Placeholder_Data::KOF_class_record,
     &EX_Placeholder_Graph_Preferences::KOF_class_record, nullptr},
};

// The data set of the kind with the text read into it (an array's text
// goes into three of its members).
EX_Data *chart_graph_queries_data(const Graph_Kind &kind, const std::string &text) {
  auto *data = static_cast<EX_Data *>(kind.data()->KOF_alloc());
  data->KOF_init();
  data->set_EX_does_make_example_points(0);
  if (auto *array = dynamic_cast<EX_Array_Data *>(data)) {
    array->set_EX_factory_class(kind.element());
    for (uint32_t member = 0; member < 3; ++member) {
      array->EX_update_to_selected_array_index(member);
      if (EX_Data *element = array->get_EX_data_c_array()[member])
        element->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
    }
    array->EX_update_to_selected_array_index(999999);
  } else {
    data->EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  }
  return data;
}

EX_Graph_Preferences *chart_graph_queries_preferences(const Graph_Kind &kind, const std::string &archive) {
  if (!archive.empty()) {
    ZQ_Ref<KOF_String> bytes(KOF_new_string(archive));
    EX_Preferences *decoded = EX_Preferences::EX_new_preferences_from_archive(bytes.get());
    if (decoded && decoded->KOF_is_kind_of_class(kind.preferences())) return static_cast<EX_Graph_Preferences *>(decoded);
    if (decoded) decoded->KOF_release();
  }
  auto *preferences = static_cast<EX_Graph_Preferences *>(kind.preferences()->KOF_alloc());
  preferences->EX_init_with_file_name(nullptr);
  return preferences;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3 || size > (1u << 16)) return 0;
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    ZQP_set_system_log_sink([](const char *) {});
    return true;
  }();
  (void)quiet;
  static QuorvelCodeDictionaryParser *parser = (new QuorvelCodeDictionaryParser)->KOF_init();
  ZQ_Autorelease_Scope pass;
  const Graph_Kind &kind =
      k_chart_graph_queries_kinds[data[0] % (sizeof k_chart_graph_queries_kinds / sizeof k_chart_graph_queries_kinds[0])];
  const uint8_t mode = data[1] % 4;
  const uint32_t row = data[2];
  const std::string rest(reinterpret_cast<const char *>(data + 3), size - 3);
  const size_t nul = rest.find('\0');
  const std::string text = rest.substr(0, nul);
  const std::string archive = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

  ZQ_Ref<Fuzz_Graph_Task> task(new Fuzz_Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_Data> set(chart_graph_queries_data(kind, text));
  ZQ_Ref<EX_Graph_Preferences> preferences(chart_graph_queries_preferences(kind, archive));
  task->data = set.get();
  task->preferences = preferences.get();
  auto *graph = static_cast<EX_Graph_View_Controller *>(kind.controller()->KOF_alloc());
  graph->KOF_init();
  graph->setEX_manager(task.get());

  if (mode == 1) {
    EX_Data *edited = set.get();
    uint32_t member = 999999;
    if (auto *array = dynamic_cast<EX_Array_Data *>(set.get())) {
      member = row % 3;
      edited = array->get_EX_data_c_array()[member];
    }
    graph->EX_update_edit_state_data_index_does_modify_index(edited, member, 1, row);
    ZQ_Ref<KOF_String> entry(KOF_new_string(text));
    if (row & 1)
      graph->QC_insert_data_selector_string(entry.get());
    else
      graph->QC_enter_data_selector_string(entry.get());
  } else if (mode == 3) {
    // A hit at indices from the input (0xFF: none) reaches the controller
    // through its event qualifier: hit, hover, mouse up (a delayed report
    // is then shown at once), and the move away.
    const auto index_of = [](uint8_t byte) { return byte == 0xFF ? 0xFFFFFFFFu : uint32_t(byte); };
    // The segment from the second byte's upper bits (0: none).
    const uint32_t segment = (data[1] >> 2) == 0 ? 0xFFFFFFFFu : uint32_t(data[1] >> 2);
    double x = 0, y = 0;
    std::sscanf(text.c_str(), "%lf %lf", &x, &y);
    if (QuorvelCodeEventQualifier *event = graph->get_EX_event_qualifier()) {
      event->set_QC_data_graphic_hit_index(index_of(uint8_t(row)));
      event->set_QC_hit_x_value(x);
      event->set_QC_hit_y_value(y);
      if (auto *line = dynamic_cast<QuorvelCodeLineGraphEventQualifier *>(event)) {
        line->set_QC_segment_hit_index(segment);
        line->set_QC_vertex_hit_index(index_of(uint8_t(row >> 1)));
      }
      if (auto *scatter = dynamic_cast<QuorvelCodePerspectiveScatterChartEventQualifier *>(event)) {
        scatter->set_QC_hit_3d_x_value(x);
        scatter->set_QC_hit_3d_y_value(y);
        scatter->set_QC_hit_3d_z_value(x - y);
      }
      if (auto *surface = dynamic_cast<QuorvelCodePerspectiveSurfaceChartEventQualifier *>(event))
        surface->set_QC_cell_hit_index(segment);
      if (auto *group = dynamic_cast<QuorvelCodeGroupEventQualifier *>(event)) {
        ZQ_Ref<KOF_String> description(KOF_new_string(text));
        group->set_QC_hit_description(description.get());
      }
      graph->QC_perform_data_graphic_hit();
      graph->QC_perform_data_graphic_hover();
      graph->QC_perform_data_graphic_unhit();
      if (graph->EX_has_pending_hit_report()) graph->EX_show_hit_alert(nullptr);
      graph->QC_perform_data_graphic_unhover();
      graph->EX_prepare_for_mouse_down();
    }
  } else if (mode == 2) {
    double yaw = 0, pitch = 0;
    std::sscanf(text.c_str(), "%lf %lf", &yaw, &pitch);
    graph->EX_increment_yaw_angle_pitch_angle(yaw, pitch);
  }
  ZQ_Ref<EX_Dictionary_Constructor> query((new EX_Dictionary_Constructor)->KOF_init());
  graph->EX_update_constructor(query.get());
  // The query reads back through the in-process chart parser.
  parser->QC_update_using_dictionary_constructor(query.get());
  if (graph->get_EX_template_did_change() != 1) std::abort();  // the query into another constructor left it
  task->data = nullptr;
  graph->KOF_release();
  return 0;
}

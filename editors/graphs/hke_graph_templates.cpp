#include "editors/graphs/hke_graph_templates.h"

#include "editors/framework/hke_framework_templates.h"
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_label_map_editors.h"

#include <vector>

namespace {

// The log variant's own controls after the shared ones.
constexpr uint32_t k_hke_graph_first_label_map_template = 4;
constexpr uint32_t k_hke_graph_first_label_map_tab_template = 9;

const char *const k_hke_graph_log_scaler_extra_names[] = {"log_format_type_pub", "log_format_type_label",
                                                           "maximum_sub_cycle_interval_text_field"};

struct HKE_Graph_Template_Lists {
  std::vector<const char *> log_names;
  HKE_Graph_Template_Lists() {
    for (const char *const *name = HKE_axis_auto_scaler_registration_names(); *name; ++name) log_names.push_back(*name);
    for (const char *name : k_hke_graph_log_scaler_extra_names) log_names.push_back(name);
    log_names.push_back(nullptr);
  }
};

const HKE_Graph_Template_Lists &hke_graph_template_lists() {
  static const HKE_Graph_Template_Lists lists;
  return lists;
}

const char *const k_hke_graph_template_names[HKE_GRAPH_TEMPLATE_COUNT] = {
    "HKAE_Axis_Auto_Scaler_Editor_Surrogate",
    "HKAE_Linear_Axis_Auto_Scaler_Editor_Surrogate",
    "HKAE_Log_Axis_Auto_Scaler_Editor_Surrogate",
    "HKAE_Date_Axis_Auto_Scaler_Editor_Surrogate",
    "HKAE_Axis_Label_Map_Editor_Surrogate",
    "HKAE_Linear_Axis_Label_Map_Editor_Surrogate",
    "HKAE_Log_Axis_Label_Map_Editor_Surrogate",
    "HKAE_Date_Axis_Label_Map_Editor_Surrogate",
    "HKAE_Unknown_Axis_Label_Map_Editor_Surrogate",
    "HKAE_Single_Coordinate_Graph_Label_Map_Editor",
    "HKAE_Multiple_Coordinate_Graph_Label_Map_Editor",
};

constexpr double k_hke_graph_template_width = 320;
constexpr uint32_t k_hke_graph_log_template = 2;

}  // namespace

const char *HKE_graph_template_name_at(uint32_t index) {
  return index < HKE_GRAPH_TEMPLATE_COUNT ? k_hke_graph_template_names[index] : nullptr;
}

const char *const *HKE_graph_template_names_of(uint32_t index) {
  if (index >= HKE_GRAPH_TEMPLATE_COUNT) return nullptr;
  if (index >= k_hke_graph_first_label_map_tab_template) return HKE_graph_label_map_registration_names();
  if (index >= k_hke_graph_first_label_map_template) return HKE_axis_label_map_registration_names();
  return index == k_hke_graph_log_template ? hke_graph_template_lists().log_names.data()
                                           : HKE_axis_auto_scaler_registration_names();
}

uint8_t HKE_write_graph_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (uint32_t i = 0; i < HKE_GRAPH_TEMPLATE_COUNT; ++i)
    if (!HKE_write_template_book(folder, k_hke_graph_template_names[i], k_hke_graph_template_width,
                                 HKE_graph_template_names_of(i)))
      written = 0;
  return written;
}

#include "editors/graphs/hke_graph_templates.h"

#include "editors/framework/hke_framework_templates.h"
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_tab_editors.h"
#include "editors/graphs/hke_label_map_editors.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_multiple_graph_tab_editors.h"
#include "editors/graphs/hke_mixed_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

// The log variant's own controls after the shared ones.
constexpr uint32_t k_hke_graph_first_label_map_template = 4;
constexpr uint32_t k_hke_graph_first_label_map_tab_template = 9;

const char *const k_hke_graph_log_scaler_extra_names[] = {"log_format_type_pub", "log_format_type_label",
                                                           "maximum_sub_cycle_interval_text_field"};

const char *const k_hke_graph_no_names[] = {nullptr};

// The "Legend" tab: the controls of the graph's legend sub-inspector (its
// registry name is its class name, index 0): the preview's type, order
// and layer, the preview itself and the table of the descriptions.
const char *const k_hke_graph_legend_names[] = {
    "HKE_Graph_Legend_Editor_Surrogate/legend_type_pub",
    "HKE_Graph_Legend_Editor_Surrogate/does_reverse_entries_button",
    "HKE_Graph_Legend_Editor_Surrogate/layer_pub",
    "HKE_Graph_Legend_Editor_Surrogate/legend_group",
    "HKE_Graph_Legend_Editor_Surrogate/legend_table",
    "HKE_Graph_Legend_Editor_Surrogate/legend_table_vertical_slider",
    "HKE_Graph_Legend_Editor_Surrogate/legend_table_vertical_stepper",
    nullptr};

// The range controls of an axis page (its minimum, maximum and ticks, and
// Apply).
const char *const k_hke_graph_axis_range_names[] = {
    "minimum_text_field",      "minimum_stepper",         "maximum_text_field",        "maximum_stepper",
    "tick_minimum_text_field", "tick_minimum_stepper",    "tick_maximum_text_field",   "tick_maximum_stepper",
    "tick_increment_text_field", "tick_increment_stepper", "tick_count_text_field",    "apply_all_metrics_button"};

const char *const k_hke_graph_fixed_template_names[HKE_GRAPH_FIXED_TEMPLATE_COUNT] = {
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

// Every layout after the fixed ones: the tab inspectors' panels, the
// no-axis sub-inspector, the legend tab, and per XY kind its "Metrics"
// tab and prototype pages (names from the kind table).
struct HKE_Graph_Template_Lists {
  std::vector<const char *> log_names;
  std::vector<std::string> names;
  std::vector<const char *const *> registrations;
  HKE_Graph_Template_Lists() {
    for (const char *const *name = HKE_axis_auto_scaler_registration_names(); *name; ++name) log_names.push_back(*name);
    for (const char *name : k_hke_graph_log_scaler_extra_names) log_names.push_back(name);
    log_names.push_back(nullptr);
    for (uint32_t i = 0; i < HKE_GRAPH_FIXED_TEMPLATE_COUNT; ++i) {
      names.emplace_back(k_hke_graph_fixed_template_names[i]);
      registrations.push_back(i >= k_hke_graph_first_label_map_tab_template ? label_map_panel_names()
                              : i >= k_hke_graph_first_label_map_template   ? HKE_axis_label_map_registration_names()
                              : i == k_hke_graph_log_template                ? log_names.data()
                                                                             : HKE_axis_auto_scaler_registration_names());
    }
    add("HKAE_Single_Coordinate_Graph_Graphic_Editor", HKE_graph_graphic_tab_registration_names());
    add("HKAE_Single_Coordinate_Graph_Label_Editor", HKE_graph_label_tab_registration_names());
    add("HKAE_Multiple_Coordinate_Graph_Graphic_Editor", HKE_multiple_graph_graphic_tab_registration_names());
    add("HKAE_Multiple_Coordinate_Graph_Label_Editor", HKE_multiple_graph_label_tab_registration_names());
    add("HKAE_Single_Coordinate_Graph_Auto_Scaler_Editor", auto_scaler_panel_names(HKE_graph_auto_scaler_panel_names()));
    add("HKAE_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
        auto_scaler_panel_names(HKE_multiple_graph_auto_scaler_panel_names()));
    add("HKAE_No_Axis_Auto_Scaler_Editor_Surrogate", k_hke_graph_no_names);
    add("HKAE_Graph_Editor_Legend", k_hke_graph_legend_names);
    for (uint32_t k = 0; k < HKE_SINGLE_COORDINATE_GRAPH_KIND_COUNT; ++k) {
      const HKE_Single_Coordinate_Graph_Kind *kind = HKE_single_coordinate_graph_kind_at(k);
      add(kind->metrics_template, metrics_names(*kind));
      const std::string prototypes = std::string(kind->metrics_template) + "_Prototypes";
      add(prototypes, k_hke_graph_no_names);
      for (uint32_t i = 0; kind->extra_pages[i]; ++i) add(prototypes + kind->extra_pages[i], k_hke_graph_no_names);
    }
    for (uint32_t k = 0; k < HKE_MULTIPLE_COORDINATE_GRAPH_KIND_COUNT; ++k) {
      const HKE_Multiple_Coordinate_Graph_Kind *kind = HKE_multiple_coordinate_graph_kind_at(k);
      add(kind->metrics_template, HKE_multiple_coordinate_graph_registration_names());
      if (!kind->extra_pages) continue;
      const std::string prototypes = std::string(kind->metrics_template) + "_Prototypes";
      add(prototypes, k_hke_graph_no_names);
      for (uint32_t i = 0; kind->extra_pages[i]; ++i) add(prototypes + kind->extra_pages[i], k_hke_graph_no_names);
    }
    const HKE_Multiple_Coordinate_Graph_Kind &mixed = HKE_mixed_graph_kind();
    add(mixed.metrics_template, HKE_mixed_graph_layout_names());
    const std::string mixed_prototypes = std::string(mixed.metrics_template) + "_Prototypes";
    add(mixed_prototypes, k_hke_graph_no_names);
    for (uint32_t i = 0; mixed.extra_pages[i]; ++i) add(mixed_prototypes + mixed.extra_pages[i], k_hke_graph_no_names);
    // The mixed inspector's metrics sub-inspectors, one layout per scale type.
    add("HKAE_Linear_X_Axis_Main_Editor_Surrogate", HKE_linear_axis_main_registration_names());
    add("HKAE_Linear_Y_Axis_Main_Editor_Surrogate", HKE_linear_axis_main_registration_names());
    add("HKAE_Log_X_Axis_Main_Editor_Surrogate", HKE_axis_main_registration_names());
    add("HKAE_Log_Y_Axis_Main_Editor_Surrogate", HKE_axis_main_registration_names());
    add("HKAE_Date_Axis_Main_Editor_Surrogate", HKE_date_axis_main_registration_names());
    add("HKAE_No_Axis_Main_Editor_Surrogate", k_hke_graph_no_names);
  }
  void add(const std::string &name, const char *const *registration) {
    names.push_back(name);
    registrations.push_back(registration);
  }

  // A name a page carries for a sub-inspector: "<owner>/<name>".
  const char *routed(const std::string &owner, const char *name) {
    return texts.emplace_back(owner + "/" + name).c_str();
  }

  // The Label Map tab: the axis pop-up, then the controls of the current
  // label-map sub-inspector (whichever axis kind), then the switch view.
  const char *const *label_map_panel_names() {
    if (label_map_panel) return label_map_panel;
    std::vector<const char *> list;
    const char *const *own = HKE_graph_label_map_registration_names();
    list.push_back(own[0]);
    // The custom label table scrolls rows only (its one column of texts).
    for (const char *const *name = HKE_axis_label_map_registration_names(); *name; ++name)
      if (!std::strstr(*name, "_horizontal_") && !std::strstr(*name, "_vertical_text_field") && !std::strstr(*name, "_edit_menu_"))
        list.push_back(routed(HKE_LABEL_MAP_SUB_INSPECTOR_OWNER, *name));
    for (const char *const *name = own + 1; *name; ++name) list.push_back(*name);
    list.push_back(nullptr);
    label_map_panel = lists.emplace_back(std::move(list)).data();
    return label_map_panel;
  }
  const char *const *label_map_panel = nullptr;

  // An auto-scaler panel: its buttons, then under a heading each axis's
  // sub-inspector controls (whichever autoscaler kind), then its own
  // views and pop-ups.
  const char *const *auto_scaler_panel_names(const char *const *own) {
    std::vector<const char *> list;
    for (const char *const *name = own; *name; ++name)
      if (std::string(*name).find("_button") != std::string::npos) list.push_back(*name);
    const struct {
      const char *heading;
      const char *owner;
    } axes[] = {{"x_axis_autoscale_label", HKE_AUTO_SCALER_X_SUB_INSPECTOR_OWNER},
                {"y_axis_autoscale_label", HKE_AUTO_SCALER_Y_SUB_INSPECTOR_OWNER}};
    for (const auto &axis : axes) {
      list.push_back(axis.heading);
      for (const char *const *name = HKE_axis_auto_scaler_registration_names(); *name; ++name)
        list.push_back(routed(axis.owner, *name));
    }
    for (const char *const *name = own; *name; ++name)
      if (std::string(*name).find("_button") == std::string::npos) list.push_back(*name);
    list.push_back(nullptr);
    return lists.emplace_back(std::move(list)).data();
  }

  // The "Metrics" page of an XY kind: the range of each axis, carried for
  // the kind's axis sub-inspector (its registry name without the host's
  // before a "/": the class name, then the index when it is not 0), under
  // a heading; the graph's four buttons; the geometry, stroke and fill
  // controls of the graph's frame.
  std::deque<std::string> texts;
  std::deque<std::vector<const char *>> lists;
  const char *const *metrics_names(const HKE_Single_Coordinate_Graph_Kind &kind) {
    std::vector<const char *> list;
    const struct {
      const char *heading;
      const char *owner;
      uint32_t index;
    } axes[] = {{"x_axis_range_label", kind.x_axis_class, kind.x_index},
                {"y_axis_range_label", kind.y_axis_class, kind.y_index}};
    for (const auto &axis : axes) {
      if (!axis.owner) continue;
      list.push_back(axis.heading);
      const std::string owner = std::string(axis.owner) + (axis.index ? std::to_string(axis.index) : "") + "/";
      for (const char *name : k_hke_graph_axis_range_names) list.push_back(texts.emplace_back(owner + name).c_str());
    }
    for (const char *const *name = HKE_single_coordinate_graph_registration_names(); *name; ++name) list.push_back(*name);
    for (const char *const *name = HKE_basic_panel_names(); *name; ++name) list.push_back(*name);
    list.push_back(nullptr);
    return lists.emplace_back(std::move(list)).data();
  }
};

// Kept for the life of the process.
const HKE_Graph_Template_Lists &hke_graph_template_lists() {
  static const HKE_Graph_Template_Lists *lists = new HKE_Graph_Template_Lists;
  return *lists;
}

}  // namespace

uint32_t HKE_graph_template_count() { return uint32_t(hke_graph_template_lists().names.size()); }

const char *HKE_graph_template_name_at(uint32_t index) {
  return index < HKE_graph_template_count() ? hke_graph_template_lists().names[index].c_str() : nullptr;
}

const char *const *HKE_graph_template_names_of(uint32_t index) {
  return index < HKE_graph_template_count() ? hke_graph_template_lists().registrations[index] : nullptr;
}

uint8_t HKE_write_graph_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (uint32_t i = 0; i < HKE_graph_template_count(); ++i)
    if (!HKE_write_template_book(folder, HKE_graph_template_name_at(i), k_hke_graph_template_width,
                                 HKE_graph_template_names_of(i)))
      written = 0;
  return written;
}

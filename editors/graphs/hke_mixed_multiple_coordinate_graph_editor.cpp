/*
 * Runs the inspector of a graph whose x axis can be linear, logarithmic or date and whose y axes
 * can be linear, logarithmic or absent. The scale types are read from the graph's subcoordinates,
 * and choose() turns them into a metrics and a grid sub-inspector for the axis, built on first use
 * and kept in the cache. The install methods then put the metrics view into its switch view and
 * bring the type popup into line. When the user picks another type, the handler changes the graph
 * template, applies it, and only then chooses, installs and attaches the sub-inspectors, because
 * applying may replace the graph's parts. Choosing another subtype hands the graph over to a
 * different editor.
 */
#include "editors/graphs/hke_mixed_multiple_coordinate_graph_editor.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <cstring>
#include <vector>

ZQ_DEFINE_CLASS(HKE_Mixed_Multiple_Coordinate_Graph_Editor, HKE_Multiple_Coordinate_Graph_Editor, {}, {})

namespace {

std::atomic<bool> hke_mixed_class_ready{false};

using HKE_MXG = HKE_Mixed_Multiple_Coordinate_Graph_Editor;

constexpr uint32_t k_hke_mixed_switch_mask = 18;
// These numbers are the scale type values passed to the template as its kind and the row numbers
// of the two type tables below; 0 stands for no axis. Changing one means reordering the tables as
// well.
constexpr int32_t k_hke_mixed_linear = 1;
constexpr int32_t k_hke_mixed_log = 2;
constexpr int32_t k_hke_mixed_date = 3;

const char *const k_hke_mixed_pages[] = {"_Mixed", "_Animated", nullptr};

const HKE_Multiple_Coordinate_Graph_Kind k_hke_mixed_kind = {
    "HKE_Mixed_Multiple_Coordinate_Graph_Editor", "N-Y Axis Graph", "HKA_Mixed_Multiple_Coordinate_Graph_Overview",
    "HKAE_Mixed_Multiple_Coordinate_Graph_Editor", k_hke_mixed_pages, nullptr, nullptr, 0, nullptr, nullptr, 1,
    "HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor"};

// What one scale type of one axis shows and puts into the graph.
struct HKE_Mixed_Type {
  // Positions in the editor's cache. Two rows must not share a number, or cached() would hand out
  // the sub-inspector built for the other row.
  uint32_t metrics_slot, grid_slot;  // grid_slot HKE_MIXED_GRAPH_CACHE_COUNT: none
  // The layout loaded for the metrics sub-inspector; choose() passes no layout for grids.
  const char *layout;
  // Class names looked up at run time, so a renamed class must be renamed here too. The row for no
  // axis holds null in all four.
  const char *axis_class, *grid_class, *formatter_class, *autoscaler_class;
};
// One past the last cache position, so cached() would refuse it even if a caller forgot to test
// for it.
constexpr uint32_t k_hke_mixed_no_grid = HKE_MIXED_GRAPH_CACHE_COUNT;
// Indexed by scale type, 0 to 3. The x axis uses cache positions 0 to 3 for metrics and 4 to 6 for
// grids; the y table continues with 7 to 9 and 10 to 11.
const HKE_Mixed_Type k_hke_mixed_x_types[] = {
    {0, k_hke_mixed_no_grid, "HKAE_No_Axis_Main_Editor_Surrogate", nullptr, nullptr, nullptr, nullptr},
    {1, 4, "HKAE_Linear_X_Axis_Main_Editor_Surrogate", "HK_X_Axis", "HK_X_Grid", "HK_Number_Tick_Label_Formatter",
     "HK_Linear_Axis_Autoscaler"},
    {2, 5, "HKAE_Log_X_Axis_Main_Editor_Surrogate", "HK_X_Log_Axis", "HK_X_Log_Grid", "HK_Log_Tick_Label_Formatter",
     "HK_Log_Axis_Autoscaler"},
    {3, 6, "HKAE_Date_Axis_Main_Editor_Surrogate", "HK_Date_Axis", "HK_Date_Grid", "HK_Date_Tick_Label_Formatter",
     "HK_Date_Axis_Autoscaler"},
};
// Indexed by scale type, 0 to 2. There is no date row, so a lookup must go through
// hke_mixed_y_type(), which keeps type 3 from reading past the end.
const HKE_Mixed_Type k_hke_mixed_y_types[] = {
    {7, k_hke_mixed_no_grid, "HKAE_No_Axis_Main_Editor_Surrogate", nullptr, nullptr, nullptr, nullptr},
    {8, 10, "HKAE_Linear_Y_Axis_Main_Editor_Surrogate", "HK_Y_Axis", "HK_Y_Grid", "HK_Number_Tick_Label_Formatter",
     "HK_Linear_Axis_Autoscaler"},
    {9, 11, "HKAE_Log_Y_Axis_Main_Editor_Surrogate", "HK_Y_Log_Axis", "HK_Y_Log_Grid", "HK_Log_Tick_Label_Formatter",
     "HK_Log_Axis_Autoscaler"},
};

// The sub-inspector classes of a scale type (metrics, grid).
ZQ_Class *hke_mixed_metrics_class(int32_t type) {
  switch (type) {
    case k_hke_mixed_linear: return HKE_Linear_Axis_Main_Editor_Surrogate::KOF_class_record();
    case k_hke_mixed_log: return HKE_Log_Axis_Main_Editor_Surrogate::KOF_class_record();
    case k_hke_mixed_date: return HKE_Date_Axis_Main_Editor_Surrogate::KOF_class_record();
    // No axis still needs something to show in the switch view, so it gets a stub, whereas the
    // grid function answers null.
    default: return HKE_Editor_Surrogate_Stub_B::KOF_class_record();
  }
}
ZQ_Class *hke_mixed_grid_class(int32_t type) {
  switch (type) {
    case k_hke_mixed_linear: return HKE_Linear_Axis_Grid_Editor_Surrogate::KOF_class_record();
    case k_hke_mixed_log: return HKE_Log_Axis_Grid_Editor_Surrogate::KOF_class_record();
    case k_hke_mixed_date: return HKE_Date_Axis_Grid_Editor_Surrogate::KOF_class_record();
    default: return nullptr;
  }
}

const HKE_Mixed_Type &hke_mixed_x_type(int32_t type) {
  // A type outside 1 to 3 falls back to the row for no axis, so a value read from a graph cannot
  // index past the table.
  return type >= 1 && type <= 3 ? k_hke_mixed_x_types[type] : k_hke_mixed_x_types[0];
}
// A y axis never takes the date type: it reads as none.
const HKE_Mixed_Type &hke_mixed_y_type(int32_t type) {
  return type == 1 || type == 2 ? k_hke_mixed_y_types[type] : k_hke_mixed_y_types[0];
}

ZQ_Class *hke_mixed_class(const char *name) { return name ? KOF_class_from_name(name) : nullptr; }

ZQ_Root *hke_mixed_entry(KOF_Object_Array *list, uint32_t index) {
  // A null list or an index past its end gives null, which is how the callers learn that a y axis
  // has not been created yet.
  return list && index < list->length ? list->elements[index] : nullptr;
}

// Asks the class of the mapping, not the instance, for its scale type. The selector is looked up
// first, so a mapping class that does not answer it counts as type 0, as do a missing mapping and
// a failed call. The result is written through the last argument as an unsigned integer.
int32_t hke_mixed_scale_type(ZQ_Root *mapping, const char *selector) {
  if (!mapping) return 0;
  ZQ_Class *cls = mapping->get_KOF_class();
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  uint32_t type = 0;
  if (!cls || !cls->KOF_class_method_for_selector(sel)) return 0;
  return cls->KOF_perform_selector_with_arguments(sel, "I", nullptr, &type) ? int32_t(type) : 0;
}

void hke_mixed_report(ZQ_Root *object, const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                        object, KOF_note(note));
}

bool hke_mixed_supports_variant(KOT_Arranger *arranger, uint32_t variant) {
  // A missing arranger counts as not supporting the variant; a caller that wants the opposite has
  // to test for null itself.
  return arranger && arranger->KOT_supports_editor_variant(variant);
}

}  // namespace

const char *const *HKE_mixed_graph_registration_names() {
  // The order is shared with the outlet and action arrays in HKE_bind_controls(), which are read
  // by the same index. A name added here needs an entry in both.
  static const char *const names[] = {"x_axis_type_pub", "y_axis_type_pub", "x_axis_switch_view", "y_axis_switch_view",
                                      nullptr};
  return names;
}

const char *const *HKE_mixed_graph_layout_names() {
  // Kept for the life of the process.
  static const std::vector<const char *> *const names = [] {
    auto *all = new std::vector<const char *>;
    // Both source lists end in null and the loops stop before it, so the joined list gets a single
    // terminator of its own, after the last name. The pointer handed out stays valid because the
    // vector is not changed after this.
    for (const char *const *name = HKE_multiple_coordinate_graph_registration_names(); *name; ++name) all->push_back(*name);
    for (const char *const *name = HKE_mixed_graph_registration_names(); *name; ++name) all->push_back(*name);
    all->push_back(nullptr);
    return all;
  }();
  return names->data();
}

const HKE_Multiple_Coordinate_Graph_Kind &HKE_mixed_graph_kind() { return k_hke_mixed_kind; }

// The x popup has no item for no axis, so its items are one behind the types: item 0 is type 1,
// item 1 is type 2 and item 2 is type 3. An unexpected item reads as linear. The y popup needs no
// such mapping, since its items equal the types.
int32_t HKE_mixed_x_type_of_item(uint32_t item) { return item == 2 ? k_hke_mixed_date : item == 1 ? k_hke_mixed_log : k_hke_mixed_linear; }
// The inverse of the function above for types 1 to 3. Type 0 has no item of its own and selects
// the linear item.
uint32_t HKE_mixed_item_of_x_type(int32_t type) { return type == k_hke_mixed_date ? 2 : type == k_hke_mixed_log ? 1 : 0; }
// Item and variant numbers differ because variant 1 is not offered: items 0, 1 and 2 stand for
// variants 0, 2 and 3. This must agree with the variants array in HKE_refresh_subtype_menu().
uint32_t HKE_mixed_variant_of_subtype_item(uint32_t item) { return item == 1 ? 2 : item == 2 ? 3 : 0; }
uint32_t HKE_mixed_subtype_item_of_variant(uint32_t variant) { return variant == 3 ? 2 : variant == 2 ? 1 : 0; }

KOT_Editor_Information *HKE_MXG::get_KOT_class_editor_information() {
  // Built on the first call and shared by later ones.
  static KOT_Editor_Information *record = HKE_new_graph_editor_information(
      "HKE_Mixed_Multiple_Coordinate_Graph_Editor", "Multiple", "HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor");
  return record;
}

const HKE_Multiple_Coordinate_Graph_Kind &HKE_MXG::HKE_graph_kind() { return k_hke_mixed_kind; }

HKE_MXG *HKE_MXG::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_mixed_class_ready = true;
  HKE_Multiple_Coordinate_Graph_Editor::KOT_init_with_user_facility_index(facility, index);
  // Linear is a starting value until HKE_read_axis_types() looks at the graph.
  x_scale_type = y_scale_type = k_hke_mixed_linear;
  // Null means that no metrics view is in the switch views yet; HKE_install_switch_view() receives
  // these to keep track of what is shown.
  installed_x_axis_surrogate = installed_y_axis_surrogate = nullptr;
  return this;
}

HKE_MXG::~HKE_Mixed_Multiple_Coordinate_Graph_Editor() {
  // The current four point into the cache: the base releases nothing twice.
  x_axis_surrogate = y_axis_surrogate = x_grid_surrogate = y_grid_surrogate = nullptr;
  // The cache holds the references to the axis and grid sub-inspectors, so they are released here
  // and not through the four current pointers.
  for (HKE_Editor_Surrogate *&entry : cache) ZQ_RELEASE(entry);
}

void HKE_MXG::HKE_create_surrogates() {
  // Goes past the direct base class on purpose: axis and grid sub-inspectors are made later by
  // cached(), when a scale type first needs them, and the legend is the one created here.
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();  // the edit menu
  for (HKE_Editor_Surrogate *&entry : cache) ZQ_RELEASE(entry);
  // These pointed at the entries just released and would dangle until the next choose().
  x_axis_surrogate = y_axis_surrogate = x_grid_surrogate = y_grid_surrogate = nullptr;
  ZQ_RELEASE(legend_surrogate);
  legend_surrogate = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKE_Graph_Legend_Editor_Surrogate::KOF_class_record(), this, 0);
}

void HKE_MXG::HKE_bind_controls() {
  HKE_Multiple_Coordinate_Graph_Editor::HKE_bind_controls();
  if (!control_registry) return;
  const char *const *names = HKE_mixed_graph_registration_names();
  ZQ_Root **outlets[] = {&x_axis_type_pub, &y_axis_type_pub, &x_axis_switch_view, &y_axis_switch_view};
  const char *const actions[] = {"HKE_x_axis_type_changed:", "HKE_y_axis_type_changed:", nullptr, nullptr};
  // The loop ends at the null closing the name list. The two switch views are registered without
  // an action, since they are mere containers for the metrics views.
  for (uint32_t i = 0; names[i]; ++i)
    control_registry->KOI_register_component_length_outlet_action(names[i], uint32_t(std::strlen(names[i])), outlets[i],
                                                                  actions[i] ? KOF_selector_from_name(actions[i]) : nullptr);
}

void HKE_MXG::HKE_update_controls() {
  HKE_Multiple_Coordinate_Graph_Editor::HKE_update_controls();
  // The type popups live in a page that may not be loaded in the tab host; without them there is
  // nothing to set up or install.
  if (!tab_host || !y_axis_type_pub || !tab_host->HKE_is_control_in_host(y_axis_type_pub)) return;
  for (ZQ_Root *outlet : {x_axis_type_pub, y_axis_type_pub})
    if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
  for (ZQ_Root *outlet : {x_axis_switch_view, y_axis_switch_view})
    if (auto *view = dynamic_cast<KOI_View *>(outlet)) view->set_KOI_auto_resizing_mask(k_hke_mixed_switch_mask);
  HKE_install_x_axis_view(1);
  HKE_install_y_axis_view(1);
}

// Returns the sub-inspector at a cache position, building it on the first request. Index,
// orientation and layout matter for that first build alone; later calls get the existing object
// whatever they pass. A position out of range, a null class or a failed creation gives null, and a
// failed creation is tried again next time.
HKE_Editor_Surrogate *HKE_MXG::cached(uint32_t slot, ZQ_Class *cls, uint32_t index, uint32_t orientation,
                                      const char *layout) {
  if (slot >= HKE_MIXED_GRAPH_CACHE_COUNT || !cls) return nullptr;
  if (!cache[slot]) {
    HKE_Editor_Surrogate *made = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, index);
    if (!made) return nullptr;
    cache[slot] = made;
    // The direction is set before the controls are configured and the layout is loaded, so both
    // steps already run with the right axis. The casts pick out whichever of the three kinds was
    // made.
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(made)) axis->set_HKE_axis_orientation(orientation);
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(made)) grid->set_HKE_axis_orientation(orientation);
    if (auto *stub = dynamic_cast<HKE_Editor_Surrogate_Stub_B *>(made)) stub->set_HKE_axis_direction(orientation);
    made->HKE_configure_controls();
    if (layout && tab_host) {
      ZQ_Ref<KOF_String> name(KOF_new_string(layout));
      made->HKE_install_in_editor_view(tab_host, name.get());
    } else {
      // Grid sub-inspectors come here because they are cached without a layout; they are given the
      // tab host instead of loading a view into it.
      made->set_HKE_tab_host(tab_host);
    }
    made->HKE_update_controls();
    made->HKE_clear_host_view();
  }
  return cache[slot];
}

void HKE_MXG::choose(bool x_axis) {
  const int32_t type = x_axis ? x_scale_type : y_scale_type;
  const HKE_Mixed_Type &entry = x_axis ? hke_mixed_x_type(type) : hke_mixed_y_type(type);
  // Keeps class and table row together. A y mapping of type 3 gets the row for no axis, and
  // without this line the date metrics class would be built into cache position 7, where the stub
  // belongs. With 0 the stub is chosen. For x type 2 it stays 2 and positions 2 and 5 are used.
  const int32_t shown = entry.grid_slot == k_hke_mixed_no_grid ? 0 : type;
  const uint32_t index = x_axis ? 0 : 1;
  const uint32_t orientation = x_axis ? HKE_AXIS_X : HKE_AXIS_Y;
  // A null result is stored as it is, so users of the four current pointers test them by a cast
  // before use.
  HKE_Editor_Surrogate *metrics = cached(entry.metrics_slot, hke_mixed_metrics_class(shown), index, orientation,
                                         entry.layout);
  HKE_Editor_Surrogate *grid = entry.grid_slot == k_hke_mixed_no_grid
                                   ? nullptr
                                   : cached(entry.grid_slot, hke_mixed_grid_class(shown), index, orientation, nullptr);
  (x_axis ? x_axis_surrogate : y_axis_surrogate) = metrics;
  (x_axis ? x_grid_surrogate : y_grid_surrogate) = grid;
}

void HKE_MXG::HKE_choose_x_axis_surrogates() { choose(true); }
void HKE_MXG::HKE_choose_y_axis_surrogates() { choose(false); }

void HKE_MXG::HKE_read_axis_types() {
  // The y type comes from the subcoordinate of the y axis being edited, the x type from that of
  // the current x axis. A missing subcoordinate gives type 0.
  y_scale_type = hke_mixed_scale_type(HKE_subcoordinate_at(y_axis_index), "HK_y_scale_type");
  x_scale_type = hke_mixed_scale_type(HKE_subcoordinate_at(x_axis_index), "HK_x_scale_type");
}

void HKE_MXG::HKE_attach_surrogates() {
  // Types are read and sub-inspectors chosen before the base call, so that it meets the ones
  // fitting the present graph and not those of the one edited before.
  HKE_read_axis_types();
  HKE_choose_x_axis_surrogates();
  HKE_choose_y_axis_surrogates();
  HKE_Multiple_Coordinate_Graph_Editor::HKE_attach_surrogates();
}

void HKE_MXG::HKE_show_main_template_tab() {
  // The graph may have changed since the tab was last shown, so types, sub-inspectors and switch
  // views are brought up to date before the base shows the page.
  HKE_read_axis_types();
  HKE_choose_x_axis_surrogates();
  HKE_choose_y_axis_surrogates();
  HKE_install_x_axis_view(1);
  HKE_install_y_axis_view(1);
  HKE_Multiple_Coordinate_Graph_Editor::HKE_show_main_template_tab();
}

void HKE_MXG::HKE_install_x_axis_view(uint8_t release) {
  // The popup is refreshed even if the view stayed the same, since the selected type can differ
  // from what it shows. Clearing the flag makes the next build_key_view_loop_once() link the new
  // controls.
  const bool changed = HKE_install_switch_view(x_axis_surrogate, &installed_x_axis_surrogate, x_axis_switch_view, release);
  HKE_update_x_axis_type_popup();
  if (changed) key_view_loop_built = 0;
}

void HKE_MXG::HKE_install_y_axis_view(uint8_t release) {
  const bool changed = HKE_install_switch_view(y_axis_surrogate, &installed_y_axis_surrogate, y_axis_switch_view, release);
  HKE_update_y_axis_type_popup();
  if (changed) key_view_loop_built = 0;
}

void HKE_MXG::HKE_update_x_axis_type_popup() {
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(x_axis_type_pub))
    popup->HK_select_item_at_index(HKE_mixed_item_of_x_type(x_scale_type));
}

void HKE_MXG::HKE_update_y_axis_type_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(y_axis_type_pub);
  if (!popup) return;
  // Items equal types here, so log is item 2. A value outside 1 to 3 selects the item for no axis.
  popup->HK_select_item_at_index(y_scale_type >= 1 && y_scale_type <= 3 ? uint32_t(y_scale_type) : 0);
  // The first y axis cannot lose its axis; a y axis never takes the date
  // type (its only outcome would be removing the axis).
  if (HK_Control_Item *none = popup->HK_item_at_index(0)) none->set_HK_qualifier_enabled(y_axis_index != 0);
  if (HK_Control_Item *date = popup->HK_item_at_index(k_hke_mixed_date)) date->set_HK_qualifier_enabled(0);
}

// Rebuilds the tab order of the controls only after an install method has cleared the flag, so
// repeated calls with an unchanged view cost nothing.
void HKE_MXG::build_key_view_loop_once() {
  if (key_view_loop_built) return;
  HKE_build_key_view_loop();
  key_view_loop_built = 1;
}

// Turns off the autoscaler's grid updates for an axis. A type other than linear or log, or a
// scaler that is not of the linear family, is left alone; a log scaler has a second switch of its
// own, cleared for the log type.
void HKE_MXG::stop_grid_updates(ZQ_Root *axis, int32_t type) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  auto *scaler = draw ? dynamic_cast<HK_Linear_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
  if (!scaler || (type != k_hke_mixed_linear && type != k_hke_mixed_log)) return;
  scaler->set_HK_does_update_grid(0);
  if (auto *log = dynamic_cast<HK_Log_Axis_Autoscaler *>(scaler); log && type == k_hke_mixed_log)
    log->set_HK_log_keeps_grid(0);
}

// Connects the y sub-inspectors to the graph's present objects. It must run after the template was
// applied and the sub-inspectors chosen, because grid and coordinate are fetched afresh here. The
// axis may be null when the y axis was removed or does not exist.
void HKE_MXG::bind_y(ZQ_Root *axis) {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  ZQ_Root *coordinate = HKE_subcoordinate_at(y_axis_index);
  KOT_Graphic_Master *grid = graph ? graph->get_HK_y_grid() : nullptr;
  if (auto *metrics = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate)) {
    metrics->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
    metrics->HKE_attach_axis_grid_coordinate_editor(axis, grid, coordinate, this);
    metrics->KOT_update_controls();
  }
  if (auto *grid_surrogate = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(y_grid_surrogate))
    grid_surrogate->HKE_attach_grid_coordinate_editor(grid, coordinate, this);
}

void HKE_MXG::HKE_x_axis_type_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : x_axis_type_pub);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  auto *graph_template =
      graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!popup || !graph_template) return;
  const int32_t type = HKE_mixed_x_type_of_item(popup->get_HK_selected_index());
  // Picking the current type again must not leave an undo step or rebuild the axis.
  if (type == x_scale_type) return;
  // Stored before the sub-inspectors are chosen, since choose() reads it. Picking item 1, for
  // example, gives type 2, so the template receives the log axis, grid, formatter and autoscaler
  // classes.
  x_scale_type = type;
  const HKE_Mixed_Type &classes = hke_mixed_x_type(type);
  set_history(history_type, "X Axis Type");
  HKE_begin_change();
  graph_template->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      hke_mixed_class(classes.axis_class), hke_mixed_class(classes.grid_class), hke_mixed_class(classes.formatter_class),
      hke_mixed_class(classes.autoscaler_class), uint32_t(type));
  // The class settings reach the graph here. The axis, grid and coordinate are asked for after
  // this line, as pointers fetched earlier could belong to replaced objects.
  graph_template->HK_apply_template();
  HKE_choose_x_axis_surrogates();
  HKE_install_x_axis_view(0);
  ZQ_Root *coordinate = HKE_subcoordinate_at(x_axis_index);
  if (auto *metrics = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate)) {
    metrics->set_HKE_is_grid_axis(x_axis_index == x_grid_axis_index);
    metrics->HKE_attach_axis_grid_coordinate_editor(hke_mixed_entry(HKE_x_axes(), x_axis_index), graph->get_HK_x_grid(),
                                                    coordinate, this);
    metrics->KOT_update_controls();
  }
  if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(x_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), coordinate, this);
  // The mappings were replaced: the y metrics follow the new one.
  if (auto *metrics = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate))
    metrics->set_HKE_data_coordinate(coordinate);
  // The change stays open until the sub-inspectors are attached, so that whatever they alter
  // belongs to the same step.
  HKE_end_change();
  build_key_view_loop_once();
}

void HKE_MXG::HKE_y_axis_type_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_type_pub);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  auto *graph_template =
      graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!popup || !graph_template) return;
  const uint32_t item = popup->get_HK_selected_index();
  // The date item is not offered for a y axis, and the first y axis keeps
  // an axis.
  if (item == uint32_t(k_hke_mixed_date)) return;
  const int32_t type = item == 1 || item == 2 ? int32_t(item) : 0;
  // Besides an unchanged type, this refuses to remove the axis that carries the grid, even if the
  // popup item could be chosen.
  if (type == y_scale_type || (type == 0 && y_axis_index == y_grid_axis_index)) return;
  // Must be worked out before the old type is overwritten. Going from 1 to 0 or from 0 to 2 gives
  // true, while 1 to 2 gives false because the axis exists before and after.
  const bool appearing = (y_scale_type == 0) != (type == 0);
  y_scale_type = type;
  set_history(history_type, "Y Axis Type");
  HKE_begin_change();
  if (type == k_hke_mixed_linear || type == k_hke_mixed_log) {
    const HKE_Mixed_Type &classes = hke_mixed_y_type(type);
    // The grid class is passed only for the y axis that carries the grid; the other y axes get
    // null.
    graph_template->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        y_axis_index, hke_mixed_class(classes.axis_class),
        y_axis_index == y_grid_axis_index ? hke_mixed_class(classes.grid_class) : nullptr,
        hke_mixed_class(classes.formatter_class), hke_mixed_class(classes.autoscaler_class), uint32_t(type));
  } else {
    graph_template->HK_remove_y_axis_at(y_axis_index);
  }
  graph_template->HK_apply_template();
  HKE_choose_y_axis_surrogates();
  HKE_install_y_axis_view(0);
  ZQ_Root *axis = hke_mixed_entry(HKE_y_axes(), y_axis_index);
  // Done after applying, when the axis has its new autoscaler, and before the metrics are
  // attached.
  stop_grid_updates(axis, type);
  bind_y(axis);
  if (auto *metrics = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate))
    metrics->set_HKE_data_coordinate(HKE_subcoordinate_at(y_axis_index));
  HKE_end_change();
  if (appearing) {
    // The focus and index popups need refreshing when an axis came or went, not when it merely
    // changed its scale.
    HKE_update_y_axis_focus_popup();
    HKE_update_y_axis_index_popup();
  }
  build_key_view_loop_once();
}

void HKE_MXG::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  auto *graph_template =
      graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!popup || !graph_template) return;
  y_axis_index = popup->get_HK_selected_index();
  ZQ_Root *axis = hke_mixed_entry(HKE_y_axes(), y_axis_index);
  // For an index without an axis the type of the previously edited y axis is kept, so the new axis
  // copies its scale: moving from a log axis to a free index creates another log axis. If the
  // previous type was 0, nothing is created and the stub is shown.
  if (axis) y_scale_type = hke_mixed_scale_type(HKE_subcoordinate_at(y_axis_index), "HK_y_scale_type");
  const bool creates = !axis && (y_scale_type == k_hke_mixed_linear || y_scale_type == k_hke_mixed_log);
  // Switching to an existing axis is plain navigation and records no undo step; the change is
  // opened and closed only if an axis is created.
  if (creates) {
    const HKE_Mixed_Type &classes = hke_mixed_y_type(y_scale_type);
    set_history(history_type, "Y Axis Creation");
    HKE_begin_change();
    graph_template->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        y_axis_index, hke_mixed_class(classes.axis_class),
        y_axis_index == y_grid_axis_index ? hke_mixed_class(classes.grid_class) : nullptr,
        hke_mixed_class(classes.formatter_class), hke_mixed_class(classes.autoscaler_class), uint32_t(y_scale_type));
    graph_template->HK_apply_template();
    // Fetched again because the first lookup, made before the axis existed, returned null.
    axis = hke_mixed_entry(HKE_y_axes(), y_axis_index);
  }
  HKE_choose_y_axis_surrogates();
  HKE_install_y_axis_view(0);
  stop_grid_updates(axis, y_scale_type);
  bind_y(axis);
  if (creates) {
    HKE_end_change();
    HKE_update_y_axis_focus_popup();
    HKE_update_y_axis_index_popup();
  }
  HKE_update_y_axis_type_popup();
  build_key_view_loop_once();
}

// ---- Subtypes ----

void HKE_MXG::HKE_refresh_subtype_menu() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(subtype_popup);
  // The mixed graph, the strip chart and the spectrum chart.
  static const uint32_t variants[] = {0, 2, 3};
  HKE_fill_subtype_items(subtype_popup, edit_part, variants, 3);
  // Shows the variant the edit part has now; variant 3, for instance, selects item 2.
  if (popup && edit_part) popup->HK_select_item_at_index(HKE_mixed_subtype_item_of_variant(edit_part->get_KOT_editor_variant()));
}

void HKE_MXG::HKE_update_subtype_items() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(subtype_popup);
  if (!popup) return;
  KOT_Arranger *arranger = source_part ? source_part->get_KOT_arranger() : nullptr;
  // Item 0, the mixed graph itself, is disabled. Without an arranger the strip chart is offered
  // but the spectrum chart is not; with one, its answer decides for both.
  const uint8_t enabled[3] = {0, uint8_t(!arranger || hke_mixed_supports_variant(arranger, 2)),
                              uint8_t(arranger && hke_mixed_supports_variant(arranger, 3))};
  for (uint32_t i = 0; i < 3; ++i)
    if (HK_Control_Item *item = popup->HK_item_at_index(i)) item->set_HK_qualifier_enabled(enabled[i]);
}

void HKE_MXG::HKE_subtype_chosen(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : subtype_popup);
  if (!popup || !edit_part) return;
  const uint32_t variant = HKE_mixed_variant_of_subtype_item(popup->get_HK_selected_index());
  set_history(history_type, "Subtype");
  HKE_begin_change();
  edit_part->set_KOT_editor_variant(variant);
  // The edit part picks the editor, so the variant has to be set before asking.
  ZQ_Root *next = edit_part->KOT_editor_for_inspector(owner);
  auto *editor = dynamic_cast<KOT_Editor *>(next);
  // With no other editor to go to, the new variant stays set and this editor remains in place; the
  // change opened above must still be closed.
  if (!editor || editor == this) {
    HKE_end_change();
    return;
  }
  // The next editor gets the graph before it is told of the switch, so its handler can already
  // work on it. The notice is optional and sent only if the editor answers it.
  editor->KOT_attach_to_graphic(get_KOT_edited_object());
  if (editor->KOF_responds_to_selector(ZQ_SEL("KOT_did_switch_editor_variant")))
    editor->KOF_perform_selector(ZQ_SEL("KOT_did_switch_editor_variant"));
  HKE_end_change();
  // Comes after the change is closed, so the inspector does not swap editors in the middle of an
  // open undo step. An owner of another class is left alone.
  if (auto *controller = dynamic_cast<KOT_Inspector_Controller *>(owner))
    controller->KOT_show_object_editor(get_KOT_edited_object(), editor);
}

// ---- Accessors not answered here ----

HKE_Editor_Surrogate *HKE_MXG::xAxis() {
  // The sub-inspector here varies with the scale type, so this accessor and the three after it
  // report the call to the console and return null; a caller has to cope with that.
  hke_mixed_report(this, "xAxis", "A surrogate document is calling xAxis from a mixed controller.\n");
  return nullptr;
}
HKE_Editor_Surrogate *HKE_MXG::yAxis() {
  hke_mixed_report(this, "yAxis", "A surrogate document is calling yAxis from a mixed controller.\n");
  return nullptr;
}
HKE_Editor_Surrogate *HKE_MXG::xGrid() {
  hke_mixed_report(this, "xGrid", "A surrogate document is calling xGrid from a mixed controller.\n");
  return nullptr;
}
HKE_Editor_Surrogate *HKE_MXG::yGrid() {
  hke_mixed_report(this, "yGrid", "A surrogate document is calling yGrid from a mixed controller.\n");
  return nullptr;
}

extern "C" void HKE_mixed_multiple_coordinate_graph_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_mixed_class_ready = true;
}

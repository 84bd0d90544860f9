/*
 * Runs the inspector panels for graph autoscaling, for graphs with one coordinate and for N-Y
 * graphs with several. A table row per editor class names the x and y sub-inspectors, which edit
 * the axes' own autoscalers inside two switch views of the panel. Before a control update the
 * sub-inspectors are attached to the current axes and coordinate mapping, and showing the tab
 * installs their views. The N-Y editors add an x and a y axis index, chosen by pop-ups. The mixed
 * editor instead takes its sub-inspectors from a cache, by the scale type the graph's coordinates
 * report.
 */
#include "editors/graphs/hke_graph_auto_scaler_editors.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>
#include <cstring>

// The N-Y base descends from the XY base, so binding, tab building, view installation and teardown
// are written once there. A change to an XY base method therefore reaches the N-Y and mixed
// editors too, unless they override it.
ZQ_DEFINE_CLASS(HKE_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                HKE_Single_Coordinate_Graph_Auto_Scaler_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor, HKE_Single_Coordinate_Graph_Auto_Scaler_Editor, {},
                {})
ZQ_DEFINE_CLASS(HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor,
                HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor, HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor,
                {}, {})
ZQ_DEFINE_CLASS(HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor,
                HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor, {}, {})

namespace {

// Set by the setup function in mode 1 and again whenever an editor is initialised; nothing here
// sets it back to false.
std::atomic<bool> hke_gas_class_ready{false};

// Both switch views follow their superview's width and height.
constexpr uint32_t k_hke_gas_switch_mask = 18;

// These strings are lookup keys: each must match an entry in hke_gas_class_named exactly, or the
// lookup gives null and the axis gets no sub-inspector.
#define HKE_GAS_BASE "HKE_Axis_Auto_Scaler_Editor_Surrogate"
#define HKE_GAS_LIN "HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate"
#define HKE_GAS_LOG "HKE_Log_Axis_Auto_Scaler_Editor_Surrogate"
#define HKE_GAS_DATE "HKE_Date_Axis_Auto_Scaler_Editor_Surrogate"

// Positions in k_hke_gas_kinds. The two lists must keep the same order, since the accessors index
// the table with these values: HKE_GAS_XY_SEMI_LOG is 8, which is the Y_Log row.
enum HKE_Gas_Kind_Index : uint32_t {
  HKE_GAS_XY_BASE,
  HKE_GAS_XY_LINEAR,
  HKE_GAS_XY_DATE,
  HKE_GAS_XY_POLAR,
  HKE_GAS_XY_R_LOG,
  HKE_GAS_XY_DATE_LOG,
  HKE_GAS_XY_X_LOG,
  HKE_GAS_XY_LOG_LOG,
  HKE_GAS_XY_SEMI_LOG,
  HKE_GAS_NY_BASE,
  HKE_GAS_NY_LINEAR,
  HKE_GAS_NY_DATE,
  HKE_GAS_NY_MIXED,
};

// Each row gives the editor class, its overview template, then class and index for the x and the y
// sub-inspector. The y index is 1 where both axes use the same class and 0 where the classes
// differ, so an index tells apart two instances of one class: linear/linear is 0 and 1,
// date/linear is 0 and 0.
const HKE_Graph_Auto_Scaler_Kind k_hke_gas_kinds[] = {
    {"HKE_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKA_Single_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_BASE, 0, HKE_GAS_BASE, 1},
    {"HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_Linear_Single_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_LIN, 0, HKE_GAS_LIN, 1},
    {"HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKA_Date_Single_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_DATE, 0, HKE_GAS_LIN, 0},
    {"HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_Polar_Single_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_LIN, 0, HKE_GAS_LIN, 1},
    // The Log-R kind behaves as the semi-log kind, overview included.
    {"HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKA_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_LIN, 0, HKE_GAS_LOG, 0},
    {"HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_DATE, 0, HKE_GAS_LOG, 0},
    {"HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKA_X_Log_Single_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_LOG, 0, HKE_GAS_LIN, 0},
    {"HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_LOG, 0, HKE_GAS_LOG, 1},
    {"HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKA_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_LIN, 0, HKE_GAS_LOG, 0},
    {"HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor", "HKA_Multiple_Coordinate_Graph_Auto_Scaler_Overview",
     HKE_GAS_BASE, 0, HKE_GAS_BASE, 1},
    {"HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_LIN, 0, HKE_GAS_LIN, 1},
    {"HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_Date_Multiple_Coordinate_Graph_Auto_Scaler_Overview", HKE_GAS_DATE, 0, HKE_GAS_LIN, 0},
    // The mixed class chooses its sub-inspectors by scale type.
    {"HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
     "HKA_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Overview", nullptr, 0, nullptr, 1},
};

// The mixed class's cache: slot, class and layout of each scale type.
struct HKE_Gas_Cache_Entry {
  // Position in the mixed editor's single cache array. The x entries take 0 to 3 and the y entries
  // 4 to 6, so a linear x axis and a linear y axis get separate instances (slots 1 and 5) that can
  // be shown together.
  uint32_t slot;
  const char *class_name;
  // Used just once per slot, when the sub-inspector is first made and its layout is loaded.
  const char *layout;
};
constexpr const char *k_hke_gas_none_layout = "HKAE_No_Axis_Auto_Scaler_Editor_Surrogate";
// Indexed directly by scale type, so the order matters: 1 is linear, 2 is log, 3 is date. Entry 0
// is the stub, used for every other value.
const HKE_Gas_Cache_Entry k_hke_gas_x_cache[] = {
    {0, "HKE_Editor_Surrogate_Stub", k_hke_gas_none_layout},
    {1, HKE_GAS_LIN, "HKAE_Linear_Axis_Auto_Scaler_Editor_Surrogate"},
    {2, HKE_GAS_LOG, "HKAE_Log_Axis_Auto_Scaler_Editor_Surrogate"},
    {3, HKE_GAS_DATE, "HKAE_Date_Axis_Auto_Scaler_Editor_Surrogate"},
};
// Also indexed by scale type, but the slot is 4 plus the type: a log axis, type 2, lives in slot
// 6. There are three entries, so a type above 2 must be turned into 0 before indexing.
const HKE_Gas_Cache_Entry k_hke_gas_y_cache[] = {
    {4, "HKE_Editor_Surrogate_Stub", k_hke_gas_none_layout},
    {5, HKE_GAS_LIN, "HKAE_Linear_Axis_Auto_Scaler_Editor_Surrogate"},
    {6, HKE_GAS_LOG, "HKAE_Log_Axis_Auto_Scaler_Editor_Surrogate"},
};

#undef HKE_GAS_BASE
#undef HKE_GAS_LIN
#undef HKE_GAS_LOG
#undef HKE_GAS_DATE

// Ends with nullptr, which marks the end for a reader that is given no count. The names are the
// same strings HKE_bind_controls registers, so a renamed control has to change in both places.
const char *const k_hke_gas_panel_names[] = {"update_graph_button", "update_autoscaler_button", "x_axis_switch_view",
                                             "y_axis_switch_view", nullptr};
// The same four names as the XY panel plus the two axis index pop-ups, which
// HKE_MCGAS::HKE_bind_controls registers.
const char *const k_hke_gas_multiple_panel_names[] = {"update_graph_button", "update_autoscaler_button",
                                                      "x_axis_switch_view",  "y_axis_switch_view",
                                                      "x_axis_index_pub",    "y_axis_index_pub",
                                                      nullptr};

// The sub-inspector classes by name, read from their class records.
ZQ_Class *hke_gas_class_named(const char *name) {
  // A class named in the kind table or in the mixed editor's caches needs an entry here as well;
  // adding it there alone leaves its axis without a sub-inspector.
  const struct {
    const char *name;
    ZQ_Class *cls;
  } classes[] = {
      {"HKE_Axis_Auto_Scaler_Editor_Surrogate", HKE_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record()},
      {"HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate", HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record()},
      {"HKE_Log_Axis_Auto_Scaler_Editor_Surrogate", HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record()},
      {"HKE_Date_Axis_Auto_Scaler_Editor_Surrogate", HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record()},
      {"HKE_Editor_Surrogate_Stub", HKE_Editor_Surrogate_Stub::KOF_class_record()},
  };
  for (const auto &entry : classes)
    if (!std::strcmp(entry.name, name)) return entry.cls;
  // An unknown name is not an error: the callers test for null and make no sub-inspector.
  return nullptr;
}

// Passes the address of the outlet member, not its value, so the member has to live as long as the
// registration may be used. A null action registers the control as an outlet with no selector, as
// the switch views need.
void hke_gas_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

// The scale type a coordinate-mapping class answers ("HK_x_scale_type" or
// "HK_y_scale_type"), 0 without a mapping.
int32_t hke_gas_scale_type(ZQ_Root *mapping, const char *selector) {
  // The question goes to the mapping's class, not to the instance. A class that lacks the method,
  // or a call that fails, gives 0 just like a missing mapping, and the mixed editor answers 0 with
  // the stub.
  if (!mapping) return 0;
  ZQ_Class *cls = mapping->get_KOF_class();
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  uint32_t type = 0;
  if (!cls || !cls->KOF_class_method_for_selector(sel)) return 0;
  return cls->KOF_perform_selector_with_arguments(sel, "I", nullptr, &type) ? int32_t(type) : 0;
}

// A null list, an index past the end and an empty position all come back as null, so callers can
// pass an axis index without checking it first.
ZQ_Root *hke_gas_entry(KOF_Object_Array *list, uint32_t index) {
  return list && index < list->length ? list->elements[index] : nullptr;
}

}  // namespace

// Finds an index that points at a real axis if there is one. With axes {null, A, null}, index 2 is
// in range but empty, so the search from the start returns 1; index 5 first becomes 0, which is
// empty too, and also ends at 1.
uint32_t HKE_validated_axis_index(KOF_Object_Array *axes, uint32_t index) {
  const uint32_t count = axes ? axes->length : 0;
  if (index >= count) index = 0;
  // With no axes the index is already 0 here. Testing the count first also keeps the null or empty
  // array from being read.
  if (count == 0 || axes->elements[index]) return index;
  for (uint32_t i = 0; i < count; ++i)
    if (axes->elements[i]) return i;
  // Reached when every position is empty: the index is in range but still names no axis, so
  // hke_gas_entry will give null for it.
  return index;
}

// Shows the view of current in the switch view and records current in *installed. Returns true
// only when the shown view changed, which the caller uses to invalidate the key view loop. On the
// first call *installed is null, so the view is added; later a different view replaces the old
// one.
bool HKE_install_switch_view(HKE_Editor_Surrogate *current, HKE_Editor_Surrogate **installed, ZQ_Root *switch_outlet,
                             uint8_t release) {
  if (!current) return false;
  auto *old_view = *installed ? dynamic_cast<KOI_View *>((*installed)->get_HKE_template_view()) : nullptr;
  auto *new_view = dynamic_cast<KOI_View *>(current->get_HKE_template_view());
  // Also true when neither side has a view yet. The refresh still runs, but *installed is left
  // alone, so a later call can still install the view once the layout is loaded.
  if (old_view == new_view) {
    current->HKE_refresh();
    return false;
  }
  auto *switch_view = dynamic_cast<KOI_View *>(switch_outlet);
  if (new_view) {
    // Sized before it enters the hierarchy, so the view fills the switch view from the start;
    // copying the resizing mask then makes it follow later size changes the same way.
    new_view->KOI_update_to_frame(switch_view ? switch_view->get_KOI_bounds() : KOT_Rectangle{});
    new_view->set_KOI_auto_resizing_mask(switch_view ? switch_view->get_KOI_auto_resizing_mask() : 0);
  }
  if (old_view) {
    // Must act on the outgoing sub-inspector, so it comes before *installed is overwritten.
    // Callers pass 0 to leave the outgoing one's selector manager as it is.
    if (release) (*installed)->HKE_reset_selector_manager();
    if (switch_view) switch_view->KOI_replace_subview_with(old_view, new_view);
  } else if (switch_view && new_view) {
    switch_view->KOI_add_subview(new_view);
  }
  current->HKE_refresh();
  *installed = current;
  return true;
}

const char *const *HKE_graph_auto_scaler_panel_names() { return k_hke_gas_panel_names; }
const char *const *HKE_multiple_graph_auto_scaler_panel_names() { return k_hke_gas_multiple_panel_names; }

// ---- XY base ----

using HKE_SCGAS = HKE_Single_Coordinate_Graph_Auto_Scaler_Editor;
using HKE_MCGAS = HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor;
using HKE_MXGAS = HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor;

// The overrides must return a reference into k_hke_gas_kinds, not a copy.
// HKE_overview_template_name subtracts pointers to get the row number, and HKE_create_surrogates
// compares addresses to recognise the two bases.
const HKE_Graph_Auto_Scaler_Kind &HKE_SCGAS::HKE_auto_scaler_kind() { return k_hke_gas_kinds[HKE_GAS_XY_BASE]; }
const HKE_Graph_Auto_Scaler_Kind &HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_LINEAR];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_DATE];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_POLAR];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_R_LOG];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_DATE_LOG];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_X_LOG];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_LOG_LOG];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_XY_SEMI_LOG];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_MCGAS::HKE_auto_scaler_kind() { return k_hke_gas_kinds[HKE_GAS_NY_BASE]; }
const HKE_Graph_Auto_Scaler_Kind &HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_NY_LINEAR];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor::HKE_auto_scaler_kind() {
  return k_hke_gas_kinds[HKE_GAS_NY_DATE];
}
const HKE_Graph_Auto_Scaler_Kind &HKE_MXGAS::HKE_auto_scaler_kind() { return k_hke_gas_kinds[HKE_GAS_NY_MIXED]; }

// One layout serves a whole family: the kind classes inherit it from their base, and the panels
// differ in the sub-inspectors placed in the switch views.
const char *HKE_SCGAS::HKE_panel_layout_name() { return "HKAE_Single_Coordinate_Graph_Auto_Scaler_Editor"; }
const char *HKE_MCGAS::HKE_panel_layout_name() { return "HKAE_Multiple_Coordinate_Graph_Auto_Scaler_Editor"; }

// Clearing the two installed pointers makes the first installation add a view instead of looking
// for an old one to replace.
HKE_SCGAS *HKE_SCGAS::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_gas_class_ready = true;
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  installed_x_axis_surrogate = nullptr;
  installed_y_axis_surrogate = nullptr;
  return this;
}

// Releases the two current sub-inspectors. The installed pointers are borrowed, as they are copied
// from these two without a retain, so they must not be released as well.
HKE_SCGAS::~HKE_Single_Coordinate_Graph_Auto_Scaler_Editor() {
  ZQ_RELEASE(x_axis_surrogate);
  ZQ_RELEASE(y_axis_surrogate);
}

ZQ_Class *HKE_SCGAS::get_KOT_edited_class() { return HK_Single_Coordinate_Graph::KOF_class_record(); }

// Makes the string on first use and keeps it in a static slot for that kind, shared by all editors
// of the kind. The caller gets that shared string and must not release it. The slot is the row's
// distance from the table start, so the linear row uses slot 1.
KOF_String *HKE_SCGAS::HKE_overview_template_name() {
  static KOF_String *names[sizeof k_hke_gas_kinds / sizeof k_hke_gas_kinds[0]] = {};
  const HKE_Graph_Auto_Scaler_Kind &kind = HKE_auto_scaler_kind();
  const size_t index = size_t(&kind - k_hke_gas_kinds);
  if (!names[index]) names[index] = KOF_new_string(kind.overview_template);
  return names[index];
}

// Safe to repeat in the sense that the earlier pair is released before a new one is made. The
// class names come from the kind row; a null name makes nothing, as in the mixed row, whose editor
// overrides this method.
void HKE_SCGAS::HKE_create_surrogates() {
  HKE_Graphic_Editor::HKE_create_surrogates();
  const HKE_Graph_Auto_Scaler_Kind &kind = HKE_auto_scaler_kind();
  ZQ_RELEASE(x_axis_surrogate);
  ZQ_RELEASE(y_axis_surrogate);
  if (ZQ_Class *cls = kind.x_surrogate_class ? hke_gas_class_named(kind.x_surrogate_class) : nullptr)
    x_axis_surrogate = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, kind.x_index);
  if (ZQ_Class *cls = kind.y_surrogate_class ? hke_gas_class_named(kind.y_surrogate_class) : nullptr)
    y_axis_surrogate = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, kind.y_index);
  // The bases tell their two sub-inspectors which axis they edit; the kind
  // classes send them nothing else.
  if (&kind == &k_hke_gas_kinds[HKE_GAS_XY_BASE] || &kind == &k_hke_gas_kinds[HKE_GAS_NY_BASE]) {
    // Orientation 1 stands for x here and 2 for y. The cast skips a sub-inspector that was not
    // made.
    if (auto *x = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(x_axis_surrogate))
      x->set_HKE_axis_orientation(1);
    if (auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(y_axis_surrogate))
      y->set_HKE_axis_orientation(2);
  }
}

// The action names end in a colon because the methods take the sender as an argument. The switch
// views get no action: they are containers that the sub-inspectors' views are placed in.
void HKE_SCGAS::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_gas_register(control_registry, "update_graph_button", &update_graph_button, "HKE_update_graph:");
  hke_gas_register(control_registry, "update_autoscaler_button", &update_autoscaler_button, "HKE_update_autoscaler:");
  hke_gas_register(control_registry, "x_axis_switch_view", &x_axis_switch_view, nullptr);
  hke_gas_register(control_registry, "y_axis_switch_view", &y_axis_switch_view, nullptr);
}

// Builds a panel with one untitled tab whose selector is HKE_show_single_template_tab. The bundle
// loader is set before the tab is added, and the tab is added before HKE_install_tabs. Without a
// user facility the loader is set to null.
void HKE_SCGAS::HKE_build_tabs() {
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string(HKE_panel_layout_name()));
  tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_single_template_tab"));
  tab_host->HKE_install_tabs();
}

void HKE_SCGAS::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  // Goes on only when the panel's x switch view is bound and sits in the host; until then there is
  // no place to install the sub-inspectors' views.
  if (!tab_host || !x_axis_switch_view || !tab_host->HKE_is_view_in_host(x_axis_switch_view)) return;
  for (ZQ_Root *outlet : {x_axis_switch_view, y_axis_switch_view})
    if (auto *view = dynamic_cast<KOI_View *>(outlet)) view->set_KOI_auto_resizing_mask(k_hke_gas_switch_mask);
  // The order matters: the controls are configured, the layout is loaded through the tab host, and
  // the view is installed last, because installation asks the sub-inspector for its template view.
  if (x_axis_surrogate) {
    x_axis_surrogate->HKE_configure_controls();
    // A sub-inspector loads its layout on its first tab host only.
    if (!x_axis_surrogate->get_HKE_template_document()) x_axis_surrogate->set_HKE_tab_host(tab_host);
    x_axis_surrogate->HKE_update_controls();
    HKE_install_x_axis_view(1);
  }
  if (y_axis_surrogate) {
    y_axis_surrogate->HKE_configure_controls();
    // A sub-inspector loads its layout on its first tab host only.
    if (!y_axis_surrogate->get_HKE_template_document()) y_axis_surrogate->set_HKE_tab_host(tab_host);
    y_axis_surrogate->HKE_update_controls();
    HKE_install_y_axis_view(1);
  }
}

void HKE_SCGAS::HKE_clear_host_view() {
  // The panel's own editor goes first and the sub-inspectors follow; a missing sub-inspector is
  // skipped.
  HKE_Graphic_Editor::HKE_clear_host_view();
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->HKE_clear_host_view();
}

// Appends to the one list in panel order: the panel's own views, then those of x, then those of y.
void HKE_SCGAS::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->HKE_collect_key_views(list);
}

// Looks from general to specific: the base editor, then inside each sub-inspector, and last the
// names this panel gives the sub-inspectors themselves. The first match wins.
ZQ_Root *HKE_SCGAS::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate)
      if (ZQ_Root *found = surrogate->KOT_editor_for_registration_name(name)) return found;
  // The panel's names for the two sub-inspectors.
  KOF_String *own = control_registry ? control_registry->get_KOT_registry_name() : nullptr;
  // The panel's registry name is appended to both owner names, so panels with different registry
  // names answer to different ones. Without a registry the plain owner names are expected.
  const std::string suffix = own ? KOF_text(own) : "";
  const std::string asked = name ? KOF_text(name) : "";
  if (asked == HKE_AUTO_SCALER_X_SUB_INSPECTOR_OWNER + suffix) return x_axis_surrogate;
  if (asked == HKE_AUTO_SCALER_Y_SUB_INSPECTOR_OWNER + suffix) return y_axis_surrogate;
  return nullptr;
}

// Attaches anew before every control update, so that the sub-inspectors show the axes the graph
// has now. The N-Y and mixed editors override HKE_attach_surrogates to choose which axes those
// are.
void HKE_SCGAS::KOT_will_update_controls() {
  HKE_Graphic_Editor::KOT_will_update_controls();
  HKE_attach_surrogates();
}

// The sub-inspectors let go first, while this editor, which they were given as their host, is
// still attached itself. KOT_release_edit_part keeps the same order.
void HKE_SCGAS::KOT_detach_from_graphic() {
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_SCGAS::KOT_release_edit_part() {
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

// An auto-scaler sub-inspector gets the axis and the mapping; the stub gets the axis and null in
// place of the mapping. A null surrogate fails both casts and nothing happens, so callers need not
// check.
void HKE_SCGAS::attach_axis(HKE_Editor_Surrogate *surrogate, ZQ_Root *axis, ZQ_Root *mapping) {
  if (auto *scaler = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(surrogate))
    scaler->HKE_attach_axis_coordinate_editor(axis, mapping, this);
  else if (auto *stub = dynamic_cast<HKE_Editor_Surrogate_Stub *>(surrogate))
    stub->HKE_attach_to_axis_auto_scaler_editor(axis, nullptr, this);
}

void HKE_SCGAS::HKE_attach_surrogates() {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  if (!graph) return;
  auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
  // Without a draw part the mapping is null, but the axes are still attached.
  ZQ_Root *mapping = draw ? draw->get_HK_data_coordinate() : nullptr;
  attach_axis(x_axis_surrogate, graph->get_HK_x_axis(), mapping);
  attach_axis(y_axis_surrogate, graph->get_HK_y_axis(), mapping);
}

void HKE_SCGAS::HKE_show_single_template_tab() {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  // Must come before the button test below: HK_has_data_bounds would otherwise answer from limits
  // computed before the latest data change.
  if (graph_template) graph_template->HK_update_data_limits();
  HKE_update_axis_segment_titles();
  // The button is enabled only if the graph has a template and that template has data bounds, as
  // there is nothing to scale to without them.
  if (HK_Control_Qualifier *button = HKE_graph_behavior(update_graph_button))
    button->set_HK_control_enabled(graph_template && graph_template->HK_has_data_bounds() ? 1 : 0);
  HKE_install_x_axis_view(1);
  HKE_install_y_axis_view(1);
  // Updates last, after both views are in place and their controls are routed.
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->KOT_update_controls();
}

// Takes the axis names from the coordinate mapping's value writer, so the titles follow the
// coordinate system. Title 1 belongs to x and title 2 to y; an axis without a name keeps the title
// it has.
void HKE_SCGAS::HKE_update_axis_segment_titles() {
  if (!tab_menu_control) return;
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_data_coordinate() : nullptr;
  HK_Coordinate_Value_Writer *writer = mapping ? mapping->get_HK_coordinate_value_writer() : nullptr;
  if (!writer) return;
  if (writer->get_HK_x_axis_name()) tab_menu_control->HK_set_member_title_at_title(1, writer->get_HK_x_axis_name());
  if (writer->get_HK_y_axis_name()) tab_menu_control->HK_set_member_title_at_title(2, writer->get_HK_y_axis_name());
}

void HKE_SCGAS::HKE_update_graph(ZQ_Root *) {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  // The label is made once and then reused. Its text is set before HKE_begin_change, so that the
  // change opens with this label and not with one left by an earlier edit.
  if (!history_label) history_label = (new KOF_Widestring)->KOF_init_from_utf8("");
  history_label->KOF_set_from_utf8("Autoscale");
  HKE_begin_change();
  // The only step between begin and end, so the recorded change covers the autoscale alone. The
  // sub-inspectors are updated after the change is closed, since their axes may now show other
  // limits.
  graph_template->HK_autoscale();
  HKE_end_change();
  for (HKE_Editor_Surrogate *surrogate : {x_axis_surrogate, y_axis_surrogate})
    if (surrogate) surrogate->KOT_update_controls();
}

void HKE_SCGAS::install_view(HKE_Editor_Surrogate *current, HKE_Editor_Surrogate **installed, ZQ_Root *switch_outlet,
                             uint8_t release) {
  // A changed view brings other controls into the panel, so the flag is cleared and the key view
  // loop has to be built again.
  if (HKE_install_switch_view(current, installed, switch_outlet, release)) key_view_loop_built = 0;
  // The panel's controls for the axis's sub-inspector reach the current
  // one (its own layout, loaded late, bound them to itself), in the
  // formats its refresh gives them.
  if (!tab_host || !current) return;
  // Runs even if the view stayed the same, because a layout loaded since the last call may have
  // bound the controls to another sub-inspector. The control update comes after it so that it
  // reaches the controls now routed to current.
  tab_host->HKE_route_sub_inspector_controls();
  // (A host that is not hosted lets its registrations go on a refresh.)
  if (tab_host->get_HKE_is_hosted()) current->HKE_update_controls();
}

void HKE_SCGAS::HKE_install_x_axis_view(uint8_t release) {
  install_view(x_axis_surrogate, &installed_x_axis_surrogate, x_axis_switch_view, release);
}

void HKE_SCGAS::HKE_install_y_axis_view(uint8_t release) {
  install_view(y_axis_surrogate, &installed_y_axis_surrogate, y_axis_switch_view, release);
}

// ---- N-Y base ----

HKE_MCGAS *HKE_MCGAS::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_SCGAS::KOT_init_with_user_facility_index(facility, index);
  x_axis_index = y_axis_index = 0;
  x_grid_axis_index = y_grid_axis_index = 0;
  return this;
}

ZQ_Class *HKE_MCGAS::get_KOT_edited_class() { return HK_Multiple_Coordinate_Graph::KOF_class_record(); }

void HKE_MCGAS::HKE_bind_controls() {
  HKE_SCGAS::HKE_bind_controls();
  if (!control_registry) return;
  hke_gas_register(control_registry, "x_axis_index_pub", &x_axis_index_pub, "HKE_x_axis_index_changed:");
  hke_gas_register(control_registry, "y_axis_index_pub", &y_axis_index_pub, "HKE_y_axis_index_changed:");
}

void HKE_MCGAS::HKE_update_controls() {
  HKE_SCGAS::HKE_update_controls();
  // Testing the y pop-up is enough to decide for both; HKE_graph_popup then filters out an outlet
  // that gives no pop-up.
  if (!tab_host || !y_axis_index_pub || !tab_host->HKE_is_control_in_host(y_axis_index_pub)) return;
  for (ZQ_Root *outlet : {x_axis_index_pub, y_axis_index_pub})
    if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
}

KOF_Object_Array *HKE_MCGAS::HKE_x_axes() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  return graph ? graph->get_HK_x_axes() : nullptr;
}

KOF_Object_Array *HKE_MCGAS::HKE_y_axes() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  return graph ? graph->get_HK_y_axes() : nullptr;
}

// The subcoordinates run parallel to the y axes: the coordinate at position i belongs to y axis i.
// A graph without a draw part, or an index past the end, gives null.
ZQ_Root *HKE_MCGAS::HKE_coordinate_for_y_index(uint32_t y_index) {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  auto *draw = graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  return hke_gas_entry(draw ? draw->get_HK_subcoordinates() : nullptr, y_index);
}

// The base attaches first because validation reads the axes of the edited object. The indices
// survive from the previous graph and may not fit: y index 3 falls back to 0 on a graph with two y
// axes, provided position 0 holds an axis.
void HKE_MCGAS::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_SCGAS::KOT_attach_to_graphic(object);
  HKE_validate_axis_indices();
}

void HKE_MCGAS::HKE_validate_axis_indices() {
  x_axis_index = HKE_validated_axis_index(HKE_x_axes(), x_axis_index);
  y_axis_index = HKE_validated_axis_index(HKE_y_axes(), y_axis_index);
}

void HKE_MCGAS::HKE_attach_surrogates() {
  ZQ_Root *coordinate = HKE_coordinate_for_y_index(y_axis_index);
  // The x axis is attached with the coordinate of the selected y axis, because coordinates are
  // looked up by y index alone.
  attach_axis(x_axis_surrogate, hke_gas_entry(HKE_x_axes(), x_axis_index), coordinate);
  // The grid flag is set before attaching, and the index handlers do the same, so the
  // sub-inspector already knows it when the axis arrives.
  if (auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(y_axis_surrogate))
    y->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
  attach_axis(y_axis_surrogate, hke_gas_entry(HKE_y_axes(), y_axis_index), coordinate);
}

// The pop-ups are brought up to date last, after the base method has refreshed the data limits and
// installed both views.
void HKE_MCGAS::HKE_show_single_template_tab() {
  HKE_SCGAS::HKE_show_single_template_tab();
  HKE_update_x_axis_index_popup();
  HKE_update_y_axis_index_popup();
}

namespace {

void hke_gas_update_index_popup(ZQ_Root *outlet, KOF_Object_Array *axes, uint32_t selected, const char *axis) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  if (!popup) return;
  // The layout gives the pop-up no items: one per axis position, titled
  // with the axis and its number.
  if (popup->get_HK_item_count() != HK_MULTIPLE_GRAPH_TITLED_AXES) {
    popup->HK_remove_all_items();
    for (uint32_t i = 0; i < HK_MULTIPLE_GRAPH_TITLED_AXES; ++i) {
      ZQ_Ref<KOF_Widestring> title(
          (new KOF_Widestring)->KOF_init_from_utf8(std::string(axis) + " #" + std::to_string(i + 1)));
      popup->HK_add_item_with_title(title.get());
    }
  }
  // Runs until the pop-up has no further item. Positions without an axis are disabled, not
  // removed, so an item's index stays equal to the axis index, which the change handlers rely on:
  // axes {A, null, B} enable items 0 and 2 and disable the rest.
  for (uint32_t item = 0;; ++item) {
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) break;
    entry->set_HK_qualifier_enabled(hke_gas_entry(axes, item) ? 1 : 0);
  }
  popup->HK_select_item_at_index(selected);
}

}  // namespace

void HKE_MCGAS::HKE_update_x_axis_index_popup() {
  hke_gas_update_index_popup(x_axis_index_pub, HKE_x_axes(), x_axis_index, "X Axis");
}

void HKE_MCGAS::HKE_update_y_axis_index_popup() {
  hke_gas_update_index_popup(y_axis_index_pub, HKE_y_axes(), y_axis_index, "Y Axis");
}

void HKE_MCGAS::HKE_x_axis_index_changed(ZQ_Root *sender) {
  // A call without a sender reads the panel's own pop-up, so the method can also be called from
  // code.
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : x_axis_index_pub);
  if (!popup) return;
  x_axis_index = popup->get_HK_selected_index();
  // Changing the x axis leaves the coordinate alone: it still comes from the selected y index.
  ZQ_Root *coordinate = HKE_coordinate_for_y_index(y_axis_index);
  if (auto *x = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(x_axis_surrogate))
    x->set_HKE_is_grid_axis(x_axis_index == x_grid_axis_index);
  attach_axis(x_axis_surrogate, hke_gas_entry(HKE_x_axes(), x_axis_index), coordinate);
  if (x_axis_surrogate) x_axis_surrogate->KOT_update_controls();
}

void HKE_MCGAS::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  if (!popup) return;
  y_axis_index = popup->get_HK_selected_index();
  // Read after the index is stored, since each y axis has its own coordinate and the sub-inspector
  // needs the matching one.
  ZQ_Root *coordinate = HKE_coordinate_for_y_index(y_axis_index);
  if (auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(y_axis_surrogate))
    y->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
  attach_axis(y_axis_surrogate, hke_gas_entry(HKE_y_axes(), y_axis_index), coordinate);
  if (y_axis_surrogate) y_axis_surrogate->KOT_update_controls();
}

// ---- Mixed N-Y ----

HKE_MXGAS *HKE_MXGAS::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_MCGAS::KOT_init_with_user_facility_index(facility, index);
  x_scale_type = 1;
  y_scale_type = 1;
  return this;
}

HKE_MXGAS::~HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor() {
  // The current two point into the cache: the base releases nothing twice.
  x_axis_surrogate = nullptr;
  y_axis_surrogate = nullptr;
  // The cache owns every sub-inspector made here, shown or not, so each is released once through
  // its slot.
  for (HKE_Editor_Surrogate *&entry : cache) ZQ_RELEASE(entry);
}

// Only empties the cache. Sub-inspectors are made later, one scale type at a time, when cached is
// first asked for them; the current pair is cleared because it pointed into the cache.
void HKE_MXGAS::HKE_create_surrogates() {
  for (HKE_Editor_Surrogate *&entry : cache) ZQ_RELEASE(entry);
  x_axis_surrogate = nullptr;
  y_axis_surrogate = nullptr;
}

// Returns the sub-inspector in the slot, making it on first use. The pointer is borrowed and stays
// valid until the cache is released. The index is 0 for x and 1 for y.
HKE_Editor_Surrogate *HKE_MXGAS::cached(uint32_t slot, const char *class_name, const char *layout, uint32_t index) {
  if (!cache[slot]) {
    ZQ_Class *cls = hke_gas_class_named(class_name);
    HKE_Editor_Surrogate *made = cls ? HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, this, index)
                                     : nullptr;
    // The slot stays empty on failure, so the next request tries again.
    if (!made) return nullptr;
    cache[slot] = made;
    // A new sub-inspector goes through its whole setup at once: configure, load the layout into
    // the tab host, update, then leave the host view. It is put on display separately, by the
    // install methods.
    made->HKE_configure_controls();
    if (tab_host) {
      ZQ_Ref<KOF_String> name(KOF_new_string(layout));
      made->HKE_install_in_editor_view(tab_host, name.get());
    }
    made->HKE_update_controls();
    made->HKE_clear_host_view();
  }
  return cache[slot];
}

void HKE_MXGAS::HKE_read_axis_types() {
  auto *graph = dynamic_cast<HK_Graph *>(get_KOT_edited_object());
  auto *draw = graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  KOF_Object_Array *subcoordinates = draw ? draw->get_HK_subcoordinates() : nullptr;
  // The y type comes from the coordinate of the selected y axis, but the x type always from the
  // first coordinate, so choosing another y axis does not change the kind of x sub-inspector. With
  // no coordinates both types are 0.
  y_scale_type = hke_gas_scale_type(hke_gas_entry(subcoordinates, y_axis_index), "HK_y_scale_type");
  x_scale_type = hke_gas_scale_type(hke_gas_entry(subcoordinates, 0), "HK_x_scale_type");
}

namespace {

// An axis without an autoscaler shows no auto-scaler sub-inspector: the one
// shown before lets its axis go and shows so (its controls disabled and
// empty), so that the page's controls, still bound to it, neither show nor
// change that other axis.
void hke_gas_let_go(HKE_Editor_Surrogate *previous, HKE_Editor_Surrogate *current, HKE_Editor *host) {
  auto *scaler = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(previous);
  // Acts in one case: an auto-scaler sub-inspector gives way to something that is not one. Going
  // from linear to the stub lets the axis go; from linear to log, from the stub to linear, or no
  // change at all leaves everything as it is.
  if (!scaler || previous == current || dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(current)) return;
  scaler->HKE_attach_axis_coordinate_editor(nullptr, nullptr, host);
  scaler->KOT_update_controls();
}

}  // namespace

// The range test keeps the table index within 0 to 3: type 3 gives the date entry, while 0, 4 or a
// negative type gives the stub.
void HKE_MXGAS::HKE_choose_x_axis_surrogates() {
  const HKE_Gas_Cache_Entry &entry =
      x_scale_type >= 1 && x_scale_type <= 3 ? k_hke_gas_x_cache[x_scale_type] : k_hke_gas_x_cache[0];
  HKE_Editor_Surrogate *previous = x_axis_surrogate;
  x_axis_surrogate = cached(entry.slot, entry.class_name, entry.layout, 0);
  hke_gas_let_go(previous, x_axis_surrogate, this);
}

void HKE_MXGAS::HKE_choose_y_axis_surrogates() {
  // A y axis never shows the date sub-inspector.
  const HKE_Gas_Cache_Entry &entry =
      y_scale_type == 1 || y_scale_type == 2 ? k_hke_gas_y_cache[y_scale_type] : k_hke_gas_y_cache[0];
  // Saved before the assignment, because hke_gas_let_go compares the old sub-inspector with the
  // new one.
  HKE_Editor_Surrogate *previous = y_axis_surrogate;
  y_axis_surrogate = cached(entry.slot, entry.class_name, entry.layout, 1);
  hke_gas_let_go(previous, y_axis_surrogate, this);
}

// The types are read first, then the sub-inspectors chosen, then the N-Y base attaches. In another
// order the axes would be attached to the sub-inspectors of the previous scale types.
void HKE_MXGAS::HKE_attach_surrogates() {
  HKE_read_axis_types();
  HKE_choose_x_axis_surrogates();
  HKE_choose_y_axis_surrogates();
  HKE_MCGAS::HKE_attach_surrogates();
}

void HKE_MXGAS::HKE_show_single_template_tab() {
  HKE_read_axis_types();
  HKE_choose_x_axis_surrogates();
  HKE_choose_y_axis_surrogates();
  HKE_install_x_axis_view(1);
  HKE_install_y_axis_view(1);
  // The base method installs both views once more; finding them in place, it merely refreshes
  // them, then updates the controls and the index pop-ups.
  HKE_MCGAS::HKE_show_single_template_tab();
}

// Differs from the N-Y handler in that another y axis may have another scale type, so the
// sub-inspector itself may change: moving from a linear to a log axis swaps slot 5 for slot 6
// before the axis is attached.
void HKE_MXGAS::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  if (!popup) return;
  y_axis_index = popup->get_HK_selected_index();
  ZQ_Root *axis = hke_gas_entry(HKE_y_axes(), y_axis_index);
  ZQ_Root *coordinate = HKE_coordinate_for_y_index(y_axis_index);
  y_scale_type = hke_gas_scale_type(coordinate, "HK_y_scale_type");
  HKE_choose_y_axis_surrogates();
  // Passes 0 so that the outgoing sub-inspector keeps its selector manager; it stays in the cache
  // and may be shown again on the next change.
  HKE_install_y_axis_view(0);
  if (auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(y_axis_surrogate))
    y->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
  attach_axis(y_axis_surrogate, axis, coordinate);
  if (y_axis_surrogate) y_axis_surrogate->KOT_update_controls();
  // Installing a different view cleared the flag, so the loop is rebuilt here. When the view
  // stayed the same and the loop was already built, this is skipped.
  if (!key_view_loop_built) {
    HKE_build_key_view_loop();
    key_view_loop_built = 1;
  }
}

// Has C linkage, so it can be found by its plain name. Modes other than 1 do nothing.
extern "C" void HKE_graph_auto_scaler_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_gas_class_ready = true;
}

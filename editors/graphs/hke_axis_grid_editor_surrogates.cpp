/*
 * Runs the inspector controls for one grid graphic: it shows the grid's line settings in buttons,
 * pop-ups, wells and fields, and writes changed ones back. A host sets the axis orientation first
 * and then attaches a grid, since attaching reads the orientation to choose the axis name for undo
 * titles. Line edits check the sender and value, then write to the grid's draw part between
 * HKE_begin_change and HKE_end_change. A refused value is reported and its field rewritten from
 * the model. Snapping is kept in the graph's readout and derived from the grid source and the
 * minor line count.
 */
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_grid.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Axis_Grid_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Axis_Grid_Editor_Surrogate, HKE_Axis_Grid_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Log_Axis_Grid_Editor_Surrogate, HKE_Axis_Grid_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Axis_Grid_Editor_Surrogate, HKE_Axis_Grid_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_grid_class_ready{false};
std::atomic<bool> hke_linear_grid_class_ready{false};
std::atomic<bool> hke_log_grid_class_ready{false};
std::atomic<bool> hke_date_grid_class_ready{false};

using HKE_Grid_Outlet = ZQ_Root *HKE_Axis_Grid_Editor_Surrogate::*;
using HKE_AGS = HKE_Axis_Grid_Editor_Surrogate;

// Ties a control name to the outlet member it belongs to and the action it sends. The outlet is a
// pointer to member, so one constant table serves any surrogate object; HKE_bind_controls turns it
// into an address with this->*outlet.
struct HKE_Grid_Control_Entry {
  const char *name;
  HKE_Grid_Outlet outlet;
  const char *action;  // nil: the control sends nothing
};

// The registrations in binding order.
const HKE_Grid_Control_Entry k_hke_grid_controls[] = {
    {"does_draw_subgrid_button", &HKE_AGS::draws_subgrid_button, "HKE_subgrid_lines_changed:"},
    {"subgrid_dash_pattern_type_pub", &HKE_AGS::subgrid_dash_popup, "HKE_subgrid_lines_changed:"},
    {"subgrid_count_text_field", &HKE_AGS::subgrid_count_field, "HKE_subgrid_count_changed:"},
    {"does_draw_grid_button", &HKE_AGS::draws_grid_button, "HKE_grid_lines_changed:"},
    {"grid_dash_pattern_type_pub", &HKE_AGS::grid_dash_popup, "HKE_grid_lines_changed:"},
    {"grid_count_text_field", &HKE_AGS::grid_count_field, nullptr},
    {"is_grid_enabled_button", &HKE_AGS::grid_enabled_button, "HKE_grid_enabled_changed:"},
    {"grid_color_well", &HKE_AGS::grid_color_well, "HKE_grid_color_changed:"},
    {"subgrid_color_well", &HKE_AGS::subgrid_color_well, "HKE_grid_color_changed:"},
    {"grid_width_text_field", &HKE_AGS::grid_width_field, "HKE_grid_width_changed:"},
    {"subgrid_width_text_field", &HKE_AGS::subgrid_width_field, "HKE_grid_width_changed:"},
    {"does_draw_grid_crosshair_button", &HKE_AGS::grid_crosshair_button, nullptr},
    {"grid_crosshair_color_well", &HKE_AGS::grid_crosshair_color_well, nullptr},
    {"does_scroll_grid_crosshair_button", &HKE_AGS::scroll_crosshair_button, nullptr},
};

constexpr size_t k_hke_grid_control_count = sizeof k_hke_grid_controls / sizeof k_hke_grid_controls[0];

// Copies the table's names into a list that ends in nil. The array is one longer than the table
// and starts out zeroed, so with the 14 rows above names[14] stays nil and marks the end for a
// reader that is given no length.
struct HKE_Grid_Name_List {
  const char *names[k_hke_grid_control_count + 1] = {};
  HKE_Grid_Name_List() {
    for (size_t i = 0; i < k_hke_grid_control_count; ++i) names[i] = k_hke_grid_controls[i].name;
  }
};

// The list is a function static, built on the first call and kept until the program ends, so the
// pointer handed out by HKE_axis_grid_registration_names stays valid.
const HKE_Grid_Name_List &hke_grid_name_list() {
  static const HKE_Grid_Name_List list;
  return list;
}

// The two elements of dash items 2 to 14.
const float k_hke_grid_dash_patterns[13][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2},
                                               {3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 4}, {5, 5}};

// Finds the readout that holds the graph's snapping. It answers nil when there is no editor, no
// edit part or an edit part that is not an HK_Graph_Edit, and callers take nil to mean that there
// is no snapping to show or change.
HK_Position_Readout *hke_grid_unit_scale(HKE_Graphic_Editor *editor) {
  auto *edit = dynamic_cast<HK_Graph_Edit *>(editor ? editor->get_HKE_edit_part() : nullptr);
  return edit ? edit->get_HK_unit_scale() : nullptr;
}

void hke_grid_end_panel(ZQ_Root *outlet) {
  if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->HK_end_panel_session();
}

void hke_grid_show_state(ZQ_Root *outlet, uint8_t state) {
  if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

}  // namespace

// Works back from a dash array to a pop-up item. The undrawn case is tested first, so lines that
// are off give 0 even when they still carry a dash. The result must agree with the table behind
// HKE_grid_dash_pattern_of_item, or an item the user chose would come back as another one.
uint32_t HKE_grid_dash_item_of(uint8_t drawn, HK_Graphic_Attributes *attributes) {
  if (!drawn) return 0;
  KOF_Float_Array *dash = attributes ? attributes->get_HK_line_dash() : nullptr;
  if (!dash || dash->length == 0) return 1;
  const float first = dash->elements[0];
  // A one-element dash stands for an equal dash and gap, so {3} is read as {3, 3} and gives item
  // 12.
  const float second = dash->length > 1 ? dash->elements[1] : first;
  // Halves round up, so 1.5 gives 2. The rounded value is kept in double and checked before the
  // cast below, because converting a negative, huge or non-finite number to uint32_t is undefined.
  const double rounded = std::floor(static_cast<double>(first) + 0.5);
  // A pattern no item stands for selects none.
  if (!std::isfinite(rounded) || rounded < 0 || rounded > HKE_GRID_DASH_ITEM_COUNT) return HKE_GRID_DASH_ITEM_COUNT;
  const auto a = static_cast<uint32_t>(rounded);
  // The items run in blocks by the second element: 1 gives items 2 to 6, 2 gives items 7 to 11,
  // and the equal pairs from 3 to 5 give items 12 to 14. So {3, 1} is 3 + 1 = 4, {3, 2} is 3 + 6 =
  // 9 and {4, 4} is 4 + 9 = 13.
  const uint32_t item = second == 1.0f ? a + 1 : second == 2.0f ? a + 6 : a + 9;
  return item < HKE_GRID_DASH_ITEM_COUNT ? item : HKE_GRID_DASH_ITEM_COUNT;
}

// The table starts at item 2, so item 9 reads row 7, which is {3, 2}. Items 0 and 1 have no
// pattern; for them, and for an item past the table, the caller's array is left as it was.
bool HKE_grid_dash_pattern_of_item(uint32_t item, float pattern[2]) {
  if (item < 2 || item >= HKE_GRID_DASH_ITEM_COUNT || !pattern) return false;
  pattern[0] = k_hke_grid_dash_patterns[item - 2][0];
  pattern[1] = k_hke_grid_dash_patterns[item - 2][1];
  return true;
}

const char *const *HKE_axis_grid_registration_names() { return hke_grid_name_list().names; }

// ---- Life ----

HKE_Axis_Grid_Editor_Surrogate *HKE_Axis_Grid_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                         uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Mode 1 is not the one KOT_update_controls acts on, so a new surrogate ignores refreshes until
  // its host sets HKE_GRID_REFRESH_CONTROLS. Orientation 0 means neither axis: no name is read and
  // no snapping is touched. A name from an earlier init is kept, since the destructor releases
  // just one.
  refresh_mode = 1;
  axis_orientation = 0;
  if (!axis_name) axis_name = (new KOF_Widestring)->KOF_init_from_utf8("");
  return this;
}

HKE_Axis_Grid_Editor_Surrogate::~HKE_Axis_Grid_Editor_Surrogate() { ZQ_RELEASE(axis_name); }

void HKE_Axis_Grid_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The registry gets the address of the outlet member, not its present value, so the member can
  // be filled after this call; the surrogate has to stay alive as long as the registry may write
  // there. A row without an action registers a nil selector.
  for (const HKE_Grid_Control_Entry &entry : k_hke_grid_controls)
    registry->KOI_register_component_length_outlet_action(
        entry.name, static_cast<uint32_t>(std::strlen(entry.name)), &(this->*entry.outlet),
        entry.action ? KOF_selector_from_name(entry.action) : nullptr);
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // The subgrid count field stands for the whole group: when it is absent or not shown in this
  // host, none of the four fields is formatted and the walk to the shared formatters is spared.
  if (!host || !subgrid_count_field || !host->HKE_is_view_in_host(subgrid_count_field)) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *integer = edit ? edit->get_KOT_integer_formatter() : nullptr;
  ZQ_Root *number = edit ? edit->get_KOT_number_formatter() : nullptr;
  // When the chain from the user facility to the edit object breaks off, the shared formatter is
  // nil and the field is given the one it already has. Counts use the integer formatter, widths
  // the number formatter.
  auto format = [&](ZQ_Root *outlet, ZQ_Root *formatter) {
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font,
                                                      formatter ? formatter : field->get_KOI_formatter());
  };
  format(subgrid_count_field, integer);
  format(grid_count_field, integer);
  format(grid_width_field, number);
  format(subgrid_width_field, number);
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  for (ZQ_Root *field : {subgrid_count_field, grid_count_field, grid_width_field, subgrid_width_field})
    HKE_append_key_view(list, field);
}

void HKE_Axis_Grid_Editor_Surrogate::KOT_update_controls() {
  if (refresh_mode != HKE_GRID_REFRESH_CONTROLS) return;
  HKE_update_subgrid_lines_controls();
  HKE_update_grid_lines_controls();
  // Snapping is read from the graph's readout and not from grid_draw, so this button is refreshed
  // even for a grid without a draw part.
  hke_grid_show_state(grid_enabled_button, HKE_snapping_state());
  HKE_show_subgrid_count();
  HKE_show_grid_count();
  if (grid_draw) {
    HK_Graphic_Attributes *major = grid_draw->get_HK_major_line_style();
    HK_Graphic_Attributes *minor = grid_draw->get_HK_minor_line_style();
    if (HK_Color_Well_Behavior *well = HKE_graph_color_well(grid_color_well); well && major)
      well->set_HK_color(major->get_HK_stroke_color());
    if (HK_Color_Well_Behavior *well = HKE_graph_color_well(subgrid_color_well); well && minor)
      well->set_HK_color(minor->get_HK_stroke_color());
  }
  HKE_show_grid_widths();
}

// The color panel sessions are ended while the graphic is still attached, and the base class
// detaches afterwards. KOT_release_edit_part ends the same three, so a further color well needs a
// line in both methods.
void HKE_Axis_Grid_Editor_Surrogate::KOT_detach_from_graphic() {
  hke_grid_end_panel(grid_color_well);
  hke_grid_end_panel(subgrid_color_well);
  hke_grid_end_panel(grid_crosshair_color_well);
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Axis_Grid_Editor_Surrogate::KOT_release_edit_part() {
  hke_grid_end_panel(grid_color_well);
  hke_grid_end_panel(subgrid_color_well);
  hke_grid_end_panel(grid_crosshair_color_well);
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// Casts of nil or of another type give nil, and the displays and actions test the draw and source
// parts before they use them. The pointers are borrowed, so the host has to attach again when the
// grid or its parts are replaced.
void HKE_Axis_Grid_Editor_Surrogate::HKE_attach_grid_coordinate_editor(ZQ_Root *grid_graphic, ZQ_Root *mapping,
                                                                      HKE_Editor *host) {
  set_HKE_host_editor(host);
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  graph = host ? dynamic_cast<KOT_Graphic_Master *>(host->get_KOT_edited_object()) : nullptr;
  grid = dynamic_cast<KOT_Graphic_Master *>(grid_graphic);
  grid_source = grid ? grid->source_part : nullptr;
  grid_draw = grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr;
  grid_edit = grid ? grid->get_KOT_edit_part() : nullptr;
  data_coordinate = dynamic_cast<HK_Coordinate_Mapping *>(mapping);
  undo_title = graph_editor ? graph_editor->get_HKE_history_label() : nullptr;
  // The orientation has to be set before this point: with 0 the old text stays and undo titles
  // would carry it. The name is copied, because axis_name is owned here and must not depend on the
  // writer's string.
  if ((axis_orientation == 1 || axis_orientation == 2) && data_coordinate && axis_name) {
    if (HK_Coordinate_Value_Writer *writer = data_coordinate->get_HK_coordinate_value_writer()) {
      KOF_Widestring *name = axis_orientation == 1 ? writer->get_HK_x_axis_name() : writer->get_HK_y_axis_name();
      if (name) axis_name->KOF_widestring_copy_from(name);
    }
  }
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_begin_change() {
  if (graph_editor) graph_editor->HKE_begin_change();
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_end_change() {
  if (graph_editor) graph_editor->HKE_end_change();
}

void HKE_Axis_Grid_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_graph_report(get_KOT_user_facility(), message, view);
}

// ---- Displays ----

void HKE_Axis_Grid_Editor_Surrogate::show_lines(bool major) {
  if (!grid_draw) return;
  // Shows one kind of line in the control the panel has. A bound button takes precedence and shows
  // just drawn or not; the pop-up is used when there is no button, and there item 0 covers the
  // undrawn case.
  const uint8_t drawn = major ? grid_draw->get_HK_draws_grids() : grid_draw->get_HK_draws_minor_lines();
  ZQ_Root *button = major ? draws_grid_button : draws_subgrid_button;
  if (button) {
    hke_grid_show_state(button, drawn);
    return;
  }
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(major ? grid_dash_popup : subgrid_dash_popup);
  if (!popup) return;
  popup->HK_select_item_at_index(HKE_grid_dash_item_of(
      drawn, major ? grid_draw->get_HK_major_line_style() : grid_draw->get_HK_minor_line_style()));
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_update_grid_lines_controls() { show_lines(true); }
void HKE_Axis_Grid_Editor_Surrogate::HKE_update_subgrid_lines_controls() { show_lines(false); }

void HKE_Axis_Grid_Editor_Surrogate::HKE_show_grid_count() {
  KOI_Control *field = HKE_graph_field(grid_count_field);
  auto *source = dynamic_cast<HK_Grid_Source *>(grid_source);
  if (!field || !source) return;
  // The count is not stored anywhere: it is worked out from the first line, the last line and the
  // increment, so it has to be shown again after one of those three changes.
  field->KOI_update_to_unsigned_value(HKE_graph_run_count(
      source->get_HK_first_grid_line(), source->get_HK_last_grid_line(), source->get_HK_grid_line_increment()));
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_show_subgrid_count() {
  KOI_Control *field = HKE_graph_field(subgrid_count_field);
  if (field && grid_draw) field->KOI_update_to_unsigned_value(grid_draw->get_HK_minor_line_count());
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_show_grid_widths() {
  if (!grid_draw) return;
  HK_Graphic_Attributes *major = grid_draw->get_HK_major_line_style();
  HK_Graphic_Attributes *minor = grid_draw->get_HK_minor_line_style();
  if (KOI_Control *field = HKE_graph_field(grid_width_field); field && major)
    field->KOI_update_to_float_value(major->get_HK_line_width());
  if (KOI_Control *field = HKE_graph_field(subgrid_width_field); field && minor)
    field->KOI_update_to_float_value(minor->get_HK_line_width());
}

uint8_t HKE_Axis_Grid_Editor_Surrogate::HKE_snapping_state() {
  HK_Position_Readout *scale = hke_grid_unit_scale(graph_editor);
  if (!scale) return 0;
  if (axis_orientation == 1) return scale->get_HK_x_snapping();
  if (axis_orientation == 2) return scale->get_HK_y_snapping();
  return 0;
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_update_snap_grid() {
  auto *source = dynamic_cast<HK_Grid_Source *>(grid_source);
  HK_Position_Readout *scale = hke_grid_unit_scale(graph_editor);
  if (!source || !grid_draw || !scale) return;
  const double first = source->get_HK_first_grid_line();
  const double increment = source->get_HK_grid_line_increment();
  // A grid that cannot be counted keeps the snapping it has.
  if (increment == 0 || !std::isfinite(increment) || !std::isfinite(first)) return;
  // The minor lines cut each interval into one more part than there are lines: an increment of 10
  // with 4 minor lines gives a snap step of 10 / 5 = 2, and with none the step is 10. Adding 1.0
  // in double keeps the divisor from wrapping round to zero.
  const double step = increment / (static_cast<double>(grid_draw->get_HK_minor_line_count()) + 1.0);
  if (axis_orientation == 1) {
    scale->set_HK_x_grid_origin(first);
    scale->set_HK_x_major_step(increment);
    scale->set_HK_x_snap_step(step);
  } else if (axis_orientation == 2) {
    scale->set_HK_y_grid_origin(first);
    scale->set_HK_y_major_step(increment);
    scale->set_HK_y_snap_step(step);
  }
}

// ---- Actions ----

void HKE_Axis_Grid_Editor_Surrogate::apply_lines(ZQ_Root *sender, bool major) {
  if (!grid_draw) return;
  ZQ_Root *button = major ? draws_grid_button : draws_subgrid_button;
  ZQ_Root *popup_outlet = major ? grid_dash_popup : subgrid_dash_popup;
  const bool from_button = HKE_graph_is_sender(sender, button);
  const bool from_popup = !from_button && HKE_graph_is_sender(sender, popup_outlet);
  // A sender that is neither control leaves before an undo title is written or a change is begun.
  if (!from_button && !from_popup) return;
  HKE_graph_compose_title(undo_title, axis_name, major ? " Grid Dash Type" : " Subgrid Dash Type");
  HKE_begin_change();
  auto set_drawn = [&](uint8_t drawn) {
    major ? grid_draw->set_HK_draws_grids(drawn) : grid_draw->set_HK_draws_minor_lines(drawn);
  };
  if (from_button) {
    set_drawn(HKE_graph_button_state(button));
  } else if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(popup_outlet)) {
    const uint32_t item = popup->get_HK_selected_index();
    HK_Graphic_Attributes *attributes =
        major ? grid_draw->get_HK_major_line_style() : grid_draw->get_HK_minor_line_style();
    KOF_Float_Array *dash = attributes ? attributes->get_HK_line_dash() : nullptr;
    float pattern[2] = {};
    // Item 0 turns drawing off and leaves the dash alone, so the pattern is still there when the
    // lines come back. Item 1 empties the dash, which reads back as solid. Items 2 to 14 write
    // both elements into the style's own array, in place. Another index changes nothing.
    if (item == 0) {
      set_drawn(0);
    } else if (item == 1) {
      set_drawn(1);
      if (dash) dash->KOF_remove_all_elements();
    } else if (HKE_grid_dash_pattern_of_item(item, pattern)) {
      set_drawn(1);
      if (dash) dash->KOF_float_array_copy_elements_count(pattern, 2);
    }
  }
  HKE_end_change();
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_grid_lines_changed(ZQ_Root *sender) { apply_lines(sender, true); }
void HKE_Axis_Grid_Editor_Surrogate::HKE_subgrid_lines_changed(ZQ_Root *sender) { apply_lines(sender, false); }

void HKE_Axis_Grid_Editor_Surrogate::HKE_subgrid_count_changed(ZQ_Root *sender) {
  (void)sender;
  KOI_Control *field = HKE_graph_field(subgrid_count_field);
  if (!field || !grid_draw) return;
  const uint32_t count = field->KOI_unsigned_value();
  // UINT32_MAX is taken as text that is not a whole number, and is tested first because it would
  // also count as too large. So 0 and 20 are accepted, and 21 gets the range message.
  const char *refused = count == UINT32_MAX                ? "Subgrid count must be a valid positive whole number.\n"
                        : count > HKE_GRID_MAXIMUM_SUBGRIDS ? "Subgrid count must be between 0 and 20 inclusive.\n"
                                                            : nullptr;
  if (refused) {
    report(refused, subgrid_count_field);
    HKE_show_subgrid_count();
    return;
  }
  HKE_graph_compose_title(undo_title, axis_name, " Subgrid Count");
  HKE_begin_change();
  // The count is stored before HKE_update_snap_grid runs, because that method reads it back from
  // grid_draw to find the snap step.
  grid_draw->set_HK_minor_line_count(count);
  HKE_update_snap_grid();
  grid_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_grid_enabled_changed(ZQ_Root *sender) {
  HK_Position_Readout *scale = hke_grid_unit_scale(graph_editor);
  if (!scale) return;
  const uint8_t state = HKE_graph_button_state(sender ? sender : grid_enabled_button);
  // The state goes straight to the readout for the grid's own axis; with neither axis the method
  // stops here. The snap grid is refreshed afterwards, so the origin and steps match the grid as
  // it is now.
  if (axis_orientation == 1)
    scale->set_HK_x_snapping(state);
  else if (axis_orientation == 2)
    scale->set_HK_y_snapping(state);
  else
    return;
  HKE_update_snap_grid();
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_grid_color_changed(ZQ_Root *sender) {
  if (!grid_draw) return;
  const bool major = HKE_graph_is_sender(sender, grid_color_well);
  if (!major && !HKE_graph_is_sender(sender, subgrid_color_well)) return;
  HK_Color_Well_Behavior *well = HKE_graph_color_well(major ? grid_color_well : subgrid_color_well);
  HK_Graphic_Attributes *attributes =
      major ? grid_draw->get_HK_major_line_style() : grid_draw->get_HK_minor_line_style();
  if (!well || !attributes) return;
  const uint32_t kind = well->get_HK_event_kind();
  // The title is written for these two event kinds; for others the buffer keeps its text while the
  // color is still copied, so the later steps of one gesture run under the title of its start.
  if (kind == 1 || kind == 112) HKE_graph_compose_title(undo_title, axis_name, major ? " Grid Color" : " Subgrid Color");
  HKE_begin_change();
  if (attributes->get_HK_stroke_color()) well->HK_get_color(attributes->get_HK_stroke_color());
  HKE_end_change();
}

void HKE_Axis_Grid_Editor_Surrogate::HKE_grid_width_changed(ZQ_Root *sender) {
  if (!grid_draw) return;
  const bool major = HKE_graph_is_sender(sender, grid_width_field);
  if (!major && !HKE_graph_is_sender(sender, subgrid_width_field)) return;
  ZQ_Root *outlet = major ? grid_width_field : subgrid_width_field;
  KOI_Control *field = HKE_graph_field(outlet);
  if (!field) return;
  const float width = field->KOI_float_value();
  // The texts are the system's own, "a greater" included.
  const char *refused = !std::isfinite(width)
                            ? (major ? "Grid width must be a valid decimal number.\n"
                                     : "Subgrid width must be a valid decimal number.\n")
                        : width <= 0.0f ? (major ? "Grid width must be a greater than 0.\n"
                                                 : "Subgrid width must be a greater than 0.\n")
                                        : nullptr;
  if (refused) {
    report(refused, outlet);
    HKE_show_grid_widths();
    return;
  }
  HK_Graphic_Attributes *attributes =
      major ? grid_draw->get_HK_major_line_style() : grid_draw->get_HK_minor_line_style();
  HKE_graph_compose_title(undo_title, axis_name, major ? " Grid Width" : " Subgrid Width");
  HKE_begin_change();
  if (attributes) attributes->set_HK_line_width(width);
  HKE_end_change();
}

// ---- Variants ----

void HKE_Linear_Axis_Grid_Editor_Surrogate::HKE_update_snap_grid() {
  // The source is asked by selector before the base method runs, so a source without grid lines
  // leaves the readout's origin and steps unchanged.
  if (!grid_source || !grid_source->KOF_responds_to_selector(KOF_selector_from_name("get_HK_first_grid_line")))
    return;
  HKE_Axis_Grid_Editor_Surrogate::HKE_update_snap_grid();
}

void HKE_Linear_Axis_Grid_Editor_Surrogate::HKE_show_grid_count() {
  HKE_Axis_Grid_Editor_Surrogate::HKE_show_grid_count();
}

void HKE_Log_Axis_Grid_Editor_Surrogate::HKE_update_snap_grid() {
  HKE_Axis_Grid_Editor_Surrogate::HKE_update_snap_grid();
}

void HKE_Log_Axis_Grid_Editor_Surrogate::HKE_show_grid_count() {
  HKE_Axis_Grid_Editor_Surrogate::HKE_show_grid_count();
}

void HKE_Date_Axis_Grid_Editor_Surrogate::HKE_show_grid_count() {
  KOI_Control *field = HKE_graph_field(grid_count_field);
  auto *source = dynamic_cast<HK_Date_Grid_Source *>(grid_source);
  if (!field || !source) return;
  // The count is the length of the source's date list, not a run worked out from a first line, a
  // last line and an increment; a nil list shows 0.
  KOF_Object_Array *dates = source->get_HK_grid_dates();
  field->KOI_update_to_unsigned_value(dates ? dates->length : 0);
}

extern "C" void HKE_axis_grid_editor_surrogate_class_setup(int32_t mode) {
  // Setup builds the name list ahead of its first reader, and a later call just returns it. A mode
  // other than 1 does nothing.
  if (mode == 1) {
    hke_grid_class_ready = true;
    (void)hke_grid_name_list();
  }
}
extern "C" void HKE_linear_axis_grid_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_linear_grid_class_ready = true;
}
extern "C" void HKE_log_axis_grid_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_log_grid_class_ready = true;
}
extern "C" void HKE_date_axis_grid_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_date_grid_class_ready = true;
}

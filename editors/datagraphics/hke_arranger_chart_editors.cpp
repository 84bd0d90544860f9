// The arranger inspectors of bar and column charts and of pie charts.
#include "editors/datagraphics/hke_arranger_editors.h"
#include "editors/datagraphics/hke_arranger_legend_editors.h"
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "editors/datagraphics/hke_arranger_editors_internal.h"

// ---- Bar and column charts ----

ZQ_DEFINE_CLASS(HKE_Bar_Chart_Arranger_Editor, HKE_Arranger_Editor, {}, {})

namespace {

// Half of a plain percent factor, because the listing stores half the bar's width: 80 typed is
// stored as 0.4, and 0.4 is shown as 80 again.
constexpr double k_hke_bar_width_scale = 0.005;   // percent shown → stored fraction

// The offset is stored whole, not halved, so this is the plain percent factor: -25 typed is stored
// as -0.25.
constexpr double k_hke_bar_offset_scale = 0.01;

// Compared with the event kind of both the bar steppers and the colour wells, to find where a new
// step begins.
constexpr uint32_t k_hke_bar_mouse_down_event = 1;

constexpr uint32_t k_hke_bar_key_down_event = 111;

constexpr uint32_t k_hke_bar_color_panel_event = 112;

const char k_hke_bar_width_invalid[] = "The width must be a valid positive decimal percentage typically less than 100.0.\n";

const char k_hke_bar_width_not_positive[] = "The width must be positive and greater than 0.\n";

const char k_hke_bar_offset_invalid[] =
    "The offset must be a valid decimal percentage typically between -100 and 100.0.\n";

// Gives null for a null arranger and for one of another kind. The methods below depend on that to
// return early when the edited graphic has no bar chart.
HK_Bar_Chart_Listing *hke_bar_listing(KOT_Arranger *arranger) { return dynamic_cast<HK_Bar_Chart_Listing *>(arranger); }

// Gives null when the outlet is unset or is no stepper, so callers treat the stepper as optional.
// The pie editor uses it too.
HK_Stepper_Behavior *hke_bar_stepper(ZQ_Root *outlet) { return dynamic_cast<HK_Stepper_Behavior *>(outlet); }

// The field's number; NaN when its text is no number.
double hke_bar_field_number(ZQ_Root *field) {
  // Reads the whole text or nothing: "12 %" gives 12, while "12abc" and an empty field give NaN.
  // The percent sign is skipped and not applied, so scaling is left to the caller.
  std::string text = hke_arranger_text_of(HK_outlet_text(field));
  const char *start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  char *end = nullptr;
  // strtod also accepts words such as "inf" and "nan", which is why the callers test the result
  // with std::isfinite. The decimal separator it expects follows the C locale.
  const double value = std::strtod(start, &end);
  // An unmoved end pointer means that no digits were read. Without this test, blank text would
  // pass as 0.
  if (end == start) return std::nan("");
  while (*end == ' ' || *end == '\t' || *end == '%') ++end;
  // Anything left after the trailing blanks and percent signs makes the entry invalid.
  return *end ? std::nan("") : value;
}

// Shows a message at the given view through the application companion. If the facility or its
// companion is missing, the message is dropped without a sign, so callers must restore their field
// themselves.
void hke_bar_report(ZQ_Root *facility_object, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

// The chart arrangers' label type popup: item 1 label values, 2 label
// texts, any other none (0).
uint32_t hke_chart_label_type(uint32_t item) { return item == 1 || item == 2 ? item : 0; }

// The label type pop-up (item = label type: the row's label text, its row
// number, its value) and the editor restriction pop-up (below) get their
// items once.
void hke_chart_fill_item_popups(ZQ_Root *label_type_popup, ZQ_Root *restriction_popup) {
  // The position in this list is the number stored as the label type, so reordering the entries
  // would change what existing charts show.
  static const HK_Popup_Entry label_types[] = {{"Label Text", 1, 0}, {"Row Number", 1, 0}, {"Value", 1, 0}};
  static const HK_Popup_Entry restrictions[] = {{"All", 1, 0}, {"Labels", 1, 0}, {"Shapes", 1, 0}};
  const struct {
    ZQ_Root *outlet;
    const HK_Popup_Entry *entries;
  } popups[] = {{label_type_popup, label_types}, {restriction_popup, restrictions}};
  // A pop-up that already holds three items is left alone, so showing the tab again doesn't
  // rebuild it. An unset outlet is skipped. If an entry is added to either list, the 3 in the test
  // and in the fill call must change with it.
  for (const auto &entry : popups)
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(entry.outlet); popup && popup->get_HK_item_count() != 3)
      HK_outlet_fill_popup(entry.outlet, entry.entries, 3);
}

// The editor restriction popup: item 1 the labels, 2 the shapes, 0 all.
uint32_t hke_chart_restriction_item(uint32_t target) {
  // A target that is neither labels nor shapes is shown as item 0.
  return target == HK_CHART_TARGET_LABELS ? 1 : target == HK_CHART_TARGET_SHAPES ? 2 : 0;
}
// Inverse of hke_chart_restriction_item for items 0 to 2. Any other item, such as a "no selection"
// number, falls back to all.
uint32_t hke_chart_restriction_target(uint32_t item) {
  return item == 1 ? HK_CHART_TARGET_LABELS : item == 2 ? HK_CHART_TARGET_SHAPES : HK_CHART_TARGET_ALL;
}

// A colour well's event that starts a new fill colour step.
bool hke_chart_fill_color_step(HK_Color_Well_Behavior *well) {
  // Other event kinds count as a continuation, and the action name set earlier is kept.
  const uint32_t kind = well->get_HK_event_kind();
  return kind == k_hke_bar_color_panel_event || kind == k_hke_bar_mouse_down_event;
}

// Both editors call this before the base class lets go of the graphic or the edit part, so that an
// open colour panel isn't left tied to a chart that is no longer edited. An unset outlet is
// ignored.
void hke_chart_end_color_session(ZQ_Root *fill_color_well) {
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(fill_color_well)) well->HK_end_panel_session();
}

}  // namespace

// Frame for a single change to a listing: name the action, begin, run step, then close. With
// finish true it closes through HKE_finish_arranger_change, with false through HKE_end_change
// alone. The bar callers below pass true and the pie callers false.
template <class Listing, class Step>
void HKE_Arranger_Editor::change_chart(Listing *listing, const char *title, bool finish, Step step) {
  // Returning before the name is set means that a missing chart leaves no stray action name
  // behind.
  if (!listing) return;
  set_action_name(title);
  HKE_begin_change();
  // The listing must be changed between the begin and the end call, so step should do nothing but
  // store the new value.
  step(listing);
  if (finish) HKE_finish_arranger_change();
  else HKE_end_change();
}

// Shared by both chart kinds. The caller passes the listing's own colour setter as store, because
// the two listings name it differently.
template <class Listing>
void HKE_Arranger_Editor::change_chart_fill_color(Listing *listing, ZQ_Root *sender,
                                                  void (Listing::*store)(KOT_Color_Value *)) {
  auto *well = dynamic_cast<HK_Color_Well_Behavior *>(sender);
  if (!listing || !well) return;
  // Just the naming depends on the event kind. The begin and end calls below run for every event
  // the well sends.
  if (hke_chart_fill_color_step(well)) set_action_name("Fill Color");
  // Read before the change begins, since it decides below which setter receives the colour.
  const uint32_t color_index = listing->get_HK_color_source();
  HKE_begin_change();
  // The well copies its colour into this new object, so the listing isn't handed an object that
  // belongs to the well.
  ZQ_Ref<KOT_Color_Value> color(static_cast<KOT_Color_Value *>((new KOT_Color_Value)->KOF_init()));
  well->HK_get_color(color.get());
  // Colour source 0 sends the colour through HK_apply_fill_color. For any other source it goes to
  // the plain setter passed in store.
  if (color_index == 0) listing->HK_apply_fill_color(color.get());
  else (listing->*store)(color.get());
  HKE_end_change();
}

HKE_Bar_Chart_Arranger_Editor *HKE_Bar_Chart_Arranger_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                  uint32_t index) {
  HKE_Arranger_Editor::KOT_init_with_user_facility_index(facility, index);
  // Set after the base initialiser has run, so a default given there can't overwrite it. It lets
  // the x column of a bar chart be a text column, which suits category names.
  allows_text_x_columns = 1;
  return this;
}

KOT_Editor_Information *HKE_Bar_Chart_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Bar_Chart_Arranger_Editor", 0);
}

KOF_String *HKE_Bar_Chart_Arranger_Editor::HKE_overview_template_name() {
  // Made on the first call and kept from then on. Callers all get the same string and must not
  // release it as their own.
  static KOF_String *name = KOF_new_string("HKDE_Bar_Chart_Arranger_Overview");
  return name;
}

// Must name the same class that hke_bar_listing casts to, or the editor would be matched with
// arrangers that its methods then ignore.
ZQ_Class *HKE_Bar_Chart_Arranger_Editor::arranger_class() { return HK_Bar_Chart_Listing::KOF_class_record(); }

void HKE_Bar_Chart_Arranger_Editor::HKE_bind_controls() {
  HKE_Arranger_Editor::HKE_bind_controls();
  // The base class binds its own controls first. Without a registry there is nowhere to add these,
  // and the outlets stay unset, which the code below allows for.
  if (!control_registry) return;
  // Each row holds a control's name, the member that receives it and the action it sends. A field
  // and its stepper share one action, so the handler has to tell them apart by the sender.
  const HKE_Control_Binding controls[] = {
      {"bar_chart_type_pub", &bar_chart_type_popup, "HKE_choose_bar_chart_type:"},
      {"does_stack_bars_button", &does_stack_bars_button, "HKE_choose_stacks_bars:"},
      {"bar_width_text_field", &bar_width_text_field, "HKE_change_bar_width:"},
      {"bar_width_stepper", &bar_width_stepper, "HKE_change_bar_width:"},
      {"bar_offset_text_field", &bar_offset_text_field, "HKE_change_bar_offset:"},
      {"bar_offset_stepper", &bar_offset_stepper, "HKE_change_bar_offset:"},
      {"label_type_pub", &label_type_popup, "HKE_set_label_type:"},
      {"fill_color_well", &fill_color_well, "HKE_change_fill_color:"},
      {"editor_restriction_type_pub", &editor_restriction_type_popup,
       "HKE_choose_editor_restriction_type:"}};
  HKE_register_control_bindings(control_registry, controls);
}

void HKE_Bar_Chart_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Bar_Chart_Arranger_Editor", "Arrange", true);
}

// The order of the calls is the order in the list: the base class's views come first, then width,
// then offset.
void HKE_Bar_Chart_Arranger_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Arranger_Editor::HKE_collect_key_views(list);
  HKE_append_key_view(list, bar_width_text_field);
  HKE_append_key_view(list, bar_offset_text_field);
}

// Translates between two signs for "no column": the editor uses -1 and the listing
// HK_LISTING_NO_INDEX. A role without a column here, or an arranger of another kind, also gives
// -1.
int32_t HKE_Bar_Chart_Arranger_Editor::arranger_column(KOT_Arranger *arranger, uint32_t role) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(arranger);
  if (!bars) return -1;
  uint32_t column = HK_LISTING_NO_INDEX;
  switch (role) {
    case HKE_ARRANGER_ROLE_X: column = bars->get_HK_x_column(); break;
    case HKE_ARRANGER_ROLE_Y: column = bars->get_HK_amplitude_column(); break;
    case HKE_ARRANGER_ROLE_LABEL: column = bars->get_HK_label_column(); break;
    case HKE_ARRANGER_ROLE_REVERSE_KEY: column = bars->get_HK_reverse_key_column(); break;
    default: break;
  }
  return column == HK_LISTING_NO_INDEX ? -1 : int32_t(column);
}

void HKE_Bar_Chart_Arranger_Editor::set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(arranger);
  if (!bars) return;
  // Any negative column means none, not just -1. A plain cast would turn it into a huge column
  // number instead.
  const uint32_t stored = column < 0 ? HK_LISTING_NO_INDEX : uint32_t(column);
  switch (role) {
    case HKE_ARRANGER_ROLE_X: bars->set_HK_x_column(stored); break;
    case HKE_ARRANGER_ROLE_Y: bars->set_HK_amplitude_column(stored); break;
    case HKE_ARRANGER_ROLE_LABEL: bars->set_HK_label_column(stored); break;
    case HKE_ARRANGER_ROLE_REVERSE_KEY: bars->set_HK_reverse_key_column(stored); break;
    default: break;
  }
}

uint32_t HKE_Bar_Chart_Arranger_Editor::arranger_color_index_type(KOT_Arranger *arranger) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(arranger);
  // A foreign or missing arranger reads as colour source 0, which can't be told apart from a bar
  // chart that really stores 0.
  return bars ? bars->get_HK_color_source() : 0;
}

void HKE_Bar_Chart_Arranger_Editor::set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) {
  if (HK_Bar_Chart_Listing *bars = hke_bar_listing(arranger)) bars->set_HK_color_source(type);
}

void HKE_Bar_Chart_Arranger_Editor::HKE_read_arranger_settings() { HKE_Arranger_Editor::HKE_read_arranger_settings(); }

void HKE_Bar_Chart_Arranger_Editor::HKE_apply_column_choice() {
  // The count passed to apply_roles must match this list.
  static const uint32_t roles[] = {HKE_ARRANGER_ROLE_Y, HKE_ARRANGER_ROLE_X, HKE_ARRANGER_ROLE_LABEL,
                                   HKE_ARRANGER_ROLE_REVERSE_KEY};
  apply_roles(roles, 4);
  // New columns bring new data ranges, so the full finish is needed here to let the graph scale
  // itself again.
  HKE_finish_arranger_change();
}

void HKE_Bar_Chart_Arranger_Editor::HKE_create_arranger_if_needed() {
  // An arranger that is already there is kept, whatever its kind, so calling this again is
  // harmless to its settings.
  if (!source_part || source_part->get_KOT_arranger()) return;
  ZQ_Ref<HK_Bar_Chart_Listing> bars(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  // The listing is tied to the edited object and the table before its columns are set.
  hke_arranger_bind_new_listing(bars.get(), edited_object, associated_table);
  // A new chart starts without a reverse key column. For that role the condition picks -1, and the
  // pointer from column_index_of_role isn't read.
  for (uint32_t role = 0; role < HKE_ARRANGER_ROLE_COUNT; ++role)
    set_arranger_column(bars.get(), role, role == HKE_ARRANGER_ROLE_REVERSE_KEY ? -1 : *column_index_of_role(role));
  // Item 1 gives columns. Any other selection, including none, gives horizontal bars.
  bars->set_HK_bar_orientation(HK_outlet_selected_index(bar_chart_type_popup) == 1 ? HK_BAR_VERTICAL
                                                                                   : HK_BAR_HORIZONTAL);
  bars->set_HK_stacks_bars(HK_outlet_state(does_stack_bars_button) ? 1 : 0);
  // Without a field the listing keeps its own initial width, and the same goes for the offset
  // below.
  if (bar_width_text_field) bars->set_HK_bar_half_width(HK_outlet_double(bar_width_text_field) * k_hke_bar_width_scale);
  if (bar_offset_text_field) bars->set_HK_bar_offset(HK_outlet_double(bar_offset_text_field) * k_hke_bar_offset_scale);
  const uint32_t label_item = HK_outlet_selected_index(label_type_popup);
  bars->set_HK_label_type(hke_chart_label_type(label_item));
  bars->set_HK_color_source(HKE_arranger_color_index_type_for_item(HK_outlet_selected_index(color_index_type_popup)));
  // The count added here is the source part's share. The local reference gives up its own when the
  // function ends, and the listing has to outlive that.
  bars->KOF_retain();  // the source part owns its arranger
  source_part->set_KOT_arranger(bars.get());
}

void HKE_Bar_Chart_Arranger_Editor::show_bar_fraction(bool width) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  const double shown = width ? bars->get_HK_bar_half_width() / k_hke_bar_width_scale
                             : bars->get_HK_bar_offset() / k_hke_bar_offset_scale;
  HK_outlet_show_double(width ? bar_width_text_field : bar_offset_text_field, shown);
  if (HK_Stepper_Behavior *stepper = hke_bar_stepper(width ? bar_width_stepper : bar_offset_stepper))
    stepper->set_HK_control_value(shown);
}

void HKE_Bar_Chart_Arranger_Editor::HKE_show_bar_width() { show_bar_fraction(true); }
void HKE_Bar_Chart_Arranger_Editor::HKE_show_bar_offset() { show_bar_fraction(false); }

void HKE_Bar_Chart_Arranger_Editor::HKE_show_graphics_tab() {
  if (!hke_bar_listing(get_HKE_arranger())) return;
  // The pop-ups need their items before the calls below select one by index, so filling comes
  // first.
  hke_chart_fill_item_popups(label_type_popup, editor_restriction_type_popup);
  // The chart type pop-up: item 0 bars (horizontal), item 1 columns.
  static const HK_Popup_Entry chart_types[] = {{"Bar Chart", 1, 0}, {"Column Chart", 1, 0}};
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(bar_chart_type_popup); popup && popup->get_HK_item_count() != 2)
    HK_outlet_fill_popup(bar_chart_type_popup, chart_types, 2);
  HKE_Arranger_Editor::HKE_show_graphics_tab();
  HKE_show_bar_chart_type();
  HKE_show_stacks_bars();
  HKE_show_bar_width();
  HKE_show_bar_offset();
  HKE_update_label_type();
  HKE_show_fill_color();
  HKE_show_editor_restriction_type();
}

// Besides selecting the item, this refreshes the column units, since the orientation decides which
// axis each column runs along.
void HKE_Bar_Chart_Arranger_Editor::HKE_show_bar_chart_type() {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  const bool bar_chart = bars->get_HK_bar_orientation() == HK_BAR_HORIZONTAL;
  HK_outlet_select_index(bar_chart_type_popup, bar_chart ? 0 : 1);
  take_category_units(bar_chart);
}

// On a horizontal bar chart the categories run up the y axis and the amplitudes along the x axis,
// so the units are swapped. On a column chart they go straight across. It must run again whenever
// the orientation changes.
void HKE_Bar_Chart_Arranger_Editor::take_category_units(bool bar_chart) {
  auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  // Without a coordinate mapping both units fall back to {0, 0}.
  const KOF_Unit x_unit = mapping ? mapping->get_HK_x_unit() : KOF_Unit{0, 0};
  const KOF_Unit y_unit = mapping ? mapping->get_HK_y_unit() : KOF_Unit{0, 0};
  x_column_unit = bar_chart ? y_unit : x_unit;
  y_column_unit = bar_chart ? x_unit : y_unit;
}

void HKE_Bar_Chart_Arranger_Editor::HKE_show_stacks_bars() {
  if (HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger()))
    HK_outlet_set_state(does_stack_bars_button, bars->get_HK_stacks_bars());
}

void HKE_Bar_Chart_Arranger_Editor::HKE_update_label_type() {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  const uint32_t type = bars->get_HK_label_type();
  // Item and type are the same number, so one mapping serves for showing and for storing. An
  // unknown type, say 7, is shown as item 0.
  HK_outlet_select_index(label_type_popup, hke_chart_label_type(type));
  // The label choice is enabled just while the chart has an associated table.
  HK_outlet_set_enabled(label_type_popup, associated_table ? 1 : 0);
}

void HKE_Bar_Chart_Arranger_Editor::HKE_show_fill_color() {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  auto *well = dynamic_cast<HK_Color_Well_Behavior *>(fill_color_well);
  // A listing without a fill colour leaves the well showing what it had.
  if (bars && well && bars->get_HK_fill_color()) well->set_HK_color(bars->get_HK_fill_color());
}

void HKE_Bar_Chart_Arranger_Editor::HKE_show_editor_restriction_type() {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  HK_outlet_select_index(editor_restriction_type_popup, hke_chart_restriction_item(bars->get_HK_attribute_target()));
}

// Handles width and offset for the field and the stepper alike, in percent until the final store.
// The steps are: read the sender, refuse bad values before anything changes, bring the other
// control into line, then store the scaled value.
void HKE_Bar_Chart_Arranger_Editor::change_bar_fraction(ZQ_Root *sender, bool width) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars || !sender) return;
  ZQ_Root *field = width ? bar_width_text_field : bar_offset_text_field;
  HK_Stepper_Behavior *stepper = hke_bar_stepper(width ? bar_width_stepper : bar_offset_stepper);
  double value = 0;
  bool new_step = true;
  const bool from_stepper = stepper && sender == stepper;
  if (from_stepper) {
    value = stepper->get_HK_control_value();
    const uint32_t kind = stepper->get_HK_event_kind();
    // A mouse or key press on the stepper starts a newly named step. Its other events skip the
    // name and HKE_begin_change, and just store the value and call HKE_end_change. An edit in the
    // field always counts as new.
    new_step = kind == k_hke_bar_mouse_down_event || kind == k_hke_bar_key_down_event;
  } else if (sender == field) {
    value = hke_bar_field_number(field);
  } else {
    // A sender that is neither of the two controls is ignored.
    return;
  }
  const char *refusal = nullptr;
  // NaN and infinity are refused for both settings. Zero and negative numbers are refused for the
  // width alone, as an offset of -25 is a valid shift to the other side.
  if (!std::isfinite(value)) refusal = width ? k_hke_bar_width_invalid : k_hke_bar_offset_invalid;
  else if (width && value <= 0) refusal = k_hke_bar_width_not_positive;
  if (refusal) {
    hke_bar_report(get_KOT_user_facility(), refusal, field);
    // Puts the stored number back in the controls, so that the refused text doesn't stay on view.
    show_bar_fraction(width);
    return;
  }
  if (from_stepper) {
    HK_outlet_show_double(field, value);
  } else if (stepper) {
    // The maximum is raised before the value is set. With a maximum of 100, a typed 150 first
    // makes the maximum 150, so the stepper can hold the same number as the field.
    if (value > stepper->get_HK_control_maximum()) stepper->set_HK_control_maximum(value);
    stepper->set_HK_control_value(value);
  }
  if (new_step) {
    set_action_name("Bar Chart Arranger");
    HKE_begin_change();
  }
  // The typed 150 would be stored here as a half width of 0.75.
  if (width) bars->set_HK_bar_half_width(value * k_hke_bar_width_scale);
  else bars->set_HK_bar_offset(value * k_hke_bar_offset_scale);
  HKE_end_change();
}

void HKE_Bar_Chart_Arranger_Editor::HKE_change_bar_width(ZQ_Root *sender) { change_bar_fraction(sender, true); }
void HKE_Bar_Chart_Arranger_Editor::HKE_change_bar_offset(ZQ_Root *sender) { change_bar_fraction(sender, false); }

// Full finish for changes that can alter how far the chart reaches. It rebuilds the geometry,
// closes the edit, and then, if the chart sits in a graph with a template, refreshes bounds, data
// ranges and layout in that order. Outside such a graph it comes down to HKE_end_change.
void HKE_Bar_Chart_Arranger_Editor::HKE_finish_arranger_change() {
  // The rectangles are rebuilt first because the bounds and ranges below are taken from them.
  if (source_part) source_part->HK_update_geometry();
  if (edit_part) edit_part->HK_end_change(1);
  auto *graph = dynamic_cast<HK_Graph *>(owner_graphic ? owner_graphic->get_KOT_owning_graph() : nullptr);
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  if (!graph_template) {
    HKE_end_change();
    return;
  }
  // owner_graphic can't be null here: the graph was reached through it, and without a graph the
  // function has already returned.
  if (auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(owner_graphic->source_part))
    if (HK_Graphic_List *list = holder->get_HK_graphic_list()) list->HK_recompute_bounds();
  // Runs after the bounds are recomputed, so the autoscaler doesn't work from the old extent.
  graph_template->HK_set_autoscaler_data_ranges();
  // When autoscaling reports that it did nothing, the layout is still fitted again, since the bars
  // themselves may have changed size.
  if (!graph_template->HK_autoscale()) graph_template->HK_refit_graph_layout();
  if (page_layer) page_layer->KOT_display_all();
  // The document is known just as a root object, so it is asked whether it has the method before
  // the call is made by name.
  if (ZQ_Root *document = get_HKE_edited_document())
    if (document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
      document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

void HKE_Bar_Chart_Arranger_Editor::HKE_choose_bar_chart_type(ZQ_Root *sender) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  const bool bar_chart = HK_outlet_selected_index(sender) == 0;
  // The units are swapped before the change is finished, so that they already agree with the new
  // orientation when the graph is scaled.
  take_category_units(bar_chart);
  HKE_begin_change();
  bars->set_HK_bar_orientation(bar_chart ? HK_BAR_HORIZONTAL : HK_BAR_VERTICAL);
  HKE_finish_arranger_change();
}

void HKE_Bar_Chart_Arranger_Editor::HKE_choose_stacks_bars(ZQ_Root *sender) {
  // Stacking changes how far the bars reach, hence the full finish. The button state is reduced to
  // 0 or 1 before it is stored.
  change_chart(hke_bar_listing(get_HKE_arranger()), "Does Stack Bars Arranger", true,
               [&](HK_Bar_Chart_Listing *bars) { bars->set_HK_stacks_bars(HK_outlet_state(sender) ? 1 : 0); });
}

void HKE_Bar_Chart_Arranger_Editor::HKE_set_label_type(ZQ_Root *sender) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  // The pop-up is read just when there is a chart. With a null listing change_chart returns at
  // once, and the 0 is never used.
  const uint32_t item = bars ? HK_outlet_selected_index(sender) : 0;
  change_chart(bars, "Label Type", true,
               [&](HK_Bar_Chart_Listing *listing) { listing->set_HK_label_type(hke_chart_label_type(item)); });
}

void HKE_Bar_Chart_Arranger_Editor::HKE_change_fill_color(ZQ_Root *sender) {
  change_chart_fill_color(hke_bar_listing(get_HKE_arranger()), sender, &HK_Bar_Chart_Listing::set_HK_fill_color);
}

void HKE_Bar_Chart_Arranger_Editor::HKE_choose_editor_restriction_type(ZQ_Root *sender) {
  HK_Bar_Chart_Listing *bars = hke_bar_listing(get_HKE_arranger());
  if (!bars) return;
  // Item 1 restricts the editor to the labels, item 2 to the rectangles.
  const uint32_t item = HK_outlet_selected_index(sender);
  // Stored directly, with no begin and end of a change and no action name, unlike the chart
  // settings above.
  bars->set_HK_attribute_target(hke_chart_restriction_target(item));
}

void HKE_Bar_Chart_Arranger_Editor::KOT_detach_from_graphic() {
  // Comes before the base call, while the editor is still attached to the chart that the colour
  // session belongs to.
  hke_chart_end_color_session(fill_color_well);
  HKE_Arranger_Editor::KOT_detach_from_graphic();
}

void HKE_Bar_Chart_Arranger_Editor::KOT_release_edit_part() {
  // The same order as in KOT_detach_from_graphic, because the edit part can be released by this
  // path as well.
  hke_chart_end_color_session(fill_color_well);
  HKE_Arranger_Editor::KOT_release_edit_part();
}

// ---- Pie charts ----

ZQ_DEFINE_CLASS(HKE_Pie_Chart_Arranger_Editor, HKE_Arranger_Editor, {}, {})

namespace {

constexpr double k_hke_pie_full_turn = 6.283185307179586;

// Radians in one degree. The listing and the stepper work in radians and just the text field in
// degrees, so this factor belongs wherever the field is read or written.
constexpr double k_hke_pie_degree = 0.017453292519943295;

constexpr uint32_t k_hke_pie_mouse_down_event = 1;

constexpr uint32_t k_hke_pie_key_up_event = 112;

const char k_hke_pie_angle_invalid[] = "The start angle must be a valid decimal number in units of degrees.\n";

const char k_hke_pie_offset_invalid[] = "The maximum offset must be a valid decimal number.\n";

// Gives null for anything but a pie, with the same early returns in the methods below as
// hke_bar_listing allows.
HK_Pie_Chart_Listing *hke_pie_listing(KOT_Arranger *arranger) { return dynamic_cast<HK_Pie_Chart_Listing *>(arranger); }

}  // namespace

// Brings an angle into 0 to one full turn, both ends included, which is also the stepper's range.
// -90 degrees becomes 270, -450 also becomes 270, and 450 becomes 90. Exactly 360 stays 360. NaN
// would pass straight through, so callers must test for it first.
double HKE_pie_normalized_start_angle(double radians) {
  double angle = radians;
  // fmod keeps the sign of its first argument, so the angle is negated before the division and the
  // remainder taken from a full turn.
  if (angle < 0) angle = k_hke_pie_full_turn - std::fmod(-angle, k_hke_pie_full_turn);
  if (angle > k_hke_pie_full_turn) angle = std::fmod(angle, k_hke_pie_full_turn);
  return angle;
}

KOT_Editor_Information *HKE_Pie_Chart_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Pie_Chart_Arranger_Editor", 0);
}

KOF_String *HKE_Pie_Chart_Arranger_Editor::HKE_overview_template_name() {
  // One shared string for all calls, as in the bar editor.
  static KOF_String *name = KOF_new_string("HKDE_Pie_Chart_Arranger_Overview");
  return name;
}

ZQ_Class *HKE_Pie_Chart_Arranger_Editor::arranger_class() { return HK_Pie_Chart_Listing::KOF_class_record(); }

void HKE_Pie_Chart_Arranger_Editor::HKE_bind_controls() {
  HKE_Arranger_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // The start angle has a field and a stepper on one action, told apart by the sender. The maximum
  // offset has a field alone.
  const HKE_Control_Binding controls[] = {
      {"does_offset_maximum_button", &does_offset_maximum_button, "HKE_choose_does_offset_maximum:"},
      {"maximum_offset_text_field", &maximum_offset_text_field, "HKE_change_maximum_offset:"},
      {"label_type_pub", &label_type_popup, "HKE_set_label_type:"},
      {"fill_color_well", &fill_color_well, "HKE_change_fill_color:"},
      {"is_clockwise_button", &is_clockwise_button, "HKE_choose_is_clockwise:"},
      {"start_angle_text_field", &start_angle_text_field, "HKE_change_start_angle:"},
      {"start_angle_stepper", &start_angle_stepper, "HKE_change_start_angle:"},
      {"editor_restriction_type_pub", &editor_restriction_type_popup,
       "HKE_choose_editor_restriction_type:"}};
  HKE_register_control_bindings(control_registry, controls);
}

void HKE_Pie_Chart_Arranger_Editor::HKE_update_controls() {
  HKE_Arranger_Editor::HKE_update_controls();
  // The stepper is set up in radians, one degree for each click, while its field shows degrees.
  if (HK_Stepper_Behavior *stepper = hke_bar_stepper(start_angle_stepper)) {
    // Wrapping lets a click past a full turn carry on from 0 and a click below 0 carry on from a
    // full turn.
    stepper->set_HK_value_wraps(1);
    stepper->set_HK_increment(k_hke_pie_degree);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(k_hke_pie_full_turn);
  }
}

void HKE_Pie_Chart_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Pie_Chart_Arranger_Editor", "Arrange", true);
}

void HKE_Pie_Chart_Arranger_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Arranger_Editor::HKE_collect_key_views(list);
  HKE_append_key_view(list, maximum_offset_text_field);
  HKE_append_key_view(list, start_angle_text_field);
}

int32_t HKE_Pie_Chart_Arranger_Editor::arranger_column(KOT_Arranger *arranger, uint32_t role) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(arranger);
  if (!pie) return -1;
  // Stays at "no column" for the x role, so asking a pie for its x column gives -1.
  uint32_t column = HK_LISTING_NO_INDEX;
  switch (role) {
    case HKE_ARRANGER_ROLE_Y: column = pie->get_HK_amplitude_column(); break;
    case HKE_ARRANGER_ROLE_LABEL: column = pie->get_HK_label_column(); break;
    case HKE_ARRANGER_ROLE_REVERSE_KEY: column = pie->get_HK_reverse_key_column(); break;
    default: break;  // a pie has no x column
  }
  return column == HK_LISTING_NO_INDEX ? -1 : int32_t(column);
}

void HKE_Pie_Chart_Arranger_Editor::set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(arranger);
  if (!pie) return;
  const uint32_t stored = column < 0 ? HK_LISTING_NO_INDEX : uint32_t(column);
  switch (role) {
    case HKE_ARRANGER_ROLE_Y: pie->set_HK_amplitude_column(stored); break;
    case HKE_ARRANGER_ROLE_LABEL: pie->set_HK_label_column(stored); break;
    case HKE_ARRANGER_ROLE_REVERSE_KEY: pie->set_HK_reverse_key_column(stored); break;
    // Setting an x column on a pie is accepted and has no effect, so shared code can go through
    // all roles without a special case.
    default: break;
  }
}

uint32_t HKE_Pie_Chart_Arranger_Editor::arranger_color_index_type(KOT_Arranger *arranger) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(arranger);
  return pie ? pie->get_HK_color_source() : 0;
}

void HKE_Pie_Chart_Arranger_Editor::set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) {
  if (HK_Pie_Chart_Listing *pie = hke_pie_listing(arranger)) pie->set_HK_color_source(type);
}

void HKE_Pie_Chart_Arranger_Editor::HKE_read_arranger_settings() {
  HKE_Arranger_Editor::HKE_read_arranger_settings();
  // Cleared after the base class has read the settings, which could otherwise leave an x column of
  // an earlier choice in place.
  x_column_index = -1;
}

void HKE_Pie_Chart_Arranger_Editor::HKE_apply_column_choice() {
  // Cleared again before the roles are applied, since the user's choice may have filled it in the
  // meantime.
  x_column_index = -1;
  static const uint32_t roles[] = {HKE_ARRANGER_ROLE_Y, HKE_ARRANGER_ROLE_LABEL, HKE_ARRANGER_ROLE_REVERSE_KEY};
  apply_roles(roles, 3);
  // Closes with HKE_end_change alone, as the other pie settings do. The bar editor needs the full
  // finish here.
  HKE_end_change();
}

// Builds the pie from what the controls show at the moment. An existing arranger is left as it is,
// and the reverse key column isn't touched, so the new listing's own initial value stands.
void HKE_Pie_Chart_Arranger_Editor::HKE_create_arranger_if_needed() {
  if (!source_part || source_part->get_KOT_arranger()) return;
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  hke_arranger_bind_new_listing(pie.get(), edited_object, associated_table);
  set_arranger_column(pie.get(), HKE_ARRANGER_ROLE_LABEL, label_column_index);
  set_arranger_column(pie.get(), HKE_ARRANGER_ROLE_Y, y_column_index);
  // Flat, joined wedges; the wedges the user restyles keep their style
  // when the pie is arranged again.
  pie->set_HK_is_extruded(0);
  pie->set_HK_separates_wedges(0);
  // Read from the button, so a setting made before the chart existed is carried over.
  pie->set_HK_offsets_maximum(HK_outlet_state(does_offset_maximum_button) ? 1 : 0);
  // Stored as typed. Unlike the bar width and offset, it has no percent factor.
  if (maximum_offset_text_field) pie->set_HK_maximum_offset(HK_outlet_double(maximum_offset_text_field));
  const uint32_t label_item = HK_outlet_selected_index(label_type_popup);
  pie->set_HK_label_type(hke_chart_label_type(label_item));
  pie->set_HK_strokes_wedges(1);
  pie->set_HK_restyles_wedges(0);
  pie->set_HK_color_source(HKE_arranger_color_index_type_for_item(HK_outlet_selected_index(color_index_type_popup)));
  // The count for the source part, needed because the local reference ends with this function.
  pie->KOF_retain();  // the source part owns its arranger
  source_part->set_KOT_arranger(pie.get());
}

void HKE_Pie_Chart_Arranger_Editor::HKE_show_start_angle() {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  if (!pie) return;
  // The same stored angle goes to two controls in two units: 1.5708 shows as 90 in the field and
  // stays 1.5708 in the stepper.
  HK_outlet_show_double(start_angle_text_field, pie->get_HK_pie_start_angle() / k_hke_pie_degree);
  if (HK_Stepper_Behavior *stepper = hke_bar_stepper(start_angle_stepper))
    stepper->set_HK_control_value(pie->get_HK_pie_start_angle());
}

void HKE_Pie_Chart_Arranger_Editor::HKE_show_graphics_tab() {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  if (!pie) return;
  // Filled before the selections below, which go by index.
  hke_chart_fill_item_popups(label_type_popup, editor_restriction_type_popup);
  HKE_Arranger_Editor::HKE_show_graphics_tab();
  HK_outlet_set_state(does_offset_maximum_button, pie->get_HK_offsets_maximum());
  HK_outlet_show_double(maximum_offset_text_field, pie->get_HK_maximum_offset());
  const uint32_t label_type = pie->get_HK_label_type();
  HK_outlet_select_index(label_type_popup, hke_chart_label_type(label_type));
  HK_outlet_set_enabled(label_type_popup, associated_table ? 1 : 0);
  HK_outlet_set_state(is_clockwise_button, pie->get_HK_is_clockwise());
  // Done through its own method because HKE_change_start_angle also calls it to restore the
  // controls after a refused entry.
  HKE_show_start_angle();
  HK_outlet_select_index(editor_restriction_type_popup, hke_chart_restriction_item(pie->get_HK_attribute_target()));
}

void HKE_Pie_Chart_Arranger_Editor::HKE_change_start_angle(ZQ_Root *sender) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  if (!pie || !sender) return;
  HK_Stepper_Behavior *stepper = hke_bar_stepper(start_angle_stepper);
  double value = 0;
  bool new_step = true;
  const bool from_stepper = stepper && sender == stepper;
  if (from_stepper) {
    // Already in radians, so it isn't multiplied as the typed value below is.
    value = stepper->get_HK_control_value();
    const uint32_t kind = stepper->get_HK_event_kind();
    new_step = kind == k_hke_pie_mouse_down_event || kind == k_hke_pie_key_up_event;
  } else if (sender == start_angle_text_field) {
    // NaN times the factor is still NaN, so text that is no number is caught by the test that
    // follows.
    value = hke_bar_field_number(start_angle_text_field) * k_hke_pie_degree;  // typed in degrees
  } else {
    return;
  }
  // Must come before the angle is normalised, as fmod can't turn NaN or infinity into a usable
  // angle.
  if (!std::isfinite(value)) {
    hke_bar_report(get_KOT_user_facility(), k_hke_pie_angle_invalid, start_angle_text_field);
    HKE_show_start_angle();
    return;
  }
  value = HKE_pie_normalized_start_angle(value);
  // Just a new step sets the name, while the begin and end calls run for each accepted event.
  if (new_step) set_action_name("Pie Start Angle");
  HKE_begin_change();
  pie->set_HK_pie_start_angle(value);
  HKE_end_change();
  // Updates the control that didn't send the change, each in its own unit.
  if (from_stepper) HK_outlet_show_double(start_angle_text_field, value / k_hke_pie_degree);
  else if (stepper) stepper->set_HK_control_value(value);
}

void HKE_Pie_Chart_Arranger_Editor::HKE_change_maximum_offset(ZQ_Root *sender) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  if (!pie || !sender) return;
  // Read from the sender itself, so the field that is parsed is also the one restored on failure.
  const double value = hke_bar_field_number(sender);
  if (!std::isfinite(value)) {
    hke_bar_report(get_KOT_user_facility(), k_hke_pie_offset_invalid, sender);
    // Puts the stored offset back, so the field doesn't keep text that was never applied.
    HK_outlet_show_double(sender, pie->get_HK_maximum_offset());
    return;
  }
  change_chart(pie, "Maximum Offset Arranger", false,
               [&](HK_Pie_Chart_Listing *listing) { listing->set_HK_maximum_offset(value); });
}

void HKE_Pie_Chart_Arranger_Editor::HKE_choose_does_offset_maximum(ZQ_Root *sender) {
  // Uses the same action name as a change of the offset's size, since the two settings work as a
  // pair.
  change_chart(hke_pie_listing(get_HKE_arranger()), "Maximum Offset Arranger", false,
               [&](HK_Pie_Chart_Listing *pie) { pie->set_HK_offsets_maximum(HK_outlet_state(sender) ? 1 : 0); });
}

void HKE_Pie_Chart_Arranger_Editor::HKE_choose_is_clockwise(ZQ_Root *sender) {
  change_chart(hke_pie_listing(get_HKE_arranger()), "Is Clockwise", false,
               [&](HK_Pie_Chart_Listing *pie) { pie->set_HK_is_clockwise(HK_outlet_state(sender) ? 1 : 0); });
}

void HKE_Pie_Chart_Arranger_Editor::HKE_set_label_type(ZQ_Root *sender) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  // Read ahead of the change and passed into the step by reference. A missing pie gives 0, which
  // change_chart then discards.
  const uint32_t item = pie ? HK_outlet_selected_index(sender) : 0;
  change_chart(pie, "Label Type", false,
               [&](HK_Pie_Chart_Listing *listing) { listing->set_HK_label_type(hke_chart_label_type(item)); });
}

void HKE_Pie_Chart_Arranger_Editor::HKE_change_fill_color(ZQ_Root *sender) {
  // A pie keeps this colour under a different setter than a bar chart does, which is why the
  // setter is passed in.
  change_chart_fill_color(hke_pie_listing(get_HKE_arranger()), sender, &HK_Pie_Chart_Listing::set_HK_wedge_fill_color);
}

void HKE_Pie_Chart_Arranger_Editor::HKE_choose_editor_restriction_type(ZQ_Root *sender) {
  HK_Pie_Chart_Listing *pie = hke_pie_listing(get_HKE_arranger());
  if (!pie) return;
  const uint32_t item = HK_outlet_selected_index(sender);
  pie->set_HK_attribute_target(hke_chart_restriction_target(item));
}

void HKE_Pie_Chart_Arranger_Editor::KOT_detach_from_graphic() {
  // Ended before the base class detaches, for the same reason as in the bar editor.
  hke_chart_end_color_session(fill_color_well);
  HKE_Arranger_Editor::KOT_detach_from_graphic();
}

void HKE_Pie_Chart_Arranger_Editor::KOT_release_edit_part() {
  hke_chart_end_color_session(fill_color_well);
  HKE_Arranger_Editor::KOT_release_edit_part();
}

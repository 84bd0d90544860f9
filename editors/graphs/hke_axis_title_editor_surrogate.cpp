/*
 * Edits the title, tick labels and location of one graph axis. A table ties named controls to
 * outlets and actions; the show methods copy axis state into those controls, and the handlers that
 * alter the axis write back between HKE_begin_change and HKE_end_change, which also lays the graph
 * out again. HKE_attach_axis_coordinate_editor has to run before either direction works, because
 * it caches the axis, its draw part, its label formatter and the undo label. The axis name and
 * unit are read only when axis_orientation is already X or Y and a coordinate mapping is present.
 * Missing outlets or a missing axis make a method return early or skip that control.
 */
#include "editors/graphs/hke_axis_title_editor_surrogate.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Axis_Title_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_axis_title_class_ready{false};

using HKE_ATS = HKE_Axis_Title_Editor_Surrogate;

// Angles are held in radians throughout, so this is a full turn and the upper limit of both angle
// steppers.
constexpr double k_hke_title_two_pi = 6.283185307179586;
// One degree in radians, a full turn divided by 360. As the stepper increment it takes 360 steps
// to go from 0 to the maximum.
constexpr double k_hke_title_degree = 0.017453292519943295;
// Exclusive limit: an accuracy of 13 is accepted and 14 is refused.
constexpr uint32_t k_hke_title_accuracy_limit = 14;
// Largest 32-bit unsigned value, compared with what the accuracy field returns to choose the
// whole-number message. It also exceeds the accuracy limit, so it has to be tested before that
// limit.
constexpr uint32_t k_hke_title_not_whole = 4294967295u;

// One row of the control table. The outlet is a pointer to member rather than an address, so a
// single constant table serves every instance; HKE_bind_controls resolves it against its own
// object.
struct HKE_Title_Control_Entry {
  const char *name;
  // Applied as this->*outlet, which yields the slot inside the instance being bound.
  ZQ_Root *HKE_ATS::*outlet;
  const char *action;
};

// Several rows share one action, such as the two dials and two steppers with HKE_angle_changed:.
// Those handlers compare the sender with the outlets to learn which control acted, so a new row on
// a shared action also needs a branch in its handler.
const HKE_Title_Control_Entry k_hke_title_controls[] = {
    {"axis_title_text_field", &HKE_ATS::title_text_field, "HKE_title_text_changed:"},
    {"axis_title_font_name_label", &HKE_ATS::title_font_label, "HKE_title_font_changed:"},
    {"does_draw_axis_title_button", &HKE_ATS::draw_title_button, "HKE_draw_title_changed:"},
    {"title_formatter_button", &HKE_ATS::title_formatter_button, "HKE_title_formatter_changed:"},
    {"axis_title_angle_dial", &HKE_ATS::title_angle_dial, "HKE_angle_changed:"},
    {"axis_title_angle_stepper", &HKE_ATS::title_angle_stepper, "HKE_angle_changed:"},
    {"axis_title_text_color_well", &HKE_ATS::title_text_color_well, "HKE_color_changed:"},
    {"axis_title_background_color_well", &HKE_ATS::title_background_color_well, "HKE_color_changed:"},
    {"does_draw_axis_title_background_button", &HKE_ATS::draw_title_background_button,
     "HKE_background_flag_changed:"},
    {"label_angle_dial", &HKE_ATS::label_angle_dial, "HKE_angle_changed:"},
    {"label_angle_stepper", &HKE_ATS::label_angle_stepper, "HKE_angle_changed:"},
    {"label_text_color_well", &HKE_ATS::label_text_color_well, "HKE_color_changed:"},
    {"label_background_color_well", &HKE_ATS::label_background_color_well, "HKE_color_changed:"},
    {"does_draw_label_background_button", &HKE_ATS::draw_label_background_button, "HKE_background_flag_changed:"},
    {"label_font_name_label", &HKE_ATS::label_font_label, "HKE_label_font_changed:"},
    {"label_format_pub", &HKE_ATS::label_format_popup, "HKE_label_format_changed:"},
    {"does_draw_first_label_button", &HKE_ATS::first_label_button, "HKE_label_visibility_changed:"},
    {"does_draw_intervening_labels_button", &HKE_ATS::intervening_labels_button, "HKE_label_visibility_changed:"},
    {"does_draw_last_label_button", &HKE_ATS::last_label_button, "HKE_label_visibility_changed:"},
    {"does_update_labels_button", &HKE_ATS::update_labels_button, "HKE_update_flag_changed:"},
    {"does_update_label_transform_button", &HKE_ATS::update_label_transform_button, "HKE_update_flag_changed:"},
    {"numeric_accuracy_text_field", &HKE_ATS::numeric_accuracy_field, "HKE_numeric_accuracy_changed:"},
    {"tick_label_offset_type_pub", &HKE_ATS::offset_type_popup, "HKE_offset_type_changed:"},
    {"label_offset_text_field", &HKE_ATS::label_offset_field, "HKE_label_offset_changed:"},
    {"tick_label_gap_text_field", &HKE_ATS::tick_label_gap_field, "HKE_label_offset_changed:"},
};
// The index of a name here is also its index in position_buttons and in k_hke_title_positions, so
// the three must keep the same order.
const char *const k_hke_title_position_names[HKE_TITLE_POSITION_COUNT] = {
    "axis_title_position_1_button", "axis_title_position_2_button", "axis_title_position_3_button"};
// The index of a name here is also its index in location_buttons and in k_hke_title_locations, so
// a reordering has to be made in all three.
const char *const k_hke_title_location_names[HKE_AXIS_LOCATION_COUNT] = {
    "axis_location_1_button", "axis_location_2_button", "axis_location_3_button",
    "axis_location_4_button", "axis_location_5_button", "axis_location_6_button"};

// Title position of a position button's tag, and the tag showing a
// position.
constexpr uint32_t k_hke_title_positions[HKE_TITLE_POSITION_COUNT] = {2, 1, 3};
// Placement and tick side of a location button's tag.
struct HKE_Title_Location {
  uint32_t placement, side;
};
// Tag 3, for instance, means placement 2 with side 1. HKE_show_location_buttons holds the reverse
// mapping as a chain of conditions, so a change here needs the matching change there.
constexpr HKE_Title_Location k_hke_title_locations[HKE_AXIS_LOCATION_COUNT] = {{1, 2}, {1, 1}, {2, 2},
                                                                               {2, 1}, {3, 1}, {3, 2}};
// Offset types of the offset pop-up's items.
constexpr uint32_t k_hke_title_offset_types[HKE_LABEL_OFFSET_TYPE_COUNT] = {2, 1, 3, 102, 101, 103};

// Flattens the three name tables into one array of pointers. The strings are literals, so the
// pointers stay valid for the whole run of the program.
struct HKE_Title_Name_List {
  std::vector<const char *> names;
  HKE_Title_Name_List() {
    for (const HKE_Title_Control_Entry &entry : k_hke_title_controls) names.push_back(entry.name);
    for (const char *name : k_hke_title_position_names) names.push_back(name);
    for (const char *name : k_hke_title_location_names) names.push_back(name);
    // The null entry ends the list, which is handed out as a bare pointer without a count.
    names.push_back(nullptr);
  }
};

// Reduces the state to 1 or 0 before the button sees it, and ignores an outlet that has no button
// behind it.
void hke_title_show_state(ZQ_Root *outlet, uint8_t state) {
  if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

// An outlet may hold an engine control or a toolkit field. Both lookups are tried and whichever
// succeeds is switched, so callers need not know the kind.
void hke_title_set_enabled(ZQ_Root *outlet, uint8_t enabled) {
  if (HK_Control_Qualifier *control = HKE_graph_behavior(outlet)) control->set_HK_control_enabled(enabled);
  if (KOI_Control *field = HKE_graph_field(outlet)) field->set_KOI_is_enabled(enabled);
}

// Gives null when the outlet has no field, which callers have to tell apart from, or treat like,
// an empty text.
KOF_Widestring *hke_title_field_text(ZQ_Root *outlet) {
  KOI_Control *field = HKE_graph_field(outlet);
  return field ? field->KOI_widestring_value() : nullptr;
}

// Writes a text into a label control: a text field, or the text of the
// label graphic behind an engine control (re-measured, pulled, redisplayed).
void hke_title_show_label_text(ZQ_Root *outlet, const std::string &utf8) {
  // The reference keeps the new string alive until the function returns, whichever of the exits
  // below is taken.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  if (KOI_Control *field = HKE_graph_field(outlet)) {
    field->KOI_update_to_widestring_value(text.get());
    return;
  }
  HK_Control_Qualifier *trap = HKE_graph_behavior(outlet);
  KOT_Graphic_Master *graphic = trap ? trap->get_HK_control_graphic() : nullptr;
  auto *label = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!label) return;
  // The text goes in before the bounds are measured, and the draw part pulls after that; in
  // another order it would pick up the size of the old text.
  label->HK_set_text(text.get());
  label->HK_update_text_bounds(0);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  trap->HK_redisplay_control();
}

// A stepped angle beyond the stepper's range comes round at the other end.
double hke_title_wrapped_angle(double angle) {
  // The tolerance of 1e-12 keeps a value that rounding has pushed just past a limit from jumping
  // to the other end. Stepping one degree beyond a full turn gives 0, one degree below 0 gives a
  // full turn, and a value exactly at either limit is left alone.
  if (angle > k_hke_title_two_pi + 1e-12) return 0;
  if (angle < -1e-12) return k_hke_title_two_pi;
  return angle;
}

}  // namespace

// Item 3 gives type 102. An index at or beyond the count gives type 1, so the array is never read
// past its end.
uint32_t HKE_label_offset_type_of_item(uint32_t item) {
  return item < HKE_LABEL_OFFSET_TYPE_COUNT ? k_hke_title_offset_types[item] : 1;
}

// Searches the same array that HKE_label_offset_type_of_item indexes, so the two stay inverse to
// each other. Type 101 gives item 4; an unknown type gives item 1, the item for type 1, which
// matches the fallback in the other direction.
uint32_t HKE_label_offset_item_of_type(uint32_t type) {
  for (uint32_t i = 0; i < HKE_LABEL_OFFSET_TYPE_COUNT; ++i)
    if (k_hke_title_offset_types[i] == type) return i;
  return 1;
}

// Builds the text shown for a font, for instance its name followed by " ; 12 pt". No font gives an
// empty string, while a font without a name still shows its size.
std::string HKE_axis_font_label_text(KOT_Font *font) {
  if (!font) return std::string();
  KOF_Widestring *name = font->get_KOT_font_name();
  const double size = font->get_KOT_font_size();
  // Cuts the size toward zero, so 12.9 shows as 12. Converting an infinite or not-a-number value
  // to an integer is undefined in C++, hence the 0 for those.
  const long long whole = std::isfinite(size) ? static_cast<long long>(std::trunc(size)) : 0;
  return (name ? name->KOF_utf8_value() : std::string()) + " ; " + std::to_string(whole) + " pt";
}

const char *const *HKE_axis_title_registration_names() {
  // Built on the first call and kept for the rest of the run. The list is not changed afterwards,
  // so the returned pointer stays valid.
  static const HKE_Title_Name_List list;
  return list.names.data();
}

// ---- Life ----

HKE_Axis_Title_Editor_Surrogate *HKE_Axis_Title_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                           uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Orientation and unit are reset on each call, whereas the two owned objects below are made only
  // when absent, so a repeated call neither leaks nor replaces them.
  axis_orientation = 0;
  display_unit = {0, 0};
  if (!string_validator) string_validator = static_cast<KOT_String_Validator *>((new KOT_String_Validator)->KOF_init());
  // Starts as an empty string rather than null because read_axis_name_and_unit copies into this
  // object and skips the copy when there is none.
  if (!axis_name) axis_name = (new KOF_Widestring)->KOF_init_from_utf8("");
  return this;
}

HKE_Axis_Title_Editor_Surrogate::~HKE_Axis_Title_Editor_Surrogate() {
  // Balances the two objects created in HKE_init_with_editor_index. The cached axis, mapping and
  // outlets are not released here.
  ZQ_RELEASE(string_validator);
  ZQ_RELEASE(axis_name);
}

// Gives the registry the address of each outlet slot together with the control's name, its length
// and its action. The base class registers its own controls first; without a registry nothing more
// is bound.
void HKE_Axis_Title_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  for (const HKE_Title_Control_Entry &entry : k_hke_title_controls)
    registry->KOI_register_component_length_outlet_action(entry.name, static_cast<uint32_t>(std::strlen(entry.name)),
                                                          &(this->*entry.outlet),
                                                          KOF_selector_from_name(entry.action));
  ZQ_Selector position = KOF_selector_from_name("HKE_title_position_changed:");
  // The three buttons share one selector, and the loop index goes along as the last argument.
  // HKE_title_position_changed still finds its tag by comparing the sender with position_buttons,
  // so the array slots have to be filled for it to work.
  for (uint32_t i = 0; i < HKE_TITLE_POSITION_COUNT; ++i)
    registry->KOI_register_component_length_outlet_action_kind(
        k_hke_title_position_names[i], static_cast<uint32_t>(std::strlen(k_hke_title_position_names[i])),
        &position_buttons[i], position, i);
  ZQ_Selector location = KOF_selector_from_name("HKE_axis_location_changed:");
  // Same scheme as the position buttons, with the index matching k_hke_title_locations.
  for (uint32_t i = 0; i < HKE_AXIS_LOCATION_COUNT; ++i)
    registry->KOI_register_component_length_outlet_action_kind(
        k_hke_title_location_names[i], static_cast<uint32_t>(std::strlen(k_hke_title_location_names[i])),
        &location_buttons[i], location, i);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  // Empties both button arrays. The handlers recognise a sender by these slots, so running this
  // after they are filled would leave the buttons unrecognised until they are bound again.
  for (ZQ_Root *&button : position_buttons) button = nullptr;
  for (ZQ_Root *&button : location_buttons) button = nullptr;
}

void HKE_Axis_Title_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // The default font is reached through the user facility and its font cover, either of which may
  // be missing. The font is then null and is passed on as such.
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // Sets the format of one field. When no shared formatter is available, the field's own is passed
  // back in, so it is kept rather than cleared.
  auto format = [&](ZQ_Root *outlet, uint32_t type, ZQ_Root *formatter) {
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(type, font, formatter ? formatter : field->get_KOI_formatter());
  };
  format(title_text_field, KOI_FORMAT_TEXT, edit ? edit->get_KOT_text_formatter() : nullptr);
  // Accuracy takes the integer formatter, while the offset and the gap below take the decimal one,
  // in line with the checks their handlers make.
  format(numeric_accuracy_field, KOI_FORMAT_NUMBER, edit ? edit->get_KOT_integer_formatter() : nullptr);
  format(label_offset_field, KOI_FORMAT_NUMBER, edit ? edit->get_KOT_number_formatter() : nullptr);
  format(tick_label_gap_field, KOI_FORMAT_NUMBER, edit ? edit->get_KOT_number_formatter() : nullptr);
  for (ZQ_Root *outlet : {label_angle_stepper, title_angle_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) {
      stepper->set_HK_value_type(KOF_Unit{HKE_ANGLE_KIND, HKE_DEGREES_UNIT});
      // Wrapping joins the two limits set below, 0 and a full turn. HKE_angle_changed additionally
      // brings back any value that still lies outside them.
      stepper->set_HK_value_wraps(1);
      stepper->set_HK_increment(k_hke_title_degree);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(k_hke_title_two_pi);
    }
  if (HK_Control_Qualifier *button = HKE_graph_behavior(title_formatter_button)) {
    // As delegate, this object receives HK_control_did_begin_panel and HK_control_did_end_panel
    // for the formatter button.
    button->set_HK_delegate(this);
    // The button's format client is the same string_validator from which
    // HKE_title_formatter_changed later reads the choice, prefix and trailing text.
    if (auto *formatter = dynamic_cast<HK_Formatter_Behavior *>(button))
      formatter->set_HK_format_client(string_validator);
  }
}

void HKE_Axis_Title_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  // The fields are appended after those of the base class, in the order given in the braces.
  for (ZQ_Root *field : {title_text_field, numeric_accuracy_field, label_offset_field, tick_label_gap_field})
    HKE_append_key_view(list, field);
}

// Points the editor at another axis. Each cast that fails stores null, and the other methods test
// for that, so attaching something that is not an axis leaves the controls without effect. The
// order matters: the draw part is needed for the formatter, and the mapping for the name and unit.
void HKE_Axis_Title_Editor_Surrogate::HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *mapping,
                                                                      HKE_Editor *host) {
  set_HKE_host_editor(host);
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  graph = host ? dynamic_cast<KOT_Graphic_Master *>(host->get_KOT_edited_object()) : nullptr;
  axis = dynamic_cast<KOT_Graphic_Master *>(axis_graphic);
  axis_draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  // Held until the next attach. An axis that is given a different formatter has to be attached
  // again before the label controls act on the new one.
  label_formatter = axis_draw ? axis_draw->get_HK_tick_label_formatter() : nullptr;
  data_coordinate = dynamic_cast<HK_Coordinate_Mapping *>(mapping);
  undo_title = graph_editor ? graph_editor->get_HKE_history_label() : nullptr;
  read_axis_name_and_unit();
}

// Rereads the name and unit from the new mapping but does not refresh the controls; a caller that
// wants the new unit shown also has to call KOT_update_controls.
void HKE_Axis_Title_Editor_Surrogate::set_HKE_data_coordinate(ZQ_Root *mapping) {
  data_coordinate = dynamic_cast<HK_Coordinate_Mapping *>(mapping);
  read_axis_name_and_unit();
}

void HKE_Axis_Title_Editor_Surrogate::read_axis_name_and_unit() {
  // With no X or Y orientation, or with no mapping, the name and unit from the previous read are
  // kept.
  if ((axis_orientation != HKE_AXIS_X && axis_orientation != HKE_AXIS_Y) || !data_coordinate) return;
  const bool x = axis_orientation == HKE_AXIS_X;
  if (HK_Coordinate_Value_Writer *writer = data_coordinate->get_HK_coordinate_value_writer()) {
    KOF_Widestring *name = x ? writer->get_HK_x_axis_name() : writer->get_HK_y_axis_name();
    // Copies the characters into the editor's own string instead of replacing the pointer. If the
    // writer or its name is missing, the old name stays, but the unit below is still read.
    if (name && axis_name) axis_name->KOF_widestring_copy_from(name);
  }
  display_unit = x ? data_coordinate->get_HK_x_unit() : data_coordinate->get_HK_y_unit();
}

// Asked of the draw part on each call rather than cached, so the answer follows the axis. Null
// without an axis.
KOT_Graphic_Master *HKE_Axis_Title_Editor_Surrogate::get_HKE_title_graphic() const {
  return axis_draw ? axis_draw->get_HK_axis_title_graphic() : nullptr;
}

void HKE_Axis_Title_Editor_Surrogate::HKE_begin_change() {
  if (graph_editor) graph_editor->HKE_begin_change();
}

// Brings the graph up to date before the graph editor closes the change, so the layout belongs to
// the same change. Each call has to be paired with one to HKE_begin_change.
void HKE_Axis_Title_Editor_Surrogate::HKE_end_change() {
  auto *plotted = dynamic_cast<HK_Graph *>(graph);
  HK_Graph_Template *graph_template = plotted ? plotted->get_HK_graph_template() : nullptr;
  ZQ_Selector relayout = KOF_selector_from_name("HK_relayout_graph");
  // A template that answers to the relayout selector lays out the graph itself. Otherwise,
  // including when the graph is no HK_Graph or has no template, the graph's draw part pulls its
  // source data instead.
  if (graph_template && graph_template->KOF_responds_to_selector(relayout))
    graph_template->KOF_perform_selector(relayout);
  else if (graph && graph->draw_part)
    graph->draw_part->HK_pull_source_data();
  if (graph_editor) graph_editor->HKE_end_change();
}

void HKE_Axis_Title_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_graph_report(get_KOT_user_facility(), message, view);
}

// Wraps one complete edit: the undo title is composed first, then the step runs between begin and
// end. The step is called before this returns, so the lambdas passed in may capture locals by
// reference. Angle and colour edits do not use it, because they must leave the title alone in the
// middle of a gesture.
template <class Step>
void HKE_Axis_Title_Editor_Surrogate::change(const char *text, Step step) {
  HKE_graph_compose_title(undo_title, axis_name, text);
  HKE_begin_change();
  step();
  HKE_end_change();
}

void HKE_Axis_Title_Editor_Surrogate::KOT_detach_from_graphic() {
  // The colour panel sessions end before the base class detaches, while the outlets can still be
  // used to find the wells.
  for (ZQ_Root *outlet :
       {title_text_color_well, title_background_color_well, label_text_color_well, label_background_color_well})
    if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->HK_end_panel_session();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Axis_Title_Editor_Surrogate::KOT_release_edit_part() {
  // Repeats the step from KOT_detach_from_graphic so that sessions end whichever of the two is
  // called. If both are called, each well is told to end twice.
  for (ZQ_Root *outlet :
       {title_text_color_well, title_background_color_well, label_text_color_well, label_background_color_well})
    if (HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet)) well->HK_end_panel_session();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// ---- Displays ----

void HKE_Axis_Title_Editor_Surrogate::KOT_update_controls() {
  // Each show method checks what it needs itself, so a partly attached editor refreshes the
  // controls it can and skips the others.
  HKE_show_title_text();
  HKE_show_title_formatter();
  HKE_show_title_font();
  // Sets whether the Draw button is on. Whether it can be used was decided just before, in
  // HKE_show_title_text, from the length of the text.
  if (axis_draw) hke_title_show_state(draw_title_button, axis_draw->get_HK_draws_title());
  HKE_show_position_buttons();
  HKE_show_angles();
  HKE_show_colors();
  HKE_show_label_font();
  HKE_show_label_buttons();
  HKE_show_location_buttons();
  HKE_show_label_numbers();
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_title_text() {
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  KOI_Control *field = HKE_graph_field(title_text_field);
  if (!source || !field) return;
  KOF_Widestring *text = source->get_HK_text();
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
  // A title without a text object is shown as an empty field, so the text of a previously edited
  // axis does not remain there.
  field->KOI_update_to_widestring_value(text ? text : empty.get());
  // With no text there is nothing to draw, so the Draw button is disabled. HKE_title_text_changed
  // enables it again once a text has been entered.
  hke_title_set_enabled(draw_title_button, text && text->length > 0);
}

// Prepares both the button and the validator for the current display unit. It also runs each time
// the panel opens, so a choice made in an earlier session does not carry over.
void HKE_Axis_Title_Editor_Surrogate::HKE_show_title_formatter() {
  if (!string_validator) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  KOF_Widestring *unit_name = units ? units->KOF_unit_name(display_unit) : nullptr;
  KOF_Widestring *suffix = string_validator->get_KOT_trailing_text();
  std::string title = "No Unit";
  // Cleared first, because an axis without a named unit would otherwise keep the suffix of the
  // previous one.
  if (suffix) suffix->KOF_set_from_utf8("");
  if (unit_name && unit_name->length > 0) {
    // A unit named "mm" gives " (mm)", used both as the button's title and as the text to add
    // after the axis title. Without a name the button reads "No Unit" and the suffix stays empty.
    title = " (" + unit_name->KOF_utf8_value() + ")";
    if (suffix) suffix->KOF_set_from_utf8(title);
  }
  if (KOF_Widestring *prefix = string_validator->get_KOT_suggested_prefix()) prefix->KOF_set_from_utf8("");
  string_validator->set_KOT_dimension_unit(display_unit);
  string_validator->set_KOT_current_text(nullptr);
  // Choice 0 is the neutral one: HKE_title_formatter_changed then just puts the typed text back
  // and leaves the axis unchanged.
  string_validator->set_KOT_suggestion_choice(0);
  if (HK_Button_Behavior *button = HKE_graph_button(title_formatter_button)) {
    ZQ_Ref<KOF_Widestring> shown((new KOF_Widestring)->KOF_init_from_utf8(title));
    button->set_HK_title(shown.get());
    button->set_HK_control_enabled(1);
  }
}

// Reads the font back from the title itself, so after a change the label shows what the title now
// holds rather than what was asked for.
void HKE_Axis_Title_Editor_Surrogate::HKE_show_title_font() {
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  if (source && title_font_label) hke_title_show_label_text(title_font_label, HKE_axis_font_label_text(source->get_HK_font()));
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_label_font() {
  if (label_formatter && label_font_label)
    hke_title_show_label_text(label_font_label, HKE_axis_font_label_text(label_formatter->get_HK_label_font()));
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_position_buttons() {
  if (!axis_draw) return;
  const uint32_t position = axis_draw->get_HK_title_position();
  // Reverse of k_hke_title_positions: position 2 lights button 0 and position 3 lights button 2.
  // Position 1 and any unknown value light button 1, so exactly one button is on.
  const uint32_t on = position == 2 ? 0 : position == 3 ? 2 : 1;
  for (uint32_t i = 0; i < HKE_TITLE_POSITION_COUNT; ++i) hke_title_show_state(position_buttons[i], i == on);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_angles() {
  if (!axis_draw) return;
  // Each row pairs a dial with the stepper for the same angle, so both controls of a pair are set
  // from one value.
  const struct {
    ZQ_Root *dial, *stepper;
    double angle;
  } rows[] = {{title_angle_dial, title_angle_stepper, axis_draw->get_HK_title_angle()},
              {label_angle_dial, label_angle_stepper, axis_draw->get_HK_label_angle()}};
  for (const auto &row : rows) {
    if (auto *dial = dynamic_cast<HK_Dial_Behavior *>(HKE_graph_behavior(row.dial))) dial->HK_update_angle(row.angle);
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(row.stepper)) stepper->set_HK_control_value(row.angle);
  }
}

// Title colours come from the title graphic's draw part and its attributes, label colours from the
// formatter. A part that is missing leaves its wells as they were.
void HKE_Axis_Title_Editor_Surrogate::HKE_show_colors() {
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *title_draw = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = title_draw ? title_draw->get_HK_attributes() : nullptr;
  auto show = [](ZQ_Root *outlet, KOT_Color_Value *color) {
    HK_Color_Well_Behavior *well = HKE_graph_color_well(outlet);
    if (well && color) well->set_HK_color(color);
  };
  if (title_draw) show(title_text_color_well, title_draw->get_HK_text_color());
  if (attributes) {
    show(title_background_color_well, attributes->get_HK_fill_color());
    // Any fill mode except 0 counts as a drawn background; HKE_background_flag_changed writes back
    // just 1 or 0.
    hke_title_show_state(draw_title_background_button, attributes->get_HK_fill_mode() != 0);
  }
  if (label_formatter) {
    show(label_text_color_well, label_formatter->get_HK_label_text_color());
    show(label_background_color_well, label_formatter->get_HK_label_background_color());
    hke_title_show_state(draw_label_background_button, label_formatter->get_HK_draws_label_background());
  }
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_label_buttons() {
  if (!axis_draw) return;
  // The general switch overrules the three separate ones. If labels are off while the first-label
  // flag is still set, the first button shows off, matching what is drawn;
  // HKE_label_visibility_changed depends on this view.
  const uint8_t drawn = axis_draw->get_HK_draws_tick_labels();
  hke_title_show_state(first_label_button, drawn && axis_draw->get_HK_shows_first_label());
  hke_title_show_state(intervening_labels_button, drawn && axis_draw->get_HK_shows_middle_labels());
  hke_title_show_state(last_label_button, drawn && axis_draw->get_HK_shows_last_label());
  // Mirrors the same flag that HKE_update_flag_changed writes for this button.
  hke_title_show_state(update_labels_button, axis_draw->get_HK_spare_flag_one());
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_location_buttons() {
  if (!axis_draw) return;
  const uint32_t placement = axis_draw->get_HK_axis_placement();
  const bool side_two = axis_draw->get_HK_tick_direction() == 2;
  // Reverse of k_hke_title_locations: placement 2 with direction 1 gives button 3. A placement
  // other than 2 or 3 is treated as 1, and a direction other than 2 as 1, so one button is always
  // on.
  const uint32_t on = placement == 3 ? (side_two ? 5 : 4) : placement == 2 ? (side_two ? 2 : 3) : (side_two ? 0 : 1);
  for (uint32_t i = 0; i < HKE_AXIS_LOCATION_COUNT; ++i) hke_title_show_state(location_buttons[i], i == on);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_show_label_numbers() {
  if (!axis_draw) return;
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(offset_type_popup))
    popup->HK_select_item_at_index(HKE_label_offset_item_of_type(axis_draw->get_HK_tick_label_offset_type()));
  if (KOI_Control *field = HKE_graph_field(label_offset_field)) field->KOI_update_to_double_value(axis_draw->get_HK_label_offset());
  if (KOI_Control *field = HKE_graph_field(tick_label_gap_field))
    field->KOI_update_to_double_value(axis_draw->get_HK_tick_label_gap());
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (!numbers) return;  // date axes: no format and no accuracy
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(label_format_popup)) {
    const uint32_t style = numbers->get_HK_label_style();
    // Reverse of the index plus one in HKE_label_format_changed: style 2 selects item 1 and style
    // 3 item 2. Any other style selects item 0.
    popup->HK_select_item_at_index(style == 2 ? 1 : style == 3 ? 2 : 0);
  }
  if (KOI_Control *field = HKE_graph_field(numeric_accuracy_field))
    field->KOI_update_to_unsigned_value(numbers->get_HK_numeric_accuracy());
}

// ---- Title ----

void HKE_Axis_Title_Editor_Surrogate::apply_title_text(KOF_Widestring *text) {
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  if (!source) return;
  // The source gets the text, the title's draw part pulls it, and only then does the axis place
  // the title, since placement has to work from the new text. Callers run this inside change so
  // that it is covered by begin and end.
  source->HK_set_text(text);
  if (title->draw_part) title->draw_part->HK_pull_source_data();
  if (axis_draw) axis_draw->HK_layout_title();
}

// Puts the title's stored text back into the field before showing the alert, so the field is
// already right when the message appears and even when no alert can be had.
void HKE_Axis_Title_Editor_Surrogate::refuse_empty_title() {
  HKE_show_title_text();
  auto *alert = graph_editor ? dynamic_cast<KOT_Alert_Selector *>(
                                   graph_editor->HKE_alert_selector_variant_for_control(1, title_text_field))
                             : nullptr;
  if (!alert) return;
  // No target and no action are given: the reversion is already done, so nothing has to happen
  // when the alert is answered.
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  // Releases the string a slot held before storing the new one, so reusing an alert that was
  // prepared earlier does not leak its texts.
  auto set = [](KOF_Widestring **slot, const char *text) {
    ZQ_RELEASE(*slot);
    *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
  };
  set(&alert->title_string, "Axis Title Text");
  set(&alert->message_string,
      "Empty text is not permitted. If you wish to remove the axis title text then deselect the Draw button "
      "instead.");
  set(&alert->first_button_title, "Reverted");
  auto *view = dynamic_cast<KOI_View *>(title_text_field);
  // The alert is anchored to the title field and shown in its superview; if the field is not a
  // view, null is passed for the latter.
  alert->KOT_present_at_view_in_view(title_text_field, view ? view->get_KOI_superview() : nullptr);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_title_text_changed(ZQ_Root *sender) {
  (void)sender;
  KOF_Widestring *typed = hke_title_field_text(title_text_field);
  // A missing field and an empty one are handled alike: the title keeps its text and nothing is
  // entered as a change.
  if (!typed || typed->length == 0) {
    refuse_empty_title();
    return;
  }
  // Takes a separate copy of the typed characters, so the title is not handed the field's own
  // string object.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(typed->KOF_utf8_value()));
  // Undoes the disabling that HKE_show_title_text applies for an empty title.
  hke_title_set_enabled(draw_title_button, 1);
  change(" Axis Title", [&] { apply_title_text(text.get()); });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_revert_title_text(ZQ_Root *answer) {
  (void)answer;
  HKE_show_title_text();
}

void HKE_Axis_Title_Editor_Surrogate::HKE_draw_title_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const uint8_t state = HKE_graph_button_state(sender);
  change(" Axis Does Draw Title", [&] {
    // The flag is kept in two places, on the axis and on the title graphic's draw part. Both are
    // set in one change so that they do not disagree.
    axis_draw->set_HK_draws_title(state);
    if (KOT_Graphic_Master *title = get_HKE_title_graphic())
      if (title->draw_part) title->draw_part->set_KOT_does_draw(state);
  });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_title_position_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  // The count itself serves as the mark for no match, as valid tags end one below it.
  uint32_t tag = HKE_TITLE_POSITION_COUNT;
  for (uint32_t i = 0; i < HKE_TITLE_POSITION_COUNT; ++i)
    if (HKE_graph_is_sender(sender, position_buttons[i])) tag = i;
  // Clicking the button that is already on would switch it off and leave none lit. That is not
  // taken as a change; the buttons are set again from the axis, as they are for an unknown sender.
  if (tag == HKE_TITLE_POSITION_COUNT || !HKE_graph_button_state(sender)) {
    HKE_show_position_buttons();
    return;
  }
  // The title text goes with the position, under the same check as the
  // text field: an emptied field never empties the title.
  KOF_Widestring *typed = hke_title_field_text(title_text_field);
  // Applies only when there is a title field. Without one, the text stays null below and just the
  // position changes.
  if (title_text_field && (!typed || typed->length == 0)) {
    HKE_show_position_buttons();
    refuse_empty_title();
    return;
  }
  ZQ_Ref<KOF_Widestring> text(typed ? (new KOF_Widestring)->KOF_init_from_utf8(typed->KOF_utf8_value()) : nullptr);
  change(" Axis Title Position", [&] {
    if (text) apply_title_text(text.get());
    axis_draw->set_HK_title_position(k_hke_title_positions[tag]);
    // apply_title_text has already laid out the title, but with the old position, so the layout
    // has to run again after the new position is set.
    axis_draw->HK_layout_title();
  });
  // The click changed just the clicked button; this switches the others off.
  HKE_show_position_buttons();
}

// Acts on the choice the panel left in the validator. Choice 2 adds the trailing text, so "Length"
// with " (mm)" becomes "Length (mm)"; choice 1 puts the suggested prefix in front. Other choices
// do not touch the axis.
void HKE_Axis_Title_Editor_Surrogate::HKE_title_formatter_changed(ZQ_Root *sender) {
  (void)sender;
  if (!string_validator) return;
  KOI_Control *field = HKE_graph_field(title_text_field);
  KOF_Widestring *typed = hke_title_field_text(title_text_field);
  const std::string t = typed ? typed->KOF_utf8_value() : std::string();
  auto text_of = [](KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); };
  const uint32_t mode = string_validator->get_KOT_suggestion_choice();
  std::string built;
  if (mode == 2 || mode == 1) {
    built = mode == 2 ? t + text_of(string_validator->get_KOT_trailing_text())
                      : text_of(string_validator->get_KOT_suggested_prefix()) + t;
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(built));
    change(" Axis Title", [&] { apply_title_text(text.get()); });
    // The field is given the combined text after the change, so it agrees with the title and a
    // later edit starts from the full wording.
    if (field) field->KOI_update_to_widestring_value(text.get());
    if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field)) text_field->set_KOI_dirty_type(0);
    return;
  }
  if (!field) return;
  // Choice 0 writes the typed text back into the field; any remaining choice shows an empty field,
  // while the title itself keeps its text.
  ZQ_Ref<KOF_Widestring> shown((new KOF_Widestring)->KOF_init_from_utf8(mode == 0 ? t : std::string()));
  field->KOI_update_to_widestring_value(shown.get());
}

uint8_t HKE_Axis_Title_Editor_Surrogate::HK_control_will_show_item_index_flag(ZQ_Root *, ZQ_Root *, uint32_t, uint8_t) {
  return 1;
}

void HKE_Axis_Title_Editor_Surrogate::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// Resets the validator before the panel offers anything, then sets the title field's dirty type to
// 2 for as long as the panel is open. HK_control_did_end_panel sets it back to 0, so the two have
// to stay paired.
void HKE_Axis_Title_Editor_Surrogate::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (!HKE_graph_is_sender(sender, title_formatter_button)) return;
  HKE_show_title_formatter();
  if (auto *field = dynamic_cast<KOI_Text_Field *>(HKE_graph_field(title_text_field))) field->set_KOI_dirty_type(2);
}

void HKE_Axis_Title_Editor_Surrogate::HK_control_did_end_panel(ZQ_Root *sender) {
  // This object may be told of panels other than the formatter's; those must not alter the title
  // field's dirty type.
  if (!HKE_graph_is_sender(sender, title_formatter_button)) return;
  if (auto *field = dynamic_cast<KOI_Text_Field *>(HKE_graph_field(title_text_field))) field->set_KOI_dirty_type(0);
}

// ---- Angles, colours, backgrounds ----

void HKE_Axis_Title_Editor_Surrogate::HKE_angle_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const bool title_dial = HKE_graph_is_sender(sender, title_angle_dial);
  const bool title_stepper = HKE_graph_is_sender(sender, title_angle_stepper);
  const bool label_dial = HKE_graph_is_sender(sender, label_angle_dial);
  const bool label_stepper = HKE_graph_is_sender(sender, label_angle_stepper);
  if (!title_dial && !title_stepper && !label_dial && !label_stepper) return;
  // Not-a-number stands for no reading. If the sender has neither a dial nor a stepper behind it,
  // the finite test below ends the method before any change begins.
  double angle = NAN;
  HK_Control_Qualifier *control = HKE_graph_behavior(sender);
  if (title_dial || label_dial) {
    auto *dial = dynamic_cast<HK_Dial_Behavior *>(control);
    angle = dial ? dial->get_HK_dial_angle() : NAN;
  } else if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(sender)) {
    angle = hke_title_wrapped_angle(stepper->get_HK_control_value());
    // The wrapped value is written back so the next step continues from it. Without this the
    // stepper would stay beyond its limit and wrap to the same angle again.
    stepper->set_HK_control_value(angle);
  }
  if (!std::isfinite(angle)) return;
  // A drag or a stepper gesture titles its change once.
  const uint32_t kind = control ? control->get_HK_event_kind() : HKE_EVENT_MOUSE_DOWN;
  // A title is composed on mouse down, on key up for a stepper, and for event kind 0. Drag events
  // in between still change the angle but leave the title composed at the start.
  const bool titled = kind == HKE_EVENT_MOUSE_DOWN || ((title_stepper || label_stepper) && kind == HKE_EVENT_KEY_UP) ||
                      kind == 0;
  const bool title = title_dial || title_stepper;
  if (titled) HKE_graph_compose_title(undo_title, axis_name, title ? " Axis Title Angle" : " Axis Label Angle");
  // Begin and end are called directly because change would compose the title every time.
  HKE_begin_change();
  if (title)
    axis_draw->set_HK_title_angle(angle);
  else
    axis_draw->set_HK_label_angle(angle);
  axis_draw->HK_pull_source_data();
  HKE_end_change();
  // Finds the partner of the control that acted: the stepper for a dial and the dial for a
  // stepper, within the same title or label pair.
  ZQ_Root *other = title_dial ? title_angle_stepper : title_stepper ? title_angle_dial : label_dial ? label_angle_stepper
                                                                                                    : label_angle_dial;
  // Both kinds are tried on the partner, and the lookup that does not fit gives null. This keeps
  // the pair on one angle without a full refresh.
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(other)) stepper->set_HK_control_value(angle);
  if (auto *dial = dynamic_cast<HK_Dial_Behavior *>(HKE_graph_behavior(other))) dial->HK_update_angle(angle);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = HKE_graph_color_well(sender);
  if (!well) return;
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *title_draw = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = title_draw ? title_draw->get_HK_attributes() : nullptr;
  KOT_Color_Value *target = nullptr;
  const char *text = nullptr;
  // Separates the two ways of refreshing: label colours are applied through the formatter, title
  // colours by having the title's draw part pull its data.
  bool restyle = false;
  if (HKE_graph_is_sender(sender, title_text_color_well)) {
    target = title_draw ? title_draw->get_HK_text_color() : nullptr;
    text = " Axis Title Color";
  } else if (HKE_graph_is_sender(sender, title_background_color_well)) {
    target = attributes ? attributes->get_HK_fill_color() : nullptr;
    text = " Axis Title Color";
  } else if (HKE_graph_is_sender(sender, label_text_color_well)) {
    target = label_formatter ? label_formatter->get_HK_label_text_color() : nullptr;
    text = " Axis Label Color";
    restyle = true;
  } else if (HKE_graph_is_sender(sender, label_background_color_well)) {
    target = label_formatter ? label_formatter->get_HK_label_background_color() : nullptr;
    text = " Axis Label Background Color";
    restyle = true;
  }
  // An unknown sender, or a title or formatter that is absent, leaves no target. Returning here,
  // before the change begins, keeps begin and end paired.
  if (!target) return;
  const uint32_t kind = well->get_HK_event_kind();
  // Continued dragging in the colour panel changes the colour repeatedly; composing the title just
  // on mouse down or key up avoids redoing it for each of those events.
  if (kind == HKE_EVENT_MOUSE_DOWN || kind == HKE_EVENT_KEY_UP) HKE_graph_compose_title(undo_title, axis_name, text);
  HKE_begin_change();
  // The well writes into the colour object that the title or formatter already uses, so the model
  // changes at this very call. It therefore has to come after HKE_begin_change and before the
  // refresh.
  well->HK_get_color(target);
  if (restyle && label_formatter) label_formatter->HK_apply_label_style();
  if (title && title->draw_part && !restyle) title->draw_part->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Title_Editor_Surrogate::HKE_background_flag_changed(ZQ_Root *sender) {
  const uint8_t state = HKE_graph_button_state(sender);
  if (HKE_graph_is_sender(sender, draw_title_background_button)) {
    KOT_Graphic_Master *title = get_HKE_title_graphic();
    auto *title_draw = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
    HK_Graphic_Attributes *attributes = title_draw ? title_draw->get_HK_attributes() : nullptr;
    if (!attributes) return;
    change(" Does Draw Axis Title Background", [&] {
      // Other fill modes are not preserved: switching the background off and on again always ends
      // in mode 1.
      attributes->set_HK_fill_mode(state ? 1 : 0);
      title_draw->HK_pull_source_data();
    });
  } else if (HKE_graph_is_sender(sender, draw_label_background_button) && label_formatter) {
    change(" Does Draw Axis Label Background", [&] {
      label_formatter->set_HK_draws_label_background(state);
      // The flag is set first, since applying the style is what carries it to the labels.
      label_formatter->HK_apply_label_style();
    });
  }
}

// ---- Fonts ----

void HKE_Axis_Title_Editor_Surrogate::apply_font(KOT_Font *font, bool title_font) {
  if (!font) return;
  if (title_font) {
    KOT_Graphic_Master *title = get_HKE_title_graphic();
    auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
    if (!source) return;
    change(" Axis Title Font", [&] {
      source->set_HK_font(font);
      // The edit part, if there is one, is given the font too and asked to refit the title, before
      // the draw parts pull their data.
      if (auto *edit = dynamic_cast<HK_Label_Edit *>(title->get_KOT_edit_part())) edit->HK_set_label_font_refit(font, 1);
      if (title->draw_part) title->draw_part->HK_pull_source_data();
      // The graph pulls after the title, so that it works from the title's new font.
      if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
    });
    HKE_show_title_font();
    return;
  }
  if (!label_formatter) return;
  change(" Axis Label Font", [&] {
    label_formatter->set_HK_label_font(font);
    // Setting the font on the formatter is followed by applying the style, and only then does the
    // graph pull its data.
    label_formatter->HK_apply_label_style();
    if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  });
  HKE_show_label_font();
}

void HKE_Axis_Title_Editor_Surrogate::HKE_title_font_changed(ZQ_Root *sender) {
  KOT_Graphic_Master *title = get_HKE_title_graphic();
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font_Family_Set *chooser = facility ? facility->get_KOT_font_family_set() : nullptr;
  // Three kinds of sender arrive here. A click on the font label opens the chooser and changes
  // nothing yet, a font object is applied directly, and anything else means the chooser's
  // selection is to be taken.
  if (sender && HKE_graph_is_sender(sender, title_font_label)) {
    // The click opens the font chooser with the title's font.
    if (chooser && source) {
      chooser->KOI_set_selected_font_is_multiple(source->get_HK_font(), 0);
      chooser->KOT_show_font_panel();
    }
    return;
  }
  if (auto *font = dynamic_cast<KOT_Font *>(sender)) {
    apply_font(font, true);
    return;
  }
  if (!source) return;
  // The title's present font is the fallback when the chooser has no selection, and is applied
  // again when there is no chooser.
  apply_font(chooser ? chooser->KOT_selected_font_or(source->get_HK_font()) : source->get_HK_font(), true);
}

void HKE_Axis_Title_Editor_Surrogate::HKE_label_font_changed(ZQ_Root *sender) {
  // The formatter supplies both the font shown in the chooser and the fallback, so without it no
  // sender can be served. The three kinds of sender are told apart as in HKE_title_font_changed.
  if (!label_formatter) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font_Family_Set *chooser = facility ? facility->get_KOT_font_family_set() : nullptr;
  if (sender && HKE_graph_is_sender(sender, label_font_label)) {
    if (chooser) {
      chooser->KOI_set_selected_font_is_multiple(label_formatter->get_HK_label_font(), 0);
      chooser->KOT_show_font_panel();
    }
    return;
  }
  if (auto *font = dynamic_cast<KOT_Font *>(sender)) {
    apply_font(font, false);
    return;
  }
  apply_font(chooser ? chooser->KOT_selected_font_or(label_formatter->get_HK_label_font())
                     : label_formatter->get_HK_label_font(),
             false);
}

// ---- Labels ----

void HKE_Axis_Title_Editor_Surrogate::HKE_label_format_changed(ZQ_Root *sender) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!numbers || !popup || !axis_draw) return;
  // Styles count from 1 and items from 0, so item 2 gives style 3. HKE_show_label_numbers makes
  // the reverse step.
  const uint32_t style = popup->get_HK_selected_index() + 1;
  change(" Axis Label Format", [&] {
    numbers->set_HK_label_style(style);
    axis_draw->HK_pull_source_data();
  });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_label_visibility_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  struct Row {
    ZQ_Root *button;
    const char *title;
  };
  const Row rows[] = {
      {first_label_button, " Axis Does Draw First Label"},
      {intervening_labels_button, " Axis Does Draw Intervening Labels"},
      {last_label_button, " Axis Does Draw Last Label"},
  };
  uint32_t chosen = 3;
  for (uint32_t i = 0; i < 3; ++i)
    if (HKE_graph_is_sender(sender, rows[i].button)) chosen = i;
  if (chosen == 3) return;
  const uint8_t state = HKE_graph_button_state(sender);
  // Read before the change, because the step below may switch the labels on and the later refresh
  // depends on how things stood at the start.
  const bool labels_were_off = !axis_draw->get_HK_draws_tick_labels();
  HK_Axis_Draw *draw = axis_draw;
  const auto set_label = [draw](uint32_t which, uint8_t value) {
    if (which == 0) draw->set_HK_shows_first_label(value);
    else if (which == 1) draw->set_HK_shows_middle_labels(value);
    else draw->set_HK_shows_last_label(value);
  };
  change(rows[chosen].title, [&] {
    // With labels off, all three buttons show off even if their flags are set. Say the middle and
    // last flags are 1 and the first button is clicked: labels go on, the other two flags become
    // 0, and just the first label appears. Without the clearing, the middle and last labels would
    // come back unasked.
    if (state && labels_were_off) {
      draw->set_HK_draws_tick_labels(1);
      for (uint32_t i = 0; i < 3; ++i)
        if (i != chosen) set_label(i, 0);
    }
    // Also runs when a button is switched off while labels are off; the flag is stored and the
    // labels stay off.
    set_label(chosen, state);
    draw->HK_pull_source_data();
  });
  // With labels off, the buttons did not show the stored flags, so they are read again. When
  // labels were on, the clicked button already shows its new state.
  if (labels_were_off) HKE_show_label_buttons();
}

void HKE_Axis_Title_Editor_Surrogate::HKE_update_flag_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const uint8_t state = HKE_graph_button_state(sender);
  // The sender decides which flag is written, and the axis pulls its data inside the same change.
  if (HKE_graph_is_sender(sender, update_labels_button)) {
    change(" Axis Does Update Labels", [&] {
      axis_draw->set_HK_spare_flag_one(state);
      axis_draw->HK_pull_source_data();
    });
  } else if (HKE_graph_is_sender(sender, update_label_transform_button)) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        KOF_selector_from_name("HKE_update_flag_changed:"), this, KOF_note("this needs updating\n"));
    change(" Axis Does Update Label Transform", [&] {
      axis_draw->set_HK_spare_flag_two(state);
      axis_draw->HK_pull_source_data();
    });
  }
}

void HKE_Axis_Title_Editor_Surrogate::HKE_numeric_accuracy_changed(ZQ_Root *sender) {
  (void)sender;
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  KOI_Control *field = HKE_graph_field(numeric_accuracy_field);
  if (!numbers || !field || !axis_draw) return;  // date axes have no accuracy
  const uint32_t accuracy = field->KOI_unsigned_value();
  // The marker for an invalid number is tested first; it is far above 14, so in the other order it
  // would get the range message instead.
  const char *refused = accuracy == k_hke_title_not_whole ? "Numeric accuracy must be a valid positive whole number.\n"
                        : accuracy >= k_hke_title_accuracy_limit
                            ? "Numeric accuracy must be greater than or equal to zero and less than 14.\n"
                            : nullptr;
  if (refused) {
    report(refused, numeric_accuracy_field);
    // Puts the formatter's current accuracy back, so a refused entry does not stay in the field.
    // No change has begun at this point.
    field->KOI_update_to_unsigned_value(numbers->get_HK_numeric_accuracy());
    return;
  }
  change(" Axis Numerical Accuracy", [&] {
    numbers->set_HK_numeric_accuracy(accuracy);
    axis_draw->HK_pull_source_data();
  });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_offset_type_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!axis_draw || !popup) return;
  // Item 4 gives type 101; HKE_show_label_numbers converts back through the same array.
  const uint32_t type = HKE_label_offset_type_of_item(popup->get_HK_selected_index());
  change(" Axis Tick Label Offset Type", [&] {
    axis_draw->set_HK_tick_label_offset_type(type);
    axis_draw->HK_pull_source_data();
  });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_label_offset_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  const bool offset = HKE_graph_is_sender(sender, label_offset_field);
  // A sender that is neither field is ignored; from here on, not being the offset means being the
  // gap.
  if (!offset && !HKE_graph_is_sender(sender, tick_label_gap_field)) return;
  ZQ_Root *outlet = offset ? label_offset_field : tick_label_gap_field;
  KOI_Control *field = HKE_graph_field(outlet);
  if (!field) return;
  const double value = field->KOI_double_value();
  // The gap is stored as a float, so it has to be finite after narrowing as well: 1e300 is a valid
  // double but becomes infinite as a float. As a label offset the same value is accepted.
  if (!std::isfinite(value) || (!offset && !std::isfinite(static_cast<float>(value)))) {
    report(offset ? "Label offset must be a valid decimal number.\n" : "Tick label gap must be a valid decimal number.\n",
           outlet);
    // Shows the stored value again after a refusal, taken from whichever setting the sender
    // belongs to.
    field->KOI_update_to_double_value(offset ? axis_draw->get_HK_label_offset() : axis_draw->get_HK_tick_label_gap());
    return;
  }
  if (offset)
    change(" Axis Label Offset", [&] {
      axis_draw->set_HK_label_offset(value);
      axis_draw->HK_pull_source_data();
    });
  else
    change(" Axis Tick Label Gap", [&] {
      axis_draw->set_HK_tick_label_gap(static_cast<float>(value));
      axis_draw->HK_pull_source_data();
    });
}

void HKE_Axis_Title_Editor_Surrogate::HKE_axis_location_changed(ZQ_Root *sender) {
  if (!axis_draw) return;
  uint32_t tag = HKE_AXIS_LOCATION_COUNT;
  for (uint32_t i = 0; i < HKE_AXIS_LOCATION_COUNT; ++i)
    if (HKE_graph_is_sender(sender, location_buttons[i])) tag = i;
  // Switching off the lit button would leave no location chosen, so the buttons are restored from
  // the axis and nothing changes.
  if (tag < HKE_AXIS_LOCATION_COUNT && !HKE_graph_button_state(sender)) {
    HKE_show_location_buttons();
    return;
  }
  // A sender that is none of the six buttons selects placement 1 with side 2, the same pair as the
  // first button.
  const HKE_Title_Location location = tag < HKE_AXIS_LOCATION_COUNT ? k_hke_title_locations[tag]
                                                                    : HKE_Title_Location{1, 2};
  change(" Axis Locations", [&] {
    axis_draw->set_HK_axis_placement(location.placement);
    axis_draw->set_HK_tick_direction(location.side);
    // Placement and side are both set before the graph pulls its data, so it does not lay out a
    // mixture of old and new location.
    if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  });
  HKE_show_location_buttons();
}

extern "C" void HKE_axis_title_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_axis_title_class_ready = true;
}

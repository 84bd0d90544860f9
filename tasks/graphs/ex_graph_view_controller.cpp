// The graph view controller base (declared in tasks/data/ex_protocols.h):
// its state, the query skeleton the families build on, the template keys
// and skin, the query into another constructor, animation, and the modify
// panel's edits, and the hit reports through the event qualifiers and the
// information and modify panels of the chart code shown in process.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_path_confinement.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "pageview/charts/quorvel_code_selector.h"
#include "platform/ui/zqp_run_loop.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/preferences/ex_skin.h"
#include "tasks/tables/ex_attribute_qualifier.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// How long a click waits before it is reported: a drag or a double click
// within it cancels the report.
constexpr double k_ex_hit_report_delay = 0.5;

// Sends an operation with one object argument when the receiver answers it.
void ex_graph_controller_send(ZQ_Root *receiver, const char *selector, ZQ_Root *argument) {
  // The class is asked before the call, so a nil receiver or a view of a kind that lacks the
  // operation is passed over silently.
  if (!receiver) return;
  const ZQ_Selector s = KOF_selector_from_name(selector);
  if (receiver->get_KOF_class()->KOF_instances_respond_to_selector(s))
    receiver->KOF_perform_selector_with_object(s, argument);
}

// A new string holding a copy of the text (nil for nil).
void ex_graph_controller_take(KOF_String *&field, KOF_String *text) {
  // The copy is made before the release because a caller may pass the field's own current string;
  // releasing first could free the text before it is read.
  KOF_String *copy = text ? KOF_new_string(KOF_view(text)) : nullptr;
  ZQ_RELEASE(field);
  field = copy;
}

}  // namespace

ZQ_DEFINE_CLASS(EX_Graph_View_Controller, EX_Managed_View_Controller, {}, {})

EX_Graph_View_Controller *EX_Graph_View_Controller::KOF_init() {
  // Builds the parser and the constructor first, since the qualifier hook and the associate calls
  // further down work on an object that already has both.
  EX_Managed_View_Controller::KOF_init();
  EX_dictionary_parser = (new QuorvelCodeDictionaryParser)->KOF_init();
  EX_constructor = (new EX_Dictionary_Constructor)->KOF_init();
  EX_coordinate_type = 1;
  ex_graph_controller_take(EX_templates_name, ex_autoreleased_string(""));
  ex_graph_controller_take(EX_default_template_name, ex_autoreleased_string(""));
  ex_graph_controller_take(EX_skin_root_name, ex_autoreleased_string(""));
  // Starts raised, so the first finish_query writes the template keys along with the data keys.
  EX_template_did_change = 1;
  EX_drag_value = 0;
  EX_does_modify = 1;
  EX_modify_data = nullptr;
  EX_modify_data_index = 999999;
  EX_modify_index = 0;
  EX_did_hit = 0;
  // Must come before the two associate calls, which hand the parser whatever qualifiers the hook
  // has put in the fields. The hook is a plain method called after construction, so it finds the
  // fields above already set.
  EX_assign_qualifiers();
  EX_dictionary_parser->QC_associate_with_attribute_qualifier(EX_attribute_qualifier);
  EX_dictionary_parser->QC_associate_with_event_qualifier(EX_event_qualifier);
  return this;
}

EX_Graph_View_Controller::~EX_Graph_View_Controller() {
  // The timer's action holds a bare pointer to this controller, so it is stopped before anything
  // else is taken apart.
  forget_hit_timer();
  // The shared panels keep no target that is gone.
  for (QuorvelCodeSelector *panel : {used_information_panel, used_modify_panel})
    if (panel && panel->get_QC_target() == this) panel->set_QC_target(nullptr);
  // The qualifier is reference counted and may outlive the release below, so its pointer back to
  // this controller is cleared while it can still be reached. The test leaves alone a qualifier
  // that has since been given another target.
  if (EX_event_qualifier && EX_event_qualifier->get_QC_target() == this) EX_event_qualifier->set_QC_target(nullptr);
  // The animation timer belongs to the primary data, which is not freed here, so the animation
  // would run on without this stop.
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_Managed_View_Controller::EX_manager()))
    if (EX_Data *data = task->get_EX_primary_data()) data->EX_stop_animation();
  // The graph edit tool it managed belongs to the tasks window: it forgets
  // this controller.
  if (EX_skin)
    if (auto *tool = dynamic_cast<EX_Managed_View_Controller *>(EX_skin->get_EX_fetch_controller()))
      if (tool->EX_manager() == this) tool->setEX_manager(nullptr);
  // Another controller may have become the skin's manager, so the link is cleared only while it
  // still points here. This has to precede the release, after which the skin may be gone.
  if (EX_skin && EX_skin->get_EX_manager() == this) EX_skin->setEX_manager(nullptr);
  ZQ_RELEASE(EX_skin);
  ZQ_RELEASE(EX_dictionary_parser);
  ZQ_RELEASE(EX_constructor);
  // Undoes the back pointer set in assign_attribute_qualifier, for the case that somebody else
  // still holds the qualifier.
  if (auto *qualifier = dynamic_cast<EX_Attribute_Qualifier *>(EX_attribute_qualifier))
    if (qualifier->get_EX_graph_view_controller() == this) qualifier->set_EX_graph_view_controller(nullptr);
  ZQ_RELEASE(EX_attribute_qualifier);
  ZQ_RELEASE(EX_event_qualifier);
  // This one is given no target in assign_event_qualifiers, so there is no link to clear first.
  ZQ_RELEASE(EX_alert_event_qualifier);
  ZQ_RELEASE(EX_chart_type);
  ZQ_RELEASE(EX_chart_subtype);
  ZQ_RELEASE(EX_templates_name);
  ZQ_RELEASE(EX_default_template_name);
  ZQ_RELEASE(EX_skin_root_name);
}

// Narrows the inherited manager to the chart task kind. The answer is nil both when there is no
// manager and when it is of another kind, so callers test it before use.
EX_Chart_Task_View_Controller *EX_Graph_View_Controller::EX_manager() {
  return dynamic_cast<EX_Chart_Task_View_Controller *>(EX_Managed_View_Controller::EX_manager());
}

void EX_Graph_View_Controller::awakeFromNib() {
  // The parser exists since KOF_init, but the view outlet is connected only when the nib is
  // loaded, so the two are joined here.
  if (EX_dictionary_parser) EX_dictionary_parser->QC_associate_with_view(EX_graph_view);
  EX_template_did_change = 1;
}

// Hook called from KOF_init, empty in the base. An override fills the fields through
// assign_attribute_qualifier and assign_event_qualifiers; without one the qualifiers stay nil and
// EX_does_touch answers 0.
void EX_Graph_View_Controller::EX_assign_qualifiers() {}

// Writes the types and lengths of both color maps as numbers and their end colors as hex text. A
// nil color leaves its key out of the query instead of writing a default.
void EX_Graph_View_Controller::append_color_maps(EX_Graph_Preferences *p) {
  if (!p || !EX_constructor) return;
  EX_constructor->QC_append_key_unsigned_value("color_map_1_type", p->EX_color_map_1_type());
  EX_constructor->QC_append_key_unsigned_value("color_map_2_type", p->EX_color_map_2_type());
  EX_constructor->QC_append_key_unsigned_value("color_map_1_length", p->EX_color_map_1_length());
  EX_constructor->QC_append_key_unsigned_value("color_map_2_length", p->EX_color_map_2_length());
  EX_append_color_from_color_using_key(p->EX_color_map_11_color(), "color_map_rgb_11");
  EX_append_color_from_color_using_key(p->EX_color_map_12_color(), "color_map_rgb_12");
  EX_append_color_from_color_using_key(p->EX_color_map_21_color(), "color_map_rgb_21");
  EX_append_color_from_color_using_key(p->EX_color_map_22_color(), "color_map_rgb_22");
}

// The pointer nz doubles as a switch: nil writes the x and y keys only, and anything else adds the
// z length and range.
void EX_Graph_View_Controller::append_grid_keys(EX_3D_Graph_Preferences *p, uint32_t nx, uint32_t ny,
                                                const uint32_t *nz) {
  if (!p || !EX_constructor) return;
  EX_constructor->QC_append_key_unsigned_value("grid_x_length", nx);
  EX_constructor->QC_append_key_double_value("grid_x_minimum", p->EX_grid_x_minimum());
  EX_constructor->QC_append_key_double_value("grid_x_maximum", p->EX_grid_x_maximum());
  EX_constructor->QC_append_key_unsigned_value("grid_y_length", ny);
  EX_constructor->QC_append_key_double_value("grid_y_minimum", p->EX_grid_y_minimum());
  EX_constructor->QC_append_key_double_value("grid_y_maximum", p->EX_grid_y_maximum());
  if (!nz) return;
  EX_constructor->QC_append_key_unsigned_value("grid_z_length", *nz);
  EX_constructor->QC_append_key_double_value("grid_z_minimum", p->EX_grid_z_minimum());
  EX_constructor->QC_append_key_double_value("grid_z_maximum", p->EX_grid_z_maximum());
}

// Turns any finite number into an element of array data by rounding its magnitude and wrapping it
// around the count. With 4 valid elements, -5.6 becomes 5.6, rounds to 6 and wraps to index 2.
// Data that is not an array gives nil.
EX_Data *EX_Graph_View_Controller::valid_element_chosen_by(EX_Data *data, double value) {
  auto *array = dynamic_cast<EX_Array_Data *>(data);
  const uint32_t n = array ? array->EX_number_of_valid_elements() : 0;
  // Both tests guard the line below: a remainder by zero or of a non-finite value is not a number,
  // and converting that to an integer is undefined.
  if (n == 0 || !std::isfinite(value)) return nullptr;
  return array->EX_valid_element_with_index(uint32_t(std::fmod(std::floor(std::fabs(value) + 0.5), double(n))));
}

// Titles count from one while child indexes count from zero, so index 0 reads "Data Number 1". A
// nil element reads "Data Number 0".
KOF_String *EX_Graph_View_Controller::data_number_title(EX_Data *element) {
  char text[48];
  std::snprintf(text, sizeof text, "Data Number %d", element ? int(element->get_EX_child_index()) + 1 : 0);
  return ex_autoreleased_string(text);
}

// Sets the qualifier once: a second call, a nil class or a class outside the attribute qualifier
// family changes nothing. The subclass test is what makes the static cast below valid.
void EX_Graph_View_Controller::assign_attribute_qualifier(ZQ_Class *cls) {
  if (EX_attribute_qualifier || !cls || !cls->KOF_is_subclass_of_class(EX_Attribute_Qualifier::KOF_class_record()))
    return;
  auto *qualifier = static_cast<EX_Attribute_Qualifier *>(cls->KOF_alloc());
  qualifier->KOF_init();
  qualifier->set_EX_graph_view_controller(this);
  // The field keeps the reference that came with the allocation, and the destructor gives it back.
  EX_attribute_qualifier = qualifier;
}

// Joins the controller to a view given at run time: the view learns its controller, the event
// qualifier gets the task's selector manager, and the parser is tied to the view and to both
// qualifiers again.
void EX_Graph_View_Controller::EX_update_with_graph_view(ZQ_Root *view) {
  EX_graph_view = view;
  ex_graph_controller_send(view, "set_EX_graph_view_controller:", this);
  if (EX_event_qualifier)
    if (EX_Chart_Task_View_Controller *task = EX_manager())
      EX_event_qualifier->set_QC_selector_manager(task->get_EX_selector_manager());
  if (EX_dictionary_parser) {
    EX_dictionary_parser->QC_associate_with_view(view);
    EX_dictionary_parser->QC_associate_with_attribute_qualifier(EX_attribute_qualifier);
    EX_dictionary_parser->QC_associate_with_event_qualifier(EX_event_qualifier);
  }
  // The new view has not been given a template by this controller, so the next finish_query has to
  // write one.
  EX_template_did_change = 1;
}

// Empty in the base. An override writes its keys between begin_chart_query and finish_query, and
// it must cope with a nil view and parser, because EX_update_constructor calls it in that state.
void EX_Graph_View_Controller::EX_update_graph() {}

// Opens a query. The event qualifier drops its graphic, and the reset discards keys appended
// earlier, so this has to run before any other append.
void EX_Graph_View_Controller::begin_chart_query() {
  if (EX_event_qualifier) EX_event_qualifier->set_QC_graphic(nullptr);
  if (!EX_constructor) return;
  EX_constructor->QC_reset();
  EX_constructor->QC_append_key_string_value("image_maker", ex_autoreleased_string("chart"));
}

// Closes a query. The template goes in only while the flag is 1, and writing it lowers the flag,
// so repeated updates such as those of a drag carry just their own keys. With the view and parser
// set to nil by EX_update_constructor, it neither updates a chart nor asks for a redraw.
void EX_Graph_View_Controller::finish_query() {
  if (EX_template_did_change == 1) EX_append_skin_to_constructor();
  if (EX_dictionary_parser) EX_dictionary_parser->QC_update_using_dictionary_constructor(EX_constructor);
  if (auto *view = dynamic_cast<KOI_View *>(EX_graph_view)) view->set_KOI_does_need_displayed(1);
}

// Fills the caller's constructor by running the ordinary EX_update_graph with the fields swapped.
// The same code thus serves the screen and other uses, and the chart on screen is not updated by
// it.
void EX_Graph_View_Controller::EX_update_constructor(EX_Dictionary_Constructor *constructor) {
  if (!constructor) return;
  EX_Dictionary_Constructor *saved_constructor = EX_constructor;
  ZQ_Root *saved_view = EX_graph_view;
  QuorvelCodeDictionaryParser *saved_parser = EX_dictionary_parser;
  // The flag is saved because finish_query lowers it. Without the restore, a template change still
  // waiting for the view would be lost.
  const uint8_t saved_flag = EX_template_did_change;
  EX_constructor = constructor;
  EX_graph_view = nullptr;
  EX_dictionary_parser = nullptr;
  // The caller's constructor starts without a template, so one is asked for whatever the view
  // already has.
  EX_template_did_change = 1;
  EX_update_graph();
  // The pointers were swapped without retain or release, so the controller's own objects must be
  // back in the fields before anything releases or replaces them.
  EX_constructor = saved_constructor;
  EX_graph_view = saved_view;
  EX_dictionary_parser = saved_parser;
  EX_template_did_change = saved_flag;
}

// Hook for axis limits, empty in the base; append_2d_limits and append_3d_limits do the work for
// overrides.
void EX_Graph_View_Controller::EX_append_graph_limits_to_constructor() {}

namespace {
// x and y minimum, then x and y maximum, of either kind of preferences.
template <class P>
void ex_graph_controller_xy_limits(P *p, EX_Dictionary_Constructor *c) {
  // A limit is written only when the preferences say it is in use. If x minimum alone is switched
  // on, the query gets that one key and nothing about the other three limits.
  if (p->EX_does_use_x_minimum()) c->QC_append_key_double_value("x_minimum", p->EX_x_minimum());
  if (p->EX_does_use_y_minimum()) c->QC_append_key_double_value("y_minimum", p->EX_y_minimum());
  if (p->EX_does_use_x_maximum()) c->QC_append_key_double_value("x_maximum", p->EX_x_maximum());
  if (p->EX_does_use_y_maximum()) c->QC_append_key_double_value("y_maximum", p->EX_y_maximum());
}
}  // namespace

// Takes either kind of preferences, so 3D preferences can also supply the limits of a flat x and y
// graph; their z limits are then left out.
void EX_Graph_View_Controller::append_2d_limits(EX_Graph_Preferences *preferences) {
  if (!EX_constructor) return;
  if (auto *p = dynamic_cast<EX_2D_Graph_Preferences *>(preferences)) ex_graph_controller_xy_limits(p, EX_constructor);
  else if (auto *q = dynamic_cast<EX_3D_Graph_Preferences *>(preferences))
    ex_graph_controller_xy_limits(q, EX_constructor);
}

// Needs 3D preferences; with any other kind, or nil, it writes nothing.
void EX_Graph_View_Controller::append_3d_limits(EX_Graph_Preferences *preferences) {
  auto *p = dynamic_cast<EX_3D_Graph_Preferences *>(preferences);
  if (!p || !EX_constructor) return;
  if (p->EX_does_use_x_minimum()) EX_constructor->QC_append_key_double_value("x_minimum", p->EX_x_minimum());
  if (p->EX_does_use_y_minimum()) EX_constructor->QC_append_key_double_value("y_minimum", p->EX_y_minimum());
  if (p->EX_does_use_z_minimum()) EX_constructor->QC_append_key_double_value("z_minimum", p->EX_z_minimum());
  if (p->EX_does_use_x_maximum()) EX_constructor->QC_append_key_double_value("x_maximum", p->EX_x_maximum());
  if (p->EX_does_use_y_maximum()) EX_constructor->QC_append_key_double_value("y_maximum", p->EX_y_maximum());
  if (p->EX_does_use_z_maximum()) EX_constructor->QC_append_key_double_value("z_maximum", p->EX_z_maximum());
}

void EX_Graph_View_Controller::EX_append_skin_to_constructor() {
  // Asks for an archived skin only, so building a query does not go through the operation that
  // makes a new one.
  if (!EX_skin) EX_make_skin_from_archive_only(1);
  if (EX_constructor) {
    // A skin with a valid template wins. Otherwise the constructor is pointed at the standard
    // template directory named by EX_templates_name.
    if (EX_skin && EX_skin->EX_is_template_valid())
      EX_skin->EX_append_template_to_constructor(EX_constructor);
    else
      EX_constructor->EX_append_standard_template_directory(EX_templates_name);
  }
  EX_template_did_change = 0;
}

// Writes a color as eight hex digits, two for each component. RGB components 1, 0.5, 0 with a
// fourth of 1 become 255, 128, 0 and 255, which is "FF8000FF". A nil color writes no key.
void EX_Graph_View_Controller::EX_append_color_from_color_using_key(KOI_Color *color, const char *key) {
  if (!color || !EX_constructor) return;
  KOT_Color_Record record = color->get_KOI_color_value();
  // In another color model the same component fields hold other quantities, so the record is
  // converted before they are read.
  if (record.type != KOT_COLOR_MODEL_RGB) KOT_convert_color_record(&record, KOT_COLOR_MODEL_RGB);
  const float components[4] = {record.component_1, record.component_2, record.component_3, record.component_4};
  unsigned bytes[4];
  for (int i = 0; i < 4; ++i) {
    // Non-finite components count as 0, and the clamp keeps the result within 0 to 255. That keeps
    // the cast defined and each component at two digits, so the text fits its nine bytes with the
    // terminator.
    double c = std::isfinite(components[i]) ? components[i] : 0.0;
    c = c < 0 ? 0 : (c > 1 ? 1 : c);
    bytes[i] = static_cast<unsigned>(std::floor(c * 255.0 + 0.5));
  }
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  EX_constructor->QC_append_key_string_value(key, ex_autoreleased_string(text));
}

KOF_String *EX_Graph_View_Controller::EX_skin_file_name() { return ex_autoreleased_string("UNASSIGNED"); }

// Keeps a skin that is already there. A nonzero flag looks for an archived skin and zero makes a
// new one, both under EX_skin_file_name. If none comes back the field stays nil, so a later call
// tries again.
void EX_Graph_View_Controller::EX_make_skin_from_archive_only(uint8_t flag) {
  if (EX_skin) return;
  KOF_String *name = EX_skin_file_name();
  EX_Skin *skin = flag ? EX_Skin::EX_archived_skin_with_file_name(name) : EX_Skin::EX_new_skin_with_file_name(name);
  if (!skin) return;
  EX_skin = skin;  // the class operations hand over their reference
  EX_skin->setEX_manager(this);
}

// Answers the valid skin's own template file, or else the path of the default template. With
// folder "A" and book "B" the path ends in "/Base.lproj/A/B".
KOF_String *EX_Graph_View_Controller::EX_template_file_path() {
  if (EX_skin && EX_skin->EX_is_template_valid()) return EX_skin->EX_template_file_path();
  // Both names are single names inside the library's Base.lproj.
  const std::string_view folder = KOF_view(EX_templates_name), book = KOF_view(EX_default_template_name);
  // Checked before the names are joined into a path; if either fails there is no path at all, and
  // callers must expect nil.
  if (!KOF_is_confined_name(folder) || !KOF_is_confined_name(book)) return nullptr;
  const std::string bundle = ZQP_bundle_path("Quorvel_Chart_Tasks");
  const std::string resources = bundle.empty() ? std::string() : ZQP_bundle_resources_path(bundle);
  return ex_autoreleased_string(resources + "/Base.lproj/" + std::string(folder) + "/" + std::string(book));
}

void EX_Graph_View_Controller::EX_update_graph_edit_view_controller(EX_Tool_View_Controller *tool) {
  // Editing needs a skin to work on, so unlike the query this passes 0 and has a new one made. It
  // happens before the tool test, so a nil tool still leaves the controller with a skin.
  if (!EX_skin) EX_make_skin_from_archive_only(0);
  if (!tool) return;
  tool->setEX_manager(this);
  // The tool shows the fetch's log and end: the skin reports to it.
  if (EX_skin) EX_skin->setEX_fetch_controller(tool);
  // Sent last, so the tool already has its manager, and the skin its fetch controller, when the
  // update runs.
  tool->KOF_perform_selector(ZQ_SEL("EX_update_from_skin"));
}

uint8_t EX_Graph_View_Controller::EX_export_to_quorvel_builder() {
  return EX_dictionary_parser ? EX_dictionary_parser->QC_export_to_quorvel_builder() : 0;
}

// Drops the skin and raises the flag, so the next query writes a template again. The skin's
// manager link is cleared first, because the skin may be held elsewhere.
void EX_Graph_View_Controller::EX_dereference_project() {
  if (EX_skin && EX_skin->get_EX_manager() == this) EX_skin->setEX_manager(nullptr);
  ZQ_RELEASE(EX_skin);
  EX_template_did_change = 1;
}

// ---- Animation and drags ----

namespace {
// Nil when there is no chart task manager or it has no primary data; the animation methods then do
// nothing.
EX_Data *ex_graph_controller_primary_data(EX_Graph_View_Controller *controller) {
  EX_Chart_Task_View_Controller *task = controller->EX_manager();
  return task ? task->get_EX_primary_data() : nullptr;
}
}  // namespace

void EX_Graph_View_Controller::EX_start_animation() {
  if (EX_Data *data = ex_graph_controller_primary_data(this)) data->EX_start_animation();
}

void EX_Graph_View_Controller::EX_stop_animation() {
  if (EX_Data *data = ex_graph_controller_primary_data(this)) data->EX_stop_animation();
}

// Looks at the data's running timer, not at its EX_does_animate setting. An animation paused by
// EX_stop_animation therefore reads as 0 here although the setting may still be on.
uint8_t EX_Graph_View_Controller::EX_is_animating() {
  EX_Data *data = ex_graph_controller_primary_data(this);
  return data && data->get_EX_timer() ? 1 : 0;
}

// Flips the lasting setting as well as the timer, where EX_start_animation and EX_stop_animation
// above touch only the running animation. Switching off also queries the graph once more, so the
// view shows the state it stopped in.
void EX_Graph_View_Controller::EX_toggle_animation(ZQ_Root *) {
  EX_Data *data = ex_graph_controller_primary_data(this);
  if (!data) return;
  if (data->get_EX_does_animate()) {
    data->set_EX_does_animate(0);
    data->EX_stop_animation();
    EX_update_graph();
  } else {
    data->set_EX_does_animate(1);
    data->EX_start_animation();
  }
}

// Both increments are empty hooks for graphs that can be turned; in others a drag changes no
// angle.
void EX_Graph_View_Controller::EX_increment_yaw_angle(double) {}
void EX_Graph_View_Controller::EX_increment_pitch_angle(double) {}

void EX_Graph_View_Controller::EX_increment_yaw_angle_pitch_angle(double yaw, double pitch) {
  EX_increment_yaw_angle(yaw);
  EX_increment_pitch_angle(pitch);
}

// ---- Hits and the modify panel ----

void EX_Graph_View_Controller::assign_event_qualifiers(ZQ_Class *cls) {
  if (EX_event_qualifier || !cls || !cls->KOF_is_subclass_of_class(QuorvelCodeEventQualifier::KOF_class_record()))
    return;
  // Two qualifiers of one class are made. The first is live and reports to this controller; the
  // second has no target and only holds the snapshot that copy_hit_to_alert takes.
  auto *event = static_cast<QuorvelCodeEventQualifier *>(cls->KOF_alloc());
  event->KOF_init();
  event->set_QC_target(this);
  auto *alert = static_cast<QuorvelCodeEventQualifier *>(cls->KOF_alloc());
  alert->KOF_init();
  EX_event_qualifier = event;
  EX_alert_event_qualifier = alert;
}

// Freezes the hit for the report, which may come half a second after the click. By then the live
// qualifier can have changed; begin_chart_query, for one, sets its graphic to nil.
void EX_Graph_View_Controller::copy_hit_to_alert() {
  QuorvelCodeEventQualifier *from = EX_event_qualifier, *to = EX_alert_event_qualifier;
  if (!from || !to) return;
  to->set_QC_graphic(from->get_QC_graphic());
  to->set_QC_data_graphic_hit_index(from->get_QC_data_graphic_hit_index());
  to->set_QC_hit_x_value(from->get_QC_hit_x_value());
  to->set_QC_hit_y_value(from->get_QC_hit_y_value());
  // The extra fields depend on the chart family, so each pair is copied only when both qualifiers
  // are of that kind.
  auto *line_from = dynamic_cast<QuorvelCodeLineGraphEventQualifier *>(from);
  auto *line_to = dynamic_cast<QuorvelCodeLineGraphEventQualifier *>(to);
  if (line_from && line_to) {
    line_to->set_QC_segment_hit_index(line_from->get_QC_segment_hit_index());
    line_to->set_QC_vertex_hit_index(line_from->get_QC_vertex_hit_index());
  }
  auto *scatter_from = dynamic_cast<QuorvelCodePerspectiveScatterChartEventQualifier *>(from);
  auto *scatter_to = dynamic_cast<QuorvelCodePerspectiveScatterChartEventQualifier *>(to);
  if (scatter_from && scatter_to) {
    scatter_to->set_QC_hit_3d_x_value(scatter_from->get_QC_hit_3d_x_value());
    scatter_to->set_QC_hit_3d_y_value(scatter_from->get_QC_hit_3d_y_value());
    scatter_to->set_QC_hit_3d_z_value(scatter_from->get_QC_hit_3d_z_value());
  }
  auto *surface_from = dynamic_cast<QuorvelCodePerspectiveSurfaceChartEventQualifier *>(from);
  auto *surface_to = dynamic_cast<QuorvelCodePerspectiveSurfaceChartEventQualifier *>(to);
  if (surface_from && surface_to) surface_to->set_QC_cell_hit_index(surface_from->get_QC_cell_hit_index());
  auto *group_from = dynamic_cast<QuorvelCodeGroupEventQualifier *>(from);
  auto *group_to = dynamic_cast<QuorvelCodeGroupEventQualifier *>(to);
  if (group_from && group_to) {
    KOF_String *name = group_from->get_QC_hit_name(), *description = group_from->get_QC_hit_description();
    group_to->set_QC_hit_name(name ? name : ex_autoreleased_string(""));
    group_to->set_QC_hit_description(description ? description : ex_autoreleased_string(""));
  }
}

// The flag is set after the reset and marks the report as a click, which keeps hover reports away
// until reset_edit_state clears it.
void EX_Graph_View_Controller::begin_click_report() {
  dismiss_current_shared_panel();
  reset_modify_values();
  EX_did_hit = 1;
  copy_hit_to_alert();
}

// Leaves EX_did_hit alone, which is how EX_show_hit_message tells a hover from a click.
void EX_Graph_View_Controller::begin_hover_report() {
  reset_modify_values();
  copy_hit_to_alert();
}

void EX_Graph_View_Controller::schedule_hit_report() {
  // An earlier timer is dropped first, so at most one report is pending.
  forget_hit_timer();
  // One shot on the main run loop; the controller invalidates it before it
  // goes, so the timer never reaches a controller that is gone.
  auto timer = std::make_shared<ZQP_Timer>(
      k_ex_hit_report_delay, false, [this](ZQP_Timer &) { EX_show_hit_alert(nullptr); }, nullptr);
  EX_hit_timer = timer;
  ZQP_Run_Loop::current().add_timer(timer, ZQP_MODE_COMMON);
}

void EX_Graph_View_Controller::report_hit_now() { EX_show_hit_alert(nullptr); }

void EX_Graph_View_Controller::forget_hit_timer() {
  // A one-shot timer that is firing is no longer valid: it is let go, not
  // invalidated under its own action.
  if (EX_hit_timer && EX_hit_timer->is_valid()) EX_hit_timer->invalidate();
  // Cleared even when the timer has already fired, since a pointer left behind would make
  // QC_perform_data_graphic_unhit ignore later clicks.
  EX_hit_timer.reset();
}

// Dismisses whichever shared panel is current, whereas the two methods below go through the panels
// bound to this view and controller.
void EX_Graph_View_Controller::dismiss_current_shared_panel() {
  if (QuorvelCodeSelector *current = QuorvelCodeSelector::QC_current_shared()) current->QC_dismiss();
}

// The panel is shared, so it is remembered here for the destructor, which takes this controller
// off it as target. Panels should be fetched through the two bind methods for that reason.
QuorvelCodeSelector *EX_Graph_View_Controller::bind_information_panel() {
  used_information_panel = QuorvelCodeSelector::QC_information_for_graph_view_target(EX_graph_view, this);
  return used_information_panel;
}

QuorvelCodeSelector *EX_Graph_View_Controller::bind_modify_panel() {
  used_modify_panel = QuorvelCodeSelector::QC_modify_for_graph_view_target(EX_graph_view, this);
  return used_modify_panel;
}

void EX_Graph_View_Controller::dismiss_information_panel() {
  if (QuorvelCodeSelector *panel = bind_information_panel()) panel->QC_dismiss();
}

void EX_Graph_View_Controller::dismiss_modify_panel() {
  if (QuorvelCodeSelector *panel = bind_modify_panel()) panel->QC_dismiss();
}

// Reads the snapshot, not the live qualifier, so the index matches the hit being reported.
uint32_t EX_Graph_View_Controller::alert_hit_index() {
  return EX_alert_event_qualifier ? EX_alert_event_qualifier->get_QC_data_graphic_hit_index() : QC_NO_HIT_INDEX;
}

// The hit alone does nothing; the report starts with the unhit below.
void EX_Graph_View_Controller::QC_perform_data_graphic_hit() {}

void EX_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // While a report is pending, a further unhit is ignored, so the snapshot and the delay stay
  // those of the first one.
  if (EX_hit_timer) return;
  begin_click_report();
  schedule_hit_report();
}

// A click report in progress takes precedence. Otherwise the hover is shown at once, without the
// delay.
void EX_Graph_View_Controller::QC_perform_data_graphic_hover() {
  if (EX_did_hit == 1) return;
  begin_hover_report();
  report_hit_now();
}

void EX_Graph_View_Controller::QC_perform_data_graphic_unhover() {
  // Only a hover's panel goes away with the pointer; one that came from a click stays up for
  // editing.
  if (EX_did_hit == 0) dismiss_current_shared_panel();
}

// The base message uses the index alone, so index 3 gives "Hit number:3"; overrides get the
// segment, vertex and values as well. The index is printed as a signed number, so one with all
// bits set shows as -1.
KOF_String *EX_Graph_View_Controller::EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t,
                                                                                             uint32_t, double, double) {
  return ex_autoreleased_string("Hit number:" + std::to_string(int32_t(index)));
}

void EX_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  // When the timer itself called, this lets go of it, so the next click can schedule a report.
  forget_hit_timer();
  QuorvelCodeEventQualifier *alert = EX_alert_event_qualifier;
  if (!alert) return;
  // Charts that are not line graphs have no segment or vertex, and the message method then gets
  // the no-hit index for both.
  uint32_t segment = QC_NO_HIT_INDEX, vertex = QC_NO_HIT_INDEX;
  if (auto *line = dynamic_cast<QuorvelCodeLineGraphEventQualifier *>(alert)) {
    segment = line->get_QC_segment_hit_index();
    vertex = line->get_QC_vertex_hit_index();
  }
  EX_show_hit_message(EX_hit_message_for_index_segment_vertex_x_value_y_value(
      alert->get_QC_data_graphic_hit_index(), segment, vertex, alert->get_QC_hit_x_value(),
      alert->get_QC_hit_y_value()));
}

// The current text of the element under edit, used to fill the modify panel; nil when no data was
// recorded for the hit.
KOF_String *EX_Graph_View_Controller::EX_modify_panel_data_string() {
  return EX_modify_data ? EX_modify_data->EX_data_string_for_index(EX_modify_index) : nullptr;
}

void EX_Graph_View_Controller::EX_show_hit_message(KOF_String *message) {
  if (!message) return;
  // begin_click_report leaves EX_does_modify at 0, so the modify panel appears only if it has been
  // set to 1 since, as EX_update_edit_state_data_index_does_modify_index can do.
  if (EX_did_hit == 1 && EX_does_modify == 1) {
    KOT_Graphic_Master *graphic = EX_alert_event_qualifier ? EX_alert_event_qualifier->get_QC_graphic() : nullptr;
    if (!graphic) return;
    QuorvelCodeSelector *panel = bind_modify_panel();
    panel->QC_update_data_string(EX_modify_panel_data_string());
    panel->QC_forward_with_graphic_title_message(graphic, ex_autoreleased_string("Hit"), message);
    return;
  }
  // A click that cannot be edited is treated like a hover from here on: the next hover may replace
  // the panel and an unhover dismisses it.
  EX_did_hit = 0;
  bind_information_panel()->QC_update_title_message(ex_autoreleased_string("Hit"), message);
}

// A new press ends any edit: both panels go and the hit is forgotten, so hover reports work again.
void EX_Graph_View_Controller::EX_prepare_for_mouse_down() {
  dismiss_information_panel();
  dismiss_modify_panel();
  reset_edit_state();
}

void EX_Graph_View_Controller::EX_invalidate_hit_timer() {
  forget_hit_timer();
  // The pending report is dropped on every call, but panels and edit state go only in a drag. A
  // plain mouse move must leave an open modify panel alone.
  if (!graph_view_is_dragged()) return;
  dismiss_information_panel();
  dismiss_modify_panel();
  reset_edit_state();
}

// Only the information panel goes; the edit state and the modify panel are kept.
void EX_Graph_View_Controller::EX_prepare_for_modal_session() { dismiss_information_panel(); }

// The view is known only as a root object, so its drag flag is looked up by name at run time. A
// view without that method counts as not dragged.
bool EX_Graph_View_Controller::graph_view_is_dragged() {
  if (!EX_graph_view) return false;
  const ZQ_Method_Entry *e =
      EX_graph_view->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("get_EX_is_dragging"));
  // The call writes its result into a single byte, so only a method without arguments and with a
  // one-byte result is accepted; a wider result would overrun the variable.
  if (!e || e->argument_count() != 0 || (e->result_type() != 'C' && e->result_type() != 'c')) return false;
  uint8_t dragging = 0;
  e->invoke(EX_graph_view, nullptr, &dragging);
  return dragging != 0;
}

// Forgets what is being edited but not EX_did_hit, since a hover report must not alter that flag
// and a click report sets it itself.
void EX_Graph_View_Controller::reset_modify_values() {
  EX_modify_data = nullptr;
  EX_modify_data_index = 999999;
  EX_does_modify = 0;
  EX_modify_index = 0;
}

void EX_Graph_View_Controller::reset_edit_state() {
  reset_modify_values();
  EX_did_hit = 0;
}

void EX_Graph_View_Controller::EX_update_edit_state_data_index_does_modify_index(EX_Data *data, uint32_t data_index, uint32_t does_modify,
                                                    uint32_t index) {
  // The data is not retained, so the pointer holds only as long as its owner keeps the data, until
  // a reset clears it.
  EX_modify_data = data;
  EX_modify_data_index = data_index;
  EX_does_modify = does_modify;
  EX_modify_index = index;
}

// The order matters: the data is sorted first, then updated from its dependent variables and
// saved, and the task is refreshed last, so both the file and the display get the finished values.
void EX_Graph_View_Controller::finish_edit() {
  EX_sort();
  EX_Chart_Task_View_Controller *task = EX_manager();
  if (EX_Data *data = task ? task->get_EX_primary_data() : nullptr) {
    data->EX_update_from_dependent_variables();
    data->EX_save_to_file();
  }
  if (task) task->EX_update_from_data();
}

void EX_Graph_View_Controller::QC_enter_data_selector_string(KOF_String *text) {
  if (EX_modify_data) {
    // Text replaces the element at the recorded index, while empty or nil text removes it.
    if (text && text->length)
      EX_modify_data->EX_update_data_at_index_using_string(EX_modify_index, text);
    else
      EX_modify_data->EX_remove_data_at_index(EX_modify_index);
  }
  finish_edit();
  // Sorting or removal may have moved the elements, so the recorded index can no longer be relied
  // on and is forgotten.
  reset_edit_state();
}

void EX_Graph_View_Controller::QC_insert_data_selector_string(KOF_String *text) {
  // Unlike entering, inserting nothing is no edit: the data and the edit state both stay as they
  // are.
  if (!text || !text->length) return;
  if (EX_modify_data) {
    // Room is made first and then filled. Inserting "7" at index 2 creates a new element 2 and
    // gives it the text; the update alone would overwrite the element already there.
    EX_modify_data->EX_insert_data_at_index(EX_modify_index);
    EX_modify_data->EX_update_data_at_index_using_string(EX_modify_index, text);
  }
  finish_edit();
  reset_edit_state();
}

void EX_Graph_View_Controller::QC_cancel_data_selector() { reset_edit_state(); }

// Hook run at the start of finish_edit, for graphs whose data must stay in order after an edit.
void EX_Graph_View_Controller::EX_sort() {}

// A graph takes part in hits only if it has an event qualifier; the views test this before passing
// mouse events on.
uint8_t EX_Graph_View_Controller::EX_does_touch() { return EX_event_qualifier ? 1 : 0; }

// ---- Accessors ----

void EX_Graph_View_Controller::setEX_chart_type(KOF_String *text) { ex_graph_controller_take(EX_chart_type, text); }
void EX_Graph_View_Controller::setEX_chart_subtype(KOF_String *text) {
  ex_graph_controller_take(EX_chart_subtype, text);
}
// Changes the name only. The next query writes the template again only if EX_template_did_change
// is 1, so a caller switching templates sets that flag too.
void EX_Graph_View_Controller::setEX_templates_name(KOF_String *text) {
  ex_graph_controller_take(EX_templates_name, text);
}
void EX_Graph_View_Controller::setEX_default_template_name(KOF_String *text) {
  ex_graph_controller_take(EX_default_template_name, text);
}
void EX_Graph_View_Controller::setEX_skin_root_name(KOF_String *text) {
  ex_graph_controller_take(EX_skin_root_name, text);
}
void EX_Graph_View_Controller::setEX_template_did_change(uint8_t flag) { EX_template_did_change = flag; }
// Retains the skin given, where EX_make_skin_from_archive_only takes over a reference it is
// handed. Neither the skin's manager nor the template flag is touched here.
void EX_Graph_View_Controller::setEX_skin(EX_Skin *skin) { ZQ_assign_retained(EX_skin, skin); }

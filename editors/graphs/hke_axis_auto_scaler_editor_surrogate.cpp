/*
 * Fills and operates an inspector page that edits how one axis of a graph scales itself. A table
 * ties control names to outlets and actions. Attaching picks the axis and its autoscaler out of
 * the host editor, and a refresh copies the autoscaler's values into the controls. An action reads
 * its sender, checks the value and stores it through one helper that wraps the store in an
 * undoable change. The logarithmic variant reuses all this but keeps a page number that decides
 * whether its controls read and write the log settings or the inherited linear ones. Attach before
 * showing or editing: without an autoscaler the actions return at once.
 */
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_log_ticks.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/kinds/hk_label.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Axis_Auto_Scaler_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate, HKE_Axis_Auto_Scaler_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Log_Axis_Auto_Scaler_Editor_Surrogate, HKE_Axis_Auto_Scaler_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_auto_scaler_class_ready{false};
std::atomic<bool> hke_linear_auto_scaler_class_ready{false};
std::atomic<bool> hke_log_auto_scaler_class_ready{false};

using HKE_AASS = HKE_Axis_Auto_Scaler_Editor_Surrogate;

// One row per control: the name it is registered under, the member that holds it, and the selector
// it sends.
struct HKE_Auto_Scaler_Control_Entry {
  const char *name;
  // A pointer to member rather than an address, so one constant table serves every surrogate;
  // HKE_bind_controls resolves it against its own object.
  ZQ_Root *HKE_AASS::*outlet;
  const char *action;  // nil: the control sends nothing
};

// Several rows share an action on purpose. The handler compares its sender with the outlets to
// learn which control spoke, so a new row that reuses an action also needs a branch in that
// handler. The two data limit fields send nothing because they only display what the autoscaler
// holds.
const HKE_Auto_Scaler_Control_Entry k_hke_auto_scaler_controls[] = {
    {"autoscale_type_pub", &HKE_AASS::type_popup, "HKE_autoscale_type_changed:"},
    {"minimum_autoscale_alignment_type_pub", &HKE_AASS::minimum_alignment_popup, "HKE_alignment_or_sign_changed:"},
    {"maximum_autoscale_alignment_type_pub", &HKE_AASS::maximum_alignment_popup, "HKE_alignment_or_sign_changed:"},
    {"autoscale_sign_type_pub", &HKE_AASS::sign_popup, "HKE_alignment_or_sign_changed:"},
    {"data_minimum_text_field", &HKE_AASS::data_minimum_field, nullptr},
    {"data_maximum_text_field", &HKE_AASS::data_maximum_field, nullptr},
    {"does_use_data_minimum_button", &HKE_AASS::data_minimum_button, "HKE_limit_source_changed:"},
    {"does_use_fixed_minimum_button", &HKE_AASS::fixed_minimum_button, "HKE_limit_source_changed:"},
    {"fixed_minimum_text_field", &HKE_AASS::fixed_minimum_field, "HKE_fixed_limit_changed:"},
    {"gap_minimum_text_field", &HKE_AASS::gap_minimum_field, "HKE_gap_changed:"},
    {"does_use_data_maximum_button", &HKE_AASS::data_maximum_button, "HKE_limit_source_changed:"},
    {"does_use_fixed_maximum_button", &HKE_AASS::fixed_maximum_button, "HKE_limit_source_changed:"},
    {"fixed_maximum_text_field", &HKE_AASS::fixed_maximum_field, "HKE_fixed_limit_changed:"},
    {"gap_maximum_text_field", &HKE_AASS::gap_maximum_field, "HKE_gap_changed:"},
    {"does_update_grid_button", &HKE_AASS::update_grid_button, "HKE_update_flag_changed:"},
    {"does_update_tick_button", &HKE_AASS::update_ticks_button, "HKE_update_flag_changed:"},
    {"does_update_subtick_button", &HKE_AASS::update_subticks_button, "HKE_update_flag_changed:"},
    {"does_update_label_format_button", &HKE_AASS::update_label_format_button, "HKE_update_flag_changed:"},
};

// Taken from the table itself, so a new row enlarges the name list without another edit. The 18
// rows here give a list of 19 slots.
constexpr size_t k_hke_auto_scaler_control_count = sizeof k_hke_auto_scaler_controls / sizeof k_hke_auto_scaler_controls[0];

struct HKE_Auto_Scaler_Name_List {
  // The extra slot is never written by the constructor and stays nil from the initialiser, which
  // is what ends the list for a reader that walks it.
  const char *names[k_hke_auto_scaler_control_count + 1] = {};
  HKE_Auto_Scaler_Name_List() {
    for (size_t i = 0; i < k_hke_auto_scaler_control_count; ++i) names[i] = k_hke_auto_scaler_controls[i].name;
  }
};

// The list is built on the first call and lives until the program ends, so the pointer handed out
// by HKE_axis_auto_scaler_registration_names stays valid and the caller must not free it.
const HKE_Auto_Scaler_Name_List &hke_auto_scaler_name_list() {
  static const HKE_Auto_Scaler_Name_List list;
  return list;
}

}  // namespace

// Any nonzero state is shown as 1, so flags can be passed as they are stored. An outlet that
// yields no button is skipped, which lets a page leave the control out.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::show_state(ZQ_Root *outlet, uint8_t state) {
  if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

// Needs no object of its own, and so can be passed as the plain function pointer that
// show_data_limits takes.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::show_double(ZQ_Root *outlet, double value) {
  if (KOI_Control *field = HKE_graph_field(outlet)) field->KOI_update_to_double_value(value);
}

// Works in both directions, because for alignments and signs the item's index is the stored value.
// 1, 2 and 3 pass unchanged and the rest becomes 0: 2 stays 2, while 7, or the UINT32_MAX an
// action uses when it has no pop-up, gives 0. An unexpected stored value thus selects the first
// item instead of an index past the end.
uint32_t HKE_Axis_Auto_Scaler_Editor_Surrogate::item_of(uint32_t value) {
  return value >= 1 && value <= 3 ? value : 0;
}

// Each limit has two buttons that act as a radio pair, and a single flag drives both, so exactly
// one of a pair is asked to be on. With data_minimum 1 and data_maximum 0, the data button is on
// for the minimum and the fixed button for the maximum.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::show_limit_buttons(uint8_t data_minimum, uint8_t data_maximum) {
  show_state(data_minimum_button, data_minimum);
  show_state(fixed_minimum_button, !data_minimum);
  show_state(data_maximum_button, data_maximum);
  show_state(fixed_maximum_button, !data_maximum);
}

// The caller supplies the way a number is put into a field; this method decides only whether there
// is a number to show. It relies on has_data, which KOT_update_controls sets before it calls the
// display steps.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::show_data_limits(double minimum, double maximum,
                                                             void (*show)(ZQ_Root *, double)) {
  for (ZQ_Root *outlet : {data_minimum_field, data_maximum_field}) {
    // Without data bounds the stored limits describe nothing, so the field gets the words of
    // no_data_text in place of a number.
    if (has_data) show(outlet, outlet == data_minimum_field ? minimum : maximum);
    else if (KOI_Control *field = HKE_graph_field(outlet)) field->KOI_update_to_widestring_value(no_data_text);
  }
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::show_update_buttons(uint8_t ticks, uint8_t subticks, uint8_t grid,
                                                                uint8_t label_format) {
  show_state(update_ticks_button, ticks);
  show_state(update_subticks_button, subticks);
  show_state(update_grid_button, grid);
  // The grid button stays usable on an axis without a grid as long as its flag is on, so that the
  // flag can still be turned off. With grid 0 and is_grid_axis 0 it is disabled; with grid 1 it is
  // enabled whatever is_grid_axis holds.
  if (HK_Control_Qualifier *button = HKE_graph_behavior(update_grid_button))
    button->set_HK_control_enabled(grid == 1 || is_grid_axis == 1);
  show_state(update_label_format_button, label_format);
}

const char *const *HKE_axis_auto_scaler_registration_names() { return hke_auto_scaler_name_list().names; }

// Sets the state a surrogate has before it is attached: the axis counts as a grid axis, which
// leaves the grid button enabled, and there is no data yet.
HKE_Axis_Auto_Scaler_Editor_Surrogate *HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  axis_orientation = 0;
  is_grid_axis = 1;
  has_data = 0;
  // Made only when missing, so a repeated init neither leaks the string nor replaces it. The
  // surrogate owns it and releases it in the destructor.
  if (!no_data_text) no_data_text = (new KOF_Widestring)->KOF_init_from_utf8("No Data");
  return this;
}

HKE_Axis_Auto_Scaler_Editor_Surrogate::~HKE_Axis_Auto_Scaler_Editor_Surrogate() { ZQ_RELEASE(no_data_text); }

const char *HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Axis_Auto_Scaler_Editor_Surrogate";
}

const char *HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Linear_Axis_Auto_Scaler_Editor_Surrogate";
}

// The page's controls come from the layout named by HKE_layout_name, which the linear and log
// variants redefine to get pages of their own. A nil host is passed on to the base class but
// installs nothing.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::set_HKE_tab_host(HKE_Inspector_Tab_Host *host) {
  HKE_Editor_Surrogate::set_HKE_tab_host(host);
  if (!host) return;
  // The reference keeps the name alive across the install call and drops it on return.
  ZQ_Ref<KOF_String> name(KOF_new_string(HKE_layout_name()));
  HKE_install_in_editor_view(host, name.get());
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The registry is given the address of the outlet member, not its present value, so the entry
  // refers to this very object. A nil action in the table is passed on as a nil selector.
  for (const HKE_Auto_Scaler_Control_Entry &entry : k_hke_auto_scaler_controls)
    registry->KOI_register_component_length_outlet_action(
        entry.name, static_cast<uint32_t>(std::strlen(entry.name)), &(this->*entry.outlet),
        entry.action ? KOF_selector_from_name(entry.action) : nullptr);
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  for (ZQ_Root *outlet : {type_popup, minimum_alignment_popup, maximum_alignment_popup, sign_popup})
    if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
  // The font and the number formatter are looked up through a chain of optional objects. A missing
  // link leaves the result nil rather than stopping the setup, and the loop below copes with a nil
  // formatter.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *number = edit ? edit->get_KOT_number_formatter() : nullptr;
  // When the application supplies no number formatter the field is handed back its own, so this
  // call does not strip a formatter the page already gave it.
  for (ZQ_Root *outlet : {data_minimum_field, fixed_minimum_field, gap_minimum_field, data_maximum_field,
                          fixed_maximum_field, gap_maximum_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font,
                                                      number ? number : field->get_KOI_formatter());
  // The data limits are results, not settings: they have no action in the table, so typing into
  // them could change nothing in the autoscaler.
  for (ZQ_Root *outlet : {data_minimum_field, data_maximum_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) field->set_KOI_is_editable(0);
}

// The order of the list is the order in which the fields are appended: data, fixed and gap for the
// minimum, then the same for the maximum. The base class's views come before them.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  for (ZQ_Root *field : {data_minimum_field, fixed_minimum_field, gap_minimum_field, data_maximum_field,
                         fixed_maximum_field, gap_maximum_field})
    HKE_append_key_view(list, field);
}

// Caches the chain from the host to the axis's autoscaler, each link tested before the next is
// followed. An absent or unsuitable object therefore ends in nil members, not in a failure. Call
// it again when the host turns to another object, since the members are not looked up afresh on
// each use.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *,
                                                                             HKE_Editor *host) {
  set_HKE_host_editor(host);
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  graph = host ? host->get_KOT_edited_object() : nullptr;
  axis = dynamic_cast<KOT_Graphic_Master *>(axis_graphic);
  HK_Axis_Draw *draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  // Two views of one autoscaler are kept. axis_autoscaler is set for whichever kind the axis has
  // and decides whether the page counts as bound; autoscaler is set only if the object is of the
  // linear family, and the display steps and actions work through it.
  axis_autoscaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  autoscaler = dynamic_cast<HK_Linear_Axis_Autoscaler *>(axis_autoscaler);
  undo_title = graph_editor ? graph_editor->get_HKE_history_label() : nullptr;
}

// Opens the change on the graph editor and then marks the autoscaler to run again, so that the
// mark falls inside the change. Each call needs a matching HKE_end_change; the change helper makes
// the pair.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_begin_change() {
  if (graph_editor) graph_editor->HKE_begin_change();
  if (autoscaler) autoscaler->set_HK_force_autoscale(1);
  // The date kind is looked for through axis_autoscaler, because autoscaler holds only what the
  // linear cast accepted.
  if (auto *dates = dynamic_cast<HK_Date_Axis_Autoscaler *>(axis_autoscaler)) dates->set_HK_force_autoscale(1);
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_end_change() {
  if (graph_editor) graph_editor->HKE_end_change();
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_graph_report(get_KOT_user_facility(), message, view);
}

// The one path by which the actions alter an autoscaler. The step runs before this returns, so the
// lambdas may capture their caller's locals by reference. Checks belong before the call: once here
// the change is opened, even if the step stores the value that was already there.
template <class Step>
void HKE_Axis_Auto_Scaler_Editor_Surrogate::change(const char *title, Step step) {
  // The title is composed before the change is opened, so undo_title already names this edit when
  // the graph editor begins.
  HKE_graph_compose_title(undo_title, nullptr, title);
  HKE_begin_change();
  step();
  HKE_end_change();
}

// ---- Displays ----

void HKE_Axis_Auto_Scaler_Editor_Surrogate::KOT_update_controls() {
  HKE_Editor *host = get_HKE_host_editor();
  // The host may have moved on to another object since the last attach. It is then asked to attach
  // its surrogates again, before the lines below read graph and axis_autoscaler; read earlier,
  // they would still describe the former object.
  if (host && host->get_KOT_edited_object() != graph) {
    ZQ_Selector again = KOF_selector_from_name("HKE_attach_surrogates");
    // The request goes by selector and is guarded, so a host that does not implement it is simply
    // left alone.
    if (host->KOF_responds_to_selector(again)) host->KOF_perform_selector(again);
  }
  auto *plotted = dynamic_cast<HK_Graph *>(graph);
  HK_Graph_Template *graph_template = plotted ? plotted->get_HK_graph_template() : nullptr;
  // Must be settled before HKE_show_limits runs, which chooses between numbers and the no data
  // text by it. A graph without a template counts as having no data.
  has_data = graph_template && graph_template->HK_has_data_bounds() ? 1 : 0;
  // An axis without an autoscaler (or no axis at all) leaves its controls
  // bound to nothing: disabled, the fields empty, so that no value of the
  // axis shown before stays on the page as if it were this axis's.
  const uint8_t bound = axis_autoscaler ? 1 : 0;
  // The two data limit fields are left out, being display only. The grid button's setting here is
  // provisional: show_update_buttons, which comes later, may disable it again.
  for (ZQ_Root *outlet : {type_popup, minimum_alignment_popup, maximum_alignment_popup, sign_popup, data_minimum_button,
                          fixed_minimum_button, fixed_minimum_field, gap_minimum_field, data_maximum_button,
                          fixed_maximum_button, fixed_maximum_field, gap_maximum_field, update_grid_button,
                          update_ticks_button, update_subticks_button, update_label_format_button})
    HK_outlet_set_enabled(outlet, bound);
  if (!bound) {
    // One empty string serves all six fields and is released when the method returns.
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    for (ZQ_Root *field : {data_minimum_field, data_maximum_field, fixed_minimum_field, gap_minimum_field,
                           fixed_maximum_field, gap_maximum_field})
      HK_outlet_show_text(field, empty.get());
    return;
  }
  // These steps are separate so that the log variant can replace each with one that honours its
  // settings page, while the order and the checks above stay common to both.
  HKE_show_autoscale_type();
  HKE_show_alignments_and_sign();
  HKE_show_limit_buttons();
  HKE_show_limits();
  HKE_show_update_buttons();
}

// Turns the stored mode into an item index; HKE_autoscale_type_changed holds the reverse mapping,
// and the two must be changed together. A mode not named here selects item 0, and item 0 stores
// mode 0.
void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_autoscale_type() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(type_popup);
  if (!popup || !autoscaler) return;
  const uint32_t mode = autoscaler->get_HK_autoscale_mode();
  popup->HK_select_item_at_index(mode == HKE_AUTOSCALE_PRESET             ? 3
                                 : mode == HKE_AUTOSCALE_PRESET_FROM_DATA ? 2
                                 : mode == HKE_AUTOSCALE_ROUNDED          ? 1
                                                                          : 0);
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_alignments_and_sign() {
  if (!autoscaler) return;
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(minimum_alignment_popup))
    popup->HK_select_item_at_index(item_of(autoscaler->get_HK_minimum_alignment()));
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(maximum_alignment_popup))
    popup->HK_select_item_at_index(item_of(autoscaler->get_HK_maximum_alignment()));
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sign_popup))
    popup->HK_select_item_at_index(item_of(autoscaler->get_HK_sign_type()));
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limit_buttons() {
  if (!autoscaler) return;
  // Only a stored value of exactly 1 counts as using the data; any other value shows the fixed
  // button as the chosen one.
  show_limit_buttons(autoscaler->get_HK_does_use_data_minimum() == 1, autoscaler->get_HK_does_use_data_maximum() == 1);
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limits() {
  if (!autoscaler) return;
  // Only the data limits depend on has_data. Fixed limits and gaps are settings, so their numbers
  // are shown even when the graph is empty.
  show_data_limits(autoscaler->get_HK_data_minimum(), autoscaler->get_HK_data_maximum(), show_double);
  show_double(fixed_minimum_field, autoscaler->get_HK_fixed_minimum());
  show_double(gap_minimum_field, autoscaler->get_HK_gap_minimum());
  show_double(fixed_maximum_field, autoscaler->get_HK_fixed_maximum());
  show_double(gap_maximum_field, autoscaler->get_HK_gap_maximum());
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_update_buttons() {
  if (!autoscaler) return;
  show_update_buttons(autoscaler->get_HK_does_update_ticks(), autoscaler->get_HK_does_update_subticks(),
                      autoscaler->get_HK_does_update_grid(), autoscaler->get_HK_does_update_label_format());
}

// ---- Actions ----

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_autoscale_type_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  // UINT32_MAX stands for a sender that is no pop-up. It matches none of the items below and so
  // gives mode 0, the same as item 0.
  const uint32_t item = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  const uint32_t mode = item == 1   ? HKE_AUTOSCALE_ROUNDED
                        : item == 2 ? HKE_AUTOSCALE_PRESET_FROM_DATA
                        : item == 3 ? HKE_AUTOSCALE_PRESET
                                    : 0;
  change("Autoscale Type", [&] { autoscaler->set_HK_autoscale_mode(mode); });
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_alignment_or_sign_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t item = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  // Used by all three pop-ups, since alignments and sign share the range 0 to 3. The sender then
  // decides which property receives the value; an unknown sender opens no change.
  const uint32_t value = item_of(item);
  if (HKE_graph_is_sender(sender, minimum_alignment_popup))
    change("Autoscale Minimum Alignment Type", [&] { autoscaler->set_HK_minimum_alignment(value); });
  else if (HKE_graph_is_sender(sender, maximum_alignment_popup))
    change("Autoscale Maximum Alignment Type", [&] { autoscaler->set_HK_maximum_alignment(value); });
  else if (HKE_graph_is_sender(sender, sign_popup))
    change("Autoscale Sign Type", [&] { autoscaler->set_HK_sign_type(value); });
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_limit_source_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  const bool data_min = HKE_graph_is_sender(sender, data_minimum_button);
  const bool fixed_min = HKE_graph_is_sender(sender, fixed_minimum_button);
  const bool data_max = HKE_graph_is_sender(sender, data_maximum_button);
  const bool fixed_max = HKE_graph_is_sender(sender, fixed_maximum_button);
  // Leaves before the button's state is touched, so a stray sender is neither switched on nor
  // recorded as a change.
  if (!data_min && !fixed_min && !data_max && !fixed_max) return;
  // A radio button is not turned off by clicking it.
  if (!HKE_graph_button_state(sender)) {
    // The click has already turned the button off, so it is switched on again. Nothing is stored,
    // and no undo step appears for a choice that did not change.
    if (HK_Button_Behavior *button = HKE_graph_button(sender)) button->HK_update_state(1);
    return;
  }
  // Both buttons of a pair write the same flag. Clicking the fixed minimum button leaves data_min
  // false and stores 0; clicking the data minimum button stores 1.
  if (data_min || fixed_min)
    change("Autoscale Does Use Data Minimum", [&] { autoscaler->set_HK_does_use_data_minimum(data_min ? 1 : 0); });
  else
    change("Autoscale Does Use Data Maximum", [&] { autoscaler->set_HK_does_use_data_maximum(data_max ? 1 : 0); });
  // Switches off the other button of the pair, which the click itself did not touch.
  HKE_show_limit_buttons();
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_fixed_limit_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  const bool from_minimum = HKE_graph_is_sender(sender, fixed_minimum_field);
  if (!from_minimum && !HKE_graph_is_sender(sender, fixed_maximum_field)) return;
  KOI_Control *minimum_field = HKE_graph_field(fixed_minimum_field);
  KOI_Control *maximum_field = HKE_graph_field(fixed_maximum_field);
  // Both limits are read whichever field was edited, because the rule to keep concerns the pair. A
  // page without one of the fields falls back to the stored limit for the comparison.
  const double minimum = minimum_field ? minimum_field->KOI_double_value() : autoscaler->get_HK_fixed_minimum();
  const double maximum = maximum_field ? maximum_field->KOI_double_value() : autoscaler->get_HK_fixed_maximum();
  // Must come before the comparison of the two limits: any comparison with a NaN is false, so
  // minimum >= maximum would let one through. The field is put back to the stored number after the
  // message.
  if (!std::isfinite(minimum)) {
    report("Fixed minimum must be a valid decimal number.\n", fixed_minimum_field);
    show_double(fixed_minimum_field, autoscaler->get_HK_fixed_minimum());
    return;
  }
  if (!std::isfinite(maximum)) {
    report("Fixed maximum must be a valid decimal number.\n", fixed_maximum_field);
    show_double(fixed_maximum_field, autoscaler->get_HK_fixed_maximum());
    return;
  }
  // Equal limits are refused too, since they would leave a range of no width: 5 and 5 fails, 5 and
  // 5.1 passes. The entry stays in the field for correction, while the stored limit is unchanged.
  if (minimum >= maximum) {
    report(from_minimum ? "Fixed minimum must be strictly less than fixed maximum.\n"
                        : "Fixed maximum must be strictly greater than fixed minimum.\n",
           fixed_maximum_field);
    return;
  }
  // Only the limit whose field sent the action is stored; the other one served for the check.
  if (from_minimum)
    change("Autoscale Fixed Minimum", [&] { autoscaler->set_HK_fixed_minimum(minimum); });
  else
    change("Autoscale Fixed Maximum", [&] { autoscaler->set_HK_fixed_maximum(maximum); });
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_gap_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  const bool minimum = HKE_graph_is_sender(sender, gap_minimum_field);
  if (!minimum && !HKE_graph_is_sender(sender, gap_maximum_field)) return;
  // Chosen once, so that the reading, the message and the restored value all concern the same
  // field.
  ZQ_Root *outlet = minimum ? gap_minimum_field : gap_maximum_field;
  KOI_Control *field = HKE_graph_field(outlet);
  if (!field) return;
  const double gap = field->KOI_double_value();
  // Being finite is the only condition on a gap. Unlike the fixed limits, the two gaps are not
  // compared with each other.
  if (!std::isfinite(gap)) {
    report(minimum ? "Gap minimum must be a valid decimal number.\n" : "Gap maximum must be a valid decimal number.\n",
           outlet);
    show_double(outlet, minimum ? autoscaler->get_HK_gap_minimum() : autoscaler->get_HK_gap_maximum());
    return;
  }
  if (minimum)
    change("Autoscale Gap Minimum", [&] { autoscaler->set_HK_gap_minimum(gap); });
  else
    change("Autoscale Gap Maximum", [&] { autoscaler->set_HK_gap_maximum(gap); });
}

void HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_flag_changed(ZQ_Root *sender) {
  if (!autoscaler) return;
  // Read once and captured by the branches below; whichever button sent the action, its new state
  // is the value stored.
  const uint8_t state = HKE_graph_button_state(sender);
  if (HKE_graph_is_sender(sender, update_grid_button))
    change("Autoscale Does Update Grid", [&] { autoscaler->set_HK_does_update_grid(state); });
  else if (HKE_graph_is_sender(sender, update_ticks_button))
    change("Autoscale Does Update Ticks", [&] { autoscaler->set_HK_does_update_ticks(state); });
  else if (HKE_graph_is_sender(sender, update_subticks_button))
    change("Autoscale Does Update Subticks", [&] { autoscaler->set_HK_does_update_subticks(state); });
  else if (HKE_graph_is_sender(sender, update_label_format_button))
    change("Autoscale Does Update Label Format", [&] { autoscaler->set_HK_does_update_label_format(state); });
}

// ---- The logarithmic variant ----

namespace {

// A sub-cycle interval from here on is probably more than anyone wants.
constexpr double k_hke_sub_cycle_warning = 3.0;

// Gives nil both for a nil autoscaler and for one that is linear but not logarithmic. The methods
// below use that single test to choose between the log settings and the inherited behaviour, or to
// leave.
HK_Log_Axis_Autoscaler *hke_log_autoscaler(HK_Linear_Axis_Autoscaler *autoscaler) {
  return dynamic_cast<HK_Log_Axis_Autoscaler *>(autoscaler);
}

}  // namespace

// The titles are string literals, so the caller neither copies nor frees them. A value of 3 or
// more reads as "No Cycle".
const char *HKE_log_cycle_title(uint32_t cycle_type) {
  switch (cycle_type) {
    case 0: return "Db Cycle";
    case 1: return "Full Cycle";
    case 2: return "Sub Cycle";
    default: return "No Cycle";
  }
}

HKE_Log_Axis_Auto_Scaler_Editor_Surrogate *HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Page 1 shows and edits the autoscaler's log settings, page 2 the linear ones it inherits. The
  // methods below compare with 1, so this value makes the log settings the first thing seen.
  settings_page = 1;
  return this;
}

const char *HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Log_Axis_Auto_Scaler_Editor_Surrogate";
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_bind_controls() {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The lengths are written by hand and must equal the names' character counts: 19 here, then 21
  // and 37. The base class takes them from strlen instead, so renaming a control here means
  // counting again.
  registry->KOI_register_component_length_outlet_action("log_format_type_pub", 19, &log_format_popup,
                                                        KOF_selector_from_name("HKE_settings_page_changed:"));
  registry->KOI_register_component_length_outlet_action("log_format_type_label", 21, &log_format_label, nullptr);
  registry->KOI_register_component_length_outlet_action("maximum_sub_cycle_interval_text_field", 37,
                                                        &sub_cycle_interval_field,
                                                        KOF_selector_from_name("HKE_sub_cycle_interval_changed:"));
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_controls() {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_controls();
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(log_format_popup)) popup->set_HK_popup_option(0);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *number = edit ? edit->get_KOT_number_formatter() : nullptr;
  // The base class formats only the fields it knows, so this one gets the same treatment here,
  // with its own formatter as the fallback.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(sub_cycle_interval_field))
    field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font,
                                                    number ? number : field->get_KOI_formatter());
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_collect_key_views(list);
  HKE_append_key_view(list, sub_cycle_interval_field);
}

// The base refresh runs first because it may attach the surrogate to another axis; autoscaler and
// axis are read only afterwards.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::KOT_update_controls() {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::KOT_update_controls();
  // The interval exists once, not per page, so it is shown whatever settings_page holds.
  if (HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler))
    show_double(sub_cycle_interval_field, log->get_HK_maximum_sub_cycle_interval());
  HKE_show_log_cycle_label();
}

// Shows the kind of cycle the axis's log ticks use at present. It is a report on the ticks, not a
// setting: the label has no action. An axis whose draw part offers no log ticks leaves the label
// as it was.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_log_cycle_label() {
  HK_Axis_Draw *draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  auto *ticks = dynamic_cast<HK_Log_Ticks_Interface *>(draw);
  if (!ticks || !log_format_label) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HKE_log_cycle_title(ticks->get_HK_log_tick_mode())));
  // The page may carry the label as a kit control or as a graphic label. A control takes the text
  // directly; a graphic needs the steps below.
  if (KOI_Control *field = HKE_graph_field(log_format_label)) {
    field->KOI_update_to_widestring_value(text.get());
    return;
  }
  auto *label = dynamic_cast<ZQPUBLIC_Graphic *>(log_format_label);
  KOT_Graphic_Master *graphic = label ? label->get_KOT_graphic_master() : nullptr;
  auto *source = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!source) return;
  // The order matters: the text goes into the source part, its bounds are renewed, the draw part
  // pulls from the source, and only then is the control redisplayed. Redisplaying earlier would
  // draw from a part that had not yet pulled the new text.
  source->HK_set_text(text.get());
  source->HK_update_text_bounds(3);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  if (HK_Control_Qualifier *behaviour = HKE_graph_behavior(log_format_label)) behaviour->HK_redisplay_control();
}

// On page 1 the pop-ups show the log alignments and sign; on page 2, or when the autoscaler is not
// logarithmic, the inherited method shows the linear ones.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_alignments_and_sign() {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log || settings_page != 1) {
    HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_alignments_and_sign();
    return;
  }
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(minimum_alignment_popup))
    popup->HK_select_item_at_index(item_of(log->get_HK_log_minimum_alignment()));
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(maximum_alignment_popup))
    popup->HK_select_item_at_index(item_of(log->get_HK_log_maximum_alignment()));
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sign_popup))
    popup->HK_select_item_at_index(item_of(log->get_HK_log_sign_type()));
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limit_buttons() {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log || settings_page != 1) {
    HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limit_buttons();
    return;
  }
  // The same pairing as show_limit_buttons, fed from the log flags: one flag sets both buttons of
  // a limit, the second with the opposite state.
  const uint8_t data_minimum = log->get_HK_log_uses_data_minimum() == 1;
  const uint8_t data_maximum = log->get_HK_log_uses_data_maximum() == 1;
  show_state(data_minimum_button, data_minimum);
  show_state(fixed_minimum_button, !data_minimum);
  show_state(data_maximum_button, data_maximum);
  show_state(fixed_maximum_button, !data_maximum);
}

// The inherited step always runs, since the data limits and gaps have no log counterpart here. On
// page 1 only the two fixed limits are then overwritten with the log values.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limits() {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limits();
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log || settings_page != 1) return;
  show_double(fixed_minimum_field, log->get_HK_log_fixed_minimum());
  show_double(fixed_maximum_field, log->get_HK_log_fixed_maximum());
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_update_buttons() {
  // Shows the linear flags first. Tick and subtick flags have no log counterpart, so those two
  // buttons are right after this call on either page.
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_update_buttons();
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log || settings_page != 1) return;
  const uint8_t updates_grid = log->get_HK_log_does_update_grid();
  show_state(update_grid_button, updates_grid);
  // The enabling has to be worked out again from the log flag, because the inherited step judged
  // by the linear one. With is_grid_axis 0, a linear flag of 0 and a log flag of 1, that step
  // disables the button and this one enables it.
  if (HK_Control_Qualifier *button = HKE_graph_behavior(update_grid_button))
    button->set_HK_control_enabled(updates_grid == 1 || is_grid_axis == 1);
  show_state(update_label_format_button, log->get_HK_log_does_update_label_format());
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_alignment_or_sign_changed(ZQ_Root *sender) {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log) return;
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t value = item_of(popup ? popup->get_HK_selected_index() : UINT32_MAX);
  // The same pop-ups serve both pages, so the page decides which of two settings is written. It
  // must agree with the test in HKE_show_alignments_and_sign, or an edit would land in a setting
  // other than the one on display.
  const bool own = settings_page == 1;
  if (HKE_graph_is_sender(sender, minimum_alignment_popup))
    change("Axis Minimum Autoscale Alignment Type", [&] {
      own ? log->set_HK_log_minimum_alignment(value) : log->set_HK_minimum_alignment(value);
    });
  else if (HKE_graph_is_sender(sender, maximum_alignment_popup))
    change("Axis Maximum Autoscale Alignment Type", [&] {
      own ? log->set_HK_log_maximum_alignment(value) : log->set_HK_maximum_alignment(value);
    });
  else if (HKE_graph_is_sender(sender, sign_popup))
    change("Axis Autoscale Sign Type",
           [&] { own ? log->set_HK_log_sign_type(value) : log->set_HK_sign_type(value); });
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_limit_source_changed(ZQ_Root *sender) {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log) return;
  const bool data_min = HKE_graph_is_sender(sender, data_minimum_button);
  const bool fixed_min = HKE_graph_is_sender(sender, fixed_minimum_button);
  const bool data_max = HKE_graph_is_sender(sender, data_maximum_button);
  const bool fixed_max = HKE_graph_is_sender(sender, fixed_maximum_button);
  if (!data_min && !fixed_min && !data_max && !fixed_max) return;
  // The rule of the inherited action holds here too: a click on the button already chosen switches
  // it on again and stores nothing.
  if (!HKE_graph_button_state(sender)) {
    if (HK_Button_Behavior *button = HKE_graph_button(sender)) button->HK_update_state(1);
    return;
  }
  const bool own = settings_page == 1;
  if (data_min || fixed_min)
    change("Axis Does Use Minimum", [&] {
      own ? log->set_HK_log_uses_data_minimum(data_min ? 1 : 0) : log->set_HK_does_use_data_minimum(data_min ? 1 : 0);
    });
  else
    change("Axis Does Use Maximum", [&] {
      own ? log->set_HK_log_uses_data_maximum(data_max ? 1 : 0) : log->set_HK_does_use_data_maximum(data_max ? 1 : 0);
    });
  // Shows the pair from the flags of the current page, which clears the partner of the clicked
  // button.
  HKE_show_limit_buttons();
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_fixed_limit_changed(ZQ_Root *sender) {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log) return;
  const bool from_minimum = HKE_graph_is_sender(sender, fixed_minimum_field);
  if (!from_minimum && !HKE_graph_is_sender(sender, fixed_maximum_field)) return;
  const bool own = settings_page == 1;
  KOI_Control *minimum_field = HKE_graph_field(fixed_minimum_field);
  KOI_Control *maximum_field = HKE_graph_field(fixed_maximum_field);
  // The stored limits are taken from the page on display, because they stand in for a missing
  // field and are what a refused entry is reset to. Linear values on page 1 would put the wrong
  // number back.
  const double stored_minimum = own ? log->get_HK_log_fixed_minimum() : log->get_HK_fixed_minimum();
  const double stored_maximum = own ? log->get_HK_log_fixed_maximum() : log->get_HK_fixed_maximum();
  const double minimum = minimum_field ? minimum_field->KOI_double_value() : stored_minimum;
  const double maximum = maximum_field ? maximum_field->KOI_double_value() : stored_maximum;
  // Limits that are not finite are refused like every other number field.
  if (!std::isfinite(minimum)) {
    report("Fixed minimum must be a valid decimal number.\n", fixed_minimum_field);
    show_double(fixed_minimum_field, stored_minimum);
    return;
  }
  if (!std::isfinite(maximum)) {
    report("Fixed maximum must be a valid decimal number.\n", fixed_maximum_field);
    show_double(fixed_maximum_field, stored_maximum);
    return;
  }
  // By now both numbers are finite, so this comparison can be relied on. It sets limits of the
  // same page against each other, never a log limit against a linear one.
  if (minimum >= maximum) {
    report(from_minimum ? "Fixed minimum must be strictly less than fixed maximum.\n"
                        : "Fixed maximum must be strictly greater than fixed minimum.\n",
           fixed_maximum_field);
    return;
  }
  if (from_minimum)
    change("Axis Fixed Minimum",
           [&] { own ? log->set_HK_log_fixed_minimum(minimum) : log->set_HK_fixed_minimum(minimum); });
  else
    change("Axis Fixed Maximum",
           [&] { own ? log->set_HK_log_fixed_maximum(maximum) : log->set_HK_fixed_maximum(maximum); });
}

// Grid and label format exist in a log and a linear form, so they are handled here by page. Ticks
// and subticks have one form and go to the inherited action, which stores them the same way on
// either page.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_flag_changed(ZQ_Root *sender) {
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  if (!log) return;
  const uint8_t state = HKE_graph_button_state(sender);
  const bool own = settings_page == 1;
  if (HKE_graph_is_sender(sender, update_grid_button))
    change("Axis Does Update Grid",
           [&] { own ? log->set_HK_log_does_update_grid(state) : log->set_HK_does_update_grid(state); });
  else if (HKE_graph_is_sender(sender, update_label_format_button))
    change("Axis Does Update Label Format",
           [&] { own ? log->set_HK_log_does_update_label_format(state) : log->set_HK_does_update_label_format(state); });
  else
    HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_flag_changed(sender);
}

// Changes what the page shows, not the axis, so no change is opened and nothing can be undone.
// Item 0 leads to page 1 and item 1 to page 2; another index, or a sender that is no pop-up, keeps
// the present page.
void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_settings_page_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t item = popup ? popup->get_HK_selected_index() : UINT32_MAX;
  if (item == 0) settings_page = 1;
  if (item == 1) settings_page = 2;
  // A full refresh is needed, as the same controls must now show the other set of values.
  KOT_update_controls();
}

void HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::HKE_sub_cycle_interval_changed(ZQ_Root *sender) {
  (void)sender;
  HK_Log_Axis_Autoscaler *log = hke_log_autoscaler(autoscaler);
  KOI_Control *field = HKE_graph_field(sub_cycle_interval_field);
  if (!log || !field) return;
  // The test below is written as !(interval > 0) so that a NaN is refused along with zero and
  // negative numbers; infinity passes that part and is caught by the finite test.
  const double interval = field->KOI_double_value();
  // Not finite counts as refused: nothing to store.
  if (!(interval > 0) || !std::isfinite(interval)) {
    report("Maximum sub cycle interval must be greater than zero.\n", sub_cycle_interval_field);
    return;
  }
  // Advice only: the value is stored all the same. 2.5 is stored silently, 3.0 brings the message
  // and is then stored, and 0 never gets this far.
  if (interval >= k_hke_sub_cycle_warning)
    report("Maximum sub cycle interval should probably be less than 3.0.\n", sub_cycle_interval_field);
  change("Axis Maximum Sub Cycle Interval", [&] { log->set_HK_maximum_sub_cycle_interval(interval); });
}

// Acts on mode 1 alone. Building the name list here is a matter of timing, since the first request
// for the names would build it as well.
extern "C" void HKE_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) {
    hke_auto_scaler_class_ready = true;
    (void)hke_auto_scaler_name_list();
  }
}

extern "C" void HKE_linear_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_linear_auto_scaler_class_ready = true;
}

extern "C" void HKE_log_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_log_auto_scaler_class_ready = true;
}

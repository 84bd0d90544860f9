/*
 * Edits a preference record through a page of controls, with a general record editor and a graph
 * page built on it. KOT_update_controls copies the record into the controls, and edits then stay
 * there until they are validated and stored. Apply calls ACQR_validate_controls, which on the
 * graph page both checks the fields and writes them to the record, and then recomputes derived
 * values and has the host inspector rebuild its graphs. The graph page shows one x axis and one y
 * axis at a time, chosen by two indexes, so switching axis stores the visible values before
 * loading the next ones.
 */
#include "daq_editors/inspectors/acqr_attribute_editors.h"

#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preference_record.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq_editors/checks/acqr_checks.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_graphic_inspector.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(ACQR_Attribute_Editor, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(ACQR_Graph_Attributes_Editor, ACQR_Attribute_Editor, {}, {})

namespace {

std::atomic<bool> acqr_attribute_editor_ready{false};
std::atomic<bool> acqr_graph_attributes_editor_ready{false};

// A null action registers the outlet without a selector, as the warning label needs. With no
// registry the call does nothing, so callers need no check of their own.
void acqr_ae_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

std::string acqr_ae_text_of(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

// Overwrites the existing string object instead of replacing it, so whoever holds that string sees
// the new text. A missing field leaves the stored text alone.
void acqr_ae_store_text(ZQ_Root *field, KOF_Widestring *into) {
  if (!field || !into) return;
  into->KOF_set_from_utf8(ACQR_field_text(field));
}

// An index past the end, an absent list and an element of another class all give null, which
// callers read as having no axis to edit.
ZDAQ_DAQ_Axis_Preferences *acqr_ae_axis_at(KOF_Object_Array *list, uint32_t index) {
  return list && index < list->length ? dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(list->elements[index]) : nullptr;
}

}  // namespace

// ---- The record editor ----

ACQR_Attribute_Editor *ACQR_Attribute_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  record = nullptr;
  host_inspector = nullptr;
  notice_shown = 0;
  invalid_control = nullptr;
  return this;
}

// Points the editor at a new record and forgets the notice and failed control of the previous one.
// It does not fill the controls; KOT_update_controls has to do that.
void ACQR_Attribute_Editor::ACQR_bind_record_host(ZDAQ_DAQ_Preference_Record *edited, ACQR_Graphic_Inspector *host) {
  set_HKE_host_editor(host);
  record = edited;
  host_inspector = host;
  notice_shown = 0;
  invalid_control = nullptr;
}

void ACQR_Attribute_Editor::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  acqr_ae_register(registry, "apply_button", &apply_button, "ACQR_apply:");
  acqr_ae_register(registry, "defaults_button", &defaults_button, "ACQR_set_defaults:");
  acqr_ae_register(registry, "revert_button", &revert_button, "ACQR_revert:");
  acqr_ae_register(registry, "apply_warning_label", &apply_warning_label, nullptr);
}

// Exactly length characters are taken, so the text need not end in a null. Null text or zero
// length empties the label, which is how KOT_update_controls removes a notice.
void ACQR_Attribute_Editor::ACQR_show_apply_message_length(const char *text, uint32_t length) {
  message = text && length ? std::string(text, length) : std::string();
  ACQR_show_label(apply_warning_label, message);
}

void ACQR_Attribute_Editor::ACQR_note_pending_change(ZQ_Root *) {
  // Every edit can arrive here, so the flag keeps the label from being rewritten each time.
  // KOT_update_controls lowers it again.
  if (notice_shown) return;
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  notice_shown = 1;
}

// The base version only clears the message and the flag. Subclasses call it first and then load
// their controls from the record.
void ACQR_Attribute_Editor::KOT_update_controls() {
  ACQR_show_apply_message_length(nullptr, 0);
  notice_shown = 0;
}

void ACQR_Attribute_Editor::ACQR_apply(ZQ_Root *) {
  // This is a virtual call that may also store: the graph page writes its fields to the record in
  // here once they pass. On failure the method ends before the record is recomputed or the host
  // hears of a change.
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  if (host_inspector) {
    host_inspector->ACQR_set_change_label("Attribute Settings");
    host_inspector->ACQR_begin_change();
  }
  // Has to follow validation, because the derived values must come from the fields that were just
  // stored.
  if (record) record->ZDAQ_update_derived_values();
  if (host_inspector) {
    if (ZDAQ_DAQ_Preferences_Archive *archive = host_inspector->get_ACQR_preferences_archive())
      archive->ZDAQ_note_change();
    // The rebuild comes after the derived values are current and before the change is closed, so
    // it belongs to the labelled change.
    host_inspector->ACQR_rebuild_graphs(1);
    host_inspector->ACQR_end_change();
  }
  // Reloads the controls from the record, so they show what was really stored, and removes the
  // pending notice.
  KOT_update_controls();
}

// Defaults go into the record at once, not on Apply. The graphs are not rebuilt here, which is why
// the apply notice is put up afterwards.
void ACQR_Attribute_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (record) {
    record->ZDAQ_set_defaults();
    record->ZDAQ_update_derived_values();
  }
  KOT_update_controls();
  // Must follow KOT_update_controls, which clears the message and lowers the flag.
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  notice_shown = 1;
  if (host_inspector)
    if (ZDAQ_DAQ_Preferences_Archive *archive = host_inspector->get_ACQR_preferences_archive())
      archive->ZDAQ_note_change();
}

// Reloading from the record drops edits that exist only in the controls. Values already stored, by
// Set Defaults or by switching axis, remain.
void ACQR_Attribute_Editor::ACQR_revert(ZQ_Root *) { KOT_update_controls(); }

// ---- The graph attributes page ----

ACQR_Graph_Attributes_Editor *ACQR_Graph_Attributes_Editor::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                     uint32_t index) {
  ACQR_Attribute_Editor::HKE_init_with_editor_index(host, index);
  // The editor owns the slot array: the old one is released before being replaced, and the
  // destructor releases the last.
  ZQ_RELEASE(curve_color_wells);
  curve_color_wells = ACQR_new_control_slots(ACQR_CURVE_SLOTS);
  x_axis_index = y_axis_index = 0;
  return this;
}

ACQR_Graph_Attributes_Editor::~ACQR_Graph_Attributes_Editor() { ZQ_RELEASE(curve_color_wells); }

void ACQR_Graph_Attributes_Editor::ACQR_bind_presenter_record_host(HK_Data_Graph_Presenter *graph_presenter,
                                                                   ZDAQ_DAQ_Graph_Output_Preferences *edited,
                                                                   ACQR_Graphic_Inspector *host) {
  ACQR_bind_record_host(edited, host);
  presenter = graph_presenter;
}

// Null when there is no record or it is not a graph record; the page then has nothing to show or
// store.
ZDAQ_DAQ_Graph_Output_Preferences *ACQR_Graph_Attributes_Editor::ACQR_graph_record() {
  return dynamic_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(record);
}

// Resolved from the index on every call, so changing x_axis_index is enough to redirect both
// display and storage to another axis.
ZDAQ_DAQ_Axis_Preferences *ACQR_Graph_Attributes_Editor::ACQR_x_axis_entry() {
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  return graph ? acqr_ae_axis_at(graph->get_ZDAQ_x_axes(), x_axis_index) : nullptr;
}

ZDAQ_DAQ_Axis_Preferences *ACQR_Graph_Attributes_Editor::ACQR_y_axis_entry() {
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  return graph ? acqr_ae_axis_at(graph->get_ZDAQ_y_axes(), y_axis_index) : nullptr;
}

void ACQR_Graph_Attributes_Editor::HKE_bind_controls() {
  ACQR_Attribute_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  // Titles, pop-ups, colour wells and check buttons only raise the notice, while numeric fields
  // run the full check. The two axis pop-ups have their own actions because they must store the
  // visible axis before leaving it.
  const char *note = "ACQR_note_pending_change:";
  const char *check = "ACQR_validate_fields:";
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {
      {"plot_type_pub", &plot_type_popup, note},
      {"main_title_text_field", &main_title_field, note},
      {"x_axis_index_pub", &x_axis_index_popup, "ACQR_x_axis_index_changed:"},
      {"x_title_text_field", &x_title_field, note},
      {"x_origin_text_field", &x_origin_field, check},
      {"x_scale_text_field", &x_scale_field, check},
      {"x_color_well", &x_color_well, note},
      {"x_minimum_text_field", &x_minimum_field, check},
      {"x_maximum_text_field", &x_maximum_field, check},
      {"x_tick_increment_text_field", &x_tick_increment_field, check},
      {"x_does_autoscale_button", &x_does_autoscale_button, note},
      {"x_axis_mapping_type_pub", &x_mapping_type_popup, note},
      {"y_axis_index_pub", &y_axis_index_popup, "ACQR_y_axis_index_changed:"},
      {"y_title_text_field", &y_title_field, note},
      {"y_origin_text_field", &y_origin_field, check},
      {"y_scale_text_field", &y_scale_field, check},
      {"y_color_well", &y_color_well, note},
      {"y_minimum_text_field", &y_minimum_field, check},
      {"y_maximum_text_field", &y_maximum_field, check},
      {"y_tick_increment_text_field", &y_tick_increment_field, check},
      {"y_does_autoscale_button", &y_does_autoscale_button, note},
      {"y_axis_mapping_type_pub", &y_mapping_type_popup, note},
      {"curve_base_resolution_text_field", &curve_base_resolution_field, check},
      {"curve_width_text_field", &curve_width_field, check},
      {"fft_length_pub", &fft_length_popup, note},
      {"spectrum_transform_type_pub", &spectrum_transform_type_popup, note},
  };
  for (const auto &b : bindings) acqr_ae_register(registry, b.name, b.outlet, b.action);
  // This call uses the registry directly, without the null check inside acqr_ae_register, so it
  // needs its own.
  if (registry)
    registry->KOI_register_components_in_array_format_action(curve_color_wells, "curve_%u_color_well",
                                                             KOF_selector_from_name(note));
}

void ACQR_Graph_Attributes_Editor::HKE_configure_controls() {
  ACQR_Attribute_Editor::HKE_configure_controls();
  ACQR_clear_control_slots(curve_color_wells);
}

void ACQR_Graph_Attributes_Editor::HKE_update_controls() {
  ACQR_Attribute_Editor::HKE_update_controls();
  for (ZQ_Root *field : {x_origin_field, x_scale_field, x_minimum_field, x_maximum_field, x_tick_increment_field,
                         y_origin_field, y_scale_field, y_minimum_field, y_maximum_field, y_tick_increment_field,
                         curve_base_resolution_field, curve_width_field})
    ACQR_set_field_editable(field, true);
  for (uint32_t i = 0; i < ACQR_CURVE_SLOTS; ++i) ACQR_enable_control(ACQR_slot(curve_color_wells, i), true);
}

void ACQR_Graph_Attributes_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Attribute_Editor::HKE_collect_key_views(list);
  if (!list) return;
  // The order of this list is the order in which the views are appended: main title, x axis, y
  // axis, then curve settings. Unbound outlets are skipped.
  for (ZQ_Root *view : {main_title_field, x_title_field, x_origin_field, x_scale_field, x_minimum_field,
                        x_maximum_field, x_tick_increment_field, y_title_field, y_origin_field, y_scale_field,
                        y_minimum_field, y_maximum_field, y_tick_increment_field, curve_base_resolution_field,
                        curve_width_field})
    if (view) list->KOF_object_array_append_element(view);
}

// Returns 0 to accept and 201 to refuse. Titles take any text, and other controls need a finite
// number. Rules that involve several fields, such as minimum below maximum, are left to
// ACQR_validate_fields, since one field alone cannot settle them.
uint32_t ACQR_Graph_Attributes_Editor::KOI_validate_text_for_control(ZQ_Root *, ZQ_Root *control) {
  const bool is_title = control && (control == main_title_field || control == x_title_field || control == y_title_field);
  const uint32_t status = is_title || std::isfinite(ACQR_field_number(control)) ? 0 : 201;
  if (status == 0 && !notice_shown) ACQR_note_pending_change(nullptr);
  return status;
}

void ACQR_Graph_Attributes_Editor::acqr_show_titles_and_axes() {
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  if (!graph) return;
  ACQR_set_field_text(main_title_field, acqr_ae_text_of(graph->get_ZDAQ_main_title()));
  // Both axes go through one table and one loop, so they are treated identically.
  // acqr_store_titles_and_axes lists the same controls in the same order, and a control added to
  // one table belongs in the other.
  const struct {
    ZDAQ_DAQ_Axis_Preferences *axis;
    ZQ_Root *title, *origin, *scale, *well, *minimum, *maximum, *increment, *autoscale, *mapping;
  } sides[] = {
      {ACQR_x_axis_entry(), x_title_field, x_origin_field, x_scale_field, x_color_well, x_minimum_field,
       x_maximum_field, x_tick_increment_field, x_does_autoscale_button, x_mapping_type_popup},
      {ACQR_y_axis_entry(), y_title_field, y_origin_field, y_scale_field, y_color_well, y_minimum_field,
       y_maximum_field, y_tick_increment_field, y_does_autoscale_button, y_mapping_type_popup},
  };
  for (const auto &s : sides) {
    // A missing axis leaves its controls as they were; they are not blanked.
    if (!s.axis) continue;
    ACQR_set_field_text(s.title, acqr_ae_text_of(s.axis->get_ZDAQ_axis_title()));
    ACQR_set_field_number(s.origin, s.axis->get_ZDAQ_axis_origin());
    ACQR_set_field_number(s.scale, s.axis->get_ZDAQ_axis_scale());
    if (KOT_Color_Value *color = s.axis->get_ZDAQ_axis_color()) ACQR_set_well_color(s.well, color->color);
    ACQR_set_field_number(s.minimum, s.axis->get_ZDAQ_axis_minimum());
    ACQR_set_field_number(s.maximum, s.axis->get_ZDAQ_axis_maximum());
    ACQR_set_field_number(s.increment, s.axis->get_ZDAQ_axis_tick_increment());
    ACQR_set_button_state(s.autoscale, s.axis->get_ZDAQ_axis_does_autoscale());
    // Mapping type 2 is item 1 and any other type shows as item 0. Storing reverses this: item 0
    // writes 1, any other item writes 2.
    ACQR_select_popup_item(s.mapping, s.axis->get_ZDAQ_axis_mapping_type() == 2 ? 1 : 0);
  }
}

void ACQR_Graph_Attributes_Editor::KOT_update_controls() {
  ACQR_Attribute_Editor::KOT_update_controls();
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  if (!graph) return;
  // Only spectrum records have a transform type and an FFT length, so these pop-ups are left alone
  // for other graphs. Transform types count from 1 and items from 0: type 3 selects item 2.
  if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Output_Preferences *>(graph)) {
    if (spectrum_transform_type_popup)
      ACQR_select_popup_item(spectrum_transform_type_popup, spectrum->get_ZDAQ_spectrum_transform_type() - 1);
    if (fft_length_popup) ACQR_select_popup_item(fft_length_popup, ACQR_fft_item_for_code(spectrum->get_ZDAQ_fft_length()));
  }
  if (plot_type_popup)
    ACQR_select_popup_item(plot_type_popup, ACQR_plot_item_for(graph->get_ZDAQ_plot_type(), graph->get_ZDAQ_plot_subtype()));
  acqr_show_titles_and_axes();
  KOF_Object_Array *colors = graph->get_ZDAQ_curve_colors();
  for (uint32_t i = 0; i < ACQR_CURVE_SLOTS; ++i) {
    ZQ_Root *well = ACQR_slot(curve_color_wells, i);
    if (!well) continue;
    ACQR_enable_control(well, true);
    // There may be fewer stored colours than wells. A well without an entry is still enabled but
    // keeps the colour it has.
    auto *color = colors && i < colors->length ? dynamic_cast<KOT_Color_Value *>(colors->elements[i]) : nullptr;
    if (color) ACQR_set_well_color(well, color->color);
  }
  ACQR_set_field_number(curve_base_resolution_field, graph->get_ZDAQ_curve_base_resolution());
  ACQR_set_field_number(curve_width_field, graph->get_ZDAQ_curve_width());
}

// Checks every field together and returns 1 when no message results. Unusable text is put back to
// the stored value, yet the bad number stays in the local values, so it is still reported. The
// failed fields only decide where the report is placed; the verdict comes from the messages.
// Nothing is written to the record here.
uint8_t ACQR_Graph_Attributes_Editor::ACQR_validate_fields(ZQ_Root *sender) {
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  ZDAQ_DAQ_Axis_Preferences *x = ACQR_x_axis_entry(), *y = ACQR_y_axis_entry();
  // A control that is not bound is represented by its stored value, so a page without that field
  // is judged on what the record holds.
  auto read = [](ZQ_Root *field, double stored) { return field ? ACQR_field_number(field) : stored; };
  ACQR_Axis_Input inputs[2];
  ZDAQ_DAQ_Axis_Preferences *axes[2] = {x, y};
  ZQ_Root *fields[2][5] = {{x_origin_field, x_scale_field, x_minimum_field, x_maximum_field, x_tick_increment_field},
                           {y_origin_field, y_scale_field, y_minimum_field, y_maximum_field, y_tick_increment_field}};
  ZQ_Root *sender_failed = nullptr, *last_failed = nullptr;
  auto fail = [&](ZQ_Root *field) {
    if (!field) return;
    last_failed = field;
    // The control that triggered the check is remembered apart from the last failure, because the
    // user is working there.
    if (ACQR_is_sender(sender, field)) sender_failed = field;
  };
  for (int side = 0; side < 2; ++side) {
    ZDAQ_DAQ_Axis_Preferences *a = axes[side];
    // Without an axis these substitutes apply: origin 0, scale 1, range 0 to 10 and increment 1,
    // which have a positive scale and a minimum below the maximum.
    const double stored[5] = {a ? a->get_ZDAQ_axis_origin() : 0, a ? a->get_ZDAQ_axis_scale() : 1,
                              a ? a->get_ZDAQ_axis_minimum() : 0, a ? a->get_ZDAQ_axis_maximum() : 10,
                              a ? a->get_ZDAQ_axis_tick_increment() : 1};
    double v[5];
    for (int k = 0; k < 5; ++k) {
      v[k] = read(fields[side][k], stored[k]);
      if (!std::isfinite(v[k])) {
        // Only the field is reset; v[k] stays non-finite, which also keeps the comparisons below
        // from using it.
        ACQR_set_field_number(fields[side][k], stored[k]);
        fail(fields[side][k]);
      }
    }
    // The scale must be above zero, so 0 is put back to the stored scale just like a negative
    // number. Non-finite input was already handled in the loop above.
    if (std::isfinite(v[1]) && v[1] <= 0) {
      ACQR_set_field_number(fields[side][1], stored[1]);
      fail(fields[side][1]);
    }
    // Equal limits fail too, so 5 and 5 is refused. The maximum is marked as the failed field, and
    // both fields keep their text because either could be the one to correct.
    if (std::isfinite(v[2]) && std::isfinite(v[3]) && v[2] >= v[3]) fail(fields[side][3]);
    // The increment is tested for zero or less first, so the division cannot be by zero. The
    // quotient is the number of ticks: 0 to 10 in steps of 0.5 makes 20, and a count above
    // ACQR_MAX_AXIS_TICKS fails.
    if (std::isfinite(v[4]) && (v[4] <= 0 || (std::isfinite(v[2]) && std::isfinite(v[3]) &&
                                               (v[3] - v[2]) / v[4] > ACQR_MAX_AXIS_TICKS)))
      fail(fields[side][4]);
    inputs[side] = ACQR_Axis_Input{v[0], v[1], v[2], v[3], v[4]};
  }
  const double stored_resolution = graph ? graph->get_ZDAQ_curve_base_resolution() : 1;
  const double stored_width = graph ? graph->get_ZDAQ_curve_width() : 1;
  const double resolution = read(curve_base_resolution_field, stored_resolution);
  const double width = read(curve_width_field, stored_width);
  // A resolution of 0 is allowed, whereas the width below must be greater than 0.
  if (!std::isfinite(resolution) || resolution < 0) {
    ACQR_set_field_number(curve_base_resolution_field, stored_resolution);
    fail(curve_base_resolution_field);
  }
  if (!std::isfinite(width) || width <= 0) {
    ACQR_set_field_number(curve_width_field, stored_width);
    fail(curve_width_field);
  }
  // Built from the values as typed, before any field was reset, so a field that already looks
  // right again can still cause a message.
  const std::string messages = ACQR_attribute_messages(inputs[0], inputs[1], resolution, width);
  if (messages.empty()) {
    ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
    invalid_control = nullptr;
    return 1;
  }
  // Prefers the field being edited, then the last one that failed. It stays null when no bound
  // control was marked.
  ZQ_Root *place = sender_failed ? sender_failed : last_failed;
  invalid_control = place;
  ACQR_report(get_KOT_user_facility(), messages.c_str(), place);
  return 0;
}

// Writes the fields without checking them, so each caller runs ACQR_validate_fields first. Only
// the axes selected by the two indexes are written.
void ACQR_Graph_Attributes_Editor::acqr_store_titles_and_axes() {
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  if (!graph) return;
  if (main_title_field) {
    // The main title is replaced by a new string object, unlike the axis titles, which are
    // overwritten in place.
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(ACQR_field_text(main_title_field).c_str()));
    graph->set_ZDAQ_main_title(title.get());
  }
  const struct {
    ZDAQ_DAQ_Axis_Preferences *axis;
    ZQ_Root *title, *origin, *scale, *well, *minimum, *maximum, *increment, *autoscale, *mapping;
  } sides[] = {
      {ACQR_x_axis_entry(), x_title_field, x_origin_field, x_scale_field, x_color_well, x_minimum_field,
       x_maximum_field, x_tick_increment_field, x_does_autoscale_button, x_mapping_type_popup},
      {ACQR_y_axis_entry(), y_title_field, y_origin_field, y_scale_field, y_color_well, y_minimum_field,
       y_maximum_field, y_tick_increment_field, y_does_autoscale_button, y_mapping_type_popup},
  };
  for (const auto &s : sides) {
    ZDAQ_DAQ_Axis_Preferences *a = s.axis;
    if (!a) continue;
    acqr_ae_store_text(s.title, a->get_ZDAQ_axis_title());
    if (s.origin) a->set_ZDAQ_axis_origin(ACQR_field_number(s.origin));
    if (s.scale) a->set_ZDAQ_axis_scale(ACQR_field_number(s.scale));
    KOT_Color_Record color;
    // The colour is copied into the axis's existing colour object, and only when the well yields a
    // colour and the axis has such an object.
    if (ACQR_well_color(s.well, &color) && a->get_ZDAQ_axis_color()) a->get_ZDAQ_axis_color()->color = color;
    if (s.minimum) a->set_ZDAQ_axis_minimum(ACQR_field_number(s.minimum));
    if (s.maximum) a->set_ZDAQ_axis_maximum(ACQR_field_number(s.maximum));
    if (s.increment) a->set_ZDAQ_axis_tick_increment(ACQR_field_number(s.increment));
    if (s.autoscale) a->set_ZDAQ_axis_does_autoscale(ACQR_button_state(s.autoscale));
    if (s.mapping) a->set_ZDAQ_axis_mapping_type(ACQR_popup_item(s.mapping) != 0 ? 2 : 1);
  }
}

// Despite its name this also stores the whole page, which ACQR_apply relies on.
uint8_t ACQR_Graph_Attributes_Editor::ACQR_validate_controls() {
  invalid_control = nullptr;
  // Nothing has been written at this point, so one bad field keeps the entire page out of the
  // record.
  if (!ACQR_validate_fields(nullptr)) return 0;
  ZDAQ_DAQ_Graph_Output_Preferences *graph = ACQR_graph_record();
  // Without a graph record there is nothing to store, and the page counts as valid.
  if (!graph) return 1;
  if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Output_Preferences *>(graph)) {
    if (spectrum_transform_type_popup)
      spectrum->set_ZDAQ_spectrum_transform_type(ACQR_popup_item(spectrum_transform_type_popup) + 1);
    if (fft_length_popup) spectrum->set_ZDAQ_fft_length(ACQR_fft_code_for_item(ACQR_popup_item(fft_length_popup)));
  }
  if (plot_type_popup) {
    // Starts from the stored pair, so both variables hold meaningful values before the pop-up item
    // is translated into type and subtype.
    uint32_t type = graph->get_ZDAQ_plot_type(), subtype = graph->get_ZDAQ_plot_subtype();
    ACQR_plot_type_for_item(ACQR_popup_item(plot_type_popup), &type, &subtype);
    graph->set_ZDAQ_plot_type(type);
    graph->set_ZDAQ_plot_subtype(subtype);
  }
  acqr_store_titles_and_axes();
  if (curve_base_resolution_field) graph->set_ZDAQ_curve_base_resolution(ACQR_field_number(curve_base_resolution_field));
  // The width is narrowed to float, so a typed 0.1 is kept only to about seven significant digits.
  if (curve_width_field) graph->set_ZDAQ_curve_width(static_cast<float>(ACQR_field_number(curve_width_field)));
  KOF_Object_Array *colors = graph->get_ZDAQ_curve_colors();
  // Bounded by both the wells and the stored list, so existing entries are recoloured and the list
  // never grows. With 3 stored colours, at most the first 3 wells are read.
  for (uint32_t i = 0; i < ACQR_CURVE_SLOTS && colors && i < colors->length; ++i) {
    KOT_Color_Record color;
    auto *entry = dynamic_cast<KOT_Color_Value *>(colors->elements[i]);
    if (entry && ACQR_well_color(ACQR_slot(curve_color_wells, i), &color)) entry->color = color;
  }
  // Raised after all values are stored, so a presenter reacting to the flags finds the new
  // settings. The page also works without a presenter.
  if (presenter) {
    presenter->set_HK_axes_changed(1);
    presenter->set_HK_channels_changed(1);
  }
  return 1;
}

// The fields still belong to the old axis when this runs. They are checked and stored under the
// old index, and only then does the index move and the new axis load; moving the index first would
// write the old axis's values into the new one.
void ACQR_Graph_Attributes_Editor::ACQR_x_axis_index_changed(ZQ_Root *sender) {
  invalid_control = nullptr;
  if (!ACQR_validate_fields(nullptr)) {
    // The pop-up has already moved, so on invalid input it is returned to the axis whose values
    // are still in the fields.
    ACQR_select_popup_item(x_axis_index_popup, x_axis_index);
    return;
  }
  // Also stores the main title and the visible y axis, since one method writes both sides.
  acqr_store_titles_and_axes();
  x_axis_index = ACQR_popup_item(sender ? sender : x_axis_index_popup);
  acqr_show_titles_and_axes();
}

// Mirrors the x axis handler and depends on the same order: validate, store under the old index,
// move the index, reload.
void ACQR_Graph_Attributes_Editor::ACQR_y_axis_index_changed(ZQ_Root *sender) {
  invalid_control = nullptr;
  if (!ACQR_validate_fields(nullptr)) {
    ACQR_select_popup_item(y_axis_index_popup, y_axis_index);
    return;
  }
  acqr_store_titles_and_axes();
  y_axis_index = ACQR_popup_item(sender ? sender : y_axis_index_popup);
  acqr_show_titles_and_axes();
}

extern "C" {
// Each class has its own flag, and only mode 1 raises it.
void ACQR_attribute_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_attribute_editor_ready = true;
}
void ACQR_graph_attributes_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_graph_attributes_editor_ready = true;
}
}

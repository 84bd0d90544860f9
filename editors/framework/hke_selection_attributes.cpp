/*
 * Connects an inspector panel for stroke, fill, dash, gradient, font and text colour to the
 * graphics being edited. The refresh methods look up one attribute record and show its values in
 * the outlets. The change methods read the control that sent the action and write the value to the
 * target graphics between HKE_begin_panel_change and HKE_end_panel_change. For stroke, fill and
 * gradient, host_attachment_kind and the unrestricted flags decide which graphics take part; font,
 * text colour and smoothness walk the graphic list themselves. Outlets have to be bound by
 * HKE_bind_controls before values can be shown in them.
 */
#include "editors/framework/hke_selection_attributes.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkfn_font_selector.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cmath>
#include <string>

ZQ_DEFINE_CLASS(HKE_Selection_Attributes_Editor_Surrogate, HKE_Graphic_Geometry_Editor_Surrogate, {}, {})

namespace {

// Event kinds as get_HK_event_kind reports them. Press and key release open a labelled change,
// drag is the middle of a slider gesture, and release closes one. The handlers compare against
// these numbers to tell the stages of a gesture apart.
constexpr uint32_t k_hke_sel_press = 1;
constexpr uint32_t k_hke_sel_drag = 3;
constexpr uint32_t k_hke_sel_release = 6;
constexpr uint32_t k_hke_sel_key_release = 112;

// Gives null for a null graphic, for one without a draw part and for a draw part that is not an
// HK_Graphic_Draw. Callers can therefore pass edited_object without testing it first.
HK_Graphic_Attributes *hke_sel_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->get_HK_draw_part()) : nullptr;
  return draw ? draw->get_HK_attributes() : nullptr;
}

// With style_only the record must also be an HK_Graphic_Style_Attributes. The static casts to that
// class further down rely on this test having been made, so code that needs gradient or smoothness
// values has to ask with style_only true.
bool hke_sel_answers(HK_Graphic_Attributes *record, bool style_only) {
  return record && (!style_only || dynamic_cast<HK_Graphic_Style_Attributes *>(record));
}

// Wanted after a change that can alter the area a graphic paints, such as stroke width or stroke
// mode. Graphics without an HK_Graphic_Draw are passed over.
void hke_sel_update_frame(KOT_Graphic_Master *graphic) {
  if (auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->get_HK_draw_part()) : nullptr)
    draw->HK_update_view_frame();
}

// A control without a behaviour gives 0, which equals none of the four kinds above, so its event
// counts as neither press, drag nor release.
uint32_t hke_sel_event_kind(ZQ_Root *control) {
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(control);
  return behaviour ? behaviour->get_HK_event_kind() : 0;
}

// This and the next two lookups give null when the outlet's behaviour is of another class. Their
// callers test the result and leave such an outlet alone.
HK_Color_Well_Behavior *hke_sel_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HK_panel_control_behaviour(outlet));
}

HK_Slider_Behavior *hke_sel_slider(ZQ_Root *outlet) {
  return dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(outlet));
}

HK_Stepper_Behavior *hke_sel_stepper(ZQ_Root *outlet) {
  return dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(outlet));
}

// The behaviour of a label outlet (the outlet itself when it is one).
ZQ_Root *hke_sel_label_behaviour(ZQ_Root *outlet) {
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  return graphic ? graphic->get_HK_control_behavior() : outlet;
}

void hke_sel_enable(ZQ_Root *outlet, uint8_t enabled) { HK_outlet_set_enabled(outlet, enabled); }

// Two results are needed: answers says whether the source part has a font accessor at all, while
// the returned font can still be null when it does. HKE_refresh_font_label chooses its text and
// enabled state from that difference. The selector is tested first because the accessor is called
// by name, not through a class that is known to have it.
KOT_Font *hke_sel_font_of(KOT_Graphic_Master *graphic, bool *answers) {
  KOT_Graphic_Source *source = graphic ? graphic->get_KOT_source_part() : nullptr;
  *answers = source && source->KOF_responds_to_selector(ZQ_SEL("get_HK_font"));
  return *answers ? dynamic_cast<KOT_Font *>(HK_panel_object(source, "get_HK_font")) : nullptr;
}

// The text colour belongs to the draw part, unlike the font, which comes from the source part. No
// draw part, no accessor and a result of another class all end as null.
KOT_Color_Value *hke_sel_text_color_of(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Draw *draw = graphic ? graphic->get_HK_draw_part() : nullptr;
  if (!draw || !draw->KOF_responds_to_selector(ZQ_SEL("get_HK_text_color"))) return nullptr;
  return dynamic_cast<KOT_Color_Value *>(HK_panel_object(draw, "get_HK_text_color"));
}

// These setters share one signature so that apply_to_targets can take them as a function pointer.
// Each uses either the integer or the number and ignores the other, except the gradient angle
// setter, which needs both.
void hke_sel_set_stroke_mode(HK_Graphic_Attributes *a, uint32_t v, double) { a->set_HK_stroke_mode(v); }
void hke_sel_set_fill_mode(HK_Graphic_Attributes *a, uint32_t v, double) { a->set_HK_fill_mode(v); }
void hke_sel_set_cap(HK_Graphic_Attributes *a, uint32_t v, double) { a->set_HK_line_cap(v); }
void hke_sel_set_join(HK_Graphic_Attributes *a, uint32_t v, double) { a->set_HK_line_join(v); }
void hke_sel_set_width(HK_Graphic_Attributes *a, uint32_t, double w) { a->set_HK_line_width(static_cast<float>(w)); }
// The cast is unchecked, so this setter and the next may only be applied with style_only true;
// then target_graphics has already proved the record's class.
void hke_sel_set_gradient_type(HK_Graphic_Attributes *a, uint32_t v, double) {
  static_cast<HK_Graphic_Style_Attributes *>(a)->set_HK_gradient_type(v);
}
// The integer carries the skew flag and the number the angle, in the unit the record stores. Both
// are written together so that the angle never stands beside the flag of an earlier choice.
void hke_sel_set_gradient_angle(HK_Graphic_Attributes *a, uint32_t skew, double angle) {
  auto *style = static_cast<HK_Graphic_Style_Attributes *>(a);
  style->set_HK_gradient_angle(angle);
  style->set_HK_gradient_angle_flag(static_cast<uint8_t>(skew));
}

}  // namespace

// ---- Creation ----

HKE_Editor_Surrogate *HKE_Selection_Attributes_Editor_Surrogate::HKE_surrogate_for_editor_index(HKE_Editor *host,
                                                                                              uint32_t index) {
  return HKE_surrogate_of_class_for_editor_index(KOF_class_record(), host, index);
}

HKE_Selection_Attributes_Editor_Surrogate *HKE_Selection_Attributes_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  HKE_Graphic_Geometry_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Has to be set before HKE_bind_controls runs, because that method reads it to decide whether
  // the gradient and smoothness outlets are bound. KOT_update_controls reads it again to decide
  // whether the gradient values are refreshed.
  style_kind = 2;
  // Borrowed, not owned: HKE_refresh_font_label finds it again from the graphics, and the
  // destructor does not release it.
  current_font = nullptr;
  // Releasing first lets a repeated init drop the array of the earlier one. The dash methods use
  // working_dash without a null test, so init must come before them; the destructor gives the
  // array up.
  ZQ_RELEASE(working_dash);
  working_dash = static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init());
  return this;
}

HKE_Selection_Attributes_Editor_Surrogate::~HKE_Selection_Attributes_Editor_Surrogate() { ZQ_RELEASE(working_dash); }

void HKE_Selection_Attributes_Editor_Surrogate::HKE_attach_to_object_owner_graphic_list_editor(ZQ_Root *object,
                                                                                              ZQ_Root *owner,
                                                                                              ZQ_Root *list,
                                                                                              ZQ_Root *host) {
  HKE_Graphic_Geometry_Editor_Surrogate::HKE_attach_to_object_owner_graphic_list_editor(object, owner, list, host);
}

// Falls back to the owner layer when no single graphic is edited, as when only the list is
// attached.
ZQ_Root *HKE_Selection_Attributes_Editor_Surrogate::get_KOT_edited_object() {
  return edited_object ? static_cast<ZQ_Root *>(edited_object) : static_cast<ZQ_Root *>(owner_layer);
}

// The label is swapped for null because HKE_font_label_pressed opens the font selector when the
// label itself is the sender. With null or another sender it goes on to apply the font, so this
// entry leads to applying in each case.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_apply_font_change_from(ZQ_Root *sender) {
  // Any sender but the label applies the chosen font.
  HKE_font_label_pressed(sender && sender != font_name_label ? sender : nullptr);
}

// ---- Targets ----

std::vector<HK_Graphic_Attributes *> HKE_Selection_Attributes_Editor_Surrogate::targets(bool style_only) const {
  // The records hold no null, since target_graphics keeps just the graphics whose record answers.
  // The callers rely on that and dereference without a test.
  std::vector<HK_Graphic_Attributes *> out;
  for (KOT_Graphic_Master *graphic : target_graphics(style_only)) out.push_back(hke_sel_attributes_of(graphic));
  return out;
}

// The attachment kind picks the sources: 1 is the edited object alone, 2 and 3 are the list and
// the edited object, 4 is the list alone, and other kinds give nothing. The restriction flag
// filters the list graphics. With kind 2 and three list graphics of which the second is
// restricted, the result is the first, the third and then the edited object, provided their
// records answer.
std::vector<KOT_Graphic_Master *> HKE_Selection_Attributes_Editor_Surrogate::target_graphics(bool style_only) const {
  std::vector<KOT_Graphic_Master *> out;
  const uint32_t k = host_attachment_kind();
  if (k >= 2 && k <= 4)
    for (uint32_t i = 0; i < graphic_count(); ++i)
      if (is_unrestricted(i) && hke_sel_answers(hke_sel_attributes_of(graphic_at(i)), style_only))
        out.push_back(graphic_at(i));
  if (k >= 1 && k <= 3 && hke_sel_answers(hke_sel_attributes_of(edited_object), style_only))
    out.push_back(edited_object);
  return out;
}

// Picks the one record whose values the panel shows. Kinds 1 to 3 read the edited object and do
// not turn to the list when it has no fitting record. Kind 4 takes the first unrestricted list
// graphic that answers: if graphic 0 is restricted, 1 has a plain record and 2 a style record, the
// result is that of 1, or that of 2 when style_only is set.
HK_Graphic_Attributes *HKE_Selection_Attributes_Editor_Surrogate::reading_record(bool style_only) const {
  const uint32_t k = host_attachment_kind();
  if (k >= 1 && k <= 3) {
    HK_Graphic_Attributes *record = hke_sel_attributes_of(edited_object);
    return hke_sel_answers(record, style_only) ? record : nullptr;
  }
  if (k == 4)
    for (uint32_t i = 0; i < graphic_count(); ++i) {
      HK_Graphic_Attributes *record = is_unrestricted(i) ? hke_sel_attributes_of(graphic_at(i)) : nullptr;
      if (hke_sel_answers(record, style_only)) return record;
    }
  return nullptr;
}

// Takes an untyped pointer so that a record or a colour can be passed alike. A control is enabled
// only if there is a value to show and at least one graphic may be changed.
uint8_t HKE_Selection_Attributes_Editor_Surrogate::enabled_for(const void *found) const {
  return found && unrestricted_count != 0 ? 1 : 0;
}

void HKE_Selection_Attributes_Editor_Surrogate::set_history_label(const char *label, bool with_scope) {
  if (!history_label) return;
  // The prefix and the label are joined without a separator, so a space between them has to be
  // part of scope_prefix. With no prefix the label stands alone.
  history_label->KOF_set_from_utf8(with_scope && scope_prefix ? scope_prefix->KOF_utf8_value() + label : label);
}

// One begin and end pair encloses the whole loop, so a change to many graphics is one change for
// the panel. Callers ask for update_frame with stroke mode, fill mode and gradient type, and leave
// it off for caps, joins and the gradient angle.
void HKE_Selection_Attributes_Editor_Surrogate::apply_to_targets(bool style_only, bool update_frame,
                                                                 void (*apply)(HK_Graphic_Attributes *, uint32_t,
                                                                               double),
                                                                 uint32_t value, double number) {
  HKE_begin_panel_change();
  for (KOT_Graphic_Master *graphic : target_graphics(style_only)) {
    apply(hke_sel_attributes_of(graphic), value, number);
    if (update_frame) hke_sel_update_frame(graphic);
  }
  HKE_end_panel_change();
}

// ---- Set-up ----

void HKE_Selection_Attributes_Editor_Surrogate::HKE_bind_controls() {
  // The base class binds its own outlets first. Each call below ties a control's name to a member
  // and an action; several controls share one action, which is why the handlers compare the sender
  // with the outlets.
  HKE_Graphic_Geometry_Editor_Surrogate::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "font_name_label", &font_name_label, "HKE_font_label_pressed:");
  HK_register_panel_outlet(r, "text_color_well", &text_color_well, "HKE_text_color_changed:");
  HK_register_panel_outlet(r, "stroke_unit_type_pub", &stroke_unit_type_popup, "HKE_selection_stroke_unit_changed:");
  HK_register_panel_outlet(r, "fill_type_pub", &fill_type_popup, "HKE_selection_fill_type_changed:");
  HK_register_panel_outlet(r, "dash_text_field", &dash_text_field, "HKE_selection_dash_changed:");
  HK_register_panel_outlet(r, "dash_phase_text_field", &dash_phase_text_field, "HKE_selection_dash_changed:");
  HK_register_panel_outlet(r, "dash_stepper", &dash_stepper, "HKE_selection_dash_changed:");
  HK_register_panel_outlet(r, "stroke_width_text_field", &stroke_width_text_field,
                           "HKE_selection_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_width_stepper", &stroke_width_stepper, "HKE_selection_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_width_slider", &stroke_width_slider, "HKE_selection_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_color_well", &stroke_color_well, "HKE_selection_stroke_color_changed:");
  HK_register_panel_outlet(r, "stroke_unit_type_button", &stroke_unit_type_button,
                           "HKE_selection_stroke_unit_changed:");
  HK_register_panel_outlet(r, "fill_color_well", &fill_color_well, "HKE_selection_fill_color_changed:");
  HK_register_panel_outlet(r, "fill_type_button", &fill_type_button, "HKE_selection_fill_type_changed:");
  HK_register_panel_outlet(r, "butt_stroke_cap_button", &butt_stroke_cap_button, "HKE_selection_cap_pressed:");
  HK_register_panel_outlet(r, "round_stroke_cap_button", &round_stroke_cap_button, "HKE_selection_cap_pressed:");
  HK_register_panel_outlet(r, "square_stroke_cap_button", &square_stroke_cap_button, "HKE_selection_cap_pressed:");
  HK_register_panel_outlet(r, "miter_stroke_join_button", &miter_stroke_join_button, "HKE_selection_join_pressed:");
  HK_register_panel_outlet(r, "round_stroke_join_button", &round_stroke_join_button, "HKE_selection_join_pressed:");
  HK_register_panel_outlet(r, "bevel_stroke_join_button", &bevel_stroke_join_button, "HKE_selection_join_pressed:");
  // A plain surrogate stops here, so the gradient and smoothness members are not bound.
  // KOT_update_controls uses the same test, and the two must stay in step.
  if (style_kind == HKE_STYLE_KIND_PLAIN) return;
  HK_register_panel_outlet(r, "gradient_angle_pub", &gradient_angle_popup, "HKE_selection_gradient_angle_chosen:");
  HK_register_panel_outlet(r, "fill_2_color_well", &fill_2_color_well, "HKE_selection_gradient_color_changed:");
  HK_register_panel_outlet(r, "gradient_type_pub", &gradient_type_popup, "HKE_selection_gradient_type_chosen:");
  HK_register_panel_outlet(r, "smoothness_text_field", &smoothness_text_field, "HKE_selection_smoothness_changed:");
  HK_register_panel_outlet(r, "smoothness_slider", &smoothness_slider, "HKE_selection_smoothness_changed:");
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_update_controls() {
  HKE_Graphic_Geometry_Editor_Surrogate::HKE_update_controls();
  // The dash phase is a length along the stroke: within the geometry limit
  // either way, whatever page shows the field.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(dash_phase_text_field))
    field->set_KOI_entry_minimum_maximum(KOT_ENTRY_COORDINATE.minimum, KOT_ENTRY_COORDINATE.maximum);
  // The rest runs only while the page with the stroke width field is in the tab host. The dash and
  // smoothness controls get their formatters and limits in the same pass, so they depend on that
  // field being there too.
  if (!tab_host || !tab_host->HKE_is_view_in_host(stroke_width_text_field)) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(facility ? facility->KOT_application_companion() : nullptr);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object()
                                                                     : nullptr);
  // If one link of the chain from facility to edit object is absent, all three formatters are null
  // and are handed to the controls as null.
  ZQ_Root *text_formatter = edit ? edit->get_KOT_text_formatter() : nullptr;
  ZQ_Root *real_formatter = edit ? edit->get_KOT_number_formatter() : nullptr;
  ZQ_Root *width_formatter = edit ? edit->get_KOT_number_formatter_kind_9() : nullptr;
  const KOF_Unit value_type = {1, 101};
  const double no_value = HK_Control_Qualifier::HK_no_value();
  if (HK_Slider_Behavior *slider = hke_sel_slider(stroke_width_slider)) {
    slider->set_HK_formatter(width_formatter);
    slider->set_HK_value_type(value_type);
    slider->set_HK_control_minimum(0);
    // A starting limit, not a limit on the width itself. When 25 is typed,
    // HKE_selection_stroke_width_changed raises the slider's maximum to 25; running this set-up
    // again puts it back to 10.
    slider->set_HK_control_maximum(10);
  }
  if (HK_Slider_Behavior *slider = hke_sel_slider(smoothness_slider)) {
    slider->set_HK_formatter(real_formatter);
    slider->set_HK_control_minimum(0);
    // The same range, 0 to 1, to which HKE_selection_smoothness_changed clamps a typed value.
    slider->set_HK_control_maximum(1);
  }
  for (ZQ_Root *outlet : {smoothness_text_field, dash_phase_text_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, field->get_KOI_content_text_font(),
                                                      real_formatter);
  if (auto *field = dynamic_cast<KOI_Control *>(dash_text_field)) field->set_KOI_formatter(text_formatter);
  if (auto *field = dynamic_cast<KOI_Control *>(stroke_width_text_field)) field->set_KOI_formatter(width_formatter);
  if (HK_Stepper_Behavior *stepper = hke_sel_stepper(stroke_width_stepper)) {
    stepper->set_HK_formatter(width_formatter);
    stepper->set_HK_value_type(value_type);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(no_value);
  }
  // The dash stepper is relative: its value is an amount to add to the pattern, not a length. That
  // is why it may go below zero, and why HKE_selection_dash_changed multiplies the value by the
  // dash scale and passes it on as a change.
  if (HK_Stepper_Behavior *stepper = hke_sel_stepper(dash_stepper)) {
    stepper->set_HK_formatter(real_formatter);
    stepper->set_HK_value_type(value_type);
    stepper->set_HK_control_minimum(-no_value);
    stepper->set_HK_control_maximum(no_value);
    stepper->set_HK_increment(1);
    stepper->set_HK_is_relative(1);
  }
  // The popups are filled only while they are in the host. The list of gradient types depends on
  // the facility's kind, with 0 passed when there is no facility.
  if (tab_host->HKE_is_control_in_host(gradient_type_popup))
    HKE_fill_gradient_type_popup(gradient_type_popup, facility ? facility->kind : 0);
  if (tab_host->HKE_is_control_in_host(gradient_angle_popup)) HKE_fill_gradient_angle_popup(gradient_angle_popup);
}

// Closes the sessions of the stroke, fill and gradient wells, leaving alone those that are not
// open. Both ways of letting go of a graphic come through here, so a session does not outlast the
// attachment it was opened for.
void HKE_Selection_Attributes_Editor_Surrogate::end_colour_panel_sessions() {
  for (ZQ_Root *well : {stroke_color_well, fill_color_well, fill_2_color_well})
    if (HK_Color_Well_Behavior *behaviour = hke_sel_well(well))
      if (behaviour->get_HK_panel_session_state() == HK_PANEL_SESSION_OPEN) behaviour->HK_end_panel_session();
}

void HKE_Selection_Attributes_Editor_Surrogate::KOT_detach_from_graphic() {
  // The sessions end before the base class detaches, while the graphic whose colour they edit is
  // still attached.
  end_colour_panel_sessions();
  HKE_Graphic_Geometry_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Selection_Attributes_Editor_Surrogate::KOT_release_edit_part() {
  // Same order as in KOT_detach_from_graphic: first the sessions, then the edit part.
  end_colour_panel_sessions();
  HKE_Graphic_Geometry_Editor_Surrogate::KOT_release_edit_part();
}

// ---- Dash text ----

void HKE_Selection_Attributes_Editor_Surrogate::HKE_dash_text_of_into(KOF_Float_Array *pattern, KOF_Widestring *text) {
  HKE_write_dash_text(pattern, text);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_parse_dash_text_into(KOF_Widestring *text,
                                                                        KOF_Float_Array *pattern) {
  HKE_read_dash_text(text, pattern);
}

// ---- Refresh ----

void HKE_Selection_Attributes_Editor_Surrogate::KOT_update_controls() {
  // The base class refreshes first. Each refresh below looks up its own record, so none needs the
  // result of another. HKE_refresh_font_label also renews current_font, which is later offered as
  // the starting font and used as the fallback when a font is applied.
  HKE_Graphic_Geometry_Editor_Surrogate::KOT_update_controls();
  HKE_refresh_selection_fill_color();
  HKE_refresh_selection_fill_type();
  HKE_refresh_font_label();
  HKE_refresh_text_color();
  HKE_refresh_selection_stroke_width();
  HKE_refresh_selection_stroke_color();
  HKE_refresh_selection_stroke_unit();
  HKE_refresh_selection_caps();
  HKE_refresh_selection_joins();
  HKE_refresh_selection_dash();
  if (style_kind != HKE_STYLE_KIND_PLAIN) {
    HKE_refresh_selection_gradient_color();
    HKE_refresh_selection_gradient_type();
    HKE_refresh_selection_gradient_angle();
  }
}

// The callers pass null both for no graphic and for a graphic without this colour, and the two
// cases look the same in the well.
void HKE_Selection_Attributes_Editor_Surrogate::show_color(ZQ_Root *well, const KOT_Color_Record *record) {
  HK_Color_Well_Behavior *behaviour = hke_sel_well(well);
  if (!behaviour) return;
  // Without a value the well shows opaque white, disabled.
  const KOT_Color_Record none = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  behaviour->set_HK_color_record(record ? *record : none);
  behaviour->set_HK_control_enabled(enabled_for(record));
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_fill_color() {
  HK_Graphic_Attributes *record = reading_record(false);
  KOT_Color_Value *color = record ? record->get_HK_fill_color() : nullptr;
  show_color(fill_color_well, color ? &color->color : nullptr);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_stroke_color() {
  HK_Graphic_Attributes *record = reading_record(false);
  KOT_Color_Value *color = record ? record->get_HK_stroke_color() : nullptr;
  show_color(stroke_color_well, color ? &color->color : nullptr);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_gradient_color() {
  // The static cast holds because reading_record(true) returns either null or a record that passed
  // the style test. The other gradient and smoothness refreshes lean on the same rule.
  auto *record = static_cast<HK_Graphic_Style_Attributes *>(reading_record(true));
  KOT_Color_Value *color = record ? record->get_HK_gradient_color() : nullptr;
  show_color(fill_2_color_well, color ? &color->color : nullptr);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_stroke_unit() {
  HK_Graphic_Attributes *record = reading_record(false);
  const uint32_t mode = record ? record->get_HK_stroke_mode() : 0;
  // A panel may offer a popup or a plain button for the stroke mode, and the popup wins when it is
  // bound. The popup uses the mode as its item index, while the button shows only zero or not
  // zero: mode 2 selects item 2, but merely switches the button on.
  if (stroke_unit_type_popup) {
    HK_outlet_select_index(stroke_unit_type_popup, mode);
    hke_sel_enable(stroke_unit_type_popup, enabled_for(record));
  } else {
    HK_outlet_set_state(stroke_unit_type_button, record && mode != 0 ? 1 : 0);
    hke_sel_enable(stroke_unit_type_button, enabled_for(record));
  }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_fill_type() {
  HK_Graphic_Attributes *record = reading_record(false);
  const uint32_t mode = record ? record->get_HK_fill_mode() : 0;
  // Follows the stroke unit's rule: the popup shows the exact mode, and the button, used when
  // there is no popup, shows only whether the mode differs from 0.
  if (fill_type_popup) {
    HK_outlet_select_index(fill_type_popup, mode);
    hke_sel_enable(fill_type_popup, enabled_for(record));
  } else {
    HK_outlet_set_state(fill_type_button, record && mode != 0 ? 1 : 0);
    hke_sel_enable(fill_type_button, enabled_for(record));
  }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_caps() {
  HK_Graphic_Attributes *record = reading_record(false);
  // The value 3 stands for no record. It matches none of the button indexes 0 to 2, so all three
  // buttons go out.
  const uint32_t cap = record ? record->get_HK_line_cap() : 3;
  // The position in this array is the stored cap code: butt 0, round 1, square 2.
  // HKE_selection_cap_pressed writes the position back, so both arrays must keep the same order.
  ZQ_Root *buttons[] = {butt_stroke_cap_button, round_stroke_cap_button, square_stroke_cap_button};
  for (uint32_t i = 0; i < 3; ++i) {
    HK_outlet_set_state(buttons[i], cap == i ? 1 : 0);
    hke_sel_enable(buttons[i], enabled_for(record));
  }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_joins() {
  HK_Graphic_Attributes *record = reading_record(false);
  const uint32_t join = record ? record->get_HK_line_join() : 3;
  // Here too the position is the stored code, miter 0, round 1, bevel 2, and must agree with the
  // array in HKE_selection_join_pressed.
  ZQ_Root *buttons[] = {miter_stroke_join_button, round_stroke_join_button, bevel_stroke_join_button};
  for (uint32_t i = 0; i < 3; ++i) {
    HK_outlet_set_state(buttons[i], join == i ? 1 : 0);
    hke_sel_enable(buttons[i], enabled_for(record));
  }
}

// The field, stepper and slider show the same width, and 0, disabled, when there is no record. The
// change handler also calls this to put the stored width back after an entry it refuses.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_stroke_width() {
  HK_Graphic_Attributes *record = reading_record(false);
  const double width = record ? record->get_HK_line_width() : 0;
  const uint8_t enabled = enabled_for(record);
  HK_outlet_show_double(stroke_width_text_field, width);
  hke_sel_enable(stroke_width_text_field, enabled);
  if (HK_Stepper_Behavior *stepper = hke_sel_stepper(stroke_width_stepper)) {
    stepper->set_HK_control_value(width);
    stepper->set_HK_control_enabled(enabled);
  }
  if (HK_Slider_Behavior *slider = hke_sel_slider(stroke_width_slider)) {
    slider->set_HK_control_value(width);
    slider->set_HK_control_enabled(enabled);
  }
}

// Reads the stored smoothness of a style record, and shows 0, disabled, without one.
// HKE_selection_smoothness_changed uses it to restore the field after an entry that is not a
// number.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_smoothness() {
  auto *record = static_cast<HK_Graphic_Style_Attributes *>(reading_record(true));
  const double s = record ? record->get_HK_smoothness() : 0;
  HK_outlet_show_double(smoothness_text_field, s);
  hke_sel_enable(smoothness_text_field, enabled_for(record));
  if (HK_Slider_Behavior *slider = hke_sel_slider(smoothness_slider)) {
    slider->set_HK_control_value(s);
    slider->set_HK_control_enabled(enabled_for(record));
  }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_dash() {
  HK_Graphic_Attributes *record = reading_record(false);
  KOF_Float_Array *found = record ? record->get_HK_line_dash() : nullptr;
  // The record's lengths are copied into working_dash, so later work on that array leaves the
  // graphic untouched until the change handler copies a pattern back. Without a record or a dash
  // array it stays empty, and the text is made from an empty pattern.
  working_dash->KOF_remove_all_elements();
  for (uint32_t i = 0; found && i < found->length; ++i)
    working_dash->KOF_float_array_append_element(found->KOF_float_array_element_at_index(i));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  HKE_dash_text_of_into(working_dash, text.get());
  HK_outlet_show_text(dash_text_field, text.get());
  hke_sel_enable(dash_text_field, enabled_for(record));
  HK_outlet_show_double(dash_phase_text_field, record ? record->get_HK_dash_phase() : 0);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_gradient_type() {
  auto *record = static_cast<HK_Graphic_Style_Attributes *>(reading_record(true));
  // The popup's item order is not taken to be the stored code, so the code is translated here and
  // translated back by HKE_gradient_code_of_type_item when an item is chosen.
  HK_outlet_select_index(gradient_type_popup, record ? HKE_gradient_type_item_of_code(record->get_HK_gradient_type()) : 0);
  hke_sel_enable(gradient_type_popup, enabled_for(record));
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_selection_gradient_angle() {
  auto *record = static_cast<HK_Graphic_Style_Attributes *>(reading_record(true));
  if (record) {
    const double degrees = HKE_gradient_angle_degrees(record->get_HK_gradient_angle());
    // The custom item gets its title before the selection is made, so it already reads with the
    // current degrees if it is the item selected. Without a record, title and selection stay as
    // they were and the popup is just disabled.
    HKE_title_custom_angle_item(gradient_angle_popup, degrees);
    HK_outlet_select_index(gradient_angle_popup, HKE_gradient_angle_item(degrees, record->get_HK_gradient_angle_flag() == 1));
  }
  hke_sel_enable(gradient_angle_popup, enabled_for(record));
}

// Stops at the first list graphic that has a text colour, and enables the well if that graphic is
// unrestricted. When no graphic has one, the well keeps its last colour and state.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_text_color() {
  if (!text_color_well || unrestricted_count == 0) return;
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    KOT_Color_Value *color = hke_sel_text_color_of(graphic_at(i));
    if (!color) continue;
    if (HK_Color_Well_Behavior *well = hke_sel_well(text_color_well)) {
      well->set_HK_color(color);
      well->set_HK_control_enabled(is_unrestricted(i) ? 1 : 0);
    }
    return;
  }
}

// Looks through the unrestricted graphics until one yields a font, and remembers on the way
// whether some source part had a font accessor. That font becomes current_font; without one, the
// label gives a reason instead.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_refresh_font_label() {
  if (!font_name_label) return;
  current_font = nullptr;
  bool found_font_graphic = false;
  for (uint32_t i = 0; i < graphic_count() && !current_font; ++i) {
    if (!is_unrestricted(i)) continue;
    bool answers = false;
    KOT_Font *font = hke_sel_font_of(graphic_at(i), &answers);
    found_font_graphic = found_font_graphic || answers;
    if (font) current_font = font;
  }
  std::string text;
  if (current_font) {
    KOF_Widestring *name = current_font->get_KOT_font_name();
    // The cast drops the fraction of the size, so a font named Serif at 12.5 reads "Serif ; 12
    // pt".
    text = (name ? name->KOF_utf8_value() : std::string()) + " ; " +
           std::to_string(static_cast<int64_t>(current_font->get_KOT_font_size())) + " pt";
  } else if (unrestricted_count == 0) {
    text = HKE_NO_UNRESTRICTED_GRAPHIC;
  } else if (found_font_graphic) {
    text = HKE_NO_FONT_GRAPHIC;
  } else {
    text = HKE_NO_UNRESTRICTED_FONT_GRAPHIC;
  }
  HKE_show_label_text(font_name_label, text, 3);
  // Enabled by the presence of a graphic that can have a font, not by a font being found, so a
  // first font can still be chosen for a graphic whose font is null.
  HK_panel_do(hke_sel_label_behaviour(font_name_label), "set_HK_qualifier_enabled:",
              static_cast<uint8_t>(found_font_graphic ? 1 : 0));
}

// ---- Changes ----

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_stroke_unit_changed(ZQ_Root *sender) {
  // The popup and the button share this action. The popup's item index is the mode itself, while
  // the button can give only 1 or 0.
  if (!sender) return;
  const uint32_t value =
      sender == stroke_unit_type_button ? (HK_outlet_state(sender) ? 1 : 0) : HK_outlet_selected_index(sender);
  // The popup has no selection, so there is no mode to write and no change is opened.
  if (value == HK_NO_INDEX) return;
  apply_to_targets(false, true, hke_sel_set_stroke_mode, value, 0);
}

// The fill counterpart of the stroke unit handler, with the same reading of popup and button. The
// frame is updated as well, since apply_to_targets gets true for it.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_fill_type_changed(ZQ_Root *sender) {
  if (!sender) return;
  const uint32_t value =
      sender == fill_type_button ? (HK_outlet_state(sender) ? 1 : 0) : HK_outlet_selected_index(sender);
  if (value == HK_NO_INDEX) return;
  apply_to_targets(false, true, hke_sel_set_fill_mode, value, 0);
}

// The index of the pressed button is the cap code written to the targets. The refresh afterwards
// reads the record again, which lights one button and puts out the other two, so they behave as a
// single choice. A sender that is none of the three changes nothing.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_cap_pressed(ZQ_Root *sender) {
  ZQ_Root *buttons[] = {butt_stroke_cap_button, round_stroke_cap_button, square_stroke_cap_button};
  for (uint32_t i = 0; i < 3; ++i)
    if (sender && sender == buttons[i]) {
      apply_to_targets(false, false, hke_sel_set_cap, i, 0);
      HKE_refresh_selection_caps();
      return;
    }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_join_pressed(ZQ_Root *sender) {
  ZQ_Root *buttons[] = {miter_stroke_join_button, round_stroke_join_button, bevel_stroke_join_button};
  for (uint32_t i = 0; i < 3; ++i)
    if (sender && sender == buttons[i]) {
      // As with the caps, i is the code stored and the refresh below settles the states of all
      // three buttons.
      apply_to_targets(false, false, hke_sel_set_join, i, 0);
      HKE_refresh_selection_joins();
      return;
    }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_gradient_type_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!sender || item == HK_NO_INDEX) return;
  // style_only must be true here, because the setter casts to the style record without checking.
  apply_to_targets(true, true, hke_sel_set_gradient_type, HKE_gradient_code_of_type_item(item), 0);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_gradient_angle_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  // The custom item only displays an angle that was set elsewhere and has none of its own to
  // apply, so choosing it leaves the graphics as they are.
  if (!sender || item >= HKE_GRADIENT_ANGLE_CUSTOM_ITEM) return;
  // Items 0 to 3 are stored with the skew flag off and later ones with it on: item 3 passes 0 and
  // item 4 passes 1.
  apply_to_targets(true, false, hke_sel_set_gradient_angle, item > 3 ? 1 : 0, HKE_gradient_angle_of_item(item));
}

// The well writes its colour into the colour object each record already has. A record without a
// stroke colour is skipped; none is created for it.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_stroke_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_sel_well(sender);
  if (!well) return;
  HKE_begin_panel_change();
  for (HK_Graphic_Attributes *record : targets(false))
    if (record->get_HK_stroke_color()) well->HK_get_color(record->get_HK_stroke_color());
  HKE_end_panel_change();
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_text_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_sel_well(sender);
  if (!well) return;
  const uint32_t kind = well->get_HK_event_kind();
  // The label is set on the press or key release that starts a change. The drag events that follow
  // still write the colour but leave the label alone.
  if (kind == k_hke_sel_key_release || kind == k_hke_sel_press) set_history_label("Text Color", false);
  HKE_begin_panel_change();
  for (uint32_t i = 0; i < graphic_count(); ++i)
    if (KOT_Color_Value *color = is_unrestricted(i) ? hke_sel_text_color_of(graphic_at(i)) : nullptr)
      well->HK_get_color(color);
  HKE_end_panel_change();
}

// Serves both ends of a gradient: own is the colour being edited and other is the opposite end.
// Both ends are kept in one colour model, so choosing a colour of a different model converts the
// other end too.
void HKE_Selection_Attributes_Editor_Surrogate::colour_change(ZQ_Root *sender, bool gradient_end) {
  HK_Color_Well_Behavior *well = hke_sel_well(sender);
  if (!well) return;
  const KOT_Color_Record chosen = well->get_HK_color();
  const uint32_t kind = well->get_HK_event_kind();
  if (kind == k_hke_sel_key_release || kind == k_hke_sel_press) {
    // Clears the note of a conversion left by an earlier gesture, so that the report at the end
    // speaks for this one only.
    continuous_color_change = 0;
    history_type = HKE_HISTORY_ATTRIBUTES;
    if (gradient_end) set_history_label("Gradient End Color", false);
    else set_history_label("Fill Color", true);
  }
  HKE_begin_panel_change();
  // For the gradient end only style records are visited. For the fill, a plain record is visited
  // too; it has no other end, so nothing is converted for it.
  for (HK_Graphic_Attributes *record : targets(gradient_end)) {
    auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(record);
    KOT_Color_Value *own = gradient_end ? (style ? style->get_HK_gradient_color() : nullptr) : record->get_HK_fill_color();
    KOT_Color_Value *other = gradient_end ? record->get_HK_fill_color() : (style ? style->get_HK_gradient_color() : nullptr);
    if (!own) continue;
    own->color = chosen;
    // Suppose the fill is dragged to a colour of a new model. The first event converts the
    // gradient end, and on later events the types already match. The flag therefore has to
    // remember the conversion until the gesture ends.
    if (other && other->color.type != chosen.type) {
      KOT_convert_color_record(&other->color, static_cast<uint32_t>(chosen.type));
      continuous_color_change = 1;
    }
  }
  HKE_end_panel_change();
  // Reported once, at the release or key release, instead of at each drag event. The opposite well
  // is refreshed as well, since its colour was converted without the user touching it.
  if ((kind == k_hke_sel_key_release || kind == k_hke_sel_release) && continuous_color_change) {
    continuous_color_change = 0;
    if (gradient_end) HKE_refresh_selection_fill_color();
    else HKE_refresh_selection_gradient_color();
    report(gradient_end ? HKE_FILL_CONVERTED : HKE_GRADIENT_END_CONVERTED, nullptr);
  }
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_fill_color_changed(ZQ_Root *sender) {
  colour_change(sender, false);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_gradient_color_changed(ZQ_Root *sender) {
  colour_change(sender, true);
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_stroke_width_changed(ZQ_Root *sender) {
  if (!sender) return;
  // NAN stands for no reading. If the control has no usable behaviour it stays so, and the finite
  // test below turns it away like an unreadable entry.
  double width = NAN;
  bool press = false;
  const uint32_t kind = hke_sel_event_kind(sender);
  if (sender == stroke_width_slider) {
    HK_Slider_Behavior *slider = hke_sel_slider(sender);
    width = slider ? slider->get_HK_control_value() : NAN;
    press = kind == k_hke_sel_press;
  } else if (sender == stroke_width_text_field) {
    auto *field = dynamic_cast<KOI_Control *>(sender);
    width = field ? field->KOI_float_value() : NAN;
    // A typed entry arrives as one finished event, so it counts as the start of a change and gets
    // a history label.
    press = true;
  } else if (sender == stroke_width_stepper) {
    HK_Stepper_Behavior *stepper = hke_sel_stepper(sender);
    width = stepper ? stepper->get_HK_control_value() : NAN;
    press = kind == k_hke_sel_press || kind == k_hke_sel_key_release;
  } else {
    return;
  }
  if (!std::isfinite(width)) {
    report(HKE_STROKE_WIDTH_NOT_A_NUMBER, stroke_width_text_field);
    HKE_refresh_selection_stroke_width();
    return;
  }
  // Zero is accepted; only widths below it are refused. The stored width is shown again and
  // nothing is written.
  if (width < 0) {
    HKE_refresh_selection_stroke_width();
    report(HKE_STROKE_WIDTH_NEGATIVE, stroke_width_text_field);
    return;
  }
  if (press && edited_object) {
    history_type = HKE_HISTORY_ATTRIBUTES;
    set_history_label("Stroke Width", false);
  }
  HKE_begin_panel_change();
  HK_Slider_Behavior *slider = hke_sel_slider(stroke_width_slider);
  HK_Stepper_Behavior *stepper = hke_sel_stepper(stroke_width_stepper);
  // The two controls that did not send the action are brought into line with the one that did.
  if (sender == stroke_width_slider) {
    if (stepper) stepper->set_HK_control_value(width);
    HK_outlet_show_double(stroke_width_text_field, width);
    // The selection marks are hidden while the slider is dragged and shown on its other events:
    // press gives 1, drag 0, release 1. With an edited object its own edit part is told, otherwise
    // the edit part of each target.
    const uint8_t shows = kind != k_hke_sel_drag ? 1 : 0;
    if (edited_object) {
      if (edit_part) edit_part->set_KOT_does_show_selection(shows);
    } else {
      for (KOT_Graphic_Master *graphic : target_graphics(false))
        if (graphic->get_KOT_edit_part()) graphic->get_KOT_edit_part()->set_KOT_does_show_selection(shows);
    }
  } else if (sender == stroke_width_text_field) {
    // The limit is raised before the value is set, so the value lies in range when it arrives.
    // Typing 25 with the slider ending at 10 first moves its end to 25 and then sets 25.
    if (stepper && width > stepper->get_HK_control_maximum()) stepper->set_HK_control_maximum(width);
    if (slider && width > slider->get_HK_control_maximum()) slider->set_HK_control_maximum(width);
    if (stepper) stepper->set_HK_control_value(width);
    if (slider) slider->set_HK_control_value(width);
  } else {
    if (slider && width > slider->get_HK_control_maximum()) slider->set_HK_control_maximum(width);
    if (slider) slider->set_HK_control_value(width);
    HK_outlet_show_double(stroke_width_text_field, width);
  }
  // Written out here instead of through apply_to_targets, because the panel change is already open
  // and that method would open another inside it.
  for (KOT_Graphic_Master *graphic : target_graphics(false)) {
    hke_sel_set_width(hke_sel_attributes_of(graphic), 0, width);
    hke_sel_update_frame(graphic);
  }
  HKE_end_panel_change();
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_dash_changed(ZQ_Root *sender) {
  const double scale = HKE_dash_scale_for_mode(coordinate_mapping, 0);
  auto *phase_field = dynamic_cast<KOI_Control *>(dash_phase_text_field);
  const double phase = phase_field ? phase_field->KOI_float_value() : 0.0;
  // The text in the field, not the record, is the starting point, so the stepper acts on the
  // pattern the user sees. The sender matters only for the stepper; otherwise the change is 0.
  HKE_parse_dash_text_into(HK_outlet_text(dash_text_field), working_dash);
  double change = 0;
  if (sender && sender == dash_stepper)
    if (HK_Stepper_Behavior *stepper = hke_sel_stepper(dash_stepper)) change = stepper->get_HK_control_value() * scale;
  HKE_adjust_dash_pattern(working_dash, change, scale);
  // A separate copy is needed because HKE_refresh_selection_dash empties and refills working_dash
  // from a record.
  ZQ_Ref<KOF_Float_Array> pattern(static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init()));
  pattern->KOF_float_array_copy_from(working_dash);
  // The change is bracketed (and recorded once) like every other.
  history_type = HKE_HISTORY_ATTRIBUTES;
  set_history_label("Dash Pattern", true);
  HKE_begin_panel_change();
  for (HK_Graphic_Attributes *record : targets(false)) {
    // A record without a dash array keeps its phase as well. For the others the lengths are copied
    // into their own arrays, so the graphics do not come to share one pattern.
    if (!record->get_HK_line_dash()) continue;
    record->set_HK_dash_phase(static_cast<float>(phase));
    record->get_HK_line_dash()->KOF_float_array_copy_from(pattern.get());
  }
  // Shows the pattern as it was stored after the adjustment, which can differ from the text that
  // was typed.
  HKE_refresh_selection_dash();
  HKE_end_panel_change();
}

void HKE_Selection_Attributes_Editor_Surrogate::HKE_selection_smoothness_changed(ZQ_Root *sender) {
  if (!sender) return;
  double s = NAN;
  uint32_t kind = 0;
  const bool from_slider = sender == smoothness_slider;
  if (from_slider) {
    HK_Slider_Behavior *slider = hke_sel_slider(sender);
    s = slider ? slider->get_HK_control_value() : NAN;
    kind = hke_sel_event_kind(sender);
  } else if (sender == smoothness_text_field) {
    auto *field = dynamic_cast<KOI_Control *>(sender);
    s = field ? field->KOI_double_value() : NAN;
    // A typed number is brought into 0 to 1 and shown again, so 1.5 becomes 1. A value that is not
    // finite skips this and is refused below.
    if (std::isfinite(s)) {
      s = s < 0 ? 0 : (s > 1 ? 1 : s);
      HK_outlet_show_double(smoothness_text_field, s);
      if (HK_Slider_Behavior *slider = hke_sel_slider(smoothness_slider)) slider->set_HK_control_value(s);
    }
  } else {
    return;
  }
  if (!std::isfinite(s)) {
    report(HKE_SMOOTHNESS_NOT_A_NUMBER, smoothness_text_field);
    HKE_refresh_selection_smoothness();
    return;
  }
  HKE_begin_panel_change();
  ZQ_Ref<HK_Bezier_Data_Text> coder(static_cast<HK_Bezier_Data_Text *>((new HK_Bezier_Data_Text)->KOF_init()));
  bool starts = false;
  bool ends = false;
  if (from_slider) {
    // rotation_in_progress serves here as the mark of a running slider gesture. The first slider
    // event sets it, whatever its kind, and a release that arrives while it is set clears it. A
    // typed value leaves both starts and ends false.
    if (!rotation_in_progress) starts = true;
    else if (kind == k_hke_sel_release) ends = true;
  }
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = graphic_at(i);
    // Only unrestricted cubic curves are smoothed; other graphics in the list are left out.
    if (!is_unrestricted(i) || !graphic->KOF_is_kind_of_class(HK_Cubic_Bezier::KOF_class_record())) continue;
    KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
    const bool smooths = !from_slider || starts || ends || kind == k_hke_sel_drag;
    // The selection marks stay hidden from the start of the slider gesture until its end, so the
    // curve can be seen while it changes.
    if (starts && edit) edit->set_KOT_does_show_selection(0);
    if (ends && edit) edit->set_KOT_does_show_selection(1);
    if (smooths) {
      // One coder serves the whole loop and works on the graphic it is bound to, so it must be
      // bound again for each curve before smoothing.
      coder->HK_bind_to_graphic(graphic);
      coder->HK_smooth_curve(s);
      // The value is also kept in the style record, from which HKE_refresh_selection_smoothness
      // reads it. A curve with a plain record is smoothed all the same, but the value is not kept
      // there.
      if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(hke_sel_attributes_of(graphic)))
        style->set_HK_smoothness(s);
    }
    // The curve was changed in the source data, so the draw part has to fetch it again to show the
    // new shape.
    if (KOT_Graphic_Draw *draw = graphic->get_HK_draw_part()) draw->HK_pull_source_data();
  }
  // Unbinds the coder from the last graphic before the change is closed.
  coder->HK_bind_to_graphic(nullptr);
  if (starts) rotation_in_progress = 1;
  if (ends) rotation_in_progress = 0;
  HKE_end_panel_change();
}

// Has two roles, chosen by the sender. The label opens the font selector and returns without
// changing a graphic; another sender, or null, applies the chosen font.
void HKE_Selection_Attributes_Editor_Surrogate::HKE_font_label_pressed(ZQ_Root *sender) {
  if (sender && sender == font_name_label) {
    auto *trap = dynamic_cast<HK_Trap_Qualifier *>(hke_sel_label_behaviour(font_name_label));
    KOT_Selector_Panel *panel = trap ? trap->HK_selector_of_class_kind(HKFN_Font_Selector::KOF_class_record(), 1) : nullptr;
    if (panel) {
      // The selector starts from the font last shown in the label, so this has to come before it
      // is run.
      HK_panel_do(panel, "set_HK_initial_font:", static_cast<ZQ_Root *>(current_font));
      HK_panel_do(panel, "HK_run_for_control:", static_cast<ZQ_Root *>(trap));
    }
    return;
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  KOT_Font_Family_Set *families = facility ? facility->get_KOT_font_family_set() : nullptr;
  // The font chosen in the facility's family set is used, with current_font offered as the
  // fallback. Without a family set current_font is applied itself, and with no font at all nothing
  // is opened or recorded.
  KOT_Font *font = families ? families->KOT_selected_font_or(current_font) : current_font;
  if (!font) return;
  history_type = HKE_HISTORY_ATTRIBUTES;
  set_history_label("Font", false);
  HKE_begin_panel_change();
  ZQ_Ref<HK_Label_Text_Coder> coder(static_cast<HK_Label_Text_Coder *>((new HK_Label_Text_Coder)->KOF_init()));
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    if (!is_unrestricted(i)) continue;
    KOT_Graphic_Master *graphic = graphic_at(i);
    bool answers = false;
    // Only the answer is wanted: a graphic whose font is null can still receive one, while a
    // graphic without the accessor is skipped.
    hke_sel_font_of(graphic, &answers);
    if (!answers) continue;
    coder->HK_bind_to_graphic(graphic);
    coder->HK_set_label_font_refit(font, 1);
    // Once the label has been refitted to the new font, the rotation angle in its edit part is put
    // back to 0.
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(graphic->get_KOT_edit_part())) edit->set_HK_rotation_angle(0);
  }
  coder->HK_bind_to_graphic(nullptr);
  HKE_end_panel_change();
  // Reads the font back from the graphics, which renews both the label text and current_font.
  HKE_refresh_font_label();
}

// This class needs no set-up of its own, so mode is ignored.
extern "C" void HKE_selection_attributes_editor_surrogate_class_setup(int32_t mode) { (void)mode; }

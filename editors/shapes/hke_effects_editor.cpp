/*
 * Edits the effect and drawing settings of one graphic or of a whole list: shadow, extrusion,
 * gradient, antialiasing and printing. Attaching works out the edited set, which is an optional
 * list, a selection mode and one participation flag for each list member. Refresh methods read the
 * first record that fits and show its values in the controls. Action methods read a control, check
 * the value and pass a small writer with a context pointer to write_records, which runs it on each
 * participating record that passes a test. Writes sit between HKE_begin_change and HKE_end_change,
 * and continuous_stroke_change stays set during a slider or dial drag so that its title is set
 * once.
 */
#include "editors/shapes/hke_effects_editor.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Effects_Editor, HKE_Basic_Graphic_Editor, {}, {})

namespace {

// Compared with the event kinds that sliders, dials and colour wells report, to tell the start of
// a gesture from its middle and end.
constexpr uint32_t k_hke_fx_event_press = 1;
constexpr uint32_t k_hke_fx_event_drag = 3;
constexpr uint32_t k_hke_fx_event_release = 6;
constexpr uint32_t k_hke_fx_event_key_release = 112;
// The first two limit the stored values; the last is only the starting range of both shadow
// sliders. An offset typed as 22 is within 30, so it is kept and the slider's maximum grows from
// 15 to 22.
constexpr double k_hke_fx_offset_max = 30, k_hke_fx_diffusion_max = 50, k_hke_fx_slider_max = 15;
constexpr float k_hke_fx_period_min = 0.01f;
// Show-selection values of the continuous-change rules; -1 leaves it.
constexpr int32_t k_hke_fx_show_keep = -1;

// Gradient types written by the items 0 to 8.
constexpr uint32_t k_hke_fx_item_types[9] = {1, 2, 3, 4, 5, 8, 9, 10, 11};
// Items shown for the types 0 to 11.
constexpr uint32_t k_hke_fx_type_items[12] = {0, 0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8};

// Gives null when the object is not a graphic master or its draw part is of another kind, so
// callers test the record and not the graphic.
HK_Graphic_Attributes *hke_fx_record_of(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  auto *draw = master ? dynamic_cast<HK_Graphic_Draw *>(master->draw_part) : nullptr;
  return draw ? draw->get_HK_attributes() : nullptr;
}

// Null for a null record as well as for one without style attributes, which lets hke_fx_styled
// test both at once.
HK_Graphic_Style_Attributes *hke_fx_style(HK_Graphic_Attributes *record) {
  return dynamic_cast<HK_Graphic_Style_Attributes *>(record);
}

// These two are the record tests given to reading_record and write_records. Both accept null and
// answer false, so a writer never receives a null record.
bool hke_fx_any(HK_Graphic_Attributes *record) { return record != nullptr; }
bool hke_fx_styled(HK_Graphic_Attributes *record) { return hke_fx_style(record) != nullptr; }

HK_Graphic_List *hke_fx_list_of(ZQ_Root *holder) {
  auto *lists = dynamic_cast<HK_Graphic_List_Holder_Interface *>(holder);
  return lists ? lists->get_HK_graphic_list() : nullptr;
}

// Walks from the facility to its companion to the edit object; a missing or differently typed link
// gives null, and the fields are then set up with a null formatter.
KOT_Application_Edit_Object *hke_fx_edit_object(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  return dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
}

// The field's own font is passed back in, so only the format type and the formatter change.
void hke_fx_number_format(ZQ_Root *field, ZQ_Root *formatter) {
  if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field))
    text_field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, text_field->get_KOI_content_text_font(),
                                                        formatter);
}

// The stepper runs from zero to a full turn in steps of one degree and wraps, so stepping past one
// end goes on from the other.
void hke_fx_configure_angle_stepper(ZQ_Root *outlet, ZQ_Root *formatter) {
  auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(outlet));
  if (!stepper) return;
  stepper->set_HK_formatter(formatter);
  stepper->set_HK_value_type(KOF_make_unit(201, 8));
  stepper->set_HK_value_wraps(1);
  stepper->set_HK_increment(HKE_SHAPE_ONE_DEGREE);
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(HKE_SHAPE_FULL_TURN);
}

HK_Slider_Behavior *hke_fx_slider(ZQ_Root *outlet) {
  return dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(outlet));
}

HK_Color_Well_Behavior *hke_fx_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HK_panel_control_behaviour(outlet));
}

// A field's number read as a float (NaN without a field).
double hke_fx_field_float(ZQ_Root *field) {
  // NaN makes the callers' finite test fail, so a missing field ends in the same refusal as
  // unreadable text.
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  return text_field ? text_field->KOI_float_value() : NAN;
}

// With a maximum of 30, -2 gives 0 and 42 gives 30. NaN fails both comparisons and comes back
// unchanged, so callers must test for a finite value first.
double hke_fx_clamp(double value, double maximum) { return value < 0 ? 0 : (value > maximum ? maximum : value); }

// A disabled pair shows 0 and not the stored value. The extrusion length and intensity have no
// slider and pass null for it.
void hke_fx_show_number(ZQ_Root *field, ZQ_Root *slider, double value, bool enabled) {
  HKE_shape_show_field_double(field, enabled ? value : 0);
  if (HK_Slider_Behavior *behaviour = hke_fx_slider(slider)) behaviour->set_HK_control_value(enabled ? value : 0);
  HK_outlet_set_enabled(field, enabled);
  HK_outlet_set_enabled(slider, enabled);
}

// The value a slider or its field gave, shown on the other one (a slider
// whose maximum is below a typed value grows to it).
void hke_fx_show_on_other(bool from_slider, ZQ_Root *field, ZQ_Root *slider, float value) {
  if (from_slider) {
    HKE_shape_show_field_double(field, value);
  } else if (HK_Slider_Behavior *behaviour = hke_fx_slider(slider)) {
    // The maximum is raised before the value is set, so the new value already lies within the
    // slider's range. Nothing here lowers it again.
    if (value > behaviour->get_HK_control_maximum()) behaviour->set_HK_control_maximum(value);
    behaviour->set_HK_control_value(value);
  }
}

// The angle a dial or its stepper gave, shown on the other one.
void hke_fx_show_angle_on_other(bool from_dial, ZQ_Root *dial, ZQ_Root *stepper, double angle) {
  // Only the partner is updated, as the control that sent the angle already shows it.
  if (from_dial) HKE_shape_show_control_value(stepper, angle);
  else if (auto *behaviour = dynamic_cast<HK_Dial_Behavior *>(HKE_shape_behavior_of(dial)))
    behaviour->HK_update_angle(angle);
}

// Record writers (see write_records) that set one value, of type T, through
// a setter of every record or of the styled records.
template <class T, void (HK_Graphic_Attributes::*Set)(T)>
void hke_fx_set_record(HK_Graphic_Attributes *record, ZQ_Root *, void *value) {
  (record->*Set)(*static_cast<const T *>(value));
}
// The cast result is used without a null test, so this writer must always be paired with
// hke_fx_styled. The context has to point to exactly a T: a setter taking float needs a float and
// not a double.
template <class T, void (HK_Graphic_Style_Attributes::*Set)(T)>
void hke_fx_set_style(HK_Graphic_Attributes *record, ZQ_Root *, void *value) {
  (hke_fx_style(record)->*Set)(*static_cast<const T *>(value));
}

}  // namespace

// An item past the table, such as 9, gives 0, which HKE_gradient_type_chosen takes as the custom
// gradient.
uint32_t HKE_effects_gradient_type_of_item(uint32_t item) { return item < 9 ? k_hke_fx_item_types[item] : 0; }

// Types from 12 up, including the 10000 that the refresh uses for a custom gradient, select the
// custom item.
uint32_t HKE_effects_gradient_item_of_type(uint32_t type) {
  return type < 12 ? k_hke_fx_type_items[type] : HKE_EFFECTS_CUSTOM_GRADIENT_ITEM;
}

uint8_t HKE_effects_gradient_has_period(uint32_t type) {
  return type == 4 || type == 5 || type == 10 || type == 11 ? 1 : 0;
}

// ---- Class answers ----

ZQ_Class *HKE_Effects_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Effects_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Expert_Overview");
  return name;
}

// ---- Set-up ----

HKE_Effects_Editor *HKE_Effects_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // One list for the editor's lifetime: each attach empties and refills it, and the destructor
  // releases it.
  participation_flags = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
  participating_count = HKE_EFFECTS_COUNT_UNKNOWN;
  return this;
}

HKE_Effects_Editor::~HKE_Effects_Editor() { ZQ_RELEASE(participation_flags); }

void HKE_Effects_Editor::HKE_bind_controls() {
  // The base class registers its own controls first; the fill, clip and gradient type controls
  // used further down are not registered here.
  HKE_Basic_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "does_use_effects_button", &does_use_effects_button, "HKE_does_use_effects_changed:");
  HK_register_panel_outlet(r, "shadow_type_button", &shadow_type_button, "HKE_shadow_type_changed:");
  HK_register_panel_outlet(r, "shadow_color_well", &shadow_color_well, "HKE_shadow_color_changed:");
  // A field and its slider, like a dial and its stepper, share one action, which tells them apart
  // by comparing the sender with the outlets.
  HK_register_panel_outlet(r, "shadow_offset_text_field", &shadow_offset_text_field, "HKE_shadow_offset_changed:");
  HK_register_panel_outlet(r, "shadow_offset_slider", &shadow_offset_slider, "HKE_shadow_offset_changed:");
  HK_register_panel_outlet(r, "shadow_diffusion_text_field", &shadow_diffusion_text_field,
                           "HKE_shadow_diffusion_changed:");
  HK_register_panel_outlet(r, "shadow_diffusion_slider", &shadow_diffusion_slider, "HKE_shadow_diffusion_changed:");
  HK_register_panel_outlet(r, "shadow_angle_dial", &shadow_angle_dial, "HKE_shadow_angle_changed:");
  HK_register_panel_outlet(r, "shadow_angle_stepper", &shadow_angle_stepper, "HKE_shadow_angle_changed:");
  // The six extrusion buttons share one action that reads all of them again, so it does not matter
  // which was clicked. The advanced flag buttons work the same way.
  HK_register_panel_outlet(r, "does_draw_extrusion_button", &does_draw_extrusion_button, "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "does_draw_extrusion_background_button", &does_draw_extrusion_background_button,
                           "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "does_draw_extrusion_outside_button", &does_draw_extrusion_outside_button,
                           "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "does_draw_extrusion_inside_button", &does_draw_extrusion_inside_button,
                           "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "does_draw_extrusion_edge_button", &does_draw_extrusion_edge_button,
                           "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "does_draw_front_with_extrusion_button", &does_draw_front_with_extrusion_button,
                           "HKE_extrusion_flags_changed:");
  HK_register_panel_outlet(r, "extrusion_length_text_field", &extrusion_length_text_field,
                           "HKE_extrusion_length_changed:");
  HK_register_panel_outlet(r, "extrusion_intensity_text_field", &extrusion_intensity_text_field,
                           "HKE_extrusion_intensity_changed:");
  HK_register_panel_outlet(r, "extrusion_stroke_color_well", &extrusion_stroke_color_well,
                           "HKE_extrusion_color_changed:");
  HK_register_panel_outlet(r, "extrusion_fill_color_well", &extrusion_fill_color_well, "HKE_extrusion_color_changed:");
  HK_register_panel_outlet(r, "extrusion_angle_text_field", &extrusion_angle_text_field, "HKE_extrusion_angle_changed:");
  HK_register_panel_outlet(r, "extrusion_angle_dial", &extrusion_angle_dial, "HKE_extrusion_angle_changed:");
  HK_register_panel_outlet(r, "extrusion_angle_stepper", &extrusion_angle_stepper, "HKE_extrusion_angle_changed:");
  HK_register_panel_outlet(r, "is_stroke_antialiased_button", &is_stroke_antialiased_button,
                           "HKE_advanced_flags_changed:");
  HK_register_panel_outlet(r, "is_fill_antialiased_button", &is_fill_antialiased_button, "HKE_advanced_flags_changed:");
  HK_register_panel_outlet(r, "is_clip_antialiased_button", &is_clip_antialiased_button, "HKE_advanced_flags_changed:");
  HK_register_panel_outlet(r, "does_segmentation_stroke_button", &does_segmentation_stroke_button,
                           "HKE_advanced_flags_changed:");
  HK_register_panel_outlet(r, "does_print_button", &does_print_button, "HKE_advanced_flags_changed:");
  HK_register_panel_outlet(r, "gradient_period_slider", &gradient_period_slider, "HKE_gradient_period_changed:");
  HK_register_panel_outlet(r, "gradient_period_text_field", &gradient_period_text_field,
                           "HKE_gradient_period_changed:");
  HK_register_panel_outlet(r, "gradient_angle_dial", &gradient_angle_dial, "HKE_gradient_angle_chosen:");
  HK_register_panel_outlet(r, "gradient_angle_stepper", &gradient_angle_stepper, "HKE_gradient_angle_chosen:");
}

void HKE_Effects_Editor::HKE_build_tabs() {
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle is set before the page is added and the tabs are installed. Without a user facility
  // the loader is null.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> page(KOF_new_string(HKE_EFFECTS_TEMPLATE_NAME));
  tab_host->HKE_add_tab_template_group_title_selector(page.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_main_template_tab"));
  tab_host->HKE_install_tabs();
}

void HKE_Effects_Editor::HKE_update_controls() {
  HKE_Basic_Graphic_Editor::HKE_update_controls();
  // The offset field stands for the whole page: while it is not in the host, none of the page's
  // controls are set up.
  if (!tab_host || !tab_host->HKE_is_view_in_host(shadow_offset_text_field)) return;
  KOT_Application_Edit_Object *edit = hke_fx_edit_object(get_KOT_user_facility());
  ZQ_Root *numbers = edit ? edit->get_KOT_number_formatter() : nullptr;
  ZQ_Root *angles = edit ? edit->get_KOT_number_formatter_kind_8() : nullptr;
  for (ZQ_Root *field : {shadow_offset_text_field, shadow_diffusion_text_field, gradient_period_text_field,
                         extrusion_length_text_field, extrusion_intensity_text_field})
    hke_fx_number_format(field, numbers);
  // The extrusion angle is the one angle with a text field, so it takes the angle formatter that
  // the steppers also get.
  hke_fx_number_format(extrusion_angle_text_field, angles);
  // Each run puts both ranges back to 0 to 15, undoing any growth caused by a larger typed value.
  HKE_shape_set_control_range(shadow_offset_slider, 0, k_hke_fx_slider_max);
  HKE_shape_set_control_range(shadow_diffusion_slider, 0, k_hke_fx_slider_max);
  // The slider reaches down to 0, but the stored period does not: HKE_gradient_period_changed
  // raises smaller values to 0.01.
  HKE_shape_set_control_range(gradient_period_slider, 0, 1);
  for (ZQ_Root *stepper : {shadow_angle_stepper, gradient_angle_stepper, extrusion_angle_stepper})
    hke_fx_configure_angle_stepper(stepper, angles);
}

void HKE_Effects_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  // The fields are appended after those of the base class and in the order listed, so the order of
  // the array matters.
  HKE_Basic_Graphic_Editor::HKE_collect_key_views(list);
  for (ZQ_Root *field : {shadow_offset_text_field, shadow_diffusion_text_field, gradient_period_text_field,
                         extrusion_angle_text_field, extrusion_length_text_field, extrusion_intensity_text_field})
    HKE_append_key_view(list, field);
}

// ---- Attaching: the edited set ----

void HKE_Effects_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Basic_Graphic_Editor::KOT_attach_to_graphic(object);
  // Everything worked out for the previous graphic is reset first. The defaults describe a single
  // graphic: no list, mode 1 and an unknown count.
  participating_count = HKE_EFFECTS_COUNT_UNKNOWN;
  edited_list = nullptr;
  selection_mode = 1;
  colour_space_converted = 0;
  // The mode says what gets written: 1 the attached graphic alone, 4 the list members alone, 2
  // both. Scopes 4 and 5 use the same list of the source part and differ only in whether the
  // attached graphic is included.
  switch (edit_scope) {
    case 1: edited_list = hke_fx_list_of(edited_object), selection_mode = 4; break;
    case 2: edited_list = hke_fx_list_of(edit_part), selection_mode = 4; break;
    case 3: edited_list = hke_fx_list_of(draw_part), selection_mode = 4; break;
    case 4: edited_list = hke_fx_list_of(source_part), selection_mode = 4; break;
    case 5: edited_list = hke_fx_list_of(source_part), selection_mode = 2; break;
    default: break;
  }
  if (participation_flags) participation_flags->KOF_remove_all_elements();
  if ((edit_scope == 4 || edit_scope == 5) && source_part && participation_flags) {
    // An arranger (a legend, a bar or pie listing) marks the graphics it
    // places; only those take part.
    uint32_t marked = 0;
    // The flag list travels with the message and the number marked comes back in the local
    // variable. If the message is not handled, the count stays unknown and the next block takes
    // over.
    if (HK_panel_send(static_cast<ZQ_Root *>(source_part->get_KOT_arranger()), "HK_mark_arranged_graphics:", &marked,
                      static_cast<ZQ_Root *>(participation_flags)))
      participating_count = marked;
  }
  // Without an arranger's answer each graphic in the list takes part: a list of three gets the
  // flags 1, 1, 1 and the count 3.
  if (edited_list && participating_count == HKE_EFFECTS_COUNT_UNKNOWN && participation_flags) {
    const uint32_t n = edited_list->get_HK_graphic_count();
    // Emptied again before filling, so that flag i belongs to graphic i even if the arranger's
    // step left entries behind.
    participation_flags->KOF_remove_all_elements();
    for (uint32_t i = 0; i < n; ++i) participation_flags->KOF_unsigned_array_append_element(1);
    participating_count = n;
  }
  // When only list members are edited, their changes reach the screen by pulling the source data
  // again, and the list's bounds are brought up to date before editing starts.
  if (selection_mode == 4) {
    redisplay_mode = HKE_REDISPLAY_PULL_SOURCE_DATA;
    if (edited_list) edited_list->HK_recompute_bounds();
  } else {
    redisplay_mode = HKE_REDISPLAY_NOTHING;
  }
}

void HKE_Effects_Editor::KOT_detach_from_graphic() {
  // The shadow colour session is ended before the base class detaches, while the records it writes
  // to are still the attached ones.
  if (HK_Color_Well_Behavior *well = hke_fx_well(shadow_color_well)) well->HK_end_panel_session();
  HKE_Basic_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Effects_Editor::KOT_release_edit_part() {
  if (HK_Color_Well_Behavior *well = hke_fx_well(shadow_color_well)) well->HK_end_panel_session();
  HKE_Basic_Graphic_Editor::KOT_release_edit_part();
}

// ---- Reading and writing rules ----

HK_Graphic_Attributes *HKE_Effects_Editor::reading_record(Record_Test has, ZQ_Root **graphic) {
  // Cleared first, so a caller that gets no record from the list also gets no graphic.
  if (graphic) *graphic = nullptr;
  // Modes 1 and 2 show the attached graphic's own record, even though mode 2 also writes to the
  // list.
  if (selection_mode != 4) {
    if (graphic) *graphic = edited_object;
    return has(attributes) ? attributes : nullptr;
  }
  if (!edited_list) return nullptr;
  const uint32_t n = edited_list->get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    // A missing flag counts as not taking part, so a list that has grown past its flags does not
    // bring in extra graphics.
    if (!participation_flags || i >= participation_flags->length || participation_flags->elements[i] == 0) continue;
    KOT_Graphic_Master *member = edited_list->HK_graphic_at_index(i);
    HK_Graphic_Attributes *record = hke_fx_record_of(member);
    // Members without a suitable record are passed over. With three members where the first is
    // unflagged and the second has no style, a styled read shows the third.
    if (!has(record)) continue;
    if (graphic) *graphic = member;
    return record;
  }
  return nullptr;
}

HK_Graphic_Style_Attributes *HKE_Effects_Editor::reading_style() {
  return hke_fx_style(reading_record(hke_fx_styled, nullptr));
}

void HKE_Effects_Editor::write_records(Record_Test has, Record_Writer write, void *context, uint32_t refresh,
                                       int32_t show) {
  // Runs after each record is written. The selection display is set before the draw part is
  // refreshed, and it is set even when the draw part is of another kind and the refresh is
  // skipped.
  auto refresh_graphic = [&](ZQ_Root *graphic) {
    auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
    if (!master) return;
    // Drags pass 0 to switch the selection display off and 1 to bring it back; other changes pass
    // -1 and leave it alone.
    if (show != k_hke_fx_show_keep)
      if (KOT_Graphic_Edit *edit = master->get_KOT_edit_part()) edit->set_KOT_does_show_selection(show ? 1 : 0);
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(master->draw_part);
    if (!draw) return;
    if (refresh == HKE_EFFECTS_REFRESH_VIEW_FRAME) draw->HK_update_view_frame();
    else if (refresh == HKE_EFFECTS_REFRESH_PULL_SOURCE) draw->HK_pull_source_data();
  };
  // This method opens no change bracket and sets no title; callers do both around it. Mode 2
  // passes through this block and the one after it.
  if (selection_mode != 1 && edited_list) {
    const uint32_t n = edited_list->get_HK_graphic_count();
    for (uint32_t i = 0; i < n; ++i) {
      // The same participation rule as in reading_record; the two must stay alike, or the controls
      // would show a graphic that is not being written.
      if (!participation_flags || i >= participation_flags->length || participation_flags->elements[i] == 0) continue;
      KOT_Graphic_Master *member = edited_list->HK_graphic_at_index(i);
      HK_Graphic_Attributes *record = hke_fx_record_of(member);
      if (!has(record)) continue;
      write(record, member, context);
      refresh_graphic(member);
    }
  }
  // In mode 2 the attached graphic is written last, after the members. In mode 4 it is left out
  // even if it has a record.
  if (selection_mode != 4 && has(attributes)) {
    write(attributes, edited_object, context);
    refresh_graphic(edited_object);
  }
}

void HKE_Effects_Editor::change_records(const char *title, Record_Test has, Record_Writer write, void *context,
                                        uint32_t refresh) {
  // For changes made in one step, such as buttons and pop-ups: title, bracket and write in a
  // single call. Gestures cannot use it, because their title belongs only to the first event.
  set_title(title);
  HKE_begin_change();
  write_records(has, write, context, refresh, k_hke_fx_show_keep);
  HKE_end_change();
}

void HKE_Effects_Editor::refuse(const char *message, ZQ_Root *view, Refresher refresh) {
  // The refresh after the message puts the stored value back in the controls, so a refused entry
  // does not stay visible.
  HKE_shape_report(this, message, view);
  (this->*refresh)();
}

void HKE_Effects_Editor::set_title(const char *title) { HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE); }

// Returns the show-selection value for write_records and leaves a change open that the caller must
// end. For a press, two drags and a release it returns 0, 0, 0, 1, and the title is set on the
// press only, because the flag is still set when the release arrives.
int32_t HKE_Effects_Editor::slider_gesture(ZQ_Root *sender, ZQ_Root *slider, const char *title) {
  // The title only at the start of a gesture, the bracket on every event:
  // a drag is one history entry and every step redisplays.
  if (!continuous_stroke_change) set_title(title);
  HKE_begin_change();
  // A typed value is complete at once, so the selection stays shown.
  if (!HKE_shape_sender_is(sender, slider)) return 1;
  const uint32_t kind = HKE_shape_control_event_kind(slider);
  if (kind == k_hke_fx_event_drag || kind == k_hke_fx_event_press) {
    continuous_stroke_change = 1;
    return 0;
  }
  // Only a release ends the gesture. Other kinds, such as a key, also return 1 but leave the flag
  // as it is.
  if (kind == k_hke_fx_event_release) continuous_stroke_change = 0;
  return 1;
}

// Same contract as slider_gesture, but the first event from the dial opens the gesture whatever
// its kind, and later ones count as dragging until a release. The unnamed flag is not used.
int32_t HKE_Effects_Editor::dial_gesture(ZQ_Root *sender, ZQ_Root *dial, bool, const char *title) {
  if (!continuous_stroke_change) set_title(title);
  HKE_begin_change();
  if (!HKE_shape_sender_is(sender, dial)) return 1;
  if (!continuous_stroke_change) {
    continuous_stroke_change = 1;
    return 0;
  }
  if (HKE_shape_control_event_kind(dial) == k_hke_fx_event_release) {
    continuous_stroke_change = 0;
    return 1;
  }
  return 0;
}

void HKE_Effects_Editor::slider_field_action(ZQ_Root *sender, ZQ_Root *slider, ZQ_Root *field,
                                             double (*read_field)(ZQ_Root *), double maximum,
                                             const char *not_a_number, Refresher refresh, Record_Writer write,
                                             const char *title) {
  const bool from_slider = HKE_shape_sender_is(sender, slider);
  // A sender that is neither control is ignored before anything is read or opened.
  if (!from_slider && !HKE_shape_sender_is(sender, field)) return;
  const double read = from_slider ? HKE_shape_control_value(slider) : read_field(field);
  // Tested before the clamp, which would let NaN through, and before the change is opened, so a
  // refusal leaves no open bracket or title.
  if (!std::isfinite(read)) {
    refuse(not_a_number, field, refresh);
    return;
  }
  // Narrowed to float here because the writers used with this method read the context as a float.
  const float value = static_cast<float>(hke_fx_clamp(read, maximum));
  const int32_t show = slider_gesture(sender, slider, title);
  // The partner control gets the clamped value: 42 typed as an offset is stored as 30 and moves
  // the slider to 30. The field itself keeps what was typed.
  hke_fx_show_on_other(from_slider, field, slider, value);
  write_records(hke_fx_styled, write, const_cast<float *>(&value), HKE_EFFECTS_REFRESH_VIEW_FRAME, show);
  // Closes the change that slider_gesture opened; nothing between the two may return early.
  HKE_end_change();
}

// The angle counterpart of slider_field_action. The value stays a double and is not limited, as
// the stepper keeps itself within one turn.
void HKE_Effects_Editor::dial_angle_action(ZQ_Root *sender, ZQ_Root *dial, ZQ_Root *stepper,
                                           const char *not_a_number, Refresher refresh, Record_Writer write,
                                           const char *title) {
  const bool from_dial = HKE_shape_sender_is(sender, dial);
  if (!from_dial && !HKE_shape_sender_is(sender, stepper)) return;
  const double angle = HKE_shape_control_value(from_dial ? dial : stepper);
  if (!std::isfinite(angle)) {
    // The angle steppers are engine controls: the message goes beside one.
    HKE_shape_report_at_control(this, not_a_number, stepper);
    (this->*refresh)();
    return;
  }
  // The dial decides whether the selection is shown; for the stepper this returns 1 at once. The
  // change it opens is ended two lines down.
  const int32_t show = dial_gesture(sender, dial, true, title);
  write_records(hke_fx_styled, write, const_cast<double *>(&angle), HKE_EFFECTS_REFRESH_VIEW_FRAME, show);
  HKE_end_change();
  hke_fx_show_angle_on_other(from_dial, dial, stepper, angle);
}

void HKE_Effects_Editor::type_choice_action(ZQ_Root *sender, ZQ_Root *button, const char *title,
                                            Record_Writer write) {
  if (!sender) return;
  // The button gives its state, 0 or 1, as the type, while the pop-up gives its item index, so the
  // button can only turn a type off or set the first one.
  const uint32_t value = HKE_shape_sender_is(sender, button) ? HK_outlet_state(button) : HK_outlet_selected_index(sender);
  // A pop-up without a selection changes nothing and leaves no history entry.
  if (value == HK_NO_INDEX) return;
  change_records(title, hke_fx_any, write, const_cast<uint32_t *>(&value), HKE_EFFECTS_REFRESH_NONE);
}

void HKE_Effects_Editor::show_type_choice(ZQ_Root *popup, ZQ_Root *button,
                                          uint32_t (HK_Graphic_Attributes::*get)() const) {
  HK_Graphic_Attributes *record = reading_record(hke_fx_any, nullptr);
  const bool enabled = record && takes_part();
  // With mode 3 the pop-up shows item 3 and the button is on; with no record both show 0. The
  // getter is passed in so that fill and clip share this code.
  const uint32_t mode = record ? (record->*get)() : 0;
  HK_outlet_select_index(popup, mode);
  HK_outlet_set_state(button, record && mode != 0 ? 1 : 0);
  HK_outlet_set_enabled(popup, enabled);
  HK_outlet_set_enabled(button, enabled);
}

void HKE_Effects_Editor::show_colour(ZQ_Root *well_outlet, KOT_Color_Value *colour) {
  if (HK_Color_Well_Behavior *well = hke_fx_well(well_outlet))
    if (colour) well->set_HK_color(colour);
  HK_outlet_set_enabled(well_outlet, colour && takes_part());
}

void HKE_Effects_Editor::show_angle(ZQ_Root *dial, ZQ_Root *stepper, ZQ_Root *field, double angle, bool enabled) {
  // Disabled controls and angles that are not finite show 0. The dial is set but neither enabled
  // nor disabled here; callers that want that do it themselves.
  const double shown = enabled && std::isfinite(angle) ? angle : 0;
  if (auto *behaviour = dynamic_cast<HK_Dial_Behavior *>(HKE_shape_behavior_of(dial))) behaviour->HK_update_angle(shown);
  HKE_shape_show_control_value(stepper, shown);
  HKE_shape_show_field_double(field, shown);
  HK_outlet_set_enabled(stepper, enabled);
  HK_outlet_set_enabled(field, enabled);
}

// ---- Refreshing ----

void HKE_Effects_Editor::HKE_show_main_template_tab() {
  // Reads the whole page from the records. Each call looks up its record afresh, so the order is
  // free and any one of them can also run alone after a refused entry.
  HKE_refresh_does_use_effects();
  HKE_refresh_shadow_type();
  HKE_refresh_shadow_angle();
  HKE_refresh_shadow_color();
  HKE_refresh_shadow_offset();
  HKE_refresh_shadow_diffusion();
  HKE_refresh_fill_type();
  HKE_refresh_fill_color();
  HKE_refresh_gradient_color();
  HKE_refresh_clip_type();
  HKE_refresh_gradient_type();
  HKE_refresh_gradient_angle();
  HKE_refresh_gradient_period();
  HKE_refresh_extrusion_flags();
  HKE_refresh_extrusion_angle();
  HKE_refresh_extrusion_length();
  HKE_refresh_extrusion_intensity();
  HKE_refresh_advanced_flags();
}

void HKE_Effects_Editor::HKE_refresh_fill_type() {
  show_type_choice(fill_type_popup, fill_type_button, &HK_Graphic_Attributes::get_HK_fill_mode);
}

void HKE_Effects_Editor::HKE_refresh_clip_type() {
  show_type_choice(clip_type_popup, clip_type_button, &HK_Graphic_Attributes::get_HK_clip_type);
}

void HKE_Effects_Editor::HKE_refresh_fill_color() {
  // Fill colour exists on each record, whereas the gradient's end colour needs a style record, so
  // in a mixed list the two wells may show different graphics.
  HK_Graphic_Attributes *record = reading_record(hke_fx_any, nullptr);
  show_colour(fill_color_well, record ? record->get_HK_fill_color() : nullptr);
}

void HKE_Effects_Editor::HKE_refresh_gradient_color() {
  HK_Graphic_Style_Attributes *style = reading_style();
  show_colour(fill_2_color_well, style ? style->get_HK_gradient_color() : nullptr);
}

void HKE_Effects_Editor::HKE_refresh_gradient_type() {
  HK_Graphic_Style_Attributes *style = reading_style();
  uint32_t type = 1;  // none shows as the first item
  // The custom flag wins over the stored type. 10000 is only a number beyond the table, which
  // makes the lookup answer with the custom item.
  if (style) type = style->get_HK_is_custom_gradient() ? 10000 : style->get_HK_gradient_type();
  HK_outlet_select_index(gradient_type_popup, HKE_effects_gradient_item_of_type(type));
  HK_outlet_set_enabled(gradient_type_popup, style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_gradient_period() {
  HK_Graphic_Style_Attributes *style = reading_style();
  // The stored period is still shown when the controls are disabled, unlike the shadow numbers,
  // which drop to 0. Type 4 enables them, type 1 does not.
  const bool enabled = style && takes_part() && !style->get_HK_is_custom_gradient() &&
                       HKE_effects_gradient_has_period(style->get_HK_gradient_type());
  const double period = style ? style->get_HK_gradient_period() : 0;
  HKE_shape_show_field_double(gradient_period_text_field, period);
  if (HK_Slider_Behavior *slider = hke_fx_slider(gradient_period_slider)) slider->set_HK_control_value(period);
  HK_outlet_set_enabled(gradient_period_text_field, enabled);
  HK_outlet_set_enabled(gradient_period_slider, enabled);
}

void HKE_Effects_Editor::HKE_refresh_gradient_angle() {
  HK_Graphic_Style_Attributes *style = reading_style();
  // The dial shows the angle but stays enabled.
  show_angle(gradient_angle_dial, gradient_angle_stepper, nullptr, style ? style->get_HK_gradient_angle() : 0,
             style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_does_use_effects() {
  HK_Graphic_Style_Attributes *style = reading_style();
  HK_outlet_set_state(does_use_effects_button, style ? style->get_HK_does_use_effects() : 0);
  HK_outlet_set_enabled(does_use_effects_button, style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_shadow_type() {
  HK_Graphic_Style_Attributes *style = reading_style();
  // Any nonzero shadow type shows as on, while switching the button on writes type 1.
  HK_outlet_set_state(shadow_type_button, style && style->get_HK_shadow_type() != 0 ? 1 : 0);
  HK_outlet_set_enabled(shadow_type_button, style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_shadow_angle() {
  HK_Graphic_Style_Attributes *style = reading_style();
  const bool enabled = style && takes_part();
  show_angle(shadow_angle_dial, shadow_angle_stepper, nullptr, style ? style->get_HK_shadow_angle() : 0, enabled);
  // Needed because show_angle leaves the dial's enabled state alone.
  HK_outlet_set_enabled(shadow_angle_dial, enabled);
}

void HKE_Effects_Editor::HKE_refresh_shadow_color() {
  HK_Graphic_Style_Attributes *style = reading_style();
  show_colour(shadow_color_well, style ? style->get_HK_shadow_color() : nullptr);
}

void HKE_Effects_Editor::HKE_refresh_shadow_offset() {
  HK_Graphic_Style_Attributes *style = reading_style();
  hke_fx_show_number(shadow_offset_text_field, shadow_offset_slider, style ? style->get_HK_shadow_offset() : 0,
                     style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_shadow_diffusion() {
  HK_Graphic_Style_Attributes *style = reading_style();
  hke_fx_show_number(shadow_diffusion_text_field, shadow_diffusion_slider,
                     style ? style->get_HK_shadow_diffusion() : 0, style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_extrusion_flags() {
  HK_Graphic_Style_Attributes *style = reading_style();
  const bool enabled = style && takes_part();
  // Pairs each button with its stored value so one loop can treat them alike. Without a style
  // record the values are 0 and the buttons are disabled.
  const struct {
    ZQ_Root *button;
    uint8_t value;
  } flags[] = {
      {does_draw_extrusion_button, style ? style->get_HK_does_draw_extrusion() : uint8_t(0)},
      {does_draw_extrusion_background_button, style ? style->get_HK_does_draw_extrusion_background() : uint8_t(0)},
      {does_draw_extrusion_outside_button, style ? style->get_HK_does_draw_extrusion_outside() : uint8_t(0)},
      {does_draw_extrusion_inside_button, style ? style->get_HK_does_draw_extrusion_inside() : uint8_t(0)},
      {does_draw_extrusion_edge_button, style ? style->get_HK_does_draw_extrusion_edge() : uint8_t(0)},
      {does_draw_front_with_extrusion_button, style ? style->get_HK_does_draw_front_with_extrusion() : uint8_t(0)},
  };
  for (const auto &flag : flags) {
    HK_outlet_set_state(flag.button, flag.value ? 1 : 0);
    HK_outlet_set_enabled(flag.button, enabled);
  }
}

void HKE_Effects_Editor::HKE_refresh_extrusion_angle() {
  HK_Graphic_Style_Attributes *style = reading_style();
  const bool enabled = style && takes_part();
  // The only angle shown in three places, so the field is passed along with the dial and the
  // stepper.
  show_angle(extrusion_angle_dial, extrusion_angle_stepper, extrusion_angle_text_field,
             style ? style->get_HK_extrusion_angle() : 0, enabled);
  HK_outlet_set_enabled(extrusion_angle_dial, enabled);
}

void HKE_Effects_Editor::HKE_refresh_extrusion_length() {
  HK_Graphic_Style_Attributes *style = reading_style();
  hke_fx_show_number(extrusion_length_text_field, nullptr, style ? style->get_HK_extrusion_length() : 0,
                     style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_extrusion_intensity() {
  // The null stands for the slider this number does not have.
  HK_Graphic_Style_Attributes *style = reading_style();
  hke_fx_show_number(extrusion_intensity_text_field, nullptr, style ? style->get_HK_extrusion_intensity() : 0,
                     style && takes_part());
}

void HKE_Effects_Editor::HKE_refresh_advanced_flags() {
  ZQ_Root *graphic = nullptr;
  // The graphic is asked for along with the record, because the printing flag is kept on the
  // graphic's draw part and not in the attributes.
  HK_Graphic_Attributes *record = reading_record(hke_fx_any, &graphic);
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOT_Graphic_Draw *draw = master ? master->draw_part : nullptr;
  HK_outlet_set_state(is_stroke_antialiased_button, record ? record->get_HK_is_stroke_antialiased() : 0);
  HK_outlet_set_state(is_fill_antialiased_button, record ? record->get_HK_is_fill_antialiased() : 0);
  HK_outlet_set_state(is_clip_antialiased_button, record ? record->get_HK_is_clip_antialiased() : 0);
  HK_outlet_set_state(does_segmentation_stroke_button, record ? record->get_HK_does_segmentation_stroke() : 0);
  HK_outlet_set_state(does_print_button, draw ? draw->get_KOT_does_print() : 0);
  // When the attached graphic is edited the buttons do not depend on having a record; when only
  // list members are edited, one participating record is required.
  const bool enabled = selection_mode != 4 ? takes_part() : record && takes_part();
  for (ZQ_Root *button : {is_stroke_antialiased_button, is_fill_antialiased_button, is_clip_antialiased_button,
                          does_segmentation_stroke_button, does_print_button})
    HK_outlet_set_enabled(button, enabled);
}

// ---- Fill, clip and gradient ----

void HKE_Effects_Editor::HKE_fill_type_changed(ZQ_Root *sender) {
  // The fill button and the fill pop-up both arrive here, and type_choice_action tells them apart.
  type_choice_action(sender, fill_type_button, "Fill Type",
                     hke_fx_set_record<uint32_t, &HK_Graphic_Attributes::set_HK_fill_mode>);
}

void HKE_Effects_Editor::HKE_clip_type_changed(ZQ_Root *sender) {
  type_choice_action(sender, clip_type_button, "Clip Type",
                     hke_fx_set_record<uint32_t, &HK_Graphic_Attributes::set_HK_clip_type>);
}

namespace {

// Context for hke_fx_write_colour. The first two values go in; the last comes back true if any
// record had its other colour converted.
struct HKE_Effects_Colour_Write {
  KOT_Color_Record chosen;
  bool gradient_end;
  bool converted;
};

void hke_fx_write_colour(HK_Graphic_Attributes *record, ZQ_Root *, void *context) {
  auto *write = static_cast<HKE_Effects_Colour_Write *>(context);
  HK_Graphic_Style_Attributes *style = hke_fx_style(record);
  // Picks the colour being set and its partner at the far end of the gradient; the gradient flag
  // swaps their roles. Without a style record one of the two is null.
  KOT_Color_Value *own = write->gradient_end ? (style ? style->get_HK_gradient_color() : nullptr) : record->get_HK_fill_color();
  KOT_Color_Value *other =
      write->gradient_end ? record->get_HK_fill_color() : (style ? style->get_HK_gradient_color() : nullptr);
  // With no colour object to write into, the record is left alone, partner included.
  if (!own) return;
  // The chosen record is copied into the existing colour object, so the object is kept and only
  // its content changes.
  own->color = write->chosen;
  // Both ends of a gradient are kept in one colour type. If the fill is set to a type the end
  // colour does not have, the end colour is converted to match, and the flag tells the caller.
  if (other && other->color.type != write->chosen.type) {
    KOT_convert_color_record(&other->color, static_cast<uint32_t>(write->chosen.type));
    write->converted = true;
  }
}

}  // namespace

void HKE_Effects_Editor::colour_action(ZQ_Root *sender, bool gradient_end) {
  HK_Color_Well_Behavior *well = hke_fx_well(sender);
  if (!well) return;
  const uint32_t kind = well->get_HK_event_kind();
  // A key release is a whole interaction in one event, so it both starts here and is reported at
  // the end of this method. Drag events skip this and add to the running change.
  if (kind == k_hke_fx_event_press || kind == k_hke_fx_event_key_release) {
    colour_space_converted = 0;
    set_title(gradient_end ? "Gradient End Color" : "Fill Color");
  }
  HKE_begin_change();
  HKE_Effects_Colour_Write write{well->get_HK_color(), gradient_end, false};
  // The fill can be written to a plain record, but the gradient end needs a style record, so the
  // test follows the flag.
  write_records(gradient_end ? hke_fx_styled : hke_fx_any, hke_fx_write_colour, &write, HKE_EFFECTS_REFRESH_NONE,
                k_hke_fx_show_keep);
  // Kept across events because the conversion usually happens on the first one: a press converts,
  // the drags that follow find matching types, and the release still has to report it.
  if (write.converted) colour_space_converted = 1;
  HKE_end_change();
  // The conversion is told once, at the end of the panel interaction.
  if ((kind == k_hke_fx_event_key_release || kind == k_hke_fx_event_release) && colour_space_converted) {
    colour_space_converted = 0;
    // The well refreshed is the partner's, since that is the colour that changed without being
    // chosen.
    if (gradient_end) HKE_refresh_fill_color();
    else HKE_refresh_gradient_color();
    HKE_shape_report(this, gradient_end ? HKE_FILL_CONVERTED : HKE_GRADIENT_END_CONVERTED, nullptr);
  }
}

void HKE_Effects_Editor::HKE_fill_color_changed(ZQ_Root *sender) { colour_action(sender, false); }

void HKE_Effects_Editor::HKE_gradient_color_changed(ZQ_Root *sender) { colour_action(sender, true); }

void HKE_Effects_Editor::HKE_gradient_type_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!sender || item == HK_NO_INDEX) return;
  // Items 0 to 8 give a stored type and anything above gives 0, meaning custom.
  const uint32_t type = HKE_effects_gradient_type_of_item(item);
  set_title("Gradient Type");
  HKE_begin_change();
  write_records(hke_fx_styled,
                [](HK_Graphic_Attributes *r, ZQ_Root *, void *v) {
                  const uint32_t t = *static_cast<const uint32_t *>(v);
                  HK_Graphic_Style_Attributes *style = hke_fx_style(r);
                  // Choosing custom sets only the flag and keeps the stored type, so the earlier
                  // gradient type is not lost.
                  if (t == 0) {
                    style->set_HK_is_custom_gradient(1);
                    return;
                  }
                  style->set_HK_is_custom_gradient(0);
                  style->set_HK_gradient_type(t);
                },
                const_cast<uint32_t *>(&type), HKE_EFFECTS_REFRESH_NONE, k_hke_fx_show_keep);
  // The period controls are switched directly from the chosen type, without reading the records
  // back. Item 2 writes type 3 and disables them; item 3 writes type 4 and enables them.
  const bool period = type != 0 && HKE_effects_gradient_has_period(type) && takes_part();
  HK_outlet_set_enabled(gradient_period_slider, period);
  HK_outlet_set_enabled(gradient_period_text_field, period);
  HKE_end_change();
}

void HKE_Effects_Editor::HKE_gradient_period_changed(ZQ_Root *sender) {
  // The sender is matched to the slider first, then to the field; anything else is ignored.
  const bool from_slider = HKE_shape_sender_is(sender, gradient_period_slider);
  const bool from_field = !from_slider && HKE_shape_sender_is(sender, gradient_period_text_field);
  if (!from_slider && !from_field) return;
  double value = from_slider ? HKE_shape_control_value(gradient_period_slider)
                             : HKE_shape_field_double(gradient_period_text_field);
  if (!std::isfinite(value)) {
    refuse(HKE_EFFECTS_PERIOD_NOT_A_NUMBER, gradient_period_text_field, &HKE_Effects_Editor::HKE_refresh_gradient_period);
    return;
  }
  // A typed period is a change of its own and always gets a title. The slider sets one only on the
  // press, so the drags that follow run under the same title.
  if (from_field || HKE_shape_control_event_kind(gradient_period_slider) == k_hke_fx_event_press)
    set_title("Gradient Period");
  // A period never gets down to 0: both 0 and -3 become 0.01. There is no upper limit.
  if (value < k_hke_fx_period_min) value = k_hke_fx_period_min;
  const float period = static_cast<float>(value);
  HKE_begin_change();
  write_records(hke_fx_styled,
                hke_fx_set_style<float, &HK_Graphic_Style_Attributes::set_HK_gradient_period>,
                const_cast<float *>(&period), HKE_EFFECTS_REFRESH_NONE, k_hke_fx_show_keep);
  // A typed 2.5 raises the slider's maximum from 1 to 2.5, whereas a slider value only updates the
  // field.
  hke_fx_show_on_other(from_slider, gradient_period_text_field, gradient_period_slider, period);
  HKE_end_change();
}

void HKE_Effects_Editor::HKE_gradient_angle_chosen(ZQ_Root *sender) {
  // The basic tab's pop-up (neither control) does nothing here.
  dial_angle_action(sender, gradient_angle_dial, gradient_angle_stepper, HKE_EFFECTS_GRADIENT_ANGLE_NOT_A_NUMBER,
                    &HKE_Effects_Editor::HKE_refresh_gradient_angle,
                    [](HK_Graphic_Attributes *r, ZQ_Root *, void *v) {
                      // Setting an angle here also raises the record's angle flag; the shadow and
                      // extrusion angles have no such second step, which is why this one needs its
                      // own writer.
                      hke_fx_style(r)->set_HK_gradient_angle(*static_cast<const double *>(v));
                      hke_fx_style(r)->set_HK_gradient_angle_flag(1);
                    },
                    "Gradient Angle");
}

void HKE_Effects_Editor::HKE_advanced_flags_changed(ZQ_Root *sender) {
  if (!sender) return;
  // The states of all five buttons are written together. With several graphics that differ, one
  // click therefore gives them all five of the shown states and not just the clicked one.
  const uint8_t states[5] = {HK_outlet_state(is_stroke_antialiased_button), HK_outlet_state(is_fill_antialiased_button),
                             HK_outlet_state(is_clip_antialiased_button),
                             HK_outlet_state(does_segmentation_stroke_button), HK_outlet_state(does_print_button)};
  // The printable flag is the draw part's: every participating graphic
  // takes it, whatever its record.
  change_records("Advanced Flags", hke_fx_any,
                 [](HK_Graphic_Attributes *r, ZQ_Root *graphic, void *v) {
                   // The positions follow the array above: 0 stroke, 1 fill, 2 clip, 3
                   // segmentation, 4 printing. Both sides must change together.
                   const uint8_t *s = static_cast<const uint8_t *>(v);
                   auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
                   if (master && master->draw_part) master->draw_part->set_KOT_does_print(s[4]);
                   r->set_HK_is_stroke_antialiased(s[0]);
                   r->set_HK_is_fill_antialiased(s[1]);
                   r->set_HK_is_clip_antialiased(s[2]);
                   r->set_HK_does_segmentation_stroke(s[3]);
                 },
                 const_cast<uint8_t *>(states), HKE_EFFECTS_REFRESH_VIEW_FRAME);
}

// ---- Effects: shadow ----

void HKE_Effects_Editor::HKE_does_use_effects_changed(ZQ_Root *sender) {
  if (!sender) return;
  const uint8_t state = HK_outlet_state(does_use_effects_button);
  // This change pulls the source data again, while most of the other effects only update the view
  // frame.
  change_records("Does Use Effects", hke_fx_styled,
                 hke_fx_set_style<uint8_t, &HK_Graphic_Style_Attributes::set_HK_does_use_effects>,
                 const_cast<uint8_t *>(&state), HKE_EFFECTS_REFRESH_PULL_SOURCE);
}

void HKE_Effects_Editor::HKE_shadow_type_changed(ZQ_Root *sender) {
  if (!sender) return;
  // The button state is reduced to 0 or 1, so switching a shadow off and on again gives type 1
  // even if another type was stored before.
  const uint32_t type = HK_outlet_state(shadow_type_button) ? 1 : 0;
  change_records("Shadow Type", hke_fx_styled,
                 hke_fx_set_style<uint32_t, &HK_Graphic_Style_Attributes::set_HK_shadow_type>,
                 const_cast<uint32_t *>(&type), HKE_EFFECTS_REFRESH_VIEW_FRAME);
}

void HKE_Effects_Editor::HKE_shadow_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_fx_well(sender);
  if (!well) return;
  const uint32_t kind = well->get_HK_event_kind();
  // A press or a key release starts a new entry; the events of a drag reuse its title.
  if (kind == k_hke_fx_event_press || kind == k_hke_fx_event_key_release) set_title("Shadow Color");
  HKE_begin_change();
  write_records(hke_fx_styled,
                [](HK_Graphic_Attributes *r, ZQ_Root *, void *v) {
                  // The well itself is the context, and its colour is fetched straight into the
                  // record's own colour object. A record without one is passed over.
                  if (KOT_Color_Value *colour = hke_fx_style(r)->get_HK_shadow_color())
                    static_cast<HK_Color_Well_Behavior *>(v)->HK_get_color(colour);
                },
                well, HKE_EFFECTS_REFRESH_NONE, k_hke_fx_show_keep);
  HKE_end_change();
}

void HKE_Effects_Editor::HKE_shadow_offset_changed(ZQ_Root *sender) {
  // Typing 42 stores 30 and raises the slider's maximum to 30; typing -2 stores 0; text that is no
  // number is refused and the stored offset shown again.
  slider_field_action(sender, shadow_offset_slider, shadow_offset_text_field, HKE_shape_field_double,
                      k_hke_fx_offset_max, HKE_EFFECTS_OFFSET_NOT_A_NUMBER,
                      &HKE_Effects_Editor::HKE_refresh_shadow_offset,
                      hke_fx_set_style<float, &HK_Graphic_Style_Attributes::set_HK_shadow_offset>, "Shadow Offset");
}

// The diffusion field is read as a float.
void HKE_Effects_Editor::HKE_shadow_diffusion_changed(ZQ_Root *sender) {
  // Works like the offset but allows values up to 50, so 42 is stored unchanged.
  slider_field_action(sender, shadow_diffusion_slider, shadow_diffusion_text_field, hke_fx_field_float,
                      k_hke_fx_diffusion_max, HKE_EFFECTS_DIFFUSION_NOT_A_NUMBER,
                      &HKE_Effects_Editor::HKE_refresh_shadow_diffusion,
                      hke_fx_set_style<float, &HK_Graphic_Style_Attributes::set_HK_shadow_diffusion>,
                      "Shadow Diffusion");
}

void HKE_Effects_Editor::HKE_shadow_angle_changed(ZQ_Root *sender) {
  // Passes double as the setter's type, matching the double context that dial_angle_action hands
  // to its writers.
  dial_angle_action(sender, shadow_angle_dial, shadow_angle_stepper, HKE_EFFECTS_SHADOW_ANGLE_NOT_A_NUMBER,
                    &HKE_Effects_Editor::HKE_refresh_shadow_angle,
                    hke_fx_set_style<double, &HK_Graphic_Style_Attributes::set_HK_shadow_angle>, "Shadow Angle");
}

// ---- Effects: extrusion ----

void HKE_Effects_Editor::HKE_extrusion_flags_changed(ZQ_Root *sender) {
  if (!sender) return;
  // As with the advanced flags, the states are read together, so participating styled graphics end
  // up with the same six settings.
  const uint8_t states[6] = {HK_outlet_state(does_draw_extrusion_button),
                             HK_outlet_state(does_draw_extrusion_background_button),
                             HK_outlet_state(does_draw_extrusion_outside_button),
                             HK_outlet_state(does_draw_extrusion_inside_button),
                             HK_outlet_state(does_draw_extrusion_edge_button),
                             HK_outlet_state(does_draw_front_with_extrusion_button)};
  change_records("Does Draw Extrusion", hke_fx_styled,
                 [](HK_Graphic_Attributes *r, ZQ_Root *, void *v) {
                   const uint8_t *s = static_cast<const uint8_t *>(v);
                   HK_Graphic_Style_Attributes *style = hke_fx_style(r);
                   // The indexes follow the order of the array built from the buttons above, so a
                   // new flag has to be added in both places.
                   style->set_HK_does_draw_extrusion(s[0]);
                   style->set_HK_does_draw_extrusion_background(s[1]);
                   style->set_HK_does_draw_extrusion_outside(s[2]);
                   style->set_HK_does_draw_extrusion_inside(s[3]);
                   style->set_HK_does_draw_extrusion_edge(s[4]);
                   style->set_HK_does_draw_front_with_extrusion(s[5]);
                 },
                 const_cast<uint8_t *>(states), HKE_EFFECTS_REFRESH_VIEW_FRAME);
}

void HKE_Effects_Editor::HKE_extrusion_length_changed(ZQ_Root *sender) {
  if (!HKE_shape_sender_is(sender, extrusion_length_text_field)) return;
  const double length = HKE_shape_field_double(extrusion_length_text_field);
  // The finite test comes first because NaN is not less than 0 and would pass the second test.
  // Length 0 is allowed and there is no upper limit.
  const char *problem = !std::isfinite(length) ? HKE_EFFECTS_LENGTH_NOT_A_NUMBER
                        : length < 0           ? HKE_EFFECTS_LENGTH_NEGATIVE
                                               : nullptr;
  if (problem) {
    refuse(problem, extrusion_length_text_field, &HKE_Effects_Editor::HKE_refresh_extrusion_length);
    return;
  }
  // The length is a double all the way, so the context and the setter's type agree.
  change_records("Extrusion Length", hke_fx_styled,
                 hke_fx_set_style<double, &HK_Graphic_Style_Attributes::set_HK_extrusion_length>,
                 const_cast<double *>(&length), HKE_EFFECTS_REFRESH_VIEW_FRAME);
}

void HKE_Effects_Editor::HKE_extrusion_intensity_changed(ZQ_Root *sender) {
  if (!HKE_shape_sender_is(sender, extrusion_intensity_text_field)) return;
  const float intensity = static_cast<float>(hke_fx_field_float(extrusion_intensity_text_field));
  // Unlike the shadow values, this one is refused and not clamped: 0 and 1 are accepted, while 1.2
  // brings the out-of-range message and the stored value returns.
  const char *problem = !std::isfinite(intensity)          ? HKE_EFFECTS_INTENSITY_NOT_A_NUMBER
                        : intensity < 0 || intensity > 1.0f ? HKE_EFFECTS_INTENSITY_OUT_OF_RANGE
                                                            : nullptr;
  if (problem) {
    refuse(problem, extrusion_intensity_text_field, &HKE_Effects_Editor::HKE_refresh_extrusion_intensity);
    return;
  }
  // No refresh is asked for here, in contrast to the extrusion length, which updates the view
  // frame.
  change_records("Extrusion Intensity", hke_fx_styled,
                 hke_fx_set_style<float, &HK_Graphic_Style_Attributes::set_HK_extrusion_intensity>,
                 const_cast<float *>(&intensity), HKE_EFFECTS_REFRESH_NONE);
}

void HKE_Effects_Editor::HKE_extrusion_angle_changed(ZQ_Root *sender) {
  const bool from_dial = HKE_shape_sender_is(sender, extrusion_angle_dial);
  const bool from_stepper = !from_dial && HKE_shape_sender_is(sender, extrusion_angle_stepper);
  // Three controls share this action, so each test runs only if the earlier ones failed, and
  // exactly one source is left.
  const bool from_field = !from_dial && !from_stepper && HKE_shape_sender_is(sender, extrusion_angle_text_field);
  if (!from_dial && !from_stepper && !from_field) return;
  const double angle = from_field ? HKE_shape_field_double(extrusion_angle_text_field)
                                  : HKE_shape_control_value(from_dial ? extrusion_angle_dial : extrusion_angle_stepper);
  if (!std::isfinite(angle)) {
    HKE_shape_report(this, HKE_EFFECTS_EXTRUSION_ANGLE_NOT_A_NUMBER, extrusion_angle_text_field);
  } else {
    // A dial drag keeps one title and hides the selection until release; for the stepper and the
    // field this returns 1 and sets a title, as long as no drag is under way.
    const int32_t show = dial_gesture(sender, extrusion_angle_dial, true, "Extrusion Angle");
    write_records(hke_fx_styled,
                  hke_fx_set_style<double, &HK_Graphic_Style_Attributes::set_HK_extrusion_angle>,
                  const_cast<double *>(&angle), HKE_EFFECTS_REFRESH_VIEW_FRAME, show);
    HKE_end_change();
  }
  // Runs on both paths: after a write it brings the other two controls in line, and after a
  // refused number it puts the stored angle back.
  HKE_refresh_extrusion_angle();
}

extern "C" void HKE_effects_editor_class_setup(int32_t mode) { (void)mode; }

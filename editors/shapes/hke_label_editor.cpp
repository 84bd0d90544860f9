/*
 * Edits a text label through an inspector and keeps a list of text lines for a table. Showing the
 * tab copies the label's source and draw parts into the controls. An action goes the other way: it
 * checks the input, names the undo step, opens a change, writes to a part or through the text
 * coder, lets the draw part pull the new source data where needed, and closes the change.
 * Operations that refit the frame also set the rotation to zero and have the rotation and
 * coordinate controls refreshed. The lines table stands apart from this and converts between
 * newline-separated UTF-8 and a list of wide strings.
 */
#include "editors/shapes/hke_label_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Label_Editor, HKE_Shape_Editor_Base, {}, {})
ZQ_DEFINE_CLASS(HKE_Text_Lines_Table, HKE_Strings_Table_Source, {}, {})

namespace {

// Both flags are flipped with an atomic exchange in the setup functions at the end, so repeated
// setup calls fall through without doing the work again.
std::atomic<bool> hke_label_class_ready{false};
std::atomic<bool> hke_text_lines_class_ready{false};

// Registration names of the alignment buttons in binding order (bottom row
// first) with their codes.
const struct {
  // The name has to match the button's name in the template registration, since HKE_bind_controls
  // passes it on unchanged.
  const char *name;
  // Codes run row by row from 1 at top left to 9 at bottom right, and button code n lives in
  // alignment_buttons[n - 1]. The table order therefore affects binding order but not which slot a
  // button gets.
  uint32_t code;
} k_hke_label_alignments[HKE_LABEL_ALIGNMENT_COUNT] = {
    {"bottom_left_alignment_button", 7}, {"bottom_center_alignment_button", 8}, {"bottom_right_alignment_button", 9},
    {"center_left_alignment_button", 4}, {"center_center_alignment_button", 5}, {"center_right_alignment_button", 6},
    {"top_left_alignment_button", 1},    {"top_center_alignment_button", 2},    {"top_right_alignment_button", 3},
};

// The character-set types of the label source.
constexpr uint32_t k_hke_label_any_characters = 1;
// Stands behind item 1 of the character-set pop-up; item 0 stands for the unrestricted type. The
// pop-up index and this stored value differ, so convert between them in both directions.
constexpr uint32_t k_hke_label_latin1_characters = 3;

// Both pointers are borrowed from the application's edit object and are not released here.
struct HKE_Label_Formatters {
  ZQ_Root *text = nullptr, *number = nullptr;
};

// Walks from the facility to its companion and on to the edit object. If a link is missing or has
// another type, the result is a pair of nulls, which callers pass on to the fields as it is.
HKE_Label_Formatters hke_label_formatters(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  if (!edit) return {};
  return {edit->get_KOT_text_formatter(), edit->get_KOT_number_formatter()};
}

// Latin-1 covers codes 0 to 255, so é (233) passes and the euro sign (8364) counts as wide. A null
// text has no wide character.
bool hke_label_has_wide_character(KOF_Widestring *text) {
  for (uint32_t i = 0; text && i < text->length; ++i)
    if (text->characters[i] >= 256) return true;
  return false;
}

// A field that is unbound or of another class gives null, which the text action treats just like
// empty input.
KOF_Widestring *hke_label_field_text(ZQ_Root *field) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) return text->KOI_widestring_value();
  return nullptr;
}

void hke_label_show_field_text(ZQ_Root *field, KOF_Widestring *value) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->KOI_update_to_widestring_value(value);
}

// Plain difference of the corners with no reordering: (10,20) to (90,36) gives 80 by 16, and
// swapped corners would give negative sizes.
KOT_Point hke_label_rect_size(const KOT_Rectangle &r) {
  return KOT_Point{r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
}

// The caller owns the new list and has to release it.
KOF_Widestring_List *hke_text_lines_new_list() { return static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()); }

// The count bounds the piece, so the bytes need no terminating zero and a slice of a longer text
// can be passed. A count of 0 adds an empty line.
void hke_text_lines_append_utf8(KOF_Widestring_List *lines, const char *bytes, uint32_t count) {
  ZQ_Ref<KOF_Widestring> line((new KOF_Widestring)->KOF_init_from_utf8(std::string_view(bytes, count)));
  lines->KOF_widestring_list_append_element(line.get());
}

// The formatter button starts afresh: enabled, with no current text and
// an empty prefix and suffix.
void hke_label_reset_formatter(ZQ_Root *button, KOT_String_Validator_Variant *formatter) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(button)))
    behaviour->set_HK_control_enabled(1);
  if (!formatter) return;
  formatter->set_KOT_current_text(nullptr);
  if (formatter->prefix) formatter->prefix->set_KOF_length(0);
  if (formatter->suffix) formatter->suffix->set_KOF_length(0);
}

}  // namespace

// Gives the name, a separator and the size cut to whole points: a font named Sans at 12.75 reads
// "Sans ; 12 pt". No font gives an empty string, and a font without a name still shows its size.
std::string HKE_label_font_name_text(KOT_Font *font) {
  if (!font) return std::string();
  KOF_Widestring *name = font->get_KOT_font_name();
  const double size = font->get_KOT_font_size();
  // Converting NaN or infinity to an integer is undefined in C++, so a size that is not finite is
  // shown as 0.
  const long long whole = std::isfinite(size) ? static_cast<long long>(std::trunc(size)) : 0;
  return (name ? name->KOF_utf8_value() : std::string()) + " ; " + std::to_string(whole) + " pt";
}

// ---- Label inspector ----

HKE_Label_Editor *HKE_Label_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // The class setup may be requested for each instance; its flag lets the work happen once.
  HKE_label_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  does_size_to_fit = 0;
  // The responder and the formatter are made only when absent, so a repeated init does not leak
  // the earlier ones.
  if (!font_change_responder)
    font_change_responder = (new HKE_Font_Change_Responder)->HKE_init_with_inspector(this);
  if (!affix_formatter) affix_formatter = (new KOT_String_Validator_Variant)->KOF_init();
  return this;
}

// Releases the three helpers this class creates. The outlets and the label's parts are not
// released here.
HKE_Label_Editor::~HKE_Label_Editor() {
  ZQ_RELEASE(font_change_responder);
  ZQ_RELEASE(affix_formatter);
  ZQ_RELEASE(text_coder);
}

KOT_Editor_Information *HKE_Label_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Label_Editor", 0);
}

ZQ_Class *HKE_Label_Editor::get_KOT_edited_class() { return HK_Label::KOF_class_record(); }

// The name is built on the first call and kept for the life of the program, so callers share one
// string and must not change it.
KOF_String *HKE_Label_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Label_Overview");
  return name;
}

void HKE_Label_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  if (!control_registry) return;
  auto add = [this](const char *name, ZQ_Root **outlet, const char *action) {
    // The registry gets the address of the outlet member, not its value, so that the control can
    // be filled in later. A null action registers the control without a selector.
    control_registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                                  action ? KOF_selector_from_name(action) : nullptr);
  };
  add("label_widestring_text_field", &label_widestring_text_field, "HKE_label_text_action:");
  // No action is registered here: this button reports through the delegate that
  // HKE_update_controls sets, and so arrives in the panel begin and end methods.
  add("label_formatter_button", &label_formatter_button, nullptr);
  add("does_size_to_fit_button", &does_size_to_fit_button, "HKE_size_to_fit_action:");
  add("text_x_inset_text_field", &text_x_inset_text_field, "HKE_inset_action:");
  add("text_y_inset_text_field", &text_y_inset_text_field, "HKE_inset_action:");
  add("font_selection_button", &font_selection_button, "HKE_font_selection_action:");
  add("font_name_label", &font_name_label, "HKE_font_name_action:");
  add("text_color_well", &text_color_well, "HKE_text_color_action:");
  // One action serves all nine buttons; HKE_alignment_action finds the pressed one by comparing
  // the sender with each slot.
  for (const auto &alignment : k_hke_label_alignments)
    add(alignment.name, &alignment_buttons[alignment.code - 1], "HKE_alignment_action:");
  add("line_break_type_pub", &line_break_type_pub, "HKE_line_break_action:");
  add("character_set_type_pub", &character_set_type_pub, "HKE_character_set_action:");
}

void HKE_Label_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Label", "Label", 0, 0, 0});
  // The coder carries font changes and ordinary text edits. It has to exist by the time
  // KOT_attach_to_graphic looks for it, because that method skips the binding when there is none.
  if (!text_coder) text_coder = (new HK_Label_Text_Coder)->KOF_init();
}

void HKE_Label_Editor::HKE_update_controls() {
  HKE_Shape_Editor_Base::HKE_update_controls();
  // The controls are set up while the label field is bound and its view is in the tab host.
  // Without a tab host the work goes ahead.
  if (!label_widestring_text_field || (tab_host && !tab_host->HKE_is_view_in_host(label_widestring_text_field))) return;
  const HKE_Label_Formatters formatters = hke_label_formatters(get_KOT_user_facility());
  if (auto *text = dynamic_cast<KOI_Text_Field *>(label_widestring_text_field))
    text->KOI_update_to_format_type_font_formatter(1, nullptr, formatters.text);
  // The insets take format type 2 with the number formatter, whereas the label text above takes
  // type 1 with the text formatter.
  for (ZQ_Root *field : {text_x_inset_text_field, text_y_inset_text_field})
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field))
      text->KOI_update_to_format_type_font_formatter(2, nullptr, formatters.number);
  if (auto *button = dynamic_cast<HK_Formatter_Behavior *>(HKE_shape_behavior_of(label_formatter_button))) {
    // Being the delegate is what brings the button's panel events to this inspector. The client is
    // the same affix formatter that hke_label_reset_formatter clears.
    button->set_HK_delegate(this);
    button->set_HK_format_client(affix_formatter);
  }
}

void HKE_Label_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Shape_Editor_Base::HKE_collect_key_views(list);
  // The insets come before the label text in the key view list, after whatever the base class
  // adds.
  HKE_append_key_view(list, text_x_inset_text_field);
  HKE_append_key_view(list, text_y_inset_text_field);
  HKE_append_key_view(list, label_widestring_text_field);
}

void HKE_Label_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Shape_Editor_Base::KOT_attach_to_graphic(object);
  // The coder is bound again on each attach, so its edits go to the current graphic. An object
  // that is not a graphic master binds it to null.
  if (auto *coder = dynamic_cast<HK_Label_Text_Coder *>(text_coder))
    coder->HK_bind_to_graphic(dynamic_cast<KOT_Graphic_Master *>(object));
}

void HKE_Label_Editor::KOT_detach_from_graphic() {
  // The colour panel session ends before the base class detaches, so the panel is not left working
  // for a graphic that the inspector has let go.
  if (auto *well = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(text_color_well))) well->HK_end_panel_session();
  HKE_Shape_Editor_Base::KOT_detach_from_graphic();
}

void HKE_Label_Editor::KOT_release_edit_part() {
  // Same order as in detaching: the colour session goes first, then the edit part.
  if (auto *well = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(text_color_well))) well->HK_end_panel_session();
  HKE_Shape_Editor_Base::KOT_release_edit_part();
}

// Loads the controls from the model without opening a change. Parts that are missing or of another
// type give defaults: null text, no lit alignment button, zero insets.
void HKE_Label_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  auto *draw = dynamic_cast<HK_Label_Draw *>(draw_part);
  hke_label_show_field_text(label_widestring_text_field, source ? source->get_HK_text() : nullptr);
  HKE_update_font_name_label();
  const uint32_t alignment = draw ? draw->get_HK_text_alignment() : 0;
  // Each slot is written, lit or not, so a button left on from the previous label is cleared. Code
  // 5 lights the centre button alone; 0 lights none.
  for (uint32_t code = 1; code <= HKE_LABEL_ALIGNMENT_COUNT; ++code)
    HKE_shape_show_button_state(alignment_buttons[code - 1], code == alignment ? 1 : 0);
  HKE_update_line_break_controls();
  HKE_update_character_set_controls();
  HKE_update_inset_controls();
  // The well keeps the colour it has when the label has no text colour.
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(text_color_well)))
    if (draw && draw->get_HK_text_color()) well->set_HK_color(draw->get_HK_text_color());
  hke_label_reset_formatter(label_formatter_button, dynamic_cast<KOT_String_Validator_Variant *>(affix_formatter));
}

// The pop-up has fewer entries than there are stored types. Types 1 to 6 show as themselves, 7 and
// 8 share item 1, 9 and 10 share item 3, and anything else shows item 0. This affects the display
// alone; a type such as 9 stays stored until the user picks an item.
void HKE_Label_Editor::HKE_update_line_break_controls() {
  auto *draw = dynamic_cast<HK_Label_Draw *>(draw_part);
  const uint32_t type = draw ? draw->get_HK_line_break_type() : 0;
  uint32_t item = 0;
  if (type >= 1 && type <= 6) item = type;
  else if (type == 7 || type == 8) item = 1;
  else if (type == 9 || type == 10) item = 3;
  HKE_shape_show_popup_index(line_break_type_pub, item);
}

void HKE_Label_Editor::HKE_update_character_set_controls() {
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  HKE_shape_show_popup_index(character_set_type_pub,
                             source && source->get_HK_character_set_type() == k_hke_label_latin1_characters ? 1 : 0);
}

void HKE_Label_Editor::HKE_update_inset_controls() {
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  const KOT_Point margin = source ? source->get_HK_text_margin() : KOT_Point{0, 0};
  HKE_shape_show_field_double(text_x_inset_text_field, margin.x);
  HKE_shape_show_field_double(text_y_inset_text_field, margin.y);
}

// The font name can be shown by a text field or by a control that is itself drawn from a label
// graphic. The first takes the text directly; the second needs its own label source changed and
// redrawn.
void HKE_Label_Editor::HKE_update_font_name_label() {
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  if (!font_name_label || !source) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HKE_label_font_name_text(source->get_HK_font())));
  if (dynamic_cast<KOI_Text_Field *>(font_name_label)) {
    hke_label_show_field_text(font_name_label, text.get());
    return;
  }
  auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(font_name_label));
  KOT_Graphic_Master *graphic = control ? control->get_HK_control_graphic() : nullptr;
  auto *label = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!label) return;
  // The order matters: the bounds are measured from the new text, the draw part then takes over
  // the source data, and the control is redisplayed last.
  label->HK_set_text(text.get());
  label->HK_update_text_bounds(0);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  control->HK_redisplay_control();
}

void HKE_Label_Editor::HKE_label_text_action(ZQ_Root *) {
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  KOF_Widestring *typed = hke_label_field_text(label_widestring_text_field);
  // Empty input never reaches the label. The alert is shown, the method returns before a change is
  // opened, and HKE_revert_label_text later puts the stored text back into the field.
  if (!typed || typed->length == 0) {
    auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_variant_for_view(1, label_widestring_text_field));
    if (!alert) return;
    alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_revert_label_text:"));
    auto set = [](KOF_Widestring **field, const char *text) {
      ZQ_RELEASE(*field);
      *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
    };
    set(&alert->title_string, "Label Text");
    set(&alert->message_string,
        "Empty text is not permitted. If you wish to remove the text then delete the label graphic itself.");
    set(&alert->first_button_title, "Revert");
    auto *view = dynamic_cast<KOI_View *>(label_widestring_text_field);
    alert->KOT_present_at_view_in_view(label_widestring_text_field, view ? view->get_KOI_superview() : nullptr);
    return;
  }
  // Going through UTF-8 makes a separate string, so the label is not handed the object that the
  // field goes on editing.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(typed->KOF_utf8_value()));
  // The undo title is set before the change opens, the same order as in the other actions here.
  HKE_shape_set_undo_title(this, "Label Text", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (does_size_to_fit && source && bounds_part) {
    // The corner is read before the text changes, so the label stays anchored there while its size
    // follows the text. With the corner at (10,20) and a new shape rectangle of 80 by 16, the
    // frame becomes (10,20) to (90,36).
    const KOT_Point corner = bounds_part->bounds.reference.minimum;
    source->HK_set_text(text.get());
    const KOT_Point size = hke_label_rect_size(source->get_HK_shape_rect());
    source->HK_set_frame({corner, {corner.x + size.x, corner.y + size.y}});
    if (draw_part) draw_part->HK_pull_source_data();
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  } else if (auto *coder = dynamic_cast<HK_Label_Text_Coder *>(text_coder)) {
    // The coder also takes the text when fitting is on but the source or bounds part is missing.
    coder->HK_set_text_wide(text.get());
  }
  HKE_end_change();
  if (does_size_to_fit) {
    HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
    HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
  }
  // The pop-up is read again from the source after the edit, and the navigator and the owner's
  // title field are then refreshed as well.
  HKE_update_character_set_controls();
  HKE_shape_refresh_navigator(this, HKFN_NAVIGATOR_REFRESH);
  HKE_shape_send_refresh(owner, "KOT_update_title_field");
}

void HKE_Label_Editor::HKE_revert_label_text(ZQ_Root *answer) {
  // The answer record stays the alert's: it holds its reference and lets
  // it go once the answer has been heard.
  uint32_t code = 1;
  // An answer that is not a callback record keeps the default code 1 and so counts as a revert.
  // Any other code leaves the field as it is.
  if (auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer)) code = callback->get_KOT_result_code();
  if (code != 1) return;
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  hke_label_show_field_text(label_widestring_text_field, source ? source->get_HK_text() : nullptr);
}

void HKE_Label_Editor::HKE_size_to_fit_action(ZQ_Root *sender) {
  // The sender stands in when the button outlet is not bound. Switching the option on refits the
  // label at once; switching it off leaves the frame alone and affects later text edits.
  does_size_to_fit = HKE_shape_button_state(does_size_to_fit_button ? does_size_to_fit_button : sender);
  if (does_size_to_fit) HKE_apply_normal_form(sender);
}

// Refits the frame to the text plus a margin on each side, keeping the corner with the smallest
// view coordinates. Nothing happens without a label source and bounds.
void HKE_Label_Editor::HKE_apply_normal_form(ZQ_Root *) {
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  if (!source || !bounds_part) return;
  auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  const KOT_Rectangle reference = bounds_part->bounds.reference;
  HKE_shape_set_undo_title(this, "Normal Form", HKE_HISTORY_NONE);
  HKE_begin_change();
  // The label's own text is set again as a fresh copy, and the shape rectangle is read after that.
  // A null text becomes an empty string.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(
      source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string()));
  source->HK_set_text(text.get());
  // The text box and the margins are view sizes (the text is measured in
  // points): they are added to the view corner and the whole rectangle is
  // mapped back into data space, so the frame is computed in one space.
  const KOT_Point size = hke_label_rect_size(source->get_HK_shape_rect());
  const KOT_Point margin = source->get_HK_text_margin();
  KOT_Rectangle frame;
  if (mapping) {
    KOG_Rect view = {{reference.minimum.x, reference.minimum.y}, {reference.maximum.x, reference.maximum.y}};
    mapping->HK_rect_to_view(&view);
    // The mapping may flip an axis, so the smaller of the two view coordinates is taken as the
    // corner. From (100,50), a size of 80 by 16 and margins of 4 and 2 give a view rectangle
    // ending at (188,70).
    const double vx = std::fmin(view.first.x, view.second.x), vy = std::fmin(view.first.y, view.second.y);
    KOG_Rect fitted = {{vx, vy}, {vx + size.x + 2 * margin.x, vy + size.y + 2 * margin.y}};
    mapping->HK_rect_from_view(&fitted);
    // Mapping back can swap the corners again, so minimum and maximum are sorted before the frame
    // is stored.
    frame = {{std::fmin(fitted.first.x, fitted.second.x), std::fmin(fitted.first.y, fitted.second.y)},
             {std::fmax(fitted.first.x, fitted.second.x), std::fmax(fitted.first.y, fitted.second.y)}};
  } else {
    // Without a mapping the same sum is done directly on the reference rectangle.
    frame = {reference.minimum,
             {reference.minimum.x + size.x + 2 * margin.x, reference.minimum.y + size.y + 2 * margin.y}};
  }
  source->HK_set_frame(frame);
  if (draw_part) draw_part->HK_pull_source_data();
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  HKE_end_change();
  HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

void HKE_Label_Editor::HKE_inset_action(ZQ_Root *) {
  const double x = HKE_shape_field_double(text_x_inset_text_field);
  const double y = HKE_shape_field_double(text_y_inset_text_field);
  // Both fields are checked before anything is written, so one bad inset cannot leave a
  // half-applied pair. If both are bad, X alone is reported; either way the fields return to the
  // stored margins.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    if (!std::isfinite(x)) HKE_shape_report(this, "X text inset must be a valid decimal number.\n", text_x_inset_text_field);
    else HKE_shape_report(this, "Y text inset must be a valid decimal number.\n", text_y_inset_text_field);
    HKE_update_inset_controls();
    return;
  }
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  if (!source || !bounds_part) return;
  const KOT_Point text_size = hke_label_rect_size(source->get_HK_text_bounds());
  const KOT_Point corner = bounds_part->bounds.reference.minimum;
  HKE_shape_set_undo_title(this, "Inset", HKE_HISTORY_NONE);
  HKE_begin_change();
  source->set_HK_text_margin({x, y});
  source->HK_set_shape_box(
      {{corner.x - x, corner.y - y}, {corner.x + text_size.x + x, corner.y + text_size.y + y}});
  if (draw_part) draw_part->HK_pull_source_data();
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  HKE_end_change();
  HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

void HKE_Label_Editor::HKE_font_selection_action(ZQ_Root *) {
  // The user facility's font chooser takes the label's font and shows the
  // font panel; the panel's changes reach the responder, which hands them
  // back through HKE_apply_font_change_from:.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font_Family_Set *chooser = facility ? facility->get_KOT_font_family_set() : nullptr;
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  if (!chooser || !source) return;
  // The label's font goes to the chooser before the panel opens, so the panel starts from the
  // current font.
  chooser->KOI_set_selected_font_is_multiple(source->get_HK_font(), 0);
  chooser->KOT_show_font_panel();
}

void HKE_Label_Editor::HKE_font_name_action(ZQ_Root *sender) {
  if (sender && HKE_shape_sender_is(sender, font_name_label)) return;  // the label control runs its own selector
  // A font passed as the sender is applied directly and the chooser is not asked.
  if (auto *font = dynamic_cast<KOT_Font *>(sender)) {
    HKE_apply_label_font(font);
    return;
  }
  // The font the chooser holds, else the label's own.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font_Family_Set *chooser = facility ? facility->get_KOT_font_family_set() : nullptr;
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  if (!source) return;
  // The label's own font is handed over as the fallback, so a chooser with no selection leads back
  // to the current font.
  HKE_apply_label_font(chooser ? chooser->KOT_selected_font_or(source->get_HK_font()) : source->get_HK_font());
}

void HKE_Label_Editor::HKE_apply_font_change_from(ZQ_Root *sender) {
  // Senders that are not fonts are ignored.
  if (auto *font = dynamic_cast<KOT_Font *>(sender)) HKE_apply_label_font(font);
}

// Chosen fonts from both the name action and the font panel end up here. The coder sets the font
// with its refit argument on, and the rotation is reset within the same change so that both belong
// to one edit.
void HKE_Label_Editor::HKE_apply_label_font(KOT_Font *font) {
  auto *coder = dynamic_cast<HK_Label_Text_Coder *>(text_coder);
  if (!font || !coder) return;
  HKE_shape_set_undo_title(this, "Font", HKE_HISTORY_NONE);
  HKE_begin_change();
  coder->HK_set_label_font_refit(font, 1);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  HKE_end_change();
  HKE_update_font_name_label();
  HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

void HKE_Label_Editor::HKE_text_color_action(ZQ_Root *sender) {
  auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(text_color_well ? text_color_well : sender));
  auto *draw = dynamic_cast<HK_Label_Draw *>(draw_part);
  // The well writes into the colour object the label already has, so a label without one cannot be
  // edited here.
  if (!well || !draw || !draw->get_HK_text_color()) return;
  const uint32_t kind = well->get_HK_event_kind();
  // The title is set on mouse down or key up alone; the other events of a drag still change the
  // colour but do not name the step again.
  if (kind == HKE_SHAPE_EVENT_MOUSE_DOWN || kind == HKE_SHAPE_EVENT_KEY_UP)
    HKE_shape_set_undo_title(this, "Text Color", HKE_HISTORY_NONE);
  HKE_begin_change();
  well->HK_get_color(draw->get_HK_text_color());
  draw->HK_pull_source_data();
  HKE_end_change();
}

// Makes nine separate toggle buttons act as one exclusive choice.
void HKE_Label_Editor::HKE_alignment_action(ZQ_Root *sender) {
  uint32_t pressed = 0;
  for (uint32_t code = 1; code <= HKE_LABEL_ALIGNMENT_COUNT && !pressed; ++code)
    if (HKE_shape_sender_is(sender, alignment_buttons[code - 1])) pressed = code;
  if (!pressed) return;
  // The click has already toggled the button. If it is now off, it was the chosen one, so it is
  // lit again and the label stays unchanged.
  if (!HKE_shape_button_state(alignment_buttons[pressed - 1])) {
    HKE_shape_show_button_state(alignment_buttons[pressed - 1], 1);
    return;
  }
  auto *draw = dynamic_cast<HK_Label_Draw *>(draw_part);
  const uint32_t current = draw ? draw->get_HK_text_alignment() : 0;
  // A missing draw part gives 0 and stops here, which is why draw can be used below without
  // another check.
  if (current < 1 || current > HKE_LABEL_ALIGNMENT_COUNT || !alignment_buttons[current - 1]) return;
  // Pressing 5 while 1 is current turns slot 0 off and stores 5; the click itself has lit button
  // 5.
  HKE_shape_show_button_state(alignment_buttons[current - 1], 0);
  HKE_shape_set_undo_title(this, "Alignment", HKE_HISTORY_NONE);
  HKE_begin_change();
  draw->set_HK_text_alignment(pressed);
  draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Label_Editor::HKE_line_break_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(line_break_type_pub ? line_break_type_pub : sender);
  auto *draw = dynamic_cast<HK_Label_Draw *>(draw_part);
  HKE_shape_set_undo_title(this, "Line Break Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (draw) {
    // Item numbers 1 to 6 are the stored types; item 0 or anything out of range stores 0.
    draw->set_HK_line_break_type(item >= 1 && item <= 6 ? item : 0);
    draw->HK_pull_source_data();
  }
  HKE_end_change();
}

void HKE_Label_Editor::HKE_character_set_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(character_set_type_pub ? character_set_type_pub : sender);
  const uint32_t type = item == 1 ? k_hke_label_latin1_characters : k_hke_label_any_characters;
  auto *source = dynamic_cast<HK_Label_Source *>(source_part);
  // Narrowing to Latin-1 is refused while the text holds a character of 256 or above, before a
  // change is opened. Widening needs no check.
  if (type == k_hke_label_latin1_characters && source && hke_label_has_wide_character(source->get_HK_text())) {
    HKE_shape_report_at_control(
        this, "The character set can not be demoted to a type more restrictive than the text character types.",
        character_set_type_pub);
    // The pop-up already shows the refused item, so it is set back to the stored type.
    HKE_update_character_set_controls();
    return;
  }
  HKE_shape_set_undo_title(this, "Character Set Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (source) source->set_HK_character_set_type(type);
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

// Lets the control show each item it asks about.
uint8_t HKE_Label_Editor::HK_control_will_show_item_index_flag(ZQ_Root *, ZQ_Root *, uint32_t, uint8_t) { return 1; }

void HKE_Label_Editor::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

void HKE_Label_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (!HKE_shape_sender_is(sender, label_formatter_button)) {
    HKE_Shape_Editor_Base::HK_control_did_begin_panel(sender);
    return;
  }
  // The panel opens with a cleared formatter, so a prefix or suffix from an earlier use does not
  // carry over.
  hke_label_reset_formatter(label_formatter_button, dynamic_cast<KOT_String_Validator_Variant *>(affix_formatter));
  // The text field keeps dirty type 2 while the formatter panel is open; HK_control_did_end_panel
  // sets it back to 0.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(label_widestring_text_field)) field->set_KOI_dirty_type(2);
}

void HKE_Label_Editor::HK_control_did_end_panel(ZQ_Root *sender) {
  if (!HKE_shape_sender_is(sender, label_formatter_button)) {
    HKE_Shape_Editor_Base::HK_control_did_end_panel(sender);
    return;
  }
  if (auto *field = dynamic_cast<KOI_Text_Field *>(label_widestring_text_field)) field->set_KOI_dirty_type(0);
}

// ---- Text lines table ----

KOF_Widestring *HKE_Text_Lines_Table::get_HKE_empty_cell_prompt() {
  // One shared string for all tables, which is why the methods below copy it into the caller's
  // text.
  static KOF_Widestring *prompt = (new KOF_Widestring)->KOF_init_from_utf8("Click here to enter text.");
  return prompt;
}

HKE_Text_Lines_Table *HKE_Text_Lines_Table::KOF_init() {
  HKE_Strings_Table_Source::KOF_init();
  HKE_text_lines_table_class_setup(1);
  if (title) title->KOF_copy_characters_length("Text Lines", 10);
  // The list left by the base init is replaced by a new one owned by this table, and the source
  // owner is then pointed at the new list.
  ZQ_RELEASE(lines);
  lines = hke_text_lines_new_list();
  set_HKE_source_owner(lines);
  return this;
}

HKE_Text_Lines_Table::~HKE_Text_Lines_Table() {
  // The source owner is cleared before the list is released, so the base class does not keep a
  // pointer to a freed list.
  set_HKE_source_owner(nullptr);
  ZQ_RELEASE(lines);
}

void HKE_Text_Lines_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  if (text) text->KOF_widestring_copy_from(get_HKE_empty_cell_prompt());
}

void HKE_Text_Lines_Table::HK_copy_empty_cell_prompt_column(KOF_Widestring *text, uint32_t) {
  if (text) text->KOF_widestring_copy_from(get_HKE_empty_cell_prompt());
}

void HKE_Text_Lines_Table::HK_copy_column_title_column(KOF_Widestring *text, uint32_t column) {
  HK_copy_column_title_into_at_index(text, column);
}

// Replaces the list with the pieces between newlines: "a\n\nb" gives "a", an empty line and "b".
// Null or empty text leaves the list empty.
void HKE_Text_Lines_Table::HKE_set_lines_from_text(KOF_String *text) {
  KOF_Widestring_List *shown = get_HKE_lines();
  if (!shown) return;
  shown->KOF_remove_all_elements();
  if (!text || text->length == 0) return;
  const char *bytes = text->characters;
  uint32_t start = 0;
  for (uint32_t i = 0; i < text->length; ++i) {
    if (bytes[i] != '\n') continue;
    hke_text_lines_append_utf8(shown, bytes + start, i - start);
    // The next piece starts after the newline, so the newline itself is never part of a line.
    start = i + 1;
  }
  // Adds the last piece when no newline closes it. "a\nb" and "a\nb\n" therefore both give two
  // lines.
  if (start < text->length) hke_text_lines_append_utf8(shown, bytes + start, text->length - start);
}

// Adds the whole text as one line and does not split it at newlines. Empty text adds nothing.
void HKE_Text_Lines_Table::HKE_append_line_from_text(KOF_String *text) {
  KOF_Widestring_List *shown = get_HKE_lines();
  if (!shown || !text || text->length == 0) return;
  hke_text_lines_append_utf8(shown, text->characters, text->length);
}

void HKE_Text_Lines_Table::HKE_copy_lines_into_text(KOF_String *text) {
  if (!text) return;
  text->KOF_remove_all_elements();
  KOF_Widestring_List *shown = get_HKE_lines();
  for (uint32_t i = 0; shown && i < shown->length; ++i) {
    // Newlines go between lines, not after the last: "a" and "b" give "a\nb". A null entry counts
    // as an empty line and keeps its separator.
    if (i > 0) text->KOF_append_characters_length("\n", 1);
    KOF_Widestring *line = shown->KOF_widestring_list_element_at_index(i);
    const std::string utf8 = line ? line->KOF_utf8_value() : std::string();
    text->KOF_append_characters_length(utf8.data(), uint32_t(utf8.size()));
  }
}

extern "C" void HKE_label_editor_class_setup(int32_t mode) {
  // Modes other than 1 leave the flag untouched, so they do not use up the one setup. The first
  // call with mode 1 goes on to request the editor information.
  if (mode != 1 || hke_label_class_ready.exchange(true)) return;
  HKE_Label_Editor::get_KOT_class_editor_information();
}

extern "C" void HKE_text_lines_table_class_setup(int32_t mode) {
  if (mode != 1 || hke_text_lines_class_ready.exchange(true)) return;
  // Asking for the prompt here builds the shared string during setup instead of at the first empty
  // cell.
  HKE_Text_Lines_Table::get_HKE_empty_cell_prompt();
}

/*
 * Edits the point tag of a graphic: its marker, its labels, the values that size the markers and
 * the marker colours. Attaching finds or creates the tag and keeps it in point_tag, which the page
 * refreshes read to fill the controls. The actions run the other way: they read a control, check
 * the value, name the undo step, write to the tag between HKE_begin_change and HKE_end_change, and
 * bring the related controls into line. The tables work through three data sources that the editor
 * owns and connects to the loaded pages on each control update. Without a tag, the refreshes and
 * actions leave the graphic alone.
 */
#include "editors/datagraphics/hke_point_tags_editor.h"

#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_point_tag_tables.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hkfn_font_selector.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(HKE_Point_Tags_Editor, HKE_Subgraphic_Editor, {}, {})

namespace {

// Set by the first class setup. The atomic exchange there lets one caller through even when
// several threads create editors at once.
std::atomic<bool> hke_ptags_class_ready{false};

// Which marker field an action edits.
enum HKE_Point_Tags_Marker_Field : uint32_t {
  // These values also index the names and messages arrays in marker_field_action, so the order
  // here and there must stay the same.
  HKE_PTAGS_SCALE = 0,
  HKE_PTAGS_OFFSET = 1,
  HKE_PTAGS_MINIMUM = 2,
  HKE_PTAGS_MAXIMUM = 3,
};

// Walks from the facility through its companion to the application object. Any link that is
// missing or of another class ends the walk with nil, so callers must test the result before
// asking it for formatters.
KOT_Application_Edit_Object *hke_ptags_application(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

KOI_Text_Field *hke_ptags_field(ZQ_Root *field) { return dynamic_cast<KOI_Text_Field *>(field); }

ZQPUBLIC_DataTable *hke_ptags_table(ZQ_Root *control) { return dynamic_cast<ZQPUBLIC_DataTable *>(control); }

// Updates the table first and displays it afterwards, so that what is drawn reflects the current
// data. A control that is nil or not a data table is passed over, which lets the page refreshes
// call this without checking.
void hke_ptags_refresh_table(ZQ_Root *control) {
  if (ZQPUBLIC_DataTable *table = hke_ptags_table(control)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

// Shows a UTF-8 string in a field that takes wide strings. A nil text is shown as an empty field,
// so text from an earlier graphic does not stay behind. The reference holder releases the
// temporary wide string on return.
void hke_ptags_show_text(ZQ_Root *field, KOF_String *text) {
  KOI_Text_Field *shown = hke_ptags_field(field);
  if (!shown) return;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text ? KOF_text(text) : std::string()));
  shown->KOI_update_to_widestring_value(wide.get());
}

}  // namespace

// Class setup comes before the base initialiser. The history type set here is provisional:
// KOT_attach_to_graphic chooses it again for the graphic at hand.
HKE_Point_Tags_Editor *HKE_Point_Tags_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_point_tags_editor_class_setup(1);
  HKE_Subgraphic_Editor::KOT_init_with_user_facility_index(facility, index);
  default_history_type = history_type = HKE_HISTORY_POINT_TAG;
  // The count must match the literal: "default_markers_" is 16 characters, with both underscores
  // included.
  if (gallery_base_name) gallery_base_name->KOF_copy_characters_length("default_markers_", 16);
  auto_computes_limits = 1;
  return this;
}

// The sources are released only after the registry has made the tables drop them. In the other
// order a table could still point at a source that is gone.
HKE_Point_Tags_Editor::~HKE_Point_Tags_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(marker_values_source);
  ZQ_RELEASE(label_strings_source);
  ZQ_RELEASE(marker_colors_source);
}

KOT_Editor_Information *HKE_Point_Tags_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Point_Tags_Editor", 0);
}

// The editor is registered for the graphic as a whole and not for the tag, which is reached
// through the graphic's draw part on attaching.
ZQ_Class *HKE_Point_Tags_Editor::get_KOT_edited_class() { return KOT_Graphic_Master::KOF_class_record(); }

// The string is created on the first call and kept for the life of the process; callers receive
// the same object each time.
KOF_String *HKE_Point_Tags_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKD_Point_Tags_Overview");
  return name;
}

// Ties control names to the members that hold them and to the actions they send. The names must
// match those in the page layouts, and the action names must match this class's methods with a
// trailing colon, because both are looked up as text.
void HKE_Point_Tags_Editor::HKE_bind_controls() {
  HKE_Subgraphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // The address of the member is handed over, not its value, so the registry can fill it in. An
  // outlet may be nil for a control that is later found by name only, and an action may be nil for
  // one that sends nothing here.
  auto reg = [&](const char *name, ZQ_Root **outlet, const char *action) {
    control_registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                                  action ? KOF_selector_from_name(action) : nullptr);
  };
  // Registers each table with its six companions under the table's name plus a suffix, for example
  // "label_values_table" and "label_values_table_vertical_slider". The companions have no member
  // of their own; HKE_bind_table_controls looks up the ones it needs by the same composed names.
  for (const auto &table : {std::make_pair("label_values_table", &label_values_table),
                            std::make_pair("custom_label_strings_table", &custom_label_strings_table),
                            std::make_pair("marker_colors_table", &marker_colors_table)}) {
    reg(table.first, table.second, nullptr);
    for (const char *suffix : {"_vertical_slider", "_vertical_text_field", "_vertical_stepper", "_horizontal_slider",
                               "_horizontal_text_field", "_edit_menu_pub"})
      reg((std::string(table.first) + suffix).c_str(), nullptr, nullptr);
  }
  reg("label_type_pub", &label_type_popup, "HKE_set_label_type:");
  // Field, slider and stepper share one action, which tells them apart by comparing the sender
  // with these members.
  reg("label_offset_text_field", &label_offset_text_field, "HKE_set_label_offset:");
  reg("label_offset_slider", &label_offset_slider, "HKE_set_label_offset:");
  reg("label_offset_stepper", &label_offset_stepper, "HKE_set_label_offset:");
  reg("label_angle_dial", &label_angle_dial, "HKE_set_label_angle:");
  reg("label_angle_stepper", &label_angle_stepper, "HKE_set_label_angle:");
  reg("label_rotation_angle_dial", &label_rotation_dial, "HKE_set_label_rotation:");
  reg("label_rotation_angle_stepper", &label_rotation_stepper, "HKE_set_label_rotation:");
  reg("label_color_well", &label_color_well, "HKE_set_label_color:");
  reg("label_font_name_label", &label_font_name_label, "HKE_set_label_font:");
  reg("label_prefix_text_field", &label_prefix_text_field, "HKE_set_label_prefix:");
  reg("label_suffix_text_field", &label_suffix_text_field, "HKE_set_label_suffix:");
  reg("marker_scale_factor_text_field", &marker_scale_factor_text_field, "HKE_set_marker_scale_factor:");
  reg("marker_offset_factor_text_field", &marker_offset_factor_text_field, "HKE_set_marker_offset_factor:");
  reg("marker_values_minimum_text_field", &marker_values_minimum_text_field, "HKE_set_marker_values_minimum:");
  reg("marker_values_maximum_text_field", &marker_values_maximum_text_field, "HKE_set_marker_values_maximum:");
  reg("auto_compute_marker_values_limits_button", &auto_compute_button, "HKE_set_auto_compute_limits:");
}

// Creates the three table sources on the first call and keeps them on later ones, so repeated
// configuring neither leaks them nor replaces data a table is using. The destructor releases them.
void HKE_Point_Tags_Editor::HKE_configure_controls() {
  HKE_Subgraphic_Editor::HKE_configure_controls();
  if (!marker_values_source) marker_values_source = (new HKE_Marker_Diameters_Table)->KOF_init();
  if (!label_strings_source) label_strings_source = (new HKE_Label_Strings_Table)->KOF_init();
  if (!marker_colors_source) marker_colors_source = (new HKE_Colors_Table_Variant_A)->KOF_init();
  // The sources need the editor to reach the tag they show. The cast also skips anything that is
  // not an editor table source.
  for (ZQ_Root *source : {marker_values_source, label_strings_source, marker_colors_source})
    if (auto *table = dynamic_cast<HKE_Editor_Table_Source *>(source)) table->set_HKE_editor(this);
}

// The third entry of a page is the name of the method that fills it. It is turned into a selector,
// so renaming one of those methods means changing the text here too.
void HKE_Point_Tags_Editor::HKE_build_tabs() {
  static const Tags_Page pages[4] = {{"HKDE_Point_Tags_Editor_Markers", "Markers", "HKE_refresh_tab"},
                                     {"HKDE_Point_Tags_Editor_Labels", "Labels", "HKE_show_labels_tab"},
                                     {"HKDE_Point_Tags_Editor_Values", "Values", "HKE_show_values_tab"},
                                     {"HKDE_Point_Tags_Editor_Colors", "Colors", "HKE_show_colors_tab"}};
  build_tags_tabs(HKE_BUNDLE_NAME, pages);
}

// Adds the four pages in array order and installs them at the end, once all are known. The bundle
// name and the pages are parameters, so the same steps can serve another set of four layouts.
// Without a tab host only the editor information is set.
void HKE_Point_Tags_Editor::build_tags_tabs(const char *bundle_name, const Tags_Page (&pages)[4]) {
  editor_information = get_KOT_class_editor_information();
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(bundle_name));
  // The template bundle is set before the pages are added. Without a user facility it is nil.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  for (const auto &page : pages) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(page.layout));
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(page.title));
    tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_SELF_SIZED, title.get(),
                                                        KOF_selector_from_name(page.refresh));
  }
  tab_host->HKE_install_tabs();
}

// Connects the tables to their scroll controls, edit menus and data sources. It runs on every
// control update and may be repeated: a table whose control is not found is skipped and can be
// connected on a later run, and a missing companion leaves the rest of the table's connections
// unaffected.
void HKE_Point_Tags_Editor::HKE_bind_table_controls() {
  if (!control_registry) return;
  const struct {
    const char *name;
    ZQ_Root *source;
    uint32_t selection_kinds;  // 0: left as it is
  } tables[] = {{"label_values_table", marker_values_source, 0},
                {"custom_label_strings_table", label_strings_source, 3},
                {"marker_colors_table", marker_colors_source, 2}};
  for (const auto &entry : tables) {
    const std::string base = entry.name;
    auto named = [&](const std::string &name) {
      return control_registry->KOI_component_named(KOF_C_String{name.c_str(), uint32_t(name.size())});
    };
    ZQPUBLIC_DataTable *table = hke_ptags_table(named(base));
    if (!table) continue;
    if (ZQ_Root *slider = named(base + "_vertical_slider")) table->set_HK_row_offset_slider(slider);
    if (ZQ_Root *stepper = named(base + "_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
    if (ZQ_Root *menu = named(base + "_edit_menu_pub")) table->set_HK_edit_menu(menu);
    table->set_HK_table_data(entry.source);
    // Only the label strings and colours tables set their selection kinds. The values table has 0
    // and so keeps the setting it came with.
    if (entry.selection_kinds)
      if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
        behaviour->set_HK_selection_kinds(entry.selection_kinds);
  }
}

// Connects the tables before the base class updates, then sets formats and ranges for the page
// that is in the tab host. The label offset field stands for the labels page and the scale factor
// field for the marker values page, so controls on a page that is not showing are left alone.
void HKE_Point_Tags_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Subgraphic_Editor::HKE_update_controls();
  KOT_Application_Edit_Object *application = hke_ptags_application(get_KOT_user_facility());
  // Without an application object the formatters are nil, and the controls are still given their
  // types and ranges.
  ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
  if (label_offset_text_field && (!tab_host || tab_host->HKE_is_view_in_host(label_offset_text_field))) {
    ZQ_Root *texts = application ? application->get_KOT_text_formatter() : nullptr;
    ZQ_Root *angles = application ? application->get_KOT_number_formatter_kind_8() : nullptr;
    if (KOI_Text_Field *field = hke_ptags_field(label_offset_text_field))
      field->KOI_update_to_format_type_font_formatter(2, nullptr, numbers);
    for (ZQ_Root *control : {label_prefix_text_field, label_suffix_text_field})
      if (KOI_Text_Field *field = hke_ptags_field(control)) field->KOI_update_to_format_type_font_formatter(1, nullptr, texts);
    // Slider and stepper both run from 0 to 10. A larger offset can still be typed in the field,
    // in which case HKE_set_label_offset raises the slider's maximum.
    if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(HKE_shape_behavior_of(label_offset_slider))) {
      slider->set_HK_value_type(KOF_make_unit(1, 101));
      slider->set_HK_control_minimum(0);
      slider->set_HK_control_maximum(10);
    }
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(label_offset_stepper))) {
      stepper->set_HK_value_type(KOF_make_unit(1, 101));
      stepper->set_HK_formatter(numbers);
      stepper->set_HK_value_wraps(0);
      stepper->set_HK_increment(1);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(10);
    }
    // Both angle steppers move by one degree and wrap, so stepping past the full turn carries on
    // from 0 instead of stopping. The offset stepper above does not wrap and stops at its ends.
    for (ZQ_Root *control : {label_angle_stepper, label_rotation_stepper})
      if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(control))) {
        stepper->set_HK_formatter(angles);
        stepper->set_HK_value_type(KOF_make_unit(201, 8));
        stepper->set_HK_value_wraps(1);
        stepper->set_HK_increment(HKE_SHAPE_ONE_DEGREE);
        stepper->set_HK_control_minimum(0);
        stepper->set_HK_control_maximum(HKE_SHAPE_FULL_TURN);
      }
  } else if (marker_scale_factor_text_field &&
             (!tab_host || tab_host->HKE_is_view_in_host(marker_scale_factor_text_field))) {
    for (ZQ_Root *control : {marker_scale_factor_text_field, marker_offset_factor_text_field,
                             marker_values_minimum_text_field, marker_values_maximum_text_field})
      if (KOI_Text_Field *field = hke_ptags_field(control)) field->KOI_update_to_format_type_font_formatter(2, nullptr, numbers);
  }
}

// The order of the appends is the order in which the fields follow one another after those of the
// base class.
void HKE_Point_Tags_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Subgraphic_Editor::HKE_collect_key_views(list);
  HKE_append_key_view(list, label_offset_text_field);
  HKE_append_key_view(list, label_prefix_text_field);
  HKE_append_key_view(list, label_suffix_text_field);
}

// The base class attaches first, because draw_part and edit_part are used right after it. The tag
// is then asked for by name, so a draw part of any class that answers the message will do.
void HKE_Point_Tags_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Subgraphic_Editor::KOT_attach_to_graphic(object);
  ZQ_Root *tag = nullptr;
  KOT_send_for(draw_part, "get_HK_point_tag", '@', &tag);
  if (!tag && edit_part) {
    // A graphic without point tag gets one.
    for (const char *maker : {"HK_create_point_tag", "HK_ensure_point_tag"}) {
      // The makers are tried in order and the loop stops at the first one the edit part answers,
      // so a part that has both does not create a tag twice.
      const ZQ_Selector selector = KOF_selector_from_name(maker);
      if (edit_part->KOF_responds_to_selector(selector)) {
        edit_part->KOF_perform_selector(selector);
        break;
      }
    }
    // The tag is read again from the draw part, since the result of the maker is not used. If
    // neither maker was answered it stays nil, and the editor runs without a tag.
    KOT_send_for(draw_part, "get_HK_point_tag", '@', &tag);
  }
  point_tag = dynamic_cast<HK_Point_Tag *>(tag);
  // The point tag's changes are recorded as the draw part's history object;
  // a draw part that names none records itself, which holds the tag.
  const bool names_tag = draw_part && draw_part->KOF_responds_to_selector(ZQ_SEL("get_HK_history_object"));
  default_history_type = history_type = names_tag ? HKE_HISTORY_POINT_TAG : HKE_HISTORY_DRAW_PART;
}

// Ends the colour panel session and any cell editing while the tag is still set, so that an edit
// being finished still has its target. Only then does the base class detach and the pointer get
// cleared.
void HKE_Point_Tags_Editor::KOT_detach_from_graphic() {
  if (auto *well = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(label_color_well))) well->HK_end_panel_session();
  for (ZQ_Root *control : {label_values_table, custom_label_strings_table, marker_colors_table})
    if (ZQPUBLIC_DataTable *table = hke_ptags_table(control)) table->HK_end_cell_editing();
  HKE_Subgraphic_Editor::KOT_detach_from_graphic();
  point_tag = nullptr;
}

// Open edits are ended before the base class gives up the edit part, for the same reason as on
// detaching.
void HKE_Point_Tags_Editor::KOT_release_edit_part() {
  if (auto *well = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(label_color_well))) well->HK_end_panel_session();
  for (ZQ_Root *control : {label_values_table, custom_label_strings_table, marker_colors_table})
    if (ZQPUBLIC_DataTable *table = hke_ptags_table(control)) table->HK_end_cell_editing();
  HKE_Subgraphic_Editor::KOT_release_edit_part();
}

// ---- The marker ----

KOT_Graphic_Master *HKE_Point_Tags_Editor::get_HKE_current_subgraphic() {
  // The marker is the subgraphic that the base class edits. It is nil without a tag, and also when
  // the tag has no marker graphic.
  return point_tag ? point_tag->get_HK_marker_graphic() : nullptr;
}

// Takes over the caller's reference in every case: with a tag it passes to the tag, and without
// one it is released here. Callers must not release the subgraphic afterwards.
void HKE_Point_Tags_Editor::set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) {
  if (!point_tag) {
    if (subgraphic) subgraphic->KOF_release();
    return;
  }
  // Setting a marker also turns markers on, as it would otherwise stay hidden. Clearing it with
  // nil leaves the switch as it is.
  if (subgraphic) point_tag->set_HK_shows_markers(1);
  point_tag->set_HK_marker_graphic(subgraphic);  // the tag takes the caller's reference
  view_update();
}

// ---- Helpers ----

void HKE_Point_Tags_Editor::report(const char *message, ZQ_Root *view) { HKE_shape_report(this, message, view); }

// Called after a change to the tag, because offsets, angles, texts and marker sizes can alter the
// area the graphic takes up.
void HKE_Point_Tags_Editor::view_update() {
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
}

// Writes one offset to all three controls so that they agree. It serves the page refresh and also
// puts the stored value back after a rejected entry.
void HKE_Point_Tags_Editor::show_offset(double offset) {
  HKE_shape_show_field_double(label_offset_text_field, offset);
  HKE_shape_show_control_value(label_offset_slider, offset);
  HKE_shape_show_control_value(label_offset_stepper, offset);
}

// Reloads all four fields from the tag. Besides filling the page, this discards a rejected entry
// and shows limits that were computed rather than typed.
void HKE_Point_Tags_Editor::show_marker_fields() {
  if (!point_tag) return;
  HKE_shape_show_field_double(marker_scale_factor_text_field, point_tag->get_HK_marker_size_factor());
  HKE_shape_show_field_double(marker_offset_factor_text_field, point_tag->get_HK_marker_size_base());
  HKE_shape_show_field_double(marker_values_minimum_text_field, point_tag->get_HK_marker_value_minimum());
  HKE_shape_show_field_double(marker_values_maximum_text_field, point_tag->get_HK_marker_value_maximum());
}

// ---- Page refreshes ----

void HKE_Point_Tags_Editor::HKE_show_labels_tab() {
  // Without a tag the page keeps what it shows.
  if (!point_tag) return;
  show_offset(point_tag->get_HK_label_distance());
  HKE_shape_show_control_value(label_angle_dial, point_tag->get_HK_tag_label_angle());
  HKE_shape_show_control_value(label_angle_stepper, point_tag->get_HK_tag_label_angle());
  HKE_shape_show_control_value(label_rotation_dial, point_tag->get_HK_label_rotation());
  HKE_shape_show_control_value(label_rotation_stepper, point_tag->get_HK_label_rotation());
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(label_color_well)))
    if (KOT_Color_Value *color = point_tag->get_HK_label_color()) well->set_HK_color(color);
  HKE_update_label_font_name();
  // The label type pop-up: item i is label type i.
  static const HK_Popup_Entry label_types[] = {{"No Labels", 1, 0},       {"Point Number", 1, 0},
                                               {"X Value", 1, 0},         {"Y Value", 1, 0},
                                               {"X And Y Values", 1, 0},  {"Prefix And Suffix", 1, 0},
                                               {"Tag Value", 1, 0},       {"Custom Text", 1, 0}};
  constexpr uint32_t label_type_count = sizeof label_types / sizeof label_types[0];
  // The pop-up is filled only when its item count differs from the eight types, so later refreshes
  // do not rebuild it. It must be filled before the selection below, which needs the items to
  // exist.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(label_type_popup);
      popup && popup->get_HK_item_count() != label_type_count)
    HK_outlet_fill_popup(label_type_popup, label_types, label_type_count);
  // The item index is the stored label type, here and in HKE_set_label_type. Reordering the titles
  // would therefore change the meaning of types already stored in graphics.
  HKE_shape_show_popup_index(label_type_popup, point_tag->get_HK_label_type());
  hke_ptags_show_text(label_prefix_text_field, point_tag->get_HK_tag_label_prefix());
  hke_ptags_show_text(label_suffix_text_field, point_tag->get_HK_tag_label_suffix());
  hke_ptags_refresh_table(custom_label_strings_table);
}

// The button state comes from the editor and not from the tag: automatic limits are a setting of
// this editor, on from the start.
void HKE_Point_Tags_Editor::HKE_show_values_tab() {
  show_marker_fields();
  HKE_shape_show_button_state(auto_compute_button, auto_computes_limits);
  hke_ptags_refresh_table(label_values_table);
}

void HKE_Point_Tags_Editor::HKE_show_colors_tab() { hke_ptags_refresh_table(marker_colors_table); }

// Shows the font of the tag's labels as the text of a label control, name first and then size,
// such as " ; 12 pt" after the name. The size is cut to a whole number, so 12.7 also reads as 12.
// If either label or the font is missing, the control keeps its text.
void HKE_Point_Tags_Editor::HKE_update_label_font_name() {
  KOT_Graphic_Master *label = HKE_data_graphic_master_of(label_font_name_label);
  auto *shown = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  KOT_Graphic_Master *tag_label = point_tag ? point_tag->get_HK_label_graphic() : nullptr;
  auto *source = tag_label ? dynamic_cast<HK_Label_Source *>(tag_label->source_part) : nullptr;
  auto *font = source ? dynamic_cast<KOT_Font *>(source->get_HK_font()) : nullptr;
  if (!shown || !font) return;
  std::string text = font->get_KOT_font_name() ? font->get_KOT_font_name()->KOF_utf8_value() : std::string();
  text += " ; " + std::to_string(int64_t(font->get_KOT_font_size())) + " pt";
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  // The order matters: the text is set, its bounds are measured, the draw part takes over the new
  // data, and only then is the control drawn again.
  shown->HK_set_text(wide.get());
  shown->HK_update_text_bounds(3);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(label);
}

// ---- Actions ----

void HKE_Point_Tags_Editor::HKE_set_label_offset(ZQ_Root *sender) {
  // Finds which of the three controls sent the action; any other sender is ignored. The field is
  // compared directly, while the slider and stepper are engine controls and need the helper.
  const bool from_field = sender && sender == label_offset_text_field;
  const bool from_slider = !from_field && HKE_shape_sender_is(sender, label_offset_slider);
  const bool from_stepper = !from_field && !from_slider && HKE_shape_sender_is(sender, label_offset_stepper);
  if (!from_field && !from_slider && !from_stepper) return;
  // The value passes through float, so a typed 0.1 is stored as about 0.1000000015. A number too
  // large for float becomes infinite and is rejected below.
  const float value = float(from_field ? HKE_shape_field_double(label_offset_text_field) : HKE_shape_control_value(sender));
  const uint32_t kind = from_field ? 0 : HKE_shape_control_event_kind(sender);
  // A new undo step is named for a typed value, for a mouse press on the slider or stepper, and
  // for a key release on the stepper. The further events of a slider drag name none, so one drag
  // does not give a row of named steps.
  const bool named = from_field || (from_slider && kind == HKE_SHAPE_EVENT_MOUSE_DOWN) ||
                     (from_stepper && (kind == HKE_SHAPE_EVENT_MOUSE_DOWN || kind == HKE_SHAPE_EVENT_KEY_UP));
  const double stored = point_tag ? point_tag->get_HK_label_distance() : 0;
  // Zero is accepted; only negative and non-finite values are refused. For example, typing -3
  // reports the error and puts the stored offset back in all three controls.
  if (!std::isfinite(value) || value < 0) {
    report(std::isfinite(value) ? "The label offset must be positive.\n"
                                : "The label offset must be a valid decimal number.\n",
           label_offset_text_field);
    show_offset(stored);
    return;
  }
  if (!point_tag) return;
  if (named) HKE_shape_set_undo_title(this, "Label Offset", HKE_HISTORY_NONE);
  HKE_begin_change();
  point_tag->set_HK_label_distance(value);
  view_update();
  HKE_end_change();
  if (from_field) {
    // A typed value may exceed the slider's range, so the range grows first: typing 25 with a
    // maximum of 10 raises it to 25, and the knob can then be placed at that value.
    if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(HKE_shape_behavior_of(label_offset_slider)))
      if (slider->get_HK_control_maximum() < value) slider->set_HK_control_maximum(value);
    HKE_shape_show_control_value(label_offset_slider, value);
    HKE_shape_show_control_value(label_offset_stepper, value);
  } else {
    HKE_shape_show_field_double(label_offset_text_field, value);
    // Only the controls that did not send the action are updated, so a slider being dragged is not
    // written to in the middle of its own event.
    HKE_shape_show_control_value(from_slider ? label_offset_stepper : label_offset_slider, value);
  }
}

// Serves both the label angle and the label rotation; the flag selects the controls, the stored
// value and the setter. A non-finite value changes nothing in the tag and sets both controls back
// to the stored angle.
void HKE_Point_Tags_Editor::angle_action(ZQ_Root *sender, bool rotation) {
  ZQ_Root *dial = rotation ? label_rotation_dial : label_angle_dial;
  ZQ_Root *stepper = rotation ? label_rotation_stepper : label_angle_stepper;
  const bool from_dial = HKE_shape_sender_is(sender, dial);
  const bool from_stepper = !from_dial && HKE_shape_sender_is(sender, stepper);
  if ((!from_dial && !from_stepper) || !point_tag) return;
  const double value = HKE_shape_control_value(sender);
  const double stored = rotation ? point_tag->get_HK_label_rotation() : point_tag->get_HK_tag_label_angle();
  if (!std::isfinite(value)) {
    // The angle steppers are engine controls: the message goes beside one.
    HKE_shape_report_at_control(this,
                                rotation ? "Label rotation angle must be a valid decimal number.\n"
                                         : "Label angle must be a valid decimal number.\n",
                                stepper);
    HKE_shape_show_control_value(dial, stored);
    HKE_shape_show_control_value(stepper, stored);
    return;
  }
  const uint32_t kind = HKE_shape_control_event_kind(sender);
  // Must run before the drag flag changes below. The first event of a dial drag finds the flag
  // clear and names the undo step, and the following ones find it set and do not. Stepper clicks
  // name a step each time, as long as no dial drag is in progress.
  if (!dial_drag_in_progress) HKE_shape_set_undo_title(this, "Label Angle", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (from_dial) {
    // The first dial event hides the graphic's selection for the length of the drag, and the event
    // of kind 6 shows it again. Both dials share the one flag. A kind 6 event must clear it, or
    // the selection would stay hidden and later changes would go without an undo name.
    if (!dial_drag_in_progress && kind != 6) {
      if (edit_part) edit_part->set_KOT_does_show_selection(0);
      dial_drag_in_progress = 1;
    } else if (kind == 6) {
      dial_drag_in_progress = 0;
      if (edit_part) edit_part->set_KOT_does_show_selection(1);
    }
  }
  if (rotation) point_tag->set_HK_label_rotation(value);
  else point_tag->set_HK_tag_label_angle(value);
  view_update();
  HKE_end_change();
  HKE_shape_show_control_value(from_dial ? stepper : dial, value);
}

void HKE_Point_Tags_Editor::HKE_set_label_angle(ZQ_Root *sender) { angle_action(sender, false); }
void HKE_Point_Tags_Editor::HKE_set_label_rotation(ZQ_Root *sender) { angle_action(sender, true); }

void HKE_Point_Tags_Editor::HKE_set_label_color(ZQ_Root *sender) {
  auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(label_color_well));
  if (!well || !point_tag) return;
  // A call without a sender takes its event kind from the well itself.
  const uint32_t kind = HKE_shape_control_event_kind(sender ? sender : label_color_well);
  if (kind == HKE_SHAPE_EVENT_KEY_UP || kind == HKE_SHAPE_EVENT_MOUSE_DOWN)
    HKE_shape_set_undo_title(this, "Point Tag Label Color", HKE_HISTORY_NONE);
  HKE_begin_change();
  // The tag's own colour object is handed to the well to receive the colour, so no new object
  // changes hands. This has to happen inside the change for the old colour to be recorded.
  if (KOT_Color_Value *color = point_tag->get_HK_label_color()) well->HK_get_color(color);
  view_update();
  HKE_end_change();
}

void HKE_Point_Tags_Editor::HKE_set_label_type(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(label_type_popup);
  // 0xFFFFFFFF means that the pop-up has no selection; storing it would give the tag a label type
  // that does not exist.
  if (!point_tag || index == 0xFFFFFFFFu) return;
  HKE_shape_set_undo_title(this, "Point Tag Label Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  point_tag->set_HK_label_type(index);
  view_update();
  HKE_end_change();
}

void HKE_Point_Tags_Editor::HKE_set_label_prefix(ZQ_Root *) {
  KOI_Text_Field *field = hke_ptags_field(label_prefix_text_field);
  if (!point_tag || !field) return;
  // An empty or missing value is stored as an empty string and not as nil, which is how a prefix
  // is removed.
  KOF_Widestring *typed = field->KOI_widestring_value();
  HKE_shape_set_undo_title(this, "Label Prefix", HKE_HISTORY_NONE);
  HKE_begin_change();
  // The tag takes the new string's reference.
  point_tag->set_HK_tag_label_prefix(KOF_new_string(typed ? typed->KOF_utf8_value() : std::string()));
  view_update();
  HKE_end_change();
}

void HKE_Point_Tags_Editor::HKE_set_label_suffix(ZQ_Root *) {
  KOI_Text_Field *field = hke_ptags_field(label_suffix_text_field);
  if (!point_tag || !field) return;
  KOF_Widestring *typed = field->KOI_widestring_value();
  HKE_shape_set_undo_title(this, "Label Suffix", HKE_HISTORY_NONE);
  HKE_begin_change();
  // The tag takes the new string's reference.
  point_tag->set_HK_tag_label_suffix(KOF_new_string(typed ? typed->KOF_utf8_value() : std::string()));
  view_update();
  HKE_end_change();
}

// Common path of the four marker fields. `which` selects the undo name, the message and the
// setter, and must be 0 to 3 because it indexes the arrays without a check. A value that is not a
// finite number is reported, and all four fields are reloaded from the tag.
void HKE_Point_Tags_Editor::marker_field_action(ZQ_Root *field, uint32_t which) {
  static const char *const names[4] = {"Marker Scale Factor", "Marker Offset Factor", "Marker Values Minimum",
                                       "Marker Values Maximum"};
  static const char *const messages[4] = {"Marker scale factor must be a valid decimal number.\n",
                                          "Marker offset factor must be a valid decimal number.\n",
                                          "Marker values minimum must be a valid decimal number.\n",
                                          "Marker values maximum must be a valid decimal number.\n"};
  if (!point_tag) return;
  double value = HKE_shape_field_double(field);
  if (!std::isfinite(value)) {
    report(messages[which], field);
    show_marker_fields();
    return;
  }
  // A negative scale factor is raised to 0 without a message, so -2 is stored as 0. The offset and
  // the two limits may be negative.
  if (which == HKE_PTAGS_SCALE && value < 0) value = 0;
  HKE_shape_set_undo_title(this, names[which], HKE_HISTORY_NONE);
  HKE_begin_change();
  switch (which) {
    case HKE_PTAGS_SCALE: point_tag->set_HK_marker_size_factor(value); break;
    case HKE_PTAGS_OFFSET: point_tag->set_HK_marker_size_base(value); break;
    case HKE_PTAGS_MINIMUM: point_tag->set_HK_marker_value_minimum(value); break;
    default: point_tag->set_HK_marker_value_maximum(value); break;
  }
  view_update();
  HKE_end_change();
  // Only the scale can differ from what was typed, so only its field is written back.
  if (which == HKE_PTAGS_SCALE) HKE_shape_show_field_double(field, value);
}

void HKE_Point_Tags_Editor::HKE_set_marker_scale_factor(ZQ_Root *) {
  marker_field_action(marker_scale_factor_text_field, HKE_PTAGS_SCALE);
}
void HKE_Point_Tags_Editor::HKE_set_marker_offset_factor(ZQ_Root *) {
  marker_field_action(marker_offset_factor_text_field, HKE_PTAGS_OFFSET);
}
void HKE_Point_Tags_Editor::HKE_set_marker_values_minimum(ZQ_Root *) {
  marker_field_action(marker_values_minimum_text_field, HKE_PTAGS_MINIMUM);
}
void HKE_Point_Tags_Editor::HKE_set_marker_values_maximum(ZQ_Root *) {
  marker_field_action(marker_values_maximum_text_field, HKE_PTAGS_MAXIMUM);
}

// Keeps the button's state even when there is nothing to compute, so that it applies once values
// exist. Turning it on takes the limits from the tag's values at once: 3, -1 and 8 give a minimum
// of -1 and a maximum of 8. Turning it off leaves the present limits in place.
void HKE_Point_Tags_Editor::HKE_set_auto_compute_limits(ZQ_Root *sender) {
  auto_computes_limits = HKE_shape_button_state(auto_compute_button ? auto_compute_button : sender);
  if (!auto_computes_limits || !point_tag || !point_tag->get_HK_tag_values()) return;
  const KOF_Min_Max<double> limits = point_tag->get_HK_tag_values()->KOF_double_array_minimum_and_maximum();
  HKE_shape_set_undo_title(this, "Auto Compute Marker Values Limits", HKE_HISTORY_NONE);
  HKE_begin_change();
  point_tag->set_HK_marker_value_minimum(limits.minimum);
  point_tag->set_HK_marker_value_maximum(limits.maximum);
  view_update();
  HKE_end_change();
  show_marker_fields();
}

// Computes the same limits as the button action, but opens no change and names no undo step. A
// caller that needs the new limits recorded with its own edit has to call this inside its own
// change.
void HKE_Point_Tags_Editor::HKE_auto_compute_marker_limits() {
  if (!auto_computes_limits || !point_tag || !point_tag->get_HK_tag_values()) return;
  const KOF_Min_Max<double> limits = point_tag->get_HK_tag_values()->KOF_double_array_minimum_and_maximum();
  point_tag->set_HK_marker_value_minimum(limits.minimum);
  point_tag->set_HK_marker_value_maximum(limits.maximum);
  view_update();
  show_marker_fields();
}

// Handles both halves of choosing a font. Sent by the font name label, it opens the font selector
// with the present font and returns. The selector then sends the same action with itself as the
// sender, and the second half stores the chosen font.
void HKE_Point_Tags_Editor::HKE_set_label_font(ZQ_Root *sender) {
  KOT_Graphic_Master *tag_label = point_tag ? point_tag->get_HK_label_graphic() : nullptr;
  auto *source = tag_label ? dynamic_cast<HK_Label_Source *>(tag_label->source_part) : nullptr;
  if (!source) return;
  if (sender && HKE_shape_sender_is(sender, label_font_name_label)) {
    auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(label_font_name_label));
    auto *panel = behaviour ? dynamic_cast<HKFN_Font_Selector *>(
                                  behaviour->HK_selector_of_class_kind(HKFN_Font_Selector::KOF_class_record(), 1))
                            : nullptr;
    if (!panel) return;
    // The present font is set before the panel runs. The same property is read back below as the
    // choice, so a panel that is left alone returns the font the label already has.
    panel->set_HK_initial_font(source->get_HK_font());
    panel->HK_run_for_control(behaviour);
    return;
  }
  // The selector hands back the font it shows; the label keeps its own
  // when none was chosen.
  auto *panel = dynamic_cast<HKFN_Font_Selector *>(sender);
  KOT_Font *chosen = panel ? panel->get_HK_initial_font() : nullptr;
  HKE_shape_set_undo_title(this, "Point Tag Label Font", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (chosen) source->set_HK_font(chosen);
  view_update();
  HKE_end_change();
  // Runs after the change is closed and reads the font back from the tag, so the name shown is the
  // one actually stored.
  HKE_update_label_font_name();
}

// A given marker wins over the flag and is used for the rebuild. With no marker, a set flag asks
// for a rebuild with the default, and a clear flag does nothing, so the present marker stays.
void HKE_Point_Tags_Editor::HKE_apply_subgraphic_use_default(KOT_Graphic_Master *marker, uint8_t use_default) {
  if (marker) HKE_apply_subgraphic_rebuild(marker, 0);
  else if (use_default) HKE_apply_subgraphic_rebuild(nullptr, 1);
}

// Does its work once, for mode 1 only. The mode is tested first, so a call with another mode does
// not use up the single run. The information is requested for its effect, and its result is not
// needed here.
extern "C" void HKE_point_tags_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_ptags_class_ready.exchange(true)) return;
  HKE_Point_Tags_Editor::get_KOT_class_editor_information();
}

// The graphic view inspector: its record and set-up, the tab fills, the
// sibling inspectors, committing changes and its helpers. The page size,
// units, margins and grid are in hke_graphic_view_editor_page.cpp, the
// background and overlays in hke_graphic_view_editor_background.cpp, page
// navigation and the document name in hke_graphic_view_editor_navigation.cpp.
#include "editors/view/hke_graphic_view_editor.h"

#include "engine/panels/hk_panel_sends.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_pages_table.h"

#include "engine/controls/hk_color_well_behavior.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_layer.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_server_transfer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_position_readout.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_units.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/panels/hk_panel_sends.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "editors/view/hke_graphic_view_editor_internal.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

// ---- What the inspector's files share ----

HK_Color_Well_Behavior *hke_view_well(ZQ_Root *outlet) {
  // A null outlet and an outlet of another class both give null here, so callers need a single
  // test before using the well.
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(outlet)) return well;
  return nullptr;
}

// A null colour shows the fixed record none instead of leaving the previous colour standing. The
// enabled state is set in both cases, so a caller that wants an empty, locked well passes null and
// 0.
void hke_view_show_well(ZQ_Root *outlet, KOT_Color_Value *color, uint8_t enabled) {
  HK_Color_Well_Behavior *well = hke_view_well(outlet);
  if (!well) return;
  const KOT_Color_Record none = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  well->set_HK_color_record(color ? color->color : none);
  well->set_HK_control_enabled(enabled);
}

// The flag picks the last argument of HKE_show_label_text: 0 when the text carries its unit, 3
// when it does not. A label that has not been loaded is skipped.
void hke_view_set_label(ZQ_Root *label, const std::string &text, uint8_t with_unit) {
  if (!label) return;
  HKE_show_label_text(label, text, with_unit ? 0 : 3);
}

// Sends a message without arguments by name, and does nothing when the receiver is null or does
// not answer it. Callers can therefore send to controls of pages that are not loaded, but a
// misspelt name passes silently too.
void hke_view_send(ZQ_Root *receiver, const char *name) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector(selector);
}

double hke_view_field_number(ZQ_Root *field) {
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  if (!text_field) return std::nan("");
  KOF_Widestring *value = text_field->KOI_widestring_value();
  std::string text = value ? HK_widestring_utf8(value) : std::string();
  // A text of nothing but blanks has no first character to find and must leave here; the substring
  // below relies on both positions being valid.
  const size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return std::nan("");
  const size_t last = text.find_last_not_of(" \t\n");
  text = text.substr(first, last - first + 1);
  double number = 0;
  // std::from_chars ignores the locale, so the decimal separator is the point: "1,5" stops at the
  // comma and is refused below. It also accepts the words "inf" and "nan", so a result without an
  // error can still be non-finite.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Both tests are needed: the error catches texts without a number and values out of range, the
  // end pointer catches a valid number followed by something else.
  if (error != std::errc() || end != text.data() + text.size()) return std::nan("");
  return number;
}

namespace {

// A row's index is its item number in the unit menu, so the order must match that menu. The second
// column is the number of points in one unit: 72 to the inch, 72 / 2.54 = 28.346 to the
// centimeter, 12 to the pica. The last row stands for units the menu does not name and has the
// neutral factor 1.
const HKE_Report_Unit k_hke_view_report_units[HKE_REPORT_UNIT_COUNT + 1] = {
    {33, 72.0, "inches"},
    {9, 28.346456692913385, "centimeters"},
    {101, 1.0, "points"},
    {102, 12.0, "picas"},
    {0, 1.0, "custom"},
};

// The one-argument form of hke_view_send, so the name has to end in a colon. A null object is
// passed on, not skipped; KOT_attach_to_graphic uses that to hand over the absence of a document.
void hke_view_send_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector_with_object(selector, object);
}

}  // namespace

// An item past the named units gives the custom row, so the returned reference is valid for any
// number, including a "nothing selected" value such as 0xFFFFFFFF. It points into the constant
// table and need not be copied.
const HKE_Report_Unit &HKE_report_unit_at(uint32_t item) {
  return k_hke_view_report_units[item < HKE_REPORT_UNIT_COUNT ? item : HKE_REPORT_UNIT_CUSTOM_ITEM];
}

// Turns a unit code back into its menu item: 9 gives item 1 and 101 gives item 2. The search
// covers the named units and leaves out the custom row, whose item is the answer for any code not
// found.
uint32_t HKE_report_unit_item_of_code(uint32_t code) {
  for (uint32_t i = 0; i < HKE_REPORT_UNIT_COUNT; ++i)
    if (k_hke_view_report_units[i].code == code) return i;
  return HKE_REPORT_UNIT_CUSTOM_ITEM;
}

ZQ_DEFINE_CLASS(HKE_Graphic_View_Editor, HKE_Editor, {}, {})

extern "C" void HKE_graphic_view_editor_class_setup(int32_t mode) {
  // Mode 1 makes the editor record during class set-up; other modes do nothing. The constructor
  // path asks for the record as well, so it exists whichever comes first.
  if (mode == 1) (void)HKE_Graphic_View_Editor::get_HKE_editor_information();
}

// The record is built by the initialiser of a function-local static, which C++ runs once even when
// several threads arrive together. Later calls return the same pointer, and callers must not
// release it.
KOT_Editor_Information *HKE_Graphic_View_Editor::get_HKE_editor_information() {
  // Made once and kept for the life of the process.
  static KOT_Editor_Information *const record = [] {
    // Each name carries a hand-written length that must equal its character count, for example 23
    // for "HKE_Graphic_View_Editor". The names are also the ones show_switch looks up, so a
    // renamed class has to change in both places.
    const KOF_C_String names[] = {
        {"HKE_Graphic_View_Editor", 23},         {"HKE_Overview_Editor", 19},
        {"HKE_Graphic_View_Fetch_Editor", 29},   {"HKE_Magnifier_Editor", 20},
        {"HKE_Graphic_View_Metadata_Editor", 32}, {"HKE_Graphic_View_Account_Editor", 31},
        {"HKE_Graphic_View_Print_Editor", 29},
    };
    // The 7 is the number of names above and the 11 the length of the bundle name; neither is
    // computed, so adding a sibling inspector means raising the count here as well.
    return (new KOT_Editor_Information)
        ->KOT_init_with_count_class_names_bundle_name_layout(7, names, {HKE_BUNDLE_NAME, 11},
                                                            KOT_EDITOR_LAYOUT_PAGE_VIEW);
  }();
  return record;
}

// The class is looked up by name at run time, so the inspector does not depend on it being
// registered. When it is not, the base class's answer is used.
ZQ_Class *HKE_Graphic_View_Editor::get_KOT_edited_class() {
  ZQ_Class *cls = KOF_class_from_name("HK_Graphic_View_Master");
  return cls ? cls : HKE_Editor::get_KOT_edited_class();
}

// Sets the remembered display state to known starting values after the base class has initialised.
// The tab fills compare against these values to decide whether controls need touching at all.
HKE_Graphic_View_Editor *HKE_Graphic_View_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                 uint32_t index) {
  (void)get_HKE_editor_information();
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  // HKE_fill_graphics_tab changes the page controls when the view's scrolling differs from this
  // flag. Starting at 1 takes the freshly loaded controls as enabled, so a view that does not
  // scroll disables them on the first fill.
  page_controls_enabled = 1;
  // Zero for kind and code makes the first real unit count as a change, which is what gets the
  // unit labels written the first time.
  x_unit[0] = x_unit[1] = y_unit[0] = y_unit[1] = 0;
  pending_document_type = 0;
  page_size_index = HKE_PAGE_SIZE_UNSET;
  // The panel class is found by name and may be absent; print_export_panel then stays null.
  // HKE_bind_controls, HKE_update_controls and the destructor each allow for that.
  if (ZQ_Class *panel = KOF_class_from_name("HK_Print_Export_Panel")) {
    if (!print_export_panel) {
      ZQ_Root *made = panel->KOF_alloc();
      print_export_panel = made ? made->KOF_init() : nullptr;
    }
  }
  return this;
}

// Breaks the links that lead back to this object before giving up its references: first the
// tables' data, then the document of the pages source, then the save target of the export panel.
HKE_Graphic_View_Editor::~HKE_Graphic_View_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // Someone else may still hold a reference to the source after the release below, so it is made
  // to forget the document first.
  if (pages_table_source) pages_table_source->set_HKE_document(nullptr);
  ZQ_RELEASE(overlay_status_list);
  ZQ_RELEASE(status_table_source);
  ZQ_RELEASE(pages_table_source);
  // HKE_update_controls made this inspector the panel's save target. The panel can outlive the
  // release below if it is held elsewhere, and would then send its save action to a destroyed
  // object.
  if (auto *panel = dynamic_cast<HK_Print_Export_Panel *>(print_export_panel)) panel->set_HK_save_target(nullptr);
  ZQ_RELEASE(print_export_panel);
  ZQ_RELEASE(last_question_title);
  ZQ_RELEASE(last_question_message);
  ZQ_RELEASE(last_question_button);
}

// The string is made on the first call and shared by all later ones, so the caller gets a borrowed
// pointer and must not release it.
KOF_String *HKE_Graphic_View_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Overview");
  return name;
}

// Ties each control name of the layouts to a member pointer and an action selector. The names must
// match the layouts exactly. Several controls share an action, such as the size pop-up and the
// width and height fields, so those actions have to cope with more than one kind of sender.
void HKE_Graphic_View_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The outlet column holds the address of the member, not its present value, because the registry
  // needs the place where the control is to be stored. A null action means the control is shown
  // but sends nothing, as for the labels.
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } const bindings[] = {
      {"page_size_pub", &page_size_popup, "HKE_page_size_action:"},
      {"page_orientation_pub", &page_orientation_popup, "HKE_page_orientation_action:"},
      {"page_width_text_field", &page_width_field, "HKE_page_size_action:"},
      {"page_height_text_field", &page_height_field, "HKE_page_size_action:"},
      {"page_width_stepper", &page_width_stepper, "HKE_page_stepper_action:"},
      {"page_height_stepper", &page_height_stepper, "HKE_page_stepper_action:"},
      {"auto_resize_button", &auto_resize_button, "HKE_auto_resize_action:"},
      {"fill_color_well", &fill_color_well, "HKE_fill_color_action:"},
      {"fill_2_color_well", &gradient_color_well, "HKE_gradient_color_action:"},
      {"fill_type_button", &fill_type_button, "HKE_fill_type_action:"},
      {"gradient_type_pub", &gradient_type_popup, "HKE_gradient_type_action:"},
      {"gradient_angle_pub", &gradient_angle_popup, "HKE_gradient_angle_action:"},
      {"does_print_background_button", &print_background_button, "HKE_print_background_action:"},
      {"grid_axes_color_well", &grid_axes_color_well, "HKE_grid_axes_color_action:"},
      {"report_unit_type_pub", &report_unit_popup, "HKE_report_unit_action:"},
      {"does_draw_margins_button", &draw_margins_button, "HKE_draw_margins_action:"},
      {"does_draw_grid_axes_button", &draw_grid_axes_button, "HKE_draw_grid_axes_action:"},
      {"does_draw_subgrid_button", &draw_subgrid_button, "HKE_draw_subgrid_action:"},
      {"is_grid_enabled_button", &grid_enabled_button, "HKE_grid_enabled_action:"},
      {"does_print_grid_button", &print_grid_button, "HKE_print_grid_action:"},
      {"grid_x_increment_text_field", &grid_x_increment_field, "HKE_grid_field_action:"},
      {"grid_y_increment_text_field", &grid_y_increment_field, "HKE_grid_field_action:"},
      {"grid_x_subticks_count_text_field", &grid_x_subticks_field, "HKE_grid_field_action:"},
      {"grid_y_subticks_count_text_field", &grid_y_subticks_field, "HKE_grid_field_action:"},
      {"margin_left_offset_text_field", &margin_left_field, "HKE_margin_field_action:"},
      {"margin_right_offset_text_field", &margin_right_field, "HKE_margin_field_action:"},
      {"margin_bottom_offset_text_field", &margin_bottom_field, "HKE_margin_field_action:"},
      {"margin_top_offset_text_field", &margin_top_field, "HKE_margin_field_action:"},
      {"page_width_label", &page_width_label, nullptr},
      {"page_height_label", &page_height_label, nullptr},
      {"grid_x_increment_label", &grid_x_increment_label, nullptr},
      {"grid_y_increment_label", &grid_y_increment_label, nullptr},
      {"margin_left_offset_label", &margin_left_label, nullptr},
      {"margin_right_offset_label", &margin_right_label, nullptr},
      {"margin_bottom_offset_label", &margin_bottom_label, nullptr},
      {"margin_top_offset_label", &margin_top_label, nullptr},
  };
  // Computes the name length so that the tables need no hand-counted numbers, and turns a null
  // action into a null selector instead of looking up a null name.
  auto register_one = [registry](const char *name, ZQ_Root **outlet, const char *action) {
    registry->KOI_register_component_length_outlet_action(name, uint32_t(std::char_traits<char>::length(name)), outlet,
                                                          action ? KOF_selector_from_name(action) : nullptr);
  };
  for (const Binding &b : bindings) register_one(b.name, b.outlet, b.action);
  // The overlay buttons are named from 1 but numbered from 0: the first pass registers
  // "active_overlay_1_button" with kind 0. The shared action can tell the buttons apart by that
  // kind.
  for (uint32_t i = 0; i < HKE_OVERLAY_BUTTON_COUNT; ++i) {
    const std::string name = "active_overlay_" + std::to_string(i + 1) + "_button";
    registry->KOI_register_component_length_outlet_action_kind(name.c_str(), uint32_t(name.size()), &overlay_buttons[i],
                                                               ZQ_SEL("HKE_overlay_button_action:"), i);
  }
  register_one("status_table", &status_table, nullptr);
  const Binding tools[] = {
      {"number_of_whole_graphics_label", &whole_graphics_label, nullptr},
      {"interface_theme_type_pub", &interface_theme_popup, "HKE_set_interface_theme:"},
      {"append_legend_button", &append_legend_button, "HKE_append_legend_action:"},
      {"append_trends_button", &append_trends_button, "HKE_append_trends_action:"},
      {"activate_all_graphics_button", &activate_all_button, "HKE_activate_all_action:"},
      {"clear_all_history_button", &clear_history_button, "HKE_trim_history_action:"},
      {"auto_save_button", &auto_save_button, "HKE_auto_save_action:"},
      {"record_history_button", &record_history_button, "HKE_record_history_action:"},
      {"does_use_caution_notice_button", &caution_notice_button, "HKE_caution_notices_action:"},
      {"document_type_pub", &document_type_popup, "HKE_document_type_action:"},
      {"image_caching_duration_type_pub", &image_caching_popup, "HKE_image_caching_action:"},
      {"interaction_pub", &interaction_popup, "HKE_interaction_action:"},
  };
  for (const Binding &b : tools) register_one(b.name, b.outlet, b.action);
  {
    // The export pop-up sends its action to the print export panel, not to this inspector. Without
    // a panel, or with one that does not answer the action, the outlet is still registered but the
    // selector is null. The 10 is the length of "export_pub".
    const char *name = "export_pub";
    ZQ_Selector export_action = KOF_selector_from_name("HK_export_action:");
    registry->KOI_register_component_length_outlet_target_action(
        name, 10, &export_popup, print_export_panel,
        print_export_panel && print_export_panel->KOF_responds_to_selector(export_action) ? export_action : nullptr);
  }
  // The action is registered only if this object answers it; otherwise the buttons are bound
  // without one and a click cannot send an unknown message.
  const char *crosshairs[] = {"crosshair_type_1_button", "crosshair_type_2_button", "crosshair_type_3_button"};
  for (uint32_t i = 0; i < 3; ++i)
    register_one(crosshairs[i], &crosshair_buttons[i],
                 KOF_responds_to_selector(ZQ_SEL("HKE_crosshair_action:")) ? "HKE_crosshair_action:" : nullptr);
  const char *page_action =
      KOF_responds_to_selector(ZQ_SEL("HKE_page_index_action:")) ? "HKE_page_index_action:" : nullptr;
  register_one("page_increment_button", &page_increment_button, page_action);
  register_one("page_decrement_button", &page_decrement_button, page_action);
  register_one("page_index_text_field", &page_index_field, page_action);
  register_one("page_index_maximum_label", &page_index_maximum_label, nullptr);
  // Gives the action's name back if this inspector answers it and null if not, which register_one
  // turns into a control without an action.
  auto optional = [this](const char *action) {
    return KOF_responds_to_selector(KOF_selector_from_name(action)) ? action : nullptr;
  };
  register_one("document_name_text_field", &document_name_field, optional("HKE_document_name_action:"));
  register_one("path_pub", &path_popup, optional("HKE_path_action:"));
  register_one("pages_table", &pages_table, nullptr);
  register_one("pages_table_type_pub", &pages_table_type_popup, optional("HKE_pages_table_type_action:"));
  register_one("page_operations_pub", &page_operations_popup, optional("HKE_page_operation_action:"));
  // The tables' companions, found by name when the tables are bound.
  for (const char *table : {"status_table", "pages_table"})
    for (const char *suffix : {"_vertical_slider", "_vertical_text_field", "_vertical_stepper", "_horizontal_slider",
                               "_horizontal_text_field", "_horizontal_stepper", "_edit_menu_pub"}) {
      // Two tables with seven suffixes make fourteen names, such as
      // "status_table_vertical_slider". They have neither outlet nor action; registering them is
      // what lets HKE_bind_table_controls ask the registry for a component by its name.
      const std::string name = std::string(table) + suffix;
      registry->KOI_register_component_length_outlet_action(name.c_str(), uint32_t(name.size()), nullptr, nullptr);
    }
}

void HKE_Graphic_View_Editor::HKE_configure_controls() {
  HKE_Editor::HKE_configure_controls();
  for (ZQ_Root *&button : overlay_buttons) button = nullptr;
}

// Describes the tabs to the host and makes the data behind the two tables. The list and the
// sources are created when still null, so a second call keeps the existing ones and what they
// hold.
void HKE_Graphic_View_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    // Without a user facility there is no loader to ask, and the host is given a null bundle.
    host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
    // The first tab belongs to this inspector and the other five open sibling inspectors through
    // show_switch. KOT_handle_kind_change selects tabs by fixed index, so check it when the order
    // here changes.
    const struct {
      const char *title;
      const char *selector;
    } titles[] = {{"Graphic View", "KOT_show_main_tab:"},        {"Animation", "HKE_show_animation_editor:"},
                  {"Magnifier", "HKE_show_magnifier_editor:"},   {"Metadata", "HKE_show_metadata_editor:"},
                  {"Account", "HKE_show_account_editor:"},       {"Print", "HKE_show_print_editor:"}};
    for (const auto &t : titles) {
      ZQ_Ref<KOF_Widestring> title(HK_new_widestring(t.title));
      host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(t.selector));
    }
    // Graphics and Tools share group 0 and Pages stands in group 1. The fill column names methods
    // of this class without an argument; they are called by name, so renaming one without changing
    // its text here breaks the tab without a compile error.
    const struct {
      const char *layout;
      uint32_t group;
      const char *title;
      const char *fill;
    } tabs[] = {{"HKFE_Graphic_View_Editor_Graphics", 0, "Graphics", "HKE_fill_graphics_tab"},
                {"HKFE_Graphic_View_Editor_Tools", 0, "Tools", "HKE_fill_tools_tab"},
                {"HKFE_Graphic_View_Editor_Pages", 1, "Pages", "HKE_fill_pages_tab"}};
    for (const auto &t : tabs) {
      ZQ_Ref<KOF_String> layout(KOF_new_string(t.layout));
      ZQ_Ref<KOF_Widestring> title(HK_new_widestring(t.title));
      host->HKE_add_tab_template_group_title_selector(layout.get(), t.group, title.get(),
                                                      KOF_selector_from_name(t.fill));
    }
    // Installing comes last, when the bundle, the titles and the tabs have all been handed to the
    // host.
    host->HKE_install_tabs();
  }
  if (!overlay_status_list) {
    // Each row gets an empty string of its own, so the list has no unset element if the table
    // reads it before HKE_show_overlay_status has filled it.
    overlay_status_list = (new KOF_Widestring_List)->KOF_init_with_length(HKE_OVERLAY_STATUS_ROWS);
    for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) {
      ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
      overlay_status_list->KOF_widestring_list_set_element_at_index_to(i, empty.get());
    }
  }
  // The source reads its rows from overlay_status_list, so the list must have been made first;
  // that is why this block follows the one above.
  if (!status_table_source) {
    status_table_source = static_cast<HKE_Layer_Graphics_Table *>((new HKE_Layer_Graphics_Table)->KOF_init());
    status_table_source->set_HKE_edit_mode(HKE_TABLE_EDIT_PANEL);
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring("Selected/Drawing"));
    status_table_source->set_HKE_table_title(title.get());
    status_table_source->set_HKE_source_owner(overlay_status_list);
    status_table_source->set_HKE_editor(this);
  }
  if (!pages_table_source) {
    pages_table_source = (new HKE_Pages_Table)->KOF_init();
    pages_table_source->set_HKE_editor(this);
    // The document is taken over here if one is already attached. KOT_attach_to_graphic does the
    // same when the source exists, so building the tabs and attaching may happen in either order.
    pages_table_source->set_HKE_document(dynamic_cast<KOT_Document *>(get_HKE_edited_document()));
  }
}

// Collects the parts of the view that the fills and actions work on. The pointers are borrowed:
// the destructor does not release them, and HKE_release_view_objects sets them to null. If the
// object is not a view master, each of them becomes null instead of keeping the previous view's
// part.
void HKE_Graphic_View_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  auto *master = dynamic_cast<KOT_View_Master *>(object);
  view_edit_part = master ? master->get_KOT_edit_part() : nullptr;
  coordinate_layer = master ? master->get_KOT_coordinate_layer() : nullptr;
  page_swapping_layer = master ? dynamic_cast<HK_Root_Layer_View *>(master->get_KOT_page_swapping_layer()) : nullptr;
  display_layer = master ? master->get_KOT_display_layer() : nullptr;
  page_layer = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  auto *document = page_layer ? dynamic_cast<KOT_Document *>(page_layer->get_KOT_document()) : nullptr;
  set_HKE_edited_document(document);
  // Editing needs a document that is not read-only; a view without a document counts as not
  // editable.
  is_editable = document && !document->get_KOTN_is_read_only();
  color_space_converted = 0;
  background = page_layer ? page_layer->get_HK_standard_background() : nullptr;
  sheet_graphic = page_layer ? page_layer->get_HK_current_sheet_graphic() : nullptr;
  position_readout = page_layer ? page_layer->get_HK_position_readout() : nullptr;
  if (pages_table_source) pages_table_source->set_HKE_document(document);
  // Sent even when the document is null, so the export panel does not keep the document of the
  // view shown before.
  hke_view_send_object(print_export_panel, "set_KOTN_document:", document);
  if (page_layer && page_layer->get_HK_root_layer()) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Selection Layer"));
    KOT_update_target_choice_title(page_layer->get_HK_root_layer(), title.get());
  }
}

// Ends open cell edits and colour panel sessions before the base class detaches, while the
// inspector still has the object they belong to. After the base call they would have nothing to
// apply their last value to.
void HKE_Graphic_View_Editor::KOT_detach_from_graphic() {
  hke_view_send(status_table, "HK_end_cell_editing");
  hke_view_send(pages_table, "HK_end_cell_editing");
  for (ZQ_Root *well : {fill_color_well, gradient_color_well, grid_axes_color_well}) hke_view_send(well, "HK_end_panel_session");
  HKE_Editor::KOT_detach_from_graphic();
}

// Takes the same steps as KOT_detach_from_graphic, because the edit part can be released without a
// detach. Ending a session twice must therefore stay harmless.
void HKE_Graphic_View_Editor::KOT_release_edit_part() {
  hke_view_send(status_table, "HK_end_cell_editing");
  hke_view_send(pages_table, "HK_end_cell_editing");
  for (ZQ_Root *well : {fill_color_well, gradient_color_well, grid_axes_color_well}) hke_view_send(well, "HK_end_panel_session");
  HKE_Editor::KOT_release_edit_part();
}

// Forgets every pointer that KOT_attach_to_graphic borrowed, whichever object is named. A pointer
// newly borrowed there has to be cleared here too, or it would dangle once the view is gone.
void HKE_Graphic_View_Editor::HKE_release_view_objects(ZQ_Root *object) {
  (void)object;
  view_edit_part = coordinate_layer = display_layer = nullptr;
  page_swapping_layer = nullptr;
  page_layer = nullptr;
  background = sheet_graphic = nullptr;
  position_readout = nullptr;
  // The pages source holds the document separately from the inspector, so it has to be cleared in
  // its own right.
  if (pages_table_source) pages_table_source->set_HKE_document(nullptr);
  set_HKE_edited_document(nullptr);
}

// Connects the two tables with their data and companion controls. It runs at the start of each
// HKE_update_controls, so it must be repeatable; a table whose control or source does not exist
// yet is passed over and picked up by a later call.
void HKE_Graphic_View_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The status table only shows its rows; the pages table keeps its own
  // commands (256) until its pop-up chooses another mode.
  struct Table {
    ZQ_Root *control;
    const char *name;
    HKE_Editor_Table_Source *source;
    uint32_t command_flags;
  } const tables[] = {{status_table, "status_table", status_table_source, 0},
                      {pages_table, "pages_table", pages_table_source, 256}};
  // Builds the companion's name the way HKE_bind_controls registered it, so "pages_table" and
  // "_edit_menu_pub" give "pages_table_edit_menu_pub". The result can be null when the layout has
  // no such control, and each caller tests for it.
  auto companion = [registry](const char *table, const char *suffix) {
    const std::string name = std::string(table) + suffix;
    return registry->KOI_component_named(KOF_C_String{name.c_str(), uint32_t(name.size())});
  };
  for (const Table &t : tables) {
    if (!t.control || !t.source) continue;
    // A control of the engine's own table class gets its companions and selection rules directly.
    // Any other control drops to the send by name after this block and receives just the data.
    if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(t.control)) {
      if (ZQ_Root *slider = companion(t.name, "_vertical_slider")) table->set_HK_row_offset_slider(slider);
      if (ZQ_Root *stepper = companion(t.name, "_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
      if (ZQ_Root *menu = companion(t.name, "_edit_menu_pub")) table->set_HK_edit_menu(menu);
      if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior())) {
        // The selection kind is kept both in the table's edit part and in its behaviour, and the
        // two have to agree; the edit part may be missing.
        if (HK_Data_Table_Edit *edit = behaviour->HK_table_edit_part()) edit->set_HK_index_selection_kind(1);
        behaviour->set_HK_index_selection_kind(1);
        behaviour->set_HK_selection_kinds(0);
        behaviour->set_HK_extra_menu_flags(0);
        // One value drives both the commands and the menu entries that offer them: 0 for the
        // status table, 256 for the pages table. Setting one without the other would offer
        // commands the table does not carry out.
        behaviour->set_HK_edit_command_flags(t.command_flags);
        behaviour->set_HK_menu_option_flags(t.command_flags);
        behaviour->set_HK_owner(this);
      }
      // The data is set even when the behaviour is of another class and the block above was
      // skipped; such a table shows its rows with its own selection rules.
      table->set_HK_table_data(t.source);
      continue;
    }
    hke_view_send_object(t.control, "set_HK_table_data:", t.source);
  }
}

// Prepares controls that have just been loaded: limits, menus, formatters and delegates. The tabs
// load their controls separately, so each block first checks that its controls are present in the
// host. The values themselves are shown later by the tab fills.
void HKE_Graphic_View_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // A null control counts as absent. Without a tab host there is nothing to ask, and any existing
  // control counts as present.
  auto in_host = [host](ZQ_Root *control) { return control && (!host || host->HKE_is_control_in_host(control)); };
  // The page's size, margins and grid steps are extents in points: a grid
  // step past the geometry limit is no step a page can hold, so it is
  // refused like an edge there.
  for (ZQ_Root *outlet : {page_width_field, page_height_field, margin_left_field, margin_right_field,
                          margin_bottom_field, margin_top_field, grid_x_increment_field, grid_y_increment_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->set_KOI_entry_minimum_maximum(KOT_ENTRY_EXTENT.minimum, KOT_ENTRY_EXTENT.maximum);
  if (in_host(page_size_popup)) {
    // An entry's index is the paper kind itself, so the array needs one place more than the value
    // of the custom kind, which comes last. That entry is disabled: it can be shown for a size of
    // no named paper but not picked from the menu.
    HK_Popup_Entry entries[KOT_PAPER_CUSTOM + 1];
    for (uint32_t i = 0; i <= KOT_PAPER_CUSTOM; ++i)
      entries[i] = {KOT_paper_name_of_kind(i).char_c_array, uint8_t(i != KOT_PAPER_CUSTOM), 0};
    HK_outlet_fill_popup(page_size_popup, entries, KOT_PAPER_CUSTOM + 1);
    // The inspector hears when the menu opens, to offer the printable area.
    if (HK_Popup_Button_Qualifier *sizes = HK_outlet_popup(page_size_popup)) {
      sizes->set_HK_popup_option(0);
      sizes->set_HK_delegate(this);
    }
  }
  // The last report unit stands for any unit the menu does not name: it is
  // shown, never chosen.
  if (page_width_field && (!host || host->HKE_is_view_in_host(page_width_field)))
    if (HK_Popup_Button_Qualifier *units = HK_outlet_popup(report_unit_popup))
      if (HK_Control_Item *custom = units->HK_item_at_index(HKE_REPORT_UNIT_CUSTOM_ITEM)) custom->enabled = 0;
  // The width field stands for the whole Graphics page: if it is loaded, the other fields and
  // steppers of that page are set up along with it.
  if (page_width_field && (!host || host->HKE_is_view_in_host(page_width_field))) {
    // Lengths and grid steps get the number formatter, the subtick counts the integer one. Either
    // can be null when no application object is reachable.
    ZQ_Root *number = shared_formatter(1), *integer = shared_formatter(2);
    for (ZQ_Root *outlet : {page_width_field, page_height_field, grid_x_increment_field, grid_y_increment_field,
                            margin_left_field, margin_right_field, margin_bottom_field, margin_top_field})
      if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
        field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr, number);
    for (ZQ_Root *outlet : {grid_x_subticks_field, grid_y_subticks_field})
      if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
        field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr, integer);
    for (ZQ_Root *stepper : {page_width_stepper, page_height_stepper}) {
      // The steppers count whole points, whatever unit the fields beside them show.
      set_up_stepper(stepper, integer, {k_hke_view_length_dimension, k_hke_view_points_unit}, 1);
      // As the delegate, this inspector is told when a stepper is opened, and
      // HK_control_did_begin_panel then configures it for the width or the height.
      if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(stepper)))
        behaviour->set_HK_delegate(this);
    }
  }
  // The page index field stands for the Tools page in the same way as the width field stands for
  // Graphics.
  if (page_index_field && (!host || host->HKE_is_view_in_host(page_index_field))) {
    if (auto *field = dynamic_cast<KOI_Text_Field *>(page_index_field))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr, shared_formatter(1));
    if (auto *field = dynamic_cast<KOI_Text_Field *>(document_name_field))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_TEXT, nullptr, shared_formatter(0));
    if (auto *panel = dynamic_cast<HK_Print_Export_Panel *>(print_export_panel)) {
      // The panel must know its pop-up before it is asked to configure it, so these two calls keep
      // this order.
      panel->set_HK_export_popup(export_popup);
      panel->HK_configure_export_popup();
      // The pop-up's save item asks for a file and the page view is
      // written there when one is chosen.
      panel->set_HK_save_target(this);
      panel->set_HK_save_action(ZQ_SEL("HKE_export_panel_did_end:"));
    }
    if (HK_Popup_Button_Qualifier *path = HK_outlet_popup(path_popup)) {
      path->set_HK_delegate(this);
      path->set_HK_popup_option(0);
    }
    if (interaction_popup) HKE_fill_interaction_menu();
  }
  if (in_host(gradient_type_popup)) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    // Without a user facility the gradient menu is filled as for facility kind 0.
    HKE_fill_gradient_type_popup(gradient_type_popup, facility ? facility->kind : 0);
  }
  if (in_host(gradient_angle_popup)) {
    // The first four items are quarter turns, so an item's index times 90 is its angle: item 3 is
    // 270 degrees. The fifth is disabled and stands for other angles; it is brought up to date
    // when the menu opens. The bytes after each number are the degree sign in UTF-8.
    const HK_Popup_Entry angles[] = {
        {"0\xC2\xB0", 1, 0}, {"90\xC2\xB0", 1, 0}, {"180\xC2\xB0", 1, 0}, {"270\xC2\xB0", 1, 0}, {"Custom", 0, 0}};
    HK_outlet_fill_popup(gradient_angle_popup, angles, 5);
  }
}

// Adds the text fields in the order they are listed here, after those of the base class. Fields of
// pages that are not loaded are null and left out, so the list can be shorter than the table.
void HKE_Graphic_View_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor::HKE_collect_key_views(list);
  if (!list) return;
  for (ZQ_Root *field : {page_width_field, page_height_field, grid_x_increment_field, grid_y_increment_field,
                         grid_x_subticks_field, grid_y_subticks_field, margin_left_field, margin_right_field,
                         margin_bottom_field, margin_top_field, page_index_field, document_name_field})
    if (field) KOF_object_array_append(list, field);
}

// ---------------------------------------------------------------------------
// Tab fills

void HKE_Graphic_View_Editor::HKE_fill_graphics_tab() {
  // The print settings are brought up to date before their sizes are shown.
  if (KOT_Print_Info *info = print_info()) {
    info->KOT_make_system_print_info();
    info->KOT_read_platform_print_info();
  }
  // The print settings above are refreshed even without a view; from here on the tab needs one,
  // and the controls keep what they showed when there is none.
  if (!page_swapping_layer) return;
  // The page size and orientation can be set for a scrolling view only. The last state is
  // remembered in page_controls_enabled, so the four controls are touched on a change and not on
  // every fill.
  const uint8_t scrolls = page_swapping_layer->get_KOT_does_scroll();
  if (scrolls != page_controls_enabled) {
    for (ZQ_Root *control : {page_size_popup, page_orientation_popup, page_width_field, page_height_field})
      HK_outlet_set_enabled(control, scrolls);
    page_controls_enabled = scrolls;
  }
  if (position_readout) {
    const KOF_Unit xu = position_readout->get_HK_x_display_unit(), yu = position_readout->get_HK_y_display_unit();
    // Both the kind and the code of each axis are compared, since either can change alone. The
    // labels are rewritten only on a difference, and the new units are stored first so that the
    // next fill finds them equal.
    if (xu.kind != x_unit[0] || xu.code != x_unit[1] || yu.kind != y_unit[0] || yu.code != y_unit[1]) {
      x_unit[0] = xu.kind, x_unit[1] = xu.code, y_unit[0] = yu.kind, y_unit[1] = yu.code;
      HKE_show_unit_labels();
    }
  }
  HKE_show_overlay_buttons();
  HKE_show_focused_overlay_row();
  HKE_show_overlay_status();
  HKE_show_report_unit();
  HKE_show_margins();
  HKE_show_grid_increments();
  HKE_show_grid_axes_color();
  HKE_show_does_draw_grid_axes();
  HKE_show_is_grid_enabled();
  HKE_show_does_draw_subgrid();
  HKE_show_does_print_grid();
  HKE_show_does_draw_margins();
  HKE_show_fill_color_well();
  HKE_show_gradient_color_well();
  HKE_show_fill_type();
  HKE_show_does_print_background();
  HKE_show_gradient_type();
  HKE_show_gradient_angle();
  HKE_show_page_size_labels();
  HKE_show_page_size();
  HKE_show_page_orientation();
  HKE_show_does_auto_resize();
  // Clears a page request once the tab has been shown. Left standing, it would be taken up by
  // KOT_handle_kind_change the next time a sibling inspector is chosen.
  if (auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part)) edit->KOT_reset_inspector_page();
}

// There is no early return here, unlike in the Graphics fill, so these methods also run without an
// attached view and have to cope with null parts and a null document.
void HKE_Graphic_View_Editor::HKE_fill_tools_tab() {
  HKE_show_active_graphics_count();
  HKE_show_append_legend_enabled();
  HKE_show_append_trends_enabled();
  HKE_show_activate_all_button();
  HKE_show_trim_history_button();
  HKE_show_auto_save();
  HKE_show_record_history();
  HKE_show_caution_notices();
  HKE_show_interaction();
  HKE_show_document_type();
  HKE_show_image_caching();
  HKE_show_page_index();
  HKE_show_document_name();
  HKE_show_document_path();
  if (auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part)) edit->KOT_reset_inspector_page();
}

void HKE_Graphic_View_Editor::HKE_fill_pages_tab() {
  HKE_show_pages_tab_extras();
  HKE_show_pages_table();
  // Shown, the page takes the inspector page asked for, as the other tabs do.
  if (auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part)) edit->KOT_reset_inspector_page();
}

// Reloads the pages table and selects the row of the current page. Selecting a row can come back
// through HK_table_did_change, which ignores the page already shown and so ends the round.
void HKE_Graphic_View_Editor::HKE_show_pages_table() {
  if (!pages_table) return;
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  // Row numbers and page numbers are the same here. Without a document the number is 0xFFFFFFFF,
  // which no row has.
  const uint32_t current = document ? document->KOTN_current_page_number() : 0xFFFFFFFFu;
  // The row of the page shown is the selected one.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(pages_table)) {
    // The order matters: the rows are reloaded first, so that the index refers to the present
    // pages, then the selection is set, then both are drawn together.
    table->HK_update_table();
    table->HK_select_index(current);
    table->HK_display_table();
    return;
  }
  // A control that is not the engine's table class gets the same three steps in the same order,
  // sent by name.
  hke_view_send(pages_table, "HK_update_table");
  HK_panel_do(pages_table, "HK_select_index:", current);
  hke_view_send(pages_table, "HK_display_table");
}

// ---------------------------------------------------------------------------
// Sibling inspectors

uint8_t HKE_Graphic_View_Editor::KOT_handle_kind_change(ZQ_Root *sender) {
  (void)sender;
  // Selecting a tab below can lead through show_switch back to this method. The flag makes that
  // inner call answer 0, so show_switch goes on to open the sibling instead of starting over; it
  // clears the flag once the sibling is shown.
  if (kind_change_in_progress) return 0;
  auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part);
  // Page 0 means that nothing was asked for, which is also the answer when there is no edit part.
  // The edit pointer is therefore known to be valid after the next test.
  const uint32_t page = edit ? edit->get_KOT_inspector_page() : 0;
  if (page == 0) return 0;
  // The page asked for is taken once: a request left standing would turn
  // every later choice of a sibling page back to this one.
  edit->KOT_reset_inspector_page();
  kind_change_in_progress = 1;
  // These are page numbers of the edit part mapped to tab indexes: 1 gives the first tab, 3 gives
  // index 4 (Account) and 101 gives index 2 (Magnifier).
  if (page == 1) KOT_select_tab_at_index(0);
  else if (page == 3) KOT_select_tab_at_index(4);
  else if (page == 101) KOT_select_tab_at_index(2);
  return 1;
}

// Opens a sibling inspector on the same object. The class is found by name, so an inspector that
// is not registered simply does not open.
void HKE_Graphic_View_Editor::show_switch(const char *slot_class) {
  // A page the view has asked for goes before the sibling named here: the request is carried out
  // and this call ends. When no request stands, or one is already being carried out, the answer is
  // 0 and the sibling is opened.
  if (KOT_handle_kind_change(nullptr)) return;
  ZQ_Class *cls = KOF_class_from_name(slot_class);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!cls || !facility) return;
  ZQ_Root *object = get_KOT_edited_object();
  // The sibling inspector of this one's owner (the inspector it shows in).
  if (auto *editor = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))) {
    editor->KOT_show_for_object_sender(object, nullptr);
    // The flag is cleared after the sibling has been shown, because showing it can still lead back
    // to KOT_handle_kind_change.
    kind_change_in_progress = 0;
  }
}

// The tab titles' selectors arrive at these methods. The sender is ignored, and the class names
// must be ones listed in get_HKE_editor_information.
void HKE_Graphic_View_Editor::HKE_show_animation_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Fetch_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_magnifier_editor(ZQ_Root *) { show_switch("HKE_Magnifier_Editor"); }
void HKE_Graphic_View_Editor::HKE_open_magnifier_editor(ZQ_Root *sender) { HKE_show_magnifier_editor(sender); }
// The layout page is this inspector's own first tab, so no sibling is looked up.
void HKE_Graphic_View_Editor::HKE_open_layout_editor(ZQ_Root *sender) { KOT_show_main_tab(sender); }
void HKE_Graphic_View_Editor::HKE_show_metadata_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Metadata_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_account_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Account_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_print_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Print_Editor"); }

// ---------------------------------------------------------------------------
// Changes

void HKE_Graphic_View_Editor::HKE_commit_change() {
  // Marks the document as changed and redraws the page; either step is left out when its object is
  // missing. There is no read-only test here, so callers check is_editable or use
  // HKE_commit_page_change.
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) document->KOTN_mark_changed();
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Editor::mark_background_page_changed() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  // On page 0 the current page is the background page itself, and the document's own change mark
  // already concerns it. On page 3, for example, page 0 has to be marked separately.
  if (!document || document->KOTN_current_page_number() == 0) return;
  // Only a loaded page has a record to mark; a background page that was not loaded is left alone.
  if (KOT_Layer_Manager *record = document->get_KOTN_loaded_page(0)) record->set_KOTN_is_changed(1);
}

void HKE_Graphic_View_Editor::end_furniture_changes() {
  // Closes the change on the background and the sheet graphic, the two graphics that page settings
  // alter. A missing graphic or one without an edit part is skipped.
  for (KOT_Graphic_Master *graphic : {background, sheet_graphic})
    if (graphic && graphic->edit_part) graphic->edit_part->HK_end_change(1);
}

void HKE_Graphic_View_Editor::HKE_commit_page_change() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  // A read-only document gets no change marks and no redraw from here. Changes to size, margins or
  // grid must be refused before they are made, as this test does not take them back.
  if (!document || document->get_KOTN_is_read_only()) return;
  document->KOTN_mark_changed();
  mark_background_page_changed();
  end_furniture_changes();
  // The redraw comes after the graphics have closed their changes, so it shows their final state.
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Editor::HKE_refresh_navigator() {
  // Sent by name, so a document that has no navigator to refresh ignores it.
  if (ZQ_Root *document = get_HKE_edited_document()) hke_view_send(document, "HKFN_refresh_graphic_navigator");
}

uint8_t HKE_Graphic_View_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                               uint32_t) {
  // The delegate keeps every item the menus offer; which of them can be chosen is decided by their
  // enabled flags.
  return 1;
}

void HKE_Graphic_View_Editor::HK_table_did_change(ZQ_Root *table) {
  if (!table) return;
  // The sender may be the table control or its behaviour object, depending on who reports the
  // change, so both are compared.
  const bool from_pages = pages_table && (table == pages_table || table == HKE_shape_behavior_of(pages_table));
  if (!from_pages) {
    // A sender that is neither the status table nor a pop-up is taken for the status table's
    // behaviour; pop-ups are ignored.
    if (table == status_table || HK_outlet_popup(table) == nullptr) HKE_status_row_action(table);
    return;
  }
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !table->KOF_responds_to_selector(ZQ_SEL("get_HK_selected_row"))) return;
  // The row arrives unsigned. Converted to a signed number, 0xFFFFFFFF becomes -1, so the test
  // below treats it as no selection.
  const int32_t row = int32_t(HK_panel_unsigned(table, "get_HK_selected_row"));
  // Leaving when the row is already the current page keeps the selection made by
  // HKE_show_pages_table from starting another page change.
  if (row < 0 || uint32_t(row) == document->KOTN_current_page_number()) return;
  HKE_go_to_page(uint32_t(row));
  HKE_show_pages_table();
}

void HKE_Graphic_View_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  if (!control) return;
  // Menus and steppers that depend on the present state are prepared at the moment they open, so
  // they need no refresh after each change of size, path or angle.
  if (control == page_size_popup) HKE_enable_printable_area_item();
  else if (control == path_popup) hke_view_send(this, "HKE_fill_path_menu");
  else if (control == gradient_angle_popup) HKE_show_custom_gradient_angle();
  else if (control == page_width_stepper) HKE_configure_width_stepper();
  else if (control == page_height_stepper) HKE_configure_height_stepper();
}

// ---------------------------------------------------------------------------
// Helpers

KOT_Print_Info *HKE_Graphic_View_Editor::print_info() {
  // Null without a document, and also when the document's print information is of another class;
  // callers test the result.
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  return document ? dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info()) : nullptr;
}

uint32_t HKE_Graphic_View_Editor::print_type() {
  KOT_Print_Info *info = print_info();
  return info ? info->get_KOT_variant() : 0;
}

KOT_Rectangle HKE_Graphic_View_Editor::view_rectangle() {
  auto *layer = dynamic_cast<KOT_Coordinate_Layer *>(coordinate_layer);
  // Without a coordinate layer the rectangle is all zero, which current_size turns into a size of
  // 0 by 0.
  return layer ? layer->get_KOT_view_rectangle() : KOT_Rectangle{};
}

// For tiled output and system pagination the page is one tile of the print settings, not the whole
// view. Otherwise it is the extent of the view rectangle: from (10, 20) to (622, 812) gives 612 by
// 792.
KOT_Point HKE_Graphic_View_Editor::current_size() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) return print_info()->tile_size;
  const KOT_Rectangle r = view_rectangle();
  return {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
}

double HKE_Graphic_View_Editor::x_scale() {
  const double s = position_readout ? position_readout->get_HK_x_display_factor() : 1.0;
  // A factor of zero, below zero, infinite or NaN is replaced by 1, so callers can multiply and
  // divide by the result freely. NaN fails the first comparison already.
  return s > 0 && std::isfinite(s) ? s : 1.0;
}

double HKE_Graphic_View_Editor::y_scale() {
  const double s = position_readout ? position_readout->get_HK_y_display_factor() : 1.0;
  return s > 0 && std::isfinite(s) ? s : 1.0;
}

ZQ_Root *HKE_Graphic_View_Editor::shared_formatter(uint32_t kind) {
  // The formatters belong to the application object, reached through the facility and its
  // companion. If any link is missing or of another class the result is null.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  if (!application) return nullptr;
  // Kind 0 is text and 2 is integer; any other number, including the 1 used by
  // HKE_update_controls, gives the number formatter.
  return kind == 0 ? application->get_KOT_text_formatter()
         : kind == 2 ? application->get_KOT_integer_formatter()
                     : application->get_KOT_number_formatter();
}

void HKE_Graphic_View_Editor::set_up_stepper(ZQ_Root *stepper, ZQ_Root *formatter, KOF_Unit type, uint8_t whole) {
  // A stepper that is not loaded, or whose behaviour is of another class, is left as it is.
  auto *behaviour = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(stepper));
  if (!behaviour) return;
  behaviour->set_HK_formatter(formatter);
  behaviour->set_HK_value_type(type);
  behaviour->set_HK_is_integer(whole);
}

void HKE_Graphic_View_Editor::report(const char *message, ZQ_Root *view) {
  HKE_report_message(get_KOT_user_facility(), message, view);
}

void HKE_Graphic_View_Editor::console(const char *message) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_note(message));
}

uint32_t HKE_Graphic_View_Editor::get_HKE_page_orientation() {
  // An edit part that is not the engine's view widget has no orientation of its own and counts as
  // portrait; the margin mode below falls back to 0 in the same way.
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  return widget ? widget->get_HK_page_orientation() : KOT_PRINT_ORIENTATION_PORTRAIT;
}

uint32_t HKE_Graphic_View_Editor::get_HKE_margin_drawing_mode() {
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  return widget ? widget->get_HK_margin_drawing_mode() : 0;
}

KOT_Graphic_Master *HKE_Graphic_View_Editor::layer_of(KOT_Graphic_Master *graphic) {
  return graphic ? graphic->get_KOT_owner_graphic() : nullptr;
}

void HKE_Graphic_View_Editor::rebuild_layer_of(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Master *layer = layer_of(graphic);
  // A graphic without an owner, or with an owner that has no edit part, has no lists to rebuild; a
  // null graphic ends here too, because layer_of answers null for it.
  if (!layer || !layer->edit_part) return;
  // The helpers are ensured before the part lists are rebuilt, so the rebuild can rely on them.
  // Both are sent by name and skipped if the edit part does not answer.
  hke_view_send(layer->edit_part, "HK_ensure_edit_helpers");
  hke_view_send(layer->edit_part, "HK_rebuild_part_lists");
}

void HKE_Graphic_View_Editor::relay_sheet() {
  // Updates the grid of the sheet graphic outside any drawing, hence the null context. It needs
  // both the page layer and the sheet, which are null together when no view is attached.
  if (page_layer && sheet_graphic) page_layer->HK_update_grid_graph_for_context(sheet_graphic, nullptr);
}

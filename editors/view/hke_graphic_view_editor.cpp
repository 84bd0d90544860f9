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

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

const HKE_Report_Unit k_hke_view_report_units[HKE_REPORT_UNIT_COUNT + 1] = {
    {33, 72.0, "inches"},
    {9, 28.346456692913385, "centimeters"},
    {101, 1.0, "points"},
    {102, 12.0, "picas"},
    {0, 1.0, "custom"},
};
constexpr uint32_t k_hke_view_length_dimension = 1;
constexpr double k_hke_view_right_angle = 1.5707963267948966;
constexpr uint32_t k_hke_view_event_mouse_down = 1;
constexpr uint32_t k_hke_view_event_panel_end = 6;
constexpr uint32_t k_hke_view_event_key_up = 112;
constexpr uint32_t k_hke_view_margin_drawing_on = 3;

// The unit symbols used when the facility has no units converter.
const char *hke_view_fallback_symbol(uint32_t code) {
  switch (code) {
    case 33: return "in";
    case 9: return "cm";
    case 101: return "pt";
    case 102: return "pc";
    default: return "";
  }
}

HK_Graphic_Attributes *hke_view_attributes_of(KOT_Graphic_Master *graphic) {
  if (!graphic) return nullptr;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
  return draw ? draw->get_HK_attributes() : nullptr;
}

HK_Graphic_Style_Attributes *hke_view_style_of(KOT_Graphic_Master *graphic) {
  return dynamic_cast<HK_Graphic_Style_Attributes *>(hke_view_attributes_of(graphic));
}

HK_Color_Well_Behavior *hke_view_well(ZQ_Root *outlet) {
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(outlet)) return well;
  return nullptr;
}

void hke_view_show_well(ZQ_Root *outlet, KOT_Color_Value *color, uint8_t enabled) {
  HK_Color_Well_Behavior *well = hke_view_well(outlet);
  if (!well) return;
  const KOT_Color_Record none = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  well->set_HK_color_record(color ? color->color : none);
  well->set_HK_control_enabled(enabled);
}

void hke_view_set_label(ZQ_Root *label, const std::string &text, uint8_t with_unit) {
  if (!label) return;
  HKE_show_label_text(label, text, with_unit ? 0 : 3);
}

std::string hke_view_label_text(ZQ_Root *label) {
  if (!label) return std::string();
  if (KOF_Widestring *text = HK_outlet_text(label)) return HK_widestring_utf8(text);
  return std::string();
}

// Sends an operation without argument by name when the receiver answers it.
void hke_view_send(ZQ_Root *receiver, const char *name) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector(selector);
}

void hke_view_send_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector_with_object(selector, object);
}

// The number a field holds: its whole text read as a decimal number in
// the C locale (blanks around it allowed); NaN for anything else.
double hke_view_field_number(ZQ_Root *field) {
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  if (!text_field) return std::nan("");
  KOF_Widestring *value = text_field->KOI_widestring_value();
  std::string text = value ? HK_widestring_utf8(value) : std::string();
  const size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return std::nan("");
  const size_t last = text.find_last_not_of(" \t\n");
  text = text.substr(first, last - first + 1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nan("");
  return number;
}

}  // namespace

const HKE_Report_Unit &HKE_report_unit_at(uint32_t item) {
  return k_hke_view_report_units[item < HKE_REPORT_UNIT_COUNT ? item : HKE_REPORT_UNIT_CUSTOM_ITEM];
}

uint32_t HKE_report_unit_item_of_code(uint32_t code) {
  for (uint32_t i = 0; i < HKE_REPORT_UNIT_COUNT; ++i)
    if (k_hke_view_report_units[i].code == code) return i;
  return HKE_REPORT_UNIT_CUSTOM_ITEM;
}

ZQ_DEFINE_CLASS(HKE_Graphic_View_Editor, HKE_Editor, {}, {})

extern "C" void HKE_graphic_view_editor_class_setup(int32_t mode) {
  if (mode == 1) (void)HKE_Graphic_View_Editor::get_HKE_editor_information();
}

KOT_Editor_Information *HKE_Graphic_View_Editor::get_HKE_editor_information() {
  // Made once and kept for the life of the process.
  static KOT_Editor_Information *const record = [] {
    const KOF_C_String names[] = {
        {"HKE_Graphic_View_Editor", 23},         {"HKE_Overview_Editor", 19},
        {"HKE_Graphic_View_Fetch_Editor", 29},   {"HKE_Magnifier_Editor", 20},
        {"HKE_Graphic_View_Metadata_Editor", 32}, {"HKE_Graphic_View_Account_Editor", 31},
        {"HKE_Graphic_View_Print_Editor", 29},
    };
    return (new KOT_Editor_Information)
        ->KOT_init_with_count_class_names_bundle_name_layout(7, names, {HKE_BUNDLE_NAME, 11},
                                                            KOT_EDITOR_LAYOUT_PAGE_VIEW);
  }();
  return record;
}

ZQ_Class *HKE_Graphic_View_Editor::get_KOT_edited_class() {
  ZQ_Class *cls = KOF_class_from_name("HK_Graphic_View_Master");
  return cls ? cls : HKE_Editor::get_KOT_edited_class();
}

HKE_Graphic_View_Editor *HKE_Graphic_View_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                 uint32_t index) {
  (void)get_HKE_editor_information();
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  page_controls_enabled = 1;
  x_unit[0] = x_unit[1] = y_unit[0] = y_unit[1] = 0;
  pending_document_type = 0;
  page_size_index = HKE_PAGE_SIZE_UNSET;
  if (ZQ_Class *panel = KOF_class_from_name("HK_Print_Export_Panel")) {
    if (!print_export_panel) {
      ZQ_Root *made = panel->KOF_alloc();
      print_export_panel = made ? made->KOF_init() : nullptr;
    }
  }
  return this;
}

HKE_Graphic_View_Editor::~HKE_Graphic_View_Editor() {
  if (pages_table_source) pages_table_source->set_HKE_document(nullptr);
  ZQ_RELEASE(overlay_status_list);
  ZQ_RELEASE(status_table_source);
  ZQ_RELEASE(pages_table_source);
  if (auto *panel = dynamic_cast<HK_Print_Export_Panel *>(print_export_panel)) panel->set_HK_save_target(nullptr);
  ZQ_RELEASE(print_export_panel);
  ZQ_RELEASE(last_question_title);
  ZQ_RELEASE(last_question_message);
  ZQ_RELEASE(last_question_button);
}

KOF_String *HKE_Graphic_View_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Overview");
  return name;
}

void HKE_Graphic_View_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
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
  auto register_one = [registry](const char *name, ZQ_Root **outlet, const char *action) {
    registry->KOI_register_component_length_outlet_action(name, uint32_t(std::char_traits<char>::length(name)), outlet,
                                                          action ? KOF_selector_from_name(action) : nullptr);
  };
  for (const Binding &b : bindings) register_one(b.name, b.outlet, b.action);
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
  // The Tools tab's actions are answered once their operations exist;
  // until then the controls are bound without action.
  for (const Binding &b : tools)
    register_one(b.name, b.outlet,
                 b.action && KOF_responds_to_selector(KOF_selector_from_name(b.action)) ? b.action : nullptr);
  {
    const char *name = "export_pub";
    ZQ_Selector export_action = KOF_selector_from_name("HK_export_action:");
    registry->KOI_register_component_length_outlet_target_action(
        name, 10, &export_popup, print_export_panel,
        print_export_panel && print_export_panel->KOF_responds_to_selector(export_action) ? export_action : nullptr);
  }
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
      const std::string name = std::string(table) + suffix;
      registry->KOI_register_component_length_outlet_action(name.c_str(), uint32_t(name.size()), nullptr, nullptr);
    }
}

void HKE_Graphic_View_Editor::HKE_configure_controls() {
  HKE_Editor::HKE_configure_controls();
  for (ZQ_Root *&button : overlay_buttons) button = nullptr;
}

void HKE_Graphic_View_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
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
    host->HKE_install_tabs();
  }
  if (!overlay_status_list) {
    overlay_status_list = (new KOF_Widestring_List)->KOF_init_with_length(HKE_OVERLAY_STATUS_ROWS);
    for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) {
      ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
      overlay_status_list->KOF_widestring_list_set_element_at_index_to(i, empty.get());
    }
  }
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
    pages_table_source->set_HKE_document(dynamic_cast<KOT_Document *>(get_HKE_edited_document()));
  }
}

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
  is_editable = document && !document->get_KOTN_is_read_only();
  color_space_converted = 0;
  background = page_layer ? page_layer->get_HK_standard_background() : nullptr;
  sheet_graphic = page_layer ? page_layer->get_HK_current_sheet_graphic() : nullptr;
  position_readout = page_layer ? page_layer->get_HK_position_readout() : nullptr;
  if (pages_table_source) pages_table_source->set_HKE_document(document);
  hke_view_send_object(print_export_panel, "set_KOTN_document:", document);
  if (page_layer && page_layer->get_HK_root_layer()) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Selection Layer"));
    KOT_update_target_choice_title(page_layer->get_HK_root_layer(), title.get());
  }
}

void HKE_Graphic_View_Editor::KOT_detach_from_graphic() {
  hke_view_send(status_table, "HK_end_cell_editing");
  hke_view_send(pages_table, "HK_end_cell_editing");
  for (ZQ_Root *well : {fill_color_well, gradient_color_well, grid_axes_color_well}) hke_view_send(well, "HK_end_panel_session");
  HKE_Editor::KOT_detach_from_graphic();
}

void HKE_Graphic_View_Editor::KOT_release_edit_part() {
  hke_view_send(status_table, "HK_end_cell_editing");
  hke_view_send(pages_table, "HK_end_cell_editing");
  for (ZQ_Root *well : {fill_color_well, gradient_color_well, grid_axes_color_well}) hke_view_send(well, "HK_end_panel_session");
  HKE_Editor::KOT_release_edit_part();
}

void HKE_Graphic_View_Editor::HKE_release_view_objects(ZQ_Root *object) {
  (void)object;
  view_edit_part = coordinate_layer = display_layer = nullptr;
  page_swapping_layer = nullptr;
  page_layer = nullptr;
  background = sheet_graphic = nullptr;
  position_readout = nullptr;
  if (pages_table_source) pages_table_source->set_HKE_document(nullptr);
  set_HKE_edited_document(nullptr);
}

void HKE_Graphic_View_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  struct Table {
    ZQ_Root *control;
    const char *name;
    HKE_Editor_Table_Source *source;
  } const tables[] = {{status_table, "status_table", status_table_source},
                      {pages_table, "pages_table", pages_table_source}};
  for (const Table &t : tables) {
    if (!t.control || !t.source) continue;
    hke_view_send_object(t.control, "set_HK_table_data:", t.source);
    hke_view_send_object(t.control, "set_HK_table_owner:", this);
  }
}

void HKE_Graphic_View_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  auto in_host = [host](ZQ_Root *control) { return control && (!host || host->HKE_is_control_in_host(control)); };
  if (in_host(page_size_popup)) {
    HK_Popup_Entry entries[KOT_PAPER_CUSTOM + 1];
    for (uint32_t i = 0; i <= KOT_PAPER_CUSTOM; ++i)
      entries[i] = {KOT_paper_name_of_kind(i).char_c_array, uint8_t(i != KOT_PAPER_CUSTOM), 0};
    HK_outlet_fill_popup(page_size_popup, entries, KOT_PAPER_CUSTOM + 1);
  }
  if (page_index_field && (!host || host->HKE_is_view_in_host(page_index_field))) {
    if (auto *panel = dynamic_cast<HK_Print_Export_Panel *>(print_export_panel)) {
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
    HKE_fill_gradient_type_popup(gradient_type_popup, facility ? facility->kind : 0);
  }
  if (in_host(gradient_angle_popup)) {
    const HK_Popup_Entry angles[] = {
        {"0\xC2\xB0", 1, 0}, {"90\xC2\xB0", 1, 0}, {"180\xC2\xB0", 1, 0}, {"270\xC2\xB0", 1, 0}, {"Custom", 0, 0}};
    HK_outlet_fill_popup(gradient_angle_popup, angles, 5);
  }
}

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
  if (!page_swapping_layer) return;
  const uint8_t scrolls = page_swapping_layer->get_KOT_does_scroll();
  if (scrolls != page_controls_enabled) {
    for (ZQ_Root *control : {page_size_popup, page_orientation_popup, page_width_field, page_height_field})
      HK_outlet_set_enabled(control, scrolls);
    page_controls_enabled = scrolls;
  }
  if (position_readout) {
    const KOF_Unit xu = position_readout->get_HK_x_display_unit(), yu = position_readout->get_HK_y_display_unit();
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
  if (auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part)) edit->KOT_reset_inspector_page();
}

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
}

void HKE_Graphic_View_Editor::HKE_show_pages_table() {
  hke_view_send(pages_table, "HK_update_table");
  hke_view_send(pages_table, "HK_display_table");
}

// ---------------------------------------------------------------------------
// Sibling inspectors

uint8_t HKE_Graphic_View_Editor::KOT_handle_kind_change(ZQ_Root *sender) {
  (void)sender;
  if (kind_change_in_progress) return 0;
  auto *edit = dynamic_cast<KOT_View_Edit_Part *>(view_edit_part);
  const uint32_t page = edit ? edit->get_KOT_inspector_page() : 0;
  if (page == 0) return 0;
  kind_change_in_progress = 1;
  if (page == 1) KOT_select_tab_at_index(0);
  else if (page == 3) KOT_select_tab_at_index(4);
  else if (page == 101) KOT_select_tab_at_index(2);
  return 1;
}

void HKE_Graphic_View_Editor::show_switch(const char *slot_class) {
  if (KOT_handle_kind_change(nullptr)) return;
  ZQ_Class *cls = KOF_class_from_name(slot_class);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!cls || !facility) return;
  ZQ_Root *object = get_KOT_edited_object();
  if (auto *editor = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, object))) {
    editor->KOT_show_for_object_sender(object, nullptr);
    kind_change_in_progress = 0;
  }
}

void HKE_Graphic_View_Editor::HKE_show_animation_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Fetch_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_magnifier_editor(ZQ_Root *) { show_switch("HKE_Magnifier_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_metadata_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Metadata_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_account_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Account_Editor"); }
void HKE_Graphic_View_Editor::HKE_show_print_editor(ZQ_Root *) { show_switch("HKE_Graphic_View_Print_Editor"); }

// ---------------------------------------------------------------------------
// Changes

void HKE_Graphic_View_Editor::HKE_commit_change() {
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) document->KOTN_mark_changed();
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Editor::mark_background_page_changed() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || document->KOTN_current_page_number() == 0) return;
  if (KOT_Layer_Manager *record = document->get_KOTN_loaded_page(0)) record->set_KOTN_is_changed(1);
}

void HKE_Graphic_View_Editor::end_furniture_changes() {
  for (KOT_Graphic_Master *graphic : {background, sheet_graphic})
    if (graphic && graphic->edit_part) graphic->edit_part->HK_end_change(1);
}

void HKE_Graphic_View_Editor::HKE_commit_page_change() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || document->get_KOTN_is_read_only()) return;
  document->KOTN_mark_changed();
  mark_background_page_changed();
  end_furniture_changes();
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Editor::HKE_refresh_navigator() {
  if (ZQ_Root *document = get_HKE_edited_document()) hke_view_send(document, "HKFN_refresh_graphic_navigator");
}

uint8_t HKE_Graphic_View_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                               uint32_t) {
  return 1;
}

void HKE_Graphic_View_Editor::HK_table_did_change(ZQ_Root *table) {
  if (!table) return;
  const bool from_pages = pages_table && (table == pages_table || table == HKE_shape_behavior_of(pages_table));
  if (!from_pages) {
    if (table == status_table || HK_outlet_popup(table) == nullptr) HKE_status_row_action(table);
    return;
  }
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !table->KOF_responds_to_selector(ZQ_SEL("get_HK_selected_row"))) return;
  const int32_t row = int32_t(HK_panel_unsigned(table, "get_HK_selected_row"));
  if (row < 0 || uint32_t(row) == document->KOTN_current_page_number()) return;
  HKE_go_to_page(uint32_t(row));
  HKE_show_pages_table();
}

void HKE_Graphic_View_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  if (!control) return;
  if (control == page_size_popup) HKE_enable_printable_area_item();
  else if (control == path_popup) hke_view_send(this, "HKE_fill_path_menu");
  else if (control == gradient_angle_popup) HKE_show_custom_gradient_angle();
  else if (control == page_width_stepper) HKE_configure_width_stepper();
  else if (control == page_height_stepper) HKE_configure_height_stepper();
}

// ---------------------------------------------------------------------------
// Helpers

KOT_Print_Info *HKE_Graphic_View_Editor::print_info() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  return document ? dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info()) : nullptr;
}

uint32_t HKE_Graphic_View_Editor::print_type() {
  KOT_Print_Info *info = print_info();
  return info ? info->get_KOT_variant() : 0;
}

KOT_Rectangle HKE_Graphic_View_Editor::view_rectangle() {
  auto *layer = dynamic_cast<KOT_Coordinate_Layer *>(coordinate_layer);
  return layer ? layer->get_KOT_view_rectangle() : KOT_Rectangle{};
}

KOT_Point HKE_Graphic_View_Editor::current_size() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) return print_info()->tile_size;
  const KOT_Rectangle r = view_rectangle();
  return {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
}

double HKE_Graphic_View_Editor::x_scale() {
  const double s = position_readout ? position_readout->get_HK_x_display_factor() : 1.0;
  return s > 0 && std::isfinite(s) ? s : 1.0;
}

double HKE_Graphic_View_Editor::y_scale() {
  const double s = position_readout ? position_readout->get_HK_y_display_factor() : 1.0;
  return s > 0 && std::isfinite(s) ? s : 1.0;
}

void HKE_Graphic_View_Editor::report(const char *message, ZQ_Root *view) {
  HKE_report_message(get_KOT_user_facility(), message, view);
}

void HKE_Graphic_View_Editor::console(const char *message) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_note(message));
}

uint32_t HKE_Graphic_View_Editor::get_HKE_page_orientation() {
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
  if (!layer || !layer->edit_part) return;
  hke_view_send(layer->edit_part, "HK_ensure_edit_helpers");
  hke_view_send(layer->edit_part, "HK_rebuild_part_lists");
}

void HKE_Graphic_View_Editor::relay_sheet() {
  if (page_layer && sheet_graphic) page_layer->HK_update_grid_graph_for_context(sheet_graphic, nullptr);
}

// ---------------------------------------------------------------------------
// Page size and units

void HKE_Graphic_View_Editor::HKE_show_report_unit() {
  if (!report_unit_popup) return;
  const uint32_t code = position_readout ? position_readout->get_HK_x_display_unit().code : 0;
  HK_outlet_select_index(report_unit_popup, HKE_report_unit_item_of_code(code));
}

void HKE_Graphic_View_Editor::HKE_show_page_size_labels() {
  KOT_Print_Info *info = print_info();
  const uint32_t type = print_type();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto caption = [&](bool width) {
    std::string text = (!info || type == KOT_PRINT_VARIANT_PAGE_PER_SHEET) ? (width ? "Page Width" : "Page Height")
                                                                           : (width ? "Width" : "Height");
    const uint32_t code = width ? x_unit[1] : y_unit[1];
    if (code != 0) {
      ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init());
      if (facility && facility->get_KOT_units())
        facility->get_KOT_units()->KOF_append_unit_symbol_unit(symbol.get(), KOF_Unit{width ? x_unit[0] : y_unit[0], code});
      std::string s = HK_widestring_utf8(symbol.get());
      if (s.empty()) s = hke_view_fallback_symbol(code);
      text += " (" + s + ")";
    }
    if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
      const uint32_t tiles = width ? info->get_KOT_tile_columns() : info->get_KOT_tile_rows();
      text += tiles == 1 ? std::string(" ; 1 Tile") : " ; " + std::to_string(tiles) + " Tiles";
    }
    hke_view_set_label(width ? page_width_label : page_height_label, text, code != 0);
  };
  caption(true);
  caption(false);
}

void HKE_Graphic_View_Editor::HKE_show_unit_labels() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const struct {
    ZQ_Root *label;
    size_t length;
    bool x;
  } labels[] = {{grid_x_increment_label, 16, true}, {grid_y_increment_label, 16, false},
                {margin_left_label, 11, true},      {margin_right_label, 12, true},
                {margin_bottom_label, 13, false},   {margin_top_label, 10, false}};
  for (const auto &l : labels) {
    if (!l.label) continue;
    std::string text = hke_view_label_text(l.label);
    if (text.size() > l.length) text.resize(l.length);
    const uint32_t code = l.x ? x_unit[1] : y_unit[1];
    if (code != 0) {
      ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init());
      if (facility && facility->get_KOT_units())
        facility->get_KOT_units()->KOF_append_unit_symbol_unit(symbol.get(), KOF_Unit{l.x ? x_unit[0] : y_unit[0], code});
      std::string s = HK_widestring_utf8(symbol.get());
      if (s.empty()) s = hke_view_fallback_symbol(code);
      text += " (" + s + ")";
    }
    hke_view_set_label(l.label, text, code != 0);
  }
}

void HKE_Graphic_View_Editor::HKE_show_page_size() {
  const KOT_Point size = current_size();
  uint32_t hint = KOT_PRINT_ORIENTATION_ANY;
  const uint32_t index = KOT_find_paper_kind(&hint, print_info(), size.x, size.y);
  if (hint == KOT_PRINT_ORIENTATION_ANY) hint = KOT_PRINT_ORIENTATION_PORTRAIT;
  HK_outlet_select_index(page_size_popup, index);
  if (index != KOT_PAPER_CUSTOM) {
    if (auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part)) widget->set_HK_page_orientation(hint);
    HK_outlet_select_index(page_orientation_popup, hint == KOT_PRINT_ORIENTATION_LANDSCAPE ? 1 : 0);
  }
  HK_outlet_show_double(page_width_field, size.x / x_scale());
  HK_outlet_show_double(page_height_field, size.y / y_scale());
  page_size_index = index;
}

void HKE_Graphic_View_Editor::HKE_show_page_orientation() {
  uint32_t orientation;
  if (page_size_index == KOT_PAPER_PRINTABLE_AREA && print_info()) {
    orientation = print_info()->get_KOT_orientation();
    HK_outlet_set_enabled(page_orientation_popup, 0);
  } else {
    orientation = get_HKE_page_orientation();
    HK_outlet_set_enabled(page_orientation_popup, 1);
  }
  HK_outlet_select_index(page_orientation_popup, orientation == KOT_PRINT_ORIENTATION_LANDSCAPE ? 1 : 0);
}

void HKE_Graphic_View_Editor::HKE_show_does_auto_resize() {
  if (page_swapping_layer) HK_outlet_set_state(auto_resize_button, page_swapping_layer->get_KOT_does_auto_resize());
}

void HKE_Graphic_View_Editor::HKE_page_size_action(ZQ_Root *sender) {
  KOT_Print_Info *info = print_info();
  uint32_t type = print_type();
  const double xs = x_scale(), ys = y_scale();
  const KOT_Point current = current_size();
  const uint32_t index = HK_outlet_selected_index(page_size_popup);
  uint32_t across = 0, down = 0;
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION)
    across = info->get_KOT_tile_columns(), down = info->get_KOT_tile_rows();
  KOT_Point size;
  const bool from_fields = (sender && (sender == page_width_field || sender == page_height_field)) ||
                           index == KOT_PAPER_CUSTOM || index > KOT_PAPER_CUSTOM;
  if (from_fields) {
    const double w = hke_view_field_number(page_width_field), h = hke_view_field_number(page_height_field);
    std::string message;
    ZQ_Root *last = nullptr;
    if (!std::isfinite(w)) {
      message += std::string("The page width must be a valid decimal number in unit of ") +
                 HKE_report_unit_at(HKE_report_unit_item_of_code(x_unit[1])).plural + ".\n";
      if (sender == page_width_field) HK_outlet_show_double(page_width_field, current.x / xs);
      last = page_width_field;
    }
    if (!std::isfinite(h)) {
      message += std::string("The page height must be a valid decimal number in unit of ") +
                 HKE_report_unit_at(HKE_report_unit_item_of_code(y_unit[1])).plural + ".\n";
      if (sender == page_height_field) HK_outlet_show_double(page_height_field, current.y / ys);
      last = page_height_field;
    }
    size = {w * xs, h * ys};
    if (message.empty()) {
      if (size.x < 1) {
        message += "The page width must be greater than or equal to 1 point.\n";
        HK_outlet_show_double(page_width_field, current.x / xs);
        last = page_width_field;
      }
      if (size.y < 1) {
        message += "The page height must be greater than or equal to 1 point.\n";
        HK_outlet_show_double(page_height_field, current.y / ys);
        last = page_height_field;
      }
    }
    if (!message.empty()) {
      report(message.c_str(), sender && (sender == page_width_field || sender == page_height_field) ? sender : last);
      return;
    }
  } else {
    page_size_index = index;
    if (index == KOT_PAPER_PRINTABLE_AREA) {
      auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
      if (!info && document) {
        ZQ_Ref<KOT_Print_Info> made((new KOT_Print_Info)->KOF_init());
        made->KOT_make_system_print_info();
        made->KOT_take_system_print_info();
        document->set_KOTN_print_info(made.get());
        made->KOF_retain();
        info = made.get();
        type = info->get_KOT_variant();
      }
      const KOT_Rectangle r = info ? info->get_KOT_printable_rect() : KOT_Rectangle{};
      size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
    } else {
      uint32_t orientation = KOT_PRINT_ORIENTATION_PORTRAIT;
      double paper[2] = {0, 0};
      // The table's portrait size: matched back through the paper table.
      static const double k_sizes[KOT_PAPER_TABLE_COUNT][2] = {
          {612, 792}, {792, 1224}, {1224, 792}, {612, 1008}, {540, 720}, {842, 1190},
          {595, 842}, {420, 595},  {729, 1032}, {516, 729},  {684, 297}, {468, 261}};
      paper[0] = k_sizes[index][0], paper[1] = k_sizes[index][1];
      (void)orientation;
      size = HK_outlet_selected_index(page_orientation_popup) == 1 ? KOT_Point{paper[1], paper[0]}
                                                                   : KOT_Point{paper[0], paper[1]};
    }
  }
  KOT_Point page = size;
  if (type == KOT_PRINT_VARIANT_PAGE_PER_SHEET && info) {
    info->set_KOT_tile_size(size);
  } else if ((type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) && info) {
    if (!from_fields || (across && down)) info->set_KOT_tile_size(size);
    if (across && down) page = {size.x * across, size.y * down};
  }
  HKE_resize_page_to_size(page);
  HKE_page_did_resize();
  HKE_show_page_size();
  HKE_show_page_orientation();
}

void HKE_Graphic_View_Editor::HKE_page_stepper_action(ZQ_Root *sender) {
  if (!sender || (sender != page_width_stepper && sender != page_height_stepper)) return;
  const bool width = sender == page_width_stepper;
  const double v = HKE_shape_control_value(sender);
  const KOT_Rectangle r = view_rectangle();
  double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  KOT_Print_Info *info = print_info();
  const uint32_t type = print_type();
  if ((type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) && info) {
    KOT_Point tile = info->get_KOT_tile_size();
    if (page_size_index == KOT_PAPER_PRINTABLE_AREA) {
      const KOT_Rectangle p = info->get_KOT_printable_rect();
      tile = {p.maximum.x - p.minimum.x, p.maximum.y - p.minimum.y};
    }
    const uint32_t count = uint32_t(std::floor(v + 0.5));
    if (width) info->set_KOT_tile_columns(count), w = v * tile.x;
    else info->set_KOT_tile_rows(count), h = v * tile.y;
  } else {
    if (width) w = v * x_scale();
    else h = v * y_scale();
    if (info && type == KOT_PRINT_VARIANT_PAGE_PER_SHEET) info->set_KOT_tile_size({w, h});
  }
  HKE_resize_page_to_size({w, h});
  HKE_page_did_resize();
  HKE_show_page_size();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) HKE_show_page_size_labels();
}

void HKE_Graphic_View_Editor::HKE_page_orientation_action(ZQ_Root *sender) {
  (void)sender;
  const uint32_t orientation =
      HK_outlet_selected_index(page_orientation_popup) == 1 ? KOT_PRINT_ORIENTATION_LANDSCAPE : KOT_PRINT_ORIENTATION_PORTRAIT;
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  if (!widget || orientation == widget->get_HK_page_orientation()) return;
  widget->set_HK_page_orientation(orientation);
  const double w = hke_view_field_number(page_width_field), h = hke_view_field_number(page_height_field);
  HK_outlet_show_double(page_width_field, h);
  HK_outlet_show_double(page_height_field, w);
  KOT_Point size = {h * x_scale(), w * y_scale()};
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1 || size.y < 1) {
    const KOT_Point current = current_size();
    size = {current.y, current.x};
  }
  KOT_Point page = size;
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    KOT_Print_Info *info = print_info();
    info->set_KOT_tile_size(size);
    if (info->get_KOT_tile_columns() && info->get_KOT_tile_rows())
      page = {size.x * info->get_KOT_tile_columns(), size.y * info->get_KOT_tile_rows()};
  }
  HKE_resize_page_to_size(page);
  HKE_page_did_resize();
  HKE_show_page_size();
}

void HKE_Graphic_View_Editor::HKE_auto_resize_action(ZQ_Root *sender) {
  if (page_swapping_layer) page_swapping_layer->set_KOT_does_auto_resize(HK_outlet_state(sender ? sender : auto_resize_button));
}

void HKE_Graphic_View_Editor::HKE_report_unit_action(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender ? sender : report_unit_popup);
  const HKE_Report_Unit &unit = HKE_report_unit_at(item);
  if (!position_readout) return;
  HKE_prepare_change();
  position_readout->set_HK_x_display_factor(unit.points);
  position_readout->set_HK_y_display_factor(unit.points);
  position_readout->set_HK_x_display_unit({k_hke_view_length_dimension, unit.code});
  position_readout->set_HK_y_display_unit({k_hke_view_length_dimension, unit.code});
  HKE_commit_change();
  if (sheet_graphic) {
    relay_sheet();
    HKE_commit_page_change();
  }
  HKE_show_margins();
  HKE_show_grid_increments();
  HKE_show_page_size();
  x_unit[0] = y_unit[0] = k_hke_view_length_dimension;
  x_unit[1] = y_unit[1] = unit.code;
  HKE_show_page_size_labels();
  HKE_show_unit_labels();
}

void HKE_Graphic_View_Editor::HKE_enable_printable_area_item() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(page_size_popup);
  if (!popup) return;
  KOT_Print_Info *info = print_info();
  // Item 12 follows the print info: enabled for a paged or tiled print.
  HK_Popup_Entry entries[KOT_PAPER_CUSTOM + 1];
  for (uint32_t i = 0; i <= KOT_PAPER_CUSTOM; ++i)
    entries[i] = {KOT_paper_name_of_kind(i).char_c_array,
                  uint8_t(i == KOT_PAPER_PRINTABLE_AREA ? (info && info->get_KOT_variant() != 1) : i != KOT_PAPER_CUSTOM),
                  0};
  const uint32_t selected = HK_outlet_selected_index(page_size_popup);
  HK_outlet_fill_popup(page_size_popup, entries, KOT_PAPER_CUSTOM + 1);
  if (selected <= KOT_PAPER_CUSTOM) HK_outlet_select_index(page_size_popup, selected);
}

void HKE_Graphic_View_Editor::HKE_configure_width_stepper() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    HKE_shape_set_control_range(page_width_stepper, 1, 100);
    HK_outlet_show_double(page_width_stepper, print_info()->get_KOT_tile_columns());
    return;
  }
  if (type != 0 && type != KOT_PRINT_VARIANT_PAGE_PER_SHEET) return;
  const KOT_Rectangle r = view_rectangle();
  const double w = (r.maximum.x - r.minimum.x) / x_scale();
  if (x_unit[0] == 1 && x_unit[1] == 101) {
    HKE_shape_set_control_range(page_width_stepper, 100, 10000);
  } else {
    const double low = std::floor(w / 10);
    HKE_shape_set_control_range(page_width_stepper, low > 0 ? low : 1, std::floor(10 * w));
  }
  HK_outlet_show_double(page_width_stepper, w);
}

void HKE_Graphic_View_Editor::HKE_configure_height_stepper() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    HKE_shape_set_control_range(page_height_stepper, 1, 100);
    HK_outlet_show_double(page_height_stepper, print_info()->get_KOT_tile_rows());
    return;
  }
  if (type != 0 && type != KOT_PRINT_VARIANT_PAGE_PER_SHEET) return;
  const KOT_Rectangle r = view_rectangle();
  const double h = (r.maximum.y - r.minimum.y) / y_scale();
  if (y_unit[0] == 1 && y_unit[1] == 101) {
    HKE_shape_set_control_range(page_height_stepper, 100, 10000);
  } else {
    const double low = std::floor(h / 10);
    HKE_shape_set_control_range(page_height_stepper, low > 0 ? low : 1, std::floor(10 * h));
  }
  HK_outlet_show_double(page_height_stepper, h);
}

void HKE_Graphic_View_Editor::HKE_resize_page_to_size(KOT_Point size) {
  auto *layer = dynamic_cast<KOT_Coordinate_Layer *>(coordinate_layer);
  const KOT_Rectangle old = view_rectangle();
  const KOT_Rectangle resized = {old.minimum, {old.minimum.x + size.x, old.minimum.y + size.y}};
  if (page_swapping_layer) {
    const uint8_t tracks = page_swapping_layer->get_KOT_does_track_view_size();
    page_swapping_layer->set_KOT_does_track_view_size(0);
    page_swapping_layer->KOT_resize_view_from_to(old, resized);
    // Without a scroll view around it the host view is the page itself:
    // its frame is the page size the book keeps and the server draws.
    auto *host = dynamic_cast<KOI_View *>(page_layer ? page_layer->get_KOT_host_view() : nullptr);
    if (host && !host->KOI_enclosing_scroll_view()) host->KOI_update_to_frame_size(size.x, size.y);
    page_swapping_layer->set_KOT_does_track_view_size(tracks);
  }
  if (layer) layer->set_KOT_view_rectangle(resized);
  if (page_layer && page_layer->get_HK_magnification()) page_layer->get_HK_magnification()->HK_reset_magnification();
  if (background && background->source_part) {
    background->source_part->HK_set_frame(resized);
    if (background->draw_part) background->draw_part->HK_pull_source_data();
  }
  relay_sheet();
  HKE_refresh_navigator();
}

void HKE_Graphic_View_Editor::HKE_page_did_resize() {
  end_furniture_changes();
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) {
    if (!document->get_KOTN_is_read_only()) document->KOTN_mark_changed();
  }
  mark_background_page_changed();
  if (page_layer) page_layer->KOT_display_all();
}

// ---------------------------------------------------------------------------
// Margins and grid

void HKE_Graphic_View_Editor::HKE_show_margins() {
  const KOT_Rectangle m = page_layer ? page_layer->get_HK_page_margins() : KOT_Rectangle{};
  HK_outlet_show_double(margin_left_field, page_layer ? m.minimum.x / x_scale() : 0);
  HK_outlet_show_double(margin_bottom_field, page_layer ? m.minimum.y / y_scale() : 0);
  HK_outlet_show_double(margin_right_field, page_layer ? m.maximum.x / x_scale() : 0);
  HK_outlet_show_double(margin_top_field, page_layer ? m.maximum.y / y_scale() : 0);
}

void HKE_Graphic_View_Editor::HKE_show_does_draw_margins() {
  HK_outlet_set_state(draw_margins_button, get_HKE_margin_drawing_mode() != 0);
}

void HKE_Graphic_View_Editor::HKE_margin_field_action(ZQ_Root *sender) {
  (void)sender;
  if (!page_layer) return;
  const KOT_Rectangle stored = page_layer->get_HK_page_margins();
  struct Side {
    ZQ_Root *field;
    double value;
    double stored;
    double scale;
    const char *not_number;
    const char *out_of_range;
  } sides[4] = {
      {margin_left_field, hke_view_field_number(margin_left_field), stored.minimum.x, x_scale(),
       "The left margin must be a valid decimal number.\n",
       "The left margin must be greater than 0 and less than 144 points.\n"},
      {margin_bottom_field, hke_view_field_number(margin_bottom_field), stored.minimum.y, y_scale(),
       "The bottom margin must be a valid decimal number.\n",
       "The bottom margin must be greater than 0 and less than 144 points.\n"},
      {margin_right_field, hke_view_field_number(margin_right_field), stored.maximum.x, x_scale(),
       "The right margin must be a valid decimal number.\n",
       "The right margin must be greater than 0 and less than 144 points.\n"},
      {margin_top_field, hke_view_field_number(margin_top_field), stored.maximum.y, y_scale(),
       "The top margin must be a valid decimal number.\n",
       "The top margin must be greater than 0 and less than 144 points.\n"},
  };
  for (Side &side : sides) {
    if (!std::isfinite(side.value)) {
      report(side.not_number, side.field);
      HK_outlet_show_double(side.field, side.stored / side.scale);
      return;
    }
  }
  for (Side &side : sides) side.value *= side.scale;
  for (Side &side : sides) {
    if (side.value < 0 || side.value > HKE_MARGIN_MAXIMUM) {
      report(side.out_of_range, side.field);
      HKE_show_margins();
      return;
    }
  }
  const double left = sides[0].value, bottom = sides[1].value, right = sides[2].value, top = sides[3].value;
  KOT_Point origin = {0, 0}, size;
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    size = print_info()->get_KOT_tile_size();
  } else {
    const KOT_Rectangle r = view_rectangle();
    origin = r.minimum;
    size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
  }
  if (origin.x + left > size.x - right) {
    report("The horizontal margins must not invert the grid.\n", margin_left_field);
  } else if (origin.y + bottom > size.y - top) {
    report("The vertical margins must not invert the grid.\n", margin_bottom_field);
  } else {
    page_layer->set_HK_page_margins({{left, bottom}, {right, top}});
    relay_sheet();
    HKE_commit_page_change();
  }
  HKE_show_margins();
}

void HKE_Graphic_View_Editor::HKE_draw_margins_action(ZQ_Root *sender) {
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  if (!widget) return;
  widget->set_HK_margin_drawing_mode(HK_outlet_state(sender ? sender : draw_margins_button) ? k_hke_view_margin_drawing_on : 0);
  HKE_commit_change();
}

void HKE_Graphic_View_Editor::HKE_show_grid_increments() {
  double xi = 1, yi = 1, xs = 0, ys = 0;
  if (position_readout) {
    const double xm = position_readout->get_HK_x_major_step(), ym = position_readout->get_HK_y_major_step();
    xi = xm / x_scale();
    yi = ym / y_scale();
    const double xstep = position_readout->get_HK_x_snap_step(), ystep = position_readout->get_HK_y_snap_step();
    xs = xstep > 0 ? std::floor(xm / xstep - 1 + 0.5) : 0;
    ys = ystep > 0 ? std::floor(ym / ystep - 1 + 0.5) : 0;
  }
  HK_outlet_show_double(grid_x_increment_field, xi);
  HK_outlet_show_double(grid_y_increment_field, yi);
  HK_outlet_show_double(grid_x_subticks_field, xs);
  HK_outlet_show_double(grid_y_subticks_field, ys);
  const uint8_t enabled = sheet_graphic && sheet_graphic->get_KOT_is_active();
  for (ZQ_Root *field : {grid_x_increment_field, grid_y_increment_field, grid_x_subticks_field, grid_y_subticks_field})
    HK_outlet_set_enabled(field, enabled);
}

void HKE_Graphic_View_Editor::HKE_grid_field_action(ZQ_Root *sender) {
  (void)sender;
  if (!position_readout) return;
  const double xs = x_scale(), ys = y_scale();
  const double xi = hke_view_field_number(grid_x_increment_field), yi = hke_view_field_number(grid_y_increment_field);
  auto whole = [](ZQ_Root *field, int64_t *out) {
    const double v = hke_view_field_number(field);
    if (!std::isfinite(v) || v != std::floor(v) || v < 0 || v > 2147483647.0) return false;
    *out = int64_t(v);
    return true;
  };
  const double xm = position_readout->get_HK_x_major_step(), ym = position_readout->get_HK_y_major_step();
  const double xstep = position_readout->get_HK_x_snap_step(), ystep = position_readout->get_HK_y_snap_step();
  int64_t xsub = 0, ysub = 0;
  if (!std::isfinite(xi)) {
    report("X increment must be a valid decimal number.\n", grid_x_increment_field);
    HK_outlet_show_double(grid_x_increment_field, xm / xs);
    return;
  }
  if (!whole(grid_x_subticks_field, &xsub)) {
    report("X subtick count must be a positive whole number.\n", grid_x_subticks_field);
    HK_outlet_show_double(grid_x_subticks_field, xstep > 0 ? std::floor(xm / xstep - 1 + 0.5) : 0);
    return;
  }
  if (!std::isfinite(yi)) {
    report("Y increment must be a valid decimal number.\n", grid_y_increment_field);
    HK_outlet_show_double(grid_y_increment_field, ym / ys);
    return;
  }
  if (!whole(grid_y_subticks_field, &ysub)) {
    report("Y subtick count must be a positive whole number.\n", grid_y_subticks_field);
    HK_outlet_show_double(grid_y_subticks_field, ystep > 0 ? std::floor(ym / ystep - 1 + 0.5) : 0);
    return;
  }
  const char *problem = nullptr;
  ZQ_Root *at = nullptr;
  if (xi <= 0) problem = "X increment must be greater than zero.\n", at = grid_x_increment_field;
  else if (yi <= 0) problem = "Y increment must be greater than zero.\n", at = grid_y_increment_field;
  else if (xsub > HKE_SUBTICK_MAXIMUM) problem = "X subtick count must be less than 100.\n", at = grid_x_subticks_field;
  else if (ysub > HKE_SUBTICK_MAXIMUM) problem = "Y subtick count must be less than 100.\n", at = grid_y_subticks_field;
  KOT_Rectangle grid = {};
  if (!problem) {
    const KOT_Rectangle m = page_layer ? page_layer->get_HK_page_margins() : KOT_Rectangle{};
    KOT_Point origin = {0, 0}, size;
    const uint32_t type = print_type();
    if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
      size = print_info()->get_KOT_tile_size();
    } else {
      const KOT_Rectangle r = view_rectangle();
      origin = r.minimum;
      size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
    }
    grid = {{origin.x + m.minimum.x, origin.y + m.minimum.y}, {size.x - m.maximum.x, size.y - m.maximum.y}};
    if (grid.minimum.x > grid.maximum.x)
      problem = "The horizontal margins must not invert the grid.\n", at = margin_left_field;
    else if (grid.minimum.y > grid.maximum.y)
      problem = "The vertical margins must not invert the grid.\n", at = margin_bottom_field;
  }
  if (problem) {
    report(problem, at);
    HKE_show_grid_increments();
    return;
  }
  if (sheet_graphic) {
    // The sheet's axes span the grid rectangle in report units.
    const double nx = std::floor((grid.maximum.x - grid.minimum.x) / xs / xi);
    if (nx - 1 < 0 || nx - 1 > HKE_TICK_LIMIT - 1) {
      report("X Tick increment must produce a tick count less than 1000.\n", grid_x_increment_field);
      HKE_show_grid_increments();
      return;
    }
    const double ny = std::floor((grid.maximum.y - grid.minimum.y) / ys / yi);
    if (ny - 1 < 0 || ny - 1 > HKE_TICK_LIMIT - 1) {
      report("Y Tick increment must produce a tick count less than 1000.\n", grid_y_increment_field);
      HKE_show_grid_increments();
      return;
    }
  }
  position_readout->set_HK_x_major_step(xi * xs);
  position_readout->set_HK_x_snap_step(xi / double(xsub + 1) * xs);
  position_readout->set_HK_y_major_step(yi * ys);
  position_readout->set_HK_y_snap_step(yi / double(ysub + 1) * ys);
  relay_sheet();
  HKE_commit_page_change();
  HKE_show_grid_increments();
}

void HKE_Graphic_View_Editor::HKE_show_is_grid_enabled() {
  if (position_readout) HK_outlet_set_state(grid_enabled_button, position_readout->get_HK_x_snapping());
}

void HKE_Graphic_View_Editor::HKE_grid_enabled_action(ZQ_Root *sender) {
  if (!position_readout) return;
  const uint8_t state = HK_outlet_state(sender ? sender : grid_enabled_button);
  position_readout->set_HK_x_snapping(state);
  position_readout->set_HK_y_snapping(state);
  HKE_commit_change();
}

void HKE_Graphic_View_Editor::HKE_show_does_draw_grid_axes() {
  HK_outlet_set_state(draw_grid_axes_button, sheet_graphic && sheet_graphic->get_KOT_is_active() &&
                                                 sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_draw());
  HK_outlet_set_enabled(draw_grid_axes_button, 1);
}

void HKE_Graphic_View_Editor::HKE_draw_grid_axes_action(ZQ_Root *sender) {
  const uint8_t on = HK_outlet_state(sender ? sender : draw_grid_axes_button);
  bool structure = false;
  if (on && !sheet_graphic && page_layer) {
    page_layer->HK_make_sheet_graphic();
    sheet_graphic = page_layer->get_HK_current_sheet_graphic();
    if (!sheet_graphic) console("The grid was unable to be made on demand.\n");
    structure = true;
  }
  if (sheet_graphic) {
    if (!sheet_graphic->get_KOT_is_active()) {
      sheet_graphic->set_KOT_is_active(1);
      if (sheet_graphic->edit_part) sheet_graphic->edit_part->set_KOT_is_locked(1);
      structure = true;
    }
    if (KOT_Graphic_Draw *draw = sheet_graphic->draw_part) {
      draw->set_KOT_does_draw(on);
      draw->set_KOT_does_draw_when_networked(on);
    }
    if (on) relay_sheet();
  }
  if (!on && !structure) {
    HKE_commit_page_change();
    return;
  }
  rebuild_layer_of(sheet_graphic);
  HKE_commit_page_change();
  HKE_show_grid_increments();
  HKE_show_grid_axes_color();
  HKE_show_does_draw_grid_axes();
  HKE_show_does_draw_subgrid();
  HKE_show_does_print_grid();
  HKE_refresh_navigator();
}

void HKE_Graphic_View_Editor::HKE_show_does_draw_subgrid() {
  HK_outlet_set_enabled(draw_subgrid_button, sheet_graphic && sheet_graphic->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_draw_subgrid_action(ZQ_Root *) {
  if (sheet_graphic) HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_show_does_print_grid() {
  HK_outlet_set_state(print_grid_button, sheet_graphic && sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_print());
  HK_outlet_set_enabled(print_grid_button, sheet_graphic && sheet_graphic->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_print_grid_action(ZQ_Root *sender) {
  if (!sheet_graphic || !sheet_graphic->draw_part) return;
  sheet_graphic->draw_part->set_KOT_does_print(HK_outlet_state(sender ? sender : print_grid_button));
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_show_grid_axes_color() {
  hke_view_show_well(grid_axes_color_well, page_layer ? page_layer->get_HK_grid_color() : nullptr,
                     sheet_graphic && sheet_graphic->get_KOT_is_active());
  if (!sheet_graphic) HK_outlet_set_enabled(grid_axes_color_well, 0);
}

void HKE_Graphic_View_Editor::HKE_grid_axes_color_action(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_view_well(sender ? sender : grid_axes_color_well);
  if (!sheet_graphic || !page_layer || !well) return;
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
  well->HK_get_color(color.get());
  page_layer->set_HK_grid_color(color.get());
  page_layer->HK_apply_grid_axes_color(sheet_graphic);
  HKE_commit_page_change();
}

// ---------------------------------------------------------------------------
// Background

void HKE_Graphic_View_Editor::HKE_show_fill_color_well() {
  HK_Graphic_Attributes *a = hke_view_attributes_of(background);
  hke_view_show_well(fill_color_well, a ? a->get_HK_fill_color() : nullptr, background && background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_gradient_color_well() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  hke_view_show_well(gradient_color_well, a ? a->get_HK_gradient_color() : nullptr,
                     background && background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_fill_type() {
  HK_Graphic_Attributes *a = hke_view_attributes_of(background);
  HK_outlet_set_state(fill_type_button, background && background->get_KOT_is_active() && a && a->get_HK_fill_mode() != 0);
  HK_outlet_set_enabled(fill_type_button, 1);
}

void HKE_Graphic_View_Editor::HKE_show_does_print_background() {
  HK_outlet_set_state(print_background_button,
                      background && background->draw_part && background->draw_part->get_KOT_does_print());
  HK_outlet_set_enabled(print_background_button, background && background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_gradient_type() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!background || !a) {
    HK_outlet_select_index(gradient_type_popup, HKE_GRADIENT_TYPE_CUSTOM_ITEM);
    HK_outlet_set_enabled(gradient_type_popup, 0);
    return;
  }
  HK_outlet_select_index(gradient_type_popup, HKE_gradient_type_item_of_code(a->get_HK_gradient_type()));
  HK_outlet_set_enabled(gradient_type_popup, background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_gradient_angle() {
  HKE_show_custom_gradient_angle();
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!background || !a) {
    HK_outlet_select_index(gradient_angle_popup, 0);
    HK_outlet_set_enabled(gradient_angle_popup, 0);
    return;
  }
  const double d = HKE_gradient_angle_degrees(a->get_HK_gradient_angle());
  uint32_t item = 4;
  if (d == 0) item = 0;
  else if (d == 90) item = 1;
  else if (d == 180) item = 2;
  else if (d == 270) item = 3;
  HK_outlet_select_index(gradient_angle_popup, item);
  HK_outlet_set_enabled(gradient_angle_popup, background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_custom_gradient_angle() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(gradient_angle_popup);
  if (!popup || !a) return;
  const double d = HKE_gradient_angle_degrees(a->get_HK_gradient_angle());
  const uint32_t selected = HK_outlet_selected_index(gradient_angle_popup);
  const std::string custom = HKE_custom_angle_title(d);
  const HK_Popup_Entry angles[] = {{"0\xC2\xB0", 1, 0},   {"90\xC2\xB0", 1, 0}, {"180\xC2\xB0", 1, 0},
                                   {"270\xC2\xB0", 1, 0}, {custom.c_str(), 0, 0}};
  HK_outlet_fill_popup(gradient_angle_popup, angles, 5);
  if (selected < 5) HK_outlet_select_index(gradient_angle_popup, selected);
}

void HKE_Graphic_View_Editor::HKE_fill_type_action(ZQ_Root *sender) {
  const uint8_t on = HK_outlet_state(sender ? sender : fill_type_button);
  bool structure = false;
  if (on && !background && page_layer) {
    page_layer->HK_make_standard_background();
    background = page_layer->get_HK_standard_background();
    if (!background) console("The background was unable to be made on demand.\n");
    structure = true;
  }
  if (background) {
    if (!background->get_KOT_is_active()) {
      background->set_KOT_is_active(1);
      if (background->edit_part) background->edit_part->set_KOT_is_locked(1);
      structure = true;
    }
    if (HK_Graphic_Attributes *a = hke_view_attributes_of(background)) a->set_HK_fill_mode(on ? HK_FILL_WINDING : HK_FILL_NONE);
    if (auto *layer = dynamic_cast<KOT_Display_Layer *>(display_layer)) layer->set_KOT_is_opaque(on);
  }
  if (!structure) {
    HKE_commit_page_change();
    return;
  }
  rebuild_layer_of(background);
  HKE_commit_page_change();
  HKE_show_fill_color_well();
  HKE_show_gradient_color_well();
  HKE_show_fill_type();
  HKE_show_does_print_background();
  HKE_show_gradient_type();
  HKE_show_gradient_angle();
  HKE_refresh_navigator();
}

void HKE_Graphic_View_Editor::apply_background_color(ZQ_Root *sender, bool is_fill) {
  HK_Color_Well_Behavior *well = hke_view_well(sender ? sender : is_fill ? fill_color_well : gradient_color_well);
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  const KOT_Color_Record zero = {0, 0, 0, 0, 0, 0, 0, 0};
  KOT_Color_Record color = well ? well->get_HK_color() : zero;
  const uint32_t kind = well ? well->get_HK_event_kind() : 0;
  if (kind == k_hke_view_event_key_up || kind == k_hke_view_event_mouse_down) color_space_converted = 0;
  if (a) {
    if (is_fill && !a->get_HK_fill_color()) a->set_HK_fill_color((new KOT_Color_Value)->KOF_init());
    if (!is_fill && !a->get_HK_gradient_color()) a->set_HK_gradient_color((new KOT_Color_Value)->KOF_init());
    KOT_Color_Value *other = is_fill ? a->get_HK_gradient_color() : a->get_HK_fill_color();
    if (other && other->color.type != color.type) {
      color_space_converted = 1;
      KOT_convert_color_record(&other->color, uint32_t(color.type));
    }
    (is_fill ? a->get_HK_fill_color() : a->get_HK_gradient_color())->color = color;
  }
  HKE_commit_page_change();
  if ((kind == k_hke_view_event_key_up || kind == k_hke_view_event_panel_end) && color_space_converted) {
    color_space_converted = 0;
    if (is_fill) {
      HKE_show_gradient_color_well();
      report(HKE_GRADIENT_END_CONVERTED, nullptr);
    } else {
      HKE_show_fill_color_well();
      report(HKE_FILL_CONVERTED, nullptr);
    }
  }
}

void HKE_Graphic_View_Editor::HKE_fill_color_action(ZQ_Root *sender) { apply_background_color(sender, true); }

void HKE_Graphic_View_Editor::HKE_gradient_color_action(ZQ_Root *sender) { apply_background_color(sender, false); }

void HKE_Graphic_View_Editor::HKE_gradient_type_action(ZQ_Root *sender) {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!a) return;
  const uint32_t item = HK_outlet_selected_index(sender ? sender : gradient_type_popup);
  a->set_HK_gradient_type(item <= 8 ? HKE_gradient_code_of_type_item(item) : HKE_GRADIENT_CUSTOM_CODE);
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_gradient_angle_action(ZQ_Root *sender) {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!a) return;
  const uint32_t item = HK_outlet_selected_index(sender ? sender : gradient_angle_popup);
  if (item > 3) return;
  a->set_HK_gradient_angle(item * k_hke_view_right_angle);
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_print_background_action(ZQ_Root *sender) {
  if (!background || !background->draw_part) return;
  background->draw_part->set_KOT_does_print(HK_outlet_state(sender ? sender : print_background_button));
  HKE_commit_page_change();
}

// ---------------------------------------------------------------------------
// Overlays

void HKE_Graphic_View_Editor::HKE_show_overlay_buttons() {
  KOF_Unsigned_Array *flags = page_swapping_layer ? page_swapping_layer->get_HK_overlay_visibility() : nullptr;
  const uint32_t a = flags ? flags->get_KOF_length() : 0;
  uint32_t n = a ? a - 1 : 0;
  if (n > HKE_OVERLAY_BUTTON_COUNT) n = HKE_OVERLAY_BUTTON_COUNT;
  const uint32_t focused = page_swapping_layer ? page_swapping_layer->get_HK_active_layer_index() : 0;
  for (uint32_t i = 0; i < HKE_OVERLAY_BUTTON_COUNT; ++i) {
    if (i < n) {
      HK_outlet_set_state(overlay_buttons[i], uint8_t(flags->elements[i + 1] & 0xFF) != 0);
      HK_outlet_set_enabled(overlay_buttons[i], i + 1 != focused);
    } else {
      HK_outlet_set_enabled(overlay_buttons[i], 0);
    }
  }
}

void HKE_Graphic_View_Editor::HKE_overlay_button_action(ZQ_Root *sender) {
  (void)sender;
  if (!page_swapping_layer) return;
  const uint32_t f = page_swapping_layer->get_HK_active_layer_index();
  if (f < 1 || f > 15) return;
  if (!HK_outlet_state(overlay_buttons[f - 1])) HK_outlet_set_state(overlay_buttons[f - 1], 1);
  KOF_Unsigned_Array *flags = page_swapping_layer->get_HK_overlay_visibility();
  const uint32_t a = flags ? flags->get_KOF_length() : 0;
  uint32_t n = a ? a - 1 : 0;
  if (n > HKE_OVERLAY_BUTTON_COUNT) n = HKE_OVERLAY_BUTTON_COUNT;
  for (uint32_t i = 0; i < n; ++i)
    flags->elements[i + 1] = (flags->elements[i + 1] & ~0xFFu) | (HK_outlet_state(overlay_buttons[i]) ? 1u : 0u);
  page_swapping_layer->KOT_set_overlay_flags_applied();
  HKE_commit_change();
  HKE_show_overlay_status();
  HKE_refresh_navigator();
}

void HKE_Graphic_View_Editor::HKE_show_overlay_status() {
  if (!overlay_status_list) return;
  KOF_Object_Array *layers = page_swapping_layer ? page_swapping_layer->get_HK_overlays() : nullptr;
  KOF_Unsigned_Array *flags = page_swapping_layer ? page_swapping_layer->get_HK_overlay_visibility() : nullptr;
  const uint32_t b = layers ? layers->get_KOF_length() : 0;
  const uint32_t c = b < 13 ? b : 13;
  const uint32_t f = page_swapping_layer ? page_swapping_layer->get_HK_active_layer_index() : 0;
  std::string rows[HKE_OVERLAY_STATUS_ROWS];
  for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) rows[i] = "Not Created";
  for (uint32_t j = 1; j + 1 <= c && j <= HKE_OVERLAY_STATUS_ROWS; ++j) {
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(layers->elements[j]);
    if (!layer) continue;
    std::string text;
    const uint32_t all = HKE_layer_graphic_count(layer);
    if (all == 0) {
      text = "Empty";
    } else {
      text = std::to_string(HKE_layer_selected_count(layer)) + "/" + std::to_string(HKE_layer_drawn_count(layer));
      const uint32_t active = HKE_layer_active_count(layer);
      if (active < all) text += " ; " + std::to_string(all - active) + " Deleted";
    }
    const uint32_t flag = flags && j < flags->get_KOF_length() ? flags->elements[j] & 0xFF : 0;
    if (flag) text += std::string(" (Visible") + (j == f ? ", Focused" : "") + ")";
    else text += " (Hidden)";
    rows[j - 1] = text;
  }
  for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) {
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring(rows[i]));
    if (i < overlay_status_list->get_KOF_length()) overlay_status_list->KOF_widestring_list_set_element_at_index_to(i, text.get());
  }
  hke_view_send(status_table, "HK_update_table");
  hke_view_send(status_table, "HK_display_table");
}

void HKE_Graphic_View_Editor::HKE_show_focused_overlay_row() {
  // Overlay f (1 or more) is row f - 1; the root layer is no row.
  const uint32_t focused = page_layer ? page_layer->get_HK_focused_overlay() : 0;
  const uint32_t row = focused >= 1 ? focused - 1 : 0xFFFFFFFFu;
  uint32_t selected = 0xFFFFFFFFu;
  if (status_table && KOT_send_for(status_table, "get_HK_selected_row", 'I', &selected) && selected != row)
    HK_panel_do(status_table, "HK_select_row:", row);
  hke_view_send(status_table, "HK_display_table");
}

void HKE_Graphic_View_Editor::HKE_status_row_action(ZQ_Root *sender) {
  uint32_t row = 0xFFFFFFFFu;
  if (sender) {
    uint32_t selected = 0xFFFFFFFFu;
    if (KOT_send_for(sender, "get_HK_selected_row", 'I', &selected)) row = selected;
  }
  HKE_focus_overlay_row(int32_t(row));
}

void HKE_Graphic_View_Editor::HKE_focus_overlay_row(int32_t row) {
  if (!page_swapping_layer) return;
  const uint32_t c = uint32_t(row + 1);
  if (c == page_swapping_layer->get_HK_active_layer_index()) return;
  KOF_Unsigned_Array *flags = page_swapping_layer->get_HK_overlay_visibility();
  KOF_Object_Array *layers = page_swapping_layer->get_HK_overlays();
  // A row of an overlay that was never made focuses nothing.
  if (c != 0 && (!layers || c >= layers->get_KOF_length() || !layers->elements[c])) return;
  if (flags && c < flags->get_KOF_length() && !(flags->elements[c] & 0xFF)) {
    flags->elements[c] |= 1;
    if (row >= 0 && row < int32_t(HKE_OVERLAY_BUTTON_COUNT)) HK_outlet_set_state(overlay_buttons[row], 1);
  }
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (document) {
    if (auto *manager = dynamic_cast<HK_Layer_Manager *>(document->get_KOTN_current_page()))
      manager->set_HK_active_layer_index(c);
  }
  page_swapping_layer->set_HK_active_layer_index(c);
  if (page_layer) page_layer->set_HK_focused_overlay(c);
  page_swapping_layer->HK_update_overlays();
  HKE_commit_change();
  HKE_show_overlay_buttons();
  HKE_show_overlay_status();
  HKE_refresh_navigator();
}

// ---------------------------------------------------------------------------
// Page navigation and document name

namespace {

// The folder that holds the document's book ("" for an unsaved one).
std::string hke_view_folder_path(KOT_Document *document) {
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  KOF_String *book = folder ? folder->get_KOTN_book_path() : nullptr;
  if (!book || !book->length) return std::string();
  std::string path = KOF_text(book);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void HKE_Graphic_View_Editor::HKE_show_page_index() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  HK_outlet_show_double(page_index_field, document->KOTN_current_page_number());
  hke_view_set_label(page_index_maximum_label, std::to_string(document->get_KOTN_highest_page_number()), 0);
}

void HKE_Graphic_View_Editor::HKE_go_to_page(uint32_t page) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || page == document->KOTN_current_page_number()) return;
  if (page > HKE_PAGE_INDEX_MAXIMUM) page = HKE_PAGE_INDEX_MAXIMUM;
  document->get_KOT_page_at_index(page);
  if (auto *transfer = dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer()))
    transfer->KOT_end_transfer_session();
  document->KOTN_show_page(page);
  document->KOTN_refresh_pages();
}

void HKE_Graphic_View_Editor::HKE_page_index_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  const uint32_t current = document->KOTN_current_page_number();
  double target;
  if (sender && sender == page_increment_button) {
    target = double(current) + 1;
  } else if (sender && sender == page_decrement_button) {
    target = current == 0 ? document->get_KOTN_highest_page_number() : current - 1;
  } else {
    target = hke_view_field_number(page_index_field);
    if (!std::isfinite(target) || target != std::floor(target) || target < 0) {
      report("The page index must be a valid whole number.\n", page_index_field);
      HKE_show_page_index();
      return;
    }
  }
  HKE_go_to_page(target > HKE_PAGE_INDEX_MAXIMUM ? HKE_PAGE_INDEX_MAXIMUM : uint32_t(target));
  HKE_show_page_index();
}

void HKE_Graphic_View_Editor::HKE_show_document_name() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *field = dynamic_cast<KOI_Text_Field *>(document_name_field);
  if (!document || !field) return;
  ZQ_Ref<KOF_Widestring> name(HK_new_widestring(document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : ""));
  field->KOI_update_to_widestring_value(name.get());
}

void HKE_Graphic_View_Editor::HKE_document_name_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *field = dynamic_cast<KOI_Text_Field *>(sender ? sender : document_name_field);
  if (!document || !field) return;
  KOF_Widestring *typed = field->KOI_widestring_value();
  const std::string name = typed ? HK_widestring_utf8(typed) : std::string();
  if (name.empty()) {
    report("The document name must not be empty.\n", field);
    HKE_show_document_name();
    return;
  }
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  document->set_KOTN_name(text.get());
  document->KOTN_mark_changed();
  HKE_show_document_name();
  HKE_show_document_path();
}

void HKE_Graphic_View_Editor::HKE_show_document_path() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !path_popup) return;
  const std::string name = document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : std::string();
  const HK_Popup_Entry entry = {name.c_str(), 1, 0};
  HK_outlet_fill_popup(path_popup, &entry, 1);
  HK_outlet_select_index(path_popup, 0);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  HK_outlet_set_enabled(path_popup, !(facility && facility->kind == 2));
}

void HKE_Graphic_View_Editor::HKE_fill_path_menu() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !path_popup) return;
  std::vector<std::string> titles;
  titles.push_back(document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : std::string());
  std::string rest = hke_view_folder_path(document);
  while (rest.size() > 1) {
    const size_t slash = rest.rfind('/');
    if (slash == std::string::npos) break;
    if (slash + 1 < rest.size()) titles.push_back(rest.substr(slash + 1));
    rest = rest.substr(0, slash);
  }
  std::vector<HK_Popup_Entry> entries;
  for (const std::string &title : titles) entries.push_back({title.c_str(), 1, 0});
  HK_outlet_fill_popup(path_popup, entries.data(), uint32_t(entries.size()));
}

KOF_String *HKE_Graphic_View_Editor::HKE_new_path_for_item(uint32_t item) {
  std::string path = hke_view_folder_path(dynamic_cast<KOT_Document *>(get_HKE_edited_document()));
  for (uint32_t k = 0; k < item && !path.empty(); ++k) {
    const size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  return KOF_new_string(path);
}

void HKE_Graphic_View_Editor::HKE_page_operation_action(ZQ_Root *sender) {
  if (HK_outlet_selected_index(sender ? sender : page_operations_popup) == 0) HKE_remove_trailing_empty_pages();
}

void HKE_Graphic_View_Editor::HKE_remove_trailing_empty_pages() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  const uint32_t count = document->get_KOTN_highest_page_number();
  if (count < 2) return;
  uint32_t last = 1;
  for (uint32_t page = 2; page <= count; ++page) {
    auto *record = dynamic_cast<HK_Layer_Manager *>(document->get_KOT_page_at_index(page));
    if (record && record->get_KOT_graphic_count() > 0) last = page;
  }
  if (last >= count) return;
  const uint32_t current = document->KOTN_current_page_number();
  KOT_Document_Folder *folder = document->get_KOTN_document_folder();
  const bool linked = folder && folder->get_KOTN_book_path() && folder->get_KOTN_book_path()->length &&
                      document->get_KOTN_does_expand_pages();
  HKE_prepare_change();
  if (last < current) document->KOTN_show_page(last);
  // Removing a page's files points the folder at that page: it is pointed
  // back at the page shown afterwards.
  const uint32_t shown = document->KOTN_current_page_number();
  for (uint32_t page = count; page > last; --page) {
    if (linked) folder->KOTN_remove_page_file_overlay(page, 0);
    if (KOT_Layer_Manager *record = document->KOTN_take_page_slot_at(page)) record->KOF_release();
  }
  document->set_KOTN_highest_page_number(last);
  if (linked) folder->KOTN_set_page_overlay(shown, 0);
  HKE_show_pages_table();
  if (last < current) document->KOTN_refresh_pages();
  else if (sheet_graphic && sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_draw()) relay_sheet();
  HKE_commit_change();
  HKE_show_page_index();
}

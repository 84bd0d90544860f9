#include "editors/framework/hke_graphic_geometry_editor.h"

#include "arrays/core/kog_types.h"
#include "editors/framework/hke_bounds_fields.h"
#include "editors/framework/hke_draw_order.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_control_seams.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_edit_seams.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_seams.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

ZQ_DEFINE_CLASS(HKE_Graphic_Geometry_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// The nine classes of the record, in slot order: main, overview, program,
// network, expert, parser, history, dictionary, effects.
constexpr const char *k_hke_geometry_editor_names[9] = {
    "HKE_Graphic_Geometry_Editor", "HKE_Overview_Editor",        "HKE_Graphic_Fetch_Editor",
    "HKE_Graphic_Network_Editor",  "HKE_Expert_Editor",          "HKE_Parser_Editor",
    "HKE_Graphic_History_Editor",  "HKE_Dictionary_Editor",      "HKE_Effects_Editor",
};

enum : uint32_t {
  k_hke_geo_slot_program = 2,
  k_hke_geo_slot_network = 3,
  k_hke_geo_slot_expert = 4,
  k_hke_geo_slot_parser = 5,
  k_hke_geo_slot_history = 6,
  k_hke_geo_slot_dictionary = 7,
  k_hke_geo_slot_effects = 8,
};

// History types of the geometry changes.
constexpr int32_t k_hke_geo_history_geometry = 13;
constexpr int32_t k_hke_geo_history_coordinate = 14;
constexpr uint32_t k_hke_geo_history_layer_order = 11;
constexpr uint32_t k_hke_geo_history_group_order = 1;

// Container kinds of a graphic master.
constexpr uint32_t k_hke_geo_container_plain = 0;
constexpr uint32_t k_hke_geo_container_graph = 2;
constexpr uint32_t k_hke_geo_container_group = 101;

// Event kinds a continuous control reports.
bool hke_geo_is_press(uint32_t kind) { return kind == 1 || kind == 111; }
bool hke_geo_is_release(uint32_t kind) { return kind == 6 || kind == 112; }

std::once_flag hke_geometry_information_once;
KOT_Editor_Information *hke_geometry_information = nullptr;

void hke_geo_build_information() {
  std::call_once(hke_geometry_information_once, [] {
    KOF_C_String names[9];
    for (uint32_t i = 0; i < 9; ++i)
      names[i] = KOF_C_String{k_hke_geometry_editor_names[i], uint32_t(std::char_traits<char>::length(k_hke_geometry_editor_names[i]))};
    hke_geometry_information = (new KOT_Editor_Information)
                                   ->KOT_init_with_count_class_names_bundle_name_layout(
                                       9, names, KOF_C_String{HKE_BUNDLE_NAME, 11}, KOT_EDITOR_LAYOUT_BASIC);
  });
}

// The control behaviour of an outlet or sender: the object itself when it
// is a behaviour, else the behaviour its public object owns.
HK_Control_Qualifier *hke_geo_behaviour(ZQ_Root *object) {
  if (!object) return nullptr;
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(object)) return behaviour;
  if (auto *public_object = dynamic_cast<HK_Public_Graphic_Interface *>(object))
    return dynamic_cast<HK_Control_Qualifier *>(public_object->get_HK_control_behavior());
  return nullptr;
}

template <class T>
T *hke_geo_as(ZQ_Root *object) {
  return dynamic_cast<T *>(hke_geo_behaviour(object));
}

// Whether a sender (a public object or a behaviour) is the outlet's control.
bool hke_geo_is(ZQ_Root *sender, ZQ_Root *outlet) {
  if (!sender || !outlet) return false;
  if (sender == outlet) return true;
  HK_Control_Qualifier *a = hke_geo_behaviour(sender);
  return a && a == hke_geo_behaviour(outlet);
}

void hke_geo_enable(ZQ_Root *control, bool enabled) {
  if (HK_Control_Qualifier *behaviour = hke_geo_behaviour(control)) behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

ZQ_Ref<KOF_Widestring> hke_geo_wide(const std::string &text) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
}

void hke_geo_set_wide(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// The application edit object of the facility's companion, nil without.
KOT_Application_Edit_Object *hke_geo_application(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  return dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
}

KOT_Application_Companion_Interface *hke_geo_companion(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  return dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
}

// The document's graphic navigator refreshes when it is shown.
void hke_geo_refresh_navigator(ZQ_Root *document) {
  auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document);
  auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(
      graphic_document ? graphic_document->get_HK_graphic_navigator() : nullptr);
  if (navigator && navigator->get_HKFN_is_shown()) navigator->KOT_refresh_for_selection();
}

// A line on the shared console.
void hke_geo_print(const std::string &text) {
  ZQ_Ref<KOF_String> line(KOF_new_string(text));
  KOF_Console::get_KOF_shared_console()->KOF_print_string(line.get());
}

// A message next to a view through the application companion; on the
// console when there is no companion.
void hke_geo_report(ZQ_Root *facility, const std::string &message, ZQ_Root *view) {
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  if (KOT_Application_Companion_Interface *companion = hke_geo_companion(facility))
    companion->KOT_report_message_at_view(text.get(), view);
  else
    hke_geo_print(message);
}

// The text of a public label's source (a label graphic), rebuilt.
void hke_geo_set_label_text(ZQ_Root *label, const std::string &text, uint32_t width_kind) {
  auto *public_label = dynamic_cast<HK_Public_Graphic_Interface *>(label);
  KOT_Graphic_Master *master = public_label ? public_label->get_KOT_graphic_master() : nullptr;
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->get_KOT_source_part()) : nullptr;
  if (!source || !source->text) return;
  ZQ_Ref<KOF_Widestring> wide = hke_geo_wide(text);
  source->text->KOF_widestring_copy_from(wide.get());
  source->HK_update_text_bounds(width_kind);
  if (master->get_HK_draw_part()) master->get_HK_draw_part()->HK_pull_source_data();
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : master->get_KOT_widget());
  HK_page_display_graphic_frame(view ? view->get_KOT_page_layer() : nullptr, master);
}

// The kind descriptor of an edit part's class (its class operation).
HK_Kind_Descriptor *hke_geo_kind_descriptor(ZQ_Root *edit_part) {
  if (!edit_part) return nullptr;
  const ZQ_Method_Entry *entry = edit_part->get_KOF_class()->KOF_class_method_for_selector(ZQ_SEL("HK_kind_descriptor"));
  if (!entry || entry->argument_count() != 0 || entry->result_type() != '@') return nullptr;
  ZQ_Root *answer = nullptr;
  entry->invoke(nullptr, nullptr, &answer);
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

// The help file's path ("help/<name>.html" of the bundle), "" when absent.
std::string hke_geo_help_path(KOT_Bundle_Loader *loader, const std::string &name) {
  if (!loader || name.empty()) return "";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name));
  ZQ_Ref<KOF_String> type(KOF_new_string("html"));
  ZQ_Ref<KOF_String> folder(KOF_new_string("help"));
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  if (!file->get_KOF_exists() || !file->get_KOF_path()) return "";
  return KOF_text(file->get_KOF_path());
}

// A text field outlet as a text field.
KOI_Text_Field *hke_geo_field(ZQ_Root *outlet) { return dynamic_cast<KOI_Text_Field *>(outlet); }

// A field's value; `fallback` (the shown value in user units) when the
// template has no such field.
double hke_geo_field_value(ZQ_Root *outlet, double fallback = NAN) {
  KOI_Text_Field *field = hke_geo_field(outlet);
  return field ? field->KOI_double_value() : fallback;
}

// The result status of a field's or a stepper's formatter (0 without one).
uint32_t hke_geo_formatter_status(ZQ_Root *formatter) {
  if (auto *number = dynamic_cast<KOF_Number_Formatter *>(formatter)) return number->get_KOF_result_status();
  return 0;
}

// The unit scale of the owner graphic's edit part (the layer's), nil
// without one.
HK_Position_Readout *hke_geo_unit_scale(KOT_Graphic_Master *owner) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit_Interface *>(owner ? owner->get_KOT_edit_part() : nullptr);
  return layer_edit ? layer_edit->get_HK_unit_scale() : nullptr;
}

struct HKE_Geo_Scale {
  double x = 1, y = 1;
  double x_step = 1, y_step = 1;
  bool present = false;
};

HKE_Geo_Scale hke_geo_scale_of(KOT_Graphic_Master *owner) {
  HKE_Geo_Scale scale;
  HK_Position_Readout *readout = hke_geo_unit_scale(owner);
  if (!readout) return scale;
  scale.present = true;
  scale.x = readout->x_display_factor != 0 ? readout->x_display_factor : 1;
  scale.y = readout->y_display_factor != 0 ? readout->y_display_factor : 1;
  scale.x_step = readout->x_snapping ? readout->x_snap_step / scale.x : 1;
  scale.y_step = readout->y_snapping ? readout->y_snap_step / scale.y : 1;
  return scale;
}

KOT_Print_Info *hke_geo_print_info(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? dynamic_cast<KOT_Print_Info *>(holder->get_KOTN_print_info()) : nullptr;
}

bool hke_geo_is_x_kind(uint32_t kind) { return kind % 2 == 0; }

// The ordered list of a graphic master's draw or source part.
HK_Graphic_List *hke_geo_list_of_part(ZQ_Root *part) { return part ? HK_graphic_list_of(part) : nullptr; }

uint32_t hke_geo_container_kind(KOT_Graphic_Master *graphic) {
  auto *engine_graphic = dynamic_cast<HK_Graphic_Master *>(graphic);
  return engine_graphic ? engine_graphic->get_HK_container_kind() : k_hke_geo_container_plain;
}

// Every element of the list gets its position as list index.
void hke_geo_renumber(HK_Graphic_List *list) {
  const uint32_t count = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    if (!graphic) continue;
    graphic->set_KOT_list_index(i);
    for (KOT_Edit_Object *part : {static_cast<KOT_Edit_Object *>(graphic->get_KOT_source_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_script_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_container_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_HK_draw_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_edit_part())})
      if (part) part->set_KOT_list_index(i);
  }
}

const char *const k_hke_geo_order_labels[5] = {"Order Forward", "Order Front", "Order Backward", "Order Back", "Lock"};

}  // namespace

std::string HKE_help_page_text(const std::string &body, uint32_t theme) {
  static const char k_dark_head[] =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Help</title>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\"; content=\"width=device-width, initial-scale=1.0\">\n<style>\n"
      ".bodynormal {font-family:Verdana, Arial, Helvetica; font-size: 9pt; color: white; text-decoration: none; "
      "background-color:black;}\na:link {color: white;}\na:visited {color: white;}\na:hover {color: white;}\n"
      "a:active {color: white;}\n</style>\n</head>\n<body class=\"bodynormal\">\n\n";
  static const char k_light_head[] =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Help</title>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\"; content=\"width=device-width, initial-scale=1.0\">\n<style>\n"
      ".bodynormal {font-family:Verdana, Arial, Helvetica; font-size: 9pt; color: black; text-decoration: none; "
      "background-color:white;}\n</style>\n</head>\n<body class=\"bodynormal\">\n\n";
  static_assert(sizeof k_dark_head == 436 && sizeof k_light_head == 338, "the heads' lengths");
  std::string page = theme == 4 ? k_dark_head : k_light_head;
  page += body;
  page += "\n</body>\n</html>";
  return page;
}

// ---- Class answers ----

KOT_Editor_Information *HKE_Graphic_Geometry_Editor::get_HKE_editor_information() {
  hke_geo_build_information();
  return hke_geometry_information;
}

KOT_Editor_Information *HKE_Graphic_Geometry_Editor::get_KOT_class_editor_information() {
  return get_HKE_editor_information();
}

ZQ_Class *HKE_Graphic_Geometry_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Graphic_Geometry_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Graphic_Overview");
  return name;
}

// ---- Set-up and lifecycle ----

HKE_Graphic_Geometry_Editor *HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                            uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  coordinate_mapping = nullptr;
  owner_graphic = nullptr;
  widget = nullptr;
  page_layer = nullptr;
  ZQ_RELEASE(frame_adapter);
  frame_adapter = static_cast<HK_Frame_Geometry_Adapter *>((new HK_Frame_Geometry_Adapter)->KOF_init());
  frame_adapter->set_HK_adapter_pulls_draw_data(1);
  rotation_center = KOT_Point{0, 0};
  applied_rotation_angle = 0;
  help_theme = 0;
  x_unit = y_unit = KOF_make_unit(0, 0);
  lower_left_tile = upper_left_tile = upper_right_tile = lower_right_tile = HKE_TILE_OFF;
  is_tiled = 0;
  tile_coordinate_mode = 0;
  selection_list = nullptr;
  edit_scope = 0;
  return this;
}

HKE_Graphic_Geometry_Editor::~HKE_Graphic_Geometry_Editor() {
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(text_coder);
  ZQ_RELEASE(edit_menu);
}

void HKE_Graphic_Geometry_Editor::HKE_create_surrogates() {
  ZQ_RELEASE(edit_menu);
  edit_menu = static_cast<HKE_Graphic_Edit_Menu *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(HKE_Graphic_Edit_Menu::KOF_class_record(), this, 0));
}

void HKE_Graphic_Geometry_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  struct Registration {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  };
  const Registration registrations[] = {
      {"coordinate_index_pub", &coordinate_index_popup, "HKE_coordinate_chosen:"},
      {"layer_ordering_label", &layer_ordering_label, nullptr},
      {"order_forward_button", &order_forward_button, "HKE_order_button_pressed:"},
      {"order_front_button", &order_front_button, "HKE_order_button_pressed:"},
      {"order_backward_button", &order_backward_button, "HKE_order_button_pressed:"},
      {"order_back_button", &order_back_button, "HKE_order_button_pressed:"},
      {"lock_button", &lock_button, "HKE_order_button_pressed:"},
      {"draw_link_button", &draw_link_button, "HKE_order_button_pressed:"},
      {"minimum_x_label", &minimum_x_label, nullptr},
      {"minimum_y_label", &minimum_y_label, nullptr},
      {"maximum_x_label", &maximum_x_label, nullptr},
      {"maximum_y_label", &maximum_y_label, nullptr},
      {"width_label", &width_label, nullptr},
      {"height_label", &height_label, nullptr},
      {"minimum_x_text_field", &minimum_x_text_field, "HKE_minimum_changed:"},
      {"minimum_y_text_field", &minimum_y_text_field, "HKE_minimum_changed:"},
      {"maximum_x_text_field", &maximum_x_text_field, "HKE_maximum_changed:"},
      {"maximum_y_text_field", &maximum_y_text_field, "HKE_maximum_changed:"},
      {"width_text_field", &width_text_field, "HKE_size_changed:"},
      {"height_text_field", &height_text_field, "HKE_size_changed:"},
      {"minimum_x_stepper", &minimum_x_stepper, "HKE_minimum_changed:"},
      {"minimum_y_stepper", &minimum_y_stepper, "HKE_minimum_changed:"},
      {"maximum_x_stepper", &maximum_x_stepper, "HKE_maximum_changed:"},
      {"maximum_y_stepper", &maximum_y_stepper, "HKE_maximum_changed:"},
      {"width_stepper", &width_stepper, "HKE_size_changed:"},
      {"height_stepper", &height_stepper, "HKE_size_changed:"},
      {"rotation_angle_text_field", &rotation_angle_text_field, "HKE_rotation_changed:"},
      {"rotation_angle_stepper", &rotation_angle_stepper, "HKE_rotation_changed:"},
      {"flip_horizontally_button", &flip_horizontally_button, "HKE_flip_pressed:"},
      {"flip_vertically_button", &flip_vertically_button, "HKE_flip_pressed:"},
      {"path_direction_button", &path_direction_button, "HKE_reverse_path_pressed:"},
      {"rotation_angle_dial", &rotation_angle_dial, "HKE_rotation_changed:"},
      {"is_editing_button", &is_editing_button, "HKE_is_editing_pressed:"},
      {"does_force_alternate_edit_button", &does_force_alternate_edit_button, "HKE_alternate_edit_pressed:"},
      {"does_force_shift_edit_button", &does_force_shift_edit_button, "HKE_shift_edit_pressed:"},
      {"help_webview", &help_webview, nullptr},
      {"subtype_pub", &subtype_popup, "HKE_subtype_chosen:"},
  };
  for (const Registration &r : registrations)
    control_registry->KOI_register_component_length_outlet_action(
        r.name, uint32_t(std::char_traits<char>::length(r.name)), r.outlet,
        r.action ? KOF_selector_from_name(r.action) : nullptr);
}

void HKE_Graphic_Geometry_Editor::HKE_configure_controls() {
  HKE_Graphic_Editor::HKE_configure_controls();
  if (edit_menu) edit_menu->HKE_configure_controls();
}

void HKE_Graphic_Geometry_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  if (edit_menu) edit_menu->HKE_update_controls();
  if (minimum_x_text_field && tab_host && tab_host->HKE_is_view_in_host(minimum_x_text_field)) {
    KOT_Application_Edit_Object *application = hke_geo_application(get_KOT_user_facility());
    ZQ_Root *real_formatter = application ? application->get_KOT_number_formatter() : nullptr;
    ZQ_Root *angle_formatter = application ? application->get_KOT_number_formatter_kind_8() : nullptr;
    // The bounds steppers and fields.
    ZQ_Root *const steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                                  maximum_y_stepper, width_stepper,     height_stepper};
    ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                                maximum_y_text_field, width_text_field,     height_text_field};
    for (uint32_t kind = 0; kind < 6; ++kind) {
      if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind])) {
        stepper->set_HK_formatter(real_formatter);
        stepper->set_HK_value_owner(kind < 4 ? this : nullptr);
        stepper->set_HK_control_minimum(kind < 4 ? -HK_Control_Qualifier::HK_no_value() : 0);
        stepper->set_HK_control_maximum(HK_Control_Qualifier::HK_no_value());
        stepper->set_HK_delegate(this);
      }
      if (KOI_Text_Field *field = hke_geo_field(fields[kind])) {
        field->KOI_update_to_format_type_font_formatter(KOT_INPUT_FORMAT_NUMBER, nullptr, real_formatter);
        // The field's adapter graphic asks the inspector after the
        // formatter (KOI_validate_text:for_control: and
        // KOI_describe_problem:for_control: name the two checks below).
        auto *adapter = dynamic_cast<KOT_Graphic_Master *>(field->get_KOI_adapter());
        if (auto *adapter_edit = dynamic_cast<HK_Adapter_Edit *>(adapter ? adapter->get_KOT_edit_part() : nullptr))
          adapter_edit->set_HK_adapter_delegate(this);
      }
    }
    const char *const label_words[6] = {"Left Edge", "Bottom Edge", "Right Edge", "Top Edge", "Width", "Height"};
    ZQ_Root *const labels[6] = {minimum_x_label, minimum_y_label, maximum_x_label,
                                maximum_y_label, width_label,     height_label};
    for (uint32_t kind = 0; kind < 6; ++kind) hke_geo_set_label_text(labels[kind], label_words[kind], 3);
    // Rotation.
    if (KOI_Text_Field *field = hke_geo_field(rotation_angle_text_field))
      field->KOI_update_to_format_type_font_formatter(KOT_INPUT_FORMAT_NUMBER, nullptr, angle_formatter);
    if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper)) {
      stepper->set_HK_formatter(angle_formatter);
      stepper->set_HK_value_type(KOF_make_unit(201, 8));
      stepper->set_HK_value_wraps(1);
      stepper->set_HK_increment(0.017453292519943295);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(6.283185307179586);
    }
  }
  if (subtype_popup) {
    if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(subtype_popup)) {
      popup->set_HK_popup_option(0);
      popup->set_HK_delegate(this);
    }
  }
  if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup)) popup->set_HK_delegate(this);
}

void HKE_Graphic_Geometry_Editor::HKE_clear_host_view() {
  HKE_Graphic_Editor::HKE_clear_host_view();
  if (edit_menu) edit_menu->HKE_clear_host_view();
}

void HKE_Graphic_Geometry_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  if (edit_menu) edit_menu->HKE_collect_key_views(list);
  for (ZQ_Root *view : {minimum_x_text_field, minimum_y_text_field, width_text_field, height_text_field,
                        maximum_x_text_field, maximum_y_text_field, rotation_angle_text_field})
    HKE_append_key_view(list, view);
}

void HKE_Graphic_Geometry_Editor::HKE_build_tabs() {
  editor_information = get_HKE_editor_information();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!tab_host) return;
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  const struct {
    const char *title;
    const char *selector;
  } tabs[] = {
      {"Graphic", "KOT_show_main_tab:"},      {"Program", "HKE_show_program_tab:"},
      {"Effects", "HKE_show_effects_tab:"},   {"Network", "HKE_show_network_tab:"},
      {"Expert", "HKE_show_expert_tab:"},     {"Parser", "HKE_show_parser_tab:"},
      {"History", "HKE_show_history_tab:"},   {"Dictionary", "HKE_show_dictionary_tab:"},
  };
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide(tab.title);
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.selector));
  }
  ZQ_Ref<KOF_String> metric(KOF_new_string(HKE_METRIC_TEMPLATE_NAME));
  tab_host->HKE_add_tab_template_group_title_selector(metric.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_graphic_tab"));
  tab_host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
}

ZQ_Root *HKE_Graphic_Geometry_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return edit_menu ? edit_menu->KOT_editor_for_registration_name(name) : nullptr;
}

void HKE_Graphic_Geometry_Editor::KOT_broadcast_interface_theme() {
  HKE_Graphic_Editor::KOT_broadcast_interface_theme();
  help_theme = 0;
}

void HKE_Graphic_Geometry_Editor::HKE_begin_change() { HKE_Graphic_Editor::HKE_begin_change(); }

void HKE_Graphic_Geometry_Editor::HKE_end_change() {
  HKE_Graphic_Editor::HKE_end_change();
  if (history_recorded && edit_menu && edit_menu->get_HKE_controls_shown()) edit_menu->HKE_refresh_history_title();
}

void HKE_Graphic_Geometry_Editor::KOT_update_controls() { HKE_Graphic_Editor::KOT_update_controls(); }

void HKE_Graphic_Geometry_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  ZQ_Ref<KOF_String> coordinate(KOF_new_string("Coordinate"));
  ZQ_Ref<KOF_String> selection(KOF_new_string("Selection Layer"));
  ZQ_Ref<KOF_String> overlays(KOF_new_string("Overlays"));
  KOT_update_target_choice_title(coordinate_mapping, coordinate.get());
  KOT_update_target_choice_title(owner_graphic, selection.get());
  KOT_update_target_choice_title(widget, overlays.get());
  HKE_decide_tiling();
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  if (frame_adapter) frame_adapter->HK_bind_to_graphic(graphic);
  if (auto *coder_adapter = dynamic_cast<HK_Frame_Adapter_Interface *>(text_coder)) coder_adapter->HK_bind_to_graphic(graphic);
  applied_rotation_angle = 0;
  if (edit_menu) edit_menu->HKE_attach_to_host_editor(this);
}

void HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic() {
  if (edit_menu) edit_menu->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Graphic_Geometry_Editor::KOT_release_edit_part() {
  if (edit_menu) edit_menu->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Graphic_Geometry_Editor::KOT_reattach_to_graphic() { HKE_Graphic_Editor::KOT_reattach_to_graphic(); }

void HKE_Graphic_Geometry_Editor::HKE_show_help_tab() {
  KOT_Application_Edit_Object *application = hke_geo_application(get_KOT_user_facility());
  const uint32_t theme = application ? application->get_KOT_interface_theme_type() : 0;
  if (help_theme == 0 || theme != help_theme) HKE_load_help_page();
}

// ---- The metric page ----

void HKE_Graphic_Geometry_Editor::HKE_show_graphic_tab() {
  // 1. Units and tiles.
  KOF_Unit x = {0, 0}, y = {0, 0};
  HK_Position_Readout *readout = hke_geo_unit_scale(owner_graphic);
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  if (readout && readout->x_display_unit.code != 0) {
    x = readout->x_display_unit;
    y = readout->y_display_unit;
  } else if (mapping) {
    x = KOF_Unit{mapping->x_unit.kind, mapping->x_unit.code};
    y = KOF_Unit{mapping->y_unit.kind, mapping->y_unit.code};
  }
  if (x.kind != x_unit.kind || x.code != x_unit.code || y.kind != y_unit.kind || y.code != y_unit.code) {
    x_unit = x;
    y_unit = y;
    HKE_update_tile_state();
    HKE_update_bounds_labels();
  } else if (HKE_update_tile_state()) {
    HKE_update_bounds_labels();
    hke_geo_refresh_navigator(edited_document);
  }
  HKE_fill_coordinate_menu();
  HKE_refresh_layer_ordering();
  HKE_refresh_flip_buttons();
  HKE_refresh_rotation();
  HKE_refresh_is_editing_button();
  HKE_refresh_alternate_edit_button();
  HKE_refresh_shift_edit_button();
  HKE_refresh_subtype_menu();
  HKE_refresh_all_bounds_fields();
  if (edit_menu) edit_menu->KOT_update_controls();
}

// ---- The other tabs ----

uint8_t HKE_Graphic_Geometry_Editor::HKE_show_sub_inspector_tab_sender(uint32_t slot, ZQ_Root *sender) {
  if (KOT_handle_kind_change(sender)) return 0;
  if (!editor_information || slot >= 9) return 0;
  const char *name = k_hke_geometry_editor_names[slot];
  ZQ_Class *cls = nullptr;
  switch (slot) {
    case k_hke_geo_slot_program: cls = editor_information->get_KOT_fetch_editor_class(); break;
    case k_hke_geo_slot_network: cls = editor_information->get_KOT_network_editor_class(); break;
    case k_hke_geo_slot_expert: cls = editor_information->get_KOT_expert_editor_class(); break;
    case k_hke_geo_slot_parser: cls = editor_information->get_KOT_parser_editor_class(); break;
    case k_hke_geo_slot_history: cls = editor_information->get_KOT_history_editor_class(); break;
    case k_hke_geo_slot_dictionary: cls = editor_information->get_KOT_dictionary_editor_class(); break;
    case k_hke_geo_slot_effects: cls = editor_information->get_KOT_effects_editor_class(); break;
    default: break;
  }
  if (!cls) cls = KOF_class_from_name(name);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Editor *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, owner)) : nullptr;
  if (!editor) {
    // The tab's inspector is not loaded: nothing is shown in it.
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
        ZQ_SEL("HKE_show_sub_inspector_tab:sender:"), this,
        KOF_C_String{name, uint32_t(std::char_traits<char>::length(name))});
    return 0;
  }
  if (slot == k_hke_geo_slot_effects) {
    if (auto *effects = dynamic_cast<HKE_Graphic_Editor *>(editor)) effects->set_HKE_edit_scope(0);
  }
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  kind_change_in_progress = 0;
  return 1;
}

void HKE_Graphic_Geometry_Editor::HKE_show_program_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_program, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_effects_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_effects, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_network_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_network, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_expert_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_expert, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_parser_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_parser, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_history_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_history, sender); }
void HKE_Graphic_Geometry_Editor::HKE_show_dictionary_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(k_hke_geo_slot_dictionary, sender); }

// ---- Pop-up and stepper delegate ----

void HKE_Graphic_Geometry_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (!sender) return;
  if (hke_geo_is(sender, subtype_popup)) {
    HKE_fill_subtype_menu();
    return;
  }
  if (hke_geo_is(sender, coordinate_index_popup)) {
    HKE_title_coordinate_menu();
    return;
  }
  ZQ_Root *const steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                                maximum_y_stepper, width_stepper,     height_stepper};
  for (uint32_t kind = 0; kind < 6; ++kind)
    if (hke_geo_is(sender, steppers[kind])) HKE_configure_bounds_stepper(kind);
}

uint8_t HKE_Graphic_Geometry_Editor::HKE_popup_should_select_item(ZQ_Root *, ZQ_Root *) { return 1; }

// ---- Coordinate index ----

namespace {

// The subcoordinates a draw part offers: present (non-nil) or not, in order.
std::vector<HK_Coordinate_Mapping *> hke_geo_subcoordinates(KOT_Graphic_Master *owner) {
  std::vector<HK_Coordinate_Mapping *> mappings;
  KOT_Graphic_Draw *draw = owner ? owner->get_HK_draw_part() : nullptr;
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(draw)) {
    KOF_Object_Array *list = multiple->get_HK_subcoordinates();
    for (uint32_t i = 0; list && i < list->length; ++i)
      mappings.push_back(dynamic_cast<HK_Coordinate_Mapping *>(static_cast<ZQ_Root *>(list->elements[i])));
  } else if (auto *single = dynamic_cast<HK_Subcoordinate_Interface *>(draw)) {
    mappings.push_back(single->HK_subcoordinate_at_index(0));
  }
  return mappings;
}

}  // namespace

void HKE_Graphic_Geometry_Editor::HKE_fill_coordinate_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup);
  if (!popup) return;
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  const int32_t current = draw ? draw->get_HK_subcoordinate_index() : -1;
  popup->HK_remove_all_items();
  uint32_t enabled = 0;
  for (uint32_t i = 0; i < mappings.size(); ++i) {
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide(std::to_string(i + 1));
    HK_Control_Item *item = popup->HK_add_item_with_title(title.get());
    if (!item) continue;
    item->set_HK_qualifier_enabled(mappings[i] ? 1 : 0);
    if (mappings[i]) ++enabled;
  }
  popup->HK_select_item_at_index(current < 0 ? 0xFFFFFFFFu : uint32_t(current));
  popup->set_HK_control_enabled(enabled > 1 ? 1 : 0);
}

void HKE_Graphic_Geometry_Editor::HKE_title_coordinate_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup);
  if (!popup) return;
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  if (popup->get_HK_item_count() != mappings.size()) HKE_fill_coordinate_menu();
  for (uint32_t i = 0; i < mappings.size(); ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    if (!item || !item->get_HK_title()) continue;
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide("Y Axis #" + std::to_string(i + 1));
    item->get_HK_title()->KOF_widestring_copy_from(title.get());
    item->set_HK_qualifier_enabled(mappings[i] ? 1 : 0);
  }
}

void HKE_Graphic_Geometry_Editor::HKE_coordinate_chosen(ZQ_Root *sender) {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(sender ? sender : coordinate_index_popup);
  if (!popup) return;
  const uint32_t k = popup->get_HK_selected_index();
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  if (k >= mappings.size() || !mappings[k]) return;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (!draw) return;
  history_type = k_hke_geo_history_coordinate;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Coordinate Change");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  draw->set_HK_subcoordinate_index(int32_t(k));
  draw->set_HK_coordinate_mapping(mappings[k]);
  coordinate_mapping = reinterpret_cast<ZQ_Root *>(mappings[k]);
  HKE_end_change();
  HKE_fill_coordinate_menu();
}

void HKE_Graphic_Geometry_Editor::HKE_clear_coordinate_index() {
  if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup))
    popup->HK_select_item_at_index(0xFFFFFFFFu);
}

// ---- Rotation and flips ----

void HKE_Graphic_Geometry_Editor::HKE_refresh_rotation() {
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const double angle = edit ? edit->get_HK_rotation_angle() : 0;
  applied_rotation_angle = angle;
  const bool enabled = !(source_part && source_part->get_KOT_arranger()) && edit_part &&
                       edit_part->get_KOT_is_geometry_editable();
  if (auto *dial = hke_geo_as<HK_Dial_Behavior>(rotation_angle_dial)) {
    dial->HK_update_angle(angle);
    dial->set_HK_control_enabled(enabled ? 1 : 0);
  }
  if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper)) {
    stepper->set_HK_control_value(angle);
    stepper->set_HK_control_enabled(enabled ? 1 : 0);
  }
  if (KOI_Text_Field *field = hke_geo_field(rotation_angle_text_field)) {
    field->KOI_update_to_double_value(angle);
    field->set_KOI_is_enabled(enabled ? 1 : 0);
  }
}

void HKE_Graphic_Geometry_Editor::HKE_rotation_changed(ZQ_Root *sender) {
  if (!sender) return;
  auto *dial = hke_geo_is(sender, rotation_angle_dial) ? hke_geo_as<HK_Dial_Behavior>(sender) : nullptr;
  auto *stepper = hke_geo_is(sender, rotation_angle_stepper) ? hke_geo_as<HK_Stepper_Behavior>(sender) : nullptr;
  KOI_Text_Field *field = sender == rotation_angle_text_field ? hke_geo_field(sender) : nullptr;
  if (!dial && !stepper && !field) return;
  const double v = dial ? dial->get_HK_angle() : stepper ? stepper->get_HK_control_value() : field->KOI_double_value();
  if (!std::isfinite(v) || (field && hke_geo_formatter_status(field->get_KOI_formatter()) >= KOT_VALIDATION_INVALID)) {
    hke_geo_report(get_KOT_user_facility(), "The rotation angle must be a valid decimal number in unit of degrees.\n",
                   rotation_angle_text_field);
    HKE_refresh_rotation();
    return;
  }
  bool press = true, release = true;
  if (dial || stepper) {
    const uint32_t kind = dial ? dial->get_HK_event_kind() : stepper->get_HK_event_kind();
    press = hke_geo_is_press(kind);
    release = hke_geo_is_release(kind);
  }
  if (!continuous_stroke_change) {
    if (bounds_part) {
      const KOT_Rectangle frame = bounds_part->get_KOT_frame_rectangle();
      rotation_center = KOT_Point{(frame.minimum.x + frame.maximum.x) / 2, (frame.minimum.y + frame.maximum.y) / 2};
    }
    history_type = k_hke_geo_history_geometry;
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Rotation");
    history_label->KOF_widestring_copy_from(label.get());
    HKE_begin_change();
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_apply_default_frame();
  }
  if (press && !release) {
    continuous_stroke_change = 1;
    if (edit_part) edit_part->set_KOT_does_show_selection(0);
  } else if (release && continuous_stroke_change) {
    continuous_stroke_change = 0;
    if (edit_part) edit_part->set_KOT_does_show_selection(1);
  }
  auto *other_dial = hke_geo_as<HK_Dial_Behavior>(rotation_angle_dial);
  auto *other_stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper);
  KOI_Text_Field *other_field = hke_geo_field(rotation_angle_text_field);
  if (other_dial && !dial) other_dial->HK_update_angle(v);
  if (other_stepper && !stepper) other_stepper->set_HK_control_value(v);
  if (other_field && !field) other_field->KOI_update_to_double_value(v);
  if (v != applied_rotation_angle || std::isnan(applied_rotation_angle)) {
    if (frame_adapter) frame_adapter->HK_adapter_rotate_in_view_about_by(rotation_center, v - applied_rotation_angle);
  }
  applied_rotation_angle = v;
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(v);
  HKE_end_change();
  HKE_refresh_all_bounds_fields();
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_flip_buttons() {
  if (!flip_horizontally_button) return;
  const bool enabled = !(source_part && source_part->get_KOT_arranger()) && edit_part &&
                       edit_part->get_KOT_is_geometry_editable();
  hke_geo_enable(flip_horizontally_button, enabled);
  hke_geo_enable(flip_vertically_button, enabled);
}

void HKE_Graphic_Geometry_Editor::HKE_flip_pressed(ZQ_Root *sender) {
  const bool horizontal = hke_geo_is(sender, flip_horizontally_button);
  if (!horizontal && !hke_geo_is(sender, flip_vertically_button)) return;
  history_type = k_hke_geo_history_geometry;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Flip");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_apply_default_frame();
  if (frame_adapter) {
    if (horizontal) frame_adapter->HK_adapter_flip_horizontally();
    else frame_adapter->HK_adapter_flip_vertically();
  }
  HKE_end_change();
}

void HKE_Graphic_Geometry_Editor::HKE_reverse_path_pressed(ZQ_Root *) {
  history_type = k_hke_geo_history_geometry;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Path Direction");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  if (source_part) source_part->KOT_reverse_path_direction();
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

// ---- Editing flags and subtype ----

void HKE_Graphic_Geometry_Editor::HKE_refresh_is_editing_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(is_editing_button);
  if (!button) return;
  button->HK_update_state(edit_part && edit_part->get_KOT_is_tracking() ? 1 : 0);
  button->set_HK_control_enabled(1);
}

void HKE_Graphic_Geometry_Editor::HKE_is_editing_pressed(ZQ_Root *sender) {
  if (!edit_part) return;
  ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
  if (!edit_part->KOT_describe_missing_edit_capability_event(message.get(), nullptr)) {
    HK_Control_Qualifier *button = hke_geo_behaviour(sender ? sender : is_editing_button);
    auto *alert = button ? dynamic_cast<KOT_Alert_Selector *>(button->HK_alert_selector_with_kind(1)) : nullptr;
    if (alert) {
      alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_alert_dismissed:"));
      hke_geo_set_wide(&alert->title_string, "Can Not Edit");
      ZQ_RELEASE(alert->message_string);
      alert->message_string = (new KOF_Widestring)->KOF_init_from_utf8(message->KOF_utf8_value());
      hke_geo_set_wide(&alert->first_button_title, "OK");
      hke_geo_set_wide(&alert->second_button_title, nullptr);
      hke_geo_set_wide(&alert->third_button_title, nullptr);
      alert->HK_run_for_control(button);
    }
    HKE_refresh_is_editing_button();
    return;
  }
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(owner_graphic ? owner_graphic->get_KOT_edit_part() : nullptr);
  if (!layer_edit) return;
  layer_edit->HK_ensure_edit_helpers();
  if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_edit_selection(nullptr);
}

void HKE_Graphic_Geometry_Editor::HKE_alert_dismissed(ZQ_Root *answer) {
  if (answer) answer->KOF_release();
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_alternate_edit_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(does_force_alternate_edit_button);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) button->HK_update_state(edit->get_HK_does_force_alternate_edit());
}

void HKE_Graphic_Geometry_Editor::HKE_alternate_edit_pressed(ZQ_Root *sender) {
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) edit->set_HK_does_force_alternate_edit(button->get_HK_state());
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_shift_edit_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(does_force_shift_edit_button);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) button->HK_update_state(edit->get_HK_does_force_shift_edit());
}

void HKE_Graphic_Geometry_Editor::HKE_shift_edit_pressed(ZQ_Root *sender) {
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) edit->set_HK_does_force_shift_edit(button->get_HK_state());
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_subtype_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(subtype_popup);
  if (popup && edit_part) popup->HK_select_item_at_index(edit_part->get_KOT_editor_variant());
}

void HKE_Graphic_Geometry_Editor::HKE_subtype_chosen(ZQ_Root *sender) {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(sender ? sender : subtype_popup);
  if (!popup || !edit_part) return;
  const uint32_t k = popup->get_HK_selected_index();
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Subtype");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  edit_part->set_KOT_editor_variant(k);
  HKE_end_change();
  edit_part->KOT_show_in_inspector(owner);
}

// ---- Help ----

// The help file's name for the edited graphic's kind and variant
// ("HKB_Circle", "HKB_Circle_2"); the kind name alone in `kind_name`.
static std::string hke_geo_help_file_name(KOT_Graphic_Edit *edit_part, std::string *kind_name) {
  HK_Kind_Descriptor *descriptor = hke_geo_kind_descriptor(edit_part);
  KOF_String *image_name = descriptor ? descriptor->get_HK_selection_image_name() : nullptr;
  const std::string kind = image_name ? KOF_text(image_name) : std::string();
  if (kind_name) *kind_name = kind;
  const uint32_t variant = edit_part ? edit_part->get_KOT_editor_variant() : 0;
  return variant != 0 && !kind.empty() ? kind + "_" + std::to_string(variant) : kind;
}

void HKE_Graphic_Geometry_Editor::HKE_load_help_page() {
  std::string kind;
  const std::string name = hke_geo_help_file_name(edit_part, &kind);
  KOT_Bundle_Loader *loader = tab_host ? tab_host->get_HKE_template_bundle() : nullptr;
  std::string path = hke_geo_help_path(loader, name);
  if (path.empty()) path = hke_geo_help_path(loader, "Generic");
  if (path.empty())
    hke_geo_print("The help file named: " + kind + " does not exist.\n");
  KOT_Application_Edit_Object *application = hke_geo_application(get_KOT_user_facility());
  const uint32_t theme = application ? application->get_KOT_interface_theme_type() : 0;
  std::string body = "The help file does not exist.";
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    body = contents.str();
  }
  const std::string page = HKE_help_page_text(body, theme);
  if (auto *web = dynamic_cast<KOI_Web_View *>(help_webview)) {
    ZQ_Ref<KOF_String> text(KOF_new_string(page));
    web->KOI_update_to_string(text.get());
  }
  help_theme = theme;
}

// ---- Bounds fields and tiles ----

void HKE_Graphic_Geometry_Editor::HKE_decide_tiling() {
  is_tiled = 0;
  uint32_t mode = 0;
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  const bool page_mapping = !mapping || dynamic_cast<HK_Page_Point_Mapping *>(mapping) ||
                            reinterpret_cast<ZQ_Root *>(mapping->page_point_mapping) == reinterpret_cast<ZQ_Root *>(mapping);
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  if (page_mapping && info && (info->get_KOT_variant() == 2 || info->get_KOT_variant() == 3)) {
    is_tiled = 1;
    mode = info->get_KOT_tile_mapping_mode();
  }
  if (mode != tile_coordinate_mode) tile_coordinate_mode = 101;
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_all_bounds_fields() { HKE_refresh_bounds_fields(0xFFFFFFFFu); }

void HKE_Graphic_Geometry_Editor::HKE_refresh_bounds_fields(uint32_t mask) {
  if (!bounds_part) return;
  const bool editable = edit_part && edit_part->get_KOT_is_geometry_editable();
  const KOT_Rectangle reference = bounds_part->get_KOT_reference_rectangle();
  KOT_Point min = reference.minimum, max = reference.maximum;
  KOT_Point size = {max.x - min.x, max.y - min.y};
  if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE) {
    if (KOT_Print_Info *info = hke_geo_print_info(edited_document)) {
      min = KOT_point_in_tile(info, min.x, min.y);
      max = KOT_point_in_tile(info, max.x, max.y);
    }
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  min = {min.x / scale.x, min.y / scale.y};
  max = {max.x / scale.x, max.y / scale.y};
  size = {size.x / scale.x, size.y / scale.y};
  const double values[6] = {min.x, min.y, max.x, max.y, size.x, size.y};
  ZQ_Root *const steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                                maximum_y_stepper, width_stepper,     height_stepper};
  ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                              maximum_y_text_field, width_text_field,     height_text_field};
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!(mask & (1u << kind))) continue;
    if (KOI_Text_Field *field = hke_geo_field(fields[kind])) {
      field->KOI_update_to_double_value(values[kind]);
      field->set_KOI_is_enabled(editable ? 1 : 0);
    }
    if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind])) {
      const bool x = hke_geo_is_x_kind(kind);
      stepper->set_HK_value_type(x ? x_unit : y_unit);
      stepper->set_HK_increment(x ? scale.x_step : scale.y_step);
      stepper->set_HK_control_value(values[kind]);
      stepper->set_HK_control_enabled(editable ? 1 : 0);
    }
  }
}

void HKE_Graphic_Geometry_Editor::HKE_configure_bounds_stepper(uint32_t kind) {
  if (kind >= 4) return;
  ZQ_Root *const steppers[4] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper, maximum_y_stepper};
  auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind]);
  if (!stepper) return;
  const bool x = hke_geo_is_x_kind(kind);
  const int32_t corner = kind < 2 ? lower_left_tile : upper_right_tile;
  stepper->set_HK_value_type(x ? x_unit : y_unit);
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  if (tile_coordinate_mode != HKE_TILE_LOCAL_MODE || corner == HKE_TILE_OFF || !info) {
    stepper->set_HK_control_minimum(-HK_Control_Qualifier::HK_no_value());
    stepper->set_HK_control_maximum(HK_Control_Qualifier::HK_no_value());
    return;
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Point tile = info->get_KOT_tile_size();
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(x ? tile.x / scale.x : tile.y / scale.y);
}

uint8_t HKE_Graphic_Geometry_Editor::HKE_update_tile_state() {
  int32_t ll = HKE_TILE_OFF, ul = HKE_TILE_OFF, ur = HKE_TILE_OFF, lr = HKE_TILE_OFF;
  uint32_t mode = 0;
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  if (is_tiled && info && bounds_part) {
    mode = info->get_KOT_tile_mapping_mode();
    const KOT_Rectangle r = bounds_part->get_KOT_reference_rectangle();
    ll = int32_t(KOT_tile_index_at_point(info, r.minimum.x, r.minimum.y));
    lr = int32_t(KOT_tile_index_at_point(info, r.maximum.x, r.minimum.y));
    ur = int32_t(KOT_tile_index_at_point(info, r.maximum.x, r.maximum.y));
    ul = int32_t(KOT_tile_index_at_point(info, r.minimum.x, r.maximum.y));
  } else {
    KOT_Rectangle v = {{0, 0}, {0, 0}};
    auto *view = dynamic_cast<KOT_View_Master *>(widget);
    if (KOT_Coordinate_Layer *layer = view ? view->get_KOT_coordinate_layer() : nullptr) v = layer->get_KOT_view_rectangle();
    const KOT_Rectangle f = bounds_part ? bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{{0, 0}, {0, 0}};
    auto outside = [](double value, double low, double high) { return value < low || value > high; };
    const bool left_off = outside(f.minimum.x, v.minimum.x, v.maximum.x);
    const bool right_off = outside(f.maximum.x, v.minimum.x, v.maximum.x);
    const bool bottom_off = outside(f.minimum.y, v.minimum.y, v.maximum.y);
    const bool top_off = outside(f.maximum.y, v.minimum.y, v.maximum.y);
    ll = left_off || bottom_off ? HKE_TILE_OFF : 0;
    ul = left_off || top_off ? HKE_TILE_OFF : 0;
    ur = right_off || top_off ? HKE_TILE_OFF : 0;
    lr = bottom_off || right_off ? HKE_TILE_OFF : 0;
  }
  if (ll == lower_left_tile && ul == upper_left_tile && ur == upper_right_tile && lr == lower_right_tile &&
      mode == tile_coordinate_mode)
    return 0;
  lower_left_tile = ll;
  upper_left_tile = ul;
  upper_right_tile = ur;
  lower_right_tile = lr;
  tile_coordinate_mode = mode;
  return 1;
}

void HKE_Graphic_Geometry_Editor::HKE_update_bounds_labels() {
  ZQ_Root *const labels[6] = {minimum_x_label, minimum_y_label, maximum_x_label,
                              maximum_y_label, width_label,     height_label};
  const int32_t corners[6][2] = {
      {lower_left_tile, upper_left_tile},   {lower_left_tile, lower_right_tile},
      {lower_right_tile, upper_right_tile}, {upper_left_tile, upper_right_tile},
      {lower_right_tile, upper_right_tile}, {upper_left_tile, upper_right_tile},
  };
  static KOF_Units *units = static_cast<KOF_Units *>((new KOF_Units)->KOF_init());
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!labels[kind]) continue;
    const KOF_Unit unit = hke_geo_is_x_kind(kind) ? x_unit : y_unit;
    std::string symbol;
    if (unit.code != 0) {
      ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
      units->KOF_append_unit_symbol_unit(wide.get(), unit);
      symbol = wide->KOF_utf8_value();
    }
    const std::string text = HKE_bounds_label_text(kind, corners[kind][0], corners[kind][1], is_tiled != 0,
                                                   tile_coordinate_mode, symbol);
    hke_geo_set_label_text(labels[kind], text, unit.code != 0 ? 0 : 3);
  }
}

namespace {

// The sender's kind among the six bounds fields and steppers; 6 when none.
struct HKE_Geo_Sender {
  uint32_t kind = 6;
  bool is_stepper = false;
};

}  // namespace

static HKE_Geo_Sender hke_geo_bounds_sender(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *sender) {
  ZQ_Root *const steppers[6] = {editor->minimum_x_stepper, editor->minimum_y_stepper, editor->maximum_x_stepper,
                                editor->maximum_y_stepper, editor->width_stepper,     editor->height_stepper};
  ZQ_Root *const fields[6] = {editor->minimum_x_text_field, editor->minimum_y_text_field,
                              editor->maximum_x_text_field, editor->maximum_y_text_field,
                              editor->width_text_field,     editor->height_text_field};
  HKE_Geo_Sender found;
  if (!sender) return found;
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (fields[kind] && sender == fields[kind]) return HKE_Geo_Sender{kind, false};
    if (hke_geo_is(sender, steppers[kind])) return HKE_Geo_Sender{kind, true};
  }
  return found;
}

namespace {

const char *const k_hke_geo_edge_errors[4] = {
    "The x minimum must be a valid decimal number.\n", "The y minimum must be a valid decimal number.\n",
    "The x maximum must be a valid decimal number.\n", "The y maximum must be a valid decimal number.\n"};

}  // namespace

// Reads a bounds sender's value and press state; answers false (after the
// report and the field's restore) when the value is not usable.
static bool hke_geo_read_bounds_sender(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *sender, const HKE_Geo_Sender &s,
                                       const char *message, double *value, bool *press, bool *release,
                                       ZQ_Root *report_field) {
  uint32_t status = 0;
  bool bad = false;
  if (s.is_stepper) {
    auto *stepper = hke_geo_as<HK_Stepper_Behavior>(sender);
    *value = stepper ? stepper->get_HK_control_value() : NAN;
    status = stepper ? stepper->get_HK_change_kind() : 0;
    const uint32_t kind = stepper ? stepper->get_HK_event_kind() : 0;
    *press = hke_geo_is_press(kind);
    *release = hke_geo_is_release(kind);
  } else {
    KOI_Text_Field *field = hke_geo_field(sender);
    *value = field ? field->KOI_double_value() : NAN;
    status = field ? hke_geo_formatter_status(field->get_KOI_formatter()) : 0;
    *press = *release = true;
    bad = !std::isfinite(*value);
  }
  if (bad || (status != 0 && status != 101)) {
    hke_geo_report(editor->get_KOT_user_facility(), message, report_field);
    editor->HKE_refresh_bounds_fields(1u << s.kind);
    return false;
  }
  return true;
}

// The reference rectangle as the fields show it (tile-local in tile mode
// 2, in user units): what a field the template lacks stands for.
static KOT_Rectangle hke_geo_shown_reference(HKE_Graphic_Geometry_Editor *editor) {
  if (!editor->bounds_part) return KOT_Rectangle{};
  const KOT_Rectangle reference = editor->bounds_part->get_KOT_reference_rectangle();
  KOT_Point min = reference.minimum, max = reference.maximum;
  if (editor->tile_coordinate_mode == HKE_TILE_LOCAL_MODE) {
    if (KOT_Print_Info *info = hke_geo_print_info(editor->edited_document)) {
      min = KOT_point_in_tile(info, min.x, min.y);
      max = KOT_point_in_tile(info, max.x, max.y);
    }
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(editor->owner_graphic);
  return KOT_Rectangle{{min.x / scale.x, min.y / scale.y}, {max.x / scale.x, max.y / scale.y}};
}

// Steps shared by the edge and size changes: one history entry per drag
// (at its first step), the new frame, the refresh and, when a corner's
// tile or visibility changed, the relabelling.
static void hke_geo_commit_frame(HKE_Graphic_Geometry_Editor *editor, KOT_Rectangle frame, bool press, bool release,
                                 ZQ_Root *sender, const HKE_Geo_Sender &s) {
  if (!editor->continuous_stroke_change) {
    editor->history_type = k_hke_geo_history_geometry;
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Reference Bounds");
    editor->history_label->KOF_widestring_copy_from(label.get());
    editor->HKE_begin_change();
  }
  KOT_Graphic_Edit *edit = editor->edit_part;
  if (press && !release) {
    editor->continuous_stroke_change = 1;
    if (edit) edit->set_KOT_does_show_selection(0);
  } else if (release && editor->continuous_stroke_change) {
    editor->continuous_stroke_change = 0;
    if (edit) edit->set_KOT_does_show_selection(1);
  }
  if (editor->frame_adapter) editor->frame_adapter->HK_adapter_set_frame(frame);
  editor->HKE_end_change();
  editor->HKE_refresh_all_bounds_fields();
  if (!editor->HKE_update_tile_state()) return;
  editor->HKE_update_bounds_labels();
  if (s.is_stepper) editor->HKE_configure_bounds_stepper(s.kind);
  HK_Control_Qualifier *stepper = s.is_stepper ? hke_geo_behaviour(sender) : nullptr;
  auto *panel = dynamic_cast<KOT_Selector_Panel *>(stepper ? stepper->get_HK_pending_selector() : nullptr);
  if (panel) {
    panel->KOT_update_labels();
    const bool x = hke_geo_is_x_kind(s.kind);
    const char *message = editor->is_tiled ? (x ? " The x tile index changed." : " The y tile index changed.")
                                           : (x ? " The x value visibility changed." : " The y value visibility changed.");
    ZQ_Ref<KOF_Widestring> text = hke_geo_wide(message);
    if (panel->KOF_responds_to_selector(ZQ_SEL("HK_set_selector_message:")))
      panel->KOF_perform_selector_with_object(ZQ_SEL("HK_set_selector_message:"), text.get());
  }
  hke_geo_refresh_navigator(editor->edited_document);
}

void HKE_Graphic_Geometry_Editor::HKE_minimum_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  if (s.kind > HKE_BOUNDS_MIN_Y) return;
  ZQ_Root *const report_fields[2] = {minimum_x_text_field, minimum_y_text_field};
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s, k_hke_geo_edge_errors[s.kind], &v, &press, &release,
                                  report_fields[s.kind]))
    return;
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  KOT_Point changed = s.kind == HKE_BOUNDS_MIN_X ? KOT_Point{v, hke_geo_field_value(minimum_y_text_field, shown.minimum.y)}
                                                 : KOT_Point{hke_geo_field_value(minimum_x_text_field, shown.minimum.x), v};
  changed = {changed.x * scale.x, changed.y * scale.y};
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  const bool local = tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info;
  if (local && lower_left_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&changed, uint32_t(lower_left_tile), info);
  KOT_Point opposite;
  if (maximum_x_text_field && maximum_y_text_field) {
    opposite = {hke_geo_field_value(maximum_x_text_field) * scale.x, hke_geo_field_value(maximum_y_text_field) * scale.y};
    if (local && upper_right_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&opposite, uint32_t(upper_right_tile), info);
  } else {
    opposite = {changed.x + hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x) * scale.x,
                changed.y + hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) * scale.y};
  }
  const KOT_Rectangle frame = {{std::fmin(changed.x, opposite.x), std::fmin(changed.y, opposite.y)},
                               {std::fmax(changed.x, opposite.x), std::fmax(changed.y, opposite.y)}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

void HKE_Graphic_Geometry_Editor::HKE_maximum_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  if (s.kind != HKE_BOUNDS_MAX_X && s.kind != HKE_BOUNDS_MAX_Y) return;
  ZQ_Root *report_field = s.kind == HKE_BOUNDS_MAX_X ? maximum_x_text_field : maximum_y_text_field;
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s, k_hke_geo_edge_errors[s.kind], &v, &press, &release, report_field))
    return;
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  KOT_Point changed = s.kind == HKE_BOUNDS_MAX_X ? KOT_Point{v, hke_geo_field_value(maximum_y_text_field, shown.maximum.y)}
                                                 : KOT_Point{hke_geo_field_value(maximum_x_text_field, shown.maximum.x), v};
  changed = {changed.x * scale.x, changed.y * scale.y};
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  const bool local = tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info;
  if (local && upper_right_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&changed, uint32_t(upper_right_tile), info);
  KOT_Point opposite;
  if (minimum_x_text_field && minimum_y_text_field) {
    opposite = {hke_geo_field_value(minimum_x_text_field) * scale.x, hke_geo_field_value(minimum_y_text_field) * scale.y};
    if (local && lower_left_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&opposite, uint32_t(lower_left_tile), info);
  } else {
    opposite = {changed.x - hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x) * scale.x,
                changed.y - hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) * scale.y};
  }
  const KOT_Rectangle frame = {{std::fmin(changed.x, opposite.x), std::fmin(changed.y, opposite.y)},
                               {std::fmax(changed.x, opposite.x), std::fmax(changed.y, opposite.y)}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

void HKE_Graphic_Geometry_Editor::HKE_size_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  if (s.kind != HKE_BOUNDS_WIDTH && s.kind != HKE_BOUNDS_HEIGHT) return;
  const bool width_sender = s.kind == HKE_BOUNDS_WIDTH;
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s,
                                  width_sender ? "The width must be a valid positive decimal number.\n"
                                               : "The height must be a valid positive decimal number.\n",
                                  &v, &press, &release, width_sender ? width_text_field : height_text_field))
    return;
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  double width = (width_sender ? v : hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x)) * scale.x;
  double height = (width_sender ? hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) : v) * scale.y;
  const KOT_Rectangle reference = bounds_part ? bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const uint32_t aspect = edit ? edit->get_HK_maintain_aspect_type() : 0;
  if (!HKE_apply_aspect_mode(aspect, width_sender, reference.maximum.x - reference.minimum.x,
                             reference.maximum.y - reference.minimum.y, &width, &height)) {
    HKE_refresh_all_bounds_fields();
    return;
  }
  KOT_Point min = reference.minimum;
  if (minimum_x_text_field && minimum_y_text_field) {
    min = {hke_geo_field_value(minimum_x_text_field) * scale.x, hke_geo_field_value(minimum_y_text_field) * scale.y};
    KOT_Print_Info *info = hke_geo_print_info(edited_document);
    if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info && lower_left_tile != HKE_TILE_OFF)
      KOT_move_point_into_tile(&min, uint32_t(lower_left_tile), info);
  }
  const KOT_Rectangle frame = {min, {min.x + width, min.y + height}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

uint8_t HKE_Graphic_Geometry_Editor::HKE_validate_bounds_fields(ZQ_Root *sender) {
  ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                              maximum_y_text_field, width_text_field,     height_text_field};
  HKE_Bounds_Entry entry;
  for (uint32_t kind = 0; kind < 6; ++kind) {
    entry.present[kind] = fields[kind] != nullptr;
    entry.value[kind] = fields[kind] ? hke_geo_field_value(fields[kind]) : 0;
  }
  uint32_t failing = 0;
  const std::string message = HKE_bounds_problems(entry, &failing);
  if (message.empty()) return 0;
  ZQ_Root *at = nullptr;
  const KOT_Rectangle reference = bounds_part ? bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
  const double current[6] = {reference.minimum.x, reference.minimum.y, reference.maximum.x, reference.maximum.y,
                             reference.maximum.x - reference.minimum.x, reference.maximum.y - reference.minimum.y};
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!(failing & (1u << kind))) continue;
    at = fields[kind];
    if (fields[kind] == sender && !std::isfinite(entry.value[kind])) {
      if (KOI_Text_Field *field = hke_geo_field(sender)) field->KOI_update_to_double_value(current[kind]);
    }
  }
  for (uint32_t kind = 0; kind < 6; ++kind)
    if ((failing & (1u << kind)) && fields[kind] == sender) at = sender;
  hke_geo_report(get_KOT_user_facility(), message, at);
  return 1;
}

namespace {

// A bounds control's kind and validator: the six fields (their formatter),
// then the six steppers (their behaviour's formatter).
struct HKE_Geo_Validated {
  uint32_t kind = 6;
  ZQ_Root *validator = nullptr;
};

}  // namespace

static HKE_Geo_Validated hke_geo_validated(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *control) {
  HKE_Geo_Validated found;
  const HKE_Geo_Sender s = hke_geo_bounds_sender(editor, control);
  if (s.kind >= 6) return found;
  found.kind = s.kind;
  if (s.is_stepper) {
    HK_Control_Qualifier *stepper = hke_geo_behaviour(control);
    found.validator = stepper ? stepper->get_HK_formatter() : nullptr;
  } else if (KOI_Text_Field *field = hke_geo_field(control)) {
    found.validator = field->get_KOI_formatter();
  }
  return found;
}

namespace {

// Checks a value typed into a bounds control: 0 fine, 101 a warning (off
// the tile, or beyond 16000 points), 201 not a number.
uint32_t hke_geo_check_value(HKE_Graphic_Geometry_Editor *editor, uint32_t kind, double v) {
  if (!std::isfinite(v)) return KOT_VALIDATION_INVALID;
  const HKE_Geo_Scale scale = hke_geo_scale_of(editor->owner_graphic);
  if (scale.present) v *= hke_geo_is_x_kind(kind) ? scale.x : scale.y;
  KOT_Print_Info *info = hke_geo_print_info(editor->edited_document);
  if (editor->tile_coordinate_mode == HKE_TILE_LOCAL_MODE && kind < 4 && info) {
    const KOT_Point tile = info->get_KOT_tile_size();
    if (v < 0 || v > (hke_geo_is_x_kind(kind) ? tile.x : tile.y)) return 101;
  }
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(editor->coordinate_mapping);
  KOG_Point point = {v, v};
  if (kind < 4) {
    if (mapping) mapping->HK_point_to_view(&point);
    const double m = hke_geo_is_x_kind(kind) ? point.x : point.y;
    if (std::isnan(m)) return KOT_VALIDATION_INVALID;
    return m < -HKE_BOUNDS_STEPPER_LIMIT || m > HKE_BOUNDS_STEPPER_LIMIT ? 101 : 0;
  }
  if (mapping) mapping->HK_scale_size_to_view(&point);
  const double m = kind == HKE_BOUNDS_WIDTH ? point.x : point.y;
  if (!(m >= 0)) return KOT_VALIDATION_INVALID;
  return m > HKE_BOUNDS_STEPPER_LIMIT ? 101 : 0;
}

}  // namespace

uint32_t HKE_Graphic_Geometry_Editor::KOT_check_input_control(KOF_Widestring *input, ZQ_Root *control) {
  const HKE_Geo_Validated found = hke_geo_validated(this, control);
  auto *validator = dynamic_cast<KOT_Validator *>(found.validator);
  if (found.kind >= 6 || !validator) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_check_input:control:"), this, KOF_C_String{"The formatter must be assigned.", 30});
    return 0;
  }
  const uint32_t status = hke_geo_formatter_status(found.validator);
  if (status != 0) return status;
  return hke_geo_check_value(this, found.kind, validator->KOT_double_value_of_input(input));
}

void HKE_Graphic_Geometry_Editor::KOT_describe_input_problem_control(KOF_Widestring *message, ZQ_Root *control) {
  if (!message) return;
  const HKE_Geo_Validated found = hke_geo_validated(this, control);
  auto *validator = dynamic_cast<KOT_Validator *>(found.validator);
  auto *formatter = dynamic_cast<KOF_Number_Formatter *>(found.validator);
  std::string text;
  if (found.kind >= 6 || !validator) {
    text = "The formatter is not assigned.";
  } else {
    const double v = validator->KOT_double_value_of_input(formatter ? formatter->get_KOF_result_text() : nullptr);
    const uint32_t status = hke_geo_check_value(this, found.kind, v);
    const bool x = hke_geo_is_x_kind(found.kind);
    KOT_Print_Info *info = hke_geo_print_info(edited_document);
    if (!std::isfinite(v)) {
      text = "The value must be a valid number.";
    } else if (status == 0) {
      text.clear();
    } else if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE && found.kind < 4 && info) {
      static const char *const k_off_tile[4] = {
          "The x minimum is transitioning off the current tile.", "The y minimum is transitioning off the current tile.",
          "The x maximum is transitioning off the current tile.", "The y maximum is transitioning off the current tile."};
      text = k_off_tile[found.kind];
    } else if (found.kind < 4) {
      text = status == KOT_VALIDATION_INVALID
                 ? (x ? "The x value must be a valid number (typically between -16000 to 16000 points)."
                      : "The y value must be a valid number (typically between -16000 to 16000 points).")
                 : (x ? "Recommending that the x value be between -16000 to 16000 points."
                      : "Recommending that the y value be between -16000 to 16000 points.");
    } else if (found.kind == HKE_BOUNDS_WIDTH) {
      text = status == KOT_VALIDATION_INVALID
                 ? "The width must be a valid positive number (typically between 0 to 16000 points)."
                 : "Recommending that the width be between 0 to 16000 points.";
    } else {
      text = status == KOT_VALIDATION_INVALID
                 ? "The height must be a valid positive number (typically between 0 to 16000 points)."
                 : "Recommending that the height be between 0 to 16000 points.";
    }
  }
  if (text.empty()) return;
  ZQ_Ref<KOF_Widestring> wide = hke_geo_wide(text);
  message->KOF_widestring_copy_from(wide.get());
}

// ---- Draw order, lock and draw link ----

namespace {

// The governing container of the edited graphic and its ordered list.
struct HKE_Geo_Container {
  KOT_Graphic_Master *container = nullptr;
  uint32_t kind = k_hke_geo_container_plain;
  HK_Graphic_List *list = nullptr;
};

HKE_Geo_Container hke_geo_container_of(HKE_Graphic_Geometry_Editor *editor) {
  HKE_Geo_Container found;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(editor->edited_object);
  KOT_Graphic_Master *graph = graphic ? graphic->get_KOT_owning_graph() : nullptr;
  if (!graph && editor->owner_graphic) graph = editor->owner_graphic->get_KOT_owning_graph();
  found.container = graph;
  found.kind = graph ? hke_geo_container_kind(graph) : k_hke_geo_container_plain;
  if (found.kind == k_hke_geo_container_plain)
    found.list = editor->owner_graphic ? hke_geo_list_of_part(editor->owner_graphic->get_HK_draw_part()) : nullptr;
  else if (found.kind == k_hke_geo_container_group)
    found.list = hke_geo_list_of_part(found.container->get_KOT_source_part());
  return found;
}

}  // namespace

void HKE_Graphic_Geometry_Editor::HKE_refresh_layer_ordering() {
  const bool locked = edit_part && edit_part->get_KOT_is_locked();
  const bool editable = edit_part && edit_part->get_KOT_is_geometry_editable();
  const bool link = edit_part && edit_part->get_KOT_does_draw_link();
  const HKE_Geo_Container container = hke_geo_container_of(this);
  HKE_Draw_Order order;
  order.container_kind = container.kind;
  order.has_list = container.list != nullptr;
  order.count = container.list ? container.list->get_HK_graphic_count() : 0;
  order.position = draw_part ? draw_part->get_KOT_list_index() : HKE_ORDER_UNASSIGNED;
  if (auto *lock = hke_geo_as<HK_Button_Behavior>(lock_button)) {
    lock->HK_update_state(locked ? 1 : 0);
    lock->set_HK_control_enabled(editable ? 1 : 0);
  }
  if (auto *draw_link = hke_geo_as<HK_Button_Behavior>(draw_link_button)) draw_link->HK_update_state(link ? 1 : 0);
  if (layer_ordering_label) hke_geo_set_label_text(layer_ordering_label, HKE_draw_order_text(order), 3);
  const bool forward = HKE_draw_order_can_move_forward(order, editable);
  const bool backward = HKE_draw_order_can_move_backward(order, editable);
  hke_geo_enable(order_forward_button, forward);
  hke_geo_enable(order_front_button, forward);
  hke_geo_enable(order_backward_button, backward);
  hke_geo_enable(order_back_button, backward);
}

namespace {

// The answer record of an unlock confirmation remembers the container
// kind in its tag.
constexpr uint32_t k_hke_geo_no_confirmation = 0xFFFFFFFFu;

}  // namespace

void HKE_Graphic_Geometry_Editor::HKE_order_button_pressed(ZQ_Root *sender) {
  ZQ_Root *const buttons[6] = {order_forward_button,  order_front_button, order_backward_button,
                               order_back_button,     lock_button,        draw_link_button};
  uint32_t index = 6;
  for (uint32_t i = 0; i < 6; ++i)
    if (hke_geo_is(sender, buttons[i])) index = i;
  if (index >= 6) return;
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  const uint8_t state = button ? button->get_HK_state() : 0;
  const HKE_Geo_Container container = hke_geo_container_of(this);
  const uint32_t g = container.kind;
  if (g != k_hke_geo_container_plain && g != k_hke_geo_container_graph && g != k_hke_geo_container_group) {
    HKE_refresh_layer_ordering();
    return;
  }
  if (index == HKE_ORDER_LOCK && state == 0 && g != k_hke_geo_container_group) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
    bool is_title = false, is_background = false, is_grid = false;
    uint32_t page_index = 0;
    if (g == k_hke_geo_container_graph) {
      auto *graph = dynamic_cast<HK_Graph *>(container.container);
      HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
      is_title = graph_template && graph_template->get_HK_title_graphic() == graphic;
    } else {
      // The page shown, as the document's folder keeps it.
      if (auto *document = dynamic_cast<KOT_Document *>(edited_document)) page_index = document->KOTN_current_page_number();
      auto *page = dynamic_cast<HK_Page_Layer *>(page_layer);
      is_background = page && page->get_HK_standard_background() == graphic;
      is_grid = page && page->get_HK_grid_graph() == graphic;
    }
    const int32_t confirmation = HKE_unlock_confirmation_case(g, page_index, is_background, is_grid, is_title);
    if (confirmation >= 0) {
      auto *alert = button ? dynamic_cast<KOT_Alert_Selector *>(button->HK_alert_selector_with_kind(1)) : nullptr;
      if (alert) {
        alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_unlock_answered:"));
        if (KOT_Answer_Callback *callback = alert->get_KOT_alert_callback()) callback->set_KOT_tag(g);
        hke_geo_set_wide(&alert->title_string, "Unlock");
        hke_geo_set_wide(&alert->message_string, HKE_unlock_confirmation_message(confirmation));
        hke_geo_set_wide(&alert->first_button_title, "Cancel");
        hke_geo_set_wide(&alert->second_button_title, "Unlock");
        hke_geo_set_wide(&alert->third_button_title, nullptr);
        if (alert->HK_run_for_control(button) == 1) return;
      }
    }
  }
  const uint8_t done = g == k_hke_geo_container_group ? HKE_apply_group_order_state(index, state)
                                                      : HKE_apply_layer_order_state(index, state);
  HKE_refresh_layer_ordering();
  if (done) hke_geo_refresh_navigator(edited_document);
}

void HKE_Graphic_Geometry_Editor::HKE_unlock_answered(ZQ_Root *answer) {
  auto *record = dynamic_cast<KOT_Answer_Callback *>(answer);
  const uint32_t result = record ? record->get_KOT_result_code() : 0;
  const uint32_t g = record ? record->get_KOT_tag() : k_hke_geo_no_confirmation;
  if (result == 2) {
    if (g == k_hke_geo_container_group) HKE_apply_group_order_state(HKE_ORDER_LOCK, 0);
    else if (g == k_hke_geo_container_plain || g == k_hke_geo_container_graph) HKE_apply_layer_order_state(HKE_ORDER_LOCK, 0);
    hke_geo_refresh_navigator(edited_document);
  }
  HKE_refresh_layer_ordering();
}

namespace {

void hke_geo_set_label(HKE_Graphic_Geometry_Editor *editor, const char *text) {
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide(text);
  editor->history_label->KOF_widestring_copy_from(label.get());
}

void hke_geo_apply_lock(HKE_Graphic_Geometry_Editor *editor, uint8_t state) {
  KOT_Graphic_Edit *edit = editor->edit_part;
  if (!edit) return;
  edit->set_KOT_is_locked(state);
  if (state && edit->get_KOT_is_selected()) edit->set_KOT_is_selected(0);
}

}  // namespace

uint8_t HKE_Graphic_Geometry_Editor::HKE_apply_layer_order_state(uint32_t index, uint8_t state) {
  if (index > HKE_ORDER_DRAW_LINK) return 0;
  if (index == HKE_ORDER_DRAW_LINK) {
    hke_geo_set_label(this, "Draw Link");
    HKE_begin_change();
    if (edit_part) edit_part->set_KOT_does_draw_link(state);
    HKE_end_change();
    return 0;
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  KOT_Graphic_Edit *layer_edit = owner_graphic ? owner_graphic->get_KOT_edit_part() : nullptr;
  auto *layer_index_holder = dynamic_cast<HK_Layer_Edit_Interface *>(layer_edit);
  ZQ_Root *content_index = layer_index_holder ? layer_index_holder->get_HK_content_index() : nullptr;
  if (!content_index) {
    if (auto *engine_layer_edit = dynamic_cast<HK_Layer_Edit *>(layer_edit)) {
      engine_layer_edit->HK_ensure_edit_helpers();
      content_index = engine_layer_edit->get_HK_content_index();
    }
  }
  if (layer_edit) {
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide(k_hke_geo_order_labels[index]);
    layer_edit->HK_record_history_type(label.get(), k_hke_geo_history_layer_order);
  }
  history_label->KOF_truncate_to_length(0);
  const uint32_t saved_redisplay = redisplay_mode;
  redisplay_mode = HKE_REDISPLAY_NOTHING;
  HKE_begin_change();
  // The layer's own list holds the order; its part lists follow it.
  HK_Graphic_List *list = owner_graphic ? HK_graphic_list_of(owner_graphic) : nullptr;
  if (!list && owner_graphic) list = hke_geo_list_of_part(owner_graphic->get_HK_draw_part());
  if (list && graphic) {
    switch (index) {
      case HKE_ORDER_FORWARD: list->HK_move_graphic_forward(graphic); break;
      case HKE_ORDER_FRONT: list->HK_move_graphic_to_front(graphic); break;
      case HKE_ORDER_BACKWARD: list->HK_move_graphic_backward(graphic); break;
      case HKE_ORDER_BACK: list->HK_move_graphic_to_back(graphic); break;
      default: break;
    }
  }
  if (index == HKE_ORDER_LOCK) hke_geo_apply_lock(this, state);
  if (auto *indexer = dynamic_cast<HK_Content_Index_Interface *>(content_index)) indexer->HK_rebuild_part_lists();
  else if (auto *layer = dynamic_cast<HK_Layer *>(owner_graphic)) layer->HK_rebuild_part_lists_recompute(1);
  else if (index < HKE_ORDER_LOCK) hke_geo_renumber(list);
  HKE_order_did_change();
  HKE_end_change();
  redisplay_mode = saved_redisplay;
  return 1;
}

uint8_t HKE_Graphic_Geometry_Editor::HKE_apply_group_order_state(uint32_t index, uint8_t state) {
  const HKE_Geo_Container container = hke_geo_container_of(this);
  HK_Graphic_List *list = container.kind == k_hke_geo_container_group ? container.list : nullptr;
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  const uint32_t e = draw_part ? draw_part->get_KOT_list_index() : HKE_ORDER_UNASSIGNED;
  if (e >= n || index > HKE_ORDER_DRAW_LINK) return 0;
  if (index == HKE_ORDER_DRAW_LINK) {
    hke_geo_set_label(this, "Draw Link");
    HKE_begin_change();
    if (edit_part) edit_part->set_KOT_does_draw_link(state);
    HKE_end_change();
    return 0;
  }
  if (KOT_Graphic_Edit *group_edit = container.container->get_KOT_edit_part()) {
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide(k_hke_geo_order_labels[index]);
    group_edit->HK_record_history_type(label.get(), k_hke_geo_history_group_order);
  }
  history_label->KOF_truncate_to_length(0);
  const uint32_t saved_redisplay = redisplay_mode;
  redisplay_mode = HKE_REDISPLAY_NOTHING;
  HKE_begin_change();
  KOT_Graphic_Master *element = list->HK_graphic_at_index(e);
  switch (index) {
    case HKE_ORDER_FORWARD:
      if (e + 1 < n) list->HK_move_graphic_forward(element);
      break;
    case HKE_ORDER_FRONT:
      if (e + 1 != n) list->HK_move_graphic_to_front(element);
      break;
    case HKE_ORDER_BACKWARD:
      if (e > 0) list->HK_move_graphic_backward(element);
      break;
    case HKE_ORDER_BACK:
      if (e > 0) list->HK_move_graphic_to_back(element);
      break;
    case HKE_ORDER_LOCK: hke_geo_apply_lock(this, state); break;
    default: break;
  }
  hke_geo_renumber(list);
  HKE_end_change();
  redisplay_mode = saved_redisplay;
  return 1;
}

extern "C" void HKE_graphic_geometry_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_geo_build_information();
}

// The geometry inspector: its record and set-up, the metric page and the
// other tabs, the coordinate index and the help page. Rotation, flips and
// the editing flags are in hke_graphic_geometry_editor_transform.cpp, the
// bounds fields and their checks in hke_graphic_geometry_editor_bounds.cpp,
// the draw order, lock and draw link in hke_graphic_geometry_editor_order.cpp.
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
#include "engine/controls/hk_public_graphic_interface.h"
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
#include "engine/parts/hk_frame_adapter_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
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
#include "toolkit/coding/validators/kot_entry_rule.h"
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
#include "editors/framework/hke_graphic_geometry_editor_internal.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

// ---- What the inspector's files share ----

bool hke_geo_is_press(uint32_t kind) { return kind == 1 || kind == 111; }

// The two codes here and the two of the press test do not overlap, so one event kind can never
// count as both a press and a release; a kind outside these four is neither.
bool hke_geo_is_release(uint32_t kind) { return kind == 6 || kind == 112; }

// Resolves a control to its behaviour object whichever form it arrives in: the behaviour itself,
// or the public graphic that carries one. Null, or an object of another sort, gives null, which
// the callers treat as nothing to do.
HK_Control_Qualifier *hke_geo_behaviour(ZQ_Root *object) {
  if (!object) return nullptr;
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(object)) return behaviour;
  if (auto *public_object = dynamic_cast<HK_Public_Graphic_Interface *>(object))
    return dynamic_cast<HK_Control_Qualifier *>(public_object->get_HK_control_behavior());
  return nullptr;
}

// Tells whether a sender is the control held in an outlet. The two may be different objects for
// one control, the behaviour on one side and its public graphic on the other, so identity is tried
// first and the resolved behaviours are compared next. An unset outlet matches nothing, not even a
// null sender.
bool hke_geo_is(ZQ_Root *sender, ZQ_Root *outlet) {
  if (!sender || !outlet) return false;
  if (sender == outlet) return true;
  HK_Control_Qualifier *a = hke_geo_behaviour(sender);
  // The test of a keeps two different objects without a behaviour from matching: both would
  // resolve to null and compare equal.
  return a && a == hke_geo_behaviour(outlet);
}

// Does nothing for an outlet that is unset or has no behaviour, so callers need not test whether
// the page with the control is loaded.
void hke_geo_enable(ZQ_Root *control, bool enabled) {
  if (HK_Control_Qualifier *behaviour = hke_geo_behaviour(control)) behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

ZQ_Ref<KOF_Widestring> hke_geo_wide(const std::string &text) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
}

// Replaces the string that the field owns; a null text leaves the field null. The old string is
// released before the new one is made, so the text must not point into the old string's own
// storage.
void hke_geo_set_wide(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// Each cast yields null for a null or unsuitable object, so a missing facility or companion ends
// in null rather than a failed call.
KOT_Application_Companion_Interface *hke_geo_companion(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  return dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
}

// A navigator that exists but is not shown is left alone. A null document, or one that is not a
// graphic document, passes through the casts as null and does nothing.
void hke_geo_refresh_navigator(ZQ_Root *document) {
  auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document);
  auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(
      graphic_document ? graphic_document->get_HK_graphic_navigator() : nullptr);
  if (navigator && navigator->get_HKFN_is_shown()) navigator->KOT_refresh_for_selection();
}

// The text goes out as it stands, without a line end added here; the help page's message brings
// its own.
void hke_geo_print(const std::string &text) {
  ZQ_Ref<KOF_String> line(KOF_new_string(text));
  KOF_Console::get_KOF_shared_console()->KOF_print_string(line.get());
}

// The companion shows the message at the view when there is one; otherwise the message goes to the
// console and the view plays no part.
void hke_geo_report(ZQ_Root *facility, const std::string &message, ZQ_Root *view) {
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  if (KOT_Application_Companion_Interface *companion = hke_geo_companion(facility))
    companion->KOT_report_message_at_view(text.get(), view);
  else
    hke_geo_print(message);
}

// Changes a label's text in place and carries the change through to the page. An outlet that is
// unset, or whose source part is not a label's, is skipped without notice, so this can be called
// for labels of a page that is not loaded.
void hke_geo_set_label_text(ZQ_Root *label, const std::string &text, uint32_t width_kind) {
  auto *public_label = dynamic_cast<HK_Public_Graphic_Interface *>(label);
  KOT_Graphic_Master *master = public_label ? public_label->get_KOT_graphic_master() : nullptr;
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->get_KOT_source_part()) : nullptr;
  if (!source || !source->text) return;
  ZQ_Ref<KOF_Widestring> wide = hke_geo_wide(text);
  // The text is copied into the string the source already holds, so the source's pointer stays the
  // same. The steps after it depend on this order: the bounds are worked out from the new text,
  // and the draw part pulls its data once both are in place.
  source->text->KOF_widestring_copy_from(wide.get());
  source->HK_update_text_bounds(width_kind);
  if (master->get_HK_draw_part()) master->get_HK_draw_part()->HK_pull_source_data();
  // A label that lies inside another graphic finds its page through that owner's widget; a label
  // without an owner uses its own widget.
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : master->get_KOT_widget());
  HK_page_display_graphic_frame(view ? view->get_KOT_page_layer() : nullptr, master);
}

KOI_Text_Field *hke_geo_field(ZQ_Root *outlet) { return dynamic_cast<KOI_Text_Field *>(outlet); }

// A formatter that is not a number formatter answers 0, the same as a number formatter whose
// status is 0, so a caller cannot tell the two apart by this value.
uint32_t hke_geo_formatter_status(ZQ_Root *formatter) {
  if (auto *number = dynamic_cast<KOF_Number_Formatter *>(formatter)) return number->get_KOF_result_status();
  return 0;
}

// Null when there is no owner, or when its edit part does not offer the layer interface;
// HKE_show_graphic_tab then takes the units from the coordinate mapping instead.
HK_Position_Readout *hke_geo_unit_scale(KOT_Graphic_Master *owner) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit_Interface *>(owner ? owner->get_KOT_edit_part() : nullptr);
  return layer_edit ? layer_edit->get_HK_unit_scale() : nullptr;
}

ZQ_DEFINE_CLASS(HKE_Graphic_Geometry_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// The nine classes of the record, in slot order: main, overview, program,
// network, expert, parser, history, dictionary, effects.
constexpr const char *k_hke_geometry_editor_names[9] = {
    "HKE_Graphic_Geometry_Editor", "HKE_Overview_Editor",        "HKE_Graphic_Fetch_Editor",
    "HKE_Graphic_Network_Editor",  "HKE_Expert_Editor",          "HKE_Parser_Editor",
    "HKE_Graphic_History_Editor",  "HKE_Dictionary_Editor",      "HKE_Effects_Editor",
};

// These are indices into k_hke_geometry_editor_names, so a change in the order of that table must
// be matched here. The tabs on screen follow another order: Effects is the third tab but slot 8.
enum : uint32_t {
  k_hke_geo_slot_program = 2,
  k_hke_geo_slot_network = 3,
  k_hke_geo_slot_expert = 4,
  k_hke_geo_slot_parser = 5,
  k_hke_geo_slot_history = 6,
  k_hke_geo_slot_dictionary = 7,
  k_hke_geo_slot_effects = 8,
};

// HKE_coordinate_chosen sets this as the history type of its change, just before the change
// begins.
constexpr int32_t k_hke_geo_history_coordinate = 14;

// Lets the record be built once, whichever comes first: the class set-up or the first call that
// asks for the record.
std::once_flag hke_geometry_information_once;

// Null until hke_geo_build_information has run, so read it through get_HKE_editor_information,
// which builds it first.
KOT_Editor_Information *hke_geometry_information = nullptr;

void hke_geo_build_information() {
  // A second thread that arrives during the build waits here until it is finished, so after this
  // function returns the pointer can be read without a lock.
  std::call_once(hke_geometry_information_once, [] {
    KOF_C_String names[9];
    // Each name travels as a pointer with its length, counted here from the literal:
    // "HKE_Parser_Editor" gives 17. The literals live as long as the program, while the array that
    // holds the pairs ends with this block.
    for (uint32_t i = 0; i < 9; ++i)
      names[i] = KOF_C_String{k_hke_geometry_editor_names[i], uint32_t(std::char_traits<char>::length(k_hke_geometry_editor_names[i]))};
    // The count must agree with the table's nine names, and the 11 is the length passed with
    // HKE_BUNDLE_NAME, so a bundle name of another length needs a new number here.
    hke_geometry_information = (new KOT_Editor_Information)
                                   ->KOT_init_with_count_class_names_bundle_name_layout(
                                       9, names, KOF_C_String{HKE_BUNDLE_NAME, 11}, KOT_EDITOR_LAYOUT_BASIC);
  });
}

// The application edit object of the facility's companion, nil without.
KOT_Application_Edit_Object *hke_geo_application(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  return dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
}

// The kind descriptor of an edit part's class (its class operation).
HK_Kind_Descriptor *hke_geo_kind_descriptor(ZQ_Root *edit_part) {
  // The descriptor is looked up by selector on the class of the edit part, so this works for an
  // edit part of any class and answers null for one that has no such operation.
  if (!edit_part) return nullptr;
  const ZQ_Method_Entry *entry = edit_part->get_KOF_class()->KOF_class_method_for_selector(ZQ_SEL("HK_kind_descriptor"));
  // The result is written through an untyped address, so the signature is checked first: no
  // arguments and an object as the result. An operation of another shape is refused here instead
  // of being called with the wrong storage.
  if (!entry || entry->argument_count() != 0 || entry->result_type() != '@') return nullptr;
  ZQ_Root *answer = nullptr;
  // The answer starts as null and is cast afterwards, so an operation that answers nil, or an
  // object of another class, ends in null too.
  entry->invoke(nullptr, nullptr, &answer);
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

// The help file's path ("help/<name>.html" of the bundle), "" when absent.
std::string hke_geo_help_path(KOT_Bundle_Loader *loader, const std::string &name) {
  // An empty name is what a graphic without a kind name produces; it is turned away here, and
  // HKE_load_help_page then tries the generic page.
  if (!loader || name.empty()) return "";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name));
  ZQ_Ref<KOF_String> type(KOF_new_string("html"));
  ZQ_Ref<KOF_String> folder(KOF_new_string("help"));
  // The loader reports through the file object, so both the existence and the path are tested
  // afterwards. For the name "Generic" the file asked for is Generic.html in the help folder.
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  if (!file->get_KOF_exists() || !file->get_KOF_path()) return "";
  return KOF_text(file->get_KOF_path());
}

}  // namespace

// Fills the pop-up of subtypes with the titles that the edited kind's descriptor gives for the
// listed variants. A pop-up that already has items is left as it is, so opening it again adds no
// duplicates; to list the variants of another kind its items must be removed first.
void HKE_fill_subtype_items(ZQ_Root *control, ZQ_Root *edit_part, const uint32_t *variants, uint32_t count) {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(control);
  HK_Kind_Descriptor *descriptor = hke_geo_kind_descriptor(edit_part);
  if (!popup || !descriptor || popup->get_HK_item_count() != 0) return;
  // Item i stands for variants[i], so a chosen index can be turned back into a variant with the
  // same array.
  for (uint32_t i = 0; i < count; ++i) popup->HK_add_item_with_title(descriptor->HK_title_at(variants[i]));
}

// Wraps a help text in a whole HTML page with colours for the theme: 4 takes the dark head, and
// every other value, 0 included, the light one. The body is inserted unchanged, so markup in a
// help file takes effect.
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
  // Each size includes the closing null character, so the heads hold 435 and 337 characters. A
  // change to either head that alters its length stops the build until the number here is changed
  // as well.
  static_assert(sizeof k_dark_head == 436 && sizeof k_light_head == 338, "the heads' lengths");
  std::string page = theme == 4 ? k_dark_head : k_light_head;
  page += body;
  page += "\n</body>\n</html>";
  return page;
}

// ---- Class answers ----

KOT_Editor_Information *HKE_Graphic_Geometry_Editor::get_HKE_editor_information() {
  // The build comes first on each call; after the first time it costs little, and it means the
  // answer does not depend on the class set-up having run.
  hke_geo_build_information();
  return hke_geometry_information;
}

KOT_Editor_Information *HKE_Graphic_Geometry_Editor::get_KOT_class_editor_information() {
  return get_HKE_editor_information();
}

ZQ_Class *HKE_Graphic_Geometry_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Graphic_Geometry_Editor::HKE_overview_template_name() {
  // Made on the first call and kept for the life of the program. Every caller receives the same
  // object, so it must not be altered.
  static KOF_String *name = KOF_new_string("HKB_Graphic_Overview");
  return name;
}

// ---- Set-up and lifecycle ----

HKE_Graphic_Geometry_Editor *HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                            uint32_t index) {
  // The base goes first, because the lines after it set fields that belong to the base, such as
  // the mapping and the selection list, to this inspector's own starting values.
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  coordinate_mapping = nullptr;
  owner_graphic = nullptr;
  widget = nullptr;
  page_layer = nullptr;
  // An adapter left from an earlier initialisation is released before its replacement is stored,
  // so running the set-up twice does not leave one behind.
  ZQ_RELEASE(frame_adapter);
  frame_adapter = static_cast<HK_Frame_Geometry_Adapter *>((new HK_Frame_Geometry_Adapter)->KOF_init());
  frame_adapter->set_HK_adapter_pulls_draw_data(1);
  rotation_center = KOT_Point{0, 0};
  applied_rotation_angle = 0;
  // Zero means that no help page is loaded yet, and HKE_show_help_tab loads one when it finds it.
  // It is also the theme taken when there is no application object, so in that case the page is
  // loaded at each showing.
  help_theme = 0;
  // HKE_show_graphic_tab compares the current units with these, so the first showing of a graphic
  // with real units counts as a change and writes the labels.
  x_unit = y_unit = KOF_make_unit(0, 0);
  lower_left_tile = upper_left_tile = upper_right_tile = lower_right_tile = HKE_TILE_OFF;
  is_tiled = 0;
  tile_coordinate_mode = 0;
  selection_list = nullptr;
  edit_scope = 0;
  return this;
}

// The frame adapter, the text coder and the edit menu are owned and released here. The text
// coder's field is declared in the base, but its release is done by this class.
HKE_Graphic_Geometry_Editor::~HKE_Graphic_Geometry_Editor() {
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(text_coder);
  ZQ_RELEASE(edit_menu);
}

void HKE_Graphic_Geometry_Editor::HKE_create_surrogates() {
  // A menu from an earlier call is released before a new one is made. The other methods test
  // edit_menu before using it, so they can run before this one.
  ZQ_RELEASE(edit_menu);
  edit_menu = static_cast<HKE_Graphic_Edit_Menu *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(HKE_Graphic_Edit_Menu::KOF_class_record(), this, 0));
}

void HKE_Graphic_Geometry_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  // Without a registry just the base's own binding takes place, and the outlets listed below get
  // no registration here.
  if (!control_registry) return;
  struct Registration {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  };
  // Each row ties a control's name to the address of the field that holds it and to the action it
  // sends. A row without an action is a label or the help view. Fields and steppers for both axes
  // share an action, so "HKE_minimum_changed:" arrives from four controls and its handler has to
  // tell them apart by the sender.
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
  // The registry takes the name with its length, counted from the literal. Only rows with an
  // action are turned into a selector; the others pass null.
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
  // The first bounds field stands for the whole metric page: its controls are set up only while
  // the tab host holds that page. The two pop-ups at the end are handled outside this test.
  if (minimum_x_text_field && tab_host && tab_host->HKE_is_view_in_host(minimum_x_text_field)) {
    KOT_Application_Edit_Object *application = hke_geo_application(get_KOT_user_facility());
    // Both formatters are null when there is no application object, and the set-up goes on with
    // null formatters.
    ZQ_Root *real_formatter = application ? application->get_KOT_number_formatter() : nullptr;
    ZQ_Root *angle_formatter = application ? application->get_KOT_number_formatter_kind_8() : nullptr;
    // The bounds steppers and fields.
    ZQ_Root *const steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                                  maximum_y_stepper, width_stepper,     height_stepper};
    // Steppers, fields, labels and words are parallel arrays with one index: 0 and 1 are the
    // minimum x and y, 2 and 3 the maximum x and y, 4 the width and 5 the height. Tests such as
    // kind < 4 rely on the edges coming before the two sizes.
    ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                                maximum_y_text_field, width_text_field,     height_text_field};
    for (uint32_t kind = 0; kind < 6; ++kind) {
      if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind])) {
        stepper->set_HK_formatter(real_formatter);
        stepper->set_HK_value_owner(kind < 4 ? this : nullptr);
        // An edge may lie on either side of zero, so its lower limit is the negative of the
        // no-value constant; a width or height stops at 0. For kind 1, the bottom edge, the range
        // is symmetric, and for kind 5, the height, it starts at zero.
        stepper->set_HK_control_minimum(kind < 4 ? -HK_Control_Qualifier::HK_no_value() : 0);
        stepper->set_HK_control_maximum(HK_Control_Qualifier::HK_no_value());
        // As delegate the inspector is told when a stepper begins to be used, and
        // HK_control_did_begin_panel then sets that stepper up for the graphic.
        stepper->set_HK_delegate(this);
      }
      if (KOI_Text_Field *field = hke_geo_field(fields[kind])) {
        field->KOI_update_to_format_type_font_formatter(KOT_INPUT_FORMAT_NUMBER, nullptr, real_formatter);
        // Edges are coordinates, width and height extents (in points).
        const KOT_Entry_Range range = kind < 4 ? KOT_ENTRY_COORDINATE : KOT_ENTRY_EXTENT;
        field->set_KOI_entry_minimum_maximum(range.minimum, range.maximum);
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
    // The index pairs word and label, so kind 2 writes "Right Edge" into maximum_x_label. A label
    // that is missing is skipped by the helper.
    for (uint32_t kind = 0; kind < 6; ++kind) hke_geo_set_label_text(labels[kind], label_words[kind], 3);
    // Rotation.
    HKE_configure_rotation_field_formatter(hke_geo_field(rotation_angle_text_field), angle_formatter);
    if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper)) {
      stepper->set_HK_formatter(angle_formatter);
      stepper->set_HK_value_type(KOF_make_unit(201, 8));
      stepper->set_HK_value_wraps(1);
      // One degree in radians, pi / 180. The range set below is one full turn, 2 pi, so 360 steps
      // of 0.01745... lead from 0 to 6.28318...
      stepper->set_HK_increment(0.017453292519943295);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(6.283185307179586);
    }
  }
  if (subtype_popup) {
    if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(subtype_popup)) {
      popup->set_HK_popup_option(0);
      // With the inspector as delegate the subtype items are filled in when the pop-up opens, not
      // here.
      popup->set_HK_delegate(this);
    }
  }
  // Its long titles are written when the menu opens, through the same delegate call.
  if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup)) popup->set_HK_delegate(this);
}

// Accepts a null field, which is what hke_geo_field gives for an outlet that is unset or not a
// text field. Unlike the rotation stepper, which is held to one turn, the field's entry range is
// not limited to 0 to 2 pi.
void HKE_Graphic_Geometry_Editor::HKE_configure_rotation_field_formatter(KOI_Text_Field *field, ZQ_Root *angle_formatter) {
  if (!field) return;
  field->KOI_update_to_format_type_font_formatter(KOT_INPUT_FORMAT_NUMBER, nullptr, angle_formatter);
  // The entry rule holds whatever formatter the application gives: any
  // finite angle in radians; the degree formatter itself reads nothing past
  // a hundred turns and no hexadecimal.
  field->set_KOI_entry_minimum_maximum(KOT_ENTRY_ANY_VALUE.minimum, KOT_ENTRY_ANY_VALUE.maximum);
}

void HKE_Graphic_Geometry_Editor::HKE_clear_host_view() {
  HKE_Graphic_Editor::HKE_clear_host_view();
  if (edit_menu) edit_menu->HKE_clear_host_view();
}

// The order of the list is base controls, edit menu, then the metric fields. Width and height
// stand between the minimum and the maximum here, so this order is not the index order used for
// the bounds elsewhere.
void HKE_Graphic_Geometry_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  if (edit_menu) edit_menu->HKE_collect_key_views(list);
  for (ZQ_Root *view : {minimum_x_text_field, minimum_y_text_field, width_text_field, height_text_field,
                        maximum_x_text_field, maximum_y_text_field, rotation_angle_text_field})
    HKE_append_key_view(list, view);
}

void HKE_Graphic_Geometry_Editor::HKE_build_tabs() {
  // Stored before the tab host is tested, because HKE_show_sub_inspector_tab_sender refuses to
  // open a tab without it.
  editor_information = get_HKE_editor_information();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!tab_host) return;
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle is kept by the tab host, and HKE_load_help_page later fetches it from there to find
  // the help files. Without a facility it is null, and no help file is found.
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
  // The tabs are added in the order of the table. The selectors are given by name and end in a
  // colon, so they must match methods that take the sender.
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide(tab.title);
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.selector));
  }
  ZQ_Ref<KOF_String> metric(KOF_new_string(HKE_METRIC_TEMPLATE_NAME));
  // The metric template joins the main tab group without a title of its own. Its selector has no
  // colon, because HKE_show_graphic_tab takes no sender.
  tab_host->HKE_add_tab_template_group_title_selector(metric.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_graphic_tab"));
  tab_host->HKE_install_tabs();
  // The edit menu works in the same host, so it receives it after the tabs are installed.
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
}

// The base is asked first, so an editor it knows by this name wins over one of the edit menu. Null
// means that neither has it.
ZQ_Root *HKE_Graphic_Geometry_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return edit_menu ? edit_menu->KOT_editor_for_registration_name(name) : nullptr;
}

void HKE_Graphic_Geometry_Editor::KOT_broadcast_interface_theme() {
  HKE_Graphic_Editor::KOT_broadcast_interface_theme();
  // Marks the loaded help page as out of date without loading a new one; the work waits until the
  // help tab is next shown.
  help_theme = 0;
}

void HKE_Graphic_Geometry_Editor::HKE_begin_change() { HKE_Graphic_Editor::HKE_begin_change(); }

void HKE_Graphic_Geometry_Editor::HKE_end_change() {
  HKE_Graphic_Editor::HKE_end_change();
  // Tested after the base has closed the change. The title is refreshed only when history was
  // recorded and the menu's controls are on show; otherwise there is nothing new to display.
  if (history_recorded && edit_menu && edit_menu->get_HKE_controls_shown()) edit_menu->HKE_refresh_history_title();
}

void HKE_Graphic_Geometry_Editor::KOT_update_controls() { HKE_Graphic_Editor::KOT_update_controls(); }

void HKE_Graphic_Geometry_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base must run first: it takes the references to the mapping, the owner and the widget that
  // the titles below are given to.
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  ZQ_Ref<KOF_String> coordinate(KOF_new_string("Coordinate"));
  ZQ_Ref<KOF_String> selection(KOF_new_string("Selection Layer"));
  ZQ_Ref<KOF_String> overlays(KOF_new_string("Overlays"));
  KOT_update_target_choice_title(coordinate_mapping, coordinate.get());
  KOT_update_target_choice_title(owner_graphic, selection.get());
  KOT_update_target_choice_title(widget, overlays.get());
  HKE_decide_tiling();
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  // An object that is not a graphic is cast to null, and the adapter is then bound to null, so it
  // does not stay on the graphic edited before.
  if (frame_adapter) frame_adapter->HK_bind_to_graphic(graphic);
  // A text coder is bound as well if it offers the adapter interface; any other coder, or none, is
  // passed over.
  if (auto *coder_adapter = dynamic_cast<HK_Frame_Adapter_Interface *>(text_coder)) coder_adapter->HK_bind_to_graphic(graphic);
  // The angle applied so far belongs to the graphic edited before, so the count starts again at
  // zero.
  applied_rotation_angle = 0;
  // Comes last, so the menu attaches to a host whose references and adapters already belong to the
  // new graphic.
  if (edit_menu) edit_menu->HKE_attach_to_host_editor(this);
}

void HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic() {
  // The reverse of the attach order: the menu lets go while the host still has its references, and
  // the base drops them afterwards.
  if (edit_menu) edit_menu->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Graphic_Geometry_Editor::KOT_release_edit_part() {
  // The menu again goes before the base, so it does not outlast the host in holding the edit part.
  if (edit_menu) edit_menu->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Graphic_Geometry_Editor::KOT_reattach_to_graphic() { HKE_Graphic_Editor::KOT_reattach_to_graphic(); }

void HKE_Graphic_Geometry_Editor::HKE_show_help_tab() {
  KOT_Application_Edit_Object *application = hke_geo_application(get_KOT_user_facility());
  const uint32_t theme = application ? application->get_KOT_interface_theme_type() : 0;
  // A page already loaded for the current theme is kept, so going back to the tab does not read
  // the file again.
  if (help_theme == 0 || theme != help_theme) HKE_load_help_page();
}

// ---- The metric page ----

void HKE_Graphic_Geometry_Editor::HKE_show_graphic_tab() {
  // 1. Units and tiles.
  KOF_Unit x = {0, 0}, y = {0, 0};
  // The units come from the owner's readout if its x display unit has a code, otherwise from the
  // coordinate mapping, otherwise they stay {0, 0}. The test looks at x alone, and the y unit is
  // taken from the same source as x.
  HK_Position_Readout *readout = hke_geo_unit_scale(owner_graphic);
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  if (readout && readout->x_display_unit.code != 0) {
    x = readout->x_display_unit;
    y = readout->y_display_unit;
  } else if (mapping) {
    x = KOF_Unit{mapping->x_unit.kind, mapping->x_unit.code};
    y = KOF_Unit{mapping->y_unit.kind, mapping->y_unit.code};
  }
  // Kind and code are compared for both axes, so a change in y alone is enough. The new units are
  // stored before the tile state and the labels are brought up to date, and the labels are then
  // rewritten whatever the tile state answers.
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
  // The values are written after the units and the tile state are settled above.
  HKE_refresh_all_bounds_fields();
  if (edit_menu) edit_menu->KOT_update_controls();
}

// ---- The other tabs ----

uint8_t HKE_Graphic_Geometry_Editor::HKE_show_sub_inspector_tab_sender(uint32_t slot, ZQ_Root *sender) {
  // A sender that KOT_handle_kind_change takes over ends the work here with 0. The result is 1
  // only when the tab's inspector has been shown.
  if (KOT_handle_kind_change(sender)) return 0;
  if (!editor_information || slot >= 9) return 0;
  const char *name = k_hke_geometry_editor_names[slot];
  ZQ_Class *cls = nullptr;
  // The editor information may name its own class for a tab. If it gives none, the class is found
  // by the name in the table, so slot 5 without an answer becomes "HKE_Parser_Editor".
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
  // Without a class or a facility the result is null, and so it is when the facility returns
  // something that is not an editor; all three end in the report below.
  KOT_Editor *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, owner)) : nullptr;
  if (!editor) {
    // The tab's inspector is not loaded: nothing is shown in it.
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
        ZQ_SEL("HKE_show_sub_inspector_tab:sender:"), this,
        KOF_C_String{name, uint32_t(std::char_traits<char>::length(name))});
    return 0;
  }
  if (slot == k_hke_geo_slot_effects) {
    // Scope 0 is the effects scope. It is set before the inspector is shown, so it does not open
    // with a scope left from another use.
    if (auto *effects = dynamic_cast<HKE_Graphic_Editor *>(editor)) effects->set_HKE_edit_scope(0);
  }
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  kind_change_in_progress = 0;
  return 1;
}

// Each of these methods passes on its own slot and drops the result. Their names are written as
// text in HKE_build_tabs, so a renamed method must be renamed there too.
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
  // The steppers stand in the same index order as in HKE_update_controls, and the index is handed
  // on as the bounds kind: 3 is the maximum y, 4 the width.
  for (uint32_t kind = 0; kind < 6; ++kind)
    if (hke_geo_is(sender, steppers[kind])) HKE_configure_bounds_stepper(kind);
}

// No item is held back: every choice in the pop-up is allowed.
uint8_t HKE_Graphic_Geometry_Editor::HKE_popup_should_select_item(ZQ_Root *, ZQ_Root *) { return 1; }

// ---- Coordinate index ----

namespace {

// The subcoordinates a draw part offers: present (non-nil) or not, in order.
std::vector<HK_Coordinate_Mapping *> hke_geo_subcoordinates(KOT_Graphic_Master *owner) {
  std::vector<HK_Coordinate_Mapping *> mappings;
  KOT_Graphic_Draw *draw = owner ? owner->get_HK_draw_part() : nullptr;
  // Absent subcoordinates are kept as null entries, so a position in the result is also the
  // subcoordinate's index. A list of a first, a missing and a third one gives three entries with
  // null in the middle.
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(draw)) {
    KOF_Object_Array *list = multiple->get_HK_subcoordinates();
    for (uint32_t i = 0; list && i < list->length; ++i)
      mappings.push_back(dynamic_cast<HK_Coordinate_Mapping *>(static_cast<ZQ_Root *>(list->elements[i])));
  } else if (auto *single = dynamic_cast<HK_Subcoordinate_Interface *>(draw)) {
    // A draw part with a single subcoordinate gives one entry, which may be null. A draw part of
    // any other kind, or no owner, gives an empty list.
    mappings.push_back(single->HK_subcoordinate_at_index(0));
  }
  return mappings;
}

}  // namespace

// Rebuilds the menu with one row per subcoordinate and the short titles "1", "2" and so on, then
// selects the current one. HKE_title_coordinate_menu puts in the longer titles when the menu
// opens.
void HKE_Graphic_Geometry_Editor::HKE_fill_coordinate_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup);
  if (!popup) return;
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  // A draw part without subcoordinate support counts as -1, which leads to no selection further
  // down.
  const int32_t current = draw ? draw->get_HK_subcoordinate_index() : -1;
  popup->HK_remove_all_items();
  uint32_t enabled = 0;
  for (uint32_t i = 0; i < mappings.size(); ++i) {
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide(std::to_string(i + 1));
    HK_Control_Item *item = popup->HK_add_item_with_title(title.get());
    if (!item) continue;
    // An absent subcoordinate still gets its row, but a disabled one, so the row number stays
    // equal to the index that HKE_coordinate_chosen reads back.
    item->set_HK_qualifier_enabled(mappings[i] ? 1 : 0);
    if (mappings[i]) ++enabled;
  }
  // The selection follows the adding of the rows, since the old ones were removed above. A
  // negative index is passed as 0xFFFFFFFF, the value HKE_clear_coordinate_index uses to select
  // nothing.
  popup->HK_select_item_at_index(current < 0 ? 0xFFFFFFFFu : uint32_t(current));
  // A choice needs at least two usable rows. One present and one absent subcoordinate give a count
  // of 1 and a disabled pop-up; two present and one absent give 2 and an enabled one.
  popup->set_HK_control_enabled(enabled > 1 ? 1 : 0);
}

void HKE_Graphic_Geometry_Editor::HKE_title_coordinate_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup);
  if (!popup) return;
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  // The rows are rebuilt only if their number no longer fits. Otherwise they are retitled in
  // place, which leaves the selection as it is.
  if (popup->get_HK_item_count() != mappings.size()) HKE_fill_coordinate_menu();
  for (uint32_t i = 0; i < mappings.size(); ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    if (!item || !item->get_HK_title()) continue;
    // Row 0 reads "Y Axis #1" while the menu is open; after a choice the refill brings back the
    // short "1".
    ZQ_Ref<KOF_Widestring> title = hke_geo_wide("Y Axis #" + std::to_string(i + 1));
    item->get_HK_title()->KOF_widestring_copy_from(title.get());
    item->set_HK_qualifier_enabled(mappings[i] ? 1 : 0);
  }
}

// Moves the edited graphic to the chosen subcoordinate as one change with its own history entry.
// Without a sender the inspector's own pop-up is read.
void HKE_Graphic_Geometry_Editor::HKE_coordinate_chosen(ZQ_Root *sender) {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(sender ? sender : coordinate_index_popup);
  if (!popup) return;
  const uint32_t k = popup->get_HK_selected_index();
  const std::vector<HK_Coordinate_Mapping *> mappings = hke_geo_subcoordinates(owner_graphic);
  // Covers a pop-up without a selection, an index past the list and a row whose subcoordinate is
  // absent. All of this is checked before the change begins, so no empty entry is recorded and
  // every begin meets its end.
  if (k >= mappings.size() || !mappings[k]) return;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (!draw) return;
  // The type and the label describe the change about to begin, so both are set before
  // HKE_begin_change.
  history_type = k_hke_geo_history_coordinate;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Coordinate Change");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  // The index, the draw part's mapping and the inspector's own reference must change together,
  // inside the bracket. If the last were left out, the metric page would go on reading its units
  // from the old mapping.
  draw->set_HK_subcoordinate_index(int32_t(k));
  draw->set_HK_coordinate_mapping(mappings[k]);
  coordinate_mapping = reinterpret_cast<ZQ_Root *>(mappings[k]);
  HKE_end_change();
  // Puts the short titles back and selects the index just stored.
  HKE_fill_coordinate_menu();
}

// Clears just the selection shown in the pop-up; the draw part keeps its subcoordinate index.
void HKE_Graphic_Geometry_Editor::HKE_clear_coordinate_index() {
  if (auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(coordinate_index_popup))
    popup->HK_select_item_at_index(0xFFFFFFFFu);
}

// ---- Help ----

// The help file's name for the edited graphic's kind and variant
// ("HKB_Circle", "HKB_Circle_2"); the kind name alone in `kind_name`.
static std::string hke_geo_help_file_name(KOT_Graphic_Edit *edit_part, std::string *kind_name) {
  // Without a descriptor or an image name the kind is empty, and the file name stays empty even if
  // the variant is not 0. That keeps a bare suffix such as "_2" from being looked up.
  HK_Kind_Descriptor *descriptor = hke_geo_kind_descriptor(edit_part);
  KOF_String *image_name = descriptor ? descriptor->get_HK_selection_image_name() : nullptr;
  const std::string kind = image_name ? KOF_text(image_name) : std::string();
  if (kind_name) *kind_name = kind;
  const uint32_t variant = edit_part ? edit_part->get_KOT_editor_variant() : 0;
  return variant != 0 && !kind.empty() ? kind + "_" + std::to_string(variant) : kind;
}

// Looks for the page of the kind and variant, then for the generic page, and falls back on a fixed
// sentence if neither exists. The text is wrapped for the current theme and handed to the help
// view.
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
    // Read in binary mode, so the bytes and line ends reach the page as they are in the file. The
    // contents replace the fallback sentence, so an empty file gives an empty body.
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
  // Noted even if there is no help view to fill. HKE_show_help_tab compares with it to decide
  // whether the page must be loaded again.
  help_theme = theme;
}

extern "C" void HKE_graphic_geometry_editor_class_setup(int32_t mode) {
  // Only mode 1 builds the record; other modes do nothing. A repeated call is harmless, as the
  // build runs once.
  if (mode == 1) hke_geo_build_information();
}

// The arranger inspectors of curves (polygons) and point maps fed by a
// table.
#include "editors/datagraphics/hke_arranger_editors.h"
#include "editors/datagraphics/hke_arranger_legend_editors.h"
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_data_text.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "editors/datagraphics/hke_arranger_editors_internal.h"

// ---- Curves fed by a table ----

ZQ_DEFINE_CLASS(HKE_Polygon_Arranger_Editor, HKE_Arranger_Editor, {}, {})

namespace {

// The cast serves as both type test and null check: a null arranger or one of another class gives
// null, and the callers below need no separate test.
HK_Curve_Data_Listing *hke_curve_listing(KOT_Arranger *arranger) {
  return dynamic_cast<HK_Curve_Data_Listing *>(arranger);
}

}  // namespace

KOT_Editor_Information *HKE_Polygon_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Polygon_Arranger_Editor", 0);
}

// This class is wider than what the inspector accepts. KOT_can_attach_to narrows it to functions
// and scatters, and then by the arranger they carry.
ZQ_Class *HKE_Polygon_Arranger_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Polygon_Arranger_Editor::HKE_overview_template_name() {
  // Built on the first call and kept from then on, so repeated calls return the same string
  // object.
  static KOF_String *name = KOF_new_string("HKDE_Polygon_Arranger_Overview");
  return name;
}

ZQ_Class *HKE_Polygon_Arranger_Editor::arranger_class() { return HK_Curve_Data_Listing::KOF_class_record(); }

// Decides in two steps: the object's class first, then the arranger it already has. An object
// without a source part or arranger is accepted, because HKE_create_arranger_if_needed can supply
// a curve listing later.
uint8_t HKE_Polygon_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  // The kind test also accepts subclasses of both classes. A null object makes the flag false, and
  // the message below then prints "nil" as the class name.
  const bool curve = object && (object->KOF_is_kind_of_class(HK_Function::KOF_class_record()) ||
                                object->KOF_is_kind_of_class(HK_Scatter::KOF_class_record()));
  if (!curve) {
    // The message is put together only when a console is enabled; the refusal itself does not
    // depend on it.
    if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
      std::string line = std::string(get_KOF_class()->name) + " cannot attach to the instance of " +
                         (object ? object->get_KOF_class()->name : "nil") +
                         " class. The instance must be derived from the Function or Scatter class.\n";
      ZQ_Ref<KOF_String> text(KOF_new_string(line));
      console->KOF_print_string(text.get());
    }
    return 0;
  }
  // A curve fed by another kind of arranger is not this inspector's.
  KOT_Graphic_Source *source = hke_arranger_graphic_of(object)->get_KOT_source_part();
  KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr;
  if (!arranger || hke_curve_listing(arranger)) return 1;
  report_refusal(object, arranger->get_KOF_class()->name, HK_Curve_Data_Listing::KOF_class_record()->name);
  return 0;
}

void HKE_Polygon_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Polygon_Arranger_Editor", nullptr, false);
}

// Translates between two ways of saying "no column": the listing uses the unsigned
// HK_LISTING_NO_INDEX, the editor a signed -1. An arranger that is not a curve listing, or a role
// other than X and Y, also reads as -1.
int32_t HKE_Polygon_Arranger_Editor::arranger_column(KOT_Arranger *arranger, uint32_t role) {
  HK_Curve_Data_Listing *curve = hke_curve_listing(arranger);
  if (!curve) return -1;
  uint32_t column = HK_LISTING_NO_INDEX;
  if (role == HKE_ARRANGER_ROLE_X) column = curve->get_HK_curve_x_column();
  else if (role == HKE_ARRANGER_ROLE_Y) column = curve->get_HK_curve_y_column();
  return column == HK_LISTING_NO_INDEX ? -1 : int32_t(column);
}

// The reverse of arranger_column. Any negative column is stored as HK_LISTING_NO_INDEX, so -1
// written here reads back as -1, and 3 stays 3. Other roles are ignored without notice.
void HKE_Polygon_Arranger_Editor::set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) {
  HK_Curve_Data_Listing *curve = hke_curve_listing(arranger);
  if (!curve) return;
  const uint32_t stored = column < 0 ? HK_LISTING_NO_INDEX : uint32_t(column);
  if (role == HKE_ARRANGER_ROLE_X) curve->set_HK_curve_x_column(stored);
  else if (role == HKE_ARRANGER_ROLE_Y) curve->set_HK_curve_y_column(stored);
}

uint32_t HKE_Polygon_Arranger_Editor::arranger_color_index_type(KOT_Arranger *arranger) {
  HK_Curve_Data_Listing *curve = hke_curve_listing(arranger);
  // An arranger of another class reports 0, which a caller cannot tell from a curve listing whose
  // mode is 0.
  return curve ? curve->get_HK_color_mode() : 0;
}

void HKE_Polygon_Arranger_Editor::set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) {
  if (HK_Curve_Data_Listing *curve = hke_curve_listing(arranger)) curve->set_HK_color_mode(type);
}

void HKE_Polygon_Arranger_Editor::HKE_apply_column_choice() {
  static const uint32_t roles[] = {HKE_ARRANGER_ROLE_Y, HKE_ARRANGER_ROLE_X};
  // The count is passed separately from the array, so it has to change together with the list of
  // roles.
  apply_roles(roles, 2);
  HKE_end_change();
}

// Gives the edited graphic a curve listing from the choices the editor holds at that moment. An
// arranger that is already there is never replaced, whatever its class, so repeated calls do no
// harm to its settings.
void HKE_Polygon_Arranger_Editor::HKE_create_arranger_if_needed() {
  if (!source_part || source_part->get_KOT_arranger()) return;
  ZQ_Ref<HK_Curve_Data_Listing> curve(static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init()));
  hke_arranger_bind_new_listing(curve.get(), edited_object, associated_table);
  // The editor's indexes may be -1 here; set_arranger_column turns that into the listing's own "no
  // column" value.
  set_arranger_column(curve.get(), HKE_ARRANGER_ROLE_X, x_column_index);
  set_arranger_column(curve.get(), HKE_ARRANGER_ROLE_Y, y_column_index);
  // The mode is read from the popup itself, since HKE_choose_color_index_type returns early while
  // there is no listing and so stores nothing.
  curve->set_HK_color_mode(HKE_arranger_color_index_type_for_item(HK_outlet_selected_index(color_index_type_popup)));
  // The local reference is dropped when the method ends. Without this extra retain the source part
  // would be left with an arranger that has been released.
  curve->KOF_retain();  // the source part owns its arranger
  source_part->set_KOT_arranger(curve.get());
}

void HKE_Polygon_Arranger_Editor::HKE_choose_color_index_type(ZQ_Root *sender) {
  HK_Curve_Data_Listing *curve = hke_curve_listing(get_HKE_arranger());
  // Leaves before the change is named or begun, so a choice made without a curve listing opens no
  // change that would then need closing.
  if (!curve) return;
  set_action_name("Use Palette Colors Arranger");
  HKE_begin_change();
  // The new mode must be set before the listing is updated, so that the update works with it; both
  // steps lie between the begin and end of one change.
  curve->set_HK_color_mode(HKE_arranger_color_index_type_for_item(HK_outlet_selected_index(sender)));
  curve->HK_update_listing();
  HKE_end_change();
}

// ---- Point maps fed by a table ----

ZQ_DEFINE_CLASS(HKE_Point_Map_Arranger_Editor, HKE_Arranger_Editor, {}, {})

namespace {

// The angle column's role in the re-association.
constexpr uint32_t k_hke_point_map_angle_role = HKE_ARRANGER_ROLE_COUNT;

// Stroke widths in view points.
constexpr uint32_t k_hke_point_map_view_stroke = 2;

HK_Point_Map_Listing *hke_point_map_listing(KOT_Arranger *arranger) {
  return dynamic_cast<HK_Point_Map_Listing *>(arranger);
}

}  // namespace

KOT_Editor_Information *HKE_Point_Map_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Point_Map_Arranger_Editor", 0);
}

ZQ_Class *HKE_Point_Map_Arranger_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Point_Map_Arranger_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKDE_Point_Map_Arranger_Overview");
  return name;
}

ZQ_Class *HKE_Point_Map_Arranger_Editor::arranger_class() { return HK_Point_Map_Listing::KOF_class_record(); }

uint8_t HKE_Point_Map_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  // Compares class records for identity, so an instance of a subclass does not pass here, unlike
  // the kind test in the polygon inspector.
  if (object && object->get_KOF_class() == HK_Point_Map::KOF_class_record()) {
    KOT_Graphic_Source *source = hke_arranger_graphic_of(object)->get_KOT_source_part();
    KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr;
    // A map with no arranger yet is accepted, as is one already fed by a point map listing; only
    // an arranger of another class is reported and refused.
    if (!arranger || hke_point_map_listing(arranger)) return 1;
    report_refusal(object, arranger->get_KOF_class()->name, HK_Point_Map_Listing::KOF_class_record()->name);
    return 0;
  }
  if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
    std::string line = std::string(get_KOF_class()->name) + " cannot attach to the instance of " +
                       (object ? object->get_KOF_class()->name : "nil") +
                       " class. The instance must be derived from the Point Map class.\n";
    ZQ_Ref<KOF_String> text(KOF_new_string(line));
    console->KOF_print_string(text.get());
  }
  return 0;
}

void HKE_Point_Map_Arranger_Editor::HKE_bind_controls() {
  HKE_Arranger_Editor::HKE_bind_controls();
  if (!control_registry) return;
  static const char name[] = "angle_column_index_pub";
  // Ties the popup's outlet and its action to one component name. The length leaves out the
  // terminating zero, 22 characters here, and sizeof gives that only while name is an array and
  // not a pointer. The action is looked up by its text, so renaming HKE_choose_angle_column means
  // changing this string too.
  control_registry->KOI_register_component_length_outlet_action(name, uint32_t(sizeof name - 1),
                                                                &angle_column_index_popup,
                                                                KOF_selector_from_name("HKE_choose_angle_column:"));
}

// For a point map the Y role stands for the amplitude column, and the angle has a role of its own.
// The X role is not used and reads as -1.
int32_t HKE_Point_Map_Arranger_Editor::arranger_column(KOT_Arranger *arranger, uint32_t role) {
  HK_Point_Map_Listing *map = hke_point_map_listing(arranger);
  if (!map) return -1;
  uint32_t column = HK_LISTING_NO_INDEX;
  if (role == HKE_ARRANGER_ROLE_Y) column = map->get_HK_amplitude_column();
  else if (role == k_hke_point_map_angle_role) column = map->get_HK_angle_column();
  return column == HK_LISTING_NO_INDEX ? -1 : int32_t(column);
}

void HKE_Point_Map_Arranger_Editor::set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) {
  HK_Point_Map_Listing *map = hke_point_map_listing(arranger);
  if (!map) return;
  const uint32_t stored = column < 0 ? HK_LISTING_NO_INDEX : uint32_t(column);
  if (role == HKE_ARRANGER_ROLE_Y) map->set_HK_amplitude_column(stored);
  else if (role == k_hke_point_map_angle_role) map->set_HK_angle_column(stored);
}

void HKE_Point_Map_Arranger_Editor::HKE_read_arranger_settings() {
  HKE_Arranger_Editor::HKE_read_arranger_settings();
  KOT_Arranger *arranger = get_HKE_arranger();
  // Read after the base settings and reset to -1 when there is no arranger, so an angle column
  // from an earlier state does not linger.
  angle_column_index = arranger ? arranger_column(arranger, k_hke_point_map_angle_role) : -1;
}

int32_t *HKE_Point_Map_Arranger_Editor::column_index_of_role(uint32_t role) {
  // Returns the address of the editor's field, so code that works by role can reach the angle
  // column too. The base class handles every other role.
  return role == k_hke_point_map_angle_role ? &angle_column_index : HKE_Arranger_Editor::column_index_of_role(role);
}

void HKE_Point_Map_Arranger_Editor::HKE_apply_column_choice() {
  KOT_Arranger *arranger = get_HKE_arranger();
  // Taken from the listing before apply_roles runs, so that the comparison below sees the column
  // in use before this change.
  const int32_t old_angle = arranger ? arranger_column(arranger, k_hke_point_map_angle_role) : -1;
  // The angle column is re-registered like the amplitude column, inside
  // the same table operation.
  static const uint32_t roles[] = {HKE_ARRANGER_ROLE_Y, k_hke_point_map_angle_role};
  apply_roles(roles, 2);
  // Stroke and fill are touched only when the angle column differs, so choosing another amplitude
  // column alone keeps the graphic's look. Going from -1 to 2 sets the view stroke and no fill;
  // going from 2 to -1 sets stroke mode 0 and the winding fill.
  if (arranger && old_angle != angle_column_index) {
    auto *draw = edited_object ? dynamic_cast<HK_Graphic_Draw *>(hke_arranger_graphic_of(edited_object)->draw_part)
                               : nullptr;
    // A missing edited object, a draw part of another class or absent attributes all end up as
    // null here, and the styling is skipped.
    if (HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr) {
      const bool angles = angle_column_index >= 0;
      attributes->set_HK_stroke_mode(angles ? k_hke_point_map_view_stroke : 0);
      attributes->set_HK_fill_mode(angles ? HK_FILL_NONE : HK_FILL_WINDING);
    }
  }
  HKE_end_change();
}

void HKE_Point_Map_Arranger_Editor::HKE_create_arranger_if_needed() {
  if (!source_part || source_part->get_KOT_arranger()) return;
  ZQ_Ref<HK_Point_Map_Listing> map(static_cast<HK_Point_Map_Listing *>((new HK_Point_Map_Listing)->KOF_init()));
  if (!map) return;
  hke_arranger_bind_new_listing(map.get(), edited_object, associated_table);
  set_arranger_column(map.get(), HKE_ARRANGER_ROLE_Y, y_column_index);
  // Balances the local reference that is released on return, as in the polygon inspector.
  map->KOF_retain();  // the source part owns its arranger
  source_part->set_KOT_arranger(map.get());
}

void HKE_Point_Map_Arranger_Editor::HKE_update_controls() {
  HKE_Arranger_Editor::HKE_update_controls();
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(angle_column_index_popup)) {
    popup->set_HK_popup_option(0);
    // As the popup's delegate, the editor gets HK_control_did_begin_panel, which refills the list
    // when it is opened.
    popup->set_HK_delegate(this);
  }
}

void HKE_Point_Map_Arranger_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  HK_Popup_Button_Qualifier *opening = control ? HK_outlet_popup(control) : nullptr;
  // Both sides are resolved to popup qualifiers before they are compared. The null test matters:
  // otherwise a control that is no popup would match an angle popup that is not connected.
  if (opening && opening == HK_outlet_popup(angle_column_index_popup)) HKE_fill_angle_column_popup();
  else HKE_Arranger_Editor::HK_control_did_begin_panel(control);
}

// Rebuilds the whole list from the table. Item 0 is "None" and item c + 1 is column c; the
// selection below and HKE_choose_angle_column both rely on this layout.
void HKE_Point_Map_Arranger_Editor::HKE_fill_angle_column_popup() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(angle_column_index_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  HK_Table_Edit *table = associated_table;
  if (!table) {
    hke_arranger_set_popup_title(popup, "N/A");
    // Without a table the popup shows only a title and is disabled; the stored angle column is
    // left alone. The call further down enables it again once a table is present.
    popup->set_HK_control_enabled(0);
    return;
  }
  const uint32_t columns = HK_table_index_column(table->get_HK_minimum_table_length());
  // Drops a choice whose column no longer exists or is empty: index 5 in a table of 4 columns
  // becomes -1, which selects "None". The sign is tested before the cast, and the range before the
  // table is asked about the column. Only the editor's field changes here, not the listing.
  if (angle_column_index >= 0 && (uint32_t(angle_column_index) >= columns ||
                                  table->HK_number_of_elements_in_column(uint32_t(angle_column_index)) == 0))
    angle_column_index = -1;
  popup->set_HK_control_enabled(1);
  hke_arranger_add_item(popup, "None");
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns; ++c) {
    // One string serves all columns, so it is emptied first to keep the previous title out of the
    // next item.
    title->KOF_truncate_to_length(0);
    table->HK_copy_column_title_into_at_index(title.get(), c);
    // Column numbers are shown counting from one, so column 0 appears as "1 : " followed by its
    // title.
    HK_Control_Item *item =
        hke_arranger_add_item(popup, std::to_string(c + 1) + " : " + hke_arranger_text_of(title.get()));
    // Empty columns and text columns are disabled but stay in the list. Leaving them out would
    // shift the later items and break the link between item and column.
    if (item)
      item->enabled = table->HK_number_of_elements_in_column(c) != 0 &&
                              table->HK_edit_type_of_column(c) != k_hke_arranger_text_column
                          ? 1
                          : 0;
  }
  // Adding one skips the "None" item: -1 selects item 0, and column 2 selects item 3.
  popup->HK_select_item_at_index(uint32_t(angle_column_index + 1));
}

void HKE_Point_Map_Arranger_Editor::HKE_show_graphics_tab() {
  HKE_Arranger_Editor::HKE_show_graphics_tab();
  // Fills the popup as the tab appears, so the current choice is visible before the popup is first
  // opened.
  if (angle_column_index_popup) HKE_fill_angle_column_popup();
}

void HKE_Point_Map_Arranger_Editor::HKE_choose_angle_column(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  // This value means that no item is selected, and it has to be caught before the subtraction
  // below turns it into a column.
  if (item == k_hke_arranger_no_column) return;
  // Undoes the offset of the list: item 0 gives -1 for no angle column, item 3 gives column 2. The
  // field must be set before HKE_apply_column_choice, which compares it with the listing's column.
  angle_column_index = int32_t(item) - 1;
  HKE_apply_column_choice();
}

void HKE_Point_Map_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Point_Map_Arranger_Editor", nullptr, false);
}

#include "depthgraph_editors/arrangers/rpe_arranger_editors.h"

#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "editors/datagraphics/hke_arranger_legend_editors.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <atomic>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Arranger_Editor, HKE_Arranger_Editor, {}, {})
ZQ_DEFINE_CLASS(RPE_Scatter3D_Arranger_Editor, RPE_Arranger_Editor, {}, {})
ZQ_DEFINE_CLASS(RPE_Point_Map3D_Arranger_Editor, RPE_Arranger_Editor, {}, {})

namespace {

std::atomic<bool> rpe_arr_base_ready{false}, rpe_arr_scatter_ready{false}, rpe_arr_map_ready{false};

HK_Popup_Button_Qualifier *rpe_arr_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

void rpe_arr_enable(ZQ_Root *control, bool enabled) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

void rpe_arr_add(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_KOI_is_enabled(enabled ? 1 : 0);
}

int32_t rpe_arr_column(uint32_t value) { return value == RP_TABLE3D_NONE ? -1 : int32_t(value); }
uint32_t rpe_arr_listing_column(int32_t value) { return value < 0 ? RP_TABLE3D_NONE : uint32_t(value); }

int32_t rpe_arr_chosen(ZQ_Root *sender, ZQ_Root *popup) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : popup);
  return item == 0xFFFFFFFFu ? -1 : int32_t(item) - 1;
}

void rpe_arr_refuse(ZQ_Root *editor, ZQ_Root *object, const char *closing) {
  KOF_Console *console = KOF_Console::get_KOF_enabled_console();
  if (!console) return;
  std::string line = editor->get_KOF_class()->name;
  line += " cannot attach to the instance of ";
  line += object ? object->get_KOF_class()->name : "nil";
  line += closing;
  console->KOF_print_characters(KOF_C_String{line.c_str(), uint32_t(line.size())});
}

}  // namespace

uint32_t RPE_palette_color_type_of_item(uint32_t item) {
  switch (item) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 100;
    default: return 0;
  }
}

// ---- The common base ----

RPE_Arranger_Editor *RPE_Arranger_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  RPE_arranger_editor_class_setup(1);
  HKE_Arranger_Editor::KOT_init_with_user_facility_index(facility, index);
  z_column_index = -1;
  z_axis_unit = KOF_Unit{0, 0};
  none_refused = 1;
  return this;
}

void RPE_Arranger_Editor::attach_kind(ZQ_Root *object) {
  RPE_Arranger_Editor::KOT_attach_to_graphic(object);
  HKE_bind_shown_data_text_coder(this, object, "get_HKE_data_companion");
}

void RPE_Arranger_Editor::HKE_update_controls() {
  HKE_Arranger_Editor::HKE_update_controls();
  if (HK_Popup_Button_Qualifier *popup = rpe_arr_popup(z_column_index_popup)) {
    popup->set_HK_popup_option(0);
    popup->set_HK_delegate(this);
  }
}

ZQ_Class *RPE_Arranger_Editor::get_KOT_edited_class() { return HK_Group::KOF_class_record(); }

uint8_t RPE_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  // Only a kind of the edited class; the subclasses narrow it further.
  return object && object->KOF_is_kind_of_class(get_KOT_edited_class()) ? 1 : 0;
}

KOF_String *RPE_Arranger_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPDE_Arranger_Overview");
  return name;
}

void RPE_Arranger_Editor::HKE_bind_controls() {
  HKE_Arranger_Editor::HKE_bind_controls();
  if (!control_registry) return;
  control_registry->KOI_register_component_length_outlet_action("z_column_index_pub", 18, &z_column_index_popup,
                                                                ZQ_SEL("RPE_z_column_action:"));
}

void RPE_Arranger_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_RPE"));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  const char *layout = get_KOF_class() == RPE_Scatter3D_Arranger_Editor::KOF_class_record()
                           ? "RPDE_Scatter_Arranger_Editor"
                       : get_KOF_class() == RPE_Point_Map3D_Arranger_Editor::KOF_class_record()
                           ? "RPDE_Point_Map_Arranger_Editor"
                           : "RPDE_Arranger_Editor";
  ZQ_Ref<KOF_String> name(KOF_new_string(layout));
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(""));
  host->HKE_add_tab_template_group_title_selector(name.get(), 1, title.get(),
                                                   KOF_selector_from_name("HKE_update_main_page"));
  host->HKE_install_tabs();
  if (HKE_Arranger_Legend_Editor_Surrogate *legend = get_HKE_legend_surrogate()) legend->set_HKE_tab_host(host);
}

void RPE_Arranger_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Arranger_Editor::KOT_attach_to_graphic(object);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(coordinate_mapping);
  x_column_unit = mapping ? mapping->get_RP_x_unit() : KOF_Unit{0, 0};
  y_column_unit = mapping ? mapping->get_RP_y_unit() : KOF_Unit{0, 0};
  z_axis_unit = mapping ? mapping->get_RP_z_unit() : KOF_Unit{0, 0};
  HKE_read_arranger_settings();
}

void RPE_Arranger_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (HKE_shape_sender_is(sender, z_column_index_popup)) RPE_update_z_column_titles();
  else HKE_Arranger_Editor::HK_control_did_begin_panel(sender);
}

void RPE_Arranger_Editor::HKE_update_main_page() {
  HKE_read_arranger_settings();
  if (x_column_index_popup) HKE_fill_x_column_popup();
  if (y_column_index_popup) HKE_fill_y_column_popup();
  if (z_column_index_popup) RPE_update_z_column_titles();
  if (color_index_type_popup) HKE_show_color_index_type();
}

RP_Table3D_Listing *RPE_Arranger_Editor::edited_listing() const {
  return source_part ? dynamic_cast<RP_Table3D_Listing *>(source_part->get_KOT_arranger()) : nullptr;
}

uint32_t RPE_Arranger_Editor::arranger_color_index_type(KOT_Arranger *arranger) {
  auto *listing = dynamic_cast<RP_Table3D_Listing *>(arranger);
  return listing ? listing->get_RP_palette_color_type() : 0;
}

void RPE_Arranger_Editor::HKE_read_arranger_settings() {
  if (source_part && source_part->get_KOT_arranger()) return;
  associated_table = nullptr;
  x_column_index = y_column_index = label_column_index = reverse_key_column_index = z_column_index = -1;
}

void RPE_Arranger_Editor::read_listing_columns() {
  RPE_Arranger_Editor::HKE_read_arranger_settings();
  RP_Table3D_Listing *listing = edited_listing();
  if (!listing) return;
  associated_table = dynamic_cast<HK_Table_Edit *>(listing->get_HK_listing_table());
  x_column_index = rpe_arr_column(listing->get_RP_x_column());
  y_column_index = rpe_arr_column(listing->get_RP_y_column());
  label_column_index = -1;
  z_column_index = rpe_arr_column(listing->get_RP_z_column());
}

void RPE_Arranger_Editor::fill_axis_popup(ZQ_Root *control, int32_t *column, KOF_Unit axis_unit, bool none_enabled) {
  HK_Popup_Button_Qualifier *popup = rpe_arr_popup(control);
  if (popup) popup->HK_remove_all_items();
  HK_Table_Edit *table_data = associated_table;
  if (!table_data) {
    if (popup) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("N/A"));
      popup->set_HK_title(title.get());
    }
    rpe_arr_enable(control, false);
    return;
  }
  KOF_Object_Array *lists = table_data->get_HK_column_graphic_lists();
  const uint32_t count = lists ? lists->length : 0;
  auto cells_of = [&](int32_t c) -> KOF_Widestring_List * {
    return c >= 0 && uint32_t(c) < count ? dynamic_cast<KOF_Widestring_List *>(lists->elements[c]) : nullptr;
  };
  KOF_Widestring_List *chosen = cells_of(*column);
  if (!chosen || !chosen->length) *column = -1;
  rpe_arr_enable(control, true);
  if (!popup) return;
  rpe_arr_add(popup, "None", none_enabled);
  KOF_Widestring_List *titles = table_data->get_HK_column_titles();
  KOF_Unsigned_Array *kinds = table_data->get_HK_column_kinds();
  KOF_Object_Array *formats = table_data->get_HK_kind2_column_formats();
  const uint32_t columns = HK_table_index_column(table_data->get_HK_minimum_table_length());
  for (uint32_t c = 0; c < columns; ++c) {
    std::string title = std::to_string(c + 1) + " : ";
    if (titles && c < titles->length && titles->elements[c]) title += titles->elements[c]->KOF_utf8_value();
    KOF_Widestring_List *cells = cells_of(int32_t(c));
    const uint32_t kind = kinds && c < kinds->length ? kinds->elements[c] : 0;
    bool enabled = cells && cells->length && kind != 1;
    if (enabled && kind == 2 && formats && c < formats->length) {
      auto *format = dynamic_cast<KOT_Number_Validator *>(formats->elements[c]);
      const KOF_Unit own = format ? format->get_KOT_dimension_unit() : KOF_Unit{0, 0};
      if (own.code != 0 && axis_unit.code != 0 && (own.kind != axis_unit.kind || own.code != axis_unit.code))
        enabled = false;
    }
    rpe_arr_add(popup, title, enabled);
  }
  popup->HK_select_item_at_index(uint32_t(*column + 1));
}

void RPE_Arranger_Editor::HKE_fill_x_column_popup() {
  fill_axis_popup(x_column_index_popup, &x_column_index, x_column_unit, none_refused == 0);
}
void RPE_Arranger_Editor::HKE_fill_y_column_popup() {
  fill_axis_popup(y_column_index_popup, &y_column_index, y_column_unit, none_refused == 0);
}
void RPE_Arranger_Editor::RPE_update_z_column_titles() {
  fill_axis_popup(z_column_index_popup, &z_column_index, z_axis_unit, false);
}

void RPE_Arranger_Editor::RPE_z_column_action(ZQ_Root *sender) {
  z_column_index = rpe_arr_chosen(sender, z_column_index_popup);
  HKE_apply_column_choice();
}

void RPE_Arranger_Editor::make_listing(ZQ_Class *kind) {
  if (!source_part || source_part->get_KOT_arranger() || !kind) return;
  auto *listing = dynamic_cast<RP_Table3D_Listing *>(kind->factory());
  if (!listing) return;
  listing->KOF_init();
  listing->set_KOT_master(dynamic_cast<KOT_Graphic_Master *>(edited_object));
  listing->set_RP_x_column(rpe_arr_listing_column(x_column_index));
  listing->set_RP_y_column(rpe_arr_listing_column(y_column_index));
  listing->set_RP_z_column(rpe_arr_listing_column(z_column_index));
  listing->set_HK_listing_table(associated_table);
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  source_part->set_KOT_arranger(listing);  // the source part holds the listing
}

void RPE_Arranger_Editor::apply_listing_columns() {
  RP_Table3D_Listing *listing = edited_listing();
  HK_Table_Edit *table_data = associated_table;
  if (!listing || !table_data) return;
  HKE_begin_change();
  int32_t last_changed = -1;
  struct Rpe_Arr_Axis {
    uint32_t old_column;
    int32_t new_column;
    void (RP_Table3D_Listing::*set)(uint32_t);
  } axes[] = {{listing->get_RP_x_column(), x_column_index, &RP_Table3D_Listing::set_RP_x_column},
              {listing->get_RP_y_column(), y_column_index, &RP_Table3D_Listing::set_RP_y_column},
              {listing->get_RP_z_column(), z_column_index, &RP_Table3D_Listing::set_RP_z_column}};
  for (const Rpe_Arr_Axis &axis : axes) {
    const uint32_t wanted = rpe_arr_listing_column(axis.new_column);
    if (axis.old_column == wanted) continue;
    if (axis.old_column != RP_TABLE3D_NONE) {
      KOF_Object_Array *lists = table_data->get_HK_column_arrangers();
      auto *list = lists && axis.old_column < lists->length
                       ? dynamic_cast<KOF_Object_Array *>(lists->elements[axis.old_column])
                       : nullptr;
      const uint32_t at = list ? list->KOF_object_array_index_of_element(listing) : 0xFFFFFFFFu;
      if (at == 0xFFFFFFFFu) {
        if (KOF_Console *console = KOF_Console::get_KOF_shared_console())
          console->KOF_report_need_to_fix_algorithm_object_note(
              ZQ_SEL("HKE_apply_arranger_columns"), this,
              KOF_C_String{RPE_ARRANGER_NOT_REFERENCED, uint32_t(std::strlen(RPE_ARRANGER_NOT_REFERENCED))});
      } else {
        list->KOF_remove_element_at_index(at);
      }
    }
    if (wanted != RP_TABLE3D_NONE) table_data->HK_add_arranger_to_column(listing, wanted);
    (listing->*axis.set)(wanted);
    last_changed = axis.new_column;
  }
  table_data->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_data->set_HK_table_operation(4);
  table_data->HK_start_column_edit_at_index(last_changed < 0 ? 0xFFFFFFFFu : uint32_t(last_changed));
  listing->set_KOT_needs_arranging(1);
  table_data->HK_end_access(HK_TABLE_ACCESS_EDIT);
  HKE_end_change();
}

void RPE_Arranger_Editor::set_palette_from_item(uint32_t item) {
  const uint32_t type = RPE_palette_color_type_of_item(item);
  set_action_name("Use Palette Colors Arranger");
  HKE_begin_change();
  if (RP_Table3D_Listing *listing = edited_listing()) {
    listing->set_RP_palette_color_type(type);
    listing->HK_update_listing();
  }
  HKE_end_change();
}

// ---- 3-D scatter ----

ZQ_Class *RPE_Scatter3D_Arranger_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

uint8_t RPE_Scatter3D_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  if (object && object->get_KOF_class() == RP_Scatter3D::KOF_class_record()) return 1;
  rpe_arr_refuse(this, object, RPE_SCATTER_ARRANGER_REFUSAL);
  return 0;
}

KOF_String *RPE_Scatter3D_Arranger_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPDE_Scatter_Arranger_Overview");
  return name;
}

void RPE_Scatter3D_Arranger_Editor::HKE_create_arranger_if_needed() { make_listing(RP_Scatter3D_Table::KOF_class_record()); }

void RPE_Scatter3D_Arranger_Editor::HKE_choose_color_index_type(ZQ_Root *sender) {
  set_palette_from_item(HKE_shape_popup_index(sender ? sender : color_index_type_popup));
}

// ---- 3-D point map ----

RPE_Point_Map3D_Arranger_Editor *RPE_Point_Map3D_Arranger_Editor::KOT_init_with_user_facility_index(
    ZQ_Root *facility, uint32_t index) {
  RPE_Arranger_Editor::KOT_init_with_user_facility_index(facility, index);
  none_refused = 0;
  return this;
}

ZQ_Class *RPE_Point_Map3D_Arranger_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

uint8_t RPE_Point_Map3D_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  if (object && object->get_KOF_class() == RP_Point_Map3D::KOF_class_record()) return 1;
  rpe_arr_refuse(this, object, RPE_POINT_MAP_ARRANGER_REFUSAL);
  return 0;
}

KOF_String *RPE_Point_Map3D_Arranger_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPDE_Point_Map_Arranger_Overview");
  return name;
}

void RPE_Point_Map3D_Arranger_Editor::HKE_create_arranger_if_needed() { make_listing(RP_Surface3D_Table::KOF_class_record()); }

void RPE_Point_Map3D_Arranger_Editor::HKE_choose_color_index_type(ZQ_Root *sender) {
  set_HKE_history_type(RPE_POINT_MAP_PALETTE_CHANGE);
  set_palette_from_item(HKE_shape_popup_index(sender ? sender : color_index_type_popup));
}

void RPE_Point_Map3D_Arranger_Editor::tell_custom_feature(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(control));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name("RPE_custom_feature_alert_ended:"));
  auto set = [](KOF_Widestring **slot, const char *text) {
    if (*slot) (*slot)->KOF_release();
    *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
  };
  set(&alert->title_string, "Custom Feature");
  set(&alert->message_string,
      "Choosing the x and y columns of a surface is a custom feature. See the help pages of the 3-D point map "
      "for more about it.");
  set(&alert->first_button_title, "OK");
  alert->HK_run_for_control(behaviour);
}

void RPE_Point_Map3D_Arranger_Editor::HKE_choose_x_column(ZQ_Root *sender) {
  RPE_Arranger_Editor::HKE_choose_x_column(sender);
  tell_custom_feature(sender ? sender : x_column_index_popup);
}

void RPE_Point_Map3D_Arranger_Editor::HKE_choose_y_column(ZQ_Root *sender) {
  RPE_Arranger_Editor::HKE_choose_y_column(sender);
  tell_custom_feature(sender ? sender : y_column_index_popup);
}

void RPE_Point_Map3D_Arranger_Editor::RPE_custom_feature_alert_ended(ZQ_Root *) {
  // Nothing to decide; the answer record stays the alert's, which lets it
  // go once the answer has been heard.
}

extern "C" void RPE_arranger_editor_class_setup(int32_t mode) {
  if (mode == 1) rpe_arr_base_ready.exchange(true);
}
extern "C" void RPE_scatter3d_arranger_editor_class_setup(int32_t mode) {
  if (mode == 1) rpe_arr_scatter_ready.exchange(true);
}
extern "C" void RPE_point_map3d_arranger_editor_class_setup(int32_t mode) {
  if (mode == 1) rpe_arr_map_ready.exchange(true);
}

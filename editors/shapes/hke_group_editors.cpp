#include "editors/shapes/hke_group_editors.h"
#include "editors/framework/hke_editor_information.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/shapes/hke_group_layout_fields.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_table_group.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HKE_Group_Editor, HKE_Graphic_Geometry_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Alignment_Editor, HKE_Graphic_Editor, {}, {})

namespace {

std::atomic<bool> hke_group_editor_ready{false};
std::atomic<bool> hke_alignment_editor_ready{false};

// The group inspector's editor information, in slot order.
const char *const k_hke_group_slot_names[13] = {
    "HKE_Group_Editor",           "HKE_Overview_Editor",           "HKE_Graphic_Fetch_Editor",
    "HKE_Graphic_Network_Editor", "HKE_Expert_Editor",             "HKE_Parser_Editor",
    "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor",         "HKE_Effects_Editor",
    "HKE_Alignment_Editor",       "HKE_Bar_Chart_Arranger_Editor", "HKE_Pie_Chart_Arranger_Editor",
    "HKE_Primary_Legend_Arranger_Editor"};


void hke_group_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

KOT_Application_Edit_Object *hke_group_edit_object(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

KOT_Font_Cover *hke_group_fonts(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  return facility ? facility->get_KOT_font_cover() : nullptr;
}

// Gives a text field the format type with the interface font and a formatter.
void hke_group_format_field(ZQ_Root *outlet, uint32_t type, ZQ_Root *facility, ZQ_Root *formatter) {
  auto *field = dynamic_cast<KOI_Text_Field *>(outlet);
  if (!field) return;
  KOT_Font_Cover *fonts = hke_group_fonts(facility);
  field->KOI_update_to_format_type_font_formatter(type, fonts ? fonts->get_KOT_default_font() : nullptr,
                                                  formatter ? formatter : field->get_KOI_formatter());
}

std::string hke_group_field_text(ZQ_Root *outlet) {
  auto *field = dynamic_cast<KOI_Control *>(outlet);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

void hke_group_show_text(ZQ_Root *outlet, const std::string &utf8) {
  auto *field = dynamic_cast<KOI_Control *>(outlet);
  if (!field) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  field->KOI_update_to_widestring_value(text.get());
}

void hke_group_set_dirty(ZQ_Root *outlet, uint32_t type) {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) field->set_KOI_dirty_type(type);
}

// The label's text replaced, refitted and redrawn.
void hke_group_set_label_text(ZQ_Root *label_outlet, const std::string &utf8) {
  auto *label = dynamic_cast<KOT_Graphic_Master *>(HKE_shape_behavior_of(label_outlet) ? nullptr : label_outlet);
  if (!label) KOT_send_for(label_outlet, "get_KOT_graphic_master", '@', reinterpret_cast<ZQ_Root **>(&label));
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) {
    hke_group_show_text(label_outlet, utf8);
    return;
  }
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  source->HK_set_text(text.get());
  source->HK_update_text_bounds(3);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

HK_Group_Source *hke_group_source_of(KOT_Graphic_Source *source) { return dynamic_cast<HK_Group_Source *>(source); }

}  // namespace

// ---- The group inspector ----

HKE_Group_Editor *HKE_Group_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_group_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  set_HKE_edit_scope(HKE_GROUP_EDIT_SCOPE);
  return this;
}

HKE_Group_Editor::~HKE_Group_Editor() { ZQ_RELEASE(array); }

KOT_Editor_Information *HKE_Group_Editor::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = [] {
    return HKE_new_editor_information(k_hke_group_slot_names, 13, "Quorvel_HKE", 3);
  }();  // kept for the process
  return record;
}

uint8_t HKE_Group_Editor::KOT_can_attach_to(ZQ_Root *object) {
  if (object && (object->KOF_is_kind_of_class(get_KOT_edited_class()) ||
                 object->KOF_is_kind_of_class(HK_Table_Group::KOF_class_record())))
    return 1;
  if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
    std::string note = std::string(get_KOF_class()->name) + " cannot attach to the instance of " +
                       (object ? object->get_KOF_class()->name : "nil") +
                       " class. The instance must be derived from the " + get_KOT_edited_class()->name + " class.\n";
    ZQ_Ref<KOF_String> text(KOF_new_string(note));
    console->KOF_print_string(text.get());
  }
  return 0;
}

ZQ_Class *HKE_Group_Editor::get_KOT_edited_class() { return HK_Group::KOF_class_record(); }

KOF_String *HKE_Group_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Group_Overview");
  return name;
}

void HKE_Group_Editor::HKE_create_surrogates() {
  HKE_Graphic_Geometry_Editor::HKE_create_surrogates();  // the edit menu
  ZQ_RELEASE(array);
  array = static_cast<HKE_Selection_Attributes_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKE_Selection_Attributes_Editor_Surrogate::KOF_class_record(), this, 0));
}

void HKE_Group_Editor::HKE_bind_controls() {
  HKE_Graphic_Geometry_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_group_register(control_registry, "main_title_text_field", &main_title_text_field, "HKE_main_title_changed:");
  hke_group_register(control_registry, "sort_pub", &sort_popup, "HKE_sort_changed:");
  hke_group_register(control_registry, "number_of_graphics_label", &number_of_graphics_label, nullptr);
  hke_group_register(control_registry, "does_auto_resize_graphics_button", &auto_resize_button,
                     "HKE_auto_resize_changed:");
  hke_group_register(control_registry, "ungroup_button", &ungroup_button, "HKE_ungroup:");
}

void HKE_Group_Editor::HKE_configure_controls() {
  HKE_Graphic_Geometry_Editor::HKE_configure_controls();
  if (array) array->HKE_configure_controls();
}

void HKE_Group_Editor::HKE_clear_host_view() {
  HKE_Graphic_Geometry_Editor::HKE_clear_host_view();
  if (array) array->HKE_clear_host_view();
}

void HKE_Group_Editor::HKE_update_controls() {
  HKE_Graphic_Geometry_Editor::HKE_update_controls();
  KOT_Application_Edit_Object *edit = hke_group_edit_object(get_KOT_user_facility());
  hke_group_format_field(main_title_text_field, 1, get_KOT_user_facility(), edit ? edit->get_KOT_text_formatter() : nullptr);
  if (array) array->HKE_update_controls();
}

void HKE_Group_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Geometry_Editor::HKE_collect_key_views(list);
  HKE_append_key_view(list, main_title_text_field);
  if (array) array->HKE_collect_key_views(list);
}

void HKE_Group_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HKE"));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  static const char *const tabs[][2] = {
      {"Group", "KOT_show_main_tab:"},         {"Arranger", "HKE_show_arranger_tab:"},
      {"Program", "HKE_show_program_tab:"},    {"Effects", "HKE_show_effects_tab:"},
      {"Network", "HKE_show_network_tab:"},    {"Expert", "HKE_show_expert_tab:"},
      {"Parser", "HKE_show_parser_tab:"},      {"History", "HKE_show_history_tab:"},
      {"Dictionary", "HKE_show_dictionary_tab:"}};
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab[0]));
    host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab[1]));
  }
  ZQ_Ref<KOF_String> layout(KOF_new_string("HKBE_Group_Editor"));
  host->HKE_add_tab_template_group_title_selector(layout.get(), 0, nullptr,
                                                  KOF_selector_from_name("HKE_show_main_template_tab"));
  host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(host);
  if (array) array->set_HKE_tab_host(host);
}

ZQ_Root *HKE_Group_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Geometry_Editor::KOT_editor_for_registration_name(name)) return found;
  return array ? array->KOT_editor_for_registration_name(name) : nullptr;
}

void HKE_Group_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Geometry_Editor::KOT_attach_to_graphic(object);
  HK_Group_Source *group = hke_group_source_of(source_part);
  if (array)
    array->HKE_attach_graphic_owner_list_editor(object, owner_graphic,
                                                          group ? group->get_HK_graphic_list() : nullptr, this);
}

void HKE_Group_Editor::KOT_detach_from_graphic() {
  if (array) array->KOT_detach_from_graphic();
  HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic();
}

void HKE_Group_Editor::KOT_release_edit_part() {
  if (array) array->KOT_release_edit_part();
  HKE_Graphic_Geometry_Editor::KOT_release_edit_part();
}

void HKE_Group_Editor::HKE_show_effects_tab(ZQ_Root *sender) {
  if (KOT_handle_kind_change(sender)) return;
  show_slot(8, HKE_GROUP_EDIT_SCOPE);
}

void HKE_Group_Editor::HKE_show_main_template_tab() {
  HKE_Graphic_Geometry_Editor::HKE_show_graphic_tab();
  HKE_update_title_field();
  HKE_update_sort_control();
  HKE_update_graphics_count_label();
  HKE_update_auto_resize_button();
  // The tab's stroke and fill controls reach the attributes sub-inspector
  // (its own layout, loaded with the tab host, bound them to itself).
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host(); host && array) {
    host->HKE_route_sub_inspector_controls();
    if (host->get_HKE_is_hosted()) array->HKE_update_controls();
  }
  if (array) array->KOT_update_controls();
}

uint32_t HKE_Group_Editor::HKE_arranger_slot() {
  HK_Group_Source *group = hke_group_source_of(source_part);
  KOT_Arranger *arranger = group ? group->get_KOT_arranger() : nullptr;
  uint32_t slot = HKE_GROUP_SLOT_ALIGNMENT;
  if (dynamic_cast<HK_Bar_Chart_Listing *>(arranger)) slot = HKE_GROUP_SLOT_BAR_CHART;
  else if (dynamic_cast<HK_Pie_Chart_Listing *>(arranger)) slot = HKE_GROUP_SLOT_PIE_CHART;
  else if (dynamic_cast<HK_Table_Listing *>(arranger)) slot = HKE_GROUP_SLOT_LEGEND;
  // An arranger inspector that is not loaded leaves the alignment tool.
  if (!KOF_class_from_name(k_hke_group_slot_names[slot])) slot = HKE_GROUP_SLOT_ALIGNMENT;
  return slot;
}

uint8_t HKE_Group_Editor::show_slot(uint32_t slot, int32_t scope) {
  ZQ_Class *cls = slot < 13 ? KOF_class_from_name(k_hke_group_slot_names[slot]) : nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))
                                 : nullptr;
  if (!editor) return 0;
  if (scope >= 0)
    if (auto *graphic_editor = dynamic_cast<HKE_Graphic_Editor *>(editor)) graphic_editor->set_HKE_edit_scope(scope);
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  return 1;
}

void HKE_Group_Editor::HKE_show_arranger_tab(ZQ_Root *) {
  if (!editor_information) return;
  show_slot(HKE_arranger_slot(), -1);
}

void HKE_Group_Editor::HKE_update_title_field() {
  auto *draw = dynamic_cast<HK_Group_Draw *>(draw_part);
  KOT_Graphic_Master *label = draw ? draw->get_HK_title_label() : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  hke_group_show_text(main_title_text_field,
                      source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string());
}

void HKE_Group_Editor::HKE_update_sort_control() {
  HK_Group_Source *group = hke_group_source_of(source_part);
  HK_Graphic_List *list = group ? group->get_HK_graphic_list() : nullptr;
  const bool enabled = group && !group->get_KOT_arranger() && list && list->get_HK_graphic_count() > 1;
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(sort_popup)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
  else if (auto *control = dynamic_cast<KOI_Control *>(sort_popup))
    control->set_KOI_is_enabled(enabled ? 1 : 0);
}

void HKE_Group_Editor::HKE_update_graphics_count_label() {
  HK_Group_Source *group = hke_group_source_of(source_part);
  HK_Graphic_List *list = group ? group->get_HK_graphic_list() : nullptr;
  hke_group_set_label_text(number_of_graphics_label, HKE_group_count_text(list ? list->get_HK_graphic_count() : 0));
}

void HKE_Group_Editor::HKE_update_auto_resize_button() {
  auto *container = dynamic_cast<HK_Group_Container *>(container_part);
  HKE_shape_show_button_state(auto_resize_button, container ? container->get_HK_does_auto_resize_graphics() : 0);
}

void HKE_Group_Editor::refresh_navigator(bool detail) {
  // A group folded in the navigator shows no rows that could change.
  if (edit_part && edit_part->get_KOT_is_collapsed_in_navigator()) return;
  HKE_refresh_document_navigator(page_layer, detail ? uint32_t(HKFN_NAVIGATOR_REFRESH) : 0u);
}

void HKE_Group_Editor::HKE_main_title_changed(ZQ_Root *) {
  auto *draw = dynamic_cast<HK_Group_Draw *>(draw_part);
  auto *group = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!draw || !group) return;
  const std::string text = hke_group_field_text(main_title_text_field);
  HKE_shape_set_undo_title(this, "Main Title", -1);
  HKE_begin_change();
  if (!text.empty()) {
    KOT_Graphic_Master *label = draw->get_HK_title_label();
    if (!label) {
      label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(group->get_KOT_owner_graphic());
      if (label) {
        label->set_KOT_owning_graph(group);
        draw->set_HK_title_label(label);  // the draw part owns it
        if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
          KOT_Font_Cover *fonts = hke_group_fonts(get_KOT_user_facility());
          if (fonts && fonts->get_KOT_large_font()) source->set_HK_font(fonts->get_KOT_large_font());
        }
        if (auto *label_draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) label_draw->set_HK_text_alignment(8);
      }
    }
    if (auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr) {
      ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
      source->HK_set_text(wide.get());
    }
    if (label && label->draw_part) label->draw_part->set_KOT_does_draw(1);
  } else if (KOT_Graphic_Master *label = draw->get_HK_title_label()) {
    draw->set_HK_title_label(nullptr);
    label->KOF_release();
  }
  draw->HK_pull_source_data();
  HKE_end_change();
  refresh_navigator(true);
}

void HKE_Group_Editor::HKE_sort_changed(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : sort_popup);
  if (item == HKE_GROUP_SORT_Y_DESCENDING) HKE_shape_set_undo_title(this, "Y Descending Sort", -1);
  else if (item == HKE_GROUP_SORT_NATURAL) HKE_shape_set_undo_title(this, "Natural Order Sort", -1);
  HKE_begin_change();
  if (array) array->HKE_sort_graphics_kind(nullptr, item);
  HKE_end_change();
  refresh_navigator(false);
}

void HKE_Group_Editor::HKE_auto_resize_changed(ZQ_Root *sender) {
  auto *container = dynamic_cast<HK_Group_Container *>(container_part);
  if (!container) return;
  HKE_shape_set_undo_title(this, "Does Auto Resize Graphics", -1);
  HKE_begin_change();
  container->set_HK_does_auto_resize_graphics(HKE_shape_button_state(sender ? sender : auto_resize_button));
  HKE_end_change();
}

void HKE_Group_Editor::HKE_ungroup(ZQ_Root *sender) {
  HK_Group_Source *group = hke_group_source_of(source_part);
  if (!group) return;
  if (!group->get_KOT_arranger()) {
    HKE_ungroup_answered(nullptr);
    return;
  }
  ZQ_Root *control = sender ? sender : ungroup_button;
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  // Without an alert nobody can agree to losing the arranger: the group stays.
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name("HKE_ungroup_answered:"));
  auto set = [](KOF_Widestring **slot, const char *text) {
    if (!*slot) *slot = (new KOF_Widestring)->KOF_init();
    (*slot)->KOF_set_from_utf8(text);
  };
  set(&alert->title_string, "Ungroup");
  set(&alert->message_string,
      "This group is controlled by an Arranger. If you ungroup it you will destroy that relationship.");
  set(&alert->first_button_title, "Cancel");
  set(&alert->second_button_title, "Ungroup");
  alert->HK_run_for_control(behaviour);
}

void HKE_Group_Editor::HKE_ungroup_answered(ZQ_Root *answer) {
  if (answer) {
    auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
    if (!callback || callback->get_KOT_result_code() != 2) return;
  }
  auto *group = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  KOT_Graphic_Master *layer = group ? group->get_KOT_owner_graphic() : nullptr;
  auto *layer_edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  if (!layer_edit) return;
  layer_edit->HK_ensure_edit_helpers();
  if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_ungroup_graphic(group);
}

// ---- The alignment tool ----

// The tool attaches to any graphic; every check leaves a developer note
// so that a tool shown for something other than a group is noticed.
uint8_t HKE_Alignment_Editor::KOT_can_attach_to(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_can_attach_to:"), this, KOF_note("NOTE: _can_attach_ always returns YES for tb debugging.\n"));
  return 1;
}

ZQ_Class *HKE_Alignment_Editor::get_KOT_edited_class() { return HK_Group::KOF_class_record(); }

KOF_String *HKE_Alignment_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_Alignment_Overview");
  return name;
}

void HKE_Alignment_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  const char *validate = "HKE_validate_alignment_fields:";
  hke_group_register(control_registry, "alignment_type_pub", &alignment_type_popup, nullptr);
  hke_group_register(control_registry, "number_of_rows_text_field", &rows_field, validate);
  hke_group_register(control_registry, "number_of_columns_text_field", &columns_field, validate);
  hke_group_register(control_registry, "x_inner_cell_padding_length_text_field", &padding_x_field, validate);
  hke_group_register(control_registry, "y_inner_cell_padding_length_text_field", &padding_y_field, validate);
  hke_group_register(control_registry, "x_inter_cell_gap_length_text_field", &gap_x_field, validate);
  hke_group_register(control_registry, "y_inter_cell_gap_length_text_field", &gap_y_field, validate);
  hke_group_register(control_registry, "fillin_type_pub", &fillin_type_popup, nullptr);
  hke_group_register(control_registry, "align_button", &align_button, "HKE_align:");
}

void HKE_Alignment_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HKE"));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string("HKBE_Alignment_Editor"));
  host->HKE_add_tab_template_group_title_selector(layout.get(), 0, nullptr,
                                                  KOF_selector_from_name("HKE_show_main_template_tab"));
  host->HKE_install_tabs();
}

void HKE_Alignment_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  if (!rows_field || (tab_host && !tab_host->HKE_is_view_in_host(rows_field))) return;
  KOT_Application_Edit_Object *edit = hke_group_edit_object(get_KOT_user_facility());
  for (ZQ_Root *field : {rows_field, columns_field})
    hke_group_format_field(field, 2, get_KOT_user_facility(), edit ? edit->get_KOT_integer_formatter() : nullptr);
  for (ZQ_Root *field : {padding_x_field, padding_y_field, gap_x_field, gap_y_field})
    hke_group_format_field(field, 2, get_KOT_user_facility(), edit ? edit->get_KOT_number_formatter() : nullptr);
  for (ZQ_Root *field : {rows_field, columns_field, padding_x_field, padding_y_field, gap_x_field, gap_y_field})
    hke_group_set_dirty(field, 2);
}

void HKE_Alignment_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  // The data-text coder of the inspector currently shown follows the graphic.
  ZQ_Root *inspector = nullptr;
  KOT_send_for(get_KOT_owner(), "get_KOT_inspected_object", '@', &inspector);
  ZQ_Root *coder = nullptr;
  if (inspector) KOT_send_for(inspector, "get_HKE_data_text_coder", '@', &coder);
  if (coder && coder->KOF_responds_to_selector(ZQ_SEL("HK_bind_to_graphic:")))
    coder->KOF_perform_selector_with_object(ZQ_SEL("HK_bind_to_graphic:"), object);
}

void HKE_Alignment_Editor::HKE_show_main_template_tab() { HKE_update_alignment_controls(); }

HK_Cell_Grid *HKE_Alignment_Editor::get_HKE_layout_cells() {
  HK_Group_Source *group = hke_group_source_of(source_part);
  return group ? dynamic_cast<HK_Cell_Grid *>(group->get_HK_layout_cells()) : nullptr;
}

uint8_t HKE_Alignment_Editor::HKE_validate_alignment_fields(ZQ_Root *sender) {
  HKE_Alignment_Fields fields;
  fields.rows = HKE_read_whole_number(hke_group_field_text(rows_field).c_str());
  fields.columns = HKE_read_whole_number(hke_group_field_text(columns_field).c_str());
  fields.padding_x = HKE_shape_field_double(padding_x_field);
  fields.padding_y = HKE_shape_field_double(padding_y_field);
  fields.gap_x = HKE_shape_field_double(gap_x_field);
  fields.gap_y = HKE_shape_field_double(gap_y_field);
  std::string report;
  const uint32_t refused = HKE_check_alignment_fields(fields, &report);
  if (!refused) return 1;
  const HKE_Alignment_Fields current = HKE_alignment_fields_of(get_HKE_layout_cells());
  struct Field {
    uint32_t bit;
    ZQ_Root *outlet;
    double value;
    bool whole;
  } const order[] = {{HKE_ALIGNMENT_ROWS, rows_field, double(current.rows), true},
                     {HKE_ALIGNMENT_COLUMNS, columns_field, double(current.columns), true},
                     {HKE_ALIGNMENT_PADDING_X, padding_x_field, current.padding_x, false},
                     {HKE_ALIGNMENT_PADDING_Y, padding_y_field, current.padding_y, false},
                     {HKE_ALIGNMENT_GAP_X, gap_x_field, current.gap_x, false},
                     {HKE_ALIGNMENT_GAP_Y, gap_y_field, current.gap_y, false}};
  ZQ_Root *at = nullptr;
  for (const Field &f : order) {
    if (!(refused & f.bit)) continue;
    if (auto *control = dynamic_cast<KOI_Control *>(f.outlet)) {
      if (f.whole) control->KOI_update_to_unsigned_value(uint32_t(f.value));
      else control->KOI_update_to_double_value(f.value);
    }
    if (f.outlet && (!at || !HKE_shape_sender_is(sender, at))) at = f.outlet;
    if (sender && HKE_shape_sender_is(sender, f.outlet)) at = f.outlet;
  }
  HKE_shape_report(this, report.c_str(), at);
  return 0;
}

void HKE_Alignment_Editor::HKE_align(ZQ_Root *) {
  if (!HKE_validate_alignment_fields(nullptr)) return;
  HK_Cell_Grid *grid = get_HKE_layout_cells();
  if (!grid) return;
  HKE_Alignment_Fields fields;
  fields.rows = HKE_read_whole_number(hke_group_field_text(rows_field).c_str());
  fields.columns = HKE_read_whole_number(hke_group_field_text(columns_field).c_str());
  fields.padding_x = HKE_shape_field_double(padding_x_field);
  fields.padding_y = HKE_shape_field_double(padding_y_field);
  fields.gap_x = HKE_shape_field_double(gap_x_field);
  fields.gap_y = HKE_shape_field_double(gap_y_field);
  const uint32_t alignment = HKE_shape_popup_index(alignment_type_popup);
  const uint32_t fillin = HKE_shape_popup_index(fillin_type_popup);
  HKE_shape_set_undo_title(this, "Alignment", -1);
  HKE_begin_change();
  HKE_write_alignment_fields(grid, fields, alignment, fillin);
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  HKE_update_alignment_controls();
}

void HKE_Alignment_Editor::HKE_update_alignment_controls() {
  HK_Cell_Grid *grid = get_HKE_layout_cells();
  const HKE_Alignment_Fields fields = HKE_alignment_fields_of(grid);
  for (ZQ_Root *field : {rows_field, columns_field, padding_x_field, padding_y_field, gap_x_field, gap_y_field})
    hke_group_set_dirty(field, 1);
  if (auto *control = dynamic_cast<KOI_Control *>(rows_field)) control->KOI_update_to_unsigned_value(uint32_t(fields.rows));
  if (auto *control = dynamic_cast<KOI_Control *>(columns_field))
    control->KOI_update_to_unsigned_value(uint32_t(fields.columns));
  HKE_shape_show_field_double(padding_x_field, fields.padding_x);
  HKE_shape_show_field_double(padding_y_field, fields.padding_y);
  HKE_shape_show_field_double(gap_x_field, fields.gap_x);
  HKE_shape_show_field_double(gap_y_field, fields.gap_y);
  for (ZQ_Root *field : {rows_field, columns_field, padding_x_field, padding_y_field, gap_x_field, gap_y_field})
    hke_group_set_dirty(field, 2);
  HKE_shape_show_popup_index(alignment_type_popup, HKE_alignment_type_of(grid));
  const uint32_t fill = HKE_fillin_type_of(grid);
  HKE_shape_show_popup_index(fillin_type_popup, fill < 4 ? fill : 0);
}

extern "C" void HKE_group_editor_class_setup(int32_t) {
  if (hke_group_editor_ready.exchange(true)) return;
  HKE_Group_Editor::get_KOT_class_editor_information();
}

extern "C" void HKE_alignment_editor_class_setup(int32_t) { hke_alignment_editor_ready.store(true); }

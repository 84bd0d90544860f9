/*
 * Runs the inspector of a layer: it picks one of the layer's graphic lists by the edit scope,
 * shows it as a bounds table and a graphics page, and sorts, groups or names the layer's content.
 * Attaching resolves the list and hands it to the table source and to the array surrogate;
 * detaching ends an open cell edit first and clears the list last. A sort runs between
 * HKE_begin_change and HKE_end_change, which share suspended, pending_history_type and
 * recorded_history. Both surrogates may be null, so calls to them are guarded.
 */
#include "editors/shapes/hke_layer_editor.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/shapes/hke_group_layout_fields.h"
#include "editors/shapes/hke_layer_tables.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Layer_Editor, HKE_Graphic_Geometry_Editor, {}, {})

namespace {

std::atomic<bool> hke_layer_editor_ready{false};

// The position in this table is the slot number that HKE_show_sub_inspector_tab_sender takes, and
// slot 8 is read directly by HKE_show_effects_tab. Reordering the names changes which inspector a
// tab opens, and the count 9 is repeated where the table is used.
const char *const k_hke_layer_slot_names[9] = {
    "HKE_Layer_Editor",  "HKE_Overview_Editor", "HKE_Graphic_Fetch_Editor", "HKE_Graphic_Network_Editor",
    "HKE_Expert_Editor", "HKE_Parser_Editor",   "HKE_Layer_History_Editor", "HKE_Dictionary_Editor",
    "HKE_Effects_Editor"};

// A null action registers the control as an outlet only, with no selector to send.
void hke_layer_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

// A label control's text replaced, refitted and redrawn (a kit control
// shows the text as its value).
void hke_layer_set_label_text(ZQ_Root *label_outlet, const std::string &utf8) {
  if (!label_outlet) return;
  auto *label = dynamic_cast<KOT_Graphic_Master *>(label_outlet);
  // The outlet need not be a graphic itself, so it is asked by name for its graphic. The variable
  // is already null here and stays null unless the call writes a result.
  if (!label) KOT_send_for(label_outlet, "get_KOT_graphic_master", '@', reinterpret_cast<ZQ_Root **>(&label));
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  // Without a label source the text goes to a kit control as its value; an outlet that is neither
  // kind is left unchanged.
  if (!source) {
    if (auto *control = dynamic_cast<KOI_Control *>(label_outlet)) control->KOI_update_to_widestring_value(text.get());
    return;
  }
  // The order matters: the bounds are fitted to the new text, and only then does the draw part
  // pull text and bounds together. Pulling earlier would draw with the old size.
  source->HK_set_text(text.get());
  source->HK_update_text_bounds(3);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

// A control with a qualifier behaviour is switched through it; only one without is tried as a kit
// control, and any other object is left alone.
void hke_layer_set_enabled(ZQ_Root *control, bool enabled) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
  else if (auto *kit = dynamic_cast<KOI_Control *>(control))
    kit->set_KOI_is_enabled(enabled ? 1 : 0);
}

ZQPUBLIC_DataTable *hke_layer_table_of(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

// Accepts a null table and gives null for it, so callers can pass the result of hke_layer_table_of
// straight in.
HK_Table_Event_Qualifier *hke_layer_table_behaviour(ZQPUBLIC_DataTable *table) {
  return table ? dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()) : nullptr;
}

}  // namespace

HKE_Layer_Editor *HKE_Layer_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_layer_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  // These values are set after the base initialiser has run, so they stand over whatever it put
  // there.
  set_HKE_edit_scope(HKE_LAYER_SCOPE_SELECTED);
  set_KOT_attachment_kind(HKE_ATTACHMENT_GRAPHIC_LIST);
  pending_history_type = HKE_HISTORY_DEFAULT;
  recorded_history = 0;
  suspended = 0;
  update_mode = 0;
  return this;
}

HKE_Layer_Editor::~HKE_Layer_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(bounds_table_source);
  ZQ_RELEASE(menu_shortcuts);
  ZQ_RELEASE(array);
}

KOT_Editor_Information *HKE_Layer_Editor::get_KOT_class_editor_information() {
  // Built on the first call and shared by every layer editor; the language makes this
  // initialisation happen once even if two threads arrive together.
  static KOT_Editor_Information *record = [] {
    return HKE_new_editor_information(k_hke_layer_slot_names, 9, "Quorvel_HKE", 1);
  }();  // kept for the process
  return record;
}

ZQ_Class *HKE_Layer_Editor::get_KOT_edited_class() { return HK_Layer::KOF_class_record(); }

KOF_String *HKE_Layer_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Layer_Overview");
  return name;
}

// Both surrogates are owned by this editor, so the old ones are released before new ones are made
// and a second call does not leak them.
void HKE_Layer_Editor::HKE_create_surrogates() {
  ZQ_RELEASE(menu_shortcuts);
  ZQ_RELEASE(array);
  menu_shortcuts = static_cast<HKE_Layer_Edit_Menu *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(HKE_Layer_Edit_Menu::KOF_class_record(), this, 0));
  array = static_cast<HKE_Selection_Attributes_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKE_Selection_Attributes_Editor_Surrogate::KOF_class_record(), this, 0));
}

void HKE_Layer_Editor::HKE_bind_controls() {
  HKE_Graphic_Geometry_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_layer_register(control_registry, "bounds_table", &bounds_table, nullptr);
  // These four are kept as outlets without an action. The vertical slider and stepper are not
  // among them: HKE_bind_table_controls fetches those by name.
  static const char *const unbound[4] = {"bounds_table_vertical_text_field", "bounds_table_horizontal_slider",
                                         "bounds_table_horizontal_text_field", "bounds_table_horizontal_stepper"};
  for (uint32_t i = 0; i < 4; ++i) hke_layer_register(control_registry, unbound[i], &unbound_table_controls[i], nullptr);
  hke_layer_register(control_registry, "number_of_graphics_label", &number_of_graphics_label, nullptr);
  hke_layer_register(control_registry, "sort_pub", &sort_popup, "HKE_sort_changed:");
  hke_layer_register(control_registry, "array_type_pub", &array_type_popup, "HKE_array_type_changed:");
  hke_layer_register(control_registry, "group_selection_button", &group_selection_button, "HKE_group_selection:");
  hke_layer_register(control_registry, "identification_text_field", &identification_text_field,
                     "HKE_identification_changed:");
}

// Runs at the start of each HKE_update_controls, so it must stand being repeated. It does nothing
// while the bounds_table outlet holds no data table, and controls the registry does not know are
// skipped.
void HKE_Layer_Editor::HKE_bind_table_controls() {
  ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table);
  if (!table) return;
  auto component = [this](const char *name) -> ZQ_Root * {
    return control_registry ? control_registry->KOI_component_named(KOF_C_String{name, uint32_t(std::strlen(name))}) : nullptr;
  };
  if (ZQ_Root *slider = component("bounds_table_vertical_slider")) table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = component("bounds_table_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = component("bounds_table_edit_menu_pub")) table->set_HK_edit_menu(menu);
  // The table now refers to the source this editor owns, which is why the destructor has the
  // registry drop the table data before it releases the source.
  table->set_HK_table_data(bounds_table_source);
  if (HK_Table_Event_Qualifier *behaviour = hke_layer_table_behaviour(table)) {
    behaviour->set_HK_edit_command_flags(1);
    behaviour->set_HK_menu_option_flags(1);
  }
}

void HKE_Layer_Editor::HKE_configure_controls() {
  HKE_Graphic_Geometry_Editor::HKE_configure_controls();
  if (menu_shortcuts) menu_shortcuts->HKE_configure_controls();
  if (array) array->HKE_configure_controls();
}

void HKE_Layer_Editor::HKE_clear_host_view() {
  HKE_Graphic_Geometry_Editor::HKE_clear_host_view();
  if (menu_shortcuts) menu_shortcuts->HKE_clear_host_view();
  if (array) array->HKE_clear_host_view();
}

void HKE_Layer_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Graphic_Geometry_Editor::HKE_update_controls();
  // The presence of the array type popup in the host tells which page is showing. A missing host
  // or popup counts as the graphics page, so past the return below tab_host is known to be
  // non-null.
  const bool graphics_in_host = !tab_host || !array_type_popup || tab_host->HKE_is_control_in_host(array_type_popup);
  if (graphics_in_host) {
    // An update of the graphics page puts the scope back to selected and the popup back to item 1,
    // whatever was chosen before.
    set_HKE_edit_scope(HKE_LAYER_SCOPE_SELECTED);
    HKE_shape_show_popup_index(array_type_popup, 1);
    if (auto *field = dynamic_cast<KOI_Text_Field *>(identification_text_field)) {
      auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
      KOT_Font_Cover *fonts = facility ? facility->get_KOT_font_cover() : nullptr;
      auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                                 : nullptr;
      auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                             : nullptr;
      // With no application edit object the field is given its own present formatter again, so the
      // call does not take it away; without a font cover the font passed is null.
      field->KOI_update_to_format_type_font_formatter(1, fonts ? fonts->get_KOT_default_font() : nullptr,
                                                      edit ? edit->get_KOT_text_formatter() : field->get_KOI_formatter());
    }
    if (menu_shortcuts) menu_shortcuts->HKE_update_controls();
    if (array) array->HKE_update_controls();
    return;
  }
  static const char k_stepper[] = "bounds_table_vertical_stepper";
  // The vertical stepper marks the bounds page as the popup marks the graphics page. If it is not
  // in the host, neither page is showing and there is nothing to update.
  ZQ_Root *stepper =
      control_registry ? control_registry->KOI_component_named(KOF_C_String{k_stepper, uint32_t(sizeof k_stepper - 1)}) : nullptr;
  if (!stepper || !tab_host->HKE_is_control_in_host(stepper)) return;
  ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table);
  if (HK_Table_Event_Qualifier *behaviour = hke_layer_table_behaviour(table)) {
    behaviour->set_HK_edit_command_flags(1);
    behaviour->set_HK_menu_option_flags(1);
    behaviour->set_HK_index_selection_kind(-1);
    behaviour->set_HK_selection_kinds(0);
  }
  // The layout is chosen before the fitted column count is read from the same source below.
  // Without a source the count falls back to 4, in line with the four-column layout.
  if (bounds_table_source) bounds_table_source->set_HK_layout_kind(HKE_BOUNDS_LAYOUT_FOUR_COLUMNS);
  if (table) {
    table->set_HK_fitted_column_count(bounds_table_source ? bounds_table_source->get_HK_fitted_column_count() : 4);
    table->HK_update_table();
  }
}

void HKE_Layer_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Geometry_Editor::HKE_collect_key_views(list);
  if (menu_shortcuts) menu_shortcuts->HKE_collect_key_views(list);
  if (array) array->HKE_collect_key_views(list);
}

void HKE_Layer_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HKE"));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  // These selectors end in a colon because their methods take a sender. The fill selectors of the
  // templates further down have none, as those methods take no argument; a mismatch would name a
  // method that does not exist.
  static const char *const tabs[][2] = {
      {"Layer", "KOT_show_main_tab:"},       {"Program", "HKE_show_program_tab:"}, {"Effects", "HKE_show_effects_tab:"},
      {"Expert", "HKE_show_expert_tab:"},    {"Parser", "HKE_show_parser_tab:"},   {"History", "HKE_show_history_tab:"},
      {"Dictionary", "HKE_show_dictionary_tab:"}};
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab[0]));
    host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab[1]));
  }
  static const struct {
    const char *layout;
    uint32_t group;
    const char *title, *fill;
  } templates[] = {{"HKBE_Layer_Editor_Bounds", 1, "Bounds", "HKE_show_bounds_tab"},
                   {"HKBE_Layer_Editor_Graphics", 0, "Graphics", "HKE_show_main_template_tab"}};
  for (const auto &entry : templates) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(entry.layout));
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(entry.title));
    host->HKE_add_tab_template_group_title_selector(layout.get(), entry.group, title.get(),
                                                    KOF_selector_from_name(entry.fill));
  }
  // Both the tabs and the templates are added to the host before it is told to install them.
  host->HKE_install_tabs();
  // Only surrogates that exist by now receive the host here, so HKE_create_surrogates has to come
  // before this.
  if (menu_shortcuts) menu_shortcuts->set_HKE_tab_host(host);
  if (array) array->set_HKE_tab_host(host);
  // The table source is made once and kept when the tabs are built again; only its link back to
  // the editor is set each time.
  if (!bounds_table_source) bounds_table_source = static_cast<HKE_Bounds_Table *>((new HKE_Bounds_Table)->KOF_init());
  bounds_table_source->set_HKE_editor(this);
}

// The first match wins, in the order base class, menu_shortcuts, array; null means none of them
// knows the name.
ZQ_Root *HKE_Layer_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Geometry_Editor::KOT_editor_for_registration_name(name)) return found;
  if (ZQ_Root *found = menu_shortcuts ? menu_shortcuts->KOT_editor_for_registration_name(name) : nullptr) return found;
  return array ? array->KOT_editor_for_registration_name(name) : nullptr;
}

// Each part of the layer has its own list. The default case covers HKE_LAYER_SCOPE_ACTIVE and any
// unknown value, and gives the list of the layer itself.
HK_Graphic_List *HKE_Layer_Editor::HKE_list_for_scope(uint32_t scope) {
  switch (scope) {
    case HKE_LAYER_SCOPE_SELECTED: return HK_graphic_list_of(edit_part);
    case HKE_LAYER_SCOPE_DRAWN: return HK_graphic_list_of(draw_part);
    case HKE_LAYER_SCOPE_SOURCEABLE: return HK_graphic_list_of(source_part);
    default: return HK_graphic_list_of(edited_object);
  }
}

// Keeps current_list, the base's selection list and the bounds table's list the same, so it must
// run after a change of scope or of the attached parts. The array surrogate is not told here; the
// callers pass it the list. The bounds are recomputed because HKE_begin_change reads their union.
void HKE_Layer_Editor::take_list_for_scope() {
  current_list = HKE_list_for_scope(get_HKE_edit_scope());
  set_HKE_selection_list(current_list);
  if (bounds_table_source) bounds_table_source->set_HKE_bounds_list(current_list);
  if (current_list) current_list->HK_recompute_bounds();
}

void HKE_Layer_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base goes first, because HKE_list_for_scope reads the parts and the edited object, which
  // this class does not set itself.
  HKE_Graphic_Geometry_Editor::KOT_attach_to_graphic(object);
  set_KOT_attachment_kind(HKE_ATTACHMENT_GRAPHIC_LIST);
  take_list_for_scope();
  controls_filled = 0;
  if (menu_shortcuts) menu_shortcuts->HKE_attach_editor(this);
  if (array) array->HKE_attach_graphic_owner_list_editor(nullptr, object, current_list, this);
}

void HKE_Layer_Editor::KOT_detach_from_graphic() {
  // An open cell edit ends while the list and the parts are still attached, so it still has its
  // graphics to work on. The surrogates let go before the base does.
  if (ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table)) table->HK_end_cell_editing();
  if (menu_shortcuts) menu_shortcuts->KOT_detach_from_graphic();
  if (array) array->KOT_detach_from_graphic();
  HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic();
  // The list is not owned here, so it is only forgotten, and the table source is made to forget it
  // too rather than keep a pointer to the detached layer's list.
  current_list = nullptr;
  if (bounds_table_source) bounds_table_source->set_HKE_bounds_list(nullptr);
}

// Follows the order of KOT_detach_from_graphic: cell editing, then the surrogates, then the base.
void HKE_Layer_Editor::KOT_release_edit_part() {
  if (ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table)) table->HK_end_cell_editing();
  if (menu_shortcuts) menu_shortcuts->KOT_release_edit_part();
  if (array) array->KOT_release_edit_part();
  HKE_Graphic_Geometry_Editor::KOT_release_edit_part();
}

void HKE_Layer_Editor::HKE_begin_change() {
  // While suspended is set, this and HKE_end_change both do nothing, so the flag must have the
  // same value at both ends of a change.
  if (suspended) return;
  recorded_history = 0;
  KOF_Widestring *title = get_HKE_undo_title();
  // For an ordinary change nothing is recorded here; the flag only takes over whether the array
  // surrogate's panel has already recorded history.
  if (pending_history_type == HKE_HISTORY_DEFAULT) {
    recorded_history = array ? array->get_HKE_panel_history_recorded() : 0;
  } else if (pending_history_type == HKE_HISTORY_LAYER_ORDER && title && title->length > 0) {
    // Layer order history needs an edit part and a title that is not empty. The title is emptied
    // after use so that the next change does not inherit it.
    recorded_history = edit_part && edit_part->HK_record_history_type(title, HKE_HISTORY_LAYER_ORDER) ? 1 : 0;
    title->KOF_truncate_to_length(0);
  }
  // The type holds for one change only; left standing, a sort's type would apply to the next
  // unrelated edit.
  pending_history_type = HKE_HISTORY_DEFAULT;
  // Hands the page the area the graphics cover before the change; HKE_end_change displays the area
  // they cover after it. If a graphic moves from x 0–10 to x 50–60, the first covers the place it
  // left and the second the place it went to.
  if (current_list) HK_page_set_pending_display_rect(page_layer, current_list->get_HK_union_bounds().indicator);
}

void HKE_Layer_Editor::HKE_end_change() {
  if (suspended) return;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  // The update mode decides how the draw part catches up: by its view frame, by pulling the source
  // data, or not at all for any other mode.
  if (update_mode == HKE_LAYER_UPDATE_VIEW_FRAME && draw) draw->HK_update_view_frame();
  else if (update_mode == HKE_LAYER_UPDATE_PULL_SOURCE && draw) draw->HK_pull_source_data();
  // The union displayed below is that of the changed graphics, so the bounds are recomputed first.
  if (current_list) current_list->HK_recompute_bounds();
  if (edit_part) edit_part->HK_end_change(1);
  if (current_list)
    if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page_layer))
      display->HK_display_rect(current_list->get_HK_union_bounds().indicator);
  if (auto *document = dynamic_cast<KOT_Document *>(page_layer ? page_layer->get_KOT_document() : nullptr))
    document->KOTN_mark_changed();
  // The history title is refreshed only when this change recorded something and the menu's
  // controls are showing.
  if (recorded_history && menu_shortcuts && menu_shortcuts->get_HKE_controls_shown())
    menu_shortcuts->HKE_update_history_title();
}

void HKE_Layer_Editor::HKE_show_effects_tab(ZQ_Root *sender) {
  // When the kind change is handled there, no editor is opened here.
  if (KOT_handle_kind_change(sender)) return;
  ZQ_Class *cls = KOF_class_from_name(k_hke_layer_slot_names[8]);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))
                                 : nullptr;
  if (!editor) return;
  // The effects editor takes over the present scope, so that it works on the same choice of
  // graphics as this one.
  if (auto *graphic_editor = dynamic_cast<HKE_Graphic_Editor *>(editor)) graphic_editor->set_HKE_edit_scope(get_HKE_edit_scope());
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  // Cleared only once the editor has been shown; the early returns above leave the flag as it was.
  kind_change_in_progress = 0;
}

// The layer's Program, Expert, Parser, History and Dictionary entries open
// their tab at once: no kind-change check, and the kind-change flag is
// left as it is (the Effects entry keeps its own rule above).
uint8_t HKE_Layer_Editor::HKE_show_sub_inspector_tab_sender(uint32_t slot, ZQ_Root *sender) {
  if (slot == 8) return HKE_Graphic_Geometry_Editor::HKE_show_sub_inspector_tab_sender(slot, sender);
  // The result is 1 only when an editor was shown. Missing editor information, a slot of 9 or
  // more, an unknown class or no editor for the owner gives 0 and leaves the present tab in place.
  if (!editor_information || slot >= 9) return 0;
  ZQ_Class *cls = KOF_class_from_name(k_hke_layer_slot_names[slot]);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))
                                 : nullptr;
  if (!editor) return 0;
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  return 1;
}

// Fills the graphics page, and runs again from HKE_array_type_changed, so the controls follow the
// newly chosen list.
void HKE_Layer_Editor::HKE_show_main_template_tab() {
  HKE_update_sort_control();
  HKE_update_graphics_count_label();
  HKE_update_identification_field();
  if (menu_shortcuts) menu_shortcuts->KOT_update_controls();
  if (array) array->KOT_update_controls();
}

void HKE_Layer_Editor::HKE_show_bounds_tab() {
  ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table);
  if (!table) return;
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  KOT_Graphic_Master *focused = layer_edit ? layer_edit->get_HK_focused_graphic() : nullptr;
  uint32_t row = 0xFFFFFFFFu;  // no row
  if (focused && current_list) {
    // The focused graphic may lie outside the list of the present scope, so the index counts only
    // when it is below the list's size. With 5 graphics, index 2 selects row 2, while 5 or more
    // leaves no row selected.
    const uint32_t index = current_list->HK_index_of_graphic(focused);
    if (index < current_list->get_HK_graphic_count()) row = index;
  }
  // The table is updated before the selection, so the row is chosen among the current rows, and
  // displayed last.
  table->HK_update_table();
  table->HK_select_index(row);
  table->HK_display_table();
}

void HKE_Layer_Editor::HKE_update_sort_control() {
  // Sorting needs at least two graphics; with none or one the popup is disabled.
  hke_layer_set_enabled(sort_popup, current_list && current_list->get_HK_graphic_count() > 1);
}

void HKE_Layer_Editor::HKE_update_graphics_count_label() {
  HK_Graphic_List *all_list = HK_graphic_list_of(edited_object);
  const uint32_t all = all_list ? all_list->get_HK_graphic_count() : 0;
  const uint32_t listed = current_list ? current_list->get_HK_graphic_count() : 0;
  uint32_t active = 0;
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  // The content index already keeps a count of flagged graphics, so it is preferred; without an
  // index the active graphics are counted one by one.
  if (auto *index = layer_edit ? dynamic_cast<HK_Layer_Content_Index *>(layer_edit->get_HK_content_index()) : nullptr) {
    active = index->get_HK_flagged_graphic_count();
  } else {
    // A missing list gives a total of 0, so the loop does not run and the null list is not
    // touched.
    for (uint32_t i = 0; i < all; ++i)
      if (KOT_Graphic_Master *graphic = all_list->HK_graphic_at_index(i); graphic && graphic->get_KOT_is_active()) ++active;
  }
  hke_layer_set_label_text(number_of_graphics_label, HKE_layer_count_text(get_HKE_edit_scope(), listed, active, all));
}

void HKE_Layer_Editor::HKE_update_identification_field() {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  auto *field = dynamic_cast<KOI_Control *>(identification_text_field);
  if (!layer_edit || !field) return;
  // Shown when the layer has no help text, so that the field does not go on showing the text of
  // the layer before it.
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  KOF_Widestring *text = layer_edit->get_HK_help_text();
  field->KOI_update_to_widestring_value(text ? text : empty.get());
}

void HKE_Layer_Editor::HKE_array_type_changed(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : array_type_popup);
  // Items 1 to 3 become scopes 2 to 4, so item 1 gives 2 and item 3 gives 4. Item 0 and anything
  // above 3 select the active scope.
  set_HKE_edit_scope(item >= 1 && item <= 3 ? item + 1 : HKE_LAYER_SCOPE_ACTIVE);
  take_list_for_scope();
  if (ZQPUBLIC_DataTable *table = hke_layer_table_of(bounds_table); table && bounds_table_source) {
    table->HK_update_table();
    table->HK_display_table();
  }
  // take_list_for_scope does not reach the array surrogate, so it gets the new list here, before
  // the page is filled again.
  if (array) array->set_HKE_graphic_list(current_list);
  HKE_show_main_template_tab();
}

void HKE_Layer_Editor::HKE_sort_changed(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : sort_popup);
  // The history type and the title must be in place before HKE_begin_change, which reads and
  // clears both. An item other than 0 or 1 sets no title of its own.
  pending_history_type = HKE_HISTORY_LAYER_ORDER;
  if (item == 1) HKE_shape_set_undo_title(this, "Y Descending Sort", -1);
  else if (item == 0) HKE_shape_set_undo_title(this, "Natural Order Sort", -1);
  HKE_begin_change();
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  auto *index = layer_edit ? dynamic_cast<HK_Layer_Content_Index *>(layer_edit->get_HK_content_index()) : nullptr;
  // Any pending order is applied before the sort, so that the sort starts from the settled order.
  if (index) index->HK_apply_pending_order(1);
  if (array) {
    // The active scope passes null; the others pass the layer's whole list instead of
    // current_list, so the layer's own order is sorted and not just that of one part.
    if (get_HKE_edit_scope() == HKE_LAYER_SCOPE_ACTIVE) array->HKE_sort_graphics_kind(nullptr, item);
    else array->HKE_sort_graphics_kind(HK_graphic_list_of(edited_object), item);
  }
  // The part lists follow the layer's order, so they are rebuilt after the sort, and the bounds
  // after them, before HKE_end_change displays the result.
  if (index) {
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
  }
  HKE_end_change();
  refresh_navigator(0);
}

void HKE_Layer_Editor::HKE_group_selection(ZQ_Root *sender) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  if (!layer_edit) return;
  // The helpers are made sure of first, because the layer commands and edit commands are asked for
  // below.
  layer_edit->HK_ensure_edit_helpers();
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(sender ? sender : group_selection_button));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  auto *commands = dynamic_cast<HK_Layer_Commands *>(layer_edit->get_HK_layer_commands());
  // With both an alert and the layer commands at hand, the kind of group is asked for and the
  // grouping waits for HKE_grouping_type_answered. Otherwise the selection becomes a plain
  // HK_Group at once.
  if (alert && commands) {
    // The target and action are set before the alert runs, so that the answer has somewhere to go.
    alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name("HKE_grouping_type_answered:"));
    commands->HK_group_after_alert(alert);
    alert->HK_run_for_control(behaviour);
    return;
  }
  if (HK_Edit_Commands *edit = layer_edit->get_HK_edit_commands()) edit->HK_group_with(HK_Group::KOF_class_record());
}

void HKE_Layer_Editor::HKE_grouping_type_answered(ZQ_Root *answer) {
  ZQ_Class *chosen = HK_Group::KOF_class_record();
  if (answer) {
    auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
    const uint32_t index = callback ? callback->get_KOT_result_code() : 0;
    static const char *const classes[3] = {"HK_Group", "HK_Table_Group", "HK_Data_Table"};
    // Result codes count from 1: code 2 gives HK_Table_Group, while 0 or 4 gives no class and
    // nothing is grouped. No answer object at all keeps the HK_Group chosen above.
    chosen = index >= 1 && index <= 3 ? KOF_class_from_name(classes[index - 1]) : nullptr;
  }
  // The edit part is looked up afresh, since the answer arrives in a separate call and the layer
  // may have been detached by then.
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  HK_Edit_Commands *edit = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (chosen && edit) edit->HK_group_with(chosen);
}

void HKE_Layer_Editor::HKE_identification_changed(ZQ_Root *sender) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : identification_text_field);
  if (!layer_edit || !field) return;
  KOF_Widestring *typed = field->KOI_widestring_value();
  // The layer's identification is its edit part's help text.
  if (!layer_edit->label_text) layer_edit->label_text = (new KOF_Widestring)->KOF_init();
  // The text is written into the layer's existing string, which is why one is created above when
  // there is none; a field without a text clears it. This edit marks the document changed but does
  // not go through HKE_begin_change, so it records no history here.
  layer_edit->get_HK_help_text()->KOF_set_from_utf8(typed ? typed->KOF_utf8_value() : std::string());
  refresh_navigator(4);
  if (auto *document = dynamic_cast<KOT_Document *>(page_layer ? page_layer->get_KOT_document() : nullptr))
    document->KOTN_mark_changed();
}

void HKE_Layer_Editor::refresh_navigator(uint32_t mode) {
  HKE_refresh_document_navigator(page_layer, mode);
}

extern "C" void HKE_layer_editor_class_setup(int32_t mode) {
  // The exchange returns the old value, so only the first call with mode 1 goes on, even when
  // several come at once. Each editor's initialiser calls this, and later calls cost next to
  // nothing.
  if (mode != 1 || hke_layer_editor_ready.exchange(true)) return;
  HKE_Layer_Editor::get_KOT_class_editor_information();
}

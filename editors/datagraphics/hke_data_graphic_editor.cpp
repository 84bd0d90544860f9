/*
 * Runs the inspector for a graphic with a list of points: builds its tabs, feeds its data and
 * segment colour tables, and lets each axis be stated relative to a neighbouring graphic of the
 * same list. Controls are registered by name, tabs and table sources are built from a plan, and
 * HKE_update_controls joins the two. Attaching a graphic hands its colours and source part to
 * those table sources. Relative values rest on a stacking record reached through the source part;
 * without a record the data counts as absolute. Edits run between HKE_begin_change and
 * HKE_end_change, with the geometry updated before the draw part pulls from the source.
 */
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_information.h"

#include "arrays/families/kog_hepta_array.h"
#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/documents/hk_stacking_data_operation.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <atomic>
#include <cstring>
#include <mutex>

ZQ_DEFINE_CLASS(HKE_Data_Graphic_Editor, HKE_Basic_Graphic_Editor, {}, {})

namespace {

// Set by the first class set-up with mode 1 and not cleared here, so later inspectors skip the
// work.
std::atomic<bool> hke_dge_class_ready{false};


// Null for a null control as well as for one that is no data table, so callers need just one test
// before they use the result.
ZQPUBLIC_DataTable *hke_dge_table(ZQ_Root *control) { return dynamic_cast<ZQPUBLIC_DataTable *>(control); }

// The pop-up interface belongs to the control's behaviour object, not to the control, hence the
// detour before the cast.
HK_Popup_Button_Qualifier *hke_dge_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

// Asks by selector name, because a source part need not know about stacking. Null covers three
// cases alike: no graphic, a source part that does not answer, and an answer of another class.
HK_Stacking_Data_Operation *hke_dge_record_of(KOT_Graphic_Master *graphic) {
  ZQ_Root *record = nullptr;
  if (!graphic || !KOT_send_for(graphic->source_part, "get_HK_data_operation", '@', &record)) return nullptr;
  return dynamic_cast<HK_Stacking_Data_Operation *>(record);
}

// Tells whether the source part answers the selector; the array it returns is not looked at, so a
// graphic whose points are null or empty still counts as having points.
bool hke_dge_has_points(KOT_Graphic_Master *graphic) {
  ZQ_Root *points = nullptr;
  return graphic && KOT_send_for(graphic->source_part, "get_HK_points", '@', &points);
}

// Replaces a string the field owns: the old one is released first and the new one's initial
// reference passes to the field.
void hke_dge_set_wide(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// Runs in step with k_hke_dge_tab_actions: title i opens action i, so "Expert" at 5 goes with
// "HKE_show_expert_tab:". The null entry ends the loop in build_tabs_with, so a tab must be added
// to both arrays at the same place.
const char *const k_hke_dge_tab_titles[] = {"Data Graphic", "Point Tags", "Program", "Effects", "Network",
                                            "Expert",       "Parser",     "History", "Dictionary", nullptr};
// These selectors end in a colon because a tab action receives its sender; the page refresh
// selectors in HKE_build_tabs take no argument and have none.
const char *const k_hke_dge_tab_actions[] = {
    "KOT_show_main_tab:",     "HKE_show_point_tags_tab:", "HKE_show_program_tab:",   "HKE_show_effects_tab:",
    "HKE_show_network_tab:",  "HKE_show_expert_tab:",     "HKE_show_parser_tab:",    "HKE_show_history_tab:",
    "HKE_show_dictionary_tab:", nullptr};

}  // namespace

// Accepts either form in which a control outlet may hold a graphic, the master itself or its
// public interface. Null input and other objects give null.
KOT_Graphic_Master *HKE_data_graphic_master_of(ZQ_Root *graphic) {
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic)) return master;
  if (auto *public_graphic = dynamic_cast<HK_Public_Graphic_Interface *>(graphic))
    return public_graphic->get_KOT_graphic_master();
  return nullptr;
}

// Does nothing for a null graphic, or one whose widget is not a view master with a page layer, so
// callers may pass a graphic that is not on a page.
void HKE_data_redisplay_graphic(KOT_Graphic_Master *graphic) {
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->get_KOT_widget()) : nullptr;
  if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr) HK_page_display_graphic_frame(page, graphic);
}

// ---- Class answers ----

KOT_Editor_Information *HKE_Data_Graphic_Editor::get_KOT_class_editor_information() {
  // The once flag makes the first caller build the record while other threads wait; later calls
  // return the same object.
  static std::once_flag once;
  static KOT_Editor_Information *record = nullptr;
  std::call_once(once, [] {
    // The slots are positional: hke_dge_show_slot takes the point tags and data arranger classes
    // from an inspector's information record. Keep the order, and keep the count of 11 in step
    // with the array.
    const char *const names[11] = {"HKE_Data_Graphic_Editor",   "HKE_Overview_Editor",     "HKE_Graphic_Fetch_Editor",
                                   "HKE_Graphic_Network_Editor", "HKE_Expert_Editor",       "HKE_Parser_Editor",
                                   "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor",   "HKE_Effects_Editor",
                                   "HKE_Point_Tags_Editor",      "HKE_Polygon_Arranger_Editor"};
    record = HKE_new_editor_information(names, 11, HKE_BUNDLE_NAME, KOT_EDITOR_LAYOUT_DATA_GRAPHIC);
  });
  return record;
}

ZQ_Class *HKE_Data_Graphic_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Data_Graphic_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKD_Data_Graphic_Overview");
  return name;
}

// ---- Set-up and lifecycle ----

HKE_Data_Graphic_Editor *HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Class set-up comes before the base initializer, so the editor information exists by the time
  // the base code runs. For the second and later inspectors it returns at once.
  HKE_data_graphic_editor_class_setup(1);
  HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_Data_Graphic_Editor::~HKE_Data_Graphic_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(data_points_table);
  ZQ_RELEASE(segment_colors_table);
  ZQ_RELEASE(statistics_surrogate);
  ZQ_RELEASE(derived_surrogate);
}

// Makes no statistics or derived page of its own and lets go of those held from before. This is
// why the other methods test both surrogates before forwarding to them.
void HKE_Data_Graphic_Editor::HKE_create_surrogates() {
  HKE_Basic_Graphic_Editor::HKE_create_surrogates();  // the edit menu
  ZQ_RELEASE(statistics_surrogate);
  ZQ_RELEASE(derived_surrogate);
}

// Ties control names on the pages to outlets and actions. The lengths passed beside literal names
// are their character counts, such as 16 for "x_point_type_pub", and must change with the name.
void HKE_Data_Graphic_Editor::HKE_bind_controls() {
  HKE_Basic_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // Each suffix is added to a table's name, giving for example "data_table_vertical_slider". These
  // companions get neither outlet nor action; HKE_bind_table_controls looks up the ones it needs
  // by the same composed name.
  static const char *const table_companions[] = {"_vertical_slider",     "_vertical_text_field",   "_vertical_stepper",
                                                 "_horizontal_slider",   "_horizontal_text_field", "_horizontal_stepper",
                                                 "_edit_menu_pub"};
  auto register_table = [&](const char *name, ZQ_Root **outlet) {
    control_registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet, nullptr);
    for (const char *suffix : table_companions) {
      const std::string companion = std::string(name) + suffix;
      control_registry->KOI_register_component_length_outlet_action(companion.c_str(), uint32_t(companion.size()),
                                                                    nullptr, nullptr);
    }
  };
  register_table("data_table", &data_table);
  register_table("segment_colors_table", &segment_colors_table_control);
  control_registry->KOI_register_component_length_outlet_action("x_point_type_pub", 16, &x_point_type_popup,
                                                                ZQ_SEL("HKE_choose_x_point_type:"));
  control_registry->KOI_register_component_length_outlet_action("y_point_type_pub", 16, &y_point_type_popup,
                                                                ZQ_SEL("HKE_choose_y_point_type:"));
  control_registry->KOI_register_component_length_outlet_action("data_title_label", 16, &data_title_label, nullptr);
  control_registry->KOI_register_component_length_outlet_action("data_operations_pub", 19, &data_operations_popup,
                                                                ZQ_SEL("HKE_apply_data_operation:"));
}

void HKE_Data_Graphic_Editor::HKE_configure_controls() {
  HKE_Basic_Graphic_Editor::HKE_configure_controls();
  if (statistics_surrogate) statistics_surrogate->HKE_configure_controls();
  if (derived_surrogate) derived_surrogate->HKE_configure_controls();
}

// Carries out a tab plan: tab headings first, then the pages, then the installation, and last the
// table sources. The plan supplies what differs between inspectors, so this code holds no page
// names.
void HKE_Data_Graphic_Editor::build_tabs_with(const Tab_Plan &plan) {
  // Set ahead of the tab host test, so the inspector has its information record even when there is
  // no host to build tabs in.
  editor_information = plan.information;
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(layout_bundle ? layout_bundle : HKE_BUNDLE_NAME));
  // The page templates come from this bundle, so it is set before any page is added. Without a
  // user facility the host gets a null loader.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  for (uint32_t i = 0; plan.tab_titles[i]; ++i) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(plan.tab_titles[i]));
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(plan.tab_actions[i]));
  }
  for (uint32_t i = 0; i < plan.page_count; ++i) {
    const Page_Plan &page = plan.pages[i];
    ZQ_Ref<KOF_String> layout(KOF_new_string(page.name));
    ZQ_Ref<KOF_Widestring> title(page.title ? (new KOF_Widestring)->KOF_init_from_utf8(page.title) : nullptr);
    // The page flag chooses between the host's two kinds of entry; the layout, group, title and
    // refresh selector are passed alike in both.
    if (page.page)
      tab_host->HKE_add_page_template_group_title_selector(layout.get(), page.group, title.get(),
                                                           KOF_selector_from_name(page.refresh));
    else
      tab_host->HKE_add_tab_template_group_title_selector(layout.get(), page.group, title.get(),
                                                          KOF_selector_from_name(page.refresh));
  }
  tab_host->HKE_install_tabs();
  // Made once and kept, so building the tabs again does not replace a source that the table
  // control may already be using.
  if (plan.data_table_class && !data_points_table) {
    if (!std::strcmp(plan.data_table_class, "HKE_Data_Points_Table"))
      data_points_table = (new HKE_Data_Points_Table)->KOF_init();
    else if (ZQ_Class *cls = KOF_class_from_name(plan.data_table_class))
      if (ZQ_Root *made = cls->KOF_alloc()) data_points_table = made->KOF_init();
    // A source made from a class name may be of any class; it learns its editor only if it
    // implements HKE_Editor_Table_Source.
    if (auto *source = dynamic_cast<HKE_Editor_Table_Source *>(data_points_table)) source->set_HKE_editor(this);
  }
  // The class name in the plan serves as a switch here: any non-null name yields an
  // HKE_Colors_Table_Variant_C. Its edits carry the segment colours history kind.
  if (plan.segment_colors_class && !segment_colors_table) {
    auto *colors = static_cast<HKE_Colors_Table *>((new HKE_Colors_Table_Variant_C)->KOF_init());
    colors->set_HKE_editor(this);
    colors->set_HKE_change_kind(HKE_HISTORY_SEGMENT_COLORS);
    segment_colors_table = colors;
  }
  // The edit menu and the surrogates share this inspector's tab host, and get it only after the
  // tabs are installed.
  if (edit_menu) edit_menu->set_HKE_tab_host(tab_host);
  if (statistics_surrogate) statistics_surrogate->set_HKE_tab_host(tab_host);
  if (derived_surrogate) derived_surrogate->set_HKE_tab_host(tab_host);
}

void HKE_Data_Graphic_Editor::HKE_build_tabs() {
  // The refresh selector of each row names the method that fills that page. The row count is
  // passed by hand below, so a fourth page needs the 3 raised as well.
  static const Page_Plan pages[] = {
      {"HKDE_Data_Graphic_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKDE_Data_Graphic_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Data_Graphic_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_show_segments_tab", false},
  };
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), k_hke_dge_tab_titles, k_hke_dge_tab_actions, pages, 3,
                           "HKE_Colors_Table_Variant_C", "HKE_Data_Points_Table"});
}

void HKE_Data_Graphic_Editor::HKE_update_controls() {
  // Tables are wired ahead of the base update, so they have their sources and companions when the
  // base refreshes the controls.
  HKE_bind_table_controls();
  HKE_Basic_Graphic_Editor::HKE_update_controls();
  for (ZQ_Root *control : {x_point_type_popup, y_point_type_popup})
    if (HK_Popup_Button_Qualifier *popup = hke_dge_popup(control)) {
      popup->set_HK_popup_option(0);
      // As delegate, this inspector is told when the pop-up opens, and HK_control_did_begin_panel
      // then enables the items that fit the current neighbours.
      popup->set_HK_delegate(this);
    }
  // Pages are connected before the surrogates update, because a surrogate's outlets are found by
  // the names of graphics on the host's pages.
  HKE_connect_surrogate_pages(this, statistics_surrogate);
  HKE_connect_surrogate_pages(this, derived_surrogate);
  if (statistics_surrogate) statistics_surrogate->HKE_update_controls();
  if (derived_surrogate) derived_surrogate->HKE_update_controls();
}

// Lets a surrogate find its controls on pages that belong to the host. Every page view and tab
// view is searched from its root layer down; a missing list, or a view without a view master, is
// passed over.
void HKE_connect_surrogate_pages(HKE_Editor *host, HKE_Editor_Surrogate *surrogate) {
  HKE_Editor_Control_Registry *registry = surrogate ? surrogate->get_HKE_control_registry() : nullptr;
  if (!host || !registry) return;
  for (KOF_Object_Array *views : {host->get_KOT_page_views(), host->get_KOT_tab_views()})
    for (uint32_t i = 0; views && i < views->length; ++i) {
      ZQ_Root *view = views->elements[i];
      // A page shown in a scroll view is its document view.
      if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(view)) view = scroll->KOI_document_view();
      if (KOT_View_Master *master = view ? HK_panel_view_master(view) : nullptr)
        registry->HK_connect_named_graphics_of(master->get_KOT_root_layer());
    }
}

// Joins each table on the pages to its data source and to the companions registered in
// HKE_bind_controls. A table or companion that is absent from the layout is skipped, so a page may
// leave some out.
void HKE_Data_Graphic_Editor::HKE_bind_table_controls() {
  if (!control_registry) return;
  auto bind = [&](const char *name, ZQ_Root *source, bool segments) {
    const std::string base = name;
    auto *table = hke_dge_table(control_registry->KOI_component_named(KOF_note(name)));
    if (!table) return;
    auto named = [&](const char *suffix) {
      const std::string full = base + suffix;
      // The C string points into the local buffer, which lives until the lookup has returned; the
      // lookup must therefore stay in this statement.
      return control_registry->KOI_component_named(KOF_C_String{full.c_str(), uint32_t(full.size())});
    };
    if (ZQ_Root *slider = named("_vertical_slider")) table->set_HK_row_offset_slider(slider);
    if (ZQ_Root *stepper = named("_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
    if (ZQ_Root *menu = named("_edit_menu_pub")) table->set_HK_edit_menu(menu);
    table->set_HK_table_data(source);
    // Only the segment table has its selection kinds changed; the data table keeps what its
    // behaviour already has.
    if (segments)
      if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
        behaviour->set_HK_selection_kinds(2);
  };
  bind("data_table", data_points_table, false);
  bind("segment_colors_table", segment_colors_table, true);
}

// The surrogates' controls sit on the same host view, so they have to let go of it together with
// the inspector.
void HKE_Data_Graphic_Editor::HKE_clear_host_view() {
  HKE_Basic_Graphic_Editor::HKE_clear_host_view();
  if (statistics_surrogate) statistics_surrogate->HKE_clear_host_view();
  if (derived_surrogate) derived_surrogate->HKE_clear_host_view();
}

// The inspector's own controls are collected first, then the statistics page's, then the derived
// page's.
void HKE_Data_Graphic_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Basic_Graphic_Editor::HKE_collect_key_views(list);
  if (statistics_surrogate) statistics_surrogate->HKE_collect_key_views(list);
  if (derived_surrogate) derived_surrogate->HKE_collect_key_views(list);
}

void HKE_Data_Graphic_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base call goes first because the code below reads draw_part and source_part of the graphic
  // being attached.
  HKE_Basic_Graphic_Editor::KOT_attach_to_graphic(object);
  if (auto *colors = dynamic_cast<HKE_Colors_Table *>(segment_colors_table)) {
    // Starts null and stays so when the draw part does not answer, so the colour table is then
    // given null and does not keep the colours of the graphic shown before.
    ZQ_Root *segment_colors = nullptr;
    KOT_send_for(draw_part, "get_HK_segment_colors", '@', &segment_colors);
    colors->set_HKE_colors(dynamic_cast<KOG_Hepta_Array *>(segment_colors));
  }
  if (auto *points = dynamic_cast<HKE_Editor_Table_Source *>(data_points_table)) points->HKE_attach_source(source_part);
  // Only surrogates that implement the data page interface are given the graphic; any other is
  // left unattached without an error.
  for (HKE_Editor_Surrogate *surrogate : {statistics_surrogate, derived_surrogate})
    if (auto *page = dynamic_cast<HKE_Data_Page_Surrogate_Interface *>(surrogate))
      page->HKE_attach_to_graphic_inspector(object, this);
}

// Takes things down from the outside in: surrogates, then an open cell edit, then the base. Ending
// the edit before the base call means it finishes while the graphic is still attached.
void HKE_Data_Graphic_Editor::KOT_detach_from_graphic() {
  if (statistics_surrogate) statistics_surrogate->KOT_detach_from_graphic();
  if (derived_surrogate) derived_surrogate->KOT_detach_from_graphic();
  for (ZQ_Root *control : {data_table, segment_colors_table_control})
    if (ZQPUBLIC_DataTable *table = hke_dge_table(control)) table->HK_end_cell_editing();
  HKE_Basic_Graphic_Editor::KOT_detach_from_graphic();
}

// Keeps the same order as KOT_detach_from_graphic, so that no cell stays in editing once the base
// gives up the edit part.
void HKE_Data_Graphic_Editor::KOT_release_edit_part() {
  if (statistics_surrogate) statistics_surrogate->KOT_release_edit_part();
  if (derived_surrogate) derived_surrogate->KOT_release_edit_part();
  for (ZQ_Root *control : {data_table, segment_colors_table_control})
    if (ZQPUBLIC_DataTable *table = hke_dge_table(control)) table->HK_end_cell_editing();
  HKE_Basic_Graphic_Editor::KOT_release_edit_part();
}

// The first match wins: the inspector's own editors, then the statistics surrogate, then the
// derived one. Null means none of them knows the name.
ZQ_Root *HKE_Data_Graphic_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Basic_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  if (statistics_surrogate)
    if (ZQ_Root *found = statistics_surrogate->KOT_editor_for_registration_name(name)) return found;
  return derived_surrogate ? derived_surrogate->KOT_editor_for_registration_name(name) : nullptr;
}

void HKE_Data_Graphic_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  ZQ_Root *behaviour = HKE_shape_behavior_of(sender);
  for (ZQ_Root *popup : {x_point_type_popup, y_point_type_popup})
    if (behaviour && behaviour == HKE_shape_behavior_of(popup)) {
      HKE_enable_point_type_items(popup);
      return;
    }
  HKE_Basic_Graphic_Editor::HK_control_did_begin_panel(sender);
}

// ---- Page refreshes ----

void HKE_Data_Graphic_Editor::HKE_show_data_tab() {
  // The pop-ups may be set before the record is settled, since they show item 0 both for a record
  // of type 0 and for no record.
  HKE_update_x_point_type();
  HKE_update_y_point_type();
  // Has to precede HKE_update_data_title, whose text depends on whether a record exists after
  // settling.
  HKE_settle_point_types();
  ZQPUBLIC_DataTable *table = hke_dge_table(data_table);
  if (!table) return;
  HKE_update_data_title();
  const int32_t index = get_HKE_current_point_index();
  table->HK_update_table();
  // A current index of -1, meaning no point, is passed as 0xFFFFFFFF. The table is updated before
  // the selection so that the row is looked up in the current data.
  table->HK_select_index(index < 0 ? 0xFFFFFFFFu : uint32_t(index));
  table->HK_display_table();
}

void HKE_Data_Graphic_Editor::HKE_show_graphics_tab() { HKE_show_graphic_tab(); }

void HKE_Data_Graphic_Editor::HKE_show_segments_tab() {
  ZQPUBLIC_DataTable *table = hke_dge_table(segment_colors_table_control);
  if (!table) return;
  // The same current index as on the data page selects the row here, so a hit point 3 selects row
  // 3 in both tables.
  const int32_t index = get_HKE_current_point_index();
  table->HK_update_table();
  table->HK_select_index(index < 0 ? 0xFFFFFFFFu : uint32_t(index));
  table->HK_display_table();
}

void HKE_Data_Graphic_Editor::HKE_update_statistics() {
  if (statistics_surrogate) statistics_surrogate->KOT_update_controls();
}

void HKE_Data_Graphic_Editor::HKE_update_derived() {
  if (derived_surrogate) derived_surrogate->KOT_update_controls();
}

// ---- Tabs of other inspectors ----

namespace {

// Opens another inspector on the graphic being edited. The class comes from this inspector's
// information record and the facility supplies the editor for that class and owner; if any of
// these is missing, the click has no effect.
void hke_dge_show_slot(HKE_Data_Graphic_Editor *editor, bool point_tags, ZQ_Root *sender) {
  KOT_Editor_Information *information = editor->get_KOT_editor_information();
  if (!information) return;
  ZQ_Class *cls = point_tags ? information->get_KOT_point_tags_editor_class()
                             : information->get_KOT_data_arranger_editor_class();
  auto *facility = dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility());
  if (!cls || !facility) return;
  auto *other = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, editor->get_KOT_owner()));
  if (other) other->KOT_show_for_object_sender(editor->get_KOT_edited_object(), sender);
}

}  // namespace

void HKE_Data_Graphic_Editor::HKE_show_point_tags_tab(ZQ_Root *sender) { hke_dge_show_slot(this, true, sender); }
void HKE_Data_Graphic_Editor::HKE_show_arranger_tab(ZQ_Root *sender) { hke_dge_show_slot(this, false, sender); }

// ---- Point types ----

ZQ_Root *HKE_Data_Graphic_Editor::point_type_record() {
  ZQ_Root *record = nullptr;
  KOT_send_for(source_part, "get_HK_data_operation", '@', &record);
  return record;
}

// Passing null removes the record, which turns the graphic back to plain absolute data. Table
// sources do not follow by themselves, so after a removal the callers attach the source part
// again.
void HKE_Data_Graphic_Editor::set_point_type_record(ZQ_Root *record) {
  if (source_part) source_part->KOF_perform_selector_with_object(ZQ_SEL("set_HK_data_operation:"), record);
}

// Finds the graphics just before and after the edited one in its list. Both results are cleared at
// the start, so an early return leaves no neighbour of a former graphic behind.
void HKE_Data_Graphic_Editor::HKE_find_neighbour_graphics() {
  previous_graphic = next_graphic = nullptr;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!graphic) return;
  // The source part's index is preferred and the graphic's own is the fallback. 0xFFFFFFFF stands
  // for no index; if both give it, the problem is reported and there are no neighbours.
  uint32_t index = graphic->source_part ? graphic->source_part->get_KOT_list_index() : 0xFFFFFFFFu;
  if (index == 0xFFFFFFFFu) index = graphic->get_KOT_list_index();
  if (index == 0xFFFFFFFFu) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HKE_find_neighbour_graphics"), this, KOF_note("Unassigned reverse key."));
    return;
  }
  HK_Graphic_List *list = nullptr;
  // Inside a graph the list is the one of the graph's source part. For a graphic owned by another
  // graphic, the owner's draw part is asked first and its source part next.
  if (KOT_Graphic_Master *graph = graphic->get_KOT_owning_graph()) list = HK_graphic_list_of(graph->source_part);
  else if (KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic()) {
    list = HK_graphic_list_of(owner->draw_part);
    if (!list) list = HK_graphic_list_of(owner->source_part);
  }
  const uint32_t count = list ? list->get_HK_graphic_count() : 0;
  // In a list of 3, index 2 has the graphic at 1 before it and none after, as 2 < 2 fails. The
  // tests on index and count also keep the unsigned subtractions from wrapping at zero.
  if (index > 0 && index - 1 < count) {
    KOT_Graphic_Master *candidate = list->HK_graphic_at_index(index - 1);
    // A neighbour without points cannot serve as a base for relative values, so it counts as
    // absent; the search does not go on past it.
    if (hke_dge_has_points(candidate)) previous_graphic = candidate;
  }
  if (count > 0 && index < count - 1) {
    KOT_Graphic_Master *candidate = list->HK_graphic_at_index(index + 1);
    if (hke_dge_has_points(candidate)) next_graphic = candidate;
  }
}

void HKE_Data_Graphic_Editor::HKE_enable_point_type_items(ZQ_Root *control) {
  HK_Popup_Button_Qualifier *popup = hke_dge_popup(control);
  if (!popup) return;
  HKE_find_neighbour_graphics();
  // Item 0 is absolute, 1 relative to the previous graphic, 2 relative to the next. For the first
  // graphic of a list whose second has points, the flags are 1, 0, 1.
  const uint8_t enabled[3] = {1, uint8_t(previous_graphic ? 1 : 0), uint8_t(next_graphic ? 1 : 0)};
  for (uint32_t i = 0; i < 3; ++i)
    if (HK_Control_Item *item = popup->HK_item_at_index(i)) item->enabled = enabled[i];
}

void HKE_Data_Graphic_Editor::HKE_update_x_point_type() {
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  if (x_point_type_popup) HKE_shape_show_popup_index(x_point_type_popup, record ? record->get_HK_x_point_type() : 0);
}

void HKE_Data_Graphic_Editor::HKE_update_y_point_type() {
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  if (y_point_type_popup) HKE_shape_show_popup_index(y_point_type_popup, record ? record->get_HK_y_point_type() : 0);
}

// Brings the record in line with the neighbours. It is needed while an adjacent graphic counts
// from this one, even if both of its own types are 0; otherwise a record with two zero types is
// dropped.
void HKE_Data_Graphic_Editor::HKE_settle_point_types() {
  HKE_find_neighbour_graphics();
  bool referred = false;
  // The graphic before refers to this one through "next", and the one after through "previous". If
  // the graphic at 1 stacks its y values on the next, the graphic at 2 is referred to and gets a
  // record.
  if (HK_Stacking_Data_Operation *before = hke_dge_record_of(previous_graphic))
    referred = before->get_HK_x_point_type() == HK_STACK_ON_NEXT || before->get_HK_y_point_type() == HK_STACK_ON_NEXT;
  if (!referred)
    if (HK_Stacking_Data_Operation *after = hke_dge_record_of(next_graphic))
      referred = after->get_HK_x_point_type() == HK_STACK_ON_PREVIOUS ||
                 after->get_HK_y_point_type() == HK_STACK_ON_PREVIOUS;
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!referred && record && record->get_HK_x_point_type() == 0 && record->get_HK_y_point_type() == 0) {
    set_point_type_record(nullptr);
    // The table source is attached again because it may still be reading through the record just
    // removed.
    if (auto *points = dynamic_cast<HKE_Editor_Table_Source *>(data_points_table)) points->HKE_attach_source(source_part);
  } else if (referred && !record && graphic) {
    set_point_type_record((new HK_Point_Type_Record)->HK_init_with_graphic(graphic));
  }
}

void HKE_Data_Graphic_Editor::HKE_update_data_title() {
  KOT_Graphic_Master *label = HKE_data_graphic_master_of(data_title_label);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) return;
  std::string title;
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  if (!record) {
    // With no record there is nothing relative to describe, unlike the last branch, where a record
    // exists but both types are 0.
    title = "Absolute Data";
  } else if (record->get_HK_x_point_type() || record->get_HK_y_point_type()) {
    static const char *const x_parts[] = {"X[i] ; ", "X[i] - X[i-1] ; ", "X[i] - X[i+1] ; "};
    static const char *const y_parts[] = {"Y[i]", "Y[i] - Y[i-1]", "Y[i] - Y[i+1]"};
    const uint32_t x = record->get_HK_x_point_type(), y = record->get_HK_y_point_type();
    // Types 1 and 0 give "X[i] - X[i-1] ; Y[i]". A type of 3 or more falls back to the absolute
    // wording, which keeps the array access in range.
    title = std::string(x < 3 ? x_parts[x] : x_parts[0]) + (y < 3 ? y_parts[y] : y_parts[0]);
  } else {
    // The neighbours are looked up again before the identity question is put, as point_type_answer
    // does too.
    record->HK_find_neighbours();
    title = record->get_HK_is_identity_mapped() ? "Absolute Data (Identity Mapped)"
                                                : "Absolute Data (Connected To Neighbor)";
  }
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  source->HK_set_text(text.get());
  source->HK_update_text_bounds(3);
  // The label's draw part works from pulled data, so the new text must be in the source before
  // this call and the redisplay must follow it.
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(label);
}

ZQ_Root *HKE_Data_Graphic_Editor::HKE_alert_selector_for_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(control));
  return behaviour ? behaviour->HK_alert_selector_with_kind(1) : nullptr;
}

// Asks before anything changes: the pop-up already shows the new item, but the record is left
// alone until the alert answers. No index, or the type already in force, ends it without a
// question; a missing record counts as type 0.
void HKE_Data_Graphic_Editor::choose_point_type(ZQ_Root *, bool on_x) {
  ZQ_Root *popup = on_x ? x_point_type_popup : y_point_type_popup;
  const uint32_t chosen = HKE_shape_popup_index(popup);
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  const uint32_t current = record ? (on_x ? record->get_HK_x_point_type() : record->get_HK_y_point_type()) : 0;
  if (chosen == 0xFFFFFFFFu || chosen == current) return;
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_for_control(popup));
  if (!alert) return;  // no panel: the choice is dropped
  // The alert calls back by selector, one per axis, and that is how point_type_answer learns which
  // pop-up was meant.
  alert->KOT_prepare_alert_with_target_action(
      this, on_x ? ZQ_SEL("HKE_x_point_type_answer:") : ZQ_SEL("HKE_y_point_type_answer:"));
  hke_dge_set_wide(&alert->title_string, on_x ? "Convert X-Values?" : "Convert Y-Values?");
  hke_dge_set_wide(&alert->message_string,
                   on_x ? "Do you want to convert the x-values as well (should probably be done at least once)?"
                        : "Do you want to convert the y-values as well (should probably be done at least once)?");
  hke_dge_set_wide(&alert->first_button_title, "Cancel");
  hke_dge_set_wide(&alert->second_button_title, "Don't Convert");
  hke_dge_set_wide(&alert->third_button_title, "Convert");
  alert->HK_run_for_control(HKE_shape_behavior_of(popup));
}

void HKE_Data_Graphic_Editor::HKE_choose_x_point_type(ZQ_Root *sender) { choose_point_type(sender, true); }
void HKE_Data_Graphic_Editor::HKE_choose_y_point_type(ZQ_Root *sender) { choose_point_type(sender, false); }

// Applies the alert's answer. The third button converts the values, the second changes just the
// type, and anything else, including an answer of another class, sets the pop-up back to the
// stored type.
void HKE_Data_Graphic_Editor::point_type_answer(ZQ_Root *answer, bool on_x) {
  // The answer record stays the alert's: it is only read here.
  uint32_t code = 0;
  if (auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer)) code = callback->get_KOT_result_code();
  if (code != KOT_ANSWER_SECOND && code != KOT_ANSWER_THIRD) {
    if (on_x) HKE_update_x_point_type();
    else HKE_update_y_point_type();
    return;
  }
  ZQ_Root *popup = on_x ? x_point_type_popup : y_point_type_popup;
  // The choice is read again from the pop-up, since it was not stored when the alert was opened.
  // The range test below also stops 0xFFFFFFFF, the value for no selection.
  const uint32_t chosen = HKE_shape_popup_index(popup);
  if (chosen > HK_STACK_ON_NEXT) return;
  auto *record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!record) {
    // Choosing absolute for a graphic without a record changes nothing, so no record is made for
    // it.
    if (chosen == 0 || !graphic) return;
    set_point_type_record((new HK_Point_Type_Record)->HK_init_with_graphic(graphic));
    // Read back from the source part, so the code goes on with the record that is really in place
    // and stops if it was not taken up.
    record = dynamic_cast<HK_Stacking_Data_Operation *>(point_type_record());
    if (!record) return;
  }
  if (chosen == (on_x ? record->get_HK_x_point_type() : record->get_HK_y_point_type())) return;
  // Conversion needs the neighbours' points, so they are looked up before the change begins.
  record->HK_find_neighbours();
  auto *points = dynamic_cast<HKE_Editor_Table_Source *>(data_points_table);
  if (code == KOT_ANSWER_THIRD) {
    HKE_shape_set_undo_title(this, on_x ? "Convert X Values" : "Convert Y Values", HKE_HISTORY_NONE);
    HKE_begin_change();
    // Only the chosen axis is converted; the other keeps its type and values.
    if (on_x) record->HK_convert_x_values(chosen);
    else record->HK_convert_y_values(chosen);
    if (source_part) source_part->HK_update_geometry();
    if (draw_part) draw_part->HK_pull_source_data();
    HKE_end_change();
    if (points) points->HKE_attach_source(source_part);
    HKE_update_data_title();
    // Conversion rewrites the numbers on show, so the table is reloaded as well as the title.
    if (ZQPUBLIC_DataTable *table = hke_dge_table(data_table)) {
      table->HK_update_table();
      table->HK_display_table();
    }
  } else {
    HKE_shape_set_undo_title(this, on_x ? "Change X Point Type" : "Change Y Point Type", HKE_HISTORY_NONE);
    HKE_begin_change();
    // Here the type is set without calling a conversion, so the same stored numbers take on a new
    // meaning and the graphic may move.
    if (on_x) record->set_HK_x_point_type(chosen);
    else record->set_HK_y_point_type(chosen);
    if (source_part) source_part->HK_update_geometry();
    if (draw_part) draw_part->HK_pull_source_data();
    HKE_end_change();
    if (points) points->HKE_attach_source(source_part);
    HKE_update_data_title();
  }
  // The new type can alter the relation to the neighbours, so they are looked up once more. If the
  // record then maps values onto themselves, it has no effect and is removed, and the table source
  // is attached afresh.
  record->HK_find_neighbours();
  if (record->get_HK_is_identity_mapped()) {
    set_point_type_record(nullptr);
    if (points) points->HKE_attach_source(source_part);
  }
}

void HKE_Data_Graphic_Editor::HKE_x_point_type_answer(ZQ_Root *answer) { point_type_answer(answer, true); }
void HKE_Data_Graphic_Editor::HKE_y_point_type_answer(ZQ_Root *answer) { point_type_answer(answer, false); }

// ---- Data ----

void HKE_Data_Graphic_Editor::HKE_refresh_data_table_cleared() {
  ZQPUBLIC_DataTable *table = hke_dge_table(data_table);
  if (!table) return;
  table->HK_update_table();
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    behaviour->HK_clear_table_selection();
  table->HK_display_table();
}

void HKE_Data_Graphic_Editor::HKE_apply_data_operation(ZQ_Root *) {
  // The index is handed on without a range test, so the method that takes it must cope with values
  // it does not know.
  const uint32_t operation = HKE_shape_popup_index(data_operations_popup);
  HKE_shape_set_undo_title(this, "Apply Data Operation", HKE_HISTORY_NONE);
  HKE_begin_change();
  apply_data_operation_to_source(operation);
  // The geometry is updated from the changed data first; the draw part then pulls it. Both steps
  // stay within the change, so they belong to the same undo step.
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  HKE_refresh_data_table_cleared();
}

// Leaves the data as it is at this level, whatever the operation index.
void HKE_Data_Graphic_Editor::apply_data_operation_to_source(uint32_t) {}

// Gives the point last hit, or else the segment, or -1 for neither. With no point hit and segment
// 4 hit, the result is 4.
int32_t HKE_Data_Graphic_Editor::get_HKE_current_point_index() {
  int32_t index = -1;
  // The second selector is tried only when the edit part does not answer the first. An answer of
  // -1 counts as an answer and leads on to the segment.
  if (!KOT_send_for(edit_part, "get_HK_hit_point_index", 'i', &index)) KOT_send_for(edit_part, "get_HK_hit_point", 'i', &index);
  if (index != -1) return index;
  if (!KOT_send_for(edit_part, "get_HK_hit_segment_index", 'i', &index)) KOT_send_for(edit_part, "get_HK_hit_segment", 'i', &index);
  return index;
}

extern "C" void HKE_data_graphic_editor_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode leaves the flag alone. The exchange lets
  // one thread through; a thread that returns early can still rely on the once flag when it asks
  // for the record.
  if (mode != 1 || hke_dge_class_ready.exchange(true)) return;
  HKE_Data_Graphic_Editor::get_KOT_class_editor_information();
}

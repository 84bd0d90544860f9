// The arranger inspector base: colour index items, its record, set-up,
// column roles and pop-ups, the table pop-up and the table and column
// choices. The bar and pie chart inspectors are in
// hke_arranger_chart_editors.cpp, the inspectors of curves and point maps
// fed by a table in hke_arranger_curve_editors.cpp.
#include "editors/datagraphics/hke_arranger_editors.h"

#include "editors/datagraphics/hke_arranger_legend_editors.h"

#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_control_bindings.h"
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
#include "engine/parts/hk_graphic_list_holder_interface.h"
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
#include "editors/datagraphics/hke_arranger_editors_internal.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- What the arranger inspectors' files share ----

ZQ_Ref<KOF_Widestring> hke_arranger_wide(const std::string &text) {
  // The returned reference keeps the string alive, so callers hold it in a local variable while
  // they pass the raw pointer from get() to a control.
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
}

// A null string reads as empty, which lets the table code treat a table with a null name and one
// with an empty name alike.
std::string hke_arranger_text_of(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

// Yields null both for a null object and for one that is not a graphic, so one null test after the
// call covers both cases.
KOT_Graphic_Master *hke_arranger_graphic_of(ZQ_Root *object) { return dynamic_cast<KOT_Graphic_Master *>(object); }

// Changes the title shown on the closed pop-up and adds no item, unlike hke_arranger_add_item.
void hke_arranger_set_popup_title(HK_Popup_Button_Qualifier *popup, const char *title) {
  ZQ_Ref<KOF_Widestring> text = hke_arranger_wide(title);
  popup->set_HK_title(text.get());
}

HK_Control_Item *hke_arranger_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title) {
  ZQ_Ref<KOF_Widestring> text = hke_arranger_wide(title);
  return popup->HK_add_item_with_title(text.get());
}

// Gives the listing its graphic and its table before the update pair runs, so that the rebind
// already finds both in place. A null listing is ignored.
void hke_arranger_bind_new_listing(HK_Data_Listing *listing, ZQ_Root *edited_object, HK_Table_Edit *table) {
  if (!listing) return;
  listing->set_KOT_master(hke_arranger_graphic_of(edited_object));
  listing->set_HK_listed_table(table);
  listing->HK_will_update_data();
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
}

ZQ_DEFINE_CLASS(HKE_Arranger_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// Set by the first set-up call with mode 1. The atomic exchange lets one caller alone go on to the
// class information calls, even when several threads arrive together.
std::atomic<bool> hke_arranger_class_ready{false};

// The table's operations an arranger inspector runs.
constexpr uint32_t k_hke_arranger_table_access = HK_TABLE_ACCESS_EDIT;

// Set on the table by HKE_choose_table, between the start and the end of its access, when another
// table is associated.
constexpr uint32_t k_hke_arranger_association_operation = 7;

// Set on the table by apply_roles, inside its access, when columns are given to or taken from
// roles.
constexpr uint32_t k_hke_arranger_column_operation = 4;

// Edit type of the columns whose validator is asked for a unit in fill_column_popup. Besides type
// 0 it is the one type offered for the reverse key role.
constexpr uint32_t k_hke_arranger_unit_column = 2;

// The order is fixed by the two item and type functions below: a title's position is its item
// number, so "SVG" is item 3 and "Palette" item 4. Reordering the titles without changing those
// functions would store the wrong type.
const char *const k_hke_arranger_color_index_titles[HKE_ARRANGER_COLOR_INDEX_ITEM_COUNT] = {"None", "Simple",
                                                                                           "Official", "SVG",
                                                                                           "Palette"};

// Serves as item 0 of the table pop-up and also as its closed title while no table is associated.
const char k_hke_arranger_no_table_title[] = "Not Associated With A Spreadsheet";

}  // namespace

// ---- Colour index items ----

uint32_t HKE_arranger_color_index_item_for_type(uint32_t type) {
  // Types 1 to 3 are their own item numbers. The palette type lies outside that run and is folded
  // onto item 4, and any other value, 0 included, shows as item 0, "None".
  if (type >= 1 && type <= 3) return type;
  return type == HKE_ARRANGER_PALETTE_COLORS ? 4 : 0;
}

// Inverse of the function above: item 2 gives type 2 and item 4 gives HKE_ARRANGER_PALETTE_COLORS.
// An item past the end gives 0, so an odd selection turns colour indexing off instead of storing
// an unknown type.
uint32_t HKE_arranger_color_index_type_for_item(uint32_t item) {
  if (item >= 1 && item <= 3) return item;
  return item == 4 ? HKE_ARRANGER_PALETTE_COLORS : 0;
}

// ---- Class answers ----

HKE_Arranger_Editor *HKE_Arranger_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Repeated calls are cheap, since the class information part runs once per process.
  HKE_arranger_editor_class_setup(1);
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  default_history_type = history_type = HKE_HISTORY_ARRANGER;
  // In these fields -1 stands for no column. Pop-up items are numbered one higher, so -1
  // corresponds to item 0, "None".
  x_column_index = y_column_index = label_column_index = reverse_key_column_index = -1;
  // While this is zero, text columns are listed but disabled in the X pop-up.
  allows_text_x_columns = 0;
  // A unit with code 0 matches every column unit, so the unit check has no effect until a graphic
  // with a coordinate mapping is attached.
  x_column_unit = y_column_unit = KOF_Unit{0, 0};
  return this;
}

HKE_Arranger_Editor::~HKE_Arranger_Editor() {
  ZQ_RELEASE(candidate_tables);
  ZQ_RELEASE(legend_surrogate);
}

void HKE_Arranger_Editor::HKE_create_surrogates() {
  HKE_Graphic_Editor::HKE_create_surrogates();
  // Lets go of an earlier surrogate before the pointer is overwritten, so a second call does not
  // leak the first one.
  ZQ_RELEASE(legend_surrogate);
  legend_surrogate = static_cast<HKE_Arranger_Legend_Editor_Surrogate *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
          HKE_Arranger_Legend_Editor_Surrogate::KOF_class_record(), this, 0));
}

void HKE_Arranger_Editor::HKE_configure_controls() {
  HKE_Graphic_Editor::HKE_configure_controls();
  // The surrogate exists only after HKE_create_surrogates, hence the null test here and in the
  // other methods that forward to it.
  if (legend_surrogate) legend_surrogate->HKE_configure_controls();
}

void HKE_Arranger_Editor::HKE_clear_host_view() {
  HKE_Graphic_Editor::HKE_clear_host_view();
  if (legend_surrogate) legend_surrogate->HKE_clear_host_view();
}

void HKE_Arranger_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  if (legend_surrogate) legend_surrogate->HKE_collect_key_views(list);
}

// The base inspector's names win; the legend sub-inspector is asked only when the base finds
// nothing, so a name used by both resolves to the base's editor.
ZQ_Root *HKE_Arranger_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  return legend_surrogate ? legend_surrogate->KOT_editor_for_registration_name(name) : nullptr;
}

// Detaches the legend sub-inspector first, while the base still holds its own attachment;
// KOT_release_edit_part keeps the same order.
void HKE_Arranger_Editor::KOT_detach_from_graphic() {
  if (legend_surrogate) legend_surrogate->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Arranger_Editor::KOT_release_edit_part() {
  if (legend_surrogate) legend_surrogate->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

KOT_Editor_Information *HKE_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Arranger_Editor", 0);
}

// The class a graphic must derive from; KOT_can_attach_to reads it through this method, so an
// override changes the check as well.
ZQ_Class *HKE_Arranger_Editor::get_KOT_edited_class() { return HK_Group::KOF_class_record(); }

KOF_String *HKE_Arranger_Editor::HKE_overview_template_name() {
  // Built on the first call and shared by all later ones; callers get a borrowed pointer and must
  // not release it.
  static KOF_String *name = KOF_new_string("HKBE_Arranger_Overview");
  return name;
}

// Prints why an attachment was refused, with the inspector's actual class taken at run time so
// that subclasses report their own name. It does nothing when no console is enabled.
void HKE_Arranger_Editor::report_refusal(ZQ_Root *object, const char *found, const char *wanted) {
  (void)object;
  KOF_Console *console = KOF_Console::get_KOF_enabled_console();
  if (!console) return;
  std::string line = std::string(get_KOF_class()->name) + " cannot attach to the instance of " + found +
                     " class. The instance must be derived from the " + wanted + " class.\n";
  ZQ_Ref<KOF_String> text(KOF_new_string(line));
  console->KOF_print_string(text.get());
}

// Two tests decide: the object must derive from the edited class, and its source part's arranger
// must derive from the wanted class. Each refusal is reported with the class found, or "nil" where
// there was none.
uint8_t HKE_Arranger_Editor::KOT_can_attach_to(ZQ_Root *object) {
  ZQ_Class *group_class = get_KOT_edited_class();
  if (!object || !object->KOF_is_kind_of_class(group_class)) {
    report_refusal(object, object ? object->get_KOF_class()->name : "nil", group_class->name);
    return 0;
  }
  KOT_Graphic_Master *graphic = hke_arranger_graphic_of(object);
  KOT_Graphic_Source *source = graphic ? graphic->get_KOT_source_part() : nullptr;
  KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr;
  ZQ_Class *wanted = arranger_class();
  // A subclass that names no arranger class accepts any data listing.
  if (!wanted) wanted = HK_Data_Listing::KOF_class_record();
  if (!arranger) {
    // Lets a subclass take a plain group. HKE_choose_table can then create the arranger when a
    // table is picked.
    if (accepts_group_without_arranger()) return 1;
    report_refusal(object, "nil", wanted->name);
    return 0;
  }
  if (arranger->KOF_is_kind_of_class(wanted)) return 1;
  report_refusal(object, arranger->get_KOF_class()->name, wanted->name);
  return 0;
}

// ---- Set-up ----

void HKE_Arranger_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // Each row ties a control name from the layout to the member that will hold it and to the action
  // it sends. The label sends none. A layout may lack some of these controls, so the members are
  // tested for null before use.
  const HKE_Control_Binding controls[] = {
      {"table_name_label", &table_name_label, nullptr},
      {"table_name_pub", &table_name_popup, "HKE_choose_table:"},
      {"x_column_index_pub", &x_column_index_popup, "HKE_choose_x_column:"},
      {"y_column_index_pub", &y_column_index_popup, "HKE_choose_y_column:"},
      {"label_column_index_pub", &label_column_index_popup, "HKE_choose_label_column:"},
      {"reverse_key_column_index_pub", &reverse_key_column_index_popup,
       "HKE_choose_reverse_key_column:"},
      {"color_index_type_pub", &color_index_type_popup, "HKE_choose_color_index_type:"}};
  HKE_register_control_bindings(control_registry, controls);
}

void HKE_Arranger_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  if (legend_surrogate) legend_surrogate->HKE_update_controls();
  // Making the inspector the delegate is what leads to HK_control_did_begin_panel, which refills a
  // pop-up as it opens. Without it the column and table lists would go stale when the table or the
  // layer changes.
  for (ZQ_Root *outlet : {table_name_popup, x_column_index_popup, y_column_index_popup, label_column_index_popup,
                          reverse_key_column_index_popup})
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet)) {
      popup->set_HK_popup_option(0);
      popup->set_HK_delegate(this);
    }
  // The colour index titles are fixed, so this pop-up is filled once here and is not refilled on
  // opening. Clearing it first keeps a repeated call from doubling the items.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(color_index_type_popup)) {
    popup->HK_remove_all_items();
    for (const char *title : k_hke_arranger_color_index_titles) hke_arranger_add_item(popup, title);
  }
}

// Queues the pages on the tab host, then installs them together. Each page carries the selector
// that refreshes it, HKE_show_graphics_tab or HKE_show_legend_tab. A null title is passed on as a
// null string, and without a tab host nothing happens.
void HKE_Arranger_Editor::install_pages(const char *first_template, const char *title, bool with_legend_page) {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HKE"));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string(first_template));
  ZQ_Ref<KOF_Widestring> shown = title ? hke_arranger_wide(title) : ZQ_Ref<KOF_Widestring>();
  host->HKE_add_tab_template_group_title_selector(layout.get(), 0, shown.get(),
                                                  KOF_selector_from_name("HKE_show_graphics_tab"));
  if (with_legend_page) {
    ZQ_Ref<KOF_String> legend_layout(KOF_new_string("HKDE_Arranger_Editor_Legend"));
    ZQ_Ref<KOF_Widestring> legend_title = hke_arranger_wide("Legend");
    host->HKE_add_tab_template_group_title_selector(legend_layout.get(), 0, legend_title.get(),
                                                    KOF_selector_from_name("HKE_show_legend_tab"));
  }
  host->HKE_install_tabs();
  // Handed over after the tabs are installed, so the sub-inspector receives a host whose pages
  // have been set up.
  if (legend_surrogate) legend_surrogate->set_HKE_tab_host(host);
}

void HKE_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Arranger_Editor", "Arrange", true);
}

void HKE_Arranger_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base attaches first, and the coordinate mapping is read only afterwards, so the axis units
  // belong to the graphic now being edited.
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  // The axis units are copied here and not read again when a pop-up opens. With no mapping they
  // fall back to code 0, which lets columns of any unit through.
  x_column_unit = mapping ? mapping->get_HK_x_unit() : KOF_Unit{0, 0};
  y_column_unit = mapping ? mapping->get_HK_y_unit() : KOF_Unit{0, 0};
  HKE_bind_shown_data_text_coder(this, object, "get_HKE_data_text_coder");
  if (legend_surrogate) legend_surrogate->HKE_attach_to_arranger_inspector(this);
}

void HKE_Arranger_Editor::HKE_show_legend_tab() {
  // Settings are read again before the legend page is shown, because the table or its columns may
  // have changed while another page was in front.
  HKE_read_arranger_settings();
  if (!legend_surrogate) return;
  // The page's controls reach the legend sub-inspector (its own layout,
  // loaded with the tab host, bound them to itself).
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) {
    host->HKE_route_sub_inspector_controls();
    // Updates the legend controls after they have been routed and before the sub-inspector
    // attaches, so the attachment finds them ready.
    if (host->get_HKE_is_hosted()) legend_surrogate->HKE_update_controls();
  }
  legend_surrogate->HKE_attach_to_arranger_inspector(this);
  legend_surrogate->KOT_update_controls();
}

// Walks from the editor to its owner, to the inspector that owner shows, to that inspector's text
// coder, and binds the coder to the graphic. The calls go by name, so neither the owner nor the
// shown inspector needs a common type here. A null at any step ends the walk quietly.
void HKE_bind_shown_data_text_coder(HKE_Editor *editor, ZQ_Root *graphic, const char *coder_getter) {
  // The controller that owns the inspector names the inspector it shows.
  ZQ_Root *controller = editor ? editor->get_KOT_owner() : nullptr;
  ZQ_Root *shown = nullptr;
  if (controller) KOT_send_for(controller, "get_KOT_current_inspector", '@', &shown);
  ZQ_Root *coder = nullptr;
  if (shown && coder_getter) KOT_send_for(shown, coder_getter, '@', &coder);
  // A known data text is bound by a direct call. Another kind of coder is bound only if it answers
  // the same selector.
  if (auto *text = dynamic_cast<HK_Data_Text *>(coder)) text->HK_bind_to_graphic(hke_arranger_graphic_of(graphic));
  else if (coder && coder->KOF_responds_to_selector(ZQ_SEL("HK_bind_to_graphic:")))
    coder->KOF_perform_selector_with_object(ZQ_SEL("HK_bind_to_graphic:"), graphic);
}

// Taking the table away also sets each role's column to -1, since a column number means nothing
// without its table. Giving a new table leaves the roles as they are. An arranger that is not a
// data listing is left untouched.
void HKE_Arranger_Editor::associate_arranger_table(KOT_Arranger *arranger, HK_Table_Edit *table) {
  auto *listing = dynamic_cast<HK_Data_Listing *>(arranger);
  if (!listing) return;
  listing->set_HK_arranger_table(table);
  if (!table)
    for (uint32_t role = 0; role < HKE_ARRANGER_ROLE_COUNT; ++role) set_arranger_column(listing, role, -1);
}

KOT_Arranger *HKE_Arranger_Editor::get_HKE_arranger() {
  return source_part ? source_part->get_KOT_arranger() : nullptr;
}

// ---- Roles ----

int32_t *HKE_Arranger_Editor::column_index_of_role(uint32_t role) {
  switch (role) {
    case HKE_ARRANGER_ROLE_X: return &x_column_index;
    case HKE_ARRANGER_ROLE_Y: return &y_column_index;
    case HKE_ARRANGER_ROLE_LABEL: return &label_column_index;
    case HKE_ARRANGER_ROLE_REVERSE_KEY: return &reverse_key_column_index;
    default: return nullptr;
  }
}

// These four defaults describe an arranger with no columns and no colour index, and the setters
// ignore what they are given. A subclass overrides them to reach the properties of its own
// arranger.
int32_t HKE_Arranger_Editor::arranger_column(KOT_Arranger *, uint32_t) { return -1; }
void HKE_Arranger_Editor::set_arranger_column(KOT_Arranger *, uint32_t, int32_t) {}
uint32_t HKE_Arranger_Editor::arranger_color_index_type(KOT_Arranger *) { return 0; }
void HKE_Arranger_Editor::set_arranger_color_index_type(KOT_Arranger *, uint32_t) {}

void HKE_Arranger_Editor::HKE_read_arranger_settings() {
  KOT_Arranger *arranger = get_HKE_arranger();
  if (!arranger) {
    // Without an arranger the fields are cleared, so the pages do not go on showing the table and
    // columns of an earlier graphic.
    associated_table = nullptr;
    x_column_index = y_column_index = label_column_index = reverse_key_column_index = -1;
    return;
  }
  // Only a data listing knows its table; for another kind of arranger the field keeps its earlier
  // value.
  if (auto *listing = dynamic_cast<HK_Data_Listing *>(arranger)) associated_table = listing->get_HK_listed_table();
  for (uint32_t role = 0; role < HKE_ARRANGER_ROLE_COUNT; ++role)
    *column_index_of_role(role) = arranger_column(arranger, role);
}

// ---- Column pop-ups ----

void HKE_Arranger_Editor::fill_column_popup(ZQ_Root *outlet, uint32_t role) {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet);
  int32_t *stored = column_index_of_role(role);
  if (!popup || !stored) return;
  popup->HK_remove_all_items();
  HK_Table_Edit *table = associated_table;
  if (!table) {
    // With no table the pop-up holds no items, only this title, and is disabled. The enabling
    // further down undoes that once a table is there.
    hke_arranger_set_popup_title(popup, "N/A");
    popup->set_HK_control_enabled(0);
    return;
  }
  // The table's length is an index that holds more than the column, so the column part is taken
  // out of it to get the number of columns.
  const uint32_t columns = HK_table_index_column(table->get_HK_minimum_table_length());
  // A stored column that has fallen off the table or has become empty is shown as "None". For
  // example, stored 4 in a table of three columns becomes -1. Only the inspector's field changes
  // here; the arranger keeps its column until the role is next applied.
  if (*stored >= 0 &&
      (uint32_t(*stored) >= columns || table->HK_number_of_elements_in_column(uint32_t(*stored)) == 0))
    *stored = -1;
  popup->set_HK_control_enabled(1);
  if (HK_Control_Item *none = hke_arranger_add_item(popup, "None"))
    if (role == HKE_ARRANGER_ROLE_Y) none->enabled = 0;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns; ++c) {
    // One string object serves all columns, so it is emptied before each title is copied in.
    title->KOF_truncate_to_length(0);
    table->HK_copy_column_title_into_at_index(title.get(), c);
    // Titles count from one while indices count from zero: column 0 titled "Mass" reads "1 :
    // Mass".
    HK_Control_Item *item =
        hke_arranger_add_item(popup, std::to_string(c + 1) + " : " + hke_arranger_text_of(title.get()));
    if (!item) continue;
    // An empty column is disabled for every role; the role rules below can only narrow the choice
    // further. The label role has no rule on the column's type.
    const uint32_t type = table->HK_edit_type_of_column(c);
    bool enabled = table->HK_number_of_elements_in_column(c) != 0;
    if (enabled) {
      switch (role) {
        case HKE_ARRANGER_ROLE_X: enabled = type != k_hke_arranger_text_column || allows_text_x_columns; break;
        case HKE_ARRANGER_ROLE_Y: enabled = type != k_hke_arranger_text_column; break;
        case HKE_ARRANGER_ROLE_REVERSE_KEY: enabled = type == 0 || type == k_hke_arranger_unit_column; break;
        default: break;
      }
    }
    // A number column with a unit must match the axis unit of its role.
    const KOF_Unit *axis_unit =
        role == HKE_ARRANGER_ROLE_X ? &x_column_unit : role == HKE_ARRANGER_ROLE_Y ? &y_column_unit : nullptr;
    if (enabled && axis_unit && type == k_hke_arranger_unit_column) {
      auto *validator = dynamic_cast<KOT_Number_Validator *>(table->HK_validator_of_column(c));
      const KOF_Unit unit = validator ? validator->get_KOT_dimension_unit() : KOF_Unit{0, 0};
      // Units clash only when both have a nonzero code and differ in kind or code. A column or an
      // axis without a unit goes with anything.
      if (unit.code != 0 && axis_unit->code != 0 && (unit.kind != axis_unit->kind || unit.code != axis_unit->code))
        enabled = false;
    }
    item->enabled = enabled ? 1 : 0;
  }
  // Adding one turns the column into its item: stored 2 selects item 3, and -1 selects item 0,
  // "None".
  popup->HK_select_item_at_index(uint32_t(*stored + 1));
}

void HKE_Arranger_Editor::HKE_fill_x_column_popup() { fill_column_popup(x_column_index_popup, HKE_ARRANGER_ROLE_X); }
void HKE_Arranger_Editor::HKE_fill_y_column_popup() { fill_column_popup(y_column_index_popup, HKE_ARRANGER_ROLE_Y); }
void HKE_Arranger_Editor::HKE_fill_label_column_popup() {
  fill_column_popup(label_column_index_popup, HKE_ARRANGER_ROLE_LABEL);
}
void HKE_Arranger_Editor::HKE_fill_reverse_key_column_popup() {
  fill_column_popup(reverse_key_column_index_popup, HKE_ARRANGER_ROLE_REVERSE_KEY);
}

// ---- Table pop-up and label ----

KOF_Object_Array *HKE_Arranger_Editor::HK_association_for_table(ZQ_Root *) {
  if (candidate_tables) candidate_tables->KOF_remove_all_elements();
  ZQ_Root *layer = page_layer ? page_layer->get_KOT_active_layer() : nullptr;
  auto *layer_graphic = hke_arranger_graphic_of(layer);
  HK_Graphic_List *list = nullptr;
  if (layer_graphic) {
    // The layer's source part is asked for the graphic list first, and the layer graphic itself
    // only if that gives none.
    if (auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer_graphic->get_KOT_source_part()))
      list = holder->get_HK_graphic_list();
    if (!list)
      if (auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer_graphic))
        list = holder->get_HK_graphic_list();
  }
  const uint32_t count = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    // An exact class match, so graphics of a class derived from HK_Data_Table are passed over.
    // Only the list's direct members are examined; the loop does not descend into groups.
    if (!graphic || graphic->get_KOF_class() != HK_Data_Table::KOF_class_record()) continue;
    auto *source = dynamic_cast<HK_Data_Table_Source_Interface *>(graphic->get_KOT_source_part());
    auto *table = source ? dynamic_cast<HK_Table_Edit *>(source->get_HK_table_data()) : nullptr;
    if (!table) continue;
    if (!candidate_tables) {
      // Made when the first table turns up, so a layer without tables allocates no array.
      candidate_tables = (new KOF_Object_Array)->KOF_init_with_capacity(32);
      candidate_tables->set_KOF_ownership_mode(0);
    }
    candidate_tables->KOF_object_array_append_element(table);
  }
  return candidate_tables;
}

// Builds the full list, with item 0 for no table and item i + 1 for candidate i. HKE_choose_table
// relies on this numbering and on candidate_tables staying as it was filled here.
void HKE_Arranger_Editor::HKE_fill_table_popup() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(table_name_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  hke_arranger_add_item(popup, k_hke_arranger_no_table_title);
  HK_association_for_table(nullptr);
  uint32_t selected = 0;
  const uint32_t count = candidate_tables ? candidate_tables->get_KOF_length() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto *table = dynamic_cast<HK_Table_Edit *>(candidate_tables->KOF_object_array_element_at_index(i));
    std::string name = table ? hke_arranger_text_of(table->get_HK_table_name()) : std::string();
    // An unnamed table is numbered by its place among the candidates, named ones included: an
    // unnamed second table reads "Table 2 (No Name)".
    if (name.empty()) name = "Table " + std::to_string(i + 1) + " (No Name)";
    hke_arranger_add_item(popup, name);
    // If the associated table is not on the active layer nothing matches, and item 0 stays
    // selected.
    if (table && table == associated_table) selected = i + 1;
  }
  popup->HK_select_item_at_index(selected);
}

// Sets the closed look of the pop-up without scanning the layer, because the list is built when
// the pop-up opens. An associated table with no name is the exception: its numbered title comes
// out of the scan, so the full list is filled at once.
void HKE_Arranger_Editor::HKE_show_table_popup() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(table_name_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (!associated_table) {
    hke_arranger_set_popup_title(popup, k_hke_arranger_no_table_title);
    return;
  }
  KOF_Widestring *name = associated_table->get_HK_table_name();
  if (name && name->length > 0) popup->set_HK_title(name);
  else HKE_fill_table_popup();
}

void HKE_Arranger_Editor::HKE_show_table_name_label() {
  auto *label = hke_arranger_graphic_of(table_name_label);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->get_KOT_source_part()) : nullptr;
  if (!source) return;
  {
    std::string shown;
    // Stays at -1 when no table is associated, and the text bounds are then left as they were.
    int32_t kind = -1;
    if (associated_table) {
      std::string name = hke_arranger_text_of(associated_table->get_HK_table_name());
      if (!name.empty()) {
        shown = "Table: " + name;
        kind = 0;
      } else {
        shown = "Associated with a spreadsheet that has no name.";
        kind = 3;
      }
    } else {
      shown = "Not associated with a spreadsheet.";
    }
    ZQ_Ref<KOF_Widestring> value = hke_arranger_wide(shown);
    source->HK_set_text(value.get());
    if (kind >= 0) source->HK_update_text_bounds(uint32_t(kind));
  }
  // The draw part fetches the new text from the source before the label is redrawn; without this
  // step the redraw could show the old text.
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(label);
}

// ---- Colour index ----

void HKE_Arranger_Editor::HKE_show_color_index_type() {
  if (!color_index_type_popup) return;
  KOT_Arranger *arranger = get_HKE_arranger();
  // With no arranger, type 0 is used and the pop-up shows "None".
  HK_outlet_select_index(color_index_type_popup,
                         HKE_arranger_color_index_item_for_type(arranger ? arranger_color_index_type(arranger) : 0));
}

// Creates the label on first use and rewrites the same string object afterwards. The choice
// methods here call it before HKE_begin_change, so the name is in place when the change opens.
void HKE_Arranger_Editor::set_action_name(const char *name) {
  if (!history_label) history_label = (new KOF_Widestring)->KOF_init_from_utf8("");
  history_label->KOF_set_from_utf8(name);
}

void HKE_Arranger_Editor::choose_color_index(ZQ_Root *sender) {
  KOT_Arranger *arranger = get_HKE_arranger();
  if (!arranger) return;
  // The selection is turned into a type before the change opens. Item 4, for example, stores the
  // palette type and not the number 4.
  const uint32_t type = HKE_arranger_color_index_type_for_item(HK_outlet_selected_index(sender));
  set_action_name("Use Palette Colors Arranger");
  HKE_begin_change();
  set_arranger_color_index_type(arranger, type);
  HKE_end_change();
}

// ---- Pages ----

void HKE_Arranger_Editor::HKE_show_graphics_tab() {
  // Must come first: the label, the table pop-up and the column pop-ups below all draw on the
  // fields this call refreshes.
  HKE_read_arranger_settings();
  HKE_show_table_name_label();
  HKE_show_table_popup();
  if (x_column_index_popup) HKE_fill_x_column_popup();
  if (y_column_index_popup) HKE_fill_y_column_popup();
  if (label_column_index_popup) HKE_fill_label_column_popup();
  if (reverse_key_column_index_popup) HKE_fill_reverse_key_column_popup();
  HKE_show_color_index_type();
}

// Closes the change that apply_roles opens. The two are separate so that further work can still
// join the same change after the columns have been applied.
void HKE_Arranger_Editor::HKE_finish_arranger_change() { HKE_end_change(); }

// ---- Table and column choices ----

void HKE_Arranger_Editor::HKE_choose_table(ZQ_Root *sender) {
  KOT_Arranger *arranger = get_HKE_arranger();
  const uint32_t item = HK_outlet_selected_index(sender);
  if (item >= 1 && item != k_hke_arranger_no_column) {
    const uint32_t count = candidate_tables ? candidate_tables->get_KOF_length() : 0;
    if (item - 1 >= count) return;  // not an item of the last fill
    // Item 0 is the entry for no table, so item 3 means candidate 2.
    associated_table = dynamic_cast<HK_Table_Edit *>(candidate_tables->KOF_object_array_element_at_index(item - 1));
    // The candidates have served their purpose once one is chosen; the next opening of the pop-up
    // collects them afresh.
    ZQ_RELEASE(candidate_tables);
    candidate_tables = nullptr;
  } else {
    associated_table = nullptr;
  }
  set_action_name("Changing Table");
  HKE_begin_change();
  // A group accepted without an arranger gets one now, inside the change so that its creation
  // belongs to the same step. The arranger is then fetched again, because the local pointer is
  // still null.
  if (!arranger) {
    HKE_create_arranger_if_needed();
    arranger = get_HKE_arranger();
  }
  if (arranger) associate_arranger_table(arranger, associated_table);
  HK_Table_Edit *table = associated_table;
  if (table) {
    table->HK_start_access(k_hke_arranger_table_access);
    // The association concerns the table as a whole, so no single column is named.
    table->HK_start_column_edit_at_index(k_hke_arranger_no_column);
    table->set_HK_table_operation(k_hke_arranger_association_operation);
  }
  // Marked while the table's access is still open, so the operation set above is in force when the
  // arranger is told to arrange again.
  if (arranger) arranger->set_KOT_needs_arranging(1);
  if (table) table->HK_end_access(k_hke_arranger_table_access);
  HKE_end_change();
  HKE_show_graphics_tab();
}

// Brings the arranger into line with the inspector's column fields for the given roles. Roles that
// already agree are skipped. It opens a change and does not close it, so the caller must see that
// HKE_finish_arranger_change or another HKE_end_change follows.
void HKE_Arranger_Editor::apply_roles(const uint32_t *roles, uint32_t count) {
  KOT_Arranger *arranger = get_HKE_arranger();
  HKE_begin_change();
  HK_Table_Edit *table = associated_table;
  int32_t last_changed = -1;
  for (uint32_t i = 0; arranger && i < count; ++i) {
    const uint32_t role = roles[i];
    int32_t *wanted = column_index_of_role(role);
    if (!wanted) continue;
    const int32_t old_index = arranger_column(arranger, role);
    if (old_index == *wanted) continue;
    // The table keeps, for each column, a list of the arrangers that use it. Moving a role from
    // column 1 to column 3 takes the arranger out of list 1, adds it to column 3 and then stores 3
    // in the arranger.
    KOF_Object_Array *lists = table ? table->get_HK_column_arrangers() : nullptr;
    if (old_index != -1) {
      auto *list = lists && uint32_t(old_index) < lists->get_KOF_length()
                       ? dynamic_cast<KOF_Object_Array *>(lists->KOF_object_array_element_at_index(uint32_t(old_index)))
                       : nullptr;
      const uint32_t at = list ? list->KOF_object_array_index_of_element(arranger) : k_hke_arranger_no_column;
      // One entry is removed per changed role, which leaves room for an arranger that uses the
      // same column in another role.
      if (at != k_hke_arranger_no_column) {
        list->KOF_remove_element_at_index(at);
      } else if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
        // Reached when the arranger is not in its old column's list, or when there is no table or
        // list to search. The mismatch is only reported, and the new column is still applied.
        static const char note[] = "Arranger not referenced when it should have been.\n";
        console->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name("HKE_apply_column_choice"), this,
                                                              KOF_C_String{note, uint32_t(sizeof note - 1)});
      }
    }
    if (*wanted != -1) {
      if (table) table->HK_add_arranger_to_column(arranger, uint32_t(*wanted));
      set_arranger_column(arranger, role, *wanted);
    } else {
      set_arranger_column(arranger, role, -1);
    }
    // Keeps just the last change. If X moves to column 3 and the label is then cleared, this ends
    // as -1 and the table is told of no particular column.
    last_changed = *wanted;
  }
  if (table) {
    // The table is notified even when no role changed; the column is then
    // k_hke_arranger_no_column.
    table->HK_start_access(k_hke_arranger_table_access);
    table->set_HK_table_operation(k_hke_arranger_column_operation);
    table->HK_start_column_edit_at_index(last_changed < 0 ? k_hke_arranger_no_column : uint32_t(last_changed));
  }
  if (arranger) arranger->set_KOT_needs_arranging(1);
  if (table) table->HK_end_access(k_hke_arranger_table_access);
}

// Stores the choice in the role's field and then applies it. The field must be written first,
// because apply_roles reads the wanted column from there. Item 0 gives -1, no column, and item 3
// gives column 2. With no item selected nothing changes.
void HKE_Arranger_Editor::choose_column(ZQ_Root *sender, uint32_t role) {
  int32_t *index = column_index_of_role(role);
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!index || item == k_hke_arranger_no_column) return;
  *index = int32_t(item) - 1;
  HKE_apply_column_choice();
}

void HKE_Arranger_Editor::HKE_choose_x_column(ZQ_Root *sender) { choose_column(sender, HKE_ARRANGER_ROLE_X); }
void HKE_Arranger_Editor::HKE_choose_y_column(ZQ_Root *sender) { choose_column(sender, HKE_ARRANGER_ROLE_Y); }
void HKE_Arranger_Editor::HKE_choose_label_column(ZQ_Root *sender) { choose_column(sender, HKE_ARRANGER_ROLE_LABEL); }
void HKE_Arranger_Editor::HKE_choose_reverse_key_column(ZQ_Root *sender) {
  choose_column(sender, HKE_ARRANGER_ROLE_REVERSE_KEY);
}

// Every item is kept, so unsuitable columns appear disabled instead of vanishing from the list.
uint8_t HKE_Arranger_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

// Refills the pop-up that is about to open, so its items reflect the table and the layer as they
// are now. The comparison is between resolved pop-ups, and since the opening one is known not to
// be null, a role whose outlet is unset cannot match it by accident.
void HKE_Arranger_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  if (!control) return;
  HK_Popup_Button_Qualifier *opening = HK_outlet_popup(control);
  if (!opening) return;
  if (opening == HK_outlet_popup(x_column_index_popup)) HKE_fill_x_column_popup();
  else if (opening == HK_outlet_popup(y_column_index_popup)) HKE_fill_y_column_popup();
  else if (opening == HK_outlet_popup(label_column_index_popup)) HKE_fill_label_column_popup();
  else if (opening == HK_outlet_popup(reverse_key_column_index_popup)) HKE_fill_reverse_key_column_popup();
  else if (opening == HK_outlet_popup(table_name_popup)) HKE_fill_table_popup();
}

// The legend set-up is called every time and receives the mode as given. The rest runs once, on
// the first call with mode 1.
extern "C" void HKE_arranger_editor_class_setup(int32_t mode) {
  HKE_arranger_legend_editors_class_setup(mode);
  // The mode is tested before the exchange, so a call with another mode does not use up the single
  // run.
  if (mode != 1 || hke_arranger_class_ready.exchange(true)) return;
  HKE_Arranger_Editor::get_KOT_class_editor_information();
  HKE_Bar_Chart_Arranger_Editor::get_KOT_class_editor_information();
  HKE_Pie_Chart_Arranger_Editor::get_KOT_class_editor_information();
  HKE_Polygon_Arranger_Editor::get_KOT_class_editor_information();
  HKE_Point_Map_Arranger_Editor::get_KOT_class_editor_information();
}

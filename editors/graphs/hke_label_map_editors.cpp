/*
 * Edits how an axis turns tick values into labels: map type, scale, offset, format, affixes, date
 * unit and custom texts. The tab editor maps the popup's choice to an axis, picks a surrogate by
 * the class of that axis's tick label formatter and attaches the axis to it. The surrogate fills
 * its fields from the formatter, and its handlers write back between the host's begin and end of a
 * change. Surrogates are kept per kind and share one page, so the page is connected again when
 * another kind becomes current. An axis must be attached before the controls are filled.
 */
#include "editors/graphs/hke_label_map_editors.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_table_sources.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_spreadsheet_selector.h"
#include "engine/tables/hk_table_edit.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The class records of the four axis variants are what the tab editor hands to the framework to
// make a surrogate of the kind it has chosen.
ZQ_DEFINE_CLASS(HKE_Axis_Label_Map_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Linear_Axis_Label_Map_Editor_Surrogate, HKE_Axis_Label_Map_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Log_Axis_Label_Map_Editor_Surrogate, HKE_Axis_Label_Map_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Date_Axis_Label_Map_Editor_Surrogate, HKE_Axis_Label_Map_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Unknown_Axis_Label_Map_Editor_Surrogate, HKE_Axis_Label_Map_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Graph_Label_Map_Editor, HKE_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Single_Coordinate_Graph_Label_Map_Editor, HKE_Graph_Label_Map_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Multiple_Coordinate_Graph_Label_Map_Editor, HKE_Graph_Label_Map_Editor, {}, {})

namespace {

std::atomic<bool> hke_label_map_surrogate_ready{false};
std::atomic<bool> hke_label_map_editor_ready{false};

using HKE_ALMS = HKE_Axis_Label_Map_Editor_Surrogate;

// Popup item to date increment unit, by position. The numbering has a gap: items 0 to 5 are units
// 1 to 6, and item 6 is unit 11. No entry is 0, which leaves 0 free to mean "no unit". The popup's
// items must stay in this order.
constexpr uint32_t k_hke_label_map_units[HKE_LABEL_MAP_UNIT_ITEM_COUNT] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15};
constexpr uint32_t k_hke_label_map_selection_kinds = 3;

// One control of the page with an outlet and an action. The outlet is a pointer to member, so a
// single constant table serves every surrogate; HKE_bind_controls applies it to its own instance.
struct HKE_Label_Map_Control {
  const char *name;
  ZQ_Root *HKE_ALMS::*outlet;
  const char *action;
};
// Scale and offset share one action, as do prefix and suffix; their handlers tell the fields apart
// by comparing the sender with the outlets.
const HKE_Label_Map_Control k_hke_label_map_controls[] = {
    {"label_map_type_pub", &HKE_ALMS::map_type_popup, "HKE_label_map_type_changed:"},
    {"scale_text_field", &HKE_ALMS::scale_field, "HKE_scale_or_offset_changed:"},
    {"offset_text_field", &HKE_ALMS::offset_field, "HKE_scale_or_offset_changed:"},
    {"current_label_format_text_field", &HKE_ALMS::format_field, "HKE_format_changed:"},
    {"label_suffix_text_field", &HKE_ALMS::suffix_field, "HKE_affix_changed:"},
    {"label_prefix_text_field", &HKE_ALMS::prefix_field, "HKE_affix_changed:"},
    {"date_increment_unit_type_pub", &HKE_ALMS::date_unit_popup, "HKE_date_unit_changed:"},
};
// Controls that belong to the custom label table. They are registered by name with neither outlet
// nor action, and HKE_bind_table_controls looks up the ones it hands to the table.
const char *const k_hke_label_map_table_names[] = {
    "custom_label_table_vertical_slider",   "custom_label_table_vertical_text_field",
    "custom_label_table_vertical_stepper",  "custom_label_table_horizontal_slider",
    "custom_label_table_horizontal_text_field", "custom_label_table_horizontal_stepper",
    "custom_label_table_edit_menu_pub"};

// Collects the registered names into one nil-terminated array: the table, its 7 helpers and the 7
// controls above, so 16 pointers with the end mark. Built from the same tables as the
// registrations, it follows them when a row is added.
struct HKE_Label_Map_Name_List {
  std::vector<const char *> names;
  HKE_Label_Map_Name_List() {
    names.push_back("custom_label_table");
    for (const char *name : k_hke_label_map_table_names) names.push_back(name);
    for (const HKE_Label_Map_Control &entry : k_hke_label_map_controls) names.push_back(entry.name);
    names.push_back(nullptr);
  }
};

// Null when the graphic has no axis draw, so callers can cast the result without a test of their
// own.
HK_Tick_Label_Formatter *hke_label_map_formatter_of(ZQ_Root *axis_graphic) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis_graphic);
  return draw ? draw->get_HK_tick_label_formatter() : nullptr;
}

// Number and date formatters each keep their own text list with no shared accessor, hence the two
// casts. Another formatter, or null, gives null, and the custom label source then has no owner to
// show.
KOF_Widestring_List *hke_label_map_texts_of(HK_Tick_Label_Formatter *formatter) {
  if (auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(formatter)) return numbers->get_HK_tick_label_texts();
  if (auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(formatter)) return dates->get_HK_tick_label_texts();
  return nullptr;
}

void hke_label_map_unaccounted(ZQ_Root *object, const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Unaccounted for date unit.\n"));
}

void hke_label_map_show_text(ZQ_Root *outlet, const std::string &utf8) {
  if (KOI_Control *field = HKE_graph_field(outlet)) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
    field->KOI_update_to_widestring_value(text.get());
  }
}

// A missing field and an empty one both come back as an empty string, so a caller can't tell them
// apart from the result.
std::string hke_label_map_field_text(ZQ_Root *outlet) {
  KOI_Control *field = HKE_graph_field(outlet);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

std::string hke_label_map_text_of(KOF_String *text) { return text ? std::string(text->characters, text->length) : ""; }

// Overwrites the characters of the string the formatter already holds. The new format therefore
// takes effect without a setter, and a null target is left alone.
void hke_label_map_set_text(KOF_String *target, const std::string &utf8) {
  if (target) target->KOF_copy_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

// The page's controls for the sub-inspector reach the current one: bound
// to its registry, its table given its data, its fields their formats.
void hke_label_map_connect_page(HKE_Inspector_Tab_Host *host, HKE_Axis_Label_Map_Editor_Surrogate *current) {
  if (!host || !current) return;
  host->HKE_route_sub_inspector_controls();
  current->HKE_bind_table_controls();
  // (A host that is not hosted lets its registrations go on a refresh.)
  if (host->get_HKE_is_hosted()) current->HKE_update_controls();
}

}  // namespace

const char *const *HKE_graph_label_map_registration_names() {
  // The order is fixed: HKE_bind_controls ties the first name to the axis popup and its action,
  // and the second to the switch view.
  static const char *const names[] = {"axis_pub", "switch_view", nullptr};
  return names;
}

const char *const *HKE_axis_label_map_registration_names() {
  // Built on the first call and kept for the rest of the run, so the returned pointer stays valid
  // for callers that hold it.
  static const HKE_Label_Map_Name_List list;
  return list.names.data();
}

uint32_t HKE_label_map_unit_of_item(uint32_t item) {
  // Item 7 gives unit 12; an item past the table, including the UINT32_MAX passed for a missing
  // popup, gives 0.
  return item < HKE_LABEL_MAP_UNIT_ITEM_COUNT ? k_hke_label_map_units[item] : 0;
}

uint32_t HKE_label_map_item_of_unit(uint32_t unit) {
  // The reverse of the lookup above. Unit 12 is found at item 7, while unit 8 falls in the gap and
  // gives UINT32_MAX. Failure can't be 0 here, because item 0 is a real item.
  for (uint32_t i = 0; i < HKE_LABEL_MAP_UNIT_ITEM_COUNT; ++i)
    if (k_hke_label_map_units[i] == unit) return i;
  return UINT32_MAX;
}

// ---- The sub-inspector ----

uint8_t HKE_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis(ZQ_Root *axis_graphic) {
  // A dynamic_cast of null is null, so an axis without a formatter is refused rather than crashing
  // the test.
  return dynamic_cast<HK_Number_Tick_Label_Formatter *>(hke_label_map_formatter_of(axis_graphic)) ? 1 : 0;
}
uint8_t HKE_Linear_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis(ZQ_Root *axis_graphic) {
  return dynamic_cast<HK_Number_Tick_Label_Formatter *>(hke_label_map_formatter_of(axis_graphic)) ? 1 : 0;
}
uint8_t HKE_Log_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis(ZQ_Root *axis_graphic) {
  // Narrower than the linear test, which a log formatter passes as well; the order in which the
  // tab editor asks is what keeps the two apart.
  return dynamic_cast<HK_Log_Tick_Label_Formatter *>(hke_label_map_formatter_of(axis_graphic)) ? 1 : 0;
}
uint8_t HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis(ZQ_Root *axis_graphic) {
  return dynamic_cast<HK_Date_Tick_Label_Formatter *>(hke_label_map_formatter_of(axis_graphic)) ? 1 : 0;
}
// Accepts whatever it is given, so it has to be asked last or it would hide the other variants.
uint8_t HKE_Unknown_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis(ZQ_Root *) { return 1; }

// The layout that set_HKE_tab_host installs in the host; the variants below each name their own.
const char *HKE_Axis_Label_Map_Editor_Surrogate::HKE_layout_name() { return "HKAE_Axis_Label_Map_Editor_Surrogate"; }
const char *HKE_Linear_Axis_Label_Map_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Linear_Axis_Label_Map_Editor_Surrogate";
}
const char *HKE_Log_Axis_Label_Map_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Log_Axis_Label_Map_Editor_Surrogate";
}
const char *HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Date_Axis_Label_Map_Editor_Surrogate";
}
const char *HKE_Unknown_Axis_Label_Map_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Unknown_Axis_Label_Map_Editor_Surrogate";
}

HKE_Axis_Label_Map_Editor_Surrogate *HKE_Axis_Label_Map_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                                   uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Unit 1 is the popup's first item, which gives the format field a valid unit until an axis has
  // been read.
  date_unit = 1;
  // The guard keeps the existing source if initialization runs again, so it isn't leaked. The
  // source reports to this surrogate until an axis is attached, when the host editor takes over.
  if (!custom_labels) {
    custom_labels = static_cast<HKE_Strings_Table_Source *>((new HKE_Strings_Table_Source)->KOF_init());
    custom_labels->set_HKE_editor(this);
  }
  return this;
}

HKE_Axis_Label_Map_Editor_Surrogate::~HKE_Axis_Label_Map_Editor_Surrogate() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // The retained table may outlive this surrogate on its page, so its data pointer is cleared
  // before the source behind it is released.
  if (auto *shown = dynamic_cast<ZQPUBLIC_DataTable *>(labels_shown_in)) shown->set_HK_table_data(nullptr);
  ZQ_RELEASE(labels_shown_in);
  // The source's pointer back to its editor is cleared before the release, in case something else
  // still holds a reference to the source.
  if (custom_labels) custom_labels->set_HKE_editor(nullptr);
  ZQ_RELEASE(custom_labels);
  ZQ_RELEASE(linkable_tables);
}

void HKE_Axis_Label_Map_Editor_Surrogate::set_HKE_tab_host(HKE_Inspector_Tab_Host *host) {
  HKE_Editor_Surrogate::set_HKE_tab_host(host);
  // A null host is passed on to the base class but installs nothing.
  if (!host) return;
  ZQ_Ref<KOF_String> name(KOF_new_string(HKE_layout_name()));
  HKE_install_in_editor_view(host, name.get());
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The explicit length must match the name: "custom_label_table" has 18 characters. The same
  // holds for the 34, 35 and 32 in HKE_bind_table_controls, so a renamed control needs its count
  // changed too.
  registry->KOI_register_component_length_outlet_action("custom_label_table", 18, &custom_label_table, nullptr);
  for (const char *name : k_hke_label_map_table_names)
    registry->KOI_register_component_length_outlet_action(name, static_cast<uint32_t>(std::strlen(name)), nullptr,
                                                          nullptr);
  // The member pointer is resolved against this instance, so the registry gets the address of this
  // surrogate's own outlet to fill.
  for (const HKE_Label_Map_Control &entry : k_hke_label_map_controls)
    registry->KOI_register_component_length_outlet_action(entry.name, static_cast<uint32_t>(std::strlen(entry.name)),
                                                          &(this->*entry.outlet),
                                                          KOF_selector_from_name(entry.action));
}

// Wires the custom label table on the page to this surrogate's data. It runs when the surrogate is
// made and again whenever the page is connected, so each step must bear repeating; it leaves
// everything as it was when the registry has no such table.
void HKE_Axis_Label_Map_Editor_Surrogate::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  auto *table = registry ? dynamic_cast<ZQPUBLIC_DataTable *>(
                               registry->KOI_component_named(KOF_C_String{"custom_label_table", 18}))
                         : nullptr;
  if (!table) return;
  // When the page offers a different table, the one shown before lets go of the data first, so the
  // source isn't left behind in a table no longer tracked. The new table is retained because the
  // destructor still has to reach it.
  if (labels_shown_in != table) {
    if (auto *before = dynamic_cast<ZQPUBLIC_DataTable *>(labels_shown_in)) before->set_HK_table_data(nullptr);
    ZQ_assign_retained(labels_shown_in, static_cast<ZQ_Root *>(table));
  }
  // Each helper is optional: a layout without it leaves the table's present setting unchanged.
  if (ZQ_Root *slider = registry->KOI_component_named(KOF_C_String{"custom_label_table_vertical_slider", 34}))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = registry->KOI_component_named(KOF_C_String{"custom_label_table_vertical_stepper", 35}))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = registry->KOI_component_named(KOF_C_String{"custom_label_table_edit_menu_pub", 32}))
    table->set_HK_edit_menu(menu);
  table->set_HK_table_data(custom_labels);
  // Makes this surrogate the owner of the table's event handling; the association methods below
  // are its side of linking the labels to a data table.
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior())) {
    behaviour->set_HK_owner(this);
    behaviour->set_HK_selection_kinds(k_hke_label_map_selection_kinds);
  }
}

// ---- Taking the custom labels from a page table ----

KOF_Object_Array *HKE_Axis_Label_Map_Editor_Surrogate::HK_tables_to_associate(ZQ_Root *) {
  // The array is reused, so a result is good until the next call empties it. With no table found
  // the answer is null if none was ever found, and an empty array otherwise.
  if (linkable_tables) linkable_tables->KOF_remove_all_elements();
  // Walks from the graph editor's page to the active layer and its graphic list. A null at any
  // link leaves the list null and the loop doesn't run.
  KOT_Page_Layer *page = graph_editor ? graph_editor->get_HKE_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  auto *holder = layer ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer->draw_part) : nullptr;
  HK_Graphic_List *list = holder ? holder->get_HK_graphic_list() : nullptr;
  KOF_Object_Array *graphics = list ? list->get_HK_graphic_array() : nullptr;
  for (uint32_t i = 0; graphics && i < graphics->get_KOF_length(); ++i) {
    auto *table = dynamic_cast<HK_Data_Table *>(graphics->elements[i]);
    // Compares the exact class, so graphics of a class derived from HK_Data_Table are passed over.
    // The data behind the table is held to the same rule below.
    if (!table || table->get_KOF_class() != HK_Data_Table::KOF_class_record()) continue;
    ZQ_Root *data = table->HK_table_data() ? dynamic_cast<ZQ_Root *>(table->HK_table_data()) : nullptr;
    if (!data || data->get_KOF_class() != HK_Table_Edit::KOF_class_record()) continue;
    if (!linkable_tables) linkable_tables = (new KOF_Object_Array)->KOF_init_with_capacity(32);
    // The list holds the tables' data objects, not the table graphics that show them.
    linkable_tables->KOF_object_array_append_element(data);
  }
  return linkable_tables;
}

// The table passed in has no influence: the answer is the same list of linkable tables for each
// one.
ZQ_Root *HKE_Axis_Label_Map_Editor_Surrogate::HK_associations_for_table(ZQ_Root *table) {
  return HK_tables_to_associate(table);
}

// Opens the spreadsheet selector on the column that supplies the custom labels. The axis source
// needs a column listing to record the link, so one is made first if the source has no arranger.
// The result of the dialog comes back through HK_table_association_changed.
void HKE_Axis_Label_Map_Editor_Surrogate::HK_associate_table(ZQ_Root *table) {
  KOT_Graphic_Source *source = axis ? axis->source_part : nullptr;
  if (!source) return;
  if (!source->get_KOT_arranger()) {
    auto *listing = static_cast<HK_Column_Listing *>((new HK_Column_Listing)->KOF_init());
    listing->set_KOT_master(axis);
    // The listing is tied to its axis and told of the coming data change before the source gets
    // it, so the source never holds one without a master.
    listing->HK_will_update_data();
    source->set_KOT_arranger(listing);  // the source takes the reference
  }
  // An arranger that was already there may be of another class. The cast then gives null, and the
  // panel starts with no table and no column chosen.
  auto *listing = dynamic_cast<HK_Column_Listing *>(source->get_KOT_arranger());
  KOT_Page_Layer *page = graph_editor ? graph_editor->get_HKE_page_layer() : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  auto *panel = manager ? dynamic_cast<HK_Spreadsheet_Selector *>(
                              manager->KOT_selector_of_class_variant(HK_Spreadsheet_Selector::KOF_class_record(), 1))
                        : nullptr;
  if (!panel) return;
  // The owner is set before the panel is presented, since the panel is the sender that
  // HK_table_association_changed expects.
  panel->set_HK_owner(this);
  panel->set_HK_selector_table_data(listing ? listing->get_HK_listing_table() : nullptr);
  panel->set_HK_listing(source->get_KOT_arranger());
  // This link concerns labels alone, so the x, y and reverse key columns are marked as having no
  // index and just the label column carries a value.
  panel->set_HK_x_column_index(HK_LISTING_NO_INDEX);
  panel->set_HK_y_column_index(HK_LISTING_NO_INDEX);
  panel->set_HK_label_column_index(listing ? listing->get_HK_column_index() : HK_LISTING_NO_INDEX);
  panel->set_HK_reverse_key_column_index(HK_LISTING_NO_INDEX);
  // linkable_tables is whatever the last call of HK_tables_to_associate collected, so that call
  // has to come before this one.
  panel->HK_present_for_control_tables(table, linkable_tables);
}

// Applies the selector's choice to the axis's column listing. A different table switches the
// listing over and returns early; the same table with another column moves the listing between
// that table's per-column lists. Both paths run inside one change of the host editor, so they must
// each reach HKE_end_change.
void HKE_Axis_Label_Map_Editor_Surrogate::HK_table_association_changed(ZQ_Root *sender) {
  auto *panel = dynamic_cast<HK_Spreadsheet_Selector *>(sender);
  KOT_Graphic_Source *source = axis ? axis->source_part : nullptr;
  auto *listing = source ? dynamic_cast<HK_Column_Listing *>(source->get_KOT_arranger()) : nullptr;
  if (!panel || !listing) return;
  // Old and new state are read before anything is altered, because the steps below overwrite the
  // listing's table and column.
  HK_Table_Edit *old_table = listing->get_HK_listing_table();
  HK_Table_Edit *new_table = panel->get_HK_table_data();
  const uint32_t old_column = listing->get_HK_column_index();
  const uint32_t new_column = panel->get_HK_label_column_index();
  HKE_begin_change();
  if (new_table != old_table) {
    listing->HK_switch_to_table(new_table);
    if (new_table) {
      // The edit access brackets the settings that describe the change, so the table, the changed
      // column and the operation are in place before the access ends. A null table, meaning the
      // link was removed, has nothing to announce.
      new_table->HK_start_access(HK_TABLE_ACCESS_EDIT);
      new_table->set_HK_changed_column(HK_LISTING_NO_INDEX);
      new_table->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
      listing->set_KOT_needs_arranging(1);
      new_table->HK_end_access(HK_TABLE_ACCESS_EDIT);
    }
    // The flag is tested again because ending the access may already have arranged the listing; it
    // is arranged here just when still pending.
    if (listing->get_KOT_needs_arranging()) listing->HK_arrange();
    HKE_end_change();
    // The source is pointed at the formatter's text list again, since the list may differ after
    // the listing has been arranged.
    if (custom_labels) custom_labels->set_HKE_source_owner(hke_label_map_texts_of(label_formatter));
    return;
  }
  // Stays at "no index" unless the listing moves to a real column, so the table is told either the
  // new column or none.
  uint32_t changed = HK_LISTING_NO_INDEX;
  if (old_table && old_column != new_column) {
    // Each table column has its own array of arrangers. Going from column 2 to column 5 takes the
    // listing out of array 2, adds it to column 5 and leaves changed at 5.
    KOF_Object_Array *lists = old_table->get_HK_column_arrangers();
    if (old_column != HK_LISTING_NO_INDEX) {
      // The bounds test and the cast cover a column that has no array. That case and a listing
      // absent from its array are both reported, and the move then goes on.
      auto *entry = lists && old_column < lists->get_KOF_length()
                        ? dynamic_cast<KOF_Object_Array *>(lists->elements[old_column])
                        : nullptr;
      if (entry && entry->KOF_object_array_index_of_element(listing) != KOF_NOT_FOUND)
        entry->KOF_object_array_remove_occurrences_of(listing);
      else
        KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
            KOF_selector_from_name("HK_table_association_changed:"), this,
            KOF_note("Arranger not referenced when it should have been.\n"));
    }
    if (new_column != HK_LISTING_NO_INDEX) {
      old_table->HK_add_arranger_to_column(listing, new_column);
      listing->set_HK_column_index(new_column);
      changed = new_column;
    } else {
      // No label column: the listing lets go of the table and its column.
      listing->HK_release_table_with_identifier(listing->get_HK_listed_table_identifier());
      listing->set_HK_column_index(HK_LISTING_NO_INDEX);
    }
  }
  // Also runs when the column is unchanged, so confirming the same choice still arranges the
  // listing again.
  if (old_table) {
    old_table->HK_start_access(HK_TABLE_ACCESS_EDIT);
    old_table->set_HK_table_operation(4);
    old_table->set_HK_changed_column(changed);
    listing->set_KOT_needs_arranging(1);
    old_table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
  if (listing->get_KOT_needs_arranging()) listing->HK_arrange();
  HKE_end_change();
  // The formatter may have made its text list while the listing arranged.
  if (custom_labels) custom_labels->set_HKE_source_owner(hke_label_map_texts_of(label_formatter));
  // The table may now have other texts behind it, so it is updated before it is displayed.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(custom_label_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
  HKE_show_label_map_type();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  for (ZQ_Root *outlet : {map_type_popup, date_unit_popup})
    if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // Each link from the facility down to the font, and to the edit object below, may be absent. The
  // fields then get a null font or keep their own formatter.
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  auto format = [&](ZQ_Root *outlet, uint32_t type, ZQ_Root *formatter) {
    // Without a formatter from the application the field is given back the one it has, so that
    // setting the type and font doesn't strip it.
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(type, font, formatter ? formatter : field->get_KOI_formatter());
  };
  for (ZQ_Root *outlet : {scale_field, offset_field})
    format(outlet, KOI_FORMAT_NUMBER, edit ? edit->get_KOT_number_formatter() : nullptr);
  for (ZQ_Root *outlet : {format_field, prefix_field, suffix_field})
    format(outlet, KOI_FORMAT_TEXT, edit ? edit->get_KOT_text_formatter() : nullptr);
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  // The base class's views come first and these follow in the order written, which sets their
  // order in the key view list.
  for (ZQ_Root *field : {scale_field, offset_field, format_field, prefix_field, suffix_field})
    HKE_append_key_view(list, field);
}

// Points the surrogate at an axis and caches what the handlers use: the host editor, its undo
// title, the axis draw and the formatter. The destructor releases none of these, so they must be
// attached anew when the axis changes. A graphic that isn't an axis leaves them null, and the
// handlers then return early.
void HKE_Axis_Label_Map_Editor_Surrogate::HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *,
                                                                          HKE_Editor *host) {
  set_HKE_host_editor(host);
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  undo_title = graph_editor ? graph_editor->get_HKE_history_label() : nullptr;
  axis = dynamic_cast<KOT_Graphic_Master *>(axis_graphic);
  axis_draw = HK_axis_draw_of(axis_graphic);
  label_formatter = axis_draw ? axis_draw->get_HK_tick_label_formatter() : nullptr;
  if (custom_labels) {
    // From here on edits in the custom label table are reported to the host editor, replacing the
    // surrogate set at initialization.
    custom_labels->set_HKE_editor(host);
    custom_labels->set_HKE_source_owner(hke_label_map_texts_of(label_formatter));
  }
}

// Changes are bracketed by the graph editor, which holds the undo title. Each call needs its
// HKE_end_change; without a graph editor both do nothing.
void HKE_Axis_Label_Map_Editor_Surrogate::HKE_begin_change() {
  if (graph_editor) graph_editor->HKE_begin_change();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_end_change() {
  if (graph_editor) graph_editor->HKE_end_change();
}

void HKE_Axis_Label_Map_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_graph_report(get_KOT_user_facility(), message, view);
}

// The value doubles as the item index of the map type popup. Number formatters give their label
// map type and date formatters their format kind, while an unknown formatter gives 0, the first
// item.
uint32_t HKE_Axis_Label_Map_Editor_Surrogate::map_type() const {
  if (auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter))
    return numbers->get_HK_label_map_type();
  if (auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(label_formatter))
    return dates->get_HK_label_format_kind();
  return 0;
}

KOF_String *HKE_Axis_Label_Map_Editor_Surrogate::date_format_at(uint32_t unit) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  KOF_String_List *formats = numbers ? numbers->get_HK_date_formats() : nullptr;
  // The unit number is itself the index, with no shift: unit 11 reads element 11 and needs a list
  // of at least 12. A shorter list gives null, which callers show as empty text.
  return formats && unit < formats->length ? formats->KOF_string_list_element_at_index(unit) : nullptr;
}

void HKE_Axis_Label_Map_Editor_Surrogate::KOT_detach_from_graphic() {
  // Cell editing ends before the base class detaches, while the axis and its formatter are still
  // in place for the table to work with.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(custom_label_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Axis_Label_Map_Editor_Surrogate::KOT_release_edit_part() {
  // Ended before the edit part goes, for the same reason as on detaching.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(custom_label_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// Fills the page from the attached formatter. The format field isn't mentioned because
// HKE_show_label_map_type ends by showing it. With a formatter that isn't a number formatter,
// scale, offset and the affixes are left as they are.
void HKE_Axis_Label_Map_Editor_Surrogate::KOT_update_controls() {
  HKE_show_date_increment_unit();
  HKE_show_label_map_type();
  if (auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter)) {
    if (KOI_Control *field = HKE_graph_field(scale_field)) field->KOI_update_to_double_value(numbers->get_HK_label_value_scale());
    if (KOI_Control *field = HKE_graph_field(offset_field))
      field->KOI_update_to_double_value(numbers->get_HK_label_value_offset());
    if (KOI_Control *field = HKE_graph_field(prefix_field)) field->KOI_update_to_widestring_value(numbers->get_HK_label_prefix());
    if (KOI_Control *field = HKE_graph_field(suffix_field)) field->KOI_update_to_widestring_value(numbers->get_HK_label_suffix());
  }
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(custom_label_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_show_date_increment_unit() {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (!numbers) return;
  const uint32_t unit = numbers->get_HK_increment_unit();
  // Keeps the formatter's real unit even when the popup can't show it. Unit 8 is reported and the
  // popup falls back to item 0, which stands for unit 1, but date_unit stays 8 and the formatter
  // isn't touched.
  date_unit = static_cast<int32_t>(unit);
  uint32_t item = HKE_label_map_item_of_unit(unit);
  if (item == UINT32_MAX) {
    hke_label_map_unaccounted(this, "HKE_show_date_increment_unit");
    item = 0;
  }
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(date_unit_popup)) popup->HK_select_item_at_index(item);
}

// Selects the map type by its number, lets the date unit popup be used just for the date type, and
// refreshes the format field, whose meaning depends on the type.
void HKE_Axis_Label_Map_Editor_Surrogate::HKE_show_label_map_type() {
  const uint32_t type = map_type();
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(map_type_popup)) popup->HK_select_item_at_index(type);
  if (HK_Control_Qualifier *popup = HKE_graph_behavior(date_unit_popup))
    popup->set_HK_control_enabled(type == HKE_LABEL_MAP_DATE ? 1 : 0);
  HKE_show_format();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_show_format() {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  const uint32_t type = map_type();
  std::string shown;
  // The format field has two sources: the date format of the current unit under the date type, and
  // the label format under the affix type. Other types leave the string empty, which blanks the
  // field.
  if (numbers && type == HKE_LABEL_MAP_DATE)
    shown = hke_label_map_text_of(date_format_at(numbers->get_HK_increment_unit()));
  else if (numbers && type == HKE_LABEL_MAP_AFFIXES)
    shown = hke_label_map_text_of(numbers->get_HK_label_format());
  hke_label_map_show_text(format_field, shown);
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_label_map_type_changed(ZQ_Root *sender) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!numbers || !popup) return;
  // The item index is stored directly as the map type, so the popup's items must stand in the
  // order of the type numbers.
  const uint32_t type = popup->get_HK_selected_index();
  HKE_graph_compose_title(undo_title, nullptr, "Axis Label Map");
  HKE_begin_change();
  numbers->set_HK_label_map_type(type);
  // The setter changes just the formatter. The axis draw takes up the new value here, before the
  // change is closed, as in the other handlers.
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
  // The new type may enable or disable the date unit popup and gives the format field another
  // source, so both are shown again.
  HKE_show_label_map_type();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_scale_or_offset_changed(ZQ_Root *sender) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (!numbers) return;
  // Both fields send this action. A sender that is neither of them is ignored, so no value is read
  // from the wrong field.
  const bool scale = HKE_graph_is_sender(sender, scale_field);
  if (!scale && !HKE_graph_is_sender(sender, offset_field)) return;
  ZQ_Root *outlet = scale ? scale_field : offset_field;
  KOI_Control *field = HKE_graph_field(outlet);
  if (!field) return;
  const double value = field->KOI_double_value();
  // Infinity and NaN are refused before a change begins, so no undo step is opened. The field then
  // goes back to the formatter's value: with a scale of 2, a bad entry is reported and 2 is shown
  // again.
  if (!std::isfinite(value)) {
    report(scale ? "Scale must be a valid decimal number.\n" : "Offset must be a valid decimal number.\n", outlet);
    field->KOI_update_to_double_value(scale ? numbers->get_HK_label_value_scale() : numbers->get_HK_label_value_offset());
    return;
  }
  HKE_graph_compose_title(undo_title, nullptr, scale ? "Axis Scale" : "Axis Offset");
  HKE_begin_change();
  if (scale)
    numbers->set_HK_label_value_scale(value);
  else
    numbers->set_HK_label_value_offset(value);
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_format_changed(ZQ_Root *sender) {
  (void)sender;
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  if (!numbers) return;
  // The field edits what it shows: the date format of the increment unit
  // under map type 3, the format string otherwise.
  KOF_String *target = map_type() == HKE_LABEL_MAP_DATE ? date_format_at(numbers->get_HK_increment_unit())
                                                        : numbers->get_HK_label_format();
  // Null when the date format list has no entry for the unit; leaving here avoids opening a change
  // that would alter nothing.
  if (!target) return;
  const std::string text = hke_label_map_field_text(format_field);
  HKE_graph_compose_title(undo_title, nullptr, "Axis Label Format");
  HKE_begin_change();
  // The target lies inside the formatter or its format list, so copying the characters is the
  // whole edit.
  hke_label_map_set_text(target, text);
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_affix_changed(ZQ_Root *sender) {
  const bool prefix = HKE_graph_is_sender(sender, prefix_field);
  if (!prefix && !HKE_graph_is_sender(sender, suffix_field)) return;
  KOF_Widestring *target = nullptr;
  // Number and date formatters both have affixes but no shared accessor for them, so each is asked
  // in turn. This lets the date variant use this handler without one of its own.
  if (auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter))
    target = prefix ? numbers->get_HK_label_prefix() : numbers->get_HK_label_suffix();
  else if (auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(label_formatter))
    target = prefix ? dates->get_HK_label_prefix() : dates->get_HK_label_suffix();
  KOI_Control *field = HKE_graph_field(prefix ? prefix_field : suffix_field);
  if (!target || !field) return;
  HKE_graph_compose_title(undo_title, nullptr, prefix ? "Axis Label Prefix" : "Axis Label Suffix");
  HKE_begin_change();
  // The typed text is copied into the formatter's own string. A field without a value truncates
  // that string to length 0, which removes the affix.
  if (KOF_Widestring *typed = field->KOI_widestring_value())
    target->KOF_widestring_copy_from(typed);
  else
    target->KOF_truncate_to_length(0);
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Axis_Label_Map_Editor_Surrogate::HKE_date_unit_changed(ZQ_Root *sender) {
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(label_formatter);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!numbers) return;
  // A missing popup is passed as UINT32_MAX, which lies outside the unit table and so gives 0.
  const uint32_t unit = HKE_label_map_unit_of_item(popup ? popup->get_HK_selected_index() : UINT32_MAX);
  if (!unit) hke_label_map_unaccounted(this, "HKE_date_unit_changed:");
  HKE_graph_compose_title(undo_title, nullptr, "Axis Date Increment Unit");
  HKE_begin_change();
  numbers->set_HK_increment_unit(unit);
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
  date_unit = static_cast<int32_t>(unit);
  // Comes after the setter, because the base version looks up the format by the formatter's unit.
  // Picking item 6 under the date type stores unit 11, and the field then shows element 11 of the
  // date formats.
  HKE_show_format();
}

// ---- The date variant ----

KOF_String *HKE_Date_Axis_Label_Map_Editor_Surrogate::date_format_at(uint32_t unit) {
  // The formats come from the date formatter's unit list here, whereas the base version asks a
  // number formatter. The index and its bounds work the same way.
  auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(label_formatter);
  KOF_String_List *formats = dates ? dates->get_HK_unit_formats() : nullptr;
  return formats && unit < formats->length ? formats->KOF_string_list_element_at_index(unit) : nullptr;
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::KOT_update_controls() {
  // The unit comes first because it sets date_unit, which HKE_show_format uses to pick the text.
  // The format is shown by a call of its own, since this variant's HKE_show_label_map_type doesn't
  // do it.
  HKE_show_date_increment_unit();
  HKE_show_label_map_type();
  HKE_show_format();
  if (auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(label_formatter)) {
    if (KOI_Control *field = HKE_graph_field(prefix_field)) field->KOI_update_to_widestring_value(dates->get_HK_label_prefix());
    if (KOI_Control *field = HKE_graph_field(suffix_field)) field->KOI_update_to_widestring_value(dates->get_HK_label_suffix());
  }
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(custom_label_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_show_date_increment_unit() {
  // For a date axis the increment unit belongs to the axis source, not to the formatter. Without
  // such a source date_unit and the popup keep what they had.
  auto *source = axis ? dynamic_cast<HK_Date_Axis_Source *>(axis->source_part) : nullptr;
  if (!source) return;
  const uint32_t unit = source->get_HK_increment_unit();
  date_unit = static_cast<int32_t>(unit);
  uint32_t item = HKE_label_map_item_of_unit(unit);
  if (item == UINT32_MAX) {
    hke_label_map_unaccounted(this, "HKE_show_date_increment_unit");
    item = 0;
  }
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(date_unit_popup)) popup->HK_select_item_at_index(item);
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_show_label_map_type() {
  // The date unit popup isn't enabled or disabled here: in this variant it picks which unit's
  // format is edited, whatever the format kind.
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(map_type_popup)) popup->HK_select_item_at_index(map_type());
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_show_format() {
  // Goes by date_unit rather than the axis's own unit, so that the user can look at the format of
  // a unit the axis isn't using.
  hke_label_map_show_text(format_field, hke_label_map_text_of(date_format_at(static_cast<uint32_t>(date_unit))));
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_label_map_type_changed(ZQ_Root *sender) {
  auto *dates = dynamic_cast<HK_Date_Tick_Label_Formatter *>(label_formatter);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!dates || !popup) return;
  HKE_graph_compose_title(undo_title, nullptr, "Axis Label Map");
  HKE_begin_change();
  // The item index is stored as the format kind. The format field needs no refresh, as its text
  // depends on date_unit and not on the kind.
  dates->set_HK_label_format_kind(popup->get_HK_selected_index());
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_format_changed(ZQ_Root *sender) {
  (void)sender;
  // The same lookup as in HKE_show_format, so the edit lands on the string the field is showing.
  // If date_unit is 12, element 12 of the unit formats is rewritten.
  KOF_String *target = date_format_at(static_cast<uint32_t>(date_unit));
  if (!target) return;
  const std::string text = hke_label_map_field_text(format_field);
  HKE_graph_compose_title(undo_title, nullptr, "Axis Label Format");
  HKE_begin_change();
  hke_label_map_set_text(target, text);
  if (axis_draw) axis_draw->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_date_unit_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t unit = HKE_label_map_unit_of_item(popup ? popup->get_HK_selected_index() : UINT32_MAX);
  if (!unit) hke_label_map_unaccounted(this, "HKE_date_unit_changed:");
  // Only which format the field edits; the axis is not changed.
  date_unit = static_cast<int32_t>(unit);
  HKE_show_format();
}

// ---- The tab editor ----

HKE_Graph_Label_Map_Editor *HKE_Graph_Label_Map_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                         uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  set_HKE_default_history_type(31);
  set_HKE_history_type(31);
  // Choices count from 1, one more than the popup's item index. 1 is the x axis and 2 the y axis;
  // with several y axes, 2 + i stands for y axis i.
  axis_choice = 1;
  return this;
}

ZQ_Class *HKE_Graph_Label_Map_Editor::get_KOT_edited_class() { return HK_Single_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_Graph_Label_Map_Editor::HKE_overview_template_name() {
  // Made once and kept for the whole run, so all editors of the class share it and callers must
  // not release it.
  static KOF_String *name = KOF_new_string("HKA_Single_Coordinate_Graph_Label_Map_Overview");
  return name;
}

const char *HKE_Graph_Label_Map_Editor::HKE_tab_layout_name() { return "HKAE_Single_Coordinate_Graph_Label_Map_Editor"; }

ZQ_Class *HKE_Multiple_Coordinate_Graph_Label_Map_Editor::get_KOT_edited_class() {
  return HK_Multiple_Coordinate_Graph::KOF_class_record();
}

KOF_String *HKE_Multiple_Coordinate_Graph_Label_Map_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKA_Multiple_Coordinate_Graph_Label_Map_Overview");
  return name;
}

const char *HKE_Multiple_Coordinate_Graph_Label_Map_Editor::HKE_tab_layout_name() {
  return "HKAE_Multiple_Coordinate_Graph_Label_Map_Editor";
}

// Sets up a single tab from the layout that HKE_tab_layout_name gives. The bundle and the tab are
// set before HKE_install_tabs, which works from what the host has been given.
void HKE_Graph_Label_Map_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> name(KOF_new_string(HKE_tab_layout_name()));
  // Names HKE_show_single_template_tab as the tab's selector, the method that connects the page
  // and fills its controls.
  host->HKE_add_tab_template_group_title_selector(name.get(), 1, nullptr, ZQ_SEL("HKE_show_single_template_tab"));
  host->HKE_install_tabs();
}

void HKE_Graph_Label_Map_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // The popup and the switch view are set up when the view is really in the host; until then the
  // outlets may be null or belong to a page that isn't shown.
  if (!host || !switch_view || !host->HKE_is_view_in_host(switch_view)) return;
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(axis_popup)) popup->set_HK_popup_option(0);
  if (auto *view = dynamic_cast<KOI_View *>(switch_view)) view->set_KOI_auto_resizing_mask(18);
}

void HKE_Graph_Label_Map_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  // The current surrogate's fields follow the editor's own, so the list has to be built again when
  // another surrogate becomes current.
  if (current) current->HKE_collect_key_views(list);
}

HKE_Graph_Label_Map_Editor::~HKE_Graph_Label_Map_Editor() {
  // The slots own the surrogates. current is an alias of one of them, so releasing it as well
  // would release that surrogate twice.
  for (HKE_Axis_Label_Map_Editor_Surrogate *&slot : slots) ZQ_RELEASE(slot);
}

void HKE_Graph_Label_Map_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  const char *const *names = HKE_graph_label_map_registration_names();
  registry->KOI_register_component_length_outlet_action(names[0], static_cast<uint32_t>(std::strlen(names[0])),
                                                        &axis_popup, KOF_selector_from_name("HKE_axis_choice_changed:"));
  registry->KOI_register_component_length_outlet_action(names[1], static_cast<uint32_t>(std::strlen(names[1])),
                                                        &switch_view, nullptr);
}

void HKE_Graph_Label_Map_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  // The order matters: a choice left from another graph is first made valid, then turned into an
  // axis and mapping, and the surrogate is picked from that axis.
  HKE_validate_axis_choice();
  HKE_choose_label_map_axis();
  HKE_install_axis_label_map_surrogate(1);
}

ZQ_Root *HKE_Graph_Label_Map_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  // The editor's own names win over those of the current surrogate. A name that neither knows is
  // compared with an alias below.
  if (ZQ_Root *found = HKE_Graphic_Editor::KOT_editor_for_registration_name(name)) return found;
  if (!current || !name) return nullptr;
  if (ZQ_Root *found = current->KOT_editor_for_registration_name(name)) return found;
  KOF_String *own = control_registry ? control_registry->get_KOT_registry_name() : nullptr;
  // The alias is a fixed owner text followed by this editor's registry name. It leads to whichever
  // surrogate is current, so a layout can name the surrogate without knowing its kind.
  const std::string alias = std::string(HKE_LABEL_MAP_SUB_INSPECTOR_OWNER) + (own ? KOF_text(own) : "");
  return KOF_text(name) == alias ? current : nullptr;
}

void HKE_Graph_Label_Map_Editor::KOT_detach_from_graphic() {
  // The surrogate goes first, so it can end its cell editing while the host editor is still
  // attached to the graph.
  if (current) current->KOT_detach_from_graphic();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Graph_Label_Map_Editor::KOT_release_edit_part() {
  // Surrogate before host, in the same order as on detaching.
  if (current) current->KOT_release_edit_part();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Graph_Label_Map_Editor::HKE_choose_label_map_axis() {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(get_KOT_edited_object());
  // Every choice other than 2 means the x axis. An edited object that isn't a single coordinate
  // graph clears the axis and the mapping, so nothing from an earlier graph remains.
  edited_axis = graph ? (axis_choice == 2 ? graph->get_HK_y_axis() : graph->get_HK_x_axis()) : nullptr;
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  edited_mapping = draw ? draw->get_HK_data_coordinate() : nullptr;
}

void HKE_Graph_Label_Map_Editor::HKE_update_axis_popup() {
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(axis_popup))
    popup->HK_select_item_at_index(static_cast<uint32_t>(axis_choice - 1));
}

void HKE_Graph_Label_Map_Editor::HKE_install_axis_label_map_surrogate(uint8_t release) {
  (void)release;
  // With no axis the former surrogate stays current and keeps what it was attached to.
  if (!edited_axis) return;
  // Log before linear: a log formatter is a number formatter too.
  struct Kind {
    // The slot number belongs to the kind and is independent of the order of the rows, so the rows
    // can be ordered for testing without moving the kept surrogates.
    uint32_t slot;
    ZQ_Class *cls;
    uint8_t (*can_edit)(ZQ_Root *);
  };
  const Kind kinds[] = {
      {2, HKE_Log_Axis_Label_Map_Editor_Surrogate::KOF_class_record(), &HKE_Log_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis},
      {3, HKE_Date_Axis_Label_Map_Editor_Surrogate::KOF_class_record(),
       &HKE_Date_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis},
      {1, HKE_Linear_Axis_Label_Map_Editor_Surrogate::KOF_class_record(),
       &HKE_Linear_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis},
      {0, HKE_Unknown_Axis_Label_Map_Editor_Surrogate::KOF_class_record(),
       &HKE_Unknown_Axis_Label_Map_Editor_Surrogate::HKE_can_edit_axis},
  };
  // The unknown variant is the fallback. Its row must stay last, both for this index and because
  // its test accepts any axis.
  const Kind *chosen = &kinds[3];
  for (const Kind &kind : kinds)
    if (kind.can_edit(edited_axis)) {
      chosen = &kind;
      break;
    }
  HKE_Axis_Label_Map_Editor_Surrogate *&slot = slots[chosen->slot];
  // A surrogate is made the first time its kind is needed and reused afterwards, so switching
  // between axes doesn't rebuild its layout.
  if (!slot) {
    slot = static_cast<HKE_Axis_Label_Map_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(chosen->cls, this, 0));
    if (slot) {
      slot->HKE_configure_controls();
      // Setting the tab host installs the surrogate's layout, so it comes before the table is
      // looked up by name and before the fields get their formats.
      slot->set_HKE_tab_host(get_HKE_tab_host());
      slot->HKE_bind_table_controls();
      slot->HKE_update_controls();
      slot->HKE_clear_host_view();
    }
  }
  if (!slot) return;
  // The page is connected again just when the kind changes. Going from a linear x axis to a linear
  // y axis keeps the same surrogate, and only the attachment below differs.
  if (slot != current) {
    current = slot;
    hke_label_map_connect_page(get_HKE_tab_host(), current);
  }
  current->HKE_refresh();
  // Done on each call, even for the same surrogate, because the cached axis and formatter must
  // follow the chosen axis. It doesn't fill the fields; callers do that with KOT_update_controls.
  current->HKE_attach_axis_coordinate_editor(edited_axis, edited_mapping, this);
}

void HKE_Graph_Label_Map_Editor::HKE_axis_choice_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!popup) return;
  const int32_t choice = static_cast<int32_t>(popup->get_HK_selected_index()) + 1;
  // Choosing the axis already shown does nothing, which spares the surrogate a needless refresh.
  if (choice == axis_choice) return;
  axis_choice = choice;
  HKE_choose_label_map_axis();
  HKE_install_axis_label_map_surrogate(0);
  // The fields are filled after the new axis is attached, since they read the cached formatter;
  // filled earlier, they would show the old axis.
  if (current) current->KOT_update_controls();
  // The surrogate may be another one now, with other fields, so the loop of key views is built
  // again.
  HKE_build_key_view_loop();
}

void HKE_Graph_Label_Map_Editor::HKE_show_single_template_tab() {
  // The controls are connected before they are filled, because the outlets have to lead to the
  // page now showing.
  hke_label_map_connect_page(get_HKE_tab_host(), current);
  HKE_update_axis_popup();
  if (current) current->KOT_update_controls();
}

// Titles the two items with the axis names of the coordinate mapping, so HKE_choose_label_map_axis
// has to have set edited_mapping. An x axis named "Time" reads "Time Axis"; without a writer or a
// name the items read "X Axis" and "Y Axis".
void HKE_Single_Coordinate_Graph_Label_Map_Editor::HKE_update_axis_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(axis_popup);
  if (!popup) return;
  HK_Coordinate_Value_Writer *writer = edited_mapping ? edited_mapping->get_HK_coordinate_value_writer() : nullptr;
  for (uint32_t item = 0; item < 2; ++item) {
    KOF_Widestring *name = writer ? (item == 0 ? writer->get_HK_x_axis_name() : writer->get_HK_y_axis_name()) : nullptr;
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) continue;
    const std::string text = (name ? name->KOF_utf8_value() : std::string(item ? "Y" : "X")) + " Axis";
    // An item without a title is given an empty one first, so the text below has a string to go
    // into; the item keeps that new string.
    if (!entry->title) entry->title = (new KOF_Widestring)->KOF_init_from_utf8("");
    entry->title->KOF_set_from_utf8(text);
  }
  popup->HK_select_item_at_index(static_cast<uint32_t>(axis_choice - 1));
}

// Brings a choice left from another graph into range, then moves it off an empty slot. With 2 y
// axes a choice of 5 means index 3, so it becomes 2; if y axis 0 is empty and y axis 1 exists, it
// ends as 3. The x axis, choice 1, is accepted as it is.
void HKE_Multiple_Coordinate_Graph_Label_Map_Editor::HKE_validate_axis_choice() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  KOF_Object_Array *y_axes = graph ? graph->get_HK_y_axes() : nullptr;
  if (axis_choice == 1 || !y_axes) return;
  const uint32_t count = y_axes->length;
  // The first test guards the second: below 2 the subtraction would wrap round as an unsigned
  // number.
  if (axis_choice < 2 || static_cast<uint32_t>(axis_choice - 2) >= count) axis_choice = 2;
  // With no y axes the choice stays 2, and HKE_choose_label_map_axis then finds no axis for it.
  if (count == 0 || y_axes->elements[axis_choice - 2]) return;
  for (uint32_t i = 0; i < count; ++i)
    if (y_axes->elements[i]) {
      axis_choice = static_cast<int32_t>(2 + i);
      return;
    }
}

void HKE_Multiple_Coordinate_Graph_Label_Map_Editor::HKE_choose_label_map_axis() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  // Cleared first, so leaving early for an object of another class doesn't keep the axis of an
  // earlier graph.
  edited_axis = nullptr;
  edited_mapping = nullptr;
  if (!graph) return;
  KOF_Object_Array *list = axis_choice == 1 ? graph->get_HK_x_axes() : graph->get_HK_y_axes();
  // Choice 4 is y axis 2. Choice 1 takes the first x axis.
  const uint32_t index = axis_choice == 1 ? 0 : static_cast<uint32_t>(axis_choice - 2);
  if (axis_choice == 1)
    x_index = 0;
  else
    y_index = index;
  // An index past the end and an empty slot both give null, and no surrogate is then installed for
  // it.
  edited_axis = list && index < list->length ? dynamic_cast<KOT_Graphic_Master *>(list->elements[index]) : nullptr;
  HK_Graph_Template *graph_template = graph->get_HK_graph_template();
  // The mapping goes by y_index even for the x axis. As choosing the x axis leaves y_index alone,
  // the mapping stays with the y axis chosen last.
  edited_mapping = graph_template ? graph_template->HK_subcoordinate_at(y_index) : nullptr;
}

void HKE_Multiple_Coordinate_Graph_Label_Map_Editor::HKE_update_axis_popup() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(axis_popup);
  if (!popup) return;
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(get_KOT_edited_object());
  KOF_Object_Array *y_axes = graph ? graph->get_HK_y_axes() : nullptr;
  const uint32_t count = y_axes ? y_axes->length : 0;
  // Ends at the first index for which the popup has no item, so the layout decides how many there
  // are; items beyond the graph's y axes are disabled rather than removed.
  for (uint32_t item = 0;; ++item) {
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) break;
    // Item 0, the x axis, stays enabled, and item n stands for y axis n - 1. With 2 y axes, items
    // 1 and 2 are enabled if their slots are filled, and item 3 is not. The comparison with count
    // also keeps a null y_axes from being read.
    const bool enabled = item == 0 || (item <= count && y_axes->elements[item - 1]);
    entry->set_HK_qualifier_enabled(enabled ? 1 : 0);
  }
  popup->HK_select_item_at_index(static_cast<uint32_t>(axis_choice - 1));
}

extern "C" void HKE_axis_label_map_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_label_map_surrogate_ready = true;
}

extern "C" void HKE_graph_label_map_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_label_map_editor_ready = true;
}

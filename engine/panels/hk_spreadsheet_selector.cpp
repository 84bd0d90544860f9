/*
 * Lets the user tie an owner to a spreadsheet table and to columns of it, through one table pop-up
 * and four column pop-ups. Presenting the panel loads its template once, stores the candidate
 * tables and fills the controls; the pop-ups are filled again as they open. A pick is turned from
 * an item into a table or a zero-based column, stored in the panel and reported by tell_owner,
 * which passes the panel itself so that the owner can read the new values. Item 0 stands for no
 * choice, so item n means candidate or column n - 1, and filling and decoding must keep to that.
 * Closing drops the table pointers but leaves the column choices.
 */
#include "foundation/collections/kof_widestring_list.h"
#include "engine/panels/hk_spreadsheet_selector.h"

#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <string>
#include <vector>

namespace {

// Marks "no column" and "no selected item". As the largest uint32_t it also fails the usual index
// < length tests, so it cannot be taken for a real position.
constexpr uint32_t k_spreadsheet_none = 0xFFFFFFFFu;

void spreadsheet_report(const ZQ_Root *object, const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                      object, KOF_note(note));
}

// A column is present when its per-column list holds cells.
bool spreadsheet_column_present(HK_Table_Edit *table, uint32_t column) {
  KOF_Object_Array *lists = table ? table->get_HK_column_graphic_lists() : nullptr;
  if (!lists || column >= lists->get_KOF_length()) return false;
  auto *cells = dynamic_cast<KOF_Collection *>(lists->elements[column]);
  return cells && cells->get_KOF_length() != 0;
}

// Gives 0 when there is no table or no type list, or when the list is shorter than the column.
// spreadsheet_number takes 0 as a number column, so columns without a type stay available there.
uint32_t spreadsheet_column_type(HK_Table_Edit *table, uint32_t column) {
  KOF_Unsigned_Array *types = table ? table->get_HK_column_types() : nullptr;
  return types && column < types->get_KOF_length() ? types->elements[column] : 0;
}

// These three tests decide which columns a pop-up enables; fill_column_popup receives one of them
// as a function pointer.
bool spreadsheet_not_text(uint32_t type) { return type != HK_TABLE_EDIT_COLUMN_TEXT; }
bool spreadsheet_any(uint32_t) { return true; }
bool spreadsheet_number(uint32_t type) { return type == 0 || type == HK_TABLE_EDIT_COLUMN_NUMBER; }

// Gives an empty string both for a missing table and for a table without a name. Callers that must
// tell the two apart test the pointer themselves.
std::string spreadsheet_table_name(HK_Table_Edit *table) {
  KOF_Widestring *name = table ? table->get_HK_table_name() : nullptr;
  return name ? name->KOF_utf8_value() : std::string();
}

}  // namespace

// ---- The selector ----

HK_Spreadsheet_Selector *HK_Spreadsheet_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                         uint32_t code) {
  // Nothing of this class is set when the base initialisation fails; the caller gets null.
  if (!KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code)) return nullptr;
  owner = nullptr;
  arranger = nullptr;
  table_data = nullptr;
  // Column 0 is a real column, so the indices must start at the "none" value and not at zero.
  x_column_index = y_column_index = label_column = reverse_key_column = k_spreadsheet_none;
  candidate_tables = nullptr;
  presenting_graphic = nullptr;
  return this;
}

// Ties the outlet names of the template to the fields. The last argument names the method run when
// the pop-up's choice changes; the label has none. The names must match those in the template, or
// the field is not connected.
void HK_Spreadsheet_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  KOT_Component_Registry *r = KOT_panel_registry(this);
  HK_register_panel_outlet(r, "table_name_label", &table_name_label, nullptr);
  HK_register_panel_outlet(r, "table_name_pub", &table_popup, "HK_table_popup_changed:");
  HK_register_panel_outlet(r, "x_column_index_pub", &x_column_popup, "HK_x_column_popup_changed:");
  HK_register_panel_outlet(r, "y_column_index_pub", &y_column_popup, "HK_y_column_popup_changed:");
  HK_register_panel_outlet(r, "label_column_index_pub", &label_column_popup, "HK_label_column_popup_changed:");
  HK_register_panel_outlet(r, "reverse_key_column_index_pub", &reverse_key_popup, "HK_reverse_key_popup_changed:");
}

uint8_t HK_Spreadsheet_Selector::KOT_load_interface(KOF_String *template_name) {
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  // The path is looked up first so that a missing template is reported under this method's name.
  // In that case interface_loaded keeps its old value.
  KOF_String *path = HK_panel_template_path(facility, template_name ? KOF_text(template_name).c_str() : nullptr);
  if (!path) {
    spreadsheet_report(this, "KOT_load_interface:", "Selector editor tabloid not found.");
    return 0;
  }
  interface_loaded = HK_load_panel_template(this, template_name, "Selector editor tabloid not found.",
                                            KOT_PANEL_BACKGROUND_FRAMED, nullptr);
  return interface_loaded;
}

// Making the panel the pop-ups' delegate is what brings their opening to
// HK_control_did_begin_panel, where the lists are refreshed. Outlets without a pop-up behaviour
// are skipped.
void HK_Spreadsheet_Selector::KOT_configure_controls() {
  for (ZQ_Root *popup : {table_popup, x_column_popup, y_column_popup, label_column_popup, reverse_key_popup})
    if (HK_Popup_Button_Qualifier *p = HK_outlet_popup(popup)) {
      p->set_HK_popup_option(0);
      p->set_HK_delegate(this);
    }
  KOT_Selector_Panel::KOT_configure_controls();
}

// The template is loaded on the first presentation and chosen by the variant; later calls reuse
// it, and a failed load is tried again next time. The candidates are stored before
// KOT_update_labels, because the table pop-up may be filled from them. If loading fails, the new
// values are stored but no panel is shown.
void HK_Spreadsheet_Selector::HK_present_at_with_tables(ZQ_Root *control, KOF_Object_Array *tables) {
  if (!interface_loaded) {
    ZQ_Ref<KOF_String> name(KOF_new_string(variant == HK_SPREADSHEET_SELECTOR_BAR_CHART
                                               ? "HKD_Bar_Chart_Spreadsheet_Selector"
                                               : "HKD_Label_Spreadsheet_Selector"));
    KOT_load_interface(name.get());
  }
  presenting_graphic = control;
  candidate_tables = tables;
  KOT_update_labels();
  if (interface_loaded && control) HK_present_value_panel(this, control, nullptr);
}

// Brings the controls in line with the stored table and columns. Filling a column pop-up can also
// reset its stored column, so this does more than redraw.
void HK_Spreadsheet_Selector::KOT_update_labels() {
  HK_update_table_label();
  HK_update_table_popup_title();
  HK_fill_x_column_popup();
  HK_fill_y_column_popup();
  HK_fill_label_column_popup();
  HK_fill_reverse_key_popup();
}

void HK_Spreadsheet_Selector::HK_update_table_label() {
  auto *label = dynamic_cast<KOT_Graphic_Master *>(table_name_label);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) return;
  std::string text = "Not associated with a spreadsheet.";
  // The value 0 goes with a real table name and 3 with the two fixed sentences; it is handed to
  // HK_update_text_bounds.
  uint32_t kind = 3;
  if (table_data) {
    const std::string name = spreadsheet_table_name(table_data);
    text = name.empty() ? "Associated with a spreadsheet that has no name." : "Table: " + name;
    kind = name.empty() ? 3 : 0;
  }
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  // The text is set first, then its bounds are computed from it, and only then does the draw part
  // fetch the changed source data.
  source->HK_set_text(wide.get());
  source->HK_update_text_bounds(kind);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

// Reads back the text now in the label; empty when the label, its source or its text is missing.
std::string HK_Spreadsheet_Selector::HK_table_label_text() const {
  auto *label = dynamic_cast<KOT_Graphic_Master *>(table_name_label);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
}

// Puts just a title on the closed pop-up, as the full list is built when it opens. A table without
// a name has no title to show, so the list is filled at once and its entry selected.
void HK_Spreadsheet_Selector::HK_update_table_popup_title() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(table_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (table_data && !spreadsheet_table_name(table_data).empty()) {
    ZQ_Ref<KOF_Widestring> name(HK_new_widestring(spreadsheet_table_name(table_data)));
    HK_outlet_set_title(table_popup, name.get());
  } else if (table_data) {
    HK_fill_table_popup();
  } else {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring("Not Associated With A Spreadsheet"));
    HK_outlet_set_title(table_popup, title.get());
  }
}

// Candidates "Sales" and one without a name give item 0 "Not Associated With A Spreadsheet", item
// 1 "Sales" and item 2 "Table 2 (No Name)". An element that is no table still gets an entry, which
// keeps item i + 1 in step with element i.
void HK_Spreadsheet_Selector::HK_fill_table_popup() {
  if (!HK_outlet_popup(table_popup)) return;
  std::vector<std::string> titles = {"Not Associated With A Spreadsheet"};
  uint32_t chosen = k_spreadsheet_none;
  const uint32_t count = candidate_tables ? candidate_tables->get_KOF_length() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto *table = dynamic_cast<HK_Table_Edit *>(candidate_tables->elements[i]);
    std::string name = spreadsheet_table_name(table);
    titles.push_back(name.empty() ? "Table " + std::to_string(i + 1) + " (No Name)" : name);
    // A table listed twice is selected at its first place.
    if (table && table == table_data && chosen == k_spreadsheet_none) chosen = i + 1;
  }
  // Built after the titles are complete, because the entries hold pointers into those strings.
  // Adding to the vector later could move the strings and leave the pointers dangling.
  std::vector<HK_Popup_Entry> entries;
  for (const std::string &title : titles) entries.push_back({title.c_str(), 1, 0});
  HK_outlet_fill_popup(table_popup, entries.data(), uint32_t(entries.size()));
  if (chosen != k_spreadsheet_none) HK_outlet_select_index(table_popup, chosen);
}

// Fills one column pop-up: item 0 is "None" and item i + 1 is column i. `column` is read for the
// selection and written back when its column is gone; `allowed` decides by type which columns can
// be picked.
void HK_Spreadsheet_Selector::fill_column_popup(ZQ_Root *popup, uint32_t *column, bool none_enabled,
                                                bool (*allowed)(uint32_t type)) {
  if (!HK_outlet_popup(popup)) return;
  // Without a table the pop-up shows a disabled "N/A". The stored column is left as it is on this
  // path.
  if (!table_data) {
    const HK_Popup_Entry none = {"N/A", 1, 0};
    HK_outlet_fill_popup(popup, &none, 1);
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring("N/A"));
    HK_outlet_set_title(popup, title.get());
    HK_outlet_set_enabled(popup, 0);
    return;
  }
  KOF_Object_Array *lists = table_data->get_HK_column_graphic_lists();
  // Drops a stored column that lies beyond the table or has no cells, for example after another
  // table was chosen. It must happen before the selection at the end, which would otherwise point
  // at a disabled or missing item.
  if (*column != k_spreadsheet_none &&
      (!lists || *column >= lists->get_KOF_length() || !spreadsheet_column_present(table_data, *column)))
    *column = k_spreadsheet_none;
  HK_outlet_set_enabled(popup, 1);
  const uint32_t columns = HK_table_index_column(table_data->get_HK_minimum_table_length());
  std::vector<std::string> titles = {"None"};
  // The title pointers stay null until the loop over the titles has ended; they are set below,
  // when the strings no longer move.
  std::vector<HK_Popup_Entry> entries = {{nullptr, uint8_t(none_enabled ? 1 : 0), 0}};
  titles.reserve(columns + 1);
  for (uint32_t i = 0; i < columns; ++i) {
    std::string title;
    if (KOF_Widestring_List *list = table_data->get_HK_column_titles(); list && i < list->get_KOF_length() && list->elements[i])
      title = list->elements[i]->KOF_utf8_value();
    // Column numbers are shown from 1: column 2 titled "Price" becomes "3 : Price" and sits at
    // item 3. Without a title the text ends after the colon.
    titles.push_back(std::to_string(i + 1) + " : " + title);
    // Empty columns and those of an unsuitable type are disabled, not left out; leaving them out
    // would shift the items and break the decoding in spreadsheet_column_of_item.
    const bool enabled = spreadsheet_column_present(table_data, i) && allowed(spreadsheet_column_type(table_data, i));
    entries.push_back({nullptr, uint8_t(enabled ? 1 : 0), 0});
  }
  for (size_t i = 0; i < entries.size(); ++i) entries[i].title = titles[i].c_str();
  HK_outlet_fill_popup(popup, entries.data(), uint32_t(entries.size()));
  HK_outlet_select_index(popup, *column == k_spreadsheet_none ? 0 : *column + 1);
}

void HK_Spreadsheet_Selector::HK_fill_x_column_popup() {
  fill_column_popup(x_column_popup, &x_column_index, true, &spreadsheet_not_text);
}
void HK_Spreadsheet_Selector::HK_fill_y_column_popup() {
  // Unlike the other three, this pop-up disables "None": it is shown as long as no y column is
  // chosen, but cannot be picked.
  fill_column_popup(y_column_popup, &y_column_index, false, &spreadsheet_not_text);
}
void HK_Spreadsheet_Selector::HK_fill_label_column_popup() {
  fill_column_popup(label_column_popup, &label_column, true, &spreadsheet_any);
}
void HK_Spreadsheet_Selector::HK_fill_reverse_key_popup() {
  fill_column_popup(reverse_key_popup, &reverse_key_column, true, &spreadsheet_number);
}

// Reports a changed choice once. An owner with the protocol is called directly; for another owner
// the first of the two selectors it responds to is used, so one that knows both gets only the
// first.
void HK_Spreadsheet_Selector::tell_owner() {
  if (auto *table_owner = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) {
    table_owner->HK_table_binding_did_change(this);
    return;
  }
  if (!owner) return;
  for (const char *name : {"HK_table_binding_did_change:", "HK_table_association_changed:"}) {
    const ZQ_Selector selector = KOF_selector_from_name(name);
    if (owner->KOF_responds_to_selector(selector)) {
      owner->KOF_perform_selector_with_object(selector, this);
      return;
    }
  }
}

void HK_Spreadsheet_Selector::HK_table_popup_changed(ZQ_Root *control) {
  const uint32_t k = HK_outlet_selected_index(control ? control : table_popup);
  const uint32_t count = candidate_tables ? candidate_tables->get_KOF_length() : 0;
  // The test k > count also covers a missing candidate list, whose count is 0, so the list is not
  // read then. An element that is no table gives null, the same as choosing "not associated".
  table_data = k == 0 || k == k_spreadsheet_none || k > count ? nullptr
                                                             : dynamic_cast<HK_Table_Edit *>(candidate_tables->elements[k - 1]);
  // The owner is told before the labels are updated, so changes it makes to the panel in reply are
  // already shown. The update then checks the stored columns against the new table.
  tell_owner();
  KOT_update_labels();
}

namespace {
// Reverses the item layout of fill_column_popup: item 3 gives column 2, item 0 gives "none". The
// "nothing selected" value needs its own test, as subtracting 1 from it would give a false column
// number.
uint32_t spreadsheet_column_of_item(uint32_t item) { return item == 0 || item == 0xFFFFFFFFu ? 0xFFFFFFFFu : item - 1; }
}  // namespace

// The column handlers store the choice and tell the owner without refilling anything, since one
// column's choice does not affect the other lists. A null control means the panel's own pop-up is
// read.
void HK_Spreadsheet_Selector::HK_x_column_popup_changed(ZQ_Root *control) {
  x_column_index = spreadsheet_column_of_item(HK_outlet_selected_index(control ? control : x_column_popup));
  tell_owner();
}
void HK_Spreadsheet_Selector::HK_y_column_popup_changed(ZQ_Root *control) {
  y_column_index = spreadsheet_column_of_item(HK_outlet_selected_index(control ? control : y_column_popup));
  tell_owner();
}
void HK_Spreadsheet_Selector::HK_label_column_popup_changed(ZQ_Root *control) {
  label_column = spreadsheet_column_of_item(HK_outlet_selected_index(control ? control : label_column_popup));
  tell_owner();
}
void HK_Spreadsheet_Selector::HK_reverse_key_popup_changed(ZQ_Root *control) {
  reverse_key_column = spreadsheet_column_of_item(HK_outlet_selected_index(control ? control : reverse_key_popup));
  tell_owner();
}

// Refills the pop-up that is about to open, so its items match the table's present cells, titles
// and types. The behaviours are compared, not the arguments, because the outlets may hold another
// object than the one passed in.
void HK_Spreadsheet_Selector::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  HK_Popup_Button_Qualifier *opened = HK_outlet_popup(behaviour);
  if (!opened) return;
  if (opened == HK_outlet_popup(table_popup)) HK_fill_table_popup();
  else if (opened == HK_outlet_popup(x_column_popup)) HK_fill_x_column_popup();
  else if (opened == HK_outlet_popup(y_column_popup)) HK_fill_y_column_popup();
  else if (opened == HK_outlet_popup(label_column_popup)) HK_fill_label_column_popup();
  else if (opened == HK_outlet_popup(reverse_key_popup)) HK_fill_reverse_key_popup();
}

// An interface that was not loaded has nothing to finish, so the answer is 1.
uint8_t HK_Spreadsheet_Selector::KOT_commit_editing() {
  return interface_loaded ? HK_finish_value_panel(this) : 1;
}

void HK_Spreadsheet_Selector::KOT_close_panel() {
  // A listing that has no table is taken off its graphic when the panel closes. This is done only
  // while the source part still uses this very listing; a newer arranger is left alone.
  if (auto *listing = dynamic_cast<HK_Data_Listing *>(arranger); listing && !listing->get_HK_listed_table()) {
    KOT_Graphic_Master *master = listing->get_KOT_master();
    if (master && master->source_part && master->source_part->get_KOT_arranger() == listing) {
      // Cleared before the release, so that the source part does not keep a pointer to a listing
      // that may be destroyed by it.
      master->source_part->set_KOT_arranger(nullptr);
      listing->KOF_release();  // the source part's reference
    }
  }
  // The column choices are kept; when the panel is next filled with a table, those without cells
  // in it are reset.
  table_data = nullptr;
  presenting_graphic = nullptr;
  arranger = nullptr;
  candidate_tables = nullptr;
  // A panel whose interface was loaded is closed through the value panel helper; otherwise the
  // base class closes it.
  if (interface_loaded) HK_close_value_panel(this);
  else KOT_Selector_Panel::KOT_close_panel();
}

extern "C" void HK_spreadsheet_selector_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Spreadsheet_Selector, KOT_Selector_Panel, {}, {})

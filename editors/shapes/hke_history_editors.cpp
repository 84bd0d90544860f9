/*
 * Lists the recorded history of a graphic or layer in a table, previews a step while the pointer
 * is over its row and goes to it on a click. Row 0 is the initial state and row r shows entry r -
 * 1 of parallel lists that the table source shares with the edit part. Previewing changes the
 * graphic itself, so leaving the rows, detaching, releasing and trimming first return to the
 * current step. Changing the recording setting, trimming and clearing ask through an alert; the
 * answer method does the work and is called directly with null if no alert can be shown.
 */
#include "editors/shapes/hke_history_editors.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(HKE_Graphic_History_Table, HKE_Editor_Table_Source, {}, {})
ZQ_DEFINE_CLASS(HKE_Layer_History_Table, HKE_Graphic_History_Table, {}, {})
ZQ_DEFINE_CLASS(HKE_History_Editor, HKE_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Graphic_History_Editor, HKE_History_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Layer_History_Editor, HKE_History_Editor, {}, {})

namespace {

// Stands for "no row": a hover with it ends the preview, a click with it is ignored.
constexpr uint32_t k_hke_history_none = 0xFFFFFFFFu;
// Kind of the entry that holds the live state at the end of the list while older steps are
// previewed; restore_current_step treats a list ending in it differently.
constexpr uint32_t k_hke_history_last_state = 2;
const char *const k_hke_history_ellipsis = "\u2026";

// The prompt is made once and shared by the tables; nothing here releases it.
std::once_flag hke_history_prompt_once;
KOF_Widestring *hke_history_prompt = nullptr;

// The slot owns the new string. A null text only releases the old one, as for the third button of
// a two-button alert.
void hke_history_set_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// Anything that is not an alert callback counts as the first button. A null answer therefore
// carries out the action: HKE_clear_history_answered(nullptr) clears the history.
uint32_t hke_history_answer(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  return callback ? callback->get_KOT_result_code() : 1;  // no alert: as the first answer
}

ZQPUBLIC_DataTable *hke_history_table(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

// A document of another class is still told if it answers the selector; otherwise the call does
// nothing.
void hke_history_mark_changed(ZQ_Root *document) {
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document)) holder->KOTN_mark_changed();
  else if (document && document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
    document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

}  // namespace

// ---- History tables ----

KOF_Widestring *HKE_Graphic_History_Table::get_HKE_empty_cell_prompt() {
  std::call_once(hke_history_prompt_once, [] {
    hke_history_prompt = (new KOF_Widestring)->KOF_init_from_utf8("Click to set graphic to history entry.");
  });
  return hke_history_prompt;
}

// The converter is tied to one date and one string here, so row_text only has to change the date
// and ask for an update.
HKE_Graphic_History_Table *HKE_Graphic_History_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  row_date = static_cast<KOF_Date *>((new KOF_Date)->KOF_init());
  date_text = static_cast<KOF_Date_Text_Converter *>((new KOF_Date_Text_Converter)->KOF_init());
  date_string = (new KOF_Widestring)->KOF_init();
  date_text->set_KOF_date(row_date);
  date_text->set_KOF_text(date_string);
  edit_mode = -1;
  return this;
}

HKE_Graphic_History_Table::~HKE_Graphic_History_Table() {
  ZQ_RELEASE(date_text);
  ZQ_RELEASE(row_date);
  ZQ_RELEASE(date_string);
}

// The lists are stored as given and not copied, so entries appended to them show up without
// another call. If the edit part replaces its lists, they must be handed over again, which
// HKE_refresh_history_table does.
void HKE_Graphic_History_Table::HKE_set_history_types_titles_times_archives(KOF_Unsigned_Array *types,
                                                                             KOF_Widestring_List *titles,
                                                                             KOF_Double_Array *times,
                                                                             KOF_Bytes_List *archives) {
  history_types = types;
  history_titles = titles;
  history_times = times;
  history_archives = archives;
}

// Takes the shortest of the three lists that row_text indexes, so no row reads past the end of
// one: 5 types, 5 titles and 4 times give 4 entries. A missing list gives 0. The archives are not
// counted, as no row shows them.
uint32_t HKE_Graphic_History_Table::get_HKE_entry_count() {
  if (!history_types) return 0;
  uint32_t n = history_types->length;
  if (!history_titles || history_titles->length < n) n = history_titles ? history_titles->length : 0;
  if (!history_times || history_times->length < n) n = history_times ? history_times->length : 0;
  return n;
}

// Kinds 31, 41 and 1001 have a suffix only in the wide text; the 8-bit text leaves them unmarked,
// as it does an unknown kind.
const char *HKE_Graphic_History_Table::suffix_for_kind(uint32_t kind, bool wide) {
  switch (kind) {
    case 1: return " [Whole]";
    case 2: return " [Last]";
    case 12: return " [Resources]";
    case 13: return " [Source]";
    case 14: return " [Draw]";
    case 15: return " [Page]";
    case 18: return " [Edit]";
    case 31: return wide ? " [Graph Only - No Data]" : "";
    case 41: return wide ? " [Spreadsheet Data Only]" : "";
    case 101: return " [Draw Attributes]";
    case 102: return " [Network]";
    case 103: return " [Point Tags]";
    case 104: return " [Arranger]";
    case 1001: return wide ? " [Focus Path]" : "";
    default: return "";
  }
}

// Layers number their kinds on their own: 1 is "[Each Selection]" here but "[Whole]" for a
// graphic, and 12 is "[Last Sort]" instead of "[Resources]". Layer rows must therefore go through
// this override.
const char *HKE_Layer_History_Table::suffix_for_kind(uint32_t kind, bool) {
  switch (kind) {
    case 1: return " [Each Selection]";
    case 2: return " [Last Selection]";
    case 11: return " [Sort]";
    case 12: return " [Last Sort]";
    default: return "";
  }
}

// Builds "title - date [kind]". Row 3, for instance, describes entry 2, because row 0 is taken by
// "Initial".
std::string HKE_Graphic_History_Table::row_text(uint32_t row, bool wide) {
  if (row == 0) return "Initial";
  const uint32_t entry = row - 1;
  // Rows past the end give an empty text, which also keeps the list accesses below in range.
  if (entry >= get_HKE_entry_count()) return std::string();
  KOF_Widestring *title = history_titles->KOF_widestring_list_element_at_index(entry);
  std::string text = title ? title->KOF_utf8_value() : std::string();
  text += " - ";
  // The date, converter and string are reused for each row; the update rewrites date_string in
  // place, and its text is copied out right after.
  row_date->set_KOF_seconds_since_1970(history_times->elements[entry]);
  date_text->KOF_update_text_from_date();
  text += date_string->KOF_utf8_value();
  text += suffix_for_kind(history_types->elements[entry], wide);
  return text;
}

uint32_t HKE_Graphic_History_Table::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? get_HKE_entry_count() : 0;
}

// One column, and one row more than there are entries to make room for "Initial": 4 entries give 5
// rows.
uint64_t HKE_Graphic_History_Table::get_HK_minimum_table_length() {
  return HK_table_index(1, get_HKE_entry_count() + 1);
}

// Equal to the minimum, so the history alone decides the table's length.
uint64_t HKE_Graphic_History_Table::get_HK_maximum_table_length() {
  return HK_table_index(1, get_HKE_entry_count() + 1);
}

// The column title doubles as the recording indicator, which is why changing the setting has to
// redraw the table. With no page to ask, it reads as off.
void HKE_Graphic_History_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t) {
  if (!title) return;
  auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor);
  KOT_Page_Layer *page = inspector ? inspector->get_HKE_page_layer() : nullptr;
  const bool recording = page && page->get_KOT_does_use_history() != 0;
  title->KOF_set_from_utf8(recording ? "History" : "History Recording Is Off");
}

// Copies the shared prompt into the caller's text, so the caller can change its own without
// affecting other cells.
void HKE_Graphic_History_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  if (text) text->KOF_widestring_copy_from(get_HKE_empty_cell_prompt());
}

void HKE_Graphic_History_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  if (HK_table_index_column(index) != 0) {
    // Empties the text so that earlier contents do not appear in a column that has no data.
    text->KOF_truncate_to_length(0);
    return;
  }
  text->KOF_set_from_utf8(row_text(HK_table_index_row(index), true).c_str());
}

void HKE_Graphic_History_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  // Uses the 8-bit form of the kind suffixes, where some kinds are left out.
  const std::string row = HK_table_index_column(index) == 0 ? row_text(HK_table_index_row(index), false) : "";
  text->KOF_copy_characters_length(row.data(), static_cast<uint32_t>(row.size()));
}

// History rows are read-only: an attempt to edit one is reported on the console and changes
// nothing.
void HKE_Graphic_History_Table::HK_replace_element_at_with_edit_string(uint64_t, KOF_Widestring *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("HK_replace_element_at:with_edit_string:"), this, KOF_note("Not Editable method."));
}

extern "C" void HKE_graphic_history_table_class_setup(int32_t mode) {
  // Makes the shared prompt during class setup, ahead of the first table that asks for it.
  if (mode == 1) HKE_Graphic_History_Table::get_HKE_empty_cell_prompt();
}
extern "C" void HKE_layer_history_table_class_setup(int32_t mode) { (void)mode; }

// ---- History tab ----

ZQ_Class *HKE_History_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

// The static keeps one name string for the life of the process; the overrides below do the same
// with their own names.
KOF_String *HKE_History_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_History_Editor_Overview");
  return name;
}

KOF_String *HKE_Graphic_History_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_Graphic_History_Editor_Overview");
  return name;
}

KOF_String *HKE_Layer_History_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_Layer_History_Editor_Overview");
  return name;
}

// HKE_build_tabs instantiates the class named here, so overriding this is enough to give an editor
// other row texts. The class must derive from HKE_Graphic_History_Table, because the result is
// cast to it.
ZQ_Class *HKE_History_Editor::HKE_table_source_class() { return HKE_Graphic_History_Table::KOF_class_record(); }

ZQ_Class *HKE_Layer_History_Editor::HKE_table_source_class() { return HKE_Layer_History_Table::KOF_class_record(); }

HKE_History_Editor::~HKE_History_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(table_source);
}

void HKE_History_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "operation_pub", &operation_pub, "HKE_operation_chosen:");
  HK_register_panel_outlet(r, "record_history_button", &record_history_button, "HKE_record_history_changed:");
  // The table has no action of its own; its clicks arrive through HK_table_did_change_selection.
  HK_register_panel_outlet(r, "history_table", &history_table, nullptr);
  // These need no outlet members, since HKE_bind_table_controls looks them up by name.
  for (const char *name : {"history_table_vertical_slider", "history_table_vertical_stepper", "history_table_edit_menu_pub"})
    HK_register_panel_outlet(r, name, nullptr, nullptr);
}

void HKE_History_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = control_registry;
  // The number beside each name is its length in characters and has to change together with the
  // name.
  ZQPUBLIC_DataTable *table =
      registry ? hke_history_table(registry->KOI_component_named(KOF_C_String{"history_table", 13})) : nullptr;
  // Until the table is registered there is nothing to bind; the next control update tries again.
  if (!table) return;
  if (ZQ_Root *slider = registry->KOI_component_named(KOF_C_String{"history_table_vertical_slider", 29}))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = registry->KOI_component_named(KOF_C_String{"history_table_vertical_stepper", 30}))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = registry->KOI_component_named(KOF_C_String{"history_table_edit_menu_pub", 27}))
    table->set_HK_edit_menu(menu);
  // Making this editor the owner and turning hover tracking on connects the table to
  // HK_table_did_change_selection and HK_table_did_change_hover. Without them rows could be
  // neither chosen nor previewed.
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior())) {
    behaviour->set_HK_index_selection_kind(1);
    behaviour->set_HK_edit_command_flags(0);
    behaviour->set_HK_extra_menu_flags(1);
    behaviour->set_HK_selection_kinds(0);
    behaviour->set_HK_menu_option_flags(0);
    behaviour->set_HK_owner(this);
    behaviour->set_HK_hover_tracking(1);
  }
  table->set_HK_table_data(table_source);
}

void HKE_History_Editor::HKE_update_controls() {
  // Repeated at each update, as the lookup by name only succeeds once the table's controls are
  // registered.
  HKE_bind_table_controls();
  HKE_Graphic_Editor::HKE_update_controls();
  // The pop-up is set up only while the tab holding the table is in the host.
  if (!tab_host || !tab_host->HKE_is_control_in_host(history_table)) return;
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(operation_pub)) {
    popup->set_HK_popup_option(0);
    // As delegate, this editor hears in HK_control_did_begin_panel that the pop-up opens and can
    // rebuild its items.
    popup->set_HK_delegate(this);
  }
}

void HKE_History_Editor::HKE_build_tabs() {
  if (tab_host) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    // A facility of another class gives no loader, and the tabs are then added with a null bundle.
    tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
    ZQ_Ref<KOF_String> main(KOF_new_string("HKBE_History_Editor_Main"));
    ZQ_Ref<KOF_Widestring> main_title((new KOF_Widestring)->KOF_init_from_utf8("History"));
    // The selector names the method that fills the tab: the table is refreshed for "History", the
    // recording button for "Tools".
    tab_host->HKE_add_tab_template_group_title_selector(main.get(), HKE_TAB_GROUP_SELF_SIZED, main_title.get(),
                                                        ZQ_SEL("HKE_show_single_template_tab"));
    ZQ_Ref<KOF_String> tools(KOF_new_string("HKBE_History_Editor_Tools"));
    ZQ_Ref<KOF_Widestring> tools_title((new KOF_Widestring)->KOF_init_from_utf8("Tools"));
    tab_host->HKE_add_tab_template_group_title_selector(tools.get(), HKE_TAB_GROUP_MAIN, tools_title.get(),
                                                        ZQ_SEL("HKE_show_history_tools_tab"));
    // Both tabs have to be added before they are installed.
    tab_host->HKE_install_tabs();
  }
  // Created once and kept, so a second call does not drop the table's data.
  if (!table_source) {
    ZQ_Class *cls = HKE_table_source_class();
    // Allocated through the class record, because the subclass decides which table class is
    // wanted.
    table_source = static_cast<HKE_Graphic_History_Table *>(
        static_cast<HKE_Graphic_History_Table *>(cls->KOF_alloc())->KOF_init());
    // The table reaches the page layer through its editor to word the column title.
    table_source->set_HKE_editor(this);
  }
}

// Hands over the new graphic's lists without drawing; the table is drawn when
// HKE_refresh_history_table runs.
void HKE_History_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  if (table_source && edit_part)
    table_source->HKE_set_history_types_titles_times_archives(
        edit_part->get_KOT_history_types(), edit_part->get_KOT_history_titles(), edit_part->get_KOT_history_times(),
        edit_part->get_KOT_history_archives());
}

void HKE_History_Editor::KOT_detach_from_graphic() {
  // Cell editing ends and the current step returns before the base call, because going to a step
  // works through edit_part. Otherwise a graphic detached during a preview would keep the
  // previewed state.
  if (ZQPUBLIC_DataTable *table = hke_history_table(history_table)) table->HK_end_cell_editing();
  HKE_restore_current_history_step();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_History_Editor::KOT_release_edit_part() {
  if (ZQPUBLIC_DataTable *table = hke_history_table(history_table)) table->HK_end_cell_editing();
  // The same order as in detaching: the step is restored while the edit part is still held.
  HKE_restore_current_history_step();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

// Asks the edit part and not the table source, so the count is current even before the table has
// been given replaced lists. It looks at the types alone.
uint32_t HKE_History_Editor::get_HKE_entry_count() {
  KOF_Unsigned_Array *types = edit_part ? edit_part->get_KOT_history_types() : nullptr;
  return types ? types->length : 0;
}

// ---- Showing ----

void HKE_History_Editor::HKE_show_single_template_tab() { HKE_refresh_history_table(); }

void HKE_History_Editor::HKE_show_history_tools_tab() { HKE_update_record_history_button(); }

void HKE_History_Editor::HKE_refresh_history_table() {
  // The edit part replaces its lists when a history starts or is dropped.
  if (table_source && edit_part && table_source->get_HKE_history_types() != edit_part->get_KOT_history_types())
    table_source->HKE_set_history_types_titles_times_archives(
        edit_part->get_KOT_history_types(), edit_part->get_KOT_history_titles(), edit_part->get_KOT_history_times(),
        edit_part->get_KOT_history_archives());
  // Data is reloaded before selecting, so that the selected index refers to the new rows.
  ZQPUBLIC_DataTable *table = hke_history_table(history_table);
  if (!table) return;
  table->HK_update_table();
  // Step numbers and table rows share one numbering, so the history index can be selected
  // directly.
  table->HK_select_index(edit_part ? edit_part->get_KOT_history_index() : k_hke_history_none);
  table->HK_display_table();
}

void HKE_History_Editor::HKE_update_record_history_button() {
  // Without a page layer the button shows off.
  HKE_shape_show_button_state(record_history_button, page_layer && page_layer->get_KOT_does_use_history() != 0);
}

// Runs each time the pop-up opens, which keeps the enabled states in step with the entry count.
// Trimming needs more than HKE_HISTORY_TRIM_COUNT entries, so a list of exactly that length leaves
// it disabled; clearing needs one entry.
void HKE_History_Editor::HKE_rebuild_operation_menu() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(operation_pub);
  if (!popup) return;
  const uint32_t n = get_HKE_entry_count();
  popup->HK_remove_all_items();
  auto add = [&](const std::string &title, const char *action, bool enabled) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    HK_Control_Item *item = action ? popup->HK_add_item_with_title_action(text.get(), KOF_selector_from_name(action))
                                   : popup->HK_add_item_with_title(text.get());
    if (!item) return;
    // Items with an action send it to this editor; the first item has none and serves as a
    // heading.
    if (action) item->set_HK_target(this);
    item->enabled = enabled ? 1 : 0;
  };
  add("Operation", nullptr, true);
  add("Archive", "HKE_archive_history:", true);
  std::string trim("Trim To Latest ");
  trim.append(std::to_string(HKE_HISTORY_TRIM_COUNT)).append(" Entries").append(k_hke_history_ellipsis);
  add(trim, "HKE_trim_history:", n > HKE_HISTORY_TRIM_COUNT);
  std::string clear("Clear History");
  clear.append(k_hke_history_ellipsis);
  add(clear, "HKE_clear_history:", n != 0);
}

// The items carry their own actions, so the pop-up's general action leaves the chosen index
// unused.
void HKE_History_Editor::HKE_operation_chosen(ZQ_Root *sender) { (void)HK_outlet_selected_index(sender); }

// ---- Alerts ----

bool HKE_History_Editor::ask(ZQ_Root *control, const char *answer, const char *title, const char *message,
                             const char *first, const char *second, const char *third) {
  // Answers false if the control offers no alert, and the caller then runs the answer method
  // itself. True means the alert was run and its result goes to the selector named by answer.
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return false;
  // Target and action are set before the alert runs, so that its answer has somewhere to go.
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(answer));
  hke_history_set_text(&alert->title_string, title);
  hke_history_set_text(&alert->message_string, message);
  hke_history_set_text(&alert->first_button_title, first);
  hke_history_set_text(&alert->second_button_title, second);
  hke_history_set_text(&alert->third_button_title, third);
  alert->HK_run_for_control(behaviour);
  return true;
}

void HKE_History_Editor::HKE_record_history_changed(ZQ_Root *sender) {
  if (!sender) return;
  // The button already shows the state the user wants, while the page layer still has the old
  // setting; the question is chosen by the wanted state.
  const bool on = HKE_shape_button_state(record_history_button);
  const bool asked =
      on ? ask(record_history_button, "HKE_record_history_answered:", "History",
               "Recording history increases the document size but enables features such as undo and history scanning.",
               "Record History", "Cancel", nullptr)
         : ask(record_history_button, "HKE_record_history_answered:", "History",
               "If the history recording is stopped then changes are not recorded and features such as undo are not "
               "in effect. After recording is stopped you should probably clear the history as well.",
               "Stop History", "Cancel", nullptr);
  if (!asked) HKE_record_history_answered(nullptr);
}

void HKE_History_Editor::HKE_record_history_answered(ZQ_Root *answer) {
  // On refusal the button goes back to the page's setting, which has not been changed yet.
  if (hke_history_answer(answer) != 1) {
    HKE_update_record_history_button();
    return;
  }
  if (!page_layer) return;
  // The wanted state is read from the button again, since the answer carries only the chosen
  // button's code.
  page_layer->set_KOT_does_use_history(HKE_shape_button_state(record_history_button) ? HKE_HISTORY_RECORDING_ON : 0);
  hke_history_mark_changed(edited_document);
  // Redraws the column title, which says whether recording is on.
  if (ZQPUBLIC_DataTable *table = hke_history_table(history_table)) table->HK_display_table();
}

void HKE_History_Editor::HKE_archive_history(ZQ_Root *sender) {
  (void)sender;
  if (!edit_part || !page_layer) return;
  // The page's setting is replaced only for the one recording call and put back whether or not an
  // entry was recorded.
  const uint32_t saved = page_layer->get_KOT_does_use_history();
  page_layer->set_KOT_does_use_history(0xFFFFFFFFu);  // recorded whatever the setting and count
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Archive"));
  const uint8_t recorded = edit_part->HK_record_history_type(title.get(), 1);
  // Restored before the refresh, because the column title reads this setting.
  page_layer->set_KOT_does_use_history(saved);
  if (recorded) HKE_refresh_history_table();
}

void HKE_History_Editor::HKE_trim_history(ZQ_Root *sender) {
  (void)sender;
  const uint32_t n = get_HKE_entry_count();
  const std::string keep = std::to_string(HKE_HISTORY_TRIM_COUNT);
  // The number of discarded entries is the excess over the trim count: 7 entries above it are
  // announced as 7. The comparison avoids an unsigned wrap if there are fewer.
  const std::string message = "Trim history to most recent " + keep +
                              " entries (thus permanently discarding the earliest " +
                              std::to_string(n > HKE_HISTORY_TRIM_COUNT ? n - HKE_HISTORY_TRIM_COUNT : 0) +
                              " entries)?";
  const std::string first = "Trim To " + keep;
  if (!ask(operation_pub, "HKE_trim_history_answered:", "Trim History?", message.c_str(), first.c_str(), "Clear All",
           "Cancel"))
    HKE_trim_history_answered(nullptr);
}

void HKE_History_Editor::HKE_trim_history_answered(ZQ_Root *answer) {
  // Code 1 keeps the latest entries, 2 discards them all, and another code, such as that of
  // "Cancel", changes nothing. A null answer counts as 1.
  const uint32_t code = hke_history_answer(answer);
  if (code == 1) HKE_keep_latest_entries(HKE_HISTORY_TRIM_COUNT);
  else if (code == 2) HKE_keep_latest_entries(0);
}

void HKE_History_Editor::HKE_clear_history(ZQ_Root *sender) {
  (void)sender;
  if (!ask(operation_pub, "HKE_clear_history_answered:", "Clear History?", "Do you really want to clear history?",
           "Clear", "Cancel", nullptr))
    HKE_clear_history_answered(nullptr);
}

void HKE_History_Editor::HKE_clear_history_answered(ZQ_Root *answer) {
  // A count of 0 keeps no entries, so clearing is the same operation as trimming.
  if (hke_history_answer(answer) == 1) HKE_keep_latest_entries(0);
}

void HKE_History_Editor::HKE_keep_latest_entries(uint32_t count) {
  if (!edit_part) return;
  // Ends a preview first, so the list is cut while the graphic is in its current state and not in
  // a previewed one.
  HKE_restore_current_history_step();
  edit_part->KOT_history_command_count(KOT_HISTORY_TRIM_ALSO, count);
  // Also picks up new lists if the edit part replaced them while trimming.
  HKE_refresh_history_table();
}

// ---- Going to steps ----

uint8_t HKE_History_Editor::HKE_go_to_history_step_mode(uint32_t step, uint32_t mode) {
  // Mode 1 makes the step current, as for a click; mode 0 only previews it, as for a hover.
  if (!edit_part) return 0;
  const uint8_t applied = edit_part->HK_apply_history_step_mode(step, mode);
  // With another result nothing is redrawn or marked, and the caller gets the result as it came.
  if (applied != 1) return applied;
  if (page_layer) page_layer->KOT_display_all();
  auto *document = dynamic_cast<HK_Graphic_Document *>(edited_document);
  auto *navigator = dynamic_cast<HKFN_Graphic_Navigator *>(document ? document->get_HK_graphic_navigator() : nullptr);
  // Clears the navigator's bounds only while it is shown.
  if (navigator && navigator->get_HKFN_is_shown()) navigator->HK_clear_bounds();
  HKE_shape_send_refresh(owner, "KOT_update_title_field");
  hke_history_mark_changed(edited_document);
  return applied;
}

// Returns from a preview to the step the history stands at; answers 0 if there is no history or
// nothing to return to.
uint8_t HKE_History_Editor::restore_current_step() {
  KOF_Unsigned_Array *types = edit_part ? edit_part->get_KOT_history_types() : nullptr;
  const uint32_t n = types ? types->length : 0;
  if (n == 0) return 0;
  const uint32_t last_kind = types->elements[n - 1];
  const uint32_t current = edit_part->get_KOT_history_index();
  const uint32_t shown = edit_part->get_KOT_last_history_index();
  // A closing live-state entry is not counted as an ordinary step: 5 entries ending in it give a
  // limit of 4, without it 5.
  const uint32_t limit = last_kind == k_hke_history_last_state ? n - 1 : n;
  // The live state is on show: nothing to return to. Without a "Last
  // State" at the end nothing was previewed, and going to the newest entry
  // would undo the latest change.
  if (last_kind == k_hke_history_last_state && current >= limit && shown >= n) return 0;
  if (last_kind != k_hke_history_last_state && current >= n) return 0;
  // With 5 entries ending in the live state, a current index of 2 goes back to step 2. An index of
  // 4 with an older step on show goes to step 4, the last resort n - 1.
  return HKE_go_to_history_step_mode(current < limit ? current : n - 1, 1);
}

void HKE_History_Editor::HKE_history_row_clicked(uint32_t row) {
  // The row is passed on as the step unchanged, so row 0 goes to the initial state.
  if (row == k_hke_history_none) return;
  HKE_go_to_history_step_mode(row, 1);
}

void HKE_History_Editor::HKE_history_row_hovered(uint32_t row) {
  // The pointer has left the rows, so the preview ends.
  if (row == k_hke_history_none) {
    HKE_restore_current_history_step();
    return;
  }
  // A preview can change the number of entries, as when the live state is kept at the end of the
  // list. The table is reloaded only then, which spares a redraw for each row the pointer crosses.
  const uint32_t before = get_HKE_entry_count();
  HKE_go_to_history_step_mode(row, 0);
  if (get_HKE_entry_count() != before)
    if (ZQPUBLIC_DataTable *table = hke_history_table(history_table)) {
      table->HK_update_table();
      table->HK_display_table();
    }
}

void HKE_History_Editor::HK_table_did_change_selection(ZQ_Root *table) {
  // The argument is the table's behaviour object and not the table itself. Comparing it with that
  // of this editor's own table ignores other senders.
  auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table);
  ZQPUBLIC_DataTable *own = hke_history_table(history_table);
  if (!behaviour || !own || own->get_HK_control_behavior() != behaviour) return;
  HKE_history_row_clicked(behaviour->get_HK_selected_row());
}

void HKE_History_Editor::HK_table_did_change_hover(ZQ_Root *table) {
  ZQPUBLIC_DataTable *own = hke_history_table(history_table);
  if (!table || !own || own->get_HK_control_behavior() != table) return;
  uint32_t row = k_hke_history_none;
  // If the row cannot be obtained nothing happens; a failed request does not count as leaving the
  // rows.
  if (HK_panel_send(table, "get_HK_hover_row", &row)) HKE_history_row_hovered(row);
}

// ---- Pop-up delegate ----

uint8_t HKE_History_Editor::HK_control_will_show_item_index_flag(ZQ_Root *, ZQ_Root *, uint32_t, uint8_t) { return 1; }

void HKE_History_Editor::HK_control_did_begin_panel(ZQ_Root *control) {
  // Other controls that open a panel are ignored; only the operation pop-up has items that depend
  // on the history.
  if (control && control == HK_outlet_popup(operation_pub)) HKE_rebuild_operation_menu();
}

extern "C" {
void HKE_history_editor_class_setup(int32_t mode) { (void)mode; }
void HKE_graphic_history_editor_class_setup(int32_t mode) { (void)mode; }
void HKE_layer_history_editor_class_setup(int32_t mode) { (void)mode; }
}

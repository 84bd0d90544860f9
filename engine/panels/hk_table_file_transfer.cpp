/*
 * Moves one table's contents in and out of the program, either as delimited text through a
 * converter selector or as a binary archive through a dictionary coder. The export and import
 * kinds choose the route; a local route runs a save or open panel that is created on first use and
 * kept, and the panel's completion method carries the chosen path on to the work. With a remote
 * facility, delimited text skips the panels and travels through strings held by that facility. The
 * page, window and facility are looked up afresh through table_interface on each call rather than
 * cached, so that pointer has to be set before a transfer can reach a table.
 */
#include "engine/panels/hk_table_file_transfer.h"

#include "engine/panels/hk_table_converter_selector.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// The delimited-text file types, sorted (the lookup bisects).
const char *const k_transfer_text_extensions[] = {"csv", "tab", "tsv", "txt"};
// Written without a dot, in the form the panels' allowed types are given here.
constexpr const char *k_transfer_binary_extension = "table";

// Hands the caller a new string it owns: the directory fields give theirs up in the destructor,
// and the remote export wraps its one in a ZQ_Ref.
KOF_String *transfer_new_directory() { return (new KOF_String)->KOF_init_with_capacity(1024); }

// Replaces the contents and keeps the target object, so pointers to it stay valid. A null or empty
// source leaves the target empty. The target is emptied before the source is read, so the two must
// be different strings.
void transfer_copy(KOF_String *to, KOF_String *from) {
  if (!to) return;
  to->KOF_remove_all_elements();
  if (from && from->length) to->KOF_append_characters_length(from->characters, from->length);
}

// Gives a std::string that ends at the first NUL, even where the stored length runs past it: six
// stored characters "a.csv" plus a NUL come out as the five of "a.csv". Null gives an empty
// string, which lets callers test for a missing and an empty path in one go.
std::string transfer_text(KOF_String *text) {
  if (!text || !text->characters) return {};
  std::string s(text->characters, text->length);
  const size_t nul = s.find('\0');
  return nul == std::string::npos ? s : s.substr(0, nul);
}

void transfer_report(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                     object, KOF_note(note));
}

// A template because save and open panels are handled alike; a panel without a title or message
// string is left as it is.
template <class Panel>
void transfer_set_texts(Panel *panel, const char *title, const char *message) {
  if (panel->fields.title) panel->fields.title->KOF_set_from_utf8(title);
  if (panel->fields.message) panel->fields.message->KOF_set_from_utf8(message);
}

template <class Panel>
void transfer_allow(Panel *panel, const char *type) {
  ZQ_Ref<KOF_String> text(KOF_new_string(type));
  panel->KOT_add_allowed_file_type(text.get());
}

// The new panel is retained before the old one is released, and handing in the same panel changes
// nothing. Passing null empties the slot, after which the next run of that transfer builds a new
// panel.
template <class Panel>
void transfer_keep(Panel *&slot, Panel *value) {
  if (value == slot) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(slot);
  slot = value;
}

// Walks from the table interface to the page layer that shows the table, answering null as soon as
// a link is missing. Where the table has an owner graphic, the widget is taken from that owner and
// the table's own widget is not consulted.
KOT_Page_Layer *transfer_page(HK_Table_Controller_Interface *view) {
  HK_Data_Table *table = view ? view->get_HK_table_graphic() : nullptr;
  if (!table) return nullptr;
  KOT_Graphic_Master *holder = table->get_KOT_owner_graphic();
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : table->get_KOT_widget());
  return widget ? widget->get_KOT_page_layer() : nullptr;
}

}  // namespace

// The directory strings must exist from here on, because transfer_copy silently ignores a null
// target and a chosen directory would then not be remembered. The panels are left for the first
// transfer that needs them.
HK_Table_File_Transfer *HK_Table_File_Transfer::KOF_init() {
  ZQ_Root::KOF_init();
  export_kind = HK_TABLE_TRANSFER_DELIMITED_TEXT;
  import_kind = HK_TABLE_TRANSFER_DELIMITED_TEXT;
  text_directory = transfer_new_directory();
  binary_save_directory = transfer_new_directory();
  binary_open_directory = transfer_new_directory();
  text_extensions = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(4));
  // The order of the array carries over to the list, and HK_preset_for_path depends on it twice:
  // for the sorted lookup and for the meaning of each index.
  for (const char *extension : k_transfer_text_extensions) {
    ZQ_Ref<KOF_String> text(KOF_new_string(extension));
    text_extensions->KOF_string_list_append_element(text.get());
  }
  return this;
}

HK_Table_File_Transfer::~HK_Table_File_Transfer() {
  ZQ_RELEASE(text_save_panel);
  ZQ_RELEASE(text_open_panel);
  ZQ_RELEASE(binary_save_panel);
  ZQ_RELEASE(binary_open_panel);
  ZQ_RELEASE(text_directory);
  ZQ_RELEASE(binary_save_directory);
  ZQ_RELEASE(binary_open_directory);
  ZQ_RELEASE(text_extensions);
}

// ---- The page ----

KOT_Selector_Manager *HK_Table_File_Transfer::selector_manager() {
  // Null means either no page or a page without a manager. HK_hand_path_to_converter_preset needs
  // to tell these apart and so asks transfer_page again.
  KOT_Page_Layer *page = transfer_page(table_interface);
  return page ? page->get_KOT_selector_manager_if_any() : nullptr;
}

ZQ_Root *HK_Table_File_Transfer::user_facility() {
  KOT_Page_Layer *page = transfer_page(table_interface);
  auto *document = dynamic_cast<KOT_Controls_Holder *>(page ? page->get_KOT_document() : nullptr);
  return document ? document->get_KOT_user_facility() : nullptr;
}

// A table with no facility counts as local, so its text transfers take the panel route.
bool HK_Table_File_Transfer::is_remote() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  return facility && facility->get_KOF_kind() == KOT_FACILITY_REMOTE;
}

// May answer null, and the callers pass that on to the panel unchanged.
ZQ_Root *HK_Table_File_Transfer::window() {
  KOT_Page_Layer *page = transfer_page(table_interface);
  auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
  return host ? host->get_KOI_window() : nullptr;
}

// ---- Dispatch ----

void HK_Table_File_Transfer::HK_export_table() {
  // A kind other than these two does nothing, without a report.
  if (export_kind == HK_TABLE_TRANSFER_DELIMITED_TEXT) HK_export_delimited_text();
  else if (export_kind == HK_TABLE_TRANSFER_BINARY_TABLE) HK_save_binary_table();
}

void HK_Table_File_Transfer::HK_import_table() {
  if (import_kind == HK_TABLE_TRANSFER_DELIMITED_TEXT) HK_import_delimited_text();
  else if (import_kind == HK_TABLE_TRANSFER_BINARY_TABLE) HK_open_binary_table();
}

// ---- Delimited text ----

uint32_t HK_Table_File_Transfer::HK_preset_for_path(KOF_String *path) {
  // Takes what follows the last dot, lowers A to Z only, and looks it up. "Sales.TSV" becomes
  // "tsv", found at index 2, so tab separated; "a.csv" is index 0, comma separated; "a.txt" is
  // index 3 and falls to custom.
  const std::string p = transfer_text(path);
  const size_t dot = p.rfind('.');
  // Covers a name with no dot and one that ends in a dot: "notes." has its dot at 5 and size 6, so
  // 5 + 1 >= 6 and there is no extension to look up.
  if (dot == std::string::npos || dot + 1 >= p.size()) return HK_TABLE_PRESET_CUSTOM;
  std::string extension = p.substr(dot + 1);
  for (char &c : extension)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  ZQ_Ref<KOF_String> key(KOF_new_string(extension));
  // Only the first three places of the sorted list name a preset.
  switch (text_extensions->KOF_string_list_ordered_find(key.get())) {
    case 0: return HK_TABLE_PRESET_COMMA_SEPARATED;
    case 1:
    case 2: return HK_TABLE_PRESET_TAB_SEPARATED;
    default: return HK_TABLE_PRESET_CUSTOM;
  }
}

// Common path for text import and export: the class decides which converter is fetched, and the
// converter's answer goes back to the caller. Importing callers refresh the table only when that
// answer is 1.
uint8_t HK_Table_File_Transfer::HK_hand_path_to_converter_preset(KOF_String *path, ZQ_Class *converter_class, uint32_t preset) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  KOT_Selector_Manager *manager = selector_manager();
  // Only an import on an existing page without a manager may go on without panels. An export in
  // the same position, or an import with no page at all, is reported below and answers 0.
  if (!manager && converter_class == HK_Table_Importer::KOF_class_record() && transfer_page(table_interface))
    return import_path_without_panels(file.get(), preset);
  if (!manager) {
    transfer_report("HK_hand_path:to_converter:preset:", this, "The table has no page to show the table converter on.");
    return 0;
  }
  manager->KOT_close_selectors();
  auto *converter = dynamic_cast<HK_Table_Converter_Selector *>(manager->KOT_selector_of_class_variant(converter_class, 1));
  if (!converter) return 0;
  converter->set_HK_table_interface(table_interface);
  // Custom means the extension settled nothing, so the converter keeps the settings it already
  // has.
  if (preset != HK_TABLE_PRESET_CUSTOM) converter->set_HK_preset_type(preset);
  return converter->HK_convert_file(file.get());
}

uint8_t HK_Table_File_Transfer::import_path_without_panels(KOF_File *file, uint32_t preset) {
  // A page that shows no panels (a view-only document, as a run without a
  // screen opens one): an importer made for this file alone reads it at
  // once with the extension's preset, as its Convert button would.
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  // The private manager needs some facility to start from, so the shared one stands in when the
  // page's document supplies none.
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // Nothing here retains the importer fetched from this manager, so it is used only while this
  // reference is in scope.
  ZQ_Ref<KOT_Selector_Manager> own((new KOT_Selector_Manager)->KOT_init_with_user_facility(facility));
  auto *importer = dynamic_cast<HK_Table_Importer *>(
      own ? own->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1) : nullptr);
  if (!importer) return 0;
  importer->set_HK_table_interface(table_interface);
  if (preset != HK_TABLE_PRESET_CUSTOM) importer->set_HK_preset_type(preset);
  // An answer of 1 means the import is already done. Otherwise a convert string held by the
  // importer shows that the file was read and the conversion is waiting to be finished; without
  // one there is nothing to finish and the result is 0.
  if (importer->HK_convert_file(file)) return 1;
  if (!importer->get_HK_convert_string()) return 0;
  // Nobody set the panel's controls: the conversion takes the settings the
  // preset gave the importer.
  importer->set_HK_is_converting(1);
  // The importer must be marked as converting before this call. The 1 that follows makes the
  // caller update and display the table, just as after a direct conversion.
  importer->HK_finish_conversion();
  return 1;
}

void HK_Table_File_Transfer::HK_export_delimited_text() {
  // The remote route has no file and no panel: the exporter writes into the facility's response
  // text, and the method ends there.
  if (is_remote()) {
    KOT_Selector_Manager *manager = selector_manager();
    auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
    if (!manager || !facility) return;
    manager->KOT_close_selectors();
    auto *exporter = dynamic_cast<HKD_Table_Exporter *>(
        manager->KOT_selector_of_class_variant(HKD_Table_Exporter::KOF_class_record(), 1));
    if (!exporter) return;
    exporter->set_HK_table_interface(table_interface);
    // There is no path to derive a preset from, so custom is set outright rather than skipped as
    // in HK_hand_path_to_converter_preset.
    exporter->set_HK_preset_type(HK_TABLE_PRESET_CUSTOM);
    // An existing response string is reused. Either way the string is then fetched back from the
    // facility, so the exporter fills the one the facility holds.
    if (!facility->get_KOT_response_text()) {
      ZQ_Ref<KOF_String> text(transfer_new_directory());
      facility->set_KOT_response_text(text.get());
    }
    // Without this, text left from an earlier response would still be there when the exporter
    // starts.
    facility->get_KOT_response_text()->KOF_remove_all_elements();
    exporter->HK_convert_string(facility->get_KOT_response_text());
    return;
  }
  if (!text_save_panel) {
    text_save_panel = static_cast<KOT_Save_Panel *>((new KOT_Save_Panel)->KOF_init());
    transfer_set_texts(text_save_panel, "Export Table Data To File", "Export Delimited Textual Table Data");
    text_save_panel->set_KOT_accessory_view(nullptr);
    for (const char *extension : k_transfer_text_extensions) transfer_allow(text_save_panel, extension);
  } else {
    // The panel is reused, so the code from its previous run is cleared before the completion
    // method can read it.
    text_save_panel->KOT_reset_result_code();
  }
  // Done on each run, not just at creation, so a directory remembered by the last import is where
  // the next export starts.
  transfer_copy(text_save_panel->get_KOT_directory_path(), text_directory);
  text_save_panel->set_KOT_completion_target(this);
  // The panel finds HK_text_save_panel_did_end by this string, which the compiler does not check
  // against the method; rename both together.
  text_save_panel->set_KOT_completion_action(KOF_selector_from_name("HK_text_save_panel_did_end:"));
  text_save_panel->KOT_run_save_panel_for_window(window());
}

// Goes on only with a result code of exactly 1 and a non-empty path, and lets the extension the
// user gave choose the export preset.
void HK_Table_File_Transfer::HK_text_save_panel_did_end(ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Save_Panel *>(sender);
  if (!panel || panel->get_KOT_result_code() != 1) return;
  KOF_String *path = panel->get_KOT_chosen_path();
  if (transfer_text(path).empty()) return;
  HK_hand_path_to_converter_preset(path, HKD_Table_Exporter::KOF_class_record(), HK_preset_for_path(path));
}

void HK_Table_File_Transfer::HK_import_delimited_text() {
  if (is_remote()) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
    // A non-null upload also proves that facility is non-null, which the calls on it further down
    // rely on.
    auto *uploaded = facility ? dynamic_cast<KOF_String *>(facility->get_KOT_reply_text()) : nullptr;
    KOT_Selector_Manager *manager = selector_manager();
    if (!uploaded || !manager) return;
    manager->KOT_close_selectors();
    auto *importer = dynamic_cast<HK_Table_Importer *>(
        manager->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1));
    if (!importer) return;
    importer->set_HK_table_interface(table_interface);
    // The reply target, action and text are cleared only after a successful conversion, so the
    // same upload is not imported again; on any other answer they stay in place.
    if (importer->HK_convert_string(uploaded) == 1) {
      if (table_interface) table_interface->HK_update_table();
      facility->set_KOT_reply_target(nullptr);
      facility->set_KOT_reply_action(nullptr);
      facility->set_KOT_reply_text(nullptr);
    }
    return;
  }
  // Title, file types, completion target and starting directory are given only when the panel is
  // created; later runs go straight to showing it.
  if (!text_open_panel) {
    text_open_panel = static_cast<KOT_Open_Panel *>((new KOT_Open_Panel)->KOF_init());
    transfer_set_texts(text_open_panel, "Import Table Data From File", "Import Delimited Textual Table Data");
    text_open_panel->set_KOT_allows_multiple_selection(0);
    text_open_panel->KOT_set_completion_target_action(this, KOF_selector_from_name("HK_text_open_panel_did_end:"));
    transfer_copy(text_open_panel->get_KOT_directory_path(), text_directory);
    for (const char *extension : k_transfer_text_extensions) transfer_allow(text_open_panel, extension);
  }
  text_open_panel->KOT_run_open_panel_for_window(window());
}

void HK_Table_File_Transfer::HK_text_open_panel_did_end(ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(sender);
  if (!panel) return;
  // Export and import of text share this one directory, so a folder chosen here also becomes the
  // start of the next export.
  if (panel->get_KOT_result_code() != 0) transfer_copy(text_directory, panel->get_KOT_chosen_directory());
  KOF_String_List *paths = panel->get_KOT_chosen_paths();
  // Multiple selection is switched off on the panel, so only the first path matters; an empty or
  // null list gives null, which transfer_text turns into an empty string.
  KOF_String *first = paths && paths->length ? paths->elements[0] : nullptr;
  if (!transfer_text(first).empty()) {
    const uint32_t preset = HK_preset_for_path(first);
    // Access to path 0 has to be open for the whole time the converter reads the file, so the
    // hand-over sits between this call and the matching end call with the same index.
    if (panel->KOT_begin_access_to_chosen_path(0)) {
      // A separate string, ended at its first NUL, so the hand-over does not lean on the panel's
      // own list.
      ZQ_Ref<KOF_String> path(KOF_new_string(transfer_text(first)));
      const uint8_t changed = HK_hand_path_to_converter_preset(path.get(), HK_Table_Importer::KOF_class_record(), preset);
      panel->KOT_end_access_to_chosen_path(0);
      if (changed == 1 && table_interface) {
        table_interface->HK_update_table();
        table_interface->HK_display_table();
      }
    } else {
      transfer_report("HK_text_open_panel_did_end:", this, "Unable to import because access is denied");
    }
  }
  // Runs for a cancelled or refused import too. It comes last because the path in first belongs to
  // the panel's list until then.
  panel->KOT_release_chosen_urls();
}

// The same import for a caller that already has a path: no panel, and no access calls around the
// hand-over.
void HK_Table_File_Transfer::HK_import_delimited_text_from_path(KOF_String *path) {
  if (transfer_text(path).empty()) return;
  const uint8_t changed =
      HK_hand_path_to_converter_preset(path, HK_Table_Importer::KOF_class_record(), HK_preset_for_path(path));
  if (changed == 1 && table_interface) {
    table_interface->HK_update_table();
    table_interface->HK_display_table();
  }
}

// ---- Binary table files ----

void HK_Table_File_Transfer::HK_save_binary_table() {
  // Binary saving keeps a directory of its own, copied into the panel on each run; target and
  // action are set once, at creation.
  if (!binary_save_panel) {
    binary_save_panel = static_cast<KOT_Save_Panel *>((new KOT_Save_Panel)->KOF_init());
    transfer_set_texts(binary_save_panel, "Save Table", "Save Binary Table Data");
    binary_save_panel->set_KOT_accessory_view(nullptr);
    binary_save_panel->set_KOT_completion_target(this);
    binary_save_panel->set_KOT_completion_action(KOF_selector_from_name("HK_binary_save_panel_did_end:"));
    transfer_allow(binary_save_panel, k_transfer_binary_extension);
  } else {
    binary_save_panel->KOT_reset_result_code();
  }
  transfer_copy(binary_save_panel->get_KOT_directory_path(), binary_save_directory);
  binary_save_panel->KOT_run_save_panel_for_window(window());
}

void HK_Table_File_Transfer::HK_binary_save_panel_did_end(ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Save_Panel *>(sender);
  if (!panel || panel->get_KOT_result_code() == 0) return;
  HK_write_binary_table_to_path(panel->get_KOT_chosen_path());
}

// Encodes the whole table in memory and only then touches the file. Answers 0 when there is no
// table, the path is empty or the write fails.
uint8_t HK_Table_File_Transfer::HK_write_binary_table_to_path(KOF_String *path) {
  HK_Table_Data_Source *table = table_interface ? table_interface->get_HK_table_data() : nullptr;
  if (!table || transfer_text(path).empty()) return 0;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  auto *options = dynamic_cast<KOT_Encoding_Options *>(facility ? facility->get_KOT_encoding_options() : nullptr);
  // The record is copied by value, and a document without encoding options gets the defaults for
  // the document kind. HK_read_binary_table_from_string builds its record the same way; keep the
  // two in step so that files are read under the options they were written with.
  const KOT_Encoding_Options_Record record =
      options ? *options->get_KOT_document_options() : KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, record));
  coder->KOT_encode_root_object(table);
  // The file is written whole to a temporary file and renamed into place.
  const uint8_t written = file->KOF_write_contents_from_string(coder->get_KOT_encoding());
  if (!written) KOF_console_printf("Cannot write encoding string to file:%s\n", transfer_text(path).c_str());
  return written;
}

void HK_Table_File_Transfer::HK_open_binary_table() {
  if (!binary_open_panel) {
    binary_open_panel = static_cast<KOT_Open_Panel *>((new KOT_Open_Panel)->KOF_init());
    transfer_set_texts(binary_open_panel, "Open Table", "Open Binary Table Data");
    binary_open_panel->set_KOT_allows_multiple_selection(0);
    binary_open_panel->KOT_set_completion_target_action(this, KOF_selector_from_name("HK_binary_open_panel_did_end:"));
    // Given only at creation, so a later change to binary_open_directory does not reach a panel
    // that already exists.
    transfer_copy(binary_open_panel->get_KOT_directory_path(), binary_open_directory);
    transfer_allow(binary_open_panel, k_transfer_binary_extension);
  }
  binary_open_panel->KOT_run_open_panel_for_window(window());
}

void HK_Table_File_Transfer::HK_binary_open_panel_did_end(ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(sender);
  if (!panel || panel->get_KOT_result_code() == 0) return;
  // Opening remembers its folder apart from saving, unlike the text transfers, which share one.
  transfer_copy(binary_open_directory, panel->get_KOT_chosen_directory());
  KOF_String_List *paths = panel->get_KOT_chosen_paths();
  KOF_String *first = paths && paths->length ? paths->elements[0] : nullptr;
  if (!transfer_text(first).empty()) HK_read_binary_table_from_path(first);
  // Must follow the read, since first points into the panel's list of paths.
  panel->KOT_release_chosen_urls();
}

// Loads the file into memory and leaves decoding to HK_read_binary_table_from_string. If the read
// brings in nothing, the zero length makes that method answer 0, so the one message below covers
// both cases.
uint8_t HK_Table_File_Transfer::HK_read_binary_table_from_path(KOF_String *path) {
  if (transfer_text(path).empty()) return 0;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(256));
  file->KOF_read_contents_into_string(bytes.get());
  const uint8_t read = HK_read_binary_table_from_string(bytes.get());
  if (!read) KOF_console_printf("Table file could not be decoded, the table is unchanged: %s\n", transfer_text(path).c_str());
  return read;
}

// Decodes the bytes twice: once into a scratch object to prove them, then into the live table. A 0
// is answered before the live table has been touched, so its contents are then as they were.
uint8_t HK_Table_File_Transfer::HK_read_binary_table_from_string(KOF_String *bytes) {
  HK_Table_Data_Source *table = table_interface ? table_interface->get_HK_table_data() : nullptr;
  if (!table || !bytes || !bytes->length) return 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  auto *options = dynamic_cast<KOT_Encoding_Options *>(facility ? facility->get_KOT_encoding_options() : nullptr);
  const KOT_Encoding_Options_Record record =
      options ? *options->get_KOT_document_options() : KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  ZQ_Class *own_class = table->get_KOF_class();
  // First into a scratch table: only an archive of the table's own class
  // that decodes whole may replace the contents.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> trial(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, record));
  // With null as the object to fill, the live table is not involved in this pass.
  ZQ_Root *scratch = trial->KOT_decode_root_object_of_class_from_string(nullptr, own_class, bytes);
  // The class must be identical; an archive whose root is a subclass of the table's class is
  // turned down as well.
  const bool decodes = scratch && scratch->get_KOF_class() == own_class;
  if (scratch && !decodes)
    KOF_console_printf("Table data repository was changed for some unknown reason while inline updating.\n");
  // Released whether or not it passed, as the trial served only as proof.
  ZQ_RELEASE(scratch);
  if (!decodes) return 0;
  // A fresh coder with the same record, so the second pass starts without state from the trial.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, record));
  // Clearing and refilling happen inside one edit access, and the access is closed before the
  // table is updated and displayed.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  // The decode takes a reference of the object handed in and answers one.
  table->KOF_retain();
  // The table object stays the same and only its contents change, so other holders keep a valid
  // pointer. For the count, a table held once goes to 2 with the retain, comes back as the answer,
  // and returns to 1 with the release below.
  ZQ_Root *answer = coder->KOT_decode_root_object_from_string(table, bytes);
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  if (answer != table)
    KOF_console_printf("Table data repository was changed for some unknown reason while inline updating.\n");
  ZQ_RELEASE(answer);
  // The refresh is done here, so callers of the binary read do not repeat it as the text import
  // callers must.
  if (table_interface) {
    table_interface->HK_update_table();
    table_interface->HK_display_table();
  }
  return 1;
}

// ---- Accessors ----

void HK_Table_File_Transfer::set_HK_text_save_panel(KOT_Save_Panel *value) { transfer_keep(text_save_panel, value); }
// A panel set here is shown as it is: the import configures only a panel it creates, so this one
// must bring its own completion target, action and file types.
void HK_Table_File_Transfer::set_HK_text_open_panel(KOT_Open_Panel *value) { transfer_keep(text_open_panel, value); }
void HK_Table_File_Transfer::set_HK_binary_save_panel(KOT_Save_Panel *value) { transfer_keep(binary_save_panel, value); }
void HK_Table_File_Transfer::set_HK_binary_open_panel(KOT_Open_Panel *value) { transfer_keep(binary_open_panel, value); }
// Copies the characters into the existing string rather than keeping the caller's object; null
// clears the directory.
void HK_Table_File_Transfer::set_HK_text_directory(KOF_String *value) { transfer_copy(text_directory, value); }
void HK_Table_File_Transfer::set_HK_binary_save_directory(KOF_String *value) { transfer_copy(binary_save_directory, value); }
void HK_Table_File_Transfer::set_HK_binary_open_directory(KOF_String *value) { transfer_copy(binary_open_directory, value); }

// Acts in phase 1 alone and ignores other phases. The record is not used here; the call is made
// for its effect.
extern "C" void HK_table_file_transfer_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Table_File_Transfer::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_File_Transfer, ZQ_Root, {}, {})

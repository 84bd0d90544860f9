/*
 * Runs the tool sheets of the chart tasks: choosing a task, editing a task, project or skin, help,
 * info, the project list and the root folder. A controller typically fills its controls in
 * EX_update_fields, reacts to their actions, and ends in EX_done, where end_sheet comes after any
 * saving. State held by the manager is fetched by getter name through ex_tools_ask, which answers
 * null where the getter is lacking. Two flows span several events: a skin fetch finishes in
 * EX_fetch_ended, and picking a root folder closes the sheet, runs an open panel and then brings
 * the sheet back.
 */
#include "tasks/windows/ex_tools.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/ui/zqp_run_loop.h"
#include "platform/web/zqp_web_view.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_root_directory_preferences.h"
#include "tasks/internal/ex_text.h"
#include "tasks/preferences/ex_skin.h"
#include "tasks/project/ex_project.h"
#include "tasks/salutation/ex_about_ui.h"
#include "tasks/windows/ex_data_tools.h"
#include "tasks/windows/ex_tool_controls.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/online/kot_online_addresses.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

constexpr char k_ex_tools_bundle[] = "Quorvel_Chart_Tasks";
// Stands for "no project selected". has_selection treats an index at or past the project count as
// no selection, so this value works as long as the list is shorter than it.
constexpr uint32_t k_ex_tools_no_project = 999999;
// The wait between attempts to reopen the root folder sheet while the main window still has
// another sheet attached.
constexpr double k_ex_tools_retry_delay = 0.1;
// The inner quotation marks are part of the shown text, so the phrase reads differently from a
// real folder path.
constexpr char k_ex_tools_default_folder_text[] = "\"Default Root Folder\"";

// The map is built on first use, so it does not depend on the order in which static objects are
// set up. Its three keys are the full set, because EX_set_help_setting changes existing entries
// and adds none.
std::map<std::string, std::string> &ex_help_settings() {
  static std::map<std::string, std::string> settings = {
      {"web_site", "https://www.example.com/"},
      {"manual", "https://www.example.com/manual/"},
      {"support_address", ""},
  };
  return settings;
}

// An operation of the manager that answers an object.
ZQ_Root *ex_tools_ask(ZQ_Root *receiver, const char *selector) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  // The signature is checked before the call because invoke writes its result through an untyped
  // pointer. A getter that answers a number, for instance, must not write into an object pointer,
  // and one that expects arguments would get none.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(receiver, nullptr, &result);
  return result;
}

// Null when the manager lacks the getter as well as when the answer is not a KOI_Window, so
// callers test the window before they attach a sheet to it.
KOI_Window *ex_tools_main_window(ZQ_Root *manager) {
  return dynamic_cast<KOI_Window *>(ex_tools_ask(manager, "get_EX_main_window"));
}

bool ex_tools_open(const std::string &address) {
  ZQ_Ref<KOF_String> text(KOF_new_string(address));
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(text.get()) != 0;
}

// Mail to the support address: the tools' own setting, else the suite's
// where a deployment set one; without either, nothing is composed.
void ex_tools_email_support() {
  std::string address = EX_help_setting("support_address");
  if (address.empty()) {
    ZQ_Ref<KOF_String> suite(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
    if (suite) address = KOF_text(suite.get());
  }
  if (address.empty()) return;
  // Subject and body are already percent-encoded (%20 is a space, %0A a line break), so new
  // wording has to be written the same way.
  ex_tools_open(std::string("mailto:") + address +
                "?subject=Technical%20Support&body=Dear%20ZQI%20Technical%20Support,%0A%0A"
                "I%20have%20the%20following%20improvement%20suggestion:%20");
}

// A web view in the placeholder's place (its frame, mask and superview).
KOI_View *ex_tools_web_view_for(KOI_View *placeholder) {
  if (!placeholder) return nullptr;
  // A view that is already a web view is handed back as it is, so a repeated EX_initialize does
  // not replace it again.
  if (dynamic_cast<KOT_Web_View *>(placeholder)) return placeholder;
  // A placeholder outside any view has no place to be taken.
  KOI_View *superview = placeholder->get_KOI_superview();
  if (!superview) return placeholder;
  auto *web = static_cast<KOT_Web_View *>((new KOT_Web_View)->KOI_init_with_frame(placeholder->get_KOI_frame()));
  web->set_KOI_auto_resizing_mask(placeholder->get_KOI_auto_resizing_mask());
  // Frame and mask are copied before this step, because the superview may hold the last reference
  // to the placeholder. Callers must store the returned view in place of the old pointer for the
  // same reason.
  superview->KOI_replace_subview_with(placeholder, web);
  web->KOF_release();  // the superview keeps it
  return web;
}

// Loads the chart tasks' HTML page of that name in the folder into the
// web view, with its folder as base address; nothing when it is missing.
void ex_tools_load_page(KOI_View *view, const std::string &name, const std::string &folder) {
  auto *web = dynamic_cast<KOT_Web_View *>(view);
  if (!web || !web->get_KOT_platform_view() || name.empty()) return;
  const std::string bundle = ZQP_bundle_path(k_ex_tools_bundle);
  // A missing bundle gives an empty path, which the next test treats like a missing page.
  const std::string path = bundle.empty() ? std::string() : ZQP_bundle_path_for_resource(bundle, name, "html", folder);
  if (path.empty()) return;
  // Binary mode keeps the bytes as they are in the file, without conversion of line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::ostringstream html;
  html << in.rdbuf();
  ZQ_Ref<KOF_String> text(KOF_new_string(html.str()));
  web->set_KOT_html_string(text.get());
  ZQP_web_view_load_html(web->get_KOT_platform_view(), html.str(), "file://" + path.substr(0, path.rfind('/') + 1));
}

KOF_String *ex_tools_chapter(const char *text) { return EX_data_key(text); }

void ex_tools_register_table_view() {
  static std::once_flag once;
  std::call_once(once, [] { KOT_register_layout_view_class(EX_Table_View::KOF_class_record()); });
}

}  // namespace

// The pointer leads into the stored string, so it holds good until that setting is next changed;
// copy the text to keep it longer. A null or unknown name answers an empty string, not null.
const char *EX_help_setting(const char *name) {
  auto &settings = ex_help_settings();
  auto found = name ? settings.find(name) : settings.end();
  return found == settings.end() ? "" : found->second.c_str();
}

// Unknown names are ignored. A null value empties the setting, and for "support_address" that
// brings the suite's address into use in ex_tools_email_support.
void EX_set_help_setting(const char *name, const char *value) {
  auto &settings = ex_help_settings();
  auto found = name ? settings.find(name) : settings.end();
  if (found != settings.end()) found->second = value ? value : "";
}

// Both ways of renaming a project, in the project sheet and in the project list, go through this
// test before a name is stored.
bool EX_is_valid_project_name(const std::string &name) { return KOF_is_confined_name(name); }

// Sets one entry in the dictionary that the user defaults keep under the task class's key. The
// dictionary is read, changed and written back as a whole, so its other entries survive: with a=1
// stored, writing b=2 leaves a=1 and b=2.
void EX_write_task_default(ZQ_Class *task_class, const char *entry, const std::string &text) {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  KOF_User_Defaults *defaults = preferences ? preferences->get_KOF_defaults() : nullptr;
  KOF_String *key = EX_task_class_text(task_class, "EX_task_key");
  if (!defaults || !key || !entry) return;
  const std::string name = KOF_text(key);
  KOF_Defaults_Value dictionary;
  std::vector<KOF_Defaults_Entry> entries;
  // With no stored value, or one that is not a dictionary, the entries start empty and the write
  // below puts a new dictionary in its place.
  if (defaults->ZQ_value_for_key(name, dictionary) && dictionary.kind == KOF_Defaults_Value::k_dictionary)
    entries = dictionary.entries;
  bool replaced = false;
  // The loop runs on after a match, so if the name occurs twice both entries get the new text and
  // neither keeps an old value.
  for (KOF_Defaults_Entry &e : entries)
    if (e.first == entry) {
      e.second = KOF_Defaults_Value::string(text);
      replaced = true;
    }
  if (!replaced) entries.push_back(KOF_Defaults_Entry{entry, KOF_Defaults_Value::string(text)});
  // The entries are moved into the new value, so the vector must not be read after this line.
  defaults->ZQ_set_object_for_key(KOF_Defaults_Value::dictionary(std::move(entries)), name);
}

// ---------------------------------------------------------------------------
// EX_Table_View

ZQ_DEFINE_CLASS(EX_Table_View, KOI_View, {}, {})

EX_Table_View *EX_Table_View::KOF_init() {
  KOI_View::KOF_init();
  // Row 0 is a real row, so "nothing selected" needs its own marker from the start.
  selected_row = EX_NO_ROW;
  return this;
}

void EX_Table_View::EX_reload_data() {
  rows = 0;
  // The row count comes from this one controller class; with another data source, or none, the
  // table has no rows.
  if (auto *tool = dynamic_cast<EX_Main_Preferences_View_Controller *>(data_source))
    rows = tool->numberOfRowsInTableView(this);
  // The selection is dropped when its row is gone: with row 2 selected, a reload from three rows
  // to two clears it. The delegate is not told, because its handler calls EX_update_fields, which
  // would reload the table again from within this reload.
  if (selected_row != EX_NO_ROW && selected_row >= rows) selected_row = EX_NO_ROW;
  KOI_display();
}

KOF_String *EX_Table_View::EX_text_at_row(uint32_t row) {
  auto *tool = dynamic_cast<EX_Main_Preferences_View_Controller *>(data_source);
  // The row is checked against the count from the last EX_reload_data, so rows added since then
  // read as empty until the next reload.
  KOF_String *text = tool && row < rows ? tool->EX_object_value_for_row(row) : nullptr;
  return text ? text : ex_autoreleased_string("");
}

void EX_Table_View::EX_select_row(uint32_t row) {
  // A row past the end clears the selection instead of being stored. The delegate is told in both
  // cases, even when the selection stays the same.
  selected_row = row < rows ? row : EX_NO_ROW;
  if (auto *tool = dynamic_cast<EX_Main_Preferences_View_Controller *>(delegate)) tool->tableViewSelectionDidChange(this);
}

// ---------------------------------------------------------------------------
// EX_Selector_View_Controller

ZQ_DEFINE_CLASS(EX_Selector_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Selector_View_Controller::EX_tool_manual_chapter_path() {
  // The static keeps the key from the first call, so later calls return the same object without
  // asking for it again. The other tools' chapter paths work alike.
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Tasks/index.html");
  return path;
}

EX_Selector_View_Controller *EX_Selector_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

EX_Selector_View_Controller::~EX_Selector_View_Controller() {
  // Gives back the references that EX_initialize took for the cell images.
  for (ZQ_Root *image : cell_images) image->KOF_release();
}

// Gives the task classes one cell each, in class order, turns off the cells left over, and then
// selects the task used last.
void EX_Selector_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  auto *matrix = dynamic_cast<KOI_Matrix *>(EX_selection_matrix);
  if (!matrix) return;
  // A grid the interface file left empty gets three rows of four cells.
  if (auto *native = dynamic_cast<KOT_Native_Matrix *>(matrix))
    if (native->get_KOI_2D_length().index_1 == 0) native->KOT_make_cells_rows_columns(3, 4);
  const KOI_2D_Index size = matrix->get_KOI_2D_length();
  // The column count is used as a divisor below, so an empty grid counts as one column wide.
  const uint32_t columns = size.index_2 ? size.index_2 : 1;
  const uint32_t n = size.index_1 * size.index_2;
  EX_Image_From_Book *images = EX_Image_From_Book::EX_shared();
  uint32_t filled = 0;
  auto cell_at = [&](uint32_t i) {
    // Cells are numbered row by row: with four columns, cell 6 lies in row 6 / 4 = 1 and column 6
    // % 4 = 2.
    return dynamic_cast<KOI_Cell *>(matrix->KOI_entry_at_2D_index({i / columns, i % columns}));
  };
  for (uint32_t i = 0; i < n; ++i) {
    ZQ_Class *task_class = EX_Project::EX_task_class_at_index(i);
    // The first index without a class ends the list, so task classes must be numbered without
    // gaps.
    if (!task_class) break;
    KOI_Cell *cell = cell_at(i);
    if (!cell) break;
    KOF_String *image_name = EX_task_class_text(task_class, "EX_selection_image_name");
    if (KOI_Image *image = images && image_name ? images->EX_image_from_document_name(image_name) : nullptr) {
      // The controller takes its own reference, recorded in cell_images so that the destructor can
      // return it.
      image->KOF_retain();
      cell_images.push_back(image);
      cell->set_KOI_image(image);
    }
    // The tag carries the task class index; EX_forward_task reads it back to find out which task
    // was chosen.
    cell->set_KOI_tag(i);
    cell->set_KOI_target(this);
    cell->set_KOI_action(ZQ_SEL("EX_forward_task:"));
    cell->set_KOI_is_enabled(1);
    if (KOF_String *title = EX_task_class_text(task_class, "EX_display_title")) {
      const std::string text = KOF_text(title);
      ZQ_Ref<KOF_Widestring> wide(static_cast<KOF_Widestring *>(
          (new KOF_Widestring)->KOF_init_with_characters_length(text.data(), static_cast<uint32_t>(text.size()))));
      matrix->KOI_update_tool_tip_widestring_for_entry_at_2D_index(wide.get(), {i / columns, i % columns});
    }
    // Counted only once a cell is fully set up, so after an early break the next loop starts at
    // the first cell that has no task.
    filled = i + 1;
  }
  for (uint32_t i = filled; i < n; ++i) {
    KOI_Cell *cell = cell_at(i);
    if (!cell) continue;
    cell->set_KOI_tag(i);
    cell->set_KOI_is_enabled(0);
    cell->set_KOI_image(nullptr);
    // Leftover cells stay in the grid, disabled and without an image, and native ones are made
    // transparent as well.
    if (auto *native = dynamic_cast<KOT_Native_Button_Cell *>(cell)) native->native.transparent = true;
  }
  // With no task cell there is nothing to select, and the clamp below would compute filled - 1
  // from 0.
  if (!filled) return;
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  const int32_t stored = preferences ? preferences->KOF_integer_for_key(EX_data_key("EX_view_controller_index")) : 0;
  // The stored index may not fit the present list, so it is clamped to it: with five filled cells,
  // 9 becomes 4 and -1 becomes 0.
  const uint32_t chosen = stored < 0 ? 0 : static_cast<uint32_t>(stored) >= filled ? filled - 1 : static_cast<uint32_t>(stored);
  matrix->KOI_select_entry_at_2D_index({chosen / columns, chosen % columns});
}

// Goes from the selected cell's tag to a task class, and from there to the project's controller
// for that class. If any link is missing the sheet stays open and nothing changes.
void EX_Selector_View_Controller::EX_forward_task(ZQ_Root *) {
  auto *matrix = dynamic_cast<KOI_Matrix *>(EX_selection_matrix);
  auto *cell = matrix ? dynamic_cast<KOI_Cell *>(matrix->KOI_selected_entry()) : nullptr;
  if (!cell) return;
  const uint32_t index = cell->get_KOI_tag();
  EX_Chart_Task_View_Controller *current = EX_tool_task_of_manager(EX_manager());
  EX_Project *project = current ? current->get_EX_project() : nullptr;
  // Without a current chart task, or when that task has no project, the project is asked of the
  // manager.
  if (!project) project = dynamic_cast<EX_Project *>(ex_tools_ask(EX_manager(), "get_EX_project"));
  ZQ_Root *task = project ? project->EX_task_controller_with_class(EX_Project::EX_task_class_at_index(index)) : nullptr;
  auto *controller = dynamic_cast<EX_Task_View_Controller *>(task);
  if (!controller) return;
  // Closing the sheet may drop the last reference to this controller, yet the lines after EX_done
  // still call EX_manager(). This reference keeps the object alive until the method returns.
  ZQ_Ref<EX_Selector_View_Controller> keep(ZQ_Ref<EX_Selector_View_Controller>::retaining(this));
  // The sheet is ended before the manager is told to switch, so the new task does not arrive under
  // an open sheet.
  EX_done(nullptr);
  if (auto *preferences = dynamic_cast<EX_Project_Preferences *>(project->get_EX_project_preferences()))
    preferences->EX_update_with_saved_project_controller(controller);
  if (ZQ_Root *manager = EX_manager()) {
    const ZQ_Selector update = ZQ_SEL("EX_update_to_controller:");
    if (manager->get_KOF_class()->KOF_instances_respond_to_selector(update))
      manager->KOF_perform_selector_with_object(update, controller);
  }
  // Remembered so that EX_initialize can preselect this task when the tool is next set up.
  if (KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences())
    preferences->KOF_set_integer_for_key(static_cast<int32_t>(index), EX_data_key("EX_view_controller_index"));
}

// ---------------------------------------------------------------------------
// EX_Chart_Task_Edit_View_Controller

namespace {
const ZQ_Method_Entry k_ex_task_edit_methods[] = {
    ZQ_METHOD("controlTextDidEndEditing:", &EX_Chart_Task_Edit_View_Controller::controlTextDidEndEditing),
};

int32_t ex_tools_orientation_type(ZQ_Class *cls) {
  const ZQ_Method_Entry *entry =
      cls ? cls->KOF_class_method_for_selector(ZQ_SEL("get_EX_splitview_orientation_type")) : nullptr;
  // The result is written into an int32_t, so a method of any other result type is refused. 0 lies
  // outside the range 2 to 5 that EX_update_fields accepts, and so reads as "no arrangement to
  // choose".
  if (!entry || entry->argument_count() != 0 || entry->result_type() != 'i') return 0;
  int32_t type = 0;
  // This is a class method, so no receiver is passed.
  entry->invoke(nullptr, nullptr, &type);
  return type;
}
}  // namespace

ZQ_DEFINE_CLASS(EX_Chart_Task_Edit_View_Controller, EX_Tool_View_Controller, k_ex_task_edit_methods, {})

KOF_String *EX_Chart_Task_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/TaskEdit/index.html");
  return path;
}

EX_Chart_Task_Edit_View_Controller *EX_Chart_Task_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

namespace {
// The order is tied to the stored values: items 0 to 3 stand for orientation types 2 to 5.
// Reordering the titles would change what a saved value means.
const char *const k_ex_arrangement_titles[] = {"Table Above Graph", "Graph Above Table", "Table Left Of Graph",
                                               "Graph Left Of Table"};
// Items 0 and 1 stand for the element types 1 and 2; type 0 has no item and disables the pop-up.
const char *const k_ex_element_titles[] = {"One Point Per Cell", "One Number Per Cell"};
}  // namespace

void EX_Chart_Task_Edit_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  // Filled after the base class has initialized; a pop-up that already has items from the
  // interface file keeps them.
  ex_tool_fill_pop_up(EX_splitview_orientation_type_pub, k_ex_arrangement_titles, 4);
  ex_tool_fill_pop_up(EX_table_element_type_pub, k_ex_element_titles, 2);
}

void EX_Chart_Task_Edit_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  if (!task) return;
  const int32_t type = ex_tools_orientation_type(task->get_KOF_class());
  // Types 2 to 5 map to items by subtracting 2, so type 4 selects item 2, "Table Left Of Graph".
  // For any other type the pop-up is disabled and shows its first item.
  const bool arranged = type >= 2 && type <= 5;
  ex_tool_set_enabled(EX_splitview_orientation_type_pub, arranged);
  ex_tool_select(EX_splitview_orientation_type_pub, arranged ? static_cast<uint32_t>(type - 2) : 0);
  const uint32_t element = task->EX_table_element_type();
  ex_tool_set_enabled(EX_table_element_type_pub, element != 0);
  ex_tool_select(EX_table_element_type_pub, element == 2 ? 1 : 0);
}

void EX_Chart_Task_Edit_View_Controller::EX_update_splitview_orientation_type(ZQ_Root *) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  if (!task) return;
  const uint32_t item = ex_tool_selected(EX_splitview_orientation_type_pub);
  // The reverse of the mapping in EX_update_fields: item 3 becomes type 5, while item 0 and any
  // unexpected index become type 2.
  const int32_t value = item >= 1 && item <= 3 ? static_cast<int32_t>(item) + 2 : 2;
  // Stored before the split view is set up again, so a setup that reads the default finds the new
  // choice. The value belongs to the task's class, not to this one task object.
  EX_write_task_default(task->get_KOF_class(), "splitview_orientation_type", std::to_string(value));
  task->EX_initialize_splitview();
}

void EX_Chart_Task_Edit_View_Controller::EX_update_table_element_type(ZQ_Root *) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  // A task whose element type is 0 offers no choice, so neither the default nor the table is
  // touched.
  if (!task || task->EX_table_element_type() == 0) return;
  const uint32_t value = ex_tool_selected(EX_table_element_type_pub) == 1 ? 2 : 1;
  EX_write_task_default(task->get_KOF_class(), "table_element_type", std::to_string(value));
  // The task takes on the new type before it rebuilds from its data, so the refreshed table
  // already uses the new layout.
  task->EX_update_for_new_table_element_type(value);
  task->EX_update_from_data();
}

void EX_Chart_Task_Edit_View_Controller::controlTextDidEndEditing(ZQ_Root *) {}

// ---------------------------------------------------------------------------
// EX_Project_Edit_View_Controller

namespace {
const ZQ_Method_Entry k_ex_project_edit_methods[] = {
    ZQ_METHOD("controlTextDidChange:", &EX_Project_Edit_View_Controller::controlTextDidChange),
    ZQ_METHOD("textDidChange:", &EX_Project_Edit_View_Controller::textDidChange),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Project_Edit_View_Controller, EX_Tool_View_Controller, k_ex_project_edit_methods, {})

KOF_String *EX_Project_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Project/index.html");
  return path;
}

EX_Project_Edit_View_Controller *EX_Project_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

// The controller holds its own reference to the project, which the destructor releases.
void EX_Project_Edit_View_Controller::setEX_project(EX_Project *value) { ZQ_assign_retained(project, value); }

EX_Project_Edit_View_Controller::~EX_Project_Edit_View_Controller() { ZQ_RELEASE(project); }

void EX_Project_Edit_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  auto *preferences = project ? dynamic_cast<EX_Project_Preferences *>(project->get_EX_project_preferences()) : nullptr;
  if (!preferences) return;
  // A project without a name reads as empty text, since KOF_text is called only on a string that
  // exists.
  const std::string name = preferences->get_EX_short_name() ? KOF_text(preferences->get_EX_short_name()) : "";
  ex_tool_set_text(EX_short_name_text_field, name);
  // The project called "Default" keeps its name; its description and notes can still be edited.
  ex_tool_set_enabled(EX_short_name_text_field, name != "Default");
  ex_tool_set_text(EX_description_text_field,
                   preferences->get_EX_description() ? KOF_text(preferences->get_EX_description()) : "");
  ex_tool_set_text(EX_notes_text_view, preferences->get_EX_notes() ? KOF_text(preferences->get_EX_notes()) : "");
}

// Typing just marks the sheet as changed. The texts are read from the controls in one go when
// EX_done calls EX_update_preferences.
void EX_Project_Edit_View_Controller::controlTextDidChange(ZQ_Root *) { EX_did_modify_preferences = 1; }
void EX_Project_Edit_View_Controller::textDidChange(ZQ_Root *) { EX_did_modify_preferences = 1; }

void EX_Project_Edit_View_Controller::EX_update_preferences() {
  auto *preferences = project ? dynamic_cast<EX_Project_Preferences *>(project->get_EX_project_preferences()) : nullptr;
  if (!preferences) return;
  auto *main = dynamic_cast<EX_Main_Preferences *>(ex_tools_ask(EX_manager(), "get_EX_main_preferences"));
  const std::string name = ex_tool_text(EX_short_name_text_field);
  const std::string old = preferences->get_EX_short_name() ? KOF_text(preferences->get_EX_short_name()) : "";
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  // A new name is taken over only if it is not blank, differs from the old one, is valid and is
  // not used by another project. Otherwise the old name stays without a message, while description
  // and notes below are still stored.
  if (!name.empty() && name != old && EX_is_valid_project_name(name) && main &&
      main->EX_is_unique_project_short_name(text.get())) {
    // The name is kept in two places, the project list and the project's own preferences, and both
    // must change together. The list's current entry is taken to be the one for this project.
    if (EX_Project_Reference *reference = main->EX_current_project_reference())
      if (reference->get_EX_short_name()) ex_set_string(reference->get_EX_short_name(), name);
    if (preferences->get_EX_short_name())
      ex_set_string(preferences->get_EX_short_name(), name);
    else
      preferences->setEX_short_name(text.get());
  }
  ZQ_Ref<KOF_String> description(KOF_new_string(ex_tool_text(EX_description_text_field)));
  preferences->setEX_description(description.get());
  ZQ_Ref<KOF_String> notes(KOF_new_string(ex_tool_text(EX_notes_text_view)));
  preferences->setEX_notes(notes.get());
  // Sent last, so that a header drawn from the preferences shows the new texts.
  ex_tool_send(EX_manager(), "EX_update_project_header");
}

void EX_Project_Edit_View_Controller::EX_done(ZQ_Root *) {
  // An untouched sheet closes without writing any file.
  if (EX_did_modify_preferences) {
    EX_did_modify_preferences = 0;
    EX_update_preferences();
    // Two files are saved because a rename changes both the project's preferences and the main
    // list. Both saves follow EX_update_preferences, which moves the texts out of the controls.
    if (auto *preferences =
            project ? dynamic_cast<EX_Project_Preferences *>(project->get_EX_project_preferences()) : nullptr)
      preferences->EX_save_to_file();
    if (auto *main = dynamic_cast<EX_Main_Preferences *>(ex_tools_ask(EX_manager(), "get_EX_main_preferences")))
      main->EX_save_to_file();
  }
  end_sheet();
}

// ---------------------------------------------------------------------------
// EX_Graph_Edit_View_Controller

namespace {
const ZQ_Method_Entry k_ex_graph_edit_methods[] = {
    ZQ_METHOD("controlTextDidEndEditing:", &EX_Graph_Edit_View_Controller::controlTextDidEndEditing),
};

// These two values select the template in this controller's methods and are also handed to the
// skin as its fetch type.
constexpr uint32_t k_ex_skin_primary = 1;
constexpr uint32_t k_ex_skin_color_table = 2;

// Percent-encodes what a URL path may not hold as it stands.
std::string ex_tools_path_encoded(const std::string &text) {
  static const char *const allowed = "-._~!$&'()*+,;=:@/";
  static const char *const hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: isalnum needs a value that is not negative, and the shift
  // below must give an index from 0 to 15.
  for (unsigned char c : text) {
    // The test for zero is needed because strchr also finds the string's end mark, which would let
    // a zero byte through as allowed.
    if (std::isalnum(c) || (c && std::strchr(allowed, c))) {
      out += static_cast<char>(c);
    } else {
      // The byte becomes two hexadecimal digits: a space, 0x20, becomes "%20". A percent sign is
      // encoded too, as "%25", so text that is already encoded must be decoded before it passes
      // through here.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Removes percent escapes ("%" not followed by two hexadecimal digits is
// kept as it stands).
std::string ex_tools_path_decoded(const std::string &text) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so "%4" at the very end is kept as it stands.
    if (text[i] == '%' && i + 2 < text.size() && value(text[i + 1]) >= 0 &&
        value(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The index then skips the two digits, and the
      // loop's own step passes the percent sign.
      out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

ZQ_DEFINE_CLASS(EX_Graph_Edit_View_Controller, EX_Tool_View_Controller, k_ex_graph_edit_methods, {})

KOF_String *EX_Graph_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Skins/index.html");
  return path;
}

EX_Graph_Edit_View_Controller *EX_Graph_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

// This tool's manager is a graph controller, whereas the other tools ask theirs for things like
// the main window. EX_forward climbs from the graph to its task to reach the interface manager.
EX_Graph_View_Controller *EX_Graph_Edit_View_Controller::EX_graph() {
  return dynamic_cast<EX_Graph_View_Controller *>(EX_manager());
}

EX_Skin *EX_Graph_Edit_View_Controller::EX_skin() {
  EX_Graph_View_Controller *graph = EX_graph();
  return graph ? graph->get_EX_skin() : nullptr;
}

void EX_Graph_Edit_View_Controller::EX_update_from_skin() {
  // The fields are about to match the skin, so nothing counts as modified from here on.
  EX_did_modify_skin = 0;
  EX_Skin *skin = EX_skin();
  const std::string primary = skin && skin->get_EX_primary_url_string() ? KOF_text(skin->get_EX_primary_url_string()) : "";
  const std::string colours =
      skin && skin->get_EX_color_table_url_string() ? KOF_text(skin->get_EX_color_table_url_string()) : "";
  // The skin holds encoded addresses and the fields show decoded ones. Decoding here and encoding
  // on the way back keeps a space from turning into "%2520" after a round trip.
  ex_tool_set_text(EX_primary_url_text_field, ex_tools_path_decoded(primary));
  ex_tool_set_text(EX_color_table_url_text_field, ex_tools_path_decoded(colours));
  ex_tool_set_text(EX_fetch_log_text_view, "");
}

void EX_Graph_Edit_View_Controller::EX_update_fields() { EX_Tool_View_Controller::EX_update_fields(); }

// Removes one custom template together with its address. False means there was no skin or no
// custom template, which tells fetch_template that the graph needs no refresh.
bool EX_Graph_Edit_View_Controller::drop_template(uint32_t type) {
  EX_Skin *skin = EX_skin();
  if (!skin) return false;
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  if (type == k_ex_skin_primary) {
    if (!skin->get_EX_primary_template_name()) return false;
    skin->EX_reset_primary_template_name();
    skin->setEX_primary_url_string(empty.get());
    ex_tool_set_text(EX_fetch_log_text_view, "The custom primary template (skin) was removed.");
  } else {
    if (!skin->get_EX_color_table_template_name()) return false;
    skin->EX_reset_color_table_template_name();
    skin->setEX_color_table_url_string(empty.get());
    ex_tool_set_text(EX_fetch_log_text_view, "The custom color table template (skin) was removed.");
  }
  // EX_update_from_fetch does nothing without this flag, and EX_done uses it to decide whether to
  // save.
  EX_did_modify_skin = 1;
  return true;
}

void EX_Graph_Edit_View_Controller::EX_update_primary_url(ZQ_Root *) {
  // Just an emptied field acts at once, by removing the template. An address that was typed in
  // waits for the fetch action.
  if (ex_tool_text(EX_primary_url_text_field).empty()) drop_template(k_ex_skin_primary);
}

void EX_Graph_Edit_View_Controller::EX_update_color_table_url(ZQ_Root *) {
  if (ex_tool_text(EX_color_table_url_text_field).empty()) drop_template(k_ex_skin_color_table);
}

void EX_Graph_Edit_View_Controller::fetch_template(uint32_t type) {
  EX_Skin *skin = EX_skin();
  if (!skin) return;
  ZQ_Root *field = type == k_ex_skin_primary ? EX_primary_url_text_field : EX_color_table_url_text_field;
  const std::string text = ex_tool_text(field);
  if (text.empty()) {
    // Fetching with an empty address means going back to the built-in look: the template is
    // removed and, if there was one, the skin is saved and the graph redrawn straight away.
    if (drop_template(type)) EX_update_from_fetch();
    return;
  }
  ZQ_Ref<KOF_String> url(KOF_new_string(ex_tools_path_encoded(text)));
  if (type == k_ex_skin_primary)
    skin->setEX_primary_url_string(url.get());
  else
    skin->setEX_color_table_url_string(url.get());
  // EX_fetch_ended reads this type again to word its message, so it has to be set before the fetch
  // starts.
  skin->setEX_fetch_type(type);
  ex_tool_spin(type == k_ex_skin_primary ? EX_fetch_primary_template_spinner : EX_fetch_color_table_template_spinner,
               true);
  // Replaces the old log before the fetch starts, so lines added by EX_append_log_string follow
  // this one.
  ex_tool_set_text(EX_fetch_log_text_view, "Performing Fetch.");
  // The skin must know its controller before the fetch begins, or a quick result would have nobody
  // to report to. EX_fetch_ended removes the link again.
  skin->setEX_fetch_controller(this);
  skin->EX_perform_fetch();
}

void EX_Graph_Edit_View_Controller::EX_fetch_primary_template(ZQ_Root *) { fetch_template(k_ex_skin_primary); }
void EX_Graph_Edit_View_Controller::EX_fetch_color_table_template(ZQ_Root *) { fetch_template(k_ex_skin_color_table); }

void EX_Graph_Edit_View_Controller::EX_append_log_string(KOF_String *line) {
  // The view's whole text is read, extended and set anew. A null line adds an empty one.
  ex_tool_set_text(EX_fetch_log_text_view,
                   ex_tool_text(EX_fetch_log_text_view) + "\n" + (line ? KOF_text(line) : std::string()));
}

void EX_Graph_Edit_View_Controller::EX_fetch_ended() {
  // Both spinners are stopped, whichever fetch was running, so the type need not be looked up
  // first.
  ex_tool_spin(EX_fetch_primary_template_spinner, false);
  ex_tool_spin(EX_fetch_color_table_template_spinner, false);
  EX_did_modify_skin = 1;
  EX_Skin *skin = EX_skin();
  if (!skin) return;
  // The link set by fetch_template is cut before the status is looked at, so it goes away after a
  // failed fetch too.
  skin->setEX_fetch_controller(nullptr);
  // A status other than 0 leaves the graph as it is. The modified flag stays set, so EX_done still
  // saves the addresses from the fields.
  if (skin->get_EX_fetch_status_code() != 0) return;
  ZQ_Ref<KOF_String> line(KOF_new_string(skin->get_EX_fetch_type() == k_ex_skin_color_table
                                               ? "Updated color table template"
                                               : "Updated primary template"));
  EX_append_log_string(line.get());
  EX_update_from_fetch();
}

void EX_Graph_Edit_View_Controller::EX_update_from_fetch() {
  if (!EX_did_modify_skin) return;
  // Cleared here because EX_update_skin saves right away; EX_done then has nothing left to write
  // unless something changes again.
  EX_did_modify_skin = 0;
  EX_update_skin();
  EX_update_graph();
}

void EX_Graph_Edit_View_Controller::EX_update_skin() {
  EX_Skin *skin = EX_skin();
  if (!skin) return;
  // Both addresses are taken from the fields, whichever was fetched, so an address that was typed
  // but not fetched is saved along with the other.
  ZQ_Ref<KOF_String> primary(KOF_new_string(ex_tools_path_encoded(ex_tool_text(EX_primary_url_text_field))));
  ZQ_Ref<KOF_String> colours(KOF_new_string(ex_tools_path_encoded(ex_tool_text(EX_color_table_url_text_field))));
  skin->setEX_primary_url_string(primary.get());
  skin->setEX_color_table_url_string(colours.get());
  skin->EX_save_to_file();
}

void EX_Graph_Edit_View_Controller::EX_update_graph() {
  EX_Graph_View_Controller *graph = EX_graph();
  if (!graph) return;
  // Set before the redraw, so that the graph can tell that its template is a new one and not just
  // its data.
  graph->setEX_template_did_change(1);
  graph->EX_update_graph();
}

void EX_Graph_Edit_View_Controller::EX_forward() {
  EX_Graph_View_Controller *graph = EX_graph();
  EX_Chart_Task_View_Controller *task = graph ? graph->EX_manager() : nullptr;
  ZQ_Root *interface_manager = task ? task->get_EX_user_interface_manager() : nullptr;
  // Sent before the panel is loaded and shown, to let the interface manager get ready for the
  // sheet. It has no effect if the manager does not answer it.
  ex_tool_send(interface_manager, "EX_prepare_for_modal_session");
  EX_start_loading();
  KOI_Window *window = ex_tools_main_window(interface_manager);
  // Stored even when null; the test below then leaves the sheet unopened.
  EX_master_window = window;
  if (window && EX_main_window)
    window->KOI_begin_sheet_target_action_context(EX_main_window, this, ZQ_SEL("EX_sheet_did_end:"), nullptr);
}

void EX_Graph_Edit_View_Controller::EX_done(ZQ_Root *) {
  // Comes before the fields are read for saving, so an edit still in progress is ended first.
  end_editing();
  if (EX_did_modify_skin) {
    EX_did_modify_skin = 0;
    // Saves the addresses without redrawing the graph; redrawing belongs to EX_update_from_fetch.
    EX_update_skin();
  }
  end_sheet();
}

void EX_Graph_Edit_View_Controller::controlTextDidEndEditing(ZQ_Root *) {}

// ---------------------------------------------------------------------------
// EX_Help_View_Controller

ZQ_DEFINE_CLASS(EX_Help_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Help_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Help/index.html");
  return path;
}

EX_Help_View_Controller *EX_Help_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

void EX_Help_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  // The outlet is overwritten because the placeholder may no longer exist once the web view has
  // taken its place.
  EX_help_webview = ex_tools_web_view_for(EX_help_webview);
}

void EX_Help_View_Controller::EX_update_fields() { EX_load_help_file(); }

void EX_Help_View_Controller::EX_load_help_file() {
  EX_Task_View_Controller *task =
      dynamic_cast<EX_Task_View_Controller *>(ex_tools_ask(EX_manager(), "get_EX_current_controller"));
  // The page name belongs to the task's class. Without a current task or a name, the view keeps
  // the page it already shows.
  KOF_String *name = task ? EX_task_class_text(task->get_KOF_class(), "EX_help_file_name") : nullptr;
  if (name) ex_tools_load_page(EX_help_webview, KOF_text(name), "EX_task_help");
}

void EX_Help_View_Controller::EX_load_overall_help_file() {
  ex_tools_load_page(EX_help_webview, "EX_overall_help", "EX_task_help");
}

void EX_Help_View_Controller::EX_done(ZQ_Root *) {
  end_editing();
  char line[128];
  // snprintf stops at the size of the buffer, so a long pointer text cannot run past it.
  std::snprintf(line, sizeof line, "EX_done EX_master_window:%p", static_cast<void *>(EX_master_window));
  ZQP_system_log(line);
  std::snprintf(line, sizeof line, "EX_done EX_main_window:%p", static_cast<void *>(EX_main_window));
  ZQP_system_log(line);
  end_sheet();
}

void EX_Help_View_Controller::EX_show_zqi_web_site(ZQ_Root *) { ex_tools_open(EX_help_setting("web_site")); }
void EX_Help_View_Controller::EX_show_manual(ZQ_Root *) { ex_tools_open(EX_help_setting("manual")); }
void EX_Help_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_email_support(); }

// ---------------------------------------------------------------------------
// EX_Info_View_Controller

namespace {
const ZQ_Method_Entry k_ex_info_methods[] = {
    ZQ_METHOD("controlTextDidChange:", &EX_Info_View_Controller::controlTextDidChange),
    ZQ_METHOD("controlTextDidEndEditing:", &EX_Info_View_Controller::controlTextDidEndEditing),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Info_View_Controller, EX_Tool_View_Controller, k_ex_info_methods, {})

KOF_String *EX_Info_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Info/index.html");
  return path;
}

EX_Info_View_Controller *EX_Info_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

void EX_Info_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  EX_info_webview = ex_tools_web_view_for(EX_info_webview);
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  // Without a configuration, or with type 0, templates cannot be opened from here, so the button
  // is both disabled and hidden.
  if (!configuration || configuration->get_EX_configuration_type() == 0) {
    ex_tool_set_enabled(EX_open_template_button, false);
    ex_tool_set_hidden(EX_open_template_button, true);
  }
}

void EX_Info_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  if (!task || !graph) return;
  // Has to run before the default template name is read from the graph, since it brings that name
  // up to date.
  task->EX_update_default_template_name();
  ex_tool_set_text(EX_templates_name_text_field,
                   graph->get_EX_templates_name() ? KOF_text(graph->get_EX_templates_name()) : "");
  ex_tool_set_text(EX_default_template_name_text_field,
                   graph->get_EX_default_template_name() ? KOF_text(graph->get_EX_default_template_name()) : "");
  EX_load_info_file();
}

// Builds the info page afresh from the current graph: the graph fills an HTML table, which then
// goes to the web view as one string. Without a web view or a graph, the page shown before stays.
void EX_Info_View_Controller::EX_load_info_file() {
  auto *web = dynamic_cast<KOI_Web_View *>(EX_info_webview);
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  if (!web || !graph) return;
  ZQ_Ref<EX_HTML_Dictionary_Constructor> table((new EX_HTML_Dictionary_Constructor)->KOF_init());
  graph->EX_update_constructor(table.get());
  // Completes the page's HTML, so it must come after the graph's entries and before the string is
  // read.
  table->EX_finish_html();
  // The constructor is released when the method returns, so its string must not be used past this
  // call unless the view holds it.
  web->KOI_update_to_string(table->get_EX_table_string());
}

void EX_Info_View_Controller::EX_open_template(ZQ_Root *) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  KOF_String *path = graph ? graph->EX_template_file_path() : nullptr;
  // The desktop chooses the application of the template book.
  if (path) ZQP_workspace()->open_file(KOF_text(path));
}

void EX_Info_View_Controller::EX_show_zqi_web_site(ZQ_Root *) { ex_tools_open(EX_help_setting("web_site")); }
void EX_Info_View_Controller::EX_show_manual(ZQ_Root *) { ex_tools_open(EX_help_setting("manual")); }
void EX_Info_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_email_support(); }
void EX_Info_View_Controller::controlTextDidChange(ZQ_Root *) {}
void EX_Info_View_Controller::controlTextDidEndEditing(ZQ_Root *) {}

// ---------------------------------------------------------------------------
// EX_Main_Preferences_View_Controller

namespace {
const ZQ_Method_Entry k_ex_projects_methods[] = {
    ZQ_METHOD("numberOfRowsInTableView:", &EX_Main_Preferences_View_Controller::numberOfRowsInTableView),
    ZQ_METHOD("tableViewSelectionDidChange:", &EX_Main_Preferences_View_Controller::tableViewSelectionDidChange),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Main_Preferences_View_Controller, EX_Tool_View_Controller, k_ex_projects_methods, {})

KOF_String *EX_Main_Preferences_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/Projects/index.html");
  return path;
}

EX_Main_Preferences_View_Controller *EX_Main_Preferences_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  ex_tools_register_table_view();
  // Starts without a selection, since 0 would point at the first project.
  EX_selected_project_index = k_ex_tools_no_project;
  return this;
}

void EX_Main_Preferences_View_Controller::awakeFromNib() {
  EX_short_name_column = EX_data_key("shortname");
  if (auto *table = dynamic_cast<EX_Table_View *>(EX_projects_table_view)) {
    // Until these two links are set, EX_reload_data finds no rows and a click on a row reaches
    // nobody.
    table->set_EX_data_source(this);
    table->set_EX_delegate(this);
  }
}

EX_Main_Preferences *EX_Main_Preferences_View_Controller::EX_main_preferences() {
  return dynamic_cast<EX_Main_Preferences *>(ex_tools_ask(EX_manager(), "get_EX_main_preferences"));
}

// A true answer also means that the main preferences exist, so callers use their own pointer to
// them after this test without checking it for null. A false answer resets the stored index as a
// side effect.
bool EX_Main_Preferences_View_Controller::has_selection() {
  EX_Main_Preferences *main = EX_main_preferences();
  // An index past the list (its last row deleted) is no selection.
  if (!main || EX_selected_project_index >= main->EX_project_reference_count()) {
    EX_selected_project_index = k_ex_tools_no_project;
    return false;
  }
  return true;
}

uint32_t EX_Main_Preferences_View_Controller::numberOfRowsInTableView(ZQ_Root *) {
  EX_Main_Preferences *main = EX_main_preferences();
  return main ? main->EX_project_reference_count() : 0;
}

KOF_String *EX_Main_Preferences_View_Controller::EX_object_value_for_row(uint32_t row) {
  EX_Main_Preferences *main = EX_main_preferences();
  EX_Project_Reference *reference = main ? main->EX_project_reference_at_index(row) : nullptr;
  if (!reference) return nullptr;
  std::string text = reference->get_EX_short_name() ? KOF_text(reference->get_EX_short_name()) : "";
  // A negative index means that no project is current. It is tested before the cast, since -1 as
  // an unsigned number would become a very large index.
  if (main->get_EX_current_project_index() >= 0 && static_cast<uint32_t>(main->get_EX_current_project_index()) == row)
    text += " (Current)";
  return ex_autoreleased_string(text);
}

void EX_Main_Preferences_View_Controller::tableViewSelectionDidChange(ZQ_Root *) {
  auto *table = dynamic_cast<EX_Table_View *>(EX_projects_table_view);
  const uint32_t row = table ? table->get_EX_selected_row() : EX_Table_View::EX_NO_ROW;
  // The table and this controller mark "no selection" with different values, so one is translated
  // into the other here.
  EX_selected_project_index = row == EX_Table_View::EX_NO_ROW ? k_ex_tools_no_project : row;
  EX_update_fields();
}

void EX_Main_Preferences_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  // Reloaded first, so that the rows show the latest names and a selected row that no longer
  // exists is cleared before the rest of the panel is filled.
  if (auto *table = dynamic_cast<EX_Table_View *>(EX_projects_table_view)) table->EX_reload_data();
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) {
    ex_tool_set_enabled(EX_short_name_text_field, false);
    ex_tool_set_text(EX_short_name_text_field, "");
    ex_tool_set_text(EX_project_info_text_field, "Please select a project.");
    ex_tool_set_enabled(EX_update_to_current_project_button, false);
    // A new project is inserted after the selected one, so adding needs a selection just as
    // deleting does.
    ex_tool_set_enabled(EX_add_project_button, false);
    ex_tool_set_enabled(EX_delete_project_button, false);
    return;
  }
  EX_Project_Reference *reference = main->EX_project_reference_at_index(EX_selected_project_index);
  const std::string name = reference && reference->get_EX_short_name() ? KOF_text(reference->get_EX_short_name()) : "";
  // The "Default" project can be neither renamed nor deleted, but it can be made current and new
  // projects can be inserted after it.
  const bool is_default = name == "Default";
  ex_tool_set_text(EX_short_name_text_field, name);
  ex_tool_set_enabled(EX_short_name_text_field, !is_default);
  ex_tool_set_enabled(EX_add_project_button, true);
  ex_tool_set_enabled(EX_delete_project_button, !is_default);
  // This clears any earlier message, so a caller that wants to show its own must set it after
  // EX_update_fields.
  ex_tool_set_text(EX_project_info_text_field, is_default ? "The Default project name can not be changed." : "");
  const bool is_current = main->get_EX_current_project_index() >= 0 &&
                          static_cast<uint32_t>(main->get_EX_current_project_index()) == EX_selected_project_index;
  ex_tool_set_enabled(EX_update_to_current_project_button, !is_current);
  ex_tool_set_title(EX_update_to_current_project_button, is_current ? "Is Current Project" : "Make Current Project");
}

void EX_Main_Preferences_View_Controller::EX_add_project(ZQ_Root *) {
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) {
    ex_tool_set_text(EX_project_info_text_field, "No project selected for insert.");
    return;
  }
  // The new project lands right behind the selected one: with index 2 selected it becomes index 3.
  // The selection stays on index 2.
  main->EX_insert_project_reference_at_index(EX_selected_project_index + 1);
  EX_update_fields();
  main->EX_save_to_file();
}

void EX_Main_Preferences_View_Controller::EX_remove_project(ZQ_Root *) {
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) {
    ex_tool_set_text(EX_project_info_text_field, "No project selected for deletion.");
    return;
  }
  // The index is kept, so the project that followed now counts as selected. After the last one is
  // deleted the index equals the count, and has_selection turns it into no selection.
  main->EX_delete_project_reference_at_index(EX_selected_project_index);
  EX_update_fields();
  main->EX_save_to_file();
}

void EX_Main_Preferences_View_Controller::commit_short_name(const std::string &name) {
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) return;
  EX_Project_Reference *reference = main->EX_project_reference_at_index(EX_selected_project_index);
  const std::string old = reference && reference->get_EX_short_name() ? KOF_text(reference->get_EX_short_name()) : "";
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  // These are the tests of EX_update_short_name once more, so the method refuses a bad name
  // whoever calls it. It does so silently; messages are up to the caller.
  if (name.empty() || name == old || !EX_is_valid_project_name(name) || !main->EX_is_unique_project_short_name(text.get()))
    return;
  if (reference->get_EX_short_name()) ex_set_string(reference->get_EX_short_name(), name);
  const bool is_current = main->get_EX_current_project_index() >= 0 &&
                          static_cast<uint32_t>(main->get_EX_current_project_index()) == EX_selected_project_index;
  // For any other project the list entry is all there is to change here. The current one is open
  // in the manager, and its own preferences carry the name as well.
  if (!is_current) return;
  auto *project = dynamic_cast<EX_Project *>(ex_tools_ask(EX_manager(), "get_EX_project"));
  auto *preferences = project ? dynamic_cast<EX_Project_Preferences *>(project->get_EX_project_preferences()) : nullptr;
  if (preferences && preferences->get_EX_short_name()) ex_set_string(preferences->get_EX_short_name(), name);
}

void EX_Main_Preferences_View_Controller::EX_update_short_name(ZQ_Root *) {
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) return;
  EX_Project_Reference *reference = main->EX_project_reference_at_index(EX_selected_project_index);
  const std::string name = ex_tool_text(EX_short_name_text_field);
  const std::string old = reference && reference->get_EX_short_name() ? KOF_text(reference->get_EX_short_name()) : "";
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  // Tested before uniqueness, because the unchanged name is already in the list and could be
  // reported as a duplicate of itself.
  if (name == old) {
    ex_tool_set_text(EX_project_info_text_field, "The project name is the same as before.");
  } else if (name.empty()) {
    ex_tool_set_text(EX_project_info_text_field, "The project name must not be blank.");
    // A blank name is replaced by the old one. The invalid names below stay in the field, so that
    // the user can correct them.
    ex_tool_set_text(EX_short_name_text_field, old);
  } else if (!EX_is_valid_project_name(name)) {
    ex_tool_set_text(EX_project_info_text_field,
                     "The project name must not be \".\" or \"..\" nor hold \"/\" or \"\\\".");
    ex_tool_set_title(EX_update_to_current_project_button, "Is Not A Valid Project Name");
    // The project cannot be made current while the field holds a name that was refused; a valid
    // name or a refresh of the panel sets the button again.
    ex_tool_set_enabled(EX_update_to_current_project_button, false);
  } else if (!main->EX_is_unique_project_short_name(text.get())) {
    ex_tool_set_text(EX_project_info_text_field,
                     "There is already a project with this name. The project name must be unique.");
    ex_tool_set_title(EX_update_to_current_project_button, "Is Not A Valid Project Name");
    ex_tool_set_enabled(EX_update_to_current_project_button, false);
  } else {
    ex_tool_set_title(EX_update_to_current_project_button, "Make Current Project");
    ex_tool_set_enabled(EX_update_to_current_project_button, true);
    commit_short_name(name);
    // Refreshes the list with the new name and sets the button anew: for the current project it
    // goes back to "Is Current Project", disabled.
    EX_update_fields();
    ex_tool_send(EX_manager(), "EX_update_project_header");
    // Comes last because EX_update_fields empties this text.
    ex_tool_set_text(EX_project_info_text_field, "The new project name is valid.");
  }
}

void EX_Main_Preferences_View_Controller::EX_update_to_current_project(ZQ_Root *) {
  EX_Main_Preferences *main = EX_main_preferences();
  if (!has_selection()) return;
  main->EX_update_to_current_project_index(EX_selected_project_index);
  ex_tool_set_enabled(EX_update_to_current_project_button,
                      static_cast<uint32_t>(main->get_EX_current_project_index()) != EX_selected_project_index);
  // Moves the " (Current)" mark to the new row and gives the button its title.
  EX_update_fields();
  ex_tool_send(EX_manager(), "EX_update_project_header");
  if (EX_Task_View_Controller *task =
          dynamic_cast<EX_Task_View_Controller *>(ex_tools_ask(EX_manager(), "get_EX_current_controller"))) {
    // The visible task goes through its loading steps again, because its contents still come from
    // the project that was current before.
    task->EX_start_loading();
    task->EX_finished_loading();
  }
}

void EX_Main_Preferences_View_Controller::EX_done(ZQ_Root *) {
  // Renaming a project here and making one current do not save by themselves, so the list is
  // written when the sheet closes.
  if (EX_Main_Preferences *main = EX_main_preferences()) main->EX_save_to_file();
  end_sheet();
}

// ---------------------------------------------------------------------------
// EX_Root_Directory_View_Controller

ZQ_DEFINE_CLASS(EX_Root_Directory_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Root_Directory_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = ex_tools_chapter("Mac/Tools/RootDirectory/index.html");
  return path;
}

EX_Root_Directory_View_Controller *EX_Root_Directory_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  return this;
}

EX_Root_Directory_View_Controller::~EX_Root_Directory_View_Controller() {
  // The timer's callback holds a bare pointer to this controller, so it must not fire after the
  // destructor has run.
  if (retry_timer) retry_timer->invalidate();
  ZQ_RELEASE(EX_new_root_directory_url);
  ZQ_RELEASE(EX_open_panel);
}

void EX_Root_Directory_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  ex_tool_set_title(EX_select_new_root_directory_button, "Open Root Folder...");
  ex_tool_set_text(EX_new_root_directory_text_field, "");
  EX_does_show_open_panel = 0;
  EX_did_change_root_directory = 0;
  ZQ_RELEASE(EX_new_root_directory_url);
}

void EX_Root_Directory_View_Controller::EX_start_loading() {
  // Opening the tool anew discards a folder that was picked earlier but not applied.
  // EX_forward_again skips this method, because there the new choice has to survive.
  EX_did_change_root_directory = 0;
  ZQ_RELEASE(EX_new_root_directory_url);
  ex_tool_set_text(EX_new_root_directory_text_field, "");
  EX_update_fields();
}

void EX_Root_Directory_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared();
  if (root && root->EX_is_default_root_directory()) {
    ex_tool_set_enabled(EX_select_default_root_directory_button, false);
    ex_tool_set_text(EX_root_directory_text_field, k_ex_tools_default_folder_text);
  } else {
    ex_tool_set_enabled(EX_select_default_root_directory_button, true);
    // While a choice is pending, the field for the present folder is left alone; the new folder
    // has a field of its own.
    if (!EX_did_change_root_directory && root && root->EX_root_directory())
      ex_tool_set_text(EX_root_directory_text_field, KOF_text(root->EX_root_directory()));
  }
  if (EX_info_text_field)
    ex_tool_set_text(EX_info_text_field,
                     "Before you use the chart tasks you must first set the folder that data is stored in. Please "
                     "click the button above to start this process.");
  // Moving and redirecting both need a pending choice, so the two buttons follow the same flag.
  ex_tool_set_enabled(EX_move_root_directory_button, EX_did_change_root_directory);
  ex_tool_set_enabled(EX_redirect_root_directory_button, EX_did_change_root_directory);
}

void EX_Root_Directory_View_Controller::EX_select_new_root_directory(ZQ_Root *) {
  // The open panel belongs to the same main window as this sheet, so it has to wait. The flag
  // tells EX_did_end_tool to run the panel once the sheet has ended.
  EX_does_show_open_panel = 1;
  end_sheet();
}

void EX_Root_Directory_View_Controller::EX_select_default_root_directory(ZQ_Root *) {
  ex_tool_set_text(EX_new_root_directory_text_field, k_ex_tools_default_folder_text);
  // Drops a folder picked earlier, so that it is not applied in place of the default. The choice
  // takes effect in EX_redirect_root_directory, not here.
  ZQ_RELEASE(EX_new_root_directory_url);
  EX_did_change_root_directory = 1;
  EX_update_fields();
}

void EX_Root_Directory_View_Controller::EX_redirect_root_directory(ZQ_Root *) {
  if (EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared())
    root->EX_change_root_folder_to_url(EX_new_root_directory_url);
  // The manager is told after the preferences have changed, so that its reset finds the new
  // folder.
  ex_tool_send(EX_manager(), "EX_reset_to_new_root_directory");
  // Cleared before the refresh, since EX_update_fields shows the present folder only when no
  // change is pending, and this also disables the two buttons again.
  EX_did_change_root_directory = 0;
  EX_update_fields();
}

void EX_Root_Directory_View_Controller::EX_move_root_directory(ZQ_Root *) {}

void EX_Root_Directory_View_Controller::EX_email_support(ZQ_Root *) { ex_tools_email_support(); }

void EX_Root_Directory_View_Controller::EX_did_end_tool() {
  // Without a request for the open panel, this is the ordinary end of a tool.
  if (!EX_does_show_open_panel) return EX_Tool_View_Controller::EX_did_end_tool();
  EX_does_show_open_panel = 0;
  // A panel left from an earlier round is released before the member takes the new one.
  ZQ_RELEASE(EX_open_panel);
  EX_open_panel = (new KOT_Open_Panel)->KOF_init();
  ZQ_Ref<KOF_String> title(KOF_new_string("Select Data Folder"));
  EX_open_panel->set_KOT_title(title.get());
  EX_open_panel->get_KOT_message_string()->KOF_set_from_utf8("Select Data Folder");
  EX_open_panel->set_KOT_allows_multiple_selection(0);
  // The root must be a folder, so files cannot be chosen and the panel allows a single choice.
  EX_open_panel->set_KOT_can_choose_files(0);
  EX_open_panel->set_KOT_can_choose_folders(1);
  EX_open_panel->set_KOT_treats_packages_as_folders(0);
  if (EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared())
    if (root->EX_root_directory()) EX_open_panel->set_KOT_directory(root->EX_root_directory());
  // The callback has to be in place before the panel runs. EX_open_panel_did_end then takes over
  // and leads back to the sheet.
  EX_open_panel->KOT_set_completion_target_action(this, ZQ_SEL("EX_open_panel_did_end:"));
  EX_open_panel->KOT_run_open_panel_for_window(ex_tools_main_window(EX_manager()));
}

void EX_Root_Directory_View_Controller::EX_open_panel_did_end(ZQ_Root *panel) {
  auto *open = dynamic_cast<KOT_Open_Panel *>(panel);
  // A sender that is not an open panel counts as result 0, which is handled like a cancelled
  // choice.
  EX_enter_new_root_directory_using_open_panel_result(open ? open->get_KOT_result_code() : 0);
}

void EX_Root_Directory_View_Controller::EX_enter_new_root_directory_using_open_panel_result(uint32_t result) {
  KOF_String_List *chosen = EX_open_panel ? EX_open_panel->get_KOT_chosen_paths() : nullptr;
  // After a cancel or an empty choice, a folder picked before stays pending and the flag keeps its
  // value.
  if (result && chosen && chosen->length > 0 && chosen->elements[0]) {
    ZQ_RELEASE(EX_new_root_directory_url);
    // The path gets a string of its own, because the list of chosen paths belongs to the panel,
    // which is given up below.
    EX_new_root_directory_url = KOF_new_string(KOF_view(chosen->elements[0]));
    ex_tool_set_text(EX_new_root_directory_text_field, KOF_text(EX_new_root_directory_url));
    EX_did_change_root_directory = 1;
  }
  // Autoreleased and not released at once, because this code runs inside the panel's own
  // completion call and the panel must outlast it.
  if (EX_open_panel) EX_open_panel->KOF_autorelease();
  EX_open_panel = nullptr;
  EX_does_show_open_panel = 0;
  // The sheet comes back after a cancel as well, so the user returns to where the panel was
  // started.
  EX_forward_again(nullptr);
}

void EX_Root_Directory_View_Controller::EX_forward_again(ZQ_Root *) {
  retry_timer.reset();
  KOI_Window *master = ex_tools_main_window(EX_manager());
  // The panel's sheet may still be attached when its completion arrives. The new sheet then waits:
  // a one-shot timer calls this method again, and repeats that until the window is free.
  if (master && master->get_KOI_attached_sheet()) {
    auto timer = std::make_shared<ZQP_Timer>(
        k_ex_tools_retry_delay, false, [this](ZQP_Timer &) { EX_forward_again(nullptr); }, nullptr);
    // Kept in a member so that the destructor can invalidate the timer while an attempt is still
    // waiting.
    retry_timer = timer;
    ZQP_Run_Loop::current().add_timer(timer, ZQP_MODE_COMMON);
    return;
  }
  EX_does_show_open_panel = 0;
  ex_tool_send(EX_manager(), "EX_prepare_for_modal_session");
  // Fills the controls before the sheet appears. A folder that was just picked is still pending,
  // so the move and redirect buttons come up enabled.
  EX_update_fields();
  EX_master_window = master;
  if (master && EX_main_window)
    master->KOI_begin_sheet_target_action_context(EX_main_window, this, ZQ_SEL("EX_sheet_did_end:"), nullptr);
}

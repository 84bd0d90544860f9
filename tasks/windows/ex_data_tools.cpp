/*
 * Runs three sheets that edit a chart task's data: one fetches points from a URL or a picked file,
 * one edits them as text, and one replaces or animates them. The tools keep no data of their own;
 * they ask the manager for its current chart task by selector and work on that task's primary data
 * set. In the fetch and text tools the controls are filled from the data, EX_did_modify_data marks
 * edits, and EX_update_data writes the fields back while that flag is up, before EX_done saves and
 * ends the sheet. Picking a file leaves this path for a while: the sheet ends, an open panel runs
 * on the main window, and the same sheet is then begun again.
 */
#include "tasks/windows/ex_data_tools.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_run_loop.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/windows/ex_tool_controls.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"

namespace {

// The retry of showing the fetch tool while another sheet still closes.
constexpr double k_ex_fetch_retry_delay = 0.1;

// The manager's main window.
KOI_Window *ex_data_tools_main_window(ZQ_Root *manager) {
  if (!manager) return nullptr;
  const ZQ_Method_Entry *entry =
      manager->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("get_EX_main_window"));
  // The signature is checked before the call because invoke writes its result straight into a
  // pointer variable; a method of the same name with another result type or with arguments must
  // not get that far. A result that is not a KOI_Window comes back as null from the cast.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *window = nullptr;
  entry->invoke(manager, nullptr, &window);
  return dynamic_cast<KOI_Window *>(window);
}

// Makes member `index` of an array data set its selected member without
// making example points for it.
void ex_data_tools_select_member(EX_Data *data, uint32_t index) {
  auto *array = dynamic_cast<EX_Array_Data *>(data);
  // Data sets that are not arrays have no members to select and are left alone, so callers need
  // not check the kind first.
  if (!array) return;
  // The data set's own setting is remembered and put back, so that looking at an empty member
  // neither fills it nor changes the setting for later.
  const uint8_t flag = array->get_EX_does_make_example_points();
  array->set_EX_does_make_example_points(0);
  array->EX_update_to_selected_array_index(index);
  array->set_EX_does_make_example_points(flag);
}

// The text a fetch URL string is shown by: a picked file's path.
std::string ex_data_tools_shown_url(EX_Data *data) {
  if (!data) return std::string();
  // A security scoped file URL wins over the plain URL string when the data set has both.
  if (data->EX_is_security_scoped_url() && data->get_EX_fetch_security_scoped_url())
    return KOF_text(data->get_EX_fetch_security_scoped_url());
  std::string text = data->get_EX_fetch_url_string() ? KOF_text(data->get_EX_fetch_url_string()) : std::string();
  if (text.rfind("file://", 0) == 0) text = text.substr(7);
  return text;
}

// The URL text a data set fetches from for a field's text: a picked file
// (an absolute path) as a file URL, anything else as typed.
std::string ex_data_tools_fetch_text(EX_Data *target, const std::string &field) {
  if (!field.empty() && field[0] == '/' && target && target->EX_is_security_scoped_url()) return "file://" + field;
  return field;
}

}  // namespace

// Finds the task by method name, so the manager's class need not be known here. The result is null
// without a manager, without a fitting method, without a current task, or when that task is not a
// chart task; callers have to test it.
EX_Chart_Task_View_Controller *EX_tool_task_of_manager(ZQ_Root *manager) {
  if (!manager) return nullptr;
  const ZQ_Method_Entry *entry =
      manager->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("get_EX_current_controller"));
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *task = nullptr;
  entry->invoke(manager, nullptr, &task);
  return dynamic_cast<EX_Chart_Task_View_Controller *>(task);
}

// ---------------------------------------------------------------------------
// Fetch tool.

namespace {
// Makes the text field callbacks reachable by their selector names, which is how a control's
// delegate is called.
const ZQ_Method_Entry k_ex_fetch_tool_methods[] = {
    ZQ_METHOD("controlTextDidChange:", &EX_Fetch_View_Controller::controlTextDidChange),
    ZQ_METHOD("controlTextDidEndEditing:", &EX_Fetch_View_Controller::controlTextDidEndEditing),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Fetch_View_Controller, EX_Tool_View_Controller, k_ex_fetch_tool_methods, {})

KOF_String *EX_Fetch_View_Controller::EX_tool_manual_chapter_path() {
  // Made at the first call and handed out again after that, so a caller must not release the
  // string it gets.
  static KOF_String *path = EX_data_key("Mac/Tools/Fetch/index.html");
  return path;
}

EX_Fetch_View_Controller *EX_Fetch_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  // The init of each of the three tools calls this, so the registration has to bear being
  // repeated.
  EX_register_tool_control_classes();
  return this;
}

EX_Fetch_View_Controller::~EX_Fetch_View_Controller() {
  // The timer's callback holds a plain pointer to this tool, and the run loop may still hold the
  // timer. Without this call it could fire after the tool is gone.
  if (retry_timer) retry_timer->invalidate();
  ZQ_RELEASE(EX_new_fetch_url);
  ZQ_RELEASE(EX_open_panel);
}

EX_Chart_Task_View_Controller *EX_Fetch_View_Controller::EX_task() { return EX_tool_task_of_manager(EX_manager()); }

EX_Data *EX_Fetch_View_Controller::EX_primary() {
  EX_Chart_Task_View_Controller *task = EX_task();
  return task ? task->get_EX_primary_data() : nullptr;
}

EX_Data *EX_Fetch_View_Controller::EX_fetch_target() {
  EX_Chart_Task_View_Controller *task = EX_task();
  EX_Data *primary = EX_primary();
  if (!task || !primary) return primary;
  // With the whole array chosen the fetch belongs to the primary data set itself. Otherwise it
  // belongs to the selected member, which EX_update_from_data has made the selected one
  // beforehand.
  if (task->get_EX_selected_fetch_array_index() == EX_WHOLE_ARRAY_INDEX) return primary;
  return primary->EX_selected_data();
}

// Holds a path picked in the open panel until EX_setup_security_scoped_url hands it to the fetch
// target. Null means that no pick is waiting.
void EX_Fetch_View_Controller::set_EX_new_fetch_url(KOF_String *path) { ZQ_assign_retained(EX_new_fetch_url, path); }

namespace {
// The set choosers: the whole array and the twenty members.
const char *const k_ex_fetch_chooser_titles[] = {"All",       "Set 1",  "Set 2",  "Set 3",  "Set 4",  "Set 5",  "Set 6",
                                                 "Set 7",     "Set 8",  "Set 9",  "Set 10", "Set 11", "Set 12", "Set 13",
                                                 "Set 14",    "Set 15", "Set 16", "Set 17", "Set 18", "Set 19", "Set 20"};
}  // namespace

void EX_Fetch_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  // The count must match the title table: "All" and twenty sets make 21. The text tool uses the
  // same table from its second entry.
  ex_tool_fill_pop_up(EX_fetch_index_pub, k_ex_fetch_chooser_titles, 21);
  set_EX_new_fetch_url(nullptr);
}

void EX_Fetch_View_Controller::EX_start_loading() {
  EX_Chart_Task_View_Controller *task = EX_task();
  const bool chooser = task && task->get_EX_does_use_selected_array_index();
  ex_tool_set_hidden(EX_fetch_index_pub, !chooser);
  ex_tool_set_enabled(EX_fetch_index_pub, chooser);
  // Drops a pick left over from an earlier showing, which could otherwise be given to another
  // task's data.
  set_EX_new_fetch_url(nullptr);
  EX_update_fields();
  if (EX_main_window && !EX_main_window->get_KOI_first_responder()) EX_main_window->KOI_update_to_first_responder(nullptr);
}

void EX_Fetch_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_update_from_data();
  EX_update_points_count_label();
}

void EX_Fetch_View_Controller::EX_update_from_data() {
  EX_Chart_Task_View_Controller *task = EX_task();
  EX_Data *primary = EX_primary();
  if (!task || !primary) return;
  if (task->get_EX_does_use_selected_array_index()) {
    const uint32_t index = task->get_EX_selected_fetch_array_index();
    // The member has to be selected before EX_selected_data is asked below, or the fields would
    // show the set chosen earlier.
    ex_data_tools_select_member(primary, index);
    // Entry 0 is "All", so members sit one further down: member 4 is entry 5, "Set 5".
    ex_tool_select(EX_fetch_index_pub, index == EX_WHOLE_ARRAY_INDEX ? 0 : index + 1);
  }
  EX_Data *shown = primary->EX_selected_data();
  ex_tool_set_text(EX_fetch_url_text_field, ex_data_tools_shown_url(shown));
  // A picked file's path can't be edited by hand, since the text would no longer agree with the
  // file reference. EX_clear_fetch_url opens the field again.
  ex_tool_set_enabled(EX_fetch_url_text_field, !(shown && shown->EX_is_security_scoped_url()));
  ex_tool_set_on(EX_does_fetch_during_animation_button, primary->get_EX_does_fetch_during_animation());
  ex_tool_set_on(EX_does_fetch_during_appearance_button, primary->get_EX_does_fetch_during_appearance());
  ex_tool_set_text(EX_fetch_log_text_view, "");
}

void EX_Fetch_View_Controller::EX_update_points_count_label() {
  EX_Chart_Task_View_Controller *task = EX_task();
  if (!EX_points_count_text_field || !task) return;
  KOF_String *status = task->EX_points_count_string();
  ex_tool_set_text(EX_points_count_text_field, status ? KOF_text(status) : std::string());
}

void EX_Fetch_View_Controller::EX_update_fetch_index(ZQ_Root *) {
  // Stores pending edits while the data set and the task still point at the earlier choice. After
  // the index below has changed, the same call would write the old fields into the new set.
  EX_update_data();
  EX_Chart_Task_View_Controller *task = EX_task();
  if (!task) return;
  const uint32_t chosen = ex_tool_selected(EX_fetch_index_pub);
  // The reverse of the mapping in EX_update_from_data: entry 0 is the whole array, and entry 3,
  // "Set 3", is member 2.
  task->set_EX_selected_fetch_array_index(chosen == 0 ? EX_WHOLE_ARRAY_INDEX : chosen - 1);
  EX_update_fields();
}

// These callbacks read no control. They mark the tool as edited, and EX_update_data reads the
// fields together when the set changes or the sheet is done.
void EX_Fetch_View_Controller::EX_update_fetch_url(ZQ_Root *) { EX_did_modify_data = 1; }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_animation(ZQ_Root *) { EX_did_modify_data = 1; }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_appearance(ZQ_Root *) { EX_did_modify_data = 1; }
void EX_Fetch_View_Controller::controlTextDidChange(ZQ_Root *) { EX_did_modify_data = 1; }
void EX_Fetch_View_Controller::controlTextDidEndEditing(ZQ_Root *) {}

void EX_Fetch_View_Controller::EX_clear_fetch_url(ZQ_Root *) {
  EX_did_modify_data = 1;
  ex_tool_set_text(EX_fetch_url_text_field, "");
  ex_tool_set_enabled(EX_fetch_url_text_field, true);
  // Called after the field is emptied, because it takes an empty field as the sign to drop the
  // target's file reference.
  EX_setup_security_scoped_url();
}

void EX_Fetch_View_Controller::EX_setup_security_scoped_url() {
  EX_Data *target = EX_fetch_target();
  if (target) {
    // An empty field drops the file reference even if a pick is waiting; otherwise a waiting pick
    // replaces it. Typed text without a pick leaves the reference as it is.
    if (ex_tool_text(EX_fetch_url_text_field).empty())
      target->EX_dereference_fetch_file_url();
    else if (EX_new_fetch_url)
      target->EX_update_to_new_fetch_file_url(EX_new_fetch_url);
  }
  // Cleared even without a target, so one pick is not applied twice.
  set_EX_new_fetch_url(nullptr);
}

void EX_Fetch_View_Controller::EX_fetch(ZQ_Root *) {
  const std::string url = ex_tool_text(EX_fetch_url_text_field);
  if (url.empty()) {
    ex_tool_set_text(EX_fetch_log_text_view, "Please enter a URL into the field provided.");
    return;
  }
  // Comes before the URL text is made, because ex_data_tools_fetch_text asks the target whether it
  // has a security scoped URL, and a waiting pick is handed over here.
  EX_setup_security_scoped_url();
  EX_did_modify_data = 1;
  EX_Data *target = EX_fetch_target();
  EX_Data *primary = EX_primary();
  if (!target || !primary) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(ex_data_tools_fetch_text(target, url)));
  target->set_EX_fetch_url_string(text.get());
  ex_tool_spin(EX_fetch_spinner, true);
  // The button stays off until EX_fetch_ended turns it on again. The busy state is set before the
  // fetch starts, so that a fetch ending inside the call still finds it to undo.
  ex_tool_set_enabled(EX_fetch_button, false);
  ex_tool_set_text(EX_fetch_log_text_view, "Performing Fetch.");
  // The primary data set performs the fetch even when the URL belongs to one member, so it is the
  // one that is told which controller to report to.
  primary->set_EX_fetch_controller(this);
  primary->EX_perform_fetch();
}

void EX_Fetch_View_Controller::EX_append_log_string(KOF_String *line) {
  const std::string old = ex_tool_text(EX_fetch_log_text_view);
  // The log is rewritten as a whole with the new line at its end; a null line adds an empty one.
  ex_tool_set_text(EX_fetch_log_text_view, old + "\n" + (line ? KOF_text(line) : std::string()));
}

void EX_Fetch_View_Controller::EX_fetch_ended() {
  ex_tool_spin(EX_fetch_spinner, false);
  ex_tool_set_enabled(EX_fetch_button, true);
  EX_update_points_count_label();
}

void EX_Fetch_View_Controller::EX_update_data() {
  // An untouched sheet writes nothing back. The flag stays up here, because EX_done reads it
  // afterwards to decide whether to save.
  if (!EX_did_modify_data) return;
  EX_Data *primary = EX_primary();
  if (!primary) return;
  EX_Data *shown = primary->EX_selected_data();
  if (shown) {
    ZQ_Ref<KOF_String> text(KOF_new_string(ex_data_tools_fetch_text(shown, ex_tool_text(EX_fetch_url_text_field))));
    shown->set_EX_fetch_url_string(text.get());
  }
  EX_setup_security_scoped_url();
  // The two fetch switches belong to the primary data set, while the URL above goes to the
  // selected one.
  primary->set_EX_does_fetch_during_animation(ex_tool_is_on(EX_does_fetch_during_animation_button) ? 1 : 0);
  primary->set_EX_does_fetch_during_appearance(ex_tool_is_on(EX_does_fetch_during_appearance_button) ? 1 : 0);
}

void EX_Fetch_View_Controller::EX_done(ZQ_Root *) {
  end_editing();
  EX_update_data();
  if (EX_did_modify_data) {
    // Lowered after EX_update_data, which would return at once if the flag were already down.
    EX_did_modify_data = 0;
    if (EX_Data *primary = EX_primary()) primary->EX_save_to_file();
  }
  end_sheet();
}

void EX_Fetch_View_Controller::EX_revert(ZQ_Root *) {
  // Reloads the controls from the data set, so whatever a fetch or a change of set has already
  // written there is kept.
  EX_update_from_data();
  EX_update_points_count_label();
}

void EX_Fetch_View_Controller::EX_select_data_file(ZQ_Root *) {
  // Tells EX_did_end_tool that this end of the sheet is a pause for the open panel. The sheet has
  // to leave first, as the panel runs on the same main window.
  EX_does_show_open_panel = 1;
  end_sheet();
}

void EX_Fetch_View_Controller::EX_did_end_tool() {
  // An ordinary end goes to the base class; the rest runs after EX_select_data_file has asked for
  // the panel.
  if (!EX_does_show_open_panel) return EX_Tool_View_Controller::EX_did_end_tool();
  EX_does_show_open_panel = 0;
  ZQ_RELEASE(EX_open_panel);
  EX_open_panel = (new KOT_Open_Panel)->KOF_init();
  ZQ_Ref<KOF_String> title(KOF_new_string("Select Data File Path"));
  EX_open_panel->set_KOT_title(title.get());
  EX_open_panel->get_KOT_message_string()->KOF_set_from_utf8("Select Path To Data File");
  EX_open_panel->set_KOT_allows_multiple_selection(0);
  EX_open_panel->set_KOT_can_choose_files(1);
  EX_open_panel->set_KOT_can_choose_folders(0);
  EX_open_panel->set_KOT_treats_packages_as_folders(0);
  EX_open_panel->KOT_set_completion_target_action(this, ZQ_SEL("EX_open_panel_did_end:"));
  EX_open_panel->KOT_run_open_panel_for_window(ex_data_tools_main_window(EX_manager()));
}

void EX_Fetch_View_Controller::EX_open_panel_did_end(ZQ_Root *panel) {
  auto *open = dynamic_cast<KOT_Open_Panel *>(panel);
  // A sender that is not an open panel counts as a cancelled choice, with result 0.
  EX_enter_data_file_using_open_panel_result(open ? open->get_KOT_result_code() : 0);
}

void EX_Fetch_View_Controller::EX_enter_data_file_using_open_panel_result(uint32_t result) {
  KOF_String_List *chosen = EX_open_panel ? EX_open_panel->get_KOT_chosen_paths() : nullptr;
  // A cancelled panel or an empty choice leaves the fields and the edited flag as they were. The
  // tool's sheet comes back in either case.
  if (result && chosen && chosen->length > 0) {
    KOF_String *path = chosen->elements[0];
    set_EX_new_fetch_url(path);
    ex_tool_set_text(EX_fetch_url_text_field, path ? KOF_text(path) : std::string());
    ex_tool_set_enabled(EX_fetch_url_text_field, false);
    EX_did_modify_data = 1;
  }
  // The panel goes once its completion has returned.
  if (EX_open_panel) EX_open_panel->KOF_autorelease();
  // The autorelease gives up this tool's reference, so the pointer is cleared at once; the
  // destructor would otherwise release the panel a second time.
  EX_open_panel = nullptr;
  EX_does_show_open_panel = 0;
  EX_forward_again(nullptr);
}

// Brings the tool's sheet back after the panel. It does not go through EX_start_loading, which
// would drop the path just picked and refill the fields from the data.
void EX_Fetch_View_Controller::EX_forward_again(ZQ_Root *) {
  retry_timer.reset();
  KOI_Window *master = ex_data_tools_main_window(EX_manager());
  // The main window may still hold the closing panel as its sheet. The timer fires once, and each
  // try that still finds a sheet sets up another, about 0.1 seconds later.
  if (master && master->get_KOI_attached_sheet()) {
    auto timer = std::make_shared<ZQP_Timer>(
        k_ex_fetch_retry_delay, false, [this](ZQP_Timer &) { EX_forward_again(nullptr); }, nullptr);
    retry_timer = timer;
    ZQP_Run_Loop::current().add_timer(timer, ZQP_MODE_COMMON);
    return;
  }
  EX_does_show_open_panel = 0;
  // The task gets its chance to prepare before the sheet begins, and not during the retries above.
  ex_tool_send(EX_manager(), "EX_prepare_for_modal_session");
  EX_master_window = master;
  if (master && EX_main_window)
    master->KOI_begin_sheet_target_action_context(EX_main_window, this, ZQ_SEL("EX_sheet_did_end:"), nullptr);
}

// ---------------------------------------------------------------------------
// Text tool.

ZQ_DEFINE_CLASS(EX_Text_View_Controller, EX_Tool_View_Controller, {}, {})

KOF_String *EX_Text_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Text/index.html");
  return path;
}

EX_Text_View_Controller *EX_Text_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  // The text tool keeps its own choice of set, apart from the task's fetch index, and starts with
  // the first.
  EX_selected_text_array_index = 0;
  return this;
}

void EX_Text_View_Controller::EX_initialize() {
  EX_Tool_View_Controller::EX_initialize();
  // Starts past "All", since text is edited for one set at a time. Entry and member numbers are
  // therefore equal here: entry 4 is "Set 5", member 4.
  ex_tool_fill_pop_up(EX_column_index_pub, k_ex_fetch_chooser_titles + 1, 20);
}

void EX_Text_View_Controller::EX_start_loading() {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  const bool chooser = task && task->get_EX_does_use_selected_array_index();
  ex_tool_set_hidden(EX_column_index_pub, !chooser);
  ex_tool_set_enabled(EX_column_index_pub, chooser);
  EX_update_fields();
}

void EX_Text_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_update_from_data();
  EX_update_points_count_label();
}

void EX_Text_View_Controller::EX_update_from_data() {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  if (!primary) return;
  if (task->get_EX_does_use_selected_array_index()) {
    // Selects the member in the data set itself, because EX_apply_text and EX_update_data later
    // write to whatever member is selected there.
    ex_data_tools_select_member(primary, EX_selected_text_array_index);
    ex_tool_select(EX_column_index_pub, EX_selected_text_array_index);
  }
  EX_Data *shown = primary->EX_selected_data();
  KOF_String *text = shown ? shown->EX_data_string_representation() : nullptr;
  ex_tool_set_text(EX_data_text_view, text ? KOF_text(text) : std::string());
  ex_tool_display(EX_data_text_view);
}

void EX_Text_View_Controller::EX_update_points_count_label() {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  if (!EX_points_count_text_field || !task) return;
  KOF_String *status = task->EX_points_count_string();
  ex_tool_set_text(EX_points_count_text_field, status ? KOF_text(status) : std::string());
}

void EX_Text_View_Controller::EX_update_column_index(ZQ_Root *) {
  EX_selected_text_array_index = ex_tool_selected(EX_column_index_pub);
  EX_update_fields();
}

void EX_Text_View_Controller::parse_text_into(EX_Data *target) {
  if (!target) return;
  const std::string text = ex_tool_text(EX_data_text_view);
  // An empty text view is passed on too, with length 0, rather than skipped.
  target->EX_update_from_c_string_length(text.data(), static_cast<uint32_t>(text.size()));
}

void EX_Text_View_Controller::EX_apply_text(ZQ_Root *) {
  // Applying changes the data and refreshes the task at once but saves nothing; this flag makes
  // EX_done write the file.
  EX_did_modify_data = 1;
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  if (!primary) return;
  parse_text_into(task->get_EX_does_use_selected_array_index() ? primary->EX_selected_data() : primary);
  task->EX_update_from_data();
}

void EX_Text_View_Controller::EX_update_data() {
  if (!EX_did_modify_data) return;
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  // After an apply the text is parsed once more at the end, so changes typed since then are kept
  // as well.
  if (primary) parse_text_into(primary->EX_selected_data());
}

void EX_Text_View_Controller::EX_done(ZQ_Root *) {
  end_editing();
  EX_update_data();
  if (EX_did_modify_data) {
    EX_did_modify_data = 0;
    EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
    if (EX_Data *primary = task ? task->get_EX_primary_data() : nullptr) primary->EX_save_to_file();
  }
  end_sheet();
}

void EX_Text_View_Controller::EX_revert(ZQ_Root *) {
  EX_update_from_data();
  EX_update_points_count_label();
}

// ---------------------------------------------------------------------------
// Data tool.

namespace {
const ZQ_Method_Entry k_ex_data_tool_methods[] = {
    ZQ_METHOD("controlTextDidEndEditing:", &EX_Data_Edit_View_Controller::controlTextDidEndEditing),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Data_Edit_View_Controller, EX_Tool_View_Controller, k_ex_data_tool_methods, {})

KOF_String *EX_Data_Edit_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Data/index.html");
  return path;
}

EX_Data_Edit_View_Controller *EX_Data_Edit_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  EX_did_change_animation = 0;
  return this;
}

void EX_Data_Edit_View_Controller::EX_update_fields() {
  EX_Tool_View_Controller::EX_update_fields();
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  // Animation can be switched on here when the data set fetches during animation, which is chosen
  // in the fetch tool. Without a task or data the button is off and disabled.
  ex_tool_set_enabled(EX_animate_data_button, primary && primary->get_EX_does_fetch_during_animation());
  ex_tool_set_on(EX_animate_data_button, primary && primary->get_EX_does_animate());
}

void EX_Data_Edit_View_Controller::EX_update_to_example_data(ZQ_Root *) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  if (!primary) return;
  // The flag is raised for the making of the points and then put back, so a data set that had
  // example points switched off keeps that setting.
  const uint8_t flag = primary->get_EX_does_make_example_points();
  primary->set_EX_does_make_example_points(1);
  primary->EX_clear();
  primary->EX_make_example_points();
  primary->set_EX_does_make_example_points(flag);
  // Saved right away, without waiting for Done, and before the task is refreshed from the new
  // points.
  primary->EX_save_to_file();
  task->EX_update_from_data();
}

void EX_Data_Edit_View_Controller::EX_update_to_empty_data(ZQ_Root *) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  EX_Data *primary = task ? task->get_EX_primary_data() : nullptr;
  if (!primary) return;
  // Left off afterwards, unlike in EX_update_to_example_data, so the emptied data set no longer
  // asks for example points.
  primary->set_EX_does_make_example_points(0);
  primary->EX_clear();
  primary->EX_save_to_file();
  task->EX_update_from_data();
}

void EX_Data_Edit_View_Controller::EX_update_to_animate_data(ZQ_Root *sender) {
  EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
  if (task) task->EX_toggle_animation(sender);
  // The toggle takes effect at once, but its saving waits for EX_done. The flag may be raised
  // without a task, as EX_done looks for the data again before it saves.
  EX_did_change_animation = 1;
}

void EX_Data_Edit_View_Controller::EX_done(ZQ_Root *) {
  end_editing();
  // Example and empty data were saved by their own actions, so the animation switch is what
  // remains to be saved here.
  if (EX_did_change_animation) {
    EX_Chart_Task_View_Controller *task = EX_tool_task_of_manager(EX_manager());
    if (EX_Data *primary = task ? task->get_EX_primary_data() : nullptr) primary->EX_save_to_file();
    EX_did_change_animation = 0;
  }
  end_sheet();
}

// Does nothing, but has to exist because the method table of this class names it.
void EX_Data_Edit_View_Controller::controlTextDidEndEditing(ZQ_Root *) {}

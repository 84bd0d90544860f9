// The document account panel of a graph view's inspector and the document
// operations it drives: the names of the books in the local store
// (<Documents>/Zentrac) and in the cloud account, their filtering as the
// user types, and the delete and rename operations with their progress
// reports. Every local and remote name is a single name: anything else
// (empty, ".", "..", "/", "\", NUL) is refused before it reaches a path or
// a request, and a book reached through a symbolic link is never removed.
#pragma once

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_table_sources.h"
#include "engine/tables/hk_data_table.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <string>

class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOT_Login_State;
class KOT_Page_View_Server_Connection;
class KOT_Server_Transfer;
struct QC_Socket_Connection;
class HKE_Editor_Control_Registry;
class HKE_Graphic_View_Account_Editor;

// The table source of both name tables: it shows the panel's filtered
// names; rows cannot be added, blank cells are empty.
class HKE_Saved_Document_Files_Table : public HKE_Strings_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Saved_Document_Files_Table)

  HKE_Saved_Document_Files_Table *KOF_init() override;
  uint64_t get_HK_maximum_table_length() override;
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
};

// Transfer states of an operation.
enum HKE_Operation_State : uint32_t {
  HKE_OPERATION_IDLE = 0,
  HKE_OPERATION_RUNNING = 1,
  HKE_OPERATION_FAILED = 2,
  HKE_OPERATION_OPEN_FAILED = 3,
};

// The texts of one progress report: with a socket record (during the
// transfer) or without (the closing report), failed or not.
struct HKE_Progress_Report {
  uint8_t with_record = 0;
  uint8_t failed = 0;
  uint32_t attempts = 0;
  double elapsed = 0;
  uint64_t bytes = 0;
};

class HKE_Document_Operation : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Document_Operation)

  HKE_Graphic_View_Account_Editor *owner = nullptr;  // not owned
  ZQ_Root *user_facility = nullptr;                  // not owned
  HKE_Editor_Control_Registry *control_registry = nullptr;  // not owned
  ZQ_Root *target_folder = nullptr;                  // not owned
  KOF_Widestring *selected_local_name = nullptr;     // borrowed
  KOF_String *local_name = nullptr;                  // the panel's
  KOF_Widestring *selected_remote_name = nullptr;    // borrowed
  KOF_String *remote_name = nullptr;                 // the panel's
  ZQ_Root *document = nullptr;                       // not owned
  KOT_Server_Transfer *transfer = nullptr;           // not owned
  ZQ_Root *page_layer = nullptr;                     // not owned
  uint32_t state = HKE_OPERATION_IDLE;
  double start_time = 0;
  double last_report = 0;
  KOF_String *last_alert_title = nullptr;    // owned: the last alert shown
  KOF_String *last_alert_message = nullptr;  // owned
  KOF_String *last_alert_button = nullptr;   // owned: the last report's first button

  virtual HKE_Document_Operation *HKE_init_with_owner(ZQ_Root *panel);
  virtual void HKE_bind_controls() {}
  // Progress of a monitored transfer (the connection's record, or nil for
  // the closing report); at most one report a second, none for a transfer
  // done within a second unless it failed. Always 1: the operations never
  // stop a transfer.
  virtual uint32_t KOT_check_transfer(QC_Socket_Connection *record);
  // Whether the transfer's counts are those received (open) or sent (save).
  virtual uint8_t HKE_counts_received() { return 1; }
  // The report's title (kept for a closing one), message and first button.
  virtual void HKE_compose_report_title_message_button(const HKE_Progress_Report &report, KOF_String *title,
                                                       KOF_String *message, KOF_String *button);
  virtual void HKE_progress_alert_answered(uint32_t answer) { (void)answer; }
  // The button a monitored transfer reports on (open: remote open, save:
  // remote save); nil in the base.
  virtual ZQ_Root *HKE_remote_transfer_button() { return nullptr; }
  // Titles that button with the report's attempt count, or with its own
  // title ("Open", "Save") without a report; answers 1.
  uint32_t HKE_title_remote_button(const HKE_Progress_Report *report);
  // The seconds shown for an elapsed time: rounded half up.
  static uint32_t HKE_shown_seconds(double elapsed);
  // One query of the panel's shape ("file" maker and the account fields)
  // with "operation", "document_name" and, when given, "new_document_name";
  // YES only for a reply of exactly "Pass".
  virtual uint8_t HKE_send_remote_operation_document_new_name(KOF_String *operation, KOF_String *document_name,
                                                              KOF_String *new_name);
  // Shows an alert (nil titles leave buttons out); answers the button, 1
  // first, 0 when nobody answered. The title and message are kept.
  virtual uint32_t HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message, KOF_String *first,
                                                      KOF_String *second);
  // The same question, its answer sent to the operation's action with the
  // answer callback: where the front end shows the alert in its page (a
  // browser), once a button of it is pressed; elsewhere at once, with the
  // answer of the alert shown above.
  virtual void HKE_ask_alert_message_first_second_action(KOF_String *title, KOF_String *message, KOF_String *first,
                                                         KOF_String *second, ZQ_Selector action);

  ZQ_Root *get_HKE_target_folder() { return target_folder; }
  void set_HKE_target_folder(ZQ_Root *value) { target_folder = value; }
  KOF_Widestring *get_HKE_selected_local_name() { return selected_local_name; }
  void set_HKE_selected_local_name(KOF_Widestring *value) { selected_local_name = value; }
  KOF_String *get_HKE_local_name() { return local_name; }
  void set_HKE_local_name(KOF_String *value) { local_name = value; }
  KOF_Widestring *get_HKE_selected_remote_name() { return selected_remote_name; }
  void set_HKE_selected_remote_name(KOF_Widestring *value) { selected_remote_name = value; }
  KOF_String *get_HKE_remote_name() { return remote_name; }
  void set_HKE_remote_name(KOF_String *value) { remote_name = value; }
  ZQ_Root *get_HKE_document() { return document; }
  void set_HKE_document(ZQ_Root *value) { document = value; }
  KOT_Server_Transfer *get_HKE_transfer() { return transfer; }
  void set_HKE_transfer(KOT_Server_Transfer *value) { transfer = value; }
  ZQ_Root *get_HKE_page_layer() { return page_layer; }
  void set_HKE_page_layer(ZQ_Root *value) { page_layer = value; }
  uint32_t get_HKE_state() { return state; }
  void set_HKE_state(uint32_t value) { state = value; }
  double get_HKE_start_time() { return start_time; }
  void set_HKE_start_time(double value) { start_time = value; }
  double get_HKE_last_report() { return last_report; }
  void set_HKE_last_report(double value) { last_report = value; }
  KOF_String *get_HKE_last_alert_button() { return last_alert_button; }
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  KOF_String *get_HKE_last_alert_message() { return last_alert_message; }

 protected:
  ~HKE_Document_Operation() override;
};

class HKE_Document_Open_Operation : public HKE_Document_Operation {
  ZQ_DECLARE_CLASS(HKE_Document_Open_Operation)

  ZQ_Root *local_open_button = nullptr;   // not owned
  ZQ_Root *remote_open_button = nullptr;  // not owned
  ZQ_Root *document_to_show = nullptr;    // not owned

  void HKE_bind_controls() override;
  virtual void HKE_update_local_open_button();
  virtual void HKE_update_remote_open_button();
  virtual void HKE_open_local_document(ZQ_Root *sender);
  virtual void HKE_open_local_document_answered(uint32_t answer);
  // The answers of the alerts that ask before an unsaved document is
  // replaced (answer callbacks).
  virtual void HKE_replace_by_local_document_answered(ZQ_Root *answer);
  virtual void HKE_replace_by_remote_document_answered(ZQ_Root *answer);
  // Logged out: the login page. Otherwise the selected cloud book replaces
  // the document's contents (desktop, or the same name), or is retrieved
  // into a separate document (server-side use, another name).
  virtual void HKE_open_remote_document(ZQ_Root *sender);
  // 1 (or a direct call): the document retrieves itself from the account;
  // on the desktop a local copy is then written into the local store.
  virtual void HKE_open_remote_document_answered(uint32_t answer);
  // Title, message and first button of a report.
  void HKE_compose_report_title_message_button(const HKE_Progress_Report &report, KOF_String *title,
                                               KOF_String *message, KOF_String *button) override;
  // "Show" (first button, no transfer running) makes the retrieved document
  // the current one.
  void HKE_progress_alert_answered(uint32_t answer) override;
  ZQ_Root *HKE_remote_transfer_button() override { return remote_open_button; }
  void set_HKE_local_open_button(ZQ_Root *value) { local_open_button = value; }
  void set_HKE_remote_open_button(ZQ_Root *value) { remote_open_button = value; }
  ZQ_Root *get_HKE_document_to_show() { return document_to_show; }
  void set_HKE_document_to_show(ZQ_Root *value) { document_to_show = value; }

 private:
  // The separate retrieval of server-side use (whether it worked).
  uint8_t open_separate();
};

class HKE_Document_Save_Operation : public HKE_Document_Operation {
  ZQ_DECLARE_CLASS(HKE_Document_Save_Operation)

  ZQ_Root *local_name_field = nullptr;    // not owned
  ZQ_Root *server_flag_button = nullptr;  // not owned
  ZQ_Root *remote_name_field = nullptr;   // not owned
  ZQ_Root *local_save_button = nullptr;   // not owned
  ZQ_Root *remote_save_button = nullptr;  // not owned
  uint32_t pressed_button = 0;            // 0 none, 1 local, 2 remote

  void HKE_bind_controls() override;
  virtual void HKE_update_local_save_button();
  virtual void HKE_update_remote_save_button();
  // YES when a save may go on; otherwise the "Document Check" alert.
  virtual uint8_t HKE_check_local_save();
  virtual uint8_t HKE_check_remote_save();
  virtual void HKE_local_save_pressed(ZQ_Root *sender);
  virtual void HKE_remote_save_pressed(ZQ_Root *sender);
  // The save of the pressed button: to the local store and, when the
  // document lives on the server (or the cloud button was pressed), the
  // whole book to the account through the document's connection; a save
  // to the server is verified there before the document counts as saved.
  // Answers whether the document was written (and verified).
  virtual uint8_t HKE_perform_save(ZQ_Root *sender);
  uint8_t HKE_counts_received() override { return 0; }
  ZQ_Root *HKE_remote_transfer_button() override { return remote_save_button; }
  // Saves into the local store under the local name field's name.
  virtual uint8_t HKE_save_local_document(ZQ_Root *sender);
  void HKE_compose_report_title_message_button(const HKE_Progress_Report &report, KOF_String *title,
                                               KOF_String *message, KOF_String *button) override;
  ZQ_Root *get_HKE_local_name_field() { return local_name_field; }
  void set_HKE_local_name_field(ZQ_Root *value) { local_name_field = value; }
  ZQ_Root *get_HKE_server_flag_button() { return server_flag_button; }
  void set_HKE_server_flag_button(ZQ_Root *value) { server_flag_button = value; }
  ZQ_Root *get_HKE_remote_name_field() { return remote_name_field; }
  void set_HKE_remote_name_field(ZQ_Root *value) { remote_name_field = value; }
  void set_HKE_local_save_button(ZQ_Root *value) { local_save_button = value; }
  void set_HKE_remote_save_button(ZQ_Root *value) { remote_save_button = value; }
  uint32_t get_HKE_pressed_button() { return pressed_button; }
  void set_HKE_pressed_button(uint32_t value) { pressed_button = value; }
};

class HKE_Document_Delete_Operation : public HKE_Document_Operation {
  ZQ_DECLARE_CLASS(HKE_Document_Delete_Operation)

  ZQ_Root *local_delete_button = nullptr;   // not owned
  ZQ_Root *remote_delete_button = nullptr;  // not owned

  void HKE_bind_controls() override;
  virtual void HKE_request_local_delete(ZQ_Root *sender);
  virtual void HKE_delete_current_answered(uint32_t answer);
  virtual void HKE_delete_other_answered(uint32_t answer);
  virtual void HKE_delete_remote_answered(uint32_t answer);
  // Removes the selected local book (YES when removed). A book reached
  // through a link, or one that is not there, is left alone.
  virtual uint8_t HKE_delete_local_document(uint8_t current);
  virtual void HKE_request_remote_delete(ZQ_Root *sender);
  virtual uint8_t HKE_delete_remote_document();
  virtual void HKE_update_local_delete_button();
  virtual void HKE_update_remote_delete_button();
  void set_HKE_local_delete_button(ZQ_Root *value) { local_delete_button = value; }
  void set_HKE_remote_delete_button(ZQ_Root *value) { remote_delete_button = value; }
};

class HKE_Document_Rename_Operation;

// The rename panel's answer target: it hands the entered text to its
// operation.
class HKE_Remote_Rename_Entry : public KOT_Enter_Data_Client {
  ZQ_DECLARE_CLASS(HKE_Remote_Rename_Entry)

  HKE_Document_Rename_Operation *operation = nullptr;  // not owned: it owns this

  void KOT_data_entered(ZQ_Root *panel) override;
  void KOT_data_inserted(ZQ_Root *panel) override;
  void KOT_data_cancelled(ZQ_Root *panel) override;
};

class HKE_Document_Rename_Operation : public HKE_Document_Operation {
  ZQ_DECLARE_CLASS(HKE_Document_Rename_Operation)

  ZQ_Root *remote_name_field = nullptr;     // not owned
  ZQ_Root *local_rename_button = nullptr;   // not owned
  ZQ_Root *remote_rename_button = nullptr;  // not owned
  HKE_Remote_Rename_Entry *rename_entry = nullptr;  // owned: the rename panel's answer target

  void HKE_bind_controls() override;
  virtual void HKE_request_local_rename(ZQ_Root *sender) { (void)sender; }
  virtual void HKE_request_remote_rename(ZQ_Root *sender);
  // The enter-data panel's answer: the new name as wide text.
  virtual void KOT_enter_data_done(ZQ_Root *text);
  virtual void KOT_enter_data_applied(ZQ_Root *text) { (void)text; }
  virtual void KOT_enter_data_cancelled(ZQ_Root *text) { (void)text; }
  virtual uint8_t HKE_rename_remote_document(KOF_String *new_name);
  virtual void HKE_update_local_rename_button() {}
  virtual void HKE_update_remote_rename_button();
  ZQ_Root *get_HKE_remote_name_field() { return remote_name_field; }
  void set_HKE_remote_name_field(ZQ_Root *value) { remote_name_field = value; }
  void set_HKE_remote_rename_button(ZQ_Root *value) { remote_rename_button = value; }

 protected:
  ~HKE_Document_Rename_Operation() override;
};

// The panel's tabs' fill actions, its name lists and the services the
// operations use.
class HKE_Graphic_View_Account_Editor : public HKE_Editor, public HK_Table_Owner_Protocol {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Account_Editor)

  ZQ_Root *server_flag_button = nullptr;
  ZQ_Root *local_auto_save_button = nullptr;
  ZQ_Root *local_name_table = nullptr;
  ZQ_Root *local_name_field = nullptr;
  ZQ_Root *remote_auto_save_button = nullptr;
  ZQ_Root *remote_name_table = nullptr;
  ZQ_Root *remote_name_field = nullptr;
  ZQ_Root *show_local_store_button = nullptr;
  KOT_Server_Transfer *transfer = nullptr;  // not owned
  HKE_Saved_Document_Files_Table *local_table_source = nullptr;   // owned
  HKE_Saved_Document_Files_Table *remote_table_source = nullptr;  // owned
  ZQ_Root *target_folder = nullptr;       // owned
  KOF_String *local_name = nullptr;       // owned
  KOF_String *remote_name = nullptr;      // owned
  KOF_String *local_store_directory = nullptr;  // owned
  KOF_String *remote_table_title = nullptr;     // owned
  HKE_Document_Open_Operation *open_operation = nullptr;      // owned
  HKE_Document_Save_Operation *save_operation = nullptr;      // owned
  HKE_Document_Delete_Operation *delete_operation = nullptr;  // owned
  HKE_Document_Rename_Operation *rename_operation = nullptr;  // owned
  uint8_t field_update_suppressed = 0;
  ZQ_Root *questioned_button = nullptr;   // not owned: the button an auto-save question is about
  KOF_String *last_alert_title = nullptr;  // owned: the panel's last alert
  KOT_Login_State *login_state = nullptr;                   // not owned; nil: the application's
  KOT_Page_View_Server_Connection *server_connection = nullptr;  // not owned; nil: the application's
  struct Lists;
  Lists *lists = nullptr;  // owned: the names (all and filtered) of both stores

  HKE_Graphic_View_Account_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The graph view master (bound by name).
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // The tables first (HKE_bind_table_controls), then the base's.
  void HKE_update_controls() override;
  // The base's; then the attached view's document (its page layer's) with
  // its transfer record (a new one when it has none) go to the panel and
  // every operation, with the page layer.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  // Each name table of the page (a public data table) shows its source's
  // names, selects single cells of its one column (a row's name) and
  // tells this panel of a new selection; its scrolling controls and edit
  // menu are those of the page.
  virtual void HKE_bind_table_controls();
  // What a name table's event qualifier tells: its selection changed.
  void HK_table_selection_did_change(ZQ_Root *qualifier) override { HKE_table_selection_changed(qualifier); }
  // The rest of what a table tells its owner does nothing here.
  void HK_table_current_cell_did_change(ZQ_Root *) override {}
  void HK_table_data_did_change() override {}
  ZQ_Root *HK_associations_for_table(ZQ_Root *) override { return nullptr; }
  void HK_associate_table(ZQ_Root *) override {}
  void HK_table_binding_did_change(ZQ_Root *) override {}

  // ---- Names ----
  // The target folder's path becomes <store>/<name>.<extension>; NO (the
  // path emptied) when the name is no single name.
  virtual uint8_t HKE_set_folder_to_local_name(KOF_String *name);
  virtual void HKE_reload_local_names();
  virtual void HKE_reload_remote_names();
  virtual void HKE_filter_local_names(KOF_Widestring *text);
  virtual void HKE_filter_remote_names(KOF_Widestring *text);
  virtual int32_t HKE_index_of_local_name(KOF_Widestring *name);
  virtual int32_t HKE_index_of_remote_name(KOF_Widestring *name);
  // Counts and elements of the filtered lists (a new wide string each).
  uint32_t get_HKE_filtered_local_count();
  uint32_t get_HKE_filtered_remote_count();
  uint32_t get_HKE_remote_count();
  KOF_Widestring *HKE_new_filtered_local_name_at(uint32_t index);
  KOF_Widestring *HKE_new_filtered_remote_name_at(uint32_t index);
  // Selects a row of a filtered list (-1: none) as the table would.
  virtual void HKE_select_local_row(int32_t row);
  virtual void HKE_select_remote_row(int32_t row);
  // A table's selection changed (the sender is the table's control
  // behaviour, which answers its table data and selected row by name).
  // A table's event qualifier without a selected row gives the row of its
  // selected cell.
  virtual void HKE_table_selection_changed(ZQ_Root *behavior);
  virtual void HKE_local_name_typed(ZQ_Root *sender);
  virtual void HKE_remote_name_typed(ZQ_Root *sender);
  virtual void HKE_show_local_tab();
  virtual void HKE_show_cloud_tab();
  virtual void HKE_show_tools_tab();
  // Logged in: the transfer's document name, else empty; the field's
  // placeholder and enabling follow the login.
  virtual void HKE_update_remote_name_field();
  virtual void HKE_update_server_flag_button();
  virtual void HKE_update_local_auto_save_button();
  virtual void HKE_update_remote_auto_save_button();
  virtual void HKE_show_local_store(ZQ_Root *sender);
  // The save-to-server switch: the transfer's flag (every page rewritten
  // next time); with auto-save on, the auto-save question follows.
  virtual void HKE_server_flag_changed(ZQ_Root *sender);
  virtual void HKE_auto_save_changed(ZQ_Root *sender);
  virtual void HKE_confirm_auto_save(ZQ_Root *button);
  // The auto-save question's answer for the button it was asked about: 2
  // ("Revert") switches the button back off; 1 (or none) saves.
  virtual void HKE_auto_save_answered(uint32_t answer);
  // 2 opens the login page of the application's inspector.
  virtual void HKE_login_alert_answered(uint32_t answer);
  virtual uint32_t HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message, KOF_String *first,
                                                      KOF_String *second);
  virtual void HKE_copy_login_to_transfer(KOT_Server_Transfer *record);
  // After a retrieval: the host view takes the size of the document's view
  // rectangle at magnification 1, the standard background follows it and
  // the page is redrawn.
  virtual void HKE_fit_view_to_document(ZQ_Root *document);
  // The enclosing scroll view takes the new size (the view re-centred), or
  // the host view is redisplayed.
  virtual void HKE_refresh_document_view(ZQ_Root *document);
  // YES when the transfer's document is a graph document on the server
  // (its "document.zqidefinition" names that class); otherwise an alert
  // at the control and NO.
  virtual uint8_t HKE_verify_remote_document_for_control(KOT_Server_Transfer *record, ZQ_Root *control);
  // Whether a reply to that request is the root archive of a graph
  // document.
  static uint8_t HKE_reply_is_graph_document_facility(KOF_String *reply, ZQ_Root *facility);

  // ---- Login and connection ----
  virtual uint8_t HKE_is_logged_in();
  virtual KOT_Page_View_Server_Connection *HKE_connection();

  // The names of a "list" reply (a new list), nil unless the reply
  // decodes to exactly a string list.
  static KOF_String_List *HKE_new_name_list_from_reply_facility(KOF_String *reply, ZQ_Root *facility);
  // Case-, diacritic- and width-insensitive containment as the search
  // uses it (canonical decomposition, marks dropped, case folded).
  static uint8_t HKE_name_contains(KOF_Widestring *name, KOF_Widestring *text);
  // The order of the lists: case-insensitive (2 less, 3 greater, 1 equal).
  static uint32_t HKE_compare_name_with(KOF_Widestring *first, KOF_Widestring *second);

  KOF_String *get_HKE_local_store_directory() { return local_store_directory; }
  void set_HKE_local_store_directory(KOF_String *path);
  // The document of the operations (the attached view's).
  void set_HKE_document(ZQ_Root *document);
  virtual void HKE_update_local_name_field();
  KOF_String *get_HKE_remote_table_title() { return remote_table_title; }
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  void set_HKE_local_auto_save_button(ZQ_Root *value) { local_auto_save_button = value; }
  void set_HKE_remote_auto_save_button(ZQ_Root *value) { remote_auto_save_button = value; }
  ZQ_Root *get_HKE_target_folder() { return target_folder; }
  KOF_String *get_HKE_local_name() { return local_name; }
  KOF_String *get_HKE_remote_name() { return remote_name; }
  HKE_Document_Open_Operation *get_HKE_open_operation() { return open_operation; }
  HKE_Document_Save_Operation *get_HKE_save_operation() { return save_operation; }
  HKE_Document_Delete_Operation *get_HKE_delete_operation() { return delete_operation; }
  HKE_Document_Rename_Operation *get_HKE_rename_operation() { return rename_operation; }
  KOT_Server_Transfer *get_HKE_transfer() { return transfer; }
  void set_HKE_transfer(KOT_Server_Transfer *value);
  void set_HKE_login_state(KOT_Login_State *value) { login_state = value; }
  void set_HKE_server_connection(KOT_Page_View_Server_Connection *value) { server_connection = value; }
  void set_HKE_server_flag_button(ZQ_Root *value) { server_flag_button = value; }
  void set_HKE_show_local_store_button(ZQ_Root *value) { show_local_store_button = value; }
  ZQ_Root *get_HKE_local_name_field() { return local_name_field; }
  void set_HKE_local_name_field(ZQ_Root *value) { local_name_field = value; }
  ZQ_Root *get_HKE_remote_name_field() { return remote_name_field; }
  void set_HKE_remote_name_field(ZQ_Root *value) { remote_name_field = value; }
  HKE_Saved_Document_Files_Table *get_HKE_local_table_source() { return local_table_source; }
  HKE_Saved_Document_Files_Table *get_HKE_remote_table_source() { return remote_table_source; }

 protected:
  ~HKE_Graphic_View_Account_Editor() override;

 private:
  void filter(bool remote, const std::u32string *text);
 public:
  // The path of <store>/<name>.<extension> ("" for a name that is no
  // single name, or without a store).
  std::string local_book_path(const std::string &name);

 private:
  void select_row(bool remote, int32_t row);
  // The page's table shows the names again.
  void redisplay_table(bool remote);
  std::string book_extension();
};

// The folder of the local store under the Documents folder.
constexpr const char *HKE_LOCAL_STORE_FOLDER = "Zentrac";

extern "C" void HKE_document_account_class_setup(int32_t mode);

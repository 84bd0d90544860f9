// The main menu's managers driven through the real main interface file,
// loaded in a launched application with a book open in a key window.
// Each session runs in a process of its own: the launch runs once per
// process.
#include "app/ex_app_menu_ui.h"
#include "app/ex_server_manager.h"
#include "app/ex_general_preferences.h"
#include "app/ex_history_menus.h"
#include "app/ex_installation_data.h"
#include "app/ex_menu_managers.h"
#include "app/ex_preference_panes.h"
#include "app/ex_support_ui.h"
#include "app/ex_tools_menus.h"
#include "app/ex_zentrac_app.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/windows/ex_preference_tasks_ui.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kotn_check_for_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

namespace menu_managers_test {

// Gives an empty string for a null item as well as for an item without a title, so a failed lookup
// shows up as a title mismatch instead of a crash. An expected empty title therefore does not
// prove that the item exists.
std::string title_of(KOI_Menu_Item *item) {
  return item && item->get_KOI_title() ? item->get_KOI_title()->KOF_utf8_value() : std::string();
}

// One launched application with the main interface file, in a home of
// its own.
struct Menu_Session {
  // Path of the temporary directory made by the constructor. Books are written directly below it,
  // and the destructor removes it with everything inside.
  std::string home;
  EX_Zentrac_App *app = nullptr;  // lives until the process ends
  // Null when the facility's document manager is not a KOT_Document_Manager, so a test that uses
  // it directly has to assert on it first.
  KOT_Document_Manager *manager = nullptr;
  // Null until open_book_in_key_window has got as far as making a window; a later successful call
  // replaces it.
  KOT_Platform_Window *window = nullptr;

  // The order matters: the environment is pointed at the temporary directory before the
  // application object exists, the interface file is loaded before the two launch steps, and the
  // document manager is fetched last, once the launch has run.
  Menu_Session() {
    char pattern[] = "/tmp/zq-menus-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // rather than a pointer to a literal. On failure the process ends at once with status 2,
    // before HOME could be set to a directory that was not created.
    if (!mkdtemp(pattern)) std::_Exit(2);
    home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ZQP_bundle_set_resources_root(ZENTRAC_RESOURCES_ROOT);
    const char *arguments[] = {"Zentrac", "ZQ_agent_type"};
    EX_set_process_arguments(2, arguments);
    app = (new EX_Zentrac_App)->KOF_init();
    ZQ_Ref<KOF_String> path(KOF_new_string(std::string(ZENTRAC_RESOURCES_ROOT) + "/Zentrac/Resources/EX_Main_Menu.zqnib"));
    // googletest's ASSERT macros return from the function and cannot be used in a constructor. A
    // failed load is therefore recorded as a test failure while the launch goes on.
    EXPECT_TRUE(app->EX_load_main_interface(path.get()));
    app->EX_finish_launching();
    app->EX_did_finish_launching();
    manager = dynamic_cast<KOT_Document_Manager *>(
        KOT_User_Facility::get_KOT_shared_user_facility()->get_KOT_document_manager());
  }
  ~Menu_Session() {
    // Passing an error_code selects the overload of remove_all that reports failure through it, so
    // a directory that cannot be removed does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(home, error);
  }

  // A book written and opened, shown in a window that is made key.
  KOT_Document *open_book_in_key_window(const std::string &name) {
    const std::string book = home + "/" + name;
    // A book that cannot be written, a refused open and a current document of another class all
    // return null before a window is made. Callers assert on the result, and the window member
    // then still holds its earlier value.
    if (!EX_write_default_desktop(book)) return nullptr;
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    if (!manager || !manager->KOTN_open_path(path.get())) return nullptr;
    auto *document = dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document());
    if (!document) return nullptr;
    window = static_cast<KOT_Platform_Window *>((new KOT_Platform_Window)
                                                    ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                                                        KOT_Rectangle{{0, 0}, {400, 300}}, 15, 2, 0));
    // The document is tied to its window before the window becomes key. The menus judge a document
    // by whether its own window is key, as the File menu cases show, so a key window without this
    // link would leave the book's items disabled.
    document->set_KOTN_window(window);
    window->KOI_make_key_and_order_front();
    return document;
  }

  // Finds a top-level menu by its title in the main menu. Gives null when there is no main menu,
  // no item of that title or no submenu on it, so the result is worth an assertion before use.
  KOI_Menu *menu(const char *title) {
    auto *main_menu = dynamic_cast<KOI_Menu *>(app->get_KOT_main_menu());
    ZQ_Ref<KOF_String> text(KOF_new_string(title));
    KOI_Menu_Item *item = main_menu ? main_menu->KOI_item_with_title_string(text.get()) : nullptr;
    return item ? item->get_KOI_submenu() : nullptr;
  }
};

// ---- Loading ----

void collect_delegates(KOI_Menu *menu, std::vector<ZQ_Root *> *delegates) {
  // Items without a submenu pass null down here, which is what ends the recursion.
  if (!menu) return;
  // A menu comes before its submenus in the list. An object that is the delegate of two menus is
  // listed twice, which does no harm to a search for its presence.
  if (menu->get_KOI_delegate()) delegates->push_back(menu->get_KOI_delegate());
  for (uint32_t i = 0; i < menu->KOI_number_of_items(); ++i)
    collect_delegates(menu->KOI_item_at_index(i)->get_KOI_submenu(), delegates);
}

TEST(MainInterface, GivesEachManagerOnItsOutletAsTheDelegateOfItsMenu) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    EX_Zentrac_App *app = session.app;
    // Pairs the object on each outlet with the class it has to be. The class record also supplies
    // the name printed on failure, since the loop below would otherwise not tell which row went
    // wrong.
    const struct {
      ZQ_Root *outlet;
      ZQ_Class *cls;
    } outlets[] = {
        {app->get_EX_file_menu_manager(), EX_File_Menu_Manager::KOF_class_record()},
        {app->get_EX_edit_menu_manager(), EX_Edit_Menu_Manager::KOF_class_record()},
        {app->get_EX_editor_menu_manager(), EX_Editor_Menu_Manager::KOF_class_record()},
        {app->get_EX_align_menu_manager(), EX_Align_Menu_Manager::KOF_class_record()},
        {app->get_EX_arrange_menu_manager(), EX_Arrange_Menu_Manager::KOF_class_record()},
        {app->get_EX_history_menu_manager(), EX_History_Menu_Manager::KOF_class_record()},
        {app->get_EX_recent_menu_manager(), EX_Recent_Menu_Manager::KOF_class_record()},
        {app->get_EX_tools_menu_manager(), EX_Tools_Menu_Manager::KOF_class_record()},
        {app->get_EX_inspector_menu_manager(), EX_Inspector_Menu_Manager::KOF_class_record()},
        {app->get_EX_palettes_menu_manager(), EX_Palettes_Menu_Manager::KOF_class_record()},
        {app->get_EX_laboratory_menu_manager(), EX_Laboratory_Menu_Manager::KOF_class_record()},
    };
    std::vector<ZQ_Root *> delegates;
    // The whole menu tree is walked once and then searched for every outlet. If the main menu is
    // of another class the cast gives null, the list stays empty and the searches fail without a
    // crash.
    collect_delegates(dynamic_cast<KOI_Menu *>(app->get_KOT_main_menu()), &delegates);
    for (const auto &entry : outlets) {
      // Fatal, because the next check calls a method on the outlet. The class check after it is
      // what backs the static casts to the concrete managers further down.
      ASSERT_NE(nullptr, entry.outlet) << entry.cls->name;
      EXPECT_TRUE(entry.outlet->KOF_is_member_of_class(entry.cls)) << entry.cls->name;
      EXPECT_NE(delegates.end(), std::find(delegates.begin(), delegates.end(), entry.outlet)) << entry.cls->name;
    }
    // Checked apart from the table because this object is not expected to be a menu's delegate,
    // just to be present and of the right class.
    ASSERT_NE(nullptr, app->get_EX_app_menu_ui());
    EXPECT_TRUE(app->get_EX_app_menu_ui()->KOF_is_member_of_class(EX_App_Menu_UI::KOF_class_record()));
    // The managers' item outlets are wired to the menus' items.
    auto *file = static_cast<EX_File_Menu_Manager *>(app->get_EX_file_menu_manager());
    EXPECT_EQ("Print...", title_of(file->get_EX_print_menu_item()));
    EXPECT_EQ(ZQ_SEL("EX_print_current_document:"), file->get_EX_print_menu_item()->get_KOI_action());
    // Title, action and target are three separate pieces of wiring. With the manager as target,
    // the print action goes straight to it instead of being looked up along the responders.
    EXPECT_EQ(file, file->get_EX_print_menu_item()->get_KOI_target());
    // The Edit and History managers share the History item.
    auto *edit = static_cast<EX_Edit_Menu_Manager *>(app->get_EX_edit_menu_manager());
    auto *history = static_cast<EX_History_Menu_Manager *>(app->get_EX_history_menu_manager());
    // The equality that follows would also hold if both managers had a null item, so one side is
    // proved non-null first.
    ASSERT_NE(nullptr, history->get_EX_history_menu_item());
    EXPECT_EQ(edit->get_EX_history_menu_item(), history->get_EX_history_menu_item());
    // The item is shared by two managers, but its submenu answers to the History manager, which
    // fills it when it opens.
    EXPECT_EQ(history, history->get_EX_history_menu_item()->get_KOI_submenu()->get_KOI_delegate());
    // The application delegate holds the Inspector item.
    auto *delegate = dynamic_cast<KOT_Application_Delegate *>(
        KOT_User_Facility::get_KOT_shared_user_facility()->get_KOT_application_delegate());
    ASSERT_NE(nullptr, delegate);
    auto *inspector = static_cast<EX_Inspector_Menu_Manager *>(app->get_EX_inspector_menu_manager());
    // Non-null is checked first so that the comparison with the delegate's item cannot succeed on
    // two nulls.
    EXPECT_NE(nullptr, inspector->get_EX_inspector_menu_item());
    EXPECT_EQ(inspector->get_EX_inspector_menu_item(), delegate->get_KOT_inspector_menu_item());
    // The saved undo action is the interface file's.
    EXPECT_EQ(ZQ_SEL("undo:"), edit->get_EX_undo_action());
  });
}

TEST(MainInterface, AnObjectOfAClassNotRegisteredIsRefusedAndTheRestLoads) {
  // Of the two classes named in the layout below, this is the one the test registers. The other,
  // EX_General_Preferences, stands for the class that is not registered.
  KOT_register_layout_object_class(EX_Align_Menu_Manager::KOF_class_record());
  ZQ_Ref<KOF_String> layout(KOF_new_string(
      "{ objects = { general = { object_class = EX_General_Preferences; }; "
      "align = { object_class = EX_Align_Menu_Manager; }; }; "
      "menus = { menu_1 = { title = Align; delegate = align; items = { item_1 = { title = Left; "
      "action = HKBN_align_left_edges:; outlet = EX_align_left_edges_menu_item; }; }; }; }; }"));
  ZQ_Ref<KOF_Object_Array> made((new KOF_Object_Array)->KOF_init());
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The count is taken just before the call, so reports made earlier in the process do not matter
  // and the difference shows that exactly one was added.
  const uint32_t reports = console->get_KOF_message_count();
  // The call answers 0 because one object was refused, yet it still fills the array with what
  // could be made. A caller cannot take 0 to mean that nothing was created.
  EXPECT_EQ(0, KOT_instantiate_layout(layout.get(), nullptr, made.get()));
  EXPECT_EQ(reports + 1, console->get_KOF_message_count());
  ASSERT_EQ(2u, made->length);  // the manager and the main menu
  // The refused object comes first in the layout but leaves no placeholder in the array, so the
  // manager sits at index 0.
  auto *align = dynamic_cast<EX_Align_Menu_Manager *>(made->elements[0]);
  ASSERT_NE(nullptr, align);
  ASSERT_NE(nullptr, align->get_EX_align_left_edges_menu_item());
  // The layout text gives the item an action and an outlet but no target. The target found here is
  // the manager whose outlet holds the item.
  EXPECT_EQ(align, align->get_EX_align_left_edges_menu_item()->get_KOI_target());
  // Nothing handles the action: the item is disabled.
  align->EX_update_menu();
  EXPECT_FALSE(align->get_EX_align_left_edges_menu_item()->get_KOI_is_enabled());
}

// ---- File ----

TEST(FileMenu, DocumentItemsFollowTheKeyDocumentsState) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *file = static_cast<EX_File_Menu_Manager *>(session.app->get_EX_file_menu_manager());
    KOI_Menu *menu = session.menu("File");
    // Fatal, since the opening is tracked on this pointer in the very next step.
    ASSERT_NE(nullptr, menu);
    // No document: nothing to set up, print or revert.
    menu->KOT_track_menu_opening();
    EXPECT_EQ(nullptr, file->get_EX_current_document());
    for (KOI_Menu_Item *item : {file->get_EX_page_setup_menu_item(), file->get_EX_print_menu_item(),
                                file->get_EX_revert_menu_item()})
      EXPECT_FALSE(item->get_KOI_is_enabled()) << title_of(item);
    KOT_Document *document = session.open_book_in_key_window("Book.zqibook");
    ASSERT_NE(nullptr, document);
    // Rows two to five each flip one flag of the first row, so a failing row names the flag at
    // fault. Revert needs a book that is writable, saved, changed and in the key window; page
    // setup needs just the key window. Print has no column of its own because it follows page
    // setup.
    struct {
      uint8_t read_only, saved, changed, key;
      bool page_setup, revert;
    } cases[] = {
        {0, 1, 1, 1, true, true},    // a saved book with changes
        {1, 1, 1, 1, true, false},   // read-only
        {0, 0, 1, 1, true, false},   // never saved
        {0, 1, 0, 1, true, false},   // nothing to revert
        {0, 1, 1, 0, false, false},  // another window is key
    };
    // A window without a document. Making it key in the last row takes key status from the book's
    // window while the book itself stays open.
    ZQ_Ref<KOT_Platform_Window> other(static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(KOT_Rectangle{{0, 0}, {50, 50}}, 15, 2, 0)));
    // The rows work on one document, so all its flags and the key window are set anew in every
    // round; nothing carries over from the row before.
    for (const auto &c : cases) {
      document->set_KOTN_is_read_only(c.read_only);
      document->set_KOTN_has_saved_path(c.saved);
      document->is_changed = c.changed;
      (c.key ? static_cast<KOI_Window *>(session.window) : other.get())->KOI_make_key_and_order_front();
      // The opening is what brings the enabled states up to date. Read without it, the items would
      // still show the result of the previous row.
      menu->KOT_track_menu_opening();
      EXPECT_EQ(c.page_setup, file->get_EX_page_setup_menu_item()->get_KOI_is_enabled() != 0);
      EXPECT_EQ(c.page_setup, file->get_EX_print_menu_item()->get_KOI_is_enabled() != 0);
      // The message prints the four flags as digits in the order of the struct, so 0101 is the row
      // of the saved book without changes. The int conversions are needed because a uint8_t would
      // be streamed as a character.
      EXPECT_EQ(c.revert, file->get_EX_revert_menu_item()->get_KOI_is_enabled() != 0)
          << int(c.read_only) << int(c.saved) << int(c.changed) << int(c.key);
    }
    document->set_KOTN_has_saved_path(1);
  });
}

TEST(FileMenu, OpenWithoutAResponderRunsTheManagersOpenThenWritesThePreferences) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *file = static_cast<EX_File_Menu_Manager *>(session.app->get_EX_file_menu_manager());
    // The file that holds the preferences. Its path serves as the witness of the write, so the
    // pointer is checked before the path is read.
    KOF_File *archive = EX_General_Preferences::EX_shared_preferences()->get_EX_file_manager();
    ASSERT_NE(nullptr, archive);
    const std::string path = KOF_text(archive->get_KOF_path());
    // Removed beforehand so that finding the file afterwards proves it was written by the open
    // command and not left from the launch.
    std::filesystem::remove(path);
    // The precondition in the test's name: no responder takes the open action. Without this check
    // the test could not tell the manager's own open from a run with a responder in place.
    ASSERT_EQ(nullptr, KOT_Application_Helper::get_KOT_shared_application_helper()->KOT_target_for_action_from(
                           ZQ_SEL("KOTN_open:"), nullptr));
    // Sent by selector name with a null sender, so the method must be reachable through the
    // class's method table and must not rely on the sender.
    file->KOF_perform_selector_with_object(ZQ_SEL("KOTN_open:"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  });
}

// ---- Edit ----

// A first responder with an undo manager of the test's choice that
// handles the Edit menu's own undo action.
class Menu_Test_Responder : public ZQ_Root {
  ZQ_DECLARE_CLASS(Menu_Test_Responder)
 public:
  // Swapped by the test between two openings of the menu. The object has to outlive its use here,
  // since no reference is taken.
  ZQ_Root *undo_manager = nullptr;  // not owned
  ZQ_Root *undoManager() { return undo_manager; }
  void undo(ZQ_Root *) {}
  void redo(ZQ_Root *) {}
  // Answers 1 for whatever item is passed, so this responder does not stand in the way of any menu
  // item that asks it for validation.
  uint8_t validateMenuItem(ZQ_Root *) { return 1; }
};
// Callers find these methods by selector, not by their C++ names, so a method left out of the
// table would not be found. A name ends in a colon when the method takes an argument: undoManager
// has none, the other three have one.
const ZQ_Method_Entry menu_test_responder_methods[] = {
    ZQ_METHOD("undoManager", &Menu_Test_Responder::undoManager), ZQ_METHOD("undo:", &Menu_Test_Responder::undo),
    ZQ_METHOD("redo:", &Menu_Test_Responder::redo),
    ZQ_METHOD("validateMenuItem:", &Menu_Test_Responder::validateMenuItem)};
ZQ_DEFINE_CLASS(Menu_Test_Responder, ZQ_Root, menu_test_responder_methods, {})

std::string last_alert_title() {
  // The alert history is listed oldest first, so the newest is at the back. An empty string means
  // that no alert was shown since the last clearing, which keeps back() from being called on an
  // empty vector.
  const std::vector<ZQP_Alert_Record> shown = ZQP_alert_history();
  return shown.empty() ? std::string() : shown.back().alert.message_text;
}

TEST(EditMenu, HistorySettingsAskAndApplyAsTheSheetsAnswer) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *edit = static_cast<EX_Edit_Menu_Manager *>(session.app->get_EX_edit_menu_manager());
    KOI_Menu *menu = session.menu("Edit");
    KOT_Document *document = session.open_book_in_key_window("Edit.zqibook");
    ASSERT_NE(nullptr, document);
    // The page layer is reached from the document by way of its view master. The history setting
    // is kept on the page layer, while the auto save and caution settings are on the document.
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    ASSERT_NE(nullptr, master);
    KOT_Page_Layer *page = master->get_KOT_page_layer();
    ASSERT_NE(nullptr, page);
    // Answers left in the queue would be consumed by the wrong sheet, and alerts left in the
    // history could pass for the ones expected below, so both start empty.
    ZQP_alert_clear_answers();
    ZQP_alert_clear_history();

    // Auto save on for a book never saved: the sheet says so and it stays on.
    document->set_KOTN_has_saved_path(0);
    document->set_KOTN_does_auto_save(0);
    menu->KOT_track_menu_opening();
    EXPECT_FALSE(edit->get_EX_auto_save_menu_item()->get_KOI_state());
    // The answer is queued ahead of the action because the sheet is asked and answered within the
    // call. The same order holds for the other commands in this test that ask.
    ZQP_alert_queue_answer(1);
    edit->EX_toggle_auto_save(edit->get_EX_auto_save_menu_item());
    EXPECT_EQ("Not Saved", last_alert_title());
    menu->KOT_track_menu_opening();
    EXPECT_TRUE(edit->get_EX_auto_save_menu_item()->get_KOI_state());
    // Auto save goes off again, so that the changed flag read in the clearing steps below is not
    // mixed up with the setting tried above.
    document->set_KOTN_does_auto_save(0);

    // Clear All History: confirmed with history, the book changes; again,
    // with none left, nothing changes; cancelled, nothing is cleared.
    auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
    ASSERT_NE(nullptr, root);
    KOT_Graphic_Edit *root_edit = root->get_KOT_edit_part();
    ASSERT_NE(nullptr, root_edit);
    // Clearing can be told from doing nothing only if there is some history to begin with, hence
    // the fatal check before the rows run.
    ASSERT_NE(0u, root_edit->KOT_history_command_count(11, 0));  // the book's own history
    // Answer 1 confirms and 2 cancels. The rows share one book and depend on their order: the
    // cancelled one has to run first, because after the confirmed one no history is left for it to
    // keep. The last row then confirms on an empty history and must not mark the book as changed.
    const struct {
      uint32_t answer;
      bool changed;
      bool history_left;
    } clears[] = {{2, false, true}, {1, true, false}, {1, false, false}};
    for (const auto &c : clears) {
      // Reset in every round, so the flag read below reports this row's command and not the row
      // before.
      document->is_changed = 0;
      ZQP_alert_queue_answer(c.answer);
      edit->EX_clear_all_history(edit->get_EX_clear_all_history_menu_item());
      EXPECT_EQ("History", last_alert_title());
      EXPECT_EQ(c.changed, document->get_KOTN_is_changed() != 0) << c.answer;
      EXPECT_EQ(c.history_left, root_edit->KOT_history_command_count(11, 0) != 0) << c.answer;
    }

    // Use History: off and confirmed records 1000000 steps; on and
    // cancelled keeps recording.
    page->set_KOT_does_use_history(0);
    menu->KOT_track_menu_opening();
    EXPECT_FALSE(edit->get_EX_use_history_menu_item()->get_KOI_state());
    ZQP_alert_queue_answer(1);
    edit->EX_use_history(edit->get_EX_use_history_menu_item());
    // Despite its name, the property holds a number of steps and not a plain flag. Zero reads as
    // off in the menu, and confirming stores the full step count rather than 1.
    EXPECT_EQ(EX_HISTORY_RECORDING_STEPS, page->get_KOT_does_use_history());
    menu->KOT_track_menu_opening();
    EXPECT_TRUE(edit->get_EX_use_history_menu_item()->get_KOI_state());
    // With recording already on, the same command asks whether to stop. The cancel answer has to
    // leave the step count as it was and not merely non-zero.
    ZQP_alert_queue_answer(2);
    edit->EX_use_history(edit->get_EX_use_history_menu_item());
    EXPECT_EQ(EX_HISTORY_RECORDING_STEPS, page->get_KOT_does_use_history());

    // Caution notices: turning them on asks nothing; off with Cancel keeps them.
    document->set_KOTN_caution_notice(0);
    menu->KOT_track_menu_opening();
    // Counted after the menu opening and right before the command, so that an equal count
    // afterwards shows that the command itself raised no alert.
    const size_t alerts = ZQP_alert_history().size();
    edit->EX_use_caution_notice(edit->get_EX_use_caution_notice_menu_item());
    EXPECT_EQ(alerts, ZQP_alert_history().size());
    // Compared with zero and not with 1, because any non-zero value counts as on.
    EXPECT_NE(0u, document->get_KOTN_caution_notice());
    menu->KOT_track_menu_opening();
    EXPECT_TRUE(edit->get_EX_use_caution_notice_menu_item()->get_KOI_state());
    ZQP_alert_queue_answer(2);
    edit->EX_use_caution_notice(edit->get_EX_use_caution_notice_menu_item());
    EXPECT_EQ("Caution Notice", last_alert_title());
    EXPECT_NE(0u, document->get_KOTN_caution_notice());
    // The same command a second time, now confirmed. With the cancelled run before it, this shows
    // that the answer decides the outcome and not the number of times the command is chosen.
    ZQP_alert_queue_answer(1);
    edit->EX_use_caution_notice(edit->get_EX_use_caution_notice_menu_item());
    EXPECT_EQ(0u, document->get_KOTN_caution_notice());
  });
}

TEST(EditMenu, UndoGoesToTheEnginesUndoOnlyForTheEnginesUndoManager) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *edit = static_cast<EX_Edit_Menu_Manager *>(session.app->get_EX_edit_menu_manager());
    KOI_Menu *menu = session.menu("Edit");
    ZQ_Ref<KOT_Platform_Window> window(static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(KOT_Rectangle{{0, 0}, {50, 50}}, 15, 2, 0)));
    ZQ_Ref<Menu_Test_Responder> responder(static_cast<Menu_Test_Responder *>((new Menu_Test_Responder)->KOF_init()));
    // The responder is installed before the window becomes key, so the menu finds it as soon as it
    // looks for the key window's first responder.
    window->set_KOI_first_responder(responder.get());
    window->KOI_make_key_and_order_front();
    ZQ_Ref<KOT_Undo_Manager> text_undo(static_cast<KOT_Undo_Manager *>((new KOT_Undo_Manager)->KOF_init()));
    ZQ_Ref<HK_Undo_Manager> engine_undo(static_cast<HK_Undo_Manager *>((new HK_Undo_Manager)->KOF_init()));
    // The third row goes back to the first undo manager. It shows that the item's action is
    // switched back from the engine's undo and is not left there once it has been changed.
    struct {
      ZQ_Root *undo_manager;
      const char *action;
    } cases[] = {{text_undo.get(), "undo:"}, {engine_undo.get(), "HKFN_undo:"}, {text_undo.get(), "undo:"}};
    for (const auto &c : cases) {
      // Only the undo manager changes between the rows. The window and the responder stay, so a
      // change of the item's action can come from nothing else.
      responder->undo_manager = c.undo_manager;
      menu->KOT_track_menu_opening();
      KOI_Menu_Item *undo = edit->get_EX_undo_menu_item();
      EXPECT_EQ(KOF_selector_from_name(c.action), undo->get_KOI_action()) << c.action;
      // The target is the responder in all three rows: the kind of undo manager decides which
      // action is sent, not who receives it.
      EXPECT_EQ(responder.get(), undo->get_KOI_target());
      // The static cast holds as long as the undo managers in the table derive from
      // KOT_Undo_Helper, so a new row has to keep to that. A manager without a title is expected
      // to give an item with an empty one.
      auto *title = dynamic_cast<KOF_Widestring *>(static_cast<KOT_Undo_Helper *>(c.undo_manager)->get_KOT_undo_menu_title());
      EXPECT_EQ(title ? title->KOF_utf8_value() : std::string(), title_of(undo));
    }
    // The saved action stays the interface file's.
    EXPECT_EQ(ZQ_SEL("undo:"), edit->get_EX_undo_action());
    // Locals are destroyed in reverse order, the responder before the window, so the window is
    // made to let go of it first.
    window->set_KOI_first_responder(nullptr);
    window->set_KOI_will_release_when_closed(0);  // the test's reference outlives the close
    window->KOI_close();
  });
}

// ---- History ----

// Layer commands that step the history as the engine does: stepping away
// from the newest state records the temporary step first.
class Menu_Test_Commands : public HK_Layer_Commands {
  ZQ_DECLARE_CLASS(Menu_Test_Commands)
 public:
  KOT_Graphic_Edit *edit = nullptr;  // not owned
  // One entry per call, in order: the requested index and the cursor flag after it was reduced to
  // 0 or 1.
  std::vector<std::pair<uint32_t, uint8_t>> steps;
  // Records the call, adds the temporary step if it is needed and then moves the index. Reports
  // success without fail, so refusals seen in the test come from the menu manager and not from
  // here.
  uint8_t step(uint32_t index, uint32_t mode) {
    // Mode 1 becomes 1 and any other mode becomes 0.
    const uint8_t cursor = mode == 1 ? 1 : 0;
    steps.emplace_back(index, cursor);
    KOF_Unsigned_Array *types = edit->get_KOT_history_types();
    // With 45 steps of type 1, stepping to 40 adds a step of type 2 and the length becomes 46.
    // Stepping on to 45 is also below that length, but the last type is now 2, so no second one is
    // added. The index test comes first and implies a non-empty array, which keeps length - 1 from
    // wrapping.
    if (index < types->length && types->elements[types->length - 1] != 2) {
      // Types, titles and times are parallel arrays in which one index means one step, so all
      // three grow together.
      KOF_unsigned_array_append(types, 2);
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last Element State"));
      edit->get_KOT_history_titles()->KOF_widestring_list_append_element(title.get());
      edit->get_KOT_history_times()->KOF_double_array_append_element(0);
    }
    // Set on every call, also when no temporary step was added. An index equal to the number of
    // steps stands for the last state.
    edit->set_KOT_history_index(index);
    return 1;
  }
};
// The selector carries the two arguments, so its name has two colons. The menu manager steps
// through this name, which is how the calls end up in the test's list.
const ZQ_Method_Entry menu_test_commands_methods[] = {
    ZQ_METHOD("HK_step_history_to:does_set_cursor:", &Menu_Test_Commands::step)};
ZQ_DEFINE_CLASS(Menu_Test_Commands, HK_Layer_Commands, menu_test_commands_methods, {})

TEST(HistoryMenu, ListsTheNewestStepsPreviewsOnHighlightAndRestoresOnClose) {
  ZQ_run_in_fresh_process([] {
    // A zone five hours east: the stamps are written without any shift.
    ::setenv("TZ", "XYZ-5", 1);
    // Makes the C library read the changed TZ. POSIX counts the offset westwards, so -5 means five
    // hours ahead of UTC. Stamps turned into local time would read 05:00:00 below instead of
    // 00:00:00.
    tzset();
    Menu_Session session;
    auto *history = static_cast<EX_History_Menu_Manager *>(session.app->get_EX_history_menu_manager());
    KOT_Document *document = session.open_book_in_key_window("History.zqibook");
    ASSERT_NE(nullptr, document);
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
    auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
    // HK_Layer_Edit rather than its base is needed here, since the test works directly on the
    // history arrays and the layer commands.
    ASSERT_NE(nullptr, edit);
    // A book may not have these arrays yet. They are created where absent and then emptied, so the
    // listing below depends on the test's own steps and not on the ones the default book came
    // with.
    if (!edit->history_types) edit->history_types = (new KOF_Unsigned_Array)->KOF_init();
    if (!edit->history_titles) edit->history_titles = (new KOF_Widestring_List)->KOF_init();
    if (!edit->history_times) edit->history_times = (new KOF_Double_Array)->KOF_init();
    edit->history_types->KOF_remove_all_elements();
    edit->history_titles->KOF_remove_all_elements();
    edit->history_times->KOF_remove_all_elements();
    // One step a day, counted in seconds from the start of 1970. Step 44 is stamped 44 days on: 31
    // of them fill January, which leads to February 14, the date expected in the listing.
    for (uint32_t i = 0; i < 45; ++i) {
      KOF_unsigned_array_append(edit->history_types, 1);
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Step " + std::to_string(i)));
      edit->history_titles->KOF_widestring_list_append_element(title.get());
      edit->history_times->KOF_double_array_append_element(86400.0 * i);
    }
    // One past the newest step, whose index is 44. This position is the last state, the one the
    // first menu item stands for.
    edit->set_KOT_history_index(45);
    // The engine's own layer commands step the history by this name.
    edit->HK_ensure_edit_helpers();
    ASSERT_NE(nullptr, edit->get_HK_layer_commands());
    EXPECT_TRUE(edit->get_HK_layer_commands()->KOF_responds_to_selector(ZQ_SEL("HK_step_history_to:does_set_cursor:")));
    ZQ_Ref<Menu_Test_Commands> commands(static_cast<Menu_Test_Commands *>((new Menu_Test_Commands)->KOF_init()));
    commands->edit = edit;
    edit->set_HK_layer_commands(commands.get());
    KOI_Menu *submenu = history->get_EX_history_menu_item()->get_KOI_submenu();
    ASSERT_NE(nullptr, submenu);

    // Opening the menu rebuilds it. The 33 items are the last state, 30 steps, a separator and the
    // clear command. Item i of the steps carries tag 45 - i, so item 1 is step 44 and item 30 is
    // step 15; the 15 older ones are left out. A failed ASSERT in here leaves the lambda, not the
    // test.
    auto check_listing = [&] {
      submenu->KOT_track_menu_opening();
      ASSERT_EQ(33u, submenu->KOI_number_of_items());
      EXPECT_EQ("Last State", title_of(submenu->KOI_item_at_index(0)));
      EXPECT_EQ(45u, submenu->KOI_item_at_index(0)->get_KOI_tag());
      EXPECT_TRUE(submenu->KOI_item_at_index(0)->get_KOI_state());
      EXPECT_EQ(44u, submenu->KOI_item_at_index(1)->get_KOI_tag());
      EXPECT_EQ("Step 44 - 02/14/1970 00:00:00", title_of(submenu->KOI_item_at_index(1)));
      EXPECT_EQ(15u, submenu->KOI_item_at_index(30)->get_KOI_tag());
      EXPECT_TRUE(submenu->KOI_item_at_index(31)->get_KOI_is_separator());
      EXPECT_EQ("Clear History", title_of(submenu->KOI_item_at_index(32)));
      // The length kept by the manager is 45 in all of the listings, also while a temporary step
      // makes the arrays 46 long.
      EXPECT_EQ(45u, history->get_EX_history_length());
    };
    check_listing();
    // A trailing temporary step is not listed.
    KOF_unsigned_array_append(edit->history_types, 2);
    // The temporary step is added by hand to all three arrays, as the step method above would do
    // it, so that its effect on the listing is tested without any stepping.
    ZQ_Ref<KOF_Widestring> temporary((new KOF_Widestring)->KOF_init_from_utf8("Last Element State"));
    edit->history_titles->KOF_widestring_list_append_element(temporary.get());
    edit->history_times->KOF_double_array_append_element(0);
    check_listing();
    // Cut back to 45 in all three arrays. The listing after it shows that the manager follows a
    // shrinking history as well as a growing one.
    edit->history_types->KOF_resize_to_length(45);
    edit->history_titles->KOF_resize_to_length(45);
    edit->history_times->KOF_resize_to_length(45);
    check_listing();

    // Highlight previews (cursor kept); closing without a choice returns
    // to the last state and drops the temporary step.
    submenu->KOT_track_highlight_item(submenu->KOI_item_at_index(5));
    ASSERT_EQ(1u, commands->steps.size());
    EXPECT_EQ(std::make_pair(40u, uint8_t{0}), commands->steps[0]);
    // 46 because stepping back to 40 made the commands add the temporary step. Closing the menu
    // has to take it away again.
    EXPECT_EQ(46u, edit->history_types->length);
    submenu->KOT_track_menu_closing();
    // The results are read after both the menu's closing and the manager's own handler for the
    // closed menu have run. Between them they have to make just one further step, back to 45 with
    // the cursor set.
    history->EX_did_close_history_menu(nullptr);
    ASSERT_EQ(2u, commands->steps.size());
    EXPECT_EQ(std::make_pair(45u, uint8_t{1}), commands->steps[1]);
    EXPECT_EQ(45u, edit->history_types->length);
    EXPECT_EQ(45u, edit->history_titles->length);
    EXPECT_FALSE(history->get_EX_did_view_archive());

    // A tag that no longer names a step (the history shrank since the
    // build) is refused.
    check_listing();
    ZQ_Ref<KOI_Menu_Item> stale((new KOI_Menu_Item)->KOF_init());
    // The history has 45 steps, so tags up to 45 name a step or the last state, and 46 is the
    // first that names nothing. The unchanged number of recorded steps shows that the command was
    // dropped before it reached the engine.
    stale->set_KOI_tag(46);
    history->EX_change_history(stale.get());
    EXPECT_EQ(2u, commands->steps.size());
    // The edit part belongs to the book and lives on, so it gives up the test's commands before
    // their reference here goes out of scope.
    edit->set_HK_layer_commands(nullptr);
  });
}

// ---- Recent ----

TEST(RecentMenu, TitlesDropTheLeadingSlashShortenAndMarkFolders) {
  // Used with a leading slash this makes 60 characters to shorten, of which the last 50 are kept
  // behind the dots. In the row of y and z the cut leaves 30 + 1 + 19 characters: the slash counts
  // as one, and the wider folder mark takes its place after the cut.
  const std::string sixty(60, 'x');
  const struct {
    std::string path, title;
  } cases[] = {
      {"/Users/a/Documents/Graphs/Report.zqibook", "Users \u25B8 a \u25B8 Documents \u25B8 Graphs \u25B8 Report.zqibook"},
      {"/" + sixty, "... " + std::string(50, 'x')},
      {"/" + std::string(40, 'y') + "/" + std::string(19, 'z'), "... " + std::string(30, 'y') + " \u25B8 " +
                                                                   std::string(19, 'z')},
      // Characters, not bytes: 51 two-byte characters lose only the first.
      {"/" + [] { std::string s; for (int i = 0; i < 51; ++i) s += "\u00E9"; return s; }(),
       "... " + [] { std::string s; for (int i = 0; i < 50; ++i) s += "\u00E9"; return s; }()},
      {"/", ""},
  };
  // A path of nothing but the slash gives an empty title. The two-byte characters guard against a
  // cut by bytes, which would keep too few of them and could split one.
  for (const auto &c : cases) EXPECT_EQ(c.title, EX_recent_title_for_path(c.path)) << c.path;
}

TEST(RecentMenu, ListsEachValidBookOnceNewestFirstUpToTheMaximum) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *recent = static_cast<EX_Recent_Menu_Manager *>(session.app->get_EX_recent_menu_manager());
    KOT_Document_Manager *manager = session.manager;
    ASSERT_NE(nullptr, manager);
    const std::string a = session.home + "/A.zqibook", b = session.home + "/B.zqibook";
    ASSERT_TRUE(EX_write_default_desktop(a));
    ASSERT_TRUE(EX_write_default_desktop(b));
    KOI_Menu *submenu = recent->get_HKFN_open_recent_menu_item()->get_KOI_submenu();
    ASSERT_NE(nullptr, submenu);
    // Replaces the whole list. Paths and bookmark data are parallel, so each path gets an entry in
    // both, here with empty data. The changed flag is set last and asks for a rebuild; the checks
    // below expect the update to clear it.
    auto fill = [&](std::vector<std::string> paths, int32_t maximum) {
      manager->get_KOTN_bookmark_paths()->KOF_remove_all_elements();
      manager->get_KOTN_bookmark_data()->KOF_remove_all_elements();
      for (const std::string &path : paths) {
        ZQ_Ref<KOF_String> text(KOF_new_string(path));
        manager->get_KOTN_bookmark_paths()->KOF_string_list_append_element(text.get());
        ZQ_Ref<KOF_Bytes> none((new KOF_Bytes)->KOF_init());
        manager->get_KOTN_bookmark_data()->KOF_bytes_list_append_element(none.get());
      }
      manager->set_KOTN_recent_document_limit(maximum);
      manager->set_KOTN_bookmarks_changed(1);
    };
    // A path below the session's directory at which no book is written, so it stands for a file
    // that has gone.
    const std::string vanished = session.home + "/Gone.zqibook";
    // A tag is the index of the path in the list, and the newest path comes last. With A, B, A and
    // the vanished one, index 3 is skipped as absent, 2 is A, 1 is B, and 0 repeats A. That leaves
    // 2 and 1; a maximum of 1 keeps just 2, and 0 keeps none.
    struct {
      int32_t maximum;
      std::vector<uint32_t> tags;
    } cases[] = {{10, {2, 1}}, {1, {2}}, {0, {}}};
    for (const auto &c : cases) {
      fill({a, b, a, vanished}, c.maximum);
      std::string printed;
      // Standard output is captured inside the capture of standard error, so one string collects
      // both. Skipping a vanished book while building the menu has to be silent.
      printed += stderr_of([&] { printed += stdout_of([&] { recent->EX_update_menu(); }); });
      EXPECT_EQ("", printed);
      EXPECT_FALSE(manager->get_KOTN_bookmarks_changed());
      std::vector<uint32_t> tags;
      // Books come before the separator, so the walk stops there and the clear command's tag is
      // not collected.
      for (uint32_t i = 0; i < submenu->KOI_number_of_items() && !submenu->KOI_item_at_index(i)->get_KOI_is_separator(); ++i)
        tags.push_back(submenu->KOI_item_at_index(i)->get_KOI_tag());
      EXPECT_EQ(c.tags, tags) << "maximum " << c.maximum;
      // Listed books are followed by a separator and the clear command, so two books make four
      // items. Without books the menu is completely empty.
      const uint32_t expected = c.tags.empty() ? 0 : static_cast<uint32_t>(c.tags.size()) + 2;
      ASSERT_EQ(expected, submenu->KOI_number_of_items()) << "maximum " << c.maximum;
      // Guards the index as well as the check: with 0 expected items, expected - 1 would wrap to
      // the largest unsigned value.
      if (expected) {
        EXPECT_EQ("Clear Menu", title_of(submenu->KOI_item_at_index(expected - 1)));
      }
    }
    // Clear Menu empties the lists and writes the archive.
    fill({a}, 10);
    // The menu is built with one book first, so that the empty menu found after the clearing is
    // the work of the clear command.
    recent->EX_update_menu();
    const std::string archive = KOF_text(EX_General_Preferences::EX_shared_preferences()->get_EX_file_manager()->get_KOF_path());
    // Deleted before the command, so that its presence afterwards proves a new write.
    std::filesystem::remove(archive);
    recent->EX_clear_recent_menu(nullptr);
    EXPECT_EQ(0u, manager->get_KOTN_bookmark_paths()->length);
    EXPECT_EQ(0u, submenu->KOI_number_of_items());
    EXPECT_TRUE(std::filesystem::exists(archive));
    // A path that fails to open says so.
    fill({vanished}, 10);
    ZQ_Ref<KOI_Menu_Item> item((new KOI_Menu_Item)->KOF_init());
    // The tag is an index into the path list, and the list was just filled with the vanished path
    // alone, so 0 names it. Opening, unlike building the menu, has to report the failure.
    item->set_KOI_tag(0);
    const std::string said = stderr_of([&] { recent->EX_open_recent_document(item.get()); });
    EXPECT_NE(std::string::npos, said.find("Could not make document with path: \"" + vanished + "\"\n")) << said;
  });
}

// ---- Tools ----

TEST(ToolsMenu, WindowTypeTagsMapBothWays) {
  // Tags 0 to 5 belong to the six items of the menu. Anything beyond them, here 6 and 99, falls
  // back to the type of tag 0.
  const struct {
    uint32_t tag, sets;
  } chosen[] = {{0, 1008}, {1, 1007}, {2, 1005}, {3, 1004}, {4, 1003}, {5, 1002}, {6, 1008}, {99, 1008}};
  for (const auto &c : chosen) EXPECT_EQ(c.sets, EX_window_type_for_tag(c.tag)) << c.tag;
  // The two mappings are not exact inverses. Both 1008 and 1006 are shown as tag 0, yet choosing
  // tag 0 stores 1008, so a book of type 1006 changes when its checked item is chosen. Types
  // without an item are shown as tag 0 too.
  const struct {
    uint32_t window_type, tag;
  } shown[] = {{1008, 0}, {1006, 0}, {1007, 1}, {1005, 2}, {1004, 3}, {1003, 4}, {1002, 5}, {0, 0}, {1001, 0}};
  for (const auto &c : shown) EXPECT_EQ(c.tag, EX_tag_for_window_type(c.window_type)) << c.window_type;
}

TEST(ToolsMenu, WindowTypeAndGraphicCommandsFollowTheDocument) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *tools = static_cast<EX_Tools_Menu_Manager *>(session.app->get_EX_tools_menu_manager());
    KOI_Menu *menu = session.menu("Tools");
    KOT_Document *document = session.open_book_in_key_window("Tools.zqibook");
    ASSERT_NE(nullptr, document);
    // A type that is shown as tag 0 but differs from what tag 0 stores. The first choice of that
    // item further down is therefore a real change.
    document->window_type = 1006;
    menu->KOT_track_menu_opening();
    KOI_Menu *types = tools->get_EX_window_type_menu();
    ASSERT_NE(nullptr, types);
    ASSERT_EQ(6u, types->KOI_number_of_items());
    // Exactly one of the six items may be checked, so the loop looks at the others as well.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(i == 0, types->KOI_item_at_index(i)->get_KOI_state() != 0) << i;
    // Trends and a legend need graphics in the root layer; the rest works
    // on an empty one.
    EXPECT_TRUE(tools->get_EX_make_trends_menu_item()->get_KOI_is_enabled());
    EXPECT_TRUE(tools->get_EX_make_legend_menu_item()->get_KOI_is_enabled());
    auto *root = dynamic_cast<KOT_Graphic_Master *>(
        dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_root_layer());
    auto *draw = root ? dynamic_cast<HK_Layer_Draw *>(root->get_HK_draw_part()) : nullptr;
    ASSERT_NE(nullptr, draw);
    draw->get_HK_graphic_list()->HK_remove_all_graphics();
    // Removing the graphics does not touch the menu by itself, so it is opened again to bring the
    // items up to date.
    menu->KOT_track_menu_opening();
    EXPECT_FALSE(tools->get_EX_make_trends_menu_item()->get_KOI_is_enabled());
    EXPECT_FALSE(tools->get_EX_make_legend_menu_item()->get_KOI_is_enabled());
    EXPECT_TRUE(tools->get_EX_execute_program_menu_item()->get_KOI_is_enabled());
    EXPECT_EQ("Start Animation", title_of(tools->get_EX_animate_menu_item()));
    // Choosing tag 0 sets the default type; choosing it again changes nothing.
    document->is_changed = 0;
    // Turns the stored 1006 into 1008 and marks the book as changed, although the menu showed this
    // item as checked before. The second choice finds 1008 already stored and leaves the flag
    // alone.
    tools->EX_change_current_document_window_type(types->KOI_item_at_index(0));
    EXPECT_EQ(1008u, document->get_KOTN_window_type());
    EXPECT_TRUE(document->get_KOTN_is_changed());
    document->is_changed = 0;
    tools->EX_change_current_document_window_type(types->KOI_item_at_index(0));
    EXPECT_FALSE(document->get_KOTN_is_changed());
  });
}

class Menu_Test_Palettes : public EX_Palettes_Menu_Manager {
  ZQ_DECLARE_CLASS(Menu_Test_Palettes)
 public:
  int builds = 0;
  // Counts instead of building and does not call the base class. What is under test is the base's
  // decision in EX_update_menu whether to call this at all.
  void EX_update_palette_menu() override { builds++; }
};
// The method table is empty because no selector is added. The override is reached through the
// virtual call and not by name.
ZQ_DEFINE_CLASS(Menu_Test_Palettes, EX_Palettes_Menu_Manager, {}, {})

TEST(PalettesMenu, IsBuiltOnceOverTwoOpenings) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    ZQ_Ref<Menu_Test_Palettes> palettes(static_cast<Menu_Test_Palettes *>((new Menu_Test_Palettes)->KOF_init()));
    // The flag has to start out false, since it is what lets the first opening build and the
    // second one skip the work.
    EXPECT_FALSE(palettes->get_EX_did_load_menu());
    palettes->EX_update_menu();
    palettes->EX_update_menu();
    EXPECT_EQ(1, palettes->builds);
    EXPECT_TRUE(palettes->get_EX_did_load_menu());
  });
}

}  // namespace menu_managers_test

namespace menu_managers_test {

// ---- Application menu ----

class Menu_Test_Workspace : public ZQP_Workspace_Handler {
 public:
  // The answer given to the code under test: false plays a desktop that could not open the page.
  bool opens = false;
  std::vector<std::string> urls;
  // Recorded before the answer is given, so refused addresses are in the list too and a test can
  // check what was attempted.
  bool open_url(const std::string &url) override {
    urls.push_back(url);
    return opens;
  }
};

// Installs its workspace handler for the length of a scope. It leaves no handler behind rather
// than the previous one, so two such scopes must not overlap.
struct Menu_Test_Workspace_Scope {
  Menu_Test_Workspace workspace;
  Menu_Test_Workspace_Scope() { ZQP_set_workspace_handler(&workspace); }
  // The destructor's body runs before the members are destroyed, so the handler is taken out while
  // it still exists.
  ~Menu_Test_Workspace_Scope() { ZQP_set_workspace_handler(nullptr); }
};

TEST(AppMenu, ConfigurationTypeZeroHidesCheckForUpdateAndItsSeparator) {
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  // The configuration is shared and this test does not run in a process of its own, so the type is
  // put back at the end for the tests that follow.
  const uint32_t saved = configuration->get_EX_configuration_type();
  for (const uint32_t type : {0u, 1u}) {
    ZQ_Ref<EX_App_Menu_UI> ui(static_cast<EX_App_Menu_UI *>((new EX_App_Menu_UI)->KOF_init()));
    // The items are made by hand and put on the outlets, which spares the test the launch and the
    // interface file.
    ZQ_Ref<KOI_Menu_Item> update((new KOI_Menu_Item)->KOF_init());
    ZQ_Ref<KOI_Menu_Item> separator(KOI_Menu_Item::KOI_separator_item());
    ui->set_EX_check_for_update_menu_item(update.get());
    ui->set_EX_separator_menu_item(separator.get());
    configuration->set_EX_configuration_type(type);
    // The hiding is decided in this method, which is normally called once an interface file has
    // connected the outlets. It has to come after the outlets and the type are set.
    ui->KOF_perform_selector(ZQ_SEL("awakeFromNib"));
    EXPECT_EQ(type == 0, update->get_KOI_is_hidden() != 0) << type;
    EXPECT_EQ(type == 0, separator->get_KOI_is_hidden() != 0) << type;
  }
  configuration->set_EX_configuration_type(saved);
}

TEST(AppMenu, AFailingWebPageSaysSoOnStandardOutputAndInAnAlert) {
  Menu_Test_Workspace_Scope scope;
  ZQ_Ref<EX_App_Menu_UI> ui(static_cast<EX_App_Menu_UI *>((new EX_App_Menu_UI)->KOF_init()));
  // Expected word for word in two places: on standard output, with a line end added, and as the
  // informative text of the alert.
  const std::string message = "You need to connect your computer to the Internet to update this application.";
  for (const bool opens : {false, true}) {
    scope.workspace.opens = opens;
    // Both lists and the alert answers start empty in each round, so the second round does not see
    // the address or the alert of the first.
    scope.workspace.urls.clear();
    ZQP_alert_clear_history();
    ZQP_alert_clear_answers();
    const std::string printed = stdout_of([&] { ui->EX_show_update_web_page(nullptr); });
    // The address is tried in both rounds, since the failure is known only from the handler's
    // answer and not checked in advance.
    EXPECT_EQ(std::vector<std::string>{"https://example.invalid/download"}, scope.workspace.urls);
    const std::vector<ZQP_Alert_Record> shown = ZQP_alert_history();
    if (opens) {
      EXPECT_EQ("", printed);
      EXPECT_TRUE(shown.empty());
      continue;
    }
    EXPECT_EQ(message + "\n", printed);
    // Fatal, because the lines after it read the first record.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("No Internet Connection", shown[0].alert.message_text);
    EXPECT_EQ(message, shown[0].alert.informative_text);
    EXPECT_EQ(std::vector<std::string>{"OK"}, shown[0].alert.buttons);
  }
  // Only http, https and mailto addresses reach the desktop.
  scope.workspace.urls.clear();
  // The handler still answers true from the last round above, so the list holds whatever is passed
  // on to it. The first two addresses are held back by their scheme; the mail address arrives
  // unchanged.
  for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "mailto:support@example.invalid"}) {
    ZQ_Ref<KOF_String> url(KOF_new_string(address));
    EX_App_Menu_UI::EX_open_web_page_message(url.get(), nullptr);
  }
  EXPECT_EQ(std::vector<std::string>{"mailto:support@example.invalid"}, scope.workspace.urls);
}

TEST(AppMenu, AboutWithNoDocumentOpenMakesTheDefaultDocumentFirst) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *ui = dynamic_cast<EX_App_Menu_UI *>(session.app->get_EX_app_menu_ui());
    ASSERT_NE(nullptr, ui);
    EXPECT_EQ("Check for Update...", title_of(ui->get_EX_check_for_update_menu_item()));
    ASSERT_NE(nullptr, ui->get_EX_separator_menu_item());
    EXPECT_TRUE(ui->get_EX_separator_menu_item()->get_KOI_is_separator());
    ASSERT_NE(nullptr, session.manager);
    // The precondition of the test. With a document already open, the count after the command
    // could not show that one was made.
    ASSERT_EQ(0u, session.manager->get_KOTN_document_count());
    ui->EX_show_about(nullptr);
    EXPECT_EQ(1u, session.manager->get_KOTN_document_count());
    // With a document open, nothing more is made.
    ui->EX_show_about(nullptr);
    // Still 1, so the command makes a document for want of one and not on every call.
    EXPECT_EQ(1u, session.manager->get_KOTN_document_count());
  });
}

TEST(AppMenu, TheUserManualAndTheForumsWithNoDocumentOpenMakeTheDefaultDocumentAndOpenTheirPages) {
  for (const bool forums_item : {false, true}) {
    SCOPED_TRACE(forums_item ? "forums" : "user manual");
    // The flag is captured by value for the process of its own. Each of the two commands needs a
    // start without documents, which the command that runs first would spoil for the other.
    ZQ_run_in_fresh_process([forums_item] {
      Menu_Session session;
      Menu_Test_Workspace_Scope scope;
      // Pages open successfully here, so the alert for a failing page does not come into play.
      scope.workspace.opens = true;
      auto *ui = dynamic_cast<EX_App_Menu_UI *>(session.app->get_EX_app_menu_ui());
      ASSERT_NE(nullptr, ui);
      ASSERT_NE(nullptr, session.manager);
      ZQ_Ref<KOF_String> manual(KOF_new_string("https://manual.example.invalid/"));
      ZQ_Ref<KOF_String> forums(KOF_new_string("https://forums.example.invalid/"));
      KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, manual.get());
      KOT_set_online_address(KOT_ADDRESS_FORUMS, forums.get());
      KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator();
      ASSERT_NE(nullptr, locator);  // made by the launch
      // The locator was made during the launch, before the test set the manual's address, so its
      // base address has to be worked out again.
      locator->KOT_update_base_address();
      const std::string base = KOF_text(locator->get_KOT_base_address());
      // A search from the back that may start no later than position 0 finds a match just at the
      // beginning, so this tests for a prefix. The rest of the base address is left open.
      EXPECT_EQ(0u, base.rfind("https://manual.example.invalid/", 0)) << base;
      ASSERT_EQ(0u, session.manager->get_KOTN_document_count());
      if (forums_item)
        ui->EX_show_community_forums(nullptr);
      else
        ui->EX_show_quorvel_builder_user_manual(nullptr);
      EXPECT_EQ(1u, session.manager->get_KOTN_document_count());
      // The exact list shows that one page was opened and no other. The manual opens at the
      // locator's base address, the forums at the address that was set for them.
      EXPECT_EQ(std::vector<std::string>{forums_item ? std::string("https://forums.example.invalid/") : base},
                scope.workspace.urls);
      // The remaining checks concern the manuals, so the process for the forums ends here.
      if (forums_item) return;
      // The chart tasks' manuals open through the online services too:
      // the menu's graph manual goes through the chart tasks window.
      scope.workspace.urls.clear();
      ui->EX_show_graph_user_manual(nullptr);
      ui->EX_show_quorvel_code_reference_manual(nullptr);
      // The extra parentheses keep the comma inside the braces from being read as a separator
      // between the macro's arguments.
      EXPECT_EQ((std::vector<std::string>{"https://manual.example.invalid/Graph",
                                          "https://manual.example.invalid/QuorvelCode"}),
                scope.workspace.urls);
    });
  }
}

TEST(AppMenu, ConsoleAndPreferencesWaitForARequiredLoginAndLoginAlwaysOpensItsPage) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *ui = dynamic_cast<EX_App_Menu_UI *>(session.app->get_EX_app_menu_ui());
    ASSERT_NE(nullptr, ui);
    auto *companion = dynamic_cast<KOT_Application_Companion *>(
        KOT_User_Facility::get_KOT_shared_user_facility()->KOT_application_companion());
    KOT_Application_Edit_Object *edit = companion ? companion->get_KOT_edit_part() : nullptr;
    ASSERT_NE(nullptr, edit);
    // Everything below depends on nobody being logged in. With a login in place, the rows that
    // require one would not be held back.
    ASSERT_EQ(0, edit->get_KOT_is_logged_in());
    // A marker unlike the pages expected below. It is written before each command, and finding it
    // afterwards means that no page was chosen.
    const uint32_t untouched = 77;
    // Console and preferences appear once with the login required and once without, so the
    // difference in outcome comes from that setting alone. The login page is tried while a login
    // is required, since it has to stay reachable just then.
    const struct {
      uint8_t requires_login;
      void (EX_App_Menu_UI::*action)(ZQ_Root *);
      uint32_t page;
    } cases[] = {
        {1, &EX_App_Menu_UI::EX_show_console, untouched},
        {1, &EX_App_Menu_UI::EX_show_preferences, untouched},
        {1, &EX_App_Menu_UI::EX_show_login, EX_INSPECTOR_PAGE_LOGIN},
        {0, &EX_App_Menu_UI::EX_show_console, EX_INSPECTOR_PAGE_CONSOLE},
        {0, &EX_App_Menu_UI::EX_show_preferences, EX_INSPECTOR_PAGE_PREFERENCES},
    };
    for (const auto &c : cases) {
      edit->set_KOT_requires_login(c.requires_login);
      // Reset before each command, so a page chosen by the row before cannot pass for the result
      // of this one.
      edit->set_KOT_inspector_page(untouched);
      (ui->*c.action)(nullptr);
      EXPECT_EQ(c.page, edit->get_KOT_inspector_page()) << int(c.requires_login) << " " << c.page;
    }
  });
}

// An update check that only counts its runs.
class Menu_Test_Update_Check : public KOTN_Check_For_Update {
  ZQ_DECLARE_CLASS(Menu_Test_Update_Check)
 public:
  int runs = 0;
  // Leaves out the base class's check altogether, so no service is asked and no window comes up
  // while the runs are counted.
  void KOTN_check_for_update() override { ++runs; }
};
ZQ_DEFINE_CLASS(Menu_Test_Update_Check, KOTN_Check_For_Update, {}, {})

TEST(AppMenu, CheckForUpdateRunsTheFacilitysCheckMakingAndKeepingOneWhenThereIsNone) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *ui = dynamic_cast<EX_App_Menu_UI *>(session.app->get_EX_app_menu_ui());
    ASSERT_NE(nullptr, ui);
    KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
    // Nothing was made at launch.
    EXPECT_EQ(nullptr, facility->get_KOT_update_checker());
    // A kept check is the one that runs.
    ZQ_Ref<Menu_Test_Update_Check> kept(static_cast<Menu_Test_Update_Check *>(
        (new Menu_Test_Update_Check)->KOT_init_with_user_facility(facility)));
    // Installed before the command, so the menu finds a check in place and has no reason to make
    // its own.
    facility->set_KOT_update_checker(kept.get());
    ui->EX_show_check_for_update(nullptr);
    ui->EX_show_check_for_update(nullptr);
    // Both commands have to reach the same object. A check made anew for each call would leave
    // this count at 0.
    EXPECT_EQ(2, kept->runs);
    EXPECT_EQ(kept.get(), facility->get_KOT_update_checker());
    // Without one, the menu makes the real check and keeps it; the service
    // is a closed loopback port here.
    facility->set_KOT_update_checker(nullptr);
    ZQ_Ref<KOF_String> service(KOF_new_string("http://127.0.0.1:9"));
    // Set before the command, because the check made by it uses the address at once.
    KOT_set_online_address(KOT_ADDRESS_UPDATE_SERVICE, service.get());
    ui->EX_show_check_for_update(nullptr);
    auto *made = dynamic_cast<KOTN_Check_For_Update *>(facility->get_KOT_update_checker());
    ASSERT_NE(nullptr, made);
    // Compares the exact class. The cast above would also accept a class derived from it, such as
    // the counting check used before.
    EXPECT_EQ(KOTN_Check_For_Update::KOF_class_record(), made->get_KOF_class());
    EXPECT_NE(nullptr, made->get_KOTN_update_window());  // its window came up
    ui->EX_show_check_for_update(nullptr);
    // The second command has to reuse the check that the first one made, so the facility still
    // holds the same object.
    EXPECT_EQ(made, facility->get_KOT_update_checker());
  });
}

}  // namespace menu_managers_test

namespace menu_managers_test {

// ---- Export preferences ----

class Menu_Test_Export_Pane : public EX_Export_Preferences_Task_View_Controller {
  ZQ_DECLARE_CLASS(Menu_Test_Export_Pane)
 public:
  KOT_Image_Export_Converter *converter = nullptr;  // not owned
  // The pane asks for its converter through this method, so overriding it is enough to have the
  // pane read and write the test's converter.
  KOT_Image_Export_Converter *EX_export_converter() override { return converter; }
};
ZQ_DEFINE_CLASS(Menu_Test_Export_Pane, EX_Export_Preferences_Task_View_Controller, {}, {})

KOI_Pop_Up_Button *menu_test_pop_up(std::vector<uint32_t> tags) {
  // Returned with the reference that came from new, so the caller owns it; the tests hand it
  // straight to a ZQ_Ref.
  auto *pop_up = static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init());
  for (uint32_t tag : tags) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Item " + std::to_string(tag)));
    // Titles are built from the tags, so they differ whenever the tags do. Items are added in the
    // order given, so the position of a tag in the argument is its item's index.
    pop_up->KOI_append_item_with_title_string(title.get())->set_KOI_tag(tag);
  }
  return pop_up;
}

TEST(ExportPane, TagsCodesAndTheResolutionRange) {
  // Tags 1 to 5 are the formats on offer. Tags on either side of them, 0 and 6, give code 0, which
  // stands for none.
  const struct {
    uint32_t tag, code;
  } codes[] = {{1, 1}, {2, 101}, {3, 204}, {4, 205}, {5, 206}, {0, 0}, {6, 0}};
  for (const auto &c : codes) EXPECT_EQ(c.code, EX_export_code_for_tag(c.tag)) << c.tag;
  // The way back treats strangers alike: a code that no tag stands for gives tag 0, which the
  // pane's pop-up does not carry.
  EXPECT_EQ(0u, EX_export_tag_for_code(7));
  EXPECT_EQ(3u, EX_export_tag_for_code(204));

  ZQ_Ref<KOT_Image_Export_Converter> converter(
      static_cast<KOT_Image_Export_Converter *>((new KOT_Image_Export_Converter)->KOF_init()));
  ZQ_Ref<Menu_Test_Export_Pane> pane(static_cast<Menu_Test_Export_Pane *>((new Menu_Test_Export_Pane)->KOF_init()));
  // Has to be set before the pane is asked to fill its controls or to store them, as both go
  // through the converter.
  pane->converter = converter.get();
  ZQ_Ref<KOI_Pop_Up_Button> representation(menu_test_pop_up({1, 2, 3, 4, 5}));
  ZQ_Ref<KOI_Pop_Up_Button> color_space(menu_test_pop_up({0, 1}));
  ZQ_Ref<KOI_Text_Field> dpi(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  ZQ_Ref<KOT_Native_Slider> compression(static_cast<KOT_Native_Slider *>((new KOT_Native_Slider)->KOF_init()));
  pane->set_EX_representation_type_pub(representation.get());
  pane->set_EX_color_space_type_pub(color_space.get());
  pane->set_EX_dpi_text_field(dpi.get());
  pane->set_EX_compression_factor_slider(compression.get());

  // A code the pane does not offer shows no representation.
  converter->set_KOT_image_type(7);
  converter->set_KOT_resolution(300.0);
  // Copies the converter's values into the controls. EX_assign_settings goes the other way, from
  // the controls to the converter.
  pane->EX_initialize_main_interface();
  EXPECT_EQ(nullptr, representation->KOI_selected_item());
  // Tag 3 stores 204; colour-space tag 1 stores 1.
  representation->KOI_select_item_at_index(2);
  color_space->KOI_select_item_at_index(1);
  pane->EX_assign_settings();
  EXPECT_EQ(204, converter->get_KOT_image_type());
  EXPECT_EQ(1, converter->get_KOT_destination_color_space());

  // The rows build on each other: a refused entry keeps the last accepted value, starting from the
  // 300 set above. So 5 leaves 300, 10 is taken, and 1200.5 leaves the 1200 accepted before it.
  // Both ends of the range, 10 and 1200, belong to it. Text that is not wholly a number is
  // refused, so 150dpi does not count as 150.
  const struct {
    const char *typed;
    double kept;
  } resolutions[] = {{"5", 300.0}, {"10", 10.0}, {"1200", 1200.0}, {"1200.5", 1200.0}, {"nan", 1200.0},
                     {"inf", 1200.0}, {"72", 72.0}, {"", 72.0}, {"150dpi", 72.0}};
  for (const auto &r : resolutions) {
    ZQ_Ref<KOF_String> text(KOF_new_string(r.typed));
    dpi->KOI_update_to_string_value(text.get());
    pane->EX_assign_settings();
    EXPECT_EQ(r.kept, converter->get_KOT_resolution()) << r.typed;
    // The field is checked too, because a refused entry has to be replaced on screen by the value
    // that stays in force.
    EXPECT_EQ(r.kept, dpi->KOI_double_value()) << r.typed;
  }
  // The upper end is set before the value, so that 0.25 lies within the slider's range whatever
  // range it was created with.
  compression->KOI_update_to_maximum_value(1.0);
  compression->KOI_update_to_double_value(0.25);
  pane->EX_assign_settings();
  EXPECT_FLOAT_EQ(0.25f, converter->get_KOT_compression_factor());
}

TEST(PreferencePanes, GeneralSelectsNothingForAMaximumNoItemCarries) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *pane = dynamic_cast<EX_General_Preferences_Task_View_Controller *>(
        EX_General_Preferences_Task_View_Controller::EX_shared());
    ASSERT_NE(nullptr, pane);
    // The interface file connected the controls.
    auto *maximum = dynamic_cast<KOI_Pop_Up_Button *>(pane->get_EX_recent_documents_maximum_pub());
    ASSERT_NE(nullptr, maximum);
    ASSERT_NE(nullptr, pane->get_EX_is_programmer_button());
    // Items can be added below only once the pop-up has a menu. One is supplied when the interface
    // file left it without.
    if (!maximum->get_KOI_menu()) {
      ZQ_Ref<KOF_String> title(KOF_new_string("Recent"));
      ZQ_Ref<KOI_Menu> items((new KOI_Menu)->KOI_init_with_title_string(title.get()));
      maximum->set_KOI_menu(items.get());
    }
    // The tag is the maximum itself, while the rows below check the index: 5, 10 and 20 become
    // items 0, 1 and 2. That numbering relies on the pop-up being empty beforehand.
    for (uint32_t tag : {5u, 10u, 20u}) {
      ZQ_Ref<KOF_String> title(KOF_new_string(std::to_string(tag)));
      maximum->KOI_append_item_with_title_string(title.get())->set_KOI_tag(tag);
    }
    EX_General_Preferences *preferences = EX_General_Preferences::EX_shared_preferences();
    // The row without a matching item stands between two that match. By then item 1 is selected,
    // so the pane has to clear the selection and not merely leave it alone.
    const struct {
      uint32_t maximum;
      uint32_t selected;
    } cases[] = {{10, 1}, {7, KOI_NO_INDEX}, {20, 2}};
    for (const auto &c : cases) {
      preferences->set_EX_recent_documents_maximum(c.maximum);
      pane->EX_initialize_main_interface();
      EXPECT_EQ(c.selected, maximum->KOI_index_of_selected_item()) << c.maximum;
    }
    EXPECT_EQ("EX_General_Preferences_Task", KOF_text(EX_General_Preferences_Task_View_Controller::EX_task_key()));
    // Panes are told apart by their task keys, so a second class must not return the key of the
    // first.
    EXPECT_NE(KOF_text(EX_General_Preferences_Task_View_Controller::EX_task_key()),
              KOF_text(EX_Export_Preferences_Task_View_Controller::EX_task_key()));
  });
}

}  // namespace menu_managers_test

namespace menu_managers_test {

TEST(PreferencePanes, TheExportPanesInterfaceFileConnectsItsControls) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    auto *pane = dynamic_cast<EX_Export_Preferences_Task_View_Controller *>(
        EX_Export_Preferences_Task_View_Controller::EX_shared());
    ASSERT_NE(nullptr, pane);
    // Asked for twice on purpose: the shared instance is made once and then handed out again.
    EXPECT_EQ(pane, EX_Export_Preferences_Task_View_Controller::EX_shared());
    // Each cast checks two things at once, that the interface file connected the outlet and that
    // the control is of the class the pane works with.
    EXPECT_NE(nullptr, dynamic_cast<KOI_Pop_Up_Button *>(pane->get_EX_representation_type_pub()));
    EXPECT_NE(nullptr, dynamic_cast<KOI_Pop_Up_Button *>(pane->get_EX_color_space_type_pub()));
    EXPECT_NE(nullptr, dynamic_cast<KOI_Text_Field *>(pane->get_EX_dpi_text_field()));
    EXPECT_NE(nullptr, dynamic_cast<KOT_Native_Slider *>(pane->get_EX_compression_factor_slider()));
    EXPECT_NE(nullptr, pane->get_EX_main_view());
  });
}

}  // namespace menu_managers_test

namespace menu_managers_test {

// ---- Launching another application ----

struct Menu_Test_Environment {
  // One entry per change, in order, with the value found before it. An empty optional means that
  // the variable was not set at all, which differs from being set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  // A null value removes the variable. The earlier value is copied into a string before the
  // change, because the pointer from getenv may not survive it.
  void set(const char *name, const char *value) {
    const char *before = getenv(name);
    saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Menu_Test_Environment() {
    // Undone from the last change to the first. A variable changed three times, first unset, then
    // /bin/true, then -rf, has its true original in the oldest entry; going forwards would end on
    // /bin/true instead.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
};

TEST(Workspace, LaunchingAnApplicationFindsItsProgramOrSaysItIsMissing) {
  // Declared before the environment and so destroyed after it: PATH is restored before the folder
  // it pointed to goes away.
  ZQ_Temporary_Folder empty("zq_no_programs");
  Menu_Test_Environment environment;
  environment.set("ZQ_PROGRAM_QUORVEL_ADMIN", nullptr);
  // With no setting for it, the program's name is derived from the application's: lower case, with
  // a hyphen for the space.
  EXPECT_EQ("quorvel-admin", ZQP_workspace_program_for_application("Quorvel Admin"));
  // Not installed: false, one line, nothing started.
  environment.set("PATH", empty.path().c_str());
  // Starts as true, so the false checked below must have come from the call.
  bool launched = true;
  const std::string said = stderr_of([&] { launched = ZQP_workspace()->launch_application("Quorvel Admin"); });
  EXPECT_FALSE(launched);
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
  EXPECT_NE(std::string::npos, said.find("Quorvel Admin")) << said;
  // The setting names the program; it is started directly.
  environment.set("ZQ_PROGRAM_QUORVEL_ADMIN", "/bin/true");
  // The setting wins over the derived name and is given back as it stands.
  EXPECT_EQ("/bin/true", ZQP_workspace_program_for_application("Quorvel Admin"));
  EXPECT_TRUE(ZQP_workspace()->launch_application("Quorvel Admin"));
  // A name that would read as an option is never started.
  environment.set("ZQ_PROGRAM_QUORVEL_ADMIN", "-rf");
  // The setting is not accepted blindly: a value that starts with a dash has to bring a message on
  // standard error instead of a start.
  EXPECT_FALSE(stderr_of([] { ZQP_workspace()->launch_application("Quorvel Admin"); }).empty());
}

class Menu_Test_Launcher : public ZQP_Workspace_Handler {
 public:
  std::vector<std::string> launched;
  bool launch_application(const std::string &name) override {
    // Takes down the application's name and starts nothing. The test is about which name the menu
    // passes on.
    launched.push_back(name);
    return false;
  }
};

TEST(AppMenu, QuorvelAdminGoesToTheWorkspace) {
  Menu_Test_Launcher launcher;
  ZQP_set_workspace_handler(&launcher);
  ZQ_Ref<EX_App_Menu_UI> ui(static_cast<EX_App_Menu_UI *>((new EX_App_Menu_UI)->KOF_init()));
  ui->EX_show_quorvel_admin(nullptr);
  // Taken out before the launcher goes out of scope, since the workspace was given a plain pointer
  // to it.
  ZQP_set_workspace_handler(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Quorvel Admin"}, launcher.launched);
}

}  // namespace menu_managers_test

namespace menu_managers_test {

// ---- Support ----

// A mail address setting of the desktop for the scope, then none again.
struct Menu_Test_Mail_Setting {
  // Kept for the destructor, which has to remove the setting under the same key.
  ZQ_Ref<KOF_String> key;
  Menu_Test_Mail_Setting(const char *name, const char *value) : key(KOF_new_string(name)) {
    ZQ_Ref<KOF_String> text(KOF_new_string(value));
    KOF_Preferences::get_KOF_standard_preferences()->KOF_set_string_for_key(text.get(), key.get());
  }
  // Removes the setting rather than bringing back an earlier value, so it suits keys that are not
  // set outside the scope.
  ~Menu_Test_Mail_Setting() { KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key.get()); }
};

TEST(Support, MailLinksAreSpelledExactlyAndReachTheDesktop) {
  // The link is spelled out in its percent-encoded form, where %20 is a space and %0A a line
  // break. The address is the one variable part, so the two expected support links differ in
  // nothing else.
  auto support_to = [](const std::string &address) {
    return "mailto:" + address +
           "?subject=Technical%20Support%20For%20Quorvel&body=Dear%20ZQI%20Technical%20Support,"
           "%0A%0AReference%20(Required%20Information,%20Do%20Not%20Remove):%0A%20%20%20%20Product%20Name:%20Quorvel%0A%0AI%20"
           "require%20the%20following%20support:%0A%0A";
  };
  const std::string sales =
      "mailto:sales@maker.test?subject=Sales%20For%20Quorvel&body=Dear%20ZQI%20Sales,%0A%0AReference%20(Required%20"
      "Information,%20Do%20Not%20Remove):%0A%20%20%20%20Product%20Name:%20Quorvel%0A%0ARe:%20The%20following%20sales%20"
      "question:%0A%0A";
  // What each link is, and what the two mail buttons open, as the
  // addresses are set: none, the suite's support address only, both of
  // the desktop's own (which come before the suite's).
  struct Case {
    const char *suite_support, *support, *sales;
    std::vector<std::string> opened;
  } cases[] = {
      {nullptr, nullptr, nullptr, {}},
      {"help@suite.test", nullptr, nullptr, {support_to("help@suite.test")}},
      {"help@suite.test", "support@maker.test", "sales@maker.test", {support_to("support@maker.test"), sales}},
  };
  for (const Case &c : cases) {
    Menu_Test_Workspace_Scope scope;
    scope.workspace.opens = true;
    // With no address in the row the reference holds null, and passing that on clears the address
    // of the suite.
    ZQ_Ref<KOF_String> suite(c.suite_support ? KOF_new_string(c.suite_support) : nullptr);
    KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, suite.get());
    // Optional because the settings exist just in rows that name them. They are destroyed at the
    // end of the round, which removes the desktop's addresses before the next row.
    std::optional<Menu_Test_Mail_Setting> support, sales_setting;
    if (c.support) support.emplace("EX_support_mail_address", c.support);
    if (c.sales) sales_setting.emplace("EX_sales_mail_address", c.sales);
    // The link is null when no address is set, hence the fallback to a marker text in the
    // comparisons. The reference takes charge of the new string.
    ZQ_Ref<KOF_String> support_link(EX_Support_UI::EX_new_support_mail_link());
    ZQ_Ref<KOF_String> sales_link(EX_Support_UI::EX_new_sales_mail_link());
    // The support button is pressed first below, so in rows that open anything the support link is
    // the first entry of the list.
    EXPECT_EQ(c.opened.empty() ? "<none>" : c.opened.front(), support_link ? KOF_text(support_link.get()) : "<none>");
    EXPECT_EQ(c.sales ? sales : "<none>", sales_link ? KOF_text(sales_link.get()) : "<none>");
    ZQ_Ref<EX_Support_UI> ui(static_cast<EX_Support_UI *>((new EX_Support_UI)->KOF_init()));
    ui->EX_email_support(nullptr);
    ui->EX_email_sales(nullptr);
    // In the first row neither button may open anything, and in the second just the support one,
    // as the suite's address does not serve for sales.
    EXPECT_EQ(c.opened, scope.workspace.urls);
    // The address is shared by the whole process, so it is cleared for whatever runs next.
    KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  }
}

TEST(Support, TheSheetEndsAndTheObjectGoesAndWithoutAWindowTheRetryStops) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    // Shown on a window and cancelled: the object releases itself.
    EX_Support_UI *support = EX_Support_UI::EX_new_support_ui();
    ASSERT_NE(nullptr, support->get_EX_window());
    ZQ_Ref<KOT_Platform_Window> master(static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(KOT_Rectangle{{0, 0}, {500, 400}}, 15, 2, 0)));
    // The second reference. The object lets go of its own one when its sheet has ended, and the
    // count could not be read afterwards without this one.
    support->KOF_retain();  // the test's look
    support->set_EX_master_window(master.get());
    {
      // A mail button shows only while its address is set.
      Menu_Test_Mail_Setting address("EX_support_mail_address", "support@maker.test");
      // The sheet is shown while the mail setting exists. The visibility checks come after the
      // setting is gone, so they rely on the buttons being decided at this moment.
      support->EX_check_show_support(nullptr);
    }
    // Whether the sheet's button of the action is hidden (-1: none).
    auto hidden = [&](const char *action) {
      KOI_View *content = support->get_EX_window()->get_KOI_content_view();
      for (uint32_t i = 0; content && i < content->KOI_subviews_count(); ++i)
        if (auto *button = dynamic_cast<KOI_Control *>(content->KOI_view_at_index(i));
            button && button->get_KOI_action() == KOF_selector_from_name(action))
          return int(button->get_KOI_is_hidden());
      return -1;
    };
    EXPECT_EQ(0, hidden("EX_email_support:"));
    EXPECT_EQ(1, hidden("EX_email_sales:"));
    EXPECT_EQ(0, hidden("EX_goto_product_web_page:"));
    // One reference is the object's own and one is the test's, so showing the sheet must not have
    // released anything.
    EXPECT_EQ(2u, support->get_KOF_retain_count());
    support->EX_cancel(nullptr);
    // The object need not let go within the cancel call itself, so events are run until just the
    // test's reference is left. The bound keeps a failure from waiting without end.
    ZQP_run_modal_until([&] { return support->get_KOF_retain_count() == 1; }, 5);
    EXPECT_EQ(1u, support->get_KOF_retain_count());
    // Gives up the last reference; the pointer must not be used after this line.
    support->KOF_release();
    // No window ever: after the bound of tries it reports and goes.
    EX_Support_UI *lonely = EX_Support_UI::EX_new_support_ui();
    // Retained for the same purpose as above: the count has to be readable after the object has
    // let go of itself.
    lonely->KOF_retain();
    std::string said;
    // For as many calls as there are retries the object has to stay alive and silent. The one call
    // after the loop goes beyond the bound and has to both report and release.
    for (uint32_t i = 0; i < EX_SUPPORT_WINDOW_RETRIES; ++i) {
      said += stderr_of([&] { lonely->EX_check_show_support(nullptr); });
      ASSERT_EQ(2u, lonely->get_KOF_retain_count()) << i;
    }
    EXPECT_EQ("", said);
    said = stderr_of([&] { lonely->EX_check_show_support(nullptr); });
    EXPECT_EQ(1u, lonely->get_KOF_retain_count());
    EXPECT_NE(std::string::npos, said.find("no window")) << said;
    lonely->KOF_release();
  });
}

}  // namespace menu_managers_test

namespace menu_managers_test {

class Menu_Test_Server_Manager : public EX_Server_Manager {
  ZQ_DECLARE_CLASS(Menu_Test_Server_Manager)
 public:
  std::vector<uint32_t> types;
  // Does nothing, so that setting a log type has no effect and leaves no trace in the list.
  void set_EX_log_type(uint32_t) override {}
  // Writes down the type instead of acting on it, since the base class is not called.
  void EX_update_for_server_type(uint32_t type) override { types.push_back(type); }
};
ZQ_DEFINE_CLASS(Menu_Test_Server_Manager, EX_Server_Manager, {}, {})

TEST(PreferencePanes, TheServerPaneHandsTheChosenIndexToTheServerManager) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    ZQ_Ref<Menu_Test_Server_Manager> servers(
        static_cast<Menu_Test_Server_Manager *>((new Menu_Test_Server_Manager)->KOF_init()));
    // Put in place before the pane is used, so that the pane's change reaches this object and not
    // the regular manager.
    EX_Server_Manager::EX_set_shared(servers.get());
    auto *pane = dynamic_cast<EX_Server_Preferences_Task_View_Controller *>(
        EX_Server_Preferences_Task_View_Controller::EX_shared());
    ASSERT_NE(nullptr, pane);
    // Tags equal indexes in both pop-ups, so the test does not depend on which of the two the pane
    // reads.
    ZQ_Ref<KOI_Pop_Up_Button> types(menu_test_pop_up({0, 1, 2, 3}));
    ZQ_Ref<KOI_Pop_Up_Button> logs(menu_test_pop_up({0, 1, 2}));
    pane->set_EX_server_type_pub(types.get());
    pane->set_EX_server_log_type_pub(logs.get());
    EX_General_Preferences *preferences = EX_General_Preferences::EX_shared_preferences();
    // The two preferences get different values, so a pane that mixed up its pop-ups would show the
    // wrong selection.
    preferences->set_EX_server_type(0);
    preferences->set_EX_server_log_type(1);
    pane->EX_initialize_main_interface();
    EXPECT_EQ(0u, types->KOI_index_of_selected_item());
    EXPECT_EQ(1u, logs->KOI_index_of_selected_item());
    // Selecting from code does not stand for a user's choice here; the pane's action is called by
    // hand right after it.
    types->KOI_select_item_at_index(2);
    pane->EX_change_preferences(types.get());
    EXPECT_EQ(2u, preferences->get_EX_server_type());
    EXPECT_EQ(1u, preferences->get_EX_server_log_type());
    // Braces make a list of one element with the value 2, where parentheses would make two zeros.
    // The manager has to be told exactly once.
    EXPECT_EQ(std::vector<uint32_t>{2}, servers->types);
    // The shared place is emptied while the test's object still exists, because its reference ends
    // with this scope.
    EX_Server_Manager::EX_set_shared(nullptr);
  });
}

TEST(PreferencePanes, ThePreferenceTasksWindowHostsTheApplicationPanesThroughTheirSharedInstances) {
  ZQ_run_in_fresh_process([] {
    Menu_Session session;
    // Ties each pane's class name to its shared instance and to the window's command that brings
    // it up, so the lookup by name and the command are held to the same object.
    const struct {
      const char *class_name;
      EX_Task_View_Controller *pane;
      void (EXG_Preference_Tasks_UI::*forward)(ZQ_Root *);
    } panes[] = {
        {"EX_General_Preferences_Task_View_Controller", EX_General_Preferences_Task_View_Controller::EX_shared(),
         &EXG_Preference_Tasks_UI::EX_forward_application_preferences},
        {"EX_Server_Preferences_Task_View_Controller", EX_Server_Preferences_Task_View_Controller::EX_shared(),
         &EXG_Preference_Tasks_UI::EX_forward_server_preferences},
        {"EX_Export_Preferences_Task_View_Controller", EX_Export_Preferences_Task_View_Controller::EX_shared(),
         &EXG_Preference_Tasks_UI::EX_forward_export_preferences},
    };
    ZQ_Ref<EXG_Preference_Tasks_UI> window(
        static_cast<EXG_Preference_Tasks_UI *>((new EXG_Preference_Tasks_UI)->KOF_init()));
    for (const auto &p : panes) {
      ASSERT_NE(nullptr, p.pane) << p.class_name;
      ZQ_Ref<KOF_String> name(KOF_new_string(p.class_name));
      // Identity and not just class is compared: a lookup that made a fresh pane would leave the
      // shared instance without the window's changes.
      EXPECT_EQ(p.pane, EXG_Preference_Tasks_UI::EX_shared_pane_of_class_named(name.get())) << p.class_name;
      (window.get()->*p.forward)(nullptr);
      // Read right after the command, before the next row switches the window to another pane.
      EXPECT_EQ(p.pane, window->get_EX_current_controller()) << p.class_name;
    }
    // No pane for a class that only inherits its shared instance, is no
    // task view controller or is not loaded.
    for (const char *other : {"Menu_Test_Export_Pane", "KOF_String", "No_Such_Pane_Class"}) {
      ZQ_Ref<KOF_String> name(KOF_new_string(other));
      EXPECT_EQ(nullptr, EXG_Preference_Tasks_UI::EX_shared_pane_of_class_named(name.get())) << other;
    }
  });
}

}  // namespace menu_managers_test

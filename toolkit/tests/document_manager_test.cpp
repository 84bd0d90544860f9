// Books with a manager: document titles and confirmation sheets, the
// document manager (opening each book once, standard documents, revert,
// the quit review, bookmarks, its archive), document windows and their
// page controls, the application delegate and book listings. Books are
// written for real in a temporary root; alerts are answered through the
// platform's queued answers.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/zqp_run_loop.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_path_access.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/tests/support/kot_points_page.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <string>

namespace document_manager_test {

namespace fs = std::filesystem;

// Rewrites a string in place, so a string owned by the manager and reached through its getter
// takes the new text without being replaced. An empty value skips the append and leaves length
// zero, still terminated.
void set_text(KOF_String *s, const std::string &value) {
  s->set_KOF_length(0);
  if (!value.empty()) s->KOF_append_characters_length(value.data(), static_cast<uint32_t>(value.size()));
  s->KOF_null_terminate();
}

// A null title reads as "", so a menu item without one can be compared like the others instead of
// being dereferenced.
std::string wide_text(const KOF_Widestring *w) { return w ? w->KOF_utf8_value() : ""; }

// The application object of the delegate tests: counts its launch hook.
class ZQT_Application : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Application)

 public:
  int launches = 0;
  // A snapshot of the manager's count at the moment the hook runs. It proves order: a 1 here means
  // the file was already open when the launch hook was called.
  uint32_t documents_at_launch = 0;
  // Borrowed from the fixture, and null until a test sets it; a launch without it records 0
  // documents.
  KOT_Document_Manager *manager = nullptr;
  // Reached by name through the method table below, so the delegate can be handed this object
  // without knowing its type.
  void KOT_did_finish_launching() {
    ++launches;
    documents_at_launch = manager ? manager->get_KOTN_document_count() : 0;
  }
};
static const ZQ_Method_Entry zqt_application_methods[] = {
    ZQ_METHOD("KOT_did_finish_launching", &ZQT_Application::KOT_did_finish_launching),
};
// The table has to be passed here for the class to answer the selector; a method left out of it
// could still be called from C++ but not by name.
ZQ_DEFINE_CLASS(ZQT_Application, ZQ_Root, zqt_application_methods, {})

// The shared inspector's double: counts what the delegate and the
// documents ask of it.
class ZQT_Inspector : public KOT_Inspector_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Inspector)

 public:
  // Counters are static because the delegate creates the inspector itself from the registered
  // class, and a test has no instance to ask. They outlive a test, so the test that uses them sets
  // them to zero first.
  static inline int made = 0, loads = 0, shows = 0, closes = 0;
  // Goes straight to the root initialiser, passing over the interface class, and ignores the
  // facility and index. The count in `made` therefore stands for initialised inspectors, whoever
  // asked for them.
  ZQT_Inspector *KOT_init_with_user_facility_index(KOF_Index_Record *, uint32_t) override {
    ZQ_Root::KOF_init();
    ++made;
    return this;
  }
  uint8_t KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *) override {
    // The comparison adds 1 for kind 3 and 0 for another kind, while the answer is 1 either way. A
    // count of 1 thus means a single load of that kind; loads of other kinds would go unnoticed.
    loads += kind == 3;
    return 1;
  }
  void KOT_show_inspector() override { ++shows; }
  void KOT_close_inspector() override { ++closes; }
};
ZQ_DEFINE_CLASS(ZQT_Inspector, KOT_Inspector_Controller_Interface, {}, {})

// The open panel's double: answers the paths it is given and writes a
// one-byte bookmark record per item.
class ZQT_Open_Panel : public KOT_Open_Panel {
  ZQ_DECLARE_CLASS(ZQT_Open_Panel)

 public:
  // Static for the same reason as the inspector's counters: the manager makes the panel from the
  // registered class. Must hold at least one path before the chosen directory is asked for, since
  // that takes the first element.
  static inline std::vector<std::string> chosen;
  // The folder the panel was last told to start in, kept after the panel itself is gone.
  static inline std::string started_in;
  static inline int runs = 0;
  // The target is borrowed, not retained, and both it and the action must be set before the panel
  // is run.
  ZQ_Root *target = nullptr;
  ZQ_Selector action = nullptr;
  KOF_String_List *paths = nullptr;
  KOF_String *directory = nullptr;
  void KOT_set_completion_target_action(ZQ_Root *t, ZQ_Selector a) override { target = t, action = a; }
  void set_KOT_allows_multiple_selection(uint8_t) override {}
  void KOT_set_option_flag_code(int32_t, uint32_t) override {}
  void set_KOT_title(KOF_String *) override {}
  // Turns the setter into a record, so a test can compare the starting folder with the manager's
  // last opened directory.
  void set_KOT_directory(KOF_String *d) override { started_in = KOF_text(d); }
  void set_KOT_allowed_type(KOF_String *) override {}
  // Completes at once: the action runs on the target before this returns, with the panel as its
  // argument. The target then reads paths, directory and bookmark bytes back from the panel, so a
  // test can check the result as soon as the manager's call ends.
  void KOT_run_panel() override {
    ++runs;
    target->KOF_perform_selector_with_object(action, this);
  }
  uint32_t get_KOT_result_code() override { return 1; }
  // Built on the first call and cached. The panel keeps ownership and the caller gets a borrowed
  // list; a later change to `chosen` is not seen by a panel that has already answered.
  KOF_String_List *get_KOT_chosen_paths() override {
    if (!paths) {
      paths = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(4));
      for (const std::string &p : chosen) paths->KOF_append_c_string(KOF_C_String{p.data(), uint32_t(p.size())});
    }
    return paths;
  }
  // Takes the parent of the first path: with "shelf/A.zqibook" first, the answer is "shelf".
  // Cached and owned by the panel like the path list.
  KOF_String *get_KOT_chosen_directory() override {
    if (!directory) directory = owned(fs::path(chosen.front()).parent_path().string());
    return directory;
  }
  // The byte is the item's index plus one, so it shows which chosen item a stored record came
  // from: index 2 writes 3.
  void KOT_bookmark_data_at_into(uint32_t index, KOF_Bytes *bytes) override {
    const uint8_t mark = static_cast<uint8_t>(index + 1);
    bytes->KOF_bytes_copy_elements_count(&mark, 1);
  }
  // Both objects are made on demand, so either may still be null when the panel goes.
  ~ZQT_Open_Panel() override {
    if (paths) paths->KOF_release();
    if (directory) directory->KOF_release();
  }
};
ZQ_DEFINE_CLASS(ZQT_Open_Panel, KOT_Open_Panel, {}, {})

// The inspector window's neighbours: an editor that logs what it is told
// and a controller that hands it out and remembers the visibility.
class ZQT_Inspector_Editor : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspector_Editor)

 public:
  // Calls are joined in the order they arrive, a comma after each name, so one string comparison
  // checks both which calls were made and their order. The last name keeps its comma too.
  std::string log;
  void will_detach() { log += "will_detach,"; }
  void release_edit_part() { log += "release_edit_part,"; }
  void detach() { log += "detach,"; }
  void confirm() { log += "confirm,"; }
  void reattach() { log += "reattach,"; }
};
// The names on the left are what the window sends; the words logged are shorter, so
// "KOT_detach_from_graphic" shows up in the log as "detach,".
static const ZQ_Method_Entry zqt_inspector_editor_methods[] = {
    ZQ_METHOD("KOT_will_detach", &ZQT_Inspector_Editor::will_detach),
    ZQ_METHOD("KOT_release_edit_part", &ZQT_Inspector_Editor::release_edit_part),
    ZQ_METHOD("KOT_detach_from_graphic", &ZQT_Inspector_Editor::detach),
    ZQ_METHOD("KOTN_confirm_animation", &ZQT_Inspector_Editor::confirm),
    ZQ_METHOD("KOT_reattach_to_graphic", &ZQT_Inspector_Editor::reattach),
};
ZQ_DEFINE_CLASS(ZQT_Inspector_Editor, ZQ_Root, zqt_inspector_editor_methods, {})

class ZQT_Inspector_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspector_Owner)

 public:
  // A plain pointer without a reference: the test's own ZQ_Ref keeps the editor alive, also after
  // the window has set this to null.
  ZQ_Root *editor = nullptr;
  uint8_t shown = 0;
  ZQ_Root *current_editor() { return editor; }
  void set_current_editor(ZQ_Root *value) { editor = value; }
  // Accepted so that the selector is answered, then dropped; no step checks the main editor.
  void set_main_editor(ZQ_Root *) {}
  uint8_t is_shown() { return shown; }
  // Writes the same field that `is_shown` answers from, so the window is told its own last state.
  // That is how a second request to come forward can be recognised and leave the editor alone.
  void remember(uint8_t value) { shown = value; }
};
// Selectors that take an argument end in a colon, and the colon is part of the name: without it
// the lookup would be for a different method.
static const ZQ_Method_Entry zqt_inspector_owner_methods[] = {
    ZQ_METHOD("get_KOT_current_editor", &ZQT_Inspector_Owner::current_editor),
    ZQ_METHOD("set_KOT_current_editor:", &ZQT_Inspector_Owner::set_current_editor),
    ZQ_METHOD("set_KOT_main_editor:", &ZQT_Inspector_Owner::set_main_editor),
    ZQ_METHOD("get_KOT_is_shown", &ZQT_Inspector_Owner::is_shown),
    ZQ_METHOD("KOT_remember_visibility:", &ZQT_Inspector_Owner::remember),
};
ZQ_DEFINE_CLASS(ZQT_Inspector_Owner, ZQ_Root, zqt_inspector_owner_methods, {})

// A fresh root per test: the backstore in it, a local facility whose
// manager makes plain documents.
class Managed_Books : public ::testing::Test {
 protected:
  fs::path root;
  Quiet_Class_Log quiet;
  // Documents the manager lets go are released with this scope, before
  // their facility goes.
  std::optional<ZQ_Autorelease_Scope> scope;
  // The fixture holds the reference and gives it up in TearDown.
  KOT_User_Facility *facility = nullptr;
  // Borrowed: it lives as long as the facility, which owns it.
  KOT_Document_Manager *manager = nullptr;

  // The order matters. The defaults folder is redirected before the toolkit starts and a manager
  // exists, the autorelease scope is open before objects are made, and the backstore directory
  // exists before it is named as the default.
  void SetUp() override {
    // The folders the manager notes go to defaults of this process only.
    static const bool private_defaults = [] {
      // Runs once in the process, as the initialiser of a static, so the tests share this folder
      // and TearDown leaves it in place. The template is a writable array because mkdtemp replaces
      // the X's in it; a null answer makes the whole expression false.
      char folder[] = "/tmp/managed_books_defaults_XXXXXX";
      return ::mkdtemp(folder) && ::setenv("XDG_CONFIG_HOME", folder, 1) == 0;
    }();
    ASSERT_TRUE(private_defaults);
    // Opened by hand instead of in the constructor, so that TearDown can drain it at a chosen
    // point by resetting the optional.
    scope.emplace();
    KOT_start_toolkit(1, 0);
    char pattern[] = "/tmp/managed_books_XXXXXX";
    root = ::mkdtemp(pattern);
    fs::create_directories(root / "backstore");
    ZQ_Ref<KOF_String> backstore(owned((root / "backstore").string()));
    // This default belongs to the class, not to a manager. It matters for `write_book`, whose
    // documents have no manager to take a directory from.
    KOT_Document::set_KOTN_default_backstore_directory(backstore.get());
    // Queued answers and the alert history are shared by the whole process; an answer left by an
    // earlier test would be used up by this one's first alert.
    ZQP_alert_clear_answers();
    ZQP_alert_clear_history();
    facility = make_facility(KOT_FACILITY_LOCAL);
    manager = facility_manager(facility);
  }
  // Works in dependency order: the scope releases the documents, then the facility goes with its
  // manager, and the folder is removed last, when those objects no longer need their files.
  void TearDown() override {
    // New documents go back to the temporary folder: this one is removed.
    KOT_Document::set_KOTN_default_backstore_directory(ZQ_Ref<KOF_String>(owned("")).get());
    scope.reset();
    ZQP_alert_clear_answers();
    // The resizing test makes a local variable the current event. It is gone by now, and the
    // shared queue must not keep its address for the next test.
    ZQP_Event_Queue::shared().set_current_event(nullptr);
    facility->KOF_release();
    fs::remove_all(root);
  }

  // The caller owns the facility returned. The fixture's own is released in TearDown; a test that
  // makes another has to release it itself.
  KOT_User_Facility *make_facility(uint32_t kind) {
    return (new KOT_User_Facility)->KOT_init_with_kind(kind);
  }
  // The facility owns its manager.
  KOT_Document_Manager *facility_manager(KOT_User_Facility *owner) {
    // Gives a facility its manager and returns a borrowed pointer to it. Meant to be called once
    // for a facility, since the pointer is stored by plain assignment with nothing done about an
    // earlier one.
    auto *made = (new KOT_Document_Manager)->KOT_init_with_user_facility(owner);
    made->set_KOTN_document_class(KOT_Document::KOF_class_record());
    // Filled in place through the getter. Without it this manager's documents would not be sure to
    // work inside the test's root.
    set_text(made->get_KOTN_backstore_directory(), (root / "backstore").string());
    // The reference from `new` passes to the facility here; that is why no test releases a manager
    // made this way.
    owner->document_manager = made;
    return made;
  }

  // Writes a book named `name` with `pages` pages at `path`.
  void write_book(const fs::path &path, const std::string &name, uint32_t pages = 1) {
    // Writes a real book to disk through a document without a manager, so the fixture's list,
    // bookmarks and untitled numbers stay as they were. The document is gone when this returns;
    // the files stay.
    KOT_Document *made = nullptr;
    stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(nullptr, 0, 5); });
    // ZQ_Ref takes over the reference the creation call returned, so nothing more has to be
    // released.
    ZQ_Ref<KOT_Document> document(made);
    // Must come before the first page is asked for: pages are made with this class, and the cast
    // in the loop would give null for a page of another class.
    document->set_KOTN_page_class(ZQT_Points_Page::KOF_class_record());
    ZQ_Ref<KOF_String> title(owned(name));
    document->set_KOTN_name(title.get());
    // Counts from 1 because page 0 is the background page. With `pages` at 2 the loop fills pages
    // 1 and 2, which a test later reads back as a highest page number of 2.
    for (uint32_t k = 1; k <= pages; ++k) {
      auto *page = dynamic_cast<ZQT_Points_Page *>(document->KOTN_page_at(k));
      page->ZQT_fill(k, 10);
      page->set_KOTN_is_changed(1);
    }
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> target(owned(path.string()));
    // A failed ASSERT leaves this helper but not the test that called it. The failure is recorded
    // and the test goes on, which is why callers also assert that the book opens.
    ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  }

  // The book check prints on standard output, the document on the console.
  uint8_t open(const fs::path &path, std::string *printed = nullptr) {
    // Opens through the fixture's manager and keeps console output out of the test log. A caller
    // that passes `printed` gets standard output alone; what goes to standard error is dropped.
    ZQ_Ref<KOF_String> text(owned(path.string()));
    uint8_t opened = 0;
    const std::string out = stdout_of([&] { stderr_of([&] { opened = manager->KOTN_open_path(text.get()); }); });
    if (printed) *printed = out;
    return opened;
  }

  // Borrowed, in the order the books are listed, with no range check. A test that needs the
  // document after the manager may let it go has to retain it first.
  KOT_Document *document_at(uint32_t index) {
    return static_cast<KOT_Document *>(manager->get_KOTN_documents()->elements[index]);
  }

  // The caller receives a reference it owns. Either put it in a ZQ_Ref and take it off the
  // document before the end, or hand it to a document, whose teardown closes and releases it.
  static KOT_Platform_Window *new_window(double width, double height) {
    return static_cast<KOT_Platform_Window *>((new KOT_Platform_Window)
                                                  ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                                                      {{0, 0}, {width, height}}, 15, 2, 0));
  }
};

// ---- Titles ----

TEST_F(Managed_Books, TitlesNameTheBookTheMissingPathOrTheServer) {
  // A title is the document's name plus a bracket. For a saved book the bracket holds the file
  // name without its extension, hence "Plot (Plot)".
  write_book(root / "Plot.zqibook", "Plot");
  ASSERT_TRUE(open(root / "Plot.zqibook"));
  EXPECT_EQ(KOF_text(document_at(0)->get_KOTN_window_title()), "Plot (Plot)");

  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager, 0, 5); });
  ZQ_Ref<KOT_Document> unsaved(made);
  ZQ_Ref<KOF_String> plot(owned("Plot"));
  unsaved->set_KOTN_name(plot.get());
  // Same manager and same name, but nothing saved yet: the bracket now says that there is no path.
  EXPECT_EQ(KOF_text(unsaved->get_KOTN_window_title()), "Plot (No Saved Path)");

  // A remote facility needs a manager of its own, because the document learns through its manager
  // which kind of user it serves.
  KOT_User_Facility *remote = make_facility(KOT_FACILITY_REMOTE);
  KOT_Document_Manager *remote_manager = facility_manager(remote);
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(remote_manager, 0, 5); });
  ZQ_Ref<KOT_Document> served(made);
  served->set_KOTN_name(plot.get());
  EXPECT_EQ(KOF_text(served->get_KOTN_window_title()), "Plot (Not Saved)");
  // Let go before the facility below, since the facility takes with it the manager this document
  // was made with.
  served.reset();
  remote->KOF_release();
}

TEST_F(Managed_Books, AnEmptyNameIsNumberedByTheManagerAndKeepsAGivenName) {
  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager, 0, 5); });
  ZQ_Ref<KOT_Document> document(made);
  // Uses up numbers 1 and 2, so the name made from the empty string below has to be "Untitled-3".
  manager->KOTN_next_untitled_number();
  manager->KOTN_next_untitled_number();
  ZQ_Ref<KOF_String> empty(owned(""));
  document->set_KOTN_name(empty.get());
  EXPECT_EQ(KOF_text(document->get_KOTN_name()), "Untitled-3");
  // The document already has a name, so a second empty one changes nothing and uses no number;
  // otherwise this would read "Untitled-4".
  document->set_KOTN_name(empty.get());
  EXPECT_EQ(KOF_text(document->get_KOTN_name()), "Untitled-3");
}

TEST_F(Managed_Books, OptionResizingKeepsTheWindowsProportions) {
  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager, 0, 5); });
  ZQ_Ref<KOT_Document> document(made);
  // The window is 400 by 300, so with Option held the height follows the proposed width at
  // 300/400. A width of 500 gives 375 and a width of 200 gives 150, whatever height was proposed.
  // At 800 by 600 the proportion already holds and the call reports no change.
  ZQ_Ref<KOT_Platform_Window> window(new_window(400, 300));
  document->set_KOTN_window(window.get());
  struct Case {
    bool option;
    KOT_Point proposed, expected;
    bool changed;
  } cases[] = {
      {true, {500, 300}, {500, 375}, true},
      {true, {200, 290}, {200, 150}, true},
      {true, {800, 600}, {800, 600}, false},
      {false, {500, 300}, {500, 300}, false},
  };
  for (const Case &c : cases) {
    ZQP_Native_Event event;
    event.type = ZQP_EVENT_LEFT_MOUSE_DRAGGED;
    event.modifier_flags = c.option ? uint64_t{ZQP_MODIFIER_OPTION} : uint64_t{0};
    // The document reads the modifier keys from the shared current event. The queue keeps a
    // pointer to this local, so the event has to be in place for the call below and is replaced on
    // the next pass.
    ZQP_Event_Queue::shared().set_current_event(&event);
    // Passed by address: it carries the proposed size in and the corrected size out.
    KOT_Point size = c.proposed;
    EXPECT_EQ(document->KOTN_window_will_resize_to_size(&size) != 0, c.changed);
    EXPECT_EQ(size.x, c.expected.x);
    EXPECT_EQ(size.y, c.expected.y);
  }
  // The window belongs to the ZQ_Ref here. Taking it off the document keeps the document's
  // teardown from closing a window it does not own.
  document->set_KOTN_window(nullptr);
}

// ---- Opening ----

TEST_F(Managed_Books, ABookOpensOnceFromItselfOrItsFormatFile) {
  write_book(root / "Plot.zqibook", "Plot");
  // The folder, its format file and the folder again all lead to the same book, so the count stays
  // at 1 through the three passes.
  for (const fs::path &path : {root / "Plot.zqibook", root / "Plot.zqibook" / "format", root / "Plot.zqibook"}) {
    SCOPED_TRACE(path.string());
    EXPECT_TRUE(open(path));
    EXPECT_EQ(manager->get_KOTN_document_count(), 1u);
  }
  // Every open records a bookmark, a path record of the path opened, each
  // path once, the latest last.
  ASSERT_EQ(manager->get_KOTN_bookmark_paths()->length, 2u);
  // The list grows as book, then book and format file, and the third open moves the book to the
  // end. That leaves the format file at index 0 and the book at index 1.
  EXPECT_EQ(KOF_text(manager->get_KOTN_bookmark_paths()->elements[0]), (root / "Plot.zqibook" / "format").string());
  ZQ_Ref<KOI_URL> url(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(
      manager->get_KOTN_bookmark_data()->elements[1]));
  ASSERT_NE(url.get(), nullptr);
  EXPECT_EQ(KOF_text(url->get_KOT_path()), (root / "Plot.zqibook").string());
  ZQ_Ref<KOF_String> path(owned((root / "Plot.zqibook").string()));
  // Looking up by path finds the document already open, so the path of the format file did not
  // replace the book's own.
  EXPECT_EQ(manager->KOTN_document_at_path(path.get()), document_at(0));
  EXPECT_EQ(manager->get_KOTN_current_document(), document_at(0));
}

TEST_F(Managed_Books, AFolderWithoutAFormatFileOpensNothing) {
  // The folder has the right extension but no format file, and the format file is what decides
  // whether it is a book.
  fs::create_directories(root / "Empty.zqibook");
  std::string printed;
  EXPECT_FALSE(open(root / "Empty.zqibook", &printed));
  EXPECT_NE(printed.find("Format file cannot be read; name: " + (root / "Empty.zqibook" / "format").string()),
            std::string::npos)
      << printed;
  EXPECT_EQ(manager->get_KOTN_document_count(), 0u);
  EXPECT_EQ(manager->get_KOTN_current_document(), nullptr);
  // A bookmark is recorded after a successful open, so a failed one leaves the list as it was.
  EXPECT_EQ(manager->get_KOTN_bookmark_paths()->length, 0u);
}

TEST_F(Managed_Books, TheOpenPanelOpensEveryBookChosenAndRemembersItsFolder) {
  // The manager will create its panel from this class. The setting is shared by the process, so it
  // has to go back to null at the end of the test.
  KOT_Open_Panel::set_KOT_implementation_class(ZQT_Open_Panel::KOF_class_record());
  // The "shelf" folder does not exist yet: writing the document makes the missing parent folders.
  write_book(root / "shelf" / "A.zqibook", "A");
  write_book(root / "shelf" / "B.zqibook", "B");
  // Stands between two good books in the choice, to show that one failure does not stop the items
  // after it.
  fs::create_directories(root / "shelf" / "Not.zqibook");
  ZQT_Open_Panel::chosen = {(root / "shelf" / "A.zqibook").string(), (root / "shelf" / "Not.zqibook").string(),
                            (root / "shelf" / "B.zqibook").string()};
  ZQT_Open_Panel::runs = 0;
  const std::string before = KOF_text(manager->get_KOTN_last_opened_directory());
  std::string printed;
  // Nested the other way round from `open`: here standard error is the part kept, because the
  // manager reports a path it cannot open there.
  stdout_of([&] { printed = stderr_of([&] { manager->KOTN_run_open_panel(nullptr); }); });
  EXPECT_EQ(ZQT_Open_Panel::runs, 1);
  EXPECT_EQ(ZQT_Open_Panel::started_in, before);
  EXPECT_EQ(manager->get_KOTN_document_count(), 2u);
  EXPECT_NE(printed.find("Unable to open document at path: " + (root / "shelf" / "Not.zqibook").string() + "\n"),
            std::string::npos);
  EXPECT_EQ(KOF_text(manager->get_KOTN_last_opened_directory()), (root / "shelf").string());
  // Three items were chosen and two opened. The failed one gets no entry, so the third item's
  // bookmark sits at index 1.
  ASSERT_EQ(manager->get_KOTN_bookmark_paths()->length, 2u);
  EXPECT_EQ(KOF_text(manager->get_KOTN_bookmark_paths()->elements[1]), (root / "shelf" / "B.zqibook").string());
  // The record of the third item chosen: the panel's own.
  ASSERT_EQ(manager->get_KOTN_bookmark_data()->elements[1]->length, 1u);
  // Item index 2 in the panel gives 3. Had the manager counted just the books that opened, it
  // would have asked for index 1 and stored 2.
  EXPECT_EQ(manager->get_KOTN_bookmark_data()->elements[1]->elements[0], 3);
  // The next run starts where the last one ended.
  stdout_of([&] { stderr_of([&] { manager->KOTN_run_open_panel(nullptr); }); });
  EXPECT_EQ(ZQT_Open_Panel::started_in, (root / "shelf").string());
  // The second run chooses the same paths; the two open books are found again and not opened
  // twice.
  EXPECT_EQ(manager->get_KOTN_document_count(), 2u);
  KOT_Open_Panel::set_KOT_implementation_class(nullptr);
}

// A registered class that is not an open panel: the command shows nothing
// and opens nothing (the sanitizer build checks the object made is freed).
TEST_F(Managed_Books, AnOpenPanelClassThatIsNoPanelOpensNothing) {
  // The class is a real one, so an object can be made from it, but that object is not an open
  // panel and must be turned down before it is used as one.
  KOT_Open_Panel::set_KOT_implementation_class(KOF_String::KOF_class_record());
  ZQT_Open_Panel::runs = 0;
  stdout_of([&] { stderr_of([&] { manager->KOTN_run_open_panel(nullptr); }); });
  EXPECT_EQ(ZQT_Open_Panel::runs, 0);
  EXPECT_EQ(manager->get_KOTN_document_count(), 0u);
  KOT_Open_Panel::set_KOT_implementation_class(nullptr);
}

// The folder panel: one folder at a time, its own texts; a chosen folder
// is kept with the bookmarks, a cancel keeps nothing.
TEST_F(Managed_Books, TheAuthenticateFolderPanelKeepsTheChosenFolder) {
  // Uses the toolkit's own panel rather than the double, so the platform's queued panel answers
  // and its history come into play.
  KOT_Open_Panel::set_KOT_implementation_class(KOT_Open_Panel::KOF_class_record());
  fs::create_directories(root / "granted");
  ZQP_file_panel_clear_answers();
  ZQP_file_panel_clear_history();
  // Answers are taken in the order queued: the first run is cancelled and the second gets the
  // folder.
  ZQP_file_panel_queue_cancel();
  ZQP_file_panel_queue_paths({(root / "granted").string()});
  const uint32_t before = manager->get_KOTN_bookmark_paths()->length;
  // This run goes through the selector and the next calls the method directly, so the command is
  // also shown to be reachable by name.
  manager->KOF_perform_selector(ZQ_SEL("KOTN_run_authenticate_folder_panel"));
  EXPECT_EQ(manager->get_KOTN_bookmark_paths()->length, before);
  manager->KOTN_run_authenticate_folder_panel();
  ASSERT_EQ(manager->get_KOTN_bookmark_paths()->length, before + 1);
  // The new entry goes at the end, so its index is the length from before.
  EXPECT_EQ(KOF_text(manager->get_KOTN_bookmark_paths()->elements[before]), (root / "granted").string());
  const std::vector<ZQP_File_Panel_Record> history = ZQP_file_panel_history();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history.back().panel.title, "Select Folder To Authenticate");
  EXPECT_EQ(history.back().panel.message, "Authenticate");
  EXPECT_EQ(history.back().panel.prompt, "Authenticate");
  EXPECT_TRUE(history.back().panel.can_choose_folders);
  EXPECT_FALSE(history.back().panel.allows_multiple);
  ZQP_file_panel_clear_history();
  KOT_Open_Panel::set_KOT_implementation_class(nullptr);
}

TEST_F(Managed_Books, BookmarksPastTheLimitLoseTheOldest129) {
  // The paths differ, so none replaces another. One trim of 129 leaves 1025 - 129 = 896 entries;
  // "/books/0" to "/books/128" are gone and "/books/129" comes first.
  for (int i = 0; i < 1025; ++i) {
    ZQ_Ref<KOF_String> path(owned("/books/" + std::to_string(i)));
    manager->KOTN_remember_bookmark_for_path(path.get());
  }
  ASSERT_EQ(manager->get_KOTN_bookmark_paths()->length, 896u);
  // Paths and data are two lists matched by index, so a trim has to take the same entries from
  // both.
  ASSERT_EQ(manager->get_KOTN_bookmark_data()->length, 896u);
  EXPECT_EQ(KOF_text(manager->get_KOTN_bookmark_paths()->elements[0]), "/books/129");
  // Resolving the first record checks the pairing itself: equal lengths alone would also pass if
  // the data list had lost its newest entries.
  ZQ_Ref<KOI_URL> first(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(
      manager->get_KOTN_bookmark_data()->elements[0]));
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(KOF_text(first->get_KOT_path()), "/books/129");
  // Data that is no path record resolves to nothing.
  ZQ_Ref<KOF_Bytes> junk((new KOF_Bytes)->KOF_init());
  // Twelve is the length of the text without its terminator.
  junk->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>("not a record"), 12);
  EXPECT_EQ(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(junk.get()), nullptr);
}

TEST_F(Managed_Books, WithoutAStandardDocumentAnEmptyUntitledOneIsMade) {
  KOT_Document *document = nullptr;
  const std::string printed = stderr_of([&] { document = manager->KOTN_open_standard_document(); });
  EXPECT_NE(printed.find("Standard default document does not exist, will use the system default document instead.\n"),
            std::string::npos);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(manager->get_KOTN_document_count(), 1u);
  // The fixture's manager is new, so the first untitled document gets number 1.
  EXPECT_EQ(KOF_text(document->get_KOTN_name()), "Untitled-1");
  EXPECT_FALSE(document->get_KOTN_has_saved_path());
  EXPECT_EQ(document->get_KOTN_highest_page_number(), 1u);
}

TEST_F(Managed_Books, AStandardDocumentIsAnUntitledCopyOfItsBook) {
  // Two pages, so that a copy of this book can be told from the one-page document made when there
  // is no standard book.
  write_book(root / "standard" / "default_desktop.zqibook", "Desktop", 2);
  // Points the manager at a folder that holds the standard book under the name it looks for.
  set_text(manager->get_KOTN_standard_folder_path(), (root / "standard").string());
  KOT_Document *document = nullptr;
  stderr_of([&] { document = manager->KOTN_open_standard_document(); });
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(KOF_text(document->get_KOTN_name()), "Untitled-1");
  EXPECT_FALSE(document->get_KOTN_has_saved_path());
  EXPECT_EQ(document->get_KOTN_highest_page_number(), 2u);
  // A search allowed to match at position 0 alone works as a "starts with" test: the untitled
  // document's files must lie in the backstore, away from the standard book.
  const std::string book = KOF_text(document->get_KOTN_document_folder()->get_KOTN_book_path());
  EXPECT_EQ(book.rfind((root / "backstore").string(), 0), 0u) << book;
  // The book was copied, not moved, so the next standard document can start from it again.
  EXPECT_TRUE(fs::exists(root / "standard" / "default_desktop.zqibook" / "format"));
}

TEST_F(Managed_Books, AFailedRevertKeepsTheOldDocumentInItsPlace) {
  write_book(root / "A.zqibook", "A");
  write_book(root / "B.zqibook", "B");
  ASSERT_TRUE(open(root / "A.zqibook"));
  ASSERT_TRUE(open(root / "B.zqibook"));
  KOT_Document *first = document_at(0);
  first->KOTN_mark_changed();
  // The book stays open in memory but can no longer be read from disk, which is what makes the
  // revert fail.
  fs::remove(root / "A.zqibook" / "format");
  ZQ_Root *answer = nullptr;
  std::string printed;
  stdout_of([&] { printed = stderr_of([&] { answer = manager->KOTN_revert_document(first); }); });
  // A failed revert answers the document it was given, so the caller still holds a usable one and
  // the list keeps its order.
  EXPECT_EQ(answer, first);
  EXPECT_EQ(document_at(0), first);
  EXPECT_EQ(manager->get_KOTN_document_count(), 2u);
  EXPECT_NE(printed.find("Cannot revert document named: " + (root / "A.zqibook").string()), std::string::npos);

  // A book that still reads is opened afresh, unchanged.
  KOT_Document *second = document_at(1);
  second->KOTN_mark_changed();
  stderr_of([&] { answer = manager->KOTN_revert_document(second); });
  ASSERT_NE(answer, nullptr);
  // Comparing addresses is sound here: the old document lives until the fixture's scope is
  // drained, so the new one cannot have been placed at its address.
  EXPECT_NE(answer, second);
  EXPECT_EQ(manager->get_KOTN_document_count(), 2u);
  EXPECT_FALSE(static_cast<KOT_Document *>(answer)->get_KOTN_is_changed());
  EXPECT_EQ(manager->get_KOTN_current_document(), answer);
}

// A manager whose preferences were never loaded loads them to revert: the
// book is read afresh, nothing crashes on a missing scratch file.
TEST_F(Managed_Books, ARevertThroughAManagerWithoutPreferencesLoadsThemFirst) {
  write_book(root / "A.zqibook", "A");
  ASSERT_TRUE(open(root / "A.zqibook"));
  KOT_Document *first = document_at(0);
  first->KOTN_mark_changed();
  // Plain initialisation gives this manager no facility and no file, unlike the ones from
  // `facility_manager`. It is also not the manager that opened the document it is asked to revert.
  ZQ_Ref<KOT_Document_Manager> bare((new KOT_Document_Manager)->KOF_init());
  bare->set_KOTN_document_class(KOT_Document::KOF_class_record());
  ASSERT_EQ(bare->get_KOT_file(), nullptr);
  ZQ_Root *answer = nullptr;
  stdout_of([&] { stderr_of([&] { answer = bare->KOTN_revert_document(first); }); });
  ASSERT_NE(answer, nullptr);
  EXPECT_NE(answer, first);
  EXPECT_NE(bare->get_KOT_file(), nullptr);
  // The book read afresh joins the list of the manager that did the revert, although that list did
  // not hold the old document.
  EXPECT_EQ(bare->get_KOTN_document_count(), 1u);
  EXPECT_FALSE(static_cast<KOT_Document *>(answer)->get_KOTN_is_changed());
  EXPECT_EQ(bare->get_KOTN_current_document(), answer);
  bare->KOTN_release_all_documents();
}

// ---- The quit review ----

TEST_F(Managed_Books, TheQuitReviewAsksAndKeepsWhatTheUserKeeps) {
  struct Case {
    const char *what;
    bool changed, with_window;
    // Each number picks a button by position, counted from 1. In the quit alert 1 reviews, 2 quits
    // anyway and 3 does not quit; in a book's sheet 1 saves, 2 closes without saving and 3 keeps
    // it open. A 0 stands for an alert ended by the system.
    std::vector<uint32_t> answers;
    bool may_quit;
    // Books left in the manager's list. A quit without a review empties it, but a review that ends
    // in closing "Edited" leaves the unchanged "Kept" behind: the answer is yes and the count is
    // 1.
    uint32_t kept;
    // The quit alert makes one, and the sheet for the single changed book makes the second. In the
    // last case just the first has a queued answer, so the sheet is shown and ends without one.
    size_t alerts;
  } cases[] = {
      {"nothing changed", false, true, {}, true, 0, 0},
      {"don't quit", true, true, {3}, false, 2, 1},
      {"quit alert closed by the system", true, true, {0}, false, 2, 1},
      {"quit anyway", true, true, {2}, true, 0, 1},
      {"review, do not close", true, true, {1, 3}, false, 2, 2},
      {"review, close without saving", true, true, {1, 2}, true, 1, 2},
      {"review, the save fails", true, true, {1, 1}, false, 2, 2},
      {"review, sheet ended by the system", true, false, {1}, false, 2, 2},
  };
  write_book(root / "Kept.zqibook", "Kept");
  write_book(root / "Edited.zqibook", "Edited");
  // The two books are opened again on each pass, so a case never sees documents changed or
  // released by the one before.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQP_alert_clear_history();
    ASSERT_TRUE(open(root / "Kept.zqibook"));
    ASSERT_TRUE(open(root / "Edited.zqibook"));
    // Held for the checks below: the review may release it.
    ZQ_Ref<KOT_Document> edited(document_at(1));
    // ZQ_Ref takes over a reference without adding one, and `document_at` lends a pointer. This
    // retain supplies the reference the ZQ_Ref will give back.
    edited->KOF_retain();
    ZQ_Ref<KOT_Platform_Window> window(new_window(400, 300));
    if (c.with_window) edited->set_KOTN_window(window.get());
    if (c.changed) {
      edited->KOTN_mark_changed();
      // Saving needs a path the book has not got: the save fails.
      edited->set_KOTN_has_saved_path(0);
    }
    for (uint32_t answer : c.answers) ZQP_alert_queue_answer(answer);
    uint8_t may_quit = 0;
    stderr_of([&] { may_quit = manager->KOTN_review_unsaved_documents(); });
    // The review's answer is a byte, so it is turned into a truth value before it is compared.
    EXPECT_EQ(may_quit != 0, c.may_quit);
    EXPECT_EQ(manager->get_KOTN_document_count(), c.kept);
    auto shown = ZQP_alert_history();
    ASSERT_EQ(shown.size(), c.alerts);
    if (c.alerts) {
      EXPECT_EQ(shown[0].alert.message_text, "Quit");
      EXPECT_EQ(shown[0].alert.informative_text, "You have unsaved documents.");
      EXPECT_EQ(shown[0].alert.buttons, (std::vector<std::string>{"Review Unsaved", "Quit Anyway", "Don't Quit"}));
    }
    if (c.alerts > 1) {
      EXPECT_EQ(shown[1].alert.informative_text, "Edited has changes. Save them?");
      EXPECT_EQ(shown[1].alert.buttons, (std::vector<std::string>{"Save", "Close Without Saving", "Do Not Close"}));
    }
    if (c.kept == 2) {
      // A document that stays must not have lost its changes on the way: a refused or failed save
      // leaves it marked as changed.
      EXPECT_TRUE(edited->get_KOTN_is_changed() || !c.changed);
    }
    // None keeps this window past the iteration.
    edited->set_KOTN_window(nullptr);
    // The next pass expects "Edited" at index 1, which holds only if the list starts empty.
    manager->KOTN_release_all_documents();
    // An answer that was not used would otherwise go to the next case's first alert.
    ZQP_alert_clear_answers();
  }
}

// The system powers off: every book goes in the end; changed books are
// asked their log-out question only when the user chooses to review them.
TEST_F(Managed_Books, ThePowerOffReviewAsksOnlyWhenTheUserReviewsAndReleasesEveryBook) {
  struct Case {
    const char *what;
    bool changed;
    std::vector<uint32_t> answers;
    size_t alerts;
    // Whether the book is still marked as changed after it has been released. It separates a real
    // save, which clears the mark, from the two ways of going without one.
    bool still_changed;
  } cases[] = {
      {"nothing changed", false, {}, 0, false},
      {"quit anyway", true, {2}, 1, true},
      {"review, log out without saving", true, {1, 2}, 2, true},
      {"review, save", true, {1, 1}, 2, false},
  };
  write_book(root / "Kept.zqibook", "Kept");
  write_book(root / "Edited.zqibook", "Edited");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQP_alert_clear_history();
    ASSERT_TRUE(open(root / "Kept.zqibook"));
    ASSERT_TRUE(open(root / "Edited.zqibook"));
    ZQ_Ref<KOT_Document> edited(document_at(1));
    // In this review every document is released, so the extra reference is what allows its changed
    // mark to be read afterwards.
    edited->KOF_retain();
    ZQ_Ref<KOT_Platform_Window> window(new_window(400, 300));
    edited->set_KOTN_window(window.get());
    if (c.changed) edited->KOTN_mark_changed();
    for (uint32_t answer : c.answers) ZQP_alert_queue_answer(answer);
    // Fetched from the class by selector instead of being called directly, which checks that the
    // method is registered under that name, colon included.
    const ZQ_Method_Entry *review =
        manager->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOTN_review_for_power_off:"));
    ASSERT_NE(review, nullptr);
    ZQ_Root *notification = nullptr;
    // The invocation takes an array of pointers to the argument values, so a null notification is
    // passed as the address of a null pointer.
    void *args[1] = {&notification};
    stderr_of([&] { review->invoke(manager, args, nullptr); });
    // Holds for all four cases: whatever is answered, the list is empty in the end. The ordinary
    // quit review can leave books behind.
    EXPECT_EQ(manager->get_KOTN_document_count(), 0u);
    EXPECT_EQ(manager->get_KOTN_current_document(), nullptr);
    EXPECT_EQ(edited->get_KOTN_is_changed() != 0, c.still_changed);
    auto shown = ZQP_alert_history();
    ASSERT_EQ(shown.size(), c.alerts);
    if (c.alerts) {
      EXPECT_EQ(shown[0].alert.message_text, "Quit");
      EXPECT_EQ(shown[0].alert.informative_text, "You have unsaved documents.");
      // There is no third button here, since the power-off cannot be refused; answers 1 and 2 keep
      // the meaning they have in the quit alert.
      EXPECT_EQ(shown[0].alert.buttons, (std::vector<std::string>{"Review Unsaved", "Quit Anyway"}));
    }
    if (c.alerts > 1) {
      EXPECT_EQ(shown[1].alert.message_text, "Prepare For Log Out");
      EXPECT_EQ(shown[1].alert.buttons, (std::vector<std::string>{"Save", "Log Out Without Saving"}));
    }
    edited->set_KOTN_window(nullptr);
    ZQP_alert_clear_answers();
  }
  // An empty list asks nothing.
  ZQP_alert_clear_history();
  // The manager has already let its books go, so this also shows that the method copes with an
  // empty list.
  manager->KOTN_review_for_power_off(nullptr);
  EXPECT_TRUE(ZQP_alert_history().empty());
}

// Nobody answers (a headless run ended by a signal): the quit review takes
// the choices that keep the user's data and logs what it would have asked.
TEST_F(Managed_Books, AnUnansweredQuitSavesBooksWithAPathAndLeavesTheOthers) {
  write_book(root / "Saved.zqibook", "Saved");
  write_book(root / "Pathless.zqibook", "Pathless");
  ZQP_alert_clear_answers();
  ZQP_alert_clear_history();
  ASSERT_TRUE(open(root / "Saved.zqibook"));
  ASSERT_TRUE(open(root / "Pathless.zqibook"));
  ZQ_Ref<KOT_Document> saved(document_at(0));
  // Both documents are retained by hand, for "Saved" leaves the manager during the review and is
  // examined afterwards.
  saved->KOF_retain();
  ZQ_Ref<KOT_Document> pathless(document_at(1));
  pathless->KOF_retain();
  saved->KOTN_mark_changed();
  pathless->KOTN_mark_changed();
  pathless->set_KOTN_has_saved_path(0);
  // The book without a path is reviewed first; the other is saved all the same.
  uint8_t may_quit = 1;
  // Nothing is queued, so each alert goes unanswered. The flag started at 1, so the refusal
  // checked next has to come from the review itself.
  const std::string log = stderr_of([&] { may_quit = manager->KOTN_review_unsaved_documents(); });
  // One book that could not be saved is enough to refuse the quit, even though the other was saved
  // and closed.
  EXPECT_FALSE(may_quit);
  EXPECT_FALSE(saved->get_KOTN_is_changed());
  EXPECT_TRUE(pathless->get_KOTN_is_changed());
  ASSERT_EQ(manager->get_KOTN_document_count(), 1u);
  EXPECT_EQ(document_at(0), pathless.get());
  // The quit alert plus a question for each of the two changed books: unanswered alerts are
  // recorded in the history as well.
  EXPECT_EQ(ZQP_alert_history().size(), 3u);
  EXPECT_NE(log.find("Unanswered alert: Quit: You have unsaved documents."), std::string::npos) << log;
  EXPECT_NE(log.find("Pathless has changes. Save them?"), std::string::npos) << log;
  manager->KOTN_release_all_documents();
}

// ---- Windows and page controls ----

TEST_F(Managed_Books, ThePageControlsStepTypeAndRefusePages) {
  write_book(root / "Pages.zqibook", "Pages", 3);
  ASSERT_TRUE(open(root / "Pages.zqibook"));
  KOT_Document *document = document_at(0);
  // These controls are not given to the document; the test owns them and sends them actions
  // itself.
  ZQ_Ref<KOTN_Document_UI> controls((new KOTN_Document_UI)->KOT_init_with_document(document));
  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  ZQ_Ref<KOI_Button> next((new KOI_Button)->KOF_init());
  ZQ_Ref<KOI_Button> previous((new KOI_Button)->KOF_init());
  // The controls tell a typed number from a button press by the sender, so the field and buttons
  // must be wired up before an action is sent.
  controls->set_KOTN_page_index_text_field(field.get());
  controls->set_KOTN_page_increment_button(next.get());
  controls->set_KOTN_page_decrement_button(previous.get());
  document->KOTN_show_page(1);
  // The cases form a chain: each starts on the page where the previous one ended, which the
  // assertion at the top of the loop checks. The last steps back from page 0 and wraps round to
  // page 25000.
  struct Case {
    const char *typed;  // nil: the previous-page button
    uint32_t from, page;
    const char *message;
  } cases[] = {
      {"25000", 1, 25000, nullptr},
      {"25001", 25000, 25000, "Page number must less than or equal to 25000.\n"},
      {"-1", 25000, 25000, "Page number must be positive (0 is the background page).\n"},
      {"0", 25000, 0, nullptr},
      {nullptr, 0, 25000, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "previous");
    ASSERT_EQ(document->KOTN_current_page_number(), c.from);
    // The button is the default sender; a case with text replaces it with the field after putting
    // the text in.
    ZQ_Root *sender = previous.get();
    if (c.typed) {
      ZQ_Ref<KOF_String> typed(owned(c.typed));
      field->KOI_update_to_string_value(typed.get());
      sender = field.get();
    }
    const std::string printed = stderr_of([&] { controls->KOTN_page_control_action(sender); });
    EXPECT_EQ(document->KOTN_current_page_number(), c.page);
    if (c.message) {
      EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
      // A refused number is also taken out of the field: after "25001" or "-1" it reads 25000
      // again, the page still shown.
      EXPECT_EQ(field->KOI_integer_value(), static_cast<int32_t>(c.from));
    }
  }
}

TEST_F(Managed_Books, ARemoteUsersWindowNeverComesForward) {
  KOT_User_Facility *remote = make_facility(KOT_FACILITY_REMOTE);
  KOT_Document_Manager *remote_manager = facility_manager(remote);
  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(remote_manager, 0, 5); });
  ZQ_Ref<KOT_Document> document(made);
  ZQ_Ref<KOTN_Document_Window> window(static_cast<KOTN_Document_Window *>(
      (new KOTN_Document_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {300, 200}}, 15, 2, 0)));
  // The window finds out about the remote user through its document, so the refusals below depend
  // on this being attached.
  window->KOTN_attach_document(document.get());
  // Starts as its own address, simply to be something other than null. The null found later must
  // then have come from the call.
  void *device = &device;
  const std::string printed = stderr_of([&] {
    window->KOI_make_key_and_order_front();
    window->KOI_order_front();
    device = window->get_KOT_graphics_device();
  });
  EXPECT_FALSE(window->get_KOI_is_visible());
  EXPECT_EQ(device, nullptr);
  EXPECT_NE(printed.find("Refusing to make key and order front remote user."), std::string::npos);
  EXPECT_NE(printed.find("Refusing to order front remote user."), std::string::npos);
  EXPECT_NE(printed.find("Refusing to provide graphics context for remote user."), std::string::npos);
  EXPECT_FALSE(window->get_KOI_has_shadow());
  ZQ_Ref<KOF_String> name(owned("document_window"));
  // The window answers to this registered name with itself, not with one of its views.
  EXPECT_EQ(window->KOI_view_with_registration_name(name.get()), window.get());

  // A local user's window does come forward.
  ZQ_Ref<KOTN_Document_Window> local(static_cast<KOTN_Document_Window *>(
      (new KOTN_Document_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {300, 200}}, 15, 2, 0)));
  // This window has no document attached, so nothing marks it as a remote user's.
  local->KOI_make_key_and_order_front();
  EXPECT_TRUE(local->get_KOI_is_visible());
  // The window is taken off the document before the document goes, and the document goes before
  // the facility that owns its manager.
  window->KOTN_attach_document(nullptr);
  document.reset();
  remote->KOF_release();
}

TEST_F(Managed_Books, ClosingTheWindowAsksTheDocumentAndTheManagerReleasesIt) {
  struct Case {
    const char *book;
    bool changed;
    std::vector<uint32_t> answers;
    bool closes;
  } cases[] = {
      {"Unchanged", false, {}, true},
      {"Kept", true, {3}, false},
      {"Dropped", true, {2}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.book);
    ZQP_alert_clear_history();
    write_book(root / (std::string(c.book) + ".zqibook"), c.book);
    ASSERT_TRUE(open(root / (std::string(c.book) + ".zqibook")));
    KOT_Document *document = document_at(0);
    // The window belongs to whoever closes it: the document's teardown.
    auto *window = static_cast<KOTN_Document_Window *>(
        (new KOTN_Document_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {300, 200}}, 15, 2, 0));
    // Linked both ways: the document needs its window to close it at teardown, and the window
    // needs the document to ask whether it may close.
    document->set_KOTN_window(window);
    window->KOTN_attach_document(document);
    if (c.changed) document->KOTN_mark_changed();
    for (uint32_t answer : c.answers) ZQP_alert_queue_answer(answer);
    // Ends with the question answered and the document released or kept, so the checks can follow
    // directly.
    window->KOI_perform_close();
    EXPECT_EQ(manager->get_KOTN_document_count(), c.closes ? 0u : 1u);
    // A changed book asks one question and an unchanged one none, the same as the number of
    // answers queued.
    EXPECT_EQ(ZQP_alert_history().size(), c.answers.size());
    if (!c.closes) {
      EXPECT_EQ(window->get_KOTN_document(), document);
      EXPECT_TRUE(document->get_KOTN_is_changed());
      // A refused close leaves the book open. It has to go before the next case, which expects its
      // own book at index 0.
      manager->KOTN_release_all_documents();
    } else {
      // Teardown also clears the window's pointer to the document, so the window is not left
      // pointing at a released object.
      EXPECT_EQ(window->get_KOTN_document(), nullptr);
    }
  }
}

TEST_F(Managed_Books, RevertAsksThroughASheetAndReopensTheBook) {
  write_book(root / "Plot.zqibook", "Plot");
  // The refusal is tried first: answer 2 leaves the document as it is, answer 1 reverts it.
  for (const uint32_t answer : {2u, 1u}) {
    SCOPED_TRACE(answer);
    ZQP_alert_clear_history();
    ASSERT_TRUE(open(root / "Plot.zqibook"));
    KOT_Document *document = document_at(0);
    // Closed by the document's teardown, which releases it.
    document->set_KOTN_window(new_window(400, 300));
    // The document is unchanged at this point, so the command returns without a sheet and uses up
    // no answer.
    document->KOTN_revert_to_saved(nullptr);
    EXPECT_TRUE(ZQP_alert_history().empty());  // nothing changed: nothing asked
    document->KOTN_mark_changed();
    ZQP_alert_queue_answer(answer);
    document->KOTN_revert_to_saved(nullptr);
    stdout_of([&] {
      stderr_of([&] {
        // The sheet's outcome is not complete when the command returns. A few turns of the run
        // loop let the pending work, including the reopening, happen before the checks.
        for (int i = 0; i < 3; ++i) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
      });
    });
    auto shown = ZQP_alert_history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.message_text, "Revert");
    EXPECT_EQ(shown[0].alert.informative_text,
              "Plot has been edited. Are you sure you want revert to the saved document?");
    ASSERT_EQ(manager->get_KOTN_document_count(), 1u);
    if (answer == 1) {
      // The replaced document stays allocated until the fixture's scope drains, so a different
      // address does mean a different document.
      EXPECT_NE(document_at(0), document);
      EXPECT_FALSE(document_at(0)->get_KOTN_is_changed());
    } else {
      EXPECT_EQ(document_at(0), document);
      EXPECT_TRUE(document->get_KOTN_is_changed());
    }
    manager->KOTN_release_all_documents();
  }
}

TEST_F(Managed_Books, TeardownClearsACopyServiceHoldingTheDocument) {
  write_book(root / "Plot.zqibook", "Plot", 2);
  ASSERT_TRUE(open(root / "Plot.zqibook"));
  KOT_Document *document = document_at(0);
  // Asking for page 2 loads it, which the comparison with the loaded page below depends on.
  document->KOTN_page_at(2);
  KOF_Object_Array *pages = document->get_KOTN_pages();
  ASSERT_NE(pages, nullptr);
  // The array is indexed by page number with the background page at 0, so a book with pages 1 and
  // 2 needs at least three slots.
  ASSERT_GE(pages->length, 3u);
  EXPECT_EQ(pages->elements[2], document->get_KOTN_loaded_page(2));
  auto *service = dynamic_cast<KOT_Copy_Service *>(facility->get_KOT_copy_service());
  ASSERT_NE(service, nullptr);
  // The document is both the provider and the context, so the service holds it in two places and
  // teardown has to clear both.
  service->KOT_offer_types_with_provider_context(document, document);
  ASSERT_EQ(service->get_KOTN_document(), document);
  {
    // Releasing through the manager can put off the final release. This scope drains at its
    // closing brace, so teardown has finished before the service is examined, instead of waiting
    // for TearDown.
    ZQ_Autorelease_Scope inner;
    manager->KOTN_release_document(document);
  }
  EXPECT_EQ(service->get_KOTN_document(), nullptr);
  EXPECT_EQ(service->get_KOT_data_provider(), nullptr);
}

// A windowless document that offered its data to the copy service leaves
// no service holding it when it goes.
TEST_F(Managed_Books, AWindowlessDocumentLeavesNoCopyServiceHoldingIt) {
  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager, 0, 5); });
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(KOT_window_type_is_windowless(made->get_KOTN_window_type()));
  // One reference in total: neither the manager's list nor anyone else holds the document, so the
  // single release below destroys it.
  ASSERT_EQ(made->get_KOF_retain_count(), 1u);
  auto *service = dynamic_cast<KOT_Copy_Service *>(facility->get_KOT_copy_service());
  ASSERT_NE(service, nullptr);
  service->KOT_offer_types_with_provider_context(made, made);
  ASSERT_EQ(service->get_KOTN_document(), made);
  // The offer did not retain the document, so this really is its end. The service must be cleared
  // by the document's own teardown, as no window or list is involved.
  made->KOF_release();
  EXPECT_EQ(service->get_KOTN_document(), nullptr);
  EXPECT_EQ(service->get_KOT_data_provider(), nullptr);
}

// The document's own inspector: counts the selection refreshes.
class ZQT_Own_Inspector : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Own_Inspector)

 public:
  // Static because the inspector object is released along with the document, before the count is
  // read.
  static inline int refreshes = 0;
  void refresh() { ++refreshes; }
};
static const ZQ_Method_Entry zqt_own_inspector_methods[] = {
    ZQ_METHOD("KOT_refresh_for_selection", &ZQT_Own_Inspector::refresh),
};
ZQ_DEFINE_CLASS(ZQT_Own_Inspector, ZQ_Root, zqt_own_inspector_methods, {})

TEST_F(Managed_Books, TeardownLetsTheDocumentsInspectorGoOfTheSelection) {
  write_book(root / "Plot.zqibook", "Plot");
  ASSERT_TRUE(open(root / "Plot.zqibook"));
  KOT_Document *document = document_at(0);
  auto *controls = static_cast<KOTN_Document_UI *>((new KOTN_Document_UI)->KOT_init_with_document(document));
  document->set_KOTN_controls(controls);  // the document owns them
  ZQT_Own_Inspector::refreshes = 0;
  document->set_KOTN_inspector_controller_field((new ZQT_Own_Inspector)->KOF_init());  // released by the controls
  {
    // Drained at the brace, so the whole chain has been torn down when the count is checked.
    ZQ_Autorelease_Scope inner;
    manager->KOTN_release_document(document);
  }
  EXPECT_EQ(ZQT_Own_Inspector::refreshes, 1);
}

TEST(Managed_Windows, TheInspectorWindowLetsItsEditorGoAndTakesItBack) {
  ZQ_Ref<ZQT_Inspector_Editor> editor(static_cast<ZQT_Inspector_Editor *>((new ZQT_Inspector_Editor)->KOF_init()));
  ZQ_Ref<ZQT_Inspector_Owner> owner(static_cast<ZQT_Inspector_Owner *>((new ZQT_Inspector_Owner)->KOF_init()));
  // Assigned directly, without a retain; the ZQ_Ref above keeps the editor alive for the whole
  // test.
  owner->editor = editor.get();
  ZQ_Ref<KOTN_Inspector_Window> window(static_cast<KOTN_Inspector_Window *>(
      (new KOTN_Inspector_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {200, 300}}, 15, 2, 0)));
  // The window must outlive its own closing, since the last step closes it and the checks after
  // the loop still read it.
  EXPECT_FALSE(window->get_KOI_will_release_when_closed());
  window->set_KOT_owner(owner.get());
  // The steps act on one window and build on each other. The second finds it already shown and
  // logs nothing. The last two both let the editor go, but miniaturising releases the edit part,
  // while closing detaches the editor from its graphic.
  struct Step {
    const char *what;
    void (*act)(KOTN_Inspector_Window *);
    const char *log;
    uint8_t shown;
  } steps[] = {
      {"comes forward", [](KOTN_Inspector_Window *w) { w->KOI_make_key_and_order_front(); }, "confirm,reattach,", 1},
      {"forward again", [](KOTN_Inspector_Window *w) { w->KOI_order_front(); }, "", 1},
      {"miniaturised", [](KOTN_Inspector_Window *w) { w->KOI_miniaturize(); }, "will_detach,release_edit_part,", 0},
      {"closed", [](KOTN_Inspector_Window *w) { w->KOI_close(); }, "will_detach,detach,", 0},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    // Emptied before each step, so the string holds that step's calls alone.
    editor->log.clear();
    step.act(window.get());
    EXPECT_EQ(editor->log, step.log);
    EXPECT_EQ(owner->shown, step.shown);
  }
  // Closing made the owner forget the editor as well. The editor object itself still exists, held
  // by the test.
  EXPECT_EQ(owner->editor, nullptr);
  EXPECT_FALSE(window->get_KOI_is_visible());
}

// ---- The application delegate ----

TEST_F(Managed_Books, TheSharedInspectorIsMadeOnceShownAndClosedAtTheEnd) {
  // Registered before the first book opens, because that is when the delegate creates its shared
  // inspector.
  KOT_Inspector_Controller_Interface::set_KOT_implementation_class(ZQT_Inspector::KOF_class_record());
  ZQT_Inspector::made = ZQT_Inspector::loads = ZQT_Inspector::shows = ZQT_Inspector::closes = 0;
  auto *delegate = (new KOT_Application_Delegate)->KOT_init_with_user_facility(facility);
  facility->set_KOT_application_delegate(delegate);  // the facility owns it
  // Nothing is made in advance: the inspector appears with the first document, as the counts after
  // `open` show.
  EXPECT_EQ(delegate->get_KOT_shared_inspector(), nullptr);
  write_book(root / "Plot.zqibook", "Plot");
  ASSERT_TRUE(open(root / "Plot.zqibook"));
  ASSERT_NE(delegate->get_KOT_shared_inspector(), nullptr);
  EXPECT_EQ(ZQT_Inspector::made, 1);
  EXPECT_EQ(ZQT_Inspector::loads, 1);
  KOT_Document *document = document_at(0);
  // Opening had already made this document the current one. Clearing that first shows that it is
  // becoming the main window that sets it again.
  manager->set_KOTN_current_document(nullptr);
  document->KOTN_window_did_become_main();
  EXPECT_EQ(manager->get_KOTN_current_document(), document);
  EXPECT_EQ(ZQT_Inspector::shows, 1);
  // No book is changed, so the application may end at once, with no alert, and the inspector is
  // closed on the way.
  EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), KOT_TERMINATE_NOW);
  EXPECT_EQ(ZQT_Inspector::closes, 1);
  // Showing and closing went to the same inspector; neither made a second one.
  EXPECT_EQ(ZQT_Inspector::made, 1);
  KOT_Inspector_Controller_Interface::set_KOT_implementation_class(nullptr);
}


TEST_F(Managed_Books, TheLaunchHookRunsOnceAtTheFirstFileOrAtTheEnd) {
  write_book(root / "Plot.zqibook", "Plot");
  ZQ_Ref<KOF_String> path(owned((root / "Plot.zqibook").string()));
  {
    ZQ_Ref<ZQT_Application> application(static_cast<ZQT_Application *>((new ZQT_Application)->KOF_init()));
    application->manager = manager;
    ZQ_Ref<KOT_Application_Delegate> delegate((new KOT_Application_Delegate)->KOT_init_with_user_facility(facility));
    uint8_t opened = 0;
    stderr_of([&] { opened = delegate->application_openFile(application.get(), path.get()); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(application->launches, 1);
    // The file was opened first and the hook ran after it, so the application finds its document
    // at launch.
    EXPECT_EQ(application->documents_at_launch, 1u);
    // The regular end of launching comes after the file. The hook has already run, so the count
    // must stay at 1.
    delegate->applicationDidFinishLaunching(application.get());
    EXPECT_EQ(application->launches, 1);
  }
  {
    // Without a facility nothing opens and the hook waits for the end.
    ZQ_Ref<ZQT_Application> application(static_cast<ZQT_Application *>((new ZQT_Application)->KOF_init()));
    // Initialised without a facility, so there is no manager to open the file with.
    ZQ_Ref<KOT_Application_Delegate> delegate((new KOT_Application_Delegate)->KOF_init());
    EXPECT_FALSE(delegate->application_openFile(application.get(), path.get()));
    EXPECT_EQ(application->launches, 0);
    delegate->KOF_perform_selector_with_object(ZQ_SEL("applicationDidFinishLaunching:"), application.get());
    EXPECT_EQ(application->launches, 1);
  }
}

// The retired query: the delegate alone answers it, with the obsolete
// report and no object.
TEST(Managed_Delegate, TheRetiredQueryReportsAndAnswersNil) {
  ZQ_Ref<KOT_Application_Delegate> delegate((new KOT_Application_Delegate)->KOF_init());
  // Starts as something other than null, so that the null checked at the end must have been
  // written by the call.
  ZQ_Root *answer = delegate.get();
  const std::string report = stderr_of([&] {
    // The same variable supplies the argument and receives the result: the query is handed the
    // delegate and overwrites it with its answer.
    void *args[] = {&answer};
    EXPECT_TRUE(delegate->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_retired_query:"), "@@", args, &answer));
  });
  EXPECT_EQ(answer, nullptr);
  EXPECT_NE(report.find("KOT_retired_query:"), std::string::npos) << report;
  EXPECT_NE(report.find("OBSOLETE"), std::string::npos) << report;
}

TEST_F(Managed_Books, ReopeningAndTerminatingFollowTheManager) {
  // Held by the test and not given to the facility, unlike in the inspector test, so the two do
  // not depend on each other's release.
  ZQ_Ref<KOT_Application_Delegate> delegate((new KOT_Application_Delegate)->KOT_init_with_user_facility(facility));
  // With no document open, a reopen makes the untitled standard document; the second call finds it
  // there and adds none.
  stderr_of([&] { EXPECT_TRUE(delegate->applicationShouldHandleReopen_hasVisibleWindows(nullptr, 0)); });
  ASSERT_EQ(manager->get_KOTN_document_count(), 1u);
  stderr_of([&] { delegate->applicationShouldHandleReopen_hasVisibleWindows(nullptr, 0); });
  EXPECT_EQ(manager->get_KOTN_document_count(), 1u);
  // Becoming active brings the document windows forward (the document
  // closes its window when it goes).
  KOT_Platform_Window *window = new_window(300, 200);
  // Passes the window's reference to the document, which is why it is not released here.
  document_at(0)->set_KOTN_window(window);
  EXPECT_FALSE(window->get_KOI_is_visible());
  delegate->applicationDidBecomeActive(nullptr);
  EXPECT_TRUE(window->get_KOI_is_visible());

  // Without a change the first request to terminate would be granted at once, and no alert would
  // take the queued answer.
  document_at(0)->KOTN_mark_changed();
  ZQP_alert_queue_answer(3);  // "Don't Quit"
  EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), KOT_TERMINATE_CANCEL);
  EXPECT_EQ(manager->get_KOTN_document_count(), 1u);
  ZQP_alert_queue_answer(2);  // "Quit Anyway"
  // The book is still changed, as the refused quit saved nothing. This time it is released unsaved
  // and the list is empty.
  EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), KOT_TERMINATE_NOW);
  EXPECT_EQ(manager->get_KOTN_document_count(), 0u);
}

TEST(Managed_Transfers, TheTransferEndsUnderItsPageControlName) {
  ZQ_Ref<KOT_Server_Transfer> transfer(static_cast<KOT_Server_Transfer *>((new KOT_Server_Transfer)->KOF_init()));
  // Callers reach the transfer by selector, so these names have to exist on the class; a plain C++
  // method would not be found.
  EXPECT_TRUE(transfer->KOF_responds_to_selector(ZQ_SEL("KOT_end_transfer")));
  EXPECT_TRUE(transfer->KOF_responds_to_selector(ZQ_SEL("KOT_unbind_connection")));
  // Sent to a transfer that was never given a connection, which must be no problem.
  transfer->KOF_perform_selector(ZQ_SEL("KOT_end_transfer"));
}

// ---- Folders and listings ----

TEST_F(Managed_Books, MakingAFolderAnswersWhetherItWasMade) {
  ZQ_Ref<KOF_String> path(owned((root / "made").string()));
  // The synthesizer is shared by the process and may have beeped in earlier tests, so the test
  // compares with this starting count, not with zero.
  const uint32_t beeps = KOT_Speech_Synthesizer::get_KOT_shared_instance()->get_KOT_beep_count();
  std::string printed = stdout_of([&] { EXPECT_TRUE(manager->KOTN_create_folder_at_context(path.get(), nullptr)); });
  EXPECT_EQ(printed, "this needs to be transfered to KOT_Document instance method\n");
  EXPECT_TRUE(fs::is_directory(root / "made"));
  // The folder now exists, so nothing is made: the answer is false and the user hears one beep.
  stdout_of([&] { EXPECT_FALSE(manager->KOTN_create_folder_at_context(path.get(), nullptr)); });
  EXPECT_EQ(KOT_Speech_Synthesizer::get_KOT_shared_instance()->get_KOT_beep_count(), beeps + 1);
}

TEST_F(Managed_Books, ListingsShowBooksAndFoldersAndFollowNoLinkOutOfTheTree) {
  const fs::path shelf = root / "shelf";
  write_book(shelf / "Results.zqibook", "Results");
  write_book(shelf / "Old" / "Plan.zqibook", "Plan");
  // Has a book's extension but no format file. The listing treats it as a folder, so it appears
  // under its full name with an empty submenu when recursive, and not at all when flat.
  fs::create_directories(shelf / "Broken.zqibook");
  // An ordinary file, which must not show up in either listing.
  std::ofstream(shelf / "notes.txt") << "notes";
  write_book(root / "outside" / "Secret.zqibook", "Secret");
  // Two links lead out of the tree, one to a folder and one straight to a book. Neither may
  // appear, and the book behind them must not either.
  fs::create_directory_symlink(root / "outside", shelf / "Elsewhere");
  fs::create_directory_symlink(root / "outside" / "Secret.zqibook", shelf / "Secret.zqibook");
  for (const bool recursive : {true, false}) {
    SCOPED_TRACE(recursive ? "recursive" : "flat");
    ZQ_Ref<KOT_Path_Access> access(static_cast<KOT_Path_Access *>((new KOT_Path_Access)->KOF_init()));
    access->KOF_set_path_text(shelf.string().c_str());
    access->set_KOF_recursive(recursive);
    ZQ_Ref<KOI_Menu> menu((new KOI_Menu)->KOF_init());
    ZQ_Ref<KOF_String_List> paths(static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(4)));
    // Fills two things together: the menu, and a list of paths whose indexes are the tags of the
    // menu's items. The selector is what a chosen item sends to the manager.
    access->KOT_list_books_for_into_menu_paths_action(manager, menu.get(), paths.get(), ZQ_SEL("KOTN_open_path:"));
    std::map<std::string, std::string> items;  // title -> submenu's items or the path
    for (uint32_t i = 0; i < menu->KOI_number_of_items(); ++i) {
      KOI_Menu_Item *item = menu->KOI_item_at_index(i);
      const std::string title = wide_text(item->get_KOI_title());
      if (KOI_Menu *sub = item->get_KOI_submenu()) {
        std::string inside;
        // A submenu is flattened to its titles with a semicolon after each, so "Old" with one book
        // becomes "Plan;".
        for (uint32_t k = 0; k < sub->KOI_number_of_items(); ++k) inside += wide_text(sub->KOI_item_at_index(k)->get_KOI_title()) + ";";
        items[title] = inside;
      } else {
        // The tag is used as an index on the next line, so it is checked against the list's length
        // first.
        ASSERT_LT(item->get_KOI_tag(), paths->length);
        items[title] = KOF_text(paths->elements[item->get_KOI_tag()]);
        EXPECT_EQ(item->get_KOI_target(), manager);
      }
    }
    // A flat listing holds just the books lying directly in the folder, titled without their
    // extension; folders are added when it is recursive.
    std::map<std::string, std::string> expected = {{"Results", (shelf / "Results.zqibook").string()}};
    if (recursive) {
      expected["Old"] = "Plan;";
      expected["Broken.zqibook"] = "";
    }
    EXPECT_EQ(items, expected);
  }
}

// ---- The manager's archive ----

TEST_F(Managed_Books, TheArchiveKeepsDirectoriesAndBookmarks) {
  set_text(manager->get_KOTN_last_opened_directory(), "/opened");
  set_text(manager->get_KOTN_last_saved_directory(), "/saved");
  for (const char *p : {"/one", "/two"}) {
    ZQ_Ref<KOF_String> path(owned(p));
    manager->KOTN_remember_bookmark_for_path(path.get());
  }
  KOT_Encoding_Options_Record options{};
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Text_Dictionary_Coder>(options));
  coder->KOT_encode_root_object(manager);
  // Copies the text out of the coder, so the archive does not depend on what the coder does with
  // its own string.
  ZQ_Ref<KOF_String> archive(owned(KOF_text(coder->get_KOT_encoding())));
  // Reading happens in a new manager under a second facility. Its lists start empty, so what is
  // found in them can only have come from the archive.
  KOT_User_Facility *other = make_facility(KOT_FACILITY_RENDERER);
  KOT_Document_Manager *read = facility_manager(other);
  ZQ_Ref<KOT_Dictionary_Coder> decoder(new_root_coder<KOT_Text_Dictionary_Coder>(options));
  // The decoder takes the reference it is handed and answers one.
  read->KOF_retain();
  ZQ_Root *same = decoder->KOT_decode_root_object_from_string(read, archive.get());
  // Decoding fills the manager it is handed instead of making another one.
  EXPECT_EQ(same, read);
  // Balances the retain above, leaving the facility as the one owner again.
  if (same) same->KOF_release();
  EXPECT_EQ(KOF_text(read->get_KOTN_last_opened_directory()), "/opened");
  EXPECT_EQ(KOF_text(read->get_KOTN_last_saved_directory()), "/saved");
  ASSERT_EQ(read->get_KOTN_bookmark_paths()->length, 2u);
  ASSERT_EQ(read->get_KOTN_bookmark_data()->length, 2u);
  EXPECT_EQ(KOF_text(read->get_KOTN_bookmark_paths()->elements[1]), "/two");
  // Releases the second manager too, since this facility owns it.
  other->KOF_release();
}

// Every launch remembers the books it opens again: each is kept once, at
// the place of its latest opening, and an archive written with repeats
// reads back with each book once.
TEST_F(Managed_Books, TheArchiveKeepsABookOnce) {
  // The list goes: desk; desk, one; one, desk; one, desk, two; one, two, desk; and the last repeat
  // changes nothing. Three entries remain out of six calls.
  for (const char *p : {"/desk", "/one", "/desk", "/two", "/desk", "/desk"}) {
    ZQ_Ref<KOF_String> path(owned(p));
    manager->KOTN_remember_bookmark_for_path(path.get());
  }
  auto paths_of = [](KOT_Document_Manager *m) {
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < m->get_KOTN_bookmark_paths()->length; ++i)
      paths.push_back(KOF_text(m->get_KOTN_bookmark_paths()->elements[i]));
    return paths;
  };
  EXPECT_EQ(paths_of(manager), (std::vector<std::string>{"/one", "/two", "/desk"}));
  // When a path moves to the end its data has to move with it. The record at index 2 is resolved
  // next to check just that.
  ASSERT_EQ(manager->get_KOTN_bookmark_data()->length, 3u);
  ZQ_Ref<KOI_URL> last(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(
      manager->get_KOTN_bookmark_data()->elements[2]));
  ASSERT_NE(last.get(), nullptr);
  EXPECT_EQ(KOF_text(last->get_KOT_path()), "/desk");

  // An older archive: the same book fifteen times over, among others.
  for (int launch = 0; launch < 15; ++launch) {
    for (const char *p : {"/desk", "/one"}) {
      // Appends to the lists directly, passing by the method that drops repeats, to build the
      // state of such an archive: 3 entries and 30 more. The length is given because the string
      // type carries its own.
      manager->get_KOTN_bookmark_paths()->KOF_append_c_string(KOF_C_String{p, uint32_t(std::strlen(p))});
      // An empty record keeps the two lists equally long; entries are matched by index.
      ZQ_Ref<KOF_Bytes> none((new KOF_Bytes)->KOF_init());
      manager->get_KOTN_bookmark_data()->KOF_bytes_list_append_element(none.get());
    }
  }
  KOT_Encoding_Options_Record options{};
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Text_Dictionary_Coder>(options));
  coder->KOT_encode_root_object(manager);
  ZQ_Ref<KOF_String> archive(owned(KOF_text(coder->get_KOT_encoding())));
  KOT_User_Facility *other = make_facility(KOT_FACILITY_RENDERER);
  KOT_Document_Manager *read = facility_manager(other);
  ZQ_Ref<KOT_Dictionary_Coder> decoder(new_root_coder<KOT_Text_Dictionary_Coder>(options));
  read->KOF_retain();
  ZQ_Root *same = decoder->KOT_decode_root_object_from_string(read, archive.get());
  if (same) same->KOF_release();
  // The latest place of each path counts. Among the 33 entries "/two" was last seen at index 1,
  // "/desk" at 31 and "/one" at 32, which gives this order.
  EXPECT_EQ(paths_of(read), (std::vector<std::string>{"/two", "/desk", "/one"}));
  // Repeats are dropped from both lists, so three records are left for three paths.
  EXPECT_EQ(read->get_KOTN_bookmark_data()->length, 3u);
  other->KOF_release();
}

}  // namespace document_manager_test

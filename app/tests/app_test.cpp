// The application framework's objects with every root in a temporary
// folder (home, configuration and data folders, so the user defaults and
// the run root too): folder access managers answered from the panel queue,
// the programming plug-in loader with a plug-in the test build makes, and
// the general preferences with the document manager's archive.
#include "app/ex_server_manager.h"
#include "app/ex_directory_access_manager.h"
#include "app/ex_folder_resolver.h"
#include "app/ex_general_preferences.h"
#include "app/ex_plugin_loader.h"
#include "app/internal/ex_defaults.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace app_test {

namespace fs = std::filesystem;

// One root per test program: home, configuration and data folders.
// The home folders of this program's tests, made once; every call points
// HOME and the XDG folders at it again (another test may have pointed them
// elsewhere).
const std::string &test_root() {
  // Runs on the first call only. An empty result means the folder could not be made, which SetUp
  // turns into a failed assertion.
  static const std::string root = [] {
    // mkdtemp overwrites the six X's in place, so this has to be a writable string, and it holds
    // the real path afterwards.
    std::string pattern = "/tmp/zq_app_XXXXXX";
    if (!::mkdtemp(pattern.data())) return std::string();
    fs::create_directories(pattern + "/config");
    // atexit takes a plain function, so the handler can capture nothing and reaches the path
    // through this static. The static is built before the handler is registered and is therefore
    // still alive when the handler runs.
    static std::string made = pattern;
    std::atexit([] {
      // With an error code, remove_all reports a failed removal here instead of throwing during
      // process exit.
      std::error_code error;
      fs::remove_all(made, error);
    });
    return pattern;
  }();
  if (!root.empty()) {
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  }
  return root;
}

// Taken by the sink and by each reader of the log, so a line logged on another thread cannot
// disturb a copy or a clear.
std::mutex g_log_lock;
std::vector<std::string> g_log;
void test_log_sink(const char *line) {
  std::lock_guard<std::mutex> hold(g_log_lock);
  g_log.emplace_back(line);
}

// SetUp removes each of these before a test. A test that saves a further key has to add it here,
// or the value stays for the tests that follow in the same process.
const char *const k_all_keys[] = {"EX_user_standard_path", "EX_user_standard_path_bookmark_data",
                                  "EX_user_palettes_path", "EX_user_palettes_path_bookmark_data",
                                  "EX_user_server_path",   "EX_user_server_path_bookmark_data",
                                  "EX_plugin_path",        "EX_plugin_bookmark_data",
                                  "EX_recent_documents_maximum", "EX_does_use_cursor_information",
                                  "EX_does_use_audio_commands",  "EX_is_programmer",
                                  "EX_server_type",              "EX_server_log_type"};

// "(none)" stands for a missing key, so that it differs from a key saved with empty text.
std::string saved_text(const char *key) {
  ZQ_Ref<KOF_String> value(EX_defaults_new_string(key));
  return value ? KOF_text(value.get()) : std::string("(none)");
}

class App : public ::testing::Test {
 protected:
  // The root comes first because the call also points HOME and the XDG folders at it, and the
  // removals below must act on the temporary folders.
  void SetUp() override {
    ASSERT_FALSE(test_root().empty());
    for (const char *key : k_all_keys) EX_defaults_remove(key);
    fs::remove_all(EX_run_root());
    ZQP_file_panel_clear_answers();
    ZQP_set_system_log_sink(test_log_sink);
    std::lock_guard<std::mutex> hold(g_log_lock);
    g_log.clear();
  }
  // Clearing the panel queue here as well keeps an answer that a test queued but never used from
  // reaching a later panel.
  void TearDown() override {
    ZQP_set_system_log_sink(nullptr);
    ZQP_file_panel_clear_answers();
  }
  // Answers a copy made under the lock, so callers can walk the lines while logging goes on.
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> hold(g_log_lock);
    return g_log;
  }
  // A bookmark record of a path, as the open panel makes them.
  static ZQ_Ref<KOF_Bytes> bookmark_of(const std::string &path) {
    // The folder need not exist: the saved grant test makes records of folders it never creates.
    // The 1 says that the path is a directory.
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    ZQ_Ref<KOI_URL> url(KOI_URL::KOI_file_url_with_path_is_directory(text.get(), 1));
    ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
    url->KOI_get_security_scoped_bookmark_data(bytes.get());
    return bytes;
  }
};

// ---------------------------------------------------------------------------
// Folder access managers.

TEST_F(App, FolderManagersStartAtTheirDefaultFoldersWithTheirKeysAndTitles) {
  // Holds each manager by the base class, so one loop checks all three kinds through the same
  // calls.
  struct Case {
    ZQ_Ref<EX_Directory_Access_Manager> manager;
    const char *folder, *path_key, *bookmark_key, *title;
  };
  Case cases[] = {
      {ZQ_Ref<EX_Directory_Access_Manager>((new EX_Standard_Directory_Access_Manager)->KOF_init()),
       "/Documents/Quorvel/Standard", "EX_user_standard_path", "EX_user_standard_path_bookmark_data",
       "Authorize Standard Folder"},
      {ZQ_Ref<EX_Directory_Access_Manager>((new EX_Palettes_Directory_Access_Manager)->KOF_init()),
       "/Documents/Quorvel/Palettes", "EX_user_palettes_path", "EX_user_palettes_path_bookmark_data",
       "Set And Authorize User Palettes Folder"},
      {ZQ_Ref<EX_Directory_Access_Manager>((new EX_Server_Directory_Access_Manager)->KOF_init()),
       "/Documents/Quorvel/Server", "EX_user_server_path", "EX_user_server_path_bookmark_data",
       "Authorize Server Folder"},
  };
  for (Case &c : cases) {
    EX_Directory_Access_Manager *m = c.manager.get();
    EXPECT_EQ(KOF_text(m->get_EX_directory_path()), test_root() + c.folder);
    EXPECT_EQ(KOF_text(m->get_EX_directory_path_key()), c.path_key);
    EXPECT_EQ(KOF_text(m->get_EX_directory_path_bookmark_data_key()), c.bookmark_key);
    EXPECT_EQ(m->get_EX_title_widestring()->KOF_utf8_value(), c.title);
    EXPECT_NE(KOF_text(m->get_EX_instruction_string()).find("See the manual for details."), std::string::npos);
    // First launch: nothing saved, no grant taken, the default in use.
    m->EX_access_directory();
    EXPECT_EQ(m->get_EX_security_scoped_url(), nullptr);
    EXPECT_EQ(m->get_EX_did_access_directory(), 0);
    EXPECT_EQ(KOF_text(m->get_EX_directory_path()), test_root() + c.folder);
  }
  // The base class used directly has a general title; the three kinds above replace it with their
  // own.
  ZQ_Ref<EX_Directory_Access_Manager> base((new EX_Directory_Access_Manager)->KOF_init());
  EXPECT_EQ(base->get_EX_title_widestring()->KOF_utf8_value(), "Authorize Folder");
}

TEST_F(App, ASavedGrantIsTakenOverOnceARun) {
  const std::string first = test_root() + "/first", second = test_root() + "/second";
  ZQ_Ref<KOF_String> path(KOF_new_string(first));
  // Path and bookmark are saved before the manager is made, and the path is not the default
  // folder, so finding it in use below shows that it came from the saved values.
  EX_defaults_set_string("EX_user_standard_path", path.get());
  EX_defaults_set_bytes("EX_user_standard_path_bookmark_data", bookmark_of(first).get());
  ZQ_Ref<EX_Standard_Directory_Access_Manager> manager((new EX_Standard_Directory_Access_Manager)->KOF_init());
  manager->EX_access_directory();
  EXPECT_EQ(KOF_text(manager->get_EX_directory_path()), first);
  ASSERT_NE(manager->get_EX_security_scoped_url(), nullptr);
  EXPECT_EQ(KOF_text(manager->get_EX_security_scoped_url()->get_KOT_path()), first);
  EXPECT_EQ(manager->get_EX_did_access_directory(), 1);
  // A second call does nothing, whatever was saved since.
  ZQ_Ref<KOF_String> other(KOF_new_string(second));
  // Only the saved path changes here. The manager still answers the first folder, because its one
  // access has already been made.
  EX_defaults_set_string("EX_user_standard_path", other.get());
  manager->EX_access_directory();
  EXPECT_EQ(KOF_text(manager->get_EX_directory_path()), first);
}

TEST_F(App, AFolderChosenInThePanelIsSavedAndInUseAtOnceACancelChangesNothing) {
  ZQ_Ref<EX_Server_Directory_Access_Manager> manager((new EX_Server_Directory_Access_Manager)->KOF_init());
  const std::string before = KOF_text(manager->get_EX_directory_path());
  // The answer has to be queued before the panel opens, since EX_open_directory takes it from the
  // queue during the call.
  ZQP_file_panel_queue_cancel();
  manager->EX_open_directory(nullptr);
  EXPECT_EQ(KOF_text(manager->get_EX_directory_path()), before);
  EXPECT_EQ(saved_text("EX_user_server_path"), "(none)");

  const std::string chosen = test_root() + "/served";
  fs::create_directories(chosen);
  // Forgets the cancelled panel, so that the history below holds exactly one entry, the panel that
  // chose the folder.
  ZQP_file_panel_clear_history();
  ZQP_file_panel_queue_paths({chosen});
  manager->EX_open_directory(nullptr);
  EXPECT_EQ(KOF_text(manager->get_EX_directory_path()), chosen);
  EXPECT_EQ(saved_text("EX_user_server_path"), chosen);
  ZQ_Ref<KOF_Bytes> data(EX_defaults_new_bytes("EX_user_server_path_bookmark_data"));
  ASSERT_TRUE(data);
  // Resolving the saved record and comparing its path shows that the bookmark leads to the chosen
  // folder, which its mere presence would not.
  ZQ_Ref<KOI_URL> resolved(KOI_URL::KOI_url_by_resolving_bookmark_data(data.get()));
  ASSERT_TRUE(resolved);
  EXPECT_EQ(KOF_text(resolved->get_KOT_path()), chosen);
  // The panel asked for one folder, starting in the default folder.
  const auto history = ZQP_file_panel_history();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_TRUE(history[0].panel.can_choose_folders);
  EXPECT_FALSE(history[0].panel.can_choose_files);
  EXPECT_FALSE(history[0].panel.allows_multiple);
  EXPECT_EQ(history[0].panel.directory, before);
  EXPECT_EQ(history[0].panel.title, "Authorize Server Folder");
}

// ---------------------------------------------------------------------------
// Programming plug-ins.

class Plugins : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    // The tests judge whether plug-in code ran by this file, whose path the environment variable
    // carries. Removing it sets the count back to zero for each test.
    mark = test_root() + "/plugin_mark";
    fs::remove(mark);
    ::setenv("EX_TEST_PLUGIN_MARK", mark.c_str(), 1);
  }
  // A bundle "<name>.zqiplugin" holding the test plug-in (or `bytes`).
  std::string make_bundle(const std::string &name, const std::string *bytes = nullptr) {
    // The name is used twice: "sample" gives plugins/sample.zqiplugin/sample.so under the root.
    const std::string bundle = test_root() + "/plugins/" + name + ".zqiplugin";
    fs::create_directories(bundle);
    // Set outright because the process's umask decides the mode of a new folder: a umask of 002
    // would give 0775, which the loader refuses as writable by the group. It also resets a bundle
    // made earlier under the same name.
    fs::permissions(bundle, fs::perms(0755));
    const std::string code = bundle + "/" + name + ".so";
    if (bytes) {
      std::ofstream(code, std::ios::binary) << *bytes;
    } else {
      fs::copy_file(EX_TEST_PLUGIN_FILE, code, fs::copy_options::overwrite_existing);
    }
    fs::permissions(code, fs::perms(0755));
    return bundle;
  }
  // Leaves both keys as an earlier launch with this plug-in would have, so EX_load_default_plugin
  // finds something to load.
  void save(const std::string &path) {
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    EX_defaults_set_string("EX_plugin_path", text.get());
    EX_defaults_set_bytes("EX_plugin_bookmark_data", bookmark_of(path).get());
  }
  // One line counts as one run. A missing file leaves the stream failed, so the loop never starts
  // and the answer is 0.
  int entry_runs() {
    std::ifstream in(mark);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }
  bool logged(const std::string &part) {
    for (const std::string &line : log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string mark;
  // Made with the fixture, before SetUp and before a test saves a path; the loader picks up the
  // saved keys when EX_load_default_plugin is called. Each test gets a loader of its own.
  ZQ_Ref<EX_Plugin_Loader> loader{(new EX_Plugin_Loader)->KOF_init()};
};

TEST_F(Plugins, ASavedPathWithoutABundleLoadsNothingAndKeepsTheKeys) {
  save(test_root() + "/plugins/gone.zqiplugin");
  loader->EX_load_default_plugin();
  // A missing bundle has a result of its own and leaves both keys in place, whereas code that is
  // found but fails to load loses them, as the next test shows.
  EXPECT_EQ(loader->get_EX_last_result(), EX_PLUGIN_NO_BUNDLE);
  EXPECT_EQ(saved_text("EX_plugin_path"), test_root() + "/plugins/gone.zqiplugin");
  EXPECT_TRUE(EX_defaults_has("EX_plugin_bookmark_data"));
  EXPECT_EQ(entry_runs(), 0);
}

TEST_F(Plugins, CodeThatFailsToLoadIsLoggedAndLosesBothKeys) {
  // A process that has loaded no plugin yet (the loader answers for the
  // first one): a process of its own.
  ZQ_run_in_fresh_process([&] {
    const std::string junk = "not a shared object";
    // The junk gets the same name pattern and the same 0755 modes as a good plug-in, so the
    // failure comes from its content and not from the permission check.
    const std::string bundle = make_bundle("broken", &junk);
    save(bundle);
    loader->EX_load_default_plugin();
    EXPECT_EQ(loader->get_EX_last_result(), EX_PLUGIN_FAILED);
    EXPECT_TRUE(logged("not loaded"));
    EXPECT_FALSE(EX_defaults_has("EX_plugin_path"));
    EXPECT_FALSE(EX_defaults_has("EX_plugin_bookmark_data"));
  });
}

TEST_F(Plugins, TheChosenPluginLoadsItsEntryRunsOnceAndItIsSaved) {
  const std::string bundle = make_bundle("sample");
  ZQP_file_panel_queue_paths({bundle});
  loader->EX_open_plugin(nullptr);
  EXPECT_EQ(loader->get_EX_last_result(), EX_PLUGIN_LOADED);
  EXPECT_EQ(entry_runs(), 1);
  EXPECT_TRUE(logged("Loading programming plug-in " + bundle));
  EXPECT_EQ(saved_text("EX_plugin_path"), bundle);
  // The next launch loads the saved plug-in; its entry does not run again.
  ZQ_Ref<EX_Plugin_Loader> next((new EX_Plugin_Loader)->KOF_init());
  next->EX_load_default_plugin();
  EXPECT_EQ(next->get_EX_last_result(), EX_PLUGIN_LOADED);
  ASSERT_NE(next->get_EX_security_scoped_url(), nullptr);
  EXPECT_EQ(entry_runs(), 1);
  const auto history = ZQP_file_panel_history();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().panel.title, "Load Programming Plugin");
  EXPECT_EQ(history.back().panel.allowed_types, (std::vector<std::string>{"zqiplugin"}));
}

TEST_F(Plugins, APluginOthersCanWriteIsRefused) {
  struct Case {
    const char *name;
    bool folder;
    fs::perms mode;
  };
  // Write permission for group or others is what counts: 0775 has the group bit 020 and 0757 the
  // others bit 002, while the usual 0755 has neither. The last case leaves the code at 0755 and
  // opens only the folder, which is enough for a refusal.
  const Case cases[] = {{"group_code", false, fs::perms(0775)},
                        {"world_code", false, fs::perms(0757)},
                        {"group_folder", true, fs::perms(0775)}};
  for (const Case &c : cases) {
    const std::string bundle = make_bundle(c.name);
    fs::permissions(c.folder ? bundle : bundle + "/" + c.name + ".so", c.mode);
    // Saved again in each round, because a refusal removes the keys and the next load would
    // otherwise have no path.
    save(bundle);
    // A refusal shows in two places: "refused" on standard error, caught here, and the reason in
    // the system log.
    std::string report = stderr_of([&] { loader->EX_load_default_plugin(); });
    EXPECT_EQ(loader->get_EX_last_result(), EX_PLUGIN_FAILED) << c.name;
    EXPECT_NE(report.find("refused"), std::string::npos) << c.name << ": " << report;
    EXPECT_TRUE(logged("writable by group or others")) << c.name;
    EXPECT_FALSE(EX_defaults_has("EX_plugin_path")) << c.name;
  }
  // A shared object that is a link to one elsewhere is not followed.
  const std::string linked = make_bundle("linked");
  // The link has to take the place of the copy that make_bundle put there. It points at the very
  // file that was copied, so only its being a link differs.
  fs::remove(linked + "/linked.so");
  fs::create_symlink(EX_TEST_PLUGIN_FILE, linked + "/linked.so");
  save(linked);
  stderr_of([&] { loader->EX_load_default_plugin(); });
  EXPECT_EQ(loader->get_EX_last_result(), EX_PLUGIN_FAILED);
  EXPECT_TRUE(logged("symbolic link"));
  // Covers the three cases as well as the link: in none of them did the plug-in's entry run, so
  // the checks come before its code.
  EXPECT_EQ(entry_runs(), 0);
}

// ---------------------------------------------------------------------------
// General preferences.

// The server manager of the launch to come: records what it is sent.
class ZQT_Server_Manager : public EX_Server_Manager {
  ZQ_DECLARE_CLASS(ZQT_Server_Manager)
 public:
  // Calls in the order they arrive, as "log 1" or "type 2". The overrides do not call the base
  // class, so these two calls reach no real server manager.
  std::vector<std::string> sent;
  void set_EX_log_type(uint32_t type) override { sent.push_back("log " + std::to_string(type)); }
  void EX_update_for_server_type(uint32_t type) override { sent.push_back("type " + std::to_string(type)); }
};
ZQ_DEFINE_CLASS(ZQT_Server_Manager, EX_Server_Manager, {}, {})

class Preferences : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    // A static, so the bundles folder is set once for the process and not again for each test.
    static const bool started = [] {
      ZQ_Ref<KOF_String> bundles(KOF_new_string(std::string(ZQ_TEST_DATA_DIR) + "/../../toolkit/resources/Bundles"));
      KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles.get());
      return true;
    }();
    (void)started;
    // Shared by the whole process and only borrowed here, so it outlives each test. That is why a
    // new document manager is installed below: the paths an earlier test remembered go with the
    // old one.
    facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
    ASSERT_NE(facility, nullptr);
    install_manager();
  }
  void TearDown() override {
    // Takes back the recording server manager that a test may have made shared, so the next test
    // does not send to it.
    EX_Server_Manager::EX_set_shared(nullptr);
    App::TearDown();
  }
  // The application's launch gives the facility its document manager.
  KOT_Document_Manager *install_manager() {
    // The new manager's reference passes to the facility, so it is not released here; the one it
    // replaces is.
    auto *made = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility);
    if (facility->document_manager) facility->document_manager->KOF_release();
    facility->document_manager = made;
    return made;
  }
  // The cast holds because install_manager is what fills this field, and it puts a
  // KOT_Document_Manager there.
  KOT_Document_Manager *manager() { return static_cast<KOT_Document_Manager *>(facility->document_manager); }
  std::vector<std::string> recent() {
    std::vector<std::string> paths;
    // A null list counts as no recent documents.
    KOF_String_List *list = manager()->get_KOTN_bookmark_paths();
    for (uint32_t i = 0; list && i < list->length; ++i) paths.push_back(KOF_text(list->KOF_string_list_element_at_index(i)));
    return paths;
  }
  void remember(const std::string &path) {
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    manager()->KOTN_remember_bookmark_for_path(text.get());
  }
  std::string archive() { return EX_run_root() + "/Library/ZQI/QuorvelBuilder/EX_Document_Manager"; }
  KOT_User_Facility *facility = nullptr;
};

TEST_F(Preferences, TheFirstSaveMakesTheFoldersAndTheNextLaunchGetsTheRecentDocumentsBack) {
  ZQ_Ref<EX_General_Preferences> first((new EX_General_Preferences)->KOF_init());
  EXPECT_EQ(first->get_EX_recent_documents_maximum(), 20u);
  EXPECT_EQ(first->get_EX_user_facilities(), facility);
  // Making the preferences object writes nothing; the folders appear with the first save. SetUp
  // removed the run root, so none can be left from an earlier test.
  EXPECT_FALSE(fs::exists(EX_run_root() + "/Library"));
  remember("/books/one.zqibook");
  remember("/books/two.zqibook");
  first->EX_save_preferences();
  ASSERT_TRUE(fs::is_regular_file(archive()));
  EXPECT_TRUE(fs::is_directory(EX_run_root() + "/Library/ZQI/QuorvelBuilder"));

  install_manager();
  // Shows that the new manager starts empty, so the two paths found below were read from the
  // archive while the next preferences object was made.
  EXPECT_TRUE(recent().empty());
  ZQ_Ref<EX_General_Preferences> next((new EX_General_Preferences)->KOF_init());
  EXPECT_EQ(recent(), (std::vector<std::string>{"/books/one.zqibook", "/books/two.zqibook"}));
}

TEST_F(Preferences, AnArchiveThatDoesNotDecodeLeavesTheManagerAsItWas) {
  // An output file stream makes no folders, so the archive's folder has to exist before the write.
  fs::create_directories(EX_run_root() + "/Library/ZQI/QuorvelBuilder");
  std::ofstream(archive(), std::ios::binary) << "\x01\x02 not an archive {{{";
  // Remembered before the preferences object is made, because that is when the archive is read.
  // The path must outlive the failed decoding.
  remember("/books/kept.zqibook");
  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  EXPECT_EQ(recent(), (std::vector<std::string>{"/books/kept.zqibook"}));
}

TEST_F(Preferences, AFailedWriteKeepsTheOldArchiveAndSaysWhere) {
  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  remember("/books/old.zqibook");
  preferences->EX_save_preferences();
  std::ifstream before_in(archive(), std::ios::binary);
  // Reads the whole file as bytes; the empty braces are the end-of-stream iterator.
  const std::string before((std::istreambuf_iterator<char>(before_in)), {});
  // A saver whose files may not grow past 16 bytes (whoever runs the
  // test); its standard error comes back through a pipe.
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  // A child process, because a lowered hard limit cannot in general be raised again and would hold
  // for the tests that follow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit, in bytes. With SIGXFSZ ignored, a write past the limit fails with an
    // error instead of ending the process, so the saver gets to report it. The limit holds for
    // files and not for pipes, so the report itself may be longer.
    const struct rlimit limit = {16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::fflush(stderr);
    ::dup2(pipe_ends[1], 2);
    // Gives the archive new content to save. One of these paths, such as "/books/new_0.zqibook",
    // is 20 characters long, already more than the limit.
    for (int i = 0; i < 20; ++i) remember("/books/new_" + std::to_string(i) + ".zqibook");
    preferences->EX_save_preferences();
    // The child then leaves through _exit, which skips the atexit handlers; a normal exit would
    // delete the test root that the parent still needs.
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string report;
  char buffer[4096];
  // Reads until every write end is closed. The parent has closed its own copy by now; otherwise
  // read would never answer 0 and the loop would wait for ever. Reading comes before waitpid, so
  // the child cannot block on a full pipe while the parent waits for it.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(got));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(report.find("Cannot write encoding string to file:" + archive()), std::string::npos) << report;
  std::ifstream after_in(archive(), std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(after_in)), {});
  EXPECT_EQ(after, before);
}

TEST_F(Preferences, ASaverKilledAtAnyMomentLeavesAWholeArchive) {
  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  // Forty paths saved before the first kill are the measure for every round: a shorter list would
  // mean that part of the archive was lost.
  for (int i = 0; i < 40; ++i) remember("/books/first_" + std::to_string(i) + ".zqibook");
  preferences->EX_save_preferences();
  // A fixed seed gives the same waiting times in each run, though the point a save has reached
  // when the signal comes still varies.
  std::mt19937 random(67);
  // Each round lets a child save over and over for 0 to 20 milliseconds and then kills it, so the
  // kill can fall before, during or between saves.
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Has no end of its own; only the kill stops it. Each turn adds a path, so each save has
      // different content to write.
      for (int n = 0;; ++n) {
        remember("/books/more_" + std::to_string(n) + ".zqibook");
        preferences->EX_save_preferences();
      }
    }
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone, and no save is under way, before the
    // archive is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Whatever moment the kill hit, the archive decodes whole.
    install_manager();
    ZQ_Ref<EX_General_Preferences> reread((new EX_General_Preferences)->KOF_init());
    const std::vector<std::string> paths = recent();
    // The recent documents maximum, 20 by default, does not shorten this list: all forty must come
    // back. Paths a killed child managed to save come on top, hence "at least".
    ASSERT_GE(paths.size(), 40u) << "round " << round;
    // A search from the end that may match only at position 0 is a test of the prefix.
    for (const std::string &path : paths) EXPECT_EQ(path.rfind("/books/", 0), 0u) << path;
  }
}

TEST_F(Preferences, ApplyingReachesTheSpeechFacadeAndTheServerManagerInOrder) {
  ZQ_Ref<ZQT_Server_Manager> server(static_cast<ZQT_Server_Manager *>((new ZQT_Server_Manager)->KOF_init()));
  // Has to be in place before preferences are applied, since the calls go to whichever manager is
  // shared at that moment.
  EX_Server_Manager::EX_set_shared(server.get());
  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  preferences->set_EX_server_type(2);
  preferences->set_EX_server_log_type(1);
  preferences->set_EX_does_use_audio_commands(0);
  // This call carries only the speech setting over. EX_apply_preferences below does that and also
  // sends the server manager its log type and then its type, so the values 1 and 2 arrive as "log
  // 1", "type 2".
  preferences->EX_apply_general_preferences();
  EXPECT_TRUE(server->sent.empty()) << "the server is left alone";
  EXPECT_EQ(KOT_Speech_Synthesizer::get_KOT_shared_instance()->get_KOT_does_speak(), 0);
  preferences->set_EX_does_use_audio_commands(1);
  preferences->EX_apply_preferences();
  EXPECT_EQ(KOT_Speech_Synthesizer::get_KOT_shared_instance()->get_KOT_does_speak(), 1);
  EXPECT_EQ(server->sent, (std::vector<std::string>{"log 1", "type 2"}));
  // Without a registered window class (a launch earlier in the process
  // registers one) no chart tasks window is made.
  ZQ_Class *registered = EX_Chart_Tasks_UI::EX_window_class();
  EX_Chart_Tasks_UI::EX_set_window_class(nullptr);
  // The getter only reads what has been made, while EX_chart_tasks_ui makes the window on demand;
  // with no class registered both answer null.
  EXPECT_EQ(preferences->get_EX_chart_tasks_ui(), nullptr);
  EXPECT_EQ(preferences->EX_chart_tasks_ui(), nullptr) << "no chart tasks window class";
  EX_Chart_Tasks_UI::EX_set_window_class(registered);
}

TEST_F(Preferences, TheChartTasksWindowIsTheRegisteredClassMadeOnce) {
  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  // Only the chart tasks window's class or a subclass is taken.
  EX_Chart_Tasks_UI::EX_set_window_class(nullptr);  // whatever a launch earlier in the process registered
  // A class outside the chart tasks window's line is ignored. The registration was emptied just
  // before, so the null below shows the refusal and not a leftover.
  EX_Chart_Tasks_UI::EX_set_window_class(KOF_class_from_name("EX_General_Preferences"));
  EXPECT_EQ(EX_Chart_Tasks_UI::EX_window_class(), nullptr);
  EX_Chart_Tasks_UI::EX_set_window_class(EX_Chart_Tasks_UI::KOF_class_record());
  EX_Chart_Tasks_UI *made = preferences->EX_chart_tasks_ui();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->get_KOF_class()->name, "EX_Chart_Tasks_UI");
  // The same pointer again: the first call keeps its window, and later calls and the getter answer
  // that one.
  EXPECT_EQ(preferences->EX_chart_tasks_ui(), made);
  EXPECT_EQ(preferences->get_EX_chart_tasks_ui(), made);
  EX_Chart_Tasks_UI::EX_set_window_class(nullptr);
}

TEST_F(Preferences, TheSixValuesComeBackAfterARestart) {
  ZQ_Ref<EX_General_Preferences> first((new EX_General_Preferences)->KOF_init());
  // Differs from the default of 20, so a value that was not saved would show up below. The six
  // values are all set before the single save.
  first->set_EX_recent_documents_maximum(7);
  first->set_EX_does_use_cursor_information(0);
  first->set_EX_does_use_audio_commands(0);
  first->set_EX_is_programmer(1);
  first->set_EX_server_type(3);
  first->set_EX_server_log_type(2);
  first->EX_save_preferences();
  // A second object in the same process stands for the restart; it shares nothing with the first
  // but what was saved.
  ZQ_Ref<EX_General_Preferences> next((new EX_General_Preferences)->KOF_init());
  EXPECT_EQ(next->get_EX_recent_documents_maximum(), 7u);
  EXPECT_EQ(next->get_EX_does_use_cursor_information(), 0);
  EXPECT_EQ(next->get_EX_does_use_audio_commands(), 0);
  EXPECT_EQ(next->get_EX_is_programmer(), 1);
  EXPECT_EQ(next->get_EX_server_type(), 3u);
  EXPECT_EQ(next->get_EX_server_log_type(), 2u);
  // Numbers are kept as decimal text under their key, so the type 3 is read back as the string
  // "3".
  EXPECT_EQ(saved_text("EX_server_type"), "3");
}

}  // namespace app_test

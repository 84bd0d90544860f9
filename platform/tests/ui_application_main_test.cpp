/*
 * Runs ZQP_application_main against a bridge of recording callbacks and compares the log they
 * leave with the expected order of calls. The callbacks are plain functions, so the log and the
 * launch status are globals that the fixture resets before each test. The fixture also installs
 * the bridge and the resources root; a test then writes the application's record and calls main
 * with a first word ending in TestApp. The finish callback asks for termination, which lets the
 * run loop end and main return. A separate table checks the bundle names taken from library file
 * names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/app/zqp_application_main.h"
#include "platform/ui/layout/zqp_bundle.h"

namespace ui_application_main_test {

// What the bridge was asked, in order.
std::vector<std::string> app_main_log;
// Only the address counts: app_main_make hands it out as the application and app_main_terminate
// checks that the same pointer comes back.
int app_main_object = 7;

// The name is logged before it is judged, so a refused class leaves a "make" entry too. Every name
// but Test_App gives null.
void *app_main_make(const char *name) {
  app_main_log.push_back(std::string("make ") + name);
  return std::string(name) == "Test_App" ? &app_main_object : nullptr;
}
// Logs the file name alone, because the folder in front of it is a temporary one.
bool app_main_load(void *, const char *path) {
  app_main_log.push_back("load " + std::filesystem::path(path).filename().string());
  return true;
}
void app_main_open(void *, const char *path) { app_main_log.push_back(std::string("open ") + path); }
// The request comes before the paths are opened, yet the tests expect "open", "did finish" and
// "launched" after "finish": it ends the loop, not the rest of the start-up.
void app_main_finish(void *) {
  app_main_log.push_back("finish");
  // What a SIGINT handler does; the loop must notice it and end.
  ZQP_application_request_terminate();
}
void app_main_did_finish(void *) { app_main_log.push_back("did finish"); }
// A wrong pointer is logged as "terminate ?", which makes the comparison of the whole log fail.
void app_main_terminate(void *application) {
  app_main_log.push_back(application == &app_main_object ? "terminate" : "terminate ?");
}
// The status the launched operation answers (0 goes on).
int app_main_launch_status = 0;
int app_main_launched(void *) {
  app_main_log.push_back("launched");
  return app_main_launch_status;
}

class Application_Main_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    app_main_log.clear();
    app_main_launch_status = 0;
    // The last entry, the plain-word test, is null here; a test that needs one installs its own
    // bridge.
    ZQP_Application_Bridge bridge{app_main_make,      app_main_load,       app_main_open,    app_main_finish,
                                  app_main_terminate, app_main_did_finish, app_main_launched, nullptr};
    ZQP_set_application_bridge(&bridge);
    ZQP_bundle_set_resources_root(root.path());
  }
  // Bridge and root are set outside any object, so they are reset here, before the folder member
  // they refer to is destroyed.
  void TearDown() override {
    ZQP_set_application_bridge(nullptr);
    ZQP_bundle_set_resources_root("");
  }
  // The principal given here is the name app_main_make receives, and Main_Menu comes back in the
  // log as "load Main_Menu.zqnib". Each stream is a temporary, closed at the end of its statement,
  // so both files are complete before main reads them.
  void write_record(const std::string &principal) {
    std::filesystem::path resources = std::filesystem::path(root.path()) / "TestApp" / "Resources";
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>principal_class</key><string>" << principal << "</string>"
           "<key>main_interface</key><string>Main_Menu</string></dict></plist>";
    std::ofstream(resources / "Main_Menu.zqnib") << "{ }";
  }
  ZQ_Temporary_Folder root{"zqp_app_main"};
};

TEST_F(Application_Main_Test, MakesThePrincipalOpensPathsAndEndsOnTerminateRequest) {
  write_record("Test_App");
  std::string book = std::string(root.path()) + "/TestApp";
  std::string app = std::string(root.path()) + "/TestApp";
  // Program and book are the same path, but the log holds one "open": the first word is not taken
  // as a book. Without a plain-word test, ZQ_agent_type, which names nothing on disk, is not
  // opened either.
  std::vector<std::string> arguments{app, "ZQ_agent_type", "-flag", book};
  std::vector<char *> argv;
  // The pointers lead into the strings of arguments, so that vector must not change until main has
  // returned.
  for (auto &argument : arguments) argv.push_back(argument.data());
  EXPECT_EQ(0, ZQP_application_main((int)argv.size(), argv.data()));
  std::vector<std::string> expected{"make Test_App", "load Main_Menu.zqnib", "finish",
                                    "open " + book, "did finish", "launched", "terminate"};
  EXPECT_EQ(expected, app_main_log);
}

// With the application's plain-word test, every other word names a book,
// there or not (the application reports one it cannot open); options and
// the plain words are left to the application.
bool app_main_plain_word(void *, const char *word) { return std::string(word) == "ZQ_agent_type"; }

TEST_F(Application_Main_Test, EveryWordButOptionsAndPlainWordsIsOpened) {
  write_record("Test_App");
  ZQP_Application_Bridge bridge{app_main_make,      app_main_load,       app_main_open,    app_main_finish,
                                app_main_terminate, app_main_did_finish, app_main_launched, app_main_plain_word};
  ZQP_set_application_bridge(&bridge);
  std::string book = std::string(root.path()) + "/TestApp";
  std::string app = std::string(root.path()) + "/TestApp";
  // "nosuch" follows "-flag" and is still opened, so an option does not take the next word as its
  // value. The empty last word opens nothing.
  std::vector<std::string> arguments{app, "ZQ_agent_type", "nosuch.zqibook", "-flag", "nosuch", book, ""};
  std::vector<char *> argv;
  for (auto &argument : arguments) argv.push_back(argument.data());
  EXPECT_EQ(0, ZQP_application_main((int)argv.size(), argv.data()));
  std::vector<std::string> expected{"make Test_App", "load Main_Menu.zqnib", "finish", "open nosuch.zqibook",
                                    "open nosuch", "open " + book, "did finish", "launched", "terminate"};
  EXPECT_EQ(expected, app_main_log);
}

// A launch that cannot serve (its port taken) ends at once, through the
// terminate operation (the exit save), with the status it gave.
TEST_F(Application_Main_Test, RefusedLaunchTerminatesWithItsStatus) {
  write_record("Test_App");
  app_main_launch_status = 3;
  std::string app = std::string(root.path()) + "/TestApp";
  char *argv[] = {app.data()};
  EXPECT_EQ(3, ZQP_application_main(1, argv));
  std::vector<std::string> expected{"make Test_App", "load Main_Menu.zqnib", "finish", "did finish", "launched",
                                    "terminate"};
  EXPECT_EQ(expected, app_main_log);
}

// The order matters: the first run needs the record to be absent and stops before any callback.
// The second finds a record, gets null from app_main_make and stops there, with neither load nor
// terminate called.
TEST_F(Application_Main_Test, MissingRecordOrUnknownClassFails) {
  std::string app = std::string(root.path()) + "/TestApp";
  char *argv[] = {app.data()};
  EXPECT_EQ(1, ZQP_application_main(1, argv));
  EXPECT_TRUE(app_main_log.empty());
  write_record("Nothing_Here");
  EXPECT_EQ(1, ZQP_application_main(1, argv));
  EXPECT_EQ(std::vector<std::string>{"make Nothing_Here"}, app_main_log);
}

// Library bundles keep their names however the library file is installed.
TEST(Bundle_Name_Of_File_Test, VersionedAndPlainNames) {
  // The folder goes, then "lib" and a ".so" ending with its numeric version:
  // libQuorvel_HK.so.1.0.0 gives Quorvel_HK. The ".so" inside ".solid" is no ending. Where the
  // version is empty or not a number, as in ".so." and ".so.1a", the whole file name stays, "lib"
  // included.
  const std::pair<const char *, const char *> cases[] = {
      {"/usr/lib/libQuorvel_KOT.so", "Quorvel_KOT"},
      {"/opt/q/lib/libQuorvel_KOT.so.1", "Quorvel_KOT"},
      {"libQuorvel_HK.so.1.0.0", "Quorvel_HK"},
      {"/tmp/build/libfoo.solid.so.2", "foo.solid"},
      {"/usr/local/bin/Zentrac", "Zentrac"},
      {"libbar.so.", "libbar.so."},
      {"libbaz.so.1a", "libbaz.so.1a"},
  };
  for (const auto &[file, name] : cases) EXPECT_EQ(name, ZQP_bundle_name_of_file(file)) << file;
}

}  // namespace ui_application_main_test

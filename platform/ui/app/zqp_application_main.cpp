/*
 * Runs an application from launch to exit through a bridge of callbacks installed beforehand. The
 * program's file name selects a bundle, whose Info.plist names the principal class and perhaps a
 * main interface file; the bridge makes the object, loads the interface and is told of each launch
 * step. Signals and ZQP_application_request_terminate only set a flag, which a repeating timer in
 * the run loop looks at. Once the launch steps have begun, both ways out pass through the bridge's
 * terminate callback.
 */
#include "platform/ui/app/zqp_application_main.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/plist/zqp_plist.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"

namespace {

ZQP_Application_Bridge zqp_app_main_bridge{};
bool zqp_app_main_has_bridge = false;
// The signal handler writes this, and sig_atomic_t is a type that a handler may set without
// tearing.
volatile sig_atomic_t zqp_app_main_terminate_flag = 0;

// How often the main loop looks for a terminate request, in seconds.
constexpr double ZQP_APP_MAIN_SIGNAL_POLL = 0.05;

// Does nothing more, since few functions may be called inside a signal handler; the main loop's
// timer does the stopping.
void zqp_app_main_on_signal(int) { zqp_app_main_terminate_flag = 1; }

std::string zqp_app_main_executable_folder(const char *argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The fallback for a system without /proc. absolute() sets the error anew, so the test below
  // sees the outcome of whichever step ran last.
  if (error && argv0 != nullptr) self = std::filesystem::absolute(argv0, error);
  if (error) return "";
  return self.parent_path().string();
}

}  // namespace

// Where an installed program's bundles are, from the program's folder (the
// build says; this is the usual prefix layout).
#ifndef ZQP_INSTALLED_RESOURCES_FROM_PROGRAM
#define ZQP_INSTALLED_RESOURCES_FROM_PROGRAM "../share/Quorvel/resources"
#endif

void ZQP_set_application_bridge(const ZQP_Application_Bridge *bridge) {
  zqp_app_main_has_bridge = bridge != nullptr;
  // The bridge is copied, so the caller's struct need not outlive the call. Null takes the bridge
  // away again.
  zqp_app_main_bridge = bridge ? *bridge : ZQP_Application_Bridge{};
}

void ZQP_application_request_terminate() { zqp_app_main_terminate_flag = 1; }

std::string ZQP_application_resources_root(const char *argv0) {
  const char *setting = getenv("ZQ_RESOURCES_ROOT");
  // The environment comes before both folders searched below; an empty value counts as unset.
  if (setting != nullptr && setting[0] != '\0') return setting;
  std::string folder = zqp_app_main_executable_folder(argv0);
  if (folder.empty()) return "";
  std::error_code error;
  std::filesystem::path beside = std::filesystem::path(folder) / "resources";
  if (std::filesystem::is_directory(beside, error)) return beside.string();
  // Normalizing resolves the ".." in the text alone: from /usr/bin, "../share/x" becomes
  // /usr/share/x.
  std::filesystem::path installed =
      (std::filesystem::path(folder) / ZQP_INSTALLED_RESOURCES_FROM_PROGRAM).lexically_normal();
  if (std::filesystem::is_directory(installed, error)) return installed.string();
  return "";
}

bool ZQP_read_application_record(const std::string &bundle_name, ZQP_Application_Record *record,
                                 std::string *error) {
  // The record is written only after all the checks have passed, so on false it is as the caller
  // left it. The error may be null.
  std::string bundle = ZQP_bundle_path(bundle_name);
  if (bundle.empty()) {
    if (error) *error = "no bundle \"" + bundle_name + "\" under the resources root";
    return false;
  }
  std::string path = ZQP_bundle_path_for_resource(bundle, "Info", "plist", "");
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    if (error) *error = "the bundle \"" + bundle_name + "\" has no Info.plist";
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  std::string parse_error;
  auto root = ZQP_parse_plist(text.data(), text.size(), &parse_error);
  if (!root || root->kind != ZQP_PLIST_DICTIONARY) {
    if (error) *error = "Info.plist is not a dictionary: " + parse_error;
    return false;
  }
  const ZQP_Plist_Value *principal = root->find("principal_class");
  if (principal == nullptr || principal->kind != ZQP_PLIST_STRING || principal->text.empty()) {
    if (error) *error = "Info.plist names no principal class";
    return false;
  }
  record->principal_class = principal->text;
  // Optional, unlike the principal class: a missing or non-string entry gives an empty name, and
  // the launch then loads no interface.
  const ZQP_Plist_Value *interface_file = root->find("main_interface");
  record->main_interface =
      interface_file && interface_file->kind == ZQP_PLIST_STRING ? interface_file->text : "";
  record->bundle_path = bundle;
  return true;
}

int ZQP_application_main(int argc, char **argv) {
  // argc may be 0, and argv[0] is then null.
  const char *program = argc > 0 ? argv[0] : "Zentrac";
  if (!zqp_app_main_has_bridge || zqp_app_main_bridge.make_principal == nullptr) {
    fprintf(stderr, "%s: no object layer is installed for the application\n", program);
    return 1;
  }
  // A root set before this call is kept.
  if (ZQP_bundle_resources_root().empty())
    ZQP_bundle_set_resources_root(ZQP_application_resources_root(program));
  // A program started as /usr/bin/abc looks for the bundle "abc".
  std::string bundle_name = std::filesystem::path(program).filename().string();
  ZQP_Application_Record record;
  std::string error;
  if (!ZQP_read_application_record(bundle_name, &record, &error)) {
    fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  ZQP_bundle_set_main_bundle_name(bundle_name);
  void *application = zqp_app_main_bridge.make_principal(record.principal_class.c_str());
  if (application == nullptr) {
    fprintf(stderr, "%s: cannot make the principal class \"%s\"\n", program,
            record.principal_class.c_str());
    return 1;
  }
  if (!record.main_interface.empty() && zqp_app_main_bridge.load_main_interface) {
    std::string path =
        ZQP_bundle_path_for_resource(record.bundle_path, record.main_interface, "zqnib", "");
    // A failure here is reported but does not end the launch.
    if (path.empty() || !zqp_app_main_bridge.load_main_interface(application, path.c_str()))
      fprintf(stderr, "%s: cannot load the main interface file \"%s\"\n", program,
              record.main_interface.c_str());
  }

  struct sigaction action {};
  action.sa_handler = zqp_app_main_on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal ends the program the same way, with the exit save.
  sigaction(SIGHUP, &action, nullptr);

  ZQP_clock_use_real_time();
  // The order is what the bridge can rely on: finish_launching comes before any file is opened,
  // did_finish_launching after the last one.
  if (zqp_app_main_bridge.finish_launching) zqp_app_main_bridge.finish_launching(application);
  // Paths on the command line; options and plain words such as the agent
  // flag are read by the application itself. A book that is not there
  // goes to the open-file operation all the same, which reports it.
  for (int index = 1; index < argc; index++) {
    const char *argument = argv[index];
    if (argument[0] == '-' || argument[0] == '\0') continue;
    // With this callback the application alone decides what is a plain word. Without it, an
    // argument with a slash counts as a path, and one without a slash only if such a file exists:
    // "notes" is passed over unless it is there.
    if (zqp_app_main_bridge.is_plain_word) {
      if (zqp_app_main_bridge.is_plain_word(application, argument)) continue;
    } else if (strchr(argument, '/') == nullptr) {
      std::error_code fs_error;
      if (!std::filesystem::exists(argument, fs_error)) continue;
    }
    if (zqp_app_main_bridge.open_file) zqp_app_main_bridge.open_file(application, argument);
  }
  if (zqp_app_main_bridge.did_finish_launching) zqp_app_main_bridge.did_finish_launching(application);
  // Any value but 0 refuses the launch and becomes the exit status. The run loop is then never
  // entered, but terminate is still called.
  const int refused = zqp_app_main_bridge.launched ? zqp_app_main_bridge.launched(application) : 0;
  if (refused != 0) {
    zqp_app_main_terminate_flag = 0;
    if (zqp_app_main_bridge.terminate) zqp_app_main_bridge.terminate(application);
    return refused;
  }

  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  // The handler cannot stop the loop itself, so this timer looks every 0.05 seconds; a request
  // waits about that long at most while the loop is free.
  auto watch = std::make_shared<ZQP_Timer>(
      ZQP_APP_MAIN_SIGNAL_POLL, true,
      [&loop](ZQP_Timer &) {
        if (zqp_app_main_terminate_flag) loop.stop();
      },
      nullptr);
  // The loop below starts run() again if it returns without a terminate request.
  loop.add_timer(watch, ZQP_MODE_COMMON);
  while (!zqp_app_main_terminate_flag) loop.run();
  // The watch ends and the flag is cleared before terminate, so that a run loop turned during that
  // callback is not stopped by the old request.
  watch->invalidate();
  zqp_app_main_terminate_flag = 0;
  if (zqp_app_main_bridge.terminate) zqp_app_main_bridge.terminate(application);
  return 0;
}

// The program's main function on Linux: reads the program's bundle record
// (its principal class and main interface file), has the object layer make
// the application and load the interface, hands every path given on the
// command line to the application's open-file operation, turns SIGINT,
// SIGTERM and SIGHUP into a terminate request on the main run loop, and runs that loop
// on the real clock until the application terminates.
//
// The platform knows no object model: the layer that does (the toolkit)
// installs a bridge of eight operations before main runs.
#pragma once

#include <string>

struct ZQP_Application_Bridge {
  // A new application object of the named class, or nil.
  void *(*make_principal)(const char *class_name);
  // Loads the main interface file (a path) with the application as owner.
  bool (*load_main_interface)(void *application, const char *path);
  // Opens one file named on the command line.
  void (*open_file)(void *application, const char *path);
  // The launch sequence, before the first event.
  void (*finish_launching)(void *application);
  // The terminate request (from the signals); the process ends afterwards.
  void (*terminate)(void *application);
  // Launching is done: sent once the command line's paths were handed to
  // the open-file operation, as a window system reports did-finish after
  // the open-file requests of the launch.
  void (*did_finish_launching)(void *application);
  // After did-finish, before the loop runs: 0 goes on; any other value is
  // the exit status of a launch that cannot serve (the application is
  // terminated as on a signal, then the main answers that status). Nil
  // goes on.
  int (*launched)(void *application);
  // Whether a word of the command line is one of the plain words the
  // application reads itself (such as its agent flag) rather than a book.
  // Every other word that is not an option names a book, found or not,
  // so that a missing one is reported. Nil: a word without "/" that names
  // nothing is taken for a plain word.
  bool (*is_plain_word)(void *application, const char *word);
};

// Installs the bridge (copied); nil removes it.
void ZQP_set_application_bridge(const ZQP_Application_Bridge *bridge);

// The bundle record the main function reads.
struct ZQP_Application_Record {
  std::string principal_class;
  std::string main_interface;  // the interface file's name, without type
  std::string bundle_path;
};

// Reads "Info.plist" of the named bundle under the resources root; false
// (with a reason) when it is missing or names no principal class.
bool ZQP_read_application_record(const std::string &bundle_name, ZQP_Application_Record *record,
                                 std::string *error);

// The resources root the program uses: the setting ZQ_RESOURCES_ROOT, else
// "resources" beside the executable, else the installed bundles under the
// executable's install prefix ("share/Quorvel/resources" by default).
std::string ZQP_application_resources_root(const char *argv0);

// Asks the running main loop to terminate (what the signals do); safe in a
// signal handler.
void ZQP_application_request_terminate();

// The main function: answers the exit status (0 after a terminate request,
// 1 when the application could not be made, the launched operation's status
// when it refused to go on).
int ZQP_application_main(int argc, char **argv);

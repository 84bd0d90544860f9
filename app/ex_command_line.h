// The program's command line: its options, its usage text and the main
// function that applies them before the platform's application main runs.
//
//   Zentrac [--port N] [--run-root DIR] [--verbose] [book ...]
//   Zentrac [--run-root DIR] --add-account NAME [--password-file FILE]
//   Zentrac [--run-root DIR] --remove-account NAME | --disable-account NAME
//           | --enable-account NAME
//   Zentrac --help | --version
//
// The account options manage the accounts of the page-view server's users
// folder (DIR/Quorvel/Server/Users) and exit: --add-account makes (or
// remakes) an account with desktop-client and web access, its password read
// from FILE or, without --password-file, from the first line of standard
// input (never from the command line, where other users could see it).
//
// --port N sets the base port of the page-view servers (the setting
// "DRU_server_base_port" when not given; 9877 without either); --run-root DIR puts
// every file the program writes under DIR (see EX_use_run_root); --verbose prints the developer notices (the console's
// need-to-overload, need-to-implement, need-to-fix-algorithm and algorithm
// warning reports) the program keeps quiet by default (the setting
// "EX_verbose").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of the command line.
inline constexpr int EX_EXIT_USAGE = 2;
// The run root is held by another running program.
inline constexpr int EX_EXIT_RUN_ROOT_IN_USE = 3;

// The file in the application's folder under the run root that the running
// program holds locked (and that names its process), so that no two
// programs share one run root.
inline constexpr char EX_RUN_ROOT_LOCK_FILE[] = "Zentrac.lock";

// What an account option asks for.
enum EX_Account_Action : uint32_t {
  EX_ACCOUNT_NONE = 0,
  EX_ACCOUNT_ADD,
  EX_ACCOUNT_REMOVE,
  EX_ACCOUNT_DISABLE,
  EX_ACCOUNT_ENABLE,
};

struct EX_Command_Line {
  bool help = false;
  bool version = false;
  bool verbose = false;
  uint32_t port = 0;     // 0: not given
  std::string run_root;  // empty: not given
  uint32_t account_action = EX_ACCOUNT_NONE;
  std::string account_name;
  std::string password_file;  // empty: standard input
  // The program's name, then the books and plain words (such as the agent
  // flag), in their order.
  std::vector<std::string> arguments;
  // A usage fault ("unknown option: --x"); empty when the line is sound.
  std::string error;
};

// Reads the command line. "--port=N" and "--run-root=DIR" are read as well;
// "--" ends the options (every later word is a book); a port outside 1 to
// 65535, a missing option value or an unknown option is a usage fault.
EX_Command_Line EX_parse_command_line(int argc, const char *const *argv);

// The usage text (several lines, ending with a line break).
std::string EX_usage_text(const std::string &program);

// The program's version ("Zentrac <version>").
std::string EX_version_text();

// Points every folder the program writes at the run root: it stands for
// the user's data folder (so the application's folders, its library,
// preferences, caches and web deployment folder, lie in "<root>/Quorvel"),
// and "Configuration" (user defaults, bookmark key), "Caches" and
// "Temporary" (untitled books' backstores) under it stand for the
// configuration, cache and temporary folders the libraries read from the
// environment. Made when missing; a relative root is taken from the working
// folder. The root, when this makes it, and the folders under it are the
// program's own (0700; ones an earlier release made more open are
// tightened). False (with a reason) when a folder cannot be made.
bool EX_use_run_root(const std::string &root, std::string *error);

// Makes the application's folder ("<data>/Quorvel", EX_run_root) the
// program's own: made 0700 when missing, tightened to 0700 when an earlier
// release left it open to other users (everything the server keeps, its
// users folder and lock files included, lies under it). False with a
// reason when it cannot be, or what is there is a link or another user's.
bool EX_make_application_folder_private(const std::string &folder, std::string *error);

// Takes the lock of the application's folder (made when missing, the
// program's own): its lock file (0600, tightened when looser; never
// through a link), locked for as long as the returned descriptor stays open (it
// is not handed to programs this one starts), with this process's number
// written in it. EX_RUN_ROOT_IN_USE with a reason when another process
// holds it ("... is in use by another Zentrac (process N) ..."),
// EX_RUN_ROOT_NOT_LOCKED with a reason when the file cannot be made or
// locked at all.
inline constexpr int EX_RUN_ROOT_IN_USE = -1;
inline constexpr int EX_RUN_ROOT_NOT_LOCKED = -2;
int EX_lock_run_root(const std::string &folder, std::string *error);
// The password of --add-account: the whole file (one line end at its end
// dropped), or the first line of `input` (its line end dropped; with the
// echo off and a prompt on standard error when it is a terminal). False,
// with a reason, when it cannot be read or is empty.
bool EX_read_account_password(const std::string &file, FILE *input, const std::string &name, std::string *password,
                              std::string *error);

// Runs the account option of the line against the users folder of the run
// root already applied; the password comes from `input` when the line names
// no file. Prints what it did on standard output (errors on standard
// error) and answers the exit status (0 done, 1 failed).
int EX_run_account_command(const EX_Command_Line &line, FILE *input);

// The program's main: reads the command line (usage faults: the usage on
// standard error and status 2; --help and --version print and answer 0),
// applies the run root, takes its lock (another program serving the same
// run root: a line on standard error and status 3), the port and the
// debug level, then runs the
// platform's application main with the books and plain words.
int EX_program_main(int argc, char **argv);

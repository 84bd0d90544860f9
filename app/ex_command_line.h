// The program's command line: its options, its usage text and the main
// function that applies them before the platform's application main runs.
//
//   Zentrac [--port N] [--run-root DIR] [--verbose] [book ...]
//   Zentrac --help | --version
//
// --port N sets the base port of the page-view servers (the setting
// "DRU_server_base_port" when not given; 9877 without either); --run-root DIR puts
// every file the program writes under DIR (see EX_use_run_root); --verbose prints the developer notices (need-to-overload
// reports) the program keeps quiet by default (the setting "EX_verbose").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Exit statuses of the command line.
inline constexpr int EX_EXIT_USAGE = 2;

struct EX_Command_Line {
  bool help = false;
  bool version = false;
  bool verbose = false;
  uint32_t port = 0;     // 0: not given
  std::string run_root;  // empty: not given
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
// folder. False (with a reason) when a folder cannot be made.
bool EX_use_run_root(const std::string &root, std::string *error);

// The program's main: reads the command line (usage faults: the usage on
// standard error and status 2; --help and --version print and answer 0),
// applies the run root, the port and the debug level, then runs the
// platform's application main with the books and plain words.
int EX_program_main(int argc, char **argv);

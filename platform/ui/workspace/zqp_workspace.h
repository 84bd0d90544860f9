// The desktop workspace: open a file with the application the desktop
// associates with it, open an address, show a file in the file viewer.
// Requests go to xdg-open (started directly, never through a shell); tests
// install a handler that records them instead.
#pragma once

#include <string>

class ZQP_Workspace_Handler {
 public:
  virtual ~ZQP_Workspace_Handler() = default;
  // Whether the desktop has an application for the file.
  virtual bool has_application_for_file(const std::string &path);
  virtual bool open_file(const std::string &path);
  virtual bool open_url(const std::string &url);
  // Shows the folder that holds the file.
  virtual bool reveal_file(const std::string &path);
  // Starts the application of that name: the program the setting
  // ZQ_PROGRAM_<NAME> names (the name in capitals, other characters as
  // "_"), else the name in lower case with "-" for blanks ("Quorvel Admin"
  // is "quorvel-admin"), looked up on PATH and started directly (no shell),
  // not waited for. False, with one line on standard error, when no such
  // program is installed.
  virtual bool launch_application(const std::string &name);
};

// The program name a launch of the application looks for on PATH (or the
// path its setting gives).
std::string ZQP_workspace_program_for_application(const std::string &name);

// The handler in use: the desktop's, or the one installed (not owned; nil
// restores the desktop's).
ZQP_Workspace_Handler *ZQP_workspace();
void ZQP_set_workspace_handler(ZQP_Workspace_Handler *handler);

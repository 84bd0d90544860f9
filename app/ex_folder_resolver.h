// Where the application's folders are: the home root (the user's home
// folder) under which the folder access managers keep their default
// folders, and the run root under which every folder the application writes
// lies (its Library folder with the general preferences' archive). The run
// root is the standard user default "EX_run_root" when that holds an
// absolute path, else "Quorvel" in the user's data folder.
#pragma once

#include <string>

class KOF_String;

// The user's home folder, read afresh at each call (empty without one).
std::string EX_home_root();
std::string EX_run_root();
// A new string (one reference, the caller's) of a root followed by a tail.
KOF_String *EX_new_path_under(const std::string &root, const char *tail);

// The web deployment folder under the run root: the document-book makers
// of the page-view servers find the books they serve there
// (scripts/run.sh places the sample book in it as "sample.zqibook").
inline constexpr char EX_DEPLOYMENT_FOLDER[] = "/Library/WebServer/Documents";

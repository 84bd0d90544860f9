// The installation data the build makes with the system's own coder (never
// hand-written bytes): the default server preferences, a server on the
// loopback address that answers graph requests only, with errors logged.
#pragma once

#include <string>

class KOT_Server_Preferences;

// The file name of the server preferences.
inline constexpr const char EX_SERVER_PREFERENCES_FILE[] = "server.zqidefinition";

// A new record (one reference, the caller's): server type 2, report type
// 1, the graph-requests switch on and every other switch off.
KOT_Server_Preferences *EX_new_default_server_preferences();
// Writes the record as the server preferences file at `path`, in the
// format the server preferences are read in; false when it could not.
bool EX_write_server_preferences(KOT_Server_Preferences *record, const std::string &path);
bool EX_write_default_server_preferences(const std::string &path);
// Reads a server preferences file; nil when it holds no such record.
KOT_Server_Preferences *EX_read_server_preferences(const std::string &path);
// The default desktop book, in the engine bundle's resources: the
// standard document a new desktop starts from when the user has none.
inline constexpr const char EX_DEFAULT_DESKTOP_BUNDLE[] = "Quorvel_HK";
inline constexpr const char EX_DEFAULT_DESKTOP_BOOK[] = "document_templates/default_desktop.zqibook";
// Its page size, points (US Letter, as the sample book's).
inline constexpr float EX_DEFAULT_DESKTOP_WIDTH = 612;
inline constexpr float EX_DEFAULT_DESKTOP_HEIGHT = 792;
// Writes the default desktop book at `path` (a book folder; one already
// there is replaced): a graphic document named "default_desktop" whose one
// page is the page layer's standard background, white, at the size above.
// False when it could not.
bool EX_write_default_desktop(const std::string &path);

// Copies the default file of the program's bundle into the server
// preferences folder when that holds none; true when a file is there after.
// The copy is the user's alone (0600), whatever the installed file's mode.
bool EX_seed_server_preferences(const std::string &default_file);

// The folder of the program's bundle that an install fills with the sample
// books ("sample.zqibook", "sample_graph.zqibook"); a build's bundle has
// none (scripts/run.sh copies the build's books itself).
inline constexpr const char EX_SAMPLE_BOOKS_FOLDER[] = "sample_books";
// Copies each book of `samples` into `deployment` that the deployment
// folder lacks (an entry of that name already there is left alone, so a
// user's change survives); each is copied beside its place and renamed
// into it, its files the user's alone (0600, its folders 0700) whatever
// the installed modes. Answers the books copied.
uint32_t EX_seed_sample_books(const std::string &samples, const std::string &deployment);

// Open and save panels of the headless layer. As with alerts, no one sits
// at the screen: the answers come from a queue filled in advance, each
// either a list of chosen paths (confirmed) or a cancel. A panel with no
// queued answer counts as cancelled. Every panel shown is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZQP_Window;

enum ZQP_File_Panel_Kind : uint32_t {
  ZQP_FILE_PANEL_OPEN = 0,
  ZQP_FILE_PANEL_SAVE = 1,
};

// Panel responses, as the window system's modal responses.
enum ZQP_File_Panel_Response : int64_t {
  ZQP_FILE_PANEL_CANCEL = 0,
  ZQP_FILE_PANEL_OK = 1,
};

// What the caller sets on a panel before running it.
struct ZQP_File_Panel {
  uint32_t kind = ZQP_FILE_PANEL_OPEN;
  std::string title, message, prompt;
  std::string directory;           // the folder it starts in
  std::string proposed_name;       // save panel: the name field
  std::vector<std::string> allowed_types;  // extensions without dot; empty = all
  bool allows_multiple = true;
  bool can_choose_files = true;
  bool can_choose_folders = false;
  bool treats_packages_as_folders = false;
};

// What a panel ended with.
struct ZQP_File_Panel_Result {
  int64_t response = ZQP_FILE_PANEL_CANCEL;
  std::vector<std::string> paths;  // absolute, as chosen
  std::string directory;           // the folder the panel showed last
};

struct ZQP_File_Panel_Record {
  ZQP_File_Panel panel;
  bool as_sheet = false;
  ZQP_File_Panel_Result result;
};

// Queues a confirmed answer with the given paths (a relative path is taken
// inside the panel's start folder), or a cancel.
void ZQP_file_panel_queue_paths(const std::vector<std::string> &paths);
extern "C" void ZQP_file_panel_queue_cancel(void);
extern "C" void ZQP_file_panel_clear_answers(void);
extern "C" uint32_t ZQP_file_panel_pending_answers(void);

// Runs the panel modally and answers at once with the next queued answer.
// A confirmed answer that the panel's settings refuse (a type not allowed,
// more than one path where only one may be chosen, no path at all) ends
// the panel cancelled.
ZQP_File_Panel_Result ZQP_file_panel_run_modal(const ZQP_File_Panel &panel);

// Shows the panel as a sheet on the window; it ends at the next pass of the
// calling thread's run loop with the next queued answer, and `completion`
// runs once with the result. A window that already holds a sheet, or that
// went away, ends it cancelled.
void ZQP_file_panel_begin_sheet(const ZQP_File_Panel &panel, ZQP_Window *window,
                                std::function<void(const ZQP_File_Panel_Result &)> completion);

// Runs the page-setup panel modally on the same queue: a confirmed answer
// (its paths do not matter) accepts the settings, a cancel or no queued
// answer cancels. Answers ZQP_FILE_PANEL_OK or ZQP_FILE_PANEL_CANCEL.
extern "C" int64_t ZQP_page_layout_run_modal(void);

std::vector<ZQP_File_Panel_Record> ZQP_file_panel_history();
extern "C" void ZQP_file_panel_clear_history(void);

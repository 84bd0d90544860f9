/*
 * Answers file and page-setup panels from one shared queue, first in, first out. A file panel
 * takes the front answer, checks it against its settings and turns it into a result, which goes
 * into the history before the caller sees it. A sheet does the same from a run loop pass and hands
 * the result to its completion. Queue and history share one non-recursive mutex, so helpers that
 * lock it must be called without it held, and completions run outside it.
 */
#include "platform/ui/panels/zqp_file_panel.h"

#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_run_loop.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace {
std::mutex g_file_panel_lock;
// A queued answer: paths, or none for a cancel.
std::deque<std::optional<std::vector<std::string>>> g_file_panel_answers;
std::vector<ZQP_File_Panel_Record> g_file_panel_history;

std::string file_panel_extension(const std::string &path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, nor has "name.",
  // while "a.tar.gz" gives "gz".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size()) return {};
  if (dot == (slash == std::string::npos ? 0 : slash + 1)) return {};  // a hidden name, no extension
  return path.substr(dot + 1);
}

std::string file_panel_folder(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // A file directly under the root keeps "/", since cutting at slash 0 would leave an empty
  // folder.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool file_panel_type_allowed(const ZQP_File_Panel &panel, const std::string &path) {
  if (panel.allowed_types.empty()) return true;
  // The comparison is exact, so case counts, and with a non-empty list a path without extension
  // passes only if the list holds an empty type.
  const std::string extension = file_panel_extension(path);
  for (const std::string &type : panel.allowed_types)
    if (type == extension) return true;
  return false;
}

// The front answer is used up even when it is refused below. Each early return hands back the
// default cancelled response with the panel's start folder; the paths are collected aside so that
// one bad entry leaves none behind.
ZQP_File_Panel_Result file_panel_take_answer(const ZQP_File_Panel &panel) {
  std::optional<std::vector<std::string>> answer;
  {
    std::lock_guard<std::mutex> hold(g_file_panel_lock);
    if (!g_file_panel_answers.empty()) {
      answer = std::move(g_file_panel_answers.front());
      g_file_panel_answers.pop_front();
    }
  }
  ZQP_File_Panel_Result result;
  result.directory = panel.directory;
  // No queued answer, a queued cancel and an empty path list all end here alike.
  if (!answer || answer->empty()) return result;
  if (answer->size() > 1 && (panel.kind == ZQP_FILE_PANEL_SAVE || !panel.allows_multiple)) return result;
  std::vector<std::string> paths;
  for (const std::string &chosen : *answer) {
    std::string path = chosen;
    if (path.empty()) return result;
    if (path[0] != '/') {
      std::string base = panel.directory.empty() ? std::string("/") : panel.directory;
      // The separator is added only when missing: "/docs" and "a.txt" give "/docs/a.txt", and a
      // base of "/" gives "/a.txt".
      if (base.back() != '/') base += '/';
      path = base + path;
    }
    if (!file_panel_type_allowed(panel, path)) return result;
    paths.push_back(std::move(path));
  }
  result.response = ZQP_FILE_PANEL_OK;
  // The folder must be read before the paths are moved away in the next step.
  result.directory = file_panel_folder(paths.front());
  result.paths = std::move(paths);
  return result;
}

void file_panel_record(const ZQP_File_Panel &panel, bool sheet, const ZQP_File_Panel_Result &result) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  g_file_panel_history.push_back({panel, sheet, result});
}
}  // namespace

// Takes an answer from the same queue as the file panels, so the order of queueing must match the
// order in which both kinds run. Nothing is added to the history.
extern "C" int64_t ZQP_page_layout_run_modal(void) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  if (g_file_panel_answers.empty()) return ZQP_FILE_PANEL_CANCEL;
  const bool accepted = g_file_panel_answers.front().has_value();
  g_file_panel_answers.pop_front();
  return accepted ? ZQP_FILE_PANEL_OK : ZQP_FILE_PANEL_CANCEL;
}

void ZQP_file_panel_queue_paths(const std::vector<std::string> &paths) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  g_file_panel_answers.emplace_back(paths);
}

extern "C" void ZQP_file_panel_queue_cancel(void) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  g_file_panel_answers.emplace_back(std::nullopt);
}

extern "C" void ZQP_file_panel_clear_answers(void) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  g_file_panel_answers.clear();
}

extern "C" uint32_t ZQP_file_panel_pending_answers(void) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  return static_cast<uint32_t>(g_file_panel_answers.size());
}

ZQP_File_Panel_Result ZQP_file_panel_run_modal(const ZQP_File_Panel &panel) {
  ZQP_File_Panel_Result result = file_panel_take_answer(panel);
  file_panel_record(panel, false, result);
  return result;
}

void ZQP_file_panel_begin_sheet(const ZQP_File_Panel &panel, ZQP_Window *window,
                                std::function<void(const ZQP_File_Panel_Result &)> completion) {
  // The callbacks run after this function has returned, so the panel copy, the answer and the
  // completion live in shared pointers held by the lambdas.
  auto shown = std::make_shared<ZQP_File_Panel>(panel);
  auto sheet = std::make_shared<ZQP_Window>(ZQP_Frame{0, 0, 640, 420}, ZQP_STYLE_TITLED);
  auto answer = std::make_shared<ZQP_File_Panel_Result>();
  auto done = std::make_shared<std::function<void(const ZQP_File_Panel_Result &)>>(std::move(completion));
  // Runs once: the sheet may end with its window before the loop's pass.
  auto finish = [shown, answer, done](int64_t response) {
    if (!*done) return;
    // The completion is emptied before it is called, so the other copy of this lambda, or a nested
    // call, finds it gone and returns.
    auto call = std::move(*done);
    *done = nullptr;
    // On any response but OK, paths already taken are dropped and the folder goes back to the
    // start folder.
    if (response != ZQP_FILE_PANEL_OK) {
      *answer = ZQP_File_Panel_Result{};
      answer->directory = shown->directory;
    }
    file_panel_record(*shown, true, *answer);
    call(*answer);
  };
  if (window) window->begin_sheet(sheet.get(), finish);
  ZQP_Run_Loop::current().perform(
      [shown, sheet, answer, finish]() {
        // An answer is taken only while the sheet is attached; without a parent the panel ends
        // cancelled and the queue keeps its front entry. The answer has to be stored before the
        // sheet ends, because finish reads it.
        if (ZQP_Window *parent = sheet->sheet_parent()) {
          *answer = file_panel_take_answer(*shown);
          parent->end_sheet(sheet.get(), answer->response);
        } else {
          finish(ZQP_FILE_PANEL_CANCEL);
        }
      },
      sheet.get(), "file panel sheet", nullptr, 0, ZQP_MODE_COMMON);
}

std::vector<ZQP_File_Panel_Record> ZQP_file_panel_history() {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  return g_file_panel_history;
}

extern "C" void ZQP_file_panel_clear_history(void) {
  std::lock_guard<std::mutex> hold(g_file_panel_lock);
  g_file_panel_history.clear();
}

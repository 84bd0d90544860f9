#include "platform/ui/window/zqp_undo.h"

namespace {

std::string zqp_undo_title(const char *verb, const std::vector<std::string> &names) {
  std::string title(verb);
  if (!names.empty() && !names.back().empty()) title += " " + names.back();
  return title;
}

}  // namespace

void ZQP_Undo_Manager::register_group() {
  undo_names_.emplace_back();
  redo_names_.clear();
}

void ZQP_Undo_Manager::set_action_name(const std::string &name) {
  if (!undo_names_.empty()) undo_names_.back() = name;
}

bool ZQP_Undo_Manager::undo() {
  if (undo_names_.empty()) return false;
  redo_names_.push_back(undo_names_.back());
  undo_names_.pop_back();
  return true;
}

bool ZQP_Undo_Manager::redo() {
  if (redo_names_.empty()) return false;
  undo_names_.push_back(redo_names_.back());
  redo_names_.pop_back();
  return true;
}

std::string ZQP_Undo_Manager::undo_menu_item_title() const { return zqp_undo_title("Undo", undo_names_); }

std::string ZQP_Undo_Manager::redo_menu_item_title() const { return zqp_undo_title("Redo", redo_names_); }

void ZQP_Undo_Manager::remove_all_actions() {
  undo_names_.clear();
  redo_names_.clear();
}

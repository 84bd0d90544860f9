/*
 * Moves group names between an undo and a redo stack, with the top at the back. Only names are
 * kept here; undo and redo change no document data themselves.
 */
#include "platform/ui/window/zqp_undo.h"

std::string ZQP_Undo_Manager::menu_title(const char *verb, const std::string &name) {
  std::string title(verb);
  if (!name.empty()) title += " " + name;
  return title;
}

void ZQP_Undo_Manager::register_group() {
  undo_names_.emplace_back();
  redo_names_.clear();
  // Drops from the front, where the oldest groups are: with a limit of 2 and three groups, the
  // first goes. A limit of 0 skips this.
  if (levels_ > 0 && undo_names_.size() > levels_)
    undo_names_.erase(undo_names_.begin(), undo_names_.end() - levels_);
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

std::string ZQP_Undo_Manager::undo_action_name() const {
  return undo_names_.empty() ? std::string() : undo_names_.back();
}

std::string ZQP_Undo_Manager::redo_action_name() const {
  return redo_names_.empty() ? std::string() : redo_names_.back();
}

// The name comes from the virtual undo_action_name, so a subclass that overrides only the name
// gets a matching title.
std::string ZQP_Undo_Manager::undo_menu_item_title() const { return menu_title("Undo", undo_action_name()); }

std::string ZQP_Undo_Manager::redo_menu_item_title() const { return menu_title("Redo", redo_action_name()); }

void ZQP_Undo_Manager::set_levels_of_undo(uint32_t levels) {
  levels_ = levels;
  if (levels_ > 0 && undo_names_.size() > levels_)
    undo_names_.erase(undo_names_.begin(), undo_names_.end() - levels_);
}

void ZQP_Undo_Manager::remove_all_actions() {
  undo_names_.clear();
  redo_names_.clear();
}

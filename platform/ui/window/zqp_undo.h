// The undo manager of the window layer: named groups of undoable changes
// in two stacks. A new group clears what could be redone; the menu titles
// are "Undo" / "Redo", followed by the group's action name when it has one.
#pragma once

#include <string>
#include <vector>

class ZQP_Undo_Manager {
 public:
  // Opens a new undoable group (unnamed) on top of the undo stack.
  void register_group();
  // Names the group on top of the undo stack (nothing when it is empty).
  void set_action_name(const std::string &name);
  // Moves the top group to the other stack; false when there is none.
  bool undo();
  bool redo();
  bool can_undo() const { return !undo_names_.empty(); }
  bool can_redo() const { return !redo_names_.empty(); }
  std::string undo_menu_item_title() const;
  std::string redo_menu_item_title() const;
  void remove_all_actions();

 private:
  std::vector<std::string> undo_names_;
  std::vector<std::string> redo_names_;
};

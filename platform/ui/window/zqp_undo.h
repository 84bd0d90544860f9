// The undo manager of the window layer: named groups of undoable changes
// in two stacks. A new group clears what could be redone; the menu titles
// are "Undo" / "Redo", followed by the group's action name when it has one.
//
// It is also the base of undo managers that keep no stacks of their own
// and answer from another history: they override the questions, the
// titles and undo / redo, while registering groups, the level limit and
// removing actions keep the behaviour below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZQP_Undo_Manager {
 public:
  virtual ~ZQP_Undo_Manager() = default;
  // Opens a new undoable group (unnamed) on top of the undo stack; with a
  // level limit the oldest groups beyond it are dropped.
  void register_group();
  // Names the group on top of the undo stack (nothing when it is empty).
  void set_action_name(const std::string &name);
  // Moves the top group to the other stack; false when there is none.
  virtual bool undo();
  virtual bool redo();
  virtual bool can_undo() const { return !undo_names_.empty(); }
  virtual bool can_redo() const { return !redo_names_.empty(); }
  // The name of the group an undo (redo) would act on; empty without one.
  virtual std::string undo_action_name() const;
  virtual std::string redo_action_name() const;
  virtual std::string undo_menu_item_title() const;
  virtual std::string redo_menu_item_title() const;
  virtual bool undo_action_is_discardable() const { return false; }
  virtual bool redo_action_is_discardable() const { return false; }
  // 0 keeps every group.
  uint32_t levels_of_undo() const { return levels_; }
  void set_levels_of_undo(uint32_t levels);
  void remove_all_actions();

 protected:
  // "Undo" / "Redo" followed by the name when there is one.
  static std::string menu_title(const char *verb, const std::string &name);

 private:
  std::vector<std::string> undo_names_;
  std::vector<std::string> redo_names_;
  uint32_t levels_ = 0;
};

// The changes a layer's commands make to its content: delete (the
// selection or one graphic), select all, moving the selection, size to
// fit, focusing and selection by child index. Each records its history
// step before it changes anything; a step the history refuses never stops
// the change.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Layer_Edit;
class KOT_Controls_Holder;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class KOT_Graphic_Source;

// What the commands' menus and panels offer (get_HK_command_mode).
enum HK_Command_Mode : uint32_t {
  HK_COMMAND_MODE_PLAIN = 0,
  HK_COMMAND_MODE_QUALIFIED = 1,     // the page processes event qualifiers
  HK_COMMAND_MODE_GRAPHIC_EDIT = 2,  // a graphic's own editing, or a palette
};

class HK_Edit_Commands : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Edit_Commands)

  // The layer and its parts; none retained.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;

  HK_Edit_Commands *init_HK_with_graphic(ZQ_Root *layer);
  void HK_rebind_to_graphic(ZQ_Root *layer);

  // Unlocked selected graphics are deactivated (kept as inactive masters
  // for the history); NO for an empty selection.
  uint8_t HK_delete_selection();
  // "Delete Graphic"; a locked graphic goes too.
  void HK_delete_graphic(ZQ_Root *child);
  void HK_select_all();
  // Every selected graphic, locked ones too, by the offset in data units;
  // no history step.
  void HK_move_selection_by(KOT_Point offset);
  // "Size To Fit" per graphic, then "Selection Size To Fit".
  void HK_size_selection_to_fit();
  // Every selected group (and layer) gives way to copies of its children
  // ("Ungroup"); NO, recording nothing, when no selected graphic holds any.
  uint8_t HK_ungroup_selection();
  uint32_t get_HK_command_mode();
  // Nil forgets the focus (selecting all when nothing was selected).
  void HK_make_focused_graphic(ZQ_Root *child);
  // Indexes into the layer's child list; one past the children does nothing.
  void HK_focus_child_at_index(uint32_t index);
  void HK_select_child_at_index(uint32_t index);
  void HK_deselect_child_at_index(uint32_t index);
  void HK_select_only_child_at_index(uint32_t index);

 private:
  HK_Layer_Edit *layer_edit() const;
  KOT_Controls_Holder *document() const;
  KOT_Graphic_Master *child_at(uint32_t index) const;
  uint8_t record(const char *title, uint32_t type);
  void release_focus();
  void inspect();
  void redisplay();
  void end_change();
  void mark_changed();
  void after_selection_change();
  // The document's status controls refresh their texts.
  void update_status();
};

extern "C" void HK_edit_commands_class_setup(int32_t mode);

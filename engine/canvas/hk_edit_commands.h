// The changes a layer's commands make to its content: delete (the
// selection or one graphic), select all, moving the selection, size to
// fit, focusing and selection by child index. Each records its history
// step before it changes anything; a step the history refuses never stops
// the change.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Graphic_List;
class HK_Graphic_Edit;
class HK_Layer_Edit;
class KOF_String;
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

  // ---- Pasteboard ----
  // The selection onto the copy service; the paste anchor becomes the
  // number copied and the paste count starts again. Nothing when empty.
  void HK_copy_selection_with(ZQ_Root *copy_service);
  // As copy with the anchor at 0, then the unlocked selected graphics are
  // deactivated (kept for the history).
  void HK_cut_selection_to(ZQ_Root *copy_service);
  // The layer edit part's paste (or drop from the drop service).
  void HK_paste_from_pasteboard(ZQ_Root *copy_service);
  // The graphics on the service inserted with the lower left corner of
  // their union at the point (the layer's data coordinates), "Drop" from
  // the drop service, else "Paste"; a single dropped wrapper gives way to
  // its children. Nothing when the service holds no graphics.
  void HK_insert_graphics_at_point(ZQ_Root *copy_service, KOT_Point point);
  // A new list of the graphics of definition text (only listed classes, a
  // graphic list at the root), nil with a console line for empty text.
  HK_Graphic_List *HK_graphics_from_definition(KOF_String *definition);
  // The definition's graphics inserted where they were, selected, the last
  // one focused; no history step.
  void HK_insert_definition(KOF_String *definition);

  // Unlocked selected graphics are deactivated (kept as inactive masters
  // for the history); NO for an empty selection.
  uint8_t HK_delete_selection();
  // "Delete Graphic"; a locked graphic goes too.
  void HK_delete_graphic(ZQ_Root *child);
  void HK_select_all();
  // The layer lets go of everything: the emphasis ends, the focus is
  // released and the content index empties, releasing every graphic.
  void HK_empty_part_lists();
  // Every selected graphic, locked ones too, by the offset in data units;
  // no history step.
  void HK_move_selection_by(KOT_Point offset);
  // "Size To Fit" per graphic, then "Selection Size To Fit".
  void HK_size_selection_to_fit();
  // A new graphic of the master class under the layer takes copies of the
  // selected graphics (the originals stay, inactive, for the history) and
  // becomes the focused graphic ("Group"). Nothing for an empty selection
  // or a class that makes no graphic.
  void HK_group_with(ZQ_Class *master_class);
  // Every selected group (and layer) gives way to copies of its children
  // ("Ungroup"); NO, recording nothing, when no selected graphic holds any.
  uint8_t HK_ungroup_selection();
  // Ungroups one graphic (a group, table, arranged group or layer; any
  // other graphic is left alone, answering NO) with an "Ungroup" step.
  uint8_t HK_ungroup_graphic(ZQ_Root *graphic);
  // After a legend maker put its group into the layer: "Legend", then
  // (when it made one) the page shows the new graphics.
  void HK_record_legend_graphic(ZQ_Root *legend);
  // "Font" on each selected graphic (its label font set without refitting),
  // then "Selection Font".
  void HK_set_selection_font(ZQ_Root *font);
  // The focused graphic enters its own editing (a synthetic press, a
  // double click when it is tracking already); without the capability a
  // "Can Not Edit" notice while caution notices show. Nothing without a
  // focused graphic.
  void HK_edit_selection(ZQ_Root *event);
  // A synthetic double click at the mouse focuses or defocuses, when the
  // focused graphic takes presses or the layer has a focus graph.
  void HK_focus_or_defocus();
  // The graphic selector and (when shown) the navigator refresh; the
  // navigator's mode is 3 for YES, 4 for NO.
  void HK_refresh_tool_panels(uint8_t entering);
  // The "Can Not Edit" notice's answer: the callback stays the alert's.
  void HK_alert_did_end(ZQ_Root *answer);
  uint32_t get_HK_command_mode();
  // The same answer under the name the panels ask: 0 leaves every tool
  // and shortcut free.
  uint32_t HK_command_lock_state() { return get_HK_command_mode(); }
  // Nil forgets the focus (selecting all when nothing was selected).
  void HK_make_focused_graphic(ZQ_Root *child);
  // The navigator's name for the same.
  void HK_focus_graphic(ZQ_Root *graphic) { HK_make_focused_graphic(graphic); }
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
  // A graphic without edit part gets one of its kind's edit class.
  static void make_editable(KOT_Graphic_Master *g);
  void note_cached(KOT_Graphic_Master *g);
  void copy_to(ZQ_Root *copy_service, uint32_t anchor);
  void release_focus();
  void inspect();
  void redisplay();
  void end_change();
  void mark_changed();
  void after_selection_change();
  // The document's status controls refresh their texts.
  void update_status();
  // Each selected graphic with an edit part records one step of the kind
  // (`step` its history title) and has `change` done to it; then the layer
  // records `title`, and bounds, display, inspector and document follow.
  void change_selection(const char *step, uint32_t kind, const char *title,
                        void (*change)(HK_Graphic_Edit *edit, ZQ_Root *argument), ZQ_Root *argument);
};

extern "C" void HK_edit_commands_class_setup(int32_t mode);

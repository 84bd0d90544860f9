// The menu commands of a layer: whether each is available, the layer-level
// history step recorded before each change, and the work itself (order,
// align, select all, delete and cut) on the layer's selection. The layer's
// event qualifier is asked before a command (and may refuse it) and told
// after it. The undo manager and the canvas view step the history of the
// focused graphic, or else of the layer, through the commands.
#pragma once

#include "engine/parts/hk_qualifier_codes.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_arranger.h"

class HK_Edit_Commands;
class HK_Graphic_List;
class KOT_Alert_Selector;
class HK_Layer_Edit;
class KOF_String;
class KOF_Widestring;
class KOT_Controls_Holder;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Source;

// The six alignments, in menu order.
enum HK_Alignment : uint32_t {
  HK_ALIGN_LEFT_EDGES = 0,
  HK_ALIGN_RIGHT_EDGES,
  HK_ALIGN_TOP_EDGES,
  HK_ALIGN_BOTTOM_EDGES,
  HK_ALIGN_VERTICAL_CENTERS,
  HK_ALIGN_HORIZONTAL_CENTERS,
};

// The four orders (one step or all the way, front or back).
enum HK_Order_Kind : uint32_t {
  HK_ORDER_FRONT = 0,
  HK_ORDER_BACK,
  HK_ORDER_BACKWARD,
  HK_ORDER_FORWARD,
};

// What an ungroup would take apart, largest first wins: a selected
// graphic's container kind, a simple group held by an arranger counting
// as HK_UNGROUP_ARRANGED_GROUP.
enum HK_Ungroup_Code : uint32_t {
  HK_UNGROUP_NOTHING = 0,
  HK_UNGROUP_LAYER = 1,
  HK_UNGROUP_GRAPH = 2,
  HK_UNGROUP_SIMPLE_GROUP = 101,
  HK_UNGROUP_TABLE_GROUP = 201,
  HK_UNGROUP_DATA_TABLE = 202,
  HK_UNGROUP_ARRANGED_GROUP = 203,
};

// What the grouping dialog offered (HK_group_after_alert:).
enum HK_Grouping_Offer : uint32_t {
  HK_GROUPING_PLAIN = 201,                 // simple or table
  HK_GROUPING_SPREADSHEET_OFFERED = 202,   // every selected graphic is a labelled group
};

// How the commands' alert panels are presented: confirmations beside the
// layer, notices on their own.
enum HK_Alert_Style : uint32_t {
  HK_ALERT_STYLE_CONFIRMATION = 1,
  HK_ALERT_STYLE_NOTICE = 2,
};
inline constexpr uint32_t HK_ALERT_PLACEMENT_BESIDE = 101;

// The legend the "Make Legend" command makes by name (it lives above the
// canvas), through what the command asks of it. The declared operation
// sends the need-to-overload report.
inline constexpr const char *HK_LEGEND_CLASS = "HK_Legend";
class HK_Legend_Maker_Interface : public KOT_Arranger {
  ZQ_DECLARE_CLASS(HK_Legend_Maker_Interface)
  // Builds the legend of the data layer's graphics in the parent layer at
  // the rectangle; the master stays nil when no entry was made.
  virtual void HK_make_legend_in_layer_from_layer_in_rect(ZQ_Root *parent_layer, ZQ_Root *data_layer,
                                                          KOT_Rectangle rect);
};

// The trend builder "Make Trends" makes by name: it fits a line to each data
// graphic of a layer and counts what it appended and rejected. Until the
// class is loaded the interface itself answers (reporting, counting 0).
inline constexpr const char *HK_TREND_BUILDER_CLASS = "HK_Trend_Builder";
class HK_Trend_Builder_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Trend_Builder_Interface)
  virtual void HK_build_trends_for_layer(ZQ_Root *layer);
  virtual uint32_t get_HK_appended_trend_count();
  virtual uint32_t get_HK_rejected_trend_count();
};
// Tests name the class the command makes (nil: by name again).
void HK_set_trend_builder_class(ZQ_Class *cls);

// The position answered when there is no step in that direction.
inline constexpr uint32_t HK_NO_HISTORY_POSITION = 0xFFFFFFFFu;

class HK_Layer_Commands : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Layer_Commands)

  // The layer and its parts; none retained.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;

  HK_Layer_Commands *init_HK_with_graphic(ZQ_Root *layer);
  void HK_rebind_to_graphic(ZQ_Root *layer);

  // ---- Availability ----
  uint8_t HK_can_order_front();
  uint8_t HK_can_order_back();
  uint8_t HK_can_order_backward();
  uint8_t HK_can_order_forward();
  uint8_t HK_can_align_left_edges();
  uint8_t HK_can_align_right_edges();
  uint8_t HK_can_align_top_edges();
  uint8_t HK_can_align_bottom_edges();
  uint8_t HK_can_align_vertical_centers();
  uint8_t HK_can_align_horizontal_centers();
  uint8_t HK_can_size_to_fit();
  uint8_t HK_can_group();
  uint8_t HK_can_ungroup();
  uint8_t HK_can_copy_selection();
  uint8_t HK_can_paste();
  uint8_t HK_can_cut();
  uint8_t HK_can_delete();
  uint8_t HK_can_select_all();
  uint8_t HK_can_print();

  // ---- Commands ----
  // Every graphic of the layer becomes active ("Activate").
  uint8_t HK_activate_all();
  // Only the focused graphic moves in the drawing order; without one
  // nothing is recorded or moved.
  uint8_t HK_order_front();
  uint8_t HK_order_back();
  uint8_t HK_order_backward();
  uint8_t HK_order_forward();
  // Every selected graphic, locked or not, moves to the common edge or
  // centre of the selection: a step per graphic, then one for the layer.
  uint8_t HK_align_left_edges();
  uint8_t HK_align_right_edges();
  uint8_t HK_align_top_edges();
  uint8_t HK_align_bottom_edges();
  uint8_t HK_align_vertical_centers();
  uint8_t HK_align_horizontal_centers();
  virtual void HK_select_all();
  // NO for an empty selection or one of locked graphics only (the
  // qualifier is not asked then); YES when the deletion went ahead or was
  // put to the user ("Really Delete?": always when an arranger holds a
  // selected graphic, else while caution notices show). Locked graphics
  // stay.
  virtual uint8_t HK_delete_selection();
  // The answer: nil or the first button deletes ("Delete Selection").
  // The callback stays the alert's.
  void HK_delete_selection_after_alert(ZQ_Root *answer);
  // As delete, with "Really Cut?"; the unlocked selected graphics go to
  // the copy service first ("Cut Selection"), the paste anchor at 0.
  virtual uint8_t HK_cut_selection();
  void HK_cut_selection_after_alert(ZQ_Root *answer);
  // The selection onto the copy service (the paste anchor becomes the
  // number copied); a paste from it. The qualifier is asked and told.
  uint8_t HK_copy_selection();
  uint8_t HK_paste();
  // What the keys and the document manager send: straight to the edit
  // commands (the key handler asks the qualifier itself).
  virtual void HK_paste_from_pasteboard(ZQ_Root *copy_service);
  virtual void HK_copy_selection_with(ZQ_Root *copy_service);
  virtual void HK_insert_definition(KOF_String *definition);
  // NO with an empty selection or when the qualifier refuses; YES when the
  // selection was grouped (without a panel, as a simple group) or the
  // "Grouping Type" dialog was shown.
  virtual uint8_t HK_group_selection();
  // Fills the dialog by the selection (the spreadsheet only when every
  // selected graphic is a labelled group; a group already selected warns on
  // its buttons) and answers the offer (HK_Grouping_Offer); nil fills nothing.
  uint32_t HK_group_after_alert(ZQ_Root *panel);
  // Answer 1 groups as a simple group, 2 as a table group, 3 as a
  // spreadsheet (nil as 1, others nothing); the qualifier is told.
  void HK_group_with_chosen_type(ZQ_Root *answer);
  // NO with an empty selection or when the qualifier refuses; simple
  // groups only are ungrouped at once, tables, spreadsheets and arranged
  // groups after a confirmation; a selection holding no group answers NO.
  virtual uint8_t HK_ungroup_selection();
  // The largest ungroup code of the selection (HK_Ungroup_Code); with a
  // panel and a code above 0 the panel's texts are filled.
  uint32_t HK_ungroup_after_alert(ZQ_Root *panel);
  // Nil or the first button ungroups; the qualifier is told either way.
  void HK_ungroup_after_confirmation(ZQ_Root *answer);
  // The arrow keys' move, through the edit commands. A run of moves with
  // no other edit between them is one history step ("Move" per graphic,
  // "Selection Move" on the layer), recorded before the run's first move.
  virtual void HK_move_selection_by(KOT_Point offset);
  uint8_t HK_size_to_fit();
  // A legend of the page's active layer in the view rectangle of this
  // layer's data rectangle; "Did Not Append Legend" when no graphic of the
  // data layer describes itself (while caution notices show).
  uint8_t HK_make_legend();
  uint8_t HK_make_legend_with_in_rect(ZQ_Root *layer, KOT_Rectangle rect);
  // "Trend" first, then the builder's lines; "Rejected Trends" or "Did Not
  // Append Trends" while caution notices show.
  uint8_t HK_make_trends();
  // A notice's answer: the callback stays the alert's.
  void HK_alert_did_end(ZQ_Root *answer);
  // "Font" per graphic, then "Selection Font"; the qualifier is asked (9).
  uint8_t HK_set_selection_font(ZQ_Root *font);
  // The font to show: the focused graphic's, else the first selected
  // graphic's that has one; nil.
  ZQ_Root *HK_vertex_index_helper_font();
  // The focused graphic's own editing and the focus double click, asked
  // of the qualifier as command 16.
  virtual void HK_edit_selection(ZQ_Root *event);
  virtual void HK_focus_or_defocus();

  // ---- History ----
  // The owner's history position moved by the offset, HK_NO_HISTORY_POSITION
  // when that is no step (nothing recorded, before the first or past the last).
  uint32_t HK_history_index_offset_by(int32_t offset);
  // The owner's step title at a position HK_history_index_offset_by: gave.
  KOF_Widestring *HK_history_title_at_index(uint32_t position);
  // The owner applies the step; a change shows in the inspector, the page
  // redisplays and the document is marked changed.
  uint8_t HK_go_to_history_step_mode(uint32_t position, uint32_t mode);
  // The History menu's name of the same step (the mode: whether the
  // cursor is set).
  uint8_t HK_step_history_to_does_set_cursor(uint32_t position, uint32_t mode) {
    return HK_go_to_history_step_mode(position, mode);
  }
  // The focused graphic's edit part, else the layer's.
  KOT_Graphic_Edit *get_HK_history_owner();
  // The same two on the layer's own history, whatever graphic is focused
  // (the steps of every edit made in the layer and in the graphs it holds).
  uint32_t HK_layer_history_index_offset_by(int32_t offset);
  KOF_Widestring *HK_layer_history_title_at_index(uint32_t position);
  uint8_t HK_go_to_layer_history_step_mode(uint32_t position, uint32_t mode);

 private:
  uint32_t history_index_offset_of(KOT_Graphic_Edit *owner, int32_t offset);
  static KOF_Widestring *history_title_of(KOT_Graphic_Edit *owner, uint32_t position);
  uint8_t go_to_history_step_of(KOT_Graphic_Edit *owner, uint32_t position, uint32_t mode);
  HK_Layer_Edit *layer_edit() const;
  HK_Edit_Commands *edit_commands() const;
  // The alert panel of variant 1 from the page's selector manager.
  KOT_Alert_Selector *alert_panel() const;
  bool shows_caution_notices() const;
  static void fill_alert(KOT_Alert_Selector *alert, const char *title, const char *message, const char *first,
                         const char *second);
  HK_Graphic_List *selection() const;
  HK_Graphic_List *drawn_list() const;
  KOT_Controls_Holder *document() const;
  bool is_palette() const;
  bool qualifiers_in_use() const;
  // The qualifier's say on a command (validation), its consent before it
  // and the notice after it; YES / nothing without a qualifier.
  uint8_t qualifier_validates(uint32_t number) const;
  uint8_t qualifier_allows(uint32_t number) const;
  void qualifier_notice(uint32_t number) const;
  // NO for a palette; the qualifier's validation when qualifiers are in
  // use; else the rule.
  uint8_t available(uint32_t number, uint8_t rule) const;
  uint8_t has_selection() const;
  uint8_t remove_selection(bool cut);
  void present_alert(KOT_Alert_Selector *alert, uint32_t style);
  void show_notice(const char *title, const char *message);
  uint8_t can_order();
  uint8_t can_align();
  uint8_t order(uint32_t kind);
  uint8_t align(uint32_t alignment);
  uint8_t record_layer_step(const char *title, uint32_t type);
  void after_change();
  // What the histories and the selection are after the last arrow-key
  // move (0 before any): the next move continues the run while they are
  // the same.
  uint64_t move_run_mark() const;
  uint64_t last_move_run_mark = 0;
};

extern "C" void HK_layer_commands_class_setup(int32_t mode);

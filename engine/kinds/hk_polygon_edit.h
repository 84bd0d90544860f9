// The polygon kind's edit part and the base of the point-editing edit parts:
// the kind's tool entry, hit tests on vertices, segments and the fill, and
// point editing with the mouse and the arrow keys (move, insert, remove;
// closed ends move together; one "Point Edit" history entry per editing),
// with its status texts and the markers drawn on the points.
#pragma once

#include "engine/parts/hk_graphic_edit.h"

class HK_Fill_Gradient;
class HK_Kind_Descriptor;
class KOG_Float_Point_Array;

// The most points the mouse may edit; more go through the data table.
inline constexpr uint32_t HK_POINT_EDIT_LIMIT = 32768;

// Where point editing stands.
enum HK_Point_Edit_State : uint32_t {
  HK_POINT_EDIT_IDLE = 0,
  HK_POINT_EDIT_RUNNING = 4,
};

class HK_Polygon_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Polygon_Edit)

  HK_Fill_Gradient *fill_gradient = nullptr;  // owned
#include "engine/kinds/hk_point_edit_flag_members.inc"
  int32_t last_point_index = -1;
  // Point editing: running or not, its state, the last hit's kind.
  uint8_t is_point_editing = 0;
  uint32_t point_edit_state = HK_POINT_EDIT_IDLE;
  uint8_t point_was_hit = 0;
  uint8_t fill_was_hit = 0;
  // Insert mode without the Shift key.
  uint8_t adds_and_removes = 0;
  // 1 when a lock is the user's (temporary) one, 0 when it is permanent.
  uint8_t is_unlockable = 1;
  // The picked point and segment (-1 for none).
  int32_t get_HK_picked_point_index() const { return hit_point; }
  // The picked vertex, the row of an inspector's point table (-1 none).
  int32_t get_HK_point_selection_index() const { return get_HK_picked_point_index(); }
  int32_t get_HK_picked_segment_index() const { return hit_segment; }
  // The same two as the data graphics ask any point-editing part for the
  // indices the last hit test found.
  int32_t get_HK_hit_vertex_index() const { return hit_point; }
  int32_t get_HK_hit_segment_index() const { return hit_segment; }

  HK_Polygon_Edit *KOT_init_with_master(ZQ_Root *master) override;

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The base's new graphic, closed, with nine points around an octagon
  // (the first repeated at the end).
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // 1 when the points may be edited with the mouse; else 0 with the
  // reason in `message`.
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  // Vertices (while point editing or always), segments (with a stroke),
  // then the fill (outside point editing).
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // Painting handed over by the draw part: no effects while point editing,
  // then the point markers and the edit highlight.
  void HK_draw_in_context(ZQ_Root *context) override;
  // The view position of the last hit point, else the frame's centre.
  KOT_Point KOT_frame_center(ZQ_Root *object) override;
  // The cursor (from `cursors`, a cursor set; made current and kept as the
  // edit part's cursor) and the status text (replacing `status`) of what
  // the last hit test found; either may be nil.
  void HK_update_point_cursor_status_insert_mode(ZQ_Root *cursors, KOF_String *status, uint8_t insert_mode);
  // One step of point editing: start, end (double click, Escape), mouse
  // down (remove or insert with Shift), drag, arrow keys.
  uint8_t HK_edit_points_with_mouse(ZQ_Root *event) override;
  // In edit mode 2 the event goes to point editing; else a resize that
  // leaves the graphic a dot reports none.
  uint8_t KOT_resize_with_event_record(ZQ_Root *record) override;
  // Moves, removes or inserts one point, keeping closed ends together; a
  // source's data operation (HK_Data_Operation_Protocol) is told of each
  // row so that its own values stay in step.
  void HK_move_point_to(uint32_t index, KOT_Point point);
  void HK_remove_point_at(uint32_t index);
  void HK_insert_point_at(KOT_Point point, uint32_t index);

  KOG_Float_Point_Array *get_HK_view_points_for_editing();
  // A reverse vertex index for the draw part when it has no helper.
  void HK_ensure_vertex_index_helper() override;
  // Outside point editing the base menu; while points are edited the
  // graphic's title (disabled) and "Stop Edit".
  HK_Context_Menu *HK_build_context_menu(ZQ_Root *event) override;

  // fill_gradient.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  HK_Fill_Gradient *get_HK_fill_gradient() const { return fill_gradient; }
  // The last hit's segment and vertex (point) indices, -1 for none.
  int32_t get_HK_segment_index() const { return hit_segment; }
  int32_t get_HK_vertex_index() const { return hit_point; }
  uint8_t get_HK_is_point_editing() const { return is_point_editing; }
  uint8_t get_HK_adds_and_removes() const { return adds_and_removes; }
  uint8_t get_HK_is_unlockable() const { return is_unlockable; }
  void set_HK_is_unlockable(uint8_t v) { is_unlockable = v; }
  void set_HK_adds_and_removes(uint8_t v) { adds_and_removes = v; }

 protected:
  ~HK_Polygon_Edit() override;

 private:
  void set_status_text(KOF_String *status, const char *english, const char *key, int64_t number);
  void record_point_edit();
  void finish_points_change();
  void end_point_editing();
};

extern "C" void HK_polygon_edit_class_setup(int32_t phase);

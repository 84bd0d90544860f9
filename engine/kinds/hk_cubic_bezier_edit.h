// The cubic Bezier kind's edit part: the tool entry, hit tests on nodes,
// handles, segments and the fill, and point editing with the mouse and the
// arrow keys (move nodes and handles, insert a node on a segment, remove a
// node or fold a handle onto its node with Shift; the ends of a closed
// outline move together; one "Edit Points" history entry per run), with
// its status texts, cursors and the markers drawn on nodes and handles.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/kinds/hk_shape.h"

#include <string>

class HK_Kind_Descriptor;
class KOF_String;

// Which handle of a node the last hit test found.
enum HK_Bezier_Handle_Side : uint32_t {
  HK_BEZIER_HANDLE_NONE = 0,
  HK_BEZIER_HANDLE_IN = 1,
  HK_BEZIER_HANDLE_OUT = 2,
};

// The history type of a point-edit run's one entry.
inline constexpr uint32_t HK_BEZIER_EDIT_HISTORY_TYPE = 13;
// Marker styles of the nodes and of the handles while points are edited.
inline constexpr uint32_t HK_BEZIER_NODE_MARKER_STYLE = 2;
inline constexpr uint32_t HK_BEZIER_HANDLE_MARKER_STYLE = 3;

class HK_Cubic_Bezier_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier_Edit)

  uint8_t is_closed = 1;
  uint8_t hits_points_always = 0;
  uint8_t hits_segments = 1;
  uint8_t hits_fill = 1;
  uint8_t can_move_points = 1;
  uint8_t can_remove_points = 1;
  uint8_t can_add_points = 1;
  uint8_t keeps_x = 0;
  uint8_t keeps_y = 0;
  uint8_t clamps_x_to_neighbours = 0;
  uint8_t clamps_y_to_neighbours = 0;
  int32_t hit_segment_index = -1;
  int32_t hit_point_index = -1;
  int32_t hit_handle_index = -1;
  uint32_t hit_handle_side = HK_BEZIER_HANDLE_NONE;
  int32_t anchor_point_index = -1;
  // 1 when a lock is the user's (changeable) one, 0 when it is permanent.
  uint8_t is_unlockable = 1;

  HK_Cubic_Bezier_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The base's new graphic, closed, with the nine nodes of an octagon
  // (the first repeated last), handles on their points.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  // Nodes and handles (while point editing or always), segments (with a
  // stroke), then the fill (outside point editing).
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  // Painting handed over by the draw part: without shadow, clip and
  // gradient while point editing, then node and handle markers and the
  // edit highlight.
  void HK_draw_in_context(ZQ_Root *context) override;
  // The status text (replacing `status` when given) and the cursor (from
  // `cursors`, made current and kept) of what the last hit found.
  void HK_update_point_edit_status_text_shift(ZQ_Root *cursors, KOF_String *status, uint8_t shift);
  // One step of point editing.
  uint8_t HK_edit_points_with_mouse(ZQ_Root *event) override;
  uint8_t KOT_resize_with_event_record(ZQ_Root *record) override;
  // The anchor node's view point, else the frame's centre.
  KOT_Point KOT_frame_center(ZQ_Root *object) override;
  // Outside point editing the base menu; while points are edited the
  // graphic's title (disabled) and "Stop Edit".
  HK_Context_Menu *HK_build_context_menu(ZQ_Root *event) override;

  static KOF_String_List *get_KOF_key_table();

  uint8_t get_HK_is_closed() const { return is_closed; }
  void set_HK_is_closed(uint8_t v) { is_closed = v; }
  uint8_t get_HK_hits_points_always() const { return hits_points_always; }
  void set_HK_hits_points_always(uint8_t v) { hits_points_always = v; }
  uint8_t get_HK_hits_segments() const { return hits_segments; }
  void set_HK_hits_segments(uint8_t v) { hits_segments = v; }
  uint8_t get_HK_hits_fill() const { return hits_fill; }
  void set_HK_hits_fill(uint8_t v) { hits_fill = v; }
  uint8_t get_HK_can_move_points() const { return can_move_points; }
  void set_HK_can_move_points(uint8_t v) { can_move_points = v; }
  uint8_t get_HK_can_remove_points() const { return can_remove_points; }
  void set_HK_can_remove_points(uint8_t v) { can_remove_points = v; }
  uint8_t get_HK_can_add_points() const { return can_add_points; }
  void set_HK_can_add_points(uint8_t v) { can_add_points = v; }
  uint8_t get_HK_keeps_x() const { return keeps_x; }
  void set_HK_keeps_x(uint8_t v) { keeps_x = v; }
  uint8_t get_HK_keeps_y() const { return keeps_y; }
  void set_HK_keeps_y(uint8_t v) { keeps_y = v; }
  uint8_t get_HK_clamps_x_to_neighbours() const { return clamps_x_to_neighbours; }
  void set_HK_clamps_x_to_neighbours(uint8_t v) { clamps_x_to_neighbours = v; }
  uint8_t get_HK_clamps_y_to_neighbours() const { return clamps_y_to_neighbours; }
  void set_HK_clamps_y_to_neighbours(uint8_t v) { clamps_y_to_neighbours = v; }
  int32_t get_HK_hit_segment_index() const { return hit_segment_index; }
  void set_HK_hit_segment_index(int32_t v) { hit_segment_index = v; }
  int32_t get_HK_hit_point_index() const { return hit_point_index; }
  // The hit point as the data graphics ask a point-editing part for it.
  int32_t get_HK_hit_vertex_index() const { return hit_point_index; }
  void set_HK_hit_point_index(int32_t v) { hit_point_index = v; }
  int32_t get_HK_hit_handle_index() const { return hit_handle_index; }
  // The picked indices in the order an inspector's table takes its row
  // from: the segment, the handle, the point (-1 none).
  int32_t get_HK_first_selection_index() const { return get_HK_hit_segment_index(); }
  int32_t get_HK_second_selection_index() const { return get_HK_hit_handle_index(); }
  int32_t get_HK_point_selection_index() const { return get_HK_hit_point_index(); }
  void set_HK_hit_handle_index(int32_t v) { hit_handle_index = v; }
  uint32_t get_HK_hit_handle_side() const { return hit_handle_side; }
  void set_HK_hit_handle_side(uint32_t v) { hit_handle_side = v; }
  uint8_t get_HK_is_unlockable() const { return is_unlockable; }
  void set_HK_is_unlockable(uint8_t v) { is_unlockable = v; }

 private:
  void clear_hits();
  void set_status(KOF_String *status, const std::string &text);
  void record_point_edit();
  void finish_nodes_change();
  // Moves node k's point (its handles with it) or one of its handles to p,
  // keeping closed ends together; answers whether anything moved.
  bool move_hit_to(KOG_Point p, bool snap_node);
  void remove_node(uint32_t k);
  void fold_handle(uint32_t k, uint32_t side);
  void insert_node(uint32_t index, KOG_Point p);
  void end_point_editing();
};

extern "C" void HK_cubic_bezier_edit_class_setup(int32_t phase);

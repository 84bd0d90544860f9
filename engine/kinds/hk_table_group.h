// The table group: a group whose children are the cells of a
// rows-by-columns grid, with a row of column-header cells above and a
// column of row-header cells beside it. Resizing its frame can add or
// remove whole rows and columns (by the grid's resize policy) instead of
// only scaling the cells, and its geometry is always laid out again by the
// grid. The cell list and its grid are the plain group source's.
#pragma once

#include "engine/kinds/hk_group.h"

class HK_Class_Information;
class HK_Graphic_List;

// A change of frame width or height no larger than this leaves the counts.
inline constexpr double HK_TABLE_GROUP_RESIZE_EPSILON = 1e-12;
// The grid's layout kind of a table group.
inline constexpr uint32_t HK_TABLE_GROUP_LAYOUT_KIND = 2;
inline constexpr uint32_t HK_TABLE_GROUP_CELL_CAPACITY = 64;
// The most cells a frame change may give a table: a last cell far narrower
// (flatter) than the change would otherwise ask for millions of copies.
inline constexpr uint64_t HK_TABLE_GROUP_MOST_CELLS = 65536;

enum HK_Table_Resize_Policy : uint32_t {
  HK_TABLE_RESIZE_SCALE = 0,
  HK_TABLE_RESIZE_COLUMNS = 1,
  HK_TABLE_RESIZE_ROWS = 2,
  HK_TABLE_RESIZE_ROWS_AND_COLUMNS = 3,
};

class HK_Table_Group_Source : public HK_Group_Source {
  ZQ_DECLARE_CLASS(HK_Table_Group_Source)

  // The grid arranges the cells (layout kind 2) and measures them.
  HK_Table_Group_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Adds or removes columns and rows by the resize policy, keeping the
  // anchor cell at the frame's left and top edges, then scales the cells.
  void HK_set_frame(KOT_Rectangle frame) override;
  // The grid lays its cells out; the reference rectangle is their union.
  void HK_update_geometry() override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  static KOF_String_List *get_KOF_key_table();

 private:
  // Lays the grid out, recomputes the list and takes its union rectangle.
  void relayout();
  // The cells' frames scaled by (sx, tx) and (sy, ty).
  void scale_cells(double sx, double tx, double sy, double ty);
};

// Draws the column headers, the row headers and the cells, in that order.
// The header lists and their grids are the draw part's own and are made
// again from the source's grid on every pull.
class HK_Table_Group_Draw : public HK_Group_Draw {
  ZQ_DECLARE_CLASS(HK_Table_Group_Draw)

  HK_Graphic_List *column_header_graphics = nullptr;  // owned; owns its cells
  HK_Graphic_List *row_header_graphics = nullptr;     // owned; owns its cells
  // Owned; made on the first pull whose cells have a grid of a loaded class.
  HK_Cell_Grid *column_header_grid = nullptr;
  HK_Cell_Grid *row_header_grid = nullptr;

  HK_Table_Group_Draw *KOT_init_with_master(ZQ_Root *master) override;
  HK_Graphic_List *get_HK_column_header_graphics() const { return column_header_graphics; }
  HK_Graphic_List *get_HK_row_header_graphics() const { return row_header_graphics; }
  // The header lists under the names the grouping command appends by.
  HK_Graphic_List *get_HK_column_header_list() const { return column_header_graphics; }
  HK_Graphic_List *get_HK_row_header_list() const { return row_header_graphics; }
  HK_Cell_Grid *get_HK_column_header_grid() const { return column_header_grid; }
  HK_Cell_Grid *get_HK_row_header_grid() const { return row_header_grid; }
  // Run after every pull; the table group's header cells stay as made.
  virtual void HK_update_header_cells();
  // Cells pull, header cells are made per column and row, then the frame.
  void HK_pull_source_data() override;
  // The cells' union bounds widened by both header lists and the title.
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();
  // After the base keys: the two header lists, then their grids.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Table_Group_Draw() override;
};

// The region of a table group's last hit.
enum HK_Table_Hit_Region : uint32_t {
  HK_TABLE_HIT_NONE = 0,
  HK_TABLE_HIT_CELLS = 1,
  HK_TABLE_HIT_ROW_HEADERS = 3,
  HK_TABLE_HIT_COLUMN_HEADERS = 5,
};

// Hit-tests the cells, the column headers and the row headers in turn.
// The group's hit child index is the hit index within the hit region's
// list; its walk phase is the navigator's cursor over the three lists and
// the title, its iteration index the per-list counter.
class HK_Table_Group_Edit : public HK_Group_Edit {
  ZQ_DECLARE_CLASS(HK_Table_Group_Edit)

  uint32_t hit_region = HK_TABLE_HIT_NONE;
  uint32_t saved_hit_region = HK_TABLE_HIT_NONE;

  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  void KOT_save_hit_results() override;
  // One list from its last graphic to its first; the first hit's index.
  uint8_t HK_hit_test_graphics_context(HK_Graphic_List *list, HK_Hit_Test_Context *context);
  uint8_t HK_hit_test_graphics_tolerance_rect(HK_Graphic_List *list, ZQ_Root *event, KOT_Rectangle query);
  // The list of a hit region (nil for none).
  HK_Graphic_List *HK_graphic_list_of_region(uint32_t region);
  // The saved hit cell's font when a cell was hit, else the first font a
  // cell answers from the last cell to the first.
  ZQ_Root *HK_vertex_index_helper_font() override;
  // The navigator's walk through cells, column headers and row headers.
  KOT_Graphic_Edit *HK_first_child_edit_part_of(HK_Graphic_List *list);
  KOT_Graphic_Edit *HK_next_child_edit_part() override;
  // The font on the saved cell's edit part when a cell was hit, else on
  // every cell's; then the draw part pulls.
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  static int32_t HK_drag_create_style() { return 1; }

  int32_t get_HK_hit_index() const { return hit_child_index; }
  int32_t get_HK_saved_hit_index() const { return saved_child_index; }
  uint32_t get_HK_hit_region() const { return hit_region; }
  void set_HK_hit_region(uint32_t value) { hit_region = value; }
  uint32_t get_HK_saved_hit_region() const { return saved_hit_region; }
  void set_HK_saved_hit_region(uint32_t value) { saved_hit_region = value; }
  // The table inspector's names of the saved hit: its region (5 a column
  // header cell) and index.
  uint32_t get_HK_selection_kind() const { return saved_hit_region; }
  int32_t get_HK_selection_index() const { return saved_child_index; }
  // The same field under the name the table's commands use.
  uint32_t get_HK_saved_hit_part_kind() const { return saved_hit_region; }
  void set_HK_saved_hit_part_kind(uint32_t value) { saved_hit_region = value; }
  // The navigator flags of the edit part (closed, has children).
  uint8_t get_KOT_hides_children() const { return navigator_toggle_state; }
  void set_KOT_hides_children(uint8_t value) { navigator_toggle_state = value; }
  uint8_t get_KOT_navigates_children() const { return has_navigator_toggle; }
  void set_KOT_navigates_children(uint8_t value) { has_navigator_toggle = value; }
  static KOF_String_List *get_KOF_key_table();

 private:
  bool precheck(HK_Hit_Test_Context *context);
  void clear_hit();
};

class HK_Table_Group : public HK_Group {
  ZQ_DECLARE_CLASS(HK_Table_Group)

  static HK_Class_Information *HK_class_information();
  // Base initialisation and container kind 201.
  HK_Table_Group *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // The base move, then the header cells move with the table.
  void KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_table_group_class_setup(int32_t phase);

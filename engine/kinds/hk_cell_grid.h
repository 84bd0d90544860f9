// The cell grid: arranges the graphics of a list (the cells) in rows and
// columns. Cells are kept column by column: with R rows the cell of column
// c and row r is element c·R + r. The grid can grow the list to R·C cells
// with copies of a prototype (or of the last cell) and shrink it, measures
// the widest cell of every column and the tallest of every row, and moves
// every cell into its slot with one of nine alignments per column, keeping
// the anchor cell where it is. It also makes the one-row and one-column
// header grids of a table from the data grid.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Graphic_List;
class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOT_Graphic_Master;

// Where a cell sits in its slot (y grows upwards: top is the larger y).
enum HK_Cell_Alignment : uint32_t {
  HK_CELL_ALIGN_LEFT_TOP = 1,
  HK_CELL_ALIGN_CENTER_TOP = 2,
  HK_CELL_ALIGN_RIGHT_TOP = 3,
  HK_CELL_ALIGN_LEFT_MIDDLE = 4,
  HK_CELL_ALIGN_CENTER_MIDDLE = 5,
  HK_CELL_ALIGN_RIGHT_MIDDLE = 6,
  HK_CELL_ALIGN_LEFT_BOTTOM = 7,
  HK_CELL_ALIGN_CENTER_BOTTOM = 8,
  HK_CELL_ALIGN_RIGHT_BOTTOM = 9,
};

// The arrangement that leaves the cells where they are.
inline constexpr uint32_t HK_CELL_ARRANGEMENT_NONE = 0;

class HK_Cell_Grid : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Cell_Grid)

  HK_Graphic_List *graphic_list = nullptr;    // not owned
  KOT_Graphic_Master *prototype = nullptr;    // owned
  KOT_Index_Pair dimensions{1, 1};            // index_1 rows, index_2 columns
  KOT_Point margin{0, 0};
  KOT_Point inset{0, 0};
  uint32_t arrangement = HK_CELL_ARRANGEMENT_NONE;
  uint8_t measure = 1;
  uint32_t adjust_count = 0;
  KOT_Index_Pair anchor{0, 0};                // index_1 row, index_2 column
  uint8_t rows_downward = 1;
  uint32_t pixel_alignment_mode = 0;
  KOF_Double_Array *column_widths = nullptr;  // owned
  KOF_Double_Array *row_heights = nullptr;    // owned
  KOF_Unsigned_Array *column_alignments = nullptr;  // owned
  KOF_Unsigned_Array *row_alignments = nullptr;     // owned
  // How a table group's frame change resizes the grid (0 scale, 1 columns,
  // 2 rows, 3 both); kept for the owner, not archived.
  uint32_t resize_policy = 0;
  // A table's grid (set by the table views that show one); not archived.
  uint8_t table_type_flag = 0;

  HK_Cell_Grid *HK_init_with_graphic_list(HK_Graphic_List *list);
  HK_Cell_Grid *KOF_init() override;

  HK_Graphic_List *get_HK_graphic_list() const { return graphic_list; }
  void set_HK_graphic_list(HK_Graphic_List *list) { graphic_list = list; }
  KOT_Graphic_Master *get_HK_cell_prototype() const { return prototype; }
  // Stores the prototype; the grid releases it when replaced or freed.
  void set_HK_cell_prototype(KOT_Graphic_Master *graphic);
  KOT_Index_Pair get_HK_cell_dimensions() const { return dimensions; }
  void set_HK_cell_dimensions(KOT_Index_Pair value) { dimensions = value; }
  KOT_Point get_HK_cell_margin() const { return margin; }
  void set_HK_cell_margin(KOT_Point value) { margin = value; }
  KOT_Point get_HK_cell_inset() const { return inset; }
  void set_HK_cell_inset(KOT_Point value) { inset = value; }
  // The arrangement (the label draw part's text alignment by the same name).
  uint32_t get_HK_text_alignment() const { return arrangement; }
  void set_HK_text_alignment(uint32_t value) { arrangement = value; }
  uint8_t get_HK_cell_measure() const { return measure; }
  void set_HK_cell_measure(uint8_t value) { measure = value; }
  uint32_t get_HK_cell_adjust_count() const { return adjust_count; }
  void set_HK_cell_adjust_count(uint32_t value) { adjust_count = value; }
  KOT_Index_Pair get_HK_cell_anchor() const { return anchor; }
  void set_HK_cell_anchor(KOT_Index_Pair value) { anchor = value; }
  uint8_t get_HK_rows_downward() const { return rows_downward; }
  void set_HK_rows_downward(uint8_t value) { rows_downward = value; }
  uint32_t get_HK_cell_pixel_alignment() const { return pixel_alignment_mode; }
  void set_HK_cell_pixel_alignment(uint32_t value) { pixel_alignment_mode = value; }
  // New cells are aligned to pixels (mode 1) or not (0).
  void set_HK_pixel_aligns_cells(uint8_t flag) { pixel_alignment_mode = flag ? 1 : 0; }
  KOF_Double_Array *get_HK_column_widths() const { return column_widths; }
  KOF_Double_Array *get_HK_row_heights() const { return row_heights; }
  KOF_Unsigned_Array *get_HK_column_alignments() const { return column_alignments; }
  KOF_Unsigned_Array *get_HK_row_alignments() const { return row_alignments; }
  uint32_t get_HK_resize_policy() { return resize_policy; }
  void set_HK_resize_policy(uint32_t value) { resize_policy = value; }
  uint8_t get_HK_table_type_flag() const { return table_type_flag; }
  void set_HK_table_type_flag(uint8_t value) { table_type_flag = value; }

  // ---- Arranging ----
  virtual void HK_adjust_cell_count();
  virtual void HK_measure_cells();
  virtual void HK_layout_cells();
  virtual void HK_match_columns_of(HK_Cell_Grid *grid);
  virtual void HK_match_rows_of(HK_Cell_Grid *grid);

  // ---- The settings as the table group, legends and group controls use
  // them (each the field above under the name those callers send) ----
  uint32_t get_HK_row_count() { return dimensions.index_1; }
  uint32_t get_HK_column_count() { return dimensions.index_2; }
  void HK_set_rows_columns(uint32_t rows, uint32_t columns);
  // The column's alignment code; the columns before it without one get 7.
  void HK_align_column_code(uint32_t column, uint32_t code);
  void set_HK_layout_mode(uint32_t mode) { arrangement = mode; }
  uint32_t get_HK_layout_kind() { return arrangement; }
  void set_HK_layout_kind(uint32_t kind) { arrangement = kind; }
  void set_HK_measures_cells(uint8_t flag) { measure = flag; }
  void set_HK_cell_spacing(KOT_Point spacing) { inset = spacing; }
  void set_HK_creates_cells(uint8_t flag) { adjust_count = flag; }
  // (row, column) as dimension and unit.
  KOT_Unsigned_Pair get_HK_anchor();
  void HK_make_column_headers_for(HK_Cell_Grid *grid) { HK_match_columns_of(grid); }
  void HK_make_row_headers_for(HK_Cell_Grid *grid) { HK_match_rows_of(grid); }

  // ---- Archive ----
  static KOF_String_List *get_KOF_key_table();
  // The coder's context object is the graphic list.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Cell_Grid() override;

 private:
  // Makes the list hold exactly `count` cells (copies of the template when
  // growing, releasing the surplus when shrinking); answers the count.
  uint32_t make_cell_count(uint32_t count);
  uint32_t cell_count() const;
  void apply_pixel_alignment(uint32_t count);
  void ensure_arrays();
};

extern "C" void HK_cell_grid_class_setup(int32_t phase);

// The table group cells: the companion of a data table's draw part that
// writes the header cells' texts (the column header row above the body and
// the row header column beside it) and sets the background colours of body
// cells for the highlighting the data table's edit part draws. It never
// moves a cell; placing them is the cell grids' work.
//
// Every cell is a group whose child 0 is the background shape and whose
// child 1 is a label. Body cells are numbered column after column: with R
// shown rows the cell of shown row r and shown column c is c * R + r.
// Header cell i stands for table column (row) first_shown + i.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Color_Value;
class KOT_Graphic_Master;
class KOT_Graphic_Draw;
class ZQ_Root;

// Header modes: what a header cell shows.
enum HK_Table_Header_Mode : uint32_t {
  HK_TABLE_HEADER_EMPTY = 0,
  HK_TABLE_HEADER_UNCHANGED = 1,
  HK_TABLE_HEADER_NUMBER = 2,
  HK_TABLE_HEADER_PREFIXED_NUMBER = 3,
  HK_TABLE_HEADER_CUSTOM_LABEL = 4,
  HK_TABLE_HEADER_TITLE = 5,
};

// The character width kinds handed to a label (3: four bytes a character,
// 0: detect).
inline constexpr uint32_t HK_TABLE_TEXT_WIDTH_WIDE = 3;
inline constexpr uint32_t HK_TABLE_TEXT_WIDTH_DETECT = 0;

class HK_Table_Group_Cells : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Table_Group_Cells)

  KOF_Unsigned_Array *column_header_modes = nullptr;  // owned
  KOF_Widestring *column_header_prefix = nullptr;     // owned
  KOF_Widestring_List *column_header_labels = nullptr;  // owned
  uint32_t column_header_default_mode = HK_TABLE_HEADER_TITLE;
  int32_t column_header_first_number = 1;
  KOF_Widestring_List *row_header_labels = nullptr;  // owned
  KOF_Widestring *row_header_prefix = nullptr;       // owned
  KOF_Unsigned_Array *row_header_modes = nullptr;    // owned
  uint32_t row_header_default_mode = HK_TABLE_HEADER_TITLE;
  int32_t row_header_first_number = 1;
  uint32_t marked_row = 0xFFFFFFFFu;
  uint32_t marked_column = 0xFFFFFFFFu;
  KOT_Graphic_Master *master = nullptr;  // not retained
  ZQ_Root *bounds_part = nullptr;        // not retained
  ZQ_Root *source_part = nullptr;        // not retained: the data table's source
  KOT_Graphic_Draw *owner = nullptr;     // not retained: the data table's draw part

  HK_Table_Group_Cells *KOF_init() override;
  HK_Table_Group_Cells *HK_init_with_owner(KOT_Graphic_Draw *draw);
  void HK_bind_to_owner(KOT_Graphic_Draw *draw);

  // Writes every header cell's text by its side's mode; the owner is not
  // redrawn.
  void HK_refresh_header_texts();

  // ---- Colouring body cells (the background's fill colour) ----
  void HK_color_grid_column_with(uint32_t column, KOT_Color_Value *color);
  void HK_color_grid_row_with(uint32_t row, KOT_Color_Value *color);
  void HK_color_cell_with(uint32_t cell, KOT_Color_Value *color);
  // The block between two shown cells (index_1 row, index_2 column), both
  // corners included, in either order.
  void HK_color_range_from_to_with(KOT_Index_Pair from, KOT_Index_Pair to, KOT_Color_Value *color);
  void HK_color_all_cells(KOT_Color_Value *color);

  // ---- Accessors (no copying; the setters neither retain nor release) ----
  KOF_Unsigned_Array *get_HK_column_header_modes() const { return column_header_modes; }
  void set_HK_column_header_modes(KOF_Unsigned_Array *value) { column_header_modes = value; }
  KOF_Widestring *get_HK_column_header_prefix() const { return column_header_prefix; }
  void set_HK_column_header_prefix(KOF_Widestring *value) { column_header_prefix = value; }
  KOF_Widestring_List *get_HK_column_header_labels() const { return column_header_labels; }
  void set_HK_column_header_labels(KOF_Widestring_List *value) { column_header_labels = value; }
  uint32_t get_HK_column_header_default_mode() const { return column_header_default_mode; }
  void set_HK_column_header_default_mode(uint32_t value) { column_header_default_mode = value; }
  int32_t get_HK_column_header_first_number() const { return column_header_first_number; }
  void set_HK_column_header_first_number(int32_t value) { column_header_first_number = value; }
  KOF_Unsigned_Array *get_HK_row_header_modes() const { return row_header_modes; }
  void set_HK_row_header_modes(KOF_Unsigned_Array *value) { row_header_modes = value; }
  KOF_Widestring *get_HK_row_header_prefix() const { return row_header_prefix; }
  void set_HK_row_header_prefix(KOF_Widestring *value) { row_header_prefix = value; }
  KOF_Widestring_List *get_HK_row_header_labels() const { return row_header_labels; }
  void set_HK_row_header_labels(KOF_Widestring_List *value) { row_header_labels = value; }
  uint32_t get_HK_row_header_default_mode() const { return row_header_default_mode; }
  void set_HK_row_header_default_mode(uint32_t value) { row_header_default_mode = value; }
  int32_t get_HK_row_header_first_number() const { return row_header_first_number; }
  void set_HK_row_header_first_number(int32_t value) { row_header_first_number = value; }
  uint32_t get_HK_marked_row() const { return marked_row; }
  void set_HK_marked_row(uint32_t value) { marked_row = value; }
  uint32_t get_HK_marked_column() const { return marked_column; }
  void set_HK_marked_column(uint32_t value) { marked_column = value; }
  KOT_Graphic_Draw *get_HK_owner() const { return owner; }

 protected:
  ~HK_Table_Group_Cells() override;

 private:
  void refresh_side(bool columns);
  // The body grid's size (rows, columns) and its cell list's cell i.
  KOT_Index_Pair body_size() const;
  KOT_Graphic_Master *body_cell(uint32_t cell) const;
  void color_body_cell(uint32_t cell, KOT_Color_Value *color) const;
};

// The label graphic (child 1) and the background graphic (child 0) of a
// table cell; nil when the cell is not shaped so.
KOT_Graphic_Master *HK_table_cell_label(KOT_Graphic_Master *cell);
KOT_Graphic_Master *HK_table_cell_background(KOT_Graphic_Master *cell);
// The text of a cell's label (nil without one).
KOF_Widestring *HK_table_cell_text(KOT_Graphic_Master *cell);
// Measures the label's text with the width kind and pulls its draw part.
void HK_table_cell_text_did_change(KOT_Graphic_Master *cell, uint32_t width_kind);

extern "C" void HK_table_group_cells_class_setup(int32_t phase);

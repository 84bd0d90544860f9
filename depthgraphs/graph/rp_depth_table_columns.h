// Table columns of 3-D points as text: the table text coder reads and
// writes columns of 3-D points in the 3-D scatter's point text ("x y z" a
// point, blanks and line feeds between numbers) and leaves every other
// column type to the table's own text forms.
#pragma once

#include "engine/tables/hk_table_data_text.h"

#include <cstdint>

class KOF_String;

class RP_Table3D_Columns : public HK_Table_Data_Text {
  ZQ_DECLARE_CLASS(RP_Table3D_Columns)

  // A 3-D column (by the column type source when there is one) becomes
  // the points of the text; then the graphic recomputes.
  void HK_read_column_text_at_index(KOF_String *text, uint32_t column);
  // The points of the text fill one row from the current column to the
  // right, the row being the current row plus the offset.
  void HK_paste_text_at_row_offset_type(KOF_String *text, uint32_t row_offset, uint32_t type);
  // The points of the text spread over `columns` columns of `rows` rows
  // (rows 0: as many as the points fill); 0 columns with 0 rows is refused
  // with a report. 1 when done.
  uint8_t HK_read_text_type_columns_rows_transpose(KOF_String *text, uint32_t type, uint32_t columns,
                                                   uint32_t rows, uint8_t transpose);
  // Appends the column's text.
  void HK_write_column_at_index_to_text(uint32_t column, KOF_String *text);

 protected:
  // The table's current cell: the bound source part's current column and
  // row (answered by name), 0 where it answers nothing.
  virtual uint32_t current_column();
  virtual uint32_t current_row();
};

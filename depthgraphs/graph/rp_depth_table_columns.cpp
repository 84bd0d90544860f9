/*
 * Moves columns of 3-D points between a table and plain point text, and passes every other column
 * type to the inherited text coder. The reading methods share one path: the scatter's text reader
 * fills a point array, each target column is first changed to the 3-D type, and then the points go
 * into it. Column reading parses straight into the column's own array; row pasting and block
 * reading parse into a temporary array, because one text there feeds several columns. The current
 * cell comes from the source part, asked by name, and decides where a paste begins.
 */
#include "depthgraphs/graph/rp_depth_table_columns.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "engine/tables/hk_table_data.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>

namespace {

// The 3-D text form is the scatter's plain one.
constexpr uint32_t k_columns_text_mode = 1;
// A whole column: no first and no last row.
constexpr uint64_t k_columns_whole = HK_table_range(0xFFFFFFFFu, 0xFFFFFFFFu);

KOG_Point3D_Array *columns_new_points() {
  return static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init());
}

KOG_Point3D_Array *columns_points_at(HK_Table_Data_Source *table, uint32_t column) {
  return table ? dynamic_cast<KOG_Point3D_Array *>(table->HK_column_array_at_index(column)) : nullptr;
}

}  // namespace

uint32_t RP_Table3D_Columns::current_column() {
  uint32_t value = 0;
  KOT_send_for(source_part, "get_HK_current_column", 'I', &value);
  return value;
}

uint32_t RP_Table3D_Columns::current_row() {
  uint32_t value = 0;
  KOT_send_for(source_part, "get_HK_current_row", 'I', &value);
  return value;
}

void RP_Table3D_Columns::HK_read_column_text_at_index(KOF_String *text, uint32_t column) {
  if (column_type(column) != HK_COLUMN_TYPE_POINT3D) {
    HK_decode_column_from_at_index_rows(text, column, k_columns_whole);
    return;
  }
  HK_Table_Data_Source *table = get_HK_table();
  if (!table) return;
  // The type change has to come before the array is fetched: columns_points_at casts to the 3-D
  // array and gives null for a column of another kind, and the text would then go nowhere.
  table->HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_POINT3D, 1);
  if (KOG_Point3D_Array *points = columns_points_at(table, column))
    RP_Scatter3D_Data::RP_read_points_from_text_into_mode(text, points, k_columns_text_mode);
  refresh_graphic();
}

void RP_Table3D_Columns::HK_paste_text_at_row_offset_type(KOF_String *text, uint32_t row_offset, uint32_t type) {
  // With current row 4 and an offset of 2 the paste fills row 6; the column is not offset.
  const uint32_t row = current_row() + row_offset;
  if (type != HK_COLUMN_TYPE_POINT3D) {
    HK_decode_row_from_at_index_type(text, row, type);
    return;
  }
  HK_Table_Data_Source *table = get_HK_table();
  if (!table) return;
  ZQ_Ref<KOG_Point3D_Array> points(columns_new_points());
  RP_Scatter3D_Data::RP_read_points_from_text_into_mode(text, points.get(), k_columns_text_mode);
  uint32_t column = current_column();
  // Each point takes one cell to the right in the same row. Three points pasted at column 2 land
  // in columns 2, 3 and 4, and each of them is turned into a 3-D column on the way.
  for (uint32_t i = 0; i < points->count; ++i, ++column) {
    const KOG_Point3D p = points->elements[i];
    table->HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_POINT3D, 1);
    table->HK_replace_element_at_with_point3d(HK_table_index(column, row), KOT_Point_3D{p.x, p.y, p.z});
  }
  refresh_graphic();
}

uint8_t RP_Table3D_Columns::HK_read_text_type_columns_rows_transpose(KOF_String *text, uint32_t type, uint32_t columns,
                                                                     uint32_t rows, uint8_t transpose) {
  if (type != HK_COLUMN_TYPE_POINT3D)
    return HK_decode_values_from_type_columns_rows_row_order(text, type, columns, rows, transpose) ? 1 : 0;
  if (columns == 0 && rows == 0) {
    // The row count is derived from the column count: without columns
    // there is nothing to divide by.
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_read_text:type:columns:rows:transpose:"), this,
        KOF_note("Pass at least one column when the row count is to be derived."));
    return 0;
  }
  HK_Table_Data_Source *table = get_HK_table();
  ZQ_Ref<KOG_Point3D_Array> points(columns_new_points());
  RP_Scatter3D_Data::RP_read_points_from_text_into_mode(text, points.get(), k_columns_text_mode);
  const uint32_t n = points->count;
  // A single column takes all the points of the text: a row count passed in is overwritten, and
  // there is nothing to transpose.
  if (columns == 1) {
    rows = n;
  } else {
    // Ten points over 3 columns give 3 rows, so 9 cells are wanted and the tenth point is cut off.
    // With 4 rows asked for, 12 are wanted and two points at the origin are appended.
    if (rows == 0) rows = n / columns;
    // The product is taken in 64 bits so that a large request such as 65536 by 65536 is seen as
    // too big and answered with 0 before a column is changed.
    const uint64_t cells = uint64_t{rows} * columns;
    if (cells > 0xFFFFFFFFu) return 0;
    const uint32_t wanted = static_cast<uint32_t>(cells);
    if (wanted <= n) {
      points->KOF_resize_to_length(wanted);
    } else {
      points->KOF_ensure_capacity(wanted);
      while (points->count < wanted) points->KOG_append_point3d(KOG_Point3D{0, 0, 0});
    }
    // Transposing waits until the array holds exactly rows times columns points, the shape it is
    // told to work on.
    if (transpose == 1 && rows > 0 && columns > 0) points->KOF_transpose_rows_columns(rows, columns);
    // No columns but a given row count gives zero cells, so the call ends here with 1 and the
    // table as it was.
    if (columns == 0) return 1;
  }
  if (!table) return 1;
  for (uint32_t k = 0; k < columns; ++k) {
    table->HK_modify_column_to_type_with(k, HK_COLUMN_TYPE_POINT3D, 1);
    // Column k owns the run of points from k * rows up to, not including, this index: with 3 rows,
    // column 1 takes points 3 to 5.
    const uint64_t last = uint64_t{k} * rows + rows;  // one past
    // Two points over three columns make 0 rows; the columns still become 3-D columns, but their
    // contents are not replaced.
    if (rows == 0 || last > points->count) continue;
    if (KOG_Point3D_Array *column = columns_points_at(table, k))
      column->KOG_set_point3ds_count_capacity(points->elements + uint64_t{k} * rows, rows, rows);
  }
  return 1;
}

void RP_Table3D_Columns::HK_write_column_at_index_to_text(uint32_t column, KOF_String *text) {
  HK_Table_Data_Source *table = get_HK_table();
  if (!table || table->HK_column_type_at_index(column) != HK_COLUMN_TYPE_POINT3D) {
    HK_encode_column_at_index_into(column, text);
    return;
  }
  RP_Scatter3D_Data::RP_write_points_to_text_mode(columns_points_at(table, column), text, k_columns_text_mode);
}

ZQ_DEFINE_CLASS(RP_Table3D_Columns, HK_Table_Data_Text, {}, {})

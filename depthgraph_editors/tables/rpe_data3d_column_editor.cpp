/*
 * Presents the points of a 3-D scatter as an editable table, either one column of whole points or
 * three columns of x, y and z, over the same array. HKE_attach_source fetches that array; while
 * there is none, the table is empty and edits change no data. Typed text goes through
 * HK_decode_string_into_element_at, numeric values are written directly, and both can lengthen the
 * array. Blank coordinates are stored as NaN. Removing a cell in the first column only marks its
 * row, and HK_end_access deletes marked rows when an edit access ends.
 */
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "editors/data/hke_data_table_support.h"
#include "editors/framework/hke_graphic_editor.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"

#include <cstring>
#include <limits>
#include <utility>

ZQ_DEFINE_CLASS(RPE_Data3D_Column_Editor, HKE_Editor_Table_Source, {}, {})

namespace {

// NaN compares unequal to everything, itself included, so a test for a blank coordinate cannot use
// ==.
constexpr double k_rpe_cells_nan = std::numeric_limits<double>::quiet_NaN();
constexpr KOG_Point3D k_rpe_cells_missing = {k_rpe_cells_nan, k_rpe_cells_nan, k_rpe_cells_nan};
// The code compares only with the columns value, so any other layout number behaves as the point
// layout.
constexpr uint32_t k_rpe_layout_point = 1;
constexpr uint32_t k_rpe_layout_columns = 2;

// The order matters: entry 0 serves the point layout, entries 1 to 3 are reached as column + 1,
// and entry 4 is the fallback for any further column.
const char *const k_rpe_cells_prompts[] = {
    "Click To Enter\n3D Point (X Y Z Values)", "Click To Enter X Value", "Click To Enter Y Value",
    "Click To Enter Z Value", "Click To Enter Value",
};

// Runs at class setup and again in every KOF_init, so the same prompts are requested repeatedly.
void rpe_cells_make_prompts() {
  for (const char *prompt : k_rpe_cells_prompts) HKE_data_shared_prompt(prompt);
}

// The units of the inspector's perspective mapping ({0, 0} each without one).
void rpe_cells_mapping_units(ZQ_Root *editor, KOF_Unit units[3]) {
  units[0] = units[1] = units[2] = KOF_Unit{0, 0};
  // A null editor, an editor of another kind and a mapping of another kind all end as a null
  // mapping, leaving the zero units set above.
  auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor);
  auto *mapping = inspector ? dynamic_cast<RP_Perspective_Mapping *>(inspector->get_HKE_coordinate_mapping()) : nullptr;
  if (!mapping) return;
  units[0] = mapping->get_RP_x_unit();
  units[1] = mapping->get_RP_y_unit();
  units[2] = mapping->get_RP_z_unit();
}

// Returns a reference so that callers can read or assign through it. Every column above 1 selects
// z, so callers must check the range first; column 7 would also give z.
double &rpe_cells_coordinate(KOG_Point3D &p, uint32_t column) { return column == 0 ? p.x : column == 1 ? p.y : p.z; }

}  // namespace

RPE_Data3D_Column_Editor *RPE_Data3D_Column_Editor::KOF_init() {
  rpe_cells_make_prompts();
  HKE_Editor_Table_Source::KOF_init();
  // Set after the base initialiser, so this layout is the one that stands.
  set_HK_column_layout(k_rpe_layout_point);
  points = nullptr;
  return this;
}

// A null source or one of another kind leaves points null, which the other methods treat as an
// empty table.
void RPE_Data3D_Column_Editor::HKE_attach_source(ZQ_Root *source) {
  HKE_Editor_Table_Source::HKE_attach_source(source);
  auto *scatter = dynamic_cast<RP_Scatter3D_Source *>(source);
  points = scatter ? scatter->get_RP_points() : nullptr;
}

uint32_t RPE_Data3D_Column_Editor::column_count() { return get_HK_column_layout() == k_rpe_layout_columns ? 3 : 1; }
uint32_t RPE_Data3D_Column_Editor::point_count() const { return points ? points->count : 0; }

uint32_t RPE_Data3D_Column_Editor::get_HK_indigenous_column_type() {
  return get_HK_column_layout() == k_rpe_layout_columns ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_POINT3D;
}

uint32_t RPE_Data3D_Column_Editor::HK_column_type_at_index(uint32_t) {
  return get_HK_column_layout() == k_rpe_layout_columns ? HK_COLUMN_TYPE_ELEMENTAL_NUMBER
                                                        : HK_COLUMN_TYPE_ELEMENTAL_POINT3D;
}

// Packs counts, not last positions, into one index: five points in the columns layout give column
// 3 and row 5. An empty table gives plain 0.
uint64_t RPE_Data3D_Column_Editor::get_HK_minimum_table_length() {
  const uint32_t n = point_count();
  return n > 0 ? HK_table_index(column_count(), n) : 0;
}

// The row part is the no-index marker instead of a limit; the row ceiling is checked when rows are
// added.
uint64_t RPE_Data3D_Column_Editor::get_HK_maximum_table_length() {
  return HK_table_index(column_count(), HK_TABLE_NO_INDEX);
}

uint32_t RPE_Data3D_Column_Editor::HK_number_of_elements_in_column(uint32_t column) {
  return column < column_count() ? point_count() : 0;
}

void RPE_Data3D_Column_Editor::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  KOF_Unit units[3];
  rpe_cells_mapping_units(editor, units);
  if (get_HK_column_layout() != k_rpe_layout_columns) {
    HKE_data_copy_utf8(title, "3D Points");
    // One nonzero unit code is enough to open the parentheses. All three units are then passed on,
    // separated by commas, so that position tells the axis.
    if (units[0].code != 0 || units[1].code != 0 || units[2].code != 0) {
      title->KOF_append_characters_length(" (", 2);
      for (uint32_t axis = 0; axis < 3; ++axis) {
        if (axis > 0) title->KOF_append_characters_length(",", 1);
        HKE_data_append_unit_symbol(title, editor, units[axis]);
      }
      title->KOF_append_characters_length(")", 1);
    }
    return;
  }
  static const char *const k_titles[] = {"X Values", "Y Values", "Z Values"};
  // This check must come before the lookups below, since k_titles and units hold three entries
  // each.
  if (column > 2) {
    HKE_data_copy_utf8(title, "Empty");
    return;
  }
  HKE_data_copy_utf8(title, k_titles[column]);
  if (units[column].code != 0) {
    title->KOF_append_characters_length(" (", 2);
    HKE_data_append_unit_symbol(title, editor, units[column]);
    title->KOF_append_characters_length(")", 1);
  }
}

void RPE_Data3D_Column_Editor::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index);
  const char *prompt = k_rpe_cells_prompts[0];
  if (get_HK_column_layout() == k_rpe_layout_columns) prompt = k_rpe_cells_prompts[column < 3 ? column + 1 : 4];
  HKE_data_copy_prompt(text, prompt);
}

// Writes the cell's text and returns false for a cell outside the table or a buffer under 128
// bytes. Whole points are written in the x, y, z order that the decoder reads.
bool RPE_Data3D_Column_Editor::cell_text(uint64_t index, char *buffer, uint32_t size) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= point_count() || size < 128) return false;
  // A copy, because rpe_cells_coordinate needs a modifiable reference and reading must not touch
  // the array.
  KOG_Point3D p = points->elements[row];
  if (get_HK_column_layout() == k_rpe_layout_columns) {
    QC_pretty_format_double(buffer, rpe_cells_coordinate(p, column));
    return true;
  }
  char *end = buffer;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    if (axis > 0) *end++ = ' ';
    QC_pretty_format_double(end, rpe_cells_coordinate(p, axis));
    // Moves to the terminating null, which the next space overwrites. If x takes three characters,
    // the space goes to offset 3 and y starts at offset 4.
    end += std::strlen(end);
  }
  return true;
}

void RPE_Data3D_Column_Editor::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  char buffer[256];
  if (!cell_text(index, buffer, sizeof buffer)) {
    // A cell without text empties the caller's string, so no text from an earlier cell remains.
    text->KOF_truncate_to_length(0);
    return;
  }
  text->KOF_ensure_capacity_for_more(1024);
  text->KOF_copy_characters_length(buffer, static_cast<uint32_t>(std::strlen(buffer)));
}

void RPE_Data3D_Column_Editor::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  char buffer[256];
  if (!cell_text(index, buffer, sizeof buffer)) {
    text->KOF_truncate_to_length(0);
    return;
  }
  text->KOF_set_from_utf8(buffer);
}

// Makes sure the row exists and returns true only then. With 3 points and row 5 it adds 3 points
// and fills rows 3 to 5. The caller chooses the fill for the new coordinates.
bool RPE_Data3D_Column_Editor::grow_to_row(uint32_t row, double fill) {
  if (!points) return false;
  const uint32_t n = point_count();
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  points->KOF_increase_length_by(row + 1 - n);
  // Confirms that the array really grew before anything is written to the new rows.
  if (points->count != row + 1) return false;
  points->KOG_point3d_array_fill_range_with(KOF_make_range(n, row), KOG_Point3D{fill, fill, fill});
  return true;
}

// A row equal to the count appends; a row beyond it is ignored.
void RPE_Data3D_Column_Editor::insert_nan_points(uint32_t insert_count, uint32_t row) {
  if (!points || insert_count == 0 || row > point_count()) return;
  // The sum is formed in 64 bits because it could wrap in 32: 10 + 4294967295 would become 9 and
  // pass the check.
  if (static_cast<uint64_t>(point_count()) + insert_count > HKE_DATA_MAXIMUM_ROWS) {
    // The result is dropped because the insertion is abandoned either way; only the call's side
    // effect counts.
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  if (insert_count == 1) {
    points->KOG_insert_point3d_at_index(k_rpe_cells_missing, row);
    return;
  }
  ZQ_Ref<KOG_Point3D_Array> block((new KOG_Point3D_Array)->KOF_init_with_capacity(insert_count));
  block->KOF_increase_length_by(insert_count);
  // The block is completed before points is touched, so a failed allocation of length leaves the
  // table unchanged.
  if (block->count != insert_count) return;
  block->KOG_point3d_array_fill_range_with(KOF_make_range(0, insert_count - 1), k_rpe_cells_missing);
  points->KOG_point3d_array_insert_array_at(block.get(), row);
}

// The columns are views of one point array, so creating or converting a single column is refused,
// as are unsigned and 2-D point values.
KOF_Collection *RPE_Data3D_Column_Editor::HK_new_column_for_type(uint32_t) {
  HKE_data_refuse_nonconforming("HK_new_column_for_type:", this);
  return nullptr;
}

uint32_t RPE_Data3D_Column_Editor::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  HKE_data_refuse_nonconforming("HK_modify_column:to_type:with:", this);
  return 0;
}

void RPE_Data3D_Column_Editor::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  HKE_data_refuse_nonconforming("HK_replace_element_at:with_unsigned:", this);
}

void RPE_Data3D_Column_Editor::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  HKE_data_refuse_nonconforming("HK_replace_element_at:with_point:", this);
}

void RPE_Data3D_Column_Editor::HK_replace_element_at_with_double(uint64_t index, double value) {
  if (get_HK_column_layout() != k_rpe_layout_columns) {
    HKE_data_refuse_nonconforming("HK_replace_element_at:with_double:", this);
    return;
  }
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  // New rows are filled with 0, not NaN. Writing 7 to column 1 just past the end stores (0, 7, 0).
  if (column > 2 || !grow_to_row(row, 0.0)) return;
  rpe_cells_coordinate(points->elements[row], column) = value;
}

// Does not look at the layout: in the columns layout too, an index in column 0 replaces all three
// coordinates.
void RPE_Data3D_Column_Editor::HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column != 0 || !grow_to_row(row, k_rpe_cells_nan)) return;
  points->elements[row] = KOG_Point3D{point.x, point.y, point.z};
}

void RPE_Data3D_Column_Editor::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (HK_table_index_column(index) < column_count()) HK_decode_string_into_element_at(text, index);
}

void RPE_Data3D_Column_Editor::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) >= column_count()) return;
  // Null is handed on as null and not as an empty string, because the decoder treats the two
  // differently.
  if (!text) {
    HK_decode_string_into_element_at(nullptr, index);
    return;
  }
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  HKE_data_encode_wide_text(this, text, utf8.get());
  HK_decode_string_into_element_at(utf8.get(), index);
}

// Returns how far the text was read, or 0 when no value was stored. Zero does not mean that
// nothing changed, since blanking a cell or marking a row also returns 0.
uint32_t RPE_Data3D_Column_Editor::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || !points) return 0;
  const bool columns = get_HK_column_layout() == k_rpe_layout_columns;
  const uint32_t n = point_count();
  if (!text || text->length == 0) {
    if (row >= n) return 0;
    KOG_Point3D &p = points->elements[row];
    // Empty text blanks the cell and keeps the row. Null text is a removal: in column 0 it marks
    // the whole row, in other columns it blanks the coordinate.
    if (text) {
      if (columns) rpe_cells_coordinate(p, column) = k_rpe_cells_nan;
      else p = k_rpe_cells_missing;
    } else if (column == 0) {
      HKE_mark_pending_row(row);
    } else {
      rpe_cells_coordinate(p, column) = k_rpe_cells_nan;
    }
    return 0;
  }
  // The number readers look at a bounded run of characters only.
  const char *characters = text->characters;
  const uint32_t length = text->length;
  // Parsing fills this local point, so text that fails partway, such as "1 2" in the point layout,
  // leaves the array as it was.
  KOG_Point3D p = k_rpe_cells_missing;
  uint32_t used = 0;
  if (!columns) {
    used = HKE_data_parse_number(characters, length, &p.x);
    if (used == 0) return 0;
    used = HKE_data_parse_next_number(characters, length, used, &p.y);
    if (used == 0) return 0;
    used = HKE_data_parse_next_number(characters, length, used, &p.z);
    if (used == 0) return 0;
  } else {
    // Starts from the stored point so the other two coordinates survive: typing 9 into column 1 of
    // (1, 2, 3) gives (1, 9, 3). In a new row they stay NaN.
    if (row < n) p = points->elements[row];
    double value = 0;
    used = HKE_data_parse_number(characters, length, &value);
    if (used == 0) return 0;
    rpe_cells_coordinate(p, column) = value;
  }
  // The row just past the end is appended. Any later row goes through grow_to_row, which fills the
  // gap: with 4 points and row 6, rows 4 and 5 become NaN points.
  if (row == n) {
    if (!HKE_data_row_is_writable(this, row)) return 0;
    KOG_point3d_array_append(points, p);
    if (points->count != n + 1) return 0;
  } else {
    if (!grow_to_row(row, k_rpe_cells_nan)) return 0;
    points->elements[row] = p;
  }
  return used;
}

// Inserts whole points in either layout, so the column is only checked for range.
void RPE_Data3D_Column_Editor::HK_insert_elements_at(uint32_t insert_count, uint64_t index) {
  if (HK_table_index_column(index) < column_count()) insert_nan_points(insert_count, HK_table_index_row(index));
}

void RPE_Data3D_Column_Editor::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second || !points) return;
  const uint32_t a_row = HK_table_index_row(first), b_row = HK_table_index_row(second);
  // Only rows can be exchanged: at least one index must carry the no-index marker as its column.
  // Two ordinary cells are left alone.
  if (HK_table_index_column(first) != HK_TABLE_NO_INDEX && HK_table_index_column(second) != HK_TABLE_NO_INDEX) return;
  if (a_row == HK_TABLE_NO_INDEX || b_row == HK_TABLE_NO_INDEX) return;
  // Growing to the larger row makes both rows exist before the swap.
  if (!grow_to_row(a_row > b_row ? a_row : b_row, k_rpe_cells_nan)) return;
  std::swap(points->elements[a_row], points->elements[b_row]);
}

void RPE_Data3D_Column_Editor::HK_clear_data(uint32_t kind) {
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && points) points->KOF_truncate_to_length(0);
}

void RPE_Data3D_Column_Editor::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (!points || (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY)) return;
  if (get_HK_column_layout() != k_rpe_layout_columns) {
    points->KOF_truncate_to_length(0);
    return;
  }
  if (column > 2) return;
  // Blanks the coordinate and keeps every point, because removing points would also lose the other
  // two columns.
  for (uint32_t i = 0; i < point_count(); ++i) rpe_cells_coordinate(points->elements[i], column) = k_rpe_cells_nan;
}

void RPE_Data3D_Column_Editor::HK_clear_element_at(uint32_t kind, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= point_count()) return;
  KOG_Point3D &p = points->elements[row];
  if (kind == HK_TABLE_CHANGE_INSERT) {
    // Inserting may move the elements, so p must not be used after this call.
    insert_nan_points(1, row);
  } else if (column > 0) {
    if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) rpe_cells_coordinate(p, column) = k_rpe_cells_nan;
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // Marking instead of removing keeps the row numbers stable for the rest of the edit.
    HKE_mark_pending_row(row);
  } else if (kind == HK_TABLE_CHANGE_EMPTY) {
    if (get_HK_column_layout() == k_rpe_layout_columns) p.x = k_rpe_cells_nan;
    else p = k_rpe_cells_missing;
  }
}

// Unlike removal through a cell, removing a row takes effect at once, and later rows move up by
// one.
void RPE_Data3D_Column_Editor::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= point_count()) return;
  if (kind == HK_TABLE_CHANGE_REMOVE) points->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) points->elements[row] = k_rpe_cells_missing;
  else if (kind == HK_TABLE_CHANGE_INSERT) insert_nan_points(1, row);
}

void RPE_Data3D_Column_Editor::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT && points) {
    const uint32_t n = point_count();
    // Highest first, so that a removal does not shift rows still waiting. With rows 2 and 5
    // marked, removing 2 first would move row 5 to 4 and the wrong point would go.
    for (uint32_t row : marked_rows_highest_first())
      if (row < n) points->KOF_remove_element_at_index(row);
  }
  HKE_Editor_Table_Source::HK_end_access(access);
}

extern "C" void RPE_data3d_column_editor_class_setup(int32_t mode) {
  // Other modes do nothing here.
  if (mode == 1) rpe_cells_make_prompts();
}

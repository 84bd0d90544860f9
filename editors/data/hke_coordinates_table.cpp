/*
 * Presents a curve's segment array as an editable grid whose cells hold whole points or single
 * coordinates, depending on the column layout. HKE_attach_source asks the source for the array;
 * with no array the table has no rows. Each table index splits into a column, which picks a part
 * of the segment through two reference helpers, and a row, which picks the segment. Typed text is
 * parsed before the array is touched, and writes past the end first grow the array with NaN
 * segments. Rows to delete are only marked during an edit and taken out in HK_end_access.
 */
#include "editors/data/hke_coordinates_table.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_data_table_support.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Coordinates_Table, HKE_Editor_Table_Source, {}, {})

namespace {

// NaN stands for a coordinate that has no value yet. It compares unequal even to itself, so code
// that looks for such cells must use a NaN test and not ==.
constexpr double k_curve_nan = std::numeric_limits<double>::quiet_NaN();
constexpr KOG_Bezier_Segment k_curve_nan_segment = {{k_curve_nan, k_curve_nan}, {k_curve_nan, k_curve_nan}, {k_curve_nan, k_curve_nan}};

// Titles of the three points ("k" with subscript one and two).
const char *const k_curve_titles[] = {"k\u2081", "v", "k\u2082"};
// Indexed directly by column in the point layout, so the order must match hke_curve_point.
const char *const k_curve_point_prompts[] = {
    "Click To Enter Knot-1 Point", "Click To Enter Vertex Point", "Click To Enter Knot-2 Point"};
// Indexed directly by column in the component layout, so x and y must alternate as they do in
// hke_curve_coordinate.
const char *const k_curve_coordinate_prompts[] = {
    "Click To Enter Knot-1 X Value", "Click To Enter Knot-1 Y Value", "Click To Enter Vertex X Value",
    "Click To Enter Vertex Y Value", "Click To Enter Knot-2 X Value", "Click To Enter Knot-2 Y Value"};
constexpr const char *k_curve_other_prompt = "Click To Enter Value";

// Runs from class setup and again from KOF_init of every table, so asking for the same shared
// prompt repeatedly has to be harmless.
void hke_curve_make_prompts() {
  for (const char *prompt : k_curve_point_prompts) HKE_data_shared_prompt(prompt);
  for (const char *prompt : k_curve_coordinate_prompts) HKE_data_shared_prompt(prompt);
  HKE_data_shared_prompt(k_curve_other_prompt);
}

// The point of a segment by column 0 to 2 (knot 1, vertex, knot 2).
KOG_Point &hke_curve_point(KOG_Bezier_Segment &segment, uint32_t point) {
  // A point number above 1 falls through to the third point, so callers check the column range
  // first.
  return point == 0 ? segment.first : point == 1 ? segment.second : segment.third;
}

// The coordinate of a segment by column 0 to 5.
double &hke_curve_coordinate(KOG_Bezier_Segment &segment, uint32_t column) {
  // Halving the column gives the point and the remainder gives the axis: column 3 is point 1,
  // remainder 1, the y of the vertex. The result is a reference into the segment, so assigning to
  // it edits the segment in place.
  KOG_Point &p = hke_curve_point(segment, column / 2);
  return column % 2 == 0 ? p.x : p.y;
}

// Asks by selector, so the source needs no particular class. A null receiver, an unanswered
// selector, a failed call and an answer of another class all end as nullptr, which the table
// treats as having no rows.
KOG_Bezier_Segment_Array *hke_curve_ask_segments(ZQ_Root *receiver) {
  ZQ_Selector selector = ZQ_SEL("get_HK_bezier_segments");
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!receiver->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  return dynamic_cast<KOG_Bezier_Segment_Array *>(answer);
}

}  // namespace

HKE_Coordinates_Table *HKE_Coordinates_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_curve_make_prompts();
  // The base initializer has already run, so these choices replace whatever it set. The table
  // starts with three point columns.
  set_HK_column_layout(HKE_LAYOUT_ATOMIC);
  set_HKE_change_kind(HKE_CHANGE_KIND_POINTS);
  segments = nullptr;
  return this;
}

void HKE_Coordinates_Table::HKE_attach_source(ZQ_Root *source) {
  HKE_Editor_Table_Source::HKE_attach_source(source);
  // Overwrites the earlier array even when the new source has none, so the table does not go on
  // editing the segments of the previous source.
  segments = hke_curve_ask_segments(source);
}

uint32_t HKE_Coordinates_Table::column_count() { return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? 6 : 3; }
uint32_t HKE_Coordinates_Table::segment_count() const { return segments ? segments->count : 0; }
uint32_t HKE_Coordinates_Table::get_HK_preferred_column_count() { return column_count(); }
uint32_t HKE_Coordinates_Table::get_HK_number_of_columns() { return column_count(); }

uint32_t HKE_Coordinates_Table::get_HK_indigenous_column_type() {
  return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_POINT;
}

uint32_t HKE_Coordinates_Table::HK_column_type_at_index(uint32_t) {
  return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? HK_COLUMN_TYPE_ELEMENTAL_NUMBER : HK_COLUMN_TYPE_ELEMENTAL_POINT;
}

// The length is a table index built from the column and segment counts, not a number of cells. An
// empty curve gives plain 0 instead of an index with row 0.
uint64_t HKE_Coordinates_Table::get_HK_minimum_table_length() {
  return segment_count() > 0 ? HK_table_index(column_count(), segment_count()) : 0;
}

uint64_t HKE_Coordinates_Table::get_HK_maximum_table_length() { return HK_table_index(column_count(), HK_TABLE_NO_INDEX); }

uint32_t HKE_Coordinates_Table::HK_number_of_elements_in_column(uint32_t column) {
  return segments && column < column_count() ? segment_count() : 0;
}

void HKE_Coordinates_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  // Tested before the title array is read, because a larger column would index past its three
  // entries.
  if (column >= column_count()) {
    HKE_data_copy_utf8(title, "-");
    return;
  }
  // In the component layout two neighbouring columns share a point title: columns 4 and 5 both
  // give entry 2.
  HKE_data_copy_utf8(title, k_curve_titles[component ? column / 2 : column]);
  const KOF_Unit x_unit = HKE_data_mapping_unit(editor, 0), y_unit = HKE_data_mapping_unit(editor, 1);
  if (!component) {
    // A unit code of 0 means there is no unit to show. The pair is left out only when both axes
    // lack one.
    if (x_unit.code == 0 && y_unit.code == 0) return;
    title->KOF_append_characters_length(" (", 2);
    HKE_data_append_unit_symbol(title, editor, x_unit);
    title->KOF_append_characters_length(",", 1);
    HKE_data_append_unit_symbol(title, editor, y_unit);
    title->KOF_append_characters_length(")", 1);
    return;
  }
  const bool is_x = column % 2 == 0;
  const KOF_Unit unit = is_x ? x_unit : y_unit;
  if (unit.code == 0) return;
  // Both literals are three characters long, so one length serves either axis.
  title->KOF_append_characters_length(is_x ? "x (" : "y (", 3);
  HKE_data_append_unit_symbol(title, editor, unit);
  title->KOF_append_characters_length(")", 1);
}

// A column outside the layout keeps the general prompt; the bounds 6 and 3 are the sizes of the
// two prompt arrays.
void HKE_Coordinates_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index);
  const char *prompt = k_curve_other_prompt;
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    if (column < 6) prompt = k_curve_coordinate_prompts[column];
  } else if (column < 3) {
    prompt = k_curve_point_prompts[column];
  }
  HKE_data_copy_prompt(text, prompt);
}

// Formats one cell into the caller's buffer and returns false, with the buffer untouched, for a
// cell outside the table or a buffer under 64 bytes. Callers pass that result on with the buffer,
// which is uninitialized in that case.
bool HKE_Coordinates_Table::cell_text(uint64_t index, char *buffer, uint32_t size) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= segment_count() || size < 64) return false;
  KOG_Bezier_Segment &segment = segments->elements[row];
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    QC_pretty_format_double(buffer, hke_curve_coordinate(segment, column));
    return true;
  }
  const KOG_Point &p = hke_curve_point(segment, column);
  QC_pretty_format_double(buffer, p.x);
  // The space replaces the terminator of the first number, and formatting the second number there
  // ends the string again. A point (1.5, 2) thus reads as two numbers with one space between, the
  // order in which the decoder reads them back.
  char *end = buffer + std::strlen(buffer);
  *end++ = ' ';
  QC_pretty_format_double(end, p.y);
  return true;
}

void HKE_Coordinates_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  char buffer[128];
  HKE_data_write_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Coordinates_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  char buffer[128];
  HKE_data_write_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Coordinates_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  // Emptied before the checks, so a refused column or the point layout leaves the caller with no
  // values instead of old ones.
  values->KOF_truncate_to_length(0);
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT || column >= 6) return;
  for (uint32_t i = 0; i < segment_count(); ++i)
    KOF_double_array_append(values, hke_curve_coordinate(segments->elements[i], column));
}

// Makes sure the row exists before a write. With 3 segments and row 5 the array grows by 3 and
// must then count 6. Returns false when there is no array, the row is refused or the growth did
// not happen, and callers must then not touch the row.
bool HKE_Coordinates_Table::grow_to_row(uint32_t row) {
  if (!segments) return false;
  const uint32_t n = segment_count();
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  segments->KOF_increase_length_by(row + 1 - n);
  // The count is the only sign that the growth worked; filling without this test could write
  // outside the array.
  if (segments->count != row + 1) return false;
  segments->KOG_set_segments_in_range_to(KOF_make_range(n, row), k_curve_nan_segment);
  return true;
}

// Inserts unset segments before the given row; a row equal to the count adds them at the end, and
// a larger one is ignored.
void HKE_Coordinates_Table::insert_nan_segments(uint32_t insert_count, uint32_t row) {
  if (!segments || insert_count == 0 || row > segment_count()) return;
  // Widened to 64 bits so that a huge insert count cannot wrap around and pass the limit.
  if (static_cast<uint64_t>(segment_count()) + insert_count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  if (insert_count == 1) {
    segments->KOG_insert_segment_at_index(k_curve_nan_segment, row);
    return;
  }
  // Several rows are built as one block and inserted in a single call, so the segments behind them
  // need not be shifted once per new row.
  ZQ_Ref<KOG_Bezier_Segment_Array> block(
      static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init_with_capacity(insert_count)));
  block->KOF_increase_length_by(insert_count);
  if (block->count != insert_count) return;
  block->KOG_set_all_segments_to(k_curve_nan_segment);
  segments->KOG_insert_segments_at_index(block.get(), row);
}

void HKE_Coordinates_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    HKE_data_refuse_nonconforming("HK_replace_element_at:with_double:", this);
    return;
  }
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= 6 || !grow_to_row(row)) return;
  hke_curve_coordinate(segments->elements[row], column) = value;
}

void HKE_Coordinates_Table::HK_replace_element_at_with_point(uint64_t index, KOT_Point point) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= 3 || !grow_to_row(row)) return;
  hke_curve_point(segments->elements[row], column) = KOG_Point{point.x, point.y};
}

void HKE_Coordinates_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (HK_table_index_column(index) < column_count()) HK_decode_string_into_element_at(text, index);
}

void HKE_Coordinates_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) >= column_count()) return;
  HKE_data_decode_wide_text_at(this, text, index);
}

// The return value tells the caller whether the cell was dealt with here. On false the segment is
// unchanged, and HK_clear_element_at marks the whole row instead.
bool HKE_Coordinates_Table::remove_knot(KOG_Bezier_Segment &segment, uint32_t column) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    if (column == 1) return false;
    hke_curve_point(segment, column) = segment.second;
    return true;
  }
  switch (column) {
    case 0: segment.first.x = segment.second.x; return true;
    case 1: segment.first.y = segment.second.y; return true;
    case 2: return false;
    case 3: segment.second.y = k_curve_nan; return true;
    case 4: segment.third.x = segment.second.x; return true;
    default: segment.third.y = segment.second.y; return true;
  }
}

// Used for empty typed text. Unlike remove_knot it leaves the vertex point, or the vertex x, as it
// is without reporting that, and sets the vertex y to 0 instead of NaN.
void HKE_Coordinates_Table::empty_cell(KOG_Bezier_Segment &segment, uint32_t column) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    if (column != 1) hke_curve_point(segment, column) = segment.second;
    return;
  }
  switch (column) {
    case 0: segment.first.x = segment.second.x; break;
    case 1: segment.first.y = segment.second.y; break;
    case 2: break;
    case 3: segment.second.y = 0.0; break;
    case 4: segment.third.x = segment.second.x; break;
    default: segment.third.y = segment.second.y; break;
  }
}

// Parses text into one cell and returns 0 when nothing was read or stored. Empty text also returns
// 0 though it may have changed the cell, so 0 alone does not mean that the table is unchanged.
uint32_t HKE_Coordinates_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || !segments) return 0;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  const uint32_t n = segment_count();
  if (!text || text->length == 0) {
    if (row >= n) return 0;
    KOG_Bezier_Segment &segment = segments->elements[row];
    const bool vertex = component ? column == 2 : column == 1;
    // Null text and empty text differ here: on the vertex point or vertex x, null marks the row
    // for removal, while an empty string leaves the vertex alone.
    if (!text && vertex) HKE_mark_pending_row(row);
    else empty_cell(segment, column);
    return 0;
  }
  // Works on a copy, so text that fails to parse neither changes the segment nor grows the array.
  // For a new row the copy starts as NaN, and the cells not typed stay unset.
  KOG_Bezier_Segment segment = row < n ? segments->elements[row] : k_curve_nan_segment;
  uint32_t used = 0;
  if (component) {
    double value = 0;
    used = HKE_data_parse_number(text->characters, text->length, &value);
    if (used == 0) return 0;
    hke_curve_coordinate(segment, column) = value;
  } else {
    double x = 0, y = 0;
    const uint32_t first = HKE_data_parse_number(text->characters, text->length, &x);
    if (first == 0) return 0;
    used = HKE_data_parse_next_number(text->characters, text->length, first, &y);
    if (used == 0) return 0;
    hke_curve_point(segment, column) = KOG_Point{x, y};
  }
  // The row just past the end is appended with its final content. Rows further out go through
  // grow_to_row, which fills the gap with NaN segments.
  if (row == n) {
    if (!HKE_data_row_is_writable(this, row)) return 0;
    KOG_bezier_segment_array_append(segments, segment);
    return segments->count == n + 1 ? used : 0;
  }
  if (!grow_to_row(row)) return 0;
  segments->elements[row] = segment;
  return used;
}

void HKE_Coordinates_Table::HK_insert_elements_at(uint32_t insert_count, uint64_t index) {
  if (HK_table_index_column(index) < column_count()) insert_nan_segments(insert_count, HK_table_index_row(index));
}

void HKE_Coordinates_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second || !segments) return;
  // Exchanges whole rows only, which an index shows by having no column. Two indexes that both
  // name a column are ignored.
  if (HK_table_index_column(first) != HK_TABLE_NO_INDEX && HK_table_index_column(second) != HK_TABLE_NO_INDEX) return;
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  // Growing to the larger row makes both exist. Swapping rows 2 and 7 of 5 segments lengthens the
  // array to 8; row 7 gets the segment and row 2 becomes NaN.
  if (a == HK_TABLE_NO_INDEX || b == HK_TABLE_NO_INDEX || !grow_to_row(std::max(a, b))) return;
  std::swap(segments->elements[a], segments->elements[b]);
}

void HKE_Coordinates_Table::HK_clear_data(uint32_t kind) {
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && segments) segments->KOF_truncate_to_length(0);
}

void HKE_Coordinates_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column >= column_count() || segment_count() == 0) return;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  if (kind == HK_TABLE_CHANGE_EMPTY) {
    for (uint32_t i = 0; i < segment_count(); ++i) {
      if (component) hke_curve_coordinate(segments->elements[i], column) = k_curve_nan;
      else hke_curve_point(segments->elements[i], column) = KOG_Point{k_curve_nan, k_curve_nan};
    }
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // A segment cannot do without its vertex, so removing the vertex point or vertex x column
    // empties the curve at once, without marking rows.
    if (column == (component ? 2u : 1u)) {
      segments->KOF_truncate_to_length(0);
      return;
    }
    for (uint32_t i = 0; i < segment_count(); ++i) remove_knot(segments->elements[i], column);
  }
}

void HKE_Coordinates_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= segment_count()) return;
  KOG_Bezier_Segment &segment = segments->elements[row];
  if (kind == HK_TABLE_CHANGE_INSERT) {
    // The insertion can move the elements, so the segment reference taken above must not be used
    // after this call.
    insert_nan_segments(1, row);
  } else if (kind == HK_TABLE_CHANGE_EMPTY) {
    if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) hke_curve_coordinate(segment, column) = k_curve_nan;
    else hke_curve_point(segment, column) = KOG_Point{k_curve_nan, k_curve_nan};
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    if (!remove_knot(segment, column)) HKE_mark_pending_row(row);
  }
}

void HKE_Coordinates_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= segment_count()) return;
  // The new NaN row takes this position, and the present segment moves down by one.
  if (kind == HK_TABLE_CHANGE_INSERT) insert_nan_segments(1, row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) segments->elements[row] = k_curve_nan_segment;
  else if (kind == HK_TABLE_CHANGE_REMOVE) HKE_mark_pending_row(row);
}

void HKE_Coordinates_Table::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT && segments) {
    const uint32_t n = segment_count();
    // Going from the highest row down keeps the remaining marks valid: with rows 1 and 4 marked,
    // removing 4 first does not shift row 1. The base method runs afterwards, when the marks have
    // been used.
    for (uint32_t row : marked_rows_highest_first())
      if (row < n) segments->KOF_remove_element_at_index(row);
  }
  HKE_Editor_Table_Source::HK_end_access(access);
}

extern "C" void HKE_coordinates_table_class_setup(int32_t mode) {
  if (mode == 1) hke_curve_make_prompts();
}

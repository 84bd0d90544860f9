/*
 * Presents a point array as an editable table, either as one column of points or as separate X and
 * Y columns, where X can be shown as local dates. Attaching a source picks the array to edit and
 * decides between numbers and dates. Reading goes through cell_text; writing first makes the row
 * exist, filling any gap with NaN points. The date object and its converter are shared by all date
 * cells of a table, so each cell sets them up anew. Row deletions are collected as marks during an
 * edit and carried out when the edit access ends.
 */
#include "editors/data/hke_data_points_table.h"

#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_data_table_support.h"
#include "engine/kinds/hk_polygon.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Data_Points_Table, HKE_Editor_Table_Source, {}, {})

namespace {

// Marks a coordinate without a value. As NaN never equals itself, such cells have to be found with
// a NaN or finiteness test.
constexpr double k_points_nan = std::numeric_limits<double>::quiet_NaN();
constexpr const char *k_points_date_format = "%m/%d/%Y %H:%M:%S";

// HK_copy_instruction_into_for_table_index picks these by literal position, so an entry added in
// the middle would shift the prompts of the columns after it.
const char *const k_points_prompts[] = {
    "Click To Enter\n2D Point (X Y Values)", "Click To Enter X Value", "Click To Enter X Date",
    "Click To Enter Y Value",                 "Click To Enter Value",
};

// Date cells show and take the local date and time. The date text reader
// and the date object count a wall-clock reading as seconds since 1970 in
// universal time; these turn such a reading into the instant it names in
// the local time zone, and back.
bool hke_points_in_time_range(double seconds) {
  // Filters out NaN, infinities and very large values before they are cast to time_t, since
  // converting a double that does not fit an integer type is undefined.
  return std::isfinite(seconds) && std::fabs(seconds) < 1e15;
}

// Splits the reading into calendar fields with gmtime_r and has mktime read the same fields as
// local time. In a zone one hour ahead of universal time, the reading 3600 (01:00) becomes the
// instant 0. Values out of range come back unchanged.
double hke_points_local_instant(double wall_clock) {
  if (!hke_points_in_time_range(wall_clock)) return wall_clock;
  // Floor, not truncation, keeps the fraction between 0 and 1 before 1970 too: -0.25 splits into
  // -1 and 0.75, and the fraction is added back at the end.
  const double whole = std::floor(wall_clock);
  const time_t reading = static_cast<time_t>(whole);
  struct tm fields {};
  if (!gmtime_r(&reading, &fields)) return wall_clock;
  // gmtime_r leaves this at 0, which would tell mktime that standard time applies. A value of -1
  // makes mktime work out daylight saving for that date.
  fields.tm_isdst = -1;
  const time_t instant = mktime(&fields);
  return static_cast<double>(instant) + (wall_clock - whole);
}

// The reverse of hke_points_local_instant: localtime_r gives the local fields and timegm counts
// them as if they were universal time. In a zone one hour ahead, the instant 0 becomes 3600, which
// the converter prints as 01:00.
double hke_points_wall_clock(double instant) {
  if (!hke_points_in_time_range(instant)) return instant;
  const double whole = std::floor(instant);
  const time_t moment = static_cast<time_t>(whole);
  struct tm fields {};
  // localtime_r, unlike mktime, is not required to read the time zone setting, so it is loaded
  // explicitly first.
  tzset();
  if (!localtime_r(&moment, &fields)) return instant;
  return static_cast<double>(timegm(&fields)) + (instant - whole);
}

void hke_points_make_prompts() {
  for (const char *prompt : k_points_prompts) HKE_data_shared_prompt(prompt);
}

// An object a source part answers by name (nil when it does not answer).
ZQ_Root *hke_points_ask_object(ZQ_Root *receiver, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  return receiver->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer) ? answer : nullptr;
}

// Returns 0 both for a real answer of 0 and when the receiver is null or does not answer, so
// callers cannot tell these apart. The type string "I" goes with the uint32_t answer, as "@" goes
// with the object pointer above.
uint32_t hke_points_ask_unsigned(ZQ_Root *receiver, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return 0;
  uint32_t answer = 0;
  return receiver->KOF_perform_selector_with_arguments(selector, "I", nullptr, &answer) ? answer : 0;
}

}  // namespace

HKE_Data_Points_Table *HKE_Data_Points_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_points_make_prompts();
  set_HK_column_layout(HKE_LAYOUT_ATOMIC);
  set_HKE_change_kind(HKE_CHANGE_KIND_POINTS);
  points = nullptr;
  x_column_type = HKE_X_COLUMN_NUMBERS;
  // Lets go of the objects of an earlier initialization before new ones are stored, so a repeated
  // call does not leak them. Both fields must be null or hold a live object here.
  ZQ_RELEASE(date);
  ZQ_RELEASE(date_converter);
  date = (new KOF_Date)->KOF_init();
  date_converter = (new KOF_Date_Text_Converter)->KOF_init();
  // The converter works on this same date object, so cell_text only has to set the date's seconds
  // and ask for an update.
  date_converter->set_KOF_date(date);
  date_converter->set_KOF_shows_fraction(0);
  // Changes the converter's own format text in place, and does nothing if the converter has none.
  if (KOF_String *format = date_converter->get_KOF_format()) {
    format->KOF_copy_characters_length(k_points_date_format, static_cast<uint32_t>(std::strlen(k_points_date_format)));
  }
  return this;
}

HKE_Data_Points_Table::~HKE_Data_Points_Table() {
  // The converter drops its link to the date before either object is released.
  if (date_converter) date_converter->set_KOF_date(nullptr);
  ZQ_RELEASE(date_converter);
  ZQ_RELEASE(date);
}

void HKE_Data_Points_Table::HKE_attach_source(ZQ_Root *source) {
  HKE_Editor_Table_Source::HKE_attach_source(source);
  // Cleared first, because the fallback below runs only while no array was found; an array kept
  // from the last source would suppress it.
  points = nullptr;
  // Values stored relative to a neighbouring graphic are shown and edited
  // as stored.
  ZQ_Root *record = hke_points_ask_object(source, "get_HK_data_operation");
  // One nonzero point type, x or y, is enough to choose the stored points. A record that does not
  // answer these questions counts as 0 and leads to the ordinary points.
  if (record && (hke_points_ask_unsigned(record, "get_HK_x_point_type") != 0 ||
                 hke_points_ask_unsigned(record, "get_HK_y_point_type") != 0)) {
    points = dynamic_cast<KOG_Point_Array *>(hke_points_ask_object(record, "get_HK_stored_points"));
  }
  // Also reached when the record gave no usable stored array. A polygon source is called directly
  // and other sources are asked by name; if that fails too, the table stays without rows.
  if (!points) {
    if (auto *polygon = dynamic_cast<HK_Polygon_Source *>(source)) points = polygon->get_HK_points();
    else points = dynamic_cast<KOG_Point_Array *>(hke_points_ask_object(source, "get_HK_points"));
  }
  // Decided only here, so a later change of the mapping shows up in the X column after the source
  // is attached again.
  x_column_type = HKE_data_mapping_has_date_x(editor) ? HKE_X_COLUMN_DATES : HKE_X_COLUMN_NUMBERS;
}

uint32_t HKE_Data_Points_Table::column_count() { return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? 2 : 1; }
uint32_t HKE_Data_Points_Table::point_count() const { return points ? points->count : 0; }

uint32_t HKE_Data_Points_Table::get_HK_preferred_column_count() { return column_count(); }

uint32_t HKE_Data_Points_Table::get_HK_indigenous_column_type() {
  return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_POINT;
}

uint32_t HKE_Data_Points_Table::get_HK_number_of_columns() { return column_count(); }

uint32_t HKE_Data_Points_Table::HK_column_type_at_index(uint32_t column) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) return HK_COLUMN_TYPE_ELEMENTAL_POINT;
  // The X column setting is returned as the column type itself, so the HKE_X_COLUMN_ values must
  // also be valid column types.
  return column == 0 ? x_column_type : HK_COLUMN_TYPE_ELEMENTAL_NUMBER;
}

// Builds a table index from the column and point counts, not a number of cells; 0 stands for no
// points.
uint64_t HKE_Data_Points_Table::get_HK_minimum_table_length() {
  const uint32_t n = point_count();
  return n > 0 ? HK_table_index(column_count(), n) : 0;
}

uint64_t HKE_Data_Points_Table::get_HK_maximum_table_length() { return HK_table_index(column_count(), HK_TABLE_NO_INDEX); }

uint32_t HKE_Data_Points_Table::HK_number_of_elements_in_column(uint32_t column) {
  return points && column < column_count() ? point_count() : 0;
}

void HKE_Data_Points_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  const KOF_Unit x_unit = HKE_data_mapping_unit(editor, 0), y_unit = HKE_data_mapping_unit(editor, 1);
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    HKE_data_copy_utf8(title, "2D Points");
    if (x_unit.code != 0 || y_unit.code != 0) {
      title->KOF_append_characters_length(" (", 2);
      HKE_data_append_unit_symbol(title, editor, x_unit);
      title->KOF_append_characters_length(",", 1);
      HKE_data_append_unit_symbol(title, editor, y_unit);
      title->KOF_append_characters_length(")", 1);
    }
    return;
  }
  const bool is_x = column == 0;
  if (column > 1) {
    HKE_data_copy_utf8(title, "Empty");
    return;
  }
  // A date column gets no unit, so it returns before the unit is added.
  if (is_x && x_column_type == HKE_X_COLUMN_DATES) {
    HKE_data_copy_utf8(title, "Dates");
    return;
  }
  HKE_data_copy_utf8(title, is_x ? "X Values" : "Y Values");
  const KOF_Unit unit = is_x ? x_unit : y_unit;
  if (unit.code != 0) {
    title->KOF_append_characters_length(" (", 2);
    HKE_data_append_unit_symbol(title, editor, unit);
    title->KOF_append_characters_length(")", 1);
  }
}

void HKE_Data_Points_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index);
  const char *prompt = k_points_prompts[0];
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    if (column == 0) prompt = x_column_type == HKE_X_COLUMN_DATES ? k_points_prompts[2] : k_points_prompts[1];
    else if (column == 1) prompt = k_points_prompts[3];
    else prompt = k_points_prompts[4];
  }
  HKE_data_copy_prompt(text, prompt);
}

// Writes the text of one cell and returns false, without touching the buffer, when the cell lies
// outside the table or the buffer is under 64 bytes.
bool HKE_Data_Points_Table::cell_text(uint64_t index, char *buffer, uint32_t size) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= point_count() || size < 64) return false;
  const KOG_Point p = points->elements[row];
  char *end = buffer;
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    end = QC_pretty_format_double(buffer, p.x);
    // Moves to the terminator wherever in the text the returned pointer stands. The space then
    // overwrites it, and the second number ends the string again.
    end += std::strlen(end);
    *end++ = ' ';
    QC_pretty_format_double(end, p.y);
    return true;
  }
  if (column == 1) {
    QC_pretty_format_double(buffer, p.y);
    return true;
  }
  // An x that is NaN or infinite has no date, so it is formatted as a number even in a date
  // column.
  if (x_column_type == HKE_X_COLUMN_DATES && std::isfinite(p.x)) {
    ZQ_Ref<KOF_String> formatted((new KOF_String)->KOF_init());
    // The converter prints universal time, so the instant is first shifted to the local reading.
    // The date must be set before the update is asked for.
    date->set_KOF_seconds_since_1970(hke_points_wall_clock(p.x));
    date_converter->set_KOF_character_text(formatted.get());
    date_converter->KOF_update_text_from_date();
    // The string lives only in this block, while the converter stays with the table, so the link
    // is cut before the string goes away.
    date_converter->set_KOF_character_text(nullptr);
    // Long text is cut to leave one byte for the terminator: a 256-byte buffer holds at most 255
    // characters.
    const uint32_t n = formatted->length < size - 1 ? formatted->length : size - 1;
    if (n) std::memcpy(buffer, formatted->characters, n);
    buffer[n] = 0;
    return true;
  }
  QC_pretty_format_double(buffer, p.x);
  return true;
}

void HKE_Data_Points_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  char buffer[256];
  HKE_data_write_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Data_Points_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  char buffer[256];
  HKE_data_write_utf8_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Data_Points_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  values->KOF_truncate_to_length(0);
  const uint32_t n = point_count();
  if (n == 0 || column >= column_count()) return;
  values->KOF_ensure_capacity(n);
  // Column 0 gives x only in the component layout; in the point layout the single column yields
  // the y values.
  const bool x_values = get_HK_column_layout() == HKE_LAYOUT_COMPONENT && column == 0;
  for (uint32_t i = 0; i < n; ++i) KOF_double_array_append(values, x_values ? points->elements[i].x : points->elements[i].y);
}

// Makes a row writable, adding NaN points up to it. With 2 points and row 4 the array grows by 3
// to a count of 5, and rows 2 to 4 are filled. On false the caller must not index the row.
bool HKE_Data_Points_Table::grow_to_row(uint32_t row) {
  if (!points) return false;
  const uint32_t n = point_count();
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  points->KOF_increase_length_by(row + 1 - n);
  // Checks that the growth took place before the loop writes to the new elements.
  if (points->count != row + 1) return false;
  for (uint32_t i = n; i <= row; ++i) points->elements[i] = KOG_Point{k_points_nan, k_points_nan};
  return true;
}

// Puts unset points before the given row, or at the end when the row equals the count. Larger rows
// and a count of 0 change nothing.
void HKE_Data_Points_Table::insert_nan_points(uint32_t insert_count, uint32_t row) {
  if (!points || insert_count == 0 || row > point_count()) return;
  // The sum is taken in 64 bits, so a very large count cannot wrap below the limit.
  if (static_cast<uint64_t>(point_count()) + insert_count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  if (insert_count == 1) {
    points->KOG_insert_point_at_index(KOG_Point{k_points_nan, k_points_nan}, row);
    return;
  }
  ZQ_Ref<KOG_Point_Array> block(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init_with_capacity(insert_count)));
  block->KOF_increase_length_by(insert_count);
  // If the block did not reach its full length, nothing is inserted and the table's points stay as
  // they were.
  if (block->count != insert_count) return;
  for (uint32_t i = 0; i < insert_count; ++i) block->elements[i] = KOG_Point{k_points_nan, k_points_nan};
  points->KOG_insert_points_at_index(block.get(), row);
}

// This and the next three methods refuse by name, because the columns are a fixed view of x and y:
// they cannot be replaced or retyped, and they take no unsigned or 3D values.
KOF_Collection *HKE_Data_Points_Table::HK_new_column_for_type(uint32_t) {
  HKE_data_refuse_nonconforming("HK_new_column_for_type:", this);
  return nullptr;
}

uint32_t HKE_Data_Points_Table::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  HKE_data_refuse_nonconforming("HK_modify_column:to_type:with:", this);
  return 0;
}

void HKE_Data_Points_Table::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  HKE_data_refuse_nonconforming("HK_replace_element_at:with_unsigned:", this);
}

void HKE_Data_Points_Table::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  HKE_data_refuse_nonconforming("HK_replace_element_at:with_point3d:", this);
}

void HKE_Data_Points_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    HKE_data_refuse_nonconforming("HK_replace_element_at:with_double:", this);
    return;
  }
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  // The column is tested before growing, so a write to a wrong column does not lengthen the array.
  if (column > 1 || !grow_to_row(row)) return;
  if (column == 1) points->elements[row].y = value;
  else points->elements[row].x = value;
}

void HKE_Data_Points_Table::HK_replace_element_at_with_point(uint64_t index, KOT_Point point) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  // Only column 0 accepts a point, and both coordinates are replaced whatever the layout.
  if (column != 0 || !grow_to_row(row)) return;
  points->elements[row] = KOG_Point{point.x, point.y};
}

void HKE_Data_Points_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (HK_table_index_column(index) < column_count()) HK_decode_string_into_element_at(text, index);
}

void HKE_Data_Points_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) >= column_count()) return;
  HKE_data_decode_wide_text_at(this, text, index);
}

// Reads a number, a date or a pair of numbers into one cell. Returns 0 if nothing was read or
// stored, and also after empty text, which may still have cleared the cell.
uint32_t HKE_Data_Points_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || !points) return 0;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  const uint32_t n = point_count();
  if (!text || text->length == 0) {
    if (row >= n) return 0;
    KOG_Point &p = points->elements[row];
    // A y cell is cleared by null and empty text alike. For an x or point cell, empty text clears
    // the values, while null marks the row for removal.
    if (component && column == 1) p.y = k_points_nan;
    else if (text) {
      p.x = k_points_nan;
      if (!component) p.y = k_points_nan;
    } else {
      HKE_mark_pending_row(row);
    }
    return 0;
  }
  const char *characters = text->characters;
  const uint32_t length = text->length;
  KOG_Point p{k_points_nan, k_points_nan};
  // Starting from the stored point keeps the other coordinate. In a new row it stays NaN: typing 5
  // in the Y column there gives (NaN, 5).
  if (row < n) p = points->elements[row];
  uint32_t used = 0;
  if (!component) {
    double x = 0, y = 0;
    const uint32_t first = HKE_data_parse_number(characters, length, &x);
    if (first == 0) return 0;
    // The second number is looked for from where the first one ended. Text with a single number,
    // such as "3", is refused and the point stays unchanged.
    used = HKE_data_parse_next_number(characters, length, first, &y);
    if (used == 0) return 0;
    p = KOG_Point{x, y};
  } else if (column == 0) {
    double x = 0;
    used = x_column_type == HKE_X_COLUMN_DATES
               ? QC_assign_seconds_from_gregorian_date_char_c_array(characters, length, &x)
               : HKE_data_parse_number(characters, length, &x);
    if (used == 0) return 0;
    // The date reader returns the typed clock reading as universal time, so it becomes a true
    // instant before it is stored, the reverse of what cell_text does.
    if (x_column_type == HKE_X_COLUMN_DATES) x = hke_points_local_instant(x);
    p.x = x;
  } else {
    double y = 0;
    used = HKE_data_parse_number(characters, length, &y);
    if (used == 0) return 0;
    p.y = y;
  }
  // The row right after the last point is appended with its value already set; rows further on
  // need the NaN gap from grow_to_row.
  if (row == n) {
    if (!HKE_data_row_is_writable(this, row)) return 0;
    KOG_point_array_append(points, p);
    if (points->count != n + 1) return 0;
  } else {
    if (!grow_to_row(row)) return 0;
    points->elements[row] = p;
  }
  return used;
}

void HKE_Data_Points_Table::HK_insert_elements_at(uint32_t insert_count, uint64_t index) {
  if (HK_table_index_column(index) < column_count()) insert_nan_points(insert_count, HK_table_index_row(index));
}

// Handles three kinds of exchange: an index without a column means whole rows, one without a row
// means whole columns, and otherwise single cells are meant.
void HKE_Data_Points_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second || !points) return;
  const uint32_t a_column = HK_table_index_column(first), a_row = HK_table_index_row(first);
  const uint32_t b_column = HK_table_index_column(second), b_row = HK_table_index_row(second);
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  if (a_column == HK_TABLE_NO_INDEX || b_column == HK_TABLE_NO_INDEX) {
    if (a_row == HK_TABLE_NO_INDEX || b_row == HK_TABLE_NO_INDEX) return;
    // A row exchange may reach past the end. Swapping rows 1 and 6 of 4 points grows the array to
    // 7, moves the point to row 6 and leaves row 1 as NaN.
    if (!grow_to_row(a_row > b_row ? a_row : b_row)) return;
    std::swap(points->elements[a_row], points->elements[b_row]);
    return;
  }
  if (a_row == HK_TABLE_NO_INDEX || b_row == HK_TABLE_NO_INDEX) {
    if (!component) return;
    // There are just two columns, so exchanging them means swapping x and y within each point. The
    // point layout has nothing to exchange and returned above.
    for (uint32_t i = 0; i < point_count(); ++i) std::swap(points->elements[i].x, points->elements[i].y);
    return;
  }
  const uint32_t n = point_count();
  // Unlike a row exchange, a cell exchange does not grow the array; both cells must already exist.
  if (a_row >= n || b_row >= n) return;
  KOG_Point &a = points->elements[a_row];
  KOG_Point &b = points->elements[b_row];
  if (!component) {
    std::swap(a, b);
  } else if (a_row == b_row) {
    std::swap(a.x, a.y);
  } else if (a_column == b_column) {
    if (a_column == 0) std::swap(a.x, b.x);
    else if (a_column == 1) std::swap(a.y, b.y);
  } else {
    std::swap(a.y, b.x);
  }
}

void HKE_Data_Points_Table::HK_clear_data(uint32_t kind) {
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && points) points->KOF_truncate_to_length(0);
}

void HKE_Data_Points_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (!points || column >= column_count()) return;
  if (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) return;
  // Removing X, or the single point column, deletes all points. Removing Y, or emptying either
  // component column, keeps the rows and sets that coordinate to NaN.
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT || (column == 0 && kind == HK_TABLE_CHANGE_REMOVE)) {
    points->KOF_truncate_to_length(0);
    return;
  }
  for (uint32_t i = 0; i < point_count(); ++i) {
    if (column == 0) points->elements[i].x = k_points_nan;
    else points->elements[i].y = k_points_nan;
  }
}

void HKE_Data_Points_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= point_count()) return;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  KOG_Point &p = points->elements[row];
  // Tested before the column, so an insert on a Y cell also adds a whole row. The insertion can
  // move the elements, so the reference p must not be used after it.
  if (kind == HK_TABLE_CHANGE_INSERT) {
    insert_nan_points(1, row);
  } else if (component && column == 1) {
    p.y = k_points_nan;
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // Only marked, so the row numbers of later changes in the same edit still fit.
    HKE_mark_pending_row(row);
  } else if (kind == HK_TABLE_CHANGE_EMPTY) {
    p.x = k_points_nan;
    if (!component) p.y = k_points_nan;
  }
}

void HKE_Data_Points_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= point_count()) return;
  if (kind == HK_TABLE_CHANGE_REMOVE) HKE_mark_pending_row(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) points->elements[row] = KOG_Point{k_points_nan, k_points_nan};
  else if (kind == HK_TABLE_CHANGE_INSERT) insert_nan_points(1, row);
}

void HKE_Data_Points_Table::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT && points) {
    const uint32_t n = point_count();
    // Taking the highest row first keeps the lower marks correct: of rows 2 and 5, removing 5
    // leaves row 2 in its place. The test against the count skips marks beyond the end.
    for (uint32_t row : marked_rows_highest_first())
      if (row < n) points->KOF_remove_element_at_index(row);
  }
  // Comes last, because the marked rows must be read before the base method closes the access.
  HKE_Editor_Table_Source::HK_end_access(access);
}

extern "C" void HKE_data_points_table_class_setup(int32_t mode) {
  if (mode == 1) hke_points_make_prompts();
}

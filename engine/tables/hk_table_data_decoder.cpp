/*
 * Holds a table in memory as two parallel arrays indexed by column: one records a type number, the
 * other a value array of the matching kind. Writes settle the column's type, make its array if the
 * slot is empty, pad it up to the row and then store the value; reads turn elements into text or
 * doubles. The casts to concrete array classes are unchecked, so the type and the array of a
 * column must change together. Arrays that come from a setter or an archive are therefore checked
 * against the types, and misfits are replaced with null. A null slot is a normal state that reads
 * as an empty column and is filled again by the next write.
 */
#include "engine/tables/hk_table_data_decoder.h"

#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// Positions in the key table. The order must match the names listed in decoder_keys, and
// decoder_key_total, here 2, is passed as their count.
enum { decoder_key_types, decoder_key_columns, decoder_key_total };

KOF_String_List *decoder_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // call_once lets several threads ask for the table at the same time while it is built a single
  // time. The pointer is static and is not released here, so callers only borrow it.
  std::call_once(once, [] {
    static const char *const names[] = {"decoder_column_types", "decoder_columns"};
    table = hk_parts::make_key_table(names, decoder_key_total);
  });
  return table;
}

std::string decoder_pretty(double value) {
  char buffer[40];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// Formats seconds since the Unix epoch as UTC text, so 0 gives 01/01/1970 00:00:00. Values that
// cannot be shown as a date fall back to plain number text.
std::string decoder_date_text(double seconds) {
  // NaN and infinity have no integer value, and converting them to time_t would be undefined, so
  // they must leave before the cast.
  if (!std::isfinite(seconds)) return decoder_pretty(seconds);
  // floor rounds towards the past, where a plain cast would round towards zero: -0.5 becomes -1
  // and prints as 12/31/1969 23:59:59, not as midnight of the next day.
  const std::time_t whole = static_cast<std::time_t>(std::floor(seconds));
  std::tm parts{};
  if (!gmtime_r(&whole, &parts)) return decoder_pretty(seconds);
  char buffer[64];
  const size_t n = std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &parts);
  return std::string(buffer, n);
}

void decoder_need_to_implement(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector),
                                                                                 object, KOF_note(note));
}

// Treats a missing array as length 0, so callers can handle a null slot and an empty column in the
// same way.
uint32_t decoder_column_length(KOF_Collection *array) { return array ? array->get_KOF_length() : 0; }

// Appends one empty element of the type.
void decoder_append_empty(KOF_Collection *array, uint32_t type) {
  // The casts are unchecked, so the array must already be of the kind that belongs to the type. A
  // type without a case adds nothing, which matters to loops that wait for the length to grow.
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      static_cast<KOF_Unsigned_Array *>(array)->KOF_unsigned_array_append_element(0);
      break;
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE:
      static_cast<KOF_Double_Array *>(array)->KOF_double_array_append_element(0.0);
      break;
    case HK_COLUMN_TYPE_STRING: {
      // Each row gets a string object of its own, because decoder_reset_element later empties
      // strings in place. The local reference is released once the list has taken the element.
      auto *empty = (new KOF_String)->KOF_init();
      static_cast<KOF_String_List *>(array)->KOF_string_list_append_element(empty);
      empty->KOF_release();
      break;
    }
    case HK_COLUMN_TYPE_WIDESTRING: {
      auto *empty = (new KOF_Widestring)->KOF_init();
      static_cast<KOF_Widestring_List *>(array)->KOF_widestring_list_append_element(empty);
      empty->KOF_release();
      break;
    }
    case HK_COLUMN_TYPE_POINT:
      static_cast<KOG_Point_Array *>(array)->KOG_append_point(KOG_Point{0, 0});
      break;
    case HK_COLUMN_TYPE_POINT3D:
      static_cast<KOG_Point3D_Array *>(array)->KOG_append_point3d(KOG_Point3D{0, 0, 0});
      break;
    case HK_COLUMN_TYPE_COLOR:
      static_cast<KOG_Hepta_Array *>(array)->KOG_append_hepta(KOG_Color_Record{});
      break;
    default:
      break;
  }
}

// The stored text of an element; false for a type with no text.
bool decoder_element_text(KOF_Collection *array, uint32_t type, uint32_t row, std::string &out) {
  // A null array gives length 0, so the row test below also guards the casts. A row past the end
  // still counts as success: number, date and string types give empty text, while points and
  // colors give the text of a default value.
  const uint32_t length = decoder_column_length(array);
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      out = row < length ? std::to_string(static_cast<KOF_Unsigned_Array *>(array)->KOF_unsigned_array_element_at_index(row))
                         : std::string();
      return true;
    case HK_COLUMN_TYPE_NUMBER:
      out = row < length ? decoder_pretty(static_cast<KOF_Double_Array *>(array)->KOF_double_array_element_at_index(row))
                         : std::string();
      return true;
    case HK_COLUMN_TYPE_DATE:
      out = row < length
                ? decoder_date_text(static_cast<KOF_Double_Array *>(array)->KOF_double_array_element_at_index(row))
                : std::string();
      return true;
    case HK_COLUMN_TYPE_STRING:
      out.clear();
      if (row < length) {
        KOF_String *s = static_cast<KOF_String_List *>(array)->KOF_string_list_element_at_index(row);
        // Copies by length and not up to a null character, so embedded null bytes survive.
        if (s) out.assign(s->characters, s->length);
      }
      return true;
    case HK_COLUMN_TYPE_WIDESTRING:
      out.clear();
      if (row < length) {
        KOF_Widestring *s = static_cast<KOF_Widestring_List *>(array)->KOF_widestring_list_element_at_index(row);
        if (s) out = s->KOF_utf8_value();
      }
      return true;
    case HK_COLUMN_TYPE_POINT: {
      // Stays at the origin when the row does not exist, so a missing point reads as two zeros and
      // not as empty text.
      KOG_Point p{0, 0};
      if (array && row < length) p = static_cast<KOG_Point_Array *>(array)->KOG_point_element_at_index(row);
      out = decoder_pretty(p.x) + " " + decoder_pretty(p.y);
      return true;
    }
    case HK_COLUMN_TYPE_POINT3D: {
      KOG_Point3D p{0, 0, 0};
      if (array && row < length) p = static_cast<KOG_Point3D_Array *>(array)->KOG_point3d_element_at_index(row);
      out = decoder_pretty(p.x) + " " + decoder_pretty(p.y) + " " + decoder_pretty(p.z);
      return true;
    }
    case HK_COLUMN_TYPE_COLOR: {
      KOG_Color_Record c{};
      if (array && row < length) c = static_cast<KOG_Hepta_Array *>(array)->KOG_hepta_element_at_index(row);
      out = decoder_pretty(c.c0) + " " + decoder_pretty(c.c1) + " " + decoder_pretty(c.c2) + " " +
            decoder_pretty(c.c3);
      return true;
    }
    default:
      return false;
  }
}

// Whether an array read from an archive is the value array of the type.
bool decoder_array_fits_type(ZQ_Root *entry, uint32_t type) {
  // The dynamic casts make this the runtime check that the static casts elsewhere depend on. A
  // null entry also gives false, so callers test for null first.
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      return dynamic_cast<KOF_Unsigned_Array *>(entry) != nullptr;
    case HK_COLUMN_TYPE_NUMBER:
    // Numbers and dates share one array class, which is what lets a column switch between the two
    // without losing its values.
    case HK_COLUMN_TYPE_DATE:
      return dynamic_cast<KOF_Double_Array *>(entry) != nullptr;
    case HK_COLUMN_TYPE_STRING:
      return dynamic_cast<KOF_String_List *>(entry) != nullptr;
    case HK_COLUMN_TYPE_WIDESTRING:
      return dynamic_cast<KOF_Widestring_List *>(entry) != nullptr;
    case HK_COLUMN_TYPE_POINT:
      return dynamic_cast<KOG_Point_Array *>(entry) != nullptr;
    case HK_COLUMN_TYPE_POINT3D:
      return dynamic_cast<KOG_Point3D_Array *>(entry) != nullptr;
    case HK_COLUMN_TYPE_COLOR:
      return dynamic_cast<KOG_Hepta_Array *>(entry) != nullptr;
    default:
      // With no known type, any collection will do, but it must at least be a collection because
      // decoder_column casts every entry to that class.
      return dynamic_cast<KOF_Collection *>(entry) != nullptr;
  }
}

}  // namespace

HK_Table_Data_Decoder *HK_Table_Data_Decoder::KOF_init() {
  if (!HK_Table_Data_Source::KOF_init()) return nullptr;
  decoder_keys();
  // Arrays that are already set are kept. Several methods use both pointers without a null test,
  // so both must exist once this returns.
  if (!column_types) column_types = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  if (!columns) columns = (new KOF_Object_Array)->KOF_init_with_capacity(0);
  capacity_hint = 0;
  return this;
}

HK_Table_Data_Decoder::~HK_Table_Data_Decoder() {
  ZQ_RELEASE(column_types);
  ZQ_RELEASE(columns);
}

// Shares the caller's array instead of copying it, and swaps null for a new empty array. Columns
// that do not fit the new types are dropped at once: a string list at column 0 becomes null if
// type 0 is now NUMBER. When replacing both arrays, set the types first, or the new lists are
// checked against the old types.
void HK_Table_Data_Decoder::set_HK_decoder_column_types(KOF_Unsigned_Array *types) {
  if (types == column_types) return;
  // Retained before the old array is released, in case the old one holds the last other path to
  // it.
  if (types) types->KOF_retain();
  ZQ_RELEASE(column_types);
  column_types = types ? types : (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  decoder_drop_mistyped_columns();
}

void HK_Table_Data_Decoder::set_HK_column_graphic_lists(KOF_Object_Array *lists) {
  if (lists == columns) return;
  if (lists) lists->KOF_retain();
  ZQ_RELEASE(columns);
  columns = lists ? lists : (new KOF_Object_Array)->KOF_init_with_capacity(0);
  // Misfits are replaced with null inside the array that was passed in, so the caller sees that
  // change too. Entries beyond the end of the type array count as HK_COLUMN_TYPE_NONE and stay if
  // they are collections.
  decoder_drop_mistyped_columns();
}

// The hint is read when HK_new_column_for_type makes an array; columns that already exist are not
// resized. The second argument has no effect.
void HK_Table_Data_Decoder::HK_set_column_capacity_hint_enabled(uint32_t count, uint8_t) { capacity_hint = count; }
// The access, select and edit brackets have no work to do, since reads and writes go straight to
// the arrays held by this object.
void HK_Table_Data_Decoder::HK_start_access(uint32_t) {}
void HK_Table_Data_Decoder::HK_end_access(uint32_t) {}
void HK_Table_Data_Decoder::HK_start_column_select_at_index(uint32_t) {}
void HK_Table_Data_Decoder::HK_end_column_select() {}
void HK_Table_Data_Decoder::HK_start_column_edit_at_index(uint32_t) {}
void HK_Table_Data_Decoder::HK_end_column_edit() {}

uint32_t HK_Table_Data_Decoder::HK_column_type_at_index(uint32_t column) {
  if (!column_types || column >= column_types->get_KOF_length()) return HK_COLUMN_TYPE_NONE;
  return column_types->KOF_unsigned_array_element_at_index(column);
}

// Returns the stored pointer without adding a reference. Null means either a column past the end
// or a slot that was cleared or padded, and callers must handle both.
KOF_Collection *HK_Table_Data_Decoder::decoder_column(uint32_t column) const {
  if (!columns || column >= columns->get_KOF_length()) return nullptr;
  return static_cast<KOF_Collection *>(columns->KOF_object_array_element_at_index(column));
}

// Scans from the right for the last column that has elements, so empty columns before it still
// count. Lengths of 3, 0, 5 and 0 give 3, and a table with no elements gives 0.
uint32_t HK_Table_Data_Decoder::get_HK_number_of_columns() {
  const uint32_t count = columns ? columns->get_KOF_length() : 0;
  for (uint32_t c = count; c > 0; --c)
    if (decoder_column_length(decoder_column(c - 1)) > 0) return c;
  return 0;
}

KOF_Collection *HK_Table_Data_Decoder::HK_column_array_at_index(uint32_t column) { return decoder_column(column); }

// Packs the used column count and the length of the longest column into one table index. Column
// lengths of 3, 0, 5 and 0 give column part 3 and row part 5.
uint64_t HK_Table_Data_Decoder::get_HK_minimum_table_length() {
  uint32_t rows = 0;
  const uint32_t count = columns ? columns->get_KOF_length() : 0;
  for (uint32_t c = 0; c < count; ++c) rows = std::max(rows, decoder_column_length(decoder_column(c)));
  return HK_table_index(get_HK_number_of_columns(), rows);
}

uint64_t HK_Table_Data_Decoder::get_HK_maximum_table_length() { return HK_TABLE_UNBOUNDED; }

uint32_t HK_Table_Data_Decoder::HK_number_of_elements_in_column(uint32_t column) {
  return decoder_column_length(decoder_column(column));
}

void HK_Table_Data_Decoder::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  const uint32_t column = HK_table_index_column(index);
  std::string out;
  if (!decoder_element_text(decoder_column(column), HK_column_type_at_index(column), HK_table_index_row(index), out))
    out.clear();
  text->KOF_copy_characters_length(out.data(), static_cast<uint32_t>(out.size()));
}

// Replaces the contents of values with one double per element. Numbers, dates and unsigned values
// are copied directly; other types pass through their text form and are parsed back.
void HK_Table_Data_Decoder::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  // Emptied before the column is looked up, so a missing column leaves an empty result and not
  // stale values.
  values->KOF_remove_all_elements();
  KOF_Collection *array = decoder_column(column);
  if (!array) return;
  const uint32_t type = HK_column_type_at_index(column);
  const uint32_t count = HK_number_of_elements_in_column(column);
  if (type == HK_COLUMN_TYPE_NUMBER || type == HK_COLUMN_TYPE_DATE) {
    auto *numbers = static_cast<KOF_Double_Array *>(array);
    for (uint32_t r = 0; r < count; ++r) values->KOF_double_array_append_element(numbers->KOF_double_array_element_at_index(r));
    return;
  }
  if (type == HK_COLUMN_TYPE_UNSIGNED) {
    auto *numbers = static_cast<KOF_Unsigned_Array *>(array);
    for (uint32_t r = 0; r < count; ++r)
      values->KOF_double_array_append_element(double(numbers->KOF_unsigned_array_element_at_index(r)));
    return;
  }
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(32));
  for (uint32_t r = 0; r < count; ++r) {
    HK_copy_element_string(text.get(), HK_table_index(column, r));
    // strtod needs a null-terminated string, and the copy into std::string guarantees one whatever
    // the source buffer holds.
    const std::string s(text->characters ? text->characters : "", text->length);
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod leaves end at the start when it finds no number. NaN is then stored so that results
    // stay aligned with rows: "12 apples" gives 12, "apples" gives NaN, and a point gives its x
    // value.
    values->KOF_double_array_append_element(end && end != s.c_str() ? v : std::nan(""));
  }
}

void HK_Table_Data_Decoder::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const uint32_t column = HK_table_index_column(index);
  std::string out;
  if (!decoder_element_text(decoder_column(column), HK_column_type_at_index(column), HK_table_index_row(index), out))
    out.clear();
  text->KOF_set_from_utf8(out);
}

// The caller owns the returned reference and releases it after storing the array. A type without a
// value array gives null, which is a valid slot content.
KOF_Collection *HK_Table_Data_Decoder::HK_new_column_for_type(uint32_t type) {
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      return (new KOF_Unsigned_Array)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE:
      return (new KOF_Double_Array)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_STRING:
      return (new KOF_String_List)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_WIDESTRING:
      return (new KOF_Widestring_List)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_POINT:
      return (new KOG_Point_Array)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_POINT3D:
      return (new KOG_Point3D_Array)->KOF_init_with_capacity(capacity_hint);
    case HK_COLUMN_TYPE_COLOR:
      return (new KOG_Hepta_Array)->KOF_init_with_capacity(capacity_hint);
    default:
      return nullptr;
  }
}

// Returns the type the column has after the call, which may not be the one requested, so callers
// that do not force must compare. Missing columns are created on the way, with the gap padded:
// asking for column 3 when one column exists adds placeholder types and null arrays at 1 and 2.
uint32_t HK_Table_Data_Decoder::HK_modify_column_to_type_with(uint32_t column, uint32_t type, uint8_t force) {
  // Must come first, because the sentinel would otherwise be taken as a real column number and
  // start the padding loops.
  if (column == HK_TABLE_NO_INDEX) return HK_COLUMN_TYPE_NONE;
  if (column >= column_types->get_KOF_length()) {
    while (column_types->get_KOF_length() < column) column_types->KOF_unsigned_array_append_element(0);
    column_types->KOF_unsigned_array_append_element(type);
  }
  // The two arrays can differ in length, for instance after HK_clear_data empties this one and
  // leaves the types, so each is extended on its own.
  if (column >= columns->get_KOF_length()) {
    while (columns->get_KOF_length() < column) columns->KOF_object_array_append_element(nullptr);
    // The array of the recorded type: a column that keeps an older type
    // must never hold an array of another kind.
    KOF_Collection *array = HK_new_column_for_type(column_types->KOF_unsigned_array_element_at_index(column));
    // Appended even when null, so that the slot exists and the replace calls below have a valid
    // index.
    columns->KOF_object_array_append_element(array);
    if (array) array->KOF_release();
  }
  const uint32_t old_type = column_types->KOF_unsigned_array_element_at_index(column);
  if (old_type == type) return type;
  const bool shared = (old_type == HK_COLUMN_TYPE_NUMBER || old_type == HK_COLUMN_TYPE_DATE) &&
                      (type == HK_COLUMN_TYPE_NUMBER || type == HK_COLUMN_TYPE_DATE);
  // Same array class on both sides, so only the label changes and the values stay. This happens
  // even without force.
  if (shared) {
    column_types->KOF_unsigned_array_set_element_at_index_to(column, type);
    return type;
  }
  // Without force, a column that already has a type keeps it, even when it holds no elements.
  if (force != 1 && old_type != HK_COLUMN_TYPE_NONE) return old_type;
  KOF_Collection *array = HK_new_column_for_type(type);
  // The old array gives way to an empty one, so a conversion discards the earlier values; nothing
  // is translated.
  columns->KOF_object_array_replace_element_at_index_with(column, array);
  if (array) array->KOF_release();
  column_types->KOF_unsigned_array_set_element_at_index_to(column, type);
  return type;
}

// Gives the column an array if its slot is null, as after HK_clear_column_at_index.
// HK_modify_column_to_type_with does not cover that case, since it returns early when the recorded
// type already matches.
void HK_Table_Data_Decoder::decoder_ensure_column(uint32_t column, uint32_t type) {
  HK_modify_column_to_type_with(column, type, 0);
  if (!decoder_column(column)) {
    // Uses the recorded type and not the requested one, because the unforced change above may have
    // been refused.
    KOF_Collection *array = HK_new_column_for_type(HK_column_type_at_index(column));
    columns->KOF_object_array_replace_element_at_index_with(column, array);
    if (array) array->KOF_release();
  }
}

// Pads with empty elements until the row exists: length 1 and row 3 append three elements. The
// loop ends only because each pass adds one, so the type must have a case in decoder_append_empty.
void HK_Table_Data_Decoder::decoder_grow_to_row(KOF_Collection *array, uint32_t type, uint32_t row) {
  if (!array || row == HK_TABLE_NO_INDEX) return;
  while (array->get_KOF_length() <= row) decoder_append_empty(array, type);
}

// The pattern shared by the typed writes: force the column type, make sure an array exists, pad to
// the row, store. Writing row 2 of a string column with ten rows drops all ten strings and leaves
// three unsigned elements, 0, 0 and the value.
void HK_Table_Data_Decoder::HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_UNSIGNED, 1);
  decoder_ensure_column(column, HK_COLUMN_TYPE_UNSIGNED);
  auto *array = static_cast<KOF_Unsigned_Array *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_UNSIGNED, row);
  array->KOF_unsigned_array_set_element_at_index_to(row, value);
}

void HK_Table_Data_Decoder::HK_replace_element_at_with_double(uint64_t index, double value) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  // A date column is relabelled as a number column here and keeps its other values; any other type
  // that is not NUMBER loses them.
  HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_NUMBER, 1);
  decoder_ensure_column(column, HK_COLUMN_TYPE_NUMBER);
  auto *array = static_cast<KOF_Double_Array *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_NUMBER, row);
  array->KOF_double_array_set_element_at_index_to(row, value);
}

void HK_Table_Data_Decoder::HK_replace_element_at_with_point(uint64_t index, KOT_Point point) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_POINT, 1);
  decoder_ensure_column(column, HK_COLUMN_TYPE_POINT);
  auto *array = static_cast<KOG_Point_Array *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_POINT, row);
  array->KOG_replace_point_at_index_with_point(row, KOG_Point{point.x, point.y});
}

void HK_Table_Data_Decoder::HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D point) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_POINT3D, 1);
  decoder_ensure_column(column, HK_COLUMN_TYPE_POINT3D);
  auto *array = static_cast<KOG_Point3D_Array *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_POINT3D, row);
  array->KOG_replace_point3d_at_index_with_point3d(row, KOG_Point3D{point.x, point.y, point.z});
}

// Text does not force a type: an untyped column becomes a string column, while a typed one keeps
// its type and the text is parsed to fit. Null text clears the element instead.
void HK_Table_Data_Decoder::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  if (!text) {
    HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, index);
    return;
  }
  const uint32_t type = HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_STRING, 0);
  if (type != HK_COLUMN_TYPE_STRING) {
    // The result is ignored, so text that does not parse leaves the element as it was.
    HK_decode_string_into_element_at(text, index);
    return;
  }
  decoder_ensure_column(column, HK_COLUMN_TYPE_STRING);
  auto *array = static_cast<KOF_String_List *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_STRING, row);
  array->KOF_string_list_replace_element_at_index_with(row, text);
}

void HK_Table_Data_Decoder::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column == HK_TABLE_NO_INDEX || row == HK_TABLE_NO_INDEX) return;
  if (!text) {
    HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, index);
    return;
  }
  const uint32_t type = HK_modify_column_to_type_with(column, HK_COLUMN_TYPE_WIDESTRING, 0);
  if (type != HK_COLUMN_TYPE_WIDESTRING) {
    // The decoder takes byte strings, so wide text is turned into UTF-8 first. A plain string
    // column written through this path therefore holds UTF-8 bytes.
    const std::string utf8 = text->KOF_utf8_value();
    auto *bytes = (new KOF_String)->KOF_init();
    bytes->KOF_copy_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
    HK_decode_string_into_element_at(bytes, index);
    bytes->KOF_release();
    return;
  }
  decoder_ensure_column(column, HK_COLUMN_TYPE_WIDESTRING);
  auto *array = static_cast<KOF_Widestring_List *>(decoder_column(column));
  decoder_grow_to_row(array, HK_COLUMN_TYPE_WIDESTRING, row);
  array->KOF_widestring_list_replace_element_at_index_with(row, text);
}

// Parses text into the column's present type without changing that type. Returns the count
// reported by the parser, or the whole length for string columns; 0 means failure, except that
// empty text stored in a string column also returns 0.
uint32_t HK_Table_Data_Decoder::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  const uint32_t type = HK_column_type_at_index(column);
  if (type == HK_COLUMN_TYPE_NONE || !text || row == HK_TABLE_NO_INDEX) return 0;
  // A cleared column still has its type but no array, so one is made before anything can be
  // stored.
  if (!decoder_column(column)) decoder_ensure_column(column, type);
  KOF_Collection *array = decoder_column(column);
  if (!array) return 0;
  const char *characters = text->characters ? text->characters : "";
  const uint32_t length = text->length;
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED: {
      uint32_t value = 0;
      const uint32_t taken = KOF_unsigned_from_text(characters, length, &value);
      // Tested before the column grows, so failed parsing does not add rows.
      if (!taken) return 0;
      decoder_grow_to_row(array, type, row);
      static_cast<KOF_Unsigned_Array *>(array)->KOF_unsigned_array_set_element_at_index_to(row, value);
      return taken;
    }
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE: {
      double value = 0;
      // Both parsers fill the same kind of double, but date text becomes seconds, so the choice
      // must follow the recorded type.
      const uint32_t taken = type == HK_COLUMN_TYPE_NUMBER
                                 ? KOF_double_from_text(characters, length, &value)
                                 : QC_assign_seconds_from_gregorian_date_char_c_array(characters, length, &value);
      if (!taken) return 0;
      decoder_grow_to_row(array, type, row);
      static_cast<KOF_Double_Array *>(array)->KOF_double_array_set_element_at_index_to(row, value);
      return taken;
    }
    case HK_COLUMN_TYPE_STRING:
      decoder_grow_to_row(array, type, row);
      static_cast<KOF_String_List *>(array)->KOF_string_list_replace_element_at_index_with(row, text);
      return length;
    case HK_COLUMN_TYPE_WIDESTRING: {
      auto *wide = (new KOF_Widestring)->KOF_init();
      wide->KOF_set_from_utf8(std::string(characters, length));
      decoder_grow_to_row(array, type, row);
      static_cast<KOF_Widestring_List *>(array)->KOF_widestring_list_replace_element_at_index_with(row, wide);
      wide->KOF_release();
      return length;
    }
    case HK_COLUMN_TYPE_POINT:
      decoder_need_to_implement("HK_decode_string:into_element_at:", this, "2D point decoding.");
      return 0;
    case HK_COLUMN_TYPE_POINT3D:
      decoder_need_to_implement("HK_decode_string:into_element_at:", this, "3D point decoding.");
      return 0;
    case HK_COLUMN_TYPE_COLOR:
      decoder_need_to_implement("HK_decode_string:into_element_at:", this, "Color column.");
      return 0;
    default:
      return 0;
  }
}

// Inserts empty elements before the row. A row equal to the length appends; a row beyond it is
// refused, not padded.
void HK_Table_Data_Decoder::HK_insert_elements_at(uint32_t count, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  KOF_Collection *array = decoder_column(column);
  const uint32_t type = HK_column_type_at_index(column);
  if (!count || !array || row > array->get_KOF_length()) return;
  // A range test on the type values, so it depends on their numeric order. A new type placed
  // between these two would be accepted here and would need a case in decoder_append_empty.
  if (type < HK_COLUMN_TYPE_UNSIGNED || type > HK_COLUMN_TYPE_DATE) return;
  // Append the empty elements, then rotate them into place before the row.
  const uint32_t old_length = array->get_KOF_length();
  for (uint32_t i = 0; i < count; ++i) decoder_append_empty(array, type);
  if (row == old_length) return;
  // With a b c d, row 1 and count 2, the list first becomes a b c d x y. Moving 4 to 1 gives a x b
  // c d y, and moving 5 to 2 gives a x y b c d. Each move shifts the later ones by one place, so
  // the next new element is still at old_length + i.
  for (uint32_t i = 0; i < count; ++i) array->KOF_move_element_from_to(old_length + i, row + i);
}

// Only the values go. The recorded types stay, so later text written to a former number column is
// still parsed as a number.
void HK_Table_Data_Decoder::HK_clear_data(uint32_t) { columns->KOF_remove_all_elements(); }

void HK_Table_Data_Decoder::HK_clear_column_at_index(uint32_t, uint32_t column) {
  // The slot is set to null and not removed, because removal would shift later columns away from
  // their types.
  if (column < columns->get_KOF_length()) columns->KOF_object_array_replace_element_at_index_with(column, nullptr);
}

// Sets an element back to its empty value without changing the length. The caller must have
// checked the row, and the type must match the array.
void HK_Table_Data_Decoder::decoder_reset_element(KOF_Collection *array, uint32_t type, uint32_t row) {
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      static_cast<KOF_Unsigned_Array *>(array)->KOF_unsigned_array_set_element_at_index_to(row, 0);
      break;
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE:
      static_cast<KOF_Double_Array *>(array)->KOF_double_array_set_element_at_index_to(row, 0.0);
      break;
    case HK_COLUMN_TYPE_STRING: {
      KOF_String *s = static_cast<KOF_String_List *>(array)->KOF_string_list_element_at_index(row);
      // Empties the stored string object itself, so anything else that holds the same object sees
      // it empty as well.
      if (s) s->KOF_remove_all_elements();
      break;
    }
    case HK_COLUMN_TYPE_WIDESTRING: {
      KOF_Widestring *s = static_cast<KOF_Widestring_List *>(array)->KOF_widestring_list_element_at_index(row);
      if (s) s->KOF_remove_all_elements();
      break;
    }
    case HK_COLUMN_TYPE_POINT:
      static_cast<KOG_Point_Array *>(array)->KOG_replace_point_at_index_with_point(row, KOG_Point{0, 0});
      break;
    case HK_COLUMN_TYPE_POINT3D:
      static_cast<KOG_Point3D_Array *>(array)->KOG_replace_point3d_at_index_with_point3d(row, KOG_Point3D{0, 0, 0});
      break;
    default:
      break;
  }
}

// Clearing the last element shortens the column; clearing an earlier one only resets it, so later
// rows keep their positions. With four elements, row 3 leaves three, row 1 leaves four, and row 4
// does nothing. Color columns are left unchanged.
void HK_Table_Data_Decoder::HK_clear_element_at(uint32_t, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  KOF_Collection *array = decoder_column(column);
  const uint32_t type = HK_column_type_at_index(column);
  const uint32_t length = decoder_column_length(array);
  if (!length || row >= length || type == HK_COLUMN_TYPE_COLOR) return;
  if (row + 1 == length)
    array->KOF_remove_last_element();
  else
    decoder_reset_element(array, type, row);
}

// Each column decides for itself whether to shrink or reset, so columns of different lengths can
// end up changed in different ways by one call.
void HK_Table_Data_Decoder::HK_clear_row_at_index(uint32_t mode, uint32_t row) {
  const uint32_t count = columns->get_KOF_length();
  for (uint32_t c = 0; c < count; ++c)
    if (decoder_column_length(decoder_column(c)) > 0) HK_clear_element_at(mode, HK_table_index(c, row));
}

KOF_String_List *HK_Table_Data_Decoder::get_KOF_key_table() { return decoder_keys(); }

void HK_Table_Data_Decoder::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  if (column_types) c->KOF_encode_object_for_key(column_types, decoder_keys()->elements[decoder_key_types]);
  if (columns) c->KOF_encode_object_for_key(columns, decoder_keys()->elements[decoder_key_columns]);
}

// Takes both arrays from the archive, puts an empty array where one is absent, and then checks the
// columns against the types. A coder that gives no dictionary coder leaves the object unchanged.
void HK_Table_Data_Decoder::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  uint32_t status = 0;
  column_types = static_cast<KOF_Unsigned_Array *>(c->KOT_decode_object_of_class_for_key_status(
      column_types, KOF_Unsigned_Array::KOF_class_record(), decoder_keys()->elements[decoder_key_types], &status));
  if (!column_types) column_types = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  columns = static_cast<KOF_Object_Array *>(c->KOT_decode_object_of_class_for_key_status(
      columns, KOF_Object_Array::KOF_class_record(), decoder_keys()->elements[decoder_key_columns], &status));
  if (!columns) columns = (new KOF_Object_Array)->KOF_init_with_capacity(0);
  // Must run after both arrays are in place, since it compares one with the other. The class
  // passed above covers the outer array, not the kind of each column inside it.
  decoder_drop_mistyped_columns();
}

// Restores the rule that a column's array matches its type. Misfits become null instead of being
// removed, so later columns keep their index, and entries that are already null are left alone.
void HK_Table_Data_Decoder::decoder_drop_mistyped_columns() {
  const uint32_t count = columns->get_KOF_length();
  for (uint32_t column = 0; column < count; ++column) {
    ZQ_Root *entry = columns->KOF_object_array_element_at_index(column);
    if (entry && !decoder_array_fits_type(entry, HK_column_type_at_index(column)))
      columns->KOF_object_array_replace_element_at_index_with(column, nullptr);
  }
}

extern "C" void HK_table_data_decoder_class_setup(int32_t phase) {
  // Acts in phase 1 alone, where it requests the class record and builds the key table ahead of
  // the first instance.
  if (phase != 1) return;
  HK_Table_Data_Decoder::KOF_class_record();
  decoder_keys();
}

ZQ_DEFINE_CLASS(HK_Table_Data_Decoder, HK_Table_Data_Source, {}, {})

/*
 * Shows and edits arrays of doubles that belong to an inspector's source, as one column of scalars
 * or as amplitudes with angles. HKE_attach_source asks the source for its arrays by selector name
 * and keeps the pointers, so it has to follow KOF_init, which clears them. A missing array reads
 * as length zero, and NaN stands for a value left empty. Angles are stored in radians but shown
 * and typed in degrees. The amplitudes table has one column of pairs or two separate columns,
 * depending on its layout, and some of its removals wait until the edit access ends.
 */
#include "editors/data/hke_value_tables.h"

#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_data_table_support.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/kinds/hk_point_map.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Scalars_Table, HKE_Editor_Table_Source, {}, {})
ZQ_DEFINE_CLASS(HKE_Amplitudes_Angles_Table, HKE_Editor_Table_Source, {}, {})

namespace {

// Emptying a cell writes NaN and keeps its row, so the values after it stay where they are;
// removing the row would move them up.
constexpr double k_values_nan = std::numeric_limits<double>::quiet_NaN();
constexpr const char *k_scalars_prompt = "Click To Enter Scalar Value";
// The order matters to HK_copy_instruction_into_for_table_index: entry 0 is for the single column
// of pairs, entries 1 and 2 for columns 0 and 1, and entry 3 for any other column.
const char *const k_amplitude_prompts[] = {
    "Click To Enter\n2D Vector\n(Amplitude, Angle)",
    "Click To Enter Amplitude",
    "Click To Enter Angle (Degrees)",
    "Click To Enter Value",
};

// Asking by name spares this code from knowing the source's class. The result is null when there
// is no receiver, it lacks the method, the call fails or the answer is not a double array.
KOF_Double_Array *hke_values_ask_array(ZQ_Root *receiver, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!receiver->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  // A dynamic_cast of a null answer gives null, so an empty answer needs no test of its own.
  return dynamic_cast<KOF_Double_Array *>(answer);
}

// Treats a null array as empty. A passed test of row < length therefore also proves that the array
// exists.
uint32_t hke_values_length(const KOF_Double_Array *array) { return array ? array->length : 0; }

// Stores a value at a row: appended at the end, grown with NaN beyond it,
// replaced inside.
bool hke_values_store(const ZQ_Root *source, KOF_Double_Array *array, uint32_t row, double value) {
  // With 3 values, row 1 is overwritten, row 3 is appended, and row 5 grows the array to 6 with
  // NaN in rows 3 and 4. The result is false when nothing was stored.
  if (!array) return false;
  const uint32_t n = array->length;
  // The limit is tested for rows past the end, so values already in the array can still be
  // changed.
  if (row >= n && !HKE_data_row_is_writable(source, row)) return false;
  if (row == n) {
    KOF_double_array_append(array, value);
    // The length shows whether the append took effect.
    return array->length == n + 1;
  }
  if (!HKE_data_grow_doubles(array, row + 1)) return false;
  array->elements[row] = value;
  return true;
}

}  // namespace

// ---- Scalars ----

HKE_Scalars_Table *HKE_Scalars_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  HKE_data_shared_prompt(k_scalars_prompt);
  set_HK_column_layout(0);
  values = nullptr;
  return this;
}

// The array pointer is fetched once and kept. If the source later hands out a different array, it
// must be attached again; a source without the array leaves the table empty.
void HKE_Scalars_Table::HKE_attach_source(ZQ_Root *source) {
  HKE_Editor_Table_Source::HKE_attach_source(source);
  values = hke_values_ask_array(source, "get_HK_values");
}

uint32_t HKE_Scalars_Table::value_count() const { return hke_values_length(values); }

void HKE_Scalars_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t) {
  HKE_data_copy_utf8(title, "Scalars");
}

void HKE_Scalars_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  HKE_data_copy_prompt(text, k_scalars_prompt);
}

uint64_t HKE_Scalars_Table::get_HK_minimum_table_length() {
  return value_count() > 0 ? HK_table_index(1, value_count()) : 0;
}

uint64_t HKE_Scalars_Table::get_HK_maximum_table_length() { return HK_table_index(1, HK_TABLE_NO_INDEX); }

uint32_t HKE_Scalars_Table::HK_number_of_elements_in_column(uint32_t column) { return column == 0 ? value_count() : 0; }

void HKE_Scalars_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  char buffer[64];
  const uint32_t row = HK_table_index_row(index);
  const bool has = HK_table_index_column(index) == 0 && row < value_count();
  // The buffer is filled only when the cell exists. The flag must travel with it to
  // HKE_data_write_cell, since otherwise the characters are uninitialized.
  if (has) QC_pretty_format_double(buffer, values->elements[row]);
  HKE_data_write_cell(text, buffer, has);
}

void HKE_Scalars_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  char buffer[64];
  const uint32_t row = HK_table_index_row(index);
  const bool has = HK_table_index_column(index) == 0 && row < value_count();
  if (has) QC_pretty_format_double(buffer, values->elements[row]);
  HKE_data_write_cell(text, buffer, has);
}

void HKE_Scalars_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *target, uint32_t column) {
  if (!target) return;
  // Emptied first, so an unknown column or a missing array yields no values instead of the
  // caller's old ones.
  target->KOF_truncate_to_length(0);
  if (column == 0 && value_count() > 0) target->KOF_double_array_copy_from(values);
}

void HKE_Scalars_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  if (HK_table_index_column(index) != 0) return;
  const uint32_t row = HK_table_index_row(index);
  // The limit is tested before growing, so a refused row leaves the array unchanged. An accepted
  // row past the end leaves NaN in the gap: writing row 5 of 3 values fills rows 3 and 4.
  if (!values || !HKE_data_row_is_writable(this, row) || !HKE_data_grow_doubles(values, row + 1)) return;
  values->elements[row] = value;
}

void HKE_Scalars_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (HK_table_index_column(index) == 0) HK_decode_string_into_element_at(text, index);
}

void HKE_Scalars_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) != 0) return;
  HKE_data_decode_wide_text_at(this, text, index);
}

// Returns how many characters the number took, which may be fewer than the text holds. Null text
// removes the row, empty text makes it NaN, and text that does not start with a number leaves the
// old value; these three return 0.
uint32_t HKE_Scalars_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !values) return 0;
  if (!text) {
    if (row < value_count()) values->KOF_remove_element_at_index(row);
    return 0;
  }
  if (text->length == 0) {
    if (row < value_count()) values->elements[row] = k_values_nan;
    return 0;
  }
  double value = 0;
  const uint32_t used = HKE_data_parse_number(text->characters, text->length, &value);
  if (used == 0) return 0;
  return hke_values_store(this, values, row, value) ? used : 0;
}

void HKE_Scalars_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || row > value_count()) return;
  // Added in 64 bits so that a huge count cannot wrap below the limit. A request over the limit
  // inserts nothing.
  if (static_cast<uint64_t>(value_count()) + count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  HKE_data_insert_nan_doubles(values, count, row);
}

void HKE_Scalars_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  // The no-index marker is turned away before it can be used as a row or reach the last + 1 below.
  if (first == second || !values || a == HK_TABLE_NO_INDEX || b == HK_TABLE_NO_INDEX) return;
  const uint32_t last = std::max(a, b);
  // Growing first lets a value trade places with a row past the end. Exchanging rows 0 and 3 of 7,
  // 8 gives NaN, 8, NaN, 7.
  if (!HKE_data_row_is_writable(this, last) || !HKE_data_grow_doubles(values, last + 1)) return;
  std::swap(values->elements[a], values->elements[b]);
}

// For the whole column, removing and emptying both leave zero values instead of a run of NaN.
void HKE_Scalars_Table::HK_clear_data(uint32_t kind) {
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && values) values->KOF_truncate_to_length(0);
}

void HKE_Scalars_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column == 0) HK_clear_data(kind);
}

void HKE_Scalars_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

void HKE_Scalars_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= value_count()) return;
  // Remove moves the later values up, empty leaves NaN in place, and insert puts NaN before this
  // row. The range test above keeps an insert from appending.
  if (kind == HK_TABLE_CHANGE_REMOVE) values->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) values->elements[row] = k_values_nan;
  else if (kind == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
}

// ---- Amplitudes and angles ----

HKE_Amplitudes_Angles_Table *HKE_Amplitudes_Angles_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  for (const char *prompt : k_amplitude_prompts) HKE_data_shared_prompt(prompt);
  // Starts with one column whose cells hold an amplitude and an angle together.
  // HKE_LAYOUT_COMPONENT splits them into two columns.
  set_HK_column_layout(HKE_LAYOUT_ATOMIC);
  set_HKE_change_kind(HKE_CHANGE_KIND_POINTS);
  amplitudes = angles = nullptr;
  return this;
}

// The arrays are fetched separately and may differ in length. A source that gives no angles leaves
// that array null, and the table then works as a plain list of amplitudes.
void HKE_Amplitudes_Angles_Table::HKE_attach_source(ZQ_Root *source) {
  HKE_Editor_Table_Source::HKE_attach_source(source);
  amplitudes = hke_values_ask_array(source, "get_HK_values");
  angles = hke_values_ask_array(source, "get_HK_angles");
}

// Derived from the layout on each call, so a change of layout changes the columns without touching
// the arrays.
uint32_t HKE_Amplitudes_Angles_Table::column_count() { return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? 2 : 1; }
uint32_t HKE_Amplitudes_Angles_Table::amplitude_count() const { return hke_values_length(amplitudes); }
uint32_t HKE_Amplitudes_Angles_Table::angle_count() const { return hke_values_length(angles); }

uint32_t HKE_Amplitudes_Angles_Table::get_HK_preferred_column_count() { return column_count(); }
uint32_t HKE_Amplitudes_Angles_Table::get_HK_number_of_columns() { return column_count(); }

// Cells are points only when one column carries both values and there is at least one angle.
// HK_column_type_at_index tests the same condition in reverse; change the two together.
uint32_t HKE_Amplitudes_Angles_Table::get_HK_indigenous_column_type() {
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT || angle_count() == 0) return HK_COLUMN_TYPE_NUMBER;
  return HK_COLUMN_TYPE_POINT;
}

uint32_t HKE_Amplitudes_Angles_Table::HK_column_type_at_index(uint32_t) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT && angle_count() > 0) return HK_COLUMN_TYPE_ELEMENTAL_POINT;
  return HK_COLUMN_TYPE_ELEMENTAL_NUMBER;
}

uint64_t HKE_Amplitudes_Angles_Table::get_HK_minimum_table_length() {
  // The longer array sets the rows: 5 amplitudes and 3 angles give 5 rows in either layout.
  const uint32_t rows = std::max(amplitude_count(), angle_count());
  return rows > 0 ? HK_table_index(column_count(), rows) : 0;
}

uint64_t HKE_Amplitudes_Angles_Table::get_HK_maximum_table_length() {
  return HK_table_index(column_count(), HK_TABLE_NO_INDEX);
}

uint32_t HKE_Amplitudes_Angles_Table::HK_number_of_elements_in_column(uint32_t column) {
  if (column >= column_count()) return 0;
  // In the two-column layout the counts are separate, so one column can be longer than the other.
  return column == 1 ? angle_count() : amplitude_count();
}

void HKE_Amplitudes_Angles_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor);
  // Units are known only when the editor is a HKE_Graphic_Editor whose source part is a point map.
  // In other cases both stay zero and the title carries no unit.
  auto *map = inspector ? dynamic_cast<HK_Point_Map_Source *>(inspector->get_HKE_source_part()) : nullptr;
  const HK_Dimension_Unit amplitude = map ? map->get_HK_amplitude_unit() : HK_Dimension_Unit{0, 0};
  const HK_Dimension_Unit angle = map ? map->get_HK_angle_unit() : HK_Dimension_Unit{0, 0};
  const KOF_Unit amplitude_unit{amplitude.dimension, amplitude.unit}, angle_unit{angle.dimension, angle.unit};
  // Appends the chosen symbols in brackets, with a comma only between two. With neither chosen it
  // adds nothing, not even the brackets.
  const auto suffix = [&](bool first, bool second) {
    if (!first && !second) return;
    title->KOF_append_characters_length(" (", 2);
    if (first) HKE_data_append_unit_symbol(title, editor, amplitude_unit);
    if (first && second) title->KOF_append_characters_length(",", 1);
    if (second) HKE_data_append_unit_symbol(title, editor, angle_unit);
    title->KOF_append_characters_length(")", 1);
  };
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    if (angle_count() > 0) {
      HKE_data_copy_utf8(title, "Amplitudes Angles");
      // One unit is enough to write both positions and the comma, so a reader can tell by position
      // which value a symbol belongs to. The suffix helper would leave out the absent side.
      if (amplitude_unit.code != 0 || angle_unit.code != 0) {
        title->KOF_append_characters_length(" (", 2);
        HKE_data_append_unit_symbol(title, editor, amplitude_unit);
        title->KOF_append_characters_length(",", 1);
        HKE_data_append_unit_symbol(title, editor, angle_unit);
        title->KOF_append_characters_length(")", 1);
      }
    } else {
      HKE_data_copy_utf8(title, "Amplitudes");
      suffix(amplitude_unit.code != 0, false);
    }
    return;
  }
  if (column == 0) {
    HKE_data_copy_utf8(title, "Amplitudes");
    suffix(amplitude_unit.code != 0, false);
  } else if (column == 1) {
    HKE_data_copy_utf8(title, "Angles");
    suffix(false, angle_unit.code != 0);
  } else {
    // Reached for a column past the two this layout has.
    HKE_data_copy_utf8(title, "Empty");
  }
}

void HKE_Amplitudes_Angles_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index);
  const char *prompt = k_amplitude_prompts[0];
  // Column 0 takes entry 1 and column 1 takes entry 2; any later column takes entry 3.
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) prompt = k_amplitude_prompts[column < 2 ? column + 1 : 3];
  HKE_data_copy_prompt(text, prompt);
}

// Writes the cell's text and returns true, or returns false with the buffer untouched. Callers
// pass 128 characters, enough for two numbers of the 64 the scalars table allows for one, plus the
// space between them.
bool HKE_Amplitudes_Angles_Table::cell_text(uint64_t index, char *buffer, uint32_t size) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || size < 64) return false;
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    if (column == 1 && row < angle_count()) {
      // Converts on the way out only: a stored 1.5708 shows as about 90, and the array keeps
      // radians.
      QC_pretty_format_double(buffer, angles->elements[row] * HKE_DEGREES_PER_RADIAN);
      return true;
    }
    if (column == 0 && row < amplitude_count()) {
      QC_pretty_format_double(buffer, amplitudes->elements[row]);
      return true;
    }
    return false;
  }
  if (row >= std::max(amplitude_count(), angle_count())) return false;
  // A row that has an angle but no amplitude still writes NaN first, so the angle stays the second
  // number. A row without an angle shows the amplitude alone.
  QC_pretty_format_double(buffer, row < amplitude_count() ? amplitudes->elements[row] : k_values_nan);
  if (row < angle_count()) {
    // The space replaces the first number's terminator, and the second call ends the joined text
    // with its own.
    char *end = buffer + std::strlen(buffer);
    *end++ = ' ';
    QC_pretty_format_double(end, angles->elements[row] * HKE_DEGREES_PER_RADIAN);
  }
  return true;
}

void HKE_Amplitudes_Angles_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  char buffer[128];
  const bool has = cell_text(index, buffer, sizeof buffer);
  HKE_data_write_cell(text, buffer, has);
}

void HKE_Amplitudes_Angles_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  char buffer[128];
  const bool has = cell_text(index, buffer, sizeof buffer);
  HKE_data_write_cell(text, buffer, has);
}

void HKE_Amplitudes_Angles_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *target, uint32_t column) {
  if (!target) return;
  target->KOF_truncate_to_length(0);
  if (column >= column_count()) return;
  // The angles go out as stored, in radians, unlike the degrees in the cell text.
  KOF_Double_Array *from = column == 1 ? angles : amplitudes;
  if (hke_values_length(from) > 0) target->KOF_double_array_copy_from(from);
}

void HKE_Amplitudes_Angles_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  // Numbers set this way reach the amplitudes alone; angles are changed through text.
  if (HK_table_index_column(index) != 0 || !amplitudes) return;
  const uint32_t row = HK_table_index_row(index);
  if (!HKE_data_row_is_writable(this, row) || !HKE_data_grow_doubles(amplitudes, row + 1)) return;
  amplitudes->elements[row] = value;
}

void HKE_Amplitudes_Angles_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (HK_table_index_column(index) < column_count()) HK_decode_string_into_element_at(text, index);
}

void HKE_Amplitudes_Angles_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count()) return;
  // Passed on so that null has one meaning for both text forms: it marks an amplitude's row for
  // removal, or makes an angle NaN.
  if (!text) {
    HK_decode_string_into_element_at(nullptr, index);
    return;
  }
  // Empty wide text differs from empty 8-bit text, which writes NaN. Here column 0 marks the row
  // for removal and column 1 sets the angle to 0. Rows past the last amplitude are left alone.
  if (text->length == 0) {
    if (row >= amplitude_count()) return;
    if (column == 0) HKE_mark_pending_row(row);
    else if (row < angle_count()) angles->elements[row] = 0;
    return;
  }
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  HKE_data_encode_wide_text(this, text, utf8.get());
  HK_decode_string_into_element_at(utf8.get(), index);
}

// Returns the characters used, or 0 when no number was stored. In the two-column layout a cell
// takes one number; in the single column it takes an amplitude and then, if present, an angle.
uint32_t HKE_Amplitudes_Angles_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count()) return 0;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  if (!text) {
    // The row is only marked, and HK_end_access removes it later. Removing it now would shift the
    // rows below while the same edit may still refer to them by number.
    if (column == 0 && row < amplitude_count()) HKE_mark_pending_row(row);
    else if (column == 1 && row < angle_count()) angles->elements[row] = k_values_nan;
    return 0;
  }
  if (text->length == 0) {
    // With a single column both values of the row become NaN; with two columns just the one the
    // index names.
    if ((!component || column == 0) && row < amplitude_count()) amplitudes->elements[row] = k_values_nan;
    if ((!component || column == 1) && row < angle_count()) angles->elements[row] = k_values_nan;
    return 0;
  }
  const char *characters = text->characters;
  const uint32_t length = text->length;
  double value = 0;
  if (component) {
    const uint32_t used = HKE_data_parse_number(characters, length, &value);
    if (used == 0) return 0;
    if (column == 0) return hke_values_store(this, amplitudes, row, value) ? used : 0;
    // Typed degrees become radians before storing, so 90 is kept as about 1.5708.
    return hke_values_store(this, angles, row, value * HKE_RADIANS_PER_DEGREE) ? used : 0;
  }
  uint32_t used = HKE_data_parse_number(characters, length, &value);
  // The amplitude is stored first. If it cannot be parsed or stored, the angle is not looked at
  // and nothing changes.
  if (used == 0 || !hke_values_store(this, amplitudes, row, value)) return 0;
  double degrees = 0;
  const uint32_t angle_end = HKE_data_parse_next_number(characters, length, used, &degrees);
  // The second number is optional. "3 45" stores 3 and about 0.7854 radians, while "3" leaves any
  // old angle in place. If the angle cannot be stored, the amplitude stays and the count covers
  // the first number alone.
  if (angle_end != 0 && hke_values_store(this, angles, row, degrees * HKE_RADIANS_PER_DEGREE)) used = angle_end;
  return used;
}

void HKE_Amplitudes_Angles_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) >= column_count() || count == 0) return;
  // The longer array is measured, because it is the one that would pass the limit first. The
  // 64-bit sum cannot wrap.
  if (static_cast<uint64_t>(std::max(amplitude_count(), angle_count())) + count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  // Both arrays get the same gap so that amplitudes and angles stay paired. An array ending before
  // the row is skipped: with 5 amplitudes and 2 angles, inserting at row 4 changes the amplitudes
  // alone.
  if (row <= amplitude_count()) HKE_data_insert_nan_doubles(amplitudes, count, row);
  if (row <= angle_count()) HKE_data_insert_nan_doubles(angles, count, row);
}

// The index parts choose the case: a missing column exchanges whole rows, a missing row exchanges
// whole columns, and two full indexes exchange cells.
void HKE_Amplitudes_Angles_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second) return;
  const uint32_t a_column = HK_table_index_column(first), a_row = HK_table_index_row(first);
  const uint32_t b_column = HK_table_index_column(second), b_row = HK_table_index_row(second);
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  if (a_column == HK_TABLE_NO_INDEX || b_column == HK_TABLE_NO_INDEX) {
    if (a_row == HK_TABLE_NO_INDEX || b_row == HK_TABLE_NO_INDEX || !amplitudes) return;
    const uint32_t last = std::max(a_row, b_row);
    // Whole rows may lie past the end, so the arrays grow before the exchange and the values trade
    // places with NaN.
    if (!HKE_data_row_is_writable(this, last) || !HKE_data_grow_doubles(amplitudes, last + 1)) return;
    std::swap(amplitudes->elements[a_row], amplitudes->elements[b_row]);
    // Angles take part only if there are some already, so exchanging rows does not give angles to
    // a table that had none.
    if (angle_count() > 0 && HKE_data_grow_doubles(angles, last + 1)) std::swap(angles->elements[a_row], angles->elements[b_row]);
    return;
  }
  if (a_row == HK_TABLE_NO_INDEX || b_row == HK_TABLE_NO_INDEX) {
    // Whole columns exist separately only in the two-column layout, and both arrays are needed.
    if (!component || !amplitudes || !angles) return;
    // Contents are exchanged, not the member pointers, because the arrays belong to the source,
    // which would not see a change of pointers here.
    ZQ_Ref<KOF_Double_Array> held((new KOF_Double_Array)->KOF_init());
    held->KOF_double_array_copy_from(amplitudes);
    amplitudes->KOF_double_array_copy_from(angles);
    angles->KOF_double_array_copy_from(held.get());
    return;
  }
  // A cell of the single column is a pair, so both values move. Rows past an array's end are
  // skipped here instead of grown.
  if (!component) {
    if (a_row < amplitude_count() && b_row < amplitude_count())
      std::swap(amplitudes->elements[a_row], amplitudes->elements[b_row]);
    if (a_row < angle_count() && b_row < angle_count()) std::swap(angles->elements[a_row], angles->elements[b_row]);
    return;
  }
  // With the indexes different and the rows equal, the columns must differ, so an amplitude trades
  // with its own angle. The stored numbers move unconverted: amplitude 2 with 1 radian, shown as
  // about 57.3, becomes amplitude 1 with 2 radians, shown as about 114.6.
  if (a_row == b_row) {
    if (a_row < amplitude_count() && a_row < angle_count()) std::swap(amplitudes->elements[a_row], angles->elements[a_row]);
    return;
  }
  if (a_column != b_column) return;  // cells of both columns in different rows: no result
  KOF_Double_Array *array = a_column == 1 ? angles : amplitudes;
  const uint32_t n = hke_values_length(array);
  if (a_row < n && b_row < n) std::swap(array->elements[a_row], array->elements[b_row]);
}

void HKE_Amplitudes_Angles_Table::HK_clear_data(uint32_t kind) {
  if (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) return;
  if (amplitudes) amplitudes->KOF_truncate_to_length(0);
  if (angles) angles->KOF_truncate_to_length(0);
}

void HKE_Amplitudes_Angles_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if ((kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) || column >= column_count()) return;
  // The single column holds both values, so clearing it empties both arrays.
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    HK_clear_data(kind);
    return;
  }
  // The other column keeps its values. Clearing the amplitudes beside 5 angles still leaves 5
  // rows.
  KOF_Double_Array *array = column == 1 ? angles : amplitudes;
  if (array) array->KOF_truncate_to_length(0);
}

// Applies one change to one array and ignores a null array or a row past its end, so callers can
// pass arrays of unequal length. An insert is dropped once the array is at the row limit.
void HKE_Amplitudes_Angles_Table::clear_in(KOF_Double_Array *array, uint32_t kind, uint32_t row) {
  if (!array || row >= array->length) return;
  if (kind == HK_TABLE_CHANGE_REMOVE) array->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) array->elements[row] = k_values_nan;
  else if (kind == HK_TABLE_CHANGE_INSERT && array->length < HKE_DATA_MAXIMUM_ROWS) HKE_data_insert_nan_doubles(array, 1, row);
}

void HKE_Amplitudes_Angles_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count()) return;
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    // Changes this column alone, so a remove or insert shifts its later values against the other
    // column. After removing amplitude 1, the former amplitude 2 stands beside angle 1.
    clear_in(column == 1 ? angles : amplitudes, kind, row);
    return;
  }
  HK_clear_row_at_index(kind, row);
}

// Runs the same change on both arrays, which keeps the pairs together wherever both have the row.
void HKE_Amplitudes_Angles_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  clear_in(amplitudes, kind, row);
  clear_in(angles, kind, row);
}

// Carries out the removals that null or empty text marked during the edit. Other kinds of access
// go straight to the base class.
void HKE_Amplitudes_Angles_Table::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT) {
    const uint32_t amplitude_rows = amplitude_count(), angle_rows = angle_count();
    // Going from the highest row down keeps the remaining numbers valid: with rows 1 and 3 marked,
    // removing 3 first does not move row 1. It relies on a row being listed once, as a repeat
    // would remove the value that moved up.
    for (uint32_t row : marked_rows_highest_first()) {
      if (row < amplitude_rows) amplitudes->KOF_remove_element_at_index(row);
      if (row < angle_rows) angles->KOF_remove_element_at_index(row);
    }
  }
  // Comes last so that the marked rows are gone from the arrays before the base class ends the
  // access.
  HKE_Editor_Table_Source::HK_end_access(access);
}

// Mode 1 prepares the prompt before any table exists; other modes do nothing.
extern "C" void HKE_scalars_table_class_setup(int32_t mode) {
  if (mode == 1) HKE_data_shared_prompt(k_scalars_prompt);
}

extern "C" void HKE_amplitudes_angles_table_class_setup(int32_t mode) {
  // The loop covers the whole prompt list, so a prompt added there is prepared without a change
  // here.
  if (mode == 1)
    for (const char *prompt : k_amplitude_prompts) HKE_data_shared_prompt(prompt);
}

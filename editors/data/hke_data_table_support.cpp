/*
 * Turns cell values into text and typed text back into values for the data table sources, and
 * looks up units and date axes through an editor. Typed wide text goes through
 * HKE_data_decode_wide_text_at, which encodes it to UTF-8 and hands it to the source's own decode;
 * that decode can then use the number parsers and the NaN growth here. The text writers ignore a
 * null target, and the lookups answer a neutral value when a cast along the way fails. The one
 * state kept between calls is the prompt table, guarded by its lock.
 */
#include "editors/data/hke_data_table_support.h"

#include "editors/framework/hke_graphic_editor.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_table_data.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_user_facility.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex hke_data_prompt_lock;

// Allocated once and not deleted, so prompt pointers handed out earlier stay valid through the
// teardown of other statics. Callers must hold hke_data_prompt_lock while they use the map.
std::map<std::string, KOF_Widestring *> &hke_data_prompt_table() {
  static auto *table = new std::map<std::string, KOF_Widestring *>;
  return *table;
}

// The blank goes before each value but the first, so there is none at the end, and a count of 0
// gives an empty string.
std::string hke_data_number_run(const double *values, uint32_t count) {
  std::string out;
  char buffer[64];
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0) out.push_back(' ');
    QC_pretty_format_double(buffer, values[i]);
    out.append(buffer);
  }
  return out;
}

}  // namespace

void HKE_data_refuse_nonconforming(const char *selector, const ZQ_Root *source) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector), source,
                                                                                  KOF_note("Nonconforming method."));
}

KOF_Widestring *HKE_data_shared_prompt(const char *utf8) {
  // Held across both the search and the insertion; otherwise two threads asking for a new text
  // could each make a string and end up with different objects for it. Entries are not removed, so
  // the result can be used after the lock is released.
  std::lock_guard<std::mutex> hold(hke_data_prompt_lock);
  auto &table = hke_data_prompt_table();
  auto found = table.find(utf8);
  if (found != table.end()) return found->second;
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init_from_utf8(utf8);
  table.emplace(utf8, text);
  return text;
}

void HKE_data_copy_prompt(KOF_Widestring *target, const char *utf8) {
  if (target) target->KOF_widestring_copy_from(HKE_data_shared_prompt(utf8));
}

void HKE_data_copy_utf8(KOF_Widestring *target, const char *utf8) {
  if (target) target->KOF_set_from_utf8(utf8);
}

void HKE_data_write_cell(KOF_String *target, const char *text, bool has) {
  if (!target) return;
  // Without a cell `text` is not read, so the caller may pass an unfilled buffer along with a
  // false `has`.
  if (!has) {
    target->KOF_truncate_to_length(0);
    return;
  }
  target->KOF_ensure_capacity_for_more(1024);
  target->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

void HKE_data_write_cell(KOF_Widestring *target, const char *text, bool has) {
  if (!target) return;
  if (!has) target->KOF_truncate_to_length(0);
  else target->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

void HKE_data_write_utf8_cell(KOF_Widestring *target, const char *text, bool has) {
  if (!target) return;
  if (!has) target->KOF_truncate_to_length(0);
  else target->KOF_set_from_utf8(text);
}

void HKE_data_write_numbers(KOF_String *target, const double *values, uint32_t count) {
  if (!target) return;
  const std::string text = hke_data_number_run(values, count);
  target->KOF_ensure_capacity_for_more(1024);
  target->KOF_copy_characters_length(text.data(), static_cast<uint32_t>(text.size()));
}

void HKE_data_write_numbers(KOF_Widestring *target, const double *values, uint32_t count) {
  if (!target) return;
  const std::string text = hke_data_number_run(values, count);
  target->KOF_copy_characters_length(text.data(), static_cast<uint32_t>(text.size()));
}

void HKE_data_empty_text(KOF_String *target) {
  if (target) target->KOF_truncate_to_length(0);
}

void HKE_data_empty_text(KOF_Widestring *target) {
  if (target) target->KOF_truncate_to_length(0);
}

uint32_t HKE_data_parse_number(const char *text, uint32_t length, double *value) {
  if (!text || length == 0) return 0;
  char scratch[32];
  // Leaves one of the 32 bytes for the closing zero. A 40-character run is therefore read from its
  // first 31 characters, and the answer is at most 31.
  const uint32_t n = length < 31 ? length : 31;
  std::memcpy(scratch, text, n);
  scratch[n] = 0;
  double read = 0;
  const uint32_t taken = KOF_double_from_text(scratch, n, &read);
  // `*value` is written only after this check, so a caller's default survives a failed read.
  if (taken == 0 || taken > n) return 0;
  *value = read;
  return taken;
}

// The answer is an offset into the whole text, so it can be passed back as `offset` to read the
// following number. With "3, 4" and offset 1, the start is found 2 characters on, at 3; one
// character is taken and the answer is 4. A success is at least 1, which keeps 0 free for failure.
uint32_t HKE_data_parse_next_number(const char *text, uint32_t length, uint32_t offset, double *value) {
  if (!text || offset >= length) return 0;
  const uint32_t start = offset + KOF_find_number_start(text + offset, length - offset);
  if (start >= length) return 0;
  const uint32_t taken = HKE_data_parse_number(text + start, length - start, value);
  return taken ? start + taken : 0;
}

void HKE_data_append_unit_symbol(KOF_Widestring *target, ZQ_Root *editor, KOF_Unit unit) {
  // Each later step that finds nothing (no inspector, no facility, no units) also leaves the title
  // as it was, without a suffix.
  if (!target || unit.code == 0) return;
  auto *inspector = dynamic_cast<KOT_Editor *>(editor);
  auto *facility = inspector ? dynamic_cast<KOT_User_Facility *>(inspector->get_KOT_user_facility()) : nullptr;
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  if (units) units->KOF_append_unit_symbol_unit(target, unit);
}

KOF_Unit HKE_data_mapping_unit(ZQ_Root *editor, uint32_t axis) {
  auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor);
  auto *mapping = inspector ? dynamic_cast<HK_Coordinate_Mapping *>(inspector->get_HKE_coordinate_mapping()) : nullptr;
  if (!mapping) return KOF_Unit{0, 0};
  return axis == 0 ? mapping->get_HK_x_unit() : mapping->get_HK_y_unit();
}

bool HKE_data_mapping_has_date_x(ZQ_Root *editor) {
  auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor);
  auto *mapping = inspector ? dynamic_cast<HK_Coordinate_Mapping *>(inspector->get_HKE_coordinate_mapping()) : nullptr;
  if (!mapping) return false;
  uint32_t scale_type = 0;
  ZQ_Class *cls = mapping->get_KOF_class();
  // The scale type is asked of the mapping's class by selector. A class that does not respond, or
  // a call that fails, counts as no date axis.
  if (!cls || !cls->KOF_responds_to_selector(ZQ_SEL("HK_x_scale_type")) ||
      !cls->KOF_perform_selector_with_arguments(ZQ_SEL("HK_x_scale_type"), "I", nullptr, &scale_type))
    return false;
  const KOF_Unit unit = mapping->get_HK_x_unit();
  const KOF_Unit seconds = KOF_make_unit(4, 4);
  // Both parts are needed: a date scale over another unit, or seconds on a scale of another type,
  // leaves x shown as numbers.
  return scale_type == HK_SCALE_DATE && unit.kind == seconds.kind && unit.code == seconds.code;
}

void HKE_data_encode_wide_text(HK_Table_Data *table, KOF_Widestring *text, KOF_String *target) {
  if (!target) return;
  // Emptied before the text is looked at, so null or empty text yields an empty target and not the
  // previous cell's text.
  target->KOF_truncate_to_length(0);
  if (!text || text->length == 0) return;
  KOF_Widestring_Encoder *encoder = table ? table->text_encoder : nullptr;
  if (encoder) {
    encoder->set_KOF_target_string(target);
    encoder->KOF_encode_widestring(text);
    // The encoder belongs to the table and outlives this call, so it is detached; otherwise its
    // next use could write into the caller's string.
    encoder->set_KOF_target_string(nullptr);
    return;
  }
  const std::string utf8 = text->KOF_utf8_value();
  target->KOF_copy_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

void HKE_data_decode_utf8_text(HK_Table_Data *table, KOF_String *text, KOF_Widestring *target) {
  if (!target) return;
  target->KOF_truncate_to_length(0);
  if (!text || text->length == 0) return;
  KOF_Widestring_Decoder *decoder = table ? table->text_decoder : nullptr;
  if (decoder) {
    decoder->set_KOF_target_widestring(target);
    decoder->KOF_decode_utf8_string(text);
    decoder->set_KOF_target_widestring(nullptr);
    return;
  }
  // The length is passed explicitly, so the characters need no closing zero.
  target->KOF_set_from_utf8(std::string_view(text->characters, text->length));
}

// Only ever lengthens: a `length` at or below the current one succeeds and changes nothing.
// Growing 2 values to 5 fills elements 2, 3 and 4 with NaN and keeps the first two.
bool HKE_data_grow_doubles(KOF_Double_Array *values, uint32_t length) {
  if (!values) return false;
  const uint32_t old_length = values->length;
  if (length <= old_length) return true;
  values->KOF_increase_length_by(length - old_length);
  // The growth call's outcome is read from the length; a list that did not reach it must not be
  // written up to `length`.
  if (values->length != length) return false;
  for (uint32_t i = old_length; i < length; ++i) values->elements[i] = std::numeric_limits<double>::quiet_NaN();
  return true;
}

void HKE_data_insert_nan_doubles(KOF_Double_Array *values, uint32_t count, uint32_t row) {
  if (!values || count == 0 || row > values->length) return;
  if (count == 1) {
    values->KOF_double_array_insert_element_at_index(std::numeric_limits<double>::quiet_NaN(), row);
    return;
  }
  // Several values are built as one NaN block and inserted in a single step, instead of shifting
  // the tail once per value. If the block cannot be filled, `values` stays unchanged.
  ZQ_Ref<KOF_Double_Array> block((new KOF_Double_Array)->KOF_init_with_capacity(count));
  if (!HKE_data_grow_doubles(block.get(), count)) return;
  values->KOF_double_array_insert_array_at_index(block.get(), row);
}

bool HKE_data_row_is_writable(const ZQ_Root *source, uint32_t row) {
  // The last row accepted is 1048575, which makes a list of 1048576 rows. Callers compute `row +
  // 1` after this check, so it also keeps that sum from wrapping.
  if (row < HKE_DATA_MAXIMUM_ROWS) return true;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HK_decode_string:into_element_at:"), source, KOF_note("The row is past the largest table a source grows to."));
  return false;
}

void HKE_data_decode_wide_text_at(HK_Table_Data *table, KOF_Widestring *text, uint64_t index) {
  // Null is passed on as null and not as an empty string, because a source may treat them
  // differently: the marker diameters table removes the row for null but sets it to NaN for empty
  // text. `table` itself must not be null.
  if (!text) {
    table->HK_decode_string_into_element_at(nullptr, index);
    return;
  }
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  HKE_data_encode_wide_text(table, text, utf8.get());
  table->HK_decode_string_into_element_at(utf8.get(), index);
}

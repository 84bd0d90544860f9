// What the inspectors' data table sources share: the refusal of an
// operation a source cannot hold, number texts of cells, the parse of one
// or more numbers from typed text, the prompts made once per process, unit
// suffixes of column titles and the conversion of typed wide text.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstdint>

class HK_Table_Data;
class KOF_Double_Array;
class KOF_String;
class KOF_Widestring;
class ZQ_Root;

// Writes "Nonconforming method." through the shared console, naming the
// operation and the source's class; the caller changes nothing.
void HKE_data_refuse_nonconforming(const char *selector, const ZQ_Root *source);

// The prompt text `utf8`, made on first request and shared for the rest of
// the process (the same object for the same text).
KOF_Widestring *HKE_data_shared_prompt(const char *utf8);
// Copies a shared prompt into the caller's string (none: nothing).
void HKE_data_copy_prompt(KOF_Widestring *target, const char *utf8);
// Copies UTF-8 text into a wide string (as wide characters).
void HKE_data_copy_utf8(KOF_Widestring *target, const char *utf8);

// The cell text of a run of numbers, one blank apart, each written in the
// general real form ("NaN" for a missing value). An 8-bit target first gets
// room for 1024 more characters.
void HKE_data_write_numbers(KOF_String *target, const double *values, uint32_t count);
void HKE_data_write_numbers(KOF_Widestring *target, const double *values, uint32_t count);
// A cell's text written into the caller's string, or the string emptied
// when the cell has none (`has` false; a null target is ignored). An 8-bit
// target first gets room for 1024 more characters; a wide target takes the
// characters as they are, or (the utf8 form) decoded from UTF-8.
void HKE_data_write_cell(KOF_String *target, const char *text, bool has);
void HKE_data_write_cell(KOF_Widestring *target, const char *text, bool has);
void HKE_data_write_utf8_cell(KOF_Widestring *target, const char *text, bool has);
// Empties either target (a null one is ignored).
void HKE_data_empty_text(KOF_String *target);
void HKE_data_empty_text(KOF_Widestring *target);

// One number read from the start of the text (at most 31 characters are
// looked at): the characters taken, 0 when none was read.
uint32_t HKE_data_parse_number(const char *text, uint32_t length, double *value);
// The next number after `offset`: its start is the next character that can
// begin one (sign, point, digit, "nan", "inf"). Answers the offset of the
// end of the number read, 0 when none was read.
uint32_t HKE_data_parse_next_number(const char *text, uint32_t length, uint32_t offset, double *value);

// Appends " (symbol)" or " (x,y)" unit suffixes through the user facility
// of `editor`'s units converter; a unit whose code is 0 gives nothing.
void HKE_data_append_unit_symbol(KOF_Widestring *target, ZQ_Root *editor, KOF_Unit unit);
// The unit of the inspector's coordinate mapping on one axis ({0, 0} when
// there is no mapping); axis 0 x, 1 y.
KOF_Unit HKE_data_mapping_unit(ZQ_Root *editor, uint32_t axis);
// Whether the inspector's coordinate mapping shows x as dates: a class
// whose x scale type is 3 and an x unit of time in seconds.
bool HKE_data_mapping_has_date_x(ZQ_Root *editor);

// The UTF-8 form of wide text through the table data's encoder.
void HKE_data_encode_wide_text(HK_Table_Data *table, KOF_Widestring *text, KOF_String *target);
// Wide text typed into the cell at `index`: encoded to UTF-8 through the
// table data's encoder, then decoded into the cell (no text: the cell's
// decode of nothing).
void HKE_data_decode_wide_text_at(HK_Table_Data *table, KOF_Widestring *text, uint64_t index);
// Wide text decoded from UTF-8 through the table data's decoder (the
// target is emptied first).
void HKE_data_decode_utf8_text(HK_Table_Data *table, KOF_String *text, KOF_Widestring *target);

// Grows a double array to `length` elements, the new ones NaN; false when
// it cannot be grown that far.
bool HKE_data_grow_doubles(KOF_Double_Array *values, uint32_t length);
// Inserts `count` NaN values before `row` (row at most the length).
void HKE_data_insert_nan_doubles(KOF_Double_Array *values, uint32_t count, uint32_t row);

// The largest number of rows a single write may grow a list to: a row index
// from a table view or a paste could otherwise ask for billions of rows.
inline constexpr uint32_t HKE_DATA_MAXIMUM_ROWS = 1u << 20;
// Whether a write may grow a list so that `row` exists (reported when not).
bool HKE_data_row_is_writable(const ZQ_Root *source, uint32_t row);

/*
 * Turns a table data source into text and back, by element, row, column, range or whole table. The
 * public calls find the table afresh through the source part or the direct table. Writers take
 * built-in (indigenous) columns straight from their value arrays and ask the table itself for
 * elemental ones, inside select brackets. Readers either parse numbers and lines here or, for
 * delimited text, hand each piece to the table, which reports how many characters it took. Two
 * delimiters shape whole tables: the non-contiguous one parts records and the contiguous one parts
 * the values within a record.
 */
#include "engine/tables/hk_table_data_text.h"

#include "engine/kinds/hk_cell_grid.h"
#include "engine/tables/hk_table_data.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/base/kof_result_status.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shared by all text objects of the process, so setting it for one import changes the limit for
// the others too. Being atomic, it can be set on one thread while another reads it.
std::atomic<uint32_t> import_column_limit{HK_TABLE_DEFAULT_IMPORT_COLUMN_LIMIT};

// Stands for an open bound in the packed ranges. It is no usable row or column number either, so
// loops that count up to it break one short, before the counter could wrap to 0.
constexpr uint32_t k_all = HK_TABLE_NO_INDEX;

// A column array as its family, by its class record (the families' type
// information is not shared across libraries, so no dynamic cast).
template <class T>
T *array_as(KOF_Collection *array) {
  // A nil array and an array of another family both give nullptr. Callers test that one result and
  // then use the elements without a further check.
  return array && array->KOF_is_kind_of_class(T::KOF_class_record()) ? static_cast<T *>(array) : nullptr;
}

std::string_view view_of(const KOF_String *s) {
  // Null strings, strings without characters and strings of length 0 become the same empty view.
  // The view borrows the characters, so it holds only while the string is neither changed nor
  // freed; the readers below copy each piece into a scratch string for that reason.
  if (!s || !s->characters || s->length == 0) return {};
  return std::string_view(s->characters, s->length);
}

void set_text(KOF_String *s, std::string_view v) {
  if (!s) return;
  // The data pointer of an empty view may be null, so a literal empty string stands in for it.
  s->KOF_copy_characters_length(v.empty() ? "" : v.data(), static_cast<uint32_t>(v.size()));
}

void append_text(KOF_String *s, std::string_view v) {
  if (!s || v.empty()) return;
  s->KOF_append_characters_length(v.data(), static_cast<uint32_t>(v.size()));
}

ZQ_Ref<KOF_String> new_string(std::string_view v = {}) {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  set_text(s.get(), v);
  return s;
}

void append_number(std::string &out, double value) {
  char buffer[40];
  const char *end = QC_pretty_format_double(buffer, value);  // answers the end of the text
  out.append(buffer, static_cast<size_t>(end - buffer));
}

// A number from the first `limit` characters; 0 when none; the characters
// taken go to `taken`.
double number_prefix(std::string_view text, uint32_t limit, uint32_t *taken = nullptr) {
  double value = 0;
  uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), limit));
  // The parser is not called for empty text, whose data pointer may be null. An answer of 0
  // characters means no number was found; the value is then set back to 0 whatever the parser left
  // in it.
  uint32_t used = n ? KOF_double_from_text(text.data(), n, &value) : 0;
  if (!used) value = 0;
  if (taken) *taken = used;
  return value;
}

// Up to `count` numbers separated by white space from the first `limit`
// characters; missing ones are 0.
void numbers_prefix(std::string_view text, uint32_t limit, double *values, int count) {
  // The limit covers the whole text and not each number: with a limit of 127, characters from the
  // 128th on are ignored even when they belong to the second number.
  text = text.substr(0, std::min<size_t>(text.size(), limit));
  size_t pos = 0;
  // Filling with 0 first is what gives short text its default: "3" read as a point becomes 3 and
  // 0.
  for (int i = 0; i < count; ++i) values[i] = 0;
  for (int i = 0; i < count && pos < text.size(); ++i) {
    uint32_t used = 0;
    // The white space between two numbers is left to the parser here, whereas number_sequence
    // skips it itself.
    values[i] = number_prefix(text.substr(pos), limit, &used);
    if (!used) {
      values[i] = 0;
      break;
    }
    pos += used;
  }
}

// Every number of the text, separated by white space; stops at the first
// piece that is not a number.
std::vector<double> number_sequence(std::string_view text) {
  std::vector<double> values;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    // Trailing white space has been skipped to the end, so there is nothing left to parse.
    if (pos >= text.size()) break;
    double value = 0;
    // The parser takes a 32-bit length, so a longer rest is offered in part.
    size_t n = std::min<size_t>(text.size() - pos, 0xFFFFFFFFu);
    uint32_t used = KOF_double_from_text(text.data() + pos, static_cast<uint32_t>(n), &value);
    // Without this break a piece that is no number would leave pos where it is and the loop would
    // not end. "1 2 x 3" therefore gives 1 and 2.
    if (!used) break;
    values.push_back(value);
    pos += used;
  }
  return values;
}

// Dates are the calendar date and clock time of the stored seconds, with
// no time-zone conversion, in the month-first form.
constexpr const char *k_date_format = "%m/%d/%Y %H:%M:%S";

void append_date(std::string &out, double seconds) {
  // Not-a-number, infinity and seconds beyond 1e15 write nothing, so a date that could not be
  // parsed, stored as not-a-number, reads back as empty text. The bound also keeps the text short:
  // 1e15 seconds is about 32 million years, and an eight-digit year makes 23 characters, well
  // within the 64 below.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return;
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  date->set_KOF_seconds_since_1970(seconds);
  char buffer[64];
  const uint32_t n = date->KOF_write_with_format(buffer, sizeof buffer, k_date_format);
  out.append(buffer, n);
}

// The seconds of a date text read by the date-text converter; NaN when it
// reads nothing.
double parse_date(std::string_view text) {
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  ZQ_Ref<KOF_Date_Text_Converter> converter((new KOF_Date_Text_Converter)->KOF_init());
  // The converter writes its result into this date, which is why the seconds are read from the
  // date at the end. Giving the converter the format used by append_date makes written text
  // readable again with month and day in the same order.
  converter->set_KOF_date(date.get());
  if (KOF_String *format = converter->get_KOF_format())
    format->KOF_copy_characters_length(k_date_format, static_cast<uint32_t>(std::strlen(k_date_format)));
  converter->KOF_update_date_from_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  // Characters after a complete date are tolerated; any other status but success gives
  // not-a-number instead of a half-filled date.
  const uint32_t status = converter->get_KOF_result_status();
  if (status != KOF_RESULT_SUCCESS && status != KOF_RESULT_TRAILING_CHARACTERS)
    return std::numeric_limits<double>::quiet_NaN();
  return date->get_KOF_seconds_since_1970();
}

// The character a contiguous delimiter splits values at; 0 for the codes
// whose values the table takes itself (0, 1); -1 for any other code (the
// rest of the text is one value).
int value_split_character(uint32_t code) {
  // The sign of the answer decides how the delimited readers move on: above 0 they step past the
  // character found, at 0 they advance by the count the table reports, and below 0 they stop after
  // one value.
  switch (code) {
    case HK_TABLE_DELIMITER_NONE:
    case HK_TABLE_DELIMITER_NONE_TAB: return 0;
    case HK_TABLE_DELIMITER_BLANK: return ' ';
    case HK_TABLE_DELIMITER_COMMA: return ',';
    case HK_TABLE_DELIMITER_TAB: return '\t';
    case HK_TABLE_DELIMITER_NEWLINE: return '\n';
    default: return -1;
  }
}

// Unlike values, titles are stored by a call that reports no character count, so the two codes
// without a delimiter cannot be left to the table. They split at a space, and the answer is never
// 0.
int title_split_character(uint32_t code) {
  switch (code) {
    case HK_TABLE_DELIMITER_NONE:
    case HK_TABLE_DELIMITER_NONE_TAB:
    case HK_TABLE_DELIMITER_BLANK: return ' ';
    case HK_TABLE_DELIMITER_COMMA: return ',';
    case HK_TABLE_DELIMITER_TAB: return '\t';
    case HK_TABLE_DELIMITER_NEWLINE: return '\n';
    default: return -1;
  }
}

bool is_elemental(uint32_t type) {
  // The first test relies on the elemental codes being one unbroken range of numbers; the
  // table-edit cell lies apart and is tested by itself. Elements of these types are reached
  // through the table's string calls, not through a value array.
  return (type >= HK_COLUMN_TYPE_ELEMENTAL_TEXT && type <= HK_COLUMN_TYPE_ELEMENTAL_BOUNDS) ||
         type == HK_COLUMN_TYPE_TABLE_EDIT_CELL;
}

// Lines of a text (the piece after the last newline counts only when it is
// not empty).
std::vector<std::string_view> lines_of(std::string_view text) {
  // Empty lines inside the text are kept, so later lines keep their row numbers: "a", an empty
  // line, "b" and a final newline give three lines.
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// Records of a whole text cut at the non-contiguous delimiter; an empty
// piece after the last delimiter is no record.
std::vector<std::string_view> records_of(std::string_view text, uint32_t code) {
  // Any code but the newline cuts at a blank line; the whole-table readers admit just these two
  // codes before they call. The search runs left to right, so of three newlines in a row the first
  // two are the cut and the third begins the next record.
  std::string_view cut = code == HK_TABLE_DELIMITER_NEWLINE ? "\n" : "\n\n";
  std::vector<std::string_view> records;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(cut, pos);
    if (end == std::string_view::npos) {
      records.push_back(text.substr(pos));
      break;
    }
    records.push_back(text.substr(pos, end - pos));
    pos = end + cut.size();
  }
  return records;
}

// ---- Number tokens of the elemental number columns ----

bool is_number_character(char c) {
  // Tokens are cut by this character set and not by number grammar: "1e5" stays in one piece, and
  // so does "1-2". Whether a token is a valid number is left to the table that receives it.
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'F' || c == 'G' ||
         c == 'e' || c == 'f' || c == 'g';
}

// Answers the length of the number word at pos in any letter case, or 0. The position must not lie
// past the end of the text, since the remaining length is an unsigned difference; next_token keeps
// to this.
size_t word_at(std::string_view text, size_t pos) {
  auto matches = [&](std::string_view word) {
    if (text.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
    return true;
  };
  // The longer word is tried first; otherwise "infinity" would match as "inf" and leave "inity" to
  // be scanned on.
  if (matches("infinity")) return 8;
  if (matches("inf")) return 3;
  if (matches("nan")) return 3;
  return 0;
}

// Offsets into the scanned text, with end one past the last character.
struct Token {
  size_t start, end;
};

// The next number token at or after pos, or false.
bool next_token(std::string_view text, size_t &pos, Token &token) {
  // Characters that belong to no token are skipped as separators, so "(3, 4)" gives "3" and "4".
  // On success pos lies just past the token, ready for the next call; on false it has reached the
  // end and token is unchanged.
  while (pos < text.size()) {
    if (size_t w = word_at(text, pos)) {
      token = {pos, pos + w};
      pos += w;
      return true;
    }
    if (is_number_character(text[pos])) {
      size_t start = pos;
      while (pos < text.size() && is_number_character(text[pos])) ++pos;
      token = {start, pos};
      return true;
    }
    ++pos;
  }
  return false;
}

// Tells the console that an operation has no implementation for this kind of column. It does not
// stop anything, so the caller decides whether to return.
void report_implement(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector),
                                                                                   object, KOF_note(note));
}

// The interface arrives as a plain void pointer, which cannot be passed on as a root object, so
// the console gets the selector and the note with no object.
void report_text_overload(const char *selector, const void *, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                  nullptr, KOF_note(note));
}

// Select and edit brackets over one column.
struct Select_Bracket {
  HK_Table_Data_Source *t;
  Select_Bracket(HK_Table_Data_Source *table, uint32_t column) : t(table) {
    t->HK_start_access(HK_TABLE_ACCESS_SELECT);
    t->HK_start_column_select_at_index(column);
  }
  ~Select_Bracket() {
    t->HK_end_column_select();
    t->HK_end_access(HK_TABLE_ACCESS_SELECT);
  }
};

struct Edit_Bracket {
  HK_Table_Data_Source *t;
  Edit_Bracket(HK_Table_Data_Source *table, uint32_t column) : t(table) {
    t->HK_start_access(HK_TABLE_ACCESS_EDIT);
    t->HK_start_column_edit_at_index(column);
  }
  ~Edit_Bracket() {
    t->HK_end_column_edit();
    t->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
};

// Brackets one column and opens no access itself. The whole-table readers hold an Access around
// it, so one edit access can span many columns.
struct Column_Edit {
  HK_Table_Data_Source *t;
  Column_Edit(HK_Table_Data_Source *table, uint32_t column) : t(table) { t->HK_start_column_edit_at_index(column); }
  ~Column_Edit() { t->HK_end_column_edit(); }
};

// Table-wide access without a column, for work that moves across columns or leaves the column
// brackets to inner calls.
struct Access {
  HK_Table_Data_Source *t;
  uint32_t kind;
  Access(HK_Table_Data_Source *table, uint32_t access) : t(table), kind(access) { t->HK_start_access(kind); }
  ~Access() { t->HK_end_access(kind); }
};

// The text of an indigenous element straight from its value array; false
// when the array is not of the type's kind or the row is past its end.
bool indigenous_text(KOF_Collection *array, uint32_t type, uint32_t row, std::string &out) {
  // Appends to out without clearing it, so a column can be built up by repeated calls; on false
  // nothing has been added. A nil string element counts as present and adds empty text.
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      if (auto *a = array_as<KOF_Unsigned_Array>(array); a && row < a->length) {
        out += std::to_string(a->elements[row]);
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE:
      // Numbers and dates lie in the same kind of array, so the column type alone decides how the
      // double is written.
      if (auto *a = array_as<KOF_Double_Array>(array); a && row < a->length) {
        if (type == HK_COLUMN_TYPE_DATE)
          append_date(out, a->elements[row]);
        else
          append_number(out, a->elements[row]);
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_STRING:
      if (auto *a = array_as<KOF_String_List>(array); a && row < a->length) {
        out += view_of(a->elements[row]);
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_WIDESTRING:
      if (auto *a = array_as<KOF_Widestring_List>(array); a && row < a->length) {
        if (a->elements[row]) out += a->elements[row]->KOF_utf8_value();
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_POINT:
      // The single space between the parts is what numbers_prefix reads back as a separator.
      if (auto *a = array_as<KOG_Point_Array>(array); a && row < a->count) {
        append_number(out, a->elements[row].x);
        out += ' ';
        append_number(out, a->elements[row].y);
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_POINT3D:
      if (auto *a = array_as<KOG_Point3D_Array>(array); a && row < a->count) {
        append_number(out, a->elements[row].x);
        out += ' ';
        append_number(out, a->elements[row].y);
        out += ' ';
        append_number(out, a->elements[row].z);
        return true;
      }
      return false;
    case HK_COLUMN_TYPE_COLOR:
      // The four colour components (record words 2 to 5).
      if (auto *a = array_as<KOG_Hepta_Array>(array); a && row < a->count) {
        const KOG_Color_Record &c = a->elements[row];
        const double components[] = {c.c0, c.c1, c.c2, c.c3};
        for (int i = 0; i < 4; ++i) {
          if (i) out += ' ';
          append_number(out, components[i]);
        }
        return true;
      }
      return false;
    default: return false;
  }
}

// Parses text into an existing indigenous element; nothing grows.
void indigenous_store(KOF_Collection *array, uint32_t type, uint32_t row, std::string_view text) {
  // Text that cannot be read still overwrites the element: unsigned values, numbers and missing
  // coordinates become 0 and dates become not-a-number. Rows past the end and nil string elements
  // are left alone.
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      if (auto *a = array_as<KOF_Unsigned_Array>(array); a && row < a->length) {
        uint32_t value = 0;
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), 63));
        // The value is set again on failure, so nothing the parser may have half written reaches
        // the array.
        if (!n || !KOF_unsigned_from_text(text.data(), n, &value)) value = 0;
        a->elements[row] = value;
      }
      return;
    case HK_COLUMN_TYPE_NUMBER:
      if (auto *a = array_as<KOF_Double_Array>(array); a && row < a->length)
        a->elements[row] = number_prefix(text, 63);
      return;
    case HK_COLUMN_TYPE_DATE:
      if (auto *a = array_as<KOF_Double_Array>(array); a && row < a->length) a->elements[row] = parse_date(text);
      return;
    case HK_COLUMN_TYPE_STRING:
      if (auto *a = array_as<KOF_String_List>(array); a && row < a->length && a->elements[row])
        set_text(a->elements[row], text);
      return;
    case HK_COLUMN_TYPE_WIDESTRING:
      if (auto *a = array_as<KOF_Widestring_List>(array); a && row < a->length && a->elements[row])
        a->elements[row]->KOF_set_from_utf8(text);
      return;
    case HK_COLUMN_TYPE_POINT:
      if (auto *a = array_as<KOG_Point_Array>(array); a && row < a->count) {
        double v[2];
        // Both numbers share these 127 characters.
        numbers_prefix(text, 127, v, 2);
        a->elements[row] = KOG_Point{v[0], v[1]};
      }
      return;
    case HK_COLUMN_TYPE_POINT3D:
      if (auto *a = array_as<KOG_Point3D_Array>(array); a && row < a->count) {
        double v[3];
        numbers_prefix(text, 255, v, 3);
        a->elements[row] = KOG_Point3D{v[0], v[1], v[2]};
      }
      return;
    case HK_COLUMN_TYPE_COLOR:
      // Words 2 to 5 from the text; model code 0, fifth component 0, no index.
      if (auto *a = array_as<KOG_Hepta_Array>(array); a && row < a->count) {
        double v[4];
        numbers_prefix(text, 255, v, 4);
        a->elements[row] = KOG_Color_Record{0, v[0], v[1], v[2], v[3], 0, 0xFFFFFFFFu};
      }
      return;
    default: return;
  }
}

// A nil array counts as empty, so a row test against this length also covers a missing array.
uint32_t collection_length(KOF_Collection *array) { return array ? array->get_KOF_length() : 0; }

}  // namespace

// ---- The source interfaces ----

HK_Table_Data_Source *HK_Table_Text_Source_Interface::get_HK_table_data() {
  // Callers treat nil as having no table and do nothing, so a source that does not overload this
  // gives a report and no crash.
  report_text_overload("get_HK_table_data", this, "");
  return nullptr;
}
// Offset 0 here and for columns makes the first shown row or column the table's own first one.
uint32_t HK_Table_Text_Source_Interface::get_HK_first_shown_row() {
  report_text_overload("get_HK_first_shown_row", this, "");
  return 0;
}
uint32_t HK_Table_Text_Source_Interface::get_HK_first_shown_column() {
  report_text_overload("get_HK_first_shown_column", this, "");
  return 0;
}
// With no cells the cell writer leaves empty text and the cell reader stores nothing.
HK_Cell_Grid *HK_Table_Text_Source_Interface::get_HK_layout_cells() {
  report_text_overload("get_HK_layout_cells", this, "");
  return nullptr;
}
// Type 0 matches no case in the column reader, which then answers 0 and stores nothing.
uint32_t HK_Column_Type_Source_Interface::HK_column_type_for_index(uint32_t) {
  report_text_overload("HK_column_type_for_index:", this, "");
  return 0;
}
void HK_Column_Type_Source_Interface::HK_show_table_help(ZQ_Root *) {
  report_text_overload("HK_show_table_help:", this, "");
}

// ---- HK_Table_Data_Text ----

HK_Table_Data_Text *HK_Table_Data_Text::KOF_init() {
  if (!HK_Data_Text::KOF_init()) return nullptr;
  // With these defaults the text "1", "2", a blank line, "3", "4", one to a line, reads as two
  // columns of two values.
  noncontiguous_delimiter = HK_TABLE_DELIMITER_BLANK_LINE;
  contiguous_delimiter = HK_TABLE_DELIMITER_NEWLINE;
  first_row_is_header = 0;
  column_type_source = nullptr;
  return this;
}

HK_Table_Data_Text *HK_Table_Data_Text::HK_init_with_table(HK_Table_Data_Source *table) {
  if (!KOF_init()) return nullptr;
  // Used only while the source part does not provide the text source interface.
  direct_table = table;
  return this;
}

uint32_t HK_Table_Data_Text::get_HK_import_column_limit() { return import_column_limit.load(); }
void HK_Table_Data_Text::set_HK_import_column_limit(uint32_t limit) {
  // Zero restores the default instead of shutting out every column.
  import_column_limit.store(limit ? limit : HK_TABLE_DEFAULT_IMPORT_COLUMN_LIMIT);
}

// The writers' counterpart of the split functions. The two codes without a delimiter still write a
// tab, since values set side by side with nothing between them could not be told apart. Unlisted
// codes give a blank line.
const char *HK_Table_Data_Text::HK_delimiter_text(uint32_t code) {
  switch (code) {
    case HK_TABLE_DELIMITER_NONE:
    case HK_TABLE_DELIMITER_NONE_TAB:
    case HK_TABLE_DELIMITER_TAB: return "\t";
    case HK_TABLE_DELIMITER_BLANK: return " ";
    case HK_TABLE_DELIMITER_COMMA: return ",";
    case HK_TABLE_DELIMITER_NEWLINE: return "\n";
    default: return "\n\n";
  }
}

double HK_table_date_seconds_from_text(const char *characters, uint32_t length) {
  // A null pointer reads as empty text whatever length comes with it.
  return parse_date(std::string_view(characters ? characters : "", characters ? length : 0));
}

void HK_append_table_number(KOF_String *text, double value) {
  std::string s;
  append_number(s, value);
  append_text(text, s);
}

HK_Table_Data_Source *HK_Table_Data_Text::get_HK_table() const {
  // A source part with the interface wins over the direct table even when it answers nil. Nothing
  // is cached, so a replaced source takes effect with the next call.
  if (auto *s = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part)) return s->get_HK_table_data();
  return direct_table;
}

uint32_t HK_Table_Data_Text::first_shown_row() const {
  // Without such a source the offsets are 0, and shown rows and columns are then the table's own.
  auto *s = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part);
  return s ? s->get_HK_first_shown_row() : 0;
}

uint32_t HK_Table_Data_Text::first_shown_column() const {
  auto *s = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part);
  return s ? s->get_HK_first_shown_column() : 0;
}

uint32_t HK_Table_Data_Text::column_type(uint32_t column) const {
  // Lets the column reader parse a column as another type than the table reports. The element
  // calls and the writers ask the table directly and do not see this override.
  if (column_type_source) return column_type_source->HK_column_type_for_index(column);
  HK_Table_Data_Source *t = get_HK_table();
  return t ? t->HK_column_type_at_index(column) : 0;
}

void HK_Table_Data_Text::refresh_graphic() {
  // The source comes first because the draw part pulls its data from it. Either part may be
  // absent.
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
}

// ---- Elements ----

void HK_Table_Data_Text::HK_encode_element_at_into(uint64_t index, KOF_String *text) {
  // Clearing first means that no table, a missing row or an unknown type all leave empty text and
  // not the previous content.
  set_text(text, {});
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  uint32_t type = t->HK_column_type_at_index(column);
  if (row >= t->HK_number_of_elements_in_column(column)) return;
  if (HK_is_indigenous_column_type(type)) {
    std::string out;
    if (indigenous_text(t->HK_column_array_at_index(column), type, row, out)) set_text(text, out);
  } else if (is_elemental(type)) {
    // The array read above needs no bracket; here the table copies the element itself, so the
    // column has to be selected around the call.
    Select_Bracket b(t, column);
    t->HK_copy_element_string(text, index);
  }
}

void HK_Table_Data_Text::HK_decode_element_at_from(uint64_t index, KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  uint32_t type = t->HK_column_type_at_index(column);
  if (HK_is_indigenous_column_type(type)) {
    KOF_Collection *array = t->HK_column_array_at_index(column);
    // A built-in column is changed only where the row already exists; it is not grown. An
    // elemental type is passed on without a row check, and the table decides what a row past the
    // end means.
    if (row < collection_length(array)) indigenous_store(array, type, row, view_of(text));
  } else if (is_elemental(type)) {
    ZQ_Ref<KOF_String> empty;
    // The table gets an empty string in place of a null one, so null text and empty text have the
    // same effect.
    if (!text) empty = new_string();
    Edit_Bracket b(t, column);
    t->HK_replace_element_at_with_cstring(index, text ? text : empty.get());
  }
}

void HK_Table_Data_Text::HK_encode_cell_into(uint32_t cell, KOF_String *text) {
  auto *s = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part);
  HK_Cell_Grid *cells = s ? s->get_HK_layout_cells() : nullptr;
  uint32_t rows = cells ? cells->get_HK_row_count() : 0;
  // Also guards the division by rows below.
  if (!rows) {
    set_text(text, {});
    return;
  }
  // Cells are numbered down the columns: with 10 rows, cell 23 is shown column 2, row 3. If the
  // first shown column is 1 and the first shown row is 5, it is element column 3, row 8.
  HK_encode_element_at_into(HK_table_index(cell / rows + first_shown_column(), cell % rows + first_shown_row()), text);
}

void HK_Table_Data_Text::HK_decode_cell_from(uint32_t cell, KOF_String *text) {
  auto *s = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part);
  HK_Cell_Grid *cells = s ? s->get_HK_layout_cells() : nullptr;
  uint32_t rows = cells ? cells->get_HK_row_count() : 0;
  if (!rows) return;
  // Uses the same cell numbering as the cell writer, so a cell's text goes back to the element it
  // came from.
  HK_decode_element_at_from(HK_table_index(cell / rows + first_shown_column(), cell % rows + first_shown_row()), text);
}

// ---- Writers ----

void HK_Table_Data_Text::HK_encode_column_at_index_into(uint32_t column, KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  uint32_t type = t->HK_column_type_at_index(column);
  std::string out;
  if (type == HK_COLUMN_TYPE_COLOR) {
    set_text(text, {});
    report_implement("HK_encode_column_at_index:into:", this, "Color column.");
    return;
  }
  if (HK_is_indigenous_column_type(type)) {
    if (type == HK_COLUMN_TYPE_UNSIGNED) return;
    KOF_Collection *array = t->HK_column_array_at_index(column);
    uint32_t count = collection_length(array);
    // Strings and dates may be empty, so each gets its own newline: "a" and "" give "a" and two
    // newlines, which lines_of reads as two lines again. Numbers and points have newlines only
    // between them.
    bool line_after_each = type == HK_COLUMN_TYPE_STRING || type == HK_COLUMN_TYPE_WIDESTRING ||
                           type == HK_COLUMN_TYPE_DATE;
    for (uint32_t row = 0; row < count; ++row) {
      if (!line_after_each && row) out += '\n';
      indigenous_text(array, type, row, out);
      if (line_after_each) out += '\n';
    }
  } else if (is_elemental(type)) {
    uint32_t count = t->HK_number_of_elements_in_column(column);
    // Elemental columns use the chosen delimiter, while the built-in ones above use a newline in
    // any case.
    const char *delimiter = HK_delimiter_text(contiguous_delimiter);
    ZQ_Ref<KOF_String> scratch = new_string();
    Select_Bracket b(t, column);
    for (uint32_t row = 0; row < count; ++row) {
      if (row) out += delimiter;
      t->HK_copy_element_string(scratch.get(), HK_table_index(column, row));
      out += view_of(scratch.get());
    }
  }
  append_text(text, out);
}

void HK_Table_Data_Text::HK_encode_shown_column_into(uint32_t offset, KOF_String *text) {
  HK_encode_column_at_index_into(offset + first_shown_column(), text);
}

void HK_Table_Data_Text::HK_encode_row_at_index_into(uint32_t row, KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  uint32_t columns = t->get_HK_number_of_columns();
  ZQ_Ref<KOF_String> scratch = new_string();
  for (uint32_t column = 0; column < columns; ++column) {
    // Untyped and too short columns write no line at all, so the line number is not the column
    // number: with columns 0 and 2 filled, the second line is column 2.
    if (!t->HK_column_type_at_index(column) || row >= t->HK_number_of_elements_in_column(column)) continue;
    HK_encode_element_at_into(HK_table_index(column, row), scratch.get());
    append_text(text, view_of(scratch.get()));
    append_text(text, "\n");
  }
}

void HK_Table_Data_Text::HK_encode_shown_row_into(uint32_t offset, KOF_String *text) {
  HK_encode_row_at_index_into(offset + first_shown_row(), text);
}

void HK_Table_Data_Text::HK_encode_columns_into(KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  uint32_t columns = t->get_HK_number_of_columns();
  ZQ_Ref<KOF_String> scratch((new KOF_String)->KOF_init_with_capacity(16000));
  for (uint32_t column = 0; column < columns; ++column) {
    // The column writer appends, so the shared scratch string must be emptied for each column or
    // earlier columns would be written again.
    set_text(scratch.get(), {});
    HK_encode_column_at_index_into(column, scratch.get());
    append_text(text, view_of(scratch.get()));
    // The last column gets its delimiter too; records_of drops the empty piece that follows it.
    append_text(text, HK_delimiter_text(noncontiguous_delimiter));
  }
}

void HK_Table_Data_Text::HK_encode_rows_into(KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  // The answer packs two sizes, the column count and the row count, into one index value.
  uint64_t size = t->get_HK_minimum_table_length();
  uint32_t columns = HK_table_index_column(size), rows = HK_table_index_row(size);
  if (!columns || !rows) {
    set_text(text, {});
    return;
  }
  const std::string_view contiguous = HK_delimiter_text(contiguous_delimiter);
  const std::string_view noncontiguous = HK_delimiter_text(noncontiguous_delimiter);
  std::vector<uint32_t> lengths(columns);
  // The lengths are asked once here instead of for each cell.
  for (uint32_t c = 0; c < columns; ++c) lengths[c] = t->HK_number_of_elements_in_column(c);
  ZQ_Ref<KOF_String> scratch = new_string();
  std::string out;
  Access access(t, HK_TABLE_ACCESS_SELECT);
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column) {
      // A column that is too short leaves its field empty but still gets its delimiter, so fields
      // stay aligned. With lengths 2 and 1, a tab and a newline, the second row is its value, a
      // tab and the newline.
      if (row < lengths[column]) {
        t->HK_start_column_select_at_index(column);
        t->HK_copy_element_string(scratch.get(), HK_table_index(column, row));
        t->HK_end_column_select();
        out += view_of(scratch.get());
      }
      out += column + 1 < columns ? contiguous : noncontiguous;
    }
    // Passing the text on in pieces of about one mebibyte keeps this buffer from holding the whole
    // table a second time.
    if (out.size() > (1u << 20)) {
      append_text(text, out);
      out.clear();
    }
  }
  append_text(text, out);
}

void HK_Table_Data_Text::HK_encode_rows_columns_into(uint64_t rows, uint64_t columns, KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t || !text) return;
  // The packed ranges hold the first index in the row half and the last index in the column half,
  // for rows and columns alike. Swapping the two halves turns the range round.
  uint32_t first_column = HK_table_index_row(columns), last_column = HK_table_index_column(columns);
  uint32_t column_count = t->get_HK_number_of_columns();
  if (first_column == k_all) first_column = 0;
  if (last_column == k_all || last_column >= column_count) last_column = column_count ? column_count - 1 : 0;
  if (!column_count) return;
  uint32_t first_row = HK_table_index_row(rows), last_row = HK_table_index_column(rows);
  if (first_row == k_all) first_row = 0;
  std::string out;
  ZQ_Ref<KOF_String> scratch = new_string();
  Access access(t, HK_TABLE_ACCESS_SELECT);
  for (uint32_t column = first_column; column <= last_column; ++column) {
    uint32_t count = t->HK_number_of_elements_in_column(column);
    if (count) {
      // The count is known to be above 0, so the subtraction cannot wrap. An open last row is the
      // largest value and is cut down to the column's end by the same minimum.
      uint32_t end = std::min(last_row, count - 1);
      uint32_t type = t->HK_column_type_at_index(column);
      KOF_Collection *array = HK_is_indigenous_column_type(type) ? t->HK_column_array_at_index(column) : nullptr;
      t->HK_start_column_select_at_index(column);
      for (uint32_t row = first_row; row <= end; ++row) {
        // Built-in columns are read from their array; elemental columns, and any without an array,
        // go through the table's string call.
        if (array)
          indigenous_text(array, type, row, out);
        else {
          t->HK_copy_element_string(scratch.get(), HK_table_index(column, row));
          out += view_of(scratch.get());
        }
        if (row < end) out += '\n';
        if (row == k_all - 1) break;
      }
      t->HK_end_column_select();
    }
    // Empty columns write their blank line too, so later columns keep their place when
    // HK_decode_rows_columns_from reads the text back.
    out += "\n\n";
    if (column == k_all - 1) break;
  }
  append_text(text, out);
}

// ---- Readers ----

uint32_t HK_Table_Data_Text::HK_decode_column_from_at_index_rows(KOF_String *text, uint32_t column, uint64_t rows) {
  HK_Table_Data_Source *t = get_HK_table();
  std::string_view s = view_of(text);
  if (!t || s.empty()) return 0;
  uint32_t type = column_type(column);
  uint32_t first = HK_table_index_row(rows), last = HK_table_index_column(rows);
  bool has_first = first != k_all;
  // Without a first row the column is cleared and read from row 0. With one, elemental columns are
  // overwritten from that row on, while the built-in types are refilled from the start through
  // fresh_array and do not use the range.
  if (!has_first) {
    first = 0;
    t->HK_clear_column_at_index(HK_TABLE_CHANGE_EMPTY, column);
  }
  uint32_t answer = 0;
  // The type change is forced, so a column that has another type is converted as well. The array
  // is fetched only after that, since the change may put another one in its place, and is emptied
  // so that appending starts at row 0.
  auto fresh_array = [&](uint32_t as_type) {
    t->HK_modify_column_to_type_with(column, as_type, 1);
    KOF_Collection *array = t->HK_column_array_at_index(column);
    if (array) array->KOF_remove_all_elements();
    return array;
  };
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_POINT:
    case HK_COLUMN_TYPE_POINT3D: {
      KOF_Collection *array = fresh_array(type);
      Column_Edit e(t, column);
      if (type == HK_COLUMN_TYPE_UNSIGNED) break;
      // An incomplete group at the end is dropped by the loop bounds: five numbers give two
      // points, and the fifth is not stored.
      std::vector<double> values = number_sequence(s);
      if (auto *d = array_as<KOF_Double_Array>(array))
        for (double v : values) KOF_double_array_append(d, v);
      else if (auto *p = array_as<KOG_Point_Array>(array))
        for (size_t i = 0; i + 1 < values.size(); i += 2) KOG_point_array_append(p, KOG_Point{values[i], values[i + 1]});
      else if (auto *p3 = array_as<KOG_Point3D_Array>(array))
        for (size_t i = 0; i + 2 < values.size(); i += 3)
          KOG_point3d_array_append(p3, KOG_Point3D{values[i], values[i + 1], values[i + 2]});
      break;
    }
    case HK_COLUMN_TYPE_STRING:
    case HK_COLUMN_TYPE_WIDESTRING: {
      KOF_Collection *array = fresh_array(type);
      Column_Edit e(t, column);
      for (std::string_view line : lines_of(s)) {
        if (auto *l = array_as<KOF_String_List>(array)) {
          ZQ_Ref<KOF_String> item = new_string(line);
          l->KOF_string_list_append_element(item.get());
        } else if (auto *w = array_as<KOF_Widestring_List>(array)) {
          ZQ_Ref<KOF_Widestring> item((new KOF_Widestring)->KOF_init());
          item->KOF_set_from_utf8(line);
          w->KOF_widestring_list_append_element(item.get());
        }
      }
      break;
    }
    case HK_COLUMN_TYPE_DATE:
    case HK_COLUMN_TYPE_COLOR: {
      fresh_array(type == HK_COLUMN_TYPE_DATE ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_COLOR);
      Column_Edit e(t, column);
      report_implement("HK_decode_column_from:at_index:rows:", this,
                       type == HK_COLUMN_TYPE_DATE ? "double formatted as date column." : "Color column.");
      break;
    }
    case HK_COLUMN_TYPE_ELEMENTAL_TEXT:
    case HK_COLUMN_TYPE_ELEMENTAL_STRING:
    case HK_COLUMN_TYPE_ELEMENTAL_TEXT_2:
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: {
      Column_Edit e(t, column);
      ZQ_Ref<KOF_String> line = new_string();
      uint32_t row = first, stored = 0;
      size_t pos = 0;
      while (pos < s.size()) {
        // Text past the last row of the range is left unread, and the answer below then tells
        // where it begins.
        if (last != k_all && row > last) break;
        size_t end = s.find('\n', pos);
        size_t stop = end == std::string_view::npos ? s.size() : end;
        set_text(line.get(), s.substr(pos, stop - pos));
        t->HK_replace_element_at_with_cstring(HK_table_index(column, row), line.get());
        ++stored;
        pos = end == std::string_view::npos ? s.size() : end + 1;
        if (row == k_all - 1) break;
        ++row;
      }
      // The count runs to just past the last newline taken. For a single line the answer is 0,
      // which HK_decode_rows_columns_from takes as the end of its text.
      answer = stored > 1 ? static_cast<uint32_t>(pos) : 0;
      break;
    }
    case HK_COLUMN_TYPE_ELEMENTAL_NUMBER:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT3D:
    case HK_COLUMN_TYPE_ELEMENTAL_BOUNDS: {
      ZQ_Ref<KOF_String> element = new_string();
      bool open = false;
      uint32_t row = first;
      size_t stored_end = 0;
      bool dated = false;
      // A slash near the start marks points whose first part is a date. The token scan would treat
      // the slashes as separators and break 3/4/20 into three numbers, so such text is read by
      // whole lines.
      if (type == HK_COLUMN_TYPE_ELEMENTAL_POINT) {
        std::string_view head = s.substr(0, std::min<size_t>(s.size(), 21));
        dated = head.find('/') != std::string_view::npos;
      }
      // The column edit is opened with the first stored element, so text without a usable element
      // opens none; the flag tells whether one must be closed at the end.
      auto store = [&](std::string_view piece, size_t end) {
        if (!open) {
          t->HK_start_column_edit_at_index(column);
          open = true;
        }
        set_text(element.get(), piece);
        t->HK_replace_element_at_with_cstring(HK_table_index(column, row), element.get());
        stored_end = end;
      };
      if (dated) {
        size_t pos = 0;
        while (pos < s.size()) {
          if (last != k_all && row > last) break;
          size_t end = s.find('\n', pos);
          size_t stop = end == std::string_view::npos ? s.size() : end;
          // An empty line ends a column of dated points.
          if (stop == pos) break;
          store(s.substr(pos, stop - pos), stop);
          pos = end == std::string_view::npos ? s.size() : end + 1;
          if (row == k_all - 1) break;
          ++row;
        }
      } else {
        // The number of tokens that make one element. Reading "1 2 3 4 5" as points stores "1 2"
        // and "3 4" and answers 7, the end of the last stored token; the lone 5 counts neither as
        // stored nor as taken.
        size_t per = type == HK_COLUMN_TYPE_ELEMENTAL_NUMBER   ? 1
                     : type == HK_COLUMN_TYPE_ELEMENTAL_POINT ? 2
                     : type == HK_COLUMN_TYPE_ELEMENTAL_POINT3D ? 3
                                                                : 4;
        size_t pos = 0;
        while (true) {
          if (last != k_all && row > last) break;
          Token first_token{}, token{};
          if (!next_token(s, pos, first_token)) break;
          token = first_token;
          size_t got = 1;
          while (got < per && next_token(s, pos, token)) ++got;
          if (got < per) break;
          // The piece runs from the first token to the last with everything between them, so "(3,
          // 4)" reaches the table as "3, 4".
          store(s.substr(first_token.start, token.end - first_token.start), token.end);
          if (row == k_all - 1) break;
          ++row;
        }
      }
      if (open) t->HK_end_column_edit();
      answer = static_cast<uint32_t>(stored_end);
      break;
    }
    default: return 0;
  }
  refresh_graphic();
  return answer;
}

void HK_Table_Data_Text::HK_decode_delimited_column_from_at_index(KOF_String *text, uint32_t column) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  std::string_view s = view_of(text);
  int split = value_split_character(contiguous_delimiter);
  ZQ_Ref<KOF_String> value = new_string();
  Column_Edit e(t, column);
  size_t pos = 0;
  uint32_t row = 0;
  while (pos < s.size() && row != k_all) {
    size_t end = s.size();
    if (split > 0) {
      // The last value has no delimiter after it and runs to the end of the text; stepping past it
      // then ends the loop. For "4,5" split at commas the values start at 0 and 2, and pos becomes
      // 4.
      size_t found = s.find(static_cast<char>(split), pos);
      if (found != std::string_view::npos) end = found;
    }
    if (end == pos) break;  // an empty value ends the column
    set_text(value.get(), s.substr(pos, end - pos));
    uint32_t taken = t->HK_decode_string_into_element_at(value.get(), HK_table_index(column, row));
    // A value the table does not take ends the column. Without a split character this is also what
    // guarantees progress, since pos then moves only by the count taken.
    if (!taken) break;
    ++row;
    if (split > 0)
      pos = end + 1;
    else if (split == 0)
      pos += std::min<size_t>(taken, s.size() - pos);
    else
      break;  // any other code: the rest was one value
  }
}

void HK_Table_Data_Text::HK_decode_delimited_row_from_at_index(KOF_String *text, uint32_t row) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  std::string_view s = view_of(text);
  int split = value_split_character(contiguous_delimiter);
  ZQ_Ref<KOF_String> value = new_string();
  const uint32_t limit = get_HK_import_column_limit();
  size_t pos = 0;
  uint32_t column = 0;
  while (pos < s.size()) {
    if (column >= limit) {
      KOF_console_printf("Table text: a row longer than the import column limit of %u columns was cut there.\n",
                         limit);
      break;
    }
    size_t end = s.size();
    if (split > 0) {
      size_t found = s.find(static_cast<char>(split), pos);
      if (found != std::string_view::npos) end = found;
    }
    // Unlike in a column, an empty value is handed on and still uses up its column, so in "a,,b"
    // the b goes to column 2.
    set_text(value.get(), s.substr(pos, end - pos));
    uint32_t taken;
    {
      // Each value belongs to another column, so the edit bracket is opened and closed around
      // every one.
      Column_Edit e(t, column);
      taken = t->HK_decode_string_into_element_at(value.get(), HK_table_index(column, row));
    }
    ++column;
    if (split > 0)
      pos = end + 1;
    else if (split == 0 && taken)
      pos += std::min<size_t>(taken, s.size() - pos);
    else
      break;
  }
}

void HK_Table_Data_Text::HK_decode_column_titles_from(KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  std::string_view s = view_of(text);
  int split = title_split_character(contiguous_delimiter);
  const uint32_t limit = get_HK_import_column_limit();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  size_t pos = 0;
  uint32_t column = 0;
  // The end is tested after storing, so text that ends with the split character sets one more,
  // empty title, and empty text sets the title of column 0 to empty.
  while (true) {
    if (column >= limit) {
      KOF_console_printf("Table text: titles past the import column limit of %u columns were left out.\n", limit);
      break;
    }
    size_t end = split > 0 ? s.find(static_cast<char>(split), pos) : std::string_view::npos;
    size_t stop = end == std::string_view::npos ? s.size() : end;
    title->KOF_set_from_utf8(s.substr(pos, stop - pos));
    t->HK_replace_column_title_at_index_with(column++, title.get());
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
}

void HK_Table_Data_Text::HK_decode_columns_from(KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  if (!text || !text->length) {
    Access access(t, HK_TABLE_ACCESS_EDIT);
    // Empty text empties the table and null text removes its data; the two are passed on as
    // different change modes.
    t->HK_clear_data(text ? HK_TABLE_CHANGE_EMPTY : HK_TABLE_CHANGE_REMOVE);
    return;
  }
  // Tested before anything is cleared, so an unsupported record delimiter leaves the table as it
  // was.
  if (noncontiguous_delimiter != HK_TABLE_DELIMITER_NEWLINE && noncontiguous_delimiter != HK_TABLE_DELIMITER_BLANK_LINE)
    return;
  Access access(t, HK_TABLE_ACCESS_EDIT);
  t->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  // The records are views into the caller's text, which must stay unchanged until the loop below
  // has ended.
  std::vector<std::string_view> records = records_of(view_of(text), noncontiguous_delimiter);
  const uint32_t limit = get_HK_import_column_limit();
  ZQ_Ref<KOF_String> record = new_string();
  size_t i = 0;
  if (first_row_is_header && !records.empty()) {
    set_text(record.get(), records[0]);
    HK_decode_column_titles_from(record.get());
    i = 1;
  }
  // Data columns count from 0 whether or not a title record was taken first.
  for (uint32_t column = 0; i < records.size(); ++i, ++column) {
    if (column >= limit) {
      KOF_console_printf("Table text: columns past the import column limit of %u columns were left out.\n", limit);
      break;
    }
    set_text(record.get(), records[i]);
    // With no contiguous delimiter each record is parsed by its column type, with all bits of the
    // range set to leave both row bounds open. Otherwise the record is cut up and the table
    // decodes value by value.
    if (contiguous_delimiter == HK_TABLE_DELIMITER_NONE)
      HK_decode_column_from_at_index_rows(record.get(), column, ~uint64_t{0});
    else
      HK_decode_delimited_column_from_at_index(record.get(), column);
  }
}

void HK_Table_Data_Text::HK_decode_rows_from(KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  if (!text || !text->length) {
    Access access(t, HK_TABLE_ACCESS_EDIT);
    t->HK_clear_data(text ? HK_TABLE_CHANGE_EMPTY : HK_TABLE_CHANGE_REMOVE);
    return;
  }
  if (noncontiguous_delimiter != HK_TABLE_DELIMITER_NEWLINE && noncontiguous_delimiter != HK_TABLE_DELIMITER_BLANK_LINE)
    return;
  std::vector<std::string_view> records = records_of(view_of(text), noncontiguous_delimiter);
  {
    Access access(t, HK_TABLE_ACCESS_EDIT);
    t->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
    size_t first_length = records.empty() ? 0 : records[0].size();
    // Estimates the rows from the first record: 1000 characters with a first record of 20 give 51.
    // The maximum avoids dividing by 0 when the first record is empty. Being only a reservation,
    // the number may be wrong without changing what is read.
    uint64_t hint = text->length / std::max<size_t>(first_length, 1) + 1;
    t->HK_set_column_capacity_hint_enabled(static_cast<uint32_t>(std::min<uint64_t>(hint, 0xFFFFFFFFu)), 1);
    ZQ_Ref<KOF_String> record = new_string();
    size_t i = 0;
    if (first_row_is_header && !records.empty()) {
      set_text(record.get(), records[0]);
      HK_decode_column_titles_from(record.get());
      i = 1;
    }
    for (uint32_t row = 0; i < records.size() && row != k_all; ++i, ++row) {
      set_text(record.get(), records[i]);
      HK_decode_delimited_row_from_at_index(record.get(), row);
    }
  }
  // Done after the inner block has closed the edit access. Without this reset, columns made later
  // would still reserve room for this import.
  t->HK_set_column_capacity_hint_enabled(0, 0);
}

void HK_Table_Data_Text::HK_decode_rows_columns_from(uint64_t rows, uint64_t columns, KOF_String *text) {
  HK_Table_Data_Source *t = get_HK_table();
  std::string_view s = view_of(text);
  if (!t || s.empty()) return;
  uint32_t first_column = HK_table_index_row(columns), last_column = HK_table_index_column(columns);
  if (first_column == k_all) first_column = 0;
  const uint32_t limit = get_HK_import_column_limit();
  // For a single column or an open row range, no blank lines are looked for: the column reader
  // gets all the remaining text and reports how much it took. Otherwise each block between blank
  // lines is one column.
  bool whole_columns = first_column == last_column || HK_table_index_row(rows) == k_all ||
                       HK_table_index_column(rows) == k_all;
  Access access(t, HK_TABLE_ACCESS_EDIT);
  ZQ_Ref<KOF_String> block = new_string();
  size_t pos = 0;
  // The limit applies to the number of columns handled and not to the column number, so a range
  // may begin beyond the limit.
  for (uint32_t column = first_column, made = 0; pos < s.size(); ++column, ++made) {
    if (last_column != k_all && column > last_column) break;
    if (made >= limit || column == k_all) {
      KOF_console_printf("Table text: columns past the import column limit of %u columns were left out.\n", limit);
      break;
    }
    if (whole_columns) {
      set_text(block.get(), s.substr(pos));
      uint32_t taken = HK_decode_column_from_at_index_rows(block.get(), column, rows);
      // The reader answers 0 for the built-in types, so in this mode such a column ends the walk.
      if (!taken) break;
      pos += std::min<size_t>(taken, s.size() - pos);
      continue;
    }
    // An empty block leaves its column untouched but still counts it. With "1", four newlines and
    // "3", the 1 goes to the first column, the second is passed over and the 3 goes to the third.
    if (s.compare(pos, 2, "\n\n") == 0) {
      pos += 2;
      continue;
    }
    size_t end = s.find("\n\n", pos);
    size_t stop = end == std::string_view::npos ? s.size() : end;
    set_text(block.get(), s.substr(pos, stop - pos));
    pos = end == std::string_view::npos ? s.size() : end + 2;
    HK_decode_column_from_at_index_rows(block.get(), column, rows);
  }
}

void HK_Table_Data_Text::HK_decode_row_from_at_index_type(KOF_String *text, uint32_t row, uint32_t type) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  if (!text || !text->length) {
    // The row is passed without the shown offset, because HK_clear_row_at_index adds it; using
    // at_row here would add it twice.
    HK_clear_row_at_index(text ? HK_TABLE_CHANGE_EMPTY : HK_TABLE_CHANGE_REMOVE, row);
    return;
  }
  uint32_t at_row = row + first_shown_row();
  std::string_view s = view_of(text);
  const uint32_t limit = get_HK_import_column_limit();
  bool cut = false;
  switch (type) {
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_POINT:
    case HK_COLUMN_TYPE_POINT3D: {
      std::vector<double> values = number_sequence(s);
      size_t per = type == HK_COLUMN_TYPE_NUMBER ? 1 : type == HK_COLUMN_TYPE_POINT ? 2 : 3;
      uint32_t column = first_shown_column();
      for (size_t i = 0, made = 0; i + per <= values.size(); i += per, ++made, ++column) {
        if (made >= limit || column == k_all) {
          cut = true;
          break;
        }
        // Forced, so a column of another type is changed to hold the value that follows.
        t->HK_modify_column_to_type_with(column, type, 1);
        uint64_t index = HK_table_index(column, at_row);
        if (per == 1)
          t->HK_replace_element_at_with_double(index, values[i]);
        else if (per == 2)
          t->HK_replace_element_at_with_point(index, KOT_Point{values[i], values[i + 1]});
        else
          t->HK_replace_element_at_with_point3d(index, KOT_Point_3D{values[i], values[i + 1], values[i + 2]});
      }
      break;
    }
    case HK_COLUMN_TYPE_DATE:
    case HK_COLUMN_TYPE_COLOR:
      report_implement("HK_decode_row_from:at_index:type:", this,
                       type == HK_COLUMN_TYPE_DATE ? "double formatted as date column." : "Color column.");
      return;
    default:
      if (!is_elemental(type)) return;
      // For the two text types a trailing empty line is an empty element and is kept; for the
      // others it is trimmed. "1", "2" and an empty line, each ended by a newline, give three text
      // columns but two number columns.
      if (type != HK_COLUMN_TYPE_ELEMENTAL_TEXT && type != HK_COLUMN_TYPE_ELEMENTAL_STRING)
        while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
      {
        ZQ_Ref<KOF_String> line = new_string();
        uint32_t column = 0;
        for (std::string_view piece : lines_of(s)) {
          if (column >= limit) {
            cut = true;
            break;
          }
          set_text(line.get(), piece);
          Column_Edit e(t, column);
          t->HK_replace_element_at_with_cstring(HK_table_index(column, at_row), line.get());
          ++column;
        }
      }
      break;
  }
  if (cut)
    KOF_console_printf("Table text: a row longer than the import column limit of %u columns was cut there.\n",
                       limit);
  refresh_graphic();
}

uint32_t HK_Table_Data_Text::HK_decode_values_from_type_columns_rows_row_order(KOF_String *text, uint32_t type,
                                                                               uint32_t columns, uint32_t rows,
                                                                               uint8_t row_order) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return 0;
  t->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  // Types from 21 to 51 are parsed as the type the table names as its indigenous one, but type
  // itself is kept, as it decides further down how the values are stored.
  uint32_t work = (type >= 21 && type <= 51) ? t->get_HK_indigenous_column_type() : type;
  const char *selector = "HK_decode_values_from:type:columns:rows:row_order:";
  if (work == HK_COLUMN_TYPE_DATE) {
    report_implement(selector, this, "double formatted as date column.");
    return 0;
  }
  if (work == HK_COLUMN_TYPE_COLOR) {
    report_implement(selector, this, "Color column.");
    return 0;
  }
  if (is_elemental(work)) {
    report_implement(selector, this, "Indigenous column is still elemental");
    return 0;
  }
  if (work != HK_COLUMN_TYPE_NUMBER && work != HK_COLUMN_TYPE_POINT && work != HK_COLUMN_TYPE_POINT3D) return 1;
  const size_t per = work == HK_COLUMN_TYPE_NUMBER ? 1 : work == HK_COLUMN_TYPE_POINT ? 2 : 3;
  std::vector<double> values = number_sequence(view_of(text));
  // Drops the numbers of an incomplete last point, so later steps can count in whole elements.
  values.resize(values.size() / per * per);
  uint64_t count = values.size() / per;
  uint64_t column_count = columns > 1 ? columns : 1;
  uint64_t row_count = count;
  if (columns > 1) {
    if (columns > get_HK_import_column_limit()) {
      KOF_console_printf("Table text: %u columns are past the import column limit of %u columns.\n", columns,
                         get_HK_import_column_limit());
      return 0;
    }
    // Without a row count only full rows are used: 7 numbers in 3 columns give 2 rows, and the
    // resize below drops the seventh.
    row_count = rows ? rows : count / columns;
    // Padding may not grow the values past what the text holds by more than
    // the limit's worth of cells.
    if (column_count * row_count > count + uint64_t{get_HK_import_column_limit()} * 16 ||
        row_count > 0xFFFFFFFFull) {
      KOF_console_printf("Table text: %u columns of %llu rows are more than the values can fill.\n", columns,
                         static_cast<unsigned long long>(row_count));
      return 0;
    }
    // Either pads with zeros or cuts the surplus, so the loops below can index every cell without
    // checking.
    values.resize(column_count * row_count * per, 0.0);
    // Both storing loops expect the values column after column, so row-ordered text is transposed.
    // For 2 columns and 3 rows, 1 to 6 becomes 1 3 5 2 4 6.
    if (row_order) {
      std::vector<double> moved(values.size());
      for (uint64_t i = 0; i < row_count; ++i)
        for (uint64_t j = 0; j < column_count; ++j)
          for (size_t k = 0; k < per; ++k) moved[(j * row_count + i) * per + k] = values[(i * column_count + j) * per + k];
      values.swap(moved);
    }
  }
  // For the table's own indigenous type the arrays are filled directly, without edit brackets. For
  // any other type each value goes through the table's replace calls inside an edit access.
  if (type == t->get_HK_indigenous_column_type()) {
    for (uint32_t c = 0; c < column_count; ++c) {
      t->HK_modify_column_to_type_with(c, work, 1);
      KOF_Collection *array = t->HK_column_array_at_index(c);
      if (!array) continue;
      array->KOF_remove_all_elements();
      const double *v = values.data() + c * row_count * per;
      for (uint64_t r = 0; r < row_count; ++r) {
        if (auto *d = array_as<KOF_Double_Array>(array))
          KOF_double_array_append(d, v[r]);
        else if (auto *p = array_as<KOG_Point_Array>(array))
          KOG_point_array_append(p, KOG_Point{v[r * 2], v[r * 2 + 1]});
        else if (auto *p3 = array_as<KOG_Point3D_Array>(array))
          KOG_point3d_array_append(p3, KOG_Point3D{v[r * 3], v[r * 3 + 1], v[r * 3 + 2]});
      }
    }
    return 1;
  }
  Access access(t, HK_TABLE_ACCESS_EDIT);
  t->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  for (uint32_t c = 0; c < column_count; ++c) {
    Column_Edit e(t, c);
    const double *v = values.data() + c * row_count * per;
    for (uint32_t r = 0; r < row_count; ++r) {
      uint64_t index = HK_table_index(c, r);
      if (per == 1)
        t->HK_replace_element_at_with_double(index, v[r]);
      else if (per == 2)
        t->HK_replace_element_at_with_point(index, KOT_Point{v[r * 2], v[r * 2 + 1]});
      else
        t->HK_replace_element_at_with_point3d(index, KOT_Point_3D{v[r * 3], v[r * 3 + 1], v[r * 3 + 2]});
    }
  }
  return 1;
}

void HK_Table_Data_Text::HK_clear_column_at_index(uint32_t mode, uint32_t offset) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  uint32_t column = offset + first_shown_column();
  // A column without elements is left before any edit bracket is opened.
  if (!t->HK_number_of_elements_in_column(column)) return;
  Edit_Bracket b(t, column);
  t->HK_clear_column_at_index(mode, column);
}

void HK_Table_Data_Text::HK_clear_row_at_index(uint32_t mode, uint32_t offset) {
  HK_Table_Data_Source *t = get_HK_table();
  if (!t) return;
  // A row runs across columns, so only the table-wide access is opened and no single column is
  // bracketed.
  Access access(t, HK_TABLE_ACCESS_EDIT);
  t->HK_clear_row_at_index(mode, offset + first_shown_row());
}

extern "C" void HK_table_data_text_class_setup(int32_t phase) {
  // Phase 1 asks for the class record so that it exists from then on; other phases do nothing.
  if (phase == 1) HK_Table_Data_Text::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Data_Text, HK_Data_Text, {}, {})

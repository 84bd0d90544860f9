/*
 * Turns a path's codes and values into command lines and back, driven by one table that pairs path
 * codes with text prefixes. Writing walks the codes with a cursor into the values, so each command
 * takes the values next in line, while reading matches prefixes line by line and appends to both
 * arrays in step. The static conversions work on whatever arrays they are handed. The instance
 * methods fetch the bound source's two arrays by name, run the same conversions on them and, after
 * a read, rebuild the source geometry before the draw part pulls from it.
 */
#include "engine/kinds/hk_path_data_text.h"

#include "engine/render/hk_drawing_context.h"
#include "foundation/base/kof_c_locale.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The value counts come from the drawing context's list of path codes.
struct Path_Command {
  uint32_t code;
  const char *prefix;  // what the reader matches at the start of a line
};

// In the order the reader tries them.
constexpr Path_Command kPathCommands[] = {
    {HK_PATH_MOVE, "move to point: "},
    {HK_PATH_LINE, "add line to point: "},
    {HK_PATH_CURVE, "add curve: "},
    {HK_PATH_ARC_TO, "add clockwise arc: "},
    {HK_PATH_ARC_TO_VARIANT, "add counter-clockwise arc: "},
    {HK_PATH_ARC_CLOCKWISE, "add clockwise circle: "},
    {HK_PATH_ARC_COUNTER_CLOCKWISE, "add counter-clockwise circle: "},
    {HK_PATH_BEGIN, "open path"},
    {HK_PATH_CLOSE, "close path"},
    {HK_PAINT_STROKE, "stroke path"},
    {HK_PAINT_FILL, "solid fill path"},
    {HK_PAINT_EO_FILL, "even odd fill path"},
    {HK_PAINT_FILL_AND_STROKE, "solid fill and stroke path"},
    {HK_PAINT_EO_FILL_AND_STROKE, "even odd fill and stroke path"},
    {HK_PAINT_CLIP, "solid clip path"},
    {HK_PAINT_EO_CLIP, "even odd clip path"},
};

// A plain search of the table. A code that is not listed gives null, which path_text_walk passes
// on as an empty line.
const Path_Command *path_command_of(uint32_t code) {
  for (const Path_Command &c : kPathCommands)
    if (c.code == code) return &c;
  return nullptr;
}

// The command of one code with its values from `values` (enough of them
// are there: missing ones are written as 0), appended to `out`.
void path_text_append_command(std::string &out, const Path_Command &c, const double *values, uint32_t available) {
  out += c.prefix;  // with values, it ends in ": "
  char buffer[64];
  const uint32_t n = HK_path_code_value_count(c.code);
  for (uint32_t i = 0; i < n; ++i) {
    // The first value follows the prefix directly and later ones get a blank in front, so a move
    // with the values 10 and 20.5 becomes "move to point: 10 20.5". A "%g" number is far shorter
    // than the buffer.
    std::snprintf(buffer, sizeof buffer, i ? " %g" : "%g", i < available ? values[i] : 0.0);
    out += buffer;
  }
}

// Walks the codes with a cursor into the values; `emit` receives each
// code's command text (empty for a code that is not a path element).
template <typename Emit>
void path_text_walk(KOF_Double_Array *values, KOF_Unsigned_Array *codes, Emit emit) {
  // snprintf follows the current locale, which may write a decimal comma. The reader parses with
  // the C locale, so the text must be written with a point.
  KOF_C_Locale_Scope c_locale;
  const uint32_t nv = values ? values->length : 0;
  uint32_t cursor = 0;
  std::string line;
  for (uint32_t i = 0; i < codes->length; ++i) {
    line.clear();
    if (const Path_Command *c = path_command_of(codes->elements[i])) {
      // Codes may ask for more values than the array holds (and an empty
      // array may have no storage at all): only values that are there are
      // pointed at.
      const uint32_t available = cursor < nv ? nv - cursor : 0;
      path_text_append_command(line, *c, available ? values->elements + cursor : nullptr, available);
      // The cursor moves by the full count even when the values have run out, so it can pass nv,
      // and the test above then gives 0 instead of wrapping. With three values and three moves of
      // two values each, the first move is complete, the second gets one value and a 0, and the
      // third gets two zeros.
      cursor += HK_path_code_value_count(c->code);
    }
    // Called for unknown codes as well, with the code's own index, so that the list writer can
    // keep element i in line with code i.
    emit(i, line);
  }
}

// Reads one command line into the arrays; a line that matches no prefix
// is skipped.
void path_text_read_line(std::string_view line, KOF_Double_Array *values, KOF_Unsigned_Array *codes) {
  // No prefix is the beginning of another, so the first match is the only one. Text after the
  // prefix of a command without values is ignored, which lets "close path" match even with a
  // carriage return behind it.
  for (const Path_Command &c : kPathCommands) {
    const size_t n = std::strlen(c.prefix);
    if (line.size() < n || line.compare(0, n, c.prefix) != 0) continue;
    if (const uint32_t count = std::min(HK_path_code_value_count(c.code), 6u)) {
      // The numbers after the prefix, blank-separated; those that do not
      // convert stay 0 and end the reading of the line.
      std::string rest(line.substr(n));
      const char *at = rest.c_str();
      double read[6] = {};
      for (uint32_t i = 0; i < count; ++i) {
        char *end = nullptr;
        const double v = strtod_l(at, &end, KOF_c_locale());
        if (end == at) break;
        read[i] = v;
        at = end;
      }
      // The full count is appended even after a partial read, because the walk finds a command's
      // values only by counting. "add line to point: 5 x" therefore stores 5 and 0.
      values->KOF_double_array_append_elements_count(read, count);
    }
    KOF_unsigned_array_append(codes, c.code);
    return;
  }
}

// Both arrays are emptied before the callers look at their text or list, so null or empty input
// leaves an empty path. If either array is null, the other stays untouched.
bool path_text_ready(KOF_Double_Array *values, KOF_Unsigned_Array *codes) {
  if (!values || !codes) return false;
  values->set_KOF_length(0);
  codes->set_KOF_length(0);
  return true;
}

}  // namespace

HK_Path_Data_Text *HK_Path_Data_Text::KOF_init() {
  if (!HK_Data_Text::KOF_init()) return nullptr;
  closed = 1;
  text_mode = 1;
  return this;
}

HK_Path_Data_Text *HK_Path_Data_Text::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!HK_Data_Text::HK_init_with_graphic(bound)) return nullptr;
  closed = 1;
  text_mode = 1;
  return this;
}

// ---- Conversions ----

void HK_Path_Data_Text::HK_write_path_values_codes_to_text_mode(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                                                KOF_String *text, uint32_t) {
  if (!text) return;
  text->set_KOF_length(0);
  if (!codes || codes->length == 0) return;
  std::string out;
  // Only a size estimate to save reallocations; the string still grows when the commands need
  // more.
  out.reserve(static_cast<size_t>(values ? values->length : 0) * 16 + codes->length * 16);
  path_text_walk(values, codes, [&](uint32_t, const std::string &line) {
    if (line.empty()) return;  // not a path element: nothing written
    out += line;
    out += '\n';
  });
  text->KOF_append_characters_length(out.data(), static_cast<uint32_t>(out.size()));
}

void HK_Path_Data_Text::HK_write_path_values_codes_to_list(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                                           KOF_String_List *list) {
  if (!list) return;
  if (!codes || codes->length == 0) {
    list->KOF_resize_to_length(0);
    return;
  }
  // The list gets one element for each code, unlike the text form, which drops codes that are not
  // path elements.
  list->KOF_resize_to_length(codes->length);
  path_text_walk(values, codes, [&](uint32_t i, const std::string &line) {
    KOF_String *element = list->elements[i];
    if (!element) return;
    // Cleared even when the line is empty, so an element never keeps text from an earlier use.
    element->set_KOF_length(0);
    if (!line.empty()) element->KOF_append_characters_length(line.data(), static_cast<uint32_t>(line.size()));
  });
}

void HK_Path_Data_Text::HK_read_text_into_path_values_codes_mode(KOF_String *text, KOF_Double_Array *values,
                                                                 KOF_Unsigned_Array *codes, uint32_t) {
  if (!path_text_ready(values, codes) || !text || text->length == 0) return;
  const std::string_view all(text->get_KOF_characters(), text->length);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    // The last line needs no line feed. Empty lines match no prefix and add nothing.
    if (end == std::string_view::npos) end = all.size();
    path_text_read_line(all.substr(start, end - start), values, codes);
    start = end + 1;
  }
}

void HK_Path_Data_Text::HK_read_list_into_path_values_codes(KOF_String_List *list, KOF_Double_Array *values,
                                                            KOF_Unsigned_Array *codes) {
  if (!path_text_ready(values, codes) || !list) return;
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_String *element = list->elements[i];
    if (element) path_text_read_line(std::string_view(element->get_KOF_characters(), element->length), values, codes);
  }
}

// ---- On the bound path ----

bool HK_Path_Data_Text::bound_arrays(KOF_Double_Array **values, KOF_Unsigned_Array **codes) const {
  ZQ_Root *v = nullptr, *c = nullptr;
  // Both arrays must be there and of the expected class, since values mean nothing without their
  // codes. A failed cast gives null and so false.
  if (!source_part || !KOT_send_for(source_part, "get_HK_path_values", '@', &v) ||
      !KOT_send_for(source_part, "get_HK_path_codes", '@', &c))
    return false;
  *values = dynamic_cast<KOF_Double_Array *>(v);
  *codes = dynamic_cast<KOF_Unsigned_Array *>(c);
  return *values && *codes;
}

void HK_Path_Data_Text::refresh_bound_graphic() {
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Path_Data_Text::HK_write_data_text(KOF_String *text) {
  KOF_Double_Array *values = nullptr;
  KOF_Unsigned_Array *codes = nullptr;
  // Without a bound path the text keeps what it held, whereas a bound but empty path clears it.
  if (bound_arrays(&values, &codes)) HK_write_path_values_codes_to_text_mode(values, codes, text, text_mode);
}

void HK_Path_Data_Text::HK_read_data_text(KOF_String *text) {
  KOF_Double_Array *values = nullptr;
  KOF_Unsigned_Array *codes = nullptr;
  if (!bound_arrays(&values, &codes)) return;
  // Null or empty text empties the bound path, and the graphic is still refreshed to show that.
  HK_read_text_into_path_values_codes_mode(text, values, codes, text_mode);
  refresh_bound_graphic();
}

void HK_Path_Data_Text::HK_write_data_list(KOF_String_List *list) {
  KOF_Double_Array *values = nullptr;
  KOF_Unsigned_Array *codes = nullptr;
  if (bound_arrays(&values, &codes)) HK_write_path_values_codes_to_list(values, codes, list);
}

void HK_Path_Data_Text::HK_read_data_list(KOF_String_List *list) {
  KOF_Double_Array *values = nullptr;
  KOF_Unsigned_Array *codes = nullptr;
  if (!bound_arrays(&values, &codes)) return;
  HK_read_list_into_path_values_codes(list, values, codes);
  refresh_bound_graphic();
}

extern "C" void HK_path_data_text_class_setup(int32_t phase) {
  if (phase == 1) HK_Path_Data_Text::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Path_Data_Text, HK_Data_Text, {}, {})

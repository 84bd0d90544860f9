/*
 * Moves strings and numbers in and out of a control's state, which holds the value only as UTF-16
 * text. Setters print a number into that text and getters parse it again on each call, so
 * precision is limited to what was printed. Text that does not parse gives 0, which a caller
 * cannot tell from a real zero.
 */
#include "toolkit/kit/internal/kot_native_values.h"

#include <cstdio>
#include <string>

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/text/zqp_fonts.h"
#include "platform/ui/zqp_control_state.h"

namespace kot_native {

namespace {

// Surrogate pairs are joined before encoding: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
// 0x1F600, written as F0 9F 98 80. A surrogate without its partner becomes U+FFFD, because UTF-8
// has no form for it.
std::string to_utf8(const std::u16string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: 0xE9 becomes C3 A9.
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

KOF_String *autoreleased_string(const std::string &text) {
  KOF_String *string = (new KOF_String)->KOF_init();
  string->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
  string->KOF_autorelease();
  return string;
}

// Numbers are read after leading white space, as the window system does.
uint32_t leading_blanks(const std::string &text) {
  uint32_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  return i;
}

void set_ascii_text(ZQP_Control_State &state, const std::string &text) {
  state.text.assign(text.begin(), text.end());
}

}  // namespace

KOF_String *ascii_string(const ZQP_Control_State &state) {
  std::string text;
  // Units are judged one at a time, so a character stored as a surrogate pair comes out as two
  // question marks.
  for (char16_t unit : state.text) text += unit < 0x80 ? char(unit) : '?';
  return autoreleased_string(text);
}

KOF_String *utf8_string(const ZQP_Control_State &state) { return autoreleased_string(to_utf8(state.text)); }

KOF_Widestring *widestring(const ZQP_Control_State &state) {
  KOF_Widestring *string =
      (new KOF_Widestring)->KOF_init_from_utf16_units_count(state.text.data(), uint32_t(state.text.size()));
  string->KOF_autorelease();
  return string;
}

void set_ascii(ZQP_Control_State &state, KOF_String *value) {
  state.text.clear();
  // Bytes are widened, not decoded: the UTF-8 bytes C3 A9 become two units here but the single
  // unit 0xE9 in set_utf8.
  if (value)
    for (uint32_t i = 0; i < value->length; ++i) state.text += char16_t(uint8_t(value->characters[i]));
}

void set_utf8(ZQP_Control_State &state, KOF_String *value) {
  state.text.clear();
  if (!value || value->length == 0) return;
  // The wide string serves only to decode and is released as soon as its units have been assigned
  // to the state.
  KOF_Widestring *wide = (new KOF_Widestring)->KOF_init_from_utf8(value->KOF_string_view());
  state.text = wide->KOF_utf16_value();
  wide->KOF_release();
}

void set_widestring(ZQP_Control_State &state, KOF_Widestring *value) {
  state.text = value ? value->KOF_utf16_value() : std::u16string();
}

int32_t int_value(const ZQP_Control_State &state) {
  std::string text = to_utf8(state.text);
  int32_t value = 0;
  uint32_t start = leading_blanks(text);
  // The length test comes first so that empty or all-blank text never reaches the parser. For two
  // blanks and then 42, parsing starts at offset 2 with length 2.
  if (start >= text.size() || KOF_int_from_text(text.data() + start, uint32_t(text.size() - start), &value) == 0)
    return 0;
  return value;
}

void set_int(ZQP_Control_State &state, int32_t value) {
  char buffer[16];
  // The returned end pointer bounds the string, so no closing zero is needed. The longest value,
  // -2147483648, takes 11 of the 16 characters.
  set_ascii_text(state, std::string(buffer, KOF_int_to_text(buffer, value)));  // answers the end
}

uint32_t unsigned_value(const ZQP_Control_State &state) {
  std::string text = to_utf8(state.text);
  unsigned value = 0;
  // sscanf skips leading white space itself and stops at the first character that is not a digit,
  // so "12px" reads as 12.
  return std::sscanf(text.c_str(), "%u", &value) == 1 ? uint32_t(value) : 0;
}

void set_unsigned(ZQP_Control_State &state, uint32_t value) {
  char buffer[16];
  set_ascii_text(state, std::string(buffer, QC_pretty_format_unsigned(buffer, value)));  // answers the end
}

// Goes through the double parser, so both getters accept the same texts.
float float_value(const ZQP_Control_State &state) { return float(double_value(state)); }

void set_float(ZQP_Control_State &state, float value) {
  char buffer[32];
  set_ascii_text(state, std::string(buffer, KOF_float_to_text(buffer, value)));  // answers the end
}

double double_value(const ZQP_Control_State &state) {
  std::string text = to_utf8(state.text);
  double value = 0;
  uint32_t start = leading_blanks(text);
  if (start >= text.size() ||
      KOF_double_from_text(text.data() + start, uint32_t(text.size() - start), &value) == 0)
    return 0;
  return value;
}

void set_double(ZQP_Control_State &state, double value) {
  char buffer[32];
  set_ascii_text(state, std::string(buffer, QC_pretty_format_double(buffer, value)));  // answers the end
}

void fitted_size(const ZQP_Control_State &state, double *width, double *height) {
  // Looked up on the first call and kept for later ones; if no font is found, width and height are
  // both 0.
  static ZQP_Font *const control_font = ZQP_font_named("Helvetica", 13);
  // The title is measured when there is one, and the text only when the title is empty.
  const std::u16string &shown = state.title.empty() ? state.text : state.title;
  std::string utf8;
  for (char16_t unit : shown) {
    const uint32_t c = unit;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  *width = control_font ? ZQP_font_text_width(control_font, utf8) : 0;
  *height = control_font ? ZQP_font_ascender(control_font) - ZQP_font_descender(control_font) : 0;
}

}  // namespace kot_native

/*
 * Escapes UTF-8 for XML in one forward scan and builds the text conversions on top of it. Wide
 * text is first turned into UTF-8, then the conversion decides what happens to line feeds or
 * browser tags, and the remaining text ends in HK_append_markup_escaped. The class adds one owned
 * output string that is emptied at the start of each conversion, so a returned result holds only
 * until the next one.
 */
#include "engine/pagewriter/hk_markup_text_escaper.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"

#include <cstring>
#include <string>

namespace {

// The length of the well-formed UTF-8 sequence of a character XML allows
// that starts at `p` (0 when there is none).
uint32_t markup_xml_character_length(const unsigned char *p, uint32_t left) {
  // The first byte is read unchecked, so `left` must be at least 1.
  const unsigned char c = p[0];
  if (c < 0x80) return (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) ? 1 : 0;
  uint32_t n;
  uint32_t code;
  // C0 and C1 could only begin overlong forms, F5 and above would exceed U+10FFFF, and 80 to BF
  // are continuation bytes, so none of them may lead.
  if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is refused before its absent bytes could be read.
  if (n > left) return 0;
  // Each continuation byte adds six bits: E2 82 AC starts with 2, grows to 0x82 and ends as
  // 0x20AC.
  for (uint32_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (p[i] & 0x3F);
  }
  // E0 80 80 passes the lead and continuation tests but decodes to 0, so only this range test
  // rejects it.
  if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;  // overlong, too large
  if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;  // not characters of XML
  return n;
}

}  // namespace

// Markup characters become entities; bytes that are not well-formed UTF-8
// and characters XML does not allow become U+FFFD, so that the text always
// parses.
void HK_append_markup_escaped(KOF_String *output, const char *characters, uint32_t length) {
  if (!output || !characters) return;
  const auto *bytes = reinterpret_cast<const unsigned char *>(characters);
  // Start of the run of unchanged characters not yet copied. For "a<b" the run "a" is copied when
  // "<" is met, the entity follows, start moves to 2, and "b" is copied after the loop.
  uint32_t start = 0;
  for (uint32_t i = 0; i < length;) {
    const char *entity = nullptr;
    uint32_t entity_length = 0;
    switch (characters[i]) {
      case '&': entity = "&amp;"; entity_length = 5; break;
      case '<': entity = "&lt;"; entity_length = 4; break;
      case '>': entity = "&gt;"; entity_length = 4; break;
      case '"': entity = "&quot;"; entity_length = 6; break;
      case '\'': entity = "&#39;"; entity_length = 5; break;
      default: {
        const uint32_t n = markup_xml_character_length(bytes + i, length - i);
        if (n) {
          i += n;
          continue;
        }
        entity = "\xEF\xBF\xBD";
        entity_length = 3;
        break;
      }
    }
    if (i > start) output->KOF_append_characters_length(characters + start, i - start);
    output->KOF_append_characters_length(entity, entity_length);
    // One byte is consumed even when a longer sequence failed, so the scan resumes at the very
    // next byte: E2 82 followed by "a" gives two U+FFFD and then "a".
    i += 1;
    start = i;
  }
  if (length > start) output->KOF_append_characters_length(characters + start, length - start);
}

namespace {

// The markup of an editable block turned back into text; everything else
// is kept.
std::string markup_editable_to_text(const char *characters, uint32_t length) {
  struct Pattern {
    const char *find;
    const char *replace;
  };
  // Matching is exact, so a tag in capitals or with attributes is kept as text.
  static constexpr Pattern k_patterns[] = {
      {"<div>", "\n"}, {"</div>", ""}, {"<br />", "\n"}, {"<br/>", "\n"}, {"<br>", "\n"},
  };
  std::string text;
  text.reserve(length);
  for (uint32_t i = 0; i < length;) {
    bool matched = false;
    if (characters[i] == '<') {
      for (const Pattern &p : k_patterns) {
        const size_t n = std::strlen(p.find);
        // The length test comes first so that memcmp stays inside the buffer.
        if (n <= length - i && std::memcmp(characters + i, p.find, n) == 0) {
          text += p.replace;
          i += uint32_t(n);
          matched = true;
          break;
        }
      }
    }
    if (!matched) text += characters[i++];
  }
  return text;
}

}  // namespace

void HK_append_converted_utf8(KOF_String *output, const char *characters, uint32_t length,
                              HK_Text_Conversion conversion) {
  if (!output || !characters || !length) return;
  switch (conversion) {
    case HK_CONVERT_WITH_BREAKS: {
      uint32_t start = 0;
      for (uint32_t i = 0; i < length; ++i) {
        if (characters[i] != '\n') continue;
        // The text before the line feed is escaped but the break element is appended raw,
        // otherwise its own brackets would turn into entities. Cutting here cannot split a
        // character, since 0x0A does not occur inside a multi-byte UTF-8 sequence.
        HK_append_markup_escaped(output, characters + start, i - start);
        output->KOF_append_characters_length("<br/>", 5);
        start = i + 1;
      }
      HK_append_markup_escaped(output, characters + start, length - start);
      return;
    }
    case HK_CONVERT_EDITABLE: {
      // Tags are resolved over the whole text before escaping, because escaped brackets would no
      // longer match the patterns.
      const std::string text = markup_editable_to_text(characters, length);
      HK_append_markup_escaped(output, text.data(), uint32_t(text.size()));
      return;
    }
    case HK_CONVERT_PLAIN:
    case HK_CONVERT_ATTRIBUTE:
    default:
      HK_append_markup_escaped(output, characters, length);
      return;
  }
}

void HK_append_converted_text(KOF_String *output, KOF_Widestring *text, HK_Text_Conversion conversion) {
  if (!output || !text || !text->length) return;
  const std::string utf8 = text->KOF_utf8_value();
  HK_append_converted_utf8(output, utf8.data(), uint32_t(utf8.size()), conversion);
}

HK_Markup_Text_Escaper *HK_Markup_Text_Escaper::KOF_init() {
  HK_Text_Escaper_Interface::KOF_init();
  output = (new KOF_String)->KOF_init_with_capacity(0);
  return this;
}

HK_Markup_Text_Escaper::~HK_Markup_Text_Escaper() {
  if (output) output->KOF_release();
}

KOF_String *HK_Markup_Text_Escaper::convert(KOF_Widestring *text, HK_Text_Conversion conversion) {
  if (!output) output = (new KOF_String)->KOF_init_with_capacity(0);
  // Only the length is reset, so the storage can be reused. A nil or empty text appends nothing
  // and therefore answers an empty string, not the previous result.
  output->length = 0;
  HK_append_converted_text(output, text, conversion);
  return output;
}

KOF_String *HK_Markup_Text_Escaper::HK_convert_text(KOF_Widestring *text) { return convert(text, HK_CONVERT_PLAIN); }
KOF_String *HK_Markup_Text_Escaper::HK_convert_text_with_breaks(KOF_Widestring *text) {
  return convert(text, HK_CONVERT_WITH_BREAKS);
}
KOF_String *HK_Markup_Text_Escaper::HK_convert_attribute_text(KOF_Widestring *text) {
  return convert(text, HK_CONVERT_ATTRIBUTE);
}
KOF_String *HK_Markup_Text_Escaper::HK_convert_editable_text(KOF_Widestring *text) {
  return convert(text, HK_CONVERT_EDITABLE);
}

// The parameter hides the field of the same name: the text goes to the caller's string and the
// last conversion's result stays untouched.
void HK_Markup_Text_Escaper::HK_append_escaped_text_to(KOF_String *text, KOF_String *output) {
  if (text) HK_append_markup_escaped(output, text->characters, text->length);
}

extern "C" void HK_markup_text_escaper_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Markup_Text_Escaper, HK_Text_Escaper_Interface, {}, {})

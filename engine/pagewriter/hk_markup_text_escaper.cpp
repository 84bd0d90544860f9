#include "engine/pagewriter/hk_markup_text_escaper.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

namespace {

// The length of the well-formed UTF-8 sequence of a character XML allows
// that starts at `p` (0 when there is none).
uint32_t markup_xml_character_length(const unsigned char *p, uint32_t left) {
  const unsigned char c = p[0];
  if (c < 0x80) return (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) ? 1 : 0;
  uint32_t n;
  uint32_t code;
  if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
  else return 0;
  if (n > left) return 0;
  for (uint32_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (p[i] & 0x3F);
  }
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
    i += 1;
    start = i;
  }
  if (length > start) output->KOF_append_characters_length(characters + start, length - start);
}

HK_Markup_Text_Escaper *HK_Markup_Text_Escaper::KOF_init() {
  HK_Text_Escaper_Interface::KOF_init();
  return this;
}

void HK_Markup_Text_Escaper::HK_append_escaped_text_to(KOF_String *text, KOF_String *output) {
  if (text) HK_append_markup_escaped(output, text->characters, text->length);
}

extern "C" void HK_markup_text_escaper_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Markup_Text_Escaper, HK_Text_Escaper_Interface, {}, {})

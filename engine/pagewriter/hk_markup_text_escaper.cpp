#include "engine/pagewriter/hk_markup_text_escaper.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

void HK_append_markup_escaped(KOF_String *output, const char *characters, uint32_t length) {
  if (!output || !characters) return;
  uint32_t start = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const char *entity = nullptr;
    uint32_t entity_length = 0;
    switch (characters[i]) {
      case '&': entity = "&amp;"; entity_length = 5; break;
      case '<': entity = "&lt;"; entity_length = 4; break;
      case '>': entity = "&gt;"; entity_length = 4; break;
      case '"': entity = "&quot;"; entity_length = 6; break;
      case '\'': entity = "&#39;"; entity_length = 5; break;
      default: continue;
    }
    if (i > start) output->KOF_append_characters_length(characters + start, i - start);
    output->KOF_append_characters_length(entity, entity_length);
    start = i + 1;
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

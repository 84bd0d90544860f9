// Escaping of text that the page writers put into markup: & < > " ' become
// entities; bytes that are not well-formed UTF-8 and characters XML does
// not allow (control characters other than tab and line ends) become
// U+FFFD; every other character is copied unchanged.
#pragma once

#include "engine/render/hk_seams.h"

// Appends the escaped characters to the output string.
void HK_append_markup_escaped(KOF_String *output, const char *characters, uint32_t length);

class HK_Markup_Text_Escaper : public HK_Text_Escaper_Interface {
  ZQ_DECLARE_CLASS(HK_Markup_Text_Escaper)
  HK_Markup_Text_Escaper *KOF_init() override;
  void HK_append_escaped_text_to(KOF_String *text, KOF_String *output) override;
};

extern "C" void HK_markup_text_escaper_class_setup(int32_t phase);

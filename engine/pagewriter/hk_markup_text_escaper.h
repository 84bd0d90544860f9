// Escaping of text that the page writers put into markup: & < > " ' become
// entities; bytes that are not well-formed UTF-8 and characters XML does
// not allow (control characters other than tab and line ends) become
// U+FFFD; every other character is copied unchanged.
#pragma once

#include "engine/render/hk_text_escaper_interface.h"

class KOF_Widestring;

// Appends the escaped characters to the output string.
void HK_append_markup_escaped(KOF_String *output, const char *characters, uint32_t length);

// The conversions of interface-view text into XHTML. Each turns the wide
// string into UTF-8, applies its own replacements and escapes what is left
// (& < > " '), so plain text comes out unchanged and the result always
// parses as XML:
// - plain: nothing more;
// - with breaks: each line feed becomes a "<br/>" element;
// - attribute: quotes become "&quot;" (as every conversion does);
// - editable: the markup a browser makes of an editable block is turned
//   back into text first: "<div>" and "<br>" (also "<br/>", "<br />")
//   become line feeds and "</div>" is dropped; any other markup is kept
//   as text, escaped.
enum HK_Text_Conversion : uint32_t {
  HK_CONVERT_PLAIN = 0,
  HK_CONVERT_WITH_BREAKS = 1,
  HK_CONVERT_ATTRIBUTE = 2,
  HK_CONVERT_EDITABLE = 3,
};
// Appends the converted text (nothing for nil or an empty text).
void HK_append_converted_text(KOF_String *output, KOF_Widestring *text, HK_Text_Conversion conversion);
void HK_append_converted_utf8(KOF_String *output, const char *characters, uint32_t length,
                              HK_Text_Conversion conversion);

class HK_Markup_Text_Escaper : public HK_Text_Escaper_Interface {
  ZQ_DECLARE_CLASS(HK_Markup_Text_Escaper)
  HK_Markup_Text_Escaper *KOF_init() override;
  KOF_String *output = nullptr;  // owned; the result of the last conversion

  void HK_append_escaped_text_to(KOF_String *text, KOF_String *output) override;
  // The four conversions: each replaces the output string's content with
  // its result and answers it (not a copy: the next conversion overwrites
  // it).
  KOF_String *HK_convert_text(KOF_Widestring *text);
  KOF_String *HK_convert_text_with_breaks(KOF_Widestring *text);
  KOF_String *HK_convert_attribute_text(KOF_Widestring *text);
  KOF_String *HK_convert_editable_text(KOF_Widestring *text);
  KOF_String *get_HK_output_string() const { return output; }

 protected:
  ~HK_Markup_Text_Escaper() override;
  KOF_String *convert(KOF_Widestring *text, HK_Text_Conversion conversion);
};

extern "C" void HK_markup_text_escaper_class_setup(int32_t phase);

// The HTML text escaper: turns the engine's wide strings into UTF-8 ready
// for HTML and SVG pages. It keeps one output string that every operation
// reuses (callers copy what they need before the next call).
//
// Escaping follows the one rule of the page writers (HK_append_markup_escaped):
// & < > " ' become entities and what is not well-formed UTF-8 becomes
// U+FFFD. The plain conversion escapes nothing; the conversions meant for
// markup (with line breaks, for attribute values) escape before they add
// their own tags; the conversion of an editable block's markup keeps the
// entities the browser wrote.
#pragma once

#include "engine/render/hk_text_escaper_interface.h"

class KOF_String;
class KOF_Widestring;

class HK_HTML_Text_Escaper : public HK_Text_Escaper_Interface {
  ZQ_DECLARE_CLASS(HK_HTML_Text_Escaper)

  // Fields in their fixed order; all owned.
  KOF_String *output = nullptr;        // the result; the encoder's target between calls
  KOF_String *newline = nullptr;       // "\n"
  KOF_String *line_break = nullptr;    // "<br>"
  KOF_String *quote = nullptr;         // "\""
  KOF_String *quote_entity = nullptr;  // "&quot;"

  HK_HTML_Text_Escaper *KOF_init() override;

  // The text as UTF-8 in the output (nil or empty empties it).
  virtual void HK_encode_text(KOF_Widestring *text);
  // Escaped, then every line feed becomes "<br>".
  virtual void HK_encode_text_with_line_breaks(KOF_Widestring *text);
  // Escaped for an attribute value (double quotes become "&quot;").
  virtual void HK_encode_text_with_escaped_quotes(KOF_Widestring *text);
  // The markup of an editable block back to text: "<div>" and "<br>"
  // become line feeds, "</div>" goes, and what is left of < > " becomes
  // entities; ampersands (the browser's entities) stay as they are.
  virtual void HK_encode_markup_as_text(KOF_Widestring *text);
  // The text, fully escaped, replaces the target's content (an empty text
  // empties it); the output is the encoder's target again afterwards.
  // The target comes first, the text second.
  virtual void HK_escape_text_into(KOF_String *target, KOF_Widestring *text);
  // Appends the escaped characters of `text` to `result`.
  void HK_append_escaped_text_to(KOF_String *text, KOF_String *result) override;

  // Not a copy: the next operation overwrites it.
  KOF_String *get_HK_output_string() const { return output; }

 protected:
  ~HK_HTML_Text_Escaper() override;

 private:
  // The text converted into the output (the encoder's target).
  void encode_into_output(KOF_Widestring *text);
  // The output's content replaced by its escaped form.
  void escape_output_in_place(KOF_String *string);
};

extern "C" void HK_html_text_escaper_class_setup(int32_t phase);

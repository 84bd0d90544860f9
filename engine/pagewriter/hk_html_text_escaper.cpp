/*
 * Turns wide strings into UTF-8 in one reused output string and, depending on the operation,
 * escapes the bytes or swaps tags and line feeds in them. The inherited encoder writes to
 * target_string, so an operation aims that pointer before it encodes. Escaping is a second pass
 * over the encoded bytes through HK_append_markup_escaped. KOF_init builds the helper strings for
 * line breaks and quotes, so it has to run before the conversions that use them.
 */
#include "engine/pagewriter/hk_html_text_escaper.h"

#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"

#include <string>

ZQ_DEFINE_CLASS(HK_HTML_Text_Escaper, HK_Text_Escaper_Interface, {}, {})

namespace {

KOF_String *html_escaper_new_string(const char *text) {
  // A null text gives an empty string; the caller owns the reference it gets back.
  KOF_String *made = (new KOF_String)->KOF_init_with_capacity(0);
  if (text) made->KOF_copy_c_string(KOF_C_String{text, uint32_t(std::char_traits<char>::length(text))});
  return made;
}

// Replaces every occurrence of `find` in `string` by `replacement`.
void html_escaper_replace(KOF_String *string, const char *find, const char *replacement) {
  ZQ_Ref<KOF_String> pattern(html_escaper_new_string(find));
  ZQ_Ref<KOF_String> with(html_escaper_new_string(replacement));
  string->KOF_string_replace_occurrences_of_with(pattern.get(), with.get());
}

}  // namespace

HK_HTML_Text_Escaper *HK_HTML_Text_Escaper::KOF_init() {
  HK_Text_Escaper_Interface::KOF_init();
  // On a new object these fields are null; a repeated init gives up the earlier strings here
  // before replacing them.
  ZQ_RELEASE(output);
  ZQ_RELEASE(newline);
  ZQ_RELEASE(line_break);
  ZQ_RELEASE(quote);
  ZQ_RELEASE(quote_entity);
  output = html_escaper_new_string(nullptr);
  newline = html_escaper_new_string("\n");
  line_break = html_escaper_new_string("<br>");
  quote = html_escaper_new_string("\"");
  quote_entity = html_escaper_new_string("&quot;");
  target_string = output;
  return this;
}

HK_HTML_Text_Escaper::~HK_HTML_Text_Escaper() {
  // target_string normally points at output, so it is cleared before the base class destructor can
  // meet a pointer to a released string.
  target_string = nullptr;
  ZQ_RELEASE(output);
  ZQ_RELEASE(newline);
  ZQ_RELEASE(line_break);
  ZQ_RELEASE(quote);
  ZQ_RELEASE(quote_entity);
}

void HK_HTML_Text_Escaper::encode_into_output(KOF_Widestring *text) {
  if (!output) output = html_escaper_new_string(nullptr);
  target_string = output;
  // The encoder is skipped for empty input, so the previous result has to be emptied here.
  if (!text || text->length == 0) {
    output->set_KOF_length(0);
    return;
  }
  KOF_encode_widestring(text);
}

void HK_HTML_Text_Escaper::escape_output_in_place(KOF_String *string) {
  if (!string || string->length == 0) return;
  // The bytes are copied because the escaped text goes back into the string they came from: "a<b"
  // is saved, the string emptied, then filled with "a&lt;b".
  const std::string bytes(string->characters, string->length);
  string->set_KOF_length(0);
  HK_append_markup_escaped(string, bytes.data(), uint32_t(bytes.size()));
}

void HK_HTML_Text_Escaper::HK_encode_text(KOF_Widestring *text) { encode_into_output(text); }

void HK_HTML_Text_Escaper::HK_encode_text_with_line_breaks(KOF_Widestring *text) {
  encode_into_output(text);
  // Escaped first, so that a text's own "<" never becomes a tag; the line
  // feed passes the escaping unchanged.
  escape_output_in_place(output);
  output->KOF_string_replace_occurrences_of_with(newline, line_break);
}

void HK_HTML_Text_Escaper::HK_encode_text_with_escaped_quotes(KOF_Widestring *text) {
  encode_into_output(text);
  // The full escaping writes every double quote as the quote entity (and
  // the other markup characters too, so the value stays inside its quotes).
  escape_output_in_place(output);
}

void HK_HTML_Text_Escaper::HK_encode_markup_as_text(KOF_Widestring *text) {
  encode_into_output(text);
  if (output->length == 0) return;
  // The known tags have to go while their angle brackets are still literal; the brackets left over
  // become entities afterwards. "<div>a</div><i>" becomes a line feed and "a<i>", then a line feed
  // and "a&lt;i&gt;".
  html_escaper_replace(output, "<div>", "\n");
  html_escaper_replace(output, "</div>", "");
  html_escaper_replace(output, "<br>", "\n");
  html_escaper_replace(output, "<", "&lt;");
  html_escaper_replace(output, ">", "&gt;");
  output->KOF_string_replace_occurrences_of_with(quote, quote_entity);
}

void HK_HTML_Text_Escaper::HK_escape_text_into(KOF_String *target, KOF_Widestring *text) {
  if (!target) return;
  // Encoding goes straight into the caller's string, so output keeps its earlier result.
  target_string = target;
  if (!text || text->length == 0)
    target->set_KOF_length(0);
  else
    KOF_encode_widestring(text);
  escape_output_in_place(target);
  target_string = output;
}

void HK_HTML_Text_Escaper::HK_append_escaped_text_to(KOF_String *text, KOF_String *result) {
  if (text && result) HK_append_markup_escaped(result, text->characters, text->length);
}

extern "C" void HK_html_text_escaper_class_setup(int32_t phase) {
  if (phase == 1) HK_HTML_Text_Escaper::KOF_class_record();
}

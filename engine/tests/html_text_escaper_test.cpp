// The HTML text escaper: its conversions of wide strings for pages, the
// one escaping rule they share with the page writers, and the page
// writer's use of it.
#include "engine/pagewriter/hk_html_text_escaper.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs text through the HTML escaper and compares the result with the expected UTF-8. Wide strings
// built from UTF-8 literals go to the encoders, whose result is read from the escaper's own output
// string, while the other two calls write into a string the test passes in. One escaper serves all
// cases of a test, so the cases also show that nothing remains from the call before.
ZQ_Ref<KOF_Widestring> escaper_wide(const std::string &utf8) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(utf8));
}

// The test framework builds a new fixture for each test, so the escaper is shared only within one.
struct Escaper_Fixture : ::testing::Test {
  ZQ_Ref<HK_HTML_Text_Escaper> escaper{(new HK_HTML_Text_Escaper)->KOF_init()};
  std::string output() const { return KOF_text(escaper->get_HK_output_string()); }
};

}  // namespace

TEST_F(Escaper_Fixture, EachConversionWritesItsForm) {
  struct Case {
    const char *in;
    const char *plain;
    // Escapes the text and turns newlines into real br tags, whereas a br already in the text is
    // escaped like other markup.
    const char *breaks;
    const char *quotes;
    // Tags are dropped instead of escaped: an opening div or a br leaves a newline, a closing div
    // leaves nothing. Quotes and a lone > are still escaped, but & stays as it is.
    const char *markup;
  };
  const Case cases[] = {
      {"plain words", "plain words", "plain words", "plain words", "plain words"},
      {"a\nb", "a\nb", "a<br>b", "a\nb", "a\nb"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;", "say &quot;hi&quot;", "say &quot;hi&quot;"},
      {"<div>a</div><div>b</div>", "<div>a</div><div>b</div>", "&lt;div&gt;a&lt;/div&gt;&lt;div&gt;b&lt;/div&gt;",
       "&lt;div&gt;a&lt;/div&gt;&lt;div&gt;b&lt;/div&gt;", "\na\nb"},
      {"x<br>y", "x<br>y", "x&lt;br&gt;y", "x&lt;br&gt;y", "x\ny"},
      {"a > b & c", "a > b & c", "a &gt; b &amp; c", "a &gt; b &amp; c", "a &gt; b & c"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"", "", "", "", ""},
  };
  for (const Case &c : cases) {
    // The same string object goes through all four conversions, so none of them may alter it.
    auto text = escaper_wide(c.in);
    escaper->HK_encode_text(text.get());
    EXPECT_EQ(output(), c.plain) << c.in;
    escaper->HK_encode_text_with_line_breaks(text.get());
    EXPECT_EQ(output(), c.breaks) << c.in;
    escaper->HK_encode_text_with_escaped_quotes(text.get());
    EXPECT_EQ(output(), c.quotes) << c.in;
    escaper->HK_encode_markup_as_text(text.get());
    EXPECT_EQ(output(), c.markup) << c.in;
  }
  // A nil text empties the output as an empty one does.
  escaper->HK_encode_text(escaper_wide("left over").get());
  // The earlier text gives the output something to lose; an output that was already empty would
  // prove nothing.
  escaper->HK_encode_text(nullptr);
  EXPECT_EQ(output(), "");
}

TEST_F(Escaper_Fixture, FullEscapingFillsTheTargetOnceAndTheOutputStaysTheEncodersTarget) {
  ZQ_Ref<KOF_String> target((new KOF_String)->KOF_init());
  struct Case {
    const char *in;
    const char *out;
  };
  const Case cases[] = {
      {"1 < 2 & \"3\"", "1 &lt; 2 &amp; &quot;3&quot;"},
      // The entities the escaping makes are not escaped again, and the
      // text's own entities are text.
      {"&lt;", "&amp;lt;"},
      {"it's", "it&#39;s"},
      {"<script>", "&lt;script&gt;"},
      {"no markup here", "no markup here"},
      {"", ""},
  };
  // The old content must be gone after the first case, which shows that the call replaces the
  // target and does not append.
  target->KOF_copy_c_string(KOF_C_String{"old", 3});
  for (const Case &c : cases) {
    escaper->HK_escape_text_into(target.get(), escaper_wide(c.in).get());
    EXPECT_EQ(KOF_text(target.get()), c.out) << c.in;
  }
  escaper->HK_encode_text(escaper_wide("next").get());
  EXPECT_EQ(output(), "next");
  // The last case left the target empty. If the escaper still wrote to it, "next" would appear
  // here.
  EXPECT_EQ(KOF_text(target.get()), "");
  EXPECT_EQ(escaper->get_KOF_target_string(), escaper->get_HK_output_string());
}

TEST_F(Escaper_Fixture, AppendingEscapesBytesThatAreNotUtf8AsReplacementCharacters) {
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  // The byte FF cannot occur in UTF-8, and C3 needs a continuation byte that & is not. Each
  // becomes one replacement character, and the & is still escaped, not swallowed.
  const char raw[] = {'a', '\xFF', '<', '\xC3', '&'};
  bytes->KOF_append_characters_length(raw, sizeof raw);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  // The bracket must survive, since this call appends.
  out->KOF_copy_c_string(KOF_C_String{"[", 1});
  escaper->HK_append_escaped_text_to(bytes.get(), out.get());
  EXPECT_EQ(KOF_text(out.get()), "[a\xEF\xBF\xBD&lt;\xEF\xBF\xBD&amp;");
}

TEST(HTMLTextEscaper, ThePageWriterEscapesWithOne) {
  ZQ_Ref<KOF_String> page((new KOF_String)->KOF_init());
  ZQ_Ref<HK_Web_Representation_Device> device((new HK_Web_Representation_Device)->HK_init_with_output_string(page.get()));
  // The device hands out its own escaper, so the pointer is not released here.
  auto *escaper = dynamic_cast<HK_HTML_Text_Escaper *>(device->get_HK_text_escaper());
  ASSERT_NE(escaper, nullptr);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_copy_c_string(KOF_C_String{"a<b", 3});
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  escaper->HK_append_escaped_text_to(text.get(), out.get());
  EXPECT_EQ(KOF_text(out.get()), "a&lt;b");
}

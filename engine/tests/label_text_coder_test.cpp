// The label's text coder: unsigned numbers, bytes and wide strings, the
// raised exponent moved by the prefix, and unit names by plurality.
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_data_text.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace label_text_coder_test {

// A label and its coder without a mapping or a draw context, since these tests read just the
// source part. Passing false leaves the font out for the test of measuring without one.
struct Coded_Label {
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};
  ZQ_Ref<HK_Label_Text_Coder> coder{nullptr};

  explicit Coded_Label(bool with_font = true) {
    // Set before the class information is asked for, as the graphic is made for the run mode in
    // force.
    KOT_set_run_mode(1);
    g.reset(HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    if (with_font) {
      KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
      source()->font = shared->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 12);
    }
    // The coder is bound to this one graphic and is declared after it, so it is released first.
    coder.reset((new HK_Label_Text_Coder)->HK_init_with_graphic(g.get()));
  }
  HK_Label_Source *source() const { return static_cast<HK_Label_Source *>(g->source_part); }
  std::string text() const { return source()->text->KOF_utf8_value(); }
};

KOF_Widestring *coder_wide(const char *utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

}  // namespace label_text_coder_test

using namespace label_text_coder_test;

TEST(LabelTextCoder, WritesIntoTheLabelsOwnTextWithoutTouchingTheBox) {
  Coded_Label l;
  // The same object, not an equal copy: what the coder writes is in the label at once, with no
  // step to hand it over.
  EXPECT_EQ(l.coder->get_HK_text(), l.source()->text);
  // A copy taken before any text is set, to be compared after four setters have run.
  const KOT_Rectangle box = l.source()->shape_rect;
  // Zero is written as a digit and does not count as an empty text.
  l.coder->HK_set_unsigned_text(0);
  EXPECT_EQ(l.text(), "0");
  EXPECT_EQ(l.source()->character_kind, 3u);
  EXPECT_GT(l.source()->text_bounds.maximum.x, 0);

  const char bytes[] = "\xE2\x82\xAC 5";  // UTF-8
  // The length is in bytes, without the terminator: three for the euro sign, one for the space and
  // one for the digit, 5 in all.
  l.coder->HK_set_text_bytes(KOF_C_String{bytes, static_cast<uint32_t>(std::strlen(bytes))});
  EXPECT_EQ(l.text(), "\xE2\x82\xAC 5");
  EXPECT_EQ(l.source()->character_kind, 3u);  // bytes always finish with kind 3

  ZQ_Ref<KOF_Widestring> euro(coder_wide("\xE2\x82\xAC"));
  l.coder->HK_set_text_wide(euro.get());
  // The wide setter detects the kind from the characters, so the same euro sign that left 3 as
  // bytes gives 1 here. The empty text that follows brings it back to 3, which shows that the kind
  // is worked out anew each time.
  EXPECT_EQ(l.source()->character_kind, 1u);
  ZQ_Ref<KOF_Widestring> empty(coder_wide(""));
  l.coder->HK_set_text_wide(empty.get());
  EXPECT_EQ(l.text(), "");
  EXPECT_EQ(l.source()->character_kind, 3u);
  // An empty text has neither width nor height, though the label has a font. The box, unlike the
  // bounds, stays as it was.
  EXPECT_EQ(l.source()->text_bounds.maximum.x, 0);
  EXPECT_EQ(l.source()->text_bounds.maximum.y, 0);
  EXPECT_DOUBLE_EQ(l.source()->shape_rect.maximum.x, box.maximum.x);

  // Only the refitting setter changes the box.
  ZQ_Ref<KOF_Widestring> refit(coder_wide("refit"));
  l.coder->HK_set_text_and_refit(refit.get());
  EXPECT_DOUBLE_EQ(l.source()->shape_rect.maximum.x, l.source()->text_bounds.maximum.x);
}

TEST(LabelTextCoder, ExponentIsRaisedPastThePrefix) {
  ZQ_Ref<KOF_Number_Formatter> reference((new KOF_Number_Formatter)->KOF_init_with_value_kind(2));
  reference->KOF_format_value(1.5e-7);
  // The rest rests on this value being written with an exponent. In another form the span would
  // say nothing, so the test stops here.
  ASSERT_EQ(reference->get_KOF_conversion_form(), 3u);
  const KOF_Span span = reference->get_KOF_exponent_span();
  for (const char *prefix : {"", "x = "}) {
    Coded_Label l;
    ZQ_Ref<KOF_Widestring> p(coder_wide(prefix));
    ZQ_Ref<KOF_Widestring> suffix(coder_wide(" m"));
    l.coder->HK_set_value_text_prefix_suffix(1.5e-7, p.get(), suffix.get());
    // The length in bytes equals the number of characters because both prefixes are ASCII. "x = "
    // moves the span by 4, and the suffix, which comes after the exponent, does not move it.
    const uint32_t shift = static_cast<uint32_t>(std::strlen(prefix));
    EXPECT_EQ(l.source()->superscript_range.start, span.start + shift) << prefix;
    EXPECT_EQ(l.source()->superscript_range.end, span.end + shift) << prefix;
    EXPECT_EQ(l.text(), prefix + reference->get_KOF_result_text()->KOF_utf8_value() + " m");
    EXPECT_EQ(l.source()->character_kind, 1u);
  }
  // Fixed notation raises nothing.
  Coded_Label fixed;
  // Null is accepted for prefix and suffix and adds nothing. The range {0, 0} means no raised run.
  fixed.coder->HK_set_value_text_prefix_suffix(2.5, nullptr, nullptr);
  EXPECT_EQ(fixed.source()->superscript_range.start, 0u);
  EXPECT_EQ(fixed.source()->superscript_range.end, 0u);
}

TEST(LabelTextCoder, UnitNamesBySingularAndPlural) {
  KOF_units_class_setup(1);
  ZQ_Ref<KOF_Units> units((new KOF_Units)->KOF_init());
  // The names must be loaded before they are looked up below.
  units->KOF_load_unit_names(0);
  const KOF_Unit metre = KOF_make_unit(1, 11);
  KOF_Widestring *singular = units->KOF_unit_name(metre);
  KOF_Widestring *plural = units->KOF_unit_plural_name(metre);
  ASSERT_NE(singular, nullptr);
  ASSERT_NE(plural, nullptr);
  // If both names were equal, the cases below could not tell which one was chosen.
  ASSERT_NE(singular->KOF_utf8_value(), plural->KOF_utf8_value());
  struct Case {
    double value;
    KOF_Widestring *name;
  } cases[] = {{1, singular}, {0, singular}, {2, plural}};
  for (const Case &k : cases) {
    Coded_Label l;
    // This setter appends to the text already present, so the text is emptied first to leave just
    // the number and the name.
    l.source()->text->KOF_remove_all_elements();
    l.coder->HK_set_value_text_of_kind_unit_units_value(3, metre, units.get(), k.value);
    const std::string want = std::to_string(static_cast<int>(k.value)) + " " + k.name->KOF_utf8_value();
    EXPECT_EQ(l.text(), want);
  }
  // Without units the number follows the text already there.
  Coded_Label l;
  ZQ_Ref<KOF_Widestring> lead(coder_wide("n = "));
  l.coder->HK_set_text_wide(lead.get());
  // The unit is passed, but without a units object no name can be found, so 7 is added alone to "n
  // = ".
  l.coder->HK_set_value_text_of_kind_unit_units_value(3, metre, nullptr, 7);
  EXPECT_EQ(l.text(), "n = 7");
}

TEST(LabelTextCoder, NoFontMeasuresAsAnEmptyBox) {
  Coded_Label l(false);
  l.coder->HK_set_value_text_prefix_suffix(3e-9, nullptr, nullptr);
  // The number is still written, but without a font there are no metrics, so the bounds must come
  // out as zero.
  EXPECT_EQ(l.source()->text_bounds.maximum.y, 0);
  EXPECT_EQ(l.source()->text_bounds.maximum.x, 0);
}

// The edit base sits below the graphic kinds and reaches the label's coder
// by name: the coder it makes is the label's own, and setting a font
// through it changes the label without a report.
TEST(LabelTextCoder, TheEditBaseReachesTheLabelsCoderByNameAndSetsItsFont) {
  Coded_Label l;
  l.coder->HK_set_unsigned_text(8);
  Console_Reports reports;
  // Makes a second coder for the same label, separate from the one in the struct, and returns it
  // as the base type. The cast below checks its real class.
  ZQ_Ref<HK_Data_Text> coder(HK_new_label_text_coder(l.g.get()));
  ASSERT_NE(dynamic_cast<HK_Label_Text_Coder *>(coder.get()), nullptr);
  KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font *larger = shared->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 24);
  // The height is taken before the font changes, from the text "8" set above; an empty text would
  // have no height to compare.
  const double narrow = l.source()->text_bounds.maximum.y - l.source()->text_bounds.minimum.y;
  // Refit is 0, so the box is not asked to follow, yet the bounds must be measured again with the
  // new font, as the greater height shows.
  coder->HK_set_label_font_refit(larger, 0);
  EXPECT_EQ(l.source()->font, larger);
  EXPECT_GT(l.source()->text_bounds.maximum.y - l.source()->text_bounds.minimum.y, narrow);
  EXPECT_EQ(reports.count(), 0u);
}

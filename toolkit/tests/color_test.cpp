// Colour records and their conversions, the colour value object and its
// archive, and the colour table's palettes.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The palette reference is fixed at 2, 7, unlike the 0, -1 of a colour without one, so tests can
// tell whether an operation kept or dropped it.
KOT_Color_Record rec(int32_t type, float c1, float c2, float c3 = 0, float c4 = 0, float c5 = 0) {
  return KOT_Color_Record{type, c1, c2, c3, c4, c5, 2, 7};
}

// Walks the components in order from the first, so at most five values may be given; a shorter
// list leaves the rest unchecked. The counter has already advanced when a failure is printed, so
// the number shown matches the field name: 1 means component_1.
void expect_components(const KOT_Color_Record &r, std::initializer_list<float> want) {
  const float *v = &r.component_1;
  int i = 0;
  for (float w : want) EXPECT_NEAR(v[i++], w, 1e-6) << "component " << i;
}

TEST(ColorRecord, ConversionsBetweenModels) {
  // Black is what the inks share: each is 1 - 0.5 = 0.5, so black takes 0.5 and the others drop to
  // 0. Alpha moves from the fourth component to the fifth, because CMYK needs the fourth for
  // black.
  KOT_Color_Record r = rec(0, 0.5f, 0.5f, 0.5f, 0.25f);
  KOT_rgb_to_cmyk(&r);
  expect_components(r, {0, 0, 0, 0.5f, 0.25f});
  r = rec(0, 1, 0, 0, 1);
  KOT_rgb_to_cmyk(&r);
  expect_components(r, {0, 1, 1, 0, 1});
  // A component above 1 leaves black below 0 and cyan unclamped.
  r = rec(0, 1.5f, 0, 0, 1);
  KOT_rgb_to_cmyk(&r);
  expect_components(r, {-0.5f, 1, 1, -0.5f, 1});

  // Hue is a fraction of a full turn, so blue lies at 2/3. Alpha stays in the fourth component.
  r = rec(0, 0, 0, 1, 0.75f);
  KOT_rgb_to_hsb(&r);
  expect_components(r, {2.0f / 3, 1, 1, 0.75f});
  // Exercises the wrap of a negative hue: red is largest, (0 - 0.5) / 6 = -1/12, and adding a full
  // turn gives 11/12.
  r = rec(0, 1, 0, 0.5f, 1);
  KOT_rgb_to_hsb(&r);
  expect_components(r, {11.0f / 12, 1, 1, 1});
  // Hue exactly 1 takes the last case (v, p, q).
  r = rec(3, 1, 0.5f, 0.8f, 1);
  KOT_hsb_to_rgb(&r);
  expect_components(r, {0.8f, 0.4f, 0.8f, 1});
  // Hue 0.25 * 6 = 1.5 falls in the second sector, halfway: red has dropped to 0.5, green is at
  // full value and blue is 0.
  r = rec(3, 0.25f, 1, 1);
  KOT_hsb_to_rgb(&r);
  expect_components(r, {0.5f, 1, 0});
  // Conversions never touch the model code or the palette reference.
  EXPECT_EQ(r.type, 3);
  EXPECT_EQ(r.index_type, 2);
  EXPECT_EQ(r.index, 7);

  // Red is (1 - 0) * (1 - 0.5) = 0.5. Alpha returns from the fifth component to the fourth, and
  // the fifth is cleared so that no stale alpha stays behind.
  r = rec(1, 0, 1, 1, 0.5f, 0.9f);
  KOT_cmyk_to_rgb(&r);
  expect_components(r, {0.5f, 0, 0, 0.9f, 0});
  // Gray keeps its alpha in the second component, and the three unused ones are cleared.
  r = rec(1, 0, 0, 0, 0.5f, 0.9f);
  KOT_cmyk_to_gray(&r);
  expect_components(r, {0.5f, 0.9f, 0, 0, 0});
  // The level turns into black alone, 1 - 0.3 = 0.7, with no coloured ink.
  r = rec(2, 0.3f, 0.6f);
  KOT_gray_to_cmyk(&r);
  expect_components(r, {0, 0, 0, 0.7f, 0.6f});
}

TEST(ColorRecord, ConvertChangesTheCodeAndDropsThePaletteOnlyWhenTheCodeChanges) {
  KOT_Color_Record r = rec(0, 0.2f, 0.4f, 0.6f, 1);
  // Converting to the code the record already has changes nothing, so the palette reference
  // survives.
  KOT_convert_color_record(&r, 0);
  EXPECT_EQ(r.index_type, 2);
  EXPECT_EQ(r.index, 7);
  // Codes 0 and 10 share the RGB component layout, so the numbers stay as they are, but the change
  // of code alone is enough to reset the palette reference to 0, -1.
  KOT_convert_color_record(&r, 10);
  expect_components(r, {0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(r.type, 10);
  EXPECT_EQ(r.index_type, 0);
  EXPECT_EQ(r.index, -1);
  // The three channels become the single level 0.4, with alpha in second place.
  KOT_convert_color_record(&r, 12);
  expect_components(r, {0.4f, 1, 0, 0, 0});
  // A gray has no hue or saturation, so both become 0 and the level becomes the brightness.
  KOT_convert_color_record(&r, 3);
  expect_components(r, {0, 0, 0.4f, 1});
  // A target naming no model keeps the components but takes the code.
  KOT_convert_color_record(&r, 7);
  expect_components(r, {0, 0, 0.4f, 1});
  EXPECT_EQ(r.type, 7);
}

TEST(ColorRecord, EqualityAndGrayness) {
  KOT_Color_Record a = rec(0, 0.1f, 0.2f, 0.3f, 1, 5), b = rec(0, 0.1f, 0.2f, 0.3f, 1, 9);
  b.index = 3;
  EXPECT_TRUE(KOT_color_records_are_equal(&a, &b));  // c5 and palette fields not compared
  // Codes must match exactly: 0 and 10 count as different even with equal RGB components.
  b.type = 10;
  EXPECT_FALSE(KOT_color_records_are_equal(&a, &b));
  // For gray just the level and alpha are compared, so the differing third component is ignored.
  a = rec(2, 0.5f, 1, 7), b = rec(2, 0.5f, 1, 8);
  EXPECT_TRUE(KOT_color_records_are_equal(&a, &b));
  a = rec(1, 0, 0, 0, 0.5f, 1), b = rec(1, 0, 0, 0, 0.5f, 0.5f);
  EXPECT_FALSE(KOT_color_records_are_equal(&a, &b));  // CMYK compares alpha in c5

  struct Case { KOT_Color_Record record; bool gray; };
  // The rule depends on the model: RGB needs equal channels, HSB saturation 0, CMYK equal inks
  // (0.2 three times passes, not just zeros), and a gray model always qualifies. Code 5 names no
  // model, so even equal components are refused.
  const Case cases[] = {
      {rec(0, 0.3f, 0.3f, 0.3f), true}, {rec(10, 0.3f, 0.3f, 0.4f), false},
      {rec(12, 0.1f, 0.2f), true},      {rec(3, 0.5f, 0, 1), true},
      {rec(13, 0.5f, 0.1f, 1), false},  {rec(1, 0, 0, 0, 0.6f), true},
      {rec(11, 0.2f, 0.2f, 0.2f, 0), true}, {rec(1, 0, 0.1f, 0, 0.6f), false},
      {rec(5, 0, 0, 0), false},
  };
  for (const Case &c : cases) EXPECT_EQ(KOT_color_record_is_gray(c.record), c.gray) << c.record.type;
  // A grey in any model converts to a CMYK record the rule calls grey.
  KOT_Color_Record g = rec(0, 0.25f, 0.25f, 0.25f, 1);
  KOT_convert_color_record(&g, 1);
  EXPECT_TRUE(KOT_color_record_is_gray(g));
}

TEST(ColorValue, NewColourIsOpaqueBlackAndPackedValuesAreByteExact) {
  ZQ_Ref<KOT_Color_Value> c((new KOT_Color_Value)->KOF_init());
  // The palette reference of a new colour is 0, -1; index 0 would be a real entry.
  KOT_Color_Record r = c->get_KOT_color_record();
  EXPECT_EQ(r.type, 0);
  expect_components(r, {0, 0, 0, 1, 0});
  EXPECT_EQ(r.index_type, 0);
  EXPECT_EQ(r.index, -1);

  // The packed layout has alpha in the top byte, then blue, green and red in the lowest.
  // 0x80FF0000 is therefore blue with alpha 128 / 255.
  c->set_KOT_RGB(0x80FF0000u);
  EXPECT_EQ(c->get_KOT_blue(), 1.0f);
  EXPECT_NEAR(c->get_KOT_alpha(), 128 / 255.0, 1e-7);
  EXPECT_EQ(c->get_KOT_red(), 0.0f);
  EXPECT_EQ(c->KOT_RGB(), 0x80FF0000u);

  // Out-of-range channels are clamped: no carry into the next channel.
  c->set_KOT_color_record(KOT_Color_Record{0, 1.2f, 0.5f, -0.3f, 2.0f, 0, 0, -1});
  EXPECT_EQ(c->KOT_RGB(), 0xFF0080FFu);
  uint32_t packed = 1;
  c->KOT_update_RGB(&packed);
  EXPECT_EQ(packed, 0xFF0080FFu);
  // A channel that is not a number packs as 0 and leaves its neighbours intact.
  c->set_KOT_color_record(KOT_Color_Record{0, NAN, 0, 0, 1, 0, 0, -1});
  EXPECT_EQ(c->KOT_RGB(), 0xFF000000u);

  // Model 10: KOT_RGB refuses on standard output, KOT_update_RGB: packs.
  c->set_KOT_color_record(KOT_Color_Record{10, 1, 0, 0, 1, 0, 0, -1});
  // Starts at 7 so that the 0 returned on refusal can be told from a variable that was not
  // assigned.
  uint32_t value = 7;
  EXPECT_EQ(stdout_of([&] { value = c->KOT_RGB(); }), "Cannot convert color space (KOT_RGB)\n");
  EXPECT_EQ(value, 0u);
  c->KOT_update_RGB(&packed);
  EXPECT_EQ(packed, 0xFF0000FFu);
  // For a gray colour the update refuses too: it prints its own message and overwrites the
  // caller's value with 0 rather than leaving the earlier result.
  c->set_KOT_gray(0.5f);
  EXPECT_EQ(stdout_of([&] { c->KOT_update_RGB(&packed); }),
            "Cannot convert color space (KOT_update_RGB:)\n");
  EXPECT_EQ(packed, 0u);
}

TEST(ColorValue, ComponentAccessInRgbTerms) {
  ZQ_Ref<KOT_Color_Value> c((new KOT_Color_Value)->KOT_init_with_color_record(rec(1, 0, 1, 1, 0, 1)));
  // The colour stays CMYK: it is taken to RGB, changed and taken back. Red 0.5 with green and blue
  // 0 gives inks 0.5, 1, 1; black takes the shared 0.5 and leaves 0, 0.5, 0.5. The edit also drops
  // the palette reference.
  c->set_KOT_red(0.5f);
  KOT_Color_Record r = c->get_KOT_color_record();
  EXPECT_EQ(r.type, 1);
  expect_components(r, {0, 0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(r.index_type, 0);
  EXPECT_EQ(r.index, -1);
  EXPECT_NEAR(c->get_KOT_red(), 0.5f, 1e-6);
  // Reading multiplies where the setter subtracted: (1 - 0.5) * (1 - 0.5) = 0.25, so green does
  // not read back as the 0 it had before red was set.
  EXPECT_NEAR(c->get_KOT_green(), 0.25f, 1e-6);

  // Gray takes any colour setter as its level; HSB takes none.
  c->set_KOT_gray(0.2f);
  c->set_KOT_blue(0.7f);
  EXPECT_EQ(c->get_KOT_red(), 0.7f);
  EXPECT_EQ(c->get_KOT_alpha(), 1.0f);
  c->set_KOT_color_record(rec(3, 0.1f, 0.2f, 0.3f, 0.4f));
  // On an HSB colour the setter does nothing, so even the palette index stays 7. The getter
  // answers -1, which callers must not take for a usable alpha.
  c->set_KOT_alpha(0.9f);
  EXPECT_EQ(c->get_KOT_color_record().component_4, 0.4f);
  EXPECT_EQ(c->get_KOT_color_record().index, 7);
  EXPECT_EQ(c->get_KOT_alpha(), -1.0f);

  c->set_KOT_color_record(rec(0, 0.5f, 0.4f, 0.2f, 0.8f, 1));
  // Shading scales the three colour channels and the fifth component but spares the fourth, which
  // is alpha in RGB: 0.8 stays while the others halve.
  c->KOT_shade_by(0.5f);
  expect_components(c->get_KOT_color_record(), {0.25f, 0.2f, 0.1f, 0.8f, 0.5f});

  ZQ_Ref<KOT_Color_Value> d((new KOT_Color_Value)->KOF_init());
  d->KOT_copy_from_color(c.get());
  EXPECT_TRUE(d->KOT_is_equal_to_color(c.get()));
  // Only the code is changed, so the inequality below comes from the model and not from a
  // component.
  KOT_Color_Record other = c->get_KOT_color_record();
  other.type = 10;
  d->set_KOT_color_record(other);
  EXPECT_FALSE(d->KOT_is_equal_to_color(c.get()));
  // An HSB colour compares its fifth component, which the record test skips.
  c->set_KOT_color_record(rec(3, 0.5f, 0.4f, 0.2f, 0.8f, 0));
  d->set_KOT_color_record(rec(3, 0.5f, 0.4f, 0.2f, 0.8f, 0.3f));
  EXPECT_FALSE(d->KOT_is_equal_to_color(c.get()));
}

TEST(ColorValue, DoublePrecisionRecords) {
  ZQ_Ref<KOT_Color_Value> c((new KOT_Color_Value)->KOF_init());
  // Code 3 is not carried over from a double precision record: the type becomes -1, while the
  // components and index are still taken.
  const KOT_Double_Color_Record in = {3, 0.1, 0.2, 0.3, 0.4, 0.5, 9};
  c->KOT_set_from_double_color_record(&in);
  EXPECT_EQ(c->get_KOT_color_record().type, -1);
  EXPECT_EQ(c->get_KOT_color_record().index, 9);
  EXPECT_EQ(c->get_KOT_color_record().component_5, 0.5f);
  // On the way out code 12 is folded into 2, and code 13 below becomes -1, so a record passed
  // through this form may lose its model.
  c->set_KOT_color_record(rec(12, 0.5f, 1));
  KOT_Double_Color_Record out = {};
  c->KOT_update_double_color_record(&out);
  EXPECT_EQ(out.type, 2);
  EXPECT_EQ(out.component_1, 0.5);
  EXPECT_EQ(out.index, 7);
  c->set_KOT_color_record(rec(13, 0, 0, 0));
  c->KOT_update_double_color_record(&out);
  EXPECT_EQ(out.type, -1);
}

// Writes the colour as text and reads it back through a separate coder. The caller owns the
// result, which must outlive the coder and the string released here; the tests put it straight
// into a ZQ_Ref.
KOT_Color_Value *round_trip(KOT_Color_Value *color) {
  KOT_Encoding_Options_Record o = {};
  // The class is written and read as well, because the decoder is given just the text and has to
  // learn from it what to create.
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  KOF_String *s = owned("");
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(color, s, nullptr, o);
  KOT_Dictionary_Coder *coder = new_root_coder<KOT_Dictionary_Coder>(o);
  auto *back = static_cast<KOT_Color_Value *>(coder->KOT_decode_root_object_from_string(nullptr, s));
  coder->KOF_release();
  s->KOF_release();
  return back;
}

TEST(ColorValue, ArchiveRoundTripKeepsZeroAlphaAndBlack) {
  // Alpha 0 sits in component_4, where a new colour holds 1, so a zero left out of the archive
  // could come back as opaque.
  ZQ_Ref<KOT_Color_Value> rgb((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.25f, 0.5f, 1, 0));
  ZQ_Ref<KOT_Color_Value> back(round_trip(rgb.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_TRUE(back->KOT_is_equal_to_color(rgb.get()));
  EXPECT_EQ(back->get_KOT_color_record().component_4, 0.0f);
  EXPECT_EQ(back->get_KOT_color_record().index, -1);

  // The same field is black in CMYK, again 0. This record also carries a palette reference, which
  // has to survive the archive.
  ZQ_Ref<KOT_Color_Value> cmyk((new KOT_Color_Value)->KOT_init_with_color_record(rec(1, 0.1f, 0.2f, 0.3f, 0, 1)));
  ZQ_Ref<KOT_Color_Value> back2(round_trip(cmyk.get()));
  ASSERT_NE(back2.get(), nullptr);
  KOT_Color_Record r = back2->get_KOT_color_record();
  EXPECT_EQ(r.type, 1);
  expect_components(r, {0.1f, 0.2f, 0.3f, 0, 1});
  EXPECT_EQ(r.index_type, 2);
  EXPECT_EQ(r.index, 7);
}

// The index is not checked against the list length, so callers must stay below it.
std::string name_at(KOF_Widestring_List *names, uint32_t i) { return names->elements[i]->KOF_utf8_value(); }
std::string css_at(KOF_String_List *names, uint32_t i) { return KOF_text(names->elements[i]); }

TEST(ColorTable, PalettesHoldTheirEntriesWithReferences) {
  ZQ_Ref<KOT_Color_Table> t((new KOT_Color_Table)->KOF_init());
  EXPECT_EQ(t->get_KOT_simple_color_names()->length, 15u);
  EXPECT_EQ(t->get_KOT_official_colors()->length, 148u);
  EXPECT_EQ(t->get_KOT_svg_css_names()->length, 138u);
  EXPECT_EQ(t->get_KOT_interface_color_names()->length, 16u);
  EXPECT_EQ(name_at(t->get_KOT_svg_color_names(), 137), "Yellow Green");
  EXPECT_EQ(css_at(t->get_KOT_svg_css_names(), 137), "yellowgreen");
  // Each record carries its own position and the number of its palette, 3 here, which lets a loose
  // record be traced back to its entry.
  EXPECT_EQ(t->get_KOT_svg_color_records()[137].index, 137);
  EXPECT_EQ(t->get_KOT_svg_color_records()[137].index_type, 3);
  EXPECT_EQ(css_at(t->get_KOT_simple_css_names(), 14), "");

  // Official "Green" is 0,128,0; the simple one is lime.
  const KOT_Color_Record &green = t->get_KOT_official_color_records()[57];
  expect_components(green, {0, static_cast<float>(128 / 255.0), 0, 1, 0});
  EXPECT_EQ(css_at(t->get_KOT_simple_css_names(), 7), "lime");
  EXPECT_EQ(t->get_KOT_simple_green_record()->component_2, 1.0f);
  // Only "Indian Red" of the two equal colours has a CSS name.
  KOF_Widestring_List *svg_names = t->get_KOT_svg_color_names();
  // The list is searched in full because the point is an absence: the name without a CSS
  // counterpart must not appear at any position.
  bool chestnut = false, indian_red = false;
  for (uint32_t i = 0; i < svg_names->length; ++i) {
    chestnut |= name_at(svg_names, i) == "Chestnut";
    indian_red |= name_at(svg_names, i) == "Indian Red";
  }
  EXPECT_FALSE(chestnut);
  EXPECT_TRUE(indian_red);

  // The last simple entry has an empty CSS name, yet it still has a colour object, so the lists
  // can share one index.
  EXPECT_EQ(t->get_KOT_simple_colors()->elements[14] == nullptr, false);
  EXPECT_EQ(t->get_KOT_interface_disabled_record()->component_4, 0.0f);
  // A copy, used again below: its palette number 99 and index 12 are what the name lookup goes by.
  KOT_Color_Record select = *t->get_KOT_interface_select_record();
  EXPECT_EQ(select.index_type, 99);
  EXPECT_EQ(select.index, 12);
  EXPECT_NEAR(select.component_1, 218 / 255.0, 1e-7);
  EXPECT_EQ(t->get_KOT_interface_select_color()->get_KOT_color_record().index, 12);
  // Compares pointers: the named accessor hands out the object held in the list, not an equal
  // copy.
  EXPECT_EQ(t->get_KOT_simple_white_color(), t->get_KOT_simple_colors()->elements[13]);

  EXPECT_EQ(t->KOT_color_name_of_record(&select)->KOF_utf8_value(), "Select");
  // Two ways to have no name: an index of -1, and then an index of 0 under palette number 100,
  // which the table does not resolve.
  KOT_Color_Record free_colour = {};
  free_colour.index = -1;
  EXPECT_EQ(t->KOT_color_name_of_record(&free_colour)->KOF_utf8_value(), "Unaffiliated Color");
  free_colour.index_type = 100;
  free_colour.index = 0;
  EXPECT_EQ(t->KOT_color_name_of_record(&free_colour)->KOF_utf8_value(), "Unaffiliated Color");
}

TEST(ColorTable, SimpleConstantsAreTheSixDecimalRecords) {
  const KOT_Color_Record &brown = KOT_simple_color_record_constants[2];
  expect_components(brown, {0.644531f, 0.164062f, 0.164062f, 1, 1});
  expect_components(KOT_simple_color_record_constants[9], {1, 0.644531f, 0, 1, 1});
  // The last constant is zero throughout, alpha included, unlike the opaque entries above.
  expect_components(KOT_simple_color_record_constants[14], {0, 0, 0, 0, 0});
  // The 15 constants line up with the 15 simple names, and each stores its own position, so
  // reordering them would break the references.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(KOT_simple_color_record_constants[i].index_type, 1);
    EXPECT_EQ(KOT_simple_color_record_constants[i].index, i);
  }
}

}  // namespace

// The palette resolver against the colour table's real palettes and an
// own palette of its own.
#include "foundation/collections/kof_object_array.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, so the resolver starts with palettes off and did_change at 0. The
// own palette has a single entry, which makes 0 its only valid index.
struct Palettes : ::testing::Test {
  ZQ_Ref<KOT_Color_Table> table{(new KOT_Color_Table)->KOF_init()};
  ZQ_Ref<KOT_Palette_Resolver> resolver{(new KOT_Palette_Resolver)->KOF_init()};
  ZQ_Ref<KOF_Object_Array> own{(new KOF_Object_Array)->KOF_init_with_capacity(4)};
  Palettes() {
    own->set_KOF_ownership_mode(2);
    ZQ_Ref<KOT_Color_Value> teal((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0.5f, 0.5f, 1));
    // teal's own reference ends with the constructor, so the array's reference is what keeps the
    // entry alive during the test.
    KOF_object_array_append(own.get(), teal.get());
    resolver->set_KOT_color_table(table.get());
    resolver->set_KOT_own_colors(own.get());
  }
  // A red colour value pointing at an entry of a palette.
  KOT_Color_Value *colour(int32_t palette, int32_t index) {
    // Red differs from the entries the tests resolve to, so a first component still at 1 shows
    // that nothing was copied. The caller owns the value.
    auto *c = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1);
    c->color.index_type = palette;
    c->color.index = index;
    return c;
  }
};

TEST_F(Palettes, AnIndexPastItsPaletteDetachesTheColour) {
  resolver->set_KOT_does_resolve_palettes(1);
  uint32_t count = table->KOT_palette_lists(KOT_COLOR_PALETTE_OFFICIAL)->colors->length;
  // The count is the first index past the end: with 10 entries, 0 to 9 are valid and 10 is not.
  ZQ_Ref<KOT_Color_Value> c(colour(KOT_COLOR_PALETTE_OFFICIAL, int32_t(count)));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(c.get()), 1);
  EXPECT_EQ(c->color.index_type, KOT_COLOR_PALETTE_NONE);
  // The index is signed, and -1 read as unsigned is 0xFFFFFFFF.
  EXPECT_EQ(uint32_t(c->color.index), 0xFFFFFFFFu);
  EXPECT_EQ(resolver->did_change, 1);
  EXPECT_FLOAT_EQ(c->color.component_1, 1);  // the colour itself stays
}

TEST_F(Palettes, EntriesAreCopiedOnlyWhileResolvingAndOnlyWhenDifferent) {
  KOT_Color_Value *entry = table->KOT_simple_color(1);  // blue
  ZQ_Ref<KOT_Color_Value> c(colour(KOT_COLOR_PALETTE_SIMPLE, 1));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(c.get()), 0);  // palettes not resolved
  EXPECT_FLOAT_EQ(c->color.component_1, 1);

  resolver->set_KOT_does_resolve_palettes(1);
  EXPECT_EQ(resolver->KOT_resolve_palette_color(c.get()), 1);
  EXPECT_TRUE(c->KOT_is_equal_to_color(entry));
  // The copy takes the entry's own palette code and index along with its components.
  EXPECT_EQ(c->color.index_type, entry->color.index_type);
  EXPECT_EQ(c->color.index, entry->color.index);

  // did_change stays set after a change, so it is cleared by hand to show that the next call
  // leaves it alone.
  resolver->did_change = 0;
  EXPECT_EQ(resolver->KOT_resolve_palette_color(c.get()), 0);  // already equal
  EXPECT_EQ(resolver->did_change, 0);

  // Codes outside 1 to 3 and 100 are never touched.
  ZQ_Ref<KOT_Color_Value> interface(colour(KOT_COLOR_PALETTE_INTERFACE, 0));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(interface.get()), 0);
  ZQ_Ref<KOT_Color_Value> none(colour(KOT_COLOR_PALETTE_NONE, 0));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(none.get()), 0);
}

// The switch that governs the table's palettes has no effect on the own palette. Its end is
// treated differently too: an index past it keeps its reference and answers 0, where a table
// palette would detach the colour and answer 1.
TEST_F(Palettes, OwnPaletteColoursAreResolvedEvenWithPalettesOff) {
  ZQ_Ref<KOT_Color_Value> c(colour(KOT_OWN_PALETTE_NUMBER, 0));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(c.get()), 1);
  EXPECT_FLOAT_EQ(c->color.component_2, 0.5f);
  EXPECT_EQ(resolver->did_change, 1);
  // Past the own palette's end: left as it is.
  ZQ_Ref<KOT_Color_Value> past(colour(KOT_OWN_PALETTE_NUMBER, 1));
  EXPECT_EQ(resolver->KOT_resolve_palette_color(past.get()), 0);
  EXPECT_EQ(past->color.index_type, KOT_OWN_PALETTE_NUMBER);
  EXPECT_FLOAT_EQ(past->color.component_1, 1);
}

}  // namespace

// The drawing context's state, saved states, transform copy, paint-code
// dispatch and path code replay, seen through the recording context.
#include "engine/hk_library.h"
#include "engine/render/hk_device_helper.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string_list.h"
#include "engine/render/hk_font_interface.h"
#include "engine/tests/support/hk_test_support.h"
#include "toolkit/model/image/kot_image_data.h"

#include <gtest/gtest.h>

namespace {

// Owns a fresh recording context for one test or one case; the ref gives it up at the end of
// scope. The context logs its drawing calls as text, one call to a line with a newline after it,
// so the tests compare whole strings.
struct Recording {
  ZQ_Ref<HK_Recording_Context> c{(new HK_Recording_Context)->KOF_init()};
  std::string calls() const { return KOF_text(c->get_HK_recorded_calls()); }
};

TEST(DrawingContext, FreshContextHoldsItsDefaults) {
  ZQ_Ref<HK_Drawing_Context> c((new HK_Drawing_Context)->KOF_init());
  EXPECT_EQ(c->get_HK_default_miter_limit(), 20.0f);
  EXPECT_EQ(c->miter_limit, 20.0f);
  EXPECT_EQ(c->get_HK_depth_pass(), -1);
  EXPECT_EQ(c->get_HK_output_kind(), 1u);
  EXPECT_EQ(c->culling, 1);
  EXPECT_EQ(c->builds_image_caches, 1);
  // Six separate colour objects, each opaque black.
  KOT_Color_Value *colors[6] = {c->default_stroke_color, c->default_fill_color, c->default_text_color,
                         c->stroke_color, c->fill_color, c->text_color};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(HK_color_record(colors[i]).component_4, 1.0f);
    EXPECT_EQ(HK_color_record(colors[i]).index, 0xFFFFFFFFu);
    for (int j = 0; j < i; ++j) EXPECT_NE(colors[i], colors[j]);
  }
}

TEST(DrawingContext, PaintCodesDispatchOrDoNothing) {
  Recording r;
  // These three codes are outside 1001 to 1008, so they must leave both the log and the path
  // alone. The path count is checked too because an empty log would not show that the path had
  // been dropped.
  for (uint32_t code : {1000u, 1009u, 0u}) {
    r.c->HK_line_to({1, 1});
    // Clearing the log removes the entry for the line but not the path element itself, so the
    // count is still 1 after the code has run.
    r.c->HK_clear_recorded_calls();
    r.c->HK_perform_paint_code(code);
    EXPECT_EQ(r.calls(), "") << code;
    EXPECT_EQ(r.c->path_element_count, 1u) << code;
    // Code 1008 empties the path, which also lets the next pass start from zero elements and
    // expect exactly one again.
    r.c->HK_perform_paint_code(1008);
    EXPECT_EQ(r.c->path_element_count, 0u);
  }
  const char *names[] = {"stroke_path", "fill_path", "eo_fill_path", "fill_and_stroke_path",
                         "eo_fill_and_stroke_path", "clip_to_path", "eo_clip_to_path"};
  // The names are listed in code order, so the index is the code less 1001: code 1003 gives
  // names[2], "eo_fill_path".
  for (uint32_t code = 1001; code <= 1007; ++code) {
    // A path element is needed first, because painting a path without elements logs nothing, as
    // the replay test below shows for code 1001.
    r.c->HK_line_to({1, 1});
    r.c->HK_clear_recorded_calls();
    r.c->HK_perform_paint_code(code);
    EXPECT_EQ(r.calls(), std::string(names[code - 1001]) + "\n");
  }
}

TEST(DrawingContext, CodeListsReplayOnlyDrawnElements) {
  struct Case {
    // The two lists are read side by side: codes 1 and 2 take two values, 3 takes six, 4, 8 and 9
    // take five, and 6, 7 and the paint codes take none. The longest case therefore uses 6 + 5 + 5
    // + 5 = 21 values. In {2, 3, 2} with four values, the first line leaves two, the curve needs
    // six and ends the replay, and the last code is not reached although two values would be
    // enough for it.
    std::initializer_list<uint32_t> codes;
    std::initializer_list<float> values;
    const char *expected;
  } cases[] = {
      // A move alone is no element: nothing is stroked.
      {{6, 1, 1001}, {1, 2}, "begin_path\nmove_to 1 2\n"},
      // A close needs an element.
      {{1, 7}, {1, 2}, "move_to 1 2\n"},
      {{1, 2, 7, 1002}, {0, 0, 10, 0}, "move_to 0 0\nline_to 10 0\nclose_path\nfill_path\n"},
      {{3, 4, 8, 9, 1003},
       {1, 2, 3, 4, 5, 6, 1, 1, 2, 2, 3, 0, 0, 5, 0, 1, 9, 9, 1, 0, 2},
       "curve_to 1 2 3 4 5 6\narc_to 1 1 2 2 3\narc 0 0 5 0 1 cw\narc 9 9 1 0 2 ccw\neo_fill_path\n"},
      // Unknown codes take no values.
      {{77, 2, 1001}, {4, 5}, "line_to 4 5\nstroke_path\n"},
      // Codes that need more values than the list holds stop the replay.
      {{2, 3, 2}, {1, 1, 2, 2}, "line_to 1 1\n"},
      {{2}, {}, ""},
  };
  for (const Case &k : cases) {
    // A new context for each case keeps the path and log of one case from reaching the next; the
    // first case, for instance, ends with a move still pending.
    Recording r;
    ZQ_Ref<KOF_Unsigned_Array> codes(codes_of(k.codes));
    ZQ_Ref<KOF_Float_Array> values(floats_of(k.values));
    r.c->HK_add_path_elements_points(codes.get(), values.get());
    EXPECT_EQ(r.calls(), k.expected);
  }
}

TEST(DrawingContext, RestoreBringsColoursBackAndKeepsLineWidth) {
  Recording r;
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  // The default and the current setting are given different values, so the save (which falls back
  // to 0) and the restore (which brings back 1) can be told apart.
  r.c->set_HK_default_antialiasing(0);
  r.c->HK_set_antialiasing(1);
  r.c->HK_save_graphics_state();
  EXPECT_EQ(r.c->antialiasing, 0);  // the default after a save
  r.c->HK_set_stroke_color(red.get());
  // Set between the save and the restore, yet still 3 afterwards: the line width is not part of
  // what a restore brings back, unlike the stroke colour and antialiasing.
  r.c->HK_set_line_width(3);
  EXPECT_EQ(HK_color_record(r.c->stroke_color).component_1, 1.0f);
  r.c->HK_restore_graphics_state();
  EXPECT_EQ(HK_color_record(r.c->stroke_color).component_1, 0.0f);
  EXPECT_EQ(r.c->antialiasing, 1);
  EXPECT_EQ(r.c->line_width, 3.0f);
  EXPECT_EQ(r.c->get_HK_saved_state_count(), 0u);

  // A restore on an empty stack changes nothing.
  r.c->HK_set_stroke_color(red.get());
  r.c->HK_restore_graphics_state();
  EXPECT_EQ(HK_color_record(r.c->stroke_color).component_1, 1.0f);

  // Records still stacked at the end go with the context (ASan checks).
  r.c->HK_save_graphics_state();
  r.c->HK_save_graphics_state();
  // A reset drops both stacked records at once, without a restore for each. The save after it
  // leaves one record for the context's destruction to free.
  r.c->HK_reset_graphics_state();
  EXPECT_EQ(r.c->get_HK_saved_state_count(), 0u);
  r.c->HK_save_graphics_state();
}

TEST(DrawingContext, TransformCopyComposesInTheContextOrder) {
  Recording r;
  // The second transform is applied after the first: x becomes 2x + 3 and then 2x + 3 + 5, so tx
  // is 8. The opposite order would give 2 * 5 + 3 = 13. The inverse of x' = 2x + 8 is x = 0.5x' -
  // 4, and y' = y + 4 gives the -4 for ty.
  r.c->HK_concat_transform({2, 0, 0, 1, 3, 4});
  r.c->HK_concat_transform({1, 0, 0, 1, 5, 0});
  KOT_Affine t = r.c->get_HK_transform();
  EXPECT_EQ(t.a11, 2);
  EXPECT_EQ(t.tx, 8);  // tx' = tx + 5
  KOT_Affine inv = r.c->get_HK_inverse_transform();
  EXPECT_DOUBLE_EQ(inv.a11, 0.5);
  EXPECT_DOUBLE_EQ(inv.tx, -4);
  EXPECT_DOUBLE_EQ(inv.ty, -4);
  // A singular transform leaves the identity as its inverse.
  r.c->HK_concat_transform({0, 0, 0, 0, 1, 1});
  inv = r.c->get_HK_inverse_transform();
  EXPECT_EQ(inv.a11, 1);
  EXPECT_EQ(inv.a22, 1);
  // Zero here also shows that the earlier inverse, with its tx of -4, was not left standing.
  EXPECT_EQ(inv.tx, 0);
}

TEST(DrawingContext, DashAndStrokeComponentSetters) {
  ZQ_Ref<HK_Drawing_Context> c((new HK_Drawing_Context)->KOF_init());
  ZQ_Ref<KOF_Float_Array> pattern(floats_of({3, 1.5f}));
  c->HK_set_line_dash_phase(pattern.get(), 2);
  EXPECT_EQ(c->dash->length, 2u);
  EXPECT_EQ(c->dash_phase, 2.0f);
  // A null pattern empties the dash array but keeps the array object, since its length is read
  // straight afterwards.
  c->HK_set_line_dash_phase(nullptr, 0);
  EXPECT_EQ(c->dash->length, 0u);
  // The third value arrives as component_2 and the last one, 9, as index, while index_type reads 0
  // afterwards.
  c->HK_set_stroke_color_components({2, 0.5, 0.25, 0, 0, 0, 7, 9});
  const KOT_Color_Record &s = HK_color_record(c->stroke_color);
  EXPECT_EQ(s.type, 2u);
  EXPECT_EQ(s.component_2, 0.25f);
  EXPECT_EQ(s.index_type, 0u);
  EXPECT_EQ(s.index, 9u);
}

TEST(DrawingContext, OperationsCanBeSentByName) {
  Recording r;
  // A selector name has one colon per argument, so HK_add_path_elements_points with its two
  // arguments is spelled with two colons. The getter takes none and has no colon.
  EXPECT_TRUE(r.c->KOF_responds_to_selector(ZQ_SEL("HK_perform_paint_code:")));
  EXPECT_TRUE(r.c->KOF_responds_to_selector(ZQ_SEL("HK_add_path_elements:points:")));
  EXPECT_TRUE(r.c->KOF_responds_to_selector(ZQ_SEL("get_HK_recorded_calls")));
  r.c->KOF_perform_selector(ZQ_SEL("HK_begin_path"));
  EXPECT_EQ(r.calls(), "begin_path\n");
}

TEST(ImageData, VisibilityCullsOnlyWhenAsked) {
  ZQ_Ref<KOT_Image_Data> d((new KOT_Image_Data)->KOF_init());
  // The bounds end at x = 10: a rectangle starting at 5 overlaps them, one starting at 11 misses
  // them. With culling off that second rectangle counts as visible too.
  d->bounds = {{0, 0}, {10, 10}};
  EXPECT_TRUE(d->KOT_rect_is_visible({{5, 5}, {20, 20}}));
  EXPECT_FALSE(d->KOT_rect_is_visible({{11, 0}, {20, 5}}));
  d->culling = 0;
  EXPECT_TRUE(d->KOT_rect_is_visible({{11, 0}, {20, 5}}));
  // Culling is turned on again so that the question about the graphic is not answered by the
  // switch alone.
  d->culling = 1;
  Console_Reports reports;
  // Without a graphic rectangle source: reported, counted visible.
  EXPECT_TRUE(d->KOT_graphic_is_visible(nullptr));
  EXPECT_EQ(reports.count(), 1u);
}

// A font that answers; the base interface only reports.
class Test_Font : public HK_Font_Interface {
 public:
  float get_KOT_point_size() override { return 14; }
};

TEST(Seams, InterfacesReportUntilOverridden) {
  Console_Reports reports;
  HK_Font_Interface *base = new HK_Font_Interface;
  // The base method answers 0 and adds one report. The override answers 14 and leaves the count at
  // 1, so it does not go through the base.
  EXPECT_EQ(base->get_KOT_point_size(), 0.0f);
  EXPECT_EQ(reports.count(), 1u);
  Test_Font *font = new Test_Font;
  EXPECT_EQ(font->get_KOT_point_size(), 14.0f);
  EXPECT_EQ(reports.count(), 1u);
  // The context keeps the font and drops cached text attributes with it.
  Recording r;
  r.c->HK_set_font(font);
  EXPECT_EQ(r.c->font, font);
  base->KOF_release();
  font->KOF_release();
}

TEST(Library, StartUpRunsOnceAndOnlyInPhaseOne) {
  // Phase 2 comes first and phase 1 is then asked for twice. The exact key counts at the end would
  // show a second run that added the same keys again.
  HK_initialize_library(2, 1);
  HK_initialize_library(1, 1);
  HK_initialize_library(1, 1);
  KOF_String_List *keys = HK_Position_Readout::get_KOF_key_table();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->length, 17u);
  EXPECT_EQ(HK_Linear_Mapping::get_KOF_key_table()->length, 6u);
}

}  // namespace

// The draw base's view rectangles and data bounds, the attributes records
// applied to the recording context, their outsets and gradient geometry,
// and their archive in text and binary dictionaries.
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds a master through the class information's factory with a null widget, so the tests here
// need no widget. Every caller puts the pointer straight into a ZQ_Ref that lasts for the test.
KOT_Graphic_Master *new_graphic() {
  return HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_widget(nullptr);
}

// The cast is unchecked: g must be non-null and its draw_part must really be an HK_Graphic_Draw.
// The result is a plain pointer into the master, so callers keep the master's ZQ_Ref alive while
// they use it.
HK_Graphic_Draw *draw_of(KOT_Graphic_Master *g) { return static_cast<HK_Graphic_Draw *>(g->draw_part); }

// Puts the same rectangle in all five slots, so a difference between slots after a call comes from
// that call.
KOT_Bounds_Record bounds_with(KOT_Rectangle r) { return KOT_Bounds_Record{r, r, r, r, r}; }

// Type 0 gives the text coder and any other value the binary one; the tests pass 0 or 1. The same
// number goes into the options, so the class and the encoding type agree.
KOT_Dictionary_Coder *coder(uint32_t type, ZQ_Root *owner) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = 2;
  // Both branches are cast to the base because the conditional operator needs one common type for
  // two unrelated pointer types.
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

std::string recorded(HK_Recording_Context *c) { return KOF_text(c->get_HK_recorded_calls()); }

}  // namespace

// The expected frame matches rounding each edge to a whole number and adding 0.5: 10.2 gives 10
// and then 10.5, 20.7 gives 21 and then 21.5. The tie 30.5 goes up to 31 and ends at 31.5.
TEST(GraphicDraw, PixelAlignmentSnapsToPixelCentresBeforeTheOutset) {
  Quiet_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic());
  HK_Graphic_Draw *draw = draw_of(g.get());
  // A fatal check, because the next line and the later stroke_mode change dereference the
  // attributes.
  ASSERT_NE(draw->attributes, nullptr);
  EXPECT_EQ(draw->attributes->get_KOF_class(), HK_Graphic_Style_Attributes::KOF_class_record());
  g->bounds_part->bounds.reference = {{10.2, 20.7}, {30.5, 40.0}};
  draw->set_KOT_pixel_alignment(HK_PIXEL_ALIGNMENT_CENTERS);
  draw->HK_update_view_frame();
  // This is a reference to the live record, not a copy, so it also shows the results of the second
  // update below.
  const KOT_Bounds_Record &b = g->bounds_part->bounds;
  EXPECT_EQ(b.frame.minimum.x, 10.5);
  EXPECT_EQ(b.frame.minimum.y, 21.5);
  EXPECT_EQ(b.frame.maximum.x, 31.5);
  EXPECT_EQ(b.frame.maximum.y, 40.5);
  // Without a mapping the others differ from the frame by the line only.
  for (const KOT_Rectangle *r : {&b.graphic, &b.hit, &b.indicator}) {
    // The default line widens these rectangles by 1 on each side of the snapped frame: 10.5 - 1 =
    // 9.5 on the left and 40.5 + 1 = 41.5 for the largest y.
    EXPECT_EQ(r->minimum.x, 9.5);
    EXPECT_EQ(r->maximum.y, 41.5);
  }
  // With the snap and the line outset both off, the rectangles must return to the raw reference
  // values 10.2 and 40.0. The update therefore starts from the reference each time and does not
  // build on the previous frame.
  draw->set_KOT_pixel_alignment(HK_PIXEL_ALIGNMENT_NONE);
  draw->attributes->stroke_mode = 0;
  draw->HK_update_view_frame();
  EXPECT_EQ(b.graphic.minimum.x, 10.2);
  EXPECT_EQ(b.hit.maximum.y, 40.0);
}

TEST(GraphicDraw, DataBoundsUnionStartsThenWidens) {
  Quiet_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> a(new_graphic());
  ZQ_Ref<KOT_Graphic_Master> b(new_graphic());
  a->bounds_part->bounds.reference = {{1, 2}, {3, 4}};
  b->bounds_part->bounds.reference = {{-5, 3}, {2, 9}};
  // The starting rectangle lies far from both graphics. If the first call widened it instead of
  // replacing it, the maximum y would stay at 200 and not become 4.
  KOT_Rectangle r{{100, 100}, {200, 200}};
  // The caller owns this flag and passes it to both calls. At 0 the rectangle's old content is
  // ignored; the first call sets it to 1, and from then on the rectangle is widened.
  uint8_t started = 0;
  draw_of(a.get())->HK_union_data_bounds_started(&r, &started);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(r.minimum.x, 1);
  EXPECT_EQ(r.maximum.y, 4);
  draw_of(b.get())->HK_union_data_bounds_started(&r, &started);
  // The edges come from different graphics: minimum x is min(1, -5) = -5 and maximum y is max(4,
  // 9) = 9 from the second, while minimum y 2 and maximum x 3 stay from the first.
  EXPECT_EQ(r.minimum.x, -5);
  EXPECT_EQ(r.minimum.y, 2);
  EXPECT_EQ(r.maximum.x, 3);
  EXPECT_EQ(r.maximum.y, 9);
}

TEST(GraphicDraw, AbstractPassesReportAndHistoryEntryWritesTheIndexOnly) {
  Quiet_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic());
  {
    // The inner block limits the capture to these two calls, which must give one report apiece.
    // The null context is enough because the base drawing pass reports and does not draw.
    Console_Reports reports;
    draw_of(g.get())->HK_pull_source_data();
    draw_of(g.get())->HK_draw_in_context(nullptr);
    EXPECT_EQ(reports.count(), 2u);
  }
  // Gives the index a set value before encoding, since the history entries below are searched for
  // its key.
  draw_of(g.get())->subcoordinate_index = 3;
  ZQ_Ref<KOT_Dictionary_Coder> full(coder(0, nullptr));
  full->KOT_encode_root_object(draw_of(g.get()));
  EXPECT_NE(KOF_text(full->get_KOT_encoding()).find("attributes"), std::string::npos);
  // The coding purpose alone does not make a history entry.
  ZQ_Ref<KOT_Dictionary_Coder> purpose(coder(0, nullptr));
  purpose->coding_purpose = HK_HISTORY_TYPE_DRAW_PART;
  purpose->KOT_encode_root_object(draw_of(g.get()));
  EXPECT_NE(KOF_text(purpose->get_KOT_encoding()).find("attributes"), std::string::npos);
  ZQ_Ref<KOT_Dictionary_Coder> history(coder(0, nullptr));
  // A fresh coder answers -1, meaning that no history type is set. The type has to be set before
  // the root object is encoded, as the next two lines do.
  EXPECT_EQ(history->get_KOT_coder_history_type(), -1);
  history->set_KOT_coder_history_type(HK_HISTORY_TYPE_DRAW_PART);
  history->KOT_encode_root_object(draw_of(g.get()));
  const std::string text = KOF_text(history->get_KOT_encoding());
  EXPECT_NE(text.find("subcoordinate_index"), std::string::npos) << text;
  EXPECT_EQ(text.find("attributes"), std::string::npos) << text;
  // Nested coders take the history type: the draw part inside its master.
  ZQ_Ref<KOT_Dictionary_Coder> whole(coder(0, nullptr));
  whole->set_KOT_coder_history_type(HK_HISTORY_TYPE_DRAW_PART);
  whole->KOT_encode_root_object(g.get());
  const std::string graphic = KOF_text(whole->get_KOT_encoding());
  EXPECT_NE(graphic.find("subcoordinate_index"), std::string::npos) << graphic;
  // The root here is the master, not the draw part, so a missing attributes key shows that the
  // type reached the coder used for the nested part.
  EXPECT_EQ(graphic.find("attributes"), std::string::npos) << graphic;
  EXPECT_EQ(whole->get_KOT_coder_history_type(), HK_HISTORY_TYPE_DRAW_PART);
}

TEST(GraphicAttributes, AppliesItsStateToTheContext) {
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  ZQ_Ref<HK_Graphic_Style_Attributes> a((new HK_Graphic_Style_Attributes)->KOF_init());
  a->line_width = 2.5f;
  a->line_cap = 1;
  a->is_closed = 1;
  a->HK_apply_line_attributes_to(c.get());
  // The order of the calls is part of the check. The save comes first, so the state set after it
  // can be undone by a later restore. In the colour line, the first number precedes the four
  // components, the last of which is the alpha 1.
  EXPECT_EQ(recorded(c.get()),
            "save\nset_stroke_color 0 0 0 0 1\nset_line_cap 1\nset_line_join 0\nset_line_width 2.5\n"
            "set_miter_limit 2\nset_line_dash 0 0\n");
  c->HK_clear_recorded_calls();
  a->does_segmentation_stroke = 1;
  a->HK_apply_stroke_attributes_to(c.get());
  EXPECT_EQ(c->segmentwise_stroking, 1);
  // The path is marked closed, yet no close_path is recorded while segmentation stroking is on.
  a->HK_close_path_if_closed(c.get());
  EXPECT_EQ(recorded(c.get()).find("close_path"), std::string::npos);
  c->HK_clear_recorded_calls();
  a->HK_apply_fill_attributes_to(c.get());
  // Applying the fill attributes clears the segmentwise flag that the stroke left on the context.
  // The exact text below also shows that, unlike the line attributes, the fill records no save.
  EXPECT_EQ(c->segmentwise_stroking, 0);
  EXPECT_EQ(recorded(c.get()), "set_antialiasing 1\nset_fill_color 0 1 1 1 1\n");
  c->HK_clear_recorded_calls();
  a->stroke_color->color.component_1 = 1;
  a->extrusion_intensity = 0.5f;
  a->HK_apply_extrusion_stroke_attributes_to(c.get());
  // The extrusion colour is the stroke colour scaled by the intensity, 1 * 0.5 = 0.5, with alpha
  // left at 1. The result goes into extrusion_stroke_color, so the stroke colour itself keeps its
  // 1.
  EXPECT_EQ(a->extrusion_stroke_color->color.component_1, 0.5f);
  EXPECT_EQ(a->extrusion_stroke_color->color.component_4, 1.0f);
  EXPECT_EQ(a->stroke_color->color.component_1, 1.0f);
  EXPECT_NE(recorded(c.get()).find("set_stroke_color 0 0.5 0 0 1"), std::string::npos) << recorded(c.get());
  // With this flag off, the front takes the fill colour unscaled, so component 1 stays 1.0. The
  // plain extrusion fill then scales it to 0.5. Both calls write the same extrusion_fill_color, so
  // the value must be checked after each one.
  a->does_draw_front_with_extrusion = 0;
  a->HK_apply_extrusion_front_fill_attributes_to(c.get());
  EXPECT_EQ(a->extrusion_fill_color->color.component_1, 1.0f);
  a->HK_apply_extrusion_fill_attributes_to(c.get());
  EXPECT_EQ(a->extrusion_fill_color->color.component_1, 0.5f);
}

TEST(GraphicAttributes, VisibilityFollowsTheAlphas) {
  ZQ_Ref<HK_Graphic_Attributes> a((new HK_Graphic_Attributes)->KOF_init());
  EXPECT_EQ(a->HK_fill_visible(), 0);
  EXPECT_EQ(a->HK_paint_visible(), 1);
  a->fill_mode = HK_FILL_WINDING;
  a->fill_color->color.component_4 = 0.5f;
  // Half alpha in the winding mode counts as a visible fill but not as a visible paint. The two
  // answers are not opposites, since both become 0 with the unknown colour model below.
  EXPECT_EQ(a->HK_fill_visible(), 1);
  EXPECT_EQ(a->HK_paint_visible(), 0);
  a->fill_color->color.type = 7;  // unknown model: alpha -1
  EXPECT_EQ(a->HK_fill_visible(), 0);
  EXPECT_EQ(a->HK_paint_visible(), 0);
}

// Each row switches on one contribution at a time, with stroke_mode 0 for all but the line row, so
// their outsets do not mix. Extrusion moves just the side it points to: 10 to the right at angle
// 0, 10 to the left at pi.
TEST(GraphicAttributes, OutsetsForLineExtrusionAndShadow) {
  struct Case {
    const char *name;
    uint32_t stroke_mode;
    uint8_t extrusion;
    double extrusion_angle;
    uint32_t shadow;
    double shadow_angle;
    double min_x, max_x, min_y, max_y;  // changes of the graphic rectangle
  } cases[] = {
      {"no stroke", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"default line", 2, 0, 0, 0, 0, -1, 1, -1, 1},
      {"extrusion at 0", 0, 1, 0, 0, 0, 0, 10, 0, 0},
      {"extrusion at pi", 0, 1, M_PI, 0, 0, -10, 0, 0, 0},
      {"shadow at 0", 0, 0, 0, 1, 0, 0, 12.5, -2.5, 2.5},
  };
  for (const Case &k : cases) {
    ZQ_Ref<HK_Graphic_Style_Attributes> a((new HK_Graphic_Style_Attributes)->KOF_init());
    a->stroke_mode = k.stroke_mode;
    a->does_draw_extrusion = k.extrusion;
    a->extrusion_angle = k.extrusion_angle;
    a->shadow_type = k.shadow;
    a->shadow_angle = k.shadow_angle;
    // With the minimum at the origin and a size of 100 by 50, every outset reads as a plain
    // difference from 0, 100 or 50.
    KOT_Bounds_Record b = bounds_with({{0, 0}, {100, 50}});
    a->HK_outset_bounds(&b);
    // The tolerance absorbs trigonometric rounding, as the sine of M_PI is not exactly 0. The
    // edges are sampled from the graphic, hit and indicator rectangles, which are expected to grow
    // alike, while the frame must not move.
    EXPECT_NEAR(b.graphic.minimum.x - 0, k.min_x, 1e-9) << k.name;
    EXPECT_NEAR(b.graphic.maximum.x - 100, k.max_x, 1e-9) << k.name;
    EXPECT_NEAR(b.graphic.minimum.y - 0, k.min_y, 1e-9) << k.name;
    EXPECT_NEAR(b.hit.maximum.y - 50, k.max_y, 1e-9) << k.name;
    EXPECT_NEAR(b.indicator.maximum.x - 100, k.max_x, 1e-9) << k.name;
    EXPECT_EQ(b.frame.maximum.x, 100) << k.name;
  }
}

// The rectangle from (-5, 0) to (15, 20) has its centre at (5, 10). At angle 0 the linear axis
// runs through it from (-5, 10) to (15, 10), and at a quarter turn from (5, 0) to (5, 20). The
// radial radius is half the diagonal, the root of 10 * 10 + 10 * 10, about 14.1421. A null
// expectation means that nothing is drawn.
TEST(GraphicAttributes, GradientEndsDrawByTypeAndAlwaysRestore) {
  struct Case {
    uint32_t type;
    double angle;
    const char *expected;
  } cases[] = {
      {0, 0, nullptr},
      {6, 0, nullptr},
      {12, 0, nullptr},
      {3, 0, "linear 3 -5 10 15 10"},
      {3, M_PI / 2, "linear 3 5 0 5 20"},
      {9, 0, "radial 3 5 10 14.1421"},
  };
  for (const Case &k : cases) {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    ZQ_Ref<HK_Graphic_Style_Attributes> a((new HK_Graphic_Style_Attributes)->KOF_init());
    a->gradient_type = k.type;
    a->gradient_angle = k.angle;
    a->HK_begin_gradient_fill(c.get());
    EXPECT_EQ(c->gradient_fill_active, 1);
    // Drops what the beginning recorded, so the text compared below holds the calls of the ending
    // alone.
    c->HK_clear_recorded_calls();
    a->HK_end_gradient_fill_in_rect(c.get(), KOT_Rectangle{{-5, 0}, {15, 20}});
    EXPECT_EQ(c->gradient_fill_active, 0);
    const std::string calls = recorded(c.get());
    if (!k.expected) {
      // The restore is still needed when the type draws nothing; without it the context would keep
      // the state saved for the gradient.
      EXPECT_EQ(calls, "restore\n") << k.type;
      continue;
    }
    // Compare the numbers with single-precision room.
    char kind[16] = {}, expected_kind[16] = {};
    float got[5] = {}, want[5] = {};
    // The counts include the word, so a linear line gives 6 and a radial one 5. For the radial
    // line the fifth %f skips the newline, meets "restore" and stops there, which matches the
    // count from the expected text. The width 15 leaves room for the terminator.
    const int n = std::sscanf(calls.c_str(), "%15s %f %f %f %f %f", kind, &got[0], &got[1], &got[2], &got[3], &got[4]);
    const int m = std::sscanf(k.expected, "%15s %f %f %f %f %f", expected_kind, &want[0], &want[1], &want[2], &want[3],
                              &want[4]);
    EXPECT_EQ(n, m) << calls;
    EXPECT_STREQ(kind, expected_kind);
    // Since m counts the word as well, there are m - 1 numbers to compare.
    for (int i = 0; i + 1 < m; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << calls;
    EXPECT_NE(calls.find("\nrestore\n"), std::string::npos) << calls;
  }
}

TEST(GraphicAttributes, StyleRecordRoundTripsAllItsKeysInBothFormats) {
  ZQ_Ref<HK_Graphic_Style_Attributes> a((new HK_Graphic_Style_Attributes)->KOF_init());
  KOF_String_List *table = HK_Graphic_Style_Attributes::get_KOF_key_table();
  // The 45 keys are the 16 of the base record and 29 of the style record, and the assignments
  // below touch a field for every one. A new key therefore needs a new count, an assignment and a
  // read-back check.
  EXPECT_EQ(table->length, 45u);
  EXPECT_EQ(HK_Graphic_Attributes::get_KOF_key_table()->length, 16u);
  // Every field away from its default.
  a->fill_mode = 2; a->clip_mode = 1; a->stroke_mode = 1; a->line_join = 2; a->line_cap = 1;
  // Fractions such as 0.25, 0.75 and 1.5 are exact in binary floating point, which lets the
  // read-back below compare with EXPECT_EQ instead of a tolerance.
  a->line_width = 4; a->miter_limit = 7; a->fill_color->color.component_2 = 0.25f;
  a->stroke_color->color.component_3 = 0.75f; KOF_float_array_append(a->line_dash, 3);
  a->dash_phase = 1.5f; a->is_stroke_antialiased = 0; a->does_segmentation_stroke = 1; a->is_closed = 1;
  a->is_fill_antialiased = 0; a->is_clip_antialiased = 0;
  a->gradient_type = 9; a->gradient_angle = 0.5; a->gradient_period = 2;
  a->value_array = floats_of({1, 2}); a->gradient_angle_flag = 1;
  a->gradient_end_color->color.component_1 = 0.5f;
  a->does_draw_extrusion = a->does_draw_extrusion_background = a->does_draw_extrusion_outside = 1;
  a->does_draw_extrusion_inside = a->does_draw_extrusion_edge = 1; a->does_draw_front_with_extrusion = 0;
  a->extrusion_angle = 1.25; a->extrusion_length = 1.0; a->extrusion_intensity = 0.25f;
  a->extrusion_stroke_color->color.component_2 = 0.5f; a->extrusion_fill_color->color.component_3 = 0.5f;
  a->smoothness = 0.75; a->does_use_effects = 0; a->alternate_gradient = 1; a->shadow_type = 2;
  a->shadow_angle = 2.5; a->shadow_offset = 3; a->shadow_diffusion = 1; a->shadow_color->color.component_1 = 1;
  a->reserved_flag_1 = 0; a->reserved_flag_2 = 0; a->reserved_color_1->color.component_1 = 0.125f;
  a->reserved_color_2->color.component_2 = 0.125f;
  // Runs the whole round trip once with the text coder (0) and once with the binary coder (1). Key
  // names can be searched for as plain bytes in both outputs.
  for (uint32_t type : {0u, 1u}) {
    ZQ_Ref<KOT_Dictionary_Coder> w(coder(type, nullptr));
    w->KOT_encode_root_object(a.get());
    const std::string bytes = KOF_text(w->get_KOT_encoding());
    for (uint32_t i = 0; i < table->length; ++i) {
      const std::string name = KOF_text(table->elements[i]);
      // miter_limit is in the key table but is not written, even though it was set to 7 above.
      if (name == "miter_limit")
        EXPECT_EQ(bytes.find(name), std::string::npos) << type;
      else
        EXPECT_NE(bytes.find(name), std::string::npos) << name << " " << type;
    }
    // A new target for each format, so values decoded from the text pass cannot satisfy the checks
    // of the binary pass.
    ZQ_Ref<HK_Graphic_Style_Attributes> b((new HK_Graphic_Style_Attributes)->KOF_init());
    ZQ_Ref<KOT_Dictionary_Coder> r(coder(type, nullptr));
    r->KOT_decode_root_object_from_string(b.get(), w->get_KOT_encoding());
    EXPECT_EQ(b->fill_mode, 2u); EXPECT_EQ(b->clip_mode, 1u); EXPECT_EQ(b->stroke_mode, 1u);
    EXPECT_EQ(b->line_join, 2u); EXPECT_EQ(b->line_cap, 1u); EXPECT_EQ(b->line_width, 4.0f);
    // Because the key was not archived, the target keeps its initial 2 and does not receive the
    // source's 7.
    EXPECT_EQ(b->miter_limit, 2.0f);
    EXPECT_EQ(b->fill_color->color.component_2, 0.25f); EXPECT_EQ(b->stroke_color->color.component_3, 0.75f);
    // The length check is fatal, so the element is not read from an empty list.
    ASSERT_EQ(b->line_dash->length, 1u); EXPECT_EQ(b->line_dash->elements[0], 3.0f);
    EXPECT_EQ(b->dash_phase, 1.5f); EXPECT_EQ(b->is_stroke_antialiased, 0); EXPECT_EQ(b->does_segmentation_stroke, 1);
    EXPECT_EQ(b->is_closed, 1); EXPECT_EQ(b->is_fill_antialiased, 0); EXPECT_EQ(b->is_clip_antialiased, 0);
    EXPECT_EQ(b->gradient_type, 9u); EXPECT_EQ(b->gradient_angle, 0.5); EXPECT_EQ(b->gradient_period, 2.0f);
    ASSERT_NE(b->value_array, nullptr); EXPECT_EQ(b->value_array->length, 2u);
    EXPECT_EQ(b->gradient_angle_flag, 1); EXPECT_EQ(b->gradient_end_color->color.component_1, 0.5f);
    EXPECT_EQ(b->does_draw_extrusion, 1); EXPECT_EQ(b->does_draw_extrusion_background, 1);
    EXPECT_EQ(b->does_draw_extrusion_outside, 1); EXPECT_EQ(b->does_draw_extrusion_inside, 1);
    EXPECT_EQ(b->does_draw_extrusion_edge, 1); EXPECT_EQ(b->does_draw_front_with_extrusion, 0);
    EXPECT_EQ(b->extrusion_angle, 1.25); EXPECT_EQ(b->extrusion_length, 1.0); EXPECT_EQ(b->extrusion_intensity, 0.25f);
    EXPECT_EQ(b->extrusion_stroke_color->color.component_2, 0.5f);
    EXPECT_EQ(b->extrusion_fill_color->color.component_3, 0.5f);
    EXPECT_EQ(b->smoothness, 0.75); EXPECT_EQ(b->does_use_effects, 0); EXPECT_EQ(b->alternate_gradient, 1);
    EXPECT_EQ(b->shadow_type, 2u); EXPECT_EQ(b->shadow_angle, 2.5); EXPECT_EQ(b->shadow_offset, 3.0f);
    EXPECT_EQ(b->shadow_diffusion, 1.0f); EXPECT_EQ(b->shadow_color->color.component_1, 1.0f);
    EXPECT_EQ(b->reserved_flag_1, 0); EXPECT_EQ(b->reserved_flag_2, 0);
    EXPECT_EQ(b->reserved_color_1->color.component_1, 0.125f);
    EXPECT_EQ(b->reserved_color_2->color.component_2, 0.125f);
  }
}

TEST(GraphicAttributes, DefaultsAreNotWrittenAndReadBackAsInitialValues) {
  ZQ_Ref<HK_Graphic_Style_Attributes> a((new HK_Graphic_Style_Attributes)->KOF_init());
  ZQ_Ref<KOT_Dictionary_Coder> w(coder(0, nullptr));
  w->KOT_encode_root_object(a.get());
  const std::string text = KOF_text(w->get_KOT_encoding());
  // The names are samples from both the base keys and the style keys. A key that is left out must
  // mean its initial value, which is why the decoding below starts from a freshly initialised
  // record.
  for (const char *name : {"fill_mode", "line_width", "extrusion_length", "shadow_angle", "reserved_flag_1"})
    EXPECT_EQ(text.find(name), std::string::npos) << name;
  ZQ_Ref<HK_Graphic_Style_Attributes> b((new HK_Graphic_Style_Attributes)->KOF_init());
  ZQ_Ref<KOT_Dictionary_Coder> r(coder(0, nullptr));
  r->KOT_decode_root_object_from_string(b.get(), w->get_KOT_encoding());
  EXPECT_EQ(b->extrusion_angle, 0.5235987755982989);
  // The f suffix matters: the field is single precision, and the double 0.62 would not compare
  // equal to it.
  EXPECT_EQ(b->extrusion_intensity, 0.62f);
  EXPECT_EQ(b->fill_color->color.component_1, 1.0f);
}

// The rectangle kind: corner radii (normalised, absolute, clamped), the
// frame in normal form, and what the draw part paints for plain and style
// records, extrusions, gradients and the web device's single path.
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_float_array.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace rectangle_kind_test {

// Page and view rectangles are the same 300 by 300 square, so the numbers a test places come out
// unscaled in the recorded calls. The order of the members matters: g is destroyed before mapping,
// so the mapping outlives the graphic whose draw part was given its bare pointer.
struct Rect_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  explicit Rect_Scene(uint8_t normal_form = 1) {
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    // Keeps the draw part painting by itself instead of handing the drawing to the edit part. The
    // flag belongs to the edit part, so a test that swaps in another one has to set it again.
    g->edit_part->does_draw_through_edit_part = 0;
    source()->maintains_normal_form = normal_form;
  }
  HK_Rectangle_Source *source() const { return static_cast<HK_Rectangle_Source *>(g->source_part); }
  HK_Rectangle_Draw *draw() const { return static_cast<HK_Rectangle_Draw *>(g->draw_part); }
  // The cast is unchecked. It must not be used while a plain HK_Graphic_Attributes record is
  // swapped in as the draw part's attributes.
  HK_Graphic_Style_Attributes *style() const { return static_cast<HK_Graphic_Style_Attributes *>(draw()->attributes); }
  // The draw part works from what it pulls out of the source part, so radius, corner kind and the
  // like must be set on the source before this call. Style fields live on the draw part's own
  // record and may be changed afterwards.
  void place(double x0, double y0, double x1, double y1) {
    source()->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    draw()->HK_pull_source_data();
  }
  // Each call records into a new context, so the text holds the calls of one drawing and two
  // results can be compared directly.
  std::string drawn(uint32_t paint_pass_mode = 1) {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    c->paint_pass_mode = paint_pass_mode;
    draw()->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
};

// Matches are plain substrings and may overlap, since the search resumes one character after the
// last hit: "aa" is found twice in "aaa". A word starting with a newline matches at the start of a
// recorded line, but never on the very first one.
size_t count_of(const std::string &text, const std::string &word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

// An edit part that counts the drawings handed over to it.
class Counting_Rectangle_Edit : public HK_Rectangle_Edit {
 public:
  int handed = 0;
  void HK_draw_in_context(ZQ_Root *context) override {
    ++handed;
    // The qualified call goes straight to the base class; an unqualified one would call this
    // override again without end.
    HK_Rectangle_Edit::HK_draw_in_context(context);
  }
};

// Counts the cached images drawn.
class Cache_Counter : public HK_Recording_Context {
 public:
  int cached = 0;
  // The image argument is ignored and the base class is not called, so a test can cache a byte
  // buffer that holds no picture.
  void KOT_draw_image_kind_flag_size_rect(ZQ_Root *, uint32_t, uint8_t, KOT_Point, KOT_Rectangle) override {
    ++cached;
  }
};

}  // namespace rectangle_kind_test

using namespace rectangle_kind_test;

TEST(RectangleKind, CornerRadiiNormalisedAbsoluteAndClamped) {
  // A normalised radius is a fraction of half the shorter side: 0.5 on 100 by 40 gives 0.5 * 40 /
  // 2 = 10. An absolute radius is taken as it is, but held between 0 and that half side: 80
  // becomes 20, 12 stays 12 and -5 becomes 0.
  struct Case {
    double radius;
    uint8_t normalized;
    double width, height, drawn;
  } cases[] = {{1, 1, 100, 40, 20},  {0.5, 1, 100, 40, 10}, {1, 1, 40, 40, 20},
               {80, 0, 100, 40, 20}, {12, 0, 100, 40, 12},  {-5, 0, 100, 40, 0}};
  for (const Case &k : cases) {
    Rect_Scene s;
    s.source()->corner_radius = k.radius;
    s.source()->radius_is_normalized = k.normalized;
    s.place(0, 0, k.width, k.height);
    // The corner kind follows the stored radius, not the drawn one: -5 still counts as rounded
    // although its corners are drawn with radius 0.
    EXPECT_EQ(s.draw()->corner_kind, k.radius != 0 ? uint32_t(HK_CORNERS_ROUNDED_REFERENCE) : 0u);
    EXPECT_DOUBLE_EQ(s.draw()->HK_drawn_corner_radius_height(k.width, k.height), k.drawn) << k.radius;
    EXPECT_EQ(s.source()->corner_radius, k.radius);  // the stored radius stays
    if (k.drawn > 0) {
      // The first arc ends one radius up the right side.
      EXPECT_FLOAT_EQ(s.draw()->corner_points->elements[0], static_cast<float>(k.width - k.drawn));
      // The elements are x, y pairs, so element 0 is the x of the first point and element 5 the y
      // of the third. For 100 by 40 with radius 20 they are 80 and 20.
      EXPECT_FLOAT_EQ(s.draw()->corner_points->elements[5], static_cast<float>(k.drawn));
    }
  }
  // Normal form with radius 0 gives square corners and identity transforms.
  Rect_Scene s;
  s.place(5, 5, 50, 25);
  EXPECT_EQ(s.source()->corner_kind, uint32_t(HK_CORNERS_SQUARE));
  EXPECT_EQ(s.source()->geometry_kind, uint32_t(HK_GEOMETRY_UNTRANSFORMED));
  EXPECT_EQ(s.source()->shape_transform.a11, 1);
  EXPECT_EQ(s.g->bounds_part->bounds.reference.maximum.x, 50);
}

TEST(RectangleKind, WhatThePlainAndStyleRecordsPaint) {
  // A plain record: no gradient, depth or extrusion whatever it holds.
  {
    Rect_Scene s;
    s.place(10, 10, 110, 50);
    ZQ_Ref<HK_Graphic_Attributes> plain((new HK_Graphic_Attributes)->HK_init_with_owner(s.draw()));
    plain->fill_mode = 1;
    HK_Graphic_Attributes *style = s.draw()->attributes;
    s.draw()->attributes = plain.get();
    const std::string calls = s.drawn();
    // The record is put back before the block ends. plain is declared after the scene and is
    // released first, which would leave the draw part holding a pointer to it.
    s.draw()->attributes = style;
    EXPECT_EQ(count_of(calls, "fill_and_stroke"), 1u) << calls;
    EXPECT_EQ(count_of(calls, "gradient"), 0u) << calls;
  }
  Rect_Scene s;
  s.place(10, 10, 110, 50);
  s.style()->fill_mode = 1;
  const size_t plain_paints = count_of(s.drawn(), "fill_and_stroke");
  EXPECT_EQ(plain_paints, 1u);
  // A shadow repeats the drawing: five copies, then the rectangle.
  s.style()->shadow_type = 1;
  const std::string shadowed = s.drawn();
  // Counting both call names makes the sum independent of whether a copy is only stroked or filled
  // and stroked in one call.
  EXPECT_EQ(count_of(shadowed, "\nstroke_path") + count_of(shadowed, "fill_and_stroke"), 6u) << shadowed;
  // The same scene goes on being used, so the shadow has to be off again or its copies would be
  // counted with the extrusion.
  s.style()->shadow_type = 0;
  // An extrusion with translucent depth off leaves the body unfilled.
  s.style()->does_draw_extrusion = 1;
  s.style()->does_draw_front_with_extrusion = 0;
  const std::string extruded = s.drawn();
  EXPECT_EQ(count_of(extruded, "fill_and_stroke"), 0u) << extruded;
  EXPECT_EQ(count_of(extruded, "fill_path"), 0u) << extruded;
  s.style()->does_draw_extrusion_background = 1;
  EXPECT_EQ(count_of(s.drawn(), "fill_path"), 1u);  // only the depth face
}

TEST(RectangleKind, RoundedShapesPaintOnePathOnlyOnTheWebDevice) {
  // Normal form is off because it settles the corner kind itself, while this test sets the rounded
  // shape by hand.
  Rect_Scene s(0);
  s.source()->corner_radius = 0.5;
  s.source()->radius_is_normalized = 1;
  s.source()->corner_kind = HK_CORNERS_ROUNDED_SHAPE;
  s.place(10, 10, 110, 50);
  s.style()->fill_mode = 1;
  const std::string screen = s.drawn(1);
  EXPECT_EQ(count_of(screen, "fill_and_stroke"), 0u) << screen;
  EXPECT_EQ(count_of(screen, "fill_path"), 1u) << screen;
  // Nothing but the paint pass mode differs from the screen drawing: mode 1 fills and strokes in
  // separate calls, mode 2 joins them into one.
  const std::string web = s.drawn(2);
  EXPECT_EQ(count_of(web, "fill_and_stroke"), 1u) << web;
  // With a gradient the rounded body is not filled solid.
  s.style()->gradient_type = 2;
  const std::string gradient = s.drawn(1);
  EXPECT_EQ(count_of(gradient, "fill_path"), 0u) << gradient;
}

// On screen a cached image stands in before the edit part is asked to take
// the drawing over; printing draws the rectangle itself.
TEST(RectangleKind, CachedImageIsDrawnBeforeTheEditPartIsAsked) {
  Rect_Scene s;
  auto *edit = new Counting_Rectangle_Edit;
  edit->KOT_init_with_master(s.g.get());
  edit->does_draw_through_edit_part = 1;
  KOT_Graphic_Edit *old = s.g->edit_part;
  s.g->edit_part = edit;
  // The graphic's pointer is replaced by hand, so the old edit part's reference is dropped by hand
  // too, and only once the graphic no longer points to it.
  ZQ_RELEASE(old);
  s.place(10, 10, 110, 50);
  s.g->bounds_part->set_KOT_cached_image((new KOF_Bytes)->KOF_init_with_capacity(1));
  ZQ_Ref<Cache_Counter> c(new Cache_Counter);
  c->KOF_init();
  c->culling = 0;
  c->draws_from_image_caches = 1;
  s.draw()->HK_draw_in_context(c.get());
  EXPECT_EQ(c->cached, 1);
  EXPECT_EQ(edit->handed, 0);
  // Without a cached image the edit part draws.
  s.g->bounds_part->KOT_clear_image_cache();
  s.draw()->HK_draw_in_context(c.get());
  // Exactly 1 also shows that the base class drawing does not come back to the edit part a second
  // time.
  EXPECT_EQ(edit->handed, 1);
}

// The curve and the label let a cached image stand in the same way: their
// edit part is not asked to draw it again.
template <class Edit>
class Counting_Edit : public Edit {
 public:
  int handed = 0;
  void HK_draw_in_context(ZQ_Root *context) override {
    ++handed;
    Edit::HK_draw_in_context(context);
  }
};

// Edit has to be the edit class that belongs to kind; the compiler cannot check that the two
// match.
template <class Edit>
void expect_cache_before_edit_part(HK_Class_Information *kind) {
  SCOPED_TRACE(KOF_text(kind->get_HK_master_class_name()));
  ZQ_Ref<KOT_Graphic_Master> g(kind->HK_new_graphic_with_parent(nullptr));
  auto *edit = new Counting_Edit<Edit>;
  edit->KOT_init_with_master(g.get());
  edit->does_draw_through_edit_part = 1;
  KOT_Graphic_Edit *old = g->edit_part;
  g->edit_part = edit;
  ZQ_RELEASE(old);
  g->draw_part->HK_pull_source_data();
  g->bounds_part->set_KOT_cached_image((new KOF_Bytes)->KOF_init_with_capacity(1));
  ZQ_Ref<Cache_Counter> c(new Cache_Counter);
  c->KOF_init();
  c->culling = 0;
  c->draws_from_image_caches = 1;
  g->draw_part->HK_draw_in_context(c.get());
  EXPECT_EQ(c->cached, 1);
  EXPECT_EQ(edit->handed, 0);
  // Without a cached image the edit part draws.
  g->bounds_part->KOT_clear_image_cache();
  g->draw_part->HK_draw_in_context(c.get());
  EXPECT_EQ(edit->handed, 1);
}

TEST(CachedImages, CurveAndLabelDrawTheirCacheBeforeTheEditPart) {
  // No Rect_Scene is built in this test, so the run mode is set here before the graphics are made.
  KOT_set_run_mode(1);
  expect_cache_before_edit_part<HK_Curve_Edit>(HK_Curve::HK_class_information());
  expect_cache_before_edit_part<HK_Label_Edit>(HK_Label::HK_class_information());
}

TEST(RectangleKind, HitByPaintingAfterTheBoundsPrecheck) {
  Rect_Scene s;
  s.source()->corner_radius = 1;
  s.source()->radius_is_normalized = 1;
  s.place(10, 10, 110, 50);
  s.style()->fill_mode = 1;
  auto *edit = static_cast<HK_Rectangle_Edit *>(s.g->edit_part);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    // Radius 1 on the 100 by 40 frame gives round ends of radius 20, the left one centred at
    // 30,30. The point 12,12 is within the bounds but about 25.5 from that centre, so it misses.
    // 200,30 lies outside the bounds altogether.
    double x, y;
    uint8_t hit;
  } cases[] = {{60, 30, 1}, {12, 12, 0} /* cut off by the round end */, {30, 30, 1}, {200, 30, 0}};
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(edit->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
    // The expected results alternate 1, 0, 1, 0 on one edit part, so a flag left over from the
    // previous hit would show up.
    EXPECT_EQ(edit->hit_flag_one, k.hit);
  }
}

TEST(BoundsOutlines, FiveColouredOutlinesAfterTheContentExceptWhenPrinting) {
  KOT_set_run_mode(1);
  for (HK_Class_Information *kind : {HK_Circle::HK_class_information(), HK_Table_Group::HK_class_information()}) {
    SCOPED_TRACE(KOF_text(kind->get_HK_master_class_name()));
    ZQ_Ref<KOT_Graphic_Master> g(kind->HK_new_graphic_with_parent(nullptr));
    g->edit_part->does_draw_through_edit_part = 0;
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->HK_pull_source_data();
    // HK_show_bounds_outlines is global, so it is set back to 0 before returning, or later
    // drawings would get outlines as well.
    auto drawn = [&](int32_t outlines, uint8_t printing) {
      HK_show_bounds_outlines = outlines;
      ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
      c->culling = 0;
      c->is_printing = printing;
      draw->HK_draw_in_context(c.get());
      HK_show_bounds_outlines = 0;
      return KOF_text(c->get_HK_recorded_calls());
    };
    const std::string plain = drawn(0, 0);
    const std::string outlined = drawn(1, 0);
    // This has to be fatal: the overlay is cut off at the length of the plain text, and substr
    // throws if the outlined text is shorter.
    ASSERT_EQ(outlined.compare(0, plain.size(), plain), 0) << outlined;  // the content comes first
    const std::string overlay = outlined.substr(plain.size());
    EXPECT_EQ(count_of(overlay, "\nstroke_path"), 5u) << overlay;
    // Red, green, blue, magenta, black, in that order.
    size_t at = 0;
    for (const char *color : {"set_stroke_color 0 1 0 0 1", "set_stroke_color 0 0 1 0 1",
                              "set_stroke_color 0 0 0 1 1", "set_stroke_color 0 1 0 1 1",
                              "set_stroke_color 0 0 0 0 1"}) {
      // The search resumes at the previous match. As the five strings differ, the next one must
      // lie further on, which checks the order while allowing other calls in between.
      at = overlay.find(color, at);
      ASSERT_NE(at, std::string::npos) << color << "\n" << overlay;
    }
    draw->does_print = 1;
    // Both drawings are printed and differ only in the outline setting, so equal text means that
    // printing leaves the outlines out.
    EXPECT_EQ(drawn(1, 1), drawn(0, 1));
  }
}

TEST(BoundsOutlines, TheNullQualifierSaysNoAndTheProtocolBaseReports) {
  ZQ_Ref<HK_Null_Event_Qualifier> q((new HK_Null_Event_Qualifier)->KOF_init());
  // The enabled flag is stored and read back, yet has no effect on the answers: they are 0 either
  // way.
  for (uint8_t enabled : {1, 0}) {
    q->set_HK_qualifier_enabled(enabled);
    EXPECT_EQ(q->get_HK_is_enabled(), enabled);
    EXPECT_EQ(q->HK_handle_event_edit_event(1, nullptr, nullptr), 0);
    EXPECT_EQ(q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, 3), 0);
    EXPECT_EQ(q->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_LAYER, nullptr, 3), 0);
    EXPECT_EQ(q->HK_handle_graph_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, nullptr, nullptr), 0);
    EXPECT_EQ(q->KOT_auto_resize_from_container_bounds_to_container_bounds({}, {}), 0);
  }
  // Made by name, as the acquisition presenter makes it.
  EXPECT_EQ(KOF_class_from_name("HK_Null_Event_Qualifier"), HK_Null_Event_Qualifier::KOF_class_record());
  Console_Reports reports;
  ZQ_Ref<HK_Event_Qualifier_Interface> base(static_cast<HK_Event_Qualifier_Interface *>((new HK_Event_Qualifier_Interface)->KOF_init()));
  base->HK_did_handle_event_edit_event(10001, nullptr, nullptr);
  ZQ_Ref<HK_Null_Button_Delegate> delegate(static_cast<HK_Null_Button_Delegate *>((new HK_Null_Button_Delegate)->KOF_init()));
  delegate->HK_button_did_activate(nullptr);
  // The count covers both calls above, so the null delegate must stay silent; a report from each
  // would make 2. The reports object is created before the calls so that it can catch them.
  EXPECT_EQ(reports.count(), 1u);
}

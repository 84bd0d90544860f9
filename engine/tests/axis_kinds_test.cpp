// The date, logarithmic and polar axis and grid kinds: their records and
// descriptors, the tick and line layouts (captured from a recording
// context), the refusals that keep non-finite coordinates and endless
// loops away from the drawing context, the archive of the log draws, and
// every kind drawn through the cairo context against a reference PNG.
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_date_axis_kinds.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/axes/hk_polar_axis_kinds.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace axis_kinds_test {

using Record_Function = HK_Class_Information *(*)();

// What the kinds hand a drawing context: segment pairs (aligned or
// culled), circle radii, strokes, and whether any coordinate was not
// finite.
struct Capture : HK_Recording_Context {
  // Points are kept flat, in the order they arrive: elements 0 and 1 form the first segment, 2 and
  // 3 the second. Sizes in the tests are therefore twice the number of lines.
  std::vector<KOG_Float_Point> aligned, culled;
  std::vector<float> radii;
  uint32_t culled_calls = 0;
  bool non_finite = false;
  // Points that are not finite are flagged and still kept, so they count in the sizes too. The
  // flag is never cleared, which is why the tests use a new Capture for each drawing.
  void keep(KOG_Float_Point_Array *points, std::vector<KOG_Float_Point> *into) {
    for (uint32_t i = 0; i < points->count; ++i) {
      if (!std::isfinite(points->elements[i].x) || !std::isfinite(points->elements[i].y)) non_finite = true;
      into->push_back(points->elements[i]);
    }
  }
  // These overrides do not pass the call on, so the geometry is held here and not by the base
  // class's own versions of them.
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override { keep(points, &aligned); }
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override {
    ++culled_calls;
    keep(points, &culled);
  }
  // Takes the fifth value of a path as a circle's radius. Paths with fewer values are checked for
  // finite numbers but add no radius.
  void HK_add_path_elements_points(KOF_Unsigned_Array *, KOF_Float_Array *values) override {
    for (uint32_t i = 0; i < values->length; ++i)
      if (!std::isfinite(values->elements[i])) non_finite = true;
    if (values->length >= 5) radii.push_back(values->elements[4]);
  }
};

// Holds the graphics and the process-wide settings for one test. The cover and the run mode are
// saved by member initializers, before SetUp changes them. The graphics are declared after the
// facility, so they are destroyed before it.
struct Axis_Kinds : ::testing::Test {
  KOT_Font_Cover *saved_cover = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  std::vector<ZQ_Ref<KOT_Graphic_Master>> made;

  // Run mode 1 (with edit parts) throughout: class records made here are
  // kept for the process.
  int32_t saved_mode = KOT_run_mode();

  void SetUp() override {
    // Has to come before the first graphic is made, because the run mode decides whether it gets
    // an edit part.
    KOT_set_run_mode(1);
    // An existing cover with a default font is used as it is; TearDown then sets the same one
    // again.
    if (saved_cover && saved_cover->get_KOT_default_font()) return;
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  }
  void TearDown() override {
    KOT_Font_Cover::set_KOT_default_cover(saved_cover);
    KOT_set_run_mode(saved_mode);
  }

  // A graphic of the kind (with its edit part) on the frame, laid out.
  KOT_Graphic_Master *make(Record_Function record, KOT_Rectangle frame) {
    // The fixture owns the graphic, and the plain pointer answered stays valid to the end of the
    // test. The frame goes to the source part first, since the pull is what carries it over to the
    // draw part.
    made.emplace_back(record()->HK_new_graphic_with_parent(nullptr));
    KOT_Graphic_Master *g = made.back().get();
    g->source_part->HK_set_frame(frame);
    g->draw_part->HK_pull_source_data();
    return g;
  }
  // Answers null for a grid, which the image test uses to tell the two apart. grid() below makes
  // no such check and may be used only on grids.
  static HK_Axis_Draw *axis(KOT_Graphic_Master *g) { return HK_axis_draw_of(g); }
  static HK_Axis_Source *source(KOT_Graphic_Master *g) { return HK_axis_source_of(g); }
  static HK_Grid_Draw *grid(KOT_Graphic_Master *g) { return static_cast<HK_Grid_Draw *>(g->draw_part); }
  static HK_Grid_Source *grid_source(KOT_Graphic_Master *g) { return static_cast<HK_Grid_Source *>(g->source_part); }
  // Finds the log settings by a checked cast, so one call serves log axes and log grids alike. The
  // answer is null for a kind without them, such as the linear radius grid.
  static HK_Log_Ticks_Holder *log(KOT_Graphic_Master *g) { return dynamic_cast<HK_Log_Ticks_Holder *>(g->draw_part); }
  // Copies the points, so a list taken earlier is not changed by a later layout.
  static std::vector<KOG_Float_Point> points(KOG_Float_Point_Array *a) {
    return std::vector<KOG_Float_Point>(a->elements, a->elements + a->count);
  }
  // Sets up the caller's Capture, turns culling off so that the counts do not depend on what is in
  // view, and draws once. It answers the same pointer to allow reading from it directly.
  static Capture *drawn(KOT_Graphic_Master *g, Capture *c) {
    c->KOF_init();
    c->culling = 0;
    g->draw_part->HK_draw_in_context(c);
    return c;
  }
  static std::string text_of(KOT_Graphic_Master *label) {
    return static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value();
  }
  static KOT_Rectangle frame_of(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }
};

std::string encoded(ZQ_Root *object) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  coder->KOT_encode_root_object(object);
  return KOF_text(coder->get_KOT_encoding());
}

// Decodes the archive into `object`, or into a new object of the archived
// class when `object` is nil; the caller owns the answer.
ZQ_Root *decoded(const std::string &archive, ZQ_Root *object) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  ZQ_Ref<KOF_String> bytes(KOF_new_string(archive));
  // The caller releases the answer, and decoding in place answers this very object, so a reference
  // of its own is added. A newly made object already comes with one.
  if (object) object->KOF_retain();
  return coder->KOT_decode_root_object_from_string(object, bytes.get());
}

// ---- Records and descriptors ----

TEST_F(Axis_Kinds, RecordsNameTheirPartsAndNoControlPart) {
  // Several kinds share an edit class: the radius kinds use the linear ones and the log radius
  // kinds the log ones. Only the date and angle kinds have their own.
  struct Row {
    Record_Function record;
    const char *source, *draw, *edit;
  } rows[] = {
      {&HK_Date_Axis::HK_class_information, "HK_Date_Axis_Source", "HK_Date_Axis_Draw", "HK_Date_Axis_Edit"},
      {&HK_Date_Grid::HK_class_information, "HK_Date_Grid_Source", "HK_Date_Grid_Draw", "HK_Date_Grid_Edit"},
      {&HK_X_Log_Axis::HK_class_information, "HK_X_Log_Axis_Source", "HK_X_Log_Axis_Draw", "HK_Log_Axis_Edit"},
      {&HK_Y_Log_Axis::HK_class_information, "HK_Y_Log_Axis_Source", "HK_Y_Log_Axis_Draw", "HK_Log_Axis_Edit"},
      {&HK_X_Log_Grid::HK_class_information, "HK_X_Log_Grid_Source", "HK_X_Log_Grid_Draw", "HK_Log_Grid_Edit"},
      {&HK_Y_Log_Grid::HK_class_information, "HK_Y_Log_Grid_Source", "HK_Y_Log_Grid_Draw", "HK_Log_Grid_Edit"},
      {&HK_Radius_Axis::HK_class_information, "HK_Radius_Axis_Source", "HK_Radius_Axis_Draw", "HK_Linear_Axis_Edit"},
      {&HK_Radius_Grid::HK_class_information, "HK_Radius_Grid_Source", "HK_Radius_Grid_Draw", "HK_Linear_Grid_Edit"},
      {&HK_Log_Radius_Axis::HK_class_information, "HK_Log_Radius_Axis_Source", "HK_Log_Radius_Axis_Draw",
       "HK_Log_Axis_Edit"},
      {&HK_Log_Radius_Grid::HK_class_information, "HK_Log_Radius_Grid_Source", "HK_Log_Radius_Grid_Draw",
       "HK_Log_Grid_Edit"},
      {&HK_Angle_Axis::HK_class_information, "HK_Angle_Axis_Source", "HK_Angle_Axis_Draw", "HK_Angle_Axis_Edit"},
      {&HK_Angle_Grid::HK_class_information, "HK_Angle_Grid_Source", "HK_Angle_Grid_Draw", "HK_Angle_Grid_Edit"},
  };
  for (const Row &row : rows) {
    KOT_Graphic_Master *g = make(row.record, {{0, 0}, {200, 200}});
    EXPECT_EQ(std::string(g->source_part->get_KOF_class()->name), row.source);
    EXPECT_EQ(std::string(g->draw_part->get_KOF_class()->name), row.draw);
    ASSERT_NE(g->edit_part, nullptr) << row.draw;
    EXPECT_EQ(std::string(g->edit_part->get_KOF_class()->name), row.edit);
    EXPECT_EQ(g->control_part, nullptr) << row.draw;
  }
  HK_Kind_Descriptor *angle = HK_Angle_Axis_Edit::HK_kind_descriptor();
  ASSERT_NE(angle, nullptr);
  // The angle axis shares its title with the linear axis; its image and help page are its own.
  EXPECT_EQ(angle->HK_title_at(0)->KOF_utf8_value(), "Linear Axis");
  EXPECT_EQ(KOF_text(angle->selection_image_name), "HKA_Theta_Axis");
  EXPECT_EQ(KOF_text(angle->get_HK_help_page_path()), "Graphs/PolarAxes/index.html");
  // Every tool of these kinds has its selection images.
  const std::filesystem::path resources = std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() /
                                          "resources" / "Bundles" / "Quorvel_HK" / "Resources";
  for (HK_Kind_Descriptor *d : {angle, HK_Angle_Grid_Edit::HK_kind_descriptor(), HK_Log_Axis_Edit::HK_kind_descriptor(),
                                HK_Log_Grid_Edit::HK_kind_descriptor(), HK_Date_Axis_Edit::HK_kind_descriptor(),
                                HK_Date_Grid_Edit::HK_kind_descriptor(), HK_Linear_Axis_Edit::HK_kind_descriptor(),
                                HK_Linear_Grid_Edit::HK_kind_descriptor()}) {
    // The same file name must exist in both the light and the dark directory.
    const std::string image = KOF_text(d->selection_image_name) + ".png";
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / "selection_images" / image)) << image;
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / "selection_images_dark" / image)) << image;
  }
  // The creation tool lays the axis out and leaves it selected.
  ZQ_Ref<ZQ_Root> tool(HK_Angle_Axis_Edit::HK_new_graphic_of_kind_variant_parent(HK_Angle_Axis::KOF_class_record(), 0,
                                                                                 nullptr));
  auto *tool_axis = static_cast<KOT_Graphic_Master *>(tool.get());
  EXPECT_EQ(tool_axis->edit_part->is_selected, 1);
  // Ticks every 15 degrees from 0 to 360 make 25, with two points each. No pull is made here, so
  // the creation tool must have done the layout.
  EXPECT_EQ(axis(tool_axis)->major_tick_points->count, 50u);
}

// ---- Log axes ----

TEST_F(Axis_Kinds, LogAxisMajorTicksByMode) {
  // The frame runs from 10 to 100, so 90 units cover the whole range. In mode 1 the range 1 to
  // 10000 is four decades of 22.5 each. In mode 0 the step is in exponents: 0.5 of a decade over 1
  // to 100 is again 22.5. Mode 2 steps through the values themselves, so 2 on a range of 1 to 10
  // lies at 10 + 90 * 0.30103 = 37.09.
  struct Case {
    uint32_t mode;
    double minimum, maximum, first, last, increment;
    std::vector<float> xs;
  } cases[] = {
      {1, 1, 10000, 1, 10000, 1, {10, 32.5f, 55, 77.5f, 100}},
      {1, 1, 10000, 10000, 1, 1, {100, 77.5f, 55}},
      {0, 1, 100, 1, 100, 0.5, {10, 32.5f, 55, 77.5f, 100}},
      // The 0.00001 allowance: 4.999995 steps give five ticks, 4.9999 four.
      {2, 1, 10, 1, 4.999995, 1, {10, 37.09f, 52.94f, 64.19f, 72.91f}},
      {2, 1, 10, 1, 4.9999, 1, {10, 37.09f, 52.94f, 64.19f}},
      // Values without a logarithm get no tick: none at all below 0 here,
      // and none for -1 and 0 in steps.
      {1, -5, 100, 1, 100, 1, {}},
      {2, 1, 10, -1, 3, 1, {10, 37.09f, 52.94f}},
      {1, 1, 10000, 1, 10000, 1e-300, {}},
  };
  KOT_Graphic_Master *g = make(&HK_X_Log_Axis::HK_class_information, {{10, 10}, {100, 60}});
  // One axis serves all the cases. Each case sets the limits, the ticks, the step and the mode, so
  // nothing from the case before can show through.
  for (const Case &c : cases) {
    HK_Axis_Source *s = source(g);
    s->axis_minimum = c.minimum;
    s->axis_maximum = c.maximum;
    s->first_tick = c.first;
    s->last_tick = c.last;
    s->tick_increment = c.increment;
    log(g)->log_tick_mode = c.mode;
    axis(g)->HK_pull_source_data();
    const std::vector<KOG_Float_Point> p = points(axis(g)->major_tick_points);
    // Also stops the loop below from reading past the points when a tick is missing.
    ASSERT_EQ(p.size(), 2 * c.xs.size()) << c.mode << " " << c.first << " " << c.last;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(p[2 * i].x, c.xs[i], 0.01) << i;
      EXPECT_EQ(p[2 * i].y, 5);  // outer end first, 5 below the line
      EXPECT_EQ(p[2 * i + 1].y, 10);
    }
  }
  // Mode 3 keeps what the ticks were.
  source(g)->first_tick = 1;
  source(g)->last_tick = 10;
  source(g)->tick_increment = 1;
  log(g)->log_tick_mode = 1;
  axis(g)->HK_pull_source_data();
  ASSERT_EQ(axis(g)->major_tick_points->count, 4u);
  log(g)->log_tick_mode = 3;
  // In mode 1 this would give four ticks and eight points, so an unchanged count of four shows
  // that mode 3 left the old points standing.
  source(g)->last_tick = 1000;
  axis(g)->HK_pull_source_data();
  EXPECT_EQ(axis(g)->major_tick_points->count, 4u);
  // The vertical twin runs up the left edge.
  KOT_Graphic_Master *y = make(&HK_Y_Log_Axis::HK_class_information, {{10, 10}, {60, 100}});
  const std::vector<KOG_Float_Point> p = points(axis(y)->major_tick_points);
  ASSERT_EQ(p.size(), 10u);
  // The second tick is one decade up: 10 + 22.5 = 32.5. Its outer end comes first, 5 to the left
  // of the line at x = 10.
  EXPECT_FLOAT_EQ(p[2].y, 32.5f);
  EXPECT_EQ(p[2].x, 5);
  EXPECT_EQ(p[3].x, 10);
}

TEST_F(Axis_Kinds, LogAxisMinorTicksPerDecadeAndInSteps) {
  KOT_Graphic_Master *g = make(&HK_X_Log_Axis::HK_class_information, {{10, 10}, {100, 60}});
  axis(g)->draws_minor_ticks = 1;
  axis(g)->minor_tick_count = 8;
  Capture c;
  std::vector<float> minors;
  // Height tells the ticks apart: with the line at 10, minor ticks end at 8 and major ones at 5.
  for (const KOG_Float_Point &p : drawn(g, &c)->aligned)
    if (p.y == 8) minors.push_back(p.x);  // the outer ends of the minor ticks
  // Eight minor ticks, at 2 to 9 times the decade's start, in each of four decades.
  ASSERT_EQ(minors.size(), 32u);
  // For k = 2 the place is 10 + 22.5 * 0.30103 = 16.77. Minor ticks are captured from the lowest
  // decade up, so index k - 2 finds them.
  for (int k = 2; k <= 9; ++k) EXPECT_NEAR(minors[k - 2], 10 + 22.5 * std::log10(k), 1e-3) << k;
  // Both comparisons are strict, since a minor tick on either end would cover a major one.
  EXPECT_GT(minors.front(), 10);
  EXPECT_LT(minors.back(), 100);
  // Steps over 0.5 … 10.5: 1.5 … 9.5 and 10.5 (the end), nothing at 0.5.
  HK_Axis_Source *s = source(g);
  s->axis_minimum = 0.5;
  s->axis_maximum = 10.5;
  s->first_tick = 1;
  s->last_tick = 10;
  log(g)->log_tick_mode = 2;
  axis(g)->minor_tick_count = 1;
  axis(g)->HK_pull_source_data();
  Capture steps;
  minors.clear();
  for (const KOG_Float_Point &p : drawn(g, &steps)->aligned)
    if (p.y == 8) minors.push_back(p.x);
  ASSERT_EQ(minors.size(), 10u);
  // The range is log10(21) = 1.322 decades wide, so 1.5 lies at 10 + 90 * 0.477 / 1.322 = 42.48.
  const double span = std::log10(10.5 / 0.5);
  EXPECT_NEAR(minors.front(), 10 + 90 * std::log10(1.5 / 0.5) / span, 1e-3);
  EXPECT_NEAR(minors.back(), 100, 1e-3);
  EXPECT_FALSE(steps.non_finite);
}

TEST_F(Axis_Kinds, LogGridsPlaceDecadesAndDrawOnlyFiniteLines) {
  KOT_Graphic_Master *g = make(&HK_X_Log_Grid::HK_class_information, {{0, 0}, {400, 300}});
  const std::vector<KOG_Float_Point> p = points(grid(g)->major_line_points);
  ASSERT_EQ(p.size(), 10u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(p[2 * i].x, 100.0f * i);
    EXPECT_EQ(p[2 * i].y, 300);
    EXPECT_EQ(p[2 * i + 1].y, 0);
  }
  grid(g)->minor_line_count = 8;
  Capture decades;
  // Eight minor lines in each of four decades and five major lines make 37 segments, or 74 points.
  EXPECT_EQ(drawn(g, &decades)->aligned.size(), 2u * (32 + 5));
  // A range reaching below 0 has no logarithm at its start: no line at all.
  grid_source(g)->axis_minimum = -5;
  grid_source(g)->axis_maximum = 100;
  grid(g)->HK_pull_source_data();
  Capture none;
  drawn(g, &none);
  // Checked as well as the empty list, because a coordinate that is not finite could also arrive
  // through a call other than the aligned segments.
  EXPECT_FALSE(none.non_finite);
  EXPECT_TRUE(none.aligned.empty());
  // Horizontal lines run from the right edge to the left.
  KOT_Graphic_Master *y = make(&HK_Y_Log_Grid::HK_class_information, {{0, 0}, {400, 300}});
  const std::vector<KOG_Float_Point> q = points(grid(y)->major_line_points);
  ASSERT_EQ(q.size(), 10u);
  // One decade up is a quarter of the height: 300 / 4 = 75.
  EXPECT_FLOAT_EQ(q[2].y, 75);
  EXPECT_EQ(q[2].x, 400);
  EXPECT_EQ(q[3].x, 0);
}

TEST_F(Axis_Kinds, TheLogAutoscalerSetsTheModeOfAxisAndGridAlike) {
  KOT_Graphic_Master *x = make(&HK_X_Log_Axis::HK_class_information, {{10, 10}, {100, 60}});
  KOT_Graphic_Master *g = make(&HK_X_Log_Grid::HK_class_information, {{10, 10}, {100, 60}});
  ZQ_Ref<HK_Log_Axis_Autoscaler> scaler((new HK_Log_Axis_Autoscaler)->init_HK_with_axis(x));
  // Tells the scaler which grid goes with its axis, so that one autoscale sets the mode of both.
  scaler->autoscaled_grid = g;
  // The data from 2 to 3 lie within one decade and would get hardly a decade tick, so linear steps
  // are chosen. From 0.5 to 30000 several decades are covered, and decades are used.
  struct Case {
    double minimum, maximum;
    uint32_t mode;
  } cases[] = {{2, 3, HK_LOG_TICKS_LINEAR}, {0.5, 30000, HK_LOG_TICKS_DECADES}};
  for (const Case &c : cases) {
    scaler->data_minimum = c.minimum;
    scaler->data_maximum = c.maximum;
    // Set again in each round, so the second case does not depend on what the first autoscale left
    // in the flag.
    scaler->force_autoscale = 1;
    ASSERT_EQ(scaler->HK_perform_autoscale(), 1);
    EXPECT_EQ(log(x)->log_tick_mode, c.mode);
    EXPECT_EQ(log(g)->log_tick_mode, c.mode);
    axis(x)->HK_pull_source_data();
    grid(g)->HK_pull_source_data();
    // The grid's lines meet the axis's ticks.
    ASSERT_EQ(grid(g)->major_line_points->count, axis(x)->major_tick_points->count);
    // Steps by two to compare the first point of each pair. Only x has to agree, as ticks and grid
    // lines differ in height.
    for (uint32_t i = 0; i < grid(g)->major_line_points->count; i += 2)
      EXPECT_FLOAT_EQ(grid(g)->major_line_points->elements[i].x, axis(x)->major_tick_points->elements[i].x);
  }
}

TEST_F(Axis_Kinds, CountsAboveTheCapDrawNothing) {
  const uint32_t cap = HK_axis_mark_cap();
  // Lowered before the graphics are made, because make() already lays them out. The axis would
  // have 5 ticks and the angle grid 25 spokes, both above 4.
  HK_set_axis_mark_cap(4);
  KOT_Graphic_Master *x = make(&HK_X_Log_Axis::HK_class_information, {{10, 10}, {100, 60}});
  KOT_Graphic_Master *a = make(&HK_Angle_Grid::HK_class_information, {{0, 0}, {200, 200}});
  // Put back before the first check, so a failing one cannot leave the low cap to later tests. The
  // empty layouts stay as they are until the next pull.
  HK_set_axis_mark_cap(cap);
  EXPECT_EQ(axis(x)->major_tick_points->count, 0u);
  EXPECT_EQ(grid(a)->major_line_points->count, 0u);
  // Minor marks count against the cap too: 24 intervals of 1000 spokes.
  grid(a)->HK_pull_source_data();
  grid(a)->minor_line_count = 1000;
  Capture c;
  drawn(a, &c);
  // Only the 25 major spokes with two points each: the 24,000 minor ones exceed the cap and are
  // left out as a whole, not cut down to it.
  EXPECT_EQ(c.culled.size(), 50u);
}

TEST_F(Axis_Kinds, LogDrawsArchiveOnlyWhatDiffersFromTheDefaults) {
  Quiet_Log quiet;
  KOT_Graphic_Master *g = make(&HK_X_Log_Axis::HK_class_information, {{10, 10}, {100, 60}});
  const std::string defaults = encoded(g);
  for (const char *key : {"log_tick_mode", "log_transform_base", "log_transform_a", "log_transform_r",
                          "log_transform_p", "log_transform_threshold_minimum_type"})
    EXPECT_EQ(defaults.find(key), std::string::npos) << key;
  // Decoded with no target, so the values checked below are those a new draw part has when the
  // archive says nothing about them.
  ZQ_Ref<ZQ_Root> back(decoded(defaults, nullptr));
  auto *read = dynamic_cast<HK_X_Log_Axis_Draw *>(static_cast<KOT_Graphic_Master *>(back.get())->draw_part);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_HK_log_tick_mode(), 1u);
  EXPECT_EQ(read->get_HK_log_value_transform().b, 10);
  // A changed mode and base travel; a base of 1 is refused.
  log(g)->log_tick_mode = 2;
  log(g)->log_value_transform.b = 2;
  // Encodes the draw part alone, which is then read into the draw part of another axis.
  const std::string changed = encoded(g->draw_part);
  EXPECT_NE(changed.find("log_tick_mode"), std::string::npos);
  KOT_Graphic_Master *other = make(&HK_X_Log_Axis::HK_class_information, {{0, 0}, {10, 10}});
  ZQ_Ref<ZQ_Root> into(decoded(changed, other->draw_part));
  EXPECT_EQ(log(other)->log_tick_mode, 2u);
  EXPECT_EQ(log(other)->log_value_transform.b, 2);
  // The logarithm of 1 is 0, and dividing by it gives no usable scale.
  log(g)->log_value_transform.b = 1;
  const std::string unusable = encoded(g->draw_part);
  Console_Reports reports;
  ZQ_Ref<ZQ_Root> refused(decoded(unusable, other->draw_part));
  // The refused base leaves the 2 from the previous decoding in place and does not reset it to the
  // default of 10.
  EXPECT_EQ(log(other)->log_value_transform.b, 2);
  EXPECT_EQ(reports.count(), 1u);
}

// ---- Polar kinds ----

TEST_F(Axis_Kinds, RadiusGridsDrawConcentricCircles) {
  // On a 200 square the outer circle has radius 100. Ten linear steps are 10 apart and four
  // decades 25 apart, and the first circle has radius 0. The fourth row asks for three minor
  // circles in mode 0 and expects none. In the last row only the value 1 has a logarithm, and it
  // lies at the centre.
  struct Case {
    Record_Function record;
    double first, last;
    uint32_t minors, mode;
    std::vector<float> radii;
  } cases[] = {
      {&HK_Radius_Grid::HK_class_information, 0, 10, 0, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {&HK_Radius_Grid::HK_class_information, 10, 0, 0, 0, {}},
      {&HK_Log_Radius_Grid::HK_class_information, 1, 10000, 0, 1, {0, 25, 50, 75, 100}},
      {&HK_Log_Radius_Grid::HK_class_information, 1, 10000, 3, 0, {0, 25, 50, 75, 100}},
      // No circle for the values -1 and 0, which have no logarithm.
      {&HK_Log_Radius_Grid::HK_class_information, -1, 1, 0, 2, {0}},
  };
  for (const Case &c : cases) {
    KOT_Graphic_Master *g = make(c.record, {{0, 0}, {200, 200}});
    grid_source(g)->first_grid_line = c.first;
    grid_source(g)->last_grid_line = c.last;
    grid(g)->minor_line_count = c.minors;
    // Skipped for the linear grid, which has no log settings; its mode column is unused.
    if (log(g)) log(g)->log_tick_mode = c.mode;
    Capture d;
    EXPECT_EQ(drawn(g, &d)->radii, c.radii);
  }
  // Minor circles: midway in each interval of the linear grid, 2…9 times
  // each decade of the log grid.
  KOT_Graphic_Master *linear = make(&HK_Radius_Grid::HK_class_information, {{0, 0}, {200, 200}});
  grid(linear)->minor_line_count = 1;
  Capture halves;
  drawn(linear, &halves);
  // Ten midpoints and eleven major circles. The minor ones are drawn first, so they take indices 0
  // to 9.
  ASSERT_EQ(halves.radii.size(), 21u);
  EXPECT_FLOAT_EQ(halves.radii[0], 5);
  EXPECT_FLOAT_EQ(halves.radii[9], 95);
  KOT_Graphic_Master *decades = make(&HK_Log_Radius_Grid::HK_class_information, {{0, 0}, {200, 200}});
  grid(decades)->minor_line_count = 8;
  Capture logs;
  drawn(decades, &logs);
  ASSERT_EQ(logs.radii.size(), 32u + 5);
  // Twice the first decade's start lies at 25 * 0.30103 = 7.53.
  EXPECT_NEAR(logs.radii[0], 25 * std::log10(2.0), 1e-4);
}

TEST_F(Axis_Kinds, RadiusAxesRunFromTheCentreToTheRim) {
  KOT_Graphic_Master *linear = make(&HK_Radius_Axis::HK_class_information, {{0, 0}, {200, 200}});
  EXPECT_EQ(axis(linear)->axis_start_point.x, 100);
  EXPECT_EQ(axis(linear)->axis_end_point.x, 200);
  EXPECT_EQ(axis(linear)->axis_end_point.y, 100);
  EXPECT_EQ(axis(linear)->major_tick_points->count, 22u);
  // Element 2 is the outer end of the second tick, one step of 10 out from the centre at 100.
  EXPECT_EQ(axis(linear)->major_tick_points->elements[2].x, 110);
  EXPECT_EQ(text_of(axis(linear)->title_graphic), "Radius");
  // The linear autoscaler finds the radius axis's value transform.
  static_cast<HK_Radius_Axis_Draw *>(axis(linear))->set_HK_value_transform(HK_Value_Transform{2, 1, 0});
  bool found = false;
  EXPECT_EQ(HK_value_transform_of(linear, &found).m, 2);
  EXPECT_TRUE(found);
  KOT_Graphic_Master *g = make(&HK_Log_Radius_Axis::HK_class_information, {{0, 0}, {200, 200}});
  EXPECT_EQ(axis(g)->major_tick_points->elements[2].x, 125);
  // Walking inwards in decades; never in steps.
  source(g)->first_tick = 10000;
  source(g)->last_tick = 1;
  axis(g)->HK_pull_source_data();
  const std::vector<KOG_Float_Point> p = points(axis(g)->major_tick_points);
  // Three ticks of two points each. The second, for 1000, lies three of four decades out: 100 + 75
  // = 175.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[2].x, 175);
  source(g)->first_tick = 10;
  log(g)->log_tick_mode = 2;
  axis(g)->HK_pull_source_data();
  EXPECT_EQ(axis(g)->major_tick_points->count, 0u);
}

// The circle fits the frame's shorter side, wide or tall, so that every
// tick stands inside the frame (widened by the tick length).
TEST_F(Axis_Kinds, TheCircleFitsTheShorterSideOfItsFrame) {
  // The radius is half the shorter side. The frame from (10, 0) to (110, 260) is 100 wide, which
  // gives 50 around the centre (60, 130).
  struct Case {
    KOT_Rectangle frame;
    double cx, cy, radius;
  } cases[] = {{{{0, 0}, {300, 200}}, 150, 100, 100},
               {{{10, 0}, {110, 260}}, 60, 130, 50},
               {{{0, 0}, {200, 200}}, 100, 100, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.radius);
    KOT_Graphic_Master *g = make(&HK_Angle_Axis::HK_class_information, c.frame);
    axis(g)->HK_pull_source_data();
    KOG_Float_Point_Array *ticks = axis(g)->major_tick_points;
    ASSERT_NE(ticks, nullptr);
    ASSERT_EQ(ticks->count, 50u);
    for (uint32_t i = 1; i < ticks->count; i += 2)  // the ends on the circle
      EXPECT_NEAR(std::hypot(ticks->elements[i].x - c.cx, ticks->elements[i].y - c.cy), c.radius, 1e-3) << i;
    KOT_Graphic_Master *radius = make(&HK_Radius_Axis::HK_class_information, c.frame);
    axis(radius)->HK_pull_source_data();
    // The radius axis is made on the same frame to show that both kinds fit the same circle;
    // otherwise they would not line up in one graph.
    EXPECT_NEAR(axis(radius)->axis_end_point.x - axis(radius)->axis_start_point.x, c.radius, 1e-3);
  }
}

TEST_F(Axis_Kinds, AngleAxisTicksLabelsAndRing) {
  KOT_Graphic_Master *g = make(&HK_Angle_Axis::HK_class_information, {{0, 0}, {200, 200}});
  axis(g)->tick_label_formatter = (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(g);
  axis(g)->label_shift = 3;
  axis(g)->HK_pull_source_data();
  HK_Graphic_List *labels = axis(g)->tick_label_graphics;
  ASSERT_EQ(labels->get_HK_graphic_count(), 25u);
  // The 360 degree label would stand on top of the one for 0, so it is kept in the list but not
  // drawn.
  EXPECT_EQ(labels->HK_graphic_at_index(24)->draw_part->does_draw, 0);  // 360 hidden
  // The 0 and 180 degree labels move up by the shift, 90 and 270 right.
  const KOT_Rectangle at0 = frame_of(labels->HK_graphic_at_index(0));
  // With 15 degrees between ticks, 90 is index 6, 180 index 12 and 270 index 18.
  const KOT_Rectangle at90 = frame_of(labels->HK_graphic_at_index(6));
  const KOT_Rectangle at180 = frame_of(labels->HK_graphic_at_index(12));
  const KOT_Rectangle at270 = frame_of(labels->HK_graphic_at_index(18));
  // The rim at 200, a tick of 5 and a gap of 2 make 207, and on the far side 0 - 5 - 2 = -7. The
  // other coordinate is the centre at 100 plus the shift of 3.
  EXPECT_NEAR(at0.minimum.x, 207, 1e-3);
  EXPECT_NEAR((at0.minimum.y + at0.maximum.y) / 2, 103, 1e-3);
  EXPECT_NEAR(at90.minimum.y, 207, 1e-3);
  EXPECT_NEAR((at90.minimum.x + at90.maximum.x) / 2, 103, 1e-3);
  EXPECT_NEAR(at180.maximum.x, -7, 1e-3);
  EXPECT_NEAR((at180.minimum.y + at180.maximum.y) / 2, 103, 1e-3);
  EXPECT_NEAR(at270.maximum.y, -7, 1e-3);
  EXPECT_NEAR((at270.minimum.x + at270.maximum.x) / 2, 103, 1e-3);
  // By default the title stands left of the circle.
  EXPECT_LT(frame_of(axis(g)->title_graphic).maximum.x, at180.minimum.x);
  // Reversed: 23 ticks from 360 down to 30 degrees, no minor ticks.
  source(g)->first_tick = 360;
  source(g)->last_tick = 0;
  axis(g)->minor_tick_count = 2;
  axis(g)->draws_minor_ticks = 1;
  axis(g)->HK_pull_source_data();
  const std::vector<KOG_Float_Point> p = points(axis(g)->major_tick_points);
  // Steps of 15 degrees from 360 to 30 make 23 ticks. Element 0 is the outer end at 360, 200 + 5.
  // Element 45 is the last tick's point on the circle, at (186.6, 150).
  ASSERT_EQ(p.size(), 46u);
  EXPECT_NEAR(p[0].x, 205, 1e-3);
  EXPECT_NEAR(p[45].x, 100 + 100 * std::cos(30 * M_PI / 180), 1e-3);
  EXPECT_NEAR(p[45].y, 150, 1e-3);
  Capture c;
  drawn(g, &c);
  EXPECT_EQ(c.culled_calls, 1u);  // the major ticks only
  // The ring over the circle, as a graph focusing its data layers sets the
  // axis's focus kind: yellow for the data foreground, orange for the
  // background.
  auto *edit = static_cast<HK_Angle_Axis_Edit *>(g->edit_part);
  // For these two layers the layer kind and the focus kind have the same number, so one variable
  // serves for both.
  for (uint32_t kind : {3u, 4u}) {
    edit->set_HK_focus_kind(HK_axis_focus_kind_for_layer_kind(kind));
    ASSERT_EQ(edit->focus_kind, kind);
    KOT_Graphic_Master *ring = edit->HK_focus_frame_graphic();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(std::string(ring->get_KOF_class()->name), "HK_Circle");
    // The ring lies on the circle itself, with its right edge at 200, and does not take in the
    // ticks outside it.
    EXPECT_EQ(frame_of(ring).maximum.x, 200);
    const KOT_Color_Record color = HK_color_record(static_cast<HK_Graphic_Draw *>(ring->draw_part)->attributes->stroke_color);
    EXPECT_FLOAT_EQ(color.component_2, kind == 4 ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(color.component_4, 0.5f);
  }
}

TEST_F(Axis_Kinds, AngleGridSpokes) {
  KOT_Graphic_Master *g = make(&HK_Angle_Grid::HK_class_information, {{0, 0}, {200, 200}});
  const std::vector<KOG_Float_Point> p = points(grid(g)->major_line_points);
  ASSERT_EQ(p.size(), 50u);
  EXPECT_EQ(p[0].x, 100);
  EXPECT_EQ(p[1].x, 200);
  // The last spoke, at 360 degrees, falls on the first again, hence the tolerance for the rounding
  // of the cosine.
  EXPECT_NEAR(p[49].x, 200, 1e-3);
  grid(g)->minor_line_count = 2;
  Capture c;
  drawn(g, &c);
  // Two minor spokes in each of 24 intervals and 25 major ones. The minor spokes come first, at
  // thirds of 15 degrees, so the first is at 5 and ends at x = 199.6. They run from the rim
  // inwards, while the major ones start at the centre.
  EXPECT_EQ(c.culled.size(), 2u * (48 + 25));
  EXPECT_NEAR(c.culled[0].x, 100 + 100 * std::cos(5 * M_PI / 180), 1e-3);  // from the rim
  EXPECT_EQ(c.culled[1].x, 100);
}

// ---- Date kinds ----

TEST_F(Axis_Kinds, DateAxisTicksLabelsAndTitle) {
  KOT_Graphic_Master *g = make(&HK_Date_Axis::HK_class_information, {{10, 50}, {210, 150}});
  auto *s = static_cast<HK_Date_Axis_Source *>(g->source_part);
  HK_Date_Axis_Draw *d = static_cast<HK_Date_Axis_Draw *>(axis(g));
  d->tick_label_formatter = (new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(g);
  s->tick_positions->length = 0;
  // Positions are fractions of the axis length: on a line from 10 to 210, 0.5 lies at 10 + 100 =
  // 110.
  for (double p : {0.0, 0.5, 1.0}) s->tick_positions->KOF_double_array_append_element(p);
  // Keeps one date for each position. The assertion makes sure that there were at least three to
  // keep.
  s->tick_dates->KOF_truncate_to_length(3);
  ASSERT_EQ(s->tick_dates->length, 3u);
  d->HK_pull_source_data();
  const std::vector<KOG_Float_Point> p = points(d->major_tick_points);
  ASSERT_EQ(p.size(), 6u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p[2 * i].x, 10 + 100 * i);
    // The outer tick end lies 5 below the line, which runs along the frame's lower edge at 50.
    EXPECT_EQ(p[2 * i].y, 45);
    EXPECT_EQ(p[2 * i + 1].y, 50);
  }
  ASSERT_EQ(d->tick_label_graphics->get_HK_graphic_count(), 3u);
  EXPECT_EQ(text_of(d->tick_label_graphics->HK_graphic_at_index(0)), "9/1/2001");
  // Between ticks: two labels, each hanging from the middle of its top
  // edge midway between two ticks.
  d->label_anchor = 101;
  d->label_angle = 0;
  d->HK_pull_source_data();
  // Three ticks enclose two intervals, so there is one label fewer than ticks. The midpoints are
  // 60 and 160, and the upper edge lies at 50 - 5 - 2 = 43.
  ASSERT_EQ(d->tick_label_graphics->get_HK_graphic_count(), 2u);
  for (uint32_t j = 0; j < 2; ++j) {
    const KOT_Rectangle r = frame_of(d->tick_label_graphics->HK_graphic_at_index(j));
    EXPECT_NEAR((r.minimum.x + r.maximum.x) / 2, 60 + 100 * j, 1e-3);
    EXPECT_NEAR(r.maximum.y, 43, 1e-3);
  }
  // The title stands below the labels, or above the frame at the top edge
  // (the line stays at the bottom).
  const KOT_Rectangle band = d->tick_label_graphics->get_HK_union_graphic_rect();
  EXPECT_NEAR(frame_of(d->title_graphic).maximum.y, band.minimum.y - 2, 1e-3);
  // Without positions there are no ticks and no labels, so the title is placed by the frame alone:
  // 150 + 5 + 2 = 157.
  s->tick_positions->length = 0;
  d->axis_placement = HK_AXIS_AT_MAXIMUM_EDGE;
  d->HK_pull_source_data();
  EXPECT_EQ(d->axis_start_point.y, 50);
  EXPECT_NEAR(frame_of(d->title_graphic).minimum.y, 157, 1e-3);
}

TEST_F(Axis_Kinds, DateGridDrawsALineAtEachPosition) {
  KOT_Graphic_Master *g = make(&HK_Date_Grid::HK_class_information, {{10, 50}, {210, 150}});
  auto *s = static_cast<HK_Date_Grid_Source *>(g->source_part);
  grid(g)->minor_line_count = 2;
  // Minor lines need two positions to lie between. With none or one, a minor count of 2 must add
  // nothing, so the capture holds just the major lines.
  for (uint32_t n : {0u, 1u}) {
    s->grid_positions->length = 0;
    if (n) s->grid_positions->KOF_double_array_append_element(0.25);
    grid(g)->HK_pull_source_data();
    Capture c;
    drawn(g, &c);
    ASSERT_EQ(c.aligned.size(), 2u * n);
    if (n) {
      // A quarter of the width of 200, from the left edge at 10, gives 60.
      EXPECT_EQ(c.aligned[0].x, 60);
      EXPECT_EQ(c.aligned[0].y, 50);
      EXPECT_EQ(c.aligned[1].y, 150);
    }
  }
}

// ---- Drawn through cairo ----

TEST_F(Axis_Kinds, EveryKindMatchesTheReferenceImage) {
  const Record_Function kinds[] = {
      &HK_Date_Grid::HK_class_information,       &HK_Date_Axis::HK_class_information,
      &HK_X_Log_Grid::HK_class_information,      &HK_X_Log_Axis::HK_class_information,
      &HK_Y_Log_Grid::HK_class_information,      &HK_Y_Log_Axis::HK_class_information,
      &HK_Radius_Grid::HK_class_information,     &HK_Radius_Axis::HK_class_information,
      &HK_Log_Radius_Grid::HK_class_information, &HK_Log_Radius_Axis::HK_class_information,
      &HK_Angle_Grid::HK_class_information,      &HK_Angle_Axis::HK_class_information,
  };
  constexpr uint32_t cell = 80, columns = 4;
  Pixel_Context pixels(cell * columns, cell * 2);
  cairo_set_source_rgb(pixels.device(), 1, 1, 1);
  cairo_paint(pixels.device());
  uint32_t index = 0;
  for (Record_Function kind : kinds) {
    // Two kinds in a row, a grid and its axis, share one cell, as index / 2 is the same for both;
    // the grid comes first and the axis is drawn over it. Index 10 gives cell 5, that is column 1
    // in row 1, with its corner at (95, 95). The margin of 15 leaves room for ticks and labels
    // around the 50 square.
    const double x = (index / 2 % columns) * cell + 15.0, y = (index / 2 / columns) * cell + 15.0;
    KOT_Graphic_Master *g = make(kind, {{x, y}, {x + 50, y + 50}});
    if (HK_Axis_Draw *a = axis(g)) {
      a->draws_title = 0;
      a->draws_minor_ticks = 1;
      a->minor_tick_count = 2;
    } else {
      grid(g)->minor_line_count = 1;
      // Coloured lines keep the grid distinguishable from the axis drawn over it.
      HK_set_color_record(grid(g)->major_line_style->stroke_color,
                          KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.2f, 0.4f, 0.9f, 1, 0, 0, -1});
    }
    // make() has laid the graphic out already, but before the changes above, so it has to be done
    // again.
    g->draw_part->HK_pull_source_data();
    g->draw_part->HK_draw_in_context(pixels.c.get());
    ++index;
  }
  cairo_surface_flush(pixels.surface);
  ZQP_Bitmap drawn_bitmap;
  ASSERT_TRUE(ZQP_pixel_surface_read(pixels.surface, &drawn_bitmap));
  const std::string path = std::string(ZQ_TEST_DATA_DIR) + "/axis_kinds_reference.png";
  // Such a run compares the drawing with the file it has just written and so cannot fail for a
  // changed look; the new image has to be looked at by eye.
  if (std::getenv("ZQ_WRITE_AXIS_KINDS_REFERENCE")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ZQP_image_write(drawn_bitmap, ZQP_IMAGE_PNG, {}, &png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << path;
  ASSERT_EQ(reference.pixels.size(), drawn_bitmap.pixels.size());
  size_t differing = 0, inked = 0;
  for (size_t i = 0; i < drawn_bitmap.pixels.size(); ++i) {
    if (std::abs(int(drawn_bitmap.pixels[i]) - int(reference.pixels[i])) > 24) ++differing;
    // Counts dark values. Without it, a blank drawing would pass against a reference that was
    // written blank as well.
    if (drawn_bitmap.pixels[i] < 128) ++inked;
  }
  EXPECT_GT(inked, drawn_bitmap.pixels.size() / 200);  // the kinds drew something
  EXPECT_LE(differing, drawn_bitmap.pixels.size() / 200);
}

// A log scale whose base is 1, 0 or below draws nothing at all (no
// coordinate that is not finite reaches the context) and is reported once.
TEST_F(Axis_Kinds, AnUnusableLogBaseDrawsNothingAndReportsOnce) {
  const Record_Function kinds[] = {&HK_X_Log_Axis::HK_class_information, &HK_Y_Log_Axis::HK_class_information,
                                   &HK_X_Log_Grid::HK_class_information, &HK_Y_Log_Grid::HK_class_information,
                                   &HK_Log_Radius_Axis::HK_class_information,
                                   &HK_Log_Radius_Grid::HK_class_information};
  for (Record_Function kind : kinds) {
    // Base 1 has a logarithm of 0 to divide by, and 0 and -2 have no usable logarithm at all.
    for (double base : {1.0, 0.0, -2.0}) {
      KOT_Graphic_Master *g = make(kind, {{10, 10}, {200, 160}});
      log(g)->log_value_transform.b = base;
      g->draw_part->HK_pull_source_data();
      // Created after the pull, so it counts what the three drawings report: one message in total,
      // not one for each.
      Console_Reports reports;
      for (int i = 0; i < 3; ++i) {
        Capture c;
        drawn(g, &c);
        EXPECT_FALSE(c.non_finite) << base;
        EXPECT_EQ(KOF_text(c.get_HK_recorded_calls()), "") << base;
      }
      EXPECT_EQ(reports.count(), 1u) << base;
      // A usable base draws again.
      log(g)->log_value_transform.b = 10;
      g->draw_part->HK_pull_source_data();
      Capture again;
      EXPECT_NE(KOF_text(drawn(g, &again)->get_HK_recorded_calls()), "");
    }
  }
}

}  // namespace axis_kinds_test

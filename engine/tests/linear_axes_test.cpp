// Linear axes and grids: the axis and grid sources, the number tick-label
// formatter, the horizontal and vertical axis layouts and the grid lines
// (laid out with labels measured by pango, painted through a drawing
// context), the grid edit part and the linear autoscaler. The axes stand
// alone here, without a graph around them.
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace linear_axes_test {

// Type 0 gives the text coder and any other value the binary one. The two helpers below pass 0, so
// that a test can look for key names in the archive as plain text.
KOT_Dictionary_Coder *new_coder(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = 2;
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// Many tests search this text for a key: settings that still have their default value are left
// out, so a missing key is a result in itself.
std::string encoded(ZQ_Root *object) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder(0));
  coder->KOT_encode_root_object(object);
  return KOF_text(coder->get_KOT_encoding());
}

void decode_into(const std::string &archive, ZQ_Root *object) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder(0));
  ZQ_Ref<KOF_String> bytes(KOF_new_string(archive));
  // The object comes back from the decoder as a reference that the caller must release. This
  // retain pays for the release below, so the count held by the test is the same before and after.
  object->KOF_retain();
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(object, bytes.get());
  // A failed ASSERT leaves this helper only, not the test that called it, which then goes on with
  // the object as it is.
  ASSERT_EQ(decoded, object);
  decoded->KOF_release();
}

// A font pool with the interface fonts for the labels, put back after.
struct Font_Cover_Scope {
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  Font_Cover_Scope() {
    // A cover that already has a default font is used as it is. The facility then stays empty, and
    // the destructor just sets the same cover again.
    if (saved && saved->get_KOT_default_font()) return;
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  }
  // The destructor body runs before the members are destroyed. The default cover is thus switched
  // back while the facility that supplied the temporary one still exists.
  ~Font_Cover_Scope() { KOT_Font_Cover::set_KOT_default_cover(saved); }
};

using Record_Function = HK_Class_Information *(*)();

// A new graphic of the kind, made in run mode 1 (with its edit part); the
// kind's record is built on its first use here.
KOT_Graphic_Master *new_of_kind(Record_Function record) {
  // The run mode is shared by the whole program, so the earlier value is put back once the graphic
  // is made; otherwise later tests would run in mode 1.
  const int32_t saved = KOT_run_mode();
  KOT_set_run_mode(1);
  KOT_Graphic_Master *made = record()->HK_new_graphic_with_parent(nullptr);
  KOT_set_run_mode(saved);
  return made;
}

// An axis of the kind with a number formatter, on the frame.
struct Axis_Scene {
  // Members are set up in the order of their declaration and destroyed in reverse, so the fonts
  // are ready before the axis is made and outlast it. Keep this one first.
  Font_Cover_Scope fonts;
  ZQ_Ref<KOT_Graphic_Master> axis;
  Axis_Scene(Record_Function record, KOT_Rectangle frame) {
    axis = ZQ_Ref<KOT_Graphic_Master>(new_of_kind(record));
    draw()->tick_label_formatter = (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(axis.get());
    // The frame is given as its minimum and maximum corners, not as origin and size: {{10, 10},
    // {100, 60}} is 90 wide and 50 high.
    axis->source_part->HK_set_frame(frame);
  }
  HK_Axis_Draw *draw() const { return HK_axis_draw_of(axis.get()); }
  HK_Axis_Source *source() const { return HK_axis_source_of(axis.get()); }
  // The index counts points, not ticks. Tick n is the pair 2n and 2n + 1, first the far end and
  // then the end on the axis line.
  KOG_Float_Point tick(uint32_t i) const { return draw()->major_tick_points->elements[i]; }
  uint32_t labels() const { return draw()->tick_label_graphics->get_HK_graphic_count(); }
  KOT_Rectangle label_frame(uint32_t i) const {
    return draw()->tick_label_graphics->HK_graphic_at_index(i)->bounds_part->bounds.reference;
  }
  // Points and labels are worked out here from the source's values, so a test that changes the
  // source or the draw settings has to pull again before it reads them.
  void pull() const { draw()->HK_pull_source_data(); }
};

// Both casts need a label: the source part is taken to be an HK_Label_Source without a check.
std::string label_text(KOT_Graphic_Master *label) {
  return static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value();
}

// Keeps the x of every segment added pixel-aligned.
struct Segment_Capture : HK_Recording_Context {
  std::vector<float> xs;
  std::vector<KOG_Float_Point> culled;
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override {
    // Points come in pairs, one segment each, and the x of the first point stands for the segment,
    // which is enough for vertical lines. Writing i + 1 < count also handles an empty array, where
    // count - 1 would wrap around. Successive calls add to the list.
    for (uint32_t i = 0; i + 1 < points->count; i += 2) xs.push_back(points->elements[i].x);
  }
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override {
    // Unlike xs, this list is replaced by each call, so it holds the points of the latest
    // polyline.
    culled.assign(points->elements, points->elements + points->count);
  }
};

// Returns a new string that the caller owns; the tests put it into a ZQ_Ref.
KOF_Widestring *wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }


// ---- Sources ----

TEST(AxisSources, DefaultsArchiveNothingAndAbsentKeysKeepValues) {
  ZQ_Ref<KOT_Graphic_Master> axis(new_of_kind(&HK_X_Axis::HK_class_information));
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_X_Grid::HK_class_information));
  auto *a = HK_axis_source_of(axis.get());
  auto *g = static_cast<HK_Grid_Source *>(grid->source_part);
  EXPECT_EQ(a->tick_increment, 1);
  // The default run goes from 0 to 10 in steps of 1: ten steps, and one more tick for the start.
  EXPECT_EQ(a->get_HK_tick_count(), 11u);
  for (const char *k : {"axis_minimum", "axis_maximum", "first_tick", "last_tick", "tick_increment"})
    EXPECT_EQ(encoded(a).find(k), std::string::npos) << k;
  // The same range writes the same two range keys on both.
  a->axis_maximum = g->axis_maximum = 20;
  EXPECT_NE(encoded(a).find("axis_maximum"), std::string::npos);
  EXPECT_NE(encoded(g).find("axis_maximum"), std::string::npos);
  // Only the increment archived: only the increment changes.
  ZQ_Ref<KOT_Graphic_Master> other(new_of_kind(&HK_X_Axis::HK_class_information));
  auto *b = HK_axis_source_of(other.get());
  b->first_tick = 3;
  // Two values of b now differ from the defaults, and the archive carries both: a's first_tick
  // goes from 1 to 3 and its increment becomes 0.25. The maximum of b is still the default and is
  // not written, so a keeps its 20 instead of falling back to 10.
  b->tick_increment = 0.25;
  const std::string archive = encoded(b);
  a->axis_maximum = 20;
  a->first_tick = 1;
  decode_into(archive, a);
  EXPECT_EQ(a->tick_increment, 0.25);
  EXPECT_EQ(a->first_tick, 3);
  EXPECT_EQ(a->axis_maximum, 20);
}

TEST(AxisSources, TickCountRoundsStepsAndAnswersZeroForUnusableRuns) {
  ZQ_Ref<KOT_Graphic_Master> axis(new_of_kind(&HK_X_Axis::HK_class_information));
  auto *a = HK_axis_source_of(axis.get());
  Console_Reports reports;
  struct Case {
    double first, last, increment;
    uint32_t count;
  } cases[] = {{0, 10, 3, 4}, {0, 10, 1, 11}, {10, 0, -1, 11}, {0, 10, 0, 0},
               {0, 10, NAN, 0}, {0, INFINITY, 1, 0}, {10, 0, 1, 0}};
  for (const Case &c : cases) {
    a->first_tick = c.first;
    a->last_tick = c.last;
    a->tick_increment = c.increment;
    EXPECT_EQ(a->get_HK_tick_count(), c.count) << c.first << " " << c.last << " " << c.increment;
  }
  // Answering 0 for an unusable run is silent here; the layout is what reports it, as a later test
  // shows.
  EXPECT_EQ(reports.count(), 0u);
  a->first_tick = 7;
  EXPECT_EQ(a->HK_tick_value_at_index(0), 7);
  a->last_tick = 100;
  // 93 / 1e-6 asks for 93 million ticks. The count is cut to the limit, and this time there is a
  // report.
  a->tick_increment = 1e-6;
  EXPECT_EQ(a->get_HK_tick_count(), HK_AXIS_TICK_LIMIT);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(AxisSources, GeneralMappingIsRefusedOnAxesAndIgnoredOnGrids) {
  ZQ_Ref<KOT_Graphic_Master> axis(new_of_kind(&HK_Y_Axis::HK_class_information));
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_Y_Grid::HK_class_information));
  Console_Reports reports;
  KOT_Transform skew{};
  // An axis answers the mapping with a report and keeps its range, which the last check reads as
  // still 10. The grid takes the same call in silence, and reversing the direction reports on
  // neither.
  axis->source_part->KOT_compute_linear_mapping(skew);
  EXPECT_EQ(reports.count(), 1u);
  grid->source_part->KOT_compute_linear_mapping(skew);
  grid->source_part->KOT_reverse_path_direction();
  axis->source_part->KOT_reverse_path_direction();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(HK_axis_source_of(axis.get())->axis_maximum, 10);
}

// ---- Formatter ----

TEST(NumberFormatter, MapTypesWriteTheirTexts) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{0, 0}, {100, 50}});
  auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(s.draw()->tick_label_formatter);
  ZQ_Ref<KOT_Graphic_Master> label(f->HK_new_tick_label_graphic(nullptr));
  s.source()->tick_increment = 0.5;
  f->HK_prepare_labels();
  // Index 3 with an increment of 0.5 is the value 0 + 3 x 0.5 = 1.5.
  f->HK_format_label_index(label.get(), 3);
  EXPECT_EQ(label_text(label.get()), "1.5");

  s.source()->tick_increment = 0.25;
  f->set_HK_label_map_type(HK_LABEL_MAP_SCALED_VALUE);
  f->set_HK_label_scale(100);
  ZQ_Ref<KOF_Widestring> prefix(wide("$")), suffix(wide("%"));
  f->HK_set_label_prefix(prefix.get());
  f->HK_set_label_suffix(suffix.get());
  // The value is 0.25, times the scale 100 is 25, with the prefix and suffix around it. The new
  // increment is picked up without preparing the labels again.
  f->HK_format_label_index(label.get(), 1);
  EXPECT_EQ(label_text(label.get()), "$25%");
  // In this mode the number is dropped and the two affixes are joined.
  f->set_HK_label_map_type(HK_LABEL_MAP_AFFIXES_ONLY);
  f->HK_format_label_index(label.get(), 1);
  EXPECT_EQ(label_text(label.get()), "$%");
  // An empty prefix puts the number first.
  f->set_HK_label_map_type(HK_LABEL_MAP_SCALED_VALUE);
  f->HK_set_label_prefix(nullptr);
  // Index 2 is 0.5, scaled to 50. The suffix is still set, so taking away the prefix leaves it in
  // place.
  f->HK_format_label_index(label.get(), 2);
  EXPECT_EQ(label_text(label.get()), "50%");

  f->set_HK_label_map_type(HK_LABEL_MAP_TEXT_LIST);
  ZQ_Ref<KOF_Widestring_List> texts(
      static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(2)));
  ZQ_Ref<KOF_Widestring> low(wide("low")), high(wide("high"));
  texts->KOF_widestring_list_append_element(low.get());
  texts->KOF_widestring_list_append_element(high.get());
  f->HK_set_tick_label_texts(texts.get());
  f->HK_format_label_index(label.get(), 1);
  EXPECT_EQ(label_text(label.get()), "high");
  EXPECT_EQ(label->draw_part->does_draw, 1);
  // The list has two texts, so index 2 is past its end. The label gets a single space and its
  // drawing is switched off, where index 1 just before had it on.
  f->HK_format_label_index(label.get(), 2);
  EXPECT_EQ(label_text(label.get()), " ");
  EXPECT_EQ(label->draw_part->does_draw, 0);
  // Both spellings are sendable by name.
  for (const char *name : {"HK_format_label:index:", "HK_format_label:value:", "HK_set_label_text:for_tick:",
                           "HK_set_label_text:value:"})
    EXPECT_TRUE(f->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

TEST(NumberFormatter, ExponentRangeIsShiftedByThePrefix) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{0, 0}, {100, 50}});
  auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(s.draw()->tick_label_formatter);
  ZQ_Ref<KOT_Graphic_Master> label(f->HK_new_tick_label_graphic(nullptr));
  f->set_HK_label_style(HK_LABEL_STYLE_EXPONENT);
  f->HK_prepare_labels();
  f->HK_format_label_value(label.get(), 2e6);
  auto *source = static_cast<HK_Label_Source *>(label->source_part);
  // The range is taken without a prefix, as the base for the comparison below. The check after it
  // makes sure that there is a superscript at all.
  const HK_Superscript_Range plain = source->superscript_range;
  ASSERT_GT(plain.end, 0u);
  f->set_HK_label_map_type(HK_LABEL_MAP_SCALED_VALUE);
  ZQ_Ref<KOF_Widestring> prefix(wide("ab"));
  f->HK_set_label_prefix(prefix.get());
  // The prefix "ab" puts two characters before the number, so both ends of the range move by 2.
  // Without the shift the wrong characters would be raised.
  f->HK_set_label_text_value(label.get(), 2e6);
  EXPECT_EQ(source->superscript_range.start, plain.start + 2);
  EXPECT_EQ(source->superscript_range.end, plain.end + 2);
  // Archived and read back.
  ZQ_Ref<HK_Number_Tick_Label_Formatter> back(
      (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(s.axis.get()));
  // Read into a new formatter, so the three values below can only come from the archive or from
  // the defaults of a fresh object.
  decode_into(encoded(f), back.get());
  EXPECT_EQ(back->label_style, HK_LABEL_STYLE_EXPONENT);
  EXPECT_EQ(back->label_map_type, HK_LABEL_MAP_SCALED_VALUE);
  EXPECT_EQ(back->label_prefix->KOF_utf8_value(), "ab");
}

// The inspectors' names of the scale, the offset and the date increment
// unit: sent by name they change what the labels show and what is archived
// (under the formatter's own keys).
TEST(NumberFormatter, InspectorNamesScaleOffsetAndUnitReachLabelsAndArchive) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{0, 0}, {100, 50}});
  auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(s.draw()->tick_label_formatter);
  ZQ_Ref<KOT_Graphic_Master> label(f->HK_new_tick_label_graphic(nullptr));
  s.source()->tick_increment = 0.25;
  f->set_HK_label_map_type(HK_LABEL_MAP_SCALED_VALUE);
  double scale = 100, offset = -5;
  uint32_t unit = 11;
  void *scale_args[] = {&scale};
  void *offset_args[] = {&offset};
  void *unit_args[] = {&unit};
  ASSERT_TRUE(f->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_label_value_scale:"), "vd", scale_args, nullptr));
  ASSERT_TRUE(f->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_label_value_offset:"), "vd", offset_args, nullptr));
  ASSERT_TRUE(f->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_increment_unit:"), "vI", unit_args, nullptr));
  f->HK_prepare_labels();
  f->HK_format_label_index(label.get(), 1);
  EXPECT_EQ(label_text(label.get()), "20");  // 0.25 x 100 - 5

  const std::string archive = encoded(f);
  ZQ_Ref<HK_Number_Tick_Label_Formatter> back(
      (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(s.axis.get()));
  decode_into(archive, back.get());
  EXPECT_EQ(back->get_HK_label_value_scale(), 100);
  EXPECT_EQ(back->get_HK_label_value_offset(), -5);
  EXPECT_EQ(back->get_HK_increment_unit(), 11u);
  // The offset set by its inspector name is the same value as label_addend, so the two spellings
  // cannot drift apart.
  EXPECT_EQ(back->label_addend, -5);
}

// ---- Axis layout ----

TEST(AxisLayout, HorizontalAxisPlacesLineTicksAndLabels) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{10, 10}, {100, 60}});
  s.pull();
  EXPECT_EQ(s.draw()->axis_start_point.x, 10);
  EXPECT_EQ(s.draw()->axis_start_point.y, 10);
  EXPECT_EQ(s.draw()->axis_end_point.x, 100);
  EXPECT_EQ(s.draw()->axis_end_point.y, 10);
  ASSERT_EQ(s.draw()->major_tick_points->count, 22u);
  for (uint32_t i = 0; i < 11; ++i) {
    // The range of 10 is spread over 90 units from x = 10, so each step is 9. A tick is 5 long and
    // runs from y = 5 up to the axis line at y = 10.
    EXPECT_FLOAT_EQ(s.tick(2 * i).x, 10 + 9 * i);
    EXPECT_FLOAT_EQ(s.tick(2 * i).y, 5);
    EXPECT_FLOAT_EQ(s.tick(2 * i + 1).y, 10);
  }
  ASSERT_EQ(s.labels(), 11u);
  const KOT_Rectangle third = s.label_frame(3);
  // Tick 3 stands at 10 + 3 x 9 = 37 and its label is centred on it. The label's top is at 3,
  // which is 2 below the tick's lower end at 5.
  EXPECT_NEAR((third.minimum.x + third.maximum.x) / 2, 37, 1e-6);
  EXPECT_NEAR(third.maximum.y, 3, 1e-6);
  EXPECT_GT(third.maximum.x - third.minimum.x, 1);  // measured text
  EXPECT_EQ(label_text(s.draw()->tick_label_graphics->HK_graphic_at_index(10)), "10");
  // The title hangs below the labels, centred.
  const KOT_Rectangle title = s.draw()->title_graphic->bounds_part->bounds.reference;
  EXPECT_LT(title.maximum.y, third.minimum.y);
  // The title is centred on the axis line, not on the labels: (10 + 100) / 2 = 55.
  EXPECT_NEAR((title.minimum.x + title.maximum.x) / 2, 55, 1e-6);
  EXPECT_EQ(label_text(s.draw()->title_graphic), "X-Title");

  // With this anchor the labels stand between the ticks. Eleven ticks have ten gaps, and the first
  // label is centred half a step in, at 10 + 4.5 = 14.5.
  s.draw()->label_anchor = 101;
  s.pull();
  ASSERT_EQ(s.labels(), 10u);
  const KOT_Rectangle between = s.label_frame(0);
  EXPECT_NEAR((between.minimum.x + between.maximum.x) / 2, 14.5, 1e-6);
  // A run from 0 to 0 is still one tick with its two points. It has no gap, so with labels between
  // ticks there is none to place.
  s.source()->last_tick = 0;
  s.pull();
  EXPECT_EQ(s.draw()->major_tick_points->count, 2u);
  EXPECT_EQ(s.labels(), 0u);
}

TEST(AxisLayout, InsideTicksGoUpAndVerticalAxisMirrorsToTheLeft) {
  Axis_Scene x(&HK_X_Axis::HK_class_information, {{10, 10}, {100, 60}});
  // Turning the ticks inward takes the labels and the title along: the tick ends at 10 + 5 = 15,
  // the label starts 2 above it at 17 and the title lies above the labels.
  x.draw()->tick_direction = HK_TICKS_INWARD;
  x.pull();
  EXPECT_FLOAT_EQ(x.tick(0).y, 15);
  EXPECT_NEAR(x.label_frame(0).minimum.y, 17, 1e-6);
  EXPECT_GT(x.draw()->title_graphic->bounds_part->bounds.reference.minimum.y, x.label_frame(0).maximum.y);

  Axis_Scene y(&HK_Y_Axis::HK_class_information, {{0, 0}, {200, 100}});
  y.pull();
  EXPECT_EQ(y.draw()->axis_end_point.x, 0);
  EXPECT_EQ(y.draw()->axis_end_point.y, 100);
  ASSERT_EQ(y.draw()->major_tick_points->count, 22u);
  // The vertical axis is 100 high for a range of 10, so tick 1 is at y = 10. It runs from x = -5
  // to the line at 0, and the label ends 2 further left at -7.
  EXPECT_FLOAT_EQ(y.tick(2).x, -5);
  EXPECT_FLOAT_EQ(y.tick(2).y, 10);
  EXPECT_FLOAT_EQ(y.tick(3).x, 0);
  const KOT_Rectangle label = y.label_frame(1);
  EXPECT_NEAR(label.maximum.x, -7, 1e-6);
  EXPECT_NEAR((label.minimum.y + label.maximum.y) / 2, 10, 1e-6);
  // The title reads upwards: turned, so taller than wide, left of the labels.
  const KOT_Rectangle title = y.draw()->title_graphic->bounds_part->bounds.reference;
  EXPECT_GT(title.maximum.y - title.minimum.y, title.maximum.x - title.minimum.x);
  EXPECT_LT(title.maximum.x, label.minimum.x);
}

TEST(AxisLayout, UnusableRunsGiveNoTicksWithAReportAndHugeRunsStopAtTheLimit) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{0, 0}, {100, 50}});
  struct Case {
    double minimum, maximum, increment;
    // Counted in points, two for each tick, which is why the limit appears doubled.
    uint32_t points;
  } cases[] = {{0, 10, 0, 0}, {0, 10, NAN, 0}, {0, INFINITY, 1, 0}, {5, 5, 1, 0}, {0, 10, 1e-8, 2 * HK_AXIS_TICK_LIMIT},
               {0, 10, 1e-12, 2 * HK_AXIS_TICK_LIMIT}};  // more than 2^32 ticks asked for
  for (const Case &c : cases) {
    // Made anew for each case, so that every case has to bring its own report. The scene is
    // shared, but each case writes all three source values.
    Console_Reports reports;
    s.source()->axis_minimum = c.minimum;
    s.source()->axis_maximum = c.maximum;
    s.source()->tick_increment = c.increment;
    s.pull();
    EXPECT_EQ(s.draw()->major_tick_points->count, c.points) << c.increment;
    EXPECT_GE(reports.count(), 1u) << c.increment;
  }
}

// ---- Grids ----

TEST(GridLayout, LinesFillTheFrameAndLeadingMinorLinesStayInside) {
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_X_Grid::HK_class_information));
  grid->source_part->HK_set_frame({{0, 0}, {100, 50}});
  auto *d = static_cast<HK_Grid_Draw *>(grid->draw_part);
  d->HK_pull_source_data();
  ASSERT_EQ(d->major_line_points->count, 22u);
  for (uint32_t i = 0; i < 11; ++i) {
    // One line per unit, 10 apart, from the bottom of the frame at 0 to its top at 50.
    EXPECT_FLOAT_EQ(d->major_line_points->elements[2 * i].x, 10 * i);
    EXPECT_FLOAT_EQ(d->major_line_points->elements[2 * i].y, 0);
    EXPECT_FLOAT_EQ(d->major_line_points->elements[2 * i + 1].y, 50);
  }
  // Minor lines are laid out while painting: record the runs.
  auto *source = static_cast<HK_Grid_Source *>(grid->source_part);
  // The major lines now stand at x = 5 and x = 15. Four minor lines split the interval of 10 into
  // five parts of 2, which gives 7, 9, 11 and 13 between them, and 3 and 1 going back from 5.
  source->first_grid_line = 0.5;
  source->last_grid_line = 1.5;
  d->minor_line_count = 4;
  d->HK_pull_source_data();
  ZQ_Ref<Segment_Capture> c(static_cast<Segment_Capture *>((new Segment_Capture)->KOF_init()));
  d->HK_draw_minor_lines(c.get());
  // Leading run 1, 3 (-3 and -1 lie outside), then 4 between 5 and 15;
  // none after 15: the gap is wider than an interval.
  const std::vector<float> expected = {1, 3, 7, 9, 11, 13};
  EXPECT_EQ(c->xs, expected);
}

TEST(GridLayout, HorizontalLinesRunRightToLeft) {
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_Y_Grid::HK_class_information));
  grid->source_part->HK_set_frame({{0, 0}, {100, 50}});
  auto *d = static_cast<HK_Grid_Draw *>(grid->draw_part);
  d->HK_pull_source_data();
  ASSERT_EQ(d->major_line_points->count, 22u);
  // Elements 2 and 3 are the second line, at value 1: y = 50 / 10 = 5. It starts at the right
  // edge, x = 100, and ends at 0, which matters to whatever follows the line's direction, such as
  // a dash pattern.
  EXPECT_FLOAT_EQ(d->major_line_points->elements[2].x, 100);
  EXPECT_FLOAT_EQ(d->major_line_points->elements[2].y, 5);
  EXPECT_FLOAT_EQ(d->major_line_points->elements[3].x, 0);
}

TEST(GridEdit, HighlightWhitensAndRestoresAndAClickNeverHits) {
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_X_Grid::HK_class_information));
  grid->source_part->HK_set_frame({{0, 0}, {100, 50}});
  grid->draw_part->HK_pull_source_data();
  auto *d = static_cast<HK_Grid_Draw *>(grid->draw_part);
  auto *edit = dynamic_cast<HK_Linear_Grid_Edit *>(grid->edit_part);
  ASSERT_NE(edit, nullptr);
  const KOT_Color_Record red = {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1};
  // Red has 0 in component_2 and white has 1, so this one component tells the two states apart
  // below.
  HK_set_color_record(d->major_line_style->stroke_color, red);
  const KOT_Color_Record minor = HK_color_record(d->minor_line_style->stroke_color);
  // The answer is 1 when the call changes the colours. State 4 puts on the highlight, and state 2
  // below takes it off.
  EXPECT_EQ(edit->HK_set_highlight(4), 1);
  EXPECT_EQ(HK_color_record(d->major_line_style->stroke_color).component_2, 1);  // white
  EXPECT_EQ(HK_color_record(d->minor_line_style->stroke_color).component_3, 1);
  // While highlighted the archive keeps the colours from before.
  const std::string archive = encoded(edit);
  EXPECT_NE(archive.find("saved_major_line_color"), std::string::npos);
  EXPECT_EQ(edit->HK_set_highlight(2), 1);
  const KOT_Color_Record back = HK_color_record(d->major_line_style->stroke_color);
  EXPECT_TRUE(HK_color_records_equal(&back, &red));
  const KOT_Color_Record back_minor = HK_color_record(d->minor_line_style->stroke_color);
  EXPECT_TRUE(HK_color_records_equal(&back_minor, &minor));
  // Style 0 changes nothing.
  edit->highlight_style = HK_HIGHLIGHT_OFF;
  EXPECT_EQ(edit->HK_set_highlight(4), 0);
  EXPECT_EQ(HK_color_record(d->major_line_style->stroke_color).component_2, 0);
  // On a line or anywhere else: no hit.
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  // The point lies right on the major line at x = 10, halfway up the frame, so a test by geometry
  // would report a hit.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{10, 25});
  // Set beforehand to show that the hit test clears the mark and does not merely leave it alone.
  edit->was_hit = 1;
  EXPECT_EQ(edit->KOT_hit_test(h.get()), 0);
  EXPECT_EQ(edit->was_hit, 0);
  // No control part: its class name names no class.
  EXPECT_EQ(HK_X_Grid::HK_class_information()->classes[8], nullptr);
}

TEST(GridEdit, KindsDescribeTheirToolsAndTheCreationToolSelects) {
  struct Row {
    HK_Kind_Descriptor *descriptor;
    const char *title, *image, *help;
  } rows[] = {
      {HK_Linear_Grid_Edit::HK_kind_descriptor(), "Linear Grid", "HKA_Linear_Grid", "Graphs/LinearGrid/index.html"},
      {HK_Log_Grid_Edit::HK_kind_descriptor(), "Log Grid", "HKA_Log_Grid", "Graphs/LogGrid/index.html"},
      {HK_Date_Grid_Edit::HK_kind_descriptor(), "Grid", "HKA_Date_Grid", "Graphs/DateGrid/index.html"},
      {HK_Angle_Grid_Edit::HK_kind_descriptor(), "Linear Grid", "HKA_Theta_Grid", "Graphs/PolarAxes/index.html"}};
  for (const Row &r : rows) {
    ASSERT_NE(r.descriptor, nullptr) << r.image;
    // The first identifier of a descriptor is the title. It is not unique, since the linear and
    // the angle grid share one, so the image name is what tells these rows apart.
    EXPECT_EQ(r.descriptor->HK_identifier_at(0)->KOF_utf8_value(), r.title);
    EXPECT_EQ(KOF_text(r.descriptor->selection_image_name), r.image);
    EXPECT_EQ(KOF_text(r.descriptor->help_page_path), r.help);
  }
  const int32_t saved = KOT_run_mode();
  KOT_set_run_mode(1);
  // Called for its effect: the kind's record is built on first use, and this makes sure it exists
  // before the creation tool is given the class.
  HK_Y_Grid::HK_class_information();
  ZQ_Ref<ZQ_Root> made(HK_Linear_Grid_Edit::HK_new_graphic_of_kind_variant_parent(HK_Y_Grid::KOF_class_record(), 0,
                                                                                   nullptr));
  KOT_set_run_mode(saved);
  auto *grid = dynamic_cast<KOT_Graphic_Master *>(made.get());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->edit_part, nullptr);
  // A graphic made by the tool arrives selected, open for editing and inspectable, with no further
  // call needed.
  EXPECT_EQ(grid->edit_part->is_selected, 1);
  EXPECT_EQ(grid->edit_part->is_being_edited, 1);
  EXPECT_EQ(grid->edit_part->is_inspectable, 1);
}

TEST(AxisPainting, DepthLinesLeaveEachTickAlongTheDepthAngle) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{10, 10}, {100, 60}});
  s.pull();
  auto *style = static_cast<HK_Graphic_Style_Attributes *>(s.draw()->attributes);
  ZQ_Ref<Segment_Capture> c(static_cast<Segment_Capture *>((new Segment_Capture)->KOF_init()));
  // Culling is switched off so that all depth lines reach the capture, whatever part of the
  // drawing is in view.
  c->culling = 0;
  // The first drawing, without extrusion, must add no depth lines. This shows that the points
  // checked below come from the two flags set next.
  s.draw()->HK_draw_in_context(c.get());
  EXPECT_TRUE(c->culled.empty());
  style->does_draw_extrusion = style->does_draw_extrusion_edge = 1;
  s.draw()->HK_draw_in_context(c.get());
  ASSERT_EQ(c->culled.size(), 22u);
  // Points 2 and 3 are the depth line of tick 1. It starts on the axis line at (10 + 9, 10) and is
  // 10 long at an angle of pi / 6, so it ends at about (27.66, 15).
  EXPECT_FLOAT_EQ(c->culled[2].x, 19);
  EXPECT_FLOAT_EQ(c->culled[2].y, 10);
  EXPECT_NEAR(c->culled[3].x, 19 + 10 * std::cos(M_PI / 6), 1e-4);
  EXPECT_NEAR(c->culled[3].y, 15, 1e-4);
}

TEST(AxisPainting, AxisAndGridPaintThroughTheCairoContext) {
  Axis_Scene s(&HK_X_Axis::HK_class_information, {{10, 10}, {100, 60}});
  s.pull();
  ZQ_Ref<KOT_Graphic_Master> grid(new_of_kind(&HK_X_Grid::HK_class_information));
  grid->source_part->HK_set_frame({{10, 10}, {100, 60}});
  grid->draw_part->HK_pull_source_data();
  cairo_surface_t *surface = ZQP_pixel_surface_create(120, 80);
  {
    ZQ_Ref<HK_CG_Drawing_Context> c(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 120, 80));
    grid->draw_part->HK_draw_in_context(c.get());
    s.draw()->HK_draw_in_context(c.get());
  }
  // Cairo may still hold drawing back, so the surface has to be flushed before its pixels are read
  // directly.
  cairo_surface_flush(surface);
  ZQP_Bitmap bitmap;
  ZQP_pixel_surface_read(surface, &bitmap);
  uint32_t painted = 0;
  // This counts bytes that are not zero, not pixels. The bound below is loose because the exact
  // number depends on the fonts and the antialiasing.
  for (uint8_t byte : bitmap.pixels) painted += byte != 0;
  ZQP_surface_destroy(surface);
  EXPECT_GT(painted, 200u);
}

// ---- Autoscaler ----

struct Scaler_Scene {
  ZQ_Ref<KOT_Graphic_Master> axis{new_of_kind(&HK_X_Axis::HK_class_information)};
  ZQ_Ref<KOT_Graphic_Master> grid{new_of_kind(&HK_X_Grid::HK_class_information)};
  // The scaler is made from the axis, so it must stay declared after it. As the last of the three
  // it is also destroyed first, while the axis and grid it points to still exist.
  ZQ_Ref<HK_Linear_Axis_Autoscaler> scaler{(new HK_Linear_Axis_Autoscaler)->init_HK_with_axis(axis.get())};
  Scaler_Scene() {
    HK_axis_draw_of(axis.get())->tick_label_formatter =
        (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(axis.get());
    scaler->autoscaled_grid = grid.get();
    // A range no case produces, so that each pass writes.
    source()->axis_minimum = -1234;
  }
  HK_Axis_Source *source() const { return HK_axis_source_of(axis.get()); }
  HK_Grid_Source *grid_source() const { return static_cast<HK_Grid_Source *>(grid->source_part); }
  // Answers 1 when the pass wrote a new range to the axis and 0 when it left the axis alone, be it
  // unchanged, switched off or refused.
  uint8_t run(double low, double high) {
    scaler->data_minimum = low;
    scaler->data_maximum = high;
    return scaler->HK_perform_autoscale();
  }
};

TEST(LinearAutoscaler, ComputedRangesRoundTheData) {
  struct Case {
    double low, high;
    uint32_t sign;
    uint8_t inside;
    double minimum, maximum, first, last, increment;
    // 0 to 3.7 grows to 0 to 4 in steps of 0.5. Sign type 3 makes the range symmetric, so -1 to 3
    // becomes -3 to 3. With ticks kept inside the data, 0.5 to 9.5 still gets an axis from 0 to
    // 10, but ticks from 1 to 9. Under sign type 1 the negative data -5 to -2 gives a small range
    // above 0 instead of an empty one.
    uint32_t minor;
  } cases[] = {
      {0, 10, 0, 0, 0, 10, 0, 10, 1, 0},       {0, 3.7, 0, 0, 0, 4, 0, 4, 0.5, 4},
      {0, 0.02, 0, 0, 0, 0.02, 0, 0.02, 0.002, 3}, {0, 55, 0, 0, 0, 60, 0, 60, 10, 0},
      {2.5, 7.3, 0, 0, 2, 8, 2, 8, 1, 0},      {-1, 3, 3, 0, -3, 3, -3, 3, 1, 0},
      {0.5, 9.5, 0, 1, 0, 10, 1, 9, 1, 0},     {-5, -2, 1, 0, 0, 0.001, 0, 0.001, 0.0002, 3},
  };
  for (const Case &c : cases) {
    linear_axes_test::Scaler_Scene s;
    s.scaler->autoscale_sign_type = c.sign;
    s.scaler->does_keep_ticks_inside_data = c.inside;
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    ASSERT_EQ(s.run(c.low, c.high), 1);
    HK_Axis_Source *a = s.source();
    EXPECT_NEAR(a->axis_minimum, c.minimum, 1e-12);
    EXPECT_NEAR(a->axis_maximum, c.maximum, 1e-12);
    EXPECT_NEAR(a->first_tick, c.first, 1e-12);
    EXPECT_NEAR(a->last_tick, c.last, 1e-12);
    EXPECT_NEAR(a->tick_increment, c.increment, 1e-12);
    EXPECT_EQ(HK_axis_draw_of(s.axis.get())->minor_tick_count, c.minor);
    // The grid follows.
    EXPECT_EQ(s.grid_source()->axis_maximum, a->axis_maximum);
    EXPECT_EQ(s.grid_source()->grid_line_increment, a->tick_increment);
    auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(s.axis.get())->tick_label_formatter);
    EXPECT_EQ(f->numeric_accuracy, 12u);
    EXPECT_EQ(f->label_style, 1u);
  }
}

// A minimum increment in force is never subdivided, also where the nominal
// increment equals it: categories 1, 2, 3 (each half a category wide on
// either side) are labelled only at whole categories. Without the minimum
// increment, or with one below the nominal increment, the range is
// subdivided as before.
TEST(LinearAutoscaler, AMinimumIncrementInForceIsNotSubdivided) {
  struct Case {
    double low, high;
    uint8_t uses_minimum;
    double minimum_increment;
    double first, last, increment;
  } cases[] = {
      {0.5, 3.5, 1, 1, 1, 3, 1},    // 3 categories: E = 1 equals the minimum
      {0.5, 4.5, 1, 1, 1, 4, 1},    // 4
      {0.5, 5.5, 1, 1, 1, 5, 1},    // 5
      {0.5, 2.5, 1, 1, 1, 2, 1},    // 2
      {0.5, 3.5, 1, 2, 2, 2, 2},    // the minimum above E: as before
      {0.5, 3.5, 0, 1, 0.5, 3.5, 0.5},  // no minimum: halves
      {0.5, 3.5, 1, 0.1, 0.5, 3.5, 0.5},  // a minimum below E: halves
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high) + " minimum " +
                 std::to_string(c.minimum_increment) + (c.uses_minimum ? " in force" : " off"));
    Scaler_Scene s;
    // Needed for the expected ticks: it keeps them within the data, so the first is at 1 or 0.5
    // and not at the rounded start of the axis.
    s.scaler->does_keep_ticks_inside_data = 1;
    s.scaler->does_use_minimum_increment = c.uses_minimum;
    s.scaler->minimum_increment = c.minimum_increment;
    ASSERT_EQ(s.run(c.low, c.high), 1);
    HK_Axis_Source *a = s.source();
    EXPECT_NEAR(a->tick_increment, c.increment, 1e-12);
    EXPECT_NEAR(a->first_tick, c.first, 1e-12);
    EXPECT_NEAR(a->last_tick, c.last, 1e-12);
  }
}

TEST(LinearAutoscaler, SecondPassForceModesAndUnusableData) {
  Scaler_Scene s;
  EXPECT_EQ(s.scaler->autoscale_mode, HK_AUTOSCALE_AUTOMATIC);
  ASSERT_EQ(s.run(0, 3.7), 1);
  // A tick changed by hand is the probe: a second pass over the same data answers 0 and must leave
  // the 99 in place.
  s.source()->first_tick = 99;
  EXPECT_EQ(s.run(0, 3.7), 0);
  EXPECT_EQ(s.source()->first_tick, 99);
  // Forcing makes the pass write even though the range is the same, which puts the first tick back
  // to 0. The flag clears itself, so it works for one pass.
  s.scaler->force_autoscale = 1;
  EXPECT_EQ(s.run(0, 3.7), 1);
  EXPECT_EQ(s.source()->first_tick, 0);
  EXPECT_EQ(s.scaler->force_autoscale, 0);

  Console_Reports reports;
  // Data that is not finite is passed over without a report. The mode that is off is just as
  // quiet, while the custom mode answers 0 and reports.
  EXPECT_EQ(s.run(NAN, 3), 0);
  EXPECT_EQ(s.run(0, INFINITY), 0);
  EXPECT_EQ(reports.count(), 0u);
  s.scaler->autoscale_mode = HK_AUTOSCALE_OFF;
  EXPECT_EQ(s.run(0, 50), 0);
  s.scaler->autoscale_mode = HK_AUTOSCALE_CUSTOM;
  EXPECT_EQ(s.run(0, 50), 0);
  EXPECT_EQ(reports.count(), 1u);
  // More than 200 increments: the trap, nothing written.
  s.scaler->autoscale_mode = HK_AUTOSCALE_AUTOMATIC;
  s.scaler->does_use_maximum_increment = 1;
  // A maximum increment of 0.001 over 0 to 50 would need 50000 steps. The axis keeps the 4 from
  // the first pass, so the refusal comes before anything is written.
  s.scaler->maximum_increment = 0.001;
  EXPECT_EQ(s.run(0, 50), 0);
  EXPECT_EQ(s.source()->axis_maximum, 4);
}

TEST(LinearAutoscaler, TableModesPickTheirEntry) {
  Scaler_Scene s;
  s.scaler->autoscale_mode = HK_AUTOSCALE_FIRST_COVERING_PRESET;
  // The entry found has to cover both ends of the data: -3 to 40 lies within -100 to 100, which
  // comes with steps of 20.
  ASSERT_EQ(s.run(-3, 40), 1);
  EXPECT_EQ(s.source()->axis_minimum, -100);
  EXPECT_EQ(s.source()->axis_maximum, 100);
  EXPECT_EQ(s.source()->tick_increment, 20);
  auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(s.axis.get())->tick_label_formatter);
  EXPECT_EQ(f->label_style, 0u);
  EXPECT_EQ(f->numeric_accuracy, 0u);
  EXPECT_EQ(s.run(-3, 40), 0);  // unchanged

  s.scaler->autoscale_mode = HK_AUTOSCALE_PRESET;
  // In this mode the index picks the entry and the data is not fitted: the axis gets 0 to 1
  // although the data reaches 40.
  s.scaler->table_index = 7;
  s.scaler->autoscale_sign_type = HK_AUTOSCALE_NOT_NEGATIVE;
  ASSERT_EQ(s.run(-3, 40), 1);
  EXPECT_EQ(s.source()->axis_minimum, 0);
  EXPECT_EQ(s.source()->axis_maximum, 1);
  EXPECT_EQ(f->numeric_accuracy, 1u);
  EXPECT_EQ(s.grid_source()->last_grid_line, 1);
  Console_Reports reports;
  // An index past the table must not be read. The pass answers 0 and reports once.
  s.scaler->table_index = 16;
  EXPECT_EQ(s.run(-3, 40), 0);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(LinearAutoscaler, ArchivesOnlyChangedSettings) {
  Scaler_Scene s;
  // A scaler with its defaults does not write this key, so finding 2.5 after the round trip below
  // means that it was archived because it changed.
  EXPECT_EQ(encoded(s.scaler.get()).find("gap_maximum"), std::string::npos);
  s.scaler->gap_maximum = 2.5;
  s.scaler->does_keep_ticks_inside_data = 1;
  ZQ_Ref<HK_Linear_Axis_Autoscaler> back((new HK_Linear_Axis_Autoscaler)->init_HK_with_axis(s.axis.get()));
  decode_into(encoded(s.scaler.get()), back.get());
  EXPECT_EQ(back->gap_maximum, 2.5);
  EXPECT_EQ(back->does_keep_ticks_inside_data, 1);
  EXPECT_EQ(back->autoscale_mode, HK_AUTOSCALE_AUTOMATIC);
}

TEST(LinearAxes, ValueTransformArchivesOnlyWhatDiffers) {
  ZQ_Ref<KOT_Graphic_Master> axis(new_of_kind(&HK_X_Axis::HK_class_information));
  auto *d = static_cast<HK_X_Axis_Draw *>(axis->draw_part);
  EXPECT_EQ(encoded(d).find("transform_"), std::string::npos);
  // The slope is 2, while the intercept and the threshold type keep their defaults. The slope is
  // the one part expected in the archive.
  d->set_HK_value_transform({2, 0, 0});
  const std::string archive = encoded(d);
  EXPECT_NE(archive.find("transform_slope"), std::string::npos);
  EXPECT_EQ(archive.find("transform_intercept"), std::string::npos);
  ZQ_Ref<KOT_Graphic_Master> other(new_of_kind(&HK_X_Axis::HK_class_information));
  auto *o = static_cast<HK_X_Axis_Draw *>(other->draw_part);
  // All three parts differ from the archived object. After decoding, the slope is 2 from the
  // archive, while 3 and 1 stay because their keys are missing.
  o->value_transform = {1, 3, 1};
  decode_into(archive, o);
  EXPECT_EQ(o->value_transform.m, 2);
  EXPECT_EQ(o->value_transform.b, 3);
  EXPECT_EQ(o->value_transform.threshold_minimum_type, 1);
  // Scaled data: 2 × v before rounding.
  Scaler_Scene s;
  // The scaler applies the axis's transform to the data first: 0 to 5 becomes 0 to 10, and the
  // maximum is the transformed 10, not 5.
  static_cast<HK_X_Axis_Draw *>(s.axis->draw_part)->value_transform = {2, 0, 0};
  ASSERT_EQ(s.run(0, 5), 1);
  EXPECT_EQ(s.source()->axis_maximum, 10);
  EXPECT_EQ(HK_X_Axis::HK_class_information()->classes[8], nullptr);
}

// Templates name the autoscaler and formatter by class; both come up
// initialised from their names alone.
TEST(LinearAxes, AutoscalerAndNumberFormatterAreMadeByClassName) {
  ZQ_Ref<KOT_Graphic_Master> axis(new_of_kind(&HK_Y_Axis::HK_class_information));
  Console_Reports reports;
  ZQ_Class *scaler_class = KOF_class_from_name("HK_Linear_Axis_Autoscaler");
  ZQ_Class *formatter_class = KOF_class_from_name("HK_Number_Tick_Label_Formatter");
  ASSERT_NE(scaler_class, nullptr);
  ASSERT_NE(formatter_class, nullptr);
  // Allocation and initialisation are separate steps when a class is known by name. The ZQ_Ref
  // takes the object that the init method returns, after the null checks.
  auto *scaler = dynamic_cast<HK_Linear_Axis_Autoscaler *>(scaler_class->KOF_alloc());
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(formatter_class->KOF_alloc());
  ASSERT_NE(scaler, nullptr);
  ASSERT_NE(numbers, nullptr);
  ZQ_Ref<HK_Linear_Axis_Autoscaler> held_scaler(scaler->init_HK_with_axis(axis.get()));
  ZQ_Ref<HK_Number_Tick_Label_Formatter> held_numbers(numbers->init_HK_with_axis(axis.get()));
  EXPECT_EQ(held_scaler->served_axis, axis.get());
  EXPECT_EQ(held_scaler->autoscale_mode, HK_AUTOSCALE_AUTOMATIC);
  EXPECT_EQ(held_numbers->label_map_type, HK_LABEL_MAP_VALUE);
  EXPECT_EQ(reports.count(), 0u);
}

}  // namespace linear_axes_test

// Leading and trailing skips move the first and last tick inward by whole
// increments, also when the range comes out as the axis already has it.
TEST(LinearAutoscaler, TickSkipsApplyOnAnAxisWithTheSameRange) {
  const struct {
    // The range 0 to 10 has steps of 1, so skipping 1 in front and 2 at the end gives ticks from 1
    // to 8, while the axis itself still runs from 0 to 10.
    uint32_t leading, trailing;
    double first, last;
  } cases[] = {{1, 2, 1, 8}, {0, 0, 0, 10}, {3, 0, 3, 10}};
  for (const auto &c : cases) {
    linear_axes_test::Scaler_Scene s;
    // Replaces the odd minimum that the scene sets on purpose. The axis now has the range the pass
    // will compute, so a comparison of ranges alone would find nothing to do.
    s.source()->axis_minimum = 0;  // the range the data gives
    s.source()->axis_maximum = 10;
    auto *f = static_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(s.axis.get())->tick_label_formatter);
    // Values that the pass does not write, so 12 and 1 afterwards prove that the formatter was
    // updated although the range stayed the same.
    f->numeric_accuracy = 3;
    f->label_style = 0;
    s.scaler->leading_tick_skip = c.leading;
    s.scaler->trailing_tick_skip = c.trailing;
    SCOPED_TRACE(std::to_string(c.leading) + " " + std::to_string(c.trailing));
    ASSERT_EQ(s.run(0, 10), 1);
    EXPECT_EQ(s.source()->axis_minimum, 0);
    EXPECT_EQ(s.source()->axis_maximum, 10);
    EXPECT_EQ(s.source()->first_tick, c.first);
    EXPECT_EQ(s.source()->last_tick, c.last);
    EXPECT_EQ(s.grid_source()->first_grid_line, c.first);
    EXPECT_EQ(s.grid_source()->last_grid_line, c.last);
    EXPECT_EQ(f->numeric_accuracy, 12u);
    EXPECT_EQ(f->label_style, 1u);
    // Nothing changed since: the next pass leaves the axis alone.
    EXPECT_EQ(s.run(0, 10), 0);
    // Other skips on the same range apply again.
    s.scaler->trailing_tick_skip = c.trailing + 1;
    ASSERT_EQ(s.run(0, 10), 1);
    EXPECT_EQ(s.source()->last_tick, c.last - 1);
  }
}

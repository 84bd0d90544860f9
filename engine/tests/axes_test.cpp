// Axes and grids: the axis record's archive, the autoscaler and formatter
// bases, the axis edit part (hits through title and labels, highlight,
// focus band), the grid record and its decoding fix-up. An axis kind
// double below lays the ticks, labels and title out along a horizontal
// axis, as the real kinds do.
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_class_makers.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace axes_test {

// A horizontal axis kind: ticks below the line, one label centred under
// each tick end, the title centred under the labels.
class ZQT_Horizontal_Axis_Draw : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(ZQT_Horizontal_Axis_Draw)
  int minor_tick_draws = 0;

  // Maps a value linearly from the axis limits onto the line between the start and end points.
  // With limits 0 and 10 and a line from 20 to 220, the value 4 lands at 20 + 0.4 * 200 = 100. The
  // limits must differ, since their difference is the divisor.
  double x_of(double value) {
    HK_Axis_Source *s = HK_axis_source_of(master);
    const double span = s->axis_maximum - s->axis_minimum;
    return axis_start_point.x + (value - s->axis_minimum) / span * (axis_end_point.x - axis_start_point.x);
  }
  // Puts a label, or the title, centred on center_x with its upper edge at top. The first pull
  // brings the reference bounds up to date, so that the width and height read below belong to the
  // current text; only then can the frame be worked out from them.
  void place(KOT_Graphic_Master *label, double center_x, double top) {
    label->draw_part->HK_pull_source_data();
    auto *d = static_cast<HK_Graphic_Draw *>(label->draw_part);
    d->coordinate_mapping = coordinate_mapping;
    const KOT_Rectangle r = label->bounds_part->bounds.reference;
    const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
    // The y axis grows upwards, so the frame hangs down from top. A label 20 wide and 10 high,
    // placed at 100 under 93, gets the frame 90 to 110 by 83 to 93.
    label->source_part->HK_set_frame(KOT_Rectangle{{center_x - w / 2, top - h}, {center_x + w / 2, top}});
    // The frame was changed on the source part, so the draw part has to pull once more before its
    // bounds are read by the title layout or a hit test.
    label->draw_part->HK_pull_source_data();
  }
  // Writes two points for each tick, the outer end below the line first and the point on the line
  // second. Six ticks therefore give twelve points, a number the selector test relies on.
  void HK_layout_major_ticks() override {
    HK_Axis_Source *s = HK_axis_source_of(master);
    // Emptying the array first makes a repeated layout replace the old ticks; without it each pull
    // would append another set.
    major_tick_points->count = 0;
    for (uint32_t i = 0, n = s->HK_tick_count(); i < n; ++i) {
      const float x = static_cast<float>(x_of(s->HK_tick_value_at(i)));
      KOG_float_point_array_append(major_tick_points, KOG_Float_Point{x, axis_start_point.y - major_tick_length});
      KOG_float_point_array_append(major_tick_points, KOG_Float_Point{x, axis_start_point.y});
    }
  }
  // Lets match_tick_labels bring the label list in step with the tick count, then places the
  // labels under the outer tick ends with tick_label_gap between. The loop runs to the number that
  // call answers, not to the tick count, so that the index stays within the labels it reported.
  void HK_layout_tick_labels() override {
    HK_Axis_Source *s = HK_axis_source_of(master);
    const uint32_t n = match_tick_labels(s->HK_tick_count());
    for (uint32_t i = 0; i < n; ++i)
      place(tick_label_graphics->HK_graphic_at_index(i), x_of(s->HK_tick_value_at(i)),
            axis_start_point.y - major_tick_length - tick_label_gap);
  }
  // Stands the title title_gap below the lowest label, or below the tick ends when there are no
  // labels. It reads the labels' union rectangle, so the labels have to be placed before this step
  // runs.
  void HK_layout_title() override {
    // The labels may just have been moved by place(), so their union is worked out afresh before
    // it is read.
    tick_label_graphics->HK_recompute_bounds();
    const double top = tick_label_graphics->get_HK_graphic_count()
                           ? tick_label_graphics->get_HK_union_reference_rect().minimum.y - title_gap
                           : axis_start_point.y - major_tick_length - title_gap;
    place(title_graphic, (axis_start_point.x + axis_end_point.x) / 2, top);
  }
  // Draws nothing and only counts, so a test can tell whether the pass was entered at all. The
  // count is per pass, not per tick.
  void HK_draw_minor_ticks(ZQ_Root *) override { ++minor_tick_draws; }
};
ZQ_DEFINE_CLASS(ZQT_Horizontal_Axis_Draw, HK_Axis_Draw, {}, {})

// A grid kind that counts its minor-line passes.
class ZQT_Counting_Grid_Draw : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(ZQT_Counting_Grid_Draw)
  int minor_line_draws = 0;
  // As with the axis double, one call means one pass over the minor lines, whatever their count.
  void HK_draw_minor_lines(ZQ_Root *) override { ++minor_line_draws; }
};
ZQ_DEFINE_CLASS(ZQT_Counting_Grid_Draw, HK_Grid_Draw, {}, {})

HK_Class_Information *horizontal_axis_record() {
  // Each entry pairs a class name with its length in characters, as "HK_Axis" with 7, so a renamed
  // class needs a new number too. The position in the table decides the part: graphic, source,
  // draw, and edit at index 7. Null entries name no class for their position.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Axis", 7},      {"HK_Axis_Source", 14}, {"ZQT_Horizontal_Axis_Draw", 24}, {nullptr, 0},
      {nullptr, 0},        {nullptr, 0},           {nullptr, 0},                     {"HK_Axis_Edit", 12},
      {nullptr, 0},        {nullptr, 0},           {nullptr, 0}};
  // Made on the first call and kept for the whole process, so the scenes share one record. The
  // name table is static as well and lives at least as long.
  static HK_Class_Information *information = HK_new_engine_class_information(table);
  return information;
}

// Data and view rectangles are equal, so lengths keep their size and the tests can compare page
// coordinates directly. Both rectangles are set before the maps are updated from them. The caller
// owns the answer.
HK_Page_Point_Mapping *identity_mapping() {
  auto *mapping = static_cast<HK_Page_Point_Mapping *>((new HK_Page_Point_Mapping)->KOF_init());
  mapping->HK_set_data_rect({{0, 0}, {300, 300}});
  mapping->HK_set_view_rect({{0, 0}, {300, 300}});
  mapping->HK_update_maps();
  return mapping;
}

// A type of 0 gives the text dictionary and any other value the binary one. The option record is
// zeroed before the three fields are set, so the rest of the options stay at 0. The caller owns
// the coder.
KOT_Dictionary_Coder *new_coder(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = 2;
  // Both branches are cast to the base class because a conditional expression needs one common
  // type, and the two coder classes are siblings.
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// Uses a new coder for each archive, so nothing carries over from an earlier one. The answer is a
// std::string of its own and outlives the coder, which is released on return.
std::string encoded(uint32_t type, ZQ_Root *object) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder(type));
  coder->KOT_encode_root_object(object);
  return KOF_text(coder->get_KOT_encoding());
}

// Decodes the archive into `object` (the same class), answering whether
// it was decoded in place.
bool decode_into(uint32_t type, const std::string &archive, ZQ_Root *object) {
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder(type));
  ZQ_Ref<KOF_String> bytes(KOF_new_string(archive));
  // Decoding in place answers this same object, and the answer is released below. The extra
  // reference taken here pays for that release; without it the caller's own reference would be
  // used up.
  object->KOF_retain();
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(object, bytes.get());
  if (decoded) decoded->KOF_release();
  // Only addresses are compared, so it does not matter that the answer has already been released.
  // For a real object, both a null answer and a newly made one give false.
  return decoded == object;
}

// A font pool with the interface fonts for the labels (unless the shared
// one has them), put back as it was at the end.
struct Font_Cover_Scope {
  // Read by the member initializer, which runs before the constructor body can install another
  // cover.
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  // Holds the facility whose font cover is installed for as long as the scope lasts. Members are
  // destroyed after the destructor body, so the old cover is back in place before this reference
  // is dropped.
  ZQ_Ref<KOT_User_Facility> facility;
  Font_Cover_Scope() {
    // With a usable shared cover the facility stays empty, and the destructor merely sets the same
    // cover again.
    if (saved && saved->get_KOT_default_font()) return;
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    // The resources are prepared before font_cover is taken from the facility and made the
    // default.
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  }
  ~Font_Cover_Scope() { KOT_Font_Cover::set_KOT_default_cover(saved); }
};

// One axis with all it needs to be laid out. The order of the members matters: run mode and fonts
// are in place before the axis is made, and destruction goes the other way, so the axis goes
// before the mapping that its draw part points to, then the fonts, then the run mode.
struct Axis_Scene {
  Run_Mode_Scope run_mode{1};
  Font_Cover_Scope fonts;
  ZQ_Ref<HK_Page_Point_Mapping> mapping{identity_mapping()};
  ZQ_Ref<KOT_Graphic_Master> axis;

  // Pass false for an axis that is to be decoded into. It then starts without a formatter, so one
  // found afterwards must have come from the archive.
  explicit Axis_Scene(bool with_formatter = true) {
    axis = ZQ_Ref<KOT_Graphic_Master>(horizontal_axis_record()->HK_new_graphic_with_parent(nullptr));
    // Handed over as a plain pointer; the scene's own reference keeps the mapping alive while the
    // axis is in use.
    draw()->coordinate_mapping = mapping.get();
    // The line is 200 long at height 100. Over a range of 0 to 10 that is 20 per unit, so ticks
    // two units apart stand 40 apart, at 20, 60 and so on up to 220.
    draw()->axis_start_point = {20, 100};
    draw()->axis_end_point = {220, 100};
    source()->tick_increment = 2;  // ticks 0, 2, ..., 10
    if (with_formatter)
      draw()->tick_label_formatter = (new HK_Tick_Label_Formatter)->init_HK_with_axis(axis.get());
  }
  // The unchecked cast holds because horizontal_axis_record() names this class for the draw part.
  // The same goes for edit() below, whose part exists because the scene runs in mode 1.
  ZQT_Horizontal_Axis_Draw *draw() const { return static_cast<ZQT_Horizontal_Axis_Draw *>(axis->draw_part); }
  HK_Axis_Source *source() const { return HK_axis_source_of(axis.get()); }
  HK_Axis_Edit *edit() const { return static_cast<HK_Axis_Edit *>(axis->edit_part); }
  uint32_t label_count() const { return draw()->tick_label_graphics->get_HK_graphic_count(); }
  // The index must be below label_count(), which is 0 until the axis has been laid out for the
  // first time.
  KOT_Graphic_Master *label(uint32_t i) const { return draw()->tick_label_graphics->HK_graphic_at_index(i); }
  // Takes the midpoint of the frame, so a frame from (10, 20) to (30, 40) gives (20, 30). The
  // tests use it to aim a hit at a label or the title.
  KOT_Point center_of(KOT_Graphic_Master *g) const {
    const KOT_Rectangle r = g->bounds_part->bounds.frame;
    return {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  }
  // Each query gets a new context, so only the edit part carries anything from one hit to the
  // next. Besides the answer, 1 for a hit and 0 for a miss, the call leaves its details in the
  // edit part's hit_child and hit_label_index.
  uint8_t hit_at(double x, double y) const {
    ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{x, y});
    return edit()->KOT_hit_test(h.get());
  }
};

bool same_color(const KOT_Color_Record &a, const KOT_Color_Record &b) {
  return HK_color_records_equal(&a, &b);
}

// The four numbers after the model are red, green, blue and opacity, read elsewhere as component_1
// to component_4. Both colours are fully opaque.
constexpr KOT_Color_Record axes_red = {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1};
constexpr KOT_Color_Record axes_blue = {KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1};

}  // namespace axes_test

using namespace axes_test;

TEST(AxisRecord, LayoutMakesOneLabelPerTickWithTheFormattersTexts) {
  Axis_Scene s;
  // Has to be set before the pull, because the layout turns it into the label's does_draw flag.
  s.draw()->shows_first_label = 0;
  s.draw()->HK_pull_source_data();
  ASSERT_EQ(s.label_count(), 6u);  // 0, 2, ..., 10
  // Index 5 belongs to the last tick, 0 + 5 * 2 = 10.
  EXPECT_EQ(static_cast<HK_Label_Source *>(s.label(5)->source_part)->get_HK_text()->KOF_utf8_value(), "10");
  // The hidden label stays in the list with drawing turned off, so label indices keep matching
  // tick indices.
  EXPECT_EQ(s.label(0)->draw_part->does_draw, 0);
  EXPECT_EQ(s.label(1)->draw_part->does_draw, 1);
  // Fewer ticks release the surplus labels from the end.
  s.source()->last_tick = 4;
  s.draw()->HK_pull_source_data();
  // Ticks 0, 2 and 4 remain, so three of the six labels go.
  EXPECT_EQ(s.label_count(), 3u);
  // The frame takes in the labels and the title.
  const KOT_Rectangle g = s.axis->bounds_part->bounds.graphic;
  EXPECT_LE(g.minimum.y, s.draw()->title_graphic->bounds_part->bounds.graphic.minimum.y);
  // The first label is not drawn, and still counts.
  EXPECT_LE(g.minimum.x, s.label(0)->bounds_part->bounds.graphic.minimum.x);
  // A lying range makes no ticks, never more than the limit.
  s.source()->tick_increment = 0;
  // A step of 0 can never reach the last tick, so the count must be 0 and not the result of a
  // division by zero.
  EXPECT_EQ(s.source()->HK_tick_count(), 0u);
  // From 0 to 4 this step would need about 4e300 ticks, far beyond a uint32_t, so the count has to
  // be limited before it is converted.
  s.source()->tick_increment = 1e-300;
  EXPECT_EQ(s.source()->HK_tick_count(), HK_AXIS_TICK_LIMIT);
}

TEST(AxisRecord, TitleAlignmentAndAngleRules) {
  Axis_Scene s;
  for (uint32_t alignment : {0u, 1u, 4u, 99u}) {
    // The stored number is left as it is; only the effective alignment is expected to fall back to
    // centred, even for a value as far off as 99.
    s.draw()->title_alignment = alignment;
    EXPECT_EQ(s.draw()->HK_effective_title_alignment(), HK_TITLE_CENTERED) << alignment;
  }
  s.draw()->title_alignment = HK_TITLE_AT_END;
  EXPECT_EQ(s.draw()->HK_effective_title_alignment(), HK_TITLE_AT_END);
  // An angle this close to 0 counts as no rotation, while 0.5 below comes through unchanged.
  s.draw()->title_angle = 1e-13;
  EXPECT_EQ(s.draw()->HK_effective_title_angle(), 0);
  s.draw()->title_angle = 0.5;
  EXPECT_EQ(s.draw()->HK_effective_title_angle(), 0.5);
}

TEST(AxisRecord, KeysRoundTripInBothDictionariesAndDecodingDropsTheLabels) {
  Quiet_Log quiet;
  // Type 0 is the text dictionary and type 1 the binary one, as new_coder() takes them.
  for (uint32_t type : {0u, 1u}) {
    Axis_Scene s;
    ZQT_Horizontal_Axis_Draw *d = s.draw();
    d->minor_tick_count = 4;
    d->major_tick_length = 7.5f;
    d->tick_direction = HK_TICKS_INWARD;
    d->draws_minor_ticks = 1;
    d->shows_last_label = 0;
    d->label_anchor = 102;
    d->label_shift = 1.25;
    d->title_angle = 0.75;
    d->reserved_offset_two = 3;
    HK_set_color_record(d->major_tick_style->stroke_color, axes_red);
    d->HK_pull_source_data();
    const std::string archive = encoded(type, s.axis.get());
    // Keys are searched for as plain text, so this check is made on the text dictionary alone; the
    // binary one is covered by the values read back below.
    if (type == 0) {
      // Only values other than their defaults are written; the points always.
      for (const char *key : {"axis_minor_tick_count", "axis_major_tick_length", "axis_tick_direction",
                              "axis_label_anchor", "axis_title_angle", "axis_start_point", "axis_end_point",
                              "axis_tick_label_formatter", "axis_title_graphic"})
        EXPECT_NE(archive.find(key), std::string::npos) << key;
      for (const char *key : {"axis_tick_label_gap", "axis_placement", "axis_draws_line", "axis_label_angle",
                              "axis_autoscaler", "axis_reserved_factor"})
        EXPECT_EQ(archive.find(key), std::string::npos) << key;
    }
    Axis_Scene back(false);
    // Gives the target labels of its own first. Otherwise the later check that decoding leaves
    // none would pass without having tested anything.
    back.draw()->HK_pull_source_data();
    ASSERT_TRUE(decode_into(type, archive, back.axis.get())) << type;
    ZQT_Horizontal_Axis_Draw *b = back.draw();
    EXPECT_EQ(b->minor_tick_count, 4u);
    EXPECT_EQ(b->major_tick_length, 7.5f);
    // Compared as a bare number, which pins the stored value of HK_TICKS_INWARD and so the meaning
    // of existing archives.
    EXPECT_EQ(b->tick_direction, 1u);
    EXPECT_EQ(b->draws_minor_ticks, 1);
    EXPECT_EQ(b->shows_last_label, 0);
    EXPECT_EQ(b->label_anchor, 102u);
    EXPECT_EQ(b->label_shift, 1.25);
    EXPECT_EQ(b->title_angle, 0.75);
    EXPECT_EQ(b->reserved_offset_two, 3.0f);
    EXPECT_EQ(b->axis_start_point.x, 20.0f);
    EXPECT_EQ(b->axis_end_point.x, 220.0f);
    EXPECT_TRUE(same_color(b->major_tick_style->stroke_color->color, axes_red));
    ASSERT_NE(b->tick_label_formatter, nullptr);  // made from its archived class
    // The formatter must serve the axis it was decoded into, not the one that was archived.
    EXPECT_EQ(b->tick_label_formatter->served_axis, back.axis.get());
    EXPECT_EQ(back.label_count(), 0u);
    // Labels are rebuilt by the next layout: the decoded step of 2 gives six again.
    b->HK_pull_source_data();
    EXPECT_EQ(back.label_count(), 6u);
  }
}

TEST(AxisRecord, ArchivedCountsAndAnchorsOutOfRangeAreRefused) {
  Quiet_Log quiet;
  Axis_Scene s;
  // Neither value is checked when it is set or written, so both reach the archive and the refusal
  // has to come from the decoder.
  s.draw()->minor_tick_count = 20000;
  s.draw()->label_anchor = 57;
  const std::string archive = encoded(0, s.axis.get());
  Axis_Scene back;
  // Created after the encoding, so the count concerns the decoding alone.
  Console_Reports reports;
  ASSERT_TRUE(decode_into(0, archive, back.axis.get()));
  EXPECT_EQ(back.draw()->minor_tick_count, 0u);
  EXPECT_EQ(back.draw()->label_anchor, static_cast<uint32_t>(HK_LABEL_ANCHOR_MIDDLE));
  // One report for each refused value. The other keys are still read, since decoding in place
  // succeeded.
  EXPECT_EQ(reports.count(), 2u);
}

TEST(AxisRecord, AForeignClassUnderTheFormatterKeyIsDroppedWithAReport) {
  Quiet_Log quiet;
  Axis_Scene s;
  std::string archive = encoded(0, s.axis.get());
  const std::string name = "HK_Tick_Label_Formatter";
  const size_t at = archive.find(name);
  ASSERT_NE(at, std::string::npos);
  // Works because the text archive holds class names as readable text. Only the first occurrence
  // is changed, and the string closes up from 23 characters to 15.
  archive.replace(at, name.size(), "KOT_Color_Value");
  Axis_Scene back(false);
  Console_Reports reports;
  // A child of the wrong class costs only that child; the axis itself must still decode in place.
  ASSERT_TRUE(decode_into(0, archive, back.axis.get()));
  EXPECT_EQ(back.draw()->tick_label_formatter, nullptr);
  EXPECT_GE(reports.count(), 1u);
}

TEST(AxisCompanions, TheBaseAutoscalerReportsEachTimeAndAnswersNo) {
  Axis_Scene s;
  ZQ_Ref<HK_Axis_Autoscaler> scaler((new HK_Axis_Autoscaler)->init_HK_with_axis(s.axis.get()));
  EXPECT_EQ(scaler->served_axis, s.axis.get());
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const uint32_t before = console->message_count;
  // Start at 1, so the zeros checked below can only come from the two calls.
  uint8_t answers[2] = {1, 1};
  std::string err;
  // The message may go to either stream, so both are captured, one inside the other, and the text
  // is searched for in the two joined together.
  const std::string out = stdout_of([&] {
    err = stderr_of([&] {
      answers[0] = scaler->HK_perform_autoscale();
      answers[1] = scaler->HK_perform_autoscale();
    });
  });
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 0);
  // The difference from the earlier count is used because the console is shared by the whole
  // process. Two calls must add two messages, so a repeat is not swallowed.
  EXPECT_EQ(console->message_count - before, 2u);
  EXPECT_NE((out + err).find("Need to perform autoscale in a subclass."), std::string::npos) << out << err;
}

TEST(AxisCompanions, FormatterFontBackgroundAndRestyling) {
  Axis_Scene s;
  HK_Tick_Label_Formatter *f = s.draw()->tick_label_formatter;
  // Restyling an axis without labels changes nothing.
  f->HK_restyle_tick_labels();
  EXPECT_EQ(s.label_count(), 0u);
  // Restyling alone does not look up a font; the formatter gets one only once there is a label to
  // style.
  EXPECT_EQ(f->font, nullptr);
  // The first label takes the 12-point interface font, and it is kept.
  f->draws_label_background = 1;
  // The colour has an effect only together with draws_label_background, set just before.
  HK_set_color_record(f->background_color, axes_blue);
  s.draw()->HK_pull_source_data();
  ASSERT_NE(f->font, nullptr);
  EXPECT_EQ(f->font, KOT_Font_Cover::get_KOT_default_cover()->get_KOT_default_font());
  EXPECT_EQ(f->font->font_size, 12.0f);
  auto *label_draw = static_cast<HK_Label_Draw *>(s.label(2)->draw_part);
  EXPECT_EQ(label_draw->attributes->fill_mode, static_cast<uint32_t>(HK_FILL_WINDING));
  EXPECT_TRUE(same_color(label_draw->attributes->fill_color->color, axes_blue));
  // Switching the background off and restyling clears every label's fill.
  f->draws_label_background = 0;
  // Reaches the labels that already exist, with no new layout in between.
  f->HK_restyle_tick_labels();
  for (uint32_t i = 0; i < s.label_count(); ++i)
    EXPECT_EQ(static_cast<HK_Graphic_Draw *>(s.label(i)->draw_part)->attributes->fill_mode, 0u);
}

TEST(AxisEdit, HitsGoThroughTitleAndLabelsOnly) {
  Axis_Scene s;
  s.draw()->HK_pull_source_data();
  // On the axis line, between ticks: no hit.
  EXPECT_EQ(s.hit_at(30, 100), 0);
  const KOT_Point on_label = s.center_of(s.label(3));
  EXPECT_EQ(s.hit_at(on_label.x, on_label.y), 1);
  // A label is reported by its index with no child, and the title as a child with index -1. The
  // two exclude each other, so the title hit below also has to clear the index left by this one.
  EXPECT_EQ(s.edit()->hit_label_index, 3);
  EXPECT_EQ(s.edit()->hit_child, nullptr);
  const KOT_Point on_title = s.center_of(s.draw()->title_graphic);
  EXPECT_EQ(s.hit_at(on_title.x, on_title.y), 1);
  EXPECT_EQ(s.edit()->hit_child, s.draw()->title_graphic);
  EXPECT_EQ(s.edit()->hit_label_index, -1);
  // Two overlapping labels: the later one wins.
  KOT_Graphic_Master *a = s.label(1), *b = s.label(2);
  // Puts label 2 exactly over label 1. The pull that follows is needed for the hit test to see the
  // moved bounds.
  b->source_part->HK_set_frame(a->bounds_part->bounds.reference);
  b->draw_part->HK_pull_source_data();
  const KOT_Point shared = s.center_of(a);
  EXPECT_EQ(s.hit_at(shared.x, shared.y), 1);
  EXPECT_EQ(s.edit()->hit_label_index, 2);
}

TEST(AxisEdit, HighlightTurnsTicksWhiteAndRestoresTheSavedColours) {
  Axis_Scene s;
  HK_Graphic_Attributes *major = s.draw()->major_tick_style, *minor = s.draw()->minor_tick_style;
  HK_set_color_record(major->stroke_color, axes_red);
  HK_set_color_record(minor->stroke_color, axes_blue);
  // Turning the highlight on answers 1 and keeps the previous colours aside, since the styles
  // themselves are overwritten with white.
  ASSERT_EQ(s.edit()->HK_set_highlight(4), 1);
  // Each check looks at a component that was 0 before: green for the red major ticks, red for the
  // blue minor ones. A 1 there shows the change to white.
  EXPECT_EQ(major->stroke_color->color.component_2, 1.0f);
  EXPECT_EQ(minor->stroke_color->color.component_1, 1.0f);
  EXPECT_EQ(major->stroke_color->color.component_4, 1.0f);
  ASSERT_EQ(s.edit()->HK_set_highlight(2), 1);
  EXPECT_TRUE(same_color(major->stroke_color->color, axes_red));
  EXPECT_TRUE(same_color(minor->stroke_color->color, axes_blue));
  s.edit()->highlight_style = HK_HIGHLIGHT_OFF;
  // With the highlight style off the same request is refused with 0, and the colours are left
  // alone.
  EXPECT_EQ(s.edit()->HK_set_highlight(4), 0);
  EXPECT_TRUE(same_color(major->stroke_color->color, axes_red));
}

TEST(AxisEdit, TheFocusBandIsYellowOrOrangeAndNeverPrinted) {
  Axis_Scene s;
  s.draw()->HK_pull_source_data();
  // Only the two data layers have a focus kind, 3 for the foreground and 4 for the background; the
  // plain foreground layer maps to 0, no focus.
  EXPECT_EQ(HK_axis_focus_kind_for_layer_kind(HK_GRAPH_LAYER_DATA_FOREGROUND), 3u);
  EXPECT_EQ(HK_axis_focus_kind_for_layer_kind(HK_GRAPH_LAYER_DATA_BACKGROUND), 4u);
  EXPECT_EQ(HK_axis_focus_kind_for_layer_kind(HK_GRAPH_LAYER_FOREGROUND), 0u);
  // Printing never makes or shows the band.
  s.edit()->focus_kind = HK_AXIS_FOCUS_DATA_FOREGROUND;
  ZQ_Ref<HK_Recording_Context> printer((new HK_Recording_Context)->KOF_init());
  printer->is_printing = 1;
  s.draw()->HK_draw_in_context(printer.get());
  // The band is made on demand by HK_focus_frame_graphic(), so a null pointer here shows that the
  // printing pass did not ask for it.
  EXPECT_EQ(s.edit()->focus_frame, nullptr);
  struct Case {
    uint32_t kind;
    float green;
  } cases[] = {{HK_AXIS_FOCUS_DATA_FOREGROUND, 1.0f}, {HK_AXIS_FOCUS_DATA_BACKGROUND, 0.5f}};
  for (const Case &k : cases) {
    // The kind changes between two requests on the same edit part, so the second one must answer
    // orange and not the yellow made earlier. Yellow is 1, 1, 0 and orange 1, 0.5, 0, which leaves
    // green as the one component that differs.
    s.edit()->focus_kind = k.kind;
    KOT_Graphic_Master *band = s.edit()->HK_focus_frame_graphic();
    ASSERT_NE(band, nullptr);
    HK_Graphic_Attributes *a = static_cast<HK_Graphic_Draw *>(band->draw_part)->attributes;
    const KOT_Color_Record &c = a->stroke_color->color;
    EXPECT_EQ(c.component_1, 1.0f);
    EXPECT_EQ(c.component_2, k.green);
    EXPECT_EQ(c.component_3, 0.0f);
    EXPECT_EQ(c.component_4, 0.5f);
    EXPECT_EQ(a->line_width, 15.0f);
  }
  // Drawn on screen, the band paints the axis line's pixels orange.
  Pixel_Context screen(300, 300);
  // With the axis line off, the colour read at the line's midpoint (120, 100) can only come from
  // the band. The focus kind is still that of the last case, orange.
  s.draw()->draws_axis_line = 0;
  s.draw()->HK_draw_in_context(screen.c.get());
  // The value holds red in its top byte and green in the next. Half of 255 is about 128, which
  // tells orange from yellow, whose green would be 255.
  const uint32_t pixel = screen.rgba(120, 100);
  EXPECT_GT(pixel >> 24, 0xC0u);                 // red
  EXPECT_NEAR(double((pixel >> 16) & 0xFF), 128, 12);  // green half
}

TEST(AxisDrawing, MinorTicksNeedACountAndPrintingHonoursThePrintableFlag) {
  Axis_Scene s;
  s.draw()->HK_pull_source_data();
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  s.draw()->draws_minor_ticks = 1;
  s.draw()->HK_draw_in_context(c.get());
  // The flag is on, but with a count of 0 the pass must not be entered.
  EXPECT_EQ(s.draw()->minor_tick_draws, 0);
  s.draw()->minor_tick_count = 3;
  s.draw()->HK_draw_in_context(c.get());
  // Three ticks per interval still mean one call, as the double counts passes.
  EXPECT_EQ(s.draw()->minor_tick_draws, 1);
  // Drops what the screen passes recorded, so the empty text expected below speaks for the
  // printing pass alone.
  c->HK_clear_recorded_calls();
  c->is_printing = 1;
  s.draw()->does_print = 0;
  s.draw()->HK_draw_in_context(c.get());
  EXPECT_EQ(s.draw()->minor_tick_draws, 1);
  EXPECT_EQ(KOF_text(c->get_HK_recorded_calls()), "");
}

TEST(GridRecord, LineKindsOffDrawNothingButKeepTheFrame) {
  Run_Mode_Scope run_mode(1);
  ZQ_Ref<HK_Page_Point_Mapping> mapping(identity_mapping());
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Grid", 7}, {"HK_Grid_Source", 14}, {"ZQT_Counting_Grid_Draw", 22}, {nullptr, 0}, {nullptr, 0},
      {nullptr, 0},   {nullptr, 0},           {"HK_Grid_Edit", 12},          {nullptr, 0}, {nullptr, 0},
      {nullptr, 0}};
  // Unlike the axis record, this one belongs to the test. It is declared before the grid, so the
  // grid is destroyed first.
  ZQ_Ref<HK_Class_Information> record(HK_new_engine_class_information(table));
  ZQ_Ref<KOT_Graphic_Master> grid(record->HK_new_graphic_with_parent(nullptr));
  auto *d = static_cast<ZQT_Counting_Grid_Draw *>(grid->draw_part);
  d->coordinate_mapping = mapping.get();
  EXPECT_EQ(d->major_line_style->stroke_color->color.type, static_cast<uint32_t>(KOT_COLOR_MODEL_GRAY));
  grid->bounds_part->bounds.reference = KOT_Rectangle{{20, 20}, {120, 80}};
  // The double lays out no lines of its own, so two horizontal lines are put in by hand, two
  // points each, at heights 30 and 50.
  for (float y : {30.0f, 50.0f}) {
    KOG_float_point_array_append(d->major_line_points, KOG_Float_Point{20, y});
    KOG_float_point_array_append(d->major_line_points, KOG_Float_Point{120, y});
  }
  d->HK_pull_source_data();
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  c->culling = 0;
  d->HK_draw_in_context(c.get());
  EXPECT_NE(KOF_text(c->get_HK_recorded_calls()), "");
  EXPECT_EQ(d->minor_line_draws, 0);  // minor lines on, but a count of 0
  c->HK_clear_recorded_calls();
  d->draws_grids = 0;
  d->draws_minor_lines = 0;
  // A count above 0 leaves draws_minor_lines as the only thing that can hold the minor pass back.
  d->minor_line_count = 2;
  d->HK_draw_in_context(c.get());
  EXPECT_EQ(KOF_text(c->get_HK_recorded_calls()), "");
  EXPECT_EQ(d->minor_line_draws, 0);
  // The frame still equals the reference rectangle set above, since the mapping keeps sizes and
  // positions and hidden lines do not shrink it.
  EXPECT_EQ(grid->bounds_part->bounds.frame.minimum.x, 20);
  EXPECT_EQ(grid->bounds_part->bounds.frame.maximum.y, 80);
}

TEST(GridRecord, AGenericEditPartDecodesAsTheGridsOwn) {
  Quiet_Log quiet;
  Run_Mode_Scope run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> grid(HK_Grid::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ASSERT_EQ(grid->edit_part->get_KOF_class(), HK_Grid_Edit::KOF_class_record());
  static_cast<HK_Grid_Draw *>(grid->draw_part)->minor_line_count = 3;
  ZQ_Ref<HK_Graphic_Edit> generic(new HK_Graphic_Edit);
  ASSERT_NE(generic->KOT_init_with_master(grid.get()), nullptr);
  // Remembered before the swap, because the slot will no longer point to it. Setting the slot
  // hands over the generic part's reference and leaves the old part to the caller, who releases it
  // below.
  KOT_Graphic_Edit *own = grid->edit_part;
  ASSERT_TRUE(grid->KOT_set_part_for_slot(KOT_SLOT_EDIT, generic.take()));
  own->KOF_release();
  const std::string archive = encoded(1, grid.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(1));
  ZQ_Ref<KOF_String> bytes(KOF_new_string(archive));
  // With no target object the coder makes a new grid from the archived class, and the reference
  // keeps it for the checks.
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  auto *decoded = dynamic_cast<HK_Grid *>(back.get());
  ASSERT_NE(decoded, nullptr);
  ASSERT_NE(decoded->edit_part, nullptr);
  EXPECT_EQ(decoded->edit_part->get_KOF_class(), HK_Grid_Edit::KOF_class_record());
  // The replacement part must point at the grid it now sits in; a link to any other master would
  // send edits to the wrong graphic.
  EXPECT_EQ(decoded->edit_part->master, decoded);
  // The rest of the archive has to survive the exchange of the edit part.
  EXPECT_EQ(static_cast<HK_Grid_Draw *>(decoded->draw_part)->minor_line_count, 3u);
}

TEST(AxisRecord, TheKindsOtherNamesForTheLayoutStepsReachTheSameHooks) {
  Axis_Scene s;
  // Emptied so that the twelve points can only have come from the call by selector, which must end
  // in the override above.
  s.draw()->major_tick_points->count = 0;
  ASSERT_TRUE(s.draw()->KOF_responds_to_selector(ZQ_SEL("HK_compute_ticks")));
  s.draw()->KOF_perform_selector(ZQ_SEL("HK_compute_ticks"));
  EXPECT_EQ(s.draw()->major_tick_points->count, 12u);  // two points for each of the 6 ticks
  ZQ_Ref<KOT_Graphic_Master> grid(HK_Grid::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // A trailing colon stands for one argument, matching the drawing hooks that take a context; the
  // layout step takes none.
  for (const char *name : {"HK_compute_grid_lines", "HK_draw_minor_grid_lines:", "HK_draw_major_grid_lines:"})
    EXPECT_TRUE(grid->draw_part->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

TEST(AxisClassMakers, AxesAndGridsMadeByClassNameAreOfTheirKindOrNothing) {
  Console_Reports reports;
  ZQ_Ref<KOT_Graphic_Master> axis(HK_new_axis_of_class_named("HK_Axis", nullptr));
  ASSERT_NE(axis.get(), nullptr);
  EXPECT_NE(HK_axis_draw_of(axis.get()), nullptr);
  ZQ_Ref<KOT_Graphic_Master> grid(HK_new_grid_of_class_named("HK_Grid", nullptr));
  ASSERT_NE(grid.get(), nullptr);
  EXPECT_NE(dynamic_cast<HK_Grid_Draw *>(grid->draw_part), nullptr);
  // Checked before the refusals below, so a report made by a valid name would show up here and not
  // be lost in the total.
  EXPECT_EQ(reports.count(), 0u);
  // A class of another kind, or none, makes nothing and says so.
  EXPECT_EQ(HK_new_axis_of_class_named("HK_Label", nullptr), nullptr);
  EXPECT_EQ(HK_new_grid_of_class_named("HK_Axis", nullptr), nullptr);
  EXPECT_EQ(HK_new_grid_of_class_named("No_Such_Class", nullptr), nullptr);
  EXPECT_EQ(HK_new_axis_of_class_named(nullptr, nullptr), nullptr);
  // One report for each refusal: two classes of the wrong kind, one unknown name and one null
  // name.
  EXPECT_EQ(reports.count(), 4u);
}

TEST(AxisDrawing, AnAxisOverAGridMatchesTheReferenceImage) {
  Axis_Scene s;
  s.draw()->minor_tick_count = 0;
  s.draw()->HK_pull_source_data();
  ZQ_Ref<KOT_Graphic_Master> grid(HK_Grid::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *g = static_cast<HK_Grid_Draw *>(grid->draw_part);
  // Grid and axis share the scene's mapping, so the lines drawn at 20, 60 and on to 220 stand
  // exactly over the ticks. The grid's lower edge at 100 is the axis line itself.
  g->coordinate_mapping = s.mapping.get();
  grid->bounds_part->bounds.reference = KOT_Rectangle{{20, 100}, {220, 190}};
  for (uint32_t i = 0; i < 6; ++i) {
    const float x = 20.0f + 40.0f * static_cast<float>(i);
    KOG_float_point_array_append(g->major_line_points, KOG_Float_Point{x, 100});
    KOG_float_point_array_append(g->major_line_points, KOG_Float_Point{x, 190});
  }
  HK_set_color_record(g->major_line_style->stroke_color, KOT_Color_Record{KOT_COLOR_MODEL_GRAY, 0.6f, 1, 0, 0, 0, 0, -1});
  g->HK_pull_source_data();
  Pixel_Context p(240, 200);
  cairo_set_source_rgb(p.device(), 1, 1, 1);
  cairo_paint(p.device());
  // The grid goes first so that the axis covers it where they meet; the other order would change
  // the image.
  g->HK_draw_in_context(p.c.get());
  s.draw()->HK_draw_in_context(p.c.get());
  // Cairo may hold back drawing until a flush, and the pixels are read directly from the surface
  // next.
  cairo_surface_flush(p.surface);
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(p.surface, &drawn));
  const std::string path = std::string(ZQ_TEST_DATA_DIR) + "/axes_reference.png";
  // With the variable set, the run first overwrites the reference and then compares with it, so
  // such a run confirms only the writing and reading, not the drawing.
  if (std::getenv("ZQ_WRITE_AXES_REFERENCE")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  }
  // A missing file leaves the byte vector empty, and the assertion on decoding then fails and
  // names the path.
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << path;
  // Must hold before the loop, which uses one index for both pixel arrays.
  ASSERT_EQ(reference.pixels.size(), drawn.pixels.size());
  // Small differences, as from antialiasing, are let through twice: a value may be off by up to
  // 24, and one in 200 may be off by more. Of 192,000 values that is 960.
  size_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(reference.pixels[i])) > 24) ++differing;
  EXPECT_LE(differing, drawn.pixels.size() / 200);
}

TEST(AxisEdit, AFontChangeGoesToTheSavedHitChildOrToEveryLabel) {
  Axis_Scene s;
  s.draw()->HK_pull_source_data();
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  KOT_Font *big = cover->KOT_font_named_utf8_size("Helvetica", 20);
  KOT_Font *small = cover->KOT_font_named_utf8_size("Helvetica", 9);
  ASSERT_TRUE(big && small);
  auto font_of = [](KOT_Graphic_Master *g) { return static_cast<HK_Label_Source *>(g->source_part)->font; };
  const KOT_Point title = s.center_of(s.draw()->title_graphic);
  ASSERT_EQ(s.hit_at(title.x, title.y), 1);
  // The font change goes by the saved hit, not the latest one, so each hit test here is followed
  // by a save.
  s.edit()->KOT_save_hit_results();
  s.edit()->HK_set_label_font_refit(big, 0);
  EXPECT_EQ(font_of(s.draw()->title_graphic), big);
  // The labels keep their font while the title is the saved target.
  EXPECT_NE(font_of(s.label(0)), big);
  EXPECT_EQ(s.edit()->HK_vertex_index_helper_font(), big);
  // Nothing hit: the formatter takes the font, every label follows, and
  // the axis is laid out again.
  ASSERT_EQ(s.hit_at(30, 100), 0);
  // Saving the miss clears the title as the target; without this step the next font would go to
  // the title again.
  s.edit()->KOT_save_hit_results();
  s.edit()->HK_set_label_font_refit(small, 1);
  EXPECT_EQ(s.draw()->tick_label_formatter->font, small);
  ASSERT_EQ(s.label_count(), 6u);
  for (uint32_t i = 0; i < s.label_count(); ++i) EXPECT_EQ(font_of(s.label(i)), small);
  // The title still has the font given to it alone, so the change for the labels went past it.
  EXPECT_EQ(font_of(s.draw()->title_graphic), big);
}

TEST(AxisEdit, SavedTickColoursTravelOnlyWhileHighlightedAndDescriptorsName) {
  Quiet_Log quiet;
  Axis_Scene s;
  HK_set_color_record(s.draw()->major_tick_style->stroke_color, axes_red);
  EXPECT_EQ(encoded(0, s.axis.get()).find("axis_saved_major_tick_color"), std::string::npos);
  ASSERT_EQ(s.edit()->HK_set_highlight(4), 1);
  // While highlighted, the live tick colours are white, so the real ones would be lost if the
  // saved copies did not go into the archive too. Before the highlight, writing them would be
  // redundant, and the key is absent.
  const std::string archive = encoded(0, s.axis.get());
  EXPECT_NE(archive.find("axis_saved_major_tick_color"), std::string::npos);
  EXPECT_NE(archive.find("axis_saved_minor_tick_color"), std::string::npos);
  // The titles need not be unique: the date axis goes by "Axis" like the plain one, and only the
  // image and help page tell them apart.
  struct Row {
    HK_Kind_Descriptor *descriptor;
    const char *title, *image, *help;
  } rows[] = {{HK_Axis_Edit::HK_kind_descriptor(), "Axis", "HKA_Axis", "Graphs/Introduction/index.html"},
              {HK_Linear_Axis_Edit::HK_kind_descriptor(), "Linear Axis", "HKA_Linear_Axis",
               "Graphs/LinearAxis/index.html"},
              {HK_Log_Axis_Edit::HK_kind_descriptor(), "Log Axis", "HKA_Log_Axis", "Graphs/LogAxis/index.html"},
              {HK_Date_Axis_Edit::HK_kind_descriptor(), "Axis", "HKA_Date_Axis", "Graphs/DateAxis/index.html"},
              {HK_Grid_Edit::HK_kind_descriptor(), "Grid", "HKA_Grid", "Graphs/Introduction/index.html"}};
  for (const Row &r : rows) {
    ASSERT_NE(r.descriptor, nullptr) << r.image;
    EXPECT_EQ(r.descriptor->HK_identifier_at(0)->KOF_utf8_value(), r.title);
    EXPECT_EQ(KOF_text(r.descriptor->selection_image_name), r.image);
    EXPECT_EQ(KOF_text(r.descriptor->help_page_path), r.help);
  }
}

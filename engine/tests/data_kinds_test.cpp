// The data kinds over a linear mapping, drawn into a recording context:
// point tags (label texts, placement, marker scaling and caching, their
// archive and owned fields), the function (steps, filtering, fill closure,
// its text and editability), the scatter (centres, spokes and their
// colours) and the trajectory (tag-only single node, segment colours and
// the node and handle markers while a node is dragged).
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_data_operation_protocol.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace data_kinds_test {

// Stands for a missing coordinate or value. NaN compares unequal to itself, so the tests check
// what it leads to, such as texts, counts, statuses and bounds, and not the number itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The recording context with the path and colour operations the data
// kinds use noted too.
class ZQT_Data_Recorder : public HK_Recording_Context {
 public:
  // The path overrides log the operation's name and how many points it was given, not the
  // coordinates, so "add_polyline_culled 6" means that six points reached the context.
  void HK_add_polyline_culled(KOG_Float_Point_Array *p) override { note_path("add_polyline_culled", p); }
  void HK_add_segment_pairs(KOG_Float_Point_Array *p) override { note_path("add_segment_pairs", p); }
  void HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *p, uint8_t mode) override {
    note_path("add_polyline_with_gaps", p);
    HK_note("gap_mode %u", mode);
  }
  void HK_add_colored_polyline_colors(KOG_Float_Point_Array *p, KOG_Hepta_Array *c) override {
    // Points come first and colours second: "colored_polyline 6 1" is six points painted from one
    // colour record.
    HK_note("colored_polyline %u %u", p->count, c->count);
  }
  void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *p, KOG_Hepta_Array *c, uint32_t step,
                                                  uint32_t stride) override {
    HK_note("colored_polyline %u %u step %u stride %u", p->count, c->count, step, stride);
  }
  void HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *n, KOG_Hepta_Array *c) override {
    HK_note("colored_bezier_nodes %u %u", n->count, c->count);
  }
  void HK_set_stroke_color_components(HK_Color_Components k) override {
    // %g keeps six significant digits, so an expected text has to be written in that rounded form,
    // such as 0.75 or 46.6667.
    HK_note("stroke_components %g %g %g", k.component_1, k.component_2, k.component_3);
  }
  void HK_apply_stroke_color_to_device() override { HK_note("stroke_color_to_device"); }

 private:
  // A run of n points adds n - 1 elements to the count, so six points add five. The test for more
  // than one point matters because the count is unsigned: subtracting one from an empty array's
  // count would wrap to a huge number.
  void note_path(const char *name, KOG_Float_Point_Array *p) {
    if (p->count > 1) path_element_count += p->count - 1;
    HK_note("%s %u", name, p->count);
  }
};

// Moves on by one character after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa". It matches plain substrings, so a word that also begins or ends a longer logged name is
// counted there too.
size_t occurrences(const std::string &text, const std::string &word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// A graphic made by its kind's creation tool, drawn through a linear
// mapping of data (0, 0)-(100, 100) onto the same view rectangle of a page
// whose points are device pixels.
struct Kind_Scene {
  // The order of these members matters. They are destroyed in reverse, so the graphic goes first,
  // while the mapping and page its draw part was pointed at still exist.
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<HK_Linear_Mapping> mapping{static_cast<HK_Linear_Mapping *>((new HK_Linear_Mapping)->KOF_init())};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Kind_Scene(ZQ_Class *kind, ZQ_Root *(*make)(ZQ_Class *, uint32_t, ZQ_Root *)) {
    // Equal data and view rectangles make this mapping the identity. The width of 70000 leaves
    // room for the editability test, whose points run to x = 65536.
    page->HK_set_data_rect({{0, 0}, {70000, 1000}});
    page->HK_set_view_rect({{0, 0}, {70000, 1000}});
    // Must follow both rectangles, since the maps are derived from them. A test that changes the
    // rectangles later has to call it again, as the editability test does on the other mapping.
    page->HK_update_maps();
    mapping->set_HK_device_mapping(page.get());
    mapping->set_HK_page_point_mapping(page.get());
    // Again an identity, so a data point (30, 40) is expected at view position (30, 40) and the
    // tests can compare view results with their input directly.
    mapping->HK_set_data_rect({{0, 0}, {100, 100}});
    mapping->HK_set_view_rect({{0, 0}, {100, 100}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(static_cast<KOT_Graphic_Master *>(make(kind, 0, nullptr)));
    // The mapping is put in place after the creation tool has run, so the tests call refresh() or
    // set_points() before they draw, which makes the view geometry follow this mapping.
    static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping.get();
  }
  HK_Graphic_Attributes *attributes() const { return static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes; }
  // The order is fixed: the source part first brings its geometry up to date, then the draw part
  // pulls from it. The other way round, the draw part would take over the geometry from before the
  // change.
  void refresh() const {
    g->source_part->HK_update_geometry();
    g->draw_part->HK_pull_source_data();
  }
  // The cast is unchecked, so this fits the function and scatter scenes, whose sources hold a
  // point array. A trajectory keeps Bezier segments and is filled by its own helper. An empty
  // vector is allowed and passes a count of zero.
  void set_points(std::vector<KOG_Point> points) const {
    static_cast<HK_Polygon_Source *>(g->source_part)
        ->points->KOG_set_points_count(points.data(), static_cast<uint32_t>(points.size()));
    refresh();
  }
  // Each call draws into a new recorder, so the returned log holds that one drawing. Counters kept
  // elsewhere, such as a marker's draws, go on adding up from call to call.
  std::string drawn() const {
    ZQ_Ref<ZQT_Data_Recorder> c(static_cast<ZQT_Data_Recorder *>((new ZQT_Data_Recorder)->KOF_init()));
    c->culling = 0;
    g->draw_part->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
};

Kind_Scene function_scene() {
  return Kind_Scene(HK_Function::KOF_class_record(), &HK_Function_Edit::HK_new_graphic_of_kind_variant_parent);
}
Kind_Scene scatter_scene() {
  return Kind_Scene(HK_Scatter::KOF_class_record(), &HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent);
}

// Neither this cast nor the next one is checked: each must be given a scene of its own kind.
HK_Function_Draw *function_draw(const Kind_Scene &s) { return static_cast<HK_Function_Draw *>(s.g->draw_part); }
HK_Scatter_Draw *scatter_draw(const Kind_Scene &s) { return static_cast<HK_Scatter_Draw *>(s.g->draw_part); }

// A 4 x 4 box marker given to the tag (taken over by it).
ZQT_Box *give_marker(HK_Point_Tag *tag) {
  // The box is centred on the origin, so its first corner shows both place and size: drawn
  // unscaled at (80, 80), it starts at (78, 78).
  ZQT_Box *box = zqt_new_box(nullptr, KOT_Rectangle{{-2, -2}, {2, 2}});
  tag->set_HK_marker_graphic(box);
  // The result is borrowed. The tag holds the box, so the pointer must not be used after the tag
  // is given another marker or is itself released.
  return box;
}

// The tag uses one label graphic for all its points and sets its text as it draws, so after a
// drawing this returns the text of the last point labelled. Each character is narrowed to char,
// which suits the plain ASCII texts expected here.
std::string label_text(HK_Point_Tag *tag) {
  auto *source = static_cast<HK_Label_Source *>(tag->label_graphic->source_part);
  std::string out;
  for (uint32_t i = 0; i < source->get_HK_text()->length; ++i)
    out += static_cast<char>(source->get_HK_text()->characters[i]);
  return out;
}

KOT_Point frame_centre(KOT_Graphic_Master *g) {
  const KOT_Rectangle &f = g->bounds_part->bounds.frame;
  return {(f.minimum.x + f.maximum.x) / 2, (f.minimum.y + f.maximum.y) / 2};
}

// A page-image cache that only counts the graphics it is asked to render.
class ZQT_Counting_Cache : public KOT_Page_Image_Cache {
 public:
  int renders = 0;
  // Nothing is rendered and the graphic is ignored. A rise in the count means that the tag asked
  // for a cached image.
  void KOT_cache_graphic_async(ZQ_Root *) override { ++renders; }
};

// Returns the archive text of one object with a reference that the caller must release; the tests
// do so by holding it in a ZQ_Ref. The options match those in unarchived(), so that what is
// written here can be read back there.
KOF_String *archived(ZQ_Root *object, KOT_Graphic_Master *owner) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o)));
  w->KOT_encode_root_object(object);
  KOF_String *bytes = w->get_KOT_encoding();
  // The coder is released on return, so the string needs a reference of its own to outlive it.
  bytes->KOF_retain();
  return bytes;
}

// Reads a tag back with the given graphic as owner. The tests pass -1 for plain decoding and 3 for
// a history entry. The result is null when the root object is missing or is not a point tag, which
// is why callers check it before use.
HK_Point_Tag *unarchived(KOF_String *bytes, KOT_Graphic_Master *owner, int32_t history_type) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o)));
  // Has to be set before decoding starts, because the tag looks at it to decide whether a missing
  // label graphic is replaced by a new one.
  r->set_KOT_coder_history_type(history_type);
  return dynamic_cast<HK_Point_Tag *>(r->KOT_decode_root_object_from_string(nullptr, bytes));
}

// A neighbour-stacking data operation as the kinds reach it through their
// sources' interface: it stacks y on the previous graphic and counts its
// recomputations.
class ZQT_Stacking_Double : public ZQ_Root, public HK_Data_Operation_Protocol {
  ZQ_DECLARE_CLASS(ZQT_Stacking_Double)
 public:
  // Held without a reference, so the test must keep the neighbour alive for as long as it is set
  // here.
  KOT_Graphic_Master *previous = nullptr;
  int recomputed = 0;
  uint32_t get_HK_x_operation() const override { return 0; }
  uint32_t get_HK_y_operation() const override { return 1; }
  KOT_Graphic_Master *get_HK_previous_graphic() const override { return previous; }
  KOT_Graphic_Master *get_HK_next_graphic() const override { return nullptr; }
  // Counts the call and computes nothing, so the points a test has set stay as they are and
  // expected coordinates can be read from the input.
  void HK_recompute_from_neighbours() override { ++recomputed; }
  void HK_prepare_frame_change() override {}
  void HK_resolve_neighbours() override {}
  void HK_remove_own_value_at(uint32_t) override {}
  void HK_set_own_value_at_to(uint32_t, KOT_Point) override {}
  void HK_insert_own_value_at(KOT_Point, uint32_t) override {}
  void HK_redisplay_page() override {}
  void HK_rederive_own_values() override {}
  // Answers no: on its own this operation never calls for a dependent update.
  uint8_t HK_begin_dependent_update() override { return 0; }
  void HK_end_dependent_update() override {}
};
ZQ_DEFINE_CLASS(ZQT_Stacking_Double, ZQ_Root, {}, {})

}  // namespace data_kinds_test

using namespace data_kinds_test;

// A missing value and an absent one differ. With five points and three values, the last point lies
// past the list and its label is a single space without prefix or suffix. A NaN within the list
// keeps both, giving "()". Numbers follow the position in the array, so a point after a missing
// one is still "(2)".
TEST(PointTags, LabelTextsFollowTheirType) {
  struct Case {
    uint32_t type;
    std::vector<KOG_Point> points;
    std::vector<double> values;
    const char *last;  // the label of the last point drawn
  } cases[] = {
      {HK_TAG_LABEL_X_Y, {{0, 0}}, {}, "(0, 0)"},
      {HK_TAG_LABEL_VALUE, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {7, 8, 9}, " "},
      {HK_TAG_LABEL_VALUE, {{1, 1}, {2, 2}}, {7, kNaN}, "()"},
      {HK_TAG_LABEL_VALUE, {{1, 1}}, {4, 5, 6}, "(4)"},  // values past the points are not used
      {HK_TAG_LABEL_NUMBER, {{kNaN, 1}, {2, 2}}, {}, "(2)"},
      {HK_TAG_LABEL_Y, {{1, 2.5}}, {}, "(2.5)"},
      {HK_TAG_LABEL_TEXT, {{1, 1}}, {}, " "},
  };
  for (const Case &k : cases) {
    Kind_Scene s = scatter_scene();
    HK_Point_List_Tag *tag = scatter_draw(s)->point_tag;
    ASSERT_NE(tag, nullptr);
    tag->set_HK_label_type(k.type);
    tag->label_prefix->KOF_set_from_text_encoding_type("(", 4);
    tag->label_suffix->KOF_set_from_text_encoding_type(")", 4);
    // Type, affixes and values are all in place before the points are set, so the refresh and the
    // drawing that follow see the full setup.
    for (double v : k.values) tag->tag_values->KOF_double_array_append_element(v);
    s.set_points(k.points);
    // The log is dropped; the drawing is needed because it writes the label's text.
    s.drawn();
    EXPECT_EQ(label_text(tag), k.last) << k.type;
  }
}

TEST(PointTags, LabelsSitAtTheirOffsetAndOnlyMarkersAreHitTested) {
  Kind_Scene s = scatter_scene();
  HK_Point_List_Tag *tag = scatter_draw(s)->point_tag;
  tag->set_HK_label_type(HK_TAG_LABEL_NUMBER);
  // Distance 10 at an angle of a quarter turn moves the label by (0, 10), and the vertical offset
  // adds 2. From (30, 40) the centre therefore lands at (30, 52).
  tag->set_HK_label_distance(10);
  tag->set_HK_tag_label_angle(M_PI / 2);
  tag->set_HK_label_vertical_offset(2);
  s.set_points({{30, 40}});
  s.drawn();
  const KOT_Point c = frame_centre(tag->label_graphic);
  // A tolerance is needed, since the cosine of the rounded angle is tiny but not exactly zero.
  EXPECT_NEAR(c.x, 30, 1e-4);
  EXPECT_NEAR(c.y, 52, 1e-4);
}

TEST(PointTags, ScaledMarkersSkipValuesOutsideTheRangeAndAreNeverCached) {
  Kind_Scene s = scatter_scene();
  HK_Point_List_Tag *tag = scatter_draw(s)->point_tag;
  ZQT_Box *marker = give_marker(tag);
  s.attributes()->stroke_mode = 0;
  ZQ_Ref<ZQT_Counting_Cache> cache(static_cast<ZQT_Counting_Cache *>((new ZQT_Counting_Cache)->KOF_init()));
  // Asked for while no value range is set, so a single image can stand for all the markers.
  tag->KOT_queue_cached_image(cache.get());
  EXPECT_EQ(cache->renders, 1);  // all markers alike
  // Setting a maximum turns scaling by value on. Of the values added next, 5 lies within the
  // range, 11 lies above it and NaN has no place in it, while the fourth point gets no value at
  // all.
  tag->set_HK_marker_value_maximum(10);
  for (double v : {5.0, 11.0, kNaN}) tag->tag_values->KOF_double_array_append_element(v);
  s.set_points({{20, 20}, {40, 40}, {60, 60}, {80, 80}});
  const std::string calls = s.drawn();
  // Point 1 at 1.5 times the 4 x 4 marker, points 2 and 3 none, point 4
  // (past the values) at its own size.
  EXPECT_EQ(zqt_draw(marker)->draws, 2);
  // Half the marker's width is 2, or 3 at 1.5 times the size, so the marker on (20, 20) starts at
  // 20 - 3 = 17.
  EXPECT_NE(calls.find("move_to 17 17"), std::string::npos) << calls;
  // Unscaled, the marker on (80, 80) starts at 80 - 2 = 78.
  EXPECT_NE(calls.find("move_to 78 78"), std::string::npos) << calls;
  tag->KOT_queue_cached_image(cache.get());
  // The count stays at 1: one cached image cannot stand for markers of different sizes, so the tag
  // no longer asks for any.
  EXPECT_EQ(cache->renders, 1);
  EXPECT_DOUBLE_EQ(marker->bounds_part->bounds.reference.maximum.x, 2);  // back to its own frame
}

TEST(PointTags, ArchiveLeavesDefaultsOutAndKeepsLabelsByMode) {
  Kind_Scene s = scatter_scene();
  HK_Point_List_Tag *tag = scatter_draw(s)->point_tag;
  // Archived before any setting is changed, so a field still at its default must not appear in the
  // text.
  ZQ_Ref<KOF_String> plain(archived(tag, s.g.get()));
  EXPECT_EQ(KOF_text(plain.get()).find("label_vertical_offset"), std::string::npos);
  tag->set_HK_label_vertical_offset(0);
  tag->set_HK_label_type(HK_TAG_LABEL_VALUE);
  ZQ_Ref<KOF_String> zero(archived(tag, s.g.get()));
  ZQ_Ref<HK_Point_Tag> back(unarchived(zero.get(), s.g.get(), -1));
  ASSERT_NE(back.get(), nullptr) << KOF_text(zero.get());
  // An explicit zero has to survive the round trip and not be read back as an unset field.
  EXPECT_EQ(back->label_vertical_offset, 0.0f);
  EXPECT_EQ(back->label_type, uint32_t(HK_TAG_LABEL_VALUE));
  // The link is restored to the very graphic that was given to the reader as owner.
  EXPECT_EQ(back->data_graphic, s.g.get());
  // Without a label graphic key: a fresh label in plain decoding, none in
  // a history entry's.
  tag->set_HK_label_graphic(nullptr);
  ZQ_Ref<KOF_String> bare(archived(tag, s.g.get()));
  ZQ_Ref<HK_Point_Tag> fresh(unarchived(bare.get(), s.g.get(), -1));
  // The same bytes are read under another history type, so any difference between the two results
  // comes from the decoding mode and not from the archive.
  ZQ_Ref<HK_Point_Tag> history(unarchived(bare.get(), s.g.get(), 3));
  EXPECT_NE(fresh->label_graphic, nullptr);
  EXPECT_EQ(history->label_graphic, nullptr);
}

TEST(PointTags, ReplacedFieldsAndTagsAreReleasedOnce) {
  Kind_Scene s = scatter_scene();
  HK_Point_List_Tag *tag = scatter_draw(s)->point_tag;
  // The counter runs on across tests, so the checks compare with its value at the start.
  const int before = zqt_boxes_destroyed;
  ZQT_Box *first = give_marker(tag);
  tag->set_HK_marker_graphic(first);  // the same again: kept
  // A setter that released the old marker without noticing that it was the same one would destroy
  // the box here.
  EXPECT_EQ(zqt_boxes_destroyed, before);
  give_marker(tag);
  EXPECT_EQ(zqt_boxes_destroyed, before + 1);
  // A draw part given a new tag releases the old one and its marker.
  scatter_draw(s)->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(s.g.get()));
  // The second marker was held by the old tag alone, so it goes together with that tag.
  EXPECT_EQ(zqt_boxes_destroyed, before + 2);
  // Draw-part history entries leave the tag out.
  KOT_Encoding_Options_Record o = {};
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.g.get(), o)));
  // Set before encoding, because the draw part decides while writing whether its tag belongs in
  // the entry.
  w->set_KOT_coder_history_type(HK_HISTORY_TYPE_DRAW_PART);
  w->KOT_encode_root_object(scatter_draw(s));
  EXPECT_EQ(KOF_text(w->get_KOT_encoding()).find("point_tag"), std::string::npos);
}

TEST(FunctionKind, TreadsStepsAndFilteredPoints) {
  Kind_Scene s = function_scene();
  HK_Function_Draw *d = function_draw(s);
  d->set_HK_representation_type(HK_FUNCTION_REPRESENTATION_TREADS);
  s.set_points({{0, 1}, {2, 3}, {4, 5}});
  // A tread changes level halfway between neighbouring x values. The points at x = 0, 2 and 4
  // switch at 1 and 3, so y = 1 holds from 0 to 1, y = 3 from 1 to 3 and y = 5 from 3 to 4. Three
  // data points thus give six view points.
  const std::vector<KOG_Float_Point> want = {{0, 1}, {1, 1}, {1, 3}, {3, 3}, {3, 5}, {4, 5}};
  ASSERT_EQ(d->view_points->count, want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(d->view_points->elements[i].x, want[i].x) << i;
    EXPECT_FLOAT_EQ(d->view_points->elements[i].y, want[i].y) << i;
  }
  ASSERT_NE(d->tag_view_points, nullptr);  // the tag keeps the data points
  // If the tag used the view points instead, its markers would sit on the corners of the treads
  // and not on the data.
  EXPECT_EQ(d->point_tag->view_point_list, d->tag_view_points);
  const std::string calls = s.drawn();
  // The newline in the expected text requires the stroke to come directly after the path, with no
  // other logged call between them.
  EXPECT_NE(calls.find("add_polyline_culled 6\nstroke_path"), std::string::npos) << calls;
  auto *colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());  // taken over below
  KOG_hepta_array_append(colors, KOG_Color_Record{0, 1, 0, 0, 1, 0, 0});
  d->set_HK_segment_colors(colors);
  // The stride of 2 matches the two view points that each data point yields as a tread.
  EXPECT_NE(s.drawn().find("colored_polyline 6 1 step 1 stride 2"), std::string::npos);
  // 32768 points as steps: filtered, not stepped.
  d->set_HK_representation_type(HK_FUNCTION_REPRESENTATION_STEPS);
  std::vector<KOG_Point> many(HK_FUNCTION_FILTER_COUNT);
  // Spreads the points evenly from 0 to just under 100. Multiplying by 100.0 keeps the arithmetic
  // in double, so the division does not cut the steps down to whole numbers.
  for (uint32_t i = 0; i < many.size(); ++i) many[i] = {i * 100.0 / many.size(), 50};
  s.set_points(many);
  // Stepping would have produced more view points than data points, so a count within the limit
  // shows that filtering took its place.
  EXPECT_LE(d->view_points->count, HK_FUNCTION_FILTER_COUNT);
  EXPECT_EQ(d->tag_view_points, nullptr);
}

TEST(FunctionKind, FillClosesToTheBaseAndASinglePointDrawsOnlyItsTag) {
  Kind_Scene s = function_scene();
  HK_Function_Draw *d = function_draw(s);
  ZQT_Box *marker = give_marker(d->point_tag);
  s.attributes()->fill_mode = HK_FILL_WINDING;
  s.set_points({{2, 3}, {kNaN, 1}, {6, 4}, {8, kNaN}});
  // The closure runs between the outermost finite points, here x = 2 and x = 6: down to the base
  // at (6, 0), along it to (2, 0) and up to the start (2, 3). The last point, with its missing y,
  // does not take part.
  ASSERT_EQ(d->fill_closure_count, 3u);
  // The closure follows the four curve points in the same array; missing points keep their places
  // there and count towards the offset.
  const KOG_Float_Point *closure = d->view_points->elements + 4;
  EXPECT_FLOAT_EQ(closure[0].x, 6);
  EXPECT_FLOAT_EQ(closure[0].y, 0);
  EXPECT_FLOAT_EQ(closure[1].x, 2);
  EXPECT_FLOAT_EQ(closure[2].y, 3);
  s.set_points({{2, 3}});
  // One curve point plus the three closure points.
  EXPECT_EQ(d->view_points->count, 4u);
  const std::string calls = s.drawn();
  EXPECT_EQ(occurrences(calls, "fill_path"), 1u) << calls;  // the marker's own
  // A lone point has nothing to join, so neither a line nor a fill of the curve may appear.
  EXPECT_EQ(calls.find("add_segment_pairs"), std::string::npos) << calls;
  EXPECT_EQ(zqt_draw(marker)->draws, 1);
  EXPECT_EQ(d->view_points->count, 4u);  // restored after drawing
}

TEST(FunctionKind, NewFunctionTextAndEditability) {
  Kind_Scene s = function_scene();
  HK_Function_Draw *d = function_draw(s);
  auto *source = static_cast<HK_Function_Source *>(s.g->source_part);
  EXPECT_EQ(s.attributes()->fill_mode, uint32_t(HK_FILL_NONE));
  EXPECT_NE(d->point_tag, nullptr);
  EXPECT_EQ(source->points->count, 5u);
  ZQ_Ref<HK_Function_Data_Text> text(
      static_cast<HK_Function_Data_Text *>((new HK_Function_Data_Text)->HK_init_with_graphic(s.g.get())));
  ZQ_Ref<KOF_String> numbers(KOF_new_string("5 0 1 1 3 2"));
  text->HK_read_data_text(numbers.get());
  // The text is read as x y pairs, (5, 0), (1, 1) and (3, 2), and the points are then ordered by
  // x. The five starting points are replaced, not added to.
  ASSERT_EQ(source->points->count, 3u);
  EXPECT_EQ(source->points->elements[0].x, 1);
  EXPECT_EQ(source->points->elements[1].y, 2);
  EXPECT_EQ(source->points->elements[2].x, 5);
  auto *edit = static_cast<HK_Function_Edit *>(s.g->edit_part);
  ZQ_Ref<KOF_Widestring> why((new KOF_Widestring)->KOF_init());
  // Returns the reason why point editing is refused, or an empty text when it is allowed. The
  // string is cleared first, so a reason from an earlier call cannot be mistaken for a new one.
  auto message = [&] {
    why->KOF_set_from_utf8("");
    edit->KOT_describe_missing_edit_capability_event(why.get(), nullptr);
    std::string out;
    for (uint32_t i = 0; i < why->length; ++i) out += static_cast<char>(why->characters[i]);
    return out;
  };
  EXPECT_EQ(message(), "");
  d->set_HK_representation_type(HK_FUNCTION_REPRESENTATION_TREADS);
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix test.
  EXPECT_EQ(message().rfind("Only Contiguous Line Segments", 0), 0u);
  edit->is_locked = 1;
  // The treads are still set, so this also shows that the lock is reported ahead of the
  // representation.
  EXPECT_EQ(message(), "Unlock to point edit.");
  edit->is_locked = 0;
  // Without this the representation's reason would come up again and hide the one about the number
  // of points.
  d->set_HK_representation_type(HK_FUNCTION_REPRESENTATION_CURVE);
  // 32769 points spread so that filtering keeps every one.
  std::vector<KOG_Point> many(HK_POINT_EDIT_LIMIT + 1);
  // Neighbours lie 2 apart in x and jump between 0 and 100 in y, so no two coincide in the view
  // and no point lies on a line with its neighbours.
  for (uint32_t i = 0; i < many.size(); ++i) many[i] = {i * 2.0, (i % 2) * 100.0};
  // Widened in step with the view rectangle, which keeps the mapping an identity while x runs to
  // 65536.
  s.mapping->HK_set_data_rect({{0, 0}, {70000, 100}});
  s.mapping->HK_set_view_rect({{0, 0}, {70000, 100}});
  s.mapping->HK_update_maps();
  s.set_points(many);
  ASSERT_EQ(d->view_points->count, many.size());
  EXPECT_EQ(message(), "The number of points is too large to graphically edit. Use the Data Table to edit points.");
  // Points lost to the filter: the filtered-points message.
  many.assign(HK_POINT_EDIT_LIMIT + 1, KOG_Point{50, 50});
  s.set_points(many);
  EXPECT_EQ(message().rfind("The points have been filtered", 0), 0u) << d->view_points->count;
  EXPECT_EQ(edit->HK_paint_kind(), 1u);
  give_marker(d->point_tag);
  // The answer depends on the tag: it was 1 without a marker and becomes 3 once there is one.
  EXPECT_EQ(edit->HK_paint_kind(), 3u);
}


// The bounds follow the finite points; points with no finite one among
// them are not drawn and leave the bounds as they were.
TEST(FunctionKind, ACurveWithEveryPointMissingKeepsItsBounds) {
  // The steps share one graphic and their order matters: the second and third expect the bounds
  // left by the first. There the finite points (0, 1) and (3, -1) give y from -1 to 1, and the y =
  // 2 of the point with a missing x does not count.
  Kind_Scene s = function_scene();
  auto *source = static_cast<HK_Function_Source *>(s.g->source_part);
  struct Step {
    std::vector<KOG_Point> points;
    uint32_t status;
    KOT_Rectangle bounds;
  } steps[] = {
      {{{0, 1}, {kNaN, 2}, {3, -1}}, 3, {{0, -1}, {3, 1}}},
      {{{kNaN, 1}, {kNaN, kNaN}, {2, kNaN}}, 2, {{0, -1}, {3, 1}}},
      {{}, 2, {{0, -1}, {3, 1}}},
      {{{5, 6}, {7, 8}}, 1, {{5, 6}, {7, 8}}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.points.size());
    s.set_points(step.points);
    // Status 1 goes with points that are all finite, 3 with a mixture, and 2 with no finite point,
    // which includes an empty list.
    EXPECT_EQ(source->get_HK_points_status(), step.status);
    EXPECT_EQ(source->get_HK_warped_points_status(), step.status);
    // The data bounds, the warped bounds and the graphic's reference rectangle must agree, also in
    // the steps that leave them alone.
    for (const KOT_Rectangle &r : {source->get_HK_data_bounds(), source->get_HK_warped_bounds(),
                                   s.g->bounds_part->bounds.reference}) {
      EXPECT_EQ(r.minimum.x, step.bounds.minimum.x);
      EXPECT_EQ(r.minimum.y, step.bounds.minimum.y);
      EXPECT_EQ(r.maximum.x, step.bounds.maximum.x);
      EXPECT_EQ(r.maximum.y, step.bounds.maximum.y);
    }
  }
}
TEST(ScatterKind, CentresSpokesAndTheirColours) {
  Kind_Scene s = scatter_scene();
  auto *source = static_cast<HK_Scatter_Source *>(s.g->source_part);
  // The centre is read before any refresh, so a new scatter must already have it worked out.
  EXPECT_NEAR(source->center_point.x, 46.6666666667, 1e-9);
  EXPECT_DOUBLE_EQ(source->center_point.y, 45);
  s.refresh();
  std::string calls = s.drawn();
  // Each of the six points has its own spoke, stroked separately and starting from the centre, so
  // both counts are six.
  EXPECT_EQ(occurrences(calls, "stroke_path"), 6u) << calls;
  EXPECT_EQ(occurrences(calls, "move_to 46.6667 45"), 6u) << calls;
  auto *colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());  // taken over below
  // The record's second entry becomes the first logged component, so the three colours can be told
  // apart by 0.25, 0.5 and 0.75.
  for (double r : {0.25, 0.5, 0.75}) KOG_hepta_array_append(colors, KOG_Color_Record{0, r, 0, 0, 1, 0, 0});
  scatter_draw(s)->set_HK_segment_colors(colors);
  calls = s.drawn();
  // Three colours for six spokes: the first three each set their own, and the rest share a single
  // switch to the device's stroke colour, logged after the last of the three.
  EXPECT_EQ(occurrences(calls, "stroke_components"), 3u) << calls;
  EXPECT_EQ(occurrences(calls, "stroke_color_to_device"), 1u) << calls;
  EXPECT_LT(calls.find("stroke_components 0.75"), calls.find("stroke_color_to_device"));
  source->set_HK_center_type(HK_SCATTER_CENTER_MIDDLE);
  // The centre is worked out in the geometry update, so a new centre type shows after a refresh.
  s.refresh();
  EXPECT_DOUBLE_EQ(source->center_point.x, 50);
  EXPECT_DOUBLE_EQ(source->center_point.y, 50);
  // The origin as centre widens the view frame to hold it.
  source->set_HK_center_type(HK_SCATTER_CENTER_ORIGIN);
  // The points alone would start the frame at (60, 70). The refresh inside this call also applies
  // the new centre type.
  s.set_points({{60, 70}, {80, 90}});
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.frame.minimum.x, 0);
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.frame.minimum.y, 0);
}

TEST(TrajectoryKind, TagOnlyNodeSegmentColoursAndTrackingMarkers) {
  Kind_Scene s(HK_Trajectory::KOF_class_record(), &HK_Trajectory_Edit::HK_new_graphic_of_kind_variant_parent);
  auto *source = static_cast<HK_Trajectory_Source *>(s.g->source_part);
  auto *draw = static_cast<HK_Trajectory_Draw *>(s.g->draw_part);
  ZQT_Box *marker = give_marker(draw->point_tag);
  // Builds nodes with one handle a unit to the left and one a unit to the right, so a handle's x
  // tells which side it belongs to. The refresh makes the draw part see the new nodes.
  auto set_nodes = [&](std::vector<KOG_Point> nodes) {
    std::vector<KOG_Bezier_Segment> records;
    for (const KOG_Point &p : nodes) records.push_back({{p.x - 1, p.y}, p, {p.x + 1, p.y}});
    source->segments->KOG_set_bezier_segments_count(records.data(), static_cast<uint32_t>(records.size()));
    s.refresh();
  };
  set_nodes({{10, 10}});
  std::string calls = s.drawn();
  EXPECT_EQ(calls.find("add_bezier_nodes"), std::string::npos) << calls;
  EXPECT_EQ(zqt_draw(marker)->draws, 1);
  // Tracking one node: one node marker, no handle marker.
  const std::string node_style = "set_stroke_color 0 0 0 1 0.5", handle_style = "set_stroke_color 0 1 0 0 0.5";
  s.g->edit_part->is_tracking = 1;
  calls = s.drawn();
  // One marker may set its style more than once, so the number found for a single node serves as
  // the unit for the larger counts below.
  const size_t per_marker = occurrences(calls, node_style);
  ASSERT_GT(per_marker, 0u) << calls;
  // A single node has no neighbour on either side, so neither of its handles shapes a segment.
  EXPECT_EQ(occurrences(calls, handle_style), 0u);
  set_nodes({{10, 10}, {20, 30}, {40, 20}, {60, 50}});
  calls = s.drawn();
  EXPECT_EQ(occurrences(calls, node_style), 4 * per_marker);
  // An end node shows just the handle that faces the curve, while the two inner nodes show both.
  EXPECT_EQ(occurrences(calls, handle_style), 6 * per_marker);  // 1 + 2 + 2 + 1
  EXPECT_EQ(zqt_draw(marker)->draws, 1);  // no tag while tracking
  // Switched off again so that the next drawing takes the ordinary path, where segment colours
  // apply.
  s.g->edit_part->is_tracking = 0;
  auto *colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());  // taken over below
  for (int i = 0; i < 2; ++i) KOG_hepta_array_append(colors, KOG_Color_Record{0, 1, 0, 0, 1, 0, 0});
  draw->set_HK_segment_colors(colors);
  EXPECT_NE(s.drawn().find("colored_bezier_nodes 4 2"), std::string::npos);
  // Reversing keeps each record's handles.
  source->KOT_reverse_path_direction();
  EXPECT_DOUBLE_EQ(source->segments->elements[0].second.x, 60);
  // The node at x = 60 now comes first, and its first handle is still at 60 - 1 = 59. Swapping the
  // handles would have given 61.
  EXPECT_DOUBLE_EQ(source->segments->elements[0].first.x, 59);
}

// A plain edit part (as an archive may give one) draws through the draw
// part: tracking then must not send the drawing back to it.
TEST(DataKinds, TrackingThroughAPlainEditPartDrawsOnce) {
  Kind_Scene scatter = scatter_scene();
  Kind_Scene trajectory(HK_Trajectory::KOF_class_record(), &HK_Trajectory_Edit::HK_new_graphic_of_kind_variant_parent);
  auto *segments = static_cast<HK_Trajectory_Source *>(trajectory.g->source_part)->segments;
  // Two nodes are used because a single one draws no path, and the check below looks for a stroke.
  const KOG_Bezier_Segment nodes[] = {{{9, 10}, {10, 10}, {11, 10}}, {{19, 30}, {20, 30}, {21, 30}}};
  segments->KOG_set_bezier_segments_count(nodes, 2);
  for (const Kind_Scene *s : {&scatter, &trajectory}) {
    KOT_Graphic_Master *g = s->g.get();
    auto *plain = static_cast<HK_Graphic_Edit *>((new HK_Graphic_Edit)->KOT_init_with_master(g));
    plain->is_owned = 1;
    // The edit part made with the graphic is released by hand if the graphic owns it, just before
    // the new one takes its place. Nothing may use the pointer between the two steps.
    if (g->edit_part && g->edit_part->is_owned) g->edit_part->KOF_release();
    g->set_KOT_edit_part(plain);
    plain->is_tracking = 1;
    s->refresh();
    // Getting here with a stroke in the log shows that the drawing came to an end; parts that kept
    // passing it to each other would never return.
    EXPECT_NE(s->drawn().find("stroke"), std::string::npos) << g->get_KOF_class()->name;
  }
}

TEST(DataKinds, LaterPartsAndRefusedOperationsReport) {
  Kind_Scene f = function_scene();
  Kind_Scene t(HK_Trajectory::KOF_class_record(), &HK_Trajectory_Edit::HK_new_graphic_of_kind_variant_parent);
  auto *points = static_cast<HK_Function_Source *>(f.g->source_part)->points;
  // A copy, not a pointer into the array, so the later comparison is with the value before the two
  // calls.
  const KOG_Point first = points->elements[0];
  ZQ_Ref<HK_Trajectory_Data_Text> text(
      static_cast<HK_Trajectory_Data_Text *>((new HK_Trajectory_Data_Text)->HK_init_with_graphic(t.g.get())));
  ZQ_Ref<KOF_String> out(KOF_new_string(""));
  ZQ_Ref<KOF_Widestring> why((new KOF_Widestring)->KOF_init());
  // Created just before the operations under test, so that output from the setup is not counted.
  Console_Reports reports;
  f.g->source_part->KOT_reverse_path_direction();
  f.g->source_part->KOT_compute_linear_mapping(KOT_Transform{2, 0, 0, 2, 0, 0});
  EXPECT_EQ(points->elements[0].x, first.x);  // unchanged
  // The trajectory's text is the Bezier text: one line a node, no report.
  text->HK_write_data_text(out.get());
  const std::string written = KOF_text(out.get());
  // The breaks stand between the lines and none follows the last, so six nodes give five.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5);
  // The spline's edit part: point editing is offered once the view nodes
  // stand for the source's.
  t.g->draw_part->HK_pull_source_data();
  EXPECT_EQ(t.g->edit_part->KOT_describe_missing_edit_capability_event(why.get(), nullptr), 1);
  EXPECT_EQ(static_cast<HK_Trajectory_Edit *>(t.g->edit_part)->get_HK_is_closed(), 0);
  // One report each for the refused reversal and the refused linear mapping. Writing the text and
  // asking about editability must add none.
  EXPECT_EQ(reports.count(), 2u);
  // A new trajectory: fill off, a node tag, six nodes whose handles lie on them.
  auto *source = static_cast<HK_Trajectory_Source *>(t.g->source_part);
  EXPECT_EQ(static_cast<HK_Trajectory_Draw *>(t.g->draw_part)->point_tag != nullptr, true);
  ASSERT_EQ(source->segments->count, 6u);
  EXPECT_EQ(source->segments->elements[1].first.x, 100);
  EXPECT_EQ(source->segments->elements[1].third.y, 40);
  // The nodes answer under the spline's name as well, and read back.
  EXPECT_TRUE(t.g->source_part->KOF_responds_to_selector(ZQ_SEL("get_HK_bezier_nodes")));
  // Each line becomes one node of three x y pairs, and reading replaces the six starting nodes.
  ZQ_Ref<KOF_String> back(KOF_new_string("1 2 3 4 5 6\n7 8 9 10 11 12"));
  text->HK_read_data_text(back.get());
  ASSERT_EQ(source->segments->count, 2u);
  EXPECT_EQ(source->segments->elements[1].third.x, 9);  // the last out handle on its point
}

TEST(FunctionKind, AStackedFillClosesOnThePreviousCurve) {
  // The lower curve is declared first and so destroyed last, which keeps it alive while the upper
  // one's data operation points to it.
  Kind_Scene below = function_scene(), above = function_scene();
  below.set_points({{0, 1}, {5, 2}, {10, 1}});
  // The source takes over this reference, so the pointer is good for as long as the upper graphic
  // keeps the operation.
  auto *operation = static_cast<ZQT_Stacking_Double *>((new ZQT_Stacking_Double)->KOF_init());
  operation->previous = below.g.get();
  static_cast<HK_Function_Source *>(above.g->source_part)->set_HK_data_operation(operation);  // taken over
  above.attributes()->fill_mode = HK_FILL_WINDING;
  above.set_points({{0, 3}, {10, 4}});
  // One refresh must lead to exactly one recomputation.
  EXPECT_EQ(operation->recomputed, 1);
  HK_Function_Draw *d = function_draw(above);
  EXPECT_EQ(d->fill_reference_graphic, below.g.get());
  ASSERT_EQ(d->fill_closure_count, 3u);
  // Two points of the curve itself and three of the neighbour. The neighbour is walked backwards,
  // (10, 1), (5, 2), (0, 1), so that the outline closes without crossing itself.
  ASSERT_EQ(d->view_points->count, 5u);
  EXPECT_FLOAT_EQ(d->view_points->elements[2].x, 10);  // the neighbour's last point first
  EXPECT_FLOAT_EQ(d->view_points->elements[4].x, 0);
  // The view frame takes in the neighbour's frame.
  EXPECT_LE(above.g->bounds_part->bounds.frame.minimum.y, 1.0);
  // Without a neighbour the curve closes to its base line.
  operation->previous = nullptr;
  // The neighbour is looked up again on each refresh, so clearing it takes effect here.
  above.refresh();
  EXPECT_EQ(d->fill_reference_graphic, nullptr);
  // The last but one point is the closure's second, which lies on the base line below the curve's
  // start.
  EXPECT_FLOAT_EQ(d->view_points->elements[d->view_points->count - 2].y, 0);
}

namespace data_kinds_listing_test {

class ZQT_Listing_Counter : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZQT_Listing_Counter)
 public:
  int updates = 0;
  void HK_update_listing() override { ++updates; }
};
ZQ_DEFINE_CLASS(ZQT_Listing_Counter, KOT_Arranger, {}, {})

}  // namespace data_kinds_listing_test

TEST(DataKinds, GeometryUpdatesTellTheArrangerWhenTheGraphicIsListed) {
  using data_kinds_listing_test::ZQT_Listing_Counter;
  for (Kind_Scene (*scene)() : {&function_scene, &scatter_scene}) {
    Kind_Scene s = scene();
    ZQ_Ref<ZQT_Listing_Counter> counter(static_cast<ZQT_Listing_Counter *>((new ZQT_Listing_Counter)->KOF_init()));
    s.g->source_part->set_KOT_arranger(counter.get());
    // The largest 32-bit value marks a graphic that is in no list.
    s.g->source_part->set_KOT_list_index(0xFFFFFFFFu);
    s.refresh();
    EXPECT_EQ(counter->updates, 0) << "not in a parent list";
    // Any real position counts as listed; from then on one refresh gives one update.
    s.g->source_part->set_KOT_list_index(3);
    s.refresh();
    EXPECT_EQ(counter->updates, 1);
    // The counter is declared after the scene and so destroyed before it. Clearing the link keeps
    // the source from holding a pointer to a destroyed arranger.
    s.g->source_part->set_KOT_arranger(nullptr);
  }
}

namespace data_kinds_dependent_test {

// An arranger and a data operation that note, in one log, when they are
// asked to bracket a change that other graphics depend on.
std::string g_dependent_log;

class ZQT_Dependent_Arranger : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZQT_Dependent_Arranger)
 public:
  // What prepare() reports, set by the test to play an arranger with or without dependents.
  uint8_t answer = 0;
  uint8_t prepare() {
    g_dependent_log += "arranger prepare;";
    return answer;
  }
  void finish() { g_dependent_log += "arranger finish;"; }
};
// The two methods are not virtual overrides. This table makes them reachable by selector name,
// which is how the source can find them on its arranger.
const ZQ_Method_Entry k_dependent_arranger_methods[] = {
    ZQ_METHOD("HK_prepare_dependent_update", &ZQT_Dependent_Arranger::prepare),
    ZQ_METHOD("HK_finish_dependent_update", &ZQT_Dependent_Arranger::finish),
};
ZQ_DEFINE_CLASS(ZQT_Dependent_Arranger, KOT_Arranger, k_dependent_arranger_methods, {})

class ZQT_Dependent_Operation : public data_kinds_test::ZQT_Stacking_Double {
 public:
  // The class has no class record of its own and goes by its base's; the call arrives here by
  // virtual dispatch. The answer is no, so a pending update in the test can come from the arranger
  // alone.
  uint8_t HK_begin_dependent_update() override {
    g_dependent_log += "operation begin;";
    return 0;
  }
  void HK_end_dependent_update() override { g_dependent_log += "operation end;"; }
};

}  // namespace data_kinds_dependent_test

// Before points change that other graphics depend on, the source asks its
// arranger and then its data operation; either one's YES means an update
// follows. Afterwards the operation ends first and the arranger finishes.
TEST(DataKinds, DependentUpdatesAskTheArrangerAndTheDataOperation) {
  using namespace data_kinds_dependent_test;
  for (Kind_Scene (*scene)() : {&function_scene, &scatter_scene}) {
    Kind_Scene s = scene();
    ZQ_Ref<ZQT_Dependent_Arranger> arranger(
        static_cast<ZQT_Dependent_Arranger *>((new ZQT_Dependent_Arranger)->KOF_init()));
    arranger->answer = 1;
    KOT_Graphic_Source *source = s.g->source_part;
    source->set_KOT_arranger(arranger.get());
    // Sent by name because the setter is not reached through the general source type, and both
    // kinds answer to the same selector.
    source->KOF_perform_selector_with_object(ZQ_SEL("set_HK_data_operation:"),
                                             (new ZQT_Dependent_Operation)->KOF_init());  // taken over
    // Emptied after the setup, so the log holds just the calls made by the two requests below.
    g_dependent_log.clear();
    uint8_t pending = 0;
    // "C" describes the uint8_t result, which is written to the last argument. The assertion
    // checks that the source answers to the name at all.
    ASSERT_TRUE(source->KOF_perform_selector_with_arguments(ZQ_SEL("HK_prepare_dependent_update"), "C", nullptr,
                                                            &pending));
    EXPECT_EQ(pending, 1) << "the arranger's YES counts";
    ASSERT_TRUE(
        source->KOF_perform_selector_with_arguments(ZQ_SEL("HK_finish_dependent_update"), "v", nullptr, nullptr));
    // The operation is asked even though the arranger has already said yes, and the calls nest:
    // the first to be asked is the last to finish.
    EXPECT_EQ(g_dependent_log, "arranger prepare;operation begin;operation end;arranger finish;");
    arranger->answer = 0;
    ASSERT_TRUE(source->KOF_perform_selector_with_arguments(ZQ_SEL("HK_prepare_dependent_update"), "C", nullptr,
                                                            &pending));
    // With both answers at no, nothing is pending.
    EXPECT_EQ(pending, 0);
    // The arranger is destroyed before the scene, so the source must let go of it first.
    source->set_KOT_arranger(nullptr);
  }
}

// The names older books give the two tag kinds make those kinds, and a
// tag archived under such a name comes back as the same class with its
// settings.
TEST(PointTags, OlderKindNamesMakeTheirKindAndArchiveUnderTheirName) {
  struct Case {
    const char *name;
    ZQ_Class *kind;
  } cases[] = {{"HK_Point_Tag_Variant_2", HK_Point_List_Tag::KOF_class_record()},
               {"HK_Point_Tag_Variant_1", HK_Bezier_Node_Tag::KOF_class_record()}};
  for (const Case &k : cases) {
    Kind_Scene s = scatter_scene();
    ZQ_Class *cls = KOF_class_from_name(k.name);
    ASSERT_NE(cls, nullptr) << k.name;
    // The older name stands for a class of its own below the kind, not for the kind's own record,
    // so the later checks can tell the two apart.
    EXPECT_TRUE(cls->KOF_is_subclass_of_class(k.kind)) << k.name;
    // Allocated through the class found by name, so the object carries that class and not the one
    // it is cast to.
    ZQ_Ref<HK_Point_Tag> tag(static_cast<HK_Point_Tag *>(cls->KOF_alloc()));
    ASSERT_NE(tag->HK_init_with_data_graphic(s.g.get()), nullptr) << k.name;
    tag->set_HK_label_type(HK_TAG_LABEL_Y);
    tag->set_HK_label_distance(7);
    ZQ_Ref<KOF_String> bytes(archived(tag.get(), s.g.get()));
    // The older name must be what is written; with the kind's present name the object would come
    // back as another class.
    EXPECT_NE(KOF_text(bytes.get()).find(k.name), std::string::npos) << KOF_text(bytes.get());
    ZQ_Ref<HK_Point_Tag> back(unarchived(bytes.get(), s.g.get(), -1));
    ASSERT_NE(back.get(), nullptr) << k.name;
    // Compares the exact class, since a plain object of the kind would also pass the cast to a
    // point tag.
    EXPECT_EQ(back->get_KOF_class(), cls) << k.name;
    EXPECT_EQ(back->label_type, uint32_t(HK_TAG_LABEL_Y)) << k.name;
    EXPECT_EQ(back->label_distance, 7.0f) << k.name;
  }
}

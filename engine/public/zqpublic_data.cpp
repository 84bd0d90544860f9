/*
 * Connects the public graphic objects to the engine graphics they stand for: method tables give
 * the operations their names, and each call finds the master's source, draw, bounds or edit part
 * and changes it in place. The point classes share one base whose append, empty and hit code asks
 * virtual hooks which arrays to use, so a subclass mostly supplies hooks. For hit reporting,
 * retrieveHitParameters fills the fields that encodeHitMessage later turns into text. When the
 * master or the expected part is absent, data calls leave the engine untouched and lookups answer
 * null.
 */
#include "engine/public/zqpublic_data.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_callout_path.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/public/kot_adapter_bases.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Means "no index" in the hit fields and matches their default values in the class. A signed -1
// converted to uint32_t gives this same value, which data_hit_indices relies on.
constexpr uint32_t k_data_none = 0xFFFFFFFFu;
constexpr double k_data_two_pi = 6.283185307179586;

// The four colour components are passed through unscaled and unclamped; the remaining fields are
// the same for each colour built here.
KOG_Color_Record data_rgb(double red, double green, double blue, double alpha) {
  return KOG_Color_Record{0, red, green, blue, alpha, 0.0, k_data_none};
}

// The return builds a std::string from the local buffer, so the text outlives the array. The zero
// fill keeps it terminated from the start.
std::string data_unsigned(uint32_t value) {
  char buffer[16] = {0};
  QC_pretty_format_unsigned(buffer, value);
  return buffer;
}

std::string data_double(double value) {
  char buffer[32] = {0};
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// The edit part's hit indices: the point editing of polygons and their
// kin, or what a later kind's edit part answers by name; -1 otherwise.
void data_hit_indices(KOT_Graphic_Master *graphic, uint32_t *vertex, uint32_t *segment) {
  *vertex = *segment = k_data_none;
  // Both outputs are already set to k_data_none, so a missing master or edit part needs no further
  // handling.
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  if (auto *points = dynamic_cast<HK_Polygon_Edit *>(edit)) {
    *vertex = uint32_t(points->hit_point);
    *segment = uint32_t(points->hit_segment);
    // Edit parts derived from HK_Polygon_Edit are finished here; the lookup by name below is for
    // edit parts of other types.
    return;
  }
  if (!edit) return;
  // Pairs each query name with the output it fills, so the two lookups are independent: an edit
  // part may answer the vertex and not the segment.
  for (auto [name, slot] : {std::pair{"get_HK_hit_vertex_index", vertex}, std::pair{"get_HK_hit_segment_index", segment}}) {
    ZQ_Selector selector = KOF_selector_from_name(name);
    if (!edit->KOF_responds_to_selector(selector)) continue;
    int32_t value = -1;
    // The slot is written only when the call succeeds. An answer of -1 becomes 0xFFFFFFFF, which
    // is k_data_none, while an answer of 3 is stored as index 3.
    if (edit->KOF_perform_selector_with_arguments(selector, "i", nullptr, &value)) *slot = uint32_t(value);
  }
}

// Comparison result for the point sort: 2 when a has the smaller x, 3 when it has the larger, 1
// otherwise. y takes no part, so points with equal x compare as equal whatever their y.
int32_t data_compare_x(const KOG_Point *a, const KOG_Point *b) {
  if (a->x < b->x) return 2;
  if (a->x > b->x) return 3;
  return 1;
}

// Edit supplies the static creation function and Kind the class record it is given; the variant is
// 0 for each public class here. Kinds without an edit class of their own in this code pass
// HK_Graphic_Edit.
template <class Kind, class Edit>
ZQ_Root *data_new_engine_graphic(ZQ_Root *parent) {
  return Edit::HK_new_graphic_of_kind_variant_parent(Kind::KOF_class_record(), 0, parent);
}

// The names programs send to the point classes.
const ZQ_Method_Entry k_point_methods[] = {
    ZQ_METHOD("emptyData", &ZQPUBLIC_Point_Graphic::emptyData),
    ZQ_METHOD("appendXValue:yValue:", &ZQPUBLIC_Point_Graphic::appendXValueYValue),
    ZQ_METHOD("appendSegmentRed:green:blue:alpha:", &ZQPUBLIC_Point_Graphic::appendSegmentRedGreenBlueAlpha),
    ZQ_METHOD("appendMarkerRed:green:blue:alpha:", &ZQPUBLIC_Point_Graphic::appendMarkerRedGreenBlueAlpha),
    ZQ_METHOD("appendBubbleValue:", &ZQPUBLIC_Point_Graphic::appendBubbleValue),
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_Point_Graphic::retrieveHitParameters),
    ZQ_METHOD("resetHitParameters", &ZQPUBLIC_Point_Graphic::resetHitParameters),
    ZQ_METHOD("encodeHitMessage", &ZQPUBLIC_Point_Graphic::encodeHitMessage),
};
// Only sort is listed, because the append, empty and hit names stand in the table of the base
// class ZQPUBLIC_Point_Graphic.
const ZQ_Method_Entry k_function_methods[] = {
    ZQ_METHOD("sort", &ZQPUBLIC_Function::sort),
};
// append_point is left out on purpose of access: it is private, and programs reach it through the
// move and line operations.
const ZQ_Method_Entry k_path_methods[] = {
    ZQ_METHOD("emptyData", &ZQPUBLIC_Path::emptyData),
    ZQ_METHOD("moveToXValue:yValue:", &ZQPUBLIC_Path::moveToXValueYValue),
    ZQ_METHOD("lineToXValue:yValue:", &ZQPUBLIC_Path::lineToXValueYValue),
    ZQ_METHOD("closePath", &ZQPUBLIC_Path::closePath),
    ZQ_METHOD("applyExampleType:", &ZQPUBLIC_Path::applyExampleType),
};
// Each colon in a name stands for one argument in order, so the grid name has six colons for its
// six parameters. Changing a signature means changing its name here too.
const ZQ_Method_Entry k_point_map_methods[] = {
    ZQ_METHOD("emptyData", &ZQPUBLIC_PointMap::emptyData),
    ZQ_METHOD("setGridXLength:xMinimum:xMaximum:yLength:yMinimum:yMaximum:",
              &ZQPUBLIC_PointMap::setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum),
    ZQ_METHOD("appendValue:", &ZQPUBLIC_PointMap::appendValue),
    ZQ_METHOD("appendAmplitude:angle:", &ZQPUBLIC_PointMap::appendAmplitudeAngle),
};
const ZQ_Method_Entry k_circle_methods[] = {
    ZQ_METHOD("setWedgeStartAngle:endAngle:", &ZQPUBLIC_Circle::setWedgeStartAngleEndAngle),
};
const ZQ_Method_Entry k_adapter_methods[] = {
    ZQ_METHOD("value", &ZQPUBLIC_GraphicAdapter::value),
};

}  // namespace

// Acts in phase 1 only and ignores other phases. The same tables are also given to
// ZQ_DEFINE_CLASS, so a new entry in a table reaches both places, and std::size keeps the counts
// right. A class that gains its first table needs a registration line here as well.
extern "C" void ZQPUBLIC_data_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_register_public_operations(ZQPUBLIC_Point_Graphic::KOF_class_record(), k_point_methods, std::size(k_point_methods));
  HK_register_public_operations(ZQPUBLIC_Function::KOF_class_record(), k_function_methods,
                                std::size(k_function_methods));
  HK_register_public_operations(ZQPUBLIC_Path::KOF_class_record(), k_path_methods, std::size(k_path_methods));
  HK_register_public_operations(ZQPUBLIC_PointMap::KOF_class_record(), k_point_map_methods,
                                std::size(k_point_map_methods));
  HK_register_public_operations(ZQPUBLIC_Circle::KOF_class_record(), k_circle_methods, std::size(k_circle_methods));
  HK_register_public_operations(ZQPUBLIC_GraphicAdapter::KOF_class_record(), k_adapter_methods,
                                std::size(k_adapter_methods));
}

// ---- The point classes ----

ZQ_DEFINE_CLASS(ZQPUBLIC_Point_Graphic, ZQPUBLIC_Graphic, k_point_methods, {})

ZQPUBLIC_Point_Graphic *ZQPUBLIC_Point_Graphic::init_HK_with_master(ZQ_Root *master) {
  // The base is set up first, and its failure is passed on as null before any hit field is
  // touched.
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  hitVertexIndex = hitSegmentIndex = k_data_none;
  hitDataXValue = hitDataYValue = 0;
  return this;
}

// Chooses the storage for append, empty and hit lookup: 0 takes HK_point_array, 1 takes
// HK_segment_array. A subclass answering 1 must also override HK_segment_array, because the base
// version answers null and appended points would be dropped silently.
uint8_t ZQPUBLIC_Point_Graphic::HK_uses_curve_segments() { return 0; }
// Gates the colour, marker and bubble operations. With 0 they return without effect, even if a
// subclass supplies the arrays.
uint8_t ZQPUBLIC_Point_Graphic::HK_has_colors_and_tags() { return 0; }
KOG_Point_Array *ZQPUBLIC_Point_Graphic::HK_point_array() {
  // Asked once per appended point: the class record answers the kind
  // without a C++ cross-library cast.
  KOT_Graphic_Source *source = graphic_master ? graphic_master->get_KOT_source_part() : nullptr;
  // This kind check is what makes the static_cast below valid, so the two must name the same
  // class. Any other source gives null, and the callers then skip the point work.
  if (!source || !source->KOF_is_kind_of_class(HK_Polygon_Source::KOF_class_record())) return nullptr;
  return static_cast<HK_Polygon_Source *>(source)->get_HK_points();
}
// The null answers here and in the next two hooks are defaults for kinds without that storage;
// callers test for null before using them.
KOG_Bezier_Segment_Array *ZQPUBLIC_Point_Graphic::HK_segment_array() { return nullptr; }
KOG_Hepta_Array *ZQPUBLIC_Point_Graphic::HK_segment_colors() { return nullptr; }
HK_Point_Tag *ZQPUBLIC_Point_Graphic::HK_point_tag() { return nullptr; }

void ZQPUBLIC_Point_Graphic::emptyData() {
  if (!graphic_master) return;
  // Sets the length to zero and leaves the array object in place, so later appends go on using the
  // array that the source already holds.
  if (HK_uses_curve_segments()) {
    if (KOG_Bezier_Segment_Array *segments = HK_segment_array()) segments->set_KOF_length(0);
  } else if (KOG_Point_Array *points = HK_point_array()) {
    points->set_KOF_length(0);
  }
  if (!HK_has_colors_and_tags()) return;
  if (KOG_Hepta_Array *colors = HK_segment_colors()) colors->set_KOF_length(0);
  if (HK_Point_Tag *tag = HK_point_tag()) {
    if (KOG_Hepta_Array *markers = tag->get_HK_marker_colors()) markers->set_KOF_length(0);
    if (KOF_Double_Array *bubbles = tag->get_HK_tag_values()) bubbles->set_KOF_length(0);
    // Undoes the mark that appendMarkerRedGreenBlueAlpha sets, since no marker colours are left
    // after emptying.
    tag->set_HK_tags_edited(0);
  }
}

void ZQPUBLIC_Point_Graphic::appendXValueYValue(double x, double y) {
  if (!graphic_master) return;
  // A curve segment gets the same position for all three of its points: appending (2, 5) stores
  // (2, 5) three times. The middle one is what retrieveHitParameters later reads back as the data
  // point.
  if (HK_uses_curve_segments()) {
    if (KOG_Bezier_Segment_Array *segments = HK_segment_array())
      KOG_bezier_segment_array_append(segments, KOG_Bezier_Segment{{x, y}, {x, y}, {x, y}});
  } else if (KOG_Point_Array *points = HK_point_array()) {
    KOG_point_array_append(points, KOG_Point{x, y});
  }
}

void ZQPUBLIC_Point_Graphic::appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  if (!graphic_master || !HK_has_colors_and_tags()) return;
  // The colour array must already exist in the draw part. Unlike the marker and bubble arrays
  // below, it is not created on demand, and without it the colour is dropped.
  if (KOG_Hepta_Array *colors = HK_segment_colors()) KOG_hepta_array_append(colors, data_rgb(red, green, blue, alpha));
}

void ZQPUBLIC_Point_Graphic::appendMarkerRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  if (!graphic_master || !HK_has_colors_and_tags()) return;
  HK_Point_Tag *tag = HK_point_tag();
  if (!tag) return;
  // The first marker creates the array. The append below asks the tag for it again, so it writes
  // to the array the tag holds and not to a local pointer.
  if (!tag->get_HK_marker_colors()) tag->set_HK_marker_colors((new KOG_Hepta_Array)->KOF_init_with_capacity(16));
  KOG_hepta_array_append(tag->get_HK_marker_colors(), data_rgb(red, green, blue, alpha));
  tag->set_HK_tags_edited(1);
}

void ZQPUBLIC_Point_Graphic::appendBubbleValue(double value) {
  if (!graphic_master || !HK_has_colors_and_tags()) return;
  HK_Point_Tag *tag = HK_point_tag();
  if (!tag) return;
  // Bubble values get their array on first use in the same way as marker colours, but in a
  // separate array; appending to one does not lengthen the other.
  if (!tag->get_HK_tag_values()) tag->set_HK_tag_values((new KOF_Double_Array)->KOF_init_with_capacity(16));
  KOF_double_array_append(tag->get_HK_tag_values(), value);
}

void ZQPUBLIC_Point_Graphic::retrieveHitParameters() {
  // The base fills in the general hit fields first; the vertex and segment indices and the data
  // point are then added for this class.
  ZQPUBLIC_Graphic::retrieveHitParameters();
  data_hit_indices(graphic_master, &hitVertexIndex, &hitSegmentIndex);
  // Cleared before the lookup, so a hit without a vertex, or with a stale index, cannot keep the
  // coordinates of an earlier hit.
  hitDataXValue = hitDataYValue = 0;
  if (hitVertexIndex == k_data_none) return;
  // Data emptied since the hit test leaves the index past the end: the
  // point is then (0, 0).
  if (HK_uses_curve_segments()) {
    KOG_Bezier_Segment_Array *segments = HK_segment_array();
    // The bound is checked against the present length: index 4 with only 3 segments left is not
    // read.
    if (segments && hitVertexIndex < segments->get_KOF_length()) {
      // second is the middle point of the segment, the one that stands for the data point.
      hitDataXValue = segments->elements[hitVertexIndex].second.x;
      hitDataYValue = segments->elements[hitVertexIndex].second.y;
    }
  } else {
    KOG_Point_Array *points = HK_point_array();
    if (points && hitVertexIndex < points->get_KOF_length()) {
      hitDataXValue = points->elements[hitVertexIndex].x;
      hitDataYValue = points->elements[hitVertexIndex].y;
    }
  }
}

void ZQPUBLIC_Point_Graphic::resetHitParameters() {
  ZQPUBLIC_Graphic::resetHitParameters();
  // Restores the same values that init_HK_with_master sets, so the object again reports no vertex
  // and no segment.
  hitVertexIndex = hitSegmentIndex = k_data_none;
  hitDataXValue = hitDataYValue = 0;
}

void ZQPUBLIC_Point_Graphic::encodeHitMessage() {
  // Works from the stored hit fields alone, so retrieveHitParameters has to run first. Indices
  // count from 0 and are shown from 1: hitIndex 0 with hitVertexIndex 2 reads "Graphic # 1", then
  // "Point # 3".
  std::string text = "Graphic # " + data_unsigned(hitIndex + 1) + "\n";
  double x = hitXValue, y = hitYValue;
  // A vertex takes precedence over a segment and replaces the general hit position with the data
  // point's own coordinates. A segment hit adds its number but keeps hitXValue and hitYValue.
  if (hitVertexIndex != k_data_none) {
    text += "Point # " + data_unsigned(hitVertexIndex + 1) + "\n";
    x = hitDataXValue;
    y = hitDataYValue;
  } else if (hitSegmentIndex != k_data_none) {
    text += "Segment # " + data_unsigned(hitSegmentIndex + 1) + "\n";
  }
  text += "x = " + data_double(x) + ",y = " + data_double(y);
  HK_set_hit_message(text, 2048);
  // Among the classes here this holds for the function and the scatter: the trajectory and cubic
  // Bézier use curve segments, and the polygon has no colours or tags.
  if (HK_has_colors_and_tags() && !HK_uses_curve_segments()) {
    const char *title = HK_public_title();
    // Emptied first because the title is appended; otherwise repeated hits would make the text
    // grow.
    hitTitle->KOF_truncate_to_length(0);
    hitTitle->KOF_append_characters_length(title, uint32_t(std::strlen(title)));
  }
}

// ---- Function, scatter, trajectory, polygon, cubic Bézier ----

#define ZQPUBLIC_DATA_CLASS_OPERATIONS(CLASS)                                                \
  ZQ_Root *CLASS::ZQPUBLIC_stored(ZQ_Root *context) {                                        \
    return KOT_public_object_of_class_for_context(KOF_class_record(), context);             \
  }
// The two creators differ only in the last argument, 1 for insert and 0 for append. It is a
// separate macro because some classes below offer only ZQPUBLIC_stored.
#define ZQPUBLIC_DATA_CLASS_FACTORIES(CLASS)                                                 \
  ZQ_Root *CLASS::ZQPUBLIC_insert(ZQ_Root *context) {                                        \
    return HK_new_public_graphic_for_context(KOF_class_record(), context, 1);               \
  }                                                                                          \
  ZQ_Root *CLASS::ZQPUBLIC_append(ZQ_Root *context) {                                        \
    return HK_new_public_graphic_for_context(KOF_class_record(), context, 0);               \
  }

ZQ_DEFINE_CLASS(ZQPUBLIC_Function, ZQPUBLIC_Point_Graphic, k_function_methods, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Function)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Function)
ZQ_Root *ZQPUBLIC_Function::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Function, HK_Function_Edit>(parent);
}
KOG_Hepta_Array *ZQPUBLIC_Function::HK_segment_colors() {
  // Segment colours and the point tag belong to the draw part, while the points come from the
  // source part. A null draw_part passes through dynamic_cast as null, so no separate test is
  // needed.
  auto *draw = graphic_master ? dynamic_cast<HK_Function_Draw *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_segment_colors() : nullptr;
}
HK_Point_Tag *ZQPUBLIC_Function::HK_point_tag() {
  auto *draw = graphic_master ? dynamic_cast<HK_Function_Draw *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_point_tag() : nullptr;
}
void ZQPUBLIC_Function::sort() {
  // Only the point array is handed to the sort. Segment colours, markers and bubble values stay in
  // the order in which they were appended.
  if (KOG_Point_Array *points = graphic_master ? HK_point_array() : nullptr) points->KOG_sort_with_compare(data_compare_x);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Scatter, ZQPUBLIC_Point_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Scatter)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Scatter)
ZQ_Root *ZQPUBLIC_Scatter::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Scatter, HK_Scatter_Edit>(parent);
}
KOG_Hepta_Array *ZQPUBLIC_Scatter::HK_segment_colors() {
  auto *draw = graphic_master ? dynamic_cast<HK_Scatter_Draw *>(graphic_master->draw_part) : nullptr;
  // Reads the field directly, where the function and trajectory versions use a getter; null still
  // means there is no array to append to.
  return draw ? draw->segment_colors : nullptr;
}
HK_Point_Tag *ZQPUBLIC_Scatter::HK_point_tag() {
  auto *draw = graphic_master ? dynamic_cast<HK_Scatter_Draw *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_point_tag() : nullptr;
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Trajectory, ZQPUBLIC_Point_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Trajectory)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Trajectory)
ZQ_Root *ZQPUBLIC_Trajectory::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Trajectory, HK_Trajectory_Edit>(parent);
}
KOG_Bezier_Segment_Array *ZQPUBLIC_Trajectory::HK_segment_array() {
  // Curve segments live in the trajectory's own source type, so the polygon-based HK_point_array
  // of the base is not consulted for this class.
  auto *source = graphic_master ? dynamic_cast<HK_Trajectory_Source *>(graphic_master->get_KOT_source_part()) : nullptr;
  return source ? source->get_HK_curve_segments() : nullptr;
}
KOG_Hepta_Array *ZQPUBLIC_Trajectory::HK_segment_colors() {
  auto *draw = graphic_master ? dynamic_cast<HK_Trajectory_Draw *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_segment_colors() : nullptr;
}
HK_Point_Tag *ZQPUBLIC_Trajectory::HK_point_tag() {
  auto *draw = graphic_master ? dynamic_cast<HK_Trajectory_Draw *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_point_tag() : nullptr;
}

// Needs no storage hooks of its own: the base finds the points through HK_Polygon_Source, and its
// 0 answers turn the colour, marker and bubble calls into no-ops.
ZQ_DEFINE_CLASS(ZQPUBLIC_Polygon, ZQPUBLIC_Point_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Polygon)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Polygon)
ZQ_Root *ZQPUBLIC_Polygon::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Polygon, HK_Polygon_Edit>(parent);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_CubicBezier, ZQPUBLIC_Point_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_CubicBezier)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_CubicBezier)
ZQ_Root *ZQPUBLIC_CubicBezier::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Cubic_Bezier, HK_Cubic_Bezier_Edit>(parent);
}
KOG_Bezier_Segment_Array *ZQPUBLIC_CubicBezier::HK_segment_array() {
  // Uses curve segments like the trajectory but has no colours or tags, so emptyData stops after
  // clearing the segments.
  auto *source = graphic_master ? dynamic_cast<HK_Cubic_Bezier_Source *>(graphic_master->get_KOT_source_part()) : nullptr;
  return source ? source->get_HK_curve_segments() : nullptr;
}

// ---- Path ----

ZQ_DEFINE_CLASS(ZQPUBLIC_Path, ZQPUBLIC_Graphic, k_path_methods, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Path)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Path)
ZQ_Root *ZQPUBLIC_Path::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Path, HK_Path_Edit>(parent);
}

namespace {
// A non-null result also proves that the graphic was non-null. The path methods rely on this when
// they use graphic_master after testing only the source.
HK_Path_Source *data_path_source(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<HK_Path_Source *>(graphic->get_KOT_source_part()) : nullptr;
}
}  // namespace

void ZQPUBLIC_Path::append_point(uint32_t code, double x, double y) {
  HK_Path_Source *source = data_path_source(graphic_master);
  // Both arrays are required before either is changed; otherwise a code could be stored without
  // its coordinates, or the reverse.
  if (!source || !source->get_HK_path_values() || !source->get_HK_path_codes()) return;
  KOF_Double_Array *values = source->get_HK_path_values();
  // Must be read before the appends below, which make the length non-zero. It tells whether this
  // is the first point of an empty path.
  const bool had_values = values->length > 0;
  KOF_unsigned_array_append(source->get_HK_path_codes(), code);
  KOF_double_array_append(values, x);
  KOF_double_array_append(values, y);
  KOT_Rectangle bounds = source->get_HK_path_bounds();
  if (!had_values) {
    // The first point replaces the old bounds altogether, so a rectangle left from earlier data,
    // or a zero one, does not stretch the result to the origin.
    bounds = KOT_Rectangle{{x, y}, {x, y}};
  } else {
    // The minimum is tested first, so one point never moves both edges.
    if (x < bounds.minimum.x) bounds.minimum.x = x;
    else if (x > bounds.maximum.x) bounds.maximum.x = x;
    // Each axis is handled by itself. After (10, 20), adding (30, 5) raises the maximum x to 30
    // and lowers the minimum y to 5, giving (10, 5) to (30, 20).
    if (y < bounds.minimum.y) bounds.minimum.y = y;
    else if (y > bounds.maximum.y) bounds.maximum.y = y;
  }
  source->set_HK_path_bounds(bounds);
  // The same rectangle is kept in the source and as the reference of the bounds part, so both must
  // be updated with each point.
  if (graphic_master->bounds_part) graphic_master->bounds_part->bounds.reference = bounds;
}

// Move and line differ only in the code stored, 1 or 2; each adds one code and two coordinates and
// extends the bounds.
void ZQPUBLIC_Path::moveToXValueYValue(double x, double y) { append_point(1, x, y); }
void ZQPUBLIC_Path::lineToXValueYValue(double x, double y) { append_point(2, x, y); }

void ZQPUBLIC_Path::closePath() {
  HK_Path_Source *source = data_path_source(graphic_master);
  // Adds a code without coordinates and leaves the bounds alone. A reader of the path must
  // therefore advance through the values by code: a move, two lines and a close give 4 codes but 6
  // values.
  if (source && source->get_HK_path_codes()) KOF_unsigned_array_append(source->get_HK_path_codes(), 7);
}

void ZQPUBLIC_Path::emptyData() {
  HK_Path_Source *source = data_path_source(graphic_master);
  if (!source) return;
  // Values and codes are emptied together, since they describe one path, and the zero length makes
  // the next point start fresh bounds in append_point.
  if (source->get_HK_path_values()) source->get_HK_path_values()->set_KOF_length(0);
  if (source->get_HK_path_codes()) source->get_HK_path_codes()->set_KOF_length(0);
  source->set_HK_path_frame(KOT_Rectangle{{0, 0}, {0, 0}});
  if (graphic_master->bounds_part) graphic_master->bounds_part->bounds.reference = KOT_Rectangle{{0, 0}, {0, 0}};
}

void ZQPUBLIC_Path::applyExampleType(uint32_t type) {
  HK_Path_Source *source = data_path_source(graphic_master);
  // Rejects unknown types before anything changes. The bounds part is required because its
  // reference rectangle gives the example its size.
  if (!source || type > 1 || !graphic_master->bounds_part) return;
  // Set the reference rectangle before calling: after emptyData it is zero, so the width and
  // height are 0 and the octagon's points would all fall on the origin.
  const KOT_Rectangle r = graphic_master->bounds_part->bounds.reference;
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  if (type == 0) {
    // Corner positions as fractions of the rectangle; the ninth repeats the first, so the outline
    // ends where it began without a close code. In a rectangle from (0, 0) to (100, 50) the first
    // point is (30, 0) and the third (100, 15).
    static const double fractions[9][2] = {{0.3, 0}, {0.7, 0}, {1, 0.3}, {1, 0.7}, {0.7, 1},
                                           {0.3, 1}, {0, 0.7}, {0, 0.3}, {0.3, 0}};
    // Room for nine points: 18 coordinates and 9 codes, the first a move and the other eight
    // lines.
    auto *values = (new KOF_Double_Array)->KOF_init_with_capacity(18);
    auto *codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(9);
    for (int i = 0; i < 9; ++i) {
      KOF_unsigned_array_append(codes, i == 0 ? 1 : 2);
      KOF_double_array_append(values, r.minimum.x + fractions[i][0] * w);
      KOF_double_array_append(values, r.minimum.y + fractions[i][1] * h);
    }
    // The new arrays take the place of the source's current ones, so the example replaces an
    // existing path instead of extending it.
    source->set_HK_path_values(values);
    source->set_HK_path_codes(codes);
  } else {
    HK_build_frame_path(source, 1, 2, 5, 5, 20, 0, r);
  }
  source->set_HK_path_frame(r);
  graphic_master->bounds_part->bounds.reference = r;
  // Comes last, so that the draw part takes over the finished values, codes and frame.
  if (graphic_master->draw_part) graphic_master->draw_part->HK_pull_source_data();
}

// ---- Point map ----

ZQ_DEFINE_CLASS(ZQPUBLIC_PointMap, ZQPUBLIC_Graphic, k_point_map_methods, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_PointMap)

HK_Point_Map_Source *ZQPUBLIC_PointMap::HK_point_map_source() {
  return graphic_master ? dynamic_cast<HK_Point_Map_Source *>(graphic_master->get_KOT_source_part())
                        : nullptr;
}

void ZQPUBLIC_PointMap::emptyData() {
  HK_Point_Map_Source *source = HK_point_map_source();
  if (!source) return;
  // Clears values and angles together so that neither is left longer than the other; the grid
  // lengths and ranges stay as set.
  if (KOF_Double_Array *values = source->get_HK_values()) values->set_KOF_length(0);
  if (KOF_Double_Array *angles = source->get_HK_angles()) angles->set_KOF_length(0);
}

void ZQPUBLIC_PointMap::setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(uint32_t x_length, double x_minimum,
                                                                              double x_maximum, uint32_t y_length,
                                                                              double y_minimum, double y_maximum) {
  HK_Point_Map_Source *source = HK_point_map_source();
  if (!source) return;
  // The grid is stored as given. Neither the order of minimum and maximum nor the match between
  // the lengths and the number of appended values is checked here.
  source->set_HK_map_x_length(x_length);
  source->set_HK_map_x_minimum(x_minimum);
  source->set_HK_map_x_maximum(x_maximum);
  source->set_HK_map_y_length(y_length);
  source->set_HK_map_y_minimum(y_minimum);
  source->set_HK_map_y_maximum(y_maximum);
}

void ZQPUBLIC_PointMap::appendValue(double value) {
  HK_Point_Map_Source *source = HK_point_map_source();
  // Adds a value without an angle. Mixing this with appendAmplitudeAngle on one map shifts the
  // pairing: after one plain value, the next amplitude has index 1 but its angle index 0.
  if (KOF_Double_Array *values = source ? source->get_HK_values() : nullptr) KOF_double_array_append(values, value);
}

void ZQPUBLIC_PointMap::appendAmplitudeAngle(double amplitude, double angle) {
  HK_Point_Map_Source *source = HK_point_map_source();
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  KOF_Double_Array *angles = source ? source->get_HK_angles() : nullptr;
  // Both or neither, so the two stay in step.
  if (!values || !angles) return;
  KOF_double_array_append(values, amplitude);
  KOF_double_array_append(angles, angle);
}

// ---- Circle and the shapes ----

double HK_normalized_wedge_angle(double angle) {
  // A negative angle is measured back from a full turn: -π/2 becomes 2π - π/2 = 3π/2.
  if (angle < 0) angle = k_data_two_pi - std::fmod(-angle, k_data_two_pi);
  // The strict comparison leaves exactly 2π unchanged instead of folding it to 0, while 5π becomes
  // π.
  if (angle > k_data_two_pi) angle = std::fmod(angle, k_data_two_pi);
  return angle;
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Circle, ZQPUBLIC_Graphic, k_circle_methods, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Circle)
ZQ_Root *ZQPUBLIC_Circle::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Circle, HK_Graphic_Edit>(parent);
}

void ZQPUBLIC_Circle::setWedgeStartAngleEndAngle(double start, double end) {
  auto *source = graphic_master ? dynamic_cast<HK_Circle_Source *>(graphic_master->get_KOT_source_part()) : nullptr;
  if (!source) return;
  const double s = HK_normalized_wedge_angle(start), e = HK_normalized_wedge_angle(end);
  // The tolerance of 1e-5 absorbs rounding in angles computed by the caller. Start 0 with end 2π
  // is full, while 0 with -π/2 becomes a wedge from 0 to 3π/2.
  const bool full = std::fabs(s) < 1e-5 && (std::fabs(e - k_data_two_pi) < 1e-5 || std::fabs(e) < 1e-5);
  source->set_HK_arc_closure(full ? HK_ARC_FULL : HK_ARC_WEDGE);
  source->set_HK_start_angle(full ? 0 : s);
  // A full circle is stored with exact limits, so an end given as 0 is saved as 2π and the arc
  // does not shrink to nothing.
  source->set_HK_end_angle(full ? k_data_two_pi : e);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Curve, ZQPUBLIC_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Curve)
ZQ_Root *ZQPUBLIC_Curve::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Curve, HK_Graphic_Edit>(parent);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Line, ZQPUBLIC_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Line)
ZQ_Root *ZQPUBLIC_Line::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Line, HK_Graphic_Edit>(parent);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Rectangle, ZQPUBLIC_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Rectangle)
ZQPUBLIC_DATA_CLASS_FACTORIES(ZQPUBLIC_Rectangle)
ZQ_Root *ZQPUBLIC_Rectangle::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return data_new_engine_graphic<HK_Rectangle, HK_Graphic_Edit>(parent);
}

// Has no creation hook and no insert or append, so ZQPUBLIC_stored is its only static way to
// obtain an object here.
ZQ_DEFINE_CLASS(ZQPUBLIC_Table, ZQPUBLIC_Graphic, {}, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_Table)

ZQ_DEFINE_CLASS(ZQPUBLIC_GraphicAdapter, ZQPUBLIC_Graphic, k_adapter_methods, {})
ZQPUBLIC_DATA_CLASS_OPERATIONS(ZQPUBLIC_GraphicAdapter)

ZQPUBLIC_GraphicAdapter *ZQPUBLIC_GraphicAdapter::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  // Reached only after the base has been set up successfully.
  selectorType = 0;
  return this;
}

ZQ_Root *ZQPUBLIC_GraphicAdapter::value() {
  // Only a draw part that is a KOT_Native_Widget_Adapter can supply a value; for a missing master
  // or another kind of draw part the answer is null.
  auto *draw = graphic_master ? dynamic_cast<KOT_Native_Widget_Adapter *>(graphic_master->draw_part) : nullptr;
  return draw ? draw->get_HK_adapter_value() : nullptr;
}

#undef ZQPUBLIC_DATA_CLASS_OPERATIONS
#undef ZQPUBLIC_DATA_CLASS_FACTORIES

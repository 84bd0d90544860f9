/*
 * Turns a set of 3D source points into a depth-sorted drawing of a connecting line, markers and
 * labels. HK_pull_source_data projects the points and leaves three linked arrays: path_points in
 * source order, view_points in depth order, and depth_order, which leads from a place in
 * view_points back to the source index. Drawing only reads these arrays, so a pull has to come
 * after a change of points, mapping or colour mode and before the next draw. The line follows
 * path_points, while the tags walk view_points and use depth_order to find each point's value,
 * colour and text. The edit part draws from the same arrays.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A scale span above this sizes markers by their tag values.
constexpr double k_scatter_scaling_span = 1.000000000001;
// The gap modes of polylines: a break at a non-finite point; a closed
// figure skips it.
constexpr uint8_t k_scatter_gaps_break = 1;
constexpr uint8_t k_scatter_gaps_skip = 0;
constexpr uint32_t k_scatter_no_index = 0xFFFFFFFFu;

// The coder methods address these names by position (k[0] to k[2]), so their order here and the
// indices there must change together.
KOF_String_List *scatter_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"color_mode", "point_tags", "segment_colors"}); });
  return keys;
}

KOF_String_List *scatter_tag_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

RP_Scatter3D_Source *draw_source_of(ZQ_Root *master) { return rp_depth_source_of<RP_Scatter3D_Source>(master); }

RP_Scatter3D_Draw *draw_part_of(ZQ_Root *master) { return rp_depth_draw_of<RP_Scatter3D_Draw>(master); }

HK_Graphic_Draw *graphic_draw_of(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
}

bool finite_point(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

KOG_Float_Point_Array *new_float_points() {
  return static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init());
}

KOG_Hepta_Array *new_colors() { return static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()); }

// Adds the points as a polyline, broken (or skipped) at non-finite points
// when some are not finite.
void add_path(HK_Drawing_Context *c, KOG_Float_Point_Array *points, uint32_t status, uint8_t gaps) {
  // The gap mode matters only when some points are not finite; an all-finite path takes the plain
  // call whatever gaps says.
  if (status == RP_BOUNDS_SOME_FINITE)
    c->HK_add_polyline_with_gaps_mode(points, gaps);
  else
    c->HK_add_polyline(points);
}

// Finds the image cache of the page that shows the graphic. The owner's widget is preferred, and
// the graphic's own serves only when there is no owner. Null comes back when either lookup by name
// fails, and the caller then draws without preparing a cached marker.
KOT_Page_Image_Cache *tags_page_cache(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Master *owner = graphic ? graphic->owner_graphic : nullptr;
  ZQ_Root *widget = owner ? owner->widget : (graphic ? graphic->widget : nullptr);
  ZQ_Root *layer = nullptr, *cache = nullptr;
  if (!KOT_send_for(widget, "get_KOT_page_layer", '@', &layer)) return nullptr;
  if (!KOT_send_for(layer, "get_KOT_page_image_cache", '@', &cache)) return nullptr;
  return dynamic_cast<KOT_Page_Image_Cache *>(cache);
}

std::string number_text(double value) {
  char buffer[32];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

}  // namespace

// ---- Draw part ----

RP_Scatter3D_Draw *RP_Scatter3D_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  scatter_draw_keys();
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  color_mode = RP_COLOR_MARKER;
  appended_point_count = 0;
  // The null checks keep an array that is already there, so running this initialiser again does
  // not drop one without releasing it.
  if (!view_points) view_points = new_float_points();
  if (!path_points) path_points = new_float_points();
  if (!color_values) color_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!depth_order) depth_order = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
  if (!segment_colors) segment_colors = new_colors();
  if (!color_table) color_table = new_colors();
  if (attributes) {
    attributes->fill_mode = 0;
    attributes->does_segmentation_stroke = 0;
  }
  return this;
}

RP_Scatter3D_Draw::~RP_Scatter3D_Draw() {
  ZQ_RELEASE(point_tags);
  ZQ_RELEASE(view_points);
  ZQ_RELEASE(path_points);
  ZQ_RELEASE(color_values);
  ZQ_RELEASE(depth_order);
  ZQ_RELEASE(segment_colors);
  ZQ_RELEASE(color_table);
}

// A value above the last mode is reported and the old mode stays. The setter computes nothing:
// color_values still belong to the former mode until the next HK_pull_source_data.
void RP_Scatter3D_Draw::set_RP_color_mode(uint32_t value) {
  if (value > RP_COLOR_MODE_LAST) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("set_RP_color_mode:"), this, KOF_note("Colour modes go from 0 to 4; the mode is kept."));
    return;
  }
  color_mode = value;
}

// Rebuilds everything derived from the source points: projected positions, depth order and, for
// two of the colour modes, a value per point. Positions end up in depth order, but color_values
// stay in source order, so readers must index them through depth_order.
void RP_Scatter3D_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Scatter3D_Source *source = draw_source_of(master);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(coordinate_mapping);
  KOG_Point3D_Array *points = source ? source->points : nullptr;
  const uint32_t n = points ? points->count : 0;
  const KOG_Box3D bounds = source ? source->point_bounds : KOG_Box3D{{0, 0, 0}, {0, 0, 0}};
  // The reference is set before the projection and before the model space is built, because both
  // work from this mapping.
  rp_depth_set_reference(mapping, m, bounds);
  if (mapping && points) {
    mapping->RP_project_points_into(points, view_points);
  } else {
    // With nothing to project the count below becomes 0, and the remaining steps then empty the
    // path, the order and the colour values instead of leaving old ones behind.
    view_points->KOF_resize_to_length(0);
  }
  // Later loops index the source points and the projected points with the same i, so the smaller
  // count bounds both.
  const uint32_t projected = std::min(n, view_points->count);
  // Depth keys: the negated rotated x (the depth axis).
  const RP_Depth_Model_Space space(mapping);
  const KOG_Point3D e = space.eye;
  std::vector<double> keys(projected);
  for (uint32_t i = 0; i < projected; ++i) {
    // Negation makes an ascending sort put large rotated x first: points at x = 5 and x = 2 get
    // keys -5 and -2, so the one at 5 is drawn earlier and the one at 2 may cover it.
    keys[i] = -space.rotated(points->elements[i]).x;
  }
  std::vector<uint32_t> order(projected);
  // Starting from 0, 1, 2 and so on, the stable sort keeps points of equal depth in source order,
  // so ties do not swap between pulls.
  std::iota(order.begin(), order.end(), 0u);
  view_points->KOF_resize_to_length(projected);
  // This copy must be taken before view_points is reordered: it is the unsorted input of the
  // reordering below and stays in source order for the connecting line.
  path_points->KOG_set_float_points_count_capacity(view_points->elements, projected, projected);
  // NaN keys go last, the others ascending.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    // Plain < with NaN is not a valid ordering for the standard sort. Treating all NaN keys as
    // equal to each other and greater than the rest makes it one.
    if (std::isnan(keys[a])) return false;
    if (std::isnan(keys[b])) return true;
    return keys[a] < keys[b];
  });
  depth_order->KOF_resize_to_length(0);
  depth_order->KOF_unsigned_array_append_elements_count(order.data(), projected);
  // With order {2, 0, 1}, view_points[0] receives source point 2, view_points[1] point 0 and
  // view_points[2] point 1.
  for (uint32_t i = 0; i < projected; ++i) view_points->elements[i] = path_points->elements[order[i]];
  // Modes other than height and nearness leave this array empty.
  color_values->KOF_resize_to_length(0);
  if (color_mode == RP_COLOR_HEIGHT) {
    // Maps z linearly from the bounds to 0..1: with bounds 1 to 5, z = 3 gives 0.5. When all
    // points share one z the factor is infinite and the product 0 times infinity is NaN, which the
    // marker loop answers with the fallback colour.
    const double f = 1 / (bounds.second.z - bounds.first.z);
    for (uint32_t i = 0; i < projected; ++i) color_values->KOF_double_array_append_element((points->elements[i].z - bounds.first.z) * f);
  } else if (color_mode == RP_COLOR_NEARNESS && projected > 0) {
    // The range starts inverted so that the first ordinary distance sets both ends. A NaN distance
    // fails both comparisons and leaves the range alone.
    double lo = INFINITY, hi = -INFINITY;
    for (uint32_t i = 0; i < projected; ++i) {
      const KOG_Point3D r = space.rotated(points->elements[i]);
      const double d = std::sqrt((r.x - e.x) * (r.x - e.x) + (r.y - e.y) * (r.y - e.y) + (r.z - e.z) * (r.z - e.z));
      color_values->KOF_double_array_append_element(d);
      if (d < lo) lo = d;
      if (d > hi) hi = d;
    }
    const double f = 1 / (hi - lo);
    // Turns distance into nearness, 1 for the closest point and 0 for the farthest: distances 2, 4
    // and 6 give a factor of 0.25 and values 1, 0.5 and 0. If all distances are equal the results
    // are NaN and the fallback colour applies.
    for (uint32_t i = 0; i < projected; ++i) color_values->elements[i] = (hi - color_values->elements[i]) * f;
    if (point_tags) {
      // The tags take the new array over.
      auto *values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
      // The tags get a separate copy in source order, so in this mode nearness replaces their
      // earlier tag values. With the range set to 0..1 it then drives marker scaling and value
      // labels as well.
      values->KOF_double_array_append_elements_count(color_values->elements, color_values->length);
      point_tags->set_HK_tag_values(values);
      point_tags->set_HK_marker_value_minimum(0);
      point_tags->set_HK_marker_value_maximum(1);
    }
  }
  HK_update_view_frame();
}

void RP_Scatter3D_Draw::HK_update_view_frame() { rp_depth_update_view_frame(this, point_tags); }

// Passes a series of checks, then strokes the line and finally draws the tags, which therefore lie
// over the line.
void RP_Scatter3D_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Scatter3D_Source *source = draw_source_of(master);
  if (!c || !m || !source || !does_draw) return;
  const uint32_t status = source->bounds_status;
  // Any other bounds status means there is nothing usable to draw, so neither the line nor the
  // tags appear.
  if (status != RP_BOUNDS_ALL_FINITE && status != RP_BOUNDS_SOME_FINITE) return;
  if (c->is_printing && !does_print) return;
  // Visibility by the graphic rectangle (in view coordinates), as the
  // engine's kinds test it.
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    if (!c->KOT_rect_is_visible(KOT_Float_Box{{float(g.minimum.x), float(g.minimum.y)},
                                              {float(g.maximum.x), float(g.maximum.y)}}))
      return;
  }
  // On screen a successful draw from the edit part's cache replaces all that follows. Printing
  // skips this and goes through the full drawing.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing && edit->KOT_draw_from_cache(c)) return;
  if (!view_points || view_points->count == 0) return;
  // A stroke mode of 0 suppresses only the connecting line; the tags are still drawn.
  if (attributes && attributes->stroke_mode != 0) {
    attributes->HK_apply_stroke_attributes_to(c);
    // Segment colours take precedence over the single stroke colour. Both branches use
    // path_points, not view_points, because the line has to join neighbours in source order and
    // not in depth order.
    if (segment_colors && segment_colors->count > 0) {
      c->HK_add_colored_polyline_colors(path_points, segment_colors);
    } else {
      c->HK_begin_path();
      add_path(c, path_points, status, k_scatter_gaps_break);
      c->HK_stroke_path();
    }
  }
  if (point_tags) point_tags->HK_draw_tags_in_context(c);
}

KOF_String_List *RP_Scatter3D_Draw::get_KOF_key_table() { return scatter_draw_keys(); }

void RP_Scatter3D_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = scatter_draw_keys()->elements;
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(color_mode, k[0], 0);
  // A coder whose history type is that of a draw part gets no tags. Other coders, including those
  // that are not dictionary coders, do.
  if (point_tags && !(c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART))
    coder->KOF_encode_object_for_key(point_tags, k[1]);
  if (segment_colors) coder->KOF_encode_object_for_key(segment_colors, k[2]);
}

// The projected arrays are not read here, since HK_pull_source_data computes them again. With a
// coder that is not a dictionary coder only the base class values are decoded.
void RP_Scatter3D_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = scatter_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  color_mode = c->KOF_decode_unsigned_for_key_status(color_mode, k[0], &s);
  // A mode without colour values of its own would read values never
  // computed: an archived one draws as the marker's colour.
  if (color_mode > RP_COLOR_MODE_LAST) color_mode = RP_COLOR_MARKER;
  ZQ_Root *tags =
      c->KOT_decode_object_of_class_for_key_status(point_tags, RP_Scatter3D_Point_Tags::KOF_class_record(), k[1], &s);
  if (tags != point_tags) point_tags = static_cast<RP_Scatter3D_Point_Tags *>(tags);
  // Ties the tags to this part's sorted positions. Tag index i then means the same point as entry
  // i of depth_order, which the tag methods rely on.
  if (point_tags) point_tags->set_HK_tag_points(view_points);
  ZQ_Root *colors = c->KOT_decode_object_of_class_for_key_status(segment_colors, KOG_Hepta_Array::KOF_class_record(), k[2], &s);
  if (colors != segment_colors) segment_colors = static_cast<KOG_Hepta_Array *>(colors);
  if (!segment_colors) segment_colors = new_colors();
}

// ---- Point tags ----

RP_Scatter3D_Point_Tags *RP_Scatter3D_Point_Tags::HK_init_tags_with_owner(KOT_Graphic_Master *owner) {
  scatter_tag_keys();
  // The qualified call is needed: an unqualified one would reach this class's own
  // HK_init_with_data_graphic, which calls back into this method without end.
  if (!HK_Point_Tag::HK_init_with_data_graphic(owner)) return nullptr;
  tag_points = nullptr;
  return this;
}

RP_Scatter3D_Point_Tags *RP_Scatter3D_Point_Tags::HK_init_with_data_graphic(KOT_Graphic_Master *graphic) {
  return HK_init_tags_with_owner(graphic);
}

KOF_String_List *RP_Scatter3D_Point_Tags::get_KOF_key_table() { return scatter_tag_keys(); }

uint32_t RP_Scatter3D_Point_Tags::tag_point_count() { return tag_points ? tag_points->count : 0; }

// The index counts in depth order. Outside the array the result is a NaN point, which a finiteness
// test rejects.
KOG_Float_Point RP_Scatter3D_Point_Tags::tag_view_position(uint32_t index) {
  return tag_points && index < tag_points->count ? tag_points->elements[index] : KOG_Float_Point{NAN, NAN};
}

// Takes a depth-order index, like tag_view_position, and translates it to the source index before
// reading the point. Only x and y are returned; a failed lookup gives NaN for both.
KOG_Point RP_Scatter3D_Point_Tags::tag_data_point(uint32_t index) {
  RP_Scatter3D_Source *source = draw_source_of(data_graphic);
  RP_Scatter3D_Draw *draw = draw_part_of(data_graphic);
  if (!source || !draw || !draw->depth_order || index >= draw->depth_order->length) return {NAN, NAN};
  const uint32_t d = draw->depth_order->elements[index];
  // Checked separately because the order dates from the last pull, and the source may hold fewer
  // points by now.
  if (!source->points || d >= source->points->count) return {NAN, NAN};
  return {source->points->elements[d].x, source->points->elements[d].y};
}

// Writes the text for one point into the single label graphic that all points share. The index
// here is the source index, not the depth-order one, so callers pass depth_order->elements[i]. A
// false result means the label still holds its earlier text.
bool RP_Scatter3D_Point_Tags::RP_build_label_text(uint32_t index) {
  auto *label = label_graphic ? dynamic_cast<HK_Label_Source *>(label_graphic->source_part) : nullptr;
  if (!label) return false;
  RP_Scatter3D_Source *source = draw_source_of(data_graphic);
  // An index past the points gives NaN coordinates instead of a read beyond the array.
  const KOG_Point3D p = source && source->points && index < source->points->count ? source->points->elements[index]
                                                                                   : KOG_Point3D{NAN, NAN, NAN};
  std::string text = label_prefix ? std::string(label_prefix->characters ? label_prefix->characters : "", label_prefix->length)
                                  : std::string();
  const std::string suffix =
      label_suffix && label_suffix->characters ? std::string(label_suffix->characters, label_suffix->length) : std::string();
  bool affixes = true;
  switch (label_type) {
    // Numbers shown to the reader start at 1, so source index 0 reads "1". Widening to 64 bits
    // before adding keeps the largest 32-bit index from wrapping to 0.
    case RP_LABEL_NUMBER: text += std::to_string(static_cast<uint64_t>(index) + 1); break;
    case RP_LABEL_X: text += number_text(p.x); break;
    case RP_LABEL_Y: text += number_text(p.y); break;
    case RP_LABEL_Z: text += number_text(p.z); break;
    case RP_LABEL_XYZ: text += number_text(p.x) + ", " + number_text(p.y) + ", " + number_text(p.z); break;
    case RP_LABEL_AFFIXES: break;
    case RP_LABEL_VALUE:
      // A NaN value still shows prefix and suffix with nothing between them, whereas a point with
      // no entry at all becomes one blank without either.
      if (tag_values && index < tag_values->length) {
        if (!std::isnan(tag_values->elements[index])) text += number_text(tag_values->elements[index]);
      } else {
        text = " ", affixes = false;
      }
      break;
    case RP_LABEL_TEXT:
      affixes = false;
      // A point's own text is shown alone, without prefix or suffix. When it is missing, the blank
      // assigned below also discards the prefix gathered so far.
      if (tag_texts && index < tag_texts->length && tag_texts->elements[index]) {
        ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init());
        copy->KOF_set_from_utf8(tag_texts->elements[index]->KOF_utf8_value());
        label->HK_set_text(copy.get());
        return true;
      }
      text = " ";
      break;
    // Types without a case, RP_LABEL_NONE among them, leave the label untouched.
    default: return false;
  }
  if (affixes) text += suffix;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  wide->KOF_set_from_utf8(text);
  label->HK_set_text(wide.get());
  return true;
}

// Finds the box that would hold any of the labels by setting each text in turn and keeping the
// largest width and height separately: labels of 30 by 10 and 20 by 12 give 30 by 12. Afterwards
// the shared label holds the text of the last point measured.
void RP_Scatter3D_Point_Tags::HK_update_label_size() {
  // Reset first, so that each early return below leaves a size of zero and not the previous one.
  label_size = {0, 0};
  if (!label_graphic || draws_labels != 1 || label_type == RP_LABEL_NONE) return;
  RP_Scatter3D_Draw *draw = draw_part_of(data_graphic);
  if (!draw || !tag_points || !draw->depth_order || !label_graphic->bounds_part) return;
  const uint32_t n = std::min(tag_points->count, draw->depth_order->length);
  for (uint32_t i = 0; i < n; ++i) {
    if (!finite_point(tag_points->elements[i])) continue;
    if (!RP_build_label_text(draw->depth_order->elements[i])) continue;
    const KOT_Rectangle &r = label_graphic->bounds_part->bounds.reference;
    label_size.x = std::max(label_size.x, r.maximum.x - r.minimum.x);
    label_size.y = std::max(label_size.y, r.maximum.y - r.minimum.y);
  }
}

// Draws all points with one marker graphic and one label graphic, which are moved, changed and
// drawn again for each point. Markers go in depth order, so later ones cover earlier ones, and all
// labels follow after the markers. The marker's fill colour, and its size if scaled, are put back
// at the end because the graphic outlives this call.
void RP_Scatter3D_Point_Tags::HK_draw_tags_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  RP_Scatter3D_Draw *draw = draw_part_of(data_graphic);
  if (!c || !draw || !tag_points || !draw->depth_order) return;
  const bool markers = marker_graphic && draws_markers == 1;
  // Labels need depth pass -1 as well; markers are drawn in whatever pass the context is in.
  const bool labels = label_graphic && draws_labels == 1 && label_type != RP_LABEL_NONE && c->depth_pass == -1;
  if (!markers && !labels) return;
  const uint32_t mode = draw->color_mode;
  KOF_Double_Array *values = draw->color_values;
  KOG_Hepta_Array *colors = mode == RP_COLOR_TAG_COLORS ? marker_colors : draw->color_table;
  const uint32_t color_count = colors ? colors->count : 0;
  // The last colour of the table stands in for points without a usable value. An empty or absent
  // table gives the fixed record instead.
  const KOG_Color_Record fallback =
      color_count ? colors->elements[color_count - 1] : KOG_Color_Record{0, 1, 1, 1, 1, 0, k_scatter_no_index};
  const uint32_t n = std::min(tag_points->count, draw->depth_order->length);
  if (markers) {
    HK_Graphic_Draw *md = graphic_draw_of(marker_graphic);
    KOT_Graphic_Bounds_Part *mb = marker_graphic->bounds_part;
    KOT_Graphic_Source *ms = marker_graphic->source_part;
    if (md && mb && ms) {
      KOT_Color_Value *fill = md->attributes ? md->attributes->fill_color : nullptr;
      // Remembers the marker's own fill before the loop overwrites it, both to restore it and to
      // use it for points without a tag colour.
      const KOT_Color_Record kept = fill ? HK_color_record(fill) : KOT_Color_Record{};
      // A copy, so the half sizes remain those the marker had before the loop starts moving its
      // frame.
      const KOT_Rectangle ref = mb->bounds.reference;
      const double hx = (ref.maximum.x - ref.minimum.x) * 0.5, hy = (ref.maximum.y - ref.minimum.y) * 0.5;
      const bool scaling = marker_size_factor > k_scatter_scaling_span;
      const bool per_point = mode != RP_COLOR_MARKER && mode != RP_COLOR_MARKER_TOO && color_count > 0;
      // A cached marker image can serve only while all markers look alike. Colours per point or
      // scaling therefore clear it; otherwise a missing image is made once here, ahead of the
      // loop, after a pull so that it shows the marker's current state.
      if (c->builds_image_caches == 0) {
        mb->KOT_clear_image_cache();
      } else if (c->builds_image_caches == 1) {
        if (!c->draws_from_image_caches || per_point || scaling) {
          mb->KOT_clear_image_cache();
        } else if (mb->image_cache_state != KOT_IMAGE_CACHE_VALID) {
          if (KOT_Page_Image_Cache *cache = tags_page_cache(data_graphic)) {
            md->HK_pull_source_data();
            cache->KOT_cache_graphic_now(marker_graphic);
          }
        }
      }
      const uint32_t value_count = tag_values ? tag_values->length : 0;
      const uint32_t colour_value_count = values ? values->length : 0;
      for (uint32_t i = 0; i < n; ++i) {
        const KOG_Float_Point p = tag_points->elements[i];
        if (!finite_point(p)) continue;
        // From here i is the place in depth order and d the source index; values and colours
        // belong to d.
        const uint32_t d = draw->depth_order->elements[i];
        double s = 1;
        if (scaling && d < value_count) {
          const double v = tag_values->elements[d];
          // Values that are not finite or lie outside the range drop the marker entirely; they are
          // not clamped. A point with no value at all skips this block and keeps size 1.
          if (!std::isfinite(v) || v < marker_value_minimum || v > marker_value_maximum) continue;
          // With a range of 0 to 10, factor 3 and base 1, a value of 5 gives 5 * 3 / 10 + 1 = 2.5
          // times the normal size.
          s = (v - marker_value_minimum) * marker_size_factor / (marker_value_maximum - marker_value_minimum) +
              marker_size_base;
        }
        // Centres the marker on the point: at (100, 50) with half sizes of 4 and s = 2.5 the frame
        // runs from (90, 40) to (110, 60).
        ms->HK_set_frame(KOT_Rectangle{{p.x - s * hx, p.y - s * hy}, {p.x + s * hx, p.y + s * hy}});
        if (fill && mode == RP_COLOR_TAG_COLORS) {
          HK_set_color_record(fill, d < color_count ? HK_segment_color_record(colors->elements[d]) : kept);
        } else if (fill && mode != RP_COLOR_MARKER && mode != RP_COLOR_MARKER_TOO) {
          // A point without a colour value takes the fallback colour.
          KOG_Color_Record chosen = fallback;
          if (d < colour_value_count && color_count > 0) {
            // Rounds to the nearest table entry: with 5 colours, 0.5 gives floor(0.5 * 4 + 0.5) =
            // 2 and 1 gives 4, the last. NaN fails both comparisons below, so the fallback stays.
            const double at = std::floor(values->elements[d] * (color_count - 1) + 0.5);
            if (at >= 0 && at < color_count) chosen = colors->elements[static_cast<uint32_t>(at)];
          }
          HK_set_color_record(fill, HK_segment_color_record(
                                        KOG_Color_Record{0, chosen.c0, chosen.c1, chosen.c2, chosen.c3, 0, k_scatter_no_index}));
        }
        // Pulled after frame and colour are set and before drawing, so that the marker is drawn
        // with this point's state.
        md->HK_pull_source_data();
        md->HK_draw_in_context(c);
      }
      // Without scaling the last frame already has the normal size. With it, the frame is reset to
      // that size, centred on the origin.
      if (scaling) {
        ms->HK_set_frame(KOT_Rectangle{{-hx, -hy}, {hx, hy}});
        md->HK_pull_source_data();
      }
      if (fill) HK_set_color_record(fill, kept);
    }
  }
  if (labels) {
    HK_Graphic_Draw *ld = graphic_draw_of(label_graphic);
    KOT_Graphic_Bounds_Part *lb = label_graphic->bounds_part;
    KOT_Graphic_Source *ls = label_graphic->source_part;
    if (ld && lb && ls) {
      // The label offset is polar: distance 10 at angle 0 shifts it 10 along x and leaves only
      // label_vertical_offset along y.
      const float ox = static_cast<float>(std::cos(label_angle) * label_distance);
      const float oy = static_cast<float>(std::sin(label_angle) * label_distance) + label_vertical_offset;
      for (uint32_t i = 0; i < n; ++i) {
        const KOG_Float_Point p = tag_points->elements[i];
        if (!finite_point(p)) continue;
        // The text comes first because the frame below is sized from the label's bounds.
        RP_build_label_text(draw->depth_order->elements[i]);
        const KOT_Rectangle &r = lb->bounds.reference;
        // r refers to the live bounds, so the half sizes are taken before HK_set_frame moves the
        // label.
        const double gx = (r.maximum.x - r.minimum.x) / 2, gy = (r.maximum.y - r.minimum.y) / 2;
        ls->HK_set_frame(KOT_Rectangle{{p.x - gx + ox, p.y - gy + oy}, {p.x + gx + ox, p.y + gy + oy}});
        ld->HK_pull_source_data();
        ld->HK_draw_in_context(c);
      }
    }
  }
}

// ---- The edit part's own drawing ----

void RP_Scatter3D_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  RP_Scatter3D_Source *source = draw_source_of(m);
  RP_Scatter3D_Draw *draw = draw_part_of(m);
  if (!c || !source || !draw) return;
  const uint32_t status = source->bounds_status;
  if (status != RP_BOUNDS_ALL_FINITE && status != RP_BOUNDS_SOME_FINITE) return;
  HK_Graphic_Attributes *a = draw->attributes;
  // The source-order path, so the edit drawing follows the same line as the draw part.
  KOG_Float_Point_Array *path = draw->path_points;
  // A closed figure skips non-finite points; the stroke breaks at them (or
  // runs through the segment colours when there are any).
  if (a && path && path->count >= 2)
    rp_depth_draw_edit_path(
        this, c, m, a, [path, status](HK_Drawing_Context *d) { add_path(d, path, status, k_scatter_gaps_skip); },
        [path, status, draw](HK_Drawing_Context *d) {
          // Makes the same choice as the draw part's stroke, so that both show the line alike.
          if (draw->segment_colors && draw->segment_colors->count > 0) {
            d->HK_add_colored_polyline_colors(path, draw->segment_colors);
            return;
          }
          d->HK_begin_path();
          add_path(d, path, status, k_scatter_gaps_break);
          d->HK_stroke_path();
        });
  // Stands outside the test above, so the marks are drawn even for a single point, which has no
  // line.
  rp_depth_draw_edit_marks(this, c, m, draw->view_points, draw->point_tags);
}

// Builds both key tables in phase 1 and ignores other phases. The once flags make a repeated call
// harmless.
extern "C" void RP_scatter3d_draw_class_setup(int32_t phase) {
  if (phase != 1) return;
  scatter_draw_keys();
  scatter_tag_keys();
}

ZQ_DEFINE_CLASS(RP_Scatter3D_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(RP_Scatter3D_Point_Tags, HK_Point_Tag, {}, {})

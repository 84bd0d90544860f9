/*
 * Carries a data curve from its stored points to the picture, the point editor and the archive.
 * The source part holds the points, lets a data operation recompute them and updates status and
 * bounds; the draw part's HK_pull_source_data then maps them into view_points, shapes treads or
 * steps and appends the points that close a fill. Those closing points share one array with the
 * curve, so measuring, stroking and tagging go by HK_curve_point_count and lower the array's count
 * for a while. Geometry has to be updated before the pull, and the pull has to precede drawing,
 * which takes its coordinates from view_points. The edit part reuses the draw part's curve pass.
 */
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cmath>
#include <vector>

namespace {

// The order matters: the source's encode and decode below address these keys by index, points as
// k[0] and data_operation as k[1].
KOF_String_List *function_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"points", "data_operation"}); });
}

// Addressed by index in the draw part's encode and decode: k[0] is the tag, k[1] the
// representation, k[2] the colours. The encoder writes k[1] first, so the order of writing is not
// the order of this table.
KOF_String_List *function_draw_keys() {
  return hk_kinds::kept(
      [] { return hk_kinds::make_key_table({"point_tag", "representation_type", "segment_colors"}); });
}

KOF_String_List *function_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"carried_object"}); });
}

KOF_String_List *function_master_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Kind_Descriptor *function_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Function_Edit", finish); });
}

HK_Class_Information *function_record() {
  // The slots are positional, so an unused one is filled with a null entry and not left out. The
  // number beside a name is its length in characters, 11 for HK_Function, and has to change along
  // with the name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Function", 11},         {"HK_Function_Source", 18}, {"HK_Function_Draw", 16},
      {nullptr, 0},                {nullptr, 0},               {nullptr, 0},
      {"HK_Function_Script_Part", 23}, {"HK_Function_Edit", 16}, HK_UNDEFINED_CLASS(HK_Function_Control),
      {nullptr, 0},                {"ZQPUBLIC_Function", 17}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Function_Source *function_source_of(ZQ_Root *master) { return hk_kinds::source_of<HK_Function_Source>(master); }

HK_Function_Draw *function_draw_of(ZQ_Root *master) { return hk_kinds::draw_of<HK_Function_Draw>(master); }

// Both coordinates must be finite: an infinite or not-a-number x or y disqualifies the point as an
// end of the filled span.
bool function_finite(const KOG_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The base value a filled curve closes to: the pole radius of a polar
// mapping, else 0.
double function_base_value(HK_Coordinate_Mapping *mapping) {
  double radius = 0;
  // A radius that is not finite falls through to 0, so the result can be used as a coordinate
  // without a further check.
  if (mapping && KOT_send_for(mapping, "get_HK_radius_origin", 'd', &radius) && std::isfinite(radius)) return radius;
  return 0;
}

// Decided by whether the mapping answers get_HK_radius_origin, not by the value. A mapping with a
// non-finite radius still counts as polar here while function_base_value gives 0 for it.
bool function_is_polar(HK_Coordinate_Mapping *mapping) {
  double radius = 0;
  return mapping && KOT_send_for(mapping, "get_HK_radius_origin", 'd', &radius);
}

}  // namespace

// ---- Source ----

HK_Function_Source *HK_Function_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Source::KOT_init_with_master(master_object)) return nullptr;
  return this;
}


void HK_Function_Source::HK_update_geometry() {
  // Without a data operation the points stay as they are and only the listing and the polygon's
  // geometry are updated. HK_set_frame relies on this by clearing data_operation around its own
  // updates.
  if (auto *op = hk_data_kinds::operation_of(data_operation)) op->HK_recompute_from_neighbours();
  hk_data_kinds::update_arranger_listing(this);
  HK_Polygon_Source::HK_update_geometry();
}

void HK_Function_Source::HK_set_frame(KOT_Rectangle frame) {
  if (!data_operation) {
    HK_Polygon_Source::HK_set_frame(frame);
    return;
  }
  // The moved points become the operation's own values; the geometry is
  // then updated without the operation recomputing them.
  ZQ_Root *operation = data_operation;
  HK_Data_Operation_Protocol *op = hk_data_kinds::operation_of(operation);
  // The operation gets its notice while it is still attached and the points still have their old
  // values.
  if (op) op->HK_prepare_frame_change();
  data_operation = nullptr;
  HK_Polygon_Source::HK_set_frame(frame);
  // The operation is attached again for HK_rederive_own_values, which has to see the moved points,
  // and detached once more for the geometry update. Any new exit added between these steps must
  // put the pointer back, or the source loses its operation.
  data_operation = operation;
  if (op) op->HK_rederive_own_values();
  data_operation = nullptr;
  HK_update_geometry();
  data_operation = operation;
  if (op) op->HK_redisplay_page();
}

void HK_Function_Source::KOT_compute_linear_mapping(KOT_Transform) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_compute_linear_mapping:"), this, KOF_note("Should not call this method."));
}

void HK_Function_Source::KOT_reverse_path_direction() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_reverse_path_direction"), this, KOF_note("Should not call this method."));
}

uint8_t HK_Function_Source::HK_prepare_dependent_update() {
  return hk_data_kinds::prepare_dependent_update(this, data_operation);
}

void HK_Function_Source::HK_finish_dependent_update() { hk_data_kinds::finish_dependent_update(this, data_operation); }

KOF_String_List *HK_Function_Source::get_KOF_key_table() { return function_source_keys(); }

void HK_Function_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // Goes straight to HK_Graphic_Source and passes over the polygon's own encoding, so the points
  // are written here under this kind's key. The decoder starts at the same level; the two must
  // stay paired.
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = function_source_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (points) coder->KOF_encode_object_for_key(points, k[0]);
  if (data_operation) coder->KOF_encode_object_for_key(data_operation, k[1]);
}

void HK_Function_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // Reading the points needs the class-checked call of the dictionary coder. With another kind of
  // coder only the base values are read, and points and operation stay unchanged.
  if (!c) return;
  KOF_String **k = function_source_keys()->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(points, KOG_Point_Array::KOF_class_record(), k[0], &s);
  // The same array coming back needs no assignment. If an array was held and nothing could be
  // read, an empty one takes its place, so that later code finds a count of 0 and not a null
  // pointer.
  if (read != points) points = read ? static_cast<KOG_Point_Array *>(read) : (new KOG_Point_Array)->KOF_init();
  data_operation = c->KOF_decode_object_for_key_status(data_operation, k[1], &s);
}

// ---- Draw ----

HK_Function_Draw *HK_Function_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Draw::KOT_init_with_master(master_object)) return nullptr;
  representation_type = HK_FUNCTION_REPRESENTATION_CURVE;
  fill_closure_count = first_view_index = 0;
  // An array already held is kept. An empty array means no colours per segment: the stroke pass
  // tests the count and then uses the ordinary stroke.
  if (!segment_colors) segment_colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  fill_reference_graphic = nullptr;
  return this;
}

HK_Function_Draw::~HK_Function_Draw() {
  ZQ_RELEASE(segment_colors);
  ZQ_RELEASE(point_tag);
  ZQ_RELEASE(tag_view_points);
}

void HK_Function_Draw::set_HK_point_tag(HK_Point_List_Tag *tag) {
  hk_data_kinds::replace_owned(point_tag, tag);
  // The tag gets the list with one view point per value. For treads and steps that is
  // tag_view_points when it exists, since view_points then holds the corners of the stairs.
  if (point_tag) point_tag->set_HK_view_point_list(get_HK_indexed_view_points());
}

void HK_Function_Draw::set_HK_segment_colors(KOG_Hepta_Array *colors) {
  hk_data_kinds::replace_owned(segment_colors, colors);
}

uint32_t HK_Function_Draw::HK_curve_point_count() const {
  const uint32_t n = view_points ? view_points->count : 0;
  const bool filled = attributes && attributes->fill_mode != 0;
  // The counts are unsigned, so the comparison keeps a short array from wrapping round. Five curve
  // points closed by three give 8 - 3 = 5; with fill off the whole count is taken.
  return filled && n >= fill_closure_count ? n - fill_closure_count : n;
}

void HK_Function_Draw::HK_pull_source_data() {
  HK_Function_Source *source = function_source_of(master);
  if (!view_points) return;
  KOG_Point_Array *points = source ? source->points : nullptr;
  const uint32_t n = points ? points->count : 0;
  const uint32_t status = source ? source->points_status : HK_POINTS_STATUS_NONE;
  // The closure of the previous pull is forgotten before anything is mapped, as the counts
  // describe points that are about to be replaced.
  fill_closure_count = first_view_index = 0;
  ZQ_RELEASE(tag_view_points);
  // The tag may still hold the list released just above, so it is pointed back to view_points at
  // once. The step branch below gives it a new list if it needs one.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
  HK_Coordinate_Mapping *mapping = coordinate_mapping;
  // The filter is tested first, so from HK_FUNCTION_FILTER_COUNT points on, treads and steps are
  // not built either and the curve is mapped as a plain line. Afterwards the view points need not
  // correspond to the source points one to one, which the edit part checks before it allows point
  // editing.
  if (n >= HK_FUNCTION_FILTER_COUNT && mapping) {
    mapping->HK_map_points_filtered_into_tolerance(points, view_points, 0.5);
  } else if (n > 0 && (representation_type == HK_FUNCTION_REPRESENTATION_TREADS ||
                       representation_type == HK_FUNCTION_REPRESENTATION_STEPS)) {
    // Each value a tread from the midpoint with its left neighbour to the
    // midpoint with its right one; the first and last end at their own x.
    std::vector<KOG_Point> steps;
    // The first and last point give one entry each and the n - 1 gaps two each, 2n in all. The
    // points (0,1), (2,3), (4,2) become (0,1), (1,1), (1,3), (3,3), (3,2), (4,2). The midpoints
    // are taken in data space, before the mapping.
    steps.reserve(2 * size_t(n));
    const KOG_Point *p = points->elements;
    steps.push_back(p[0]);
    for (uint32_t i = 1; i < n; ++i) {
      const double xm = (p[i - 1].x + p[i].x) * 0.5;
      steps.push_back({xm, p[i - 1].y});
      steps.push_back({xm, p[i].y});
    }
    steps.push_back(p[n - 1]);
    ZQ_Ref<KOG_Point_Array> stepped(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
    stepped->KOG_set_points_count(steps.data(), static_cast<uint32_t>(steps.size()));
    hk_data_kinds::map_points(mapping, stepped.get(), view_points);
    // The stepped list has two entries per value, so its indices no longer name values. The tag
    // and the vertex helper get a separately mapped list with one view point for each source
    // point.
    if (point_tag || vertex_index_helper) {
      tag_view_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(0));
      hk_data_kinds::map_points(mapping, points, tag_view_points);
      if (point_tag) point_tag->set_HK_view_point_list(tag_view_points);
    }
  } else if (points) {
    hk_data_kinds::map_points(mapping, points, view_points);
  }
  // The closing points are appended to the mapped curve, so this has to follow the mapping. It
  // also has to precede HK_update_view_frame, which reads the fill_reference_graphic chosen here.
  if (attributes && attributes->fill_mode != 0 && n > 0) close_fill(status);
  HK_update_view_frame();
}

// The points that close the fill: a neighbour's curve run backwards (a
// band between the two), or the base line under the curve.
void HK_Function_Draw::close_fill(uint32_t status) {
  HK_Function_Source *source = function_source_of(master);
  // Cleared first, so that a neighbour from an earlier pull does not widen the view frame when the
  // fill now goes to the base line.
  fill_reference_graphic = nullptr;
  HK_Data_Operation_Protocol *operation = source ? hk_data_kinds::operation_of(source->data_operation) : nullptr;
  const uint32_t y_operation = operation ? operation->get_HK_y_operation() : 0;
  if (y_operation == 1 || y_operation == 2) {
    fill_reference_graphic =
        y_operation == 1 ? operation->get_HK_previous_graphic() : operation->get_HK_next_graphic();
    // The neighbour must have a draw part with view points and must not be this one; otherwise the
    // fill falls back to the base line. Its view points are used as they stand, without pulling
    // them, so the band shows the neighbour as of its last pull.
    if (HK_Function_Draw *other = function_draw_of(fill_reference_graphic); other && other != this && other->view_points) {
      const uint32_t k = other->view_points->count >= other->fill_closure_count
                             ? other->view_points->count - other->fill_closure_count
                             : 0;
      // Only the neighbour's own curve is copied, without its closure: 8 view points with a
      // closure of 3 give k = 5. Appending them from index 4 down to 0 makes the outline run
      // forward along this curve and back along the other.
      std::vector<KOG_Float_Point> back(other->view_points->elements, other->view_points->elements + k);
      for (uint32_t i = k; i-- > 0;) view_points->KOG_append_float_point(back[i]);
      fill_closure_count = first_view_index = k;
      return;
    }
    fill_reference_graphic = nullptr;
  }
  KOG_Point_Array *points = source ? source->points : nullptr;
  if (!points || (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED)) return;
  const uint32_t n = points->count;
  uint32_t first = 0, last = n - 1;
  // Skipped points may lie at either end, so the closure has to start from the outermost finite
  // ones. With points 0 and 3 of four not finite, first becomes 1 and last becomes 2. If no point
  // is finite, nothing is appended and the closure count stays 0.
  if (status == HK_POINTS_STATUS_SOME_SKIPPED) {
    first = n;
    for (uint32_t i = 0; i < n; ++i)
      if (function_finite(points->elements[i])) {
        first = i;
        break;
      }
    if (first == n) return;
    last = first;
    for (uint32_t i = n; i-- > first;)
      if (function_finite(points->elements[i])) {
        last = i;
        break;
      }
  }
  const double base = function_base_value(coordinate_mapping);
  const KOG_Point p0 = points->elements[first];
  // Down from the last point to the base, along it to the first x, and up to the first point. For
  // a curve from (1,4) to (3,2) with base 0 these are (3,0), (1,0), (1,4). They are built in data
  // space so that they pass through the same mapping as the curve.
  const KOG_Point closure[3] = {{points->elements[last].x, base}, {p0.x, base}, p0};
  ZQ_Ref<KOG_Point_Array> data(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  data->KOG_set_points_count(closure, 3);
  ZQ_Ref<KOG_Float_Point_Array> mapped(
      static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(3)));
  hk_data_kinds::map_points(coordinate_mapping, data.get(), mapped.get());
  view_points->KOG_append_float_points_count(mapped->elements, mapped->count);
  // This count has to equal the number of points just appended, because HK_curve_point_count
  // subtracts it to find the end of the curve.
  fill_closure_count = first_view_index = 3;
}

void HK_Function_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->bounds_part) return;
  KOG_Rect r = hk_data_kinds::to_kog(m->bounds_part->bounds.reference);
  HK_Coordinate_Mapping *mapping = coordinate_mapping;
  if (attributes && attributes->fill_mode != 0) {
    if (fill_reference_graphic && fill_reference_graphic->bounds_part) {
      // The neighbour's frame is joined to this rectangle after the mapping, whereas the base line
      // below is added before it. The order differs because the frame is a view rectangle and the
      // base line a data value.
      if (mapping) mapping->HK_rect_to_view(&r);
      const KOT_Rectangle &f = fill_reference_graphic->bounds_part->bounds.frame;
      r.first = {std::min(r.first.x, f.minimum.x), std::min(r.first.y, f.minimum.y)};
      r.second = {std::max(r.second.x, f.maximum.x), std::max(r.second.y, f.maximum.y)};
    } else {
      if (function_is_polar(mapping)) {
        r.first.y = function_base_value(mapping);
      } else {
        // The frame has to include the base line the fill reaches: a y range of 2 to 5 becomes 0
        // to 5, and -4 to -1 becomes -4 to 0. A polar mapping starts at its pole radius instead.
        r.first.y = std::min(r.first.y, 0.0);
        r.second.y = std::max(r.second.y, 0.0);
      }
      if (mapping) mapping->HK_rect_to_view(&r);
    }
  } else if (mapping) {
    mapping->HK_rect_to_view(&r);
  }
  // The tag measures the curve's own points only.
  const uint32_t all = view_points ? view_points->count : 0;
  // Only the count is lowered; the closing points stay in the array for the fill pass, and the
  // full count is restored right after the call.
  if (view_points) view_points->count = HK_curve_point_count();
  hk_data_kinds::finish_view_frame(this, hk_data_kinds::to_kot(r), point_tag);
  if (view_points) view_points->count = all;
}

// Adds to the path the caller has begun and neither begins nor closes one. The mode has an effect
// only when some points are skipped; a fully finite curve takes the plain polyline.
void HK_Function_Draw::add_curve(HK_Drawing_Context *c, uint32_t status, uint8_t mode) {
  if (status == HK_POINTS_STATUS_SOME_SKIPPED)
    c->HK_add_polyline_with_gaps_mode(view_points, mode);
  else
    c->HK_add_polyline(view_points);
}

// Clip and fill use the whole array with its closure, the stroke only the curve. The result is the
// curve's point count even when nothing was painted: a single point gives no line but returns 1,
// and its tag is still drawn by the callers.
uint32_t HK_Function_Draw::HK_draw_curve_in_context_plain(ZQ_Root *context, uint8_t plain) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Function_Source *source = function_source_of(master);
  if (!c || !m || !source || !view_points || !attributes) return 0;
  const uint32_t status = source->points_status;
  const uint32_t all = view_points->count;
  const uint32_t count = HK_curve_point_count();
  HK_Graphic_Attributes *a = attributes;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  if (count > 1) {
    // The shadow comes before the clip is set, since a clip to the curve's outline would cut off
    // what lies outside it.
    if (!plain) hk_data_kinds::draw_shadow(a, m, c);
    if (!plain && a->clip_mode != 0) {
      a->HK_apply_clip_attributes_to(c);
      c->HK_begin_path();
      add_curve(c, status, HK_GAP_SKIP);
      c->HK_close_path();
      c->HK_clip_to_path();
    }
    if (a->fill_mode != 0) {
      a->HK_apply_fill_attributes_to(c);
      c->HK_begin_path();
      add_curve(c, status, HK_GAP_SKIP);
      c->HK_close_path();
      if (a->fill_mode == HK_FILL_WINDING)
        c->HK_fill_path();
      else
        c->HK_eo_fill_path();
      // The gradient goes over the plain fill, so the outline is built a second time for it.
      // Without a bounds part it gets an empty rectangle.
      if (!plain && style && style->gradient_type != 0 && style->gradient_type != 1 && style->gradient_type != 7) {
        style->HK_begin_gradient_fill(c);
        c->HK_begin_path();
        add_curve(c, status, HK_GAP_SKIP);
        c->HK_close_path();
        style->HK_end_gradient_fill_in_rect(c, m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{});
      }
      // From here on the closing points are hidden, or the stroke would also run along the base
      // line or the neighbour's curve. The full count comes back at the end of the method, so no
      // return may be placed in between.
      view_points->count = count;
    }
    // The representation HK_FUNCTION_REPRESENTATION_NONE suppresses the line only; a fill has
    // already been painted above.
    if (a->stroke_mode != 0 && representation_type != HK_FUNCTION_REPRESENTATION_NONE) {
      a->HK_apply_stroke_attributes_to(c);
      if (segment_colors && segment_colors->count > 0) {
        // In a stepped list the segments alternate: counted from 0, the even ones are level and
        // the odd ones join two levels, as in (0,1)-(1,1) followed by (1,1)-(1,3). The two stepped
        // calls differ only in the 1 or 0 they pass before the 2.
        if (representation_type == HK_FUNCTION_REPRESENTATION_TREADS)
          c->HK_stroke_colored_segments_colors_every_other_stride(view_points, segment_colors, 1, 2);
        else if (representation_type == HK_FUNCTION_REPRESENTATION_STEPS)
          c->HK_stroke_colored_segments_colors_every_other_stride(view_points, segment_colors, 0, 2);
        else
          c->HK_stroke_colored_segments_colors(view_points, segment_colors);
      } else {
        // The stroke asks for HK_GAP_BREAK where points are skipped, unlike the HK_GAP_SKIP of the
        // clip and fill outlines. Treads take the culled polyline whatever the status.
        c->HK_begin_path();
        if (representation_type == HK_FUNCTION_REPRESENTATION_TREADS)
          c->HK_add_polyline_culled(view_points);
        else if (status == HK_POINTS_STATUS_SOME_SKIPPED)
          c->HK_add_polyline_with_gaps_mode(view_points, HK_GAP_BREAK);
        else
          c->HK_add_segment_pairs(view_points);
        c->HK_stroke_path();
      }
    }
  }
  view_points->count = all;
  return count;
}

void HK_Function_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Function_Source *source = function_source_of(master);
  if (!c || !m || !source || !does_draw) return;
  const uint32_t status = source->points_status;
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  // The tag is drawn last so that markers and labels lie over the curve, and only if there is at
  // least one curve point.
  if (HK_draw_curve_in_context_plain(c, 0) >= 1) HK_draw_point_tag_in_context(c);
}

void HK_Function_Draw::HK_draw_point_tag_in_context(ZQ_Root *context) {
  if (!point_tag || !view_points) return;
  const uint32_t all = view_points->count;
  // Matters when the tag is bound to view_points itself, where the closure would otherwise be
  // tagged too. A separate tag_view_points list holds no closure and is not affected.
  view_points->count = HK_curve_point_count();
  point_tag->HK_draw_tags_in_context(context);
  view_points->count = all;
}

KOF_String_List *HK_Function_Draw::get_KOF_key_table() { return function_draw_keys(); }

void HK_Function_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = function_draw_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The default named here is the representation that KOT_init_with_master sets; the two have to
  // stay the same.
  coder->KOF_encode_unsigned_for_key_default(representation_type, k[1], HK_FUNCTION_REPRESENTATION_CURVE);
  hk_data_kinds::encode_point_tag(coder, point_tag, k[0]);
  if (segment_colors) coder->KOF_encode_object_for_key(segment_colors, k[2]);
}

void HK_Function_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = function_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  representation_type = c->KOF_decode_unsigned_for_key_status(representation_type, k[1], &s);
  hk_data_kinds::decode_object(c, point_tag, k[0], &s);
  // The decoded tag has no list yet, so it gets view_points for now. The next HK_pull_source_data
  // binds it again, to the separate list for treads and steps.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
  hk_data_kinds::decode_colors(c, segment_colors, k[2], &s);
}

// ---- Master ----

HK_Class_Information *HK_Function::HK_class_information() { return function_record(); }

HK_Function *HK_Function::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  function_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Function::get_KOF_key_table() { return function_master_keys(); }

// ---- Edit part ----

HK_Function_Edit *HK_Function_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // Set after the base init so that the polygon's values do not replace them. The curve counts as
  // open here; the outline of a fill is closed by the draw part, not by the edit part.
  is_closed = 0;
  hits_vertices_always = 1;
  is_x_ordered = 1;
  return this;
}

HK_Function_Edit::~HK_Function_Edit() { ZQ_RELEASE(carried_object); }

void HK_Function_Edit::set_HK_carried_object(ZQ_Root *value) { hk_data_kinds::replace_owned(carried_object, value); }

HK_Kind_Descriptor *HK_Function_Edit::HK_kind_descriptor() { return function_edit_descriptor(0); }

ZQ_Root *HK_Function_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  HK_Function_Source *source = function_source_of(graphic);
  HK_Function_Draw *draw = function_draw_of(graphic);
  // A graphic without a function's source and draw parts is returned as it was made, with no
  // starting points. The variant argument is not used.
  if (!source || !draw) return graphic;
  if (draw->attributes) draw->attributes->fill_mode = HK_FILL_NONE;
  if (auto *edit = dynamic_cast<HK_Function_Edit *>(graphic->edit_part)) edit->HK_ensure_point_tag();
  static const KOG_Point initial[] = {{0, 0.5}, {3, 5.5}, {4, 3.5}, {5, 1.5}, {6, 3.5}};
  // The starting points are already in ascending x. The geometry update has to follow, since
  // status and bounds are derived from the points.
  source->points->KOG_set_points_count(initial, 5);
  source->HK_update_geometry();
  return graphic;
}

void HK_Function_Edit::HK_ensure_point_tag() {
  hk_data_kinds::ensure_point_tag<HK_Point_List_Tag>(function_draw_of(hk_master()), hk_master());
}

ZQ_Root *HK_Function_Edit::HK_vertex_index_helper_font() { return hk_data_kinds::point_tag_font(function_draw_of(hk_master())); }

void HK_Function_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  hk_data_kinds::set_point_tag_font(function_draw_of(hk_master()), font);
}

uint32_t HK_Function_Edit::HK_paint_kind() {
  HK_Function_Draw *draw = function_draw_of(hk_master());
  return hk_data_kinds::tagged_paint_kind(draw, hk_attributes());
}

KOT_Color_Value *HK_Function_Edit::HK_paint_color() {
  HK_Function_Draw *draw = function_draw_of(hk_master());
  return hk_data_kinds::tagged_paint_color(draw, hk_attributes());
}

// Returns 1 when the points can be edited and 0 when something prevents it. The message is
// optional: with null the caller gets only the answer.
uint8_t HK_Function_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *) {
  KOT_Graphic_Master *m = hk_master();
  HK_Function_Source *source = function_source_of(m);
  HK_Function_Draw *draw = function_draw_of(m);
  const uint32_t points = source && source->points ? source->points->count : 0;
  const uint32_t representation = draw ? draw->representation_type : HK_FUNCTION_REPRESENTATION_CURVE;
  const char *why = nullptr;
  // The first reason that applies is the one reported, so the order counts. Treads and steps are
  // tested before the point counts because 5 values make 10 view points, which would otherwise be
  // reported as filtering. The size limit comes last and catches large curves that still match
  // their source point for point.
  if (!is_geometry_editable)
    why = "Editing is disabled.";
  else if (is_locked)
    why = is_unlockable ? "Unlock to point edit." : "This graphic is permanently locked and can not be point edited.";
  else if (representation == HK_FUNCTION_REPRESENTATION_TREADS || representation == HK_FUNCTION_REPRESENTATION_STEPS)
    why = "Only Contiguous Line Segments (A Curve) representation type is editable. That is because the data and "
          "graphic points must be colocated.";
  else if (representation == HK_FUNCTION_REPRESENTATION_NONE)
    why = "This function must have a representation type to be editable.";
  else if ((draw ? draw->HK_curve_point_count() : 0) != points)
    why = "The points have been filtered and no longer represent the source values. Use the Data Table to edit points.";
  else if (points > HK_POINT_EDIT_LIMIT)
    why = "The number of points is too large to graphically edit. Use the Data Table to edit points.";
  if (!why) return 1;
  if (message) message->KOF_set_from_utf8(why);
  return 0;
}

void HK_Function_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Polygon_Edit::HK_did_edit(resolver);
  hk_data_kinds::point_tag_did_edit(function_draw_of(hk_master()), resolver);
}

void HK_Function_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  hk_data_kinds::clear_point_tag_image(function_draw_of(hk_master()), object);
}

void HK_Function_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  HK_Function_Source *source = function_source_of(m);
  HK_Function_Draw *draw = function_draw_of(m);
  if (!c || !source || !draw || !draw->view_points) return;
  const uint32_t status = source->points_status;
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  // Tracking doubles as the plain flag: during a drag the shadow, clip and gradient are left out
  // and the tag is skipped, with vertex markers in its place. The count returned keeps the markers
  // off the closing points.
  const uint32_t count = draw->HK_draw_curve_in_context_plain(c, is_tracking);
  if (count > 0 && !is_tracking) draw->HK_draw_point_tag_in_context(c);
  if (!hk_data_kinds::shows_edit_marks(c)) return;
  if (is_tracking && count > 0) hk_data_kinds::draw_vertex_markers(m, c, draw->view_points, count);
  hk_data_kinds::draw_edit_highlight(this, m, c);
}

KOF_String_List *HK_Function_Edit::get_KOF_key_table() { return function_edit_keys(); }

void HK_Function_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (carried_object) coder->KOF_encode_object_for_key(carried_object, function_edit_keys()->elements[0]);
}

void HK_Function_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  uint32_t s = 0;
  coder->KOF_prepare_nested_coder_for(nullptr);
  carried_object = coder->KOF_decode_object_for_key_status(carried_object, function_edit_keys()->elements[0], &s);
}

// ---- Data text ----

namespace {
// Before (2) with the smaller x, after (3) with the larger, else equal (1).
int32_t function_text_by_x(const KOG_Point *a, const KOG_Point *b) { return a->x < b->x ? 2 : a->x > b->x ? 3 : 1; }
}  // namespace

void HK_Function_Data_Text::HK_read_text_into_points_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode) {
  HK_Point_Data_Text::HK_read_text_into_points_mode(text, points, mode);
  // The sort puts x values 3, 1, 2 into the order 1, 2, 3, so that first and last point are the
  // ends of the curve, as close_fill takes them to be. Points with the same x compare equal, and
  // so does an x that is not a number.
  if (points) points->KOG_sort_with_compare(function_text_by_x);
}

void HK_Function_Data_Text::HK_read_data_text(KOF_String *text) {
  KOG_Point_Array *points = bound_points();
  if (!points) return;
  // The text is read directly into the bound graphic's own array, so the refresh has to follow for
  // the graphic to take up the new points. Without bound points neither happens.
  HK_read_text_into_points_mode(text, points, text_mode);
  refresh_bound_graphic();
}

extern "C" void HK_function_class_setup(int32_t phase) {
  // Only phase 1 does any work: it asks for the key tables and the edit descriptor ahead of their
  // first use. The descriptor is requested with 1 here and with 0 in HK_kind_descriptor.
  if (phase != 1) return;
  function_source_keys();
  function_draw_keys();
  function_edit_keys();
  function_master_keys();
  function_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Function_Source, HK_Polygon_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Function_Draw, HK_Polygon_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Function, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Function_Script_Part, HK_Widget_Controller, {}, {})

void HK_Function_Script_Part::KOT_did_run_program() {
  // The tag's range is renewed before the base class reacts to the finished program, so that
  // whatever the base does already finds the new range.
  hk_data_kinds::refresh_point_tag_range(function_draw_of(master));
  HK_Widget_Controller::KOT_did_run_program();
}
ZQ_DEFINE_CLASS(HK_Function_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Function_Data_Text, HK_Point_Data_Text, {}, {})

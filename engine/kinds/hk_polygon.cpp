/*
 * Keeps a polygon's data points, derives their bounds and finite-point status, and paints them as
 * fill, stroke, gradient or clip. Edits run through the source part, which changes its points in
 * place and then recomputes statuses, bounds and the master's reference rectangle. The draw part
 * maps those points through its coordinate mapping into its own view points, and painting reads
 * these together with the source's status. After the points change, the geometry must therefore be
 * updated and the source data pulled again before drawing, or the status and the view points
 * describe the earlier shape.
 */
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <utility>

namespace {

// Encoding and decoding both take element 0 of this table, so "points" has to stay first if keys
// are added.
KOF_String_List *polygon_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"points"}); });
}

// Entry 0 serves the draw part and entry 1 the master; `which` must stay below 2, the size of the
// table set.
KOF_String_List *polygon_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

HK_Class_Information *polygon_record() {
  // The position in the table is the slot, so unused slots keep their empty entries. The number
  // beside each name is its length in characters ("HK_Polygon" is 10) and has to change with the
  // name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Polygon", 10},         {"HK_Polygon_Source", 17}, {"HK_Polygon_Draw", 15},
      {nullptr, 0},               {nullptr, 0},              {nullptr, 0},
      {"HK_Polygon_Script_Part", 22}, {"HK_Polygon_Edit", 15}, HK_UNDEFINED_CLASS(HK_Polygon_Control),
      {nullptr, 0},               {"ZQPUBLIC_Polygon", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

KOT_Rectangle polygon_rect_of(const KOG_Rect &r) {
  return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}};
}

// The mapping belongs to the draw part, so the source reaches it through the master. A missing
// master, draw part or mapping gives nil, which `polygon_warps` takes as no warping.
HK_Coordinate_Mapping *polygon_mapping_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

bool polygon_warps(HK_Coordinate_Mapping *mapping) {
  return mapping && mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS;
}

}  // namespace

// ---- Source ----

HK_Polygon_Source *HK_Polygon_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // An array that is already there is kept with its points; only the statuses and bounds start
  // afresh, and they stay empty until the geometry is updated.
  if (!points) points = (new KOG_Point_Array)->KOF_init();
  points_status = warped_points_status = HK_POINTS_STATUS_NONE;
  data_bounds = warped_bounds = KOT_Rectangle{};
  data_operation = nullptr;
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = warped_bounds;
  return this;
}

HK_Polygon_Source::~HK_Polygon_Source() {
  ZQ_RELEASE(points);
  ZQ_RELEASE(data_operation);
}

void HK_Polygon_Source::set_HK_data_operation(ZQ_Root *value) {
  // Without this test, setting the record already held would release it and then store it again.
  if (data_operation == value) return;
  if (data_operation) data_operation->KOF_release();
  data_operation = value;
}

void HK_Polygon_Source::HK_update_geometry() {
  if (!points) return;
  HK_Coordinate_Mapping *mapping = polygon_mapping_of(master);
  // Points with no finite one among them (status 2) leave the bounds as
  // they were.
  KOG_Rect box{};
  // The status is stored even when the bounds are not, so after status 2 the bounds still describe
  // the last finite points. With (0,1), (4,3) and one missing point the status is 3 and the bounds
  // run from (0,1) to (4,3).
  points_status = points->KOG_bounding_box(&box);
  if (points_status != HK_POINTS_STATUS_NO_FINITE) data_bounds = polygon_rect_of(box);
  if (polygon_warps(mapping)) {
    // Warping goes into a temporary array, so the owned points stay in plain data coordinates.
    ZQ_Ref<KOG_Point_Array> warped((new KOG_Point_Array)->KOF_init());
    mapping->HK_warp_data_points_into(points, warped.get());
    KOG_Rect wbox{};
    warped_points_status = warped->KOG_bounding_box(&wbox);
    if (warped_points_status != HK_POINTS_STATUS_NO_FINITE) warped_bounds = polygon_rect_of(wbox);
  } else {
    // Without warping the warped values mirror the plain ones, so readers of the warped bounds
    // need not ask which case applies.
    warped_points_status = points_status;
    warped_bounds = data_bounds;
  }
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = warped_bounds;
}

// Both the frame setter and the linear mapping end here. The update comes last because the
// statuses, the bounds and the reference rectangle are all derived from the moved points.
void HK_Polygon_Source::apply_transform(KOT_Transform map) {
  if (!points) return;
  HK_Coordinate_Mapping *mapping = polygon_mapping_of(master);
  hk_kinds::transform_in_place(points, mapping, polygon_warps(mapping), map);
  HK_update_geometry();
}

void HK_Polygon_Source::HK_set_frame(KOT_Rectangle frame) {
  // The map starts from the stored warped bounds, so they must be current. Without warping, bounds
  // of 0 to 2 in x set to a frame of 10 to 14 scale by 2 and shift by 10, which takes x = 1 to 12.
  apply_transform(hk_kinds::frame_transform(warped_bounds, frame));
}

void HK_Polygon_Source::KOT_compute_linear_mapping(KOT_Transform map) { apply_transform(map); }

void HK_Polygon_Source::KOT_reverse_path_direction() {
  if (!points) return;
  const uint32_t n = points->count;
  // Swapping stops at the middle: five points exchange 0 with 4 and 1 with 3, and point 2 stays.
  // Arrays of none or one are untouched. The draw part's view points keep the old order until they
  // are pulled again.
  for (uint32_t i = 0; i < n / 2; ++i) std::swap(points->elements[i], points->elements[n - 1 - i]);
}

KOF_String_List *HK_Polygon_Source::get_KOF_key_table() { return polygon_source_keys(); }

void HK_Polygon_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  // Only the points are written here; statuses and bounds are left out because they can be
  // recomputed from them.
  coder->KOF_encode_object_for_key(points, polygon_source_keys()->elements[0]);
}

void HK_Polygon_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // With another kind of coder only the base's values are read and the present points stay.
  if (!c) return;
  uint32_t status = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(points, KOG_Point_Array::KOF_class_record(),
                                                               polygon_source_keys()->elements[0], &status);
  if (read != points) {
    // The decoder answered a new array (the old one is released by it
    // when it was replaced) or none: keep an owned array either way.
    points = read ? static_cast<KOG_Point_Array *>(read) : (new KOG_Point_Array)->KOF_init();
  }
}

// ---- Draw ----

HK_Polygon_Draw *HK_Polygon_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!view_points) view_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(0));
  // A reused array is emptied, so that view points from before this init are not painted.
  view_points->count = 0;
  first_view_index = 0;
  // Zero lets a polygon with both fill and stroke be painted from one path in
  // `HK_draw_in_context`; any other value makes it fill and stroke in separate steps.
  if (attributes) attributes->does_segmentation_stroke = 0;
  return this;
}

HK_Polygon_Draw::~HK_Polygon_Draw() { ZQ_RELEASE(view_points); }

void HK_Polygon_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Polygon_Source *>(m->source_part) : nullptr;
  // If any of these is missing the view points keep their previous contents, yet the view frame is
  // still updated.
  if (source && source->points && coordinate_mapping && view_points)
    coordinate_mapping->HK_map_points_to_view_into(source->points, view_points);
  HK_update_view_frame();
}

void HK_Polygon_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  if (!rect || !started) return;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Polygon_Source *>(m->source_part) : nullptr;
  const KOT_Rectangle b = source ? source->data_bounds : KOT_Rectangle{};
  // Any value but 1 counts as not started: the first rectangle is then taken whole, so the
  // caller's initial contents never enter the union. Later ones only widen it, so 0 to 5 joined
  // with 3 to 9 gives 0 to 9. The plain data bounds are used, not the warped ones.
  if (*started != 1) {
    *rect = b;
    *started = 1;
    return;
  }
  rect->minimum.x = std::min(rect->minimum.x, b.minimum.x);
  rect->minimum.y = std::min(rect->minimum.y, b.minimum.y);
  rect->maximum.x = std::max(rect->maximum.x, b.maximum.x);
  rect->maximum.y = std::max(rect->maximum.y, b.maximum.y);
}

// The filled outline: the view points, always closed. Where points are
// missing the outline breaks as the stroke does, so that each run between
// missing points is filled as a piece of its own instead of joining across.
void HK_Polygon_Draw::add_outline(HK_Drawing_Context *c, uint32_t status) {
  c->HK_begin_path();
  if (status == HK_POINTS_STATUS_SOME_SKIPPED)
    c->HK_add_polyline_with_gaps_mode(view_points, HK_GAP_BREAK);
  else
    c->HK_add_polyline(view_points);
  c->HK_close_path();
}

void HK_Polygon_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !does_draw) return;
  auto *source = dynamic_cast<HK_Polygon_Source *>(m->source_part);
  const uint32_t status = source ? source->points_status : HK_POINTS_STATUS_NONE;
  // Status 0 or 2 draws nothing, so a source whose geometry was never updated stays invisible even
  // if it has points.
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  if (!view_points || view_points->count < 2 || !attributes) return;
  HK_Graphic_Attributes *p = attributes;
  // Attributes of another class leave this nil, and then neither a gradient nor a shadow is drawn.
  // Gradient types 1 and 7 take the ordinary fill steps further down, as type 0 does.
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(p);
  // Gradient kind 0 is no gradient.
  const bool gradient = style && p->fill_mode != 0 && style->gradient_type != 0 && style->gradient_type != 1 &&
                        style->gradient_type != 7;
  // The depth copies come first, so they lie beneath the shape and are drawn before this method
  // sets its own clip.
  if (style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  const bool broken = status == HK_POINTS_STATUS_SOME_SKIPPED;
  // The clip is set before any painting below, so it limits fill, gradient and stroke alike. Mode
  // 1 clips by the winding rule and every other nonzero mode by even-odd.
  if (p->clip_mode != 0) {
    p->HK_apply_clip_attributes_to(c);
    add_outline(c, status);
    if (p->clip_mode == 1)
      c->HK_clip_to_path();
    else
      c->HK_eo_clip_to_path();
  }
  // A broken outline is never closed here, even when `is_closed` is set: A, B, missing, C, D
  // strokes A–B and C–D, and closing would add an edge from D back to C.
  auto stroke_outline = [&] {
    p->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    if (broken) {
      c->HK_add_polyline_with_gaps_mode(view_points, HK_GAP_BREAK);
    } else {
      c->HK_add_polyline(view_points);
      if (p->is_closed) c->HK_close_path();
    }
    c->HK_stroke_path();
  };
  // Every mode except winding fills by even-odd, so callers must rule out mode 0 first.
  auto fill_by_mode = [&](uint32_t fill_mode) {
    if (fill_mode == HK_FILL_WINDING)
      c->HK_fill_path();
    else
      c->HK_eo_fill_path();
  };
  if (gradient) {
    // The outline has to be built between the begin and end calls. The stroke follows so that it
    // lies over the gradient, and the return keeps the plain fill from painting over both.
    style->HK_begin_gradient_fill(c);
    add_outline(c, status);
    style->HK_end_gradient_fill_in_rect(c, m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{});
    if (p->stroke_mode != 0) stroke_outline();
    return;
  }
  if (p->fill_mode != 0 && p->stroke_mode != 0 && p->does_segmentation_stroke == 0) {
    p->HK_apply_fill_attributes_to(c);
    p->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    if (broken) {
      c->HK_add_polyline_with_gaps_mode(view_points, HK_GAP_BREAK);
      if (p->is_closed) c->HK_close_path();
      fill_by_mode(p->fill_mode);
      // The stroke gets a new path without the closing step, so an edge that closes the fill is
      // not stroked across a run.
      c->HK_begin_path();
      c->HK_add_polyline_with_gaps_mode(view_points, HK_GAP_BREAK);
      c->HK_stroke_path();
    } else {
      // One path serves both fill and stroke here, so `is_closed` decides whether the closing edge
      // is stroked.
      c->HK_add_polyline(view_points);
      if (p->is_closed) c->HK_close_path();
      if (p->fill_mode == HK_FILL_WINDING)
        c->HK_fill_and_stroke_path();
      else
        c->HK_eo_fill_and_stroke_path();
    }
    return;
  }
  // Reached with only a fill, only a stroke, or both when `does_segmentation_stroke` is set. The
  // fill goes first so that it does not cover the inner half of the stroke.
  if (p->fill_mode != 0) {
    p->HK_apply_fill_attributes_to(c);
    add_outline(c, status);
    fill_by_mode(p->fill_mode);
  }
  if (p->stroke_mode != 0) stroke_outline();
}

KOF_String_List *HK_Polygon_Draw::get_KOF_key_table() { return polygon_placeholder_keys(0); }

// ---- Master ----

HK_Class_Information *HK_Polygon::HK_class_information() { return polygon_record(); }

HK_Polygon *HK_Polygon::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polygon_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Polygon::get_KOF_key_table() { return polygon_placeholder_keys(1); }

extern "C" void HK_polygon_class_setup(int32_t phase) {
  // Only phase 1 prepares the key tables; other phases do nothing.
  if (phase != 1) return;
  polygon_source_keys();
  polygon_placeholder_keys(0);
}

// The second name in each definition must match the base class declared in the header.
ZQ_DEFINE_CLASS(HK_Polygon_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Polygon_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Polygon, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Polygon_Script_Part, HK_Widget_Controller, {}, {})

void HK_Polygon_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The coder is used again after the base decode, so nil has to end the method here.
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

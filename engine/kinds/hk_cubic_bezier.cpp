/*
 * Stores a spline as double precision nodes, carries them to view coordinates and paints the
 * result. The source part measures the nodes into data bounds and frame bounds and publishes the
 * latter as the reference rectangle. The draw part then pulls the nodes through the coordinate
 * mapping into its own float array. Painting takes the bounds status from the source but the
 * points from that float array, so after a change to the nodes HK_update_geometry must run first
 * and HK_pull_source_data after it. Resizing rewrites the node points themselves and measures them
 * again.
 */
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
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

#include <algorithm>
#include <vector>

namespace {

// Encoding and decoding both address the nodes as element 0 of this table, so bezier_nodes has to
// stay first if keys are added.
KOF_String_List *bezier_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"bezier_nodes"}); });
}

// Index 0 is the draw part's table and index 1 the master's; both come out of one pair.
KOF_String_List *bezier_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

HK_Class_Information *bezier_record() {
  // The number beside a name is its length, 15 for HK_Cubic_Bezier, and has to change with the
  // name. Unused slots hold a null name so that the entries after them keep their positions.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Cubic_Bezier", 15},   {"HK_Cubic_Bezier_Source", 22}, {"HK_Cubic_Bezier_Draw", 20},
      {nullptr, 0},              {nullptr, 0},                   {nullptr, 0},
      {"HK_Cubic_Bezier_Script", 22}, {"HK_Cubic_Bezier_Edit", 20}, HK_UNDEFINED_CLASS(HK_Cubic_Bezier_Control),
      {nullptr, 0},              {"ZQPUBLIC_CubicBezier", 20}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Cubic_Bezier_Source *bezier_source_of(ZQ_Root *master) {
  return hk_kinds::source_of<HK_Cubic_Bezier_Source>(master);
}

// Null when the master or its draw part is of another class or has no mapping; the callers then
// work in plain data coordinates.
HK_Coordinate_Mapping *bezier_mapping_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

// Other warp kinds count as no warp here, so the frame bounds then simply equal the data bounds.
bool bezier_warps(HK_Coordinate_Mapping *mapping) {
  return mapping && mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS;
}

// The bounding box of the nodes and its status; zero bounds without a
// finite point.
uint32_t bezier_bounds(KOG_Bezier_Segment_Array *nodes, KOT_Rectangle *bounds) {
  KOG_Rect box{};
  // A null or empty array is reported as EMPTY without being measured; NONE is left to mean that
  // no measuring has happened.
  const uint32_t status = nodes && nodes->count ? nodes->KOG_bounding_box(&box) : HK_BEZIER_BOUNDS_EMPTY;
  *bounds = status == HK_BEZIER_BOUNDS_EMPTY ? KOT_Rectangle{} : hk_data_kinds::to_kot(box);
  return status;
}

}  // namespace

// ---- Source ----

HK_Cubic_Bezier_Source *HK_Cubic_Bezier_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  // An array that is already there is kept, so running the initialiser again does not replace it.
  if (!nodes) nodes = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
  data_bounds_status = frame_bounds_status = HK_BEZIER_BOUNDS_NONE;
  data_bounds = frame_bounds = KOT_Rectangle{};
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part) m->bounds_part->bounds.reference = {};
  return this;
}

HK_Cubic_Bezier_Source::~HK_Cubic_Bezier_Source() {
  ZQ_RELEASE(nodes);
  ZQ_RELEASE(data_operation);
}

void HK_Cubic_Bezier_Source::set_HK_data_operation(ZQ_Root *value) {
  hk_data_kinds::replace_owned(data_operation, value);
}

void HK_Cubic_Bezier_Source::HK_update_geometry() {
  if (!nodes) return;
  data_bounds_status = bezier_bounds(nodes, &data_bounds);
  HK_Coordinate_Mapping *mapping = bezier_mapping_of(master);
  if (bezier_warps(mapping)) {
    // The warped points go into a scratch array that serves only to measure the frame; the nodes
    // themselves stay in data coordinates.
    ZQ_Ref<KOG_Bezier_Segment_Array> warped(
        static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
    mapping->HK_warp_segments_into(nodes, warped.get());
    frame_bounds_status = bezier_bounds(warped.get(), &frame_bounds);
  } else {
    frame_bounds_status = data_bounds_status;
    frame_bounds = data_bounds;
  }
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = frame_bounds;
}

void HK_Cubic_Bezier_Source::apply_transform(KOT_Transform map) {
  if (!nodes) return;
  HK_Coordinate_Mapping *mapping = bezier_mapping_of(master);
  // The flag selects the space in which the map acts. It has to agree with the space of
  // frame_bounds, because HK_set_frame derives its map from those bounds.
  hk_kinds::transform_in_place(nodes, mapping, bezier_warps(mapping), map);
  // Measuring again at once keeps frame_bounds current, which the next HK_set_frame starts from.
  HK_update_geometry();
}

void HK_Cubic_Bezier_Source::HK_set_frame(KOT_Rectangle frame) {
  // With frame bounds from 0 to 100 in x and a frame from 50 to 250, the scale is 2 and the offset
  // 50, so a node at 30 lands at 110.
  apply_transform(hk_kinds::frame_transform(frame_bounds, frame));
}

void HK_Cubic_Bezier_Source::KOT_compute_linear_mapping(KOT_Transform map) { apply_transform(map); }

void HK_Cubic_Bezier_Source::KOT_reverse_path_direction() {
  if (!nodes || nodes->count == 0) return;
  std::reverse(nodes->elements, nodes->elements + nodes->count);
}

KOF_String_List *HK_Cubic_Bezier_Source::get_KOF_key_table() { return bezier_source_keys(); }

void HK_Cubic_Bezier_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (nodes) coder->KOF_encode_object_for_key(nodes, bezier_source_keys()->elements[0]);
}

void HK_Cubic_Bezier_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  // With any other kind of coder only the inherited values are read and the nodes stay as they
  // were.
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(nodes, KOG_Bezier_Segment_Array::KOF_class_record(),
                                                               bezier_source_keys()->elements[0], &s);
  // The read may hand back the very array it was given, and the pointer is then left alone. Bounds
  // are not measured here; that remains the work of HK_update_geometry.
  if (read != nodes) nodes = static_cast<KOG_Bezier_Segment_Array *>(read);
  if (!nodes) nodes = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
}

// ---- Draw ----

HK_Cubic_Bezier_Draw *HK_Cubic_Bezier_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!view_nodes)
    view_nodes = static_cast<KOG_Float_Bezier_Segment_Array *>((new KOG_Float_Bezier_Segment_Array)->KOF_init());
  // With segmentation off, a curve that has both fill and stroke can take the combined branch in
  // HK_draw_in_context.
  if (attributes) attributes->does_segmentation_stroke = 0;
  return this;
}

HK_Cubic_Bezier_Draw::~HK_Cubic_Bezier_Draw() { ZQ_RELEASE(view_nodes); }

void HK_Cubic_Bezier_Draw::set_HK_view_nodes(KOG_Float_Bezier_Segment_Array *value) {
  hk_data_kinds::replace_owned(view_nodes, value);
}

void HK_Cubic_Bezier_Draw::HK_pull_source_data() {
  HK_Cubic_Bezier_Source *source = bezier_source_of(master);
  if (source && source->nodes && view_nodes) {
    if (coordinate_mapping) {
      coordinate_mapping->HK_map_segments_to_view_into(source->nodes, view_nodes);
    } else {
      // Without a mapping the data coordinates serve as view coordinates and are only narrowed to
      // float; NaN stays NaN, so gaps survive the copy.
      std::vector<KOG_Float_Bezier_Segment> v(source->nodes->count);
      auto narrow = [](KOG_Point p) { return KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)}; };
      for (uint32_t i = 0; i < source->nodes->count; ++i) {
        const KOG_Bezier_Segment &n = source->nodes->elements[i];
        v[i] = {narrow(n.first), narrow(n.second), narrow(n.third)};
      }
      view_nodes->KOG_set_float_bezier_segments_count(v.data(), static_cast<uint32_t>(v.size()));
    }
  }
  // The view frame is refreshed even when there were no nodes to copy.
  HK_Graphic_Draw::HK_update_view_frame();
}

void HK_Cubic_Bezier_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  HK_Cubic_Bezier_Source *source = bezier_source_of(master);
  hk_data_kinds::union_bounds(rect, started, source ? source->data_bounds : KOT_Rectangle{});
}

void HK_Cubic_Bezier_Draw::add_nodes(HK_Drawing_Context *c, uint8_t gap_mode) {
  HK_Cubic_Bezier_Source *source = bezier_source_of(master);
  if (source && source->data_bounds_status == HK_BEZIER_BOUNDS_GAPS)
    c->HK_add_bezier_nodes_with_gaps_mode(view_nodes, gap_mode);
  else
    c->HK_add_bezier_nodes(view_nodes);
}

void HK_Cubic_Bezier_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Cubic_Bezier_Source *source = bezier_source_of(master);
  if (!c || !m || !source || !does_draw) return;
  const uint32_t status = source->data_bounds_status;
  // NONE and EMPTY paint nothing, so a curve stays invisible until its geometry has been measured.
  if (status != HK_BEZIER_BOUNDS_FINITE && status != HK_BEZIER_BOUNDS_GAPS) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  if (!view_nodes || view_nodes->count < 2 || !attributes) return;
  HK_Graphic_Attributes *a = attributes;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  const uint32_t stroke = a->stroke_mode, fill = a->fill_mode, clip = a->clip_mode;
  // Gradient types 1 and 7 are treated like 0 and go on to the plain fill, and without a fill mode
  // no gradient is drawn at all.
  const uint32_t gradient =
      style && fill != 0 && style->gradient_type != 1 && style->gradient_type != 7 ? style->gradient_type : 0;
  const bool finite = status == HK_BEZIER_BOUNDS_FINITE;
  // The depth copies are painted before the clip is set, so the curve's own clip does not cut
  // them.
  if (style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    if (effect) effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  // Mode 1 clips by the winding rule, other non-zero modes by even-odd. The clip stays in force
  // for the painting below.
  if (clip != 0) {
    a->HK_apply_clip_attributes_to(c);
    c->HK_begin_path();
    add_nodes(c, HK_GAP_SKIP);
    c->HK_close_path();
    if (clip == 1) c->HK_clip_to_path();
    else c->HK_eo_clip_to_path();
  }
  // The stroke after a fill: closed outlines stay closed, gaps break it.
  auto stroke_path = [&] {
    a->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    add_nodes(c, HK_GAP_BREAK);
    if (finite) a->HK_close_path_if_closed(c);
    c->HK_stroke_path();
  };
  if (gradient != 0) {
    style->HK_begin_gradient_fill(c);
    c->HK_begin_path();
    add_nodes(c, HK_GAP_SKIP);
    c->HK_close_path();
    style->HK_end_gradient_fill_in_rect(c, m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{});
    if (stroke != 0) stroke_path();
    return;
  }
  // Fill and stroke can share one path only if all points are finite. With gaps the fill runs
  // across them while the stroke must break, so two paths are built.
  if (fill != 0 && stroke != 0 && a->does_segmentation_stroke == 0) {
    a->HK_apply_fill_attributes_to(c);
    a->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    if (finite) {
      add_nodes(c, HK_GAP_SKIP);
      a->HK_close_path_if_closed(c);
      if (fill == 1) c->HK_fill_and_stroke_path();
      else c->HK_eo_fill_and_stroke_path();
      return;
    }
    add_nodes(c, HK_GAP_SKIP);
    a->HK_close_path_if_closed(c);
    if (fill == 1) c->HK_fill_path();
    else c->HK_eo_fill_path();
    c->HK_begin_path();
    add_nodes(c, HK_GAP_BREAK);
    c->HK_stroke_path();
    return;
  }
  // Reached for a fill alone, or for fill and stroke with segmentation on; the stroke then follows
  // separately, on top of the fill.
  if (fill != 0) {
    a->HK_apply_fill_attributes_to(c);
    c->HK_begin_path();
    add_nodes(c, HK_GAP_SKIP);
    c->HK_close_path();
    if (fill == 1) c->HK_fill_path();
    else c->HK_eo_fill_path();
  }
  if (stroke != 0) stroke_path();
}

KOF_String_List *HK_Cubic_Bezier_Draw::get_KOF_key_table() { return bezier_placeholder_keys(0); }

// ---- Master ----

HK_Class_Information *HK_Cubic_Bezier::HK_class_information() { return bezier_record(); }

HK_Cubic_Bezier *HK_Cubic_Bezier::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  bezier_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Cubic_Bezier::get_KOF_key_table() { return bezier_placeholder_keys(1); }

// Work is done in phase 1 only, and the tables and the class record are requested there ahead of
// the first instance.
extern "C" void HK_cubic_bezier_class_setup(int32_t phase) {
  if (phase != 1) return;
  bezier_source_keys();
  bezier_placeholder_keys(0);
  bezier_record();
}

ZQ_DEFINE_CLASS(HK_Cubic_Bezier_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Cubic_Bezier_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Cubic_Bezier, HK_Graphic_Master, {}, {})

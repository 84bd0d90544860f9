/*
 * Keeps an open curve of Bezier nodes with handles, measures it, draws it and lets it be edited.
 * The source part holds the nodes in double precision and hands its measured rectangle to the
 * master's bounds part. The draw part pulls those nodes into a float copy in view coordinates and
 * paints from the copy, not from the source. The edit part paints through the draw part's curve
 * method and adds markers while tracking. After a change to the nodes the source has to be
 * measured before the draw part pulls, since the pull reads the stored rectangle and does not
 * measure.
 */
#include "engine/kinds/hk_trajectory.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

KOF_String_List *trajectory_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"bezier_segments"}); });
}

// The order matters: the coder methods use index 0 for the point tag and index 1 for the colors,
// so a swap here without one there would file each under the other's key.
KOF_String_List *trajectory_draw_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"point_tag", "segment_colors"}); });
}

// One set holds two tables: index 0 serves the master and index 1 the edit part. The index is not
// checked here.
KOF_String_List *trajectory_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

HK_Kind_Descriptor *trajectory_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Trajectory_Edit", finish); });
}

// A class is identified by its position in the table, so empty slots must stay as placeholders.
// The number beside a name is its length without the terminating zero, as 13 for "HK_Trajectory",
// and has to change with the name.
HK_Class_Information *trajectory_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Trajectory", 13},         {"HK_Trajectory_Source", 20}, {"HK_Trajectory_Draw", 18},
      {nullptr, 0},                  {nullptr, 0},                 {nullptr, 0},
      {"HK_Trajectory_Script_Part", 25}, {"HK_Trajectory_Edit", 18}, HK_UNDEFINED_CLASS(HK_Trajectory_Control),
      {nullptr, 0},                  {"ZQPUBLIC_Trajectory", 19}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Trajectory_Source *trajectory_source_of(ZQ_Root *master) {
  return hk_kinds::source_of<HK_Trajectory_Source>(master);
}

HK_Trajectory_Draw *trajectory_draw_of(ZQ_Root *master) { return hk_kinds::draw_of<HK_Trajectory_Draw>(master); }

// Answers null when the master, its draw part or the mapping is absent; callers then work in plain
// data coordinates.
HK_Coordinate_Mapping *trajectory_mapping_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

// Another warp kind counts as no warp here, so the warped bounds are then simply the data bounds.
bool trajectory_warps(HK_Coordinate_Mapping *mapping) {
  return mapping && mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS;
}

// One NaN or infinite coordinate is enough to reject the point; the edit part uses this to leave
// out markers that have no place.
bool trajectory_finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }


}  // namespace

// ---- Source ----

HK_Trajectory_Source *HK_Trajectory_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  if (!segments) segments = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
  // Status 0 is neither 1 nor 3, the two values the drawing methods accept, so nothing is painted
  // until HK_update_geometry has run.
  points_status = warped_points_status = 0;
  data_bounds = warped_bounds = KOT_Rectangle{};
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = warped_bounds;
  return this;
}

HK_Trajectory_Source::~HK_Trajectory_Source() {
  ZQ_RELEASE(segments);
  ZQ_RELEASE(data_operation);
}

void HK_Trajectory_Source::set_HK_data_operation(ZQ_Root *value) {
  hk_data_kinds::replace_owned(data_operation, value);
}

// Measures the nodes twice when the mapping warps data points: as stored, for data_bounds, and
// after the warp, for warped_bounds. The warped rectangle becomes the master's reference, from
// which the view frame is made. Without such a warp both results are the same.
void HK_Trajectory_Source::HK_update_geometry() {
  if (!segments) return;
  HK_Coordinate_Mapping *mapping = trajectory_mapping_of(master);
  KOG_Rect box{};
  points_status = segments->KOG_bounding_box(&box);
  // Status 2 leaves the box unused, so the rectangle of the last successful measurement stays in
  // place.
  if (points_status != 2) data_bounds = hk_data_kinds::to_kot(box);
  if (trajectory_warps(mapping)) {
    // The warp goes into a temporary array, released at the end of this block, so the stored nodes
    // keep their unwarped values.
    ZQ_Ref<KOG_Bezier_Segment_Array> warped(
        static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
    mapping->HK_warp_segments_into(segments, warped.get());
    KOG_Rect wbox{};
    warped_points_status = warped->KOG_bounding_box(&wbox);
    if (warped_points_status != 2) warped_bounds = hk_data_kinds::to_kot(wbox);
  } else {
    warped_points_status = points_status;
    warped_bounds = data_bounds;
  }
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = warped_bounds;
}

// Changes the stored nodes themselves and then measures again, so that the next frame change
// starts from the bounds the nodes now have. The warp flag goes along with the mapping because the
// map is given in terms of the warped picture.
void HK_Trajectory_Source::apply_transform(KOT_Transform map) {
  if (!segments) return;
  HK_Coordinate_Mapping *mapping = trajectory_mapping_of(master);
  hk_kinds::transform_in_place(segments, mapping, trajectory_warps(mapping), map);
  HK_update_geometry();
}

// The transform is derived from warped_bounds and the wanted frame. If the nodes were changed
// without a call of HK_update_geometry, it would start from an outdated rectangle.
void HK_Trajectory_Source::HK_set_frame(KOT_Rectangle frame) {
  apply_transform(hk_kinds::frame_transform(warped_bounds, frame));
}

void HK_Trajectory_Source::KOT_compute_linear_mapping(KOT_Transform map) { apply_transform(map); }

void HK_Trajectory_Source::KOT_reverse_path_direction() {
  if (!segments) return;
  std::reverse(segments->elements, segments->elements + segments->count);
}

KOF_String_List *HK_Trajectory_Source::get_KOF_key_table() { return trajectory_source_keys(); }

// The bounds and statuses are not written under this part's own key; they can be computed from the
// nodes. A null array writes no key.
void HK_Trajectory_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (segments) coder->KOF_encode_object_for_key(segments, trajectory_source_keys()->elements[0]);
}

void HK_Trajectory_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(segments, KOG_Bezier_Segment_Array::KOF_class_record(),
                                                               trajectory_source_keys()->elements[0], &s);
  if (read != segments) segments = static_cast<KOG_Bezier_Segment_Array *>(read);
  // A null result becomes an empty array, so measuring and pulling find an array to work on after
  // decoding.
  if (!segments) segments = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
}

// ---- Draw ----

HK_Trajectory_Draw *HK_Trajectory_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!view_segments)
    view_segments = static_cast<KOG_Float_Bezier_Segment_Array *>((new KOG_Float_Bezier_Segment_Array)->KOF_init());
  if (!segment_colors) segment_colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  // These values are set after the base initialisation so that they replace whatever it chose.
  style_number = 1;
  if (attributes) attributes->does_segmentation_stroke = 0;
  return this;
}

HK_Trajectory_Draw::~HK_Trajectory_Draw() {
  ZQ_RELEASE(view_segments);
  ZQ_RELEASE(point_tag);
  ZQ_RELEASE(segment_colors);
}

void HK_Trajectory_Draw::set_HK_view_bezier_segments(KOG_Float_Bezier_Segment_Array *value) {
  hk_data_kinds::replace_owned(view_segments, value);
}
void HK_Trajectory_Draw::set_HK_segment_colors(KOG_Hepta_Array *value) {
  hk_data_kinds::replace_owned(segment_colors, value);
}
void HK_Trajectory_Draw::set_HK_point_tag(HK_Bezier_Node_Tag *value) { hk_data_kinds::replace_owned(point_tag, value); }

// Refills view_segments from the source and then refreshes the frame. The frame step also runs
// when there is nothing to copy.
void HK_Trajectory_Draw::HK_pull_source_data() {
  HK_Trajectory_Source *source = trajectory_source_of(master);
  if (source && source->segments && view_segments) {
    if (coordinate_mapping) {
      coordinate_mapping->HK_map_segments_to_view_into(source->segments, view_segments);
    } else {
      // Without a mapping, data coordinates serve as view coordinates: the values are only
      // narrowed from double to float, with no scaling or offset.
      std::vector<KOG_Float_Bezier_Segment> v(source->segments->count);
      auto narrow = [](KOG_Point p) { return KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)}; };
      for (uint32_t i = 0; i < source->segments->count; ++i) {
        const KOG_Bezier_Segment &s = source->segments->elements[i];
        v[i] = {narrow(s.first), narrow(s.second), narrow(s.third)};
      }
      view_segments->KOG_set_float_bezier_segments_count(v.data(), static_cast<uint32_t>(v.size()));
    }
  }
  HK_update_view_frame();
}

// Starts from the master's reference rectangle, not from view_segments, and passes the point tag
// along for the final frame. The rectangle must therefore be current before a pull.
void HK_Trajectory_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->bounds_part) return;
  KOG_Rect r = hk_data_kinds::to_kog(m->bounds_part->bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&r);
  hk_data_kinds::finish_view_frame(this, hk_data_kinds::to_kot(r), point_tag);
}

// Offers the unwarped data_bounds, unlike the view frame, which rests on the warped ones. Without
// a source a zero rectangle is passed on.
void HK_Trajectory_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  HK_Trajectory_Source *source = trajectory_source_of(master);
  hk_data_kinds::union_bounds(rect, started, source ? source->data_bounds : KOT_Rectangle{});
}

// Status 3 selects the variant that takes a gap mode; for other statuses the mode is ignored and
// the nodes are added as one run.
void HK_Trajectory_Draw::add_curve(HK_Drawing_Context *c, uint8_t mode) {
  HK_Trajectory_Source *source = trajectory_source_of(master);
  if (source && source->points_status == 3)
    c->HK_add_bezier_nodes_with_gaps_mode(view_segments, mode);
  else
    c->HK_add_bezier_nodes(view_segments);
}

// Shared by normal drawing and by the edit part. A nonzero plain value leaves out the shadow and
// is passed on to the outline step. Fewer than two nodes give no curve, since a piece needs a node
// at both ends.
void HK_Trajectory_Draw::HK_draw_curve_in_context_plain(ZQ_Root *context, uint8_t plain) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !view_segments || view_segments->count < 2 || !attributes) return;
  HK_Graphic_Attributes *a = attributes;
  if (!plain) hk_data_kinds::draw_shadow(a, m, c);
  hk_data_kinds::draw_outline(
      a, m, c, plain, HK_GAP_SKIP, segment_colors, [&](uint8_t mode) { add_curve(c, mode); },
      [&] { c->HK_stroke_colored_bezier_nodes_colors(view_segments, segment_colors); });
}

void HK_Trajectory_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Trajectory_Source *source = trajectory_source_of(master);
  if (!c || !m || !source || !does_draw) return;
  if (source->points_status != 1 && source->points_status != 3) return;
  // An edit part that draws through this part again (the plain one an
  // archive may give) has turned the flag off: no second round.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw_tracking)) return;
  HK_draw_curve_in_context_plain(c, 0);
  // The tags need one node where the curve needs two, so a single node is tagged although no line
  // is drawn.
  if (view_segments && view_segments->count >= 1 && point_tag) point_tag->HK_draw_tags_in_context(c);
}

KOF_String_List *HK_Trajectory_Draw::get_KOF_key_table() { return trajectory_draw_keys(); }

// view_segments is not written, because the next pull makes it again from the source.
void HK_Trajectory_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = trajectory_draw_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  hk_data_kinds::encode_point_tag(coder, point_tag, k[0]);
  if (segment_colors) coder->KOF_encode_object_for_key(segment_colors, k[1]);
}

void HK_Trajectory_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = trajectory_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  hk_data_kinds::decode_object(c, point_tag, k[0], &s);
  hk_data_kinds::decode_colors(c, segment_colors, k[1], &s);
}

// ---- Master ----

HK_Class_Information *HK_Trajectory::HK_class_information() { return trajectory_record(); }

HK_Trajectory *HK_Trajectory::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  trajectory_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Trajectory::get_KOF_key_table() { return trajectory_placeholder_keys(0); }

// ---- Edit part ----

HK_Trajectory_Edit *HK_Trajectory_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Cubic_Bezier_Edit::KOT_init_with_master(master_object)) return nullptr;
  // Set after the base initialisation, so the path is open whatever the base chose: six nodes give
  // five pieces.
  is_closed = 0;
  return this;
}

HK_Kind_Descriptor *HK_Trajectory_Edit::HK_kind_descriptor() { return trajectory_edit_descriptor(0); }

// Makes the graphic with a starting shape of six nodes, no fill and a point tag. The variant
// number is ignored. If a part or the node array is missing, the graphic is returned as it was
// made.
ZQ_Root *HK_Trajectory_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  HK_Trajectory_Source *source = trajectory_source_of(graphic);
  HK_Trajectory_Draw *draw = trajectory_draw_of(graphic);
  if (!source || !draw || !source->segments) return graphic;
  if (draw->attributes) draw->attributes->fill_mode = HK_FILL_NONE;
  draw->set_HK_point_tag((new HK_Bezier_Node_Tag)->HK_init_with_data_graphic(graphic));
  static const KOG_Point nodes[] = {{50, 0}, {100, 40}, {60, 100}, {0, 60}, {20, 20}, {50, 50}};
  KOG_Bezier_Segment records[6];
  // Both handles lie on their node, which makes the pieces straight: the one from (50, 0) to (100,
  // 40) has its middle at (75, 20).
  for (int i = 0; i < 6; ++i) records[i] = {nodes[i], nodes[i], nodes[i]};
  source->segments->KOG_set_bezier_segments_count(records, 6);
  // Setting the nodes does not measure them here. Without this call the status would stay at its
  // initial 0 and the new graphic would not be drawn.
  source->HK_update_geometry();
  return graphic;
}

void HK_Trajectory_Edit::HK_ensure_point_tag() {
  hk_data_kinds::ensure_point_tag<HK_Bezier_Node_Tag>(trajectory_draw_of(hk_master()), hk_master());
}

ZQ_Root *HK_Trajectory_Edit::HK_vertex_index_helper_font() { return hk_data_kinds::point_tag_font(trajectory_draw_of(hk_master())); }

void HK_Trajectory_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  hk_data_kinds::set_point_tag_font(trajectory_draw_of(hk_master()), font);
}

// The base handles the edit first; then the tag, which the draw part holds and the base call is
// not given, gets the same resolver.
void HK_Trajectory_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Cubic_Bezier_Edit::HK_did_edit(resolver);
  hk_data_kinds::point_tag_did_edit(trajectory_draw_of(hk_master()), resolver);
}

void HK_Trajectory_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Cubic_Bezier_Edit::KOT_clear_cached_image(object);
  hk_data_kinds::clear_point_tag_image(trajectory_draw_of(hk_master()), object);
}

// While tracking, the curve is drawn plain and without tags, and node and handle markers take
// their place. The markers and the highlight are painted only for a context that shows edit marks.
void HK_Trajectory_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  HK_Trajectory_Source *source = trajectory_source_of(m);
  HK_Trajectory_Draw *draw = trajectory_draw_of(m);
  if (!c || !source || !draw || !draw->view_segments) return;
  if (source->points_status != 1 && source->points_status != 3) return;
  const uint32_t n = draw->view_segments->count;
  draw->HK_draw_curve_in_context_plain(c, is_tracking);
  if (!is_tracking && n >= 1 && draw->point_tag) draw->point_tag->HK_draw_tags_in_context(c);
  if (!hk_data_kinds::shows_edit_marks(c)) return;
  if (is_tracking && n >= 1) {
    const KOG_Float_Bezier_Segment *s = draw->view_segments->elements;
    ZQ_Ref<HK_Marker_Painter> nodes((new HK_Marker_Painter)->HK_init_with_marker_style(2));
    // The painter is bound to the owner graphic, or to this graphic itself when it has no owner.
    nodes->HK_bind_to_context(m->owner_graphic ? m->owner_graphic : m, c);
    // The handle painter does not enter device space itself: its markers are drawn between this
    // call and the matching leave below, so both loops must stay inside the pair.
    nodes->HK_enter_device_space();
    if (n >= 2) {
      // Handle markers lie under the node markers: the first node has no
      // incoming handle, the last no outgoing one.
      ZQ_Ref<HK_Marker_Painter> handles((new HK_Marker_Painter)->HK_init_with_marker_style(3));
      handles->HK_bind_to_context(m->owner_graphic ? m->owner_graphic : m, c);
      for (uint32_t i = 0; i < n; ++i) {
        const bool node = trajectory_finite(s[i].second);
        if (i == 0 && !node) continue;
        // An inner node without a finite position loses both handle markers. With three nodes and
        // a gap at the middle one, what remains is the outgoing handle of the first and the
        // incoming handle of the last.
        if (i > 0 && i + 1 < n && !node) continue;
        if (i > 0 && trajectory_finite(s[i].first)) handles->HK_draw_marker_at(s[i].first);
        if (i + 1 < n && trajectory_finite(s[i].third)) handles->HK_draw_marker_at(s[i].third);
      }
    }
    // Runs after the handles so that a node marker covers a handle lying on the same point, as in
    // a newly made graphic.
    for (uint32_t i = 0; i < n; ++i)
      if (trajectory_finite(s[i].second)) nodes->HK_draw_marker_at(s[i].second);
    nodes->HK_leave_device_space();
  }
  hk_data_kinds::draw_edit_highlight(this, m, c);
}

KOF_String_List *HK_Trajectory_Edit::get_KOF_key_table() { return trajectory_placeholder_keys(1); }

// Acts in phase 1 alone and asks for the tables and the descriptor there. Asking for placeholder
// table 0 is enough, as both tables are made together. The finish flag is 1 here, while
// HK_kind_descriptor passes 0.
extern "C" void HK_trajectory_class_setup(int32_t phase) {
  if (phase != 1) return;
  trajectory_source_keys();
  trajectory_draw_keys();
  trajectory_placeholder_keys(0);
  trajectory_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Trajectory_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Trajectory_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Trajectory, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Trajectory_Script_Part, HK_Widget_Controller, {}, {})

void HK_Trajectory_Script_Part::KOT_did_run_program() {
  // The tag's range is refreshed before the base reacts to the finished program, so the base step
  // already finds the new range.
  hk_data_kinds::refresh_point_tag_range(trajectory_draw_of(master));
  HK_Widget_Controller::KOT_did_run_program();
}

// Reads no key of its own after the base values. A null coder is turned away before the base
// method sees it.
void HK_Trajectory_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}
ZQ_DEFINE_CLASS(HK_Trajectory_Edit, HK_Cubic_Bezier_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Trajectory_Data_Text, HK_Bezier_Data_Text, {}, {})

/*
 * Draws a list of data points either as an open line or as spokes running from a centre to each
 * point. The source part brings its points up to date from an optional data operation, lets the
 * polygon code refresh the geometry and then works out the centre. The draw part maps points and
 * centre to view coordinates on its pull, widens the frame where needed and paints from the mapped
 * values. The edit part reuses the draw part's shape painting and adds vertex markers and a
 * highlight. An optional point tag, owned by the draw part, shares the mapped points.
 */
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_depth_effect.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <algorithm>
#include <cmath>

namespace {

// Encoding and decoding reach these by index: 0 for the points, 1 for the centre type, 2 for the
// data operation.
KOF_String_List *scatter_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"points", "center_type", "data_operation"}); });
}

KOF_String_List *scatter_draw_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"point_tag", "segment_colors"}); });
}

// Table 0 belongs to the master and table 1 to the edit part; the source and draw parts have key
// tables of their own.
KOF_String_List *scatter_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

HK_Kind_Descriptor *scatter_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Scatter_Edit", finish); });
}

HK_Class_Information *scatter_record() {
  // As entries go by position, the null ones must stay. Each number is the length of the name
  // beside it, such as 10 for HK_Scatter.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Scatter", 10},         {"HK_Scatter_Source", 17}, {"HK_Scatter_Draw", 15},
      {nullptr, 0},               {nullptr, 0},              {nullptr, 0},
      {"HK_Scatter_Script_Part", 22}, {"HK_Scatter_Edit", 15}, HK_UNDEFINED_CLASS(HK_Scatter_Control),
      {nullptr, 0},               {"ZQPUBLIC_Scatter", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Scatter_Source *scatter_source_of(ZQ_Root *master) { return hk_kinds::source_of<HK_Scatter_Source>(master); }

HK_Scatter_Draw *scatter_draw_of(ZQ_Root *master) { return hk_kinds::draw_of<HK_Scatter_Draw>(master); }

// One bad coordinate is enough to rule a point out. The centre is tested this way too, since NaN
// stands for having no centre.
bool scatter_finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ---- Source ----

HK_Scatter_Source *HK_Scatter_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Source::KOT_init_with_master(master_object)) return nullptr;
  center_point = {0, 0};
  // The mean is also the default passed when the centre type is encoded, so the two have to change
  // together.
  center_type = HK_SCATTER_CENTER_MEAN;
  return this;
}


void HK_Scatter_Source::HK_update_geometry() {
  // The order matters. The operation recomputes first so that the polygon's update works on
  // current points, and the centre comes last because it reads points_status and data_bounds after
  // that update.
  if (auto *op = hk_data_kinds::operation_of(data_operation)) op->HK_recompute_from_neighbours();
  hk_data_kinds::update_arranger_listing(this);
  HK_Polygon_Source::HK_update_geometry();
  if (points_status != HK_POINTS_STATUS_ALL_FINITE && points_status != HK_POINTS_STATUS_SOME_SKIPPED) {
    // Without usable points there is no centre, and NaN keeps an old one from being used by
    // mistake.
    center_point = {NAN, NAN};
    return;
  }
  switch (center_type) {
    case HK_SCATTER_CENTER_OUTLINE: center_point = {NAN, NAN}; break;
    case HK_SCATTER_CENTER_MEAN: {
      double sx = 0, sy = 0;
      uint32_t n = 0;
      for (uint32_t i = 0; i < points->count; ++i) {
        const KOG_Point p = points->elements[i];
        // Skipped points count neither in the sums nor in n. For (0, 0), (NaN, 5) and (4, 2) the
        // sums are 4 and 2 with n = 2, so the centre is (2, 1). The test on n avoids a division by
        // zero.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        sx += p.x, sy += p.y, ++n;
      }
      if (n) center_point = {sx / n, sy / n};
      break;
    }
    case HK_SCATTER_CENTER_MIDDLE:
      // This is the middle of the data's extent, however the points are spread: x values 0, 1 and
      // 10 give 5 here, while their mean is about 3.7.
      center_point = {(data_bounds.minimum.x + data_bounds.maximum.x) / 2,
                      (data_bounds.minimum.y + data_bounds.maximum.y) / 2};
      break;
    case HK_SCATTER_CENTER_ORIGIN: center_point = {0, 0}; break;
    // An unlisted centre type keeps the centre it had.
    default: break;
  }
}

// The polygon's transforms end in a geometry update; with a data operation
// that update must not recompute the moved points from the neighbours
// before they have become the operation's own values.
ZQ_Root *HK_Scatter_Source::begin_change() {
  ZQ_Root *operation = data_operation;
  // The operation is told of the change while it is still attached. Clearing the field then makes
  // HK_update_geometry skip the recompute. The caller must hand the returned pointer to
  // finish_change on every path, or the source loses its operation.
  if (auto *op = hk_data_kinds::operation_of(operation)) op->HK_prepare_frame_change();
  data_operation = nullptr;
  return operation;
}

void HK_Scatter_Source::finish_change(ZQ_Root *operation) {
  // The operation is attached again before it derives its own values from the moved points, and
  // the page is redisplayed last. A null operation is simply stored back.
  data_operation = operation;
  if (auto *op = hk_data_kinds::operation_of(operation)) {
    op->HK_rederive_own_values();
    op->HK_redisplay_page();
  }
}

void HK_Scatter_Source::HK_set_frame(KOT_Rectangle frame) {
  ZQ_Root *operation = begin_change();
  HK_Polygon_Source::HK_set_frame(frame);
  finish_change(operation);
}

void HK_Scatter_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  ZQ_Root *operation = begin_change();
  HK_Polygon_Source::KOT_compute_linear_mapping(map);
  finish_change(operation);
}

void HK_Scatter_Source::KOT_reverse_path_direction() {
  ZQ_Root *operation = begin_change();
  HK_Polygon_Source::KOT_reverse_path_direction();
  // The update is asked for here while the operation is still detached; after finish_change it
  // would recompute the points from the neighbours.
  HK_update_geometry();
  finish_change(operation);
}

uint8_t HK_Scatter_Source::HK_prepare_dependent_update() {
  return hk_data_kinds::prepare_dependent_update(this, data_operation);
}

void HK_Scatter_Source::HK_finish_dependent_update() { hk_data_kinds::finish_dependent_update(this, data_operation); }

KOF_String_List *HK_Scatter_Source::get_KOF_key_table() { return scatter_source_keys(); }

void HK_Scatter_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // This calls the graphic source directly and passes over the polygon's encoder, since the points
  // are written here under this class's own key. Decoding skips the same level, and the two must
  // stay matched. Null points or a null operation write no key.
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = scatter_source_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (points) coder->KOF_encode_object_for_key(points, k[0]);
  coder->KOF_encode_unsigned_for_key_default(center_type, k[1], HK_SCATTER_CENTER_MEAN);
  if (data_operation) coder->KOF_encode_object_for_key(data_operation, k[2]);
}

void HK_Scatter_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // Any other coder stops here with just the base values read, because the calls below need the
  // dictionary coder.
  if (!c) return;
  KOF_String **k = scatter_source_keys()->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(points, KOG_Point_Array::KOF_class_record(), k[0], &s);
  // The decoder is handed the current array and may give the same one back, in which case nothing
  // changes. If it returns null in place of an existing array, a new empty one is used.
  if (read != points) points = read ? static_cast<KOG_Point_Array *>(read) : (new KOG_Point_Array)->KOF_init();
  center_type = c->KOF_decode_unsigned_for_key_status(center_type, k[1], &s);
  data_operation = c->KOF_decode_object_for_key_status(data_operation, k[2], &s);
}

// ---- Draw ----

HK_Scatter_Draw *HK_Scatter_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Draw::KOT_init_with_master(master_object)) return nullptr;
  // A colour array that is already there is kept; a new one starts empty, so spokes use the
  // general stroke colour.
  if (!segment_colors) segment_colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  view_center = {0, 0};
  return this;
}

HK_Scatter_Draw::~HK_Scatter_Draw() {
  ZQ_RELEASE(segment_colors);
  ZQ_RELEASE(point_tag);
}

void HK_Scatter_Draw::set_HK_point_tag(HK_Point_List_Tag *tag) {
  hk_data_kinds::replace_owned(point_tag, tag);
  // The tag works from the part's mapped points, so a new tag has to be given the list. Decoding
  // does the same for a tag it reads.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
}

void HK_Scatter_Draw::set_HK_segment_colors(KOG_Hepta_Array *colors) {
  hk_data_kinds::replace_owned(segment_colors, colors);
}

void HK_Scatter_Draw::HK_pull_source_data() {
  HK_Scatter_Source *source = scatter_source_of(master);
  if (source && source->points && view_points) {
    // The centre follows the same path as the points but is mapped by hand: first the warp, if the
    // mapping warps data points, then the step to view coordinates. It is kept in double until
    // both steps are done.
    hk_data_kinds::map_points(coordinate_mapping, source->points, view_points);
    KOG_Point centre{source->center_point.x, source->center_point.y};
    if (coordinate_mapping) {
      if (coordinate_mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS) coordinate_mapping->HK_warp_point_mode(&centre, 0);
      coordinate_mapping->HK_point_to_view(&centre);
    }
    view_center = {static_cast<float>(centre.x), static_cast<float>(centre.y)};
  }
  // This runs last because the frame may depend on the view centre just set, and it runs even when
  // there are no points to map.
  HK_update_view_frame();
}

void HK_Scatter_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Scatter_Source *source = scatter_source_of(master);
  if (!m || !m->bounds_part) return;
  KOG_Rect r = hk_data_kinds::to_kog(m->bounds_part->bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&r);
  // A centre at the origin can lie outside the data, and its spokes would then leave the frame.
  // With x from 20 to 80 and the centre at 0, the frame grows to 0 to 80. The mean and the middle
  // lie within the data's extent and need no widening.
  if (source && source->center_type == HK_SCATTER_CENTER_ORIGIN && scatter_finite(view_center)) {
    if (view_center.x < r.first.x) r.first.x = view_center.x;
    else if (view_center.x > r.second.x) r.second.x = view_center.x;
    if (view_center.y < r.first.y) r.first.y = view_center.y;
    else if (view_center.y > r.second.y) r.second.y = view_center.y;
  }
  hk_data_kinds::finish_view_frame(this, hk_data_kinds::to_kot(r), point_tag);
}

void HK_Scatter_Draw::add_outline(HK_Drawing_Context *c, uint32_t status, uint8_t mode) {
  // The plain polyline is used only when no points were skipped; otherwise the line has to deal
  // with gaps at the missing points.
  if (status == HK_POINTS_STATUS_SOME_SKIPPED)
    c->HK_add_polyline_with_gaps_mode(view_points, mode);
  else
    c->HK_add_polyline(view_points);
}

void HK_Scatter_Draw::HK_draw_shape_in_context_plain(ZQ_Root *context, uint8_t plain) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Scatter_Source *source = scatter_source_of(master);
  if (!c || !m || !source || !view_points || !attributes) return;
  HK_Graphic_Attributes *a = attributes;
  const uint32_t status = source->points_status;
  const uint32_t n = view_points->count;
  // The test is an order comparison, so a new centre type placed after HK_SCATTER_CENTER_SPOKES
  // will draw spokes too. One point is enough for a spoke, while an outline needs at least two.
  const bool spokes = source->center_type >= HK_SCATTER_CENTER_SPOKES;
  if (!spokes && n < 2) return;
  if (!plain) hk_data_kinds::draw_shadow(a, m, c);
  if (spokes) {
    if (a->stroke_mode == 0) return;
    a->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    const uint32_t colors = segment_colors ? segment_colors->count : 0;
    for (uint32_t i = 0; i < n; ++i) {
      const KOG_Float_Point p = view_points->elements[i];
      // A skipped point still uses up its index, so colour i stays with point i.
      if (!scatter_finite(p)) continue;
      if (i < colors) {
        const KOG_Color_Record &r = segment_colors->elements[i];
        c->HK_set_stroke_color_components(HK_Color_Components{r.type, r.c0, r.c1, r.c2, r.c3, r.c4, 0, r.index});
      } else if (i == colors) {
        c->HK_apply_stroke_color_to_device();
      }
      // Each spoke is stroked on its own because the colour can change from one to the next.
      c->HK_move_to(view_center);
      c->HK_line_to(p);
      c->HK_stroke_path();
    }
    return;
  }
  // The helper gets two ways to add the line, one plain with its gap mode and one coloured by
  // segment, and calls back the one it needs.
  hk_data_kinds::draw_outline(
      a, m, c, plain, HK_GAP_BREAK, segment_colors, [&](uint8_t mode) { add_outline(c, status, mode); },
      [&] { c->HK_add_colored_polyline_colors(view_points, segment_colors); });
}

void HK_Scatter_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Scatter_Source *source = scatter_source_of(master);
  if (!c || !m || !source || !does_draw) return;
  const uint32_t status = source->points_status;
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  // An edit part that draws through this part again (the plain one an
  // archive may give) has turned the flag off: no second round.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw_tracking)) return;
  HK_draw_shape_in_context_plain(c, 0);
  // Tags are drawn after the shape so that they lie on top of it.
  if (view_points && view_points->count >= 1 && point_tag) point_tag->HK_draw_tags_in_context(c);
}

KOF_String_List *HK_Scatter_Draw::get_KOF_key_table() { return scatter_draw_keys(); }

void HK_Scatter_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = scatter_draw_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  hk_data_kinds::encode_point_tag(coder, point_tag, k[0]);
  if (segment_colors) coder->KOF_encode_object_for_key(segment_colors, k[1]);
}

void HK_Scatter_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = scatter_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  hk_data_kinds::decode_object(c, point_tag, k[0], &s);
  // The decoded tag is linked to this part's view points again, as set_HK_point_tag does, because
  // decoding writes the field directly.
  if (point_tag) point_tag->set_HK_view_point_list(view_points);
  hk_data_kinds::decode_colors(c, segment_colors, k[1], &s);
}

// ---- Master ----

HK_Class_Information *HK_Scatter::HK_class_information() { return scatter_record(); }

HK_Scatter *HK_Scatter::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  scatter_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Scatter::get_KOF_key_table() { return scatter_placeholder_keys(0); }

// ---- Edit part ----

HK_Scatter_Edit *HK_Scatter_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // These are set after the polygon's initialiser so that its own defaults cannot overwrite them.
  // A scatter line stays open.
  is_closed = 0;
  hits_vertices_always = 1;
  return this;
}

HK_Kind_Descriptor *HK_Scatter_Edit::HK_kind_descriptor() { return scatter_edit_descriptor(0); }

ZQ_Root *HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  HK_Scatter_Source *source = scatter_source_of(graphic);
  HK_Scatter_Draw *draw = scatter_draw_of(graphic);
  // If the new graphic lacks the expected parts, it is returned as it was made, without starting
  // points.
  if (!source || !draw || !source->points) return graphic;
  if (draw->attributes) draw->attributes->fill_mode = HK_FILL_NONE;
  if (auto *edit = dynamic_cast<HK_Scatter_Edit *>(graphic->edit_part)) edit->HK_ensure_point_tag();
  // The six starting points fit a 100 by 100 square. With the mean as centre type, their centre is
  // about (46.7, 45).
  static const KOG_Point initial[] = {{50, 0}, {100, 40}, {60, 100}, {0, 60}, {20, 20}, {50, 50}};
  source->points->KOG_set_points_count(initial, 6);
  // Replacing the points does not refresh what is derived from them, so status, bounds and centre
  // are updated before the graphic is handed out.
  source->HK_update_geometry();
  return graphic;
}

void HK_Scatter_Edit::HK_ensure_point_tag() {
  // The tag lives in the draw part; this and the font methods below find that part through the
  // master on each call and keep no pointer of their own.
  hk_data_kinds::ensure_point_tag<HK_Point_List_Tag>(scatter_draw_of(hk_master()), hk_master());
}

ZQ_Root *HK_Scatter_Edit::HK_vertex_index_helper_font() { return hk_data_kinds::point_tag_font(scatter_draw_of(hk_master())); }

void HK_Scatter_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  hk_data_kinds::set_point_tag_font(scatter_draw_of(hk_master()), font);
}

uint32_t HK_Scatter_Edit::HK_paint_kind() {
  HK_Scatter_Draw *draw = scatter_draw_of(hk_master());
  return hk_data_kinds::tagged_paint_kind(draw, hk_attributes());
}

KOT_Color_Value *HK_Scatter_Edit::HK_paint_color() {
  HK_Scatter_Draw *draw = scatter_draw_of(hk_master());
  return hk_data_kinds::tagged_paint_color(draw, hk_attributes());
}

void HK_Scatter_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  // The polygon's handling runs first, then the tag gets the same resolver, as it is not part of
  // the polygon. KOT_clear_cached_image follows the same order.
  HK_Polygon_Edit::HK_did_edit(resolver);
  hk_data_kinds::point_tag_did_edit(scatter_draw_of(hk_master()), resolver);
}

void HK_Scatter_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  hk_data_kinds::clear_point_tag_image(scatter_draw_of(hk_master()), object);
}

void HK_Scatter_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  HK_Scatter_Source *source = scatter_source_of(m);
  HK_Scatter_Draw *draw = scatter_draw_of(m);
  if (!c || !source || !draw || !draw->view_points) return;
  const uint32_t status = source->points_status;
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  const uint32_t n = draw->view_points->count;
  draw->HK_draw_shape_in_context_plain(c, is_tracking);
  if (!is_tracking && n > 0 && draw->point_tag) draw->point_tag->HK_draw_tags_in_context(c);
  // The shape and tags are painted before this test, so they appear even where edit marks are not
  // wanted. The vertex markers are added only while tracking.
  if (!hk_data_kinds::shows_edit_marks(c)) return;
  if (is_tracking && n > 0) hk_data_kinds::draw_vertex_markers(m, c, draw->view_points, n);
  hk_data_kinds::draw_edit_highlight(this, m, c);
}

KOF_String_List *HK_Scatter_Edit::get_KOF_key_table() { return scatter_placeholder_keys(1); }
void HK_Scatter_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Polygon_Edit::KOF_encode_with_coder(coder); }
void HK_Scatter_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
}

extern "C" void HK_scatter_class_setup(int32_t phase) {
  // Only phase 1 does anything: it builds the shared tables ahead of their first use.
  if (phase != 1) return;
  scatter_source_keys();
  scatter_draw_keys();
  scatter_placeholder_keys(0);
  scatter_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Scatter_Source, HK_Polygon_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Scatter_Draw, HK_Polygon_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Scatter, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Scatter_Script_Part, HK_Widget_Controller, {}, {})

void HK_Scatter_Script_Part::KOT_did_run_program() {
  // The tag's range is refreshed before the base class reacts to the finished program.
  hk_data_kinds::refresh_point_tag_range(scatter_draw_of(master));
  HK_Widget_Controller::KOT_did_run_program();
}

void HK_Scatter_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The null check has to come before the base call, since the coder is used without a further
  // test below.
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}
ZQ_DEFINE_CLASS(HK_Scatter_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Scatter_Data_Text, HK_Point_Data_Text, {}, {})

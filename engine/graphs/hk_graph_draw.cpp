/*
 * Paints a graph from back to front: extrusion, box fill, data background layer, foreground layer,
 * data foreground layer and, on screen, the edit overlay. It also derives the graph's view bounds,
 * places the title above the plot and fits the template's background and frame graphics to the
 * box. Painting reads the corners in outline_points, while bounds and title start from the bounds
 * part's reference rectangle, so both have to follow a change of the box. Filling the outline from
 * the source and drawing the two passes is left to subclasses; the versions here only report the
 * call.
 */
#include "engine/graphs/hk_graph_draw.h"

#include "engine/axes/hk_date_axes.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// These values index the table built in graph_draw_keys, so their order has to match the names
// there. A new key needs an entry at the same position in both and a higher count in the
// make_key_table call.
enum {
  k_graph_draw_title_gap,
  k_graph_draw_clips_data_background,
  k_graph_draw_clips_data_foreground,
  k_graph_draw_draws_grids,
  k_graph_draw_title_alignment,
  k_graph_draw_frame_shape,
};

KOF_String_List *graph_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"title_gap",   "clips_data_background", "clips_data_foreground",
                                        "draws_grids", "axis_title_alignment",  "frame_shape"};
    keys = hk_parts::make_key_table(names, 6);
  });
  return keys;
}

// The circle frame's path element codes: move, counter-clockwise arc, close.
KOF_Unsigned_Array *graph_draw_circle_codes() {
  static std::once_flag once;
  static KOF_Unsigned_Array *codes = nullptr;
  std::call_once(once, [] {
    codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(3);
    for (uint32_t code : {1u, 9u, 7u}) KOF_unsigned_array_append(codes, code);
  });
  return codes;
}

// A missing or short outline gives the origin instead of a read past the end, so callers can ask
// for corners 0 to 3 unchecked.
KOG_Float_Point graph_draw_point(const KOG_Float_Point_Array *points, uint32_t i) {
  return points && i < points->count ? points->elements[i] : KOG_Float_Point{0, 0};
}

// The caller owns the new array: the drawing code holds it in a ZQ_Ref, and outline_points is
// released by the destructor.
KOG_Float_Point_Array *graph_draw_new_points(std::initializer_list<KOG_Float_Point> points) {
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(static_cast<uint32_t>(points.size()));
  for (KOG_Float_Point p : points) a->KOG_append_float_point(p);
  return a;
}

KOG_Rect graph_draw_kog(KOT_Rectangle r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }
KOT_Rectangle graph_draw_kot(KOG_Rect r) { return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}}; }

}  // namespace

HK_Graph_Draw *HK_Graph_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  graph_draw_keys();
  graph_draw_circle_codes();
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  // Attributes of another class are left as they are; they have no extrusion settings to prepare.
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes)) {
    style->does_draw_extrusion_background = 1;
    style->does_draw_extrusion_outside = 1;
    style->does_draw_extrusion_inside = 1;
    style->does_draw_extrusion_edge = 1;
    // With this at 0, switching the extrusion on suppresses the normal box fill; see the end of
    // draw_extrusion.
    style->does_draw_front_with_extrusion = 0;
  }
  title_gap = 2.0f;
  clips_data_background = clips_data_foreground = 0;
  draws_grids = 1;
  title_alignment = HK_TITLE_CENTERED;
  frame_shape = HK_FRAME_RECTANGLE;
  content_view_rect = KOT_Rectangle{};
  // Four zero corners give the drawing code a complete outline before the first data pull. An
  // array that is already there is kept.
  if (!outline_points) outline_points = graph_draw_new_points({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  return this;
}

HK_Graph_Draw::~HK_Graph_Draw() { ZQ_RELEASE(outline_points); }

// The outline depends on a coordinate system that this class does not have, so a concrete graph
// has to override this.
void HK_Graph_Draw::HK_pull_source_data() {
  hk_parts::need_to_overload(ZQ_SEL("HK_pull_source_data"), this, "need to have a coordinate");
}

void HK_Graph_Draw::HK_draw_background_pass(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_draw_background_pass:"), this, "need to implement foreground drawing");
}

void HK_Graph_Draw::HK_draw_foreground_pass(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_draw_foreground_pass:"), this, "need to implement foreground drawing");
}

// Empty by default: for a circle frame, HK_place_title then uses the top of the mapped plot square
// as it is.
void HK_Graph_Draw::HK_widen_title_bounds(KOT_Bounds_Record *) {}

// Maps the reference rectangle to the view, grows it by the stroke, then lets the two outer layers
// widen the graphic, hit and indicator rectangles. The data layers are not asked. Nothing changes
// when the graph or its bounds part is missing.
void HK_Graph_Draw::HK_update_view_frame() {
  HK_Graph *graph = HK_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  KOT_Bounds_Record &bounds = graph->bounds_part->bounds;
  KOG_Rect view = graph_draw_kog(bounds.reference);
  // Without a mapping the reference rectangle is used unchanged and no stroke outset is added.
  if (coordinate_mapping) {
    coordinate_mapping->HK_rect_to_view(&view);
    const float width = attributes ? attributes->line_width : 0;
    const int32_t unit = attributes ? static_cast<int32_t>(attributes->stroke_mode) : 0;
    const KOG_Float_Point outset = coordinate_mapping->HK_stroke_outset_for_unit_width(unit, width);
    // The outset goes on all four sides: a view rectangle from (10,10) to (110,90) with an outset
    // of 1.5 both ways becomes (8.5,8.5) to (111.5,91.5).
    view.first.x -= outset.x, view.first.y -= outset.y;
    view.second.x += outset.x, view.second.y += outset.y;
  }
  const KOT_Rectangle frame = graph_draw_kot(view);
  KOT_Bounds_Record widened = {};
  widened.frame = widened.graphic = widened.hit = widened.indicator = frame;
  for (KOT_Graphic_Master *layer : {graph->foreground_layer, graph->background_layer}) {
    if (HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr) {
      // The list's own bounds are recomputed before they are merged, so the graph does not take
      // over old extents.
      list->HK_recompute_bounds();
      list->HK_widen_bounds(&widened);
    }
  }
  // The frame takes only the box with its stroke, not the widened value, so content of the outer
  // layers that sticks out enlarges the other three rectangles but not the frame.
  bounds.frame = frame;
  bounds.graphic = widened.graphic;
  bounds.hit = widened.hit;
  bounds.indicator = widened.indicator;
}

// Leaves the frame shape as the context's current path and neither fills nor strokes it; that is
// up to the caller. Any path begun before is replaced.
void HK_Graph_Draw::HK_add_frame_path_to(HK_Drawing_Context *context) {
  if (!context) return;
  context->HK_begin_path();
  if (frame_shape == HK_FRAME_CIRCLE) {
    const KOG_Float_Point p0 = graph_draw_point(outline_points, 0), p2 = graph_draw_point(outline_points, 2);
    // The radius comes from the x extent alone, so the outline is expected to be square, with
    // corner 0 on the left and corner 2 on the right.
    const float r = (p2.x - p0.x) / 2;
    const float cx = (p0.x + p2.x) / 2, cy = (p0.y + p2.y) / 2;
    ZQ_Ref<KOF_Float_Array> values((new KOF_Float_Array)->KOF_init_with_capacity(7));
    // Seven values for the three codes: the move takes the start point, the arc takes centre,
    // radius, start angle and end angle in radians, and the close takes none. Corners (10,20) and
    // (110,120) give radius 50, centre (60,70) and start point (110,70), the point at angle 0.
    for (float v : {cx + r, cy, cx, cy, r, 0.0f, 6.2831855f}) KOF_float_array_append(values.get(), v);
    context->HK_add_path_elements_points(graph_draw_circle_codes(), values.get());
    return;
  }
  if (outline_points) context->HK_add_polyline(outline_points);
  context->HK_close_path();
}

// Paints the extruded body behind the box, which is the outline shifted by (dx,dy). The angle is
// in radians: length 10 at angle 0 shifts by (10,0). skip_front is only ever set to true, so the
// caller has to start it at false; when there is no extrusion it stays untouched and the box is
// filled as usual.
void HK_Graph_Draw::draw_extrusion(HK_Drawing_Context *c, bool *skip_front) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  if (!style || style->does_draw_extrusion != 1) return;
  const float dx = static_cast<float>(style->extrusion_length * std::cos(style->extrusion_angle));
  const float dy = static_cast<float>(style->extrusion_length * std::sin(style->extrusion_angle));
  auto moved = [&](KOG_Float_Point p) { return KOG_Float_Point{p.x + dx, p.y + dy}; };
  const KOG_Float_Point p0 = graph_draw_point(outline_points, 0), p1 = graph_draw_point(outline_points, 1),
                        p2 = graph_draw_point(outline_points, 2), p3 = graph_draw_point(outline_points, 3);
  // The open line runs along the two sides that meet at corner 0, and only these get side faces.
  // offset_edge lists the same corners in the same order, so that each point has its shifted
  // partner at the same index.
  ZQ_Ref<KOG_Float_Point_Array> edge(graph_draw_new_points({p3, p0, p1}));
  ZQ_Ref<KOG_Float_Point_Array> offset_edge(graph_draw_new_points({moved(p3), moved(p0), moved(p1)}));
  ZQ_Ref<KOG_Float_Point_Array> offset_outline(graph_draw_new_points({moved(p0), moved(p1), moved(p2), moved(p3)}));
  // The shifted outline is filled first, so the side band and the edge lines painted later lie on
  // top of it.
  if (style->does_draw_extrusion_background == 1) {
    style->HK_apply_extrusion_front_fill_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_polyline(offset_outline.get());
    c->HK_close_path();
    c->HK_fill_path();
  }
  if (style->does_draw_extrusion_outside == 1) {
    style->HK_apply_extrusion_fill_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_band_between_and_mode(edge.get(), offset_edge.get(), 0);
  }
  // Two strokes make the edges: the closed shifted outline, then the connecting lines from the
  // three edge corners to their shifted partners.
  if (style->does_draw_extrusion_edge == 1) {
    style->HK_apply_extrusion_stroke_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_polyline(offset_outline.get());
    c->HK_close_path();
    c->HK_stroke_path();
    style->HK_apply_extrusion_stroke_attributes_to(c);
    c->HK_begin_path();
    c->HK_add_segments_between_and(edge.get(), offset_edge.get());
    c->HK_stroke_path();
  }
  if (style->does_draw_front_with_extrusion != 1) *skip_front = true;
}

// Draws a layer directly, or confined to the box outline when clips is set. A missing layer or one
// without a draw part is skipped.
void HK_Graph_Draw::draw_layer(HK_Drawing_Context *c, KOT_Graphic_Master *layer, uint8_t clips) {
  if (!layer || !layer->draw_part) return;
  if (!clips) {
    layer->draw_part->HK_draw_in_context(c);
    return;
  }
  // The bounds are kept in a local and set back explicitly at the end, after the graphics state is
  // restored, so the next layer sees the context's earlier bounds.
  const KOT_Float_Box saved_bounds = c->get_KOT_bounds();
  c->HK_save_graphics_state();
  c->HK_reset_graphics_state();
  const KOG_Float_Point p0 = graph_draw_point(outline_points, 0), p2 = graph_draw_point(outline_points, 2);
  // Corner 0 need not be the lower left one, hence the minimum and maximum: corners (0,100) and
  // (200,0) give bounds from (0,0) to (200,100).
  c->set_KOT_bounds(KOT_Float_Box{{std::fmin(p0.x, p2.x), std::fmin(p0.y, p2.y)},
                                  {std::fmax(p0.x, p2.x), std::fmax(p0.y, p2.y)}});
  // The axes stroke segment by segment and leave the context so; the clip
  // outline must go into the path, not be stroked piece by piece.
  c->segmentwise_stroking = 0;
  c->HK_begin_path();
  if (outline_points) c->HK_add_polyline(outline_points);
  c->HK_close_path();
  c->HK_clip_to_path();
  layer->draw_part->HK_draw_in_context(c);
  c->HK_restore_graphics_state();
  c->HK_reset_graphics_state();
  c->set_KOT_bounds(saved_bounds);
}

void HK_Graph_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Graph *graph = HK_graph_of(master);
  if (!c || !graph) return;
  // Printing needs both does_draw and does_print; on screen does_print plays no part.
  if (!does_draw || (c->is_printing && !does_print) || !c->KOT_graphic_is_visible(graph)) return;
  KOT_Graphic_Edit *edit = graph->edit_part;
  // On screen the edit part may take over: a successful draw from its cache, or its own drawing
  // method, replaces everything below, including the overlay call. Printing bypasses both and
  // draws the content directly.
  if (!c->is_printing && edit) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->get_KOT_does_draw_through_edit_part()) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  bool skip_front = false;
  draw_extrusion(c, &skip_front);
  // The box is filled unless the extrusion has asked to leave the front out or the fill mode is 0.
  if (!skip_front && attributes && attributes->fill_mode != 0) {
    attributes->HK_apply_fill_attributes_to(c);
    c->HK_begin_path();
    if (outline_points) c->HK_add_polyline(outline_points);
    c->HK_close_path();
    c->HK_fill_path();
  }
  // The call order is the stacking order, so the data foreground ends on top. The foreground layer
  // is passed 0 and is never clipped here, so its graphics may reach outside the box; the data
  // layers follow their own flags.
  draw_layer(c, graph->data_background_layer, clips_data_background);
  draw_layer(c, graph->foreground_layer, 0);
  draw_layer(c, graph->data_foreground_layer, clips_data_foreground);
  // Drawn last so that it lies over all layers, and left out of print. An edit part of another
  // class has no overlay.
  if (!c->is_printing)
    if (auto *graph_edit = dynamic_cast<HK_Graph_Edit *>(edit)) graph_edit->HK_draw_edit_overlay(c);
}

// For a circle this is the largest square centred in the frame; other shapes get the frame back
// unchanged. A frame from (0,0) to (200,100) has half side 50 and centre (100,50), which gives
// (50,0) to (150,100). The absolute extents also accept swapped corners, and the resulting square
// is in order.
KOT_Rectangle HK_graph_plot_rect(uint32_t frame_shape, KOT_Rectangle frame) {
  if (frame_shape != HK_FRAME_CIRCLE) return frame;
  const double half =
      std::min(std::fabs(frame.maximum.x - frame.minimum.x), std::fabs(frame.maximum.y - frame.minimum.y)) / 2;
  const double cx = (frame.minimum.x + frame.maximum.x) / 2, cy = (frame.minimum.y + frame.maximum.y) / 2;
  return KOT_Rectangle{{cx - half, cy - half}, {cx + half, cy + half}};
}

// Puts the title's bottom edge title_gap above the plot, aligned to its left end, middle or right
// end. With a gap of 2, a plot from (0,0) to (100,100), a rectangle frame and no extrusion, a
// centred title gets its bottom centre at (50,102).
void HK_Graph_Draw::HK_place_title() {
  HK_Graph *graph = HK_graph_of(master);
  HK_Graph_Template *graph_template = graph ? graph->graph_template : nullptr;
  if (!graph_template || !graph->bounds_part) return;
  // The template is bound to this graph before its title is asked for and moved.
  graph_template->HK_bind_template_to_graph(graph);
  KOT_Graphic_Master *title = graph_template->get_HK_title_graphic();
  if (!title) return;
  const KOT_Rectangle reference = HK_graph_plot_rect(frame_shape, graph->bounds_part->bounds.reference);
  const double x1 = reference.minimum.x, x2 = reference.maximum.x, top = reference.maximum.y;
  double dx = 0, dy = 0;
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes); style && style->does_draw_extrusion == 1) {
    // The same offset as in draw_extrusion, so the title moves along with the shifted outline.
    dx = style->extrusion_length * std::cos(style->extrusion_angle);
    dy = style->extrusion_length * std::sin(style->extrusion_angle);
  }
  // The adapter of the title's layer list, else one of its own.
  HK_Graphic_List *list = title->owner_graphic ? HK_graphic_list_of(title->owner_graphic) : nullptr;
  // Keeps a temporary adapter alive until the method returns; adapter itself is only a borrowed
  // pointer in either case.
  ZQ_Ref<HK_Frame_Geometry_Adapter> own;
  HK_Frame_Geometry_Adapter *adapter = list ? list->get_HK_frame_adapter() : nullptr;
  if (!adapter) {
    own = ZQ_Ref<HK_Frame_Geometry_Adapter>((new HK_Frame_Geometry_Adapter)->KOF_init());
    adapter = own.get();
  }
  adapter->HK_bind_to_graphic(title);
  double y = title_gap + top;
  // A circle's title has to clear whatever a subclass adds around the circle, so its height starts
  // from the widened graphic rectangle: a widened top of 120 with a gap of 2 gives 122 before the
  // extrusion offset.
  if (frame_shape == HK_FRAME_CIRCLE) {
    KOG_Rect view = graph_draw_kog(reference);
    if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
    KOT_Bounds_Record record = {};
    record.graphic = record.hit = record.indicator = graph_draw_kot(view);
    HK_widen_title_bounds(&record);
    y = title_gap + record.graphic.maximum.y;
  }
  switch (title_alignment) {
    case HK_TITLE_CENTERED: adapter->HK_adapter_move_bottom_center_to(KOT_Point{(x1 + x2) * 0.5 + dx, y + dy}); break;
    case HK_TITLE_AT_START: adapter->HK_adapter_move_bottom_left_to(KOT_Point{x1 + dx, y + dy}); break;
    case HK_TITLE_AT_END: adapter->HK_adapter_move_bottom_right_to(KOT_Point{x2 + dx, y + dy}); break;
    // An unknown alignment value leaves the title where it is.
    default: break;
  }
}

// Gives the template's background and frame graphics the full reference box, for a circle frame as
// well, since HK_graph_plot_rect is not applied here.
void HK_Graph_Draw::HK_fit_template_graphics() {
  HK_Graph *graph = HK_graph_of(master);
  HK_Graph_Template *graph_template = graph ? graph->graph_template : nullptr;
  if (!graph_template || !graph->bounds_part) return;
  const KOT_Rectangle box = graph->bounds_part->bounds.reference;
  for (KOT_Graphic_Master *g : {graph_template->get_HK_background_graphic(), graph_template->get_HK_frame_graphic()}) {
    if (!g) continue;
    // The source gets its new frame before the draw part pulls from it; the other way round the
    // graphic would still draw the old box.
    if (g->source_part) g->source_part->HK_set_frame(box);
    if (g->draw_part) g->draw_part->HK_pull_source_data();
  }
}

KOF_String_List *HK_Graph_Draw::get_KOF_key_table() { return graph_draw_keys(); }

void HK_Graph_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String_List *keys = graph_draw_keys();
  // The defaults for the gap, the two clip flags and the grids equal the values
  // KOT_init_with_master sets. They have to change together, because decoding starts from the
  // initialised fields.
  coder->KOF_encode_double_for_key_default(title_gap, keys->elements[k_graph_draw_title_gap], 2.0);
  coder->KOF_encode_bool_for_key_default(clips_data_background, keys->elements[k_graph_draw_clips_data_background], 0);
  coder->KOF_encode_bool_for_key_default(clips_data_foreground, keys->elements[k_graph_draw_clips_data_foreground], 0);
  coder->KOF_encode_bool_for_key_default(draws_grids, keys->elements[k_graph_draw_draws_grids], 1);
  coder->KOF_encode_unsigned_for_key_default(title_alignment, keys->elements[k_graph_draw_title_alignment], 0);
  coder->KOF_encode_unsigned_for_key_default(frame_shape, keys->elements[k_graph_draw_frame_shape], 0);
}

// Each field's current value is handed in with its key. outline_points and content_view_rect are
// not among the keys, so the outline has to be filled by a data pull after decoding.
void HK_Graph_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = graph_draw_keys();
  uint32_t s = 0;
  title_gap = static_cast<float>(coder->KOF_decode_double_for_key_status(title_gap, keys->elements[k_graph_draw_title_gap], &s));
  clips_data_background =
      coder->KOF_decode_bool_for_key_status(clips_data_background, keys->elements[k_graph_draw_clips_data_background], &s);
  clips_data_foreground =
      coder->KOF_decode_bool_for_key_status(clips_data_foreground, keys->elements[k_graph_draw_clips_data_foreground], &s);
  draws_grids = coder->KOF_decode_bool_for_key_status(draws_grids, keys->elements[k_graph_draw_draws_grids], &s);
  title_alignment =
      coder->KOF_decode_unsigned_for_key_status(title_alignment, keys->elements[k_graph_draw_title_alignment], &s);
  frame_shape = coder->KOF_decode_unsigned_for_key_status(frame_shape, keys->elements[k_graph_draw_frame_shape], &s);
}

// Phase 1 builds the shared tables ahead of the first instance. KOT_init_with_master asks for them
// too, so an instance made earlier still finds them.
extern "C" void HK_graph_draw_class_setup(int32_t phase) {
  if (phase != 1) return;
  graph_draw_keys();
  graph_draw_circle_codes();
}

ZQ_DEFINE_CLASS(HK_Graph_Draw, HK_Graphic_Draw, {}, {})

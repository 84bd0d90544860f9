/*
 * Lays out, paints and archives a graph that has one X and one Y axis. A pull feeds the axis
 * ranges and the plot rectangle into the data coordinate, hands the results to the axes, grids,
 * title and data layers, and ends by rebuilding the graph's view bounds from what they now cover.
 * Drawing relies on that earlier layout and paints from back to front, with an optional clip to
 * the frame. The data coordinate is the shared state: this part owns it, archives it, and hangs it
 * under the page's or owner's mapping again when decoding.
 */
#include "engine/graphs/hk_single_coordinate_graph_draw.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_light_graphics.h"

#include <cmath>
#include <mutex>

namespace {

// Built once, even with several threads calling, and kept for the life of the program. The coder
// methods fetch the key as element 0, so the order of the list matters.
KOF_String_List *single_graph_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"data_coordinate"}); });
  return keys;
}

// The two rectangle types hold the same corners under different names: minimum is first and
// maximum is second. The next function is the inverse.
KOG_Rect single_graph_draw_kog(KOT_Rectangle r) {
  return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
}
KOT_Rectangle single_graph_draw_kot(KOG_Rect r) {
  return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}};
}

// Recomputes the list's bounds before merging them, since stale ones would give the graph the
// wrong extent. A missing layer or list leaves the record as it was.
void single_graph_draw_layer_children(KOT_Graphic_Master *layer, KOT_Bounds_Record *record) {
  if (HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr) {
    list->HK_recompute_bounds();
    list->HK_widen_bounds(record);
  }
}

// Lets callers pass a grid or axis that may be missing.
void single_graph_draw_member(KOT_Graphic_Master *member, HK_Drawing_Context *context) {
  if (member && member->draw_part) member->draw_part->HK_draw_in_context(context);
}

}  // namespace

// Makes sure the key table exists before the base class initialises.
HK_Single_Coordinate_Graph_Draw *HK_Single_Coordinate_Graph_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  single_graph_draw_keys();
  if (!HK_Graph_Draw::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

// Gives up the one reference this part holds on its data coordinate.
HK_Single_Coordinate_Graph_Draw::~HK_Single_Coordinate_Graph_Draw() { ZQ_RELEASE(data_coordinate); }

// Takes over the caller's reference instead of adding one, and releases the mapping held before.
void HK_Single_Coordinate_Graph_Draw::set_HK_data_coordinate(HK_Coordinate_Mapping *mapping) {
  // Without this test, setting the same mapping again would release the object that the field goes
  // on pointing to.
  if (mapping == data_coordinate) return;
  ZQ_RELEASE(data_coordinate);
  data_coordinate = mapping;
}

// The order carries the layout: mapping links, data range and view rectangle first, then the parts
// that read them, and last the bounds, which add up what those parts cover.
void HK_Single_Coordinate_Graph_Draw::HK_pull_source_data() {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  // A round graph plots in the square of its frame's shorter side, in the
  // frame's middle: its circle, axes, grids and data share that square, so
  // the circle stands whole inside the frame whatever the frame's shape.
  const KOT_Rectangle reference = HK_graph_plot_rect(frame_shape, graph->bounds_part->bounds.reference);
  // The data coordinate hangs under the graph's own mapping (a graph read
  // before its page was wired found none there yet).
  if (data_coordinate && coordinate_mapping) {
    data_coordinate->set_HK_device_mapping(coordinate_mapping);
    data_coordinate->set_HK_page_point_mapping(coordinate_mapping->page_point_mapping);
  }
  // The axis ranges are the data coordinate's own rectangle, the box the
  // rectangle it is mapped onto.
  // (A date axis keeps its range in a source of its own.)
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  // Both ranges must be known, otherwise the data rectangle stays as it was. With X from 0 to 10
  // and Y from -1 to 1 it becomes (0, -1) to (10, 1).
  if (data_coordinate && HK_axis_value_range_of(graph->x_axis, &x0, &x1) && HK_axis_value_range_of(graph->y_axis, &y0, &y1))
    data_coordinate->HK_set_data_rect(KOG_Rect{{x0, y0}, {x1, y1}});
  if (!outline_points) outline_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  // The array is reused from pull to pull; without the reset each one would add four more corners.
  outline_points->count = 0;
  // The corners go round the edge, not across it: for (0, 0) to (100, 50) they are (0, 0), (100,
  // 0), (100, 50), (0, 50), so joining them in turn traces the rectangle.
  const KOG_Point corners[4] = {{reference.minimum.x, reference.minimum.y},
                                {reference.maximum.x, reference.minimum.y},
                                {reference.maximum.x, reference.maximum.y},
                                {reference.minimum.x, reference.maximum.y}};
  // Each corner is copied because the mapping changes the point in place. With no mapping the
  // corners stay in the graph's own coordinates.
  for (KOG_Point p : corners) {
    if (coordinate_mapping) coordinate_mapping->HK_point_to_view(&p);
    outline_points->KOG_append_float_point(KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)});
  }
  // Works on the whole array, so it has to wait until the four corners are in.
  if (coordinate_mapping) coordinate_mapping->HK_project_view_points(outline_points);
  // Starts as the data value (0, 0) and turns into its view position below. Without a data
  // coordinate it stays (0, 0).
  KOG_Point origin = {0, 0};
  if (data_coordinate) {
    // The view rectangle is set, then the maps are updated, and only then is the origin converted;
    // converting earlier would use the maps of the previous layout. For a round graph in a 300 by
    // 200 frame this rectangle is the middle 200 by 200 square.
    data_coordinate->HK_set_view_rect(single_graph_draw_kog(reference));
    data_coordinate->HK_update_maps();
    data_coordinate->HK_point_to_view(&origin);
  }
  const KOT_Float_Point origin_point = {static_cast<float>(origin.x), static_cast<float>(origin.y)};
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    if (!axis) continue;
    if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
      // Start and end both get the origin's view position, ahead of the axis's own pull below.
      draw->set_HK_axis_start_point(origin_point);
      draw->set_HK_axis_end_point(origin_point);
    }
    // Axes and grids get the plot rectangle, not the full frame, and each gets it before its own
    // pull.
    if (axis->source_part) axis->source_part->HK_set_frame(reference);
    if (axis->draw_part) axis->draw_part->HK_pull_source_data();
  }
  for (KOT_Graphic_Master *grid : {graph->x_grid, graph->y_grid}) {
    if (!grid) continue;
    if (grid->source_part) grid->source_part->HK_set_frame(reference);
    if (grid->draw_part) grid->draw_part->HK_pull_source_data();
  }
  // Placed after the axes have pulled, because the title's bounds hook takes in the axis bounds.
  HK_place_title();
  // The placement moves the title's box; its view rectangles follow.
  if (KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr)
    if (title->draw_part) title->draw_part->HK_pull_source_data();
  HK_fit_backdrop_graphics();
  // The data layers wait until the data coordinate has its final range and view rectangle.
  for (KOT_Graphic_Master *layer : {graph->data_background_layer, graph->data_foreground_layer}) {
    if (!layer) continue;
    if (layer->source_part) layer->source_part->HK_update_geometry();
    if (layer->draw_part) layer->draw_part->HK_pull_source_data();
  }
  // Comes last, as it merges the bounds that the axes and layers have just brought up to date.
  HK_update_view_frame();
}

// Works the bounds out afresh in a local record and stores them at the end, so repeated calls do
// not pile up margins. The reference rectangle is read but not changed.
void HK_Single_Coordinate_Graph_Draw::HK_update_view_frame() {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  KOT_Bounds_Record &bounds = graph->bounds_part->bounds;
  KOG_Rect view = single_graph_draw_kog(bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
  const KOT_Rectangle frame = single_graph_draw_kot(view);
  KOT_Bounds_Record record = {};
  record.reference = bounds.reference;
  // The four view rectangles start equal to the frame and are widened from there; the stored frame
  // itself stays plain.
  record.frame = record.graphic = record.hit = record.indicator = frame;
  // Leaves room around the frame for what the attributes draw outside it.
  if (attributes) attributes->HK_outset_bounds(&record);
  single_graph_draw_layer_children(graph->foreground_layer, &record);
  single_graph_draw_layer_children(graph->background_layer, &record);
  HK_union_axis_bounds_into(&record);
  // Taken before the data layers are merged, so it covers the frame, the axes and the two graph
  // layers but no data graphics.
  content_view_rect = record.graphic;
  // An unclipped data layer can draw outside the frame and has to widen the bounds. A clipped one
  // is left out, or points far outside the axis range would enlarge the graph.
  if (!clips_data_foreground) single_graph_draw_layer_children(graph->data_foreground_layer, &record);
  if (!clips_data_background) single_graph_draw_layer_children(graph->data_background_layer, &record);
  bounds.frame = frame;
  bounds.graphic = record.graphic;
  bounds.hit = record.hit;
  bounds.indicator = record.indicator;
  // The margins are given in pixels and are added only when a page point mapping is present. The
  // indicator grows by 4 and the hit area by 5.5, while the graphic bounds get no margin.
  if (coordinate_mapping && coordinate_mapping->page_point_mapping) {
    KOG_Rect indicator = single_graph_draw_kog(bounds.indicator), hit = single_graph_draw_kog(bounds.hit);
    coordinate_mapping->HK_outset_rect_by_pixels(&indicator, 4);
    coordinate_mapping->HK_outset_rect_by_pixels(&hit, 5.5);
    bounds.indicator = single_graph_draw_kot(indicator);
    bounds.hit = single_graph_draw_kot(hit);
  }
}

// Merges both axes' bounds, including the parts that reach outside the frame. Missing axes or
// bounds parts are passed over.
void HK_Single_Coordinate_Graph_Draw::HK_union_axis_bounds_into(KOT_Bounds_Record *record) {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!graph || !record) return;
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis})
    if (axis && axis->bounds_part) KOT_union_bounds(axis->bounds_part, record);
}

// The title reckons with the axes alone, not with the layers.
void HK_Single_Coordinate_Graph_Draw::HK_widen_title_bounds(KOT_Bounds_Record *record) {
  HK_union_axis_bounds_into(record);
}

// Y is drawn after X and so lies on top where they cross. An extruded graph calls this from its
// background pass, a flat one from its foreground pass.
void HK_Single_Coordinate_Graph_Draw::draw_grids(HK_Drawing_Context *c) {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!graph) return;
  single_graph_draw_member(graph->x_grid, c);
  single_graph_draw_member(graph->y_grid, c);
}

// Chooses between a cached image, the edit part and direct painting. Printing skips the first two
// and the edit overlay.
void HK_Single_Coordinate_Graph_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!c || !graph) return;
  // Printing needs both flags: a graph with does_draw on and does_print off shows on screen but is
  // left out of print.
  if (!does_draw || (c->is_printing && !does_print) || !c->KOT_graphic_is_visible(graph)) return;
  KOT_Graphic_Edit *edit = graph->edit_part;
  if (!c->is_printing && edit) {
    // A cache hit ends the call here, so the edit overlay below is not drawn either.
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->get_KOT_does_draw_through_edit_part()) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  // With no caches passed, each part is painted directly.
  paint_with_pass_caches(c, nullptr, nullptr);
  if (!c->is_printing)
    if (auto *graph_edit = dynamic_cast<HK_Graph_Edit *>(edit)) graph_edit->HK_draw_edit_overlay(c);
}

// Paints from back to front: data frame, background layer, data background, axes, foreground
// layer, data foreground. The order decides what covers what, so data background graphics lie
// under the axes and data foreground graphics over them.
void HK_Single_Coordinate_Graph_Draw::paint_with_pass_caches(HK_Drawing_Context *c, KOT_Bounds_Draw_Pair *back_cache,
                                                             KOT_Bounds_Draw_Pair *axes_cache) {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!c || !graph) return;
  // Tries to draw the cached image and tells whether it did, so true means the image is already
  // painted. A null cache, or a context that does not draw from caches, gives false and the caller
  // paints the part itself.
  auto drawn_from = [c](KOT_Bounds_Draw_Pair *cache) {
    return c->draws_from_image_caches && cache && cache->get_KOT_bounds_part() &&
           cache->get_KOT_bounds_part()->KOT_draw_cached_image_flag(c, 0);
  };
  // The frame clip is undone at the end, so it never reaches the graphics
  // drawn after the graph.
  const bool clips = attributes && attributes->clip_mode != 0;
  // Kept in a constant so that the save here and the restore at the end stay paired.
  if (clips) {
    c->HK_save_graphics_state();
    attributes->HK_apply_clip_attributes_to(c);
    HK_add_frame_path_to(c);
    c->HK_clip_to_path();
  }
  if (!drawn_from(back_cache)) HK_draw_data_frame(c);
  // The graph's own two layers pass 0 where the data layers pass their clip flag.
  draw_layer(c, graph->background_layer, 0);
  draw_layer(c, graph->data_background_layer, clips_data_background);
  if (!drawn_from(axes_cache)) HK_draw_axes(c);
  draw_layer(c, graph->foreground_layer, 0);
  draw_layer(c, graph->data_foreground_layer, clips_data_foreground);
  if (clips) c->HK_restore_graphics_state();
}

// Paints the extrusion, then the frame's fill, then the grids of an extruded graph, which belong
// to this pass because they lie on the shifted back face.
void HK_Single_Coordinate_Graph_Draw::HK_draw_background_pass(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c) return;
  // Null when the attributes are absent or of a plainer type, which rules out both extrusion and
  // gradient.
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  const bool extruded = style && style->does_draw_extrusion == 1;
  const uint32_t fill_mode = attributes ? attributes->fill_mode : 0;
  uint32_t gradient = 0;
  // Stays 0 when there is no fill and for types 1 and 7, so those two types take the plain fill
  // branch below.
  if (style && fill_mode != 0 && style->gradient_type != 1 && style->gradient_type != 7) gradient = style->gradient_type;
  bool skip_front = false;
  // Can set skip_front, in which case the front fill is left out.
  draw_extrusion(c, &skip_front);
  if (!skip_front) {
    HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
    // A nonzero gradient implies that style is set and the fill mode is not 0, so without a graph
    // or bounds part the plain fill still applies.
    if (gradient != 0 && graph && graph->bounds_part) {
      KOG_Rect view = single_graph_draw_kog(graph->bounds_part->bounds.reference);
      if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
      // The frame path has to be added between the begin and end calls, and the gradient spans the
      // frame's rectangle in view coordinates.
      style->HK_begin_gradient_fill(c);
      HK_add_frame_path_to(c);
      style->HK_end_gradient_fill_in_rect(c, single_graph_draw_kot(view));
    } else if (fill_mode != 0) {
      attributes->HK_apply_fill_attributes_to(c);
      HK_add_frame_path_to(c);
      c->HK_fill_path();
    }
  }
  if (!extruded || !draws_grids) return;
  // The angle is in radians, as std::cos expects: length 10 at angle 0 gives a shift of (10, 0),
  // and at a quarter turn about (0, 10).
  const double dx = style->extrusion_length * std::cos(style->extrusion_angle);
  const double dy = style->extrusion_length * std::sin(style->extrusion_angle);
  c->HK_concat_transform(KOT_Affine{1, 0, 0, 1, dx, dy});
  draw_grids(c);
  // Undone by the opposite shift instead of a saved state; without it, whatever is drawn next
  // would be moved as well.
  c->HK_concat_transform(KOT_Affine{1, 0, 0, 1, -dx, -dy});
}

// Paints the grids, the frame's outline and the axes, in that order, so the axes lie on top.
void HK_Single_Coordinate_Graph_Draw::HK_draw_foreground_pass(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(master);
  if (!c || !graph) return;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  // An extruded graph has its grids from the background pass, and its frame outline is not stroked
  // here either.
  if (!(style && style->does_draw_extrusion == 1)) {
    if (draws_grids) draw_grids(c);
    if (attributes && attributes->stroke_mode != 0) {
      attributes->HK_apply_stroke_attributes_to(c);
      HK_add_frame_path_to(c);
      c->HK_stroke_path();
    }
  }
  single_graph_draw_member(graph->x_axis, c);
  single_graph_draw_member(graph->y_axis, c);
}

KOF_String_List *HK_Single_Coordinate_Graph_Draw::get_KOF_key_table() { return single_graph_draw_keys(); }

// The base class writes its values first, and decoding reads in the same order.
void HK_Single_Coordinate_Graph_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Draw::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(data_coordinate, single_graph_draw_keys()->elements[0]);
}

// Reads the data coordinate back and links it to its surroundings before the data layers are
// decoded. With a coder of another type the method stops after the base values.
void HK_Single_Coordinate_Graph_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The pointer held so far goes in and the result replaces it. The cast relies on the class
  // record passed along.
  data_coordinate = static_cast<HK_Coordinate_Mapping *>(c->KOT_decode_object_of_class_for_key_status(
      data_coordinate, HK_Coordinate_Mapping::KOF_class_record(), single_graph_draw_keys()->elements[0], &status));
  if (!data_coordinate) return;
  HK_Graph *graph = HK_graph_of(master);
  HK_Coordinate_Mapping *parent = nullptr;
  HK_Page_Point_Mapping *page = nullptr;
  // A graph inside another graphic hangs under its owner's mapping and takes the page mapping from
  // there. If the owner has no mapping, both stay null.
  if (graph && graph->owner_graphic) {
    if (auto *owner_draw = dynamic_cast<HK_Graphic_Draw *>(graph->owner_graphic->draw_part)) {
      parent = owner_draw->coordinate_mapping;
      page = parent ? parent->page_point_mapping : nullptr;
    }
  } else if (graph) {
    // A graph without an owner asks its widget, by method name, for the root mapping. It serves as
    // both parent and page, and a root of another type leaves both null.
    ZQ_Root *root = nullptr;
    KOT_send_for(graph->widget, "get_HK_root_mapping", '@', &root);
    page = dynamic_cast<HK_Page_Point_Mapping *>(root);
    parent = page;
  }
  data_coordinate->set_HK_device_mapping(parent);
  data_coordinate->set_HK_page_point_mapping(page);
  // The data layers decoded next take this mapping from the attachment.
  auto *attachment = dynamic_cast<HK_Graph_Attachment *>(c->get_KOT_context());
  if (KOF_Object_Array *mappings = attachment ? attachment->get_HK_subcoordinates() : nullptr) {
    // Emptied first, so this graph's data layers find its own mapping in the list and not one left
    // by a graph decoded before it.
    mappings->KOF_truncate_to_length(0);
    KOF_object_array_append(mappings, data_coordinate);
  }
}

// Builds the key table in phase 1; other phases do nothing.
extern "C" void HK_single_coordinate_graph_draw_class_setup(int32_t phase) {
  if (phase != 1) return;
  single_graph_draw_keys();
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Draw, HK_Graph_Draw, {}, {})

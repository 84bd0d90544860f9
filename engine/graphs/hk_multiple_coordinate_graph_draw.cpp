/*
 * Lays out and draws a graph whose coordinates each pair one X axis with one Y axis. Three
 * parallel lists describe them: a mapping, an X axis index and a Y axis index per coordinate.
 * HK_pull_source_data takes the ranges from the axes into the mappings, fits these to the graph
 * box, places axes, grids, title and data layers, and ends by recomputing the bounds.
 * HK_draw_in_context then paints from that state, back to front, inside an optional clip to the
 * box outline. Decoding rebuilds the lists and ties the mappings to the enclosing ones before the
 * data layers are read.
 */
#include "engine/axes/hk_date_axes.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"

#include "engine/axes/hk_axis.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <mutex>
#include <string>

namespace {

// Positions in the key table below; the two must keep the same order, or values would be stored
// under each other's keys.
enum { k_mcg_draw_subcoordinates, k_mcg_draw_x_indices, k_mcg_draw_y_indices };

// Built once, even when several threads ask at the same time, and then shared by encoding,
// decoding and the class's key table.
KOF_String_List *mcg_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"subcoordinates", "x_axis_indices", "y_axis_indices"}); });
  return keys;
}

KOG_Rect mcg_draw_kog(KOT_Rectangle r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }
KOT_Rectangle mcg_draw_kot(KOG_Rect r) { return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}}; }

// In mode 0 the list does not retain its mappings. The draw part owns one reference to each and
// gives it back through mcg_draw_drop_mappings, so releasing the list alone would leave the
// mappings behind.
KOF_Object_Array *mcg_draw_new_mapping_list() {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  list->set_KOF_ownership_mode(0);
  return list;
}

KOF_Unsigned_Array *mcg_draw_new_indices() { return (new KOF_Unsigned_Array)->KOF_init_with_capacity(16); }

// A missing list counts as empty, which lets the loops below run without null tests.
uint32_t mcg_draw_count(const KOF_Object_Array *a) { return a ? a->length : 0; }
uint32_t mcg_draw_count(const KOF_Unsigned_Array *a) { return a ? a->length : 0; }

// Answers null for a missing list, an index past its end or an element that is no graphic; callers
// have to allow for that.
KOT_Graphic_Master *mcg_draw_axis(KOF_Object_Array *axes, uint32_t i) {
  return axes && i < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}

// Releases the mappings of `old` that `kept` does not hold, then `old`.
void mcg_draw_drop_mappings(KOF_Object_Array *old, KOF_Object_Array *kept) {
  if (!old) return;
  for (uint32_t i = 0; i < old->length; ++i) {
    ZQ_Root *mapping = old->elements[i];
    if (!mapping) continue;
    bool stays = false;
    // A mapping also held by the new list keeps its reference, which now belongs to that list.
    // With old {A, B} and kept {B, C}, only A is released.
    for (uint32_t j = 0; kept && j < kept->length && !stays; ++j) stays = kept->elements[j] == mapping;
    // A mapping held twice in the old list is released once.
    for (uint32_t j = 0; j < i && !stays; ++j) stays = old->elements[j] == mapping;
    if (!stays) mapping->KOF_release();
  }
  // The list is emptied before it goes, so it has no elements left to deal with.
  old->length = 0;
  old->KOF_release();
}

void mcg_draw_member(KOT_Graphic_Master *member, HK_Drawing_Context *context) {
  if (member && member->draw_part) member->draw_part->HK_draw_in_context(context);
}

// The list's bounds are recomputed first, so the record is widened by the present extent of the
// graphics and not by an earlier one. A missing layer, or one without a graphic list, leaves the
// record as it is.
void mcg_draw_widen_by_layer(KOT_Graphic_Master *layer, KOT_Bounds_Record *record) {
  if (HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr) {
    list->HK_recompute_bounds();
    list->HK_widen_bounds(record);
  }
}

}  // namespace

// Null as well for a graph of another kind, since its draw part fails the cast.
HK_Multiple_Coordinate_Graph_Draw *HK_multiple_coordinate_graph_draw_of(ZQ_Root *object) {
  HK_Graph *graph = HK_graph_of(object);
  return graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
}

// After this the three lists exist, empty, so an assembler can append to them directly.
HK_Multiple_Coordinate_Graph_Draw *HK_Multiple_Coordinate_Graph_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  mcg_draw_keys();
  if (!HK_Graph_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!subcoordinates) subcoordinates = mcg_draw_new_mapping_list();
  if (!x_axis_indices) x_axis_indices = mcg_draw_new_indices();
  if (!y_axis_indices) y_axis_indices = mcg_draw_new_indices();
  return this;
}

// The mappings are released one by one through the helper, because their list does not do it.
HK_Multiple_Coordinate_Graph_Draw::~HK_Multiple_Coordinate_Graph_Draw() {
  mcg_draw_drop_mappings(subcoordinates, nullptr);
  subcoordinates = nullptr;
  ZQ_RELEASE(x_axis_indices);
  ZQ_RELEASE(y_axis_indices);
}

// Takes over the caller's reference to the list and to each mapping in it. The early return
// matters: dropping the list that is being set would leave a released pointer in the member.
// Mappings common to both lists survive the change.
void HK_Multiple_Coordinate_Graph_Draw::set_HK_subcoordinates(KOF_Object_Array *mappings) {
  if (mappings == subcoordinates) return;
  if (mappings) mappings->set_KOF_ownership_mode(0);
  mcg_draw_drop_mappings(subcoordinates, mappings);
  subcoordinates = mappings;
}

// Takes the caller's reference over. Setting the same array again must do nothing, since the
// release would come before the assignment.
void HK_Multiple_Coordinate_Graph_Draw::set_HK_x_axis_indices(KOF_Unsigned_Array *indices) {
  if (indices == x_axis_indices) return;
  ZQ_RELEASE(x_axis_indices);
  x_axis_indices = indices;
}

void HK_Multiple_Coordinate_Graph_Draw::set_HK_y_axis_indices(KOF_Unsigned_Array *indices) {
  if (indices == y_axis_indices) return;
  ZQ_RELEASE(y_axis_indices);
  y_axis_indices = indices;
}

// The shortest list decides, so an index below this count can be used in all three, and none of
// them is null when the count is above 0. Three mappings with two X indices and three Y indices
// make two coordinates.
uint32_t HK_Multiple_Coordinate_Graph_Draw::HK_coordinate_count() const {
  uint32_t n = mcg_draw_count(subcoordinates);
  n = std::min(n, mcg_draw_count(x_axis_indices));
  return std::min(n, mcg_draw_count(y_axis_indices));
}

// Looks at the mapping list alone, so it can answer for a mapping that has no axis indices yet;
// null past the end or for an element that is no mapping.
HK_Coordinate_Mapping *HK_Multiple_Coordinate_Graph_Draw::HK_coordinate_at(uint32_t index) const {
  return index < mcg_draw_count(subcoordinates) ? dynamic_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[index])
                                                : nullptr;
}

// An axis index has to pass two limits: the axis must exist, and the number must also be below the
// coordinate count, because share_x_mappings uses it to pick a mapping. With two coordinates, one
// X axis and two Y axes, the pair (0, 1) passes and (1, 0) does not, as there is no X axis 1.
uint8_t HK_Multiple_Coordinate_Graph_Draw::HK_coordinate_is_usable(uint32_t index) {
  const uint32_t n = HK_coordinate_count();
  if (index >= n) return 0;
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
  const uint32_t xi = x_axis_indices->elements[index], yi = y_axis_indices->elements[index];
  const uint32_t x_count = graph ? mcg_draw_count(graph->x_axes) : 0;
  const uint32_t y_count = graph ? mcg_draw_count(graph->y_axes) : 0;
  return xi < x_count && yi < y_count && xi < n && yi < n ? 1 : 0;
}

// Takes the name of the calling method, so the report points at the operation that skipped the
// coordinates; with a count of 0 nothing is reported.
void HK_Multiple_Coordinate_Graph_Draw::report_unusable(const char *selector, uint32_t count) {
  if (count == 0) return;
  const std::string note = std::to_string(count) +
                           " coordinate(s) name an X or Y axis index at or beyond the axis or coordinate count; "
                           "they were skipped.";
  hk_parts::fix_algorithm(KOF_selector_from_name(selector), this, note.c_str());
}

// Gives the coordinates of one X axis the same X scale, and answers how many were skipped so that
// the caller reports them once. The axis indices serve as coordinate numbers here: with X indices
// {0, 0} and Y indices {0, 1}, coordinate 0 would copy from itself and is passed over, and
// coordinate 1 takes the X mapping of coordinate 0.
uint32_t HK_Multiple_Coordinate_Graph_Draw::share_x_mappings(HK_Multiple_Coordinate_Graph *) {
  const uint32_t n = HK_coordinate_count();
  uint32_t skipped = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (!HK_coordinate_is_usable(i)) {
      ++skipped;
      continue;
    }
    HK_Coordinate_Mapping *to = HK_coordinate_at(y_axis_indices->elements[i]);
    HK_Coordinate_Mapping *from = HK_coordinate_at(x_axis_indices->elements[i]);
    if (to && from && to != from) to->HK_copy_x_mapping(from);
  }
  return skipped;
}

// The sharing on its own, with its own report; HK_pull_source_data calls the inner method instead,
// so that the report carries its name.
void HK_Multiple_Coordinate_Graph_Draw::HK_share_x_mappings() {
  report_unusable("HK_share_x_mappings", share_x_mappings(dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master))));
}

// The order of the steps matters: a mapping needs its data and view rectangles before its maps are
// updated, the axis origins are read from updated maps, and the bounds at the end take in axes and
// layers that have already been placed.
void HK_Multiple_Coordinate_Graph_Draw::HK_pull_source_data() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
  if (!graph || !graph->bounds_part) return;
  const uint32_t n = HK_coordinate_count();
  // 1. The x mappings shared (the unusable coordinates are counted once).
  const uint32_t skipped = share_x_mappings(graph);
  // 2. Each coordinate's data rectangle from its two axes.
  for (uint32_t i = 0; i < n; ++i) {
    HK_Coordinate_Mapping *mapping = HK_coordinate_at(i);
    if (!mapping || !HK_coordinate_is_usable(i)) continue;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // Both axes must give a range; if either does not, the mapping keeps the data rectangle it
    // had.
    if (HK_axis_value_range_of(mcg_draw_axis(graph->x_axes, x_axis_indices->elements[i]), &x0, &x1) &&
        HK_axis_value_range_of(mcg_draw_axis(graph->y_axes, y_axis_indices->elements[i]), &y0, &y1))
      mapping->HK_set_data_rect(KOG_Rect{{x0, y0}, {x1, y1}});
  }
  // Reported from the count of step 1, although step 2 skips the same coordinates again.
  report_unusable("HK_pull_source_data", skipped);
  // 3. The outline: the box corners through the part's own mapping.
  const KOT_Rectangle box = graph->bounds_part->bounds.reference;
  // Made on the first pull and refilled on later ones; until then the drawing methods find no
  // outline and add nothing to their path.
  if (!outline_points) outline_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  outline_points->KOG_set_to_box_corners_in_float(
      KOG_Float_Point_Pair{{static_cast<float>(box.minimum.x), static_cast<float>(box.minimum.y)},
                           {static_cast<float>(box.maximum.x), static_cast<float>(box.maximum.y)}});
  // Without a mapping the outline stays in the coordinates of the box.
  if (coordinate_mapping) {
    KOT_Affine t;
    coordinate_mapping->HK_data_to_view_transform(&t);
    outline_points->KOG_apply_affine_transform_in_float(KOG_Affine_Transform{t.a11, t.a12, t.a21, t.a22, t.tx, t.ty});
  }
  // 4. The view rectangles: the graph box.
  for (uint32_t i = 0; i < n; ++i) {
    // Unusable coordinates get their view rectangle too, so their maps also follow the box; only
    // their data rectangle is left alone.
    if (HK_Coordinate_Mapping *mapping = HK_coordinate_at(i)) {
      mapping->HK_set_view_rect(mcg_draw_kog(box));
      mapping->HK_update_maps();
    }
  }
  // 5, 6. The axes start and end at the view point of (0, 0) of their
  // coordinate; they take the box as frame and pull.
  auto origin_of = [&](uint32_t i) {
    // A number beyond the coordinates, or a missing mapping, gives plain (0, 0), not a point in
    // the view.
    KOG_Point p{0, 0};
    if (HK_Coordinate_Mapping *mapping = i < n ? HK_coordinate_at(i) : nullptr) mapping->HK_point_to_view(&p);
    return KOT_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)};
  };
  auto place_axis = [&](KOT_Graphic_Master *axis, KOT_Float_Point origin) {
    if (!axis) return;
    // Start and end points and the frame are set before the axis pulls, so that its pull finds the
    // new values.
    if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
      draw->set_HK_axis_start_point(origin);
      draw->set_HK_axis_end_point(origin);
    }
    if (axis->source_part) axis->source_part->HK_set_frame(box);
    if (axis->draw_part) axis->draw_part->HK_pull_source_data();
  };
  // All X axes share the origin of coordinate 0, whereas Y axis j takes that of coordinate j, in
  // keeping with the use of Y axis indices as coordinate numbers.
  const KOT_Float_Point x_origin = origin_of(0);
  for (uint32_t i = 0; i < mcg_draw_count(graph->x_axes); ++i) place_axis(mcg_draw_axis(graph->x_axes, i), x_origin);
  for (uint32_t j = 0; j < mcg_draw_count(graph->y_axes); ++j) place_axis(mcg_draw_axis(graph->y_axes, j), origin_of(j));
  // 7. The grids.
  for (KOT_Graphic_Master *grid : {graph->x_grid, graph->y_grid}) {
    if (!grid) continue;
    if (grid->source_part) grid->source_part->HK_set_frame(box);
    if (grid->draw_part) grid->draw_part->HK_pull_source_data();
  }
  // 8. The title (its view rectangles follow its new place), the backdrop.
  HK_place_title();
  if (KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr)
    if (title->draw_part) title->draw_part->HK_pull_source_data();
  HK_fit_template_graphics();
  // 9. The data layers.
  for (KOT_Graphic_Master *layer : {graph->data_background_layer, graph->data_foreground_layer}) {
    // The layers come after the mappings because their graphics are placed through the coordinates
    // updated above.
    if (!layer) continue;
    if (layer->source_part) layer->source_part->HK_update_geometry();
    if (layer->draw_part) layer->draw_part->HK_pull_source_data();
  }
  // 10.
  HK_update_view_frame();
}

// Recomputes the bounds from the reference box, mapped into the view and then widened by what lies
// outside it. The reference itself is only read.
void HK_Multiple_Coordinate_Graph_Draw::HK_update_view_frame() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
  if (!graph || !graph->bounds_part) return;
  KOT_Bounds_Record &bounds = graph->bounds_part->bounds;
  KOG_Rect view = mcg_draw_kog(bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
  const KOT_Rectangle frame = mcg_draw_kot(view);
  KOT_Bounds_Record record = {};
  record.reference = bounds.reference;
  // All four rectangles start as the bare frame, so extents from an earlier call never linger.
  record.frame = record.graphic = record.hit = record.indicator = frame;
  mcg_draw_widen_by_layer(graph->foreground_layer, &record);
  mcg_draw_widen_by_layer(graph->background_layer, &record);
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; i < mcg_draw_count(axes); ++i)
      if (KOT_Graphic_Master *axis = mcg_draw_axis(axes, i); axis && axis->bounds_part)
        KOT_union_bounds(axis->bounds_part, &record);
  // Taken at this point on purpose of order: it covers the box, the outer layers and the axes, but
  // not the data layers that follow.
  content_view_rect = record.graphic;
  // A data layer that is clipped adds nothing to the bounds; only an unclipped one can reach past
  // the graph and has to be counted.
  if (!clips_data_foreground) mcg_draw_widen_by_layer(graph->data_foreground_layer, &record);
  if (!clips_data_background) mcg_draw_widen_by_layer(graph->data_background_layer, &record);
  // The frame is the mapped box itself, not the widened record, so axes and layers do not enlarge
  // it.
  bounds.frame = frame;
  bounds.graphic = record.graphic;
  bounds.hit = record.hit;
  bounds.indicator = record.indicator;
  // The margins are given in pixels, so they need the page mapping and are left out without it.
  // They are added to values just computed, and so do not pile up over repeated calls. The hit
  // area, at 5.5, reaches further than the indicator, at 4.
  if (coordinate_mapping && coordinate_mapping->page_point_mapping) {
    KOG_Rect indicator = mcg_draw_kog(bounds.indicator), hit = mcg_draw_kog(bounds.hit);
    coordinate_mapping->page_point_mapping->HK_outset_rect_by_pixels(&indicator, 4.0);
    coordinate_mapping->page_point_mapping->HK_outset_rect_by_pixels(&hit, 5.5);
    bounds.indicator = mcg_draw_kot(indicator);
    bounds.hit = mcg_draw_kot(hit);
  }
}

// Only the axes are counted, with whatever titles and labels their own bounds take in; grids and
// layers are left out.
void HK_Multiple_Coordinate_Graph_Draw::HK_widen_title_bounds(KOT_Bounds_Record *record) {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
  if (!graph || !record) return;
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; i < mcg_draw_count(axes); ++i)
      if (KOT_Graphic_Master *axis = mcg_draw_axis(axes, i); axis && axis->bounds_part)
        KOT_union_bounds(axis->bounds_part, record);
}

void HK_Multiple_Coordinate_Graph_Draw::HK_draw_background_pass(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !attributes) return;
  const uint32_t fill_mode = attributes->fill_mode;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  // Attributes that are not of the style class count as plain, which is why style can be used
  // without a test further down.
  const bool plain = fill_mode == 0 || !style || style->gradient_type == 0 || style->gradient_type == 1 ||
                     style->gradient_type == 7;
  if (plain) {
    // No fill at all also lands in the plain branch and ends here, before any path is begun.
    if (fill_mode == 0) return;
    attributes->HK_apply_fill_attributes_to(c);
    c->HK_begin_path();
    if (outline_points) c->HK_add_polyline(outline_points);
    c->HK_close_path();
    c->HK_fill_path();
    return;
  }
  HK_Graph *graph = HK_graph_of(master);
  // The gradient is spread over the mapped box, so it covers the graph's frame and not the area
  // widened by axes.
  KOG_Rect view = graph && graph->bounds_part ? mcg_draw_kog(graph->bounds_part->bounds.reference) : KOG_Rect{};
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
  // The outline path has to be added between the begin and end calls, which bracket one gradient
  // fill.
  style->HK_begin_gradient_fill(c);
  HK_add_outline_path(c);
  style->HK_end_gradient_fill_in_rect(c, mcg_draw_kot(view));
}

// The order gives the layering: grids lowest, the frame stroke over their ends, the axes on top of
// both.
void HK_Multiple_Coordinate_Graph_Draw::HK_draw_foreground_pass(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
  if (!c || !graph) return;
  mcg_draw_member(graph->x_grid, c);
  mcg_draw_member(graph->y_grid, c);
  // Stroke mode 0 leaves out the outline only; the axes are drawn all the same.
  if (attributes && attributes->stroke_mode != 0) {
    attributes->HK_apply_stroke_attributes_to(c);
    c->HK_begin_path();
    if (outline_points) c->HK_add_polyline(outline_points);
    c->HK_close_path();
    c->HK_stroke_path();
  }
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; i < mcg_draw_count(axes); ++i) mcg_draw_member(mcg_draw_axis(axes, i), c);
}

// An answer of 1 means a graphics state was saved, and the caller must restore it exactly once;
// with 0 there is nothing to restore.
uint8_t HK_Multiple_Coordinate_Graph_Draw::HK_apply_frame_clip(HK_Drawing_Context *c) {
  if (!c || !attributes || attributes->clip_mode == 0) return 0;
  c->HK_save_graphics_state();
  attributes->HK_apply_clip_attributes_to(c);
  c->HK_begin_path();
  if (outline_points) c->HK_add_polyline(outline_points);
  c->HK_close_path();
  c->HK_clip_to_path();
  return 1;
}

// The last argument is the clip flag: outer layers are drawn with 0, while the data layers pass
// their own flags.
void HK_Multiple_Coordinate_Graph_Draw::draw_outer_layer(HK_Drawing_Context *c, KOT_Graphic_Master *layer) {
  draw_layer(c, layer, 0);
}

void HK_Multiple_Coordinate_Graph_Draw::HK_draw_data_background_layer(HK_Drawing_Context *c) {
  if (HK_Graph *graph = HK_graph_of(master); graph && c) draw_layer(c, graph->data_background_layer, clips_data_background);
}

void HK_Multiple_Coordinate_Graph_Draw::HK_draw_data_foreground_layer(HK_Drawing_Context *c) {
  if (HK_Graph *graph = HK_graph_of(master); graph && c) draw_layer(c, graph->data_foreground_layer, clips_data_foreground);
}

void HK_Multiple_Coordinate_Graph_Draw::HK_draw_bounds_diagnostic(HK_Drawing_Context *c) {
  if (!c || HK_show_bounds_outlines == 0) return;
  HK_Bounds_Outline_Overlay::HK_shared_bounds_outline_overlay()->HK_draw_bounds_outline_of_in_context(this, c);
}

void HK_Multiple_Coordinate_Graph_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Graph *graph = HK_graph_of(master);
  if (!c || !graph) return;
  // does_print counts only while printing, but does_draw counts in both cases, so a graph with
  // does_draw off is not printed either.
  if (!does_draw || (c->is_printing && !does_print) || !c->KOT_graphic_is_visible(graph)) return;
  KOT_Graphic_Edit *edit = graph->edit_part;
  // On screen the edit part comes first: a picture from its cache ends the drawing, and so does an
  // edit part that draws in place of this one. Printing goes past both and always draws the graph
  // itself.
  if (!c->is_printing && edit) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->get_KOT_does_draw_through_edit_part()) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  // The frame clip is undone at the end, so it never reaches the graphics
  // drawn after the graph.
  const uint8_t clipped = HK_apply_frame_clip(c);
  // Painted back to front: the background layer and data background lie under the grids, frame and
  // axes, and the data foreground lies over everything else.
  HK_draw_background_pass(c);
  draw_outer_layer(c, graph->background_layer);
  HK_draw_data_background_layer(c);
  HK_draw_foreground_pass(c);
  draw_outer_layer(c, graph->foreground_layer);
  HK_draw_data_foreground_layer(c);
  if (clipped) c->HK_restore_graphics_state();
  // Comes after the restore, so the outlines are not cut off by the frame clip.
  HK_draw_bounds_diagnostic(c);
}

KOF_String_List *HK_Multiple_Coordinate_Graph_Draw::get_KOF_key_table() { return mcg_draw_keys(); }

// The base's values go first, in the same order as decoding reads them.
void HK_Multiple_Coordinate_Graph_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Draw::KOF_encode_with_coder(coder);
  KOF_String_List *keys = mcg_draw_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(subcoordinates, keys->elements[k_mcg_draw_subcoordinates]);
  coder->KOF_encode_object_for_key(x_axis_indices, keys->elements[k_mcg_draw_x_indices]);
  coder->KOF_encode_object_for_key(y_axis_indices, keys->elements[k_mcg_draw_y_indices]);
}

// Reads the three lists, then repairs what the archive does not carry: the links from each mapping
// to the enclosing mappings, and the list that the data layers take their coordinates from.
void HK_Multiple_Coordinate_Graph_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With a coder of another kind, only the base's values are read and the lists stay as they are.
  if (!c) return;
  KOF_String_List *keys = mcg_draw_keys();
  c->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The mapping list is read as a new list (the one before goes with its
  // mappings); anything in it that is no mapping is dropped.
  auto *read = static_cast<KOF_Object_Array *>(c->KOT_decode_object_of_class_for_key_status(
      nullptr, KOF_Object_Array::KOF_class_record(), keys->elements[k_mcg_draw_subcoordinates], &status));
  // If no list was read, the present one stays in place with its mappings.
  if (read) {
    read->set_KOF_ownership_mode(0);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < read->length; ++i) {
      ZQ_Root *element = read->elements[i];
      // Null entries are kept, since a position in this list is a coordinate number. The survivors
      // are moved forward in place: {A, null, other, B} becomes {A, null, B} with kept at 3, and
      // the odd element is released by hand because the list no longer does so.
      if (!element || dynamic_cast<HK_Coordinate_Mapping *>(element)) {
        read->elements[kept++] = element;
      } else {
        element->KOF_release();
      }
    }
    read->length = kept;
    set_HK_subcoordinates(read);
  }
  auto read_indices = [&](KOF_Unsigned_Array *&indices, int key) {
    auto *got = static_cast<KOF_Unsigned_Array *>(c->KOT_decode_object_of_class_for_key_status(
        indices, KOF_Unsigned_Array::KOF_class_record(), keys->elements[key], &status));
    // If nothing was read, an empty array takes the place, so the member is never null after
    // decoding and the coordinate count is simply 0.
    indices = got ? got : mcg_draw_new_indices();
  };
  read_indices(x_axis_indices, k_mcg_draw_x_indices);
  read_indices(y_axis_indices, k_mcg_draw_y_indices);
  // Every mapping hangs under the graph's enclosing mappings.
  HK_Graph *graph = HK_graph_of(master);
  // A graph inside another graphic hangs under its owner's mapping and shares that mapping's page
  // mapping. A graph without an owner uses the page mapping of its widget for both. If the owner
  // has no fitting draw part, both stay null.
  HK_Coordinate_Mapping *device = nullptr;
  HK_Page_Point_Mapping *page = nullptr;
  if (graph && graph->owner_graphic) {
    if (auto *owner_draw = dynamic_cast<HK_Graphic_Draw *>(graph->owner_graphic->draw_part)) {
      device = owner_draw->coordinate_mapping;
      page = device ? device->page_point_mapping : nullptr;
    }
  } else if (graph) {
    page = dynamic_cast<HK_Page_Point_Mapping *>(HK_page_point_mapping_of_widget(graph->widget));
    device = page;
  }
  for (uint32_t i = 0; i < mcg_draw_count(subcoordinates); ++i) {
    if (auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[i])) {
      mapping->set_HK_device_mapping(device);
      mapping->set_HK_page_point_mapping(page);
    }
  }
  // The data layers decoded next take these mappings from the attachment.
  auto *attachment = dynamic_cast<HK_Graph_Attachment *>(c->get_KOT_context());
  // Emptied before it is refilled, so coordinates from a graph decoded earlier do not mix with
  // these; the order matches the graph's own list.
  if (KOF_Object_Array *mappings = attachment ? attachment->get_HK_subcoordinates() : nullptr) {
    mappings->KOF_truncate_to_length(0);
    for (uint32_t i = 0; i < mcg_draw_count(subcoordinates); ++i)
      KOF_object_array_append(mappings, subcoordinates->elements[i]);
  }
}

// Phase 1 builds the key table ahead of its first use; other phases do nothing.
extern "C" void HK_multiple_coordinate_graph_draw_class_setup(int32_t phase) {
  if (phase != 1) return;
  mcg_draw_keys();
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Parameters, HK_Graph_Parameters, {}, {})
ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Draw, HK_Graph_Draw, {}, {})

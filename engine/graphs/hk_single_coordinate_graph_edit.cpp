/*
 * Connects the single-coordinate graph's editing to its members: it builds new graphs, passes
 * edits, highlights, fonts and focus modes on to the grids and axes, and answers hit tests. Each
 * method finds the graph through the master and does nothing to the members when there is none.
 * The hit test records which member was struck, and the font methods go by the saved hit member
 * when there is one. Drawing hands the painting to the draw part together with the two pass
 * proxies, then adds the edit marks. The focused layer and the unit scale readout share the draw
 * part's data coordinate, so both are bound to it again when the focus changes.
 */
#include "engine/graphs/hk_single_coordinate_graph_edit.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "engine/graphs/internal/hk_graph_edit_steps.h"

#include <cmath>
#include <atomic>
#include <mutex>

namespace {

// The descriptor lives in a function-local static, so callers share one instance. Class setup
// passes finish 1 and the public accessor passes 0.
HK_Kind_Descriptor *single_graph_edit_descriptor(uint8_t finish) {
  static hk_graphs::Kept_Edit_Descriptor kept("HK_Single_Coordinate_Graph_Edit");
  return kept.get(finish);
}

HK_Single_Coordinate_Graph *single_graph_edit_graph(const ZQ_Root *master) {
  return HK_single_coordinate_graph_of(const_cast<ZQ_Root *>(master));
}

HK_Tick_Label_Formatter *single_graph_edit_formatter(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_tick_label_formatter() : nullptr;
}

// The cast gives null for a missing draw part or one of another class, so callers get a null
// mapping and have no draw part to check themselves. The draw part keeps ownership of the mapping.
HK_Coordinate_Mapping *single_graph_edit_data_coordinate(HK_Single_Coordinate_Graph *graph) {
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

}  // namespace

HK_Single_Coordinate_Graph_Edit *HK_Single_Coordinate_Graph_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graph_Edit::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

HK_Kind_Descriptor *HK_Single_Coordinate_Graph_Edit::HK_kind_descriptor() { return single_graph_edit_descriptor(0); }

ZQ_Root *HK_Single_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t variant,
                                                                               ZQ_Root *parent) {
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  // A parent that is not a graphic master reaches the assembler as null.
  KOT_Graphic_Master *graph =
      assembler->HK_assemble_graph_of_kind_parent(variant, dynamic_cast<KOT_Graphic_Master *>(parent));
  if (graph && graph->edit_part) {
    graph->edit_part->set_KOT_is_being_edited(1);
    graph->edit_part->set_KOT_is_selected(1);
    graph->edit_part->set_KOT_does_show_selection(1);
  }
  return graph;
}

void HK_Single_Coordinate_Graph_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Graph_Edit::HK_did_edit(resolver);
  // The base handles the edit first, then the grids and the axes. Any of the four may be absent or
  // lack an edit part, so each is tested on its own.
  if (HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master))
    for (KOT_Graphic_Master *g : {graph->x_grid, graph->y_grid, graph->x_axis, graph->y_axis})
      if (g && g->edit_part) g->edit_part->HK_did_edit(resolver);
}

void HK_Single_Coordinate_Graph_Edit::HK_set_user_facility(ZQ_Root *facility) {
  HK_Graph_Edit::HK_set_user_facility(facility);
  if (HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master))
    for (KOT_Graphic_Master *g : {graph->x_grid, graph->y_grid, graph->x_axis, graph->y_axis})
      if (g && g->edit_part) g->edit_part->HK_set_user_facility(facility);
}

uint8_t HK_Single_Coordinate_Graph_Edit::HK_set_highlight(uint32_t mode) {
  // Returning here also leaves the grids' and axes' highlight as it was, since the mode is not
  // passed on.
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  uint8_t result = HK_Graph_Edit::HK_set_highlight(mode);
  HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master);
  if (!graph) return result;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graph->draw_part);
  const bool filled = draw && draw->attributes && draw->attributes->fill_mode != 0;
  // A fill mode other than 0 keeps the mode from the grids. The result is 1 as soon as one grid
  // reports 1, but the second grid is still called, as the loop does not stop early.
  if (!filled)
    for (KOT_Graphic_Master *grid : {graph->x_grid, graph->y_grid})
      if (grid && grid->edit_part && grid->edit_part->HK_set_highlight(mode)) result = 1;
  // The axes are gathered apart from the earlier result: a 1 from either of them decides the
  // answer, otherwise what the base and the grids gave is returned.
  uint8_t axes = 0;
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis})
    if (axis && axis->edit_part && axis->edit_part->HK_set_highlight(mode)) axes = 1;
  return axes ? 1 : result;
}

uint8_t HK_Single_Coordinate_Graph_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // The hit state is cleared before the first early return, so a miss or a graph that does not
  // draw never leaves the previous hit behind.
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_child = nullptr;
  HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master);
  auto *draw = graph ? dynamic_cast<HK_Graphic_Draw *>(graph->draw_part) : nullptr;
  if (!context || !draw || !draw->does_draw) return 0;
  // The precheck rejects distant points cheaply, before any member is asked. With a tolerance of 2
  // view units and a graphic rectangle from 10 to 110 in x, points from 8 to 112 go on to the full
  // test.
  if (context->bounds_precheck) {
    if (!graph->bounds_part) return 0;
    KOG_Point t{context->hit_tolerance, context->hit_tolerance};
    // In view units, as the graphic rectangle is.
    if (draw->coordinate_mapping) draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
    // A mapping with a reversed axis can turn a size negative, and a negative tolerance would
    // shrink the rectangle instead of widening it.
    t = KOG_Point{std::fabs(t.x), std::fabs(t.y)};
    const KOT_Rectangle &g = graph->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    if (p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y)
      return 0;
  }
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  // The first member that reports a hit ends the search, so the order of this list decides which
  // one wins where members overlap.
  for (KOT_Graphic_Master *member :
       {title, graph->x_axis, graph->y_axis, graph->data_foreground_layer, graph->foreground_layer,
        graph->data_background_layer, graph->background_layer}) {
    auto *member_edit = member ? dynamic_cast<HK_Graphic_Edit *>(member->edit_part) : nullptr;
    if (member_edit && member_edit->KOT_hit_test(context)) {
      was_hit = hit_flag_one = hit_flag_two = 1;
      hit_child = member;
      return 1;
    }
  }
  // Both flags are saved and cleared for the trial painting, then put back. A return added between
  // the two steps would leave the edit part with tracking and drawing through it switched off.
  const uint8_t tracking = is_tracking;
  const uint8_t through = does_draw_through_edit_part;
  is_tracking = 0;
  does_draw_through_edit_part = 0;
  // The members' tests have already used this context, so its bounds are cleared before the graph
  // itself is painted into it.
  context->HK_clear_bounds();
  draw->HK_draw_in_context(context);
  does_draw_through_edit_part = through;
  is_tracking = tracking;
  // hit_child stays null here, which tells a hit on the graph's own painting from a hit on a
  // member.
  was_hit = hit_flag_one = hit_flag_two = context->HK_was_hit() ? 1 : 0;
  return was_hit;
}

ZQ_Root *HK_Single_Coordinate_Graph_Edit::HK_vertex_index_helper_font() {
  // A saved hit member without a graphic edit part gives null; the X axis is not tried in its
  // place.
  if (saved_hit_child) {
    auto *edit = dynamic_cast<HK_Graphic_Edit *>(saved_hit_child->edit_part);
    return edit ? edit->HK_vertex_index_helper_font() : nullptr;
  }
  HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master);
  HK_Tick_Label_Formatter *formatter = graph ? single_graph_edit_formatter(graph->x_axis) : nullptr;
  return formatter ? formatter->get_HK_label_font() : nullptr;
}

// With no member picked, a null font or one that is not a KOT_Font returns before the layout, so
// the labels stay as they are. A picked member receives the font object unchecked and judges it
// itself.
void HK_Single_Coordinate_Graph_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master);
  if (!graph) return;
  if (saved_hit_child) {
    // The member picked last (the title or an axis) takes the font alone.
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(saved_hit_child->edit_part)) edit->HK_set_label_font_refit(font, 1);
  } else if (auto *kit_font = dynamic_cast<KOT_Font *>(font)) {
    for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
      if (HK_Tick_Label_Formatter *formatter = single_graph_edit_formatter(axis)) {
        formatter->set_HK_label_font(kit_font);
        formatter->HK_restyle_tick_labels();
      }
    }
  } else {
    return;
  }
  // Reached from both font branches, so the graph is laid out once after the labels have changed,
  // not once per axis.
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
}

void HK_Single_Coordinate_Graph_Edit::HK_set_label_font(ZQ_Root *font) { HK_set_vertex_index_helper_font(font); }

void HK_Single_Coordinate_Graph_Edit::HK_set_focus_layer_index(uint32_t index) {
  // Both modes start at 0 and at most one is set, so choosing one overlay turns the other off.
  // Going from index 1 to 3 sets the graph's mode back to 0 and the axes' mode to 3; an index
  // outside 1 to 4 clears both.
  uint32_t graph_mode = 0, axes_mode = 0;
  switch (index) {
    case 1: graph_mode = 1; break;
    case 2: graph_mode = 2; break;
    case 3: axes_mode = 3; break;
    case 4: axes_mode = 4; break;
    default: break;
  }
  focus_kind = graph_mode;
  if (HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master))
    for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis})
      if (auto *edit = axis ? dynamic_cast<HK_Axis_Edit *>(axis->edit_part) : nullptr) edit->set_HK_focus_kind(axes_mode);
}

// A null layer clears the focus, yet the unit scale is still bound to the graph's data coordinate.
void HK_Single_Coordinate_Graph_Edit::HK_set_focused_data_layer(KOT_Graphic_Master *layer) {
  focused_layer = layer;
  HK_Coordinate_Mapping *mapping = single_graph_edit_data_coordinate(single_graph_edit_graph(master));
  if (unit_scale) unit_scale->set_HK_readout_mapping(mapping);
  if (auto *draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr)
    draw->set_HK_coordinate_mapping(mapping);
}

void HK_Single_Coordinate_Graph_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Single_Coordinate_Graph *graph = single_graph_edit_graph(master);
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  if (!c || !draw) return;
  // The test itself draws the cached image. It is tried only on a context that allows cached
  // images, and a success skips the painting below but not the edit marks or the highlight.
  const bool cached = c->draws_from_image_caches && graph->bounds_part &&
                      graph->bounds_part->KOT_draw_cached_image_flag(c, does_draw_edit_highlight);
  if (!cached) draw->paint_with_pass_caches(c, background_pass_proxy, foreground_pass_proxy);
  if (c->shows_edit_marks) HK_draw_edit_overlay(c);
  draw_edit_highlight(c);
}

void HK_Single_Coordinate_Graph_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Edit::KOF_decode_values_from_coder(coder);
  // The binding follows the base's decoding so that it applies to the unit scale that decoding
  // leaves in place.
  if (unit_scale) unit_scale->set_HK_readout_mapping(single_graph_edit_data_coordinate(single_graph_edit_graph(master)));
}

extern "C" void HK_single_coordinate_graph_edit_class_setup(int32_t phase) {
  if (phase != 1) return;
  single_graph_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Edit, HK_Graph_Edit, {}, {})

/*
 * Carries editing, highlighting, hit tests, label fonts and focus from a graph with several axis
 * pairs to the edit and draw parts of its grids, axes and layers. The graph is looked up from the
 * master at each call and may be nil, so the methods test it before use. Hit testing and drawing
 * share the draw part: when no child claims a hit, the graph is painted into the hit-test context
 * to decide it. Binding a focused layer records it, and the focus-kind method then reads it, so
 * the axes take a focus kind only after a layer was bound.
 */
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "engine/graphs/internal/hk_graph_edit_steps.h"

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <mutex>

namespace {

// Init, the key-table getter and class setup all come through here; whichever runs first builds
// the table, and call_once keeps that to a single build across threads.
KOF_String_List *mcg_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_placeholder_table(); });
  return keys;
}

HK_Kind_Descriptor *mcg_edit_descriptor(uint8_t finish) {
  static hk_graphs::Kept_Edit_Descriptor kept("HK_Multiple_Coordinate_Graph_Edit");
  return kept.get(finish);
}

// Gives nil for a nil array, an index past the end or an element that is not a graphic, so callers
// must test the result. With two axes, index 2 gives nil.
KOT_Graphic_Master *mcg_edit_axis(KOF_Object_Array *axes, uint32_t i) {
  return axes && i < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}

uint32_t mcg_edit_count(KOF_Object_Array *axes) { return axes ? axes->length : 0; }

// The grids, then every X axis and every Y axis, in list order.
template <class F>
void mcg_edit_each_member(HK_Multiple_Coordinate_Graph *graph, F f) {
  // The function passed in must accept nil: an absent grid or an element that is not a graphic is
  // handed over like the rest.
  if (!graph) return;
  f(graph->x_grid);
  f(graph->y_grid);
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; i < mcg_edit_count(axes); ++i) f(mcg_edit_axis(axes, i));
}

HK_Tick_Label_Formatter *mcg_edit_formatter(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_tick_label_formatter() : nullptr;
}

void mcg_edit_set_axis_focus(KOT_Graphic_Master *axis, uint32_t kind) {
  if (auto *edit = axis ? dynamic_cast<HK_Axis_Edit *>(axis->edit_part) : nullptr) edit->set_HK_focus_kind(kind);
}

// The current subcoordinate index of a layer's draw part (0 without one).
int32_t mcg_edit_layer_index(KOT_Graphic_Master *layer) {
  // A layer whose draw part does not offer the interface counts as belonging to coordinate 0, the
  // same answer as for no layer.
  auto *offer = layer ? dynamic_cast<HK_Subcoordinate_Interface *>(layer->draw_part) : nullptr;
  return offer ? offer->get_HK_current_subcoordinate_index() : 0;
}

void mcg_edit_report_index(const char *selector, const ZQ_Root *edit, int32_t index) {
  const std::string note = "The focused layer's coordinate " + std::to_string(index) +
                           " is beyond the graph's axes or coordinates; it was skipped.";
  hk_parts::fix_algorithm(KOF_selector_from_name(selector), edit, note.c_str());
}

}  // namespace

HK_Multiple_Coordinate_Graph_Edit *HK_Multiple_Coordinate_Graph_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  mcg_edit_keys();
  if (!HK_Graph_Edit::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

HK_Multiple_Coordinate_Graph *HK_Multiple_Coordinate_Graph_Edit::graph() const {
  // Nil also when the master leads to a graph of another kind, which the cast filters out.
  return dynamic_cast<HK_Multiple_Coordinate_Graph *>(HK_graph_of(master));
}

HK_Kind_Descriptor *HK_Multiple_Coordinate_Graph_Edit::HK_kind_descriptor() { return mcg_edit_descriptor(0); }

ZQ_Root *HK_Multiple_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t variant,
                                                                                 ZQ_Root *parent) {
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  KOT_Graphic_Master *made =
      assembler->HK_assemble_graph_variant_parent(variant, dynamic_cast<KOT_Graphic_Master *>(parent));
  // The three flags need an edit part; a graph made without one is still returned, with no
  // selection state set.
  if (made && made->edit_part) {
    made->edit_part->set_KOT_is_being_edited(1);
    made->edit_part->set_KOT_is_selected(1);
    made->edit_part->set_KOT_does_show_selection(1);
  }
  return made;
}

void HK_Multiple_Coordinate_Graph_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Graph_Edit::HK_did_edit(resolver);
  mcg_edit_each_member(graph(), [&](KOT_Graphic_Master *g) {
    if (g && g->edit_part) g->edit_part->HK_did_edit(resolver);
  });
}

void HK_Multiple_Coordinate_Graph_Edit::HK_set_user_facility(ZQ_Root *facility) {
  HK_Graph_Edit::HK_set_user_facility(facility);
  mcg_edit_each_member(graph(), [&](KOT_Graphic_Master *g) {
    if (g && g->edit_part) g->edit_part->HK_set_user_facility(facility);
  });
}

uint8_t HK_Multiple_Coordinate_Graph_Edit::HK_set_highlight(uint32_t mode) {
  // Leaves before the base is called, so neither the frame nor any grid or axis is told of the
  // mode.
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  uint8_t result = HK_Graph_Edit::HK_set_highlight(mode);
  HK_Multiple_Coordinate_Graph *g = graph();
  if (!g) return result;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
  // A missing draw part or missing attributes counts as unfilled, so the grids then follow the
  // highlight too.
  const bool unfilled = !(draw && draw->attributes && draw->attributes->fill_mode != 0);
  if (unfilled)
    for (KOT_Graphic_Master *grid : {g->x_grid, g->y_grid})
      if (grid && grid->edit_part && grid->edit_part->HK_set_highlight(mode)) result = 1;
  // The loop goes on after the first success, so every axis gets the mode; the result is 1 if the
  // base or any member reported a change.
  for (KOF_Object_Array *axes : {g->x_axes, g->y_axes})
    for (uint32_t i = 0; i < mcg_edit_count(axes); ++i)
      if (KOT_Graphic_Master *axis = mcg_edit_axis(axes, i); axis && axis->edit_part && axis->edit_part->HK_set_highlight(mode))
        result = 1;
  return result;
}

uint8_t HK_Multiple_Coordinate_Graph_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Cleared before the first return, so a miss never leaves the child of an earlier hit behind.
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_child = nullptr;
  HK_Multiple_Coordinate_Graph *g = graph();
  auto *draw = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr;
  if (!context || !draw || !draw->does_draw) return 0;
  // A cheap rejection by the graph's bounds before any child is asked. Children outside those
  // bounds can't be hit while it is on.
  if (context->bounds_precheck) {
    if (!g->bounds_part) return 0;
    KOG_Point t{context->hit_tolerance, context->hit_tolerance};
    // In view units, as the graphic rectangle is.
    if (draw->coordinate_mapping) draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
    // A mapping that flips an axis can turn the tolerance negative, which would shrink the box
    // instead of widening it.
    t = KOG_Point{std::fabs(t.x), std::fabs(t.y)};
    // Points on the widened edge still count as inside. With x bounds 10 to 50 and a tolerance of
    // 2 view units, x from 8 to 52 passes and 53 is rejected.
    const KOT_Rectangle &b = g->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    if (p.x < b.minimum.x - t.x || p.y < b.minimum.y - t.y || p.x > b.maximum.x + t.x || p.y > b.maximum.y + t.y)
      return 0;
  }
  // A child needs an HK_Graphic_Edit part to be tried. On a hit it becomes hit_child and all three
  // flags are set together.
  auto try_child = [&](KOT_Graphic_Master *child) {
    auto *child_edit = child ? dynamic_cast<HK_Graphic_Edit *>(child->edit_part) : nullptr;
    if (!child_edit || !child_edit->KOT_hit_test(context)) return false;
    was_hit = hit_flag_one = hit_flag_two = 1;
    hit_child = child;
    return true;
  };
  // The order settles overlaps, because the first child to report a hit ends the search: the title
  // wins over an axis, and an axis over a layer.
  if (try_child(g->graph_template ? g->graph_template->get_HK_title_graphic() : nullptr)) return 1;
  for (KOF_Object_Array *axes : {g->x_axes, g->y_axes})
    for (uint32_t i = 0; i < mcg_edit_count(axes); ++i)
      if (try_child(mcg_edit_axis(axes, i))) return 1;
  // Front to back, the reverse of the order in which HK_draw_in_context paints these layers, so
  // the one on top wins.
  for (KOT_Graphic_Master *layer :
       {g->data_foreground_layer, g->foreground_layer, g->data_background_layer, g->background_layer})
    if (try_child(layer)) return 1;
  // Both fields are switched off while the graph is painted for the test and put back afterwards;
  // a return added in between would leave them off.
  const uint8_t tracking = is_tracking;
  const uint8_t through = does_draw_through_edit_part;
  is_tracking = 0;
  does_draw_through_edit_part = 0;
  // The children were tested with this same context, so its bounds are cleared before the graph's
  // own painting is judged.
  context->HK_clear_bounds();
  draw->HK_draw_in_context(context);
  does_draw_through_edit_part = through;
  is_tracking = tracking;
  // hit_child stays nil here, which tells a hit on the graph itself from a hit on one of its
  // children.
  was_hit = hit_flag_one = hit_flag_two = context->HK_was_hit() ? 1 : 0;
  return was_hit;
}

ZQ_Root *HK_Multiple_Coordinate_Graph_Edit::HK_vertex_index_helper_font() {
  // A saved hit child settles the answer alone: if it has no font the result is nil, without
  // falling back to the axis.
  if (saved_hit_child) {
    auto *edit = dynamic_cast<HK_Graphic_Edit *>(saved_hit_child->edit_part);
    return edit ? edit->HK_vertex_index_helper_font() : nullptr;
  }
  HK_Multiple_Coordinate_Graph *g = graph();
  HK_Tick_Label_Formatter *formatter = g ? mcg_edit_formatter(mcg_edit_axis(g->x_axes, 0)) : nullptr;
  return formatter ? formatter->get_HK_label_font() : nullptr;
}

void HK_Multiple_Coordinate_Graph_Edit::HK_set_label_font(ZQ_Root *font) {
  HK_Multiple_Coordinate_Graph *g = graph();
  if (!g) return;
  // With a saved hit child the axes are left alone, and the child gets the object as it came.
  // Without one, only a KOT_Font is passed on to the formatters.
  if (saved_hit_child) {
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(saved_hit_child->edit_part)) edit->HK_set_label_font_refit(font, 1);
  } else if (auto *kit_font = dynamic_cast<KOT_Font *>(font)) {
    for (KOF_Object_Array *axes : {g->x_axes, g->y_axes})
      for (uint32_t i = 0; i < mcg_edit_count(axes); ++i)
        if (HK_Tick_Label_Formatter *formatter = mcg_edit_formatter(mcg_edit_axis(axes, i))) {
          formatter->set_HK_label_font(kit_font);
          formatter->HK_restyle_tick_labels();
        }
  }
  // Runs even when no formatter or child took the font, so each call on a graph with a draw part
  // costs a full data pull.
  if (g->draw_part) g->draw_part->HK_pull_source_data();
}

void HK_Multiple_Coordinate_Graph_Edit::HK_note_focus_layer_kind(uint32_t layer_kind) {
  // Kinds 1 to 4 index both tables from 0. Kind 2 gives the graph 2 and the axes 0; kind 3 gives
  // the graph 0 and the axes 3. Kinds such as 0 or 5 give 0 to both.
  static const uint32_t own_kinds[4] = {1, 2, 0, 0};
  static const uint32_t axis_kinds[4] = {0, 0, 3, 4};
  const bool known = layer_kind >= 1 && layer_kind <= 4;
  focus_kind = known ? own_kinds[layer_kind - 1] : 0;
  const uint32_t axis_kind = known ? axis_kinds[layer_kind - 1] : 0;
  HK_Multiple_Coordinate_Graph *g = graph();
  if (!g || !focused_layer) return;
  // Set ahead of the index check, so the first X axis changes even when the layer's index is then
  // refused.
  mcg_edit_set_axis_focus(mcg_edit_axis(g->x_axes, 0), axis_kind);
  const int32_t index = mcg_edit_layer_index(focused_layer);
  // With three Y axes, indices 0 to 2 pass; 3 or -1 is reported and no Y axis changes.
  if (index < 0 || static_cast<uint32_t>(index) >= mcg_edit_count(g->y_axes)) {
    mcg_edit_report_index("HK_note_focus_layer_kind:", this, index);
    return;
  }
  mcg_edit_set_axis_focus(mcg_edit_axis(g->y_axes, static_cast<uint32_t>(index)), axis_kind);
}

void HK_Multiple_Coordinate_Graph_Edit::HK_bind_focused_layer(KOT_Graphic_Master *layer) {
  // Recorded before the checks, so the layer stays focused even if its coordinate is refused
  // below.
  focused_layer = layer;
  HK_Multiple_Coordinate_Graph_Draw *draw = HK_multiple_coordinate_graph_draw_of(master);
  const int32_t index = layer ? mcg_edit_layer_index(layer) : 0;
  if (!draw) return;
  // With no coordinates even index 0 is refused, so clearing the focus of such a graph also writes
  // a report.
  if (index < 0 || static_cast<uint32_t>(index) >= draw->HK_coordinate_count()) {
    mcg_edit_report_index("HK_bind_focused_layer:", this, index);
    return;
  }
  // May be nil for an empty place, and that nil is passed on to the read-out and the layer.
  HK_Coordinate_Mapping *mapping = draw->HK_coordinate_at(static_cast<uint32_t>(index));
  if (unit_scale) unit_scale->set_HK_readout_mapping(mapping);
  if (auto *layer_draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr)
    layer_draw->set_HK_coordinate_mapping(mapping);
}

void HK_Multiple_Coordinate_Graph_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Multiple_Coordinate_Graph *g = graph();
  auto *draw = g ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(g->draw_part) : nullptr;
  if (!c || !draw) return;
  // When the cached image of the whole graph could be drawn, the clip, both passes and all four
  // layers are skipped.
  const bool cached = c->draws_from_image_caches && g->bounds_part &&
                      g->bounds_part->KOT_draw_cached_image_flag(c, does_draw_edit_highlight);
  if (!cached) {
    const uint8_t clipped = draw->HK_apply_frame_clip(c);
    // A pass without a proxy, or whose proxy has no bounds part, is painted directly.
    auto cached_pass = [&](KOT_Bounds_Draw_Pair *proxy) {
      return c->draws_from_image_caches && proxy && proxy->get_KOT_bounds_part() &&
             proxy->get_KOT_bounds_part()->KOT_draw_cached_image_flag(c, 0);
    };
    // The steps run from back to front; moving one changes what covers what.
    if (!cached_pass(background_pass_proxy)) draw->HK_draw_background_pass(c);
    if (g->background_layer && g->background_layer->draw_part) g->background_layer->draw_part->HK_draw_in_context(c);
    draw->HK_draw_data_background_layer(c);
    if (!cached_pass(foreground_pass_proxy)) draw->HK_draw_foreground_pass(c);
    if (g->foreground_layer && g->foreground_layer->draw_part) g->foreground_layer->draw_part->HK_draw_in_context(c);
    draw->HK_draw_data_foreground_layer(c);
    // Only undone when the clip was applied, since an extra restore would drop a state that
    // belongs to the caller.
    if (clipped) c->HK_restore_graphics_state();
  }
  // Drawn after the clip is lifted and outside the cached image, so edit marks can reach past the
  // frame and appear in both cases.
  if (c->shows_edit_marks) HK_draw_edit_overlay(c);
  draw->HK_draw_bounds_diagnostic(c);
}

KOF_String_List *HK_Multiple_Coordinate_Graph_Edit::get_KOF_key_table() { return mcg_edit_keys(); }

void HK_Multiple_Coordinate_Graph_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Edit::KOF_encode_with_coder(coder);
}

void HK_Multiple_Coordinate_Graph_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Edit::KOF_decode_values_from_coder(coder);
  // A stored date graph opens in the mixed inspector, which shows date X
  // axes as well; the graph's axes and mappings stay as they were.
  if (editor_variant == HK_MULTIPLE_GRAPH_DATE) editor_variant = HK_MULTIPLE_GRAPH_MIXED;
  HK_Multiple_Coordinate_Graph_Draw *draw = HK_multiple_coordinate_graph_draw_of(master);
  // The mapping is taken from the draw part, so it is nil when there is no draw part or its first
  // place is empty.
  if (unit_scale) unit_scale->set_HK_readout_mapping(draw ? draw->HK_coordinate_at(0) : nullptr);
}

extern "C" void HK_multiple_coordinate_graph_edit_class_setup(int32_t phase) {
  // Other phases do nothing. Phase 1 builds the key table and asks for the finished descriptor,
  // which HK_kind_descriptor requests with 0.
  if (phase != 1) return;
  mcg_edit_keys();
  mcg_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Edit, HK_Graph_Edit, {}, {})

/*
 * Runs a graph with one X axis, one Y axis and a grid for each, all held as owned references on
 * the master. Calls to the master go to the base graph first and are then forwarded to the axes,
 * while changes to the title, frame or ranges are written to the template, source part or axis
 * autoscalers and end with a data pull on the draw part. The container does the same when its
 * surroundings are resized. Decoding restores the base state and the four members before it ties
 * the autoscalers to the graph and binds the template, because both steps need the finished
 * members.
 */
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

// These values index the table built by single_graph_keys, so the order here and the order of the
// strings there must change together.
enum { k_single_graph_x_grid, k_single_graph_y_grid, k_single_graph_x_axis, k_single_graph_y_axis };

// The table is built once under call_once, so concurrent first callers all get the same finished
// list.
KOF_String_List *single_graph_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"x_grid", "y_grid", "x_axis", "y_axis"}); });
  return keys;
}

KOF_String_List *single_graph_container_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"scales_axes_to_frame"}); });
  return keys;
}

HK_Class_Information *single_graph_record() {
  // Entries carry no label, so position alone tells one from another, and the empty entries hold
  // their places for those that follow. The number is the length of the name:
  // "HK_Single_Coordinate_Graph" has 26 characters and the "_Source" name 7 more, 33. A renamed
  // class needs its number changed too.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Single_Coordinate_Graph", 26},
      {"HK_Single_Coordinate_Graph_Source", 33},
      {"HK_Single_Coordinate_Graph_Draw", 31},
      {nullptr, 0},
      {nullptr, 0},
      {"HK_Single_Coordinate_Graph_Container", 36},
      {"HK_Graph_Script_Part", 20},
      {"HK_Single_Coordinate_Graph_Edit", 31},
      HK_UNDEFINED_CLASS(HK_Single_Coordinate_Graph_Control),
      {nullptr, 0},
      {"ZQPUBLIC_SingleCoordinateGraph", 30}};
  // One record per kind of run mode: a process that changes its run mode
  // (the preview renderer, tests) gets graphs with or without edit parts
  // as the mode of the moment says.
  return HK_engine_class_information_for_run_mode(table);
}

// Takes over the caller's reference without retaining it. Storing the pointer already held returns
// early, since releasing it first could free the object the field still points to. Null empties
// the field.
void single_graph_replace(KOT_Graphic_Master *&field, KOT_Graphic_Master *value) {
  if (field == value) return;
  ZQ_RELEASE(field);
  field = value;
}

// Accepts null and graphics without an edit part, so callers can pass optional members such as an
// axis title unchecked.
void single_graph_lock(KOT_Graphic_Master *g) {
  if (!g || !g->edit_part) return;
  g->edit_part->set_KOT_is_locked(1);
  g->edit_part->set_KOT_is_geometry_editable(0);
}

// The axis autoscaler serves the graph and keeps the grid in step.
void single_graph_tie_autoscaler(KOT_Graphic_Master *axis, ZQ_Root *graph, KOT_Graphic_Master *grid) {
  // An axis without a draw part or an autoscaler is left untied, which is not treated as an error.
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  if (!scaler) return;
  scaler->set_HK_autoscaled_graph(graph);
  scaler->set_HK_autoscaled_grid(grid);
}

// Hands the current member to the coder and returns what the coder answers, which the caller
// stores in the same field. The cast relies on the class record passed along, and the status is
// not reported back.
KOT_Graphic_Master *single_graph_decode_member(KOT_Dictionary_Coder *c, KOT_Graphic_Master *current, KOF_String *key) {
  uint32_t status = 0;
  return static_cast<KOT_Graphic_Master *>(
      c->KOT_decode_object_of_class_for_key_status(current, KOT_Graphic_Master::KOF_class_record(), key, &status));
}

}  // namespace

// Yields null when the object's graph is of another kind, so callers must test the result.
HK_Single_Coordinate_Graph *HK_single_coordinate_graph_of(ZQ_Root *object) {
  return dynamic_cast<HK_Single_Coordinate_Graph *>(HK_graph_of(object));
}

// ---- HK_Single_Coordinate_Graph ----

HK_Single_Coordinate_Graph *HK_Single_Coordinate_Graph::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The key table is made before the base initialiser runs; a null from the base ends the
  // initialisation with null.
  single_graph_keys();
  if (!HK_Graph::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

HK_Single_Coordinate_Graph::~HK_Single_Coordinate_Graph() {
  ZQ_RELEASE(y_axis);
  ZQ_RELEASE(x_axis);
  ZQ_RELEASE(y_grid);
  ZQ_RELEASE(x_grid);
}

HK_Class_Information *HK_Single_Coordinate_Graph::HK_class_information() { return single_graph_record(); }

void HK_Single_Coordinate_Graph::set_HK_x_grid(KOT_Graphic_Master *grid) { single_graph_replace(x_grid, grid); }
void HK_Single_Coordinate_Graph::set_HK_y_grid(KOT_Graphic_Master *grid) { single_graph_replace(y_grid, grid); }
void HK_Single_Coordinate_Graph::set_HK_x_axis(KOT_Graphic_Master *axis) { single_graph_replace(x_axis, axis); }
void HK_Single_Coordinate_Graph::set_HK_y_axis(KOT_Graphic_Master *axis) { single_graph_replace(y_axis, axis); }

// The first match wins, in the order graph, X axis, Y axis, so an identifier known to both axes
// resolves to the X axis's arranger.
ZQ_Root *HK_Single_Coordinate_Graph::KOT_arranger_with_identifier(uint64_t identifier) {
  if (ZQ_Root *found = HK_Graph::KOT_arranger_with_identifier(identifier)) return found;
  for (KOT_Graphic_Master *axis : {x_axis, y_axis})
    if (axis)
      if (ZQ_Root *found = axis->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

// The index is ignored because there is only one coordinate. The result is null when there is no
// draw part or it is not the single-coordinate kind.
HK_Coordinate_Mapping *HK_Single_Coordinate_Graph::HK_data_mapping_for_subcoordinate(uint32_t) const {
  auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(draw_part);
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

void HK_Single_Coordinate_Graph::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  HK_Graph::KOT_resolve_arranger_references(graphics);
  for (KOT_Graphic_Master *axis : {x_axis, y_axis})
    if (axis) axis->KOT_resolve_arranger_references(graphics);
}

// Opens the update that HK_did_update_data closes; both tell the base first and then whichever
// axes exist.
void HK_Single_Coordinate_Graph::HK_will_update_data() {
  HK_Graph::HK_will_update_data();
  for (KOT_Graphic_Master *axis : {x_axis, y_axis})
    if (axis) axis->HK_will_update_data();
}

void HK_Single_Coordinate_Graph::HK_did_update_data(uint32_t change) {
  HK_Graph::HK_did_update_data(change);
  for (KOT_Graphic_Master *axis : {x_axis, y_axis})
    if (axis) axis->HK_did_update_data(change);
}

// ---- As the page's grid ----

uint8_t HK_Single_Coordinate_Graph::get_HK_grid_draws() { return draw_part ? draw_part->get_KOT_does_draw() : 0; }

void HK_Single_Coordinate_Graph::HK_set_grid_title(KOF_Widestring *title) {
  // Without a template nothing happens, not even the data pull. A text makes the title visible
  // before it is set; null skips the showing but is still passed on as the title.
  if (!graph_template) return;
  if (title) graph_template->HK_show_title();
  graph_template->set_HK_graph_title(title);
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Single_Coordinate_Graph::HK_set_grid_frame(KOT_Rectangle frame) {
  // The source must hold the new frame before the draw part pulls, or the layout would be made
  // from the old one.
  if (source_part) source_part->HK_set_frame(frame);
  if (draw_part) draw_part->HK_pull_source_data();
}

// The frame's own coordinates serve as the data extents: a frame from (0, 0) to (600, 400) gives
// the X autoscaler 0 to 600 and the Y autoscaler 0 to 400. Both limits are set before autoscaling,
// and one pull after both axes brings the draw part up to date.
void HK_Single_Coordinate_Graph::HK_autoscale_grid_to_frame(KOT_Rectangle frame) {
  auto scale = [](KOT_Graphic_Master *axis, double low, double high) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
    if (!scaler) return;
    scaler->set_HK_data_minimum(low);
    scaler->set_HK_data_maximum(high);
    scaler->HK_perform_autoscale();
  };
  scale(x_axis, frame.minimum.x, frame.maximum.x);
  scale(y_axis, frame.minimum.y, frame.maximum.y);
  if (draw_part) draw_part->HK_pull_source_data();
}

KOT_Point HK_Single_Coordinate_Graph::get_HK_grid_tick_increments() {
  HK_Axis_Source *x = HK_axis_source_of(x_axis);
  HK_Axis_Source *y = HK_axis_source_of(y_axis);
  // An axis without a source reports 0, so a caller that divides by an increment has to check for
  // it.
  return KOT_Point{x ? x->get_HK_tick_increment() : 0, y ? y->get_HK_tick_increment() : 0};
}

// The colour is copied into the colour objects the parts already have, so no pointers are swapped
// and a part without a colour object is passed over. Null changes nothing. Unlike the other grid
// calls, this one does not pull source data.
void HK_Single_Coordinate_Graph::HK_apply_grid_color(KOT_Color_Value *color) {
  if (!color) return;
  auto stroke = [color](KOT_Graphic_Draw *part) {
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(part);
    if (draw && draw->attributes && draw->attributes->stroke_color)
      draw->attributes->stroke_color->KOT_copy_from_color(color);
  };
  auto text = [color](KOT_Graphic_Master *label) {
    auto *draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr;
    if (draw && draw->get_HK_text_color()) draw->get_HK_text_color()->KOT_copy_from_color(color);
  };
  stroke(draw_part);
  for (KOT_Graphic_Master *axis : {x_axis, y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    stroke(draw);
    // Recolouring alters more than colours: this option is set to 0 on each axis that has a draw
    // part, and nothing here restores it.
    draw->set_HK_axis_option_one(0);
    for (HK_Image_Bounds_Attributes *style : {draw->get_HK_major_tick_style(), draw->get_HK_minor_tick_style()})
      if (style && style->stroke_color) style->stroke_color->KOT_copy_from_color(color);
    if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
      if (formatter->get_HK_label_text_color()) formatter->get_HK_label_text_color()->KOT_copy_from_color(color);
      // Restyling follows the copy so that the tick labels are restyled with the new colour
      // already in the formatter.
      formatter->HK_restyle_tick_labels();
    }
    text(draw->get_HK_axis_title_graphic());
  }
  for (KOT_Graphic_Master *grid : {x_grid, y_grid})
    if (auto *draw = grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr)
      for (HK_Image_Bounds_Attributes *style : {draw->get_HK_major_line_style(), draw->get_HK_minor_line_style()})
        if (style && style->stroke_color) style->stroke_color->KOT_copy_from_color(color);
  if (graph_template) text(graph_template->get_HK_title_graphic());
}

KOF_String_List *HK_Single_Coordinate_Graph::get_KOF_key_table() { return single_graph_keys(); }

void HK_Single_Coordinate_Graph::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph::KOF_encode_with_coder(coder);
  KOF_String_List *keys = single_graph_keys();
  // Encoding prepares the nested coder with null, whereas decoding names the background layer. The
  // members follow the base's values in both directions.
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(x_grid, keys->elements[k_single_graph_x_grid]);
  coder->KOF_encode_object_for_key(y_grid, keys->elements[k_single_graph_y_grid]);
  coder->KOF_encode_object_for_key(x_axis, keys->elements[k_single_graph_x_axis]);
  coder->KOF_encode_object_for_key(y_axis, keys->elements[k_single_graph_y_axis]);
}

void HK_Single_Coordinate_Graph::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With no dictionary coder, only the base's values are read; the members stay as they were and
  // the steps below are skipped.
  if (!c) return;
  KOF_String_List *keys = single_graph_keys();
  c->KOF_prepare_nested_coder_for(background_layer);
  x_grid = single_graph_decode_member(c, x_grid, keys->elements[k_single_graph_x_grid]);
  y_grid = single_graph_decode_member(c, y_grid, keys->elements[k_single_graph_y_grid]);
  x_axis = single_graph_decode_member(c, x_axis, keys->elements[k_single_graph_x_axis]);
  y_axis = single_graph_decode_member(c, y_axis, keys->elements[k_single_graph_y_axis]);
  // Decoding may have replaced the axes and grids, so the ties are made only once all four are in
  // place.
  single_graph_tie_autoscaler(x_axis, this, x_grid);
  single_graph_tie_autoscaler(y_axis, this, y_grid);
  // Documents of older versions left the axes and grids editable (their
  // edit parts read the flag as YES); current ones keep what they saved.
  if (x_axis && x_axis->edit_part && x_axis->edit_part->get_KOT_is_geometry_editable()) {
    // The X axis's flag alone decides for the whole set. When it is on, up to six graphics are
    // locked: two axes, their two titles and two grids. Null entries in the list are skipped by
    // single_graph_lock.
    HK_Axis_Draw *x_draw = HK_axis_draw_of(x_axis);
    HK_Axis_Draw *y_draw = HK_axis_draw_of(y_axis);
    for (KOT_Graphic_Master *g : {x_axis, x_draw ? x_draw->get_HK_axis_title_graphic() : nullptr, y_axis,
                                  y_draw ? y_draw->get_HK_axis_title_graphic() : nullptr, x_grid, y_grid})
      single_graph_lock(g);
  }
  // Binding comes last so that the template meets the graph with its decoded axes and grids.
  if (graph_template) graph_template->HK_bind_template_to_graph(this);
}

// ---- HK_Single_Coordinate_Graph_Container ----

HK_Single_Coordinate_Graph_Container *HK_Single_Coordinate_Graph_Container::KOT_init_with_master(ZQ_Root *master) {
  single_graph_container_keys();
  if (!HK_Graph_Container::KOT_init_with_master(master)) return nullptr;
  scales_axes_to_frame = 0;
  return this;
}

uint8_t HK_Single_Coordinate_Graph_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(
    KOT_Rectangle from, KOT_Rectangle to) {
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(this);
  if (!graph) return 0;
  uint8_t changed = 0;
  // Left without a value here; it is read only inside the branch where the resize call has
  // answered true.
  KOT_Rectangle bounds;
  if (KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(&bounds, from, to)) {
    if (graph->source_part) graph->source_part->HK_set_frame(bounds);
    // The new box becomes the axis range. If its X extent goes from 0–300 to 0–450, the X
    // autoscaler gets 0 and 450 with the flag on; with it off, the axis keeps its range and only
    // the box changes.
    if (scales_axes_to_frame) {
      auto rescale = [](KOT_Graphic_Master *axis, double low, double high) {
        HK_Axis_Draw *draw = HK_axis_draw_of(axis);
        HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
        if (!scaler) return;
        scaler->set_HK_data_minimum(low);
        scaler->set_HK_data_maximum(high);
        scaler->HK_perform_autoscale();
      };
      rescale(graph->x_axis, bounds.minimum.x, bounds.maximum.x);
      rescale(graph->y_axis, bounds.minimum.y, bounds.maximum.y);
    }
    // Pulled once, after the frame and any rescaled axes are set, so the draw part sees both
    // together.
    if (graph->draw_part) graph->draw_part->HK_pull_source_data();
    changed = 1;
  }
  // Layers receive the same outer rectangles as this container, not the graph's new bounds. The
  // earlier result is not part of the condition, so a layer is still resized when something has
  // already changed, and a layer's change alone makes the answer 1.
  auto pass_on = [&](KOT_Graphic_Master *layer) {
    if (layer && layer->container_part &&
        layer->container_part->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to))
      changed = 1;
  };
  if (resizes_foreground_layer) pass_on(graph->foreground_layer);
  if (resizes_background_layer) pass_on(graph->background_layer);
  return changed;
}

KOF_String_List *HK_Single_Coordinate_Graph_Container::get_KOF_key_table() { return single_graph_container_keys(); }

void HK_Single_Coordinate_Graph_Container::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Container::KOF_encode_with_coder(coder);
  // The default of 0 matches the value set at initialisation, so keep the two equal.
  coder->KOF_encode_bool_for_key_default(scales_axes_to_frame, single_graph_container_keys()->elements[0], 0);
}

void HK_Single_Coordinate_Graph_Container::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graph_Container::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  // The current value goes in with the key and the answer replaces it; the status is not examined.
  scales_axes_to_frame =
      coder->KOF_decode_bool_for_key_status(scales_axes_to_frame, single_graph_container_keys()->elements[0], &status);
}

extern "C" void HK_single_coordinate_graph_class_setup(int32_t phase) {
  // Only phase 1 does any work. It builds both key tables and asks for the class record ahead of
  // the first graph; the accessors also work without this call, since each table is made on first
  // use.
  if (phase != 1) return;
  single_graph_keys();
  single_graph_container_keys();
  single_graph_record();
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph, HK_Graph, {}, {})
ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Parameters, HK_Graph_Parameters, {}, {})
ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Source, HK_Graph_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Container, HK_Graph_Container, {}, {})

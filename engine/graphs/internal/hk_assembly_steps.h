// Steps the single- and multiple-coordinate graph assemblers take alike:
// the new graph's edit part set up, mappings chained to the enclosing one,
// the graph's layers, an axis's formatter and autoscaler, and the data
// layers' edit parts tied to the graph, its members locked.
#pragma once

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cstring>

namespace hk_graphs {

// The new graph's edit part takes the editor variant and a new magnifier of
// the graph; answers the edit part's unit scale (nil without an edit part).
template <class Magnifier, class Graph>
HK_Position_Readout *set_up_graph_edit(HK_Graph_Edit *edit, uint32_t variant, Graph *graph) {
  if (!edit) return nullptr;
  edit->set_KOT_editor_variant(variant);
  HK_Position_Readout *unit_scale = edit->get_HK_unit_scale();
  ZQ_Ref<Magnifier> magnifier((new Magnifier)->init_HK_with_graph(graph));
  edit->set_HK_graph_magnifier(magnifier.get());
  return unit_scale;
}

// A member of the graph the user may not move or edit on its own.
inline void lock_member(KOT_Graphic_Master *member) {
  if (!member || !member->edit_part) return;
  member->edit_part->set_KOT_is_locked(1);
  member->edit_part->set_KOT_is_geometry_editable(0);
}

// A new mapping of the class whose device and page-point mappings are the
// enclosing mapping's (the caller owns it).
inline HK_Coordinate_Mapping *new_chained_mapping(ZQ_Class *mapping_class, HK_Coordinate_Mapping *enclosing) {
  auto *mapping = static_cast<HK_Coordinate_Mapping *>(mapping_class->KOF_alloc()->KOF_init());
  mapping->set_HK_device_mapping(enclosing);
  mapping->set_HK_page_point_mapping(enclosing ? enclosing->page_point_mapping : nullptr);
  return mapping;
}

// A new layer of the graph (under the parent, or with the widget and no
// parent), bounds kind 2, drawing through `mapping`, with its help text.
inline KOT_Graphic_Master *new_graph_layer(KOT_Graphic_Master *parent, ZQ_Root *widget, KOT_Graphic_Master *graph,
                                           HK_Coordinate_Mapping *mapping, const char *help) {
  HK_Class_Information *info = HK_Layer::HK_class_information();
  KOT_Graphic_Master *layer =
      parent ? info->HK_new_graphic_with_parent(parent) : info->HK_new_graphic_with_widget(widget);
  if (!layer) return nullptr;
  layer->set_KOT_owning_graph(graph);
  if (layer->bounds_part) layer->bounds_part->set_KOT_bounds_state(2);
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part)) draw->set_HK_coordinate_mapping(mapping);
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part))
    if (KOF_Widestring *text = edit->get_HK_layer_label())
      text->KOF_copy_characters_length(help, static_cast<uint32_t>(std::strlen(help)));
  return layer;
}

// A data layer's edit part takes the graph's unit scale, the graph and the
// graph's magnifier.
inline void tie_data_layer(KOT_Graphic_Master *layer, HK_Position_Readout *unit_scale, KOT_Graphic_Master *graph,
                           HK_Graph_Edit *graph_edit) {
  if (auto *layer_edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr) {
    layer_edit->set_HK_unit_scale(unit_scale);
    layer_edit->set_HK_enclosing_graph(graph);
    layer_edit->set_HK_graph_magnifier(graph_edit ? graph_edit->get_HK_graph_magnifier() : nullptr);
  }
}

// An axis's new formatter and autoscaler of the classes, the autoscaler
// keeping the graph and the grid.
struct Axis_Helpers {
  HK_Tick_Label_Formatter *formatter;
  HK_Axis_Autoscaler *scaler;
};

inline Axis_Helpers new_axis_helpers(KOT_Graphic_Master *axis, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
                                     KOT_Graphic_Master *graph, KOT_Graphic_Master *grid) {
  auto *formatter = static_cast<HK_Tick_Label_Formatter *>(formatter_class->KOF_alloc());
  formatter->init_HK_with_axis(axis);
  auto *scaler = static_cast<HK_Axis_Autoscaler *>(autoscaler_class->KOF_alloc());
  scaler->init_HK_with_axis(axis);
  scaler->set_HK_autoscaled_graph(graph);
  scaler->set_HK_autoscaled_grid(grid);
  return {formatter, scaler};
}

}  // namespace hk_graphs

/*
 * Gives callers the graph's axes, data coordinate and axis titles, and sets the axis ranges either
 * directly or through the autoscalers. The direct route writes the range into the axis and grid
 * sources and lays the graph out at once. The autoscaling route first stores data limits in each
 * axis's autoscaler, then runs those that are switched on, and lays out or refreshes the graph
 * only if a range changed. When the limits come from the data, they are taken from the view bounds
 * of the foreground data layer, brought back through the data coordinate.
 */
#include "engine/graphs/hk_single_coordinate_graph_template.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_label.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_log_mappings.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>

namespace {

HK_Single_Coordinate_Graph_Draw *template_graph_draw(HK_Single_Coordinate_Graph *graph) {
  return graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
}

HK_Axis_Autoscaler *template_autoscaler(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_axis_autoscaler() : nullptr;
}

// Runs the axis's autoscaler when it is on; YES when the range changed.
bool template_autoscale_axis(KOT_Graphic_Master *axis) {
  // The mode is tested before the call, so an autoscaler that is off is not run and its axis
  // counts as unchanged.
  HK_Axis_Autoscaler *scaler = template_autoscaler(axis);
  return scaler && scaler->get_HK_autoscale_mode() != 0 && scaler->HK_perform_autoscale();
}

void template_set_axis_range(KOT_Graphic_Master *axis, KOT_Graphic_Master *grid, double low, double high,
                             double increment) {
  // The axis and its grid hold separate copies of the range, so both are written from the same
  // values; changing one alone would let the grid lines drift from the ticks. A call with 0, 10
  // and 2 sets both to run from 0 to 10 with an increment of 2.
  if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
    source->set_HK_axis_minimum(low);
    source->set_HK_axis_maximum(high);
    source->set_HK_first_tick(low);
    source->set_HK_last_tick(high);
    source->set_HK_tick_increment(increment);
  }
  if (auto *source = grid ? dynamic_cast<HK_Grid_Source *>(grid->source_part) : nullptr) {
    source->set_HK_axis_minimum(low);
    source->set_HK_axis_maximum(high);
    source->set_HK_first_grid_line(low);
    source->set_HK_last_grid_line(high);
    source->set_HK_grid_line_increment(increment);
  }
}

}  // namespace

HK_Single_Coordinate_Graph_Template *HK_Single_Coordinate_Graph_Template::KOF_init() {
  if (!HK_Graph_Template::KOF_init()) return nullptr;
  return this;
}

HK_Single_Coordinate_Graph *HK_Single_Coordinate_Graph_Template::get_HK_single_coordinate_graph() const {
  // Null when no graph is set or it is of another class. The accessors below pass that null on to
  // their callers.
  return dynamic_cast<HK_Single_Coordinate_Graph *>(graph);
}

// The graphic asked about is ignored, as this graph has a single pair of axes and one data
// coordinate. The indexed variants further down ignore their index for the same reason.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Template::HK_x_axis_for(ZQ_Root *) {
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  return g ? g->x_axis : nullptr;
}

KOT_Graphic_Master *HK_Single_Coordinate_Graph_Template::HK_y_axis_for(ZQ_Root *) {
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  return g ? g->y_axis : nullptr;
}

HK_Coordinate_Mapping *HK_Single_Coordinate_Graph_Template::HK_data_coordinate_for(ZQ_Root *) {
  HK_Single_Coordinate_Graph_Draw *draw = template_graph_draw(get_HK_single_coordinate_graph());
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

HK_Coordinate_Mapping *HK_Single_Coordinate_Graph_Template::HK_data_coordinate_for_index(ZQ_Root *graphic,
                                                                                        uint32_t) {
  return HK_data_coordinate_for(graphic);
}

KOT_Graphic_Master *HK_Single_Coordinate_Graph_Template::HK_x_axis_at(uint32_t) { return HK_x_axis_for(nullptr); }
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Template::HK_y_axis_at(uint32_t) { return HK_y_axis_for(nullptr); }
HK_Coordinate_Mapping *HK_Single_Coordinate_Graph_Template::HK_subcoordinate_at(uint32_t) {
  return HK_data_coordinate_for(nullptr);
}
HK_Coordinate_Mapping *HK_Single_Coordinate_Graph_Template::HK_subcoordinate_for_at(ZQ_Root *graphic, uint32_t) {
  return HK_data_coordinate_for(graphic);
}

void HK_Single_Coordinate_Graph_Template::set_axis_title(KOT_Graphic_Master *axis, KOF_Widestring *title) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *label = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  if (!label || !label->draw_part) return;
  // A null title hides the label but leaves its text in the source, and returns before the axis is
  // laid out again.
  if (!title) {
    label->draw_part->set_KOT_does_draw(0);
    return;
  }
  // The text goes into the source before the draw part pulls from it; in the other order the label
  // would be laid out with the old text.
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(title);
  label->draw_part->set_KOT_does_draw(1);
  label->draw_part->HK_pull_source_data();
  // The axis places its title as part of its layout.
  if (relayout_titles && axis->draw_part) axis->draw_part->HK_pull_source_data();
}

void HK_Single_Coordinate_Graph_Template::set_HK_x_axis_title(KOF_Widestring *title) {
  set_axis_title(HK_x_axis_for(nullptr), title);
}
void HK_Single_Coordinate_Graph_Template::set_HK_y_axis_title(KOF_Widestring *title) {
  set_axis_title(HK_y_axis_for(nullptr), title);
}

void HK_Single_Coordinate_Graph_Template::set_axis_title_color(KOT_Graphic_Master *axis, KOT_Color_Value *color) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *label = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  auto *label_draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr;
  if (!label_draw || !color) return;
  // The colour is copied into the label's own colour object, so later changes to the caller's
  // object do not reach the label. A null colour has already returned above and changes nothing.
  if (KOT_Color_Value *text_color = label_draw->get_HK_text_color()) text_color->KOT_copy_from_color(color);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(label->edit_part)) edit->HK_set_highlight(0);
}

void HK_Single_Coordinate_Graph_Template::set_HK_x_axis_title_color(KOT_Color_Value *color) {
  set_axis_title_color(HK_x_axis_for(nullptr), color);
}
void HK_Single_Coordinate_Graph_Template::set_HK_y_axis_title_color(KOT_Color_Value *color) {
  set_axis_title_color(HK_y_axis_for(nullptr), color);
}

void HK_Single_Coordinate_Graph_Template::lay_out_graph() {
  // The layout runs before the fit, so that the fit works on the graph's new extent.
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HK_fit_graph_to_reference();
}

// Writes the ranges whether or not an autoscaler is on, and leaves the autoscalers' stored limits
// alone. The x parts of the rectangle and increments go to the X axis and grid, the y parts to the
// Y axis and grid.
void HK_Single_Coordinate_Graph_Template::HK_set_axis_rect_increments(KOT_Rectangle rect, KOT_Point increments) {
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  if (!g) return;
  template_set_axis_range(g->x_axis, g->x_grid, rect.minimum.x, rect.maximum.x, increments.x);
  template_set_axis_range(g->y_axis, g->y_grid, rect.minimum.y, rect.maximum.y, increments.y);
  lay_out_graph();
}

uint8_t HK_Single_Coordinate_Graph_Template::HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(
    double x_minimum, double x_maximum, double y_minimum, double y_maximum) {
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  if (!g) return 0;
  // An axis without an autoscaler, or with one that is off, keeps its range, and the limits given
  // for it are dropped, not stored for later.
  auto scale = [](KOT_Graphic_Master *axis, double low, double high) {
    HK_Axis_Autoscaler *scaler = template_autoscaler(axis);
    if (!scaler || scaler->get_HK_autoscale_mode() == 0) return false;
    scaler->set_HK_data_minimum(low);
    scaler->set_HK_data_maximum(high);
    return scaler->HK_perform_autoscale() != 0;
  };
  // The two results are taken in separate statements so that both axes are scaled. Joining the
  // calls with || would skip the Y axis whenever the X axis had changed.
  const bool x_changed = scale(g->x_axis, x_minimum, x_maximum);
  const bool y_changed = scale(g->y_axis, y_minimum, y_maximum);
  if (!x_changed && !y_changed) return 0;
  lay_out_graph();
  return 1;
}

// Only stores the limits; no range changes until an autoscaler runs. The result is 0 when there is
// no layer list, no valid bounds or no graphic in it, and the stored limits then stay as they
// were.
uint8_t HK_Single_Coordinate_Graph_Template::HK_set_data_range_from_data() {
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  KOT_Graphic_Master *layer = g ? g->data_foreground_layer : nullptr;
  // The layer's drawn list: its active children that draw, as the last
  // rebuild of its part lists left them (an inactive graphic is not data).
  HK_Graphic_List *list = layer ? HK_graphic_list_of(layer->draw_part) : nullptr;
  if (!list) return 0;
  list->HK_recompute_bounds();
  if (!list->get_HK_union_bounds_valid() || list->get_HK_graphic_count() == 0) return 0;
  HK_Coordinate_Mapping *mapping = HK_data_coordinate_for(nullptr);
  KOT_Rectangle extent;
  // On angular coordinates the corners of a view rectangle do not bound the angles and radii
  // inside it, so the layer is asked for its data bounds directly. The extent stays at 0 to 1 in
  // both directions if the layer's draw part is not a graphic draw part.
  if (dynamic_cast<HK_Angular_Mapping *>(mapping) || dynamic_cast<HK_Log_Angular_Mapping *>(mapping)) {
    extent = KOT_Rectangle{{0, 0}, {1, 1}};
    uint8_t started = 0;
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part)) draw->HK_union_data_bounds_started(&extent, &started);
  } else {
    KOG_Rect r = {{list->get_HK_union_frame_rect().minimum.x, list->get_HK_union_frame_rect().minimum.y},
                  {list->get_HK_union_frame_rect().maximum.x, list->get_HK_union_frame_rect().maximum.y}};
    if (mapping) {
      // Two steps in fixed order: view to linearised values, then linearised to data values. On a
      // base-10 logarithmic axis a position that comes out of the first step as 3 leaves the
      // second as 1000.
      mapping->HK_rect_from_view(&r);
      mapping->HK_unwarp_rect(&r);
    }
    // A mapping that flips an axis swaps the corners, so they are sorted: y values of 8 and 2
    // become a minimum of 2 and a maximum of 8.
    extent = KOT_Rectangle{{std::fmin(r.first.x, r.second.x), std::fmin(r.first.y, r.second.y)},
                           {std::fmax(r.first.x, r.second.x), std::fmax(r.first.y, r.second.y)}};
  }
  // The limits are stored even in an autoscaler that is off, unlike in the call with explicit
  // limits.
  if (HK_Axis_Autoscaler *x = template_autoscaler(g->x_axis)) {
    x->set_HK_data_minimum(extent.minimum.x);
    x->set_HK_data_maximum(extent.maximum.x);
  }
  if (HK_Axis_Autoscaler *y = template_autoscaler(g->y_axis)) {
    y->set_HK_data_minimum(extent.minimum.y);
    y->set_HK_data_maximum(extent.maximum.y);
  }
  return 1;
}

uint8_t HK_Single_Coordinate_Graph_Template::HK_autoscale() {
  if (!HK_set_data_range_from_data()) return 0;
  // The graph needs no null test here, because the data range was set only if a graph with a data
  // layer was found.
  HK_Single_Coordinate_Graph *g = get_HK_single_coordinate_graph();
  const bool x_changed = template_autoscale_axis(g->x_axis);
  const bool y_changed = template_autoscale_axis(g->y_axis);
  // A result of 0 can therefore mean that there was no data or that neither range changed; in both
  // cases the refresh is skipped.
  if (!x_changed && !y_changed) return 0;
  HK_refresh_graph_after_autoscale();
  return 1;
}

extern "C" void HK_single_coordinate_graph_template_class_setup(int32_t phase) {
  // Phases other than 1 do nothing.
  if (phase != 1) return;
  HK_Single_Coordinate_Graph_Template::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Template, HK_Graph_Template, {}, {})

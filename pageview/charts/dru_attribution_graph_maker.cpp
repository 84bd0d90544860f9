/*
 * Draws a chart of returns and allocations for a fund and its comparables by moving graphics that
 * a template already contains. DRU_read_request fills the value and flag arrays,
 * DRU_find_template_graphics locates four named graphics in the graph's foreground, and
 * DRU_fill_data writes points and rectangles into them. DRU_render runs the last two in that order
 * and then autoscales. The graphics are borrowed from the view, while the arrays and names are
 * owned here. A missing graphic is reported and skipped rather than stopping the chart.
 */
#include "pageview/charts/dru_attribution_graph_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_bar_chart_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cstring>

namespace {

KOF_Double_Array *dru_attribution_doubles(uint32_t capacity) {
  return static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(capacity));
}

KOF_Unsigned_Array *dru_attribution_unsigneds(uint32_t capacity) {
  return static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(capacity));
}

// The new array is retained before the old one is released, so setting the array already held does
// not free it. Null is ignored because the reading, filling and ending steps use the arrays
// without checking them.
template <class T>
void dru_attribution_replace(T *&slot, T *value) {
  if (!value) return;  // the maker always has its arrays
  value->KOF_retain();
  ZQ_RELEASE(slot);
  slot = value;
}

// A null text leaves the slot empty, and dru_attribution_named answers null for an empty name.
void dru_attribution_set_name(KOF_Widestring *&slot, const char *text) {
  ZQ_RELEASE(slot);
  if (text) slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

KOT_Graphic_Master *dru_attribution_named(KOT_Graphic_Master *layer, KOF_Widestring *name) {
  // A missing layer, name or name part, or a graphic of another type, gives null, so the caller
  // can look up several names in a row and check the results afterwards.
  if (!layer || !name || !layer->get_KOT_name_part()) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_name_part()->HK_graphic_named(name));
}

// The graphic's children, in list order.
HK_Graphic_List *dru_attribution_children(KOT_Graphic_Master *graphic) {
  return graphic ? HK_graphic_list_of(graphic->source_part) : nullptr;
}

void dru_attribution_refresh(KOT_Graphic_Master *graphic) {
  if (!graphic) return;
  // The source comes first: the draw part pulls its data from it and would otherwise show the
  // previous geometry.
  if (graphic->source_part) graphic->source_part->HK_update_geometry();
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// A rectangle-like graphic shown over the frame, or hidden.
void dru_attribution_place(KOT_Graphic_Master *graphic, bool shown, KOT_Rectangle frame) {
  if (!graphic) return;
  if (graphic->draw_part) graphic->draw_part->set_KOT_does_draw(shown ? 1 : 0);
  // A hidden graphic keeps its old frame, which does no harm while it is not drawn; it gets a new
  // one when next shown.
  if (!shown) return;
  if (graphic->source_part) {
    graphic->source_part->HK_set_frame(frame);
    graphic->source_part->HK_update_geometry();
  }
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// The callers work out a frame even for graphics they are about to hide, so an index past the end
// has to give a value, 0, instead of reading beyond the array.
double dru_attribution_value(KOF_Double_Array *values, uint32_t index) {
  return values && index < values->length ? values->elements[index] : 0;
}

// Just the value 1 switches a period on; other values, or an index past the end, count as off.
bool dru_attribution_flag(KOF_Unsigned_Array *flags, uint32_t index) {
  return flags && index < flags->length && flags->elements[index] == 1;
}

// Has to happen before DRU_render calls HK_autoscale, or the axis would be fitted to the data.
void dru_attribution_fixed_scale(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  if (HK_Axis_Autoscaler *autoscaler = draw ? draw->get_HK_axis_autoscaler() : nullptr) autoscaler->set_HK_autoscale_mode(0);
}

KOT_Graphic_Master *dru_attribution_axis_at(KOF_Object_Array *axes, uint32_t index) {
  return axes && index < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[index]) : nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Attribution_Graph_Maker, DRU_Data_Graph_Image_Maker, {}, {})

DRU_Attribution_Graph_Maker::~DRU_Attribution_Graph_Maker() {
  ZQ_RELEASE(fund_returns);
  ZQ_RELEASE(comparable_return_bands);
  ZQ_RELEASE(fund_allocations);
  ZQ_RELEASE(comparable_allocations);
  ZQ_RELEASE(fund_flags);
  ZQ_RELEASE(comparable_flags);
  for (KOF_Widestring *name :
       {graph_name, fund_return_name, comparable_return_name, fund_allocation_name, comparable_allocation_name})
    if (name) name->KOF_release();
}

DRU_Attribution_Graph_Maker *DRU_Attribution_Graph_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  default_template_name->KOF_copy_characters_length(DRU_ATTRIBUTION_TEMPLATE, uint32_t(std::strlen(DRU_ATTRIBUTION_TEMPLATE)));
  attributes_file_name->KOF_copy_characters_length(DRU_ATTRIBUTION_ATTRIBUTES,
                                                   uint32_t(std::strlen(DRU_ATTRIBUTION_ATTRIBUTES)));
  if (!fund_returns) fund_returns = dru_attribution_doubles(DRU_ATTRIBUTION_RETURN_PERIODS);
  // The bands of all periods lie in one flat array, one group of DRU_ATTRIBUTION_BAND_VALUES
  // numbers after another.
  if (!comparable_return_bands)
    comparable_return_bands = dru_attribution_doubles(DRU_ATTRIBUTION_RETURN_PERIODS * DRU_ATTRIBUTION_BAND_VALUES);
  if (!fund_allocations) fund_allocations = dru_attribution_doubles(DRU_ATTRIBUTION_ALLOCATION_PERIODS);
  if (!comparable_allocations) comparable_allocations = dru_attribution_doubles(DRU_ATTRIBUTION_ALLOCATION_PERIODS);
  if (!fund_flags) fund_flags = dru_attribution_unsigneds(DRU_ATTRIBUTION_RETURN_PERIODS);
  if (!comparable_flags) comparable_flags = dru_attribution_unsigneds(DRU_ATTRIBUTION_RETURN_PERIODS);
  fund_return_graphic = comparable_return_graphic = fund_allocation_graphic = comparable_allocation_graphic = nullptr;
  return this;
}

void DRU_Attribution_Graph_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  // Without a view there is nothing to search, so the names are cleared and a lookup finds
  // nothing.
  const bool shown = view != nullptr;
  dru_attribution_set_name(graph_name, shown ? "DRU_graph" : nullptr);
  dru_attribution_set_name(comparable_return_name, shown ? "comparable_return" : nullptr);
  dru_attribution_set_name(fund_return_name, shown ? "fund_return" : nullptr);
  dru_attribution_set_name(fund_allocation_name, shown ? "fund_allocation" : nullptr);
  dru_attribution_set_name(comparable_allocation_name, shown ? "comparable_allocation" : nullptr);
}

uint32_t DRU_Attribution_Graph_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // Emptied first because the loops below append; a second request would otherwise add its values
  // behind the old ones.
  for (KOF_Double_Array *values : {fund_returns, comparable_return_bands, fund_allocations, comparable_allocations})
    values->set_KOF_length(0);
  fund_flags->set_KOF_length(0);
  comparable_flags->set_KOF_length(0);
  for (uint32_t i = 0; i < DRU_ATTRIBUTION_RETURN_PERIODS; ++i) {
    KOF_double_array_append(fund_returns, 70.0 + 22.0 * i);
    // The five band values rise around e. Period 0 has e = 45 and gives 15, 35, 45, 55, 70; period
    // 1 has e = 60 and gives 30, 50, 60, 70, 85. DRU_fill_data steps by
    // DRU_ATTRIBUTION_BAND_VALUES, so that constant must match the number appended here.
    const double e = 45.0 + 15.0 * i;
    for (double band : {e - 30, e - 10, e, e + 10, e + 25}) KOF_double_array_append(comparable_return_bands, band);
    KOF_unsigned_array_append(fund_flags, 1);
    KOF_unsigned_array_append(comparable_flags, 1);
  }
  // Allocations get no flags of their own; the bars use the return flags of the same index. The
  // fund's values run 10, 13, 16 and the comparables' 10, 14, 18.
  for (uint32_t i = 0; i < DRU_ATTRIBUTION_ALLOCATION_PERIODS; ++i) {
    KOF_double_array_append(fund_allocations, 10.0 + 3.0 * i);
    KOF_double_array_append(comparable_allocations, 10.0 + 4.0 * i);
  }
  return 2;
}

void DRU_Attribution_Graph_Maker::DRU_find_template_graphics() {
  // A graph already set means the lookup has been done, so a repeated call changes nothing.
  if (get_DRU_graph() || !view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  KOT_Graphic_Master *found = dru_attribution_named(root, graph_name);
  // Cleared before the checks, so that an early return leaves no pointer into an earlier template;
  // DRU_fill_data skips null graphics.
  fund_return_graphic = comparable_return_graphic = fund_allocation_graphic = comparable_allocation_graphic = nullptr;
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(found);
  auto *graph = dynamic_cast<HK_Graph *>(found);
  // The name alone is not enough: the graphic must have both expected types and the graph
  // container kind, since the code below calls graph methods on it.
  if (!kinds || !graph || kinds->get_HK_container_kind() != DRU_CONTAINER_KIND_GRAPH) {
    DRU_report_maker_error(this, "DRU_graph not a graph group type.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  // Set once the checks have passed, so a graph that is present has the right type, and a failed
  // lookup can be tried again. Graphics found missing further down do not undo it.
  set_DRU_graph(found);
  // The first x axis and the second y axis keep the template's ranges.
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph)) {
    dru_attribution_fixed_scale(dru_attribution_axis_at(multiple->get_HK_x_axes(), 0));
    dru_attribution_fixed_scale(dru_attribution_axis_at(multiple->get_HK_y_axes(), 1));
  } else if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) {
    dru_attribution_fixed_scale(single->get_HK_x_axis());
  }
  // The four graphics are searched for in the graph's data foreground, not in the root layer where
  // the graph itself was found.
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  fund_return_graphic = dru_attribution_named(foreground, fund_return_name);
  comparable_return_graphic = dru_attribution_named(foreground, comparable_return_name);
  fund_allocation_graphic = dru_attribution_named(foreground, fund_allocation_name);
  comparable_allocation_graphic = dru_attribution_named(foreground, comparable_allocation_name);
  // One report at most: the first missing graphic in this order is named, even if others are
  // missing too.
  const char *missing = !comparable_return_graphic ? "Comparable return graphic not found."
                        : !fund_return_graphic     ? "Fund return graphic not found."
                        : !fund_allocation_graphic ? "Fund allocation graphic not found."
                        : !comparable_allocation_graphic ? "Comparable allocation graphic not found."
                                                         : nullptr;
  if (missing) DRU_report_maker_error(this, missing, DRU_REPORT_SEVERE_ERROR);
}

// Each period takes one unit on the x axis. Period 1 has its comparable return ranges from 1.1 to
// 1.3 with the fund's point centred at 1.2, the comparable allocation bar from 1.5 to 1.7 and the
// fund's bar from 1.7 to 1.9. Changing one offset can make neighbours overlap.
void DRU_Attribution_Graph_Maker::DRU_fill_data() {
  if (fund_return_graphic) {
    auto *source = dynamic_cast<HK_Polygon_Source *>(fund_return_graphic->source_part);
    if (KOG_Point_Array *points = source ? source->get_HK_points() : nullptr) {
      points->KOF_remove_all_elements();
      // A period that is switched off adds no point. With flags 1, 0, 1 the points lie at 0.2 and
      // 2.2, with none between them.
      for (uint32_t i = 0; i < fund_returns->length; ++i)
        if (dru_attribution_flag(fund_flags, i)) KOG_point_array_append(points, KOG_Point{i + 0.2, fund_returns->elements[i]});
    }
    dru_attribution_refresh(fund_return_graphic);
  }
  if (HK_Graphic_List *periods = dru_attribution_children(comparable_return_graphic)) {
    // The template decides how many periods can be shown: values beyond its graphics are not
    // drawn, and graphics beyond the values are hidden.
    for (uint32_t j = 0; j < periods->get_HK_graphic_count(); ++j) {
      KOT_Graphic_Master *period = periods->HK_graphic_at_index(j);
      HK_Graphic_List *ranges = dru_attribution_children(period);
      // Each range spans two neighbouring values, b and b + 1, so five values make four ranges.
      // With five per period, period 1 starts at b = 5, and the sample values give 30 to 50, 50 to
      // 60, 60 to 70 and 70 to 85.
      uint32_t b = DRU_ATTRIBUTION_BAND_VALUES * j;
      for (uint32_t k = 0; ranges && k < DRU_ATTRIBUTION_BAND_RANGES && k < ranges->get_HK_graphic_count(); ++k, ++b) {
        // A period past the sample's values stays hidden.
        const bool shown = dru_attribution_flag(comparable_flags, j) && b + 1 < comparable_return_bands->length;
        dru_attribution_place(ranges->HK_graphic_at_index(k), shown,
                              KOT_Rectangle{{j + 0.1, dru_attribution_value(comparable_return_bands, b)},
                                            {j + 0.3, dru_attribution_value(comparable_return_bands, b + 1)}});
      }
      // Refreshing goes from the inside out, ranges, then period, then the whole graphic, so a
      // group is updated after its members have changed.
      dru_attribution_refresh(period);
    }
    dru_attribution_refresh(comparable_return_graphic);
  }
  if (HK_Graphic_List *bars = dru_attribution_children(fund_allocation_graphic)) {
    // Bars stand on 0 and reach up to the value. One needs both its flag and a value: an
    // allocation period past the end of the flags stays hidden.
    for (uint32_t i = 0; i < bars->get_HK_graphic_count(); ++i)
      dru_attribution_place(bars->HK_graphic_at_index(i), dru_attribution_flag(fund_flags, i) && i < fund_allocations->length,
                            KOT_Rectangle{{i + 0.7, 0}, {i + 0.9, dru_attribution_value(fund_allocations, i)}});
    dru_attribution_refresh(fund_allocation_graphic);
  }
  if (HK_Graphic_List *bars = dru_attribution_children(comparable_allocation_graphic)) {
    for (uint32_t i = 0; i < bars->get_HK_graphic_count(); ++i)
      dru_attribution_place(bars->HK_graphic_at_index(i),
                            dru_attribution_flag(comparable_flags, i) && i < comparable_allocations->length,
                            KOT_Rectangle{{i + 0.5, 0}, {i + 0.7, dru_attribution_value(comparable_allocations, i)}});
    dru_attribution_refresh(comparable_allocation_graphic);
  }
}

void DRU_Attribution_Graph_Maker::DRU_render() {
  if (view) {
    // A view that is already loaded is kept and shown at the requested size; choosing and loading
    // a template happens just when there is none.
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_choose_template();
    DRU_load_template_named(template_name);
    // Loading may already have set the graph, so the search runs when it is still missing.
    if (!get_DRU_graph()) DRU_find_template_graphics();
  }
  DRU_fill_data();
  // Drawn after the loading, lookup and filling, as the lookup is where this maker reports its
  // errors.
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  // Comes last so that the scaling axes see the new data. Without a graph there is nothing to
  // scale.
  if (HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr) graph_template->HK_autoscale();
}

void DRU_Attribution_Graph_Maker::DRU_end_request() {
  // The arrays are emptied but kept, so the next request can fill them without creating new ones.
  for (KOF_Double_Array *values : {fund_returns, comparable_return_bands, fund_allocations, comparable_allocations})
    values->set_KOF_length(0);
  fund_flags->set_KOF_length(0);
  comparable_flags->set_KOF_length(0);
  // The pointers are borrowed from the template's graphics, so they are dropped before the base
  // class ends the request.
  fund_return_graphic = comparable_return_graphic = fund_allocation_graphic = comparable_allocation_graphic = nullptr;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// This and the setters below share the caller's array instead of copying it, so emptying it at the
// end of the request empties it for the caller too. DRU_read_request overwrites the contents with
// its own values; a list meant to be drawn has to be set after that and before DRU_render.
void DRU_Attribution_Graph_Maker::set_DRU_fund_returns(KOF_Double_Array *list) { dru_attribution_replace(fund_returns, list); }
void DRU_Attribution_Graph_Maker::set_DRU_comparable_return_bands(KOF_Double_Array *list) {
  dru_attribution_replace(comparable_return_bands, list);
}
void DRU_Attribution_Graph_Maker::set_DRU_fund_allocations(KOF_Double_Array *list) {
  dru_attribution_replace(fund_allocations, list);
}
void DRU_Attribution_Graph_Maker::set_DRU_comparable_allocations(KOF_Double_Array *list) {
  dru_attribution_replace(comparable_allocations, list);
}
void DRU_Attribution_Graph_Maker::set_DRU_fund_flags(KOF_Unsigned_Array *list) { dru_attribution_replace(fund_flags, list); }
void DRU_Attribution_Graph_Maker::set_DRU_comparable_flags(KOF_Unsigned_Array *list) {
  dru_attribution_replace(comparable_flags, list);
}

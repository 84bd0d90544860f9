/*
 * Turns a zoom request into data ranges for the two axes and hands them to the graph's template,
 * which autoscales. The shared state is the home rectangle, kept in linearised coordinates: a
 * factor is applied to it there, and the result is converted to data values just before the
 * template is called. Zooming to a list takes its view bounds into the same linearised coordinates
 * first, so both routes end in the same conversion. A new home is read back from the axes after
 * they have changed, so that order matters.
 */
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

namespace {

// The table is built on the first call, under call_once, so concurrent first callers get the same
// finished table.
KOF_String_List *graph_magnifier_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_placeholder_table(); });
  return keys;
}

HK_Coordinate_Mapping *graph_magnifier_mapping(HK_Single_Coordinate_Graph *graph) {
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  return draw ? draw->get_HK_data_coordinate() : nullptr;
}

// The linearised rectangle in data values (log axes back from their
// logarithms), as the two corners' ordered bounds.
KOT_Rectangle graph_magnifier_to_data(HK_Coordinate_Mapping *mapping, KOT_Rectangle r) {
  // Without a mapping the values pass through unchanged. With base-10 logarithms, a linearised
  // range of 0 to 3 comes back as 1 to 1000. Sorting the corners afterwards means callers may give
  // them in either order.
  KOG_Rect k = {{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
  if (mapping) mapping->HK_unwarp_rect(&k);
  return KOT_Rectangle{{std::fmin(k.first.x, k.second.x), std::fmin(k.first.y, k.second.y)},
                       {std::fmax(k.first.x, k.second.x), std::fmax(k.first.y, k.second.y)}};
}

}  // namespace

HK_Single_Coordinate_Graph_Magnifier *HK_Single_Coordinate_Graph_Magnifier::KOF_init() {
  return init_HK_with_owner(nullptr);
}

HK_Single_Coordinate_Graph_Magnifier *HK_Single_Coordinate_Graph_Magnifier::init_HK_with_owner(ZQ_Root *owner_object) {
  graph_magnifier_keys();
  if (!HK_Magnification::init_HK_with_owner(owner_object)) return nullptr;
  // Set after the base's initialisation, so this value is the one that stands on return.
  magnification_kind = HK_MAGNIFICATION_KIND_GRAPH;
  return this;
}

ZQ_Root *HK_Single_Coordinate_Graph_Magnifier::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  ZQ_Root *graph = c ? c->get_KOT_owner() : nullptr;
  // The coder's owner may be a part of the graph, not the graph itself. The part's master is then
  // taken, because get_HK_graph starts from the owner.
  if (auto *part = dynamic_cast<KOT_Edit_Object *>(graph)) graph = part->get_KOT_master();
  if (!init_HK_with_owner(graph)) return nullptr;
  return KOF_decode_with_coder(coder);
}

HK_Single_Coordinate_Graph *HK_Single_Coordinate_Graph_Magnifier::get_HK_graph() const {
  return HK_single_coordinate_graph_of(owner);
}

// For a home range of 0 to 10 the centre is 5 and the half size 5: factor 2 gives 2.5 to 7.5 and
// factor 0.5 gives -5 to 15. The factor must not be 0; HK_set_magnification_remember refuses such
// values before calling this.
KOT_Rectangle HK_Single_Coordinate_Graph_Magnifier::HK_magnified_rect(double m) {
  const KOT_Rectangle &home = unmagnified_rect;
  const double cx = (home.minimum.x + home.maximum.x) / 2, cy = (home.minimum.y + home.maximum.y) / 2;
  const double hx = (home.maximum.x - home.minimum.x) / 2, hy = (home.maximum.y - home.minimum.y) / 2;
  return KOT_Rectangle{{cx - hx / m, cy - hy / m}, {cx + hx / m, cy + hy / m}};
}

void HK_Single_Coordinate_Graph_Magnifier::HK_reset_magnification() {
  HK_Single_Coordinate_Graph *graph = get_HK_graph();
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  // Both axes must supply a range. If either cannot, the old home rectangle stays, while the
  // base's reset below still runs.
  if (graph && HK_axis_value_range_of(graph->x_axis, &x0, &x1) && HK_axis_value_range_of(graph->y_axis, &y0, &y1)) {
    ZQ_Ref<KOG_Point_Array> corners((new KOG_Point_Array)->KOF_init_with_capacity(4));
    // The corners are warped in place and boxed again, so the home rectangle is ordered whichever
    // way the mapping runs.
    corners->KOG_set_to_box_corners(KOG_Rect{{x0, y1}, {x1, y0}});
    if (HK_Coordinate_Mapping *mapping = graph_magnifier_mapping(graph))
      mapping->HK_warp_data_points_into(corners.get(), corners.get());
    KOG_Rect box = {};
    corners->KOG_bounding_box(&box);
    unmagnified_rect = KOT_Rectangle{{box.first.x, box.first.y}, {box.second.x, box.second.y}};
  }
  HK_Magnification::HK_reset_magnification();
}

void HK_Single_Coordinate_Graph_Magnifier::HK_set_magnification_remember(double m, uint8_t remember) {
  // Written as a negated comparison so that NaN is refused too; a test for m <= 0 would let it
  // through.
  if (!(m > 0)) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_set_magnification:recording:"), this,
        KOF_note("Check that magnification > 0 at the UI controller level."));
    return;
  }
  // The factor and its history are stored even when no template is found below.
  factor = m;
  if (remember) KOF_double_array_append(history, m);
  HK_Single_Coordinate_Graph *graph = get_HK_graph();
  auto *graph_template = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template) : nullptr;
  if (!graph_template) return;
  // The range is computed from the home rectangle, not from the range now shown, so factors
  // replace each other: 2 followed by 4 shows a quarter of home, not an eighth.
  const KOT_Rectangle r = graph_magnifier_to_data(graph_magnifier_mapping(graph), HK_magnified_rect(m));
  graph_template->HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(r.minimum.x, r.maximum.x, r.minimum.y,
                                                                      r.maximum.y);
}

void HK_Single_Coordinate_Graph_Magnifier::HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t reset) {
  HK_Single_Coordinate_Graph *graph = get_HK_graph();
  auto *graph_template = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template) : nullptr;
  if (!graph_template) return;
  const KOT_Rectangle r = graph_magnifier_to_data(graph_magnifier_mapping(graph), rectangle);
  graph_template->HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(r.minimum.x, r.maximum.x, r.minimum.y,
                                                                      r.maximum.y);
  // The reset comes last because it reads the axes' ranges: the new home is what the axes ended up
  // with, which may differ from the rectangle asked for if an autoscaler is off or picks other
  // limits.
  if (reset) HK_reset_magnification();
}

void HK_Single_Coordinate_Graph_Magnifier::magnify_to_list(HK_Graphic_List *list) {
  if (!list) return;
  // The bounds are recomputed before their validity is read, since the graphics may have changed
  // since they were last gathered.
  list->HK_recompute_bounds();
  if (!list->get_HK_union_bounds_valid() || list->get_HK_graphic_count() == 0) return;
  // The list's bounds are view rectangles: into the linearised values.
  const KOT_Rectangle frame = list->get_HK_union_frame_rect();
  KOG_Rect r = {{frame.minimum.x, frame.minimum.y}, {frame.maximum.x, frame.maximum.y}};
  // This yields linearised values, not data values; HK_magnify_to_rect_remember takes the
  // logarithms back and orders the corners.
  if (HK_Coordinate_Mapping *mapping = graph_magnifier_mapping(get_HK_graph())) mapping->HK_view_rect_to_data(&r);
  HK_magnify_to_rect_remember(KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}}, 1);
}

void HK_Single_Coordinate_Graph_Magnifier::HK_magnify_to_selection() {
  HK_Single_Coordinate_Graph *graph = get_HK_graph();
  // A magnified_graphic that is set takes precedence over the data foreground layer, here and in
  // HK_magnify_to_content. With neither, the list is null and nothing happens.
  KOT_Graphic_Master *layer = magnified_graphic ? magnified_graphic : (graph ? graph->data_foreground_layer : nullptr);
  magnify_to_list(layer ? HK_graphic_list_of(layer->edit_part) : nullptr);
}

void HK_Single_Coordinate_Graph_Magnifier::HK_magnify_to_content() {
  HK_Single_Coordinate_Graph *graph = get_HK_graph();
  KOT_Graphic_Master *layer = magnified_graphic ? magnified_graphic : (graph ? graph->data_foreground_layer : nullptr);
  magnify_to_list(layer ? HK_graphic_list_of(layer->draw_part) : nullptr);
}

KOF_String_List *HK_Single_Coordinate_Graph_Magnifier::get_KOF_key_table() { return graph_magnifier_keys(); }

extern "C" void HK_single_coordinate_graph_magnifier_class_setup(int32_t phase) {
  if (phase != 1) return;
  graph_magnifier_keys();
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Magnifier, HK_Magnification, {}, {})

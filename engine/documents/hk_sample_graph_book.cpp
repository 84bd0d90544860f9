/*
 * Draws three function graphs on one layer, a damped wave on linear axes, a power law on log-log
 * axes and a rose in polar coordinates, and writes the page out as a document. The graphs share a
 * path: assemble with fonts and frame, add a sampled curve to the data layer, autoscale to it,
 * adjust titles or radius ticks, then let the graph's draw part pull the result. That order
 * matters, since the scaling needs the curve and the radius ticks need the scaled range. The
 * writer changes the run mode for the duration and restores it.
 */
#include "engine/documents/hk_sample_graph_book.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_polar_axis_kinds.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <string>

namespace {

// Turns the polar curve's degrees into the radians std::cos takes.
constexpr double k_sample_graph_pi = 3.14159265358979323846;

// The page's fonts: from the shared user facility's pool (a book made
// headless has no facility of its own to take them from).
KOT_Font_Cover *sample_graph_cover() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility ? facility->get_KOT_font_cover() : nullptr;
}

// Null when there is no font cover, so the graph title is then given a null font.
KOT_Font *sample_graph_font(float size) {
  KOT_Font_Cover *cover = sample_graph_cover();
  return cover ? cover->KOT_font_named_utf8_size("Helvetica", size) : nullptr;
}

// Sets the fonts of tick labels, axis titles and graph title, passing over whatever the graph
// lacks. It runs while the graph is being made, before sample_graph_title puts in the texts.
void sample_graph_fonts(HK_Single_Coordinate_Graph *graph) {
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
      formatter->set_HK_label_font(sample_graph_cover() ? sample_graph_cover()->get_KOT_default_font() : nullptr);
      formatter->HK_restyle_tick_labels();
    }
    KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
    // The axis titles take the pool's large font, as axes shown on a page
    // of a document do.
    if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
      source->set_HK_font(sample_graph_cover() ? sample_graph_cover()->get_KOT_large_font() : nullptr);
  }
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
    source->set_HK_font(sample_graph_font(18));
}

// Only the graph title may be left out: null clears it, as the log-log graph does. The two axis
// texts are used without a check. The polar graph does not come through here.
void sample_graph_title(HK_Single_Coordinate_Graph_Template *graph_template, const char *x, const char *y,
                        const char *title) {
  ZQ_Ref<KOF_Widestring> x_text((new KOF_Widestring)->KOF_init_from_utf8(x));
  ZQ_Ref<KOF_Widestring> y_text((new KOF_Widestring)->KOF_init_from_utf8(y));
  graph_template->set_HK_x_axis_title(x_text.get());
  graph_template->set_HK_y_axis_title(y_text.get());
  if (title) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    graph_template->set_HK_graph_title(text.get());
  } else {
    graph_template->set_HK_graph_title(nullptr);
  }
}

// A function curve of `count` points (x, f(x)) in the graph's data
// foreground layer, stroked in the colour.
template <class F>
void sample_graph_curve(HK_Single_Coordinate_Graph *graph, uint32_t count, double x0, double x1, F f, float red,
                        float green, float blue) {
  // The curve becomes a child of the graph's data layer, not of the page's layer. Without that
  // layer or a new function graphic the graph simply stays without a curve.
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  if (!layer) return;
  KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!curve) return;
  auto *source = dynamic_cast<HK_Function_Source *>(curve->source_part);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(curve->draw_part);
  auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part);
  // The curve takes over the layer's coordinate mapping, so its points, given in axis values, are
  // placed as the layer's contents are. This is done before the draw part pulls its data.
  if (draw && layer_draw) draw->coordinate_mapping = layer_draw->coordinate_mapping;
  if (curve->edit_part) curve->edit_part->does_draw_through_edit_part = 0;
  if (source && source->get_HK_points()) {
    KOG_Point_Array *points = source->get_HK_points();
    // Drops whatever points the new function came with, so the curve holds just the samples
    // appended below.
    points->count = 0;
    for (uint32_t i = 0; i < count; ++i) {
      // Both ends are included: 5 points over 0 to 10 fall on 0, 2.5, 5, 7.5 and 10. The count has
      // to be at least 2, since 1 would make the divisor 0; the page fill raises smaller counts,
      // and its other curves use 200 and 361. The product is formed in double, so the division is
      // not an integer one.
      const double x = x0 + (x1 - x0) * i / (count - 1);
      points->KOG_append_point(KOG_Point{x, f(x)});
    }
  }
  if (draw && draw->attributes) {
    draw->attributes->line_width = 1.5f;
    if (draw->attributes->stroke_color)
      draw->attributes->stroke_color->color = KOT_Color_Record{0, red, green, blue, 1, 0, 0, -1};
  }
  // The source part works out its geometry from the new points first; the draw part pulls from the
  // source and so comes second.
  if (curve->source_part) curve->source_part->HK_update_geometry();
  if (curve->draw_part) curve->draw_part->HK_pull_source_data();
  // A separate index over the data layer, because the curve is that layer's child; the graphs
  // themselves are registered in the page layer's index.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(curve);
}

// The radius labels of a polar graph lie along a line of one radius: a
// tick every quarter of the range leaves room between them, and the axis
// title goes below the circle and its angle labels, clear of the curve.
constexpr double k_sample_graph_radius_ticks = 4;
// Added to half the circle's height: a circle 200 high puts the title 112 from the radius line.
constexpr float k_sample_graph_radius_title_gap = 12;

// Finds the radius axis by the class of its draw part, whether it is the x or the y axis, and
// leaves other axes alone. It must follow the autoscale, because ticks and increment are derived
// from the axis range in force at the time of the call.
void sample_graph_legible_radius(HK_Single_Coordinate_Graph *graph) {
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    auto *draw = dynamic_cast<HK_Radius_Axis_Draw *>(HK_axis_draw_of(axis));
    HK_Axis_Source *source = HK_axis_source_of(axis);
    if (!draw || !source) continue;
    const double span = source->get_HK_axis_maximum() - source->get_HK_axis_minimum();
    // Written as a negation so that a NaN span is skipped too, along with an empty or reversed
    // range.
    if (!(span > 0)) continue;
    source->set_HK_first_tick(source->get_HK_axis_minimum());
    source->set_HK_last_tick(source->get_HK_axis_maximum());
    // With a range of 0 to 1 the increment is 0.25, which puts ticks at 0, 0.25, 0.5, 0.75 and 1.
    source->set_HK_tick_increment(span / k_sample_graph_radius_ticks);
    // Below the radius line by the circle's half height and the angle
    // labels' room.
    const KOT_Rectangle circle = HK_reference_rect_of(draw);
    draw->set_HK_axis_title_gap(float((circle.maximum.y - circle.minimum.y) / 2) + k_sample_graph_radius_title_gap);
    axis->draw_part->HK_pull_source_data();
  }
}

// Makes an empty graph of the given kind, with fonts, frame and registration done, ready for its
// curve. On a null answer the page fill leaves out that graph and goes on with the next.
HK_Single_Coordinate_Graph *sample_graph_make(KOT_Graphic_Master *layer, HK_Simple_Content_Index *index, uint32_t kind,
                                              KOT_Rectangle frame, uint8_t titled) {
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(titled);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(
      assembler->HK_assemble_graph_of_kind_parent(kind, layer));
  if (!graph) return nullptr;
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  sample_graph_fonts(graph);
  graph->source_part->HK_set_frame(frame);
  index->HK_register_graphic(graph);
  return graph;
}

}  // namespace

// Gives point i of the linear graph's curve without building a graph. With a count of 201, point
// 50 has x = 10 * 50 / 200 = 2.5 and y = exp(-0.625) * sin(5), about -0.513. A count of 0 or 1
// gives (0, 0). y is computed from the stored x, so both pointers must be valid. The formula and
// the range of 10 appear again in the page fill and must be changed together.
void HK_sample_graph_curve_point(uint32_t i, uint32_t count, double *x, double *y) {
  *x = count > 1 ? 10.0 * i / (count - 1) : 0;
  *y = std::exp(-0.25 * *x) * std::sin(2 * *x);
}

void HK_fill_sample_graph_page(KOT_Graphic_Master *layer, uint32_t count) {
  // Keeps the divisor count - 1 in the sampling above zero. The count applies to the linear graph
  // only.
  if (count < 2) count = 2;
  if (!layer) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The linear graph: a damped wave over 0 to 10.
  if (HK_Single_Coordinate_Graph *graph =
          sample_graph_make(layer, index.get(), HK_GRAPH_KIND_LINEAR, {{108, 460}, {540, 700}}, 1)) {
    // The cast is unchecked, here and for the two graphs below: it relies on the assembler giving
    // these kinds a template of this class.
    auto *graph_template = static_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template);
    // The same points as HK_sample_graph_curve_point.
    sample_graph_curve(graph, count, 0, 10, [](double x) { return std::exp(-0.25 * x) * std::sin(2 * x); }, 0.8f,
                       0.1f, 0.1f);
    // Comes after the curve, whose points set the range, and before the final pull, which hands
    // the scaled state to the draw part.
    graph_template->HK_autoscale();
    sample_graph_title(graph_template, "Time (s)", "Amplitude", "Sample Graph");
    graph->draw_part->HK_pull_source_data();
  }
  // The log-log graph: a power law over three decades.
  if (HK_Single_Coordinate_Graph *graph =
          sample_graph_make(layer, index.get(), HK_GRAPH_KIND_LOG_LOG, {{90, 110}, {290, 330}}, 0)) {
    auto *graph_template = static_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template);
    // Starts at 1 because a log axis cannot show 0. The values run from 2 to about 63,246. Samples
    // are evenly spaced in x, about 5 apart, so the lowest decade gets just two of them; this does
    // not show, since a power law is a straight line on log-log axes.
    sample_graph_curve(graph, 200, 1, 1000, [](double x) { return 2 * std::pow(x, 1.5); }, 0.1f, 0.3f, 0.8f);
    graph_template->HK_autoscale();
    sample_graph_title(graph_template, "Frequency", "Power", nullptr);
    graph->draw_part->HK_pull_source_data();
  }
  // The polar graph: a rose of radius up to 1 (angles in degrees).
  if (HK_Single_Coordinate_Graph *graph =
          sample_graph_make(layer, index.get(), HK_GRAPH_KIND_POLAR, {{350, 110}, {550, 310}}, 0)) {
    auto *graph_template = static_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template);
    // 361 points over 0 to 360 give one per degree and close the curve on its start. The absolute
    // value keeps the radius from going negative: cos(3a) is -1 at 60 degrees, drawn as radius 1.
    // The rose thus has six petals, peaking at 0, 60, 120 and so on, and touching 0 at 30, 90 and
    // so on.
    sample_graph_curve(graph, 361, 0, 360,
                       [](double a) { return std::fabs(std::cos(3 * a * k_sample_graph_pi / 180)); }, 0.1f, 0.6f,
                       0.2f);
    graph_template->HK_autoscale();
    // Takes the place of the title step of the other two graphs, and needs the range the autoscale
    // has just set.
    sample_graph_legible_radius(graph);
    graph->draw_part->HK_pull_source_data();
  }
  // Runs once, after the graphs are in the layer; a layer of another class skips it.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

uint8_t HK_write_sample_graph_book(KOF_String *path) {
  return HK_write_sample_graph_book_with_points(path, HK_SAMPLE_GRAPH_CURVE_POINTS);
}

uint8_t HK_write_sample_graph_book_with_points(KOF_String *path, uint32_t count) {
  // Turned away before the font pool or run mode is touched, and without a console line.
  if (!path || path->length == 0) return 0;
  HK_ensure_font_pool();
  // Saved so that both exits below can put it back; the document is made, filled and written in
  // mode 1. Code added in between must not return without restoring it.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = [](const std::string &line) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
  };
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample graph book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  // A document whose page layer cannot be reached passes null, and the fill then draws nothing.
  HK_fill_sample_graph_page(
      page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr, count);
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  // The result is kept so that the run mode can be restored before a failure is reported and the
  // value returned.
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample graph book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}

/*
 * Computes two curves over one hour, draws them as a strip chart and writes the page as a book.
 * The fill function assembles the graph, adds one curve per Y coordinate through
 * strip_chart_curve, autoscales, and then sets the titles. The order counts: curves go into a
 * layer the graph brings along, autoscaling needs the curves, and fonts are applied a second time
 * once the title is shown. The writer wraps this in a new document and a temporary run mode.
 */
#include "engine/documents/hk_sample_strip_chart_book.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_object_array.h"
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

// Seconds from the first point to the last, in the same unit as the start time.
constexpr double k_strip_chart_span = 3600.0;

// Answers null when there is no shared facility; strip_chart_fonts then hands on null fonts
// instead of stopping.
KOT_Font_Cover *strip_chart_cover() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility ? facility->get_KOT_font_cover() : nullptr;
}

// A null list, an index past the end and an element that is not a graphic all answer null.
KOT_Graphic_Master *strip_chart_axis(KOF_Object_Array *axes, uint32_t i) {
  return axes && i < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}

// The pool's default font for the tick labels, its large font for the
// axis titles, 18 points for the graph's title.
void strip_chart_fonts(HK_Multiple_Coordinate_Graph *graph) {
  KOT_Font_Cover *cover = strip_chart_cover();
  // Either list may be null; the inner loop's condition then skips it.
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; axes && i < axes->length; ++i) {
      HK_Axis_Draw *draw = HK_axis_draw_of(strip_chart_axis(axes, i));
      if (!draw) continue;
      if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
        // The font is set before the restyle, which would otherwise run with the old one.
        formatter->set_HK_label_font(cover ? cover->get_KOT_default_font() : nullptr);
        formatter->HK_restyle_tick_labels();
      }
      KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
      if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
        source->set_HK_font(cover ? cover->get_KOT_large_font() : nullptr);
    }
  // The graph's own title hangs on the template, not on an axis. While the template has no title
  // graphic this step does nothing, so the font has to be applied again later.
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
    source->set_HK_font(cover ? cover->KOT_font_named_utf8_size("Helvetica", 18) : nullptr);
}

// A function curve on coordinate `coordinate` of the data foreground
// layer, stroked in the colour.
void strip_chart_curve(HK_Multiple_Coordinate_Graph *graph, uint32_t coordinate, uint32_t count, bool pressure,
                       float red, float green, float blue) {
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  auto *layer_draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr;
  if (!layer_draw) return;
  const uint32_t saved = layer_draw->current_subcoordinate_index;
  // The curve is made while the layer's current coordinate is the wanted one, which ties it to
  // that Y axis. The old index is put back straight after, ahead of the null test, so that a
  // failed creation leaves the layer as it was found.
  layer_draw->set_HK_current_subcoordinate_index(coordinate);
  KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  layer_draw->set_HK_current_subcoordinate_index(saved);
  if (!curve) return;
  if (curve->edit_part) curve->edit_part->does_draw_through_edit_part = 0;
  auto *source = dynamic_cast<HK_Function_Source *>(curve->source_part);
  if (KOG_Point_Array *points = source ? source->get_HK_points() : nullptr) {
    // Drops points the new function may start with, so that the first one appended is point 0.
    points->count = 0;
    for (uint32_t i = 0; i < count; ++i) {
      double t = 0, temperature = 0, hpa = 0;
      // The sampler fills all three values and each curve uses one of the two readings, so both
      // curves share exactly the same times.
      HK_sample_strip_chart_point(i, count, &t, &temperature, &hpa);
      points->KOG_append_point(KOG_Point{t, pressure ? hpa : temperature});
    }
  }
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(curve->draw_part);
  if (draw && draw->attributes) {
    draw->attributes->line_width = 1.5f;
    if (draw->attributes->stroke_color)
      draw->attributes->stroke_color->color = KOT_Color_Record{0, red, green, blue, 1, 0, 0, -1};
  }
  // The source works out its geometry from the new points before the draw part pulls from it.
  curve->source_part->HK_update_geometry();
  curve->draw_part->HK_pull_source_data();
  // The curve goes into the index of the graph's data layer, while the graph itself is registered
  // with the page layer.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(curve);
}

// Replaces the text held in `out`, so a pointer taken from it earlier should not be used after the
// call.
void strip_chart_text(const char *text, ZQ_Ref<KOF_Widestring> &out) {
  out.reset((new KOF_Widestring)->KOF_init_from_utf8(text));
}

}  // namespace

void HK_sample_strip_chart_point(uint32_t i, uint32_t count, double *time, double *temperature, double *pressure) {
  // The fraction runs from 0 at the first point to 1 at the last; a count of 0 or 1 gives 0
  // instead of dividing by zero. For i = 1 of 5, f is 0.25: the time is 900 seconds after the
  // start, the temperature 20 + 5 sin(pi) = 20, and the pressure 1000 + 2.5 - 0 = 1002.5.
  const double f = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
  *time = HK_SAMPLE_STRIP_CHART_START + f * k_strip_chart_span;
  *temperature = 20 + 5 * std::sin(2 * 3.14159265358979323846 * 2 * f);
  *pressure = 1000 + 40 * f * f - 15 * std::cos(2 * 3.14159265358979323846 * 3 * f);
}

void HK_fill_sample_strip_chart_page(KOT_Graphic_Master *layer, uint32_t count) {
  // Two points are the least that span the hour, at fractions 0 and 1.
  if (count < 2) count = 2;
  if (!layer) return;
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(
      assembler->HK_assemble_graph_variant_parent(HK_MULTIPLE_GRAPH_STRIP_CHART, layer));
  // Covers both a failed assembly and a graph of another type; the layer gets no curves or titles
  // then.
  if (!graph) return;
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  strip_chart_fonts(graph);
  // The frame is 372 by 280 points. On the 612-point page it leaves 108 points on the left and 132
  // on the right, room for the Y axes on both sides.
  graph->source_part->HK_set_frame({{108, 400}, {480, 680}});
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graph);
  auto *graph_template = static_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->graph_template);
  // Coordinate 0 is the temperature and 1 the pressure. The Y axis titles below use the same
  // indexes, so the two have to change together.
  strip_chart_curve(graph, 0, count, false, 0.8f, 0.1f, 0.1f);
  strip_chart_curve(graph, 1, count, true, 0.1f, 0.3f, 0.8f);
  // Runs after both curves are in, so that the ranges can take in their points.
  graph_template->HK_autoscale();
  ZQ_Ref<KOF_Widestring> text;
  strip_chart_text("Time", text);
  graph_template->HK_set_x_axis_title_at(text.get(), 0);
  strip_chart_text("Temperature (C)", text);
  graph_template->HK_set_y_axis_title_at(text.get(), 0);
  strip_chart_text("Pressure (hPa)", text);
  graph_template->HK_set_y_axis_title_at(text.get(), 1);
  strip_chart_text("Sample Strip Chart", text);
  graph_template->HK_show_title();
  // Repeated because the title graphic may not have existed at the first call, which passes over a
  // missing one. The title's text is set after this, on a label that already has its font.
  strip_chart_fonts(graph);
  graph_template->set_HK_graph_title(text.get());
  graph->draw_part->HK_pull_source_data();
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

uint8_t HK_write_sample_strip_chart_book(KOF_String *path, uint32_t count) {
  if (!path || path->length == 0) return 0;
  const int32_t saved_mode = KOT_run_mode();
  // The mode stays at 1 until the document is written; each exit from here on has to restore the
  // saved mode.
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = [](const std::string &line) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
  };
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample strip chart book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  // The count goes through unchecked because the fill function raises anything below 2 to 2.
  HK_fill_sample_strip_chart_page(
      page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr, count);
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  // Restored before the result is looked at, so success and failure both leave the old mode
  // behind.
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample strip chart book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}

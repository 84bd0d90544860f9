/*
 * Builds a five-row table edit and hangs a data table, two bar graphs and a pie with its legend on
 * one layer, then writes such a page out as a document. The table edit is the shared source: both
 * bar listings and the pie are bound to it, while the legend reads from the pie. The order
 * therefore runs from table to graphs to pie to legend, with the layer's part lists rebuilt last.
 * The writer wraps this in a changed run mode, which it puts back before it returns.
 */
#include "engine/documents/hk_sample_charts_book.h"

#include "engine/parts/hk_class_information.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// Both fields are text, numbers included, because the cells are entered through the table's
// edit-string call.
struct Sample_Charts_Row {
  const char *region;
  const char *amount;
};
// The amounts add up to 90, so South with 30 is a third of the whole and the largest pie wedge.
constexpr Sample_Charts_Row k_sample_charts_rows[] = {
    {"North", "12.5"}, {"South", "30"}, {"East", "22"}, {"West", "8"}, {"Central", "17.5"}};

// Answers null when there is no shared facility. The callers test for that and then set a null
// font.
KOT_Font_Cover *sample_charts_cover() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility ? facility->get_KOT_font_cover() : nullptr;
}

// Assembles an untitled linear graph as a child of the layer, gives its axes their fonts, sets its
// frame and registers it in the caller's index. Null when the assembler answers nothing or a
// graphic of another class.
HK_Single_Coordinate_Graph *sample_charts_graph(KOT_Graphic_Master *layer, HK_Simple_Content_Index *index,
                                                KOT_Rectangle frame) {
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(0);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(
      assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_LINEAR, layer));
  if (!graph) return nullptr;
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    // The font is set before the restyle, so the restyle runs with the new font in the formatter.
    if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
      formatter->set_HK_label_font(sample_charts_cover() ? sample_charts_cover()->get_KOT_default_font() : nullptr);
      formatter->HK_restyle_tick_labels();
    }
    KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
    if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
      source->set_HK_font(sample_charts_cover() ? sample_charts_cover()->get_KOT_default_font() : nullptr);
  }
  graph->source_part->HK_set_frame(frame);
  index->HK_register_graphic(graph);
  return graph;
}

// A bar chart of the table in the graph's data layer, bound and arranged.
void sample_charts_bars(HK_Single_Coordinate_Graph *graph, HK_Table_Edit *table, uint32_t orientation) {
  // A null graph is accepted, so the page can pass the result of sample_charts_graph straight in;
  // that chart is then left out and the rest of the page goes on.
  if (!graph) return;
  ZQ_Ref<HK_Bar_Chart_Listing> listing(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  listing->set_HK_bar_orientation(orientation);
  // Column 0 holds the regions and column 1 the amounts, the same numbering the page fill uses for
  // its cells.
  listing->set_HK_x_column(0);
  listing->set_HK_amplitude_column(1);
  listing->set_HK_label_type(HK_CHART_LABEL_ROW);
  // Half of the bar's width: 0.3 gives bars 0.6 wide, which leaves gaps of 0.4 when bars stand one
  // unit apart.
  listing->set_HK_bar_half_width(0.3);
  listing->HK_build_in_layer_values_colors(graph->data_foreground_layer, nullptr, nullptr);
  listing->set_HK_listed_table(table);
  // First of two arrangements: the bars must stand in the data layer before the autoscale below
  // can fit the axes to them.
  listing->HK_arrange();
  if (auto *graph_template = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template)) {
    graph_template->HK_autoscale();
    // The value axis starts at 0 so the bars show their whole length.
    KOT_Graphic_Master *value_axis = orientation == HK_BAR_VERTICAL ? graph->y_axis : graph->x_axis;
    // Only a minimum above 0 is moved, so a range that already reaches 0 or below keeps its
    // autoscaled start. A minimum of 5, for example, becomes 0, and the first tick moves with it
    // so that the ticks begin at the new end of the axis.
    if (HK_Axis_Source *source = HK_axis_source_of(value_axis); source && source->get_HK_axis_minimum() > 0) {
      source->set_HK_axis_minimum(0);
      source->set_HK_first_tick(0);
    }
    if (KOT_Graphic_Master *title = graph_template->get_HK_title_graphic())
      if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part))
        source->set_HK_font(sample_charts_cover() ? sample_charts_cover()->get_KOT_large_font() : nullptr);
  }
  // Arranged again because the axis ranges may have changed since the first pass; the graph's draw
  // part takes over the result afterwards.
  listing->HK_arrange();
  graph->draw_part->HK_pull_source_data();
}

}  // namespace

HK_Table_Edit *HK_fill_sample_charts_page(KOT_Graphic_Master *layer) {
  if (!layer) return nullptr;
  ZQ_Ref<HK_Table_Edit> edit(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // Counts the rows while filling and ends at 5, the row count handed to the data table below.
  uint32_t row = 0;
  for (const Sample_Charts_Row &r : k_sample_charts_rows) {
    text->KOF_set_from_utf8(r.region);
    // The index takes the column first, then the row: South goes to (0, 1) and its 30 to (1, 1).
    edit->HK_replace_element_at_with_edit_string(HK_table_index(0, row), text.get());
    text->KOF_set_from_utf8(r.amount);
    edit->HK_replace_element_at_with_edit_string(HK_table_index(1, row), text.get());
    ++row;
  }
  text->KOF_set_from_utf8("Region");
  edit->HK_replace_column_title_at_index_with(0, text.get());
  text->KOF_set_from_utf8("Amount");
  edit->HK_replace_column_title_at_index_with(1, text.get());
  text->KOF_set_from_utf8("Sales");
  edit->set_HK_table_name(text.get());
  edit->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_TEXT);
  edit->HK_set_edit_type_of_column(1, HK_TABLE_EDIT_COLUMN_NUMBER);
  edit->set_HK_table_identifier(0x51);
  // The table kind puts its row-number column (as wide as the cell
  // prototype, 110) to the left of the frame and the title row above it:
  // the frame leaves room for both on the page.
  HK_sample_data_table_for(layer, edit.get(), row, 2, {{125, 610}, {125 + 170, 730}});

  // One index over the page's layer serves both graphs and the legend group.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // Frames are given as minimum and maximum corners: this one is 230 wide and 270 high, and starts
  // 45 to the right of the table's frame, which ends at 295.
  sample_charts_bars(sample_charts_graph(layer, index.get(), {{340, 470}, {570, 740}}), edit.get(), HK_BAR_VERTICAL);
  sample_charts_bars(sample_charts_graph(layer, index.get(), {{80, 70}, {300, 360}}), edit.get(), HK_BAR_HORIZONTAL);

  // The pie: labels with their values, the largest wedge moved out.
  ZQ_Ref<HK_Pie_Chart_Listing> pie(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  pie->set_HK_amplitude_column(1);
  pie->set_HK_label_column(0);
  pie->set_HK_label_type(HK_CHART_LABEL_VALUE);
  pie->set_HK_offsets_maximum(1);
  pie->set_HK_color_source(1);
  pie->HK_build_in_layer_values_colors_in_rect(layer, nullptr, nullptr, {{350, 110}, {500, 260}});
  pie->set_HK_listed_table(edit.get());
  pie->HK_arrange();
  // The rename is only staged when no operation stands in the edit, so one already set there is
  // not overwritten.
  if (edit->get_HK_table_operation() == 0) {
    // The title label follows the table's name when the table reports a rename.
    edit->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
    pie->HK_update_listing();
    // Back to the 0 found above, so the edit does not go on reporting a rename.
    edit->set_HK_table_operation(0);
  }
  // The pie's legend: a circle in each wedge's colour and the region.
  if (KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer)) {
    // A group that came without a widget takes the layer's, before it is registered and filled.
    if (!group->widget) group->widget = layer->widget;
    index->HK_register_graphic(group);
    ZQ_Ref<HK_Table_Listing> legend(static_cast<HK_Table_Listing *>((new HK_Table_Listing)->KOF_init()));
    // Group and listing are tied both ways: the listing has the group as its master, and the
    // group's source part has the listing as its arranger.
    legend->set_KOT_master(group);
    legend->KOF_retain();  // the source part holds its arranger
    group->source_part->set_KOT_arranger(legend.get());
    HK_layout_legend_columns(group->source_part, 4);
    // The legend ends at y 95 and the pie's square starts at 110, so the two stay apart although
    // they overlap in x between 470 and 500.
    if (group->bounds_part) group->bounds_part->bounds.reference = {{470, 20}, {570, 95}};
    legend->set_HK_label_column(0);
    // The legend follows the pie, not the table, so the pie has to be bound and arranged before
    // this point.
    legend->set_HK_source_listing(pie.get());
    legend->HK_arrange();
  }
  // Done last, when the table, graphs, pie and legend are in the layer; a layer of another class
  // skips it.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return edit.get();
}

// A null or empty path answers 0 at once, before the font pool or the run mode is touched, and
// prints nothing.
uint8_t HK_write_sample_charts_book(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  HK_ensure_font_pool();
  // The run mode is state outside this function: it is 1 while the document is made, filled and
  // written, and both exits below restore the saved value. A new early return has to do the same.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = [](const std::string &line) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
  };
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample chart book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  // Without a view master or page layer the fill receives null and returns without drawing.
  HK_fill_sample_charts_page(page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr);
  // The page was filled through its parts, so the document is told of the change here, ahead of
  // the write.
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample chart book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}

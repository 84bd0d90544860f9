#include "pageview/charts/dru_chart_template_books.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/rp_start.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_attribution_graph_maker.h"
#include "pageview/charts/dru_calendar_image_maker.h"
#include "pageview/charts/dru_date_graph_maker.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/charts/dru_sun_times.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/charts/dru_depth_chart_makers.h"
#include "pageview/charts/dru_pie_chart_maker.h"
#include "pageview/charts/dru_point_map_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

const char *const DRU_COLOR_TABLE_BOOK_NAMES[DRU_COLOR_TABLE_BOOK_COUNT] = {
    "DRU_color_table",      "DRUT_line_color_table", "DRUT_area_color_table", "DRUT_scatter_color_table",
    "DRUT_date_color_table", "DRUT_point_map_color_table", "DRUT_bar_color_table", "DRUT_column_color_table",
    "DRUT_pie_color_table"};
uint32_t DRU_alternate_color(uint32_t index) {
  const uint32_t packed = DRU_BUILT_IN_COLORS[index % DRU_BUILT_IN_COLOR_COUNT];
  // Red, green and blue at five eighths.
  uint32_t out = packed & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= (((packed >> shift) & 0xFFu) * 5 / 8) << shift;
  return out;
}

const char *const DRU_ATTRIBUTES_FILE_NAMES[DRU_ATTRIBUTES_FILE_COUNT] = {
    "DRUT_Line_Graph_attributes", "DRUT_Area_Graph_attributes", "DRUT_Scatter_Graph_attributes",
    "DRUT_Stock_Chart_attributes", "DRUT_Point_Map_Chart_attributes", "DRUT_Pie_Chart_attributes"};

namespace {

// The graph's frame: inset from the page as the default linear graph is
// (60 left, 50 bottom, 30 right, 30 top), and resized with the page.
constexpr KOT_Rectangle k_template_graph_frame = {
    {60, 50}, {double(DRU_TEMPLATE_PAGE_WIDTH) - 30, double(DRU_TEMPLATE_PAGE_HEIGHT) - 30}};
// The date graphs' frame: as the others but 80 below, so that the date
// axis's slanted labels stand inside the page.
constexpr KOT_Rectangle k_template_date_graph_frame = {
    {60, 80}, {double(DRU_TEMPLATE_PAGE_WIDTH) - 30, double(DRU_TEMPLATE_PAGE_HEIGHT) - 30}};
// The graphs of two y axes keep as much room at the right, for the second
// axis's labels and title, as at the left for the first's.
constexpr double k_template_second_axis_inset = 60;
constexpr KOT_Rectangle k_template_two_axis_graph_frame = {
    {60, 50}, {double(DRU_TEMPLATE_PAGE_WIDTH) - k_template_second_axis_inset, double(DRU_TEMPLATE_PAGE_HEIGHT) - 30}};
constexpr KOT_Rectangle k_template_two_axis_date_graph_frame = {
    {60, 80}, {double(DRU_TEMPLATE_PAGE_WIDTH) - k_template_second_axis_inset, double(DRU_TEMPLATE_PAGE_HEIGHT) - 30}};
// The polar and radius-log graphs' frame: their circle fits its shorter
// side, and their title stands above the circle's top labels, so it keeps
// more room above than below.
constexpr KOT_Rectangle k_template_polar_graph_frame = {
    {60, 40}, {double(DRU_TEMPLATE_PAGE_WIDTH) - 30, double(DRU_TEMPLATE_PAGE_HEIGHT) - 60}};
// The perspective graphs' frame: a square in the middle of the page, so that
// the projected box, its tick labels and axis titles stand inside the page
// at any of the views the observer angles give.
constexpr KOT_Rectangle k_template_perspective_frame = {
    {double(DRU_TEMPLATE_PAGE_WIDTH) / 2 - 150, double(DRU_TEMPLATE_PAGE_HEIGHT) / 2 - 160},
    {double(DRU_TEMPLATE_PAGE_WIDTH) / 2 + 150, double(DRU_TEMPLATE_PAGE_HEIGHT) / 2 + 140}};
// Labels above the graph: the start date at the left (kept at the top),
// the pie's title across the page (kept at the top, as wide as the page).
constexpr KOT_Rectangle k_template_start_date_frame = {
    {8, double(DRU_TEMPLATE_PAGE_HEIGHT) - 24}, {160, double(DRU_TEMPLATE_PAGE_HEIGHT) - 8}};
constexpr KOT_Rectangle k_template_title_frame = {
    {60, double(DRU_TEMPLATE_PAGE_HEIGHT) - 28}, {double(DRU_TEMPLATE_PAGE_WIDTH) - 30, double(DRU_TEMPLATE_PAGE_HEIGHT) - 8}};
// Auto-resize flags by byte: minimum x margin, width, maximum x margin,
// minimum y margin, height, maximum y margin.
constexpr uint64_t k_template_top_label_resize_flags = 0x01000000ull;
constexpr uint64_t k_template_title_resize_flags = 0x01000100ull;
// The pie's group: the same insets as the graphs, resized with the page.
constexpr KOT_Rectangle k_template_pie_frame = k_template_graph_frame;
constexpr uint64_t k_template_graph_resize_flags = 0x100000100ull;  // flexible width and height

// The single-coordinate graph kind of each graph type below two-axis mode.
constexpr uint32_t k_template_graph_kinds[DRU_TWO_AXIS_GRAPH_TYPE] = {
    HK_GRAPH_KIND_LINEAR, HK_GRAPH_KIND_Y_LOG, HK_GRAPH_KIND_X_LOG, HK_GRAPH_KIND_LOG_LOG,
    HK_GRAPH_KIND_DATE,   HK_GRAPH_KIND_POLAR, HK_GRAPH_KIND_R_LOG};

enum Series_Style : uint32_t { SERIES_LINE, SERIES_AREA, SERIES_SCATTER, SERIES_NONE };

struct Book_Family {
  const char *const *names;
  Series_Style style;
};

void books_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
}

HK_Graphic_Attributes *books_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

KOT_Color_Record books_color_record(uint32_t packed) {
  auto byte = [packed](int shift) { return float((packed >> shift) & 0xFF) / 255.0f; };
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, byte(0), byte(8), byte(16), byte(24), 0, 0, -1};
}

void books_name(KOT_Graphic_Master *graphic, const char *name) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(name));
  if (graphic && graphic->name_part) graphic->name_part->set_KOT_widget_name(text.get());
}

// Tick labels in the pool's default font, axis titles and the graph title
// in its large one.
void books_fonts(HK_Single_Coordinate_Graph *graph) {
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  if (!graph || !cover) return;
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
      formatter->set_HK_label_font(cover->get_KOT_default_font());
      formatter->HK_restyle_tick_labels();
    }
    KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
    if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
      source->set_HK_font(cover->get_KOT_large_font());
  }
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
    source->set_HK_font(cover->get_KOT_large_font());
}

// The series prototype of the line and area books: a function graphic
// stroked in view points, or filled to its base line without a stroke. The
// scatter books hold none: the maker's own scatter graphic with its marker
// serves.
void books_add_prototype(HK_Graph *graph, Series_Style style) {
  KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  if (!layer || style == SERIES_SCATTER || style == SERIES_NONE) return;
  KOT_Graphic_Master *prototype = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!prototype) return;
  if (HK_Graphic_Attributes *attributes = books_attributes_of(prototype)) {
    if (style == SERIES_AREA) {
      if (auto *draw = dynamic_cast<HK_Function_Draw *>(prototype->draw_part)) draw->set_HK_representation_type(2);
      attributes->stroke_mode = 0;
      attributes->line_width = 0;
      attributes->fill_mode = HK_FILL_WINDING;
    } else {
      attributes->stroke_mode = 2;
      attributes->line_width = 1;
      attributes->line_join = 1;
      attributes->line_cap = 1;
    }
  }
  if (prototype->edit_part) prototype->edit_part->does_draw_through_edit_part = 0;
  books_name(prototype, "DRU_graphic_prototype");
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(prototype);  // the layer's list takes the new graphic
}

// The axis titles are the request's: none until it gives them.
void books_clear_axis_titles(HK_Graph_Template *graph_template) {
  ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init_from_utf8(""));
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template)) {
    single->set_HK_x_axis_title(none.get());
    single->set_HK_y_axis_title(none.get());
  } else if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph_template)) {
    multiple->HK_set_x_axis_title_at(none.get(), 0);
    multiple->HK_set_y_axis_title_at(none.get(), 0);
    multiple->HK_set_y_axis_title_at(none.get(), 1);
  }
}

KOT_Graphic_Master *books_make_graph(uint32_t type, KOT_Graphic_Master *layer) {
  if (type == DRU_TWO_AXIS_GRAPH_TYPE) {
    ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(1);
    return assembler->HK_assemble_graph_variant_parent(HK_MULTIPLE_GRAPH_MIXED, layer);
  }
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(1);
  return assembler->HK_assemble_graph_of_kind_parent(k_template_graph_kinds[type], layer);
}

// A new document of one page; its active layer through `layer`, its root
// layer (the background's layer first, then the active one) through `root`.
HK_Graphic_Document *books_new_document(KOT_Graphic_Master **layer, KOT_Graphic_Master **root = nullptr) {
  HK_Graphic_Document *document = HK_new_white_page_document(DRU_TEMPLATE_PAGE_WIDTH, DRU_TEMPLATE_PAGE_HEIGHT);
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (root) *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  return document;
}

uint8_t books_write(HK_Graphic_Document *document, const std::string &path) {
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  if (document->KOTN_write_document_to(target.get())) return 1;
  books_print("Template book could not be written at path: " + path + "\n");
  return 0;
}

// Additions of a family's books to the graph and its layer.
using Books_Extras = void (*)(HK_Graph *graph, KOT_Graphic_Master *layer);

uint8_t books_write_graph(const std::string &folder, const char *name, uint32_t type, Series_Style style,
                          KOT_Graphic_Master *(*make)(uint32_t, KOT_Graphic_Master *) = books_make_graph,
                          Books_Extras extras = nullptr, const KOT_Rectangle &frame = k_template_graph_frame) {
  KOT_Graphic_Master *layer = nullptr;
  ZQ_Ref<HK_Graphic_Document> document(books_new_document(&layer));
  auto *graph = layer ? dynamic_cast<HK_Graph *>(make(type, layer)) : nullptr;
  if (!graph) {
    books_print(std::string("Template book ") + name + " could not be made.\n");
    return 0;
  }
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  books_fonts(dynamic_cast<HK_Single_Coordinate_Graph *>(graph));
  const bool round = make == books_make_graph && type < DRU_TWO_AXIS_GRAPH_TYPE &&
                     (k_template_graph_kinds[type] == HK_GRAPH_KIND_POLAR || k_template_graph_kinds[type] == HK_GRAPH_KIND_R_LOG);
  graph->source_part->HK_set_frame(round ? k_template_polar_graph_frame : frame);
  if (graph->container_part) {
    graph->container_part->set_KOT_auto_resize_flags(k_template_graph_resize_flags);
    // A round graph's circle fits the shorter side of any frame: its frame
    // follows the page in both directions, so a tall image gets as wide a
    // circle as it has room for.
    if (round) graph->container_part->maintain_aspect_type = 0;
  }
  if (HK_Graph_Template *graph_template = graph->get_HK_graph_template()) {
    graph_template->HK_show_title();
    books_clear_axis_titles(graph_template);
  }
  books_add_prototype(graph, style);
  if (extras) extras(graph, layer);
  graph->draw_part->HK_pull_source_data();
  books_name(graph, "DRU_graph");
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graph);  // the layer keeps the assembler's reference
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return books_write(document.get(), folder + "/" + name + "." + DRU_TEMPLATE_EXTENSION);
}

// The date graph books: a date x axis (on the first coordinate of the
// two-axis book).
KOT_Graphic_Master *books_make_date_graph(uint32_t type, KOT_Graphic_Master *layer) {
  if (type == 1) {
    ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(1);
    return assembler->HK_assemble_graph_variant_parent(HK_MULTIPLE_GRAPH_DATE, layer);
  }
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(1);
  return assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_DATE, layer);
}

// A filled rectangle without a stroke (parented by `parent`, listed by the
// caller), its frame in the data units of the layer it is drawn in.
KOT_Graphic_Master *books_new_filled_rectangle(KOT_Graphic_Master *parent, KOT_Rectangle frame, uint32_t packed) {
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(parent);
  if (!box) return nullptr;
  if (box->bounds_part) box->bounds_part->bounds.reference = frame;
  if (box->source_part) {
    box->source_part->HK_set_frame(frame);
    box->source_part->HK_update_geometry();
  }
  if (HK_Graphic_Attributes *attributes = books_attributes_of(box)) {
    attributes->fill_mode = HK_FILL_WINDING;
    attributes->stroke_mode = 0;
    if (attributes->fill_color) HK_set_color_record(attributes->fill_color, books_color_record(packed));
  }
  if (box->edit_part) box->edit_part->does_draw_through_edit_part = 0;
  if (box->draw_part) box->draw_part->HK_pull_source_data();
  return box;
}

// A filled rectangle without a stroke, named, in the layer (whose list
// takes it).
KOT_Graphic_Master *books_add_box(KOT_Graphic_Master *layer, const char *name, KOT_Rectangle frame, uint32_t packed) {
  KOT_Graphic_Master *box = layer ? books_new_filled_rectangle(layer, frame, packed) : nullptr;
  if (!box) return nullptr;
  books_name(box, name);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(box);
  return box;
}

// An empty label in the default font, named, in the layer.
KOT_Graphic_Master *books_add_label(KOT_Graphic_Master *layer, const char *name, KOT_Rectangle frame,
                                    uint64_t resize_flags) {
  KOT_Graphic_Master *label = layer ? HK_Label::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
  if (!label) return nullptr;
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
    if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) source->set_HK_font(cover->get_KOT_default_font());
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
    source->HK_set_text(empty.get());
    source->HK_set_frame(frame);
    source->HK_update_geometry();
  }
  if (label->edit_part) label->edit_part->does_draw_through_edit_part = 0;
  if (label->container_part) label->container_part->set_KOT_auto_resize_flags(resize_flags);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  books_name(label, name);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(label);
  return label;
}

// The period graphic (a pale yellow box behind the data) and the start
// date label below the graph.
void books_add_date_extras(HK_Graph *graph, KOT_Graphic_Master *layer) {
  books_add_box(graph->get_HK_data_foreground_layer(), "DRU_period_graphic", KOT_Rectangle{{0, 0}, {1, 1}},
                DRU_PERIOD_GRAPHIC_COLOR);
  books_add_label(layer, "DRU_start_date_label", k_template_start_date_frame, k_template_top_label_resize_flags);
}

// A function graphic of the stock chart, stroked in view points, named;
// with a square marker of the half side given (none for 0).
KOT_Graphic_Master *books_add_stock_function(KOT_Graphic_Master *layer, const char *name, uint32_t packed,
                                             double marker_side) {
  KOT_Graphic_Master *graphic = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!graphic) return nullptr;
  if (HK_Graphic_Attributes *attributes = books_attributes_of(graphic)) {
    attributes->stroke_mode = 2;
    attributes->line_width = 1.5;
    if (attributes->stroke_color) HK_set_color_record(attributes->stroke_color, books_color_record(packed));
  }
  auto *draw = dynamic_cast<HK_Function_Draw *>(graphic->draw_part);
  if (draw && marker_side > 0) {
    draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
    HK_Point_List_Tag *tag = draw->get_HK_point_tag();
    KOT_Graphic_Master *marker = tag ? HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
    if (marker) {
      // Placed in view points: no data mapping.
      if (auto *marker_draw = dynamic_cast<HK_Graphic_Draw *>(marker->draw_part)) marker_draw->coordinate_mapping = nullptr;
      const KOT_Rectangle frame = {{-marker_side, -marker_side}, {marker_side, marker_side}};
      if (marker->bounds_part) marker->bounds_part->bounds.reference = frame;
      if (marker->source_part) {
        marker->source_part->HK_set_frame(frame);
        marker->source_part->HK_update_geometry();
      }
      if (HK_Graphic_Attributes *attributes = books_attributes_of(marker)) {
        attributes->fill_mode = HK_FILL_WINDING;
        attributes->stroke_mode = 0;
        if (attributes->fill_color) HK_set_color_record(attributes->fill_color, books_color_record(packed));
      }
      if (marker->draw_part) marker->draw_part->HK_pull_source_data();
      tag->set_HK_marker_graphic(marker);  // the tag takes the new marker over
    }
  }
  if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
  books_name(graphic, name);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graphic);
  return graphic;
}

// The stock chart: the band between low and high (pale grey, behind), the
// close line with square markers and the volume line on the second y axis;
// the start date label below the graph.
void books_add_stock_extras(HK_Graph *graph, KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  if (!foreground) return;
  KOT_Graphic_Master *band = HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(foreground);
  if (band) {
    if (HK_Graphic_Attributes *attributes = books_attributes_of(band)) {
      attributes->fill_mode = HK_FILL_WINDING;
      attributes->stroke_mode = 0;
      attributes->line_width = 1;
      if (attributes->fill_color) HK_set_color_record(attributes->fill_color, books_color_record(0xffd8d8d8u));
      if (attributes->stroke_color) HK_set_color_record(attributes->stroke_color, books_color_record(0xff909090u));
    }
    if (band->edit_part) band->edit_part->does_draw_through_edit_part = 0;
    books_name(band, "DRU_spread");
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
    index->HK_register_graphic(band);
  }
  books_add_stock_function(foreground, "DRU_close", 0xffb04010u, 2.5);
  if (KOT_Graphic_Master *volume = books_add_stock_function(foreground, "DRU_volume", 0xff2080f0u, 1.5))
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(volume->draw_part)) draw->set_HK_subcoordinate_index(1);
  books_add_label(layer, "DRU_start_date_label", k_template_start_date_frame, k_template_top_label_resize_flags);
}

// The point map books: a point map (its default grid and colour map)
// named "DRU_point_map" in the graph's data foreground layer.
void books_add_point_map(HK_Graph *graph, KOT_Graphic_Master *) {
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  ZQ_Root *made = foreground ? HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(
                                   HK_Point_Map::KOF_class_record(), 0, foreground)
                             : nullptr;
  KOT_Graphic_Master *map = HK_graphic_master_of(made);
  if (!map) {
    if (made) made->KOF_release();
    return;
  }
  if (map->edit_part) map->edit_part->does_draw_through_edit_part = 0;
  books_name(map, "DRU_point_map");
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  index->HK_register_graphic(map);
}

// The bar and column books: an empty simple group "DRU_group" in the
// graph's data foreground layer, where the bar listing makes the bars.
void books_add_bar_group(HK_Graph *graph, KOT_Graphic_Master *) {
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  KOT_Graphic_Master *group = foreground ? HK_Group::HK_class_information()->HK_new_graphic_with_parent(foreground)
                                         : nullptr;
  if (!group) return;
  if (group->edit_part) group->edit_part->does_draw_through_edit_part = 0;
  books_name(group, "DRU_group");
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  index->HK_register_graphic(group);
}

// The pie books: the plain group "DRU_graph" whose frame the pie fills
// (inset from the page as the graphs are) and the title label above it.
uint8_t books_write_pie(const std::string &folder, const char *name) {
  KOT_Graphic_Master *layer = nullptr;
  ZQ_Ref<HK_Graphic_Document> document(books_new_document(&layer));
  KOT_Graphic_Master *group = layer ? HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
  if (!group) {
    books_print(std::string("Template book ") + name + " could not be made.\n");
    return 0;
  }
  if (group->edit_part) group->edit_part->does_draw_through_edit_part = 0;
  // The group follows the page to the asked size when the book is shown;
  // the maker then measures its insets and lays the pie out itself.
  if (group->container_part) group->container_part->set_KOT_auto_resize_flags(k_template_graph_resize_flags);
  // An undrawn wedge gives the empty group its frame until the slices
  // come; the listing then makes the slices from it, as from any wedge the
  // template's designer left in the group.
  if (KOT_Graphic_Master *box = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer)) {
    if (box->bounds_part) box->bounds_part->bounds.reference = k_template_pie_frame;
    if (box->source_part) {
      box->source_part->HK_set_frame(k_template_pie_frame);
      if (auto *shape = dynamic_cast<HK_Shape_Source *>(box->source_part)) shape->HK_set_shape_rect(k_template_pie_frame);
      box->source_part->HK_update_geometry();
    }
    if (HK_Graphic_Attributes *attributes = books_attributes_of(box)) {
      attributes->fill_mode = HK_FILL_NONE;
      attributes->stroke_mode = 0;
    }
    if (box->draw_part) box->draw_part->HK_pull_source_data();
    HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
    if (children) children->HK_add_graphic(box);  // the group's list takes it
    else box->KOF_release();
  }
  if (group->source_part) group->source_part->HK_update_geometry();
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  books_name(group, "DRU_graph");
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(group);
  if (KOT_Graphic_Master *title = books_add_label(layer, "DRU_main_title_label", k_template_title_frame,
                                                  k_template_title_resize_flags))
    if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part))
      if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) source->set_HK_font(cover->get_KOT_large_font());
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return books_write(document.get(), folder + "/" + name + "." + DRU_TEMPLATE_EXTENSION);
}

// A colour table: the children of the first graphic of the page widget's
// root layer (the background's layer) give the table, in order, by their
// fill colours. The page's standard background is taken out of that layer:
// it is no entry of the table.
uint8_t books_write_color_table(const std::string &folder, const std::string &name, uint32_t (*color_at)(uint32_t)) {
  KOT_Graphic_Master *layer = nullptr, *root = nullptr;
  ZQ_Ref<HK_Graphic_Document> document(books_new_document(&layer, &root));
  HK_Graphic_List *top = root ? HK_graphic_list_of(root) : nullptr;
  auto *group = top && top->get_HK_graphic_count()
                    ? static_cast<KOT_Graphic_Master *>(top->get_HK_graphic_array()->elements[0])
                    : nullptr;
  HK_Graphic_List *children = group ? HK_graphic_list_of(group) : nullptr;
  if (!children) {
    books_print("Color table book " + name + " could not be made.\n");
    return 0;
  }
  children->HK_release_all_graphics();
  for (uint32_t i = 0; i < DRU_BUILT_IN_COLOR_COUNT; ++i) {
    KOT_Graphic_Master *swatch = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(group);
    if (!swatch) continue;
    const double left = 20 + 40.0 * i;
    const KOT_Rectangle frame = {{left, 400}, {left + 30, 430}};
    if (swatch->bounds_part) swatch->bounds_part->bounds.reference = frame;
    if (swatch->source_part) {
      swatch->source_part->HK_set_frame(frame);
      swatch->source_part->HK_update_geometry();
    }
    if (HK_Graphic_Attributes *attributes = books_attributes_of(swatch)) {
      attributes->fill_mode = HK_FILL_WINDING;
      attributes->stroke_mode = 0;
      if (attributes->fill_color) HK_set_color_record(attributes->fill_color, books_color_record(color_at(i)));
    }
    if (swatch->draw_part) swatch->draw_part->HK_pull_source_data();
    children->HK_add_graphic(swatch);  // the group's list takes the new swatch
  }
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(group)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return books_write(document.get(), folder + "/" + name + "." + DRU_TEMPLATE_EXTENSION);
}

// The makers' attributes: the default record (the last colour repeats).
uint8_t books_write_record(const std::string &folder, const char *name, ZQ_Root *record) {
  const std::string path = folder + "/" + name + "." + DRU_ATTRIBUTES_EXTENSION;
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  if (KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), record, target.get(), nullptr,
                                     KOT_encoding_options_record_for(KOT_ENCODING_TEXT)))
    return 1;
  books_print("Attributes definition could not be written at path: " + path + "\n");
  return 0;
}

uint8_t books_write_attributes(const std::string &folder, const char *name) {
  ZQ_Ref<DRU_Maker_Attributes> record(static_cast<DRU_Maker_Attributes *>((new DRU_Maker_Attributes)->KOF_init()));
  return books_write_record(folder, name, record.get());
}

// The date graph's record: the default place, its zone written only when
// it is not the default (the build machine's zone is no part of it).
uint8_t books_write_sun_times(const std::string &folder, const char *name) {
  ZQ_Ref<DRU_Sun_Times> record(static_cast<DRU_Sun_Times *>((new DRU_Sun_Times)->KOF_init()));
  record->set_DRU_time_zone(DRU_SUN_TIMES_DEFAULT_TIME_ZONE);
  return books_write_record(folder, name, record.get());
}

// ---- Calendar books ----

// A day cell: a group "a<n>" holding a white box "date_box" with a thin grey
// edge and the day's label "date_label" in its top left corner.
void books_add_calendar_cell(KOT_Graphic_Master *layer, uint32_t number, KOT_Rectangle frame, double label_side,
                             KOT_Font *font) {
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
  HK_Graphic_List *children = cell ? HK_graphic_list_of(cell->source_part) : nullptr;
  if (!children) {
    if (cell) cell->KOF_release();
    return;
  }
  if (cell->edit_part) cell->edit_part->does_draw_through_edit_part = 0;
  const KOT_Rectangle box_frame = {{frame.minimum.x + 0.5, frame.minimum.y + 0.5},
                                   {frame.maximum.x - 0.5, frame.maximum.y - 0.5}};
  if (KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer)) {
    if (box->bounds_part) box->bounds_part->bounds.reference = box_frame;
    if (box->source_part) {
      box->source_part->HK_set_frame(box_frame);
      box->source_part->HK_update_geometry();
    }
    if (HK_Graphic_Attributes *attributes = books_attributes_of(box)) {
      attributes->fill_mode = HK_FILL_WINDING;
      attributes->stroke_mode = 2;
      attributes->line_width = 0.5f;
      if (attributes->fill_color) HK_set_color_record(attributes->fill_color, books_color_record(0xffffffffu));
      if (attributes->stroke_color) HK_set_color_record(attributes->stroke_color, books_color_record(0xff909090u));
    }
    if (box->edit_part) box->edit_part->does_draw_through_edit_part = 0;
    if (box->draw_part) box->draw_part->HK_pull_source_data();
    books_name(box, "date_box");
    children->HK_add_graphic(box);  // the cell's list takes it
  }
  const KOT_Rectangle label_frame = {{frame.minimum.x + 2, frame.maximum.y - label_side},
                                     {frame.minimum.x + 2 + label_side * 1.6, frame.maximum.y - 1}};
  if (KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(layer)) {
    if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
      if (font) source->set_HK_font(font);
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(std::to_string(number).c_str()));
      source->HK_set_text(text.get());
      source->HK_set_frame(label_frame);
      source->HK_update_geometry();
    }
    if (label->edit_part) label->edit_part->does_draw_through_edit_part = 0;
    if (label->draw_part) label->draw_part->HK_pull_source_data();
    books_name(label, "date_label");
    children->HK_add_graphic(label);
  }
  if (cell->source_part) cell->source_part->HK_update_geometry();
  if (cell->draw_part) cell->draw_part->HK_pull_source_data();
  books_name(cell, ("a" + std::to_string(number)).c_str());
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(cell);
}

// A calendar sheet of the page size: the title "DRU_calendar_title" across
// the top, the weekday initials, then `cell_count` cells of seven columns
// (Sunday first) filling the rest of the page.
uint8_t books_write_calendar(const std::string &folder, const char *name, uint32_t width, uint32_t height,
                             uint32_t cell_count, bool small) {
  HK_Graphic_Document *made = HK_new_white_page_document(width, height);
  ZQ_Ref<HK_Graphic_Document> document(made);
  auto *view = made ? dynamic_cast<KOT_View_Master *>(made->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  if (!layer || !cover) {
    books_print(std::string("Template book ") + name + " could not be made.\n");
    return 0;
  }
  const double w = width, h = height;
  const double margin = small ? 4 : 36;
  const double title_height = small ? 20 : 40;
  const double header_height = small ? 12 : 22;
  const double grid_top = h - margin / 2 - title_height - header_height;
  const double grid_bottom = small ? 4 : 24;
  const uint32_t rows = (cell_count + DRU_CALENDAR_DAYS_PER_WEEK - 1) / DRU_CALENDAR_DAYS_PER_WEEK;
  const double cell_width = (w - 2 * margin) / DRU_CALENDAR_DAYS_PER_WEEK;
  const double cell_height = (grid_top - grid_bottom) / rows;
  if (KOT_Graphic_Master *title = books_add_label(
          layer, "DRU_calendar_title",
          KOT_Rectangle{{margin, h - margin / 2 - title_height}, {w - margin, h - margin / 2}}, 0))
    if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part))
      source->set_HK_font(small ? cover->get_KOT_default_font() : cover->get_KOT_large_font());
  const char *const initials[DRU_CALENDAR_DAYS_PER_WEEK] = {"S", "M", "T", "W", "T", "F", "S"};
  for (uint32_t day = 0; day < DRU_CALENDAR_DAYS_PER_WEEK; ++day) {
    const double left = margin + cell_width * day;
    const KOT_Rectangle frame = {{left + 2, grid_top + 1}, {left + cell_width - 2, grid_top + header_height - 1}};
    KOT_Graphic_Master *header =
        books_add_label(layer, ("DRU_weekday_" + std::to_string(day + 1)).c_str(), frame, 0);
    if (auto *source = header ? dynamic_cast<HK_Label_Source *>(header->source_part) : nullptr) {
      if (small) source->set_HK_font(cover->get_KOT_small_font());
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(initials[day]));
      source->HK_set_text(text.get());
      // The text set, the label goes back to its place.
      source->HK_set_frame(frame);
      source->HK_update_geometry();
      if (header->draw_part) header->draw_part->HK_pull_source_data();
    }
  }
  for (uint32_t i = 0; i < cell_count; ++i) {
    const double left = margin + cell_width * (i % DRU_CALENDAR_DAYS_PER_WEEK);
    const double top = grid_top - cell_height * (i / DRU_CALENDAR_DAYS_PER_WEEK);
    books_add_calendar_cell(layer, i + 1, KOT_Rectangle{{left, top - cell_height}, {left + cell_width, top}},
                            small ? cell_height - 2 : 16,
                            small ? cover->get_KOT_small_font() : cover->get_KOT_default_font());
  }
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return books_write(document.get(), folder + "/" + name + "." + DRU_TEMPLATE_EXTENSION);
}

// ---- Attribution book ----

// A named group holding the graphics given (the group's list takes them).
KOT_Graphic_Master *books_new_group(KOT_Graphic_Master *parent, const char *name,
                                    const std::vector<KOT_Graphic_Master *> &children) {
  KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(parent);
  HK_Graphic_List *list = group ? HK_graphic_list_of(group->source_part) : nullptr;
  for (KOT_Graphic_Master *child : children) {
    if (!child) continue;
    if (list)
      list->HK_add_graphic(child);
    else
      child->KOF_release();
  }
  if (!list) {
    if (group) group->KOF_release();
    return nullptr;
  }
  if (group->edit_part) group->edit_part->does_draw_through_edit_part = 0;
  if (group->source_part) group->source_part->HK_update_geometry();
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  if (name) books_name(group, name);
  return group;
}

// The attribution graph's marks in its data foreground layer: the fund's
// return line, a group of eleven periods of four comparable-return ranges,
// and the fund's and the comparables' allocation bars (ten each). The
// maker places them; here they only get their look.
void books_add_attribution_marks(HK_Graph *graph, KOT_Graphic_Master *) {
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  if (!foreground) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  const uint32_t range_colors[DRU_ATTRIBUTION_BAND_RANGES] = {0xffe0c0a0u, 0xffc09060u, 0xffa06030u, 0xff804010u};
  std::vector<KOT_Graphic_Master *> periods;
  for (uint32_t period = 0; period < DRU_ATTRIBUTION_RETURN_PERIODS; ++period) {
    std::vector<KOT_Graphic_Master *> ranges;
    for (uint32_t k = 0; k < DRU_ATTRIBUTION_BAND_RANGES; ++k)
      ranges.push_back(books_new_filled_rectangle(
          foreground, KOT_Rectangle{{period + 0.1, 10.0 * k}, {period + 0.3, 10.0 * k + 10}}, range_colors[k]));
    periods.push_back(books_new_group(foreground, nullptr, ranges));
  }
  if (KOT_Graphic_Master *group = books_new_group(foreground, "comparable_return", periods))
    index->HK_register_graphic(group);
  for (const auto &[name, packed, left] : {std::tuple<const char *, uint32_t, double>{"comparable_allocation", 0xfff0b060u, 0.5},
                                           std::tuple<const char *, uint32_t, double>{"fund_allocation", 0xff903010u, 0.7}}) {
    std::vector<KOT_Graphic_Master *> bars;
    for (uint32_t period = 0; period < DRU_ATTRIBUTION_ALLOCATION_PERIODS; ++period)
      bars.push_back(books_new_filled_rectangle(
          foreground, KOT_Rectangle{{period + left, 0}, {period + left + 0.2, 10}}, packed));
    if (KOT_Graphic_Master *group = books_new_group(foreground, name, bars)) index->HK_register_graphic(group);
  }
  KOT_Graphic_Master *line = HK_Function::HK_class_information()->HK_new_graphic_with_parent(foreground);
  if (!line) return;
  if (HK_Graphic_Attributes *attributes = books_attributes_of(line)) {
    attributes->stroke_mode = 2;
    attributes->line_width = 2;
    if (attributes->stroke_color) HK_set_color_record(attributes->stroke_color, books_color_record(0xff202080u));
  }
  if (line->edit_part) line->edit_part->does_draw_through_edit_part = 0;
  books_name(line, "fund_return");
  index->HK_register_graphic(line);
}

// ---- Perspective books ----

// A perspective graph "DRU_graph" filling the page as the other graphs do,
// its data graphic of the kind (3-D scatter, surface, volume) named
// "DRU_graphic_prototype", and the title label "DRU_main_title_label"
// above it.
uint8_t books_write_perspective(const std::string &folder, const char *name, uint32_t kind) {
  KOT_Graphic_Master *layer = nullptr;
  ZQ_Ref<HK_Graphic_Document> document(books_new_document(&layer));
  auto *graph = dynamic_cast<HK_Graph *>(RP_fill_sample_perspective_page_kind(layer, kind));
  HK_Graphic_List *data = graph ? HK_graphic_list_of(graph->get_HK_data_foreground_layer()) : nullptr;
  if (!graph || !data || !data->get_HK_graphic_count()) {
    books_print(std::string("Template book ") + name + " could not be made.\n");
    return 0;
  }
  graph->source_part->HK_set_frame(k_template_perspective_frame);
  if (graph->container_part) graph->container_part->set_KOT_auto_resize_flags(k_template_graph_resize_flags);
  if (HK_Graph_Template *graph_template = graph->get_HK_graph_template()) {
    ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init_from_utf8(""));
    graph_template->set_HK_graph_title(none.get());
  }
  books_name(data->HK_graphic_at_index(0), "DRU_graphic_prototype");
  graph->draw_part->HK_pull_source_data();
  books_name(graph, "DRU_graph");
  if (KOT_Graphic_Master *title = books_add_label(layer, "DRU_main_title_label", k_template_title_frame,
                                                  k_template_title_resize_flags))
    if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part))
      if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) source->set_HK_font(cover->get_KOT_large_font());
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return books_write(document.get(), folder + "/" + name + "." + DRU_TEMPLATE_EXTENSION);
}

}  // namespace

uint8_t DRU_write_chart_template_books(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  HK_ensure_font_pool();
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  uint8_t written = 1;
  const Book_Family families[] = {{DRU_LINE_TEMPLATE_NAMES, SERIES_LINE},
                                  {DRU_AREA_TEMPLATE_NAMES, SERIES_AREA},
                                  {DRU_SCATTER_TEMPLATE_NAMES, SERIES_SCATTER}};
  for (const Book_Family &family : families)
    for (uint32_t type = 0; type < DRU_LINE_TEMPLATE_COUNT; ++type)
      written &= books_write_graph(root, family.names[type], type, family.style, books_make_graph, nullptr,
                                   type == DRU_TWO_AXIS_GRAPH_TYPE ? k_template_two_axis_graph_frame
                                                                   : k_template_graph_frame);
  for (uint32_t type = 0; type < DRU_DATE_TEMPLATE_COUNT; ++type)
    written &= books_write_graph(root, DRU_DATE_TEMPLATE_NAMES[type], type, SERIES_LINE, books_make_date_graph,
                                 books_add_date_extras,
                                 type == 1 ? k_template_two_axis_date_graph_frame : k_template_date_graph_frame);
  written &= books_write_graph(root, "DRUT_Stock_Chart", 1, SERIES_NONE, books_make_date_graph, books_add_stock_extras,
                               k_template_date_graph_frame);
  for (uint32_t type = 0; type < DRU_POINT_MAP_TEMPLATE_COUNT; ++type)
    written &= books_write_graph(root, DRU_POINT_MAP_TEMPLATE_NAMES[type], type, SERIES_NONE, books_make_graph,
                                 books_add_point_map);
  for (const char *name : {"DRUT_Bar_Chart", "DRUT_Custom_Label_Bar_Chart", "DRUT_Column_Chart",
                           "DRUT_Custom_Label_Column_Chart"})
    written &= books_write_graph(root, name, 0, SERIES_NONE, books_make_graph, books_add_bar_group);
  for (const char *name : DRU_PIE_TEMPLATE_NAMES) written &= books_write_pie(root, name);
  for (const char *name : DRU_COLOR_TABLE_BOOK_NAMES) {
    written &= books_write_color_table(root, name, [](uint32_t i) { return DRU_BUILT_IN_COLORS[i]; });
    written &= books_write_color_table(root, std::string(name) + DRU_ALTERNATE_COLOR_TABLE_SUFFIX, &DRU_alternate_color);
  }
  written &= books_write_calendar(root, DRU_CALENDAR_FIVE_ROW_TEMPLATE, uint32_t(DRU_CALENDAR_LARGE_WIDTH),
                                  uint32_t(DRU_CALENDAR_LARGE_HEIGHT), 35, false);
  written &= books_write_calendar(root, DRU_CALENDAR_SIX_ROW_TEMPLATE, uint32_t(DRU_CALENDAR_LARGE_WIDTH),
                                  uint32_t(DRU_CALENDAR_LARGE_HEIGHT), DRU_CALENDAR_CELL_COUNT, false);
  written &= books_write_calendar(root, DRU_CALENDAR_SMALL_TEMPLATE, uint32_t(DRU_CALENDAR_SMALL_WIDTH),
                                  uint32_t(DRU_CALENDAR_SMALL_HEIGHT), DRU_CALENDAR_CELL_COUNT, true);
  written &= books_write_attributes(root, DRU_CALENDAR_ATTRIBUTES);
  written &= books_write_graph(root, DRU_ATTRIBUTION_TEMPLATE, DRU_TWO_AXIS_GRAPH_TYPE, SERIES_NONE, books_make_graph,
                               books_add_attribution_marks);
  written &= books_write_attributes(root, DRU_ATTRIBUTION_ATTRIBUTES);
  RP_start_library(1, uint32_t(KOT_run_mode()));
  const struct {
    const char *name, *attributes;
    uint32_t kind;
  } perspectives[] = {
      {DRU_PERSPECTIVE_SCATTER_TEMPLATE, "DRUT_Perspective_Scatter_Chart_attributes", RP_SAMPLE_SCATTER},
      {DRU_PERSPECTIVE_SURFACE_TEMPLATE, "DRUT_Perspective_Surface_Chart_attributes", RP_SAMPLE_SURFACE},
      {DRU_PERSPECTIVE_VOLUME_TEMPLATE, "DRUT_Perspective_Volume_Chart_attributes", RP_SAMPLE_VOLUME}};
  for (const auto &book : perspectives) {
    written &= books_write_perspective(root, book.name, book.kind);
    written &= books_write_attributes(root, book.attributes);
  }
  for (const char *name : DRU_ATTRIBUTES_FILE_NAMES) written &= books_write_attributes(root, name);
  written &= books_write_sun_times(root, "DRUT_Date_Graph_attributes");
  for (const char *name : {"DRUT_Bar_Chart_attributes", "DRUT_Column_Chart_attributes"}) {
    ZQ_Ref<DRU_Bar_Chart_Attributes> record(static_cast<DRU_Bar_Chart_Attributes *>((new DRU_Bar_Chart_Attributes)->KOF_init()));
    written &= books_write_record(root, name, record.get());
  }
  KOT_set_run_mode(saved_mode);
  return written;
}

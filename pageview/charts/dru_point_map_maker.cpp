/*
 * Draws a grid of z values as a coloured point map inside a template's graph. Reading a request
 * gathers the clip limits, the values, the grid and the colour maps into this maker and its
 * parsers, without touching the view. Filling the data then moves them into the source, edit and
 * draw parts of the point map graphic, in that order, because the later parts work from the
 * earlier ones. The axes are fitted after that, and ending the request unbinds everything that
 * pointed into the view.
 */
#include "pageview/charts/dru_point_map_maker.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <cstring>
#include <string>

// Indexed by the chart subtype, so the order is part of the request's meaning and a new name
// belongs at the end.
const char *const DRU_POINT_MAP_TEMPLATE_NAMES[DRU_POINT_MAP_TEMPLATE_COUNT] = {
    "DRUT_Point_Map_Chart",        "DRUT_Y_Log_Point_Map_Chart", "DRUT_X_Log_Point_Map_Chart",
    "DRUT_XY_Log_Point_Map_Chart", "DRUT_X_Date_Point_Map_Chart", "DRUT_Polar_Point_Map_Chart",
    "DRUT_R_Log_Point_Map_Chart"};

namespace {

}  // namespace

ZQ_DEFINE_CLASS(DRU_Point_Map_Chart_Maker, DRU_Data_Graph_Image_Maker, {}, {})

DRU_Point_Map_Chart_Maker::~DRU_Point_Map_Chart_Maker() {
  // The text coder may be retained elsewhere and outlive this maker, so it is unbound from the
  // graphic before it is released.
  if (data_text_coder) data_text_coder->HK_bind_to_graphic(nullptr);
  ZQ_RELEASE(z_values);
  ZQ_RELEASE(data_text_coder);
  ZQ_RELEASE(color_map_parser);
  ZQ_RELEASE(grid_parser);
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(point_map_name);
}

// Helpers that already exist are kept on a second init, while the three default names are replaced
// each time. The parsers are given this maker, so they are made after the base init has run.
DRU_Point_Map_Chart_Maker *DRU_Point_Map_Chart_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  auto set = [](KOF_String *&slot, const char *text) {
    ZQ_RELEASE(slot);
    slot = KOF_new_string(text);
  };
  set(default_color_table_name, "DRUT_point_map_color_table");
  set(default_template_name, "DRUT_Point_Map_Chart");
  set(attributes_file_name, "DRUT_Point_Map_Chart_attributes");
  if (!z_values) z_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!data_text_coder) data_text_coder = static_cast<HK_Point_Map_Data_Text *>((new HK_Point_Map_Data_Text)->KOF_init());
  if (!color_map_parser)
    color_map_parser = static_cast<DRU_Color_Map_Parser *>(
        static_cast<DRU_Color_Map_Parser *>((new DRU_Color_Map_Parser)->KOF_init())->init_DRU_with_image_maker(this));
  if (!grid_parser)
    grid_parser = static_cast<DRU_Grid_Parser *>(
        static_cast<DRU_Grid_Parser *>((new DRU_Grid_Parser)->KOF_init())->init_DRU_with_image_maker(this));
  if (!get_DRU_data_parser()) {
    ZQ_Ref<DRU_Point_Map_Data_Parser> parser(static_cast<DRU_Point_Map_Data_Parser *>((new DRU_Point_Map_Data_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(this);
    set_DRU_data_parser(parser.get());
  }
  clip_minimum = clip_maximum = 0;
  clips_data = 0;
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    // The numbers are the lengths of the key texts, 17 characters each, and must follow any change
    // of the texts.
    clip_data_maximum_key = reader->DRU_key_named(KOF_C_String{"clip_data_maximum", 17});
    clip_data_minimum_key = reader->DRU_key_named(KOF_C_String{"clip_data_minimum", 17});
    reader->DRU_finish_keys();
  }
  return this;
}

void DRU_Point_Map_Chart_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  // The old names go before the view is tested, so a load that leaves no view also leaves no names
  // to search with.
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(point_map_name);
  if (!view) return;
  graph_name = DRU_new_wide("DRU_graph");
  point_map_name = DRU_new_wide("DRU_point_map");
}

void DRU_Point_Map_Chart_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  // Subtype 4 picks the date template; a subtype of 7 or more falls back to entry 0 instead of
  // reading past the table. A primary template name skips the choice altogether.
  const int32_t index = get_DRU_chart_subtype() < DRU_POINT_MAP_TEMPLATE_COUNT ? int32_t(get_DRU_chart_subtype()) : 0;
  // The index is -1 at first and after DRU_end_request, so the first choice of a request marks the
  // template as changed.
  if (index == last_point_map_template_index) {
    template_changed = 0;
    return;
  }
  last_point_map_template_index = index;
  const char *name = DRU_POINT_MAP_TEMPLATE_NAMES[index];
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_changed = 1;
}

uint32_t DRU_Point_Map_Chart_Maker::DRU_read_request() {
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  double minimum = 0, maximum = 0;
  // Clipping needs both limits. A request with a minimum of 5 and no maximum gets no clipping, and
  // both limits are stored as 0.
  const bool both = reader && reader->DRU_read_double_for_key(&minimum, clip_data_minimum_key) &&
                    reader->DRU_read_double_for_key(&maximum, clip_data_maximum_key);
  clips_data = both ? 1 : 0;
  clip_minimum = both ? minimum : 0;
  clip_maximum = both ? maximum : 0;
  DRU_apply_template_keys();
  z_values->set_KOF_length(0);
  if (auto *parser = dynamic_cast<DRU_Point_Map_Data_Parser *>(get_DRU_data_parser())) {
    parser->DRU_parse_keys();
    parser->DRU_parse_point_map_data_into(z_values);
  }
  const uint32_t n = z_values->length;
  // The default grid is square, its side being the rounded square root of the value count: 100
  // values give 10, 10 values give 3 and 13 values give 4, so the cells need not equal the values.
  // It depends on the parsed data and has to be set before the grid keys are parsed.
  const uint32_t side = n ? uint32_t(std::floor(std::sqrt(double(n)) + 0.5)) : 0;
  grid_parser->set_DRU_default_grid_length(side);
  grid_parser->DRU_parse_keys();
  color_map_parser->DRU_parse_keys();
  return 2;
}

void DRU_Point_Map_Chart_Maker::DRU_find_template_graphics() {
  if (!view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  // Cleared first, so that each early return below leaves DRU_fill_data with no point map and
  // nothing to do.
  point_map = nullptr;
  KOT_Graphic_Master *found = DRU_graphic_named_in(root, graph_name);
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(found);
  auto *shown = dynamic_cast<HK_Graph *>(found);
  // The class is tested as well as the container kind because the later steps cast the graph to
  // HK_Graph and use its layers and template.
  if (!kinds || kinds->get_HK_container_kind() != 2 || !shown) {
    DRU_report_maker_error(this, "DRU_graph not a graph group type.", DRU_REPORT_SEVERE_ERROR);
    set_DRU_graph(nullptr);
    return;
  }
  set_DRU_graph(found);
  // The search covers the data foreground layer alone; a graphic of that name elsewhere in the
  // template is not found.
  point_map = DRU_graphic_named_in(shown->get_HK_data_foreground_layer(), point_map_name);
  if (!point_map) DRU_report_maker_error(this, "DRU_point_map not in the graph foreground.", DRU_REPORT_SEVERE_ERROR);
}

void DRU_Point_Map_Chart_Maker::DRU_fill_data() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  auto *source = point_map ? dynamic_cast<HK_Point_Map_Source *>(point_map->source_part) : nullptr;
  if (!foreground || !source) return;
  // Made for the foreground before its content changes and used at the end to bring the bounds up
  // to date.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  // The source gets its own copy, so emptying z_values in DRU_end_request does not disturb the
  // drawn map.
  if (source->get_HK_values()) source->get_HK_values()->KOF_double_array_copy_from(z_values);
  const uint32_t side = grid_parser->get_DRU_default_grid_length();
  // The request's grid is walked cell by cell: one far larger than its
  // values is refused for the default grid.
  const uint64_t cells = uint64_t(grid_parser->get_DRU_x_length()) * grid_parser->get_DRU_y_length();
  // Both tests must hold for a refusal: a grid within DRU_POINT_MAP_FREE_CELLS is accepted with
  // any number of values, and a larger one as long as it has a value for each cell. The product is
  // taken in 64 bits because 70000 by 70000 is 4900000000, more than 32 bits can hold.
  if (cells > DRU_POINT_MAP_FREE_CELLS && cells > z_values->length) {
    const std::string note = "The grid of " + std::to_string(grid_parser->get_DRU_x_length()) + " by " +
                             std::to_string(grid_parser->get_DRU_y_length()) + " cells exceeds its " +
                             std::to_string(z_values->length) + " values; the default grid is used.";
    DRU_report_maker_error(this, note.c_str(), DRU_REPORT_ERROR);
    // Lengths and limits are replaced together, since the request's limits belong to the refused
    // grid. For 100 values this gives 10 by 10 cells with both axes running from 0 to 10.
    grid_parser->set_DRU_x_length(side);
    grid_parser->set_DRU_y_length(side);
    grid_parser->set_DRU_x_minimum(0);
    grid_parser->set_DRU_y_minimum(0);
    grid_parser->set_DRU_x_maximum(side);
    grid_parser->set_DRU_y_maximum(side);
  }
  // Comes after the size check, so the source never receives a refused grid.
  grid_parser->DRU_apply_grid_to(source);
  data_text_coder->HK_bind_to_graphic(point_map);
  auto *edit = dynamic_cast<HK_Point_Map_Edit *>(point_map->edit_part);
  auto *draw = dynamic_cast<HK_Point_Map_Draw *>(point_map->draw_part);
  if (edit && edit->get_HK_fill_gradient()) {
    // The colour maps go into the gradient first, because the draw part's colour list and its
    // opaque flag are both derived from the gradient.
    color_map_parser->DRU_apply_color_maps_to(edit->get_HK_fill_gradient());
    if (draw && draw->get_HK_color_list()) {
      edit->get_HK_fill_gradient()->HK_fill_color_list(draw->get_HK_color_list());
      draw->set_HK_draws_opaque(edit->get_HK_fill_gradient()->get_HK_is_opaque());
    }
  }
  // The clip settings are in place before the geometry is updated, the draw part pulls its data
  // from the updated source, and the bounds are recomputed last. Changing this order would let a
  // later step work with old data.
  source->set_HK_clips_values(clips_data);
  source->set_HK_clip_minimum(clip_minimum);
  source->set_HK_clip_maximum(clip_maximum);
  source->HK_update_geometry();
  if (point_map->draw_part) point_map->draw_part->HK_pull_source_data();
  index->HK_recompute_all_bounds();
}

void DRU_Point_Map_Chart_Maker::DRU_apply_axis_limits() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  // The automatic fit runs even when limits are given, because it supplies the values for the
  // limits that the request leaves out.
  uint8_t changed = graph_template->HK_autoscale();
  auto *single_template = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template);
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
  // Given limits replace the fitted ones singly. If the fit gives 0 to 10 on both axes and the
  // request has only an x maximum of 5, the graph is scaled to x 0 to 5 and y 0 to 10. A graph
  // that is not of the single coordinate kind keeps its automatic fit.
  if (get_DRU_axis_keys_given() && single_template && single) {
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    HK_axis_value_range_of(single->get_HK_x_axis(), &x_min, &x_max);
    HK_axis_value_range_of(single->get_HK_y_axis(), &y_min, &y_max);
    if (get_DRU_x_minimum_found()) x_min = get_DRU_x_minimum();
    if (get_DRU_x_maximum_found()) x_max = get_DRU_x_maximum();
    if (get_DRU_y_minimum_found()) y_min = get_DRU_y_minimum();
    if (get_DRU_y_maximum_found()) y_max = get_DRU_y_maximum();
    if (single_template->HK_autoscale_to_x_minimum_x_maximum_y_minimum_y_maximum(x_min, x_max, y_min, y_max))
      changed = 1;
  }
  // When no scaling step reports a change, the data is still new, so it is pulled and the graph
  // refitted here.
  if (!changed && shown->draw_part) {
    shown->draw_part->HK_pull_source_data();
    graph_template->HK_refit_graph();
  }
}

// The pointers into the view are dropped before the base class ends the request. The null tests
// matter because the setters below accept null. The clip limits stay until the next
// DRU_read_request overwrites them.
void DRU_Point_Map_Chart_Maker::DRU_end_request() {
  point_map = nullptr;
  if (data_text_coder) data_text_coder->HK_bind_to_graphic(nullptr);
  if (z_values) z_values->set_KOF_length(0);
  if (color_map_parser) color_map_parser->DRU_end_request();
  if (grid_parser) grid_parser->DRU_end_request();
  last_point_map_template_index = -1;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// The setters retain what they are given, matching the releases in the destructor.
// DRU_read_request uses the values and both parsers without a null test, so they must be set again
// before the next request if they were cleared.
void DRU_Point_Map_Chart_Maker::set_DRU_z_values(KOF_Double_Array *values) { ZQ_assign_retained(z_values, values); }
void DRU_Point_Map_Chart_Maker::set_DRU_data_text_coder(HK_Point_Map_Data_Text *coder) {
  ZQ_assign_retained(data_text_coder, coder);
}
void DRU_Point_Map_Chart_Maker::set_DRU_color_map_parser(DRU_Color_Map_Parser *parser) {
  ZQ_assign_retained(color_map_parser, parser);
}
void DRU_Point_Map_Chart_Maker::set_DRU_grid_parser(DRU_Grid_Parser *parser) { ZQ_assign_retained(grid_parser, parser); }

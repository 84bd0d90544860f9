#include "pageview/charts/dru_line_graph_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_function.h"
#include "engine/parts/hk_class_information.h"
#include "pageview/core/dru_error_image_maker.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "pageview/charts/quorvel_code_attribute_qualifier.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cstdio>
#include <cstring>
#include <string>

const char *const DRU_LINE_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT] = {
    "DRUT_Line_Graph",        "DRUT_Y_Log_Line_Graph", "DRUT_X_Log_Line_Graph",  "DRUT_XY_Log_Line_Graph",
    "DRUT_X_Date_Line_Graph", "DRUT_Polar_Line_Graph", "DRUT_R_Log_Line_Graph", "DRUT_2Y_Line_Graph"};
const char *const DRU_AREA_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT] = {
    "DRUT_Area_Graph",        "DRUT_Y_Log_Area_Graph", "DRUT_X_Log_Area_Graph",  "DRUT_XY_Log_Area_Graph",
    "DRUT_X_Date_Area_Graph", "DRUT_Polar_Area_Graph", "DRUT_R_Log_Area_Graph", "DRUT_2Y_Area_Graph"};
const char *const DRU_SCATTER_TEMPLATE_NAMES[DRU_LINE_TEMPLATE_COUNT] = {
    "DRUT_Scatter_Graph",        "DRUT_Y_Log_Scatter_Graph", "DRUT_X_Log_Scatter_Graph",
    "DRUT_XY_Log_Scatter_Graph", "DRUT_X_Date_Scatter_Graph", "DRUT_Polar_Scatter_Graph",
    "DRUT_R_Log_Scatter_Graph",  "DRUT_2Y_Scatter_Graph"};

KOT_Color_Value *DRU_new_color_from_packed(uint32_t packed) {
  return (new KOT_Color_Value)
      ->KOT_init_with_red_green_blue_alpha(float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                                           float((packed >> 16) & 0xFF) / 255.0f,
                                           float((packed >> 24) & 0xFF) / 255.0f);
}

namespace {

void set_string(KOF_String *&slot, const char *text) {
  ZQ_RELEASE(slot);
  slot = KOF_new_string(text);
}

template <class T>
void replace_retained(T *&slot, T *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(slot);
  slot = value;
}

HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// Gives `slot` a copy of the colour (the attributes own their colours).
void copy_color_into(KOT_Color_Value *&slot, KOT_Color_Value *color) {
  if (!color) return;
  if (slot) {
    slot->KOT_copy_from_color(color);
    return;
  }
  slot = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(color->get_KOT_red(), color->get_KOT_green(),
                                                                    color->get_KOT_blue(), color->get_KOT_alpha());
}

void set_packed_color(KOT_Color_Value *&slot, uint32_t packed) {
  ZQ_Ref<KOT_Color_Value> color(DRU_new_color_from_packed(packed));
  copy_color_into(slot, color.get());
}

KOF_Widestring *new_wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

KOT_Graphic_Master *named_in(KOT_Graphic_Master *layer, KOF_Widestring *name) {
  if (!layer || !name || !layer->get_KOT_name_part()) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_name_part()->HK_graphic_named(name));
}

HK_Graphic_List *list_of(KOT_Graphic_Master *layer) { return layer ? HK_graphic_list_of(layer) : nullptr; }

// A graph of several coordinates read from a book: its data foreground
// layer maps through every coordinate of the graph (as when the graph was
// assembled), so that a series drawn on the second coordinate follows the
// second y axis.
void share_graph_coordinates(HK_Graph *graph, KOT_Graphic_Master *foreground) {
  auto *graph_draw = graph ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  auto *layer_draw = foreground ? dynamic_cast<HK_Layer_Draw *>(foreground->draw_part) : nullptr;
  KOF_Object_Array *mappings = graph_draw ? graph_draw->get_HK_subcoordinates() : nullptr;
  if (!layer_draw || !mappings || !layer_draw->subcoordinates) return;
  if (layer_draw->subcoordinates->length >= mappings->length) return;
  layer_draw->subcoordinates->length = 0;
  for (uint32_t i = 0; i < mappings->length; ++i) KOF_object_array_append(layer_draw->subcoordinates, mappings->elements[i]);
}

bool has_widget_name(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Name_Part *names = graphic ? graphic->get_KOT_name_part() : nullptr;
  KOF_Widestring *name = names ? names->get_KOT_widget_name() : nullptr;
  return name && name->length;
}

// A prototype's archive, decoded once per series graphic made from it.
struct Prototype_Archive {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder;
  ZQ_Class *kind = nullptr;

  Prototype_Archive(KOT_Graphic_Master *prototype, KOT_Graphic_Master *layer) {
    if (!prototype) return;
    ZQ_Ref<KOT_Encoding_Options> options((new KOT_Encoding_Options)->KOF_init());
    coder = ZQ_Ref<KOT_Binary_Dictionary_Coder>(
        options->KOT_binary_coder_for_document_owner(prototype, nullptr, layer));
    kind = coder.get() ? prototype->get_KOF_class() : nullptr;
  }
  // A fresh copy (the caller owns it), nil without an archive.
  KOT_Graphic_Master *copy() {
    if (!coder.get() || !kind) return nullptr;
    coder->set_KOT_read_cursor(0);
    ZQ_Root *made = ZQ_Root::KOT_decoded_instance_with(kind, coder.get());
    KOT_Graphic_Master *graphic = HK_graphic_master_of(made);
    if (!graphic && made) made->KOF_release();
    return graphic;
  }
};

}  // namespace

void DRU_share_graph_coordinates(HK_Graph *graph, KOT_Graphic_Master *foreground) {
  share_graph_coordinates(graph, foreground);
}

// ---- DRU_Line_Graph_Maker ---------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Line_Graph_Maker, DRU_Data_Graph_Image_Maker, {}, {})

ZQ_Class *DRU_Line_Graph_Maker::DRU_data_parser_class() { return DRU_Function_Data_Parser::KOF_class_record(); }

DRU_Line_Graph_Maker::~DRU_Line_Graph_Maker() {
  drop_request_data();
  for (KOF_Widestring **slot : {&graph_name, &graphic_prototype_name, &y1_graphic_prototype_name,
                                &y2_graphic_prototype_name})
    ZQ_RELEASE(*slot);
  for (KOT_Graphic_Master **slot : {&graphic_prototype, &y1_graphic_prototype, &y2_graphic_prototype})
    ZQ_RELEASE(*slot);
  ZQ_RELEASE(line_widths);
  ZQ_RELEASE(labels);
}

void DRU_Line_Graph_Maker::set_template_names(const char *color_table, const char *default_template,
                                              const char *attributes) {
  set_string(default_color_table_name, color_table);
  set_string(default_template_name, default_template);
  set_string(attributes_file_name, attributes);
}

DRU_Line_Graph_Maker *DRU_Line_Graph_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  set_template_names("DRUT_line_color_table", "DRUT_Line_Graph", "DRUT_Line_Graph_attributes");
  if (!line_widths) line_widths = static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init_with_capacity(12));
  if (!labels) labels = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(20));
  has_labels = 0;
  // The data parser of the maker's class (the scatter maker's reads
  // scatter data); made once with the maker as its owner.
  ZQ_Class *parser_class = dynamic_cast<DRU_Scatter_Graph_Maker *>(this)
                               ? DRU_Scatter_Graph_Maker::DRU_data_parser_class()
                               : DRU_data_parser_class();
  if (!get_DRU_data_parser() && parser_class) {
    ZQ_Ref<DRU_Data_Parser> parser(static_cast<DRU_Data_Parser *>(parser_class->KOF_alloc()->KOF_init()));
    parser->init_DRU_with_image_maker(this);
    set_DRU_data_parser(parser.get());
  }
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    line_color_key = reader->DRU_key_named(KOF_C_String{"line_color", 10});
    y1_line_color_key = reader->DRU_key_named(KOF_C_String{"y1_line_color", 13});
    y2_line_color_key = reader->DRU_key_named(KOF_C_String{"y2_line_color", 13});
    reader->DRU_finish_keys();
  }
  return this;
}

void DRU_Line_Graph_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  for (KOF_Widestring **slot : {&graph_name, &graphic_prototype_name, &y1_graphic_prototype_name,
                                &y2_graphic_prototype_name})
    ZQ_RELEASE(*slot);
  if (!view) return;
  graph_name = new_wide("DRU_graph");
  graphic_prototype_name = new_wide("DRU_graphic_prototype");
  y1_graphic_prototype_name = new_wide("DRU_y1_graphic_prototype");
  y2_graphic_prototype_name = new_wide("DRU_y2_graphic_prototype");
}

void DRU_Line_Graph_Maker::DRU_find_template_graphics() {
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  KOT_Graphic_Master *found = named_in(root, graph_name);
  if (!found) {
    // No template book holds the graph: the default linear graph serves,
    // and the missing book is no longer an error the reply shows.
    std::fputs("DRU_graph not found.\n", stdout);
    DRU_Data_Graph_Image_Maker::DRU_find_template_graphics();
    if (get_DRU_graph())
      if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_clear_errors();
  } else {
    set_DRU_graph(found);
  }
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  DRU_share_graph_coordinates(shown, foreground);
  struct Prototype {
    KOT_Graphic_Master **slot;
    KOF_Widestring *name;
  };
  for (Prototype p : {Prototype{&graphic_prototype, graphic_prototype_name},
                      Prototype{&y1_graphic_prototype, y1_graphic_prototype_name},
                      Prototype{&y2_graphic_prototype, y2_graphic_prototype_name}}) {
    ZQ_RELEASE(*p.slot);
    KOT_Graphic_Master *prototype = named_in(foreground, p.name);
    HK_Graphic_List *list = list_of(foreground);
    if (!prototype || !list) continue;
    // The list holds its graphics without counting them: taken out, the
    // list's reference is the maker's.
    list->HK_remove_graphic(prototype);
    *p.slot = prototype;
    if (prototype->get_KOT_name_part()) prototype->get_KOT_name_part()->KOT_drop_widget_name();
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(prototype->draw_part)) draw->set_HK_subcoordinate_index(-1);
  }
  if (foreground) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
    index->HK_rebuild_part_lists();
  }
}

void DRU_Line_Graph_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  uint32_t index = get_DRU_title_mode() == DRU_TITLE_MODE_TWO_Y ? DRU_TWO_AXIS_GRAPH_TYPE
                   : get_DRU_chart_subtype() < DRU_TWO_AXIS_GRAPH_TYPE ? get_DRU_chart_subtype()
                                                                       : 0;
  if (int32_t(index) == last_graph_type_index) {
    template_changed = 0;
    return;
  }
  last_graph_type_index = int32_t(index);
  const char *name = DRU_template_names()[index];
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_changed = 1;
}

KOT_Color_Value *DRU_Line_Graph_Maker::color_of_key(KOF_String *key) {
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  KOF_String *text = reader && key ? reader->DRU_value_for_key(key) : nullptr;
  if (!text) return nullptr;
  KOT_Color_Value *color = (new KOT_Color_Value)->KOF_init();
  reader->DRU_apply_color_from_text(color, text);
  return color;
}

uint32_t DRU_Line_Graph_Maker::DRU_read_request() {
  drop_request_data();
  line_color = color_of_key(line_color_key);
  auto *parser = dynamic_cast<DRU_Two_Axis_Data_Parser *>(get_DRU_data_parser());
  if (parser) parser->DRU_parse_keys();
  data_series = (new KOF_Object_Array)->KOF_init();
  if (parser) parser->DRU_parse_data_into(data_series);
  if (data_series->length) {
    set_DRU_title_mode(DRU_TITLE_MODE_ONE_Y);
    series_count = data_series->length;
  } else {
    y1_data_series = data_series;
    data_series = nullptr;
    y2_data_series = (new KOF_Object_Array)->KOF_init();
    if (parser) {
      parser->DRU_parse_axis_data_into_axis(y1_data_series, 0);
      parser->DRU_parse_axis_data_into_axis(y2_data_series, 1);
    }
    const uint32_t both = y1_data_series->length + y2_data_series->length;
    if (both) {
      set_DRU_title_mode(DRU_TITLE_MODE_TWO_Y);
      series_count = both;
      y1_line_color = color_of_key(y1_line_color_key);
      y2_line_color = color_of_key(y2_line_color_key);
    } else {
      data_series = y1_data_series;
      y1_data_series = nullptr;
      ZQ_RELEASE(y2_data_series);
      set_DRU_title_mode(DRU_TITLE_MODE_ONE_Y);
      series_count = 0;
    }
  }
  ZQ_RELEASE(line_widths);
  line_widths = static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init_with_capacity(12));
  for (uint32_t i = 0; i < series_count; ++i) line_widths->KOF_float_array_append_element(1.0f);
  ZQ_RELEASE(labels);
  labels = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(20));
  if (parser) {
    parser->DRU_collect_labels_into(labels);
    has_labels = parser->get_DRU_has_labels();
  } else {
    has_labels = 0;
  }
  DRU_apply_template_keys();
  return 2;
}

KOT_Graphic_Master *DRU_Line_Graph_Maker::label_axis() {
  KOT_Graphic_Master *shown = get_DRU_graph();
  if (get_DRU_title_mode() == DRU_TITLE_MODE_TWO_Y) {
    auto *graph = dynamic_cast<HK_Graph *>(shown);
    return graph && graph->get_HK_graph_template() ? graph->get_HK_graph_template()->HK_x_axis_at(0) : nullptr;
  }
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
  return single ? single->get_HK_x_axis() : nullptr;
}

void DRU_Line_Graph_Maker::DRU_apply_titles() {
  DRU_Data_Graph_Image_Maker::DRU_apply_titles();
  if (!has_labels) return;
  HK_Axis_Draw *draw = HK_axis_draw_of(label_axis());
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter())
                         : nullptr;
  if (!formatter) return;
  ZQ_Ref<KOF_Widestring_List> texts((new KOF_Widestring_List)->KOF_init());
  for (uint32_t i = 0; i < labels->length; ++i) {
    auto *text = static_cast<KOF_String *>(labels->elements[i]);
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    if (text) wide->KOF_set_from_utf8(KOF_view(text));
    texts->KOF_widestring_list_append_element(wide.get());
  }
  formatter->HK_set_tick_label_texts(texts.get());
  formatter->set_HK_label_map_type(HK_LABEL_MAP_TEXT_LIST);
}

KOT_Graphic_Master *DRU_Line_Graph_Maker::DRU_series_graphic_from_parent_index_count_color(
    KOT_Graphic_Master *prototype, KOT_Graphic_Master *parent, uint32_t index, uint32_t, KOT_Color_Value *color) {
  KOT_Graphic_Master *graphic = prototype;
  if (!graphic) {
    graphic = HK_Function::HK_class_information()->HK_new_graphic_with_parent(parent);
    if (HK_Graphic_Attributes *attributes = attributes_of(graphic)) {
      attributes->stroke_mode = 2;
      attributes->line_join = 0;
      attributes->line_cap = 0;
    }
  }
  if (HK_Graphic_Attributes *attributes = attributes_of(graphic)) {
    if (line_widths && index < line_widths->length) attributes->line_width = line_widths->elements[index];
    copy_color_into(attributes->stroke_color, color);
  }
  return graphic;
}

KOT_Color_Value *DRU_Line_Graph_Maker::series_color_in(KOF_Object_Array *colors, uint32_t index) {
  const uint32_t n = colors ? colors->length : 0;
  if (n == 0) return previous_series_color;
  if (index < n) return static_cast<KOT_Color_Value *>(colors->elements[index]);
  const uint8_t circular = get_DRU_default_attributes() && get_DRU_default_attributes()->get_DRU_color_table_is_circular();
  return static_cast<KOT_Color_Value *>(colors->elements[circular ? index % n : n - 1]);
}

void DRU_Line_Graph_Maker::DRU_fill_data() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!shown) return;
  KOT_Graphic_Master *foreground = shown->get_HK_data_foreground_layer();
  HK_Graphic_List *list = list_of(foreground);
  if (!foreground || !list) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  // Named graphics stay, hidden; the series graphics of earlier requests go.
  for (uint32_t i = list->get_HK_graphic_count(); i-- > 0;) {
    auto *graphic = static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[i]);
    if (!graphic) continue;
    if (has_widget_name(graphic)) {
      if (graphic->draw_part) graphic->draw_part->set_KOT_does_draw(0);
    } else {
      index->HK_unregister_graphic(graphic);
    }
  }
  const bool two_axis = get_DRU_title_mode() == DRU_TITLE_MODE_TWO_Y;
  struct Pass {
    KOF_Object_Array *series;
    KOT_Color_Value *color;
    KOT_Graphic_Master *prototype;
    int32_t subcoordinate;
  };
  std::vector<Pass> passes;
  if (series_count && two_axis) {
    passes.push_back({y2_data_series, y2_line_color, y2_graphic_prototype ? y2_graphic_prototype : graphic_prototype, 1});
    passes.push_back({y1_data_series, y1_line_color, y1_graphic_prototype ? y1_graphic_prototype : graphic_prototype, 0});
  } else if (series_count) {
    passes.push_back({data_series, line_color, graphic_prototype, -1});
  }
  auto *qualifier = dynamic_cast<QuorvelCodeAttributeQualifier *>(get_DRU_attribute_qualifier());
  if (qualifier && !passes.empty()) qualifier->DRU_begin_series();
  uint32_t earlier = 0;
  // Set when a series graphic draws through the page-view server.
  bool networked = false;
  const uint32_t table = get_DRU_chart_format_type() != 0 && get_DRU_chart_format_type() % 2 == 0 ? 1 : 0;
  previous_series_color = nullptr;
  ZQ_Ref<KOT_Color_Value> fallback(DRU_new_color_from_packed(DRU_BUILT_IN_COLORS[0]));
  for (const Pass &pass : passes) {
    const uint32_t count = pass.series ? pass.series->length : 0;
    auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(foreground->draw_part);
    if (pass.subcoordinate >= 0 && layer_draw) layer_draw->set_HK_current_subcoordinate_index(uint32_t(pass.subcoordinate));
    KOF_Object_Array *colors = pass.color ? nullptr : DRU_color_table_at(table);
    Prototype_Archive archive(pass.prototype, foreground);
    // Before the first series of a pass with no colours: the first built-in colour.
    if (!previous_series_color) previous_series_color = fallback.get();
    for (uint32_t i = 0; i < count; ++i) {
      auto *points = static_cast<KOG_Point_Array *>(pass.series->elements[i]);
      if (!points || points->count == 0) continue;
      const uint32_t series_index = earlier + i;
      KOT_Color_Value *color = pass.color ? pass.color : series_color_in(colors, series_index);
      previous_series_color = color;
      KOT_Graphic_Master *graphic = nullptr;
      if (i < DRU_NAMED_SERIES_PROTOTYPE_LIMIT) {
        const std::string name = "DRU_data_" + std::to_string(i + 1) + "_prototype";
        ZQ_Ref<KOF_Widestring> wide(new_wide(name.c_str()));
        graphic = named_in(foreground, wide.get());
      }
      bool appended = false;
      if (!graphic) {
        graphic = DRU_series_graphic_from_parent_index_count_color(archive.copy(), foreground, series_index, count,
                                                                   color);
        if (!graphic) continue;
        // Unnamed, so that the next fill removes it.
        if (graphic->get_KOT_name_part()) graphic->get_KOT_name_part()->KOT_drop_widget_name();
        appended = true;
      }
      if (graphic->draw_part) {
        graphic->draw_part->set_KOT_does_draw(1);
        if (graphic->draw_part->get_KOT_is_networked()) networked = true;
      }
      // The series maps through the pass's coordinate of the layer.
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part)) {
        if (auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(foreground->draw_part);
            layer_draw && layer_draw->subcoordinates &&
            layer_draw->current_subcoordinate_index < layer_draw->subcoordinates->length)
          draw->coordinate_mapping = layer_draw->HK_subcoordinate_at_index(int32_t(layer_draw->current_subcoordinate_index));
        else if (auto *layer_draw_part = dynamic_cast<HK_Graphic_Draw *>(foreground->draw_part))
          draw->coordinate_mapping = layer_draw_part->coordinate_mapping;
      }
      if (auto *source = dynamic_cast<HK_Polygon_Source *>(graphic->source_part))
        if (source->get_HK_points()) source->get_HK_points()->KOG_assign_point_array(points);
      if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
      if (qualifier) qualifier->DRU_note_series_graphic_index(graphic, i);
      if (graphic->source_part) graphic->source_part->HK_update_geometry();
      if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
      if (appended) index->HK_register_graphic(graphic);  // the list takes the new graphic
    }
    earlier += count;
  }
  if (qualifier && !passes.empty()) qualifier->DRU_end_series();
  // The layer looks at its networked children again before it next draws.
  if (auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(foreground->draw_part); layer_draw && networked)
    layer_draw->set_HK_children_need_review(1);
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
}

void DRU_Line_Graph_Maker::DRU_apply_axis_limits() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  if (!shown || !graph_template) return;
  const uint32_t n = labels ? labels->length : 0;
  if (has_labels && n >= 2) {
    KOT_Graphic_Master *axis = label_axis();
    if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
      if (HK_Axis_Draw *draw = HK_axis_draw_of(axis))
        if (HK_Axis_Autoscaler *autoscaler = draw->get_HK_axis_autoscaler()) autoscaler->set_HK_autoscale_mode(0);
      source->set_HK_axis_minimum(0);
      source->set_HK_axis_maximum(double(n - 1));
      source->set_HK_first_tick(0);
      source->set_HK_last_tick(double(n - 1));
      source->set_HK_tick_increment(1);
    }
    auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
    KOT_Graphic_Master *grid = single ? single->get_HK_x_grid() : nullptr;
    if (auto *grid_source = grid ? dynamic_cast<HK_Grid_Source *>(grid->source_part) : nullptr) {
      grid_source->set_HK_axis_minimum(0);
      grid_source->set_HK_axis_maximum(double(n - 1));
      grid_source->set_HK_first_grid_line(0);
      grid_source->set_HK_last_grid_line(double(n - 1));
      grid_source->set_HK_grid_line_increment(1);
    }
  }
  auto *single_template = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template);
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
  // A log axis that sets its label format writes its labels in that form
  // even where the data's range is the one the book was stored with (an
  // autoscale that finds the range unchanged would leave the stored form).
  if (single)
    for (KOT_Graphic_Master *axis : {single->get_HK_x_axis(), single->get_HK_y_axis()}) {
      HK_Axis_Draw *draw = HK_axis_draw_of(axis);
      auto *log = draw ? dynamic_cast<HK_Log_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
      if (log && log->get_HK_autoscale_mode() != 0 && log->get_HK_log_sets_label_format())
        log->set_HK_force_autoscale(1);
    }
  uint8_t changed = graph_template->HK_autoscale();
  if (get_DRU_axis_keys_given() && single_template && single) {
    HK_Axis_Source *x = HK_axis_source_of(single->get_HK_x_axis());
    HK_Axis_Source *y = HK_axis_source_of(single->get_HK_y_axis());
    const double x_min = get_DRU_x_minimum_found() ? get_DRU_x_minimum() : x ? x->get_HK_axis_minimum() : 0;
    const double x_max = get_DRU_x_maximum_found() ? get_DRU_x_maximum() : x ? x->get_HK_axis_maximum() : 0;
    const double y_min = get_DRU_y_minimum_found() ? get_DRU_y_minimum() : y ? y->get_HK_axis_minimum() : 0;
    const double y_max = get_DRU_y_maximum_found() ? get_DRU_y_maximum() : y ? y->get_HK_axis_maximum() : 0;
    if (single_template->HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(x_min, x_max, y_min, y_max))
      changed = 1;
  }
  if (!changed && shown->draw_part) {
    shown->draw_part->HK_pull_source_data();
    graph_template->HK_apply_fitting_mode();
  }
}

void DRU_Line_Graph_Maker::DRU_keep_graph_inside_image() {
  // Two points of white between the labels' ink and the image's sides.
  constexpr double margin = 2;
  DRU_keep_graph_inside_view(dynamic_cast<HK_Graph *>(get_DRU_graph()), view, margin,
                             [this] { DRU_apply_axis_limits(); });
}

// The legend belongs to in-process chart code: its qualifier names the
// corner (0: none). A legend no longer wanted leaves the layer before it is
// released; a kept one is rebuilt in place from the series graphics.
void DRU_Line_Graph_Maker::DRU_apply_legend() { place_data_layer_legend(); }

// Trend lines for in-process chart code whose qualifier asks for them; the
// builder class is bound by name and kept across requests.
void DRU_Line_Graph_Maker::DRU_apply_trends() {
  auto *qualifier = dynamic_cast<QuorvelCodeAttributeQualifier *>(get_DRU_attribute_qualifier());
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  if (!qualifier || !foreground || qualifier->get_DRU_trend_type() == 0) return;
  if (!get_DRU_trend_builder()) {
    ZQ_Class *kind = KOF_class_from_name("HK_Trend_Builder");
    if (!kind || !kind->KOF_is_subclass_of_class(HK_Trend_Builder_Interface::KOF_class_record())) return;
    ZQ_Ref<ZQ_Root> builder(kind->KOF_alloc()->KOF_init());
    set_DRU_trend_builder(builder.get());
  }
  if (auto *builder = dynamic_cast<HK_Trend_Builder_Interface *>(get_DRU_trend_builder()))
    builder->HK_build_trends_for_layer(foreground);
}

void DRU_Line_Graph_Maker::DRU_take_client_record(NEV_Server_Client_Record *record) {
  DRU_Data_Graph_Image_Maker::DRU_take_client_record(record);
}

void DRU_Line_Graph_Maker::drop_request_data() {
  for (KOF_Object_Array **slot : {&data_series, &y1_data_series, &y2_data_series}) ZQ_RELEASE(*slot);
  for (KOT_Color_Value **slot : {&line_color, &y1_line_color, &y2_line_color}) ZQ_RELEASE(*slot);
  previous_series_color = nullptr;
  if (line_widths) line_widths->set_KOF_length(0);
}

void DRU_Line_Graph_Maker::DRU_finish_render() {
  drop_request_data();
  DRU_Data_Graph_Image_Maker::DRU_finish_render();
}

void DRU_Line_Graph_Maker::DRU_end_request() {
  drop_request_data();
  for (KOT_Graphic_Master **slot : {&graphic_prototype, &y1_graphic_prototype, &y2_graphic_prototype})
    ZQ_RELEASE(*slot);
  // The base drops the template view: the next request loads it anew.
  last_graph_type_index = -1;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

void DRU_Line_Graph_Maker::set_DRU_data_series(KOF_Object_Array *series) { replace_retained(data_series, series); }
void DRU_Line_Graph_Maker::set_DRU_line_widths(KOF_Float_Array *widths) { replace_retained(line_widths, widths); }
void DRU_Line_Graph_Maker::set_DRU_line_color(KOT_Color_Value *color) { replace_retained(line_color, color); }
void DRU_Line_Graph_Maker::set_DRU_labels(KOF_Object_Array *list) { replace_retained(labels, list); }
void DRU_Line_Graph_Maker::set_DRU_graphic_prototype(KOT_Graphic_Master *graphic) {
  replace_retained(graphic_prototype, graphic);
}
void DRU_Line_Graph_Maker::set_DRU_y1_graphic_prototype(KOT_Graphic_Master *graphic) {
  replace_retained(y1_graphic_prototype, graphic);
}
void DRU_Line_Graph_Maker::set_DRU_y2_graphic_prototype(KOT_Graphic_Master *graphic) {
  replace_retained(y2_graphic_prototype, graphic);
}
void DRU_Line_Graph_Maker::set_DRU_y1_data_series(KOF_Object_Array *series) {
  replace_retained(y1_data_series, series);
}
void DRU_Line_Graph_Maker::set_DRU_y2_data_series(KOF_Object_Array *series) {
  replace_retained(y2_data_series, series);
}
void DRU_Line_Graph_Maker::set_DRU_y1_line_color(KOT_Color_Value *color) { replace_retained(y1_line_color, color); }
void DRU_Line_Graph_Maker::set_DRU_y2_line_color(KOT_Color_Value *color) { replace_retained(y2_line_color, color); }

// ---- DRU_Line_Graph_Variant_Maker -------------------------------------------

ZQ_DEFINE_CLASS(DRU_Line_Graph_Variant_Maker, DRU_Line_Graph_Maker, {}, {})

DRU_Line_Graph_Variant_Maker *DRU_Line_Graph_Variant_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Line_Graph_Maker::init_DRU_with_request(owner);
  set_template_names("DRUT_line_color_table", "DRUT_Line_Graph", "DRUT_Line_Graph_attributes");
  return this;
}

// ---- DRU_Area_Graph_Maker ---------------------------------------------------

namespace {

// The fill colour key of the area and scatter makers: present, its colour
// (missing components 255); absent, the default colour.
uint8_t read_fill_color(DRU_Request_Key_Reader *reader, KOF_String *key, uint32_t *packed) {
  uint8_t rgba[4] = {255, 255, 255, 255};
  KOF_String *text = reader && key ? reader->DRU_value_for_key(key) : nullptr;
  if (!text) {
    *packed = DRU_DEFAULT_FILL_COLOR;
    return 0;
  }
  reader->DRU_read_color_bytes_from_text(rgba, text);
  *packed = uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
  return 1;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Area_Graph_Maker, DRU_Line_Graph_Maker, {}, {})

DRU_Area_Graph_Maker *DRU_Area_Graph_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Line_Graph_Maker::init_DRU_with_request(owner);
  set_template_names("DRUT_area_color_table", "DRUT_Area_Graph", "DRUT_Area_Graph_attributes");
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    fill_color_key = reader->DRU_key_named(KOF_C_String{"area_color", 10});
    reader->DRU_finish_keys();
  }
  has_fill_color = 0;
  fill_color = DRU_DEFAULT_FILL_COLOR;
  return this;
}

uint32_t DRU_Area_Graph_Maker::DRU_read_request() {
  const uint32_t result = DRU_Line_Graph_Maker::DRU_read_request();
  has_fill_color = read_fill_color(get_DRU_key_reader(), fill_color_key, &fill_color);
  return result;
}

KOT_Graphic_Master *DRU_Area_Graph_Maker::DRU_series_graphic_from_parent_index_count_color(
    KOT_Graphic_Master *prototype, KOT_Graphic_Master *parent, uint32_t index, uint32_t count,
    KOT_Color_Value *color) {
  KOT_Graphic_Master *graphic = prototype;
  if (!graphic) {
    graphic = HK_Function::HK_class_information()->HK_new_graphic_with_parent(parent);
    if (auto *draw = graphic ? dynamic_cast<HK_Function_Draw *>(graphic->draw_part) : nullptr)
      draw->set_HK_representation_type(2);
    if (HK_Graphic_Attributes *attributes = attributes_of(graphic)) {
      attributes->stroke_mode = 0;
      attributes->line_width = 0;
      attributes->fill_mode = HK_FILL_WINDING;
    }
  }
  HK_Graphic_Attributes *attributes = attributes_of(graphic);
  if (!attributes) return graphic;
  if (has_fill_color) {
    const uint32_t step = count ? 150 / count : 0;
    const uint32_t alpha = (index * step + 50) % 256;
    set_packed_color(attributes->fill_color, (fill_color & 0x00ffffffu) | alpha << 24);
  } else {
    copy_color_into(attributes->fill_color, color);
  }
  return graphic;
}

// ---- DRU_Scatter_Graph_Maker ------------------------------------------------

namespace {

// Half the side of a new scatter graphic's marker, in view points.
constexpr double DRU_SCATTER_MARKER_RADIUS = 4;

// A new scatter graphic's point tag with a filled square as its marker.
void give_marker(KOT_Graphic_Master *graphic, KOT_Graphic_Master *parent) {
  auto *draw = graphic ? dynamic_cast<HK_Scatter_Draw *>(graphic->draw_part) : nullptr;
  if (!draw) return;
  if (!draw->get_HK_point_tag())
    draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
  HK_Point_List_Tag *tag = draw->get_HK_point_tag();
  if (!tag || tag->marker_graphic) return;
  KOT_Graphic_Master *marker = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(parent);
  if (!marker) return;
  // The marker is placed in view points: no data mapping.
  if (auto *marker_draw = dynamic_cast<HK_Graphic_Draw *>(marker->draw_part)) marker_draw->coordinate_mapping = nullptr;
  const KOT_Rectangle frame = {{-DRU_SCATTER_MARKER_RADIUS, -DRU_SCATTER_MARKER_RADIUS},
                               {DRU_SCATTER_MARKER_RADIUS, DRU_SCATTER_MARKER_RADIUS}};
  if (marker->bounds_part) marker->bounds_part->bounds.reference = frame;
  if (marker->source_part) {
    marker->source_part->HK_set_frame(frame);
    marker->source_part->HK_update_geometry();
  }
  if (HK_Graphic_Attributes *attributes = attributes_of(marker)) {
    attributes->fill_mode = HK_FILL_WINDING;
    attributes->stroke_mode = 0;
  }
  if (marker->draw_part) marker->draw_part->HK_pull_source_data();
  tag->set_HK_marker_graphic(marker);  // the tag takes the new marker over
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Scatter_Graph_Maker, DRU_Line_Graph_Maker, {}, {})

ZQ_Class *DRU_Scatter_Graph_Maker::DRU_data_parser_class() { return DRU_Scatter_Data_Parser::KOF_class_record(); }

DRU_Scatter_Graph_Maker *DRU_Scatter_Graph_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Line_Graph_Maker::init_DRU_with_request(owner);
  set_template_names("DRUT_scatter_color_table", "DRUT_Scatter_Graph", "DRUT_Scatter_Graph_attributes");
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    fill_color_key = reader->DRU_key_named(KOF_C_String{"fill_color", 10});
    reader->DRU_finish_keys();
  }
  has_fill_color = 0;
  fill_color = DRU_DEFAULT_FILL_COLOR;
  return this;
}

uint32_t DRU_Scatter_Graph_Maker::DRU_read_request() {
  const uint32_t result = DRU_Line_Graph_Maker::DRU_read_request();
  has_fill_color = read_fill_color(get_DRU_key_reader(), fill_color_key, &fill_color);
  return result;
}

KOT_Graphic_Master *DRU_Scatter_Graph_Maker::DRU_series_graphic_from_parent_index_count_color(
    KOT_Graphic_Master *prototype, KOT_Graphic_Master *parent, uint32_t, uint32_t, KOT_Color_Value *color) {
  KOT_Graphic_Master *graphic = prototype;
  if (!graphic) {
    graphic = HK_Scatter::HK_class_information()->HK_new_graphic_with_parent(parent);
    if (HK_Graphic_Attributes *attributes = attributes_of(graphic)) {
      attributes->stroke_mode = 0;
      attributes->line_width = 0;
      attributes->fill_mode = HK_FILL_NONE;
    }
    give_marker(graphic, parent);
  }
  auto *draw = graphic ? dynamic_cast<HK_Scatter_Draw *>(graphic->draw_part) : nullptr;
  HK_Point_List_Tag *tag = draw ? draw->get_HK_point_tag() : nullptr;
  HK_Graphic_Attributes *marker = tag ? attributes_of(tag->marker_graphic) : nullptr;
  if (!marker) return graphic;
  if (has_fill_color) set_packed_color(marker->fill_color, fill_color);
  else copy_color_into(marker->fill_color, color);
  return graphic;
}

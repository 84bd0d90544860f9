// The graph image maker base: between the image maker and every maker that
// draws a graph. It reads a request's titles, axis limits and colour-table
// choice, and serves colour tables: 64 slots, each read on demand from a
// colour-table template book (the fill colours of the children of the
// first graphic of its root layer) or, without a book, the ten built-in
// colours. Makers are shared between requests: the titles and the colour
// tables are reset when a request ends, the colour-table name lasts.
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"
#include "pageview/core/dru_image_maker.h"

class KOF_Object_Array;
class KOF_String_List;
class KOF_Widestring;
class KOT_Graphic_Master;

// Slots of the colour-table cache (table indexes 0..63).
constexpr uint32_t DRU_COLOR_TABLE_SLOTS = 64;
constexpr uint32_t DRU_BUILT_IN_COLOR_COUNT = 10;
// The packed built-in colours (red in the lowest byte), opaque.
extern const uint32_t DRU_BUILT_IN_COLORS[DRU_BUILT_IN_COLOR_COUNT];

// Graph type names (index = chart subtype) and colour-table names (index =
// chart format type).
constexpr uint32_t DRU_GRAPH_TYPE_NAME_COUNT = 8;
extern const char *const DRU_GRAPH_TYPE_NAMES[DRU_GRAPH_TYPE_NAME_COUNT];
constexpr uint32_t DRU_COLOR_TABLE_NAME_COUNT = 3;
extern const char *const DRU_COLOR_TABLE_NAMES[DRU_COLOR_TABLE_NAME_COUNT];
// The names as a new string list (the caller's reference).
KOF_String_List *DRU_new_name_list(const char *const *names, uint32_t count);

// Title modes: one y axis, or two (the line graph's two-axis type).
enum DRU_Title_Mode : uint32_t {
  DRU_TITLE_MODE_ONE_Y = 0,
  DRU_TITLE_MODE_TWO_Y = 1,
};

class DRU_Graph_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Graph_Image_Maker)

  KOT_Graphic_Master *graph = nullptr;  // not owned: inside the view
  uint8_t shows_graph_background = 1;
  KOF_Widestring *title = nullptr;  // the six titles owned
  KOF_Widestring *x_title = nullptr;
  KOF_Widestring *y_title = nullptr;
  KOF_Widestring *z_title = nullptr;
  KOF_Widestring *y1_title = nullptr;
  KOF_Widestring *y2_title = nullptr;
  double x_minimum = 0, x_maximum = 0, x_tick_increment = 0;
  double y_minimum = 0, y_maximum = 0, y_tick_increment = 0;
  uint8_t x_minimum_found = 0, x_maximum_found = 0, x_tick_increment_found = 0;
  uint8_t y_minimum_found = 0, y_maximum_found = 0, y_tick_increment_found = 0;
  uint8_t axis_keys_given = 0;
  uint8_t color_tables_enabled = 1;
  KOF_Object_Array *color_tables = nullptr;  // 64 slots, retaining
  KOF_String *current_color_table_name = nullptr;
  KOF_String *default_color_table_name = nullptr;
  KOF_String *requested_color_table_name = nullptr;
  uint32_t title_mode = DRU_TITLE_MODE_ONE_Y;
  uint8_t color_table_reload = 1;
  int32_t loaded_color_table_index = -1;
  KOF_String_List *graph_type_names = nullptr;
  KOF_String_List *color_table_names = nullptr;
  KOF_String *graph_keys[13] = {};
  // The in-process attribute qualifier (retained; nil over a socket).
  ZQ_Root *attribute_qualifier = nullptr;
  // The in-process event qualifier (not owned), and the qualifier the
  // graph itself answers to, made on first use (owned).
  ZQ_Root *event_qualifier = nullptr;
  ZQ_Root *null_event_qualifier = nullptr;

  DRU_Graph_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // The components at the request's form index and the two following as
  // title, x title and y title; answers 2.
  uint32_t DRU_read_request() override;
  // The template keys, then the colour-table name, titles and axis keys.
  void DRU_apply_template_keys() override;
  // The colour list of a table index (0..63; nil past them).
  KOF_Object_Array *DRU_color_table_at(uint32_t index);
  // Reads the colour-table book of the name and index into its slot.
  void DRU_load_color_table_index(KOF_String *name, uint32_t index);
  // The colour at a colour index of the table at a table index (nil past
  // its end), and the line width of any index (2.0).
  ZQ_Root *DRU_color_at_table(uint32_t color_index, uint32_t table_index);
  ZQ_Root *DRU_color_for_index_table(uint32_t color_index, uint32_t table_index);
  double DRU_width_for_index(uint32_t index);
  // The non-empty titles into the graph through its graph template: the
  // title, then the x and y titles (title mode 0) or the x, y1 and y2
  // titles on axes 0, 0 and 1 (title mode 1).
  virtual void DRU_apply_titles();
  // Dismisses an input selector open on the view's page layer, then keeps
  // the qualifier.
  virtual void set_DRU_attribute_qualifier(ZQ_Root *qualifier);
  ZQ_Root *get_DRU_attribute_qualifier() const { return attribute_qualifier; }
  // In-process event routing: the qualifier is told the maker
  // ("QC_associate_with_image_maker:"); the page layer takes its selector
  // manager and the graph's data foreground layer as root layer; that
  // layer's edit part sends its events to the qualifier (interaction mode
  // 0), while the graph's own edit part answers to the null qualifier, so
  // the graph never starts an edit.
  virtual void set_DRU_event_qualifier(ZQ_Root *qualifier);
  ZQ_Root *get_DRU_event_qualifier() const { return event_qualifier; }
  ZQ_Root *get_DRU_null_event_qualifier() const { return null_event_qualifier; }
  // The default graph: a linear graph in the view's root layer (makers
  // with template graphs find theirs instead).
  virtual void DRU_find_template_graphics();
  // Shows the view again, or makes a default view and, while there is no
  // graph, the default graph in it.
  void DRU_render() override;
  void DRU_finish_render() override;
  void DRU_end_request() override;

  KOT_Graphic_Master *get_DRU_graph() const { return graph; }
  void set_DRU_graph(KOT_Graphic_Master *value) { graph = value; }
  uint8_t get_DRU_shows_graph_background() const { return shows_graph_background; }
  void set_DRU_shows_graph_background(uint8_t flag) { shows_graph_background = flag; }
  KOF_Widestring *get_DRU_title() const { return title; }
  KOF_Widestring *get_DRU_x_title() const { return x_title; }
  KOF_Widestring *get_DRU_y_title() const { return y_title; }
  KOF_Widestring *get_DRU_z_title() const { return z_title; }
  KOF_Widestring *get_DRU_y1_title() const { return y1_title; }
  KOF_Widestring *get_DRU_y2_title() const { return y2_title; }
  double get_DRU_x_minimum() const { return x_minimum; }
  void set_DRU_x_minimum(double value) { x_minimum = value; }
  double get_DRU_x_maximum() const { return x_maximum; }
  void set_DRU_x_maximum(double value) { x_maximum = value; }
  double get_DRU_x_tick_increment() const { return x_tick_increment; }
  void set_DRU_x_tick_increment(double value) { x_tick_increment = value; }
  double get_DRU_y_minimum() const { return y_minimum; }
  void set_DRU_y_minimum(double value) { y_minimum = value; }
  double get_DRU_y_maximum() const { return y_maximum; }
  void set_DRU_y_maximum(double value) { y_maximum = value; }
  double get_DRU_y_tick_increment() const { return y_tick_increment; }
  void set_DRU_y_tick_increment(double value) { y_tick_increment = value; }
  uint8_t get_DRU_x_minimum_found() const { return x_minimum_found; }
  uint8_t get_DRU_x_maximum_found() const { return x_maximum_found; }
  uint8_t get_DRU_x_tick_increment_found() const { return x_tick_increment_found; }
  uint8_t get_DRU_y_minimum_found() const { return y_minimum_found; }
  uint8_t get_DRU_y_maximum_found() const { return y_maximum_found; }
  uint8_t get_DRU_y_tick_increment_found() const { return y_tick_increment_found; }
  uint8_t get_DRU_axis_keys_given() const { return axis_keys_given; }
  uint8_t get_DRU_color_tables_enabled() const { return color_tables_enabled; }
  void set_DRU_color_tables_enabled(uint8_t flag) { color_tables_enabled = flag; }
  KOF_Object_Array *get_DRU_color_tables() const { return color_tables; }
  KOF_String *get_DRU_current_color_table_name() const { return current_color_table_name; }
  KOF_String *get_DRU_default_color_table_name() const { return default_color_table_name; }
  KOF_String *get_DRU_requested_color_table_name() const { return requested_color_table_name; }
  uint32_t get_DRU_title_mode() const { return title_mode; }
  void set_DRU_title_mode(uint32_t mode) { title_mode = mode; }
  uint8_t get_DRU_color_table_reload() const { return color_table_reload; }
  void set_DRU_color_table_reload(uint8_t flag) { color_table_reload = flag; }
  int32_t get_DRU_loaded_color_table_index() const { return loaded_color_table_index; }
  KOF_String_List *get_DRU_graph_type_names() const { return graph_type_names; }
  KOF_String_List *get_DRU_color_table_names() const { return color_table_names; }

 protected:
  ~DRU_Graph_Image_Maker() override;
  // Empties the 64 slots.
  void clear_color_tables();
  // The colours of a read book (nil when it has none).
  KOF_Object_Array *colors_of_book(KOF_String *path);
};

class DRU_Data_Parser;

// The template-driven graph makers' base: a template book is loaded only
// when the template changes; every request then refills titles, data,
// trends, axis limits and legend through hooks the template makers
// override.
class DRU_Data_Graph_Image_Maker : public DRU_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Data_Graph_Image_Maker)

  uint32_t chart_subtype = 0;
  uint32_t chart_format_type = 0;
  DRU_Data_Parser *data_parser = nullptr;  // owned, made by the subclass
  ZQ_Root *legend_builder = nullptr;       // owned, made on demand
  ZQ_Root *trend_builder = nullptr;        // owned, made on demand

  DRU_Data_Graph_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Without a requested primary template the default template is used.
  virtual void DRU_choose_template();
  uint32_t DRU_read_request() override;
  // Hooks of the template makers (nothing here but the default graph).
  void DRU_find_template_graphics() override;
  virtual void DRU_fill_data();
  virtual void DRU_apply_trends();
  virtual void DRU_apply_axis_limits();
  virtual void DRU_apply_legend();
  // Makers whose graph may draw past the image (labels and titles of a
  // second axis, slanted dates) draw its frame in here; nothing here.
  virtual void DRU_keep_graph_inside_image();
  // The render sequence: choose the template, clear the error page, load
  // the template when it changed (then find its graphics and drop the
  // builders) or show the view again, apply titles, data, trends, axis
  // limits, keep the graph inside the image, apply the legend, and show
  // the error page when it has a message.
  void DRU_render() override;
  void DRU_end_request() override;

  uint32_t get_DRU_chart_subtype() const { return chart_subtype; }
  void set_DRU_chart_subtype(uint32_t value) { chart_subtype = value; }
  uint32_t get_DRU_chart_format_type() const { return chart_format_type; }
  void set_DRU_chart_format_type(uint32_t value) { chart_format_type = value; }
  DRU_Data_Parser *get_DRU_data_parser() const { return data_parser; }
  // Retains the parser (subclasses set it at initialisation).
  void set_DRU_data_parser(DRU_Data_Parser *parser);
  ZQ_Root *get_DRU_legend_builder() const { return legend_builder; }
  void set_DRU_legend_builder(ZQ_Root *builder);
  ZQ_Root *get_DRU_trend_builder() const { return trend_builder; }
  void set_DRU_trend_builder(ZQ_Root *builder);

 protected:
  ~DRU_Data_Graph_Image_Maker() override;
  // The legend of in-process chart code in the graph's data layer, in the
  // corner its attribute qualifier names; a legend no longer wanted (corner
  // 0, no data layer) leaves the layer and is released.
  void place_data_layer_legend();
};

// The default graph in the maker's view: a linear graph in the root layer,
// inset 60, 50, 30 and 30 from the view rectangle, resizing with it; it
// becomes the maker's graph.
void DRU_make_default_graph(DRU_Graph_Image_Maker *maker);

// A text (UTF-8) reported on the maker's error page at a level.
void DRU_report_maker_error(DRU_Image_Maker *maker, const char *text, uint32_t level);

// The event qualifier of a graph in an in-process view: no edit ever
// starts on it (every question NO, every notice nothing).
class DRU_Null_Event_Qualifier : public ZQ_Root, public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(DRU_Null_Event_Qualifier)
  DRU_Null_Event_Qualifier *KOF_init() override;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
};

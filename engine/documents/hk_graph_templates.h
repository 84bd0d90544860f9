// Graph templates: a ready-made graph of a given kind loaded from a
// template book (a book whose page holds one graph registered as
// "MXT_graph"). The kind codes (graph kind 1 single-coordinate, 2
// multiple-coordinate; axis kinds 1 linear, 2 logarithmic, 3 date) choose
// one of eight template names; the book is looked up in the owner's
// templates folder first, then in the engine bundle's "MXT_templates"
// folder, and decoded into a widget of its own. The widget belongs to
// whoever takes it: this object never releases a widget it handed out.
//
// The eight books are made by code in the build (HK_write_graph_template_books)
// into the engine bundle.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_Name_Table;
class KOF_String;
class KOF_Widestring;
class KOT_Controls_Holder;
class KOT_Graphic_Master;

// The graph kinds and axis kinds the template names are chosen by.
enum HK_Template_Graph_Kind : uint32_t {
  HK_TEMPLATE_SINGLE_COORDINATE = 1,
  HK_TEMPLATE_MULTIPLE_COORDINATE = 2,
};
enum HK_Template_Axis_Kind : uint32_t {
  HK_TEMPLATE_AXIS_LINEAR = 1,
  HK_TEMPLATE_AXIS_LOGARITHMIC = 2,
  HK_TEMPLATE_AXIS_DATE = 3,
};

// The name the template book's graph is registered under, and the bundle
// folder that holds the books.
inline constexpr const char *HK_TEMPLATE_GRAPH_NAME = "MXT_graph";
inline constexpr const char *HK_TEMPLATE_BOOKS_FOLDER = "MXT_templates";

class HK_Graph_Templates : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graph_Templates)

  ZQ_Root *template_widget = nullptr;              // not owned: the taker's
  KOT_Graphic_Master *template_graph = nullptr;    // in the widget
  KOT_Graphic_Master *template_x_axis = nullptr;   // in the graph
  uint8_t template_was_loaded = 0;
  uint32_t graph_kind = 0;
  uint32_t x_axis_kind = 0;
  uint32_t y_axis_kind = 0;
  KOF_String *templates_folder = nullptr;          // owned, empty at first
  KOT_Controls_Holder *controls_holder = nullptr;  // owned, made on first find
  KOF_Name_Table *name_table = nullptr;            // the widget's
  KOF_String *graph_name = nullptr;                // owned
  KOF_Widestring *graph_key = nullptr;             // interned in the table

  HK_Graph_Templates *KOF_init() override;

  // Loads the template of the kinds and sets its x axis (none when there
  // is no graph or it has no x axis).
  void HK_load_template();
  // Loads the book of the name; afterwards widget, graph, name table and
  // key are set (the graph none when the book lacks it), or all none.
  void HK_load_template_named(KOF_String *name);
  // The book's path into the file: the templates folder when it holds the
  // book, else the bundle's; "Template named: <name> does not exist.\n"
  // when neither does. A name that is not a single name is never looked up.
  void HK_find_template_named(KOF_File *file, KOF_String *name);

  ZQ_Root *get_HK_template_widget() const { return template_widget; }
  void set_HK_template_widget(ZQ_Root *widget) { template_widget = widget; }
  KOT_Graphic_Master *get_HK_template_graph() const { return template_graph; }
  void set_HK_template_graph(KOT_Graphic_Master *graph) { template_graph = graph; }
  KOT_Graphic_Master *get_HK_template_x_axis() const { return template_x_axis; }
  void set_HK_template_x_axis(KOT_Graphic_Master *axis) { template_x_axis = axis; }
  uint8_t get_HK_template_was_loaded() const { return template_was_loaded; }
  void set_HK_template_was_loaded(uint8_t value) { template_was_loaded = value; }
  uint32_t get_HK_graph_kind() const { return graph_kind; }
  void set_HK_graph_kind(uint32_t value) { graph_kind = value; }
  uint32_t get_HK_x_axis_kind() const { return x_axis_kind; }
  void set_HK_x_axis_kind(uint32_t value) { x_axis_kind = value; }
  uint32_t get_HK_y_axis_kind() const { return y_axis_kind; }
  void set_HK_y_axis_kind(uint32_t value) { y_axis_kind = value; }
  // The string itself: callers change its contents.
  KOF_String *get_HK_templates_folder() const { return templates_folder; }
  KOT_Controls_Holder *get_HK_controls_holder() const { return controls_holder; }

 protected:
  ~HK_Graph_Templates() override;

 private:
  void forget_template();
};

// Writes the eight template books into the folder (made when absent), one
// graph "MXT_graph" each, of the kinds its name states; 1 on success.
uint8_t HK_write_graph_template_books(KOF_String *folder);
// The template name of the kinds (a row of the table; "single_x_linear"
// for any other combination).
const char *HK_graph_template_name_for_kinds(uint32_t graph_kind, uint32_t x_axis_kind, uint32_t y_axis_kind);
// The eight template names, in the table's order.
inline constexpr uint32_t HK_GRAPH_TEMPLATE_COUNT = 8;
const char *HK_graph_template_name_at(uint32_t index);

extern "C" void HK_graph_templates_class_setup(int32_t phase);

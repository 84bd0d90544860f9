/*
 * Chooses a template book by graph and axis kinds, loads it and finds the ready-made graph and its
 * x axis in it; the same table of kinds also drives the writing of the books. A caller sets the
 * kinds, and perhaps the templates folder, and then loads: the kinds give a name, the name a file,
 * the file a widget, and graph, name table and key are all taken from that widget. Those pointers
 * are borrowed and hold only while the widget lives. The writer makes one document for each row of
 * the table and registers its graph under the name that the load looks for.
 */
#include "engine/documents/hk_graph_templates.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The table's rows: graph kind, x axis kind, y axis kind (0: any), name.
struct Graph_Template_Row {
  uint32_t graph_kind, x_kind, y_kind;
  const char *name;
};

// Lookup by kinds, lookup by index and the book writer all read these rows, so a new row also gets
// its own book. The count constant has to grow with the table: a count larger than the rows given
// would leave a row with a null name, which the writer could not use. No two rows match the same
// kinds, so the order matters only for the index.
const Graph_Template_Row k_graph_template_rows[HK_GRAPH_TEMPLATE_COUNT] = {
    {2, 1, 0, "multi_x_linear"}, {2, 2, 0, "multi_x_log"},   {2, 3, 0, "multi_x_date"},
    {1, 1, 1, "single_x_linear"}, {1, 1, 2, "single_y_log"}, {1, 2, 1, "single_x_log"},
    {1, 2, 2, "single_xy_log"},   {1, 3, 0, "single_x_date"},
};

// This has to stay the name of a row in the table, because the writer makes books for those names
// only.
constexpr const char *k_graph_template_fallback = "single_x_linear";

void graph_templates_print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
}

// The caller releases the answer. The text must not be null, since its length is measured without
// a check.
KOF_String *graph_templates_string(const char *text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(128);
  s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

// The attributes are refreshed because the same file object is tried with one path after another,
// and the flag has to describe the current one.
bool graph_templates_file_exists(KOF_File *file) {
  if (!file || !file->get_KOF_path() || file->get_KOF_path()->length == 0) return false;
  file->KOF_refresh_attributes();
  return file->get_KOF_exists() != 0;
}

// The graph of one template book: the multiple-coordinate graph of the
// set (the x log one changed from the linear set), or the single-coordinate
// graph of the kind.
KOT_Graphic_Master *graph_templates_make_graph(const Graph_Template_Row &row, KOT_Graphic_Master *layer) {
  if (row.graph_kind == HK_TEMPLATE_MULTIPLE_COORDINATE) {
    ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(0);
    // Only the date axis has a variant of its own here. Linear and logarithmic both start from the
    // mixed variant, and the logarithmic one is converted below.
    KOT_Graphic_Master *graph = row.x_kind == HK_TEMPLATE_AXIS_DATE
                                    ? assembler->HK_assemble_graph_variant_parent(HK_MULTIPLE_GRAPH_DATE, layer)
                                    : assembler->HK_assemble_graph_variant_parent(HK_MULTIPLE_GRAPH_MIXED, layer);
    auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph);
    // Axis, grid, label formatter and autoscaler are exchanged in one call together with the kind,
    // so that the parts of the x axis agree with one another. The graph must be assembled first,
    // since the change is made on its template.
    if (multiple && row.x_kind == HK_TEMPLATE_AXIS_LOGARITHMIC)
      if (auto *t = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(multiple->graph_template))
        t->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
            KOF_class_from_name("HK_X_Log_Axis"), KOF_class_from_name("HK_X_Log_Grid"),
            KOF_class_from_name("HK_Log_Tick_Label_Formatter"), KOF_class_from_name("HK_Log_Axis_Autoscaler"),
            HK_TEMPLATE_AXIS_LOGARITHMIC);
    return graph;
  }
  // The row's two axis kinds fold into one graph kind. For example x 2 with y 2 gives log-log, x 2
  // with y 1 gives x log, x 1 with y 2 gives y log, and x 1 with y 1 keeps linear. A date x axis
  // is decided first and ignores y.
  uint32_t kind = HK_GRAPH_KIND_LINEAR;
  if (row.x_kind == HK_TEMPLATE_AXIS_DATE) kind = HK_GRAPH_KIND_DATE;
  else if (row.x_kind == HK_TEMPLATE_AXIS_LOGARITHMIC) kind = row.y_kind == 2 ? HK_GRAPH_KIND_LOG_LOG : HK_GRAPH_KIND_X_LOG;
  else if (row.y_kind == 2) kind = HK_GRAPH_KIND_Y_LOG;
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(0);
  return assembler->HK_assemble_graph_of_kind_parent(kind, layer);
}

}  // namespace

// An index of 8 or more answers null, so a caller can count up from 0 until it gets null.
const char *HK_graph_template_name_at(uint32_t index) {
  return index < HK_GRAPH_TEMPLATE_COUNT ? k_graph_template_rows[index].name : nullptr;
}

// The kinds start at 0, which matches no row, so a load without setting them uses the fallback
// name. The folder string starts empty, and an empty folder is skipped in the search, so books
// come from the bundle until a caller fills it in.
HK_Graph_Templates *HK_Graph_Templates::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  template_widget = nullptr;
  template_graph = nullptr;
  template_x_axis = nullptr;
  template_was_loaded = 0;
  graph_kind = x_axis_kind = y_axis_kind = 0;
  name_table = nullptr;
  graph_key = nullptr;
  if (!templates_folder) templates_folder = (new KOF_String)->KOF_init_with_capacity(128);
  if (!graph_name) graph_name = (new KOF_String)->KOF_init_with_capacity(16);
  return this;
}

// The template widget is left alone because it belongs to its taker. Graph, axis, name table and
// key are pointers into it and need no release either.
HK_Graph_Templates::~HK_Graph_Templates() {
  ZQ_RELEASE(templates_folder);
  ZQ_RELEASE(controls_holder);
  ZQ_RELEASE(graph_name);
}

// A y kind of 0 in a row accepts any y: kinds 2, 3, 1 give "multi_x_date". Kinds 1, 2, 2 pass over
// "single_x_log", whose y is 1, and give "single_xy_log". Kinds 1, 2, 0 match no row and give
// "single_x_linear", because the 0 is a wildcard in the table but not in the question.
const char *HK_graph_template_name_for_kinds(uint32_t graph, uint32_t x, uint32_t y) {
  for (const Graph_Template_Row &row : k_graph_template_rows)
    if (row.graph_kind == graph && row.x_kind == x && (row.y_kind == 0 || row.y_kind == y)) return row.name;
  return k_graph_template_fallback;
}

// Nothing is released here, as the widget may be in use by its taker. The name table and the key
// go together, since the key is interned in that table.
void HK_Graph_Templates::forget_template() {
  template_widget = nullptr;
  template_graph = nullptr;
  name_table = nullptr;
  graph_key = nullptr;
}

void HK_Graph_Templates::HK_load_template() {
  ZQ_Ref<KOF_String> name(graph_templates_string(HK_graph_template_name_for_kinds(graph_kind, x_axis_kind, y_axis_kind)));
  HK_load_template_named(name.get());
  // Loading by name does not touch the x axis, so the one from the previous template is dropped
  // here before a new one is looked for.
  template_x_axis = nullptr;
  // A multiple-coordinate graph gives its first x axis, a single-coordinate graph its only one.
  // The casts test the graph actually loaded, so a book holding the other kind of graph leaves the
  // axis nil, as does a graph kind of 0.
  if (graph_kind == HK_TEMPLATE_MULTIPLE_COORDINATE) {
    auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(template_graph);
    KOF_Object_Array *axes = graph ? graph->get_HK_x_axes() : nullptr;
    if (axes && axes->length > 0) template_x_axis = dynamic_cast<KOT_Graphic_Master *>(axes->elements[0]);
  } else if (graph_kind == HK_TEMPLATE_SINGLE_COORDINATE) {
    if (auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(template_graph)) template_x_axis = graph->get_HK_x_axis();
  }
}

void HK_Graph_Templates::HK_find_template_named(KOF_File *file, KOF_String *name) {
  if (!file || !name) return;
  const std::string text = KOF_text(name);
  // A name that would reach outside a folder is looked up nowhere.
  if (KOF_is_confined_name(text)) {
    ZQ_Ref<KOF_String> extension(graph_templates_string("zqibook"));
    // With the folder "books" and the name "single_x_log" the path tried is
    // "books/single_x_log.zqibook". A book found here hides the bundle's book of the same name; a
    // miss goes on to the bundle.
    if (templates_folder && templates_folder->length > 0) {
      file->set_KOF_path(templates_folder);
      file->KOF_append_path_component(name);
      file->KOF_append_path_extension(extension.get());
      if (graph_templates_file_exists(file)) return;
    }
    ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_for_class(KOF_class_record()));
    ZQ_Ref<KOF_String> folder(graph_templates_string(HK_TEMPLATE_BOOKS_FOLDER));
    if (loader) {
      loader->KOT_get_path_for_resource_of_type_in_directory(file, name, extension.get(), folder.get());
      if (graph_templates_file_exists(file)) return;
    }
  }
  // The load decides by this flag alone, so it must read 0 whichever way the search failed.
  file->set_KOF_exists(0);
  graph_templates_print("Template named: " + text + " does not exist.\n");
}

void HK_Graph_Templates::HK_load_template_named(KOF_String *name) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  HK_find_template_named(file.get(), name);
  // A missing book also clears the previous template, so that a caller does not take the old graph
  // for the one it asked for.
  if (!file->get_KOF_exists()) {
    forget_template();
    return;
  }
  // Made only once a book has been found, then kept for later loads.
  if (!controls_holder) {
    auto *holder = new KOT_Standalone_Controls_Holder;
    controls_holder = holder->KOT_init_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility());
  }
  // The book's path (the load appends the definition file's name).
  const std::string path = file->get_KOF_path() ? KOF_text(file->get_KOF_path()) : std::string();
  ZQ_Root *widget = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(file.get(), controls_holder, 1);
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  if (!view) {
    graph_templates_print("Template at path: " + path + " cannot be read!\n");
    ZQ_RELEASE(controls_holder);
    forget_template();
    return;
  }
  // A plain store: a widget from an earlier load is not released, because whoever took it owns it.
  template_widget = widget;
  name_table = view->get_KOT_graphic_name_table();
  graph_name->set_KOF_length(0);
  graph_name->KOF_append_characters_length(HK_TEMPLATE_GRAPH_NAME, static_cast<uint32_t>(std::strlen(HK_TEMPLATE_GRAPH_NAME)));
  // The key has to come from the table of the widget just loaded, so it is interned anew at each
  // load.
  graph_key = name_table ? name_table->KOF_intern_characters_of(graph_name) : nullptr;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  template_graph = root && root->name_part && graph_key
                       ? dynamic_cast<KOT_Graphic_Master *>(root->name_part->HK_graphic_named(graph_key))
                       : nullptr;
  // A missing graph is reported but does not undo the load: the widget and its name table stay
  // set, so callers have to test the graph separately.
  if (!template_graph)
    graph_templates_print("Template at path: " + path + " does not have its graph named MXT_graph.\n");
  if (KOT_Display_Layer *display = view->get_KOT_display_layer()) display->set_KOT_is_opaque(1);
  if (KOT_Page_Layer *page = view->get_KOT_page_layer()) page->set_KOT_event_mode(1);
  if (KOT_Control_Layer *controls = view->get_KOT_control_layer()) controls->set_KOT_event_mode(1);
}

uint8_t HK_write_graph_template_books(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  // The mode is changed once for the whole run. A failing row uses continue rather than return, so
  // the saved mode is restored in the end.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  // One failure turns the answer to 0 but does not stop the loop: if the third book fails, the
  // other seven are still tried and the answer is 0.
  uint8_t written = 1;
  for (const Graph_Template_Row &row : k_graph_template_rows) {
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    KOT_Graphic_Master *graph = layer ? graph_templates_make_graph(row, layer) : nullptr;
    if (!graph) {
      graph_templates_print(std::string("Template book ") + row.name + " could not be made.\n");
      written = 0;
      continue;
    }
    // The frame goes into the source part first, and the draw part then pulls it from there; in
    // the other order it would pull the data from before the change.
    graph->source_part->HK_set_frame({{108, 300}, {540, 600}});
    graph->draw_part->HK_pull_source_data();
    // The writer and the load share this constant, which is how the load finds the graph again.
    ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(HK_TEMPLATE_GRAPH_NAME));
    if (graph->name_part) graph->name_part->set_KOT_widget_name(name.get());
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    // The layer keeps the assembler's reference.
    index->HK_register_graphic(graph);
    document->KOTN_mark_all_pages_changed(0);
    document->KOTN_mark_changed();
    // For the folder "out" the first row is written to "out/multi_x_linear.zqibook". The extension
    // has to match the one used in the search.
    ZQ_Ref<KOF_String> path(graph_templates_string((root + "/" + row.name + ".zqibook").c_str()));
    if (!document->KOTN_write_document_to(path.get())) {
      graph_templates_print("Template book could not be written at path: " + KOF_text(path.get()) + "\n");
      written = 0;
    }
  }
  KOT_set_run_mode(saved_mode);
  return written;
}

extern "C" void HK_graph_templates_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Graph_Templates::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Graph_Templates, ZQ_Root, {}, {})

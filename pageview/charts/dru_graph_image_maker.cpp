/*
 * Turns a page request into a chart: titles, axis limits and a colour table are read from the
 * request into the maker's fields, and the render step then puts them into a graph inside a view.
 * Ending the request empties the titles and lets go of the graph, so reading, rendering and ending
 * have to run in that order. Colour tables load when first asked for, and a reload flag raised
 * while keys are read stays up until the render is finished. The data graph maker replaces the
 * plain render with a fixed sequence of hooks and loads its template again only on a change.
 */
#include "pageview/charts/dru_graph_image_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/documents/hk_graphic_document.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tables/listings/hk_legend.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "net/server/nev_request_input_string.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/quorvel_code_attribute_qualifier.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/documents/hk_graphic_view_master.h"

#include <cstring>
#include <string>

const uint32_t DRU_BUILT_IN_COLORS[DRU_BUILT_IN_COLOR_COUNT] = {
    0xFF0400F8u, 0xFFFF2600u, 0xFF04D000u, 0xFF008BE6u, 0xFF656800u,
    0xFFE8AF00u, 0xFFFF007Au, 0xFFD500D6u, 0xFFFF8EB6u, 0xFF7BA8C1u,
};

// DRU_new_name_list calls strlen on each entry, so the count constant in the header has to match
// the number of names here; a larger count would leave null pointers at the end.
const char *const DRU_GRAPH_TYPE_NAMES[DRU_GRAPH_TYPE_NAME_COUNT] = {
    "linear", "semilog", "x-log y-linear", "log-log", "x-date", "polar", "r-log", "linear-2y"};
const char *const DRU_COLOR_TABLE_NAMES[DRU_COLOR_TABLE_NAME_COUNT] = {"none", "default", "alternate"};

KOF_String_List *DRU_new_name_list(const char *const *names, uint32_t count) {
  std::vector<KOF_C_String> records;
  for (uint32_t i = 0; i < count; ++i) records.push_back(KOF_C_String{names[i], uint32_t(std::strlen(names[i]))});
  return KOF_string_list_from_records(records.data(), uint32_t(records.size()));
}

namespace {

// The request keys, in the order of graph_keys.
enum Graph_Key : uint32_t {
  KEY_COLOR_TABLE,
  KEY_TITLE,
  KEY_X_TITLE,
  KEY_Y_TITLE,
  KEY_Z_TITLE,
  KEY_Y1_TITLE,
  KEY_Y2_TITLE,
  KEY_X_MINIMUM,
  KEY_X_MAXIMUM,
  KEY_X_TICK_INCREMENT,
  KEY_Y_MINIMUM,
  KEY_Y_MAXIMUM,
  KEY_Y_TICK_INCREMENT,
};
// The enum values are indexes into this list and into graph_keys: KEY_COLOR_TABLE is 0 and
// KEY_Y_TICK_INCREMENT is 12. A new key goes at the same place in both, and the literal 13 here,
// in the initialiser's loop and in the header's array grows with it.
const char *const graph_key_names[13] = {"color_table_template_name", "title", "x_title", "y_title", "z_title",
                                         "y1_title", "y2_title", "x_minimum", "x_maximum", "x_tick_increment",
                                         "y_minimum", "y_maximum", "y_tick_increment"};

// Answers a new array whose one reference belongs to the caller. The array has to hold its own
// reference to each colour, since the local one goes at the end of each pass.
KOF_Object_Array *built_in_colors() {
  KOF_Object_Array *colors = (new KOF_Object_Array)->KOF_init();
  for (uint32_t packed : DRU_BUILT_IN_COLORS) {
    // Red comes from the lowest byte, then green, then blue, each divided by 255. The first entry,
    // 0xFF0400F8, gives red 248/255 (about 0.97), green 0 and blue 4/255 (about 0.02). The top
    // byte is not read; alpha is fixed at 1.
    ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)
                                      ->KOT_init_with_red_green_blue_alpha(float(packed & 0xFF) / 255.0f,
                                                                           float((packed >> 8) & 0xFF) / 255.0f,
                                                                           float((packed >> 16) & 0xFF) / 255.0f, 1.0f));
    KOF_object_array_append(colors, color.get());
  }
  return colors;
}

// Rewrites the characters of an existing string object instead of swapping pointers, so no
// reference changes hands. A null source empties the target; the target itself must not be null.
void copy_string(KOF_String *to, KOF_String *from) {
  if (from) to->KOF_copy_characters_length(from->characters, from->length);
  else to->set_KOF_length(0);
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Graph_Image_Maker, DRU_Image_Maker, {}, {})


DRU_Graph_Image_Maker::~DRU_Graph_Image_Maker() {
  // The graph and the event qualifier are missing from these releases because the maker points to
  // them without holding a reference.
  for (KOF_Widestring **slot : {&title, &x_title, &y_title, &z_title, &y1_title, &y2_title}) ZQ_RELEASE(*slot);
  ZQ_RELEASE(color_tables);
  ZQ_RELEASE(current_color_table_name);
  ZQ_RELEASE(default_color_table_name);
  ZQ_RELEASE(requested_color_table_name);
  ZQ_RELEASE(graph_type_names);
  ZQ_RELEASE(color_table_names);
  ZQ_RELEASE(attribute_qualifier);
  ZQ_RELEASE(null_event_qualifier);
}

void DRU_Graph_Image_Maker::set_DRU_attribute_qualifier(ZQ_Root *qualifier) {
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  if (page && page->get_KOT_input_selector()) page->KOT_dismiss_selectors();
  // The new qualifier is retained before the old one is released, so that passing in the one
  // already held cannot drop its last reference in between. The parser and builder setters below
  // keep the same order.
  if (qualifier) qualifier->KOF_retain();
  ZQ_RELEASE(attribute_qualifier);
  attribute_qualifier = qualifier;
}

namespace {

// A one-object operation sent by name to a receiver whose class may be
// built elsewhere; nothing happens when it does not answer it.
void send_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  if (!receiver) return;
  // The method is looked up at run time and its signature checked first, because invoke takes
  // untyped pointers: one argument, of object type, or the call is dropped without a message.
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return;
  // Holds the address of the argument, not the argument itself. The last parameter of invoke is
  // null because the result is not wanted.
  void *arguments[] = {&object};
  entry->invoke(receiver, arguments, nullptr);
}

}  // namespace

// Null only clears the field and returns before the wiring. The wiring itself needs both a view
// and a graph with a data foreground layer, so this has to be called after the graph is made;
// called earlier, it merely stores the qualifier, tells it about the maker and creates the null
// qualifier.
void DRU_Graph_Image_Maker::set_DRU_event_qualifier(ZQ_Root *qualifier) {
  event_qualifier = qualifier;
  if (!qualifier) return;
  send_with_object(qualifier, "QC_associate_with_image_maker:", this);
  // DRU_end_request releases this object, so the first call of a later request makes a new one.
  if (!null_event_qualifier) null_event_qualifier = (new DRU_Null_Event_Qualifier)->KOF_init();
  auto *shown = dynamic_cast<HK_Graph *>(graph);
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  if (!foreground || !page) return;
  ZQ_Root *selectors = nullptr;
  // The page's selector manager is replaced only when the qualifier answers the message. An answer
  // of another class, or a null one, becomes null through the cast and is passed on as such.
  if (KOT_send_for(qualifier, "get_QC_selector_manager", '@', &selectors))
    page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(selectors));
  // The layer holding the graph records the foreground layer as its
  // active one, and the foreground layer the graph as its enclosing graph.
  KOT_Graphic_Master *owner = shown->get_KOT_owner_graphic();
  if (auto *owner_edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr)
    owner_edit->set_HK_active_layer(foreground);
  if (auto *page_layer = dynamic_cast<HK_Page_Layer *>(page)) page_layer->set_HK_root_layer(foreground);
  if (auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(foreground->edit_part)) {
    layer_edit->set_HK_enclosing_graph(shown);
    layer_edit->set_HK_event_qualifier(qualifier);
    layer_edit->set_HK_interaction_mode(0);
  }
  // The same graph is now reached by two qualifiers: the foreground layer's edit part has the real
  // one, the graph's own edit part the null one. Giving the real one to both would let the graph
  // take part in edits itself.
  if (auto *graph_edit = dynamic_cast<HK_Graph_Edit *>(shown->edit_part))
    graph_edit->set_HK_event_qualifier(null_event_qualifier);
}

// Makers are made by the request with this initialiser alone (KOF_init
// sends it with no request), so the fields are made here, once.
DRU_Graph_Image_Maker *DRU_Graph_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  for (KOF_Widestring **slot : {&title, &x_title, &y_title, &z_title, &y1_title, &y2_title})
    if (!*slot) *slot = (new KOF_Widestring)->KOF_init();
  // The list is filled with 64 null entries at once, because DRU_color_table_at checks the index
  // against the constant and then reads that element directly. The list must keep this length for
  // the life of the maker.
  if (!color_tables) {
    color_tables = (new KOF_Object_Array)->KOF_init();
    for (uint32_t i = 0; i < DRU_COLOR_TABLE_SLOTS; ++i) KOF_object_array_append(color_tables, nullptr);
  }
  if (!current_color_table_name) current_color_table_name = (new KOF_String)->KOF_init();
  if (!default_color_table_name) default_color_table_name = KOF_new_string("DRU_color_table");
  if (!requested_color_table_name) requested_color_table_name = (new KOF_String)->KOF_init();
  if (!graph_type_names) graph_type_names = DRU_new_name_list(DRU_GRAPH_TYPE_NAMES, DRU_GRAPH_TYPE_NAME_COUNT);
  if (!color_table_names) color_table_names = DRU_new_name_list(DRU_COLOR_TABLE_NAMES, DRU_COLOR_TABLE_NAME_COUNT);
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  if (!reader) return this;
  // The names are resolved to key objects once here, and later reads go by those objects. Without
  // a reader the method has already returned, graph_keys stays null, and DRU_apply_template_keys
  // leaves early on the same test.
  for (uint32_t i = 0; i < 13; ++i)
    graph_keys[i] = reader->DRU_key_named(KOF_C_String{graph_key_names[i], uint32_t(std::strlen(graph_key_names[i]))});
  reader->DRU_finish_keys();
  return this;
}

uint32_t DRU_Graph_Image_Maker::DRU_read_request() {
  DRU_Page_View_Request *owner = get_DRU_request();
  if (!owner) return 2;
  // In the positional forms the form index is the first component after
  // the positional fields; the keyed form's titles come from its keys.
  int32_t form = owner->get_DRU_request_form();
  // Zero or less means that the components hold no titles. The answer is 2 on each path, so the
  // caller cannot tell from it whether a title was found.
  if (form <= 0) return 2;
  KOF_String_List *components = owner->get_NEV_components();
  KOF_Widestring *titles[3] = {title, x_title, y_title};
  for (uint32_t i = 0; i < 3; ++i) {
    // With a form index of 3, components 3, 4 and 5 become the title, x title and y title. If
    // there are only five components, index 5 is past the end and the loop stops, leaving the y
    // title as it was.
    uint32_t at = uint32_t(form) + i;
    if (!components || at >= components->length) break;
    KOF_String *component = components->elements[at];
    titles[i]->KOF_set_from_utf8(KOF_view(component));
  }
  return 2;
}

void DRU_Graph_Image_Maker::DRU_apply_template_keys() {
  DRU_Image_Maker::DRU_apply_template_keys();
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  if (!reader) return;
  // Three cases follow. A value that is present but empty asks for the default table, a non-empty
  // one names a table, and a null one keeps the current name, falling back to the default only
  // when there is none yet.
  KOF_String *name = reader->DRU_value_for_key(graph_keys[KEY_COLOR_TABLE]);
  if (name && name->length == 0) {
    // Emptying the remembered request name matters: if the next request names the same table as
    // before this one, it must count as a change and load again.
    requested_color_table_name->set_KOF_length(0);
    copy_string(current_color_table_name, default_color_table_name);
    loaded_color_table_index = -1;
    color_table_reload = 1;
  } else if (name) {
    // The comparison is with the name last asked for. Two requests in a row for the same table
    // raise no reload flag, while a different name replaces both strings and raises it.
    if (name->KOF_string_view() != requested_color_table_name->KOF_string_view()) {
      copy_string(requested_color_table_name, name);
      copy_string(current_color_table_name, name);
      color_table_reload = 1;
    }
  } else if (current_color_table_name->length == 0) {
    copy_string(current_color_table_name, default_color_table_name);
    color_table_reload = 1;
  }

  struct Title_Key {
    Graph_Key key;
    KOF_Widestring *title;
    bool read;
  };
  // The mode has to be set before this point in each two-axis request, because DRU_end_request
  // puts it back to one y axis. It decides here which titles are read and in DRU_apply_titles
  // which are shown.
  const bool two_y = title_mode == DRU_TITLE_MODE_TWO_Y;
  for (const Title_Key &t : {Title_Key{KEY_TITLE, title, true}, Title_Key{KEY_X_TITLE, x_title, true},
                             Title_Key{KEY_Y_TITLE, y_title, !two_y}, Title_Key{KEY_Z_TITLE, z_title, !two_y},
                             Title_Key{KEY_Y1_TITLE, y1_title, two_y}, Title_Key{KEY_Y2_TITLE, y2_title, two_y}}) {
    // Emptied before the test, so that titles belonging to the other mode do not linger. Whatever
    // the titles held before this call is dropped too, text from DRU_read_request included.
    t.title->set_KOF_length(0);
    if (t.read) reader->DRU_read_widestring_for_key(t.title, graph_keys[t.key]);
  }

  struct Axis_Key {
    Graph_Key key;
    double *value;
    uint8_t *found;
  };
  // Cleared first, then raised by the first key that is found. The separate found flags let a
  // maker tell a limit given as 0 from one not given at all: x_minimum=0 sets x_minimum_found and
  // this flag to 1.
  axis_keys_given = 0;
  for (const Axis_Key &a : {Axis_Key{KEY_X_MINIMUM, &x_minimum, &x_minimum_found},
                            Axis_Key{KEY_X_MAXIMUM, &x_maximum, &x_maximum_found},
                            Axis_Key{KEY_X_TICK_INCREMENT, &x_tick_increment, &x_tick_increment_found},
                            Axis_Key{KEY_Y_MINIMUM, &y_minimum, &y_minimum_found},
                            Axis_Key{KEY_Y_MAXIMUM, &y_maximum, &y_maximum_found},
                            Axis_Key{KEY_Y_TICK_INCREMENT, &y_tick_increment, &y_tick_increment_found}}) {
    *a.found = reader->DRU_read_double_for_key(a.value, graph_keys[a.key]);
    if (*a.found) axis_keys_given = 1;
  }
}

// Answers a borrowed list owned by its slot. Do not hold on to it across calls: while the reload
// flag or the changed-folder flag is up, another call for the same index may load the book again
// and replace the list, and ending the request can empty the slot.
KOF_Object_Array *DRU_Graph_Image_Maker::DRU_color_table_at(uint32_t index) {
  if (index >= DRU_COLOR_TABLE_SLOTS) return nullptr;
  auto *table = static_cast<KOF_Object_Array *>(color_tables->elements[index]);
  // With tables disabled no book is read, and the slot's own content or the built-in colours are
  // served. With them enabled, a book is read for an empty slot, or again for a filled one when
  // the folder or the chosen name has changed.
  if (color_tables_enabled && (!table || templates_folder_changed || color_table_reload)) {
    // A maker that reads no template keys has no name yet: the default
    // table serves it.
    if (current_color_table_name->length == 0) copy_string(current_color_table_name, default_color_table_name);
    DRU_load_color_table_index(current_color_table_name, index);
    loaded_color_table_index = int32_t(index);
    // Read again because the load may have put a new list in the slot. If it failed, the slot is
    // unchanged, so this is the earlier list or null.
    table = static_cast<KOF_Object_Array *>(color_tables->elements[index]);
  }
  // The built-in colours are stored in the slot, not just returned, so a missing book is not
  // looked for at each colour lookup once the reload flags are down. The slot's reference keeps
  // the list alive after the local one goes.
  if (!table) {
    ZQ_Ref<KOF_Object_Array> built_in(built_in_colors());
    KOF_object_array_set(color_tables, index, built_in.get());
    table = built_in.get();
  }
  return table;
}

void DRU_Graph_Image_Maker::DRU_load_color_table_index(KOF_String *name, uint32_t index) {
  if (index >= DRU_COLOR_TABLE_SLOTS) return;
  // No name (or an empty one) means the default table.
  std::string book(name && name->length ? KOF_view(name) : KOF_view(default_color_table_name));
  // Table 0 uses the plain name and the others add their number: the default name gives
  // DRU_color_table for index 0 and DRU_color_table_2 for index 2. The 16 characters are ample, as
  // the index is at most 63 here.
  if (index != 0) {
    char digits[16];
    QC_pretty_format_unsigned(digits, index);
    book += std::string("_") + digits;
  }
  ZQ_Ref<KOF_String> book_name(KOF_new_string(book));
  ZQ_Ref<KOF_String> extension(KOF_new_string("zqibook"));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  DRU_locate_file_folder_name_extension(file.get(), get_DRU_templates_folder(), book_name.get(), extension.get());
  // A missing book is reported on the console only, and the slot is left alone. DRU_color_table_at
  // relies on that to fall back to the earlier list or the built-in colours; the unreadable book
  // below is handled likewise.
  if (!file->get_KOF_exists()) {
    KOF_console_printf("Color table template at path: %s does not exist!\n",
                       KOF_log_escaped(DRU_missing_file_path(this, get_DRU_templates_folder(), book_name.get(), "zqibook")).c_str());
    return;
  }
  ZQ_Ref<KOF_Object_Array> colors(colors_of_book(file->get_KOF_path()));
  if (!colors) {
    KOF_console_printf("Template at path: %s cannot be read!\n", KOF_log_escaped(KOF_text(file->get_KOF_path())).c_str());
    return;
  }
  KOF_object_array_set(color_tables, index, colors.get());
}

// Null means that the book could not be opened; an opened book without usable graphics gives an
// empty list. The difference counts for the caller, which stores an empty list in the slot, so
// that lookups in it find no colour and the built-in ones are not used.
KOF_Object_Array *DRU_Graph_Image_Maker::colors_of_book(KOF_String *path) {
  // Opened as the templates are: a graphic document under the view host's
  // controls holder, mode 1; its page widget's root layer is the page's
  // drawing layer.
  DRU_View_Host *host = get_DRU_view_host();
  ZQ_Ref<HK_Graphic_View_Master> master(
      DRU_open_book_view_with_facility(path, host ? static_cast<ZQ_Root *>(host->get_DRU_controls_holder()) : nullptr));
  if (!master) return nullptr;
  auto *root = dynamic_cast<HK_Graphic_List_Holder_Interface *>(master->get_KOT_root_layer());
  HK_Graphic_List *graphics = root ? root->get_HK_graphic_list() : nullptr;
  KOF_Object_Array *colors = (new KOF_Object_Array)->KOF_init();
  if (!graphics || graphics->get_HK_graphic_count() == 0) return colors;
  // Only the first graphic of the root layer is looked at, and it must itself hold a list of
  // graphics. The order of its children becomes the order of the colour indexes.
  auto *first = static_cast<KOT_Graphic_Master *>(graphics->get_HK_graphic_array()->elements[0]);
  auto *group = first ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(first->get_KOT_source_part()) : nullptr;
  HK_Graphic_List *children = group ? group->get_HK_graphic_list() : nullptr;
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i) {
    auto *child = static_cast<KOT_Graphic_Master *>(children->get_HK_graphic_array()->elements[i]);
    auto *draw = child ? dynamic_cast<HK_Graphic_Draw *>(child->get_HK_draw_part()) : nullptr;
    HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr;
    KOT_Color_Value *fill = attributes ? attributes->get_HK_fill_color() : nullptr;
    // A child without a fill colour takes up no index. Of three children where the second has
    // none, the first gets index 0 and the third index 1.
    if (!fill) continue;
    // New colour objects are made from the components, so the list keeps nothing of the book's
    // document, whose local reference is dropped on return.
    ZQ_Ref<KOT_Color_Value> copy((new KOT_Color_Value)
                                     ->KOT_init_with_red_green_blue_alpha(fill->get_KOT_red(), fill->get_KOT_green(),
                                                                          fill->get_KOT_blue(), fill->get_KOT_alpha()));
    KOF_object_array_append(colors, copy.get());
  }
  return colors;
}

// Indexes do not wrap around. The built-in table has ten colours, so colour index 10 gives null,
// as does a table index of 64 or more; a caller with more series than colours has to deal with
// that.
ZQ_Root *DRU_Graph_Image_Maker::DRU_color_at_table(uint32_t color_index, uint32_t table_index) {
  KOF_Object_Array *table = DRU_color_table_at(table_index);
  return table && color_index < table->length ? table->elements[color_index] : nullptr;
}

ZQ_Root *DRU_Graph_Image_Maker::DRU_color_for_index_table(uint32_t color_index, uint32_t table_index) {
  return DRU_color_at_table(color_index, table_index);
}

double DRU_Graph_Image_Maker::DRU_width_for_index(uint32_t) { return 2.0; }

void DRU_Graph_Image_Maker::clear_color_tables() {
  // The slots are set to null but not removed, which keeps the length at 64 for direct indexing.
  for (uint32_t i = 0; i < color_tables->length; ++i) KOF_object_array_set(color_tables, i, nullptr);
}

void DRU_Graph_Image_Maker::DRU_apply_titles() {
  auto *shown = dynamic_cast<HK_Graph *>(graph);
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  // Here and below, an empty title is skipped, so the text already in the graph template stays
  // instead of being blanked.
  if (title->length) graph_template->set_HK_graph_title(title);
  if (title_mode == DRU_TITLE_MODE_TWO_Y) {
    auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph_template);
    // In two-axis mode a template of another kind has received the graph title by now, but gets no
    // axis titles. The single-axis branch is not tried for it.
    if (!multiple) return;
    if (x_title->length) multiple->set_HK_x_axis_title_at(x_title, 0);
    if (y1_title->length) multiple->set_HK_y_axis_title_at(y1_title, 0);
    if (y2_title->length) multiple->set_HK_y_axis_title_at(y2_title, 1);
    return;
  }
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template);
  if (!single) return;
  if (x_title->length) single->set_HK_x_axis_title(x_title);
  if (y_title->length) single->set_HK_y_axis_title(y_title);
}

void DRU_Graph_Image_Maker::DRU_find_template_graphics() { DRU_make_default_graph(this); }

void DRU_Graph_Image_Maker::DRU_render() {
  if (view) {
    DRU_Image_Maker::DRU_render();
    return;
  }
  // The view has to exist first, because DRU_make_default_graph returns without doing anything
  // when the maker has none.
  DRU_make_default_view();
  if (!graph) DRU_find_template_graphics();
}

void DRU_Graph_Image_Maker::DRU_finish_render() {
  // Lowered only now, so that each table index used during the render is read under the new name,
  // not just the first one asked for.
  color_table_reload = 0;
  DRU_Image_Maker::DRU_finish_render();
}

void DRU_Graph_Image_Maker::DRU_end_request() {
  graph = nullptr;
  // The graph that answered to it goes with the view.
  ZQ_RELEASE(null_event_qualifier);
  // The string objects are kept and only emptied, since the maker serves further requests and the
  // initialiser will not necessarily run again.
  for (KOF_Widestring *slot : {title, x_title, y_title, z_title, y1_title, y2_title}) slot->set_KOF_length(0);
  // With tables disabled the slots are left filled, as no book would be read to fill them again.
  if (color_tables_enabled) clear_color_tables();
  title_mode = DRU_TITLE_MODE_ONE_Y;
  color_table_reload = 0;
  loaded_color_table_index = -1;
  DRU_Image_Maker::DRU_end_request();
}

// ---- DRU_Data_Graph_Image_Maker ---------------------------------------------

ZQ_DEFINE_CLASS(DRU_Data_Graph_Image_Maker, DRU_Graph_Image_Maker, {}, {})

DRU_Data_Graph_Image_Maker *DRU_Data_Graph_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Graph_Image_Maker::init_DRU_with_request(owner);
  chart_subtype = 0;
  chart_format_type = 0;
  return this;
}

DRU_Data_Graph_Image_Maker::~DRU_Data_Graph_Image_Maker() {
  ZQ_RELEASE(data_parser);
  ZQ_RELEASE(legend_builder);
  ZQ_RELEASE(trend_builder);
}

void DRU_Data_Graph_Image_Maker::set_DRU_data_parser(DRU_Data_Parser *parser) {
  if (parser) parser->KOF_retain();
  ZQ_RELEASE(data_parser);
  data_parser = parser;
}

void DRU_Data_Graph_Image_Maker::set_DRU_legend_builder(ZQ_Root *builder) {
  if (builder) builder->KOF_retain();
  ZQ_RELEASE(legend_builder);
  legend_builder = builder;
}

void DRU_Data_Graph_Image_Maker::set_DRU_trend_builder(ZQ_Root *builder) {
  if (builder) builder->KOF_retain();
  ZQ_RELEASE(trend_builder);
  trend_builder = builder;
}

// A requested primary template is left untouched. Otherwise the change flag is raised only when
// the default differs from the name in use, which lets DRU_render keep the loaded view for
// repeated requests.
void DRU_Data_Graph_Image_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  if (KOF_view(template_name) == KOF_view(default_template_name)) return;
  copy_string(template_name, default_template_name);
  template_changed = 1;
}

uint32_t DRU_Data_Graph_Image_Maker::DRU_read_request() { return DRU_Graph_Image_Maker::DRU_read_request(); }

namespace {

constexpr uint64_t DRU_DEFAULT_GRAPH_RESIZE_FLAGS = 0x100000100ull;  // flexible width and height

HK_Graphic_List *list_of_layer(KOT_Graphic_Master *layer) { return layer ? HK_graphic_list_of(layer) : nullptr; }

// Tick labels and axis titles in the default pool's fonts, the title larger.
void use_default_fonts(HK_Single_Coordinate_Graph *graph) {
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  if (!graph || !cover) return;
  // An axis without a draw part is skipped, and the other one still gets its fonts.
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
      formatter->set_HK_label_font(cover->get_KOT_default_font());
      // Comes after the font is set, so that the restyling works with the new one.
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

}  // namespace

// The default graph: a linear graph in the root layer, inset from the
// view rectangle by 60 (left), 50 (bottom), 30 (right) and 30 (top).
void DRU_Data_Graph_Image_Maker::DRU_find_template_graphics() { DRU_make_default_graph(this); }

// Does nothing when there is no maker, no view or no graphic list in the root layer, and the
// maker's graph then stays as it was. The graph is handed to the maker as a borrowed pointer.
void DRU_make_default_graph(DRU_Graph_Image_Maker *maker) {
  HK_Graphic_View_Master *view = maker ? maker->get_DRU_view() : nullptr;
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  HK_Graphic_List *graphics = list_of_layer(root);
  if (!root || !graphics) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
  // Used only when the view has no coordinate layer. It equals the insets applied to an empty
  // rectangle at the origin, so its maximum lies below its minimum.
  KOT_Rectangle frame = {{60, 50}, {-30, -30}};
  if (KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer()) {
    const KOT_Rectangle r = coordinates->get_KOT_view_rectangle();
    // For a view rectangle from (0, 0) to (600, 400) the frame runs from (60, 50) to (570, 370),
    // which leaves a graph of 510 by 320.
    frame = {{r.minimum.x + 60, r.minimum.y + 50}, {r.maximum.x - 30, r.maximum.y - 30}};
  }
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(1);
  auto *made = dynamic_cast<HK_Graph *>(assembler->HK_make_linear_graph_in(root));
  if (!made) return;
  if (made->edit_part) made->edit_part->does_draw_through_edit_part = 0;
  maker->set_DRU_graph(made);
  index->HK_register_graphic(made);  // the layer's list takes the new graph
  if (made->container_part) made->container_part->set_KOT_auto_resize_flags(DRU_DEFAULT_GRAPH_RESIZE_FLAGS);
  if (made->source_part) made->source_part->HK_set_frame(frame);
  // The draw part takes its data from the source part, so this has to follow the setting of the
  // frame.
  if (made->draw_part) made->draw_part->HK_pull_source_data();
  HK_Graph_Template *graph_template = made->get_HK_graph_template();
  if (graph_template) {
    if (maker->get_DRU_shows_graph_background()) graph_template->HK_show_graph_background();
    // The title is switched on even though its text may still be empty; DRU_apply_titles supplies
    // the text later when the request has one.
    graph_template->HK_show_title();
  }
  use_default_fonts(dynamic_cast<HK_Single_Coordinate_Graph *>(made));
  if (auto *layer = dynamic_cast<HK_Layer *>(root)) layer->HK_rebuild_part_lists_recompute(1);
  // The maker's geometry adapter places the graph from now on (it lets go
  // of it when the view goes).
  if (HK_Frame_Geometry_Adapter *adapter = maker->get_DRU_frame_adapter()) adapter->HK_bind_to_graphic(made);
}
// With these five hooks left empty, the render sequence still gives a graph with its titles, so a
// derived maker overrides only the steps it needs.
void DRU_Data_Graph_Image_Maker::DRU_fill_data() {}
void DRU_Data_Graph_Image_Maker::DRU_apply_trends() {}
void DRU_Data_Graph_Image_Maker::DRU_apply_axis_limits() {}
void DRU_Data_Graph_Image_Maker::DRU_apply_legend() {}
void DRU_Data_Graph_Image_Maker::DRU_keep_graph_inside_image() {}

void DRU_Data_Graph_Image_Maker::place_data_layer_legend() {
  auto *qualifier = dynamic_cast<QuorvelCodeAttributeQualifier *>(get_DRU_attribute_qualifier());
  // A missing attribute qualifier, or one of another class, counts as position 0 and so as no
  // legend wanted.
  const uint32_t position = qualifier ? qualifier->get_DRU_legend_position() : 0;
  auto *legend = dynamic_cast<HK_Legend *>(get_DRU_legend_builder());
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  if (position == 0 || !root || !foreground) {
    // The legend is taken out of the layer before the setter drops the maker's reference, while
    // the pointer is still good.
    if (legend) legend->HK_remove_legend();
    set_DRU_legend_builder(nullptr);
    return;
  }
  // An existing legend is used again and only moved. A builder of another class also ends up here
  // as null and is replaced by the new legend.
  if (!legend) {
    ZQ_Ref<HK_Legend> made((new HK_Legend)->KOF_init());
    set_DRU_legend_builder(made.get());
    // The plain pointer stays valid after the local reference goes, because the setter has
    // retained the object.
    legend = made.get();
  }
  legend->HK_set_legend_position(position);
  const KOT_Rectangle frame = shown->bounds_part ? shown->bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{};
  legend->HK_place_legend_in_data_layer_frame(root, foreground, frame);
}

void DRU_Data_Graph_Image_Maker::DRU_render() {
  DRU_choose_template();
  DRU_Error_Report_Page *page = get_DRU_error_page();
  // Runs before the steps that may report, so messages left from earlier do not show up in this
  // image. Anything reported before the render begins is lost with them.
  if (page) page->DRU_clear_errors();
  // A value of the request that is not a number: the page that names it,
  // and no graph under it.
  if (KOF_String *refused = data_parser ? data_parser->get_DRU_refused_value() : nullptr) {
    DRU_refuse_chart_value(this, refused->KOF_string_view());
    if (!view) DRU_make_default_view();
    if (page) page->DRU_draw_on_view();
    return;
  }
  if (template_changed || templates_folder_changed || !view) {
    DRU_load_template_named(template_name);
    DRU_find_template_graphics();
    // Both builders were made for the graph of the previous view, so they are dropped once a
    // template is loaded and will be made again on demand.
    set_DRU_legend_builder(nullptr);
    set_DRU_trend_builder(nullptr);
  } else if (DRU_View_Host *host = get_DRU_view_host()) {
    host->DRU_show_view_width_height(view, image_width, image_height);
  }
  // The order of these steps matters. The frame is adjusted after data and axis limits are in, and
  // the legend comes after that because place_data_layer_legend reads the graph's frame rectangle;
  // placed earlier, it would follow an outdated frame.
  DRU_apply_titles();
  DRU_fill_data();
  DRU_apply_trends();
  DRU_apply_axis_limits();
  DRU_keep_graph_inside_image();
  DRU_apply_legend();
  // Drawn last, so that errors reported by any of the steps above are included.
  if (page && page->DRU_shown_text()) page->DRU_draw_on_view();
}

void DRU_Data_Graph_Image_Maker::DRU_end_request() {
  // The parser hears of the end before the base class clears the graph and titles. It is not
  // released here and serves the next request.
  if (data_parser) data_parser->DRU_end_request();
  DRU_Graph_Image_Maker::DRU_end_request();
}

// A missing maker, error page or text makes this a silent no-op, so callers need not check first.
// The length passed on is that of the converted wide text, not the UTF-8 byte count.
void DRU_report_maker_error(DRU_Image_Maker *maker, const char *text, uint32_t level) {
  DRU_Error_Report_Page *page = maker ? maker->get_DRU_error_page() : nullptr;
  if (!page || !text) return;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  page->DRU_report_error_length_level(wide->characters, wide->length, level);
}

// ---- DRU_Null_Event_Qualifier ------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Null_Event_Qualifier, ZQ_Root, {}, {})

DRU_Null_Event_Qualifier *DRU_Null_Event_Qualifier::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

// The answers depend on neither the arguments nor any stored state, so it makes no difference
// which edit asks or how often.
uint8_t DRU_Null_Event_Qualifier::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 0; }
void DRU_Null_Event_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t DRU_Null_Event_Qualifier::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 0; }
void DRU_Null_Event_Qualifier::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t DRU_Null_Event_Qualifier::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
uint8_t DRU_Null_Event_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
void DRU_Null_Event_Qualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

/*
 * Turns a request's data series into a bar or column chart by filling a graph template. Reading
 * the request sets the values, labels, colour and stacking; whether labels were found then picks
 * the template, and loading that template makes a fresh listing object which draws the bars. The
 * graph and its bar group are looked up in the view before any filling, and with no group nothing
 * is filled. The listing is reached only through selectors sent by name, with the bar group handed
 * to it as its master. The column variant reuses this flow with other template names and with the
 * x axis and grid for its categories.
 */
#include "pageview/charts/dru_bar_chart_maker.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/charts/quorvel_code_attribute_qualifier.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Resolved by name at run time, so the maker holds the listing as a plain root object and talks to
// it through selectors. If no object can be made of it, the maker goes on without bars.
constexpr const char *DRU_BAR_LISTING_CLASS = "HK_Bar_Chart_Listing";

// Answers 0 for null and for a graphic that is not an HK master, so callers can compare kinds
// without checking the pointer first.
uint32_t dru_bar_kind_of(KOT_Graphic_Master *graphic) {
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(graphic);
  return kinds ? kinds->get_HK_container_kind() : 0;
}

// Null passes through at each step: no graphic, no HK draw part or no attributes all answer null.
// Callers cast the result and skip styling when it fails.
HK_Graphic_Attributes *dru_bar_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// A copy of a colour (a new value the caller owns), nil for nil.
KOT_Color_Value *dru_bar_color_copy(ZQ_Root *value) {
  auto *color = dynamic_cast<KOT_Color_Value *>(value);
  if (!color) return nullptr;
  return (new KOT_Color_Value)
      ->KOT_init_with_red_green_blue_alpha(color->get_KOT_red(), color->get_KOT_green(), color->get_KOT_blue(),
                                           color->get_KOT_alpha());
}

// The format types whose bars and axes are extruded.
bool dru_bar_extruded(uint32_t format_type) { return format_type == 3 || format_type == 4; }
// The colour table of a format type: 1 for even types other than 0.
uint32_t dru_bar_table_index(uint32_t format_type) { return format_type != 0 && format_type % 2 == 0 ? 1 : 0; }

}  // namespace

// ---- DRU_Bar_Chart_Maker ----------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Bar_Chart_Maker, DRU_Data_Graph_Image_Maker, {}, {})

void DRU_Bar_Chart_Maker::DRU_set_up_class() { DRU_set_up_attributes_records(1); }

// Releases what the maker owns. The bar group is left out because it is a borrowed pointer into
// the view, stored without a retain.
DRU_Bar_Chart_Maker::~DRU_Bar_Chart_Maker() {
  ZQ_RELEASE(data_series);
  ZQ_RELEASE(bar_listing);
  ZQ_RELEASE(labels);
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(group_name);
}

DRU_Maker_Attributes *DRU_Bar_Chart_Maker::DRU_make_default_attributes() {
  return static_cast<DRU_Maker_Attributes *>((new DRU_Bar_Chart_Attributes)->KOF_init());
}

// Fills the three name slots, releasing what each held before. A subclass can therefore call it
// again after the base init has already set names, and the later call wins.
void DRU_Bar_Chart_Maker::set_maker_names(const char *color_table, const char *default_template,
                                          const char *attributes) {
  auto set = [](KOF_String *&slot, const char *text) {
    ZQ_RELEASE(slot);
    slot = KOF_new_string(text);
  };
  set(default_color_table_name, color_table);
  set(default_template_name, default_template);
  set(attributes_file_name, attributes);
}

// The base init runs first, as the lists and names set below replace what it may have left in the
// same slots. Each slot is released before it is refilled, so running init again does not leak the
// earlier objects.
DRU_Bar_Chart_Maker *DRU_Bar_Chart_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  const char *const subtypes[] = {"default"};
  const char *const formats[] = {"none", "default", "alternate", "extruded"};
  ZQ_RELEASE(graph_type_names);
  // The count passed must match the array above it: one subtype here, four formats below.
  graph_type_names = DRU_new_name_list(subtypes, 1);
  ZQ_RELEASE(color_table_names);
  color_table_names = DRU_new_name_list(formats, 4);
  set_maker_names("DRUT_bar_color_table", "DRUT_Bar_Chart", "DRUT_Bar_Chart_attributes");
  bar_group = nullptr;
  ZQ_RELEASE(data_series);
  data_series = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(12));
  fill_color = DRU_BAR_DEFAULT_FILL_COLOR;
  has_fill_color = has_labels = does_stack_bars = 0;
  ZQ_RELEASE(labels);
  labels = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(20));
  // A parser that is already in place is kept; otherwise one is made and tied to this maker. The
  // local reference drops its own hold when the block ends, leaving the one taken by the setter.
  if (!get_DRU_data_parser()) {
    ZQ_Ref<DRU_Bar_Chart_Data_Parser> parser(
        static_cast<DRU_Bar_Chart_Data_Parser *>((new DRU_Bar_Chart_Data_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(this);
    set_DRU_data_parser(parser.get());
  }
  // Keys are looked up once here and kept for the later reads. Each number is the length of its
  // key text, so it must change along with the text; the keys are registered before the reader is
  // told they are finished.
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    bar_half_width_key = reader->DRU_key_named(KOF_C_String{"bar_half_width", 14});
    does_stack_bars_key = reader->DRU_key_named(KOF_C_String{"does_stack_bars", 15});
    fill_color_key = reader->DRU_key_named(KOF_C_String{"fill_color", 10});
    reader->DRU_finish_keys();
  }
  return this;
}

// Rebuilds the per-request state from the keys. Values that a key may leave out are reset to a
// default first, so nothing carries over from an earlier request.
uint32_t DRU_Bar_Chart_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // The array is emptied, not replaced, and the parser then fills this same array.
  data_series->KOF_remove_all_elements();
  auto *parser = dynamic_cast<DRU_Bar_Chart_Data_Parser *>(get_DRU_data_parser());
  if (parser) {
    parser->DRU_parse_keys();
    parser->DRU_parse_data_into(data_series);
  }
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  KOF_String *color_text = reader ? reader->DRU_value_for_key(fill_color_key) : nullptr;
  if (color_text) {
    // Starts as opaque white, so a component the reader does not write stays at 255.
    uint8_t rgba[4] = {255, 255, 255, 255};
    reader->DRU_read_color_bytes_from_text(rgba, color_text);
    // Red goes in the lowest byte and alpha in the highest. Opaque red, bytes 255, 0, 0, 255,
    // packs to 0xFF0000FF.
    fill_color = uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
    has_fill_color = 1;
  } else {
    fill_color = DRU_BAR_DEFAULT_FILL_COLOR;
    has_fill_color = 0;
  }
  // Stacking stays off unless the key reads as an integer; the low byte of that integer is the
  // flag later sent to the listing.
  does_stack_bars = 0;
  int32_t stack = 0;
  if (reader && reader->DRU_read_int_for_key(&stack, does_stack_bars_key)) does_stack_bars = uint8_t(stack & 0xFF);
  auto *record = dynamic_cast<DRU_Bar_Chart_Attributes *>(get_DRU_default_attributes());
  // The half width comes from the default attributes record, or is 0.25 when there is none of the
  // bar chart type. The request key is read after this so that it can override either one.
  bar_half_width = record ? record->get_DRU_bar_half_width() : 0.25;
  if (reader) reader->DRU_read_double_for_key(&bar_half_width, bar_half_width_key);
  labels->KOF_remove_all_elements();
  if (parser) {
    // The label flag is taken from the parser after the labels are collected. It decides the
    // template, the tick label texts and whether the category axis is fixed for any count.
    parser->DRU_collect_labels_into(labels);
    has_labels = parser->get_DRU_has_labels();
  } else {
    has_labels = 0;
  }
  return 2;
}

const char *DRU_Bar_Chart_Maker::template_name_for_variant(int32_t variant) const {
  return variant == 0 ? "DRUT_Custom_Label_Bar_Chart" : "DRUT_Bar_Chart";
}

// A template named by the request wins, and the choice is then left alone. Otherwise variant 0 is
// used with labels and 1 without, and the change flag is raised only when the variant differs from
// the last one. Two labelled requests without an end of request between them would raise it once.
void DRU_Bar_Chart_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  const int32_t variant = has_labels ? 0 : 1;
  if (variant == last_template_variant) {
    template_changed = 0;
    return;
  }
  last_template_variant = variant;
  const char *name = template_name_for_variant(variant);
  // Both names are overwritten in place, so the default name set at init gives way to the chosen
  // variant's name.
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_changed = 1;
}

void DRU_Bar_Chart_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  // The old lookup names are dropped even when the load gave no view, so they are nil exactly when
  // there is nothing to search.
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(group_name);
  if (view) {
    graph_name = DRU_new_wide("DRU_graph");
    group_name = DRU_new_wide("DRU_group");
  }
  // A fresh listing for the new template, bound by class name.
  ZQ_RELEASE(bar_listing);
  bar_listing = DRU_new_listing_of_class(DRU_BAR_LISTING_CLASS, this, &listing_reported, "DRU_load_template_named:",
                                         "The bar chart listing HK_Bar_Chart_Listing is absent: no bars are made.");
  // Without a listing the template stays loaded and later sends simply answer false, so the rest
  // of the chart can still be built.
  if (!bar_listing) return;
  uint32_t orientation = listing_orientation();
  // Arguments travel as an array of pointers to the values, so each value needs a local variable
  // that lives until the send returns. In the type text the first letter is the result and the
  // rest are the arguments: "vI" is no result and one unsigned integer.
  void *args[] = {&orientation};
  send_to_listing("set_HK_listing_orientation:", "vI", args);
}

// The one gateway to the listing. It answers false when there is none, so callers need no check of
// their own, and a result variable must be preset because it may stay unwritten.
bool DRU_Bar_Chart_Maker::send_to_listing(const char *selector, const char *types, void *const *args, void *result) {
  if (!bar_listing) return false;
  return bar_listing->KOF_perform_selector_with_arguments(KOF_selector_from_name(selector), types, args, result);
}

// Finds the graph first, then the group inside that graph's data foreground layer. Each failure is
// reported as a severe error and leaves the bar group nil, which makes the fill steps do nothing.
void DRU_Bar_Chart_Maker::DRU_find_template_graphics() {
  if (!view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  // Cleared before the search so that an early return cannot leave a pointer to a graphic of an
  // earlier template.
  bar_group = nullptr;
  KOT_Graphic_Master *found = DRU_graphic_named_in(root, graph_name);
  set_DRU_graph(found);
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  auto *shown = dynamic_cast<HK_Graph *>(found);
  // Both the container kind and the class must match. When they do not, the graph set just above
  // is taken back, so later steps see no graph.
  if (dru_bar_kind_of(found) != DRU_CONTAINER_KIND_GRAPH || !shown) {
    DRU_report_maker_error(this, "DRU_graph not a graph group type.", DRU_REPORT_SEVERE_ERROR);
    set_DRU_graph(nullptr);
    return;
  }
  KOT_Graphic_Master *group = DRU_graphic_named_in(shown->get_HK_data_foreground_layer(), group_name);
  if (!group) {
    DRU_report_maker_error(this, "DRU_group not in the graph foreground.", DRU_REPORT_SEVERE_ERROR);
  } else if (dru_bar_kind_of(group) != DRU_CONTAINER_KIND_SIMPLE_GROUP) {
    DRU_report_maker_error(this, "DRU_group is not a simple group type.", DRU_REPORT_SEVERE_ERROR);
  } else {
    bar_group = group;
  }
}

void DRU_Bar_Chart_Maker::DRU_apply_titles() {
  // The x title names the categories and the y title the values; bars
  // set their categories up the graph's y axis and their values along its
  // x axis, so each title goes beside the axis it names.
  const bool across = listing_orientation() == DRU_BAR_ORIENTATION_BARS;
  // The titles are swapped only while the base class places them, then swapped back, so the fields
  // keep the meaning the request gave them and a second call gives the same result.
  if (across) std::swap(x_title, y_title);
  DRU_Data_Graph_Image_Maker::DRU_apply_titles();
  if (across) std::swap(x_title, y_title);
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!shown) return;
  const uint8_t extruded = dru_bar_extruded(get_DRU_chart_format_type()) ? 1 : 0;
  // The graph extrudes with its front left unfilled; axes with their edges.
  if (auto *attributes = dynamic_cast<HK_Graphic_Style_Attributes *>(dru_bar_attributes_of(shown))) {
    attributes->set_HK_extruded(extruded);
    attributes->set_HK_front_fill(0);
  }
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
  // A graph that is not of the single coordinate type gives two null axes here; the attribute
  // lookup answers null for them and the loop passes over them.
  for (KOT_Graphic_Master *axis : {single ? single->get_HK_x_axis() : nullptr, single ? single->get_HK_y_axis() : nullptr})
    if (auto *attributes = dynamic_cast<HK_Graphic_Style_Attributes *>(dru_bar_attributes_of(axis))) {
      attributes->set_HK_extruded(extruded);
      attributes->set_HK_extrusion_edges(extruded);
    }
}

// Answers the colours for one series, with any numbered fill colour keys applied. The caller owns
// one reference to the result in both cases, and the result is nil when there are neither base
// colours nor numbered keys.
KOF_Object_Array *DRU_Bar_Chart_Maker::DRU_bar_colors_from_count(KOF_Object_Array *colors, uint32_t count) {
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  KOF_Object_Array *made = nullptr;
  // Key numbers start at 1 and array positions at 0, so fill_color_3 changes entry 2. With base
  // colours A and B, four values and only fill_color_3 given, the copies are A, B, B, B and then
  // the third is recoloured.
  for (uint32_t n = 1; reader && n <= count; ++n) {
    const std::string key = "fill_color_" + std::to_string(n);
    KOF_String *text = reader->DRU_value_for_key_named_length(key.data(), uint32_t(key.size()));
    if (!text) continue;
    // The copy is made once, at the first numbered key found. Copying matters because the text is
    // applied to the colour object in place, and the base may be the shared colour table.
    if (!made) {
      // The base colours copied for the series' length; entries past the
      // base list take its last colour.
      made = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(count));
      const uint32_t base = colors ? colors->length : 0;
      for (uint32_t i = 0; i < count; ++i) {
        ZQ_Ref<KOT_Color_Value> copy(
            base ? dru_bar_color_copy(colors->elements[i < base ? i : base - 1]) : DRU_new_color_from_packed(fill_color));
        KOF_object_array_append(made, copy.get());
      }
    }
    auto *color = dynamic_cast<KOT_Color_Value *>(made->elements[n - 1]);
    if (color) reader->DRU_apply_color_from_text(color, text);
  }
  if (made) return made;
  // Retained so that the caller can release this result just as it would a newly made list.
  if (colors) colors->KOF_retain();
  return colors;
}

// Sends the settings first, then the master, a clear, the values of each series and a finish. The
// settings are resent on each fill, since the listing keeps them from the previous one.
void DRU_Bar_Chart_Maker::DRU_fill_bars() {
  if (!bar_group) return;
  KOT_Graphic_Master *group = bar_group;
  void *master_args[] = {&group};
  // With no data the group is still cleared and finished, so that bars already in it do not show
  // as if they were data.
  if (data_series->length == 0) {
    send_to_listing("set_KOT_master:", "v@", master_args);
    send_to_listing("HK_clear_bars", "v", nullptr);
    send_to_listing("HK_finish_bars", "v", nullptr);
    return;
  }
  uint8_t extruded = dru_bar_extruded(get_DRU_chart_format_type()) ? 1 : 0;
  uint8_t stacks = does_stack_bars;
  double half_width = bar_half_width;
  void *extruded_args[] = {&extruded};
  void *stack_args[] = {&stacks};
  void *width_args[] = {&half_width};
  send_to_listing("set_HK_extruded_bars:", "vC", extruded_args);
  send_to_listing("set_HK_stacks_bars:", "vC", stack_args);
  send_to_listing("set_HK_bar_half_width:", "vd", width_args);
  ZQ_Ref<KOF_Object_Array> base;
  // A fill colour from the request becomes a one-entry base list, which numbered keys then extend
  // by repeating it. Without it the colour table of the format type is used: type 4, for example,
  // is extruded and takes table 1, while type 3 is extruded and takes table 0.
  if (has_fill_color) {
    base.reset((new KOF_Object_Array)->KOF_init());
    ZQ_Ref<KOT_Color_Value> color(DRU_new_color_from_packed(fill_color));
    KOF_object_array_append(base.get(), color.get());
  } else if (KOF_Object_Array *table = DRU_color_table_at(dru_bar_table_index(get_DRU_chart_format_type()))) {
    // The reference wrapper releases what it holds, so the borrowed table needs a retain of its
    // own first.
    table->KOF_retain();
    base.reset(table);
  }
  send_to_listing("set_KOT_master:", "v@", master_args);
  send_to_listing("HK_clear_bars", "v", nullptr);
  for (uint32_t i = 0; i < data_series->length; ++i) {
    auto *values = static_cast<KOF_Double_Array *>(data_series->elements[i]);
    const uint32_t count = values ? values->length : 0;
    ZQ_Ref<KOF_Object_Array> colors(DRU_bar_colors_from_count(base.get(), count));
    // An empty series is skipped but its index is still used up, so the series after it keep their
    // own numbers.
    if (count == 0) continue;
    // The series number is sent only when there are several; a single series leaves the listing's
    // current series untouched.
    if (data_series->length > 1) {
      uint32_t series = i;
      void *series_args[] = {&series};
      send_to_listing("set_HK_current_series:", "vI", series_args);
    }
    ZQ_Root *listing_color = nullptr;
    // The listing's own colour object is changed in place to the maker's fill colour, which is the
    // default one when the request gave none. This happens before the values are applied.
    if (send_to_listing("get_HK_bar_fill_color", "@", nullptr, &listing_color))
      if (auto *color = dynamic_cast<KOT_Color_Value *>(listing_color)) {
        ZQ_Ref<KOT_Color_Value> packed(DRU_new_color_from_packed(fill_color));
        color->KOT_copy_from_color(packed.get());
      }
    KOF_Double_Array *series_values = values;
    KOF_Object_Array *series_colors = colors.get();
    void *apply_args[] = {&series_values, &series_colors};
    send_to_listing("HK_apply_values:colors:", "v@@", apply_args);
  }
  send_to_listing("HK_finish_bars", "v", nullptr);
}

void DRU_Bar_Chart_Maker::DRU_fill_data() {
  if (!bar_group) return;
  DRU_fill_bars();
  DRU_apply_category_labels();
}

// Bars stack their categories up the y axis, so that is the axis that gets the labels and the
// fixed scale. Answers nil unless the graph has a single coordinate system.
KOT_Graphic_Master *DRU_Bar_Chart_Maker::category_axis() {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_y_axis() : nullptr;
}

KOT_Graphic_Master *DRU_Bar_Chart_Maker::category_grid() {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_y_grid() : nullptr;
}

// Works only on an axis whose tick labels come from a number formatter; another axis is left as it
// is. The label kind is switched to the text list, so the texts replace the numbers.
void DRU_Bar_Chart_Maker::DRU_apply_labels_to_axis(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
  if (!formatter) return;
  ZQ_Ref<KOF_Widestring_List> texts((new KOF_Widestring_List)->KOF_init());
  for (uint32_t i = 0; i < labels->length; ++i) {
    auto *text = static_cast<KOF_String *>(labels->elements[i]);
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    // A nil label becomes an empty text, not a gap in the list, so the labels after it keep their
    // places.
    if (text) wide->KOF_set_from_utf8(KOF_view(text));
    texts->KOF_widestring_list_append_element(wide.get());
  }
  formatter->HK_set_tick_label_texts(texts.get());
  formatter->set_HK_label_kind(HK_LABEL_MAP_TEXT_LIST);
}

void DRU_Bar_Chart_Maker::DRU_apply_category_labels() {
  if (has_labels) DRU_apply_labels_to_axis(category_axis());
}

// With two or more series each series is one category; with a single series each value is one.
// Three series of four values give 3, one series of four values gives 4.
uint32_t DRU_Bar_Chart_Maker::category_count() const {
  if (data_series->length >= 2) return data_series->length;
  auto *values = data_series->length ? static_cast<KOF_Double_Array *>(data_series->elements[0]) : nullptr;
  return values ? values->length : 0;
}

// Fixes the axis and its grid to whole category positions. The autoscaler is taken out of play
// first, since it would otherwise be free to choose its own limits over these.
void DRU_Bar_Chart_Maker::DRU_scale_category_axis_grid(KOT_Graphic_Master *axis, KOT_Graphic_Master *grid) {
  const uint32_t n = category_count();
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  HK_Axis_Autoscaler *autoscaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  // Without labels, an empty or very long category list goes back to automatic scaling. With
  // labels the fixed scale is used whatever the count, because the texts belong to whole
  // positions.
  if (!has_labels && (n < 1 || n > DRU_BAR_MAXIMUM_FIXED_CATEGORIES)) {
    if (autoscaler) autoscaler->set_HK_autoscale_mode(DRU_BAR_AUTOMATIC_AUTOSCALE_MODE);
    return;
  }
  if (autoscaler) autoscaler->set_HK_autoscale_mode(0);
  if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
    // The range runs one unit beyond the last category and starts one before the first. For five
    // categories the axis goes from 0 to 6 with ticks at 1, 2, 3, 4 and 5.
    source->set_HK_axis_minimum(0);
    source->set_HK_axis_maximum(double(n) + 1);
    source->set_HK_first_tick(1);
    source->set_HK_last_tick(double(n));
    source->set_HK_tick_increment(1);
  }
  // The grid holds its own copy of the scale, so it gets the same numbers as the axis to keep its
  // lines on the ticks.
  if (auto *grid_source = grid ? dynamic_cast<HK_Grid_Source *>(grid->source_part) : nullptr) {
    grid_source->set_HK_axis_minimum(0);
    grid_source->set_HK_axis_maximum(double(n) + 1);
    grid_source->set_HK_first_grid_line(1);
    grid_source->set_HK_last_grid_line(double(n));
    grid_source->set_HK_grid_line_increment(1);
  }
}

void DRU_Bar_Chart_Maker::DRU_scale_category_axis() { DRU_scale_category_axis_grid(category_axis(), category_grid()); }

// Scales in three stages: the category axis, then the template's autoscale, then limits given in
// the request. The request's limits come last so that they override what the data suggested.
void DRU_Bar_Chart_Maker::DRU_apply_axis_limits() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr;
  if (!graph_template) return;
  uint8_t changed = 0;
  if (data_series->length) {
    DRU_scale_category_axis();
    changed = graph_template->HK_autoscale();
  }
  auto *single_template = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph_template);
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(shown);
  if (get_DRU_axis_keys_given() && single_template && single) {
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    // Ranges are read back after autoscaling, so a limit that was not given keeps its current
    // value. With x from 0 to 6 and only an x maximum of 10 given, the call gets 0 to 10.
    HK_axis_value_range_of(single->get_HK_x_axis(), &x_min, &x_max);
    HK_axis_value_range_of(single->get_HK_y_axis(), &y_min, &y_max);
    if (get_DRU_x_minimum_found()) x_min = get_DRU_x_minimum();
    if (get_DRU_x_maximum_found()) x_max = get_DRU_x_maximum();
    if (get_DRU_y_minimum_found()) y_min = get_DRU_y_minimum();
    if (get_DRU_y_maximum_found()) y_max = get_DRU_y_maximum();
    if (single_template->HK_autoscale_to_x_minimum_x_maximum_y_minimum_y_maximum(x_min, x_max, y_min, y_max))
      changed = 1;
  }
  // When neither scaling step reports a change, the graph is made to pull its source data and
  // refit here, so that the axis settings written directly above still take effect.
  if (!changed && shown->draw_part) {
    shown->draw_part->HK_pull_source_data();
    graph_template->HK_refit_graph();
  }
}

// The legend of in-process chart code, placed for the bars of the data
// layer in the corner its qualifier names (0: none).
void DRU_Bar_Chart_Maker::DRU_apply_legend() { place_data_layer_legend(); }

// Drops the pointers into the view, both here and in the listing, before the base class ends the
// request. The listing itself is kept, so it must not go on holding a group it no longer serves.
void DRU_Bar_Chart_Maker::DRU_end_request() {
  bar_group = nullptr;
  KOT_Graphic_Master *none = nullptr;
  void *master_args[] = {&none};
  send_to_listing("set_KOT_master:", "v@", master_args);
  if (data_series) data_series->KOF_remove_all_elements();
  fill_color = DRU_BAR_DEFAULT_FILL_COLOR;
  has_fill_color = has_labels = 0;
  // Matches neither variant, so the next request without a template name of its own picks one
  // afresh and marks the template as changed.
  last_template_variant = -1;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// The maker takes its own reference to the new object and gives up the one it held, so the caller
// keeps responsibility for its own.
void DRU_Bar_Chart_Maker::set_DRU_data_series(KOF_Object_Array *series) { ZQ_assign_retained(data_series, series); }
void DRU_Bar_Chart_Maker::set_DRU_bar_listing(ZQ_Root *listing) { ZQ_assign_retained(bar_listing, listing); }
void DRU_Bar_Chart_Maker::set_DRU_labels(KOF_Object_Array *list) { ZQ_assign_retained(labels, list); }

// ---- DRU_Column_Chart_Maker -------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Column_Chart_Maker, DRU_Bar_Chart_Maker, {}, {})

void DRU_Column_Chart_Maker::DRU_set_up_class() { DRU_Bar_Chart_Maker::DRU_set_up_class(); }

DRU_Maker_Attributes *DRU_Column_Chart_Maker::DRU_make_default_attributes() {
  return DRU_Bar_Chart_Maker::DRU_make_default_attributes();
}

// The base init sets the bar names first, so the column names must be set after it to replace
// them.
DRU_Column_Chart_Maker *DRU_Column_Chart_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Bar_Chart_Maker::init_DRU_with_request(owner);
  set_maker_names("DRUT_column_color_table", "DRUT_Column_Chart", "DRUT_Column_Chart_attributes");
  return this;
}

void DRU_Column_Chart_Maker::DRU_load_template_named(KOF_String *name) { DRU_Bar_Chart_Maker::DRU_load_template_named(name); }
void DRU_Column_Chart_Maker::DRU_choose_template() { DRU_Bar_Chart_Maker::DRU_choose_template(); }
void DRU_Column_Chart_Maker::DRU_apply_category_labels() {
  if (get_DRU_has_labels()) DRU_apply_labels_to_axis(category_axis());
}
void DRU_Column_Chart_Maker::DRU_scale_category_axis() { DRU_scale_category_axis_grid(category_axis(), category_grid()); }

const char *DRU_Column_Chart_Maker::template_name_for_variant(int32_t variant) const {
  return variant == 0 ? "DRUT_Custom_Label_Column_Chart" : "DRUT_Column_Chart";
}

// Columns stand side by side along the x axis, so the labels and the fixed category scale go there
// and the values run up the y axis.
KOT_Graphic_Master *DRU_Column_Chart_Maker::category_axis() {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_x_axis() : nullptr;
}

// Must name the grid of the same direction as the category axis, since both are given one scale
// together.
KOT_Graphic_Master *DRU_Column_Chart_Maker::category_grid() {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_x_grid() : nullptr;
}

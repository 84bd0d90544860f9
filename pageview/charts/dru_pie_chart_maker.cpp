/*
 * Builds a pie inside a group of a template book and hands the slice work to a listing object that
 * is reached by class and selector names alone. Reading a request fills the value list, the label
 * list and the single fill colour. Finding the template's graphics checks the group and measures
 * its margins in the view. Filling the data then sends flags, colours, labels and the new frame to
 * the listing before the build call that uses them. The group and the title label belong to the
 * loaded view and are held as plain pointers, so they have to be looked up again after a template
 * load.
 */
#include "pageview/charts/dru_pie_chart_maker.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/dru_bar_chart_maker.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/charts/internal/dru_maker_support.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>

// The order matters: DRU_choose_template takes entry 0 for labelled pies and entry 1 for the
// others.
const char *const DRU_PIE_TEMPLATE_NAMES[DRU_PIE_TEMPLATE_COUNT] = {"DRUT_Custom_Label_Pie_Chart", "DRUT_Pie_Chart"};

namespace {

constexpr const char *DRU_PIE_LISTING_CLASS = "HK_Pie_Chart_Listing";
// Format types: 1 labels the slices, 2 extrudes, 3 extrudes and sets the
// slices apart.
constexpr uint32_t DRU_PIE_FORMAT_LABELED = 1;
constexpr uint32_t DRU_PIE_FORMAT_EXTRUDED = 2;
constexpr uint32_t DRU_PIE_FORMAT_EXPLODED = 3;

}  // namespace

ZQ_DEFINE_CLASS(DRU_Pie_Chart_Image_Maker, DRU_Data_Graph_Image_Maker, {}, {})

DRU_Pie_Chart_Image_Maker::~DRU_Pie_Chart_Image_Maker() {
  // The title label and the fill colour key are borrowed, so neither is released here.
  ZQ_RELEASE(values);
  ZQ_RELEASE(labels);
  ZQ_RELEASE(main_title_label_name);
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(pie_listing);
}

// The base init runs first because the names and lists it may have left in these slots are
// released and replaced below. The value and label lists are created only when missing, so a
// second init keeps the ones in place.
DRU_Pie_Chart_Image_Maker *DRU_Pie_Chart_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  auto set = [](KOF_String *&slot, const char *text) {
    ZQ_RELEASE(slot);
    slot = KOF_new_string(text);
  };
  set(default_color_table_name, "DRUT_pie_color_table");
  set(default_template_name, "DRUT_Pie_Chart");
  set(attributes_file_name, "DRUT_Pie_Chart_attributes");
  const char *const subtypes[] = {"default"};
  // Positions 1, 2 and 3 carry the same meanings as the format constants above, so the list and
  // the constants must be changed together.
  const char *const formats[] = {"none", "labeled", "extruded", "extruded-exploded", "default"};
  ZQ_RELEASE(graph_type_names);
  graph_type_names = DRU_new_name_list(subtypes, 1);
  ZQ_RELEASE(color_table_names);
  color_table_names = DRU_new_name_list(formats, 5);
  if (!values) values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!labels) labels = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(20));
  has_labels = has_fill_color = 0;
  fill_color = DRU_PIE_DEFAULT_FILL_COLOR;
  // A parser that is already set is kept; the pie parser is only the fallback.
  if (!get_DRU_data_parser()) {
    ZQ_Ref<DRU_Pie_Chart_Data_Parser> parser(
        static_cast<DRU_Pie_Chart_Data_Parser *>((new DRU_Pie_Chart_Data_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(this);
    set_DRU_data_parser(parser.get());
  }
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    // The number is the length of the key text without its terminator and must follow any change
    // of the text. The key is asked for before DRU_finish_keys closes the set.
    fill_color_key = reader->DRU_key_named(KOF_C_String{"fill_color", 10});
    reader->DRU_finish_keys();
  }
  return this;
}

// The base load comes first because the test below looks at the view it leaves behind. The listing
// is made anew on each load, so one given through set_DRU_pie_listing lasts until the next load.
void DRU_Pie_Chart_Image_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  ZQ_RELEASE(main_title_label_name);
  ZQ_RELEASE(graph_name);
  if (view) {
    main_title_label_name = DRU_new_wide("DRU_main_title_label");
    graph_name = DRU_new_wide("DRU_graph");
  }
  ZQ_RELEASE(pie_listing);
  pie_listing = DRU_new_listing_of_class(DRU_PIE_LISTING_CLASS, this, &listing_reported, "DRU_load_template_named:",
                                         "The pie chart listing HK_Pie_Chart_Listing is absent: no slices are made.");
}

bool DRU_Pie_Chart_Image_Maker::send_to_listing(const char *selector, const char *types, void *const *args) {
  if (!pie_listing) return false;
  return pie_listing->KOF_perform_selector_with_arguments(KOF_selector_from_name(selector), types, args, nullptr);
}

// A primary template name overrides the choice and leaves template_changed as it was. Otherwise
// labels win over the format: an extruded pie (format 2) with labels takes entry 0, and without
// labels entry 1. has_labels comes from DRU_read_request, so labels count here only once the
// request has been read.
void DRU_Pie_Chart_Image_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  const int32_t index = has_labels || get_DRU_chart_format_type() == DRU_PIE_FORMAT_LABELED ? 0 : 1;
  // The same entry as last time needs no reload. DRU_end_request puts the index back to -1, so the
  // first choice after it counts as a change.
  if (index == last_pie_template_index) {
    template_changed = 0;
    return;
  }
  last_pie_template_index = index;
  const char *name = DRU_PIE_TEMPLATE_NAMES[index];
  default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
  template_changed = 1;
}

// The qualifier is told of this maker even when no graph is loaded, but the page and layer wiring
// needs the group, so DRU_find_template_graphics must have run for clicks to be connected. A null
// qualifier clears the field and does nothing more.
void DRU_Pie_Chart_Image_Maker::set_DRU_event_qualifier(ZQ_Root *qualifier) {
  event_qualifier = qualifier;
  if (!qualifier) return;
  ZQ_Root *self = this;
  void *associate[] = {&self};
  qualifier->KOF_perform_selector_with_arguments(KOF_selector_from_name("QC_associate_with_image_maker:"), "v@",
                                                 associate, nullptr);
  KOT_Graphic_Master *group = get_DRU_graph();
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  if (!group || !page) return;
  ZQ_Root *selectors = nullptr;
  // An answer of another class casts to null, and that null is set on the page as its selector
  // manager.
  if (KOT_send_for(qualifier, "get_QC_selector_manager", '@', &selectors))
    page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(selectors));
  // Clicks on the slices reach the qualifier through the layer holding
  // the pie's group.
  KOT_Graphic_Master *owner = group->get_KOT_owner_graphic();
  if (auto *page_layer = dynamic_cast<HK_Page_Layer *>(page); page_layer && owner) page_layer->set_HK_root_layer(owner);
  if (auto *owner_edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr)
    owner_edit->set_HK_event_qualifier(qualifier);
}

uint32_t DRU_Pie_Chart_Image_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // Emptied before parsing, so that a request without a pie parser leaves no slices from the one
  // before.
  values->set_KOF_length(0);
  auto *parser = dynamic_cast<DRU_Pie_Chart_Data_Parser *>(get_DRU_data_parser());
  if (parser) {
    parser->DRU_parse_keys();
    parser->DRU_parse_pie_data_into(values);
  }
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  KOF_String *color_text = reader ? reader->DRU_value_for_key(fill_color_key) : nullptr;
  if (color_text) {
    // Starts as opaque white, so a part that the reader leaves unwritten stays at 255. The bytes
    // are packed with red lowest: 204, 153, 102, 255 become 0xff6699cc.
    uint8_t rgba[4] = {255, 255, 255, 255};
    reader->DRU_read_color_bytes_from_text(rgba, color_text);
    fill_color = uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
    has_fill_color = 1;
  } else {
    fill_color = DRU_PIE_DEFAULT_FILL_COLOR;
    has_fill_color = 0;
  }
  // The labels are collected after the data has been parsed, and the parser's flag is read after
  // that. Without a parser the list stays empty and the flag is 0.
  labels->KOF_remove_all_elements();
  if (parser) {
    parser->DRU_collect_labels_into(labels);
    has_labels = parser->get_DRU_has_labels();
  } else {
    has_labels = 0;
  }
  return 2;
}

KOT_Rectangle DRU_Pie_Chart_Image_Maker::view_rectangle() const {
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  return coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{{0, 0}, {0, 0}};
}

// Reverses the subtraction made in DRU_find_template_graphics. With insets of 10 left and right
// and 20 bottom and top, a view from (0, 0) to (400, 300) gives a frame from (10, 20) to (390,
// 280).
KOT_Rectangle DRU_Pie_Chart_Image_Maker::DRU_pie_frame_in(KOT_Rectangle r) const {
  return KOT_Rectangle{{r.minimum.x + frame_insets.left, r.minimum.y + frame_insets.bottom},
                       {r.maximum.x - frame_insets.right, r.maximum.y - frame_insets.top}};
}

void DRU_Pie_Chart_Image_Maker::DRU_find_template_graphics() {
  if (!view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  // Cleared before the search, since the old pointer may refer to a view that has been replaced.
  main_title_label = nullptr;
  KOT_Graphic_Master *found = DRU_graphic_named_in(root, graph_name);
  set_DRU_graph(found);
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(found);
  // The listing needs a plain group to build in. Any other kind is reported and the graph set back
  // to null, which makes DRU_fill_data return at once.
  if (!kinds || kinds->get_HK_container_kind() != DRU_CONTAINER_KIND_SIMPLE_GROUP) {
    DRU_report_maker_error(this, "DRU_graph (group) not a simple group type.", DRU_REPORT_SEVERE_ERROR);
    set_DRU_graph(nullptr);
    return;
  }
  main_title_label = DRU_graphic_named_in(root, main_title_label_name);
  // A missing label is an error only when there is a title to put in it, so a template without a
  // title label is accepted for untitled pies.
  KOF_Widestring *title = get_DRU_title();
  if (!main_title_label && title && title->length)
    DRU_report_maker_error(this, "The main title label can not be found.", DRU_REPORT_ERROR);
  if (found->container_part) found->container_part->set_KOT_auto_resize_flags(0);
  const KOT_Rectangle group = found->bounds_part ? found->bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{};
  const KOT_Rectangle shown = view_rectangle();
  // These are the template's margins only while the view still has the template's size. A group
  // from (10, 20) to (190, 180) in a view from (0, 0) to (200, 200) gives left 10, bottom 20,
  // right 10 and top 20.
  frame_insets = {group.minimum.x - shown.minimum.x, group.minimum.y - shown.minimum.y,
                  shown.maximum.x - group.maximum.x, shown.maximum.y - group.maximum.y};
}

void DRU_Pie_Chart_Image_Maker::DRU_apply_titles() {
  KOF_Widestring *title = get_DRU_title();
  // With an empty title the label keeps the text it has in the template.
  if (!main_title_label || !title || !title->length) return;
  ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(main_title_label));
  coder->HK_set_text_wide(title);
}

void DRU_Pie_Chart_Image_Maker::DRU_fill_data() {
  KOT_Graphic_Master *group = get_DRU_graph();
  if (!group) return;
  const uint32_t format = get_DRU_chart_format_type();
  // The three flags are fields so that they can be read back after the fill. Format 3 sets both
  // extruded and exploded, format 2 extruded alone, and format 1 only the labels.
  pie_labels_shown = format == DRU_PIE_FORMAT_LABELED;
  pie_extruded = format == DRU_PIE_FORMAT_EXTRUDED || format == DRU_PIE_FORMAT_EXPLODED;
  pie_exploded = format == DRU_PIE_FORMAT_EXPLODED;
  uint8_t offsets = 0;
  uint32_t label_kind = has_labels ? 1 : 0;
  void *shown_args[] = {&pie_labels_shown};
  void *extruded_args[] = {&pie_extruded};
  void *exploded_args[] = {&pie_exploded};
  void *offset_args[] = {&offsets};
  void *kind_args[] = {&label_kind};
  send_to_listing("set_HK_pie_labels_shown:", "vC", shown_args);
  send_to_listing("set_HK_pie_extruded:", "vC", extruded_args);
  send_to_listing("set_HK_pie_exploded:", "vC", exploded_args);
  send_to_listing("set_HK_pie_offsets_slice:", "vC", offset_args);
  send_to_listing("set_HK_listing_label_kind:", "vI", kind_args);
  ZQ_Ref<KOF_Object_Array> colors;
  // A fill colour from the request becomes a list of one colour and takes precedence over the
  // colour table. The table is borrowed and is retained first because the reference releases what
  // it holds. With neither, the listing is given a null colour list.
  if (has_fill_color) {
    colors.reset((new KOF_Object_Array)->KOF_init());
    ZQ_Ref<KOT_Color_Value> color(DRU_new_color_from_packed(fill_color));
    KOF_object_array_append(colors.get(), color.get());
  } else if (KOF_Object_Array *table = DRU_color_table_at(0)) {
    table->KOF_retain();
    colors.reset(table);
  }
  // The group must be known to the listing before the build call. DRU_end_request takes it away
  // again.
  void *master_args[] = {&group};
  send_to_listing("set_KOT_master:", "v@", master_args);
  // Null is sent when the request has no labels, which replaces a list that was set for an earlier
  // request.
  KOF_Object_Array *listing_labels = has_labels ? labels : nullptr;
  void *label_args[] = {&listing_labels};
  send_to_listing("set_HK_listing_labels:", "v@", label_args);
  // Computed from the view as it is now, so the pie follows a changed image size while the margins
  // stay fixed.
  KOT_Rectangle frame = DRU_pie_frame_in(view_rectangle());
  KOF_Double_Array *slice_values = values;
  KOF_Object_Array *slice_colors = colors.get();
  void *build_args[] = {&slice_values, &slice_colors, &frame};
  send_to_listing("HK_build_pie_with_values:colors:frame:", "v@@R", build_args);
}

// The empty bodies keep the base class's legend and axis steps from running for a pie.
void DRU_Pie_Chart_Image_Maker::DRU_apply_legend() {}
void DRU_Pie_Chart_Image_Maker::DRU_apply_axis_limits() {}

// The listing lets go of the group before the base class ends the request. The label texts stay in
// their list until DRU_read_request empties it; has_labels is what marks them as unused.
void DRU_Pie_Chart_Image_Maker::DRU_end_request() {
  ZQ_Root *none = nullptr;
  void *master_args[] = {&none};
  send_to_listing("set_KOT_master:", "v@", master_args);
  if (values) values->set_KOF_length(0);
  has_labels = 0;
  main_title_label = nullptr;
  last_pie_template_index = -1;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// Retained here to balance the releases in the destructor. DRU_read_request uses the values and
// labels without a null test, so neither may be null when a request is read.
void DRU_Pie_Chart_Image_Maker::set_DRU_values(KOF_Double_Array *list) { ZQ_assign_retained(values, list); }
void DRU_Pie_Chart_Image_Maker::set_DRU_pie_listing(ZQ_Root *listing) { ZQ_assign_retained(pie_listing, listing); }
void DRU_Pie_Chart_Image_Maker::set_DRU_labels(KOF_Object_Array *list) { ZQ_assign_retained(labels, list); }

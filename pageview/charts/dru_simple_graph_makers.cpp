/*
 * Turns one chart request into a line, area, bar, column or pie image. Reading a request fills
 * number or point lists from either keyed or positional input, and rendering builds graphics from
 * those lists in the view, colours them from colour table 0 and draws the error page. A failure
 * status found when rendering starts cuts this short, so the image then carries the failure page
 * and no chart. Initialisation has to come first because reading uses the lists without testing
 * them, and ending a request empties them but keeps them for the next one. The area and column
 * makers reuse the line and bar paths and override a few steps.
 */
#include "pageview/charts/dru_simple_graph_makers.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "net/server/nev_http_response_header.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <utility>

const char DRU_SIMPLE_MAKER_NOTICE[] = "Quorvel";

namespace {

// The first maker component after the title and the two axis titles.
constexpr uint32_t dru_simple_first_series_component = 3;
// The point texts' mode: commas and white space between numbers.
constexpr uint32_t dru_simple_point_text_mode = 3;

// Answers nullptr for a null graphic, a missing draw part or a draw part of another class, so
// callers need to test just the result.
HK_Graphic_Attributes *dru_simple_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// The slot is taken by reference because it may have to be filled. An existing colour object is
// overwritten in place, and an empty slot gets a new object with the same four components, so the
// source colour itself is never stored. A null value, or one that is not a colour, leaves the slot
// as it was.
void dru_simple_copy_color(KOT_Color_Value *&slot, ZQ_Root *value) {
  auto *color = dynamic_cast<KOT_Color_Value *>(value);
  if (!color) return;
  if (slot) {
    slot->KOT_copy_from_color(color);
    return;
  }
  slot = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(color->get_KOT_red(), color->get_KOT_green(),
                                                                    color->get_KOT_blue(), color->get_KOT_alpha());
}

// The keyed form: the request names its parts by key, not by place.
bool dru_simple_is_keyed(DRU_Image_Maker *maker) {
  // A maker without a request counts as not keyed, which sends the callers on to the positional
  // path, where the missing request is tested again.
  DRU_Page_View_Request *owner = maker->get_DRU_request();
  return owner && owner->get_DRU_request_form() == DRU_FORM_KEYED;
}

// A keyed request that gives none of the maker's values: the page says
// which keys carry them, and the reply is a bad request.
void dru_simple_refuse_missing_values(DRU_Image_Maker *maker, const char *text) {
  DRU_report_maker_error(maker, text, DRU_REPORT_ERROR);
  maker->set_DRU_failure_status(NEV_STATUS_BAD_REQUEST);
}

// The values text of a keyed request ("data_values"), or nil.
KOF_String *dru_simple_keyed_values(DRU_Image_Maker *maker) {
  DRU_Request_Key_Reader *reader = maker->get_DRU_key_reader();
  // The key is an array and not a pointer so that sizeof gives its length: 12 bytes with the
  // closing zero, hence 11 characters passed to the reader.
  static constexpr char key[] = "data_values";
  return reader ? reader->DRU_value_for_key_named_length(key, uint32_t(sizeof key - 1)) : nullptr;
}

const char dru_simple_missing_points[] =
    "The chart has no values to draw: give \"data_values\" (x y pairs, a line of them for each curve) or "
    "\"data_1\", \"data_2\", ... (x y pairs each).";
const char dru_simple_missing_numbers[] =
    "The chart has no values to draw: give \"data_values\" (numbers between commas or blanks).";

// Refuses the first value of a values text that is not a number; answers
// whether it did.
bool dru_simple_refuse_bad_value(DRU_Image_Maker *maker, KOF_String *text) {
  // A missing text gives an empty string here and so counts as having no bad value. Callers that
  // need a text must test for its absence themselves.
  const std::string bad = text ? DRU_first_value_not_a_number(text->KOF_string_view()) : std::string();
  if (bad.empty()) return false;
  DRU_refuse_chart_value(maker, bad);
  return true;
}

// The failure page only: no graph under it.
void dru_simple_show_failure(DRU_Graph_Image_Maker *maker) {
  // The request may be refused before any view exists, and the page needs one to draw on, so the
  // default view is made here without a graph being asked for.
  if (!maker->get_DRU_view()) maker->DRU_make_default_view();
  if (DRU_Error_Report_Page *page = maker->get_DRU_error_page()) page->DRU_draw_on_view();
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Line_Image_Maker, DRU_Graph_Image_Maker, {}, {})

DRU_Line_Image_Maker::~DRU_Line_Image_Maker() {
  // These match the references taken in init or by the setters. The series, widths and parser are
  // held for the whole life of the maker, not for one request.
  ZQ_RELEASE(data_series);
  ZQ_RELEASE(line_widths);
  ZQ_RELEASE(keyed_parser);
}

DRU_Line_Image_Maker *DRU_Line_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Graph_Image_Maker::init_DRU_with_request(owner);
  // The standing notice (level 1): drawn on every image.
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) {
    ZQ_Ref<KOF_Widestring> notice((new KOF_Widestring)->KOF_init_from_utf8(DRU_SIMPLE_MAKER_NOTICE));
    page->DRU_report_error_length_level(notice->characters, notice->length, DRU_REPORT_NOTE);
  }
  // The null tests let init run again on the same maker without replacing or leaking what it
  // holds. DRU_read_request uses all three members untested, so they must exist before it runs.
  if (!data_series) data_series = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(12));
  if (!line_widths) line_widths = static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init_with_capacity(12));
  if (!keyed_parser) {
    keyed_parser = static_cast<DRU_Function_Data_Parser *>((new DRU_Function_Data_Parser)->KOF_init());
    keyed_parser->init_DRU_with_image_maker(this);
  }
  return this;
}

// Fills data_series and line_widths in step, one width of 1.0 for each series accepted. Both lists
// are emptied first because they outlive a request, and series left from the previous one would
// otherwise be drawn again.
uint32_t DRU_Line_Image_Maker::DRU_read_request() {
  DRU_Graph_Image_Maker::DRU_read_request();
  data_series->KOF_remove_all_elements();
  line_widths->set_KOF_length(0);
  DRU_Page_View_Request *owner = get_DRU_request();
  // Zero stands for no request here, and the positional path below leaves on zero or less.
  const int32_t form = owner ? owner->get_DRU_request_form() : 0;
  KOF_String_List *components = owner ? owner->get_NEV_components() : nullptr;
  if (owner && form == DRU_FORM_KEYED) {
    // Titles and series by key, as the chart maker's line charts take them.
    DRU_apply_template_keys();
    keyed_parser->DRU_parse_keys();
    keyed_parser->DRU_parse_data_into(data_series);
    // Leaving here skips the count of points below, so a request with a bad value is answered with
    // that value and not with the text about missing values.
    if (KOF_String *refused = keyed_parser->get_DRU_refused_value()) {
      DRU_refuse_chart_value(this, refused->KOF_string_view());
      return 2;
    }
    // Points are summed over all series because a series may be present and still empty. Two empty
    // series give 0 and are refused, while an empty one beside one with five points gives 5 and
    // passes.
    uint32_t points = 0;
    for (uint32_t i = 0; i < data_series->length; ++i) {
      points += static_cast<KOG_Point_Array *>(data_series->elements[i])->count;
      line_widths->KOF_float_array_append_element(1.0f);
    }
    if (!points) dru_simple_refuse_missing_values(this, dru_simple_missing_points);
    return 2;
  }
  // The test for zero or less must come before the conversion to unsigned in the loop, where a
  // negative form index would turn into a huge one.
  if (form <= 0 || !components) return 2;
  // With form index 1 the first pair is at 1 + 3 = 4. Given 9 components, numbered 0 to 8, the
  // pairs are 4 and 5, then 6 and 7; component 8 has no partner, since 8 + 1 is not below 9, and
  // is passed over.
  for (uint32_t at = uint32_t(form) + dru_simple_first_series_component; at + 1 < components->length; at += 2) {
    // An x list of one word that is no number numbers the points; any
    // other value must be a number.
    auto *x_text = static_cast<KOF_String *>(components->elements[at]);
    // A null x text is not taken as numbering the points, and the check of bad values below lets
    // it through as well.
    const bool numbered = x_text && DRU_x_text_numbers_the_points(x_text->KOF_string_view());
    if ((!numbered && dru_simple_refuse_bad_value(this, x_text)) ||
        dru_simple_refuse_bad_value(this, static_cast<KOF_String *>(components->elements[at + 1]))) {
      // A bad value in a later pair also drops the series already read, so the request never
      // leaves part of its curves behind. Both lists are emptied together to keep one width per
      // series.
      data_series->KOF_remove_all_elements();
      line_widths->set_KOF_length(0);
      return 2;
    }
    ZQ_Ref<KOG_Point_Array> points(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
    HK_Point_Data_Text::HK_points_from_x_text_y_text_into_mode(components->elements[at], components->elements[at + 1],
                                                              points.get(), dru_simple_point_text_mode);
    KOF_object_array_append(data_series, points.get());
    line_widths->KOF_float_array_append_element(1.0f);
  }
  return 2;
}

void DRU_Line_Image_Maker::DRU_find_template_graphics() { DRU_make_default_graph(this); }

// Called once for each new graphic by DRU_make_series_graphics, before its geometry is updated.
// The overriding area maker changes the look here and inherits everything else.
void DRU_Line_Image_Maker::style_series_graphic(KOT_Graphic_Master *graphic, uint32_t index, ZQ_Root *color) {
  HK_Graphic_Attributes *attributes = dru_simple_attributes_of(graphic);
  if (!attributes) return;
  attributes->stroke_mode = 2;
  attributes->line_join = 0;
  attributes->line_cap = 0;
  // The widths list can be replaced through its setter and may be shorter than the series list.
  // With two widths, series 0 and 1 use them and series 2 falls back to 1.0.
  attributes->line_width = index < line_widths->length ? line_widths->elements[index] : 1.0f;
  dru_simple_copy_color(attributes->stroke_color, color);
}

// Rebuilds the whole content of the data foreground layer from data_series: old graphics out, one
// new function graphic per series in, then lists and bounds once at the end. Without a graph, or a
// layer that holds a graphic list, it does nothing.
void DRU_Line_Image_Maker::DRU_make_series_graphics() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  HK_Graphic_List *list = foreground ? HK_graphic_list_of(foreground) : nullptr;
  if (!list) return;
  KOF_Object_Array *colors = DRU_color_table_at(0);
  // The same index takes the old graphics out and puts the new ones in. The removal loop takes the
  // last graphic each time, and it ends because every removal shortens the list.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  // The series of an earlier render go; the layer's lists start empty.
  while (list->get_HK_graphic_count()) index->HK_unregister_graphic(list->HK_graphic_at_index(list->get_HK_graphic_count() - 1));
  index->HK_empty_part_lists();
  auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(foreground->draw_part);
  for (uint32_t i = 0; i < data_series->length; ++i) {
    KOT_Graphic_Master *graphic = HK_Function::HK_class_information()->HK_new_graphic_with_parent(foreground);
    // A series whose graphic cannot be made is skipped. Later series still get their own colour
    // and width, because i counts series and not graphics made.
    if (!graphic) continue;
    // The graphic takes over the layer's coordinate mapping, so its points are placed by the same
    // mapping as the layer they are in.
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && layer_draw)
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    if (auto *source = dynamic_cast<HK_Polygon_Source *>(graphic->source_part))
      if (source->get_HK_points())
        source->get_HK_points()->KOG_assign_point_array(static_cast<KOG_Point_Array *>(data_series->elements[i]));
    // Series beyond the end of the table share its last colour: with 3 colours, series 0, 1 and 2
    // take entries 0, 1 and 2, and series 3 and later take entry 2. With no table or an empty one,
    // nullptr is passed and the graphic keeps the colour it came with.
    const uint32_t n = colors ? colors->length : 0;
    style_series_graphic(graphic, i, n ? colors->elements[i < n ? i : n - 1] : nullptr);
    // The source part works out its geometry from the points just assigned, and then the draw part
    // pulls from the source. In the other order the draw part would pull before the new points had
    // been taken into account.
    if (graphic->source_part) graphic->source_part->HK_update_geometry();
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
    index->HK_register_graphic(graphic);  // the layer's list takes it
  }
  // Done once after the loop and not per graphic, since both steps cover the layer's full content.
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
}

// Order matters here: the view first, then the graph in it, then titles and series that need the
// graph, and autoscaling last, when the series are in the layer.
void DRU_Line_Image_Maker::DRU_render() {
  // A refused request gets no titles, series or autoscaling, even when a view with a graph is at
  // hand.
  if (get_DRU_failure_status()) return dru_simple_show_failure(this);
  if (view) {
    // A view that already exists is shown at the current image size and keeps its graph; the
    // default graph is asked for just in the branch that makes the view.
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
    if (!get_DRU_graph()) DRU_find_template_graphics();
  }
  DRU_apply_titles();
  DRU_make_series_graphics();
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr) graph_template->HK_autoscale();
}

void DRU_Line_Image_Maker::DRU_end_request() {
  // The containers are emptied and not released, because init makes them once and the next
  // DRU_read_request expects them. The null tests allow this call on a maker that was never
  // initialised.
  if (data_series) data_series->KOF_remove_all_elements();
  if (line_widths) line_widths->set_KOF_length(0);
  if (keyed_parser) keyed_parser->DRU_end_request();
  DRU_Graph_Image_Maker::DRU_end_request();
}

void DRU_Line_Image_Maker::set_DRU_data_series(KOF_Object_Array *series) { ZQ_assign_retained(data_series, series); }
void DRU_Line_Image_Maker::set_DRU_line_widths(KOF_Float_Array *widths) { ZQ_assign_retained(line_widths, widths); }

// ---- DRU_Area_Image_Maker ---------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Area_Image_Maker, DRU_Line_Image_Maker, {}, {})

void DRU_Area_Image_Maker::DRU_find_template_graphics() {
  DRU_make_default_graph(this);
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  // Set on the graph once it has been made. A graph whose draw part is of another class is left
  // unclipped.
  if (auto *draw = shown ? dynamic_cast<HK_Graph_Draw *>(shown->draw_part) : nullptr) draw->set_HK_clips_data_foreground(1);
}

// The colour goes to the fill and the stroke is turned off. The index is unnamed because it serves
// to look up a line width, and the widths filled by the inherited reading play no part in an area.
void DRU_Area_Image_Maker::style_series_graphic(KOT_Graphic_Master *graphic, uint32_t, ZQ_Root *color) {
  if (auto *draw = graphic ? dynamic_cast<HK_Function_Draw *>(graphic->draw_part) : nullptr)
    draw->set_HK_function_draw_style(2);
  HK_Graphic_Attributes *attributes = dru_simple_attributes_of(graphic);
  if (!attributes) return;
  attributes->stroke_mode = 0;
  attributes->line_width = 0;
  attributes->fill_mode = HK_FILL_WINDING;
  dru_simple_copy_color(attributes->fill_color, color);
}


// ---- DRU_Bar_Image_Maker ----------------------------------------------------

namespace {

// The bar makers' default graph: a light blue fill.
constexpr float dru_simple_bar_fill[4] = {0.711f, 0.816f, 1.0f, 1.0f};

KOF_Double_Array *dru_simple_new_values() {
  // The caller takes over the reference from new: the makers keep it in their values member and
  // release it in their destructors.
  return static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
}

// The positional component `at` after the form index, or nil.
KOF_String *dru_simple_component(DRU_Image_Maker *maker, uint32_t at) {
  DRU_Page_View_Request *owner = maker->get_DRU_request();
  const int32_t form = owner ? owner->get_DRU_request_form() : 0;
  KOF_String_List *components = owner ? owner->get_NEV_components() : nullptr;
  // The form index is tested before it is converted to unsigned. With form index 1 and at = 3 the
  // answer is component 4, so at least five components are needed; with fewer it is nullptr.
  if (form <= 0 || !components || uint32_t(form) + at >= components->length) return nullptr;
  return components->elements[uint32_t(form) + at];
}

void dru_simple_set_stroke_black(KOT_Graphic_Master *graphic) {
  HK_Graphic_Attributes *attributes = dru_simple_attributes_of(graphic);
  if (!attributes) return;
  // The stroke colour may not exist yet, so one is made before it is written to. Just the colour
  // changes; stroke mode and width stay as they were.
  if (!attributes->stroke_color) attributes->stroke_color = (new KOT_Color_Value)->KOF_init();
  attributes->stroke_color->KOT_set_packed_rgba(0xFF000000u);
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Bar_Image_Maker, DRU_Graph_Image_Maker, {}, {})

DRU_Bar_Image_Maker::~DRU_Bar_Image_Maker() {
  ZQ_RELEASE(bar_listing);
  ZQ_RELEASE(values);
}

// Decides two things that must agree: the orientation given to the bar listing in init and whether
// DRU_apply_titles exchanges the titles. The column maker overrides it, and init is an ordinary
// method run after construction, so the override is reached from there.
uint32_t DRU_Bar_Image_Maker::bar_orientation() const { return HK_BAR_HORIZONTAL; }

KOT_Graphic_Master *DRU_Bar_Image_Maker::value_axis() const {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_y_axis() : nullptr;
}

DRU_Bar_Image_Maker *DRU_Bar_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Graph_Image_Maker::init_DRU_with_request(owner);
  // The standing notice (level 1): drawn on every image.
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) {
    ZQ_Ref<KOF_Widestring> notice((new KOF_Widestring)->KOF_init_from_utf8(DRU_SIMPLE_MAKER_NOTICE));
    page->DRU_report_error_length_level(notice->characters, notice->length, DRU_REPORT_NOTE);
  }
  set_DRU_shows_graph_background(0);
  if (!bar_listing) bar_listing = static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init());
  // Set outside the null test, so a listing kept from an earlier init gets the orientation too.
  bar_listing->set_HK_bar_orientation(bar_orientation());
  if (!values) values = dru_simple_new_values();
  return this;
}

uint32_t DRU_Bar_Image_Maker::DRU_read_request() {
  DRU_Graph_Image_Maker::DRU_read_request();
  // Emptied before either form is looked at, so a request without a values text leaves none of the
  // previous request's numbers to be drawn.
  values->set_KOF_length(0);
  if (dru_simple_is_keyed(this)) {
    DRU_apply_template_keys();
    KOF_String *text = dru_simple_keyed_values(this);
    dru_simple_refuse_bad_value(this, text);
    if (text) HK_Bar_Chart_Listing::HK_read_values_from_text(values, text);
    if (!values->length) dru_simple_refuse_missing_values(this, dru_simple_missing_numbers);
    return 2;
  }
  // With form index 1 the values text is component 4. Unlike the keyed form, a positional request
  // without it is not refused here: the list stays empty and the graph is drawn without bars.
  if (KOF_String *text = dru_simple_component(this, dru_simple_first_series_component))
    if (!dru_simple_refuse_bad_value(this, text)) HK_Bar_Chart_Listing::HK_read_values_from_text(values, text);
  return 2;
}

void DRU_Bar_Image_Maker::DRU_find_template_graphics() {
  DRU_make_default_graph(this);
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  if (!single) return;
  if (HK_Graphic_Attributes *attributes = dru_simple_attributes_of(single)) {
    attributes->fill_mode = HK_FILL_WINDING;
    // The fill colour may be missing, and the next statement writes straight into its colour
    // record, so the object has to exist first.
    if (!attributes->fill_color) attributes->fill_color = (new KOT_Color_Value)->KOF_init();
    KOT_set_rgb_color_record(&attributes->fill_color->color, dru_simple_bar_fill[0], dru_simple_bar_fill[1],
                             dru_simple_bar_fill[2], dru_simple_bar_fill[3]);
    if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes)) {
      style->set_HK_extruded(1);
      style->set_HK_front_fill(0);
    }
  }
  dru_simple_set_stroke_black(single->get_HK_x_grid());
  dru_simple_set_stroke_black(single->get_HK_y_grid());
  // A missing axis needs no test of its own, because the attribute lookup answers nullptr for it
  // and the cast of nullptr fails as well.
  for (KOT_Graphic_Master *axis : {single->get_HK_x_axis(), single->get_HK_y_axis()})
    if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(dru_simple_attributes_of(axis))) {
      style->set_HK_extruded(1);
      style->set_HK_extrusion_edges(1);
    }
}

void DRU_Bar_Image_Maker::DRU_apply_titles() {
  // The x title names the categories and the y title the values, as in a
  // column chart; horizontal bars set their categories up the graph's y
  // axis and their values along its x axis, so each title goes beside the
  // axis it names.
  const bool across = bar_orientation() == HK_BAR_HORIZONTAL;
  if (across) std::swap(x_title, y_title);
  DRU_Graph_Image_Maker::DRU_apply_titles();
  // Puts the members back so that the next render starts from the request's own titles. With x
  // title "Region" and y title "Sales", the base class sees them exchanged and the maker keeps
  // them as given. A return placed between the two swaps would leave them exchanged.
  if (across) std::swap(x_title, y_title);
  HK_Axis_Draw *draw = HK_axis_draw_of(value_axis());
  auto *autoscaler = draw ? dynamic_cast<HK_Linear_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
  // Without an axis, or with an autoscaler of another class, the titles are still applied and the
  // scaling stays as it was.
  if (!autoscaler) return;
  autoscaler->set_HK_force_autoscale(1);
  autoscaler->set_HK_leading_tick_skip(1);
  autoscaler->set_HK_trailing_tick_skip(1);
  autoscaler->set_HK_uses_minimum_increment(1);
  autoscaler->set_HK_minimum_increment(1.0);
}

void DRU_Bar_Image_Maker::DRU_make_bars() {
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = shown ? shown->get_HK_data_foreground_layer() : nullptr;
  if (!foreground) return;
  KOF_Object_Array *colors = DRU_color_table_at(0);
  // The listing remembers the group of bars from an earlier render. It is looked up by pointer and
  // unregistered if this layer holds it, and the loop stops there because the list has changed
  // under it. The listing forgets the group in either case.
  if (KOT_Graphic_Master *previous = bar_listing->get_KOT_master()) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
    HK_Graphic_List *list = HK_graphic_list_of(foreground);
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (list->HK_graphic_at_index(i) == previous) {
        index->HK_unregister_graphic(previous);
        break;
      }
    bar_listing->set_KOT_master(nullptr);
  }
  // Tested after the old group has gone, so an empty list clears the previous bars and draws no
  // new ones.
  if (values->length) bar_listing->HK_make_bars_in_values_colors(foreground, values, colors);
}

void DRU_Bar_Image_Maker::DRU_render() {
  if (get_DRU_failure_status()) return dru_simple_show_failure(this);
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
    if (!get_DRU_graph()) DRU_find_template_graphics();
  }
  // Must run before the autoscaling at the end, because this maker's DRU_apply_titles also sets up
  // the autoscaler.
  DRU_apply_titles();
  DRU_make_bars();
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
  auto *shown = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (HK_Graph_Template *graph_template = shown ? shown->get_HK_graph_template() : nullptr) graph_template->HK_autoscale();
}

void DRU_Bar_Image_Maker::DRU_end_request() {
  // The bars went with the view.
  if (bar_listing) bar_listing->set_KOT_master(nullptr);
  if (values) values->set_KOF_length(0);
  DRU_Graph_Image_Maker::DRU_end_request();
}

void DRU_Bar_Image_Maker::set_DRU_bar_listing(HK_Bar_Chart_Listing *listing) {
  if (!listing) return;  // the maker always has its listing
  ZQ_assign_retained(bar_listing, listing);
}
void DRU_Bar_Image_Maker::set_DRU_values(KOF_Double_Array *list) {
  // A null list is ignored because DRU_read_request and DRU_make_bars use the member without a
  // test.
  if (!list) return;
  ZQ_assign_retained(values, list);
}

// ---- DRU_Column_Image_Maker -------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Column_Image_Maker, DRU_Bar_Image_Maker, {}, {})

uint32_t DRU_Column_Image_Maker::bar_orientation() const { return HK_BAR_VERTICAL; }

KOT_Graphic_Master *DRU_Column_Image_Maker::value_axis() const {
  auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(get_DRU_graph());
  return single ? single->get_HK_x_axis() : nullptr;
}

// ---- DRU_Pie_Image_Maker ----------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Pie_Image_Maker, DRU_Graph_Image_Maker, {}, {})

DRU_Pie_Image_Maker::~DRU_Pie_Image_Maker() {
  ZQ_RELEASE(pie_listing);
  ZQ_RELEASE(values);
}

DRU_Pie_Image_Maker *DRU_Pie_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Graph_Image_Maker::init_DRU_with_request(owner);
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) {
    ZQ_Ref<KOF_Widestring> notice((new KOF_Widestring)->KOF_init_from_utf8(DRU_SIMPLE_MAKER_NOTICE));
    page->DRU_report_error_length_level(notice->characters, notice->length, DRU_REPORT_NOTE);
  }
  if (!pie_listing) pie_listing = static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init());
  if (!values) values = dru_simple_new_values();
  return this;
}

// The base class's reading is not called, as a pie shows no titles. The values text therefore
// stands at the form index itself: with form index 1 it is component 1, where the bar maker would
// look at component 4.
uint32_t DRU_Pie_Image_Maker::DRU_read_request() {
  values->set_KOF_length(0);
  if (dru_simple_is_keyed(this)) {
    KOF_String *text = dru_simple_keyed_values(this);
    dru_simple_refuse_bad_value(this, text);
    if (text) HK_Pie_Chart_Listing::HK_read_values_from_text(values, text);
    if (!values->length) dru_simple_refuse_missing_values(this, dru_simple_missing_numbers);
    return 2;
  }
  if (KOF_String *text = dru_simple_component(this, 0))
    if (!dru_simple_refuse_bad_value(this, text)) HK_Pie_Chart_Listing::HK_read_values_from_text(values, text);
  return 2;
}

void DRU_Pie_Image_Maker::DRU_make_pie() {
  // The pie goes straight into the view's root layer, since this maker sets up no graph. Without a
  // view there is nothing to draw in and the method leaves.
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  KOF_Object_Array *colors = DRU_color_table_at(0);
  // Takes out just the pie of an earlier render, found by pointer, and leaves whatever else the
  // root layer holds. The line maker, by contrast, empties its layer.
  if (KOT_Graphic_Master *previous = pie_listing->get_KOT_master()) {
    HK_Graphic_List *list = HK_graphic_list_of(root);
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (list->HK_graphic_at_index(i) == previous) {
        index->HK_unregister_graphic(previous);
        break;
      }
    pie_listing->set_KOT_master(nullptr);
  }
  if (!values->length) return;
  // For an image of 400 by 300 the four numbers are 20, 20, 380 and 280.
  const KOT_Rectangle frame = {{DRU_SIMPLE_PIE_MARGIN, DRU_SIMPLE_PIE_MARGIN},
                               {double(image_width) - DRU_SIMPLE_PIE_MARGIN, double(image_height) - DRU_SIMPLE_PIE_MARGIN}};
  pie_listing->HK_make_pie_in_values_colors_frame(root, values, colors, frame);
}

void DRU_Pie_Image_Maker::DRU_render() {
  if (get_DRU_failure_status()) return dru_simple_show_failure(this);
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    // The view must exist before DRU_make_pie, which takes its root layer from it. No graph is
    // asked for, and so no titles are applied and nothing is autoscaled.
    DRU_make_default_view();
  }
  DRU_make_pie();
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
}

void DRU_Pie_Image_Maker::DRU_end_request() {
  // Once the listing has forgotten its pie, the next DRU_make_pie skips the search for an old one.
  if (pie_listing) pie_listing->set_KOT_master(nullptr);
  if (values) values->set_KOF_length(0);
  DRU_Graph_Image_Maker::DRU_end_request();
}

void DRU_Pie_Image_Maker::set_DRU_pie_listing(HK_Pie_Chart_Listing *listing) {
  // Null is ignored so that the listing made in init stays; DRU_make_pie uses it untested.
  if (!listing) return;
  ZQ_assign_retained(pie_listing, listing);
}
void DRU_Pie_Image_Maker::set_DRU_values(KOF_Double_Array *list) {
  if (!list) return;
  ZQ_assign_retained(values, list);
}

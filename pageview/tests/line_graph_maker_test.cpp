// The line graph makers: the template by graph type, series colours from
// the colour list (repeating the last colour or wrapping), the line colour
// key, two-axis passes, area alphas, x tick labels, and the default linear
// graph that stands in when no template book holds "DRU_graph", and the
// in-process event routing to the chart tasks' event qualifier.
#include "dru_test_support.h"
#include "chart_books_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_point_tag.h"
#include "pageview/charts/quorvel_code_attribute_qualifier.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_scatter.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// An event qualifier of the chart tasks as the maker sees it: it is told
// the maker and offers its selector manager.
class lgm_Event_Qualifier : public ZQ_Root {
  ZQ_DECLARE_CLASS(lgm_Event_Qualifier)
 public:
  // Not owned; the test only compares it with the maker.
  ZQ_Root *associated = nullptr;
  ZQ_Ref<KOT_Selector_Manager> selectors{(new KOT_Selector_Manager)->KOF_init()};
  void QC_associate_with_image_maker(ZQ_Root *maker) { associated = maker; }
  ZQ_Root *get_QC_selector_manager() { return selectors.get(); }
};
namespace {
// The class shares no C++ interface with the maker beyond the root class, so these selector texts
// are what ties the two together. A renamed method must keep its text, including the colon on the
// one that takes an argument.
const ZQ_Method_Entry k_event_qualifier_methods[] = {
    ZQ_METHOD("QC_associate_with_image_maker:", &lgm_Event_Qualifier::QC_associate_with_image_maker),
    ZQ_METHOD("get_QC_selector_manager", &lgm_Event_Qualifier::get_QC_selector_manager)};
}  // namespace
ZQ_DEFINE_CLASS(lgm_Event_Qualifier, ZQ_Root, k_event_qualifier_methods, {})

namespace line_graph_maker_test {

// The channels are int and not bytes so that -1 can stand for "no colour".
struct Rgba {
  int red, green, blue, alpha;
  bool operator==(const Rgba &other) const = default;
};

// Rounding to the nearest byte undoes the division by 255, so 128 stored as a float comes back as
// 128 and not 127. A null colour gives -1 in each channel, which no packed value can equal, so a
// missing colour fails the comparison instead of crashing.
Rgba bytes_of(KOT_Color_Value *color) {
  auto byte = [](float v) { return int(std::lround(v * 255)); };
  return color ? Rgba{byte(color->get_KOT_red()), byte(color->get_KOT_green()), byte(color->get_KOT_blue()),
                      byte(color->get_KOT_alpha())}
               : Rgba{-1, -1, -1, -1};
}

// Red is the lowest byte and alpha the highest: 0x80FF0000 gives red 0, green 0, blue 255, alpha
// 128.
Rgba packed(uint32_t value) {
  return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF), int(value >> 24)};
}

// M is the maker class under test. The request is declared before the maker because the maker's
// initialiser uses it, and it is therefore destroyed after the maker.
template <class M>
struct Line_Maker_Fixture : ::testing::Test {
  ZQ_Temporary_Folder configuration{"dru_line_configuration"};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<M> maker{static_cast<M *>((new M)->init_DRU_with_request(request.get()))};

  void SetUp() override {
    // The templates folder exists but stays empty, so no template book is found and the makers
    // fall back to their default graph.
    std::filesystem::create_directories(configuration.path() + "/templates");
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
  }
  // Reads and renders one request; the series graphics of the graph in the
  // order they were made.
  std::vector<KOT_Graphic_Master *> serve(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Reading must come before rendering, since the render draws from what was read. The console
    // output of both is caught and dropped.
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    // The pointers are borrowed from the layer's list. The next request replaces the series
    // graphics, so take what is needed from them before serving again.
    std::vector<KOT_Graphic_Master *> out;
    // Each step may give null, and the result is then an empty vector; that is why the tests
    // assert the size before they index.
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
    HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      out.push_back(static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[i]));
    return out;
  }
  // Gives null when the draw part is of another kind. The callers use the result unchecked, so
  // they must pass a graphic that has these attributes.
  static HK_Graphic_Attributes *attributes(KOT_Graphic_Master *graphic) {
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
    return draw ? draw->attributes : nullptr;
  }
  // Series i runs from (0, i) to (1, i + 1): for "data_" and 2 the text is
  // "data_1=0%201%201%202&data_2=0%202%201%203". There is no leading "&", so a caller that puts
  // another key in front adds its own.
  static std::string numbered(const char *prefix, int count) {
    std::string keys;
    for (int i = 1; i <= count; ++i)
      keys += std::string(i > 1 ? "&" : "") + prefix + std::to_string(i) + "=0%20" + std::to_string(i) + "%201%20" +
              std::to_string(i + 1);
    return keys;
  }
};

using Line_Maker_Test = Line_Maker_Fixture<DRU_Line_Graph_Variant_Maker>;
using Area_Maker_Test = Line_Maker_Fixture<DRU_Area_Graph_Maker>;

TEST_F(Line_Maker_Test, WithoutATemplateTheDefaultLinearGraphHoldsTheSeriesPoints) {
  // The value decodes to "0 1 1 4 2 9", which is three points, the last of them (2, 9).
  std::vector<KOT_Graphic_Master *> series = serve("title=Sales&data_1=0%201%201%204%202%209");
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(series.size(), 1u);
  auto *source = dynamic_cast<HK_Polygon_Source *>(series[0]->source_part);
  ASSERT_NE(source, nullptr);
  KOG_Point_Array *points = source->get_HK_points();
  ASSERT_EQ(points->count, 3u);
  EXPECT_EQ(points->elements[2].x, 2);
  EXPECT_EQ(points->elements[2].y, 9);
  // The axes were autoscaled to take the data in.
  HK_Axis_Source *y = HK_axis_source_of(graph->get_HK_y_axis());
  ASSERT_NE(y, nullptr);
  // Bounds and not exact values, because autoscaling may round the range outwards beyond the
  // data's 1 to 9.
  EXPECT_LE(y->get_HK_axis_minimum(), 1);
  EXPECT_GE(y->get_HK_axis_maximum(), 9);
  // The first colour of the built-in table strokes the one series.
  EXPECT_EQ(bytes_of(attributes(series[0])->stroke_color), packed(DRU_BUILT_IN_COLORS[0]));
  // The name is the one the maker looked for; it is set even though no book of that name exists
  // here.
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_Line_Graph");
  // A second request replaces the series graphics.
  EXPECT_EQ(serve("data_1=0%201&data_2=0%202").size(), 2u);
}

TEST_F(Line_Maker_Test, TheEventQualifierTakesTheDataLayersEventsAndTheGraphNone) {
  // In process the graphics have edit parts (an editing run mode); the
  // process's mode is put back at the end.
  struct Run_Mode {
    // The saved mode is initialised before the constructor's body changes it. The destructor puts
    // it back even when an ASSERT leaves the test early, so later tests in the process do not
    // inherit the editing mode.
    int32_t saved = KOT_run_mode();
    Run_Mode() { KOT_set_run_mode(1); }
    ~Run_Mode() { KOT_set_run_mode(saved); }
  } editing;
  // Served after the mode change, because the graphics have to be made in that mode to get their
  // edit parts.
  serve("data_1=0%201%201%204");
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *foreground = graph->get_HK_data_foreground_layer();
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(foreground->edit_part);
  auto *graph_edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part);
  ASSERT_TRUE(layer_edit && graph_edit);
  // Without a qualifier nothing is routed.
  maker->set_DRU_event_qualifier(nullptr);
  EXPECT_EQ(layer_edit->get_HK_event_qualifier(), nullptr);
  EXPECT_EQ(maker->get_DRU_null_event_qualifier(), nullptr);

  ZQ_Ref<lgm_Event_Qualifier> qualifier(static_cast<lgm_Event_Qualifier *>((new lgm_Event_Qualifier)->KOF_init()));
  // Set to a value other than 0 beforehand, so that the 0 expected below proves that setting the
  // qualifier resets the mode.
  layer_edit->set_HK_interaction_mode(3);
  // This one call does all the wiring checked below: it tells the qualifier its maker, hands it
  // the foreground layer's events, gives the graph a null qualifier, and passes the selector
  // manager and the root layer to the page.
  maker->set_DRU_event_qualifier(qualifier.get());
  EXPECT_EQ(maker->get_DRU_event_qualifier(), qualifier.get());
  EXPECT_EQ(qualifier->associated, maker.get());
  EXPECT_EQ(layer_edit->get_HK_event_qualifier(), qualifier.get());
  EXPECT_EQ(layer_edit->get_HK_interaction_mode(), 0u);
  EXPECT_EQ(layer_edit->get_HK_enclosing_graph(), graph);
  ASSERT_NE(dynamic_cast<DRU_Null_Event_Qualifier *>(maker->get_DRU_null_event_qualifier()), nullptr);
  // The graph gets the null qualifier and not the real one, so the data layer is the one that
  // passes events to the chart task.
  EXPECT_EQ(graph_edit->get_HK_event_qualifier(), maker->get_DRU_null_event_qualifier());
  auto *page = dynamic_cast<HK_Page_Layer *>(maker->get_DRU_view()->get_KOT_page_layer());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->get_KOT_selector_manager_if_any(), qualifier->selectors.get());
  EXPECT_EQ(page->get_HK_root_layer(), foreground);
  // A request's end lets the null qualifier go with the view.
  maker->DRU_end_request();
  EXPECT_EQ(maker->get_DRU_null_event_qualifier(), nullptr);
}

TEST_F(Line_Maker_Test, MoreSeriesThanColoursRepeatTheLastOrWrapAround) {
  // Both settings run on the same maker, so the second also shows that a change of the flag takes
  // effect at the next request.
  for (uint8_t circular : {0, 1}) {
    maker->get_DRU_default_attributes()->set_DRU_color_table_is_circular(circular);
    std::vector<KOT_Graphic_Master *> series = serve(numbered("data_", 12));
    ASSERT_EQ(series.size(), 12u);
    for (uint32_t i = 0; i < 12; ++i) {
      // The built-in table has ten colours here. Series 10 and 11 take colours 0 and 1 when the
      // table wraps, and both take colour 9 when it does not.
      const uint32_t expected = i < 10 ? i : circular ? i - 10 : 9;
      EXPECT_EQ(bytes_of(attributes(series[i])->stroke_color), packed(DRU_BUILT_IN_COLORS[expected]))
          << "series " << i << " circular " << int(circular);
    }
  }
}

TEST_F(Line_Maker_Test, ALineColourStrokesEverySeriesAndAnEmptySeriesKeepsItsPosition) {
  // With the key given the colour list is not used, so all three series share one stroke colour.
  std::vector<KOT_Graphic_Master *> series = serve("line_color=ff0000&" + numbered("data_", 3));
  ASSERT_EQ(series.size(), 3u);
  for (KOT_Graphic_Master *graphic : series)
    EXPECT_EQ(bytes_of(attributes(graphic)->stroke_color), (Rgba{255, 0, 0, 255}));
  // The second position without points: the third series keeps colour 2.
  series = serve("data_1=0%201&data_2=&data_3=0%203");
  // The empty "data_2" makes no graphic, so the list has two entries, and its second one belongs
  // to "data_3".
  ASSERT_EQ(series.size(), 2u);
  // Colours go by the position of the key and not by the count of graphics made: "data_3" takes
  // index 2 although it is the second graphic.
  EXPECT_EQ(bytes_of(attributes(series[1])->stroke_color), packed(DRU_BUILT_IN_COLORS[2]));
}

TEST_F(Line_Maker_Test, TwoAxisSeriesDrawTheSecondAxisFirstInTheTwoAxisTemplate) {
  std::vector<KOT_Graphic_Master *> series =
      serve("chart_subtype=3&y1_data_1=0%201&y1_data_2=0%202&y2_data_1=0%205%201%206");
  EXPECT_EQ(maker->get_DRU_title_mode(), uint32_t(DRU_TITLE_MODE_TWO_Y));
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_2Y_Line_Graph");
  ASSERT_EQ(series.size(), 3u);
  auto *first = dynamic_cast<HK_Polygon_Source *>(series[0]->source_part);
  ASSERT_NE(first, nullptr);
  // The point count tells the series apart: the y2 series has two points and each y1 series has
  // one.
  EXPECT_EQ(first->get_HK_points()->count, 2u);  // the y2 series
  // Colours follow the drawing order, so the y2 series takes colour 0 and the two y1 series take 1
  // and 2.
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(bytes_of(attributes(series[i])->stroke_color), packed(DRU_BUILT_IN_COLORS[i])) << i;
}

TEST_F(Line_Maker_Test, GraphTypesChooseTheirTemplate) {
  struct Case {
    const char *subtype;
    const char *template_name;
  };
  // Subtypes 9 and 0 both lead to the plain line graph's template.
  for (const Case &c : {Case{"1", "DRUT_Y_Log_Line_Graph"}, Case{"5", "DRUT_Polar_Line_Graph"},
                        Case{"9", "DRUT_Line_Graph"}, Case{"0", "DRUT_Line_Graph"}}) {
    // The subtype is set on the maker and not sent as a key, and the request that follows must not
    // overwrite it.
    maker->set_DRU_chart_subtype(uint32_t(std::stoul(c.subtype)));
    serve("data_1=0%201");
    EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), c.template_name) << c.subtype;
    maker->DRU_end_request();
  }
}

TEST_F(Line_Maker_Test, FiveLabelsFixTheXAxisAndLabelItsTicks) {
  // The data's x values run from 0 to 4, and the five labels need five ticks: 0, 1, 2, 3 and 4. So
  // the axis gets the minimum 0, the maximum 4 (one less than the number of labels) and the step
  // 1.
  serve("data_1=0%201%204%202&label_1=a&label_2=b&label_3=c&label_4=d&label_5=e");
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  HK_Axis_Source *x = HK_axis_source_of(graph->get_HK_x_axis());
  HK_Axis_Draw *draw = HK_axis_draw_of(graph->get_HK_x_axis());
  ASSERT_TRUE(x && draw);
  EXPECT_EQ(x->get_HK_axis_minimum(), 0);
  EXPECT_EQ(x->get_HK_axis_maximum(), 4);
  EXPECT_EQ(x->get_HK_tick_increment(), 1);
  // Autoscaling is off, since a rescaled axis would move the ticks away from their labels.
  EXPECT_EQ(draw->get_HK_axis_autoscaler()->get_HK_autoscale_mode(), 0u);
  auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter());
  ASSERT_NE(formatter, nullptr);
  // The formatter takes its texts from a list instead of formatting the tick values, so the fifth
  // tick reads "e" and not "4".
  EXPECT_EQ(formatter->get_HK_label_map_type(), uint32_t(HK_LABEL_MAP_TEXT_LIST));
  ASSERT_EQ(formatter->get_HK_tick_label_texts()->length, 5u);
  EXPECT_EQ(formatter->get_HK_tick_label_texts()->elements[4]->KOF_utf8_value(), "e");
}

// Series graphics are fresh copies of the graph's prototype, keeping its
// style beside the series colour and width.
TEST_F(Line_Maker_Test, SeriesAreCopiesOfThePrototype) {
  // This request serves only to get a graph, because the prototype is made with that graph's
  // foreground layer as its parent.
  serve("data_1=0%201%201%202");
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *prototype =
      HK_Function::HK_class_information()->HK_new_graphic_with_parent(graph->get_HK_data_foreground_layer());
  ASSERT_NE(prototype, nullptr);
  // The join and the cap are set on the prototype alone, so finding them on a series shows that
  // they were copied from it.
  attributes(prototype)->line_join = 2;
  attributes(prototype)->line_cap = 1;
  maker->set_DRU_graphic_prototype(prototype);
  // Gives up the reference that came with making the graphic. From here on the pointer is used
  // only to compare addresses.
  prototype->KOF_release();
  std::vector<KOT_Graphic_Master *> series = serve("data_1=0%201%201%202&data_2=0%203%201%204");
  ASSERT_EQ(series.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // A series must be a separate graphic: were the prototype itself put in the layer, both series
    // would share one set of points and one colour.
    EXPECT_NE(series[i], prototype);
    EXPECT_EQ(attributes(series[i])->line_join, 2u);
    EXPECT_EQ(attributes(series[i])->line_cap, 1u);
    // The stroke colour comes from the colour list, while the join and the cap come from the
    // prototype.
    EXPECT_EQ(bytes_of(attributes(series[i])->stroke_color), packed(DRU_BUILT_IN_COLORS[i]));
  }
}

// A line maker that reads the foreground layer's review flag right after
// the fill, before the render's drawing takes it in.
struct Review_Line_Maker : DRU_Line_Graph_Variant_Maker {
  // -1 means that no layer was found, which the test can then tell from a flag that was read as 0.
  int review_after_fill = -1;
  void DRU_fill_data() override {
    auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
    auto *layer = graph ? dynamic_cast<HK_Layer_Draw *>(graph->get_HK_data_foreground_layer()->draw_part) : nullptr;
    // Cleared just before the base class fills the data, so a 1 read afterwards can only have been
    // set by the fill.
    if (layer) layer->set_HK_vertex_index_passes_stale(0);
    DRU_Line_Graph_Variant_Maker::DRU_fill_data();
    if (layer) review_after_fill = layer->get_HK_vertex_index_passes_stale();
  }
};
using Review_Line_Maker_Test = Line_Maker_Fixture<Review_Line_Maker>;

TEST_F(Review_Line_Maker_Test, SeriesDrawnThroughTheServerMakeTheLayerReviewItsChildren) {
  std::vector<KOT_Graphic_Master *> series = serve("data_1=0%201%201%202");
  ASSERT_EQ(series.size(), 1u);
  // Checked first because the flag matters for series drawn through the server; for another kind
  // of drawing the next check would say nothing about this path.
  ASSERT_TRUE(series[0]->draw_part->get_KOT_is_networked());
  EXPECT_EQ(maker->review_after_fill, 1);
}

// A subclass that labels its bubbles with texts.
struct Text_Qualifier : QuorvelCodeAttributeQualifier {
  // Filled by the test before the maker is given the qualifier, one string for each point of the
  // series.
  ZQ_Ref<KOF_Object_Array> strings{(new KOF_Object_Array)->KOF_init()};
  // Replaces the base method without calling it, so it has to store the index itself along with
  // the label type and the strings.
  void QC_update_current_data_at_data_index(uint32_t index) override {
    current_data_index = index;
    bubble_label_type = QC_BUBBLE_LABELS_TEXTS;
    label_strings = strings.get();
  }
};

TEST_F(Line_Maker_Test, TheAttributeQualifierDescribesAndTagsEverySeries) {
  ZQ_Ref<QuorvelCodeAttributeQualifier> base(
      static_cast<QuorvelCodeAttributeQualifier *>((new QuorvelCodeAttributeQualifier)->KOF_init()));
  // A plain qualifier asks for neither a legend nor a trend line, so the requests below show
  // naming and tagging alone.
  EXPECT_EQ(base->get_DRU_legend_position(), 0u);
  EXPECT_EQ(base->get_DRU_trend_type(), 0u);
  maker->set_DRU_attribute_qualifier(base.get());
  // The names count from 1, so the series at index 0 is called "Graphic 1".
  std::vector<KOT_Graphic_Master *> series = serve("data_1=0%201%201%202&data_2=0%203%201%204");
  ASSERT_EQ(series.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(series[i]->get_KOT_name_part()->get_HK_name()->KOF_utf8_value(), "Graphic " + std::to_string(i + 1));
  EXPECT_EQ(base->current_graphic, nullptr);  // reset after the fill

  Text_Qualifier *texts = new Text_Qualifier;
  texts->KOF_init();
  // Takes over the reference from new; the plain pointer stays in use to reach the subclass's own
  // list.
  ZQ_Ref<QuorvelCodeAttributeQualifier> held(texts);
  for (const char *text : {"A", "B"}) {
    ZQ_Ref<KOF_String> string(KOF_new_string(text));
    KOF_object_array_append(texts->strings.get(), string.get());
  }
  // Replaces the plain qualifier on the same maker; the next request then uses the new one.
  maker->set_DRU_attribute_qualifier(texts);
  series = serve("data_1=0%201%201%202");
  ASSERT_EQ(series.size(), 1u);
  auto *draw = dynamic_cast<HK_Function_Draw *>(series[0]->draw_part);
  ASSERT_NE(draw, nullptr);
  HK_Point_List_Tag *tag = draw->get_HK_point_tag();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->label_type, uint32_t(HK_TAG_LABEL_TEXT));
  // The series has two points and the list two strings, paired by position: "A" belongs to (0, 1)
  // and "B" to (1, 2).
  ASSERT_EQ(tag->tag_texts->length, 2u);
  EXPECT_EQ(tag->tag_texts->elements[0]->KOF_utf8_value(), "A");
  EXPECT_EQ(tag->tag_texts->elements[1]->KOF_utf8_value(), "B");
  // The local holders are destroyed before the fixture's maker, so the maker is parted from the
  // qualifier while it still exists.
  maker->set_DRU_attribute_qualifier(nullptr);
}

// A qualifier that asks for trend lines.
struct Trend_Qualifier : QuorvelCodeAttributeQualifier {
  // Any series then gets a trend line; the base class answers 0, which asks for none.
  uint32_t QC_trend_type() override { return 1; }
};

TEST_F(Line_Maker_Test, AQualifierAskingForTrendsGetsATrendLinePerSeries) {
  serve("data_1=0%201%201%203%202%202");
  // Counted on a second request with the same data, so both counts come from a maker that has
  // already served once.
  const size_t without = serve("data_1=0%201%201%203%202%202").size();
  auto *qualifier = new Trend_Qualifier;
  qualifier->KOF_init();
  ZQ_Ref<QuorvelCodeAttributeQualifier> held(qualifier);
  maker->set_DRU_attribute_qualifier(qualifier);
  const size_t with = serve("data_1=0%201%201%203%202%202").size();
  auto *builder = dynamic_cast<HK_Trend_Builder_Interface *>(maker->get_DRU_trend_builder());
  ASSERT_NE(builder, nullptr);
  // The count of rejected trends is printed on failure, which tells a trend that was refused from
  // one that was never tried.
  EXPECT_EQ(builder->get_HK_appended_trend_count(), 1u) << builder->get_HK_rejected_trend_count();
  // The trend line is a graphic of its own in the foreground layer, so code that walks this list
  // must not assume one graphic for each series.
  EXPECT_EQ(with, without + 1);
  maker->set_DRU_attribute_qualifier(nullptr);
}

TEST_F(Area_Maker_Test, AnAreaColourFillsTheSeriesWithRisingAlphas) {
  std::vector<KOT_Graphic_Master *> series = serve("area_color=ff0000&" + numbered("data_", 3));
  ASSERT_EQ(series.size(), 3u);
  // The alpha rises by 50 with each series: 50, 100, 150. It replaces the full alpha that six hex
  // digits would give, so that areas lying over one another stay visible.
  const int alphas[3] = {50, 100, 150};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bytes_of(attributes(series[i])->fill_color), (Rgba{255, 0, 0, alphas[i]})) << i;
    // The areas are filled without an outline.
    EXPECT_EQ(attributes(series[i])->stroke_mode, 0u);
  }
  series = serve("area_color=00ff00&data_1=0%201%201%202");
  ASSERT_EQ(series.size(), 1u);
  // The steps start again with each request: a single series gets 50, whatever the request before
  // it held.
  EXPECT_EQ(bytes_of(attributes(series[0])->fill_color).alpha, 50);
  // Without the key the colour list fills them.
  series = serve("data_1=0%201%201%202");
  EXPECT_EQ(bytes_of(attributes(series[0])->fill_color), packed(DRU_BUILT_IN_COLORS[0]));
}

// The bar record writes its base's key and its own only when they differ
// from the defaults, and reads both back.
TEST(Bar_Chart_Attributes, ArchivesOnlyValuesOffTheirDefaults) {
  // Makes a new coder for each use, so no text or state from one archive gets into the next.
  // Fields of the options that are not set here are zero through the empty initialiser.
  auto coder = [] {
    KOT_Encoding_Options_Record options = {};
    options.encoding_type = 0;
    options.does_decode_class = 1;
    options.security_type = 0;
    return ZQ_Ref<KOT_Text_Dictionary_Coder>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
  };
  auto encode = [&](ZQ_Root *record) {
    ZQ_Ref<KOT_Text_Dictionary_Coder> c = coder();
    c->KOT_encode_root_object(record);
    return std::string(c->encoding->characters, c->encoding->length);
  };
  ZQ_Ref<DRU_Bar_Chart_Attributes> plain(
      static_cast<DRU_Bar_Chart_Attributes *>((new DRU_Bar_Chart_Attributes)->KOF_init()));
  EXPECT_EQ(plain->get_DRU_bar_half_width(), 0.25);
  const std::string plain_text = encode(plain.get());
  // A record with default values leaves out both keys, so reading it back has to rely on the
  // defaults the record is made with.
  EXPECT_EQ(plain_text.find("bar_half_width"), std::string::npos) << plain_text;
  EXPECT_EQ(plain_text.find("color_table_is_circular"), std::string::npos) << plain_text;

  ZQ_Ref<DRU_Bar_Chart_Attributes> set(
      static_cast<DRU_Bar_Chart_Attributes *>((new DRU_Bar_Chart_Attributes)->KOF_init()));
  // 0.4 has no exact binary form, so the exact comparison after decoding also shows that the
  // archive text has enough digits to restore the same double.
  set->set_DRU_bar_half_width(0.4);
  set->set_DRU_color_table_is_circular(1);
  const std::string text = encode(set.get());
  ASSERT_NE(text.find("bar_half_width"), std::string::npos) << text;
  // The base class's key comes before the subclass's own. If the base key were missing, find would
  // give npos, the largest value, and this check would fail as well.
  ASSERT_LT(text.find("color_table_is_circular"), text.find("bar_half_width")) << text;
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
  // Decoded by a fresh coder, so the class and the values can come from the text alone.
  ZQ_Ref<ZQ_Root> read(coder()->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  auto *record = dynamic_cast<DRU_Bar_Chart_Attributes *>(read.get());
  ASSERT_NE(record, nullptr) << text;
  EXPECT_EQ(record->get_DRU_bar_half_width(), 0.4);
  EXPECT_TRUE(record->get_DRU_color_table_is_circular());
}

using Scatter_Maker_Test = Line_Maker_Fixture<DRU_Scatter_Graph_Maker>;
// Scatter series are markers filled with "fill_color", else the colour list.
TEST_F(Scatter_Maker_Test, MarkersTakeTheFillColourOrTheColourList) {
  // A scatter series is coloured through the marker graphic of its point tag, not through its own
  // attributes. If any link on the way is missing, the result is -1 in each channel, which matches
  // no expected colour.
  auto marker_fill = [](KOT_Graphic_Master *graphic) {
    auto *draw = dynamic_cast<HK_Scatter_Draw *>(graphic->draw_part);
    HK_Point_List_Tag *tag = draw ? draw->get_HK_point_tag() : nullptr;
    return tag && tag->marker_graphic ? bytes_of(attributes(tag->marker_graphic)->fill_color) : Rgba{-1, -1, -1, -1};
  };
  std::vector<KOT_Graphic_Master *> series = serve("fill_color=ff0000&data_1=0%201%201%202&data_2=0%203");
  ASSERT_EQ(series.size(), 2u);
  for (KOT_Graphic_Master *graphic : series) EXPECT_EQ(marker_fill(graphic), (Rgba{255, 0, 0, 255}));
  EXPECT_TRUE(maker->get_DRU_has_fill_color());
  // The same maker without the key: the flag and the colour both go back to their defaults, so a
  // fill colour does not carry over from one request to the next.
  series = serve("data_1=0%201%201%202&data_2=0%203");
  ASSERT_EQ(series.size(), 2u);
  EXPECT_FALSE(maker->get_DRU_has_fill_color());
  EXPECT_EQ(maker->get_DRU_fill_color(), DRU_DEFAULT_FILL_COLOR);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(marker_fill(series[i]), packed(DRU_BUILT_IN_COLORS[i])) << i;
}

}  // namespace line_graph_maker_test

#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tables/listings/hk_legend.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/images/zqp_images.h"

namespace line_graph_maker_test {

// A qualifier whose legend corner the test sets.
struct Legend_Qualifier : QuorvelCodeAttributeQualifier {
  // Public, so that a test can move the legend between requests without replacing the qualifier; 0
  // asks for no legend.
  uint32_t position = 1;
  uint32_t QC_legend_position_type() override { return position; }
};

struct Line_Legend_Test : Line_Maker_Test {
  // The plain pointer gives access to "position", and "held" below takes over the reference. The
  // order of the two lines matters, since "held" is initialised from the pointer.
  Legend_Qualifier *qualifier = static_cast<Legend_Qualifier *>((new Legend_Qualifier)->KOF_init());
  ZQ_Ref<QuorvelCodeAttributeQualifier> held{qualifier};

  // Runs before any member is destroyed. The qualifier belongs to this class and goes before the
  // maker in the base fixture, so the maker has to let go of it here.
  void TearDown() override { maker->set_DRU_attribute_qualifier(nullptr); }
  // Null when the maker has no legend builder at all. A builder can also exist without any
  // graphics, so the tests check its master separately.
  HK_Legend *legend() { return dynamic_cast<HK_Legend *>(maker->get_DRU_legend_builder()); }
  HK_Graphic_List *root_list() {
    auto *view = dynamic_cast<KOT_View_Master *>(maker->get_DRU_view());
    auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
    return root ? HK_graphic_list_of(root) : nullptr;
  }
  // A null graphic or a missing root layer gives false, so the callers need no checks of their
  // own.
  bool root_holds(KOT_Graphic_Master *graphic) {
    HK_Graphic_List *list = root_list();
    return list && graphic && list->HK_index_of_graphic(graphic) != KOF_NOT_FOUND;
  }
  static std::string text_of(KOT_Graphic_Master *label) {
    auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
    KOF_Widestring *text = source ? source->get_HK_text() : nullptr;
    return text ? text->KOF_utf8_value() : std::string("<none>");
  }
};

TEST_F(Line_Legend_Test, AQualifiersCornerBuildsOneLegendOfTheSeriesAndKeepsItAcrossUpdates) {
  maker->set_DRU_attribute_qualifier(qualifier);
  std::vector<KOT_Graphic_Master *> series = serve(numbered("data_", 3));
  ASSERT_EQ(series.size(), 3u);
  HK_Legend *made = legend();
  ASSERT_NE(made, nullptr);
  KOT_Graphic_Master *group = made->get_KOT_master();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(root_holds(group));
  EXPECT_TRUE(root_holds(made->get_HK_background()));
  // Background first, so that it lies behind the group.
  EXPECT_LT(root_list()->HK_index_of_graphic(made->get_HK_background()), root_list()->HK_index_of_graphic(group));
  HK_Graphic_List *entries = made->get_HK_entry_list();
  // Three series give six entries: the swatches at 0 to 2 and then the labels at 3 to 5. The label
  // of series i is therefore at 3 + i.
  ASSERT_EQ(entries->get_HK_graphic_count(), 6u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(text_of(entries->HK_graphic_at_index(3 + i)), "Graphic " + std::to_string(i + 1));
    // A swatch filled in its series' line colour.
    HK_Graphic_Attributes *symbol = attributes(entries->HK_graphic_at_index(i));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(bytes_of(symbol->fill_color), bytes_of(attributes(series[i])->stroke_color)) << i;
  }
  // Corner 1: the group's maximum corner 10 inside the graph's frame.
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  // Both rectangles are copies, so they can still be compared after the next request has moved the
  // legend.
  const KOT_Rectangle frame = graph->bounds_part->get_KOT_frame_rectangle();
  const KOT_Rectangle placed = group->bounds_part->bounds.reference;
  EXPECT_NEAR(placed.maximum.x, frame.maximum.x - 10, 0.5);
  EXPECT_NEAR(placed.maximum.y, frame.maximum.y - 10, 0.5);

  // The next update rebuilds the same legend in place at the new corner.
  const uint32_t graphics_before = root_list()->get_HK_graphic_count();
  // Changing the field is enough: the maker asks the qualifier for its corner again at the next
  // update.
  qualifier->position = 4;
  serve(numbered("data_", 2));
  ASSERT_EQ(legend(), made);
  EXPECT_EQ(made->get_KOT_master(), group);
  EXPECT_EQ(made->get_HK_legend_corner(), 4u);
  // Two series give two swatches and two labels; the entries of the three earlier series are gone.
  EXPECT_EQ(made->get_HK_entry_list()->get_HK_graphic_count(), 4u);
  EXPECT_EQ(root_list()->get_HK_graphic_count(), graphics_before);
  const KOT_Rectangle moved = group->bounds_part->bounds.reference;
  // Corner 4 is the opposite one, so the legend's minimum corner lies 10 inside the frame's
  // minimum. The frame was read before this request, and the check relies on the graph keeping its
  // frame.
  EXPECT_NEAR(moved.minimum.x, frame.minimum.x + 10, 0.5);
  EXPECT_NEAR(moved.minimum.y, frame.minimum.y + 10, 0.5);
}

TEST_F(Line_Legend_Test, CornerZeroOrNoQualifierTakesTheLegendOutOfTheLayer) {
  for (bool by_corner : {true, false}) {
    SCOPED_TRACE(by_corner ? "corner 0" : "no qualifier");
    // Put back to 1 on each pass, because the first pass leaves it at 0 and the second would then
    // start without a legend.
    qualifier->position = 1;
    maker->set_DRU_attribute_qualifier(qualifier);
    serve(numbered("data_", 2));
    ASSERT_NE(legend(), nullptr);
    const uint32_t with = root_list()->get_HK_graphic_count();
    // Neither change takes the legend out at once as far as this test goes; it is checked after
    // the next request.
    if (by_corner) qualifier->position = 0;
    else maker->set_DRU_attribute_qualifier(nullptr);
    serve(numbered("data_", 2));
    // The builder itself is dropped here, unlike a request without data, which keeps the builder
    // and empties it.
    EXPECT_EQ(legend(), nullptr);
    EXPECT_EQ(root_list()->get_HK_graphic_count(), with - 2);  // group and background
  }
}

TEST_F(Line_Legend_Test, SeriesWithoutGraphicsLeaveNoLegend) {
  maker->set_DRU_attribute_qualifier(qualifier);
  serve(numbered("data_", 2));
  const uint32_t with = root_list()->get_HK_graphic_count();
  ASSERT_NE(legend()->get_KOT_master(), nullptr);
  // A request with a title and no data keys, so there is no series to list.
  serve("title=none");
  // The builder stays, since the qualifier still asks for corner 1; its group and background are
  // gone from it and from the layer.
  ASSERT_NE(legend(), nullptr);
  EXPECT_EQ(legend()->get_KOT_master(), nullptr);
  EXPECT_EQ(legend()->get_HK_background(), nullptr);
  EXPECT_EQ(root_list()->get_HK_graphic_count(), with - 2);
  // And it comes back with data.
  serve(numbered("data_", 1));
  // With one series again the kept builder makes new graphics and puts them back into the root
  // layer.
  ASSERT_NE(legend()->get_KOT_master(), nullptr);
  EXPECT_TRUE(root_holds(legend()->get_KOT_master()));
}

// Drawn: the legend's pixels appear in its corner of the image only.
TEST_F(Line_Legend_Test, TheLegendIsDrawnInItsCorner) {
  ZQ_Ref<DRU_Server_View_Host> host((new DRU_Server_View_Host)->KOF_init());
  // The request is given a plain pointer to a local host, which is destroyed before the fixture's
  // request; the last line of the test takes it out again for that reason.
  request->set_DRU_view_host(host.get());
  ZQ_Ref<DRU_Image_Renderer> renderer(static_cast<DRU_Image_Renderer *>((new DRU_Image_Renderer)->KOF_init()));
  // Renders the same three series with or without the qualifier, so the legend is the one intended
  // difference between the two images.
  auto render = [&](bool with_legend) {
    maker->set_DRU_attribute_qualifier(with_legend ? qualifier : nullptr);
    serve(numbered("data_", 3));
    // The view goes to the host after serving and before rendering, because the renderer is given
    // the host and not the maker.
    host->DRU_show_view_width_height(maker->get_DRU_view(), 640, 480);
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;
    // Without a font pool the labels report their missing font and draw no
    // text; the swatches and the background are drawn all the same.
    ::testing::internal::CaptureStdout();
    renderer->DRU_render_view_of_output_type_bytes_length(host.get(), 1, &bytes, &length);
    ::testing::internal::GetCapturedStdout();
    // Decoded into a bitmap of its own, so the image returned does not depend on the renderer's
    // bytes, which the second rendering may replace.
    ZQP_Bitmap bitmap;
    EXPECT_TRUE(ZQP_image_read(bytes, length, ZQP_IMAGE_PNG, &bitmap));
    return bitmap;
  };
  // The image without a legend is made first, on a maker that has not yet built one; the two
  // initialisers run from left to right.
  const ZQP_Bitmap plain = render(false), with = render(true);
  ASSERT_EQ(plain.width, 640u);
  // Equal sizes are required, because one offset is used for both images below.
  ASSERT_EQ(with.pixels.size(), plain.pixels.size());
  uint32_t changed = 0, left_half = 0;
  for (uint32_t y = 0; y < plain.height; ++y)
    for (uint32_t x = 0; x < plain.width; ++x) {
      // Rows are stepped by bytes_per_row and pixels by four bytes; row 2, column 3 is at 2 *
      // bytes_per_row + 12.
      const size_t at = size_t(y) * plain.bytes_per_row() + size_t(x) * 4;
      // All four channels are compared, so a change in alpha alone counts as a changed pixel.
      if (!std::equal(&plain.pixels[at], &plain.pixels[at] + 4, &with.pixels[at])) {
        ++changed;
        if (x < plain.width / 2) ++left_half;
      }
    }
  EXPECT_GT(changed, 300u);
  // Corner 1 is at the frame's maximum x, so each change must fall at x = 320 or beyond. One on
  // the left would mean that the legend also altered the rest of the chart.
  EXPECT_EQ(left_half, 0u);
  request->set_DRU_view_host(nullptr);
}

}  // namespace line_graph_maker_test

namespace line_graph_maker_test {

// The books a maker opens make the shared user facility; it goes with
// each test.
struct Log_Shared_Facility {
  // Both values are noted when the guard is made, so it has to be declared before anything opens a
  // book.
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Log_Shared_Facility() {
    // A facility that was there before belongs to someone else and is left alone.
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // The order matters: the shared pointer is cleared first, then the earlier font cover is put
    // back, and only then is the facility released, so neither global is left naming something
    // that went with it.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// The texts of an axis's tick labels, as laid out.
std::vector<std::string> tick_label_texts(KOT_Graphic_Master *axis) {
  // Labels without text are skipped, so an index here counts the written labels and not the ticks.
  // An axis without a draw part or labels gives an empty list.
  std::vector<std::string> out;
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  HK_Graphic_List *labels = draw ? draw->get_HK_tick_label_graphics() : nullptr;
  for (uint32_t i = 0; labels && i < labels->get_HK_graphic_count(); ++i) {
    auto *label = dynamic_cast<HK_Label_Source *>(labels->HK_graphic_at_index(i)->source_part);
    if (label && label->text && label->text->length) out.push_back(label->text->KOF_utf8_value());
  }
  return out;
}

}  // namespace line_graph_maker_test

// The x-log and log-log books' log X axis writes its labels in the one
// exponent form whatever the data's range, also over the range the book
// was stored with (1 to 10000), as its Y axis does.
TEST(Log_Axis_Labels, ALogXAxisWritesItsLabelsInOneFormWhateverItsRange) {
  using namespace line_graph_maker_test;
  // Declared before the requests and makers, so it is destroyed after them and the facility
  // outlasts all that use it.
  Log_Shared_Facility facility_scope;
  const std::string shared = dru_test_chart_books_configuration();
  ASSERT_FALSE(shared.empty());
  struct Chart {
    const char *name;
    uint32_t subtype;
  } charts[] = {{"x-log", 2}, {"log-log", 3}};
  for (const Chart &chart : charts) {
    // A new request and maker for each chart, while the four ranges below share one maker, so a
    // label form left behind by an earlier range would show.
    ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
    ZQ_Ref<DRU_Line_Graph_Variant_Maker> maker(
        static_cast<DRU_Line_Graph_Variant_Maker *>((new DRU_Line_Graph_Variant_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
    maker->set_DRU_chart_subtype(chart.subtype);
    std::string hundred;  // the label of 100, the same in every range
    // The stored range comes first and again at the end, after a narrower and a wider one, so
    // returning to it is covered too.
    for (const char *top : {"10000", "1000", "1000000", "10000"}) {
      SCOPED_TRACE(std::string(chart.name) + " 1.." + top);
      // The data is the two points (1, 1) and (top, 10), so x spans 1 to the top value while y
      // stays the same in each pass.
      ZQ_Ref<KOF_Bytes> bytes(test_payload(std::string("data_1=1%201%20") + top + "%2010"));
      request->NEV_read_input(bytes.get());
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      maker->DRU_read_request();
      maker->DRU_render();
      ::testing::internal::GetCapturedStdout();
      ::testing::internal::GetCapturedStderr();
      auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
      ASSERT_NE(graph, nullptr);
      HK_Axis_Draw *x = HK_axis_draw_of(graph->get_HK_x_axis());
      auto *formatter = x ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(x->get_HK_tick_label_formatter()) : nullptr;
      ASSERT_NE(formatter, nullptr);
      EXPECT_EQ(formatter->get_HK_label_style(), uint32_t(HK_LABEL_STYLE_EXPONENT));
      const std::vector<std::string> labels = tick_label_texts(graph->get_HK_x_axis());
      // Three are needed because index 2 is read below: the labels start at 1, 10, 100, so the
      // third is that of 100.
      ASSERT_GE(labels.size(), 3u);
      // Every label is a power of ten in the exponent form, "1 10" with the
      // exponent raised after it, never written out ("100", "1000").
      for (const std::string &label : labels) EXPECT_EQ(label.rfind("1 10", 0), 0u) << label;
      // The first range sets the text, and each later range of the same chart must repeat it
      // exactly, raised exponent included.
      if (hundred.empty()) hundred = labels[2];
      EXPECT_EQ(labels[2], hundred);
      maker->DRU_end_request();
    }
  }
}

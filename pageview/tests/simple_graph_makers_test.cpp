// The simple "line" and "area" makers of the positional form: titles, one
// series per complete pair of number lists (a non-numeric x list numbers
// the points 1, 2, 3), solid lines or filled areas in colour table 0 in a
// default graph of the image size, and the standing notice on every image.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/charts/dru_simple_graph_makers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simple_graph_makers_test {

// Runs a maker of type M without a server. The request is declared before the maker because the
// maker is built from it; members are destroyed in reverse, so the maker's reference goes first.
template <class M>
struct Simple_Maker_Fixture : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<M> maker{static_cast<M *>((new M)->init_DRU_with_request(request.get()))};

  void TearDown() override { maker->DRU_end_request(); }
  // Takes a query through parsing, reading and rendering, and returns the graphics of the graph's
  // data foreground layer. The pointers are borrowed: no reference is taken. It does not end an
  // earlier request, so a test that serves twice calls DRU_end_request() in between.
  std::vector<KOT_Graphic_Master *> serve(const std::string &text) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(text));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    // The size goes straight to the maker, after the parse and before the read, so every image
    // here is 640 by 480.
    maker->set_DRU_image_width_height(640, 480);
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    std::vector<KOT_Graphic_Master *> out;
    // A maker without a graph gives an empty vector rather than a failure, so a test that expects
    // series must check the size before indexing.
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    HK_Graphic_List *list = graph ? HK_graphic_list_of(graph->get_HK_data_foreground_layer()) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
  // Returns null for a graphic whose source part is not a polygon source, so callers can tell a
  // series from other graphics.
  static KOG_Point_Array *points_of(KOT_Graphic_Master *graphic) {
    auto *source = dynamic_cast<HK_Polygon_Source *>(graphic->source_part);
    return source ? source->get_HK_points() : nullptr;
  }
  // The cast is unchecked: the graphic's draw part must be an HK_Graphic_Draw.
  static HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
    return static_cast<HK_Graphic_Draw *>(graphic->draw_part)->attributes;
  }
};

using Simple_Line_Test = Simple_Maker_Fixture<DRU_Line_Image_Maker>;
using Simple_Area_Test = Simple_Maker_Fixture<DRU_Area_Image_Maker>;

TEST_F(Simple_Line_Test, OneSolidLineThroughThePairsPointsInTheFirstColour) {
  // After the size come the title, the x title and the y title, then the lists in pairs. Here
  // 1,2,3 and 4,5,6 form one pair and the final 7 has no partner.
  std::vector<KOT_Graphic_Master *> series = serve("1&d&line&1&640,480&Sales&Month&Units&1,2,3&4,5,6&7");
  ASSERT_EQ(series.size(), 1u);  // the unpaired component is ignored
  KOG_Point_Array *points = points_of(series[0]);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // The points run (1,4), (2,5), (3,6), which is i + 1 against i + 4.
    EXPECT_EQ(points->KOG_point_element_at_index(i).x, double(i + 1));
    EXPECT_EQ(points->KOG_point_element_at_index(i).y, double(i + 4));
  }
  HK_Graphic_Attributes *attributes = attributes_of(series[0]);
  EXPECT_EQ(attributes->stroke_mode, 2u);
  EXPECT_EQ(attributes->line_width, 1.0f);
  // The expected colour is made from the first entry of the built-in table, so the test follows
  // the table if its colours change.
  ZQ_Ref<KOT_Color_Value> first(DRU_new_color_from_packed(DRU_BUILT_IN_COLORS[0]));
  ASSERT_NE(attributes->stroke_color, nullptr);
  EXPECT_FLOAT_EQ(attributes->stroke_color->get_KOT_red(), first->get_KOT_red());
  EXPECT_EQ(maker->get_DRU_title()->KOF_utf8_value(), "Sales");
  EXPECT_EQ(maker->get_DRU_y_title()->KOF_utf8_value(), "Units");
  // The standing notice is on the image.
  KOF_Widestring *shown = maker->get_DRU_error_page()->DRU_shown_text();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->KOF_utf8_value(), DRU_SIMPLE_MAKER_NOTICE);
  EXPECT_NE(maker->get_DRU_error_page()->get_DRU_message_label(), nullptr);
  // The default graph is the one the maker's geometry adapter places.
  ASSERT_NE(maker->get_DRU_frame_adapter(), nullptr);
  EXPECT_EQ(maker->get_DRU_frame_adapter()->graphic, maker->get_DRU_graph());
}

TEST_F(Simple_Line_Test, AnXListThatIsNoNumberNumbersThePoints) {
  // "none" stands in the x position and the y list is separated by spaces, giving (1,4), (2,5) and
  // (3,6).
  std::vector<KOT_Graphic_Master *> series = serve("1&d&line&1&640,480&T&X&Y&none&4 5 6");
  ASSERT_EQ(series.size(), 1u);
  KOG_Point_Array *points = points_of(series[0]);
  ASSERT_EQ(points->count, 3u);
  EXPECT_EQ(points->KOG_point_element_at_index(0).x, 1.0);
  EXPECT_EQ(points->KOG_point_element_at_index(2).x, 3.0);
  EXPECT_EQ(points->KOG_point_element_at_index(2).y, 6.0);
}

TEST_F(Simple_Area_Test, TwoPairsGiveTwoFilledAreasClippedToTheFrame) {
  // The two pairs share the x values 1,2; their y values are 3,4 and 5,1.
  std::vector<KOT_Graphic_Master *> series = serve("1&d&area&1&640,480&T&X&Y&1,2&3,4&1,2&5,1");
  ASSERT_EQ(series.size(), 2u);
  for (KOT_Graphic_Master *graphic : series) {
    EXPECT_EQ(attributes_of(graphic)->stroke_mode, 0u);
    EXPECT_EQ(attributes_of(graphic)->fill_mode, uint32_t(HK_FILL_WINDING));
  }
  // Comparing red alone is enough to show that the second series moved on to another colour, as
  // long as the first two table colours differ in red.
  EXPECT_NE(attributes_of(series[0])->fill_color->get_KOT_red(), attributes_of(series[1])->fill_color->get_KOT_red());
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  EXPECT_EQ(static_cast<HK_Graph_Draw *>(graph->draw_part)->get_HK_clips_data_foreground(), 1);
}

using Simple_Bar_Test = Simple_Maker_Fixture<DRU_Bar_Image_Maker>;
using Simple_Column_Test = Simple_Maker_Fixture<DRU_Column_Image_Maker>;
using Simple_Pie_Test = Simple_Maker_Fixture<DRU_Pie_Image_Maker>;

TEST_F(Simple_Bar_Test, ThreeValuesGiveThreeHorizontalBarsOnAnExtrudedLightBlueGraph) {
  // Values may be separated by a comma, a space or both: "3, 5 2" reads as 3, 5 and 2. The field
  // after the list adds no value, so the length stays 3.
  std::vector<KOT_Graphic_Master *> graphics = serve("1&d&bar&1&640,480&Sales&Region&Units&3, 5 2&ignored");
  ASSERT_EQ(maker->get_DRU_values()->length, 3u);
  EXPECT_EQ(maker->get_DRU_values()->elements[1], 5.0);
  EXPECT_EQ(maker->get_DRU_bar_listing()->get_HK_bar_orientation(), uint32_t(HK_BAR_HORIZONTAL));
  // One group of three bars in the data foreground layer.
  ASSERT_EQ(graphics.size(), 1u);
  EXPECT_EQ(graphics[0], maker->get_DRU_bar_listing()->get_KOT_master());
  HK_Graphic_List *bars = HK_graphic_list_of(graphics[0]->source_part);
  ASSERT_NE(bars, nullptr);
  // A lower bound, so the group may hold other graphics besides the three bars.
  EXPECT_GE(bars->get_HK_graphic_count(), 3u);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  // attributes_of() returns the general attributes type; the extrusion flags are reached through
  // this more specific one.
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes_of(graph));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->fill_mode, uint32_t(HK_FILL_WINDING));
  EXPECT_NEAR(style->fill_color->get_KOT_red(), 0.711, 1e-3);
  EXPECT_NEAR(style->fill_color->get_KOT_green(), 0.816, 1e-3);
  EXPECT_TRUE(style->does_draw_extrusion);
  EXPECT_FALSE(style->does_draw_front_with_extrusion);
  EXPECT_EQ(maker->get_DRU_shows_graph_background(), 0);
  // The value axis (y for "bar") skips its first and last tick.
  auto *scaler = dynamic_cast<HK_Linear_Axis_Autoscaler *>(HK_axis_draw_of(graph->get_HK_y_axis())->get_HK_axis_autoscaler());
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->get_HK_leading_tick_skip(), 1u);
  EXPECT_EQ(scaler->get_HK_trailing_tick_skip(), 1u);
  EXPECT_EQ(scaler->get_HK_minimum_increment(), 1.0);
  EXPECT_EQ(maker->get_DRU_error_page()->DRU_shown_text()->KOF_utf8_value(), DRU_SIMPLE_MAKER_NOTICE);
  // The first request is ended before the next is served, so that the empty result below comes
  // from the second query and not from leftovers.
  maker->DRU_end_request();
  // No values: no bars, and the listing forgets the old group.
  graphics = serve("1&d&bar&1&640,480&Sales&Region&Units");
  EXPECT_EQ(graphics.size(), 0u);
  EXPECT_EQ(maker->get_DRU_bar_listing()->get_KOT_master(), nullptr);
}

TEST_F(Simple_Column_Test, ColumnsStandVertically) {
  std::vector<KOT_Graphic_Master *> graphics = serve("1&d&column&1&640,480&T&X&Y&1,2,3,4");
  EXPECT_EQ(maker->get_DRU_bar_listing()->get_HK_bar_orientation(), uint32_t(HK_BAR_VERTICAL));
  ASSERT_EQ(graphics.size(), 1u);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
  // Vertical columns run their categories along x, so the autoscaler is taken from that axis and
  // not from y as for bars.
  auto *scaler = dynamic_cast<HK_Linear_Axis_Autoscaler *>(HK_axis_draw_of(graph->get_HK_x_axis())->get_HK_axis_autoscaler());
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->get_HK_leading_tick_skip(), 1u);
}

// The category axis of the bars (the one whose autoscaler keeps the
// minimum increment of 1): its ticks and their labels, as drawn.
struct Category_Ticks {
  // The values of -1 mean that no category axis was found. They match none of the expected ticks,
  // so such a case fails instead of passing unnoticed.
  double first = -1, last = -1, increment = -1;
  std::vector<std::string> labels;
};

// Looks at both axes and picks by the minimum-increment flag, so one function serves bars, whose
// categories are on y, and columns, whose categories are on x. It relies on just one axis having
// the flag: a second match would overwrite the ticks and append its labels to the first.
Category_Ticks category_ticks(DRU_Graph_Image_Maker *maker) {
  Category_Ticks out;
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
  if (!graph) return out;
  for (KOT_Graphic_Master *axis : {graph->get_HK_x_axis(), graph->get_HK_y_axis()}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    auto *scaler = draw ? dynamic_cast<HK_Linear_Axis_Autoscaler *>(draw->get_HK_axis_autoscaler()) : nullptr;
    if (!scaler || !scaler->get_HK_does_use_minimum_increment()) continue;
    HK_Axis_Source *source = HK_axis_source_of(axis);
    out.first = source->get_HK_first_tick();
    out.last = source->get_HK_last_tick();
    out.increment = source->get_HK_tick_increment();
    HK_Graphic_List *labels = draw->get_HK_tick_label_graphics();
    for (uint32_t i = 0; labels && i < labels->get_HK_graphic_count(); ++i) {
      // Graphics that are not labels, and labels without text, are passed over. A label with empty
      // text is still collected, and the caller filters it out.
      auto *label = dynamic_cast<HK_Label_Source *>(labels->HK_graphic_at_index(i)->source_part);
      if (label && label->text) out.labels.push_back(label->text->KOF_utf8_value());
    }
  }
  return out;
}

// Bars and columns of 3, 4 and 5 values are labelled at whole categories
// only: 1, 2, 3 and never 1.5.
template <class M>
void expect_whole_categories(Simple_Maker_Fixture<M> &fixture, const char *kind) {
  for (const char *values : {"3,5,2", "3,5,2,4", "3,5,2,4,1"}) {
    // Adds the kind and the value list to any failure message, since the same checks run three
    // times.
    SCOPED_TRACE(std::string(kind) + " " + values);
    // Each pass starts by ending the previous request; on the first pass none has been served yet.
    fixture.maker->DRU_end_request();
    fixture.serve(std::string("1&d&") + kind + "&1&640,480&T&X&Y&" + values);
    // The count comes from the values the maker parsed, not from the query text.
    const uint32_t n = uint32_t(fixture.maker->get_DRU_values()->length);
    const Category_Ticks ticks = category_ticks(fixture.maker.get());
    EXPECT_EQ(ticks.increment, 1);
    EXPECT_EQ(ticks.first, 1);
    EXPECT_EQ(ticks.last, double(n));
    std::vector<std::string> whole;
    for (uint32_t i = 1; i <= n; ++i) whole.push_back(std::to_string(i));
    std::vector<std::string> shown;
    // Ticks may carry empty labels, which show nothing, so only labels with text are compared. The
    // vectors must also agree in order, so a stray 1.5, a missing number or a swapped pair fails.
    for (const std::string &label : ticks.labels)
      if (!label.empty()) shown.push_back(label);
    EXPECT_EQ(shown, whole);
  }
}

TEST_F(Simple_Bar_Test, CategoriesAreLabelledOnlyWhole) { expect_whole_categories(*this, "bar"); }
TEST_F(Simple_Column_Test, CategoriesAreLabelledOnlyWhole) { expect_whole_categories(*this, "column"); }

TEST_F(Simple_Pie_Test, ThreeValuesGiveThreeWedgesInsideTheMarginWithoutAxes) {
  // The pie query has no titles: its values follow directly after the size. The result of serve()
  // is dropped, because without a graph it is empty; the wedges are reached through the pie
  // listing instead.
  serve("1&d&pie&1&640,480&1,2,3");
  EXPECT_EQ(maker->get_DRU_graph(), nullptr);
  ASSERT_EQ(maker->get_DRU_values()->length, 3u);
  KOT_Graphic_Master *pie = maker->get_DRU_pie_listing()->get_KOT_master();
  ASSERT_NE(pie, nullptr);
  HK_Graphic_List *wedges = HK_graphic_list_of(pie->source_part);
  ASSERT_NE(wedges, nullptr);
  // At least one graphic for each of the three values; further graphics in the list are allowed.
  EXPECT_GE(wedges->get_HK_graphic_count(), 3u);
  const KOT_Rectangle frame = pie->bounds_part->get_KOT_frame_rectangle();
  // The margin is 20 on each side of the 640 by 480 image, so the frame must lie within 20 to 620
  // across and 20 to 460 in height. Half a unit is allowed for rounding at each edge.
  EXPECT_GE(frame.minimum.x, 20 - 0.5);
  EXPECT_GE(frame.minimum.y, 20 - 0.5);
  EXPECT_LE(frame.maximum.x, 620 + 0.5);
  EXPECT_LE(frame.maximum.y, 460 + 0.5);
  EXPECT_EQ(maker->get_DRU_error_page()->DRU_shown_text()->KOF_utf8_value(), DRU_SIMPLE_MAKER_NOTICE);
}

}  // namespace simple_graph_makers_test

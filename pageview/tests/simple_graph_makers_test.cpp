// The simple "line" and "area" makers of the positional form: titles, one
// series per complete pair of number lists (a non-numeric x list numbers
// the points 1, 2, 3), solid lines or filled areas in colour table 0 in a
// default graph of the image size, and the standing notice on every image.
#include "dru_test_support.h"

#include "arrays/families/kog_point_array.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/charts/dru_simple_graph_makers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simple_graph_makers_test {

template <class M>
struct Simple_Maker_Fixture : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<M> maker{static_cast<M *>((new M)->init_DRU_with_request(request.get()))};

  void TearDown() override { maker->DRU_end_request(); }
  std::vector<KOT_Graphic_Master *> serve(const std::string &text) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(text));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    maker->set_DRU_image_width_height(640, 480);
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    std::vector<KOT_Graphic_Master *> out;
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    HK_Graphic_List *list = graph ? HK_graphic_list_of(graph->get_HK_data_foreground_layer()) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
  static KOG_Point_Array *points_of(KOT_Graphic_Master *graphic) {
    auto *source = dynamic_cast<HK_Polygon_Source *>(graphic->source_part);
    return source ? source->get_HK_points() : nullptr;
  }
  static HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
    return static_cast<HK_Graphic_Draw *>(graphic->draw_part)->attributes;
  }
};

using Simple_Line_Test = Simple_Maker_Fixture<DRU_Line_Image_Maker>;
using Simple_Area_Test = Simple_Maker_Fixture<DRU_Area_Image_Maker>;

TEST_F(Simple_Line_Test, OneSolidLineThroughThePairsPointsInTheFirstColour) {
  std::vector<KOT_Graphic_Master *> series = serve("1&d&line&1&640,480&Sales&Month&Units&1,2,3&4,5,6&7");
  ASSERT_EQ(series.size(), 1u);  // the unpaired component is ignored
  KOG_Point_Array *points = points_of(series[0]);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(points->KOG_point_element_at_index(i).x, double(i + 1));
    EXPECT_EQ(points->KOG_point_element_at_index(i).y, double(i + 4));
  }
  HK_Graphic_Attributes *attributes = attributes_of(series[0]);
  EXPECT_EQ(attributes->stroke_mode, 2u);
  EXPECT_EQ(attributes->line_width, 1.0f);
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
}

TEST_F(Simple_Line_Test, AnXListThatIsNoNumberNumbersThePoints) {
  std::vector<KOT_Graphic_Master *> series = serve("1&d&line&1&640,480&T&X&Y&none&4 5 6");
  ASSERT_EQ(series.size(), 1u);
  KOG_Point_Array *points = points_of(series[0]);
  ASSERT_EQ(points->count, 3u);
  EXPECT_EQ(points->KOG_point_element_at_index(0).x, 1.0);
  EXPECT_EQ(points->KOG_point_element_at_index(2).x, 3.0);
  EXPECT_EQ(points->KOG_point_element_at_index(2).y, 6.0);
}

TEST_F(Simple_Area_Test, TwoPairsGiveTwoFilledAreasClippedToTheFrame) {
  std::vector<KOT_Graphic_Master *> series = serve("1&d&area&1&640,480&T&X&Y&1,2&3,4&1,2&5,1");
  ASSERT_EQ(series.size(), 2u);
  for (KOT_Graphic_Master *graphic : series) {
    EXPECT_EQ(attributes_of(graphic)->stroke_mode, 0u);
    EXPECT_EQ(attributes_of(graphic)->fill_mode, uint32_t(HK_FILL_WINDING));
  }
  EXPECT_NE(attributes_of(series[0])->fill_color->get_KOT_red(), attributes_of(series[1])->fill_color->get_KOT_red());
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  EXPECT_EQ(static_cast<HK_Graph_Draw *>(graph->draw_part)->get_HK_clips_data_foreground(), 1);
}

}  // namespace simple_graph_makers_test

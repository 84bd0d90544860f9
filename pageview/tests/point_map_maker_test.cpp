// The point map chart maker on its installed books: the values and the
// default square grid, the clip range (both keys or none), the template by
// graph type, and a request grid far larger than its values refused for
// the default one.
#include "dru_test_support.h"
#include "chart_books_support.h"

#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_point_map.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_point_map_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <string>

namespace point_map_maker_test {

// Sends key strings through one point map chart maker and reads the map it builds back through its
// source part. A test joins map_values with further keys, serve feeds them to the request and has
// the maker read and render, and source() then gives the map to check. Tests that serve more than
// once reuse the same request and maker, so DRU_end_request comes between two passes. This scope
// is the fixture's first member: it notes the shared facility and default font cover before the
// maker exists and, destroyed last, undoes a facility that appeared meanwhile.
struct Map_Shared_Facility {
  // When a facility was there before the test, the destructor leaves both it and the font cover as
  // they are.
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Map_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // The pointer is already in made, so it can still be released once the shared one is
    // forgotten.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// Values cycle through 0.5 to 6.5, parted by an encoded space: a count of 3 gives
// "data_values=0.5%201.5%202.5". The text has no leading "&", so it comes first and other keys are
// appended to it.
std::string map_values(int count) {
  std::string text = "data_values=";
  for (int i = 0; i < count; ++i) text += (i ? "%20" : "") + std::to_string(i % 7) + ".5";
  return text;
}

struct Point_Map_Test : ::testing::Test {
  Map_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Point_Map_Chart_Maker> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Point_Map_Chart_Maker *>(
        (new DRU_Point_Map_Chart_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at its assertion, before there was a maker. After a
    // test that ended its last pass itself, this is a second call in a row.
    if (maker) maker->DRU_end_request();
  }
  // Gives all of stdout followed by all of stderr, so the order between the two streams is lost.
  // The subtype is set on each call, before the read, so one pass never inherits the graph type of
  // the last.
  std::string serve(const std::string &keys, uint32_t subtype = 0) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->set_DRU_chart_subtype(subtype);
    maker->DRU_read_request();
    maker->DRU_render();
    // Both captures must end here, since gtest allows no second capture of a stream while one is
    // running.
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  // Null both when there is no map and when its source part is of another kind, so tests assert on
  // it before use.
  HK_Point_Map_Source *source() {
    KOT_Graphic_Master *map = maker->get_DRU_point_map();
    return map ? dynamic_cast<HK_Point_Map_Source *>(map->source_part) : nullptr;
  }
};

TEST_F(Point_Map_Test, TheDefaultGridIsTheRoundedSquareRootOfTheValueCount) {
  struct Case {
    int values;
    // The rounding turns at 9.5 squared, 90.25: the root of 90 is about 9.49 and gives 9, that of
    // 91 about 9.54 and gives 10.
    uint32_t side;
  } cases[] = {{100, 10}, {90, 9}, {91, 10}, {1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.values);
    const std::string lines = serve(map_values(c.values));
    HK_Point_Map_Source *map = source();
    ASSERT_NE(map, nullptr) << lines;
    EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_Point_Map_Chart");
    // All values are kept even where the grid has fewer cells, as with 90 values on 9 by 9, which
    // is 81.
    EXPECT_EQ(map->get_HK_values()->length, uint32_t(c.values));
    EXPECT_EQ(map->get_HK_values()->elements[0], 0.5);
    EXPECT_EQ(map->get_HK_map_x_length(), c.side);
    EXPECT_EQ(map->get_HK_map_y_length(), c.side);
    // Without a grid_x_maximum key the x range ends at the number of cells, so a cell is one unit
    // wide if it starts at 0.
    EXPECT_EQ(map->get_HK_map_x_maximum(), double(c.side));
    maker->DRU_end_request();
  }
}

// A bound that is absent or is not a number turns clipping off, and the bound that was readable is
// dropped too: a maximum of 2 alone leaves 0 and 0 on the map.
TEST_F(Point_Map_Test, ClippingNeedsBothKeys) {
  struct Case {
    const char *keys;
    uint8_t clips;
    double minimum, maximum;
  } cases[] = {
      {"&clip_data_minimum=0.5&clip_data_maximum=2", 1, 0.5, 2},
      {"&clip_data_maximum=2", 0, 0, 0},
      {"&clip_data_minimum=0.5", 0, 0, 0},
      {"&clip_data_minimum=low&clip_data_maximum=2", 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string lines = serve(map_values(16) + c.keys);
    EXPECT_EQ(maker->get_DRU_clips_data(), c.clips);
    HK_Point_Map_Source *map = source();
    ASSERT_NE(map, nullptr) << lines;
    EXPECT_EQ(map->get_HK_clips_values(), c.clips);
    EXPECT_EQ(map->get_HK_clip_minimum(), c.minimum);
    EXPECT_EQ(map->get_HK_clip_maximum(), c.maximum);
    maker->DRU_end_request();
  }
}

// Numbers without a book of their own, here 7 and 40, get the plain chart.
TEST_F(Point_Map_Test, TheGraphTypeChoosesTheBook) {
  struct Case {
    uint32_t subtype;
    const char *book;
  } cases[] = {{0, "DRUT_Point_Map_Chart"}, {1, "DRUT_Y_Log_Point_Map_Chart"},
               {2, "DRUT_X_Log_Point_Map_Chart"}, {5, "DRUT_Polar_Point_Map_Chart"},
               {6, "DRUT_R_Log_Point_Map_Chart"}, {7, "DRUT_Point_Map_Chart"}, {40, "DRUT_Point_Map_Chart"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.book);
    const std::string lines = serve(map_values(9), c.subtype);
    EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), c.book);
    EXPECT_NE(source(), nullptr) << lines;
    // The right name alone does not show that the book was found, so the printed lines are
    // searched as well.
    EXPECT_EQ(lines.find("does not exist"), std::string::npos) << lines;
    maker->DRU_end_request();
  }
}

// Twelve values fill the 4 by 3 grid exactly. The maximum of 8 differs from the x length of 4, so
// the default could not pass for the key.
TEST_F(Point_Map_Test, GridKeysAndColourMapReachTheMap) {
  const std::string lines = serve(map_values(12) +
                                  "&grid_x_length=4&grid_y_length=3&grid_x_maximum=8&color_map_rgb_11=00ff00ff");
  HK_Point_Map_Source *map = source();
  ASSERT_NE(map, nullptr) << lines;
  EXPECT_EQ(map->get_HK_map_x_length(), 4u);
  EXPECT_EQ(map->get_HK_map_y_length(), 3u);
  EXPECT_EQ(map->get_HK_map_x_maximum(), 8);
  // The colours belong to the edit part, not to the source part that holds the values and the
  // grid.
  auto *edit = dynamic_cast<HK_Point_Map_Edit *>(maker->get_DRU_point_map()->edit_part);
  ASSERT_TRUE(edit && edit->get_HK_fill_gradient());
  const KOT_Component_Record first = edit->get_HK_fill_gradient()->get_HK_first_start_color();
  // The leading pairs of the colour are 00 and ff, read as fractions of 255: 0 and 1.
  EXPECT_EQ(first.component_1, 0.0);
  EXPECT_EQ(first.component_2, 1.0);
}

TEST_F(Point_Map_Test, AGridFarLargerThanItsValuesFallsBackToTheDefault) {
  const std::string lines = serve(map_values(4) + "&grid_x_length=100000&grid_y_length=100000");
  HK_Point_Map_Source *map = source();
  ASSERT_NE(map, nullptr) << lines;
  // The refused grid is replaced in both directions by the default for 4 values, whose root is 2.
  EXPECT_EQ(map->get_HK_map_x_length(), 2u);
  EXPECT_EQ(map->get_HK_map_y_length(), 2u);
  KOF_Widestring *shown = maker->get_DRU_error_page()->DRU_shown_text();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->KOF_utf8_value().find("The grid of 100000 by 100000 cells exceeds its 4 values"), std::string::npos);
  // A grid within the free cells stays as asked, with the missing cells empty.
  maker->DRU_end_request();
  // This asks for 40,000 cells with only 4 values, so having more cells than values is not in
  // itself a reason to refuse.
  serve(map_values(4) + "&grid_x_length=200&grid_y_length=200");
  ASSERT_NE(source(), nullptr);
  EXPECT_EQ(source()->get_HK_map_x_length(), 200u);
}

}  // namespace point_map_maker_test

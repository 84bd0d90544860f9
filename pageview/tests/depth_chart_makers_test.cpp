// The perspective chart makers on their installed books: the observer
// angles read from three numbers between white space (commas fail after
// the first), the view turned only when all three read, the default grid
// sides of surface and volume values, the 3-D points into the book's
// scatter, and a book without "DRU_graph" reported on the error page.
#include "dru_test_support.h"
#include "chart_books_support.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/graphs/hk_graph.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/dru_depth_chart_makers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace depth_chart_makers_test {

// Puts the process's shared user facility and default font cover back as they were. Whether a
// facility existed, and which cover was the default, is read when the scope is built. The
// destructor acts only if there was no facility then and there is one now, so one that was already
// there is left alone.
struct Perspective_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Perspective_Shared_Facility() {
    if (had) return;
    // The pointer is taken before the shared facility is forgotten, because it is still needed for
    // the release that comes last.
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// One fixture for the three makers: M is the maker class under test, and each test drives it
// through serve().
template <class M>
struct Perspective_Fixture : ::testing::Test {
  // Declared first so that it is built before the request and the maker and destroyed after them,
  // since members go in reverse order.
  Perspective_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<M> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    // A fatal failure here leaves maker null and skips the test body, but TearDown still runs,
    // hence its null check.
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<M *>((new M)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
  }
  void TearDown() override {
    if (maker) maker->DRU_end_request();
  }
  // Runs one whole request and returns its console text, standard output first. The previous
  // request is ended at the start, so a test may call this repeatedly on the same maker. The keys
  // must already be form escaped, with %20 for a space.
  std::string serve(const std::string &keys) {
    maker->DRU_end_request();
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The payloads carry no size, so it is set by hand, before the request is read and rendered.
    maker->set_DRU_image_width_height(640, 480);
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  // Follows graph, draw part and data mapping. A missing or differently typed link gives -9 for
  // each angle, which cannot pass for the 0.5, 1.2 and 0 that the scatter test expects.
  KOG_Angles3D data_angles() const {
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
    auto *mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
    return mapping ? mapping->get_RP_angles() : KOG_Angles3D{-9, -9, -9};
  }
};

using Perspective_Scatter_Test = Perspective_Fixture<DRU_Perspective_Scatter_Chart_Maker>;
using Perspective_Surface_Test = Perspective_Fixture<DRU_Perspective_Surface_Chart_Maker>;
using Perspective_Volume_Test = Perspective_Fixture<DRU_Perspective_Volume_Chart_Maker>;

TEST(Perspective_Angles, ThreeNumbersBetweenWhiteSpace) {
  struct Case {
    const char *text;
    uint8_t read;
    double phi, theta, psi;
  } cases[] = {{"0.5 1.2 0", 1, 0.5, 1.2, 0},
               {"  -1e-1\t2 3.5", 1, -0.1, 2, 3.5},
               {"0.5,1.2,0", 0, 0, 0, 0},
               {"0.5 1.2", 0, 0, 0, 0},
               {"", 0, 0, 0, 0},
               {"x 1 2", 0, 0, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ZQ_Ref<KOF_String> text(KOF_new_string(c.text));
    // 7 marks an untouched slot; no case holds that number.
    double angles[3] = {7, 7, 7};
    EXPECT_EQ(DRU_read_observer_angles(text.get(), angles), c.read);
    if (!c.read) {
      // Nothing is stored before the whole text is accepted: "0.5 1.2" starts with a good number,
      // yet the first slot still holds 7.
      EXPECT_EQ(angles[0], 7);
      continue;
    }
    EXPECT_DOUBLE_EQ(angles[0], c.phi);
    EXPECT_DOUBLE_EQ(angles[1], c.theta);
    EXPECT_DOUBLE_EQ(angles[2], c.psi);
  }
  // The side is the root of the value count: 3 * 3 * 3 = 27 for a volume, 10 * 10 = 100 for a
  // surface, and no values give side 0.
  EXPECT_EQ(DRU_perspective_cube_side(27), 3u);
  EXPECT_EQ(DRU_perspective_square_side(100), 10u);
  EXPECT_EQ(DRU_perspective_square_side(0), 0u);
}

TEST_F(Perspective_Scatter_Test, PointsFillTheBooksScatterAndTheAnglesTurnTheView) {
  const std::string lines = serve("data_values=1%202%203%204%205%206&observer_angles=0.5%201.2%200");
  ASSERT_NE(maker->get_DRU_graph(), nullptr) << lines;
  // The request names no template, so this is the maker's default book.
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), DRU_PERSPECTIVE_SCATTER_TEMPLATE);
  EXPECT_EQ(maker->get_DRU_has_observer_angles(), 1);
  const KOG_Angles3D angles = data_angles();
  EXPECT_DOUBLE_EQ(angles.phi, 0.5);
  EXPECT_DOUBLE_EQ(angles.theta, 1.2);
  EXPECT_DOUBLE_EQ(angles.psi, 0);
  KOT_Graphic_Master *data = maker->get_DRU_graphic_prototype();
  ASSERT_NE(data, nullptr);
  auto *source = dynamic_cast<RP_Scatter3D_Source *>(data->source_part);
  ASSERT_NE(source, nullptr);
  // Values are taken three to a point: 1 to 6 make (1, 2, 3) and (4, 5, 6).
  ASSERT_EQ(source->get_RP_points3d()->count, 2u);
  // Commas between the angles: the view keeps the book's angles.
  const KOG_Angles3D before = [&] {
    // The first request turned the view, so the book's own angles are read from a fresh request
    // that sends none.
    serve("data_values=1%202%203");
    return data_angles();
  }();
  serve("data_values=1%202%203&observer_angles=0.5,1.2,0");
  EXPECT_EQ(maker->get_DRU_has_observer_angles(), 0);
  const KOG_Angles3D after = data_angles();
  EXPECT_EQ(after.phi, before.phi);
  EXPECT_EQ(after.theta, before.theta);
}

TEST_F(Perspective_Scatter_Test, ABookWithoutTheGraphIsReported) {
  // The key replaces the default book with one that has no such graph.
  serve("primary_template_name=DRUT_Calendar_5&data_values=1%202%203");
  EXPECT_EQ(maker->get_DRU_graph(), nullptr);
  KOF_Widestring *shown = maker->get_DRU_error_page()->DRU_shown_text();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->KOF_utf8_value(), "DRU_graph is not in the template.");
}

TEST_F(Perspective_Surface_Test, AHundredValuesGiveAGridOfTen) {
  std::string values;
  // The separator goes before every value but the first, so the list has no blank at either end.
  for (int i = 0; i < 100; ++i) values += (i ? "%20" : "") + std::to_string(std::sin(i * 0.1));
  const std::string lines = serve("data_values=" + values);
  EXPECT_EQ(maker->get_DRU_z_values()->length, 100u);
  EXPECT_EQ(maker->get_DRU_grid_parser()->get_DRU_default_grid_length(), 10u);
  EXPECT_NE(maker->get_DRU_graphic_prototype(), nullptr) << lines;
}

TEST_F(Perspective_Volume_Test, TwentySevenValuesGiveAGridOfThree) {
  std::string values;
  for (int i = 0; i < 27; ++i) values += (i ? "%20" : "") + std::to_string((i % 5) / 5.0);
  const std::string lines = serve("data_values=" + values);
  EXPECT_EQ(maker->get_DRU_z_values()->length, 27u);
  EXPECT_EQ(maker->get_DRU_grid_parser()->get_DRU_default_grid_length(), 3u);
  EXPECT_NE(maker->get_DRU_graphic_prototype(), nullptr) << lines;
}

// A value count that fills its default cube draws its cells; one that
// does not (100 values: a grid of 5 by 5 by 5 needs 125) says why on the
// picture instead of leaving an empty box.
TEST_F(Perspective_Volume_Test, ValuesThatDoNotFillTheCubeSayWhy) {
  // 27 and 125 are exact cubes, 100 falls 25 short of 125, and 130 has five values to spare and is
  // still drawn.
  struct Case {
    uint32_t count, side;
    const char *reason;  // nil: drawn, no reason
  } cases[] = {
      {27, 3, nullptr},
      {125, 5, nullptr},
      {100, 5, "The grid of 5 by 5 by 5 cells needs 125 values; the request gives 100."},
      {130, 5, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    std::string values;
    for (uint32_t i = 0; i < c.count; ++i) values += (i ? "%20" : "") + std::to_string((i % 7) / 7.0);
    const std::string lines = serve("title=Cells&data_values=" + values);
    // The side is the nearest whole number to the cube root: 100 gives about 4.64 and 130 about
    // 5.07, and both become 5.
    EXPECT_EQ(maker->get_DRU_grid_parser()->get_DRU_default_grid_length(), c.side);
    ASSERT_NE(maker->get_DRU_graphic_prototype(), nullptr) << lines;
    KOF_Widestring *shown = maker->get_DRU_error_page()->DRU_shown_text();
    // The shown text may be null when there is nothing to report; an empty string keeps the
    // searches below valid.
    const std::string said = shown ? shown->KOF_utf8_value() : std::string();
    auto *source = dynamic_cast<RP_Volume3D_Source *>(maker->get_DRU_graphic_prototype()->source_part);
    ASSERT_NE(source, nullptr);
    const KOG_Box3D cubes = source->point_bounds;  // the cells' cubes
    // The reason stands alone: the empty box is not drawn, and the
    // reason's lines start below the title.
    KOT_Graphic_Master *graph = maker->get_DRU_graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->draw_part->get_KOT_does_draw(), c.reason ? 0 : 1);
    // Compares two truth values, so the inset must exceed 20 when a reason is expected and must
    // not when none is.
    EXPECT_EQ(maker->get_DRU_error_page()->get_DRU_top_inset() > 20, c.reason != nullptr);
    if (c.reason) {
      EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    } else {
      // Searches for wording that does not depend on the numbers, so a grid message for another
      // side or count would fail too.
      EXPECT_EQ(said.find("cells needs"), std::string::npos) << said;
      // The cells must span a real width; empty bounds would give no extent in x.
      EXPECT_GT(cubes.second.x - cubes.first.x, 0.5);
    }
  }
}

}  // namespace depth_chart_makers_test

// The attribution graph maker on its installed book: the sample's fund
// return points, comparable-return ranges and allocation bars placed in
// their period slots, the values alike in every request, and a book
// without the comparable-return group reporting that one graphic alone.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "chart_books_support.h"

#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_shape.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/dru_attribution_graph_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <string>

namespace attribution_maker_test {

// Records at construction whether a shared user facility was already there. If it was, the
// destructor leaves everything alone; if not, whatever facility came into being during the test is
// forgotten, the earlier default font cover is put back and the facility is released, so the next
// test starts from the same state.
struct Attribution_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Attribution_Shared_Facility() {
    if (had) return;
    // Fetched before the forget call below, because the pointer is still needed for the release at
    // the end.
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // The shared slot is emptied before the release, so the getter cannot hand out an object that
    // is being let go.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

struct Attribution_Maker_Test : ::testing::Test {
  // Has to stay the first member: it looks for the facility before the request and maker exist,
  // and, as members are destroyed in reverse order, cleans up after both are gone.
  Attribution_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Attribution_Graph_Maker> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Attribution_Graph_Maker *>(
        (new DRU_Attribution_Graph_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
  }
  void TearDown() override {
    // The maker can still be null here, since googletest runs TearDown even when the assertion in
    // SetUp has failed before the maker was made.
    if (maker) maker->DRU_end_request();
  }
  // Runs one whole request on the shared maker: ends the previous one, feeds the keys in, sets the
  // size, reads and renders. The text written to both output streams while reading and rendering
  // is returned, mostly to explain a failed assertion.
  std::string serve(const std::string &keys) {
    maker->DRU_end_request();
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->set_DRU_image_width_height(640, 480);
    maker->DRU_read_request();
    maker->DRU_render();
    // Each call ends the capture of its own stream, so the joined text is the same whichever
    // operand is evaluated first.
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  // Gives an empty rectangle for a null graphic or one whose source is not a shape, so a missing
  // graphic shows up as failed comparisons and not as a crash.
  static KOT_Rectangle frame_of(KOT_Graphic_Master *graphic) {
    auto *source = graphic ? dynamic_cast<HK_Shape_Source *>(graphic->source_part) : nullptr;
    return source ? source->get_HK_shape_rect() : KOT_Rectangle{};
  }
  // Null for a null graphic, a graphic without a list, or an index past the end. Calls can
  // therefore be nested with each other and with frame_of without checks between them.
  static KOT_Graphic_Master *child(KOT_Graphic_Master *graphic, uint32_t index) {
    HK_Graphic_List *list = graphic ? HK_graphic_list_of(graphic->source_part) : nullptr;
    return list && index < list->get_HK_graphic_count() ? list->HK_graphic_at_index(index) : nullptr;
  }
};

TEST_F(Attribution_Maker_Test, TheSampleIsPlacedInThePeriodSlots) {
  const std::string lines = serve("");
  ASSERT_NE(maker->get_DRU_graph(), nullptr) << lines;
  EXPECT_EQ(maker->get_DRU_error_page()->DRU_shown_text(), nullptr);
  // Eleven fund-return points at x 0.2 … 10.2, y 70, 92, … 290.
  KOT_Graphic_Master *line = maker->get_DRU_fund_return_graphic();
  ASSERT_NE(line, nullptr);
  KOG_Point_Array *points = static_cast<HK_Polygon_Source *>(line->source_part)->get_HK_points();
  // Stops the test here if the count differs, because the loop below indexes eleven points.
  ASSERT_EQ(points->count, 11u);
  for (uint32_t i = 0; i < 11; ++i) {
    // x needs a tolerance since 0.2 has no exact binary form; y is a whole number and is compared
    // exactly, ending at 70 + 22 * 10 = 290.
    EXPECT_NEAR(points->KOG_point_element_at_index(i).x, i + 0.2, 1e-9);
    EXPECT_EQ(points->KOG_point_element_at_index(i).y, 70.0 + 22 * i);
  }
  // The first period's ranges run 15–35–45–55–70 at x 0.1 to 0.3.
  KOT_Graphic_Master *first_period = child(maker->get_DRU_comparable_return_graphic(), 0);
  // Five bounds make four stacked ranges: range k runs from bounds[k] to bounds[k + 1], so range 1
  // covers 35 to 45 and touches both neighbours.
  const double bounds[5] = {15, 35, 45, 55, 70};
  for (uint32_t k = 0; k < 4; ++k) {
    const KOT_Rectangle frame = frame_of(child(first_period, k));
    EXPECT_NEAR(frame.minimum.x, 0.1, 1e-9) << k;
    EXPECT_NEAR(frame.maximum.x, 0.3, 1e-9) << k;
    EXPECT_EQ(frame.minimum.y, bounds[k]) << k;
    EXPECT_EQ(frame.maximum.y, bounds[k + 1]) << k;
  }
  // Allocation bars from 0: the fund's 10, 13, … 37 at i + 0.7, the
  // comparables' 10, 14, … 46 at i + 0.5.
  for (uint32_t i = 0; i < 10; ++i) {
    // For the last slot, i = 9, the fund's bar starts at x 9.7 and reaches 10 + 27 = 37; the
    // comparables' bar starts at 9.5 and reaches 10 + 36 = 46.
    const KOT_Rectangle fund = frame_of(child(maker->get_DRU_fund_allocation_graphic(), i));
    EXPECT_NEAR(fund.minimum.x, i + 0.7, 1e-9);
    EXPECT_EQ(fund.minimum.y, 0);
    EXPECT_EQ(fund.maximum.y, 10.0 + 3 * i);
    const KOT_Rectangle comparable = frame_of(child(maker->get_DRU_comparable_allocation_graphic(), i));
    EXPECT_NEAR(comparable.minimum.x, i + 0.5, 1e-9);
    EXPECT_EQ(comparable.maximum.y, 10.0 + 4 * i);
  }
  // Keys change nothing; a second request has the same values.
  serve("title=Other&data_values=1%202");
  ASSERT_EQ(maker->get_DRU_fund_returns()->length, 11u);
  // Same value as the y of the last point above, although this request sent its own data_values.
  EXPECT_EQ(maker->get_DRU_fund_returns()->elements[10], 290.0);
  // 55 is 5 times 11: the five bounds seen in the first period, for as many periods as there are
  // fund returns.
  EXPECT_EQ(maker->get_DRU_comparable_return_bands()->length, 55u);
}

TEST_F(Attribution_Maker_Test, ABookWithoutTheComparableReturnReportsOnlyIt) {
  // The line graph book has a "DRU_graph" but none of the four graphics.
  serve("primary_template_name=DRUT_Line_Graph");
  KOF_Widestring *shown = maker->get_DRU_error_page()->DRU_shown_text();
  ASSERT_NE(shown, nullptr);
  // Compares the whole text, so a further message about one of the other three graphics would fail
  // the test.
  EXPECT_EQ(shown->KOF_utf8_value(), "Comparable return graphic not found.");
}

// Needs no chart books and no fixture, as nothing is rendered: the name finds no maker until it is
// registered with a class name, and afterwards the lookup yields an instance of that class.
TEST(Attribution_Maker, ServesOnlyWhenRegisteredByName) {
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
  ZQ_Ref<KOF_String> name(KOF_new_string("attribution"));
  ZQ_Ref<KOF_String> class_name(KOF_new_string("DRU_Attribution_Graph_Maker"));
  EXPECT_EQ(request->DRU_maker_named(name.get()), nullptr);
  // Any result from zero up counts as a successful registration.
  EXPECT_GE(request->DRU_register_maker_named_class_name(name.get(), class_name.get()), 0);
  ZQ_Root *made = request->DRU_maker_named(name.get());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->KOF_is_kind_of_class(DRU_Attribution_Graph_Maker::KOF_class_record()));
}

}  // namespace attribution_maker_test

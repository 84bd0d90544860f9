// The text and button makers: the font size of component s + 2 (4 to 64, 12 without
// digits), the text of s + 3 decoded from UTF-8 in a label centred on the
// image, no label for an empty text.
#include "dru_test_support.h"

#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_shape.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_text_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include "engine/kinds/hk_frame_geometry_adapter.h"

#include <gtest/gtest.h>

#include <string>

namespace text_image_maker_test {

// The maker is initialised with the request, so the request is declared before it and outlives it.
struct Text_Maker_Test : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Text_Image_Maker> maker{
      static_cast<DRU_Text_Image_Maker *>((new DRU_Text_Image_Maker)->init_DRU_with_request(request.get()))};

  // Also runs after tests that have ended their request themselves, so DRU_end_request has to bear
  // being called twice.
  void TearDown() override { maker->DRU_end_request(); }
  // Takes the form with components separated by "&" and carries it through parsing, sizing,
  // reading and rendering. Printed output is captured and dropped; a capture has to be closed
  // before the next one starts, so each call closes both. The request is left open for the checks.
  void serve(const std::string &text) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(text));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    maker->set_DRU_image_width_height(300, 120);
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
  }
};

// Sizes outside the range go to the nearer end, 1 to 4 and 200 to 64, while "big" has no digits
// and falls back to 12.
TEST_F(Text_Maker_Test, TheSizeComponentIsClampedAndTheTextCentred) {
  struct Case {
    const char *size;
    float expected;
  } cases[] = {{"18", 18}, {"1", 4}, {"200", 64}, {"big", 12}, {"5", 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    // After the image size come a, b, the font size and the text, so a is component s. The escapes
    // %C3%BC and %C3%9F are two UTF-8 characters of two bytes each.
    serve(std::string("1&d&text&1&300,120&a&b&") + c.size + "&Gr%C3%BC%C3%9Fe");
    EXPECT_EQ(maker->get_DRU_font_size(), c.expected);
    // The literal is split before the e because a hex escape takes in all the hex digits that
    // follow; written together, \x9Fe would be read as one escape.
    EXPECT_EQ(maker->get_DRU_text()->KOF_utf8_value(), "Gr\xC3\xBC\xC3\x9F" "e");
    KOT_Graphic_Master *label = maker->get_DRU_label_graphic();
    ASSERT_NE(label, nullptr);
    auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "Gr\xC3\xBC\xC3\x9F" "e");
    const KOT_Rectangle frame = source->get_HK_shape_rect();
    // Half of 300 by 120 is 150 and 60. The tolerance of one unit allows for rounding when the
    // text is measured.
    EXPECT_NEAR((frame.minimum.x + frame.maximum.x) / 2, 150, 1.0);
    EXPECT_NEAR((frame.minimum.y + frame.maximum.y) / 2, 60, 1.0);
    // The adapter must hold the label of this round; one left from the round before would be a
    // different graphic.
    EXPECT_EQ(maker->get_DRU_frame_adapter()->graphic, label);
    maker->DRU_end_request();
  }
}

TEST_F(Text_Maker_Test, WithoutTextThereIsNoLabel) {
  // The request stops at the size component, so there is no text to read; the image still gets its
  // view.
  serve("1&d&text&1&300,120&a&b&18");
  EXPECT_EQ(maker->get_DRU_label_graphic(), nullptr);
  EXPECT_NE(maker->get_DRU_view(), nullptr);
}

// Here the size is component s and the text s + 1, with no two components before them as in the
// text maker. An empty size and "x" both fall back to 12, and 2 and 100 go to the ends of the
// range, 4 and 64.
TEST(Button_Maker, SizeAndTextComeFirstAndTheLabelIsCentred) {
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
  ZQ_Ref<DRU_Button_Image_Maker> maker(
      static_cast<DRU_Button_Image_Maker *>((new DRU_Button_Image_Maker)->init_DRU_with_request(request.get())));
  struct Case {
    const char *size;
    float expected;
  } cases[] = {{"30", 30}, {"2", 4}, {"100", 64}, {"", 12}, {"x", 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    ZQ_Ref<KOF_Bytes> bytes(test_payload(std::string("1&d&button&1&200,100&") + c.size + "&Go"));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    maker->set_DRU_image_width_height(200, 100);
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(maker->get_DRU_font_size(), c.expected);
    KOT_Graphic_Master *label = maker->get_DRU_label_graphic();
    ASSERT_NE(label, nullptr);
    const KOT_Rectangle frame = static_cast<HK_Label_Source *>(label->source_part)->get_HK_shape_rect();
    // The image is 200 by 100, so the centre lies at 100 and 50.
    EXPECT_NEAR((frame.minimum.x + frame.maximum.x) / 2, 100, 1.0);
    EXPECT_NEAR((frame.minimum.y + frame.maximum.y) / 2, 50, 1.0);
    // There is no fixture to do this, so each round ends its own request before the maker is used
    // again.
    maker->DRU_end_request();
  }
}

}  // namespace text_image_maker_test

#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "toolkit/kit/kot_color_value.h"

namespace text_image_maker_test {

struct Marker_Maker_Test : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Marker_Image_Maker> maker{
      static_cast<DRU_Marker_Image_Maker *>((new DRU_Marker_Image_Maker)->init_DRU_with_request(request.get()))};

  void TearDown() override { maker->DRU_end_request(); }
  // The image size comes as arguments because the tests use markers of different sizes; a request
  // text that names a size has to agree with them.
  void serve(const std::string &text, float width, float height) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(text));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    maker->set_DRU_image_width_height(width, height);
    // A value the marker is expected to override: the test asks for DRU_MARKER_EXPIRATION in the
    // reply, not 60.
    maker->set_DRU_image_expiration(60);
    maker->DRU_read_request();
    maker->DRU_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
  }
  // Needs a graphic with a draw part and attributes, as nothing is checked here. The colour is
  // borrowed from the graphic, so fetch it again after a new request.
  KOT_Color_Value *fill_of(KOT_Graphic_Master *graphic) {
    return static_cast<HK_Graphic_Draw *>(graphic->draw_part)->attributes->fill_color;
  }
};

TEST_F(Marker_Maker_Test, ASquareInTheMastersColourAtItsOwnSizeForADay) {
  // The index counts from 0, so graphic_index=2 stands for the third built-in colour. No marker
  // type is given, and the result is a square.
  serve("graphic_index=2&master=line&dru_version=1&image_maker=marker&image_width=10&image_height=10", 10, 10);
  EXPECT_EQ(maker->get_DRU_image_width(), 10.f);
  EXPECT_EQ(maker->get_DRU_image_height(), 10.f);
  EXPECT_EQ(maker->get_DRU_reply_expiration(), DRU_MARKER_EXPIRATION);
  EXPECT_EQ(maker->get_DRU_marker_type(), uint32_t(DRU_MARKER_SQUARE));
  KOT_Graphic_Master *marker = maker->get_DRU_marker_graphic();
  ASSERT_NE(dynamic_cast<HK_Rectangle *>(marker), nullptr);
  ZQ_Ref<KOT_Color_Value> third(DRU_new_color_from_packed(DRU_BUILT_IN_COLORS[2]));
  EXPECT_FLOAT_EQ(fill_of(marker)->get_KOT_red(), third->get_KOT_red());
  EXPECT_FLOAT_EQ(fill_of(marker)->get_KOT_green(), third->get_KOT_green());
  // A fill colour wins over the named master.
  maker->DRU_end_request();
  // Both a master and a fill colour are given. The colour 00ff00 must come out as green 1 and red
  // 0, and no master maker may be made at all.
  serve("graphic_index=2&master=line&fill_color=00ff00&marker_type=1&dru_version=1&image_maker=marker", 20, 20);
  // Fetched again, because the pointer from before belongs to the request that has ended.
  marker = maker->get_DRU_marker_graphic();
  ASSERT_NE(dynamic_cast<HK_Circle *>(marker), nullptr);
  EXPECT_EQ(maker->get_DRU_master_maker(), nullptr);
  EXPECT_FLOAT_EQ(fill_of(marker)->get_KOT_green(), 1.0f);
  EXPECT_FLOAT_EQ(fill_of(marker)->get_KOT_red(), 0.0f);
}

TEST_F(Marker_Maker_Test, ANumberMarkerShowsTheIndexPlusOne) {
  // The two components after the image size are the index, 4, and the marker type, 3, which draws
  // a number. The index counts from 0 and the label from 1, hence the text "5".
  serve("1&d&marker&1&20,20&4&3", 20, 20);
  EXPECT_EQ(maker->get_DRU_graphic_index(), 4u);
  KOT_Graphic_Master *label = maker->get_DRU_marker_graphic();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value(), "5");
  maker->DRU_end_request();
  serve("1&d&marker&1&20,20&0&9", 20, 20);  // a type above 3 is a circle
  EXPECT_EQ(maker->get_DRU_marker_type(), uint32_t(DRU_MARKER_CIRCLE));
}

}  // namespace text_image_maker_test

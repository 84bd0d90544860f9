// The pie chart maker on its installed books: the format names and the
// listing flags they set, the labelled book by labels or format, the fill
// colour, the insets measured at template load and the pie frame they
// give, the title into its label and no report for an empty title.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "chart_books_support.h"

#include "engine/charts/hk_chart_listing_support.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/kinds/hk_label.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_pie_chart_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pie_chart_maker_test {

// The slices of the pie's group: their circle sources, and the texts of
// the labels after them.
struct Pie_Slice {
  // Both pointers are borrowed from the group's children, so a Pie_Slice is good only while that
  // group is alive.
  HK_Circle_Source *source;
  // Null when the child has no HK_Graphic_Draw, no attributes or no fill colour, so test it before
  // reading the components.
  const KOT_Color_Record *fill;
};

// Walks the group's direct children and keeps those whose source part is a circle, in child order,
// so the tests can pair slice i with value i. Labels and other children are skipped, and a null
// group or one without a graphic list gives an empty vector.
std::vector<Pie_Slice> pie_slices_of(KOT_Graphic_Master *group) {
  std::vector<Pie_Slice> out;
  HK_Graphic_List *children = group ? HK_graphic_list_of(group->source_part) : nullptr;
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
    auto *source = child ? dynamic_cast<HK_Circle_Source *>(child->source_part) : nullptr;
    if (!source) continue;
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(child->draw_part);
    const KOT_Color_Record *fill =
        draw && draw->attributes && draw->attributes->fill_color ? &draw->attributes->fill_color->color : nullptr;
    out.push_back({source, fill});
  }
  return out;
}

// The same walk for label children. Texts come back in child order, which lets a whole vector be
// compared with the expected labels.
std::vector<std::string> pie_label_texts_of(KOT_Graphic_Master *group) {
  std::vector<std::string> out;
  HK_Graphic_List *children = group ? HK_graphic_list_of(group->source_part) : nullptr;
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
    if (child && dynamic_cast<HK_Label_Source *>(child->source_part)) out.push_back(HK_chart_label_utf8(child));
  }
  return out;
}


// Leaves the process-wide facility as it was found. If one existed at construction the destructor
// does nothing; if one appeared during the test, it is forgotten as the shared one, the default
// font cover saved at construction is put back, and the facility is released.
struct Pie_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Pie_Shared_Facility() {
    if (had) return;
    // Fetched before the forget call below, because the pointer is still needed for the release at
    // the end.
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

struct Pie_Chart_Test : ::testing::Test {
  // Declared first on purpose: members are built in order and destroyed in reverse, so the state
  // is recorded before the request and maker exist and restored after both are gone.
  Pie_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Pie_Chart_Image_Maker> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    // A fatal failure here leaves SetUp before the maker is made; gtest then skips the test body
    // but still runs TearDown, hence the null test there.
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<DRU_Pie_Chart_Image_Maker *>(
        (new DRU_Pie_Chart_Image_Maker)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
  }
  // Several tests end their last request themselves, so DRU_end_request has to accept a second
  // call with no new request in between.
  void TearDown() override {
    if (maker) maker->DRU_end_request();
  }
  // Runs one request through the maker and returns what it printed, stdout first and then stderr,
  // for use in failure messages. The input must be in the request, and the format set, before
  // DRU_read_request. Tests that serve twice call DRU_end_request in between. In the keys, "%20"
  // is an encoded space, so "1%202%203" is the three values 1, 2 and 3.
  std::string serve(const std::string &keys, uint32_t format = 0) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->set_DRU_chart_format_type(format);
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  std::string book() const { return std::string(KOF_view(maker->get_DRU_template_name())); }
};

TEST_F(Pie_Chart_Test, FormatTypesSetTheListingFlags) {
  KOF_String_List *formats = maker->get_DRU_color_table_names();
  ASSERT_EQ(formats->length, 5u);
  EXPECT_EQ(KOF_view(formats->elements[3]), "extruded-exploded");
  // The format is an index into the five names: 3 is "extruded-exploded" and sets both flags.
  // Index 4 is valid but sets none of the three, and 9, past the end, behaves like 0.
  struct Case {
    uint32_t format;
    uint8_t shown, extruded, exploded;
    const char *book;
  } cases[] = {{0, 0, 0, 0, "DRUT_Pie_Chart"},
               {1, 1, 0, 0, "DRUT_Custom_Label_Pie_Chart"},
               {2, 0, 1, 0, "DRUT_Pie_Chart"},
               {3, 0, 1, 1, "DRUT_Pie_Chart"},
               {4, 0, 0, 0, "DRUT_Pie_Chart"},
               {9, 0, 0, 0, "DRUT_Pie_Chart"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    const std::string lines = serve("data_values=1%202%203", c.format);
    ASSERT_NE(maker->get_DRU_graph(), nullptr) << lines;
    EXPECT_EQ(book(), c.book);
    EXPECT_EQ(maker->get_DRU_pie_labels_shown(), c.shown);
    EXPECT_EQ(maker->get_DRU_pie_extruded(), c.extruded);
    EXPECT_EQ(maker->get_DRU_pie_exploded(), c.exploded);
    EXPECT_EQ(maker->get_DRU_values()->length, 3u);
    maker->DRU_end_request();
  }
  // Labels with format "none": the labelled book, the labels not shown.
  serve("data_values=1%202&label_1=a&label_2=b", 0);
  // The book and the shown flag are decided apart: label keys alone select the labelled book,
  // while the flag follows the format.
  EXPECT_EQ(book(), "DRUT_Custom_Label_Pie_Chart");
  EXPECT_TRUE(maker->get_DRU_has_labels());
  EXPECT_EQ(maker->get_DRU_pie_labels_shown(), 0);
}

TEST_F(Pie_Chart_Test, FillColourPaintsEverySlice) {
  serve("data_values=1%202&fill_color=00ff00");
  EXPECT_TRUE(maker->get_DRU_has_fill_color());
  // The six digits 00ff00 gain a leading ff byte for full opacity, giving ff00ff00.
  EXPECT_EQ(maker->get_DRU_fill_color(), 0xff00ff00u);
  maker->DRU_end_request();
  // The same maker serves again without the key, so a colour kept from the previous request would
  // show up here.
  serve("data_values=1%202");
  EXPECT_FALSE(maker->get_DRU_has_fill_color());
  EXPECT_EQ(maker->get_DRU_fill_color(), DRU_PIE_DEFAULT_FILL_COLOR);
}

TEST_F(Pie_Chart_Test, InsetsMeasuredAtLoadKeepThePieMargins) {
  const std::string lines = serve("data_values=1%202");
  ASSERT_NE(maker->get_DRU_graph(), nullptr) << lines;
  // A copy by value, so replacing the maker's insets below doesn't alter the measured figures.
  const DRU_Frame_Insets measured = maker->get_DRU_frame_insets();
  EXPECT_EQ(measured.left, 60);
  EXPECT_EQ(measured.bottom, 50);
  EXPECT_EQ(measured.right, 30);
  EXPECT_EQ(measured.top, 30);
  maker->set_DRU_frame_insets(DRU_Frame_Insets{40, 30, 40, 30});
  // The insets are taken off each side of the 800 by 600 rectangle: x runs from 40 to 800 - 40 =
  // 760, y from 30 to 600 - 30 = 570.
  const KOT_Rectangle frame = maker->DRU_pie_frame_in(KOT_Rectangle{{0, 0}, {800, 600}});
  EXPECT_EQ(frame.minimum.x, 40);
  EXPECT_EQ(frame.minimum.y, 30);
  EXPECT_EQ(frame.maximum.x, 760);
  EXPECT_EQ(frame.maximum.y, 570);
}

TEST_F(Pie_Chart_Test, TheTitleGoesToItsLabelAndAnEmptyTitleReportsNothing) {
  serve("data_values=1%202");
  // With no title key the error page must hold no text at all.
  EXPECT_EQ(maker->get_DRU_error_page()->DRU_shown_text(), nullptr);
  maker->DRU_end_request();
  serve("title=Shares&data_values=1%202");
  KOT_Graphic_Master *label = maker->get_DRU_main_title_label();
  ASSERT_NE(label, nullptr);
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_TRUE(source && source->get_HK_text());
  EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "Shares");
}

TEST_F(Pie_Chart_Test, SlicesOfTheListing) {
  ASSERT_NE(KOF_class_from_name("HK_Pie_Chart_Listing"), nullptr);
  const std::string lines = serve("data_values=1%202%203&fill_color=00ff00");
  auto *listing = dynamic_cast<HK_Pie_Chart_Listing *>(maker->get_DRU_pie_listing());
  ASSERT_NE(listing, nullptr);
  // The listing's master is the graph itself, which is why slices and labels are looked for among
  // the graph's children.
  EXPECT_EQ(listing->get_KOT_master(), maker->get_DRU_graph());
  // One slice a value, each its share of the turn, in one square.
  const std::vector<Pie_Slice> slices = pie_slices_of(maker->get_DRU_graph());
  ASSERT_EQ(slices.size(), 3u) << lines;
  const double turn = 6.283185307179586;
  const KOT_Rectangle square = slices[0].source->get_HK_shape_rect();
  // Rules out an empty rectangle, which would pass the equal-sides check below.
  EXPECT_GT(square.maximum.x - square.minimum.x, 0);
  EXPECT_DOUBLE_EQ(square.maximum.x - square.minimum.x, square.maximum.y - square.minimum.y);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    HK_Circle_Source *slice = slices[i].source;
    // The values add up to 6, so slice i sweeps (i + 1) / 6 of the turn: a sixth, a third and a
    // half. Only the sweep is compared, not where a slice starts.
    EXPECT_NEAR(slice->get_HK_end_angle() - slice->get_HK_start_angle(), turn * (i + 1) / 6, 1e-12);
    EXPECT_EQ(slice->get_HK_shape_rect().minimum.x, square.minimum.x);
    EXPECT_EQ(slice->get_HK_shape_rect().maximum.y, square.maximum.y);
    // "fill_color" 00ff00: every slice opaque green.
    const KOT_Color_Record *fill = slices[i].fill;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->component_1, 0.0f);
    EXPECT_EQ(fill->component_2, 1.0f);
    EXPECT_EQ(fill->component_3, 0.0f);
    EXPECT_EQ(fill->component_4, 1.0f);
  }
  // Format 0 without label keys adds no label children.
  EXPECT_TRUE(pie_label_texts_of(maker->get_DRU_graph()).empty());
}

TEST_F(Pie_Chart_Test, FormatAndLabelsReachTheListing) {
  // Format 1 without label keys uses the values themselves as texts. In the last case format 0
  // still yields labels because the keys supply them, and two labels for three values give two
  // texts, with no filler for the third slice.
  struct Case {
    const char *keys;
    uint32_t format;
    uint8_t extruded, separated;
    std::vector<std::string> labels;
  } cases[] = {
      {"data_values=1%202%203", 0, 0, 0, {}},
      {"data_values=1%202%203", 1, 0, 0, {"1", "2", "3"}},
      {"data_values=1%202%203", 2, 1, 0, {}},
      {"data_values=1%202%203", 3, 1, 1, {}},
      {"data_values=1%202%203&label_1=North&label_2=South", 0, 0, 0, {"North", "South"}},
  };
  for (const Case &c : cases) {
    // The first four cases share their keys, so the format is needed to tell them apart in a
    // failure.
    SCOPED_TRACE(std::string(c.keys) + " format " + std::to_string(c.format));
    const std::string lines = serve(c.keys, c.format);
    auto *listing = dynamic_cast<HK_Pie_Chart_Listing *>(maker->get_DRU_pie_listing());
    ASSERT_NE(listing, nullptr) << lines;
    EXPECT_EQ(listing->get_HK_is_extruded(), c.extruded);
    EXPECT_EQ(listing->get_HK_separates_wedges(), c.separated);
    // Stays 0 in format 3 too, where the wedges are separated.
    EXPECT_EQ(listing->get_HK_offsets_maximum(), 0);
    EXPECT_EQ(pie_slices_of(maker->get_DRU_graph()).size(), 3u) << lines;
    EXPECT_EQ(pie_label_texts_of(maker->get_DRU_graph()), c.labels);
    maker->DRU_end_request();
  }
}

}  // namespace pie_chart_maker_test

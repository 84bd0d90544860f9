// The bar and column chart makers on their installed books: the book by
// the label keys, the category axis scaled one tick a category (or left to
// the automatic mode), label texts as tick labels, the per-bar colour keys
// over the fill colour, the format names, and the column chart's x axis.
// The bars themselves are made by the engine's bar chart listing inside the
// template's group: their boxes and colours are checked there.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "chart_books_support.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/graphs/hk_graph.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_bar_chart_maker.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bar_chart_maker_test {

// Keeps the process-wide toolkit state level between tests. Only a facility that appeared after
// this object was built is taken down by the destructor; one that existed earlier is left
// untouched together with the current font cover.
struct Bar_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Bar_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    // Forgetting comes before the release below, so that the shared slot does not go on naming an
    // object this code has given up.
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

// Builds one request key holding count consecutive whole numbers from base, separated by an
// encoded space: bar_series("data_2", 3, 4) gives "data_2=4%205%206". Callers join several of
// these with "&".
std::string bar_series(const char *key, int count, int base = 1) {
  std::string text = std::string(key) + "=";
  for (int i = 0; i < count; ++i) text += (i ? "%20" : "") + std::to_string(base + i);
  return text;
}

// A bar of the group: its box and its fill colour (red, green, blue, alpha).
struct Drawn_Bar {
  KOT_Rectangle box;
  // Stays at -1 in all four places when the bar has no readable fill colour.
  float rgba[4];
};

// Collects the rectangles among the group's direct children in list order, which the tests rely on
// when they index bars by series and value. A null group, or one without a list, gives an empty
// vector, so the size assertion fails first.
std::vector<Drawn_Bar> drawn_bars_of(KOT_Graphic_Master *group) {
  std::vector<Drawn_Bar> out;
  HK_Graphic_List *children = group ? HK_graphic_list_of(group->source_part) : nullptr;
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
    auto *source = child ? dynamic_cast<HK_Rectangle_Source *>(child->source_part) : nullptr;
    // Children of other kinds are passed over, so the resulting count is a count of bars.
    if (!source) continue;
    // The -1 start values lie outside the range of colour components: a bar without a fill fails
    // the colour checks instead of passing for black or transparent.
    Drawn_Bar bar{source->get_HK_shape_rect(), {-1, -1, -1, -1}};
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(child->draw_part);
    if (draw && draw->attributes && draw->attributes->fill_color) {
      const KOT_Color_Record &c = draw->attributes->fill_color->color;
      bar.rgba[0] = c.component_1, bar.rgba[1] = c.component_2, bar.rgba[2] = c.component_3, bar.rgba[3] = c.component_4;
    }
    out.push_back(bar);
  }
  return out;
}

// An axis's scaling mode and its range and ticks. Both scale_of and the table of cases fill it by
// position, so the order of the fields must not change without changing them too.
struct Axis_Scale {
  uint32_t mode;
  double minimum, maximum, first, last, increment;
};

// One fixture for both makers: M is the bar or the column maker, and the tests differ mainly in
// which axis they ask for. Unlike a single-request helper, serve does not end the request before
// it, so a test that serves twice calls DRU_end_request in between.
template <class M>
struct Bar_Maker_Fixture : ::testing::Test {
  // First member on purpose: built before the request and maker, destroyed after them, so the
  // facility outlives its users.
  Bar_Shared_Facility facility_scope;
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<M> maker;

  void SetUp() override {
    const std::string shared = dru_test_chart_books_configuration();
    ASSERT_FALSE(shared.empty());
    maker.reset(static_cast<M *>((new M)->init_DRU_with_request(request.get())));
    ZQ_Ref<KOF_String> folder(KOF_new_string(shared));
    maker->set_DRU_configuration_folder(folder.get());
    // Set once for the whole test; serve leaves the size alone.
    maker->set_DRU_image_width_height(640, 480);
  }
  void TearDown() override {
    // Guards against a SetUp that stopped at its assertion and left the maker unset.
    if (maker) maker->DRU_end_request();
  }
  std::string serve(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  std::string book() const { return std::string(KOF_view(maker->get_DRU_template_name())); }
  // The category axis is y for horizontal bars, so bar tests pass false, and x for columns, so
  // column tests pass true. Null when the graph is missing or is not a single-coordinate graph.
  KOT_Graphic_Master *axis(bool x) {
    auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph());
    return graph ? (x ? graph->get_HK_x_axis() : graph->get_HK_y_axis()) : nullptr;
  }
  // Joins two parts of the axis graphic: the mode comes from the autoscaler held by its draw part,
  // the range and ticks from its source part.
  Axis_Scale scale_of(KOT_Graphic_Master *shown) {
    HK_Axis_Draw *draw = HK_axis_draw_of(shown);
    HK_Axis_Source *source = HK_axis_source_of(shown);
    // Mode 99 stands for an axis that could not be read; it differs from the mode 0 expected for a
    // fixed scale, so the comparison fails without a null access.
    if (!draw || !source || !draw->get_HK_axis_autoscaler()) return {99, 0, 0, 0, 0, 0};
    return {draw->get_HK_axis_autoscaler()->get_HK_autoscale_mode(), source->get_HK_axis_minimum(),
            source->get_HK_axis_maximum(), source->get_HK_first_tick(), source->get_HK_last_tick(),
            source->get_HK_tick_increment()};
  }
  // Returns the tick labels as UTF-8 text, but only when the formatter takes them from a text
  // list. With ordinary number labels the result is empty, which is how a test can tell that no
  // label keys took effect.
  std::vector<std::string> tick_texts(KOT_Graphic_Master *shown) {
    std::vector<std::string> out;
    HK_Axis_Draw *draw = HK_axis_draw_of(shown);
    auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
    if (!formatter || formatter->get_HK_label_map_type() != HK_LABEL_MAP_TEXT_LIST) return out;
    KOF_Widestring_List *texts = formatter->get_HK_tick_label_texts();
    for (uint32_t i = 0; texts && i < texts->length; ++i) out.push_back(texts->elements[i]->KOF_utf8_value());
    return out;
  }
};

using Bar_Chart_Test = Bar_Maker_Fixture<DRU_Bar_Chart_Maker>;
using Column_Chart_Test = Bar_Maker_Fixture<DRU_Column_Chart_Maker>;

TEST_F(Bar_Chart_Test, TheCategoryAxisHasATickPerCategoryOrScalesItself) {
  // For n categories the expected axis runs from 0 to n + 1 with ticks 1 to n, leaving room at
  // both ends. A single series makes a category of each value, so four values end at 5; with three
  // series each series is a category, so the axis ends at 4 however many values a series has.
  struct Case {
    const char *name;
    std::string keys;
    const char *book;
    Axis_Scale scale;
  } cases[] = {
      {"one series of four", bar_series("data_1", 4), "DRUT_Bar_Chart", {0, 0, 5, 1, 4, 1}},
      {"three series of four",
       bar_series("data_1", 4) + "&" + bar_series("data_2", 4) + "&" + bar_series("data_3", 4),
       "DRUT_Bar_Chart",
       {0, 0, 4, 1, 3, 1}},
      {"twenty-one with one label", bar_series("data_values", 21) + "&label_1=first", "DRUT_Custom_Label_Bar_Chart",
       {0, 0, 22, 1, 21, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lines = serve(c.keys);
    EXPECT_EQ(book(), c.book);
    ASSERT_NE(maker->get_DRU_bar_group(), nullptr) << lines;
    const Axis_Scale scale = scale_of(axis(false));
    EXPECT_EQ(scale.mode, c.scale.mode);
    EXPECT_EQ(scale.minimum, c.scale.minimum);
    EXPECT_EQ(scale.maximum, c.scale.maximum);
    EXPECT_EQ(scale.first, c.scale.first);
    EXPECT_EQ(scale.last, c.scale.last);
    EXPECT_EQ(scale.increment, c.scale.increment);
    // Closes this case's request so that the next one starts without its keys.
    maker->DRU_end_request();
  }
  // Twenty-one values without labels: the axis scales itself.
  serve(bar_series("data_values", 21));
  // The third case above had the same 21 values and kept a fixed scale, so the single label is
  // what makes the difference.
  EXPECT_EQ(scale_of(axis(false)).mode, DRU_BAR_AUTOMATIC_AUTOSCALE_MODE);
}

TEST_F(Bar_Chart_Test, LabelKeysChooseTheCustomLabelBookAndBecomeTickTexts) {
  // The second label is percent-encoded UTF-8: C3 BC is one character, a u with two dots.
  std::string lines = serve(bar_series("data_1", 2) + "&label_1=North&label_2=S%C3%BCd");
  EXPECT_EQ(book(), "DRUT_Custom_Label_Bar_Chart");
  // The literal is split before the "d" because a hexadecimal escape takes in every hex digit that
  // follows; written together, the d would become part of the escape.
  EXPECT_EQ(tick_texts(axis(false)), (std::vector<std::string>{"North", "S\xC3\xBC" "d"})) << lines;
  maker->DRU_end_request();
  serve(bar_series("data_1", 2));
  EXPECT_EQ(book(), "DRUT_Bar_Chart");
  // Shows that the labels of the first request do not linger in the second.
  EXPECT_TRUE(tick_texts(axis(false)).empty());
}

TEST_F(Bar_Chart_Test, PerBarColourKeysOverTheFillColour) {
  serve(bar_series("data_1", 3) + "&" + bar_series("data_2", 3) + "&fill_color=00ff00&fill_color_2=0000ffff");
  EXPECT_TRUE(maker->get_DRU_has_fill_color());
  // The key gave six digits and no alpha, and the result is opaque: ff in the top byte for alpha
  // and ff in the second-lowest byte for green.
  EXPECT_EQ(maker->get_DRU_fill_color(), 0xff00ff00u);
  // A base list of one colour, to be spread over three bars below.
  ZQ_Ref<KOF_Object_Array> base((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOT_Color_Value> green(DRU_new_color_from_packed(maker->get_DRU_fill_color()));
  KOF_object_array_append(base.get(), green.get());
  // The number in a per-bar key counts from 1, so fill_color_2 sets index 1. The other two bars
  // repeat the base colour: green, blue, green.
  ZQ_Ref<KOF_Object_Array> colors(maker->DRU_bar_colors_from_count(base.get(), 3));
  ASSERT_EQ(colors->length, 3u);
  auto blue_of = [&](uint32_t i) { return static_cast<KOT_Color_Value *>(colors->elements[i])->get_KOT_blue(); };
  auto green_of = [&](uint32_t i) { return static_cast<KOT_Color_Value *>(colors->elements[i])->get_KOT_green(); };
  EXPECT_EQ(green_of(0), 1.0f);
  EXPECT_EQ(blue_of(1), 1.0f);
  EXPECT_EQ(green_of(1), 0.0f);
  EXPECT_EQ(green_of(2), 1.0f);
  // Without per-bar keys the base list itself serves.
  maker->DRU_end_request();
  serve(bar_series("data_1", 3));
  EXPECT_FALSE(maker->get_DRU_has_fill_color());
  // A colour is reported even when no key was sent, so the flag checked above is what separates a
  // requested colour from the default.
  EXPECT_EQ(maker->get_DRU_fill_color(), DRU_BAR_DEFAULT_FILL_COLOR);
  ZQ_Ref<KOF_Object_Array> same(maker->DRU_bar_colors_from_count(base.get(), 3));
  // Compares addresses: the one-colour list comes back as it is, not copied or stretched to three
  // entries.
  EXPECT_EQ(same.get(), base.get());
}

TEST_F(Bar_Chart_Test, KeysOfTheRequest) {
  // The record of defaults, fetched before any request is served and used further down to check
  // the fallback.
  auto *record = dynamic_cast<DRU_Bar_Chart_Attributes *>(maker->get_DRU_default_attributes());
  ASSERT_NE(record, nullptr);
  serve(bar_series("data_1", 2) + "&does_stack_bars=257&bar_half_width=0.4");
  // The key's 257 is reported as 1, not as the number that was sent.
  EXPECT_EQ(maker->get_DRU_does_stack_bars(), 1);
  EXPECT_EQ(maker->get_DRU_bar_half_width(), 0.4);
  maker->DRU_end_request();
  serve(bar_series("data_1", 2));
  EXPECT_EQ(maker->get_DRU_does_stack_bars(), 0);
  // With the key gone the half width returns to the default record's value, so the 0.4 of the
  // earlier request has not been written into the defaults.
  EXPECT_EQ(maker->get_DRU_bar_half_width(), record->get_DRU_bar_half_width());
  KOF_String_List *formats = maker->get_DRU_color_table_names();
  ASSERT_EQ(formats->length, 4u);
  EXPECT_EQ(KOF_view(formats->elements[3]), "extruded");
}

TEST_F(Bar_Chart_Test, BarsOfTheListing) {
  // The listing class must be findable by its name at run time, not merely linked in.
  ASSERT_NE(KOF_class_from_name("HK_Bar_Chart_Listing"), nullptr);
  const std::string lines = serve(bar_series("data_1", 4));
  ASSERT_NE(maker->get_DRU_bar_group(), nullptr) << lines;
  auto *listing = dynamic_cast<HK_Bar_Chart_Listing *>(maker->get_DRU_bar_listing());
  ASSERT_NE(listing, nullptr);
  // Ties the listing to the very group whose children are measured below.
  EXPECT_EQ(listing->get_KOT_master(), maker->get_DRU_bar_group());
  EXPECT_EQ(listing->get_HK_bar_orientation(), uint32_t(HK_BAR_HORIZONTAL));
  // One horizontal bar a value, from 0 to the value, centred on its category.
  const std::vector<Drawn_Bar> bars = drawn_bars_of(maker->get_DRU_bar_group());
  ASSERT_EQ(bars.size(), 4u) << lines;
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(bars[i].box.minimum.x, 0);
    EXPECT_DOUBLE_EQ(bars[i].box.maximum.x, i + 1.0);
    // The half width is 0.25 around a centre of i + 1: the first bar spans 0.75 to 1.25 in y and 0
    // to 1 in x, the fourth 3.75 to 4.25 and 0 to 4.
    EXPECT_DOUBLE_EQ(bars[i].box.minimum.y, i + 1 - 0.25);
    EXPECT_DOUBLE_EQ(bars[i].box.maximum.y, i + 1 + 0.25);
  }
}

TEST_F(Bar_Chart_Test, SeriesSitSideBySideAndBarKeysColourEverySeries) {
  const std::string lines =
      serve(bar_series("data_1", 3) + "&" + bar_series("data_2", 3, 4) + "&fill_color=00ff00&fill_color_2=0000ff");
  const std::vector<Drawn_Bar> bars = drawn_bars_of(maker->get_DRU_bar_group());
  ASSERT_EQ(bars.size(), 6u) << lines;
  // The three bars of a category share the full width of 0.5, so each has a third of the half
  // width.
  const double half = 0.25 / 3;
  for (uint32_t series = 0; series < 2; ++series)
    for (uint32_t j = 0; j < 3; ++j) {
      SCOPED_TRACE(series * 3 + j);
      // Bars are listed series by series: index 4 is the second value of the second series.
      const Drawn_Bar &bar = bars[series * 3 + j];
      // Steps of one full bar width around the category's centre. For series 1 and j 0 that is 2 -
      // 2 * 0.25 / 3, about 1.833, so the bar runs from 1.75 to about 1.917 and the next one
      // begins there.
      const double centre = series + 1 + 2 * (j - 1.0) * half;
      EXPECT_NEAR(bar.box.minimum.y, centre - half, 1e-12);
      EXPECT_NEAR(bar.box.maximum.y, centre + half, 1e-12);
      // data_1 holds 1 to 3 and data_2 holds 4 to 6, so lengths simply count on: series 1, j 2
      // reaches 6.
      EXPECT_DOUBLE_EQ(bar.box.maximum.x, series * 3 + j + 1.0);
      // Bar 2 of every series takes its own key's colour, the rest "fill_color".
      const float green = j == 1 ? 0.0f : 1.0f, blue = j == 1 ? 1.0f : 0.0f;
      EXPECT_EQ(bar.rgba[0], 0.0f);
      EXPECT_EQ(bar.rgba[1], green);
      EXPECT_EQ(bar.rgba[2], blue);
      EXPECT_EQ(bar.rgba[3], 1.0f);
    }
}

TEST_F(Column_Chart_Test, TheSameRequestMakesColumnsAlongX) {
  const std::string lines = serve(bar_series("data_1", 4));
  EXPECT_EQ(book(), "DRUT_Column_Chart");
  ASSERT_NE(maker->get_DRU_bar_group(), nullptr) << lines;
  // The fixed category scale expected of the bar chart, now on x: four categories, an upper end of
  // 5 and the last tick at 4.
  const Axis_Scale scale = scale_of(axis(true));
  EXPECT_EQ(scale.mode, 0u);
  EXPECT_EQ(scale.maximum, 5);
  EXPECT_EQ(scale.last, 4);
  // Vertical columns: centred on their category along x, from 0 up to the value.
  const std::vector<Drawn_Bar> columns = drawn_bars_of(maker->get_DRU_bar_group());
  ASSERT_EQ(columns.size(), 4u) << lines;
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The bar chart's box with x and y exchanged: the third column spans 2.75 to 3.25 in x and 0
    // to 3 in y.
    EXPECT_DOUBLE_EQ(columns[i].box.minimum.x, i + 1 - 0.25);
    EXPECT_DOUBLE_EQ(columns[i].box.maximum.x, i + 1 + 0.25);
    EXPECT_DOUBLE_EQ(columns[i].box.minimum.y, 0);
    EXPECT_DOUBLE_EQ(columns[i].box.maximum.y, i + 1.0);
  }
  maker->DRU_end_request();
  serve(bar_series("data_1", 2) + "&label_1=a&label_2=b");
  EXPECT_EQ(book(), "DRUT_Custom_Label_Column_Chart");
  // The labels have to appear on x here, the axis that carries the categories of a column chart.
  EXPECT_EQ(tick_texts(axis(true)), (std::vector<std::string>{"a", "b"}));
}

}  // namespace bar_chart_maker_test

// The key parsers: numbered families with their stop and cut-back, the
// series formats with their limits, data references kept inside the
// configuration folder (and URLs read only by in-process parsers), colour
// maps and grids.
#include "dru_test_support.h"

#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_url_fetcher.h"
#include "platform/tests/support/zqp_test_http_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace key_parsers_test {

// Members are built in the order written: the maker takes the request in its initialiser, so the
// request must stay above it. They are destroyed in reverse, so the maker goes before the request
// and both folders outlast the two of them.
struct Key_Parsers_Test : ::testing::Test {
  ZQ_Temporary_Folder configuration{"dru_parsers_configuration"};
  ZQ_Temporary_Folder outside{"dru_parsers_outside"};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Image_Maker> maker{(new DRU_Image_Maker)->init_DRU_with_request(request.get())};
  // Holds what the latest series_of call printed, standard output first and then standard error.
  // Each call replaces it, so a check has to come before the next call.
  std::string console;

  void SetUp() override {
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
    maker->set_DRU_configuration_folder(folder.get());
  }
  template <class P>
  ZQ_Ref<P> parser() {
    // Two steps are needed: KOF_init gives back a base pointer, hence the cast, and the maker is
    // then handed over. Every parser made here shares the fixture's one maker, and through it the
    // one request.
    ZQ_Ref<P> made(static_cast<P *>((new P)->KOF_init()));
    made->init_DRU_with_image_maker(maker.get());
    return made;
  }
  // Puts new input into the same request. Parsers made earlier stay usable: several tests call
  // this again and go on with the parser they have.
  void read(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
  }
  // A nil element becomes "<nil>", so a gap in a numbered family can be compared by its position
  // instead of being lost.
  static std::vector<std::string> texts(KOF_Object_Array *list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list->length; ++i)
      out.push_back(list->elements[i] ? KOF_text(static_cast<KOF_String *>(list->elements[i])) : "<nil>");
    return out;
  }
  // The cast is unchecked, so each element must be a point array and not nil. A series without
  // points gives an empty inner vector, which keeps the positions of the series after it.
  static std::vector<std::vector<std::pair<double, double>>> points(KOF_Object_Array *list) {
    std::vector<std::vector<std::pair<double, double>>> out;
    for (uint32_t i = 0; i < list->length; ++i) {
      auto *array = static_cast<KOG_Point_Array *>(list->elements[i]);
      std::vector<std::pair<double, double>> series;
      for (uint32_t j = 0; j < array->count; ++j) series.emplace_back(array->elements[j].x, array->elements[j].y);
      out.push_back(series);
    }
    return out;
  }
  // The series of "data_*" keys (or "data_values") as the function parser reads them.
  std::vector<std::vector<std::pair<double, double>>> series_of(const std::string &keys) {
    // A new parser for each call keeps one case's parsed keys out of the next. The keys must be
    // read into the request before DRU_parse_keys, and that must run before the data is parsed.
    ZQ_Ref<DRU_Function_Data_Parser> data = parser<DRU_Function_Data_Parser>();
    read(keys);
    data->DRU_parse_keys();
    ZQ_Ref<KOF_Object_Array> out((new KOF_Object_Array)->KOF_init());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The capture surrounds this call alone, so whatever DRU_parse_keys prints does not reach
    // "console".
    data->DRU_parse_data_into(out.get());
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return points(out.get());
  }
};

using Points = std::vector<std::vector<std::pair<double, double>>>;

TEST_F(Key_Parsers_Test, NumberedFamiliesStopAtAnAbsentKeyFromTwentyOneAndCutBack) {
  ZQ_Ref<DRU_Data_Parser> data = parser<DRU_Data_Parser>();
  struct Case {
    const char *keys;
    std::vector<std::string> legends;
  };
  // "legend_3" alone gives three entries, since the gaps before a present key are kept as nil.
  // With "legend_25" alone, the scan passes 1 to 20, stops at the absent 21 and never reaches 25;
  // the twenty nils are then cut back to nothing.
  for (const Case &c : {Case{"legend_3=c", {"<nil>", "<nil>", "c"}}, Case{"legend_25=z", {}},
                        Case{"legend_1=a&legend_21=u&legend_22=v", [] {
                               // Key 21 is present, so the scan goes on to 22 and stops at 23. The
                               // result has 22 entries: "a", nineteen nils, "u" and "v". The nils
                               // stay because a present key follows them.
                               std::vector<std::string> v(20, "<nil>");
                               v[0] = "a";
                               v.push_back("u");
                               v.push_back("v");
                               return v;
                             }()},
                        Case{"title=x", {}}}) {
    SCOPED_TRACE(c.keys);
    read(c.keys);
    ZQ_Ref<KOF_Object_Array> legends((new KOF_Object_Array)->KOF_init());
    data->DRU_collect_legends_into(legends.get());
    EXPECT_EQ(texts(legends.get()), c.legends);
    // The flag follows the collected list and not the request: "legend_25=z" is a legend key, yet
    // the answer is false.
    EXPECT_EQ(data->get_DRU_has_legends(), !c.legends.empty());
  }
  // The same parser now collects another family; the legends it gathered before leave no trace in
  // the labels.
  read("label_2=b");
  ZQ_Ref<KOF_Object_Array> labels((new KOF_Object_Array)->KOF_init());
  data->DRU_collect_labels_into(labels.get());
  EXPECT_EQ(texts(labels.get()), (std::vector<std::string>{"<nil>", "b"}));
  EXPECT_TRUE(data->get_DRU_has_labels());
}

TEST_F(Key_Parsers_Test, SeriesKeysGiveOneSeriesEachAndValuesWinOverThem) {
  // The absent "data_2" still takes the second place as an empty series, so "data_3" stays third.
  EXPECT_EQ(series_of("data_1=0 1 1 4&data_3=5 6"), (Points{{{0, 1}, {1, 4}}, {}, {{5, 6}}}));
  // With "data_values" present the numbered keys are not read at all: 7 7 does not even appear as
  // a second series.
  EXPECT_EQ(series_of("data_values=1 2&data_1=7 7"), (Points{{{1, 2}}}));
  // Keys beyond the interned twenty are composed and read.
  std::string many;
  // No number is missing, so the stop that applies from 21 on does not come before 31.
  for (int n = 1; n <= 30; ++n) many += "data_" + std::to_string(n) + "=" + std::to_string(n) + " 0&";
  Points thirty = series_of(many);
  ASSERT_EQ(thirty.size(), 30u);
  EXPECT_EQ(thirty[29], (std::vector<std::pair<double, double>>{{30, 0}}));
}

TEST_F(Key_Parsers_Test, LineAndCountedFormats) {
  struct Case {
    const char *keys;
    Points series;
    const char *console;
  };
  // Without a format type each line is one series and its numbers pair up as x and y; "%0A" is the
  // encoded line break. A break at the very end adds no empty series.
  for (const Case &c : {
           // Format 1 starts with the number of curves, then gives each curve's point count and
           // its pairs: "2 2 1 1 2 2 1 5 5" is two curves, one of two points and one of one. A
           // curve that promises three points and has two is dropped whole, with a message. In "5
           // 0 1 3 4" the curve of zero points adds no series, and running out of data after the
           // second curve is silent.
           Case{"data_values=1 2 3 4%0A5 6", {{{1, 2}, {3, 4}}, {{5, 6}}}, ""},
           Case{"data_values=1 2%0A", {{{1, 2}}}, ""},
           Case{"data_format_type=1&data_values=2 2 1 1 2 2 1 5 5", {{{1, 1}, {2, 2}}, {{5, 5}}}, ""},
           Case{"data_format_type=1&data_values=1 3 1 1 2 2", {}, "Premature termination of parsing at index 0.\n"},
           Case{"data_format_type=1&data_values=5 0 1 3 4", {{{3, 4}}}, ""},
           Case{"data_format_type=1&data_values=100001 1 1 1", {}, "Maximum number of curves ,100001, exceeded.\n"},
           Case{"data_format_type=1&data_values=1 100001 1 1", {}, "Maximum number of points ,100001, exceeded.\n"},
           // A count token of any length is read whole.
           Case{"data_format_type=1&data_values=1 0000000000000000000000000000000000000000000000000000000000000000000001 8 9",
                {{{8, 9}}}, ""},
       }) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(series_of(c.keys), c.series);
    // Compared exactly, so the cases with an empty text also prove that nothing was printed.
    EXPECT_EQ(console, c.console);
  }
}

TEST_F(Key_Parsers_Test, LineFormatLimitsKeepWhatWasParsed) {
  // The first line is a valid series. The second holds 100001 pairs, which is 200002 values, yet
  // the message names 200001: counting ends before the line does.
  std::string values = "data_values=1 2%0A";
  for (int i = 0; i < 100001; ++i) values += "1 1 ";
  Points parsed = series_of(values);
  // The overlong line adds nothing, not even the part read before the limit.
  EXPECT_EQ(parsed.size(), 1u);
  EXPECT_EQ(console, "Maximum number of values ,200001, exceeded.\n");
}

TEST_F(Key_Parsers_Test, AxisSeriesUseTheirOwnFamilies) {
  ZQ_Ref<DRU_Scatter_Data_Parser> data = parser<DRU_Scatter_Data_Parser>();
  // One axis uses a numbered key and the other its "data_values" form. The plain "data_1" is there
  // to show that neither axis takes it.
  read("y1_data_1=3 1 1 2&y2_data_values=4 4&data_1=9 9");
  data->DRU_parse_keys();
  ZQ_Ref<KOF_Object_Array> y1((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_Object_Array> y2((new KOF_Object_Array)->KOF_init());
  // Axis 0 reads the "y1_" keys and axis 1 the "y2_" keys.
  data->DRU_parse_axis_data_into_axis(y1.get(), 0);
  data->DRU_parse_axis_data_into_axis(y2.get(), 1);
  // The scatter keeps the order given.
  EXPECT_EQ(points(y1.get()), (Points{{{3, 1}, {1, 2}}}));
  EXPECT_EQ(points(y2.get()), (Points{{{4, 4}}}));
}

TEST_F(Key_Parsers_Test, DataFilesAreReadOnlyInsideTheConfigurationFolder) {
  const std::string root = configuration.path();
  std::filesystem::create_directories(root + "/templates");
  std::filesystem::create_directories(root + "/data");
  std::ofstream(root + "/data/series") << "2 3";
  // 66 66 appears nowhere else, so a series holding it could come only from this file.
  std::ofstream(outside.path() + "/x") << "66 66";
  // A path through this link looks as if it stays below the data folder while its target lies
  // outside, so comparing path texts alone would not catch it.
  std::filesystem::create_directory_symlink(outside.path(), root + "/data/out");
  // The plain case first: with reference type 1 the value names a file in the subdirectory, and
  // the file's text is parsed as the data.
  EXPECT_EQ(series_of("data_reference_type=1&data_subdirectory=data&data_1=series"), (Points{{{2, 3}}}));

  // The names climb out, start at the root or a home folder, climb out by way of a subfolder,
  // follow the link, or carry an encoded zero byte. The last would shorten to the existing
  // "series" if it were cut at that byte.
  for (const char *name : {"../x", "/etc/passwd", "~root", "a/../../x", "out/x", "series%00x"}) {
    SCOPED_TRACE(name);
    Points parsed = series_of(std::string("data_reference_type=1&data_subdirectory=data&data_1=") + name);
    // The name itself is then read as data: never the outside file.
    EXPECT_TRUE(parsed.size() == 1 && parsed[0].empty());
    // rfind with position 0 tests that the text starts with the message. The two checks after it
    // make sure that the message does not repeat a path outside the folder.
    EXPECT_EQ(console.rfind("Data file with full path: ", 0), 0u) << console;
    EXPECT_EQ(console.find(outside.path()), std::string::npos) << console;
    EXPECT_EQ(console.find("/etc"), std::string::npos) << console;
  }
}

TEST_F(Key_Parsers_Test, URLDataIsReadOnlyByAParserGivenAFetcher) {
  ZQP_Test_Http_Server http;
  http.reply_with("7 8 9 10");
  const std::string keys = "data_reference_type=2&data_1=" + http.url("/series");
  // The server's parsers have no fetcher: an empty series, no connection.
  EXPECT_EQ(series_of(keys), (Points{{}}));
  // An empty series could also come from a failed fetch; the server's own list shows that no
  // request arrived.
  EXPECT_TRUE(http.requests().empty());

  ZQ_Ref<DRU_Function_Data_Parser> in_process = parser<DRU_Function_Data_Parser>();
  ZQ_Ref<DRU_URL_Fetcher> fetcher((new DRU_URL_Fetcher)->KOF_init());
  // The fetcher is what differs from the parser above, and it has to be set before the data is
  // parsed.
  in_process->set_DRU_url_fetcher(fetcher.get());
  read(keys);
  in_process->DRU_parse_keys();
  ZQ_Ref<KOF_Object_Array> out((new KOF_Object_Array)->KOF_init());
  in_process->DRU_parse_data_into(out.get());
  EXPECT_EQ(points(out.get()), (Points{{{7, 8}, {9, 10}}}));
  // One series costs one request, and the parser without a fetcher has still added none.
  EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(Key_Parsers_Test, ColourMapsTakeDefaultsAndApplyOnlyWhatWasGiven) {
  ZQ_Ref<DRU_Color_Map_Parser> maps = parser<DRU_Color_Map_Parser>();
  // Two of the eight keys are given, one for each map, so given values and defaults can be told
  // apart within one parse.
  read("color_map_rgb_11=00FF00&color_map_2_length=7");
  maps->DRU_parse_keys();
  KOT_Component_Record green = maps->get_DRU_color_11();
  EXPECT_EQ(green.type, 0u);
  EXPECT_EQ(green.component_1, 0.0);
  EXPECT_EQ(green.component_2, 1.0);
  EXPECT_EQ(green.component_3, 0.0);
  EXPECT_EQ(green.component_4, 1.0);
  EXPECT_EQ(green.index, 0xFFFFFFFFu);
  EXPECT_EQ(maps->get_DRU_color_22().component_1, 1.0);  // opaque red by default
  EXPECT_EQ(maps->get_DRU_color_22().component_3, 0.0);
  EXPECT_EQ(maps->get_DRU_map_1_length(), 128u);
  // This turns true only when all eight keys are present, as in the second read below.
  EXPECT_FALSE(maps->get_DRU_has_all_color_map_keys());

  ZQ_Ref<HK_Fill_Gradient> gradient((new HK_Fill_Gradient)->KOF_init());
  // Taken before the maps are applied: "color_map_rgb_12" is not given, so the gradient must keep
  // this colour and not receive the parser's default.
  const KOT_Component_Record first_end = gradient->get_HK_first_end_color();
  maps->DRU_apply_color_maps_to(gradient.get());
  EXPECT_EQ(gradient->get_HK_first_start_color().component_2, 1.0);
  EXPECT_EQ(gradient->get_HK_first_start_color().component_1, 0.0);
  EXPECT_EQ(gradient->get_HK_second_count(), 7u);
  EXPECT_EQ(gradient->get_HK_first_count(), 128u);
  EXPECT_EQ(gradient->get_HK_first_end_color().component_1, first_end.component_1);

  read("color_map_1_type=2&color_map_2_type=0&color_map_1_length=3&color_map_2_length=4&color_map_rgb_11=01"
       "&color_map_rgb_12=02&color_map_rgb_21=03&color_map_rgb_22=04");
  maps->DRU_parse_keys();
  EXPECT_TRUE(maps->get_DRU_has_all_color_map_keys());
  // Parsing an empty request puts the defaults back: the type 2 read just before returns to 1 and
  // the flag drops.
  read("");
  maps->DRU_parse_keys();
  EXPECT_EQ(maps->get_DRU_map_1_type(), 1u);
  EXPECT_FALSE(maps->get_DRU_has_all_color_map_keys());
}

TEST_F(Key_Parsers_Test, GridsDefaultToTheMakersLength) {
  ZQ_Ref<DRU_Grid3D_Parser> grid = parser<DRU_Grid3D_Parser>();
  grid->set_DRU_default_grid_length(64);
  read("grid_x_length=10&grid_z_minimum=-1.5");
  grid->DRU_parse_keys();
  EXPECT_EQ(grid->get_DRU_x_length(), 10u);
  EXPECT_EQ(grid->get_DRU_x_minimum(), 0.0);
  // The maximum defaults to the maker's length of 64, even though this axis was given a length of
  // 10.
  EXPECT_EQ(grid->get_DRU_x_maximum(), 64.0);
  EXPECT_EQ(grid->get_DRU_y_length(), 64u);
  EXPECT_EQ(grid->get_DRU_y_minimum(), 0.0);
  EXPECT_EQ(grid->get_DRU_y_maximum(), 64.0);
  EXPECT_EQ(grid->get_DRU_z_length(), 64u);
  EXPECT_EQ(grid->get_DRU_z_minimum(), -1.5);
  // A target that answers no map setter is left alone.
  ZQ_Ref<KOF_String> plain((new KOF_String)->KOF_init());
  grid->DRU_apply_grid_to(plain.get());
  read("");
  grid->DRU_parse_keys();
  // The length of 10 from the earlier parse is not carried over.
  EXPECT_EQ(grid->get_DRU_x_length(), 64u);
}

TEST_F(Key_Parsers_Test, BarAndPieParsersReadNumbersUpToTheFirstThatIsNone) {
  ZQ_Ref<DRU_Bar_Chart_Data_Parser> bars = parser<DRU_Bar_Chart_Data_Parser>();
  // These series are plain numbers and not pairs. "1 2 x 4" ends at the x, so the 4 is not picked
  // up again, and "none" gives an empty array that still holds the third place.
  read("data_1=1 2 x 4&data_2=3&data_3=none");
  bars->DRU_parse_keys();
  ZQ_Ref<KOF_Object_Array> out((new KOF_Object_Array)->KOF_init());
  bars->DRU_parse_data_into(out.get());
  ASSERT_EQ(out->length, 3u);
  auto *first = static_cast<KOF_Double_Array *>(out->elements[0]);
  ASSERT_EQ(first->length, 2u);
  EXPECT_EQ(first->elements[1], 2.0);
  EXPECT_EQ(static_cast<KOF_Double_Array *>(out->elements[1])->length, 1u);
  EXPECT_EQ(static_cast<KOF_Double_Array *>(out->elements[2])->length, 0u);

  ZQ_Ref<DRU_Pie_Chart_Data_Parser> pie = parser<DRU_Pie_Chart_Data_Parser>();
  // The pie has one flat list, and a negative number is kept as a value.
  read("data_values=5 -1 2.5");
  pie->DRU_parse_keys();
  ZQ_Ref<KOF_Double_Array> slices((new KOF_Double_Array)->KOF_init());
  pie->DRU_parse_pie_data_into(slices.get());
  ASSERT_EQ(slices->length, 3u);
  EXPECT_EQ(slices->elements[2], 2.5);
}

}  // namespace key_parsers_test

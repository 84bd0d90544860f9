// The chart maker: chart types by number or exact name, subtypes and
// format types by number or the graph makers' names, one sub-maker kept
// per type, types whose class is not in the program served by the error
// maker, and the maker operations handed to the sub-maker.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "foundation/core/kof_console.h"
#include "pageview/charts/dru_chart_image_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"

#include <gtest/gtest.h>

#include <string>

namespace chart_image_maker_test {

// The request is declared before the maker because the maker's initialiser takes request.get();
// destruction runs the other way, so the maker lets go first. gtest builds a new fixture for each
// test, so sub-makers are kept within one test and do not carry over to the next.
struct Chart_Maker_Test : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Chart_Image_Maker> maker{
      static_cast<DRU_Chart_Image_Maker *>((new DRU_Chart_Image_Maker)->init_DRU_with_request(request.get()))};
  std::string console;

  // Feeds the keys to the one shared request and starts the maker on them, without ending the
  // request afterwards. What the maker holds therefore carries from one call to the next, which
  // the kept sub-maker and type 0 checks rely on. The pointer returned is borrowed from the maker:
  // callers compare it and do not release it.
  DRU_Image_Maker *begin(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    // The keys must be in the request before the maker begins, since the maker has no other source
    // for them.
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->DRU_begin_request();
    // Fetching the text also ends both captures; gtest allows one capture per stream at a time, so
    // the next call could not start its own without this.
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return maker->get_DRU_chart_sub_maker();
  }
};

TEST_F(Chart_Maker_Test, ChartTypesByNumberOrExactName) {
  struct Case {
    const char *keys;
    uint32_t type;
  };
  // The name is matched with its case: "point map" gives 7 like the number, "Point Map" gives 0.
  // The numbers 12 and -1 and a request without the key end at 0 as well, and even then a
  // sub-maker is expected.
  for (const Case &c : {Case{"chart_type=7", 7}, Case{"chart_type=point map", 7}, Case{"chart_type=line", 1},
                        Case{"chart_type=perspective volume", 11}, Case{"chart_type=Point Map", 0},
                        Case{"chart_type=12", 0}, Case{"chart_type=-1", 0}, Case{"title=none", 0}}) {
    SCOPED_TRACE(c.keys);
    DRU_Image_Maker *sub = begin(c.keys);
    EXPECT_EQ(maker->get_DRU_chart_type(), c.type);
    ASSERT_NE(sub, nullptr);
  }
  // One sub-maker per type, kept between requests.
  DRU_Image_Maker *first = begin("chart_type=7");
  // The type is spelled as a number first and as a name now, so the same pointer shows that the
  // keeping goes by the resolved type and not by the key's text.
  EXPECT_EQ(begin("chart_type=point map"), first);
  // Type 0 is the error maker.
  EXPECT_NE(dynamic_cast<DRU_Error_Image_Maker *>(begin("chart_type=12")), nullptr);
}

TEST_F(Chart_Maker_Test, ATypeWhoseClassIsAbsentIsDrawnByTheErrorMakerWithOneReport) {
  // The class is looked up by name at run time, so what this test expects depends on what is
  // linked into the program. With the class present type 8 has its own maker and there is nothing
  // to check here.
  if (KOF_class_from_name("DRU_Perspective_Surface_Chart_Maker")) GTEST_SKIP() << "the surface maker is present";
  KOF_Console *shared = KOF_Console::get_KOF_shared_console();
  // The console is shared by the whole process and may already have counted messages, so the test
  // compares against this starting value.
  const uint32_t before = shared->message_count;
  DRU_Image_Maker *sub = begin("chart_type=8");
  EXPECT_NE(dynamic_cast<DRU_Error_Image_Maker *>(sub), nullptr);
  EXPECT_EQ(shared->message_count, before + 1);
  // Asking for type 8 again must leave the count where it was: the failed lookup is reported once
  // per maker, not once per request.
  begin("chart_type=8");
  EXPECT_EQ(shared->message_count, before + 1);
  EXPECT_EQ(sub, begin("chart_type=0"));
}

// The type has to be settled before the other two keys, because their names are looked up in the
// chosen sub-maker. "linear-2y" is 7 for the line maker, but the bar maker does not know it and
// gives 0. Numbers pass through as given, so 99 stays 99. "Linear" fails on its capital letter.
// The rows share one maker, so the format type going from 5 to 0 in the fourth row shows that an
// absent key resets it.
TEST_F(Chart_Maker_Test, SubtypesAndFormatTypesByNumberOrName) {
  struct Case {
    const char *keys;
    uint32_t subtype, format_type;
  };
  // Names are the sub-maker's own: the line maker's graph types, the bar
  // maker's "default" subtype and its formats.
  for (const Case &c : {Case{"chart_type=line&chart_subtype=linear-2y&chart_format_type=alternate", 7, 2},
                        Case{"chart_type=bar&chart_subtype=linear-2y&chart_format_type=extruded", 0, 3},
                        Case{"chart_type=bar&chart_subtype=99&chart_format_type=5", 99, 5},
                        Case{"chart_type=3&chart_subtype=Linear", 0, 0}, Case{"chart_type=3", 0, 0}}) {
    SCOPED_TRACE(c.keys);
    begin(c.keys);
    EXPECT_EQ(maker->get_DRU_chart_subtype(), c.subtype);
    EXPECT_EQ(maker->get_DRU_chart_format_type(), c.format_type);
  }
  // Type 0 keeps the previous subtype and format type.
  begin("chart_type=line&chart_subtype=semilog&chart_format_type=default");
  // The subtype 5 is not taken up here: the type resolves to 0, so the 1 from "semilog" and the 1
  // from "default" are still reported.
  begin("chart_type=error&chart_subtype=5");
  EXPECT_EQ(maker->get_DRU_chart_subtype(), 1u);
  EXPECT_EQ(maker->get_DRU_chart_format_type(), 1u);
}

TEST_F(Chart_Maker_Test, SizeAndExpirationAreTheSubMakers) {
  DRU_Image_Maker *sub = begin("chart_type=1");
  // Both values are extreme on purpose, so that the maker has to limit them; they are set after
  // begin, when the sub-maker they are compared with is already chosen.
  maker->set_DRU_image_width_height(20, 20000);
  EXPECT_EQ(maker->get_DRU_image_width(), sub->get_DRU_image_width());
  EXPECT_EQ(maker->get_DRU_image_height(), sub->get_DRU_image_height());
  // Equal getters would also agree on an unlimited 20. This pins the limit itself: a width of 20
  // is raised to 100.
  EXPECT_EQ(maker->get_DRU_image_width(), 100.f);
  maker->set_DRU_image_expiration(90);
  EXPECT_EQ(maker->get_DRU_reply_expiration(), sub->get_DRU_reply_expiration());
}

}  // namespace chart_image_maker_test

#include "foundation/collections/kof_string.h"
#include "net/client/qc_dictionary_constructor.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/tables/listings/hk_legend.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "foundation/collections/kof_widestring.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/charts/quorvel_code_attribute_qualifier.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_master.h"

namespace chart_image_maker_test {

TEST(Dictionary_Parser, AnUpdateRunsTheChosenMakerWithTheAssociatedQualifier) {
  ZQ_Ref<QuorvelCodeDictionaryParser> parser((new QuorvelCodeDictionaryParser)->KOF_init());
  ZQ_Ref<KOF_String> qualifier(KOF_new_string("attributes"));
  // The association comes before the update, because the update is what hands the qualifier to the
  // maker. A plain string will do here, since the test compares nothing but the pointer.
  parser->QC_associate_with_attribute_qualifier(qualifier.get());
  ZQ_Ref<QuorvelCodeDictionaryConstructor> dictionary((new QuorvelCodeDictionaryConstructor)->KOF_init());
  // The local reference is released when the lambda returns, so the dictionary has to keep the
  // value itself until the update reads it.
  auto text = [&](const char *key, const char *value) {
    ZQ_Ref<KOF_String> held(KOF_new_string(value));
    dictionary->QC_append_key_string_value(key, held.get());
  };
  text("dru_version", "1");
  text("image_maker", "chart");
  dictionary->QC_append_key_unsigned_value("image_width", 640);
  dictionary->QC_append_key_unsigned_value("image_height", 480);
  dictionary->QC_append_key_unsigned_value("image_output_type", 1);
  text("chart_type", "line");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  parser->QC_update_using_dictionary_constructor(dictionary.get());
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  // The cast gives null both for no maker and for a maker of another kind, so the assertion below
  // covers both before the pointer is used.
  auto *chart = dynamic_cast<DRU_Chart_Image_Maker *>(parser->get_QC_request()->get_DRU_image_maker());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->get_DRU_chart_type(), 1u);
  EXPECT_EQ(chart->get_DRU_attribute_qualifier(), qualifier.get());
  EXPECT_EQ(chart->get_DRU_image_width(), 640.f);
  // No end of request: the sub-maker's view stays shown.
  ASSERT_NE(chart->get_DRU_chart_sub_maker(), nullptr);
  EXPECT_NE(chart->get_DRU_view(), nullptr);
  // The chart maker has no view of its own to show: it answers with the one its sub-maker made.
  EXPECT_EQ(chart->get_DRU_view(), chart->get_DRU_chart_sub_maker()->get_DRU_view());
}

// A chart task's qualifier that wants its legend at corner 1.
struct Cim_Legend_Qualifier : QuorvelCodeAttributeQualifier {
  uint32_t QC_legend_position_type() override { return 1; }
};

TEST(Dictionary_Parser, AChartCodeQueryWithALegendCornerShowsALegendOfItsSeries) {
  ZQ_Ref<QuorvelCodeDictionaryParser> parser((new QuorvelCodeDictionaryParser)->KOF_init());
  ZQ_Ref<QuorvelCodeAttributeQualifier> qualifier(
      static_cast<QuorvelCodeAttributeQualifier *>((new Cim_Legend_Qualifier)->KOF_init()));
  parser->QC_associate_with_attribute_qualifier(qualifier.get());
  ZQ_Ref<QuorvelCodeDictionaryConstructor> dictionary((new QuorvelCodeDictionaryConstructor)->KOF_init());
  auto text = [&](const char *key, const char *value) {
    ZQ_Ref<KOF_String> held(KOF_new_string(value));
    dictionary->QC_append_key_string_value(key, held.get());
  };
  text("dru_version", "1");
  text("image_maker", "chart");
  dictionary->QC_append_key_unsigned_value("image_width", 640);
  dictionary->QC_append_key_unsigned_value("image_height", 480);
  dictionary->QC_append_key_unsigned_value("image_output_type", 1);
  text("chart_type", "line");
  // The numbers are x and y in turn, so this series is (0,1), (1,4), (2,9) and the next is (0,2),
  // (1,3), (2,1).
  text("data_1", "0 1 1 4 2 9");
  text("data_2", "0 2 1 3 2 1");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  parser->QC_update_using_dictionary_constructor(dictionary.get());
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  auto *chart = dynamic_cast<DRU_Chart_Image_Maker *>(parser->get_QC_request()->get_DRU_image_maker());
  ASSERT_NE(chart, nullptr);
  // The legend belongs to the line sub-maker and not to the chart maker in front of it, so the
  // test goes through the sub-maker to reach it.
  auto *line = dynamic_cast<DRU_Data_Graph_Image_Maker *>(chart->get_DRU_chart_sub_maker());
  ASSERT_NE(line, nullptr);
  auto *legend = dynamic_cast<HK_Legend *>(line->get_DRU_legend_builder());
  ASSERT_NE(legend, nullptr);
  ASSERT_NE(legend->get_KOT_master(), nullptr);
  HK_Graphic_List *entries = legend->get_HK_entry_list();
  ASSERT_EQ(entries->get_HK_graphic_count(), 4u);  // two swatches, two labels
  // Index 3 is the last of the four entries, the second series' label. The request names no
  // series, so the label falls back to a numbered text that counts from 1.
  auto *label = dynamic_cast<HK_Label_Source *>(entries->HK_graphic_at_index(3)->source_part);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), "Graphic 2");
  // The legend's group is a graphic of the shown view's root layer.
  auto *view = dynamic_cast<KOT_View_Master *>(line->get_DRU_view());
  ASSERT_NE(view, nullptr);
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  HK_Graphic_List *graphics = root ? HK_graphic_list_of(root) : nullptr;
  ASSERT_NE(graphics, nullptr);
  // Having a group is not enough for the legend to be seen; it must also be in the root layer's
  // list, which is what this lookup proves.
  EXPECT_NE(graphics->HK_index_of_graphic(legend->get_KOT_master()), KOF_NOT_FOUND);
}

}  // namespace chart_image_maker_test

// The graph image maker base: the colour-table name across requests, the
// built-in colours when no colour-table book exists, titles by title mode,
// axis keys with their found flags, and what a request's end resets.
#include "dru_test_support.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/support/zq_test_support.h"
#include "engine/graphs/hk_graph.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/charts/quorvel_code_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/kit/kot_color_value.h"
#include "foundation/core/zq_runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace graph_image_maker_test {

// Sets a maker up with a configuration folder that holds no books, so each look-up of a colour
// table falls back to what is built in. The order of the members matters: the bundles folder takes
// its path from configuration, and the maker is made from request.
struct Graph_Maker_Test : ::testing::Test {
  ZQ_Temporary_Folder configuration{"dru_graph_configuration"};
  // No installed books either, whatever bundles the tests before used.
  Test_Bundles_Folder bundles{configuration.path() + "/no_bundles"};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Graph_Image_Maker> maker{
      static_cast<DRU_Graph_Image_Maker *>((new DRU_Graph_Image_Maker)->init_DRU_with_request(request.get()))};
  // What the maker printed during the last serve, standard output first and then standard error;
  // the order between the two streams is not kept.
  std::string console;

  void SetUp() override {
    // The folder exists but stays empty, so a look-up fails for want of the book and not of the
    // folder.
    std::filesystem::create_directories(configuration.path() + "/templates");
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
    maker->set_DRU_configuration_folder(folder.get());
  }
  // One request: its keys, the colour table looked up `lookups` times, the end.
  void serve(const std::string &keys, int lookups, bool end = true) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    // The request has to hold the new input before the maker applies its keys, since the maker
    // takes them from the request.
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->DRU_apply_template_keys();
    for (int i = 0; i < lookups; ++i) maker->DRU_color_table_at(0);
    // The look-ups run once before and once after this call, so the count of printed lines shows
    // which side read the book. With lookups at 2 the table is asked for four times.
    maker->DRU_finish_render();
    for (int i = 0; i < lookups; ++i) maker->DRU_color_table_at(0);
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    // With end false the values of the request stay readable for the checks that follow.
    if (end) maker->DRU_end_request();
  }
  // Moves on by one character after each match, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  static size_t count_of(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // Calls straight through the pointer, so the text must not be null; a title that was not given
  // has to come as an empty text.
  static std::string wide(KOF_Widestring *text) { return text->KOF_utf8_value(); }
};

TEST_F(Graph_Maker_Test, WithoutABookTheTenBuiltInColoursServe) {
  serve("title=x", 1, false);
  EXPECT_EQ(KOF_text(maker->get_DRU_current_color_table_name()), "DRU_color_table");
  // The table was asked for twice, before and after the end of the render, yet the path is printed
  // once: the second answer came without a new look for the book.
  EXPECT_EQ(count_of(console, "Color table template at path: "), 1u) << console;
  EXPECT_NE(console.find("DRU_color_table.zqibook does not exist!\n"), std::string::npos) << console;
  KOF_Object_Array *table = maker->DRU_color_table_at(0);
  // Fatal on failure, because elements 0 and 9 are read below without another check.
  ASSERT_EQ(table->length, 10u);
  auto *first = static_cast<KOT_Color_Value *>(table->elements[0]);
  // Colour parts run from 0 to 1, so a byte value is divided by 255: 248 becomes about 0.973.
  EXPECT_FLOAT_EQ(first->get_KOT_red(), 248.0f / 255.0f);
  EXPECT_FLOAT_EQ(first->get_KOT_green(), 0.0f);
  EXPECT_FLOAT_EQ(first->get_KOT_blue(), 4.0f / 255.0f);
  EXPECT_FLOAT_EQ(first->get_KOT_alpha(), 1.0f);
  auto *last = static_cast<KOT_Color_Value *>(table->elements[9]);
  EXPECT_FLOAT_EQ(last->get_KOT_green(), 168.0f / 255.0f);
  // Other tables are the name followed by "_" and the index.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  maker->DRU_color_table_at(3);
  std::string lines = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("/templates/DRU_color_table_3.zqibook does not exist!"), std::string::npos) << lines;
  // Index 64 gets null and not the built-in colours, so a caller with a large index has to be
  // ready for null.
  EXPECT_EQ(maker->DRU_color_table_at(64), nullptr);
  // Nothing has set any widths here, so this is the value a maker starts with.
  EXPECT_EQ(maker->DRU_width_for_index(5), 2.0);
}

TEST_F(Graph_Maker_Test, AColourTableNameLastsAndIsReadAgainInTheNextRequest) {
  serve("color_table_template_name=mine", 2);
  // While the name is new every look-up reads the book; after the render none.
  EXPECT_EQ(count_of(console, "mine.zqibook does not exist!"), 2u) << console;
  EXPECT_EQ(count_of(console, "Color table template at path: "), 2u) << console;
  // The key is absent, so the name from the request before still holds. As the name is not new,
  // the first look-up reads the book and the second does not: one line for four calls, where the
  // new name gave two.
  serve("title=again", 2);
  EXPECT_EQ(KOF_text(maker->get_DRU_current_color_table_name()), "mine");
  EXPECT_EQ(count_of(console, "mine.zqibook does not exist!"), 1u) << console;
  // A key that is present but empty differs from an absent one: it drops "mine" and brings back
  // the default. The requested name then reads as empty while the current name is the default.
  serve("color_table_template_name=", 1);
  EXPECT_EQ(KOF_text(maker->get_DRU_current_color_table_name()), "DRU_color_table");
  EXPECT_EQ(KOF_text(maker->get_DRU_requested_color_table_name()), "");
  EXPECT_EQ(count_of(console, "DRU_color_table.zqibook does not exist!"), 1u) << console;
}

TEST_F(Graph_Maker_Test, ABookNameFromARequestStaysInsideTheConfigurationFolder) {
  serve("color_table_template_name=../../../etc/passwd", 1);
  EXPECT_EQ(console.find("/etc/passwd"), std::string::npos) << console;
  // A name that leads out of the folder counts as a missing book, so the built-in colours are used
  // and the request goes on.
  EXPECT_EQ(maker->DRU_color_table_at(0)->length, 10u);
}

TEST_F(Graph_Maker_Test, TitlesFollowTheTitleModeAndAxisKeysTheirFoundFlags) {
  // No title mode is set, so y_title and z_title are taken and y1_title is passed over, although
  // the request gives it.
  serve("title=Sales&y_title=Y&y1_title=L&z_title=Z&x_minimum=-2&y_tick_increment=0.5", 0, false);
  EXPECT_EQ(wide(maker->get_DRU_title()), "Sales");
  EXPECT_EQ(wide(maker->get_DRU_y_title()), "Y");
  EXPECT_EQ(wide(maker->get_DRU_z_title()), "Z");
  EXPECT_EQ(wide(maker->get_DRU_y1_title()), "");
  EXPECT_TRUE(maker->get_DRU_x_minimum_found());
  // The flag tells a missing key from a value that happens to equal the start value; x_maximum was
  // not sent, so its flag stays down.
  EXPECT_FALSE(maker->get_DRU_x_maximum_found());
  EXPECT_TRUE(maker->get_DRU_y_tick_increment_found());
  EXPECT_EQ(maker->get_DRU_x_minimum(), -2.0);
  EXPECT_TRUE(maker->get_DRU_axis_keys_given());
  maker->DRU_end_request();
  EXPECT_EQ(wide(maker->get_DRU_title()), "");

  // Set before the keys are applied, because the mode decides which titles are read: now y1 and y2
  // are taken, and y is ignored.
  maker->set_DRU_title_mode(DRU_TITLE_MODE_TWO_Y);
  serve("y_title=Y&y1_title=L&y2_title=R", 0, false);
  EXPECT_EQ(wide(maker->get_DRU_y_title()), "");
  EXPECT_EQ(wide(maker->get_DRU_y1_title()), "L");
  EXPECT_EQ(wide(maker->get_DRU_y2_title()), "R");
  EXPECT_FALSE(maker->get_DRU_axis_keys_given());
  // The axis values of an earlier request stay; only the flags are re-read.
  EXPECT_EQ(maker->get_DRU_x_minimum(), -2.0);
  EXPECT_FALSE(maker->get_DRU_x_minimum_found());
  maker->DRU_end_request();
  // The end of a request also puts the mode back to 0, so a caller that wants two y axes has to
  // set it again for each request.
  EXPECT_EQ(maker->get_DRU_title_mode(), 0u);
}

TEST_F(Graph_Maker_Test, TheAttributeQualifierIsKeptAcrossRequests) {
  ZQ_Ref<KOF_String> qualifier(KOF_new_string("qualifier"));
  maker->set_DRU_attribute_qualifier(qualifier.get());
  serve("title=x", 0);
  // Compares pointers, so it must be the very same object after a whole request, its end included,
  // and not an equal string.
  EXPECT_EQ(maker->get_DRU_attribute_qualifier(), qualifier.get());
  maker->set_DRU_attribute_qualifier(nullptr);
  EXPECT_EQ(maker->get_DRU_attribute_qualifier(), nullptr);
}

TEST_F(Graph_Maker_Test, TypeAndColourTableNamesAreListed) {
  KOF_String_List *types = maker->get_DRU_graph_type_names();
  // Fatal on failure, since element 7 is read below and needs all eight names.
  ASSERT_EQ(types->length, 8u);
  EXPECT_EQ(KOF_text(types->elements[2]), "x-log y-linear");
  EXPECT_EQ(KOF_text(types->elements[7]), "linear-2y");
  EXPECT_EQ(KOF_text(maker->get_DRU_color_table_names()->elements[2]), "alternate");
}

TEST_F(Graph_Maker_Test, WithoutAViewTheMakerDrawsTheDefaultLinearGraph) {
  // No request was read and no template loaded, so the size is given by hand and the render has to
  // make its own view and graph.
  maker->set_DRU_image_width_height(400, 300);
  ::testing::internal::CaptureStdout();
  maker->DRU_render();
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(maker->get_DRU_view(), nullptr);
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(graph->get_HK_data_foreground_layer(), nullptr);
  maker->DRU_end_request();
}

TEST(Null_Event_Qualifier, AnswersNoToEveryQuestion) {
  ZQ_Ref<DRU_Null_Event_Qualifier> qualifier((new DRU_Null_Event_Qualifier)->KOF_init());
  // The edit part and the event are null, so the qualifier has to answer without touching them.
  EXPECT_EQ(qualifier->HK_handle_event_edit_event(1, nullptr, nullptr), 0);
  EXPECT_EQ(qualifier->HK_handle_graph_event_edit_event(1, nullptr, nullptr), 0);
  EXPECT_EQ(qualifier->HK_validate_command_edit_number(1, nullptr, 2), 0);
  EXPECT_EQ(qualifier->HK_should_perform_command_edit_number(1, nullptr, 2), 0);
}

}  // namespace graph_image_maker_test

// A template maker that records its hooks and the templates it loads.
class rec_Data_Graph_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(rec_Data_Graph_Maker)
  std::string calls;
  // Notes the name and then runs the real loading, so that what loading does to the maker's state
  // still happens. The hooks below just note their turn, which leaves the order of the calls as
  // the thing under test.
  void DRU_load_template_named(KOF_String *name) override {
    calls += "load(" + KOF_text(name) + ") ";
    DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  }
  void DRU_find_template_graphics() override { calls += "find "; }
  // Also tells whether a legend builder is still held at this moment, which is how the test sees
  // that loading a template lets it go.
  void DRU_apply_titles() override { calls += get_DRU_legend_builder() ? "titles(builder kept) " : "titles "; }
  void DRU_fill_data() override { calls += "data "; }
  void DRU_apply_trends() override { calls += "trends "; }
  void DRU_apply_axis_limits() override { calls += "limits "; }
  // Expected to be the last hook, so unlike the others it adds no space after its word.
  void DRU_apply_legend() override { calls += "legend"; }
};
ZQ_DEFINE_CLASS(rec_Data_Graph_Maker, DRU_Data_Graph_Image_Maker, {}, {})

namespace graph_image_maker_test {

TEST(Data_Graph_Maker, LoadsATemplateOnlyWhenItChangesAndRefillsEveryRequest) {
  ZQ_Temporary_Folder configuration{"dru_data_graph_configuration"};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->KOF_init()};
  ZQ_Ref<DRU_Server_View_Host> host{(new DRU_Server_View_Host)->KOF_init()};
  // Undone at the end of the test: host is declared after request and goes first, so the request
  // must not still point at it then.
  request->set_DRU_view_host(host.get());
  ZQ_Ref<rec_Data_Graph_Maker> maker(
      static_cast<rec_Data_Graph_Maker *>((new rec_Data_Graph_Maker)->init_DRU_with_request(request.get())));
  ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
  maker->set_DRU_configuration_folder(folder.get());
  maker->set_DRU_image_width_height(200, 100);
  ZQ_Ref<DRU_Function_Data_Parser> parser(
      static_cast<DRU_Function_Data_Parser *>((new DRU_Function_Data_Parser)->KOF_init()));
  maker->set_DRU_data_parser(parser.get());
  ZQ_Ref<KOF_String> builder(KOF_new_string("builder"));

  // Plays one request and returns the hooks it called. It does not end the request, so view,
  // template and builder carry over to the next call; calls is cleared each time so that a result
  // covers one request.
  auto serve = [&](const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    maker->calls.clear();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->DRU_apply_template_keys();
    maker->DRU_render();
    // Set after the render, so the first request finds no builder when its titles are applied, and
    // each later request shows whether the builder lasted.
    maker->set_DRU_legend_builder(builder.get());
    maker->DRU_finish_render();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return maker->calls;
  };
  // The first request has no view yet, so the default template is loaded and its graphics are
  // found before anything is filled in.
  EXPECT_EQ(serve("title=a"), "load(DRU_default_template) find titles data trends limits legend");
  EXPECT_EQ(serve("title=b"), "titles(builder kept) data trends limits legend");
  // A new template lets go of the builders made for the old one.
  EXPECT_EQ(serve("primary_template_name=other"), "load(other) find titles data trends limits legend");
  // The request names no template, so "other" stays in use and is not loaded again, while titles,
  // data, trends, limits and legend are done anew.
  EXPECT_EQ(serve("title=c"), "titles(builder kept) data trends limits legend");
  maker->DRU_end_request();
  request->set_DRU_view_host(nullptr);
}

}  // namespace graph_image_maker_test

TEST(Statistics_Maker, IsAGraphMaker) {
  // Found by its name at run time, so a null here means that no such class is registered.
  ZQ_Class *statistics = KOF_class_from_name("DRU_Statistics_Image_Maker");
  ASSERT_NE(statistics, nullptr);
  EXPECT_TRUE(statistics->KOF_is_subclass_of_class(DRU_Graph_Image_Maker::KOF_class_record()));
}

TEST(Quorvel_Code_View, KeyEquivalentRecordsCarryTheCommandModifierAndTheFirstCharacter) {
  ZQ_Ref<QuorvelCodeView> view(static_cast<QuorvelCodeView *>((new QuorvelCodeView)->KOF_init()));
  // Only the first character counts: "kx" gives a record for "k", both with and without modifiers.
  ZQ_Ref<KOT_Event_Record> record(view->QC_user_record_for_key_equivalent_c_string("kx"));
  ASSERT_TRUE(record.get());
  EXPECT_EQ(record->type, uint32_t(KOT_EVENT_KEY_DOWN));
  // Pins the number as well as the constant above, so a change to the constant's value shows up
  // here.
  EXPECT_EQ(record->type, 10u);
  // Masks out one bit, so other modifier flags may be set without failing the check.
  EXPECT_EQ(record->modifier_flags & 0x100000u, 0x100000u);
  EXPECT_EQ(record->characters->KOF_utf8_value(), "k");
  EXPECT_EQ(record->characters_ignoring_modifiers->KOF_utf8_value(), "k");
  // With no first character to take, the answer is a null record, for an empty string as for a
  // null one.
  EXPECT_EQ(view->QC_user_record_for_key_equivalent_c_string(""), nullptr);
  EXPECT_EQ(view->QC_user_record_for_key_equivalent_c_string(nullptr), nullptr);
  // A view that hosts nothing handles no key equivalent.
  EXPECT_EQ(view->QC_perform_key_equivalent_with_user_record(record.get()), 0);
  EXPECT_EQ(view->QC_perform_key_equivalent_with_user_record(nullptr), 0);
}

// Page-view requests: the keyed and positional forms, the size text, the
// output types, the reply to invalid input and makers found by class name.
#include "dru_test_makers.h"
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_socket_server.h"
#include "pageview/cache/dru_cache_image_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KOF_String *text(const char *characters) {
  return KOF_String::KOF_string_from_text_encoding_type(characters, 4);
}

struct Request_Test : ::testing::Test {
  ZQ_Ref<NEV_Socket_Server> server{(new NEV_Socket_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->NEV_init_with_server(server.get())};
  ZQ_Autorelease_Scope scope;

  void parse(const std::string &payload) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(payload));
    request->DRU_parse_request(bytes.get());
  }
  Test_Recording_Maker *chosen() { return dynamic_cast<Test_Recording_Maker *>(request->get_DRU_image_maker()); }
  std::string chosen_class() {
    ZQ_Root *maker = request->get_DRU_image_maker();
    return maker ? maker->get_KOF_class()->name : "<none>";
  }
  std::string parse_capturing(const std::string &payload) {
    ::testing::internal::CaptureStderr();
    parse(payload);
    return ::testing::internal::GetCapturedStderr();
  }
};

}  // namespace

TEST_F(Request_Test, PositionalFormsTakeTheirFieldsByPlace) {
  struct Case {
    const char *payload;
    int32_t form, type, version;
    float width, height;
  };
  const Case cases[] = {
      {"1&d&foo&1&400,300", DRU_FORM_POSITIONAL_FULL, 1, 1, 400, 300},
      // No size in component 4: the short form, type from component 0.
      {"1&d&foo&400,300&x", DRU_FORM_POSITIONAL_SHORT, 1, 0, 400, 300},
      {"1&d&foo&1006&640,480", DRU_FORM_POSITIONAL_FULL, 1006, 1, 640, 480},
      // Accepted but unknown output types become 0.
      {"1&d&foo&5&400,300", DRU_FORM_POSITIONAL_FULL, 0, 1, 400, 300},
      {"1&d&foo&1000&400,300", DRU_FORM_POSITIONAL_FULL, 0, 1, 400, 300},
      {"1&d&foo&999999&400,300", DRU_FORM_POSITIONAL_FULL, 999999, 1, 400, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.payload);
    parse(c.payload);
    EXPECT_EQ(chosen_class(), "foo_Image_Maker");
    EXPECT_EQ(request->get_DRU_request_kind(), DRU_KIND_IMAGE);
    EXPECT_EQ(request->get_DRU_request_form(), c.form);
    EXPECT_EQ(request->get_DRU_image_output_type(), c.type);
    EXPECT_EQ(request->get_DRU_version(), c.version);
    EXPECT_EQ(request->get_DRU_image_width(), c.width);
    EXPECT_EQ(request->get_DRU_image_height(), c.height);
    ASSERT_NE(chosen(), nullptr);
    EXPECT_EQ(chosen()->given_width, c.width);
    EXPECT_EQ(chosen()->given_height, c.height);
    ASSERT_NE(request->get_DRU_image_contact(), nullptr);
    EXPECT_EQ(request->get_DRU_image_contact()->KOF_string_view(), "d");
  }
}

// A size or an output type given but not a number is a bad request: the
// error maker with the reason on its page and status 400, the maker asked
// for never drawing. Numbers that merely name nothing stay as they were.
TEST_F(Request_Test, UnreadableSizesAndOutputTypesAreBadRequests) {
  struct Case {
    const char *payload;
    const char *reason;  // nullptr: served as asked
  };
  const Case cases[] = {
      {"1&d&foo&1&foo&x", "The size \"foo\" cannot be read."},
      {"1&d&foo&1&&x", "The size \"\" cannot be read."},
      {"1&d&foo&1&,5&x", "The size \",5\" cannot be read."},
      // The short form's place when no output type stands before it.
      {"1&d&foo&bar&x", "The size \"bar\" cannot be read."},
      {"1&d&foo&abc&400,300", "The output type \"abc\" cannot be read."},
      {"abc&d&foo&400,300&x", "The output type \"abc\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_output_type=abc", "The output type \"abc\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=wide&image_height=5", "The size \"wide\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=5&image_height=%1B%5B2J",
       "The size \"?[2J\" cannot be read."},
      // A number is one as a whole: a number followed by anything else is
      // none, in either form and on either side.
      {"1&d&foo&1&12abc,10&x", "The size \"12abc,10\" cannot be read."},
      {"1&d&foo&1&12,10px&x", "The size \"12,10px\" cannot be read."},
      {"1&d&foo&12abc,10&x", "The size \"12abc,10\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=12abc&image_height=10", "The size \"12abc\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=12&image_height=10%20x", "The size \"10 x\" cannot be read."},
      // An output type is a whole decimal integer: an exponent or a
      // fraction makes none.
      {"1&d&foo&1e3&400,300", "The output type \"1e3\" cannot be read."},
      {"1&d&foo&4x&400,300", "The output type \"4x\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_output_type=1e3&image_width=4&image_height=3",
       "The output type \"1e3\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_output_type=1.5", "The output type \"1.5\" cannot be read."},
      // Sizes and output types are decimal numbers: no hexadecimal, no
      // exponent, nothing beyond a number; an output type fits its field.
      {"1&d&foo&1&0x10,16&x", "The size \"0x10,16\" cannot be read."},
      {"1&d&foo&1&1e3,1&x", "The size \"1e3,1\" cannot be read."},
      {"1&d&foo&1&1.5e2,3.25&x", "The size \"1.5e2,3.25\" cannot be read."},
      {"1&d&foo&1&inf,5&x", "The size \"inf,5\" cannot be read."},
      {"1&d&foo&1&nan,5&x", "The size \"nan,5\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=0x10&image_height=16", "The size \"0x10\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_width=16&image_height=1e3", "The size \"1e3\" cannot be read."},
      {"1&d&foo&4294967297&400,300", "The output type \"4294967297\" cannot be read."},
      {"1&d&foo&-2147483649&400,300", "The output type \"-2147483649\" cannot be read."},
      {"1&d&foo&0x10&400,300", "The output type \"0x10\" cannot be read."},
      {"dru_version=1&image_maker=foo&image_output_type=4294967297", "The output type \"4294967297\" cannot be read."},
      // Past the pixel budget or the largest side, however the maker would
      // have cut it down.
      {"1&d&foo&1&1,16777217&x", "The size 1 x 16777217 is larger than this server draws (10000 pixels a side at most)."},
      {"1&d&foo&1&2000,8389&x", "The size 2000 x 8389 is larger than this server draws (16777216 pixels at most)."},
      {"1&d&foo&1&10001,100&x", "The size 10001 x 100 is larger than this server draws (10000 pixels a side at most)."},
      {"1&d&foo&1&400,300&x", nullptr},
      {"1&d&foo&1&1.5,3.25&x", nullptr},
      {"1&d&foo&1&-5,+7&x", nullptr},
      {"1&d&foo&1&10000,1677&x", nullptr},
      {"1&d&foo&2147483647&400,300", nullptr},
      {"1&d&foo&-2147483648&400,300", nullptr},
      {"dru_version=1&image_maker=foo&image_output_type=1000&image_width=4&image_height=3", nullptr},
      {"1&d&foo&400,300&x", nullptr},
      {"dru_version=1&image_maker=foo&image_output_type=&image_width=&image_height=", nullptr},
      {"1&d&foo&5&400,300", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.payload);
    parse(c.payload);
    if (!c.reason) {
      EXPECT_EQ(chosen_class(), "foo_Image_Maker");
      EXPECT_EQ(request->get_DRU_reply_status(), 0u);
      continue;
    }
    EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
    EXPECT_EQ(request->get_DRU_reply_status(), uint32_t(NEV_STATUS_BAD_REQUEST));
    EXPECT_EQ(request->get_DRU_image_output_type(), DRU_OUTPUT_PNG);
    auto *error_maker = dynamic_cast<DRU_Image_Maker *>(request->get_DRU_image_maker());
    ASSERT_NE(error_maker, nullptr);
    KOF_Widestring *shown = error_maker->get_DRU_error_page()->DRU_shown_text();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->KOF_utf8_value(), c.reason);
    error_maker->DRU_end_request();
  }
  // The text a page shows of a long one is cut.
  parse("1&d&foo&1&" + std::string(60, 'w') + "&x");
  auto *error_maker = dynamic_cast<DRU_Image_Maker *>(request->get_DRU_image_maker());
  ASSERT_NE(error_maker, nullptr);
  EXPECT_EQ(error_maker->get_DRU_error_page()->DRU_shown_text()->KOF_utf8_value(),
            "The size \"" + std::string(40, 'w') + "...\" cannot be read.");
  error_maker->DRU_end_request();
}

TEST_F(Request_Test, KeyedFormReadsTheCommonKeys) {
  parse("dru_version=1&image_maker=foo&image_width=640&image_height=480&image_output_type=1006"
        "&image_expiration=90&session_name=s1&request_name=r1&cache_instruction=store&image_contact=me");
  EXPECT_EQ(chosen_class(), "foo_Image_Maker");
  EXPECT_EQ(request->get_DRU_request_form(), DRU_FORM_KEYED);
  EXPECT_EQ(request->get_DRU_image_output_type(), 1006);
  EXPECT_EQ(request->get_DRU_version(), 1);
  EXPECT_EQ(request->get_DRU_image_width(), 640.f);
  EXPECT_EQ(request->get_DRU_image_height(), 480.f);
  EXPECT_EQ(request->get_DRU_image_expiration(), 90);
  EXPECT_EQ(request->get_DRU_session_name()->KOF_string_view(), "s1");
  EXPECT_EQ(request->get_DRU_request_name()->KOF_string_view(), "r1");
  EXPECT_EQ(request->get_DRU_cache_instruction()->KOF_string_view(), "store");
  EXPECT_EQ(request->get_DRU_image_contact()->KOF_string_view(), "me");
  // The maker is chosen, sized (clamped by the base), then given its expiration.
  ASSERT_NE(chosen(), nullptr);
  EXPECT_EQ(chosen()->calls, (std::vector<std::string>{"begin", "size", "expiration"}));
  EXPECT_EQ(chosen()->get_DRU_reply_expiration(), 90u);

  parse("dru_version=1&image_maker=foo&image_expiration=-5");
  EXPECT_EQ(request->get_DRU_image_expiration(), -5);
  EXPECT_EQ(chosen()->given_expiration, 0u);

  // Without both sides the maker keeps the size its last request ended with.
  chosen()->DRU_end_request();
  parse("dru_version=1&image_maker=foo&image_width=640");
  EXPECT_EQ(chosen()->calls.back(), "expiration");
  EXPECT_EQ(chosen()->get_DRU_image_width(), 0.f);
  EXPECT_EQ(chosen()->get_DRU_image_height(), 0.f);
  EXPECT_EQ(request->get_DRU_session_name(), nullptr);
}

TEST_F(Request_Test, InvalidInputIsLoggedAndServedByTheErrorMaker) {
  std::string errors = parse_capturing("dru_version=1&image_maker=chart");
  EXPECT_EQ(errors,
            "NEV Server 1: Error: Input string not valid. Input string:\"dru_version=1&image_maker=chart\"; "
            "Number of parsed components: 2.\n");
  EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
  EXPECT_EQ(request->get_DRU_request_kind(), DRU_KIND_IMAGE);
  EXPECT_EQ(request->get_DRU_image_width(), 0.f);
  EXPECT_EQ(request->get_DRU_image_height(), 0.f);
  // 0 by 0 asks the maker for its default size, the smallest image.
  auto *error_maker = dynamic_cast<DRU_Image_Maker *>(request->get_DRU_image_maker());
  ASSERT_NE(error_maker, nullptr);
  EXPECT_EQ(error_maker->get_DRU_image_width(), 100.f);
  EXPECT_EQ(error_maker->get_DRU_image_height(), 100.f);
  EXPECT_TRUE(error_maker->get_DRU_is_default_size());

  // Other ways to be invalid: an unknown maker, a short positional image
  // request, no maker name.
  for (const char *payload : {"1&d&nosuchmaker&1&10,10", "1&d&chart&1", "dru_version=1&a=b&c=d"}) {
    SCOPED_TRACE(payload);
    errors = parse_capturing(payload);
    EXPECT_NE(errors.find("Error: Input string not valid. Input string:\""), std::string::npos);
    EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
  }

  // A long input shows its first 256 characters.
  std::string long_input = "1&d&" + std::string(300, 'x');
  errors = parse_capturing(long_input);
  EXPECT_EQ(errors, "NEV Server 1: Error: Input string not valid. First part of input string:\"" +
                        long_input.substr(0, 256) + " ...\"; Number of parsed components: 3.\n");

  // Control characters never reach the log as they are; silent at level 0.
  errors = parse_capturing("1&\n&x");
  EXPECT_EQ(errors.find('\n'), errors.size() - 1);
  EXPECT_NE(errors.find("\"1&\\n&x\""), std::string::npos);
  errors = parse_capturing("1&\x1b[2J\r&x");
  EXPECT_EQ(errors.find('\x1b'), std::string::npos);
  EXPECT_NE(errors.find("\"1&\\x1B[2J\\r&x\""), std::string::npos);
  server->set_NEV_report_level(0);
  EXPECT_EQ(parse_capturing("1&d"), "");
  EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
}

// Chart data is counted before any maker reads it: every number, and each
// series as the series weight more; past the budget the error maker
// answers with 400 and the maker asked for is never given the request.
TEST_F(Request_Test, ChartDataPastTheValueBudgetIsRefusedBeforeTheMakerSeesIt) {
  request->set_DRU_value_budget(1000);
  auto lines = [](int count, const char *line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
  };
  struct Case {
    std::string payload;
    uint64_t values;
    bool refused;
  } cases[] = {
      {"dru_version=1&image_maker=foo&data_values=1 2 3 4", 4 + 100, false},
      {"dru_version=1&image_maker=foo&data_1=1 2&data_2=3,4&y1_data_3=5;6", 6 + 300, false},
      {"dru_version=1&image_maker=foo&y2_data_values=" + lines(9, "1 2\n"), 18 + 900, false},
      {"dru_version=1&image_maker=foo&data_values=" + lines(10, "1 2\n"), 20 + 1000, true},
      // Empty lines are series too: the costly part of a chart.
      {"dru_version=1&image_maker=foo&data_values=1" + lines(10, "\n") + "1", 2 + 1100, true},
      {"dru_version=1&image_maker=foo&data_values=" + lines(1001, "7 "), 1001 + 100, true},
      // Escaped separators count once they are read.
      {"dru_version=1&image_maker=foo&data_values=" + lines(12, "1%0A"), 12 + 1200, true},
      // Keys that only look like data do not count.
      {"dru_version=1&image_maker=foo&data_format_type=1&data_x=" + lines(2000, "1 ") + "&mydata_1=" + lines(2000, "1 "),
       0, false},
      {"1&d&foo&1&100,100&data_1=" + lines(1200, "1 "), 1200 + 100, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.payload.substr(0, 80));
    parse(c.payload);
    EXPECT_EQ(request->DRU_carried_value_count(), c.values);
    if (c.refused) {
      EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
      EXPECT_EQ(request->get_DRU_reply_status(), uint32_t(NEV_STATUS_BAD_REQUEST));
    } else {
      EXPECT_EQ(chosen_class(), "foo_Image_Maker");
    }
  }
}

TEST_F(Request_Test, SizeTextNeedsANumberOnEachSideOfItsComma) {
  struct Case {
    const char *text;
    bool parsed;
    float width, height;  // NaN: left as it was
  };
  const Case cases[] = {
      {"1234,5", true, 1234, 5}, {",5", false, NAN, NAN},   {"5,", false, NAN, NAN},
      {"5", false, NAN, NAN},    {"abc,5", false, NAN, 5},  {"7,x", false, 7, NAN},
      {"1.5,2.25", true, 1.5, 2.25}, {"1.5,2e2", false, 1.5, NAN}, {"0x10,16", false, NAN, 16},
      {" 5,6", false, NAN, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    float width = -1, height = -1;
    EXPECT_EQ(DRU_Page_View_Request::DRU_parse_size_text(text(c.text), &width, &height), c.parsed);
    EXPECT_EQ(width, std::isnan(c.width) ? -1.f : c.width);
    EXPECT_EQ(height, std::isnan(c.height) ? -1.f : c.height);
  }
}

TEST_F(Request_Test, MakerClassesAreFoundByNameOnlyWhenTheyAreImageMakers) {
  uint32_t before = request->DRU_maker_count();
  EXPECT_EQ(before, 22u);
  parse("1&d&foo&1&200,100");
  EXPECT_EQ(chosen_class(), "foo_Image_Maker");
  EXPECT_EQ(request->get_DRU_request_kind(), DRU_KIND_IMAGE);
  ASSERT_EQ(request->DRU_maker_count(), before + 1);
  // In its sorted place, between "file" and "line", with kind 5.
  uint32_t at = 0;
  while (at < request->DRU_maker_count() && request->DRU_maker_name_at_index(at)->KOF_string_view() != "foo") ++at;
  ASSERT_GT(at, 0u);
  EXPECT_EQ(request->DRU_maker_name_at_index(at - 1)->KOF_string_view(), "file");
  EXPECT_EQ(request->DRU_maker_name_at_index(at + 1)->KOF_string_view(), "line");
  EXPECT_EQ(request->DRU_maker_kind_at_index(at), DRU_KIND_IMAGE);
  EXPECT_EQ(request->DRU_maker_class_name_at_index(at)->KOF_string_view(), "foo_Image_Maker");
  // The same instance serves again.
  ZQ_Root *first = request->get_DRU_image_maker();
  parse("1&d&foo&1&200,100");
  EXPECT_EQ(request->get_DRU_image_maker(), first);
  EXPECT_EQ(request->DRU_maker_named(text("foo")), first);

  // A class of that name that is no image maker is not served.
  std::string errors = parse_capturing("1&d&baz&1&200,100");
  EXPECT_EQ(chosen_class(), "DRU_Error_Image_Maker");
  EXPECT_EQ(request->DRU_maker_count(), before + 1);
  EXPECT_EQ(request->DRU_register_maker_named_class_name(text("baz"), text("baz_Image_Maker")), -1);
  EXPECT_EQ(request->DRU_register_maker_named_class_name(text("base"), text("DRU_Image_Maker")), -1);
  EXPECT_EQ(request->DRU_maker_named(text("baz")), nullptr);
}

TEST_F(Request_Test, ServiceKindsTakeThePositionalFormWithoutImageFields) {
  parse("1&d&cache&session_name=s&request_name=r");
  EXPECT_EQ(chosen_class(), "DRU_Cache_Image_Maker");
  EXPECT_EQ(request->get_DRU_request_kind(), DRU_KIND_CACHE);
  EXPECT_EQ(request->get_DRU_request_form(), DRU_FORM_POSITIONAL_SERVICE);
  EXPECT_EQ(request->get_DRU_image_output_type(), 0);
  EXPECT_EQ(request->get_DRU_session_name()->KOF_string_view(), "s");
  EXPECT_EQ(request->get_DRU_request_name()->KOF_string_view(), "r");
  // The cache maker keeps its day of expiration whatever the request asks.
  parse("dru_version=1&image_maker=cache&image_expiration=5");
  auto *cache_maker = dynamic_cast<DRU_Cache_Image_Maker *>(request->get_DRU_image_maker());
  ASSERT_NE(cache_maker, nullptr);
  EXPECT_EQ(cache_maker->get_DRU_reply_expiration(), 86400u);
}

TEST(PageViewRequest, OutputTypesCarryTheirContentTypes) {
  const int32_t types[][2] = {{0, 0},    {1, 1},    {2, 4},    {3, 7},      {4, 12},     {1004, 5},
                              {1005, 2}, {1006, 8}, {1007, 3}, {1008, 10},  {1009, 9},   {1010, 11},
                              {1011, 8}, {5, 0},    {999996, 0}, {999997, 13}, {999998, 6}, {999999, 5}};
  for (const auto &t : types)
    EXPECT_EQ(DRU_Page_View_Request::DRU_content_type_code_for_output_type(t[0]), uint32_t(t[1])) << t[0];
}

TEST(PageViewRequest, PeersAreTrustedByWhatTheServerNoted) {
  EXPECT_EQ(DRU_Page_View_Request::DRU_trust_for_peer_loopback(1, 0), uint32_t(DRU_TRUST_OWNER));
  EXPECT_EQ(DRU_Page_View_Request::DRU_trust_for_peer_loopback(0, 1), uint32_t(DRU_TRUST_LOCAL));
  EXPECT_EQ(DRU_Page_View_Request::DRU_trust_for_peer_loopback(0, 0), uint32_t(DRU_TRUST_NONE));
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
  EXPECT_EQ(request->get_DRU_trust(), uint32_t(DRU_TRUST_NONE));
}

// The client state without a server: query forming, host rules, reply
// parsing, image decoding, limits checked before any connection.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/client/qc_client_exchange.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_image.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text is built from the stored length, so no closing zero is needed. A missing query and an
// empty one both give an empty string.
std::string query_of(QC_Client_State *state) {
  KOF_Bytes *query = state->get_QC_query_data();
  return query ? std::string(reinterpret_cast<const char *>(query->elements), query->length) : std::string();
}

// Each test gets a fresh state, so counts and settings from one test cannot leak into the next.
struct Client_State_Test : ::testing::Test {
  QC_Client_State *state = nullptr;
  void SetUp() override {
    state = (new QC_Client_State)->KOF_init();
  }
  void TearDown() override { state->KOF_release(); }
};

}  // namespace

// The table covers each status with LF line ends and most of them again with CR LF. The body is
// cut to the announced length: 3 out of "abcdef" gives "abc", while 4 announced with 3 present is
// refused. A length too large for 32 bits must also count as beyond the data.
TEST(ReplyBody, IsTakenByContentLengthAfterTheBlankLine) {
  struct Case {
    const char *reply;
    uint32_t status;
    const char *body;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\nContent-Length: 3\n\nabc", QC_REPLY_BODY_FOUND, "abc"},
      {"HTTP/1.1 200 OK\nContent-Length: 3\n\nabcdef", QC_REPLY_BODY_FOUND, "abc"},
      {"HTTP/1.1 200 OK\nContent-Length: 0\n\n", QC_REPLY_BODY_FOUND, ""},
      {"HTTP/1.1 200 OK\nContent-Length: 3\nabc", QC_REPLY_NO_DELIMITER, ""},
      {"HTTP/1.1 200 OK\n\nabc", QC_REPLY_NO_CONTENT_LENGTH, ""},
      {"HTTP/1.1 200 OK\n\nContent-Length: 3", QC_REPLY_NO_CONTENT_LENGTH, ""},  // in the body, not the header
      {"HTTP/1.1 200 OK\nContent-Length: 4\n\nabc", QC_REPLY_LENGTH_BEYOND_DATA, ""},
      {"Content-Length: 99999999999999999999\n\nabc", QC_REPLY_LENGTH_BEYOND_DATA, ""},
      // A head whose lines end in CR LF, as the page-view server writes it.
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", QC_REPLY_BODY_FOUND, "abc"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n\n\nab", QC_REPLY_BODY_FOUND, "\n\nab"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", QC_REPLY_BODY_FOUND, ""},
      {"HTTP/1.1 200 OK\r\n\r\nContent-Length: 3", QC_REPLY_NO_CONTENT_LENGTH, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nabc", QC_REPLY_NO_DELIMITER, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    // Both outputs start at 7 so that a call which leaves length unset is noticed: the failing
    // cases expect an empty body, which needs length 0.
    uint32_t offset = 7, length = 7;
    uint32_t status = QC_reply_body_range(reinterpret_cast<const uint8_t *>(c.reply), uint32_t(strlen(c.reply)),
                                          &offset, &length);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::string(c.reply + offset, length), c.body);
  }
}

// Writes a small bitmap with the platform writer and reads it back, so no image files are needed.
// PNG and TIFF must each be recognised from the bytes alone, as no format is passed to the
// decoder.
TEST(ImageDecoding, GoesThroughThePlatformReaders) {
  ZQP_Bitmap bitmap;
  bitmap.width = 3;
  bitmap.height = 2;
  bitmap.pixels.assign(3 * 2 * 4, 0x7F);
  for (ZQP_Image_Format kind : {ZQP_IMAGE_PNG, ZQP_IMAGE_TIFF}) {
    SCOPED_TRACE(int(kind));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(bitmap, kind, ZQP_Image_Write_Options(), &bytes));
    QC_Image *image = QC_decode_image(bytes.data(), uint32_t(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->format, uint32_t(kind == ZQP_IMAGE_PNG ? QC_IMAGE_PNG : QC_IMAGE_TIFF));
    ASSERT_NE(image->pixels, nullptr);
    // 3 by 2 pixels at 4 bytes each give 24 bytes, whichever format carried them.
    EXPECT_EQ(image->pixels->length, 24u);
    image->KOF_release();
    // Cut short, the bytes decode to nothing.
    EXPECT_EQ(QC_decode_image(bytes.data(), uint32_t(bytes.size() / 2)), nullptr);
  }
  EXPECT_EQ(QC_decode_image(reinterpret_cast<const uint8_t *>("abc"), 3), nullptr);
}

TEST_F(Client_State_Test, StartsWithTheInternalServerAndDesignerModeOff) {
  EXPECT_EQ(QC_Client_State::get_QC_is_interface_builder_plugin(), 0);
  EXPECT_EQ(state->get_QC_input_type(), uint32_t(QC_INPUT_PIE));
  EXPECT_EQ(std::string(state->get_QC_input_string()->KOF_string_view()), "1,2,3,4,5,6");
  // The expected address comes from the same function the client uses, so the test does not depend
  // on its exact text.
  EXPECT_EQ(std::string(state->get_QC_server_ip_string()->KOF_string_view()), QC_internal_server_address());
  EXPECT_EQ(state->get_QC_client_connection_type(), uint32_t(QC_CONNECTION_UNIX_PATH));
  EXPECT_EQ(state->get_QC_seconds_to_timeout(), -1);
}

// The host text alone decides the connection type. "EMBEDDED" and the empty text both lead back to
// the internal server, and the capitals show that letter case does not matter.
TEST_F(Client_State_Test, HostTextsSelectConnectionTypes) {
  struct Case {
    const char *host;
    uint32_t type;
  };
  const Case cases[] = {{"::1", 5}, {"localhost", 5}, {"local", 2}, {"/tmp/x", 1}, {"fe80::1", 6},
                        {"192.168.1.2", 6}, {"EMBEDDED", 1}, {"", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.host);
    // Going back to "::1" first gives each case the same start. Otherwise a case expecting type 1
    // right after another of type 1 would pass even if the call did nothing.
    state->QC_update_using_host_string("::1");
    state->QC_update_using_host_string(c.host);
    EXPECT_EQ(state->get_QC_client_connection_type(), c.type);
  }
  EXPECT_EQ(std::string(state->get_QC_server_ip_string()->KOF_string_view()), QC_internal_server_address());
  // The same address again keeps the attempts counted.
  state->set_QC_number_of_connection_attempts(2);
  // The table ended on the empty host, so the internal address is already set and "embedded"
  // changes nothing: the count stays 2. Moving to "::1" is a real change and sets it to 0.
  state->QC_update_using_host_string("embedded");
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 2u);
  state->QC_update_using_host_string("::1");
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 0u);
}

// Most types put the kind, output type and image size ahead of the input text, and type 20 sends
// the text alone. Types 6 and 50 replace the output type with 1005 and ask for rescale type 2.
TEST_F(Client_State_Test, QueriesAreFormedByInputType) {
  state->set_QC_image_width(200);
  state->set_QC_image_height(100);
  state->set_QC_image_output_type(4);
  struct Case {
    uint32_t type;
    const char *query;
    uint32_t rescale;
  };
  const Case cases[] = {
      {1, "1&d&pie&4&200.000000,100.000000&a=1", 0},
      {5, "1&d&column&4&200.000000,100.000000&a=1", 0},
      {6,
       "dru_version=1&image_contact=d&image_maker=calendar&image_output_type=1005&image_width=140&image_height=150&"
       "a=1",
       2},
      {20, "a=1", 0},
      {50, "1&d&document&1005&0,0&a=1", 2},
      {51, "1&d&document&1005&200.000000,100.000000&a=1", 0},
      {60, "1&d&chart&4&200.000000,100.000000&a=1", 0},
      {77, "1&d&error&4&200.000000,100.000000&a=1", 0},
  };
  // The cases share one state on purpose. Type 6 writes 140 by 150 into its query, yet type 51
  // later shows 200 by 100 again, so forming a query must not alter the stored size.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    state->QC_update_using_input_string_type("a=1", c.type);
    state->QC_form_query_data();
    EXPECT_EQ(query_of(state), c.query);
    EXPECT_EQ(state->get_QC_image_rescale_type(), c.rescale);
  }
  // The state still holds the query of the last case. Type 0 must clear it as well as print the
  // message, or the old request could be sent again.
  state->QC_update_using_input_string_type("a=1", 0);
  ::testing::internal::CaptureStderr();
  state->QC_form_query_data();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No input type set\n");
  EXPECT_EQ(query_of(state), "");
}

TEST_F(Client_State_Test, BuildingCountNeverPassesTwo) {
  // Five increments must leave the count at 2.
  for (int i = 0; i < 5; ++i) state->QC_increment_building_image_request_count();
  EXPECT_EQ(state->get_QC_building_image_request_count(), 2u);
}

TEST_F(Client_State_Test, OversizedBlockIsRefusedBeforeAnyConnection) {
  // One byte over the limit is the smallest block that has to be refused.
  std::vector<uint8_t> block(QC_MAXIMUM_REQUEST_BLOCK + 1, 'x');
  // The outputs start with values that are not empty, so the checks below prove that the call
  // cleared them. The made-up pointer is compared but never followed by the test.
  uint8_t *body = reinterpret_cast<uint8_t *>(1);
  uint32_t length = 9;
  QC_Connection *connection = nullptr;
  ::testing::internal::CaptureStderr();
  QC_output_image(block.data(), uint32_t(block.size()), &body, &length, &connection);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("QC Client Error: Input is too large and must be less than 50000000 bytes."),
            std::string::npos);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(connection, nullptr);
}

TEST_F(Client_State_Test, AttemptsStopAtTheMaximum) {
  ZQ_Temporary_Folder folder("qc-client");
  // Nobody listens at this address.
  state->QC_update_using_host_string(folder.file("nobody").c_str());
  state->set_QC_seconds_to_timeout(1);
  state->set_QC_maximum_number_of_connection_attempts(2);
  state->QC_update_using_input_string_type("a=1", 20);
  state->QC_form_query_data();
  ::testing::internal::CaptureStderr();
  // The loop asks once more than the maximum of 2. The third call must return null without trying,
  // which shows as a count still at 2 and two reports instead of three.
  for (int i = 0; i < 3; ++i) {
    KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
    EXPECT_EQ(body, nullptr);
  }
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 2u);
  size_t reports = 0;
  // Moving one place past each match keeps find from returning the same report again.
  for (size_t at = 0; (at = errors.find("Failed to connect to restarted NEV server.", at)) != std::string::npos; ++at)
    ++reports;
  EXPECT_EQ(reports, 2u);
}

// A socket server on a free loopback TCP channel takes requests from the
// chart-code client state; its test delegate parses each with a page-view
// request and replies with the chosen maker, the form, the output type and
// the size.
#include "dru_test_makers.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_page_view_request.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

// One request object is kept for the delegate's whole life and parses each message it is given, so
// a second query meets whatever the first one left in it. The reply is a one-line summary of the
// parse, which lets the test compare results as text.
class Test_Page_View_Delegate : public NEV_Client_State_Delegate {
  ZQ_DECLARE_CLASS(Test_Page_View_Delegate)
  DRU_Page_View_Request *request = nullptr;
  void NEV_process_client(NEV_Server_Client_Record *client) override;

 protected:
  ~Test_Page_View_Delegate() override {
    if (request) request->KOF_release();
  }
};

ZQ_DEFINE_CLASS(Test_Page_View_Delegate, NEV_Client_State_Delegate, {}, {})

void Test_Page_View_Delegate::NEV_process_client(NEV_Server_Client_Record *client) {
  // Built on first use, because it is initialised with the delegate's server. The destructor drops
  // this one reference, and tolerates a delegate that never processed a client.
  if (!request) request = (new DRU_Page_View_Request)->NEV_init_with_server(server);
  // Set before the parse, so that the bytes are read with the sending client's order and not with
  // that of an earlier message.
  request->set_NEV_byte_order(client->byte_order);
  request->DRU_parse_request(client->input_bytes);
  ZQ_Root *maker = request->get_DRU_image_maker();
  char line[256];
  // %g prints whole sizes without decimals, so a width of 400 and a height of 300 give "400x300",
  // the form the expectations use. A null maker is reported as "none".
  snprintf(line, sizeof line, "%s form=%d type=%d %gx%g", maker ? maker->get_KOF_class()->name : "none",
           request->get_DRU_request_form(), request->get_DRU_image_output_type(),
           double(request->get_DRU_image_width()), double(request->get_DRU_image_height()));
  std::string body = line;
  // Ended only after the summary line is formatted, so the name, form, type and size are read
  // while the maker still holds its request.
  if (DRU_Maker_Protocol *chosen = request->DRU_chosen_maker()) chosen->DRU_end_request();
  // Content-Length counts the body alone, without the status line, the header or the blank line
  // that ends them.
  std::string reply = "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
  client->set_NEV_output_bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(reply.data()), uint32_t(reply.size())));
}

namespace {

// The condition is tested before the clock, so one that already holds returns true at once. One
// that stays false costs about ten seconds.
bool round_trip_wait(const std::function<bool()> &condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

struct Round_Trip_Test : ::testing::Test {
  NEV_Socket_Server *server = nullptr;
  QC_Client_State *state = nullptr;

  void SetUp() override {
    QC_report_level = 0;
    server = (new NEV_Socket_Server)->KOF_init();
    server->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
    std::random_device seed;
    // The base port falls between 20000 and 49999, drawn at random so that test runs side by side
    // seldom pick the same one.
    server->set_NEV_base_port(20000 + seed() % 30000);
    server->set_NEV_channel_count(3);
    server->set_NEV_report_level(0);
    server->set_NEV_maximum_delegates(2);
    server->set_NEV_delegate_class(Test_Page_View_Delegate::KOF_class_record());
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
    // The server starts on its own thread, so its socket may not exist yet. Waiting for either a
    // socket or an ended server keeps a failed start from using up the whole ten seconds.
    ASSERT_TRUE(round_trip_wait([this] { return server->get_NEV_listening_socket() >= 0 || server->get_NEV_has_ended(); }));
    if (server->get_NEV_listening_socket() < 0) GTEST_SKIP() << "no free loopback port";

    // The client state, on a connection to the server's own channel.
    state = (new QC_Client_State)->KOF_init();
    state->set_QC_seconds_to_timeout(5);
    QC_Connection record;
    QC_connection_init(&record, QC_KIND_TIMED);
    record.receive_timeout_seconds = 5;
    record.send_timeout_seconds = 5;
    record.ip_version = 1;
    snprintf(record.host, sizeof record.host, "127.0.0.1");
    record.base_port = server->get_NEV_base_port();
    QC_connect_channels(&record, int32_t(server->get_NEV_channel()), int32_t(server->get_NEV_channel()));
    ASSERT_GE(record.socket, 0);
    // Only O_NONBLOCK is cleared and the other flags are kept, so that the exchanges in ask() wait
    // for data instead of returning early.
    int flags = fcntl(record.socket, F_GETFL, 0);
    fcntl(record.socket, F_SETFL, flags & ~O_NONBLOCK);
    // The record is a local of SetUp, so the state gets a heap copy that outlives it.
    state->QC_connection = static_cast<QC_Connection *>(malloc(sizeof(QC_Connection)));
    *state->QC_connection = record;
  }
  // Also runs after a skipped or failed SetUp, hence the null checks. The client goes first; then
  // the server is stopped and waited for, because its thread still uses the object until it has
  // ended.
  void TearDown() override {
    if (state) state->KOF_release();
    if (server) {
      server->NEV_stop();
      EXPECT_TRUE(round_trip_wait([this] { return server->get_NEV_has_ended() != 0; }));
      server->KOF_release();
    }
  }
  std::string ask(const char *query) {
    state->QC_update_using_input_string_type(query, QC_INPUT_QUERY_AS_IS);
    state->QC_form_query_data();
    KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
    if (!body) return "<none>";
    std::string text(reinterpret_cast<const char *>(body->elements), body->length);
    body->KOF_release();
    return text;
  }
};

}  // namespace

TEST_F(Round_Trip_Test, ClientRequestsAreParsedByTheServersDelegate) {
  // In the positional form the third field names the maker, the fourth is the output type and the
  // fifth the size.
  EXPECT_EQ(ask("1&d&chart&1&400,300"), "DRU_Chart_Image_Maker form=5 type=1 400x300");
  EXPECT_EQ(ask("dru_version=1&image_maker=chart&image_width=640&image_height=480&image_output_type=1006"),
            "DRU_Chart_Image_Maker form=0 type=1006 640x480");
  // An output type of 5 is not kept: it is reported as 0, while maker and size stand.
  EXPECT_EQ(ask("1&d&chart&5&400,300"), "DRU_Chart_Image_Maker form=5 type=0 400x300");
  // Without a size the named form ends at the error maker, even though "chart" is a known name.
  EXPECT_EQ(ask("dru_version=1&image_maker=chart"), "DRU_Error_Image_Maker form=0 type=0 0x0");
  EXPECT_EQ(ask("1&d&foo&2&120,130"), "foo_Image_Maker form=5 type=2 120x130");
  // The same connection served them all.
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 0u);
}

/*
 * Sends requests through the HTTP transport to a local test server and checks the state it ends
 * in, the reply it hands out and what reached the server. A Rig joins a connection record, a
 * request builder with the address and a transport, and leaves them with a session begun and a
 * query body started. Tests then change the request kind, the callback or the session before
 * sending. The timeout tests run on a virtual clock, so half a minute of waiting is measured
 * without being spent.
 */
#include "foundation/collections/kof_string.h"
#include "net/client/qc_connection.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/online/kot_http_transport.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A transport over a record of the kind, with a query builder for the address.
struct Rig {
  // The transport is given this record's address, so the record is declared first and outlives it.
  QC_Connection record{};
  ZQ_Ref<KOT_Page_View_Server_Request> builder{(new KOT_Page_View_Server_Request)->KOF_init()};
  ZQ_Ref<KOT_HTTP_Transport> transport{nullptr};
  explicit Rig(const std::string &address, uint32_t kind = QC_KIND_PLAIN) {
    QC_connection_init(&record, kind);
    builder->get_KOT_address()->KOF_copy_characters_length(address.data(), uint32_t(address.size()));
    transport.reset((new KOT_HTTP_Transport)->KOT_init_with_transfer_record(&record));
    transport->set_KOT_request(builder.get());
    transport->KOT_begin_session();
    builder->KOT_begin_body(KOT_REQUEST_QUERY);
  }
};

struct Virtual_Time {
  Virtual_Time() { ZQP_clock_use_virtual_time(1000); }
  ~Virtual_Time() { ZQP_clock_use_real_time(); }
  double elapsed() const { return ZQP_clock_now() - 1000; }
};

// Asks to stop the first time it is called, which makes the moment of the first progress call
// measurable.
int32_t stop_at_once(QC_Connection *) { return QC_PROGRESS_STOP; }

}  // namespace

TEST(HttpTransport, AQueryReplyIsCopiedOutOnceAndAnErrorStatusStillFinishes) {
  ZQP_Test_Http_Server server;
  server.reply_with("111a2");
  Rig rig(server.url("/zentrac.dru"));
  ASSERT_TRUE(rig.transport->KOT_send_request());
  EXPECT_EQ(rig.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_FINISHED));
  ZQ_Ref<KOF_String> reply(owned("old"));
  rig.transport->KOT_copy_reply_to_string(reply.get());
  // The old text is replaced, not added to, and copying the reply takes the transport back to
  // idle.
  EXPECT_EQ(KOF_text(reply.get()), "111a2");
  EXPECT_EQ(rig.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_IDLE));
  EXPECT_EQ(server.requests()[0].rfind("GET /zentrac.dru?dru_version=1&image_output_type=1010 HTTP/1.1", 0), 0u);

  server.reply_with("Fail", 500);
  rig.builder->KOT_begin_body(KOT_REQUEST_MULTIPART);
  rig.builder->KOT_end_body();
  // The 500 reply still counts as a finished transfer, so sending succeeds.
  EXPECT_TRUE(rig.transport->KOT_send_request());
  EXPECT_NE(server.requests()[1].find("boundary=ZQI_Ud8tXFaO3m4Po"), std::string::npos);
}

TEST(HttpTransport, RefusedAddressesAndKindZeroSendNothing) {
  ZQP_Test_Http_Server server;
  // Two addresses have a scheme other than HTTP. The third points at the running server but has
  // bytes outside ASCII in its path.
  for (const std::string &address : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
                                     server.url("/caf\xC3\xA9")}) {
    Rig rig(address);
    EXPECT_FALSE(rig.transport->KOT_send_request()) << address;
    ZQ_Ref<KOF_String> reply(owned("unchanged"));
    rig.transport->KOT_copy_reply_to_string(reply.get());
    EXPECT_EQ(KOF_text(reply.get()), "unchanged");
    EXPECT_EQ(rig.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_IDLE));
  }
  Rig none(server.url("/zentrac.dru"));
  // The kind is cleared after the Rig is built, because its constructor starts a query body.
  none.builder->set_KOT_request_kind(KOT_REQUEST_NONE);
  EXPECT_FALSE(none.transport->KOT_send_request());
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpTransport, ASilentServerTimesOutAfterThirtySecondsOfClock) {
  ZQP_Test_Http_Server server;
  server.stay_silent();
  Virtual_Time time;
  Rig rig(server.url("/zentrac.dru"));
  EXPECT_FALSE(rig.transport->KOT_send_request());
  EXPECT_EQ(rig.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_FAILED));
  EXPECT_NEAR(time.elapsed(), 30.0, 1e-6);

  Rig monitored(server.url("/zentrac.dru"), QC_KIND_TIMED_WITH_PROGRESS);
  monitored.record.progress_callback = stop_at_once;
  double before = time.elapsed();
  EXPECT_FALSE(monitored.transport->KOT_send_request());
  EXPECT_EQ(monitored.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_STOPPED));
  // The difference leaves out the 30 seconds of the first wait. The callback ends this one after a
  // single second.
  EXPECT_NEAR(time.elapsed() - before, 1.0, 1e-6);
}

TEST(HttpTransport, WithoutASessionOnlyTheTickLimitEndsTheWait) {
  Virtual_Time time;
  Rig rig("http://127.0.0.1:9/never");
  // This undoes the session the Rig began, so the wait ends at 30.1 seconds as stopped, not at 30
  // as failed.
  rig.transport->KOT_cancel_session();
  EXPECT_FALSE(rig.transport->KOT_send_request());
  EXPECT_EQ(rig.transport->get_KOT_state(), uint32_t(KOT_TRANSPORT_STOPPED));
  EXPECT_NEAR(time.elapsed(), 30.1, 1e-6);
}

// Admin instructions: report levels of the server and the packet layer,
// cache deletion, terminate, and the refusal of requests not from the owner.
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "pageview/admin/dru_admin_image_maker.h"
#include "pageview/cache/dru_response_cache.h"
#include "pageview/core/dru_page_view_request.h"
#include "platform/ui/zqp_clock.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

int32_t g_admin_test_end_status = -1;
void admin_test_end(int32_t status) { g_admin_test_end_status = status; }

struct Admin_Test : ::testing::Test {
  ZQ_Ref<NEV_Socket_Server> server{(new NEV_Socket_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->NEV_init_with_server(server.get())};
  ZQ_Ref<DRU_Response_Cache> cache{(new DRU_Response_Cache)->KOF_init()};
  ZQ_Autorelease_Scope scope;
  int32_t saved_packet_level = QC_report_level;
  FILE *saved_packet_stream = QC_report_stream;

  void SetUp() override {
    server->set_NEV_report_level(0);
    DRU_Admin_Image_Maker::set_DRU_process_end_hook(&admin_test_end);
    g_admin_test_end_status = -1;
  }
  void TearDown() override {
    DRU_Admin_Image_Maker::set_DRU_process_end_hook(nullptr);
    QC_report_level = saved_packet_level;
    QC_report_stream = saved_packet_stream;
  }
  // Parses an admin request, marks its trust, performs it; what went to
  // standard error.
  std::string perform(const std::string &keys, uint32_t trust = DRU_TRUST_OWNER) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload("dru_version=1&image_maker=admin&" + keys));
    request->DRU_parse_request(bytes.get());
    request->set_DRU_trust(trust);
    DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
    EXPECT_NE(dynamic_cast<DRU_Admin_Image_Maker *>(request->get_DRU_image_maker()), nullptr);
    EXPECT_EQ(request->get_DRU_request_kind(), DRU_KIND_ADMIN);
    ::testing::internal::CaptureStderr();
    maker->DRU_read_request();
    maker->DRU_perform_with_cache(cache.get());
    maker->DRU_end_request();
    return ::testing::internal::GetCapturedStderr();
  }
  void store(const char *session, const char *request_name) {
    DRU_Cache_Request_Entry *entry = cache->DRU_store_entry_for_session_request(
        KOF_String::KOF_string_from_text_encoding_type(session, 4),
        KOF_String::KOF_string_from_text_encoding_type(request_name, 4));
    cache->DRU_fill_entry_reply_content_type(entry, nullptr, 5);
  }
  bool present(const char *session, const char *request_name) {
    return cache->DRU_entry_for_session_request(KOF_String::KOF_string_from_text_encoding_type(session, 4),
                                                KOF_String::KOF_string_from_text_encoding_type(request_name, 4));
  }
};

}  // namespace

TEST_F(Admin_Test, ReportOperationsSetTheLevelsAndPrintTheirLinesAtAnyLevel) {
  struct Case {
    const char *operation;
    int32_t level;
    const char *what;
  };
  const Case cases[] = {{"summary", 2, "summary and errors"},
                        {"all", 3, "everything"},
                        {"off", 0, "nothing"},
                        {"error", 1, "error only"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.operation);
    server->set_NEV_report_level(c.level == 0 ? 2 : 0);
    EXPECT_EQ(perform(std::string("instruction=report&operation=") + c.operation),
              std::string("ADMIN: Setting server to report ") + c.what + ".\n");
    EXPECT_EQ(server->get_NEV_report_level(), c.level);
    QC_report_level = c.level == 0 ? 2 : 0;
    QC_report_stream = nullptr;
    EXPECT_EQ(perform(std::string("instruction=packet_report&operation=") + c.operation),
              std::string("ADMIN: Setting packet processing to report ") + c.what + ".\n");
    EXPECT_EQ(QC_report_level, c.level);
    EXPECT_EQ(QC_report_stream, stderr);
  }
  // Unknown operations and instructions change nothing and say nothing.
  server->set_NEV_report_level(1);
  EXPECT_EQ(perform("instruction=report&operation=loud"), "");
  EXPECT_EQ(perform("instruction=reboot&operation=all"), "");
  EXPECT_EQ(perform("operation=all"), "");
  EXPECT_EQ(server->get_NEV_report_level(), 1);
}

TEST_F(Admin_Test, CacheInstructionsDeleteOneSessionAllOrTheExpired) {
  store("s1", "a");
  store("s1", "b");
  store("s2", "a");
  server->set_NEV_report_level(2);
  EXPECT_EQ(perform("instruction=cache&operation=delete&session_name=s1"),
            "ADMIN: Deleting cache for session: s1\n");
  EXPECT_FALSE(present("s1", "a"));
  EXPECT_FALSE(present("s1", "b"));
  EXPECT_TRUE(present("s2", "a"));

  ZQP_clock_use_virtual_time(2000000);
  store("s3", "old");
  ZQP_clock_advance(86401);
  store("s3", "new");
  EXPECT_EQ(perform("instruction=cache&operation=delete_expired_entries"), "ADMIN: Deleting expired cache entries.\n");
  ZQP_clock_use_real_time();
  EXPECT_FALSE(present("s3", "old"));
  EXPECT_TRUE(present("s3", "new"));

  // An empty session name names no session.
  EXPECT_EQ(perform("instruction=cache&operation=delete&session_name="), "ADMIN: Deleting cache for session: \n");
  EXPECT_TRUE(present("s2", "a"));

  // Quiet below level 2; without a session every session goes.
  server->set_NEV_report_level(1);
  EXPECT_EQ(perform("instruction=cache&operation=delete"), "");
  EXPECT_EQ(cache->DRU_session_count(), 0u);
}

TEST_F(Admin_Test, RequestsNotFromTheOwnerChangeNothing) {
  store("s1", "a");
  for (uint32_t trust : {uint32_t(DRU_TRUST_NONE), uint32_t(DRU_TRUST_LOCAL)}) {
    SCOPED_TRACE(trust);
    std::string errors = perform("instruction=cache&operation=delete", trust);
    EXPECT_EQ(errors.rfind("DRU-URL security trap: An administrative request can not come from a remote source.", 0),
              0u);
    EXPECT_TRUE(present("s1", "a"));
    perform("instruction=report&operation=all", trust);
    EXPECT_EQ(server->get_NEV_report_level(), 0);
    perform("instruction=terminate", trust);
    EXPECT_EQ(g_admin_test_end_status, -1);
    EXPECT_EQ(server->get_NEV_run_state(), uint32_t(NEV_RUN_STATE_RUNNING));
  }
}

TEST_F(Admin_Test, TerminateStopsTheServerThenEndsTheProcess) {
  server->set_NEV_report_level(2);
  EXPECT_EQ(perform("instruction=terminate"), "ADMIN: Terminating.\n");
  EXPECT_EQ(server->get_NEV_run_state(), uint32_t(NEV_RUN_STATE_STOPPING));
  EXPECT_EQ(g_admin_test_end_status, 0);
}

TEST_F(Admin_Test, WithoutACacheCacheInstructionsDoNothing) {
  ZQ_Ref<KOF_Bytes> bytes(test_payload("dru_version=1&image_maker=admin&instruction=cache&operation=delete"));
  request->DRU_parse_request(bytes.get());
  request->set_DRU_trust(DRU_TRUST_OWNER);
  store("s", "r");
  server->set_NEV_report_level(2);
  request->DRU_chosen_maker()->DRU_read_request();
  ::testing::internal::CaptureStderr();
  request->DRU_chosen_maker()->DRU_perform_with_cache(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(present("s", "r"));
}

// The page-view delegate serving requests of every kind through its real
// server object: permissions, images rendered and encoded, the cache-store
// and admin rules and their trap lines; and a real server on a loopback
// port answering the chart-code client state, raw sockets and libcurl with
// rendered PNGs.
#include "dru_test_makers.h"
#include "dru_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/cache/dru_response_cache.h"
#include "pageview/core/dru_error_image_maker.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/tests/support/hk_picture_book_test_support.h"
#include "pageview/books/dru_document_book_maker.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/server/dru_page_view_server.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <curl/curl.h>
#include "toolkit/online/kot_online_addresses.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace page_view_server_test {

// A reply split at the blank line after its header lines.
struct Reply {
  bool present = false;
  std::string head, body;
  bool has(const std::string &line) const { return head.find(line) != std::string::npos; }
};

Reply split_reply(const KOF_Bytes *bytes) {
  Reply reply;
  if (!bytes) return reply;
  reply.present = true;
  std::string all(reinterpret_cast<const char *>(bytes->elements), bytes->length);
  size_t end = all.find("\r\n\r\n");
  if (end == std::string::npos || all.rfind("HTTP/", 0) != 0) {
    reply.body = all;
    return reply;
  }
  reply.head = all.substr(0, end + 2);
  reply.body = all.substr(end + 4);
  return reply;
}

bool png_size(const std::string &bytes, uint32_t *width, uint32_t *height) {
  return ZQP_image_read_size(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, width,
                             height);
}

struct Delegate_Test : ::testing::Test {
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  std::string errors;

  void SetUp() override {
    server->set_NEV_report_level(0);
    server->set_DRU_allows_graph_requests(1);
  }
  // Serves the text (packet form unless it starts "GET /direct?").
  Reply serve(const std::string &text) {
    ZQ_Ref<KOF_Bytes> payload(text.rfind("GET /direct?", 0) == 0
                                  ? (new KOF_Bytes)->KOF_bytes_init_with_elements_count(
                                        reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()))
                                  : test_payload(text));
    record->set_NEV_input_bytes(payload.get());
    ::testing::internal::CaptureStderr();
    delegate->NEV_process_client(record.get());
    errors = ::testing::internal::GetCapturedStderr();
    Reply reply = split_reply(record->output_bytes);
    record->NEV_drop_output();
    return reply;
  }
};

TEST_F(Delegate_Test, ErrorMakerRepliesWithAPngOfTheAskedSizeOrTheSmallestForInvalidInput) {
  Reply reply = serve("1&d&error&1&200,100");
  ASSERT_TRUE(reply.present);
  EXPECT_EQ(reply.head.rfind("HTTP/1.1 200", 0), 0u) << reply.head;
  EXPECT_TRUE(reply.has("Content-Type: image/png")) << reply.head;
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(reply.body, &width, &height));
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(height, 100u);
  EXPECT_EQ(record->processing_level, 2u);
  // The default view's rectangle covers the page in opaque white.
  ZQP_Bitmap pixels;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(reply.body.data()), reply.body.size(), ZQP_IMAGE_PNG,
                             &pixels));
  for (size_t at : {size_t(0), (size_t(50) * 200 + 100) * 4, pixels.pixels.size() - 4})
    EXPECT_EQ((uint32_t(pixels.pixels[at]) << 24) | (uint32_t(pixels.pixels[at + 1]) << 16) |
                  (uint32_t(pixels.pixels[at + 2]) << 8) | pixels.pixels[at + 3],
              0xFFFFFFFFu)
        << at;

  // Invalid input: the error maker's PNG at its default size (as wide as
  // an error page is, as high as its notice needs), status 400, labelled,
  // not to be kept.
  reply = serve("dru_version=1&image_maker=nosuchmaker");
  EXPECT_EQ(reply.head.rfind("HTTP/1.1 400 Bad Request", 0), 0u) << reply.head;
  EXPECT_TRUE(reply.has("Content-Type: image/png")) << reply.head;
  EXPECT_FALSE(reply.has("Expires")) << reply.head;
  ASSERT_TRUE(png_size(reply.body, &width, &height));
  EXPECT_EQ(width, uint32_t(DRU_DEFAULT_ERROR_PAGE_WIDTH));
  EXPECT_GT(height, 2 * uint32_t(DRU_REPORT_MARGIN));
  EXPECT_LT(height, 100u);

  // The maker forgot its view and size when the request ended.
  auto *maker = dynamic_cast<DRU_Error_Image_Maker *>(delegate->get_DRU_request()->get_DRU_image_maker());
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(maker->get_DRU_view(), nullptr);
  EXPECT_EQ(maker->get_DRU_image_width(), 0.f);
  EXPECT_EQ(delegate->get_DRU_view_host()->get_DRU_shown_view(), nullptr);
}

TEST_F(Delegate_Test, AMissingBookIsStillAnImageWithItsNotice) {
  for (const char *text : {"1&d&document&1&200,100&../x", "1&d&document&1&200,100&reports&absent"}) {
    Reply reply = serve(text);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(png_size(reply.body, &width, &height)) << text;
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(height, 100u);
  }
}

// What the fair order of the render pool is told of a queued request: a
// page no larger than a render the pixel gate does not hold is light, a
// larger one long (it never takes its address's last free worker), one
// without a size neither.
TEST_F(Delegate_Test, AQueuedPageIsLightOrLongByItsSize) {
  struct Case {
    const char *text;
    uint8_t light, long_page;
  } cases[] = {
      {"1&d&document&1&612,792&sample", 1, 0},
      {"1&d&error&1&400,300", 1, 0},
      {"1&d&error&1&1000,1000", 0, 1},
      {"1&d&error&1&4096,4096", 0, 1},
      {"dru_version=1&image_maker=error&image_width=4096&image_height=4096", 0, 1},
      {"1&d&error", 0, 0},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Bytes> payload(test_payload(c.text));
    record->set_NEV_input_bytes(payload.get());
    EXPECT_EQ(server->NEV_request_is_light(record.get()), c.light) << c.text;
    EXPECT_EQ(server->NEV_request_is_long(record.get()), c.long_page) << c.text;
  }
}

TEST_F(Delegate_Test, RefusedKindsGetAnEmptyReply) {
  server->set_DRU_allows_graph_requests(0);
  for (const char *text : {"1&d&error&1&200,100", "dru_version=1&image_maker=nosuchmaker"}) {
    Reply reply = serve(text);
    ASSERT_TRUE(reply.present) << text;
    EXPECT_EQ(reply.body, "") << text;
    EXPECT_EQ(reply.head, "") << text;
  }
}

TEST_F(Delegate_Test, JpegGifAndTiffComeFromTheSameView) {
  struct Case {
    int type;
    ZQP_Image_Format format;
    const char *content_type;
  };
  for (const Case &c : {Case{2, ZQP_IMAGE_JPEG, "Content-Type: image/jpeg"}, Case{3, ZQP_IMAGE_GIF, "Content-Type: image/gif"},
                        Case{4, ZQP_IMAGE_TIFF, "Content-Type: image/tiff"}}) {
    Reply reply = serve("1&d&error&" + std::to_string(c.type) + "&150,120");
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ZQP_image_read_size(reinterpret_cast<const uint8_t *>(reply.body.data()), reply.body.size(), c.format,
                                    &width, &height))
        << c.type;
    EXPECT_EQ(width, 150u) << c.type;
    EXPECT_EQ(height, 120u) << c.type;
    if (*c.content_type) EXPECT_TRUE(reply.has(c.content_type)) << reply.head;
    else EXPECT_FALSE(reply.has("Content-Type")) << reply.head;
  }
}

TEST_F(Delegate_Test, CacheStoresComeOnlyDirectlyFromLocalPeers) {
  server->set_DRU_allows_cache_requests(1);
  server->NEV_open_listening_socket();  // makes the cache; the socket itself is not needed here
  DRU_Response_Cache *cache = server->get_DRU_response_cache();
  ASSERT_NE(cache, nullptr);
  const std::string store = "dru_version=1&image_maker=error&image_width=200&image_height=100"
                             "&session_name=s1&request_name=r1&cache_instruction=store";

  // The packet form: the trap line, then served as usual; nothing stored.
  Reply reply = serve(store);
  EXPECT_NE(errors.find("DRU-URL security trap: A cache store can not come from an external source."),
            std::string::npos)
      << errors;
  EXPECT_EQ(reply.head.rfind("HTTP/1.1 200", 0), 0u);
  ZQ_Ref<KOF_String> s1(KOF_new_string("s1")), r1(KOF_new_string("r1"));
  EXPECT_EQ(cache->DRU_entry_for_session_request(s1.get(), r1.get()), nullptr);

  // Direct but from a remote peer: the same.
  record->is_loopback_peer = 0;
  serve("GET /direct?" + store + " HTTP/1.1\r\n\r\n");
  EXPECT_NE(errors.find("DRU-URL security trap: A cache store"), std::string::npos);
  EXPECT_EQ(cache->DRU_entry_for_session_request(s1.get(), r1.get()), nullptr);

  // Direct from loopback: "CACHE: OK" at once, raw, and the image stored.
  record->is_loopback_peer = 1;
  reply = serve("GET /direct?" + store + " HTTP/1.1\r\n\r\n");
  EXPECT_EQ(reply.body, "CACHE: OK");
  EXPECT_TRUE(reply.has("Content-Type: text/plain")) << reply.head;
  EXPECT_EQ(record->raw_reply, 1u);
  DRU_Cache_Request_Entry *entry = cache->DRU_entry_for_session_request(s1.get(), r1.get());
  ASSERT_NE(entry, nullptr);
  Reply stored = split_reply(entry->get_DRU_stored_reply());
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(stored.body, &width, &height));
  EXPECT_EQ(width, 200u);

  // Without names there is no entry to register.
  reply = serve("GET /direct?dru_version=1&image_maker=error&image_width=200&image_height=100&cache_instruction=store HTTP/1.1\r\n\r\n");
  EXPECT_EQ(reply.body, "CACHE: INVALID ENTRY");

  // Turning cache requests off takes the cache away at the next opening.
  server->set_DRU_allows_cache_requests(0);
  server->NEV_open_listening_socket();
  EXPECT_EQ(server->get_DRU_response_cache(), nullptr);
}

TEST_F(Delegate_Test, AdminInstructionsComeOnlyFromASameUserUnixPeer) {
  server->set_DRU_allows_admin_requests(1);
  const std::string admin = "dru_version=1&image_maker=admin&instruction=cache&operation=delete";
  struct Case {
    const char *what;
    bool direct;
    uint32_t same_user, loopback;
  };
  for (const Case &c : {Case{"packet form over loopback", false, 0, 1}, Case{"direct over loopback", true, 0, 1},
                        Case{"from another host", true, 0, 0}}) {
    record->is_same_user_peer = c.same_user;
    record->is_loopback_peer = c.loopback;
    Reply reply = serve(c.direct ? "GET /direct?" + admin + " HTTP/1.1\r\n\r\n" : admin);
    EXPECT_FALSE(reply.present) << c.what;
    EXPECT_NE(errors.find("DRU-URL security trap: An administrative request can not come from a remote source."),
              std::string::npos)
        << c.what;
  }
  record->is_same_user_peer = 1;
  record->is_loopback_peer = 0;
  Reply reply = serve(admin);
  EXPECT_EQ(reply.body, "ADMIN: OK");
  EXPECT_EQ(errors, "");

  // Refused: a packet client gets the empty reply; an HTTP client is told
  // why, where it would otherwise see its connection close with nothing.
  server->set_DRU_allows_admin_requests(0);
  reply = serve(admin);
  EXPECT_TRUE(reply.present);
  EXPECT_EQ(reply.body, "");
  reply = serve("GET /direct?" + admin + " HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(reply.present);
  EXPECT_TRUE(reply.has("403 Forbidden")) << reply.head;
  EXPECT_TRUE(reply.has("Content-Type: text/plain")) << reply.head;
  EXPECT_EQ(reply.body, "This server does not take requests of this kind: its preferences do not permit them.\n");
}

TEST_F(Delegate_Test, FileRequestsAnswerOnTheServicePathOnlyWhenPermitted) {
  server->set_DRU_allows_file_requests(1);
  // The service path: the maker's bytes deflated, the whole reply without a header.
  Reply reply = serve("dru_version=1&image_maker=file&image_width=100&image_height=100&operation=test");
  ASSERT_TRUE(reply.present);
  EXPECT_EQ(reply.head, "");
  ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(reply.body.data()), uint32_t(reply.body.size())));
  ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
  ASSERT_GE(KOF_decompress_bytes_to_bytes(packed.get(), inflated.get()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(inflated->elements), inflated->length), "Pass");
  // Another output type gets no reply at all; refused, an empty one.
  EXPECT_FALSE(serve("dru_version=1&image_maker=file&image_width=100&image_height=100&image_output_type=1").present);
  server->set_DRU_allows_file_requests(0);
  reply = serve("dru_version=1&image_maker=file&operation=test");
  EXPECT_TRUE(reply.present);
  EXPECT_EQ(reply.body, "");
}

TEST(MakerProtocol, ReplyBytesOfAMakerThatHasNoneSendTheNeedToOverloadReport) {
  ZQ_Ref<foo_Image_Maker> chart(static_cast<foo_Image_Maker *>((new foo_Image_Maker)->KOF_init()));
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const uint32_t before = console->message_count;
  const uint32_t printing = console->printing_enabled;
  console->printing_enabled = 0;
  EXPECT_EQ(chart->get_DRU_reply_bytes(), nullptr);
  console->printing_enabled = printing;
  EXPECT_EQ(console->message_count, before + 1);
}

TEST(ErrorReportPage, ANoteShowsUntilAnErrorReplacesItForTheRequest) {
  ZQ_Ref<DRU_Error_Image_Maker> maker(static_cast<DRU_Error_Image_Maker *>((new DRU_Error_Image_Maker)->KOF_init()));
  DRU_Error_Report_Page *page = maker->get_DRU_error_page();
  ASSERT_NE(page, nullptr);
  const uint32_t note[] = {'h', 'i'}, error[] = {'b', 'a', 'd'};
  page->DRU_report_error_length_level(note, 2, DRU_REPORT_NOTE);
  ASSERT_NE(page->DRU_shown_text(), nullptr);
  EXPECT_EQ(page->DRU_shown_text()->length, 2u);
  page->DRU_report_error_length_level(error, 3, DRU_REPORT_SEVERE_ERROR);
  page->DRU_report_error_length_level(error, 3, DRU_REPORT_ERROR);
  EXPECT_EQ(page->DRU_shown_text()->length, 6u) << "errors are collected";
  maker->DRU_end_request();
  EXPECT_EQ(page->get_DRU_report_status(), uint32_t(DRU_REPORT_NOTE));
  EXPECT_EQ(page->DRU_shown_text()->length, 2u);
  // The error maker's replies never carry an expiration.
  maker->set_DRU_image_expiration(90);
  EXPECT_EQ(maker->get_DRU_reply_expiration(), 0u);
  // The request line names the support address only where one is set.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  ZQ_Ref<KOF_String> line(DRU_Error_Report_Page::DRU_new_request_line());
  EXPECT_EQ(KOF_text(line.get()), "");
  ZQ_Ref<KOF_String> address(KOF_new_string("help@zentrac-test.example"));
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, address.get());
  ZQ_Ref<KOF_String> named(DRU_Error_Report_Page::DRU_new_request_line());
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  EXPECT_EQ(KOF_text(named.get()), "Please email help@zentrac-test.example with the following:");
}

// The report's lines are labels on the maker's view; drawn again (the
// same maker, its view kept for the next request), the page takes the
// lines it drew before off the view, and they go: the view's list gives up
// its reference to them.
TEST(ErrorReportPage, LinesTakenOffTheViewAreReleased) {
  ASSERT_TRUE(HK_ensure_font_pool());
  ZQ_Ref<DRU_Error_Image_Maker> maker(static_cast<DRU_Error_Image_Maker *>((new DRU_Error_Image_Maker)->KOF_init()));
  DRU_Error_Report_Page *page = maker->get_DRU_error_page();
  ASSERT_NE(page, nullptr);
  // A page so narrow that the request line and the error take several lines.
  maker->set_DRU_image_width_height(120, 300);
  const std::u32string error = U"The key of a value is empty, so the request can not be read.";
  page->DRU_report_error_length_level(reinterpret_cast<const uint32_t *>(error.data()), uint32_t(error.size()),
                                      DRU_REPORT_ERROR);
  maker->DRU_render();
  ASSERT_NE(maker->get_DRU_view(), nullptr);
  ASSERT_GT(page->DRU_more_label_count(), 0u);
  std::vector<ZQ_Ref<KOT_Graphic_Master>> drawn;
  for (uint32_t i = 0; i < page->DRU_more_label_count(); ++i)
    drawn.push_back(ZQ_Ref<KOT_Graphic_Master>::retaining(page->DRU_more_label_at_index(i)));
  for (const auto &line : drawn) EXPECT_EQ(line->get_KOF_retain_count(), 2u) << "the view's and the test's";
  maker->DRU_render();
  EXPECT_GT(page->DRU_more_label_count(), 0u);
  for (const auto &line : drawn) EXPECT_EQ(line->get_KOF_retain_count(), 1u) << "only the test's";
  maker->DRU_end_request();
}

// ---- A real server on a loopback port ----

bool server_wait(const std::function<bool()> &condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

struct Live_Server_Test : ::testing::Test {
  DRU_Page_View_Server *server = nullptr;
  uint16_t port = 0;

  void SetUp() override {
    QC_report_level = 0;
    server = (new DRU_Page_View_Server)->KOF_init();
    server->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
    std::random_device seed;
    server->set_NEV_base_port(20000 + seed() % 30000);
    server->set_NEV_channel_count(3);
    server->set_NEV_report_level(0);
    server->set_NEV_maximum_delegates(4);
    server->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
    server->set_DRU_allows_graph_requests(1);
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
    ASSERT_TRUE(server_wait([this] { return server->get_NEV_listening_socket() >= 0 || server->get_NEV_has_ended(); }));
    if (server->get_NEV_listening_socket() < 0) GTEST_SKIP() << "no free loopback port";
  }
  void TearDown() override {
    if (!server) return;
    server->NEV_stop();
    EXPECT_TRUE(server_wait([this] { return server->get_NEV_has_ended() != 0; }));
    server->KOF_release();
  }
  QC_Client_State *new_client() {
    QC_Client_State *state = (new QC_Client_State)->KOF_init();
    state->set_QC_seconds_to_timeout(5);
    QC_Connection record;
    QC_connection_init(&record, QC_KIND_TIMED);
    record.receive_timeout_seconds = 5;
    record.send_timeout_seconds = 5;
    record.ip_version = 1;
    snprintf(record.host, sizeof record.host, "127.0.0.1");
    record.base_port = server->get_NEV_base_port();
    QC_connect_channels(&record, int32_t(server->get_NEV_channel()), int32_t(server->get_NEV_channel()));
    if (record.socket < 0) {
      state->KOF_release();
      return nullptr;
    }
    int flags = fcntl(record.socket, F_GETFL, 0);
    fcntl(record.socket, F_SETFL, flags & ~O_NONBLOCK);
    state->QC_connection = static_cast<QC_Connection *>(malloc(sizeof(QC_Connection)));
    *state->QC_connection = record;
    return state;
  }
  static std::string ask(QC_Client_State *state, const char *query) {
    state->QC_update_using_input_string_type(query, QC_INPUT_QUERY_AS_IS);
    state->QC_form_query_data();
    KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
    if (!body) return "<none>";
    std::string text(reinterpret_cast<const char *>(body->elements), body->length);
    body->KOF_release();
    return text;
  }
};

TEST_F(Live_Server_Test, ClientsAtOnceGetTheSamePngAsOneClient) {
  ZQ_Ref<QC_Client_State> one(new_client());
  ASSERT_NE(one.get(), nullptr);
  const std::string alone = ask(one.get(), "1&d&error&1&200,100");
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(alone, &width, &height));
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(height, 100u);

  constexpr int k_clients = 16;
  std::string replies[k_clients];
  std::vector<std::thread> threads;
  for (int i = 0; i < k_clients; ++i)
    threads.emplace_back([this, i, &replies] {
      ZQ_Ref<QC_Client_State> state(new_client());
      if (state.get()) replies[i] = ask(state.get(), "1&d&error&1&200,100");
    });
  for (std::thread &t : threads) t.join();
  for (int i = 0; i < k_clients; ++i) EXPECT_TRUE(replies[i] == alone) << "client " << i;
}


// The head with its clock lines named only ("Date", "Last-Modified",
// "Expires"), so that a table can hold it exactly; its lines, which must
// end in CR LF, end in a line feed here.
std::string head_without_times(const std::string &head) {
  std::string out;
  size_t at = 0;
  while (at < head.size()) {
    size_t end = head.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a head line without CR LF: " << head.substr(at);
      end = head.size();
    }
    std::string line = head.substr(at, end - at);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    at = end + 2;
    for (const char *timed : {"Date: ", "Last-Modified: ", "Expires: "})
      if (line.rfind(timed, 0) == 0) line = std::string(timed, std::strlen(timed) - 2);
    out += line + "\n";
  }
  return out;
}

TEST_F(Delegate_Test, RepliesCarryExactlyTheirStatusAndHeaders) {
  const std::string common = "Date\nServer: Zentrac\nLast-Modified\n";
  const std::string keep = "Connection: Keep-Alive\nKeep-Alive: timeout=5, max=1000\n";
  const std::string close = "Connection: close\n";
  auto image = [&](const char *status, const char *type, bool expires, const std::string &connection) {
    return std::string(status) + "\n" + common + "Content-Type: " + type + "\nContent-Length: #\n" +
           (expires ? "Expires\n" : "") + connection;
  };
  struct Row {
    const char *request;
    bool one_shot;
    std::string head;
  };
  const Row rows[] = {
      // The error maker asked for by name serves what was asked (200), a
      // page that reports an error: never kept.
      {"1&d&error&1&200,100", false, image("HTTP/1.1 200 OK", "image/png", false, keep)},
      {"1&d&error&1&200,100", true, image("HTTP/1.1 200 OK", "image/png", false, close)},
      {"1&d&error&2&200,100", false, image("HTTP/1.1 200 OK", "image/jpeg", false, keep)},
      {"1&d&error&3&200,100", false, image("HTTP/1.1 200 OK", "image/gif", false, keep)},
      {"1&d&error&4&200,100", false, image("HTTP/1.1 200 OK", "image/tiff", false, keep)},
      // Output types the server does not know are drawn as PNG, and say so.
      {"1&d&error&0&200,100", false, image("HTTP/1.1 200 OK", "image/png", false, keep)},
      {"1&d&error&5&200,100", false, image("HTTP/1.1 200 OK", "image/png", false, keep)},
      {"1&d&error&-1&200,100", false, image("HTTP/1.1 200 OK", "image/png", false, keep)},
      {"1&d&error&1011&200,100", false, image("HTTP/1.1 200 OK", "image/svg+xml", false, keep)},
      {"1&d&error&1005&200,100", true, image("HTTP/1.1 200 OK", "application/pdf", false, close)},
      // Errors: the error page with 400, never kept; a size over the
      // budget is never drawn at that size.
      {"1&d&error&1&8192,8192", false, image("HTTP/1.1 400 Bad Request", "image/png", false, keep)},
      {"1&d&error&1005&8192,8192", true, image("HTTP/1.1 400 Bad Request", "image/png", false, close)},
      {"dru_version=1&image_maker=nosuchmaker", false, image("HTTP/1.1 400 Bad Request", "image/png", false, keep)},
      // An output type or a size that is no number cannot be served.
      {"1&d&error&abc&200,100", false, image("HTTP/1.1 400 Bad Request", "image/png", false, keep)},
      {"1&d&error&1&foo", false, image("HTTP/1.1 400 Bad Request", "image/png", false, keep)},
      // A book that is missing: its notice page with 404, not kept.
      {"1&d&document&1&200,100&nosuchbook", false, image("HTTP/1.1 404 Not Found", "image/png", false, keep)},
      // A direct request whose line ends in a bare line feed keeps its
      // whole target (the size included); its connection closes.
      {"GET /direct?1&d&error&1&240,130 HTTP/1.1\n\n", true, image("HTTP/1.1 200 OK", "image/png", false, close)},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.request) + (row.one_shot ? " (one-shot)" : ""));
    record->state = row.one_shot ? NEV_CLIENT_ONE_SHOT : NEV_CLIENT_PERSISTENT;
    ::testing::internal::CaptureStdout();
    Reply reply = serve(row.request);
    ::testing::internal::GetCapturedStdout();
    std::string expected = row.head;
    const size_t length_at = expected.find("Content-Length: #");
    if (length_at != std::string::npos)
      expected.replace(length_at + 16, 1, std::to_string(reply.body.size()));
    EXPECT_EQ(head_without_times(reply.head), expected);
    if (expected.rfind("HTTP/1.1 204", 0) == 0) EXPECT_EQ(reply.body.size(), 0u);
    else EXPECT_GT(reply.body.size(), 0u);
  }
  record->state = NEV_CLIENT_ONE_SHOT;
  Reply direct = serve("GET /direct?1&d&error&1&240,130 HTTP/1.1\n\n");
  uint32_t direct_width = 0, direct_height = 0;
  ASSERT_TRUE(png_size(direct.body, &direct_width, &direct_height));
  EXPECT_EQ(direct_width, 240u);
  EXPECT_EQ(direct_height, 130u);
  record->state = NEV_CLIENT_CONNECTED;
  // The error page of a size over the budget is the small default page.
  Reply over = serve("1&d&error&1&8192,8192");
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(over.body, &width, &height));
  EXPECT_LE(uint64_t(width) * height, uint64_t(200) * 200);
}


// A render's picture decodes are part of its cost: the book's large
// picture, decoded as the page is drawn, counts in flight at the gate
// (and in the peer's share) beside the page, however small the page, until
// the render ends; drawn again at that size it is decoded no more.
TEST_F(Delegate_Test, ARendersPictureDecodesCountAtThePixelGateUntilItEnds) {
  ZQ_Temporary_Folder folder{"dru_picture_gate"};
  const std::filesystem::path deployment = std::filesystem::path(folder.path()) / "deployment";
  std::filesystem::create_directories(deployment);
  ::testing::internal::CaptureStderr();
  const bool written = hk_test_write_book_with_pictures(
      std::filesystem::path(folder.path()) / "scratch.zqibook", deployment / "pictures.zqibook",
      {hk_test_banded_picture_png(2048)}, {KOT_Rectangle{{100, 100}, {400, 400}}});
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(written);
  ZQ_Ref<KOF_String> deployment_text(KOF_new_string(deployment.string()));
  DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(deployment_text.get());
  DRU_Pixel_Gate *gate = server->DRU_pixel_gate();
  uint64_t decoded_before = KOI_picture_source_pixels_decoded();
  // The page's own 300 x 300 pixels are too few for the gate to hold.
  Reply first = serve("1&d&document&1&300,300&pictures");
  const uint64_t first_decodes = KOI_picture_source_pixels_decoded() - decoded_before;
  const uint64_t peak = gate->peak();
  decoded_before = KOI_picture_source_pixels_decoded();
  Reply again = serve("1&d&document&1&300,300&pictures");
  const uint64_t later_decodes = KOI_picture_source_pixels_decoded() - decoded_before;
  DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(nullptr);
  EXPECT_EQ(first.head.rfind("HTTP/1.1 200", 0), 0u) << first.head << errors;
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(first.body, &width, &height));
  EXPECT_EQ(width, 300u);
  EXPECT_GE(first_decodes, uint64_t(2048) * 2048);
  // At least the picture's check copy (256 x 256) was in flight.
  EXPECT_GE(peak, uint64_t(256) * 256);
  EXPECT_EQ(later_decodes, 0u);
  EXPECT_EQ(gate->in_flight(), 0u);
}

// Pixels charged as a render goes count in flight at once, past the
// budget if need be, and hold back the renders that follow until they are
// discharged.
TEST(Pixel_Gate, ChargedPixelsCountWithoutWaitingUntilDischarged) {
  DRU_Pixel_Gate gate;
  gate.set_budget(100);
  ASSERT_TRUE(gate.acquire(40, "127.0.0.2"));
  gate.charge(200, "127.0.0.2");
  EXPECT_EQ(gate.in_flight(), 240u);
  EXPECT_EQ(gate.peak(), 240u);
  std::atomic<bool> through{false};
  std::thread other([&] {
    gate.acquire(30, "127.0.0.3");
    through = true;
  });
  ASSERT_TRUE(server_wait([&] { return gate.waiting() == 1; }));
  EXPECT_FALSE(through.load());
  gate.discharge(200, "127.0.0.2");
  other.join();
  EXPECT_EQ(gate.in_flight(), 70u);
  gate.release(30, "127.0.0.3");
  gate.release(40, "127.0.0.2");
  EXPECT_EQ(gate.in_flight(), 0u);
}

TEST(Pixel_Gate, RendersWaitUntilTheirPixelsFitBesideThoseInFlight) {
  DRU_Pixel_Gate gate;
  gate.set_budget(100);
  gate.acquire(60);
  std::atomic<bool> through{false};
  std::thread second([&] {
    gate.acquire(60);
    through = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(through.load()) << "60 more do not fit beside 60";
  EXPECT_EQ(gate.in_flight(), 60u);
  gate.release(60);
  second.join();
  EXPECT_TRUE(through.load());
  EXPECT_EQ(gate.in_flight(), 60u);
  gate.release(60);
  // One render larger than the whole budget goes alone, counted as the budget.
  gate.acquire(1000);
  EXPECT_EQ(gate.in_flight(), 100u);
  gate.release(1000);
  EXPECT_EQ(gate.in_flight(), 0u);
  EXPECT_EQ(gate.peak(), 100u);
}

TEST(Pixel_Gate, OnePeerHoldsAtMostHalfOfTheGate) {
  DRU_Pixel_Gate gate;
  gate.set_budget(100);
  // A peer's first render goes whatever its size; its second waits while
  // the two would pass half of the budget, though the gate has room.
  gate.acquire(60, "127.0.0.2");
  std::atomic<bool> through{false};
  std::thread second([&] {
    gate.acquire(30, "127.0.0.2");
    through = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(through.load());
  // Another peer's render takes the room meanwhile.
  gate.acquire(40, "127.0.0.3");
  EXPECT_EQ(gate.in_flight(), 100u);
  gate.release(40, "127.0.0.3");
  gate.release(60, "127.0.0.2");
  second.join();
  EXPECT_TRUE(through.load());
  // Within half, a peer's renders go together; no peer named, no share.
  gate.acquire(20, "127.0.0.2");
  EXPECT_EQ(gate.in_flight(), 50u);
  gate.acquire(50);
  EXPECT_EQ(gate.in_flight(), 100u);
  gate.release(50);
  gate.release(20, "127.0.0.2");
  gate.release(30, "127.0.0.2");
  EXPECT_EQ(gate.in_flight(), 0u);
}

TEST(Pixel_Gate, ASmallRenderIsNotHeldBehindLargeOnes) {
  DRU_Pixel_Gate gate;
  gate.set_budget(64 * 100);
  gate.acquire(64 * 100);
  // At most a 64th of the budget: goes at once, beside a full gate, and
  // is not counted in flight.
  for (uint64_t pixels : {uint64_t(1), uint64_t(100)}) {
    gate.acquire(pixels);
    EXPECT_EQ(gate.in_flight(), 6400u) << pixels;
    gate.release(pixels);
    EXPECT_EQ(gate.in_flight(), 6400u) << pixels;
  }
  // Just past it: waits for room like any other.
  std::atomic<bool> through{false};
  std::thread larger([&] {
    gate.acquire(101);
    through = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(through.load());
  gate.release(6400);
  larger.join();
  EXPECT_EQ(gate.in_flight(), 101u);
  gate.release(101);
}

TEST(Pixel_Gate, WaitingRendersGoInTheOrderTheyCameUnlessTheFirstDoesNotFit) {
  DRU_Pixel_Gate gate;
  gate.set_budget(100);
  gate.acquire(100);
  std::atomic<int> first_through{0};
  std::thread large([&] {
    gate.acquire(80);
    int none = 0;
    first_through.compare_exchange_strong(none, 80);
  });
  ASSERT_TRUE(server_wait([&] { return gate.waiting() == 1; }));
  std::thread small([&] {
    gate.acquire(30);
    int none = 0;
    first_through.compare_exchange_strong(none, 30);
  });
  ASSERT_TRUE(server_wait([&] { return gate.waiting() == 2; }));
  // Both would fit alone: the one that came first goes, the later one
  // does not pass it.
  gate.release(100);
  large.join();
  EXPECT_EQ(first_through.load(), 80);
  EXPECT_EQ(gate.in_flight(), 80u);
  EXPECT_EQ(gate.waiting(), 1u);
  gate.release(80);
  small.join();
  gate.release(30);
  // A first waiter that does not fit holds back nobody who fits behind it.
  gate.acquire(60);
  std::thread blocked([&] { gate.acquire(80); });
  ASSERT_TRUE(server_wait([&] { return gate.waiting() == 1; }));
  EXPECT_TRUE(gate.acquire(40));
  EXPECT_EQ(gate.in_flight(), 100u);
  gate.release(40);
  gate.release(60);
  blocked.join();
  gate.release(80);
  EXPECT_EQ(gate.in_flight(), 0u);
}

TEST(Pixel_Gate, AWaitEndsAtItsDeadlineOrWhenToldToStopHoldingNothing) {
  DRU_Pixel_Gate gate;
  gate.set_budget(100);
  gate.acquire(100);
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_FALSE(gate.acquire(60, "127.0.0.2", now + 0.1));
  volatile uint32_t stop = 0;
  std::atomic<int> answer{-1};
  std::thread told([&] { answer = gate.acquire(60, "127.0.0.2", 0, &stop) ? 1 : 0; });
  ASSERT_TRUE(server_wait([&] { return gate.waiting() == 1; }));
  stop = 1;
  told.join();
  EXPECT_EQ(answer.load(), 0);
  EXPECT_EQ(gate.in_flight(), 100u);
  EXPECT_EQ(gate.waiting(), 0u);
  gate.release(100);
  // Nothing of theirs is held: the whole budget is free again.
  EXPECT_TRUE(gate.acquire(100, "127.0.0.2", now + 0.1));
  gate.release(100, "127.0.0.2");
  EXPECT_EQ(gate.in_flight(), 0u);
}

TEST(Page_View_Server_Settings, LoadLimitsHaveTheirDefaultsWithoutSettings) {
  ZQ_Ref<DRU_Page_View_Server> server((new DRU_Page_View_Server)->KOF_init());
  // Without settings: a worker per processor, a queue of 256, ten seconds
  // for a header, 4096 x 4096 pixels per request and twice that in flight;
  // delegates are a pool, not kept per connection.
  EXPECT_GE(server->get_NEV_worker_limit(), 1u);
  EXPECT_EQ(server->get_NEV_queue_limit(), DRU_DEFAULT_RENDER_QUEUE);
  EXPECT_EQ(server->get_NEV_header_seconds(), NEV_DEFAULT_HEADER_SECONDS);
  EXPECT_EQ(server->get_DRU_pixel_budget(), DRU_DEFAULT_PIXEL_BUDGET);
  EXPECT_EQ(server->DRU_pixel_gate()->budget(), 2 * DRU_DEFAULT_PIXEL_BUDGET);
  EXPECT_EQ(server->get_NEV_keeps_delegates_with_clients(), 0u);
  // One peer holds at most half of the workers and the queue together.
  EXPECT_EQ(server->get_NEV_peer_share(), (server->get_NEV_worker_limit() + DRU_DEFAULT_RENDER_QUEUE) / 2);
}

}  // namespace page_view_server_test

namespace page_view_server_test {

// Sends the bytes on a fresh loopback connection and reads until the server
// closes it (or 5 s pass): what came back, and whether it closed.
std::pair<std::string, bool> direct_exchange(uint16_t port, const std::string &bytes) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {"", false};
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return {"", false};
  }
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  bool closed = false;
  for (;;) {
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      reply.append(buffer, size_t(got));
      continue;
    }
    closed = got == 0 || errno == ECONNRESET;
    break;
  }
  close(fd);
  return {reply, closed};
}

TEST_F(Live_Server_Test, DirectRequestsAreAnsweredRawThenClosed) {
  const uint16_t port = uint16_t(server->get_NEV_base_port() + server->get_NEV_channel());
  auto [got, closed] = direct_exchange(port, "GET /direct?1&d&error&1&200,100 HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(closed);
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(got.data()), uint32_t(got.size()));
  Reply reply = split_reply(bytes);
  bytes->KOF_release();
  EXPECT_EQ(reply.head.rfind("HTTP/1.1 200", 0), 0u) << got.substr(0, 200);
  EXPECT_TRUE(reply.has("Content-Type: image/png"));
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(reply.body, &width, &height));
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(height, 100u);

  // A POST body is the request: the same bytes.
  const std::string body = "1&d&error&1&200,100";
  auto [posted, posted_closed] = direct_exchange(
      port, "POST /direct HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_TRUE(posted_closed);
  // The same reply, but for the clock lines: the two requests may fall in
  // two different seconds.
  KOF_Bytes *posted_bytes = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(posted.data()), uint32_t(posted.size()));
  Reply posted_reply = split_reply(posted_bytes);
  posted_bytes->KOF_release();
  EXPECT_EQ(head_without_times(posted_reply.head), head_without_times(reply.head));
  EXPECT_TRUE(posted_reply.body == reply.body);

  // A HEAD of the same address: the GET's head, Content-Length and all,
  // and no body.
  auto [head_only, head_closed] = direct_exchange(port, "HEAD /direct?1&d&error&1&200,100 HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(head_closed);
  const size_t blank = head_only.find("\r\n\r\n");
  ASSERT_NE(blank, std::string::npos) << head_only.substr(0, 200);
  EXPECT_EQ(blank + 4, head_only.size()) << "a body came after the head";
  EXPECT_EQ(head_without_times(head_only.substr(0, blank + 2)), head_without_times(reply.head));

  // HTTP requests this server does not serve get a short error reply and
  // the connection closes; header-less text of any other kind is closed
  // unserved.
  struct Refused {
    std::string input;
    const char *status_line;
  };
  for (const Refused &refused : {
           Refused{"POST /direct HTTP/1.1\r\nContent-Length: " + std::to_string(DRU_DEFAULT_DIRECT_BODY_LIMIT + 1) +
                       "\r\n\r\nx",
                   "HTTP/1.1 413 Content Too Large\r\n"},
           Refused{"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found\r\n"},
           Refused{"PUT /direct?1&d&error&1&200,100 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
           Refused{"GET /direct?" + std::string(70000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414 URI Too Long\r\n"},
           Refused{"HELLO there\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
           Refused{"hello there\r\n\r\n", ""},
       }) {
    auto [answer, refused_closed] = direct_exchange(port, refused.input);
    EXPECT_TRUE(refused_closed) << refused.status_line;
    if (!*refused.status_line) {
      EXPECT_EQ(answer, "");
      continue;
    }
    EXPECT_EQ(answer.rfind(refused.status_line, 0), 0u) << answer;
    EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Expires"), std::string::npos) << answer;
  }
}

// libcurl as a client of the direct form: what it received, and whether
// the server closed the connection after the reply.
struct Curl_Reply {
  long status = 0;
  std::string content_type, body;
  bool closed = false;
};

size_t curl_reply_collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

Curl_Reply curl_direct(uint16_t port, const std::string &path, const std::string *post_body) {
  Curl_Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, curl_reply_collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (post_body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post_body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(post_body->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char *type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) reply.content_type = type;
    // A connection libcurl still keeps must read as closed by the server.
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket);
    pollfd ready{socket, POLLIN, 0};
    char byte;
    reply.closed = socket == CURL_SOCKET_BAD ||
                   (poll(&ready, 1, 5000) == 1 && recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0);
  }
  curl_easy_cleanup(curl);
  return reply;
}

TEST_F(Live_Server_Test, LibcurlGetsTheDirectPngAndTheSameBytesByPost) {
  const uint16_t port = uint16_t(server->get_NEV_base_port() + server->get_NEV_channel());
  const Curl_Reply got = curl_direct(port, "/direct?1&d&error&1&200,100", nullptr);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.content_type, "image/png");
  EXPECT_TRUE(got.closed);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(got.body, &width, &height));
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(height, 100u);

  const std::string body = "1&d&error&1&200,100";
  const Curl_Reply posted = curl_direct(port, "/direct", &body);
  EXPECT_EQ(posted.status, 200);
  EXPECT_TRUE(posted.closed);
  EXPECT_TRUE(posted.body == got.body);
}

}  // namespace page_view_server_test

namespace page_view_server_test {

// The same server on a Unix socket: the client state reaches it as the
// internal server, a same-user peer, whose admin instructions are taken.
TEST(Live_Unix_Server, ASameUserPeerGetsImagesAndGivesAdminInstructions) {
  ZQ_Temporary_Folder folder("dru_unix");
  const char *was = getenv("XDG_RUNTIME_DIR");
  const std::string saved = was ? was : "";
  setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  struct Restore {
    bool had;
    std::string value;
    ~Restore() {
      if (had) setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
      else unsetenv("XDG_RUNTIME_DIR");
    }
  } restore{was != nullptr, saved};
  QC_report_level = 0;
  ZQ_Ref<DRU_Page_View_Server> server((new DRU_Page_View_Server)->KOF_init());
  server->set_NEV_server_type(QC_CONNECTION_UNIX_PATH);
  server->set_NEV_base_port(9877);
  server->set_NEV_channel_count(3);
  server->set_NEV_report_level(0);
  server->set_NEV_maximum_delegates(2);
  server->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
  server->set_DRU_allows_graph_requests(1);
  server->set_DRU_allows_admin_requests(1);
  server->set_DRU_allows_cache_requests(1);
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server.get(), nullptr);
  ASSERT_TRUE(server_wait([&] { return server->get_NEV_listening_socket() >= 0 || server->get_NEV_has_ended(); }));
  ASSERT_GE(server->get_NEV_listening_socket(), 0);
  {
    ZQ_Ref<QC_Client_State> state((new QC_Client_State)->KOF_init());
    state->QC_update_using_host_string("embedded");
    state->set_QC_seconds_to_timeout(5);
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(png_size(Live_Server_Test::ask(state.get(), "1&d&error&1&200,100"), &width, &height));
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(Live_Server_Test::ask(state.get(), "dru_version=1&image_maker=admin&instruction=cache&operation=delete"),
              "ADMIN: OK");
  }
  server->NEV_stop();
  EXPECT_TRUE(server_wait([&] { return server->get_NEV_has_ended() != 0; }));
}

}  // namespace page_view_server_test

// The "web" maker behind the server's delegate: sessions for accounts of a
// temporary users folder, routing, the stored progress replies, channel
// pinning and pruning. Requests come in the text form; HTML replies are
// inflated from their HTTP bodies. The clock is virtual where ages count.
#include "dru_test_support.h"
#include "web_session_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/server/nev_request_input_string.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_script.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "foundation/core/zq_method.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace web_maker_test {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Web_Test : ::testing::Test {
  ZQ_Temporary_Folder root{"dru_web"};
  fs::path users;
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  std::string console, head, raw;

  void SetUp() override {
    ZQP_clock_use_virtual_time(1.0e9);
    ZQP_set_password_hash_cost(1, 8192);
    users = fs::path(root.path()) / "Users";
    fs::create_directories(users);
    test_ready_web_server(server.get(), record.get(), users);
  }
  void TearDown() override {
    DRU_Web_Image_Maker::DRU_remove_all_sessions();
    ZQP_clock_use_real_time();
  }

  // An account with a hashed password and web access unless told.
  fs::path make_account(const std::string &name, const std::string &password, bool web = true,
                        bool features = true) {
    fs::path folder = users / name;
    fs::create_directories(folder);
    ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
    ZQ_Ref<KOF_String> plain(KOF_new_string(password));
    login->KOT_store_password(plain.get());
    login->user_name->KOF_copy_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
    test_write_record(login.get(), folder / KOT_account_login_file_name);
    if (features) {
      ZQ_Ref<KOT_Account_Features> record((new KOT_Account_Features)->KOF_init());
      record->set_KOT_is_active(1);
      record->set_KOT_client_access(web ? 1 : 4);
      test_write_record(record.get(), folder / KOT_account_features_file_name);
    }
    return folder;
  }

  // Serves one request; the HTML body inflated (head kept), or the raw
  // reply as it came when it has no HTTP head.
  std::string serve(const Fields &fields) {
    return test_serve_web_fields(delegate.get(), record.get(), fields, &console, &head, &raw);
  }

  Fields login_fields(const std::string &name, const std::string &password) {
    return {{"operation", "login"}, {"username", name}, {"password", password},
            {"image_width", "1024"}, {"image_height", "768"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}};
  }

  std::vector<std::string> tokens_of(const std::string &name) {
    ZQ_Ref<KOT_Account_Login> read(test_read_login(users / name / KOT_account_login_file_name));
    std::vector<std::string> tokens;
    if (!read.get()) return tokens;
    for (uint32_t i = 0; i < read->session_tokens->length; ++i) tokens.push_back(KOF_text(read->session_tokens->elements[i]));
    return tokens;
  }
  int32_t channel_of(const std::string &name) {
    ZQ_Ref<KOT_Account_Login> read(test_read_login(users / name / KOT_account_login_file_name));
    return read.get() ? int32_t(read->get_KOT_channel()) : -2;
  }
};

// A maker bound to a request parsed from the fields (no server needed).
struct Parsed {
  ZQ_Ref<DRU_Page_View_Request> request;
  DRU_Web_Image_Maker *maker = nullptr;
  explicit Parsed(const std::string &text, ZQ_Root *server = nullptr) {
    request = ZQ_Ref<DRU_Page_View_Request>((new DRU_Page_View_Request)->NEV_init_with_server(server));
    ZQ_Ref<KOF_Bytes> payload(test_payload("dru_version=1&image_maker=web&" + text));
    request->DRU_parse_request(payload.get());
    maker = dynamic_cast<DRU_Web_Image_Maker *>(request->get_DRU_image_maker());
  }
};

// ---- Keys ----

TEST(Web_Maker_Keys, SizesAreClampedAndAZeroSideEmptiesBoth) {
  ZQ_Ref<DRU_Web_Image_Maker> maker((new DRU_Web_Image_Maker)->KOF_init());
  struct Case {
    float width, height, want_width, want_height;
  } cases[] = {{100, 9000, 320, 8000}, {0, 500, 0, 0}, {640.7f, 480.2f, 640, 480}, {9000, 0, 0, 0}};
  for (const Case &c : cases) {
    maker->set_DRU_image_width_height(c.width, c.height);
    EXPECT_EQ(maker->get_DRU_width(), c.want_width) << c.width << "x" << c.height;
    EXPECT_EQ(maker->get_DRU_height(), c.want_height) << c.width << "x" << c.height;
  }
}

TEST(Web_Maker_Keys, RefreshStateSetsWeightAndPollStateAndDocumentNamesGiveNumbers) {
  struct Case {
    const char *text;
    uint32_t weight, poll_state;
    int32_t document_number;
    uint32_t operation;
  } cases[] = {
      {"operation=refresh&state=7", 0, 1, -1, DRU_WEB_REFRESH},
      {"operation=refresh&state=2", 2, 2, -1, DRU_WEB_REFRESH},
      {"operation=refresh&state=1&document_name=12abc", 0, 1, 12, DRU_WEB_REFRESH},
      {"operation=refresh&state=-1", 0, 1, -1, DRU_WEB_REFRESH},
      {"operation=refresh", 0, 0, -1, DRU_WEB_REFRESH},
      {"operation=wheel&document_name=", 2, 1, -1, DRU_WEB_WHEEL},
      {"operation=nosuch", 2, 1, -1, DRU_WEB_NONE},
      {"document_name=4", 2, 1, 4, DRU_WEB_NONE},
  };
  for (const Case &c : cases) {
    Parsed parsed(c.text);
    ASSERT_NE(parsed.maker, nullptr) << c.text;
    ::testing::internal::CaptureStderr();
    const uint32_t weight = parsed.maker->DRU_read_request();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(weight, c.weight) << c.text;
    EXPECT_EQ(parsed.maker->get_DRU_client_poll_state(), c.poll_state) << c.text;
    EXPECT_EQ(parsed.maker->get_DRU_document_number(), c.document_number) << c.text;
    EXPECT_EQ(parsed.maker->get_DRU_operation_code(), c.operation) << c.text;
    // HTML unless the request asks otherwise.
    EXPECT_EQ(parsed.request->get_DRU_image_output_type(), DRU_OUTPUT_HTML) << c.text;
    parsed.maker->DRU_end_request();
  }
}

// ---- Sessions against the server's delegate ----

TEST_F(Web_Test, LoginMakesOneSessionAndLogoutEndsIt) {
  make_account("u", "Web-pass-1");
  // A first visit: the login page, nothing else.
  std::string page = serve({{"image_output_type", "1007"}});
  EXPECT_NE(page.find("Please login."), std::string::npos) << page;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  page = serve({{"operation", "refresh"}, {"token", "00ff"}, {"document_name", "0"}});
  EXPECT_NE(page.find("<title>Zentrac Login</title>"), std::string::npos) << page;
  EXPECT_NE(head.find("text/html"), std::string::npos) << head;

  // A login: one session, one token issued into the login context.
  serve(login_fields("u", "Web-pass-1"));
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u) << console;
  std::vector<std::string> tokens = tokens_of("u");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].size(), 32u);
  ZQ_Ref<KOF_String> token(KOF_new_string(tokens[0]));
  DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(KOF_text(session->get_DRU_user_name()), "u");
  EXPECT_EQ(session->get_DRU_guest_flag(), 0);
  // The typed password stayed with the request that logged in.
  EXPECT_EQ(session->get_DRU_password()->length, 0u);
  EXPECT_EQ(session->get_DRU_platform_kind(), 6u);
  // The channel of this server is pinned in the login context.
  EXPECT_EQ(channel_of("u"), 0);

  // A second login without a token: the same session, but a token of its
  // own; the first token is withdrawn and finds no session any more.
  page = serve(login_fields("u", "Web-pass-1"));
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
  const std::vector<std::string> first_tokens = tokens;
  tokens = tokens_of("u");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_NE(tokens[0], first_tokens[0]);
  EXPECT_EQ(page.find(first_tokens[0]), std::string::npos);
  EXPECT_NE(page.find(tokens[0]), std::string::npos) << page;
  ZQ_Ref<KOF_String> renewed(KOF_new_string(tokens[0]));
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_with_token(renewed.get()), session);
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_with_token(token.get()), nullptr);
  page = serve({{"operation", "refresh"}, {"token", first_tokens[0]}, {"state", "1"}, {"document_name", "0"}});
  EXPECT_NE(page.find("<title>Zentrac Login</title>"), std::string::npos) << page;

  // The token attaches; an empty document name is refused on it.
  serve({{"operation", "refresh"}, {"token", tokens[0]}, {"state", "1"}, {"document_name", ""}});
  EXPECT_NE(console.find("Document name for account \"u\" is invalid and is now mandatory.\n"), std::string::npos)
      << console;
  // A resize without a size renders nothing.
  page = serve({{"operation", "resize"}, {"token", tokens[0]}, {"document_name", "0"}, {"image_width", "0"},
                {"image_height", "500"}});
  EXPECT_EQ(page, "");
  EXPECT_EQ(console.find("Need to overload"), std::string::npos) << console;

  // An authorized logout: the green notice, the token gone for good.
  page = serve({{"operation", "logout"}, {"token", tokens[0]}, {"document_name", "0"}});
  EXPECT_NE(page.find("<p style=\"color:green; text-align:center;\">\nYou are now logged out.\n</p>"),
            std::string::npos)
      << page << console;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_TRUE(tokens_of("u").empty());
  EXPECT_EQ(channel_of("u"), -1);
  page = serve({{"operation", "refresh"}, {"token", tokens[0]}, {"document_name", "0"}, {"state", "1"}});
  EXPECT_NE(page.find("A spurious request was encountered"), std::string::npos) << page;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  // Nothing the server wrote or printed holds the password.
  EXPECT_EQ(console.find("Web-pass-1"), std::string::npos);
}

// At the program's end every session goes; one that a request under way
// still holds goes once that request lets go of it (its books with it),
// not later on the request's thread. Without a wait (the tests' reset) the
// table is emptied at once.
TEST_F(Web_Test, TheEndWaitsForARequestUnderWayToLetGoOfItsSession) {
  for (const double wait : {5.0, 0.0}) {
    SCOPED_TRACE(wait);
    const std::string name = wait > 0 ? "waited" : "not_waited";
    make_account(name, "Web-pass-1");
    serve(login_fields(name, "Web-pass-1"));
    const std::vector<std::string> tokens = tokens_of(name);
    ASSERT_EQ(tokens.size(), 1u) << console;
    ZQ_Ref<KOF_String> token(KOF_new_string(tokens[0]));
    DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get());
    ASSERT_NE(session, nullptr);
    session->KOF_retain();  // the request's
    std::atomic<bool> request_ended{false};
    std::thread request([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      request_ended = true;
      session->KOF_release();
    });
    DRU_Web_Image_Maker::DRU_remove_all_sessions(wait);
    EXPECT_EQ(request_ended.load(), wait > 0);
    EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
    request.join();
  }
}

// An administrator's primed account: "password.txt" and the features
// template, no login context and no features file yet. The right password
// logs in (kept hashed from then on, the template written as the features
// file); a wrong one does not; a template without web access makes no
// session.
TEST_F(Web_Test, APrimedPasswordAndTheFeaturesTemplateLogIn) {
  struct Case {
    const char *name;
    uint32_t client_access;
    const char *typed;
    uint32_t sessions;
  } cases[] = {
      {"primed", DRU_CLIENT_ACCESS_WEB, "Primed-pass1", 1},
      {"guessed", DRU_CLIENT_ACCESS_WEB, "Primed-pass2", 0},
      {"desktop", DRU_CLIENT_ACCESS_DESKTOP, "Primed-pass1", 0},
  };
  for (const Case &c : cases) {
    DRU_Web_Image_Maker::DRU_remove_all_sessions();
    DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
    const fs::path folder = users / c.name;
    fs::create_directories(folder);
    std::ofstream(folder / DRU_PRIMED_PASSWORD_FILE_NAME, std::ios::binary) << "Primed-pass1";
    ZQ_Ref<KOT_Account_Features> initial((new KOT_Account_Features)->KOF_init());
    initial->set_KOT_is_active(1);
    initial->set_KOT_client_access(c.client_access);
    test_write_record(initial.get(), folder / DRU_INITIAL_FEATURES_FILE_NAME, true);
    serve(login_fields(c.name, c.typed));
    EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), c.sessions) << c.name << console;
    ZQ_Ref<KOT_Account_Login> login(test_read_login(folder / KOT_account_login_file_name));
    if (c.sessions) {
      ASSERT_NE(login.get(), nullptr) << c.name;
      EXPECT_TRUE(login->KOT_password_is_hashed()) << c.name;
      EXPECT_EQ(tokens_of(c.name).size(), 1u) << c.name;
      EXPECT_TRUE(fs::is_regular_file(folder / KOT_account_features_file_name)) << c.name;
      EXPECT_NE(console.find("remove \"password.txt\""), std::string::npos) << console;
    } else {
      EXPECT_TRUE(!login.get() || login->session_tokens->length == 0) << c.name;
    }
    EXPECT_EQ(console.find("Primed-pass"), std::string::npos) << console;
  }
}

// The download key of an export page's link (empty without one).
std::string download_key_in(const std::string &page) {
  const std::string name = "&download_key=";
  const size_t at = page.find(name);
  if (at == std::string::npos) return "";
  const size_t end = page.find_first_of("&\"", at + name.size());
  return page.substr(at + name.size(), end - at - name.size());
}

// What a document exports for a browser user: the session's export text
// and kind, and the export page asked for; the page's download link (the
// "string" operation, which names no document) names a key of its own,
// never the session's token, and the key answers that export, and only
// it, for a short time and while the session lives.
TEST_F(Web_Test, AnOfferedExportIsAnsweredByTheDownloadLinksKeyOnly) {
  make_account("u", "Web-pass-1");
  serve(login_fields("u", "Web-pass-1"));
  const std::vector<std::string> tokens = tokens_of("u");
  ASSERT_EQ(tokens.size(), 1u) << console;
  ZQ_Ref<KOF_String> token(KOF_new_string(tokens[0]));
  DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get());
  ASSERT_NE(session, nullptr);
  const std::string figure = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect width=\"4\"/></svg>";
  ZQ_Ref<KOF_String> text(KOF_new_string(figure));
  HK_offer_export_text(session, text.get(), HK_EXPORT_TEXT_SVG_FIGURE);
  text->KOF_remove_all_elements();  // the session keeps its own copy
  EXPECT_EQ(session->get_KOT_pending_action(), uint32_t(DRU_PENDING_EXPORT_PAGE));
  EXPECT_EQ(session->get_KOT_export_kind(), 4u);
  EXPECT_EQ(KOF_text(session->get_KOT_export_text()), figure);
  // The browser's next event is answered with the export page, as text
  // for the script to show in a window of its own.
  auto export_page = [&] {
    return serve({{"operation", "keydown"}, {"token", tokens[0]}, {"document_name", "0"},
                  {"view_name", "document_window"}, {"key", "00000065"}});
  };
  const std::string page = export_page();
  EXPECT_NE(page.find("<title>\nExported SVG Representation From "), std::string::npos) << page.substr(0, 600) << console;
  // The link saves the file under the book's name, as the download does.
  EXPECT_NE(page.find(".svg\">Download</a>"), std::string::npos) << page.substr(0, 1200);
  EXPECT_EQ(page.find("figure.svg"), std::string::npos) << page.substr(0, 1200);
  EXPECT_NE(page.find("This export holds the whole page (nothing was selected)."), std::string::npos);
  EXPECT_NE(head.find("text/plain"), std::string::npos) << head;
  EXPECT_EQ(session->get_KOT_pending_action(), 0u);
  // Nowhere on the page is the session's token; the link names a key.
  EXPECT_EQ(page.find(tokens[0]), std::string::npos) << page.substr(0, 1200);
  EXPECT_EQ(page.find("token="), std::string::npos);
  const std::string key = download_key_in(page);
  ASSERT_EQ(key.size(), 32u) << page.substr(0, 1200);
  EXPECT_NE(key, tokens[0]);
  for (int download = 0; download < 2; ++download) {
    const std::string body = serve({{"operation", "string"}, {"download_key", key}, {"image_output_type", "1004"}});
    EXPECT_EQ(body, figure) << download << console;
    EXPECT_NE(head.find(" 200 "), std::string::npos) << head;
    // The exported kind's type, to be saved as a file named after the
    // session's book (an untitled one here).
    EXPECT_NE(head.find("\r\nContent-Type: image/svg+xml\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Disposition: attachment; filename=\""), std::string::npos) << head;
    EXPECT_NE(head.find(".svg\"; filename*=UTF-8''"), std::string::npos) << head;
    EXPECT_EQ(console.find("mandatory"), std::string::npos) << console;
  }
  // The key acts for nothing else: not as a token, not for another
  // operation of the session, and it leaves the session's page alone.
  const uint32_t sessions = DRU_Web_Image_Maker::DRU_session_count();
  for (const Fields &fields : std::vector<Fields>{
           {{"operation", "session"}, {"download_key", key}},
           {{"operation", "refresh"}, {"download_key", key}, {"document_name", "0"}, {"state", "1"}},
           {{"operation", "session"}, {"token", key}},
           {{"operation", "refresh"}, {"token", key}, {"document_name", "0"}, {"state", "1"}},
           {{"operation", "string"}, {"token", key}, {"image_output_type", "1004"}},
       }) {
    const std::string reply = serve(fields);
    EXPECT_EQ(reply.find("<rect"), std::string::npos) << fields[0].second << " " << fields[1].first << "\n" << reply.substr(0, 300);
    EXPECT_EQ(reply.find(tokens[0]), std::string::npos) << fields[0].second;
  }
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), sessions);
  // Without a key of this export the link gives nothing of it.
  for (const std::string &other : {std::string("00ff"), std::string(32, '0'), std::string()}) {
    const std::string stranger = serve({{"operation", "string"}, {"download_key", other}, {"image_output_type", "1004"}});
    EXPECT_EQ(stranger.find("<rect"), std::string::npos) << stranger;
    EXPECT_NE(head.find(" 403 "), std::string::npos) << head;
  }
  // The session's next export takes the earlier key back; the new key
  // fetches the new export.
  const std::string second_figure = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\"><circle r=\"2\"/></svg>";
  ZQ_Ref<KOF_String> second_text(KOF_new_string(second_figure));
  HK_offer_export_text(session, second_text.get(), HK_EXPORT_TEXT_SVG_FIGURE);
  const std::string second_key = download_key_in(export_page());
  ASSERT_EQ(second_key.size(), 32u);
  EXPECT_NE(second_key, key);
  EXPECT_EQ(serve({{"operation", "string"}, {"download_key", key}, {"image_output_type", "1004"}}).find("<rect"),
            std::string::npos);
  EXPECT_NE(head.find(" 403 "), std::string::npos) << head;
  EXPECT_EQ(serve({{"operation", "string"}, {"download_key", second_key}, {"image_output_type", "1004"}}), second_figure);
  // A key lasts a short time (ten minutes).
  ZQP_clock_advance(DRU_WEB_DEFAULT_DOWNLOAD_SECONDS + 1);
  EXPECT_EQ(serve({{"operation", "string"}, {"download_key", second_key}, {"image_output_type", "1004"}}).find("<circle"),
            std::string::npos);
  EXPECT_NE(head.find(" 403 "), std::string::npos) << head;
  // And none outlives its session: a logout ends the keys it made.
  HK_offer_export_text(session, second_text.get(), HK_EXPORT_TEXT_SVG_FIGURE);
  const std::string third_key = download_key_in(export_page());
  ASSERT_EQ(third_key.size(), 32u);
  EXPECT_EQ(serve({{"operation", "string"}, {"download_key", third_key}, {"image_output_type", "1004"}}), second_figure);
  serve({{"operation", "logout"}, {"token", tokens[0]}, {"document_name", "0"}});
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_EQ(serve({{"operation", "string"}, {"download_key", third_key}, {"image_output_type", "1004"}}).find("<circle"),
            std::string::npos);
  EXPECT_NE(head.find(" 403 "), std::string::npos) << head;
  EXPECT_EQ(DRU_web_download_count(), 0u);
}

TEST_F(Web_Test, FailedChecksGiveTheLoginPageWithTheirReason) {
  make_account("nofeatures", "Web-pass-1", true, false);
  make_account("desk", "Web-pass-1", false);
  make_account("u", "Web-pass-1");
  // A missing features file: the two-line message, no access.
  std::string page = serve(login_fields("nofeatures", "Web-pass-1"));
  EXPECT_NE(console.find("Web response from account \"nofeatures\" is not possible because the account features "
                         "does not exist.\nPath: "),
            std::string::npos)
      << console;
  EXPECT_NE(console.find("Client access type for account \"nofeatures\" is not web.\n"), std::string::npos);
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_TRUE(tokens_of("nofeatures").empty());
  // An account without web access.
  serve(login_fields("desk", "Web-pass-1"));
  EXPECT_NE(console.find("Client access type for account \"desk\" is not web.\n"), std::string::npos);
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  // A wrong password: login failed, no session, no token, and no guest
  // session made in its place even where guests may log in.
  server->set_DRU_allows_guest_requests(1);
  page = serve(login_fields("u", "wrong"));
  EXPECT_NE(page.find("Login Failed. Please use a valid account."), std::string::npos) << page;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_TRUE(tokens_of("u").empty());
  // A name that leaves the users folder is no account.
  serve(login_fields("../u", "Web-pass-1"));
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  // Guests: a login without credentials makes a guest session with a
  // token of 128 random bits.
  serve({{"operation", "login"}, {"image_width", "800"}, {"image_height", "600"}});
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u) << console;
  // Guests off: the guest notice.
  server->set_DRU_allows_guest_requests(0);
  page = serve({{"operation", "login"}, {"image_width", "800"}, {"image_height", "600"}});
  EXPECT_NE(page.find("Guest login is not permitted on this server."), std::string::npos) << page;
  // A login without a size renders nothing.
  page = serve({{"operation", "login"}, {"username", "u"}, {"password", "Web-pass-1"}, {"image_width", "0"},
                {"image_height", "700"}});
  EXPECT_EQ(page, "");
  EXPECT_TRUE(tokens_of("u").empty());
}

TEST_F(Web_Test, WrongPasswordsCountPerAccountAndPerPeer) {
  make_account("u", "Web-pass-1");
  make_account("v", "Web-pass-2");
  // Four quick wrong guesses lock the account's issuing: the right password
  // then issues nothing either.
  for (int i = 0; i < 4; ++i) serve(login_fields("u", "guess"));
  std::string page = serve(login_fields("u", "Web-pass-1"));
  EXPECT_NE(page.find("Login Failed."), std::string::npos) << page;
  EXPECT_TRUE(tokens_of("u").empty());
  // Failures from one peer, spread over accounts, faster than the throttle
  // forgets them, lock the peer out: its right password for another account
  // fails too, while another peer logs in.
  ZQP_clock_advance(120);
  for (int i = 0; i < 6; ++i) {
    ZQP_clock_advance(1);
    serve(login_fields(i % 2 ? "u" : "v", "guess"));
  }
  ZQP_clock_advance(1);
  serve(login_fields("v", "Web-pass-2"));
  EXPECT_TRUE(tokens_of("v").empty());
  std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.0.2");
  serve(login_fields("v", "Web-pass-2"));
  EXPECT_EQ(tokens_of("v").size(), 1u) << console;
}

TEST_F(Web_Test, ATokenTheAccountWithdrewAttachesButActsOnNothing) {
  fs::path folder = make_account("u", "Web-pass-1");
  // Guests off and on alike: the session stays in the table, but nothing
  // of the account is served to the withdrawn token.
  for (uint8_t guests : {0, 1}) {
    ZQP_clock_advance(10);  // past the account's burst of logins
    server->set_DRU_allows_guest_requests(guests);
    serve(login_fields("u", "Web-pass-1"));
    ASSERT_EQ(tokens_of("u").size(), 1u) << console;
    const std::string token = tokens_of("u").at(0);
    ZQ_Ref<KOF_String> key(KOF_new_string(token));
    DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(key.get());
    ASSERT_NE(session, nullptr);
    // Something the session exported, which its download link would give.
    ZQ_Ref<KOF_String> figure(KOF_new_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"kept\"/></svg>"));
    HK_offer_export_text(session, figure.get(), HK_EXPORT_TEXT_SVG_FIGURE);
    // Another client logs the token out of the account's files.
    ZQ_Ref<KOT_Account_Login> login(test_read_login(folder / KOT_account_login_file_name));
    login->KOT_remove_token(key.get());
    test_write_record(login.get(), folder / KOT_account_login_file_name);
    // A stale page keeps polling: each poll is refused with the token line
    // (which never shows the token), and none counts as a failed login.
    for (int i = 0; i < 12; ++i) {
      const std::string page =
          serve({{"operation", "refresh"}, {"token", token}, {"document_name", "0"}, {"state", "1"}});
      EXPECT_NE(page.find("A spurious request was encountered"), std::string::npos) << int(guests) << page;
    }
    for (const char *operation : {"export", "read", "string"}) {
      const std::string body = serve({{"operation", operation}, {"token", token}, {"image_output_type", "1004"}});
      EXPECT_EQ(body.find("kept"), std::string::npos) << int(guests) << " " << operation << "\n" << body;
    }
    const std::string typed = serve({{"operation", "keydown"}, {"token", token}, {"document_name", "0"},
                                     {"view_name", "document_window"}, {"key", "00000065"}});
    EXPECT_NE(typed.find("<title>Zentrac Login</title>"), std::string::npos) << int(guests) << typed.substr(0, 400);
    EXPECT_NE(console.find("Token for account \"u\" is invalid.\n"), std::string::npos) << console;
    EXPECT_EQ(console.find(token), std::string::npos) << console;
    EXPECT_NE(DRU_Web_Image_Maker::DRU_session_with_token(key.get()), nullptr);
    // The peer and the account may still log in.
    ZQ_Ref<KOT_Account_Login> after(test_read_login(folder / KOT_account_login_file_name));
    EXPECT_EQ(after->get_KOT_login_enabled(), 1u);
    serve({{"operation", "logout"}, {"token", token}, {"document_name", "0"}});
    const std::string relogin = serve(login_fields("u", "Web-pass-1"));
    ASSERT_EQ(tokens_of("u").size(), 1u) << int(guests) << relogin << console;
    serve({{"operation", "logout"}, {"token", tokens_of("u").at(0)}, {"document_name", "0"}});
    EXPECT_TRUE(tokens_of("u").empty()) << console;
  }
}

TEST_F(Web_Test, APinnedAccountOnAnotherChannelGetsTheRawChannelReply) {
  fs::path folder = make_account("u", "Web-pass-1");
  ZQ_Ref<KOT_Account_Login> login(test_read_login(folder / KOT_account_login_file_name));
  login->set_KOT_channel(3);
  test_write_record(login.get(), folder / KOT_account_login_file_name);
  server->set_NEV_channel(1);
  server->set_NEV_channel_count(4);
  const std::string reply = serve(login_fields("u", "Web-pass-1"));
  EXPECT_EQ(reply, std::string("channel=3\0", 10));
  EXPECT_EQ(raw.size(), 10u);
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
  EXPECT_TRUE(tokens_of("u").empty());
  // Stored channel 0 counts as none on another channel: the login goes on
  // and pins this channel.
  login->set_KOT_channel(0);
  test_write_record(login.get(), folder / KOT_account_login_file_name);
  serve(login_fields("u", "Web-pass-1"));
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
  EXPECT_EQ(channel_of("u"), 1);
  // The redirect operation itself, without a login context: nothing after
  // the report.
  EXPECT_EQ(serve({{"operation", "redirect"}}), "");
}

TEST_F(Web_Test, AStoredProgressReplyIsAnsweredWhileTheSessionIsBusy) {
  make_account("u", "Web-pass-1");
  serve(login_fields("u", "Web-pass-1"));
  const std::vector<std::string> tokens = tokens_of("u");
  ASSERT_EQ(tokens.size(), 1u);
  ZQ_Ref<KOF_String> token(KOF_new_string(tokens[0]));
  DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get());
  ASSERT_NE(session, nullptr);
  const std::string stored = "HTTP/1.1 200 OK\r\n\r\nprogress";
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(stored.data()), uint32_t(stored.size())));
  session->DRU_store_reply_for_mode(bytes.get(), 2, 1);
  // Another thread holds the busy lock for the whole exchange.
  std::mutex gate;
  gate.lock();
  std::thread holder([&] {
    session->KOT_lock_session();
    gate.lock();
    session->DRU_release_busy_lock_stamp(1, 0);
    gate.unlock();
  });
  while (session->KOT_try_lock_session()) session->DRU_release_busy_lock_stamp(1, 0);
  const std::string reply = serve({{"operation", "refresh"}, {"token", tokens[0]}, {"document_name", "2"},
                                   {"state", "1"}});
  gate.unlock();
  holder.join();
  EXPECT_EQ(raw, stored);
  // An "animate" request while busy renders nothing and does not wait.
  EXPECT_TRUE(session->KOT_try_lock_session());
  serve({{"operation", "animate"}, {"token", tokens[0]}, {"document_name", "0"}, {"view_name", "v"}});
  EXPECT_EQ(raw.find("<html"), std::string::npos);
  session->DRU_release_busy_lock_stamp(1, 0);
}

TEST_F(Web_Test, PruningTakesEveryIdleSessionPastItsTime) {
  make_account("u", "Web-pass-1");
  server->set_DRU_allows_guest_requests(1);
  // Guests from peers of their own (a peer keeps only its share of them).
  int guest_peer = 10;
  auto make_guests = [&](int count) {
    for (int i = 0; i < count; ++i) {
      std::snprintf(record->peer_address, sizeof record->peer_address, "127.0.1.%d", guest_peer++ % 250);
      serve({{"operation", "login"}, {"image_width", "800"}, {"image_height", "600"}});
    }
    std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.0.1");
  };
  // Nine guests, idle for long, and the account's session.
  make_guests(9);
  serve(login_fields("u", "Web-pass-1"));
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 10u);
  const std::string token = tokens_of("u").at(0);
  ZQP_clock_advance(7300);
  DRU_Web_Image_Maker::set_DRU_last_prune_time(0);
  // Logout with nine others left: every one of them is past its time.
  serve({{"operation", "logout"}, {"token", token}, {"document_name", "0"}});
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u) << console;

  // Others: one account session idle over 7200 s, one superseded idle
  // over 300 s, guests idle over 1800 s; a fresh guest and a fresh account
  // session stay.
  serve(login_fields("u", "Web-pass-1"));
  const std::string old_token = tokens_of("u").back();
  ZQ_Ref<KOF_String> old_key(KOF_new_string(old_token));
  DRU_Web_User_Facility *old_session = DRU_Web_Image_Maker::DRU_session_with_token(old_key.get());
  ASSERT_NE(old_session, nullptr);
  old_session->set_DRU_last_activity(ZQP_clock_now() - 7201);
  make_account("w", "Web-pass-3");
  serve(login_fields("w", "Web-pass-3"));
  ZQ_Ref<KOF_String> w_key(KOF_new_string(tokens_of("w").at(0)));
  DRU_Web_User_Facility *superseded = DRU_Web_Image_Maker::DRU_session_with_token(w_key.get());
  ASSERT_NE(superseded, nullptr);
  superseded->set_DRU_superseded_flag(1);
  superseded->set_DRU_last_activity(ZQP_clock_now() - 301);
  make_guests(1);  // fresh: stays
  make_account("x", "Web-pass-4");
  serve(login_fields("x", "Web-pass-4"));  // fresh account session: stays, then logs out
  const std::string x_token = tokens_of("x").at(0);
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 4u);
  DRU_Web_Image_Maker::set_DRU_last_prune_time(0);
  serve({{"operation", "logout"}, {"token", x_token}, {"document_name", "0"}});
  // The nine long-idle guests, the idle account session and the superseded
  // one went; the fresh guest stayed.
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u) << console;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_with_token(old_key.get()), nullptr);
  // Their login contexts lost the token and the channel.
  EXPECT_TRUE(tokens_of("u").empty());
  EXPECT_EQ(channel_of("u"), -1);
  EXPECT_TRUE(tokens_of("w").empty());

  // A new session prunes the same way: ten idle guests, then a new one.
  make_guests(10);
  ZQP_clock_advance(1900);
  DRU_Web_Image_Maker::set_DRU_last_prune_time(0);
  make_guests(1);
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
}

// A user default set for one test and removed after it.
struct Web_Setting {
  ZQ_Ref<KOF_String> key;
  Web_Setting(const char *name, double value) : key(KOF_new_string(name)) {
    KOF_User_Defaults::get_KOF_standard_defaults()->KOF_set_double_for_key(value, key.get());
  }
  ~Web_Setting() { KOF_User_Defaults::get_KOF_standard_defaults()->KOF_remove_object_for_key(key.get()); }
};

// The account's lock holds across peers and whatever sessions it has: a
// locked account answers its right password exactly as a wrong one, and
// hands out no token, its live session's least of all.
TEST_F(Web_Test, ALockedAccountRefusesTheRightPasswordFromAnyPeerWhateverSessionsItHas) {
  make_account("u", "Web-pass-1");
  serve(login_fields("u", "Web-pass-1"));
  ASSERT_EQ(tokens_of("u").size(), 1u);
  const std::string live = tokens_of("u")[0];
  std::vector<std::string> pages;
  // Guesses, each from a peer of its own.
  for (int i = 0; i < 300; ++i) {
    std::snprintf(record->peer_address, sizeof record->peer_address, "127.0.%d.%d", 1 + i / 250, 1 + i % 250);
    pages.push_back(serve(login_fields("u", "guess-" + std::to_string(i))));
    EXPECT_EQ(pages.back().find(live), std::string::npos);
  }
  // Locked after a few: every later guess got the same page.
  for (size_t i = 5; i < pages.size(); ++i) EXPECT_EQ(pages[i], pages[4]) << i;
  std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.9.9");
  const std::string wrong = serve(login_fields("u", "guess-again"));
  std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.9.10");
  const std::string right = serve(login_fields("u", "Web-pass-1"));
  EXPECT_EQ(right, wrong);
  EXPECT_NE(right.find("Login Failed. Please use a valid account."), std::string::npos) << right;
  EXPECT_EQ(right.find(live), std::string::npos);
  EXPECT_EQ(tokens_of("u"), std::vector<std::string>{live});
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
  // The live session itself goes on with its own token.
  const std::string polled = serve({{"operation", "refresh"}, {"token", live}, {"state", "1"}, {"document_name", "0"}});
  EXPECT_EQ(polled.find("Zentrac Login"), std::string::npos) << polled;
  // Once the lock is over the right password logs in again, with a new
  // token in place of the live one.
  ZQP_clock_advance(DRU_Login_Throttle::DRU_shared_throttle().longest_lock_seconds + 1);
  const std::string later = serve(login_fields("u", "Web-pass-1"));
  ASSERT_EQ(tokens_of("u").size(), 1u) << console;
  EXPECT_NE(tokens_of("u")[0], live);
  EXPECT_EQ(later.find(live), std::string::npos);
  EXPECT_NE(later.find(tokens_of("u")[0]), std::string::npos) << later;
  // The session taken up again is not idle: its new token goes on.
  const std::string renewed = serve({{"operation", "refresh"}, {"token", tokens_of("u")[0]}, {"state", "1"},
                                     {"document_name", "0"}});
  EXPECT_EQ(renewed.find("Zentrac Login"), std::string::npos) << renewed;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
}

// Guessing paced under the per-peer rate, each guess from a new peer,
// still locks the account: the count is the account's across all peers.
TEST_F(Web_Test, PacedGuessesFromNewPeersStillLockTheAccount) {
  make_account("u", "Web-pass-1");
  int peer = 1;
  for (int round = 0; round < 4; ++round) {
    for (int guess = 0; guess < 3; ++guess) {
      std::snprintf(record->peer_address, sizeof record->peer_address, "127.0.2.%d", peer++);
      serve(login_fields("u", "guess"));
    }
    ZQP_clock_advance(5.2);
  }
  EXPECT_GE(DRU_Login_Throttle::DRU_shared_throttle().DRU_lockouts_of("account:u"), 1u);
  std::snprintf(record->peer_address, sizeof record->peer_address, "127.0.2.%d", peer++);
  const std::string page = serve(login_fields("u", "Web-pass-1"));
  EXPECT_NE(page.find("Login Failed."), std::string::npos) << page;
  EXPECT_TRUE(tokens_of("u").empty());
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
}

// Guest sessions are capped per peer and in all; the oldest idle guest
// gives way (the peer's own first), an account's session is never taken
// for a guest, and a session past its idle time is over even alone.
TEST_F(Web_Test, GuestSessionsAreCappedPerPeerAndInAllOldestIdleFirst) {
  server->set_DRU_allows_guest_requests(1);
  make_account("u", "Web-pass-1");
  const Web_Setting per_peer(DRU_WEB_PEER_GUEST_LIMIT_KEY, 3);
  const Web_Setting in_all(DRU_WEB_SESSION_LIMIT_KEY, 6);
  // A guest session for the peer; the token its page names.
  auto guest_from = [&](const char *peer) {
    std::snprintf(record->peer_address, sizeof record->peer_address, "%s", peer);
    const std::string page = serve({{"operation", "login"}, {"image_width", "800"}, {"image_height", "600"}});
    ZQP_clock_advance(1);
    std::smatch found;
    static const std::regex token_form("[0-9a-f]{32}");
    return std::regex_search(page, found, token_form) ? found.str() : std::string();
  };
  // Ten guests from one peer: three stay, the newest.
  std::vector<std::string> tokens;
  for (int i = 0; i < 10; ++i) {
    tokens.push_back(guest_from("127.0.3.1"));
    ASSERT_EQ(tokens.back().size(), 32u) << console;
  }
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 3u);
  for (int i = 0; i < 10; ++i) {
    ZQ_Ref<KOF_String> key(KOF_new_string(tokens[size_t(i)]));
    EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_with_token(key.get()) != nullptr, i >= 7) << i;
  }
  // The account's session, then guests of other peers up to the cap in
  // all: the oldest guest of any peer gives way, the account's stays.
  std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.3.50");
  serve(login_fields("u", "Web-pass-1"));
  ASSERT_EQ(tokens_of("u").size(), 1u);
  const std::string account_token = tokens_of("u")[0];
  for (int i = 2; i < 8; ++i) {
    const std::string peer = "127.0.3." + std::to_string(i);
    tokens.push_back(guest_from(peer.c_str()));
  }
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 6u);
  ZQ_Ref<KOF_String> account_key(KOF_new_string(account_token));
  EXPECT_NE(DRU_Web_Image_Maker::DRU_session_with_token(account_key.get()), nullptr);
  for (size_t i = 0; i < tokens.size(); ++i) {
    ZQ_Ref<KOF_String> key(KOF_new_string(tokens[i]));
    EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_with_token(key.get()) != nullptr, i >= 11) << i;
  }
  // One guest alone, idle past its time: its next request finds no
  // session, without any other request having pruned the table.
  DRU_Web_Image_Maker::DRU_remove_all_sessions();
  const std::string alone = guest_from("127.0.3.9");
  ASSERT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 1u);
  ZQP_clock_advance(DRU_WEB_GUEST_IDLE_LIMIT + 1);
  const std::string page = serve({{"operation", "refresh"}, {"token", alone}, {"state", "1"}, {"document_name", "0"}});
  EXPECT_NE(page.find("<title>Zentrac Login</title>"), std::string::npos) << page;
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 0u);
}

// Every session in use by an account: a right password is told the
// server is full (503 with Retry-After, the login page its body), not
// that guests are refused, and keeps no token.
TEST_F(Web_Test, ARightPasswordAtTheSessionCapIsToldTheServerIsFull) {
  const Web_Setting in_all(DRU_WEB_SESSION_LIMIT_KEY, 2);
  for (const char *name : {"a", "b", "c"}) make_account(name, "Web-pass-1");
  for (const char *name : {"a", "b"}) {
    serve(login_fields(name, "Web-pass-1"));
    ASSERT_EQ(tokens_of(name).size(), 1u) << name << console;
    ZQP_clock_advance(10);
  }
  const std::string page = serve(login_fields("c", "Web-pass-1"));
  EXPECT_EQ(head.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nRetry-After: "), std::string::npos) << head;
  EXPECT_NE(page.find("The server is full: every session is in use. Please try again later."), std::string::npos)
      << page;
  EXPECT_EQ(page.find("Guest login is not permitted"), std::string::npos) << page;
  EXPECT_NE(console.find("No room for another session"), std::string::npos) << console;
  EXPECT_TRUE(tokens_of("c").empty());
  EXPECT_EQ(DRU_Web_Image_Maker::DRU_session_count(), 2u);
}

// Browser values reach the log escaped: no forged line, no terminal
// sequence, whatever the event carries.
TEST_F(Web_Test, EventValuesReachTheLogEscaped) {
  make_account("u", "Web-pass-1");
  serve(login_fields("u", "Web-pass-1"));
  const std::string token = tokens_of("u").at(0);
  const std::string forged = "x\nLogin for account \"root\" succeeded.\n\x1b[2J\r";
  struct Case {
    Fields fields;
  } cases[] = {
      {{{"operation", "scroll"}, {"token", token}, {"document_name", "0"}, {"view_name", forged}}},
      {{{"operation", "wheel"}, {"token", token}, {"document_name", "0"}, {"view_name", forged}}},
      {{{"operation", "mousedown"}, {"token", token}, {"document_name", "0"}, {"view_name", forged}, {"x", "1"}, {"y", "1"}}},
      {{{"operation", "form"}, {"token", token}, {"document_name", "0"}, {"controller_name", forged},
        {"registration_name", forged}, {"text_value", forged}}},
      {{{"operation", "keydown"}, {"token", token}, {"document_name", "0"}, {"key", forged}}},
  };
  bool any_line = false;
  for (const Case &c : cases) {
    serve(c.fields);
    SCOPED_TRACE(console);
    EXPECT_EQ(console.find("\nLogin for account \"root\""), std::string::npos);
    EXPECT_EQ(console.rfind("Login for account \"root\"", 0), std::string::npos);
    EXPECT_EQ(console.find('\x1b'), std::string::npos);
    EXPECT_EQ(console.find('\r'), std::string::npos);
    any_line = any_line || console.find("\\nLogin for account \\\"root\\\" succeeded.\\n\\x1B[2J\\r") != std::string::npos;
  }
  // At least one event did log the value, escaped.
  EXPECT_TRUE(any_line);
}

// A maker whose body update is a fixed text, standing in for the pages.
class Web_Progress_Maker : public DRU_Web_Image_Maker {
  ZQ_DECLARE_CLASS(Web_Progress_Maker)
 public:
  void DRU_write_body_update(KOF_String *output) override {
    output->KOF_append_c_string(KOF_C_String{"<body>step</body>", 17});
  }
};
ZQ_DEFINE_CLASS(Web_Progress_Maker, DRU_Web_Image_Maker, {}, {})

TEST_F(Web_Test, ProgressStoresACompleteDeflatedReplyAndTheEndClearsIt) {
  ZQ_Ref<DRU_Web_User_Facility> session(
      (new DRU_Web_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  Parsed parsed("operation=refresh", server.get());
  ZQ_Ref<Web_Progress_Maker> maker(static_cast<Web_Progress_Maker *>((new Web_Progress_Maker)->KOF_init()));
  // Without a serving maker the facility forwards nothing.
  session->KOT_note_document_progress_state(nullptr, DRU_PROGRESS_CONTINUE);
  EXPECT_EQ(session->DRU_stored_reply_state_for(-1), -1);
  session->KOF_retain();
  maker->session = session.get();
  session->set_DRU_serving_maker(maker.get());
  maker->DRU_push_progress_phase(3, DRU_PROGRESS_CONTINUE);
  ASSERT_EQ(session->DRU_stored_reply_state_for(3), 1);
  ZQ_Ref<KOF_Bytes> copy(session->DRU_copy_stored_reply_for(3));
  ASSERT_NE(copy.get(), nullptr);
  const std::string reply(reinterpret_cast<const char *>(copy->elements), copy->length);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  EXPECT_NE(reply.find("deflate"), std::string::npos) << reply;
  maker->DRU_push_progress_phase(3, DRU_PROGRESS_END);
  EXPECT_EQ(session->DRU_stored_reply_state_for(3), 0);
  EXPECT_EQ(session->DRU_copy_stored_reply_for(3), nullptr);
  session->set_DRU_serving_maker(nullptr);
  maker->DRU_end_request();
}

// ---- Browser events ----

// A named leaf view that the pointer hits anywhere inside its frame.
class Web_Event_View : public KOI_View {
  ZQ_DECLARE_CLASS(Web_Event_View)
 public:
  KOF_String *name = nullptr;
  KOF_String *KOI_registration_name() override { return name; }
  KOI_View *KOI_view_with_registration_name(KOF_String *wanted) override {
    return name && wanted && KOF_view(name) == KOF_view(wanted) ? this : nullptr;
  }
  KOI_View *KOI_quorvel_view_at_point(KOT_Point point) override {
    const KOT_Rectangle f = get_KOI_frame();
    return point.x >= f.minimum.x && point.x < f.maximum.x && point.y >= f.minimum.y && point.y < f.maximum.y ? this
                                                                                                          : nullptr;
  }
  ~Web_Event_View() override { ZQ_RELEASE(name); }
};
ZQ_DEFINE_CLASS(Web_Event_View, KOI_View, {}, {})

// A session with a window holding the view "v", and a maker bound to it;
// each send sets the request's values and runs the operation's handler.
struct Web_Event_Bench {
  ZQ_Ref<DRU_Web_User_Facility> session{(new DRU_Web_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE)};
  ZQ_Ref<KOI_Window> window{static_cast<KOI_Window *>((new KOI_Window)->KOF_init())};
  ZQ_Ref<DRU_Web_Image_Maker> maker{static_cast<DRU_Web_Image_Maker *>((new DRU_Web_Image_Maker)->KOF_init())};
  std::vector<ZQ_Ref<KOF_String>> texts;
  std::string console;

  Web_Event_Bench() {
    ZQ_Ref<KOI_View> content(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {400, 300}})));
    window->KOI_update_to_content_view(content.get());
    auto *view = static_cast<Web_Event_View *>((new Web_Event_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
    view->name = KOF_new_string("v");
    content->KOI_add_subview(view);
    view->KOF_release();
    session->KOF_retain();
    maker->session = session.get();
    maker->window = window.get();
    maker->session_lock_held = 0;
  }
  ~Web_Event_Bench() {
    maker->window = nullptr;
    maker->DRU_end_request();
  }
  KOF_String *text(const char *value) {
    if (!value) return nullptr;
    texts.emplace_back(KOF_new_string(value));
    return texts.back().get();
  }
  uint32_t send(uint32_t operation, const char *ts, const char *x = "10", const char *y = "10",
                const char *key = nullptr, const char *button = nullptr) {
    DRU_Web_Image_Maker *m = maker.get();
    m->operation_code = operation;
    m->view_name = text("v");
    m->x_value = text(x);
    m->y_value = text(y);
    m->ts = text(ts);
    m->key_value = text(key);
    m->button = text(button);
    m->page_kind = DRU_PAGE_NOTHING;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    switch (operation) {
      case DRU_WEB_KEYDOWN:
      case DRU_WEB_KEYUP: m->DRU_keyboard_event(); break;
      default: m->DRU_mouse_event(); break;
    }
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return m->page_kind;
  }
};

TEST(Web_Events, ClickSeriesLastHalfASecondAndAMoveResetsThem) {
  struct Case {
    const char *second_down;
    bool move_between;
    uint32_t first, second;
    const char *x = "10", *y = "10";  // where the second press lies
  } cases[] = {{"1300", false, 1, 2},
               {"1600", false, 1, 1},
               {"1300", true, 1, 1},
               {"1300", false, 1, 2, "14", "6"},      // a hand's unsteadiness
               {"1300", false, 1, 1, "200", "10"}};  // at once, but on something else
  for (const Case &c : cases) {
    Web_Event_Bench bench;
    bench.send(DRU_WEB_MOUSEDOWN, "1000");
    EXPECT_EQ(bench.session->click_count, c.first) << bench.console;
    bench.send(DRU_WEB_MOUSEUP, "1100");
    EXPECT_EQ(bench.session->held_button, 0u);
    if (c.move_between) bench.send(DRU_WEB_MOUSEMOVE, "1200", "30", "40");
    bench.send(DRU_WEB_MOUSEDOWN, c.second_down, c.x, c.y);
    EXPECT_EQ(bench.session->click_count, c.second) << c.second_down << " move " << c.move_between << " at " << c.x;
    // A second down of the held button is ignored.
    EXPECT_EQ(bench.send(DRU_WEB_MOUSEDOWN, "1350"), uint32_t(DRU_PAGE_NOTHING));
    EXPECT_EQ(bench.session->click_count, c.second);
  }
}

TEST(Web_Events, MouseRequestsWithinFiveSecondsOfATouchAreIgnored) {
  Web_Event_Bench bench;
  bench.send(DRU_WEB_TOUCHSTART, "10000");
  EXPECT_EQ(bench.session->touch_mode, 1);
  bench.send(DRU_WEB_TOUCHEND, "10100");
  const double last = bench.session->last_pointer_time;
  EXPECT_EQ(bench.send(DRU_WEB_MOUSEMOVE, "14000", "50", "50"), uint32_t(DRU_PAGE_NOTHING));
  EXPECT_EQ(bench.session->last_pointer_time, last);
  EXPECT_EQ(bench.session->touch_mode, 1);
  bench.send(DRU_WEB_MOUSEMOVE, "15200", "50", "50");
  EXPECT_EQ(bench.session->touch_mode, 0);
  EXPECT_EQ(bench.session->last_pointer_time, 15.2);
}

TEST(Web_Events, AMouseRequestWithoutCoordinatesIsReportedAndAnswersNothing) {
  Web_Event_Bench bench;
  EXPECT_EQ(bench.send(DRU_WEB_MOUSEDOWN, "1000", nullptr), uint32_t(DRU_PAGE_NO_COORDINATES));
  EXPECT_NE(bench.console.find("Mouse operation from account \"\" is not possible because the mouse coordinate from "
                               "view name \"v\" can not be determined.\n"),
            std::string::npos)
      << bench.console;
  EXPECT_EQ(bench.session->held_button, 0u);
}

TEST(Web_Events, KeyTextsSetModifiersAndPickTheKeyValue) {
  Web_Event_Bench bench;
  // Control with A: Command too, so a key equivalent with "a".
  bench.send(DRU_WEB_KEYDOWN, "1000", "0", "0", "00100065");
  EXPECT_EQ(bench.maker->last_key_record_type, 10u);
  EXPECT_EQ(bench.maker->last_key_record_flags & 0x140000u, 0x140000u);
  EXPECT_EQ(bench.maker->last_key_record_value, 97u);
  bench.send(DRU_WEB_KEYUP, "1010", "0", "0", "00000065");
  EXPECT_EQ(bench.session->modifier_flags & 0x40000u, 0u);
  // Shift pressed, then its repeat: page kind 1.
  bench.send(DRU_WEB_KEYDOWN, "1100", "0", "0", "10000016");
  EXPECT_EQ(bench.maker->last_key_record_type, 12u);
  EXPECT_EQ(bench.maker->last_key_record_value, 56u);
  EXPECT_EQ(bench.send(DRU_WEB_KEYDOWN, "1150", "0", "0", "10001016"), uint32_t(DRU_PAGE_NOTHING));
  bench.send(DRU_WEB_KEYUP, "1200", "0", "0", "00000016");
  EXPECT_EQ(bench.session->modifier_flags & 0x20000u, 0u);
  // A held letter repeats with counts 1, 2; the left arrow's value.
  bench.send(DRU_WEB_KEYDOWN, "1300", "0", "0", "00000066");
  bench.send(DRU_WEB_KEYDOWN, "1350", "0", "0", "00001066");
  EXPECT_EQ(bench.maker->last_key_record_repeat, 1u);
  bench.send(DRU_WEB_KEYDOWN, "1400", "0", "0", "00001066");
  EXPECT_EQ(bench.maker->last_key_record_repeat, 2u);
  EXPECT_EQ(bench.maker->last_key_record_value, 98u);
  bench.send(DRU_WEB_KEYDOWN, "1500", "0", "0", "00000037");
  EXPECT_EQ(bench.maker->last_key_record_value, 0xF702u);
  // A short key text is reported; no key at all answers nothing.
  bench.send(DRU_WEB_KEYDOWN, "1600", "0", "0", "001");
  EXPECT_NE(bench.console.find("key: \"001\" is not possible because key length is nonconforming.\n"), std::string::npos);
  EXPECT_EQ(bench.send(DRU_WEB_KEYDOWN, "1700", "0", "0", nullptr), uint32_t(DRU_PAGE_NO_COORDINATES));
}

// A key-down whose key-up never came: the same key pressed anew (the
// browser says it does not repeat) is a key down of its own, not a
// repeat; a key-up of a key never seen down, or the page losing the keys
// (a key-up without a key), forgets what was held, Shift included.
TEST(Web_Events, AKeyDownWithoutItsKeyUpIsForgottenAndTheKeyPressesAnew) {
  Web_Event_Bench bench;
  bench.send(DRU_WEB_KEYDOWN, "1000", "0", "0", "00100053");  // Control-5, its key-up lost
  bench.send(DRU_WEB_KEYDOWN, "1100", "0", "0", "00100053");
  EXPECT_EQ(bench.maker->last_key_record_type, 10u);
  EXPECT_EQ(bench.maker->last_key_record_repeat, 0u);
  EXPECT_EQ(bench.maker->last_key_record_value, uint32_t('5'));
  const struct {
    const char *name, *key_up;
  } forgetting[] = {{"a key-up never seen down", "00000066"}, {"the page losing the keys", "000000"}};
  for (const auto &c : forgetting) {
    bench.send(DRU_WEB_KEYDOWN, "1200", "0", "0", "10000016");  // Shift, its key-up lost
    ASSERT_NE(bench.session->modifier_flags & 0x20000u, 0u) << c.name;
    bench.send(DRU_WEB_KEYUP, "1300", "0", "0", c.key_up);
    EXPECT_EQ(bench.session->modifier_flags & 0x20000u, 0u) << c.name;
    EXPECT_TRUE(bench.session->held_key_codes.empty()) << c.name;
    EXPECT_EQ(bench.session->last_key_code, 0u) << c.name;
  }
  // A key held down still repeats.
  bench.send(DRU_WEB_KEYDOWN, "1400", "0", "0", "00000066");
  bench.send(DRU_WEB_KEYDOWN, "1450", "0", "0", "00001066");
  EXPECT_EQ(bench.maker->last_key_record_repeat, 1u);
}

TEST(Web_Events, CommittedTextsTurnLineMarkupAndEntitiesBack) {
  EXPECT_EQ(DRU_web_committed_text("a<div>b</div>&lt;c&gt;&amp;"), "a\nb<c>&");
  EXPECT_EQ(DRU_web_committed_text("x<br>&quot;y&quot;"), "x\n\"y\"");
  // An escaped entity stays one level escaped.
  EXPECT_EQ(DRU_web_committed_text("&amp;lt;"), "&lt;");
}

// The controller a served form's texts go to: found by any name, it hands
// every text to its one field and notes what it was given.
class Web_Text_Controller : public KOT_Selector_Manager {
  ZQ_DECLARE_CLASS(Web_Text_Controller)
 public:
  ZQ_Ref<KOI_Text_Field> field{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  std::vector<std::tuple<std::string, std::string, uint32_t>> taken;
  bool answers = true;
  ZQ_Root *KOT_find_responder_named(KOF_String *) override { return this; }
  ZQ_Root *KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name, uint32_t enter_type) {
    taken.emplace_back(text ? text->KOF_utf8_value() : "", name ? KOF_text(name) : "", enter_type);
    return answers ? field.get() : nullptr;
  }
};
const ZQ_Method_Entry k_text_controller_methods[] = {
    ZQ_METHOD("KOT_take_text:registration_name:enter_type:",
              &Web_Text_Controller::KOT_take_text_registration_name_enter_type),
};
ZQ_DEFINE_CLASS(Web_Text_Controller, KOT_Selector_Manager, k_text_controller_methods, {})

// A hosting view that counts the pointer's exits.
class Web_Exit_View : public KOT_Widget_Host_View {
  ZQ_DECLARE_CLASS(Web_Exit_View)
 public:
  KOF_String *name = nullptr;
  int exits = 0;
  KOF_String *KOI_registration_name() override { return name; }
  KOI_View *KOI_view_with_registration_name(KOF_String *wanted) override {
    return name && wanted && KOF_view(name) == KOF_view(wanted) ? this : nullptr;
  }
  void KOT_window_mouse_exited_using_record(KOT_Event_Record *) override { ++exits; }
  ~Web_Exit_View() override { ZQ_RELEASE(name); }
};
ZQ_DEFINE_CLASS(Web_Exit_View, KOT_Widget_Host_View, {}, {})

// The bench with a parsed request of the text operations and a document
// whose responder list is the controller.
struct Web_Text_Bench : Web_Event_Bench {
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<Web_Text_Controller> controller{static_cast<Web_Text_Controller *>((new Web_Text_Controller)->KOF_init())};
  std::unique_ptr<Parsed> parsed;
  Web_Text_Bench() { document->set_KOT_attachment_list(controller.get()); }
  ~Web_Text_Bench() {
    document->set_KOT_attachment_list(nullptr);
  }
  // Runs the operation's handler on a request of the fields; the page kind.
  uint32_t run(const std::string &operation, const Fields &fields) {
    std::string text = "operation=" + operation;
    for (const auto &field : fields) text += "&" + field.first + "=" + test_form_escape(field.second);
    parsed = std::make_unique<Parsed>(text);
    DRU_Web_Image_Maker *m = parsed->maker;
    DRU_Request_Key_Reader *reader = m->get_DRU_key_reader();
    session->KOF_retain();  // the maker's own reference, given back when it ends
    m->session = session.get();
    m->window = window.get();
    m->current_document = document.get();
    m->controller_name = reader->DRU_value_for_key(m->controller_name_key);
    m->registration_name = reader->DRU_value_for_key(m->registration_name_key);
    m->text_value = reader->DRU_value_for_key(m->text_value_key);
    m->key_value = reader->DRU_value_for_key(m->key_key);
    m->ts = reader->DRU_value_for_key(m->ts_key);
    m->page_kind = DRU_PAGE_NOTHING;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    if (operation == "committext") m->DRU_commit_text();
    else m->DRU_text_field_entry();
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    const uint32_t kind = m->page_kind;
    m->window = nullptr;
    m->current_document = nullptr;
    return kind;
  }
};

TEST(Web_Text_Entry, ACommittedTextReachesTheControllerWithItsMarkupTurnedBack) {
  Web_Text_Bench bench;
  const uint32_t kind = bench.run("committext", {{"controller_name", "inspector"}, {"registration_name", "notes"},
                                                {"text_value", "a<div>b</div>&lt;c&gt;&amp;"}, {"ts", "1000"}});
  ASSERT_EQ(bench.controller->taken.size(), 1u) << bench.console;
  EXPECT_EQ(bench.controller->taken[0], std::make_tuple(std::string("a\nb<c>&"), std::string("notes"), 0u));
  EXPECT_EQ(kind, uint32_t(DRU_PAGE_BODY_UPDATE));
  // A commit on focus-in answers nothing; an unknown controller is reported.
  EXPECT_EQ(bench.run("committext", {{"controller_name", "c"}, {"text_value", "x"}, {"enter_type", "2"}}),
            uint32_t(DRU_PAGE_NOTHING));
  bench.document->set_KOT_attachment_list(nullptr);
  EXPECT_EQ(bench.run("committext", {{"controller_name", "gone"}, {"text_value", "x"}}), uint32_t(DRU_PAGE_NO_COORDINATES));
  EXPECT_NE(bench.console.find("Can not commit text; controller: \"gone\" registration name: \"\" entry value: \"x\""
                               " because controller can not be found.\n"),
            std::string::npos)
      << bench.console;
}

TEST(Web_Text_Entry, PageKindsFollowTheEnterTypeAndTheFieldsActionType) {
  struct Case {
    const char *enter_type;
    uint32_t action_type;
    uint32_t kind;
    uint8_t commit_pending;
  } cases[] = {
      {"0", KOI_TEXT_ACTION_CONTINUOUS, DRU_PAGE_BODY_UPDATE, 0},
      {"0", KOI_TEXT_ACTION_NONE, DRU_PAGE_NOTHING, 0},
      {"1", KOI_TEXT_ACTION_END_EXCEPT_RETURN, DRU_PAGE_NOTHING, 1},
      {"1", KOI_TEXT_ACTION_SUBMIT, DRU_PAGE_NOTHING, 0},
      {"3", KOI_TEXT_ACTION_NONE, DRU_PAGE_BODY_UPDATE, 0},
  };
  for (const Case &c : cases) {
    Web_Text_Bench bench;
    bench.controller->field->KOI_text_action_type = c.action_type;
    EXPECT_EQ(bench.run("form", {{"controller_name", "c"}, {"registration_name", "f"}, {"text_value", "7"},
                                 {"enter_type", c.enter_type}, {"ts", "1000"}}),
              c.kind)
        << c.enter_type << " " << c.action_type << bench.console;
    EXPECT_EQ(bench.session->commit_pending, c.commit_pending) << c.enter_type;
  }
  // Tab and Return answer nothing and hand nothing; a field the controller
  // did not change answers nothing.
  Web_Text_Bench bench;
  EXPECT_EQ(bench.run("form", {{"controller_name", "c"}, {"text_value", "7"}, {"key", "00000013"}, {"ts", "1"}}),
            uint32_t(DRU_PAGE_NOTHING));
  EXPECT_TRUE(bench.controller->taken.empty());
  bench.controller->answers = false;
  EXPECT_EQ(bench.run("form", {{"controller_name", "c"}, {"text_value", "7"}, {"enter_type", "3"}, {"ts", "1"}}),
            uint32_t(DRU_PAGE_NOTHING));
}

TEST(Web_Text_Entry, FocusingAFieldEndsTrackingClosesReadyPanelsAndMakesItFirstResponder) {
  Web_Text_Bench bench;
  auto *content = bench.window->get_KOI_content_view();
  auto *tracked = static_cast<Web_Exit_View *>((new Web_Exit_View)->KOI_init_with_frame({{0, 0}, {50, 50}}));
  tracked->name = KOF_new_string("t");
  content->KOI_add_subview(tracked);
  tracked->KOF_release();
  const Fields focus = {{"controller_name", "c"}, {"registration_name", "f"}, {"text_value", ""},
                        {"enter_type", "2"}, {"ts", "2000"}};
  // The pointer was over "t": it is told the pointer left, and the page
  // changed.
  bench.session->set_DRU_tracked_view(tracked);
  bench.session->get_DRU_tracked_view_name()->KOF_copy_c_string(KOF_C_String{"t", 1});
  bench.session->commit_pending = 0;
  EXPECT_EQ(bench.run("form", focus), uint32_t(DRU_PAGE_BODY_UPDATE)) << bench.console;
  EXPECT_EQ(tracked->exits, 1);
  EXPECT_EQ(bench.session->get_DRU_tracked_view(), nullptr);
  EXPECT_EQ(bench.session->get_DRU_tracked_view_name()->length, 0u);
  EXPECT_EQ(bench.window->get_KOI_first_responder(), bench.controller->field.get());
  // Nothing tracked, nothing closed, nothing pending: the page stands.
  EXPECT_EQ(bench.run("form", focus), uint32_t(DRU_PAGE_NOTHING));
  // The selector manager closed a panel: the page changed.
  bench.controller->dismissal_count = 1;
  EXPECT_EQ(bench.run("form", focus), uint32_t(DRU_PAGE_BODY_UPDATE));
  // A pending commit changes the page once and is cleared.
  bench.session->commit_pending = 1;
  EXPECT_EQ(bench.run("form", focus), uint32_t(DRU_PAGE_BODY_UPDATE));
  EXPECT_EQ(bench.session->commit_pending, 0);
  EXPECT_EQ(tracked->exits, 1);
}

// ---- Pages ----

// The bench's maker on a request of this server (channel as set).
struct Web_Page_Bench : Web_Event_Bench {
  ZQ_Ref<DRU_Page_View_Request> request;
  explicit Web_Page_Bench(ZQ_Root *server) {
    request = ZQ_Ref<DRU_Page_View_Request>((new DRU_Page_View_Request)->NEV_init_with_server(server));
    maker->set_DRU_request(request.get());
  }
  ~Web_Page_Bench() { maker->set_DRU_request(nullptr); }
  std::string page(void (DRU_Web_Image_Maker::*writer)(KOF_String *)) {
    ZQ_Ref<KOF_String> output((new KOF_String)->KOF_init());
    (maker.get()->*writer)(output.get());
    return KOF_text(output.get());
  }
};

TEST_F(Web_Test, TheMainPageNamesTheChannelAndTheThemeAndSetsThePollState) {
  server->set_NEV_channel(2);
  Web_Page_Bench bench(server.get());
  ZQ_Ref<KOT_Application_Edit_Object> edit(static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOF_init()));
  edit->interface_theme_type = 4;
  bench.maker->application_edit_object = edit.get();
  const std::string main = bench.page(&DRU_Web_Image_Maker::DRU_write_main_page);
  EXPECT_EQ(main.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n", 0), 0u) << main;
  EXPECT_NE(main.find("var dru_endpoint = \"/zentrac.dru\";"), std::string::npos);
  EXPECT_NE(main.find("var dru_channel_parameter = \"&dru_channel=2\";"), std::string::npos);
  EXPECT_NE(main.find("color:white; background-color:black;}\na:link {color: white;}\na:visited {color: white;}\n"
                      "a:hover {color: white;}\na:active {color: white;}\n"),
            std::string::npos);
  EXPECT_NE(main.find("class=\"bodynormal\">\n<div"), std::string::npos);
  EXPECT_EQ(main.substr(main.size() - 16), "\n</body>\n</html>");
  EXPECT_EQ(bench.session->get_DRU_last_sent_poll_state(), 1u);
  // The print page stays black on white.
  const std::string print = bench.page(&DRU_Web_Image_Maker::DRU_write_print_page);
  EXPECT_NE(print.find("color:black; background-color:white;}\n.st {"), std::string::npos) << print;
  EXPECT_EQ(print.find("a:link"), std::string::npos);
  EXPECT_NE(print.find("setTimeout(function(){window.print();}, 1000);"), std::string::npos);
  bench.maker->application_edit_object = nullptr;
}

TEST_F(Web_Test, ABodyUpdateWritesAScriptOnlyWhenItHasSomethingToSay) {
  Web_Page_Bench bench(server.get());
  bench.session->set_DRU_last_sent_poll_state(1);
  std::string body = bench.page(&DRU_Web_Image_Maker::DRU_write_body_update);
  EXPECT_EQ(body.rfind("<div", 0), 0u) << body;
  EXPECT_EQ(body.find("<script"), std::string::npos) << body;
  EXPECT_EQ(bench.session->get_DRU_last_reply_length(), body.size());
  bench.maker->client_poll_state = 2;
  body = bench.page(&DRU_Web_Image_Maker::DRU_write_body_update);
  EXPECT_NE(body.find("<script>\ndru_finish_body = function(is_starting){\ndru_update_poll_state(2, is_starting);\n}\n"
                      "</script>\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(bench.session->get_DRU_last_sent_poll_state(), 2u);
  // A pending URL goes out once.
  bench.session->get_DRU_pending_url()->KOF_append_c_string(KOF_C_String{"https://example.invalid/x", 25});
  EXPECT_EQ(bench.page(&DRU_Web_Image_Maker::DRU_write_pending_location), "https://example.invalid/x");
  EXPECT_EQ(bench.page(&DRU_Web_Image_Maker::DRU_write_pending_location), "");
  // An animate request for a view without animation: empty, flag cleared.
  bench.session->set_DRU_animate_flag(1);
  bench.maker->operation_code = DRU_WEB_ANIMATE;
  bench.maker->view_name = bench.text("v");
  EXPECT_EQ(bench.page(&DRU_Web_Image_Maker::DRU_write_view_svg), "");
  EXPECT_EQ(bench.session->get_DRU_animate_flag(), 0);
  // A view request draws the view.
  bench.maker->operation_code = DRU_WEB_VIEW;
  EXPECT_NE(bench.page(&DRU_Web_Image_Maker::DRU_write_view_svg), "");
  bench.maker->view_name = bench.text("");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(bench.page(&DRU_Web_Image_Maker::DRU_write_view_svg), "");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE((printed + ::testing::internal::GetCapturedStderr()).find("is not possible because the view name is empty."),
            std::string::npos);
}

TEST_F(Web_Test, TheExportPageLinksTheDownloadAndShowsTheTextEscaped) {
  struct Case {
    int32_t channel;
    uint32_t kind;
    std::string text;
    std::vector<std::string> holds, lacks;
  } cases[] = {
      // The link names the file as the download saves it: after the book.
      {-1, 1, "a\t<b>\n", {"Exported Tab Delimited Table Data From ", ".tab\">Download</a>", "<pre>\na\t&lt;b&gt;\n\n</pre>",
                           "The data size is 6 bytes."}, {"dru_channel", "<b>", "table_data.tab"}},
      {3, 2, "x,y\n", {"href=\"/zentrac.dru?dru_version=1&dru_channel=3&image_maker=web&operation=string&download_key="},
       {"/direct", "token="}},
      {-1, 4, "<svg a=\"1\"/>", {"<p style=\"text-align:center;\">\n<svg a=\"1\"/>\n</p>", "<code>\n&lt;svg a=&quot;1&quot;/&gt;\n</code>"}, {}},
      {-1, 1, std::string(999999, 'x'), {"</pre><br><hr><br>\n<pre>\nxxxx"}, {"over a million bytes"}},
      {-1, 1, std::string(1000000, 'x'), {"over a million bytes", "The data size is 1000000 bytes."}, {"xxxxxxxxxx\n</pre>"}},
      {-1, 2, "", {"Empty Export Data", "The string to output is empty."}, {"Download"}},
  };
  for (const Case &c : cases) {
    server->set_NEV_channel(c.channel == -1 ? 0 : uint32_t(c.channel));
    Web_Page_Bench bench(c.channel == -1 ? nullptr : server.get());
    bench.session->get_KOT_export_text()->KOF_append_characters_length(c.text.data(), uint32_t(c.text.size()));
    bench.session->set_KOT_export_kind(c.kind);
    const std::string page = bench.page(&DRU_Web_Image_Maker::DRU_write_export_page);
    for (const std::string &part : c.holds) EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page.substr(0, 2000);
    for (const std::string &part : c.lacks) EXPECT_EQ(page.find(part), std::string::npos) << part;
    EXPECT_EQ(page.substr(page.size() - 16), "\n</body>\n</html>");
  }
}

}  // namespace web_maker_test

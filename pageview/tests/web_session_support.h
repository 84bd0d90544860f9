// In-process browser sessions for the web maker's tests: one request of
// form fields served through the page-view delegate, its body inflated.
#pragma once

#include "dru_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using Web_Session_Fields = std::vector<std::pair<std::string, std::string>>;

// Serves one web-maker request made of `fields` through `delegate` on
// `record`; the reply's body, inflated when it came deflated, or the reply
// as it came when it has no HTTP head. What the program printed meanwhile
// goes to `console`; the head and the whole reply to `head` and `raw` when
// they are given.
template <typename Delegate>
std::string test_serve_web_fields(Delegate *delegate, NEV_Server_Client_Record *record, const Web_Session_Fields &fields,
                                  std::string *console, std::string *head = nullptr, std::string *raw = nullptr) {
  std::string text = "dru_version=1&image_maker=web";
  for (const auto &field : fields) text += "&" + field.first + "=" + test_form_escape(field.second);
  ZQ_Ref<KOF_Bytes> payload(test_payload(text));
  record->set_NEV_input_bytes(payload.get());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  delegate->NEV_process_client(record);
  *console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  std::string reply, reply_head;
  if (KOF_Bytes *out = record->output_bytes) reply.assign(reinterpret_cast<const char *>(out->elements), out->length);
  record->NEV_drop_output();
  if (raw) *raw = reply;
  if (head) head->clear();
  if (reply.rfind("HTTP/", 0) != 0) return reply;
  size_t end = reply.find("\r\n\r\n"), skip = 4;
  if (end == std::string::npos) {
    end = reply.find("\n\n");
    skip = 2;
  }
  reply_head = reply.substr(0, end);
  if (head) *head = reply_head;
  if (end == std::string::npos || end + skip >= reply.size()) return "";
  const std::string body = reply.substr(end + skip);
  if (reply_head.find("deflate") == std::string::npos) return body;
  ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(body.data()), uint32_t(body.size())));
  ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
  EXPECT_GE(KOF_decompress_bytes_to_bytes(packed.get(), inflated.get()), 0);
  return std::string(reinterpret_cast<const char *>(inflated->elements), inflated->length);
}

// The session's page drawn in a browser window of `width` by `height`: the
// main page gives the session's document its window, the resize its size.
template <typename Delegate>
void test_show_web_page(Delegate *delegate, NEV_Server_Client_Record *record, const std::string &token, int width,
                        int height, const std::string &ts, std::string *console) {
  test_serve_web_fields(delegate, record, {{"operation", "refresh"}, {"token", token}, {"document_name", "0"}}, console);
  test_serve_web_fields(delegate, record,
                        {{"operation", "resize"}, {"token", token}, {"document_name", "0"},
                         {"image_width", std::to_string(width)}, {"image_height", std::to_string(height)}, {"ts", ts}},
                        console);
}

// An in-process page-view server ready for the web sessions of a users
// folder: no session or throttled peer left from an earlier test, image
// requests permitted, and the record a loopback peer's.
inline void test_ready_web_server(DRU_Page_View_Server *server, NEV_Server_Client_Record *record,
                                  const std::filesystem::path &users) {
  DRU_File_Image_Maker::set_DRU_users_folder(users.c_str());
  DRU_Web_Image_Maker::DRU_remove_all_sessions();
  DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
  server->set_NEV_report_level(0);
  server->set_NEV_channel(0);
  server->set_DRU_allows_graph_requests(1);
  std::snprintf(record->peer_address, sizeof record->peer_address, "%s", "127.0.0.1");
}

// Logs the account of `folder` in as a Linux browser of 1024 by 768 would,
// through `delegate` on `record`: the session of the token its login file
// then holds (nullptr when the login failed), the token in `token`.
template <typename Delegate>
DRU_Web_User_Facility *test_web_login(Delegate *delegate, NEV_Server_Client_Record *record,
                                      const std::filesystem::path &folder, const std::string &name,
                                      const std::string &password, std::string *token, std::string *console) {
  test_serve_web_fields(delegate, record,
                        {{"operation", "login"}, {"username", name}, {"password", password}, {"image_width", "1024"},
                         {"image_height", "768"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}},
                        console);
  ZQ_Ref<KOT_Account_Login> read(test_read_login(folder / KOT_account_login_file_name));
  token->clear();
  if (read.get() && read->session_tokens->length == 1) *token = KOF_text(read->session_tokens->elements[0]);
  ZQ_Ref<KOF_String> text(KOF_new_string(*token));
  return DRU_Web_Image_Maker::DRU_session_with_token(text.get());
}

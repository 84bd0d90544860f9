// The URL fetcher of request includes against a local HTTP server: a body
// within the cap, statuses other than success, replies over the cap, and
// addresses that are not http or https.
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "pageview/core/dru_url_fetcher.h"
#include "platform/tests/support/zqp_test_http_server.h"

#include <gtest/gtest.h>

namespace {

std::string fetch_with(DRU_URL_Fetcher *fetcher, const std::string &url, bool *ok) {
  ZQ_Ref<KOF_String> address((new KOF_String)->KOF_init_from_text_encoding_type(url, 4));
  ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init_from_text_encoding_type("kept:", 4));
  ::testing::internal::CaptureStderr();
  *ok = fetcher->NEV_fetch_url_into(address.get(), contents.get());
  ::testing::internal::GetCapturedStderr();
  return std::string(contents->KOF_string_view());
}

}  // namespace

TEST(URLFetcher, AppendsSuccessfulBodiesWithinItsCapOnly) {
  ZQP_Test_Http_Server http;
  ZQ_Ref<DRU_URL_Fetcher> fetcher((new DRU_URL_Fetcher)->KOF_init());
  fetcher->set_NEV_maximum_length(16);
  fetcher->set_NEV_timeout_seconds(10);
  bool ok = false;

  http.reply_with("a=1&b=2");
  EXPECT_EQ(fetch_with(fetcher.get(), http.url("/input"), &ok), "kept:a=1&b=2");
  EXPECT_TRUE(ok);

  http.reply_with("missing", 404);
  EXPECT_EQ(fetch_with(fetcher.get(), http.url("/input"), &ok), "kept:");
  EXPECT_FALSE(ok);

  http.reply_with(std::string(17, 'x'));
  EXPECT_EQ(fetch_with(fetcher.get(), http.url("/input"), &ok), "kept:");
  EXPECT_FALSE(ok);

  for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(fetch_with(fetcher.get(), address, &ok), "kept:");
    EXPECT_FALSE(ok);
  }
}

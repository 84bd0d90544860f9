/*
 * Checks the body text that a page-view request builds as fields are added, for the query kind,
 * the multipart kind and an unknown kind. Each test makes a request with builder, opens a body
 * with KOT_begin_body, adds fields and compares the result; the multipart body is closed with
 * KOT_end_body before it is compared. Opening a body already adds dru_version and
 * image_output_type, so the expected field counts start from two.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The caller owns the returned request; the tests hand it straight to a ZQ_Ref.
KOT_Page_View_Server_Request *builder(const char *address) {
  auto *r = (new KOT_Page_View_Server_Request)->KOF_init();
  r->get_KOT_address()->KOF_copy_c_string({address, uint32_t(std::strlen(address))});
  return r;
}
void add(KOT_Page_View_Server_Request *r, const char *name, const std::string &value) {
  r->KOT_add_field_value({name, uint32_t(std::strlen(name))}, {value.data(), uint32_t(value.size())});
}
}  // namespace

TEST(PageViewRequest, QueryFieldsAreEscapedNamesAndNumbersToo) {
  ZQ_Ref<KOT_Page_View_Server_Request> r(builder("http://h/zentrac.dru"));
  r->KOT_begin_body(KOT_REQUEST_QUERY);
  add(r.get(), "operation", "a b");
  EXPECT_EQ(KOF_text(r->get_KOT_body()),
            "http://h/zentrac.dru?dru_version=1&image_output_type=1010&operation=a%20b");
  // Beginning again drops the earlier body and its count: operation is gone from the text expected
  // below.
  r->KOT_begin_body(KOT_REQUEST_QUERY);
  // Of these characters ', + and ~ are escaped, while the other punctuation and the lone byte C3
  // pass unchanged.
  add(r.get(), "v", "'+~-_.!*(),\xC3");
  add(r.get(), "a&b=", "x");
  // The number is first written as 1.5e+06, then its plus is escaped, which gives 1.5e%2B06.
  r->KOT_add_field_double({"d", 1}, 1.5e6);
  r->KOT_add_field_string({"nil", 3}, nullptr);  // skipped, not counted
  add(r.get(), "e", "");
  EXPECT_EQ(KOF_text(r->get_KOT_body()),
            "http://h/zentrac.dru?dru_version=1&image_output_type=1010&v=%27%2B%7E-_.!*(),\xC3"
            "&a%26b%3D=x&d=1.5e%2B06&e=");
  // The two opening fields plus v, a&b=, d and e make six.
  EXPECT_EQ(r->get_KOT_field_count(), 6u);
  std::string query = KOF_text(r->get_KOT_body());
  r->KOT_end_body();  // nothing for a query
  EXPECT_EQ(KOF_text(r->get_KOT_body()), query);
}

// The server trims blanks off a value's ends before unescaping it: a tab
// is sent escaped, so bytes that begin or end with one arrive whole.
TEST(PageViewRequest, QueryValueTabsAreEscaped) {
  ZQ_Ref<KOT_Page_View_Server_Request> r(builder("http://h/zentrac.dru"));
  r->KOT_begin_body(KOT_REQUEST_QUERY);
  // Both tabs become %09, but the newline between them is sent as it is.
  const uint8_t bytes[] = {'\t', 'x', '\n', '\t'};
  r->KOT_add_file_field_bytes_length({"bytes", 5}, bytes, 4);
  EXPECT_EQ(KOF_text(r->get_KOT_body()), "http://h/zentrac.dru?dru_version=1&image_output_type=1010&bytes=%09x\n%09");
}

TEST(PageViewRequest, MultipartBodyLayoutAndBoundaryRefusal) {
  ZQ_Ref<KOT_Page_View_Server_Request> r(builder("https://h/zentrac.dru"));
  r->KOT_begin_body(KOT_REQUEST_MULTIPART);
  const uint8_t bytes[] = {0, 1, 2};
  r->KOT_add_file_field_bytes_length({"bytes", 5}, bytes, 3);
  // The value contains the boundary, which would read as the end of the part if it were sent.
  std::string err = stderr_of([&] { add(r.get(), "bad", std::string("x--ZQI_Ud8tXFaO3m4Po")); });
  EXPECT_NE(err.find("multipart boundary"), std::string::npos);
  EXPECT_EQ(r->get_KOT_field_count(), 3u);  // the refused field does not count
  r->KOT_end_body();
  const std::string part = "--ZQI_Ud8tXFaO3m4Po\r\nContent-Disposition: form-data; name=\"";
  // The zero byte comes first in the data, so its length of 3 is given; a plain C string would end
  // there at once.
  std::string expected = part + "dru_version\"\r\nContent-Type:text/plain\r\n\r\n1\r\n" + part +
                         "image_output_type\"\r\nContent-Type:text/plain\r\n\r\n1010\r\n" + part +
                         "bytes\"\r\nContent-Type:application/octet-stream\r\n\r\n" + std::string("\0\1\2", 3) +
                         "\r\n--ZQI_Ud8tXFaO3m4Po--\r\n\"";
  EXPECT_EQ(KOF_text(r->get_KOT_body()), expected);
  EXPECT_EQ(std::string("--ZQI_Ud8tXFaO3m4Po--\r\n\"").size(), 24u);
  EXPECT_EQ(part.size(), 59u);
}

TEST(PageViewRequest, KindZeroOnlyCountsAndTheBaseBuildsNothing) {
  ZQ_Ref<KOT_Page_View_Server_Request> r(builder("http://h/zentrac.dru"));
  r->KOT_begin_body(KOT_REQUEST_QUERY);
  std::string before = KOF_text(r->get_KOT_body());
  // An unknown kind is stored as KOT_REQUEST_NONE. The count starts again, so x is the third
  // field, but the query text stays untouched.
  r->KOT_begin_body(7);
  add(r.get(), "x", "y");
  EXPECT_EQ(r->get_KOT_request_kind(), uint32_t(KOT_REQUEST_NONE));
  EXPECT_EQ(r->get_KOT_field_count(), 3u);
  EXPECT_EQ(KOF_text(r->get_KOT_body()), before);
  EXPECT_EQ(r->get_KOT_payload(), nullptr);
}

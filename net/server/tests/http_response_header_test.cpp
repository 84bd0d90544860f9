// The HTTP response header: status lines, header lines in order, dates in
// English and the body.
#include "net/server/nev_http_response_header.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each test sets fields on header_ and then calls build or lines, both of which write a whole
// response to output_. The fixture keeps its own reference to output_ until TearDown, so the bytes
// stay readable after each build.
class Header_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    header_ = (new NEV_HTTP_Response_Header)->KOF_init();
    output_ = (new KOF_Bytes)->KOF_init();
    header_->set_NEV_output(output_);
  }
  void TearDown() override {
    header_->KOF_release();
    output_->KOF_release();
  }
  std::string build() {
    header_->NEV_build_response();
    return std::string(reinterpret_cast<const char *>(output_->elements), output_->length);
  }
  // The header lines (up to the blank line), each of which must end in
  // CR LF.
  std::vector<std::string> lines() {
    std::string text = build();
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      size_t end = text.find("\r\n", start);
      // Stops at the blank line, where the next CR LF starts at once. For A, CR LF, B, CR LF, CR
      // LF the starts are 0, 3 and 6; at 6 the end is 6 too, so the result is A and B.
      if (end == std::string::npos || end == start) break;
      out.push_back(text.substr(start, end - start));
      // The split is on the pair alone, so a single CR or LF stays inside a line and is caught
      // here.
      EXPECT_EQ(out.back().find_first_of("\r\n"), std::string::npos) << out.back();
      start = end + 2;
    }
    return out;
  }
  // Gives the rest of the line after the prefix. The text "<missing>" keeps a wrong line apart
  // from one with an empty value.
  static std::string after(const std::string &line, const std::string &prefix) {
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : std::string("<missing>");
  }

  NEV_HTTP_Response_Header *header_ = nullptr;
  KOF_Bytes *output_ = nullptr;
};

TEST_F(Header_Test, ImageReplyMatchesTheExample) {
  std::string body(1234, 'b');
  header_->set_NEV_content_type(NEV_CONTENT_PNG);
  header_->set_NEV_body(reinterpret_cast<const uint8_t *>(body.data()));
  header_->set_NEV_body_length(uint32_t(body.size()));
  std::string text = build();
  size_t blank = text.find("\r\n\r\n");
  ASSERT_NE(blank, std::string::npos);
  EXPECT_EQ(text.substr(blank + 4), body);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  // Every line feed of the head follows a carriage return.
  for (size_t at = text.find('\n'); at != std::string::npos && at < blank + 4; at = text.find('\n', at + 1))
    EXPECT_EQ(text[at - 1], '\r') << at;

  // This is a second build, perhaps a second later than `text`, so dates are compared within `l`
  // and not with `text`.
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "HTTP/1.1 200 OK");
  std::string date = after(l[1], "Date: ");
  EXPECT_TRUE(std::regex_match(date, std::regex(R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d )"
                                                R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} )"
                                                R"(\d\d:\d\d:\d\d GMT)")))
      << date;
  EXPECT_EQ(l[2], "Server: Zentrac");
  // With no expiration set, Last-Modified and Expires repeat the Date value exactly, down to the
  // second.
  EXPECT_EQ(after(l[3], "Last-Modified: "), date);
  EXPECT_EQ(l[4], "Content-Type: image/png");
  // The identity coding is what no Content-Encoding line means.
  EXPECT_EQ(l[5], "Content-Length: 1234");
  EXPECT_EQ(after(l[6], "Expires: "), date);
  EXPECT_EQ(l[7], "Connection: Keep-Alive");
  EXPECT_EQ(l[8], "Keep-Alive: timeout=5, max=1000");
  EXPECT_EQ(text.find("Content-Encoding"), std::string::npos);
}

// A 303 needs a location it can write: an empty one, or one with a line break, turns the reply
// into a 404 without a Location line. A status of 0 becomes 500, 299 is given the phrase
// "Success", and a 200 ignores its location.
TEST_F(Header_Test, StatusLines) {
  struct Row {
    uint32_t status;
    const char *location;
    std::vector<std::string> first;
  } rows[] = {
      {303, "/login", {"HTTP/1.1 303 See Other", "Location: /login"}},
      {303, "", {"HTTP/1.1 404 Not Found"}},
      {303, "/a\r\nSet-Cookie: x=1", {"HTTP/1.1 404 Not Found"}},
      {204, "", {"HTTP/1.1 204 No Content"}},
      {404, "", {"HTTP/1.1 404 Not Found"}},
      {500, "", {"HTTP/1.1 500 Internal Server Error"}},
      {503, "", {"HTTP/1.1 503 Service Unavailable"}},
      {299, "", {"HTTP/1.1 299 Success"}},
      {0, "", {"HTTP/1.1 500 Internal Server Error"}},
      {200, "/ignored", {"HTTP/1.1 200 OK"}},
  };
  for (const Row &row : rows) {
    header_->set_NEV_status(row.status);
    KOF_String *location = header_->get_NEV_location();
    // The rows share one header, so the location of the row before must be emptied first;
    // appending alone would join the two.
    location->KOF_remove_all_elements();
    location->KOF_append_characters_length(row.location, uint32_t(std::strlen(row.location)));
    std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), row.first.size() + 1);
    for (size_t i = 0; i < row.first.size(); ++i) EXPECT_EQ(l[i], row.first[i]) << row.status;
    // Date must follow directly on the expected lines. For the 303 with an empty location that is
    // l[1], which leaves no room for a Location line; for "/login" it is l[2].
    EXPECT_EQ(l[row.first.size()].compare(0, 6, "Date: "), 0) << row.status;
  }
}

TEST_F(Header_Test, HeadersOnlyLeaveOutLengthAndBody) {
  const uint8_t body[] = {'x', 'y'};
  header_->set_NEV_body(body);
  header_->set_NEV_body_length(2);
  // Method code 3 gives the headers alone: the two-byte body is set, yet neither its length nor
  // its bytes are written. Code 2 below, with nothing else changed, brings both back.
  header_->set_NEV_method_code(3);
  std::string text = build();
  EXPECT_EQ(text.find("Content-Length"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

  header_->set_NEV_method_code(2);
  text = build();
  EXPECT_NE(text.find("\r\nContent-Length: 2\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 6), "\r\n\r\nxy");
}

TEST_F(Header_Test, ContentTypeCodes) {
  const char *expected[] = {nullptr,
                            "image/png",
                            "application/pdf",
                            "text/html",
                            "image/jpeg",
                            "text/plain",
                            "application/zqidefinition",
                            "image/gif",
                            "image/svg+xml",
                            "application/xhtml+xml",
                            "application/html",
                            "application/octet-stream",
                            "image/tiff",
                            "application/zqiviewmaster",
                            nullptr};
  // Codes 1 to 13 have a type; 0 and 14, one step outside on either side, must give no
  // Content-Type line at all.
  for (uint32_t code = 0; code <= 14; ++code) {
    header_->set_NEV_content_type(code);
    std::string text = build();
    size_t at = text.find("Content-Type: ");
    if (!expected[code]) {
      EXPECT_EQ(at, std::string::npos) << code;
    } else {
      EXPECT_NE(text.find(std::string("\r\nContent-Type: ") + expected[code] + "\r\n"), std::string::npos) << code;
    }
  }
}

TEST_F(Header_Test, CachingAndKeepAliveLines) {
  header_->set_NEV_no_cache(1);
  header_->set_NEV_keep_alive_timeout(0);
  header_->set_NEV_content_encoding(NEV_ENCODING_DEFLATE);
  std::vector<std::string> l = lines();
  std::vector<std::string> expected_cache = {"Cache-Control: private",         "Cache-Control: no-cache",
                                             "Cache-Control: no-store",        "Cache-Control: must-revalidate",
                                             "Cache-Control: max-age=0",       "Pragma: no-cache"};
  // The six cache lines stand at 1 to 6, right after the status line, so at least seven lines must
  // exist before the range is taken.
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.begin() + 7), expected_cache);
  std::string all;
  for (const std::string &line : l) all += line + "\n";
  EXPECT_NE(all.find("Content-Encoding: deflate\n"), std::string::npos);
  // A timeout of 0 drops both the Connection and the Keep-Alive line, as both would hold this
  // text.
  EXPECT_EQ(all.find("Keep-Alive"), std::string::npos);

  header_->set_NEV_keep_alive_timeout(15);
  header_->set_NEV_keep_alive_maximum(7);
  all = build();
  EXPECT_NE(all.find("Connection: Keep-Alive\r\nKeep-Alive: timeout=15, max=7\r\n\r\n"), std::string::npos);
}

TEST_F(Header_Test, ContentEncodingLineOnlyForDeflate) {
  const struct {
    uint32_t encoding;
    const char *line;  // nullptr: no Content-Encoding line
  } rows[] = {{NEV_ENCODING_DEFLATE, "Content-Encoding: deflate"}, {NEV_ENCODING_IDENTITY, nullptr}};
  for (const auto &row : rows) {
    header_->set_NEV_content_encoding(row.encoding);
    std::vector<std::string> found;
    for (const std::string &line : lines())
      if (line.compare(0, 17, "Content-Encoding:") == 0) found.push_back(line);
    EXPECT_EQ(found, row.line ? std::vector<std::string>{row.line} : std::vector<std::string>{}) << row.encoding;
  }
}

// An attachment's name becomes a Content-Disposition line that nothing of
// the name can end early: a quoted ASCII form and the UTF-8 form escaped.
TEST_F(Header_Test, AttachmentNamesAreWrittenSafely) {
  // Slashes, backslashes and line breaks become underscores in both forms. A double quote does so
  // only in the quoted form and is %22 in the other. The two letters after "Gr" take two bytes
  // each: one underscore per letter in the quoted form, four escapes in the other. That literal is
  // split after \x9F because the e would be read as another hex digit.
  const struct {
    std::string name;
    const char *line;  // nullptr: no Content-Disposition line
  } rows[] = {
      {"", nullptr},
      {"Sample.svg", "Content-Disposition: attachment; filename=\"Sample.svg\"; filename*=UTF-8''Sample.svg"},
      {"My book.svg", "Content-Disposition: attachment; filename=\"My book.svg\"; filename*=UTF-8''My%20book.svg"},
      {"a\"b;c.svg", "Content-Disposition: attachment; filename=\"a_b;c.svg\"; filename*=UTF-8''a%22b%3Bc.svg"},
      {"../up\\x.svg", "Content-Disposition: attachment; filename=\".._up_x.svg\"; filename*=UTF-8''.._up_x.svg"},
      {"line\r\nSet-Cookie: x.svg",
       "Content-Disposition: attachment; filename=\"line__Set-Cookie: x.svg\"; "
       "filename*=UTF-8''line__Set-Cookie%3A%20x.svg"},
      {"Gr\xC3\xBC\xC3\x9F" "e.svg", "Content-Disposition: attachment; filename=\"Gr__e.svg\"; filename*=UTF-8''Gr%C3%BC%C3%9Fe.svg"},
  };
  for (const auto &row : rows) {
    header_->get_NEV_attachment_name()->KOF_remove_all_elements();
    header_->get_NEV_attachment_name()->KOF_append_characters_length(row.name.data(), uint32_t(row.name.size()));
    std::vector<std::string> found;
    for (const std::string &line : lines())
      if (line.compare(0, 20, "Content-Disposition:") == 0) found.push_back(line);
    EXPECT_EQ(found, row.line ? std::vector<std::string>{row.line} : std::vector<std::string>{}) << row.name;
  }
  // A reply without content has no file to save.
  header_->set_NEV_status(NEV_STATUS_NO_CONTENT);
  // The last row's name is still set, so it is the status alone that removes the line.
  EXPECT_EQ(build().find("Content-Disposition"), std::string::npos);
}

TEST(Accept_Encoding, DeflateOnlyWhenTheHeadAcceptsIt) {
  // An entry for deflate itself beats the star: "*, deflate;q=0" refuses while a bare "*" accepts.
  // A zero weight refuses, written 0 or 0.000 and with blanks round the semicolon, while 0.5
  // accepts. Header names and codings match in either case but only whole, lines may end in a bare
  // LF, and a second Accept-Encoding line counts as well.
  const struct {
    const char *head;
    bool accepts;
  } rows[] = {
      {"GET /direct?1 HTTP/1.1\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: identity\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: deflate\r\n\r\n", true},
      {"GET /direct?1 HTTP/1.1\nACCEPT-ENCODING:gzip, DEFLATE\n\n", true},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: gzip, deflate, br, zstd\r\n\r\n", true},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: gzip\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: deflate;q=0\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: deflate ; q=0.000\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: deflate;q=0.5\r\n\r\n", true},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: *\r\n\r\n", true},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: *, deflate;q=0\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: *;q=0\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: deflatex\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nX-Accept-Encoding: deflate\r\n\r\n", false},
      // Only the head counts: a line after the blank one is body.
      {"GET /direct?1 HTTP/1.1\r\n\r\nAccept-Encoding: deflate\r\n", false},
      // The request line is no header, whatever it holds.
      {"Accept-Encoding: deflate\r\n\r\n", false},
      {"GET /direct?1 HTTP/1.1\r\nAccept-Encoding: gzip\r\nAccept-Encoding: deflate\r\n\r\n", true},
  };
  for (const auto &row : rows)
    EXPECT_EQ(NEV_head_accepts_deflate(row.head, uint32_t(std::strlen(row.head))) != 0, row.accepts) << row.head;
  // A null head is refused even with a length of 10, so the pointer must be checked before the
  // length is used.
  EXPECT_EQ(NEV_head_accepts_deflate(nullptr, 10), 0);
}

TEST(Cookies, TheHeadsCookieOfThatName) {
  // Blanks round the name, the equals sign and the value are dropped: " s = 2f " gives "2f". A
  // missing cookie and one with an empty value both give "", so a caller cannot tell them apart.
  const struct {
    const char *head, *name, *value;
  } rows[] = {
      {"GET /direct?1 HTTP/1.1\r\n\r\n", "s", ""},
      {"GET /direct?1 HTTP/1.1\r\nCookie: s=abc\r\n\r\n", "s", "abc"},
      {"GET /direct?1 HTTP/1.1\r\ncookie:a=1; s = 2f ;b=3\r\n\r\n", "s", "2f"},
      // A name that merely holds the one asked for is another cookie.
      {"GET /direct?1 HTTP/1.1\r\nCookie: xs=1; sx=2\r\n\r\n", "s", ""},
      {"GET /direct?1 HTTP/1.1\r\nCookie: a=1\r\nCookie: s=9\r\n\r\n", "s", "9"},
      {"GET /direct?1 HTTP/1.1\r\nSet-Cookie: s=1\r\nX-Cookie: s=2\r\n\r\n", "s", ""},
      // The body and the request line hold no cookies.
      {"GET /direct?1 HTTP/1.1\r\n\r\nCookie: s=1\r\n", "s", ""},
      {"Cookie: s=1\r\n\r\n", "s", ""},
      {"GET /direct?1 HTTP/1.1\r\nCookie: s=\r\n\r\n", "s", ""},
  };
  for (const auto &row : rows)
    EXPECT_EQ(NEV_head_cookie(row.head, uint32_t(std::strlen(row.head)), row.name), row.value) << row.head;
  EXPECT_EQ(NEV_head_cookie(nullptr, 10, "s"), "");
}

TEST(Http_Head_Host, TheHostLineGivesItsHostWithoutThePortAndNothingElse) {
  // The port must be digits, so "a.example:9x" gives nothing rather than "a.example". An IPv6
  // address keeps its brackets, which must close, and a zone such as %eth0 is refused. A malformed
  // host and a missing one both give "".
  const struct {
    const char *head, *host;
  } rows[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:9877\r\n\r\n", "127.0.0.1"},
      {"GET / HTTP/1.1\r\nhost:  localhost:9877 \r\n\r\n", "localhost"},
      {"GET / HTTP/1.1\r\nHost: [::1]:9877\r\n\r\n", "[::1]"},
      {"GET / HTTP/1.1\r\nHost: charts.example\r\n\r\n", "charts.example"},
      {"GET / HTTP/1.1\r\nAccept: */*\r\n\r\n", ""},
      {"GET / HTTP/1.1\r\n\r\nHost: late.example\r\n", ""},
      {"GET / HTTP/1.1\r\nHost: a\"b:1\r\n\r\n", ""},
      {"GET / HTTP/1.1\r\nHost: a.example:9x\r\n\r\n", ""},
      {"GET / HTTP/1.1\r\nHost: [::1\r\n\r\n", ""},
      {"GET / HTTP/1.1\r\nHost: [fe80::1%eth0]:1\r\n\r\n", ""},
      {"GET / HTTP/1.1\r\nHost: :9877\r\n\r\n", ""},
  };
  for (const auto &row : rows) EXPECT_EQ(NEV_head_host(row.head, uint32_t(std::strlen(row.head))), row.host) << row.head;
  EXPECT_EQ(NEV_head_host(nullptr, 10), "");
}

TEST_F(Header_Test, ACookieIsOneLineAndOneThatWouldEndItIsLeftOut) {
  header_->get_NEV_cookie()->KOF_copy_c_string(KOF_note("s=1; Path=/direct; HttpOnly"));
  std::vector<std::string> head = lines();
  EXPECT_EQ(std::count(head.begin(), head.end(), "Set-Cookie: s=1; Path=/direct; HttpOnly"), 1) << build();
  // A line break drops the whole cookie rather than cutting it: even the "s=1" in front of the
  // break is not sent.
  header_->get_NEV_cookie()->KOF_copy_c_string(KOF_note("s=1\r\nX-Injected: 1"));
  const std::string text = build();
  EXPECT_EQ(text.find("Set-Cookie"), std::string::npos);
  EXPECT_EQ(text.find("X-Injected"), std::string::npos);
}

// Reads a date in the response's fixed form and returns 0 when it does not fit. The fields start
// at zero because strptime sets only what the format names, and timegm takes them as UTC where
// mktime would apply the local zone.
time_t parse_http_date(const std::string &text) {
  struct tm fields {};
  if (!strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &fields)) return 0;
  return timegm(&fields);
}

TEST_F(Header_Test, ExpiresFollowsTheExpiration) {
  header_->set_NEV_expiration_seconds(3600);
  std::vector<std::string> l = lines();
  time_t date = parse_http_date(after(l[1], "Date: "));
  // Stays 0 if there is no Expires line, so the difference below is then far from 3600 and the
  // test fails.
  time_t expires = 0;
  for (const std::string &line : l)
    if (line.compare(0, 9, "Expires: ") == 0) expires = parse_http_date(line.substr(9));
  ASSERT_NE(date, 0);
  EXPECT_EQ(expires - date, 3600);
}

// Only an error reply leaves the Expires line out; an empty 204 that is no
// error reply keeps it.
TEST_F(Header_Test, OnlyErrorRepliesLeaveOutExpires) {
  // Two rows have status 204 and differ only in is_error_reply, which shows that the flag decides
  // and not the status.
  struct Row {
    uint32_t status, is_error_reply;
    bool expires;
  } rows[] = {{200, 0, true}, {204, 0, true},  {303, 0, true},   {204, 1, false},
              {404, 1, false}, {400, 1, false}, {503, 1, false}};
  for (const Row &row : rows) {
    header_->set_NEV_status(row.status);
    header_->set_NEV_is_error_reply(row.is_error_reply);
    KOF_String *location = header_->get_NEV_location();
    location->KOF_remove_all_elements();
    // Without a location the 303 would be answered as a 404, as StatusLines shows.
    if (row.status == 303) location->KOF_append_characters_length("/next", 5);
    const std::string text = build();
    EXPECT_EQ(text.find("\nExpires: ") != std::string::npos, row.expires)
        << row.status << " error reply " << row.is_error_reply << "\n" << text;
  }
}

TEST_F(Header_Test, DatesStayEnglishUnderAnotherLocale) {
  // A null locale only asks for the current one. The answer is copied because the next setlocale
  // may overwrite the string it points to.
  const char *previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  std::vector<std::string> l = lines();
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(std::regex_search(l[1], std::regex("^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), ")))
      << l[1];
}

TEST_F(Header_Test, ResponseReplacesWhatTheOutputHeld) {
  output_->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>("old"), 3);
  std::string text = build();
  // The three old bytes would stand in front if the build appended; the response must begin at
  // byte 0.
  EXPECT_EQ(text.compare(0, 15, "HTTP/1.1 200 OK"), 0);
}

}  // namespace

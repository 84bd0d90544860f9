// The real program's replies as a client reads their bytes: failure
// statuses with the error page as the body and its message on the page,
// header lines ending in CR LF, Content-Encoding only as the request's
// Accept-Encoding allows, a book named on the command line (outside the
// deployment folder) served by its name, and HEAD requests, unreadable
// sizes and output types, the Server line and the site icon.
#include "zentrac_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrac_replies_test {

namespace fs = std::filesystem;

struct Raw_Reply {
  std::string head, body;  // the head without its blank line
  bool whole = false;      // a head and a blank line came
  int status() const { return head.size() >= 12 ? std::atoi(head.c_str() + 9) : 0; }
  bool has_line(const std::string &line) const {
    return ("\r\n" + head + "\r\n").find("\r\n" + line + "\r\n") != std::string::npos;
  }
  bool has_line_starting(const std::string &start) const {
    return ("\r\n" + head).find("\r\n" + start) != std::string::npos;
  }
};

// Sends the bytes to the loopback port and reads until the server closes
// (a direct request is answered once, then closed).
Raw_Reply raw_exchange(uint16_t port, const std::string &request) {
  Raw_Reply reply;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return reply;
  }
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
  std::string all;
  char buffer[65536];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 60000) <= 0) break;
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    all.append(buffer, size_t(got));
  }
  close(fd);
  const size_t end = all.find("\r\n\r\n");
  if (end == std::string::npos) {
    reply.head = all;
    return reply;
  }
  reply.whole = true;
  reply.head = all.substr(0, end);
  reply.body = all.substr(end + 4);
  return reply;
}

std::string get(const std::string &query, const std::string &headers = "") {
  return "GET /direct?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Every line feed of the head ends a CR LF pair.
bool head_lines_end_in_crlf(const Raw_Reply &reply) {
  for (size_t at = reply.head.find('\n'); at != std::string::npos; at = reply.head.find('\n', at + 1))
    if (at == 0 || reply.head[at - 1] != '\r') return false;
  return reply.whole;
}

// Pixels darker than mid-grey in the rows [top, bottom) and columns
// [left, right) of the image.
size_t dark_pixels(const ZQP_Bitmap &image, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
  size_t count = 0;
  for (uint32_t y = top; y < std::min(bottom, image.height); ++y)
    for (uint32_t x = left; x < std::min(right, image.width); ++x) {
      const uint8_t *p = &image.pixels[(size_t(y) * image.width + x) * 4];
      const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      if (p[3] > 128 && luminance < 128) ++count;
    }
  return count;
}

struct Running_Zentrac {
  ZQ_Temporary_Folder home{"zentrac_replies"};
  fs::path data, config, outside_book;
  std::string log;
  pid_t pid = -1;
  uint16_t port = 0;

  // The deployment folder holds the sample book as "sample"; the sample
  // graph book is named on the command line from a folder of its own,
  // under a name no book of the deployment folder has.
  bool start() {
    data = fs::path(home.path()) / "data";
    config = fs::path(home.path()) / "config";
    fs::create_directories(config / "Quorvel");
    zentrac_seed_run_root(data, {.user = "reader", .password = "Reader-pass1", .client_access = true});
    const fs::path deployment = data / "Quorvel" / "Library" / "WebServer" / "Documents";
    fs::create_directories(deployment);
    fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "Sample.zqibook", deployment / "sample.zqibook",
             fs::copy_options::recursive);
    outside_book = fs::path(home.path()) / "elsewhere" / "outside_graph.zqibook";
    fs::create_directories(outside_book.parent_path());
    fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "sample_graph.zqibook", outside_book, fs::copy_options::recursive);
    log = home.path() + "/out.txt";
    for (int attempt = 0; attempt < 3; ++attempt) {
      const uint16_t base = zentrac_free_base_port();
      if (!base) return false;
      // With --verbose: the routine lines of refused requests are looked at.
      pid = zentrac_start(home.path(), data, config, log, base, "", {outside_book.string()}, {"--verbose"});
      if (pid < 0) return false;
      port = zentrac_wait_serving(pid, log);
      if (port) return true;
      zentrac_stop(pid, log);
      pid = -1;
    }
    return false;
  }
  std::string stop() {
    if (pid < 0) return "";
    const Zentrac_Stopped stopped = zentrac_stop(pid, log);
    pid = -1;
    return stopped.output;
  }
  ~Running_Zentrac() { stop(); }
};

TEST(Zentrac_Replies, FailuresCarryTheirStatusAndShowTheirMessage) {
  Running_Zentrac zentrac;
  ASSERT_TRUE(zentrac.start());
  struct Case {
    const char *label;
    std::string query;
    int status;
    uint32_t width, height;  // 0: any size
  };
  const Case cases[] = {
      {"missing book", "1&d&document&1&612,792&nosuch", 404, 612, 792},
      {"path leaving the folder", "1&d&document&1&612,792&../x", 404, 612, 792},
      {"home folder", "1&d&document&1&612,792&~user", 404, 612, 792},
      {"book in a missing folder", "1&d&document&1&612,792&sample&2", 404, 612, 792},
      {"page the book lacks",
       "dru_version=1&image_maker=document&image_output_type=1&image_width=300&image_height=200&file_path=sample"
       "&page=2",
       404, 300, 200},
      {"missing book at the default size", "dru_version=1&image_maker=document&image_output_type=1&file_path=nosuch",
       404, 0, 0},
      {"error maker's own page", "1&d&error&1&200,100", 200, 200, 100},
      {"size over the cap", "1&d&error&1&20000,20000", 400, 0, 0},
      {"book at a size over the cap", "1&d&document&1&20000,20000&sample", 400, 0, 0},
      {"unknown maker", "dru_version=1&image_maker=nosuchmaker", 400, 0, 0},
      // Sizes and output types are decimal numbers that fit their fields.
      {"hexadecimal size", "1&d&error&1&0x10,16", 400, 0, 0},
      {"size with an exponent", "1&d&error&1&1e3,1", 400, 0, 0},
      {"size one pixel over the budget", "1&d&error&1&1,16777217", 400, 0, 0},
      {"output type past its field", "1&d&error&4294967297&200,100", 400, 0, 0},
      {"name with control characters", "1&d&document&1&200,200&bad%1B%5B31m%0Aname", 404, 200, 200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const Raw_Reply reply = raw_exchange(zentrac.port, get(c.query));
    EXPECT_EQ(reply.status(), c.status) << reply.head;
    EXPECT_TRUE(head_lines_end_in_crlf(reply)) << reply.head;
    EXPECT_TRUE(reply.has_line("Content-Type: image/png")) << reply.head;
    EXPECT_FALSE(reply.has_line_starting("Content-Encoding:")) << reply.head;
    ZQP_Bitmap image;
    ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(reply.body.data()), reply.body.size(), ZQP_IMAGE_PNG,
                               &image));
    if (c.width) {
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
    } else {
      // A page of the size its notice needs, far under the cap.
      EXPECT_GE(image.width, 200u);
      EXPECT_LE(uint64_t(image.width) * image.height, uint64_t(1000) * 1000);
    }
    // The message lies along the top of the page, inset from its edges:
    // dark text in the top band, nothing in the margins.
    EXPECT_GT(dark_pixels(image, 0, 0, image.width, std::min<uint32_t>(image.height, 80)), 50u);
    EXPECT_EQ(dark_pixels(image, 0, 0, 4, image.height), 0u);
    EXPECT_EQ(dark_pixels(image, 0, 0, image.width, 4), 0u);
    if (image.height > 200) {
      EXPECT_EQ(dark_pixels(image, 0, image.height - 100, image.width, image.height), 0u);
    }
  }
  const std::string output = zentrac.stop();
  // The log names the path refused, as it was asked for.
  for (const char *line : {"Document book at path: ../x does not exist!", "Document book at path: ~user does not exist!",
                           "/sample.zqibook has no page 2!"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  EXPECT_EQ(output.find("Document book at path:  does not exist!"), std::string::npos) << output;
  // Control characters from the request are written escaped, never as
  // they are.
  EXPECT_NE(output.find("/bad\\x1B[31m\\nname.zqibook does not exist!"), std::string::npos) << output;
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
}

// The head's lines with the clock's values left out (Date, Last-Modified
// and Expires named only), in their order.
std::vector<std::string> head_lines_without_times(const std::string &head) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= head.size()) {
    const size_t end = std::min(head.find("\r\n", at), head.size());
    std::string line = head.substr(at, end - at);
    for (const char *timed : {"Date:", "Last-Modified:", "Expires:"})
      if (line.rfind(timed, 0) == 0) line = timed;
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

std::string request_of(const std::string &method, const std::string &target) {
  return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// What an HTTP client meets beyond the plain GET: HEAD answered with the
// GET's status and head and no body, a size or an output type that is no
// number refused as a bad request, the server named as this program and no
// other, and the site icon a browser asks for on its own.
TEST(Zentrac_Replies, HttpEdgeCasesAreAnsweredAsHttpSays) {
  Running_Zentrac zentrac;
  ASSERT_TRUE(zentrac.start());
  const std::string page = "/direct?1&d&document&1&612,792&sample";
  const std::string login = "/zentrac.dru?dru_version=1&image_maker=web&image_output_type=1007";
  struct Case {
    const char *label;
    std::string method, target;
    int status;
    const char *type;
  };
  const Case cases[] = {
      {"a page", "GET", page, 200, "image/png"},
      {"a page's head", "HEAD", page, 200, "image/png"},
      {"a missing book's head", "HEAD", "/direct?1&d&document&1&200,100&nosuch", 404, "image/png"},
      {"the login page's head", "HEAD", login, 200, "text/html"},
      {"a size that is no number", "GET", "/direct?1&d&document&1&foo&sample", 400, "image/png"},
      {"a keyed size that is no number", "GET",
       "/direct?dru_version=1&image_maker=document&image_output_type=1&image_width=wide&image_height=10&file_path=sample",
       400, "image/png"},
      {"an output type that is no number", "GET", "/direct?1&d&document&abc&612,792&sample", 400, "image/png"},
      {"the head of a bad request", "HEAD", "/direct?1&d&document&abc&612,792&sample", 400, "image/png"},
      {"the site icon", "GET", "/favicon.ico", 200, "image/png"},
      {"the site icon's head", "HEAD", "/favicon.ico", 200, "image/png"},
      {"another target", "GET", "/elsewhere", 404, "text/plain"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.label) + ": " + c.method + " " + c.target);
    const Raw_Reply reply = raw_exchange(zentrac.port, request_of(c.method, c.target));
    EXPECT_EQ(reply.status(), c.status) << reply.head;
    EXPECT_TRUE(head_lines_end_in_crlf(reply)) << reply.head;
    EXPECT_TRUE(reply.has_line(std::string("Content-Type: ") + c.type)) << reply.head;
    // This program, by its name alone, and no other.
    EXPECT_TRUE(reply.has_line("Server: Zentrac")) << reply.head;
    const std::string lines = "\r\n" + reply.head + "\r\n";
    EXPECT_EQ(lines.find("\r\nServer:"), lines.rfind("\r\nServer:")) << reply.head;
    if (c.method == "HEAD") {
      EXPECT_EQ(reply.body, "") << reply.head;
      // The GET of the same address: the same status and head.
      const Raw_Reply got = raw_exchange(zentrac.port, request_of("GET", c.target));
      EXPECT_EQ(head_lines_without_times(reply.head), head_lines_without_times(got.head));
      EXPECT_GT(got.body.size(), 0u);
      EXPECT_TRUE(got.has_line("Content-Length: " + std::to_string(got.body.size()))) << got.head;
      continue;
    }
    EXPECT_TRUE(reply.has_line("Content-Length: " + std::to_string(reply.body.size()))) << reply.head;
    if (std::string(c.type) == "image/png") {
      ZQP_Bitmap image;
      EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(reply.body.data()), reply.body.size(),
                                 ZQP_IMAGE_PNG, &image));
      EXPECT_GT(image.width, 0u);
    }
  }
  const std::string output = zentrac.stop();
  EXPECT_EQ(output.find("Apache"), std::string::npos);
}

TEST(Zentrac_Replies, ContentEncodingFollowsAcceptEncoding) {
  Running_Zentrac zentrac;
  ASSERT_TRUE(zentrac.start());
  const std::string login = "dru_version=1&image_maker=web&image_output_type=1007";
  // SVG of output type 1006, the one the server deflates.
  const std::string svg = "1&d&document&1006&612,792&sample";
  struct Case {
    const char *label;
    std::string query, headers;
    bool deflated;
  };
  const Case cases[] = {
      {"login page, no Accept-Encoding", login, "", false},
      {"login page, identity", login, "Accept-Encoding: identity\r\n", false},
      {"login page, gzip only", login, "Accept-Encoding: gzip\r\n", false},
      {"login page, deflate refused", login, "Accept-Encoding: deflate;q=0, *\r\n", false},
      {"login page, deflate", login, "Accept-Encoding: gzip, deflate\r\n", true},
      {"page as SVG, no Accept-Encoding", svg, "", false},
      {"page as SVG, deflate", svg, "Accept-Encoding: deflate\r\n", true},
  };
  std::string plain_login;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const Raw_Reply reply = raw_exchange(zentrac.port, get(c.query, c.headers));
    EXPECT_EQ(reply.status(), 200) << reply.head;
    EXPECT_TRUE(head_lines_end_in_crlf(reply)) << reply.head;
    EXPECT_FALSE(reply.has_line("Content-Encoding: identity")) << reply.head;
    EXPECT_EQ(reply.has_line("Content-Encoding: deflate"), c.deflated) << reply.head;
    std::string body = reply.body;
    if (c.deflated) {
      ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
          reinterpret_cast<const uint8_t *>(body.data()), uint32_t(body.size())));
      ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
      ASSERT_GE(KOF_decompress_bytes_to_bytes(packed.get(), inflated.get()), 0);
      body.assign(reinterpret_cast<const char *>(inflated->elements), inflated->length);
    }
    const bool page = c.query == login;
    EXPECT_NE(body.find(page ? "<html" : "<svg"), std::string::npos) << body.substr(0, 200);
    if (page && !c.deflated && plain_login.empty()) plain_login = body;
  }
  // The POST form carries its Accept-Encoding like the GET form.
  for (const bool accepts : {false, true}) {
    SCOPED_TRACE(accepts ? "POST with deflate" : "POST without Accept-Encoding");
    const std::string request = "POST /direct HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                std::string(accepts ? "Accept-Encoding: deflate\r\n" : "") +
                                "Content-Length: " + std::to_string(login.size()) + "\r\n\r\n" + login;
    const Raw_Reply reply = raw_exchange(zentrac.port, request);
    EXPECT_EQ(reply.status(), 200) << reply.head;
    EXPECT_TRUE(head_lines_end_in_crlf(reply)) << reply.head;
    EXPECT_EQ(reply.has_line("Content-Encoding: deflate"), accepts) << reply.head;
    if (!accepts) {
      EXPECT_EQ(reply.body.rfind("<", 0), 0u) << reply.body.substr(0, 100);
    }
  }
  EXPECT_EQ(plain_login.rfind("<", 0), 0u) << plain_login.substr(0, 100);
}

TEST(Zentrac_Replies, ABookNamedOnTheCommandLineIsServedByName) {
  Running_Zentrac zentrac;
  ASSERT_TRUE(zentrac.start());
  const Raw_Reply named = raw_exchange(zentrac.port, get("1&d&document&1&0,0&outside_graph"));
  EXPECT_EQ(named.status(), 200) << named.head;
  EXPECT_TRUE(head_lines_end_in_crlf(named)) << named.head;
  ZQP_Bitmap image;
  ASSERT_TRUE(
      ZQP_image_read(reinterpret_cast<const uint8_t *>(named.body.data()), named.body.size(), ZQP_IMAGE_PNG, &image));
  // The graph book's own page, drawn: much of it is ink, none of it the
  // notice of a missing book.
  EXPECT_GT(dark_pixels(image, 0, 0, image.width, image.height), 500u);
  // A name with a folder, or the file name with its extension, is looked
  // for in the deployment folder only.
  for (const char *other : {"1&d&document&1&200,200&elsewhere/outside_graph",
                            "1&d&document&1&200,200&outside_graph.zqibook"})
    EXPECT_EQ(raw_exchange(zentrac.port, get(other)).status(), 404) << other;
  const std::string output = zentrac.stop();
  EXPECT_NE(output.find("The page-view servers serve it as the document \"outside_graph\"."), std::string::npos)
      << output;
}

}  // namespace zentrac_replies_test

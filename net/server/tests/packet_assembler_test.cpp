// The server's own packet reader: headers are checked before their length
// is trusted, and a length above the limit is refused with the packet
// layer's warning line at every report level.
#include "server_fixture.h"

#include "net/client/qc_connection.h"
#include "net/server/nev_packet_assembler.h"

#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace packet_assembler_test {

// The packet layer's report lines for one test, at a chosen level.
class Assembler_Reports {
 public:
  // Saves the level, then points the packet layer's global stream and level at this object. Both
  // are shared by the whole process, so only one of these should live at a time.
  explicit Assembler_Reports(int32_t level) : saved_level_(QC_report_level) {
    file_ = std::tmpfile();
    QC_report_stream = file_;
    QC_report_level = level;
  }
  ~Assembler_Reports() {
    // The stream is unhooked before the file is closed, so a later report cannot write to a closed
    // file.
    QC_report_stream = nullptr;
    QC_report_level = saved_level_;
    if (file_) std::fclose(file_);
  }
  std::string text() const {
    std::string out;
    // Flushing and rewinding first makes each call return everything from the start. The read
    // stops at the end of the file, so further reports are appended and a second call sees them
    // too.
    std::fflush(file_);
    std::rewind(file_);
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
    return out;
  }

 private:
  FILE *file_;
  int32_t saved_level_;
};

// Builds a packet header of five 32-bit words: magic at offset 0, zero at 4, type 2 at 8, one at
// 12 and the length at 16. Swapped gives it as a peer of the other byte order would send it: a
// length of 300000001, 0x11E1A301, goes out as 0x01A3E111. The zero reads the same either way.
std::vector<uint8_t> header_of(uint32_t length, bool swapped) {
  uint32_t magic = QC_PACKET_MAGIC, zero = 0, type = 2, one = 1;
  if (swapped) {
    magic = __builtin_bswap32(magic);
    type = __builtin_bswap32(type);
    one = __builtin_bswap32(one);
    length = __builtin_bswap32(length);
  }
  std::vector<uint8_t> bytes(QC_PACKET_HEADER_SIZE);
  std::memcpy(bytes.data(), &magic, 4);
  std::memcpy(bytes.data() + 4, &zero, 4);
  std::memcpy(bytes.data() + 8, &type, 4);
  std::memcpy(bytes.data() + 12, &one, 4);
  std::memcpy(bytes.data() + 16, &length, 4);
  return bytes;
}

TEST(PacketAssembler, HeaderlessDirectInputBecomesOneOneShotRequest) {
  struct Case {
    const char *what;
    std::string input;
    uint32_t limit;
    NEV_Packet_Assembler::Outcome outcome;
    std::string payload;
    uint32_t http_status = 0;
    uint32_t head_only = 0;
  };
  // A limit of 0 turns direct input off, so a plain GET is bad input. The GET payload keeps its
  // header lines but loses the blank line and the "rest" behind it; a POST body becomes the query
  // of a GET, and its headers go. A Content-Length of 65 against the cap of 64 gives 413 with no
  // body byte received. A request line without end gives 414, a header section without end 400.
  const Case cases[] = {
      {"direct off", "GET /direct?a=1 HTTP/1.1\r\n\r\n", 0, NEV_Packet_Assembler::BAD_INPUT, ""},
      {"a GET", "GET /direct?a=1 HTTP/1.1\r\nHost: h\r\n\r\nrest", 64, NEV_Packet_Assembler::PACKET,
       "GET /direct?a=1 HTTP/1.1\r\nHost: h\r\n"},
      {"a GET whose head is not complete", "GET /direct?a=1 HTTP/1.1\r\n", 64, NEV_Packet_Assembler::NEED_MORE, ""},
      {"the start of a prefix", "POS", 64, NEV_Packet_Assembler::NEED_MORE, ""},
      {"a POST", "POST /direct HTTP/1.1\r\ncontent-length: 3\r\n\r\nb=2", 64, NEV_Packet_Assembler::PACKET,
       "GET /direct?b=2 HTTP/1.1\r\n"},
      {"the toolkit's POST", "POST /zentrac.dru HTTP/1.1\nContent-Length: 3\n\nc=3", 64,
       NEV_Packet_Assembler::PACKET, "GET /direct?c=3 HTTP/1.1\r\n"},
      {"a POST body still coming", "POST /direct HTTP/1.1\r\nContent-Length: 9\r\n\r\nb=2", 64,
       NEV_Packet_Assembler::NEED_MORE, ""},
      {"a body over the cap", "POST /direct HTTP/1.1\r\nContent-Length: 65\r\n\r\n", 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 413},
      {"a length that is no number", "POST /direct HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"other header-less text", "HELLO\r\n\r\n", 64, NEV_Packet_Assembler::BAD_INPUT, ""},
      {"a request line without end past its limit", "GET /direct?" + std::string(NEV_DIRECT_HEAD_LIMIT, 'a'), 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 414},
      {"a head without end past its limit",
       "GET /direct?a HTTP/1.1\r\nX: " + std::string(NEV_DIRECT_HEAD_LIMIT, 'a'), 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"another target", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", 64, NEV_Packet_Assembler::HTTP_ERROR, "", 404},
      {"another target still coming", "GET / HTTP/1.1\r\n", 64, NEV_Packet_Assembler::NEED_MORE, ""},
      // A HEAD is the GET whose reply goes without its body.
      {"a HEAD", "HEAD /direct?a=1 HTTP/1.1\r\nHost: h\r\n\r\n", 64, NEV_Packet_Assembler::PACKET,
       "GET /direct?a=1 HTTP/1.1\r\nHost: h\r\n", 0, 1},
      {"a HEAD of the served pages' endpoint", "HEAD /zentrac.dru?b=2 HTTP/1.1\r\n\r\n", 64,
       NEV_Packet_Assembler::PACKET, "GET /direct?b=2 HTTP/1.1\r\n", 0, 1},
      {"a HEAD of another target", "HEAD / HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::HTTP_ERROR, "", 404, 1},
      {"another method", "PUT /direct?a HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"the start of a HEAD", "HEA", 64, NEV_Packet_Assembler::NEED_MORE, ""},
      // The site icon, by its path alone or with a query.
      {"the site icon", "GET /favicon.ico HTTP/1.1\r\nHost: h\r\n\r\n", 64, NEV_Packet_Assembler::SITE_ICON, ""},
      {"the site icon with a query", "GET /favicon.ico?v=2 HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::SITE_ICON,
       ""},
      {"the site icon's head", "HEAD /favicon.ico HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::SITE_ICON, "", 0, 1},
      {"a path that starts like the icon's", "GET /favicon.icon HTTP/1.1\r\n\r\n", 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 404},
      {"the icon posted", "POST /favicon.ico HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::HTTP_ERROR, "", 404},
      {"an over-long line of another target", "GET /" + std::string(70000, 'x'), 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 414},
  };
  for (const Case &c : cases) {
    NEV_Packet_Assembler assembler;
    assembler.direct_body_limit = c.limit;
    assembler.add(reinterpret_cast<const uint8_t *>(c.input.data()), c.input.size());
    EXPECT_EQ(assembler.next(), c.outcome) << c.what;
    if (c.outcome == NEV_Packet_Assembler::HTTP_ERROR || c.outcome == NEV_Packet_Assembler::SITE_ICON) {
      if (c.outcome == NEV_Packet_Assembler::HTTP_ERROR) {
        EXPECT_EQ(assembler.http_status, c.http_status) << c.what;
      }
      EXPECT_EQ(assembler.head_only, c.head_only) << c.what;
      EXPECT_EQ(assembler.next(), NEV_Packet_Assembler::NEED_MORE) << c.what << ": nothing more is read";
    }
    if (c.outcome != NEV_Packet_Assembler::PACKET) continue;
    EXPECT_EQ(assembler.head_only, c.head_only) << c.what;
    // Whether the values came in the body (a POST), not in the address.
    EXPECT_EQ(assembler.posted, c.input.rfind("POST ", 0) == 0 ? 1u : 0u) << c.what;
    // Header-less input names no packet type, so the assembler has to set the one-shot type
    // itself.
    EXPECT_EQ(assembler.type, uint32_t(QC_PACKET_ONE_SHOT)) << c.what;
    EXPECT_EQ(std::string(assembler.payload.begin(), assembler.payload.end()), c.payload) << c.what;
    EXPECT_EQ(assembler.next(), NEV_Packet_Assembler::NEED_MORE) << c.what << ": what follows is not read";
  }
}

// A multipart body as the page's text commit writes it: one part per
// field, "Content-Type:text/plain" without a blank, CR LF line ends.
std::string multipart_body(const std::string &boundary, const std::vector<std::pair<std::string, std::string>> &fields) {
  // For the field k with value v and the boundary x this gives the delimiter line "--x", the two
  // part headers, a blank line and "v". The CR LF after the value belongs to the next delimiter
  // and not to the value.
  std::string body;
  for (const auto &[name, value] : fields)
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
            "\"\r\nContent-Type:text/plain\r\n\r\n" + value + "\r\n";
  // The closing delimiter has two more dashes at its end; without it the form is refused, as a
  // case below shows.
  return body + "--" + boundary + "--\r\n";
}

// The length is taken from the body itself, so the request is complete and next() has nothing more
// to wait for.
std::string multipart_post(const std::string &type, const std::string &body) {
  return "POST /zentrac.dru HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(PacketAssembler, GetOfTheServedPagesEndpointReadsAsADirectRequest) {
  // The export page's download link names the endpoint the page came from.
  const std::string input =
      "GET /zentrac.dru?dru_version=1&image_maker=web&token=ab&operation=string&image_output_type=1004 "
      "HTTP/1.1\r\nHost: 127.0.0.1:9877\r\n\r\n";
  NEV_Packet_Assembler assembler;
  // A limit above 0 is what turns direct input on; a GET has no body to hold against it.
  assembler.direct_body_limit = 1024;
  assembler.add(reinterpret_cast<const uint8_t *>(input.data()), input.size());
  ASSERT_EQ(assembler.next(), NEV_Packet_Assembler::PACKET);
  EXPECT_EQ(assembler.is_direct, 1u);
  EXPECT_EQ(std::string(assembler.payload.begin(), assembler.payload.end()),
            "GET /direct?dru_version=1&image_maker=web&token=ab&operation=string&image_output_type=1004 "
            "HTTP/1.1\r\nHost: 127.0.0.1:9877\r\n");
  // Without its query it is still no request of this server.
  NEV_Packet_Assembler bare;
  bare.direct_body_limit = 1024;
  const std::string other = "GET /zentrac.dru HTTP/1.1\r\n\r\n";
  bare.add(reinterpret_cast<const uint8_t *>(other.data()), other.size());
  EXPECT_EQ(bare.next(), NEV_Packet_Assembler::HTTP_ERROR);
  EXPECT_EQ(bare.http_status, 404u);
}

TEST(PacketAssembler, MultipartFormBecomesEscapedPairs) {
  const std::string boundary = "ZQI_Ud8tXFaO3m4Po";
  // The text_value holds characters that would break a query apart. Each is escaped: the blank is
  // %20, & is %26, = is %3D, + is %2B and the line break %0D%0A. The percent sign becomes %25, so
  // a typed "%20" goes through as "%2520" and is not turned into a blank later.
  const std::string commit = multipart_body(
      boundary, {{"dru_version", "1"}, {"image_maker", "web"}, {"token", "t0"}, {"operation", "committext"},
                 {"text_value", "a b&c=d+e%20\r\nline"}, {"enter_type", "1"}});
  struct Case {
    const char *what;
    std::string input;
    NEV_Packet_Assembler::Outcome outcome;
    std::string payload;
    uint32_t http_status = 0;
  };
  // Text before the first delimiter is skipped. A file part gives its bytes under its field name
  // and its file name is dropped, while a part without a name is left out. The boundary may have
  // 70 characters at most, so 71 is refused although the body uses the same one. An urlencoded
  // body counts only up to its first line break.
  const Case cases[] = {
      {"the page's text commit", multipart_post("multipart/form-data; boundary=" + boundary, commit),
       NEV_Packet_Assembler::PACKET,
       "GET /direct?dru_version=1&image_maker=web&token=t0&operation=committext&text_value="
       "a%20b%26c%3Dd%2Be%2520%0D%0Aline&enter_type=1 HTTP/1.1\r\n"},
      {"a quoted boundary and a preamble",
       multipart_post("multipart/form-data; boundary=\"b'1\"", "preamble\r\n" + multipart_body("b'1", {{"k", "v"}})),
       NEV_Packet_Assembler::PACKET, "GET /direct?k=v HTTP/1.1\r\n"},
      {"a file part and a part without a name",
       multipart_post("multipart/form-data; boundary=x",
                      "--x\r\nContent-Disposition: form-data; name=\"file_input\"; filename=\"a b.txt\"\r\n"
                      "Content-Type: text/plain\r\n\r\n\x01\xff\r\n--x\r\nContent-Type: text/plain\r\n\r\nlost\r\n--x--\r\n"),
       NEV_Packet_Assembler::PACKET, "GET /direct?file_input=%01%FF HTTP/1.1\r\n"},
      {"a field name that needs escaping", multipart_post("multipart/form-data; boundary=x", multipart_body("x", {{"a&b", "1"}})),
       NEV_Packet_Assembler::PACKET, "GET /direct?a%26b=1 HTTP/1.1\r\n"},
      {"no boundary", multipart_post("multipart/form-data", commit), NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"a boundary past 70 characters",
       multipart_post("multipart/form-data; boundary=" + std::string(71, 'b'), multipart_body(std::string(71, 'b'), {{"k", "v"}})),
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"another boundary than the body's", multipart_post("multipart/form-data; boundary=other", commit),
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"no closing delimiter",
       multipart_post("multipart/form-data; boundary=x", "--x\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv"),
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"a part without its header end",
       multipart_post("multipart/form-data; boundary=x", "--x\r\nContent-Disposition: form-data; name=\"k\"\r\n"),
       NEV_Packet_Assembler::HTTP_ERROR, "", 400},
      {"an urlencoded body keeps its first line",
       multipart_post("application/x-www-form-urlencoded", "a=1&b=2\r\nignored"), NEV_Packet_Assembler::PACKET,
       "GET /direct?a=1&b=2 HTTP/1.1\r\n"},
  };
  for (const Case &c : cases) {
    NEV_Packet_Assembler assembler;
    // 1 << 20 is 1048576, far above these bodies, so no case ends in 413 and each outcome comes
    // from the form itself.
    assembler.direct_body_limit = 1 << 20;
    assembler.add(reinterpret_cast<const uint8_t *>(c.input.data()), c.input.size());
    ASSERT_EQ(assembler.next(), c.outcome) << c.what;
    if (c.outcome == NEV_Packet_Assembler::HTTP_ERROR) {
      EXPECT_EQ(assembler.http_status, c.http_status) << c.what;
      continue;
    }
    EXPECT_EQ(std::string(assembler.payload.begin(), assembler.payload.end()), c.payload) << c.what;
  }
}

TEST(PacketAssembler, MultipartPartsAreCapped) {
  std::vector<std::pair<std::string, std::string>> fields;
  // Fills the form to exactly the permitted number of parts, so the one added below is the first
  // too many.
  for (uint32_t i = 0; i < NEV_MULTIPART_PART_LIMIT; ++i) fields.emplace_back("k", "v");
  std::string query;
  EXPECT_TRUE(NEV_multipart_form_query(multipart_body("x", fields), "x", &query));
  // Each part gives "k=v" and a joining &, four characters, and the last has no &: two parts make
  // "k=v&k=v", 2 * 4 - 1 = 7.
  EXPECT_EQ(query.size(), size_t(NEV_MULTIPART_PART_LIMIT) * 4 - 1);
  fields.emplace_back("k", "v");
  EXPECT_FALSE(NEV_multipart_form_query(multipart_body("x", fields), "x", &query));
  // The query still held the pairs of the call before, so a failed call must empty it and not
  // leave old values to the caller.
  EXPECT_TRUE(query.empty());
  // Part headers that never end within the head limit.
  const std::string endless = "--x\r\n" + std::string(NEV_DIRECT_HEAD_LIMIT + 8, 'h') + "\r\n\r\nv\r\n--x--\r\n";
  // The blank line comes only after the head limit plus 8 bytes, so the part is refused even
  // though the form is otherwise complete.
  EXPECT_FALSE(NEV_multipart_form_query(endless, "x", &query));
}

TEST(PacketAssembler, LengthAboveTheLimitIsRefusedWithTheWarningAtEveryLevel) {
  // The 7 is the number handed to next() below, which puts it in front of the message.
  const std::string warning = "NEV Client Warning: 7 ; Receiving with malicious content length: 300000001\n";
  for (int32_t level : {0, 1, 2})
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "level " << level << (swapped ? ", swapped" : ""));
      // The limit itself, 300000000, is accepted and next() waits for the contents; one more is
      // refused. 0xFFFFFFFF is the largest 32-bit length and would be -1 as a signed number, which
      // a signed comparison would let through.
      struct Case {
        uint32_t length;
        NEV_Packet_Assembler::Outcome outcome;
        bool warned;
      } cases[] = {{300000001u, NEV_Packet_Assembler::BAD_INPUT, true},
                   {0xFFFFFFFFu, NEV_Packet_Assembler::BAD_INPUT, true},
                   {300000000u, NEV_Packet_Assembler::NEED_MORE, false}};
      for (const Case &c : cases) {
        Assembler_Reports reports(level);
        NEV_Packet_Assembler assembler;
        std::vector<uint8_t> header = header_of(c.length, swapped);
        assembler.add(header.data(), header.size());
        EXPECT_EQ(assembler.next(7), c.outcome) << c.length;
        EXPECT_EQ(reports.text().find("Receiving with malicious content length") != std::string::npos, c.warned)
            << c.length << ": " << reports.text();
        // Comparing the whole text shows one line and nothing else. In the swapped runs it also
        // shows that the length was turned back before it was checked and printed.
        if (c.length == 300000001u) { EXPECT_EQ(reports.text(), warning); }
      }
    }
}

TEST_F(Server_Test, OversizedHeaderIsRefusedWithTheWarningEvenWhenSilent) {
  // Level 0 is set before the server starts, and the warning has to come through all the same.
  Assembler_Reports reports(0);
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  std::vector<uint8_t> header = header_of(300000001u, false);
  // The header goes alone: the refusal must not wait for contents.
  ASSERT_EQ(send(connection.socket, header.data(), header.size(), 0), ssize_t(header.size()));
  // The close is awaited first, so the server has dealt with the header before the reports are
  // read.
  EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
  // The match starts behind the leading number, which this test does not set.
  EXPECT_NE(reports.text().find(" ; Receiving with malicious content length: 300000001\n"), std::string::npos)
      << reports.text();
  QC_close_connection(&connection);
}

}  // namespace packet_assembler_test

// With a root query, the root address is the direct request it names (its
// accepted codings along), with or without a query of its own; without
// one it stays not found.
TEST(PacketAssembler, TheRootAddressStandsForTheRootQuery) {
  struct Case {
    const char *what;
    std::string input;
    NEV_Packet_Assembler::Outcome outcome;
    std::string payload;
    uint32_t head_only;
  };
  // Of the request's own headers only Accept-Encoding goes along; Host and the query x=3 are
  // dropped and "a=1&b=2" is used. GET and HEAD of "/" are covered, while a POST or a longer path
  // is still an error.
  const Case cases[] = {
      {"the root", "GET / HTTP/1.1\r\nHost: h\r\nAccept-Encoding: deflate\r\n\r\n", NEV_Packet_Assembler::PACKET,
       "GET /direct?a=1&b=2 HTTP/1.1\r\nAccept-Encoding: deflate\r\n", 0},
      {"the root with a query", "GET /?x=3 HTTP/1.1\r\n\r\n", NEV_Packet_Assembler::PACKET,
       "GET /direct?a=1&b=2 HTTP/1.1\r\n", 0},
      {"the root's head", "HEAD / HTTP/1.1\r\n\r\n", NEV_Packet_Assembler::PACKET, "GET /direct?a=1&b=2 HTTP/1.1\r\n",
       1},
      {"another path", "GET /x HTTP/1.1\r\n\r\n", NEV_Packet_Assembler::HTTP_ERROR, "", 0},
      {"the root posted", "POST / HTTP/1.1\r\n\r\n", NEV_Packet_Assembler::HTTP_ERROR, "", 0},
  };
  for (const Case &c : cases) {
    NEV_Packet_Assembler assembler;
    assembler.direct_body_limit = 64;
    assembler.root_query = "a=1&b=2";
    assembler.add(reinterpret_cast<const uint8_t *>(c.input.data()), c.input.size());
    EXPECT_EQ(assembler.next(), c.outcome) << c.what;
    EXPECT_EQ(assembler.head_only, c.head_only) << c.what;
    if (c.outcome == NEV_Packet_Assembler::PACKET) {
      EXPECT_EQ(std::string(assembler.payload.begin(), assembler.payload.end()), c.payload) << c.what;
    }
    EXPECT_EQ(assembler.next(), NEV_Packet_Assembler::NEED_MORE) << c.what << ": nothing more is read";
  }
  NEV_Packet_Assembler plain;
  plain.direct_body_limit = 64;
  const std::string root = "GET / HTTP/1.1\r\n\r\n";
  plain.add(reinterpret_cast<const uint8_t *>(root.data()), root.size());
  // With direct input on but no root_query, the same GET of the root ends in 404.
  EXPECT_EQ(plain.next(), NEV_Packet_Assembler::HTTP_ERROR);
  EXPECT_EQ(plain.http_status, 404u);
}

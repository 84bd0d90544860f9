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
  explicit Assembler_Reports(int32_t level) : saved_level_(QC_report_level) {
    file_ = std::tmpfile();
    QC_report_stream = file_;
    QC_report_level = level;
  }
  ~Assembler_Reports() {
    QC_report_stream = nullptr;
    QC_report_level = saved_level_;
    if (file_) std::fclose(file_);
  }
  std::string text() const {
    std::string out;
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
      {"another method", "HEAD /direct?a HTTP/1.1\r\n\r\n", 64, NEV_Packet_Assembler::HTTP_ERROR, "", 400, 1},
      {"the start of another method", "HEA", 64, NEV_Packet_Assembler::NEED_MORE, ""},
      {"an over-long line of another target", "GET /" + std::string(70000, 'x'), 64,
       NEV_Packet_Assembler::HTTP_ERROR, "", 414},
  };
  for (const Case &c : cases) {
    NEV_Packet_Assembler assembler;
    assembler.direct_body_limit = c.limit;
    assembler.add(reinterpret_cast<const uint8_t *>(c.input.data()), c.input.size());
    EXPECT_EQ(assembler.next(), c.outcome) << c.what;
    if (c.outcome == NEV_Packet_Assembler::HTTP_ERROR) {
      EXPECT_EQ(assembler.http_status, c.http_status) << c.what;
      EXPECT_EQ(assembler.head_only, c.head_only) << c.what;
      EXPECT_EQ(assembler.next(), NEV_Packet_Assembler::NEED_MORE) << c.what << ": nothing more is read";
    }
    if (c.outcome != NEV_Packet_Assembler::PACKET) continue;
    EXPECT_EQ(assembler.type, uint32_t(QC_PACKET_ONE_SHOT)) << c.what;
    EXPECT_EQ(std::string(assembler.payload.begin(), assembler.payload.end()), c.payload) << c.what;
    EXPECT_EQ(assembler.next(), NEV_Packet_Assembler::NEED_MORE) << c.what << ": what follows is not read";
  }
}

TEST(PacketAssembler, LengthAboveTheLimitIsRefusedWithTheWarningAtEveryLevel) {
  const std::string warning = "NEV Client Warning: 7 ; Receiving with malicious content length: 300000001\n";
  for (int32_t level : {0, 1, 2})
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "level " << level << (swapped ? ", swapped" : ""));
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
        if (c.length == 300000001u) { EXPECT_EQ(reports.text(), warning); }
      }
    }
}

TEST_F(Server_Test, OversizedHeaderIsRefusedWithTheWarningEvenWhenSilent) {
  Assembler_Reports reports(0);
  server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
  ASSERT_TRUE(start(server));
  QC_Connection connection = connect_to(server);
  ASSERT_GE(connection.socket, 0);
  std::vector<uint8_t> header = header_of(300000001u, false);
  ASSERT_EQ(send(connection.socket, header.data(), header.size(), 0), ssize_t(header.size()));
  EXPECT_TRUE(closed_by_peer(connection.socket, 5.0));
  EXPECT_NE(reports.text().find(" ; Receiving with malicious content length: 300000001\n"), std::string::npos)
      << reports.text();
  QC_close_connection(&connection);
}

}  // namespace packet_assembler_test

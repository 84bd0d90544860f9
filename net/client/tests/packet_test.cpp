// Packets over a socket pair: headers in both byte orders, the payload
// bound, caller buffers, header-less input, raw reads and the progress
// callback.
#include "net/client/qc_connection.h"
#include "net/client/tests/report_capture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Joins two records through a socket pair, writer_ on pair_[0] and reader_ on pair_[1]. Tests run
// both ends on one thread, so what is written has to fit the socket buffers until it is read. An
// entry of -1 in pair_ marks an end that is already closed.
class Packet_Test : public ::testing::Test {
 protected:
  // The sockets are assigned after the init calls, which set them to -1. Retries drop to 2 so that
  // the failure tests end quickly.
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair_), 0);
    QC_connection_init(&writer_, QC_KIND_PLAIN);
    QC_connection_init(&reader_, QC_KIND_PLAIN);
    writer_.socket = pair_[0];
    reader_.socket = pair_[1];
    reader_.read_retries = 2;
    writer_.write_retries = 2;
    // A read that waits for bytes that never come fails instead of hanging.
    timeval limit{1, 0};
    setsockopt(pair_[1], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  // Frees the payload only when the record owns it, since several tests lend it a stack buffer.
  // Skipping entries of -1 avoids closing a descriptor number twice.
  void TearDown() override {
    if (reader_.payload_owned) std::free(reader_.payload);
    for (int fd : pair_)
      if (fd >= 0) close(fd);
  }
  // Writes bytes straight to the socket, as a peer would.
  void send_bytes(const void *bytes, size_t count) {
    ASSERT_EQ(write(pair_[0], bytes, count), ssize_t(count));
  }
  // After this the reader still gets the bytes already sent and then end of stream. Setting -1
  // keeps TearDown from closing the descriptor again.
  void close_writer() {
    close(pair_[0]);
    pair_[0] = -1;
  }
  // Builds the 20-byte header: magic at 0, zeros at 4, type at 8, the number 1 at 12 and length at
  // 16. Values go in as host-order words, so a test for the other byte order passes them already
  // swapped.
  static std::vector<uint8_t> header(uint32_t magic, uint32_t type, uint32_t length) {
    std::vector<uint8_t> h(20, 0);
    std::memcpy(h.data(), &magic, 4);
    std::memcpy(h.data() + 8, &type, 4);
    uint32_t one = 1;
    std::memcpy(h.data() + 12, &one, 4);
    std::memcpy(h.data() + 16, &length, 4);
    return h;
  }

  int pair_[2] = {-1, -1};
  QC_Connection writer_;
  QC_Connection reader_;
};

TEST_F(Packet_Test, WrittenPacketReadsBackInTheSameOrder) {
  const char text[] = "chart_type=1";
  writer_.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  writer_.payload = reinterpret_cast<uint8_t *>(const_cast<char *>(text));
  writer_.length = int32_t(std::strlen(text));
  QC_write_packet(&writer_);
  // A successful write leaves the length as it was; the failure tests below see -1 there instead.
  EXPECT_EQ(writer_.length, int32_t(std::strlen(text)));

  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.byte_order, uint32_t(QC_BYTE_ORDER_SAME));
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_REQUEST_KEEP_OPEN));
  ASSERT_EQ(reader_.length, int32_t(std::strlen(text)));
  // No buffer was supplied, so the read allocated one and marked it as owned, which is what makes
  // TearDown free it.
  EXPECT_EQ(reader_.payload_owned, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(reader_.payload), size_t(reader_.length)), text);
}

TEST_F(Packet_Test, HeaderBytesOnTheWireFollowTheLayout) {
  // No payload or length is set after init, so a bare header with length 0 goes out.
  writer_.packet_type = QC_PACKET_ONE_SHOT;
  QC_write_packet(&writer_);
  uint8_t got[20];
  ASSERT_EQ(read(pair_[1], got, 20), 20);
  uint64_t magic;
  uint32_t type, one, length;
  std::memcpy(&magic, got, 8);
  std::memcpy(&type, got + 8, 4);
  std::memcpy(&one, got + 12, 4);
  std::memcpy(&length, got + 16, 4);
  // Comparing eight bytes also checks that the four after the magic are zero.
  EXPECT_EQ(magic, 0x50AB40CDull);
  EXPECT_EQ(type, 3u);
  EXPECT_EQ(one, 1u);
  EXPECT_EQ(length, 0u);
}

TEST_F(Packet_Test, ByteSwappedHeaderReadsWithByteOrderTwo) {
  // The magic is 0x50AB40CD with its bytes reversed. Type and length must be swapped back: left
  // alone, a length of 3 would read as 0x03000000, or 50,331,648, which is under the payload bound
  // and would leave the read waiting for bytes that do not come.
  auto h = header(0xCD40AB50u, __builtin_bswap32(2), __builtin_bswap32(3));
  send_bytes(h.data(), h.size());
  send_bytes("abc", 3);
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.byte_order, uint32_t(QC_BYTE_ORDER_SWAPPED));
  EXPECT_EQ(reader_.packet_type, 2u);
  ASSERT_EQ(reader_.length, 3);
  EXPECT_EQ(std::memcmp(reader_.payload, "abc", 3), 0);
}

TEST_F(Packet_Test, EmptyPacketAllocatesNothing) {
  auto h = header(0x50AB40CDu, 4, 0);
  send_bytes(h.data(), h.size());
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, 4u);
  EXPECT_EQ(reader_.length, 0);
  EXPECT_EQ(reader_.payload, nullptr);
  EXPECT_EQ(reader_.payload_owned, 0u);
}

TEST_F(Packet_Test, OversizedLengthIsRefusedWithTheWarningEvenWhenSilent) {
  Report_Capture reports(0);
  // One more than the largest accepted length, which the next test uses. The refusal has to come
  // from the header alone, as no payload is sent.
  auto h = header(0x50AB40CDu, 2, 300000001u);
  send_bytes(h.data(), h.size());
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(reader_.length, 0);
  EXPECT_EQ(reader_.payload, nullptr);
  // A refused packet also clears the byte order, so the record keeps nothing from the bad header.
  EXPECT_EQ(reader_.byte_order, 0u);
  EXPECT_NE(reports.text().find("NEV Client Warning: " + std::to_string(pair_[1]) +
                                " ; Receiving with malicious content length: 300000001\n"),
            std::string::npos)
      << reports.text();
}

TEST_F(Packet_Test, LargestLengthIsAcceptedAndReadUntilThePeerGoes) {
  Report_Capture reports(1);
  // Exactly at the bound. Three bytes and then end of stream follow, so the read fails for lack of
  // data, and the missing "malicious" text shows that the length itself passed.
  auto h = header(0x50AB40CDu, 2, 300000000u);
  send_bytes(h.data(), h.size());
  send_bytes("xyz", 3);
  close_writer();
  QC_read_packet(&reader_);
  // The payload never completes, but it was not refused as too long.
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(reports.text().find("malicious"), std::string::npos);
  EXPECT_NE(reports.text().find("Timeout reading data from socket."), std::string::npos);
}

TEST_F(Packet_Test, CallerBufferTakesOnlyItsCapacity) {
  Report_Capture reports(1);
  auto h = header(0x50AB40CDu, 2, 8);
  send_bytes(h.data(), h.size());
  send_bytes("12345678", 8);
  uint8_t buffer[4] = {0, 0, 0, 0};
  reader_.payload = buffer;
  // The capacity is 4 and the packet announces 8 bytes. The read refuses the packet instead of
  // filling the buffer partway, which the untouched first byte shows.
  reader_.payload_capacity = sizeof buffer;
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(reader_.length, 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_NE(reports.text().find("exceeds the read buffer"), std::string::npos);
  // The buffer is about to go out of scope, so the record must not keep pointing at it.
  reader_.payload = nullptr;
}

TEST_F(Packet_Test, APeersPacketOfTheFailedReadTypeIsAFailedReadAndKeepsTheStreamInStep) {
  Report_Capture reports(1);
  // Type 2000 is the value the reader itself uses to signal a failed read, so a peer that sends it
  // gets that same result. Its two payload bytes still have to be consumed, or "xy" would be taken
  // for the start of the next header.
  auto h = header(0x50AB40CDu, QC_PACKET_FAILED_READ, 2);
  send_bytes(h.data(), h.size());
  send_bytes("xy", 2);
  auto next = header(0x50AB40CDu, QC_PACKET_REQUEST_KEEP_OPEN, 1);
  send_bytes(next.data(), next.size());
  send_bytes("z", 1);
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(reader_.length, 0);
  EXPECT_EQ(reader_.payload_owned, 0u);
  EXPECT_NE(reports.text().find("reserved type 2000"), std::string::npos);
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_REQUEST_KEEP_OPEN));
  ASSERT_EQ(reader_.length, 1);
  EXPECT_EQ(reader_.payload[0], 'z');
}

TEST_F(Packet_Test, PacketTextIsTerminatedAndBounded) {
  auto h = header(0x50AB40CDu, 2, 5);
  send_bytes(h.data(), h.size());
  send_bytes("hello", 5);
  char text[16];
  // Filled with non-zero bytes, so the string comparison passes only if the read writes the
  // terminator itself.
  std::memset(text, 'x', sizeof text);
  QC_read_packet_text(&reader_, text, sizeof text);
  EXPECT_STREQ(text, "hello");

  // Five bytes do not fit five characters and the NUL: refused and closed.
  send_bytes(h.data(), h.size());
  send_bytes("hello", 5);
  char small[5];
  QC_read_packet_text(&reader_, small, sizeof small);
  // The record closed the descriptor, which is why pair_[1] is set to -1 below; otherwise TearDown
  // would close it a second time.
  EXPECT_EQ(reader_.socket, -1);
  EXPECT_STREQ(small, "");
  pair_[1] = -1;
}

TEST_F(Packet_Test, HeaderLessInputIsDrainedAndFails) {
  Report_Capture reports(1);
  // The text does not begin with the magic in either byte order, so there is no length to go by
  // and the drain runs until the writer's end is closed.
  const char request[] = "GET /direct?a=1 HTTP/1.1\r\nHost: x\r\n\r\n";
  send_bytes(request, std::strlen(request));
  close_writer();
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(reader_.length, 0);
  EXPECT_EQ(reader_.payload, nullptr);
  // Nothing is left unread on the socket.
  char rest;
  // Zero means end of stream with nothing left over. A leftover byte would give 1, and an empty
  // but open stream would give -1.
  EXPECT_EQ(recv(pair_[1], &rest, 1, MSG_DONTWAIT), 0);
}

TEST_F(Packet_Test, RawReadStopsAtTheTerminator) {
  send_bytes("line one\nline two\n", 18);
  uint8_t buffer[64];
  reader_.payload = buffer;
  // The length is the room in the buffer going in and the number of bytes read coming out, here 18
  // of 64.
  reader_.length = sizeof buffer;
  reader_.terminator = '\n';
  QC_read_raw(&reader_);
  // One read delivers everything; it ends on the terminator.
  EXPECT_EQ(reader_.length, 18);

  // A request for zero bytes comes back as zero, not as the failure value -1.
  reader_.length = 0;
  QC_read_raw(&reader_);
  EXPECT_EQ(reader_.length, 0);
  reader_.payload = nullptr;
}

TEST_F(Packet_Test, BytesPastAPacketWaitForTheNextRead) {
  // Sent in one go, so reads take more than their packet: a short packet,
  // one longer than the read-ahead store, a short one, then raw lines.
  const std::string payloads[] = {"reply one", std::string(QC_READ_AHEAD_CAPACITY * 2 + 7, 'z'), "reply three"};
  // Collects three packets and two raw lines into one block. The middle payload is twice the
  // read-ahead store plus 7 bytes, so it cannot be served from the store alone.
  std::vector<uint8_t> wire;
  for (const std::string &payload : payloads) {
    std::vector<uint8_t> head = header(QC_PACKET_MAGIC, QC_PACKET_REQUEST_KEEP_OPEN, uint32_t(payload.size()));
    wire.insert(wire.end(), head.begin(), head.end());
    wire.insert(wire.end(), payload.begin(), payload.end());
  }
  const std::string tail = "line\nrest\n";
  wire.insert(wire.end(), tail.begin(), tail.end());
  send_bytes(wire.data(), wire.size());

  for (const std::string &expected : payloads) {
    QC_read_packet(&reader_);
    ASSERT_EQ(reader_.length, int32_t(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(reader_.payload), expected.size()), expected);
    // Each payload is freed and cleared before the next read, so that the read allocates a new one
    // and TearDown does not free it again.
    std::free(reader_.payload);
    reader_.payload = nullptr;
    reader_.payload_owned = 0;
  }
  // Raw reads still end at the terminator, one line each.
  uint8_t buffer[64];
  // Both lines were sent together with the packets, so the second must be kept for the next read
  // and not lost or joined to the first.
  for (const char *line : {"line\n", "rest\n"}) {
    reader_.payload = buffer;
    reader_.length = sizeof buffer;
    reader_.terminator = '\n';
    QC_read_raw(&reader_);
    ASSERT_GT(reader_.length, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), size_t(reader_.length)), line);
  }
  reader_.payload = nullptr;
}

TEST_F(Packet_Test, RawWriteSendsNoHeader) {
  const char text[] = "HTTP/1.1 200 OK\n\n";
  writer_.payload = reinterpret_cast<uint8_t *>(const_cast<char *>(text));
  writer_.length = int32_t(std::strlen(text));
  QC_write_raw(&writer_);
  char got[64] = {};
  // The count equals the text's own length; a packet write would have put 20 header bytes in
  // front.
  ASSERT_EQ(read(pair_[1], got, sizeof got), ssize_t(std::strlen(text)));
  EXPECT_STREQ(got, text);
}

// A mail dialogue over the pair with the record's own field names: a
// command line out as it stands, the reply lines back, and a peer that
// hangs up before answering ends the read with -1.
TEST_F(Packet_Test, RawBytesPairCarriesOneDialogueLineEachWay) {
  const char command[] = "EHLO quorvel.test\r\n";
  writer_.transfer_content_bytes = reinterpret_cast<uint8_t *>(const_cast<char *>(command));
  writer_.transfer_content_bytes_length = int32_t(std::strlen(command));
  // Uses the transfer_content fields in place of payload and length. On success the length stays
  // at the full command.
  QC_send_raw_bytes(&writer_);
  EXPECT_EQ(writer_.transfer_content_bytes_length, int32_t(std::strlen(command)));
  char line[64] = {};
  ASSERT_EQ(read(pair_[1], line, sizeof line), ssize_t(std::strlen(command)));
  EXPECT_STREQ(line, command);

  send_bytes("250 ok\n354 go on\n", 17);
  uint8_t buffer[64];
  reader_.transfer_content_bytes = buffer;
  reader_.transfer_content_bytes_length = 17;  // the raw read takes the length asked for
  QC_receive_raw_bytes(&reader_);
  ASSERT_EQ(reader_.transfer_content_bytes_length, 17);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 17), "250 ok\n354 go on\n");

  close_writer();
  Report_Capture capture(QC_REPORT_ERRORS);
  // The last call left 17 here, so the room has to be set again before the next read.
  reader_.transfer_content_bytes_length = sizeof buffer;
  QC_receive_raw_bytes(&reader_);
  EXPECT_EQ(reader_.transfer_content_bytes_length, -1);
  EXPECT_NE(capture.text().find("Timeout reading packet from socket."), std::string::npos) << capture.text();
  reader_.transfer_content_bytes = nullptr;
}

// Ends the transfer the first time the callback is asked.
int32_t stop_at_once(QC_Connection *) { return QC_PROGRESS_STOP; }

TEST_F(Packet_Test, ProgressCallbackStopEndsAPartialWriteAsFailed) {
  // Starting over with another kind sets the socket back to -1 and replaces the retries from
  // SetUp, so the socket is assigned again.
  QC_connection_init(&writer_, QC_KIND_TIMED_WITH_PROGRESS);
  writer_.socket = pair_[0];
  int size = 4096;
  setsockopt(pair_[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  // Together with the small send buffer this makes the first write take part of the 1 MiB and
  // return, as nobody is reading. The stop then leaves write_calls at 1 and bytes_written between
  // zero and the full size.
  fcntl(pair_[0], F_SETFL, fcntl(pair_[0], F_GETFL) | O_NONBLOCK);
  std::vector<uint8_t> big(1 << 20, 'q');
  writer_.packet_type = 2;
  writer_.payload = big.data();
  writer_.length = int32_t(big.size());
  writer_.progress_callback = stop_at_once;
  QC_write_packet(&writer_);
  EXPECT_EQ(writer_.length, -1);
  EXPECT_EQ(writer_.write_calls, 1u);
  EXPECT_GT(writer_.bytes_written, 0u);
  EXPECT_LT(writer_.bytes_written, uint32_t(big.size()));
}

TEST_F(Packet_Test, CloseSendsACloseAndKeepsThePacketType) {
  writer_.packet_type = 2;
  QC_close_connection(&writer_);
  // Closing the record closed this descriptor. The reader can still fetch the close packet,
  // because bytes already sent stay queued on its side.
  pair_[0] = -1;
  EXPECT_EQ(writer_.socket, -1);
  // The close packet goes out with its own type, yet the caller's value of 2 is still in the
  // record afterwards.
  EXPECT_EQ(writer_.packet_type, 2u);
  EXPECT_EQ(writer_.name, nullptr);
  QC_read_packet(&reader_);
  EXPECT_EQ(reader_.packet_type, uint32_t(QC_PACKET_CLOSE));
  EXPECT_EQ(reader_.length, 0);
}

TEST_F(Packet_Test, FailedSendClosesTheSocket) {
  Report_Capture reports(1);
  // With the peer gone, the write fails with error 32, which is EPIPE on Linux. It has to come
  // back as an error, since a SIGPIPE with its default action would end the test program.
  close(pair_[1]);
  pair_[1] = -1;
  const uint8_t bytes[] = {1, 2, 3};
  QC_send_request(&writer_, bytes, 3);
  EXPECT_EQ(writer_.length, -1);
  EXPECT_EQ(writer_.socket, -1);
  // The failed send already closed this descriptor, so TearDown must leave it alone.
  pair_[0] = -1;
  EXPECT_NE(reports.text().find("Error writing to socket (32,"), std::string::npos) << reports.text();
}

}  // namespace

// Record defaults, connection types, channels, socket-file names, the
// socket folder and connecting to a listener.
#include "foundation/tests/support/zq_test_support.h"
#include "net/client/qc_connection.h"
#include "net/client/tests/report_capture.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

// Expected defaults for one connection kind. In this table a time-out of -1 goes with a blocking
// socket, and a positive time-out goes with nonblocking 1.
struct Kind_Row {
  uint32_t kind, nonblocking;
  int32_t receive_timeout;
  uint32_t read_retries;
  int32_t send_timeout;
  uint32_t write_retries;
};

TEST(Connection_Record, KindsSetTheirDefaults) {
  // Kind 3 differs from kind 2 in its retry counts alone, 120 reads and 24 writes against 200 and
  // 200. Kind 7 expects the same values as kind 1.
  const Kind_Row rows[] = {
      {1, 0, -1, 200, -1, 200}, {2, 1, 1, 200, 5, 200}, {3, 1, 1, 120, 5, 24}, {7, 0, -1, 200, -1, 200}};
  for (const Kind_Row &row : rows) {
    QC_Connection c;
    // The fill leaves no field zero by luck. A field that QC_connection_init skips would still
    // hold 0x5A bytes, so a pointer would not compare equal to nullptr and a count would be far
    // off.
    std::memset(&c, 0x5A, sizeof c);
    QC_connection_init(&c, row.kind);
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(c.socket, -1);
    EXPECT_EQ(c.nonblocking, row.nonblocking);
    EXPECT_EQ(c.receive_timeout_seconds, row.receive_timeout);
    EXPECT_EQ(c.read_retries, row.read_retries);
    EXPECT_EQ(c.send_timeout_seconds, row.send_timeout);
    EXPECT_EQ(c.write_retries, row.write_retries);
    EXPECT_EQ(c.read_pause_unit, 500u);
    EXPECT_EQ(c.write_pause_unit, 500u);
    EXPECT_EQ(c.ip_version, 2u);
    EXPECT_STREQ(c.host, "::1");
    EXPECT_EQ(c.base_port, 9877u);
    EXPECT_EQ(c.name, nullptr);
    EXPECT_EQ(c.payload, nullptr);
    EXPECT_EQ(c.progress_callback, nullptr);
    EXPECT_EQ(c.receive_timeout_microseconds, 0u);
  }
}

TEST(Connection_Record, HostTextGivesTheConnectionType) {
  struct Row {
    const char *host;
    uint32_t ip_version, type;
  } rows[] = {{"", 2, 0},          {"/tmp/server", 2, 1}, {"/x", 1, 1},       {"local", 1, 2},
              {"localhost", 1, 3}, {"10.0.0.1", 1, 4},    {"::1", 1, 5},      {"::1", 2, 5},
              {"localhost", 2, 5}, {"fe80::1", 2, 6},     {"10.0.0.1", 0, 6}, {"Local", 2, 6}};
  for (const Row &row : rows) {
    QC_Connection c;
    QC_connection_init(&c, 1);
    // The host is set after the init call, which would otherwise overwrite it with "::1".
    std::strcpy(c.host, row.host);
    c.ip_version = row.ip_version;
    EXPECT_EQ(QC_connection_type(&c), row.type) << row.host << " " << row.ip_version;
  }
}

// The expected count is one more than the processors, held between 3 and 33: 3 processors give 4,
// 32 give 33, and 40 would give 41 but stay at 33. A processor count of -1 takes the lower bound.
TEST(Channels, CountFollowsTheProcessors) {
  struct Row {
    long processors;
    uint32_t channels;
  } rows[] = {{-1, 3}, {1, 3}, {2, 3}, {3, 4}, {8, 9}, {32, 33}, {33, 33}, {40, 33}};
  for (const Row &row : rows)
    EXPECT_EQ(QC_channel_count_for_processors(row.processors), row.channels) << row.processors;
  // The real processor count varies by machine, so the test checks the bounds and that a second
  // call gives the same answer.
  uint32_t count = QC_channel_count();
  EXPECT_GE(count, 3u);
  EXPECT_LE(count, 33u);
  EXPECT_EQ(QC_channel_count(), count);
}

// Each test reconfigures the process's socket folder; the folder and the
// identifier it found are put back when it ends.
class Folder_Test : public ::testing::Test {
 protected:
  // The address call has to come first. If that one-time read of the default folder happened
  // later, inside a test, it could replace the folder the test had just configured. The saved
  // values are std::string copies, so reconfiguring cannot change them.
  void SetUp() override {
    QC_internal_server_address();  // the first call reads the default folder once
    saved_folder_ = QC_socket_folder();
    saved_identifier_ = QC_socket_identifier();
  }
  // The folder goes back the same way the tests set it, as the first line of a configuration file.
  // The temporary home still exists here because fixture members are destroyed after TearDown.
  void TearDown() override {
    write_config(saved_folder_ + "\n");
    QC_configure_socket_folder(home_.c_str(), nullptr);
    QC_set_socket_identifier(saved_identifier_.c_str());
  }
  // Writes common.config under Quorvel/NEV in the temporary home. A repeated call finds the
  // folders already there and ignores the mkdir failure. The stream truncates the file, so new
  // contents replace the old, and as a temporary it closes at the end of the statement, before a
  // later configure call reads the file.
  void write_config(const std::string &contents) {
    std::string dir = home_;
    for (const char *part : {"/Quorvel", "/NEV"}) {
      dir += part;
      mkdir(dir.c_str(), 0700);
    }
    std::ofstream(dir + "/common.config") << contents;
  }
  // Must be declared before home_, whose initializer calls folder_.path(); members are initialized
  // in declaration order.
  ZQ_Temporary_Folder folder_{"qc_folder"};
  std::string home_ = folder_.path();
  std::string saved_folder_, saved_identifier_;
};

TEST_F(Folder_Test, FirstLineOfTheConfigurationNamesTheFolder) {
  write_config("/srv/sockets\nignored\n");
  // The fallback is passed although a file exists, to show that the file's first line wins over
  // it.
  QC_configure_socket_folder(home_.c_str(), "/fallback");
  EXPECT_STREQ(QC_socket_folder(), "/srv/sockets");

  // An empty first line leaves the folder as it was.
  write_config("\n/other\n");
  QC_configure_socket_folder(home_.c_str(), "/fallback");
  EXPECT_STREQ(QC_socket_folder(), "/srv/sockets");
}

// No configuration file is written here, so the home is empty and the second argument decides.
// Without one, the folder is /var/tmp.
TEST_F(Folder_Test, MissingFileTakesTheFallbackElseVarTmp) {
  QC_configure_socket_folder(home_.c_str(), "/run/user/1000");
  EXPECT_STREQ(QC_socket_folder(), "/run/user/1000");
  QC_configure_socket_folder(home_.c_str(), nullptr);
  EXPECT_STREQ(QC_socket_folder(), "/var/tmp");
}

TEST_F(Folder_Test, OverlongFirstLineIsRefusedNotCut) {
  Report_Capture reports(1);
  // With no file written yet, the fallback sets a known folder. The check after the
  // 1,024-character line can then tell a refusal, which keeps "/before", from a shortened name.
  QC_configure_socket_folder(home_.c_str(), "/before");
  write_config(std::string(1024, 'a') + "\n");
  QC_configure_socket_folder(home_.c_str(), nullptr);
  EXPECT_STREQ(QC_socket_folder(), "/before");
  // 1,023 characters still fit.
  write_config("/" + std::string(1022, 'b') + "\n");
  QC_configure_socket_folder(home_.c_str(), nullptr);
  EXPECT_EQ(std::strlen(QC_socket_folder()), 1023u);
}

// The internal server's address joins the folder and the identifier whole,
// or is empty with a report when the two do not fit together.
TEST_F(Folder_Test, InternalAddressIsWholeOrEmpty) {
  // The address is the folder, a slash and 11 identifier characters, and may have 1,023
  // characters. A folder of 1,011 gives 1,011 + 1 + 11 = 1,023 and fits; one of 1,012 gives 1,024
  // and does not.
  struct Row {
    size_t folder_length;
    bool fits;
  } rows[] = {{12, true}, {1023 - 1 - 11, true}, {1023 - 11, false}, {1023, false}};
  for (const Row &row : rows) {
    write_config("/" + std::string(row.folder_length - 1, 'f') + "\n");
    QC_configure_socket_folder(home_.c_str(), nullptr);
    QC_set_socket_identifier(nullptr);  // "org.quorvel", 11 characters
    // Makes sure the folder itself was accepted at full length, so that an empty address below can
    // come from the join alone.
    ASSERT_EQ(std::strlen(QC_socket_folder()), row.folder_length);
    // Created after the configuration calls and anew for each row, so the text holds reports from
    // the address call and not from earlier steps.
    Report_Capture reports(1);
    const std::string address = QC_internal_server_address();
    if (row.fits) {
      EXPECT_EQ(address, std::string(QC_socket_folder()) + "/org.quorvel") << row.folder_length;
      EXPECT_EQ(reports.text(), "") << row.folder_length;
    } else {
      EXPECT_EQ(address, "") << row.folder_length;
      EXPECT_NE(reports.text().find("longer than"), std::string::npos) << row.folder_length;
    }
  }
}

// A host that is a path gives host, port and user id: base port 9877 plus channel 2 makes 9879.
// The host "local" gives folder, identifier and port instead, with no user id.
TEST(Socket_Paths, FileNamesOfBothUnixTypes) {
  QC_Connection c;
  QC_connection_init(&c, 1);
  std::strcpy(c.host, "/tmp/zq");
  char path[200];
  ASSERT_EQ(QC_socket_path_for_channel(&c, 2, path, sizeof path), 1);
  EXPECT_EQ(std::string(path), "/tmp/zq.9879_" + std::to_string(getuid()) + ".socket");

  QC_internal_server_address();  // the first call reads the default folder once
  const std::string saved_folder = QC_socket_folder();
  // The home does not exist, so no configuration file is found and the second argument becomes the
  // folder.
  QC_configure_socket_folder("/nonexistent-home", "/run/zq");
  QC_set_socket_identifier("org.example.charts");
  std::strcpy(c.host, "local");
  ASSERT_EQ(QC_socket_path_for_channel(&c, 0, path, sizeof path), 1);
  EXPECT_STREQ(path, "/run/zq/org.example.charts.nevserver.9877.socket");
  QC_set_socket_identifier(nullptr);
  EXPECT_STREQ(QC_socket_identifier(), "org.quorvel");

  // TCP types have no socket file.
  std::strcpy(c.host, "::1");
  EXPECT_EQ(QC_socket_path_for_channel(&c, 0, path, sizeof path), 0);
  QC_configure_socket_folder("/nonexistent-home", saved_folder.c_str());  // the folder as it was
}

// The prefix has 121 characters. The 400-byte buffer would hold the whole path, so the refusal
// comes from a limit on socket paths and not from the caller's size; on Linux sun_path has 108
// bytes.
TEST(Socket_Paths, OverlongPathIsRefusedNotCut) {
  QC_Connection c;
  QC_connection_init(&c, 1);
  std::string prefix = "/" + std::string(120, 'p');
  std::strcpy(c.host, prefix.c_str());
  char path[400];
  EXPECT_EQ(QC_socket_path_for_channel(&c, 0, path, sizeof path), 0);

  Report_Capture reports(1);
  QC_connect_channels(&c, 0, 0);
  EXPECT_EQ(c.socket, -1);
  EXPECT_NE(reports.text().find("Socket path too long for channel 0."), std::string::npos);
}

// Gives a test one listening Unix socket. A listener_ of -1 means none is open yet, which lets a
// test that loops create it on the first round and keep it for the rest.
class Listener_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    if (listener_ >= 0) close(listener_);
  }
  // Takes the path from the same function the client's file names come from, so both sides agree
  // on it. The record's host must be set before the call. A failed ASSERT here leaves this helper
  // but does not stop the calling test.
  void listen_on(const QC_Connection &c, int32_t channel) {
    char path[108];
    ASSERT_EQ(QC_socket_path_for_channel(&c, channel, path, sizeof path), 1);
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // The queue lets a client's connect finish before accept is called, so one thread can play
    // both sides.
    ASSERT_EQ(listen(listener_, 4), 0);
  }
  ZQ_Temporary_Folder folder_{"qc_listen"};
  std::string dir_ = folder_.path();
  int listener_ = -1;
};

TEST_F(Listener_Test, ClientFindsTheOnlyListeningChannel) {
  Report_Capture reports(0);
  for (uint32_t kind : {1u, 2u}) {
    QC_Connection c;
    QC_connection_init(&c, kind);
    std::strcpy(c.host, (dir_ + "/srv").c_str());
    // One listener serves both kinds. Binding again to the same path would fail because the socket
    // file already exists.
    if (listener_ < 0) listen_on(c, 2);
    // Channels 0, 1 and 3 have no socket file in the fresh folder, so a connection proves that the
    // search got past them to channel 2.
    QC_connect_channels(&c, 0, 3);
    ASSERT_GE(c.socket, 0) << kind;
    ASSERT_NE(c.name, nullptr);
    EXPECT_STREQ(c.name, "NEV standard connection");
    int accepted = accept(listener_, nullptr, nullptr);
    ASSERT_GE(accepted, 0);

    // The record now talks to the listener's side.
    c.packet_type = 2;
    c.payload = reinterpret_cast<uint8_t *>(const_cast<char *>("ping"));
    c.length = 4;
    QC_write_packet(&c);
    QC_Connection server;
    QC_connection_init(&server, 1);
    server.socket = accepted;
    QC_read_packet(&server);
    EXPECT_EQ(server.length, 4);
    // The server record was given no buffer, so the read allocated the payload and the test has to
    // free it.
    std::free(server.payload);
    close(accepted);
    // The record is taken apart by hand, without QC_close_connection, so the test closes the
    // socket and frees the name itself.
    c.socket >= 0 ? (void)close(c.socket) : (void)0;
    std::free(c.name);
  }
}

TEST_F(Listener_Test, LocalTypeConnectsInTheSocketFolder) {
  // Points the socket folder at the temporary one, so that the "local" path used by both listener
  // and client lies inside it.
  QC_configure_socket_folder("/nonexistent-home", dir_.c_str());
  QC_Connection c;
  QC_connection_init(&c, 2);
  std::strcpy(c.host, "local");
  listen_on(c, 1);
  QC_connect(&c, 3);
  ASSERT_GE(c.socket, 0);
  QC_close_connection(&c);
  EXPECT_EQ(c.socket, -1);
}

TEST_F(Listener_Test, OnlyTheRecordsSettingMakesTheSocketNonblocking) {
  QC_configure_socket_folder("/nonexistent-home", dir_.c_str());
  // With and without a send time-out (the timed connect goes non-blocking
  // while it waits).
  for (int32_t send_timeout : {-1, 3}) {
    for (uint32_t nonblocking : {0u, 1u}) {
      QC_Connection c;
      QC_connection_init(&c, 2);
      std::strcpy(c.host, "local");
      // Both fields are set after the init call, because kind 2 would otherwise start with
      // nonblocking 1 and a send time-out of 5 seconds.
      c.nonblocking = nonblocking;
      c.send_timeout_seconds = send_timeout;
      if (listener_ < 0) listen_on(c, 1);
      QC_connect(&c, 3);
      ASSERT_GE(c.socket, 0);
      // Asks the system for the descriptor's real flags, since the record's field would not show a
      // mode left over from the timed connect.
      int flags = fcntl(c.socket, F_GETFL, 0);
      EXPECT_EQ((flags & O_NONBLOCK) != 0, nonblocking == 1) << send_timeout << " " << nonblocking;
      QC_close_connection(&c);
      // Takes the finished connection off the listener's queue so that leftovers do not build up
      // over the four rounds.
      int accepted = accept(listener_, nullptr, nullptr);
      if (accepted >= 0) close(accepted);
    }
  }
}

TEST(Connect, EmptyRangeFailsAtOnceWithTheRangeReport) {
  Report_Capture reports(1);
  QC_Connection c;
  QC_connection_init(&c, 1);
  std::strcpy(c.host, "/tmp/none");
  // The first channel is above the last, so there is nothing to try. The report is compared whole,
  // which means an extra message about a single channel would also fail the test.
  QC_connect_channels(&c, 5, 4);
  EXPECT_EQ(c.socket, -1);
  EXPECT_EQ(reports.text(),
            "NEV Client Error: Error connecting to NEV type server process for channels 5 through 4 "
            "inclusive.\n");
}

TEST(Connect, NobodyListeningLeavesNoSocket) {
  Report_Capture reports(1);
  QC_Connection c;
  QC_connection_init(&c, 2);
  std::strcpy(c.host, "/tmp/qc-nobody-listens-here");
  QC_connect_channels(&c, 0, 2);
  EXPECT_EQ(c.socket, -1);
  // The successful connect in the listener test sets a name; a failed one has to leave it null.
  EXPECT_EQ(c.name, nullptr);
  EXPECT_NE(reports.text().find("channels 0 through 2 inclusive."), std::string::npos);
}

TEST(Connect, ClosingSendsTheClosePacketOnlyOnPacketConnections) {
  // The packet close announces itself with a 20-byte header; the raw close
  // leaves the peer nothing but the end of the stream.
  for (bool raw : {false, true}) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    QC_Connection c;
    QC_connection_init(&c, 1);
    c.socket = pair[0];
    // A name is set so that the null check after closing shows the close cleared it.
    c.name = strdup("test connection");
    if (raw) QC_close_raw_connection(&c);
    else QC_close_connection(&c);
    EXPECT_EQ(c.socket, -1);
    EXPECT_EQ(c.name, nullptr);
    char buffer[64];
    ssize_t total = 0, got;
    while ((got = read(pair[1], buffer, sizeof buffer)) > 0) total += got;
    // The read loop ends at end of stream, so the total covers everything the close sent: 20 bytes
    // for the packet close, none for the raw one.
    EXPECT_EQ(total, raw ? ssize_t(0) : ssize_t(QC_PACKET_HEADER_SIZE)) << raw;
    close(pair[1]);
  }
}

}  // namespace

// A listener whose queue is full answers no new connection: a timed
// connect gives up after its send time-out (it is non-blocking while it
// waits) instead of waiting for the system's own time-out.
TEST(Timed_Connect, SilentAddressTimesOutAsConfigured) {
  // The address leaves the port at 0, so the system picks a free one, and getsockname reads it
  // back for the clients.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
  // Fill the accept queue; nobody accepts.
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so connect returns at once even when the queue is already full. The results
    // are ignored because some of these attempts are expected to stay pending.
    int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
    fillers.push_back(filler);
  }
  // Has to exist before the attempt starts on its own thread, or that thread's report could be
  // missed.
  Report_Capture reports(1);
  auto attempt = std::async(std::launch::async, [port = ntohs(address.sin_port)] {
    QC_Connection c;
    QC_connection_init(&c, QC_KIND_TIMED);
    std::strcpy(c.host, "127.0.0.1");
    c.ip_version = 1;
    // The port is converted to host order for the record. Channel 0 adds nothing to it, so the
    // attempt goes to the listener's own port.
    c.base_port = port;
    // Zero seconds plus 200,000 microseconds gives a limit of 0.2 seconds, which shows that the
    // microseconds count on their own.
    c.send_timeout_seconds = 0;
    c.send_timeout_microseconds = 200000;
    QC_connect_channels(&c, 0, 0);
    int32_t socket = c.socket;
    if (socket >= 0) QC_close_connection(&c);
    return socket;
  });
  // The bound only keeps a hang from blocking the run: a blocking connect
  // would wait for the system's minutes.
  ASSERT_EQ(attempt.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(attempt.get(), -1);
  EXPECT_NE(reports.text().find("Error connecting to NEV type server process for channels 0 through 0"),
            std::string::npos)
      << reports.text();
  for (int filler : fillers) close(filler);
  close(listener);
}

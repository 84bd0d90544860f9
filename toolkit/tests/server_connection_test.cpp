/*
 * Drives a page-view connection from the client's side and checks both what it sends and how it
 * takes the answers. File operations on a KOF_File pass through its file_service to the connection
 * and leave as HTTP requests, which a local server records and answers with the text given to
 * reply_with. The socket tests use a one-client peer thread instead. Type and host or socket
 * address are set before KOT_open_connection, and KOT_begin_session follows where requests are to
 * be sent. A failed transfer marks the connection, which then refuses file work until a new
 * session begins.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "toolkit/online/kot_http_transport.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/tests/support/kot_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/files/kof_compression.h"
#include "net/client/qc_connection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A connection to the test server (HTTP) serving the local root "/books/one"
// (root length 10), and a file object forwarding to it only.
struct Remote_Book {
  ZQ_Ref<KOT_Page_View_Server_Connection> connection{(new KOT_Page_View_Server_Connection)->KOF_init()};
  // Declared after the connection so that it is destroyed first; its file_service is set from a
  // plain pointer to that connection.
  ZQ_Ref<KOF_File> file{(new KOF_File)->KOF_init()};
  explicit Remote_Book(int port) {
    connection->set_KOT_connection_type(KOT_CONNECTION_HTTP);
    std::string host = "127.0.0.1:" + std::to_string(port);
    connection->get_KOT_host()->KOF_copy_characters_length(host.data(), uint32_t(host.size()));
    connection->get_KOT_user_name()->KOF_copy_c_string({"alice", 5});
    // The root and the slash after it are left out of the paths sent: "/books/one/a.txt" goes out
    // as "a.txt".
    connection->set_KOT_root_length(10);
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    connection->KOT_begin_session();
    file->file_service = connection.get();
  }
  void point_at(const char *path) { file->KOF_set_path_text(path); }
};

}  // namespace

// The first character of a reply gives existence, the second the type, and the rest the size in
// hexadecimal: "111a2" means present, type 1 and 0x1a2 = 418 bytes, and "130" means present, type
// 3, size 0. A reply of two characters is too short, so "11" and "13" count as absent although
// they begin with 1.
TEST(ServerConnection, RefreshRepliesGiveFileAttributes) {
  ZQP_Test_Http_Server server;
  Remote_Book book(server.port());
  book.point_at("/books/one/pages/p1.zqidefinition");
  struct Case {
    const char *reply;
    uint8_t exists;
    uint32_t type;
    uint64_t size;
  } cases[] = {{"111a2", 1, 1, 418}, {"000", 0, 0, 0}, {"11", 0, 0, 0}, {"13", 0, 0, 0}, {"130", 1, 3, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply_with(c.reply);
    // One file object serves all the rows, so the zeros expected after "111a2" also show that a
    // refresh clears the earlier attributes.
    book.file->KOF_refresh_attributes();
    EXPECT_EQ(book.file->get_KOF_exists(), c.exists);
    EXPECT_EQ(book.file->get_KOF_file_type(), c.type);
    EXPECT_EQ(book.file->get_KOF_size(), c.size);
  }
  std::string first = server.requests()[0];
  // The fields are matched as one unbroken run, so their order counts, as do the empty ones and
  // the slash escaped as %2F.
  EXPECT_NE(first.find("GET /zentrac.dru?dru_version=1&image_output_type=1010&image_maker=file&username=alice"
                       "&password=&token=&document_name=&operation=file&command=updatefromfilesystem"
                       "&path=pages%2Fp1.zqidefinition HTTP/1.1"),
            std::string::npos)
      << first;
}

TEST(ServerConnection, TheRootAndShorterPathsSendNothing) {
  ZQP_Test_Http_Server server;
  Remote_Book book(server.port());
  book.point_at("/books/one");  // exactly the root (10 characters)
  book.file->KOF_refresh_attributes();
  EXPECT_TRUE(book.file->get_KOF_exists());
  EXPECT_EQ(book.file->get_KOF_file_type(), 3u);
  EXPECT_EQ(book.file->KOF_create_directory(), 2u);
  EXPECT_FALSE(book.file->KOF_remove());
  // The destination lies below the root, so the refusal must come from the source path, which is
  // the root itself.
  ZQ_Ref<KOF_String> destination(owned("/books/one/x"));
  EXPECT_FALSE(book.file->KOF_copy_contents_to(destination.get()));
  EXPECT_FALSE(book.file->KOF_write_contents_length("abc", 3));
  // Checked last, so it covers every operation above: the answers for the root are made locally.
  EXPECT_TRUE(server.requests().empty());
}

TEST(ServerConnection, CopyRepliesCompareExactlyAndAFailedTransferStopsEverything) {
  ZQP_Test_Http_Server server;
  Remote_Book book(server.port());
  book.point_at("/books/one/a.txt");
  ZQ_Ref<KOF_String> destination(owned("/books/one/b.txt"));
  // The trailing newline alone turns this answer into a failure.
  server.reply_with("Pass\n");
  EXPECT_FALSE(book.file->KOF_copy_contents_to(destination.get()));
  server.reply_with("Pass");
  EXPECT_TRUE(book.file->KOF_copy_contents_to(destination.get()));
  // The space at the end of the pattern pins the end of to_path, since a space parts the address
  // from the HTTP version.
  EXPECT_NE(server.requests().back().find("&command=copy&path=a.txt&to_path=b.txt "), std::string::npos);
  EXPECT_TRUE(book.file->KOF_write_contents_length("abc", 3));

  // The server goes away: the send fails, and so does every later operation.
  size_t sent = server.requests().size();
  // The host text is taken up on opening, so it is the second KOT_open_connection that turns
  // requests away from the test server.
  book.connection->get_KOT_host()->KOF_copy_c_string({"127.0.0.1:9", 11});
  book.connection->KOT_open_connection();
  EXPECT_FALSE(book.file->KOF_write_contents_length("abc", 3));
  EXPECT_TRUE(book.connection->get_KOT_failed());
  EXPECT_FALSE(book.file->KOF_remove());
  EXPECT_EQ(server.requests().size(), sent);
  // A new session clears the failure mark even though the address still leads nowhere.
  book.connection->KOT_begin_session();
  EXPECT_FALSE(book.connection->get_KOT_failed());
}

// Only "Pass" begins a save of the book (and only then does its end send a
// commit); a refusal keeps the server's reason, and any other answer is a
// failed save too, never a save whose writes would go to the live book.
TEST(ServerConnection, OnlyAPassBeginsABookSave) {
  ZQP_Test_Http_Server server;
  Remote_Book book(server.port());
  struct Case {
    const char *reply;
    uint8_t begun;
    const char *reason;
  } cases[] = {{"Pass", 1, ""},
               {"Fail: No space left on device", 0, "No space left on device"},
               {"", 0, "The server did not begin the save."},
               {"Passed", 0, "The server did not begin the save."},
               {"<html>busy</html>", 0, "The server did not begin the save."}};
  // The rows share one connection, so a refused save must not stop the next attempt, and each
  // reason must replace the one before. "Passed" shows that the whole reply is compared, not just
  // its start.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply_with(c.reply);
    EXPECT_EQ(book.connection->KOT_begin_book_save(), c.begun);
    EXPECT_EQ(KOF_text(book.connection->get_KOT_failure_reason()), c.reason);
    // Counted after the begin request, so only what the end sends is added. Since begun is 1 or 0,
    // it doubles as the number of commits expected; without a save, ending still returns 1 but
    // sends nothing.
    const size_t sent = server.requests().size();
    server.reply_with("Pass");
    EXPECT_EQ(book.connection->KOT_end_book_save(1), 1);
    EXPECT_EQ(server.requests().size(), sent + c.begun);
  }
}

TEST(ServerConnection, OpeningRewritesTheAddressForTheHost) {
  ZQ_Ref<KOT_Page_View_Server_Connection> c((new KOT_Page_View_Server_Connection)->KOF_init());
  c->set_KOT_connection_type(KOT_CONNECTION_HTTPS);
  // The long host comes first so that any of its characters left behind by the rewrite would show
  // after the one-letter host.
  c->get_KOT_host()->KOF_copy_c_string({"a-much-longer-host.example", 26});
  c->KOT_open_connection();
  c->get_KOT_host()->KOF_copy_c_string({"h", 1});
  c->KOT_open_connection();
  // This cast is unchecked and relies on the HTTPS type having chosen this kind of request
  // builder; socket types use another.
  auto *builder = static_cast<KOT_Page_View_Server_Request *>(c->get_KOT_request_builder());
  EXPECT_EQ(KOF_text(builder->get_KOT_address()), "https://h/zentrac.dru");
  EXPECT_EQ(c->get_KOT_transport()->get_KOT_request(), builder);
}

TEST(ServerConnection, OpeningASocketTypeSetsTheAddressKindOfTheRecord) {
  struct Case {
    uint32_t type;
    const char *address;
  } cases[] = {{KOT_CONNECTION_SOCKET_IPV4, "127.0.0.1"}, {KOT_CONNECTION_SOCKET_IPV6, "::1"}};
  for (const Case &row : cases) {
    ZQ_Ref<KOT_Page_View_Server_Connection> c((new KOT_Page_View_Server_Connection)->KOF_init());
    c->set_KOT_connection_type(row.type);
    c->get_KOT_socket_address()->KOF_copy_c_string({row.address, uint32_t(std::strlen(row.address))});
    c->KOT_open_connection();
    EXPECT_EQ(c->socket_record.ip_address_type, row.type) << row.address;
    EXPECT_STREQ(c->socket_record.ip_address, row.address);
  }
}

namespace {

// A one-client Unix-domain page-view peer in a temporary folder, speaking
// the socket layer's packets: it takes one request packet and answers with
// the compressed reply, or closes without answering.
struct Socket_Peer {
  ZQ_Temporary_Folder folder{"socket_peer"};
  std::string address;  // the connection's socket address
  int listener = -1;
  std::string request;
  uint32_t request_type = 0;
  uint32_t reply_length = 0;  // bytes of the compressed reply
  // The thread fills request and request_type without a lock, so join it before reading them.
  // reply_length is set before the thread starts.
  std::thread thread;

  Socket_Peer(const std::string &reply, bool answers) {
    address = folder.path() + "/pages";
    QC_Socket_Connection probe{};
    QC_init_socket_connection(&probe, QC_KIND_TIMED);
    std::snprintf(probe.ip_address, sizeof probe.ip_address, "%s", address.c_str());
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // The name to bind is derived from the address by the socket library, for channel 0, rather
    // than being the address itself.
    EXPECT_TRUE(QC_socket_path_for_channel(&probe, 0, name.sun_path, sizeof name.sun_path));
    listener = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&name), sizeof name), 0);
    // Listening starts before the constructor returns, so a client can connect at once, even if
    // the thread has not reached accept.
    EXPECT_EQ(listen(listener, 1), 0);
    ZQ_Ref<KOF_String> plain(owned(reply));
    ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_init_with_capacity(64));
    KOF_compress_string_to_bytes(plain.get(), packed.get());
    // Copied into a string that the thread captures by value, because packed is gone once the
    // constructor returns.
    std::string bytes(reinterpret_cast<const char *>(packed->elements), packed->length);
    reply_length = packed->length;
    thread = std::thread([this, bytes, answers] {
      QC_Socket_Connection record{};
      QC_init_socket_connection(&record, QC_KIND_TIMED);
      record.socket = accept(listener, nullptr, nullptr);
      if (record.socket < 0) return;
      QC_receive_packet(&record);
      request_type = record.transfer_packet_type;
      if (record.transfer_content_bytes && record.transfer_content_bytes_length > 0)
        request.assign(reinterpret_cast<char *>(record.transfer_content_bytes),
                       size_t(record.transfer_content_bytes_length));
      if (record.transfer_does_own_content_bytes) std::free(record.transfer_content_bytes);
      record.transfer_content_bytes = nullptr;
      if (answers) {
        record.transfer_packet_type = QC_PACKET_REQUEST;
        record.transfer_content_bytes = reinterpret_cast<uint8_t *>(const_cast<char *>(bytes.data()));
        // The bytes belong to the lambda's own string, so the record must not claim them; the
        // pointer is cleared after sending, before the record receives again.
        record.transfer_does_own_content_bytes = 0;
        record.transfer_content_bytes_length = int32_t(bytes.size());
        QC_send_packet(&record);
        record.transfer_content_bytes = nullptr;
        QC_receive_packet(&record);  // the client's close packet, or its end
        if (record.transfer_does_own_content_bytes) std::free(record.transfer_content_bytes);
      }
      close(record.socket);
    });
  }
  ~Socket_Peer() {
    // Joined before the listener closes, because the thread accepts on it. The join is skipped
    // when the test has already done it.
    if (thread.joinable()) thread.join();
    if (listener >= 0) close(listener);
  }
};

ZQ_Ref<KOT_Page_View_Server_Connection> socket_connection(const std::string &address) {
  ZQ_Ref<KOT_Page_View_Server_Connection> c((new KOT_Page_View_Server_Connection)->KOF_init());
  c->set_KOT_connection_type(KOT_CONNECTION_SOCKET_IPV4);
  c->get_KOT_socket_address()->KOF_copy_characters_length(address.data(), uint32_t(address.size()));
  c->get_KOT_user_name()->KOF_copy_c_string({"alice", 5});
  c->KOT_open_connection();
  c->KOT_begin_session();
  return c;
}

}  // namespace

TEST(ServerConnection, ASocketExchangeSendsOnePacketAndCountsAttemptsAndBytes) {
  Socket_Peer peer("Pass", true);
  ZQ_Ref<KOT_Page_View_Server_Connection> c(socket_connection(peer.address));
  ASSERT_GE(c->socket_record.socket, 0);
  EXPECT_NE(dynamic_cast<KOT_Socket_Server_Request *>(c->get_KOT_request_builder()), nullptr);
  c->KOT_begin_monitoring(nullptr);
  EXPECT_EQ(c->socket_record.type, uint32_t(QC_KIND_TIMED_WITH_PROGRESS));
  EXPECT_EQ(c->socket_record.callback_object, c.get());
  KOT_Server_Request *request = c->KOT_new_request(KOT_REQUEST_QUERY);
  request->KOT_add_field_value({"command", 7}, {"ping", 4});
  request->KOT_end_body();
  // Taken before sending, to work out the exact byte count below: packet header plus payload.
  // Attempts have only a lower bound, since a stream may need several calls to move one packet.
  const uint32_t payload_length = request->get_KOT_payload()->length;
  ASSERT_TRUE(c->KOT_send_request());
  ZQ_Ref<KOF_String> reply(owned("old"));
  c->KOT_copy_reply_to_string(reply.get());
  EXPECT_EQ(KOF_text(reply.get()), "Pass");
  EXPECT_FALSE(c->get_KOT_failed());
  const QC_Socket_Connection &record = c->socket_record;
  EXPECT_GE(record.number_of_send_attempts, 1u);
  EXPECT_EQ(record.number_of_sent_bytes, uint32_t(QC_PACKET_HEADER_SIZE) + payload_length);
  EXPECT_GE(record.number_of_receive_attempts, 1u);
  EXPECT_EQ(record.number_of_received_bytes, uint32_t(QC_PACKET_HEADER_SIZE) + peer.reply_length);
  // Must come before the join: after replying, the peer waits in a second receive until the client
  // closes.
  c->KOT_end_session();
  EXPECT_LT(c->socket_record.socket, 0);
  peer.thread.join();
  EXPECT_EQ(peer.request_type, uint32_t(QC_PACKET_REQUEST_KEEP_OPEN));
  EXPECT_NE(peer.request.find("dru_version=1&image_maker=file&username=alice&password=&token=&command=ping"),
            std::string::npos)
      << peer.request;
  // Monitoring ends: the record is no longer polled.
  c->KOT_end_monitoring();
  EXPECT_EQ(c->socket_record.callback_function, nullptr);
}

TEST(ServerConnection, APeerThatClosesBeforeReplyingEndsTheExchangeWithAReport) {
  Socket_Peer peer("never sent", false);
  ZQ_Ref<KOT_Page_View_Server_Connection> c(socket_connection(peer.address));
  ASSERT_GE(c->socket_record.socket, 0);
  c->KOT_begin_monitoring(nullptr);
  KOT_Server_Request *request = c->KOT_new_request(KOT_REQUEST_QUERY);
  request->KOT_end_body();
  ASSERT_TRUE(c->KOT_send_request());
  // Waiting here makes sure the peer has closed before the client reads, so the read meets the end
  // of the stream every time.
  peer.thread.join();  // the peer has read the request and gone
  ZQ_Ref<KOF_String> reply(owned("kept"));
  std::string said = stderr_of([&] { c->KOT_copy_reply_to_string(reply.get()); });
  EXPECT_NE(said.find("Timeout reading header from socket"), std::string::npos) << said;
  EXPECT_TRUE(c->get_KOT_failed());
  EXPECT_EQ(c->socket_record.transfer_packet_type, uint32_t(QC_PACKET_FAILED_READ));
  EXPECT_EQ(KOF_text(reply.get()), "kept") << "nothing is copied from a failed transfer";
  // A failed connection refuses file work until a new session.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->file_service = c.get();
  c->set_KOF_kind(KOT_SERVICE_REMOTE);
  file->KOF_set_path_text("/x/y.txt");
  EXPECT_FALSE(file->KOF_remove());
  stderr_of([&] { c->KOT_end_session(); });  // the close packet finds the peer gone
}

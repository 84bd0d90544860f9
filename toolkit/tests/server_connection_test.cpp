#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "toolkit/online/kot_http_transport.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

namespace {

// A connection to the test server (HTTP) serving the local root "/books/one"
// (root length 10), and a file object forwarding to it only.
struct Remote_Book {
  ZQ_Ref<KOT_Page_View_Server_Connection> connection{(new KOT_Page_View_Server_Connection)->KOF_init()};
  ZQ_Ref<KOF_File> file{(new KOF_File)->KOF_init()};
  explicit Remote_Book(int port) {
    connection->set_KOT_connection_type(KOT_CONNECTION_HTTP);
    std::string host = "127.0.0.1:" + std::to_string(port);
    connection->get_KOT_host()->KOF_copy_characters_length(host.data(), uint32_t(host.size()));
    connection->get_KOT_user_name()->KOF_copy_c_string({"alice", 5});
    connection->set_KOT_root_length(10);
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    connection->KOT_begin_session();
    file->file_service = connection.get();
  }
  void point_at(const char *path) { file->KOF_set_path_text(path); }
};

}  // namespace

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
    book.file->KOF_refresh_attributes();
    EXPECT_EQ(book.file->get_KOF_exists(), c.exists);
    EXPECT_EQ(book.file->get_KOF_file_type(), c.type);
    EXPECT_EQ(book.file->get_KOF_size(), c.size);
  }
  std::string first = server.requests()[0];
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
  ZQ_Ref<KOF_String> destination(owned("/books/one/x"));
  EXPECT_FALSE(book.file->KOF_copy_contents_to(destination.get()));
  EXPECT_FALSE(book.file->KOF_write_contents_length("abc", 3));
  EXPECT_TRUE(server.requests().empty());
}

TEST(ServerConnection, CopyRepliesCompareExactlyAndAFailedTransferStopsEverything) {
  ZQP_Test_Http_Server server;
  Remote_Book book(server.port());
  book.point_at("/books/one/a.txt");
  ZQ_Ref<KOF_String> destination(owned("/books/one/b.txt"));
  server.reply_with("Pass\n");
  EXPECT_FALSE(book.file->KOF_copy_contents_to(destination.get()));
  server.reply_with("Pass");
  EXPECT_TRUE(book.file->KOF_copy_contents_to(destination.get()));
  EXPECT_NE(server.requests().back().find("&command=copy&path=a.txt&to_path=b.txt "), std::string::npos);
  EXPECT_TRUE(book.file->KOF_write_contents_length("abc", 3));

  // The server goes away: the send fails, and so does every later operation.
  size_t sent = server.requests().size();
  book.connection->get_KOT_host()->KOF_copy_c_string({"127.0.0.1:9", 11});
  book.connection->KOT_open_connection();
  EXPECT_FALSE(book.file->KOF_write_contents_length("abc", 3));
  EXPECT_TRUE(book.connection->get_KOT_failed());
  EXPECT_FALSE(book.file->KOF_remove());
  EXPECT_EQ(server.requests().size(), sent);
  book.connection->KOT_begin_session();
  EXPECT_FALSE(book.connection->get_KOT_failed());
}

TEST(ServerConnection, OpeningRewritesTheAddressForTheHost) {
  ZQ_Ref<KOT_Page_View_Server_Connection> c((new KOT_Page_View_Server_Connection)->KOF_init());
  c->set_KOT_connection_type(KOT_CONNECTION_HTTPS);
  c->get_KOT_host()->KOF_copy_c_string({"a-much-longer-host.example", 26});
  c->KOT_open_connection();
  c->get_KOT_host()->KOF_copy_c_string({"h", 1});
  c->KOT_open_connection();
  auto *builder = static_cast<KOT_Page_View_Server_Request *>(c->get_KOT_request_builder());
  EXPECT_EQ(KOF_text(builder->get_KOT_address()), "https://h/zentrac.dru");
  EXPECT_EQ(c->get_KOT_transport()->get_KOT_request(), builder);
}

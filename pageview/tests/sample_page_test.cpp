// The document maker serving the sample book through a real page-view
// server on a loopback port: page 1 as PNG, JPEG and SVG, each matching the
// stored reference, and names that would leave the deployment folder
// answered with the missing-book notice on the image.
#include "dru_test_support.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/view/kot_view_master.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/files/kof_file.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/documents/kot_document.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/images/zqp_images.h"
#include "platform/svg/zqp_svg.h"
#include "platform/text/zqp_fonts.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sample_page_test {

ZQP_Bitmap sample_page_bitmap(const std::string &bytes, ZQP_Image_Format format = ZQP_IMAGE_PNG) {
  ZQP_Bitmap bitmap;
  ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), format, &bitmap);
  return bitmap;
}

// Pixels whose channels differ by more than 64 where either is painted
// (every pixel when the sizes differ).
uint32_t sample_page_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

// Sends a direct request (with the header lines given, each ending in
// CR LF) on a fresh loopback connection and reads until the server closes
// it: the reply's head and body.
std::pair<std::string, std::string> sample_page_fetch(uint16_t port, const std::string &query,
                                                      const std::string &headers = "") {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  timeval timeout{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
    const std::string bytes = "GET /direct?" + query + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    char buffer[8192];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, size_t(got));
  }
  close(fd);
  size_t end = reply.find("\r\n\r\n");
  size_t skip = 4;
  if (end == std::string::npos) {
    end = reply.find("\n\n");
    skip = 2;
  }
  if (end == std::string::npos) return {reply, ""};
  return {reply.substr(0, end), reply.substr(end + skip)};
}

class Sample_Page : public ::testing::Test {
 protected:
  ZQ_Temporary_Folder home{"dru_sample_page"};
  int32_t saved_mode = KOT_run_mode();
  DRU_Page_View_Server *server = nullptr;
  uint16_t port = 0;

  void SetUp() override {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    KOT_set_run_mode(0);
    HK_Layer::HK_class_information();
    KOT_set_run_mode(2);
    const std::string deployment = home.path() + "/deployment";
    std::filesystem::create_directories(deployment);
    ZQ_Ref<KOF_String> book(KOF_new_string(deployment + "/sample.zqibook"));
    ZQ_Ref<KOF_String> folder(KOF_new_string(deployment));
    ::testing::internal::CaptureStderr();
    const uint8_t written = HK_write_sample_book(book.get());
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(written, 1);
    // The application's way: the default under its run root, no setting.
    DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(folder.get());

    server = (new DRU_Page_View_Server)->KOF_init();
    server->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
    std::random_device seed;
    server->set_NEV_base_port(20000 + seed() % 30000);
    server->set_NEV_channel_count(3);
    server->set_NEV_report_level(0);
    server->set_NEV_maximum_delegates(2);
    server->set_NEV_delegate_class(DRU_Page_View_Delegate::KOF_class_record());
    server->set_DRU_allows_graph_requests(1);
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->get_NEV_listening_socket() < 0 && !server->get_NEV_has_ended() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    if (server->get_NEV_listening_socket() < 0) GTEST_SKIP() << "no free loopback port";
    port = uint16_t(server->get_NEV_base_port() + server->get_NEV_channel());
  }
  void TearDown() override {
    if (server) {
      server->NEV_stop();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!server->get_NEV_has_ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      EXPECT_TRUE(server->get_NEV_has_ended());
      server->KOF_release();
    }
    DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(nullptr);
    KOT_set_run_mode(saved_mode);
  }
};

TEST_F(Sample_Page, PageOneComesAsTheReferencePngAndAsJpegAndSvg) {
  std::ifstream in(ZQ_SAMPLE_BOOK_REFERENCE, std::ios::binary);
  const ZQP_Bitmap reference =
      sample_page_bitmap(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  ASSERT_EQ(reference.width, HK_SAMPLE_PAGE_WIDTH);
  const uint32_t allowed = HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 100;

  auto [head, body] = sample_page_fetch(port, "1&d&document&1&612,792&sample");
  EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
  EXPECT_NE(head.find("Content-Type: image/png"), std::string::npos) << head;
  EXPECT_LT(sample_page_mismatches(sample_page_bitmap(body), reference), allowed);

  // The same page by "file_path", half the size: scaled, not cut.
  auto [half_head, half] = sample_page_fetch(
      port, "dru_version=1&image_maker=document&image_width=306&image_height=396&image_output_type=1&file_path=sample");
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZQP_image_read_size(reinterpret_cast<const uint8_t *>(half.data()), half.size(), ZQP_IMAGE_PNG, &width,
                                  &height))
      << half_head;
  EXPECT_EQ(width, 306u);
  EXPECT_EQ(height, 396u);

  // Other image types are the same page re-encoded.
  auto [jpeg_head, jpeg] = sample_page_fetch(port, "1&d&document&2&612,792&sample");
  EXPECT_NE(jpeg_head.find("Content-Type: image/jpeg"), std::string::npos) << jpeg_head;
  EXPECT_LT(sample_page_mismatches(sample_page_bitmap(jpeg, ZQP_IMAGE_JPEG), reference), allowed);

  auto [svg_head, svg] = sample_page_fetch(port, "1&d&document&1011&612,792&sample");
  EXPECT_NE(svg.find("<svg"), std::string::npos) << svg_head;
  ZQP_Bitmap from_svg;
  std::string error;
  ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(svg.data()), svg.size(), 72, &from_svg, &error))
      << error;
  EXPECT_LT(sample_page_mismatches(from_svg, reference), allowed);
}

TEST_F(Sample_Page, NamesLeavingTheFolderGetTheMissingNoticeNotTheBook) {
  // The folder's own book, reached from outside it, would be the sample.
  std::ifstream in(ZQ_SAMPLE_BOOK_REFERENCE, std::ios::binary);
  const ZQP_Bitmap reference =
      sample_page_bitmap(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  for (const char *name : {"/x", "~user1", "../x", "../deployment/sample"}) {
    SCOPED_TRACE(name);
    auto [head, body] = sample_page_fetch(port, std::string("1&d&document&1&612,792&") + name);
    EXPECT_EQ(head.rfind("HTTP/1.1 404 Not Found", 0), 0u) << head;
    const ZQP_Bitmap shown = sample_page_bitmap(body);
    ASSERT_EQ(shown.width, HK_SAMPLE_PAGE_WIDTH);
    EXPECT_GT(sample_page_mismatches(shown, reference), HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 10);
  }
}

// A book is drawn on the page it was saved on, or on the page a "page" key
// names; a page the book does not have is never made up as an empty one.
TEST_F(Sample_Page, TheSavedPageOrTheNamedPageIsDrawn) {
  std::ifstream in(ZQ_SAMPLE_BOOK_REFERENCE, std::ios::binary);
  const ZQP_Bitmap reference =
      sample_page_bitmap(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  // The sample with an empty second page, saved while showing it.
  const std::string deployment = home.path() + "/deployment";
  {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text((deployment + "/sample.zqibook").c_str());
    ::testing::internal::CaptureStderr();
    ZQ_Ref<KOT_Document> book(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, HK_DOCUMENT_TYPE_VIEW));
    ASSERT_NE(book.get(), nullptr);
    book->KOTN_page_at(2);
    book->KOTN_show_page(2);
    book->KOTN_mark_all_pages_changed(1);
    book->KOTN_mark_changed();
    ZQ_Ref<KOF_String> two(KOF_new_string(deployment + "/two.zqibook"));
    const uint8_t written = book->KOTN_write_document_to(two.get());
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(written);
  }
  // Over the server: page 1 where it is named or saved, another page
  // (the empty one, or the notice) elsewhere.
  const uint32_t pixels = HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT;
  const struct {
    const char *book_and_keys;
    bool page_one;
  } fetched[] = {{"sample", true}, {"two", false}, {"two&page=1", true}, {"two&page=2", false}, {"sample&page=2", false}};
  for (const auto &c : fetched) {
    SCOPED_TRACE(c.book_and_keys);
    auto [head, body] = sample_page_fetch(port, std::string("1&d&document&1&612,792&") + c.book_and_keys);
    // A page the book has is served; one it lacks is not found.
    const bool exists = std::string(c.book_and_keys) != "sample&page=2";
    EXPECT_EQ(head.rfind(exists ? "HTTP/1.1 200" : "HTTP/1.1 404 Not Found", 0), 0u) << head;
    const ZQP_Bitmap shown = sample_page_bitmap(body);
    ASSERT_EQ(shown.width, HK_SAMPLE_PAGE_WIDTH);
    if (c.page_one) EXPECT_LT(sample_page_mismatches(shown, reference), pixels / 100);
    else EXPECT_GT(sample_page_mismatches(shown, reference), pixels / 10);
  }
  // The maker itself: which page it draws, or the notice it gives.
  ZQ_Ref<NEV_Socket_Server> plain((new NEV_Socket_Server)->KOF_init());
  plain->set_NEV_report_level(0);
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->NEV_init_with_server(plain.get()));
  ZQ_Ref<DRU_Server_View_Host> host((new DRU_Server_View_Host)->KOF_init());
  request->set_DRU_view_host(host.get());
  const struct {
    const char *book_and_keys;
    uint32_t page;  // 0: the notice
    const char *console;
  } served[] = {
      {"two", 2, ""},         {"two&page=1", 1, ""}, {"sample&page=2", 0, "has no page 2!"},
      {"two&page=0", 0, "has no such page!"}, {"two&page=x", 0, "has no such page!"},
  };
  for (const auto &c : served) {
    SCOPED_TRACE(c.book_and_keys);
    ZQ_Ref<KOF_Bytes> payload(test_payload(std::string("1&d&document&1&612,792&") + c.book_and_keys));
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(payload.get());
    auto *maker = dynamic_cast<DRU_Document_Image_Maker *>(request->get_DRU_image_maker());
    ASSERT_NE(maker, nullptr);
    maker->DRU_read_request();
    maker->DRU_render();
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(maker->get_DRU_is_loaded(), c.page != 0);
    KOF_Widestring *notice = maker->get_DRU_error_page()->DRU_shown_text();
    if (c.page) {
      EXPECT_EQ(maker->get_DRU_shown_page(), c.page);
    } else {
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->KOF_utf8_value(), "The page does not exist.");
      EXPECT_NE(console.find(c.console), std::string::npos) << console;
    }
    maker->DRU_end_request();
  }
  request->set_DRU_view_host(nullptr);
}

// Where the lines of text of a drawn page land: each line, as it is about
// to be drawn, is drawn alone into a scratch page with a wide border round
// the page (so ink off the page is seen too), and the box of its ink is
// kept, in the page's pixels.
struct Text_Ink_Box {
  std::string text;
  int left, top, right, bottom;  // inked pixels: [left, right) x [top, bottom)
};

struct Text_Ink_Boxes {
  std::vector<Text_Ink_Box> boxes;
  static void observe(void *info, cairo_t *context, const ZQP_Font *font, const std::string &utf8, bool glyph_runs) {
    cairo_surface_t *target = cairo_get_target(context);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    constexpr int border = 256;
    const int scratch_width = width + 2 * border, scratch_height = height + 2 * border;
    cairo_surface_t *alone = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scratch_width, scratch_height);
    cairo_t *scratch = cairo_create(alone);
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    matrix.x0 += border;
    matrix.y0 += border;
    cairo_set_matrix(scratch, &matrix);
    cairo_set_source_rgb(scratch, 0, 0, 0);
    ZQP_font_draw_line(scratch, font, utf8, glyph_runs);
    cairo_destroy(scratch);
    cairo_surface_flush(alone);
    const unsigned char *pixels = cairo_image_surface_get_data(alone);
    const int stride = cairo_image_surface_get_stride(alone);
    Text_Ink_Box box{utf8, 1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int y = 0; y < scratch_height; ++y) {
      const uint32_t *row = reinterpret_cast<const uint32_t *>(pixels + y * stride);
      for (int x = 0; x < scratch_width; ++x)
        if ((row[x] >> 24) > 96) {
          box.left = std::min(box.left, x - border);
          box.top = std::min(box.top, y - border);
          box.right = std::max(box.right, x - border + 1);
          box.bottom = std::max(box.bottom, y - border + 1);
        }
    }
    cairo_surface_destroy(alone);
    if (box.right > box.left) static_cast<Text_Ink_Boxes *>(info)->boxes.push_back(box);
  }
};

// A page asked for at proportions other than its own is stretched whole:
// its text with it, so that no two lines of text run into each other and
// none leaves the page, whatever the size.
TEST_F(Sample_Page, TextKeepsItsShapeAtSizesOfOtherProportions) {
  for (const char *name : {"Sample.zqibook", "sample_graph.zqibook"}) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text((std::string(ZQ_SAMPLE_BOOKS_FOLDER) + "/" + name).c_str());
    ::testing::internal::CaptureStderr();
    ZQ_Ref<KOT_Document> book(
        KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, HK_DOCUMENT_TYPE_VIEW));
    ::testing::internal::GetCapturedStderr();
    auto *document = dynamic_cast<HK_Graphic_Document *>(book.get());
    ASSERT_NE(document, nullptr) << name;
    for (const auto &[width, height] : {std::pair{612u, 792u}, std::pair{800u, 300u}, std::pair{300u, 800u}}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(width) + "x" + std::to_string(height));
      Text_Ink_Boxes seen;
      ZQP_set_text_line_observer(&Text_Ink_Boxes::observe, &seen);
      ZQP_Bitmap pixels;
      const uint8_t drawn = HK_draw_document_page_pixels(document, 1, width, height, &pixels);
      ZQP_set_text_line_observer(nullptr, nullptr);
      ASSERT_EQ(drawn, 1);
      ASSERT_GE(seen.boxes.size(), 2u);
      for (size_t i = 0; i < seen.boxes.size(); ++i) {
        const Text_Ink_Box &a = seen.boxes[i];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= int(width) && a.bottom <= int(height))
            << "\"" << a.text << "\" leaves the page: " << a.left << "," << a.top << " " << a.right << "," << a.bottom;
        for (size_t j = i + 1; j < seen.boxes.size(); ++j) {
          const Text_Ink_Box &b = seen.boxes[j];
          const int across = std::min(a.right, b.right) - std::max(a.left, b.left);
          const int down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
          EXPECT_FALSE(across > 0 && down > 0)
              << "\"" << a.text << "\" (" << a.left << "," << a.top << " " << a.right << "," << a.bottom << ") and \""
              << b.text << "\" (" << b.left << "," << b.top << " " << b.right << "," << b.bottom << ")";
        }
      }
    }
  }
}

TEST_F(Sample_Page, TheBookIsReadOnceAndAgainOnlyWhenItsFilesChange) {
  DRU_Document_Book_Image_Maker::DRU_forget_kept_books();
  std::ifstream in(ZQ_SAMPLE_BOOK_REFERENCE, std::ios::binary);
  const ZQP_Bitmap reference =
      sample_page_bitmap(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  const uint32_t pixels = HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT;
  const uint64_t reads = DRU_Document_Book_Image_Maker::DRU_book_read_count();
  for (int round = 0; round < 3; ++round) {
    auto [head, body] = sample_page_fetch(port, "1&d&document&1&612,792&sample");
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_LT(sample_page_mismatches(sample_page_bitmap(body), reference), pixels / 100);
  }
  EXPECT_EQ(DRU_Document_Book_Image_Maker::DRU_book_read_count() - reads, 1u) << "kept between requests";
  // The book changes on disk (saved again showing an empty second page):
  // read again, and the change is served.
  const std::string path = home.path() + "/deployment/sample.zqibook";
  {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    ::testing::internal::CaptureStderr();
    ZQ_Ref<KOT_Document> book(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, HK_DOCUMENT_TYPE_VIEW));
    ASSERT_NE(book.get(), nullptr);
    book->KOTN_page_at(2);
    book->KOTN_show_page(2);
    book->KOTN_mark_all_pages_changed(1);
    book->KOTN_mark_changed();
    const std::string staged = home.path() + "/staged.zqibook";
    ZQ_Ref<KOF_String> target(KOF_new_string(staged));
    const uint8_t written = book->KOTN_write_document_to(target.get());
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(written);
    std::filesystem::remove_all(path);
    std::filesystem::rename(staged, path);
  }
  auto [head, body] = sample_page_fetch(port, "1&d&document&1&612,792&sample");
  EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
  EXPECT_GT(sample_page_mismatches(sample_page_bitmap(body), reference), pixels / 10) << "the saved page changed";
  EXPECT_EQ(DRU_Document_Book_Image_Maker::DRU_book_read_count() - reads, 2u);
  DRU_Document_Book_Image_Maker::DRU_forget_kept_books();
}

// The SVG (deflated and plain), view-master and definition outputs of the
// error maker and of the document maker (and the error maker's PDF): each a body of its kind with its
// content type, never an empty 204 reply or a need-to-overload report.
TEST_F(Sample_Page, SvgDocumentAndDefinitionOutputsOfTheErrorAndDocumentMakers) {
  const struct {
    const char *query;
    const char *content_type;  // nil: none declared
    const char *kind;          // "svg", "deflated svg", "document", "definition"
  } cases[] = {
      {"1&d&document&1011&612,792&sample", nullptr, "svg"},
      {"1&d&document&1006&612,792&sample", "image/svg+xml", "deflated svg"},
      {"1&d&document&999997&612,792&sample", nullptr, "document"},
      {"1&d&document&999998&612,792&sample", "application/zqidefinition", "definition"},
      {"1&d&error&1011&300,200", nullptr, "svg"},
      {"1&d&error&1006&300,200", "image/svg+xml", "deflated svg"},
      {"1&d&error&999997&300,200", nullptr, "document"},
      {"1&d&error&999998&300,200", "application/zqidefinition", "definition"},
      {"1&d&error&1005&300,200", "application/pdf", "pdf"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The deflated SVG is asked for by a client that takes deflate.
    const bool deflated = std::string(c.kind) == "deflated svg";
    auto [head, body] = sample_page_fetch(port, c.query, deflated ? "Accept-Encoding: deflate\r\n" : "");
    const std::string printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Need to overload"), std::string::npos) << printed;
    EXPECT_EQ(head.find("Content-Encoding: deflate") != std::string::npos, deflated) << head;
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    ASSERT_FALSE(body.empty());
    if (c.content_type) {
      EXPECT_NE(head.find(std::string("Content-Type: ") + c.content_type), std::string::npos) << head;
    }
    ZQ_Ref<KOF_String> raw(KOF_new_string(body));
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    const std::string kind = c.kind;
    if (kind == "deflated svg" || kind == "document") {
      ASSERT_GE(KOF_decompress_string_to_string(raw.get(), 0, text.get()), 0);
    } else {
      text->KOF_copy_contents_of(raw.get());
    }
    const std::string out = KOF_text(text.get());
    if (kind == "pdf") {
      EXPECT_EQ(out.rfind("%PDF", 0), 0u);
      continue;
    }
    if (kind == "svg" || kind == "deflated svg") {
      EXPECT_NE(out.find("<svg"), std::string::npos) << out.substr(0, 200);
      ZQP_Bitmap shown;
      std::string error;
      EXPECT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(out.data()), out.size(), 72, &shown, &error))
          << error;
      continue;
    }
    // The archives read back: a view master, or a list of graphics.
    KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
    options.does_decode_class = 1;
    ZQ_Ref<KOT_Binary_Dictionary_Coder> reader(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ZQ_Ref<ZQ_Root> read(reader->KOT_decode_root_object_from_string(nullptr, text.get()));
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(read.get(), nullptr);
    if (kind == "document") {
      EXPECT_NE(dynamic_cast<KOT_View_Master *>(read.get()), nullptr) << read->get_KOF_class()->name;
    } else {
      auto *list = dynamic_cast<HK_Graphic_List *>(read.get());
      ASSERT_NE(list, nullptr) << read->get_KOF_class()->name;
      EXPECT_GT(list->get_HK_graphic_count(), 0u);
      // A list read on its own does not own its graphics: the reader lets them go.
      list->HK_release_all_graphics();
    }
  }
}

}  // namespace sample_page_test

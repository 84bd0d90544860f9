// The real program serving books whose folders hold what a book never
// holds: a FIFO (opening it would wait for a writer), or a page folder that
// links out of the book. Such a book is refused with its error page and a
// line on the console, at once, and never while other book requests wait:
// more such requests than the server has render workers, sent together,
// leave every request for a sound book served. A book of large placed
// pictures is drawn from copies at the size its pictures are drawn at, so
// rendering it keeps the program small.
#include "zentrac_test_support.h"

#include "engine/tests/support/hk_picture_book_test_support.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_book_files_test {

namespace fs = std::filesystem;

// A direct request and all that came back until the server closed (at most
// `seconds`).
std::string book_fetch(uint16_t port, const std::string &query, int seconds = 60) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string();
  timeval wait{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
    const std::string request = "GET /direct?" + query + " HTTP/1.1\r\nHost: x\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[65536];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, size_t(got));
  }
  close(fd);
  return reply;
}

// Where the PNG a reply carries starts (its signature), npos when none.
size_t book_png_at(const std::string &reply) { return reply.find("\x89PNG\r\n\x1a\n"); }

// The size of the PNG a reply carries (0 x 0 when none).
std::pair<uint32_t, uint32_t> book_png_size(const std::string &reply) {
  const size_t body = book_png_at(reply);
  uint32_t width = 0, height = 0;
  if (body != std::string::npos)
    ZQP_image_read_size(reinterpret_cast<const uint8_t *>(reply.data() + body), reply.size() - body, ZQP_IMAGE_PNG,
                        &width, &height);
  return {width, height};
}

TEST(Zentrac_Book_Files, ABookHoldingAFifoOrALinkOutIsRefusedWhileOtherBooksAreServed) {
  ZQ_Temporary_Folder home{"zentrac_book_files"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "reader", .password = "Reader-pass1"});
  const fs::path deployment = data / "Quorvel" / "Library" / "WebServer" / "Documents";
  fs::create_directories(deployment);
  const fs::path sample = fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "Sample.zqibook";
  fs::copy(sample, deployment / "sound.zqibook", fs::copy_options::recursive);
  fs::copy(sample, deployment / "fifo.zqibook", fs::copy_options::recursive);
  // The page's own record, which reading the book opens, is a FIFO.
  fs::remove(deployment / "fifo.zqibook" / "page1.page" / "page.zqidefinition");
  ASSERT_EQ(mkfifo((deployment / "fifo.zqibook" / "page1.page" / "page.zqidefinition").c_str(), 0600), 0);
  fs::copy(sample, deployment / "linked.zqibook", fs::copy_options::recursive);
  const fs::path outside = fs::path(home.path()) / "outside";
  fs::create_directories(outside);
  fs::rename(deployment / "linked.zqibook" / "page1.page", outside / "page1.page");
  fs::create_directory_symlink(outside / "page1.page", deployment / "linked.zqibook" / "page1.page");
  // Two render workers: the refused books, asked for four times as often,
  // would hold every worker if reading them waited.
  {
    std::ofstream defaults(config / "Quorvel" / "Zentrac.defaults");
    defaults << "# Quorvel defaults 1\n"
             << "i DRU_render_workers 2\n";
  }

  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  // The port the program says it serves on (the picked one may have been
  // taken by another program in the meantime).
  const uint16_t port = zentrac_wait_serving(pid, log);
  const std::string sound = "1&d&document&1&306,396&sound";
  std::vector<std::string> refused_replies(8), sound_replies(4);
  if (port && zentrac_wait([&] { return book_fetch(port, sound, 5).rfind("HTTP/1.1 200", 0) == 0; }, 60)) {
    std::vector<std::thread> clients;
    for (size_t i = 0; i < refused_replies.size(); ++i)
      clients.emplace_back([&, i] {
        refused_replies[i] = book_fetch(port, std::string("1&d&document&1&306,396&") + (i % 2 ? "linked" : "fifo"));
      });
    for (auto &client : clients) client.join();
    clients.clear();
    for (size_t i = 0; i < sound_replies.size(); ++i)
      clients.emplace_back([&, i] { sound_replies[i] = book_fetch(port, sound); });
    for (auto &client : clients) client.join();
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  ASSERT_FALSE(sound_replies[0].empty()) << "the program did not serve: " << stopped.output;

  for (const std::string &reply : sound_replies) {
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply.substr(0, 200);
    EXPECT_EQ(book_png_size(reply), std::make_pair(306u, 396u)) << reply.substr(0, 200);
  }
  // A refused book answers (it never waits on the FIFO), with the error
  // page in the size asked for, not the book's page.
  const size_t sound_body = book_png_at(sound_replies[0]);
  for (const std::string &reply : refused_replies) {
    EXPECT_EQ(reply.rfind("HTTP/1.1 ", 0), 0u) << reply.substr(0, 200);
    const size_t body = book_png_at(reply);
    ASSERT_NE(body, std::string::npos) << reply.substr(0, 200);
    EXPECT_NE(reply.substr(body), sound_replies[0].substr(sound_body)) << "the refused book's page was drawn";
  }
  EXPECT_NE(stopped.output.find("fifo.zqibook is refused: page1.page/page.zqidefinition: not a regular file"),
            std::string::npos)
      << stopped.output;
  EXPECT_NE(stopped.output.find("linked.zqibook is refused: page1.page: link leads outside the folder"),
            std::string::npos)
      << stopped.output;
  EXPECT_EQ(stopped.output.find("sound.zqibook is refused"), std::string::npos) << stopped.output;
}

// Under a sanitizer the allocator keeps freed memory on purpose: resident
// sizes say nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool book_measures_memory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool book_measures_memory = false;
#else
constexpr bool book_measures_memory = true;
#endif
#else
constexpr bool book_measures_memory = true;
#endif

// The program's resident memory in MiB from its status file ("VmHWM:", the
// most it has been, or "VmRSS:").
double book_resident_mib(pid_t pid, const std::string &field = "VmHWM:") {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024;
  return 0;
}

// Six 4096 x 4096 pictures placed on a book's page (64 MiB of whole pixels
// each) are drawn at the pixels they cover: renders of the
// page at three sizes, each twice, leave the program's peak within less
// than one whole picture above what it had after a small page, and every
// render shows the pictures.
TEST(Zentrac_Book_Files, ABookOfLargePicturesIsDrawnWithoutTheirWholePixels) {
  ZQ_Temporary_Folder home{"zentrac_picture_book"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "reader", .password = "Reader-pass1"});
  const fs::path deployment = data / "Quorvel" / "Library" / "WebServer" / "Documents";
  fs::create_directories(deployment);
  fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "Sample.zqibook", deployment / "sound.zqibook",
           fs::copy_options::recursive);
  ::testing::internal::CaptureStderr();
  const bool written =
      hk_test_write_six_picture_book(fs::path(home.path()) / "scratch.zqibook", deployment / "pictures.zqibook");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(written);

  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  const uint16_t port = zentrac_wait_serving(pid, log);
  double idle = 0, after = 0;
  std::vector<std::string> replies;
  const char *sizes[] = {"792,1024", "790,1020", "612,792", "792,1024", "1200,1552", "1204,1556"};
  if (port && zentrac_wait([&] { return book_fetch(port, "1&d&document&1&306,396&sound", 5).rfind("HTTP/1.1 200", 0) == 0; }, 60)) {
    idle = book_resident_mib(pid);
    for (const char *size : sizes) replies.push_back(book_fetch(port, std::string("1&d&document&1&") + size + "&pictures"));
    after = book_resident_mib(pid);
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  ASSERT_EQ(replies.size(), std::size(sizes)) << "the program did not serve: " << stopped.output;
  for (size_t i = 0; i < replies.size(); ++i) {
    const std::string &reply = replies[i];
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << sizes[i] << ": " << reply.substr(0, 200);
    uint32_t width = 0, height = 0;
    std::sscanf(sizes[i], "%u,%u", &width, &height);
    EXPECT_EQ(book_png_size(reply), std::make_pair(width, height)) << sizes[i];
    // Across the first picture's box, (60, 80) to (260, 230) in page
    // units, its gradient's green rises from left to right.
    const size_t body = book_png_at(reply);
    if (body == std::string::npos) continue;
    const ZQP_Bitmap page = zentrac_bitmap_of(reply.substr(body));
    if (page.width != width) continue;
    auto green = [&](double x, double y) {
      const size_t px = size_t(x * width / 612), py = size_t((792 - y) * height / 792);
      return page.pixels[(py * page.width + px) * 4 + 1];
    };
    EXPECT_LT(green(80, 150), 60) << sizes[i];
    EXPECT_GT(green(240, 150), 190) << sizes[i];
  }
  std::printf("resident at most %.0f MiB after a small page, %.0f MiB after the picture book's renders\n", idle,
              after);
  if (book_measures_memory) { EXPECT_LT(after - idle, 48.0); }
}

}  // namespace zentrac_book_files_test

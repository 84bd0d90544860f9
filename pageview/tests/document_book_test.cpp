// The document-book makers name their book inside their folder: by
// "file_path" or by the positional components after the maker, never
// outside it ("/", "~", ".." and links that lead out are a missing book).
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "engine/kinds/hk_label.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "net/server/nev_socket_server.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"

#include "toolkit/online/kot_online_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

namespace document_book_test {

struct Book_Test : ::testing::Test {
  ZQ_Temporary_Folder root{"dru_books"};
  ZQ_Temporary_Folder outside{"dru_outside"};
  ZQ_Ref<NEV_Socket_Server> server{(new NEV_Socket_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->NEV_init_with_server(server.get())};
  ZQ_Ref<DRU_Server_View_Host> host{(new DRU_Server_View_Host)->KOF_init()};

  void SetUp() override {
    server->set_NEV_report_level(0);
    request->set_DRU_view_host(host.get());
    std::filesystem::create_directories(root.path() + "/reports");
    std::ofstream(root.path() + "/reports/q1.zqibook") << "book";
    std::ofstream(outside.path() + "/a.zqibook") << "book";
    std::filesystem::create_directory_symlink(outside.path(), root.path() + "/link");
  }
  void TearDown() override { request->set_DRU_view_host(nullptr); }
  // Parses and renders; the maker (the request's).
  DRU_Document_Image_Maker *serve(const std::string &payload) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(payload));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    auto *maker = dynamic_cast<DRU_Document_Image_Maker *>(request->get_DRU_image_maker());
    if (maker) {
      ZQ_Ref<KOF_String> folder(KOF_new_string(root.path()));
      maker->set_DRU_deployment_folder(folder.get());
      maker->DRU_read_request();
      maker->DRU_render();
    }
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return maker;
  }
  static std::string failure_of(DRU_Image_Maker *maker) {
    KOF_Widestring *text = maker->get_DRU_error_page()->DRU_shown_text();
    return text ? text->KOF_utf8_value() : std::string();
  }
  std::string console;
};

TEST_F(Book_Test, TheBookNamedStaysInsideTheDeploymentFolder) {
  struct Case {
    const char *payload;
    const char *relative_path;  // "" when no book is named
    const char *failure;
  };
  const char *unreadable = "The document can not be read.", *missing = "The document does not exist.";
  const Case cases[] = {
      {"1&d&document&1&200,100&reports&q1", "/reports/q1.zqibook", unreadable},
      {"dru_version=1&image_maker=document&image_width=50&image_height=50&image_output_type=1&file_path=reports/q1",
       "/reports/q1.zqibook", unreadable},
      {"1&d&document&1&200,100&reports&absent", "/reports/absent.zqibook", missing},
      {"1&d&document&1&200,100&/x", "", missing},
      {"1&d&document&1&200,100&~user1", "", missing},
      {"1&d&document&1&200,100&../x", "", missing},
      {"1&d&document&1&200,100&reports/../../x", "", missing},
      {"1&d&document&1&200,100&link&a", "", missing},
      {"dru_version=1&image_maker=document&image_width=50&image_height=50&image_output_type=1&file_path=/etc/passwd",
       "", missing},
  };
  // A support address set: the request line names it above the failure.
  ZQ_Ref<KOF_String> support(KOF_new_string("help@zentrac-test.example"));
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, support.get());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.payload);
    DRU_Document_Image_Maker *maker = serve(c.payload);
    ASSERT_NE(maker, nullptr);
    const std::string expected = *c.relative_path ? root.path() + c.relative_path : std::string();
    EXPECT_EQ(KOF_text(maker->get_DRU_document_path()), expected);
    EXPECT_EQ(failure_of(maker), c.failure);
    EXPECT_FALSE(maker->get_DRU_is_loaded());
    // The reply is still an image: a plain view is shown.
    EXPECT_NE(maker->get_DRU_view(), nullptr);
    EXPECT_NE(host->get_DRU_shown_view(), nullptr);
    if (std::string(c.failure) == missing) {
      EXPECT_NE(console.find(" does not exist!\n"), std::string::npos) << console;
    }
    // The failure is drawn on the image under the request line, from the
    // top of the page down, each line inside the page's width.
    DRU_Error_Report_Page *page = maker->get_DRU_error_page();
    auto *message = page->get_DRU_message_label() ? dynamic_cast<HK_Label_Source *>(page->get_DRU_message_label()->source_part) : nullptr;
    auto *line = page->get_DRU_request_label() ? dynamic_cast<HK_Label_Source *>(page->get_DRU_request_label()->source_part) : nullptr;
    ASSERT_NE(message, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->get_HK_text()->KOF_utf8_value().rfind("Please", 0), 0u);
    EXPECT_EQ(std::string(c.failure).rfind(message->get_HK_text()->KOF_utf8_value(), 0), 0u);
    std::vector<std::pair<double, std::string>> rows;
    std::vector<KOT_Graphic_Master *> labels = {page->get_DRU_request_label(), page->get_DRU_message_label()};
    for (uint32_t i = 0; i < page->DRU_more_label_count(); ++i) labels.push_back(page->DRU_more_label_at_index(i));
    for (KOT_Graphic_Master *label : labels) {
      auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
      ASSERT_NE(source, nullptr);
      const KOT_Rectangle frame = source->get_HK_shape_rect();
      EXPECT_GE(frame.minimum.x, 0);
      EXPECT_LE(frame.maximum.x, maker->get_DRU_image_width());
      rows.emplace_back(-frame.maximum.y, source->get_HK_text()->KOF_utf8_value());
    }
    std::sort(rows.begin(), rows.end());
    // Read top down, the lines hold the request line and the failure (a
    // page too narrow for a word breaks it: blanks do not count).
    auto letters = [](const std::string &text) {
      std::string kept;
      for (char ch : text)
        if (ch != ' ') kept += ch;
      return kept;
    };
    std::string shown;
    for (const auto &row : rows) shown += row.second;
    ZQ_Ref<KOF_String> request_line(DRU_Error_Report_Page::DRU_new_request_line());
    EXPECT_EQ(letters(shown), letters(KOF_text(request_line.get()) + c.failure));
    maker->DRU_end_request();
  }
  // None set: no request line, the failure alone from the top.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  DRU_Document_Image_Maker *maker = serve("1&d&document&1&200,100&reports&absent");
  ASSERT_NE(maker, nullptr);
  DRU_Error_Report_Page *page = maker->get_DRU_error_page();
  EXPECT_EQ(page->get_DRU_request_label(), nullptr);
  ASSERT_NE(page->get_DRU_message_label(), nullptr);
  auto *message = dynamic_cast<HK_Label_Source *>(page->get_DRU_message_label()->source_part);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_HK_text()->KOF_utf8_value(), missing);
  EXPECT_GT(message->get_HK_shape_rect().maximum.y, maker->get_DRU_image_height() - 20);
  maker->DRU_end_request();
}

// Books the program opened are served by their file name; a name another
// open book holds gets a number, and a name comes free when its book is
// no longer served.
TEST(Open_Books, AreNamedByTheirFileNameAndToldApartByNumber) {
  struct Step {
    const char *path;
    bool stop;          // stop serving the path instead
    const char *name;   // the name answered; nullptr: none
  };
  const Step steps[] = {
      {"/a/report.zqibook", false, "report"},
      {"/b/report.zqibook", false, "report-2"},
      {"/a/report.zqibook", false, "report"},   // the same book keeps its name
      {"/c/report.zqibook/", false, "report-3"},
      {"/c/notes", false, "notes"},             // no extension to take off
      {"relative/x.zqibook", false, nullptr},   // not an absolute path
      {"/", false, nullptr},
      {"", false, nullptr},
      {"/a/report.zqibook", true, nullptr},
      {"/d/report.zqibook", false, "report"},   // the freed name is taken again
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.path);
    ZQ_Ref<KOF_String> path(KOF_new_string(step.path));
    if (step.stop) {
      DRU_Document_Image_Maker::DRU_stop_serving_open_book(path.get());
      continue;
    }
    ZQ_Ref<KOF_String> name(DRU_Document_Image_Maker::DRU_serve_open_book(path.get()));
    ASSERT_EQ(name.get() != nullptr, step.name != nullptr);
    if (step.name) {
      EXPECT_EQ(KOF_text(name.get()), step.name);
    }
  }
  const struct {
    const char *name, *path;  // nullptr: no book is served by the name
  } served[] = {{"report", "/d/report.zqibook"}, {"report-2", "/b/report.zqibook"},
                {"report-3", "/c/report.zqibook"}, {"notes", "/c/notes"}, {"x", nullptr}, {"", nullptr}};
  for (const auto &c : served) {
    SCOPED_TRACE(c.name);
    ZQ_Ref<KOF_String> name(KOF_new_string(c.name));
    ZQ_Ref<KOF_String> path(DRU_Document_Image_Maker::DRU_new_open_book_path_named(name.get()));
    ASSERT_EQ(path.get() != nullptr, c.path != nullptr);
    if (c.path) {
      EXPECT_EQ(KOF_text(path.get()), c.path);
    }
  }
  for (const char *path : {"/b/report.zqibook", "/c/report.zqibook", "/c/notes", "/d/report.zqibook"}) {
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    DRU_Document_Image_Maker::DRU_stop_serving_open_book(text.get());
  }
}

TEST_F(Book_Test, BooksKeepSmallSidesAndADaysExpiration) {
  DRU_Document_Image_Maker *maker = serve(
      "dru_version=1&image_maker=document&image_width=50&image_height=50&image_output_type=1&image_expiration=5");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(maker->get_DRU_image_width(), 50.f);
  EXPECT_EQ(maker->get_DRU_image_height(), 50.f);
  EXPECT_EQ(maker->get_DRU_reply_expiration(), DRU_DOCUMENT_EXPIRATION);
  maker->set_DRU_image_width_height(3, 20000);
  EXPECT_EQ(maker->get_DRU_image_width(), 10.f);
  EXPECT_EQ(maker->get_DRU_image_height(), 10000.f);
  maker->DRU_end_request();
}

TEST_F(Book_Test, TheDevelopmentFolderIsTriedOnceWhenASettingNamesIt) {
  DRU_Document_Image_Maker *maker = serve("1&d&document&1&200,100&a");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(console.find("trying development configuration"), std::string::npos) << "none by default";
  maker->DRU_end_request();

  // With a development folder: a second try there (the outside folder holds a.zqibook).
  ZQ_Ref<KOF_String> folder(KOF_new_string(outside.path()));
  maker->set_DRU_development_folder(folder.get());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  maker->DRU_read_request();
  maker->DRU_render();
  console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("Not a deployment configuration, trying development configuration.\n"), std::string::npos);
  EXPECT_EQ(KOF_text(maker->get_DRU_document_path()), outside.path() + "/a.zqibook");
  EXPECT_EQ(failure_of(maker), "The document can not be read.");
  maker->DRU_end_request();
}

}  // namespace document_book_test

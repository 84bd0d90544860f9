// The installation data the build made, against a record encoded afresh.
#include "app/ex_installation_data.h"
#include "app/ex_zentrac_app.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace installation_data_test {

// The file's text without the line that stamps the writing time.
std::string install_data_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream kept;
  std::string line;
  while (std::getline(in, line))
    if (line.find("notice_date") == std::string::npos) kept << line << '\n';
  return kept.str();
}

TEST(Installation_Data, BuiltServerPreferencesMatchAFreshEncoding) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  const std::string fresh = folder.path() + "/server.zqidefinition";
  ASSERT_TRUE(EX_write_default_server_preferences(fresh));
  EXPECT_EQ(install_data_text(fresh), install_data_text(ZENTRAC_DEFAULT_SERVER_PREFERENCES));

  ZQ_Ref<KOT_Server_Preferences> read(EX_read_server_preferences(ZENTRAC_DEFAULT_SERVER_PREFERENCES));
  ASSERT_NE(nullptr, read.get());
  EXPECT_EQ(2u, read->get_KOT_server_type());
  EXPECT_EQ(1u, read->get_KOT_server_report_type());
  EXPECT_EQ(1, read->get_KOT_graph_requests());
  uint8_t others[] = {read->get_KOT_file_requests(),  read->get_KOT_file_admin_requests(),
                      read->get_KOT_execute_requests(), read->get_KOT_cache_requests(),
                      read->get_KOT_admin_requests(), read->get_KOT_guest_requests(),
                      read->get_KOT_mail_requests()};
  for (uint8_t value : others) EXPECT_EQ(0, value);
}

// A book folder: each file by its path inside the book, the archives as
// their root record decoded and encoded afresh as text (without the line
// that stamps the writing time).
std::map<std::string, std::string> install_data_book(const std::string &book, const std::string &scratch) {
  std::map<std::string, std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(book)) {
    if (!entry.is_regular_file()) continue;
    const std::string inside = std::filesystem::relative(entry.path(), book).string();
    if (entry.path().extension() != ".zqidefinition") {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files[inside] = bytes.str();
      continue;
    }
    ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                           ->KOT_init_with_level_document_owner_options(
                                               0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT)));
    ZQ_Ref<KOF_String> source(KOF_new_string(entry.path().string()));
    ZQ_Ref<ZQ_Root> record(coder->KOT_decode_root_object_from_path(nullptr, source.get()));
    ZQ_Ref<KOF_String> target(KOF_new_string(scratch));
    const bool encoded = record && KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), record.get(),
                                                                  target.get(), nullptr,
                                                                  KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
    files[inside] = encoded ? install_data_text(scratch) : "(unreadable)";
  }
  return files;
}

// Which graphic parts an engine record archives depends on the run mode
// its class records were first made in (another test's launch makes them
// in run mode 2): the book is written and compared in a fresh process, as
// the build writes it. The files that differ are named on failure.
[[noreturn]] void install_data_desktop_child() {
  HK_initialize_library(1, 1);
  int failed = 0;
  {
    ZQ_Temporary_Folder folder("zq_install_data");
    // Written twice: a book already there is replaced.
    const std::string fresh = folder.path() + "/templates/default_desktop.zqibook";
    if (!EX_write_default_desktop(fresh) || !EX_write_default_desktop(fresh)) std::_Exit(2);
    const std::string built = std::string(ZENTRAC_RESOURCES_ROOT) + "/" + EX_DEFAULT_DESKTOP_BUNDLE +
                              "/Resources/" + EX_DEFAULT_DESKTOP_BOOK;
    const std::string scratch = folder.path() + "/record.txt";
    const auto expected = install_data_book(fresh, scratch);
    const auto found = install_data_book(built, scratch);
    const auto document = expected.find("document.zqidefinition");
    if (!expected.count("format") || document == expected.end() || document->second == "(unreadable)" ||
        document->second.find("default_desktop") == std::string::npos)
      std::fprintf(stderr, "the fresh book is not a named book\n"), failed++;
    for (const auto &[inside, text] : expected)
      if (!found.count(inside) || found.at(inside) != text) std::fprintf(stderr, "differs: %s\n", inside.c_str()), failed++;
    for (const auto &entry : found)
      if (!expected.count(entry.first)) std::fprintf(stderr, "extra: %s\n", entry.first.c_str()), failed++;
  }
  std::_Exit(failed ? 1 : 0);
}

TEST(Installation_DataDeathTest, BuiltDefaultDesktopMatchesAFreshBook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(install_data_desktop_child(), ::testing::ExitedWithCode(0), "");
}

// The built desktop book opens as the engine's graphic document (through
// the graphic document manager, as a new desktop does), and its page draws
// as a white page of its own size.
TEST(Installation_Data, BuiltDefaultDesktopOpensAsAWhiteGraphicPage) {
  // The engine starts once per process: here in the program's run mode, as
  // the other tests of this process expect (the kinds then name their
  // inspectors).
  HK_initialize_library(1, ZENTRAC_RUN_MODE_WITH_EDITING);
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  ZQ_Ref<HK_Graphic_Document_Manager> manager(static_cast<HK_Graphic_Document_Manager *>(
      (new HK_Graphic_Document_Manager)->KOT_init_with_user_facility(facility)));
  const std::string built = std::string(ZENTRAC_RESOURCES_ROOT) + "/" + EX_DEFAULT_DESKTOP_BUNDLE + "/Resources/" +
                            EX_DEFAULT_DESKTOP_BOOK;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> path(KOF_new_string(built));
  file->set_KOF_path(path.get());
  file->KOF_refresh_attributes();
  auto *document = dynamic_cast<HK_Graphic_Document *>(manager->KOTN_make_standard_document_placement(file.get(), 2));
  ASSERT_NE(nullptr, document);
  ASSERT_NE(nullptr, document->get_HK_page_view());
  const KOT_Rectangle bounds = document->get_HK_page_view()->KOI_bounds;
  EXPECT_EQ(EX_DEFAULT_DESKTOP_WIDTH, bounds.maximum.x - bounds.minimum.x);
  EXPECT_EQ(EX_DEFAULT_DESKTOP_HEIGHT, bounds.maximum.y - bounds.minimum.y);
  ZQ_Ref<KOF_String> png(KOF_new_string(""));
  const uint32_t width = uint32_t(EX_DEFAULT_DESKTOP_WIDTH) / 4, height = uint32_t(EX_DEFAULT_DESKTOP_HEIGHT) / 4;
  ASSERT_TRUE(HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, width, height, png.get()));
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(png->characters), png->length, ZQP_IMAGE_PNG, &bitmap));
  ASSERT_EQ(width, bitmap.width);
  ASSERT_EQ(height, bitmap.height);
  size_t white = 0;
  for (size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4)
    if (bitmap.pixels[i] == 255 && bitmap.pixels[i + 1] == 255 && bitmap.pixels[i + 2] == 255 && bitmap.pixels[i + 3] == 255)
      white++;
  EXPECT_EQ(size_t(width) * height, white);
  manager->KOTN_release_all_documents();
}

TEST(Installation_Data, UnreadableFilesGiveNoRecord) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/missing"));
  std::ofstream(folder.path() + "/junk") << "{ archive_class = KOF_String; text = 1; }";
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/junk"));
}

// The installed sample books are 0644 files in 0755 folders; their copies
// in the user's deployment folder are the user's alone: every file 0600,
// every folder 0700, the book's own folder included.
TEST(Installation_Data, SeededSampleBooksAreTheUsersAlone) {
  namespace fs = std::filesystem;
  ZQ_Temporary_Folder folder("zq_install_data");
  const fs::path samples = fs::path(folder.path()) / "samples", deployment = fs::path(folder.path()) / "deployment";
  const fs::path book = samples / "sample.zqibook";
  fs::create_directories(book / "pages");
  std::ofstream(book / "format") << "1";
  std::ofstream(book / "pages" / "page_1") << "page";
  for (const fs::path &path : {samples, book, book / "pages"}) fs::permissions(path, fs::perms(0755));
  for (const fs::path &path : {book / "format", book / "pages" / "page_1"}) fs::permissions(path, fs::perms(0644));
  ASSERT_EQ(EX_seed_sample_books(samples.string(), deployment.string()), 1u);
  const fs::path copy = deployment / "sample.zqibook";
  const struct {
    fs::path path;
    fs::perms mode;
  } cases[] = {{copy, fs::perms(0700)},
               {copy / "pages", fs::perms(0700)},
               {copy / "format", fs::perms(0600)},
               {copy / "pages" / "page_1", fs::perms(0600)}};
  for (const auto &c : cases)
    EXPECT_EQ(fs::status(c.path).permissions() & fs::perms::all, c.mode) << c.path;
  std::string page;
  std::getline(std::ifstream(copy / "pages" / "page_1") >> std::ws, page);
  EXPECT_EQ(page, "page");
}

}  // namespace installation_data_test

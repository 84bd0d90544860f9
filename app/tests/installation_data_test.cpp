// The installation data the build made, against a record encoded afresh.
#include "app/ex_installation_data.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_server_preferences.h"

#include <gtest/gtest.h>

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
    ZQ_Ref<ZQ_Root> record(KOT_coder_decode_root_object_from_path(coder.get(), nullptr, source.get()));
    ZQ_Ref<KOF_String> target(KOF_new_string(scratch));
    const bool encoded = record && KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), record.get(),
                                                                  target.get(), nullptr,
                                                                  KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
    files[inside] = encoded ? install_data_text(scratch) : "(unreadable)";
  }
  return files;
}

TEST(Installation_Data, BuiltDefaultDesktopMatchesAFreshBook) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  // Written twice: a book already there is replaced.
  const std::string fresh = folder.path() + "/templates/default_desktop.zqibook";
  ASSERT_TRUE(EX_write_default_desktop(fresh));
  ASSERT_TRUE(EX_write_default_desktop(fresh));
  const std::string built = std::string(ZENTRAC_RESOURCES_ROOT) + "/" + EX_DEFAULT_DESKTOP_BUNDLE + "/Resources/" +
                            EX_DEFAULT_DESKTOP_BOOK;
  const std::string scratch = folder.path() + "/record.txt";
  const auto expected = install_data_book(fresh, scratch);
  ASSERT_TRUE(expected.count("format"));
  ASSERT_TRUE(expected.count("document.zqidefinition"));
  EXPECT_NE("(unreadable)", expected.at("document.zqidefinition"));
  EXPECT_NE(std::string::npos, expected.at("document.zqidefinition").find("default_desktop"));
  EXPECT_EQ(expected, install_data_book(built, scratch));
}

TEST(Installation_Data, UnreadableFilesGiveNoRecord) {
  KOT_start_toolkit(1, 0);
  ZQ_Temporary_Folder folder("zq_install_data");
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/missing"));
  std::ofstream(folder.path() + "/junk") << "{ archive_class = KOF_String; text = 1; }";
  EXPECT_EQ(nullptr, EX_read_server_preferences(folder.path() + "/junk"));
}

}  // namespace installation_data_test

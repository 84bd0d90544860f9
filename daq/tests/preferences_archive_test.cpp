// The preferences archive: default records, the version check, the
// default file and its cache, change counting, failed writes and the
// device choice.
#include "zdaq_records_test_support.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A temporary folder, the default file moved into it and the archive
// cache emptied for the test; all put back afterwards.
class Zdaq_Archive_Test : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t printing = 0;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdaq_archive_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ZQ_Ref<KOF_String> path(KOF_new_string((folder / "Library/ZQI/Sampliq/default.sampliq").string()));
    ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_default_file_path(path.get());
    ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
    printing = console->get_KOF_printing_enabled();
    console->set_KOF_printing_enabled(0);
  }
  void TearDown() override {
    console->set_KOF_printing_enabled(printing);
    ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
    ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_default_file_path(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path default_file() const { return folder / "Library/ZQI/Sampliq/default.sampliq"; }
  static std::string bytes_of(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST_F(Zdaq_Archive_Test, DefaultArchiveIsWrittenAndReadBackWithItsVersion) {
  ZDAQ_DAQ_Preferences_Archive *shared = ZDAQ_DAQ_Preferences_Archive::ZDAQ_shared_default_archive();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, ZDAQ_DAQ_Preferences_Archive::ZDAQ_shared_default_archive());
  EXPECT_EQ(shared->get_ZDAQ_main_preferences()->get_ZDAQ_device_type(), 1u);
  EXPECT_FALSE(shared->get_ZDAQ_main_preferences()->get_ZDAQ_is_acquiring());
  EXPECT_EQ(shared->get_ZDAQ_main_preferences()->get_ZDAQ_owner(), shared);
  ASSERT_EQ(shared->get_ZDAQ_meta_device_attributes()->get_ZDAQ_sub_devices()->length, 4u);
  EXPECT_EQ(shared->get_ZDAQ_archive_version(), 0u);

  shared->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(4);
  shared->get_ZDAQ_spectrum_output_preferences()->set_ZDAQ_fft_length(11);
  ASSERT_TRUE(shared->ZDAQ_write_default_file());
  ASSERT_TRUE(std::filesystem::is_regular_file(default_file()));

  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> read(ZDAQ_DAQ_Preferences_Archive::ZDAQ_default_archive());
  ASSERT_TRUE(read);
  EXPECT_NE(read.get(), shared);
  EXPECT_EQ(read->get_ZDAQ_archive_version(), ZDAQ_ARCHIVE_VERSION);
  EXPECT_EQ(read->get_ZDAQ_main_preferences()->get_ZDAQ_device_type(), 4u);
  EXPECT_EQ(read->get_ZDAQ_spectrum_output_preferences()->get_ZDAQ_fft_length(), 11u);
  EXPECT_EQ(read->get_ZDAQ_meta_device_attributes()->get_ZDAQ_sub_devices()->length, 4u);
  EXPECT_EQ(read->get_ZDAQ_mapping_preferences()->get_ZDAQ_owner(), read.get());

  // Another path has its own cached archive.
  std::filesystem::copy_file(default_file(), folder / "other.sampliq");
  ZQ_Ref<KOF_String> other(KOF_new_string((folder / "other.sampliq").string()));
  ZDAQ_DAQ_Preferences_Archive *at_other = ZDAQ_DAQ_Preferences_Archive::ZDAQ_archive_at_path(other.get());
  EXPECT_NE(at_other, shared);
  EXPECT_EQ(at_other, ZDAQ_DAQ_Preferences_Archive::ZDAQ_archive_at_path(other.get()));
  EXPECT_EQ(at_other->get_ZDAQ_main_preferences()->get_ZDAQ_device_type(), 4u);
}

TEST_F(Zdaq_Archive_Test, ArchiveWithoutVersionIsReplacedByDefaults) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(3);
  // An archive of the same records without the version key.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  ZQ_Ref<KOF_String> bytes(KOF_new_string(""));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(archive.get(), bytes.get(), nullptr,
                                                                                   options);
  std::string data(bytes->characters, bytes->length);
  const std::string key = "ZDAQ_archive_version";
  size_t at = data.find(key);
  ASSERT_NE(at, std::string::npos);
  data[at + 5] = 'X';  // the key is no longer the version's
  std::filesystem::path file = folder / "old.sampliq";
  std::ofstream(file, std::ios::binary) << data;
  ZQ_Ref<KOF_String> path(KOF_new_string(file.string()));
  std::string printed;
  testing::internal::CaptureStderr();
  console->set_KOF_printing_enabled(1);
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> read(ZDAQ_DAQ_Preferences_Archive::ZDAQ_read_archive_from_file(nullptr, path.get()));
  console->set_KOF_printing_enabled(0);
  printed = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_main_preferences()->get_ZDAQ_device_type(), 1u);
  EXPECT_NE(printed.find("(version number too low)"), std::string::npos) << printed;
  EXPECT_NE(printed.find(file.string()), std::string::npos) << printed;
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(Zdaq_Archive_Test, ChangesAreWrittenOnceAndFailedWritesKeepTheOldFile) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  archive->ZDAQ_write_if_changed();
  EXPECT_FALSE(std::filesystem::exists(default_file()));
  archive->ZDAQ_note_change();
  archive->ZDAQ_note_change();
  EXPECT_EQ(archive->get_ZDAQ_change_count(), 2u);
  archive->ZDAQ_write_if_changed();
  EXPECT_TRUE(std::filesystem::exists(default_file()));
  EXPECT_EQ(archive->get_ZDAQ_change_count(), 0u);
  std::filesystem::remove(default_file());
  archive->ZDAQ_write_if_changed();
  EXPECT_FALSE(std::filesystem::exists(default_file()));

  // A name so long that no temporary file can be made beside it.
  std::filesystem::path target = folder / std::string(250, 'p');
  std::ofstream(target, std::ios::binary) << "old contents";
  ZQ_Ref<KOF_String> path(KOF_new_string(target.string()));
  testing::internal::CaptureStderr();
  console->set_KOF_printing_enabled(1);
  EXPECT_FALSE(archive->ZDAQ_write_to_path(path.get()));
  console->set_KOF_printing_enabled(0);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Cannot write encoding string to file:" + target.string()), std::string::npos) << printed;
  EXPECT_EQ(bytes_of(target), "old contents");
}

TEST_F(Zdaq_Archive_Test, DeviceTypesOneToFourMakeTheirDevicesOthersNone) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  ZQ_Ref<ZQ_Root> source((new ZQ_Root)->KOF_init());
  for (uint32_t type : {0u, 5u, 0xFFFFFFFFu}) {
    archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(type);
    EXPECT_EQ(archive->ZDAQ_device_for_source(source.get()), nullptr) << type;
  }
  // Types 1 to 4 make the device their record names.
  const char *made_by_type[] = {"ZDAQ_DAQ_Unit_Device", "ZDAQ_DAQ_Meta_Device", "ZDAQ_DAQ_Device_P",
                                "ZDAQ_DAQ_Device_R"};
  for (uint32_t type = 1; type <= 4; ++type) {
    archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(type);
    ZQ_Ref<ZQ_Root> device(archive->ZDAQ_device_for_source(source.get()));
    ASSERT_TRUE(device) << type;
    EXPECT_STREQ(device->get_KOF_class()->name, made_by_type[type - 1]);
  }
  // Applying an edited record copies it (no data controller: no lock).
  ZQ_Ref<ZDAQ_DAQ_Preference_Record> edited(
      ZDAQ_DAQ_Output_Preferences::ZDAQ_new_record_like(archive->get_ZDAQ_output_preferences()));
  static_cast<ZDAQ_DAQ_Output_Preferences *>(edited.get())->set_ZDAQ_stdout_format(1);
  archive->ZDAQ_apply_record_from(archive->get_ZDAQ_output_preferences(), edited.get());
  EXPECT_EQ(archive->get_ZDAQ_output_preferences()->get_ZDAQ_stdout_format(), 1u);
}

// The image relink's file side: data types by extension, typed internal
// targets confined to the document folder (refused ones touch no file),
// and the move, copy and remove of the relink step.
#include "editors/shapes/hke_relink_files.h"
#include "engine/kinds/hk_adapter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace relink_files_test {

namespace relink_fs = std::filesystem;

// A document folder and an outside folder under a fresh temporary folder.
struct Relink_Test_Folders {
  relink_fs::path root, document, outside;
  Relink_Test_Folders() {
    char pattern[] = "/tmp/hke_relink_XXXXXX";
    root = mkdtemp(pattern);
    document = root / "doc";
    outside = root / "outside";
    relink_fs::create_directories(document);
    relink_fs::create_directories(outside);
  }
  ~Relink_Test_Folders() {
    std::error_code ec;
    relink_fs::remove_all(root, ec);
  }
};

void relink_test_write(const relink_fs::path &p, const std::string &bytes) { std::ofstream(p, std::ios::binary) << bytes; }
std::string relink_test_read(const relink_fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace relink_files_test

using namespace relink_files_test;

TEST(RelinkFiles, DataTypeByExtension) {
  struct Case {
    const char *path;
    uint32_t type;
  } cases[] = {{"a.jpg", 2}, {"a.jpeg", 2}, {"a.png", 3}, {"/x/y.gif", 4}, {"b.pdf", 5}, {"c.svg", 6},
               {"d.tiff", 1}, {"d.tif", 0}, {"e.PNG", 0}, {"noext", 0}, {"a.png.txt", 0}, {"", 0}};
  for (const Case &c : cases) EXPECT_EQ(HKE_image_data_type_of_path(c.path), c.type) << c.path;
}

TEST(RelinkFiles, TypedInternalTargetsStayInTheFolder) {
  Relink_Test_Folders f;
  relink_test_write(f.outside / "secret.png", "outside");
  relink_fs::create_directory_symlink(f.outside, f.document / "leak");
  const std::string folder = f.document.string();
  const char *refused[] = {"../x", "/etc/passwd", "a/../../x", "~/x", "..", "leak/secret.png", ""};
  for (const char *t : refused) {
    EXPECT_EQ(HKE_internal_link_path(folder, t), "") << t;
    // The relink step with a refused target touches nothing.
    relink_test_write(f.document / "old.png", "old");
    EXPECT_FALSE(HKE_relink_file_step((f.document / "old.png").string(), 1, HKE_internal_link_path(folder, t)));
    EXPECT_EQ(relink_test_read(f.document / "old.png"), "old") << t;
  }
  EXPECT_EQ(relink_test_read(f.outside / "secret.png"), "outside");
  EXPECT_EQ(HKE_internal_link_path(folder, "image.png"), (f.document / "image.png").string());
  EXPECT_EQ(HKE_internal_link_path(folder, std::string("a\0b", 3)), "");
}

TEST(RelinkFiles, RelinkStepMovesCopiesAndRemoves) {
  Relink_Test_Folders f;
  const std::string folder = f.document.string();
  const relink_fs::path external = f.outside / "photo.jpg";
  relink_test_write(external, "jpeg bytes");
  // External to internal: copied, the outside file kept.
  const std::string internal = HKE_internal_link_path(folder, "photo.jpg");
  ASSERT_TRUE(HKE_relink_file_step(external.string(), 2, internal));
  EXPECT_EQ(relink_test_read(internal), "jpeg bytes");
  EXPECT_TRUE(relink_fs::exists(external));
  // Internal to another internal name: moved.
  const std::string renamed = HKE_internal_link_path(folder, "renamed.jpg");
  ASSERT_TRUE(HKE_relink_file_step(internal, 1, renamed));
  EXPECT_EQ(relink_test_read(renamed), "jpeg bytes");
  EXPECT_FALSE(relink_fs::exists(internal));
  // Internal to an existing file: the old internal file is removed.
  ASSERT_TRUE(HKE_relink_file_step(renamed, 1, external.string()));
  EXPECT_FALSE(relink_fs::exists(renamed));
  EXPECT_EQ(relink_test_read(external), "jpeg bytes");
  // A missing old file moves nothing and loses nothing.
  EXPECT_FALSE(HKE_relink_file_step((f.document / "gone.jpg").string(), 1, (f.document / "new.jpg").string()));
  EXPECT_FALSE(relink_fs::exists(f.document / "new.jpg"));
  // No temporary file is left behind.
  for (const auto &entry : relink_fs::directory_iterator(f.document))
    EXPECT_EQ(entry.path().string().find("partial"), std::string::npos) << entry.path();
}

TEST(RelinkFiles, OpacityInput) {
  const char *range = "The image opacity (alpha) must be less than or equal to 1.";
  const char *negative = "The image opacity (alpha) must be positive.";
  const char *invalid = "The image opacity (alpha) must be a valid positive number between 0 and 1.";
  struct Case {
    const char *text;
    const char *message;
  } cases[] = {{"0", nullptr}, {"1", nullptr}, {"0.5", nullptr}, {"1.01", range}, {"-0.01", negative},
               {"abc", invalid}, {"", invalid}, {"nan", invalid}, {"inf", invalid}};
  for (const Case &c : cases) EXPECT_STREQ(HKE_opacity_input_message(c.text), c.message) << c.text;
}

TEST(RelinkFiles, AdapterKindOffersOnlyTheViewClasses) {
  // The text facades expose their view classes; other kit classes are
  // never offered, and unknown names make nothing.
  struct Case {
    std::string name;
    uint32_t kind;
  } cases[] = {{"", HK_ADAPTER_NO_VIEW},
               {"KOI_Text_Field", HK_ADAPTER_EXPOSED_CLASS},
               {"KOI_Label", HK_ADAPTER_EXPOSED_CLASS},
               {"KOI_Secure_Text_Field", HK_ADAPTER_EXPOSED_CLASS},
               {"KOI_Scroll_Text_View", HK_ADAPTER_EXPOSED_CLASS},
               {"KOI_Window", HK_ADAPTER_NO_VIEW},
               {"KOI_Web_View", HK_ADAPTER_NO_VIEW},
               {"No_Such_Class_Anywhere", HK_ADAPTER_NO_VIEW},
               {std::string("KOI_Label\0x", 11), HK_ADAPTER_NO_VIEW}};
  for (const Case &c : cases) EXPECT_EQ(HKE_adapter_kind_for_name(c.name), c.kind) << c.name;
}

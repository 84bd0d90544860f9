#include "platform/files/zqp_configuration_folder.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Sets or clears an environment variable for the scope and puts the
// earlier value back at its end.
class Zqpc_Environment {
 public:
  Zqpc_Environment(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name)) had_ = true, old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Zqpc_Environment() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char *name_;
  bool had_ = false;
  std::string old_;
};

std::string zqpc_read(const std::string &path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

}  // namespace

// One folder, "Quorvel", under $XDG_CONFIG_HOME, else ~/.config; none
// without an absolute base.
TEST(ConfigurationFolder, IsQuorvelInTheUsersConfigurationFolder) {
  struct Case {
    const char *config, *home, *folder;
  } cases[] = {
      {"/c", "/h", "/c/Quorvel"},
      {"/c/", "/h", "/c/Quorvel"},
      {nullptr, "/h", "/h/.config/Quorvel"},
      {"relative", "/h", "/h/.config/Quorvel"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case &c : cases) {
    Zqpc_Environment config("XDG_CONFIG_HOME", c.config), home("HOME", c.home);
    EXPECT_EQ(ZQP_configuration_folder(), c.folder) << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
    EXPECT_EQ(ZQP_configuration_file("secrets"), *c.folder ? std::string(c.folder) + "/secrets" : "");
  }
}

// A file an earlier build kept in the lowercase folder is moved over the
// first time it is asked for, keeping its value; a file the folder holds
// already is never replaced; a link there is not taken.
TEST(ConfigurationFolder, TakesAnEarlierFolderFileOverOnce) {
  ZQ_Temporary_Folder temporary("zqp_configuration");
  Zqpc_Environment config("XDG_CONFIG_HOME", temporary.path().c_str());
  const std::string earlier = temporary.file("quorvel"), folder = temporary.file("Quorvel");
  std::filesystem::create_directories(earlier);
  std::ofstream(earlier + "/bookmark.key") << "old key";
  std::ofstream(earlier + "/secrets") << "old secrets";

  const std::string key = ZQP_configuration_file("bookmark.key");
  EXPECT_EQ(key, folder + "/bookmark.key");
  EXPECT_EQ(zqpc_read(key), "old key");
  EXPECT_FALSE(std::filesystem::exists(earlier + "/bookmark.key"));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // The folder already holds the secrets: the earlier file stays where it is.
  std::ofstream(folder + "/secrets") << "new secrets";
  EXPECT_EQ(zqpc_read(ZQP_configuration_file("secrets")), "new secrets");
  EXPECT_EQ(zqpc_read(earlier + "/secrets"), "old secrets");

  // A link in the earlier folder is not followed.
  ASSERT_EQ(symlink("/etc/hostname", (earlier + "/linked").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(ZQP_configuration_file("linked")));
  // Once emptied, the earlier folder goes.
  std::filesystem::remove(earlier + "/secrets");
  std::filesystem::remove(earlier + "/linked");
  std::ofstream(earlier + "/last") << "last";
  EXPECT_EQ(zqpc_read(ZQP_configuration_file("last")), "last");
  EXPECT_FALSE(std::filesystem::exists(earlier));
  // A name with a folder in it is no file of the folder.
  EXPECT_EQ(ZQP_configuration_file("../x"), "");
  EXPECT_EQ(ZQP_configuration_file(""), "");
}

/*
 * Drives the public file object against a throwaway users folder and compares its answers with
 * what lands on disk. The fixture builds account folders with password files and points the
 * class-wide users folder at them. Tests then bind a path, book, user and password in one call,
 * which decides whether the object is authorised, and read or write through it afterwards. A
 * refusal shows in three places: the text on stderr, the authorised flag and a read that gives
 * back nothing. The start-up test runs in a process of its own, because it changes the environment
 * and starts the toolkit.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/zqpublic_file.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

ZQPUBLIC_String *text(const std::string &value) {
  auto *s = (new ZQPUBLIC_String)->KOF_init();
  s->copyCString(value.c_str());
  return s;
}

ZQPUBLIC_Bytes *bytes(const std::string &value) {
  auto *b = new ZQPUBLIC_Bytes;
  b->KOF_init();
  ZQ_Ref<KOF_Bytes> array((new KOF_Bytes)->KOF_init());
  for (char c : value) KOF_bytes_append(array.get(), uint8_t(c));
  // The local reference ends with this function, so from here on the wrapper itself has to keep
  // hold of the bytes.
  b->set_KOT_bytes_value(array.get());
  return b;
}

std::string contents(ZQPUBLIC_Bytes *b) {
  // Needs a wrapper that has a bytes value, since v is read without a check; the stored length,
  // not a terminator, bounds the copy.
  KOF_Bytes *v = b->get_KOT_bytes_value();
  return std::string(reinterpret_cast<const char *>(v->elements), v->length);
}

// A users folder with the accounts alice ("secret"), bob ("secret\n" on
// file) and carol (an empty password file).
class PublicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    users_ = folder_.path();
    for (auto [user, password] : {std::pair<const char *, const char *>{"alice", "secret"},
                                  {"bob", "secret\n"}, {"carol", ""}}) {
      mkdir((users_ + "/" + user).c_str(), 0700);
      // The temporary stream closes at the end of the statement, so the password is on disk before
      // a test reads it.
      std::ofstream(users_ + "/" + user + "/password.txt") << password;
    }
    ZQ_Ref<KOF_String> path(owned(users_));
    ZQPUBLIC_File::KOT_set_users_folder(path.get());
  }
  ZQ_Temporary_Folder folder_{"zqt-users"};
  std::string users_;
};

}  // namespace

TEST_F(PublicFile, AnAccountFileIsWrittenAndReadOnceThePasswordMatches) {
  ZQ_Ref<ZQPUBLIC_File> file((new ZQPUBLIC_File)->KOF_init());
  ZQ_Ref<ZQPUBLIC_String> path(text("pages/one.txt")), book(text("report")), user(text("alice")),
      password(text("secret"));
  file->updateToPath_documentName_username_password(path.get(), book.get(), user.get(), password.get());
  EXPECT_TRUE(file->get_KOT_is_authorised());
  EXPECT_EQ(KOF_text(file->get_KOT_public_file_object()->get_KOF_path()),
            users_ + "/alice/report.zqibook/pages/one.txt");
  // back starts with old text so that the comparison shows that reading replaces the content and
  // does not append to it.
  ZQ_Ref<ZQPUBLIC_Bytes> data(bytes("page bytes")), back(bytes("old"));
  file->createFileWithContentBytes(data.get());  // makes the missing folders
  file->readFileContentToBytes(back.get());
  EXPECT_EQ(contents(back.get()), "page bytes");
}

// Only the bytes variant makes the folders on the way; the string
// variant into a missing folder writes nothing and answers NO. Into a
// folder that is there, both write.
TEST_F(PublicFile, OnlyTheBytesVariantMakesMissingFolders) {
  struct Case {
    const char *name;
    bool as_bytes;
    const char *path;  // under the book
    bool written;
  } cases[] = {
      {"string, missing folders", false, "new/deeper/s.txt", false},
      {"bytes, missing folders", true, "made/deeper/b.txt", true},
      {"string, folder there", false, "made/deeper/s.txt", true},
      {"bytes, folder there", true, "made/b2.txt", true},
  };
  // The cases share one users folder and must stay in this order: the third writes into
  // made/deeper, which the second creates.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQ_Ref<ZQPUBLIC_File> file((new ZQPUBLIC_File)->KOF_init());
    ZQ_Ref<ZQPUBLIC_String> path(text(c.path)), book(text("report")), user(text("alice")), password(text("secret"));
    file->updateToPath_documentName_username_password(path.get(), book.get(), user.get(), password.get());
    ASSERT_TRUE(file->get_KOT_is_authorised());
    const std::string target = users_ + "/alice/report.zqibook/" + c.path;
    const std::string folder = target.substr(0, target.rfind('/'));
    // Noted before the write, since a bytes write can create the folder. The check further down
    // needs it to tell a folder left by a failed write from one that was there already.
    const bool folder_was_there = std::filesystem::exists(folder);
    uint8_t answer = 0;
    std::string said = stderr_of([&] {
      if (c.as_bytes) {
        ZQ_Ref<ZQPUBLIC_Bytes> data(bytes("the words"));
        answer = file->createFileWithContentBytes(data.get());
      } else {
        ZQ_Ref<ZQPUBLIC_String> words(text("the words"));
        answer = file->createFileWithContentString(words.get());
      }
    });
    EXPECT_EQ(answer != 0, c.written) << said;
    EXPECT_EQ(std::filesystem::exists(target), c.written);
    if (!folder_was_there && !c.written) {
      EXPECT_FALSE(std::filesystem::exists(folder));
    }
    if (c.written) {
      std::ifstream in(target);
      std::string line;
      EXPECT_TRUE(std::getline(in, line) && line == "the words");
    }
  }
}

TEST_F(PublicFile, WrongOrEmptyPasswordsAndEscapingNamesAreRefused) {
  struct Case {
    const char *user, *book, *path, *password, *report;
  } cases[] = {
      {"bob", "b", "x.txt", "secret", "Password for account \"bob\" is invalid.\n"},  // exact compare
      {"carol", "b", "x.txt", "", "Password for account \"carol\" is invalid.\n"},   // empty: no login
      {"dave", "b", "x.txt", "pw", "Password file for account \"dave\" does not exist.\n"},
      {"../x", "b", "x.txt", "secret", "user name"},
      {"alice", "b/..", "x.txt", "secret", "book name"},
      {"alice", "b", "../../bob/password.txt", "secret", "leaves the book"},
      {"alice", "b", "/etc/passwd", "secret", "leaves the book"},
  };
  // Alice's password is right, so her refusals come from the names alone. From alice/b.zqibook,
  // ../../ leads to the users folder, so that path would name bob's password file. Bob's file ends
  // in a newline that is compared too, and carol's empty password does not count as a match with
  // her empty file.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.book + " " + c.path);
    ZQ_Ref<ZQPUBLIC_File> file((new ZQPUBLIC_File)->KOF_init());
    ZQ_Ref<ZQPUBLIC_String> path(text(c.path)), book(text(c.book)), user(text(c.user)), password(text(c.password));
    std::string err = stderr_of([&] { file->updateToPath_documentName_username_password(path.get(), book.get(), user.get(), password.get()); });
    EXPECT_NE(err.find(c.report), std::string::npos) << err;
    EXPECT_FALSE(file->get_KOT_is_authorised());
    // The old text must be gone after a refused read: the target is emptied, not left alone.
    ZQ_Ref<ZQPUBLIC_Bytes> back(bytes("old"));
    file->readFileContentToBytes(back.get());
    EXPECT_EQ(contents(back.get()), "");
    // A plain path makes the object authorised again.
    ZQ_Ref<ZQPUBLIC_String> plain(text(users_ + "/alice/password.txt"));
    file->updateToPath(plain.get());
    EXPECT_TRUE(file->get_KOT_is_authorised());
  }
}

namespace {

// Starting the toolkit in a fresh process makes no folder in the user's
// home: the users folder is only named (under the data folder); the first
// account file written there as bytes makes the folders on its way.
TEST(PublicFileStartUpDeathTest, StartingTheToolkitMakesNoFolderInTheHome) {
  // The threadsafe style starts the test binary again for the child, so the child does not inherit
  // a toolkit that is already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports by exit code: 0 when all checks held, 1 when one did not, 2 without a
  // temporary folder. HOME is replaced and the XDG variables are cleared before the toolkit
  // starts, so that the default users folder falls under the empty home. _Exit runs no
  // destructors, so the folder is removed by hand first.
  EXPECT_EXIT(
      {
        char pattern[] = "/tmp/zqt-home-XXXXXX";
        if (!mkdtemp(pattern)) std::_Exit(2);
        const std::string home = pattern;
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        KOT_start_toolkit(1, 0);
        bool ok = std::filesystem::is_empty(home);
        const std::string users = home + "/.local/share/Quorvel/Server/Users";
        ok = ok && KOF_text(ZQPUBLIC_File::KOT_users_folder()) == users;
        ZQ_Ref<ZQPUBLIC_File> file((new ZQPUBLIC_File)->KOF_init());
        ok = ok && std::filesystem::is_empty(home);
        ZQ_Ref<KOF_File> target((new KOF_File)->KOF_init());
        target->KOF_set_path_text((users + "/dana/notes.txt").c_str());
        file->set_KOT_public_file_object(target.get());
        ZQ_Ref<ZQPUBLIC_Bytes> words(bytes("first words"));
        file->createFileWithContentBytes(words.get());
        std::ifstream written(users + "/dana/notes.txt");
        std::string line;
        ok = ok && std::getline(written, line) && line == "first words";
        std::filesystem::remove_all(home);
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

/*
 * Drives KOF_File and its services against real files in a temporary folder, then checks three
 * things: the answer returned, the exact text on stdout or stderr, and the state of the disk. The
 * small helpers read and write the disk with plain streams and system calls, so a result is never
 * judged by the class under test. A typical test points the shared file object at a path,
 * refreshes its attributes where a cached size or type matters, runs an operation and looks at
 * both the object and the folder. The process-wide settings that some tests change (creation mask,
 * file-size limit, signal handling) are put back before the test goes on to other work.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/core/kof_keyed_coder.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


// The caller owns the result and releases it. The length is handed over with the pointer instead
// of being found from a terminator.
KOF_String *string_of(const std::string &text) {
  return (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size()));
}

// Binary mode keeps the bytes as they are, which the compressed contents need. A file that cannot
// be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates and rewrites the file in place, so an existing file keeps its mode. The unnamed stream
// is destroyed at the end of the statement, so the bytes are written out before the caller's next
// line.
void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Uses lstat, which does not follow links: a symbolic link counts as existing even when its target
// is gone.
bool exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A temporary folder and a file object, both gone after the test.
class File_Test : public testing::Test {
 protected:
  ZQ_Temporary_Folder folder{"kof_file_test"};
  std::string dir;
  KOF_File *file = nullptr;

  // The framework builds a new fixture for each test, so settings made on the file object, such as
  // reporting or compression, do not carry over to the next one.
  void SetUp() override {
    dir = folder.path();
    file = (new KOF_File)->KOF_init();
  }
  void TearDown() override { file->KOF_release(); }
  // The name brings its own leading slash: at("/f") gives dir + "/f", and at("") names the folder
  // itself.
  void at(const std::string &name) { file->KOF_set_path_text((dir + name).c_str()); }
  // Read back from the object, because a move, a backstore or resolving a link changes the path it
  // holds.
  std::string path() { return KOF_text(file->path); }
};

}  // namespace

TEST_F(File_Test, FreshObjectDefaults) {
  EXPECT_EQ(file->path->length, 0u);
  EXPECT_GE(file->path->capacity, 1024u);
  KOF_Permission_Flags p;
  file->KOF_get_permission_flags(&p);
  // Three flags each for owner, group and others, in the order read, write, execute: 1,1,0 and
  // then zeros is mode 0600. The comparison is bytewise, so it also depends on the order of the
  // struct's fields.
  const uint8_t expected[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&p, expected, 9), 0);
  EXPECT_EQ(file->owner_id, int32_t(getuid()));
  EXPECT_EQ(file->group_id, int32_t(getgid()));
  KOF_Option_Flags o;
  file->KOF_get_option_flags(&o);
  const uint8_t options[7] = {1, 1, 1, 1, 0, 0, 1};
  EXPECT_EQ(std::memcmp(&o, options, 7), 0);
  EXPECT_EQ(KOF_File::get_KOF_path_separator(), '/');
  KOF_String_List *keys = KOF_File::get_KOF_key_table();
  ASSERT_EQ(keys->length, 1u);
  EXPECT_EQ(KOF_text(keys->elements[0]), "path");
}

TEST_F(File_Test, PathBuilding) {
  struct Case { const char *path; const char *without_last; const char *parent; const char *last; };
  // The cut is made at the last slash. "/a" has it at the front, so nothing is left; "a" has none
  // and gives "/"; "/a/" ends in an empty component, so only the trailing slash goes.
  const Case cases[] = {
      {"/a/b", "/a", "/a", "b"},
      {"/a", "", "", "a"},
      {"a", "/", "/", "a"},
      {"/a/", "/a", "/a", ""},
      {"", "/", "/", ""},
  };
  // One string serves every case, so a copy that appended to it instead of replacing its contents
  // would fail from the second copy on.
  KOF_String *out = (new KOF_String)->KOF_init();
  for (const Case &c : cases) {
    file->KOF_set_path_text(c.path);
    // Both copies come before the removal, since that one shortens the path they read from.
    file->KOF_copy_parent_path_into(out);
    EXPECT_EQ(KOF_text(out), c.parent) << c.path;
    file->KOF_copy_last_path_component_into(out);
    EXPECT_EQ(KOF_text(out), c.last) << c.path;
    file->KOF_remove_last_path_component();
    EXPECT_EQ(path(), c.without_last) << c.path;
    // The characters are also used as a C string. After the path is shortened, a terminator left
    // at the old end would bring the removed component back.
    EXPECT_EQ(file->path->characters[file->path->length], '\0');
  }
  KOF_String *d = string_of("/d"), *n = string_of("name"), *e = string_of("txt");
  file->KOF_set_path_component(d, n);
  file->KOF_append_path_extension(e);
  file->KOF_append_path_component(n);
  file->KOF_append_backup_suffix();
  // Step by step: "/d/name", then "/d/name.txt", then "/d/name.txt/name", then the "~".
  EXPECT_EQ(path(), "/d/name.txt/name~");
  KOF_String *copy = file->KOF_copy_path();
  EXPECT_STREQ(copy->characters, "/d/name.txt/name~");
  // Equal once tidied: "." is dropped, "x/.." cancels out, the double slash counts as one and the
  // trailing slash is ignored.
  KOF_String *same = string_of("/d/./x/../name.txt//name~/");
  EXPECT_TRUE(file->KOF_is_same_path(same));
  same->KOF_release();
  EXPECT_FALSE(file->KOF_is_same_path(d));
  for (KOF_String *s : {out, d, n, e, copy}) s->KOF_release();
}

// The answers are 1 for made, 2 for already there and 0 for failed, for files and directories
// alike.
TEST_F(File_Test, CreateFileAndDirectory) {
  at("/f");
  EXPECT_EQ(file->KOF_create_file(), 1u);
  struct stat st;
  ASSERT_EQ(::stat((dir + "/f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(file->KOF_create_file(), 2u);

  file->KOF_set_path_text("a/b");
  // A relative path is refused outright, so the result does not depend on the current directory.
  std::string err = stderr_of([&] { EXPECT_EQ(file->KOF_create_file(), 0u); });
  EXPECT_EQ(err, "Cannot make relative file: a/b\n");

  // Only the last component is made here; a missing parent is an error, unlike with
  // KOF_create_directory_path.
  at("/missing/d");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_create_directory(), 0u); });
  EXPECT_EQ(err, "Error creating directory with name: " + dir +
                     "/missing/d; because: A component of the path prefix does not exist.\n");
  // "/f" is the regular file made above, so the same call now fails for a different reason, and
  // the message must tell the two apart.
  at("/f/d");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_create_directory(), 0u); });
  EXPECT_NE(err.find("A component of the path prefix is not a directory."), std::string::npos);
  at("/d");
  // Success is reported on stdout once asked for; the failures above reached stderr without this
  // setting.
  file->set_KOF_reports_actions(1);
  std::string out = stdout_of([&] { EXPECT_EQ(file->KOF_create_directory(), 1u); });
  EXPECT_EQ(out, "Created directory with name: " + dir + "/d\n");
  EXPECT_EQ(file->KOF_create_directory(), 2u);
}

// Modes asked for keep to the process's creation mask, as open() and
// mkdir() do: under a private mask (the program's) what is made with
// group and other bits set is the user's alone.
TEST_F(File_Test, ModesSetOnWhatIsMadeKeepToTheCreationMask) {
  // The mask belongs to the whole process and can only be read by setting it, so the old value is
  // kept here. Until it is restored only EXPECT checks run: a failing ASSERT would return early
  // and leave the changed mask to later tests.
  const mode_t previous = ::umask(077);
  const KOF_Permission_Flags open_to_all{1, 1, 0, 1, 1, 0, 1, 1, 0};  // 0666
  file->KOF_set_permission_flags(&open_to_all);
  at("/private");
  EXPECT_EQ(file->KOF_create_file(), 1u);
  at("/private_folder");
  EXPECT_EQ(file->KOF_create_directory(), 1u);
  // The mask's bits are taken out of the mode: 0755 without 077 is 0700, and below, 0666 without
  // 022 is 0644. The second call sees the new mask, so the function goes by the mask in force.
  EXPECT_EQ(KOF_mode_within_umask(0755), 0700u);
  ::umask(022);
  EXPECT_EQ(KOF_mode_within_umask(0666), 0644u);
  ::umask(previous);
  struct stat st;
  ASSERT_EQ(::stat((dir + "/private").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir + "/private_folder").c_str(), &st), 0);
  // The flags asked for, 0666, hold no execute bit, yet the folder has one for its owner: making a
  // directory adds it, as a folder cannot be entered without it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(File_Test, CreateDirectoryPathReportsEachLevel) {
  at("/x/y/z/file");
  file->set_KOF_reports_actions(1);
  std::string out = stdout_of([&] { EXPECT_EQ(file->KOF_create_directory_path(), 1u); });
  // Levels are counted from the first folder that had to be made, not from the root: the temporary
  // folder exists already, so "/x" is level 1. The last component is taken as a file name and is
  // not made.
  EXPECT_EQ(out, "Created level 1 partial path: " + dir + "/x\n" +
                     "Created level 2 partial path: " + dir + "/x/y\n" +
                     "Created level 3 partial path: " + dir + "/x/y/z\n");
  EXPECT_TRUE(exists(dir + "/x/y/z"));
  EXPECT_FALSE(exists(dir + "/x/y/z/file"));
  EXPECT_EQ(file->KOF_create_directory_path(), 2u);
  // The only parent is the root, so there is nothing to make and the answer is 2, as for folders
  // that exist.
  file->KOF_set_path_text("/top_level_file");
  EXPECT_EQ(file->KOF_create_directory_path(), 2u);

  file->KOF_set_path_text("rel/dir/file");
  std::string err = stderr_of([&] { EXPECT_EQ(file->KOF_create_directory_path(), 0u); });
  EXPECT_EQ(err, "Cannot make relative directory: rel/dir\n");

  // "plain" exists, so it is passed over as a level even though it is a regular file; the failure
  // comes at "sub", the first thing to be made.
  write_file(dir + "/plain", "p");
  at("/plain/sub/file");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_create_directory_path(), 0u); });
  EXPECT_EQ(err, "Error creating level 1 partial path: " + dir + "/plain/sub\n");
}

TEST_F(File_Test, CompressedWriteThenReadAppendsToTheDestination) {
  at("/packed");
  file->set_KOF_compressed(1);
  const std::string text = "Some contents that go through zlib, some contents.";
  KOF_String *source = string_of(text);
  ASSERT_EQ(file->KOF_write_contents_from_string(source), 1);
  std::string raw = read_file(dir + "/packed");
  ASSERT_FALSE(raw.empty());
  // The first byte of a zlib stream with the usual 32 KB window, which shows that the file holds
  // packed data and not the text.
  EXPECT_EQ(uint8_t(raw[0]), 0x78);

  // Reads go by the size the object remembers, so the size of the packed file has to be fetched
  // after the write.
  file->KOF_refresh_attributes();
  KOF_String *destination = string_of("X");
  file->KOF_read_contents_into_string(destination);
  EXPECT_EQ(KOF_text(destination), "X" + text);

  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
  // The 7 stands in front to show that unpacked bytes are added after it; the text is therefore
  // compared from the second element on.
  KOF_bytes_append(bytes, 7);
  file->KOF_read_contents_into_bytes(bytes);
  ASSERT_EQ(bytes->length, text.size() + 1);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes->elements) + 1, text.size()), text);

  // Raw reads replace the contents.
  file->set_KOF_compressed(0);
  file->KOF_read_contents_into_string(destination);
  EXPECT_EQ(KOF_text(destination), raw);

  // A file that is not a zlib stream empties the destination.
  write_file(dir + "/packed", "plain text, not packed");
  file->KOF_refresh_attributes();
  file->set_KOF_compressed(1);
  std::string err = stderr_of([&] { file->KOF_read_contents_into_string(destination); });
  EXPECT_EQ(err, "Error: Decompress failed while reading contents of file: " + dir + "/packed\n");
  EXPECT_EQ(destination->length, 0u);

  // Zero bytes, compressed: an empty file.
  KOF_String *nothing = (new KOF_String)->KOF_init();
  EXPECT_EQ(file->KOF_write_contents_from_string(nothing), 1);
  EXPECT_EQ(read_file(dir + "/packed"), "");
  for (KOF_String *s : {source, destination, nothing}) s->KOF_release();
  bytes->KOF_release();
}

TEST_F(File_Test, ReadsUseTheCachedSize) {
  at("/f");
  write_file(dir + "/f", "0123456789");
  file->KOF_refresh_attributes();
  EXPECT_EQ(file->size, 10u);
  // Grows the file to 13 bytes behind the object's back. The remembered size stays 10, so exactly
  // the first 10 bytes are read.
  write_file(dir + "/f", "0123456789abc");
  KOF_String *s = string_of("old");
  file->KOF_read_contents_into_string(s);
  EXPECT_EQ(KOF_text(s), "0123456789");

  // Now the file is shorter than remembered: the 5 bytes that were there are kept, and the
  // difference is only a warning.
  write_file(dir + "/f", "01234");
  std::string err = stderr_of([&] { file->KOF_read_contents_into_string(s); });
  EXPECT_EQ(KOF_text(s), "01234");
  EXPECT_EQ(err, "Warning: Discrepancy in actual length read 5 v.s. content size 10 while "
                 "reading contents of file: " + dir + "/f\n");

  write_file(dir + "/empty", "");
  at("/empty");
  file->KOF_refresh_attributes();
  err = stderr_of([&] { file->KOF_read_contents_into_string(s); });
  EXPECT_EQ(err, "Error, zero content size for file: " + dir + "/empty\n");
  EXPECT_EQ(s->length, 0u);

  at("/none");
  // Gives the string something to lose, so that the empty result shows a failed open clearing it.
  s->KOF_copy_characters_length("abc", 3);
  err = stderr_of([&] { file->KOF_read_contents_into_string(s); });
  EXPECT_EQ(err, "Error opening file: " + dir + "/none\n");
  EXPECT_EQ(s->length, 0u);
  s->KOF_release();
}

TEST_F(File_Test, FailedWriteKeepsTheOldContents) {
  at("/keep");
  write_file(dir + "/keep", "old contents");
  ::chmod((dir + "/keep").c_str(), 0640);
  KOF_String *fresh = string_of(std::string(4000, 'n'));

  // A write that fails half way (the file-size limit bites) leaves the
  // old file as it was, and no temporary behind.
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignored, it lets
  // the write return an error instead, which is the path under test.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered. An ordinary user may raise that again up to the hard limit,
  // but could not bring back a lowered hard limit. The 4000 bytes then stop at 100.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string err = stderr_of([&] { EXPECT_EQ(file->KOF_write_contents_from_string(fresh), 0); });
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(err, "Error writing contents to file: " + dir + "/keep\n");
  EXPECT_EQ(read_file(dir + "/keep"), "old contents");
  // "ls -A" also lists names that start with a dot, so a hidden temporary file would raise the
  // count above one.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) -eq 1").c_str()), 0);

  // A successful write replaces the contents and keeps the mode.
  ASSERT_EQ(file->KOF_write_contents_from_string(fresh), 1);
  EXPECT_EQ(read_file(dir + "/keep"), std::string(4000, 'n'));
  struct stat st;
  ASSERT_EQ(::stat((dir + "/keep").c_str(), &st), 0);
  // A file newly made by this class has mode 0600 by default, so 0640 must have been carried over
  // from the file that was replaced.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A target under a regular file cannot be written.
  at("/keep/under");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_write_contents_from_string(fresh), 0); });
  EXPECT_EQ(err, "Error opening file: " + dir + "/keep/under\n");

  // A folder that cannot be written (permissions do not bite for root).
  if (::geteuid() != 0) {
    ::mkdir((dir + "/ro").c_str(), 0700);
    write_file(dir + "/ro/f", "kept");
    ::chmod((dir + "/ro").c_str(), 0500);
    at("/ro/f");
    // The file itself may be written by its owner; it is the folder that refuses new entries. The
    // write fails because it needs to make something beside the target.
    err = stderr_of([&] { EXPECT_EQ(file->KOF_write_contents_from_string(fresh), 0); });
    EXPECT_EQ(err, "Error opening file: " + dir + "/ro/f\n");
    EXPECT_EQ(read_file(dir + "/ro/f"), "kept");
  }
  fresh->KOF_release();
}

TEST_F(File_Test, WritesThroughASymbolicLinkReachTheFileItNames) {
  write_file(dir + "/real", "a");
  ASSERT_EQ(::symlink((dir + "/real").c_str(), (dir + "/link").c_str()), 0);
  at("/link");
  KOF_String *s = string_of("b");
  EXPECT_EQ(file->KOF_write_contents_from_string(s), 1);
  struct stat st;
  ASSERT_EQ(::lstat((dir + "/link").c_str(), &st), 0);
  // Putting a new file in place of the link's own name would leave a regular file here and the old
  // "a" in "/real".
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(dir + "/real"), "b");
  s->KOF_release();
}

// One chain on one file: each step starts from the name the step before left, so the order
// matters.
TEST_F(File_Test, CopyMoveBackstoreRestoreRemove) {
  write_file(dir + "/f", "contents");
  at("/f");
  file->KOF_refresh_attributes();
  file->set_KOF_reports_actions(1);
  KOF_String *copy = string_of(dir + "/copy");
  std::string out = stdout_of([&] { EXPECT_EQ(file->KOF_copy_contents_to(copy), 1); });
  EXPECT_EQ(out, "Copied file: " + dir + "/f to " + dir + "/copy\n");
  EXPECT_EQ(read_file(dir + "/copy"), "contents");

  // Copying a file onto itself is refused instead of emptying it.
  KOF_String *self = string_of(dir + "/./f");
  std::string err = stderr_of([&] { EXPECT_EQ(file->KOF_copy_contents_to(self), 0); });
  EXPECT_EQ(err, "Error copying to file: " + dir + "/./f\n");
  EXPECT_EQ(read_file(dir + "/f"), "contents");

  KOF_String *moved = string_of(dir + "/moved");
  out = stdout_of([&] { EXPECT_EQ(file->KOF_move_to(moved), 1); });
  EXPECT_EQ(out, "Moved file: " + dir + "/f to " + dir + "/moved\n");
  EXPECT_EQ(path(), dir + "/moved");
  EXPECT_FALSE(exists(dir + "/f"));

  out = stdout_of([&] { EXPECT_EQ(file->KOF_backstore(), 1); });
  EXPECT_EQ(out, "Backstored file: " + dir + "/moved\n");
  EXPECT_EQ(path(), dir + "/moved~");
  EXPECT_EQ(file->path->characters[file->path->length], '\0');
  EXPECT_TRUE(exists(dir + "/moved~"));

  // Restoring is asked for under the original name, not the one with "~" that the object holds
  // after the backstore.
  at("/moved");
  out = stdout_of([&] { EXPECT_EQ(file->KOF_restore(), 1); });
  EXPECT_EQ(out, "Restored file: " + dir + "/moved\n");
  EXPECT_EQ(read_file(dir + "/moved"), "contents");

  out = stdout_of([&] { EXPECT_EQ(file->KOF_remove(), 1); });
  EXPECT_EQ(out, "Removed file: " + dir + "/moved\n");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_remove(), 0); });
  EXPECT_EQ(err, "Error removing file: " + dir + "/moved\n");
  err = stderr_of([&] { EXPECT_EQ(file->KOF_move_to(moved), 0); });
  EXPECT_EQ(err, "Error moving file: " + dir + "/moved to " + dir + "/moved\n");
  for (KOF_String *s : {copy, self, moved}) s->KOF_release();
}

TEST_F(File_Test, SymbolicLinksAndRefresh) {
  ::mkdir((dir + "/d").c_str(), 0755);
  at("/d");
  KOF_String *link = string_of(dir + "/l");
  EXPECT_EQ(file->KOF_make_symbolic_link_at(link), 1);
  // Replacing an existing link works; a regular file is never replaced.
  EXPECT_EQ(file->KOF_make_symbolic_link_at(link), 1);
  write_file(dir + "/plain", "x");
  KOF_String *plain = string_of(dir + "/plain");
  file->set_KOF_reports_actions(1);
  // This refusal is printed on stdout, not on stderr.
  std::string out = stdout_of([&] { EXPECT_EQ(file->KOF_make_symbolic_link_at(plain), 0); });
  EXPECT_EQ(out, "Cannot create a symbolic link entry over the regular file: " + dir + "/plain\n");
  EXPECT_EQ(read_file(dir + "/plain"), "x");

  at("/l");
  file->KOF_refresh_attributes();
  EXPECT_TRUE(file->exists);
  // Refreshing follows the link and reports the folder behind it, so the link type is set by hand
  // before the target is resolved.
  EXPECT_EQ(file->file_type, KOF_FILE_TYPE_DIRECTORY);
  file->set_KOF_file_type(KOF_FILE_TYPE_LINK);
  file->KOF_resolve_link_target();
  EXPECT_EQ(path(), dir + "/d");

  at("/plain");
  ::chmod((dir + "/plain").c_str(), 0644);
  file->KOF_refresh_attributes();
  EXPECT_EQ(file->file_type, KOF_FILE_TYPE_REGULAR);
  EXPECT_EQ(file->size, 1u);
  EXPECT_TRUE(file->owner_read && file->owner_write && file->group_read && file->other_read);
  EXPECT_FALSE(file->owner_execute || file->group_write || file->other_write);
  EXPECT_TRUE(file->KOF_may_write_read(1, 1));
  // The arguments ask for execute, write and read in that order. Mode 0644 has no execute bit, so
  // asking for that alone fails.
  EXPECT_FALSE(file->KOF_may_execute_write_read(1, 0, 0));

  at("/none");
  file->KOF_refresh_attributes();
  EXPECT_FALSE(file->exists);
  // The size was 1 from "/plain"; a missing file must not keep it.
  EXPECT_EQ(file->size, 0u);
  link->KOF_release();
  plain->KOF_release();
}

TEST_F(File_Test, UniquePathIsNameTimeAndExtension) {
  at("");
  KOF_String *n = string_of("n"), *e = string_of("e");
  file->KOF_make_unique_path_extension(n, e);
  // dir/n_<hex seconds>_<hex microseconds>.e
  std::string made = path();
  ASSERT_EQ(made.rfind(dir + "/n_", 0), 0u) << made;
  // Skips the folder and the three characters "/n_", leaving "<seconds>_<microseconds>.e".
  std::string tail = made.substr(dir.size() + 3);
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail.substr(tail.size() - 2), ".e");
  tail.resize(tail.size() - 2);
  size_t underscore = tail.find('_');
  ASSERT_NE(underscore, std::string::npos);
  const std::string seconds = tail.substr(0, underscore), micros = tail.substr(underscore + 1);
  const long long now = (long long)time(nullptr);
  // Allows five seconds between making the name and reading the clock here.
  EXPECT_LE(std::llabs(std::stoll(seconds, nullptr, 16) - now), 5) << seconds;
  EXPECT_FALSE(micros.empty());
  EXPECT_EQ(micros.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(seconds.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(file->path->characters[file->path->length], '\0');
  n->KOF_release();
  e->KOF_release();
}

TEST_F(File_Test, ForwardingFollowsTheServiceKind) {
  KOF_File_Service *service = (new KOF_File_Service)->KOF_init();
  file->set_KOF_file_service(service);
  struct Case { uint32_t kind; uint32_t answer; bool created; };
  // Kinds 1 and 3 make the file on disk; 0 and 2 answer 0 and leave the disk alone.
  const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 0, false}, {3, 1, true}};
  for (const Case &c : cases) {
    service->kind = c.kind;
    at("/made" + std::to_string(c.kind));
    EXPECT_EQ(file->KOF_create_file(), c.answer) << c.kind;
    EXPECT_EQ(exists(path()), c.created) << c.kind;
  }
  // A null service of kind 2 answers 1 to a move: the path follows.
  service->kind = 2;
  KOF_String *destination = string_of(dir + "/elsewhere");
  EXPECT_EQ(file->KOF_move_to(destination), 1);
  EXPECT_EQ(path(), dir + "/elsewhere");
  EXPECT_EQ(service->file, file);
  // Nothing was ever made at "/elsewhere", so the answer comes from the service, and only the path
  // gains its "~".
  EXPECT_EQ(file->KOF_backstore(), 1);
  EXPECT_EQ(path(), dir + "/elsewhere~");
  service->kind = 0;
  EXPECT_EQ(file->KOF_remove(), 0);
  destination->KOF_release();
  service->KOF_release();
}

TEST_F(File_Test, RightsOfAnotherUsersFileComeFromTheOtherFlags) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs the superuser";
  write_file(dir + "/theirs", "x");
  ASSERT_EQ(::chown((dir + "/theirs").c_str(), 54321, 54321), 0);
  ASSERT_EQ(::chmod((dir + "/theirs").c_str(), 0644), 0);
  at("/theirs");
  file->KOF_refresh_attributes();
  EXPECT_EQ(file->owner_id, 54321);
  // Mode 0644 gives others read only, hence 1, 0, 0. The superuser running this could write the
  // file anyway, so the rights are worked out from the mode bits and not by trying the access.
  EXPECT_EQ(file->may_read, 1);
  EXPECT_EQ(file->may_write, 0);
  EXPECT_EQ(file->may_execute, 0);
  // Without details, the rights are not recomputed.
  ASSERT_EQ(::chmod((dir + "/theirs").c_str(), 0600), 0);
  file->set_KOF_keeps_details(0);
  file->KOF_refresh_attributes();
  // Mode 0600 gives others nothing, but the old 1 stays until details are switched on again and
  // the attributes refreshed.
  EXPECT_EQ(file->may_read, 1);
  file->set_KOF_keeps_details(1);
  file->KOF_refresh_attributes();
  EXPECT_EQ(file->may_read, 0);
}

namespace {
// Keeps one string per key name, as a dictionary coder would.
class Recording_Coder : public KOF_Keyed_Coder {
 public:
  // Holds a single pair: encoding a second string replaces the first.
  std::string key, value;
  void KOF_encode_string_for_key(KOF_String *text, KOF_String *k) override {
    key = KOF_text(k);
    value = KOF_text(text);
  }
  // An unknown key returns null and leaves the status untouched. A found string is autoreleased,
  // so the caller does not own it and an autorelease scope must be open.
  KOF_String *KOF_decode_string_for_key_status(KOF_String *, KOF_String *k, uint32_t *status) override {
    if (KOF_text(k) != key) return nullptr;
    *status = 0;
    return static_cast<KOF_String *>(string_of(value)->KOF_autorelease());
  }
};
}  // namespace

TEST_F(File_Test, ArchivesItsPathUnderTheKeyPath) {
  // Declared first and so closed last: the string handed out by the decoder stays alive until the
  // end of the test.
  ZQ_Autorelease_Scope scope;
  Recording_Coder *coder = new Recording_Coder;
  coder->KOF_init();
  file->KOF_set_path_text("/some/where");
  file->KOF_encode_with_coder(coder);
  EXPECT_EQ(coder->key, "path");
  EXPECT_EQ(coder->value, "/some/where");
  KOF_File *decoded = (new KOF_File)->KOF_init_and_decode_with_coder(coder);
  EXPECT_EQ(KOF_text(decoded->path), "/some/where");
  EXPECT_EQ(decoded->path->characters[decoded->path->length], '\0');
  // A coder without the key leaves the path as it was.
  KOF_Keyed_Coder *null_coder = (new KOF_Keyed_Coder)->KOF_init();
  decoded->KOF_decode_with_coder(null_coder);
  EXPECT_EQ(KOF_text(decoded->path), "/some/where");
  decoded->KOF_release();
  null_coder->KOF_release();
  coder->KOF_release();
}

TEST(FileService, NullServicesAnswerWithoutDoingAnything) {
  KOF_Directory_Service *service = (new KOF_Directory_Service)->KOF_init();
  EXPECT_EQ(service->kind, 0u);
  EXPECT_EQ(service->file, nullptr);
  KOF_String *s = string_of("kept");
  // The calls that make something answer 0 (nothing made), while those below that copy, move,
  // remove or write answer 1. Reading leaves the string as it was.
  EXPECT_EQ(service->KOF_create_file(), 0u);
  EXPECT_EQ(service->KOF_create_directory(), 0u);
  EXPECT_EQ(service->KOF_create_directory_path(), 0u);
  EXPECT_EQ(service->KOF_create_deep_directory(s), 0u);
  EXPECT_EQ(service->KOF_copy_contents_to(s), 1);
  EXPECT_EQ(service->KOF_copy_directory_to(s), 1);
  EXPECT_EQ(service->KOF_move_to(s), 1);
  EXPECT_EQ(service->KOF_remove(), 1);
  EXPECT_EQ(service->KOF_write_contents_length("x", 1), 1);
  service->KOF_read_contents_into_string(s);
  EXPECT_EQ(KOF_text(s), "kept");
  // A selector has one colon for each argument, so the two-argument write is looked up with its
  // name split at "length".
  EXPECT_TRUE(service->KOF_responds_to_selector(ZQ_SEL("KOF_copy_directory_to:")));
  EXPECT_TRUE(service->KOF_responds_to_selector(ZQ_SEL("KOF_write_contents:length:")));
  s->KOF_release();
  service->KOF_release();
}

TEST_F(File_Test, KilledWritesLeaveNothingBesideTheTarget) {
  at("/target");
  write_file(dir + "/target", "old");
  // 8 MiB, large enough that a write takes a while and a kill can land in the middle of it.
  const std::string big(8u << 20, 'z');
  // Writers stopped by SIGKILL at different moments of their writes.
  for (int trial = 0; trial < 12; ++trial) {
    // The child writes in an endless loop and ends only by the signal, so it never gets back into
    // the test framework. The wait before the kill grows by 3 ms a trial, from 2 ms to 35 ms.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KOF_File *writer = (new KOF_File)->KOF_init();
      writer->set_KOF_path(string_of(dir + "/target"));
      for (;;) writer->KOF_write_contents_length(big.data(), uint32_t(big.size()));
    }
    ::usleep(useconds_t(2000 + trial * 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the writer is really gone, so that neither the next trial nor the checks below
    // run beside a live one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }
  // Only the target is there, old or new but whole.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) -eq 1").c_str()), 0);
  std::string contents = read_file(dir + "/target");
  EXPECT_TRUE(contents == "old" || contents == big) << contents.size();
}

/*
 * Runs the string, wide string, binary and file streams and compares what they leave behind: text,
 * raw bytes, error counts and paths. Print calls add to a target string or a file, and receive
 * calls go on from where the last one stopped, so the order of calls in a test decides its
 * expected values. A file that a test writes through a stream is closed before it is read back,
 * because the writer is still in scope then.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/streams/kof_file_streams.h"
#include "foundation/streams/kof_string_streams.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The ZQ_Ref takes over the reference made by new, which is why a string held by it alone shows a
// retain count of 1. In text(x).get() the temporary lives until the end of the full statement, so
// the test must not keep that pointer.
ZQ_Ref<KOF_String> text(std::string_view s) {
  return ZQ_Ref<KOF_String>(
      (new KOF_String)->KOF_string_init_with_elements_count(s.data(), uint32_t(s.size())));
}

std::string str(KOF_String *s) { return std::string(s->KOF_string_view()); }

std::vector<uint8_t> bytes_of(KOF_String *s) {
  return std::vector<uint8_t>(s->characters, s->characters + s->length);
}

// A temporary folder removed with the fixture.
struct Folder : ZQ_Temporary_Folder {
  Folder() : ZQ_Temporary_Folder("zq_streams") {}
  void write(const char *name, const std::string &contents) const {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(file(name), std::ios::binary) << contents;
  }
};

}  // namespace

TEST(String_Stream, AppendsFormattedText) {
  ZQ_Ref<KOF_String_Stream> stream((new KOF_String_Stream)->KOF_init());
  EXPECT_EQ(stream->target_string->capacity, 1024u);
  stream->KOF_print_int(7);
  stream->KOF_print_character('x');
  stream->KOF_print_double(0.5);
  EXPECT_EQ(str(stream->target_string), "7x0.5");
  stream->set_KOF_error_count(3);
  stream->KOF_reset();
  EXPECT_EQ(stream->target_string->length, 0u);
  EXPECT_EQ(stream->error_count, 0u);

  ZQ_Ref<KOF_Unsigned_Array> list((new KOF_Unsigned_Array)->KOF_init());
  list->KOF_unsigned_array_append_element(1);
  list->KOF_unsigned_array_append_element(2);
  stream->KOF_print_object(list.get());
  EXPECT_EQ(str(stream->target_string), "{1, 2}");
  // A piece longer than the format buffer is appended whole.
  stream->KOF_reset();
  // One digit, the point and 2000 decimals make 2002 characters.
  stream->KOF_print_double_format(1.0, "%.2000f");
  EXPECT_EQ(stream->target_string->length, 2002u);
}

TEST(String_Stream, AttachedTargetIsBorrowed) {
  auto target = text("a");
  {
    // The inner scope ends the stream first, so the checks below see whether the target keeps its
    // text and is back to its owner's single reference.
    ZQ_Ref<KOF_String_Stream> stream((new KOF_String_Stream)->KOF_init());
    stream->KOF_attach_string(target.get());
    stream->KOF_print_string(text("bc").get());
    stream->KOF_print_hex(255);
  }
  EXPECT_EQ(str(target.get()), "abc000000FF");
  EXPECT_EQ(target->get_KOF_retain_count(), 1u);
}

TEST(Widestring_Stream, WidensEachByte) {
  ZQ_Ref<KOF_Widestring_Stream> stream((new KOF_Widestring_Stream)->KOF_init());
  stream->KOF_print_int(-1);
  // A byte string is not decoded: 0xE9 is widened as a signed char, -23, giving 0xFFFFFFE9. The
  // wide string below was decoded from UTF-8 and gives 0xE9 for the same letter.
  stream->KOF_print_string(text("\xE9").get());
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8("\xC3\xA9"));
  stream->KOF_print_widestring(wide.get());
  KOF_Widestring *t = stream->target_widestring;
  EXPECT_EQ(std::vector<uint32_t>(t->characters, t->characters + t->length),
            (std::vector<uint32_t>{'-', '1', 0xFFFFFFE9u, 0xE9u}));
}

TEST(Binary_String_Stream, WritesHostOrderBytes) {
  ZQ_Ref<KOF_Binary_String_Stream> stream((new KOF_Binary_String_Stream)->KOF_init());
  stream->KOF_print_int(1);
  // 1.0 is 0x3FF0000000000000, so a little-endian host puts six zero bytes first, then F0 and 3F,
  // after the four bytes of the int.
  stream->KOF_print_double(1.0);
  EXPECT_EQ(bytes_of(stream->target_string),
            (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  stream->KOF_reset();
  const uint8_t three[] = {1, 2, 3};
  ZQ_Ref<KOF_Bytes> list((new KOF_Bytes)->KOF_bytes_init_with_elements_count(three, 3));
  stream->KOF_print_delimited_list(list.get());
  EXPECT_EQ(bytes_of(stream->target_string), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(File_Stream, OpensRelativeToTheDefaultDirectory) {
  Folder folder;
  folder.write("a.txt", "12 2.5 z");
  std::string dir = folder.path() + "/";
  auto directory = text(dir);
  KOF_File_Stream::set_KOF_default_directory(directory.get());
  ZQ_Ref<KOF_File_Stream> stream((new KOF_File_Stream)->KOF_init_for_reading_path(text("a.txt").get()));
  // The default directory is shared by the class, so it is cleared before later opens. The stream
  // has already built its full path, as the check on path shows.
  KOF_File_Stream::set_KOF_default_directory(nullptr);
  EXPECT_TRUE(stream->KOF_is_ok());
  EXPECT_EQ(str(stream->path), dir + "a.txt");
  int32_t i = 0;
  double d = 0;
  stream->KOF_receive_int(&i);
  stream->KOF_receive_double(&d);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(d, 2.5);
  stream->KOF_close();

  ZQ_Ref<KOF_File_Stream> missing(
      (new KOF_File_Stream)->KOF_init_for_reading_path(text(folder.file("none.txt")).get()));
  EXPECT_EQ(missing->file_handle, nullptr);
  EXPECT_FALSE(missing->KOF_is_ok());
  // Closing clears the failed state even though no file was opened.
  missing->KOF_close();
  EXPECT_TRUE(missing->KOF_is_ok());
}

TEST(File_Stream, PathOperations) {
  ZQ_Ref<KOF_File_Stream> stream((new KOF_File_Stream)->KOF_init());
  // A name without a slash gives the root, not an empty path. The terminator is checked too, since
  // shortening the path moves the place where it must stand.
  struct Case {
    const char *start, *expected;
  } cases[] = {{"/a/b/c.txt", "/a/b"}, {"c.txt", "/"}};
  for (const auto &c : cases) {
    stream->set_KOF_path(text(c.start).get());
    stream->KOF_remove_last_path_component();
    EXPECT_EQ(str(stream->path), c.expected);
    EXPECT_EQ(stream->path->characters[stream->path->length], '\0');
  }
  stream->KOF_set_path_component(text("/d").get(), text("n").get());
  stream->KOF_append_path_extension(text("txt").get());
  EXPECT_EQ(str(stream->path), "/d/n.txt");
}

TEST(File_Stream, WritesAndReadsWholeFiles) {
  Folder folder;
  std::string name = folder.file("w.txt");
  ZQ_Ref<KOF_File_Stream> out((new KOF_File_Stream)->KOF_init_for_writing_path(text(name).get()));
  out->KOF_print_characters(KOF_C_String{"v=", 2});
  out->KOF_print_int(5);
  out->KOF_close();
  ZQ_Ref<KOF_File_Stream> in((new KOF_File_Stream)->KOF_init_for_reading_path(text(name).get()));
  // Starts non-empty to show that a read replaces the contents; the empty file further down leaves
  // them as they were and counts as no error.
  auto contents = text("old");
  in->KOF_read_whole_file_into(contents.get());
  EXPECT_EQ(str(contents.get()), "v=5");
  EXPECT_TRUE(in->KOF_is_ok());

  folder.write("empty", "");
  ZQ_Ref<KOF_File_Stream> empty(
      (new KOF_File_Stream)->KOF_init_for_reading_path(text(folder.file("empty")).get()));
  auto untouched = text("keep");
  empty->KOF_read_whole_file_into(untouched.get());
  EXPECT_EQ(str(untouched.get()), "keep");
  EXPECT_TRUE(empty->KOF_is_ok());
}

TEST(File_Stream, RefusesAFileOfFourGibibytes) {
  Folder folder;
  std::string name = folder.file("big");
  std::FILE *f = std::fopen(name.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Gives the file its size without writing data. 4 GiB + 3 cut to 32 bits would be 3, so a size
  // narrowed before the check would pass for a three-byte file.
  bool sparse = ftruncate(fileno(f), off_t(0x100000000ll) + 3) == 0;
  std::fclose(f);
  if (!sparse) GTEST_SKIP() << "no sparse files here";
  ZQ_Ref<KOF_File_Stream> in((new KOF_File_Stream)->KOF_init_for_reading_path(text(name).get()));
  auto contents = text("keep");
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->message_count;
  testing::internal::CaptureStderr();
  in->KOF_read_whole_file_into(contents.get());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(str(contents.get()), "keep");
  EXPECT_EQ(in->error_count, 1u);
  EXPECT_EQ(console->message_count, before + 1);
  EXPECT_NE(err.find("4 GiB"), std::string::npos);
}

TEST(Binary_File_Stream, ReadsSwappedValuesAndCountsShortReads) {
  Folder folder;
  // The length is given because the text starts with a zero byte. It holds 1 and 1.0 with the high
  // byte first, the reverse of a little-endian host.
  folder.write("b", std::string("\x00\x00\x00\x01\x3F\xF0\x00\x00\x00\x00\x00\x00", 12));
  ZQ_Ref<KOF_Binary_File_Stream> in(
      (new KOF_Binary_File_Stream)->KOF_init_for_reading_path(text(folder.file("b")).get()));
  in->set_KOF_swaps_bytes(1);
  uint32_t u = 0;
  double d = 0;
  in->KOF_receive_unsigned(&u);
  in->KOF_receive_double(&d);
  EXPECT_EQ(u, 1u);
  EXPECT_EQ(d, 1.0);
  // Both start non-zero, so the zeros below come from the reads: at the end of the file a receive
  // stores 0 and adds one error.
  int32_t past = 9;
  char c = 'q';
  in->KOF_receive_int(&past);
  in->KOF_receive_character(&c);
  EXPECT_EQ(past, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(in->error_count, 2u);

  std::string name = folder.file("out");
  ZQ_Ref<KOF_Binary_File_Stream> out(
      (new KOF_Binary_File_Stream)->KOF_init_for_writing_path(text(name).get()));
  out->KOF_print_int(1);
  out->KOF_print_double(1.0);
  out->KOF_close();
  std::ifstream back(name, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF0\x3F", 12));
}

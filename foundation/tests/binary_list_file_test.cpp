/*
 * Tests the size check that guards list records and the reading of whole list files. Records are
 * assembled in memory from words and text, so that counts can be made to disagree with the bytes
 * that follow. The file test writes a list, then overwrites it with a reversed mark and with a
 * header cut short, refreshing the file object after each change so that it sees the new size.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_binary_header.h"
#include "foundation/files/kof_binary_list_file.h"
#include "foundation/files/kof_file.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A list record built word by word: counts and cells in native order.
struct Record {
  std::string bytes;
  Record &word(uint32_t value) {
    // Text is added without padding, so a word after "ab" starts at an offset that is not a
    // multiple of four.
    bytes.append(reinterpret_cast<const char *>(&value), 4);
    return *this;
  }
  Record &text(const std::string &cells) {
    bytes += cells;
    return *this;
  }
  // Reverses each whole group of four bytes. This imitates the other byte order only for records
  // made of words, since text would be reversed too; a tail under four bytes is left alone.
  std::string swapped_words() const {
    std::string out = bytes;
    for (size_t i = 0; i + 4 <= out.size(); i += 4) std::swap(out[i], out[i + 3]), std::swap(out[i + 1], out[i + 2]);
    return out;
  }
};

}  // namespace

TEST(BinaryListFile, RecordSizeRefusesCountsThatDoNotFit) {
  // The record is a count, then a length and cells per string: 4 + (4 + 2) + (4 + 0) = 14 bytes.
  // The bytes are copied out before the temporary Record ends.
  const std::string ab_and_empty = Record().word(2).word(2).text("ab").word(0).bytes;
  struct Case { std::string bytes; uint32_t cell; uint32_t expected; const char *what; };
  // 0xFFFFFFFF is the refusal value. In the overflow case 0x40000001 cells of 4 bytes make
  // 0x100000004, which cut to 32 bits is 4, exactly the text present; a 32-bit product would let
  // it pass.
  const Case cases[] = {
      {ab_and_empty, 1, 14, "two strings"},
      {ab_and_empty + "trailing", 1, 14, "bytes after the record are not part of it"},
      {Record().word(0).bytes, 1, 4, "empty list"},
      {Record().word(1).word(2).text("abcdefgh").bytes, 4, 16, "two wide cells"},
      {Record().word(3).word(2).text("ab").word(0).bytes, 1, 0xFFFFFFFFu, "count claims three"},
      {Record().word(1).word(3).text("ab").bytes, 1, 0xFFFFFFFFu, "length claims three"},
      {Record().word(1).word(0x40000001u).text("abcd").bytes, 4, 0xFFFFFFFFu, "cells overflow 32 bits"},
      {Record().word(0xFFFFFFFFu).bytes, 1, 0xFFFFFFFFu, "huge count, no elements"},
      {std::string("\x01\x00", 2), 1, 0xFFFFFFFFu, "shorter than a count"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KOF_binary_list_record_size(c.bytes.data(), uint32_t(c.bytes.size()), 0, c.cell),
              c.expected) << c.what;
  // The same record written on a machine of the other byte order.
  Record wide;
  wide.word(1).word(2).word('a').word('b');
  const std::string other = wide.swapped_words();
  EXPECT_EQ(KOF_binary_list_record_size(other.data(), uint32_t(other.size()), 1, 4), 16u);
  // Read without swapping, the count 1 becomes 0x01000000 and the length 2 becomes 0x02000000, far
  // more than 16 bytes can hold.
  EXPECT_EQ(KOF_binary_list_record_size(other.data(), uint32_t(other.size()), 0, 4), 0xFFFFFFFFu);
}

TEST(BinaryListFile, ReadsGiveTheSwapFlagAndRefuseShortFiles) {
  ZQ_Temporary_Folder folder("kof_list_file");
  const std::string dir = folder.path();
  KOF_File *file = (new KOF_File)->KOF_init();
  file->KOF_set_path_text((dir + "/list").c_str());

  KOF_Bytes *empty = (new KOF_Bytes)->KOF_init();
  ASSERT_EQ(KOF_write_binary_list_file(file, empty, 0), 1);
  file->KOF_refresh_attributes();
  // The 64-byte header plus one 4-byte count for the empty list.
  EXPECT_EQ(file->size, 68u);
  uint8_t swap = 9;
  KOF_String *contents = KOF_read_binary_list_file(file, &swap);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(swap, 0);
  EXPECT_EQ(std::string(contents->characters, 32), "KOF_EXTERNAL_BINARY_FORMAT_V1000");
  contents->KOF_release();

  // The mark of the other byte order.
  std::string bytes(68, '\0');
  KOF_write_binary_header(reinterpret_cast<uint8_t *>(bytes.data()));
  std::swap(bytes[32], bytes[35]);
  std::swap(bytes[33], bytes[34]);
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before its attributes are refreshed.
  std::ofstream(dir + "/list", std::ios::binary | std::ios::trunc) << bytes;
  file->KOF_refresh_attributes();
  contents = KOF_read_binary_list_file(file, &swap);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(swap, 1);
  contents->KOF_release();

  // One byte short of the header, the longest file that must still be refused for its size.
  std::ofstream(dir + "/list", std::ios::binary | std::ios::trunc) << bytes.substr(0, 63);
  file->KOF_refresh_attributes();
  EXPECT_EQ(KOF_read_binary_list_file(file, &swap), nullptr);

  empty->KOF_release();
  file->KOF_release();
}

/*
 * Checks two interning tables, one of eight-bit strings and one of wide strings: equal text gives
 * back one stored object, and that object's table_index is the number callers keep. The tests
 * build their inputs with small helpers, intern them, and compare pointers, numbers and text. The
 * file tests write a table through the fixture's file object, take the raw bytes, reverse or
 * damage them, put them back and read them into a second table that already holds an entry. That
 * earlier entry shows whether a read replaced the contents or left them alone. Interning does not
 * take over its argument, so the tests release their own strings as well as the tables.
 */
#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/files/kof_file.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The caller owns the new object and has to release it. The length is passed explicitly, so the
// text needs no terminator.
KOF_String *text(const std::string &s) {
  return (new KOF_String)->KOF_string_init_with_elements_count(s.data(), uint32_t(s.size()));
}

KOF_Widestring *wide(const std::string &s) {
  return (new KOF_Widestring)->KOF_init_from_utf8(s);
}

std::string utf8(KOF_Widestring_Implementation *w) { return w->KOF_utf8_value(); }
std::string chars(KOF_String_Implementation *s) { return std::string(s->characters, s->length); }

// Reverses the four bytes starting at `at`, which has to lie at least four bytes before the end of
// the string.
void swap_word(std::string &bytes, size_t at) {
  std::swap(bytes[at], bytes[at + 3]);
  std::swap(bytes[at + 1], bytes[at + 2]);
}

// Reads in this machine's byte order. The copy is needed because words in a list file may be
// unaligned: after a one-character string the next count starts at byte 73.
uint32_t word_at(const std::string &bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The same list file as a machine of the other byte order writes it: the
// header's mark, every count and every cell wider than a byte reversed.
std::string byte_swapped_list_file(std::string bytes, uint32_t cell_size) {
  // The layout walked here is a 64-byte header with the mark at byte 32, then a word with the
  // number of entries, then for each entry a word with its cell count followed by its cells.
  swap_word(bytes, 32);
  size_t at = 64;
  // Each count is read before it is reversed; read afterwards, it would be a wrong loop bound.
  uint32_t count = word_at(bytes, at);
  swap_word(bytes, at);
  at += 4;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t cells = word_at(bytes, at);
    swap_word(bytes, at);
    at += 4;
    // One-byte cells are stepped over unchanged. An entry with no cells moves on by its count word
    // alone.
    for (uint32_t c = 0; c < cells; ++c, at += cell_size)
      if (cell_size == 4) swap_word(bytes, at);
  }
  return bytes;
}

// Gives each file test its own folder and a file object for the path "table" in it. The tables
// read and write through `file`, while contents() and replace_contents() reach the same path with
// plain streams.
class Table_File_Test : public testing::Test {
 protected:
  // As a member it is destroyed after TearDown has run, so `file` is released while the folder
  // object still exists.
  ZQ_Temporary_Folder folder{"kof_table_test"};
  std::string dir;
  KOF_File *file = nullptr;

  void SetUp() override {
    dir = folder.path();
    file = (new KOF_File)->KOF_init();
    file->KOF_set_path_text((dir + "/table").c_str());
  }
  void TearDown() override { file->KOF_release(); }
  std::string contents() {
    std::ifstream in(dir + "/table", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void replace_contents(const std::string &bytes) {
    std::ofstream(dir + "/table", std::ios::binary | std::ios::trunc) << bytes;
    // The bytes were written without `file` taking part, so its attributes are refreshed before
    // the next read. The temporary stream above is already closed here, so the new contents are
    // complete.
    file->KOF_refresh_attributes();
  }
  // Returns what `block` prints to stderr. The block must not start a capture of its own, because
  // the test library allows one stderr capture at a time.
  template <class F>
  std::string stderr_of(F block) {
    testing::internal::CaptureStderr();
    block();
    return testing::internal::GetCapturedStderr();
  }
};

}  // namespace

TEST(StringIndex, InternsEqualStringsOnceAndTracksOrder) {
  KOF_String_Index *index = (new KOF_String_Index)->KOF_init();
  KOF_String *a = text("a"), *b = text("b"), *a2 = text("a"), *ab = text("ab");
  KOF_String *stored_a = index->KOF_intern_string(a);
  EXPECT_EQ(index->KOF_intern_string(b)->table_index, 1u);
  EXPECT_EQ(index->KOF_intern_string(a2), stored_a);
  EXPECT_EQ(stored_a->table_index, 0u);
  // The index keeps an object of its own, not the one handed in.
  EXPECT_NE(stored_a, a);
  EXPECT_TRUE(index->sorted);

  // Order: "a" < "ab" < "b"; adding "ab" after "b" breaks it.
  KOF_String_Index *other = (new KOF_String_Index)->KOF_init();
  other->KOF_intern_string(a);
  other->KOF_intern_string(ab);
  EXPECT_TRUE(other->sorted);
  other->KOF_intern_string(b);
  // An equal string is already stored, so nothing is appended after "b" and the order stands.
  other->KOF_intern_string(a2);
  EXPECT_TRUE(other->sorted);
  KOF_String_Index *reversed = (new KOF_String_Index)->KOF_init();
  reversed->KOF_intern_string(b);
  reversed->KOF_intern_string(a);
  EXPECT_FALSE(reversed->sorted);
  EXPECT_EQ(reversed->KOF_intern_string(a2)->table_index, 1u);  // the linear search finds it
  reversed->KOF_sort_strings();
  EXPECT_TRUE(reversed->sorted);
  EXPECT_EQ(chars(reversed->strings->elements[0]), "a");
  // Sorting moves the strings but keeps their numbers: "a" came second and stays number 1 although
  // it is now at position 0. After a sort, table_index is not a position in the list.
  EXPECT_EQ(reversed->strings->elements[0]->table_index, 1u);
  EXPECT_EQ(reversed->KOF_intern_string(b)->table_index, 0u);  // the binary search finds it

  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{index, other, reversed, a, b, a2, ab}) o->KOF_release();
}

TEST(StringIndex, InPlaceInterningAndIndexLists) {
  KOF_String_Index *index = (new KOF_String_Index)->KOF_init();
  KOF_String *s = text("key");
  index->KOF_intern_string_in_place(s);
  KOF_String *stored = index->strings->elements[0];
  EXPECT_EQ(s->storage_mode, KOF_STORAGE_INTERNED);
  EXPECT_EQ(s->characters, stored->characters);
  EXPECT_EQ(s->table_index, 0u);
  // Interning a string that is already a view adds no second entry.
  index->KOF_intern_string_in_place(s);
  EXPECT_EQ(index->strings->length, 1u);
  testing::internal::CaptureStderr();
  // The view shares its characters with the stored string, so an append has to be refused or it
  // would change the entry itself.
  s->KOF_string_append_element('x');
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot append element through link"),
            std::string::npos);
  EXPECT_EQ(chars(stored), "key");
  // A stored string handed back is left as it is.
  index->KOF_intern_string_in_place(stored);
  EXPECT_EQ(stored->storage_mode, KOF_STORAGE_OWNED);

  KOF_String_List *names = (new KOF_String_List)->KOF_init();
  for (const char *n : {"x", "y", "x"}) names->KOF_append_c_string(KOF_C_String{n, 1});
  KOF_Unsigned_Array *indices = (new KOF_Unsigned_Array)->KOF_init();
  index->KOF_intern_strings_indices_into(names, indices);
  ASSERT_EQ(indices->length, 3u);
  // "key" already holds 0, so "x" gets 1, "y" gets 2, and the second "x" gets 1 again.
  EXPECT_EQ(std::vector<uint32_t>(indices->elements, indices->elements + 3), (std::vector<uint32_t>{1, 2, 1}));

  KOF_Unsigned_Array *wanted = (new KOF_Unsigned_Array)->KOF_init();
  // Three strings are stored, so 7 is out of range. It is reported and skipped, which leaves two
  // results for three indices: positions in `out` need not match those in `wanted`.
  for (uint32_t i : {2u, 0u, 7u}) KOF_unsigned_array_append(wanted, i);
  KOF_String_List *out = (new KOF_String_List)->KOF_init();
  testing::internal::CaptureStderr();
  index->KOF_strings_at_indices_into(wanted, out);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Index beyond the stored strings"), std::string::npos);
  ASSERT_EQ(out->length, 2u);
  EXPECT_EQ(chars(out->elements[0]), "y");
  EXPECT_EQ(chars(out->elements[1]), "key");
  EXPECT_NE(out->elements[1], stored);

  s->KOF_release();  // frees nothing of the index's
  EXPECT_EQ(chars(stored), "key");
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{index, names, indices, wanted, out}) o->KOF_release();
}

TEST_F(Table_File_Test, StringIndexFileReadsBackInEitherByteOrder) {
  KOF_String_Index *index = (new KOF_String_Index)->KOF_init();
  KOF_String *a = text("a"), *bc = text("bc");
  index->KOF_intern_string(a);
  index->KOF_intern_string(bc);
  index->KOF_write_name_table_to_file(file);
  const std::string written = contents();
  // 64 header bytes, 4 for the number of strings, 4 + 1 for "a" and 4 + 2 for "bc" make 79.
  ASSERT_EQ(written.size(), 79u);

  for (const std::string &bytes : {written, byte_swapped_list_file(written, 1)}) {
    replace_contents(bytes);
    KOF_String_Index *read = (new KOF_String_Index)->KOF_init();
    KOF_String *old = text("old");
    read->KOF_intern_string(old);  // replaced by the file
    old->KOF_release();
    read->KOF_read_name_table_from_file(file);
    ASSERT_EQ(read->strings->length, 2u);
    EXPECT_EQ(chars(read->strings->elements[0]), "a");
    EXPECT_EQ(chars(read->strings->elements[1]), "bc");
    EXPECT_EQ(read->strings->elements[1]->table_index, 1u);
    // Lookup has to work on the strings just read, not only on those interned one by one.
    EXPECT_EQ(read->KOF_intern_string(bc)->table_index, 1u);
    read->KOF_release();
  }

  // Short files and lying counts change nothing.
  std::string lying = written;
  lying[64] = 3;  // three strings claimed, two there
  // The first two are shorter than the 64-byte header. In the third, the count of a third string
  // would start at byte 79, where the file ends.
  for (const std::string &bytes : {written.substr(0, 63), std::string(), lying}) {
    replace_contents(bytes);
    KOF_String_Index *read = (new KOF_String_Index)->KOF_init();
    read->KOF_intern_string(a);
    std::string err = stderr_of([&] { read->KOF_read_name_table_from_file(file); });
    // A read that stopped halfway and kept what it had would leave two strings here.
    ASSERT_EQ(read->strings->length, 1u);
    EXPECT_EQ(chars(read->strings->elements[0]), "a");
    if (bytes.size() > 64) {
      EXPECT_NE(err.find("counts do not fit"), std::string::npos);
    }
    read->KOF_release();
  }
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{index, a, bc}) o->KOF_release();
}

TEST(NameTable, InternsNamesFromWideAndEightBitText) {
  KOF_Name_Table *table = (new KOF_Name_Table)->KOF_init();
  EXPECT_EQ(table->spare_value, 0xFFFFFFFFu);
  KOF_Widestring *color = wide("color"), *color2 = wide("color"), *font = wide("font"), *pdf = wide("pdf");
  KOF_Widestring *entry = table->KOF_intern_name(color);
  EXPECT_EQ(table->KOF_intern_name(color2), entry);
  EXPECT_EQ(entry->table_index, 0u);
  EXPECT_EQ(table->KOF_intern_name(font)->table_index, 1u);
  KOF_String *pdf8 = text("pdf");
  KOF_Widestring *from_bytes = table->KOF_intern_characters_of(pdf8);
  // Eight-bit and wide text share one set of entries, so "pdf" is found whichever form came first.
  EXPECT_EQ(table->KOF_intern_name(pdf), from_bytes);
  EXPECT_NE(from_bytes, table->buffer);
  KOF_Widestring *upper = wide("Color");
  // Case matters: "Color" becomes an entry of its own, number 3.
  EXPECT_NE(table->KOF_intern_name(upper), entry);

  // In place: a view on the entry that refuses changes.
  KOF_Widestring *s = wide("font");
  table->KOF_intern_in_place(s);
  EXPECT_EQ(s->storage_mode, KOF_STORAGE_INTERNED);
  EXPECT_EQ(s->characters, table->names->elements[1]->characters);
  EXPECT_EQ(s->table_index, 1u);
  table->KOF_intern_in_place(s);
  testing::internal::CaptureStderr();
  // Both ways of appending, the free function and the method, must leave the shared entry
  // untouched.
  KOF_widestring_append(s, 'x');
  s->KOF_widestring_append_element('x');
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(utf8(table->names->elements[1]), "font");

  KOF_Widestring_List *list = (new KOF_Widestring_List)->KOF_init();
  KOF_Widestring *a = wide("a"), *b = wide("b");
  for (KOF_Widestring *w : {a, b, a}) list->KOF_widestring_list_append_element(w);
  KOF_Unsigned_Array *indices = (new KOF_Unsigned_Array)->KOF_init();
  table->KOF_intern_names_indices_into(list, indices);
  // color, font, pdf and Color hold 0 to 3, so "a" gets 4 and "b" gets 5.
  EXPECT_EQ(std::vector<uint32_t>(indices->elements, indices->elements + indices->length),
            (std::vector<uint32_t>{4, 5, 4}));
  KOF_Widestring_List *out = (new KOF_Widestring_List)->KOF_init();
  KOF_Unsigned_Array *wanted = (new KOF_Unsigned_Array)->KOF_init();
  for (uint32_t i : {5u, 0u}) KOF_unsigned_array_append(wanted, i);
  table->KOF_names_at_indices_into(wanted, out);
  ASSERT_EQ(out->length, 2u);
  EXPECT_EQ(utf8(out->elements[0]), "b");
  EXPECT_EQ(utf8(out->elements[1]), "color");

  table->KOF_remove_all_elements();
  EXPECT_EQ(table->names->length, 0u);
  // Numbering starts again after the table is emptied: "font" was 1 and is now 0. Indices kept
  // from before no longer apply.
  EXPECT_EQ(table->KOF_intern_name(font)->table_index, 0u);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{table, color, color2, font, pdf, pdf8, upper, s, list,
                                                    a, b, indices, out, wanted})
    o->KOF_release();
}

TEST_F(Table_File_Test, NameTableFileReadsBackInEitherByteOrder) {
  KOF_Name_Table *table = (new KOF_Name_Table)->KOF_init();
  KOF_Widestring *ab = wide("ab"), *empty = wide(""), *snow = wide("\xE2\x98\x83");
  table->KOF_intern_name(ab);
  table->KOF_intern_name(empty);
  table->KOF_write_name_table_to_file(file);
  // Wide cells take 4 bytes: 64 + 4, then 4 + 8 for "ab" and 4 for the empty name, make 84.
  EXPECT_EQ(contents().size(), 84u);
  table->KOF_intern_name(snow);
  table->KOF_write_name_table_to_file(file);
  const std::string written = contents();
  // The second write replaces the first. The new name is three bytes in UTF-8 but one cell, so it
  // adds 4 + 4 bytes to the 84.
  ASSERT_EQ(written.size(), 92u);

  for (const std::string &bytes : {written, byte_swapped_list_file(written, 4)}) {
    replace_contents(bytes);
    KOF_Name_Table *read = (new KOF_Name_Table)->KOF_init();
    read->KOF_intern_name(snow);
    read->KOF_read_name_table_from_file(file);
    ASSERT_EQ(read->names->length, 3u);
    EXPECT_EQ(utf8(read->names->elements[0]), "ab");
    EXPECT_EQ(read->names->elements[1]->length, 0u);
    EXPECT_EQ(utf8(read->names->elements[2]), "\xE2\x98\x83");
    // The name had number 0 before the read and has 2 now, its place in the file.
    EXPECT_EQ(read->names->elements[2]->table_index, 2u);
    EXPECT_EQ(read->KOF_intern_name(ab)->table_index, 0u);
    read->KOF_release();
  }

  std::string lying = written;
  lying[68] = 9;  // the first entry claims nine cells
  // Nine cells from byte 72 would run to byte 108 of a 92-byte file. The cut to 90 bytes leaves
  // the counts true but takes half of the last cell, and must be refused as well.
  for (const std::string &bytes : {written.substr(0, 63), lying, written.substr(0, 90)}) {
    replace_contents(bytes);
    KOF_Name_Table *read = (new KOF_Name_Table)->KOF_init();
    read->KOF_intern_name(snow);
    std::string err = stderr_of([&] { read->KOF_read_name_table_from_file(file); });
    ASSERT_EQ(read->names->length, 1u);
    EXPECT_EQ(utf8(read->names->elements[0]), "\xE2\x98\x83");
    if (bytes.size() > 64) {
      EXPECT_NE(err.find("counts do not fit"), std::string::npos);
    }
    read->KOF_release();
  }
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{table, ab, empty, snow}) o->KOF_release();
}

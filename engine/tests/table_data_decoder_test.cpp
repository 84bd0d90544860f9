// The data decoder: typed columns made on first write, the shared storage of
// numbers and dates, strings parsed by a column's type, text out of every
// type, inserting and clearing, and an archive round trip (also one whose
// column arrays do not match their types).
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace table_data_decoder_test {

// A test builds one scene and works through it: a fresh decoder plus two text buffers that the
// helpers fill and reuse. A helper packs column and row into one index, passes its text through a
// buffer and lets the decoder read or write that buffer. The readers return copies, so an earlier
// result stays valid when the next call overwrites the buffer.
struct Decoder_Scene {
  ZQ_Ref<HK_Table_Data_Decoder> table{static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init())};
  ZQ_Ref<KOF_String> bytes{(new KOF_String)->KOF_init()};
  ZQ_Ref<KOF_Widestring> wide{(new KOF_Widestring)->KOF_init()};
  std::string text(uint32_t column, uint32_t row) {
    table->HK_copy_element_string(bytes.get(), HK_table_index(column, row));
    // The buffer may hold a null character pointer, which must not reach the std::string
    // constructor. Passing the length keeps zero bytes that a terminated copy would cut off.
    return std::string(bytes->characters ? bytes->characters : "", bytes->length);
  }
  std::string wide_text(uint32_t column, uint32_t row) {
    table->HK_copy_element_widestring(wide.get(), HK_table_index(column, row));
    return wide->KOF_utf8_value();
  }
  void put_cstring(uint32_t column, uint32_t row, const std::string &value) {
    bytes->KOF_copy_characters_length(value.data(), static_cast<uint32_t>(value.size()));
    table->HK_replace_element_at_with_cstring(HK_table_index(column, row), bytes.get());
  }
  void put_string(uint32_t column, uint32_t row, const char *value) {
    wide->KOF_set_from_utf8(value);
    table->HK_replace_element_at_with_string(HK_table_index(column, row), wide.get());
  }
  // Unlike put_cstring, this hands back the decoder's answer: 0 when nothing was stored, and a
  // nonzero count otherwise, such as 2 for "12" and 1 for "5".
  uint32_t decode(uint32_t column, uint32_t row, const std::string &value) {
    bytes->KOF_copy_characters_length(value.data(), static_cast<uint32_t>(value.size()));
    return table->HK_decode_string_into_element_at(bytes.get(), HK_table_index(column, row));
  }
};

// The caller takes over the returned reference and has to hold it in a ZQ_Ref or release it.
ZQ_Root *decoder_round_trip(ZQ_Root *root) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(root);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  // The bytes are copied into a string of their own, so reading does not depend on the buffer of
  // the coder that wrote them.
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // The null first argument means there is no existing object to fill, so the reader makes a new
  // one.
  return reader->KOT_decode_root_object_from_string(nullptr, archive.get());
}

}  // namespace table_data_decoder_test

using namespace table_data_decoder_test;

TEST(TableDataDecoder, FirstWriteMakesOnlyItsColumn) {
  Decoder_Scene s;
  s.table->HK_replace_element_at_with_double(HK_table_index(3, 0), 1.5);
  // Types are kept by position, so typing column 3 needs four entries, and the three before it
  // stay 0 with no array.
  EXPECT_EQ(s.table->get_HK_decoder_column_types()->get_KOF_length(), 4u);
  for (uint32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(s.table->HK_column_type_at_index(c), 0u);
    EXPECT_EQ(s.table->HK_column_array_at_index(c), nullptr);
  }
  EXPECT_EQ(s.table->HK_column_type_at_index(3), uint32_t{HK_COLUMN_TYPE_NUMBER});
  EXPECT_EQ(s.table->get_HK_number_of_columns(), 4u);
  // The table length is packed like an index, but with counts: four columns in the high half and
  // one row in the low half.
  EXPECT_EQ(s.table->get_HK_minimum_table_length(), HK_table_index(4, 1));
  EXPECT_EQ(s.text(3, 0), "1.5");
  // A row past the end grows the column with zeros.
  s.table->HK_replace_element_at_with_double(HK_table_index(3, 5), 2);
  // The column held one element. Writing row 5 needs six, so rows 1 to 4 are the filler checked
  // next.
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(3), 6u);
  for (uint32_t r = 1; r < 5; ++r) EXPECT_EQ(s.text(3, r), "0");
  // Column types 0 and out-of-range columns read empty.
  EXPECT_EQ(s.text(1, 0), "");
  EXPECT_EQ(s.text(9, 0), "");
}

TEST(TableDataDecoder, DatesShareNumberStorage) {
  Decoder_Scene s;
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_DATE, 0), uint32_t{HK_COLUMN_TYPE_DATE});
  // The text is 1,000,000,000 seconds after the start of 1970 in UTC, a round number that is easy
  // to recognise once the column is read as numbers. The count is only checked to be above 0,
  // meaning that the parse succeeded.
  EXPECT_GT(s.decode(0, 0, "9/9/2001 01:46:40"), 0u);
  // Input without leading zeros comes back padded to two digits.
  EXPECT_EQ(s.text(0, 0), "09/09/2001 01:46:40");
  // The last argument 0 asks for an unforced change. It succeeds between date and number because
  // both use the same stored doubles, whereas a string column refuses such a change.
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 0), uint32_t{HK_COLUMN_TYPE_NUMBER});
  EXPECT_EQ(s.text(0, 0), "1e+09");  // the pretty number form
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_DATE, 0), uint32_t{HK_COLUMN_TYPE_DATE});
  // The number form shows few digits, but it is only a view: the full value is still stored, so
  // the seconds survive the trip through the number type.
  EXPECT_EQ(s.text(0, 0), "09/09/2001 01:46:40");
  // A double written into a date column makes it a number column.
  s.table->HK_replace_element_at_with_double(HK_table_index(0, 1), 3);
  EXPECT_EQ(s.table->HK_column_type_at_index(0), uint32_t{HK_COLUMN_TYPE_NUMBER});
}

TEST(TableDataDecoder, TextIntoATypedColumnIsParsedByItsType) {
  Decoder_Scene s;
  // This first write fixes the column type as number, which is what makes the two text writes
  // below parse instead of being stored as strings.
  s.table->HK_replace_element_at_with_double(HK_table_index(0, 0), 1);
  s.put_cstring(0, 1, "2.5");
  s.put_string(0, 2, "7");
  EXPECT_EQ(s.table->HK_column_type_at_index(0), uint32_t{HK_COLUMN_TYPE_NUMBER});
  EXPECT_EQ(s.text(0, 1), "2.5");
  EXPECT_EQ(s.text(0, 2), "7");
  // A failed parse stores nothing.
  EXPECT_EQ(s.decode(0, 3, "abc"), 0u);
  // Row 3 would have been the fourth element. The length stays 3, so a failed parse does not leave
  // a filler element behind either.
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 3u);
  // Unsigned columns.
  s.table->HK_replace_element_at_with_unsigned(HK_table_index(1, 0), 4);
  EXPECT_EQ(s.decode(1, 1, "12"), 2u);
  EXPECT_EQ(s.text(1, 1), "12");
  // A fresh column takes strings as strings; a wide string as UTF-8 bytes.
  s.put_cstring(2, 0, "plain");
  EXPECT_EQ(s.table->HK_column_type_at_index(2), uint32_t{HK_COLUMN_TYPE_STRING});
  EXPECT_EQ(s.wide_text(2, 0), "plain");
  // The text has two-byte sequences around a plain t, five bytes in all, so a conversion that
  // treats bytes as characters would show up in the two reads below.
  s.put_string(3, 0, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(s.table->HK_column_type_at_index(3), uint32_t{HK_COLUMN_TYPE_WIDESTRING});
  EXPECT_EQ(s.text(3, 0), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(s.wide_text(3, 0), "\xC3\xA9t\xC3\xA9");
  // Storing again refreshes the element text.
  s.put_string(3, 0, "b");
  EXPECT_EQ(s.text(3, 0), "b");
}

TEST(TableDataDecoder, PointsPrintButDoNotParse) {
  Decoder_Scene s;
  s.table->HK_replace_element_at_with_point(HK_table_index(0, 0), KOT_Point{1.5, -2});
  s.table->HK_replace_element_at_with_point3d(HK_table_index(1, 0), KOT_Point_3D{1, 2, 3});
  EXPECT_EQ(s.text(0, 0), "1.5 -2");
  EXPECT_EQ(s.text(1, 0), "1 2 3");
  // The collector starts after the valid writes, so its count covers the two refused decodes, one
  // report for each.
  Console_Reports reports;
  // The input has the very form in which a point prints, yet it is refused: printing and parsing
  // are not symmetric for point columns.
  EXPECT_EQ(s.decode(0, 1, "3 4"), 0u);
  EXPECT_EQ(s.decode(1, 1, "3 4 5"), 0u);
  EXPECT_EQ(reports.count(), 2u);
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 1u);
  // A point column without an array prints zeros.
  s.table->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, 0);
  EXPECT_EQ(s.text(0, 0), "0 0");
  // A colour column prints four components.
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(2, HK_COLUMN_TYPE_COLOR, 1), uint32_t{HK_COLUMN_TYPE_COLOR});
  EXPECT_EQ(s.text(2, 0), "0 0 0 0");
}

TEST(TableDataDecoder, TypedColumnsChangeOnlyWhenForced) {
  Decoder_Scene s;
  s.put_cstring(0, 0, "x");
  // The answer is the type the column has after the call, not the one asked for, so a caller can
  // tell a refusal from a change.
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_UNSIGNED, 0), uint32_t{HK_COLUMN_TYPE_STRING});
  EXPECT_EQ(s.text(0, 0), "x");
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_UNSIGNED, 1), uint32_t{HK_COLUMN_TYPE_UNSIGNED});
  // A forced change gives up the old contents: the string "x" is not converted, and the column
  // starts again empty.
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 0u);
  // A type number the decoder has no storage for is still recorded and returned, but the column is
  // left without an array.
  EXPECT_EQ(s.table->HK_modify_column_to_type_with(0, 99, 1), 99u);
  EXPECT_EQ(s.table->HK_column_array_at_index(0), nullptr);
}

TEST(TableDataDecoder, ClearedDataKeepsTypes) {
  Decoder_Scene s;
  s.table->HK_replace_element_at_with_unsigned(HK_table_index(0, 0), 1);
  s.table->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  // The column count follows the data and not the type list, so it drops to 0 while the type of
  // column 0 can still be read.
  EXPECT_EQ(s.table->get_HK_number_of_columns(), 0u);
  EXPECT_EQ(s.table->HK_column_type_at_index(0), uint32_t{HK_COLUMN_TYPE_UNSIGNED});
  // No type is set again here. The kept type alone decides that "5" is parsed as an unsigned value
  // and that a new array is made for it.
  EXPECT_EQ(s.decode(0, 0, "5"), 1u);
  EXPECT_EQ(s.text(0, 0), "5");
  // A string into the kept unsigned column is parsed, into an array of the kept type.
  s.table->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  s.put_cstring(0, 2, "8");
  EXPECT_EQ(s.table->HK_column_type_at_index(0), uint32_t{HK_COLUMN_TYPE_UNSIGNED});
  // The type entry outlived the clear and would look right by itself, so the class of the new
  // array is checked as well.
  EXPECT_NE(dynamic_cast<KOF_Unsigned_Array *>(s.table->HK_column_array_at_index(0)), nullptr);
  EXPECT_EQ(s.text(0, 2), "8");
}

TEST(TableDataDecoder, InsertAndClearElements) {
  Decoder_Scene s;
  for (uint32_t r = 0; r < 3; ++r) s.table->HK_replace_element_at_with_double(HK_table_index(0, r), r + 1);
  s.put_cstring(1, 0, "a");
  s.put_cstring(1, 1, "b");
  // Two places open before row 1: 1, 2, 3 becomes 1, 0, 0, 2, 3, with zeros as the new elements of
  // a number column.
  s.table->HK_insert_elements_at(2, HK_table_index(0, 1));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 5u);
  const char *expected[] = {"1", "0", "0", "2", "3"};
  for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(s.text(0, r), expected[r]) << r;
  // Only the column named in the index moves. Column 1 becomes an empty text, "a", "b", which
  // gives it the three elements counted further down.
  s.table->HK_insert_elements_at(1, HK_table_index(1, 0));
  EXPECT_EQ(s.text(1, 0), "");
  EXPECT_EQ(s.text(1, 1), "a");
  // Past the end: nothing.
  s.table->HK_insert_elements_at(1, HK_table_index(0, 9));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 5u);
  // The last element goes, an inner one is reset.
  s.table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, HK_table_index(0, 4));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 4u);
  // Row 0 is an inner element in both columns, so the values are reset and the lengths stay the
  // same.
  s.table->HK_clear_row_at_index(HK_TABLE_CHANGE_REMOVE, 0);
  EXPECT_EQ(s.text(0, 0), "0");
  EXPECT_EQ(s.text(1, 0), "");
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(1), 3u);
  // Row 2 is the last element of column 1, which shrinks from 3 to 2. Column 0 has four elements
  // at this point, so the same row is an inner one there.
  s.table->HK_clear_row_at_index(HK_TABLE_CHANGE_REMOVE, 2);
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(1), 2u);
}

TEST(TableDataDecoder, ArchiveKeepsTypesAndValues) {
  // Declared first, the scope is destroyed last and so covers the scenes and the decoded copy.
  Shared_Facility_Scope facility;
  Decoder_Scene s;
  // Writing row 1 also creates row 0, and column 1 is skipped on purpose so that the archive has
  // to carry an untyped gap between two typed columns.
  s.table->HK_replace_element_at_with_double(HK_table_index(0, 1), 2.5);
  s.put_cstring(2, 0, "t");
  ZQ_Ref<ZQ_Root> read(decoder_round_trip(s.table.get()));
  auto *copy = dynamic_cast<HK_Table_Data_Decoder *>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->HK_column_type_at_index(0), uint32_t{HK_COLUMN_TYPE_NUMBER});
  EXPECT_EQ(copy->HK_column_type_at_index(1), 0u);
  EXPECT_EQ(copy->HK_column_type_at_index(2), uint32_t{HK_COLUMN_TYPE_STRING});
  // Three columns, counting the untyped one, and two rows from the longest column.
  EXPECT_EQ(copy->get_HK_minimum_table_length(), HK_table_index(3, 2));
  Decoder_Scene view;
  view.table = ZQ_Ref<HK_Table_Data_Decoder>(copy);
  // The scene and the read reference above both release the copy when they go out of scope, so one
  // more reference is needed to balance the second owner.
  copy->KOF_retain();
  EXPECT_EQ(view.text(0, 1), "2.5");
  EXPECT_EQ(view.text(2, 0), "t");
}

TEST(TableDataDecoder, MismatchedColumnArraysAreDropped) {
  Decoder_Scene s;
  s.table->HK_replace_element_at_with_double(HK_table_index(0, 0), 1);
  s.put_cstring(1, 0, "x");
  // Column 0 says unsigned but holds a double array; column 1 says string and holds one.
  ZQ_Ref<KOF_Unsigned_Array> types((new KOF_Unsigned_Array)->KOF_init());
  types->KOF_unsigned_array_append_element(HK_COLUMN_TYPE_UNSIGNED);
  types->KOF_unsigned_array_append_element(HK_COLUMN_TYPE_STRING);
  // Setting the types compares each existing array with its new type. The double array does not
  // fit unsigned and is dropped, and the string array fits and stays.
  s.table->set_HK_decoder_column_types(types.get());
  EXPECT_EQ(s.table->HK_column_array_at_index(0), nullptr);
  EXPECT_NE(s.table->HK_column_array_at_index(1), nullptr);
  // The column whose array was dropped can be written again: the type is already unsigned, so a
  // matching array is made and the old 1 does not come back.
  s.table->HK_replace_element_at_with_unsigned(HK_table_index(0, 0), 3);
  EXPECT_EQ(s.text(0, 0), "3");
}

// The table data contract: default titles and prompt, the abstract
// operations' reports, the column array's "Not applicable.", the packed
// indexes and the element presentation in archives.

#include "engine/tables/hk_table_data.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs one fill call on a new, empty buffer and returns its text, so text left by an earlier call
// cannot hide in the result.
std::string wide_text(const std::function<void(KOF_Widestring *)> &fill) {
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  fill(w.get());
  return w->KOF_utf8_value();
}

// Builds the exact line that a reporting method prints, with its final newline. Selector
// "HK_clear_row_at_index::" and class "HK_Table_Data_Source" give "Need to overload selector:
// HK_clear_row_at_index:: for object of class: HK_Table_Data_Source. " followed by the note and a
// full stop already contained in it.
std::string overload_line(const char *selector, const char *cls, const char *note) {
  return std::string("Need to overload selector: ") + selector + " for object of class: " + cls + ". " + note + "\n";
}

// The archive is a copy of the coder's bytes, since the coder is released when this returns.
ZQ_Ref<KOF_String> archive_of(ZQ_Root *object) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(object);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  return archive;
}

// Decodes into a new object. What the archive does not mention therefore shows up as the default
// of a newly made object.
ZQ_Ref<ZQ_Root> decoded_from(KOF_String *archive) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  return ZQ_Ref<ZQ_Root>(reader->KOT_decode_root_object_from_string(nullptr, archive));
}

}  // namespace

TEST(TableDataContract, IndexPackingPutsTheColumnHighAndTheRowLow) {
  // The column must be widened to 64 bits before it is shifted: 2 moves into the upper half and 5
  // fills the lower one.
  EXPECT_EQ(HK_table_index(2, 5), 0x0000000200000005ull);
  EXPECT_EQ(HK_table_index_column(0x0000000300000009ull), 3u);
  EXPECT_EQ(HK_table_index_row(0x0000000300000009ull), 9u);
  // The marker for no index sets all 32 bits of the column half, and the row half must not disturb
  // it.
  EXPECT_EQ(HK_table_index(HK_TABLE_NO_INDEX, 4) >> 32, 0xFFFFFFFFull);
  // Types 1 and 8 count as indigenous, while 0, the untyped column, and 21, the type HK_Table_Data
  // gives for its columns, do not.
  EXPECT_TRUE(HK_is_indigenous_column_type(1));
  EXPECT_TRUE(HK_is_indigenous_column_type(8));
  EXPECT_FALSE(HK_is_indigenous_column_type(21));
  EXPECT_FALSE(HK_is_indigenous_column_type(0));
}

TEST(TableDataContract, DefaultTitlesDescriptionsAndPrompt) {
  ZQ_Ref<HK_Table_Data_Source> t((new HK_Table_Data_Source)->KOF_init());
  // Indexes start at 0 and titles at 1, so column 0 reads "1", column 9 "Data 10" and row 99
  // "100".
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_column_title_into_at_index(w, 0); }), "1");
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_column_description_into_at_index(w, 9); }), "Data 10");
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_row_title_into_at_index(w, 99); }), "100");
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_instruction_into_for_table_index(w, 0); }),
            "Click To Enter Data");
  EXPECT_EQ(HK_Table_Data_Source::HK_instruction_prompt()->KOF_utf8_value(), "Click To Enter Data");
  // The last row index still numbers without wrapping.
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_row_title_into_at_index(w, 0xFFFFFFFFu); }),
            "4294967296");
  // Replacing a title does nothing in the base.
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  title->KOF_set_from_utf8("X");
  t->HK_replace_column_title_at_index_with(0, title.get());
  // The title is still worked out from the index, since the base class has no place to keep a
  // replacement.
  EXPECT_EQ(wide_text([&](KOF_Widestring *w) { t->HK_copy_column_title_into_at_index(w, 0); }), "1");
  EXPECT_EQ(t->get_HK_columns_fit_type(), 1u);
  EXPECT_EQ(t->get_HK_preferred_column_count(), 0u);
  EXPECT_EQ(t->KOT_arranger_with_identifier(7), nullptr);
}

TEST(TableDataContract, AbstractOperationsReportAndAnswerTheirNeutralValues) {
  ZQ_Ref<HK_Table_Data_Source> t((new HK_Table_Data_Source)->KOF_init());
  const char *note = "Abstract base class method called.";
  std::string said = stderr_of([&] { EXPECT_EQ(t->get_HK_number_of_columns(), 0u); });
  // The whole of the captured text is compared, so a second report or a changed word fails too.
  EXPECT_EQ(said, overload_line("get_HK_number_of_columns", "HK_Table_Data_Source", note));
  // The neutral answer is not zero everywhere: a table of unknown size counts as unbounded, where
  // 0 would tell callers that nothing fits.
  said = stderr_of([&] { EXPECT_EQ(t->get_HK_maximum_table_length(), HK_TABLE_UNBOUNDED); });
  EXPECT_EQ(said, overload_line("get_HK_maximum_table_length", "HK_Table_Data_Source", note));
  said = stderr_of([&] { t->HK_clear_row_at_index(1, 0); });
  // A selector name has one colon for each argument, hence the two at the end.
  EXPECT_EQ(said, overload_line("HK_clear_row_at_index::", "HK_Table_Data_Source", note));
  said = stderr_of([&] { EXPECT_EQ(t->HK_column_array_at_index(0), nullptr); });
  EXPECT_EQ(said, overload_line("HK_column_array_at_index:", "HK_Table_Data_Source", note));
  // The edit forms forward to the plain ones, so the plain name is reported.
  said = stderr_of([&] { t->HK_copy_element_edit_widestring(nullptr, 0); });
  EXPECT_EQ(said, overload_line("HK_copy_element_widestring::", "HK_Table_Data_Source", note));

  // The derived class answers some operations itself, so from here on the class name changes, and
  // for one method the note does too.
  ZQ_Ref<HK_Table_Data> d((new HK_Table_Data)->KOF_init());
  EXPECT_EQ(d->HK_column_type_at_index(0), 21u);
  // The type does not depend on the column, and an index far past any data is accepted.
  EXPECT_EQ(d->HK_column_type_at_index(1000), 21u);
  // Both text coders exist as soon as the table is initialised, with no call needed to create
  // them.
  ASSERT_NE(d->text_encoder, nullptr);
  ASSERT_NE(d->text_decoder, nullptr);
  // Two rounds show that the report is repeated on every call and not given just once.
  for (int call = 0; call < 2; ++call) {
    said = stderr_of([&] { EXPECT_EQ(d->HK_column_array_at_index(0), nullptr); });
    EXPECT_EQ(said, overload_line("HK_column_array_at_index:", "HK_Table_Data", "Not applicable."));
  }
  said = stderr_of([&] { d->HK_copy_data_string(0, nullptr); });
  // The class named is that of the object and not the one that supplies the method, so an
  // inherited operation is reported under HK_Table_Data.
  EXPECT_EQ(said, overload_line("HK_copy_data_string::", "HK_Table_Data", note));
}

TEST(TableDataContract, EveryOperationIsSendableByName) {
  // The names are selectors with colons and differ from the C++ method names. An operation that
  // lacks its entry in the method table still compiles and works when called directly, and only a
  // look-up by name like this one notices.
  ZQ_Ref<HK_Table_Data> d((new HK_Table_Data)->KOF_init());
  for (const char *name :
       {"get_HK_columns_fit_type", "HK_copy_column_title_into:at_index:", "HK_copy_element_string::",
        "HK_copy_element_edit_widestring::", "HK_replace_element_at:with_point3d:", "HK_clear_element_at::",
        "HK_clear_column_at_index::", "HK_exchange_element_at:with_element_at:", "HK_insert_elements:at:",
        "HK_set_column_capacity_hint:enabled:", "HK_decode_columns_from:row_length:column_length:is_transposed:",
        "HK_copy_column_string_at_index:into:", "HK_copy_data_string::", "set_HK_element_presentation:",
        "HK_release_column_arrangers", "KOT_arranger_with_identifier:"})
    EXPECT_TRUE(d->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

// A table whose first three columns hold numbers, points and 3-D points;
// it writes down each element it is given.
struct Values_Table : HK_Table_Data_Source {
  // Every store appends to the same text, so an unexpected second store changes the result and
  // fails the comparison.
  std::string written;
  uint32_t HK_column_type_at_index(uint32_t column) override {
    const uint32_t types[] = {HK_COLUMN_TYPE_ELEMENTAL_NUMBER, HK_COLUMN_TYPE_ELEMENTAL_POINT,
                              HK_COLUMN_TYPE_ELEMENTAL_POINT3D, HK_COLUMN_TYPE_ELEMENTAL_TEXT};
    // Columns from 3 upward share the last entry, text, so no index can read past the array.
    return types[column < 3 ? column : 3];
  }
  void HK_replace_element_at_with_double(uint64_t index, double value) override {
    // This is the one store that also writes down its index: the high half as column, a colon,
    // then the low half as row, as in "number 0:4 7".
    written += "number " + std::to_string(index >> 32) + ":" + std::to_string(uint32_t(index)) + " " +
               std::to_string(int(value));
  }
  void HK_replace_element_at_with_point(uint64_t, KOT_Point p) override {
    // The index is ignored here and in the 3-D store below, so those cases check which method was
    // picked and the order of the coordinates.
    written += "point " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
  }
  void HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D p) override {
    written += "point3d " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + " " + std::to_string(int(p.z));
  }
};

TEST(TableDataContract, ValuesBecomeTheElementTheColumnsTypeHolds) {
  struct Case {
    uint32_t column;
    std::vector<double> values;
    const char *written;
  } cases[] = {{0, {7}, "number 0:4 7"},
               {0, {}, ""},
               {1, {1, 2}, "point 1 2"},
               {1, {1}, ""},
               {2, {1, 2, 3}, "point3d 1 2 3"},
               {2, {1, 2}, ""},
               {3, {1, 2, 3}, ""}};
  // The column type sets how many values are needed: one for a number, two for a point, three for
  // a 3-D point. With too few values nothing is stored, and a text column takes none however many
  // there are.
  for (const Case &c : cases) {
    // A new table for each case keeps the written text of one case out of the next.
    ZQ_Ref<Values_Table> table(static_cast<Values_Table *>((new Values_Table)->KOF_init()));
    ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
    for (double v : c.values) values->KOF_double_array_append_element(v);
    // Row 4 is arbitrary but not 0, so a lost row would be seen in the number case.
    table->HK_replace_element_at_with_values(HK_table_index(c.column, 4), values.get());
    EXPECT_EQ(table->written, c.written) << "column " << c.column << ", " << c.values.size() << " values";
  }
  ZQ_Ref<Values_Table> table(static_cast<Values_Table *>((new Values_Table)->KOF_init()));
  // A null array is handled like an empty one: no store takes place.
  table->HK_replace_element_at_with_values(HK_table_index(0, 0), nullptr);
  EXPECT_EQ(table->written, "");
}

TEST(TableDataContract, PresentationIsArchivedOnlyWhenSetAndKeptWhenAbsent) {
  ZQ_Ref<HK_Table_Data_Source> t((new HK_Table_Data_Source)->KOF_init());
  // This archive is made before the presentation is set, so it stands for the case in which the
  // value is absent.
  ZQ_Ref<KOF_String> plain = archive_of(t.get());
  t->set_HK_element_presentation(2);
  ZQ_Ref<KOF_String> set = archive_of(t.get());

  // The decoded object is kept in back while read is used, because read is a plain pointer into
  // it.
  ZQ_Ref<ZQ_Root> back = decoded_from(set.get());
  auto *read = dynamic_cast<HK_Table_Data_Source *>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_HK_element_presentation(), 2u);
  back = decoded_from(plain.get());
  read = dynamic_cast<HK_Table_Data_Source *>(back.get());
  ASSERT_NE(read, nullptr);
  // Without a value in the archive, the new object keeps its own default, 0.
  EXPECT_EQ(read->get_HK_element_presentation(), 0u);

  // The table data class archives nothing of its own, the presentation included.
  ZQ_Ref<HK_Table_Data> d((new HK_Table_Data)->KOF_init());
  d->set_HK_element_presentation(1);
  // The temporary archive lives to the end of the statement, long enough for the decode to finish.
  back = decoded_from(archive_of(d.get()).get());
  auto *data = dynamic_cast<HK_Table_Data *>(back.get());
  ASSERT_NE(data, nullptr);
  // The 1 set above is lost and the default appears, unlike the 2 that the source class carried
  // through its archive.
  EXPECT_EQ(data->get_HK_element_presentation(), 0u);
  ASSERT_NE(HK_Table_Data_Source::get_KOF_key_table(), nullptr);
}

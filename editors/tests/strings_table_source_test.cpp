// The strings table source over a list of wide strings: titles, prompt,
// lengths, the element writes (growing, removing, blanking), insertion,
// exchange, the clears and the refused numeric writes.
#include "editors/framework/hke_table_sources.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace strings_table_source_test {

// Keeps the list and the source that works on it side by side. Tests write through the source and
// read the list directly, so a wrong write cannot be hidden by a matching wrong read.
struct Strings_Scene {
  ZQ_Ref<KOF_Widestring_List> list{(new KOF_Widestring_List)->KOF_init_with_capacity(8)};
  ZQ_Ref<HKE_Strings_Table_Source> source{
      static_cast<HKE_Strings_Table_Source *>((new HKE_Strings_Table_Source)->KOF_init())};
  // The texts go into the list itself and the source gets it afterwards, so the starting rows do
  // not depend on the writes under test.
  explicit Strings_Scene(std::initializer_list<const char *> texts) {
    for (const char *text : texts) {
      ZQ_Ref<KOF_Widestring> s((new KOF_Widestring)->KOF_init_from_utf8(text));
      list->KOF_widestring_list_append_element(s.get());
    }
    source->set_HKE_source_owner(list.get());
  }
  // Copies the rows out as UTF-8, so a whole list can be compared in one check, its length
  // included.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list->length; ++i) out.push_back(list->elements[i]->KOF_utf8_value());
    return out;
  }
};

using Rows = std::vector<std::string>;

// The result is held only by the returned reference. Where a test writes wide("z").get(), the
// string lasts until the end of that statement and no longer.
ZQ_Ref<KOF_Widestring> wide(const char *text) { return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text)); }

}  // namespace strings_table_source_test

using namespace strings_table_source_test;

TEST(StringsSource, AFreshSourceShowsTitlesRowNumbersAndThePrompt) {
  Strings_Scene scene({});
  HKE_Strings_Table_Source *source = scene.source.get();
  // One string serves all the copies below, so each of them must replace the text that the one
  // before left.
  ZQ_Ref<KOF_Widestring> text = wide("");
  source->HK_copy_column_title_into_at_index(text.get(), 0);
  EXPECT_EQ(text->KOF_utf8_value(), "Strings");
  // Row titles count from 1 while indexes start at 0, and they are given even though the list has
  // no rows.
  source->HK_copy_row_title_into_at_index(text.get(), 0);
  EXPECT_EQ(text->KOF_utf8_value(), "1");
  source->HK_copy_row_title_into_at_index(text.get(), 1);
  EXPECT_EQ(text->KOF_utf8_value(), "2");
  // The index names the column first and then the row. Row 7 does not exist in the empty list and
  // still gets the prompt.
  source->HK_copy_instruction_into_for_table_index(text.get(), HK_table_index(0, 7));
  EXPECT_EQ(text->KOF_utf8_value(), "Click To Enter A String");
  // An empty list reports no columns and no rows; the three strings further down report one column
  // of three rows.
  EXPECT_EQ(source->get_HK_minimum_table_length(), HK_table_index(0, 0));
  EXPECT_EQ(source->get_HK_maximum_table_length(), HK_table_index(1, 0xFFFFFFFFu));
  EXPECT_EQ(source->get_HK_columns_fit_type(), 2u);
  // Column 3 is past the single column, and the type is answered all the same.
  EXPECT_EQ(source->HK_column_type_at_index(3), 22u);
  EXPECT_EQ(source->get_HK_number_of_columns(), 1u);
  // The owner renames the column in place.
  source->get_HKE_title_string()->KOF_copy_characters_length("Dictionary", 10);
  // The title does not depend on the index: column 5 gets the same renamed text.
  source->HK_copy_column_title_into_at_index(text.get(), 5);
  EXPECT_EQ(text->KOF_utf8_value(), "Dictionary");
  Strings_Scene three({"a", "b", "c"});
  EXPECT_EQ(three.source->get_HK_minimum_table_length(), HK_table_index(1, 3));
  EXPECT_EQ(three.source->HK_number_of_elements_in_column(0), 3u);
  EXPECT_EQ(three.source->HK_number_of_elements_in_column(1), 0u);
}

// The first two blocks check growth by replace and by decode. The table then covers the writes
// that remove, blank, insert, exchange or do nothing.
TEST(StringsSource, WritesGrowRemoveAndBlank) {
  {
    Strings_Scene scene({"x", "y"});
    // Row 5 in a list of two: rows 2, 3 and 4 are filled with empty strings and the text lands in
    // row 5, which makes six rows.
    scene.source->HK_replace_element_at_with_string(HK_table_index(0, 5), wide("abc").get());
    EXPECT_EQ(scene.rows(), (Rows{"x", "y", "", "", "", "abc"}));
  }
  {
    Strings_Scene scene({"x", "y"});
    ZQ_Ref<KOF_String> utf8(KOF_new_string("abc"));
    // The return value is the number of characters taken, 3 for "abc".
    EXPECT_EQ(scene.source->HK_decode_string_into_element_at(utf8.get(), HK_table_index(0, 6)), 3u);
    EXPECT_EQ(scene.rows(), (Rows{"x", "y", "", "", "", "", "abc"}));
  }
  // Nil removes an existing row, while an empty string blanks it. In the clears, kind 1 removes
  // the row, kind 2 blanks it and kind 3 puts an empty row before it. Inserting is allowed at the
  // end, row 2 of two, but not beyond it.
  const struct {
    const char *what;
    // A plain function pointer is enough because the lambdas capture nothing; the source reaches
    // them as the argument.
    void (*write)(HKE_Strings_Table_Source *);
    Rows rows;
  } cases[] = {
      {"nil at row 5", [](HKE_Strings_Table_Source *s) { s->HK_replace_element_at_with_string(HK_table_index(0, 5), nullptr); },
       {"x", "y"}},
      {"nil at row 0", [](HKE_Strings_Table_Source *s) { s->HK_replace_element_at_with_string(HK_table_index(0, 0), nullptr); },
       {"y"}},
      {"column 1", [](HKE_Strings_Table_Source *s) { s->HK_replace_element_at_with_string(HK_table_index(1, 0), wide("z").get()); },
       {"x", "y"}},
      {"empty past the end (replace)",
       [](HKE_Strings_Table_Source *s) { s->HK_replace_element_at_with_string(HK_table_index(0, 3), wide("").get()); },
       {"x", "y", "", ""}},
      {"empty past the end (decode)",
       [](HKE_Strings_Table_Source *s) {
         ZQ_Ref<KOF_String> empty(KOF_new_string(""));
         // Decoding an empty text takes 0 characters and leaves the list alone, whereas the
         // replace in the case above grows it to four rows.
         EXPECT_EQ(s->HK_decode_string_into_element_at(empty.get(), HK_table_index(0, 3)), 0u);
       },
       {"x", "y"}},
      {"empty c string at row 1",
       [](HKE_Strings_Table_Source *s) {
         ZQ_Ref<KOF_String> empty(KOF_new_string(""));
         s->HK_replace_element_at_with_cstring(HK_table_index(0, 1), empty.get());
       },
       {"x", ""}},
      {"clear kind 3 at row 0", [](HKE_Strings_Table_Source *s) { s->HK_clear_element_at(3, HK_table_index(0, 0)); },
       {"", "x", "y"}},
      {"clear kind 3 past the end", [](HKE_Strings_Table_Source *s) { s->HK_clear_element_at(3, HK_table_index(0, 2)); },
       {"x", "y"}},
      {"clear kind 2", [](HKE_Strings_Table_Source *s) { s->HK_clear_row_at_index(2, 1); }, {"x", ""}},
      {"clear kind 1", [](HKE_Strings_Table_Source *s) { s->HK_clear_row_at_index(1, 0); }, {"y"}},
      {"exchange", [](HKE_Strings_Table_Source *s) { s->HK_exchange_element_at_with_element_at(HK_table_index(0, 0), HK_table_index(0, 1)); },
       {"y", "x"}},
      {"exchange with itself",
       [](HKE_Strings_Table_Source *s) { s->HK_exchange_element_at_with_element_at(HK_table_index(0, 1), HK_table_index(0, 1)); },
       {"x", "y"}},
      {"exchange with no row",
       [](HKE_Strings_Table_Source *s) { s->HK_exchange_element_at_with_element_at(HK_table_index(0, 0), HK_table_index(0, 0xFFFFFFFFu)); },
       {"x", "y"}},
      {"insert one", [](HKE_Strings_Table_Source *s) { s->HK_insert_elements_at(1, HK_table_index(0, 1)); }, {"x", "", "y"}},
      {"insert three at the end", [](HKE_Strings_Table_Source *s) { s->HK_insert_elements_at(3, HK_table_index(0, 2)); },
       {"x", "y", "", "", ""}},
      {"insert past the end", [](HKE_Strings_Table_Source *s) { s->HK_insert_elements_at(1, HK_table_index(0, 3)); }, {"x", "y"}},
      {"insert none", [](HKE_Strings_Table_Source *s) { s->HK_insert_elements_at(0, HK_table_index(0, 0)); }, {"x", "y"}},
      {"clear data", [](HKE_Strings_Table_Source *s) { s->HK_clear_data(1); }, {}},
      {"clear data mode 3", [](HKE_Strings_Table_Source *s) { s->HK_clear_data(3); }, {"x", "y"}},
      {"clear column 1", [](HKE_Strings_Table_Source *s) { s->HK_clear_column_at_index(2, 1); }, {"x", "y"}},
  };
  for (const auto &c : cases) {
    // Each case gets new rows "x" and "y", so no case sees the changes of another.
    Strings_Scene scene({"x", "y"});
    c.write(scene.source.get());
    EXPECT_EQ(scene.rows(), c.rows) << c.what;
  }
}

// The targets start with old content, so a read that finds nothing must clear them and not merely
// return.
TEST(StringsSource, ReadsGiveTextOrNothing) {
  Strings_Scene scene({"zwölf", "b"});
  ZQ_Ref<KOF_String> utf8(KOF_new_string("old"));
  scene.source->HK_copy_element_string(utf8.get(), HK_table_index(0, 0));
  EXPECT_EQ(KOF_text(utf8.get()), "zwölf");
  scene.source->HK_copy_element_string(utf8.get(), HK_table_index(0, 9));
  EXPECT_EQ(utf8->length, 0u);
  ZQ_Ref<KOF_Widestring> text = wide("old");
  scene.source->HK_copy_element_widestring(text.get(), HK_table_index(0, 1));
  EXPECT_EQ(text->KOF_utf8_value(), "b");
  // Row 1 exists, but column 1 does not, so the result is empty.
  scene.source->HK_copy_element_widestring(text.get(), HK_table_index(1, 1));
  EXPECT_EQ(text->length, 0u);
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init_with_capacity(2));
  // One number is put in first; asking a column of strings for numbers has to empty the array.
  KOF_double_array_append(values.get(), 1.5);
  scene.source->HK_copy_column_double_values_into_at_index(values.get(), 0);
  EXPECT_EQ(values->length, 0u);
}

// A column of strings takes no numbers or points: the calls report to stderr, return null or 0
// where they return something, and leave the rows alone.
TEST(StringsSource, NumericWritesAreRefusedWithAReport) {
  Strings_Scene scene({"x", "y"});
  const std::string report = stderr_of([&] {
    scene.source->HK_replace_element_at_with_double(HK_table_index(0, 0), 2.5);
    scene.source->HK_replace_element_at_with_unsigned(HK_table_index(0, 0), 7);
    scene.source->HK_replace_element_at_with_point(HK_table_index(0, 0), KOT_Point{1, 2});
    EXPECT_EQ(scene.source->HK_new_column_for_type(2), nullptr);
    EXPECT_EQ(scene.source->HK_modify_column_to_type_with(0, 2, 1), 0u);
  });
  EXPECT_NE(report.find("Nonconforming method."), std::string::npos);
  EXPECT_EQ(scene.rows(), (Rows{"x", "y"}));
}

// No list is set as the owner here. Each write must simply return, and each read must give an
// empty or zero result.
TEST(StringsSource, WithoutAListEverythingActsOnAnEmptyOne) {
  ZQ_Ref<HKE_Strings_Table_Source> source(
      static_cast<HKE_Strings_Table_Source *>((new HKE_Strings_Table_Source)->KOF_init()));
  EXPECT_EQ(source->get_HK_minimum_table_length(), 0u);
  EXPECT_EQ(source->HK_number_of_elements_in_column(0), 0u);
  // With a list this write would grow it to four rows; here it has nowhere to go.
  source->HK_replace_element_at_with_string(HK_table_index(0, 3), wide("a").get());
  source->HK_insert_elements_at(2, HK_table_index(0, 0));
  source->HK_exchange_element_at_with_element_at(0, 1);
  source->HK_clear_element_at(3, 0);
  source->HK_clear_data(1);
  ZQ_Ref<KOF_String> utf8(KOF_new_string("a"));
  // Nothing is taken from the text, although decoding "abc" into a list gives 3.
  EXPECT_EQ(source->HK_decode_string_into_element_at(utf8.get(), 0), 0u);
  ZQ_Ref<KOF_Widestring> text = wide("old");
  source->HK_copy_element_widestring(text.get(), 0);
  EXPECT_EQ(text->length, 0u);
}

// Row 0xFFFFFFFE would need a list of 0xFFFFFFFF strings. The refusal has to come before the empty
// rows are filled in, so the single row stays as it was.
TEST(StringsSource, ARowPastTheLargestListIsRefused) {
  Strings_Scene scene({"x"});
  const std::string report =
      stderr_of([&] { scene.source->HK_replace_element_at_with_string(HK_table_index(0, 0xFFFFFFFEu), wide("far").get()); });
  EXPECT_NE(report.find("The row is past the largest list of strings."), std::string::npos);
  EXPECT_EQ(scene.rows(), (Rows{"x"}));
}

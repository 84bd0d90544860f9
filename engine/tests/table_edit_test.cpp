// The table edit: cells as typed, gap filling, column shape, the values a
// column hands out, the typed stores it refuses, clears by mode, exchanges,
// the text coder over it, and the look-up of the table by its identifier.

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tests/support/hk_test_support.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_edit.h"
#include "arrays/families/kog_point3d_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/coding/validators/kot_validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <string>
#include <vector>

namespace {

// Makes a byte string from exactly the characters of s. Other helpers use it for temporaries that
// live until the end of the statement that passes them on.
ZQ_Ref<KOF_String> edit_text(const std::string &s) {
  ZQ_Ref<KOF_String> t((new KOF_String)->KOF_init());
  t->KOF_copy_characters_length(s.data(), static_cast<uint32_t>(s.size()));
  return t;
}

ZQ_Ref<HK_Table_Edit> new_edit() { return ZQ_Ref<HK_Table_Edit>((new HK_Table_Edit)->KOF_init()); }

// Stores text through the plain byte-string operation, not through the one for text typed by a
// user, which the validator tests call directly.
void write(HK_Table_Edit *t, uint32_t c, uint32_t r, const std::string &s) {
  t->HK_replace_element_at_with_cstring(HK_table_index(c, r), edit_text(s).get());
}

// Reads a whole column as UTF-8 texts in row order. A missing column and an empty one both give an
// empty result. The cast relies on the table edit keeping its columns as lists of wide strings.
std::vector<std::string> cells(HK_Table_Edit *t, uint32_t c) {
  std::vector<std::string> texts;
  auto *list = static_cast<KOF_Widestring_List *>(t->HK_column_array_at_index(c));
  for (uint32_t r = 0; list && r < list->length; ++r) texts.push_back(list->elements[r]->KOF_utf8_value());
  return texts;
}

// A place past the end of the list and an empty place inside it both answer null, so callers need
// not check the length first.
ZQ_Root *validator_at(KOF_Object_Array *list, uint32_t c) { return c < list->length ? list->elements[c] : nullptr; }

}  // namespace

TEST(TableEdit, WritesFillGapsAndEmptyTextBeyondTheEndChangesNothing) {
  auto t = new_edit();
  // Row 3 of a column that does not exist yet: the column is made and rows 0 to 2 are filled with
  // empty texts.
  write(t.get(), 0, 3, "5");
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"", "", "", "5"}));
  auto u = new_edit();
  // The same place with empty text. Filling the gap for it would add four cells that say nothing,
  // so the column stays empty.
  write(u.get(), 0, 3, "");
  EXPECT_TRUE(cells(u.get(), 0).empty());
  // A nil text removes the cell and the cells below move up.
  write(t.get(), 0, 0, "a");
  // The column was "a", "", "", "5". Removing row 0 leaves three cells, which differs from storing
  // an empty text there, as that would keep four.
  t->HK_replace_element_at_with_cstring(HK_table_index(0, 0), nullptr);
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"", "", "5"}));
  // Column 4 was never made, and the table still answers the one type it uses for its columns.
  EXPECT_EQ(t->HK_column_type_at_index(4), 51u);
  EXPECT_EQ(t->get_HK_indigenous_column_type(), 51u);
}

TEST(TableEdit, ShapeCountsUpToTheLastFilledColumn) {
  auto t = new_edit();
  write(t.get(), 0, 0, "1");
  write(t.get(), 0, 1, "2");
  write(t.get(), 2, 0, "3");
  // The columns made here exist but hold no cells, so they must not raise the counts below.
  t->HK_ensure_column_at_index(5);
  // Column 2 is the last one with a cell, which gives three columns. Column 1 is empty but lies
  // before it and is counted.
  EXPECT_EQ(t->get_HK_number_of_columns(), 3u);
  // Three columns, and two rows from column 0, the longest.
  EXPECT_EQ(t->get_HK_minimum_table_length(), HK_table_index(3, 2));
  EXPECT_EQ(t->HK_number_of_elements_in_column(1), 0u);
  // An index past the last column is answered with 0 and needs no check by the caller.
  EXPECT_EQ(t->HK_number_of_elements_in_column(99), 0u);
}

TEST(TableEdit, ColumnValuesByColumnType) {
  auto t = new_edit();
  for (auto [r, s] : std::vector<std::pair<uint32_t, std::string>>{{0, "b"}, {1, "A"}, {2, "c"}}) write(t.get(), 0, r, s);
  t->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_TEXT);
  ZQ_Ref<KOF_Unsigned_Array> u((new KOF_Unsigned_Array)->KOF_init());
  t->HK_copy_column_unsigned_values_into_at_index(u.get(), 0);
  // A text column hands out places in alphabetical order and not parsed numbers: "A", "b", "c"
  // sort in that order, so the cells "b", "A", "c" give 1, 0, 2.
  EXPECT_EQ(std::vector<uint32_t>(u->elements, u->elements + u->length), (std::vector<uint32_t>{1, 0, 2}));

  write(t.get(), 1, 0, "1.5");
  // Row 1 is left out on purpose and becomes an empty cell between the two written ones.
  write(t.get(), 1, 2, "x");
  ZQ_Ref<KOF_Double_Array> d((new KOF_Double_Array)->KOF_init());
  t->HK_copy_column_double_values_into_at_index(d.get(), 1);
  ASSERT_EQ(d->length, 3u);
  EXPECT_EQ(d->elements[0], 1.5);
  // Cells that are empty or do not parse become NaN instead of being left out, so that value
  // number r still belongs to row r. NaN is not equal to itself, so isnan is needed here.
  EXPECT_TRUE(std::isnan(d->elements[1]));
  EXPECT_TRUE(std::isnan(d->elements[2]));
  // The array still holds the three values from before. For a missing column it has to be emptied,
  // or the caller would take the old values for new ones.
  t->HK_copy_column_double_values_into_at_index(d.get(), 40);
  EXPECT_EQ(d->length, 0u);
}

TEST(TableEdit, TypedStoresAreRefused) {
  auto t = new_edit();
  // The cells are text, so a double is not converted but reported, and the table stays without
  // columns.
  std::string said = stderr_of([&] { t->HK_replace_element_at_with_double(0, 2.5); });
  EXPECT_EQ(said, "Need to implement selector: HK_replace_element_at:with_double: for object of class: HK_Table_Edit. "
                  "Nonconforming method.\n");
  EXPECT_EQ(t->get_HK_number_of_columns(), 0u);
}

TEST(TableEdit, ClearRowInEmptyModeAndExchanges) {
  auto t = new_edit();
  write(t.get(), 0, 0, "a");
  write(t.get(), 0, 1, "b");
  for (uint32_t r = 0; r < 3; ++r) write(t.get(), 1, r, std::string(1, static_cast<char>('x' + r)));
  // Row 1 is the last cell of column 0 and is taken away, but an inner cell of column 1, where it
  // is only blanked so that "z" keeps its row.
  t->HK_clear_row_at_index(HK_TABLE_CHANGE_EMPTY, 1);
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"a"}));
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"x", "", "z"}));

  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  title->KOF_set_from_utf8("T0");
  t->HK_replace_column_title_at_index_with(0, title.get());
  // A row of HK_TABLE_NO_INDEX on both sides means whole columns. The columns swap their cells,
  // and the title set on column 0 goes along to column 1.
  t->HK_exchange_element_at_with_element_at(HK_table_index(0, HK_TABLE_NO_INDEX), HK_table_index(1, HK_TABLE_NO_INDEX));
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"a"}));
  ASSERT_GE(t->get_HK_column_titles()->length, 2u);
  EXPECT_EQ(t->get_HK_column_titles()->elements[1]->KOF_utf8_value(), "T0");
  // With real rows the same call swaps two single cells: "x" and "a" change places, while the rest
  // of both columns and the titles stay.
  t->HK_exchange_element_at_with_element_at(HK_table_index(0, 0), HK_table_index(1, 0));
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"a", "", "z"}));
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"x"}));
}

TEST(TableEdit, TheTextCoderReadsAndWritesThroughTheTableEdit) {
  auto t = new_edit();
  ZQ_Ref<HK_Table_Data_Text> coder((new HK_Table_Data_Text)->HK_init_with_table(t.get()));
  // The contiguous delimiter separates the values within a row, and the noncontiguous one
  // separates the rows.
  coder->set_HK_contiguous_delimiter(HK_TABLE_DELIMITER_COMMA);
  coder->set_HK_noncontiguous_delimiter(HK_TABLE_DELIMITER_NEWLINE);
  coder->HK_decode_rows_from(edit_text("1,a,2.5\n3,,x\n").get());
  // Nothing stands between the two commas of the second row, and that is kept as an empty cell, so
  // the column still has one cell for each row.
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"a", ""}));
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  coder->HK_encode_rows_into(out.get());
  // Writing gives back the input byte for byte, including the empty field and the final newline.
  EXPECT_EQ(std::string(out->characters, out->length), "1,a,2.5\n3,,x\n");
  // Starts at 1 so that the 0 checked below must come from the call.
  uint32_t answer = 1;
  std::string said = stderr_of([&] {
    // Type 51 is the one the table edit itself reports for its columns. It does not say what the
    // values are, so the coder reports it and decodes nothing.
    answer = coder->HK_decode_values_from_type_columns_rows_row_order(edit_text("1 2 3 4 5 6").get(), 51, 2, 0, 1);
  });
  EXPECT_EQ(answer, 0u);
  EXPECT_NE(said.find("Indigenous column is still elemental"), std::string::npos);
}

namespace {

// The history type tells the objects what the archive is for, so it must be set before encoding
// starts. The tests pass -1 for a document and 41 for a history entry.
ZQ_Ref<KOF_String> archive_with_history(ZQ_Root *object, int32_t history_type) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->set_KOT_coder_history_type(history_type);
  coder->KOT_encode_root_object(object);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  return archive;
}

// Fills an existing table from an archive instead of making a new one. The reader must be given
// the history type with which the archive was written.
void decode_into(HK_Table_Edit *t, KOF_String *archive, int32_t history_type) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  reader->set_KOT_coder_history_type(history_type);
  // This extra reference is the one released through decoded at the end, so the count of t is the
  // same before and after.
  t->KOF_retain();
  ZQ_Root *decoded = reader->KOT_decode_root_object_from_string(t, archive);
  // The reader has to return the very object it was given. A failed assertion leaves this helper
  // only, and the calling test goes on.
  ASSERT_EQ(decoded, t);
  decoded->KOF_release();
}

}  // namespace

TEST(TableEdit, ArchivesCellsTitlesTypesAndTheIdentifierOutsideHistory) {
  auto t = new_edit();
  write(t.get(), 0, 0, "1");
  // Column 1 stays empty and row 0 of column 2 becomes a gap, so the archive has to keep both
  // kinds of empty place.
  write(t.get(), 2, 1, "z\xc3\xa9");
  t->HK_set_edit_type_of_column(2, HK_TABLE_EDIT_COLUMN_NUMBER);
  t->set_HK_table_identifier(77);
  t->set_HK_uses_validators(0);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init());
  name->KOF_set_from_utf8("Sales");
  t->set_HK_table_name(name.get());

  ZQ_Ref<KOT_String_Validator> strings((new KOT_String_Validator)->KOF_init());
  // Validators are kept in a separate list for each kind. This one goes to the string list, so the
  // number list checked later must still be empty at column 0.
  t->HK_set_validator_for_column_type(strings.get(), 0, HK_TABLE_EDIT_COLUMN_TEXT);
  auto back = new_edit();
  // The table read into starts out empty, so whatever it holds afterwards came from the archive.
  decode_into(back.get(), archive_with_history(t.get(), -1).get(), -1);
  ZQ_Root *decoded = validator_at(back->get_HK_string_validators(), 0);
  ASSERT_NE(decoded, nullptr);
  EXPECT_TRUE(decoded->KOF_is_kind_of_class(KOT_String_Validator::KOF_class_record()));
  EXPECT_EQ(validator_at(back->get_HK_number_validators(), 0), nullptr);
  EXPECT_EQ(cells(back.get(), 0), (std::vector<std::string>{"1"}));
  EXPECT_EQ(cells(back.get(), 2), (std::vector<std::string>{"", "z\xc3\xa9"}));
  EXPECT_EQ(back->HK_edit_type_of_column(2), 2u);
  EXPECT_EQ(back->get_HK_table_identifier(), 77u);
  // The archived 0 replaces the setting of the new table, which shows that the switch travels too.
  EXPECT_EQ(back->get_HK_uses_validators(), 0u);
  EXPECT_EQ(back->get_HK_table_name()->KOF_utf8_value(), "Sales");

  // A history entry carries no identifier and keeps the current one.
  auto entry = new_edit();
  entry->set_HK_table_identifier(5);
  // An arranger bound to the column before the decode stands for live state that a history entry
  // must leave in place.
  ZQ_Ref<KOT_Arranger> bound(static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init()));
  entry->HK_add_arranger_to_column(bound.get(), 0);
  // The same table is archived again, now as a history entry. Its identifier 77 must not replace
  // the 5 set above, while its cells must.
  decode_into(entry.get(), archive_with_history(t.get(), 41).get(), 41);
  EXPECT_EQ(entry->get_HK_table_identifier(), 5u);
  // The column's contents were exchanged, but the arranger attached to it is still there. Losing
  // it would cut the plot from its data after an undo.
  EXPECT_EQ(entry->HK_arranger_count_of_column(0), 1u);
  EXPECT_EQ(cells(entry.get(), 0), (std::vector<std::string>{"1"}));
}

namespace {

// An edit part that counts what the table edit records.
class ZQT_Counting_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_Counting_Edit)
 public:
  // Each entry is the history title and its type, in the order in which they were recorded.
  std::vector<std::pair<std::string, uint32_t>> entries;
  int begun = 0, ended = 0;
  // Writes the entry down and answers 1 without saving any state, so the test sees when the table
  // asks for a history step and nothing else.
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override {
    entries.push_back({title->KOF_utf8_value(), type});
    return 1;
  }
  void HK_begin_change() override { ++begun; }
  void HK_end_change(uint32_t) override { ++ended; }
};
ZQ_DEFINE_CLASS(ZQT_Counting_Edit, KOT_Graphic_Edit, {}, {})

}  // namespace

TEST(TableEdit, OneEditAccessRecordsOneTableEditEntry) {
  ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
  auto *edit = static_cast<ZQT_Counting_Edit *>((new ZQT_Counting_Edit)->KOT_init_with_master(graphic.get()));
  // The table finds the edit part through its graphic, so both this line and the link from table
  // to graphic below have to come before the access starts.
  graphic->set_KOT_edit_part(edit);
  auto t = new_edit();
  t->set_HK_table_graphic(graphic.get());
  // The access encloses three separate column edits. History is recorded for the access as a
  // whole, so the user undoes them in one step.
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  for (uint32_t c = 0; c < 3; ++c) {
    t->HK_start_column_edit_at_index(c);
    write(t.get(), c, 0, "1");
    t->HK_end_column_edit();
  }
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // An access that only selects changes no data and must not add an entry.
  t->HK_start_access(HK_TABLE_ACCESS_SELECT);
  t->HK_end_access(HK_TABLE_ACCESS_SELECT);
  ASSERT_EQ(edit->entries.size(), 1u);
  EXPECT_EQ(edit->entries[0].first, "Table Edit");
  // This is the same number that the archive test passes as the history type of an entry.
  EXPECT_EQ(edit->entries[0].second, 41u);
  EXPECT_EQ(edit->begun, 1);
  // Without a document the identifier becomes 0.
  t->set_HK_table_identifier(9);
  // Identifiers are handed out by a document. This graphic belongs to none, so the 9 does not stay
  // but falls back to 0.
  t->HK_will_update_data();
  EXPECT_EQ(t->get_HK_table_identifier(), 0u);
  EXPECT_EQ(edit->ended, 1);
  graphic->set_KOT_edit_part(nullptr);
  edit->KOF_release();
}

namespace {

// A validator that shows "[text]", edits "text", stores typed text in
// capitals and reads numbers doubled.
class ZQT_Bracket_Validator : public ZQ_Root, public KOT_Validator {
  ZQ_DECLARE_CLASS(ZQT_Bracket_Validator)
 public:
  // A plain pointer without a reference of its own, valid only as long as the table keeps the text
  // it points to.
  KOF_Widestring *current = nullptr;
  uint32_t KOT_validate_input_context(KOF_Widestring *, ZQ_Root *) override { return 0; }
  void KOT_write_input_advice_into_context(KOF_Widestring *, ZQ_Root *) override {}
  void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) override {
    // The result is added after what output already holds, so a caller that wants only this text
    // must pass an empty buffer.
    output->KOF_set_from_utf8(output->KOF_utf8_value() + "[" + stored->KOF_utf8_value() + "]");
  }
  void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored, KOF_Widestring *entered) override {
    std::string s = entered->KOF_utf8_value();
    // toupper is undefined for negative values other than EOF, and char may be signed, so the byte
    // is made unsigned first.
    for (char &ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    stored->KOF_set_from_utf8(s);
  }
  void KOT_append_editable_text_of_stored_text(KOF_Widestring *output, KOF_Widestring *stored) override {
    output->KOF_set_from_utf8(output->KOF_utf8_value() + stored->KOF_utf8_value());
  }
  void KOT_append_display_text_of_current_text_adding(KOF_Widestring *, double) override {}
  double KOT_display_value_of(double value) override { return value; }
  uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) override {
    // Doubling makes it visible in a result whether a value was read through the validator: "1.5"
    // gives 3 here and 1.5 without it.
    return static_cast<uint32_t>(2 * std::atof(text->KOF_utf8_value().c_str()));
  }
  double KOT_double_value_of_input(KOF_Widestring *text) override { return 2 * std::atof(text->KOF_utf8_value().c_str()); }
  uint32_t get_KOT_format_type() const override { return 2; }
  void set_KOT_format_type(uint32_t) override {}
  KOF_Widestring *get_KOT_current_text() const override { return current; }
  void set_KOT_current_text(KOF_Widestring *text) override { current = text; }
  KOF_Widestring *get_KOT_prefix_text() const override { return nullptr; }
  KOF_Widestring *get_KOT_suffix_text() const override { return nullptr; }
};
ZQ_DEFINE_CLASS(ZQT_Bracket_Validator, ZQ_Root, {}, {})

std::string wide_of(HK_Table_Edit *t, uint64_t index, bool editing) {
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  // The same cell has two texts: one for editing and one for display, and a validator can make
  // them differ.
  if (editing)
    t->HK_copy_element_edit_widestring(w.get(), index);
  else
    t->HK_copy_element_widestring(w.get(), index);
  return w->KOF_utf8_value();
}

}  // namespace

TEST(TableEdit, ValidatorsShapeDisplayEditingTypedTextAndValues) {
  auto t = new_edit();
  ZQ_Ref<ZQT_Bracket_Validator> v(static_cast<ZQT_Bracket_Validator *>((new ZQT_Bracket_Validator)->KOF_init()));
  // The type has to match the kind under which the validator is set in the next line, since the
  // column uses the validator kept for its current type.
  t->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_NUMBER);
  t->HK_set_validator_for_column_type(v.get(), 0, HK_TABLE_EDIT_COLUMN_NUMBER);
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init());
  typed->KOF_set_from_utf8("1.5e0");
  t->HK_replace_element_at_with_edit_string(HK_table_index(0, 1), typed.get());
  // The typed "1.5e0" passed through the validator and was stored in capitals, and row 0 was
  // filled with an empty cell.
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"", "1.5E0"}));
  // The brackets belong to the display and are not stored, so the editing form on the next line is
  // without them.
  EXPECT_EQ(wide_of(t.get(), HK_table_index(0, 1), false), "[1.5E0]");
  EXPECT_EQ(wide_of(t.get(), HK_table_index(0, 1), true), "1.5E0");
  ZQ_Ref<KOF_Double_Array> d((new KOF_Double_Array)->KOF_init());
  t->HK_copy_column_double_values_into_at_index(d.get(), 0);
  ASSERT_EQ(d->length, 2u);
  // The stored "1.5E0" is read by the validator as twice 1.5.
  EXPECT_EQ(d->elements[1], 3.0);
  // The look-up does two things: it answers the column's validator and also gives that validator
  // the text of the cell asked about, which the next lines check.
  EXPECT_EQ(t->HK_validator_for_table_index(HK_table_index(0, 1)), v.get());
  ASSERT_NE(v->current, nullptr);
  EXPECT_EQ(v->current->KOF_utf8_value(), "1.5E0");
  // There is no row 7, so the current text must be cleared. Otherwise the validator would go on
  // showing the text of the cell asked about before.
  t->HK_validator_for_table_index(HK_table_index(0, 7));
  EXPECT_EQ(v->current, nullptr);
  write(t.get(), 1, 0, "w");
  // Column 1 has no validator, so the table makes a string validator for this cell. The second
  // look-up returns the same object, so it is made once and then kept.
  ZQ_Root *general = t->HK_validator_for_table_index(HK_table_index(1, 0));
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->KOF_is_kind_of_class(KOT_String_Validator::KOF_class_record()));
  EXPECT_EQ(t->HK_validator_for_table_index(HK_table_index(1, 0)), general);
  // For a column that does not exist nothing is made.
  EXPECT_EQ(t->HK_validator_for_table_index(HK_table_index(9, 0)), nullptr);
  // Without validators in use the raw text shows and parses.
  t->set_HK_uses_validators(0);
  EXPECT_EQ(wide_of(t.get(), HK_table_index(0, 1), false), "1.5E0");
  t->HK_copy_column_double_values_into_at_index(d.get(), 0);
  // The same cell now parses as plain text to 1.5 instead of 3, and the empty row 0 gives NaN.
  EXPECT_EQ(d->elements[1], 1.5);
  EXPECT_TRUE(std::isnan(d->elements[0]));
}

TEST(TableEdit, TheListsItHandsOutAreItsOwnAndMoveTogether) {
  auto t = new_edit();
  write(t.get(), 0, 0, "1.5");
  write(t.get(), 0, 1, "x");
  write(t.get(), 1, 0, "b");
  // An inspector types column 0 as numbers through the lists.
  ZQ_Ref<KOT_Number_Validator> number((new KOT_Number_Validator)->KOF_init());
  number->set_KOT_scale(10);
  // The list is written directly, with no setter called afterwards. This works only because the
  // table hands out the list it uses itself and not a copy.
  t->get_HK_column_types()->elements[0] = HK_TABLE_EDIT_COLUMN_NUMBER;
  t->get_HK_number_validators()->KOF_object_array_replace_element_at_index_with(0, number.get());
  EXPECT_EQ(t->HK_edit_type_of_column(0), uint32_t(HK_TABLE_EDIT_COLUMN_NUMBER));
  EXPECT_EQ(t->HK_validator_of_column(0), number.get());
  // The two ways to reach a column give the same object, so a change through one is seen through
  // the other.
  EXPECT_EQ(t->HK_column_array_at_index(0), t->get_HK_column_graphic_lists()->elements[0]);
  // Typed text that does not convert leaves the cell as it was.
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init());
  typed->KOF_set_from_utf8("not a number");
  // The number validator cannot convert this text. The stored cell must keep "1.5" and become
  // neither empty nor the rejected text.
  t->HK_replace_element_at_with_edit_string(HK_table_index(0, 0), typed.get());
  EXPECT_EQ(cells(t.get(), 0)[0], "1.5");
  // 3-D points: a number column's validator scales the parsed text.
  write(t.get(), 2, 0, "7");
  write(t.get(), 2, 1, "8");
  ZQ_Ref<KOG_Point3D_Array> points((new KOG_Point3D_Array)->KOF_init());
  // No x column is given, so x is the row number counted from 1. Column 0 supplies y and column 2
  // supplies z.
  t->HK_copy_points3d_into_x_column_y_column_z_column(points.get(), HK_TABLE_NO_INDEX, 0, 2);
  ASSERT_EQ(points->count, 2u);
  EXPECT_EQ(points->elements[0].x, 1.0);
  // The parsed 1.5 times the validator's scale of 10.
  EXPECT_EQ(points->elements[0].y, 15.0);
  // The "x" in row 1 makes only y NaN. The point is kept, and its z is still the 8 of that row.
  EXPECT_TRUE(std::isnan(points->elements[1].y));
  EXPECT_EQ(points->elements[1].z, 8.0);
  // A column exchange moves cells, titles, types and validators; the cell
  // validator made for a place stays there.
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  title->KOF_set_from_utf8("Price");
  t->HK_replace_column_title_at_index_with(0, title.get());
  // Column 1 has no validator of its own yet, so this is one made for the cell. It is remembered
  // to see whether the exchange moves it.
  ZQ_Root *general = t->HK_validator_for_table_index(HK_table_index(1, 0));
  ASSERT_NE(general, nullptr);
  t->HK_exchange_element_at_with_element_at(HK_table_index(0, HK_TABLE_NO_INDEX), HK_table_index(1, HK_TABLE_NO_INDEX));
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"1.5", "x"}));
  EXPECT_EQ(t->get_HK_column_titles()->elements[1]->KOF_utf8_value(), "Price");
  EXPECT_EQ(t->HK_edit_type_of_column(1), uint32_t(HK_TABLE_EDIT_COLUMN_NUMBER));
  // The validator arrives together with the type that selects it. If just one of the two moved,
  // the column would be read by the wrong rule.
  EXPECT_EQ(t->HK_validator_of_column(1), number.get());
  EXPECT_EQ(t->HK_validator_of_column(0), nullptr);
  // The same place now answers the number validator, since a validator set for the column goes
  // before the one made for the cell.
  EXPECT_EQ(t->HK_validator_for_table_index(HK_table_index(1, 0)), number.get());
  // Column 0 has lost its validator, and its cell gets one of its own instead of the one made for
  // column 1.
  EXPECT_NE(t->HK_validator_for_table_index(HK_table_index(0, 0)), general);
  t->set_HK_uses_validators(0);
  // With column validators switched off, the cell validator made before the exchange shows again,
  // still at its old place.
  EXPECT_EQ(t->HK_validator_for_table_index(HK_table_index(1, 0)), general);
  t->set_HK_uses_validators(1);
  // Every per-column list has a place for every column.
  for (uint32_t n : {t->get_HK_column_graphic_lists()->length, t->get_HK_column_titles()->length,
                     t->get_HK_column_types()->length, t->get_HK_string_validators()->length,
                     t->get_HK_date_validators()->length, t->get_HK_column_value_records()->length,
                     t->get_HK_column_arrangers()->length})
    EXPECT_EQ(n, 3u);
  // Removing a column takes its place out of every list.
  t->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, 0);
  EXPECT_EQ(t->get_HK_column_titles()->elements[0]->KOF_utf8_value(), "Price");
  EXPECT_EQ(t->HK_validator_of_column(0), number.get());
  EXPECT_EQ(t->get_HK_number_validators()->length, 2u);
}

TEST(TableEdit, ValueRecordsAndNumberValidatorsTravelInTheArchive) {
  auto t = new_edit();
  write(t.get(), 0, 0, "1");
  write(t.get(), 1, 0, "2");
  ZQ_Ref<KOF_Widestring> record((new KOF_Widestring)->KOF_init());
  record->KOF_set_from_utf8("coded");
  // Place 0 is left empty, so the archive has to keep the position of the record and not just the
  // record.
  t->get_HK_column_value_records()->KOF_object_array_replace_element_at_index_with(1, record.get());
  ZQ_Ref<KOT_Number_Validator> number((new KOT_Number_Validator)->KOF_init());
  // The type and flags are set to values other than those a decode resets to, so that the reset
  // can be told from a value that was carried over.
  number->set_KOT_number_type(3);
  number->set_KOT_format_flags(2);
  t->HK_set_validator_for_column_type(number.get(), 1, HK_TABLE_EDIT_COLUMN_NUMBER);
  auto back = new_edit();
  decode_into(back.get(), archive_with_history(t.get(), -1).get(), -1);
  KOF_Object_Array *records = back->get_HK_column_value_records();
  ASSERT_EQ(records->length, 2u);
  // The empty place comes back as null in front of the record, and "coded" stays with column 1.
  EXPECT_EQ(records->elements[0], nullptr);
  ASSERT_NE(records->elements[1], nullptr);
  ASSERT_TRUE(records->elements[1]->KOF_is_kind_of_class(KOF_Widestring::KOF_class_record()));
  EXPECT_EQ(static_cast<KOF_Widestring *>(records->elements[1])->KOF_utf8_value(), "coded");
  // Decoding resets a number validator to number type 0, formatting flags 1.
  auto *decoded = dynamic_cast<KOT_Number_Validator *>(validator_at(back->get_HK_number_validators(), 1));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->get_KOT_number_type(), 0u);
  EXPECT_EQ(decoded->get_KOT_format_flags(), 1u);
  // Every existing column has an arranger list after a document decode.
  EXPECT_EQ(back->get_HK_column_arrangers()->length, 2u);
  EXPECT_NE(back->get_HK_column_arrangers()->elements[1], nullptr);
}

namespace {

// The data-table graphic's source and draw parts as the table edit reaches
// them: the source hands out its table data, the draw part keeps the title
// label.
class ZQT_Table_Holder_Source : public KOT_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Table_Holder_Source)
 public:
  ZQ_Root *table = nullptr;  // not retained
  // The table edit and the edit part know nothing of this class and reach the table by the name
  // registered below.
  ZQ_Root *table_data() { return table; }
};
// The entry ties the name to the method, and without it the class would not answer the message.
const ZQ_Method_Entry k_table_holder_source_methods[] = {
    ZQ_METHOD("get_HK_table_data", &ZQT_Table_Holder_Source::table_data),
};
ZQ_DEFINE_CLASS(ZQT_Table_Holder_Source, KOT_Graphic_Source, k_table_holder_source_methods, {})

class ZQT_Title_Draw : public KOT_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Title_Draw)
 public:
  ZQ_Root *label = nullptr;  // retained
  ZQ_Root *title_label() { return label; }
  void set_title_label(ZQ_Root *value) {
    // The new label is retained before the old one is released, so setting the label already held
    // cannot destroy it in between.
    if (value) value->KOF_retain();
    if (label) label->KOF_release();
    label = value;
  }

 protected:
  // The destructor is protected, so an object of this class cannot be deleted directly from
  // outside and goes away through its last release, which also gives up the label.
  ~ZQT_Title_Draw() override {
    if (label) label->KOF_release();
  }
};
const ZQ_Method_Entry k_title_draw_methods[] = {
    ZQ_METHOD("get_HK_title_label", &ZQT_Title_Draw::title_label),
    ZQ_METHOD("set_HK_title_label:", &ZQT_Title_Draw::set_title_label),
};
ZQ_DEFINE_CLASS(ZQT_Title_Draw, KOT_Graphic_Draw, k_title_draw_methods, {})

void edit_access(HK_Table_Edit *t, const std::vector<std::tuple<uint32_t, uint32_t, std::string>> &writes) {
  // All writes share one access and therefore become one history step, however many columns they
  // touch.
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  for (const auto &[c, r, text] : writes) {
    t->HK_start_column_edit_at_index(c);
    write(t, c, r, text);
    t->HK_end_column_edit();
  }
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

}  // namespace

TEST(TableEdit, UndoRestoresTheCellsOfAnEditAccessAndRedoReappliesThem) {
  ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
  auto *source = static_cast<ZQT_Table_Holder_Source *>(
      (new ZQT_Table_Holder_Source)->KOT_init_with_master(graphic.get()));
  graphic->set_KOT_source_part(source);  // the master owns its parts
  auto *edit = static_cast<HK_Graphic_Edit *>((new HK_Graphic_Edit)->KOT_init_with_master(graphic.get()));
  graphic->set_KOT_edit_part(edit);  // the master owns its parts
  auto t = new_edit();
  t->set_HK_table_graphic(graphic.get());
  // The source does not retain the table, so t must outlive this link, which is cut at the end of
  // the test.
  source->table = t.get();
  // Written outside an access, so it adds no history step. It is the state to which the undo has
  // to return.
  write(t.get(), 0, 0, "a");
  t->set_HK_table_identifier(12);
  // Two columns change here in one step. Column 1 did not exist before, so undoing the step must
  // remove it again.
  edit_access(t.get(), {{0, 0, "b"}, {1, 0, "c"}});
  edit_access(t.get(), {{0, 1, "d"}});
  ASSERT_EQ(edit->KOT_history_step_count(), 2u);
  EXPECT_EQ(edit->history_types->elements[0], uint32_t(HK_HISTORY_TABLE_DATA));
  EXPECT_EQ(edit->history_titles->elements[0]->KOF_utf8_value(), "Table Edit");
  // Back to the state before both accesses.
  EXPECT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"a"}));
  EXPECT_EQ(t->get_HK_number_of_columns(), 1u);
  EXPECT_EQ(t->get_HK_table_identifier(), 12u);  // entries carry no identifier
  // Redo re-applies the first access.
  EXPECT_EQ(edit->HK_apply_history_step_mode(1, 1), 1);
  EXPECT_EQ(cells(t.get(), 0), (std::vector<std::string>{"b"}));
  EXPECT_EQ(cells(t.get(), 1), (std::vector<std::string>{"c"}));
  // The table was declared after the graphic and is destroyed before it, so the source must not be
  // left with a pointer to it.
  source->table = nullptr;
}

TEST(TableEdit, RenamingShowsTheNameInTheGraphicsTitleLabel) {
  ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
  auto *draw = static_cast<ZQT_Title_Draw *>((new ZQT_Title_Draw)->KOT_init_with_master(graphic.get()));
  graphic->set_KOT_draw_part(draw);  // the master owns its parts
  auto t = new_edit();
  t->set_HK_table_graphic(graphic.get());
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init());
  // Name and operation are set first, because the title is brought up to date in the course of the
  // edit access that follows.
  auto rename = [&](const char *text, uint32_t operation) {
    name->KOF_set_from_utf8(text);
    t->set_HK_table_name(name.get());
    t->set_HK_table_operation(operation);
    t->HK_start_access(HK_TABLE_ACCESS_EDIT);
    t->HK_end_access(HK_TABLE_ACCESS_EDIT);
  };
  auto label_text = [&]() -> std::string {
    auto *label = dynamic_cast<HK_Label *>(draw->label);
    auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
    return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : "<none>";
  };
  rename("Sales", 0);  // other operations leave the title alone
  EXPECT_EQ(draw->label, nullptr);
  rename("Sales", HK_TABLE_OPERATION_RENAME);
  ASSERT_NE(draw->label, nullptr);
  EXPECT_EQ(label_text(), "Sales");
  auto *label = static_cast<HK_Label *>(draw->label);
  // The new label belongs to the table's graphic, so it is drawn and found as a part of it.
  EXPECT_EQ(label->owning_graph, graphic.get());
  ASSERT_NE(dynamic_cast<HK_Label_Draw *>(label->draw_part), nullptr);
  EXPECT_EQ(static_cast<HK_Label_Draw *>(label->draw_part)->get_HK_label_mode(), 7u);
  // The operation is used up by the access. If it stayed set, the next ordinary edit would rename
  // again.
  EXPECT_EQ(t->get_HK_table_operation(), 0u);
  // Hides the label the way a user might, to see that the next title makes it visible.
  label->draw_part->does_draw = 0;
  rename("Q2", HK_TABLE_OPERATION_RETITLE);
  // The label object is reused, so whatever else was set on it survives a change of title.
  EXPECT_EQ(draw->label, label);  // the same label, new text, shown again
  EXPECT_EQ(label_text(), "Q2");
  EXPECT_EQ(label->draw_part->does_draw, 1);
  // An empty name takes the label away instead of leaving one without text. The pointer kept in
  // label must not be used after this.
  rename("", HK_TABLE_OPERATION_RENAME);
  EXPECT_EQ(draw->label, nullptr);
}

TEST(TableEdit, ANewTableIdentifierComesFromTheGraphicsDocument) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page((new KOT_Page_Layer)->KOT_init_with_view_master(view.get()));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  // The identifier is found by going from the graphic to its view, then to the page and the
  // document, so all of these links must be in place before the update below.
  view->page_layer = page.get();
  page->set_KOT_document(document.get());
  ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
  graphic->widget = view.get();
  auto t = new_edit();
  t->set_HK_table_graphic(graphic.get());
  t->HK_will_update_data();
  const uint64_t first = t->get_HK_table_identifier();
  t->HK_will_update_data();
  EXPECT_NE(first, 0u);
  // Every update of the data draws the next number from the document, so an old identifier no
  // longer matches data that has changed.
  EXPECT_EQ(t->get_HK_table_identifier(), first + 1);
  // The page is destroyed before the view, which was declared first, so the view's pointer to it
  // is cleared here.
  view->page_layer = nullptr;
}

// A look-up by identifier through the page finds a table: the table edit
// answers for its own identifier, the data-table graphic forwards the
// question to its table, and the containers ask their children; arrangers
// are found as before.
TEST(TableEdit, ALookUpByIdentifierThroughThePageFindsTheTable) {
  Run_Mode_Scope mode(1);
  ZQ_Ref<HK_Table_Edit> grouped = new_edit(), loose = new_edit();
  grouped->set_HK_table_identifier(0x51);
  loose->set_HK_table_identifier(0x52);
  // A table compares the number with its own identifier and gives null for another one, which lets
  // a container go on asking its other children.
  const ZQ_Root *own = grouped->KOT_arranger_with_identifier(0x51);
  const ZQ_Root *other = grouped->KOT_arranger_with_identifier(0x52);
  EXPECT_EQ(own, grouped.get());
  EXPECT_EQ(other, nullptr);

  auto new_graphic = [](HK_Class_Information *record) { return record->HK_new_graphic_with_parent(nullptr); };
  auto list_of = [](KOT_Graphic_Master *g) { return HK_graphic_list_of(g->source_part); };
  // Makes a data-table graphic and puts the given table in its source part, through which the
  // graphic passes the question on.
  auto table_graphic = [&](HK_Table_Edit *table) {
    KOT_Graphic_Master *g = new_graphic(HK_Data_Table::HK_class_information());
    static_cast<HK_Data_Table_Source *>(g->source_part)->set_HK_table_data_reference(table);
    return g;
  };
  // The page: a layer holding a group (with a data table inside), a second
  // data table, and a graphic whose source part has an arranger.
  ZQ_Ref<KOT_Graphic_Master> layer(new_graphic(HK_Layer::HK_class_information()));
  ASSERT_NE(list_of(layer.get()), nullptr);
  // The lists take over the references of what is added to them.
  KOT_Graphic_Master *group = new_graphic(HK_Group::HK_class_information());
  KOT_Graphic_Master *inner = table_graphic(grouped.get());
  KOT_Graphic_Master *outer = table_graphic(loose.get());
  KOT_Graphic_Master *arranged = new_graphic(HK_Graphic_Master::HK_class_information());
  list_of(group)->HK_add_graphic(inner);
  // The group is one level down in the layer and its data table two, so finding 0x51 from the
  // layer takes a search through both containers.
  list_of(layer.get())->HK_add_graphic(group);
  list_of(layer.get())->HK_add_graphic(outer);
  auto *arranger = (new KOT_Arranger)->KOF_init();
  arranger->arranger_identifier = 0x60;
  arranger->set_KOT_master(arranged);
  // This arranger hangs on a source part and not on a table, so the search for tables must not
  // hide the older way of finding arrangers.
  arranged->source_part->set_KOT_arranger(arranger);  // the source part owns it
  list_of(layer.get())->HK_add_graphic(arranged);

  // Each case names the graphic asked, the identifier and the object expected. From the layer,
  // 0x51 goes through the group to the inner table, 0x52 to the outer one and 0x60 to the
  // arranger. An identifier held outside the graphic asked, or held nowhere, gives null.
  const struct Case {
    KOT_Graphic_Master *asked;
    uint64_t identifier;
    ZQ_Root *expected;
  } cases[] = {
      {inner, 0x51, grouped.get()},        {inner, 0x52, nullptr},
      {group, 0x51, grouped.get()},        {layer.get(), 0x51, grouped.get()},
      {layer.get(), 0x52, loose.get()},    {layer.get(), 0x60, arranger},
      {layer.get(), 0x99, nullptr},        {arranged, 0x51, nullptr},
  };
  for (const Case &c : cases) {
    const ZQ_Root *answer = c.asked->KOT_arranger_with_identifier(c.identifier);
    EXPECT_EQ(answer, c.expected)
        << c.asked->get_KOF_class()->name << " " << std::hex << c.identifier;
    // Sent by name the answer is the same object.
    ZQ_Root *by_name = nullptr;
    uint64_t identifier = c.identifier;
    // A call by name takes the addresses of its arguments, so the identifier needs a variable of
    // its own that is not const. In "@Q" the object result comes first and then the unsigned
    // 64-bit argument.
    void *arguments[] = {&identifier};
    ASSERT_TRUE(c.asked->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_arranger_with_identifier:"), "@Q",
                                                             arguments, &by_name));
    EXPECT_EQ(by_name, c.expected);
  }
  // The graphics let go of their tables before the lists release the graphics themselves.
  static_cast<HK_Data_Table_Source *>(inner->source_part)->set_HK_table_data_reference(nullptr);
  static_cast<HK_Data_Table_Source *>(outer->source_part)->set_HK_table_data_reference(nullptr);
  // A layer made alone leaves its source's graphics to whoever filled it.
  list_of(layer.get())->HK_release_all_graphics();
}

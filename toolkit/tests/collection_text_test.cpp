// The foundation's collections read back the text they write in text
// archives, so no hexadecimal copy follows them; the text reader pairs the
// brackets of a whole archive once and reads nested values with that
// table exactly as it reads them without.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

// The file's own names, apart from those of the test files built with it.
namespace collection_text_test {

namespace {

KOT_Dictionary_Coder *text_coder() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  o.security_type = 2;  // no notice record: equal trees write equal texts
  return new_root_coder<KOT_Dictionary_Coder>(o);
}

// The archive of a collection, and what it reads back as.
struct Round_Trip {
  std::string archive;
  ZQ_Root *back = nullptr;
};

Round_Trip round_trip(ZQ_Root *collection) {
  Round_Trip r;
  ZQ_Ref<KOT_Dictionary_Coder> writer(text_coder());
  writer->KOT_encode_root_object(collection);
  r.archive = KOF_text(writer->get_KOT_encoding());
  ZQ_Ref<KOF_String> bytes(owned(r.archive));
  ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder());
  r.back = reader->KOT_decode_root_object_from_string(nullptr, bytes.get());
  return r;
}

TEST(CollectionText, EveryFamilyReadsItsOwnTextBackExactly) {
  Quiet_Class_Log quiet;
  const double awkward[] = {0.1, -0.0, 1e-300, 4.9e-324, 1e300, -123456.789, 1.0 / 3,
                            std::numeric_limits<double>::infinity(), 2.5e-5, 7e15};
  ZQ_Ref<KOF_Double_Array> doubles((new KOF_Double_Array)->KOF_init());
  for (double d : awkward) KOF_double_array_append(doubles.get(), d);
  ZQ_Ref<KOF_Float_Array> floats((new KOF_Float_Array)->KOF_init());
  for (double d : awkward) KOF_float_array_append(floats.get(), float(d) * 1.1f);
  ZQ_Ref<KOF_Int_Array> ints((new KOF_Int_Array)->KOF_init());
  for (int32_t v : {0, -1, 2147483647, -2147483647 - 1, 42}) KOF_int_array_append(ints.get(), v);
  ZQ_Ref<KOF_Unsigned_Array> unsigneds((new KOF_Unsigned_Array)->KOF_init());
  for (uint32_t v : {0u, 1u, 4294967295u}) KOF_unsigned_array_append(unsigneds.get(), v);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
  for (int v : {0, 255, 16, 9}) KOF_bytes_append(bytes.get(), uint8_t(v));
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  for (uint32_t v : {0x41u, 0x10FFFFu, 0u}) KOF_widestring_append(wide.get(), v);
  const char *texts[] = {"ab", "", "say \"hi\"", "back\\", "\\\"", "a;b", "{braces}", " lead", "\"", "x\\\\\"y"};

  struct Case {
    ZQ_Root *collection;
    size_t element_size;
    const char *form;  // the archive_contents text, or nil when not checked
  };
  const Case cases[] = {
      {doubles.get(), 8, nullptr},  {floats.get(), 4, nullptr},
      {ints.get(), 4, "{0, -1, 2147483647, -2147483648, 42}"},
      {unsigneds.get(), 4, "{0, 1, 4294967295}"}, {bytes.get(), 1, "{0, ff, 10, 9}"},
      {wide.get(), 4, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.collection->get_KOF_class()->name);
    Round_Trip r = round_trip(c.collection);
    EXPECT_EQ(r.archive.find("archive_contents_data"), std::string::npos) << r.archive;
    if (c.form) {
      EXPECT_NE(r.archive.find(std::string("archive_contents = \t") + c.form + ";"), std::string::npos) << r.archive;
    }
    auto *collection = static_cast<KOF_Collection *>(c.collection);
    ASSERT_NE(r.back, nullptr);
    ASSERT_EQ(r.back->get_KOF_class(), c.collection->get_KOF_class());
    auto *back = static_cast<KOF_Collection *>(r.back);
    ASSERT_EQ(back->get_KOF_length(), collection->get_KOF_length());
    ZQ_Ref<KOF_String> a(owned("")), b(owned(""));
    collection->KOF_write_binary_contents_to(a.get());
    back->KOF_write_binary_contents_to(b.get());
    EXPECT_EQ(KOF_text(a.get()), KOF_text(b.get()));  // bit for bit
    r.back->KOF_release();
  }
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    ZQ_Ref<KOF_String> s(owned(text));
    Round_Trip r = round_trip(s.get());
    EXPECT_EQ(r.archive.find("archive_contents_data"), std::string::npos) << r.archive;
    ASSERT_NE(r.back, nullptr);
    ASSERT_TRUE(r.back->KOF_is_kind_of_class(KOF_String::KOF_class_record()));
    EXPECT_EQ(KOF_text(static_cast<KOF_String *>(r.back)), text);
    r.back->KOF_release();
  }
}

TEST(CollectionText, MalformedTextLeavesTheContentsAndOldArchivesStillRead) {
  Quiet_Class_Log quiet;
  struct Case {
    const char *archive;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"{ archive_class = KOF_Int_Array; archive_contents = {1, 2, 3}; }", {1, 2, 3}},
      {"{ archive_class = KOF_Int_Array; archive_contents = { 4 ,5 }; }", {4, 5}},
      {"{ archive_class = KOF_Int_Array; archive_contents = {}; }", {}},
      // Archives written before keep their exact copy, which still wins.
      {"{ archive_class = KOF_Int_Array; archive_contents = {9}; archive_contents_data = l0100000007000000; }", {7}},
      // Texts the array did not write leave it empty (reported).
      {"{ archive_class = KOF_Int_Array; archive_contents = {1, x}; }", {}},
      {"{ archive_class = KOF_Int_Array; archive_contents = {1,, 2}; }", {}},
      {"{ archive_class = KOF_Int_Array; archive_contents = {2147483648}; }", {}},
      {"{ archive_class = KOF_Int_Array; archive_contents = 1, 2; }", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.archive);
    ZQ_Ref<KOF_String> bytes(owned(c.archive));
    ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder());
    ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, bytes.get());
    ASSERT_NE(back, nullptr);
    auto *ints = static_cast<KOF_Int_Array *>(back);
    EXPECT_EQ(std::vector<int32_t>(ints->elements, ints->elements + ints->length), c.expected);
    back->KOF_release();
  }
}

TEST(CollectionText, BracketTablePairsAsTheScanDoes) {
  std::mt19937_64 random(9);
  const char alphabet[] = "{}{}\\ a;";
  for (int round = 0; round < 300; ++round) {
    std::string text(size_t(random() % 60), ' ');
    for (char &c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    KOT_Bracket_Table table;
    table.KOT_build(text.data(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '{' || (i > 0 && text[i - 1] == '\\')) continue;
      EXPECT_EQ(table.KOT_closing_after(i), KOT_find_closing_bracket(text.data(), text.size(), i)) << text << " at " << i;
    }
    EXPECT_EQ(table.KOT_closing_after(text.size() + 5), KOT_TEXT_UNKNOWN);
  }
}

// Questions in any order (not only the text's, which the table answers
// from its last answer) get the scan's answers, on texts longer than the
// table's sixteen-character steps.
TEST(CollectionText, BracketTableAnswersQuestionsInAnyOrder) {
  std::mt19937_64 random(13);
  const char alphabet[] = "{}{}\\ aaaaaaa;";
  for (int round = 0; round < 100; ++round) {
    std::string text(size_t(random() % 400), ' ');
    for (char &c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    KOT_Bracket_Table table;
    table.KOT_build(text.data(), text.size());
    std::vector<size_t> opens;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '{' && !(i > 0 && text[i - 1] == '\\')) opens.push_back(i);
    std::shuffle(opens.begin(), opens.end(), random);
    for (size_t i : opens) {
      EXPECT_EQ(table.KOT_closing_after(i), KOT_find_closing_bracket(text.data(), text.size(), i))
          << text << " at " << i;
      // Not an opening bracket: the table does not know it.
      if (i + 1 < text.size() && text[i + 1] != '{') {
        EXPECT_EQ(table.KOT_closing_after(i + 1), KOT_TEXT_UNKNOWN);
      }
    }
  }
}

// The table pairs long texts 64 characters a step: a backslash at the end
// of one step escapes a bracket at the start of the next, as the scan has
// it; fetching the closes inside a value ahead of a parse leaves every
// answer (and the order they are best asked in) as it was.
TEST(CollectionText, BracketTableStepsOverLongTextsAsTheScanDoes) {
  std::mt19937_64 random(21);
  for (size_t escape_at : {size_t(62), size_t(63), size_t(64), size_t(127), size_t(191)}) {
    std::string text = "{" + std::string(300, 'a') + "}";
    text.insert(100, "{b{c}}");
    text.insert(250, "{d}");
    text[escape_at] = '\\';
    text[escape_at + 1] = random() % 2 ? '{' : '}';
    KOT_Bracket_Table table;
    table.KOT_build(text.data(), text.size());
    std::vector<size_t> opens;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '{' && !(i > 0 && text[i - 1] == '\\')) opens.push_back(i);
    for (size_t i : opens) table.KOT_fetch_inner_closes(i, text.data());
    table.KOT_fetch_inner_closes(text.size() + 3, text.data());  // not a bracket: nothing
    for (size_t i : opens) {
      EXPECT_EQ(table.KOT_closing_after(i), KOT_find_closing_bracket(text.data(), text.size(), i))
          << "escape at " << escape_at << ", bracket at " << i;
    }
    EXPECT_EQ(table.KOT_closing_after(escape_at + 1), KOT_TEXT_UNKNOWN) << "escape at " << escape_at;
  }
}

// A table that leaves short values to the scan knows every longer one
// (and every bracket never closed) exactly, and no shorter one.
TEST(CollectionText, BracketTableLeavesShortValuesToTheScan) {
  std::mt19937_64 random(17);
  const char alphabet[] = "{}{}\\ aaaaaaa;";
  for (size_t shortest : {2u, 5u, 12u, 40u}) {
    for (int round = 0; round < 60; ++round) {
      std::string text(size_t(random() % 300), ' ');
      for (char &c : text) c = alphabet[random() % (sizeof alphabet - 1)];
      KOT_Bracket_Table table;
      table.KOT_build(text.data(), text.size(), shortest);
      std::vector<size_t> opens;
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '{' && !(i > 0 && text[i - 1] == '\\')) opens.push_back(i);
      if (round % 2) std::shuffle(opens.begin(), opens.end(), random);
      for (size_t i : opens) {
        size_t close = KOT_find_closing_bracket(text.data(), text.size(), i);
        bool kept = close == KOT_TEXT_NONE || close - i >= shortest;
        EXPECT_EQ(table.KOT_closing_after(i), kept ? close : KOT_TEXT_UNKNOWN)
            << text << " at " << i << " shortest " << shortest;
      }
    }
  }
}

TEST(CollectionText, DeepArchivesReadTheSameThroughTheTable) {
  Quiet_Class_Log quiet;
  // Object arrays nested 40 deep, each level with a string beside it.
  std::string archive = "{ archive_class = KOF_String; archive_contents = \"leaf\"; }";
  for (int level = 0; level < 40; ++level)
    archive = "{ archive_class = KOF_Object_Array; array_note = n;\n array_element = " + archive +
              ";\n array_element = { archive_class = KOF_String; archive_contents = \"s" +
              std::to_string(level) + "\"; }; }";
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder());
  ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, bytes.get());
  ASSERT_NE(back, nullptr);
  ZQ_Root *at = back;
  for (int level = 39; level >= 0; --level) {
    ASSERT_TRUE(at->KOF_is_kind_of_class(KOF_Object_Array::KOF_class_record())) << level;
    auto *array = static_cast<KOF_Object_Array *>(at);
    ASSERT_EQ(array->length, 2u) << level;
    EXPECT_EQ(KOF_text(static_cast<KOF_String *>(array->elements[1])), "s" + std::to_string(level));
    at = array->elements[0];
  }
  EXPECT_EQ(KOF_text(static_cast<KOF_String *>(at)), "leaf");
  back->KOF_release();
  // The same archive written again is the same text.
  ZQ_Ref<KOT_Dictionary_Coder> writer(text_coder());
  ZQ_Root *again = reader->KOT_decode_root_object_from_string(nullptr, bytes.get());
  writer->KOT_encode_root_object(again);
  ZQ_Ref<KOF_String> rewritten(owned(KOF_text(writer->get_KOT_encoding())));
  ZQ_Root *third = reader->KOT_decode_root_object_from_string(nullptr, rewritten.get());
  ZQ_Ref<KOT_Dictionary_Coder> writer2(text_coder());
  writer2->KOT_encode_root_object(third);
  EXPECT_EQ(KOF_text(writer2->get_KOT_encoding()), KOF_text(rewritten.get()));
  again->KOF_release();
  third->KOF_release();
}

}  // namespace

}  // namespace collection_text_test

// Key-name managers: ownership of entries, names and identifiers, and their
// archives with and without a name table.
#include "foundation/tables/kof_name_table.h"
#include "foundation/core/zq_method.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Counts its destructions.
class ZQT_Counted : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Counted)

 public:
  // One counter serves the whole process, so a test that reads it sets it back to zero first.
  static int destroyed;

 protected:
  // Being protected, the destructor cannot be called by a test's own delete. The count therefore
  // rises when an object's last reference is released, which is what the ownership checks measure.
  ~ZQT_Counted() override { ++destroyed; }
};
int ZQT_Counted::destroyed = 0;
ZQ_DEFINE_CLASS(ZQT_Counted, ZQ_Root, {}, {})

namespace {

// The result is a new object whose reference belongs to the caller: either wrap it in a ZQ_Ref or
// hand it to a setter that takes ownership.
KOF_Widestring *wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

// The record is zeroed first, so fields not named here are 0. The two coder makers below pass 0
// for text and 1 for binary.
KOT_Encoding_Options_Record options(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

KOT_Dictionary_Coder *text_coder() {
  return new_root_coder<KOT_Text_Dictionary_Coder>(options(0));
}

KOT_Dictionary_Coder *binary_coder() {
  return new_root_coder<KOT_Binary_Dictionary_Coder>(options(1));
}

// Copies the key names out in the coder's order, so a test can count them with std::count.
std::vector<std::string> keys_of(KOT_Dictionary_Coder *c) {
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < c->get_KOT_key_count(); ++i) keys.push_back(KOF_text(c->KOT_key_at(i)));
  return keys;
}

}  // namespace

TEST(KeyNameManager, OwnedEntriesAreDroppedOnceBorrowedNever) {
  ZQT_Counted::destroyed = 0;
  ZQ_Ref<KOT_Key_Name_Manager> m((new KOT_Key_Name_Manager)->KOF_init());
  // Both objects go to identifier 4. The second replaces the first, and the manager drops the
  // first at once because it owned it: one destruction.
  m->KOT_set_object_for_identifier((new ZQT_Counted)->KOF_init(), 4);
  m->KOT_set_object_for_identifier((new ZQT_Counted)->KOF_init(), 4);
  EXPECT_EQ(ZQT_Counted::destroyed, 1);
  // The test keeps its own reference here, since the manager will not hold one for a borrowed
  // entry.
  ZQ_Ref<ZQT_Counted> borrowed(static_cast<ZQT_Counted *>((new ZQT_Counted)->KOF_init()));
  m->KOT_set_borrowed_object_for_identifier(borrowed.get(), 4);
  // The second destruction is that of the owned object the borrowed one replaced.
  EXPECT_EQ(ZQT_Counted::destroyed, 2);
  m->KOT_set_object_for_identifier((new ZQT_Counted)->KOF_init(), 4);  // over a borrowed entry
  // Had the manager released the borrowed object on replacing it, that would have used up the
  // test's reference and the count would read 3.
  EXPECT_EQ(ZQT_Counted::destroyed, 2);
  // Four settings under one identifier still make one entry.
  EXPECT_EQ(m->identifiers->length, 1u);
  m->KOT_remove_object_for_identifier(9);  // absent: nothing
  m->KOT_remove_object_for_identifier(4);
  // The third destruction is the owned object set last. The borrowed one lives until its ZQ_Ref
  // goes at the end of the test.
  EXPECT_EQ(ZQT_Counted::destroyed, 3);
  EXPECT_EQ(m->KOT_object_for_identifier(4), nullptr);
}

TEST(KeyNameManager, NamesAreInternedAndEqualNamesShareAnEntry) {
  ZQ_Ref<KOF_Name_Table> table((new KOF_Name_Table)->KOF_init());
  ZQ_Ref<KOT_Key_Name_Manager> m((new KOT_Key_Name_Manager)->KOF_init());
  m->set_KOT_identifier_table(table.get());
  // a and b are separate objects with equal text, so sharing an entry must come from interning and
  // not from comparing pointers.
  ZQ_Ref<KOF_Widestring> a(wide("alpha")), b(wide("alpha")), c(wide("beta"));
  m->KOT_set_object_for_name(owned("one"), a.get());
  m->KOT_set_object_for_name(owned("two"), b.get());
  m->KOT_set_object_for_name(wide("three"), c.get());
  // "alpha" and "beta" are left, because the second "alpha" replaced the value "one" with "two".
  EXPECT_EQ(m->identifiers->length, 2u);
  ZQ_Ref<KOF_Widestring> probe(wide("alpha"));
  EXPECT_EQ(m->KOT_object_for_name(probe.get()), nullptr);  // an index.get() of -1 finds nothing
  // Interning answers the table's own object for that text. Its table_index is the identifier the
  // manager files the entry under, which the probe itself lacks.
  KOF_Widestring *stored = table->KOF_intern_name(probe.get());
  EXPECT_EQ(KOF_text(m->KOT_string_for_identifier(stored->table_index)), "two");
  EXPECT_EQ(m->KOT_object_for_name(stored), m->KOT_object_for_identifier(stored->table_index));
  // "alpha" was interned as 0 and "beta" as 1. The accessors for one type answer null for an entry
  // of another class.
  EXPECT_EQ(m->KOT_string_for_identifier(1), nullptr);  // a wide string, not a string
  EXPECT_NE(m->KOT_widestring_for_identifier(1), nullptr);

  // Interning a wide-string entry makes it the table's name; an empty one goes.
  m->KOT_intern_value_for_identifier_in_table(1, table.get());
  // The entry has to be the very object in the table's list, hence the pointer comparison. Its
  // flag is 1, meaning borrowed, as the table now holds the name.
  KOF_Widestring *entry = m->KOT_widestring_for_identifier(1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, table->get_KOF_list()->elements[entry->table_index]);
  EXPECT_EQ(m->ownership_flags->elements[1], 1u);
  m->KOT_set_object_for_identifier(wide(""), 7);
  m->KOT_intern_value_for_identifier_in_table(7, table.get());
  EXPECT_EQ(m->KOT_object_for_identifier(7), nullptr);

  ZQ_Ref<KOF_String_Index> index((new KOF_String_Index)->KOF_init());
  ZQ_Ref<KOT_Key_Name_Manager_Variant> v((new KOT_Key_Name_Manager_Variant)->KOF_init());
  v->KOT_set_object_for_identifier(owned(""), 3);
  v->KOT_intern_value_for_identifier_in_table(3, index.get());
  EXPECT_NE(v->KOT_object_for_identifier(3), nullptr);  // the variant keeps an empty string
}

TEST(KeyNameManager, ArchivesIdentifiersWithACoderTableAndNamesWithout) {
  ZQ_Ref<KOF_Name_Table> writer_table((new KOF_Name_Table)->KOF_init());
  ZQ_Ref<KOT_Key_Name_Manager> m((new KOT_Key_Name_Manager)->KOF_init());
  m->set_KOT_identifier_table(writer_table.get());
  // Interning in this order gives the identifiers zero = 0, one = 1 and two = 2.
  for (const char *name : {"zero", "one", "two"}) {
    ZQ_Ref<KOF_Widestring> n(wide(name));
    m->KOT_set_object_for_name(owned(std::string("value of ") + name), n.get());
  }
  // This replaces "value of one" but keeps the entry, so the archive must carry three entries, one
  // of them without an object.
  m->KOT_set_borrowed_object_for_identifier(nullptr, 1);  // a nil, borrowed entry

  for (bool with_table : {true, false}) {
    ZQ_Ref<KOT_Dictionary_Coder> c(text_coder());
    // With the manager's own table on the coder, numbers are enough to find the entries again.
    // Without it they would mean nothing to a reader, so the names are written.
    if (with_table) c->name_table = writer_table.get();
    c->KOT_encode_root_object(m.get());
    std::vector<std::string> keys = keys_of(c.get());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "identifiers"), with_table ? 1 : 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "identifier_names"), with_table ? 0 : 1);
  }

  // Names read through a table that interned them in another order map
  // each object to the reader's identifier of its name.
  for (bool binary : {false, true}) {
    // No table is set on the writing coder, so both formats carry the names.
    ZQ_Ref<KOT_Dictionary_Coder> c(binary ? binary_coder() : text_coder());
    c->KOT_encode_root_object(m.get());
    ZQ_Ref<KOF_String> bytes(owned(KOF_text(c->get_KOT_encoding())));
    ZQ_Ref<KOF_Name_Table> reader_table((new KOF_Name_Table)->KOF_init());
    // The reader's identifiers become two = 0, x = 1 and zero = 2. "one" is not there yet, so
    // decoding adds it as 3.
    for (const char *name : {"two", "x", "zero"}) {
      ZQ_Ref<KOF_Widestring> n(wide(name));
      reader_table->KOF_intern_name(n.get());
    }
    ZQ_Ref<KOT_Dictionary_Coder> r(binary ? binary_coder() : text_coder());
    r->name_table = reader_table.get();
    ZQ_Ref<KOT_Key_Name_Manager> back(static_cast<KOT_Key_Name_Manager *>(
        r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
    ASSERT_NE(back.get(), nullptr);
    // The decoded manager takes over the coder's table, so later lookups by name use the same
    // identifiers.
    EXPECT_EQ(back->get_KOT_identifier_table(), reader_table.get());
    EXPECT_EQ(KOF_text(back->KOT_string_for_identifier(0)), "value of two");
    EXPECT_EQ(KOF_text(back->KOT_string_for_identifier(2)), "value of zero");
    EXPECT_EQ(back->KOT_object_for_identifier(3), nullptr);  // "one": a nil entry
    // Entries keep the order they were written in, so "one" is still second although its
    // identifier changed from 1 to 3.
    EXPECT_EQ(back->identifiers->elements[1], 3u);
    // Decoded objects are the manager's.
    EXPECT_EQ(back->ownership_flags->elements[0], 0u);
  }
}

TEST(KeyNameManager, NamesWithoutATableAreReported) {
  ZQ_Ref<KOF_String_Index> index((new KOF_String_Index)->KOF_init());
  ZQ_Ref<KOT_Key_Name_Manager_Variant> v((new KOT_Key_Name_Manager_Variant)->KOF_init());
  v->set_KOT_identifier_table(index.get());
  ZQ_Ref<KOF_String> name(owned("key"));
  v->KOT_set_object_for_name(owned("value"), name.get());
  ZQ_Ref<KOF_String> other(owned("other"));
  // The second entry is set by number and borrowed, to show below that decoding does not bring the
  // borrowed state back.
  v->KOT_set_borrowed_object_for_identifier(other.get(), 9);
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder());
  c->KOT_encode_root_object(v.get());
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(c->get_KOT_encoding())));

  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder());
  KOT_Key_Name_Manager_Variant *back = nullptr;
  std::string err = stderr_of([&] {
    back = static_cast<KOT_Key_Name_Manager_Variant *>(r->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  });
  // Takes over the reference before the checks, so it is released even if an ASSERT leaves the
  // test early.
  ZQ_Ref<KOT_Key_Name_Manager_Variant> held(back);
  EXPECT_NE(err.find("Hey silly! I can't manage the dictionary keys because you didn't set the name manager!"),
            std::string::npos);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->identifiers->length, 0u);  // no identifiers for those names: no entries
  EXPECT_EQ(back->objects->length, 0u);

  // With a string index on the coder, every entry read is owned.
  ZQ_Ref<KOF_String_Index> reader_index((new KOF_String_Index)->KOF_init());
  // The same coder reads the same bytes again. The one difference is the table, so the two entries
  // that now appear are due to it.
  r->name_table = reader_index.get();  // the coder takes any object as its table
  ZQ_Ref<KOT_Key_Name_Manager_Variant> again(static_cast<KOT_Key_Name_Manager_Variant *>(
      r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  ASSERT_NE(again.get(), nullptr);
  ASSERT_EQ(again->identifiers->length, 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(again->ownership_flags->elements[i], 0u);
  EXPECT_EQ(KOF_text(again->KOT_string_for_identifier(0)), "value");
  ZQ_Ref<KOF_String> text(owned("key"));
  // This string was not interned, yet the lookup finds the entry: the lookup goes by text, whereas
  // KOT_object_for_name needs the name's index.
  EXPECT_EQ(again->KOT_object_for_name_text(text.get()), again->KOT_object_for_identifier(0));
}

TEST(KeyNameManager, ArraysOfDifferentLengthsAreCutToTheShortest) {
  // Silences the class log for this decoding. The handler is taken out again before the checks, so
  // later tests do not inherit it.
  KOT_set_decodable_class_log_handler([](const char *) {});
  // The objects list has a single array_element, which makes it the shortest of the three arrays.
  // The other two must be cut to it, or an entry would have an identifier without an object.
  const char *text =
      "{ archive_class = KOT_Key_Name_Manager;\n"
      " identifiers = { archive_class = KOF_Unsigned_Array; archive_contents = x;"
      " archive_contents_data = l03000000010000000200000003000000; };\n"
      " ownership_flags = { archive_class = KOF_Unsigned_Array; archive_contents = x;"
      " archive_contents_data = l020000000100000001000000; };\n"
      " objects = { archive_class = KOF_Object_Array;"
      " array_element = { archive_class = KOF_String; archive_contents = x;"
      " archive_contents_data = l0100000061; }; };\n"
      "}";
  ZQ_Ref<KOF_String> bytes(owned(text));
  ZQ_Ref<KOT_Dictionary_Coder> r(text_coder());
  ZQ_Ref<KOT_Key_Name_Manager> back(static_cast<KOT_Key_Name_Manager *>(
      r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  KOT_set_decodable_class_log_handler(nullptr);
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->identifiers->length, 1u);
  EXPECT_EQ(back->ownership_flags->length, 1u);
  EXPECT_EQ(back->ownership_flags->elements[0], 0u);  // made by the decoding: owned
  EXPECT_EQ(KOF_text(back->KOT_string_for_identifier(1)), "a");
  EXPECT_EQ(back->KOT_object_for_identifier(2), nullptr);
}

// The layer's name part stores a name and re-interns it after decoding by
// its own spellings, sent by name.
TEST(KeyNameManager, TheLayerNamesSpellingsStoreAndReinternTheName) {
  ZQ_Ref<KOF_Name_Table> table((new KOF_Name_Table)->KOF_init());
  ZQ_Ref<KOT_Key_Name_Manager> m((new KOT_Key_Name_Manager)->KOF_init());
  m->set_KOT_identifier_table(table.get());
  // The methods are looked up by selector, so the test fails if the class does not register these
  // spellings, even where a direct call would compile.
  const ZQ_Method_Entry *set_name =
      m->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_set_name:for_key:"));
  const ZQ_Method_Entry *intern =
      m->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_intern_name_for_key:in_table:"));
  ASSERT_NE(set_name, nullptr);
  ASSERT_NE(intern, nullptr);
  ZQ_Ref<KOF_Widestring> name(wide("Layer A"));
  KOF_Widestring *argument = name.get();
  uint32_t key = 5;
  // invoke takes the address of each argument, not its value. Each one therefore needs a variable
  // of the parameter's own type that lives through the call.
  void *set_args[2] = {&argument, &key};
  set_name->invoke(m.get(), set_args, nullptr);
  EXPECT_EQ(m->KOT_widestring_for_identifier(5), name.get());
  EXPECT_EQ(m->ownership_flags->elements[0], 1u);  // borrowed: the caller keeps it
  KOF_Name_Table *in = table.get();
  void *intern_args[2] = {&key, &in};
  intern->invoke(m.get(), intern_args, nullptr);
  KOF_Widestring *entry = m->KOT_widestring_for_identifier(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, table->get_KOF_list()->elements[entry->table_index]);
  ZQ_Ref<KOF_Widestring> probe(wide("Layer A"));
  // Equal text interned later answers the same object, so the entry and the table agree on one
  // name.
  EXPECT_EQ(table->KOF_intern_name(probe.get()), entry);
}

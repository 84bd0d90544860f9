/*
 * Exercises the string, wide-string and byte-array lists, which keep element objects past the
 * current length and reuse them for later appends. Helpers build lists and byte records from
 * literals and read them back as standard vectors, so a test can compare whole contents at once.
 * The tests cover sorting, searching, edits, links to another list's storage, and a binary record
 * form in either byte order with its limits. Several check length, pooled_count and capacity
 * separately, because removing an element lowers the first without releasing the object that the
 * second counts.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

ZQ_Ref<KOF_String> text(std::string_view s) {
  return ZQ_Ref<KOF_String>(
      (new KOF_String)->KOF_string_init_with_elements_count(s.data(), uint32_t(s.size())));
}

ZQ_Ref<KOF_String_List> strings(std::vector<std::string> items) {
  ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init());
  // The record points into items, which is gone once this function returns, so the list has to
  // hold copies of the characters.
  for (auto &s : items) list->KOF_append_c_string(KOF_C_String{s.data(), uint32_t(s.size())});
  return list;
}

std::vector<std::string> items(KOF_String_List_Implementation *list) {
  std::vector<std::string> out;
  // Stops at length, not pooled_count: the objects after it are spares and no part of the
  // contents.
  for (uint32_t i = 0; i < list->length; ++i)
    out.emplace_back(list->elements[i]->KOF_string_view());
  return out;
}

// A string holding exactly the record's bytes (capacity = length), so that
// the sanitizer build sees any read past it.
ZQ_Ref<KOF_String> exact(const std::vector<uint8_t> &bytes) {
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init_with_capacity(uint32_t(bytes.size())));
  // An empty vector may give a null data pointer, which memcpy must not receive even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(s->characters, bytes.data(), bytes.size());
  // The bytes went straight into the buffer, so the length has to be set by hand.
  s->length = uint32_t(bytes.size());
  return s;
}

// Takes the common base type so that one helper serves all three lists, and copies the bytes out
// before the string is released.
std::vector<uint8_t> record_of(KOF_Collection *list) {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  list->KOF_write_binary_contents_to(out.get());
  return std::vector<uint8_t>(out->characters, out->characters + out->length);
}

// Appends v in the machine's own byte order, or reversed with swap: on a little-endian machine 2
// becomes 02 00 00 00, and swapped 00 00 00 02.
void put32(std::vector<uint8_t> &r, uint32_t v, bool swap = false) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  if (swap) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
  r.insert(r.end(), b, b + 4);
}

// Turns console printing off for the scope of a test that provokes refusals. The destructor sets 1
// and does not bring back an earlier value, so an inner Quiet would end the silence of an outer
// one.
struct Quiet {
  Quiet() { KOF_Console::get_KOF_shared_console()->printing_enabled = 0; }
  ~Quiet() { KOF_Console::get_KOF_shared_console()->printing_enabled = 1; }
};

}  // namespace

TEST(String_List, SortsInByteOrderAndFindsInOrder) {
  auto list = strings({"b", "ab", "a", ""});
  list->KOF_sort_ascending();
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"", "a", "ab", "b"}));
  // Ordered searches rely on the sort above. "aa" would belong between "a" and "ab", and its
  // absence gives KOF_NOT_FOUND, not a neighbour's index.
  EXPECT_EQ(list->KOF_string_list_ordered_find(text("ab").get()), 2u);
  EXPECT_EQ(list->KOF_string_list_ordered_find(text("aa").get()), KOF_NOT_FOUND);
  auto one = strings({"m"});
  EXPECT_EQ(one->KOF_string_list_ordered_find(text("m").get()), 0u);
  EXPECT_EQ(one->KOF_string_list_ordered_find(text("z").get()), KOF_NOT_FOUND);
  // The nearest search answers an index even without a match; with one element that can only be 0.
  EXPECT_EQ(one->KOF_string_list_ordered_find_nearest(text("z").get()), 0u);

  ZQ_Ref<KOF_Unsigned_Array> index((new KOF_Unsigned_Array)->KOF_init_with_length(4));
  // The ramp 0, 1, 2, 3 gives each element its starting position, and the sort moves these numbers
  // along with the strings. "" began at 3, "a" at 2, "ab" at 1 and "b" at 0, hence 3, 2, 1, 0.
  index->KOF_unsigned_array_fill_ramp_step_start(1, 0);
  auto again = strings({"b", "ab", "a", ""});
  again->KOF_sort_ascending_with_index_array(index.get());
  EXPECT_EQ(std::vector<uint32_t>(index->elements, index->elements + 4),
            (std::vector<uint32_t>{3, 2, 1, 0}));
}

TEST(String_List, RemovedElementsStayPooledAndAreReused) {
  ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init());
  list->KOF_string_list_append_element(text("a").get());
  KOF_String *first = list->KOF_string_list_element_at_index(0);
  list->KOF_remove_element_at_index(0);
  list->KOF_string_list_append_element(text("b").get());
  EXPECT_EQ(list->pooled_count, 1u);
  // The same object comes back with new contents, so a pointer kept from before a removal may
  // later show another element's text.
  EXPECT_EQ(list->KOF_string_list_element_at_index(0), first);
  EXPECT_EQ(items(list.get()), std::vector<std::string>{"b"});
  // Emptied, not released.
  list->KOF_remove_all_elements();
  // Reading first is valid here only because the pool still holds a reference to it.
  EXPECT_EQ(first->length, 0u);
  EXPECT_EQ(list->pooled_count, 1u);
  // The caller's string is copied, never stored.
  auto value = text("v");
  list->KOF_string_list_append_element(value.get());
  value->KOF_string_set_element_at_index_to(0, 'w');
  EXPECT_EQ(items(list.get()), std::vector<std::string>{"v"});
}

TEST(String_List, GrowingChangesKeepDistinctElements) {
  auto list = strings({"x", "y", "z"});
  list->KOF_string_list_replace_element_at_index_with_array(1, strings({"p", "q"}).get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"x", "p", "q", "z"}));
  // Counts distinct pointers over the whole pool, spares included. An object standing in two slots
  // would change in both places when edited and be released twice.
  std::set<KOF_String *> distinct(list->elements, list->elements + list->pooled_count);
  EXPECT_EQ(distinct.size(), list->pooled_count);

  // Source and target are the same list, so the number to copy must be fixed before the list
  // grows: 4 elements become 8.
  list->KOF_string_list_append_array(list.get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"x", "p", "q", "z", "x", "p", "q", "z"}));
  // Editing the fifth element leaves the first at "x", so the appended half consists of separate
  // objects.
  list->elements[4]->KOF_string_set_element_at_index_to(0, 'X');
  EXPECT_EQ(items(list.get())[0], "x");

  // Both ends of the range are included: 1 to 6 takes out six of the eight elements and leaves the
  // first "x" and the last "z" around the new pair.
  list->KOF_string_list_replace_range_with_array(KOF_make_range(1, 6), strings({"1", "2"}).get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"x", "1", "2", "z"}));
  // Inserting a list into itself must use its contents from before the shift: x, then x 1 2 z,
  // then the old tail 1 2 z.
  list->KOF_string_list_insert_array_at_index(list.get(), 1);
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"x", "x", "1", "2", "z", "1", "2", "z"}));
  // Positions 0 to 5 go, which is x x 1 2 z 1, and one "r" takes their place before 2 and z.
  list->KOF_string_list_replace_range_with_element(KOF_make_range(0, 5), text("r").get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"r", "2", "z"}));
  // Shrinking must keep the removed objects as spares after the length; overwriting their slots
  // would lose some and repeat others.
  std::set<KOF_String *> still(list->elements, list->elements + list->pooled_count);
  EXPECT_EQ(still.size(), list->pooled_count);
}

TEST(String_List, SearchesCompareContents) {
  auto list = strings({"a", "b", "a"});
  // text("a") makes a new object, so a search that compared pointers would not find it.
  EXPECT_EQ(list->KOF_string_list_index_of_element(text("a").get()), 0u);
  EXPECT_EQ(list->KOF_string_list_last_index_of_element(text("a").get()), 2u);
  EXPECT_EQ(KOF_string_list_find(list.get(), text("b").get()), 1u);
  EXPECT_EQ(KOF_string_list_find(strings({}).get(), text("b").get()), KOF_NOT_FOUND);
  // The argument is itself an element of the list, so removing the first match must not disturb
  // the value that the later elements are compared with.
  list->KOF_string_list_remove_occurrences_of(list->elements[0]);
  EXPECT_EQ(items(list.get()), std::vector<std::string>{"b"});
  EXPECT_EQ(list->pooled_count, 3u);
}

TEST(String_List, IndexArraysMustBePermutations) {
  Quiet quiet;
  auto list = strings({"a", "b", "c"});
  ZQ_Ref<KOF_Unsigned_Array> index((new KOF_Unsigned_Array)->KOF_init());
  // 2, 2, 0 names position 2 twice and position 1 not at all. Applying it would put one object in
  // two slots and lose another, so the list stays as it was.
  for (uint32_t i : {2u, 2u, 0u}) index->KOF_unsigned_array_append_element(i);
  list->KOF_reorder_by_index_array(index.get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"a", "b", "c"}));
  // Now 2, 1, 0 names each position once, and the order is reversed.
  index->elements[1] = 1;
  list->KOF_reorder_by_index_array(index.get());
  EXPECT_EQ(items(list.get()), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(String_List, LinksRefuseGrowthAndRecordsMakeLists) {
  auto owner = strings({"a"});
  // The link uses owner's element array without a copy. It is declared after owner and so is
  // destroyed first, while that array still exists.
  ZQ_Ref<KOF_String_List> link(
      (new KOF_String_List)->KOF_string_list_init_link_to_count(owner->elements, 1));
  testing::internal::CaptureStderr();
  EXPECT_EQ(link->KOF_append_c_string(KOF_C_String{"b", 1}), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot append element through link, no append made."), std::string::npos);
  // The whole-contents copy makes it owned.
  link->KOF_string_list_copy_from(strings({"c", "d"}).get());
  EXPECT_EQ(link->storage_mode, KOF_STORAGE_OWNED);
  EXPECT_EQ(items(link.get()), (std::vector<std::string>{"c", "d"}));
  // The copy went into storage of the link's own; written through the link it would have changed
  // owner.
  EXPECT_EQ(items(owner.get()), std::vector<std::string>{"a"});

  // A null pointer is accepted together with a count of 0 and gives a usable empty list.
  ZQ_Ref<KOF_String_List> none(KOF_string_list_from_records(nullptr, 0));
  EXPECT_EQ(none->length, 0u);
  KOF_C_String records[] = {{"k1", 2}, {"key2", 4}};
  ZQ_Ref<KOF_String_List> keys(KOF_string_list_from_records(records, 2));
  EXPECT_EQ(items(keys.get()), (std::vector<std::string>{"k1", "key2"}));
  EXPECT_EQ(keys->capacity, 16u);
}

TEST(String_List, TextContents) {
  auto out = text("");
  strings({"a\"b", ""})->KOF_write_text_contents_to(out.get());
  // Strings are quoted with inner quotes escaped, while an empty string is written as {} and not
  // as a pair of quotes.
  EXPECT_EQ(std::string(out->KOF_string_view()), "{\"a\\\"b\", {}}");
}

// ---- Binary contents of the three lists ----------------------------------------------

TEST(Pooled_Lists, BinaryContentsRoundTripAlsoByteSwapped) {
  for (bool swap : {false, true}) {
    std::vector<uint8_t> r;
    put32(r, 2, swap), put32(r, 2, swap), r.push_back('a'), r.push_back('b'), put32(r, 0, swap);
    ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init());
    // The answer is the number of bytes read: 4 for the list count, 4 + 2 for "ab" and 4 for the
    // empty string make 14. A refused record gives 0.
    EXPECT_EQ(list->KOF_decode_binary_contents_swap(exact(r).get(), swap), 14u);
    EXPECT_EQ(items(list.get()), (std::vector<std::string>{"ab", ""}));
    // Writing uses the machine's own order, so only the unswapped record can be compared with the
    // output.
    if (!swap) {
      EXPECT_EQ(record_of(list.get()), r);
    }
  }
  for (bool swap : {false, true}) {
    std::vector<uint8_t> r;
    // Element lengths count 32-bit cells, not bytes: the list count, a length of 2, two cells and
    // a length of 0 make five words, or 20 bytes. The large cell value shows that all 32 bits
    // survive.
    put32(r, 2, swap), put32(r, 2, swap), put32(r, 0x41, swap), put32(r, 0xFFFFFFE9u, swap),
        put32(r, 0, swap);
    ZQ_Ref<KOF_Widestring_List> list((new KOF_Widestring_List)->KOF_init());
    EXPECT_EQ(list->KOF_decode_binary_contents_swap(exact(r).get(), swap), 20u);
    ASSERT_EQ(list->length, 2u);
    EXPECT_EQ(list->elements[0]->length, 2u);
    EXPECT_EQ(list->elements[0]->characters[1], 0xFFFFFFE9u);
    EXPECT_EQ(list->elements[1]->length, 0u);
    if (!swap) {
      EXPECT_EQ(record_of(list.get()), r);
    }
  }
  for (bool swap : {false, true}) {
    std::vector<uint8_t> r;
    // Counts are swapped but single bytes are not. The size is 4 + (4 + 1) + (4 + 3) = 16.
    put32(r, 2, swap), put32(r, 1, swap), r.push_back(7), put32(r, 3, swap);
    r.insert(r.end(), {1, 2, 3});
    ZQ_Ref<KOF_Bytes_List> list((new KOF_Bytes_List)->KOF_init());
    EXPECT_EQ(list->KOF_decode_binary_contents_swap(exact(r).get(), swap), 16u);
    ASSERT_EQ(list->length, 2u);
    EXPECT_EQ(list->elements[1]->length, 3u);
    EXPECT_EQ(list->elements[1]->elements[2], 3);
    if (!swap) {
      EXPECT_EQ(record_of(list.get()), r);
    }
  }
}

TEST(Pooled_Lists, CutOrLyingCountsAreRefusedAndLeaveTheListAlone) {
  Quiet quiet;
  // The counts are written low byte first and decoded with swap off, so they have the values noted
  // beside them on a little-endian machine.
  std::vector<std::vector<uint8_t>> lies;
  lies.push_back({2, 0});                                // cut list count
  lies.push_back({0xFF, 0xFF, 0xFF, 0xFF});              // many elements, no bytes
  lies.push_back({1, 0, 0, 0, 5, 0, 0, 0, 'a'});         // element longer than its bytes
  lies.push_back({2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0});   // second element count cut
  lies.push_back({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});  // element count near 2^31
  for (const auto &lie : lies) {
    auto list = strings({"keep"});
    EXPECT_EQ(list->KOF_decode_binary_contents_swap(exact(lie).get(), 0), 0u);
    EXPECT_EQ(items(list.get()), std::vector<std::string>{"keep"});
    // Wide elements take four bytes a cell, so the last record's count of 0x7FFFFFFF asks for more
    // bytes than 32 bits can express; the size check has to allow for that.
    ZQ_Ref<KOF_Widestring_List> wide((new KOF_Widestring_List)->KOF_init());
    EXPECT_EQ(wide->KOF_decode_binary_contents_swap(exact(lie).get(), 0), 0u);
    ZQ_Ref<KOF_Bytes_List> bytes((new KOF_Bytes_List)->KOF_init());
    EXPECT_EQ(bytes->KOF_decode_binary_contents_swap(exact(lie).get(), 0), 0u);
    EXPECT_EQ(bytes->length, 0u);
  }
  // One cell's worth of bytes is not a wide element of two cells.
  std::vector<uint8_t> short_wide = {1, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 0, 0};
  ZQ_Ref<KOF_Widestring_List> wide((new KOF_Widestring_List)->KOF_init());
  EXPECT_EQ(wide->KOF_decode_binary_contents_swap(exact(short_wide).get(), 0), 0u);
}

// Many empty elements in few bytes are charged to the list budget: a
// record whose element objects would pass it is refused before any is made,
// and one within it reads whole.
TEST(Pooled_Lists, ElementObjectsAreChargedToTheListBudget) {
  Quiet quiet;
  // The budget is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  uint64_t saved = KOF_get_list_memory_budget();
  struct Case {
    uint32_t empty_elements;
    uint64_t budget;
    bool reads;
  };
  // 1000 empty strings take 4 + 1000 * 4 = 4004 record bytes. The first budget is exactly the
  // overhead plus those bytes, and the second falls short by them.
  const Case cases[] = {
      {1000, 1000 * KOF_LIST_ELEMENT_OVERHEAD + 4004, true},
      {1000, 1000 * KOF_LIST_ELEMENT_OVERHEAD, false},  // the record's bytes count too
      {1000, 1000, false},
      {4u << 20, 256ull << 20, false},  // 16 MB of empty names, default budget
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.empty_elements);
    KOF_set_list_memory_budget(c.budget);
    // The zero fill makes the length of every element 0, so only the list count needs writing.
    std::vector<uint8_t> record(4 + size_t(c.empty_elements) * 4, 0);
    std::memcpy(record.data(), &c.empty_elements, 4);
    auto list = strings({"keep"});
    EXPECT_EQ(list->KOF_decode_binary_contents_swap(exact(record).get(), 0), c.reads ? record.size() : 0u);
    EXPECT_EQ(list->length, c.reads ? c.empty_elements : 1u);
  }
  KOF_set_list_memory_budget(saved);
}

// ---- Wide-string and byte-array lists ----------------------------------------------------

TEST(Widestring_List, PoolsOrdersAndFinds) {
  ZQ_Ref<KOF_Widestring_List> list((new KOF_Widestring_List)->KOF_init_with_length(3));
  EXPECT_EQ(list->length, 3u);
  EXPECT_EQ(list->capacity, 16u);
  // Creating a list with a length fills the pool up to its capacity: 16 objects exist although
  // only 3 are in use.
  EXPECT_EQ(list->pooled_count, 16u);
  EXPECT_EQ(list->elements[2]->length, 0u);

  ZQ_Ref<KOF_Widestring_List> names((new KOF_Widestring_List)->KOF_init());
  // Taken as a signed character, E9 would be negative and sort before "A"; the expected order puts
  // 0x41 first.
  ZQ_Ref<KOF_Widestring> top((new KOF_Widestring)->KOF_init_with_characters_length("\xE9", 1));
  ZQ_Ref<KOF_Widestring> a((new KOF_Widestring)->KOF_init_with_characters_length("A", 1));
  names->KOF_widestring_list_append_element(top.get());
  names->KOF_widestring_list_append_element(a.get());
  names->KOF_sort_ascending();
  EXPECT_EQ(names->elements[0]->characters[0], 0x41u);
  a->KOF_widestring_set_element_at_index_to(0, 'Z');
  EXPECT_EQ(names->elements[0]->characters[0], 0x41u);
  ZQ_Ref<KOF_Widestring> again((new KOF_Widestring)->KOF_init_with_characters_length("A", 1));
  EXPECT_EQ(KOF_widestring_list_find(names.get(), again.get()), 0u);
  EXPECT_EQ(names->KOF_widestring_list_ordered_find(again.get()), 0u);
  ZQ_Ref<KOF_Widestring_List> empty((new KOF_Widestring_List)->KOF_init());
  EXPECT_EQ(KOF_widestring_list_find(empty.get(), again.get()), KOF_NOT_FOUND);
}

TEST(Bytes_List, FindsWholeContentsOnly) {
  ZQ_Ref<KOF_Bytes_List> list((new KOF_Bytes_List)->KOF_init());
  const uint8_t abc[] = {1, 2, 3};
  ZQ_Ref<KOF_Bytes> long_one((new KOF_Bytes)->KOF_bytes_init_with_elements_count(abc, 3));
  ZQ_Ref<KOF_Bytes> prefix((new KOF_Bytes)->KOF_bytes_init_with_elements_count(abc, 2));
  ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
  list->KOF_bytes_list_append_element(long_one.get());
  // {1, 2} matches the start of {1, 2, 3}, and an empty array matches the start of anything, so
  // lengths must be compared as well as bytes.
  EXPECT_EQ(KOF_bytes_list_find(list.get(), prefix.get()), KOF_NOT_FOUND);
  EXPECT_EQ(KOF_bytes_list_find(list.get(), empty.get()), KOF_NOT_FOUND);
  list->KOF_bytes_list_append_element(empty.get());
  EXPECT_EQ(KOF_bytes_list_find(list.get(), empty.get()), 1u);
  EXPECT_EQ(list->KOF_bytes_list_index_of_element(empty.get()), 1u);

  auto out = text("");
  list->KOF_write_text_contents_to(out.get());
  EXPECT_EQ(std::string(out->KOF_string_view()), "{{1, 2, 3}, {}}");
}

TEST(Pooled_Lists, SharedObjectArrayOperations) {
  auto list = strings({"a", "b"});
  KOF_String *first = list->KOF_object_array_element_at_index(0);
  EXPECT_EQ(list->KOF_object_array_index_of_element(text("b").get()), 1u);
  // Sets the length to 0 but leaves the text in the pooled objects, unlike
  // KOF_remove_all_elements, which empties them.
  list->KOF_object_array_release_all();
  EXPECT_EQ(list->length, 0u);
  EXPECT_EQ(std::string(first->KOF_string_view()), "a");  // not emptied
  list->KOF_object_array_append_element(text("c").get());
  EXPECT_EQ(list->elements[0], first);
  EXPECT_EQ(items(list.get()), std::vector<std::string>{"c"});

  ZQ_Ref<KOF_Widestring_List> one((new KOF_Widestring_List)->KOF_init());
  ZQ_Ref<KOF_Widestring> m((new KOF_Widestring)->KOF_init_from_utf8("m"));
  ZQ_Ref<KOF_Widestring> z((new KOF_Widestring)->KOF_init_from_utf8("z"));
  one->KOF_widestring_list_append_element(m.get());
  EXPECT_EQ(one->KOF_widestring_list_ordered_find(m.get()), 0u);
  EXPECT_EQ(one->KOF_widestring_list_ordered_find(z.get()), KOF_NOT_FOUND);
  EXPECT_EQ(one->KOF_widestring_list_ordered_find_nearest(z.get()), 0u);
  EXPECT_EQ(one->KOF_widestring_list_ordered_find_nearest(m.get()), 0u);
}

TEST(Pooled_Lists, ResizeAndTrimReleaseOnlyBeyondTheLength) {
  ZQ_Ref<KOF_Bytes_List> list((new KOF_Bytes_List)->KOF_init_with_length(20));
  EXPECT_EQ(list->capacity, 32u);
  EXPECT_EQ(list->pooled_count, 32u);
  // Resizing down releases the objects past the new length, 29 of the 32 here, whereas removing
  // elements keeps them pooled.
  list->KOF_resize_to_length(3);
  EXPECT_EQ(list->pooled_count, 3u);
  list->KOF_trim_capacity();
  // Trimming for 3 elements still leaves a capacity of 16.
  EXPECT_EQ(list->capacity, 16u);
  list->KOF_resize_to_length(40);
  EXPECT_EQ(list->length, 40u);
  // Resizing up makes objects only as far as the length, so 40 exist in 64 slots; creating the
  // list with a length filled the whole capacity.
  EXPECT_EQ(list->pooled_count, 40u);
  EXPECT_EQ(list->capacity, 64u);
}

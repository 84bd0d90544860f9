/*
 * Drives the growable collections through their public calls and compares the outcome with plain
 * vectors and strings built by the small helpers. Byte arrays get most of the attention: block
 * sizes, borrowed storage, run replacement, sorting, searching and serialising, with the other
 * families joining mainly in the lookup of operations by name. A refusal shows in two ways, as
 * text on standard error and as a step of the shared console's message counter, so tests read the
 * counter before an action and compare the difference. The minimum byte-array capacity is shared
 * by the class as well, and a test that changes it sets 16 again for the tests that follow.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns one reference to a new object and releases it at the end of the test.
ZQ_Ref<KOF_Bytes> bytes_of(std::vector<uint8_t> values) {
  // An empty vector may hand over a null pointer together with a count of 0. The replacement table
  // below has a row with an empty pattern and depends on the initialiser accepting that.
  return ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_bytes_init_with_elements_count(values.data(),
                                                                             uint32_t(values.size())));
}

// Copies length elements, so spare capacity stays out of comparisons and the result remains valid
// when the array later changes. Taking the implementation class lets the same helper serve owned
// arrays and links.
std::vector<uint8_t> values_of(const KOF_Bytes_Implementation *b) {
  return std::vector<uint8_t>(b->elements, b->elements + b->length);
}

ZQ_Ref<KOF_String> text_of(std::string_view s) {
  return ZQ_Ref<KOF_String>((new KOF_String)->KOF_string_init_with_elements_count(s.data(),
                                                                                uint32_t(s.size())));
}

std::string string_of(const KOF_String_Implementation *s) { return std::string(s->KOF_string_view()); }

// The counter belongs to one console shared by the whole process, so its absolute value depends on
// the tests run earlier. Only differences between two readings mean anything.
uint32_t console_count() { return KOF_Console::get_KOF_shared_console()->message_count; }

// Captures standard error around a block.
}  // namespace

TEST(Bytes, InitialCapacitiesFollowTheGrowthRules) {
  // Each length pairs with the capacity at the same position below. Blocks start at 16 and double
  // until the length fits: 17 needs 32, and 1000 passes 512 and lands on 1024. A requested length
  // of 0 still gets the smallest block.
  const uint32_t lengths[] = {0, 16, 17, 1000};
  const uint32_t capacities[] = {16, 16, 32, 1024};
  for (int i = 0; i < 4; ++i) {
    ZQ_Ref<KOF_Bytes> b((new KOF_Bytes)->KOF_init_with_length(lengths[i]));
    EXPECT_EQ(b->capacity, capacities[i]) << lengths[i];
    EXPECT_EQ(b->length, lengths[i]);
    EXPECT_EQ(b->storage_mode, 0u);
  }
  // Plain initialisation allocates nothing: the element pointer stays null until the first append,
  // which goes straight to a block of 16.
  ZQ_Ref<KOF_Bytes> fresh((new KOF_Bytes)->KOF_init());
  EXPECT_EQ(fresh->capacity, 0u);
  EXPECT_EQ(fresh->elements, nullptr);
  for (uint8_t i = 0; i < 17; ++i) {
    fresh->KOF_bytes_append_element(i);
    // Here i is the value just appended, so i + 1 elements are stored. At i = 15 the block is
    // exactly full and stays at 16; i = 16 stores the seventeenth element and doubles it.
    EXPECT_EQ(fresh->capacity, i < 16 ? 16u : 32u);
  }
  EXPECT_EQ(fresh->length, 17u);
  EXPECT_EQ(fresh->elements[16], 16);
}

TEST(Bytes, BulkGrowthAndMinimumCapacity) {
  // A bulk append follows the same steps as single ones: 33 elements miss 32 by one and get 64,
  // not an exact 33, while 16 elements fit the first block without a doubling.
  std::vector<uint8_t> run(33, 7);
  ZQ_Ref<KOF_Bytes> a((new KOF_Bytes)->KOF_init());
  a->KOF_bytes_append_elements_count(run.data(), 33);
  EXPECT_EQ(a->capacity, 64u);
  ZQ_Ref<KOF_Bytes> b((new KOF_Bytes)->KOF_init());
  b->KOF_bytes_append_elements_count(run.data(), 16);
  EXPECT_EQ(b->capacity, 16u);

  // The minimum is read when a block is chosen, not fixed when the class is first used. With 20 in
  // force, 3 elements take a block of 20; after the change to 24, a length of 25 asks for 24
  // doubled, which is 48. Without the reset to 16 further down, capacity checks in later tests
  // would fail.
  KOF_Bytes::set_KOF_minimum_capacity(20);
  ZQ_Ref<KOF_Bytes> c((new KOF_Bytes)->KOF_init());
  c->KOF_bytes_append_elements_count(run.data(), 3);
  EXPECT_EQ(c->capacity, 20u);
  KOF_Bytes::set_KOF_minimum_capacity(24);
  c->set_KOF_length(25);
  EXPECT_EQ(c->get_KOF_copy_capacity(), 48u);
  KOF_Bytes::set_KOF_minimum_capacity(16);

  // Trimming goes back to the smallest step that holds the length, not to the length itself: 17
  // elements shrink the block from 64 to 32, and an empty array keeps 16 instead of giving up its
  // storage.
  ZQ_Ref<KOF_Bytes> trim((new KOF_Bytes)->KOF_init_with_capacity(64));
  trim->KOF_resize_to_length(17);
  trim->KOF_trim_capacity();
  EXPECT_EQ(trim->capacity, 32u);
  trim->set_KOF_length(0);
  trim->KOF_trim_capacity();
  EXPECT_EQ(trim->capacity, 16u);
}

TEST(Bytes, AppendThroughLinkIsRefusedReportedAndCounted) {
  uint8_t buffer[4] = {1, 2, 3, 4};
  // A link works directly on the caller's buffer, which has to outlive it. Its capacity reads as
  // the largest 32-bit value rather than 4, so capacity says nothing about how much borrowed
  // memory there really is.
  ZQ_Ref<KOF_Bytes> link((new KOF_Bytes)->KOF_bytes_init_link_to_count(buffer, 4));
  EXPECT_EQ(link->storage_mode, KOF_STORAGE_LINK);
  EXPECT_EQ(link->capacity, 0xFFFFFFFFu);
  KOF_Console *console = KOF_Console::get_KOF_shared_console();

  uint32_t before = console_count();
  std::string err = stderr_of([&] { link->KOF_bytes_append_element(9); });
  // The whole text is compared, including the selector with its colon and the class name, so
  // renaming the method or rewording the message has to be matched here.
  EXPECT_EQ(err,
            "Need to fix algorithm in selector: KOF_bytes_append_element: for object of class: "
            "KOF_Bytes. Cannot append element through link, no append made.\n");
  EXPECT_EQ(console_count(), before + 1);
  EXPECT_EQ(link->length, 4u);
  EXPECT_EQ(link->elements, buffer);

  // Switching printing off silences the text but not the counter, which still moves on. The flag
  // sits on the shared console and has to return to 1, or later tests that expect a message would
  // read an empty string.
  console->printing_enabled = 0;
  err = stderr_of([&] { link->KOF_bytes_append_element(9); });
  console->printing_enabled = 1;
  EXPECT_EQ(err, "");
  EXPECT_EQ(console_count(), before + 2);

  // An empty append is not even tested against the link.
  ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
  link->KOF_bytes_append_array(empty.get());
  EXPECT_EQ(console_count(), before + 2);

  // A copy makes the link an owned array; the borrowed bytes stay as they were.
  ZQ_Ref<KOF_Bytes> other = bytes_of({5, 6});
  link->KOF_bytes_copy_from(other.get());
  EXPECT_EQ(link->storage_mode, 0u);
  EXPECT_EQ(values_of(link.get()), (std::vector<uint8_t>{5, 6}));
  EXPECT_EQ(buffer[0], 1);
}

TEST(Bytes, FastAppendWritesLinkMessageWithoutConsole) {
  uint8_t buffer[2] = {1, 2};
  ZQ_Ref<KOF_Bytes> link((new KOF_Bytes)->KOF_bytes_init_link_to_count(buffer, 2));
  uint32_t before = console_count();
  // The free function refuses a link as the method does, but reports differently: no selector
  // prefix, no line end and no step of the console's counter.
  EXPECT_EQ(stderr_of([&] { KOF_bytes_append(link.get(), 3); }),
            "Cannot append element through link, no append made.");
  EXPECT_EQ(console_count(), before);
  EXPECT_EQ(link->length, 2u);

  // The free function also pays no heed to the class-wide minimum. With 40 in force its first
  // block is still 16, and the sixteen appends after that bring the length to 17 and the block to
  // 32.
  KOF_Bytes::set_KOF_minimum_capacity(40);
  ZQ_Ref<KOF_Bytes> fresh((new KOF_Bytes)->KOF_init());
  KOF_bytes_append(fresh.get(), 1);
  KOF_Bytes::set_KOF_minimum_capacity(16);
  EXPECT_EQ(fresh->capacity, 16u);
  for (int i = 0; i < 16; ++i) KOF_bytes_append(fresh.get(), 2);
  EXPECT_EQ(fresh->capacity, 32u);
  EXPECT_EQ(fresh->length, 17u);
}

TEST(Bytes, RemovingAndReplacingRuns) {
  ZQ_Ref<KOF_Bytes> a = bytes_of({1, 2, 3, 4});
  uint32_t before = console_count();
  testing::internal::CaptureStderr();
  // Ranges are written as first and last index, both included, so an end below the start is no
  // valid way to say "nothing". The call reports it and leaves the array alone, which the next
  // removal confirms by starting from all four elements.
  a->KOF_remove_range(KOF_make_range(2, 1));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("End index is less than start index in removal."), std::string::npos);
  EXPECT_EQ(console_count(), before + 1);
  // Both ends count: 1 to 2 takes out the two middle elements, 2 and 3.
  a->KOF_remove_range(KOF_make_range(1, 2));
  EXPECT_EQ(values_of(a.get()), (std::vector<uint8_t>{1, 4}));

  // One row is the array before, the pattern, its replacement, the array after and the number of
  // replacements. Matches do not overlap: in {1, 1, 1} the pattern {1, 1} uses up the first two
  // elements, and the single 1 left over is no match. A pattern longer than the array and an empty
  // pattern both count 0 and change nothing.
  struct Case {
    std::vector<uint8_t> start, pattern, replacement, result;
    uint32_t count;
  } cases[] = {
      {{1, 2, 1, 2}, {1, 2}, {9, 9, 9}, {9, 9, 9, 9, 9, 9}, 2},
      {{1, 1, 1}, {1, 1}, {7}, {7, 1}, 1},
      {{1, 2}, {1, 2, 3}, {7}, {1, 2}, 0},
      {{3, 1, 2, 3}, {1, 2}, {8, 9}, {3, 8, 9, 3}, 1},
      {{1, 2}, {}, {7}, {1, 2}, 0},
  };
  for (auto &c : cases) {
    ZQ_Ref<KOF_Bytes> s = bytes_of(c.start), p = bytes_of(c.pattern), r = bytes_of(c.replacement);
    EXPECT_EQ(s->KOF_bytes_replace_occurrences_of_with(p.get(), r.get()), c.count);
    EXPECT_EQ(values_of(s.get()), c.result);
  }

  // Replacing a sub-run by a longer, a shorter and an equal run.
  ZQ_Ref<KOF_Bytes> b = bytes_of({1, 2, 3, 4, 5});
  ZQ_Ref<KOF_Bytes> longer = bytes_of({7, 7, 7});
  // The range covers two elements and three come in, so the tail 4, 5 has to move up by one place
  // before the copy.
  b->KOF_bytes_replace_range_with_array(KOF_make_range(1, 2), longer.get());
  EXPECT_EQ(values_of(b.get()), (std::vector<uint8_t>{1, 7, 7, 7, 4, 5}));
  ZQ_Ref<KOF_Bytes> shorter = bytes_of({8});
  b->KOF_bytes_replace_range_with_array(KOF_make_range(1, 3), shorter.get());
  EXPECT_EQ(values_of(b.get()), (std::vector<uint8_t>{1, 8, 4, 5}));
  ZQ_Ref<KOF_Bytes> same = bytes_of({6, 6});
  // Two elements replace two, so nothing behind them moves. The cases before it cover a tail that
  // moves up and one that moves down.
  b->KOF_bytes_replace_range_with_array(KOF_make_range(2, 3), same.get());
  EXPECT_EQ(values_of(b.get()), (std::vector<uint8_t>{1, 8, 6, 6}));
  b->KOF_bytes_replace_element_at_index_with_array(0, longer.get());
  EXPECT_EQ(values_of(b.get()), (std::vector<uint8_t>{7, 7, 7, 8, 6, 6}));
  // The range is replaced by one element and not filled with it: the three 7s at 0 to 2 collapse
  // into a single 5, and the length drops from 6 to 4.
  b->KOF_bytes_replace_range_with_element(KOF_make_range(0, 2), 5);
  EXPECT_EQ(values_of(b.get()), (std::vector<uint8_t>{5, 8, 6, 6}));

  // Appending an array to itself reads the run before growing.
  ZQ_Ref<KOF_Bytes> self = bytes_of(std::vector<uint8_t>(16, 3));
  // Sixteen elements fill the first block exactly, so this append must grow the very array it
  // reads from. A source pointer or length taken at the wrong moment would show as wrong values or
  // a wrong count among the 32.
  self->KOF_bytes_append_array(self.get());
  EXPECT_EQ(values_of(self.get()), std::vector<uint8_t>(32, 3));
}

TEST(Bytes, SortsSearchesAndReorders) {
  // The values 200 and 255 are chosen because they would sort before 3 if bytes were compared as
  // signed numbers.
  ZQ_Ref<KOF_Bytes> a = bytes_of({200, 3, 255, 0});
  ZQ_Ref<KOF_Unsigned_Array> index((new KOF_Unsigned_Array)->KOF_init_with_length(4));
  // The ramp fills the index array with 0, 1, 2, 3. Sorting moves these numbers along with the
  // elements, which turns the identity into the permutation that was applied.
  index->KOF_unsigned_array_fill_ramp_step_start(1, 0);
  EXPECT_EQ(index->length, 4u);
  a->KOF_sort_ascending_with_index_array(index.get());
  EXPECT_EQ(values_of(a.get()), (std::vector<uint8_t>{0, 3, 200, 255}));
  // Entry k names the old position of the element now at k: 0 came from position 3, 3 from 1, 200
  // from 0 and 255 from 2.
  EXPECT_EQ(std::vector<uint32_t>(index->elements, index->elements + 4),
            (std::vector<uint32_t>{3, 1, 0, 2}));
  // The permutation rebuilds the old order by scattering.
  a->KOF_scatter_by_index_array(index.get());
  EXPECT_EQ(values_of(a.get()), (std::vector<uint8_t>{200, 3, 255, 0}));
  // Reordering gathers where scattering distributes: place k takes the element found at index[k],
  // so place 0 takes the one at 3. With the same index array the two calls undo each other.
  a->KOF_reorder_by_index_array(index.get());
  EXPECT_EQ(values_of(a.get()), (std::vector<uint8_t>{0, 3, 200, 255}));

  EXPECT_EQ(a->KOF_bytes_ordered_find(200), 2u);
  EXPECT_EQ(a->KOF_bytes_ordered_find(4), KOF_NOT_FOUND);
  // The answer codes are not the usual negative, zero and positive: 1 means equal, 2 means the
  // first value comes before the second, 3 means it comes after. A 0 counts as no answer at all,
  // as a later test shows.
  auto compare = [](const uint8_t *x, const uint8_t *y) -> int32_t {
    return *x == *y ? 1 : (*x < *y ? 2 : 3);
  };
  ZQ_Ref<KOF_Bytes> sorted = bytes_of({1, 3, 5});
  // The last argument decides what happens to an absent value: 0 only looks and answers
  // KOF_NOT_FOUND, 1 inserts it and answers its new index. A value already present, like 3 at
  // index 1, is answered without a second copy being added.
  EXPECT_EQ(sorted->KOF_bytes_ordered_find_or_insert_comparison_insert(4, compare, 0), KOF_NOT_FOUND);
  EXPECT_EQ(sorted->KOF_bytes_ordered_find_or_insert_comparison_insert(3, compare, 1), 1u);
  // The array holds 0, 2, 4 up to 30 in a block with no room left. The 7 belongs between 6 at
  // index 3 and 8 at index 4, so the insert has to grow to 32 and shift the upper part in one
  // call.
  ZQ_Ref<KOF_Bytes> full((new KOF_Bytes)->KOF_init_with_length(16));
  for (uint8_t i = 0; i < 16; ++i) full->elements[i] = uint8_t(i * 2);
  EXPECT_EQ(full->KOF_bytes_ordered_find_or_insert_comparison_insert(7, compare, 1), 4u);
  EXPECT_EQ(full->capacity, 32u);
  EXPECT_EQ(full->elements[4], 7);
  EXPECT_EQ(full->elements[5], 8);
  EXPECT_EQ(sorted->KOF_bytes_ordered_find_or_insert_comparison_insert(4, compare, 1), 2u);
  EXPECT_EQ(values_of(sorted.get()), (std::vector<uint8_t>{1, 3, 4, 5}));

  ZQ_Ref<KOF_Bytes> run = bytes_of({9, 1, 2});
  uint8_t tail[2] = {1, 2};
  EXPECT_EQ(run->KOF_bytes_index_of_elements_count(tail, 2), 1u);
  // The pattern is as long as the array and lies in the array's own storage. Only start 0 is
  // possible, so a search loop whose bound is one too low would miss it.
  EXPECT_EQ(run->KOF_bytes_index_of_elements_count(run->elements, 3), 0u);

  ZQ_Ref<KOF_Bytes> odd = bytes_of({1, 2, 3});
  odd->KOF_reverse();
  EXPECT_EQ(values_of(odd.get()), (std::vector<uint8_t>{3, 2, 1}));
  ZQ_Ref<KOF_Bytes> matrix = bytes_of({1, 2, 3, 4, 5, 6});
  // Elements are stored row by row. The rows {1, 2, 3} and {4, 5, 6} become {1, 4}, {2, 5} and {3,
  // 6}.
  matrix->KOF_transpose_rows_columns(2, 3);
  EXPECT_EQ(values_of(matrix.get()), (std::vector<uint8_t>{1, 4, 2, 5, 3, 6}));
  // Four rows of two need 8 elements and the array has 6, so the call leaves it as it is.
  matrix->KOF_transpose_rows_columns(4, 2);
  EXPECT_EQ(values_of(matrix.get()), (std::vector<uint8_t>{1, 4, 2, 5, 3, 6}));
  // The target index is the place the element has afterwards: 1 leaves position 0, the three
  // elements after it move down by one, and it ends at index 3.
  matrix->KOF_move_element_from_to(0, 3);
  EXPECT_EQ(values_of(matrix.get()), (std::vector<uint8_t>{4, 2, 5, 1, 3, 6}));
  EXPECT_EQ(matrix->KOF_bytes_minimum_and_maximum().maximum, 6);
}

TEST(Bytes, TextAndBinaryContents) {
  ZQ_Ref<KOF_String> text = text_of("x=");
  ZQ_Ref<KOF_Bytes> a = bytes_of({10, 255, 0});
  // The text is appended to what the string already holds. Bytes are written in lower-case
  // hexadecimal without a leading zero, so 10 becomes a and 0 stays a single digit.
  a->KOF_write_text_contents_to(text.get());
  EXPECT_EQ(string_of(text.get()), "x={a, ff, 0}");
  ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
  empty->KOF_write_text_contents_to(text.get());
  EXPECT_EQ(string_of(text.get()), "x={a, ff, 0}{}");

  ZQ_Ref<KOF_String> binary((new KOF_String)->KOF_init());
  // A binary record is a four-byte count followed by the raw elements. An empty array still writes
  // its count, so a reader can tell an empty array from no record.
  empty->KOF_write_binary_contents_to(binary.get());
  EXPECT_EQ(binary->length, 4u);
  EXPECT_EQ(std::memcmp(binary->characters, "\0\0\0\0", 4), 0);
  binary->set_KOF_length(0);
  ZQ_Ref<KOF_Bytes> pair = bytes_of({1, 2});
  pair->KOF_write_binary_contents_to(binary.get());
  ASSERT_EQ(binary->length, 6u);
  uint32_t count;
  // The count is in the byte order of the machine. It is copied out with memcpy because a
  // character buffer need not be aligned for a 32-bit read.
  std::memcpy(&count, binary->characters, 4);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(binary->characters[4], 1);
  EXPECT_EQ(binary->characters[5], 2);

  ZQ_Ref<KOF_Bytes> decoded((new KOF_Bytes)->KOF_init());
  // The answer is the number of bytes used, 4 for the count plus 2 elements. A refusal answers 0,
  // which no successful decode can, since the count alone takes 4.
  EXPECT_EQ(decoded->KOF_decode_binary_contents_swap(binary.get(), 0), 6u);
  EXPECT_EQ(values_of(decoded.get()), (std::vector<uint8_t>{1, 2}));

  // The same record read as written on a machine of the other byte order.
  uint32_t swapped = 0x02000000u;
  std::memcpy(binary->characters, &swapped, 4);
  EXPECT_EQ(decoded->KOF_decode_binary_contents_swap(binary.get(), 1), 6u);
  EXPECT_EQ(values_of(decoded.get()), (std::vector<uint8_t>{1, 2}));
}

TEST(Bytes, DecodeRefusesCountsThatDoNotFitTheBytes) {
  // The array starts with contents of its own, so the loop can show that a refused record leaves
  // them in place instead of clearing or half filling them. Rows without swapping spell their
  // count with the low byte first, as a little-endian machine stores it.
  ZQ_Ref<KOF_Bytes> decoded = bytes_of({4, 4});
  struct Case {
    std::vector<uint8_t> record;
    uint8_t swap;
  } cases[] = {
      {{3, 0, 0, 0, 1, 2}, 0},           // one byte short
      {{0xFF, 0xFF, 0xFF, 0xFF, 1}, 0},  // a huge count
      {{1, 0, 0}, 0},                     // not even a count
      {{0, 0, 0, 9, 1}, 1},               // swapped count 9 over 1 byte
  };
  for (auto &c : cases) {
    // The record lies in its own allocation of exactly its size, so that a
    // read past the end is caught by the sanitizer build.
    ZQ_Ref<KOF_String> record((new KOF_String)->KOF_string_init_with_elements_count(
        reinterpret_cast<const char *>(c.record.data()), uint32_t(c.record.size())));
    record->KOF_trim_capacity();
    uint32_t before = console_count();
    std::string err =
        stderr_of([&] { EXPECT_EQ(decoded->KOF_decode_binary_contents_swap(record.get(), c.swap), 0u); });
    EXPECT_EQ(console_count(), before + 1);
    EXPECT_NE(err.find("no decode performed."), std::string::npos) << err;
    EXPECT_EQ(values_of(decoded.get()), (std::vector<uint8_t>{4, 4}));
  }

  // A link refuses to decode.
  uint8_t buffer[1] = {0};
  ZQ_Ref<KOF_Bytes> link((new KOF_Bytes)->KOF_bytes_init_link_to_count(buffer, 1));
  ZQ_Ref<KOF_String> zero((new KOF_String)->KOF_init());
  // The length is passed explicitly because the text consists of zero bytes. The record announces
  // no elements, so the refusal comes from the link and not from a lack of data.
  zero->KOF_append_characters_length("\0\0\0\0", 4);
  std::string err = stderr_of([&] { EXPECT_EQ(link->KOF_decode_binary_contents_swap(zero.get(), 0), 0u); });
  EXPECT_NE(err.find("Cannot decode binary contents through link, no decode performed."),
            std::string::npos);
}

TEST(UnsignedArray, BinaryContentsSwapEveryElement) {
  // High byte first, the record reads: count 2, then 1, then 0xFFFFFFFE. Both the count and the
  // elements have to be swapped on a little-endian machine, and 4 + 2 * 4 gives the 12 bytes used.
  const uint8_t record[12] = {0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE};
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_string_init_with_elements_count(
      reinterpret_cast<const char *>(record), 12));
  ZQ_Ref<KOF_Unsigned_Array> a((new KOF_Unsigned_Array)->KOF_init());
  EXPECT_EQ(a->KOF_decode_binary_contents_swap(bytes.get(), 1), 12u);
  ASSERT_EQ(a->length, 2u);
  EXPECT_EQ(a->elements[0], 1u);
  EXPECT_EQ(a->elements[1], 4294967294u);

  // A count whose byte size overflows 32 bits is refused.
  const uint8_t lie[8] = {0, 0, 0, 0x40, 1, 2, 3, 4};  // 0x40000000 elements
  ZQ_Ref<KOF_String> lying((new KOF_String)->KOF_string_init_with_elements_count(
      reinterpret_cast<const char *>(lie), 8));
  stderr_of([&] { EXPECT_EQ(a->KOF_decode_binary_contents_swap(lying.get(), 0), 0u); });
  EXPECT_EQ(a->length, 2u);

  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  // This family writes decimal numbers where byte arrays write hexadecimal, and the large element
  // must not come out as -2.
  a->KOF_write_text_contents_to(text.get());
  EXPECT_EQ(string_of(text.get()), "{1, 4294967294}");
}

TEST(Bytes, CopiesAndLinks) {
  ZQ_Ref<KOF_Bytes> source = bytes_of({1, 2, 3, 4, 5});
  ZQ_Ref<KOF_Bytes> copy(source->KOF_copy());
  EXPECT_TRUE(copy->KOF_is_member_of_class(KOF_Bytes::KOF_class_record()));
  EXPECT_EQ(values_of(copy.get()), values_of(source.get()));
  // Equal contents in different blocks: a copy that shared its storage would pass the value checks
  // but be released twice.
  EXPECT_NE(copy->elements, source->elements);
  EXPECT_TRUE(copy->KOF_equals_contents_of(source.get()));
  EXPECT_TRUE(copy->KOF_bytes_equals(source.get()));

  ZQ_Ref<KOF_Bytes> of((new KOF_Bytes)->KOF_bytes_init_with_copy_of(source.get()));
  EXPECT_EQ(of->capacity, 16u);
  EXPECT_EQ(values_of(of.get()), values_of(source.get()));

  // A link on part of another array works in place and is never freed by itself.
  ZQ_Ref<KOF_Bytes> part((new KOF_Bytes)->KOF_bytes_init_link_to_range(source.get(), KOF_make_range(1, 3)));
  EXPECT_EQ(values_of(part.get()), (std::vector<uint8_t>{2, 3, 4}));
  part->KOF_reverse();
  EXPECT_EQ(values_of(source.get()), (std::vector<uint8_t>{1, 4, 3, 2, 5}));
  // A link cannot grow but it can shrink. Removal moves elements within the borrowed range and
  // shortens the link alone. The source is declared first and therefore destroyed last, so the
  // borrowed storage outlives the link.
  part->KOF_remove_element_at_index(0);
  EXPECT_EQ(values_of(part.get()), (std::vector<uint8_t>{3, 2}));

  // The implementation class allocates exactly.
  ZQ_Ref<KOF_Bytes_Implementation> plain(
      (new KOF_Bytes_Implementation)->KOF_bytes_init_with_copy_of(source.get()));
  // Five elements ask for exactly 5 here, where KOF_Bytes took 16 for the same contents. The two
  // classes also start differently: KOF_init gives this one sixteen elements, but leaves a
  // KOF_Bytes empty.
  EXPECT_EQ(plain->get_KOF_copy_capacity(), 5u);
  ZQ_Ref<KOF_Bytes_Implementation> sized((new KOF_Bytes_Implementation)->KOF_init());
  EXPECT_EQ(sized->length, 16u);

  // The storage replacements keep a final array's capacity equal to its block.
  ZQ_Ref<KOF_Bytes> replaced = bytes_of({7});
  // The capacity is taken as given: 40 is neither one of the doubling steps nor rounded up to one.
  replaced->KOF_bytes_copy_from_capacity(source.get(), 40);
  EXPECT_EQ(replaced->capacity, 40u);
  EXPECT_EQ(values_of(replaced.get()), values_of(source.get()));

  ZQ_Ref<KOF_Bytes> other = bytes_of({9});
  ZQ_Ref<KOF_Bytes> from_range((new KOF_Bytes)->KOF_init());
  // The reversal and the removal through the link have changed the source by now, so the expected
  // 2 and 5 are what positions 3 and 4 hold at this point, not the values it was built with.
  from_range->KOF_bytes_copy_from_range(source.get(), KOF_make_range(3, 4));
  EXPECT_EQ(values_of(from_range.get()), (std::vector<uint8_t>{2, 5}));
  from_range->KOF_copy_contents_of(other.get());
  EXPECT_EQ(values_of(from_range.get()), (std::vector<uint8_t>{9}));
  ZQ_Ref<KOF_String> not_bytes((new KOF_String)->KOF_init());
  from_range->KOF_copy_contents_of(not_bytes.get());  // another family: nothing
  EXPECT_EQ(values_of(from_range.get()), (std::vector<uint8_t>{9}));
}

TEST(Bytes, OrderedSearchWithAFunctionReportsAnUnknownAnswer) {
  ZQ_Ref<KOF_Bytes> one = bytes_of({5});
  // A comparison that answers 0 gives the search no direction to go, so each of the three calls
  // stops with one warning. The insert then answers index 0 although it added nothing, which is
  // why the length is checked as well.
  auto unknown = [](const uint8_t *, const uint8_t *) -> int32_t { return 0; };
  uint32_t before = console_count();
  std::string err = stderr_of([&] {
    EXPECT_EQ(one->KOF_bytes_ordered_find_comparison(5, unknown), KOF_NOT_FOUND);
    EXPECT_EQ(one->KOF_bytes_ordered_find_nearest_comparison(5, unknown), 0u);
    EXPECT_EQ(one->KOF_bytes_ordered_find_or_insert_comparison_insert(5, unknown, 1), 0u);
  });
  EXPECT_EQ(console_count(), before + 3);
  EXPECT_NE(err.find("Warning: Ordered find stopped on unknown comparison."), std::string::npos);
  EXPECT_NE(err.find("Warning: Ordered insert stopped on unknown comparison."), std::string::npos);
  EXPECT_EQ(one->length, 1u);

  ZQ_Ref<KOF_Bytes> sorted = bytes_of({1, 3, 5, 7, 9});
  // 6 lies exactly between 5 and 7, and the search settles on the upper neighbour at index 3.
  EXPECT_EQ(sorted->KOF_bytes_ordered_find_nearest(6), 3u);
  EXPECT_EQ(sorted->KOF_bytes_ordered_find(9), 4u);
  EXPECT_EQ(sorted->KOF_bytes_ordered_find(0), KOF_NOT_FOUND);
  ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
  auto compare = [](const uint8_t *x, const uint8_t *y) -> int32_t {
    return *x == *y ? 1 : (*x < *y ? 2 : 3);
  };
  // Looking without inserting must leave the array empty, otherwise the next call would find the 4
  // already there. The inserts then go to the front of an empty array and behind the last element.
  EXPECT_EQ(empty->KOF_bytes_ordered_find_or_insert_comparison_insert(4, compare, 0), KOF_NOT_FOUND);
  EXPECT_EQ(empty->KOF_bytes_ordered_find_or_insert_comparison_insert(4, compare, 1), 0u);
  EXPECT_EQ(empty->KOF_bytes_ordered_find_or_insert_comparison_insert(9, compare, 1), 1u);
  EXPECT_EQ(values_of(empty.get()), (std::vector<uint8_t>{4, 9}));
}

TEST(Bytes, ContentsAreNotWrittenIntoALinkedString) {
  // The buffer has room for a few more characters, so a writer that only looked for free space
  // could put them there. The check of buffer[4] would notice such a write behind the terminator.
  char buffer[8] = "abc";
  ZQ_Ref<KOF_String> link((new KOF_String)->KOF_init_with_characters_length(buffer, 3));
  ZQ_Ref<KOF_Bytes> a = bytes_of({1, 2, 3});
  uint32_t before = console_count();
  stderr_of([&] {
    a->KOF_write_text_contents_to(link.get());
    a->KOF_write_binary_contents_to(link.get());
  });
  EXPECT_EQ(console_count(), before + 2);
  EXPECT_EQ(link->length, 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 0);
}

// Every family lists its operations under its own word, so that a caller with
// only a name reaches the right one (and only that one).
TEST(CollectionFamilies, FamilyOperationsCanBeSentByName) {
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
  ZQ_Ref<KOF_String> string((new KOF_String)->KOF_init());
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_Double_Array> doubles((new KOF_Double_Array)->KOF_init());
  ZQ_Ref<KOF_Float_Array> floats((new KOF_Float_Array)->KOF_init());
  ZQ_Ref<KOF_Object_Array> objects((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_String_List> strings((new KOF_String_List)->KOF_init());
  ZQ_Ref<KOF_Bytes_List> byte_lists((new KOF_Bytes_List)->KOF_init());
  // The table borrows raw pointers from the references above, which live until the end of the
  // test. Rows expecting false keep the families apart, and KOF_String_List is also asked for an
  // operation of the object array, which it answers besides its own.
  const struct {
    ZQ_Root *object;
    const char *name;
    bool answers;
  } cases[] = {
      {bytes.get(), "KOF_bytes_append_element:", true},
      {bytes.get(), "KOF_bytes_index_of_element:", true},
      {bytes.get(), "KOF_bytes_replace_occurrences_of:with:", true},
      {bytes.get(), "KOF_sort_ascending_with_index_array:", true},
      {bytes.get(), "KOF_string_append_element:", false},
      {string.get(), "KOF_string_set_element_at_index:to:", true},
      {string.get(), "KOF_string_insert_array:at_index:", true},
      {string.get(), "KOF_null_terminate", true},
      {wide.get(), "KOF_widestring_ordered_find:", true},
      {wide.get(), "KOF_copy_c_string:", true},
      {doubles.get(), "KOF_double_array_sum", true},
      {doubles.get(), "KOF_double_array_minimum", true},
      {doubles.get(), "KOF_fast_fourier_transform:", true},
      {floats.get(), "KOF_float_array_add_value:", true},
      {floats.get(), "KOF_float_array_decode_binary_contents:swap:", false},
      {floats.get(), "KOF_decode_binary_contents:swap:", true},
      {floats.get(), "KOF_double_array_sum", false},
      {objects.get(), "KOF_object_array_append_element:", true},
      {objects.get(), "KOF_make_elements_perform:with:", true},
      {strings.get(), "KOF_string_list_ordered_find:", true},
      {strings.get(), "KOF_object_array_append_element:", true},
      {strings.get(), "KOF_append_c_string:", true},
      {byte_lists.get(), "KOF_bytes_list_insert_array:at_index:", true},
      {byte_lists.get(), "KOF_bytes_list_ordered_find:", false},
  };
  // Each name is turned into a selector at run time and only looked up, not sent, so the empty
  // objects are enough and no arguments are needed.
  for (const auto &c : cases)
    EXPECT_EQ(c.object->KOF_responds_to_selector(KOF_selector_from_name(c.name)), c.answers)
        << c.object->get_KOF_class()->name << " " << c.name;
}

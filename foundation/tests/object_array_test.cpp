/*
 * Checks how object arrays treat the references of their elements, and how the stack of object
 * pools takes and gives them up. A small class counts its live instances, and the tests follow one
 * object's retain count through a series of array calls, comparing it after the steps that should
 * change it. Where the last reference goes and the object can no longer be asked, they compare the
 * live count instead. The fixture compares that count before and after a test, so a test must
 * release whatever it makes.
 */
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_object_pool.h"
#include "foundation/core/zq_method.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the live instances and the operations sent by name.
class Counted : public ZQ_Root {
  ZQ_DECLARE_CLASS(Counted)
 public:
  // Goes up in the constructor and down in the destructor, so it covers objects made by copying as
  // well as those from make().
  static int live;
  int pokes = 0;
  // A plain pointer that is not retained; it is good for comparing addresses, not for keeping the
  // object alive.
  ZQ_Root *poked_with = nullptr;
  Counted() { ++live; }
  void poke() { ++pokes; }
  void poke_with(ZQ_Root *object) { poked_with = object; ++pokes; }
  // Answers a fresh object with one reference, which passes to the caller. The poke count is not
  // carried over, so a copy starts at 0.
  ZQ_Root *KOF_copy_object() override { return (new Counted)->KOF_init(); }

 protected:
  // Protected, so a test cannot delete an instance directly and has to go through KOF_release.
  ~Counted() override { --live; }
};
int Counted::live = 0;

// Binds the names sent at run time to member functions. The text must match the one given to
// ZQ_SEL in the tests, and the colon marks the form that takes an argument.
const ZQ_Method_Entry k_counted_methods[] = {ZQ_METHOD("poke", &Counted::poke),
                                             ZQ_METHOD("poke:", &Counted::poke_with)};
ZQ_DEFINE_CLASS(Counted, ZQ_Root, k_counted_methods, {})

Counted *make() { return static_cast<Counted *>((new Counted)->KOF_init()); }

uint32_t count_of(ZQ_Root *o) { return o->get_KOF_retain_count(); }

// Mode 0 neither retains nor releases, mode 1 takes over the caller's reference and releases it on
// removal, and mode 2, the default, retains on storing and releases on removal. The mode is set
// while the array is still empty, so no element was stored under one rule and removed under
// another.
KOF_Object_Array *array_in_mode(uint32_t mode) {
  auto *a = (new KOF_Object_Array)->KOF_init();
  a->ownership_mode = mode;
  return a;
}

class Object_Array_Test : public testing::Test {
 protected:
  // The count is remembered, not reset to zero, so the check measures this test alone even if
  // objects were alive before it.
  void SetUp() override { live_before = Counted::live; }
  void TearDown() override { EXPECT_EQ(Counted::live, live_before) << "an object leaked or was freed twice"; }
  int live_before = 0;
};

}  // namespace

TEST_F(Object_Array_Test, RetainingModeRetainsOnAppendAndReleasesOnDestroy) {
  Counted *a = make();
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  EXPECT_EQ(array->ownership_mode, 2u);
  array->KOF_object_array_append_element(a);
  // The free function must retain just as the method does: 1 from make() plus one for each of the
  // two slots gives 3, although both slots hold the same object.
  KOF_object_array_append(array, a);
  EXPECT_EQ(count_of(a), 3u);
  array->KOF_remove_last_element();
  EXPECT_EQ(count_of(a), 2u);
  array->KOF_release();
  EXPECT_EQ(count_of(a), 1u);
  a->KOF_release();
}

TEST_F(Object_Array_Test, AdoptingModeTakesTheReferenceOver) {
  KOF_Object_Array *array = array_in_mode(1);
  Counted *a = make();
  Counted *b = make();
  array->KOF_object_array_append_element(a);
  array->KOF_object_array_append_element(b);
  EXPECT_EQ(count_of(a), 1u) << "storing does not retain";
  // Without this extra reference the removal would destroy b, and its count could not be read
  // afterwards. It goes from 1 to 2 here and back to 1 when the array lets go.
  b->KOF_retain();
  array->KOF_remove_element_at_index(1);
  EXPECT_EQ(count_of(b), 1u) << "removing releases";
  b->KOF_release();
  // The array holds the only reference to a, so its end can be seen only in the live count.
  int live = Counted::live;
  array->KOF_release();
  EXPECT_EQ(Counted::live, live - 1) << "destroying releases the adopted object";
}

TEST_F(Object_Array_Test, NonOwningModeTouchesNothing) {
  Counted *a = make();
  KOF_Object_Array *array = array_in_mode(0);
  array->KOF_object_array_append_element(a);
  KOF_object_array_set(array, 0, a);
  array->KOF_object_array_insert_element_at_index(a, 0);
  array->KOF_object_array_remove_occurrences_of(a);
  array->KOF_object_array_append_element(a);
  array->KOF_object_array_replace_element_at_index_with(0, a);
  EXPECT_EQ(count_of(a), 1u);
  array->KOF_release();
  EXPECT_EQ(count_of(a), 1u);
  // Only release_all releases whatever the mode.
  KOF_Object_Array *other = array_in_mode(0);
  // Gives release_all a reference to consume. It drops the count from 2 to 1; without the retain
  // it would destroy a while the test still uses it.
  a->KOF_retain();
  other->KOF_object_array_append_element(a);
  other->KOF_object_array_release_all();
  EXPECT_EQ(other->length, 0u);
  EXPECT_EQ(count_of(a), 1u);
  other->KOF_release();
  a->KOF_release();
}

TEST_F(Object_Array_Test, StoringTheHeldObjectAgainKeepsItAlive) {
  Counted *a = make();
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  array->KOF_object_array_append_element(a);
  a->KOF_release();  // the array holds the only reference now
  // The new object has to be retained before the old one is released. Here they are the same
  // object with a count of 1, so the other order would take it to 0 and destroy it before it was
  // stored again.
  KOF_object_array_set(array, 0, a);
  array->KOF_object_array_replace_element_at_index_with(0, a);
  // Index 0 from the end is the last element, in this array also the first.
  array->KOF_object_array_set_element_from_end_to(0, a);
  EXPECT_EQ(count_of(a), 1u);
  EXPECT_EQ(Counted::live, live_before + 1);
  array->KOF_release();
}

TEST_F(Object_Array_Test, RemovalsReplacementsAndFills) {
  std::vector<Counted *> o;
  for (int i = 0; i < 5; ++i) o.push_back(make());
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  for (Counted *c : o) array->KOF_object_array_append_element(c);
  Counted *x = make();
  // Both ends of a range are included: 1 to 3 covers o[1], o[2] and o[3], and one x takes their
  // place, so five elements become three.
  array->KOF_object_array_replace_range_with_element(KOF_make_range(1, 3), x);
  ASSERT_EQ(array->length, 3u);
  EXPECT_EQ(array->elements[0], o[0]);
  EXPECT_EQ(array->elements[1], x);
  EXPECT_EQ(array->elements[2], o[4]);
  EXPECT_EQ(count_of(o[1]), 1u);
  EXPECT_EQ(count_of(x), 2u);

  // An object present twice is released twice; nil removes only nil slots.
  array->KOF_object_array_append_element(x);
  array->KOF_object_array_append_element(nullptr);
  // The array is {o[0], x, o[4], x, nil} at this point. Both entries of x go, its count falls from
  // 3 to 1, and the nil slot stays until it is asked for by itself.
  array->KOF_object_array_remove_occurrences_of(x);
  EXPECT_EQ(count_of(x), 1u);
  ASSERT_EQ(array->length, 3u);
  EXPECT_EQ(array->elements[1], o[4]);
  array->KOF_object_array_remove_occurrences_of(nullptr);
  EXPECT_EQ(array->length, 2u);

  // Fill with copies: every element leaves; nil leaves nil in every slot.
  array->KOF_object_array_fill_with_copies_of(nullptr);
  EXPECT_EQ(count_of(o[0]), 1u);
  EXPECT_EQ(array->elements[0], nullptr);
  EXPECT_EQ(array->elements[1], nullptr);
  // A copy arrives with a reference of its own, which the array takes over. Retaining it again
  // would leave it at 2, and releasing the array would then not free it.
  array->KOF_object_array_fill_with_copies_of(x);
  EXPECT_NE(array->elements[0], x);
  EXPECT_NE(array->elements[0], array->elements[1]);
  EXPECT_EQ(count_of(array->elements[0]), 1u) << "copies are not retained again";
  array->KOF_release();
  x->KOF_release();
  for (Counted *c : o) c->KOF_release();
}

TEST_F(Object_Array_Test, CopiesTakeTheSourceModeAndCRunsGiveModeZero) {
  Counted *a = make();
  KOF_Object_Array *retaining = (new KOF_Object_Array)->KOF_init();
  retaining->KOF_object_array_append_element(a);
  // One reference belongs to the test, one to the first array and one to the copy, which makes 3.
  KOF_Object_Array *copy = retaining->KOF_copy();
  EXPECT_EQ(copy->ownership_mode, 2u);
  EXPECT_EQ(count_of(a), 3u);
  copy->KOF_release();

  KOF_Object_Array *plain = array_in_mode(0);
  plain->KOF_object_array_append_element(a);
  KOF_Object_Array *plain_copy = (new KOF_Object_Array)->KOF_init();
  // The receiver starts in mode 2 and takes mode 0 from its source, so it stores a without
  // retaining it and later goes away without releasing it.
  plain_copy->KOF_object_array_copy_from(plain);
  EXPECT_EQ(plain_copy->ownership_mode, 0u);
  EXPECT_EQ(count_of(a), 2u);
  plain_copy->KOF_release();
  plain->KOF_release();

  ZQ_Root *run[] = {a, a};
  KOF_Object_Array *from_run = (new KOF_Object_Array)->KOF_object_array_init_with_elements_count(run, 2);
  EXPECT_EQ(from_run->ownership_mode, 0u);
  from_run->KOF_release();
  KOF_Object_Array *link = (new KOF_Object_Array)->KOF_object_array_init_link_to_count(run, 2);
  EXPECT_EQ(link->ownership_mode, 0u) << "a link keeps no references";
  link->KOF_release();
  // Copying a C run changes the array to mode 0 without giving up what it had retained, so a stays
  // at 2: the test's reference and the one taken by the earlier append.
  retaining->KOF_object_array_copy_elements_count(run, 2);
  EXPECT_EQ(retaining->ownership_mode, 0u);
  EXPECT_EQ(count_of(a), 2u) << "previous references not released";
  // Gives back the reference the array took while it was retaining. The array no longer does so
  // itself, and the last line then gives back the test's own.
  a->KOF_release();
  retaining->KOF_release();
  a->KOF_release();
}

TEST_F(Object_Array_Test, ElementsPerformInRange) {
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  std::vector<Counted *> o;
  for (int i = 0; i < 5; ++i) {
    o.push_back(make());
    array->KOF_object_array_append_element(o.back());
    // From here on the array holds the only reference, so the objects can be inspected until the
    // array is released and no longer.
    o.back()->KOF_release();
  }
  array->KOF_object_array_append_element(nullptr);
  array->KOF_make_elements_perform_range(ZQ_SEL("poke"), KOF_make_range(2, 4));
  // A range whose start lies past its end is empty. Read as two elements from index 4, it would
  // have poked o[4] a second time.
  array->KOF_make_elements_perform_range(ZQ_SEL("poke"), KOF_make_range(4, 2));
  EXPECT_EQ((std::vector<int>{o[0]->pokes, o[1]->pokes, o[2]->pokes, o[3]->pokes, o[4]->pokes}),
            (std::vector<int>{0, 0, 1, 1, 1}));
  // This form goes over the whole array, the nil in the last slot included, so nil has to be
  // passed over and not called.
  array->KOF_make_elements_perform_with(ZQ_SEL("poke:"), array);
  EXPECT_EQ(o[0]->poked_with, array);
  array->KOF_release();
}

TEST_F(Object_Array_Test, ContentsAndUnimplementedOperations) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  KOF_String *text = (new KOF_String)->KOF_init();
  array->KOF_write_text_contents_to(text);
  array->KOF_write_binary_contents_to(text);
  // Two characters for the braces and four bytes for the count. Once the array holds an object,
  // both writers add nothing at all.
  EXPECT_EQ(text->length, 6u) << "{} and the zero count";
  Counted *a = make();
  array->KOF_object_array_append_element(a);
  a->KOF_release();
  text->length = 0;
  array->KOF_write_text_contents_to(text);
  array->KOF_write_binary_contents_to(text);
  EXPECT_EQ(text->length, 0u) << "references have no contents";

  const char three[4] = {3, 0, 0, 0};
  text->KOF_copy_characters_length(three, 4);
  // Capturing has to begin before the call that reports. With a count of 3 the decoder consumes
  // the 4 count bytes, prints its message and leaves the one element in place; a count of 0
  // further down empties the array.
  testing::internal::CaptureStderr();
  EXPECT_EQ(array->KOF_decode_binary_contents_swap(text, 0), 4u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "decode binary ontents from string not done for id type.\n");
  EXPECT_EQ(array->length, 1u);
  const char zero[4] = {0, 0, 0, 0};
  text->KOF_copy_characters_length(zero, 4);
  int live = Counted::live;
  EXPECT_EQ(array->KOF_decode_binary_contents_swap(text, 0), 4u);
  EXPECT_EQ(array->length, 0u);
  EXPECT_EQ(Counted::live, live - 1) << "emptied as by a removal";

  uint32_t before = console->message_count;
  console->printing_enabled = 0;
  EXPECT_EQ(array->KOF_object_array_replace_element_with_element(nullptr, nullptr), 0u);
  EXPECT_EQ(array->KOF_object_array_replace_occurrences_of_with(array, array), 0u);
  console->printing_enabled = 1;
  // Messages are counted even while printing is off, which is how the test sees that both calls
  // reported.
  EXPECT_EQ(console->message_count, before + 2);
  EXPECT_EQ(array->KOF_object_array_minimum(), nullptr);
  EXPECT_EQ(array->KOF_object_array_index_of_element(array), KOF_NOT_FOUND);
  text->KOF_release();
  array->KOF_release();
}

TEST_F(Object_Array_Test, PoolPushPushPop) {
  // The checks on the chain below assume that no pool is open when the test starts; one left open
  // elsewhere would break them.
  ASSERT_EQ(KOF_Object_Pool::get_KOF_current_pool(), nullptr);
  KOF_Object_Pool::KOF_push_pool();
  KOF_Object_Pool *first = KOF_Object_Pool::get_KOF_current_pool();
  Counted *kept = make();
  KOF_Object_Pool::KOF_add_to_current_pool(kept);
  kept->KOF_release();  // the first pool holds it now
  KOF_Object_Pool::KOF_push_pool();
  KOF_Object_Pool *second = KOF_Object_Pool::get_KOF_current_pool();
  EXPECT_EQ(first->next_pool, second);
  EXPECT_EQ(second->previous_pool, first);
  Counted *autoreleased = make();
  // Hands the test's only reference to the current pool, which is the second one, so popping that
  // pool destroys the object. The one called kept lies in the first pool and survives.
  autoreleased->KOF_autorelease();
  int live = Counted::live;
  KOF_Object_Pool::KOF_pop_pool();
  EXPECT_EQ(Counted::live, live - 1) << "the second pool's scope closed";
  EXPECT_EQ(KOF_Object_Pool::get_KOF_current_pool(), first);
  EXPECT_EQ(first->next_pool, nullptr);
  EXPECT_EQ(kept->pokes, 0) << "still alive";
  KOF_Object_Pool::KOF_pop_pool();
  EXPECT_EQ(Counted::live, live - 2);
  EXPECT_EQ(KOF_Object_Pool::get_KOF_current_pool(), nullptr);
  KOF_Object_Pool::KOF_pop_pool();  // nothing to pop
  EXPECT_EQ(KOF_Object_Pool::get_KOF_current_pool(), nullptr);
}

TEST_F(Object_Array_Test, PoppingALowerPoolFreesThePoolsAboveIt) {
  KOF_Object_Pool::KOF_push_pool();
  KOF_Object_Pool *first = KOF_Object_Pool::get_KOF_current_pool();
  KOF_Object_Pool::KOF_push_pool();
  Counted *upper = make();
  KOF_Object_Pool::KOF_add_to_current_pool(upper);
  upper->KOF_release();
  // Taken while upper is still alive, held by the second pool alone. A drop of one below therefore
  // proves that the second pool was emptied, although only the first was popped.
  int live = Counted::live;
  // Make the first pool current again and pop it: the second goes too.
  KOF_Object_Pool::set_KOF_current_pool(first);
  KOF_Object_Pool::KOF_pop_pool();
  EXPECT_EQ(Counted::live, live - 1);
  EXPECT_EQ(KOF_Object_Pool::get_KOF_current_pool(), nullptr);
}

TEST_F(Object_Array_Test, EveryStoringOperationRetainsInModeTwo) {
  Counted *a = make();
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  KOF_Object_Array *other = (new KOF_Object_Array)->KOF_init();
  other->KOF_object_array_append_element(a);
  other->KOF_object_array_append_element(a);
  EXPECT_EQ(count_of(a), 3u);
  array->KOF_object_array_set_to_element(a);              // +1
  array->KOF_object_array_append_array(other);            // +2
  array->KOF_object_array_insert_array_at_index(other, 1);  // +2
  array->KOF_object_array_insert_element_at_index(a, 0);  // +1
  EXPECT_EQ(count_of(a), 9u);
  EXPECT_EQ(array->length, 6u);
  // Two slots replaced by two: the old leave, the new come.
  array->KOF_object_array_replace_range_with_array(KOF_make_range(0, 1), other);
  EXPECT_EQ(count_of(a), 9u);
  array->KOF_object_array_replace_element_at_index_with_array(0, other);  // -1 +2
  EXPECT_EQ(count_of(a), 10u);
  EXPECT_EQ(array->length, 7u);
  // Five of the seven slots go, and the count falls from 10 to 5: two slots here, two in other,
  // and the test's own reference.
  array->KOF_truncate_to_length(2);
  EXPECT_EQ(count_of(a), 5u);
  array->KOF_release();
  other->KOF_release();
  EXPECT_EQ(count_of(a), 1u);
  a->KOF_release();
}

TEST_F(Object_Array_Test, SettingAnElementCopiesContentsIntoIt) {
  KOF_String *held = (new KOF_String)->KOF_init();
  KOF_String *source = (new KOF_String)->KOF_init();
  source->KOF_append_characters_length("abc", 3);
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  array->KOF_object_array_append_element(held);
  // The contents of source are copied into the object already in the slot, unlike
  // KOF_object_array_set, which stores the new object itself. So held changes for whoever else
  // refers to it, and source gains no reference.
  array->KOF_object_array_set_element_at_index_to(0, source);
  EXPECT_EQ(array->elements[0], held) << "the slot keeps its object";
  EXPECT_EQ(held->KOF_string_view(), "abc");
  EXPECT_EQ(count_of(source), 1u);
  array->KOF_release();
  held->KOF_release();
  source->KOF_release();
}

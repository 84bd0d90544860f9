#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/text/kof_aggregate_record.h"
#include "foundation/tables/kof_object_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_tokens_freed = 0;

class Test_Token : public ZQ_Root {
 public:
  explicit Test_Token(char tag) : tag(tag) {}
  char tag;

 protected:
  ~Test_Token() override { ++g_tokens_freed; }
};

KOF_String *text(const char *t) { return KOF_String::KOF_string_from_text_encoding_type(t, 2); }

// A string index holding "s0" .. "s9", so that key i names "s<i>".
class Registry_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_tokens_freed = 0;
    index_ = (new KOF_String_Index)->KOF_init();
    for (int i = 0; i < 10; ++i) index_->KOF_intern_string(text(("s" + std::to_string(i)).c_str()));
    registry_ = (new KOF_Object_Registry)->KOF_init_with_string_index(index_);
  }
  void TearDown() override {
    ZQ_RELEASE(registry_);
    ZQ_RELEASE(index_);
  }
  ZQ_Autorelease_Scope scope_;
  KOF_String_Index *index_ = nullptr;
  KOF_Object_Registry *registry_ = nullptr;
};

TEST_F(Registry_Test, LookUpByKeyIsTheSameBeforeAndAfterSorting) {
  auto *a = new Test_Token('A'), *b = new Test_Token('B'), *c = new Test_Token('C');
  registry_->KOF_register_owned_key(a, 7);
  registry_->KOF_register_owned_key(b, 3);
  registry_->KOF_register_owned_key(c, 5);
  const uint32_t keys[] = {7, 3, 5, 4};
  ZQ_Root *before[4];
  for (int i = 0; i < 4; ++i) before[i] = registry_->KOF_registered_object_for_key(keys[i]);
  EXPECT_EQ(before[1], b);
  EXPECT_EQ(before[3], nullptr);
  registry_->KOF_sort_keys();
  EXPECT_EQ(registry_->sorted, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(registry_->KOF_registered_object_for_key(keys[i]), before[i]) << keys[i];
  // Objects never move: entries stay in the order they were added.
  EXPECT_EQ(registry_->objects->elements[0], a);
  ASSERT_NE(registry_->KOF_name_at_position(0), nullptr);
  EXPECT_EQ(registry_->KOF_name_at_position(0)->KOF_utf8_value(), "s3");
  EXPECT_EQ(registry_->KOF_name_at_position(3), nullptr);

  // A new key clears the sorted flag; a look-up by name sorts again.
  auto *e = new Test_Token('E');
  registry_->KOF_register_owned_key(e, 1);
  EXPECT_EQ(registry_->sorted, 0);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(1), e);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(7), a);
  KOF_String *name7 = index_->KOF_intern_string(text("s7"));
  EXPECT_EQ(registry_->KOF_object_for_name(name7), a);
  EXPECT_EQ(registry_->sorted, 1);
  EXPECT_EQ(registry_->KOF_object_for_text(text("s1")), e);

  // Removing a key after sorting keeps the others reachable.
  registry_->KOF_unregister_key(5);
  EXPECT_EQ(g_tokens_freed, 1);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(5), nullptr);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(7), a);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(3), b);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(1), e);
  registry_->KOF_unregister_key(5);  // absent: nothing
  EXPECT_EQ(registry_->get_KOF_count(), 3u);
}

TEST_F(Registry_Test, ReplacingReleasesOnlyWhatWasOwned) {
  auto *b = new Test_Token('B'), *d = new Test_Token('D');
  registry_->KOF_register_owned_key(b, 3);
  registry_->KOF_register_owned_key(d, 3);
  EXPECT_EQ(g_tokens_freed, 1);  // B went
  EXPECT_EQ(registry_->KOF_registered_object_for_key(3), d);
  EXPECT_EQ(registry_->get_KOF_count(), 1u);

  auto *kept = new Test_Token('K');
  registry_->KOF_register_unowned_key(kept, 4);
  registry_->KOF_register_owned_key(new Test_Token('N'), 4);
  EXPECT_EQ(kept->get_KOF_retain_count(), 1u);
  EXPECT_EQ(g_tokens_freed, 1);
  kept->KOF_release();
}

TEST_F(Registry_Test, RemoveAllReleasesOnlyOwnedObjects) {
  auto *unowned = new Test_Token('U');
  registry_->KOF_register_owned_key(new Test_Token('O'), 2);
  registry_->KOF_register_unowned_key(unowned, 6);
  registry_->KOF_register_owned_key(new Test_Token('P'), 8);
  registry_->KOF_sort_keys();
  registry_->KOF_remove_all_elements();
  EXPECT_EQ(g_tokens_freed, 2);
  EXPECT_EQ(unowned->get_KOF_retain_count(), 1u);
  EXPECT_EQ(registry_->get_KOF_count(), 0u);
  EXPECT_EQ(registry_->objects->length, 0u);
  EXPECT_EQ(registry_->order, nullptr);
  EXPECT_EQ(registry_->sorted, 0);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(6), nullptr);
  // Usable again, with a fresh order list.
  registry_->KOF_register_unowned_key(unowned, 6);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(6), unowned);
  unowned->KOF_release();
  ZQ_RELEASE(registry_);
  EXPECT_EQ(g_tokens_freed, 3);
}

TEST_F(Registry_Test, NamesStringsAndInterning) {
  // A name that was never interned finds nothing and does not sort.
  registry_->KOF_register_owned_key(new Test_Token('A'), 2);
  EXPECT_EQ(registry_->KOF_object_for_name(text("s2")), nullptr);
  EXPECT_EQ(registry_->sorted, 0);

  // Registering under a name interns it.
  auto *value = (new KOF_String)->KOF_init_from_text_encoding_type("value", 2);
  registry_->KOF_register_name(value, text("fresh name"));
  EXPECT_EQ(registry_->KOF_object_for_text(text("fresh name")), value);
  uint32_t key = index_->KOF_intern_string(text("fresh name"))->table_index;
  EXPECT_EQ(registry_->KOF_registered_string_for_key(key), value);

  // Interning the entry's string replaces it by the stored copy, not owned.
  registry_->KOF_intern_string_for_key_in(key, index_);
  KOF_String *stored = registry_->KOF_registered_string_for_key(key);
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, value);  // value was owned and released
  EXPECT_EQ(stored->KOF_utf8_value(), "value");
  EXPECT_EQ(stored, index_->KOF_intern_string(text("value")));

  // Only exactly a character string answers as a string.
  auto *bytes = (new KOF_Bytes)->KOF_init();
  registry_->KOF_register_owned_key(bytes, 9);
  EXPECT_EQ(registry_->KOF_registered_string_for_key(9), nullptr);
  EXPECT_EQ(registry_->KOF_registered_object_for_key(9), bytes);
}

TEST(Aggregate_Record, ChildrenInOrderGoWithTheRoot) {
  ZQ_Autorelease_Scope scope;
  auto *root = (new KOF_Aggregate_Record)->KOF_init_with_name(text("/top"));
  root->KOF_add_entry_name(text("a.txt"));
  KOF_Aggregate_Record *first = root->KOF_add_child_named(text("/top/one"));
  KOF_Aggregate_Record *second = root->KOF_add_child_named(text("/top/two"));
  ASSERT_EQ(root->children->length, 2u);
  EXPECT_EQ(root->children->elements[0], first);
  EXPECT_EQ(root->children->elements[1], second);
  EXPECT_EQ(first->get_KOF_path()->KOF_utf8_value(), "/top/one");
  EXPECT_EQ(root->get_KOF_list()->length, 1u);
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
  first->KOF_retain();
  second->KOF_retain();
  root->KOF_release();
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
  EXPECT_EQ(second->get_KOF_retain_count(), 1u);
  first->KOF_release();
  second->KOF_release();
}

}  // namespace

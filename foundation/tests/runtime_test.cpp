#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"

#include <gtest/gtest.h>

#include <string_view>
#include <thread>
#include <vector>

// A small family of test classes: Animal <- Dog <- Puppy.
namespace {
int g_destroyed = 0;
int g_barks = 0;
ZQ_Root *g_last_argument = nullptr;
int g_census_calls = 0;
}  // namespace

class Test_Animal : public ZQ_Root {
  ZQ_DECLARE_CLASS(Test_Animal)
  int legs = 0;
  Test_Animal *KOF_init() override {
    ZQ_Root::KOF_init();
    legs = 4;
    return this;
  }
  ~Test_Animal() override { ++g_destroyed; }
  int32_t get_legs() { return legs; }
  void set_legs(int32_t n) { legs = n; }
  static void census() { ++g_census_calls; }
};

class Test_Dog : public Test_Animal {
  ZQ_DECLARE_CLASS(Test_Dog)
  void bark() { ++g_barks; }
  void fetch(ZQ_Root *thing) { g_last_argument = thing; }
  double weigh(double scale) { return scale * legs; }
};

class Test_Puppy : public Test_Dog {
  ZQ_DECLARE_CLASS(Test_Puppy)
};

namespace {
const ZQ_Method_Entry k_animal_methods[] = {
    ZQ_METHOD("get_legs", &Test_Animal::get_legs),
    ZQ_METHOD("set_legs:", &Test_Animal::set_legs),
};
const ZQ_Method_Entry k_animal_class_methods[] = {
    ZQ_METHOD("census", &Test_Animal::census),
};
const ZQ_Method_Entry k_dog_methods[] = {
    ZQ_METHOD("bark", &Test_Dog::bark),
    ZQ_METHOD("fetch:", &Test_Dog::fetch),
    ZQ_METHOD("weigh:", &Test_Dog::weigh),
};
}  // namespace

ZQ_DEFINE_CLASS(Test_Animal, ZQ_Root, k_animal_methods, k_animal_class_methods)
ZQ_DEFINE_CLASS(Test_Dog, Test_Animal, k_dog_methods, {})
ZQ_DEFINE_CLASS(Test_Puppy, Test_Dog, {}, {})

TEST(Runtime, KindOfClassFollowsSuperclassesOnly) {
  auto *dog = (new Test_Dog)->KOF_init();
  EXPECT_TRUE(dog->KOF_is_kind_of_class(Test_Dog::KOF_class_record()));
  EXPECT_TRUE(dog->KOF_is_kind_of_class(Test_Animal::KOF_class_record()));
  EXPECT_TRUE(dog->KOF_is_kind_of_class(ZQ_Root::KOF_class_record()));
  EXPECT_FALSE(dog->KOF_is_kind_of_class(Test_Puppy::KOF_class_record()));
  EXPECT_FALSE(dog->KOF_is_kind_of_class(nullptr));
  EXPECT_TRUE(dog->KOF_is_member_of_class(Test_Dog::KOF_class_record()));
  EXPECT_FALSE(dog->KOF_is_member_of_class(Test_Animal::KOF_class_record()));
  dog->KOF_release();
}

TEST(Runtime, ClassesAreFoundByNameAndMakeInstances) {
  ZQ_Class *cls = KOF_class_from_name("Test_Puppy");
  ASSERT_EQ(cls, Test_Puppy::KOF_class_record());
  EXPECT_STREQ(cls->name, "Test_Puppy");
  EXPECT_EQ(cls->superclass, Test_Dog::KOF_class_record());
  EXPECT_EQ(KOF_class_from_name("ZQ_Root"), ZQ_Root::KOF_class_record());
  EXPECT_EQ(KOF_class_from_name("KOF_Index_Record"), KOF_Index_Record::KOF_class_record());
  // A record names the library that defines the class; a program's own
  // classes name none.
  EXPECT_STREQ(KOF_Index_Record::KOF_class_record()->library, "Quorvel_KOF");
  EXPECT_STREQ(ZQ_Root::KOF_class_record()->library, "Quorvel_KOF");
  EXPECT_EQ(cls->library, nullptr);
  EXPECT_EQ(KOF_class_from_name("No_Such_Class"), nullptr);
  EXPECT_EQ(KOF_class_from_name(nullptr), nullptr);

  ZQ_Root *made = cls->KOF_alloc()->KOF_init();
  EXPECT_EQ(made->get_KOF_class(), cls);
  EXPECT_EQ(static_cast<Test_Puppy *>(made)->legs, 4);  // Animal's init ran
  made->KOF_release();
}

TEST(Runtime, SelectorsAreInternedByColonName) {
  ZQ_Selector a = KOF_selector_from_name("KOF_perform_selector:with_object:");
  ZQ_Selector b = KOF_selector_from_name(std::string("KOF_perform_selector:with_object:").c_str());
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->name, "KOF_perform_selector:with_object:");
  EXPECT_EQ(a->length, 33u);
  EXPECT_NE(a, KOF_selector_from_name("KOF_perform_selector:"));
  EXPECT_EQ(ZQ_SEL("bark"), KOF_selector_from_name("bark"));
  EXPECT_EQ(KOF_selector_from_name(nullptr), nullptr);
}

TEST(Runtime, RespondsToSeparatesClassAndInstanceOperations) {
  ZQ_Class *dog_class = Test_Dog::KOF_class_record();
  auto *dog = (new Test_Dog)->KOF_init();
  // Instance side, including inherited operations.
  EXPECT_TRUE(dog->KOF_responds_to_selector(ZQ_SEL("bark")));
  EXPECT_TRUE(dog->KOF_responds_to_selector(ZQ_SEL("get_legs")));
  EXPECT_TRUE(dog->KOF_responds_to_selector(ZQ_SEL("KOF_retain")));
  EXPECT_FALSE(dog->KOF_responds_to_selector(ZQ_SEL("census")));
  EXPECT_TRUE(dog_class->KOF_instances_respond_to_selector(ZQ_SEL("bark")));
  EXPECT_FALSE(dog_class->KOF_instances_respond_to_selector(ZQ_SEL("census")));
  // Class side: only class operations, inherited too.
  EXPECT_TRUE(dog_class->KOF_responds_to_selector(ZQ_SEL("census")));
  EXPECT_TRUE(dog_class->KOF_responds_to_selector(ZQ_SEL("KOF_alloc")));
  EXPECT_FALSE(dog_class->KOF_responds_to_selector(ZQ_SEL("bark")));
  // The animal does not answer what only its subclass adds.
  auto *animal = (new Test_Animal)->KOF_init();
  EXPECT_FALSE(animal->KOF_responds_to_selector(ZQ_SEL("bark")));
  animal->KOF_release();
  dog->KOF_release();
}

TEST(Runtime, PerformReachesTheMethod) {
  auto *dog = (new Test_Dog)->KOF_init();
  auto *ball = (new ZQ_Root)->KOF_init();
  g_barks = 0;
  dog->KOF_perform_selector(ZQ_SEL("bark"));
  EXPECT_EQ(g_barks, 1);
  dog->KOF_perform_selector_with_object(ZQ_SEL("fetch:"), ball);
  EXPECT_EQ(g_last_argument, ball);

  g_census_calls = 0;
  Test_Puppy::KOF_class_record()->KOF_perform_selector(ZQ_SEL("census"));
  EXPECT_EQ(g_census_calls, 1);

  // Unknown selector or wrong arguments: reported, nothing sent.
  testing::internal::CaptureStderr();
  dog->KOF_perform_selector(ZQ_SEL("no_such_thing"));
  dog->KOF_perform_selector(ZQ_SEL("fetch:"));
  dog->KOF_perform_selector_with_object(ZQ_SEL("bark"), ball);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_barks, 1);
  EXPECT_NE(err.find("Need to implement selector: no_such_thing for object of class: Test_Dog."), std::string::npos);
  EXPECT_NE(err.find("selector: fetch: for object of class: Test_Dog. Selector takes arguments"), std::string::npos);
  ball->KOF_release();
  dog->KOF_release();
}

TEST(Runtime, MethodEntriesCarryTypesAndInvokeGenerically) {
  auto *dog = (new Test_Dog)->KOF_init();
  const ZQ_Method_Entry *weigh = dog->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("weigh:"));
  ASSERT_NE(weigh, nullptr);
  EXPECT_STREQ(weigh->types, "dd");
  EXPECT_EQ(weigh->argument_count(), 1u);
  double scale = 2.5, result = 0;
  void *args[] = {&scale};
  weigh->invoke(dog, args, &result);
  EXPECT_DOUBLE_EQ(result, 10.0);

  const ZQ_Method_Entry *set = dog->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("set_legs:"));
  EXPECT_STREQ(set->types, "vi");
  int32_t three = 3;
  void *set_args[] = {&three};
  set->invoke(dog, set_args, nullptr);
  EXPECT_EQ(dog->legs, 3);
  EXPECT_STREQ(dog->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("fetch:"))->types, "v@");
  EXPECT_STREQ(dog->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOF_is_kind_of_class:"))->types, "C#");
  dog->KOF_release();
}

// A class no other test touches, with generated lists written by hand the
// way the build writes them: its record is made only when it is looked up
// or listed, and its lists only when its tables are first needed.
class Test_Kitten : public Test_Animal {
  ZQ_DECLARE_CLASS(Test_Kitten)
  int32_t purrs = 0;
  void purr() { ++purrs; }
  int32_t get_legs_twice() { return 2 * legs; }
  static void litter() { ++g_census_calls; }
};

namespace {
int g_kitten_writes = 0;
const ZQ_Method_Entry k_kitten_methods[] = {
    ZQ_METHOD("get_legs", &Test_Kitten::get_legs_twice),
};
}  // namespace

// Declared as the class definition below declares it, before it is defined.
extern "C" void zq_generated_methods_Test_Kitten(ZQ_Generated_Methods *out) __attribute__((weak, visibility("hidden")));
extern "C" void zq_generated_methods_Test_Kitten(ZQ_Generated_Methods *out) {
  ++g_kitten_writes;
  ZQ_Method_Entry *e = ZQ_generated_entries(out, 2, 1);
  e[0] = ZQ_METHOD("purr", &Test_Kitten::purr);
  e[1] = ZQ_METHOD("get_legs", &Test_Kitten::get_legs);  // the hand-written entry wins
  e[2] = ZQ_METHOD("litter", &Test_Kitten::litter);
}

ZQ_DEFINE_CLASS(Test_Kitten, Test_Animal, k_kitten_methods, {})

TEST(Runtime, ClassesAreListedAndTheirGeneratedListsWrittenOnFirstUse) {
  ZQ_Class *listed = nullptr;
  ZQ_for_each_class(
      [](ZQ_Class *cls, void *found) {
        if (std::string_view(cls->name) == "Test_Kitten") *static_cast<ZQ_Class **>(found) = cls;
      },
      &listed);
  ASSERT_EQ(listed, Test_Kitten::KOF_class_record());
  EXPECT_EQ(listed->superclass, Test_Animal::KOF_class_record());
  EXPECT_EQ(KOF_class_from_name("Test_Kitten"), listed);

  auto *kitten = static_cast<Test_Kitten *>(listed->KOF_alloc()->KOF_init());
  EXPECT_TRUE(kitten->KOF_responds_to_selector(ZQ_SEL("purr")));
  EXPECT_FALSE(kitten->KOF_responds_to_selector(ZQ_SEL("fetch:")));
  EXPECT_TRUE(listed->KOF_responds_to_selector(ZQ_SEL("litter")));
  EXPECT_FALSE(listed->KOF_responds_to_selector(ZQ_SEL("purr")));
  kitten->KOF_perform_selector(ZQ_SEL("purr"));
  EXPECT_EQ(kitten->purrs, 1);
  int32_t legs = 0;
  listed->KOF_instance_method_for_selector(ZQ_SEL("get_legs"))->invoke(kitten, nullptr, &legs);
  EXPECT_EQ(legs, 8);

  const ZQ_Generated_Methods *generated = listed->generated_methods();
  ASSERT_NE(generated, nullptr);
  EXPECT_EQ(generated, listed->generated_methods());
  EXPECT_EQ(g_kitten_writes, 1);
  ASSERT_EQ(generated->instance_methods.count, 2u);
  ASSERT_EQ(generated->class_methods.count, 1u);
  EXPECT_STREQ(generated->class_methods.entries[0].name, "litter");
  // A class the build wrote nothing for has no generated lists.
  EXPECT_EQ(Test_Dog::KOF_class_record()->generated_methods(), nullptr);
  kitten->KOF_release();
}

// Classes only the category test touches (categories stay for the process).
class Test_Cat : public Test_Animal {
  ZQ_DECLARE_CLASS(Test_Cat)
};

class Test_Lion : public Test_Cat {
  ZQ_DECLARE_CLASS(Test_Lion)
};

ZQ_DEFINE_CLASS(Test_Cat, Test_Animal, {}, {})
ZQ_DEFINE_CLASS(Test_Lion, Test_Cat, {}, {})

namespace {
int32_t cat_purr(Test_Cat *self, int32_t times) { return self->legs * times; }
int32_t cat_legs(Test_Cat *) { return 99; }
void cat_census() { g_census_calls += 10; }
const ZQ_Method_Entry k_cat_additions[] = {
    ZQ_CATEGORY_METHOD("purr:", &cat_purr),
    ZQ_CATEGORY_METHOD("get_legs", &cat_legs),
};
const ZQ_Method_Entry k_cat_class_additions[] = {
    ZQ_METHOD("census", &cat_census),
};
}  // namespace

TEST(Runtime, ACategoryAddsOperationsToAClassAndItsSubclassesEvenAfterTheirFirstLookUp) {
  ZQ_Class *cat = Test_Cat::KOF_class_record(), *lion = Test_Lion::KOF_class_record();
  // Tables already flattened before the category comes.
  EXPECT_FALSE(lion->KOF_instances_respond_to_selector(ZQ_SEL("purr:")));
  EXPECT_EQ(ZQ_category_count(cat), 0u);
  ZQ_add_category(cat, "Test_Additions", k_cat_additions, k_cat_class_additions);
  ASSERT_EQ(ZQ_category_count(cat), 1u);
  EXPECT_STREQ(ZQ_category_name(cat, 0), "Test_Additions");
  EXPECT_EQ(ZQ_category_count(lion), 0u) << "listed on the class it was added to only";
  ZQ_Ref<Test_Lion> simba(static_cast<Test_Lion *>((new Test_Lion)->KOF_init()));
  EXPECT_TRUE(simba->KOF_responds_to_selector(ZQ_SEL("purr:")));
  int32_t times = 3, purred = 0;
  void *args[] = {&times};
  ASSERT_TRUE(simba->KOF_perform_selector_with_arguments(ZQ_SEL("purr:"), "ii", args, &purred));
  EXPECT_EQ(purred, 12);
  // The category's entry replaces the class's own; the superclass keeps its.
  int32_t legs = 0;
  ASSERT_TRUE(simba->KOF_perform_selector_with_arguments(ZQ_SEL("get_legs"), "i", nullptr, &legs));
  EXPECT_EQ(legs, 99);
  ZQ_Ref<Test_Animal> animal((new Test_Animal)->KOF_init());
  EXPECT_FALSE(animal->KOF_responds_to_selector(ZQ_SEL("purr:")));
  legs = 0;
  ASSERT_TRUE(animal->KOF_perform_selector_with_arguments(ZQ_SEL("get_legs"), "i", nullptr, &legs));
  EXPECT_EQ(legs, 4);
  const int before = g_census_calls;
  lion->KOF_perform_selector(ZQ_SEL("census"));
  EXPECT_EQ(g_census_calls, before + 10);
}

TEST(Runtime, ReferenceCountingFreesAtZero) {
  g_destroyed = 0;
  auto *dog = (new Test_Dog)->KOF_init();
  EXPECT_EQ(dog->get_KOF_retain_count(), 1u);
  dog->KOF_retain();
  EXPECT_EQ(dog->get_KOF_retain_count(), 2u);
  dog->KOF_release();
  EXPECT_EQ(g_destroyed, 0);
  dog->KOF_release();
  EXPECT_EQ(g_destroyed, 1);
}

TEST(Runtime, RetainAndReleaseAreSafeAcrossThreads) {
  g_destroyed = 0;
  auto *dog = (new Test_Dog)->KOF_init();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([dog] {
      for (int i = 0; i < 100000; ++i) {
        dog->KOF_retain();
        dog->KOF_release();
      }
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(dog->get_KOF_retain_count(), 1u);
  dog->KOF_release();
  EXPECT_EQ(g_destroyed, 1);
}

TEST(Runtime, AutoreleaseScopesNest) {
  g_destroyed = 0;
  {
    ZQ_Autorelease_Scope outer;
    auto *kept = (new Test_Animal)->KOF_init();
    kept->KOF_autorelease();
    {
      ZQ_Autorelease_Scope inner;
      (new Test_Animal)->KOF_init()->KOF_autorelease();
      (new Test_Animal)->KOF_init()->KOF_autorelease();
      EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 2);  // the inner scope's two objects
    EXPECT_EQ(kept->legs, 4);
  }
  EXPECT_EQ(g_destroyed, 3);
}

TEST(Runtime, IndexRecordStartsWithUnsetResources) {
  auto *record = (new KOF_Index_Record)->KOT_init_with_kind(5);
  EXPECT_EQ(record->get_KOF_kind(), 5u);
  EXPECT_EQ(record->get_KOF_resource_kind(), 0xFFFFFFFFu);
  EXPECT_EQ(record->get_KOF_resource_mode(), 0xFFFFFFFFu);
  record->KOT_prepare_resources_mode(1, 2);  // nothing in this class
  EXPECT_EQ(record->get_KOF_resource_kind(), 0xFFFFFFFFu);
  record->KOF_release();
}

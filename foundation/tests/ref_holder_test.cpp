#include <cstring>
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <new>

TEST(RefHolder, CopiesRetainScopeEndReleasesAndTakeHandsOn) {
  KOF_String *s = (new KOF_String)->KOF_init();
  s->KOF_retain();  // the test's own reference, to watch the count
  {
    ZQ_Ref<KOF_String> a(s);  // adopts the creator's reference
    EXPECT_EQ(s->get_KOF_retain_count(), 2u);
    ZQ_Ref<KOF_String> b = a;
    EXPECT_EQ(s->get_KOF_retain_count(), 3u);
    ZQ_Ref<KOF_String> c = ZQ_Ref<KOF_String>::retaining(s);
    EXPECT_EQ(s->get_KOF_retain_count(), 4u);
    KOF_String *taken = c.take();
    EXPECT_FALSE(c);
    EXPECT_EQ(taken, s);
    taken->KOF_release();
    EXPECT_EQ(s->get_KOF_retain_count(), 3u);
  }
  EXPECT_EQ(s->get_KOF_retain_count(), 1u);
  s->KOF_release();
}

namespace {

// An object in a buffer of its own whose memory outlives its last release,
// so a second release reads a live count.
class Over_Release_Probe : public ZQ_Root {
 public:
  static void operator delete(void *) {}
};
alignas(Over_Release_Probe) unsigned char over_release_buffer[sizeof(Over_Release_Probe)];

}  // namespace

TEST(RefHolderDeathTest, ReleaseOfAnObjectNobodyHoldsStopsWithAReport) {
  if (!ZQ_RELEASE_CHECKS) GTEST_SKIP() << "release checks are on in debug and sanitizer builds";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        ZQ_Root *probe = new (over_release_buffer) Over_Release_Probe;
        unsigned char type_word[sizeof(void *)];
        std::memcpy(type_word, over_release_buffer, sizeof type_word);
        probe->KOF_release();
        // The undefined-behaviour sanitizer clears the type word of a
        // destroyed object; put it back so that the second release reaches
        // the count check rather than the sanitizer's own report.
        std::memcpy(over_release_buffer, type_word, sizeof type_word);
        probe->KOF_release();
      },
      "Released an object nobody holds");
}

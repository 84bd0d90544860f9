#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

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

// The two-block child array resize: blocks grow and shrink in place, fallen
// graphics are released, and a block shrinking to nothing hands its last
// graphic to an empty keep slot.
#include "engine/tables/listings/hk_child_counts.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace child_counts_test {

// A graphic stand-in that records its own release.
class ZQT_Child_Counts_Graphic : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Child_Counts_Graphic)
 public:
  std::string name;
  // Null until the test's make lambda sets it, and a graphic with null here dies unrecorded. It
  // points at the vector local to the test body, so each graphic has to be gone before that vector
  // is.
  std::vector<std::string> *freed = nullptr;

 protected:
  ~ZQT_Child_Counts_Graphic() override {
    // Names are pushed as the destructors run, so the vector holds the order of release as well as
    // the set. The expected_freed lists depend on that order.
    if (freed) freed->push_back(name);
  }
};
const ZQ_Method_Entry k_child_counts_graphic_methods[] = {
    ZQ_METHOD("KOF_init", &ZQ_Root::KOF_init),
};
ZQ_DEFINE_CLASS(ZQT_Child_Counts_Graphic, ZQ_Root, k_child_counts_graphic_methods, {})

struct Resize_Case {
  const char *what;
  uint32_t old_leading, old_trailing, new_leading, new_trailing;
  bool offer_trailing_keep, offer_leading_keep;
  const char *trailing_keep_holds;  // "" empty; a name: a graphic already there
  std::vector<std::string> expected;  // "-" = nil slot
  std::vector<std::string> expected_freed;
  const char *expected_trailing_keep;  // "" = nil
  const char *expected_leading_keep;
};

std::string name_of(ZQ_Root *object) {
  // The cast is unchecked, which holds because the test puts only its own graphics and nil slots
  // in the array and keep slots.
  return object ? static_cast<ZQT_Child_Counts_Graphic *>(object)->name : std::string("-");
}

class Child_Counts_Test : public testing::TestWithParam<Resize_Case> {};

TEST_P(Child_Counts_Test, ResizesBothBlocks) {
  const Resize_Case &c = GetParam();
  std::vector<std::string> freed;
  auto make = [&](const std::string &name) {
    auto *g = static_cast<ZQT_Child_Counts_Graphic *>((new ZQT_Child_Counts_Graphic)->KOF_init());
    g->name = name;
    g->freed = &freed;
    return g;
  };
  KOF_Object_Array *array = (new KOF_Object_Array)->KOF_init();
  for (uint32_t i = 0; i < c.old_leading + c.old_trailing; ++i) {
    ZQT_Child_Counts_Graphic *g = make("g" + std::to_string(i));
    array->KOF_object_array_append_element(g);
    // Gives up the creation reference, leaving the array as the sole owner. Without this a graphic
    // dropped by the resize would survive and never reach the freed list.
    g->KOF_release();
  }
  // A graphic already in the slot keeps the reference from make, so the slot owns it and the test
  // releases it at the end.
  ZQ_Root *trailing_keep = *c.trailing_keep_holds ? make(c.trailing_keep_holds) : nullptr;
  ZQ_Root *leading_keep = nullptr;

  HK_fit_child_counts(array, c.old_leading, c.old_trailing, c.new_leading, c.new_trailing,
                      c.offer_trailing_keep ? &trailing_keep : nullptr,
                      c.offer_leading_keep ? &leading_keep : nullptr);

  std::vector<std::string> got;
  for (uint32_t i = 0; i < array->get_KOF_length(); ++i) got.push_back(name_of(array->elements[i]));
  EXPECT_EQ(got, c.expected) << c.what;
  EXPECT_EQ(freed, c.expected_freed) << c.what;
  EXPECT_EQ(trailing_keep ? name_of(trailing_keep) : "", c.expected_trailing_keep) << c.what;
  EXPECT_EQ(leading_keep ? name_of(leading_keep) : "", c.expected_leading_keep) << c.what;

  // Whatever stayed, in the array or a keep slot, is still alive and owned once.
  freed.clear();
  // The keep slots own what they hold, so they are released by hand before the array. A graphic
  // held twice, or freed early, would make the final count differ from held plus the filled slots.
  if (trailing_keep) trailing_keep->KOF_release();
  if (leading_keep) leading_keep->KOF_release();
  size_t held = 0;
  for (const std::string &n : got) held += n != "-";
  array->KOF_release();
  EXPECT_EQ(freed.size(), held + (trailing_keep ? 1 : 0) + (leading_keep ? 1 : 0)) << c.what;
}

// In (3,2) -> (1,0), g0 to g2 lead and g3, g4 trail. The trailing block goes first: it empties, so
// g3 is freed and g4 moves to its keep slot. The leading block then drops g2 and g1 from its end,
// and g0 stays. A block that only shrinks hands nothing over, and one that grows gains nil slots
// at its own end, before the trailing block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Child_Counts_Test,
    testing::Values(
        Resize_Case{"(3,2) -> (5,2)", 3, 2, 5, 2, true, true, "",
                    {"g0", "g1", "g2", "-", "-", "g3", "g4"}, {}, "", ""},
        Resize_Case{"(3,2) -> (1,0), empty keep slots", 3, 2, 1, 0, true, true, "",
                    {"g0"}, {"g3", "g2", "g1"}, "g4", ""},
        Resize_Case{"(2,0) -> (0,3), empty leading keep slot", 2, 0, 0, 3, true, true, "",
                    {"-", "-", "-"}, {"g0"}, "", "g1"},
        Resize_Case{"keep slot already full", 1, 2, 1, 0, true, true, "k",
                    {"g0"}, {"g2", "g1"}, "k", ""},
        Resize_Case{"no keep slots", 2, 1, 0, 0, false, false, "",
                    {}, {"g2", "g1", "g0"}, "", ""},
        Resize_Case{"both grow", 1, 1, 2, 3, true, true, "",
                    {"g0", "-", "g1", "-", "-"}, {}, "", ""},
        Resize_Case{"trailing shrinks, leading grows", 1, 3, 3, 1, true, true, "",
                    {"g0", "-", "-", "g1"}, {"g3", "g2"}, "", ""},
        Resize_Case{"equal counts", 2, 2, 2, 2, true, true, "",
                    {"g0", "g1", "g2", "g3"}, {}, "", ""}));

}  // namespace child_counts_test

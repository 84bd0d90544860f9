// The grouping kinds' container part: with its flag set an auto-resize
// goes to the graphics inside and the group takes the union of their
// rectangles; capturing a reference goes to them too; the flag is
// archived.
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

namespace group_container_test {

namespace {

// A public object with a fixed answer to every auto-resize.
class ZQT_Resize_Answer : public ZQ_Root, public KOT_Public_Resize_Handler {
  ZQ_DECLARE_CLASS(ZQT_Resize_Answer)
 public:
  uint32_t answer = 0;
  int asked = 0;
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) override {
    ++asked;
    return answer;
  }
};
ZQ_DEFINE_CLASS(ZQT_Resize_Answer, ZQ_Root, {}, {})

struct Grouped_Pair {
  Quiet_Log quiet;
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Group> group;
  KOT_Graphic_Master *children[2] = {};
  Grouped_Pair() {
    KOT_set_run_mode(1);
    group.reset(static_cast<HK_Group *>(HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer.get())));
    const KOT_Rectangle rects[2] = {{{10, 10}, {50, 40}}, {{60, 20}, {90, 80}}};
    for (int i = 0; i < 2; ++i) {
      KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
      g->source_part->HK_set_frame(rects[i]);
      g->draw_part->HK_pull_source_data();
      list()->HK_add_graphic(g);
      children[i] = g;
    }
    KOT_set_run_mode(0);
    static_cast<HK_Group_Source *>(group->source_part)->HK_update_geometry();
    group->draw_part->HK_pull_source_data();
  }
  HK_Graphic_List *list() const { return static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list(); }
  HK_Group_Container *container() const { return dynamic_cast<HK_Group_Container *>(group->container_part); }
  static KOT_Rectangle ref(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }
};

}  // namespace

TEST(GroupContainer, GroupsAreMadeWithItAndItStartsOff) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  EXPECT_EQ(p.container()->get_HK_does_auto_resize_graphics(), 0);
  EXPECT_TRUE(p.container()->KOF_responds_to_selector(ZQ_SEL("set_HK_does_auto_resize_graphics:")));
}

TEST(GroupContainer, WithTheFlagTheGraphicsResizeAndTheGroupTakesTheirUnion) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  p.container()->set_HK_does_auto_resize_graphics(1);
  const KOT_Rectangle page{{0, 0}, {200, 100}};
  const KOT_Rectangle group_reference_before = p.container()->get_KOT_auto_resize_reference_bounds();
  // Only the first graphic stretches with the page's width.
  p.children[0]->container_part->set_KOT_flexible_width(1);
  p.container()->KOT_capture_auto_resize_reference(page);
  const KOT_Rectangle captured = p.container()->get_KOT_auto_resize_reference_bounds();
  EXPECT_DOUBLE_EQ(captured.minimum.x, group_reference_before.minimum.x);
  EXPECT_DOUBLE_EQ(captured.maximum.x, group_reference_before.maximum.x);
  EXPECT_DOUBLE_EQ(p.children[0]->container_part->get_KOT_auto_resize_reference_bounds().maximum.x, 50);

  ASSERT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds(page, {{0, 0}, {400, 100}}), 1);
  const KOT_Rectangle first = Grouped_Pair::ref(p.children[0]);
  const KOT_Rectangle second = Grouped_Pair::ref(p.children[1]);
  EXPECT_DOUBLE_EQ(first.maximum.x, 250);
  EXPECT_DOUBLE_EQ(second.minimum.x, 60);
  EXPECT_DOUBLE_EQ(second.maximum.x, 90);
  const KOT_Rectangle group = Grouped_Pair::ref(p.group.get());
  EXPECT_DOUBLE_EQ(group.minimum.x, 10);
  EXPECT_DOUBLE_EQ(group.minimum.y, 10);
  EXPECT_DOUBLE_EQ(group.maximum.x, 250);
  EXPECT_DOUBLE_EQ(group.maximum.y, 80);
}

TEST(GroupContainer, AnEmptyGroupWithTheFlagAnswersNothingChanged) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  p.container()->set_HK_does_auto_resize_graphics(1);
  p.list()->HK_release_all_graphics();
  EXPECT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {10, 10}},
                                                                                    {{0, 0}, {20, 20}}),
            0);
}

TEST(GroupContainer, ThePublicObjectDecidesFirst) {
  const struct {
    uint32_t answer;
    uint8_t result;
  } cases[] = {{KOT_PUBLIC_RESIZE_REFUSED, 0}, {KOT_PUBLIC_RESIZE_HANDLED, 1}};
  for (const auto &c : cases) {
    Grouped_Pair p;
    ASSERT_NE(p.container(), nullptr);
    ASSERT_NE(p.group->script_part, nullptr);
    auto *object = static_cast<ZQT_Resize_Answer *>((new ZQT_Resize_Answer)->KOF_init());
    object->answer = c.answer;
    p.group->script_part->set_KOT_public_object(object);  // the script part owns it
    p.container()->set_HK_does_auto_resize_graphics(1);
    p.children[0]->container_part->set_KOT_flexible_width(1);
    p.container()->KOT_capture_auto_resize_reference({{0, 0}, {200, 100}});
    EXPECT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {200, 100}},
                                                                                      {{0, 0}, {400, 100}}),
              c.result);
    EXPECT_EQ(object->asked, 1);
    // Neither answer lets the graphics move.
    EXPECT_DOUBLE_EQ(Grouped_Pair::ref(p.children[0]).maximum.x, 50);
  }
}

}  // namespace group_container_test

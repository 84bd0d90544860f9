// The group over rectangles in a layer: scaling to a new frame (and from a
// flat one), the union reference, the topmost child winning the hit, a
// rectangle that meets the group but no child, emphasis to the first child
// or to all, the title label on the top edge, the navigator walk, the end
// of a change with flag 0, and decoding (owning graph and list indices).
#include "engine/kinds/hk_cell_grid.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace group_kind_test {

// Builds a group of rectangles inside a layer and checks it through the group's source, draw and
// edit parts. The Group_Scene constructor gives each child its frame, adds it to the group's list,
// and only then lets the group work out its geometry from that list. Tests change the group
// through one part and read the effect from the bounds parts, the children's edit parts or the
// active child index. That state carries over between calls, so the order of calls inside a test
// matters.
struct Group_Scene {
  Quiet_Log quiet;
  // Members are destroyed in reverse order, so the group's reference is dropped before the
  // layer's.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Group> group;
  // children[i] is the graphic made from rects[i]; the tests rely on this matching the list order.
  std::vector<KOT_Graphic_Master *> children;
  explicit Group_Scene(std::vector<KOT_Rectangle> rects) {
    // Run mode 1 covers only the making of graphics. It goes back to 0 before the group's geometry
    // is updated, and tests that make further graphics bracket the call in the same way.
    KOT_set_run_mode(1);
    group.reset(static_cast<HK_Group *>(HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer.get())));
    for (const KOT_Rectangle &r : rects) {
      KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
      static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->fill_mode = HK_FILL_WINDING;
      // The source part takes the frame first and the draw part then pulls it, so the child is
      // complete before it enters the list.
      g->source_part->HK_set_frame(r);
      g->draw_part->HK_pull_source_data();
      list()->HK_add_graphic(g);
      children.push_back(g);
    }
    KOT_set_run_mode(0);
    // This waits until all children are listed, since the group's rectangle is the union of
    // theirs.
    source()->HK_update_geometry();
    group->draw_part->HK_pull_source_data();
  }
  // These accessors cast without a check; MadeFromItsRecord confirms the source and edit types
  // with dynamic_cast.
  HK_Group_Source *source() const { return static_cast<HK_Group_Source *>(group->source_part); }
  HK_Group_Draw *draw() const { return static_cast<HK_Group_Draw *>(group->draw_part); }
  HK_Group_Edit *edit() const { return static_cast<HK_Group_Edit *>(group->edit_part); }
  HK_Graphic_List *list() const { return source()->get_HK_graphic_list(); }
  // Returns a copy, so a rectangle read earlier does not follow later changes.
  static KOT_Rectangle ref(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }
};

}  // namespace group_kind_test

using namespace group_kind_test;

TEST(GroupKind, MadeFromItsRecord) {
  // A list of a single rectangle names its vector type, because the nested braces alone leave room
  // for another reading.
  Group_Scene s(std::vector<KOT_Rectangle>{{{0, 0}, {10, 10}}});
  EXPECT_EQ(s.group->get_HK_container_kind(), uint32_t(HK_CONTAINER_GROUP));
  ASSERT_NE(dynamic_cast<HK_Group_Source *>(s.group->source_part), nullptr);
  ASSERT_NE(dynamic_cast<HK_Group_Edit *>(s.group->edit_part), nullptr);
  EXPECT_NE(dynamic_cast<HK_Cell_Grid *>(s.source()->get_HK_layout_cells()), nullptr);
  // The free function must reach the same cells object through the source part, not an equal one.
  EXPECT_EQ(HK_layout_cells_of(s.group->source_part), s.source()->get_HK_layout_cells());
  EXPECT_EQ(s.draw()->attributes->get_HK_stroke_mode(), 0u);
  EXPECT_EQ(s.edit()->get_KOT_has_navigator_toggle(), 1);
  EXPECT_TRUE(HK_Group_Edit::KOF_class_record()->KOF_responds_to_selector(ZQ_SEL("HK_kind_descriptor")));
  EXPECT_TRUE(s.edit()->KOF_responds_to_selector(ZQ_SEL("HK_next_child_edit_part")));
}

TEST(GroupKind, SetFrameScalesTheChildren) {
  Group_Scene s({{{0, 0}, {40, 20}}, {{50, 30}, {100, 50}}});
  ASSERT_DOUBLE_EQ(Group_Scene::ref(s.group.get()).maximum.x, 100);
  ASSERT_DOUBLE_EQ(Group_Scene::ref(s.group.get()).maximum.y, 50);
  // The union is 100 by 50, so the new frame doubles x and leaves y alone: 40 becomes 80, the
  // range 50 to 100 becomes 100 to 200, and 30 to 50 stays.
  s.source()->HK_set_frame({{0, 0}, {200, 50}});
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.children[0]).maximum.x, 80);
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.children[1]).minimum.x, 100);
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.children[1]).maximum.x, 200);
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.children[1]).minimum.y, 30);
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.children[1]).maximum.y, 50);
  EXPECT_DOUBLE_EQ(Group_Scene::ref(s.group.get()).maximum.x, 200);

  // A flat group maps every child's x range onto the new minimum x.
  Group_Scene flat({{{5, 0}, {5, 10}}, {{5, 10}, {5, 20}}});
  // The union has no width to divide by. Its y range, 0 to 20, is the same before and after, which
  // leaves x as the only change.
  flat.source()->HK_set_frame({{30, 0}, {60, 20}});
  for (KOT_Graphic_Master *g : flat.children) {
    EXPECT_DOUBLE_EQ(Group_Scene::ref(g).minimum.x, 30);
    EXPECT_DOUBLE_EQ(Group_Scene::ref(g).maximum.x, 30);
  }
}

TEST(GroupKind, TheLastDrawnChildWinsTheHit) {
  // The first two rectangles overlap from 20 to 40, so (30, 30) lies on both and index 1 must win.
  // The third stretches the union to 110, which puts (80, 80) inside the group but on no child.
  Group_Scene s({{{0, 0}, {40, 40}}, {{20, 20}, {60, 60}}, {{100, 100}, {110, 110}}});
  EXPECT_EQ(s.edit()->HK_hit_test_point({{30, 30}, {30, 30}}, nullptr), 1);
  EXPECT_EQ(s.edit()->get_HK_active_child_index(), 1);
  EXPECT_EQ(s.edit()->get_KOT_was_hit(), 1);
  EXPECT_EQ(s.edit()->HK_hit_test_point({{5, 5}, {5, 5}}, nullptr), 1);
  EXPECT_EQ(s.edit()->get_HK_active_child_index(), 0);
  // Saving copies the active index, here 0 from the hit at (5, 5).
  s.edit()->KOT_save_hit_results();
  EXPECT_EQ(s.edit()->get_HK_saved_child_index(), 0);
  // Inside the group's rectangle but on no child: no hit, flag cleared.
  EXPECT_EQ(s.edit()->HK_hit_test_point({{80, 80}, {80, 80}}, nullptr), 0);
  EXPECT_EQ(s.edit()->get_KOT_was_hit(), 0);
  // A miss must also overwrite the 0 left by the previous hit; -1 stands for no child.
  EXPECT_EQ(s.edit()->get_HK_active_child_index(), -1);
  // A group that does not draw is never hit.
  s.draw()->does_draw = 0;
  // The same point hit child 1 above, so only does_draw can explain the refusal.
  EXPECT_EQ(s.edit()->HK_hit_test_point({{30, 30}, {30, 30}}, nullptr), 0);
}

// A child edit part that takes every hit test handed to it.
class Always_Hit_Edit : public HK_Rectangle_Edit {
 public:
  // It never looks at the context, so a 0 from the group can only come from the group's own
  // pre-check.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *) override { return 1; }
};

// The pre-check widens the group's view rectangle by the tolerance in view
// units, also when the group draws through a data mapping whose units are
// far from the view's: a click just beside its edge still reaches the child.
TEST(GroupKind, PrecheckToleranceIsInViewUnits) {
  Group_Scene s(std::vector<KOT_Rectangle>{{{0, 0}, {40, 40}}});
  auto *edit = new Always_Hit_Edit;
  edit->KOT_init_with_master(s.children[0]);
  // The old part is released only after the child points to its replacement.
  KOT_Graphic_Edit *old = s.children[0]->edit_part;
  s.children[0]->edit_part = edit;
  ZQ_RELEASE(old);
  auto *page = static_cast<HK_Page_Point_Mapping *>(zqt_page_mapping());
  ZQ_Ref<HK_Linear_Mapping> data(static_cast<HK_Linear_Mapping *>((new HK_Linear_Mapping)->KOF_init()));
  data->set_HK_device_mapping(page);
  data->set_HK_page_point_mapping(page);
  // One data unit is 100 view units here, so a tolerance applied in the wrong units would be off
  // by a factor of 100. The maps are updated after both rectangles are set.
  data->HK_set_data_rect({{0, 0}, {1, 1}});
  data->HK_set_view_rect({{0, 0}, {100, 100}});
  data->HK_update_maps();
  s.draw()->coordinate_mapping = data.get();
  // The first click lies 1.5 past the edge and the second 4.5 past it, both at mid height. The
  // test therefore only requires a tolerance that admits 1.5 and refuses 4.5.
  const double beside = s.group->bounds_part->bounds.graphic.maximum.x + 1.5;
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{beside, 20});
  EXPECT_EQ(s.edit()->KOT_hit_test(h.get()), 1);
  EXPECT_EQ(s.edit()->get_HK_active_child_index(), 0);
  // Past the tolerance the pre-check still refuses.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{beside + 3, 20});
  EXPECT_EQ(s.edit()->KOT_hit_test(h.get()), 0);
}

TEST(GroupKind, EmphasisGoesToTheFirstChildOrToAll) {
  Group_Scene s({{{0, 0}, {10, 10}}, {{20, 0}, {30, 10}}});
  // Reads the mode from the child's own edit part, to show what actually reached it.
  auto mode_of = [&](int i) { return static_cast<HK_Graphic_Edit *>(s.children[i]->edit_part)->get_HK_emphasis_mode(); };
  EXPECT_EQ(s.edit()->HK_set_emphasis(5), 1);
  EXPECT_EQ(mode_of(0), 5u);
  EXPECT_EQ(mode_of(1), 0u);
  // Child 0 still has mode 5, so now both children hold a mode, and sending 2 to the group must
  // bring both back to 0.
  static_cast<HK_Graphic_Edit *>(s.children[1]->edit_part)->HK_set_emphasis(6);
  EXPECT_EQ(s.edit()->HK_set_emphasis(2), 1);
  EXPECT_EQ(mode_of(0), 0u);
  EXPECT_EQ(mode_of(1), 0u);
  // Modes 0 and 9 return 0, where 5 and 2 returned 1.
  EXPECT_EQ(s.edit()->HK_set_emphasis(0), 0);
  EXPECT_EQ(s.edit()->HK_set_emphasis(9), 0);
}

TEST(GroupKind, TitleLabelStandsOnTheTopEdge) {
  Group_Scene s(std::vector<KOT_Rectangle>{{{0, 0}, {100, 40}}});
  KOT_set_run_mode(1);
  // A plain rectangle serves as the label. It is not added to the group's list; the draw part
  // knows it only through set_HK_title_label.
  KOT_Graphic_Master *label = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
  KOT_set_run_mode(0);
  label->source_part->HK_set_frame({{0, 0}, {20, 10}});
  label->draw_part->HK_pull_source_data();
  s.draw()->set_HK_title_label(label);
  // This call places the label, so its rectangle is read afterwards. The label keeps its width of
  // 20 and is centred over the child.
  s.draw()->HK_update_view_frame();
  const KOT_Rectangle l = Group_Scene::ref(label);
  const KOT_Rectangle g = s.group->bounds_part->bounds.graphic;
  EXPECT_DOUBLE_EQ(l.maximum.x - l.minimum.x, 20);
  EXPECT_NEAR((l.minimum.x + l.maximum.x) / 2, (s.children[0]->bounds_part->bounds.graphic.minimum.x +
                                                s.children[0]->bounds_part->bounds.graphic.maximum.x) / 2, 1e-9);
  EXPECT_DOUBLE_EQ(l.minimum.y, s.children[0]->bounds_part->bounds.graphic.maximum.y);
  // The group's own bounds must grow to take in the label above the child.
  EXPECT_GE(g.maximum.y, l.maximum.y);
  EXPECT_GE(s.group->bounds_part->bounds.frame.maximum.y, l.maximum.y);
  // The navigator walk: the child, then the label, then nothing.
  EXPECT_EQ(s.edit()->HK_next_child_edit_part(), s.children[0]->edit_part);
  EXPECT_EQ(s.edit()->HK_next_child_edit_part(), label->edit_part);
  EXPECT_EQ(s.edit()->HK_next_child_edit_part(), nullptr);
  // The null ends one round and the next call starts again at the first child, so a loop has to
  // stop at the null.
  EXPECT_EQ(s.edit()->HK_next_child_edit_part(), s.children[0]->edit_part);
  // The walk stands after the child, where the label would come next; with the toggle at 1 it
  // yields nothing.
  s.edit()->set_KOT_navigator_toggle_state(1);
  EXPECT_EQ(s.edit()->HK_next_child_edit_part(), nullptr);
}

TEST(GroupKind, EndOfChangeWithFlagZeroChangesNothing) {
  Group_Scene s(std::vector<KOT_Rectangle>{{{0, 0}, {10, 10}}});
  // Both caches are marked valid by hand, so any invalidation by the call would show.
  s.children[0]->bounds_part->image_cache_state = KOT_IMAGE_CACHE_VALID;
  s.group->bounds_part->image_cache_state = KOT_IMAGE_CACHE_VALID;
  s.edit()->HK_end_change(0);
  EXPECT_EQ(s.children[0]->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
  EXPECT_EQ(s.group->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
}

TEST(GroupKind, DecodedChildrenBelongToTheGroupInListOrder) {
  // The left edges 0, 20 and 40 equal 20 times the index, which lets the decoded order be checked
  // from positions.
  Group_Scene s({{{0, 0}, {10, 10}}, {{20, 0}, {30, 10}}, {{40, 0}, {50, 10}}});
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  w->KOT_encode_root_object(s.group.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, w->get_KOT_encoding()));
  auto *group = dynamic_cast<HK_Group *>(back.get());
  ASSERT_NE(group, nullptr);
  HK_Graphic_List *list = HK_graphic_list_of(group->source_part);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->get_HK_graphic_count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_Graphic_Master *child = list->HK_graphic_at_index(i);
    // The owner must be the decoded group, not the one that was encoded. The source and draw parts
    // each carry a list index, and both must match.
    EXPECT_EQ(child->get_KOT_owning_graph(), group);
    EXPECT_EQ(child->source_part->get_KOT_list_index(), i);
    EXPECT_EQ(child->draw_part->get_KOT_list_index(), i);
    EXPECT_DOUBLE_EQ(child->bounds_part->bounds.reference.minimum.x, 20.0 * i);
  }
  auto *grid = dynamic_cast<HK_Cell_Grid *>(static_cast<HK_Group_Source *>(group->source_part)->get_HK_layout_cells());
  ASSERT_NE(grid, nullptr);
  // The grid must refer to the very list the source part holds, not to a second decoded copy.
  EXPECT_EQ(grid->get_HK_graphic_list(), list);
}

// A member made under the group itself (the swatches of a colour table
// book are) draws in the group's coordinates: the group's subcoordinate
// index and mapping, with no report that the group offers none. Another
// index is the owner layer's.
TEST(GroupKind, AMemberMadeUnderTheGroupDrawsInTheGroupsCoordinates) {
  Group_Scene s(std::vector<KOT_Rectangle>{{{0, 0}, {10, 10}}});
  ZQ_Ref<HK_Coordinate_Mapping> mapping((new HK_Coordinate_Mapping)->KOF_init());
  // The index and mapping are set before the member is made, because it has them as soon as it is
  // created.
  s.draw()->set_HK_subcoordinate_index(3);
  s.draw()->set_HK_coordinate_mapping(mapping.get());
  Console_Reports reports;
  KOT_set_run_mode(1);
  KOT_Graphic_Master *member = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(s.group.get());
  KOT_set_run_mode(0);
  ASSERT_NE(member, nullptr);
  auto *member_draw = static_cast<HK_Graphic_Draw *>(member->draw_part);
  EXPECT_EQ(member_draw->get_HK_subcoordinate_index(), 3);
  EXPECT_EQ(member_draw->get_HK_coordinate_mapping(), mapping.get());
  EXPECT_EQ(reports.count(), 0u);
  // The group's own index gives its mapping; another is the layer's.
  EXPECT_EQ(s.draw()->HK_subcoordinate_at_index(3), mapping.get());
  auto *layer_offer = dynamic_cast<HK_Subcoordinate_Interface *>(s.layer->draw_part);
  ASSERT_NE(layer_offer, nullptr);
  EXPECT_EQ(s.draw()->HK_subcoordinate_at_index(0), layer_offer->HK_subcoordinate_at_index(0));
  // The member was never added to the group's list and no ZQ_Ref holds it, so the test releases it
  // itself.
  member->KOF_release();
}

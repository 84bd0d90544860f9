// The geometry panel of the group and layer inspectors over a list of
// rectangles: the ordering label, typed bounds and sizes (and their
// refusals), rotation by field and by dial, drawing order that skips
// restricted graphics, and what an arranger that fixes every graphic
// leaves enabled.
#include "editors/framework/hke_geometry_surrogate.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/tests/hke_attribute_scene.h"
#include "engine/kinds/hk_graphic_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_arranger.h"

#include <gtest/gtest.h>

#include <cmath>

// An edit part that asks for square sizes.
class HKET_Square_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKET_Square_Edit)
 public:
  // The refusal test hangs this part on the object it attaches, which puts the panel in square
  // mode: one typed side then stands for both.
  uint32_t get_KOT_aspect_mode() { return 1; }
};
// The table lists the method under its selector name for the class record, so the name string and
// the member pointer have to be kept in step.
const ZQ_Method_Entry k_hket_square_edit_methods[] = {
    ZQ_METHOD("get_KOT_aspect_mode", &HKET_Square_Edit::get_KOT_aspect_mode),
};
ZQ_DEFINE_CLASS(HKET_Square_Edit, KOT_Graphic_Edit, k_hket_square_edit_methods, {})

namespace geometry_surrogate_test {

using namespace hke_attribute_scene;

// Builds the layer, the list, the host editor and the panel with its controls, but leaves the
// panel unattached. A test can therefore still wire more buttons, add graphics or change the
// object before it calls attach. The scene's references own the controls; the panel is handed the
// bare pointers.
struct Surrogate_Scene : Attribute_Page {
  ZQ_Ref<HKE_Graphic_Editor> host;
  ZQ_Ref<HK_Graphic_List> list{(new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(8, 0)};
  ZQ_Ref<HKE_Graphic_Geometry_Editor_Surrogate> panel;
  ZQ_Ref<KOI_Text_Field> fields[6] = {ZQ_Ref<KOI_Text_Field>(new_number_field()), ZQ_Ref<KOI_Text_Field>(new_number_field()),
                                      ZQ_Ref<KOI_Text_Field>(new_number_field()), ZQ_Ref<KOI_Text_Field>(new_number_field()),
                                      ZQ_Ref<KOI_Text_Field>(new_number_field()), ZQ_Ref<KOI_Text_Field>(new_number_field())};
  ZQ_Ref<KOI_Text_Field> ordering_label{new_text_field()};
  ZQ_Ref<KOI_Text_Field> rotation_field{new_number_field()};
  ZQ_Ref<HK_Stepper_Behavior> rotation_stepper{new_stepper()};
  ZQ_Ref<HK_Dial_Behavior> dial{new_dial()};
  ZQ_Ref<HK_Button_Behavior> back_button{new_button()};

  // `count` rectangles in the layer; the list takes those from `first` on.
  explicit Surrogate_Scene(uint32_t count = 3, uint32_t first = 0, uint32_t attachment_kind = 4, uint32_t scope = 2) {
    // Each graphic is 30 wide and 20 high, 50 apart. With three of them the x ranges are 10 to 40,
    // 60 to 90 and 110 to 140, so together they span 10 to 140 by 10 to 30. The tests' expected
    // 130 and 20 come from this.
    for (uint32_t i = 0; i < count; ++i) add(10 + 50 * i, 10, 40 + 50 * i, 30);
    // With `first` above 0 the layer holds graphics that the list lacks, so a list index and a
    // layer index differ: for 4 and 1, list index 0 is graphics[1].
    for (uint32_t i = first; i < count; ++i) list->HK_add_graphic(graphics[i]);
    host.reset(static_cast<HKE_Graphic_Editor *>(
        (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    host->set_KOT_attachment_kind(attachment_kind);
    host->set_HKE_edit_scope(scope);
    host->set_HKE_selection_list(list.get());
    host->page_layer = page.get();
    // The panel is initialised with the host, so the host has to exist by now; its scope, list and
    // page are set beforehand too.
    panel.reset(static_cast<HKE_Graphic_Geometry_Editor_Surrogate *>(
        (new HKE_Graphic_Geometry_Editor_Surrogate)->HKE_init_with_editor_index(host.get(), 0)));
    panel->minimum_x_text_field = fields[0].get();
    panel->minimum_y_text_field = fields[1].get();
    panel->maximum_x_text_field = fields[2].get();
    panel->maximum_y_text_field = fields[3].get();
    panel->width_text_field = fields[4].get();
    panel->height_text_field = fields[5].get();
    panel->layer_ordering_label = ordering_label.get();
    panel->rotation_angle_text_field = rotation_field.get();
    panel->rotation_angle_stepper = rotation_stepper.get();
    panel->rotation_angle_dial = dial.get();
    panel->order_back_button = back_button.get();
  }
  // Attaching is followed by a refresh, which fills the fields from the graphics. The object stays
  // null for tests that work on the layer's own graphics.
  void attach(KOT_Graphic_Master *object = nullptr) {
    panel->HKE_attach_to_object_owner_graphic_list_editor(object, layer.get(), list.get(), host.get());
    panel->KOT_update_controls();
  }
  double field(uint32_t i) { return fields[i]->KOI_double_value(); }
  static KOT_Point centre(KOT_Rectangle r) { return {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2}; }
  // The box kept in the bounds part, which grows when a graphic is turned. The rotation tests
  // measure this one, while the others compare frame_of.
  static KOT_Rectangle graphic_rect(KOT_Graphic_Master *g) { return g->bounds_part->bounds.graphic; }
};

}  // namespace geometry_surrogate_test

using namespace geometry_surrogate_test;

TEST(GeometryPanel, ATypedMinimumXGivesEveryGraphicTheSameFrame) {
  Surrogate_Scene s;
  s.attach();
  EXPECT_EQ(text_of(s.ordering_label.get()), "Ordering 3 of 3 Graphics");
  // The fields show the extent of the whole selection: minimum 10 from the first graphic, maximum
  // 140 from the third, width 130.
  EXPECT_DOUBLE_EQ(s.field(0), 10);
  EXPECT_DOUBLE_EQ(s.field(2), 140);
  EXPECT_DOUBLE_EQ(s.field(4), 130);
  type_into(s.fields[0].get(), "5");
  // The test calls the action itself with the field as sender, after putting the text in.
  s.panel->HKE_panel_minimum_changed(s.fields[0].get());
  for (KOT_Graphic_Master *g : s.graphics) {
    const KOT_Rectangle r = Attribute_Page::frame_of(g);
    // The typed edge replaces one side of the common extent, and each graphic then takes that
    // whole extent. The third graphic goes from 110 to 140 to 5 to 140; it is not shifted by 5.
    EXPECT_DOUBLE_EQ(r.minimum.x, 5);
    EXPECT_DOUBLE_EQ(r.minimum.y, 10);
    EXPECT_DOUBLE_EQ(r.maximum.x, 140);
    EXPECT_DOUBLE_EQ(r.maximum.y, 30);
    // One entry per graphic under the selection's label, one for the layer.
    EXPECT_EQ(Attribute_Page::history_count(g), 1u);
  }
  // Three graphics changed, yet the layer holds a single step for the action.
  EXPECT_EQ(s.layer_edit()->KOT_history_step_count(), 1u);
  EXPECT_TRUE(s.panel->get_HKE_panel_history_recorded());
  EXPECT_DOUBLE_EQ(s.field(0), 5);
}

TEST(GeometryPanel, OrderBackRunsLastToFirstAndSkipsRestrictedGraphics) {
  Surrogate_Scene s(4, 1);
  s.attach();
  // Flags are indexed by list position, and 0 marks a restricted graphic. The list starts at
  // graphics[1], so element 1 is graphics[2].
  s.panel->get_HKE_restriction_flags()->elements[1] = 0;  // the second graphic of the list
  s.panel->HKE_panel_order_pressed(s.back_button.get());
  HK_Graphic_List *order = HK_graphic_list_of(s.layer->draw_part);
  ASSERT_EQ(order->get_HK_graphic_count(), 4u);
  // Worked through by index: the layer starts as 0 1 2 3. Sending 3 to the back gives 3 0 1 2,
  // then 2 is skipped, then sending 1 gives 1 3 0 2. Running first to last would end as 3 1 0 2,
  // so the result also proves the direction.
  const std::vector<KOT_Graphic_Master *> expected = {s.graphics[1], s.graphics[3], s.graphics[0], s.graphics[2]};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(order->HK_graphic_at_index(i), expected[i]) << i;
  // In group scope the order buttons do nothing.
  Surrogate_Scene g(4, 1, 2, HKE_EDIT_SCOPE_GROUP);
  g.attach();
  g.panel->HKE_panel_order_pressed(g.back_button.get());
  // graphics[0] is not in the list, so finding it still at the back shows that nothing was moved
  // behind it.
  EXPECT_EQ(HK_graphic_list_of(g.layer->draw_part)->HK_graphic_at_index(0), g.graphics[0]);
}

TEST(GeometryPanel, ATypedRotationTurnsEachGraphicAboutItsOwnCentre) {
  Surrogate_Scene s;
  s.attach();
  std::vector<KOT_Rectangle> before;
  // The boxes are copied before the turn because the action changes them in place.
  for (KOT_Graphic_Master *g : s.graphics) before.push_back(Surrogate_Scene::graphic_rect(g));
  type_into(s.rotation_field.get(), "0.5");
  s.panel->HKE_panel_rotation_changed(s.rotation_field.get());
  for (size_t i = 0; i < s.graphics.size(); ++i) {
    const KOT_Rectangle after = Surrogate_Scene::graphic_rect(s.graphics[i]);
    // The centres lie at x 25, 75 and 125. A turn about the selection's common centre at 75 would
    // move the outer two, so unmoved centres show that each one turned about its own.
    EXPECT_NEAR(Surrogate_Scene::centre(after).x, Surrogate_Scene::centre(before[i]).x, 1e-6) << i;
    EXPECT_NEAR(Surrogate_Scene::centre(after).y, Surrogate_Scene::centre(before[i]).y, 1e-6) << i;
    // A 30 x 20 rectangle turned by 0.5 radians needs a wider box.
    EXPECT_GT(after.maximum.x - after.minimum.x, before[i].maximum.x - before[i].minimum.x + 1) << i;
  }
  // The field keeps the typed angle until the next refresh, which sets it and the stepper to 0.
  // The value is an amount to turn by, not the angle the graphics have reached.
  EXPECT_DOUBLE_EQ(s.rotation_field->KOI_double_value(), 0.5);
  s.panel->KOT_update_controls();
  EXPECT_DOUBLE_EQ(s.rotation_field->KOI_double_value(), 0);
  EXPECT_DOUBLE_EQ(s.rotation_stepper->get_HK_control_value(), 0);
  // Typed again after the refresh, the same value turns them once more.
  const double width = Surrogate_Scene::graphic_rect(s.graphics[0]).maximum.x - Surrogate_Scene::graphic_rect(s.graphics[0]).minimum.x;
  type_into(s.rotation_field.get(), "0.5");
  s.panel->HKE_panel_rotation_changed(s.rotation_field.get());
  // Turning to 1 radian in all changes the box width again, from about 35.9 to about 33.0. Had the
  // repeated 0.5 been dropped as no change, the width would have stayed equal.
  EXPECT_NE(Surrogate_Scene::graphic_rect(s.graphics[0]).maximum.x - Surrogate_Scene::graphic_rect(s.graphics[0]).minimum.x,
            width);
}

TEST(GeometryPanel, ADialDragRecordsOnceAndHidesTheSelectionUntilRelease) {
  Surrogate_Scene s;
  s.attach();
  // One drag as the panel receives it: three events during which the selection stays hidden, then
  // a last one of kind 6 that shows it again and ends the drag.
  const struct {
    uint32_t kind;
    double angle;
    uint8_t shows;
  } events[] = {{1, 0.1, 0}, {3, 0.2, 0}, {3, 0.3, 0}, {6, 0.4, 1}};
  for (const auto &e : events) {
    // Kind and angle are stored on the dial before the action runs, since the dial is the only
    // argument the action gets.
    s.dial->set_HK_event_kind(e.kind);
    s.dial->set_HK_stored_angle(e.angle);
    s.panel->HKE_panel_rotation_changed(s.dial.get());
    for (KOT_Graphic_Master *g : s.graphics) EXPECT_EQ(g->edit_part->get_KOT_does_show_selection(), e.shows) << e.kind;
    // The stepper follows the dial at each event, not just at the end.
    EXPECT_DOUBLE_EQ(s.rotation_stepper->get_HK_control_value(), e.angle);
  }
  EXPECT_FALSE(s.panel->get_HKE_rotation_in_progress());
  // Four events leave one entry per graphic and one step on the layer, so a single undo step
  // stands for the whole drag.
  for (KOT_Graphic_Master *g : s.graphics) EXPECT_EQ(Attribute_Page::history_count(g), 1u);
  EXPECT_EQ(s.layer_edit()->KOT_history_step_count(), 1u);
}

TEST(GeometryPanel, RefusedSizesLeaveTheGraphicsAndRefreshTheFields) {
  Surrogate_Scene s(3, 0, 2);
  ZQ_Ref<KOT_Graphic_Master> object{(new KOT_Graphic_Master)->KOF_init()};
  object->edit_part = static_cast<HKET_Square_Edit *>((new HKET_Square_Edit)->KOT_init_with_master(object.get()));
  s.attach(object.get());
  const KOT_Rectangle before = Attribute_Page::frame_of(s.graphics[1]);
  // Square mode: a zero width is refused, whatever the height.
  type_into(s.fields[4].get(), "0");
  type_into(s.fields[5].get(), "5");
  // The sender decides which side counts. The width field sends 0, so the square would have side 0
  // although the height reads 5.
  s.panel->HKE_panel_size_changed(s.fields[4].get());
  EXPECT_DOUBLE_EQ(Attribute_Page::frame_of(s.graphics[1]).maximum.x, before.maximum.x);
  // The refusal writes the real extent back over the typed text: 140 - 10 = 130 and 30 - 10 = 20.
  // No message comes with it.
  EXPECT_DOUBLE_EQ(s.field(4), 130);
  EXPECT_DOUBLE_EQ(s.field(5), 20);
  EXPECT_TRUE(s.companion->messages.empty());
  // Both zero: the size is refused with its message at the field.
  type_into(s.fields[4].get(), "0");
  type_into(s.fields[5].get(), "0");
  s.panel->HKE_panel_size_changed(s.fields[5].get());
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "Size must not be zero.\n");
  EXPECT_EQ(s.companion->places[0], s.fields[5].get());
  EXPECT_DOUBLE_EQ(Attribute_Page::frame_of(s.graphics[1]).maximum.y, before.maximum.y);
  // A square size of 8 from the width.
  s.panel->KOT_update_controls();
  // The refresh has put the real size in both fields, so 8 is typed beside a height of 20. The 8
  // by 8 result shows that the height came from the sender and not from its own field.
  type_into(s.fields[4].get(), "8");
  s.panel->HKE_panel_size_changed(s.fields[4].get());
  const KOT_Rectangle sized = Attribute_Page::frame_of(s.graphics[1]);
  EXPECT_DOUBLE_EQ(sized.maximum.x - sized.minimum.x, 8);
  EXPECT_DOUBLE_EQ(sized.maximum.y - sized.minimum.y, 8);
}

TEST(GeometryPanel, AnArrangerThatFixesEveryGraphicDisablesTheFields) {
  Surrogate_Scene s(3, 0, 2);
  // This graphic is on the page but not in the list, so it serves as the attached object while the
  // three listed graphics are the ones arranged.
  KOT_Graphic_Master *object = s.add(200, 200, 220, 220);
  ZQ_Ref<KOT_Arranger> arranger{(new KOT_Arranger)->KOF_init()};
  // The arranger is in place before attach, so the counts and enabled states that follow already
  // take it into account.
  object->source_part->arranger = arranger.get();
  s.attach(object);
  EXPECT_EQ(s.panel->get_HKE_unrestricted_count(), 0);
  EXPECT_EQ(text_of(s.ordering_label.get()), "No Unrestricted Graphics");
  for (auto &field : s.fields) EXPECT_EQ(field->get_KOI_is_enabled(), 0);
  EXPECT_EQ(s.rotation_field->get_KOI_is_enabled(), 0);
  type_into(s.fields[0].get(), "1");
  const KOT_Rectangle before = Attribute_Page::frame_of(s.graphics[0]);
  // Calling the action directly bypasses the disabled field, so the action itself has to leave
  // restricted graphics alone.
  s.panel->HKE_panel_minimum_changed(s.fields[0].get());
  EXPECT_DOUBLE_EQ(Attribute_Page::frame_of(s.graphics[0]).minimum.x, before.minimum.x);
  // The arranger is declared after the scene and is therefore released first. Clearing the pointer
  // keeps the graphic from still referring to it while the scene is torn down.
  object->source_part->arranger = nullptr;
}

TEST(GeometryPanel, BottomEdgesSortHigherFirst) {
  Surrogate_Scene s(0);
  KOT_Graphic_Master *low = s.add(0, 5, 10, 10);
  KOT_Graphic_Master *high = s.add(0, 50, 10, 60);
  KOT_Graphic_Master *middle = s.add(0, 20, 10, 30);
  const struct {
    KOT_Graphic_Master *a, *b;
    int32_t answer;
  } cases[] = {{high, low, 2}, {low, high, 3}, {low, low, 1}, {low, nullptr, 0}};
  // The comparison takes pointers to the graphic pointers, as an array sort would pass them. It
  // answers 2 when the first edge is higher, 3 when it is lower, 1 when they are equal and 0 when
  // a graphic is null.
  for (const auto &c : cases) EXPECT_EQ(HKE_compare_bottom_edges(&c.a, &c.b), c.answer);
  // The starting order is neither the sorted one nor its reverse, so neither leaving the list
  // alone nor merely reversing it would pass.
  for (KOT_Graphic_Master *g : {low, high, middle}) s.list->HK_add_graphic(g);
  s.attach();
  // No list is passed, and the order of the attached list is what changes.
  s.panel->HKE_sort_graphics_in_by(nullptr, 1);
  EXPECT_EQ(s.list->HK_graphic_at_index(0), high);
  EXPECT_EQ(s.list->HK_graphic_at_index(1), middle);
  EXPECT_EQ(s.list->HK_graphic_at_index(2), low);
}

TEST(GeometryPanel, LockAndLinkReachEveryUnrestrictedGraphic) {
  Surrogate_Scene s;
  ZQ_Ref<HK_Button_Behavior> lock{new_button()};
  ZQ_Ref<HK_Button_Behavior> link{new_button()};
  s.panel->lock_button = lock.get();
  s.panel->draw_link_button = link.get();
  s.attach();
  s.panel->get_HKE_restriction_flags()->elements[2] = 0;
  s.graphics[0]->edit_part->set_KOT_is_selected(1);
  lock->set_HK_stored_state(1);
  // Lock, link and ordering share one action, which tells them apart by the sender. The new value
  // is read from the button's stored state, so that is set first.
  s.panel->HKE_panel_order_pressed(lock.get());
  link->set_HK_stored_state(1);
  s.panel->HKE_panel_order_pressed(link.get());
  // The third graphic is restricted and keeps both settings at 0.
  const uint8_t changed[] = {1, 1, 0};
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_Graphic_Edit *edit = s.graphics[i]->edit_part;
    EXPECT_EQ(edit->get_KOT_is_locked(), changed[i]) << i;
    EXPECT_EQ(edit->get_KOT_does_draw_link(), changed[i]) << i;
  }
  // Locking a selected graphic deselects it.
  EXPECT_EQ(s.graphics[0]->edit_part->get_KOT_is_selected(), 0);
  // Unlocking leaves the selection alone.
  lock->set_HK_stored_state(0);
  s.panel->HKE_panel_order_pressed(lock.get());
  EXPECT_EQ(s.graphics[1]->edit_part->get_KOT_is_locked(), 0);
}

TEST(GeometryPanel, AFlipKeepsFramesAndRecordsOnlyUnrestrictedGraphics) {
  Surrogate_Scene s;
  ZQ_Ref<HK_Button_Behavior> flip{new_button()};
  s.panel->flip_horizontally_button = flip.get();
  s.attach();
  s.panel->get_HKE_restriction_flags()->elements[1] = 0;
  std::vector<KOT_Rectangle> before;
  for (KOT_Graphic_Master *g : s.graphics) before.push_back(Attribute_Page::frame_of(g));
  // Counts are taken after attach, so the checks below measure what the flip adds.
  std::vector<uint32_t> counts;
  for (KOT_Graphic_Master *g : s.graphics) counts.push_back(Attribute_Page::history_count(g));
  s.panel->HKE_panel_flip_pressed(flip.get());
  for (uint32_t i = 0; i < 3; ++i) {
    const KOT_Rectangle after = Attribute_Page::frame_of(s.graphics[i]);
    // Each graphic is mirrored within its own frame. Mirrored about the common centre at 75, the
    // first would land on 110 to 140.
    EXPECT_DOUBLE_EQ(after.minimum.x, before[i].minimum.x) << i;
    EXPECT_DOUBLE_EQ(after.maximum.x, before[i].maximum.x) << i;
  }
  // Only the unrestricted graphics recorded the change.
  EXPECT_EQ(Attribute_Page::history_count(s.graphics[0]), counts[0] + 1);
  EXPECT_EQ(Attribute_Page::history_count(s.graphics[1]), counts[1]);
  EXPECT_EQ(Attribute_Page::history_count(s.graphics[2]), counts[2] + 1);
}

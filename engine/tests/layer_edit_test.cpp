// The layer edit part: the two-pass hit test over real rectangles in the
// 11x11 hit context, presses routed by interaction mode and the event
// qualifier, click and Shift selection, moving a selection with a locked
// member, the rubber band, drag-creating, the magnifier and palette drags,
// the archive with its older label key and attachment report, and the
// menu title. The other groups of the layer's behaviour are tested in
// layer_pointer_test.cpp, layer_drawing_test.cpp and layer_commands_test.cpp.

#include "engine/tests/layer_edit_test_internal.h"
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "toolkit/model/parts/kot_graphic_container.h"

#include <vector>

using namespace layer_edit_test;

namespace layer_edit_test {

// The records of the classes the layer tests share.
ZQ_DEFINE_CLASS(ZQT_Layer_Qualifier, HK_Event_Qualifier_Interface, {}, {})

ZQ_DEFINE_CLASS(ZQT_Snapshot, HK_Last_State_Interface, {}, {})

ZQ_DEFINE_CLASS(ZQT_Command_Qualifier, HK_Event_Qualifier_Interface, {}, {})

const ZQ_Method_Entry k_root_page_methods[] = {
    ZQ_METHOD("get_HK_root_layer", &ZQT_Root_Page::get_HK_root_layer),
};

ZQ_DEFINE_CLASS(ZQT_Root_Page, ZQ_Root, k_root_page_methods, {})

}  // namespace layer_edit_test

TEST(LayerEdit, TheFrontMostExactHitWinsOverAToleranceHitInFront) {
  Layer_Scene s;
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  // An empty layer answers NO.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{10, 10});
  EXPECT_EQ(s.edit()->KOT_hit_test(h.get()), 0);
  EXPECT_EQ(s.edit()->get_HK_hit_index(), -1);
  KOT_Graphic_Master *back = s.add(0, 0, 40, 40);
  KOT_Graphic_Master *front = s.add(20, 20, 60, 60);
  KOT_Graphic_Master *right = s.add(42, 0, 80, 15);  // 2 px right of back's edge
  // A tolerance of 9 tests the 5 x 5 pixels around the point.
  struct Case {
    double x, y;
    KOT_Graphic_Master *hit;
  } cases[] = {{30, 30, front}, {10, 10, back}, {39, 8, back}, {41, 8, right}, {150, 150, nullptr}};
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    h->set_HK_hit_tolerance(9);
    EXPECT_EQ(s.edit()->KOT_hit_test(h.get()), k.hit != nullptr) << k.x << "," << k.y;
    EXPECT_EQ(s.edit()->get_HK_hit_graphic(), k.hit) << k.x << "," << k.y;
    EXPECT_DOUBLE_EQ(h->get_HK_hit_tolerance(), 9.0);
  }
  // (39, 8) lies in the back rectangle and within the tolerance of the one
  // in front of it: the exact hit behind wins.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{39, 8});
  h->set_HK_hit_tolerance(9);
  s.edit()->KOT_hit_test(h.get());
  EXPECT_EQ(s.edit()->get_HK_hit_index(), 0);
}

TEST(LayerEdit, PressesFollowTheInteractionModeAndTheQualifier) {
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 40, 40);
  // Mode 0 without a qualifier ignores a press.
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_QUALIFIER_ONLY);
  EXPECT_EQ(s.press(10, 10), 0);
  EXPECT_TRUE(s.selection().empty());
  // With one the qualifier is asked and told, and still nothing is edited.
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  s.press(10, 10);
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{1, 10001}));
  EXPECT_TRUE(s.selection().empty());
  // A qualifier answering NO keeps the layer out of an editing press.
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_EDITING);
  q->kinds.clear();
  q->answer = 0;
  s.press(10, 10);
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{1}));
  EXPECT_TRUE(s.selection().empty());
  // Answering YES lets the press select.
  q->answer = 1;
  q->kinds.clear();
  EXPECT_EQ(s.press(10, 10), 1);
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{1, 10001}));
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{g}));
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), g);
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(LayerEdit, ClickAndShiftClickSelect) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 40, 40);
  KOT_Graphic_Master *b = s.add(100, 100, 140, 140);
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  s.press(120, 120, KOT_SHIFT_KEY_MASK);
  s.press(120, 120, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a, b}));
  // Shift-click on a selected graphic deselects it.
  s.press(10, 10, KOT_SHIFT_KEY_MASK);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{b}));
  EXPECT_EQ(a->edit_part->get_KOT_is_selected(), 0);
  // A click on empty space deselects everything.
  s.press(250, 250);
  s.press(250, 250, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_TRUE(s.selection().empty());
  EXPECT_EQ(b->edit_part->get_KOT_is_selected(), 0);
}

TEST(LayerEdit, AGraphicBecomingActiveInALayerChildMakesThatLayerTheActiveLayer) {
  Layer_Scene s;
  KOT_Graphic_Master *plain = s.add(0, 0, 40, 40);
  // A page that caches graphic by graphic (mode 2) is told of the child.
  ZQ_Ref<KOT_Page_Image_Cache> cache(static_cast<KOT_Page_Image_Cache *>((new KOT_Page_Image_Cache)->KOF_init()));
  s.page->set_KOT_page_image_cache(cache.get());
  s.page->set_KOT_page_cache_mode(2);
  s.edit()->KOT_child_did_become_active(plain);
  ASSERT_EQ(s.edit()->get_HK_focused_graphic(), plain);
  EXPECT_EQ(cache->get_KOT_deferred_graphic(), plain);
  EXPECT_EQ(cache->get_KOT_deferred_focus(), s.layer.get());
  s.page->set_KOT_page_cache_mode(0);
  // The inner layer's graphic outlives the layer, which looks at its focused graphic as it goes.
  ZQ_Ref<KOT_Graphic_Master> held;
  ZQ_Ref<HK_Layer> inner(zqt_new_layer(s.layer.get()));
  auto *inner_edit = (new HK_Layer_Edit)->KOT_init_with_master(inner.get());
  inner_edit->is_owned = 1;
  inner->set_KOT_edit_part(inner_edit);
  held.reset(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(inner.get()));
  KOT_Graphic_Master *deep = held.get();
  Console_Reports reports;
  inner_edit->KOT_child_did_become_active(deep);
  EXPECT_EQ(inner_edit->get_HK_focused_graphic(), deep);
  // The outer layer takes the inner one as its active layer, with no child
  // graphic of its own active, and nothing is reported.
  EXPECT_EQ(s.edit()->get_HK_active_layer(), inner.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), nullptr);
  EXPECT_EQ(reports.count(), 0u);
}

TEST(LayerEdit, MovingASelectionLeavesItsLockedMemberAndRecordsOneStep) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(50, 0, 70, 20);
  KOT_Graphic_Master *c = s.add(100, 0, 120, 20);
  c->edit_part->set_KOT_is_locked(1);
  s.edit()->HK_select_all();
  ASSERT_EQ(s.selection().size(), 3u);
  s.press(10, 10);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_MOVING));
  s.press(15, 20, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(20, 30, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(20, 30, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_IDLE));
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.y, 20);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 60);
  EXPECT_DOUBLE_EQ(s.frame(c).minimum.x, 100);  // locked
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Move"}));
  EXPECT_EQ(history_titles(a->edit_part), (std::vector<std::string>{"Move"}));
  EXPECT_EQ(history_titles(b->edit_part), (std::vector<std::string>{"Move"}));
  EXPECT_TRUE(history_titles(c->edit_part).empty());
  EXPECT_EQ(s.document->get_KOTN_is_changed(), 1);
}

namespace layer_edit_test {

// An edit class whose graphics the selection drag may not move.
class ZQT_Pinned_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_Pinned_Edit)
 public:
  static uint32_t KOT_move_permission_for(ZQ_Root *) { return 0xFFFFFFFEu; }
};
const ZQ_Method_Entry k_pinned_class_methods[] = {
    ZQ_METHOD("KOT_move_permission_for:", &ZQT_Pinned_Edit::KOT_move_permission_for)};
ZQ_DEFINE_CLASS(ZQT_Pinned_Edit, HK_Graphic_Edit, {}, k_pinned_class_methods)

}  // namespace layer_edit_test

TEST(LayerEdit, ASelectionMovesOnlyWhenAMemberIsPermittedToMove) {
  EXPECT_EQ(HK_Graphic_Edit::KOT_move_permission_for(nullptr), 0xFFFFFFFFu);
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  s.edit()->HK_select_all();
  KOT_Graphic_Edit *own = a->edit_part;
  ZQ_Ref<layer_edit_test::ZQT_Pinned_Edit> pinned(static_cast<layer_edit_test::ZQT_Pinned_Edit *>(
      (new layer_edit_test::ZQT_Pinned_Edit)->KOT_init_with_master(a)));
  pinned->set_KOT_is_selected(1);
  a->edit_part = pinned.get();
  s.press(10, 10);
  EXPECT_NE(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_MOVING));
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  a->edit_part = own;
  s.press(10, 10);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_MOVING));
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // The class operations the gestures ask are reached by name.
  for (const char *name : {"KOT_move_permission_for:", "HK_creation_restriction"})
    EXPECT_TRUE(HK_Graphic_Edit::KOF_class_record()->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  EXPECT_TRUE(own->KOF_responds_to_selector(ZQ_SEL("set_KOT_grabbed_handle:")));
  // The refusal of a drag-create asks the document by name whether caution
  // notices show; turning them off must reach that answer.
  for (uint32_t notice : {1u, 0u}) {
    s.document->set_KOTN_caution_notice(notice);
    uint8_t shows = 7;
    ASSERT_TRUE(s.document->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_shows_caution_notices"), "C", nullptr,
                                                               &shows));
    EXPECT_EQ(shows, notice != 0 ? 1 : 0);
  }
}

TEST(LayerEdit, ArchiveReadsTheOlderLabelKeyAndReportsMissingAttachments) {
  Layer_Scene s;
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOF_Widestring> label((new KOF_Widestring)->KOF_init_from_utf8("Overlay #1"));
  s.edit()->get_HK_layer_label()->KOF_widestring_append_array(label.get());
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  w->KOT_encode_root_object(s.edit());
  std::string text = KOF_text(w->get_KOT_encoding());
  ASSERT_NE(text.find("layer_label"), std::string::npos) << text;
  // An archive that only has the older key.
  const size_t at = text.find("layer_label");
  text.replace(at, 11, "layer_label_old");
  ZQ_Ref<KOF_String> archive(key(text.c_str()));
  Layer_Scene t;
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, t.layer.get(), o)));
  const std::string printed = stderr_of([&] { r->KOT_decode_root_object_from_string(t.edit(), archive.get()); });
  EXPECT_EQ(t.edit()->get_HK_layer_label()->KOF_utf8_value(), "Overlay #1");
  EXPECT_NE(printed.find("Attachment references was not set for the layer edit called:Overlay #1. That will cause "
                         "trouble.\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(t.edit()->get_KOT_drag_type(), 0u);
}

TEST(LayerEdit, ARubberBandSelectsWhatItCoversAndOptionDeselects) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 30, 30);
  KOT_Graphic_Master *b = s.add(50, 10, 70, 30);
  KOT_Graphic_Master *c = s.add(200, 200, 220, 220);
  s.press(100, 100);  // empty space
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_RUBBER_BAND));
  EXPECT_EQ(KOF_text(s.edit()->get_HK_message_text_buffer()), "Continue Dragging To Select");
  s.press(5, 5, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a, b}));
  EXPECT_EQ(KOF_text(s.edit()->get_HK_message_text_buffer()), "Selected 2 graphics");
  KOT_Graphic_Master *band = s.edit()->get_HK_rubber_band_graphic();
  EXPECT_EQ(band->draw_part->does_draw, 1);
  EXPECT_DOUBLE_EQ(band->bounds_part->bounds.reference.maximum.x, 100);
  // The band follows the layer's size: flexible width and height, fixed margins.
  ASSERT_NE(band->container_part, nullptr);
  uint8_t flags[6] = {9, 9, 9, 9, 9, 9};
  band->container_part->get_KOT_auto_resize_flags(flags);
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + 6), (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
  s.press(5, 5, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_IDLE));
  EXPECT_EQ(band->draw_part->does_draw, 0);
  EXPECT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 3u);  // the band is no child
  // Shift keeps the selection; Option takes what the band covers out of it.
  s.press(45, 5, KOT_SHIFT_KEY_MASK);
  s.press(75, 35, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(75, 35, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a}));
  EXPECT_EQ(c->edit_part->get_KOT_is_selected(), 0);
  // A click and release on empty space selects nothing.
  s.press(150, 150);
  s.press(150, 150, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_TRUE(s.selection().empty());
}

namespace layer_edit_test {

// The tools palette's state: the rectangle's creation tool is chosen.
class ZQT_Selector : public ZQ_Root, public HK_Tool_Source {
  ZQ_DECLARE_CLASS(ZQT_Selector)
 public:
  std::string calls;
  uint32_t tool_index = HK_TOOL_FIRST_SLOT;
  ZQ_Class *tool_class = HK_Rectangle::KOF_class_record();
  uint32_t get_HK_tool_index() override { return tool_index; }
  ZQ_Class *get_HK_tool_class() override { return tool_index >= HK_TOOL_FIRST_SLOT ? tool_class : nullptr; }
  uint32_t get_HK_tool_variant() override { return 0; }
  void HK_select_selection_tool() override { calls += "selection tool;"; }
  void HK_tool_was_used() override { calls += "was used;"; }
};
ZQ_DEFINE_CLASS(ZQT_Selector, ZQ_Root, {}, {})

const ZQ_Method_Entry k_navigator_methods[] = {
    ZQ_METHOD("get_KOT_is_shown", &ZQT_Navigator::get_KOT_is_shown),
    ZQ_METHOD("set_HK_navigator_mode:", &ZQT_Navigator::set_HK_navigator_mode),
    ZQ_METHOD("HK_clear_bounds", &ZQT_Navigator::HK_clear_bounds),
};
ZQ_DEFINE_CLASS(ZQT_Navigator, ZQ_Root, k_navigator_methods, {})

const ZQ_Method_Entry k_selector_document_methods[] = {
    ZQ_METHOD("get_HK_graphic_selector", &ZQT_Selector_Document::get_HK_graphic_selector),
    ZQ_METHOD("get_HK_graphic_navigator", &ZQT_Selector_Document::get_HK_graphic_navigator),
};
ZQ_DEFINE_CLASS(ZQT_Selector_Document, KOT_Document, k_selector_document_methods, {})

}  // namespace layer_edit_test

// A line made by a drag runs from the press to the release, whichever way
// the drag goes: it rises when the drag goes up and right or down and
// left, and falls otherwise.
TEST(LayerEdit, ALineMadeByADragRunsFromThePressToTheRelease) {
  const struct {
    double x, y;  // the release, from a press at (100, 100)
    uint8_t rising;
  } cases[] = {{160, 150, 1}, {160, 50, 0}, {40, 150, 0}, {40, 50, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    Layer_Scene s;
    ZQ_Ref<ZQT_Selector> selector(static_cast<ZQT_Selector *>((new ZQT_Selector)->KOF_init()));
    selector->tool_class = HK_Line::KOF_class_record();
    ZQ_Ref<ZQT_Selector_Document> document(
        static_cast<ZQT_Selector_Document *>((new ZQT_Selector_Document)->KOF_init()));
    document->selector = selector.get();
    s.page->set_KOT_document(document.get());
    s.press(100, 100);
    s.press((100 + c.x) / 2, (100 + c.y) / 2, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(c.x, c.y, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(c.x, c.y, 0, KOT_EVENT_LEFT_MOUSE_UP);
    ASSERT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
    KOT_Graphic_Master *line = s.layer->get_HK_graphic_list()->get_HK_last_graphic();
    auto *source = dynamic_cast<HK_Line_Source *>(line->source_part);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_HK_slope_positive(), c.rising);
    s.page->set_KOT_document(s.document.get());
  }
}

TEST(LayerEdit, DragCreatingMakesTheChosenKindAndAClickLeavesNothing) {
  Layer_Scene s;
  ZQ_Ref<ZQT_Selector> selector(static_cast<ZQT_Selector *>((new ZQT_Selector)->KOF_init()));
  ZQ_Ref<ZQT_Selector_Document> document(static_cast<ZQT_Selector_Document *>((new ZQT_Selector_Document)->KOF_init()));
  document->selector = selector.get();
  s.page->set_KOT_document(document.get());
  KOT_Graphic_Master *old = s.add(200, 200, 220, 220);
  s.edit()->HK_select_all();
  // A click and release: no graphic, no step, the active graphic back.
  s.press(10, 10);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_DRAG_CREATE));
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), old);
  // A drag makes the rectangle over the dragged box, with its step; a shown
  // navigator lists it, and a page caching its graphics whole renders it.
  ZQ_Ref<ZQT_Navigator> navigator(static_cast<ZQT_Navigator *>((new ZQT_Navigator)->KOF_init()));
  document->navigator = navigator.get();
  s.page->page_cache_mode = KOT_PAGE_CACHE_ALL;
  s.press(10, 10);
  s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_UP);
  s.page->page_cache_mode = KOT_PAGE_CACHE_NONE;
  ASSERT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 2u);
  KOT_Graphic_Master *made = s.layer->get_HK_graphic_list()->get_HK_last_graphic();
  EXPECT_GT(navigator->refreshes, 0);
  EXPECT_EQ(made->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_STALE));
  EXPECT_EQ(made->get_KOF_class(), HK_Rectangle::KOF_class_record());
  EXPECT_DOUBLE_EQ(s.frame(made).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(made).maximum.y, 50);
  EXPECT_EQ(made->draw_part->does_draw, 1);
  ASSERT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11}));
  EXPECT_EQ(history_titles(s.edit())[0].rfind("Create ", 0), 0u) << history_titles(s.edit())[0];
  EXPECT_EQ(selector->calls, "was used;was used;");
  EXPECT_EQ(document->get_KOTN_is_changed(), 1);
  s.page->set_KOT_document(s.document.get());
}

// A rectangle drag-created and then moved: [Create Rectangle, Transition,
// Selection Move, Last Element State]. Stepping back and forth by any
// steps leaves the rectangle as it was at the step reached: made and
// active from the transition on, moved only at the move.
TEST(LayerHistory, SteppingAcrossAChangeOfKindKeepsTheCreatedGraphicActive) {
  struct Case {
    const char *name;
    std::vector<int32_t> steps;  // offsets from the history index, in turn
    bool moved;
  } cases[] = {
      {"two back, one forward", {-2, +1}, false},
      {"two back, two forward", {-2, +2}, true},
      {"one back, one back, one forward", {-1, -1, +1}, false},
      {"two back, one forward, one forward", {-2, +1, +1}, true},
      {"one back", {-1}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Snapshot_Class snapshots;
    Layer_Scene s;
    ZQ_Ref<ZQT_Selector> selector(static_cast<ZQT_Selector *>((new ZQT_Selector)->KOF_init()));
    ZQ_Ref<ZQT_Selector_Document> document(
        static_cast<ZQT_Selector_Document *>((new ZQT_Selector_Document)->KOF_init()));
    document->selector = selector.get();
    s.page->set_KOT_document(document.get());
    s.press(10, 10);
    s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_UP);
    selector->tool_index = 0;
    ASSERT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
    KOT_Graphic_Master *made = s.layer->get_HK_graphic_list()->get_HK_last_graphic();
    // Drawn and hit like the scene's own graphics.
    made->widget = s.view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(made->draw_part);
    draw->coordinate_mapping = s.mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    made->edit_part->does_draw_through_edit_part = 0;
    draw->HK_pull_source_data();
    static_cast<HK_Layer_Content_Index *>(s.edit()->get_HK_content_index())->HK_rebuild_part_lists();
    s.edit()->HK_select_all();
    s.press(30, 30);
    s.press(50, 30, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(50, 30, 0, KOT_EVENT_LEFT_MOUSE_UP);
    ASSERT_DOUBLE_EQ(s.frame(made).minimum.x, 30);
    ASSERT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11, 11, 1}));
    for (int32_t offset : c.steps)
      s.edit()->HK_apply_history_step_mode(uint32_t(int32_t(s.edit()->get_KOT_history_index()) + offset), 1);
    EXPECT_EQ(made->get_KOT_is_active(), 1);
    EXPECT_DOUBLE_EQ(s.frame(made).minimum.x, c.moved ? 30 : 10);
    s.page->set_KOT_document(s.document.get());
  }
}

// The same rectangle with the engine's own last-state snapshot and the part
// lists as the drag-create leaves them (nothing rebuilds them before the
// move): every sort step holds which graphics were present when it was
// recorded, so the rectangle is absent only before its creation, wherever
// the steps go and whichever way they are taken (the layer's own steps by
// index, or the undo manager once the rectangle is no longer focused).
TEST(LayerHistory, EverySortStepHoldsTheGraphicsPresentWhenItWasRecorded) {
  struct Step {
    int32_t offset;  // from the history index
    bool active;
    double x;
  };
  struct Case {
    const char *name;
    bool through_undo_manager;
    std::vector<Step> steps;
  } cases[] = {
      {"two back, one forward", false, {{-2, true, 10}, {+1, true, 10}}},
      {"back, back, forward, forward", false, {{-1, true, 10}, {-1, true, 10}, {+1, true, 10}, {+1, true, 30}}},
      {"to before the creation and one forward", false, {{-3, false, 10}, {+1, true, 10}, {+2, true, 30}}},
      // Undo and Redo pass over the transition between the kinds: each
      // press undoes or redoes one change.
      {"undo, undo, redo, redo", true, {{-1, true, 10}, {-1, false, 10}, {+1, true, 10}, {+1, true, 30}}},
      {"undo to before the creation, redo", true, {{-1, true, 10}, {-1, false, 10}, {+1, true, 10}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Layer_Scene s;
    ZQ_Ref<ZQT_Selector> selector(static_cast<ZQT_Selector *>((new ZQT_Selector)->KOF_init()));
    ZQ_Ref<ZQT_Selector_Document> document(
        static_cast<ZQT_Selector_Document *>((new ZQT_Selector_Document)->KOF_init()));
    document->selector = selector.get();
    s.page->set_KOT_document(document.get());
    s.press(10, 10);
    s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_UP);
    selector->tool_index = 0;
    ASSERT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
    KOT_Graphic_Master *made = s.layer->get_HK_graphic_list()->get_HK_last_graphic();
    made->widget = s.view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(made->draw_part);
    draw->coordinate_mapping = s.mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    made->edit_part->does_draw_through_edit_part = 0;
    draw->HK_pull_source_data();
    s.edit()->HK_select_all();
    s.press(30, 30);
    s.press(50, 30, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(50, 30, 0, KOT_EVENT_LEFT_MOUSE_UP);
    ASSERT_DOUBLE_EQ(s.frame(made).minimum.x, 30);
    ASSERT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11, 11, 1}));
    ZQ_Ref<ZQT_Root_Page> root_page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
    root_page->root = s.layer.get();
    ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(root_page.get()));
    if (c.through_undo_manager) {
      // A press on the empty page lets the rectangle go: the layer's own
      // history is the one undone.
      s.press(250, 250);
      s.press(250, 250, 0, KOT_EVENT_LEFT_MOUSE_UP);
      ASSERT_EQ(s.edit()->get_HK_focused_graphic(), nullptr);
      ASSERT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11, 11, 1}));
    }
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step &step = c.steps[i];
      SCOPED_TRACE(i);
      if (!c.through_undo_manager)
        s.edit()->HK_apply_history_step_mode(uint32_t(int32_t(s.edit()->get_KOT_history_index()) + step.offset), 1);
      else if (step.offset < 0)
        EXPECT_EQ(undo->KOT_undo(), 1);
      else
        EXPECT_EQ(undo->KOT_redo(), 1);
      EXPECT_EQ(made->get_KOT_is_active(), step.active ? 1 : 0);
      EXPECT_DOUBLE_EQ(s.frame(made).minimum.x, step.x);
    }
    s.page->set_KOT_document(s.document.get());
  }
}

TEST(LayerEdit, APressInTheGraphicsEditModeSelectsAndHandsThePressOn) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_GRAPHIC_EDIT);
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->type = KOT_EVENT_LEFT_MOUSE_DOWN;
  e->location = KOT_Point{20, 20};
  e->click_count = 1;
  EXPECT_EQ(s.edit()->KOT_window_mouse_down_using_record(e.get()), 1);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), a);
  EXPECT_EQ(e->is_handled, uint32_t(HK_EVENT_TRACKED));
  // Nothing under the press: no graphic is active and the press is not taken.
  ZQ_Ref<KOT_Event_Record> empty((new KOT_Event_Record)->KOF_init());
  empty->type = KOT_EVENT_LEFT_MOUSE_DOWN;
  empty->location = KOT_Point{200, 200};
  s.edit()->KOT_window_mouse_down_using_record(empty.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), nullptr);
  EXPECT_EQ(empty->is_handled, 0u);
}

// A press in the graphic's edit mode puts the navigator into that mode; the
// press that ends the edit mode takes it out again.
TEST(LayerEdit, TheEditModesPressesSetTheNavigatorsMode) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Navigator> navigator(
      static_cast<layer_edit_test::ZQT_Navigator *>((new layer_edit_test::ZQT_Navigator)->KOF_init()));
  ZQ_Ref<layer_edit_test::ZQT_Selector_Document> document(static_cast<layer_edit_test::ZQT_Selector_Document *>(
      (new layer_edit_test::ZQT_Selector_Document)->KOF_init()));
  document->navigator = navigator.get();
  s.page->set_KOT_document(document.get());
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_GRAPHIC_EDIT);
  s.press(20, 20);
  EXPECT_EQ(navigator->modes, std::vector<uint32_t>{3});
  // A rectangle has no editing of its own: entering it ends at once.
  ASSERT_EQ(s.edit()->get_HK_focused_graphic(), a);
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_ENTER_GRAPHIC_EDIT);
  s.press(20, 20);
  ASSERT_EQ(a->edit_part->get_KOT_is_tracking(), 0);
  EXPECT_EQ(s.edit()->get_HK_interaction_mode(), uint32_t(HK_INTERACTION_EDITING));
  EXPECT_EQ(navigator->modes, (std::vector<uint32_t>{3, 4}));
  s.page->set_KOT_document(s.document.get());
}

namespace layer_edit_test {

// The magnifier tool: notes the owner it is given and the events.
class ZQT_Magnifier : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Magnifier)
 public:
  ZQ_Root *owner = nullptr;
  std::vector<uint32_t> types;
  void set_KOT_owner_graphic(ZQ_Root *graphic) { owner = graphic; }
  uint8_t HK_magnify_with_event(ZQ_Root *event) {
    types.push_back(static_cast<KOT_Event_Record *>(event)->type);
    return 1;
  }
};
const ZQ_Method_Entry k_magnifier_methods[] = {
    ZQ_METHOD("set_KOT_owner_graphic:", &ZQT_Magnifier::set_KOT_owner_graphic),
    ZQ_METHOD("HK_magnify_with_event:", &ZQT_Magnifier::HK_magnify_with_event),
};
ZQ_DEFINE_CLASS(ZQT_Magnifier, ZQ_Root, k_magnifier_methods, {})

}  // namespace layer_edit_test

TEST(LayerEdit, TheMagnifierToolTakesThePressDragsAndRelease) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Selector> selector(
      static_cast<layer_edit_test::ZQT_Selector *>((new layer_edit_test::ZQT_Selector)->KOF_init()));
  ZQ_Ref<layer_edit_test::ZQT_Selector_Document> document(static_cast<layer_edit_test::ZQT_Selector_Document *>(
      (new layer_edit_test::ZQT_Selector_Document)->KOF_init()));
  document->selector = selector.get();
  s.page->set_KOT_document(document.get());
  selector->tool_index = HK_TOOL_MAGNIFIER;
  ZQ_Ref<layer_edit_test::ZQT_Magnifier> magnifier(
      static_cast<layer_edit_test::ZQT_Magnifier *>((new layer_edit_test::ZQT_Magnifier)->KOF_init()));
  s.edit()->set_HK_graph_magnifier(magnifier.get());
  s.add(0, 0, 40, 40);
  ZQ_Ref<KOT_Cursor_Selector> panel(
      (new KOT_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, HK_POINTER_PANEL_EDITING));
  auto hover = layer_edit_test::pointer_event(KOT_EVENT_MOUSE_MOVED, 20, 20);
  s.edit()->HK_describe_pointer_for_event(panel.get(), hover.get());
  EXPECT_EQ(panel->get_KOT_title_line()->KOF_utf8_value(), "Drag To Magnify");
  s.press(20, 20);
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_MAGNIFYING));
  EXPECT_EQ(magnifier->owner, s.layer.get());
  s.press(60, 60, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(60, 60, 0, KOT_EVENT_LEFT_MOUSE_UP);
  EXPECT_EQ(magnifier->types, (std::vector<uint32_t>{KOT_EVENT_LEFT_MOUSE_DOWN, KOT_EVENT_LEFT_MOUSE_DRAGGED,
                                                     KOT_EVENT_LEFT_MOUSE_UP}));
  EXPECT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_IDLE));
  EXPECT_EQ(selector->calls, "was used;");
  EXPECT_TRUE(s.selection().empty());  // the press selected nothing
  s.edit()->set_HK_graph_magnifier(nullptr);
  s.page->set_KOT_document(s.document.get());
}

namespace layer_edit_test {

// A drag session that notes what it was given.
class ZQT_Drag_Source : public HK_Drag_Source {
  ZQ_DECLARE_CLASS(ZQT_Drag_Source)
 public:
  static inline ZQ_Root *dragged = nullptr;
  static inline ZQ_Root *started_with = nullptr;
  void HK_set_dragged_graphic(ZQ_Root *graphic) override { dragged = graphic; }
  void HK_set_source_edit(ZQ_Root *) override {}
  void HK_set_page_layer(ZQ_Root *) override {}
  void HK_start_with_event(ZQ_Root *event) override { started_with = event; }
};
ZQ_DEFINE_CLASS(ZQT_Drag_Source, HK_Drag_Source, {}, {})

}  // namespace layer_edit_test

TEST(LayerEdit, APalettePressDragsOutOnlyADraggableGraphic) {
  using layer_edit_test::ZQT_Drag_Source;
  HK_set_drag_source_class(ZQT_Drag_Source::KOF_class_record());
  Layer_Scene s;
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_PALETTE);
  KOT_Graphic_Master *fixed = s.add(0, 0, 40, 40);
  KOT_Graphic_Master *loose = s.add(100, 100, 140, 140);
  fixed->edit_part->drag_type = 0;
  loose->edit_part->drag_type = 1;
  ZQT_Drag_Source::dragged = ZQT_Drag_Source::started_with = nullptr;
  // Empty space and a graphic without a drag type start nothing.
  EXPECT_EQ(s.press(250, 250), 0);
  EXPECT_EQ(s.press(20, 20), 0);
  EXPECT_EQ(ZQT_Drag_Source::dragged, nullptr);
  auto press = layer_edit_test::pointer_event(KOT_EVENT_LEFT_MOUSE_DOWN, 120, 120);
  EXPECT_EQ(s.edit()->KOT_window_mouse_down_using_record(press.get()), 1);
  EXPECT_EQ(ZQT_Drag_Source::dragged, loose);
  EXPECT_EQ(ZQT_Drag_Source::started_with, press.get());
  EXPECT_EQ(press->is_handled, uint32_t(HK_EVENT_TRACKED));
  EXPECT_TRUE(s.selection().empty());  // a palette press selects nothing
  HK_set_drag_source_class(nullptr);
}

namespace layer_edit_test {

// An edit class that keeps the label font it is given and answers it.
class ZQT_Font_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_Font_Edit)
 public:
  ZQ_Root *font = nullptr;
  ZQ_Root *HK_vertex_index_helper_font() override { return font; }
  void HK_set_label_font_refit(ZQ_Root *chosen, uint8_t) override { font = chosen; }
};
ZQ_DEFINE_CLASS(ZQT_Font_Edit, HK_Graphic_Edit, {}, {})

}  // namespace layer_edit_test

// A layer's font is its picked graphic's, else the first a selected graphic
// has from the last selected back; a font set on the layer goes the same way.
TEST(LayerEdit, TheLayersFontFollowsThePickedGraphicElseTheSelection) {
  using layer_edit_test::ZQT_Font_Edit;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(40, 0, 60, 20);
  KOT_Graphic_Edit *own_a = a->edit_part, *own_b = b->edit_part;
  ZQ_Ref<ZQT_Font_Edit> font_a(static_cast<ZQT_Font_Edit *>((new ZQT_Font_Edit)->KOT_init_with_master(a)));
  ZQ_Ref<ZQT_Font_Edit> font_b(static_cast<ZQT_Font_Edit *>((new ZQT_Font_Edit)->KOT_init_with_master(b)));
  a->edit_part = font_a.get();
  b->edit_part = font_b.get();
  ZQ_Ref<ZQ_Root> one((new ZQ_Root)->KOF_init()), two((new ZQ_Root)->KOF_init());
  s.edit()->HK_select_all();
  font_a->font = one.get();
  EXPECT_EQ(s.edit()->HK_vertex_index_helper_font(), one.get());
  font_b->font = two.get();
  EXPECT_EQ(s.edit()->HK_vertex_index_helper_font(), two.get());
  s.edit()->HK_set_label_font_refit(one.get(), 0);
  EXPECT_EQ(font_a->font, one.get());
  EXPECT_EQ(font_b->font, one.get());
  // A press picks a; with both selected again it alone takes the font.
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_EQ(s.edit()->get_HK_saved_hit_graphic(), a);
  s.edit()->HK_select_all();
  s.edit()->HK_set_label_font_refit(two.get(), 1);
  EXPECT_EQ(font_a->font, two.get());
  EXPECT_EQ(font_b->font, one.get());
  EXPECT_EQ(s.edit()->HK_vertex_index_helper_font(), two.get());
  a->edit_part = own_a;
  b->edit_part = own_b;
}

// The navigator walks a layer's children in order, ending with nil once; a
// layer whose children it hides gives none.
TEST(LayerEdit, TheNavigatorWalksTheChildrenUnlessTheLayerHidesThem) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(40, 0, 60, 20);
  EXPECT_EQ(s.edit()->get_KOT_has_navigator_toggle(), 1);
  EXPECT_EQ(s.edit()->get_KOT_navigator_toggle_state(), 0);
  const std::vector<ZQ_Root *> walk{s.edit()->KOT_next_navigator_child(), s.edit()->KOT_next_navigator_child(),
                                    s.edit()->KOT_next_navigator_child()};
  EXPECT_EQ(walk, (std::vector<ZQ_Root *>{a->edit_part, b->edit_part, nullptr}));
  s.edit()->set_KOT_hides_children(1);
  EXPECT_EQ(s.edit()->KOT_next_navigator_child(), nullptr);
  s.edit()->set_KOT_hides_children(0);
  EXPECT_EQ(s.edit()->KOT_next_navigator_child(), a->edit_part);
}

// The layer's menu title: the kind's title, the name or else the label in
// parentheses, and the widget name last.
TEST(LayerEdit, PrototypesMenuTitleNamesTheLabelBeforeTheWidget) {
  Layer_Scene s;
  HK_Layer_Edit *edit = s.edit();
  ZQ_Ref<KOF_Widestring> kind((new KOF_Widestring)->KOF_init());
  edit->HK_prototypes_menu_title(kind.get());
  const std::string head = kind->KOF_utf8_value();
  ZQ_Ref<KOF_Widestring> label((new KOF_Widestring)->KOF_init_from_utf8("Root Layer"));
  ZQ_Ref<KOF_Widestring> widget((new KOF_Widestring)->KOF_init_from_utf8("w"));
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Back"));
  if (edit->label_text) edit->label_text->KOF_release();
  edit->label_text = (new KOF_Widestring)->KOF_init_from_utf8("Root Layer");
  ASSERT_NE(s.layer->name_part, nullptr);
  s.layer->name_part->set_KOT_widget_name(widget.get());
  const struct {
    KOF_Widestring *name;
    std::string tail;
  } cases[] = {{nullptr, " (Root Layer) ; w"}, {name.get(), " (Back) ; w"}};
  for (const auto &c : cases) {
    s.layer->name_part->set_KOT_widget_description(c.name);
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    edit->HK_prototypes_menu_title(title.get());
    EXPECT_EQ(title->KOF_utf8_value(), head + c.tail);
  }
}

// The layer's own snapshot class, found by its name: one undo reverts the
// alignment across the selection, its title names it, redo brings it back.

// The layer edit part: the two-pass hit test over real rectangles in the
// 11x11 hit context, presses routed by interaction mode and the event
// qualifier, click and Shift selection, moving a selection with a locked
// member, and the archive with its older label key and attachment report.
#include <algorithm>
#include "engine/canvas/hk_edit_commands.h"
#include "engine/documents/hk_last_state.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_page_layer_interface.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "toolkit/kit/kot_run_loop.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "platform/images/zqp_images.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace layer_edit_test {

// A root layer in a view with a document whose page keeps history, and
// filled rectangles drawn through one identity mapping.
struct Layer_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  std::vector<KOT_Graphic_Master *> children;

  Layer_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    page->set_KOT_does_use_history(100);
    // The layer's record is built once per process in the run mode of the
    // moment; the edit part is installed here whatever that mode was.
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      made->is_owned = 1;
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    edit()->HK_ensure_edit_helpers();
  }
  ~Layer_Scene() { view->page_layer = nullptr; }
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  KOT_Graphic_Master *add(double x0, double y0, double x1, double y1) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    EXPECT_NE(g->edit_part, nullptr) << "the rectangle's record was built without edit parts";
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    g->edit_part->does_draw_through_edit_part = 0;
    g->source_part->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    children.push_back(g);
    return g;
  }
  uint8_t press(double x, double y, uint32_t flags = 0, uint32_t type = KOT_EVENT_LEFT_MOUSE_DOWN) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = 1;
    switch (type) {
      case KOT_EVENT_LEFT_MOUSE_DRAGGED: return edit()->KOT_window_mouse_dragged_using_record(e.get());
      case KOT_EVENT_LEFT_MOUSE_UP: return edit()->KOT_window_mouse_up_using_record(e.get());
      default: return edit()->KOT_window_mouse_down_using_record(e.get());
    }
  }
  std::vector<KOT_Graphic_Master *> selection() const {
    std::vector<KOT_Graphic_Master *> out;
    HK_Graphic_List *list = edit()->get_HK_graphic_list();
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
  KOT_Rectangle frame(KOT_Graphic_Master *g) const { return g->bounds_part->bounds.reference; }
};

std::vector<std::string> history_titles(KOT_Graphic_Edit *edit) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < edit->KOT_history_step_count(); ++i)
    out.push_back(edit->history_titles->elements[i]->KOF_utf8_value());
  return out;
}

// An event qualifier that notes each question and notice and answers as told.
class ZQT_Layer_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Layer_Qualifier)
 public:
  uint8_t answer = 1;
  std::vector<uint32_t> kinds;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    kinds.push_back(kind);
    return answer;
  }
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override { kinds.push_back(kind); }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Qualifier, HK_Event_Qualifier_Interface, {}, {})

// The last-state snapshot: each registered graphic's place in the layer
// and its latest own step, archived with an optional padding text.
class ZQT_Snapshot : public HK_Last_State_Interface {
  ZQ_DECLARE_CLASS(ZQT_Snapshot)
 public:
  KOT_Graphic_Master *layer = nullptr;
  KOF_Unsigned_Array *places = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
  KOF_Unsigned_Array *steps = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
  KOF_String *padding = (new KOF_String)->KOF_init_with_capacity(4);
  ZQT_Snapshot *HK_init_with_layer(ZQ_Root *owner) override {
    layer = HK_graphic_master_of(owner);
    return KOF_init() ? this : nullptr;
  }
  HK_Graphic_List *children() const { return HK_graphic_list_of(layer->draw_part); }
  void HK_reset_snapshot() override {
    places->KOF_remove_all_elements();
    steps->KOF_remove_all_elements();
  }
  void HK_register_graphic(KOT_Graphic_Master *g) override {
    places->KOF_unsigned_array_append_element(children()->HK_index_of_graphic(g));
    steps->KOF_unsigned_array_append_element(g->edit_part->KOT_history_step_count() - 1);
  }
  uint8_t get_HK_is_valid() override { return places->length > 0; }
  void HK_capture_current_state() override {
    for (uint32_t i = 0; i < places->length; ++i) {
      KOT_Graphic_Edit *edit = children()->HK_graphic_at_index(places->elements[i])->edit_part;
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
      edit->HK_record_history_type(title.get(), HK_HISTORY_LAST_STATE);
      steps->elements[i] = edit->KOT_history_step_count() - 1;
    }
  }
  uint8_t HK_apply_with_mode(uint32_t mode) override {
    uint8_t any = 0;
    for (uint32_t i = 0; i < places->length; ++i)
      any |= children()->HK_graphic_at_index(places->elements[i])->edit_part->HK_apply_history_step_mode(
          steps->elements[i], mode);
    return any;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> a(key("places")), b(key("steps")), c(key("padding"));
    coder->KOF_encode_object_for_key(places, a.get());
    coder->KOF_encode_object_for_key(steps, b.get());
    coder->KOF_encode_object_for_key(padding, c.get());
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> a(key("places")), b(key("steps")), c(key("padding"));
    uint32_t status = 0;
    places = static_cast<KOF_Unsigned_Array *>(coder->KOF_decode_object_for_key_status(places, a.get(), &status));
    steps = static_cast<KOF_Unsigned_Array *>(coder->KOF_decode_object_for_key_status(steps, b.get(), &status));
    padding = static_cast<KOF_String *>(coder->KOF_decode_object_for_key_status(padding, c.get(), &status));
  }

 protected:
  ~ZQT_Snapshot() override {
    ZQ_RELEASE(places);
    ZQ_RELEASE(steps);
    ZQ_RELEASE(padding);
  }
};
ZQ_DEFINE_CLASS(ZQT_Snapshot, HK_Last_State_Interface, {}, {})

// Installs the snapshot class for the scenes made while it lives.
struct Snapshot_Class {
  Snapshot_Class() { HK_set_last_state_class(ZQT_Snapshot::KOF_class_record()); }
  ~Snapshot_Class() { HK_set_last_state_class(nullptr); }
};

std::vector<uint32_t> history_types(KOT_Graphic_Edit *edit) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < edit->KOT_history_step_count(); ++i) out.push_back(edit->history_types->elements[i]);
  return out;
}

KOF_Widestring *title(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

}  // namespace layer_edit_test

using namespace layer_edit_test;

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

TEST(LayerHistory, AChangeOfKindWritesATransitionAndTheLimitAdmitsOnlyThePresent) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 20, 20);
  ZQ_Ref<KOF_Widestring> paste(title("Paste")), move(title("Selection Move")), now(title("Last Sort State"));
  EXPECT_EQ(s.edit()->HK_record_history_type(paste.get(), HK_LAYER_HISTORY_SORT), 1);
  // An element step needs a snapshot with something in it.
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 0);
  s.edit()->get_HK_last_state()->HK_register_graphic(g);
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  EXPECT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11, 11, 1}));
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Paste", "Transition", "Selection Move"}));
  EXPECT_EQ(s.edit()->get_KOT_history_index(), 3u);
  // Limit 0: no element or sort step, but the present still.
  s.page->set_KOT_does_use_history(0);
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 0);
  EXPECT_EQ(s.edit()->HK_record_history_type(paste.get(), HK_LAYER_HISTORY_SORT), 0);
  EXPECT_EQ(s.edit()->HK_record_history_type(now.get(), HK_LAYER_HISTORY_SORT_NOW), 1);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 5u);  // with its transition
  // A type no layer step has is refused with a report.
  uint8_t recorded = 1;
  const std::string printed = stderr_of([&] { recorded = s.edit()->HK_record_history_type(paste.get(), 7); });
  EXPECT_EQ(recorded, 0);
  EXPECT_NE(printed.find("Attempting to archive unaccounted for history type"), std::string::npos) << printed;
  EXPECT_EQ(printed.substr(printed.size() - 3), "7.\n") << printed;
  // Trimming to nothing answers what was removed.
  EXPECT_EQ(s.edit()->KOT_history_command_count(2, 0), 5u);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  EXPECT_EQ(s.edit()->get_KOT_last_history_index(), 0xFFFFFFFFu);
}

TEST(LayerHistory, OneStepBackUndoesOnlyTheLastMoveAndOneStepForwardRedoesIt) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  s.edit()->HK_select_all();
  auto drag = [&](double from, double to) {
    s.press(from, 10);
    s.press(to, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(to, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  };
  drag(10, 40);  // a to x = 30
  drag(40, 60);  // a to x = 50
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
  ASSERT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Move", "Selection Move"}));
  const uint32_t present = s.edit()->get_KOT_history_index();
  s.edit()->HK_apply_history_step_mode(present - 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  EXPECT_EQ(history_titles(s.edit()).back(), "Last Element State");
  s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() + 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
  // Applying the current step again changes nothing.
  EXPECT_EQ(s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_last_history_index(), 1), 0);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
}

TEST(LayerHistory, AStateCompressingAThousandToOneReadsBackWhole) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 20, 20);
  auto *snapshot = static_cast<ZQT_Snapshot *>(s.edit()->get_HK_last_state());
  snapshot->HK_register_graphic(g);
  const uint32_t size = 4000000;
  std::string big(size, 'a');
  snapshot->padding->KOF_append_characters_length(big.data(), size);
  ZQ_Ref<KOF_Widestring> move(title("Selection Move"));
  ASSERT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  EXPECT_LT(s.edit()->get_KOT_history_archives()->elements[0]->length, size / 500);
  snapshot->padding->set_KOF_length(0);
  ASSERT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  s.edit()->HK_apply_history_step_mode(0, 1);
  EXPECT_EQ(snapshot->padding->length, size);
}

TEST(LayerDrawing, TheChildrenThenTheSelectionsMarkersAreDrawn) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  auto drawn = [&] {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    s.layer->draw_part->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  };
  const std::string plain = drawn();
  EXPECT_NE(plain.find("fill"), std::string::npos) << plain;
  s.edit()->HK_select_all();
  ASSERT_EQ(a->edit_part->get_KOT_is_selected(), 1);
  const std::string marked = drawn();
  EXPECT_EQ(marked.compare(0, plain.size(), plain), 0);  // the children first, as before
  EXPECT_GT(marked.size(), plain.size());                  // then the markers
  // Outside editing the markers are not drawn.
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_QUALIFIER_ONLY);
  EXPECT_EQ(drawn(), plain);
}

TEST(LayerEmphasis, ThePulseRisesAndFallsAndARepeatExtendsIt) {
  struct Case {
    uint32_t counter;
    double alpha;
  } cases[] = {{1, 0}, {6, 0.35}, {11, 0.7}, {16, 0.28}, {21, 0}};
  for (const Case &k : cases) EXPECT_NEAR(HK_Layer_Edit::HK_emphasis_alpha(k.counter), k.alpha, 1e-12) << k.counter;

  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  ZQ_Ref<KOT_Run_Loop_Driver> driver(
      (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, s.document.get()));
  s.document->set_KOT_event_loop(driver.get());
  s.edit()->HK_emphasize_graphic(a);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), a);
  EXPECT_EQ(s.edit()->get_HK_emphasis_counter(), 1u);
  EXPECT_EQ(s.edit()->get_HK_emphasis_limit(), 60u);
  ASSERT_NE(s.edit()->emphasis_timer, nullptr);
  EXPECT_EQ(static_cast<HK_Graphic_Edit *>(a->edit_part)->get_KOT_does_draw_edit_highlight(), 1);
  s.edit()->HK_emphasize_graphic(a);
  EXPECT_EQ(s.edit()->get_HK_emphasis_limit(), 70u);
  // The timer's firing is a tick.
  EXPECT_EQ(s.edit()->emphasis_timer->KOT_fire_if_due(KOF_Time_Value{4000000000u, 0}), 1u);
  EXPECT_EQ(s.edit()->get_HK_emphasis_counter(), 2u);
  // Stopping forgets the graphic and its flag.
  s.edit()->HK_stop_emphasis(nullptr);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(s.edit()->emphasis_timer, nullptr);
  EXPECT_EQ(static_cast<HK_Graphic_Edit *>(a->edit_part)->get_KOT_does_draw_edit_highlight(), 0);
  s.document->set_KOT_event_loop(nullptr);
}

TEST(LayerCaching, ALayerWithoutChildrenTakesRoleZero) {
  Layer_Scene s;
  s.edit()->set_KOT_cache_role(KOT_CACHE_ROLE_WHOLE);
  s.edit()->set_HK_tracking_state(HK_TRACKING_MOVING);
  s.edit()->HK_assign_cache_role(nullptr);
  EXPECT_EQ(s.edit()->get_KOT_cache_role(), uint32_t(KOT_CACHE_ROLE_NONE));
  s.edit()->set_KOT_cache_role(KOT_CACHE_ROLE_NEVER);
  s.edit()->HK_assign_cache_role(nullptr);
  EXPECT_EQ(s.edit()->get_KOT_cache_role(), uint32_t(KOT_CACHE_ROLE_NEVER));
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

// The tools palette's state: the rectangle is the chosen kind.
class ZQT_Selector : public HK_Graphic_Selector_Interface {
  ZQ_DECLARE_CLASS(ZQT_Selector)
 public:
  std::string calls;
  uint32_t tool_mode = 0;
  uint32_t get_HK_tool_mode() override { return tool_mode; }
  ZQ_Class *get_HK_creation_edit_class() override { return HK_Rectangle_Edit::KOF_class_record(); }
  ZQ_Class *get_HK_creation_kind() override { return HK_Rectangle::KOF_class_record(); }
  ZQ_Root *get_HK_creation_descriptor() override { return HK_Rectangle_Edit::HK_kind_descriptor(); }
  uint32_t get_HK_creation_variant() override { return 0; }
  void HK_reset_tool() override { calls += "reset;"; }
  void HK_reset_tool_unless_sticky() override { calls += "unless sticky;"; }
};
ZQ_DEFINE_CLASS(ZQT_Selector, HK_Graphic_Selector_Interface, {}, {})

// A document that has a graphic selector.
class ZQT_Selector_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Selector_Document)
 public:
  ZQ_Root *selector = nullptr;
  ZQ_Root *get_HK_graphic_selector() { return selector; }
};
const ZQ_Method_Entry k_selector_document_methods[] = {
    ZQ_METHOD("get_HK_graphic_selector", &ZQT_Selector_Document::get_HK_graphic_selector),
};
ZQ_DEFINE_CLASS(ZQT_Selector_Document, KOT_Document, k_selector_document_methods, {})

}  // namespace layer_edit_test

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
  // A drag makes the rectangle over the dragged box, with its step.
  s.press(10, 10);
  s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(60, 50, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_EQ(s.layer->get_HK_graphic_list()->get_HK_graphic_count(), 2u);
  KOT_Graphic_Master *made = s.layer->get_HK_graphic_list()->get_HK_last_graphic();
  EXPECT_EQ(made->get_KOF_class(), HK_Rectangle::KOF_class_record());
  EXPECT_DOUBLE_EQ(s.frame(made).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(made).maximum.y, 50);
  EXPECT_EQ(made->draw_part->does_draw, 1);
  ASSERT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11}));
  EXPECT_EQ(history_titles(s.edit())[0].rfind("Create ", 0), 0u) << history_titles(s.edit())[0];
  EXPECT_EQ(selector->calls, "unless sticky;unless sticky;");
  EXPECT_EQ(document->get_KOTN_is_changed(), 1);
  s.page->set_KOT_document(s.document.get());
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

namespace layer_edit_test {

// The commands the keys and the menu run, noting each call.
class ZQT_Commands : public HK_Layer_Commands_Interface {
  ZQ_DECLARE_CLASS(ZQT_Commands)
 public:
  std::string calls;
  KOT_Point moved_by = {0, 0};
  void HK_select_all() override { calls += "select all;"; }
  void HK_focus_or_defocus() override { calls += "focus;"; }
  void HK_paste_from_pasteboard(ZQ_Root *) override { calls += "paste;"; }
  void HK_copy_selection_with(ZQ_Root *) override { calls += "copy;"; }
  uint8_t HK_delete_selection() override { return calls += "delete;", 1; }
  void HK_edit_selection(ZQ_Root *) override { calls += "edit;"; }
  uint8_t HK_group_selection() override { return calls += "group;", 1; }
  uint8_t HK_ungroup_selection() override { return calls += "ungroup;", 1; }
  uint8_t HK_cut_selection() override { return calls += "cut;", 0; }
  void HK_move_selection_by(KOT_Point offset) override { moved_by = offset; }
};
ZQ_DEFINE_CLASS(ZQT_Commands, HK_Layer_Commands_Interface, {}, {})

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

ZQ_Ref<KOT_Event_Record> key_event(uint32_t type, uint32_t character, uint32_t flags = 0) {
  return ZQ_Ref<KOT_Event_Record>(
      (new KOT_Event_Record)
          ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
              type, flags, character, character, 0, 0));
}

ZQ_Ref<KOT_Event_Record> pointer_event(uint32_t type, double x, double y, uint32_t flags = 0) {
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->type = type;
  e->location = KOT_Point{x, y};
  e->modifier_flags = flags;
  return e;
}

std::vector<std::string> menu_titles(HK_Context_Menu *menu) {
  std::vector<std::string> out;
  for (uint32_t i = 0; menu && i < menu->get_HK_item_count(); ++i)
    out.push_back(menu->HK_item_at(i)->get_HK_title()->KOF_utf8_value());
  return out;
}

}  // namespace layer_edit_test

TEST(LayerPointer, TheTitleTellsWhatAPressWouldDo) {
  Layer_Scene s;
  ZQ_Ref<KOT_Cursor_Selector> panel(
      (new KOT_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, HK_POINTER_PANEL_EDITING));
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  auto title = [&](double x, double y, uint32_t type = KOT_EVENT_MOUSE_MOVED, uint32_t flags = 0) {
    s.edit()->HK_describe_pointer_for_event(panel.get(), pointer_event(type, x, y, flags).get());
    return panel->get_KOT_title_line()->KOF_utf8_value();
  };
  // The page's root layer without children.
  EXPECT_EQ(title(10, 10), "No Drawable Graphics");
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{101, 10101}));
  s.edit()->set_HK_event_qualifier(nullptr);
  KOT_Graphic_Master *a = s.add(0, 0, 40, 40);
  s.add(100, 100, 140, 140);
  struct Case {
    double x, y;
    uint32_t type, flags;
    const char *title;
  } before_selecting[] = {{120, 120, KOT_EVENT_MOUSE_MOVED, 0, "Select #2: "},
                          {250, 250, KOT_EVENT_MOUSE_MOVED, 0, "Drag To Select"},
                          {250, 250, KOT_EVENT_LEFT_MOUSE_DOWN, 0, "Selecting"},
                          {250, 250, KOT_EVENT_SCROLL_WHEEL, 0, "Use Left Mouse To Select"}};
  for (const Case &k : before_selecting) EXPECT_EQ(title(k.x, k.y, k.type, k.flags), k.title) << k.title;
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // The press's "Move Selection" message is shown once, then described anew.
  EXPECT_EQ(title(20, 20), "Move Selection");
  EXPECT_EQ(panel->get_KOT_shows_message(), 1);
  s.edit()->get_HK_message_text_buffer()->set_KOF_length(0);
  EXPECT_EQ(title(20, 20), "Move #1: ");
  EXPECT_EQ(panel->get_KOT_shows_message(), 0);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), a);
  EXPECT_EQ(title(20, 20, KOT_EVENT_MOUSE_MOVED, KOT_SHIFT_KEY_MASK), "Deselect ");
  a->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(title(20, 20), "Unlock To Move #1: ");
}

TEST(LayerPointer, KeysMoveStepTheActiveGraphicAndRunTheCommands) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Commands> commands(
      static_cast<layer_edit_test::ZQT_Commands *>((new layer_edit_test::ZQT_Commands)->KOF_init()));
  s.edit()->set_HK_layer_commands(commands.get());
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(30, 0, 50, 20);
  KOT_Graphic_Master *c = s.add(60, 0, 80, 20);
  // With nothing selected a key changes nothing and the qualifier hears no
  // notice of it.
  auto right = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, HK_LAYER_KEY_RIGHT_ARROW);
  s.edit()->KOT_window_key_down_using_record(right.get());
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{111}));
  EXPECT_EQ(right->is_handled, 0u);
  s.edit()->set_HK_event_qualifier(nullptr);
  s.edit()->HK_select_all();
  // Arrows: 1 unit, doubled with Option, five times with Shift.
  struct Case {
    uint32_t key, flags;
    KOT_Point offset;
  } arrows[] = {{HK_LAYER_KEY_RIGHT_ARROW, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK, {10, 0}},
                {HK_LAYER_KEY_UP_ARROW, 0, {0, 1}},
                {HK_LAYER_KEY_DOWN_ARROW, KOT_ALTERNATE_KEY_MASK, {0, -2}},
                {HK_LAYER_KEY_LEFT_ARROW, KOT_SHIFT_KEY_MASK, {-5, 0}}};
  for (const Case &k : arrows) {
    auto e = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, k.key, k.flags);
    s.edit()->KOT_window_key_down_using_record(e.get());
    EXPECT_DOUBLE_EQ(commands->moved_by.x, k.offset.x) << k.key;
    EXPECT_DOUBLE_EQ(commands->moved_by.y, k.offset.y) << k.key;
    EXPECT_EQ(e->is_handled, uint32_t(HK_EVENT_HANDLED));
  }
  // Tab after the last selected graphic comes back to the first.
  s.edit()->set_HK_focused_graphic(c);
  c->edit_part->set_KOT_is_being_edited(1);
  auto tab = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, HK_LAYER_KEY_TAB);
  s.edit()->KOT_window_key_down_using_record(tab.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), a);
  EXPECT_EQ(c->edit_part->get_KOT_is_being_edited(), 0);
  s.edit()->KOT_window_key_down_using_record(tab.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), b);
  // Command keys: Delete and group are taken when they answer YES; cut
  // answering NO and a paste that pasted nothing pass the key on.
  struct Equivalent {
    uint32_t key, flags;
    const char *call;
    uint8_t handled;
  } equivalents[] = {{'d', 0, "delete;", 1},
                     {'g', 0, "group;", 1},
                     {'g', KOT_SHIFT_KEY_MASK, "ungroup;", 1},
                     {'x', 0, "cut;", 0},
                     {'v', 0, "paste;", 0}};
  for (const Equivalent &k : equivalents) {
    commands->calls.clear();
    auto e = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, k.key, KOT_COMMAND_KEY_MASK | k.flags);
    EXPECT_EQ(s.edit()->KOT_window_perform_key_equivalent_using_record(e.get()), k.handled) << k.call;
    EXPECT_EQ(commands->calls, k.call);
  }
  // A repeated key does nothing.
  commands->calls.clear();
  auto repeat = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, 'd', KOT_COMMAND_KEY_MASK);
  repeat->is_repeat = 1;
  EXPECT_EQ(s.edit()->KOT_window_perform_key_equivalent_using_record(repeat.get()), 0);
  EXPECT_EQ(commands->calls, "");
}

TEST(LayerPointer, TheContextMenuFollowsWhatIsUnderThePointer) {
  Layer_Scene s;
  // An empty layer offers its title and Paste.
  auto at = [](double x, double y) { return layer_edit_test::pointer_event(KOT_EVENT_RIGHT_MOUSE_DOWN, x, y); };
  ZQ_Ref<HK_Context_Menu> empty(s.edit()->HK_build_context_menu(at(10, 10).get()));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(layer_edit_test::menu_titles(empty.get()).size(), 2u);
  EXPECT_EQ(layer_edit_test::menu_titles(empty.get())[1], "Paste");
  EXPECT_EQ(empty->HK_item_at(0)->get_HK_is_enabled(), 0);
  KOT_Graphic_Master *a = s.add(0, 0, 40, 40);
  s.add(100, 100, 140, 140);
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // Over empty space while a graphic is selected: no menu.
  EXPECT_EQ(s.edit()->HK_build_context_menu(at(250, 250).get()), nullptr);
  a->edit_part->set_KOT_is_locked(1);
  ZQ_Ref<HK_Context_Menu> over(s.edit()->HK_build_context_menu(at(20, 20).get()));
  const std::vector<std::string> titles = layer_edit_test::menu_titles(over.get());
  ASSERT_GE(titles.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.begin() + 5),
            (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete"}));
  EXPECT_EQ(titles.back(), "Select All");
  EXPECT_EQ(over->HK_item_at(1)->get_HK_is_enabled(), 0);  // a locked graphic is not cut
  EXPECT_EQ(over->HK_item_at(2)->get_HK_is_enabled(), 1);
}

TEST(LayerEdit, TheMagnifierToolTakesThePressDragsAndRelease) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Selector> selector(
      static_cast<layer_edit_test::ZQT_Selector *>((new layer_edit_test::ZQT_Selector)->KOF_init()));
  ZQ_Ref<layer_edit_test::ZQT_Selector_Document> document(static_cast<layer_edit_test::ZQT_Selector_Document *>(
      (new layer_edit_test::ZQT_Selector_Document)->KOF_init()));
  document->selector = selector.get();
  s.page->set_KOT_document(document.get());
  selector->tool_mode = 1;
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
  EXPECT_EQ(selector->calls, "unless sticky;");
  EXPECT_TRUE(s.selection().empty());  // the press selected nothing
  s.edit()->set_HK_graph_magnifier(nullptr);
  s.page->set_KOT_document(s.document.get());
}

namespace layer_edit_test {

// A drag session that notes what it was given.
class ZQT_Drag_Source : public HK_Drag_Source_Interface {
  ZQ_DECLARE_CLASS(ZQT_Drag_Source)
 public:
  static inline ZQ_Root *dragged = nullptr;
  static inline ZQ_Root *started_with = nullptr;
  void HK_set_dragged_graphic(ZQ_Root *graphic) override { dragged = graphic; }
  void HK_set_source_edit(ZQ_Root *) override {}
  void HK_set_page_layer(ZQ_Root *) override {}
  void HK_start_with_event(ZQ_Root *event) override { started_with = event; }
};
ZQ_DEFINE_CLASS(ZQT_Drag_Source, HK_Drag_Source_Interface, {}, {})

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

TEST(LayerDrawing, MarkersRubberBandAndEmphasisMatchTheReferenceImage) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  s.press(20, 20);
  s.press(20, 20, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // A band dragged (with Shift, keeping the selection) over empty space.
  s.press(100, 70, KOT_SHIFT_KEY_MASK);
  s.press(55, 50, KOT_SHIFT_KEY_MASK, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  ASSERT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_RUBBER_BAND));
  ASSERT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a}));
  // The pulse over the other graphic at its brightest (counter 11).
  s.edit()->HK_emphasize_graphic(b);
  for (int i = 0; i < 10; ++i) s.edit()->HK_emphasis_tick(nullptr);
  ASSERT_EQ(s.edit()->get_HK_emphasis_counter(), 11u);
  Pixel_Context p(110, 80);
  s.layer->draw_part->HK_draw_in_context(p.c.get());
  s.edit()->HK_draw_edit_highlight_context(b, p.c.get());
  cairo_surface_flush(p.surface);
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(p.surface, &drawn));
  const std::string reference_path = std::string(ZQ_TEST_DATA_DIR) + "/layer_marks_reference.png";
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
  if (std::getenv("ZQ_WRITE_LAYER_REFERENCE"))
    std::ofstream(reference_path, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  std::ifstream in(reference_path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << reference_path;
  ASSERT_EQ(reference.pixels.size(), drawn.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(reference.pixels[i])) > 8) ++differing;
  EXPECT_LE(differing, 16u);
  // The selection's markers are part of the picture: without edit marks
  // the same layer draws differently.
  Pixel_Context plain(110, 80);
  plain.c->set_HK_shows_edit_marks(0);
  s.layer->draw_part->HK_draw_in_context(plain.c.get());
  cairo_surface_flush(plain.surface);
  ZQP_Bitmap unmarked;
  ASSERT_TRUE(ZQP_pixel_surface_read(plain.surface, &unmarked));
  size_t marked = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) marked += drawn.pixels[i] != unmarked.pixels[i];
  EXPECT_GT(marked, 0u);
  s.edit()->HK_stop_emphasis(nullptr);
}

namespace layer_edit_test {

// A page-image cache that notes its mode and the renders asked of it.
class ZQT_Role_Cache : public KOT_Page_Image_Cache {
  ZQ_DECLARE_CLASS(ZQT_Role_Cache)
 public:
  uint32_t mode = 99;
  std::vector<ZQ_Root *> rendered;
  void KOT_set_caching_mode(uint32_t value) override { mode = value; }
  void KOT_cache_graphic_async(ZQ_Root *graphic) override { rendered.push_back(graphic); }
};
ZQ_DEFINE_CLASS(ZQT_Role_Cache, KOT_Page_Image_Cache, {}, {})

}  // namespace layer_edit_test

TEST(LayerCaching, TheRoleFollowsTheGestureAndTheCachesList) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  KOF_Object_Array *chain = cache->get_KOT_cache_chain();
  struct Case {
    uint32_t tracking;
    std::vector<ZQ_Root *> listed;
    uint32_t role, mode;
    bool whole;
  } cases[] = {
      {HK_TRACKING_IDLE, {s.layer.get()}, KOT_CACHE_ROLE_CACHING, 2, true},
      {HK_TRACKING_IDLE, {a, s.layer.get()}, KOT_CACHE_ROLE_CHILDREN, 2, false},
      {HK_TRACKING_IDLE, {a}, KOT_CACHE_ROLE_SOME_CHILDREN, 2, false},
      {HK_TRACKING_MOVING, {}, KOT_CACHE_ROLE_WHOLE, 0, false},
      {HK_TRACKING_RUBBER_BAND, {}, KOT_CACHE_ROLE_CACHING, 2, true},
  };
  for (const Case &k : cases) {
    chain->KOF_remove_all_elements();
    for (ZQ_Root *listed : k.listed) KOF_object_array_append(chain, listed);
    cache->rendered.clear();
    s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
    s.edit()->set_HK_tracking_state(k.tracking);
    s.edit()->HK_assign_cache_role(cache.get());
    EXPECT_EQ(s.edit()->cache_role, k.role) << k.tracking << "/" << k.listed.size();
    EXPECT_EQ(cache->mode, k.mode) << k.role;
    // Cached whole, the layer is the one render; else its children are.
    const std::vector<ZQ_Root *> expected =
        k.whole ? std::vector<ZQ_Root *>{s.layer.get()} : std::vector<ZQ_Root *>{a, b};
    EXPECT_EQ(cache->rendered, expected) << k.role;
  }
  // The same role again asks nothing more.
  cache->rendered.clear();
  s.edit()->HK_assign_cache_role(cache.get());
  EXPECT_TRUE(cache->rendered.empty());
  s.edit()->set_HK_tracking_state(HK_TRACKING_IDLE);
  // With vertex-index passes the links before and after the children are
  // cached as two pairs of their own.
  static_cast<HK_Layer_Draw *>(s.layer->draw_part)->set_HK_has_vertex_index_passes(1);
  chain->KOF_remove_all_elements();
  KOF_object_array_append(chain, a);
  KOF_object_array_append(chain, s.layer.get());
  s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
  cache->rendered.clear();
  s.edit()->HK_assign_cache_role(cache.get());
  ASSERT_NE(s.edit()->get_HK_before_draw_pair(), nullptr);
  ASSERT_NE(s.edit()->get_HK_after_draw_pair(), nullptr);
  EXPECT_EQ(cache->rendered.size(), 4u);
  EXPECT_EQ(cache->rendered[2], static_cast<ZQ_Root *>(s.edit()->get_HK_before_draw_pair()));
  // Children cached one by one: invalidating reaches each child's image;
  // clearing drops the pairs and the role.
  a->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
  s.layer->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
  s.edit()->KOT_invalidate_cached_image(nullptr);
  EXPECT_NE(a->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  EXPECT_EQ(s.layer->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  s.edit()->KOT_clear_cached_image(nullptr);
  EXPECT_EQ(s.edit()->get_HK_before_draw_pair(), nullptr);
  EXPECT_EQ(s.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  static_cast<HK_Layer_Draw *>(s.layer->draw_part)->set_HK_has_vertex_index_passes(0);
  chain->KOF_remove_all_elements();
}

TEST(LayerCaching, RefreshAndRebuildCacheTheLayerWholeOnlyByItsOwnImage) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  struct Case {
    bool rebuild;
    uint32_t own_image;
    uint32_t role;
    bool whole;
  } cases[] = {
      {false, KOT_IMAGE_CACHE_VALID, KOT_CACHE_ROLE_CACHING, true},
      {false, KOT_IMAGE_CACHE_STALE, KOT_CACHE_ROLE_CACHING, true},
      {false, KOT_IMAGE_CACHE_NONE, KOT_CACHE_ROLE_CHILDREN, false},
      {true, KOT_IMAGE_CACHE_STALE, KOT_CACHE_ROLE_CACHING, true},
      {true, KOT_IMAGE_CACHE_VALID, KOT_CACHE_ROLE_CHILDREN, false},
  };
  for (const Case &k : cases) {
    cache->rendered.clear();
    s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
    s.layer->bounds_part->set_KOT_image_cache_state(k.own_image);
    a->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
    b->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
    if (k.rebuild) s.edit()->HK_assign_cache_role_for_rebuild(cache.get());
    else s.edit()->HK_assign_cache_role_for_refresh(cache.get());
    EXPECT_EQ(s.edit()->cache_role, k.role) << k.rebuild << "/" << k.own_image;
    if (k.whole) {
      EXPECT_EQ(cache->rendered, std::vector<ZQ_Root *>{s.layer.get()}) << k.rebuild << "/" << k.own_image;
    } else {
      // Each child took the same pass: never the layer whole.
      EXPECT_EQ(std::count(cache->rendered.begin(), cache->rendered.end(), s.layer.get()), 0);
    }
  }
  // A rebuild that hands the pass on clears the layer's own image first.
  EXPECT_NE(s.layer->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  // Without children both take role 0.
  Layer_Scene empty;
  empty.edit()->cache_role = KOT_CACHE_ROLE_WHOLE;
  empty.edit()->HK_assign_cache_role_for_refresh(cache.get());
  EXPECT_EQ(empty.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  empty.edit()->cache_role = KOT_CACHE_ROLE_WHOLE;
  empty.edit()->HK_assign_cache_role_for_rebuild(cache.get());
  EXPECT_EQ(empty.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  for (const char *name : {"HK_assign_cache_role_for_refresh:", "HK_assign_cache_role_for_rebuild:"})
    EXPECT_TRUE(s.edit()->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

namespace layer_edit_test {

// A page layer that keeps the emphasis owner as the engine's page does.
class ZQT_Owner_Page : public KOT_Page_Layer, public HK_Page_Layer_Interface {
  ZQ_DECLARE_CLASS(ZQT_Owner_Page)
 public:
  KOT_Graphic_Master *owner = nullptr;
  KOT_Graphic_Master *get_HK_emphasis_owner() override { return owner; }
  void set_HK_emphasis_owner(KOT_Graphic_Master *value) override { owner = value; }
};
ZQ_DEFINE_CLASS(ZQT_Owner_Page, KOT_Page_Layer, {}, {})

}  // namespace layer_edit_test

TEST(LayerEmphasis, OnePulseRunsOnAPageAndItsOwnerIsRecorded) {
  Layer_Scene s, other;
  ZQ_Ref<layer_edit_test::ZQT_Owner_Page> page(static_cast<layer_edit_test::ZQT_Owner_Page *>(
      (new layer_edit_test::ZQT_Owner_Page)->KOT_init_with_view_master(s.view.get())));
  page->set_KOT_document(s.document.get());
  s.view->page_layer = page.get();
  other.view->page_layer = page.get();
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = other.add(10, 10, 40, 40);
  ZQ_Ref<KOT_Run_Loop_Driver> driver(
      (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, s.document.get()));
  s.document->set_KOT_event_loop(driver.get());
  other.document->set_KOT_event_loop(driver.get());
  other.edit()->HK_emphasize_graphic(b);
  EXPECT_EQ(page->owner, other.layer.get());
  // The caching mode follows a running pulse.
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  s.edit()->HK_assign_cache_role(cache.get());
  EXPECT_EQ(cache->mode, 1u);
  // Emphasising on this layer stops the other layer's pulse.
  s.edit()->HK_emphasize_graphic(a);
  EXPECT_EQ(other.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(other.edit()->emphasis_timer, nullptr);
  EXPECT_EQ(page->owner, s.layer.get());
  s.edit()->HK_stop_emphasis(nullptr);
  EXPECT_EQ(page->owner, nullptr);
  s.document->set_KOT_event_loop(nullptr);
  other.document->set_KOT_event_loop(nullptr);
  s.view->page_layer = s.page.get();
  other.view->page_layer = other.page.get();
}

TEST(LayerPointer, AStatusRefreshDescribesThePointerUnlessAGestureRuns) {
  Layer_Scene s;
  s.add(0, 0, 40, 40);
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  auto e = layer_edit_test::pointer_event(KOT_EVENT_FLAGS_CHANGED, 20, 20);
  s.edit()->HK_show_status_text(e.get());
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{8, 101, 10101, 10008}));
  EXPECT_EQ(e->is_handled, uint32_t(HK_EVENT_HANDLED));
  // While the band is dragged the cursor is only set again.
  q->kinds.clear();
  s.edit()->set_HK_tracking_state(HK_TRACKING_RUBBER_BAND);
  s.edit()->HK_show_status_text(e.get());
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{8, 10008}));
  s.edit()->set_HK_tracking_state(HK_TRACKING_IDLE);
  s.edit()->set_HK_event_qualifier(nullptr);
}

namespace layer_edit_test {

// A qualifier of commands: notes each question and notice as "v3" (valid
// for 3?), "s3" (may 3 go ahead?) and "d3" (3 done) and answers as told; a
// question outside the layer's command group, or a notice without the
// notice offset, is noted with a "!".
class ZQT_Command_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Command_Qualifier)
 public:
  uint8_t answer = 1;
  std::string calls;
  static std::string mark(const char *what, uint32_t group, uint32_t expected, uint32_t n) {
    return what + std::to_string(n) + (group == expected ? ";" : "!;");
  }
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    return calls += mark("v", group, HK_COMMAND_GROUP_LAYER, n), answer;
  }
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    return calls += mark("s", group, HK_COMMAND_GROUP_LAYER, n), answer;
  }
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    calls += mark("d", group, HK_QUALIFIER_NOTICE + HK_COMMAND_GROUP_LAYER, n);
  }
};
ZQ_DEFINE_CLASS(ZQT_Command_Qualifier, HK_Event_Qualifier_Interface, {}, {})

// The page layer as the undo manager asks it: only its root layer.
class ZQT_Root_Page : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Root_Page)
 public:
  ZQ_Root *root = nullptr;
  ZQ_Root *get_HK_root_layer() { return root; }
};
const ZQ_Method_Entry k_root_page_methods[] = {
    ZQ_METHOD("get_HK_root_layer", &ZQT_Root_Page::get_HK_root_layer),
};
ZQ_DEFINE_CLASS(ZQT_Root_Page, ZQ_Root, k_root_page_methods, {})

HK_Layer_Commands *commands_of(const Layer_Scene &s) {
  return dynamic_cast<HK_Layer_Commands *>(s.edit()->get_HK_layer_commands());
}

std::string text_of(ZQ_Root *title) { return title ? static_cast<KOF_Widestring *>(title)->KOF_utf8_value() : "nil"; }

}  // namespace layer_edit_test

TEST(LayerCommands, AligningLeftEdgesIsOneUndoStepAndRedoMovesBothAgain) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  // An empty history: nothing to undo or redo, bare titles.
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo");
  EXPECT_EQ(text_of(undo->KOT_redo_menu_item_title()), "Redo");
  EXPECT_EQ(undo->get_HK_undo_action_name(), HK_Undo_Manager::get_HK_empty_action_name());
  EXPECT_EQ(undo->KOT_undo(), 0);

  s.edit()->HK_select_all();
  ASSERT_EQ(commands->HK_align_left_edges(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 10);
  EXPECT_EQ(history_titles(a->edit_part), (std::vector<std::string>{"Align Left Edges"}));
  EXPECT_EQ(history_titles(b->edit_part), (std::vector<std::string>{"Align Left Edges"}));
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Align Left Edges"}));
  EXPECT_EQ(undo->KOT_can_undo(), 1);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo Selection Align Left Edges");

  // The first undo reverts exactly the alignment; redo brings it back.
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 30);
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(commands->HK_history_index_offset_by(-1), HK_NO_HISTORY_POSITION);
  EXPECT_EQ(undo->KOT_can_redo(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 10);
  EXPECT_EQ(undo->KOT_can_redo(), 0);

  // With recording off the command still moves the graphics.
  s.page->set_KOT_does_use_history(0);
  const uint32_t steps = s.edit()->KOT_history_step_count();
  EXPECT_EQ(commands->HK_align_right_edges(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 30);  // from 20
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 30);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), steps);

  // Without a root layer the manager answers nothing.
  page->root = nullptr;
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo");
}

TEST(LayerCommands, HistoryOffsetsStayInsideTheRecordedSteps) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  s.add(0, 0, 10, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  for (const char *title : {"Paste", "Paste", "Paste"}) {
    ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(title));
    s.edit()->HK_record_history_type(name.get(), HK_LAYER_HISTORY_SORT);
  }
  struct Case {
    uint32_t position;
    int32_t offset;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, -1, HK_NO_HISTORY_POSITION}, {0, 1, 1}, {2, 1, HK_NO_HISTORY_POSITION}, {3, -3, 0},
      {3, -4, HK_NO_HISTORY_POSITION}, {1, 0, 1}, {1, INT32_MIN, HK_NO_HISTORY_POSITION},
  };
  for (const Case &c : cases) {
    s.edit()->set_KOT_history_index(c.position);
    EXPECT_EQ(commands->HK_history_index_offset_by(c.offset), c.expected) << c.position << " " << c.offset;
  }
  EXPECT_EQ(text_of(commands->HK_history_title_at_index(2)), "Paste");
  EXPECT_EQ(commands->HK_history_title_at_index(3), nullptr);
}

TEST(LayerCommands, AvailabilityFollowsTheSelectionAndTheQualifier) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.add(40, 0, 50, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  struct Case {
    std::vector<KOT_Graphic_Master *> selected;
    uint8_t order, align, group, remove;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{a}, 1, 0, 1, 1},
      {{a, b}, 1, 1, 1, 1},
      {s.children, 0, 1, 1, 1},
  };
  for (const Case &c : cases) {
    s.edit()->HK_deselect_all();
    for (KOT_Graphic_Master *g : c.selected) s.edit()->get_HK_graphic_list()->HK_add_graphic(g);
    const size_t n = c.selected.size();
    EXPECT_EQ(commands->HK_can_order_front(), c.order) << n;
    EXPECT_EQ(commands->HK_can_order_backward(), c.order) << n;
    EXPECT_EQ(commands->HK_can_align_horizontal_centers(), c.align) << n;
    EXPECT_EQ(commands->HK_can_group(), c.group) << n;
    EXPECT_EQ(commands->HK_can_delete(), c.remove) << n;
  }
  // Only locked graphics selected: nothing to delete.
  s.edit()->HK_deselect_all();
  s.edit()->get_HK_graphic_list()->HK_add_graphic(a);
  a->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(commands->HK_can_delete(), 0);
  EXPECT_EQ(commands->HK_can_print(), 1);
  // With qualifiers in use the qualifier's validation decides.
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  s.page->set_KOT_does_use_event_qualifiers(1);
  EXPECT_EQ(commands->HK_can_delete(), 1);
  q->answer = 0;
  EXPECT_EQ(commands->HK_can_order_front(), 0);
  EXPECT_EQ(q->calls, "v3;v10;");
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(LayerCommands, OrderMovesOnlyTheFocusedGraphicAndDeleteLeavesTheLocked) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  KOT_Graphic_Master *c = s.add(40, 0, 50, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  HK_Graphic_List *drawn = HK_graphic_list_of(s.layer->draw_part);
  // Without a focused graphic nothing is recorded or moved; the qualifier
  // is still told.
  EXPECT_EQ(commands->HK_order_front(), 1);
  EXPECT_EQ(drawn->HK_graphic_at_index(2), c);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  EXPECT_EQ(q->calls, "s10;d10;");
  s.edit()->set_HK_focused_graphic(a);
  EXPECT_EQ(commands->HK_order_front(), 1);
  EXPECT_EQ(drawn->HK_graphic_at_index(2), a);
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Order Front"}));
  s.edit()->set_HK_focused_graphic(nullptr);

  // Delete: locked only is refused before the qualifier is asked; else the
  // unlocked go and the locked stay selected.
  q->calls.clear();
  s.edit()->HK_deselect_all();
  for (KOT_Graphic_Master *g : {b, c}) g->edit_part->set_KOT_is_selected(1);
  s.edit()->get_HK_graphic_list()->HK_add_graphic(b);
  b->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(commands->HK_delete_selection(), 0);
  EXPECT_EQ(q->calls, "");
  s.edit()->get_HK_graphic_list()->HK_add_graphic(c);
  q->answer = 0;
  EXPECT_EQ(commands->HK_delete_selection(), 0);
  EXPECT_EQ(drawn->get_HK_graphic_count(), 3u);
  q->answer = 1;
  EXPECT_EQ(commands->HK_delete_selection(), 1);
  EXPECT_EQ(q->calls, "s3;s3;d3;");
  EXPECT_EQ(drawn->HK_index_of_graphic(c), 0xFFFFFFFFu);
  EXPECT_NE(drawn->HK_index_of_graphic(b), 0xFFFFFFFFu);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{b}));
  EXPECT_EQ(history_titles(s.edit()).back(), "Delete Selection");
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(EditCommands, SelectionByIndexMoveAndFocus) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  HK_Edit_Commands *commands = s.edit()->get_HK_edit_commands();
  ASSERT_NE(commands, nullptr);
  using Selection = std::vector<KOT_Graphic_Master *>;
  struct Step {
    void (HK_Edit_Commands::*operation)(uint32_t);
    uint32_t index;
    Selection expected;
  };
  const Step steps[] = {
      {&HK_Edit_Commands::HK_select_child_at_index, 1, {b}},
      {&HK_Edit_Commands::HK_select_child_at_index, 0, {b, a}},
      {&HK_Edit_Commands::HK_select_child_at_index, 0, {b, a}},  // already selected
      {&HK_Edit_Commands::HK_deselect_child_at_index, 1, {a}},
      {&HK_Edit_Commands::HK_select_only_child_at_index, 1, {b}},
      {&HK_Edit_Commands::HK_select_child_at_index, 2, {b}},  // past the children
      {&HK_Edit_Commands::HK_select_only_child_at_index, 0xFFFFFFFFu, {b}},
  };
  for (const Step &step : steps) {
    (commands->*step.operation)(step.index);
    EXPECT_EQ(s.selection(), step.expected) << step.index;
  }
  // Moving takes locked members along and records no step.
  s.edit()->HK_select_all();
  a->edit_part->set_KOT_is_locked(1);
  commands->HK_move_selection_by(KOT_Point{1, 0});
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 1);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 21);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // Forgetting the focus with nothing selected selects all; focusing the
  // focused graphic again keeps it focused and being edited.
  s.edit()->HK_deselect_all();
  commands->HK_make_focused_graphic(nullptr);
  EXPECT_EQ(s.selection().size(), 2u);
  commands->HK_focus_child_at_index(1);
  commands->HK_make_focused_graphic(b);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), b);
  EXPECT_EQ(b->edit_part->get_KOT_is_being_edited(), 1);
  EXPECT_EQ(commands->get_HK_command_mode(), uint32_t(HK_COMMAND_MODE_PLAIN));
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_PALETTE);
  EXPECT_EQ(commands->get_HK_command_mode(), uint32_t(HK_COMMAND_MODE_GRAPHIC_EDIT));
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_EDITING);
}

namespace layer_edit_test {

// An alert panel that loads nothing and notes where it was shown.
class ZQT_Confirm_Alert : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(ZQT_Confirm_Alert)
 public:
  int shown = 0;
  ZQT_Confirm_Alert *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  uint8_t KOT_present_at_graphic_in_view(ZQ_Root *, ZQ_Root *) override { return ++shown, 1; }
};
ZQ_DEFINE_CLASS(ZQT_Confirm_Alert, KOT_Alert_Selector, {}, {})

}  // namespace layer_edit_test

TEST(LayerCommands, DeletingAnArrangedGraphicAlwaysAsksAndOnlyTheFirstButtonDeletes) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  a->source_part->arranger = static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init());
  KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Confirm_Alert::KOF_class_record());
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  s.page->set_KOT_selector_manager(manager.get());
  s.document->set_KOTN_caution_notice(0);
  HK_Layer_Commands *commands = commands_of(s);
  auto *alert = static_cast<ZQT_Confirm_Alert *>(
      manager->KOT_selector_of_class_variant(ZQT_Confirm_Alert::KOF_class_record(), 1));
  struct Case {
    KOT_Graphic_Master *selected;
    const char *message;  // nil: deleted at once
  };
  const Case cases[] = {
      {a, "This graphic is controlled by an Arranger. If you delete it then that relationship will be destroyed."},
      {b, nullptr},
  };
  for (const Case &c : cases) {
    s.edit()->HK_deselect_all();
    c.selected->edit_part->set_KOT_is_selected(1);
    s.edit()->get_HK_graphic_list()->HK_add_graphic(c.selected);
    const int shown = alert->shown;
    EXPECT_EQ(commands->HK_delete_selection(), 1);
    EXPECT_EQ(alert->shown - shown, c.message ? 1 : 0);
    if (!c.message) {
      EXPECT_EQ(c.selected->edit_part->get_KOT_is_selected(), 0);
      continue;
    }
    EXPECT_EQ(text_of(alert->get_KOT_title_string()), "Really Delete?");
    EXPECT_EQ(text_of(alert->get_KOT_message_string()), c.message);
    EXPECT_EQ(text_of(alert->get_KOT_second_button_title()), "Don't Delete");
    ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
    answer->set_KOT_result_code(2);
    commands->HK_delete_selection_after_alert(answer.get());
    EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{c.selected}));
    answer->set_KOT_result_code(1);
    commands->HK_delete_selection_after_alert(answer.get());
    EXPECT_TRUE(s.selection().empty());
  }
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Delete Selection", "Delete Selection"}));
  s.page->set_KOT_selector_manager(nullptr);
  KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
}

TEST(LayerCommands, UngroupAsksByTheLargestKindAndANonGroupSelectionIsRefused) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Confirm_Alert::KOF_class_record());
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  s.page->set_KOT_selector_manager(manager.get());
  auto *alert = static_cast<ZQT_Confirm_Alert *>(
      manager->KOT_selector_of_class_variant(ZQT_Confirm_Alert::KOF_class_record(), 1));
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  HK_Layer_Commands *commands = commands_of(s);
  s.edit()->HK_select_all();
  struct Case {
    uint32_t kind_a, kind_b;
    bool arranged_a;
    uint32_t code;
    const char *message;
  };
  const Case cases[] = {
      {HK_CONTAINER_PLAIN, HK_CONTAINER_GRAPH, false, HK_UNGROUP_GRAPH, nullptr},
      {HK_CONTAINER_GROUP, HK_CONTAINER_TABLE_GROUP, false, HK_UNGROUP_TABLE_GROUP,
       "A table graphic was encountered. Do you really want to ungroup?"},
      {HK_CONTAINER_DATA_TABLE, HK_CONTAINER_PLAIN, false, HK_UNGROUP_DATA_TABLE,
       "A spreadsheet was encountered. Do you really want to ungroup?"},
      {HK_CONTAINER_GROUP, HK_CONTAINER_DATA_TABLE, true, HK_UNGROUP_ARRANGED_GROUP,
       "A group with an arranger was encountered. Do you really want to ungroup?"},
  };
  for (const Case &c : cases) {
    static_cast<HK_Graphic_Master *>(a)->container_kind = c.kind_a;
    static_cast<HK_Graphic_Master *>(b)->container_kind = c.kind_b;
    if (c.arranged_a) a->source_part->arranger = static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init());
    const int shown = alert->shown;
    EXPECT_EQ(commands->HK_ungroup_after_alert(nullptr), c.code);
    EXPECT_EQ(commands->HK_ungroup_selection(), 1);
    EXPECT_EQ(alert->shown - shown, c.message ? 1 : 0) << c.code;
    if (c.message) { EXPECT_EQ(text_of(alert->get_KOT_message_string()), c.message); }
  }
  // Declining the confirmation takes nothing apart; the qualifier hears it.
  q->calls.clear();
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(2);
  commands->HK_ungroup_after_confirmation(answer.get());
  EXPECT_EQ(q->calls, "d8;");
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // Plain graphics only: NO, nothing recorded, the qualifier told.
  for (KOT_Graphic_Master *g : {a, b}) static_cast<HK_Graphic_Master *>(g)->container_kind = HK_CONTAINER_PLAIN;
  q->calls.clear();
  EXPECT_EQ(commands->HK_ungroup_selection(), 0);
  EXPECT_EQ(q->calls, "s8;d8;");
  EXPECT_EQ(s.edit()->get_HK_edit_commands()->HK_ungroup_selection(), 0);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // One graphic: plain graphics and graphs are left alone; a group is
  // taken apart with its own "Ungroup" step.
  HK_Edit_Commands *edit_commands = s.edit()->get_HK_edit_commands();
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 0);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_GRAPH;
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 0);
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(nullptr), 0);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_GROUP;
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 1);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 1u);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_PLAIN;
  s.edit()->set_HK_event_qualifier(nullptr);
  s.page->set_KOT_selector_manager(nullptr);
  KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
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
TEST(LayerCommands, TheLastStateSnapshotRecordsOneStepAcrossTheSelection) {
  Layer_Scene s;
  s.edit()->HK_ensure_edit_helpers();
  ASSERT_NE(dynamic_cast<HK_Last_State *>(s.edit()->get_HK_last_state()), nullptr);
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  s.edit()->HK_select_all();
  // The seam is taken on: none of its operations reports.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t aligned = commands->HK_align_right_edges();
  const std::string printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(aligned, 1);
  for (const char *seam : {"HK_reset_snapshot", "HK_register_graphic", "get_HK_is_valid", "HK_capture_current_state"})
    EXPECT_EQ(printed.find(seam), std::string::npos) << printed;
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Align Right Edges"}));
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo Selection Align Right Edges");
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 20);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(undo->KOT_can_redo(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
}

// Two commands, two steps back, one forward: the first command's state
// comes back, its graphics active.
TEST(LayerCommands, TheHistoryStepsForwardAfterSteppingBack) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  s.edit()->HK_select_all();
  ASSERT_EQ(commands->HK_align_right_edges(), 1);  // a: 40..50
  ASSERT_EQ(commands->HK_align_bottom_edges(), 1);  // a: y 0..10, b: y 0..10
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 0);
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 20);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 20);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 20);
  EXPECT_EQ(a->get_KOT_is_active(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 0);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
}

// The chart code's event qualifiers over a layer in a view: a rectangle at
// (0,0)-(40,40) and a group of two bars at (100,0)-(140,40). Hit, hover,
// unhover and unhit go to the target by event kind, with the 1-based hit
// index and the hit place in data coordinates; double clicks send nothing;
// the bar qualifier counts only the bars of a hit group.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "pageview/charts/quorvel_code_selector.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include "foundation/collections/kof_widestring.h"

#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A target that notes the messages it receives.
class qct_Target : public QuorvelCodeEventQualifier_Protocol {
  ZQ_DECLARE_CLASS(qct_Target)
 public:
  // Messages stay in order of arrival, so comparing the whole list once checks what was sent, in
  // which order, and that nothing else came.
  std::vector<std::string> heard;
  void QC_perform_data_graphic_hit() override { heard.push_back("hit"); }
  void QC_perform_data_graphic_unhit() override { heard.push_back("unhit"); }
  void QC_perform_data_graphic_hover() override { heard.push_back("hover"); }
  void QC_perform_data_graphic_unhover() override { heard.push_back("unhover"); }
  // The text follows the word and one space, so an entry without text is noted as "enter " with
  // the trailing space kept.
  void QC_enter_data_selector_string(KOF_String *text) override { heard.push_back("enter " + KOF_text(text)); }
  void QC_insert_data_selector_string(KOF_String *text) override { heard.push_back("insert " + KOF_text(text)); }
  void QC_cancel_data_selector() override { heard.push_back("cancel"); }
};
ZQ_DEFINE_CLASS(qct_Target, QuorvelCodeEventQualifier_Protocol, {}, {})

namespace event_qualifier_test {

// Builds by hand the smallest view in which an edit part can find graphics under a point. Members
// are made from top to bottom and go in the reverse order, and several initialisers and the
// destructor depend on that. box and group are plain pointers, through which the scene holds no
// reference.
struct Qualifier_Scene {
  // Read by the initialiser, so before the constructor body switches the mode; the destructor puts
  // this value back for the tests that run later in the same process.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  // Needs view to exist already, so it has to stay declared below it.
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  KOT_Graphic_Master *box = nullptr;
  KOT_Graphic_Master *group = nullptr;

  // Makes one rectangle tied to the scene's view and mapping. It does not enter the content index
  // here: the caller registers the result, or puts it into a group that is registered.
  KOT_Graphic_Master *rectangle(KOT_Graphic_Master *parent, KOT_Rectangle frame) {
    KOT_Graphic_Master *made = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(parent);
    made->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(made->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    // Not every rectangle need have an edit part, hence the check; where there is one, drawing is
    // kept away from it.
    if (made->edit_part) made->edit_part->does_draw_through_edit_part = 0;
    made->source_part->HK_set_frame(frame);
    made->source_part->HK_update_geometry();
    // Comes last, after the frame is set and the geometry updated, so that the draw part works
    // from the final frame and not from the one the rectangle was born with.
    draw->HK_pull_source_data();
    return made;
  }

  Qualifier_Scene() {
    // Data and view rectangles are equal, so a place in the view and its data coordinates have the
    // same numbers: an event at (20,10) is expected to give the hit values 20 and 10. The 300 by
    // 300 area also leaves room for misses such as (250,250).
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    // Mode 0 lasts just while the layer is made; its new edit part, the rectangles and the group
    // are made in mode 1.
    KOT_set_run_mode(0);
    layer.reset(static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    // The edit part the layer came with makes way for an HK_Layer_Edit. The local pointer is
    // needed because the layer no longer leads to the old part once it is cleared.
    if (KOT_Graphic_Edit *edit = layer->edit_part) {
      layer->set_KOT_edit_part(nullptr);
      // is_owned tells whether there is a reference to give back; a part without the flag is left
      // alone.
      if (edit->is_owned) edit->KOF_release();
    }
    KOT_set_run_mode(1);
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    // No ZQ_Ref holds the new part, so the flag marks it as owned by its layer, the same flag that
    // was tested on the old part above.
    made->is_owned = 1;
    layer->set_KOT_edit_part(made);
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping was just added at the end, so its index is the length less one: 0 if the list
    // was empty before, 1 if it held one entry.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // Has to come before the content index is fetched, since the index is used below without a
    // null check.
    edit()->HK_ensure_edit_helpers();
    edit()->set_HK_interaction_mode(0);
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    box = rectangle(layer.get(), KOT_Rectangle{{0, 0}, {40, 40}});
    index->HK_register_graphic(box);
    group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    group->widget = view.get();
    if (auto *group_draw = dynamic_cast<HK_Graphic_Draw *>(group->draw_part)) group_draw->coordinate_mapping = mapping.get();
    HK_Graphic_List *bars = HK_graphic_list_of(group->source_part);
    // The bars have the layer as parent but are entered in the group's list, and just the group
    // goes into the content index. A hit at (130,10) therefore leads to the group, and a qualifier
    // has to look inside it to tell which bar was meant.
    bars->HK_add_graphic(rectangle(layer.get(), KOT_Rectangle{{100, 0}, {115, 40}}));
    // Spans x 125 to 140 and y 0 to 20, so (130,10) lies in this bar and (105,10) in the first.
    // Between x 115 and 125 there is a gap.
    bars->HK_add_graphic(rectangle(layer.get(), KOT_Rectangle{{125, 0}, {140, 20}}));
    // Waits until both bars are in the list, because the extent of the group depends on them.
    group->source_part->HK_update_geometry();
    if (group->draw_part) group->draw_part->HK_pull_source_data();
    index->HK_register_graphic(group);
    // Runs once both graphics are registered, so that the part lists and the bounds cover the box
    // and the group alike.
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
  }
  ~Qualifier_Scene() {
    // page is declared after view and so goes first; clearing the pointer keeps the view from
    // holding a page that is gone.
    view->page_layer = nullptr;
    KOT_set_run_mode(saved_mode);
  }
  // The cast is unchecked and holds because the constructor has put an HK_Layer_Edit in place;
  // before that step this must not be called.
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  ZQ_Ref<KOT_Event_Record> event(double x, double y, uint32_t clicks = 1) const {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->location = KOT_Point{x, y};
    e->click_count = clicks;
    return e;
  }
};

// Each test gets a fixture of its own, so heard starts empty and the scene starts with no hit.
struct Event_Qualifier_Test : ::testing::Test {
  Qualifier_Scene scene;
  ZQ_Ref<qct_Target> target{static_cast<qct_Target *>((new qct_Target)->KOF_init())};

  // Makes a qualifier of the wanted kind that already reports to target. The target belongs to the
  // fixture and so outlives a qualifier held in a test body.
  template <class Q>
  ZQ_Ref<Q> qualifier() {
    ZQ_Ref<Q> made(static_cast<Q *>((new Q)->KOF_init()));
    made->set_QC_target(target.get());
    return made;
  }
  // Passes one event to the qualifier and expects the answer 0, whether or not the event leads to
  // a message.
  void send(QuorvelCodeEventQualifier *q, uint32_t kind, double x, double y, uint32_t clicks = 1) {
    ZQ_Ref<KOT_Event_Record> e = scene.event(x, y, clicks);
    EXPECT_EQ(q->HK_handle_event_edit_event(kind, scene.edit(), e.get()), 0);
  }
};

TEST_F(Event_Qualifier_Test, TheBaseSendsHitHoverAndTheirEndsByKind) {
  ZQ_Ref<QuorvelCodeEventQualifier> q = qualifier<QuorvelCodeEventQualifier>();
  // Before the first event the index has its own "no hit" value and the places are NaN, so neither
  // can be mistaken for a real hit at 0.
  EXPECT_EQ(q->get_QC_data_graphic_hit_index(), QC_NO_HIT_INDEX);
  EXPECT_TRUE(std::isnan(q->get_QC_hit_x_value()));
  send(q.get(), QC_EVENT_MOUSE_MOVED, 20, 10);
  EXPECT_EQ(q->get_QC_graphic(), scene.box);
  EXPECT_EQ(q->get_QC_data_graphic_hit_index(), 1u);
  EXPECT_NEAR(q->get_QC_hit_x_value(), 20, 1e-9);
  EXPECT_NEAR(q->get_QC_hit_y_value(), 10, 1e-9);
  send(q.get(), QC_EVENT_MOUSE_MOVED, 250, 250);  // empty area
  send(q.get(), QC_EVENT_MOUSE_MOVED, 250, 250);  // again: the base says so again
  EXPECT_EQ(q->get_QC_graphic(), nullptr);
  // Hit values keep the last hit's place after a miss.
  EXPECT_NEAR(q->get_QC_hit_x_value(), 20, 1e-9);
  send(q.get(), QC_EVENT_MOUSE_DOWN, 10, 10);
  send(q.get(), QC_EVENT_MOUSE_UP, 10, 10);
  send(q.get(), QC_EVENT_MOUSE_UP, 10, 10);  // no hit left: nothing
  send(q.get(), QC_EVENT_MOUSE_DOWN, 10, 10, 2);  // a double click: nothing
  // Seven events give five messages: the second mouse up and the double click are the silent ones.
  EXPECT_EQ(target->heard, (std::vector<std::string>{"hover", "unhover", "unhover", "hit", "unhit"}));
  // Unlike a miss, which leaves the last place readable, this clears both the index and the hit
  // values.
  q->QC_associate_with_image_maker(nullptr);
  EXPECT_EQ(q->get_QC_data_graphic_hit_index(), QC_NO_HIT_INDEX);
  EXPECT_TRUE(std::isnan(q->get_QC_hit_y_value()));
}

TEST_F(Event_Qualifier_Test, TheBarQualifierCountsTheBarsOfAHitGroup) {
  ZQ_Ref<QuorvelCodeBarChartEventQualifier> q = qualifier<QuorvelCodeBarChartEventQualifier>();
  send(q.get(), QC_EVENT_MOUSE_MOVED, 130, 10);  // the second bar
  // The last message is printed on failure; the check for an empty list comes first because back()
  // on an empty vector is undefined.
  ASSERT_EQ(q->get_QC_data_graphic_hit_index(), 2u) << (target->heard.empty() ? "" : target->heard.back());
  EXPECT_NE(q->get_QC_graphic(), scene.group);
  // Here two misses in a row give a single unhover, where the base qualifier gives one for each.
  send(q.get(), QC_EVENT_MOUSE_MOVED, 250, 250);  // off the bars
  send(q.get(), QC_EVENT_MOUSE_MOVED, 250, 250);  // again: nothing more
  send(q.get(), QC_EVENT_MOUSE_MOVED, 20, 10);    // a plain rectangle counts for nothing
  send(q.get(), QC_EVENT_MOUSE_DOWN, 105, 10, 2);  // a double click over a bar: nothing
  send(q.get(), QC_EVENT_MOUSE_DOWN, 105, 10);
  // x 105 lies within the first bar, 100 to 115, so the index is 1.
  EXPECT_EQ(q->get_QC_data_graphic_hit_index(), 1u);
  send(q.get(), QC_EVENT_MOUSE_UP, 105, 10);
  EXPECT_EQ(target->heard, (std::vector<std::string>{"hover", "unhover", "hit", "unhit"}));
}

TEST_F(Event_Qualifier_Test, ThePointerShowsTheSelectionCursorOverWhatCounts) {
  ZQ_Ref<KOT_CSS_Cursor_Set> cursors(
      static_cast<KOT_CSS_Cursor_Set *>((new KOT_CSS_Cursor_Set)->KOT_init_with_owner_holder(nullptr, nullptr)));
  scene.document->set_KOT_cursor_set(cursors.get());
  // Must not be null, or the comparisons below could pass with no cursor set at all.
  ZQ_Root *selection = cursors->get_KOT_selection_cursor();
  ASSERT_NE(selection, nullptr);
  ZQ_Ref<QuorvelCodeBarChartEventQualifier> bars = qualifier<QuorvelCodeBarChartEventQualifier>();
  send(bars.get(), QC_EVENT_MOUSE_MOVED, 130, 10);  // over a bar
  EXPECT_EQ(cursors->get_KOT_current_cursor(), selection);
  send(bars.get(), QC_EVENT_MOUSE_MOVED, 250, 250);  // off it: the edit part's cursor (none: the default)
  EXPECT_EQ(cursors->get_KOT_current_cursor(), cursors->get_KOT_default_cursor());
  // Goes back over the bar first, since the check before left the default cursor; the cursor
  // update at the same place then has to keep the selection cursor.
  send(bars.get(), QC_EVENT_MOUSE_MOVED, 130, 10);
  send(bars.get(), QC_EVENT_CURSOR_UPDATE, 130, 10);
  EXPECT_EQ(cursors->get_KOT_current_cursor(), selection);
  // The line qualifier shows it only over a point of a line: a rectangle
  // hit has no vertex.
  ZQ_Ref<QuorvelCodeLineGraphEventQualifier> line = qualifier<QuorvelCodeLineGraphEventQualifier>();
  send(line.get(), QC_EVENT_MOUSE_MOVED, 20, 10);
  EXPECT_EQ(line->get_QC_graphic(), scene.box);
  // The selection cursor was still showing from the bar, so this also proves that the line
  // qualifier takes it away.
  EXPECT_EQ(cursors->get_KOT_current_cursor(), cursors->get_KOT_default_cursor());
  // cursors ends with the test body while the document lives on in the fixture, so the document
  // lets go of it here.
  scene.document->set_KOT_cursor_set(nullptr);
}

TEST_F(Event_Qualifier_Test, TheGroupQualifierNamesAndDescribesTheHitChild) {
  // The list counts from 0, so index 1 is the second bar, which the qualifier reports as hit index
  // 2.
  KOT_Graphic_Master *bar = HK_graphic_list_of(scene.group->source_part)->HK_graphic_at_index(1);
  ASSERT_NE(bar->get_KOT_name_part(), nullptr);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("bar_2"));
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init_from_utf8("Second bar"));
  // Name and description go on the bar and not on the group. The qualifier still answers with the
  // group as its graphic, so the texts checked below can come from nowhere but the hit child.
  bar->get_KOT_name_part()->set_KOT_widget_name(name.get());
  bar->get_KOT_name_part()->set_KOT_widget_description(description.get());
  ZQ_Ref<QuorvelCodeGroupEventQualifier> q = qualifier<QuorvelCodeGroupEventQualifier>();
  send(q.get(), QC_EVENT_MOUSE_MOVED, 130, 10);
  EXPECT_EQ(q->get_QC_graphic(), scene.group);
  EXPECT_EQ(q->get_QC_data_graphic_hit_index(), 2u);
  EXPECT_EQ(KOF_text(q->get_QC_hit_name()), "bar_2");
  EXPECT_EQ(KOF_text(q->get_QC_hit_description()), "Second bar");
  EXPECT_EQ(target->heard, (std::vector<std::string>{"hover"}));
}

TEST(Event_Qualifier, OnlyTheNoHitIndexIsInvalid) {
  EXPECT_FALSE(QuorvelCodeEventQualifier::QC_is_valid_index(QC_NO_HIT_INDEX));
  // 0 passes although hits are counted from 1: the check rules out the one reserved value and not
  // a range.
  EXPECT_TRUE(QuorvelCodeEventQualifier::QC_is_valid_index(0));
  EXPECT_TRUE(QuorvelCodeEventQualifier::QC_is_valid_index(0xFFFFFFFEu));
}

TEST(Quorvel_Code_Selector, SharedPanelsBecomeCurrentUntilDismissedOrCompleted) {
  ZQ_Ref<qct_Target> target(static_cast<qct_Target *>((new qct_Target)->KOF_init()));
  QuorvelCodeSelector *modify = QuorvelCodeSelector::QC_modify_for_graph_view_target(nullptr, target.get());
  ASSERT_NE(modify, nullptr);
  EXPECT_EQ(QuorvelCodeSelector::QC_current_shared(), modify);
  EXPECT_EQ(modify->get_QC_target(), target.get());
  // Asking again for the same kind gives the same panel, with no second one made; the information
  // panel below is a separate object and takes over as the current one.
  EXPECT_EQ(QuorvelCodeSelector::QC_modify_for_graph_view_target(nullptr, target.get()), modify);
  QuorvelCodeSelector *information = QuorvelCodeSelector::QC_information_for_graph_view_target(nullptr, target.get());
  EXPECT_NE(information, modify);
  EXPECT_EQ(QuorvelCodeSelector::QC_current_shared(), information);
  // Dismissing does two things: no panel is current any more, and the panel forgets its target.
  information->QC_dismiss();
  EXPECT_EQ(QuorvelCodeSelector::QC_current_shared(), nullptr);
  EXPECT_EQ(information->get_QC_target(), nullptr);
  // A completed entry hands the text over and leaves nothing current.
  QuorvelCodeSelector::QC_modify_for_graph_view_target(nullptr, target.get());
  modify->KOT_data_entered(nullptr);
  EXPECT_EQ(QuorvelCodeSelector::QC_current_shared(), nullptr);
  // The target is still reached after the completed entry, so completing clears the current panel
  // but, unlike dismissing, keeps the target.
  modify->KOT_data_inserted(nullptr);
  modify->KOT_data_cancelled(nullptr);
  EXPECT_EQ(target->heard, (std::vector<std::string>{"enter ", "insert ", "cancel"}));
  // The shared panel outlives this test and the target does not, so the link is cut by hand; the
  // information panel lost its target when it was dismissed.
  modify->set_QC_target(nullptr);
}

}  // namespace event_qualifier_test

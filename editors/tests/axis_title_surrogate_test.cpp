// The title and label sub-inspector of the sample page's linear graph's x
// axis: the empty-title alert (also for a position click), the location
// and offset-type tables, the font label text, the angle stepper and dial
// with wrapping, label visibility with tick labels off, and a title typed
// through the controls on the rendered page with one undo.
#include "editors/graphs/hke_axis_title_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/kinds/hk_label.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

// A graph inspector double whose alert panel is one of its own.
class HKET_Alerting_Graph_Host : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKET_Alerting_Graph_Host)
 public:
  // Created together with the host and held by it, so the raw pointer handed out below stays good
  // as long as the host lives.
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // A test sets this to false to take the path where no alert panel can be had.
  bool has_alert = true;
  // Gives back the same panel whatever view is asked for, so a test can read the strings left in
  // it after the action has returned.
  ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t, ZQ_Root *) override {
    return has_alert ? alert.get() : nullptr;
  }
};
ZQ_DEFINE_CLASS(HKET_Alerting_Graph_Host, HKE_Graphic_Editor, {}, {})

namespace axis_title_surrogate_test {

// The member order matters: C++ destroys members in reverse, so the references to the title editor
// and its host are given up before the scene they were built on.
struct Title_Scene {
  Scene scene;
  ZQ_Ref<HKET_Alerting_Graph_Host> host;
  ZQ_Ref<HKE_Axis_Title_Editor_Surrogate> title;
  // Builds the host, then the editor for that host, then the controls, and attaches the graph
  // last, so that the closing refreshes find all controls in place.
  Title_Scene() {
    host = ZQ_Ref<HKET_Alerting_Graph_Host>(static_cast<HKET_Alerting_Graph_Host *>(
        (new HKET_Alerting_Graph_Host)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
    title = ZQ_Ref<HKE_Axis_Title_Editor_Surrogate>(static_cast<HKE_Axis_Title_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Axis_Title_Editor_Surrogate::KOF_class_record(), host.get(), 0)));
    // Set before the axis is attached; the history titles the tests expect all begin with "X
    // Axis".
    title->set_HKE_axis_orientation(HKE_AXIS_X);
    HKE_Axis_Title_Editor_Surrogate &t = *title;
    t.title_text_field = scene.keep(hket_graph_scene::new_field(nullptr));
    t.title_font_label = scene.keep(hket_graph_scene::new_field(nullptr));
    t.draw_title_button = scene.button();
    t.title_angle_dial = scene.keep((new HK_Dial_Behavior)->KOF_init());
    t.title_angle_stepper = scene.stepper();
    t.first_label_button = scene.button();
    t.intervening_labels_button = scene.button();
    t.last_label_button = scene.button();
    t.offset_type_popup = scene.popup();
    // The pop-up needs one item per offset type because the tests select by index. The items get
    // no titles, as only their positions count.
    for (uint32_t i = 0; i < HKE_LABEL_OFFSET_TYPE_COUNT; ++i)
      static_cast<HK_Popup_Button_Qualifier *>(t.offset_type_popup)->HK_add_item();
    for (uint32_t i = 0; i < HKE_TITLE_POSITION_COUNT; ++i) t.position_buttons[i] = scene.button();
    for (uint32_t i = 0; i < HKE_AXIS_LOCATION_COUNT; ++i) t.location_buttons[i] = scene.button();
    // Without a graph the editor stays unattached and the constructor still finishes. Each test
    // therefore asserts that the graph exists before it does anything else.
    if (scene.graph) {
      host->KOT_attach_to_graphic(scene.graph);
      auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(scene.graph->draw_part);
      title->HKE_attach_axis_coordinate_editor(scene.graph->get_HK_x_axis(),
                                               draw ? draw->get_HK_data_coordinate() : nullptr, host.get());
      title->HKE_update_controls();
      title->KOT_update_controls();
    }
  }
  // Looked up again on each call, so the tests read what the axis holds now and not an object
  // remembered from before a change.
  HK_Label_Source *title_source() const {
    return dynamic_cast<HK_Label_Source *>(title->get_HKE_title_graphic()->source_part);
  }
  std::string title_text() const { return title_source()->get_HK_text()->KOF_utf8_value(); }
  uint32_t history_count() const { return scene.history_count(); }
  // Turns the button on and then calls the action with it as sender. It never toggles, so pressing
  // a button twice sends it turned on both times.
  void press(ZQ_Root *button, void (HKE_Axis_Title_Editor_Surrogate::*action)(ZQ_Root *)) {
    static_cast<HK_Button_Behavior *>(button)->HK_update_state(1);
    (title.get()->*action)(button);
  }
};

}  // namespace axis_title_surrogate_test

using axis_title_surrogate_test::Title_Scene;

TEST(AxisTitleSurrogate, AnEmptiedTitleIsRevertedWithAnAlertAlsoWhenAPositionIsClicked) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  const std::string before = s.title_text();
  // An empty title to begin with would make the revert impossible to tell from the refused entry.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(text_of(s.title->title_text_field), before);
  const uint32_t entries = s.history_count();
  const uint32_t alignment = HK_axis_draw_of(s.scene.graph->get_HK_x_axis())->get_HK_title_alignment();
  // Typed empty, then a position click with the field still empty.
  type_text(s.title->title_text_field, "");
  s.title->HKE_title_text_changed(s.title->title_text_field);
  KOT_Alert_Selector *alert = s.host->alert.get();
  ASSERT_NE(alert->get_KOT_title_string(), nullptr);
  EXPECT_EQ(alert->get_KOT_title_string()->KOF_utf8_value(), "Axis Title Text");
  EXPECT_EQ(alert->get_KOT_message_string()->KOF_utf8_value(),
            "Empty text is not permitted. If you wish to remove the axis title text then deselect the Draw button "
            "instead.");
  EXPECT_EQ(alert->get_KOT_first_button_title()->KOF_utf8_value(), "Reverted");
  EXPECT_EQ(text_of(s.title->title_text_field), before);
  // The field has to be emptied again, because the refusal above has just refilled it. The
  // position click must now check the text first and change neither the text nor the alignment.
  type_text(s.title->title_text_field, "");
  s.press(s.title->position_buttons[2], &HKE_Axis_Title_Editor_Surrogate::HKE_title_position_changed);
  EXPECT_EQ(s.title_text(), before);
  EXPECT_EQ(HK_axis_draw_of(s.scene.graph->get_HK_x_axis())->get_HK_title_alignment(), alignment);
  EXPECT_EQ(text_of(s.title->title_text_field), before);
  EXPECT_EQ(s.history_count(), entries);
  // Without an alert panel nothing is shown, and the field is refilled.
  s.host->has_alert = false;
  type_text(s.title->title_text_field, "");
  s.title->HKE_title_text_changed(s.title->title_text_field);
  EXPECT_EQ(text_of(s.title->title_text_field), before);
  // With text, the position click takes the text and the position.
  type_text(s.title->title_text_field, "Seconds");
  s.press(s.title->position_buttons[2], &HKE_Axis_Title_Editor_Surrogate::HKE_title_position_changed);
  EXPECT_EQ(s.title_text(), "Seconds");
  EXPECT_EQ(HK_axis_draw_of(s.scene.graph->get_HK_x_axis())->get_HK_title_alignment(), 3u);
  // The new text and the new position came in with one click and make one entry, so a single undo
  // covers both. The refused attempts before it added none.
  EXPECT_EQ(s.history_count(), entries + 1);
}

TEST(AxisTitleSurrogate, LocationButtonsAndOffsetItemsStoreTheirTables) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Axis_Draw *draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  // Both tables are indexed by the button's tag: tag 0 gives placement 1 with side 2, tag 4 gives
  // placement 3 with side 1. The sides run 2, 1 for the first two placements but 1, 2 for the
  // third, so they cannot be computed from the tag's parity alone.
  const uint32_t placements[] = {1, 1, 2, 2, 3, 3}, sides[] = {2, 1, 2, 1, 1, 2};
  for (uint32_t tag = 0; tag < HKE_AXIS_LOCATION_COUNT; ++tag) {
    s.press(s.title->location_buttons[tag], &HKE_Axis_Title_Editor_Surrogate::HKE_axis_location_changed);
    EXPECT_EQ(draw->get_HK_axis_placement(), placements[tag]) << tag;
    EXPECT_EQ(draw->get_HK_tick_direction(), sides[tag]) << tag;
    for (uint32_t i = 0; i < HKE_AXIS_LOCATION_COUNT; ++i)
      EXPECT_EQ(HKE_graph_button_state(s.title->location_buttons[i]), i == tag) << tag << " " << i;
  }
  EXPECT_EQ(s.scene.last_history_title(), "X Axis Locations");
  auto *offsets = static_cast<HK_Popup_Button_Qualifier *>(s.title->offset_type_popup);
  // Indexed by pop-up item. The last three types are the first three plus 100, in the same order.
  const uint32_t types[] = {2, 1, 3, 102, 101, 103};
  for (uint32_t item = 0; item < HKE_LABEL_OFFSET_TYPE_COUNT; ++item) {
    offsets->HK_select_item_at_index(item);
    s.title->HKE_offset_type_changed(offsets);
    EXPECT_EQ(draw->get_HK_label_anchor(), types[item]) << item;
    // Moves the selection away first, so that HKE_show_label_numbers has to find the item from the
    // stored type. For item 5 it must go from index 0 back to 5 by way of type 103.
    offsets->HK_select_item_at_index(0);
    s.title->HKE_show_label_numbers();
    EXPECT_EQ(offsets->get_HK_selected_index(), item);
  }
  // Values outside the tables fall back instead of failing: item 6 is one past the end and gives
  // type 1, and the unknown type 7 gives item 1, which is the item of type 1.
  EXPECT_EQ(HKE_label_offset_type_of_item(6), 1u);
  EXPECT_EQ(HKE_label_offset_item_of_type(7), 1u);
}

TEST(AxisTitleSurrogate, FontLabelsShowTheWholePointsAndAFontReportBackIsOneEntry) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  KOT_Font_Cover *cover = s.scene.facility->get_KOT_font_cover();
  ASSERT_NE(cover, nullptr);
  // The size of 12.7 tells cutting off from rounding: the label must read 12 pt, where rounding
  // would give 13.
  KOT_Font *font = cover->KOT_font_named_utf8_size("Helvetica", 12.7f);
  ASSERT_NE(font, nullptr);
  // Taken from the font itself, so the expected label holds even if the font found carries a
  // different name from the one asked for.
  const std::string name = font->get_KOT_font_name()->KOF_utf8_value();
  EXPECT_EQ(HKE_axis_font_label_text(font), name + " ; 12 pt");
  const uint32_t entries = s.history_count();
  s.title->HKE_title_font_changed(font);
  EXPECT_EQ(s.title_source()->get_HK_font(), font);
  EXPECT_EQ(text_of(s.title->title_font_label), name + " ; 12 pt");
  EXPECT_EQ(s.history_count(), entries + 1);
  EXPECT_EQ(s.scene.last_history_title(), "X Axis Title Font");
}

TEST(AxisTitleSurrogate, NinetyDegreeStepsTurnTheTitleAQuarterAndAStepPastTwoPiWraps) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Axis_Draw *draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  auto *stepper = static_cast<HK_Stepper_Behavior *>(s.title->title_angle_stepper);
  auto *dial = static_cast<HK_Dial_Behavior *>(s.title->title_angle_dial);
  // Starts from a known angle, since the expected quarter turn is the sum of the steps alone.
  stepper->set_HK_control_value(0);
  for (int step = 0; step < 90; ++step) {
    stepper->set_HK_control_value(stepper->get_HK_control_value() + stepper->get_HK_increment());
    s.title->HKE_angle_changed(stepper);
  }
  // Ninety steps make pi / 2, so one increment is one degree in radians. The small tolerance
  // allows for the rounding gathered over 90 additions; the dial must follow the stepper.
  EXPECT_NEAR(draw->get_HK_title_angle(), M_PI / 2, 1e-12);
  EXPECT_NEAR(dial->get_HK_dial_angle(), M_PI / 2, 1e-12);
  // One increment past the full turn must give exactly 0 and not the one degree left over. The
  // stepper is set back too, so the next step starts again from 0.
  stepper->set_HK_control_value(2 * M_PI + stepper->get_HK_increment());
  s.title->HKE_angle_changed(stepper);
  EXPECT_EQ(draw->get_HK_title_angle(), 0);
  EXPECT_EQ(stepper->get_HK_control_value(), 0);
  EXPECT_EQ(s.scene.last_history_title(), "X Axis Title Angle");
}

TEST(AxisTitleSurrogate, TurningOnOneLabelWhileTickLabelsAreOffDrawsOnlyThatLabel) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Axis_Draw *draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  // Changed behind the editor's back, so the buttons have to be refreshed by hand before the
  // press. They then show off, whatever the single label settings are.
  draw->set_HK_draws_tick_labels(0);
  s.title->HKE_show_label_buttons();
  EXPECT_EQ(HKE_graph_button_state(s.title->first_label_button), 0);
  // The press has to turn tick labels on as a whole and store the first and middle labels as off,
  // matching their buttons. Otherwise labels set to show earlier would reappear along with the
  // last one.
  s.press(s.title->last_label_button, &HKE_Axis_Title_Editor_Surrogate::HKE_label_visibility_changed);
  EXPECT_EQ(draw->get_HK_draws_tick_labels(), 1);
  EXPECT_EQ(draw->get_HK_shows_first_label(), 0);
  EXPECT_EQ(draw->get_HK_shows_middle_labels(), 0);
  EXPECT_EQ(draw->get_HK_shows_last_label(), 1);
  EXPECT_EQ(HKE_graph_button_state(s.title->first_label_button), 0);
  EXPECT_EQ(HKE_graph_button_state(s.title->intervening_labels_button), 0);
  EXPECT_EQ(s.scene.last_history_title(), "X Axis Does Draw Last Label");
}

TEST(AxisTitleSurrogate, ATitleTypedThroughTheFieldChangesThePageAndOneUndoGivesTheSamePixels) {
  Title_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  const ZQP_Bitmap before = s.scene.page_pixels();
  ASSERT_GT(before.width, 0u);
  const uint32_t entries = s.history_count();
  type_text(s.title->title_text_field, "Elapsed time in minutes");
  s.title->HKE_title_text_changed(s.title->title_text_field);
  EXPECT_EQ(s.title_text(), "Elapsed time in minutes");
  EXPECT_EQ(s.history_count(), entries + 1);
  EXPECT_EQ(s.scene.last_history_title(), "X Axis Title");
  // Proves that the title reached the drawn page; only then does equality after the undo say
  // anything.
  EXPECT_FALSE(before.pixels == s.scene.page_pixels().pixels);
  ASSERT_EQ(s.scene.undo_last(), 1);
  EXPECT_TRUE(before.pixels == s.scene.page_pixels().pixels);
}

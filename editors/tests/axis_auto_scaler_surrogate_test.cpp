// The auto-scaler sub-inspector on the sample graph page's linear graph:
// the type pop-up's modes, the fixed limits' order checks, the radio pairs
// that cannot be clicked off, "No Data" for a graph without plotted data,
// the grid-update button enabled only while it can be turned off, and the
// force flag every edit sets.
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/graphs/hke_graph_templates.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace axis_auto_scaler_surrogate_test {

// An auto-scaler sub-inspector of the scene's x axis with its controls.
struct Scaler_Scene {
  // Declared before the scaler, so it is destroyed after it: members go in reverse order, and the
  // host passed to the surrogate outlives the reference held here.
  Scene scene;
  ZQ_Ref<HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate> scaler;
  Scaler_Scene() {
    // The surrogate comes from the class-record lookup with the scene's host and editor index 0,
    // not from a direct new. The static_cast is unchecked and relies on the lookup answering an
    // instance of the class asked for.
    scaler = ZQ_Ref<HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate>(
        static_cast<HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate *>(
            HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
                HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
    // The orientation is set before the axis is attached and has to match it: X here with the x
    // axis, Y in the log scene with the y axis.
    scaler->set_HKE_axis_orientation(HKE_AXIS_X);
    HKE_Axis_Auto_Scaler_Editor_Surrogate &s = *scaler;
    // The outlets are filled by hand. Of the limit buttons only the maximum pair is wired, so
    // tests on this scene can click data or fixed maximum but not the minimum pair.
    s.type_popup = popup(4);
    s.minimum_alignment_popup = popup(4);
    s.sign_popup = popup(4);
    s.data_minimum_field = scene.number_field();
    s.data_maximum_field = scene.number_field();
    s.fixed_minimum_field = scene.number_field();
    s.fixed_maximum_field = scene.number_field();
    s.gap_minimum_field = scene.number_field();
    s.data_maximum_button = scene.button();
    s.fixed_maximum_button = scene.button();
    s.update_grid_button = scene.button();
    // Without a sample graph nothing is attached. The tests on this scene therefore assert that
    // autoscaler() is not null before they go on to use it.
    if (scene.graph)
      scaler->HKE_attach_axis_coordinate_editor(scene.graph->get_HK_x_axis(), nullptr, scene.host.get());
  }
  // Makes a pop-up that already holds its items, since the tests select by index: popup(4) gives
  // items 0 to 3. The cast expects scene.popup() to answer an HK_Popup_Button_Qualifier.
  ZQ_Root *popup(uint32_t items) {
    ZQ_Root *made = scene.popup();
    for (uint32_t i = 0; i < items; ++i) static_cast<HK_Popup_Button_Qualifier *>(made)->HK_add_item();
    return made;
  }
  // Asks the scaler on each call instead of keeping a pointer, so the answer follows a later
  // attachment to another axis.
  HK_Linear_Axis_Autoscaler *autoscaler() const { return scaler->get_HKE_autoscaler(); }
};

}  // namespace axis_auto_scaler_surrogate_test

using axis_auto_scaler_surrogate_test::Scaler_Scene;

TEST(AxisAutoScalerSurrogate, TypeItemsStoreTheirModesAndEveryEditForcesTheNextAutoscale) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->type_popup);
  // Indexed by item position, and the values are not in rising order: item 1 stores 10002, item 2
  // stores 10001 and item 3 stores 1. Reordering the pop-up's items means reordering this table.
  const uint32_t modes[] = {0, 10002, 10001, 1};
  for (uint32_t item = 0; item < 4; ++item) {
    // Cleared in each round, so the 1 expected below has to come from this round's edit and cannot
    // be left over from the round before.
    s.autoscaler()->set_HK_force_autoscale(0);
    popup->HK_select_item_at_index(item);
    s.scaler->HKE_autoscale_type_changed(popup);
    EXPECT_EQ(s.autoscaler()->get_HK_autoscale_mode(), modes[item]) << item;
    EXPECT_EQ(s.autoscaler()->get_HK_force_autoscale(), 1) << item;
    EXPECT_EQ(s.scene.last_history_title(), "Autoscale Type");
    // Moves the pop-up away so that the show call has to bring it back from the stored mode, for
    // example from 10001 to item 2. For item 0 the pop-up is already in place, so that round
    // proves less.
    popup->HK_select_item_at_index(0);
    s.scaler->HKE_show_autoscale_type();
    EXPECT_EQ(popup->get_HK_selected_index(), item);
  }
}

TEST(AxisAutoScalerSurrogate, FixedLimitsMustBeInOrderAndTheMessageGoesBesideTheMaximumField) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  s.autoscaler()->set_HK_fixed_minimum(0);
  s.autoscaler()->set_HK_fixed_maximum(5);
  // Counted after the two direct setters, so the later comparison covers the handler call alone.
  const uint32_t entries = s.scene.history_count();
  // Equal limits are the boundary of the order check: 5 is not strictly less than 5, so the edit
  // is refused. The handler reads both fields whichever one is the sender, so both are typed
  // first.
  type_text(s.scaler->fixed_minimum_field, "5");
  type_text(s.scaler->fixed_maximum_field, "5");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"Fixed minimum must be strictly less than fixed maximum.\n"});
  // The sender was the minimum field, yet the message belongs beside the maximum field. A refused
  // edit also leaves the stored minimum at 0 and adds no history entry.
  EXPECT_EQ(s.scene.last_message_view(), s.scaler->fixed_maximum_field);
  EXPECT_EQ(s.autoscaler()->get_HK_fixed_minimum(), 0);
  EXPECT_EQ(s.scene.history_count(), entries);
  // Just under the stored and typed maximum of 5, so the same call now passes. The exact
  // comparison below holds because the typed text and the literal stand for the same double.
  type_text(s.scaler->fixed_minimum_field, "4.999");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  EXPECT_EQ(s.autoscaler()->get_HK_fixed_minimum(), 4.999);
  EXPECT_EQ(s.scene.last_history_title(), "Autoscale Fixed Minimum");
  // An unreadable maximum is reported first and shown again.
  s.scene.companion->messages.clear();
  // The minimum field still reads 4.999 and is the sender again, so the message shows that the
  // other field is parsed too. Afterwards the maximum field is back at 5, the stored value, in
  // place of the typed text.
  type_text(s.scaler->fixed_maximum_field, "x");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"Fixed maximum must be a valid decimal number.\n"});
  EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(s.scaler->fixed_maximum_field)->KOI_double_value(), 5);
}

TEST(AxisAutoScalerSurrogate, ClickingTheAlreadyOnFixedButtonChangesAndRecordsNothing) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  // Puts the pair in a known state: with the data maximum off, showing the buttons must turn the
  // fixed one on. The assertion on its state is the precondition for the click that follows.
  s.autoscaler()->set_HK_does_use_data_maximum(0);
  s.scaler->HKE_show_limit_buttons();
  auto *fixed = static_cast<HK_Button_Behavior *>(s.scaler->fixed_maximum_button);
  ASSERT_EQ(fixed->get_HK_state(), 1);
  const uint32_t entries = s.scene.history_count();
  s.autoscaler()->set_HK_force_autoscale(0);
  // The state is changed before the handler runs because a real click has already flipped the
  // button by the time its action is sent. The handler therefore sees 0 and has to put the 1 back
  // itself.
  fixed->HK_update_state(0);  // the click turned it off
  s.scaler->HKE_limit_source_changed(fixed);
  EXPECT_EQ(fixed->get_HK_state(), 1);
  EXPECT_EQ(s.autoscaler()->get_HK_does_use_data_maximum(), 0);
  EXPECT_EQ(s.scene.history_count(), entries);
  // The flag was cleared just before the click, so 0 here means a refused click does not count as
  // an edit and asks for no new autoscale.
  EXPECT_EQ(s.autoscaler()->get_HK_force_autoscale(), 0);
  // The data button takes the range end from the data.
  auto *data = static_cast<HK_Button_Behavior *>(s.scaler->data_maximum_button);
  // Only the data button is touched here. The handler has to store the 1 and also turn the fixed
  // button off, which the check on fixed confirms.
  data->HK_update_state(1);
  s.scaler->HKE_limit_source_changed(data);
  EXPECT_EQ(s.autoscaler()->get_HK_does_use_data_maximum(), 1);
  EXPECT_EQ(fixed->get_HK_state(), 0);
  EXPECT_EQ(s.scene.last_history_title(), "Autoscale Does Use Data Maximum");
}

TEST(AxisAutoScalerSurrogate, DataFieldsShowNoDataForAGraphWithoutPlottedData) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  s.scaler->KOT_update_controls();
  // The sample graph is checked first, so that "No Data" further down is known to come from the
  // change of graph and not from fields that show it all the time.
  EXPECT_EQ(s.scaler->get_HKE_has_data(), 1);
  EXPECT_NE(text_of(s.scaler->data_minimum_field), "No Data");
  // An empty linear graph beside the sample's.
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  // The new graph gets the same owner graphic as the sample's graph. The dynamic_cast answers null
  // for another kind of graph, which the assertion catches before the pointer is used.
  auto *empty = dynamic_cast<HK_Single_Coordinate_Graph *>(
      assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_LINEAR, s.scene.graph->get_KOT_owner_graphic()));
  ASSERT_NE(empty, nullptr);
  // Holds the empty graph for the rest of the test, while the host and the sub-inspector are
  // pointed at it.
  ZQ_Ref<KOT_Graphic_Master> kept(empty);
  // The host moves to the new graph before the sub-inspector is attached to that graph's axis, the
  // same order as in the log scene's constructor.
  s.scene.host->KOT_attach_to_graphic(empty);
  s.scaler->HKE_attach_axis_coordinate_editor(empty->get_HK_x_axis(), nullptr, s.scene.host.get());
  s.scaler->KOT_update_controls();
  EXPECT_EQ(s.scaler->get_HKE_has_data(), 0);
  EXPECT_EQ(text_of(s.scaler->data_minimum_field), "No Data");
  EXPECT_EQ(text_of(s.scaler->data_maximum_field), "No Data");
  // The scene was declared first and so is destroyed last, after the reference to the empty graph
  // is gone. Putting the host back now keeps it from still being attached to that graph during the
  // teardown.
  s.scene.host->KOT_attach_to_graphic(s.scene.graph);
}

// An axis without an autoscaler (an empty position of an N-Y graph) takes
// the controls off the axis shown before: disabled, the fields empty;
// an axis with one binds them again.
TEST(AxisAutoScalerSurrogate, AnAxisWithoutAnAutoscalerLeavesTheControlsUnbound) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  // A value that is easy to tell from an empty field and from a default of zero. It has an exact
  // binary form, so its text is plainly "-7.5".
  s.autoscaler()->set_HK_fixed_minimum(-7.5);
  s.scaler->KOT_update_controls();
  ASSERT_EQ(text_of(s.scaler->fixed_minimum_field), "-7.5");
  // Answers 9 when the outlet has no graph behavior. The cases expect 0 or 1, so a missing
  // behavior fails both of them and cannot pass as disabled.
  auto enabled = [](ZQ_Root *outlet) {
    HK_Control_Qualifier *behaviour = HKE_graph_behavior(outlet);
    return behaviour ? behaviour->get_HK_is_enabled() : uint8_t(9);
  };
  // Text fields are reached as KOI_Control, not as HK_Control_Qualifier like the pop-up and the
  // button, hence a second helper with the same 9 for a missing control.
  auto field_enabled = [](ZQ_Root *outlet) {
    KOI_Control *field = HKE_graph_field(outlet);
    return field ? field->get_KOI_is_enabled() : uint8_t(9);
  };
  struct Case {
    bool bound;
    const char *fixed_minimum;
    uint8_t enabled;
  };
  // The order matters: the unbound case runs first and the bound one must recover from it. That
  // "-7.5" returns also shows that emptying the field did not write through to the axis's
  // autoscaler.
  for (const Case &c : {Case{false, "", 0}, Case{true, "-7.5", 1}}) {
    SCOPED_TRACE(c.bound);
    s.scaler->HKE_attach_axis_coordinate_editor(c.bound ? s.scene.graph->get_HK_x_axis() : nullptr, nullptr,
                                                s.scene.host.get());
    s.scaler->KOT_update_controls();
    EXPECT_EQ(text_of(s.scaler->fixed_minimum_field), c.fixed_minimum);
    EXPECT_EQ(field_enabled(s.scaler->fixed_minimum_field), c.enabled);
    EXPECT_EQ(enabled(s.scaler->type_popup), c.enabled);
    EXPECT_EQ(enabled(s.scaler->fixed_maximum_button), c.enabled);
  }
}

TEST(AxisAutoScalerSurrogate, GridUpdateButtonIsEnabledOnlyWhileItCanBeTurnedOff) {
  Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  auto *button = static_cast<HK_Button_Behavior *>(s.scaler->update_grid_button);
  struct Case {
    uint8_t grid_axis, updates_grid, enabled;
  };
  // The columns are grid axis, updates grid and expected enabled, which works out as the first or
  // the second. With {0, 1} the axis is not the grid axis but the flag is on, so the button stays
  // enabled to let it be cleared; {0, 0} is the one disabled row.
  const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
  for (const Case &c : cases) {
    s.scaler->set_HKE_is_grid_axis(c.grid_axis);
    s.autoscaler()->set_HK_does_update_grid(c.updates_grid);
    s.scaler->HKE_show_update_buttons();
    EXPECT_EQ(button->get_HK_is_enabled(), c.enabled) << int(c.grid_axis) << int(c.updates_grid);
    // The state follows the stored flag in all four rows, whether or not the button is enabled.
    EXPECT_EQ(button->get_HK_state(), c.updates_grid);
  }
}

namespace axis_auto_scaler_surrogate_test {

// A log auto-scaler sub-inspector of the sample page's log-log graph.
struct Log_Scaler_Scene {
  Scene scene;
  // Stays null when the sample page has no such graph. The tests assert autoscaler() first and so
  // stop before they use this pointer.
  HK_Single_Coordinate_Graph *log_graph = nullptr;
  ZQ_Ref<HKE_Log_Axis_Auto_Scaler_Editor_Surrogate> scaler;
  Log_Scaler_Scene() {
    auto *layer = scene.graph ? dynamic_cast<HK_Layer *>(scene.graph->get_KOT_owner_graphic()) : nullptr;
    // The log-log graph is found by position: it must be the graphic at index 1 in the layer that
    // owns the linear graph. Rearranging the sample page would leave log_graph null or pick
    // another graph.
    if (layer) log_graph = dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(1));
    scaler = ZQ_Ref<HKE_Log_Axis_Auto_Scaler_Editor_Surrogate>(static_cast<HKE_Log_Axis_Auto_Scaler_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Log_Axis_Auto_Scaler_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
    scaler->set_HKE_axis_orientation(HKE_AXIS_Y);
    HKE_Log_Axis_Auto_Scaler_Editor_Surrogate &s = *scaler;
    s.minimum_alignment_popup = popup(4);
    // Two items for two settings pages: item 0 is page 1 and item 1 is page 2. The maximum
    // alignment, sign and update outlets are not wired here; the test that needs them adds them
    // itself.
    s.log_format_popup = popup(2);
    // A number field serves as the label, as the tests only read its text.
    s.log_format_label = scene.number_field();
    s.fixed_minimum_field = scene.number_field();
    s.fixed_maximum_field = scene.number_field();
    s.gap_minimum_field = scene.number_field();
    s.sub_cycle_interval_field = scene.number_field();
    s.data_minimum_button = scene.button();
    s.fixed_minimum_button = scene.button();
    s.data_maximum_button = scene.button();
    s.fixed_maximum_button = scene.button();
    if (log_graph) {
      // The scene's host starts on another graph, so it is moved to the log graph before the
      // sub-inspector is attached to that graph's y axis.
      scene.host->KOT_attach_to_graphic(log_graph);
      scaler->HKE_attach_axis_coordinate_editor(log_graph->get_HK_y_axis(), nullptr, scene.host.get());
    }
  }
  // Puts the host back on the linear graph. A destructor's body runs before the members are
  // destroyed, so the scene and its host are still there to be used.
  ~Log_Scaler_Scene() {
    if (scene.graph) scene.host->KOT_attach_to_graphic(scene.graph);
  }
  ZQ_Root *popup(uint32_t items) {
    ZQ_Root *made = scene.popup();
    for (uint32_t i = 0; i < items; ++i) static_cast<HK_Popup_Button_Qualifier *>(made)->HK_add_item();
    return made;
  }
  // Null when the attached axis has an autoscaler of another class as well as when it has none, so
  // a single assertion in the tests covers both.
  HK_Log_Axis_Autoscaler *autoscaler() const {
    return dynamic_cast<HK_Log_Axis_Autoscaler *>(scaler->get_HKE_autoscaler());
  }
  // The newest undo title of the log-log graph.
  std::string last_title() const {
    KOF_Widestring_List *titles = log_graph->get_KOT_edit_part()->get_KOT_history_titles();
    // The empty case is answered first because the newest title sits at length - 1: with five
    // titles that is index 4, and with none there is no such index.
    if (!titles || titles->length == 0) return "";
    return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
  }
};

}  // namespace axis_auto_scaler_surrogate_test

using axis_auto_scaler_surrogate_test::Log_Scaler_Scene;

TEST(LogAxisAutoScalerSurrogate, PageOneShowsTheLogSetAndPageTwoTheInheritedLinearSet) {
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  // The log and the linear settings are given different values, 3 against 1 for the alignment and
  // 1 against -4 for the fixed minimum, so the controls reveal which set they are showing.
  s.autoscaler()->set_HK_log_minimum_rounding(3);
  s.autoscaler()->set_HK_minimum_autoscale_alignment_type(1);
  s.autoscaler()->set_HK_log_fixed_minimum(1);
  s.autoscaler()->set_HK_fixed_minimum(-4);
  s.autoscaler()->set_HK_gap_minimum(0.5);
  s.scaler->KOT_update_controls();
  auto *alignment = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->minimum_alignment_popup);
  EXPECT_EQ(s.scaler->get_HKE_settings_page(), 1u);
  EXPECT_EQ(alignment->get_HK_selected_index(), 3u);
  EXPECT_EQ(text_of(s.scaler->fixed_minimum_field), "1");
  // The gap has one setter here and no log counterpart, so its text is kept and must read the same
  // after the page is changed.
  const std::string gap = text_of(s.scaler->gap_minimum_field);
  auto *page = static_cast<HK_Popup_Button_Qualifier *>(s.scaler->log_format_popup);
  page->HK_select_item_at_index(1);
  // Selecting an item does not change the page by itself; the handler does, and it also refreshes
  // the controls, since no update call comes between this line and the checks.
  s.scaler->HKE_settings_page_changed(page);
  EXPECT_EQ(s.scaler->get_HKE_settings_page(), 2u);
  EXPECT_EQ(alignment->get_HK_selected_index(), 1u);
  EXPECT_EQ(text_of(s.scaler->fixed_minimum_field), "-4");
  EXPECT_EQ(text_of(s.scaler->gap_minimum_field), gap);
  // An edit on page 2 writes the linear set.
  alignment->HK_select_item_at_index(2);
  s.scaler->HKE_alignment_or_sign_changed(alignment);
  EXPECT_EQ(s.autoscaler()->get_HK_minimum_autoscale_alignment_type(), 2u);
  // The log set still holds the 3 from the start, so the page 2 edit reached the linear value
  // alone.
  EXPECT_EQ(s.autoscaler()->get_HK_log_minimum_rounding(), 3u);
  EXPECT_EQ(s.last_title(), "Axis Minimum Autoscale Alignment Type");
}

TEST(LogAxisAutoScalerSurrogate, SubCycleIntervalMustBeAboveZeroAndThreeOrMoreIsStoredAfterAWarning) {
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  struct Case {
    const char *typed;
    const char *message;  // nil: none
    bool stored;
  };
  // Covers both edges. 0 is refused along with negative values, while 3 is the lowest value here
  // that draws the warning and is stored all the same. 2.99 passes without a message.
  const Case cases[] = {
      {"0", "Maximum sub cycle interval must be greater than zero.\n", false},
      {"-2", "Maximum sub cycle interval must be greater than zero.\n", false},
      {"3", "Maximum sub cycle interval should probably be less than 3.0.\n", true},
      {"2.99", nullptr, true},
  };
  for (const Case &c : cases) {
    s.scene.companion->messages.clear();
    // Reset in each round to 1.8, a value none of the cases types, so a refused entry shows as 1.8
    // and a stored one as the typed number.
    s.autoscaler()->set_HK_decade_threshold(1.8);
    type_text(s.scaler->sub_cycle_interval_field, c.typed);
    s.scaler->HKE_sub_cycle_interval_changed(s.scaler->sub_cycle_interval_field);
    EXPECT_EQ(s.scene.messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.typed;
    EXPECT_EQ(s.autoscaler()->get_HK_decade_threshold(), c.stored ? std::stod(c.typed) : 1.8) << c.typed;
  }
}

// Each page-aware control of the log surrogate writes the log autoscaler's
// own setting on page 1 and the inherited linear one on page 2, never both;
// the settings are the autoscaler's, read back by name as a script would.
TEST(LogAxisAutoScalerSurrogate, EachPageWritesItsOwnSettingAndLeavesTheOtherSetAlone) {
  Log_Scaler_Scene s;
  HK_Log_Axis_Autoscaler *log = s.autoscaler();
  ASSERT_NE(log, nullptr);
  HKE_Log_Axis_Auto_Scaler_Editor_Surrogate &scaler = *s.scaler;
  // These four outlets are not filled by the scene and have to exist before the case table below
  // copies their pointers. The pop-ups need at least three items, as item 2 is chosen in both.
  scaler.maximum_alignment_popup = s.popup(4);
  scaler.sign_popup = s.popup(4);
  scaler.update_grid_button = s.scene.button();
  scaler.update_label_format_button = s.scene.button();
  struct Case {
    const char *what;
    ZQ_Root *control;
    uint32_t value;      // the item chosen, or the button's new state
    const char *own;     // the log autoscaler's getter (page 1)
    const char *linear;  // the inherited linear getter (page 2)
    const char *title;
  };
  const Case cases[] = {
      {"minimum alignment", scaler.minimum_alignment_popup, 1, "get_HK_log_minimum_alignment",
       "get_HK_minimum_alignment", "Axis Minimum Autoscale Alignment Type"},
      {"maximum alignment", scaler.maximum_alignment_popup, 2, "get_HK_log_maximum_alignment",
       "get_HK_maximum_alignment", "Axis Maximum Autoscale Alignment Type"},
      {"sign type", scaler.sign_popup, 2, "get_HK_log_sign_type", "get_HK_sign_type", "Axis Autoscale Sign Type"},
      {"grid update", scaler.update_grid_button, 0, "get_HK_log_does_update_grid", "get_HK_does_update_grid",
       "Axis Does Update Grid"},
      {"label format update", scaler.update_label_format_button, 0, "get_HK_log_does_update_label_format",
       "get_HK_does_update_label_format", "Axis Does Update Label Format"},
  };
  // A getter's answer, sent by name (unsigned or byte result).
  auto read = [&](const char *getter) -> uint32_t {
    const ZQ_Selector selector = KOF_selector_from_name(getter);
    EXPECT_TRUE(log->KOF_responds_to_selector(selector)) << getter;
    uint32_t word = 0;
    uint8_t byte = 0;
    // The getter's name decides the result type: the update flags answer a byte and the others an
    // unsigned value. The type code and the variable passed must agree, so a new case whose getter
    // breaks this naming pattern would be read wrongly.
    if (std::string(getter).find("update") == std::string::npos) {
      EXPECT_TRUE(log->KOF_perform_selector_with_arguments(selector, "I", nullptr, &word)) << getter;
      return word;
    }
    EXPECT_TRUE(log->KOF_perform_selector_with_arguments(selector, "C", nullptr, &byte)) << getter;
    return byte;
  };
  auto *page_popup = static_cast<HK_Popup_Button_Qualifier *>(scaler.log_format_popup);
  for (uint32_t page : {1u, 2u}) {
    // Items count from 0 and pages from 1, so page 2 is item 1. The assertion stops the test if
    // the page did not change, as the expectations below depend on it.
    page_popup->HK_select_item_at_index(page - 1);
    scaler.HKE_settings_page_changed(page_popup);
    ASSERT_EQ(scaler.get_HKE_settings_page(), page);
    for (const Case &c : cases) {
      // Both sets start apart from the value chosen: alignments 3, sign 0, updates on.
      log->set_HK_log_minimum_alignment(3), log->set_HK_minimum_alignment(3);
      log->set_HK_log_maximum_alignment(3), log->set_HK_maximum_alignment(3);
      log->set_HK_log_sign_type(0), log->set_HK_sign_type(0);
      log->set_HK_log_does_update_grid(1), log->set_HK_does_update_grid(1);
      log->set_HK_log_does_update_label_format(1), log->set_HK_does_update_label_format(1);
      // Read after the reset, so for the minimum alignment both are 3. Every case's value differs
      // from its reset value, which makes a write to the wrong set visible.
      const uint32_t own_before = read(c.own), linear_before = read(c.linear);
      // The control's class selects the handler: pop-ups go to the alignment and sign handler,
      // buttons to the update flag handler. In both branches the control is changed first, as the
      // handler reads its new state.
      if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(c.control)) {
        popup->HK_select_item_at_index(c.value);
        scaler.HKE_alignment_or_sign_changed(c.control);
      } else {
        static_cast<HK_Button_Behavior *>(c.control)->HK_update_state(static_cast<uint8_t>(c.value));
        scaler.HKE_update_flag_changed(c.control);
      }
      // For the minimum alignment, page 1 must give 1 in the log set and leave 3 in the linear
      // one; page 2 must give 3 and 1. The history title is the same on both pages.
      EXPECT_EQ(read(c.own), page == 1 ? c.value : own_before) << c.what << " page " << page;
      EXPECT_EQ(read(c.linear), page == 2 ? c.value : linear_before) << c.what << " page " << page;
      EXPECT_EQ(s.last_title(), c.title) << c.what << " page " << page;
    }
  }
  // The sub-cycle interval is the log autoscaler's alone, on both pages.
  type_text(scaler.sub_cycle_interval_field, "2.5");
  // The loop has left the surrogate on page 2, so this stores the log autoscaler's interval from
  // the page that otherwise shows the linear set.
  scaler.HKE_sub_cycle_interval_changed(scaler.sub_cycle_interval_field);
  EXPECT_EQ(log->get_HK_maximum_sub_cycle_interval(), 2.5);
  // Set behind the surrogate's back to something other than the typed 2.5, so that the field can
  // show "1.25" only by reading the autoscaler again.
  log->set_HK_maximum_sub_cycle_interval(1.25);
  scaler.KOT_update_controls();
  EXPECT_EQ(text_of(scaler.sub_cycle_interval_field), "1.25");
}

TEST(LogAxisAutoScalerSurrogate, LogFixedLimitsThatAreNotFiniteAreRefusedAndNothingIsStored) {
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  s.autoscaler()->set_HK_log_fixed_minimum(1);
  s.autoscaler()->set_HK_log_fixed_maximum(10);
  // Taken after the direct setters and compared once after the loop, so one stray entry from any
  // of the four refusals would show.
  const uint32_t entries = s.log_graph->get_KOT_edit_part()->KOT_history_step_count();
  struct Case {
    const char *minimum, *maximum;
    ZQ_Root *sender;
    const char *message;
  };
  // "inf" and "nan" can be read as floating-point numbers, so parsing alone does not reject them.
  // A nan also compares false with everything, so a test for minimum >= maximum would let it
  // through. The last row is the ordinary order check: 10 is not less than 10.
  const Case cases[] = {
      {"inf", "10", s.scaler->fixed_minimum_field, "Fixed minimum must be a valid decimal number.\n"},
      {"nan", "10", s.scaler->fixed_minimum_field, "Fixed minimum must be a valid decimal number.\n"},
      {"1", "inf", s.scaler->fixed_maximum_field, "Fixed maximum must be a valid decimal number.\n"},
      {"10", "10", s.scaler->fixed_minimum_field, "Fixed minimum must be strictly less than fixed maximum.\n"},
  };
  for (const Case &c : cases) {
    s.scene.companion->messages.clear();
    type_text(s.scaler->fixed_minimum_field, c.minimum);
    type_text(s.scaler->fixed_maximum_field, c.maximum);
    s.scaler->HKE_fixed_limit_changed(c.sender);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{c.message}) << c.minimum << " " << c.maximum;
    EXPECT_EQ(s.autoscaler()->get_HK_log_fixed_minimum(), 1);
    EXPECT_EQ(s.autoscaler()->get_HK_log_fixed_maximum(), 10);
  }
  EXPECT_EQ(s.log_graph->get_KOT_edit_part()->KOT_history_step_count(), entries);
  type_text(s.scaler->fixed_minimum_field, "10");
  type_text(s.scaler->fixed_maximum_field, "1000");
  // Both fields are valid now, 10 below 1000, and the sender is the maximum field, so the title
  // names the maximum. It also shows that the earlier refusals did not block later edits.
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_maximum_field);
  EXPECT_EQ(s.autoscaler()->get_HK_log_fixed_maximum(), 1000);
  EXPECT_EQ(s.last_title(), "Axis Fixed Maximum");
}

TEST(LogAxisAutoScalerSurrogate, CycleLabelNamesTheAxisCycleType) {
  const std::pair<uint32_t, const char *> titles[] = {
      {0, "Db Cycle"}, {1, "Full Cycle"}, {2, "Sub Cycle"}, {3, "No Cycle"}};
  // The title function is free-standing and needs no scene, so all four types are checked here,
  // including those the sample axis does not show.
  for (const auto &[type, title] : titles) EXPECT_STREQ(HKE_log_cycle_title(type), title);
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  s.scaler->HKE_show_log_cycle_label();
  const std::string shown = text_of(s.scaler->log_format_label);
  // Which of the two appears depends on the axis, so both are accepted; "Db Cycle", "No Cycle" or
  // an empty label would fail.
  EXPECT_TRUE(shown == "Full Cycle" || shown == "Sub Cycle") << shown;
}

TEST(LogAxisAutoScalerSurrogate, FixedLimitsAndButtonsThroughTheControlsAreOneEntryEachAndUndoInTurn) {
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  KOT_Graphic_Edit *edit = s.log_graph->get_KOT_edit_part();
  // The picture and the count are taken before the direct setters. The total of entries + 4
  // expected later therefore also shows that those setters add no step of their own.
  const ZQP_Bitmap before = s.scene.page_pixels();
  const uint32_t entries = edit->KOT_history_step_count();
  s.autoscaler()->set_HK_log_fixed_minimum(1);
  s.autoscaler()->set_HK_log_fixed_maximum(10);
  // The two limits, then both fixed buttons on.
  type_text(s.scaler->fixed_minimum_field, "2");
  // Both limits are typed before either handler runs, because each call checks the pair: 2 is less
  // than 3. Each call then stores its own limit as one entry.
  type_text(s.scaler->fixed_maximum_field, "3");
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_maximum_field);
  for (ZQ_Root *button : {s.scaler->fixed_minimum_button, s.scaler->fixed_maximum_button}) {
    static_cast<HK_Button_Behavior *>(button)->HK_update_state(1);
    s.scaler->HKE_limit_source_changed(button);
  }
  EXPECT_TRUE(s.scene.messages().empty());
  EXPECT_EQ(s.autoscaler()->get_HK_log_fixed_minimum(), 2);
  EXPECT_EQ(s.autoscaler()->get_HK_log_fixed_maximum(), 3);
  EXPECT_EQ(s.autoscaler()->get_HK_log_uses_data_minimum(), 0);
  EXPECT_EQ(s.autoscaler()->get_HK_log_uses_data_maximum(), 0);
  EXPECT_EQ(s.autoscaler()->get_HK_force_autoscale(), 1);
  // Two limits and two buttons make four entries. Edits merged into one entry, or a button click
  // recorded twice, would change the total.
  EXPECT_EQ(edit->KOT_history_step_count(), entries + 4);
  EXPECT_EQ(s.last_title(), "Axis Does Use Maximum");
  // One step back per entry: the live state is kept first, then each
  // earlier step in turn; the settings and the page are as before.
  ZQ_Ref<KOF_Widestring> last((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  // This adds one more step on top of the four edits, which is why the loop below starts two back
  // from the count and not one.
  ASSERT_EQ(edit->HK_record_history_type(last.get(), 2), 1);
  for (uint32_t back = 0; back < 4; ++back) {
    // With five steps on top of the starting count E, the rounds apply E+3, E+2, E+1 and E. The
    // last of these is the state from before the first limit was changed.
    const uint32_t step = edit->KOT_history_step_count() - 2 - back;
    ASSERT_EQ(edit->HK_apply_history_step_mode(step, 1), 1) << back;
  }
  // Fetched again from the axis so that the checks read what the graph holds after the undo,
  // whatever objects the restore has put there.
  auto *restored = dynamic_cast<HK_Log_Axis_Autoscaler *>(
      HK_axis_draw_of(s.log_graph->get_HK_y_axis())->get_HK_axis_autoscaler());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->get_HK_log_uses_data_minimum(), 1);
  EXPECT_EQ(restored->get_HK_log_uses_data_maximum(), 1);
  // The 1 was set directly before the first edit, so it is part of the earliest step applied. The
  // data flags, which the test never set itself, are back at 1 as well.
  EXPECT_EQ(restored->get_HK_log_fixed_minimum(), 1);
  EXPECT_TRUE(before.pixels == s.scene.page_pixels().pixels);
}

TEST(LogAxisAutoScalerSurrogate, FixedLimitsThroughTheControlsBoundTheAutoscaledRangeAndUndoRestoresThePage) {
  Log_Scaler_Scene s;
  ASSERT_NE(s.autoscaler(), nullptr);
  KOT_Graphic_Edit *edit = s.log_graph->get_KOT_edit_part();
  HK_Graph_Template *graph_template = s.log_graph->get_HK_graph_template();
  ASSERT_NE(graph_template, nullptr);
  HK_Axis_Source *y = HK_axis_source_of(s.log_graph->get_HK_y_axis());
  // The range is kept as plain numbers, so it can still be compared after the autoscale and the
  // undo have changed the axis.
  const double low = y->get_HK_axis_minimum(), high = y->get_HK_axis_maximum();
  s.scaler->KOT_update_controls();
  const ZQP_Bitmap before = s.scene.page_pixels();
  const uint32_t entries = edit->KOT_history_step_count();
  // The limits as axis values, then both fixed buttons on.
  type_text(s.scaler->fixed_minimum_field, "10");
  type_text(s.scaler->fixed_maximum_field, "1000");
  // The limits are typed as axis values, 10 and 1000, and not as their logarithms 1 and 3. Read as
  // exponents they would give a quite different range.
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_minimum_field);
  s.scaler->HKE_fixed_limit_changed(s.scaler->fixed_maximum_field);
  for (ZQ_Root *button : {s.scaler->fixed_minimum_button, s.scaler->fixed_maximum_button}) {
    static_cast<HK_Button_Behavior *>(button)->HK_update_state(1);
    s.scaler->HKE_limit_source_changed(button);
  }
  EXPECT_TRUE(s.scene.messages().empty());
  ASSERT_EQ(edit->KOT_history_step_count(), entries + 4);
  // The four edits store settings; the new range is checked after an explicit autoscale on the
  // graph's template. The maximum of 1000 is a whole decade, so the last tick falls exactly on the
  // end of the axis.
  ASSERT_EQ(graph_template->HK_autoscale(), 1);
  EXPECT_NEAR(y->get_HK_axis_minimum(), 10, 1e-9);
  EXPECT_NEAR(y->get_HK_axis_maximum(), 1000, 1e-9);
  EXPECT_NEAR(y->get_HK_last_tick(), 1000, 1e-9);
  // Guards the comparison at the end: had the page never changed, finding it equal after the undo
  // would prove nothing.
  EXPECT_FALSE(before.pixels == s.scene.page_pixels().pixels);
  // One step back per entry restores the range and the page.
  ZQ_Ref<KOF_Widestring> last((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  ASSERT_EQ(edit->HK_record_history_type(last.get(), 2), 1);
  for (uint32_t back = 0; back < 4; ++back) {
    const uint32_t step = edit->KOT_history_step_count() - 2 - back;
    ASSERT_EQ(edit->HK_apply_history_step_mode(step, 1), 1) << back;
  }
  // Taken from the graph again, not through the y pointer from before the undo. The range is
  // compared exactly, with no tolerance, so the saved numbers themselves have to come back.
  HK_Axis_Source *restored = HK_axis_source_of(s.log_graph->get_HK_y_axis());
  EXPECT_EQ(restored->get_HK_axis_minimum(), low);
  EXPECT_EQ(restored->get_HK_axis_maximum(), high);
  EXPECT_TRUE(before.pixels == s.scene.page_pixels().pixels);
}

TEST(AxisAutoScalerSurrogate, EachVariantsLayoutIsWrittenIntoTheBundleWithItsOwnControls) {
  ZQ_Temporary_Folder folder{"hke_graph_layouts"};
  ZQ_Ref<KOF_String> resources(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources").c_str()));
  ASSERT_EQ(HKE_write_graph_templates(resources.get()), 1);
  // Made without a host, since here the surrogates are asked for nothing but their layout names.
  ZQ_Ref<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate> dates(
      static_cast<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate *>((new HKE_Date_Axis_Auto_Scaler_Editor_Surrogate)
                                                                    ->HKE_init_with_editor_index(nullptr, 0)));
  ZQ_Ref<HKE_Log_Axis_Auto_Scaler_Editor_Surrogate> logs(
      static_cast<HKE_Log_Axis_Auto_Scaler_Editor_Surrogate *>((new HKE_Log_Axis_Auto_Scaler_Editor_Surrogate)
                                                                   ->HKE_init_with_editor_index(nullptr, 0)));
  // Every variant's layout is among those written.
  for (const char *layout : {dates->HKE_layout_name(), logs->HKE_layout_name()}) {
    // A plain search by name. When nothing matches, the index ends equal to the count, and the
    // assertion stops the test before that index is used to fetch the names.
    uint32_t index = 0;
    while (index < HKE_graph_template_count() && std::string(HKE_graph_template_name_at(index)) != layout) ++index;
    ASSERT_LT(index, HKE_graph_template_count()) << layout;
    EXPECT_TRUE(std::filesystem::exists(folder.file("bundles/Quorvel_HKE/Resources/") + layout + ".zqibook"))
        << layout;
    std::vector<std::string> names;
    // The list of names ends with a null pointer and carries no count, so the loop runs until it
    // meets it.
    for (const char *const *name = HKE_graph_template_names_of(index); *name; ++name) names.push_back(*name);
    const bool log_layout = std::string(layout) == logs->HKE_layout_name();
    // These two controls must appear once in the log layout and not at all in the date layout.
    // Counting, not just searching, also catches a control written twice.
    for (const char *own : {"log_format_type_pub", "maximum_sub_cycle_interval_text_field"})
      EXPECT_EQ(std::count(names.begin(), names.end(), own), log_layout ? 1 : 0) << layout << " " << own;
    // Holds for both layouts: the fixed maximum field belongs to the shared controls, so a variant
    // must neither drop it nor add a second one.
    EXPECT_EQ(std::count(names.begin(), names.end(), "fixed_maximum_text_field"), 1) << layout;
  }
}

// The XY graph's Graphics and Titles & Labels tabs and the graph
// auto-scaler inspectors, on the sample graph page's linear graph (and an
// N-Y graph assembled beside it): the crosshair from its three buttons,
// the main title made on demand and its empty-text alert, the axis index
// validation of the N-Y auto-scaler and the mixed class's sub-inspector
// cache.
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_tab_editors.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "editors/tests/hke_editor_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <gtest/gtest.h>

#include <string>

using hket_graph_scene::Scene;

// The Titles & Labels tab with an alert panel of its own.
class HKET_Alerting_Label_Tab : public HKE_Single_Coordinate_Graph_Label_Editor {
  ZQ_DECLARE_CLASS(HKET_Alerting_Label_Tab)
 public:
  // The tab owns this panel for its whole life, so a test can still read the title and button
  // texts after the handler has returned.
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // Both arguments are ignored: whichever variant is asked for, the same panel comes back. The
  // pointer is borrowed and alert keeps the ownership.
  ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t, ZQ_Root *) override { return alert.get(); }
};
ZQ_DEFINE_CLASS(HKET_Alerting_Label_Tab, HKE_Single_Coordinate_Graph_Label_Editor, {}, {})

namespace {

// Opens an inspector of class Editor on a graphic. The preferences are loaded before the attach,
// so the sub-inspectors already exist when the graphic arrives. The caller must keep the returned
// reference, because the tests work through plain references into the editor it holds.
template <class Editor>
ZQ_Ref<Editor> hket_gtab_open(Scene &scene, ZQ_Root *graph) {
  auto *editor = static_cast<Editor *>((new Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<Editor> held(editor);
  editor->KOTN_load_preferences();  // makes the sub-inspectors, as the facility does
  editor->KOT_attach_to_graphic(graph);
  return held;
}

// Gives a button the state a click would leave; the tests then call the matching handler
// themselves. The cast is unchecked, so the object must really be an HK_Button_Behavior.
void hket_gtab_press(ZQ_Root *button, uint8_t state) {
  static_cast<HK_Button_Behavior *>(button)->set_HK_stored_state(state);
}
uint8_t hket_gtab_shown(ZQ_Root *button) { return static_cast<HK_Button_Behavior *>(button)->get_HK_state(); }

// A null object reads "none" instead of being dereferenced, so a missing sub-inspector shows up as
// a readable mismatch.
std::string hket_gtab_class(ZQ_Root *object) { return object ? object->get_KOF_class()->name : "none"; }

// Goes from the template to the title graphic and on to the label source that holds the text. A
// missing title and a title without a text both give "(no title)", so a comparison with a real
// text checks both at once. The graph and its template must exist.
std::string hket_gtab_title_text(HK_Single_Coordinate_Graph *graph) {
  KOT_Graphic_Master *title = graph->get_HK_graph_template()->get_HK_title_graphic();
  KOF_Widestring *text = title ? static_cast<HK_Label_Source *>(title->source_part)->get_HK_text() : nullptr;
  return text ? text->KOF_utf8_value() : "(no title)";
}

}  // namespace

// The name is asked through the base class pointer, so the answer has to come from the R-log class
// by virtual dispatch or inheritance. Plain KOF_init is enough here, since no graphic or facility
// is involved.
TEST(GraphTabEditors, TheLogRAutoScalerShowsTheSemiLogOverview) {
  ZQ_Ref<HKE_Single_Coordinate_Graph_Auto_Scaler_Editor> r_log(
      static_cast<HKE_Single_Coordinate_Graph_Auto_Scaler_Editor *>(
          (new HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor)->KOF_init()));
  EXPECT_EQ(KOF_text(r_log->HKE_overview_template_name()), "HKA_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Overview");
}

TEST(GraphTabEditors, CrosshairTypeFollowsTheThreeButtonsAndIsNotUndoable) {
  // All eight button combinations. With the third button on, the second picks between 3 and 4 and
  // the first has no effect. With it off, the first gives 1, the first and second together give 2,
  // and the second alone counts for nothing and gives 0.
  const struct {
    uint8_t b1, b2, b3;
    uint32_t type;
  } cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}, {1, 1, 0, 2},
      {0, 0, 1, 3}, {1, 0, 1, 3}, {0, 1, 1, 4}, {1, 1, 1, 4},
  };
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKE_Single_Coordinate_Graph_Graphic_Editor> editor =
      hket_gtab_open<HKE_Single_Coordinate_Graph_Graphic_Editor>(scene, scene.graph);
  HKE_Single_Coordinate_Graph_Graphic_Editor &e = *editor;
  e.crosshair_type_1_button = scene.button();
  e.crosshair_type_2_button = scene.button();
  e.crosshair_type_3_button = scene.button();
  auto *edit = dynamic_cast<HK_Graph_Edit *>(scene.graph->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  ZQ_Root *buttons[3] = {e.crosshair_type_1_button, e.crosshair_type_2_button, e.crosshair_type_3_button};
  const uint32_t steps = scene.history_count();
  for (const auto &c : cases) {
    // Starts from a type other than the expected one: 0 before a case that expects 4, otherwise 4.
    // A handler that did nothing would therefore fail the type check.
    edit->set_HK_crosshair_type(c.type == 4 ? 0 : 4);  // a change every time
    // Cleared after the seeding above, so the mark checked below can come from the handler alone.
    scene.document->KOTN_clear_changed_mark();
    hket_gtab_press(buttons[0], c.b1);
    hket_gtab_press(buttons[1], c.b2);
    hket_gtab_press(buttons[2], c.b3);
    // The second button is the sender in all eight cases, so the type has to be worked out from
    // the states of the three buttons and not from which one was clicked.
    e.HKE_crosshair_changed(buttons[1]);
    const std::string at = std::to_string(c.b1) + std::to_string(c.b2) + std::to_string(c.b3);
    EXPECT_EQ(edit->get_HK_crosshair_type(), c.type) << at;
    EXPECT_EQ(scene.document->KOTN_has_unsaved_changes(), 1) << at;
    // The refresh shows the type as the buttons that make it.
    e.HKE_update_crosshair_buttons();
    // Several combinations make the same type, for example 0,0,1 and 1,0,1 both make 3, so the
    // refresh may show other states than those pressed. The comparison therefore goes through the
    // type that the shown states stand for.
    const uint32_t shown = HKE_crosshair_type_of_buttons(hket_gtab_shown(buttons[0]), hket_gtab_shown(buttons[1]),
                                                         hket_gtab_shown(buttons[2]));
    EXPECT_EQ(shown, c.type) << at;
  }
  // Eight changes marked the document as changed, yet the history is as long as before the loop.
  EXPECT_EQ(scene.history_count(), steps);
  // The second button alone shows all three off.
  edit->set_HK_crosshair_type(0);
  e.HKE_update_crosshair_buttons();
  // Type 0 comes from all off as well as from the second button alone, and the comparison in the
  // loop accepts either. This pins the refresh to the all-off form.
  for (ZQ_Root *button : buttons) EXPECT_EQ(hket_gtab_shown(button), 0);
}

TEST(GraphTabEditors, GraphicsTabRebindsItsSubInspectorsBeforeEachRefreshAndEditsTheFrame) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKE_Single_Coordinate_Graph_Graphic_Editor> editor =
      hket_gtab_open<HKE_Single_Coordinate_Graph_Graphic_Editor>(scene, scene.graph);
  HKE_Single_Coordinate_Graph_Graphic_Editor &e = *editor;
  // The casts are dynamic, so a sub-inspector of another class becomes null and the assertion
  // below stops the test before it is used.
  auto *x_axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e.xAxis());
  auto *y_axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e.yAxis());
  auto *y_grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(e.yGrid());
  ASSERT_TRUE(x_axis && y_axis && y_grid);
  EXPECT_EQ(x_axis->get_HKE_axis_orientation(), uint32_t(HKE_AXIS_X));
  EXPECT_EQ(y_axis->get_HKE_axis_orientation(), uint32_t(HKE_AXIS_Y));
  EXPECT_EQ(y_axis->get_HKE_axis_refresh_mode(), 3u);
  EXPECT_EQ(y_grid->get_HKE_grid_refresh_mode(), 3u);
  EXPECT_EQ(x_axis->get_HKE_axis(), nullptr);  // bound only before a refresh
  // This is the step that hands the graph's axes to the sub-inspectors. It has to run before their
  // controls are refreshed, or they would work on no axis.
  e.KOT_will_update_controls();
  EXPECT_EQ(x_axis->get_HKE_axis(), scene.graph->get_HK_x_axis());
  EXPECT_EQ(y_axis->get_HKE_axis(), scene.graph->get_HK_y_axis());

  // Frame: a mode-1 frame switched off and on ends in mode 2, one entry each.
  e.does_draw_frame_button = scene.button();
  HK_Graphic_Attributes *attributes = e.get_HKE_attributes();
  ASSERT_NE(attributes, nullptr);
  // Starting in mode 1 makes the loss visible: switching off and on again does not bring the
  // earlier mode back but gives 2. A start in mode 2 could not tell the two apart.
  attributes->set_HK_stroke_mode(1);
  // Counted after the direct change of the stroke mode, so that the two presses below are all that
  // the difference measures.
  const uint32_t steps = scene.history_count();
  for (uint8_t state : {0, 1}) {
    hket_gtab_press(e.does_draw_frame_button, state);
    e.HKE_draw_frame_changed(e.does_draw_frame_button);
  }
  EXPECT_EQ(attributes->get_HK_stroke_mode(), 2u);
  EXPECT_EQ(scene.history_count(), steps + 2);
  EXPECT_EQ(scene.last_history_title(), "Does Draw Frame");
}

TEST(GraphTabEditors, MainTitleIsMadeOnDemandAndAnEmptyTextIsRefused) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Graph_Template *graph_template = scene.graph->get_HK_graph_template();
  ASSERT_NE(graph_template, nullptr);
  // The test needs a graph without a title, whatever the sample page starts with. The assertion
  // that follows confirms that hiding the title leaves the template with no title graphic.
  graph_template->set_HK_shows_graph_title(0);
  ASSERT_EQ(graph_template->get_HK_title_graphic(), nullptr);
  ZQ_Ref<HKET_Alerting_Label_Tab> editor = hket_gtab_open<HKET_Alerting_Label_Tab>(scene, scene.graph);
  HKET_Alerting_Label_Tab &e = *editor;
  e.main_title_text_field = scene.keep(hket_graph_scene::new_field(nullptr));
  e.main_title_font_name_label = scene.keep(hket_graph_scene::new_field(nullptr));
  e.does_draw_main_title_button = scene.button();
  e.main_title_text_color_well = scene.well();
  e.does_draw_main_title_background_button = scene.button();
  // The loop variable is a reference to the pointer, so the assignment fills the editor's own
  // array and not a copy.
  for (ZQ_Root *&button : e.main_title_position_buttons) button = scene.button();
  // Shows the tab once the controls are in place. Without a title this refresh writes the notice
  // into the font label and disables the controls that need one.
  e.HKE_show_main_template_tab();
  auto enabled = [](ZQ_Root *control) { return static_cast<HK_Control_Qualifier *>(control)->get_HK_is_enabled(); };
  EXPECT_EQ(hket_graph_scene::text_of(e.main_title_font_name_label), "No title present");
  EXPECT_EQ(enabled(e.does_draw_main_title_button), 0);
  EXPECT_EQ(enabled(e.main_title_text_color_well), 0);

  // Typing a text makes the title with that text; the rest comes alive.
  const uint32_t steps = scene.history_count();
  // This puts the text into the field and no more; the handler on the next line is what takes it
  // over into the graph.
  hket_graph_scene::type_text(e.main_title_text_field, "Sales");
  e.HKE_main_title_text_changed(e.main_title_text_field);
  ASSERT_NE(graph_template->get_HK_title_graphic(), nullptr);
  EXPECT_EQ(hket_gtab_title_text(scene.graph), "Sales");
  // Making the title and giving it its text count as a single step, so one undo is meant to cover
  // both.
  EXPECT_EQ(scene.history_count(), steps + 1);
  EXPECT_EQ(scene.last_history_title(), "Main Title");
  EXPECT_EQ(enabled(e.does_draw_main_title_button), 1);
  EXPECT_EQ(enabled(e.main_title_text_color_well), 1);
  EXPECT_NE(hket_graph_scene::text_of(e.main_title_font_name_label), "No title present");

  // An emptied field: the alert, the text kept, the field refilled, no entry.
  hket_graph_scene::type_text(e.main_title_text_field, "");
  e.HKE_main_title_text_changed(e.main_title_text_field);
  // Checked for null first, because the title string is there only if the alert was filled in, and
  // the next line dereferences it.
  ASSERT_NE(e.alert->get_KOT_title_string(), nullptr);
  EXPECT_EQ(e.alert->get_KOT_title_string()->KOF_utf8_value(), "Main Title Text");
  EXPECT_EQ(e.alert->get_KOT_first_button_title()->KOF_utf8_value(), "Reverted");
  EXPECT_EQ(hket_gtab_title_text(scene.graph), "Sales");
  EXPECT_EQ(hket_graph_scene::text_of(e.main_title_text_field), "Sales");
  // Still the one step from typing "Sales"; the refused edit has added none.
  EXPECT_EQ(scene.history_count(), steps + 1);

  // A position click with an emptied field is refused the same way.
  hket_graph_scene::type_text(e.main_title_text_field, "");
  // The first button is on when its handler runs, so the refusal comes from the empty field and
  // not from an unpressed button.
  hket_gtab_press(e.main_title_position_buttons[0], 1);
  e.HKE_main_title_position_changed(e.main_title_position_buttons[0]);
  EXPECT_EQ(hket_gtab_title_text(scene.graph), "Sales");
  EXPECT_EQ(scene.history_count(), steps + 1);

  // A 12.5-point font reads 12 points.
  KOT_Font *font = scene.facility->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 12.5f);
  // The lookup by name can come back without a font, and the handler below is to be tested with a
  // real one.
  ASSERT_NE(font, nullptr);
  e.HKE_main_title_font_chosen(font);
  const std::string label = hket_graph_scene::text_of(e.main_title_font_name_label);
  // Compares just the last eight characters, the length of " ; 12 pt", so the name in front of
  // them may vary. The size 12.5 is shown without its fraction.
  EXPECT_EQ(label.substr(label.size() - 8), " ; 12 pt") << label;
  EXPECT_EQ(scene.last_history_title(), "Main Title Font");
}

TEST(GraphTabEditors, MainTitleTextAndDrawChangesRefreshAnOpenNavigator) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKET_Noting_Navigator> navigator(static_cast<HKET_Noting_Navigator *>((new HKET_Noting_Navigator)->KOF_init()));
  // The navigator counts as open in this state. It is set before the document gets the navigator
  // and set once more between the two edits, so both start from the same state.
  navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REDISPLAY);
  scene.document->set_HK_shared_navigator(navigator.get());
  ZQ_Ref<HKET_Alerting_Label_Tab> editor = hket_gtab_open<HKET_Alerting_Label_Tab>(scene, scene.graph);
  HKET_Alerting_Label_Tab &e = *editor;
  e.main_title_text_field = scene.keep(hket_graph_scene::new_field(nullptr));
  e.does_draw_main_title_button = scene.button();
  e.HKE_show_main_template_tab();
  // Opening and filling the tab may already have asked for refreshes. Clearing the notes here
  // leaves those of the edits below.
  navigator->refreshes.clear();
  // A new text asks for the rows' refresh; the draw flag only redraws.
  hket_graph_scene::type_text(e.main_title_text_field, "Sales");
  e.HKE_main_title_text_changed(e.main_title_text_field);
  EXPECT_EQ(navigator->refreshes, "4;");
  navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REDISPLAY);
  hket_gtab_press(e.does_draw_main_title_button, 0);
  e.HKE_draw_main_title_changed(e.does_draw_main_title_button);
  // The notes pile up in one string: "4;" from the text edit is still there and the draw flag has
  // added "2;" behind it.
  EXPECT_EQ(navigator->refreshes, "4;2;");
  // A refused empty text leaves the navigator alone.
  hket_graph_scene::type_text(e.main_title_text_field, "");
  e.HKE_main_title_text_changed(e.main_title_text_field);
  EXPECT_EQ(navigator->refreshes, "4;2;");
  // Taken off the document while the navigator still exists. The navigator is declared after the
  // scene and so its reference is released first, when the document is still there.
  scene.document->set_HK_shared_navigator(nullptr);
}

TEST(GraphTabEditors, TitlePositionButtonsShowTheMiddleForOtherValuesAndSetThePosition) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKET_Alerting_Label_Tab> editor = hket_gtab_open<HKET_Alerting_Label_Tab>(scene, scene.graph);
  HKET_Alerting_Label_Tab &e = *editor;
  for (ZQ_Root *&button : e.main_title_position_buttons) button = scene.button();
  auto *draw = dynamic_cast<HK_Graph_Draw *>(scene.graph->draw_part);
  ASSERT_NE(draw, nullptr);
  const struct {
    uint32_t position;
    uint32_t on;  // the button shown on
  } shows[] = {{1, 1}, {2, 0}, {3, 2}, {0, 1}, {7, 1}};
  for (const auto &c : shows) {
    // Set straight on the draw part, past the handler, so that values no button can produce are
    // tried as well.
    draw->set_HK_title_alignment(c.position);
    e.HKE_update_main_title_position_buttons();
    for (uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(hket_gtab_shown(e.main_title_position_buttons[i]), i == c.on ? 1 : 0) << c.position << " " << i;
  }
  // The clicks below need a title to act on, and the sample graph is not relied on to have one.
  if (!scene.graph->get_HK_graph_template()->get_HK_title_graphic()) scene.graph->get_HK_graph_template()->HK_show_title();
  const struct {
    // The order matters. The draw part still holds 7 from the loop above, so each of the three
    // clicks changes the position, and the last one leaves the middle button current for the final
    // check.
    uint32_t tag, position;
  } clicks[] = {{0, 2}, {2, 3}, {1, 1}};
  for (const auto &c : clicks) {
    hket_gtab_press(e.main_title_position_buttons[c.tag], 1);
    e.HKE_main_title_position_changed(e.main_title_position_buttons[c.tag]);
    EXPECT_EQ(draw->get_HK_title_alignment(), c.position) << c.tag;
    EXPECT_EQ(scene.last_history_title(), "Main Title Position");
  }
  // Turning the current one off changes nothing and shows it on again.
  const uint32_t steps = scene.history_count();
  // Simulates a click on the button that is already on, which arrives at the handler with state 0.
  hket_gtab_press(e.main_title_position_buttons[1], 0);
  e.HKE_main_title_position_changed(e.main_title_position_buttons[1]);
  EXPECT_EQ(draw->get_HK_title_alignment(), 1u);
  EXPECT_EQ(hket_gtab_shown(e.main_title_position_buttons[1]), 1);
  EXPECT_EQ(scene.history_count(), steps);
}

// An index that points at an axis is kept. One past the end falls back to 0, and an empty place
// moves on to the first filled one. In the list (empty, a, b), index 5 becomes 0 and then 1, while
// 2 stays 2.
TEST(GraphAutoScalerEditors, AxisIndexMovesOffEmptyAndMissingPlaces) {
  ZQ_Ref<KOF_Object_Array> axes((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_Object_Array> empty((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_Object_Array> holes((new KOF_Object_Array)->KOF_init());
  // Plain strings fill the places, because the expected results depend on whether a place is
  // filled and not on what fills it.
  ZQ_Ref<KOF_String> a(KOF_new_string("a")), b(KOF_new_string("b"));
  KOF_object_array_append(axes.get(), nullptr);
  KOF_object_array_append(axes.get(), a.get());
  KOF_object_array_append(axes.get(), b.get());
  // With nothing but empty places there is no axis to move to. Index 1 is inside the list and
  // stays 1, while 9 is outside and ends at 0.
  KOF_object_array_append(holes.get(), nullptr);
  KOF_object_array_append(holes.get(), nullptr);
  const struct {
    KOF_Object_Array *list;
    uint32_t index, expected;
  } cases[] = {
      {axes.get(), 0, 1}, {axes.get(), 2, 2}, {axes.get(), 5, 1}, {axes.get(), 3, 1},
      {empty.get(), 4, 0}, {nullptr, 2, 0},  {holes.get(), 1, 1}, {holes.get(), 9, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(HKE_validated_axis_index(c.list, c.index), c.expected) << c.index;
}

namespace {

// An N-Y linear graph of `count` coordinates assembled beside the sample
// graph (the caller owns it).
ZQ_Ref<HK_Multiple_Coordinate_Graph> hket_gtab_ny_graph(Scene &scene, uint32_t count) {
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  KOT_Graphic_Master *made = assembler->HK_assemble_linear_graph_parent(count, scene.graph->owner_graphic);
  // The cast gives null if the assembler made nothing or a graphic of another class. The function
  // then returns an empty reference, which the callers have to check.
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph(dynamic_cast<HK_Multiple_Coordinate_Graph *>(made));
  if (graph) {
    // The frame goes to the source part and the draw part pulls it afterwards. In the other order
    // the draw part would still hold the data from before the frame was set.
    graph->source_part->HK_set_frame({{100, 100}, {400, 300}});
    graph->draw_part->HK_pull_source_data();
  }
  return graph;
}

// A mixed N-Y graph of two y axes beside the sample graph, its auto-scaler
// page open with the page's sub-inspectors attached.
struct Mixed_Scaler_Page {
  // Members are destroyed in reverse order, so the editor's reference goes first, then the graph's
  // and the scene last. The scene must outlast the other two, which were made from it.
  Scene scene;
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph;
  ZQ_Ref<HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor> editor;

  // A failed assertion here returns from this method but not from the test. Callers therefore wrap
  // it in ASSERT_NO_FATAL_FAILURE, or they would go on with an empty editor reference.
  void open() {
    ASSERT_NE(scene.graph, nullptr);
    graph = hket_gtab_ny_graph(scene, 2);
    ASSERT_TRUE(graph);
    editor = hket_gtab_open<HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor>(scene, graph.get());
    editor->HKE_attach_surrogates();
  }
};

}  // namespace

TEST(GraphAutoScalerEditors, NYIndicesAreValidatedOnAttachBeforeAnySubInspectorIsBound) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph = hket_gtab_ny_graph(scene, 3);
  ASSERT_TRUE(graph);
  auto *graph_template = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template());
  ASSERT_NE(graph_template, nullptr);
  graph_template->HK_remove_y_axis_at(0);  // y axes: (empty, axis, axis)
  // Removing an axis leaves an empty place and does not close the gap: the length stays 3 and the
  // other axes keep their indices.
  ASSERT_EQ(graph->get_HK_y_axes()->length, 3u);
  ASSERT_EQ(graph->get_HK_y_axes()->elements[0], nullptr);

  ZQ_Ref<HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor> editor =
      hket_gtab_open<HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor>(scene, graph.get());
  HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor &e = *editor;
  // Already right after the attach alone. The refresh on the next line then binds the
  // sub-inspector to a place that holds an axis.
  EXPECT_EQ(e.get_HKE_y_axis_index(), 1u);
  e.KOT_will_update_controls();
  auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(e.get_HKE_y_axis_surrogate());
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->axis, graph->get_HK_y_axes()->elements[1]);
  EXPECT_EQ(y->get_HKE_is_grid_axis(), 0);  // only the axis at 0 carries the grid

  // An index beyond the list: 0, then the first axis there is.
  e.set_HKE_y_axis_index(5);
  // Attaching again to the same graph runs the validation once more; the setter alone is not
  // expected to correct the index.
  e.KOT_attach_to_graphic(graph.get());
  EXPECT_EQ(e.get_HKE_y_axis_index(), 1u);

  // The do-nothing button records nothing; the graph button one "Autoscale".
  const uint32_t steps = graph->get_KOT_edit_part()->KOT_history_step_count();
  e.HKE_update_autoscaler(nullptr);
  EXPECT_EQ(graph->get_KOT_edit_part()->KOT_history_step_count(), steps);
  e.HKE_update_graph(nullptr);
  EXPECT_EQ(graph->get_KOT_edit_part()->KOT_history_step_count(), steps + 1);
  // Detached while the graph still exists, before the references at the end of the test are
  // released.
  e.KOT_detach_from_graphic();
}

TEST(GraphAutoScalerEditors, MixedClassKeepsOneSubInspectorPerScaleTypeAndNoDateForY) {
  Mixed_Scaler_Page page;
  ASSERT_NO_FATAL_FAILURE(page.open());
  HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor &e = *page.editor;
  EXPECT_EQ(e.get_HKE_x_scale_type(), 1);
  EXPECT_EQ(e.get_HKE_y_scale_type(), 1);
  EXPECT_EQ(hket_gtab_class(e.get_HKE_x_axis_surrogate()), "HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate");
  HKE_Editor_Surrogate *linear = e.get_HKE_y_axis_surrogate();
  EXPECT_EQ(hket_gtab_class(linear), "HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate");
  // Writes the scale type straight into the editor, leaving the graph's axes as they are, and lets
  // the editor pick the sub-inspector for it.
  auto choose_y = [&](int32_t type) {
    e.y_scale_type = type;
    e.HKE_choose_y_axis_surrogates();
    return e.get_HKE_y_axis_surrogate();
  };
  HKE_Editor_Surrogate *log = choose_y(2);
  EXPECT_EQ(hket_gtab_class(log), "HKE_Log_Axis_Auto_Scaler_Editor_Surrogate");
  // The comparison is by pointer: going back to a type must bring back the very object made
  // earlier, not a new one of the same class.
  EXPECT_EQ(choose_y(1), linear);
  EXPECT_EQ(choose_y(2), log);
  EXPECT_EQ(hket_gtab_class(choose_y(3)), "HKE_Editor_Surrogate_Stub");
  EXPECT_EQ(hket_gtab_class(choose_y(0)), "HKE_Editor_Surrogate_Stub");
  uint32_t made = 0;
  // The y type went through 2, 1, 2, 3 and 0, yet y takes up three slots: repeats reuse their
  // entry, and 3 and 0 share the stub.
  for (uint32_t slot = 0; slot < HKE_MIXED_SCALER_CACHE_COUNT; ++slot) made += e.HKE_cached_surrogate_at(slot) ? 1 : 0;
  EXPECT_EQ(made, 4u);  // x linear; y linear, log and none
  e.KOT_detach_from_graphic();
}

// In a mixed N-Y graph a y axis without an autoscaler (no scale type)
// shows no auto-scaler sub-inspector: the linear one shown before lets its
// axis go, so the page's controls bound to it show and change nothing of
// it; back on a linear axis it is bound again.
TEST(GraphAutoScalerEditors, AnAxisWithoutAnAutoscalerUnbindsTheSubInspectorShownBefore) {
  Mixed_Scaler_Page page;
  ASSERT_NO_FATAL_FAILURE(page.open());
  const ZQ_Ref<HK_Multiple_Coordinate_Graph> &graph = page.graph;
  HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor &e = *page.editor;
  auto *linear = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(e.get_HKE_y_axis_surrogate());
  ASSERT_NE(linear, nullptr);
  ASSERT_EQ(linear->axis, graph->get_HK_y_axes()->elements[0]);
  ASSERT_NE(linear->get_HKE_autoscaler(), nullptr);
  // This changes the editor's field and not the graph, whose axis still has its autoscaler. That
  // is why the later attach can find the linear type again.
  e.y_scale_type = 0;
  e.HKE_choose_y_axis_surrogates();
  EXPECT_EQ(hket_gtab_class(e.get_HKE_y_axis_surrogate()), "HKE_Editor_Surrogate_Stub");
  // The editor keeps the linear sub-inspector for later use, so it lives on after being replaced.
  // Unless it dropped its axis, controls bound to it could still reach the graph.
  EXPECT_EQ(linear->axis, nullptr);
  EXPECT_EQ(linear->get_HKE_autoscaler(), nullptr);
  e.HKE_attach_surrogates();
  EXPECT_EQ(e.get_HKE_y_axis_surrogate(), linear);
  EXPECT_EQ(linear->axis, graph->get_HK_y_axes()->elements[0]);
  EXPECT_NE(linear->get_HKE_autoscaler(), nullptr);
  e.KOT_detach_from_graphic();
}

TEST(GraphTabEditors, GridsButtonOffRemovesTheGridLinesFromThePageAndUndoRestoresEveryPixel) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKE_Linear_Single_Coordinate_Graph_Editor> editor =
      hket_gtab_open<HKE_Linear_Single_Coordinate_Graph_Editor>(scene, scene.graph);
  editor->does_draw_grids_button = scene.button();
  // Taken before the button is touched, as the reference for both comparisons below.
  const ZQP_Bitmap before = scene.page_pixels();
  hket_gtab_press(editor->does_draw_grids_button, 0);
  editor->HKE_draw_grids_changed(editor->does_draw_grids_button);
  const ZQP_Bitmap without = scene.page_pixels();
  // Compared inside EXPECT_FALSE, so a failure prints a plain truth value and not two whole pixel
  // buffers.
  EXPECT_FALSE(before.pixels == without.pixels);
  ASSERT_TRUE(scene.undo_last());
  EXPECT_TRUE(before.pixels == scene.page_pixels().pixels);
}

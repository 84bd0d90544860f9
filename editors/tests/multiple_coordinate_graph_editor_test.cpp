// The N-Y graph inspector on a linear N-Y graph assembled on the sample
// graph page: the y axis pop-up's titles, a y axis created from an empty
// position as one entry, indices corrected before any sub-inspector is
// bound, the grid-axis mark, and "Does Draw Grid" with its undo.
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_axis_title_editor_surrogate.h"
#include "editors/graphs/hke_mixed_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_multiple_graph_tab_editors.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_grid.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using hket_graph_scene::Scene;

namespace {

// Assembles a linear graph with count y axes, owned by the layer of the scene's graph. The result
// is null if the assembler returns another kind of graphic, so callers assert it before use.
ZQ_Ref<HK_Multiple_Coordinate_Graph> hket_mcg_graph(Scene &scene, uint32_t count) {
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  KOT_Graphic_Master *made = assembler->HK_assemble_linear_graph_parent(count, scene.graph->owner_graphic);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph(dynamic_cast<HK_Multiple_Coordinate_Graph *>(made));
  if (graph) {
    // The frame is written to the source part first; the draw part then pulls it. In the other
    // order the draw part would keep the geometry from before the frame was set.
    graph->source_part->HK_set_frame({{100, 100}, {400, 300}});
    graph->draw_part->HK_pull_source_data();
  }
  return graph;
}

// Loads the preferences before attaching, then returns the holding reference. A test connects its
// pop-ups afterwards and so has to ask for their first update itself. It also detaches the editor
// at its end.
ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> hket_mcg_open(Scene &scene, ZQ_Root *graph) {
  auto *editor = static_cast<HKE_Multiple_Coordinate_Graph_Editor *>(
      (new HKE_Linear_Multiple_Coordinate_Graph_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> held(editor);
  editor->KOTN_load_preferences();
  editor->KOT_attach_to_graphic(graph);
  return held;
}

// The items start without titles, so any title read later was written by the editor. A count of 0
// gives the empty pop-up that the subtype tests let the editor fill.
HK_Popup_Button_Qualifier *hket_mcg_popup(Scene &scene, uint32_t items) {
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(scene.popup());
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

std::string hket_mcg_item_title(HK_Popup_Button_Qualifier *popup, uint32_t item) {
  HK_Control_Item *entry = popup->HK_item_at_index(item);
  return entry && entry->title ? entry->title->KOF_utf8_value() : "";
}

// Tests compare this count before and after an action: a difference of 1 means the whole action
// can be undone as one entry.
uint32_t hket_mcg_steps(KOT_Graphic_Master *graph) { return graph->get_KOT_edit_part()->KOT_history_step_count(); }

// Returns the newest title. The check for an empty list also keeps length - 1 from wrapping around
// on the unsigned length.
std::string hket_mcg_last_title(KOT_Graphic_Master *graph) {
  KOF_Widestring_List *titles = graph->get_KOT_edit_part()->get_KOT_history_titles();
  if (!titles || titles->length == 0) return "";
  return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
}

}  // namespace

TEST(MultipleCoordinateGraphEditor, YAxisPopupMarksEmptyPositionsAndChoosingOneCreatesALinearAxis) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph = hket_mcg_graph(scene, 2);
  ASSERT_TRUE(graph);
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> editor = hket_mcg_open(scene, graph.get());
  HKE_Multiple_Coordinate_Graph_Editor &e = *editor;
  HK_Popup_Button_Qualifier *y_popup = hket_mcg_popup(scene, 16);
  HK_Popup_Button_Qualifier *focus = hket_mcg_popup(scene, 16);
  e.y_axis_index_pub = y_popup;
  e.y_axis_focus_index_pub = focus;
  e.HKE_update_y_axis_index_popup();
  e.HKE_update_y_axis_focus_popup();
  for (uint32_t i = 0; i < 16; ++i) {
    // Titles count from 1 while positions count from 0, and the ellipsis marks a position without
    // an axis. With two axes, position 1 reads "Y Axis #2" and position 2 "Y Axis #3…".
    const std::string expected = "Y Axis #" + std::to_string(i + 1) + (i < 2 ? "" : "\u2026");
    EXPECT_EQ(hket_mcg_item_title(y_popup, i), expected);
    // Empty positions stay enabled here because choosing one creates its axis. The focus pop-up
    // turns them off, since there is no axis to focus on.
    EXPECT_EQ(y_popup->HK_item_at_index(i)->enabled, 1) << i;
  }
  EXPECT_EQ(focus->HK_item_at_index(2)->enabled, 0);

  // An existing axis: no entry, nothing made.
  const uint32_t steps = hket_mcg_steps(graph.get());
  y_popup->HK_select_item_at_index(1);
  e.HKE_y_axis_index_changed(y_popup);
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps);
  // Fetched once and used again after the creation below, where the same sub-inspector must have
  // been bound to the new axis.
  auto *y_axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e.yAxis());
  ASSERT_NE(y_axis, nullptr);
  EXPECT_EQ(y_axis->get_HKE_axis(), graph->get_HK_y_axes()->elements[1]);
  // The axis at position 1 does not carry the grid mark. The next test finds the mark on the axis
  // at position 0.
  EXPECT_EQ(y_axis->get_HKE_is_grid_axis(), 0);

  // "Y Axis #3…": a linear y axis at position 2, one entry.
  y_popup->HK_select_item_at_index(2);
  e.HKE_y_axis_index_changed(y_popup);
  // Stops the test before elements[2] is read if the list did not grow; the graph started with two
  // y axes.
  ASSERT_GE(graph->get_HK_y_axes()->length, 3u);
  ASSERT_NE(graph->get_HK_y_axes()->elements[2], nullptr);
  EXPECT_EQ(std::string(graph->get_HK_y_axes()->elements[2]->get_KOF_class()->name), "HK_Y_Axis");
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps + 1);
  EXPECT_EQ(hket_mcg_last_title(graph.get()), "Y Axis Creation");
  // No update is called by hand after the choice. The handler itself must drop the ellipsis and
  // open the focus item.
  EXPECT_EQ(hket_mcg_item_title(y_popup, 2), "Y Axis #3");
  EXPECT_EQ(focus->HK_item_at_index(2)->enabled, 1);
  EXPECT_EQ(y_axis->get_HKE_axis(), graph->get_HK_y_axes()->elements[2]);
  e.KOT_detach_from_graphic();
}

// Index 2 is valid on the graph with three y axes and out of range on the one with a single axis.
// Moving one editor between them shows whether a stale index is corrected.
TEST(MultipleCoordinateGraphEditor, IndicesAreCorrectedBeforeBindingAndDrawGridIsOneEntryOverBothGrids) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> three = hket_mcg_graph(scene, 3);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> one = hket_mcg_graph(scene, 1);
  ASSERT_TRUE(three && one);
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> editor = hket_mcg_open(scene, three.get());
  HKE_Multiple_Coordinate_Graph_Editor &e = *editor;
  e.set_HKE_y_axis_index(2);
  e.KOT_will_update_controls();
  auto *y_axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e.yAxis());
  ASSERT_NE(y_axis, nullptr);
  EXPECT_EQ(y_axis->get_HKE_axis(), three->get_HK_y_axes()->elements[2]);
  e.KOT_detach_from_graphic();
  // The editor still carries index 2 here. It has to fall back to 0 before the sub-inspector is
  // bound, as position 2 would lie past the end of the one-axis list.
  e.KOT_attach_to_graphic(one.get());
  e.KOT_will_update_controls();
  EXPECT_EQ(e.get_HKE_y_axis_index(), 0u);
  EXPECT_EQ(y_axis->get_HKE_axis(), one->get_HK_y_axes()->elements[0]);
  EXPECT_EQ(y_axis->get_HKE_is_grid_axis(), 1);

  // "Does Draw Grid": both grids, one entry; one step back restores them.
  auto *x_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_x_grid()->draw_part);
  auto *y_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_y_grid()->draw_part);
  ASSERT_TRUE(x_lines && y_lines);
  // The four flags are set to a mixture, 1 0 for x and 1 1 for y. An undo that merely switched all
  // lines on again would fail on the x minor lines.
  x_lines->set_HK_draws_major_lines(1);
  x_lines->set_HK_draws_minor_lines(0);
  y_lines->set_HK_draws_major_lines(1);
  y_lines->set_HK_draws_minor_lines(1);
  e.does_draw_grids_button = scene.button();
  const uint32_t steps = hket_mcg_steps(one.get());
  // The handler takes the new value from the button's stored state, so the state is set before the
  // call that a click would make.
  static_cast<HK_Button_Behavior *>(e.does_draw_grids_button)->set_HK_stored_state(0);
  e.HKE_draw_grids_changed(e.does_draw_grids_button);
  EXPECT_EQ(hket_mcg_steps(one.get()), steps + 1);
  EXPECT_EQ(hket_mcg_last_title(one.get()), "Does Draw Grid");
  for (HK_Grid_Draw *lines : {x_lines, y_lines}) {
    EXPECT_EQ(lines->get_HK_draws_major_lines(), 0);
    EXPECT_EQ(lines->get_HK_draws_minor_lines(), 0);
  }
  KOT_Graphic_Edit *edit = one->get_KOT_edit_part();
  ZQ_Ref<KOF_Widestring> last((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  // Recording the present state puts it at the end of the history. With steps entries before the
  // click, the click's entry sits at index steps and "Last State" at steps + 1, so count - 2 picks
  // the click's entry, which holds the flags from before the change.
  ASSERT_TRUE(edit->HK_record_history_type(last.get(), 2));
  ASSERT_TRUE(edit->HK_apply_history_step_mode(edit->KOT_history_step_count() - 2, 1));
  // The draw parts are looked up again after the restore, so the checks read the parts the graph
  // has now and not pointers taken before the step was applied.
  x_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_x_grid()->draw_part);
  y_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_y_grid()->draw_part);
  EXPECT_EQ(x_lines->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(x_lines->get_HK_draws_minor_lines(), 0);
  EXPECT_EQ(y_lines->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(y_lines->get_HK_draws_minor_lines(), 1);
  e.KOT_detach_from_graphic();
}

TEST(MultipleCoordinateGraphEditor, TabsChooseAmongPresentAxesAndTheSubtypeOffersTwoVariants) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph = hket_mcg_graph(scene, 3);
  ASSERT_TRUE(graph);
  auto *graph_template = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template());
  ASSERT_NE(graph_template, nullptr);
  // Removal leaves a null hole instead of moving later axes down: the third axis keeps index 2.
  // The loops and pop-ups have to cope with null elements.
  graph_template->HK_remove_y_axis_at(1);  // y axes at 0 and 2 only
  ASSERT_EQ(graph->get_HK_y_axes()->elements[1], nullptr);

  auto *graphics = static_cast<HKE_Multiple_Coordinate_Graph_Graphic_Editor *>(
      (new HKE_Multiple_Coordinate_Graph_Graphic_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Graphic_Editor> held_graphics(graphics);
  auto *titles = static_cast<HKE_Multiple_Coordinate_Graph_Label_Editor *>(
      (new HKE_Multiple_Coordinate_Graph_Label_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Label_Editor> held_titles(titles);
  // Both tab editors are attached to the same graph at once, and each keeps its own pop-up and
  // sub-inspector.
  for (HKE_Editor *editor : std::initializer_list<HKE_Editor *>{graphics, titles}) {
    editor->KOTN_load_preferences();
    editor->KOT_attach_to_graphic(graph.get());
  }
  HK_Popup_Button_Qualifier *graphics_popup = hket_mcg_popup(scene, 4);
  HK_Popup_Button_Qualifier *titles_popup = hket_mcg_popup(scene, 4);
  graphics->y_axis_index_pub = graphics_popup;
  titles->y_axis_index_pub = titles_popup;
  graphics->HKE_update_y_axis_index_popup();
  titles->HKE_update_y_axis_index_popup();
  for (HK_Popup_Button_Qualifier *popup : {graphics_popup, titles_popup}) {
    // Position 1 is the hole and position 3 lies past the end. Both are disabled because these
    // tabs choose among present axes and do not create one, unlike the main inspector's pop-up.
    const uint8_t expected[4] = {1, 0, 1, 0};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(popup->HK_item_at_index(i)->enabled, expected[i]) << i;
    popup->HK_select_item_at_index(2);
  }
  graphics->HKE_y_axis_index_changed(graphics_popup);
  titles->HKE_y_axis_index_changed(titles_popup);
  auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(graphics->yAxis());
  auto *title = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(titles->yAxis());
  ASSERT_TRUE(axis && title);
  EXPECT_EQ(axis->get_HKE_axis(), graph->get_HK_y_axes()->elements[2]);
  EXPECT_EQ(axis->get_HKE_is_grid_axis(), 0);
  // The titles tab binds a title sub-inspector, a different class from the one in the graphics
  // tab, but to the same axis at index 2.
  EXPECT_EQ(title->axis, graph->get_HK_y_axes()->elements[2]);

  // Subtype: item 1 the second variant, any other item the plain one.
  KOT_Graphic_Edit *edit = graph->get_KOT_edit_part();
  // An empty subtype pop-up takes the kind's titles of the two variants.
  HK_Popup_Button_Qualifier *listed = hket_mcg_popup(scene, 0);
  graphics->subtype_popup = listed;
  // Variant numbers are not item numbers: variant 2 belongs to item 1. Setting it before the
  // refresh shows that the selection is translated and not copied.
  edit->set_KOT_editor_variant(2);
  graphics->HKE_refresh_subtype_menu();
  ASSERT_EQ(listed->get_HK_item_count(), 2u);
  EXPECT_EQ(hket_mcg_item_title(listed, 0), "Mixed Multiple Coordinate Graph");
  EXPECT_EQ(hket_mcg_item_title(listed, 1), "Strip Chart");
  EXPECT_EQ(listed->get_HK_selected_index(), 1u);
  // Back to variant 0, so the first choice in the table below is a real change from 0 to 2.
  edit->set_KOT_editor_variant(0);
  // Three items, one more than the kind offers, so that the fallback for an item outside the two
  // variants can be tried.
  HK_Popup_Button_Qualifier *subtype = hket_mcg_popup(scene, 3);
  graphics->subtype_popup = subtype;
  const struct {
    uint32_t item, variant;
  } items[] = {{1, 2}, {0, 0}, {2, 0}};
  // Item 1 gives variant 2, then items 0 and 2 both give 0. In the last round the variant is
  // already 0, and the choice is still recorded as an entry.
  for (const auto &c : items) {
    const uint32_t steps = hket_mcg_steps(graph.get());
    subtype->HK_select_item_at_index(c.item);
    graphics->HKE_subtype_chosen(subtype);
    EXPECT_EQ(edit->get_KOT_editor_variant(), c.variant) << c.item;
    EXPECT_EQ(hket_mcg_steps(graph.get()), steps + 1) << c.item;
    EXPECT_EQ(hket_mcg_last_title(graph.get()), "Subtype");
  }
  for (HKE_Editor *editor : std::initializer_list<HKE_Editor *>{graphics, titles}) editor->KOT_detach_from_graphic();
}

// Follows one mixed graph through changes of axis type. The steps build on each other: the x axis
// becomes a date axis first, then y axis 1 alternates between log and linear and is finally
// removed.
TEST(MixedMultipleCoordinateGraphEditor, TypePopupsReplaceOrRemoveAxesAndReuseOneSubInspectorPerType) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph = hket_mcg_graph(scene, 2);
  ASSERT_TRUE(graph);
  auto *editor = static_cast<HKE_Mixed_Multiple_Coordinate_Graph_Editor *>(
      (new HKE_Mixed_Multiple_Coordinate_Graph_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Mixed_Multiple_Coordinate_Graph_Editor> held(editor);
  HKE_Mixed_Multiple_Coordinate_Graph_Editor &e = *editor;
  e.KOTN_load_preferences();
  e.KOT_attach_to_graphic(graph.get());
  HK_Popup_Button_Qualifier *x_type = hket_mcg_popup(scene, 3);
  // The two type pop-ups are laid out differently: x has "date" at item 2, while y has "log" there
  // and "date" at item 3. Item 0 is "none" and item 1 linear for y.
  HK_Popup_Button_Qualifier *y_type = hket_mcg_popup(scene, 4);
  HK_Popup_Button_Qualifier *y_index = hket_mcg_popup(scene, 4);
  e.x_axis_type_pub = x_type;
  e.y_axis_type_pub = y_type;
  e.y_axis_index_pub = y_index;
  // Binds the sub-inspectors for the types found on the graph. The checks that follow read the x
  // one through get_HKE_x_axis_surrogate, as xAxis() gives null.
  e.KOT_will_update_controls();
  EXPECT_EQ(e.get_HKE_x_scale_type(), 1);
  EXPECT_EQ(e.xAxis(), nullptr);  // reported, not answered
  EXPECT_NE(e.get_HKE_x_axis_surrogate(), nullptr);

  // x type date: an HK_Date_Axis with a date grid, the date sub-inspector,
  // one entry; the same type again does nothing.
  const uint32_t steps = hket_mcg_steps(graph.get());
  x_type->HK_select_item_at_index(2);
  e.HKE_x_axis_type_changed(x_type);
  EXPECT_EQ(std::string(graph->get_HK_x_axes()->elements[0]->get_KOF_class()->name), "HK_Date_Axis");
  EXPECT_EQ(std::string(graph->get_HK_x_grid()->get_KOF_class()->name), "HK_Date_Grid");
  EXPECT_EQ(std::string(e.get_HKE_x_axis_surrogate()->get_KOF_class()->name), "HKE_Date_Axis_Main_Editor_Surrogate");
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps + 1);
  EXPECT_EQ(hket_mcg_last_title(graph.get()), "X Axis Type");
  // The pop-up still stands on "date", so the handler sees a type equal to the present one and
  // must leave the history alone.
  e.HKE_x_axis_type_changed(x_type);
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps + 1);

  // The y "none" item is off at index 0; "date" is off at every index.
  e.HKE_update_y_axis_type_popup();
  EXPECT_EQ(y_type->HK_item_at_index(0)->enabled, 0);
  EXPECT_EQ(y_type->HK_item_at_index(3)->enabled, 0);
  y_index->HK_select_item_at_index(1);
  // Moving to y axis 1 refreshes the type pop-up too, without an explicit call. "None" becomes
  // available there because the restriction concerns the axis at index 0.
  e.HKE_y_axis_index_changed(y_index);
  EXPECT_EQ(y_type->HK_item_at_index(0)->enabled, 1);
  EXPECT_EQ(y_type->HK_item_at_index(3)->enabled, 0);

  // Linear and log twice: each sub-inspector made once.
  HKE_Editor_Surrogate *linear = e.get_HKE_y_axis_surrogate();
  HKE_Editor_Surrogate *log = nullptr;
  for (uint32_t round = 0; round < 2; ++round) {
    y_type->HK_select_item_at_index(2);
    e.HKE_y_axis_type_changed(y_type);
    // Captured in the first round, compared in the second. A new log sub-inspector made on each
    // switch would show up as a different pointer.
    if (!log) log = e.get_HKE_y_axis_surrogate();
    EXPECT_EQ(e.get_HKE_y_axis_surrogate(), log);
    EXPECT_EQ(std::string(graph->get_HK_y_axes()->elements[1]->get_KOF_class()->name), "HK_Y_Log_Axis");
    y_type->HK_select_item_at_index(1);
    e.HKE_y_axis_type_changed(y_type);
    EXPECT_EQ(e.get_HKE_y_axis_surrogate(), linear);
  }
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log, linear);

  // "date" chosen anyway changes nothing; "none" removes y axis 1.
  const uint32_t before_date = hket_mcg_steps(graph.get());
  // Disabling an item does not stop code from selecting it, so the handler itself has to turn
  // "date" down for a y axis.
  y_type->HK_select_item_at_index(3);
  e.HKE_y_axis_type_changed(y_type);
  EXPECT_EQ(hket_mcg_steps(graph.get()), before_date);
  // Makes sure the axis is still there, so that the null found after "none" is the work of that
  // choice.
  ASSERT_NE(graph->get_HK_y_axes()->elements[1], nullptr);
  y_type->HK_select_item_at_index(0);
  e.HKE_y_axis_type_changed(y_type);
  // The position stays in the list as null. It therefore remains selectable, and its title regains
  // the ellipsis of an empty position.
  EXPECT_EQ(graph->get_HK_y_axes()->elements[1], nullptr);
  EXPECT_EQ(hket_mcg_last_title(graph.get()), "Y Axis Type");
  EXPECT_EQ(hket_mcg_item_title(y_index, 1), "Y Axis #2\u2026");
  // With no axis to edit, a stub takes the sub-inspector's place, so the getter still returns an
  // object.
  EXPECT_EQ(std::string(e.get_HKE_y_axis_surrogate()->get_KOF_class()->name), "HKE_Editor_Surrogate_Stub_B");

  // An empty subtype pop-up takes the kind's titles of its three variants.
  HK_Popup_Button_Qualifier *listed = hket_mcg_popup(scene, 0);
  e.subtype_popup = listed;
  e.HKE_refresh_subtype_menu();
  ASSERT_EQ(listed->get_HK_item_count(), 3u);
  EXPECT_EQ(hket_mcg_item_title(listed, 0), "Mixed Multiple Coordinate Graph");
  EXPECT_EQ(hket_mcg_item_title(listed, 2), "Spectrum Chart");
  // Subtype items: without an arranger only the second variant; an
  // arranger that supports every variant (the base) opens the third too.
  HK_Popup_Button_Qualifier *subtype = hket_mcg_popup(scene, 3);
  e.subtype_popup = subtype;
  KOT_Graphic_Source *source = graph->get_KOT_source_part();
  ASSERT_NE(source, nullptr);
  // The first round of checks depends on having no arranger, so this is asserted and not assumed.
  ASSERT_EQ(source->get_KOT_arranger(), nullptr);
  e.HKE_update_subtype_items();
  EXPECT_EQ(subtype->HK_item_at_index(0)->enabled, 0);
  EXPECT_EQ(subtype->HK_item_at_index(1)->enabled, 1);
  EXPECT_EQ(subtype->HK_item_at_index(2)->enabled, 0);
  ZQ_Ref<KOT_Arranger> arranger((new KOT_Arranger)->KOF_init());
  source->set_KOT_arranger(arranger.get());
  e.HKE_update_subtype_items();
  EXPECT_EQ(subtype->HK_item_at_index(1)->enabled, 1);
  EXPECT_EQ(subtype->HK_item_at_index(2)->enabled, 1);
  // The arranger is taken off again before the local reference to it ends with the test.
  source->set_KOT_arranger(nullptr);
  e.KOT_detach_from_graphic();
}

// Checks the creation by what is painted and not by the model alone: the page must change with the
// new axis and return to identical pixels after the undo.
TEST(MultipleCoordinateGraphEditor, AnAxisMadeThroughThePopupIsDrawnOnThePageAndOneStepBackRestoresIt) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph = hket_mcg_graph(scene, 2);
  ASSERT_TRUE(graph);
  // On the page: the layer draws it.
  KOT_Graphic_Master *layer = scene.graph->owner_graphic;
  // The other tests leave their graph out of the layer's list. Here it has to be registered, or
  // the page would look the same with and without the new axis.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  graph->KOF_retain();  // the layer's list takes a reference of its own
  index->HK_register_graphic(graph.get());
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> editor = hket_mcg_open(scene, graph.get());
  HK_Popup_Button_Qualifier *y_popup = hket_mcg_popup(scene, 16);
  editor->y_axis_index_pub = y_popup;
  // Taken after the graph is registered, so the difference measured below comes from the added
  // axis and not from the graph's own appearance.
  const ZQP_Bitmap before = scene.page_pixels();
  y_popup->HK_select_item_at_index(2);
  editor->HKE_y_axis_index_changed(y_popup);
  // Confirms that the axis exists before the pictures are compared, which separates a failed
  // creation from a failed drawing.
  ASSERT_NE(graph->get_HK_y_axes()->elements[2], nullptr);
  EXPECT_FALSE(before.pixels == scene.page_pixels().pixels);
  KOT_Graphic_Edit *edit = graph->get_KOT_edit_part();
  ZQ_Ref<KOF_Widestring> last((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  ASSERT_TRUE(edit->HK_record_history_type(last.get(), 2));
  // As in the grid test, "Last State" is the final entry and count - 2 is the creation, whose
  // stored state has two y axes.
  ASSERT_TRUE(edit->HK_apply_history_step_mode(edit->KOT_history_step_count() - 2, 1));
  EXPECT_TRUE(before.pixels == scene.page_pixels().pixels);
  editor->KOT_detach_from_graphic();
}

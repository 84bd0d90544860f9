// The N-Y graph inspector on a linear N-Y graph assembled on the sample
// graph page: the y axis pop-up's titles, a y axis created from an empty
// position as one entry, indices corrected before any sub-inspector is
// bound, the grid-axis mark, and "Does Draw Grid" with its undo.
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_grid.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "foundation/collections/kof_object_array.h"

#include <gtest/gtest.h>

#include <string>

using hket_graph_scene::Scene;

namespace {

ZQ_Ref<HK_Multiple_Coordinate_Graph> hket_mcg_graph(Scene &scene, uint32_t count) {
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  KOT_Graphic_Master *made = assembler->HK_assemble_linear_graph_parent(count, scene.graph->owner_graphic);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> graph(dynamic_cast<HK_Multiple_Coordinate_Graph *>(made));
  if (graph) {
    graph->source_part->HK_set_frame({{100, 100}, {400, 300}});
    graph->draw_part->HK_pull_source_data();
  }
  return graph;
}

ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> hket_mcg_open(Scene &scene, ZQ_Root *graph) {
  auto *editor = static_cast<HKE_Multiple_Coordinate_Graph_Editor *>(
      (new HKE_Linear_Multiple_Coordinate_Graph_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Multiple_Coordinate_Graph_Editor> held(editor);
  editor->KOTN_load_preferences();
  editor->KOT_attach_to_graphic(graph);
  return held;
}

HK_Popup_Button_Qualifier *hket_mcg_popup(Scene &scene, uint32_t items) {
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(scene.popup());
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

std::string hket_mcg_item_title(HK_Popup_Button_Qualifier *popup, uint32_t item) {
  HK_Control_Item *entry = popup->HK_item_at_index(item);
  return entry && entry->title ? entry->title->KOF_utf8_value() : "";
}

uint32_t hket_mcg_steps(KOT_Graphic_Master *graph) { return graph->get_KOT_edit_part()->KOT_history_step_count(); }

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
    const std::string expected = "Y Axis #" + std::to_string(i + 1) + (i < 2 ? "" : "\u2026");
    EXPECT_EQ(hket_mcg_item_title(y_popup, i), expected);
    EXPECT_EQ(y_popup->HK_item_at_index(i)->enabled, 1) << i;
  }
  EXPECT_EQ(focus->HK_item_at_index(2)->enabled, 0);

  // An existing axis: no entry, nothing made.
  const uint32_t steps = hket_mcg_steps(graph.get());
  y_popup->HK_select_item_at_index(1);
  e.HKE_y_axis_index_changed(y_popup);
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps);
  auto *y_axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e.yAxis());
  ASSERT_NE(y_axis, nullptr);
  EXPECT_EQ(y_axis->get_HKE_axis(), graph->get_HK_y_axes()->elements[1]);
  EXPECT_EQ(y_axis->get_HKE_is_grid_axis(), 0);

  // "Y Axis #3…": a linear y axis at position 2, one entry.
  y_popup->HK_select_item_at_index(2);
  e.HKE_y_axis_index_changed(y_popup);
  ASSERT_GE(graph->get_HK_y_axes()->length, 3u);
  ASSERT_NE(graph->get_HK_y_axes()->elements[2], nullptr);
  EXPECT_EQ(std::string(graph->get_HK_y_axes()->elements[2]->get_KOF_class()->name), "HK_Y_Axis");
  EXPECT_EQ(hket_mcg_steps(graph.get()), steps + 1);
  EXPECT_EQ(hket_mcg_last_title(graph.get()), "Y Axis Creation");
  EXPECT_EQ(hket_mcg_item_title(y_popup, 2), "Y Axis #3");
  EXPECT_EQ(focus->HK_item_at_index(2)->enabled, 1);
  EXPECT_EQ(y_axis->get_HKE_axis(), graph->get_HK_y_axes()->elements[2]);
  e.KOT_detach_from_graphic();
}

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
  e.KOT_attach_to_graphic(one.get());
  e.KOT_will_update_controls();
  EXPECT_EQ(e.get_HKE_y_axis_index(), 0u);
  EXPECT_EQ(y_axis->get_HKE_axis(), one->get_HK_y_axes()->elements[0]);
  EXPECT_EQ(y_axis->get_HKE_is_grid_axis(), 1);

  // "Does Draw Grid": both grids, one entry; one step back restores them.
  auto *x_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_x_grid()->draw_part);
  auto *y_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_y_grid()->draw_part);
  ASSERT_TRUE(x_lines && y_lines);
  x_lines->set_HK_draws_major_lines(1);
  x_lines->set_HK_draws_minor_lines(0);
  y_lines->set_HK_draws_major_lines(1);
  y_lines->set_HK_draws_minor_lines(1);
  e.does_draw_grids_button = scene.button();
  const uint32_t steps = hket_mcg_steps(one.get());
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
  ASSERT_TRUE(edit->HK_record_history_type(last.get(), 2));
  ASSERT_TRUE(edit->HK_apply_history_step_mode(edit->KOT_history_step_count() - 2, 1));
  x_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_x_grid()->draw_part);
  y_lines = dynamic_cast<HK_Grid_Draw *>(one->get_HK_y_grid()->draw_part);
  EXPECT_EQ(x_lines->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(x_lines->get_HK_draws_minor_lines(), 0);
  EXPECT_EQ(y_lines->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(y_lines->get_HK_draws_minor_lines(), 1);
  e.KOT_detach_from_graphic();
}

// The XY graph inspector on the sample graph page's linear graph: the
// sub-inspectors each kind embeds, and the four graph buttons with their
// one-entry transactions (grids on both grids at once, the frame always
// back in view-point stroke mode, clipping of both data layers).
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/graphs/hk_graph_draw.h"

#include <gtest/gtest.h>

#include <string>

using hket_graph_scene::Scene;

namespace {

// Makes an inspector of the chosen kind on the scene's facility and attaches it to the scene's
// graph. The order matters: the preferences are loaded before the graph is attached, so the
// sub-inspectors already exist when the graph arrives.
template <class Editor>
ZQ_Ref<HKE_Single_Coordinate_Graph_Editor> hket_scg_open(Scene &scene) {
  // The init call is made on the concrete kind, so its own overrides decide which sub-inspectors
  // appear; only the pointer is narrowed to the common base.
  auto *editor = static_cast<HKE_Single_Coordinate_Graph_Editor *>(
      (new Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0));
  ZQ_Ref<HKE_Single_Coordinate_Graph_Editor> held(editor);
  editor->KOTN_load_preferences();  // makes the sub-inspectors, as the facility does
  editor->KOT_attach_to_graphic(scene.graph);
  return held;
}

// A null object gives "none", so a sub-inspector that was not made can be compared in the same way
// as one that was.
std::string hket_scg_class_of(ZQ_Root *object) {
  return object ? std::string(object->get_KOF_class()->name) : std::string("none");
}

// Gives null when the grid's draw part is of another class. The grid itself must not be null,
// since its draw part is read directly.
HK_Grid_Draw *hket_scg_grid_draw(KOT_Graphic_Master *grid) { return dynamic_cast<HK_Grid_Draw *>(grid->draw_part); }

}  // namespace

TEST(SingleCoordinateGraphEditor, EachKindEmbedsItsAxisAndGridSubInspectors) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  // One row per inspector kind. The row holds the reference that keeps its editor alive through
  // the loop, and the names are the exact classes expected for the four sub-inspectors.
  struct Case {
    ZQ_Ref<HKE_Single_Coordinate_Graph_Editor> editor;
    const char *x_axis, *y_axis, *x_grid, *y_grid;
    // True when the x axis editor must show display unit kind 201 with code 8; false when it must
    // not.
    bool degrees;
  };
  // All the editors are attached to the same graph, so the differences between rows come from the
  // editor's class and not from the graph. The base class in the last row embeds nothing.
  const Case cases[] = {
      {hket_scg_open<HKE_Linear_Single_Coordinate_Graph_Editor>(scene), "HKE_Linear_Axis_Main_Editor_Surrogate",
       "HKE_Linear_Axis_Main_Editor_Surrogate", "HKE_Linear_Axis_Grid_Editor_Surrogate",
       "HKE_Linear_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_Date_Single_Coordinate_Graph_Editor>(scene), "HKE_Date_Axis_Main_Editor_Surrogate",
       "HKE_Linear_Axis_Main_Editor_Surrogate", "HKE_Date_Axis_Grid_Editor_Surrogate",
       "HKE_Linear_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_Polar_Single_Coordinate_Graph_Editor>(scene), "HKE_Linear_Axis_Main_Editor_Surrogate",
       "HKE_Linear_Axis_Main_Editor_Surrogate", "HKE_Linear_Axis_Grid_Editor_Surrogate",
       "HKE_Linear_Axis_Grid_Editor_Surrogate", true},
      {hket_scg_open<HKE_R_Log_Single_Coordinate_Graph_Editor>(scene), "HKE_Linear_Axis_Main_Editor_Surrogate",
       "HKE_Log_Axis_Main_Editor_Surrogate", "HKE_Linear_Axis_Grid_Editor_Surrogate",
       "HKE_Log_Axis_Grid_Editor_Surrogate", true},
      {hket_scg_open<HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor>(scene), "HKE_Date_Axis_Main_Editor_Surrogate",
       "HKE_Log_Axis_Main_Editor_Surrogate", "HKE_Date_Axis_Grid_Editor_Surrogate",
       "HKE_Log_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_X_Log_Single_Coordinate_Graph_Editor>(scene), "HKE_Log_Axis_Main_Editor_Surrogate",
       "HKE_Linear_Axis_Main_Editor_Surrogate", "HKE_Log_Axis_Grid_Editor_Surrogate",
       "HKE_Linear_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_XY_Log_Single_Coordinate_Graph_Editor>(scene), "HKE_Log_Axis_Main_Editor_Surrogate",
       "HKE_Log_Axis_Main_Editor_Surrogate", "HKE_Log_Axis_Grid_Editor_Surrogate",
       "HKE_Log_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_Y_Log_Single_Coordinate_Graph_Editor>(scene), "HKE_Linear_Axis_Main_Editor_Surrogate",
       "HKE_Log_Axis_Main_Editor_Surrogate", "HKE_Linear_Axis_Grid_Editor_Surrogate",
       "HKE_Log_Axis_Grid_Editor_Surrogate", false},
      {hket_scg_open<HKE_Single_Coordinate_Graph_Editor>(scene), "none", "none", "none", "none", false},
  };
  for (const Case &c : cases) {
    HKE_Single_Coordinate_Graph_Editor *e = c.editor.get();
    const std::string name = hket_scg_class_of(e);
    EXPECT_EQ(hket_scg_class_of(e->xAxis()), c.x_axis) << name;
    EXPECT_EQ(hket_scg_class_of(e->yAxis()), c.y_axis) << name;
    EXPECT_EQ(hket_scg_class_of(e->xGrid()), c.x_grid) << name;
    EXPECT_EQ(hket_scg_class_of(e->yGrid()), c.y_grid) << name;
    // The legend editor comes and goes with the axis editors: a kind with an x axis editor must
    // have one, and the bare base class must have neither.
    EXPECT_EQ(e->legend() != nullptr, e->xAxis() != nullptr) << name;
    // A cast of a null sub-inspector gives null, so the base class skips this block and the next
    // one.
    if (auto *x = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(e->xAxis())) {
      EXPECT_EQ(x->get_HKE_axis_orientation(), uint32_t(HKE_AXIS_X)) << name;
      // Both sides are truth values, so this fails in either direction: a polar editor without
      // unit 201/8 is wrong, and so is a linear editor that has it.
      EXPECT_EQ(x->get_HKE_display_unit().kind == 201 && x->get_HKE_display_unit().code == 8, c.degrees) << name;
    }
    if (auto *y = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(e->yGrid())) {
      EXPECT_EQ(y->get_HKE_axis_orientation(), uint32_t(HKE_AXIS_Y)) << name;
    }
    // Every change is a graph change ending in a redisplay of the frame.
    EXPECT_EQ(e->get_HKE_default_history_type(), HKE_HISTORY_GRAPH) << name;
    EXPECT_NE(e->get_KOT_editor_information(), nullptr) << name;
  }
}

// Each button is driven in two steps, as a click would be: the new state is stored in the button,
// then the matching action is called with that button.
TEST(SingleCoordinateGraphEditor, GraphButtonsAreOneEntryEachAndUndoRestoresBothGrids) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKE_Single_Coordinate_Graph_Editor> editor = hket_scg_open<HKE_Linear_Single_Coordinate_Graph_Editor>(scene);
  HKE_Single_Coordinate_Graph_Editor &e = *editor;
  // The buttons are put in place after the graph was attached, so they show nothing of it until an
  // update method is called.
  e.does_draw_grids_button = scene.button();
  e.does_draw_frame_button = scene.button();
  e.does_clip_data_to_frame_button = scene.button();
  auto press = [](ZQ_Root *button, uint8_t state) { static_cast<HK_Button_Behavior *>(button)->set_HK_stored_state(state); };
  auto shown = [](ZQ_Root *button) { return static_cast<HK_Button_Behavior *>(button)->get_HK_state(); };

  // Grids: both grids' major and minor lines follow the button, one entry.
  HK_Grid_Draw *x = hket_scg_grid_draw(scene.graph->get_HK_x_grid());
  HK_Grid_Draw *y = hket_scg_grid_draw(scene.graph->get_HK_y_grid());
  // The four flags are deliberately uneven, 1/0 on x and 1/1 on y. An undo that gave both grids
  // one common value would fail on the minor lines.
  x->set_HK_draws_major_lines(1);
  x->set_HK_draws_minor_lines(0);
  y->set_HK_draws_major_lines(1);
  y->set_HK_draws_minor_lines(1);
  // Counted after the direct setters above, so only what the button's action records is measured.
  const uint32_t before = scene.history_count();
  press(e.does_draw_grids_button, 0);
  e.HKE_draw_grids_changed(e.does_draw_grids_button);
  EXPECT_EQ(scene.history_count(), before + 1);
  EXPECT_EQ(scene.last_history_title(), "Does Draw Grids");
  for (HK_Grid_Draw *grid : {x, y}) {
    EXPECT_EQ(grid->get_HK_draws_major_lines(), 0);
    EXPECT_EQ(grid->get_HK_draws_minor_lines(), 0);
  }
  ASSERT_TRUE(scene.undo_last());
  // The draw parts are fetched again, so the checks read what the graph holds after the undo and
  // not objects remembered from before it.
  x = hket_scg_grid_draw(scene.graph->get_HK_x_grid());
  y = hket_scg_grid_draw(scene.graph->get_HK_y_grid());
  EXPECT_EQ(x->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(x->get_HK_draws_minor_lines(), 0);
  EXPECT_EQ(y->get_HK_draws_major_lines(), 1);
  EXPECT_EQ(y->get_HK_draws_minor_lines(), 1);

  // Frame: a graph in stroke mode 1 shows on; off and on again leaves mode 2.
  e.KOT_attach_to_graphic(scene.graph);
  HK_Graphic_Attributes *attributes = e.get_HKE_attributes();
  ASSERT_NE(attributes, nullptr);
  // Mode 1 is not the mode that the button writes, yet the frame must still show as on.
  attributes->set_HK_stroke_mode(1);
  e.HKE_update_frame_button();
  EXPECT_EQ(shown(e.does_draw_frame_button), 1);
  for (uint8_t state : {0, 1}) {
    press(e.does_draw_frame_button, state);
    e.HKE_draw_frame_changed(e.does_draw_frame_button);
    EXPECT_EQ(scene.last_history_title(), "Does Draw Frame");
  }
  // The earlier mode 1 is not remembered: switching off and on ends in the button's own mode.
  EXPECT_EQ(attributes->get_HK_stroke_mode(), HKE_GRAPH_FRAME_STROKE_MODE);

  // Clip: shown on only with both flags; a click sets both.
  auto *draw = dynamic_cast<HK_Graph_Draw *>(scene.graph->draw_part);
  ASSERT_NE(draw, nullptr);
  struct Clip {
    uint8_t background, foreground, shown;
  };
  // Shown is the logical AND of the two flags. The last row leaves both at 0, which the click
  // below builds on.
  for (const Clip &c : {Clip{1, 0, 0}, Clip{0, 1, 0}, Clip{1, 1, 1}, Clip{0, 0, 0}}) {
    draw->set_HK_clips_data_background(c.background);
    draw->set_HK_clips_data_foreground(c.foreground);
    e.HKE_update_clip_button();
    // The casts print the flags as digits; a uint8_t would be streamed as a character. "10" means
    // background only.
    EXPECT_EQ(shown(e.does_clip_data_to_frame_button), c.shown) << int(c.background) << int(c.foreground);
  }
  // Only the background is raised, so the click starts from the mixed pair 1/0 and has to bring
  // the foreground up as well.
  draw->set_HK_clips_data_background(1);
  press(e.does_clip_data_to_frame_button, 1);
  e.HKE_clip_data_changed(e.does_clip_data_to_frame_button);
  EXPECT_EQ(draw->get_HK_clips_data_background(), 1);
  EXPECT_EQ(draw->get_HK_clips_data_foreground(), 1);
  EXPECT_EQ(scene.last_history_title(), "Does Clip Data To Frame");
}

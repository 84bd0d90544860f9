// The grid sub-inspectors on the sample graph page's linear graph: the
// count of grid lines (never from a zero or unusable increment), the
// subgrid count and the snapping it feeds, the 15 dash items, the width
// checks with their own texts, the snapping button that records nothing,
// and the date variant's count of grid dates.
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_date_axes.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

// The expected counts follow the step ratio rounded to the nearest whole number, plus one for the
// line at the start. From 0 to 94 by 10 is 9.4 steps, so 9 + 1 = 10 lines, while 95 gives 9.5,
// rounded up to 10, so 11.
TEST(AxisGridSurrogates, RunCountRoundsTheStepsAndIsZeroForRunsThatCannotBeCounted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double first, last, increment;
    uint32_t count;
  };
  // The last six runs must yield 0 instead of a converted garbage number. An infinite increment
  // would divide to 0 steps and pass for one line, and 1e300 / 1e-300 overflows a double to
  // infinity even though both inputs are finite.
  const Case cases[] = {
      {0, 100, 10, 11}, {0, 94, 10, 10}, {0, 95, 10, 11}, {0, 10, 3, 4},   {0, 100, 0, 0},
      {0, 100, nan, 0}, {0, 100, inf, 0}, {0, 100, -10, 0}, {0, 1e300, 1e-300, 0}, {nan, 10, 1, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(HKE_graph_run_count(c.first, c.last, c.increment), c.count)
        << c.first << " " << c.last << " " << c.increment;
}

// The same rounding is checked through the editor: values go straight into the grid source, and
// the count field changes when HKE_show_grid_count is called.
TEST(AxisGridSurrogates, GridCountShowsTheLinesOfTheGridAndZeroForAZeroIncrement) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Grid_Source *lines = scene.grid_source();
  struct Case {
    double last, increment;
    const char *shown;
  };
  const Case cases[] = {{100, 10, "11"}, {94, 10, "10"}, {95, 10, "11"}, {100, 0, "0"}};
  for (const Case &c : cases) {
    lines->set_HK_first_grid_line(0);
    lines->set_HK_last_grid_line(c.last);
    lines->set_HK_grid_line_increment(c.increment);
    scene.grid->HKE_show_grid_count();
    EXPECT_EQ(text_of(scene.grid->grid_count_field), c.shown) << c.last << " by " << c.increment;
  }
  // A zero increment keeps the snapping as it was.
  HK_Position_Readout *scale = scene.unit_scale();
  // The loop's last case left the increment at 0. The 7 is a marker no grid here would produce, so
  // finding it afterwards shows that the update wrote no step.
  scale->set_HK_x_snap_step(7);
  scene.grid->HKE_update_snap_grid();
  EXPECT_EQ(scale->get_HK_x_snap_step(), 7);
}

// Typing in the field and calling the changed action stands in for a user's edit. One accepted
// edit must reach the stored count, the snapping and the history; the refused ones must leave the
// stored count alone.
TEST(AxisGridSurrogates, SubgridCountFeedsTheSnappingStepAndRefusesCountsAboveTwenty) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Grid_Source *lines = scene.grid_source();
  lines->set_HK_first_grid_line(0);
  lines->set_HK_last_grid_line(100);
  lines->set_HK_grid_line_increment(10);
  // Starting from 0 makes the 4 checked below a real change, whatever count the sample graph came
  // with.
  scene.grid_draw()->set_HK_minor_line_count(0);
  type_text(scene.grid->subgrid_count_field, "4");
  scene.grid->HKE_subgrid_count_changed(scene.grid->subgrid_count_field);
  EXPECT_TRUE(scene.messages().empty());
  EXPECT_EQ(scene.grid_draw()->get_HK_minor_line_count(), 4u);
  // Four subgrid lines split each interval of 10 into five parts, so the snapping step is 10 / (4
  // + 1) = 2. The origin is the first grid line, 0.
  EXPECT_EQ(scene.unit_scale()->get_HK_x_snap_step(), 2);
  EXPECT_EQ(scene.unit_scale()->get_HK_x_grid_origin(), 0);
  EXPECT_EQ(scene.last_history_title(), "X Subgrid Count");
  struct Refusal {
    const char *typed;
    const char *message;
  };
  const Refusal refusals[] = {
      {"21", "Subgrid count must be between 0 and 20 inclusive.\n"},
      {"-1", "Subgrid count must be a valid positive whole number.\n"},
  };
  for (const Refusal &r : refusals) {
    // Messages pile up in the companion, so they are cleared to let the comparison below demand
    // exactly one message for this entry.
    scene.companion->messages.clear();
    type_text(scene.grid->subgrid_count_field, r.typed);
    scene.grid->HKE_subgrid_count_changed(scene.grid->subgrid_count_field);
    EXPECT_EQ(scene.messages(), std::vector<std::string>{r.message}) << r.typed;
    EXPECT_EQ(scene.grid_draw()->get_HK_minor_line_count(), 4u);
    // A refused entry is also replaced in the field by the stored count, so the display never
    // keeps 21 or -1.
    EXPECT_EQ(text_of(scene.grid->subgrid_count_field), "4");
  }
}

TEST(AxisGridSurrogates, DashItemsStoreTheirPatternsAndAStoredPatternWithoutItemSelectsNone) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(scene.grid->grid_dash_popup);
  HK_Graphic_Attributes *major = scene.grid_draw()->get_HK_major_line_style();
  // This pointer is fetched once and read after every later action, so the test relies on the
  // editor changing this same array in place.
  KOF_Float_Array *dash = major->get_HK_line_dash();
  ASSERT_NE(dash, nullptr);
  popup->HK_select_item_at_index(9);
  scene.grid->HKE_grid_lines_changed(popup);
  // The length is asserted before the elements are read, since a shorter array would make the next
  // two reads run past its end.
  ASSERT_EQ(dash->length, 2u);
  EXPECT_EQ(dash->elements[0], 3.0f);
  EXPECT_EQ(dash->elements[1], 2.0f);
  EXPECT_EQ(scene.last_history_title(), "X Grid Dash Type");
  // Moving the popup off item 9 first means that the refresh can only get back to 9 by matching
  // the stored pattern 3, 2.
  popup->HK_select_item_at_index(0);
  scene.grid->HKE_update_grid_lines_controls();
  EXPECT_EQ(popup->get_HK_selected_index(), 9u);
  // Item 0 hides the lines and keeps the pattern; item 1 draws them solid.
  popup->HK_select_item_at_index(0);
  scene.grid->HKE_grid_lines_changed(popup);
  EXPECT_EQ(scene.grid_draw()->get_HK_draws_grids(), 0);
  EXPECT_EQ(dash->length, 2u);
  popup->HK_select_item_at_index(1);
  scene.grid->HKE_grid_lines_changed(popup);
  EXPECT_EQ(scene.grid_draw()->get_HK_draws_grids(), 1);
  EXPECT_EQ(dash->length, 0u);
  // No item has the pattern 7, 7, so the refresh has to clear the selection, which the popup
  // reports as UINT32_MAX, and not leave the earlier item 1 showing.
  const float odd[2] = {7, 7};
  dash->KOF_float_array_copy_elements_count(odd, 2);
  scene.grid->HKE_update_grid_lines_controls();
  EXPECT_EQ(popup->get_HK_selected_index(), UINT32_MAX);
  // The rule for every item, both ways.
  for (uint32_t item = 2; item < HKE_GRID_DASH_ITEM_COUNT; ++item) {
    float pattern[2] = {};
    // The loop starts at 2 because items 0 and 1 carry no pattern of their own. Each pattern must
    // map back to its own item, so two items sharing one pattern would fail here.
    ASSERT_TRUE(HKE_grid_dash_pattern_of_item(item, pattern));
    dash->KOF_float_array_copy_elements_count(pattern, 2);
    EXPECT_EQ(HKE_grid_dash_item_of(1, major), item);
  }
}

// Both width fields send the same action, and the field passed as sender decides which wording
// appears. Text that parses to infinity or NaN is refused as an invalid number, not as one out of
// range.
TEST(AxisGridSurrogates, WidthsMustBeFiniteAndAboveZeroWithTheirOwnTexts) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Graphic_Attributes *major = scene.grid_draw()->get_HK_major_line_style();
  const float before = major->get_HK_line_width();
  struct Case {
    ZQ_Root *field;
    const char *typed;
    const char *message;
  };
  const Case cases[] = {
      {scene.grid->grid_width_field, "0", "Grid width must be a greater than 0.\n"},
      {scene.grid->grid_width_field, "-1", "Grid width must be a greater than 0.\n"},
      {scene.grid->grid_width_field, "inf", "Grid width must be a valid decimal number.\n"},
      {scene.grid->grid_width_field, "nan", "Grid width must be a valid decimal number.\n"},
      {scene.grid->subgrid_width_field, "0", "Subgrid width must be a greater than 0.\n"},
      {scene.grid->subgrid_width_field, "x", "Subgrid width must be a valid decimal number.\n"},
  };
  for (const Case &c : cases) {
    scene.companion->messages.clear();
    // The count is taken before each entry, so a refused width that still added a history entry
    // would show up.
    const uint32_t entries = scene.history_count();
    type_text(c.field, c.typed);
    scene.grid->HKE_grid_width_changed(c.field);
    EXPECT_EQ(scene.messages(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(scene.last_message_view(), c.field);
    EXPECT_EQ(scene.history_count(), entries);
    EXPECT_EQ(major->get_HK_line_width(), before);
  }
  type_text(scene.grid->grid_width_field, "2.5");
  scene.grid->HKE_grid_width_changed(scene.grid->grid_width_field);
  // Exact comparison works because 2.5 has an exact float representation.
  EXPECT_EQ(major->get_HK_line_width(), 2.5f);
  EXPECT_EQ(scene.last_history_title(), "X Grid Width");
}

TEST(AxisGridSurrogates, TheSnappingButtonSetsOnlyItsOwnFlagAndRecordsNothing) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  HK_Position_Readout *scale = scene.unit_scale();
  ASSERT_NE(scale, nullptr);
  // Both flags start at 0, so the 1 found on x must come from the action and the 0 on y shows that
  // it was left alone.
  scale->set_HK_x_snapping(0);
  scale->set_HK_y_snapping(0);
  const uint32_t entries = scene.history_count();
  auto *button = static_cast<HK_Button_Behavior *>(scene.grid->grid_enabled_button);
  // The state is set before the action is called, because the action takes the new flag from the
  // button.
  button->HK_update_state(1);
  scene.grid->HKE_grid_enabled_changed(button);
  EXPECT_EQ(scale->get_HK_x_snapping(), 1);
  EXPECT_EQ(scale->get_HK_y_snapping(), 0);
  EXPECT_EQ(scale->get_HK_x_grid_origin(), scene.grid_source()->get_HK_first_grid_line());
  EXPECT_EQ(scene.history_count(), entries);
}

TEST(AxisGridSurrogates, RefreshModeOneLeavesTheControlsAndModeThreeRewritesThem) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  scene.grid_draw()->set_HK_minor_line_count(6);
  // A word that no count could produce marks the field: it survives only if the refresh skips the
  // control. The stored 6 was set behind the field's back, so a rewrite is equally visible.
  type_text(scene.grid->subgrid_count_field, "keep");
  scene.grid->KOT_update_controls();
  EXPECT_EQ(text_of(scene.grid->subgrid_count_field), "keep");
  scene.grid->set_HKE_grid_refresh_mode(HKE_GRID_REFRESH_CONTROLS);
  scene.grid->KOT_update_controls();
  EXPECT_EQ(text_of(scene.grid->subgrid_count_field), "6");
}

// A separately created date editor is bound to the sample's ordinary x grid. With no dates to
// count, it must leave both the snapping step and the count field as they were.
TEST(AxisGridSurrogates, DateGridCountsItsGridDatesAndFeedsNoSnapping) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  ZQ_Ref<HKE_Date_Axis_Grid_Editor_Surrogate> dates(static_cast<HKE_Date_Axis_Grid_Editor_Surrogate *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
          HKE_Date_Axis_Grid_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
  // The axis and the count field are set by hand before attaching, since this editor is made in
  // code and not taken from the scene.
  dates->set_HKE_axis_orientation(HKE_AXIS_X);
  dates->grid_count_field = scene.integer_field();
  // Bound to a grid without dates: nothing counted, nothing snapped.
  dates->HKE_attach_grid_coordinate_editor(scene.graph->get_HK_x_grid(), nullptr, scene.host.get());
  HK_Position_Readout *scale = scene.unit_scale();
  scale->set_HK_x_snap_step(5);
  dates->HKE_update_snap_grid();
  EXPECT_EQ(scale->get_HK_x_snap_step(), 5);
  // The field must keep this text: a grid without dates is not shown as a count of 0.
  type_text(dates->grid_count_field, "none");
  dates->HKE_show_grid_count();
  EXPECT_EQ(text_of(dates->grid_count_field), "none");
}

// The zero increment goes through a full save and decode, then the scene's editors are pointed at
// the decoded graph to check the count and the snapping there.
TEST(AxisGridSurrogates, AGridArchivedWithAZeroIncrementShowsCountZeroAndKeepsTheSnapping) {
  Scene scene;
  ASSERT_NE(scene.graph, nullptr);
  scene.grid_source()->set_HK_grid_line_increment(0);
  // This must be a writable array, because mkdtemp replaces the XXXXXX in place with the name of
  // the folder it creates.
  char folder_template[] = "/tmp/hket_zero_grid_XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const std::string book = std::string(folder_template) + "/zero_grid.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  scene.document->KOTN_mark_all_pages_changed(0);
  scene.document->KOTN_mark_changed();
  ASSERT_TRUE(scene.document->KOTN_write_document_to(path.get()));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> decoded(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(decoded.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(decoded->get_KOT_page_widget());
  // A failed cast of the view yields a null layer, so the assertion below reports it instead of
  // the test crashing.
  auto *layer = view ? dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
  ASSERT_NE(layer, nullptr);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(graph, nullptr);
  auto *lines = dynamic_cast<HK_Grid_Source *>(graph->get_HK_x_grid()->source_part);
  ASSERT_NE(lines, nullptr);
  // This confirms that the zero survived the file; otherwise the checks below would be testing
  // another increment.
  EXPECT_EQ(lines->get_HK_grid_line_increment(), 0);
  // The host moves to the decoded graph first, and the grid editor is then bound to that graph's x
  // grid through the same host.
  scene.host->KOT_attach_to_graphic(graph);
  auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
  scene.grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), draw ? draw->get_HK_data_coordinate() : nullptr,
                                                scene.host.get());
  scene.grid->HKE_show_grid_count();
  EXPECT_EQ(text_of(scene.grid->grid_count_field), "0");
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->get_KOT_edit_part());
  HK_Position_Readout *scale = edit ? edit->get_HK_unit_scale() : nullptr;
  ASSERT_NE(scale, nullptr);
  // Dividing the zero increment by 4 + 1 would give a step of 0, so the 3 remaining after the edit
  // shows that no step was fed to the snapping.
  scale->set_HK_x_snap_step(3);
  type_text(scene.grid->subgrid_count_field, "4");
  scene.grid->HKE_subgrid_count_changed(scene.grid->subgrid_count_field);
  EXPECT_EQ(scale->get_HK_x_snap_step(), 3);
  // The host returns to the scene's own graph before the test ends, since locals are destroyed in
  // reverse order and the decoded document's reference goes before the scene.
  scene.host->KOT_attach_to_graphic(scene.graph);
  std::filesystem::remove_all(folder_template);
}

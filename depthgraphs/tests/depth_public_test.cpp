// The public perspective classes and script parts, and the library's
// start-up order.
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_public.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/rp_start.h"
#include "engine/axes/hk_axis.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/public/hk_script_parts.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace depth_public_test {

// Drives the scripting classes of the 3-D graph, scatter and surface on a perspective graph that
// the fixture builds for a test and closes after it. A test wraps a graphic in a public object,
// calls that object as a script would, and reads the effect back from the graphic's own script,
// source, draw or edit part. The last tests need no scene: they look classes up by name and run
// the library's start-up. What start-up has done lasts for the whole process, so those tests work
// out what is still to come before they judge a run.
struct Public3D_Scene : testing::Test, depth_test::Scene {
  Public3D_Scene() : Scene(depth_test::SCENE_FONTS | depth_test::SCENE_FRAMED) {}
  void SetUp() override { ASSERT_NE(graph, nullptr); }
  void TearDown() override { close(); }
  // A null graphic is handed back without being added, so the caller's ASSERT_NE can report a
  // failed creation. Returning the argument lets a test create and add in one expression.
  KOT_Graphic_Master *add(KOT_Graphic_Master *g) const {
    if (g) HK_graphic_list_of(graph->data_foreground_layer)->HK_add_graphic(g);
    return g;
  }
  RP_Perspective_Graph_Draw *draw() const { return static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part); }
  // Reads the mapping of the data coordinate. The draw part also has a view mapping with angles of
  // its own, which the tests fetch separately. The cast is unchecked, so the data coordinate must
  // be an RP_Perspective_Mapping.
  KOG_Angles3D data_angles() const {
    return static_cast<RP_Perspective_Mapping *>(draw()->get_HK_data_coordinate())->get_RP_angles();
  }
};

template <class Public>
ZQ_Ref<Public> public3d_object_for(KOT_Graphic_Master *master) {
  // Set-up takes two steps: KOF_init comes first, and init_HK_with_master then ties the object to
  // its graphic. The scripting calls of the tests act on that graphic, so an object is returned
  // only after both steps.
  ZQ_Ref<Public> object(static_cast<Public *>((new Public)->KOF_init()));
  object->init_HK_with_master(master);
  return object;
}

std::string public3d_message(ZQPUBLIC_Graphic *object) {
  // The length is passed along because the text is counted and not taken to end at a zero byte. A
  // null character pointer is replaced by an empty literal, which relies on the length being 0 in
  // that case.
  return std::string(object->hitMessage->characters ? object->hitMessage->characters : "", object->hitMessage->length);
}

// Global because the start-up observer is a plain function pointer and has no place for state.
// Names pile up over several calls, so a test clears the list before a run it wants to judge.
std::vector<std::string> public3d_started;
void public3d_record_start(const char *class_name) { public3d_started.push_back(class_name); }

}  // namespace depth_public_test

using namespace depth_public_test;

TEST_F(Public3D_Scene, TheGraphTakesTheLowByteOfTheAutoscaleFlag) {
  auto *script = dynamic_cast<RP_Perspective_Graph_Script_Part *>(graph->get_KOT_script_part());
  ASSERT_NE(script, nullptr);
  ZQ_Ref<ZQPUBLIC_PerspectiveGraph> object = public3d_object_for<ZQPUBLIC_PerspectiveGraph>(graph);
  EXPECT_EQ(std::string(object->hitTitle->characters, object->hitTitle->length), "Perspective Graph");
  // The low byte is kept as it is, not turned into 0 or 1. So 257 (0x101) gives 1, 256 (0x100)
  // gives 0 although the argument is not zero, and 0x1FF gives 0xFF.
  const struct {
    uint32_t value;
    uint8_t flag;
  } cases[] = {{257, 1}, {256, 0}, {1, 1}, {0x1FF, 0xFF}, {0, 0}};
  for (const auto &c : cases) {
    object->setDoesAutoscaleAfterExecution(c.value);
    EXPECT_EQ(script->get_HK_autoscales_after_run(), c.flag) << c.value;
  }
  // The scripting names are answered letter for letter.
  for (const char *name : {"rotateToPhi:theta:psi:", "updateZTitleToUFT8String:", "updateMainTitleToUFT8String:",
                           "setDoesAutoscaleAfterExecution:", "enableEventQualifier", "updateCustomLabels"})
    EXPECT_TRUE(object->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

// The scripting titles do not follow the page directions of a plane: X belongs to the vertical
// axis of the xy minimum plane, Y to its horizontal axis, and Z to the vertical axis of the yz
// minimum plane.
TEST_F(Public3D_Scene, AxisTitlesGoToTheirPlanesAxes) {
  ZQ_Ref<ZQPUBLIC_PerspectiveGraph> object = public3d_object_for<ZQPUBLIC_PerspectiveGraph>(graph);
  auto title_of = [](KOT_Graphic_Master *plane, bool vertical) {
    auto *g = static_cast<HK_Single_Coordinate_Graph *>(plane);
    HK_Axis_Draw *draw = HK_axis_draw_of(vertical ? g->get_HK_y_axis() : g->get_HK_x_axis());
    return draw ? HK_chart_label_utf8(draw->get_HK_axis_title_graphic()) : std::string("<none>");
  };
  object->updateXTitleToUFT8String("Length");
  object->updateYTitleToUFT8String("Width");
  object->updateZTitleToUFT8String("Height");
  EXPECT_EQ(title_of(graph->get_RP_xy_minimum_plane(), true), "Length");
  EXPECT_EQ(title_of(graph->get_RP_xy_minimum_plane(), false), "Width");
  EXPECT_EQ(title_of(graph->get_RP_yz_minimum_plane(), true), "Height");
  object->updateZTitleToUFT8String("");
  EXPECT_EQ(title_of(graph->get_RP_yz_minimum_plane(), true), "");
}

TEST_F(Public3D_Scene, AGraphStepStepsThePlanesAndIsThrottledByItsInterval) {
  auto *script = dynamic_cast<RP_Perspective_Graph_Script_Part *>(graph->get_KOT_script_part());
  ASSERT_NE(script, nullptr);
  // Planes without a script part are left out. At least one must remain, or the loops over the
  // planes below would pass without checking anything.
  std::vector<KOT_Graphic_Script *> planes;
  for (KOT_Graphic_Master *plane : {graph->get_RP_yz_minimum_plane(), graph->get_RP_xz_minimum_plane(),
                                    graph->get_RP_xy_minimum_plane()})
    if (plane && plane->get_KOT_script_part()) planes.push_back(plane->get_KOT_script_part());
  ASSERT_FALSE(planes.empty());
  ZQ_Ref<HK_Animation_Clock> clock(static_cast<HK_Animation_Clock *>((new HK_Animation_Clock)->KOF_init()));
  clock->set_KOT_clock_time(1.0);
  // One step of the graph is passed on to its planes, so the graph's counter and those of the
  // planes go from 0 to 1 together.
  script->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(script->execution_count, 1u);
  for (KOT_Graphic_Script *plane : planes) EXPECT_EQ(plane->execution_count, 1u);
  // The clock names the graph only while the data layers step.
  EXPECT_EQ(clock->get_HK_current_graphic(), nullptr);
  // The script part drops its clock when the step ends. Code that asks for the current clock
  // between steps therefore gets null.
  EXPECT_EQ(script->get_KOT_current_clock(), nullptr);
  // Sooner than the interval: nothing, not even for the planes.
  script->step_interval = 1e9;
  // The clock has moved on by 1 since the last step, far less than the interval of 1e9, so the
  // step is refused before it reaches the planes.
  clock->set_KOT_clock_time(2.0);
  script->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(script->execution_count, 1u);
  for (KOT_Graphic_Script *plane : planes) EXPECT_EQ(plane->execution_count, 1u);
}

// The three angles are checked across the two mappings: phi and psi on the data mapping, theta on
// the view mapping. If one call updated a single mapping, data and frame would be turned
// differently. Exact comparison works because the angles are stored unchanged.
TEST_F(Public3D_Scene, RotatingTheGraphSetsBothMappings) {
  ZQ_Ref<ZQPUBLIC_PerspectiveGraph> object = public3d_object_for<ZQPUBLIC_PerspectiveGraph>(graph);
  object->rotateToPhiThetaPsi(0.1, 0.2, 0.3);
  EXPECT_EQ(data_angles().phi, 0.1);
  EXPECT_EQ(data_angles().psi, 0.3);
  ASSERT_NE(draw()->get_RP_view_mapping(), nullptr);
  EXPECT_EQ(draw()->get_RP_view_mapping()->get_RP_angles().theta, 0.2);
}

TEST_F(Public3D_Scene, AScatterRotatesTheGraphOnlyInsideAnAnimationStep) {
  KOT_Graphic_Master *scatter = add(static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::HK_new_graphic_of_kind_variant_parent(
      RP_Scatter3D::KOF_class_record(), 0, graph->data_foreground_layer)));
  ASSERT_NE(scatter, nullptr);
  ASSERT_NE(scatter->get_KOT_script_part(), nullptr);
  ZQ_Ref<ZQPUBLIC_PerspectiveScatter> object = public3d_object_for<ZQPUBLIC_PerspectiveScatter>(scatter);
  // A copy of the angles, taken before the call, so that the comparison is not made against the
  // mapping that the call might change.
  const KOG_Angles3D before = data_angles();
  // With no current clock in the scatter's script part there is no graph to turn, and the call
  // does nothing.
  object->rotateToPhiThetaPsi(1, 1, 1);
  EXPECT_EQ(data_angles().phi, before.phi);
  EXPECT_EQ(data_angles().theta, before.theta);
  // During a step the clock names the graph.
  ZQ_Ref<HK_Animation_Clock> clock(static_cast<HK_Animation_Clock *>((new HK_Animation_Clock)->KOF_init()));
  // The two settings that a step makes are made by hand here: the clock names the graph, and the
  // scatter's script part names the clock. The scatter finds the graph through both, so both are
  // needed.
  clock->set_HK_current_graphic(graph);
  scatter->get_KOT_script_part()->set_KOT_current_clock(clock.get());
  object->rotateToPhiThetaPsi(0.5, 0.25, 0.125);
  // Taken back before the checks, so the script part does not go on naming a clock that is
  // released at the end of the test.
  scatter->get_KOT_script_part()->set_KOT_current_clock(nullptr);
  EXPECT_EQ(data_angles().phi, 0.5);
  EXPECT_EQ(draw()->get_RP_view_mapping()->get_RP_angles().psi, 0.125);
}

TEST_F(Public3D_Scene, ScatterDataAndHitMessages) {
  KOT_Graphic_Master *scatter = add(static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::HK_new_graphic_of_kind_variant_parent(
      RP_Scatter3D::KOF_class_record(), 0, graph->data_foreground_layer)));
  ZQ_Ref<ZQPUBLIC_PerspectiveScatter> object = public3d_object_for<ZQPUBLIC_PerspectiveScatter>(scatter);
  object->emptyData();
  // Fetched once and read again after the append: emptying and appending work on the same array,
  // so the pointer stays good. The count of 0 shows that the points a new scatter starts with are
  // gone.
  KOG_Point3D_Array *points = static_cast<RP_Scatter3D_Source *>(scatter->source_part)->get_RP_points();
  EXPECT_EQ(points->count, 0u);
  object->appendXValueYValueZValue(1, 2, 3);
  object->appendSegmentRedGreenBlueAlpha(1, 0, 0, 1);
  ASSERT_EQ(points->count, 1u);
  EXPECT_EQ(points->elements[0].z, 3);
  KOG_Hepta_Array *segments = static_cast<RP_Scatter3D_Draw *>(scatter->draw_part)->get_HK_segment_colors();
  ASSERT_EQ(segments->get_KOF_length(), 1u);
  // A segment colour appended without an index is stored with 0xFFFFFFFF in its index field, and
  // the red component lands in c0.
  EXPECT_EQ(segments->elements[0].index, 0xFFFFFFFFu);
  EXPECT_EQ(segments->elements[0].c0, 1.0);

  // A vertex hit: the edit part's indexes and 3-D point.
  auto *edit = static_cast<RP_Scatter3D_Edit *>(scatter->edit_part);
  // The hit is written straight into the edit part, which spares the test a real hit test. The
  // index counts from 0 and the message from 1, so 4 is reported as point 5.
  edit->hit_point = 4;
  edit->set_RP_hit_point({1, 2.5, 3});
  object->hitIndex = 0;
  object->retrieveHitParameters();
  // Set again after the retrieval, so the graphic number in the message does not depend on what
  // the retrieval left in hitIndex. Index 0 reads as graphic 1.
  object->hitIndex = 0;
  object->encodeHitMessage();
  EXPECT_EQ(public3d_message(object.get()), "Graphic # 1\nPoint # 5\nx = 1\ny = 2.5\nz = 3");
  // After a reset there is no point index, so the point line is left out, while the coordinates
  // are still written, as zeros.
  object->resetHitParameters();
  object->hitIndex = 0;
  object->encodeHitMessage();
  EXPECT_EQ(public3d_message(object.get()), "Graphic # 1\nx = 0\ny = 0\nz = 0");
  // Puts the edit part back to no vertex hit before the scene is closed.
  edit->hit_point = -1;
}

// The colour mode follows the data only around the palette: emptying a surface in palette mode
// moves it to radiance, and appending a false colour moves it back to palette.
TEST_F(Public3D_Scene, SurfaceColourModesFollowEmptyingAndFalseColours) {
  KOT_Graphic_Master *map = add(RP_Point_Map3D::HK_class_information()->HK_new_graphic_with_parent(graph->data_foreground_layer));
  ASSERT_NE(map, nullptr);
  ZQ_Ref<ZQPUBLIC_PerspectiveSurface> object = public3d_object_for<ZQPUBLIC_PerspectiveSurface>(map);
  auto *draw = static_cast<RP_Point_Map3D_Draw *>(map->draw_part);
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  draw->set_RP_color_mode(RP_MAP_COLOR_PALETTE);
  object->emptyData();
  EXPECT_EQ(draw->get_RP_color_mode(), uint32_t(RP_MAP_COLOR_RADIANCE));
  EXPECT_EQ(source->get_HK_values()->get_KOF_length(), 0u);
  object->appendFalseRedGreenBlueAlpha(0, 0, 1, 1);
  EXPECT_EQ(draw->get_RP_color_mode(), uint32_t(RP_MAP_COLOR_PALETTE));
  // A length of 1 after one append means that the table held nothing before it, so no earlier
  // colours are mixed with the new ones.
  EXPECT_EQ(draw->get_HK_palette_color_table()->get_KOF_length(), 1u);
  // Another mode is left as it is.
  draw->set_RP_color_mode(RP_MAP_COLOR_HEIGHT);
  object->emptyData();
  EXPECT_EQ(draw->get_RP_color_mode(), uint32_t(RP_MAP_COLOR_HEIGHT));
  // The arguments are length, minimum and maximum for x and then for y: 2 columns from -1 to 1 and
  // 3 rows from 0 to 6. One value is appended, which need not fill the 6 cells.
  object->setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(2, -1, 1, 3, 0, 6);
  object->appendValue(4);
  EXPECT_EQ(source->get_HK_map_x_length(), 2u);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 6.0);
  EXPECT_EQ(source->get_HK_values()->elements[0], 4.0);
  // Hit message without a cell ends after its first line.
  object->hitIndex = 1;
  object->encodeHitMessage();
  EXPECT_EQ(public3d_message(object.get()), "Graphic # 2\n");
  // Cell 6 is written as 7, counted from 1. On this grid of 6 cells the last index is 5, so the
  // message writes the number it is given without comparing it with the grid.
  object->hitCellIndex = 6;
  object->hit3DXValue = 0.5;
  object->encodeHitMessage();
  EXPECT_EQ(public3d_message(object.get()), "Graphic # 2\nCell # 7\nx = 0.5\ny = 0\nz = 0");
}

// The handlers answer 1, meaning go on, and do so with a null event too. Switching the qualifier
// on sets the flag to 1 and selectorType to 0; switching it off reverses both, so the two fields
// run opposite ways.
TEST_F(Public3D_Scene, WithoutEventQualifiersInUseTheGraphLetsEverythingThrough) {
  ZQ_Ref<ZQPUBLIC_PerspectiveGraph> object = public3d_object_for<ZQPUBLIC_PerspectiveGraph>(graph);
  EXPECT_EQ(object->HK_should_handle_event_edit_event(1, graph->edit_part, nullptr), 1);
  EXPECT_EQ(object->HK_should_handle_window_event_edit_event(1, graph->edit_part, nullptr), 1);
  EXPECT_EQ(object->HK_should_perform_command_edit_number(1, graph->edit_part, 3), 1);
  object->enableEventQualifier();
  EXPECT_EQ(object->selectorType, 0u);
  EXPECT_EQ(object->get_HK_event_qualifier_flag(), 1u);
  object->disableEventQualifier();
  EXPECT_EQ(object->selectorType, 1u);
  EXPECT_EQ(object->get_HK_event_qualifier_flag(), 0u);
}

TEST(Perspective_Script_Parts, EachHasTheReservedKeyAndIsFoundByName) {
  for (const char *name : {"RP_Perspective_Graph_Script_Part", "RP_Scatter3D_Script_Part", "RP_Point_Map3D_Script_Part",
                           "RP_Extra_Script_Part", "RP_Data3D_Script_Part", "ZQPUBLIC_PerspectiveGraph",
                           "ZQPUBLIC_PerspectiveScatter", "ZQPUBLIC_PerspectiveSurface", "ZQPUBLIC_PerspectivePolygons",
                           "ZQPUBLIC_PerspectiveVolume", "RP_Scatter3D_Table", "RP_Surface3D_Table"})
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;
  for (KOF_String_List *keys : {RP_Perspective_Graph_Script_Part::get_KOF_key_table(),
                                RP_Scatter3D_Script_Part::get_KOF_key_table(), RP_Extra_Script_Part::get_KOF_key_table()}) {
    // Stops the test before the first element is read from a table that might be empty.
    ASSERT_EQ(keys->get_KOF_length(), 1u);
    EXPECT_EQ(std::string(keys->elements[0]->characters, keys->elements[0]->length), "reserved");
  }
}

TEST(Perspective_Library, StartUpRunsEachInitialiserOnceInOrder) {
  const uint32_t n = RP_start_library_initializer_count();
  ASSERT_EQ(n, 48u);
  EXPECT_STREQ(RP_start_library_initializer_class(0), "RP_Perspective_Mapping");
  EXPECT_STREQ(RP_start_library_initializer_class(26), "RP_Scatter3D_Table");
  EXPECT_STREQ(RP_start_library_initializer_class(47), "RP_Perspective_Graph_Script_Part");
  // The valid indexes are 0 to 47; the first one past the end answers null and not a class name.
  EXPECT_EQ(RP_start_library_initializer_class(48), nullptr);
  // What a start of this process already did is not done again.
  std::vector<std::string> expected;
  // Collected before the start-up calls below, because those change the done marks. The list may
  // be empty if something in this process has already started the library, and the test still
  // holds then.
  for (uint32_t i = 0; i < n; ++i)
    if (!RP_start_library_initializer_done(i)) expected.push_back(RP_start_library_initializer_class(i));
  public3d_started.clear();
  RP_set_start_library_observer(&public3d_record_start);
  // Phases 0 and 2 run no initialiser, whatever is still outstanding. Phase 1 alone does the work,
  // so the recorded names must appear at that call.
  RP_start_library(0, 1);
  RP_start_library(2, 1);
  EXPECT_TRUE(public3d_started.empty());
  RP_start_library(1, 2);
  EXPECT_EQ(public3d_started, expected);
  public3d_started.clear();
  RP_start_library(1, 2);
  EXPECT_TRUE(public3d_started.empty());
  // The observer is a process-wide setting. Left in place, it would go on adding names to the list
  // during later start-ups.
  RP_set_start_library_observer(nullptr);
  for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(RP_start_library_initializer_done(i), 1) << i;
}

// In a process of its own (the test program started again for this test
// alone), the first start-up at phase 1 runs all 48 initialisers in their
// order and a second one none.
TEST(Perspective_Library, AFreshProcessRunsAllFortyEightOnce) {
  // The threadsafe style runs the test program anew for the child. A mere fork would copy the done
  // marks of this process, and initialisers that had already run here would be missing from the
  // child's list.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child is judged by its exit code, so its three findings are joined into one status:
  // nothing ran at phases 0 and 2, 48 names came in order, and the repeat ran nothing. The size is
  // tested before the names are compared, which keeps the index within the list.
  EXPECT_EXIT(
      {
        public3d_started.clear();
        RP_set_start_library_observer(&public3d_record_start);
        RP_start_library(0, 2);
        RP_start_library(2, 2);
        const bool none_before = public3d_started.empty();
        RP_start_library(1, 2);
        bool in_order = public3d_started.size() == 48;
        for (uint32_t i = 0; in_order && i < 48; ++i)
          in_order = public3d_started[i] == RP_start_library_initializer_class(i);
        public3d_started.clear();
        RP_start_library(1, 2);
        const bool none_after = public3d_started.empty();
        std::exit(none_before && in_order && none_after ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

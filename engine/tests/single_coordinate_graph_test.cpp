// The single-coordinate graph: the assembler's kind table and polar finish,
// its refusal of a kind whose classes are missing, the template's titles,
// ranges and autoscaling, the edit part's tool variants, hit order and
// focus overlays, the container's resize, the archive (autoscaler links,
// the upgrade of older documents, the data layers reading the data
// coordinate through the graph attachment), the attachment itself, the
// magnifier and the multiple-coordinate graph master.
#include "engine/axes/hk_axis.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "engine/render/hk_recording_context.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace single_coordinate_graph_test {

// A root layer on a page of 600 by 800 points, in the run mode asked for
// (the graph records exist per mode; the layer record is made with edit
// parts first so that the graph's layers have theirs).
struct Single_Graph_Scene {
  // Read before the constructor body runs, because members initialise in declaration order, so
  // this is the mode that was in force before the scene touched it.
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  // Page and view are declared ahead of root, so they are destroyed after it. Root is given plain
  // pointers to both in the constructor, and this order keeps them valid for as long as root
  // exists.
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<HK_Layer> root;
  // Holds one reference to each graph that assemble() hands out; the pointers the tests work with
  // are borrowed from here.
  std::vector<ZQ_Ref<KOT_Graphic_Master>> graphs;

  // The mode argument governs what is assembled after construction. The root layer itself is built
  // in mode 1 whatever the argument is, and the requested mode is set as the last step.
  explicit Single_Graph_Scene(int32_t mode = 1) {
    // The data and view rectangles are equal, so a page coordinate and its view point have the
    // same numbers. The tests rely on this when they give hit points and frames as plain page
    // numbers.
    page->HK_set_data_rect({{0, 0}, {600, 800}});
    page->HK_set_view_rect({{0, 0}, {600, 800}});
    page->HK_update_maps();
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    root.reset(zqt_new_layer());
    root->widget = view.get();
    auto *draw = static_cast<HK_Layer_Draw *>(root->draw_part);
    draw->coordinate_mapping = page.get();
    // The list is emptied before the page is added, so that the page mapping is the root's one
    // subcoordinate whatever the new layer started with.
    draw->get_HK_subcoordinates()->KOF_truncate_to_length(0);
    draw->HK_add_subcoordinate(page.get());
    KOT_set_run_mode(mode);
  }
  // The graphs go first, while root, view and page still exist. The mode is restored afterwards,
  // which also undoes a change a test made halfway, such as the switch to mode 0 in the title
  // test.
  ~Single_Graph_Scene() {
    graphs.clear();
    KOT_set_run_mode(saved_mode);
  }
  // Assembles a graph of the given kind under the root and returns a borrowed pointer, or null
  // when the assembler makes nothing, so callers assert on the result before using it. The scene
  // keeps the reference, and the graph stays alive until the scene is destroyed.
  HK_Single_Coordinate_Graph *assemble(uint32_t kind, uint8_t titled = 1) {
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(titled);
    KOT_Graphic_Master *made = assembler->HK_assemble_graph_of_kind_parent(kind, root.get());
    if (!made) return nullptr;
    graphs.emplace_back(made);
    // The rectangle is given as minimum and maximum corners: 300 wide and 200 high, with its
    // centre at (250, 200). Several tests depend on these numbers. The draw part is then made to
    // pull the new frame from the source part, since setting the source alone is a separate step.
    made->source_part->HK_set_frame({{100, 100}, {400, 300}});
    made->draw_part->HK_pull_source_data();
    return static_cast<HK_Single_Coordinate_Graph *>(made);
  }
};

// The cast is unchecked, so the graph must be non-null and have been built with a
// single-coordinate template.
HK_Single_Coordinate_Graph_Template *template_of(HK_Single_Coordinate_Graph *graph) {
  return static_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template);
}
HK_Axis_Autoscaler *scaler_of(KOT_Graphic_Master *axis) { return HK_axis_draw_of(axis)->get_HK_axis_autoscaler(); }
HK_Coordinate_Mapping *data_coordinate_of(KOT_Graphic_Master *graph) {
  return static_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part)->get_HK_data_coordinate();
}
// Gives a null object a printable name, so a missing part shows up as a readable mismatch against
// the expected class name and does not crash the test.
std::string class_of(ZQ_Root *object) { return object ? object->get_KOF_class()->name : "(nil)"; }

// A multiple-coordinate template that records the axis titles it is given.
class ZQT_Multiple_Template : public HK_Multiple_Coordinate_Graph_Template {
  ZQ_DECLARE_CLASS(ZQT_Multiple_Template)

 public:
  std::vector<std::string> titles;
  // Stores the axis letter, the index and the text, for example "x2 Volts", in call order. The
  // base method is not called, so the recorder needs no graph behind it.
  void HK_set_x_axis_title_at(KOF_Widestring *title, uint32_t index) override {
    titles.push_back("x" + std::to_string(index) + " " + title->KOF_utf8_value());
  }
  void HK_set_y_axis_title_at(KOF_Widestring *title, uint32_t index) override {
    titles.push_back("y" + std::to_string(index) + " " + title->KOF_utf8_value());
  }
};
ZQ_DEFINE_CLASS(ZQT_Multiple_Template, HK_Multiple_Coordinate_Graph_Template, {}, {})

ZQ_Ref<KOF_String> encode_graph(ZQ_Root *graph) {
  // The options are the same as those in decode_graph; the two helpers form a pair, and a change
  // to one has to be made in the other.
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  writer->KOT_encode_root_object(graph);
  // The string comes from the writer, which is released on return. Taking a further reference lets
  // the bytes outlive it.
  return ZQ_Ref<KOF_String>::retaining(writer->get_KOT_encoding());
}

// Returns an object whose reference belongs to the caller; the tests put it straight into a
// ZQ_Ref. Its class is not checked here, which is why they follow up with a dynamic_cast.
ZQ_Root *decode_graph(KOF_String *bytes) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  return reader->KOT_decode_root_object_from_string(nullptr, bytes);
}

}  // namespace single_coordinate_graph_test

using namespace single_coordinate_graph_test;

// Walks the whole kind table and checks, for each row, the classes made, where they live, how they
// are linked, and the extra settings of the polar kinds.
TEST(SingleGraphAssembler, EachKindBuildsItsRowOfClassesLockedInTheBackgroundLayer) {
  Single_Graph_Scene s;
  const struct {
    // Kinds 8 and 99 lie outside the table's range of 0 to 7 and expect exactly the classes of
    // kind 0, which pins the fallback for unknown kinds.
    uint32_t kind;
    const char *mapping, *x_axis, *x_formatter, *y_axis, *y_scaler, *x_grid, *y_grid;
  } rows[] = {
      {0, "HK_Linear_Mapping", "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Y_Axis", "HK_Linear_Axis_Autoscaler",
       "HK_X_Grid", "HK_Y_Grid"},
      {8, "HK_Linear_Mapping", "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Y_Axis", "HK_Linear_Axis_Autoscaler",
       "HK_X_Grid", "HK_Y_Grid"},
      {99, "HK_Linear_Mapping", "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Y_Axis",
       "HK_Linear_Axis_Autoscaler", "HK_X_Grid", "HK_Y_Grid"},
      {1, "HK_X_Log_Mapping", "HK_X_Log_Axis", "HK_Log_Tick_Label_Formatter", "HK_Y_Axis", "HK_Linear_Axis_Autoscaler",
       "HK_X_Log_Grid", "HK_Y_Grid"},
      {2, "HK_Y_Log_Mapping", "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Y_Log_Axis", "HK_Log_Axis_Autoscaler",
       "HK_X_Grid", "HK_Y_Log_Grid"},
      {3, "HK_Log_Log_Mapping", "HK_X_Log_Axis", "HK_Log_Tick_Label_Formatter", "HK_Y_Log_Axis",
       "HK_Log_Axis_Autoscaler", "HK_X_Log_Grid", "HK_Y_Log_Grid"},
      {4, "HK_Coordinate_Mapping_Variant", "HK_Date_Axis", "HK_Date_Tick_Label_Formatter", "HK_Y_Axis",
       "HK_Linear_Axis_Autoscaler", "HK_Date_Grid", "HK_Y_Grid"},
      {5, "HK_Angular_Mapping", "HK_Angle_Axis", "HK_Number_Tick_Label_Formatter", "HK_Radius_Axis",
       "HK_Linear_Axis_Autoscaler", "HK_Angle_Grid", "HK_Radius_Grid"},
      {6, "HK_Log_Angular_Mapping", "HK_Angle_Axis", "HK_Number_Tick_Label_Formatter", "HK_Log_Radius_Axis",
       "HK_Log_Axis_Autoscaler", "HK_Angle_Grid", "HK_Log_Radius_Grid"},
      {7, "HK_Date_Y_Log_Mapping", "HK_Date_Axis", "HK_Date_Tick_Label_Formatter", "HK_Y_Log_Axis",
       "HK_Log_Axis_Autoscaler", "HK_Date_Grid", "HK_Y_Log_Grid"},
  };
  for (const auto &row : rows) {
    // Adds the kind to each failure message in this pass, since the expectations below are shared
    // by all the rows.
    SCOPED_TRACE(row.kind);
    HK_Single_Coordinate_Graph *graph = s.assemble(row.kind);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(class_of(data_coordinate_of(graph)), row.mapping);
    EXPECT_EQ(class_of(graph->x_axis), row.x_axis);
    EXPECT_EQ(class_of(HK_axis_draw_of(graph->x_axis)->get_HK_tick_label_formatter()), row.x_formatter);
    EXPECT_EQ(class_of(graph->y_axis), row.y_axis);
    EXPECT_EQ(class_of(scaler_of(graph->y_axis)), row.y_scaler);
    EXPECT_EQ(class_of(graph->x_grid), row.x_grid);
    EXPECT_EQ(class_of(graph->y_grid), row.y_grid);
    // The editor variant repeats the kind for 0 to 7. An unknown kind is recorded as 0 and not as
    // the number asked for: 99 gives 0.
    EXPECT_EQ(graph->edit_part->get_KOT_editor_variant(), row.kind < 8 ? row.kind : 0u);
    // The members live in the background layer, made in this order, locked.
    KOT_Graphic_Master *members[] = {graph->x_grid, graph->y_grid, graph->x_axis, graph->y_axis};
    for (KOT_Graphic_Master *member : members) {
      EXPECT_EQ(member->owner_graphic, graph->background_layer);
      EXPECT_EQ(member->edit_part->get_KOT_is_locked(), 1);
      EXPECT_EQ(member->edit_part->get_KOT_is_geometry_editable(), 0);
    }
    // Each scaler is tied to the grid of its own direction, and the X scaler also to the graph.
    // The archive test checks the same links again after decoding, where they have to point into
    // the copy.
    EXPECT_EQ(scaler_of(graph->x_axis)->get_HK_autoscaled_grid(), graph->x_grid);
    EXPECT_EQ(scaler_of(graph->y_axis)->get_HK_autoscaled_grid(), graph->y_grid);
    EXPECT_EQ(scaler_of(graph->x_axis)->get_HK_autoscaled_graph(), graph);
    // The data layers map through the data coordinate and know the graph.
    for (KOT_Graphic_Master *layer : {graph->data_background_layer, graph->data_foreground_layer}) {
      EXPECT_EQ(static_cast<HK_Graphic_Draw *>(layer->draw_part)->coordinate_mapping, data_coordinate_of(graph));
      EXPECT_EQ(static_cast<HK_Layer_Edit *>(layer->edit_part)->get_HK_enclosing_graph(), graph);
    }
    // The position readout shares the mapping object of the data layers, so it reads out in the
    // same coordinates the data is drawn in.
    EXPECT_EQ(static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_unit_scale()->get_HK_readout_mapping(),
              data_coordinate_of(graph));
    EXPECT_EQ(static_cast<HK_Layer_Edit *>(graph->foreground_layer->edit_part)->get_HK_layer_label()->KOF_utf8_value(),
              "Graph Foreground Layer");
    // Kinds 5 and 6 are the rows with an angle and a radius axis. They get a circular frame and
    // further edit settings on top of their classes.
    const bool polar = row.kind == 5 || row.kind == 6;
    auto *draw = static_cast<HK_Graph_Draw *>(graph->draw_part);
    EXPECT_EQ(draw->get_HK_frame_shape(), polar ? HK_FRAME_CIRCLE : HK_FRAME_RECTANGLE);
    if (polar) {
      EXPECT_EQ(static_cast<HK_Graphic_Edit *>(graph->edit_part)->get_HK_maintain_aspect_type(), 1u);
      EXPECT_EQ(graph->edit_part->get_KOT_handle_mask(), 480u);
      // Mode 0 is what the template test uses to switch an autoscaler off, so the angle axis keeps
      // its range when data arrives, while the radius axis has a mode other than 0.
      EXPECT_EQ(scaler_of(graph->x_axis)->get_HK_autoscale_mode(), 0u);
      EXPECT_EQ(scaler_of(graph->y_axis)->get_HK_autoscale_mode(), 10002u);
    }
    // assemble() asks for a title unless told otherwise, so each row must have one, the polar
    // kinds included.
    EXPECT_NE(graph->graph_template->get_HK_title_graphic(), nullptr);
  }
}

// Covers two independent choices: the title flag, and the run mode in force at the time of
// assembly.
TEST(SingleGraphAssembler, NoTitleWhenAskedAndNoEditHelpersInRunMode0) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *untitled = s.assemble(0, 0);
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(untitled->graph_template->get_HK_title_graphic(), nullptr);
  // The switch comes after the scene and the first graph were made in mode 1, so it affects just
  // the graph assembled next.
  KOT_set_run_mode(0);
  HK_Single_Coordinate_Graph *plain = s.assemble(0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->edit_part, nullptr);
  // Without an edit part the graph must still have its data coordinate and hand it to the data
  // layer, because drawing depends on the mapping and not on the edit helpers.
  ASSERT_NE(data_coordinate_of(plain), nullptr);
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(plain->data_foreground_layer->draw_part)->coordinate_mapping,
            data_coordinate_of(plain));
}

TEST(SingleGraphAssembler, AMissingClassAssemblesNothingAndReports) {
  Single_Graph_Scene s;
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  // The classes are looked up by name and passed one by one to the long assembly method, so a
  // single role can be spoiled while the others stay filled.
  ZQ_Class *mapping = KOF_class_from_name("HK_Linear_Mapping"), *axis = KOF_class_from_name("HK_X_Axis"),
           *formatter = KOF_class_from_name("HK_Number_Tick_Label_Formatter"),
           *scaler = KOF_class_from_name("HK_Linear_Axis_Autoscaler"), *grid = KOF_class_from_name("HK_X_Grid");
  // A missing class, and a class in a role it does not fit (a grid for an axis).
  for (ZQ_Class *y_axis : {static_cast<ZQ_Class *>(nullptr), grid}) {
    KOT_Graphic_Master *graph = nullptr;
    // The lambda writes to the graph variable by reference, so one call gives both the returned
    // graph and the text printed while it was being assembled.
    const std::string said = stderr_of([&] {
      graph =
          assembler
              ->HK_assemble_graph_with_parent_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_kind(
                  s.root.get(), mapping, axis, formatter, scaler, y_axis, formatter, scaler, grid, grid, 0);
    });
    EXPECT_EQ(graph, nullptr);
    // The message has to name the role that failed as well as the outcome; the null result alone
    // would not tell which of the nine classes was at fault.
    EXPECT_NE(said.find("The Y axis class"), std::string::npos) << said;
    EXPECT_NE(said.find("no graph was assembled"), std::string::npos) << said;
  }
}

// Follows one graph through a series of changes, so the order matters: the range set by hand in
// the middle is the starting point for both autoscaling checks after it.
TEST(SingleGraphTemplate, TitlesRangesAndAutoscaling) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0);
  ASSERT_NE(graph, nullptr);
  HK_Single_Coordinate_Graph_Template *t = template_of(graph);
  // A nil title hides the label and keeps its text.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Seconds"));
  t->set_HK_x_axis_title(text.get());
  KOT_Graphic_Master *label = HK_axis_draw_of(graph->x_axis)->get_HK_axis_title_graphic();
  EXPECT_EQ(label->draw_part->does_draw, 1);
  t->set_HK_x_axis_title(nullptr);
  EXPECT_EQ(label->draw_part->does_draw, 0);
  EXPECT_EQ(static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value(), "Seconds");
  // Ranges go to the axes and grids; the data coordinate follows.
  t->HK_set_axis_rect_increments({{-5, 1}, {5, 3}}, {2.5, 0.5});
  EXPECT_EQ(HK_axis_source_of(graph->x_axis)->get_HK_tick_increment(), 2.5);
  EXPECT_EQ(static_cast<HK_Grid_Source *>(graph->y_grid->source_part)->get_HK_axis_maximum(), 3);
  KOG_Point origin = {-5, 1};
  // The point is converted in place. (-5, 1) is the low end of both axes, so it must land on the
  // frame's minimum corner, (100, 100).
  data_coordinate_of(graph)->HK_point_to_view(&origin);
  EXPECT_NEAR(origin.x, 100, 1e-9);
  EXPECT_NEAR(origin.y, 100, 1e-9);
  // With an empty data layer there is nothing to autoscale to.
  EXPECT_EQ(t->HK_autoscale(), 0);
  // A return of 0 must also mean that the range set above is left as it was.
  EXPECT_EQ(HK_axis_source_of(graph->x_axis)->get_HK_axis_minimum(), -5);
  // An axis whose autoscaler is off keeps its range; the other follows.
  scaler_of(graph->x_axis)->set_HK_autoscale_mode(0);
  // The call returns 1 although X is switched off, because Y was still rescaled. X is offered 100
  // to 900 and has to ignore it.
  EXPECT_EQ(t->HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(100, 900, 0.13, 0.87), 1);
  EXPECT_EQ(HK_axis_source_of(graph->x_axis)->get_HK_axis_minimum(), -5);
  EXPECT_EQ(HK_axis_source_of(graph->x_axis)->get_HK_axis_maximum(), 5);
  EXPECT_LE(HK_axis_source_of(graph->y_axis)->get_HK_axis_minimum(), 0.13);
  EXPECT_GE(HK_axis_source_of(graph->y_axis)->get_HK_axis_maximum(), 0.87);
  // The Y maximum was 3 before the call. The data ends at 0.87, so a value below 2 shows that the
  // axis really moved to the data and did not merely happen to cover it.
  EXPECT_LT(HK_axis_source_of(graph->y_axis)->get_HK_axis_maximum(), 2);
  // There is one pair of axes and one data coordinate, so a null graphic or an index of 3 gets the
  // same answer as any other.
  EXPECT_EQ(t->HK_x_axis_for(nullptr), graph->x_axis);
  EXPECT_EQ(t->HK_data_coordinate_for_index(nullptr, 3), data_coordinate_of(graph));
}

// Puts two curves in the data layer, one of them inactive, and checks through the X autoscaler
// which of them counts as data.
TEST(SingleGraphTemplate, DataRangeCountsOnlyTheGraphicsTheDataLayerDraws) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0);
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // Makes a curve from (x0, 1) to (x1, 2), registers it with the index and returns it so that the
  // caller can still change it. The index's lists and bounds are not refreshed here; that is done
  // once, after all the curves are in.
  auto add_curve = [&](double x0, double x1) {
    KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
    KOG_Point_Array *points = static_cast<HK_Function_Source *>(curve->source_part)->get_HK_points();
    // Drops whatever points a new function starts with, so that the range comes from the two
    // appended below.
    points->count = 0;
    points->KOG_append_point(KOG_Point{x0, 1});
    points->KOG_append_point(KOG_Point{x1, 2});
    // The points were written straight into the source's array, so the geometry has to be updated
    // by hand, and the draw part then has to pull the result, before the curve is registered.
    curve->source_part->HK_update_geometry();
    curve->draw_part->HK_pull_source_data();
    index->HK_register_graphic(curve);
    return curve;
  };
  add_curve(2, 4);
  // An inactive graphic stays in the layer, drawing on its own, but is out
  // of the layer's part lists: it is no data to scale to.
  add_curve(2, 400)->is_active = 0;
  // The lists are rebuilt after is_active was cleared, since they decide which graphics count. The
  // bounds are recomputed after that, from the new lists.
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
  ASSERT_EQ(template_of(graph)->HK_set_data_range_from_data(), 1);
  EXPECT_NEAR(scaler_of(graph->x_axis)->get_HK_data_minimum(), 2, 1e-9);
  // If the inactive curve were counted, the maximum would be 400 and not 4.
  EXPECT_NEAR(scaler_of(graph->x_axis)->get_HK_data_maximum(), 4, 1e-9);
}

TEST(SingleGraphEdit, ToolVariantsHitOrderAndFocusOverlays) {
  Single_Graph_Scene s;
  // The setup runs before the descriptor is asked for its tool descriptions.
  HK_single_coordinate_graph_edit_class_setup(1);
  HK_Kind_Descriptor *d = HK_Single_Coordinate_Graph_Edit::HK_kind_descriptor();
  EXPECT_EQ(d->HK_tool_description_at(1)->KOF_utf8_value(), "Select To Create A\nX-Log Single Coordinate Graph.");
  EXPECT_EQ(d->HK_tool_description_at(2)->KOF_utf8_value(), "Select To Create A\nSimple Semi-Log Graph.");
  // The variant is the kind number of the assembler, so 5 gives the polar graph with an angle
  // axis. This graph is owned by the local reference, not by the scene, and goes before the scene
  // does.
  ZQ_Ref<ZQ_Root> polar(HK_Single_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(nullptr, 5, s.root.get()));
  auto *made = dynamic_cast<HK_Single_Coordinate_Graph *>(polar.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(class_of(made->x_axis), "HK_Angle_Axis");
  // A graph made through the tool arrives selected and already being edited, ready for the user to
  // go on with.
  EXPECT_EQ(made->edit_part->get_KOT_is_selected(), 1);
  EXPECT_EQ(made->edit_part->get_KOT_is_being_edited(), 1);

  // A box in the foreground layer covers the whole graph: a click on the X
  // axis still hits the axis first.
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  // The box reaches 50 units past the frame on every side, so it also lies over the tick labels
  // outside the frame.
  ZQT_Box *box = zqt_new_box(graph->foreground_layer, {{50, 50}, {450, 350}});
  HK_graphic_list_of(graph->foreground_layer)->HK_add_graphic(box);
  static_cast<HK_Layer *>(graph->foreground_layer)->HK_rebuild_part_lists_recompute(1);
  auto *edit = static_cast<HK_Single_Coordinate_Graph_Edit *>(graph->edit_part);
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  // With the precheck off, the hit order alone decides the next two results. The block further
  // down switches it on for its own case.
  context->bounds_precheck = 0;
  // On a tick label below the frame.
  KOT_Graphic_Master *tick_label = HK_axis_draw_of(graph->x_axis)->get_HK_tick_label_graphics()->HK_graphic_at_index(1);
  ASSERT_NE(tick_label, nullptr);
  const KOT_Rectangle at = tick_label->bounds_part->bounds.frame;
  // Aims at the middle of the label's frame, a point that both the X axis and the box can claim.
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{(at.minimum.x + at.maximum.x) / 2, (at.minimum.y + at.maximum.y) / 2});
  EXPECT_EQ(edit->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(edit->get_HK_hit_child(), graph->x_axis);
  // The centre of the frame, away from both axes, so the foreground layer with the box is what
  // answers.
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{250, 200});
  EXPECT_EQ(edit->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(edit->get_HK_hit_child(), graph->foreground_layer);
  // The precheck's tolerance is in view units even when the graph draws
  // through a finer mapping: a point one unit past the graph's rectangle,
  // on the box's edge, still reaches the box.
  {
    // The mapping spans 60 by 80 where the page spans 600 by 800, a factor of ten between the two.
    // The precheck must not let this factor into its tolerance.
    ZQ_Ref<HK_Coordinate_Mapping> fine = zqt_ten_times_finer_mapping(s.page.get(), 60, 80);
    auto *graph_draw = static_cast<HK_Graphic_Draw *>(graph->draw_part);
    HK_Coordinate_Mapping *was = graph_draw->coordinate_mapping;
    const KOT_Rectangle kept = graph->bounds_part->bounds.graphic;
    graph_draw->coordinate_mapping = fine.get();
    // The graphic rectangle now ends at x = 449 while the box ends at 450, so the point (450, 200)
    // is one unit outside the graph and right on the box.
    graph->bounds_part->bounds.graphic = {{0, 0}, {449, 349}};
    context->bounds_precheck = 1;
    context->HK_begin_hit_test_in_at(nullptr, KOG_Point{450, 200});
    EXPECT_EQ(edit->KOT_hit_test(context.get()), 1);
    EXPECT_EQ(edit->get_HK_hit_child(), graph->foreground_layer);
    context->bounds_precheck = 0;
    // The rectangle and the mapping are put back before the finer mapping goes out of scope, and
    // because the graph is used further on. The checks above are EXPECTs, which do not leave the
    // function, so this also runs when they fail.
    graph->bounds_part->bounds.graphic = kept;
    graph_draw->coordinate_mapping = was;
  }
  // Takes the box away again so that the focus checks work on a graph without it.
  HK_graphic_list_of(graph->foreground_layer)->HK_release_all_graphics();

  const struct {
    // Indices 1 and 2 give the graph a focus kind and the axes none; 3 and 4 do the opposite.
    // Index 7 clears both.
    uint32_t index, graph_mode, axes_mode;
  } focus[] = {{1, 1, 0}, {2, 2, 0}, {3, 0, 3}, {4, 0, 4}, {7, 0, 0}};
  // The focus index and the layer machinery's note of the focused layer
  // kind set the graph's and both axes' focus kinds alike.
  auto *x_edit = static_cast<HK_Axis_Edit *>(graph->x_axis->edit_part);
  auto *y_edit = static_cast<HK_Axis_Edit *>(graph->y_axis->edit_part);
  for (bool noted : {false, true}) {
    for (const auto &f : focus) {
      // 9 is not among the expected kinds, so a value left over from the previous case, or an axis
      // that was not updated, fails the check.
      x_edit->set_HK_focus_kind(9);
      y_edit->set_HK_focus_kind(9);
      // The two entry points run over the same table, so they have to stay in step: a new index
      // handled by one must be handled by the other.
      if (noted) edit->HK_note_focus_layer_kind(f.index);
      else edit->HK_set_focus_layer_index(f.index);
      EXPECT_EQ(edit->get_HK_focus_kind(), f.graph_mode) << f.index << " noted " << noted;
      EXPECT_EQ(x_edit->get_HK_focus_kind(), f.axes_mode) << f.index << " noted " << noted;
      EXPECT_EQ(y_edit->get_HK_focus_kind(), f.axes_mode) << f.index << " noted " << noted;
    }
  }
  // A data layer that becomes the active one reads out and draws through
  // the graph's data coordinate.
  HK_Position_Readout *readout = edit->get_HK_unit_scale();
  ASSERT_NE(readout, nullptr);
  // The readout and the layer are both stripped of their mapping first, so finding it there
  // afterwards proves that the change of active layer put it back.
  readout->set_HK_readout_mapping(nullptr);
  static_cast<HK_Graphic_Draw *>(graph->data_background_layer->draw_part)->set_HK_coordinate_mapping(nullptr);
  edit->set_KOT_active_layer(graph->data_background_layer);
  EXPECT_EQ(edit->get_HK_focused_layer(), graph->data_background_layer);
  EXPECT_EQ(readout->get_HK_readout_mapping(), data_coordinate_of(graph));
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(graph->data_background_layer->draw_part)->get_HK_coordinate_mapping(),
            data_coordinate_of(graph));
  // With the highlight style off nothing is highlighted.
  edit->highlight_style = HK_HIGHLIGHT_OFF;
  EXPECT_EQ(edit->HK_set_highlight(1), 0);
}

// A recording context that counts the cached images it is asked to draw.
class ZQT_Image_Count : public HK_Recording_Context {
 public:
  uint32_t images = 0;
  // The image and its placement are ignored and nothing is passed on to the base class, so drawn
  // images are counted here and do not add to the recorded calls.
  void KOT_draw_image_kind_flag_size_rect(ZQ_Root *, uint32_t, uint8_t, KOT_Point, KOT_Rectangle) override {
    ++images;
  }
};

// Draws the same graph three times: without a proxy, with a proxy whose cache is valid, and with
// that cache present but not allowed by the context.
TEST(SingleGraphEdit, APassProxyWithACachedImageStandsForItsPass) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  // The filled frame is the back pass's one fill.
  static_cast<HK_Graphic_Draw *>(graph->draw_part)->attributes->fill_mode = HK_FILL_WINDING;
  graph->draw_part->HK_pull_source_data();
  auto *edit = static_cast<HK_Single_Coordinate_Graph_Edit *>(graph->edit_part);
  ZQ_Ref<ZQT_Image_Count> context(static_cast<ZQT_Image_Count *>((new ZQT_Image_Count)->KOF_init()));
  context->set_KOT_culling(0);
  context->draws_from_image_caches = 1;
  // Draws the graph afresh and returns the number of fill_path calls recorded. It resets the image
  // count first, so context->images afterwards belongs to the latest drawing alone.
  auto fills = [&] {
    context->HK_clear_recorded_calls();
    context->images = 0;
    graph->draw_part->HK_draw_in_context(context.get());
    const std::string calls = KOF_text(context->get_HK_recorded_calls());
    size_t n = 0;
    for (size_t at = calls.find("fill_path"); at != std::string::npos; at = calls.find("fill_path", at + 1)) ++n;
    return n;
  };
  const size_t painted = fills();
  EXPECT_EQ(context->images, 0u);
  // More than a guard against an empty drawing: painted is unsigned, so painted - 1 below would
  // wrap round to a huge number if it were 0.
  ASSERT_GT(painted, 0u);
  // The pair names the draw part, the selector of the pass it stands for and the rectangle it
  // covers. Its bounds part holds the cache that decides whether the pass is run.
  edit->background_pass_proxy = (new KOT_Bounds_Draw_Pair)
                                    ->KOT_init_with_draw_part_selector_rect(
                                        graph->draw_part, ZQ_SEL("HK_draw_background_pass:"),
                                        graph->bounds_part->bounds.graphic);
  KOT_Image_Hit_Object *cache = edit->background_pass_proxy->get_KOT_bounds_part();
  // The state and the image are both set by hand, so no real rendering is needed. A colour object
  // can serve as the image because the counting context does not look at what it is given.
  cache->image_cache_state = KOT_IMAGE_CACHE_VALID;
  cache->cached_image = (new KOT_Color_Value)->KOF_init();
  // The back pass has a single fill, so replacing that pass with its image lowers the count by
  // exactly one and adds one image.
  EXPECT_EQ(fills(), painted - 1) << "the frame is not filled again";
  EXPECT_EQ(context->images, 1u);
  // The cache is still valid here; the context's flag alone brings the count back to the full
  // number.
  context->draws_from_image_caches = 0;
  EXPECT_EQ(fills(), painted) << "a context that draws no cached images runs the pass";
}

// Shows that the font methods choose their target by the saved hit: first with the title picked,
// then with nothing picked.
TEST(SingleGraphEdit, AFontChangeGoesToTheSavedHitMemberOrToBothAxes) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0);
  ASSERT_NE(graph, nullptr);
  auto *edit = static_cast<HK_Single_Coordinate_Graph_Edit *>(graph->edit_part);
  KOT_Graphic_Master *title = template_of(graph)->get_HK_title_graphic();
  ASSERT_NE(title, nullptr);
  KOT_Font_Cover *cover = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover();
  ASSERT_NE(cover, nullptr);
  // The two sizes differ, so each check can tell which of the two changes reached a graphic.
  KOT_Font *big = cover->KOT_font_named_utf8_size("Helvetica", 20);
  KOT_Font *small = cover->KOT_font_named_utf8_size("Helvetica", 9);
  ASSERT_TRUE(big && small);
  auto label_font = [](KOT_Graphic_Master *g) { return static_cast<HK_Label_Source *>(g->source_part)->font; };
  auto formatter = [](KOT_Graphic_Master *axis) { return HK_axis_draw_of(axis)->get_HK_tick_label_formatter(); };
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  context->bounds_precheck = 0;
  // The hit has to be saved after the test, because the font methods look at the saved hit child
  // and not at the result of the last hit test. A pick that finds nothing clears the saved child.
  auto pick = [&](KOG_Point p) {
    context->HK_begin_hit_test_in_at(nullptr, p);
    edit->KOT_hit_test(context.get());
    edit->KOT_save_hit_results();
  };
  // The title picked: it alone takes the font, and answers for the graph.
  const KOT_Rectangle at = title->bounds_part->bounds.frame;
  pick(KOG_Point{(at.minimum.x + at.maximum.x) / 2, (at.minimum.y + at.maximum.y) / 2});
  // Asserted, because a missed title would send the font to both axes and make the checks below
  // misleading.
  ASSERT_EQ(edit->get_HK_saved_hit_child(), title);
  edit->HK_set_vertex_index_helper_font(big);
  EXPECT_EQ(label_font(title), big);
  EXPECT_NE(formatter(graph->x_axis)->get_HK_label_font(), big);
  EXPECT_NE(formatter(graph->y_axis)->get_HK_label_font(), big);
  EXPECT_EQ(edit->HK_vertex_index_helper_font(), big);
  // Nothing picked: both axes take the font, under either name.
  pick(KOG_Point{590, 790});
  ASSERT_EQ(edit->get_HK_saved_hit_child(), nullptr);
  edit->HK_set_label_font(small);
  EXPECT_EQ(formatter(graph->x_axis)->get_HK_label_font(), small);
  EXPECT_EQ(formatter(graph->y_axis)->get_HK_label_font(), small);
  // The title keeps the large font from the first pick, so the second change went to the axes and
  // nowhere else.
  EXPECT_EQ(label_font(title), big);
  // With nothing picked the getter answers with the axes' font, as with the title picked it
  // answered with the title's.
  EXPECT_EQ(edit->HK_vertex_index_helper_font(), small);
}

// A container that counts the resizes it is asked for.
class ZQT_Counting_Container : public HK_Graphic_Container {
 public:
  uint32_t calls = 0;
  // Reports success without resizing anything, so the count shows that the call arrived and the
  // layer itself stays as it was.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) override {
    ++calls;
    return 1;
  }
};

// Swaps the containers of two layers for counters and resizes the graph's container while the
// graph's own frame is held still.
TEST(SingleGraphContainer, AResizeThatKeepsTheFrameStillReachesTheLayers) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  // Plain pointers to the counters, which belong to their layers. Entry 0 is the foreground layer
  // and entry 1 the background layer, following the loop below.
  std::vector<ZQT_Counting_Container *> counters;
  for (KOT_Graphic_Master *layer : {graph->foreground_layer, graph->background_layer}) {
    auto *counter = static_cast<ZQT_Counting_Container *>((new ZQT_Counting_Container)->KOT_init_with_master(layer));
    KOT_Graphic_Container *old = layer->container_part;
    layer->container_part = counter;
    // The mark says that the layer owns its container. The old one is released on the same
    // condition, so a container the layer did not own is left alone.
    counter->is_owned = 1;
    if (old && old->is_owned) old->KOF_release();
    counters.push_back(counter);
  }
  // With no resize flags the graph does not follow its container. Without this the frame would be
  // free to change and the test would not cover the case it is named for.
  graph->container_part->set_KOT_auto_resize_flags(0);
  auto *container = static_cast<HK_Single_Coordinate_Graph_Container *>(graph->container_part);
  const KOT_Rectangle before = graph->bounds_part->bounds.reference;
  // The container doubles from 600 by 800 to 1200 by 1600. The call must return 1 and reach each
  // layer once, even though the graph's reference rectangle stays the same.
  EXPECT_EQ(container->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {600, 800}},
                                                                                {{0, 0}, {1200, 1600}}),
            1);
  EXPECT_EQ(graph->bounds_part->bounds.reference.maximum.x, before.maximum.x);
  EXPECT_EQ(counters[0]->calls, 1u);
  EXPECT_EQ(counters[1]->calls, 1u);
  container->set_HK_resizes_background_layer(0);
  container->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {600, 800}}, {{0, 0}, {1200, 1600}});
  // The count staying at 1 means that the second resize did not reach the background layer.
  EXPECT_EQ(counters[1]->calls, 1u) << "the background layer's flag is off";
}

// Saves a graph with its members unlocked and editable, reads it back, and checks the repaired
// flags and each link that decoding has to restore.
TEST(SingleGraphArchive, DecodingKeepsLinksAndUpgradesOlderDocuments) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(1);
  ASSERT_NE(graph, nullptr);
  // As an older document left them: axes, titles and grids editable.
  for (KOT_Graphic_Master *g : {graph->x_axis, graph->y_axis, graph->x_grid, graph->y_grid,
                                HK_axis_draw_of(graph->x_axis)->get_HK_axis_title_graphic()}) {
    if (!g->edit_part) continue;
    g->edit_part->set_KOT_is_locked(0);
    // Both flags are changed here. The next test changes the lock alone, and there decoding leaves
    // it as saved, so the editable geometry is what makes the difference between the two.
    g->edit_part->set_KOT_is_geometry_editable(1);
  }
  ZQ_Ref<KOF_String> saved = encode_graph(graph);
  ZQ_Ref<ZQ_Root> decoded(decode_graph(saved.get()));
  auto *copy = dynamic_cast<HK_Single_Coordinate_Graph *>(decoded.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->x_axis, nullptr);
  EXPECT_EQ(class_of(copy->x_axis), "HK_X_Log_Axis");
  EXPECT_EQ(copy->x_axis->owner_graphic, copy->background_layer);
  // The links must lead to the copy's own graph and grids. The original is still alive in the
  // scene, so a link back to it would not show up as a crash.
  EXPECT_EQ(scaler_of(copy->x_axis)->get_HK_autoscaled_graph(), copy);
  EXPECT_EQ(scaler_of(copy->x_axis)->get_HK_autoscaled_grid(), copy->x_grid);
  EXPECT_EQ(scaler_of(copy->y_axis)->get_HK_autoscaled_grid(), copy->y_grid);
  for (KOT_Graphic_Master *g : {copy->x_axis, copy->y_axis, copy->x_grid, copy->y_grid,
                                HK_axis_draw_of(copy->y_axis)->get_HK_axis_title_graphic()}) {
    ASSERT_NE(g->edit_part, nullptr);
    EXPECT_EQ(g->edit_part->get_KOT_is_locked(), 1) << class_of(g);
    EXPECT_EQ(g->edit_part->get_KOT_is_geometry_editable(), 0) << class_of(g);
  }
  // The data layers were read with the data coordinate from the attachment.
  HK_Coordinate_Mapping *mapping = data_coordinate_of(copy);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(class_of(mapping), "HK_X_Log_Mapping");
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(copy->data_foreground_layer->draw_part)->coordinate_mapping, mapping);
  EXPECT_EQ(static_cast<HK_Layer_Edit *>(copy->data_background_layer->edit_part)->get_HK_enclosing_graph(), copy);
  EXPECT_EQ(static_cast<HK_Graph_Edit *>(copy->edit_part)->get_HK_unit_scale()->get_HK_readout_mapping(), mapping);
  EXPECT_EQ(copy->graph_template->get_HK_autoscaled_graph(), copy);
  // The dynamic cast also checks the class of the decoded magnifier, which then has to refer to
  // the copy and not to the saved graph.
  auto *magnifier = dynamic_cast<HK_Single_Coordinate_Graph_Magnifier *>(
      static_cast<HK_Graph_Edit *>(copy->edit_part)->get_HK_graph_magnifier());
  ASSERT_NE(magnifier, nullptr);
  EXPECT_EQ(magnifier->get_HK_graph(), copy);
}

// The counterpart of the upgrade above: locks changed by the user must survive saving and reading.
TEST(SingleGraphArchive, ACurrentDocumentKeepsTheLocksItWasSavedWith) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0);
  ASSERT_NE(graph, nullptr);
  // Unlocked by hand after assembly; the geometry stays not editable.
  for (KOT_Graphic_Master *g : {graph->x_axis, graph->y_grid}) g->edit_part->set_KOT_is_locked(0);
  ZQ_Ref<KOF_String> saved = encode_graph(graph);
  ZQ_Ref<ZQ_Root> decoded(decode_graph(saved.get()));
  auto *copy = dynamic_cast<HK_Single_Coordinate_Graph *>(decoded.get());
  ASSERT_NE(copy, nullptr);
  struct Case {
    KOT_Graphic_Master *member;
    uint8_t locked;
  } cases[] = {{copy->x_axis, 0}, {copy->y_grid, 0}, {copy->y_axis, 1}, {copy->x_grid, 1}};
  for (const Case &c : cases) {
    ASSERT_NE(c.member, nullptr);
    ASSERT_NE(c.member->edit_part, nullptr);
    EXPECT_EQ(c.member->edit_part->get_KOT_is_locked(), c.locked) << class_of(c.member);
    EXPECT_EQ(c.member->edit_part->get_KOT_is_geometry_editable(), 0) << class_of(c.member);
  }
}

// An attachment is given a layer of a finished graph and must pick up from it the mapping, the
// graph, the readout and the subcoordinates.
TEST(GraphAttachment, TakesTheOwnerLayersContextAsACopyAndIsNeverArchived) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  ZQ_Ref<HK_Graph_Attachment> attachment(static_cast<HK_Graph_Attachment *>((new HK_Graph_Attachment)->KOF_init()));
  attachment->KOT_set_graphic_owner(graph, layer);
  EXPECT_EQ(attachment->get_HK_coordinate_mapping(), data_coordinate_of(graph));
  EXPECT_EQ(attachment->get_HK_enclosing_graph(), graph);
  EXPECT_EQ(attachment->get_HK_unit_scale(), static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_unit_scale());
  // Asserted as 1 before the layer's own list grows, so that the same count afterwards shows that
  // the attachment's list is separate.
  ASSERT_EQ(attachment->get_HK_subcoordinates()->length, 1u);
  static_cast<HK_Layer_Draw *>(layer->draw_part)->HK_add_subcoordinate(s.page.get());
  EXPECT_EQ(attachment->get_HK_subcoordinates()->length, 1u) << "a copy, not the layer's list";
  // The archive bytes are not used; the report printed during the attempt is what shows that the
  // attachment has no archived form.
  const std::string said = stderr_of([&] { encode_graph(attachment.get()); });
  EXPECT_NE(said.find("need to implement."), std::string::npos) << said;
}

// Zooms in, zooms out and then tries two bad factors, checking after each step the range passed to
// the autoscalers and the history.
TEST(SingleGraphMagnifier, FactorsZoomAroundTheHomeCentreAndBadFactorsAreRefused) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  auto *magnifier = dynamic_cast<HK_Single_Coordinate_Graph_Magnifier *>(
      static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_graph_magnifier());
  ASSERT_NE(magnifier, nullptr);
  EXPECT_EQ(magnifier->get_HK_graph(), graph);
  EXPECT_EQ(magnifier->get_HK_magnification_kind(), 2u);
  EXPECT_EQ(static_cast<HK_Layer_Edit *>(graph->data_foreground_layer->edit_part)->get_HK_graph_magnifier(), magnifier);
  template_of(graph)->HK_set_axis_rect_increments({{0, 0}, {10, 10}}, {1, 1});
  // Takes the range just set, 0 to 10 on both axes, as the home range, and starts the history with
  // one entry for factor 1.
  magnifier->HK_reset_magnification();
  const struct {
    // Factor 2 halves the span of 10 to 5 about the centre 5, giving 2.5 to 7.5. Factor 0.5
    // doubles it to 20, giving -5 to 15. The second is taken from the home range; from the zoomed
    // range it would give 0 to 10.
    double factor, low, high;
  } zooms[] = {{2, 2.5, 7.5}, {0.5, -5, 15}};
  for (const auto &z : zooms) {
    magnifier->HK_set_magnification_recording(z.factor, 1);
    for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
      EXPECT_DOUBLE_EQ(scaler_of(axis)->get_HK_data_minimum(), z.low) << z.factor;
      EXPECT_DOUBLE_EQ(scaler_of(axis)->get_HK_data_maximum(), z.high) << z.factor;
    }
  }
  EXPECT_EQ(magnifier->get_HK_magnification_history()->length, 3u) << "1.0 and the two recorded";
  // Kept from the last good zoom, to show that a refused factor does not move the axis either.
  const double x_max = HK_axis_source_of(graph->x_axis)->get_HK_axis_maximum();
  for (double bad : {0.0, -2.0}) {
    const std::string said = stderr_of([&] { magnifier->HK_set_magnification_recording(bad, 1); });
    EXPECT_NE(said.find("Check that magnification > 0 at the UI controller level."), std::string::npos) << said;
  }
  // 0.5 is the last factor that was accepted; zero and negative values leave the factor, the
  // history and the axes untouched.
  EXPECT_EQ(magnifier->get_HK_magnification_factor(), 0.5);
  EXPECT_EQ(magnifier->get_HK_magnification_history()->length, 3u);
  EXPECT_EQ(HK_axis_source_of(graph->x_axis)->get_HK_axis_maximum(), x_max);
}

// The same zoom on a graph with a logarithmic X axis and a linear Y axis, so one call has to use a
// different measure of the centre for each.
TEST(SingleGraphMagnifier, OnALogAxisTheZoomIsSymmetricInDecades) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(1, 0);
  ASSERT_NE(graph, nullptr);
  auto *magnifier = static_cast<HK_Single_Coordinate_Graph_Magnifier *>(
      static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_graph_magnifier());
  template_of(graph)->HK_set_axis_rect_increments({{1, 0}, {10000, 10}}, {1, 1});
  magnifier->HK_reset_magnification();
  // The second argument is 0 here, so the zoom is applied without being added to the history,
  // which keeps the single entry from the reset.
  magnifier->HK_set_magnification_recording(2, 0);
  // Four decades halved about 10^2: 10^1 to 10^3.
  EXPECT_NEAR(scaler_of(graph->x_axis)->get_HK_data_minimum(), 10, 1e-9);
  EXPECT_NEAR(scaler_of(graph->x_axis)->get_HK_data_maximum(), 1000, 1e-6);
  // The linear axis halves its span as usual, from 0 to 10 down to 2.5 to 7.5.
  EXPECT_DOUBLE_EQ(scaler_of(graph->y_axis)->get_HK_data_minimum(), 2.5);
  EXPECT_EQ(magnifier->get_HK_magnification_history()->length, 1u) << "not recorded";
}

namespace single_coordinate_graph_test {

// An axis double: answers its arranger for its own identifier and counts
// how often an axis of its kind is destroyed.
class ZQT_Arranged_Axis : public KOT_Graphic_Master {
 public:
  // Shared by all instances, so a test has to set it to zero before it starts counting.
  static inline int destroyed = 0;
  KOT_Arranger *arranger = nullptr;
  uint64_t identifier = 0;
  // Returns a borrowed arranger for this axis's own identifier and null for others, so that the
  // search goes on to the next axis.
  KOT_Arranger *KOT_arranger_with_identifier(uint64_t id) override { return id == identifier ? arranger : nullptr; }

 protected:
  ~ZQT_Arranged_Axis() override { ++destroyed; }
};

}  // namespace single_coordinate_graph_test

TEST(MultipleGraph, ArrangersAreAskedXAxesFirstAndEachAxisIsReleasedOnce) {
  Single_Graph_Scene s;
  // Declared outside the inner block, so the arranger outlives the axes that hold a plain pointer
  // to it.
  ZQ_Ref<KOT_Arranger> arranger((new KOT_Arranger)->KOF_init());
  ZQT_Arranged_Axis::destroyed = 0;
  {
    ZQ_Ref<KOT_Graphic_Master> made(HK_Multiple_Coordinate_Graph::HK_class_information()->HK_new_graphic_with_parent(s.root.get()));
    auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(made.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->get_HK_x_axes()->get_KOF_ownership_mode(), 0u);
    for (uint32_t i = 0; i < 5; ++i) {
      auto *axis = static_cast<ZQT_Arranged_Axis *>((new ZQT_Arranged_Axis)->KOT_init_with_owner_graphic(nullptr));
      axis->identifier = 100 + i;
      axis->arranger = arranger.get();
      // Axes 0 and 1, with identifiers 100 and 101, go to the X list; 102 to 104 go to the Y list.
      // The test does not release them, so the reference each was made with is left to the graph.
      KOF_object_array_append(i < 2 ? graph->get_HK_x_axes() : graph->get_HK_y_axes(), axis);
    }
    // 104 is known only to the third Y axis.
    EXPECT_EQ(graph->KOT_arranger_with_identifier(104), arranger.get());
    // No axis knows 7, so all five are asked and the graph must answer null.
    EXPECT_EQ(graph->KOT_arranger_with_identifier(7), nullptr);
    EXPECT_EQ(ZQT_Arranged_Axis::destroyed, 0);
  }
  // Checked after the block has released the graph. Five axes were made, so a lower number means a
  // leak and a higher one a second destruction.
  EXPECT_EQ(ZQT_Arranged_Axis::destroyed, 5);
}

// Builds a multiple-coordinate graph with two grids, one Y axis and an empty X list, and checks
// that decoding handles the empty list and still repairs the rest.
TEST(MultipleGraph, DecodingWithoutXAxesLocksTheGridsAndYAxes) {
  Single_Graph_Scene s;
  // A single-coordinate graph lends its grids and its Y axis.
  HK_Single_Coordinate_Graph *single = s.assemble(0, 0);
  ASSERT_NE(single, nullptr);
  ZQ_Ref<KOT_Graphic_Master> made(HK_Multiple_Coordinate_Graph::HK_class_information()->HK_new_graphic_with_parent(s.root.get()));
  auto *graph = static_cast<HK_Multiple_Coordinate_Graph *>(made.get());
  graph->set_HK_background_layer(zqt_new_layer());
  for (KOT_Graphic_Master *g : {single->x_grid, single->y_grid, single->y_axis}) {
    // The lending graph still holds these three, so each gets a further reference for the second
    // graph before it is handed over; otherwise both would release the same one.
    g->KOF_retain();
    // Unlocked before saving, so a lock found after decoding was set by decoding and not carried
    // over from the assembler.
    g->edit_part->set_KOT_is_locked(0);
  }
  graph->set_HK_x_grid(single->x_grid);
  graph->set_HK_y_grid(single->y_grid);
  KOF_object_array_append(graph->get_HK_y_axes(), single->y_axis);
  ZQ_Ref<KOF_String> saved = encode_graph(graph);
  ZQ_Ref<ZQ_Root> decoded(decode_graph(saved.get()));
  auto *copy = dynamic_cast<HK_Multiple_Coordinate_Graph *>(decoded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get_HK_x_axes()->length, 0u);
  ASSERT_EQ(copy->get_HK_y_axes()->length, 1u);
  auto *axis = static_cast<KOT_Graphic_Master *>(copy->get_HK_y_axes()->elements[0]);
  EXPECT_EQ(class_of(axis), "HK_Y_Axis");
  // While borrowed, the axis's scaler belonged to the single-coordinate graph. After decoding it
  // has to refer to the new owner and to the grid of that owner.
  EXPECT_EQ(scaler_of(axis)->get_HK_autoscaled_graph(), copy);
  EXPECT_EQ(scaler_of(axis)->get_HK_autoscaled_grid(), copy->y_grid);
  for (KOT_Graphic_Master *g : {copy->x_grid, copy->y_grid, axis}) {
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->edit_part->get_KOT_is_locked(), 1) << class_of(g);
  }
}

// The public graph titles axes by index under the `_at_index` names and
// by selector; a template subclass that overrides the titling is reached
// through each of them.
TEST(MultipleGraph, AxisTitlesByIndexReachTheTemplateUnderEveryName) {
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Volts"));
  uint32_t index = 2;
  // Holds the address of each argument in the order of the selector's parts, as the call by
  // selector expects; the index passed this way is 2.
  void *args[] = {&title, &index};
  {
    // Without a graph the template has nothing to title, and says nothing.
    Console_Reports reports;
    ZQ_Ref<HK_Multiple_Coordinate_Graph_Template> plain((new HK_Multiple_Coordinate_Graph_Template)->KOF_init());
    plain->HK_set_y_axis_title_at_index(title.get(), 1);
    plain->KOF_perform_selector_with_arguments(ZQ_SEL("HK_set_x_axis_title:at_index:"), "v@I", args, nullptr);
    EXPECT_EQ(reports.count(), 0u);
  }
  Console_Reports reports;
  ZQ_Ref<ZQT_Multiple_Template> made(static_cast<ZQT_Multiple_Template *>((new ZQT_Multiple_Template)->KOF_init()));
  made->HK_set_y_axis_title_at_index(title.get(), 0);
  // This call takes its index from the argument array, so it shows up as "x2 Volts" between the
  // two direct calls.
  made->KOF_perform_selector_with_arguments(ZQ_SEL("HK_set_x_axis_title:at_index:"), "v@I", args, nullptr);
  made->HK_set_x_axis_title_at(title.get(), 1);
  // The comparison covers order as well as content: one entry for each of the three calls, so a
  // name that reached the template twice would fail too.
  EXPECT_EQ(made->titles, (std::vector<std::string>{"y0 Volts", "x2 Volts", "x1 Volts"}));
  EXPECT_EQ(reports.count(), 0u);
}

// Sets one colour for the whole graph and checks that it arrives at both axes, together with the
// options that change along with it.
TEST(SingleGraphGrid, GridColourReachesStrokesAndTurnsTheFirstAxisOptionOff) {
  Single_Graph_Scene s;
  HK_Single_Coordinate_Graph *graph = s.assemble(0, 0);
  ASSERT_NE(graph, nullptr);
  // The components differ from one another and are exact in binary, so the green value of 0.5
  // checked below cannot be mistaken for another channel or blurred by rounding.
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.25f, 0.5f, 0.75f, 1.0f));
  graph->HK_apply_grid_color(color.get());
  for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    ASSERT_NE(draw, nullptr);
    // The first option is switched off by the colour change while the second must still be on.
    EXPECT_EQ(draw->get_HK_axis_option_one(), 0u);
    EXPECT_EQ(draw->get_HK_axis_option_two(), 1u);
    ASSERT_NE(draw->attributes, nullptr);
    EXPECT_FLOAT_EQ(draw->attributes->stroke_color->get_KOT_green(), 0.5f);
  }
}

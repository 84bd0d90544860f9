// The multiple-coordinate graph: the assembler's two class sets and the
// tool variants, the data pull (shared x ranges, own y ranges, layouts
// whose indices break the rules), the template's Y axis placement, X kind
// change, Y axis removal and autoscaling, the edit part's focus kinds and
// hit order, the magnifier, and the archive (editor variant, mappings, the
// data layers reading their coordinates, the magnifier).
#include "engine/axes/hk_date_axes.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace multiple_coordinate_graph_test {

// A font pool with the interface fonts for the labels (unless the shared
// one has them), put back as it was at the end.
struct Multiple_Font_Scope {
  // Read before the constructor body can change the default cover. It is a plain pointer that this
  // scope does not own.
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  Multiple_Font_Scope() {
    // With usable fonts already there the facility stays empty, and the destructor merely sets the
    // same cover again.
    if (saved && saved->get_KOT_default_font()) return;
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    // The resources are prepared before the facility's cover becomes the default, so labels made
    // from then on find a font in it.
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  }
  // The body runs before the members are destroyed, so the default cover no longer points into the
  // facility when its reference is given up.
  ~Multiple_Font_Scope() { KOT_Font_Cover::set_KOT_default_cover(saved); }
};

// A root layer on a page of 600 by 800 points with edit parts.
struct Multiple_Graph_Scene {
  // The first member, so the mode is read before the fonts, the layer or the constructor body can
  // change it.
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  Multiple_Font_Scope fonts;
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<HK_Layer> root;
  // Owns the graphs that assemble() hands out as plain pointers. Declared last because the graphs
  // refer to the root layer, the view and the page, which must outlive them.
  std::vector<ZQ_Ref<KOT_Graphic_Master>> graphs;

  Multiple_Graph_Scene() {
    // Data and view rectangles are the same, so the page maps each point to itself and the tests
    // can compare view points with page points directly. The maps are updated after both
    // rectangles are set.
    page->HK_set_data_rect({{0, 0}, {600, 800}});
    page->HK_set_view_rect({{0, 0}, {600, 800}});
    page->HK_update_maps();
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    root.reset(zqt_new_layer());
    // A plain pointer to the view, which is declared before the root and therefore destroyed after
    // it.
    root->widget = view.get();
    auto *draw = static_cast<HK_Layer_Draw *>(root->draw_part);
    draw->coordinate_mapping = page.get();
    // The list is emptied first, so that the page mapping lands at index 0 and not behind whatever
    // the helper put there.
    draw->get_HK_subcoordinates()->KOF_truncate_to_length(0);
    draw->HK_add_subcoordinate(page.get());
    // The layer helper leaves its own run mode behind.
    KOT_set_run_mode(1);
  }
  ~Multiple_Graph_Scene() {
    // The graphs go while the root layer and the scene's run mode are still in place; the old mode
    // comes back after that.
    graphs.clear();
    KOT_set_run_mode(saved_mode);
  }
  // Returns a borrowed pointer that lives as long as the scene, or null when the assembler
  // refuses, which is why the tests assert on it first.
  HK_Multiple_Coordinate_Graph *assemble(uint32_t variant, uint8_t titled = 0) {
    ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(titled);
    KOT_Graphic_Master *made = assembler->HK_assemble_graph_variant_parent(variant, root.get());
    if (!made) return nullptr;
    graphs.emplace_back(made);
    // This box, 300 wide and 200 high, is the source of the view numbers in the tests: 100 and 400
    // are its x edges, 100 and 300 its y edges. The pull has to follow, since it lays the axes and
    // coordinates out for the new frame.
    made->source_part->HK_set_frame({{100, 100}, {400, 300}});
    made->draw_part->HK_pull_source_data();
    return static_cast<HK_Multiple_Coordinate_Graph *>(made);
  }
};

HK_Multiple_Coordinate_Graph_Template *template_of(HK_Multiple_Coordinate_Graph *graph) {
  // An unchecked downcast, like the one in draw_of. The assembler test checks the class name of
  // the template.
  return static_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->graph_template);
}
HK_Multiple_Coordinate_Graph_Draw *draw_of(HK_Multiple_Coordinate_Graph *graph) {
  return static_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part);
}
// Null has two meanings here: an index past the end, or an empty place inside the list. Tests that
// need to tell them apart check the length too.
KOT_Graphic_Master *axis_of(KOF_Object_Array *axes, uint32_t i) {
  return i < axes->length ? static_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}
// Gives "(nil)" for null, so a comparison with an expected class name fails with a readable
// message and does not crash.
std::string class_of(ZQ_Root *object) { return object ? object->get_KOF_class()->name : "(nil)"; }
// An axis with no title label and a label with no text both give the empty string.
std::string title_of(KOT_Graphic_Master *axis) {
  KOT_Graphic_Master *label = HK_axis_draw_of(axis)->get_HK_axis_title_graphic();
  KOF_Widestring *text = label ? static_cast<HK_Label_Source *>(label->source_part)->get_HK_text() : nullptr;
  return text ? text->KOF_utf8_value() : "";
}
ZQ_Class *class_named(const char *name) { return KOF_class_from_name(name); }
// Changes the axis source only. The coordinates take the new range at the graph's next
// HK_pull_source_data.
void set_range(KOT_Graphic_Master *axis, double low, double high) {
  HK_Axis_Source *source = HK_axis_source_of(axis);
  source->set_HK_axis_minimum(low);
  source->set_HK_axis_maximum(high);
}

// A function curve of ten points on coordinate `index` of the data
// foreground layer.
KOT_Graphic_Master *add_curve(HK_Multiple_Coordinate_Graph *graph, uint32_t index, double x0, double x1, double y0,
                              double y1) {
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
  // A new graphic takes its mapping from the layer's current coordinate, so the index is switched
  // just for the creation and then put back. Without that, later graphics in the layer would go to
  // this curve's coordinate.
  const uint32_t saved = layer_draw->current_subcoordinate_index;
  layer_draw->set_HK_current_subcoordinate_index(index);
  KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  layer_draw->set_HK_current_subcoordinate_index(saved);
  auto *source = static_cast<HK_Function_Source *>(curve->source_part);
  KOG_Point_Array *points = source->get_HK_points();
  // Any points the new function starts with are dropped, so the curve has exactly the ten set
  // below.
  points->count = 0;
  // Dividing by 9 and not 10 puts the last point on the far end: from 2 to 8 the x values run 2,
  // 2.67 and so on up to 8. The data range of the curve is therefore exactly the one passed in.
  for (int i = 0; i < 10; ++i) points->KOG_append_point(KOG_Point{x0 + (x1 - x0) * i / 9, y0 + (y1 - y0) * i / 9});
  // The source settles its geometry first, because the draw part then copies from it.
  curve->source_part->HK_update_geometry();
  curve->draw_part->HK_pull_source_data();
  // Enters the curve in the layer's graphic list, where the tests count it. The index object is
  // only needed for the call; the entry stays in the layer.
  ZQ_Ref<HK_Simple_Content_Index> index_of((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index_of->HK_register_graphic(curve);
  return curve;
}

// Writes an archive with the binary coder. decode() sets the same two options, and the two must
// stay in step for the bytes to read back.
ZQ_Ref<KOF_String> encode(ZQ_Root *graph) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  writer->KOT_encode_root_object(graph);
  // Takes a reference of its own, because the writer that holds the string is released when this
  // function returns.
  return ZQ_Ref<KOF_String>::retaining(writer->get_KOT_encoding());
}

// The caller takes over the returned object; the archive test puts it into a ZQ_Ref at once.
ZQ_Root *decode(KOF_String *bytes) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  return reader->KOT_decode_root_object_from_string(nullptr, bytes);
}

}  // namespace multiple_coordinate_graph_test

using namespace multiple_coordinate_graph_test;

TEST(MultipleGraphAssembler, StripChartIsADateGraphOfTwoCoordinatesAndSpectrumTheLinearOne) {
  Multiple_Graph_Scene s;
  // The four variants fall into two class sets. Strip chart and date expect the same date classes
  // and editor variant 1, spectrum and mixed the same linear classes and editor variant 0.
  const struct {
    uint32_t variant;
    const char *mapping, *x_axis, *x_grid;
    uint32_t editor_variant;
  } cases[] = {
      {HK_MULTIPLE_GRAPH_STRIP_CHART, "HK_Coordinate_Mapping_Variant", "HK_Date_Axis", "HK_Date_Grid", 1},
      {HK_MULTIPLE_GRAPH_DATE, "HK_Coordinate_Mapping_Variant", "HK_Date_Axis", "HK_Date_Grid", 1},
      {HK_MULTIPLE_GRAPH_SPECTRUM_CHART, "HK_Linear_Mapping", "HK_X_Axis", "HK_X_Grid", 0},
      {HK_MULTIPLE_GRAPH_MIXED, "HK_Linear_Mapping", "HK_X_Axis", "HK_X_Grid", 0},
  };
  for (const auto &c : cases) {
    HK_Multiple_Coordinate_Graph *graph = s.assemble(c.variant);
    ASSERT_NE(graph, nullptr) << c.variant;
    HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
    ASSERT_EQ(draw->HK_coordinate_count(), 2u);
    EXPECT_EQ(class_of(draw->HK_coordinate_at(0)), c.mapping);
    EXPECT_EQ(class_of(draw->HK_coordinate_at(1)), c.mapping);
    // Both coordinates name X axis 0, while the second names Y axis 1. That is how one X axis
    // serves two Y axes.
    EXPECT_EQ(draw->x_axis_indices->elements[1], 0u);
    EXPECT_EQ(draw->y_axis_indices->elements[1], 1u);
    ASSERT_EQ(graph->x_axes->length, 1u);
    ASSERT_EQ(graph->y_axes->length, 2u);
    EXPECT_EQ(class_of(axis_of(graph->x_axes, 0)), c.x_axis);
    EXPECT_EQ(class_of(graph->x_grid), c.x_grid);
    EXPECT_EQ(class_of(axis_of(graph->y_axes, 1)), "HK_Y_Axis");
    EXPECT_EQ(title_of(axis_of(graph->x_axes, 0)), "X Axis One");
    EXPECT_EQ(title_of(axis_of(graph->y_axes, 0)), "Y Axis One");
    EXPECT_EQ(title_of(axis_of(graph->y_axes, 1)), "Y Axis Two");
    // The second Y axis sits on the far edge of the plot, so the two do not cover each other.
    EXPECT_EQ(HK_axis_draw_of(axis_of(graph->y_axes, 1))->get_HK_axis_placement(), HK_AXIS_AT_MAXIMUM_EDGE);
    EXPECT_EQ(HK_axis_draw_of(axis_of(graph->y_axes, 0))->get_HK_draws_axis_line(), 0);
    EXPECT_EQ(graph->edit_part->get_KOT_editor_variant(), c.editor_variant);
    EXPECT_EQ(class_of(graph->graph_template), "HK_Multiple_Coordinate_Graph_Template");
    // The cast is checked: a magnifier of another class gives null and stops the test at the
    // assertion.
    auto *magnifier = dynamic_cast<HK_Multiple_Coordinate_Graph_Magnifier *>(
        static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_graph_magnifier());
    ASSERT_NE(magnifier, nullptr);
    EXPECT_EQ(magnifier->get_HK_magnification_kind(), 2u);
    EXPECT_EQ(magnifier->get_HK_graph(), graph);
    // The data layers draw through a copy of the coordinate list, the
    // first coordinate as their mapping; the outer ones through the page.
    auto *data_draw = static_cast<HK_Layer_Draw *>(graph->data_foreground_layer->draw_part);
    ASSERT_EQ(data_draw->subcoordinates->length, 2u);
    // The list is separate but its elements are the same objects. Code that replaces a coordinate
    // in the graph therefore has to replace it in the data layers' lists as well.
    EXPECT_NE(data_draw->subcoordinates, draw->subcoordinates);
    EXPECT_EQ(data_draw->subcoordinates->elements[1], draw->HK_coordinate_at(1));
    EXPECT_EQ(data_draw->coordinate_mapping, draw->HK_coordinate_at(0));
    EXPECT_EQ(static_cast<HK_Graphic_Draw *>(graph->background_layer->draw_part)->coordinate_mapping, s.page.get());
    EXPECT_EQ(draw->HK_coordinate_at(1)->get_HK_device_mapping(), s.page.get());
  }
}

TEST(MultipleGraphAssembler, AMissingClassOrABadLayoutAssemblesNothingAndReports) {
  Multiple_Graph_Scene s;
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  // With two coordinates the valid axis indices are 0 and 1, so the 2 in the last list is the
  // first value out of range.
  ZQ_Ref<KOF_Unsigned_Array> xs(codes_of({0, 0})), ys(codes_of({0, 1})), far(codes_of({0, 2}));
  // Just the mapping class, the Y indices and the count vary. The other arguments form a valid
  // linear set, so a refusal can only come from one of these three.
  auto assemble = [&](ZQ_Class *mapping, KOF_Unsigned_Array *y_indices, uint32_t count) {
    return assembler->HK_assemble_graph_mapping_x_axis_x_formatter_x_autoscaler_y_axis_y_formatter_y_autoscaler_x_grid_y_grid_x_indices_y_indices_count_variant(
        s.root.get(), mapping, class_named("HK_X_Axis"), class_named("HK_Number_Tick_Label_Formatter"),
        class_named("HK_Linear_Axis_Autoscaler"), class_named("HK_Y_Axis"), class_named("HK_Number_Tick_Label_Formatter"),
        class_named("HK_Linear_Axis_Autoscaler"), class_named("HK_X_Grid"), class_named("HK_Y_Grid"), xs.get(),
        y_indices, count, 0);
  };
  // A layer without a graphic list counts as holding no graphics, here and in the comparison at
  // the end.
  const uint32_t before = s.root->graphic_list ? s.root->graphic_list->get_HK_graphic_count() : 0;
  // The refused cases in order: no mapping class, a class that is an axis and not a mapping, a Y
  // index of 2 with two coordinates, a count of 3 with lists of two entries, and a count of 0.
  const struct {
    ZQ_Class *mapping;
    KOF_Unsigned_Array *y_indices;
    uint32_t count;
  } refused[] = {{nullptr, ys.get(), 2},
                 {class_named("HK_X_Axis"), ys.get(), 2},
                 {class_named("HK_Linear_Mapping"), far.get(), 2},
                 {class_named("HK_Linear_Mapping"), ys.get(), 3},
                 {class_named("HK_Linear_Mapping"), ys.get(), 0}};
  for (const auto &r : refused) {
    // Made anew for each case, so a count of 1 means one report per refusal and not a running
    // total.
    Console_Reports reports;
    EXPECT_EQ(assemble(r.mapping, r.y_indices, r.count), nullptr);
    EXPECT_EQ(reports.count(), 1u);
  }
  // A refusal must leave nothing half built in the parent layer.
  EXPECT_EQ(s.root->graphic_list ? s.root->graphic_list->get_HK_graphic_count() : 0, before);
}

TEST(MultipleGraphDraw, AfterAPullBothCoordinatesShareTheXRangeAndKeepTheirOwnY) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_SPECTRUM_CHART);
  ASSERT_NE(graph, nullptr);
  set_range(axis_of(graph->x_axes, 0), 0, 10);
  set_range(axis_of(graph->y_axes, 0), 0, 1);
  set_range(axis_of(graph->y_axes, 1), -50, 50);
  // The ranges set above reach the two coordinates only through this pull.
  graph->draw_part->HK_pull_source_data();
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
  // X runs from 0 to 10 over 100 to 400, so 5 lands on 250 for both coordinates. In y the same
  // view height of 200 is 0.5 on the first, which runs from 0 to 1, and 0 on the second, which
  // runs from -50 to 50.
  const struct {
    uint32_t coordinate;
    KOG_Point data, view;
  } cases[] = {{0, {0, 0}, {100, 100}},   {0, {10, 1}, {400, 300}}, {0, {5, 0.5}, {250, 200}},
               {1, {0, -50}, {100, 100}}, {1, {10, 50}, {400, 300}}, {1, {5, 0}, {250, 200}}};
  for (const auto &c : cases) {
    // A copy, because HK_point_to_view changes the point in place and the table is const.
    KOG_Point p = c.data;
    draw->HK_coordinate_at(c.coordinate)->HK_point_to_view(&p);
    EXPECT_NEAR(p.x, c.view.x, 1e-9) << c.coordinate;
    EXPECT_NEAR(p.y, c.view.y, 1e-9) << c.coordinate;
  }
  // The outline is the graph box on the page.
  EXPECT_FLOAT_EQ(draw->outline_points->elements[2].x, 400);
  EXPECT_FLOAT_EQ(draw->outline_points->elements[2].y, 300);
  // The axes widen the graph's graphic rectangle beyond the frame.
  EXPECT_LT(graph->bounds_part->bounds.graphic.minimum.x, 100);
  // The frame stays as set; only the graphic rectangle grows with the axes.
  EXPECT_EQ(graph->bounds_part->bounds.frame.minimum.x, 100);
}

TEST(MultipleGraphDraw, AHandMadeIndexBeyondTheCountsIsSkippedWithOneReport) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
  // Gives the second coordinate something to draw, so the draw below also meets a graphic whose
  // coordinate cannot be used.
  add_curve(graph, 1, 0, 5, 0, 1);
  // Each pair is the X and the Y axis index of coordinate 1. The first breaks the Y rule, the
  // second the X rule, and the third uses 2, the first Y index past the two axes.
  const uint32_t cases[][2] = {{0, 7}, {9, 1}, {0, 2}};
  for (const auto &indices : cases) {
    // Written straight into the index lists, which bypasses the template's own checks.
    draw->x_axis_indices->elements[1] = indices[0];
    draw->y_axis_indices->elements[1] = indices[1];
    EXPECT_EQ(draw->HK_coordinate_is_usable(1), 0);
    Pixel_Context pixels(600, 800);
    pixels.c->culling = 0;
    const std::string said = stderr_of([&] {
      draw->HK_pull_source_data();
      draw->HK_draw_in_context(pixels.c.get());
    });
    // The text is compared whole, over a pull and a draw together. So the pull reports once for
    // the coordinate and the draw adds nothing.
    EXPECT_EQ(said,
              "Need to fix algorithm in selector: HK_pull_source_data for object of class: "
              "HK_Multiple_Coordinate_Graph_Draw. 1 coordinate(s) name an X or Y axis index at or beyond the axis or "
              "coordinate count; they were skipped.\n")
        << indices[0] << " " << indices[1];
  }
  // More Y axes than coordinates: the extra one is laid out all the same.
  draw->x_axis_indices->elements[1] = 0;
  draw->y_axis_indices->elements[1] = 1;
  // Shortens the list in place without releasing the second coordinate. Two Y axes now face one
  // coordinate.
  draw->subcoordinates->length = 1;
  Console_Reports reports;
  draw->HK_pull_source_data();
  EXPECT_EQ(reports.count(), 0u);
  // Put back so that the list covers its second element again before the graph is torn down.
  draw->subcoordinates->length = 2;
}

TEST(MultipleGraphTemplate, YAxesArePlacedByIndexAndAnIndexPastTheLastIsRefused) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  HK_Multiple_Coordinate_Graph_Template *t = template_of(graph);
  // Sets a linear Y axis with no grid. The last argument goes with the class set: these tests pass
  // 1 for linear, 2 for logarithmic and 3 for date axes.
  auto set_y = [&](uint32_t index) {
    t->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        index, class_named("HK_Y_Axis"), nullptr, class_named("HK_Number_Tick_Label_Formatter"),
        class_named("HK_Linear_Axis_Autoscaler"), 1);
  };
  // The same class at an index that has one: nothing changes.
  KOT_Graphic_Master *first = axis_of(graph->y_axes, 1);
  set_y(1);
  // Compares the pointer, so an axis that was remade with the same class would fail here.
  EXPECT_EQ(axis_of(graph->y_axes, 1), first);
  // Odd indices go to the far edge with a positive offset, even ones to the near edge with a
  // negative one, 60 further out for each pair: 5 / 2 is 2 and gives 120, 15 / 2 is 7 and gives
  // 420. Titles count from one, so index 5 is "Y Axis Six". Index 4 comes after 5 on purpose, to
  // fill a place left empty when the list grew.
  const struct {
    uint32_t index;
    uint32_t placement;
    float offset;
    const char *title;
  } cases[] = {{5, HK_AXIS_AT_MAXIMUM_EDGE, 120, "Y Axis Six"},
               {4, HK_AXIS_AT_MINIMUM_EDGE, -120, "Y Axis Five"},
               {15, HK_AXIS_AT_MAXIMUM_EDGE, 420, "Y Axis Sixteen"}};
  for (const auto &c : cases) {
    set_y(c.index);
    KOT_Graphic_Master *axis = axis_of(graph->y_axes, c.index);
    ASSERT_NE(axis, nullptr) << c.index;
    EXPECT_EQ(HK_axis_draw_of(axis)->get_HK_axis_placement(), c.placement) << c.index;
    EXPECT_FLOAT_EQ(HK_axis_draw_of(axis)->get_HK_axis_offset(), c.offset) << c.index;
    EXPECT_EQ(title_of(axis), c.title) << c.index;
    HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
    // A new coordinate shares X axis 0 and names the Y axis at its own index.
    EXPECT_EQ(draw->x_axis_indices->elements[c.index], 0u);
    EXPECT_EQ(draw->y_axis_indices->elements[c.index], c.index);
    EXPECT_EQ(class_of(draw->HK_coordinate_at(c.index)), "HK_Linear_Mapping");
  }
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
  // The four lists run in parallel, and their length is the highest index plus one. Only the
  // places 0, 1, 4, 5 and 15 are filled, so any loop over them must expect null.
  for (uint32_t length : {graph->y_axes->length, draw->subcoordinates->length, draw->x_axis_indices->length,
                          draw->y_axis_indices->length})
    EXPECT_EQ(length, 16u);
  EXPECT_EQ(axis_of(graph->y_axes, 3), nullptr) << "an empty place";
  {
    // A seventeenth coordinate is refused.
    Console_Reports reports;
    // Index 15 is the last one allowed, so 16 is the first to be refused. The refusal gives one
    // report and leaves the lists at 16.
    set_y(16);
    EXPECT_EQ(reports.count(), 1u);
  }
  EXPECT_EQ(graph->y_axes->length, 16u);
  EXPECT_EQ(draw->subcoordinates->length, 16u);
  // The data layers hold the same coordinates; a pull with empty places
  // reports nothing.
  EXPECT_EQ(static_cast<HK_Layer_Draw *>(graph->data_background_layer->draw_part)->subcoordinates->length, 16u);
  Console_Reports reports;
  graph->draw_part->HK_pull_source_data();
  EXPECT_EQ(reports.count(), 0u);
}

TEST(MultipleGraphTemplate, SwitchingTheXKindRemakesEveryCoordinateAndMovesItsGraphics) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  HK_Multiple_Coordinate_Graph_Template *t = template_of(graph);
  // Replacing the class at an index that is in use remakes the coordinate too: linear X with
  // logarithmic Y gives HK_Y_Log_Mapping. The axis keeps its title.
  t->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      1, class_named("HK_Y_Log_Axis"), nullptr, class_named("HK_Log_Tick_Label_Formatter"),
      class_named("HK_Log_Axis_Autoscaler"), 2);
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
  EXPECT_EQ(class_of(draw->HK_coordinate_at(1)), "HK_Y_Log_Mapping");
  EXPECT_EQ(title_of(axis_of(graph->y_axes, 1)), "Y Axis Two");
  KOT_Graphic_Master *on_zero = add_curve(graph, 0, 0, 5, 0, 1);
  // The y values start at 1 and not 0, because a logarithmic axis has no place for zero.
  KOT_Graphic_Master *on_one = add_curve(graph, 1, 0, 5, 1, 10);
  // The mapping class follows from the X and Y kinds together, so changing X remakes both
  // coordinates. Date with linear Y gives HK_Coordinate_Mapping_Variant, date with logarithmic Y
  // gives HK_Date_Y_Log_Mapping.
  t->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      class_named("HK_Date_Axis"), class_named("HK_Date_Grid"), class_named("HK_Date_Tick_Label_Formatter"),
      class_named("HK_Date_Axis_Autoscaler"), 3);
  EXPECT_EQ(class_of(draw->HK_coordinate_at(0)), "HK_Coordinate_Mapping_Variant");
  EXPECT_EQ(class_of(draw->HK_coordinate_at(1)), "HK_Date_Y_Log_Mapping");
  EXPECT_EQ(class_of(axis_of(graph->x_axes, 0)), "HK_Date_Axis");
  EXPECT_EQ(title_of(axis_of(graph->x_axes, 0)), "X Axis One");
  EXPECT_EQ(class_of(graph->x_grid), "HK_Date_Grid");
  // A graphic holds a pointer to its mapping, so each curve has to be moved to the new coordinate
  // at the same index as its old one.
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(on_zero->draw_part)->coordinate_mapping, draw->HK_coordinate_at(0));
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(on_one->draw_part)->coordinate_mapping, draw->HK_coordinate_at(1));
  EXPECT_EQ(static_cast<HK_Layer_Draw *>(graph->data_foreground_layer->draw_part)->subcoordinates->elements[1],
            draw->HK_coordinate_at(1));
  // Nothing keeps reading through the coordinates that went: the read-out,
  // the data layers and the X grid's links are the new ones.
  EXPECT_EQ(static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_unit_scale()->get_HK_readout_mapping(),
            draw->HK_coordinate_at(0));
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(graph->data_background_layer->draw_part)->coordinate_mapping,
            draw->HK_coordinate_at(0));
  // The autoscaler keeps a link to the grid, and that link too must lead to the grid made by the
  // switch.
  EXPECT_EQ(HK_axis_draw_of(axis_of(graph->x_axes, 0))->get_HK_axis_autoscaler()->get_HK_autoscaled_grid(), graph->x_grid);
  // The same class again changes nothing.
  KOT_Graphic_Master *x_axis = axis_of(graph->x_axes, 0);
  // The null grid class does not remove the grid's axis or remake it: with the X axis class
  // unchanged, the axis stays the same object.
  t->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      class_named("HK_Date_Axis"), nullptr, class_named("HK_Date_Tick_Label_Formatter"),
      class_named("HK_Date_Axis_Autoscaler"), 3);
  EXPECT_EQ(axis_of(graph->x_axes, 0), x_axis);
}

TEST(MultipleGraphTemplate, RemovingAYAxisDeletesItsGraphicsAndAutoscaleOffAnswersNo) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  HK_Multiple_Coordinate_Graph_Template *t = template_of(graph);
  // The two curves overlap in x, 0 to 5 and 2 to 8, but have separate y ranges. A mix-up between
  // shared x and own y would show in the numbers below.
  add_curve(graph, 0, 0, 5, 0, 1);
  add_curve(graph, 1, 2, 8, -40, 40);
  HK_Graphic_List *list = HK_graphic_list_of(graph->data_foreground_layer);
  ASSERT_EQ(list->get_HK_graphic_count(), 2u);
  // Every autoscaler off: nothing changes.
  for (KOF_Object_Array *axes : {graph->x_axes, graph->y_axes})
    for (uint32_t i = 0; i < axes->length; ++i)
      HK_axis_draw_of(axis_of(axes, i))->get_HK_axis_autoscaler()->set_HK_autoscale_mode(0);
  // Read after the autoscalers are switched off, to compare with the value after the call.
  const double x_max = HK_axis_source_of(axis_of(graph->x_axes, 0))->get_HK_axis_maximum();
  EXPECT_EQ(t->HK_autoscale(), 0);
  EXPECT_EQ(HK_axis_source_of(axis_of(graph->x_axes, 0))->get_HK_axis_maximum(), x_max);
  // The data ranges per coordinate: x over both, y each its own.
  t->HK_set_autoscaler_data_ranges();
  HK_Axis_Autoscaler *x = HK_axis_draw_of(axis_of(graph->x_axes, 0))->get_HK_axis_autoscaler();
  HK_Axis_Autoscaler *y1 = HK_axis_draw_of(axis_of(graph->y_axes, 1))->get_HK_axis_autoscaler();
  // The x range joins both curves: the minimum of 0 comes from the first, the maximum of 8 from
  // the second.
  EXPECT_NEAR(x->get_HK_data_minimum(), 0, 1e-9);
  EXPECT_NEAR(x->get_HK_data_maximum(), 8, 1e-9);
  EXPECT_NEAR(y1->get_HK_data_minimum(), -40, 1e-9);
  EXPECT_NEAR(y1->get_HK_data_maximum(), 40, 1e-9);
  // Removing Y axis 1 deletes the curve drawn through its coordinate.
  t->HK_remove_y_axis_at(1);
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(graph);
  EXPECT_EQ(list->get_HK_graphic_count(), 1u);
  EXPECT_EQ(graph->y_axes->length, 2u);
  EXPECT_EQ(axis_of(graph->y_axes, 1), nullptr);
  EXPECT_EQ(draw->subcoordinates->length, 2u);
  EXPECT_EQ(draw->HK_coordinate_at(1), nullptr);
  EXPECT_EQ(draw->y_axis_indices->elements[1], 0u);
  // Removing an empty place and removing an index far past the end are both accepted. The pull
  // that follows still has nothing to report.
  t->HK_remove_y_axis_at(1);
  t->HK_remove_y_axis_at(40);
  Console_Reports reports;
  graph->draw_part->HK_pull_source_data();
  EXPECT_EQ(reports.count(), 0u);
}

TEST(MultipleGraphEdit, FocusKindsFollowTheFocusedLayersCoordinate) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  // A third Y axis brings a third coordinate, so the focused coordinate can be neither the first
  // nor the last one assembled.
  template_of(graph)->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      2, class_named("HK_Y_Axis"), nullptr, class_named("HK_Number_Tick_Label_Formatter"),
      class_named("HK_Linear_Axis_Autoscaler"), 1);
  auto *edit = static_cast<HK_Multiple_Coordinate_Graph_Edit *>(graph->edit_part);
  auto focus_of = [](KOT_Graphic_Master *axis) { return static_cast<HK_Axis_Edit *>(axis->edit_part)->get_HK_focus_kind(); };
  auto *layer_draw = static_cast<HK_Layer_Draw *>(graph->data_foreground_layer->draw_part);
  // The index is set before the layer becomes active, because activating it reads the layer's
  // coordinate to choose which axes to mark.
  layer_draw->set_HK_current_subcoordinate_index(2);
  edit->set_KOT_active_layer(graph->data_foreground_layer);
  EXPECT_EQ(edit->get_HK_focus_kind(), 0u);
  // Coordinate 2 names X axis 0 and Y axis 2, so these two are marked with 3 and Y axis 0 stays
  // unmarked.
  EXPECT_EQ(focus_of(axis_of(graph->x_axes, 0)), 3u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 2)), 3u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 0)), 0u);
  // The focused layer draws through coordinate 2, which the read-out reads.
  EXPECT_EQ(layer_draw->coordinate_mapping, draw_of(graph)->HK_coordinate_at(2));
  EXPECT_EQ(edit->get_HK_unit_scale()->get_HK_readout_mapping(), draw_of(graph)->HK_coordinate_at(2));
  // The inspector's focus switch, sent by name: mode 0 clears the axes,
  // the layer moves to coordinate 0, mode 3 (the data foreground) marks the
  // axes of the coordinate it moved to.
  auto send_mode = [&](uint32_t mode) {
    // The call goes by name, so nothing checks the types: "vI" says no result and one unsigned
    // 32-bit argument, and the array holds a pointer to that value.
    void *args[] = {&mode};
    ASSERT_TRUE(edit->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_focus_mode:"), "vI", args, nullptr));
  };
  // The marks are cleared while the layer still names coordinate 2. Moving the index by itself
  // does not touch the axes.
  send_mode(0);
  EXPECT_EQ(focus_of(axis_of(graph->x_axes, 0)), 0u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 2)), 0u);
  layer_draw->set_HK_current_subcoordinate_index(0);
  send_mode(3);
  EXPECT_EQ(edit->get_HK_focus_kind(), 0u);
  EXPECT_EQ(focus_of(axis_of(graph->x_axes, 0)), 3u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 0)), 3u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 2)), 0u);
  // The plain foreground layer belongs to no data coordinate, so the graph itself takes the focus,
  // with kind 1, and the axis marks are cleared.
  edit->set_KOT_active_layer(graph->foreground_layer);
  EXPECT_EQ(edit->get_HK_focus_kind(), 1u);
  EXPECT_EQ(focus_of(axis_of(graph->x_axes, 0)), 0u);
  EXPECT_EQ(focus_of(axis_of(graph->y_axes, 0)), 0u);
  // A layer on a coordinate the graph lacks: one report, nothing read.
  layer_draw->set_HK_current_subcoordinate_index(9);
  Console_Reports reports;
  edit->HK_bind_focused_layer(graph->data_foreground_layer);
  EXPECT_EQ(reports.count(), 1u);
  // The layer becomes the focused one in spite of the report; only the coordinate lookup is given
  // up.
  EXPECT_EQ(edit->get_HK_focused_layer(), graph->data_foreground_layer);
}

TEST(MultipleGraphEdit, HitOrderPutsTheAxesBetweenTheTitleAndTheLayers) {
  Multiple_Graph_Scene s;
  // Assembled with a title, unlike the other scenes, because the title takes part in the hit
  // order.
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED, 1);
  ASSERT_NE(graph, nullptr);
  auto *edit = static_cast<HK_Graph_Edit *>(graph->edit_part);
  // Uses the graphic rectangle, the area really drawn, and not the frame.
  auto centre_of = [](KOT_Graphic_Master *g) {
    const KOT_Rectangle r = g->bounds_part->bounds.graphic;
    return KOG_Point{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  };
  KOT_Graphic_Master *title = graph->graph_template->get_HK_title_graphic();
  ASSERT_NE(title, nullptr);
  KOT_Graphic_Master *y1 = axis_of(graph->y_axes, 1);
  // The hit child is a direct child of the graph: a point on an axis title answers with the axis,
  // not with the label inside it. The point (5, 5) is outside the graph and hits nothing.
  const struct {
    KOG_Point point;
    KOT_Graphic_Master *child;
  } cases[] = {{centre_of(title), title},
               {centre_of(HK_axis_draw_of(y1)->get_HK_axis_title_graphic()), y1},
               {centre_of(HK_axis_draw_of(axis_of(graph->x_axes, 0))->get_HK_axis_title_graphic()),
                axis_of(graph->x_axes, 0)},
               {KOG_Point{5, 5}, nullptr}};
  for (const auto &c : cases) {
    // A new context for each point, so no state from one hit test reaches the next.
    ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
    context->culling = 0;
    context->HK_begin_hit_test_in_at(nullptr, c.point);
    edit->KOT_hit_test(context.get());
    EXPECT_EQ(edit->get_HK_hit_child(), c.child) << class_of(edit->get_HK_hit_child()) << " at " << c.point.x << ","
                                                 << c.point.y;
  }
  // Through a mapping ten times finer than the view, the precheck still
  // widens by the tolerance in view units: one unit past the graph's
  // rectangle, a box edge in the foreground layer is reached.
  ZQT_Box *box = zqt_new_box(graph->foreground_layer, {{200, 200}, {300, 300}});
  HK_graphic_list_of(graph->foreground_layer)->HK_add_graphic(box);
  // The box was added to the list directly, so the layer has to rebuild its part lists before a
  // hit test can find it.
  static_cast<HK_Layer *>(graph->foreground_layer)->HK_rebuild_part_lists_recompute(1);
  ZQ_Ref<HK_Coordinate_Mapping> fine = zqt_ten_times_finer_mapping(s.page.get(), 60, 80);
  auto *graph_draw = static_cast<HK_Graphic_Draw *>(graph->draw_part);
  HK_Coordinate_Mapping *was = graph_draw->coordinate_mapping;
  graph_draw->coordinate_mapping = fine.get();
  // Set by hand to end at 299, so the test point at x = 300 is one unit outside. It still lies on
  // the right edge of the box, which runs from y = 200 to 300 at x = 300. Without the widened
  // precheck the graph would answer no before asking the layer.
  graph->bounds_part->bounds.graphic = {{0, 0}, {299, 299}};
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  context->culling = 0;
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{300, 250});
  EXPECT_EQ(edit->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(edit->get_HK_hit_child(), graph->foreground_layer);
  // The finer mapping was lent as a plain pointer and is released at the end of this test, so the
  // graph gets its own mapping back first.
  graph_draw->coordinate_mapping = was;
}

TEST(MultipleGraphMagnifier, ZoomRequestsOnlyReportAndBadFactorsAreRefused) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  auto *magnifier = static_cast<HK_Multiple_Coordinate_Graph_Magnifier *>(
      static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_graph_magnifier());
  // Zero and negative factors are both refused with a message, and the factor stays at its
  // starting value of 1.
  for (double bad : {0.0, -1.0}) {
    const std::string said = stderr_of([&] { magnifier->HK_set_magnification_add_to_history(bad, 1); });
    EXPECT_NE(said.find("Check that magnification > 0 at the UI controller level."), std::string::npos) << said;
    EXPECT_EQ(magnifier->get_HK_magnification_factor(), 1.0);
  }
  std::string said = stderr_of([&] { magnifier->HK_set_magnification_add_to_history(2.5, 1); });
  EXPECT_NE(said.find("Need to implement selector: "), std::string::npos) << said;
  // The factor is stored although the zoom itself only reports that it has to be implemented.
  EXPECT_EQ(magnifier->get_HK_magnification_factor(), 2.5);
  ASSERT_EQ(magnifier->get_HK_magnification_history()->length, 1u);
  // The history receives the factor that was replaced, 1.0, and not the new 2.5. This is the value
  // a step back would need.
  EXPECT_EQ(magnifier->get_HK_magnification_history()->elements[0], 1.0);
  Console_Reports reports;
  magnifier->HK_zoom_back();
  magnifier->HK_zoom_to_start();
  magnifier->HK_reset_magnification();
  magnifier->HK_zoom_to_edited_contents();
  magnifier->HK_zoom_to_drawn_contents();
  // Each of the five requests gives one report and changes neither the factor nor the history.
  EXPECT_EQ(reports.count(), 5u);
  EXPECT_EQ(magnifier->get_HK_magnification_factor(), 2.5);
  EXPECT_EQ(magnifier->get_HK_magnification_history()->length, 1u);
}

TEST(MultipleGraphArchive, ADecodedDateGraphOpensMixedAndKeepsItsCoordinatesAndMagnifier) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_STRIP_CHART);
  ASSERT_NE(graph, nullptr);
  // Put on the second coordinate, so that after decoding a curve wrongly tied to the first one
  // would be noticed.
  add_curve(graph, 1, 0, 5, 0, 1);
  auto *magnifier = static_cast<HK_Multiple_Coordinate_Graph_Magnifier *>(
      static_cast<HK_Graph_Edit *>(graph->edit_part)->get_HK_graph_magnifier());
  {
    // Collects the report that setting a factor gives, so it does not reach the test's output. The
    // second argument of 0 in the call keeps the history empty.
    Console_Reports quiet;
    magnifier->HK_set_magnification_add_to_history(2.5, 0);
  }
  ZQ_Ref<KOF_String> saved = encode(graph);
  ZQ_Ref<ZQ_Root> decoded(decode(saved.get()));
  auto *copy = dynamic_cast<HK_Multiple_Coordinate_Graph *>(decoded.get());
  ASSERT_NE(copy, nullptr);
  // Saved as the date variant (1), it comes back as the mixed one (0).
  EXPECT_EQ(graph->edit_part->get_KOT_editor_variant(), 1u);
  EXPECT_EQ(copy->edit_part->get_KOT_editor_variant(), 0u);
  HK_Multiple_Coordinate_Graph_Draw *draw = draw_of(copy);
  ASSERT_EQ(draw->HK_coordinate_count(), 2u);
  EXPECT_EQ(class_of(draw->HK_coordinate_at(1)), "HK_Coordinate_Mapping_Variant");
  EXPECT_EQ(draw->y_axis_indices->elements[1], 1u);
  ASSERT_EQ(copy->y_axes->length, 2u);
  EXPECT_EQ(title_of(axis_of(copy->y_axes, 1)), "Y Axis Two");
  // The data layers read the decoded coordinates; the curve on coordinate
  // 1 draws through the new coordinate 1.
  auto *layer_draw = static_cast<HK_Layer_Draw *>(copy->data_foreground_layer->draw_part);
  ASSERT_EQ(layer_draw->subcoordinates->length, 2u);
  // Compares pointers within the copy: the layer's list and the draw part must share one decoded
  // object, not hold two equal ones.
  EXPECT_EQ(layer_draw->subcoordinates->elements[1], draw->HK_coordinate_at(1));
  HK_Graphic_List *list = HK_graphic_list_of(copy->data_foreground_layer);
  ASSERT_EQ(list->get_HK_graphic_count(), 1u);
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(list->HK_graphic_at_index(0)->draw_part)->coordinate_mapping,
            draw->HK_coordinate_at(1));
  auto *edit = static_cast<HK_Graph_Edit *>(copy->edit_part);
  // The edit part's read-out has to be tied to a decoded coordinate as well, and starts on the
  // first.
  EXPECT_EQ(edit->get_HK_unit_scale()->get_HK_readout_mapping(), draw->HK_coordinate_at(0));
  auto *copied = dynamic_cast<HK_Multiple_Coordinate_Graph_Magnifier *>(edit->get_HK_graph_magnifier());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->get_HK_magnification_kind(), 2u);
  EXPECT_EQ(copied->get_HK_magnification_factor(), 2.5);
  // The link back must lead to the decoded graph, not to the one that was saved.
  EXPECT_EQ(copied->get_HK_graph(), copy);
  EXPECT_EQ(class_of(copy->graph_template), "HK_Multiple_Coordinate_Graph_Template");
  // The decoded graph lays out and draws without a report of its own (read
  // without a page, its outer layers have no page mapping to offer).
  Pixel_Context pixels(600, 800);
  pixels.c->culling = 0;
  const std::string said = stderr_of([&] {
    copy->draw_part->HK_pull_source_data();
    copy->draw_part->HK_draw_in_context(pixels.c.get());
  });
  // Looks only for the class name fragment, because other parts, such as the outer layers without
  // a page, may still report.
  EXPECT_EQ(said.find("Multiple_Coordinate"), std::string::npos) << said;
}

// A date axis keeps its range in a source of its own: the graphs read it
// there too (before, a date graph's coordinate kept a unit data rectangle
// and its curves went off the page).
TEST(MultipleGraphDraw, DateAxesGiveTheirRangeToTheCoordinatesOfBothGraphKinds) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_STRIP_CHART);
  ASSERT_NE(graph, nullptr);
  double low = 0, high = 0;
  ASSERT_EQ(HK_axis_value_range_of(axis_of(graph->x_axes, 0), &low, &high), 1);
  // A real width is needed: with equal ends the midpoint below would prove nothing about the
  // mapping.
  ASSERT_LT(low, high);
  KOG_Point p{(low + high) / 2, 0.5};
  draw_of(graph)->HK_coordinate_at(0)->HK_point_to_view(&p);
  // The middle of the date range has to land in the middle of the frame, halfway between 100 and
  // 400.
  EXPECT_NEAR(p.x, 250, 1e-6);
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(0);
  ZQ_Ref<KOT_Graphic_Master> single(assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_DATE, s.root.get()));
  ASSERT_NE(single.get(), nullptr);
  // This graph does not come from the scene's assemble(), so it needs the same frame and pull by
  // hand before its coordinate can be used.
  single->source_part->HK_set_frame({{100, 100}, {400, 300}});
  single->draw_part->HK_pull_source_data();
  auto *single_graph = static_cast<HK_Single_Coordinate_Graph *>(single.get());
  ASSERT_EQ(HK_axis_value_range_of(single_graph->x_axis, &low, &high), 1);
  KOG_Point q{low, 0};
  static_cast<HK_Single_Coordinate_Graph_Draw *>(single->draw_part)->get_HK_data_coordinate()->HK_point_to_view(&q);
  // The low end of the date range belongs on the left edge of the frame, at 100.
  EXPECT_NEAR(q.x, 100, 1e-6);
  // A grid is not an axis and has no range of its own, so the answer is 0.
  EXPECT_EQ(HK_axis_value_range_of(single_graph->x_grid, &low, &high), 0);
}

// With ZQ_WRITE_MULTIPLE_GRAPH_CORPUS set to a folder, the fuzz target's
// seed inputs are written there: a strip chart with a curve (text and
// binary), a mixed graph whose second coordinate names a Y axis that is
// not there, and a graph with a Y axis at index 15, the last (seed byte: the coder in
// the low bit, the template's requests above it).
TEST(MultipleGraphArchive, FuzzSeedsAreArchivesOfAssembledGraphs) {
  // Null when the variable is not set. The archives are then still made and read back, just not
  // written to disk.
  const char *folder = std::getenv("ZQ_WRITE_MULTIPLE_GRAPH_CORPUS");
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *strip = s.assemble(HK_MULTIPLE_GRAPH_STRIP_CHART);
  HK_Multiple_Coordinate_Graph *mixed = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  HK_Multiple_Coordinate_Graph *wide = s.assemble(HK_MULTIPLE_GRAPH_SPECTRUM_CHART);
  ASSERT_TRUE(strip && mixed && wide);
  add_curve(strip, 1, 0, 5, 0, 1);
  // Written past the template's checks and without a pull afterwards, so the bad index goes into
  // the archive as it is.
  draw_of(mixed)->y_axis_indices->elements[1] = 7;
  template_of(wide)->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
      15, class_named("HK_Y_Axis"), nullptr, class_named("HK_Number_Tick_Label_Formatter"),
      class_named("HK_Linear_Axis_Autoscaler"), 1);
  const struct {
    HK_Multiple_Coordinate_Graph *graph;
    // The low bit picks the coder: 0x00 has it clear and means text, while 0x21, 0x13 and 0x4f
    // have it set and mean binary.
    uint8_t seed;
    const char *name;
  } seeds[] = {{strip, 0x00, "strip_chart_text"}, {strip, 0x21, "strip_chart_binary"},
               {mixed, 0x13, "bad_index_binary"}, {wide, 0x4f, "sixteen_binary"}};
  for (const auto &seed : seeds) {
    KOT_Encoding_Options_Record o{};
    o.encoding_type = seed.seed & 1;
    o.does_decode_class = 1;
    // Both branches are cast to the base pointer, because the conditional operator needs one
    // common type.
    ZQ_Ref<KOT_Dictionary_Coder> writer(
        (seed.seed & 1 ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                       : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder))
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    writer->KOT_encode_root_object(seed.graph);
    const std::string bytes = KOF_text(writer->get_KOT_encoding());
    ASSERT_FALSE(bytes.empty()) << seed.name;
    // Each reads back as a multiple-coordinate graph.
    ZQ_Ref<KOT_Dictionary_Coder> reader(
        (seed.seed & 1 ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                       : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder))
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    // The reader is made from the same low bit and the same options as the writer, so each archive
    // is read by the coder that wrote it.
    ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding()));
    EXPECT_NE(dynamic_cast<HK_Multiple_Coordinate_Graph *>(back.get()), nullptr) << seed.name;
    // The seed byte comes first and the archive follows directly, so a file is one byte longer
    // than its archive. The stream is a temporary and closes at the end of the statement.
    if (folder) std::ofstream(std::string(folder) + "/" + seed.name, std::ios::binary) << char(seed.seed) << bytes;
  }
}

// Fitting the plot area lays the Y axes out beside it first: the even ones
// further out on the near side, the odd ones on the far side, each beyond
// the one before by its width and 5; the plot area then lands on the
// target.
TEST(MultipleGraphTemplate, FittingThePlotAreaLaysTheYAxesOutBesideIt) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_MIXED);
  ASSERT_NE(graph, nullptr);
  HK_Multiple_Coordinate_Graph_Template *t = template_of(graph);
  // With the two assembled axes this gives two on each side: 0 and 2 on the near one, 1 and 3 on
  // the far one.
  for (uint32_t index : {2u, 3u})
    t->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        index, class_named("HK_Y_Axis"), nullptr, class_named("HK_Number_Tick_Label_Formatter"),
        class_named("HK_Linear_Axis_Autoscaler"), 1);
  // The target is 300 by 300 while the graph was assembled 300 by 200, so the fit has to change
  // the height as well as the position.
  const KOT_Rectangle target{{150, 150}, {450, 450}};
  t->HK_fit_plot_area_to_rect(target);
  auto offset_of = [&](uint32_t i) { return HK_axis_draw_of(axis_of(graph->y_axes, i))->get_HK_axis_offset(); };
  // Taken from the graphic rectangle, so it includes what the axis draws beside its line.
  auto width_of = [&](uint32_t i) {
    const KOT_Rectangle r = axis_of(graph->y_axes, i)->bounds_part->bounds.graphic;
    return r.maximum.x - r.minimum.x;
  };
  EXPECT_FLOAT_EQ(offset_of(0), 0);
  EXPECT_FLOAT_EQ(offset_of(1), 0);
  EXPECT_LT(offset_of(2), 0);
  EXPECT_GT(offset_of(3), 0);
  // The offset is the width of the inner axis on that side plus the gap of 5, negative on the near
  // side. An inner axis 40 wide would put this one at -45.
  EXPECT_NEAR(offset_of(2), -(width_of(0) + 5), 1.0);
  EXPECT_NEAR(offset_of(3), width_of(1) + 5, 1.0);
  // Read after the fit, from the draw part. This is the plot area alone, without the axes laid out
  // around it.
  const KOT_Rectangle plot = draw_of(graph)->get_HK_content_view_rect();
  EXPECT_NEAR(plot.minimum.x, target.minimum.x, 1.0);
  EXPECT_NEAR(plot.maximum.x, target.maximum.x, 1.0);
  EXPECT_NEAR(plot.minimum.y, target.minimum.y, 1.0);
  EXPECT_NEAR(plot.maximum.y, target.maximum.y, 1.0);
}

// The edit part's drawing (used while the draw part hands drawing over)
// paints what the draw part paints.
TEST(MultipleGraphEdit, DrawingThroughTheEditPartPaintsTheSamePage) {
  Multiple_Graph_Scene s;
  HK_Multiple_Coordinate_Graph *graph = s.assemble(HK_MULTIPLE_GRAPH_SPECTRUM_CHART);
  ASSERT_NE(graph, nullptr);
  // The two curves run in opposite directions on different coordinates, so drawing one through the
  // other's coordinate would give another picture.
  add_curve(graph, 0, 0, 1, 0, 1);
  add_curve(graph, 1, 0, 1, 1, 0);
  graph->draw_part->HK_pull_source_data();
  // Each call paints the same graph into a new context, so no ink from the first picture can hide
  // a difference in the second. The flag stays as the last call set it.
  auto paint = [&](uint8_t through) {
    graph->edit_part->does_draw_through_edit_part = through;
    auto pixels = std::make_unique<Pixel_Context>(600, 800);
    pixels->c->culling = 0;
    // Edit marks are turned off so that only the page contents are compared.
    pixels->c->shows_edit_marks = 0;
    graph->draw_part->HK_draw_in_context(pixels->c.get());
    // Cairo may hold back drawing until a flush, and the pixels are read from the surface directly
    // after this.
    cairo_surface_flush(pixels->surface);
    ZQP_Bitmap bitmap;
    ZQP_pixel_surface_read(pixels->surface, &bitmap);
    return bitmap.pixels;
  };
  const auto direct = paint(0);
  const auto through = paint(1);
  size_t inked = 0;
  // Looks at the fourth byte of each pixel of four bytes and counts those that are not zero. Two
  // blank pages would also compare equal, so the count proves that something was painted.
  for (size_t i = 3; i < direct.size(); i += 4) inked += direct[i] != 0;
  EXPECT_GT(inked, 1000u);
  // Compared as one truth value, so a failure does not print the bytes of both pages.
  EXPECT_TRUE(direct == through);
}

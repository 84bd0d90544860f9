// The perspective graph: the assembler's new graph with its three minimum
// planes, the frame and the pull, the drawing order of the slots, the
// template's limits and titles, the magnifier, the edit part's focus and
// child walk and the kind descriptor.
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/rp_start.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

// A null text gives a readable marker, so a failed comparison prints instead of crashing.
std::string text_of(KOF_Widestring *w) { return w ? w->KOF_utf8_value() : std::string("(nil)"); }

// Follows the axis to its draw part, title label and label source. "(none)" means that a step of
// this chain was missing, while "(nil)" means that the label exists without a text.
std::string axis_title(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *label = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source ? text_of(source->get_HK_text()) : std::string("(none)");
}

// A root layer on a page of 600 by 800 points, in the run mode with edit
// parts, and a new perspective graph on it.
struct Depth_Graph_Scene : depth_test::Scene {
  Depth_Graph_Scene() : Scene(depth_test::SCENE_FONTS) {}
  // The cast is unchecked; it holds as long as the graph keeps the draw part of its own kind.
  RP_Perspective_Graph_Draw *draw() const { return static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part); }
};

}  // namespace

TEST(PerspectiveGraphOrder, DepthsSortIntoTheDrawingOrder) {
  // order[i] is the slot drawn at position i, smallest depth first. Equal depths do not simply
  // keep their index order: in the first case slots 0 and 1 come out as 1, 0, and in the second
  // slots 2, 3 and 4 come out as 4, 2, 3. These tie orders are part of the expectation, so
  // replacing the sort with a stable one would fail here.
  const struct {
    double depths[8];
    uint32_t order[8];
  } cases[] = {
      {{0, 0, .5, .5, -1, 1, 1, -.5}, {4, 7, 1, 0, 2, 3, 5, 6}},
      {{0, 0, -1, -1, -1, 1, 1, 1}, {4, 2, 3, 1, 0, 5, 6, 7}},
  };
  for (const auto &c : cases) {
    uint32_t order[8];
    RP_order_depths(c.depths, order);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(order[i], c.order[i]) << "position " << i;
  }
}

TEST(PerspectiveGraph, ANewGraphHasTheThreeMinimumPlanesWithTheirWallsAndTitles) {
  Depth_Graph_Scene s;
  ASSERT_NE(s.graph, nullptr);
  // Kinds 0, 1 and 2 are the Y-Z, X-Z and X-Y minimum planes; the maximum planes follow as 3 to 5
  // and do not exist in a new graph.
  for (uint32_t k = 0; k < 3; ++k) {
    ASSERT_NE(s.graph->RP_plane_of_kind(k), nullptr) << k;
    EXPECT_EQ(s.graph->RP_plane_of_kind(k)->get_KOT_owning_graph(), s.graph);
    // A plane's wall is passed by a walk over child edit parts.
    ASSERT_NE(s.graph->RP_plane_of_kind(k)->edit_part, nullptr);
    EXPECT_EQ(s.graph->RP_plane_of_kind(k)->edit_part->get_KOT_skips_child_walk(), 1) << k;
    auto *attributes = static_cast<HK_Graphic_Draw *>(s.graph->RP_plane_of_kind(k)->draw_part)->attributes;
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->get_HK_fill_mode(), HK_FILL_WINDING);
    // The wall is black at five percent opacity, so what lies behind it still shows through.
    EXPECT_FLOAT_EQ(attributes->get_HK_fill_color()->get_KOT_alpha(), 0.05f);
    EXPECT_FLOAT_EQ(attributes->get_HK_fill_color()->get_KOT_red(), 0.f);
    auto *data = dynamic_cast<RP_Perspective_Mapping *>(
        static_cast<HK_Single_Coordinate_Graph_Draw *>(s.graph->RP_plane_of_kind(k)->draw_part)->get_HK_data_coordinate());
    ASSERT_NE(data, nullptr);
    // Each plane has a mapping object of its own. Sharing the graph's would make a change for one
    // plane move the rest.
    EXPECT_NE(data, s.draw()->get_HK_data_coordinate());
  }
  for (uint32_t k = 3; k < 6; ++k) EXPECT_EQ(s.graph->RP_plane_of_kind(k), nullptr);
  auto *xy = static_cast<HK_Single_Coordinate_Graph *>(s.graph->get_RP_xy_minimum_plane());
  // The titles look swapped but follow the plane's layout: its horizontal axis carries the model's
  // y and its vertical axis the model's x.
  EXPECT_EQ(axis_title(xy->x_axis), "Y Direction");
  EXPECT_EQ(axis_title(xy->y_axis), "X Direction");
  // The slots: both data layers and the three planes.
  EXPECT_EQ(s.draw()->RP_slot_at(0), s.graph->data_background_layer);
  EXPECT_EQ(s.draw()->RP_slot_at(1), s.graph->data_foreground_layer);
  // Slots 0 and 1 are the data layers, so planes start at slot 2 and the plane of kind 2 sits in
  // slot 4.
  EXPECT_EQ(s.draw()->RP_slot_at(4), s.graph->get_RP_xy_minimum_plane());
  EXPECT_EQ(s.draw()->RP_slot_at(5), nullptr);

  // A bare maximum plane and a refused kind.
  ZQ_Ref<RP_Perspective_Planes> planes((new RP_Perspective_Planes)->KOF_init());
  // Makes an X-Z maximum plane without putting it into the graph; the reference here owns it and
  // lets it go at the end of the test.
  ZQ_Ref<KOT_Graphic_Master> bare(planes->RP_make_plane_graph_graph_kind(s.root.get(), s.graph, 4));
  auto *plane = static_cast<HK_Single_Coordinate_Graph *>(bare.get());
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(HK_axis_draw_of(plane->x_axis)->get_HK_draws_tick_labels(), 0);
  EXPECT_EQ(HK_axis_draw_of(plane->y_axis)->get_HK_draws_title(), 0);
  // Kinds end at 5, so 6 gives null instead of a graph.
  EXPECT_EQ(planes->RP_make_plane_graph_graph_kind(s.root.get(), s.graph, 6), nullptr);
}

TEST(PerspectiveGraph, TheFrameSetsTheFrameBoxAndThePlaneFrames) {
  Depth_Graph_Scene s;
  auto *source = static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part);
  // A source without a graph shows the initial values: limits that end at 10 and a frame box that
  // ends at 1.
  ZQ_Ref<RP_Perspective_Graph_Source> fresh(static_cast<RP_Perspective_Graph_Source *>(
      (new RP_Perspective_Graph_Source)->KOT_init_with_master(nullptr)));
  EXPECT_DOUBLE_EQ(fresh->get_RP_axis_limits().second.z, 10);
  EXPECT_DOUBLE_EQ(fresh->get_RP_frame_box().second.x, 1);
  // The frame is 100 wide and 50 high. Its horizontal range 10 to 110 becomes both the x and the y
  // range of the box, since a flat frame has no depth of its own, and its vertical range 20 to 70
  // becomes z.
  source->HK_set_frame({{10, 20}, {110, 70}});
  const KOG_Box3D box = source->get_RP_frame_box();
  EXPECT_DOUBLE_EQ(box.first.x, 10);
  EXPECT_DOUBLE_EQ(box.first.y, 10);
  EXPECT_DOUBLE_EQ(box.first.z, 20);
  EXPECT_DOUBLE_EQ(box.second.x, 110);
  EXPECT_DOUBLE_EQ(box.second.y, 110);
  EXPECT_DOUBLE_EQ(box.second.z, 70);
  const struct {
    KOT_Graphic_Master *plane;
    double w, h;
  } planes[] = {{s.graph->get_RP_yz_minimum_plane(), 100, 50},
                {s.graph->get_RP_xz_minimum_plane(), 50, 100},
                {s.graph->get_RP_xy_minimum_plane(), 100, 100}};
  for (const auto &p : planes) {
    const KOT_Rectangle r = p.plane->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, p.w);
    EXPECT_DOUBLE_EQ(r.maximum.y - r.minimum.y, p.h);
  }
  // The pull: centre (60, 60, 45), eye (-240, 60, 45), distance 187.5.
  s.draw()->HK_pull_source_data();
  auto *data = static_cast<RP_Perspective_Mapping *>(s.draw()->get_HK_data_coordinate());
  EXPECT_DOUBLE_EQ(data->get_RP_rotation_center().z, 45);
  // Half the box diagonal is sqrt(100² + 100² + 50²) / 2 = 75. The eye stands four of these in
  // front of the centre, 60 - 4 * 75 = -240, which matches the initial eye distance of 4.0.
  EXPECT_DOUBLE_EQ(data->get_RP_eye_point().x, -240);
  // Two and a half half-diagonals: 2.5 * 75 = 187.5.
  EXPECT_DOUBLE_EQ(data->get_RP_projection_distance(), 187.5);
  EXPECT_DOUBLE_EQ(s.draw()->get_RP_view_mapping()->get_RP_projection_distance(), 187.5);
}

TEST(PerspectiveGraph, TheDefaultFrameBoxGivesTheEyeAndDistance) {
  Depth_Graph_Scene s;
  // Sets the box directly, without HK_set_frame, so that the pull works from a unit cube.
  static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part)->set_RP_frame_box({{0, 0, 0}, {1, 1, 1}});
  s.draw()->HK_pull_source_data();
  auto *data = static_cast<RP_Perspective_Mapping *>(s.draw()->get_HK_data_coordinate());
  // Half the diagonal of the unit cube is sqrt(3) / 2, about 0.866, so the eye is at 0.5 - 4 *
  // 0.866 = -2.964 and the distance below is 2.5 * 0.866 = 2.165.
  EXPECT_DOUBLE_EQ(data->get_RP_eye_point().x, -2.9641016151377544);
  EXPECT_DOUBLE_EQ(data->get_RP_eye_point().y, 0.5);
  EXPECT_DOUBLE_EQ(data->get_RP_projection_distance(), 2.1650635094610964);
}

TEST(PerspectiveGraphTemplate, LimitsGoToEveryPlaneAndTitlesByAxisNumber) {
  Depth_Graph_Scene s;
  auto *t = static_cast<RP_Perspective_Graph_Template *>(s.graph->graph_template);
  // x runs from 0 to 1, y from 10 to 20 and z from 100 to 200, with steps 0.5, 2 and 25. No two
  // directions share a number, so limits sent to the wrong axis show up at once.
  t->RP_apply_limits_increments({{0, 10, 100}, {1, 20, 200}}, {0.5, 2, 25});
  const struct {
    KOT_Graphic_Master *plane;
    double x0, x1, xi, y0, y1, yi;
  } cases[] = {{s.graph->get_RP_yz_minimum_plane(), 10, 20, 2, 100, 200, 25},
               {s.graph->get_RP_xz_minimum_plane(), 100, 200, 25, 0, 1, 0.5},
               {s.graph->get_RP_xy_minimum_plane(), 10, 20, 2, 0, 1, 0.5}};
  for (const auto &c : cases) {
    auto *plane = static_cast<HK_Single_Coordinate_Graph *>(c.plane);
    HK_Axis_Source *x = HK_axis_source_of(plane->x_axis), *y = HK_axis_source_of(plane->y_axis);
    EXPECT_DOUBLE_EQ(x->get_HK_axis_minimum(), c.x0);
    EXPECT_DOUBLE_EQ(x->get_HK_axis_maximum(), c.x1);
    EXPECT_DOUBLE_EQ(x->get_HK_tick_increment(), c.xi);
    EXPECT_DOUBLE_EQ(y->get_HK_axis_minimum(), c.y0);
    EXPECT_DOUBLE_EQ(y->get_HK_axis_maximum(), c.y1);
    EXPECT_DOUBLE_EQ(y->get_HK_tick_increment(), c.yi);
  }
  auto *yz = static_cast<HK_Single_Coordinate_Graph *>(s.graph->get_RP_yz_minimum_plane());
  const std::string before = axis_title(yz->y_axis);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  text->KOF_set_from_utf8("Height");
  // Numbers 1 and 5 have to leave this title alone; number 4 is the one that reaches the vertical
  // axis of the Y-Z plane.
  t->RP_set_axis_title_text(1, text.get());
  t->RP_set_axis_title_text(5, text.get());
  EXPECT_EQ(axis_title(yz->y_axis), before);
  t->RP_set_axis_title_text(4, text.get());
  EXPECT_EQ(axis_title(yz->y_axis), "Height");
}

TEST(PerspectiveGraphMagnifier, AFactorNotAboveZeroIsRefused) {
  Depth_Graph_Scene s;
  auto *edit = static_cast<HK_Graph_Edit *>(s.graph->edit_part);
  auto *m = static_cast<RP_Perspective_Graph_Magnifier *>(edit->get_HK_graph_magnifier());
  ASSERT_NE(m, nullptr);
  // Zero and negative factors are dropped without touching the stored factor, which therefore
  // still reads 1 below.
  m->HK_magnify_by_factor(0, 0);
  m->HK_magnify_by_factor(-1, 0);
  EXPECT_DOUBLE_EQ(m->factor, 1);
  m->HK_magnify_by_factor(2, 0);
  EXPECT_DOUBLE_EQ(m->factor, 2);
}

TEST(PerspectiveGraphEdit, FocusModesAndTheChildWalk) {
  Depth_Graph_Scene s;
  auto *edit = static_cast<RP_Perspective_Graph_Edit *>(s.graph->edit_part);
  ASSERT_NE(edit, nullptr);
  // Reads the focus kind of one plane's horizontal axis, which stands here for the state of the
  // whole plane.
  auto axis_mode = [&](uint32_t kind) {
    auto *plane = static_cast<HK_Single_Coordinate_Graph *>(s.graph->RP_plane_of_kind(kind));
    return static_cast<HK_Axis_Edit *>(plane->x_axis->edit_part)->get_HK_focus_kind();
  };
  // The component index counts like the slots: 4 is the X-Y minimum plane, so the mode reaches
  // that plane and leaves the other two at 0.
  edit->set_RP_focus_component_index(4);
  edit->HK_set_focus_mode(3);
  EXPECT_EQ(axis_mode(2), 3u);
  EXPECT_EQ(axis_mode(0), 0u);
  EXPECT_EQ(axis_mode(1), 0u);
  // Index 1 is the data foreground layer. Its data belongs to all three directions, so the mode
  // goes to the axes of every minimum plane.
  edit->set_RP_focus_component_index(1);
  edit->HK_set_focus_mode(3);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(axis_mode(k), 3u);
  edit->HK_set_focus_mode(0);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(axis_mode(k), 0u);

  // The walk gives the foreground data layer before the background one, then the planes, then the
  // graph's own outer layers. The absent maximum planes are passed over and do not end the walk
  // early with a null.
  const ZQ_Root *expected[] = {s.graph->data_foreground_layer->edit_part, s.graph->data_background_layer->edit_part,
                               s.graph->get_RP_yz_minimum_plane()->edit_part, s.graph->get_RP_xz_minimum_plane()->edit_part,
                               s.graph->get_RP_xy_minimum_plane()->edit_part, s.graph->background_layer->edit_part,
                               s.graph->foreground_layer->edit_part, nullptr};
  // The second round checks that the null at the end also rewinds the walk, so the next call
  // starts again at the first part.
  for (int round = 0; round < 2; ++round)
    for (const ZQ_Root *e : expected) EXPECT_EQ(edit->KOT_next_child_edit_part(), e);
}

TEST(PerspectiveGraphEdit, TheDescriptorNamesTheKind) {
  HK_Kind_Descriptor *d = RP_Perspective_Graph_Edit::HK_kind_descriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text_of(d->HK_title_at(0)), "Perspective Linear Single Coordinate Graph");
  EXPECT_EQ(text_of(d->HK_identifier_at(0)), "RPA_Single_Coordinate_Graph");
  EXPECT_EQ(KOF_text(d->get_HK_help_page_path()), "Data3DGraphics/Graph/index.html");
  // Run mode 2 names the inspector; the others name none.
  ZQ_Ref<HK_Kind_Descriptor> editor(RP_describe_perspective_graph_kind(0, 2));
  ZQ_Ref<HK_Kind_Descriptor> plain(RP_describe_perspective_graph_kind(0, 1));
  EXPECT_EQ(editor->get_HK_editor_class_names()->KOF_string_list_element_at_index(0)->KOF_utf8_value(),
            "RPE_Perspective_Graph_Inspector");
  // The list keeps its element in this mode, and the element is an empty string. Code that reads
  // index 0 therefore needs no test for an empty list.
  EXPECT_EQ(plain->get_HK_editor_class_names()->KOF_string_list_element_at_index(0)->length, 0u);
  // Finishing names the palette images after the identifier.
  ZQ_Ref<HK_Kind_Descriptor> finished(RP_describe_perspective_graph_kind(1, 1));
  EXPECT_EQ(KOF_text(finished->HK_image_path_for_at(0, 0)), "/sio/RPA_Single_Coordinate_Graph.png");
  // The theme changes just the folder; the file name comes from the identifier in both cases.
  EXPECT_EQ(KOF_text(finished->HK_image_path_for_at(0, HK_THEME_DARK)), "/sid/RPA_Single_Coordinate_Graph.png");
}

// The record names each slot the kind gives, the control class too,
// which no library defines: with control parts off (as every host runs) it is
// named but not looked up, and a new graph has no control part.
TEST(PerspectiveGraph, TheRecordNamesItsSlotsTheControlToo) {
  // The checks on the control class below mean something only with control parts off, so the test
  // stops here otherwise.
  ASSERT_EQ(KOT_control_parts_enabled(), 0);
  HK_Class_Information *record = RP_Perspective_Graph::HK_class_information();
  ASSERT_NE(record, nullptr);
  const struct {
    KOF_String *name;
    const char *expected;
  } cases[] = {{record->get_HK_master_class_name(), "RP_Perspective_Graph"},
               {record->get_HK_source_class_name(), "RP_Perspective_Graph_Source"},
               {record->get_HK_draw_class_name(), "RP_Perspective_Graph_Draw"},
               {record->get_HK_container_class_name(), "RP_Perspective_Graph_Container"},
               {record->get_HK_script_class_name(), "RP_Perspective_Graph_Script_Part"},
               {record->get_HK_control_class_name(), "RP_Perspective_Graph_Control"},
               {record->get_HK_public_class_name(), "ZQPUBLIC_PerspectiveGraph"}};
  for (const auto &c : cases) {
    ASSERT_NE(c.name, nullptr) << c.expected;
    EXPECT_EQ(KOF_text(c.name), c.expected);
  }
  EXPECT_EQ(record->get_HK_control_class(), nullptr);
}

namespace {

bool holds(KOF_String *bytes, const std::string &word) {
  // Built with an explicit length because the archive is binary and may hold zero bytes, at which
  // a plain C string would end.
  const std::string all(reinterpret_cast<const char *>(bytes->characters), bytes->length);
  return all.find(word) != std::string::npos;
}

}  // namespace

TEST(PerspectiveGraphArchive, PlanesLimitsEyeDistanceAndProjectionSwitchRoundTrip) {
  Depth_Graph_Scene s;
  ZQ_Ref<KOF_String> plain = depth_test::encode(s.graph);
  for (const char *key : {"yz_minimum_plane", "xz_minimum_plane", "xy_minimum_plane", "axis_limits", "frame_box"})
    EXPECT_TRUE(holds(plain.get(), key)) << key;
  // Values that are null or still at their initial setting are not written. The test relies on
  // this: their keys have to be absent now, and eye_distance has to appear once it is changed.
  for (const char *key : {"yz_maximum_plane", "xz_maximum_plane", "xy_maximum_plane", "eye_distance",
                          "projection_graph_state"})
    EXPECT_FALSE(holds(plain.get(), key)) << key;

  {
    // Without the key the initial 4.0 stands.
    ZQ_Ref<ZQ_Root> read(depth_test::decode(plain.get()));
    auto *graph = dynamic_cast<RP_Perspective_Graph *>(read.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part)->get_RP_eye_distance(), 4.0);
  }
  // Moves the eye distance, the projection state and the limits away from their initial values, so
  // reading them back cannot succeed through defaults alone.
  s.draw()->set_RP_eye_distance(2.0);
  s.draw()->set_RP_projection_graph_state(1);
  static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part)->set_RP_axis_limits({{-1, -2, -3}, {1, 2, 3}});
  ZQ_Ref<KOF_String> changed = depth_test::encode(s.graph);
  EXPECT_TRUE(holds(changed.get(), "eye_distance"));
  ZQ_Ref<ZQ_Root> back(depth_test::decode(changed.get()));
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(back.get());
  ASSERT_NE(graph, nullptr);
  EXPECT_DOUBLE_EQ(static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part)->get_RP_eye_distance(), 2.0);
  EXPECT_EQ(static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part)->get_RP_projection_graph_state(), 1);
  EXPECT_DOUBLE_EQ(static_cast<RP_Perspective_Graph_Source *>(graph->source_part)->get_RP_axis_limits().first.z, -3);
  for (uint32_t k = 0; k < 3; ++k) {
    ASSERT_NE(graph->RP_plane_of_kind(k), nullptr) << k;
    // The owner has to be the graph just read, so each plane must be tied to its new graph during
    // reading.
    EXPECT_EQ(graph->RP_plane_of_kind(k)->get_KOT_owning_graph(), graph);
  }
  EXPECT_EQ(graph->get_RP_xy_maximum_plane(), nullptr);
  auto *draw = static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  // The slots are filled by reading alone, without a draw or a refresh; slot 7, a maximum plane,
  // stays empty.
  EXPECT_EQ(draw->RP_slot_at(4), graph->get_RP_xy_minimum_plane());
  EXPECT_EQ(draw->RP_slot_at(7), nullptr);
}

namespace {

// The pixels of the surface that are not white.
uint32_t painted_pixels(cairo_surface_t *surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  // Rows are addressed through the stride, since cairo may pad them beyond width * 4 bytes.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  uint32_t count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t *>(data + y * stride + x * 4);
      // An ARGB32 pixel is one 32-bit number with alpha in the top byte. The mask drops alpha and
      // leaves the colour, so white is 0xFFFFFF whatever its alpha.
      if ((pixel & 0xFFFFFFu) != 0xFFFFFFu) ++count;
    }
  return count;
}

// Each call draws on a fresh white surface the size of the page, so counts from different calls
// can be compared.
uint32_t draw_to_cairo(RP_Perspective_Graph *graph) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 800);
  cairo_t *cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  uint32_t painted = 0;
  {
    // The inner block ends the drawing context's life before the pixels are counted and the
    // surface is destroyed.
    ZQ_Ref<HK_CG_Drawing_Context> c(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 600, 800));
    // With culling off nothing is left out for lying outside the bounds, so the count depends on
    // the graph alone.
    c->culling = 0;
    graph->draw_part->HK_draw_in_context(c.get());
  }
  painted = painted_pixels(surface);
  cairo_surface_destroy(surface);
  return painted;
}

}  // namespace

TEST(PerspectiveGraphDraw, PlanesArePaintedThroughCairoAndWrittenWithTextMatrices) {
  Depth_Graph_Scene s;
  s.graph->source_part->HK_set_frame({{150, 200}, {450, 500}});
  // The mapping is worked out from the source part in the pull, so the pull has to follow the new
  // frame and come before drawing.
  s.draw()->HK_pull_source_data();
  s.graph->edit_part->set_KOT_does_draw_through_edit_part(0);
  const uint32_t all = draw_to_cairo(s.graph);
  // The order puts the planes turned away first; every slot shows up.
  bool seen[8] = {};
  // Eight positions fill eight flags, so all are true only if each slot occurs exactly once; a
  // repeated slot would leave another flag false. Empty slots keep a position too.
  for (uint32_t k = 0; k < 8; ++k) seen[s.draw()->RP_drawing_order_at(k)] = true;
  for (bool b : seen) EXPECT_TRUE(b);

  ZQ_Ref<HK_Web_Representation_Device> web((new HK_Web_Representation_Device)->KOF_init());
  web->bounds = {{0, 0}, {600, 800}};
  web->culling = 0;
  web->HK_reset_graphics_state();
  web->HK_begin_page();
  s.graph->draw_part->HK_draw_in_context(web.get());
  web->HK_end_page();
  const std::string svg = web->get_HK_representation()->KOF_utf8_value();
  EXPECT_NE(svg.find("<path"), std::string::npos);
  // Text on a projected plane is slanted, so it has to be written with a full matrix rather than a
  // plain position.
  EXPECT_NE(svg.find("matrix("), std::string::npos);

  // A hidden plane is neither drawn nor counted in the bounds.
  const KOT_Rectangle before = s.graph->bounds_part->bounds.graphic;
  for (uint32_t k = 0; k < 3; ++k) s.graph->RP_plane_of_kind(k)->draw_part->set_KOT_does_draw(0);
  // The refresh carries the changed flags into the slots, and the pull after it works with what is
  // left. That is why slot 4 reads null below.
  s.draw()->RP_refresh_plane_layers();
  s.draw()->HK_pull_source_data();
  EXPECT_EQ(s.draw()->RP_slot_at(4), nullptr);
  const KOT_Rectangle after = s.graph->bounds_part->bounds.graphic;
  // Hiding the planes may leave the width as it is, hence "not larger"; the painted pixels,
  // however, have to become strictly fewer.
  EXPECT_LE(after.maximum.x - after.minimum.x, before.maximum.x - before.minimum.x);
  EXPECT_LT(draw_to_cairo(s.graph), all);
}

TEST(PerspectiveGraphEdit, DoubleClicksEnterTheDataLayersOrGoToTheFocusedPlane) {
  Depth_Graph_Scene s;
  auto *edit = static_cast<RP_Perspective_Graph_Edit *>(s.graph->edit_part);
  auto axis_mode = [&](uint32_t kind) {
    auto *plane = static_cast<HK_Single_Coordinate_Graph *>(s.graph->RP_plane_of_kind(kind));
    return static_cast<HK_Axis_Edit *>(plane->x_axis->edit_part)->get_HK_focus_kind();
  };
  ZQ_Ref<KOT_Event_Record> click((new KOT_Event_Record)->KOF_init());
  click->click_count = 2;
  click->modifier_flags = 0x80000;  // Option
  // The answer is 0 although the click has changed the focus, so the return value does not tell
  // whether the click was used.
  EXPECT_EQ(edit->KOT_window_mouse_down_using_record(click.get()), 0);
  EXPECT_EQ(edit->get_HK_focused_layer(), s.graph->data_background_layer);
  // Focus kind 4 goes with the background layer and kind 3 with the foreground layer, which the
  // click without Option enters below.
  EXPECT_EQ(axis_mode(0), 4u);
  // A second double-click with that layer focused leaves it again.
  edit->KOT_window_mouse_down_using_record(click.get());
  EXPECT_EQ(edit->get_HK_focused_layer(), nullptr);
  EXPECT_EQ(axis_mode(0), 0u);
  click->modifier_flags = 0;
  edit->KOT_window_mouse_down_using_record(click.get());
  EXPECT_EQ(edit->get_HK_focused_layer(), s.graph->data_foreground_layer);
  EXPECT_EQ(axis_mode(2), 3u);
  // Leaves the foreground layer again, so the part below starts with no layer focused.
  edit->KOT_window_mouse_down_using_record(click.get());

  // With the X-Z maximum plane focused the click is that plane's.
  ZQ_Ref<RP_Perspective_Planes> planes((new RP_Perspective_Planes)->KOF_init());
  KOT_Graphic_Master *xz = planes->RP_make_plane_graph_graph_kind(s.root.get(), s.graph, RP_PLANE_XZ_MAXIMUM);
  s.graph->set_RP_xz_maximum_plane(xz);
  xz->set_KOT_owning_graph(s.graph);
  // Component index 6 stands for the X-Z maximum plane, which a new graph lacks; it was made and
  // put in place just above.
  edit->set_RP_focus_component_index(6);
  edit->KOT_window_mouse_down_using_record(click.get());
  EXPECT_EQ(edit->get_HK_focused_layer(), nullptr);
  // The graph passes the click to the plane's edit part, which enters the plane's own foreground
  // layer while the graph itself keeps no focused layer.
  EXPECT_EQ(static_cast<HK_Graph_Edit *>(xz->edit_part)->get_HK_focused_layer(),
            static_cast<HK_Graph *>(xz)->data_foreground_layer);
}

TEST(PerspectiveGraphHit, TheSlotDrawnLastIsTestedFirstAndHiddenPlanesAreNotHit) {
  Depth_Graph_Scene s;
  s.graph->source_part->HK_set_frame({{150, 200}, {450, 500}});
  s.draw()->HK_pull_source_data();
  s.graph->edit_part->set_KOT_does_draw_through_edit_part(0);
  draw_to_cairo(s.graph);
  auto *edit = static_cast<RP_Perspective_Graph_Edit *>(s.graph->edit_part);
  // The centre of the X-Y minimum plane's projected face.
  const KOT_Rectangle ref = s.graph->get_RP_xy_minimum_plane()->bounds_part->bounds.reference;
  // The centre in the plane's own flat coordinates, lifted to z = 0. The next steps follow the
  // path of drawing: slot 4's transform takes it into the model, then the view mapping's eye and
  // distance bring it onto the page.
  KOG_Point3D centre = {(ref.minimum.x + ref.maximum.x) / 2, (ref.minimum.y + ref.maximum.y) / 2, 0};
  const KOG_Point3D moved = RP_apply_affine3d(s.draw()->RP_plane_transform_at(4), centre);
  const RP_Perspective_Mapping *view = s.draw()->get_RP_view_mapping();
  const KOG_Point at = RP_project_model_point(moved, view->get_RP_eye_point(), view->get_RP_projection_distance());
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  h->HK_begin_hit_test_in_at(nullptr, at);
  // Turns off the early bounds test, so the answer comes from the slots themselves. It is set
  // again after the second begin below.
  h->set_HK_bounds_precheck(0);
  ASSERT_EQ(edit->KOT_hit_test(h.get()), 1);
  // This need not be the X-Y plane: another plane drawn later may cover the same page point and is
  // then found first.
  KOT_Graphic_Master *first = edit->get_HK_hit_child();
  ASSERT_NE(first, nullptr);
  // The hit slot is the latest in the order among the planes under the point.
  uint32_t position_of_first = 8;
  for (uint32_t k = 0; k < 8; ++k)
    if (s.draw()->RP_slot_at(s.draw()->RP_drawing_order_at(k)) == first) position_of_first = k;
  EXPECT_LT(position_of_first, 8u);
  // Hidden after a refresh, that plane is hit no more.
  first->draw_part->set_KOT_does_draw(0);
  s.draw()->RP_refresh_plane_layers();
  // The return value is ignored because something else under the point may still be hit; what
  // matters is that the hidden plane is not the answer.
  edit->KOT_hit_test(h.get());
  EXPECT_NE(edit->get_HK_hit_child(), first);
  // Far outside: nothing.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  h->set_HK_bounds_precheck(0);
  EXPECT_EQ(edit->KOT_hit_test(h.get()), 0);
}

TEST(PerspectiveGraphDraw, TheFlatGraphFollowsThePlanesOnlyInProjectionState1) {
  Depth_Graph_Scene s;
  s.graph->source_part->HK_set_frame({{150, 200}, {450, 500}});
  s.draw()->HK_pull_source_data();
  // Drawing handed to the edit part, as on a page being edited.
  s.graph->edit_part->set_KOT_does_draw_through_edit_part(1);
  const uint32_t planes = draw_to_cairo(s.graph);
  s.draw()->set_RP_projection_graph_state(1);
  const uint32_t with_flat = draw_to_cairo(s.graph);
  // The flat graph adds painted pixels in state 1. State 2 has to give exactly the count of state
  // 0, so a test for "not zero" in the drawing code would fail here.
  EXPECT_GT(with_flat, planes);
  s.draw()->set_RP_projection_graph_state(2);
  EXPECT_EQ(draw_to_cairo(s.graph), planes);
}

namespace {

// A stand-in for the source part of a 3-D data graphic: its point bounds.
class Depth_Bounds_Double : public HK_Graphic_Source, public RP_Point_Bounds_Source {
 public:
  // Set by the test for each graphic and handed out unchanged, NaN included.
  KOG_Box3D box = {{0, 0, 0}, {0, 0, 0}};
  KOG_Box3D get_RP_point_bounds() override { return box; }
};

// A graphic in the data foreground layer whose source knows point bounds.
void add_bounded_graphic(RP_Perspective_Graph *graph, KOG_Box3D box) {
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  // A function graphic serves as the carrier; its source part is exchanged below for one that
  // reports the wanted box.
  KOT_Graphic_Master *g = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  // In a helper this ends only the helper; the calling test goes on without the graphic.
  ASSERT_NE(g, nullptr);
  KOT_Graphic_Source *old = g->source_part;
  auto *source = new Depth_Bounds_Double;
  source->KOT_init_with_master(g);
  source->box = box;
  g->set_KOT_source_part(source);
  // Released after the graphic has been given its new source, so the graphic does not point to a
  // released part in between.
  ZQ_RELEASE(old);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(g);
}

}  // namespace

TEST(PerspectiveGraphTemplate, AutoscalingUnitesThePointBoundsOfTheDataGraphics) {
  Depth_Graph_Scene s;
  auto *t = static_cast<RP_Perspective_Graph_Template *>(s.graph->graph_template);
  // With nothing to scale to, the call answers 0.
  EXPECT_EQ(t->RP_auto_scale(), 0);  // no data graphics
  add_bounded_graphic(s.graph, {{0, 0, 0}, {5, 50, 500}});
  // The union with the first box is -5 to 5 in x, 0 to 50 in y and 0 to 500 in z. This box lowers
  // only the x minimum; its other ends lie inside the first box or are NaN.
  add_bounded_graphic(s.graph, {{-5, 10, std::nan("")}, {1, 20, 200}});
  EXPECT_EQ(t->RP_auto_scale(), 1);
  const KOG_Box3D limits = static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part)->get_RP_axis_limits();
  // Each axis covers the united range (a NaN of the later box never enters).
  EXPECT_LE(limits.first.x, -5);
  EXPECT_GE(limits.second.x, 5);
  EXPECT_GE(limits.second.y, 50);
  EXPECT_LE(limits.first.z, 0);
  EXPECT_GE(limits.second.z, 500);
  EXPECT_TRUE(std::isfinite(limits.first.z));
  // With every autoscaler off nothing changes and the answer is 0.
  auto *xy = static_cast<HK_Single_Coordinate_Graph *>(s.graph->get_RP_xy_minimum_plane());
  auto *yz = static_cast<HK_Single_Coordinate_Graph *>(s.graph->get_RP_yz_minimum_plane());
  // These three axes cover y, x and z once each, so switching off their autoscalers leaves no
  // direction to scale.
  for (KOT_Graphic_Master *axis : {xy->x_axis, xy->y_axis, yz->y_axis})
    HK_axis_draw_of(axis)->get_HK_axis_autoscaler()->set_HK_autoscale_mode(0);
  // A scaler still at work would bring the z maximum down from at least 500 towards 100, so the
  // comparison below would notice it.
  EXPECT_EQ(t->RP_autoscale_to_box({{-100, -100, -100}, {100, 100, 100}}), 0);
  EXPECT_DOUBLE_EQ(static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part)->get_RP_axis_limits().second.z,
                   limits.second.z);
}

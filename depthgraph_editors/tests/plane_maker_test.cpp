// The plane makers on a new perspective graph (the three minimum planes
// made): hiding keeps a plane and showing it again brings back the same
// one, switching off a plane never made answers nil, a new plane takes the
// perspective mapping's units of its two axes, and the unit of the left-out
// axis goes into the other planes only while synchronising.
#include "depthgraph_editors/graph/rpe_plane_maker.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

namespace {

// A perspective graph on a bare layer, without a document, and one plane maker for each pair of
// axes. Mode and default font cover are global, so they are saved by the member initialisers and
// put back by the destructor.
struct Plane_Maker_Scene {
  int32_t saved_mode = KOT_run_mode();
  KOT_Font_Cover *saved_cover = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> root;
  ZQ_Ref<KOT_Graphic_Master> made;
  RP_Perspective_Graph *graph = nullptr;
  // The index is the axis pair. Pair p handles plane kind p as its minimum and p + 3 as its
  // maximum, so the X-Z maker at 1 handles kinds 1 and 4.
  ZQ_Ref<RPE_Plane_Maker> makers[3];  // Y-Z, X-Z, X-Y

  Plane_Maker_Scene() {
    KOT_set_run_mode(1);
    // A facility is made only when there is no default font yet. In that case its own cover
    // becomes the global default, so the facility must live until the destructor has put the old
    // cover back.
    if (!saved_cover || !saved_cover->get_KOT_default_font()) {
      facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
      facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
      KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
    }
    // Data and view rectangles are equal, so page points map one to one. The maps are brought up
    // to date after both are set.
    page->HK_set_data_rect({{0, 0}, {600, 800}});
    page->HK_set_view_rect({{0, 0}, {600, 800}});
    page->HK_update_maps();
    root.reset(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view.get()));
    static_cast<HK_Graphic_Draw *>(root->draw_part)->set_HK_coordinate_mapping(page.get());
    if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(root->draw_part)) layer_draw->HK_add_subcoordinate(page.get());
    ZQ_Ref<RP_Perspective_Planes> planes((new RP_Perspective_Planes)->KOF_init());
    planes->set_HK_shows_title(0);
    // The planes object is only needed to build the graph and goes at the end of the constructor.
    // The graph itself is held by made, and the graph member is a typed view of the same object.
    made.reset(planes->RP_make_perspective_graph(root.get()));
    graph = static_cast<RP_Perspective_Graph *>(made.get());
    for (uint32_t pair = 0; pair < 3; ++pair) {
      makers[pair].reset(static_cast<RPE_Plane_Maker *>(
          HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(RPE_Plane_Maker::KOF_class_record(), nullptr, 0)));
      makers[pair]->RPE_set_minimum_kind(pair);
      makers[pair]->RPE_set_maximum_kind(pair + 3);
      makers[pair]->RPE_attach_to_graph_host(graph, nullptr);
    }
  }
  // Taken down from the outside in: the makers attached to the graph, then the graph, then the
  // layer it was made on. The global cover is put back in the body, before the facility that may
  // own the present one is destroyed.
  ~Plane_Maker_Scene() {
    for (auto &maker : makers) maker.reset(nullptr);
    made.reset(nullptr);
    root.reset(nullptr);
    KOT_Font_Cover::set_KOT_default_cover(saved_cover);
    KOT_set_run_mode(saved_mode);
  }
  RP_Perspective_Mapping *mapping() const {
    return static_cast<RP_Perspective_Mapping *>(
        static_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part)->get_HK_data_coordinate());
  }
};

// A plane is itself a graph with a single mapping, read here for its units. A null plane gives a
// null mapping, which a test can assert on.
HK_Coordinate_Mapping *plane_mapping(KOT_Graphic_Master *plane) {
  return plane ? static_cast<HK_Single_Coordinate_Graph_Draw *>(plane->draw_part)->get_HK_data_coordinate() : nullptr;
}

bool same_unit(KOF_Unit a, KOF_Unit b) { return a.kind == b.kind && a.code == b.code; }

}  // namespace

TEST(PlaneMaker, HidingKeepsThePlaneAndOffOnANeverMadePlaneAnswersNil) {
  Plane_Maker_Scene s;
  ASSERT_NE(s.graph, nullptr);
  RPE_Plane_Maker *xy = s.makers[2].get();
  KOT_Graphic_Master *minimum = s.graph->get_RP_xy_minimum_plane();
  ASSERT_NE(minimum, nullptr);
  // Switching off answers the existing plane and not nil; only its drawing flag changes, and the
  // graph goes on holding it.
  EXPECT_EQ(xy->RPE_make_minimum_plane(0), minimum);
  EXPECT_EQ(minimum->draw_part->get_KOT_does_draw(), 0);
  EXPECT_EQ(s.graph->get_RP_xy_minimum_plane(), minimum);
  EXPECT_EQ(xy->RPE_make_minimum_plane(1), minimum);
  EXPECT_EQ(minimum->draw_part->get_KOT_does_draw(), 1);

  // The maximum planes were never made.
  for (uint32_t pair = 0; pair < 3; ++pair) {
    // The maximum kind is pair + 3. Switching it off must not make it just to hide it, so the
    // graph is asked as well and still has no such plane.
    EXPECT_EQ(s.makers[pair]->RPE_make_maximum_plane(0), nullptr) << pair;
    EXPECT_EQ(s.graph->RP_plane_of_kind(pair + 3), nullptr) << pair;
  }
  KOT_Graphic_Master *xz_maximum = s.makers[1]->RPE_make_maximum_plane(1);
  ASSERT_NE(xz_maximum, nullptr);
  EXPECT_EQ(s.graph->get_RP_xz_maximum_plane(), xz_maximum);
  EXPECT_EQ(xz_maximum->get_KOT_owning_graph(), s.graph);
  // Off and on again: the same plane, no second one.
  EXPECT_EQ(s.makers[1]->RPE_make_maximum_plane(0), xz_maximum);
  EXPECT_EQ(s.makers[1]->RPE_make_maximum_plane(1), xz_maximum);
  EXPECT_EQ(s.graph->get_RP_xz_maximum_plane(), xz_maximum);
}

TEST(PlaneMaker, NewPlanesTakeTheMappingUnitsOfTheirAxes) {
  Plane_Maker_Scene s;
  ASSERT_NE(s.graph, nullptr);
  // Three different units, so a plane that mixed up its axes would not match. They go into the
  // mapping before the planes are made, because a new plane takes them from there.
  const KOF_Unit x = KOF_make_unit(1, 2), y = KOF_make_unit(4, 4), z = KOF_make_unit(2, 3);
  s.mapping()->set_RP_x_unit(x);
  s.mapping()->set_RP_y_unit(y);
  s.mapping()->set_RP_z_unit(z);
  struct Case {
    uint32_t pair;
    KOF_Unit horizontal, vertical;
  } cases[] = {{0, y, z}, {1, z, x}, {2, y, x}};
  // The horizontal and vertical axes are y and z on the Y-Z plane, z and x on X-Z, and y and x on
  // X-Y. X-Z therefore has z across, not x.
  for (const Case &c : cases) {
    HK_Coordinate_Mapping *mapping = plane_mapping(s.makers[c.pair]->RPE_make_maximum_plane(1));
    ASSERT_NE(mapping, nullptr) << c.pair;
    EXPECT_TRUE(same_unit(mapping->get_HK_x_unit(), c.horizontal)) << c.pair;
    EXPECT_TRUE(same_unit(mapping->get_HK_y_unit(), c.vertical)) << c.pair;
  }
}

TEST(PlaneMaker, TheLeftOutAxisUnitReachesTheOtherPlanesOnlyWhileSynchronising) {
  Plane_Maker_Scene s;
  ASSERT_NE(s.graph, nullptr);
  // With the maxima made as well, the graph has its six planes, and the loops below can read a
  // mapping for kinds 0 to 5.
  for (uint32_t pair = 0; pair < 3; ++pair) s.makers[pair]->RPE_make_maximum_plane(1);
  RPE_Plane_Maker *xy = s.makers[2].get();
  ZQ_Ref<HK_Popup_Button_Qualifier> dimension((new HK_Popup_Button_Qualifier)->KOF_init());
  ZQ_Ref<HK_Popup_Button_Qualifier> unit((new HK_Popup_Button_Qualifier)->KOF_init());
  xy->dimension_popup = dimension.get();
  xy->unit_popup = unit.get();
  // Fills the pop-ups, which are empty until then, so it comes before the first item is selected.
  // The X-Y maker leaves out z, and so its pop-ups set the unit of z.
  xy->KOT_update_controls();
  ASSERT_GT(dimension->get_HK_item_count(), 2u);
  // A dimension chosen with synchronising off: only the mapping's z unit.
  // A kind no plane uses yet.
  const uint32_t used = plane_mapping(s.graph->RP_plane_of_kind(0))->get_HK_x_unit().kind;
  uint32_t kind_item = 1;
  while (KOF_unit_kind_code_at_index(kind_item) == used) ++kind_item;
  // The item chosen in the dimension menu and the index of the kind code are the same number. A
  // kind of 0 would mean that no usable one was found.
  const uint32_t kind = KOF_unit_kind_code_at_index(kind_item);
  ASSERT_NE(kind, 0u);
  xy->RPE_set_synch_flag(0);
  dimension->HK_select_item_at_index(kind_item);
  xy->RPE_dimension_action(dimension.get());
  // A newly chosen dimension starts with code 0, so the unit menu falls back to its first item.
  EXPECT_TRUE(same_unit(s.mapping()->get_RP_z_unit(), KOF_make_unit(kind, 0)));
  EXPECT_EQ(unit->get_HK_selected_index(), 0u);  // "No Unit"
  for (uint32_t k = 0; k < 6; ++k) {
    HK_Coordinate_Mapping *m = plane_mapping(s.graph->RP_plane_of_kind(k));
    EXPECT_NE(m->get_HK_x_unit().kind, kind) << k;
    EXPECT_NE(m->get_HK_y_unit().kind, kind) << k;
  }
  // On: a unit choice reaches z's axis of the four planes that show z.
  xy->RPE_set_synch_flag(1);
  // "No Unit" takes item 0 of the menu, so item n stands for code index n - 1, and item 1 is
  // expected to give the code at index 0.
  unit->HK_select_item_at_index(1);
  xy->RPE_unit_action(unit.get());
  const KOF_Unit chosen = s.mapping()->get_RP_z_unit();
  EXPECT_EQ(chosen.kind, kind);
  EXPECT_EQ(chosen.code, KOF_unit_code_at_index(kind, 0));
  // z is the horizontal axis of the X-Z planes, kinds 1 and 4, and the vertical axis of the Y-Z
  // planes, kinds 0 and 3. The X-Y planes, 2 and 5, have no z axis and must keep their units.
  for (uint32_t k : {1u, 4u}) EXPECT_TRUE(same_unit(plane_mapping(s.graph->RP_plane_of_kind(k))->get_HK_x_unit(), chosen)) << k;
  for (uint32_t k : {0u, 3u}) EXPECT_TRUE(same_unit(plane_mapping(s.graph->RP_plane_of_kind(k))->get_HK_y_unit(), chosen)) << k;
  for (uint32_t k : {2u, 5u}) {
    HK_Coordinate_Mapping *m = plane_mapping(s.graph->RP_plane_of_kind(k));
    EXPECT_FALSE(same_unit(m->get_HK_x_unit(), chosen) || same_unit(m->get_HK_y_unit(), chosen)) << k;
  }
  // The Y-Z maker's x unit goes onto the vertical axes of the X-Y and X-Z planes.
  s.makers[0]->axis_unit = KOF_make_unit(4, 4);
  // The unit was put straight into the maker without a menu, so this call alone carries it to the
  // four planes that show x.
  s.makers[0]->RPE_synchronise_planes();
  for (uint32_t k : {2u, 5u, 1u, 4u})
    EXPECT_TRUE(same_unit(plane_mapping(s.graph->RP_plane_of_kind(k))->get_HK_y_unit(), KOF_make_unit(4, 4))) << k;
}

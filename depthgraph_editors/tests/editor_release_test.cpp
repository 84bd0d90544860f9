// With the editor registry loaded (its own test program: the registry is
// built once per process): a plane tab of the perspective graph inspector
// opens the plane's linear graph inspector as a child of the perspective
// inspector, and releasing the editors of a perspective graph that goes
// away also lets the inspectors of its planes forget them.
#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "editors/framework/hke_editor.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

namespace {

// The facility's editors of a class that edit the object.
KOT_Editor *rpet_editor_of(KOT_User_Facility *facility, ZQ_Class *cls, ZQ_Root *object) {
  KOF_Object_Array *list = facility->KOT_editor_array_for_class_create(cls, 0);
  for (uint32_t i = 0; list && i < list->length; ++i) {
    auto *editor = static_cast<KOT_Editor *>(list->elements[i]);
    if (editor->get_KOT_edited_object() == object) return editor;
  }
  return nullptr;
}

}  // namespace

TEST(PerspectiveInspectorRelease, PlaneTabsOpenChildEditorsThatGoWithTheGraph) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  HK_ensure_font_pool();
  Shared_Facility_Scope shared;
  {
    ZQ_Class *plane_class = KOT_editor_class_named("HKE_Linear_Single_Coordinate_Graph_Editor", 41);
    ASSERT_NE(plane_class, nullptr);
    ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    ASSERT_NE(view, nullptr);
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
    ASSERT_NE(graph, nullptr);
    auto *inspector = dynamic_cast<RPE_Perspective_Graph_Inspector *>(facility->KOT_editor_of_class_for_object(
        RPE_Perspective_Graph_Inspector::KOF_class_record(), controller.get()));
    ASSERT_NE(inspector, nullptr);
    inspector->KOT_attach_to_graphic(graph);

    // Two planes are shown through their tabs, each by a linear graph
    // inspector marked as the perspective inspector's child.
    KOT_Graphic_Master *planes[2] = {graph->get_RP_xy_minimum_plane(), graph->get_RP_yz_minimum_plane()};
    ASSERT_NE(planes[0], nullptr);
    ASSERT_NE(planes[1], nullptr);
    inspector->RPE_show_plane_graph(planes[0]);
    KOT_Editor *child = rpet_editor_of(facility.get(), plane_class, planes[0]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->get_KOT_is_child_editor(), 1);
    EXPECT_EQ(child->get_KOT_parent_editor(), inspector);
    EXPECT_EQ(child->get_KOT_target_kind(), 0u);
    EXPECT_EQ(child->get_KOT_is_linked(), 0);  // its changes stay its own
    // Another editor of the same class, for another panel, on the second
    // plane.
    ZQ_Ref<KOT_Inspector_Controller> other(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 1)));
    auto *second = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(plane_class, other.get()));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, child);
    second->set_KOT_edited_object(planes[1]);

    // The graph goes: its own inspector and its planes' inspectors forget it.
    KOT_detach_editors_of_editor_class(RPE_Perspective_Graph_Inspector::KOF_class_record(), graph, facility.get());
    EXPECT_EQ(inspector->get_KOT_edited_object(), nullptr);
    EXPECT_EQ(rpet_editor_of(facility.get(), plane_class, planes[0]), nullptr);
    EXPECT_EQ(second->get_KOT_edited_object(), nullptr);

    // The editor handed out again is no longer anyone's child.
    auto *again = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(plane_class, controller.get()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_KOT_is_child_editor(), 0);
    EXPECT_EQ(again->get_KOT_parent_editor(), nullptr);
  }
  KOT_set_run_mode(saved_mode);
}

// The perspective library's data table inspector on the sample chart page
// (a data table beside two flat graphs) with an empty perspective graph
// added: which graphs it picks, the 3-D items and the z pop-up, 3-D
// scatters and surfaces made from the table, the relative-points question,
// the unit and column-type refusals, and the library start-up.
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "depthgraph_editors/arrangers/rpe_arranger_editors.h"
#include "editors/datagraphics/hke_arranger_legend_editors.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "engine/parts/hk_data_text.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "depthgraph_editors/rpe_start.h"
#include "depthgraph_editors/tables/rpe_table3d_inspector.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/tests/support/kot_alert_answer_test_support.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// A table inspector whose questions go to an alert of its own.
class RPET_Asking_Table3D_Inspector : public RPE_Table3D_Inspector {
  ZQ_DECLARE_CLASS(RPET_Asking_Table3D_Inspector)
 public:
  // The alert is made together with the inspector and held by it, so a test can still read the
  // last question after the action that asked it has returned.
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // The control is ignored: whichever one asks gets the same alert, so a later question replaces
  // the title of an earlier one.
  ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *) override { return alert.get(); }
  // Gives an empty string both when no title exists and when the title is empty, so a test can
  // compare with "" to show that nothing was asked.
  std::string asked() {
    KOF_Widestring *title = alert->get_KOT_title_string();
    return title ? title->KOF_utf8_value() : std::string();
  }
  void forget_question() {
    if (KOF_Widestring *title = alert->get_KOT_title_string()) title->KOF_set_from_utf8("");
  }
};
ZQ_DEFINE_CLASS(RPET_Asking_Table3D_Inspector, RPE_Table3D_Inspector, {}, {})

namespace table3d_test {

// A record of the answer, held by the caller as the alert holds its own.
ZQ_Ref<KOT_Answer_Callback> answer_with(uint32_t button) {
  // Tests pass this record straight to an inspector's "ended" method in place of a user pressing a
  // button; the result code is the button number. For example, answer_with(2) picks "Relative" in
  // the scatter question.
  ZQ_Ref<KOT_Answer_Callback> answer(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  answer->set_KOT_result_code(button);
  return answer;
}

// Passing null for the public graphic makes a pop-up that stands alone, without a graphic on a
// page. The caller owns it through the returned reference.
ZQ_Ref<HK_Popup_Button_Qualifier> make_popup() {
  return ZQ_Ref<HK_Popup_Button_Qualifier>(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
}

// Gives the graphic a 20 by 20 rectangle centred on (cx, cy): centre (100, 100) gives corners (90,
// 90) and (110, 110). As all placed graphics have one size, their distances follow directly from
// their centres.
void place(KOT_Graphic_Master *graphic, double cx, double cy) {
  graphic->bounds_part->bounds.reference = KOT_Rectangle{{cx - 10, cy - 10}, {cx + 10, cy + 10}};
}

// A null graphic or one that is not a graph gives null, because dynamic_cast does so for both;
// callers test the result or assert on it.
HK_Graphic_List *data_list(KOT_Graphic_Master *graph) {
  auto *g = dynamic_cast<HK_Graph *>(graph);
  return g ? HK_graphic_list_of(g->get_HK_data_foreground_layer()) : nullptr;
}

// One page with a table, two flat graphs and an emptied perspective graph, plus an inspector wired
// to loose pop-ups. Member order matters: members are destroyed from the bottom up, so `removed`
// at the top goes last, after the document. The raw pointers are borrowed from the document and
// are valid while it lives.
struct Table3D_Scene {
  // Graphics taken off the perspective graph's data layer: the list's
  // references, let go after the document (its draw lists may name them).
  std::vector<ZQ_Ref<KOT_Graphic_Master>> removed;
  // Both guards stand above the document, so they are in force before it is made and end after it
  // is gone.
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  // This initializer runs before the constructor body switches the mode, so it keeps the value
  // that the destructor puts back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  HK_Layer *layer = nullptr;
  HK_Table_Edit *store = nullptr;
  KOT_Graphic_Master *table = nullptr;
  std::vector<KOT_Graphic_Master *> flat_graphs;
  RP_Perspective_Graph *perspective = nullptr;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  ZQ_Ref<RPET_Asking_Table3D_Inspector> inspector;
  // The scene owns the pop-ups, while the inspector is handed plain pointers to them.
  ZQ_Ref<HK_Popup_Button_Qualifier> x_popup = make_popup(), y_popup = make_popup(), z_popup = make_popup();
  ZQ_Ref<HK_Popup_Button_Qualifier> representations = make_popup(), units = make_popup();

  // The steps build on one another: mode and fonts, document, page contents, then the inspector,
  // which is attached last, when its table and controls are in place.
  Table3D_Scene() {
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    // The work runs inside the capture so that messages written to the error stream while the page
    // is made stay out of the test output; the captured text is dropped.
    stderr_of([&] {
      document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    });
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    // The page layer is given a history here, which the undo test needs before the surface and its
    // palette are changed.
    view->get_KOT_page_layer()->set_KOT_does_use_history(100);
    layer = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    stderr_of([&] { store = HK_fill_sample_charts_page(layer); });
    perspective = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
    if (HK_Graphic_List *data = data_list(perspective)) {
      // The references are gathered before the list is emptied. Their order is kept, so a test can
      // put removed[0] back to make the graph count as filled.
      for (uint32_t g = 0; g < data->get_HK_graphic_count(); ++g) removed.emplace_back(data->HK_graphic_at_index(g));
      data->HK_remove_all_graphics();
    }
    HK_Graphic_List *list = layer->get_HK_graphic_list();
    // The perspective graph is an HK_Graph too, so it must be left out by pointer or it would be
    // counted as flat. The flat graphs keep their list order, which the nearest-graph test relies
    // on for ties.
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
      if (dynamic_cast<HK_Data_Table *>(graphic)) table = graphic;
      else if (graphic != perspective && dynamic_cast<HK_Graph *>(graphic)) flat_graphs.push_back(graphic);
    }
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    inspector = ZQ_Ref<RPET_Asking_Table3D_Inspector>(static_cast<RPET_Asking_Table3D_Inspector *>(
        (new RPET_Asking_Table3D_Inspector)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The controls are assigned before attaching, so that whatever the inspector refreshes from
    // then on goes to these pop-ups.
    inspector->x_column_index_popup = x_popup.get();
    inspector->y_column_index_popup = y_popup.get();
    inspector->z_column_index_popup = z_popup.get();
    inspector->representation_operation_popup = representations.get();
    inspector->column_unit_popup = units.get();
    // Without a table the inspector stays unattached. Tests therefore assert on the table before
    // they use the scene.
    if (table) inspector->KOT_attach_to_graphic(table);
  }
  ~Table3D_Scene() {
    // The inspector lets go of the table while the document, the table and the pop-ups still
    // exist.
    if (inspector) inspector->KOT_release_edit_part();
    // Left to member order, the inspector would be destroyed after the pop-ups declared below it,
    // whose plain pointers it holds. Dropping it here reverses that.
    inspector = ZQ_Ref<RPET_Asking_Table3D_Inspector>();
    // The mode belongs to the process, so later tests must find the one that was set before this
    // scene.
    KOT_set_run_mode(saved_mode);
  }
  // A copy would share the borrowed pointers and run the release and the mode reset a second time.
  Table3D_Scene(const Table3D_Scene &) = delete;
  Table3D_Scene &operator=(const Table3D_Scene &) = delete;

  // Numeric columns 0, 1 and 2 of five rows each.
  void three_numeric_columns() {
    // Row r of column c holds (c + 1) * (r + 1); column 1, for instance, reads 2, 4, 6, 8, 10.
    // Multiples of small whole numbers let the tests compare point coordinates exactly.
    for (uint32_t c = 0; c < 3; ++c) {
      store->HK_ensure_column_at_index(c);
      auto *list = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(c));
      list->KOF_resize_to_length(5);
      for (uint32_t r = 0; r < 5; ++r) list->elements[r]->KOF_set_from_utf8(std::to_string((c + 1) * (r + 1)));
      store->HK_set_edit_type_of_column(c, HKE_TABLE_TYPE_NUMBER);
    }
  }
  void choose(int32_t x, int32_t y, int32_t z) {
    // Showing the tab also renews the search for the nearest graphs, so a test may read them right
    // after this call. Columns count from zero and -1 leaves one unchosen.
    inspector->HKE_show_spreadsheet_tab();
    inspector->set_HKE_x_column(x);
    inspector->set_HKE_y_column(y);
    inspector->set_RPE_z_column(z);
  }
  // How many arrangers read each of columns 0, 1 and 2.
  std::vector<uint32_t> readers() {
    // Tests take these counts before and after an action; the difference shows which columns a new
    // graphic reads, or that a refused one left nothing behind.
    std::vector<uint32_t> out;
    for (uint32_t c = 0; c < 3; ++c) out.push_back(store->HK_arranger_count_of_column(c));
    return out;
  }
  bool item_enabled(uint32_t index) {
    // A missing item counts as disabled, so a pop-up that is too short fails an expectation
    // instead of crashing.
    HK_Control_Item *item = representations->HK_item_at_index(index);
    return item && item->get_KOI_is_enabled();
  }
  void pick(uint32_t representation) {
    // Follows a user's path: refill the pop-up, select, send the action. Item 0 is not a
    // representation, hence the + 1; representation 0 is item 1.
    inspector->HKE_fill_representations_popup();
    representations->HK_select_item_at_index(representation + 1);
    inspector->HKE_representation_action(representations.get());
  }
};

// Flat and perspective graphs are ranked separately, so the distance of one kind must not affect
// the choice of the other. Both versions of the search are held to the same answers.
TEST(Table3DInspector, EachNearestGraphIsTheClosestOfItsOwnKind) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  ASSERT_NE(scene.perspective, nullptr);
  ASSERT_EQ(scene.flat_graphs.size(), 2u);
  HK_Graphic_List *list = scene.layer->get_HK_graphic_list();
  // List order: flat graph, perspective graph, flat graph.
  KOT_Graphic_Master *first = scene.flat_graphs[0], *second = scene.flat_graphs[1];
  // Each pass moves the perspective graph one place back until it directly follows the first flat
  // graph. With first, second and perspective at 0, 1 and 2, one move gives the wanted order. The
  // two assertions below catch any other start.
  while (list->HK_index_of_graphic(scene.perspective) > list->HK_index_of_graphic(first) + 1)
    list->HK_move_graphic_backward(scene.perspective);
  ASSERT_LT(list->HK_index_of_graphic(first), list->HK_index_of_graphic(scene.perspective));
  ASSERT_LT(list->HK_index_of_graphic(scene.perspective), list->HK_index_of_graphic(second));
  place(scene.table, 100, 100);
  // The numbers are distances from the table's centre. The first graph is set off in positive x,
  // the second in negative x and the perspective graph along y, so each distance is simply the
  // number given.
  struct Case {
    double first, perspective, second;
    KOT_Graphic_Master *flat;
    bool perspective_found;
  } cases[] = {
      {1, 5, 3, first, true},
      {3, 5, 1, second, true},
      {2, 2, 2, first, true},  // ties keep the first in list order
  };
  for (const Case &c : cases) {
    // In the case {3, 5, 1} the second graph is centred at (99, 100), nearer than the first at
    // (103, 100). The perspective graph at (100, 105) is farthest, yet it is still found as the
    // nearest of its kind.
    place(first, 100 + c.first, 100);
    place(scene.perspective, 100, 100 + c.perspective);
    place(second, 100 - c.second, 100);
    // The plain table inspector's search and the 3-D one's agree.
    for (bool plain : {false, true}) {
      // The qualified name bypasses virtual dispatch and runs the base class's search on the same
      // object.
      if (plain) scene.inspector->HKE_Table_Editor::HKE_find_nearest_graphs();
      else scene.inspector->HKE_find_nearest_graphs();
      EXPECT_EQ(scene.inspector->get_HKE_nearest_graph(), c.flat) << c.first << " " << c.second << " " << plain;
      EXPECT_EQ(scene.inspector->get_HKE_nearest_empty_perspective_graph(), scene.perspective) << plain;
    }
  }
  // A perspective graph whose data layer holds a graphic is never chosen.
  KOT_Graphic_Master *data_layer = dynamic_cast<HK_Graph *>(scene.perspective)->get_HK_data_foreground_layer();
  // A scatter is created under the data layer and then registered there. The count asserted below
  // proves that the graph really stopped being empty before the search is repeated.
  KOT_Graphic_Master *held = RP_Scatter3D::HK_class_information()->HK_new_graphic_with_parent(data_layer);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(data_layer));
  index->HK_register_graphic(held);  // the layer takes over the creation reference
  ASSERT_EQ(data_list(scene.perspective)->get_HK_graphic_count(), 1u);
  // The graph now shares the table's centre, so distance cannot be why it is passed over.
  place(scene.perspective, 100, 100);
  scene.inspector->HKE_find_nearest_graphs();
  EXPECT_EQ(scene.inspector->get_HKE_nearest_empty_perspective_graph(), nullptr);
  // A filled perspective graph must not slip into the flat choice either, although it is the
  // closest graph on the page.
  EXPECT_NE(scene.inspector->get_HKE_nearest_graph(), scene.perspective);
}

// Checks which 3-D items are enabled for a choice of columns, and how the z pop-up and the
// inspector's own z column keep in step.
TEST(Table3DInspector, ThreeDItemsFollowTheChosenColumns) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  // A scatter needs x, y and z, while a surface needs just z. So {-1, -1, 2} enables the surface
  // alone, and {0, 1, -1} enables neither.
  struct Case {
    int32_t x, y, z;
    bool scatter, surface;
  } cases[] = {{0, 1, 2, true, true}, {-1, -1, 2, false, true}, {0, 1, -1, false, false}};
  for (const Case &c : cases) {
    scene.choose(c.x, c.y, c.z);
    scene.inspector->HKE_update_representations_popup();
    // Item 0 and eight representations make nine items; the two 3-D ones come last, at 7 and 8.
    ASSERT_EQ(scene.representations->get_HK_item_count(), 9u);
    EXPECT_EQ(scene.representations->HK_item_at_index(7)->get_HK_title()->KOF_utf8_value(), "Fulfill 3D Scatter Graph");
    EXPECT_EQ(scene.representations->HK_item_at_index(8)->get_HK_title()->KOF_utf8_value(), "Fulfill 3D Surface Graph");
    EXPECT_EQ(scene.item_enabled(7), c.scatter) << c.x << c.y << c.z;
    EXPECT_EQ(scene.item_enabled(8), c.surface) << c.x << c.y << c.z;
  }
  // The z pop-up: "None" and one item per column; a z column whose cells
  // are all gone falls back to "None" at the next refresh.
  scene.choose(-1, -1, 2);
  // Item 0 is "None", so column c is item c + 1, and item 3 must come back as column 2.
  scene.z_popup->HK_select_item_at_index(3);
  scene.inspector->RPE_z_column_action(scene.z_popup.get());
  EXPECT_EQ(scene.inspector->get_RPE_z_column(), 2);
  scene.inspector->RPE_update_z_column_titles();
  // A result of 0 from rfind with position 0 means that the title starts with the text. Titles
  // count columns from one, so column 2 starts with "3 : ".
  EXPECT_EQ(scene.z_popup->HK_item_at_index(3)->get_HK_title()->KOF_utf8_value().rfind("3 : ", 0), 0u);
  for (uint32_t c = 0; c < 3; ++c)
    dynamic_cast<KOF_Widestring_List *>(scene.store->HK_column_array_at_index(c))->KOF_resize_to_length(0);
  scene.inspector->RPE_update_z_column_popup();
  // The refresh must reset the inspector's stored column as well as the pop-up; otherwise a later
  // action would still use a column without cells.
  EXPECT_EQ(scene.inspector->get_RPE_z_column(), -1);
  EXPECT_EQ(scene.z_popup->get_HK_selected_index(), 0u);
  // Clearing the spreadsheet forgets a chosen z column.
  scene.inspector->set_RPE_z_column(1);
  scene.inspector->HKE_clear_spreadsheet();
  EXPECT_EQ(scene.inspector->get_RPE_z_column(), -1);
}

// With no empty perspective graph beside the table there is no z column
// to choose: the pop-up is disabled, yet still shows the column chosen
// among the table's columns rather than an empty bezel.
TEST(Table3DInspector, WithoutAPerspectiveGraphToFillTheZPopUpShowsItsChoiceDisabled) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  ASSERT_FALSE(scene.removed.empty());
  HK_Graphic_List *data = data_list(scene.perspective);
  ASSERT_NE(data, nullptr);
  // Putting a removed graphic back must happen before the columns are chosen, because the choice
  // renews the search that decides whether a graph is free to fill.
  data->HK_add_graphic(scene.removed[0].get());  // the graph is filled already
  scene.choose(-1, -1, 1);
  scene.inspector->RPE_update_z_column_popup();
  EXPECT_EQ(scene.inspector->get_HKE_nearest_empty_perspective_graph(), nullptr);
  // The expected length is taken from the table itself, as its column index at the minimum table
  // length, with one more item for "None".
  const uint32_t columns = HK_table_index_column(scene.store->get_HK_minimum_table_length());
  EXPECT_EQ(scene.z_popup->get_HK_item_count(), columns + 1);
  // Column 1 is item 2, since "None" takes item 0.
  EXPECT_EQ(scene.z_popup->get_HK_selected_index(), 2u);
  EXPECT_EQ(scene.z_popup->HK_item_at_index(0)->get_HK_title()->KOF_utf8_value(), "None");
  EXPECT_EQ(scene.z_popup->get_HK_is_enabled(), 0);
  // Even while disabled, the pop-up has to follow the chosen column, here back to "None".
  scene.inspector->set_RPE_z_column(-1);
  scene.inspector->RPE_update_z_column_popup();
  EXPECT_EQ(scene.z_popup->get_HK_selected_index(), 0u);
  // With the graph empty again the pop-up is enabled.
  data->HK_remove_all_graphics();
  // Emptying the list does not by itself reach the inspector; showing the tab runs the search
  // again and refreshes the pop-up.
  scene.inspector->HKE_show_spreadsheet_tab();
  EXPECT_EQ(scene.z_popup->get_HK_is_enabled(), 1);
}

// Follows two scatters into one graph. The first is made without a question; the second is added
// at once and its stacking is settled by the answer.
TEST(Table3DInspector, AScatterIsMadeFromThreeColumnsAndASecondOneMayBeRelative) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  ASSERT_EQ(scene.inspector->get_HKE_nearest_empty_perspective_graph(), scene.perspective);
  HK_Graphic_List *data = data_list(scene.perspective);
  // Taken before the pick, so that the later difference is the scatter's own doing.
  std::vector<uint32_t> readers = scene.readers();
  scene.pick(RPE_TABLE_SCATTER3D);
  ASSERT_EQ(data->get_HK_graphic_count(), 1u);
  KOT_Graphic_Master *scatter = data->HK_graphic_at_index(0);
  auto *source = dynamic_cast<RP_Scatter3D_Source *>(scatter->source_part);
  ASSERT_NE(source, nullptr);
  // The arranger in the source part is what ties the scatter to its table columns, so its class
  // and its z column are checked as well as the points.
  auto *listing = dynamic_cast<RP_Scatter3D_Table *>(source->get_KOT_arranger());
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->get_RP_z_column(), 2u);
  ASSERT_NE(source->get_RP_points(), nullptr);
  ASSERT_EQ(source->get_RP_points()->count, 5u);
  // The last row has r = 4, which gives 1 * 5, 2 * 5 and 3 * 5. These whole numbers are exact in
  // floating point, so plain equality holds.
  EXPECT_EQ(source->get_RP_points()->elements[4].x, 5);
  EXPECT_EQ(source->get_RP_points()->elements[4].y, 10);
  EXPECT_EQ(source->get_RP_points()->elements[4].z, 15);
  // Each of the three columns must gain exactly one reader.
  for (uint32_t &count : readers) ++count;
  EXPECT_EQ(scene.readers(), readers);
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(scatter->draw_part);
  ASSERT_TRUE(draw && draw->get_HK_point_tags() && draw->get_HK_point_tags()->get_HK_marker_graphic());
  EXPECT_EQ(draw->get_HK_point_tags()->get_HK_draws_markers(), 1);
  // With no earlier scatter there is nothing to be relative to, so no question appears and no
  // operation is set.
  EXPECT_EQ(scene.inspector->asked(), "");
  EXPECT_EQ(source->get_HK_data_operation(), nullptr);

  // The second scatter asks; "Relative" stacks its x and y on the first.
  scene.inspector->HKE_find_nearest_graphs();
  EXPECT_EQ(scene.inspector->get_HKE_nearest_empty_perspective_graph(), nullptr);
  // The search no longer offers the graph now that it holds a scatter. Setting the field directly
  // aims the next pick at it all the same.
  scene.inspector->nearest_empty_perspective_graph = scene.perspective;
  scene.pick(RPE_TABLE_SCATTER3D);
  ASSERT_EQ(data->get_HK_graphic_count(), 2u);
  // Both scatters are in the list before the question is answered; the answer changes the second
  // one's operation, not whether it exists.
  EXPECT_EQ(scene.inspector->asked(), "Relative Points?");
  // Button 2 is the "Relative" answer. It sets an operation for x and y and leaves z as it is in
  // the table.
  scene.inspector->RPE_scatter_question_ended(table3d_test::answer_with(2).get());
  auto *second = dynamic_cast<RP_Scatter3D_Source *>(data->HK_graphic_at_index(1)->source_part);
  auto *operation = dynamic_cast<RP_Data_Operation3D *>(second->get_HK_data_operation());
  ASSERT_NE(operation, nullptr);
  EXPECT_EQ(operation->x_operation, 1u);
  EXPECT_EQ(operation->y_operation, 1u);
  EXPECT_EQ(operation->z_operation, RP_STACK_NONE);
}

TEST(Table3DInspector, ASurfaceNeedsOnlyAZColumn) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  // Leaving x and y at -1 shows that a z column alone is enough to make a surface.
  scene.choose(-1, -1, 1);
  std::vector<uint32_t> readers = scene.readers();
  scene.pick(RPE_TABLE_SURFACE3D);
  HK_Graphic_List *data = data_list(scene.perspective);
  ASSERT_EQ(data->get_HK_graphic_count(), 1u);
  KOT_Graphic_Master *surface = data->HK_graphic_at_index(0);
  EXPECT_NE(dynamic_cast<RP_Surface3D_Table *>(surface->source_part->get_KOT_arranger()), nullptr);
  auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(surface->draw_part);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->get_RP_color_mode(), 2u);
  // The width is compared bit by bit, which pins the exact float: these bits are the
  // single-precision value nearest to 0.1. Copying with memcpy reads them without breaking the
  // aliasing rules.
  uint32_t bits = 0;
  const float width = draw->attributes->get_HK_line_width();
  std::memcpy(&bits, &width, sizeof bits);
  EXPECT_EQ(bits, 0x3DCCCCCDu);
  // Column 1 gains a reader, and columns 0 and 2, which the surface does not use, must keep their
  // counts.
  ++readers[1];
  EXPECT_EQ(scene.readers(), readers);
}

// A refused scatter must leave no trace: no graphic in the graph, no added reader on a column, and
// one question that names the reason.
TEST(Table3DInspector, AColumnInMetresAgainstAnXAxisInSecondsMakesNothing) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  // The axis unit lives in the mapping used by the data layer's draw part, so the test goes
  // through that layer rather than the graph's own draw part.
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(
      dynamic_cast<HK_Graph *>(scene.perspective)->get_HK_data_foreground_layer()->draw_part);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_coordinate_mapping());
  ASSERT_NE(mapping, nullptr);
  mapping->set_RP_x_unit(KOF_Unit{4, 4});
  // The unit reaches column 0 through a validator. The x axis already has another unit, so the two
  // disagree by the time the representation is picked.
  ZQ_Ref<KOT_Number_Validator> metres((new KOT_Number_Validator)->KOF_init_with_value_kind(2));
  metres->set_KOT_dimension_unit(KOF_Unit{1, 11});
  scene.store->HK_set_validator_for_column_type(metres.get(), 0, 2);
  // Read after the units are set up, so that the final comparison covers the refused pick alone.
  const std::vector<uint32_t> readers = scene.readers();
  scene.pick(RPE_TABLE_SCATTER3D);
  EXPECT_EQ(data_list(scene.perspective)->get_HK_graphic_count(), 0u);
  EXPECT_EQ(scene.inspector->asked(), "Incompatible Unit");
  EXPECT_EQ(scene.readers(), readers);
}

TEST(Table3DInspector, ATextYColumnIsChangedOnlyWhenTheUserSaysSo) {
  // Button 1 agrees to the change: the column becomes numeric and one graphic is added. Button 2
  // declines, which leaves the text type and the graph as they were.
  struct Case {
    uint32_t answer;
    uint32_t type_after;
    uint32_t added;
  } cases[] = {{1, HKE_TABLE_TYPE_NUMBER, 1}, {2, HKE_TABLE_TYPE_TEXT, 0}};
  for (const Case &c : cases) {
    // Each answer gets a fresh scene, because accepting changes the column type and adds a graphic
    // that would disturb the next case.
    Table3D_Scene scene;
    ASSERT_NE(scene.table, nullptr);
    scene.three_numeric_columns();
    // This has to follow the set-up of the three columns, which makes column 1 numeric.
    scene.store->HK_set_edit_type_of_column(1, HKE_TABLE_TYPE_TEXT);
    scene.choose(0, 1, -1);
    // Representation 0 goes to the nearest flat graph, so that graph's list is watched and not the
    // perspective one's.
    HK_Graphic_List *data = data_list(scene.inspector->get_HKE_nearest_graph());
    ASSERT_NE(data, nullptr);
    // The sample graphs may already hold graphics, so the test compares with this count instead of
    // a fixed number.
    const uint32_t before = data->get_HK_graphic_count();
    scene.pick(0);
    EXPECT_EQ(scene.inspector->asked(), "Incompatible Column Type");
    // The question is asked during the pick, but column and graph are judged after the answer,
    // which is delivered here directly.
    scene.inspector->HKE_column_type_alert_ended(table3d_test::answer_with(c.answer).get());
    EXPECT_EQ(scene.store->get_HK_column_types()->elements[1], c.type_after) << c.answer;
    EXPECT_EQ(data->get_HK_graphic_count(), before + c.added) << c.answer;
  }
}

TEST(Table3DInspector, StartUpActsOnlyForModeOneAndBuildsEachRecordOnce) {
  // Thirteen initializers mean indexes 0 to 12, so the two names checked are the first and the
  // last of the list.
  EXPECT_EQ(RPE_start_library_initializer_count(), 13u);
  EXPECT_STREQ(RPE_start_library_initializer_class_at(0), "RPE_Data3D_Column_Editor");
  EXPECT_STREQ(RPE_start_library_initializer_class_at(12), "RPE_Table3D_Inspector");
  RPE_start_library(0);
  RPE_start_library(3);
  // The record is fetched before the two starts in mode 1. Finding the same pointer afterwards
  // shows that neither start replaced it.
  KOT_Editor_Information *record = RPE_Table3D_Inspector::get_KOT_class_editor_information();
  ASSERT_NE(record, nullptr);
  RPE_start_library(1);
  RPE_start_library(1);
  EXPECT_EQ(RPE_Table3D_Inspector::get_KOT_class_editor_information(), record);
  EXPECT_EQ(KOF_text(record->get_KOT_bundle_name()), "Quorvel_RPE");
}

bool arranger_in_column(HK_Table_Edit *store, uint32_t column, KOT_Arranger *arranger) {
  // The table keeps one list of arrangers per column. A column past the end, or one without a
  // list, counts as not holding the arranger, and 0xFFFFFFFF is the index given for an element
  // that was not found.
  KOF_Object_Array *lists = store->get_HK_column_arrangers();
  auto *list = lists && column < lists->length ? dynamic_cast<KOF_Object_Array *>(lists->elements[column]) : nullptr;
  return list && list->KOF_object_array_index_of_element(arranger) != 0xFFFFFFFFu;
}

TEST(Table3DArrangerEditors, EachEditorAcceptsOnlyItsOwnGraphic) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  // The surface serves both specific editors: the scatter editor must refuse it and the point map
  // editor must accept it.
  scene.pick(RPE_TABLE_SURFACE3D);
  KOT_Graphic_Master *surface = data_list(scene.perspective)->HK_graphic_at_index(0);
  ZQ_Ref<RPE_Scatter3D_Arranger_Editor> scatter_editor(static_cast<RPE_Scatter3D_Arranger_Editor *>(
      (new RPE_Scatter3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<RPE_Point_Map3D_Arranger_Editor> map_editor(static_cast<RPE_Point_Map3D_Arranger_Editor *>(
      (new RPE_Point_Map3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<RPE_Arranger_Editor> base(static_cast<RPE_Arranger_Editor *>(
      (new RPE_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // Starting at 1 makes sure that the 0 expected after the first call comes from the editor's
  // answer.
  uint8_t answer = 1;
  std::string written = stderr_of([&] { answer = scatter_editor->KOT_can_attach_to(surface); });
  EXPECT_EQ(answer, 0);
  // The message is compared as a whole, newline included, so a change to its wording or to the
  // class names in it must be made here as well.
  EXPECT_EQ(written, "RPE_Scatter3D_Arranger_Editor cannot attach to the instance of RP_Point_Map3D class. The "
                     "instance must be of type 3D Scatter class.\n");
  EXPECT_EQ(map_editor->KOT_can_attach_to(surface), 1);
  written = stderr_of([&] { answer = base->KOT_can_attach_to(circle.get()); });
  EXPECT_EQ(answer, 0);
  // The base editor turns the circle down without writing a message, unlike the scatter editor
  // above.
  EXPECT_EQ(written, "");
}

// Heard the way the alert panel delivers them, the 3-D inspectors' answers
// read the panel's record and take no reference from it.
TEST(Table3DArrangerEditors, AnAnswerLeavesTheAlertsRecordToTheAlert) {
  struct Case {
    // Lambdas without captures convert to plain function pointers, so each row of the table can
    // say how to make its own target.
    ZQ_Root *(*make)();
    const char *action;
    uint32_t button;
  } cases[] = {
      {[]() -> ZQ_Root * {
         return (new RPE_Point_Map3D_Arranger_Editor)->KOT_init_with_user_facility_index(nullptr, 0);
       },
       "RPE_custom_feature_alert_ended:", KOT_ANSWER_FIRST},
      {[]() -> ZQ_Root * { return (new RPE_Table3D_Inspector)->KOT_init_with_user_facility_index(nullptr, 0); },
       "RPE_scatter_question_ended:", KOT_ANSWER_FIRST},
      {[]() -> ZQ_Root * { return (new RPE_Table3D_Inspector)->KOT_init_with_user_facility_index(nullptr, 0); },
       "HKE_column_type_alert_ended:", KOT_ANSWER_SECOND},
  };
  for (const Case &c : cases) {
    // A new target is made for each case and let go at the end of the pass, so one answer cannot
    // influence the next.
    ZQ_Ref<ZQ_Root> target(c.make());
    // The answer is sent by name, so the test first makes sure that the target knows the
    // operation; otherwise a missing one would look like a reference fault.
    ASSERT_TRUE(target->KOF_responds_to_selector(KOF_selector_from_name(c.action))) << c.action;
    const KOT_Heard_Alert_Answer heard = KOT_answer_alert_for_target_action_button(target.get(), c.action, c.button);
    EXPECT_EQ(heard.result_code, c.button) << c.action;
    EXPECT_TRUE(heard.alert_let_go) << c.action;
    // A handler that released the lent record would leave a smaller count, and one that kept a
    // reference would leave a larger one.
    EXPECT_EQ(heard.references_left, 2u) << c.action;
  }
}

TEST(Table3DArrangerEditors, ColumnPopUpsOfferNoneOnlyWhereAllowedAndMatchUnits) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  scene.pick(RPE_TABLE_SCATTER3D);
  KOT_Graphic_Master *scatter = data_list(scene.perspective)->HK_graphic_at_index(0);
  ZQ_Ref<RPE_Scatter3D_Arranger_Editor> editor(static_cast<RPE_Scatter3D_Arranger_Editor *>(
      (new RPE_Scatter3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  editor->x_column_index_popup = scene.x_popup.get();
  editor->z_column_index_popup = scene.z_popup.get();
  // Attaching comes after the pop-ups are assigned and before the unit is set below, so that the
  // page update further down works with the unit given here.
  editor->KOT_attach_to_graphic(scatter);
  // Column 1 in metres against an x axis in seconds; column 2 without a unit.
  editor->x_column_unit = KOF_Unit{4, 4};
  ZQ_Ref<KOT_Number_Validator> metres((new KOT_Number_Validator)->KOF_init_with_value_kind(2));
  metres->set_KOT_dimension_unit(KOF_Unit{1, 11});
  scene.store->HK_set_validator_for_column_type(metres.get(), 0, 2);
  // Nothing in the pop-ups reflects the new units until the page is updated, so the item checks
  // have to come after this call.
  editor->HKE_update_main_page();
  EXPECT_EQ(editor->get_HKE_x_column_index(), 0);
  EXPECT_EQ(editor->get_RPE_z_column(), 2);
  // "None" is disabled for both x and z of a scatter. Item 1, the column in metres, is refused for
  // x but allowed for z, where no conflicting unit was set. Item 2 has no unit and stays available
  // for x.
  struct Case {
    HK_Popup_Button_Qualifier *popup;
    uint32_t item;
    bool enabled;
  } cases[] = {{scene.x_popup.get(), 0, false}, {scene.z_popup.get(), 0, false}, {scene.x_popup.get(), 1, false},
               {scene.x_popup.get(), 2, true},  {scene.z_popup.get(), 1, true}};
  for (const Case &c : cases) {
    ASSERT_NE(c.popup->HK_item_at_index(c.item), nullptr);
    EXPECT_EQ(c.popup->HK_item_at_index(c.item)->get_KOI_is_enabled() != 0, c.enabled) << c.item;
  }
  // The column in use stays selected although its item is now disabled, so the pop-up keeps
  // showing what the scatter really reads.
  EXPECT_EQ(scene.x_popup->get_HK_selected_index(), 1u);
  ZQ_Ref<RPE_Point_Map3D_Arranger_Editor> map_editor(static_cast<RPE_Point_Map3D_Arranger_Editor *>(
      (new RPE_Point_Map3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> map_x = make_popup();
  map_editor->x_column_index_popup = map_x.get();
  // This editor is not attached to a graphic, so it is given the table directly before its pop-up
  // is filled.
  map_editor->associated_table = scene.store;
  map_editor->HKE_update_x_column_popup();
  ASSERT_NE(map_x->HK_item_at_index(0), nullptr);
  // A surface can do without an x column, so here "None" is a valid choice.
  EXPECT_EQ(map_x->HK_item_at_index(0)->get_KOI_is_enabled(), 1);
  editor->KOT_release_edit_part();
}

TEST(Table3DArrangerEditors, ANewYColumnMovesTheArrangerAndPaletteItemsSetTheirTypes) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  scene.pick(RPE_TABLE_SCATTER3D);
  KOT_Graphic_Master *scatter = data_list(scene.perspective)->HK_graphic_at_index(0);
  auto *listing = dynamic_cast<RP_Scatter3D_Table *>(scatter->source_part->get_KOT_arranger());
  ASSERT_NE(listing, nullptr);
  ZQ_Ref<RPE_Scatter3D_Arranger_Editor> editor(static_cast<RPE_Scatter3D_Arranger_Editor *>(
      (new RPE_Scatter3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> palette = make_popup();
  // The palette pop-up starts out empty, and the loop further down selects items 0 to 5, so six
  // have to be added first.
  for (uint32_t i = 0; i < 6; ++i) palette->HK_add_item();
  editor->y_column_index_popup = scene.y_popup.get();
  editor->color_index_type_popup = palette.get();
  editor->KOT_attach_to_graphic(scatter);
  editor->HKE_update_main_page();
  // Confirms the starting point, since the later absence from column 1 means something only if the
  // listing was there before.
  ASSERT_TRUE(arranger_in_column(scene.store, 1, listing));
  scene.y_popup->HK_select_item_at_index(3);  // column 2
  editor->HKE_y_column_action(scene.y_popup.get());
  EXPECT_EQ(listing->get_RP_y_column(), 2u);
  // Changing y takes the listing out of column 1 and puts it into column 2. Column 0 still serves
  // x and must keep it.
  EXPECT_FALSE(arranger_in_column(scene.store, 1, listing));
  EXPECT_TRUE(arranger_in_column(scene.store, 2, listing));
  EXPECT_TRUE(arranger_in_column(scene.store, 0, listing));
  EXPECT_EQ(listing->get_RP_x_column(), 0u);
  // Position in this array is the pop-up item and the value is the palette type: items 0 to 3 map
  // to themselves, item 4 to 100 and item 5 back to 0.
  const uint32_t expected[] = {0, 1, 2, 3, 100, 0};
  for (uint32_t item = 0; item < 6; ++item) {
    palette->HK_select_item_at_index(item);
    editor->HKE_palette_colors_action(palette.get());
    EXPECT_EQ(listing->get_RP_palette_color_type(), expected[item]) << item;
  }
  // A listing missing from its old column's list is reported, not trusted.
  KOF_Object_Array *lists = scene.store->get_HK_column_arrangers();
  auto *list = dynamic_cast<KOF_Object_Array *>(lists->elements[2]);
  // Breaks the bookkeeping on purpose: y now reads column 2, so taking the listing out of that
  // column's list makes the next move find it missing.
  list->KOF_remove_element_at_index(list->KOF_object_array_index_of_element(listing));
  scene.y_popup->HK_select_item_at_index(2);  // column 1
  const std::string written = stderr_of([&] { editor->HKE_y_column_action(scene.y_popup.get()); });
  EXPECT_NE(written.find("Arranger not referenced when it should have been."), std::string::npos);
  // The missing entry is reported, yet the move is still completed and the listing is registered
  // with column 1.
  EXPECT_TRUE(arranger_in_column(scene.store, 1, listing));
  editor->KOT_release_edit_part();
}

TEST(Table3DArrangerEditors, OneUndoOfASurfacePaletteChangeRestoresThePagePixelEqual) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  scene.pick(RPE_TABLE_SURFACE3D);
  KOT_Graphic_Master *surface = data_list(scene.perspective)->HK_graphic_at_index(0);
  ASSERT_NE(surface, nullptr);
  // Undo reaches the history of the graphic focused in the root layer.
  auto *view = dynamic_cast<KOT_View_Master *>(scene.document->get_KOT_page_widget());
  ZQ_Root *page = view->get_KOT_page_layer(), *root = nullptr;
  // `root` starts as null, so a send that delivers no layer is caught by the assertion below.
  KOT_send_for(page, "get_HK_root_layer", '@', &root);
  auto *root_layer = dynamic_cast<KOT_Graphic_Master *>(root);
  ASSERT_NE(root_layer, nullptr);
  dynamic_cast<HK_Layer_Edit *>(root_layer->edit_part)->set_HK_focused_graphic(surface);
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page));
  ZQ_Ref<RPE_Point_Map3D_Arranger_Editor> editor(static_cast<RPE_Point_Map3D_Arranger_Editor *>(
      (new RPE_Point_Map3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> palette = make_popup();
  // Five items are needed because the test selects item 4, the one that sets palette type 100.
  for (uint32_t i = 0; i < 5; ++i) palette->HK_add_item();
  editor->color_index_type_popup = palette.get();
  editor->KOT_attach_to_graphic(surface);
  auto draw_page = [&] {
    // Each call renders the page at half its width and height into a new bitmap and returns the
    // pixels by value, so the earlier picture is untouched by the later one.
    ZQP_Bitmap bitmap;
    EXPECT_EQ(HK_draw_document_page_pixels(scene.document.get(), 1, HK_SAMPLE_PAGE_WIDTH / 2,
                                           HK_SAMPLE_PAGE_HEIGHT / 2, &bitmap),
              1);
    return bitmap.pixels;
  };
  auto palette_type = [&] {
    // The arranger is looked up again on each call, so the answer does not depend on undo keeping
    // the same object. A missing listing gives 0xFFFFFFFF, which differs from both expected types,
    // 0 and 100.
    auto *listing = dynamic_cast<RP_Table3D_Listing *>(surface->source_part->get_KOT_arranger());
    return listing ? listing->get_RP_palette_color_type() : 0xFFFFFFFFu;
  };
  // The surface paints the colours of its fill gradient from the start,
  // as it does once read back (an empty table paints grey levels).
  auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(surface->draw_part);
  ASSERT_NE(draw, nullptr);
  EXPECT_GT(draw->get_HK_color_table()->count, 0u);
  // The picture is taken before the palette changes and serves as the standard for the page after
  // undo.
  const std::vector<uint8_t> before = draw_page();
  palette->HK_select_item_at_index(4);
  editor->HKE_palette_colors_action(palette.get());
  EXPECT_EQ(palette_type(), 100u);
  // One undo must be enough, so the palette action has to record its change as a single step.
  ASSERT_EQ(undo->HK_undo(), 1);
  EXPECT_EQ(palette_type(), 0u);
  const std::vector<uint8_t> undone = draw_page();
  // The sizes must agree before the loop, which uses one index for both buffers.
  ASSERT_EQ(undone.size(), before.size());
  uint32_t differing = 0;
  // A pixel takes four bytes, so the loop steps by four and counts differing pixels rather than
  // bytes.
  for (size_t i = 0; i < undone.size(); i += 4)
    if (std::memcmp(&undone[i], &before[i], 4) != 0) ++differing;
  EXPECT_EQ(differing, 0u);
  editor->KOT_release_edit_part();
}

// Covers two links that the 3-D arranger editors set up: the legend surrogate pointing back to its
// editor, and the text companion of the editor currently shown, which receives the attached
// graphic.
TEST(Table3DArrangerEditors, TheThreeDKindsShareTheLegendSurrogateAndBindTheShownDataCompanion) {
  Table3D_Scene scene;
  ASSERT_NE(scene.table, nullptr);
  scene.three_numeric_columns();
  scene.choose(0, 1, 2);
  scene.pick(RPE_TABLE_SCATTER3D);
  KOT_Graphic_Master *scatter = data_list(scene.perspective)->HK_graphic_at_index(0);
  ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
      (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HKE_Data_Graphic_Editor> shown(static_cast<HKE_Data_Graphic_Editor *>(
      (new HKE_Data_Graphic_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<HK_Data_Text> companion(static_cast<HK_Data_Text *>((new HK_Data_Text)->KOF_init()));
  shown->text_coder = companion.get();
  // The scatter editor is not given the companion itself. It reaches it through its owner, whose
  // current editor is the one made current here.
  controller->set_KOT_current_editor(shown.get());
  ZQ_Ref<RPE_Scatter3D_Arranger_Editor> editor(static_cast<RPE_Scatter3D_Arranger_Editor *>(
      (new RPE_Scatter3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  ZQ_Ref<RPE_Point_Map3D_Arranger_Editor> map_editor(static_cast<RPE_Point_Map3D_Arranger_Editor *>(
      (new RPE_Point_Map3D_Arranger_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  editor->HKE_create_surrogates();
  map_editor->HKE_create_surrogates();
  ASSERT_NE(editor->get_HKE_legend_surrogate(), nullptr);
  EXPECT_NE(map_editor->get_HKE_legend_surrogate(), nullptr);
  // The owner has to be set before attaching, because the companion is bound to the scatter during
  // the attach.
  editor->set_KOT_owner(controller.get());
  editor->KOT_attach_to_graphic(scatter);
  EXPECT_EQ(companion->graphic, scatter);
  EXPECT_EQ(editor->get_HKE_legend_surrogate()->get_HKE_arranger_inspector(), editor.get());
  // The links are undone while everything still exists. At the end of the test the companion is
  // destroyed before `shown`, and `shown` before the controller, so the plain pointer and the
  // current editor are cleared first.
  editor->KOT_release_edit_part();
  controller->set_KOT_current_editor(nullptr);
  shown->text_coder = nullptr;
}

}  // namespace table3d_test

// Stacking a point graphic on its neighbours in a graph: offsets against
// the previous or the next graphic, applying them back, point edits (also
// made with the mouse through the edit part), independence, dependents
// updated once through the busy flag, and the archive.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_stacking_data_operation.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace stacking_data_operation_test {

namespace {

// A graph (a layer) of polygons (or graphics of another point kind) with
// the given points.
struct Stacked_Graph {
  ZQ_Ref<HK_Layer> graph{zqt_new_layer()};
  ZQ_Ref<HK_Simple_Content_Index> index{(new HK_Simple_Content_Index)->init_HK_with_graphic(graph.get())};
  std::vector<KOT_Graphic_Master *> graphics;
  explicit Stacked_Graph(std::initializer_list<std::vector<KOG_Point>> point_sets,
                         HK_Class_Information *(*kind_record)() = HK_Polygon::HK_class_information) {
    // The kind's record asked for in the run mode with edit parts (a record
    // keeps the run mode it was made in), as the tests expect.
    KOT_set_run_mode(1);
    HK_Class_Information *kind = kind_record();
    for (const auto &set : point_sets) {
      KOT_Graphic_Master *g = kind->HK_new_graphic_with_parent(graph.get());
      KOG_Point_Array *points = source(g)->get_HK_points();
      points->KOF_resize_to_length(0);
      for (KOG_Point p : set) points->KOG_append_point(p);
      index->HK_register_graphic(g);
      graphics.push_back(g);
    }
  }
  // Each source owns its record (the tests' and the ones stacking made for
  // the neighbours): let them go while the graphics they name still live.
  ~Stacked_Graph() {
    for (KOT_Graphic_Master *g : graphics) source(g)->set_HK_data_operation(nullptr);
  }
  static HK_Polygon_Source *source(KOT_Graphic_Master *g) { return static_cast<HK_Polygon_Source *>(g->source_part); }
  HK_Stacking_Data_Operation *stack(uint32_t i) {
    auto *op = (new HK_Stacking_Data_Operation)->HK_init_with_graphic(graphics[i]);
    source(graphics[i])->set_HK_data_operation(op);
    op->HK_find_neighbours();
    return op;
  }
  KOG_Point point(uint32_t g, uint32_t i) const { return source(graphics[g])->get_HK_points()->elements[i]; }
  uint32_t count(uint32_t g) const { return source(graphics[g])->get_HK_points()->count; }
  HK_Polygon_Edit *edit(uint32_t g) const { return static_cast<HK_Polygon_Edit *>(graphics[g]->edit_part); }
  // The view points of the draw part (the points as drawn; no mapping
  // copies them).
  std::vector<KOG_Point> drawn(uint32_t g) const {
    KOG_Float_Point_Array *view = static_cast<HK_Polygon_Draw *>(graphics[g]->draw_part)->view_points;
    std::vector<KOG_Point> out;
    for (uint32_t i = 0; view && i < view->count; ++i) out.push_back({view->elements[i].x, view->elements[i].y});
    return out;
  }
};

}  // namespace

TEST(StackingDataOperation, OffsetsFollowThePreviousGraphicAndApplyBack) {
  Stacked_Graph s({{{1, 10}, {2, 20}, {3, 30}}, {{11, 15}, {12, 25}, {13, 35}}});
  HK_Stacking_Data_Operation *first = s.stack(0);
  HK_Stacking_Data_Operation *second = s.stack(1);
  EXPECT_EQ(first->get_HK_previous_graphic(), nullptr);
  EXPECT_EQ(first->get_HK_next_graphic(), s.graphics[1]);
  EXPECT_EQ(second->get_HK_previous_graphic(), s.graphics[0]);

  // First in the graph: no previous neighbour, the raw x values are kept.
  first->set_HK_x_operation(HK_STACK_ON_PREVIOUS);
  EXPECT_EQ(first->get_HK_offsets()->elements[1].x, 2.0);
  first->HK_apply_offsets();
  EXPECT_EQ(s.point(0, 1).x, 2.0);
  first->set_HK_x_operation(HK_STACK_NONE);

  // Stacked in x on the previous graphic, y raw.
  second->set_HK_x_operation(HK_STACK_ON_PREVIOUS);
  EXPECT_EQ(second->get_HK_offsets()->elements[2].x, 10.0);
  EXPECT_EQ(second->get_HK_offsets()->elements[2].y, 35.0);
  second->HK_set_offset_at_index_point(1, KOG_Point{7, 8});
  EXPECT_EQ(second->get_HK_offsets()->elements[1].x, 5.0);
  EXPECT_EQ(second->get_HK_offsets()->elements[1].y, 8.0);
  EXPECT_FALSE(second->get_HK_is_independent());
  EXPECT_FALSE(first->get_HK_is_independent());  // its next graphic stands on it
  // The neighbour moves; applying follows it.
  Stacked_Graph::source(s.graphics[0])->get_HK_points()->elements[1].x = 100;
  second->HK_apply_offsets();
  EXPECT_EQ(s.point(1, 1).x, 105.0);
  EXPECT_EQ(s.point(1, 1).y, 8.0);
  // A neighbour with fewer points cuts the graphic's points.
  Stacked_Graph::source(s.graphics[0])->get_HK_points()->KOF_resize_to_length(2);
  second->HK_apply_offsets();
  EXPECT_EQ(s.count(1), 2u);
}

TEST(StackingDataOperation, StackingOnTheNextGivesTheNeighbourAnOperationAndUpdatesEachOtherOnce) {
  Stacked_Graph s({{{0, 1}, {1, 2}}, {{0, 5}, {1, 6}}});
  HK_Stacking_Data_Operation *first = s.stack(0);
  first->set_HK_y_operation(HK_STACK_ON_NEXT);
  auto *made = dynamic_cast<HK_Stacking_Data_Operation *>(Stacked_Graph::source(s.graphics[1])->get_HK_data_operation());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_HK_y_operation(), HK_STACK_NONE);
  EXPECT_EQ(first->get_HK_offsets()->elements[0].y, -4.0);
  made->HK_find_neighbours();
  made->set_HK_y_operation(HK_STACK_ON_PREVIOUS);  // stacked on each other

  // A change of the second reaches the first and stops there.
  EXPECT_TRUE(made->HK_begin_data_change());
  s.graphics[0]->bounds_part->set_KOT_bounds_state(0);
  made->HK_end_data_change();
  EXPECT_EQ(s.graphics[0]->bounds_part->get_KOT_bounds_state(), 3);
  EXPECT_EQ(made->get_HK_reference_state(), uint32_t(HK_REFERENCE_REFRESHED));
  EXPECT_EQ(made->busy, 0);
  EXPECT_EQ(first->busy, 0);

  // Offsets and codes survive the archive; neighbours are not archived.
  KOT_Encoding_Options_Record o{};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer{(new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)};
  writer->KOT_encode_root_object(first);
  ZQ_Ref<KOT_Dictionary_Coder> reader{(new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)};
  ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding())};
  auto *read = dynamic_cast<HK_Stacking_Data_Operation *>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_HK_y_operation(), HK_STACK_ON_NEXT);
  ASSERT_EQ(read->get_HK_offsets()->count, 2u);
  EXPECT_EQ(read->get_HK_offsets()->elements[1].y, -4.0);
  EXPECT_EQ(read->get_HK_next_graphic(), nullptr);

  // The archive names the record by its listed name (the name archives
  // use), and that name reads back as this class.
  const std::string text = KOF_text(writer->get_KOT_encoding());
  EXPECT_NE(text.find("HK_View_Settings"), std::string::npos) << text;
  EXPECT_EQ(text.find("HK_Stacking_Data_Operation"), std::string::npos) << text;
  EXPECT_NE(dynamic_cast<HK_View_Settings *>(back.get()), nullptr);
}

// The point sources reach the record by name only: the dependent-update
// bracket and the re-derivation after a frame change.
TEST(StackingDataOperation, ThePointSourcesNamesBracketAChangeAndRederiveTheOffsets) {
  Stacked_Graph s({{{0, 1}, {1, 2}}, {{0, 5}, {1, 6}}});
  HK_Stacking_Data_Operation *first = s.stack(0);
  HK_Stacking_Data_Operation *second = s.stack(1);
  second->set_HK_y_operation(HK_STACK_ON_PREVIOUS);
  EXPECT_EQ(second->get_HK_offsets()->elements[1].y, 4.0);

  uint8_t pending = 0;
  ASSERT_TRUE(first->KOF_perform_selector_with_arguments(ZQ_SEL("HK_begin_dependent_update"), "C", nullptr, &pending));
  EXPECT_EQ(pending, 1);  // the second stands on the first
  s.graphics[1]->bounds_part->set_KOT_bounds_state(0);
  ASSERT_TRUE(first->KOF_perform_selector_with_arguments(ZQ_SEL("HK_end_dependent_update"), "v", nullptr, nullptr));
  EXPECT_EQ(s.graphics[1]->bounds_part->get_KOT_bounds_state(), 3);

  // The second graphic's points were moved: its offsets are taken again
  // from the new points less the first graphic's.
  Stacked_Graph::source(s.graphics[1])->get_HK_points()->elements[1].y = 10;
  ASSERT_TRUE(second->KOF_perform_selector_with_arguments(ZQ_SEL("HK_rederive_own_values"), "v", nullptr, nullptr));
  EXPECT_EQ(second->get_HK_offsets()->elements[1].y, 8.0);
}

// Curves stacked in y: editing the points of the upper curve with its edit
// part keeps its offsets against the lower curve, and the points drawn
// follow the offsets and the lower curve, also when the lower one is edited.
TEST(StackingDataOperation, PointEditsOfAStackedCurveKeepItsOffsetsAndTheDrawnPointsFollow) {
  Stacked_Graph s({{{0, 1}, {1, 2}, {2, 3}}, {{0, 11}, {1, 12}, {2, 13}}}, HK_Function::HK_class_information);
  HK_Stacking_Data_Operation *upper = s.stack(1);
  upper->set_HK_y_operation(HK_STACK_ON_PREVIOUS);
  auto *lower = dynamic_cast<HK_Stacking_Data_Operation *>(Stacked_Graph::source(s.graphics[0])->get_HK_data_operation());
  ASSERT_NE(lower, nullptr);  // made for the graphic stacked on
  ASSERT_NE(s.edit(1), nullptr);
  // The rows stored, the drawn points of the upper curve, and that each
  // drawn point is its offset plus the lower curve's point of the row.
  auto check = [&](const std::vector<KOG_Point> &offsets, const std::vector<KOG_Point> &drawn, const char *step) {
    SCOPED_TRACE(step);
    KOG_Point_Array *stored = upper->get_HK_offsets();
    ASSERT_EQ(stored->count, offsets.size());
    for (uint32_t i = 0; i < stored->count; ++i) {
      EXPECT_EQ(stored->elements[i].x, offsets[i].x) << i;
      EXPECT_EQ(stored->elements[i].y, offsets[i].y) << i;
    }
    ASSERT_EQ(s.count(1), drawn.size());
    const std::vector<KOG_Point> view = s.drawn(1);
    ASSERT_EQ(view.size(), drawn.size());
    for (uint32_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(s.point(1, i).x, drawn[i].x) << i;
      EXPECT_EQ(s.point(1, i).y, drawn[i].y) << i;
      EXPECT_EQ(s.point(1, i).y, stored->elements[i].y + s.point(0, i).y) << i;
      EXPECT_EQ(view[i].x, drawn[i].x) << i;
      EXPECT_EQ(view[i].y, drawn[i].y) << i;
    }
  };

  // Moved: the offset of the row is the new point less the lower point.
  s.edit(1)->HK_move_point_to(1, KOT_Point{1, 20});
  check({{0, 10}, {1, 18}, {2, 10}}, {{0, 11}, {1, 20}, {2, 13}}, "move");
  // The lower curve's point moves: the upper one keeps its offset.
  s.edit(0)->HK_move_point_to(1, KOT_Point{1, 5});
  EXPECT_EQ(lower->get_HK_offsets()->elements[1].y, 5.0);
  check({{0, 10}, {1, 18}, {2, 10}}, {{0, 11}, {1, 23}, {2, 13}}, "lower moved");
  // Inserted: the new row's offset is taken against the lower point of
  // that row; the stacked points reach as far as the lower curve's.
  s.edit(1)->HK_insert_point_at(KOT_Point{0.5, 30}, 1);
  check({{0, 10}, {0.5, 25}, {1, 18}, {2, 10}}, {{0, 11}, {0.5, 30}, {1, 21}}, "insert");
  // Removed: the row's offset goes with it.
  s.edit(1)->HK_remove_point_at(1);
  check({{0, 10}, {1, 18}, {2, 10}}, {{0, 11}, {1, 23}, {2, 13}}, "remove");
  EXPECT_EQ(upper->get_HK_y_operation(), uint32_t(HK_STACK_ON_PREVIOUS));
  EXPECT_EQ(upper->get_HK_previous_graphic(), s.graphics[0]);

  // The page shown in the graph's view is displayed again after an edit.
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page((new KOT_Page_Layer)->KOT_init_with_view_master(view.get()));
  view->page_layer = page.get();
  ASSERT_EQ(s.graphics[1]->owner_graphic, s.graph.get());
  s.graph->widget = view.get();
  page->KOT_reset_display_requests();
  upper->HK_redisplay_page();
  EXPECT_EQ(page->get_KOT_display_request_count(), 1u);
  s.graph->widget = nullptr;
  view->page_layer = nullptr;
}

// A full redisplay asks the page of the graph's view to stop displaying
// piece by piece and marks its host view; the display layer's archived
// flag is left as the page was saved.
TEST(StackingDataOperation, AFullRedisplayTurnsOffThePagesIncrementalDisplay) {
  Stacked_Graph s({{{0, 1}, {1, 2}}, {{0, 5}, {1, 6}}});
  HK_Stacking_Data_Operation *upper = s.stack(1);
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<HK_Page_Layer> page(static_cast<HK_Page_Layer *>((new HK_Page_Layer)->KOT_init_with_view_master(view.get())));
  ZQ_Ref<KOT_Display_Layer> display((new KOT_Display_Layer)->KOT_init_with_view_master(view.get()));
  ZQ_Ref<KOI_View> host((new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 100}}));
  view->page_layer = page.get();
  view->display_layer = display.get();
  page->set_KOT_host_view(host.get());
  host->KOI_does_need_displayed = 0;
  s.graph->widget = view.get();
  ASSERT_EQ(page->get_HK_does_display_incrementally(), 1);
  upper->HK_request_full_redisplay();
  EXPECT_EQ(page->get_HK_does_display_incrementally(), 0);
  EXPECT_EQ(host->KOI_does_need_displayed, 1);
  EXPECT_EQ(display->forces_full_display, 0);
  s.graph->widget = nullptr;
  view->page_layer = nullptr;
  view->display_layer = nullptr;
}

}  // namespace stacking_data_operation_test

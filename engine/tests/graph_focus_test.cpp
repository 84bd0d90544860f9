// Focusing a graph of the sample graph book through the page's own event
// path: a click on the linear graph's curve selects the graph, a double
// click there makes its data foreground layer the page's root layer, a
// click on the curve then selects the curve (the hit test of a data layer
// runs in view coordinates, tolerance in view points) and one beside it
// selects nothing; Escape, or a double click in the data layer, ends the
// focus; with Option the double click focuses the data background layer.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace graph_focus_test {

// The sample graph book, decoded as the program opens it.
struct Sample_Graph_Page {
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"graph_focus"};
  Backstore_Folder backstore{folder.path()};
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  HK_Page_Layer *page = nullptr;
  HK_Layer *overlay = nullptr;
  HK_Single_Coordinate_Graph *graph = nullptr;
  KOT_Graphic_Master *curve = nullptr;

  Sample_Graph_Page() {
    KOT_set_run_mode(1);
    const std::string book = folder.file("sample_graph.zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    stderr_of([&] {
      HK_write_sample_graph_book(path.get());
      document.reset(dynamic_cast<HK_Graphic_Document *>(
          KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    });
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    page = view ? dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer()) : nullptr;
    overlay = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
    graph = overlay ? dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0))
                    : nullptr;
    HK_Graphic_List *data = graph ? HK_graphic_list_of(graph->data_foreground_layer) : nullptr;
    curve = data && data->get_HK_graphic_count() ? data->HK_graphic_at_index(0) : nullptr;
  }
  ~Sample_Graph_Page() { KOT_set_run_mode(saved_mode); }

  // The view point of the curve's point i (data coordinates mapped).
  KOT_Point curve_point(uint32_t i) const {
    double x = 0, y = 0;
    HK_sample_graph_curve_point(i, HK_SAMPLE_GRAPH_CURVE_POINTS, &x, &y);
    KOG_Point p{x, y};
    static_cast<HK_Graphic_Draw *>(curve->draw_part)->coordinate_mapping->HK_point_to_view(&p);
    return KOT_Point{p.x, p.y};
  }

  ZQ_Ref<KOT_Event_Record> record(uint32_t type, KOT_Point at, uint32_t clicks, uint32_t flags = 0) const {
    ZQ_Ref<KOT_Event_Record> r((new KOT_Event_Record)->KOF_init());
    r->type = type;
    r->location = at;
    r->click_count = clicks;
    r->modifier_flags = flags;
    return r;
  }
  // A press and a release at the point, the press counted as the click.
  void click(KOT_Point at, uint32_t clicks, uint32_t flags = 0) {
    page->KOT_window_mouse_down_using_record(record(KOT_EVENT_LEFT_MOUSE_DOWN, at, clicks, flags).get());
    page->KOT_window_mouse_up_using_record(record(KOT_EVENT_LEFT_MOUSE_UP, at, clicks, flags).get());
  }
  void double_click(KOT_Point at, uint32_t flags = 0) {
    click(at, 1, flags);
    click(at, 2, flags);
  }
  void key(uint32_t character) {
    ZQ_Ref<KOT_Event_Record> r = record(KOT_EVENT_KEY_DOWN, KOT_Point{0, 0}, 0);
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    text->KOF_widestring_append_element(character);
    r->set_KOT_characters(text.get());
    page->KOT_window_key_down_using_record(r.get());
  }
  HK_Layer_Edit *edit_of(KOT_Graphic_Master *layer) const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  uint32_t selected_in(KOT_Graphic_Master *layer) const {
    return edit_of(layer)->get_HK_graphic_list()->get_HK_graphic_count();
  }
  bool selected(KOT_Graphic_Master *layer, KOT_Graphic_Master *graphic) const {
    HK_Graphic_List *list = edit_of(layer)->get_HK_graphic_list();
    return list->get_HK_graphic_count() == 1 && list->HK_graphic_at_index(0) == graphic;
  }
};

}  // namespace graph_focus_test

using namespace graph_focus_test;

TEST(GraphFocus, ADoubleClickFocusesTheDataLayerWhereTheCurveIsSelectedAndEscapeOrADoubleClickEndsIt) {
  Sample_Graph_Page s;
  ASSERT_NE(s.page, nullptr);
  ASSERT_NE(s.curve, nullptr);
  const KOT_Point on_curve = s.curve_point(HK_SAMPLE_GRAPH_CURVE_POINTS / 3);
  const KOT_Point beside = KOT_Point{on_curve.x, on_curve.y + 40};
  ASSERT_EQ(s.page->get_HK_root_layer(), s.overlay);
  // A click on the curve selects the graph, the page's graphic.
  s.click(on_curve, 1);
  EXPECT_TRUE(s.selected(s.overlay, s.graph));
  // The double click focuses it: the data foreground layer takes presses.
  s.click(on_curve, 2);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.graph->data_foreground_layer);
  EXPECT_EQ(s.edit_of(s.graph->data_foreground_layer)->get_HK_focusing_graph(), s.graph);
  EXPECT_EQ(s.edit_of(s.overlay)->get_HK_focused_layer(), s.graph->data_foreground_layer);
  EXPECT_EQ(static_cast<HK_Graph_Edit *>(s.graph->edit_part)->get_HK_focused_layer(), s.graph->data_foreground_layer);
  // The curve is hit where it is drawn and missed beside it.
  s.click(on_curve, 1);
  EXPECT_TRUE(s.selected(s.graph->data_foreground_layer, s.curve));
  EXPECT_TRUE(s.curve->edit_part->get_KOT_is_selected());
  s.click(beside, 1);
  EXPECT_EQ(s.selected_in(s.graph->data_foreground_layer), 0u);
  // Escape ends the focus.
  s.click(on_curve, 1);
  s.key(27);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.overlay);
  EXPECT_EQ(s.edit_of(s.graph->data_foreground_layer)->get_HK_focusing_graph(), nullptr);
  EXPECT_EQ(s.edit_of(s.overlay)->get_HK_focused_layer(), nullptr);
  EXPECT_EQ(static_cast<HK_Graph_Edit *>(s.graph->edit_part)->get_HK_focused_layer(), nullptr);
  EXPECT_EQ(s.selected_in(s.graph->data_foreground_layer), 0u);
  EXPECT_FALSE(s.curve->edit_part->get_KOT_is_selected());
  // Focused again, a double click in the data layer ends it as well; a
  // click on the curve then selects the graph.
  s.double_click(on_curve);
  ASSERT_EQ(s.page->get_HK_root_layer(), s.graph->data_foreground_layer);
  s.double_click(beside);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.overlay);
  s.click(on_curve, 1);
  EXPECT_TRUE(s.selected(s.overlay, s.graph));
  // With Option the double click focuses the data background layer.
  s.click(on_curve, 2, KOT_ALTERNATE_KEY_MASK);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.graph->data_background_layer);
  s.key(27);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.overlay);
}

TEST(GraphFocus, EscapeWithoutAFocusedGraphLeavesThePageAlone) {
  Sample_Graph_Page s;
  ASSERT_NE(s.page, nullptr);
  ASSERT_NE(s.curve, nullptr);
  s.click(s.curve_point(10), 1);
  s.key(27);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.overlay);
  EXPECT_TRUE(s.selected(s.overlay, s.graph));
}

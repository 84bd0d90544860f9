// A signal presenter over the data controller, fed a sine and a ramp on
// two channels by a deterministic clock (rows handed in between update
// ticks), fills the two coordinates of the sample strip-chart graph: after
// ten ticks page 1 rendered as PNG (time zone UTC) matches the stored
// tests/data/acquired_signal_reference.png within a small per-pixel
// tolerance, and a tick with no new rows takes the quick path (no
// relayout). ZQ_WRITE_ACQUIRED_SIGNAL_REFERENCE=1 writes a new reference
// (look at it before committing it).
#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/tests/support/hk_page_image_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/kit/kot_color_value.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace acquired_render_test {

// ZQ_TEST_DATA_DIR is joined on as a plain string, so the slash before the file name has to be
// written here.
const std::string k_reference = std::string(ZQ_TEST_DATA_DIR) + "/acquired_signal_reference.png";

// The signal presenter with the acquisition library's channel hook: the
// channel graphics are rebuilt whenever the channels changed. Counts the
// rescales that laid the graph out again.
class HKT_Signal_Presenter : public HK_Data_Graph_Presenter_A {
  ZQ_DECLARE_CLASS(HKT_Signal_Presenter)
 public:
  // Each rescale raises exactly one of the two. The ten ticks have already moved both by the time
  // the test looks at the quick path, so it compares differences and not absolute counts.
  uint32_t relayouts = 0, quick = 0;
  void HK_channels_did_change() override { HK_build_channel_graphics(); }
  // The base does the work and answers nonzero when it laid the graph out again. The answer goes
  // back unchanged, so counting does not alter what the caller does next.
  uint8_t HK_rescale_multiple_coordinates() override {
    const uint8_t relaid = HK_Data_Graph_Presenter_A::HK_rescale_multiple_coordinates();
    ++(relaid ? relayouts : quick);
    return relaid;
  }
};
ZQ_DEFINE_CLASS(HKT_Signal_Presenter, HK_Data_Graph_Presenter_A, {}, {})

KOF_Unsigned_Array *render_unsigned_array(const std::vector<uint32_t> &values) {
  auto *a = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(128));
  for (uint32_t v : values) KOF_unsigned_array_append(a, v);
  return a;
}

}  // namespace acquired_render_test

using namespace acquired_render_test;

// Everything here runs on the test's own thread: the source is unthreaded, its fields are filled
// by hand and the tick is called directly. That fixes which rows each tick sees, which a
// comparison of pixels depends on.
TEST(AcquiredSignalGraph, TenTicksOverTheControllerRenderTheReferenceAndAScrollOnlyTickIsQuick) {
  // The scopes are destroyed in reverse order of declaration, so the shared facility outlives the
  // document, store and controller made below it.
  Shared_Facility_Scope shared;
  Run_Mode_Scope run_mode(1);
  // The rows carry absolute times, so without a fixed zone the image could differ between
  // machines.
  Time_Zone_Scope utc("UTC");
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"acquired_signal_graph"};
  Backstore_Folder backstore(folder.path());
  const std::string book = folder.file("sample_strip_chart.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  // The same path is needed in two forms: a string for the writer and a file object for the
  // decoder.
  file->KOF_set_path_text(book.c_str());
  ASSERT_EQ(HK_write_sample_strip_chart_book(path.get()), 1);
  // The cast gives null for a document of another type as well as for a failed decode, so the one
  // check below covers both.
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  // The graph is found by position, as graphic 0 of the page's active layer. A sample book with
  // another graphic in front would make this cast fail or pick the wrong graph.
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(graph, nullptr);

  // The store, a plain source to hand rows in, the controller and the
  // presenter on two y axes.
  ZQ_Ref<HK_Backstore_Row_Store> store((new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(4));
  store->set_HK_channel_count(2);
  // With the ring off the store is expected to keep the whole run; the curve is later checked for
  // the full 300 rows.
  store->set_HK_is_ring(0);
  // The last argument 0 asks for an unthreaded source, so rows enter the store only through the
  // loop below.
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store.get(), 0));
  source->set_HK_channel_count(2);
  ZQ_Ref<HK_Data_Controller> controller((new HK_Data_Controller)->HK_init_with_user_facility(nullptr));
  controller->set_HK_data_repository(store.get());
  auto *presenter = static_cast<HKT_Signal_Presenter *>((new HKT_Signal_Presenter)->HK_init_with_graph(graph));
  presenter->set_HK_controller(controller.get());
  presenter->set_HK_data_repository(store.get());
  // The two lists are read side by side, one entry per slot: slot 0 puts channel 0 on y axis 0,
  // and slot 1 puts channel 1 on y axis 1.
  ZQ_Ref<KOF_Unsigned_Array> y_axes(render_unsigned_array({0, 1})), channels(render_unsigned_array({0, 1}));
  presenter->set_HK_slot_y_axes(y_axes.get());
  presenter->set_HK_slot_channels(channels.get());
  controller->set_HK_signal_presenter(presenter);
  // The controller holds its own reference since the call above, so this gives up the one from
  // creation. The raw pointer stays usable below as long as the controller keeps the presenter.
  presenter->KOF_release();
  // The tick passes over a presenter that is not active, so without this line no data graphics
  // would be filled.
  controller->set_HK_signal_presenter_active(1);

  // Ten ticks of 30 rows each, one row a second from a fixed start.
  const double start = 1700000000;
  // The row number runs on across ticks, so the times go without a gap from start to start + 299.
  int row = 0;
  for (int tick = 0; tick < 10; ++tick) {
    for (int i = 0; i < 30; ++i, ++row) {
      source->sample_time = start + row;
      source->row_state = HK_ROW_ORDINARY;
      // One period takes 100 rows, so 300 rows show three full waves between 15 and 25; row 25,
      // for example, gives 20 + 5 * 1 = 25.
      source->sample_values[0] = 20 + 5 * std::sin(row * 2 * M_PI / 100);
      // The ramp climbs from 1000 to 1029.9. On the axis of the sine one of the two curves would
      // be squeezed flat, hence the second y axis.
      source->sample_values[1] = 1000 + row * 0.1;
      // The store takes the row from the source's current fields, so time, state and both values
      // have to be set before this call.
      store->HK_add_row_from_source(source.get());
    }
    controller->HK_update(nullptr);
  }
  ASSERT_EQ(presenter->get_HK_data_graphics()->length, 2u);
  // Layout 2 goes with slots spread over more than one y axis; slots that share a single axis give
  // layout 1.
  EXPECT_EQ(presenter->get_HK_coordinate_layout(), 2);
  // The window ends at the newest row, number 10 * 30 - 1 = 299.
  EXPECT_EQ(presenter->get_HK_window_end(), start + 299);
  auto *curve = static_cast<KOT_Graphic_Master *>(presenter->get_HK_data_graphics()->elements[1]);
  // Ten ticks of 30 rows give one point per row: nothing is thinned out and no tick adds its rows
  // twice.
  EXPECT_EQ(static_cast<HK_Acquired_Data_Curve_Source *>(curve->source_part)->points->count, 300u);
  // Colours of their own, as the acquisition library gives its channels.
  const double colours[2][3] = {{0.85, 0.1, 0.1}, {0.1, 0.2, 0.85}};
  for (uint32_t i = 0; i < 2; ++i) {
    auto *g = static_cast<KOT_Graphic_Master *>(presenter->get_HK_data_graphics()->elements[i]);
    HK_Graphic_Attributes *a = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes;
    a->set_HK_line_width(2.0f);
    // The old colour is released while the field still points at it; once the setter has run, the
    // field names the new one.
    ZQ_RELEASE(a->stroke_color);
    a->set_HK_stroke_color((new KOT_Color_Value)
                               ->KOT_init_with_red_green_blue_alpha(float(colours[i][0]), float(colours[i][1]),
                                                                    float(colours[i][2]), 1.0f));
  }

  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH,
                                    HK_SAMPLE_PAGE_HEIGHT, out.get()),
            1);
  const Page_Images images =
      page_against_reference(KOF_text(out.get()), k_reference, "ZQ_WRITE_ACQUIRED_SIGNAL_REFERENCE");
  const Page_Ink ink = page_ink(images.png);
  // Ink is counted in the rendered page alone, so a curve that was not drawn fails here even if
  // the reference lacks it too.
  EXPECT_GT(ink.red, 300u);
  EXPECT_GT(ink.blue, 300u);
  // Dividing by 200 lets fewer than half a percent of the page's pixels differ.
  EXPECT_LT(pixel_mismatches(images.png, images.reference), uint32_t(HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 200));

  // A tick with no new rows: nothing moved, so no relayout.
  const uint32_t relayouts = presenter->relayouts, quick = presenter->quick;
  controller->HK_update(nullptr);
  EXPECT_EQ(presenter->relayouts, relayouts);
  // Exactly one more quick rescale shows that the tick did reach the presenter, and did not just
  // skip it.
  EXPECT_EQ(presenter->quick, quick + 1);

  // Shown: the page edits the data foreground layer through the first
  // event qualifier; hidden again, the page takes no events.
  auto *page = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  ASSERT_NE(page, nullptr);
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(graph->data_foreground_layer->edit_part);
  ASSERT_NE(layer_edit, nullptr);
  ZQ_Ref<ZQ_Root> qualifier((new HK_Null_Event_Qualifier)->KOF_init());
  // The qualifier has to be in place before the attach, which passes it on to the edit part of the
  // foreground layer.
  presenter->set_HK_first_event_qualifier(qualifier.get());
  presenter->HK_attach_to_view();
  EXPECT_EQ(page->get_HK_root_layer(), graph->data_foreground_layer);
  EXPECT_EQ(page->get_KOT_event_mode(), 0u);
  EXPECT_EQ(layer_edit->get_HK_event_qualifier(), qualifier.get());
  EXPECT_EQ(layer_edit->get_HK_interaction_mode(), 0u);
  presenter->HK_detach_from_view();
  EXPECT_EQ(page->get_KOT_event_mode(), 1u);
  // The detach also takes the qualifier out of the layer edit, so the layer does not go on
  // pointing at an object the test releases.
  EXPECT_EQ(layer_edit->get_HK_event_qualifier(), nullptr);
  // The documents of a local facility keep segment-wise stroking.
  auto *g = static_cast<KOT_Graphic_Master *>(presenter->get_HK_data_graphics()->elements[0]);
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->get_HK_does_segmentation_stroke(), 1);
}

// One presenter goes through the whole table, and each step starts from the axes the step before
// left behind. The order of the rows is therefore part of the test.
TEST(AcquiredSignalGraph, SlotsOnSeveralYAxesConfigureTheGraphsAxesByKindAndRemoveTheRest) {
  Shared_Facility_Scope shared;
  Run_Mode_Scope run_mode(1);
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"acquired_signal_axes"};
  Backstore_Folder backstore(folder.path());
  const std::string book = folder.file("sample_strip_chart.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ASSERT_EQ(HK_write_sample_strip_chart_book(path.get()), 1);
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(graph, nullptr);
  // No controller or store is attached: the axes follow from the graph, the slot list and the
  // kinds alone.
  ZQ_Ref<HK_Data_Graph_Presenter> p((new HK_Data_Graph_Presenter_A)->HK_init_with_graph(graph));
  // An index past the end and an empty entry both read as "(none)", so the table does not depend
  // on how a removed axis leaves the array.
  auto axis_class = [&](uint32_t i) -> std::string {
    if (i >= graph->y_axes->length || !graph->y_axes->elements[i]) return "(none)";
    return graph->y_axes->elements[i]->get_KOF_class()->name;
  };
  struct Step {
    const char *name;
    std::vector<uint32_t> slots;  // owned: a list's array would not outlive the table
    // This kind is written for y axis 2 alone; the kinds of the other axes stay as the presenter
    // set them.
    uint32_t kind_2;
    std::vector<std::string> axes;  // y axes 0..3
  };
  // The second step shows that the graph keeps its state: its kind is linear, yet the logarithmic
  // axis from the first step is still expected, because slots {0, 0} use a single y axis.
  const std::vector<Step> steps = {
      {"axes 0 and 2, the third logarithmic", {0, 2}, HK_Y_KIND_LOG,
       {"HK_Y_Axis", "HK_Y_Axis", "HK_Y_Log_Axis", "(none)"}},
      {"one y axis: layout 1 leaves the axes alone", {0, 0}, HK_Y_KIND_LINEAR,
       {"HK_Y_Axis", "HK_Y_Axis", "HK_Y_Log_Axis", "(none)"}},
      {"axes 0 and 1: the third removed", {1, 0}, HK_Y_KIND_LINEAR, {"HK_Y_Axis", "HK_Y_Axis", "(none)", "(none)"}},
      {"another kind removes the axis", {2}, 9, {"HK_Y_Axis", "HK_Y_Axis", "(none)", "(none)"}},
  };
  for (const Step &step : steps) {
    ZQ_Ref<KOF_Unsigned_Array> slots(render_unsigned_array(step.slots));
    p->set_HK_slot_y_axes(slots.get());
    // Kinds are indexed by y axis and not by slot. In the first step slot 1 lies on axis 2, so its
    // kind is element 2. Slots and kind are both set before the update that reads them.
    p->get_HK_y_axis_kinds()->elements[2] = step.kind_2;
    p->HK_update_axis_kinds();
    for (uint32_t i = 0; i < step.axes.size(); ++i) EXPECT_EQ(axis_class(i), step.axes[i]) << step.name << " axis " << i;
  }
}

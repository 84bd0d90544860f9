// The sample graph book made by code: opened through the real decode
// without a single console report, the linear graph keeps its title, and
// page 1 (a linear graph with title, axis titles, grids and a curve, a
// log-log and a polar graph) rendered as PNG matches the stored
// tests/data/sample_graph_reference.png within a small per-pixel tolerance.
// With ZQ_WRITE_SAMPLE_GRAPH_REFERENCE=1 the PNG becomes the new reference
// (look at it before committing it).
#include "engine/axes/hk_axis.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tests/support/hk_page_image_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sample_graph_book_test {

const std::string k_graph_reference = std::string(ZQ_TEST_DATA_DIR) + "/sample_graph_reference.png";

}  // namespace sample_graph_book_test

using namespace sample_graph_book_test;

TEST(SampleGraphBook, PageOneDecodedAndRenderedMatchesTheStoredReference) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_graph_book"};
  KOT_set_run_mode(1);
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("sample_graph.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  stderr_of([&] { ASSERT_EQ(HK_write_sample_graph_book(path.get()), 1); });
  const std::string said =
      stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(document.get(), nullptr);
  EXPECT_EQ(said, "");
  // The overlay was read onto the page, so the linear graph finds its title
  // label by name.
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->get_HK_graphic_list()->get_HK_graphic_count(), 3u);
  auto *linear = dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(linear, nullptr);
  KOT_Graphic_Master *title = linear->graph_template->get_HK_title_graphic();
  ASSERT_NE(title, nullptr);
  auto *title_source = dynamic_cast<HK_Label_Source *>(title->source_part);
  ASSERT_NE(title_source, nullptr);
  ASSERT_NE(title_source->get_HK_text(), nullptr);
  EXPECT_EQ(title_source->get_HK_text()->KOF_utf8_value(), "Sample Graph");
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH,
                                    HK_SAMPLE_PAGE_HEIGHT, out.get()),
            1);
  const Page_Images images =
      page_against_reference(KOF_text(out.get()), k_graph_reference, "ZQ_WRITE_SAMPLE_GRAPH_REFERENCE");
  ASSERT_EQ(images.reference.width, HK_SAMPLE_PAGE_WIDTH);
  ASSERT_EQ(images.reference.height, HK_SAMPLE_PAGE_HEIGHT);
  // Dark ink (axes, tick labels, titles, grid lines) and the red curve are
  // on the page.
  const Page_Ink ink = page_ink(images.png);
  EXPECT_GT(ink.dark, 2000u);
  EXPECT_GT(ink.red, 300u);
  EXPECT_LT(pixel_mismatches(images.png, images.reference), uint32_t(HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 200));
  KOT_set_run_mode(saved_mode);
}


namespace sample_graph_book_test {

// The text of a label graphic ("" without one).
std::string graph_label_text(KOT_Graphic_Master *label) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
}

struct Graph_Label_Box {
  std::string text;
  KOT_Rectangle frame;
};

bool graph_boxes_overlap(const KOT_Rectangle &a, const KOT_Rectangle &b) {
  // Boxes that only touch do not overlap.
  constexpr double k_touch = 0.5;
  return a.minimum.x + k_touch < b.maximum.x && b.minimum.x + k_touch < a.maximum.x &&
         a.minimum.y + k_touch < b.maximum.y && b.minimum.y + k_touch < a.maximum.y;
}

}  // namespace sample_graph_book_test

// The page is legible: within each graph no two tick labels, nor a tick
// label and an axis title, share any of their frames (the polar radius
// labels along their one line included), and the log-log graph's labels
// are written as the log formatter writes a power: mantissa, blank, base,
// and the exponent's digits raised.
TEST(SampleGraphBook, TickLabelsAndTitlesDoNotOverlapAndLogLabelsRaiseTheirExponent) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_graph_legible"};
  KOT_set_run_mode(1);
  Backstore_Folder backstore(folder.path());
  const std::string book = folder.file("sample_graph.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  stderr_of([&] { ASSERT_EQ(HK_write_sample_graph_book(path.get()), 1); });
  KOT_Document *opened = nullptr;
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(document.get(), nullptr);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH,
                                    HK_SAMPLE_PAGE_HEIGHT, out.get()),
            1);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->get_HK_graphic_list()->get_HK_graphic_count(), 3u);
  uint32_t log_labels = 0, checked = 0;
  for (uint32_t g = 0; g < 3; ++g) {
    auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(g));
    ASSERT_NE(graph, nullptr);
    std::vector<Graph_Label_Box> boxes;
    for (KOT_Graphic_Master *axis : {graph->x_axis, graph->y_axis}) {
      HK_Axis_Draw *draw = HK_axis_draw_of(axis);
      ASSERT_NE(draw, nullptr);
      if (HK_Graphic_List *labels = draw->get_HK_tick_label_graphics())
        for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i) {
          KOT_Graphic_Master *label = labels->HK_graphic_at_index(i);
          const std::string text = graph_label_text(label);
          if (text.empty() || text == " " || !label->bounds_part || !label->draw_part || !label->draw_part->does_draw)
            continue;
          boxes.push_back({text, label->bounds_part->bounds.frame});
          if (g == 1) {
            // "1 10" then the raised exponent digits.
            auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
            const HK_Superscript_Range range = source->get_HK_superscript_range();
            ASSERT_EQ(text.rfind("1 10", 0), 0u) << text;
            EXPECT_EQ(range.start, 4u) << text;
            EXPECT_EQ(range.end, uint32_t(text.size() - 1)) << text;
            EXPECT_EQ(text.find_first_not_of("-0123456789", 4), std::string::npos) << text;
            ++log_labels;
          }
        }
      KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
      if (title && title->bounds_part && !graph_label_text(title).empty())
        boxes.push_back({"title " + graph_label_text(title), title->bounds_part->bounds.frame});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        ++checked;
        EXPECT_FALSE(graph_boxes_overlap(boxes[i].frame, boxes[j].frame))
            << "graph " << g << ": \"" << boxes[i].text << "\" and \"" << boxes[j].text << "\"";
      }
  }
  EXPECT_GE(log_labels, 6u);
  EXPECT_GT(checked, 100u);
  // Ticked at tenths (as the autoscaler leaves it), the radius labels would
  // run together along their line: those that would overlap the last drawn
  // one are left undrawn, and the rest stay apart.
  auto *polar = dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(2));
  ASSERT_NE(polar, nullptr);
  bool found_radius = false;
  for (KOT_Graphic_Master *axis : {polar->x_axis, polar->y_axis}) {
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    HK_Axis_Source *source = HK_axis_source_of(axis);
    if (!draw || !source || graph_label_text(draw->get_HK_axis_title_graphic()) != "Radius") continue;
    found_radius = true;
    source->set_HK_tick_increment((source->get_HK_axis_maximum() - source->get_HK_axis_minimum()) / 10);
    axis->draw_part->HK_pull_source_data();
    HK_Graphic_List *labels = draw->get_HK_tick_label_graphics();
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->get_HK_graphic_count(), 11u);
    std::vector<KOT_Rectangle> drawn;
    for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *label = labels->HK_graphic_at_index(i);
      if (label->draw_part->does_draw) drawn.push_back(label->bounds_part->bounds.frame);
    }
    EXPECT_GE(drawn.size(), 3u);
    EXPECT_LT(drawn.size(), 11u);
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j) EXPECT_FALSE(graph_boxes_overlap(drawn[i], drawn[j])) << i << " " << j;
  }
  EXPECT_TRUE(found_radius);
  KOT_set_run_mode(saved_mode);
}

#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "arrays/families/kog_point_array.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>

// A graph of the kind on a white page with a red curve of 100 points in its
// data layer, autoscaled and rendered: the curve is drawn for number and
// date axes alike (a date axis's range is the data coordinate's too).
TEST(SampleGraphBook, CurvesAreDrawnOnNumberAndDateGraphs) {
  const struct {
    uint32_t kind;
    double start, step;
  } cases[] = {{HK_GRAPH_KIND_LINEAR, 0, 0.1}, {HK_GRAPH_KIND_DATE, 1.6e9, 3600}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    const int32_t saved_mode = KOT_run_mode();
    KOT_set_run_mode(1);
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    assembler->set_HK_shows_title(0);
    auto *graph =
        dynamic_cast<HK_Single_Coordinate_Graph *>(assembler->HK_assemble_graph_of_kind_parent(c.kind, layer));
    ASSERT_NE(graph, nullptr);
    graph->edit_part->does_draw_through_edit_part = 0;
    graph->source_part->HK_set_frame({{108, 300}, {540, 700}});
    index->HK_register_graphic(graph);
    KOT_Graphic_Master *data = graph->data_foreground_layer;
    KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(data);
    auto *source = dynamic_cast<HK_Function_Source *>(curve->source_part);
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(curve->draw_part);
    draw->coordinate_mapping = dynamic_cast<HK_Graphic_Draw *>(data->draw_part)->coordinate_mapping;
    curve->edit_part->does_draw_through_edit_part = 0;
    KOG_Point_Array *points = source->get_HK_points();
    points->count = 0;
    for (int i = 0; i < 100; ++i) points->KOG_append_point(KOG_Point{c.start + i * c.step, std::sin(i / 10.0)});
    draw->attributes->line_width = 3;
    draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.9f, 0.05f, 0.05f, 1, 0, 0, -1};
    curve->source_part->HK_update_geometry();
    curve->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> data_index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
    data_index->HK_register_graphic(curve);
    static_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template)->HK_autoscale();
    graph->draw_part->HK_pull_source_data();
    if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    testing::internal::CaptureStdout();  // the tick labels of a headless page have no font: reported
    testing::internal::CaptureStderr();
    const uint8_t rendered = HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH,
                                                     HK_SAMPLE_PAGE_HEIGHT, out.get());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(rendered, 1);
    const ZQP_Bitmap png = png_bitmap(KOF_text(out.get()));
    uint32_t red = 0;
    for (size_t i = 0; i < png.pixels.size(); i += 4)
      red += png.pixels[i] > 150 && png.pixels[i + 1] < 90 && png.pixels[i + 2] < 90;
    EXPECT_GT(red, 1000u);
    KOT_set_run_mode(saved_mode);
  }
}

// The sample strip-chart book made by code: opened through the real decode,
// its graph keeps two coordinates with their own Y axes, titles and curves,
// and page 1 rendered as PNG (time zone UTC, as the date labels are local
// time) matches the stored tests/data/sample_strip_chart_reference.png
// within a small per-pixel tolerance. With
// ZQ_WRITE_SAMPLE_STRIP_CHART_REFERENCE=1 the PNG becomes the new reference
// (look at it before committing it).
#include "engine/axes/hk_axis.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tests/support/hk_page_image_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace sample_strip_chart_book_test {

// Writes the sample book to a temporary folder, decodes it again, and checks the result first as
// objects and then as pixels. The object checks walk from the document through its page and active
// layer to the graph, so a wrong part is reported by itself before the image comparison. The page
// is rendered from that same decoded document. The scopes declared at the top of the test are
// destroyed last, after the document and the rendered bytes.
const std::string k_strip_chart_reference = std::string(ZQ_TEST_DATA_DIR) + "/sample_strip_chart_reference.png";

// Goes from the axis's draw part to its title label and from there to the label's source part. A
// missing label or a label without text gives an empty string, so the comparison in the test fails
// with a printable value. The casts are unchecked: the argument must be an axis and its title
// graphic a label.
std::string strip_chart_title(KOT_Graphic_Master *axis) {
  KOT_Graphic_Master *label = HK_axis_draw_of(axis)->get_HK_axis_title_graphic();
  KOF_Widestring *text = label ? static_cast<HK_Label_Source *>(label->source_part)->get_HK_text() : nullptr;
  return text ? text->KOF_utf8_value() : "";
}

}  // namespace sample_strip_chart_book_test

using namespace sample_strip_chart_book_test;

TEST(SampleStripChartBook, PageOneDecodedAndRenderedMatchesTheStoredReference) {
  Shared_Facility_Scope shared;
  Run_Mode_Scope run_mode(1);
  Time_Zone_Scope utc("UTC");
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_strip_chart_book"};
  Backstore_Folder backstore(folder.path());
  const std::string book = folder.file("sample_strip_chart.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  // The assertion returns from the lambda only, so after a failed write the test body still goes
  // on to the decode and its null check.
  stderr_of([&] { ASSERT_EQ(HK_write_sample_strip_chart_book(path.get()), 1); });
  KOT_Document *opened = nullptr;
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  // Exactly one graphic is required, which makes index 0 below the graph itself.
  ASSERT_EQ(overlay->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(graph, nullptr);
  // Two coordinates, two Y axes with their titles, two curves each on its
  // own coordinate.
  auto *draw = static_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part);
  // Both counts are fatal because elements 0 and 1 are read straight after.
  ASSERT_EQ(draw->HK_coordinate_count(), 2u);
  ASSERT_EQ(graph->y_axes->length, 2u);
  EXPECT_EQ(strip_chart_title(static_cast<KOT_Graphic_Master *>(graph->y_axes->elements[0])), "Temperature (C)");
  EXPECT_EQ(strip_chart_title(static_cast<KOT_Graphic_Master *>(graph->y_axes->elements[1])), "Pressure (hPa)");
  HK_Graphic_List *curves = HK_graphic_list_of(graph->data_foreground_layer);
  ASSERT_EQ(curves->get_HK_graphic_count(), 2u);
  // Compared by address: curve 0 must hold coordinate 0 and curve 1 coordinate 1, so swapped
  // curves fail in both rounds.
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<HK_Graphic_Draw *>(curves->HK_graphic_at_index(i)->draw_part)->coordinate_mapping,
              draw->HK_coordinate_at(i));
  KOT_Graphic_Master *title = graph->graph_template->get_HK_title_graphic();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(static_cast<HK_Label_Source *>(title->source_part)->get_HK_text()->KOF_utf8_value(), "Sample Strip Chart");
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH,
                                    HK_SAMPLE_PAGE_HEIGHT, out.get()),
            1);
  const Page_Images images =
      page_against_reference(KOF_text(out.get()), k_strip_chart_reference, "ZQ_WRITE_SAMPLE_STRIP_CHART_REFERENCE");
  // The sizes are checked before the pixels, as the mismatch limit below is worked out from the
  // sample page's size.
  ASSERT_EQ(images.reference.width, HK_SAMPLE_PAGE_WIDTH);
  ASSERT_EQ(images.reference.height, HK_SAMPLE_PAGE_HEIGHT);
  // Dark ink (axes, labels, titles), the red and the blue curve.
  const Page_Ink ink = page_ink(images.png);
  // Ink is counted in the fresh rendering, not in the reference. These lower bounds catch a lost
  // curve, whose few pixels could otherwise stay within the mismatch limit.
  EXPECT_GT(ink.dark, 2000u);
  EXPECT_GT(ink.red, 300u);
  EXPECT_GT(ink.blue, 300u);
  // The product is taken before the division: a page of 800 by 600 would have to stay below 2400
  // differing pixels, half a percent.
  EXPECT_LT(pixel_mismatches(images.png, images.reference), uint32_t(HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 200));
}

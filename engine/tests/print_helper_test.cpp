// The engine's printing object: a white page holding one filled rectangle
// printed through HK_Print_Helper into the print runner's PDF (read back
// with poppler) is painted where the rectangle lies and nowhere else, a
// tiled layout gives a sheet a tile, and the graphic view paginates with
// the document's printing object.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/render/hk_view_drawing_context.h"
#include "engine/tests/support/hk_print_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace print_helper_test {

// The page view is half a US Letter sheet, so a page printed one a sheet
// is scaled by 2 both ways onto the paper.
constexpr double k_page_width = 306, k_page_height = 396;
const KOT_Rectangle k_box = {{50, 40}, {150, 100}};

struct Printed_Page : testing::Test {
  Shared_Facility_Scope facility_scope;
  int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"hk_print_helper"};
  ZQ_Ref<HK_Graphic_Document> document;
  ZQ_Ref<KOT_Platform_Window> window;
  KOT_Print_Info *info = nullptr;  // the document's
  HK_Print_Helper *helper = nullptr;  // the document's

  void SetUp() override {
    KOT_set_run_mode(1);
    {
      Quiet_Log quiet;
      document.reset(HK_new_white_page_document(uint32_t(k_page_width), uint32_t(k_page_height)));
    }
    ASSERT_NE(document.get(), nullptr);
    window.reset(static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 520}}, 15, 2, 0)));
    window->set_KOI_will_release_when_closed(0);
    document->set_KOTN_window(window.get());
    info = static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init());
    document->set_KOTN_print_info(info);  // the document owns it
    helper = static_cast<HK_Print_Helper *>((new HK_Print_Helper)->KOT_init_with_document(document.get()));
    document->set_KOTN_printing(helper);  // the document owns it
    ZQ_Ref<KOF_String> out(KOF_new_string(folder.path().c_str()));
    KOT_Printing::set_KOT_output_folder(out.get());
    ZQP_print_clear_answers();
    HKT_add_filled_box(dynamic_cast<KOT_Graphic_Master *>(page()->get_KOT_active_layer()), k_box);
  }
  void TearDown() override {
    KOT_Printing::set_KOT_output_folder(nullptr);
    if (document) document->set_KOTN_window(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  KOT_Page_Layer *page() {
    return static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
  }
  HK_Graphic_View *view() { return document->get_HK_page_view(); }
  // The first sheet of the last run.
  HKT_Printed_Sheet first_sheet() { return HKT_Printed_Sheet(helper->KOT_last_output_path()); }
  int32_t sheet_count() { return ZQP_pdf_file_page_count(helper->KOT_last_output_path()); }
};

}  // namespace print_helper_test

using namespace print_helper_test;

TEST_F(Printed_Page, APagePrintedOneASheetShowsItsRectangleScaledOntoThePaperAndNothingElse) {
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  info->set_KOT_page_selection_mode(KOT_PAGE_SELECTION_CURRENT);
  helper->KOT_print_document();
  ASSERT_EQ(helper->get_KOT_run_state(), KOT_PRINT_PRINTED);
  EXPECT_EQ(sheet_count(), 1);
  const HKT_Printed_Sheet sheet = first_sheet();
  // The page fills the sheet at twice its size: the box lies at
  // (100, 80)-(300, 200) on the paper.
  EXPECT_TRUE(sheet.dark_at(200, 140));
  EXPECT_TRUE(sheet.dark_at(104, 84));
  EXPECT_TRUE(sheet.dark_at(296, 196));
  const size_t dark = sheet.dark();
  EXPECT_GT(dark, size_t(200 * 120 * 0.95));
  EXPECT_LT(dark, size_t(204 * 124)) << "only the box is painted";
  EXPECT_EQ(view()->get_HK_drawing_context(), nullptr) << "the run lets the view's context go";
}

TEST_F(Printed_Page, ATiledLayoutPrintsASheetATileWithTheRectangleOnItsOwnTile) {
  // Tiles of the paper's size: two across, one down; the page lies in the
  // first.
  info->set_KOT_variant(KOT_PRINT_VARIANT_TILES);
  info->set_KOT_page_selection_mode(KOT_PAGE_SELECTION_CURRENT);
  info->set_KOT_tile_size(info->get_KOT_paper_size());
  info->set_KOT_tile_columns(2);
  info->set_KOT_tile_rows(1);
  helper->KOT_print_document();
  ASSERT_EQ(helper->get_KOT_run_state(), KOT_PRINT_PRINTED);
  EXPECT_EQ(sheet_count(), 2);
  HKT_Printed_Sheet sheet = first_sheet();
  EXPECT_TRUE(sheet.dark_at(100, 70));
  EXPECT_FALSE(sheet.dark_at(200, 70));
  EXPECT_GT(sheet.dark(), size_t(100 * 60 * 0.95));
  EXPECT_LT(sheet.dark(), size_t(104 * 64));

  // The second tile alone: it holds nothing of the page.
  info->set_KOT_page_selection_mode(KOT_PAGE_SELECTION_PRINTABLE_ONLY);
  info->set_KOT_page_range_mode(KOT_PAGE_RANGE_FIRST_TO_LAST);
  info->first_page = info->last_page = 1;
  helper->KOT_print_document();
  ASSERT_EQ(helper->get_KOT_run_state(), KOT_PRINT_PRINTED);
  EXPECT_EQ(sheet_count(), 1);
  sheet = first_sheet();
  EXPECT_EQ(sheet.dark(), 0u);
}

TEST_F(Printed_Page, TheGraphicViewPaginatesWithTheDocumentsPrintingObject) {
  uint32_t first = 0, count = 0;
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  info->set_KOT_page_selection_mode(KOT_PAGE_SELECTION_CURRENT);
  EXPECT_EQ(view()->get_HK_printing(), helper);
  EXPECT_EQ(view()->HK_knows_page_range_first_count(&first, &count), 0) << "no run, no page range";

  helper->KOT_prepare_page_range();
  ASSERT_EQ(helper->get_KOT_first_page(), 0);
  EXPECT_EQ(view()->HK_knows_page_range_first_count(&first, &count), 1);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(count, 1u);
  for (uint32_t layout : {KOT_PRINT_VARIANT_SYSTEM_PAGINATION, KOT_PRINT_VARIANT_WHOLE_VIEW}) {
    info->set_KOT_variant(layout);
    EXPECT_EQ(view()->HK_knows_page_range_first_count(&first, &count), 0) << layout;
  }
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);

  // The page of the job: its rectangle, and a view context for its tile.
  const KOT_Rectangle sheet = view()->HK_rect_for_page(1);
  EXPECT_EQ(sheet.maximum.x, info->tile_size.x);
  EXPECT_EQ(sheet.maximum.y, info->tile_size.y);
  auto *context = dynamic_cast<HK_View_Drawing_Context *>(view()->get_HK_drawing_context());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(helper->get_KOT_page_record(), context);
  const KOT_Point at = view()->HK_begin_page_in_rect_at_placement(sheet, {30, 40});
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  view()->HK_end_page();
  EXPECT_EQ(view()->get_HK_drawing_context(), nullptr);
  EXPECT_EQ(helper->get_KOT_page_record(), nullptr) << "the record went with the page's context";
  // Past the job's last page the rectangle is empty, which ends the job,
  // and the context of the sheet before goes.
  view()->HK_rect_for_page(1);
  ASSERT_NE(view()->get_HK_drawing_context(), nullptr);
  const KOT_Rectangle past = view()->HK_rect_for_page(2);
  EXPECT_EQ(past.maximum.x, 0);
  EXPECT_EQ(past.maximum.y, 0);
  EXPECT_EQ(view()->get_HK_drawing_context(), nullptr);
  EXPECT_EQ(helper->get_KOT_page_record(), nullptr);
}

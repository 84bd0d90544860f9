// A 3-D scatter bound to a data table on the sample perspective page of a
// real document: a point typed into the Enter Data panel of the page moves
// the scatter on the drawn page, and undoing the table's edit draws the
// page as it was, pixel for pixel.
#include "depthgraphs/graph/rp_depth_graph.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace depth_listing_document_test {

KOT_Graphic_Master *listing_document_scatter(RP_Perspective_Graph *graph) {
  HK_Graphic_List *list = HK_graphic_list_of(graph->data_foreground_layer);
  KOF_Object_Array *all = list ? list->get_HK_graphic_array() : nullptr;
  for (uint32_t i = 0; all && i < all->length; ++i)
    if (auto *g = dynamic_cast<RP_Scatter3D *>(all->elements[i])) return g;
  return nullptr;
}

std::vector<uint8_t> listing_document_pixels(HK_Graphic_Document *document) {
  ZQP_Bitmap bitmap;
  if (!HK_draw_document_page_pixels(document, 1, 306, 396, &bitmap)) return {};
  return bitmap.pixels;
}

}  // namespace depth_listing_document_test

using namespace depth_listing_document_test;

TEST(Scatter3DListingDocument, ATypedPointMovesTheScatterAndOneUndoRestoresThePage) {
  Shared_Facility_Scope facility_scope;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document;
  {
    Quiet_Log quiet;
    HK_ensure_font_pool();
    document.reset(HK_new_white_page_document(612, 792));
  }
  ASSERT_NE(document.get(), nullptr);
  auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *scatter = listing_document_scatter(graph);
  ASSERT_NE(scatter, nullptr);

  // The table beside the graph: three points on the diagonal.
  ZQ_Ref<HK_Table_Edit> table((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  const char *cells[3][3] = {{"1", "5", "9"}, {"1", "5", "9"}, {"1", "5", "9"}};
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t r = 0; r < 3; ++r) {
      text->KOF_set_from_utf8(cells[c][r]);
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
    }
  KOT_Graphic_Master *table_graphic = HK_sample_data_table_for(layer, table.get(), 4, 3, KOT_Rectangle{{20, 20}, {200, 90}});
  ASSERT_NE(table_graphic, nullptr);
  // The table's edits are steps of its graphic's history.
  table->set_HK_table_graphic(table_graphic);

  ZQ_Ref<RP_Scatter3D_Table> listing(static_cast<RP_Scatter3D_Table *>((new RP_Scatter3D_Table)->KOF_init()));
  listing->set_KOT_master(scatter);
  listing->KOF_retain();  // the source part holds its arranger
  scatter->source_part->set_KOT_arranger(listing.get());
  listing->set_RP_x_column(0);
  listing->set_RP_y_column(1);
  listing->set_RP_z_column(2);
  listing->HK_attach_to_table(table.get());
  // The table's arrangement settles the scatter on its data.
  table->HK_start_access(HK_TABLE_ACCESS_UPDATE);
  table->HK_end_access(HK_TABLE_ACCESS_UPDATE);
  KOG_Point3D_Array *points = static_cast<RP_Scatter3D_Source *>(scatter->source_part)->get_RP_points();
  ASSERT_EQ(points->count, 3u);
  const std::vector<uint8_t> before = listing_document_pixels(document.get());
  ASSERT_FALSE(before.empty());

  // The document keeps an edit history, as the application's setting asks.
  master->get_KOT_page_layer()->set_KOT_does_use_history(20);
  // The document window's panels (a headless page has none of its own).
  ZQ_Ref<KOT_Selector_Manager> panels(static_cast<KOT_Selector_Manager *>((new KOT_Selector_Manager)->KOF_init()));
  master->get_KOT_page_layer()->set_KOT_selector_manager(panels.get());

  // The engine's Enter Data panel, as its start-up registers it; its field
  // as its interface file would give it.
  ZQ_Class *saved_panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  HK_engine_selector_panels_class_setup(1);
  ZQ_Ref<KOI_Text_Field> typed_field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  auto *prepared = dynamic_cast<KOT_Enter_Data_Selector *>(
      panels->KOT_selector_of_class_variant(KOT_Enter_Data_Selector::get_KOT_implementation_class(), 1));
  ASSERT_NE(prepared, nullptr);
  if (!prepared->get_KOT_data_field()) prepared->data_field = typed_field.get();

  // A click on the first point opens the page's Enter Data panel with the
  // point's text; "4 5 6" typed into its field and entered.
  static_cast<HK_Polygon_Edit *>(scatter->edit_part)->hit_point = 0;
  ZQ_Ref<KOT_Event_Record> click((new KOT_Event_Record)->KOF_init());
  listing->HK_begin_value_entry_for_event(click.get());
  ASSERT_EQ(listing->get_HK_current_row(), 0u);
  KOT_Selector_Manager *manager = master->get_KOT_page_layer()->get_KOT_selector_manager();
  ASSERT_NE(manager, nullptr);
  ZQ_Class *panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(manager->KOT_selector_of_class_variant(
      panel_class ? panel_class : KOT_Enter_Data_Selector::KOF_class_record(), 1));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_KOT_data_string()->KOF_utf8_value(), "1 1 1");
  auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get_KOI_formatter(), listing->get_RP_row_validator());
  text->KOF_set_from_utf8("4 5 6");
  field->KOI_update_to_widestring_value(text.get());
  panel->KOT_enter_data(field);
  EXPECT_EQ(points->elements[0].x, 4);
  EXPECT_EQ(points->elements[0].z, 6);
  const std::vector<uint8_t> moved = listing_document_pixels(document.get());
  EXPECT_NE(moved, before);

  // One step back in the table's history: the cells and the page as before.
  auto *table_edit = dynamic_cast<HK_Graphic_Edit *>(table_graphic->edit_part);
  ASSERT_NE(table_edit, nullptr);
  ASSERT_EQ(table_edit->KOT_history_step_count(), 1u);
  // Undo records the present first, then steps back over the edit.
  ZQ_Ref<KOF_Widestring> present((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  EXPECT_EQ(table_edit->HK_record_history_type(present.get(), HK_HISTORY_LAST_STATE), 1);
  EXPECT_EQ(table_edit->HK_apply_history_step_mode(0, 1), 1);
  EXPECT_EQ(table->HK_number_of_elements_in_column(0), 3u);
  EXPECT_EQ(points->elements[0].x, 1);
  EXPECT_EQ(listing_document_pixels(document.get()), before);

  listing->HK_detach_arranger();
  if (prepared->data_field == typed_field.get()) prepared->data_field = nullptr;
  KOT_Enter_Data_Selector::set_KOT_implementation_class(saved_panel_class);
  master->get_KOT_page_layer()->set_KOT_selector_manager(nullptr);
  document.reset();
  KOT_set_run_mode(saved_mode);
}

TEST(Scatter3DListingDocument, AStackingRedisplayMarksTheWholePage) {
  Shared_Facility_Scope facility_scope;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document;
  {
    Quiet_Log quiet;
    HK_ensure_font_pool();
    document.reset(HK_new_white_page_document(612, 792));
  }
  ASSERT_NE(document.get(), nullptr);
  auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *page = dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
  ASSERT_NE(page, nullptr);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
  ASSERT_NE(graph, nullptr);
  KOT_Graphic_Master *scatter = listing_document_scatter(graph);
  ASSERT_NE(scatter, nullptr);
  // The page redisplays only what changed until a stacked graphic, whose
  // change moves its neighbours too, asks for the whole page.
  ASSERT_EQ(page->get_HK_partial_redisplay(), 1);
  ZQ_Ref<RP_Data_Operation3D> operation((new RP_Data_Operation3D)->HK_init_with_graphic(scatter));
  operation->RP_redisplay();
  EXPECT_EQ(page->get_HK_partial_redisplay(), 0);
  document.reset();
  KOT_set_run_mode(saved_mode);
}

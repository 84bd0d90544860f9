// The data points table on a real document: a scatter added to the linear
// graph of the sample graph book, its points table bound to the data table
// control; a point typed into a cell through the control's cell editor
// moves the point and changes the drawn page, and the one "Table Edit"
// entry it records undoes it to a pixel-equal page.
#include "arrays/core/kog_types.h"
#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/tables/hk_data_table.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/panels/hkdn_table_ui.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace data_points_document_test {

// The drawings before the edit, after it and after the undo share this size, so their pixel
// buffers have the same length and can be compared directly.
constexpr uint32_t k_doc_width = 612, k_doc_height = 792;

ZQP_Bitmap draw_page(HK_Graphic_Document *document) {
  ZQP_Bitmap bitmap;
  testing::internal::CaptureStdout();  // tick labels without a font are reported
  testing::internal::CaptureStderr();
  const uint8_t drawn = HK_draw_document_page_pixels(document, 1, k_doc_width, k_doc_height, &bitmap);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  // Checked after both captures have ended, so that a failure message reaches the real output and
  // is not swallowed with the tick-label reports.
  EXPECT_EQ(drawn, 1);
  return bitmap;
}

TEST(DataPointsDocument, ATypedCellMovesThePointAndOneUndoRestoresThePage) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"data_points_document"};
  KOT_set_run_mode(1);
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("sample_graph.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  // ASSERT_EQ returns from the lambda and not from the test, so a failed write does not stop the
  // run here. The null check of the document below is the next one that can.
  stderr_of([&] { ASSERT_EQ(HK_write_sample_graph_book(path.get()), 1); });
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  // The cast gives null both when decoding failed and when the document is of another type, so one
  // assertion covers the two cases.
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  // Set before the scatter exists and before the edits, because the test later counts history
  // steps and applies them by index.
  view->get_KOT_page_layer()->set_KOT_does_use_history(100);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  auto *linear = dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(linear, nullptr);

  // A scatter of three points inside the curve's range, drawn thick red.
  KOT_Graphic_Master *data = linear->data_foreground_layer;
  ASSERT_NE(data, nullptr);
  KOT_Graphic_Master *scatter = HK_Scatter::HK_class_information()->HK_new_graphic_with_parent(data);
  ASSERT_NE(scatter, nullptr);
  ASSERT_NE(scatter->edit_part, nullptr);
  auto *source = dynamic_cast<HK_Scatter_Source *>(scatter->source_part);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(scatter->draw_part);
  ASSERT_TRUE(source && draw);
  // The scatter takes over its parent layer's mapping, so that x and y values read off the sample
  // curve land where the curve itself is drawn.
  draw->coordinate_mapping = dynamic_cast<HK_Graphic_Draw *>(data->draw_part)->coordinate_mapping;
  scatter->edit_part->does_draw_through_edit_part = 0;
  double x[6], y[6];
  // Takes six samples, at curve indices 50, 110, 170, 230, 290 and 350. The point the test moves
  // is i = 1, so it starts at curve point 110.
  for (int i = 0; i < 6; ++i) HK_sample_graph_curve_point(50 + 60 * i, HK_SAMPLE_GRAPH_CURVE_POINTS, &x[i], &y[i]);
  // Finds the y range of the whole curve, not just of the six samples. The typed y is later one
  // end of this range, so the moved point stays within the heights the curve covers.
  double low_y = y[0], high_y = y[0];
  for (uint32_t i = 0; i < HK_SAMPLE_GRAPH_CURVE_POINTS; ++i) {
    double cx = 0, cy = 0;
    HK_sample_graph_curve_point(i, HK_SAMPLE_GRAPH_CURVE_POINTS, &cx, &cy);
    low_y = cy < low_y ? cy : low_y;
    high_y = cy > high_y ? cy : high_y;
  }
  KOG_Point_Array *points = source->get_HK_points();
  // Empties the source's own array in place instead of handing it a new one. The table is later
  // checked to show this very array.
  points->count = 0;
  for (int i = 0; i < 6; ++i) points->KOG_append_point(KOG_Point{x[i], y[i]});
  draw->attributes->line_width = 4;
  draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.9f, 0.05f, 0.05f, 1, 0, 0, -1};
  // The points were written straight into the array, so the source works out its geometry first
  // and the draw part then pulls the result. The baseline page must be drawn after both steps.
  scatter->source_part->HK_update_geometry();
  scatter->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> data_index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
  data_index->HK_register_graphic(scatter);
  const ZQP_Bitmap before = draw_page(document.get());
  ASSERT_EQ(before.width, k_doc_width);

  // The inspector and its points table, in layout 2.
  ZQ_Ref<HKE_Graphic_Editor> editor(
      static_cast<HKE_Graphic_Editor *>((new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  editor->KOT_attach_to_graphic(scatter);
  ZQ_Ref<HKE_Data_Points_Table> table(static_cast<HKE_Data_Points_Table *>((new HKE_Data_Points_Table)->KOF_init()));
  table->set_HKE_editor(editor.get());
  table->HKE_attach_source(scatter->source_part);
  ASSERT_EQ(table->get_HKE_points(), points);
  // Read after the setup, so that the comparison below counts just what the typed cell records.
  const uint32_t steps_before = scatter->edit_part->KOT_history_step_count();

  // The data table control bound to the source (its template books
  // written for the test), and its cell editor: a new y typed into row 2
  // and the edit ended.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources/initialization")));
  stderr_of([&] { ASSERT_EQ(HK_write_table_window_books(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  // The template books already lie below this folder. The switch has to come before the control is
  // created and bound, since the control works from those books.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  ZQ_Ref<HKDN_Table_UI> control(static_cast<HKDN_Table_UI *>((new HKDN_Table_UI)->KOF_init()));
  stderr_of([&] { control->set_HK_table_data(table.get()); });
  auto *table_graphic = dynamic_cast<HK_Data_Table *>(control->get_HK_table_graphic());
  ASSERT_NE(table_graphic, nullptr);
  auto *table_source = static_cast<HK_Data_Table_Source *>(table_graphic->source_part);
  EXPECT_EQ(table_source->get_HK_table_data(), table.get());
  ZQ_Ref<HKDN_Table_Data_Cell_Edit_UI> cell_editor(
      static_cast<HKDN_Table_Data_Cell_Edit_UI *>((new HKDN_Table_Data_Cell_Edit_UI)->KOF_init()));
  cell_editor->set_HK_table_interface(control->get_HKDN_table_controller());
  ZQ_Ref<KOI_Text_Field> field((new KOI_Text_Field)->KOF_init());
  // The cell editor is used without its panel, so the field it loads from and commits from is
  // handed to it directly.
  cell_editor->HKDN_edit_text_field = field.get();
  cell_editor->set_HK_edited_cell_index(1);  // row 2 of the one column
  stderr_of([&] { cell_editor->HK_load_edited_cell(); });
  // Cell index 1 of a one-column table resolves to row 1 and column 0, counted from zero. The row
  // is thus in index_1 and the column in index_2, while HK_table_index takes the column first.
  ASSERT_EQ(cell_editor->get_HK_edited_table_index().index_1, 1u);
  ASSERT_EQ(cell_editor->get_HK_edited_table_index().index_2, 0u);
  char typed_y[64];
  // Picks the end of the range farther from the present y, so the point moves by at least half the
  // range. With a range of 0 to 10 and y = 7, 7 is above 5 and the new y is 0.
  QC_pretty_format_double(typed_y, y[1] > (low_y + high_y) / 2 ? low_y : high_y);
  // The expected value is parsed back from the formatted text, because that text is what the cell
  // receives and formatting may round the double.
  const double new_y = std::strtod(typed_y, nullptr);
  char typed_x[64];
  QC_pretty_format_double(typed_x, x[1]);
  // A cell of this one-column table holds a whole point, so x has to be typed again together with
  // the new y.
  const std::string typed = std::string(typed_x) + " " + typed_y;
  ZQ_Ref<KOF_Widestring> typed_text((new KOF_Widestring)->KOF_init_from_utf8(typed));
  field->KOI_update_to_widestring_value(typed_text.get());
  stderr_of([&] { cell_editor->HK_commit_cell(); });
  // The control lets go of the table here. The later edits and undos call the table directly.
  table_source->set_HK_table_data_reference(nullptr);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  ASSERT_EQ(points->count, 6u);
  EXPECT_DOUBLE_EQ(points->elements[1].y, new_y);
  EXPECT_EQ(points->elements[1].x, std::strtod(typed_x, nullptr));
  ASSERT_EQ(scatter->edit_part->KOT_history_step_count(), steps_before + 1);
  // The newest step is the last one, so its index is the count less one. The same index picks its
  // type, its title and the step to undo.
  const uint32_t entry = scatter->edit_part->KOT_history_step_count() - 1;
  EXPECT_EQ(scatter->edit_part->get_KOT_history_types()->elements[entry], 13u);
  EXPECT_EQ(scatter->edit_part->get_KOT_history_titles()->elements[entry]->KOF_utf8_value(), "Table Edit");
  const ZQP_Bitmap edited = draw_page(document.get());
  EXPECT_NE(edited.pixels, before.pixels) << "the moved point changes the page";

  // One undo.
  ASSERT_EQ(scatter->edit_part->HK_apply_history_step_mode(entry, 1), 1);
  scatter->draw_part->HK_pull_source_data();
  // The table is attached again after the undo and asked for its array, instead of relying on the
  // pointer held from before the step was applied.
  table->HKE_attach_source(scatter->source_part);
  ASSERT_NE(table->get_HKE_points(), nullptr);
  EXPECT_EQ(table->get_HKE_points()->elements[1].y, y[1]);
  const ZQP_Bitmap undone = draw_page(document.get());
  // Wrapped in EXPECT_TRUE, a mismatch prints the message and not the contents of two pixel
  // buffers.
  EXPECT_TRUE(undone.pixels == before.pixels) << "the undone page is pixel-equal to the first";

  // A Remove over the cells of rows 3 to 5, visited out of order: the three
  // points go when the edit ends, as one "Table Edit"; one undo brings all
  // six back.
  KOG_Point_Array *shown = table->get_HKE_points();
  const uint32_t steps_at_remove = scatter->edit_part->KOT_history_step_count();
  table->HK_start_operation(3);
  // Kind 1 is Remove, and rows count from zero here, so 2, 3 and 4 are the third to fifth points.
  // The count checked next must still be 6, because the cells are merely marked until the
  // operation ends.
  for (uint32_t row : {3u, 2u, 4u}) table->HK_clear_element_at(1, HK_table_index(0, row));
  EXPECT_EQ(shown->count, 6u);
  table->HK_end_operation(3);
  ASSERT_EQ(shown->count, 3u);
  // Points 0, 1 and 5 are left, so the old point 5 now sits at index 2.
  EXPECT_EQ(shown->elements[2].x, x[5]);
  const uint32_t removal = scatter->edit_part->KOT_history_step_count() - 1;
  ASSERT_GT(scatter->edit_part->KOT_history_step_count(), steps_at_remove);
  EXPECT_EQ(scatter->edit_part->get_KOT_history_types()->elements[removal], 13u);
  EXPECT_EQ(scatter->edit_part->get_KOT_history_titles()->elements[removal]->KOF_utf8_value(), "Table Edit");
  ASSERT_EQ(scatter->edit_part->HK_apply_history_step_mode(removal, 1), 1);
  table->HKE_attach_source(scatter->source_part);
  ASSERT_EQ(table->get_HKE_points()->count, 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(table->get_HKE_points()->elements[i].x, x[i]) << i;
  KOT_set_run_mode(saved_mode);
}

}  // namespace data_points_document_test

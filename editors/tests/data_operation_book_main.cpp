// Writes the book the end-to-end page check serves: the sample graph book
// with a three-point function added to its linear graph, data operation 0
// applied through the function inspector's pop-up, saved as
// <folder>/data_operation.zqibook, and the page of the saved book drawn in
// this process as <folder>/data_operation_reference.png.
//   Quorvel_HKE_data_operation_book <folder>
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_data_kind_editors.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  KOT_set_run_mode(1);
  Backstore_Folder backstore{folder};
  const std::string sample = folder + "/sample_graph.zqibook";
  ZQ_Ref<KOF_String> sample_path(KOF_new_string(sample));
  if (!HK_write_sample_graph_book(sample_path.get())) return 1;
  auto open = [](const std::string &path) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    return ZQ_Ref<HK_Graphic_Document>(
        dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  };
  ZQ_Ref<HK_Graphic_Document> document = open(sample);
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *overlay = view ? dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
  auto *linear = overlay ? dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0))
                         : nullptr;
  KOT_Graphic_Master *data = linear ? linear->data_foreground_layer : nullptr;
  KOT_Graphic_Master *function = data ? HK_Function::HK_class_information()->HK_new_graphic_with_parent(data) : nullptr;
  auto *draw = function ? dynamic_cast<HK_Graphic_Draw *>(function->draw_part) : nullptr;
  if (!draw) {
    std::fprintf(stderr, "the sample graph has no data layer for the function\n");
    return 1;
  }
  draw->coordinate_mapping = dynamic_cast<HK_Graphic_Draw *>(data->draw_part)->coordinate_mapping;
  function->edit_part->does_draw_through_edit_part = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  HK_sample_graph_curve_point(10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x0, &y0);
  HK_sample_graph_curve_point(HK_SAMPLE_GRAPH_CURVE_POINTS - 10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x1, &y1);
  draw->attributes->line_width = 6;
  draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.9f, 0.05f, 0.05f, 1, 0, 0, -1};
  const KOG_Point points[3] = {{x0, y0}, {(x0 + x1) / 2, y1}, {x1, y0}};
  static_cast<HK_Function_Source *>(function->source_part)->get_HK_points()->KOG_set_points_count(points, 3);
  function->source_part->HK_update_geometry();
  function->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
  index->HK_register_graphic(function);

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Function_Editor> editor(static_cast<HKE_Function_Editor *>(
      (new HKE_Function_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOT_attach_to_graphic(function);
  ZQ_Ref<HK_Popup_Button_Qualifier> operations(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  for (uint32_t i = 0; i < HKE_DATA_OPERATION_COUNT; ++i) operations->HK_add_item();
  operations->HK_select_item_at_index(HKE_DATA_NUMBER_X);
  editor->data_operations_popup = operations.get();
  editor->HKE_apply_data_operation(operations.get());
  editor->KOT_detach_from_graphic();

  const std::string book = folder + "/data_operation.zqibook";
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book));
  if (!document->KOTN_write_document_to(book_path.get())) return 1;
  ZQ_Ref<HK_Graphic_Document> saved = open(book);
  if (!saved) return 1;
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  if (!HK_render_document_page(saved.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, png.get()))
    return 1;
  std::ofstream out(folder + "/data_operation_reference.png", std::ios::binary);
  const std::string bytes = KOF_text(png.get());
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return out ? 0 : 1;
}

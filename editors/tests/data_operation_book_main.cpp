// Writes the books the end-to-end page checks serve, with the page of each
// saved book drawn in this process as <folder>/<name>_reference.png:
// - data_operation: the sample graph book with a three-point function added
//   to its linear graph, data operation 0 applied through the function
//   inspector's pop-up;
// - color_map: a page holding a point map of 100 values whose colour map 1
//   was set to type 0 through the colour-map page's pop-up;
// - bar_chart: the sample chart page with a bar chart of the table built
//   through the table inspector's "Fulfill Bar Chart";
// - image_upload: a page with an image whose picture arrived as uploaded
//   content through the image inspector and whose opacity was typed 0.5;
// - page_move: a book of two pages whose second page was moved to the first
//   through the page inspector's pages table (the saved first page must
//   draw as the second page did before the move);
// - print_info: a white page with a rectangle whose print info was set to
//   tiles of a quarter of the page through the print inspector's type
//   pop-up (the page adopts it; the saved book keeps it);
// - the books changed through the graph, shape and page inspectors
//   (inspector_books.cpp).
//   Quorvel_HKE_data_operation_book <folder> [data_operation|color_map|bar_chart|image_upload|page_move|print_info|<inspector book>]
#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_data_kind_editors.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "editors/view/hke_pages_table.h"
#include "engine/kinds/hk_circle.h"
#include "platform/images/zqp_images.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "arrays/families/kog_hepta_array.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/shapes/hke_image_editor.h"
#include "engine/kinds/hk_image.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/kit/koi_text_field.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_view_panel_editor.h"
#include "editors/view/hke_view_print_editor.h"
#include "engine/kinds/hk_rectangle.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/koi_menu.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/tables/hk_data_table.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_map.h"
#include "foundation/collections/kof_double_array.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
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
#include <vector>

namespace {

// Saves the document as <folder>/<name>.zqibook and draws the saved book's
// page as <folder>/<name>_reference.png.
int hke_book_save_and_draw(HK_Graphic_Document *document, const std::string &folder, const char *name) {
  // The name chosen here fixes both output paths: "page_move" gives page_move.zqibook and
  // page_move_reference.png in the folder. Callers that reopen the book build the same path again,
  // so the two must change together.
  const std::string book = folder + "/" + name + ".zqibook";
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book));
  if (!document->KOTN_write_document_to(book_path.get())) return 1;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  // The picture is drawn from a document decoded from the file just written, not from the one in
  // memory. Anything that saving drops is therefore absent from the reference as well. The cast
  // leaves the reference empty if decoding gives nothing or another kind of document.
  ZQ_Ref<HK_Graphic_Document> saved(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  if (!saved) return 1;
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  // Page 1 is the one page drawn, so a book whose change lies on another page would get a
  // reference that does not show it.
  if (!HK_render_document_page(saved.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, png.get()))
    return 1;
  // Binary mode matters because PNG data holds bytes that a text stream could translate as line
  // ends on some platforms.
  std::ofstream out(folder + "/" + name + "_reference.png", std::ios::binary);
  const std::string bytes = KOF_text(png.get());
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return out ? 0 : 1;
}

// Builds a complete point map first and only then drives the colour-map page, so the pop-up action
// works on a map that already has values, ranges and a gradient.
int hke_book_color_map(const std::string &folder) {
  // The lookups below each pass a null on to the next, so a missing document, view, page or layer
  // ends in the one test of the layer.
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 1;
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  auto *map = static_cast<KOT_Graphic_Master *>(
      HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(HK_Point_Map::KOF_class_record(), 0, layer));
  auto *source = map ? dynamic_cast<HK_Point_Map_Source *>(map->source_part) : nullptr;
  auto *draw = map ? dynamic_cast<HK_Point_Map_Draw *>(map->draw_part) : nullptr;
  auto *edit = map ? dynamic_cast<HK_Point_Map_Edit *>(map->edit_part) : nullptr;
  if (!source || !draw || !edit) return 1;
  // Emptying the array first keeps any values the new map came with from being counted among the
  // 100 appended below.
  source->get_HK_values()->KOF_resize_to_length(0);
  // The division is between integers, so each value is the sum of the two decimal digits of i: 37
  // gives 7 + 3 = 10. The values run from 0 at i = 0 to 18 at i = 99, which spreads them over the
  // colour range.
  for (uint32_t i = 0; i < 100; ++i) KOF_double_array_append(source->get_HK_values(), double(i % 10 + i / 10));
  // The two lengths must multiply to the number of values appended, here 10 * 10 = 100.
  source->set_HK_map_x_length(10);
  source->set_HK_map_y_length(10);
  // Both ranges span 400 (506 - 106 and 596 - 196), so the map is square.
  source->set_HK_map_x_minimum(106), source->set_HK_map_x_maximum(506);
  source->set_HK_map_y_minimum(196), source->set_HK_map_y_maximum(596);
  // A gradient is made only when the map has none, because the next call goes through this pointer
  // to fill the colour list of the draw part.
  if (!edit->fill_gradient) edit->fill_gradient = static_cast<HK_Fill_Gradient *>((new HK_Fill_Gradient)->KOF_init());
  edit->fill_gradient->HK_fill_color_records(draw->get_HK_color_list());
  // Geometry is updated after the last change to the source, and the draw part pulls from the
  // source after that. In the other order the draw part would work from the earlier state.
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  content->HK_register_graphic(map);
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Point_Map_Editor> editor(static_cast<HKE_Point_Map_Editor *>(
      (new HKE_Point_Map_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOTN_load_preferences();
  editor->KOT_attach_to_graphic(map);
  if (!editor->colormap()) return 1;
  // No window is opened: the pop-up is made without a graphic and serves only to carry a selection
  // into the editor's action.
  ZQ_Ref<HK_Popup_Button_Qualifier> type(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  // Four items make indexes 0 to 3 valid; the selected index 0 is the type the action is to apply.
  for (uint32_t i = 0; i < 4; ++i) type->HK_add_item();
  type->HK_select_item_at_index(0);
  // The pop-up is set as the editor's field as well as passed as the sender, so the action finds
  // the same selection whichever of the two it reads.
  editor->colormap()->color_map_1_type_popup = type.get();
  editor->colormap()->HKE_set_color_maps(type.get());
  editor->KOT_detach_from_graphic();
  return hke_book_save_and_draw(document.get(), folder, "color_map");
}

// Two pages: a small circle on page 1, a large one on page 2; page 2 is
// moved to page 1 through the page inspector's pages table in its direct
// mode, then the book is saved.
int hke_book_page_move(const std::string &folder) {
  // The function checks its own result: it keeps the pixels of page 2 from before the move and
  // compares them with page 1 of the saved book.
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  if (!view) return 1;
  // The frames must differ. With equal circles the pixel comparison at the end would succeed even
  // if the pages had not moved.
  const KOT_Rectangle frames[2] = {{{40, 40}, {90, 90}}, {{100, 120}, {500, 600}}};
  for (uint32_t page = 1; page <= 2; ++page) {
    // The page has to be shown first, because the layer is then taken from the view, which gives
    // the active layer of its current page. Without this both circles would be put on the same
    // page.
    document->KOTN_show_page(page);
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    KOT_Graphic_Master *circle = layer ? HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
    if (!circle) return 1;
    // Pages count from 1 and the array from 0, so page 2 takes frames[1].
    circle->source_part->HK_set_frame(frames[page - 1]);
    circle->draw_part->HK_pull_source_data();
    // Each page has its own layer and so needs its own index to register its circle.
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    content->HK_register_graphic(circle);
  }
  // The count is raised to 2 before page 2 is drawn and before the pages table is asked to move
  // it.
  document->set_KOTN_highest_page_number(2);
  ZQP_Bitmap second;
  // This picture must be taken before the move, while the large circle is still on page 2.
  if (!HK_draw_document_page_pixels(document.get(), 2, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &second)) return 1;
  document->KOTN_show_page(1);
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Graphic_View_Editor> editor(static_cast<HKE_Graphic_View_Editor *>(
      (new HKE_Graphic_View_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->HKE_build_tabs();
  editor->KOT_attach_to_graphic(view);
  ZQ_Ref<HK_Popup_Button_Qualifier> type(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  for (uint32_t i = 0; i < 3; ++i) type->HK_add_item();
  // The action below takes the mode from the selected item, the last of the three. The test of the
  // page mode afterwards confirms that index 2 did lead to the direct mode.
  type->HK_select_item_at_index(2);
  editor->pages_table_type_popup = type.get();
  editor->HKE_pages_table_type_action(type.get());
  HKE_Pages_Table *pages = editor->get_HKE_pages_table_source();
  if (!pages || pages->get_HKE_page_mode() != HKE_PAGE_MODE_DIRECT) return 1;
  // The arguments are page numbers, not array indexes. With only two pages, moving page 2 to the
  // front and swapping the pages give the same order.
  pages->HK_exchange_element_at_with_element_at(2, 1);
  // The editor lets go of the view and its view objects before the page is changed and the book is
  // written.
  editor->KOT_detach_from_graphic();
  editor->HKE_release_view_objects(nullptr);
  document->KOTN_show_page(1);
  // A nonzero result is passed on unchanged; 0 lets the comparison below run.
  if (int failed = hke_book_save_and_draw(document.get(), folder, "page_move")) return failed;
  // The saved book's first page is the former second page.
  const std::string book = folder + "/page_move.zqibook";
  // The helper keeps its decoded document to itself, so the book is decoded once more here.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> saved(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ZQP_Bitmap first;
  if (!saved || !HK_draw_document_page_pixels(saved.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &first))
    return 1;
  // The comparison is exact, with no tolerance. It can be, because both bitmaps are drawn by the
  // same function at the same width and height.
  if (first.pixels != second.pixels) {
    std::fprintf(stderr, "the saved first page does not draw as the former second page\n");
    return 1;
  }
  return 0;
}

// The sample chart page with a bar chart of the table's two columns made
// through the table inspector's "Fulfill Bar Chart".
// The sample charts page with a representation built from the table's
// first two columns through the table inspector's menu, then saved.
int hke_book_table_representation(const std::string &folder, uint32_t representation, const char *name) {
  // Serves both chart kinds: the caller gives the representation to choose and the name of the
  // book, and the rest of the path is shared.
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  // The cast asks for HK_Layer, not the general graphic type used by the other builders, because
  // the sample page filler and the graphic list below need it.
  auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer || !HK_fill_sample_charts_page(layer)) return 1;
  KOT_Graphic_Master *table = nullptr;
  // The table is found by its type and not by its position. The loop does not stop at a match, so
  // with several tables the last one in the list would be used.
  HK_Graphic_List *list = layer->get_HK_graphic_list();
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
    if (dynamic_cast<HK_Data_Table *>(list->HK_graphic_at_index(i))) table = list->HK_graphic_at_index(i);
  if (!table) return 1;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Table_Editor> editor(
      static_cast<HKE_Table_Editor *>((new HKE_Table_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> representations(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  // The field is set before the editor fills the menu, since the fill call takes no pop-up
  // argument. Unlike the other builders, this one adds no items by hand.
  editor->representation_operation_popup = representations.get();
  editor->KOT_attach_to_graphic(table);
  editor->HKE_show_spreadsheet_tab();
  // The chart needs a graph to go into, so a page without one ends here and no book is written.
  if (!editor->get_HKE_nearest_graph()) return 1;
  // Columns count from 0, so 0 and 1 are the first two columns of the table, used as x and y.
  editor->set_HKE_x_column(0);
  editor->set_HKE_y_column(1);
  editor->HKE_fill_representations_popup();
  // The menu's representations start at item 1, so a representation of 0 selects item 1 and item 0
  // is never chosen here. The menu must have been filled before this selection.
  representations->HK_select_item_at_index(1 + representation);
  editor->HKE_choose_representation(representations.get());
  editor->KOT_release_edit_part();
  return hke_book_save_and_draw(document.get(), folder, name);
}

// A white page with an image given a picture through the image
// inspector's upload path and half opacity through its field.
int hke_book_image_upload(const std::string &folder) {
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 1;
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  KOT_Graphic_Master *image = HK_Image::HK_class_information()->HK_new_graphic_with_parent(layer);
  auto *source = image ? dynamic_cast<HK_Image_Source *>(image->source_part) : nullptr;
  auto *draw = image ? dynamic_cast<HK_Image_Draw *>(image->draw_part) : nullptr;
  if (!source || !draw) return 1;
  image->source_part->HK_set_frame({{120, 160}, {420, 385}});
  draw->HK_pull_source_data();
  // The link is created only if the image has none, with the document as its owner; the cast gives
  // the document's link-owner side. It is in place before the upload is handed over.
  if (!source->get_HK_image_link())
    source->set_HK_image_link((new KOT_Document_Link)
                                  ->KOTN_init_with_owner_document(nullptr, dynamic_cast<KOT_Link_Owner *>(document.get())));
  content->HK_register_graphic(image);
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Image_Editor> editor(
      static_cast<HKE_Image_Editor *>((new HKE_Image_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  // The field is given to the editor before it attaches, and is later both the holder of the typed
  // text and the sender of the action.
  ZQ_Ref<KOI_Text_Field> alpha(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  editor->alpha_text_field = alpha.get();
  editor->KOT_attach_to_graphic(image);
  // A 40 x 30 orange picture with a blue band, as an upload brings it.
  ZQP_Bitmap bitmap;
  bitmap.width = 40;
  bitmap.height = 30;
  // Four bytes a pixel make 40 * 30 * 4 = 4800 bytes.
  bitmap.pixels.assign(size_t(40) * 30 * 4, 0);
  for (uint32_t y = 0; y < 30; ++y)
    for (uint32_t x = 0; x < 40; ++x) {
      // Rows lie one after another with no padding: x = 5, y = 10 starts at byte (10 * 40 + 5) * 4
      // = 1620.
      uint8_t *p = &bitmap.pixels[(size_t(y) * 40 + x) * 4];
      // Rows 10 to 19 form the band, the middle third of the 30 rows. The fourth byte is 255
      // everywhere, so the picture itself is opaque and the see-through effect comes from the
      // opacity alone.
      const bool band = y >= 10 && y < 20;
      p[0] = band ? 20 : 250, p[1] = band ? 60 : 140, p[2] = band ? 220 : 20, p[3] = 255;
    }
  std::vector<uint8_t> png;
  // The picture is encoded in memory, so the inspector receives the bytes of a PNG file without
  // any file being written.
  if (!ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png)) return 1;
  // The length is given explicitly because PNG data contains zero bytes, at which a plain C string
  // would end.
  ZQ_Ref<KOF_String> upload(KOF_new_string(std::string_view(reinterpret_cast<const char *>(png.data()), png.size())));
  editor->get_HKE_relink_operation()->HKE_relink_to_content(upload.get());
  ZQ_Ref<KOF_Widestring> half((new KOF_Widestring)->KOF_init_from_utf8("0.5"));
  // Setting the text does not stand for the user's edit by itself; the action is called by hand on
  // the next line to make the editor read the field.
  alpha->KOI_update_to_widestring_value(half.get());
  editor->HKE_alpha_changed(alpha.get());
  editor->KOT_detach_from_graphic();
  // Both the picture and the opacity are tested before saving. Comparing with 0.5f exactly works
  // because 0.5 has an exact binary form; a value such as 0.1 could differ by rounding.
  if (!draw->get_HK_image() || draw->get_HK_image_alpha() != 0.5f || draw->get_HK_image_data_type() != 3) {
    std::fprintf(stderr, "the uploaded picture was not taken\n");
    return 1;
  }
  return hke_book_save_and_draw(document.get(), folder, "image_upload");
}

// A page tiled through the print inspector: the saved book must come back
// with the tiled print info, and the server draws it as this process does.
int hke_book_print_info(const std::string &folder) {
  // The tiling is checked twice, once in memory after the action and once in the reopened book,
  // which tells a failed action from a failed save.
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 1;
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
  box->source_part->HK_set_frame({{100, 100}, {500, 600}});
  box->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  content->HK_register_graphic(box);
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Graphic_View_Print_Editor> editor(static_cast<HKE_Graphic_View_Print_Editor *>(
      (new HKE_Graphic_View_Print_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOT_attach_to_graphic(view);
  KOT_Print_Info *info = editor->get_HKE_print_info();
  if (!info) return 1;
  // Half the width by half the height is a quarter of the area, so four tiles cover the page.
  // Dividing by 2.0 keeps a fraction that integer division would drop.
  info->tile_size = {HK_SAMPLE_PAGE_WIDTH / 2.0, HK_SAMPLE_PAGE_HEIGHT / 2.0};
  ZQ_Ref<KOI_Pop_Up_Button> type(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  // The position of each title is the index the action works with, so the order matters: index 1
  // is "Tiled View". The count passed below must match the list.
  static const char *const types[] = {"Whole View", "Tiled View", "Printer Paginated", "Image (Other)"};
  HKE_view_fill_popup(type.get(), types, 4);
  // This only shows the choice; the print info changes when the action is called below.
  HKE_shape_show_popup_index(type.get(), 1);
  editor->print_info_type_pub = type.get();
  editor->HKE_print_info_type_action(type.get());
  // The button belongs to this function, so the editor's field is cleared before the editor is
  // detached.
  editor->print_info_type_pub = nullptr;
  editor->KOT_detach_from_graphic();
  if (info->get_KOT_variant() != KOT_PRINT_VARIANT_TILES) return 1;
  if (int failed = hke_book_save_and_draw(document.get(), folder, "print_info")) return failed;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text((folder + "/print_info.zqibook").c_str());
  ZQ_Ref<HK_Graphic_Document> saved(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  // The cast yields null when the reopened book has no print info of this type, and that counts as
  // lost tiling just as a different variant does.
  auto *kept = saved ? dynamic_cast<KOT_Print_Info *>(saved->get_KOTN_print_info()) : nullptr;
  if (!kept || kept->get_KOT_variant() != KOT_PRINT_VARIANT_TILES) {
    std::fprintf(stderr, "the saved book lost its tiled print info\n");
    return 1;
  }
  return 0;
}

}  // namespace

// Returns a negative number when it knows no book of the given mode; main relies on this to tell
// an unknown name from a book that failed.
int hke_write_inspector_book(const std::string &folder, const std::string &mode);

int main(int argc, char **argv) {
  // The folder is required and the mode optional. Exit code 2 marks a wrong call, here and for an
  // unknown book name, while the builders return 1 when a step fails.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s folder [data_operation|color_map|bar_chart|pie_chart|<inspector book>]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // The run mode and the backstore folder are set up before any document is made. The backstore
  // object is a local of main, so it lasts through whichever builder runs.
  KOT_set_run_mode(1);
  Backstore_Folder backstore{folder};
  if (argc == 3 && std::string(argv[2]) == "color_map") return hke_book_color_map(folder);
  if (argc == 3 && std::string(argv[2]) == "bar_chart")
    return hke_book_table_representation(folder, HKE_TABLE_BAR_CHART, "bar_chart");
  if (argc == 3 && std::string(argv[2]) == "pie_chart")
    return hke_book_table_representation(folder, HKE_TABLE_PIE_CHART, "pie_chart");
  if (argc == 3 && std::string(argv[2]) == "print_info") return hke_book_print_info(folder);
  if (argc == 3 && std::string(argv[2]) == "page_move") return hke_book_page_move(folder);
  if (argc == 3 && std::string(argv[2]) == "image_upload") return hke_book_image_upload(folder);
  // The names handled above have already returned, so whatever is left other than data_operation
  // goes to the inspector books. A new mode handled in this file must be tested before this line.
  if (argc == 3 && std::string(argv[2]) != "data_operation") {
    const int written = hke_write_inspector_book(folder, argv[2]);
    if (written >= 0) return written;
    std::fprintf(stderr, "no book \"%s\"\n", argv[2]);
    return 2;
  }
  // Reached with no mode or with data_operation. The sample book is written to the folder first
  // and then reopened, so sample_graph.zqibook stays there beside the results.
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
  // The linear graph is expected as the first graphic of the layer; any other type there gives
  // null.
  auto *linear = overlay ? dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0))
                         : nullptr;
  KOT_Graphic_Master *data = linear ? linear->data_foreground_layer : nullptr;
  KOT_Graphic_Master *function = data ? HK_Function::HK_class_information()->HK_new_graphic_with_parent(data) : nullptr;
  auto *draw = function ? dynamic_cast<HK_Graphic_Draw *>(function->draw_part) : nullptr;
  // This one test covers the whole chain from the reopened document down to the function's draw
  // part, since a null at any step carries through to here.
  if (!draw) {
    std::fprintf(stderr, "the sample graph has no data layer for the function\n");
    return 1;
  }
  // The function takes the mapping of the data layer, so its points are given in the same
  // coordinates as the graph's data.
  draw->coordinate_mapping = dynamic_cast<HK_Graphic_Draw *>(data->draw_part)->coordinate_mapping;
  function->edit_part->does_draw_through_edit_part = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The end points come from the sample curve itself, 10 steps in from either end, which keeps the
  // function within the range of the plotted data.
  HK_sample_graph_curve_point(10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x0, &y0);
  HK_sample_graph_curve_point(HK_SAMPLE_GRAPH_CURVE_POINTS - 10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x1, &y1);
  draw->attributes->line_width = 6;
  draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.9f, 0.05f, 0.05f, 1, 0, 0, -1};
  // The middle point lies halfway in x at height y1, and the last returns to y0. With (1, 2) and
  // (5, 8) from the curve the points are (1, 2), (3, 8) and (5, 2).
  const KOG_Point points[3] = {{x0, y0}, {(x0 + x1) / 2, y1}, {x1, y0}};
  static_cast<HK_Function_Source *>(function->source_part)->get_HK_points()->KOG_set_points_count(points, 3);
  function->source_part->HK_update_geometry();
  function->draw_part->HK_pull_source_data();
  // The function is registered with the data layer it was created in, not with the page's layer
  // that holds the graph.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
  index->HK_register_graphic(function);

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKE_Function_Editor> editor(static_cast<HKE_Function_Editor *>(
      (new HKE_Function_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOT_attach_to_graphic(function);
  ZQ_Ref<HK_Popup_Button_Qualifier> operations(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  // One item for each operation keeps the index selected below within the menu.
  for (uint32_t i = 0; i < HKE_DATA_OPERATION_COUNT; ++i) operations->HK_add_item();
  operations->HK_select_item_at_index(HKE_DATA_NUMBER_X);
  editor->data_operations_popup = operations.get();
  // The action is called directly with the pop-up as sender, after the editor is attached to the
  // finished function, so the operation works on the three points set above.
  editor->HKE_apply_data_operation(operations.get());
  editor->KOT_detach_from_graphic();

  return hke_book_save_and_draw(document.get(), folder, "data_operation");
}

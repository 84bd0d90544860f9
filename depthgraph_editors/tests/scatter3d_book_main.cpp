// Writes the book the end-to-end page check of the 3-D table inspector
// serves: the sample chart page with the sample perspective graph beside
// it, emptied, and a 3-D scatter of three numeric table columns made
// through the table inspector's "Fulfill 3D Scatter Graph". The saved
// book's page drawn in this process is <folder>/<name>_reference.png.
// With "perspective_yaw" the book is the sample perspective graph with its
// 3-D scatter after a yaw of 45 degrees typed into the perspective graph
// inspector's yaw stepper.
//   Quorvel_RPE_scatter3d_book <folder> [table_scatter3d|perspective_yaw]
#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "depthgraph_editors/tables/rpe_table3d_inspector.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// `check` (when given) is asked about the book as it was read back.
int rpe_book_save_and_draw(HK_Graphic_Document *document, const std::string &folder, const char *name,
                           const std::function<bool(HK_Graphic_Document *)> &check = {}) {
  // The book is written to disk and decoded again before it is drawn, so the reference picture
  // shows what the saved file holds rather than what the document in memory holds.
  const std::string book = folder + "/" + name + ".zqibook";
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book));
  if (!document->KOTN_write_document_to(book_path.get())) return 1;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  // A decode that gives null and a decoded document of another class both end as null after the
  // cast, so one test covers both.
  ZQ_Ref<HK_Graphic_Document> saved(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  if (!saved) return 1;
  // An empty std::function tests false, and calling it would throw, so callers without a check
  // skip this step.
  if (check && !check(saved.get())) return 1;
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  if (!HK_render_document_page(saved.get(), 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, png.get()))
    return 1;
  // Binary mode keeps the PNG bytes from newline translation on platforms that do it.
  std::ofstream out(folder + "/" + name + "_reference.png", std::ios::binary);
  const std::string bytes = KOF_text(png.get());
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // A stream that could not be opened, or whose write failed, tests false here and gives 1.
  return out ? 0 : 1;
}

// Fills a page, empties its perspective graph, types numbers into the table and then drives the
// inspector through its pop-up action. Returns 0 when the book and its picture are written and 1
// on failure, which main passes on as the exit status.
int rpe_book_table_scatter3d(const std::string &folder) {
  HK_ensure_font_pool();
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  // Each link of this chain becomes null when the one before it is null, so the single test of the
  // store below also covers a missing document, view, page or layer.
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
  HK_Table_Edit *store = layer ? HK_fill_sample_charts_page(layer) : nullptr;
  if (!store) return 1;
  auto *perspective = dynamic_cast<HK_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
  HK_Graphic_List *data = perspective ? HK_graphic_list_of(perspective->get_HK_data_foreground_layer()) : nullptr;
  if (!data) return 1;
  // The perspective graph is emptied for the table's scatter; the graphics
  // taken off go after the document.
  std::vector<ZQ_Ref<KOT_Graphic_Master>> removed;
  // The pointers are collected before the list is emptied, because afterwards the list can no
  // longer be walked to find them.
  for (uint32_t g = 0; g < data->get_HK_graphic_count(); ++g) removed.emplace_back(data->HK_graphic_at_index(g));
  data->HK_remove_all_graphics();
  // Three numeric columns of five rows.
  for (uint32_t c = 0; c < 3; ++c) {
    // Cell r of column c holds (c + 1) * (r + 1), so the columns read 1 to 5, 2 to 10 and 3 to 15.
    // The list is sized to five before its elements are written by index.
    store->HK_ensure_column_at_index(c);
    auto *cells = dynamic_cast<KOF_Widestring_List *>(store->HK_column_array_at_index(c));
    if (!cells) return 1;
    cells->KOF_resize_to_length(5);
    for (uint32_t r = 0; r < 5; ++r) cells->elements[r]->KOF_set_from_utf8(std::to_string((c + 1) * (r + 1)));
    store->HK_set_edit_type_of_column(c, HKE_TABLE_TYPE_NUMBER);
  }
  KOT_Graphic_Master *table = nullptr;
  HK_Graphic_List *list = layer->get_HK_graphic_list();
  // The loop runs to the end of the list, so with several data tables the last one would be taken.
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
    if (dynamic_cast<HK_Data_Table *>(list->HK_graphic_at_index(i))) table = list->HK_graphic_at_index(i);
  if (!table) return 1;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<RPE_Table3D_Inspector> inspector(static_cast<RPE_Table3D_Inspector *>(
      (new RPE_Table3D_Inspector)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> representations(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
  // The inspector gets its pop-up before it is attached, so the fill and the action below work on
  // this one.
  inspector->representation_operation_popup = representations.get();
  inspector->KOT_attach_to_graphic(table);
  inspector->HKE_show_spreadsheet_tab();
  // The graph emptied above is the one expected here. Testing before the action tells a missing
  // target apart from a scatter that was not made.
  if (!inspector->get_HKE_nearest_empty_perspective_graph()) {
    std::fprintf(stderr, "no empty perspective graph near the table\n");
    return 1;
  }
  // Columns count from zero. Row r becomes the point (r + 1, 2(r + 1), 3(r + 1)), so the first is
  // (1, 2, 3) and the last (5, 10, 15).
  inspector->set_HKE_x_column(0);
  inspector->set_HKE_y_column(1);
  inspector->set_RPE_z_column(2);
  // The pop-up has to be filled before an item is selected. Representation n sits at item n + 1,
  // since item 0 is not a representation.
  inspector->HKE_fill_representations_popup();
  representations->HK_select_item_at_index(RPE_TABLE_SCATTER3D + 1);
  inspector->HKE_representation_action(representations.get());
  inspector->KOT_release_edit_part();
  // The list was emptied above, so exactly one graphic means that the action added the scatter; a
  // refusal leaves zero.
  if (data->get_HK_graphic_count() != 1) {
    std::fprintf(stderr, "no 3-D scatter was made\n");
    return 1;
  }
  const int written = rpe_book_save_and_draw(document.get(), folder, "table_scatter3d");
  // Locals are destroyed in reverse order of declaration, so `removed` would go before the
  // document. Clearing the document here lets the graphics outlive it.
  document = ZQ_Ref<HK_Graphic_Document>();
  return written;
}

// Sets the stepper and calls the inspector's action with it as the sender, then checks the result
// twice: on the dial in this process and in the book read back. The return values are those of the
// table book's function.
int rpe_book_perspective_yaw(const std::string &folder) {
  HK_ensure_font_pool();
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
  KOT_Graphic_Master *graph = layer ? RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER) : nullptr;
  if (!graph) return 1;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<RPE_Perspective_Graph_Inspector> inspector(static_cast<RPE_Perspective_Graph_Inspector *>(
      (new RPE_Perspective_Graph_Inspector)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ZQ_Ref<HK_Stepper_Behavior> stepper(static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->KOF_init()));
  ZQ_Ref<HK_Dial_Behavior> dial(static_cast<HK_Dial_Behavior *>((new HK_Dial_Behavior)->KOF_init()));
  inspector->yaw_stepper = stepper.get();
  inspector->yaw_dial = dial.get();
  inspector->KOT_attach_to_graphic(graph);
  // The factor is pi / 180, so the stepper gets 45 degrees as about 0.7854 radians.
  const double yaw = 45 * 0.017453292519943295;
  stepper->set_HK_control_value(yaw);
  inspector->RPE_yaw_action(stepper.get());
  inspector->KOT_release_edit_part();
  // The comparison is exact on purpose: the dial should receive the same double, and a detour
  // through degrees and back could change its last bits.
  if (dial->get_HK_angle() != yaw) {
    std::fprintf(stderr, "the yaw dial did not follow the stepper\n");
    return 1;
  }
  // The book read back keeps the yaw.
  auto keeps_yaw = [yaw](HK_Graphic_Document *saved) {
    auto *saved_view = dynamic_cast<KOT_View_Master *>(saved->get_KOT_page_widget());
    KOT_Page_Layer *saved_page = saved_view ? saved_view->get_KOT_page_layer() : nullptr;
    auto *saved_layer = saved_page ? dynamic_cast<HK_Layer *>(saved_page->get_KOT_active_layer()) : nullptr;
    HK_Graphic_List *list = saved_layer ? saved_layer->get_HK_graphic_list() : nullptr;
    // A missing list ends the search at once and falls through to the failure message, as does a
    // page without a matching perspective graph.
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (auto *graph = dynamic_cast<RP_Perspective_Graph *>(list->HK_graphic_at_index(i))) {
        auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
        // The angles hang off the mapping, which is reached from the graph through its draw part.
        auto *mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
        // The tolerance leaves room for rounding on the way through the file, while a yaw that
        // fell back to another angle would miss by far more.
        if (mapping && std::fabs(mapping->get_RP_angles().phi - yaw) < 1e-12) return true;
      }
    std::fprintf(stderr, "the saved book lost the yaw\n");
    return false;
  };
  const int written = rpe_book_save_and_draw(document.get(), folder, "perspective_yaw", keeps_yaw);
  // The document goes here, ahead of the controls, inspector and facility, which would otherwise
  // be destroyed before it.
  document = ZQ_Ref<HK_Graphic_Document>();
  return written;
}

}  // namespace

// Exit status 2 stands for a wrong call, 1 for a book that could not be made, saved or checked,
// and 0 for success.
int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s folder [table_scatter3d|perspective_yaw]\n", argv[0]);
    return 2;
  }
  const std::string name = argc == 3 ? argv[2] : "table_scatter3d";
  // The run mode is set before a document or inspector exists, since both makers build theirs
  // under it.
  KOT_set_run_mode(1);
  const std::string folder = argv[1];
  // A named object lasts until main returns and so spans the whole making of the book; an unnamed
  // one would end at its semicolon.
  Backstore_Folder backstore{folder};
  if (name == "perspective_yaw") return rpe_book_perspective_yaw(folder);
  // An unknown name is refused before either maker runs, so no book or picture is written for it.
  if (name != "table_scatter3d") {
    std::fprintf(stderr, "no book named %s\n", name.c_str());
    return 2;
  }
  return rpe_book_table_scatter3d(folder);
}

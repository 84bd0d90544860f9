/*
 * Places data tables on page layers and writes the books built around them: a sample page of
 * names, amounts and dates, and two templates for table windows. The public placing functions end
 * in sample_table_make, which makes the table, registers it and rebuilds the layer's part lists.
 * The data's reference goes to the table on that path, so a caller that keeps its own has to
 * retain first. Both writers work on new white documents under run mode 1 and restore the old mode
 * when done.
 */
#include "engine/documents/hk_sample_table_book.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/documents/hk_graph_template_loader.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_data_table_maker.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <filesystem>
#include <string>

namespace {

// A data table in the layer (see HK_new_data_table_graphic), registered
// with the layer.
HK_Data_Table *sample_table_make(KOT_Graphic_Master *layer, KOT_Font *font, HK_Table_Data_Source *data,
                                 uint32_t rows, uint32_t columns, KOT_Rectangle frame) {
  HK_Data_Table *table = HK_new_data_table_graphic(layer, font, data, rows, columns, frame);
  if (!table) return nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // Registered before the part lists are rebuilt, so that the rebuild finds the table in place.
  index->HK_register_graphic(table);
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return table;
}

KOT_Font *sample_table_font() { return HK_data_table_default_font(); }

void sample_table_report(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
}

}  // namespace

KOT_Graphic_Master *HK_sample_data_table_for(KOT_Graphic_Master *layer, HK_Table_Edit *edit, uint32_t rows,
                                             uint32_t columns, KOT_Rectangle frame) {
  // Tested before the retain, so a refused call leaves the edit's reference count as it was.
  if (!layer || !edit) return nullptr;
  edit->KOF_retain();  // the table owns it
  return sample_table_make(layer, sample_table_font(), edit, rows, columns, frame);
}

KOT_Graphic_Master *HK_place_table_on_layer(KOT_Graphic_Master *layer, HK_Table_Data_Source *data, uint32_t rows,
                                            uint32_t columns, KOT_Rectangle frame) {
  if (!layer) {
    // This function takes the reference over, and with no layer there is no table to pass it to,
    // so it is released here. Null data is allowed and gives a table without data.
    if (data) data->KOF_release();
    return nullptr;
  }
  return sample_table_make(layer, sample_table_font(), data, rows, columns, frame);
}

KOT_Graphic_Master *HK_fill_sample_table_page(KOT_Graphic_Master *layer) {
  if (!layer) return nullptr;
  // Not held in a ZQ_Ref: the reference from its creation is the one the table takes over at the
  // end.
  auto *edit = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
  const char *names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t row = 0; row < 6; ++row) {
    // to_string gives six decimals, so the first five characters keep two of them while the amount
    // has two digits before the point: 12.5 becomes "12.50" and row 5 gives "75.00". An amount of
    // 100 would come out as "100.0". The month is the row plus one behind a fixed zero,
    // "01/15/2026" to "06/15/2026", which fits up to nine rows.
    const std::string cells[] = {names[row], std::to_string(12.5 * (row + 1)).substr(0, 5),
                                 "0" + std::to_string(row + 1) + "/15/2026"};
    for (uint32_t column = 0; column < 3; ++column) {
      text->KOF_set_from_utf8(cells[column]);
      // The index takes the column first, then the row, the reverse of the loop nesting.
      edit->HK_replace_element_at_with_edit_string(HK_table_index(column, row), text.get());
    }
  }
  const char *titles[] = {"Name", "Amount", "Date"};
  for (uint32_t column = 0; column < 3; ++column) {
    text->KOF_set_from_utf8(titles[column]);
    edit->HK_replace_column_title_at_index_with(column, text.get());
  }
  // Six rows are filled but five are asked for, so the data has one row more than the table shows.
  // The width of 330 gives each of the three columns 110 points, as in the window templates.
  return sample_table_make(layer, sample_table_font(), edit, 5, 3, {{190, 500}, {190 + 330, 600}});
}

// The data table's template is one of the two table window books, so this writes both.
uint8_t HK_write_data_table_template_book(KOF_String *folder) { return HK_write_table_window_books(folder); }

uint8_t HK_write_sample_table_book(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  const int32_t saved_mode = KOT_run_mode();
  // Has to be undone on every way out from here, as both returns below do.
  KOT_set_run_mode(1);
  HK_ensure_font_pool();
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = sample_table_report;
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample table book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  // A null layer makes the fill function return null, which is not looked at; the page is then
  // written without a table.
  HK_fill_sample_table_page(page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr);
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample table book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}

uint8_t HK_write_table_window_books(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  // The error_code form reports a failure without throwing. The folder may already exist; one that
  // could not be made shows up as failed writes below.
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  HK_ensure_font_pool();
  struct Book {
    const char *name;
    uint32_t columns;
  } const books[] = {{HK_TABLE_WINDOW_TEMPLATE, 4}, {HK_SINGLE_COLUMN_TABLE_WINDOW_TEMPLATE, 1}};
  // Starts at 1 and is only ever cleared, so one failure decides the answer while the loop still
  // tries the other book.
  uint8_t written = 1;
  for (const Book &book : books) {
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    // No data is given. The frame is 110 points per column and 20 points per row for 11 rows, one
    // more than the 10 asked for: 440 by 220 for four columns, 110 by 220 for one.
    KOT_Graphic_Master *table = HK_place_table_on_layer(layer, nullptr, 10, book.columns,
                                                        {{20, 20}, {20 + 110.0 * book.columns, 20 + 20.0 * 11}});
    // One test covers the whole chain: a missing document, view, page or layer ends as a null
    // layer, for which the placing function answers null. This case clears the result without a
    // console line.
    if (!table) {
      written = 0;
      continue;
    }
    ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(HK_TABLE_WINDOW_GRAPHIC_NAME));
    // The name is set before the write, so that it is saved with the table and can be used to find
    // it in the loaded template.
    if (table->name_part) table->name_part->set_KOT_widget_name(name.get());
    document->KOTN_mark_all_pages_changed(0);
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> path(KOF_new_string(root + "/" + book.name + ".zqibook"));
    if (!document->KOTN_write_document_to(path.get())) {
      const std::string line = "Table window book could not be written at path: " + KOF_text(path.get()) + "\n";
      KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
      written = 0;
    }
  }
  // The loop has no return inside it, so this one restore serves both books.
  KOT_set_run_mode(saved_mode);
  return written;
}

// The sample table book, made by code in the build: one page holding a data
// table that owns a three-column table edit (names, amounts and dates), its
// headers titled by the table and its first cell selected.
#pragma once

#include "toolkit/model/image/kot_geometry_records.h"

#include <cstdint>

class HK_Table_Edit;
class KOF_String;
class KOT_Graphic_Master;

// A data table in the layer owning the table edit (the caller keeps its
// own reference), laid out as rows by columns of cells in the frame and
// registered with the layer; answers the table graphic.
KOT_Graphic_Master *HK_sample_data_table_for(KOT_Graphic_Master *layer, HK_Table_Edit *edit, uint32_t rows,
                                             uint32_t columns, KOT_Rectangle frame);
// Fills the layer with the page's data table; answers the table.
KOT_Graphic_Master *HK_fill_sample_table_page(KOT_Graphic_Master *layer);
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with a
// console report otherwise.
uint8_t HK_write_sample_table_book(KOF_String *path);

// The data table's template book: one page holding an empty data table
// (ten rows by four columns shown, with row and column headers) named
// "table", which table views load and take their table graphic from.
inline constexpr const char *HK_DATA_TABLE_TEMPLATE = "HKD_Table";
inline constexpr const char *HK_DATA_TABLE_TEMPLATE_GRAPHIC = "table";
// Writes "HKD_Table" into the folder (the template loader's folder of the
// engine bundle); 1 on success, 0 with a console report otherwise.
uint8_t HK_write_data_table_template_book(KOF_String *folder);

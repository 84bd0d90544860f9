// The sample table book, made by code in the build: one page holding a data
// table that owns a three-column table edit (names, amounts and dates), its
// headers titled by the table and its first cell selected.
#pragma once

#include "toolkit/model/image/kot_geometry_records.h"

#include <cstdint>

class HK_Table_Edit;
class KOF_String;
class HK_Table_Data_Source;
class KOT_Graphic_Master;

// A data table in the layer owning the table edit (the caller keeps its
// own reference), laid out as rows by columns of cells in the frame and
// registered with the layer; answers the table graphic.
KOT_Graphic_Master *HK_sample_data_table_for(KOT_Graphic_Master *layer, HK_Table_Edit *edit, uint32_t rows,
                                             uint32_t columns, KOT_Rectangle frame);
// Fills the layer with the page's data table; answers the table.
KOT_Graphic_Master *HK_fill_sample_table_page(KOT_Graphic_Master *layer);
// A data table on the layer showing rows x columns cells of the data in the
// frame; the table takes the data's reference over (nil: no data).
KOT_Graphic_Master *HK_place_table_on_layer(KOT_Graphic_Master *layer, HK_Table_Data_Source *data, uint32_t rows,
                                            uint32_t columns, KOT_Rectangle frame);
// The table window's template books (written into the engine bundle's
// template loader folder): a data table of 10 shown rows named "table",
// 4 columns wide, and 1 column wide for single-column tables. 1 when both
// were written.
inline constexpr const char *HK_DATA_TABLE_TEMPLATE = "HKD_Table";
inline constexpr const char *HK_DATA_TABLE_TEMPLATE_GRAPHIC = "table";
inline constexpr const char *HK_TABLE_WINDOW_TEMPLATE = HK_DATA_TABLE_TEMPLATE;
inline constexpr const char *HK_SINGLE_COLUMN_TABLE_WINDOW_TEMPLATE = "HKD_Single_Column_Table";
inline constexpr const char *HK_TABLE_WINDOW_GRAPHIC_NAME = HK_DATA_TABLE_TEMPLATE_GRAPHIC;
uint8_t HK_write_table_window_books(KOF_String *folder);
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with a
// console report otherwise.
uint8_t HK_write_sample_table_book(KOF_String *path);
// The data table's template book "HKD_Table", which table views load and
// take their table graphic from: the table window's books above.
uint8_t HK_write_data_table_template_book(KOF_String *folder);

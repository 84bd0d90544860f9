// A data table graphic made by code: its body cells (a white box with a
// thin grey line and a label of the font each), laid out as rows by
// columns in the frame, showing the table data it is given (and owns).
// The sample books, the inspectors' templates and the palette's table
// tool make their tables so.
#pragma once

#include "toolkit/model/image/kot_geometry_records.h"

#include <cstdint>

class HK_Data_Table;
class HK_Table_Data_Source;
class KOT_Font;
class KOT_Graphic_Master;

// A data table in the layer's coordinates (not yet registered with the
// layer) whose grid shows rows x columns cells of the font at the frame;
// the table takes the data's reference over (released when no table
// could be made; nil data: a table without data).
HK_Data_Table *HK_new_data_table_graphic(KOT_Graphic_Master *layer, KOT_Font *font, HK_Table_Data_Source *data,
                                         uint32_t rows, uint32_t columns, KOT_Rectangle frame);
// The font tables are made with when no other is given: Helvetica 12 of
// the shared local facility.
KOT_Font *HK_data_table_default_font();

// The sample chart book, made by code in the build: one page holding the
// table "Sales" (a text column "Region" and a number column "Amount"), a
// column chart and a bar chart of it in graphs, and a pie chart of it with
// its legend (a table listing).
#pragma once

#include <cstdint>

class HK_Table_Edit;
class KOF_String;
class KOT_Graphic_Master;

// Fills the layer with the page's table and charts; answers the table edit
// (owned by its data table graphic).
HK_Table_Edit *HK_fill_sample_charts_page(KOT_Graphic_Master *layer);
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with a
// console report otherwise.
uint8_t HK_write_sample_charts_book(KOF_String *path);

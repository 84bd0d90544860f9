#pragma once

// The chart makers' installed resources, made by code: the line, area and
// scatter template books of every graph type (a graph named "DRU_graph"
// filling a 640 by 480 page, with the series prototype in its data
// foreground layer), the colour-table books ("DRU_color_table" and the three
// makers' own) and the three makers' attributes definitions. The build
// writes them into the page-view library's bundle, where the makers look
// when the configuration folder holds no book of the name.

#include "foundation/core/zq_root.h"

class KOF_String;

// The page the template books draw on, and the graph's insets in it.
constexpr uint32_t DRU_TEMPLATE_PAGE_WIDTH = 640;
constexpr uint32_t DRU_TEMPLATE_PAGE_HEIGHT = 480;

// The period graphic's fill in the date graph books (pale yellow).
constexpr uint32_t DRU_PERIOD_GRAPHIC_COLOR = 0xffc0f0ffu;

// The colour-table books written, and the attributes definitions. Each
// table is written twice: under its name (table 0, the built-in colours)
// and under its name followed by "_1" (table 1, which the charts' alternate
// formats ask for: an even format type other than 0), in the alternate
// colours.
constexpr uint32_t DRU_COLOR_TABLE_BOOK_COUNT = 9;
extern const char *const DRU_COLOR_TABLE_BOOK_NAMES[DRU_COLOR_TABLE_BOOK_COUNT];
constexpr const char *DRU_ALTERNATE_COLOR_TABLE_SUFFIX = "_1";
// The alternate colour at the index (below DRU_BUILT_IN_COLOR_COUNT): the
// built-in one a shade darker, packed the same way (red in the lowest
// byte), opaque.
uint32_t DRU_alternate_color(uint32_t index);
constexpr uint32_t DRU_ATTRIBUTES_FILE_COUNT = 6;
extern const char *const DRU_ATTRIBUTES_FILE_NAMES[DRU_ATTRIBUTES_FILE_COUNT];

// Writes every book and definition into the folder (made when missing;
// books already there are replaced). 1 when all were written, 0 with a
// console line for each one that was not.
uint8_t DRU_write_chart_template_books(KOF_String *folder);

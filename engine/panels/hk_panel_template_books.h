// The template books of the engine's panels, made by code in the build
// into the engine bundle's resources: the inspector background (a path
// graphic "background_graphic"), the alert and its busy form, the menu
// items list (one "item_button"), the data-entry and data-modify panels,
// the information panel, the number and date steppers, the two
// calculators, the four formatter selectors and the formula panel, the
// document status bar in its desktop, tablet and web layouts, the pointer
// read-out, the three table cell edit panels, the two table converters,
// the inspector's strip of controls, the colour panel's spectrum, palettes
// and archive pages, the font panel's family, typeface and controls areas
// the two spreadsheet selectors, the tool palette's cell grid (panel and
// popover) and the navigator's row. Each page holds exactly the
// registration names its panel binds; the looks are plain rectangles and
// a path, and the alert's indicator shows the caution picture (drawn by
// the writer, its bytes kept in the book).
#pragma once

#include <cstdint>

class KOF_String;

// The template names, in the order they are written.
inline constexpr uint32_t HK_PANEL_TEMPLATE_COUNT = 37;
const char *HK_panel_template_name_at(uint32_t index);

// Writes the books "<name>.zqibook" into the folder (made when
// absent); 1 when all were written.
uint8_t HK_write_panel_template_books(KOF_String *folder);

// The sample perspective book, made by code in the build: one page (612 by
// 792 points) with one perspective graph at the default angles, titled,
// its axes titled, with the three minimum planes.
#pragma once

#include <cstdint>

class KOF_String;
class KOT_Graphic_Master;

// Writes the book at the path (a ".zqibook" folder, replaced when one is
// there); 1 on success, 0 with a console report otherwise.
uint8_t RP_write_sample_perspective_book(KOF_String *path);
// Puts the sample perspective graph on the layer; the graph (owned by the
// layer) or nil.
KOT_Graphic_Master *RP_fill_sample_perspective_page(KOT_Graphic_Master *layer);

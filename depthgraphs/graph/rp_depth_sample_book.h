// The sample perspective book, made by code in the build: one page (612 by
// 792 points) with one perspective graph at the default angles, titled,
// its axes titled, with the three minimum planes.
#pragma once

#include <cstdint>

class KOF_String;
class KOT_Graphic_Master;

// What the sample page shows in its perspective graph.
enum RP_Sample_Kind : uint32_t {
  RP_SAMPLE_SCATTER = 0,  // the example sphere as a 3-D scatter
  RP_SAMPLE_SURFACE = 1,  // the example cosine wave as a point map
  RP_SAMPLE_VOLUME = 2,   // the example ball as a volume
};

// Writes the book at the path (a ".zqibook" folder, replaced when one is
// there); 1 on success, 0 with a console report otherwise.
uint8_t RP_write_sample_perspective_book(KOF_String *path);
// Puts the sample perspective graph on the layer; the graph (owned by the
// layer) or nil.
KOT_Graphic_Master *RP_fill_sample_perspective_page(KOT_Graphic_Master *layer);
// The same with the sample kind's graphic in the graph.
uint8_t RP_write_sample_perspective_book_kind(KOF_String *path, uint32_t kind);
KOT_Graphic_Master *RP_fill_sample_perspective_page_kind(KOT_Graphic_Master *layer, uint32_t kind);

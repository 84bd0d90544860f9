// The sample book every part of the suite can show: one 612 x 792 point
// page of rectangles, lines, a circle, labels, a curve and an image, made
// by code (the build writes it with the program Quorvel_HK_sample_book; the
// page-view server and the application serve the same book). And the one
// call that renders a page of a graphic document into PNG, PDF or SVG
// bytes of a given pixel size.
#pragma once

#include <cstdint>

class HK_Graphic_Document;
class KOF_String;
struct ZQP_Bitmap;
typedef struct _cairo_surface cairo_surface_t;

// Page size of the sample book, points.
inline constexpr uint32_t HK_SAMPLE_PAGE_WIDTH = 612;
inline constexpr uint32_t HK_SAMPLE_PAGE_HEIGHT = 792;

// Output kinds of HK_render_document_page.
enum HK_Page_Output_Kind : uint32_t {
  HK_PAGE_OUTPUT_PNG = 1,
  HK_PAGE_OUTPUT_PDF = 2,
  HK_PAGE_OUTPUT_SVG = 3,
};

// A new graphic document (one view) in the caller's run mode, whose page
// view is width x height points and whose standard background is white over
// the whole page, showing page 1; the caller owns it. Nil when the document
// or its background cannot be made.
HK_Graphic_Document *HK_new_white_page_document(uint32_t width, uint32_t height);

// The font pool labels, tick labels and titles take their fonts from when
// their document names none: the default cover, which is the shared user
// facility's (without one, that of a local facility the engine makes and
// keeps for the process, leaving the shared facility unmade). 1 when
// the pool is there. The page-drawing calls below and the sample book
// writers make sure of it first.
uint8_t HK_ensure_font_pool();

// Writes the sample book at the path (a ".zqibook" folder, replaced when
// one is there); 1 on success, 0 with a console report otherwise.
uint8_t HK_write_sample_book(KOF_String *path);

// Shows the page (0 the background page) and draws it whole into `output`
// (its contents replaced): a PNG of width x height pixels, an SVG page
// declared width x height (its view box the page's), a PDF of the page's
// own size in points. A document without a view gets one (type 5) first. 1 on
// success; 0 (output emptied) for a missing document or output, a size of
// 0 or beyond 16384, an unknown kind or a failed render.
uint8_t HK_render_document_page(HK_Graphic_Document *document, uint32_t page, uint32_t kind, uint32_t width,
                                uint32_t height, KOF_String *output);

// The pixels of HK_render_document_page's PNG, not encoded: a caller that
// must hold a lock while the document draws encodes after letting it go.
// 1 on success; 0 (bitmap emptied) on the same failures.
uint8_t HK_draw_document_page_pixels(HK_Graphic_Document *document, uint32_t page, uint32_t width, uint32_t height,
                                     ZQP_Bitmap *out);

// The same drawing straight into a cairo ARGB32 image surface (premultiplied,
// as cairo keeps it), the page scaled to the surface's size and drawn over
// what it holds, rows top down: a caller that paints into cairo skips the
// pixels' round trip. 1 on success; 0 for a missing document, a surface
// that is not an ARGB32 image and the same failures as above.
uint8_t HK_draw_document_page_into_surface(HK_Graphic_Document *document, uint32_t page, cairo_surface_t *surface);

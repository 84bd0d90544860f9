// The drawing layer of the platform, on cairo. Three things only:
// - images: a decoded picture with a reference count (a cairo image surface
//   underneath), made from a bitmap or from image file bytes;
// - surfaces: pixel surfaces (read back as bitmaps) and PDF surfaces that
//   write their file into a byte vector;
// - the device holder: a drawing context on a surface, which the toolkit's
//   drawing devices and the engine's drawing context draw through.
// Coordinates are those of cairo: y grows downwards from the top left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/images/zqp_images.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// ---- Images ----

struct ZQP_Image;

// A new image (count 1) with the bitmap's pixels (RGBA only), or nil.
ZQP_Image *ZQP_image_from_bitmap(const ZQP_Bitmap &bitmap);
// Decodes file bytes of the format; nil when they do not decode.
ZQP_Image *ZQP_image_from_file_bytes(const uint8_t *bytes, size_t length, ZQP_Image_Format format);
// A new image (count 1) of PNG or JPEG bytes read as the plan says (see
// ZQP_image_plan_reduced): the pixels are averaged down as they are
// decoded, straight into the image; nil when they do not decode.
ZQP_Image *ZQP_image_from_reduced_plan(const uint8_t *bytes, size_t length, const ZQP_Reduced_Plan &plan);
// `gone(info)` is called once, when the image's last reference goes and
// its pixels have been freed (so a budget can take them back).
void ZQP_image_when_gone(ZQP_Image *image, void (*gone)(void *info), void *info);
// A new image (count 1) that takes over the caller's reference of a 32-bit
// pixel surface (flushed first); nil, and the surface destroyed, for any
// other surface.
ZQP_Image *ZQP_image_adopting_surface(cairo_surface_t *surface);
ZQP_Image *ZQP_image_retain(ZQP_Image *image);
void ZQP_image_release(ZQP_Image *image);
uint32_t ZQP_image_pixel_width(const ZQP_Image *image);
uint32_t ZQP_image_pixel_height(const ZQP_Image *image);
// The image's cairo surface (owned by the image).
cairo_surface_t *ZQP_image_surface(const ZQP_Image *image);

// ---- Surfaces ----

// A cleared (transparent) 32-bit pixel surface; nil for a size of 0 or one
// beyond the image pixel limit. The caller destroys it.
cairo_surface_t *ZQP_pixel_surface_create(uint32_t width, uint32_t height);
// The pixels of a pixel surface as an RGBA bitmap (colours no longer
// multiplied by alpha); false for any other surface.
bool ZQP_pixel_surface_read(cairo_surface_t *surface, ZQP_Bitmap *out);
// A PDF surface of one page size in points whose file bytes are appended to
// `sink` as cairo writes them; the file is complete after
// ZQP_surface_finish. The sink must outlive the surface.
cairo_surface_t *ZQP_pdf_surface_create(double width, double height, std::vector<uint8_t> *sink);
// An SVG surface of one page size in points, its file appended to `sink`
// like the PDF surface's.
cairo_surface_t *ZQP_svg_surface_create(double width, double height, std::vector<uint8_t> *sink);
// A PDF surface whose file bytes go to the writer as cairo produces them
// (nil for a size that is not positive and finite).
typedef void (*ZQP_Byte_Writer)(void *info, const uint8_t *bytes, size_t length);
cairo_surface_t *ZQP_pdf_surface_create_for_writer(double width, double height, ZQP_Byte_Writer writer, void *info);
// Moves the origin of every page's media box of a finished PDF file written
// by a PDF surface (page boxes from (0, 0), a plain cross-reference table)
// to (x, y), keeping the box's far corner; the cross-reference offsets
// follow. The content keeps its place, so the page shows the part of it
// from (x, y) on. False, with the bytes untouched, for a file not of that
// form or an origin that is negative, not finite or not inside the box.
bool ZQP_pdf_move_media_box_origin(std::string *pdf, double x, double y);
void ZQP_surface_finish(cairo_surface_t *surface);
void ZQP_surface_destroy(cairo_surface_t *surface);

// ---- The device holder ----

// Holds a drawing context on a surface (both referenced while it lives);
// counted like images: a new holder has count 1.
struct ZQP_Graphics_Device;
struct ZQP_Font;

ZQP_Graphics_Device *ZQP_graphics_device_create(cairo_surface_t *surface);
// A holder of an existing drawing context (referenced, with its surface).
ZQP_Graphics_Device *ZQP_graphics_device_create_for_context(cairo_t *context);
ZQP_Graphics_Device *ZQP_graphics_device_retain(ZQP_Graphics_Device *device);
void ZQP_graphics_device_release(ZQP_Graphics_Device *device);
cairo_t *ZQP_graphics_device_context(ZQP_Graphics_Device *device);
cairo_surface_t *ZQP_graphics_device_surface(ZQP_Graphics_Device *device);
// Makes drawn work reach the surface now (flushes it).
void ZQP_graphics_device_synchronize(ZQP_Graphics_Device *device);
// The thread's current device (nil when none); setting does not retain it.
ZQP_Graphics_Device *ZQP_graphics_device_current();
void ZQP_graphics_device_set_current(ZQP_Graphics_Device *device);
// The thread's stack of current devices: a push makes the device current
// and keeps the one before it; a pop makes that one current again (false
// when nothing was pushed). Both are referenced while their level lives.
void ZQP_graphics_device_push_current(ZQP_Graphics_Device *device);
bool ZQP_graphics_device_pop_current();
uint32_t ZQP_graphics_device_current_depth();
// The font text is drawn in on a drawing context when the drawer names
// none (the kit's fonts set it; fonts live for the process). Kept with the
// context itself, so every holder of the context sees it; nil when unset.
void ZQP_graphics_device_set_font(ZQP_Graphics_Device *device, ZQP_Font *font);
ZQP_Font *ZQP_graphics_device_font(ZQP_Graphics_Device *device);
ZQP_Font *ZQP_context_font(cairo_t *context);

// The image's pixels as a PNG (fast zlib level) or JPEG (default quality,
// no alpha) file in memory; false for any other format or no pixels.
bool ZQP_image_encode(const ZQP_Image *image, ZQP_Image_Format format, std::vector<uint8_t> *out);

// Cairo compositing operator of a composite code (1 copy, 2 source over,
// 3 source in, 4 source out, 5 source atop, 6 destination over,
// 7 destination in, 8 destination out, 9 destination atop, 10 exclusive or;
// every other code clear).
int ZQP_cairo_operator_for_composite(int32_t code);

// Lays out UTF-8 text with pango in the rectangle (x, y, width, height):
// the font is a document font name (aliases apply) at a size in points;
// alignment 0 left, 1 right, 2 center, 3 justified; wrap 0 at words,
// 1 at characters, 2 clip in one line. Colour components are 0 to 1.
struct ZQP_Text_Style {
  const char *font_name = "Helvetica";
  double font_size = 12;
  int32_t alignment = 0;
  int32_t wrap = 0;
  double red = 0, green = 0, blue = 0, alpha = 1;
};
void ZQP_draw_text(cairo_t *context, const char *utf8, size_t length, double x, double y, double width,
                   double height, const ZQP_Text_Style &style);

// A colour swatch in the rectangle (x, y, width, height; y down): with
// `triangles`, opaque black below the diagonal from the bottom-left to the
// top-right corner and opaque white above it; with `fill`, the colour over
// the whole rectangle; then a border of width 3 at the gray level.
// Antialiased, bevel joins, butt caps.
struct ZQP_Swatch_Style {
  double red = 0, green = 0, blue = 0, alpha = 0;
  bool triangles = false;
  bool fill = false;
  double border_gray = 0;
};
void ZQP_draw_swatch(cairo_t *context, double x, double y, double width, double height, const ZQP_Swatch_Style &style);

// Draws the whole image scaled into the rectangle (x, y, width, height) with
// the composite code and the alpha fraction.
void ZQP_draw_image_in_rectangle(cairo_t *context, const ZQP_Image *image, double x, double y, double width,
                                 double height, int32_t composite, double fraction);

// Images, surfaces and the device holder on cairo.
#include "platform/graphics/zqp_graphics.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <glib-object.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/zqp_pango.h"
#include "platform/text/zqp_fonts.h"

// A counted holder of one ARGB32 image surface. It starts with one reference, the creator's; the
// last release drops the surface, calls `gone` and frees the holder.
struct ZQP_Image {
  std::atomic<int32_t> count{1};
  cairo_surface_t *surface = nullptr;
  void (*gone)(void *info) = nullptr;  // told once the pixels are freed
  void *gone_info = nullptr;
};

// Holds a reference to both the surface and the context that draws on it, so the device keeps them
// alive after the caller drops its own.
struct ZQP_Graphics_Device {
  std::atomic<int32_t> count{1};
  cairo_surface_t *surface = nullptr;
  cairo_t *context = nullptr;
};

namespace {

// Premultiplied native-endian ARGB words from RGBA bytes.
void fill_surface(cairo_surface_t *surface, const ZQP_Bitmap &bitmap) {
  // cairo needs this flush before its pixels are touched directly, and the mark_dirty afterwards,
  // to notice the change.
  cairo_surface_flush(surface);
  uint8_t *data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < bitmap.height; ++y) {
    auto *row = reinterpret_cast<uint32_t *>(data + size_t(y) * stride);
    const uint8_t *p = bitmap.pixels.data() + size_t(y) * bitmap.bytes_per_row();
    for (uint32_t x = 0; x < bitmap.width; ++x, p += 4) {
      uint32_t a = p[3];
      // Adding 127 rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. No
      // channel ends above its alpha, as cairo's premultiplied format demands.
      uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(surface);
}

// cairo hands over the document piece by piece. The vector must outlive the surface, because
// finishing or destroying the surface can still write to it.
cairo_status_t append_to_vector(void *closure, const unsigned char *data, unsigned int length) {
  auto *sink = static_cast<std::vector<uint8_t> *>(closure);
  sink->insert(sink->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ZQP_Image *ZQP_image_from_bitmap(const ZQP_Bitmap &bitmap) {
  // Only RGBA with four bytes for every pixel gets in; fill_surface relies on both and does not
  // check again.
  if (bitmap.layout != ZQP_PIXELS_RGBA || bitmap.pixels.size() < size_t(bitmap.width) * bitmap.height * 4)
    return nullptr;
  cairo_surface_t *surface = ZQP_pixel_surface_create(bitmap.width, bitmap.height);
  if (!surface) return nullptr;
  fill_surface(surface, bitmap);
  auto *image = new ZQP_Image;
  image->surface = surface;
  return image;
}

ZQP_Image *ZQP_image_from_file_bytes(const uint8_t *bytes, size_t length, ZQP_Image_Format format) {
  ZQP_Bitmap bitmap;
  if (!ZQP_image_read(bytes, length, format, &bitmap)) return nullptr;
  return ZQP_image_from_bitmap(bitmap);
}

// Decodes straight into the surface's memory, row by row at the surface's stride, so no bitmap
// stands in between as it does in ZQP_image_from_file_bytes. A failed read destroys the surface.
ZQP_Image *ZQP_image_from_reduced_plan(const uint8_t *bytes, size_t length, const ZQP_Reduced_Plan &plan) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(plan.width, plan.height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  if (!ZQP_image_read_reduced(bytes, length, plan, cairo_image_surface_get_data(surface),
                              size_t(cairo_image_surface_get_stride(surface)))) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_mark_dirty(surface);
  auto *image = new ZQP_Image;
  image->surface = surface;
  return image;
}

void ZQP_image_when_gone(ZQP_Image *image, void (*gone)(void *info), void *info) {
  if (!image) return;
  image->gone = gone;
  image->gone_info = info;
}

// Takes over the caller's reference even when it refuses: the surface is then destroyed here, so
// the caller must not destroy it again. Other formats are refused because the pixel reader handles
// ARGB32 alone.
ZQP_Image *ZQP_image_adopting_surface(cairo_surface_t *surface) {
  if (!surface) return nullptr;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  auto *image = new ZQP_Image;
  image->surface = surface;
  return image;
}

ZQP_Image *ZQP_image_retain(ZQP_Image *image) {
  if (image) image->count.fetch_add(1);
  return image;
}

void ZQP_image_release(ZQP_Image *image) {
  // fetch_sub answers the count before the subtraction, so 1 marks the last reference and one
  // thread alone goes on to free.
  if (!image || image->count.fetch_sub(1) != 1) return;
  cairo_surface_destroy(image->surface);
  if (image->gone) image->gone(image->gone_info);
  delete image;
}

uint32_t ZQP_image_pixel_width(const ZQP_Image *image) {
  return image ? uint32_t(cairo_image_surface_get_width(image->surface)) : 0;
}
uint32_t ZQP_image_pixel_height(const ZQP_Image *image) {
  return image ? uint32_t(cairo_image_surface_get_height(image->surface)) : 0;
}
cairo_surface_t *ZQP_image_surface(const ZQP_Image *image) { return image ? image->surface : nullptr; }

cairo_surface_t *ZQP_pixel_surface_create(uint32_t width, uint32_t height) {
  // cairo's image surfaces take sides up to 32767; the check also keeps the casts to int in range.
  // The pixel limit then bounds the area, which the sides alone would let pass a thousand million.
  if (width == 0 || height == 0 || width > 32767 || height > 32767) return nullptr;
  const uint64_t limit = ZQP_image_pixel_limit();
  if (uint64_t(width) * height > limit) return nullptr;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  // cairo reports failure through an error surface rather than null, so the status has to be
  // asked.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// The reverse of fill_surface. `out` is left alone when the surface is refused; otherwise it is
// resized to packed rows of width * 4 bytes, whatever the stride.
bool ZQP_pixel_surface_read(cairo_surface_t *surface, ZQP_Bitmap *out) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    return false;
  cairo_surface_flush(surface);
  uint32_t width = uint32_t(cairo_image_surface_get_width(surface));
  uint32_t height = uint32_t(cairo_image_surface_get_height(surface));
  const uint8_t *data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  out->width = width;
  out->height = height;
  out->layout = ZQP_PIXELS_RGBA;
  out->pixels.resize(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    auto *row = reinterpret_cast<const uint32_t *>(data + size_t(y) * stride);
    uint8_t *p = out->pixels.data() + size_t(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x, p += 4) {
      uint32_t word = row[x];
      uint32_t a = word >> 24, r = word >> 16 & 0xFF, g = word >> 8 & 0xFF, b = word & 0xFF;
      // Alpha 255 needs no division and alpha 0 allows none. Otherwise half of alpha is added to
      // round: 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a 200 that fill_surface stored
      // comes back one lower. The cap catches channels greater than their alpha.
      if (a != 0 && a != 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b), p[3] = uint8_t(a);
    }
  }
  return true;
}

cairo_surface_t *ZQP_pdf_surface_create(double width, double height, std::vector<uint8_t> *sink) {
  if (!sink || !(width > 0) || !(height > 0)) return nullptr;
  cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(append_to_vector, sink, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

namespace {
struct ZQP_Writer_Sink {
  ZQP_Byte_Writer writer;
  void *info;
};
cairo_status_t zqp_write_to_writer(void *closure, const unsigned char *data, unsigned int length) {
  auto *sink = static_cast<ZQP_Writer_Sink *>(closure);
  sink->writer(sink->info, data, length);
  return CAIRO_STATUS_SUCCESS;
}
// cairo tells user data apart by the address of the key, so its content does not matter.
const cairo_user_data_key_t k_zqp_writer_sink_key = {};
}  // namespace

cairo_surface_t *ZQP_pdf_surface_create_for_writer(double width, double height, ZQP_Byte_Writer writer, void *info) {
  // The form !(width > 0) also refuses NaN, while infinity passes it and needs the isfinite test.
  if (!writer || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return nullptr;
  auto *sink = new ZQP_Writer_Sink{writer, info};
  cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(zqp_write_to_writer, sink, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    delete sink;
    return nullptr;
  }
  // The sink lives as long as the surface.
  cairo_surface_set_user_data(surface, &k_zqp_writer_sink_key, sink,
                              [](void *data) { delete static_cast<ZQP_Writer_Sink *>(data); });
  return surface;
}

namespace {

// A coordinate as PDF writes it: fixed point, no trailing zeros.
std::string pdf_number(double value) {
  char text[64];
  // 12.5 is printed as "12.5000" and cut to "12.5"; 8 goes from "8.0000" through "8." to "8". The
  // point stops the stripping of zeros, so 100 stays "100".
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string out(text);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

// The number at `at` (digits and one point), its end in `end`.
bool pdf_read_number(const std::string &text, size_t at, double *value, size_t *end) {
  // No sign or exponent is read; `value` and `end` are left alone when neither a digit nor a point
  // stands at `at`.
  size_t i = at;
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
  if (i == at) return false;
  *value = std::strtod(text.substr(at, i - at).c_str(), nullptr);
  *end = i;
  return true;
}

}  // namespace

// Rewrites the origin of each "0 0" media box in a finished PDF. The new text can be longer, so
// the cross-reference table and the startxref number are moved to match. The work is done on
// copies, so `pdf` is unchanged when this answers false. With x = 12.5 and y = 8 the opening of a
// box grows from 16 to 19 characters, which makes delta 3.
bool ZQP_pdf_move_media_box_origin(std::string *pdf, double x, double y) {
  if (!pdf || !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) return false;
  if (x == 0 && y == 0) return true;
  static const std::string k_box = "/MediaBox [ 0 0 ";
  const std::string origin = "/MediaBox [ " + pdf_number(x) + " " + pdf_number(y) + " ";
  // The boxes, each checked to hold the new origin.
  std::vector<size_t> boxes;
  for (size_t at = pdf->find(k_box); at != std::string::npos; at = pdf->find(k_box, at + k_box.size())) {
    double width = 0, height = 0;
    size_t end = 0;
    // The two numbers after the origin are the right and the top edge; the new origin must lie
    // below both, or the box would be empty or turned round.
    if (!pdf_read_number(*pdf, at + k_box.size(), &width, &end) || end >= pdf->size() || (*pdf)[end] != ' ' ||
        !pdf_read_number(*pdf, end + 1, &height, &end) || !(x < width) || !(y < height))
      return false;
    boxes.push_back(at);
  }
  if (boxes.empty()) return false;
  // The cross-reference table the trailer points at.
  static const std::string k_start = "startxref\n";
  const size_t start_at = pdf->rfind(k_start);
  if (start_at == std::string::npos) return false;
  double table_value = 0;
  size_t table_end = 0;
  if (!pdf_read_number(*pdf, start_at + k_start.size(), &table_value, &table_end)) return false;
  const size_t table = static_cast<size_t>(table_value);
  // The table must lie before startxref and behind the last box, because the output is put
  // together in that order: boxes, table, startxref.
  if (table >= start_at || pdf->compare(table, 5, "xref\n") != 0 || table < boxes.back()) return false;
  const size_t delta = origin.size() - k_box.size();
  // Each offset past a box moves by the growth of the boxes before it.
  auto moved = [&](size_t offset) {
    size_t grown = 0;
    // With delta 3, an object behind two boxes moves by 6. An object that contains a box starts
    // before it, so that box does not move it.
    for (size_t box : boxes)
      if (offset > box) grown += delta;
    return offset + grown;
  };
  std::string table_text = pdf->substr(table, start_at - table);
  // Steps past the "xref" line; each round then takes one subsection, a line with its first number
  // and count followed by that many entries.
  size_t line = table_text.find('\n') + 1;
  while (line < table_text.size() && table_text.compare(line, 7, "trailer") != 0) {
    double first = 0, count = 0;
    size_t end = 0;
    if (!pdf_read_number(table_text, line, &first, &end) || table_text[end] != ' ' ||
        !pdf_read_number(table_text, end + 1, &count, &end))
      return false;
    line = table_text.find('\n', end);
    if (line == std::string::npos) return false;
    ++line;
    // An entry is 20 bytes: ten digits of offset, a space, five of generation, a space, the letter
    // at 17 and a two-byte line end. The new offset is padded to ten digits again, so the table
    // keeps its length.
    for (size_t entry = 0; entry < static_cast<size_t>(count); ++entry, line += 20) {
      if (line + 20 > table_text.size()) return false;
      if (table_text[line + 17] != 'n') continue;  // a free entry
      double offset = 0;
      if (!pdf_read_number(table_text, line, &offset, &end) || end != line + 10) return false;
      char field[11];
      std::snprintf(field, sizeof field, "%010zu", moved(static_cast<size_t>(offset)));
      table_text.replace(line, 10, field);
    }
  }
  std::string out;
  out.reserve(pdf->size() + boxes.size() * delta + 8);
  size_t from = 0;
  for (size_t box : boxes) {
    out.append(*pdf, from, box - from);
    out += origin;
    from = box + k_box.size();
  }
  out.append(*pdf, from, table - from);
  out += table_text;
  // The table lies behind all the boxes, so its own offset grows by delta for each of them.
  out += k_start + std::to_string(moved(table));
  out.append(*pdf, table_end, std::string::npos);
  *pdf = std::move(out);
  return true;
}

// The device draws through the caller's own context, so transform, clip and colour are shared with
// it. cairo_get_target only lends its surface, hence the added reference.
ZQP_Graphics_Device *ZQP_graphics_device_create_for_context(cairo_t *context) {
  if (!context) return nullptr;
  auto *device = new ZQP_Graphics_Device;
  device->context = cairo_reference(context);
  device->surface = cairo_surface_reference(cairo_get_target(context));
  return device;
}

cairo_surface_t *ZQP_svg_surface_create(double width, double height, std::vector<uint8_t> *sink) {
  if (!sink || !(width > 0) || !(height > 0)) return nullptr;
  cairo_surface_t *surface = cairo_svg_surface_create_for_stream(append_to_vector, sink, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// Finishing makes cairo write out the rest of a PDF or SVG document while others still hold the
// surface; ZQP_surface_destroy merely drops one reference.
void ZQP_surface_finish(cairo_surface_t *surface) {
  if (surface) cairo_surface_finish(surface);
}
void ZQP_surface_destroy(cairo_surface_t *surface) {
  if (surface) cairo_surface_destroy(surface);
}

ZQP_Graphics_Device *ZQP_graphics_device_create(cairo_surface_t *surface) {
  if (!surface) return nullptr;
  auto *device = new ZQP_Graphics_Device;
  device->surface = cairo_surface_reference(surface);
  device->context = cairo_create(surface);
  return device;
}

ZQP_Graphics_Device *ZQP_graphics_device_retain(ZQP_Graphics_Device *device) {
  if (device) device->count.fetch_add(1);
  return device;
}

namespace {
thread_local ZQP_Graphics_Device *t_current_device = nullptr;
}  // namespace

ZQP_Graphics_Device *ZQP_graphics_device_current() { return t_current_device; }
void ZQP_graphics_device_set_current(ZQP_Graphics_Device *device) { t_current_device = device; }

namespace {
// One pushed level: the device made current and the one before it, both
// referenced while the level lives.
struct ZQP_Current_Level {
  ZQP_Graphics_Device *previous;
  ZQP_Graphics_Device *pushed;
};
thread_local std::vector<ZQP_Current_Level> t_current_stack;
}  // namespace

// Both devices are retained, so a pop can restore the earlier one even if its owner released it
// meanwhile. Null may be pushed, as retain and release pass it over. With A current, pushing B and
// then C leaves {A, B} and {B, C}; the pops bring back B, then A.
void ZQP_graphics_device_push_current(ZQP_Graphics_Device *device) {
  t_current_stack.push_back({ZQP_graphics_device_retain(t_current_device), ZQP_graphics_device_retain(device)});
  t_current_device = device;
}

bool ZQP_graphics_device_pop_current() {
  if (t_current_stack.empty()) return false;
  const ZQP_Current_Level level = t_current_stack.back();
  t_current_stack.pop_back();
  // Set before the releases: if the level held the last reference to the earlier device, its
  // release turns t_current_device back to null instead of leaving a pointer to freed memory.
  t_current_device = level.previous;
  ZQP_graphics_device_release(level.pushed);
  ZQP_graphics_device_release(level.previous);
  return true;
}

uint32_t ZQP_graphics_device_current_depth() { return uint32_t(t_current_stack.size()); }

bool ZQP_image_encode(const ZQP_Image *image, ZQP_Image_Format format, std::vector<uint8_t> *out) {
  if (!image || !out || (format != ZQP_IMAGE_PNG && format != ZQP_IMAGE_JPEG)) return false;
  ZQP_Bitmap bitmap;
  if (!ZQP_pixel_surface_read(ZQP_image_surface(image), &bitmap) || bitmap.width == 0 || bitmap.height == 0)
    return false;
  out->clear();
  // Pages embed many pictures: speed counts more than the last bytes.
  ZQP_Image_Write_Options options;
  options.png_compression_level = 1;
  return ZQP_image_write(bitmap, format, options, out);
}

void ZQP_graphics_device_synchronize(ZQP_Graphics_Device *device) {
  if (device) cairo_surface_flush(device->surface);
}

void ZQP_graphics_device_release(ZQP_Graphics_Device *device) {
  if (!device || device->count.fetch_sub(1) != 1) return;
  // set_current takes no reference, so the pointer is cleared here before the device is freed.
  if (t_current_device == device) t_current_device = nullptr;
  cairo_destroy(device->context);
  cairo_surface_destroy(device->surface);
  delete device;
}

cairo_t *ZQP_graphics_device_context(ZQP_Graphics_Device *device) { return device ? device->context : nullptr; }

namespace {
// The key of the context font in a cairo context's user data.
const cairo_user_data_key_t k_graphics_context_font_key = {};
}  // namespace

void ZQP_graphics_device_set_font(ZQP_Graphics_Device *device, ZQP_Font *font) {
  if (!device || !device->context) return;
  // No destroy function is given, so the context does not own the font and the caller must keep it
  // alive. A second call replaces the font, and null removes the entry.
  cairo_set_user_data(device->context, &k_graphics_context_font_key, font, nullptr);
}

ZQP_Font *ZQP_graphics_device_font(ZQP_Graphics_Device *device) {
  return device ? ZQP_context_font(device->context) : nullptr;
}

ZQP_Font *ZQP_context_font(cairo_t *context) {
  if (!context) return nullptr;
  return static_cast<ZQP_Font *>(cairo_get_user_data(context, &k_graphics_context_font_key));
}
cairo_surface_t *ZQP_graphics_device_surface(ZQP_Graphics_Device *device) {
  return device ? device->surface : nullptr;
}

int ZQP_cairo_operator_for_composite(int32_t code) {
  static const cairo_operator_t operators[] = {
      CAIRO_OPERATOR_CLEAR,    CAIRO_OPERATOR_SOURCE,   CAIRO_OPERATOR_OVER,     CAIRO_OPERATOR_IN,
      CAIRO_OPERATOR_OUT,      CAIRO_OPERATOR_ATOP,     CAIRO_OPERATOR_DEST_OVER, CAIRO_OPERATOR_DEST_IN,
      CAIRO_OPERATOR_DEST_OUT, CAIRO_OPERATOR_DEST_ATOP, CAIRO_OPERATOR_XOR,
  };
  // The code is an index into the table: 2 gives OVER and 10 gives XOR. 0 and codes out of range
  // give CLEAR.
  return code >= 1 && code <= 10 ? operators[code] : CAIRO_OPERATOR_CLEAR;
}

void ZQP_draw_image_in_rectangle(cairo_t *context, const ZQP_Image *image, double x, double y, double width,
                                 double height, int32_t composite, double fraction) {
  if (!context || !image || !(width > 0) || !(height > 0)) return;
  double w = ZQP_image_pixel_width(image), h = ZQP_image_pixel_height(image);
  cairo_save(context);
  cairo_translate(context, x, y);
  // From here on the units are image pixels: a 100 by 50 image in a 200 by 100 rectangle gets
  // scale 2 both ways, and its corner (0, 0) falls on (x, y).
  cairo_scale(context, width / w, height / h);
  cairo_set_source_surface(context, image->surface, 0, 0);
  // Edge pixels are repeated outward so a scaled image keeps sharp edges.
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  cairo_set_operator(context, cairo_operator_t(ZQP_cairo_operator_for_composite(composite)));
  cairo_rectangle(context, 0, 0, w, h);
  // The padded pattern has no end, so the clip confines it to the rectangle, and with it the
  // operators that reach beyond a drawn shape.
  cairo_clip(context);
  cairo_paint_with_alpha(context, std::clamp(fraction, 0.0, 1.0));
  cairo_restore(context);
}

void ZQP_draw_text(cairo_t *context, const char *utf8, size_t length, double x, double y, double width,
                   double height, const ZQP_Text_Style &style) {
  if (!context || !utf8 || length == 0 || length > 0x7FFFFFFF || !(width > 0) || !(height > 0)) return;
  const ZQP_Pango *p = ZQP_pango();
  if (!p) return;  // no text layout on this system
  std::string family = ZQP_font_alias(style.font_name ? style.font_name : "Helvetica");
  PangoLayout *layout = p->pango_cairo_create_layout(context);
  PangoFontDescription *font = p->pango_font_description_new();
  p->pango_font_description_set_family(font, family.c_str());
  // An absolute size is in the context's units rather than points, so the font resolution plays no
  // part. Sizes below 1 are raised to 1; Pango counts in 1/1024 units, so 12 becomes 12288.
  p->pango_font_description_set_absolute_size(font, std::max(1.0, style.font_size) * PANGO_SCALE);
  p->pango_layout_set_font_description(layout, font);
  p->pango_font_description_free(font);
  // Invalid UTF-8 is laid out as far as it is valid.
  p->pango_layout_set_text(layout, utf8, int(ZQP_utf8_valid_length(utf8, length)));
  // Alignment 3 is justified text: laid out from the left, with justification switched on below.
  // Values outside 0 to 3 fall back to left.
  static const PangoAlignment alignments[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_RIGHT, PANGO_ALIGN_CENTER,
                                              PANGO_ALIGN_LEFT};
  p->pango_layout_set_alignment(layout, alignments[style.alignment >= 0 && style.alignment <= 3 ? style.alignment : 0]);
  p->pango_layout_set_justify(layout, style.alignment == 3);
  // Wrap 2 sets no width, so a long line runs on and is cut by the clip below; 1 breaks between
  // characters and other values break between words.
  if (style.wrap == 2) {
    p->pango_layout_set_width(layout, -1);
  } else {
    p->pango_layout_set_width(layout, int(width * PANGO_SCALE));
    p->pango_layout_set_wrap(layout, style.wrap == 1 ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
  }
  cairo_save(context);
  cairo_rectangle(context, x, y, width, height);
  cairo_clip(context);
  cairo_set_source_rgba(context, style.red, style.green, style.blue, style.alpha);
  cairo_move_to(context, x, y);
  p->pango_cairo_show_layout(context, layout);
  cairo_restore(context);
  p->g_object_unref(layout);
}

void ZQP_draw_swatch(cairo_t *context, double x, double y, double width, double height, const ZQP_Swatch_Style &style) {
  if (!context) return;
  cairo_save(context);
  cairo_set_antialias(context, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_BEVEL);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
  const double left = x, right = x + width, top = y, bottom = y + height;
  // Two halves, split from bottom left to top right, black below and white above. They are drawn
  // first so that a translucent fill shows over both.
  if (style.triangles) {
    cairo_move_to(context, left, bottom);
    cairo_line_to(context, right, bottom);
    cairo_line_to(context, right, top);
    cairo_close_path(context);
    cairo_set_source_rgba(context, 0, 0, 0, 1);
    cairo_fill(context);
    cairo_move_to(context, right, top);
    cairo_line_to(context, left, top);
    cairo_line_to(context, left, bottom);
    cairo_close_path(context);
    cairo_set_source_rgba(context, 1, 1, 1, 1);
    cairo_fill(context);
  }
  if (style.fill) {
    cairo_rectangle(context, x, y, width, height);
    cairo_set_source_rgba(context, style.red, style.green, style.blue, style.alpha);
    cairo_fill(context);
  }
  cairo_rectangle(context, x, y, width, height);
  // The stroke is centred on the edge, so a width of 3 reaches 1.5 units outside the rectangle and
  // covers 1.5 inside it.
  cairo_set_line_width(context, 3);
  cairo_set_source_rgba(context, style.border_gray, style.border_gray, style.border_gray, 1);
  cairo_stroke(context);
  cairo_restore(context);
}

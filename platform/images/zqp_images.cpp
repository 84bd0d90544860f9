// PNG, JPEG, TIFF and GIF on their Debian libraries, from and to memory.
#include "platform/images/zqp_images.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/loader/zqp_optional_library.h"

namespace {

// Turns PNG, JPEG, TIFF and GIF bytes in memory into bitmaps of four bytes a pixel and back, and
// can read PNG and JPEG straight into averaged-down pixels. A public function goes through a
// dispatcher to the codec of the format, which checks the signature, reads the header and holds
// the size against the process-wide limits before it allocates pixels. Reduced reading takes two
// calls on the same bytes: the first makes a plan of sizes and factors, the second decodes row by
// row into memory sized from that plan. Faults inside libpng and libjpeg come back by longjmp,
// those of libtiff and giflib as return values; both end as false with a reason.
constexpr uint64_t k_default_pixel_limit = uint64_t(1) << 26;
// In bytes, 512 MiB. A picture at the default pixel limit (2^26 pixels, four bytes each) takes 256
// MiB, so with both defaults the pixel limit refuses a large picture first and the other half is
// left for the decoders' working memory.
constexpr uint64_t k_default_decode_budget = uint64_t(512) << 20;
constexpr uint32_t k_default_scan_limit = 100;
// The limits are shared by the whole process and may change on one thread while another decodes.
// Each check loads the value it needs, so a change reaches the checks made after it, not those
// already passed.
std::atomic<uint64_t> g_pixel_limit{k_default_pixel_limit};
std::atomic<uint64_t> g_decode_budget{k_default_decode_budget};
std::atomic<uint32_t> g_scan_limit{k_default_scan_limit};

// Gives every failing path one form, `return fail(...)`. The reason is dropped when the caller
// passed no string.
bool fail(std::string *error, const char *why) {
  if (error) *error = why;
  return false;
}

// The gate before pixels are allocated by a full read. The two side limits come first in the
// chain, so width * height * 4 stays below 2^60 and cannot wrap in 64 bits before it is compared.
// A zero side is refused, which also catches a header whose size could not be read.
bool size_allowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= 0x3FFFFFFF / 4 && height <= 0x3FFFFFFF &&
         width * height <= g_pixel_limit.load() && width * height * 4 <= g_decode_budget.load();
}

// The scans of a JPEG stream: its start-of-scan markers. Inside entropy
// coded data a 0xFF byte is always followed by 0x00 or a restart marker,
// so every 0xFF 0xDA pair is a marker.
uint32_t jpeg_scan_count(const uint8_t *bytes, size_t length, uint32_t stop_after) {
  // Counting ends as soon as the limit is passed, so the result is at most stop_after + 1. Callers
  // only ask whether it is greater than the limit, and a long file need not be walked to its end.
  uint32_t scans = 0;
  const uint8_t *p = bytes, *end = bytes + length;
  while (p + 1 < end) {
    // The search leaves out the last byte, so found[1] is inside the buffer.
    const uint8_t *found = static_cast<const uint8_t *>(memchr(p, 0xFF, size_t(end - p - 1)));
    if (!found) break;
    if (found[1] == 0xDA && ++scans > stop_after) break;
    // Moves on by one byte, not two, so that in FF FF DA the second FF is still tried as the start
    // of a marker.
    p = found + 1;
  }
  return scans;
}

// Gives the bitmap its size and zeroed pixels, which in RGBA are transparent black; the GIF reader
// relies on that for the places its frame does not paint. A resolution of 0 stands for unknown
// until a codec finds one.
void start_bitmap(ZQP_Bitmap *out, uint32_t width, uint32_t height, ZQP_Pixel_Layout layout) {
  out->width = width;
  out->height = height;
  out->layout = layout;
  out->x_resolution = out->y_resolution = 0;
  out->pixels.assign(size_t(width) * height * 4, 0);
}

// ---- PNG ----

struct Png_Reader {
  // A cursor over the caller's bytes, which are not copied and must outlive the read. The offset
  // stays at or below the length, so the subtraction in the read callback cannot wrap.
  const uint8_t *bytes;
  size_t length;
  size_t offset;
};

void png_read_from_memory(png_structp png, png_bytep data, png_size_t count) {
  auto *reader = static_cast<Png_Reader *>(png_get_io_ptr(png));
  // libpng expects the full count or an error, as the callback has no way to report a short read.
  // png_error does not return: it ends in the longjmp of png_error_jump.
  if (count > reader->length - reader->offset) png_error(png, "truncated");
  memcpy(data, reader->bytes + reader->offset, count);
  reader->offset += count;
}

void png_silent_warning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. The jump lands in the setjmp of the
// function that made the png struct, so each such function sets one before it makes calls that can
// fail.
void png_error_jump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Reads the picture's header from memory, no single chunk (text,
// profiles) taking more than the decode budget. Called after the caller's
// setjmp: a fault jumps back there.
void png_start_reading(png_structp png, png_infop info, Png_Reader *reader) {
  png_set_read_fn(png, reader, png_read_from_memory);
  // Lifts libpng's own limits on width and height to the largest value PNG allows. Otherwise the
  // library would refuse a very wide picture while reading the header, and its size could not be
  // told; the limits of this code are applied by the callers afterwards.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_chunk_malloc_max(png, png_alloc_size_t(std::min<uint64_t>(g_decode_budget.load(), SIZE_MAX)));
  png_read_info(png, info);
}

// Reads a whole PNG, or only its size when size_only is set. In that mode `out` may be null: a
// usable size returns early, and a zero size is refused by the size check, both before `out` is
// touched.
bool png_read(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error, bool size_only,
              uint32_t *width_out, uint32_t *height_out) {
  if (length < 8 || png_sig_cmp(bytes, 0, 8) != 0) return fail(error, "not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_jump, png_silent_warning);
  if (!png) return fail(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  Png_Reader reader{bytes, length, 0};
  // Declared before setjmp, so a longjmp does not skip the vector's construction or destruction
  // and its memory is freed on the failure path too.
  std::vector<png_bytep> rows;
  // Reached twice: setjmp first returns 0 and reading goes on, and a libpng error returns here
  // with 1 to clean up. A failed info struct shares the branch.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return fail(error, "unreadable PNG data");
  }
  png_start_reading(png, info, &reader);
  uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // The size is told whatever the limits, so a caller can say how large
  // a picture is that no reader takes.
  if (size_only && width > 0 && height > 0) {
    *width_out = width;
    *height_out = height;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  if (!size_allowed(width, height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(error, "PNG picture too large");
  }
  int color_type = png_get_color_type(png, info);
  // The transformations bring each PNG kind to 8-bit RGBA: expand turns palettes into RGB, small
  // gray depths into 8 bits and a tRNS chunk into alpha, 16-bit samples lose their low byte, gray
  // is spread over three channels, and a picture without alpha gets 255. They must be requested
  // before png_read_update_info, which works out the resulting row size.
  png_set_expand(png);
  png_set_strip_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are laid out for four bytes a pixel. A row of another size would write
  // past its place in the bitmap, so the layout is checked before anything is read into it.
  if (png_get_rowbytes(png, info) != size_t(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(error, "unexpected PNG layout");
  }
  start_bitmap(out, width, height, ZQP_PIXELS_RGBA);
  rows.resize(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = out->pixels.data() + size_t(y) * width * 4;
  png_read_image(png, rows.data());
  png_uint_32 x_ppu = 0, y_ppu = 0;
  int unit = 0;
  // Only a density per metre is a resolution; with an unknown unit the chunk gives just the pixel
  // shape, and the resolution stays 0. For example 2835 pixels a metre times 0.0254 gives about 72
  // an inch.
  if (png_get_pHYs(png, info, &x_ppu, &y_ppu, &unit) && unit == PNG_RESOLUTION_METER) {
    out->x_resolution = x_ppu * 0.0254;
    out->y_resolution = y_ppu * 0.0254;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void png_write_to_vector(png_structp png, png_bytep data, png_size_t count) {
  auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
void png_flush_nothing(png_structp) {}

// Writes 8-bit RGBA without interlacing. Output is collected in `out` by the write callback as
// libpng produces it, so the file is complete only after png_write_end.
bool png_write(const ZQP_Bitmap &bitmap, int32_t level, bool up_filter, std::vector<uint8_t> *out,
               std::string *error) {
  if (bitmap.layout != ZQP_PIXELS_RGBA) return fail(error, "PNG takes RGBA pixels only");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_jump, png_silent_warning);
  if (!png) return fail(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(bitmap.height);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return fail(error, "PNG writing failed");
  }
  out->clear();
  png_set_write_fn(png, out, png_write_to_vector, png_flush_nothing);
  png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Both resolutions must be known for the chunk to be written. 72 pixels an inch over 0.0254 is
  // 2834.6 and is stored as 2835 a metre, so a value read back can differ slightly from the one
  // written.
  if (bitmap.x_resolution > 0 && bitmap.y_resolution > 0)
    png_set_pHYs(png, info, png_uint_32(std::lround(bitmap.x_resolution / 0.0254)),
                 png_uint_32(std::lround(bitmap.y_resolution / 0.0254)), PNG_RESOLUTION_METER);
  // A level outside 0 to 9 falls back to 6. The filter choice below looks at the level as given,
  // so only a real 0, 1 or 2 turns the filters off, and up_filter wins over the level.
  png_set_compression_level(png, level >= 0 && level <= 9 ? level : 6);
  // Fast levels write without the row filters, which cost more than they save there.
  if (up_filter) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  else if (level >= 0 && level <= 2) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (uint32_t y = 0; y < bitmap.height; ++y)
    rows[y] = const_cast<png_bytep>(bitmap.pixels.data() + size_t(y) * bitmap.bytes_per_row());
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG ----

// libjpeg is loaded on first use like libtiff below: a program that reads
// and writes no JPEG picture does not map it at start-up.
#define ZQP_IMAGES_JPEG_FUNCTIONS(F) \
  F(jpeg_std_error) \
  F(jpeg_CreateDecompress) \
  F(jpeg_destroy_decompress) \
  F(jpeg_mem_src) \
  F(jpeg_read_header) \
  F(jpeg_has_multiple_scans) \
  F(jpeg_start_decompress) \
  F(jpeg_read_scanlines) \
  F(jpeg_finish_decompress) \
  F(jpeg_calc_output_dimensions) \
  F(jpeg_CreateCompress) \
  F(jpeg_destroy_compress) \
  F(jpeg_mem_dest) \
  F(jpeg_set_defaults) \
  F(jpeg_set_quality) \
  F(jpeg_start_compress) \
  F(jpeg_write_scanlines) \
  F(jpeg_finish_compress)

// One pointer for each listed libjpeg function. The list macro is expanded twice, once to declare
// the slots and once to bind them, so a function added to the list gets both.
struct ZQP_Images_Jpeg {
  ZQP_IMAGES_JPEG_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_IMAGES_JPEG_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Images_Jpeg *images_jpeg(std::string *error) {
  return ZQP_optional_table<ZQP_Images_Jpeg>("JPEG reading and writing", ZQP_JPEG_SONAME, error);
}
#undef ZQP_IMAGES_JPEG_FUNCTIONS


// The manager must stay the first member: libjpeg hands back only a pointer to it, and
// jpeg_error_exit casts that pointer to the whole struct to reach the jump buffer.
struct Jpeg_Error {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg's own error_exit ends the process, and a replacement may not return to the library. The
// jump buffer must have been filled by setjmp before the first libjpeg call that can fail.
void jpeg_error_exit(j_common_ptr info) { longjmp(reinterpret_cast<Jpeg_Error *>(info->err)->jump, 1); }
void jpeg_no_message(j_common_ptr) {}

// The coder's error manager: a fault jumps to `err.jump` (set by the
// caller's setjmp), and nothing is printed.
jpeg_error_mgr *jpeg_quiet_errors(const ZQP_Images_Jpeg *api, Jpeg_Error *err) {
  // jpeg_std_error fills in the whole manager with the defaults, so the two replacements have to
  // come after it.
  jpeg_error_mgr *manager = api->jpeg_std_error(&err->manager);
  err->manager.error_exit = jpeg_error_exit;
  err->manager.output_message = jpeg_no_message;
  return manager;
}

// Starts decoding the bytes and reads their header, the decoder's working
// memory (a progressive picture keeps all its coefficients) out of the
// decode budget with the pixels. Called after the caller's setjmp: a fault
// jumps back there.
void jpeg_start_reading(const ZQP_Images_Jpeg *api, jpeg_decompress_struct *info, const uint8_t *bytes,
                        size_t length) {
  // Called by its real name with the version and struct size, as libjpeg's jpeg_create_decompress
  // macro would do, because only real functions can be looked up in a loaded library. It also
  // creates info->mem, so the memory limit can be set only after it.
  api->jpeg_CreateDecompress(info, JPEG_LIB_VERSION, sizeof *info);
  const uint64_t budget = g_decode_budget.load();
  info->mem->max_memory_to_use = long(std::min<uint64_t>(budget, uint64_t(LONG_MAX)));
  api->jpeg_mem_src(info, bytes, static_cast<unsigned long>(length));
  api->jpeg_read_header(info, TRUE);
}

// Unit 1 is dots an inch and 2 is dots a centimetre, so 28 a centimetre becomes 71.12 an inch.
// With unit 0 the two numbers give only the pixel shape, and the resolution stays at the 0 that
// start_bitmap set.
void jpeg_density(ZQP_Bitmap *out, int unit, double x, double y) {
  if (unit == 1) {
    out->x_resolution = x;
    out->y_resolution = y;
  } else if (unit == 2) {
    out->x_resolution = x * 2.54;
    out->y_resolution = y * 2.54;
  }
}

// Decodes a whole JPEG into RGBA, or tells only its size when size_only is set, in which case
// `out` may be null. The order matters: header, size, scan count, and only then the memory limit,
// the output colour space and the start of decoding.
bool jpeg_read(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error, bool size_only,
               uint32_t *width_out, uint32_t *height_out) {
  if (length < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return fail(error, "not a JPEG file");
  const ZQP_Images_Jpeg *api = images_jpeg(error);
  if (!api) return false;
  jpeg_decompress_struct info;
  Jpeg_Error err;
  info.err = jpeg_quiet_errors(api, &err);
  std::vector<uint8_t> row;
  if (setjmp(err.jump)) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "unreadable JPEG data");
  }
  jpeg_start_reading(api, &info, bytes, length);
  // The size is told whatever the limits, so a caller can say how large
  // a picture is that no reader takes.
  if (size_only && info.image_width > 0 && info.image_height > 0) {
    *width_out = info.image_width;
    *height_out = info.image_height;
    api->jpeg_destroy_decompress(&info);
    return true;
  }
  if (!size_allowed(info.image_width, info.image_height)) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture too large");
  }
  // Each scan of a progressive picture makes the decoder go over the picture again, so a small
  // file with very many scans could take very long. The markers are counted before decoding
  // starts, and only for pictures of several scans.
  const uint32_t scan_limit = g_scan_limit.load();
  if (api->jpeg_has_multiple_scans(&info) && jpeg_scan_count(bytes, length, scan_limit) > scan_limit) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture has too many scans");
  }
  const uint64_t pixel_bytes = uint64_t(info.image_width) * info.image_height * 4;
  const uint64_t budget = g_decode_budget.load();
  // Takes the pixels off the budget before decoding starts, since jpeg_start_decompress is where
  // the large buffers are allocated. With the default budget, an 8000 x 8000 picture uses
  // 256,000,000 bytes for pixels and leaves 280,870,912 for the decoder.
  info.mem->max_memory_to_use = long(budget > pixel_bytes ? budget - pixel_bytes : 0);
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those pictures are decoded as CMYK and
  // converted below. Other pictures come out as RGBA with alpha 255, a colour space that
  // libjpeg-turbo adds. Both have four bytes a pixel, which lets the rows go straight into the
  // bitmap.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  api->jpeg_start_decompress(&info);
  start_bitmap(out, info.output_width, info.output_height, ZQP_PIXELS_RGBA);
  jpeg_density(out, info.density_unit, info.X_density, info.Y_density);
  // Adobe writes CMYK JPEGs inverted.
  bool inverted = cmyk && info.saw_Adobe_marker;
  // jpeg_read_scanlines advances output_scanline itself; that drives the loop and selects the row
  // to fill.
  while (info.output_scanline < info.output_height) {
    uint8_t *line = out->pixels.data() + size_t(info.output_scanline) * out->bytes_per_row();
    JSAMPROW rows[1] = {line};
    api->jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) {
      for (uint32_t x = 0; x < info.output_width; ++x) {
        uint8_t *p = line + size_t(x) * 4;
        // The four inks are copied out first because the RGBA result overwrites the same four
        // bytes.
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        // Each channel is the light left by its ink, dimmed by black. With c = 51 and k = 51 red
        // is 204 * 204 / 255 = 163; with k = 255 every channel is 0.
        p[0] = uint8_t((255 - c) * (255 - k) / 255);
        p[1] = uint8_t((255 - m) * (255 - k) / 255);
        p[2] = uint8_t((255 - y) * (255 - k) / 255);
        p[3] = 255;
      }
    }
  }
  api->jpeg_finish_decompress(&info);
  api->jpeg_destroy_decompress(&info);
  return true;
}

// Encodes either layout with four samples a pixel. JPEG has no alpha: for RGBA pixels the fourth
// byte is skipped, not blended, so a transparent pixel is written with whatever colour it holds.
bool jpeg_write(const ZQP_Bitmap &bitmap, const ZQP_Image_Write_Options &options, std::vector<uint8_t> *out,
                std::string *error) {
  const ZQP_Images_Jpeg *api = images_jpeg(error);
  if (!api) return false;
  jpeg_compress_struct info;
  Jpeg_Error err;
  info.err = jpeg_quiet_errors(api, &err);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    api->jpeg_destroy_compress(&info);
    free(buffer);
    return fail(error, "JPEG writing failed");
  }
  api->jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
  api->jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = bitmap.width;
  info.image_height = bitmap.height;
  info.input_components = 4;
  info.in_color_space = bitmap.layout == ZQP_PIXELS_CMYK ? JCS_CMYK : JCS_EXT_RGBX;
  // The defaults depend on in_color_space, which must therefore be set first. They also reset the
  // quality and header fields, so the caller's settings come after.
  api->jpeg_set_defaults(&info);
  // A factor of 0 or less keeps the library's default quality. Others are scaled to percent and
  // clamped: 0.85 gives 85, 0.001 rounds to 0 and becomes 1, and 3 becomes 100.
  if (options.compression_factor > 0)
    api->jpeg_set_quality(&info, std::clamp(int(std::lround(options.compression_factor * 100)), 1, 100), TRUE);
  if (bitmap.x_resolution > 0 && bitmap.y_resolution > 0) {
    // Density lives in the JFIF header, which the defaults leave out for CMYK pictures, so it is
    // switched on here. Its fields have 16 bits, hence the clamp to 65535.
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = uint16_t(std::clamp(std::lround(bitmap.x_resolution), 1L, 65535L));
    info.Y_density = uint16_t(std::clamp(std::lround(bitmap.y_resolution), 1L, 65535L));
  }
  api->jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(bitmap.pixels.data() + size_t(info.next_scanline) * bitmap.bytes_per_row())};
    api->jpeg_write_scanlines(&info, rows, 1);
  }
  api->jpeg_finish_compress(&info);
  // jpeg_finish_compress has flushed the last bytes and set the final buffer and size, so the copy
  // must wait for it. The library allocated the buffer with malloc and leaves it to the caller,
  // who frees it after copying.
  out->assign(buffer, buffer + size);
  api->jpeg_destroy_compress(&info);
  free(buffer);
  return true;
}

// ---- TIFF ----

struct Tiff_Memory {
  std::vector<uint8_t> *writable = nullptr;
  const uint8_t *bytes = nullptr;
  size_t length = 0;
  size_t offset = 0;
};

// Returns fewer bytes than asked near the end and 0 at or past it, which libtiff takes as a failed
// read. It also works on a file being written.
tmsize_t tiff_read(thandle_t handle, void *data, tmsize_t count) {
  auto *m = static_cast<Tiff_Memory *>(handle);
  size_t length = m->writable ? m->writable->size() : m->length;
  const uint8_t *bytes = m->writable ? m->writable->data() : m->bytes;
  if (count < 0 || m->offset >= length) return 0;
  size_t n = std::min(size_t(count), length - m->offset);
  memcpy(data, bytes + m->offset, n);
  m->offset += n;
  return tmsize_t(n);
}

tmsize_t tiff_write(thandle_t handle, void *data, tmsize_t count) {
  auto *m = static_cast<Tiff_Memory *>(handle);
  if (!m->writable || count < 0) return -1;
  // Grows the vector only when the write passes its end. libtiff goes back to fill in offsets it
  // learns later, and such a write replaces bytes in place; a gap left by a seek past the end is
  // filled with zeros.
  if (m->offset + size_t(count) > m->writable->size()) m->writable->resize(m->offset + size_t(count));
  memcpy(m->writable->data() + m->offset, data, size_t(count));
  m->offset += size_t(count);
  return count;
}

toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
  auto *m = static_cast<Tiff_Memory *>(handle);
  size_t length = m->writable ? m->writable->size() : m->length;
  uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->offset : length;
  // The offset is unsigned, so a backward seek arrives as a huge number and relies on wrap-around:
  // from 100, a move of -20 gives 80. A move to before the start wraps to a value far above the
  // 2^40 bound and is refused.
  uint64_t target = base + offset;
  if (target > (uint64_t(1) << 40)) return toff_t(-1);
  // When reading, a target past the end stops at the end, and the returned position shows it. When
  // writing it may stay past the end, and the next write fills the gap.
  if (!m->writable && target > length) target = length;
  m->offset = size_t(target);
  return m->offset;
}

// Nothing to close, as the bytes belong to the caller. Likewise tiff_map below reports that no
// mapping is available, which makes libtiff use the read callback.
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t handle) {
  auto *m = static_cast<Tiff_Memory *>(handle);
  return m->writable ? m->writable->size() : m->length;
}
int tiff_map(thandle_t, void **, toff_t *) { return 0; }
void tiff_unmap(thandle_t, void *, toff_t) {}
// Returning 1 tells libtiff that the message has been handled, so its process-wide handlers do not
// print it.
int tiff_quiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// libtiff (with the codecs it pulls in) is loaded on first use; the
// functions this file calls, looked up once.
#define ZQP_IMAGES_TIFF_FUNCTIONS(F)        \
  F(TIFFOpenOptionsAlloc)                   \
  F(TIFFOpenOptionsSetErrorHandlerExtR)     \
  F(TIFFOpenOptionsSetWarningHandlerExtR)   \
  F(TIFFOpenOptionsSetMaxSingleMemAlloc)   \
  F(TIFFOpenOptionsFree)                    \
  F(TIFFClientOpenExt)                      \
  F(TIFFClose)                              \
  F(TIFFGetField)                           \
  F(TIFFGetFieldDefaulted)                  \
  F(TIFFSetField)                           \
  F(TIFFRGBAImageOK)                        \
  F(TIFFReadRGBAImageOriented)              \
  F(TIFFDefaultStripSize)                   \
  F(TIFFWriteScanline)

struct ZQP_Images_Tiff {
  ZQP_IMAGES_TIFF_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_IMAGES_TIFF_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Images_Tiff *images_tiff(std::string *error) {
  return ZQP_optional_table<ZQP_Images_Tiff>("TIFF reading and writing", ZQP_TIFF_SONAME, error);
}
#undef ZQP_IMAGES_TIFF_FUNCTIONS

// Opens a TIFF over memory with its messages silenced, without touching libtiff's global handlers.
// The mode is libtiff's; the "m" in "rm" turns memory mapping off.
TIFF *tiff_open(const ZQP_Images_Tiff *api, Tiff_Memory *memory, const char *mode) {
  TIFFOpenOptions *options = api->TIFFOpenOptionsAlloc();
  api->TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_quiet, nullptr);
  api->TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_quiet, nullptr);
  // Only reading limits a single allocation, because there the sizes come from the file. The
  // budget is capped at INT64_MAX first, since the option takes a signed size.
  if (mode[0] == 'r')
    api->TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(std::min<uint64_t>(g_decode_budget.load(), INT64_MAX)));
  TIFF *tiff = api->TIFFClientOpenExt("memory", mode, memory, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                                 tiff_map, tiff_unmap, options);
  // libtiff copies the settings into the handle while opening, so the options are freed at once,
  // whether or not the open succeeded.
  api->TIFFOpenOptionsFree(options);
  return tiff;
}

// Lets libtiff convert whatever layout it supports to 32-bit pixels, then brings those to straight
// RGBA. Every return after a successful open has to close the handle.
bool tiff_read_image(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error, bool size_only,
                     uint32_t *width_out, uint32_t *height_out) {
  if (length < 8) return fail(error, "not a TIFF file");
  const ZQP_Images_Tiff *api = images_tiff(error);
  if (!api) return false;
  Tiff_Memory memory;
  memory.bytes = bytes;
  memory.length = length;
  TIFF *tiff = tiff_open(api, &memory, "rm");
  if (!tiff) return fail(error, "unreadable TIFF data");
  // A missing tag leaves its variable alone, so the zeros make a file without dimensions fail the
  // size check.
  uint32_t width = 0, height = 0;
  api->TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  api->TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  // The size is told whatever the limits, so a caller can say how large
  // a picture is that no reader takes.
  if (size_only && width > 0 && height > 0) {
    *width_out = width;
    *height_out = height;
    api->TIFFClose(tiff);
    return true;
  }
  if (!size_allowed(width, height)) {
    api->TIFFClose(tiff);
    return fail(error, "TIFF picture too large");
  }
  char message[1024];
  if (!api->TIFFRGBAImageOK(tiff, message)) {
    api->TIFFClose(tiff);
    return fail(error, "unsupported TIFF layout");
  }
  start_bitmap(out, width, height, ZQP_PIXELS_RGBA);
  // libtiff writes its raster directly into the bitmap, as both use four bytes a pixel. This saves
  // a second buffer of the picture's size and means the conversion below runs in place.
  auto *raster = reinterpret_cast<uint32_t *>(out->pixels.data());
  // The orientation argument asks for the top row first, as in the bitmap. The final 0 tells
  // libtiff to go on after a decoding error in part of the picture.
  if (!api->TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 0)) {
    api->TIFFClose(tiff);
    return fail(error, "unreadable TIFF data");
  }
  // The raster holds premultiplied ABGR words; un-premultiply into RGBA bytes.
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    // The whole word is read before its bytes are replaced, since both are the same memory. The
    // TIFFGet macros take the channels out by value, so the result does not depend on byte order.
    uint32_t word = raster[i];
    uint8_t r = TIFFGetR(word), g = TIFFGetG(word), b = TIFFGetB(word), a = TIFFGetA(word);
    uint8_t *p = out->pixels.data() + i * 4;
    // Alpha 0 would divide by zero and alpha 255 needs no change. In between, colour 64 with alpha
    // 128 becomes 64 * 255 / 128 = 127; the clamp catches a colour larger than its alpha.
    if (a != 0 && a != 255) {
      r = uint8_t(std::min(255, r * 255 / a));
      g = uint8_t(std::min(255, g * 255 / a));
      b = uint8_t(std::min(255, b * 255 / a));
    }
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  float x = 0, y = 0;
  uint16_t unit = RESUNIT_INCH;
  // The defaulted call yields inches when the tag is absent. A unit of "none" gets scale 0 below,
  // which leaves the resolution unknown; 100 a centimetre becomes 254 an inch.
  api->TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (api->TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && api->TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && x > 0 &&
      y > 0 && std::isfinite(x) && std::isfinite(y)) {
    double scale = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
    out->x_resolution = x * scale;
    out->y_resolution = y * scale;
  }
  api->TIFFClose(tiff);
  return true;
}

// Writes four 8-bit samples a pixel with lossless LZW compression. The fields have to be set
// before the first scanline, because libtiff fixes the layout when writing begins.
bool tiff_write_image(const ZQP_Bitmap &bitmap, std::vector<uint8_t> *out, std::string *error) {
  out->clear();
  const ZQP_Images_Tiff *api = images_tiff(error);
  if (!api) return false;
  Tiff_Memory memory;
  memory.writable = out;
  TIFF *tiff = tiff_open(api, &memory, "w");
  if (!tiff) return fail(error, "TIFF writing failed");
  bool cmyk = bitmap.layout == ZQP_PIXELS_CMYK;
  api->TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, bitmap.width);
  api->TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, bitmap.height);
  api->TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  api->TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  api->TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  api->TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  api->TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  if (cmyk) {
    api->TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    api->TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
  } else {
    // The bitmap's alpha is straight, and the tag says so; a reader that took it for premultiplied
    // would show wrong colours at partly transparent pixels.
    uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    api->TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    api->TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (bitmap.x_resolution > 0 && bitmap.y_resolution > 0) {
    api->TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    api->TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(bitmap.x_resolution));
    api->TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(bitmap.y_resolution));
  }
  // libtiff works out the default strip from the size of a row, so this comes after width, sample
  // count and bit depth.
  api->TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, api->TIFFDefaultStripSize(tiff, 0));
  bool ok = true;
  for (uint32_t y = 0; y < bitmap.height && ok; ++y)
    ok = api->TIFFWriteScanline(tiff, const_cast<uint8_t *>(bitmap.pixels.data() + size_t(y) * bitmap.bytes_per_row()),
                           y, 0) >= 0;
  // Closing writes the remaining strip and the directory into `out`, so the file is not complete
  // before this call. `memory` and `out` must still be alive here.
  api->TIFFClose(tiff);
  if (!ok) {
    out->clear();
    return fail(error, "TIFF writing failed");
  }
  return true;
}

// ---- GIF ----

// giflib is loaded on first use like libtiff: a program that reads
// and writes no GIF picture does not map it at start-up.
#define ZQP_IMAGES_GIF_FUNCTIONS(F) \
  F(DGifOpen) \
  F(DGifCloseFile) \
  F(DGifGetRecordType) \
  F(DGifGetExtension) \
  F(DGifExtensionToGCB) \
  F(DGifGetExtensionNext) \
  F(DGifGetImageDesc) \
  F(DGifGetLine) \
  F(GifMakeMapObject) \
  F(GifFreeMapObject) \
  F(EGifOpen) \
  F(EGifPutScreenDesc) \
  F(EGifGCBToExtension) \
  F(EGifPutExtension) \
  F(EGifPutImageDesc) \
  F(EGifPutLine) \
  F(EGifCloseFile)

struct ZQP_Images_Gif {
  ZQP_IMAGES_GIF_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_IMAGES_GIF_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Images_Gif *images_gif(std::string *error) {
  return ZQP_optional_table<ZQP_Images_Gif>("GIF reading and writing", ZQP_GIF_SONAME, error);
}
#undef ZQP_IMAGES_GIF_FUNCTIONS


struct Gif_Reader {
  const uint8_t *bytes;
  size_t length;
  size_t offset;
};

int gif_read_from_memory(GifFileType *gif, GifByteType *data, int count) {
  auto *reader = static_cast<Gif_Reader *>(gif->UserData);
  if (count <= 0) return 0;
  // Near the end this gives fewer bytes than asked, which giflib treats as a read error. That is
  // how a cut-off file is noticed.
  size_t n = std::min(size_t(count), reader->length - reader->offset);
  memcpy(data, reader->bytes + reader->offset, n);
  reader->offset += n;
  return int(n);
}

// Decodes only the first frame, placed on a transparent picture of the logical screen's size;
// later frames are not read. The exits after a successful open close the handle themselves, since
// giflib reports errors by return value.
bool gif_read(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error, bool size_only,
              uint32_t *width_out, uint32_t *height_out) {
  if (length < 6 || memcmp(bytes, "GIF", 3) != 0) return fail(error, "not a GIF file");
  const ZQP_Images_Gif *api = images_gif(error);
  if (!api) return false;
  Gif_Reader reader{bytes, length, 0};
  int code = 0;
  GifFileType *gif = api->DGifOpen(&reader, gif_read_from_memory, &code);
  if (!gif) return fail(error, "unreadable GIF data");
  uint32_t width = uint32_t(std::max(0, gif->SWidth)), height = uint32_t(std::max(0, gif->SHeight));
  // The size is told whatever the limits, so a caller can say how large
  // a picture is that no reader takes.
  if (size_only && width > 0 && height > 0) {
    *width_out = width;
    *height_out = height;
    api->DGifCloseFile(gif, &code);
    return true;
  }
  if (!size_allowed(width, height)) {
    api->DGifCloseFile(gif, &code);
    return fail(error, "GIF picture too large");
  }
  // The first picture, read record by record so its size is checked before
  // anything is allocated for it.
  int transparent = -1;
  GifRecordType record;
  // Walks the records up to the first image descriptor. Reaching the end of the file first means
  // there is no picture, which counts as a failure.
  for (;;) {
    if (api->DGifGetRecordType(gif, &record) != GIF_OK || record == TERMINATE_RECORD_TYPE) {
      api->DGifCloseFile(gif, &code);
      return fail(error, "unreadable GIF data");
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType *extension = nullptr;
      if (api->DGifGetExtension(gif, &function, &extension) != GIF_OK) {
        api->DGifCloseFile(gif, &code);
        return fail(error, "unreadable GIF data");
      }
      // extension[0] is the length of the data block, and a graphics control block needs 4 bytes.
      // If several come before the image, the last one decides; giflib reports -1 when no colour
      // is transparent, which matches no palette index.
      if (function == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
        GraphicsControlBlock control;
        if (api->DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
      }
      // The remaining sub-blocks must be read to their end, where giflib sets the pointer to null.
      // Stopping early would leave the next record to be read from the middle of the extension.
      while (extension) {
        if (api->DGifGetExtensionNext(gif, &extension) != GIF_OK) {
          api->DGifCloseFile(gif, &code);
          return fail(error, "unreadable GIF data");
        }
      }
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (api->DGifGetImageDesc(gif) != GIF_OK) {
    api->DGifCloseFile(gif, &code);
    return fail(error, "unreadable GIF data");
  }
  const GifImageDesc &desc = gif->Image;
  // The frame's own palette takes the place of the global one. Both `desc` and `map` point into
  // giflib's handle, so it is closed only after the pixels are painted.
  const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  long left = desc.Left, top = desc.Top, frame_width = desc.Width, frame_height = desc.Height;
  if (!map || !size_allowed(uint64_t(std::max(0L, frame_width)), uint64_t(std::max(0L, frame_height)))) {
    api->DGifCloseFile(gif, &code);
    return fail(error, "unreadable GIF data");
  }
  // The frame's raster and the picture's pixels share the decode budget.
  if (uint64_t(frame_width) * uint64_t(frame_height) + uint64_t(width) * height * 4 > g_decode_budget.load()) {
    api->DGifCloseFile(gif, &code);
    return fail(error, "GIF picture too large");
  }
  std::vector<GifPixelType> raster(size_t(frame_width) * size_t(frame_height));
  // Interlaced pictures arrive in four passes of rows.
  static const int offsets[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  // giflib returns rows in file order, so each is stored directly at its final place. For a height
  // of 10 the passes fill rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    int first = desc.Interlace ? offsets[pass] : 0, step = desc.Interlace ? steps[pass] : 1;
    for (long y = first; y < frame_height; y += step) {
      if (api->DGifGetLine(gif, raster.data() + size_t(y) * size_t(frame_width), int(frame_width)) != GIF_OK) {
        api->DGifCloseFile(gif, &code);
        return fail(error, "unreadable GIF data");
      }
    }
  }
  start_bitmap(out, width, height, ZQP_PIXELS_RGBA);
  for (long y = 0; y < frame_height; ++y) {
    long row = top + y;
    // A frame may reach past the screen; rows and columns outside it are dropped, as the bitmap
    // has no place for them.
    if (row < 0 || row >= long(height)) continue;
    for (long x = 0; x < frame_width; ++x) {
      long column = left + x;
      if (column < 0 || column >= long(width)) continue;
      int index = raster[size_t(y) * size_t(frame_width) + size_t(x)];
      uint8_t *p = out->pixels.data() + (size_t(row) * width + size_t(column)) * 4;
      // A transparent index, or one the palette has no entry for, leaves the pixel at the zeros of
      // start_bitmap, so the palette is not read beyond its end.
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType &color = map->Colors[index];
      p[0] = color.Red, p[1] = color.Green, p[2] = color.Blue, p[3] = 255;
    }
  }
  api->DGifCloseFile(gif, &code);
  return true;
}

int gif_write_to_vector(GifFileType *gif, const GifByteType *data, int count) {
  auto *out = static_cast<std::vector<uint8_t> *>(gif->UserData);
  out->insert(out->end(), data, data + count);
  // Reports every byte as written; a smaller number would make giflib fail the write.
  return count;
}

// Works in three steps: choose a palette, turn each pixel into an index, then write the records in
// file order. GIF stores its sides in 16 bits, hence the size check, and its alpha is on or off,
// so alpha below 128 becomes transparent and the rest opaque.
bool gif_write(const ZQP_Bitmap &bitmap, std::vector<uint8_t> *out, std::string *error) {
  if (bitmap.layout != ZQP_PIXELS_RGBA) return fail(error, "GIF takes RGBA pixels only");
  if (bitmap.width > 0xFFFF || bitmap.height > 0xFFFF) return fail(error, "GIF picture too large");
  const ZQP_Images_Gif *api = images_gif(error);
  if (!api) return false;
  // Exact palette when the picture has at most 255 opaque colours, else a
  // 6 x 7 x 6 colour cube; index 255 is transparent.
  size_t count = size_t(bitmap.width) * bitmap.height;
  std::vector<GifByteType> indices(count);
  std::map<uint32_t, int> palette;
  bool exact = true;
  for (size_t i = 0; i < count && exact; ++i) {
    const uint8_t *p = bitmap.pixels.data() + i * 4;
    if (p[3] < 128) continue;
    uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    // The index is the number of colours seen before this one, so indices run without gaps in
    // order of first appearance. The 256th colour would need index 255, kept for transparency, so
    // it ends the search and selects the cube.
    if (palette.emplace(key, int(palette.size())).second && palette.size() > 255) exact = false;
  }
  ColorMapObject *map = api->GifMakeMapObject(256, nullptr);
  if (!map) return fail(error, "out of memory");
  if (exact) {
    for (auto &[key, index] : palette)
      map->Colors[index] = {GifByteType(key >> 16), GifByteType(key >> 8), GifByteType(key)};
  } else {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b)
          map->Colors[(r * 7 + g) * 6 + b] = {GifByteType(r * 51), GifByteType(g * 255 / 6), GifByteType(b * 51)};
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *p = bitmap.pixels.data() + i * 4;
    if (p[3] < 128) {
      indices[i] = 255;
    } else if (exact) {
      indices[i] = GifByteType(palette[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]]);
    } else {
      // Rounds each channel to its nearest step and must use the same numbering as the palette
      // loop. For (200, 200, 100) the steps are 4, 5 and 2, index (4 * 7 + 5) * 6 + 2 = 200, whose
      // entry is (204, 212, 102).
      int r = (p[0] * 5 + 127) / 255, g = (p[1] * 6 + 127) / 255, b = (p[2] * 5 + 127) / 255;
      indices[i] = GifByteType((r * 7 + g) * 6 + b);
    }
  }
  out->clear();
  int code = 0;
  GifFileType *gif = api->EGifOpen(out, gif_write_to_vector, &code);
  if (!gif) {
    api->GifFreeMapObject(map);
    return fail(error, "GIF writing failed");
  }
  // giflib copies the palette for the screen, so `map` stays ours and is freed at the end. From
  // here on `ok` skips the remaining writes after the first failure, while the clean-up still
  // runs.
  bool ok = api->EGifPutScreenDesc(gif, int(bitmap.width), int(bitmap.height), 8, 0, map) == GIF_OK;
  // No delay, no user input, and index 255 as the transparent colour. The block applies to the
  // image that follows it, so it has to be written before the image descriptor.
  GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, 255};
  GifByteType extension[4];
  api->EGifGCBToExtension(&control, extension);
  ok = ok && api->EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  ok = ok && api->EGifPutImageDesc(gif, 0, 0, int(bitmap.width), int(bitmap.height), false, nullptr) == GIF_OK;
  for (uint32_t y = 0; y < bitmap.height && ok; ++y)
    ok = api->EGifPutLine(gif, indices.data() + size_t(y) * bitmap.width, int(bitmap.width)) == GIF_OK;
  // Closing writes the file's end mark and frees the handle, so it is done after a failed write
  // too, and its own failure counts.
  if (api->EGifCloseFile(gif, &code) != GIF_OK) ok = false;
  api->GifFreeMapObject(map);
  if (!ok) {
    out->clear();
    return fail(error, "GIF writing failed");
  }
  return true;
}

// ---- Reduced reading ----

// Averages blocks of factor_x x factor_y pixels of straight RGBA rows into
// rows of premultiplied native-endian ARGB words, a block at a time, so
// that no more than one row of sums lives beside the output. Alpha weighs
// the colours it averages; the blocks at the right and bottom edges
// average the pixels they have.
class Box_Reducer {
 public:
  // The destination is borrowed and must hold one row of `stride` bytes for each started block of
  // factor_y source rows. The output width is rounded up: 10 pixels by a factor of 4 give 3
  // columns, the last made of 2 pixels. Both factors must be at least 1.
  Box_Reducer(uint32_t source_width, uint32_t source_height, uint32_t factor_x, uint32_t factor_y,
              uint8_t *destination, size_t stride)
      : source_width_(source_width),
        source_height_(source_height),
        factor_x_(factor_x),
        factor_y_(factor_y),
        width_((source_width + factor_x - 1) / factor_x),
        destination_(destination),
        stride_(stride),
        sums_(size_t(width_) * 4, 0) {}

  // Takes the next source row, from the top down, and must be called once for each of the
  // source_height rows. It adds the row to the running sums and writes an output row once a block
  // is complete.
  void add_row(const uint8_t *rgba) {
    uint64_t *sum = sums_.data();
    for (uint32_t x = 0, column = 0; x < source_width_; ++column) {
      const uint32_t end = std::min(source_width_, x + factor_x_);
      uint64_t r = 0, g = 0, b = 0, a = 0;
      for (; x < end; ++x, rgba += 4) {
        const uint32_t alpha = rgba[3];
        // Weighing by alpha keeps the hidden colour of transparent pixels out of the average. One
        // opaque pixel adds up to 255 * 255 = 65,025, so 32-bit sums would overflow after about
        // 66,000 pixels; the sums have 64 bits.
        r += uint32_t(rgba[0]) * alpha;
        g += uint32_t(rgba[1]) * alpha;
        b += uint32_t(rgba[2]) * alpha;
        a += alpha;
      }
      sum[column * 4 + 0] += r;
      sum[column * 4 + 1] += g;
      sum[column * 4 + 2] += b;
      sum[column * 4 + 3] += a;
    }
    ++rows_in_block_;
    // The last source row also closes the block, so a bottom block with fewer than factor_y rows
    // is written as well.
    if (++source_row_ == source_height_ || rows_in_block_ == factor_y_) emit();
  }

 private:
  // Turns the sums into one row of pixels. For a block of one opaque red and one fully transparent
  // pixel, the red sum is 65,025 and the alpha sum 255: red is (65025 + 255) / 510 = 128 and alpha
  // (255 + 1) / 2 = 128, which is half-transparent red, premultiplied.
  void emit() {
    auto *out = reinterpret_cast<uint32_t *>(destination_ + size_t(row_) * stride_);
    for (uint32_t column = 0; column < width_; ++column) {
      // The last column may be narrower. Dividing by the pixels really summed, rather than by the
      // full block, keeps the right and bottom edges from turning darker and more transparent.
      const uint64_t block_width = std::min<uint64_t>(factor_x_, source_width_ - uint64_t(column) * factor_x_);
      const uint64_t count = block_width * rows_in_block_;
      const uint64_t *sum = sums_.data() + size_t(column) * 4;
      const uint64_t colour_count = count * 255;
      const uint32_t r = uint32_t((sum[0] + colour_count / 2) / colour_count);
      const uint32_t g = uint32_t((sum[1] + colour_count / 2) / colour_count);
      const uint32_t b = uint32_t((sum[2] + colour_count / 2) / colour_count);
      const uint32_t a = uint32_t((sum[3] + count / 2) / count);
      // In premultiplied pixels no colour may exceed alpha, so each is held to it after rounding.
      out[column] = a << 24 | std::min(r, a) << 16 | std::min(g, a) << 8 | std::min(b, a);
    }
    // Starts the next block from zero; leftover sums would run into the next output row.
    std::fill(sums_.begin(), sums_.end(), 0);
    rows_in_block_ = 0;
    ++row_;
  }

  uint32_t source_width_, source_height_, factor_x_, factor_y_, width_;
  uint8_t *destination_;
  size_t stride_;
  std::vector<uint64_t> sums_;
  uint32_t rows_in_block_ = 0, source_row_ = 0, row_ = 0;
};

// The whole factor that keeps `size` at least `want` (1 when it is not
// larger, or nothing is wanted).
uint32_t reduction_factor(uint32_t size, uint32_t want) {
  // Division rounds down so that the result does not fall below the wish: 1000 wanted at 300 gives
  // factor 3 and 334 pixels, while factor 4 would give only 250. The test for 0 also keeps the
  // division from failing.
  return want == 0 || size <= want ? 1 : size / want;
}

// The two directions are reduced separately, so the shape of the picture can change a little. The
// rounding up here must match that of Box_Reducer, because callers size the destination from these
// numbers.
void plan_factors(ZQP_Reduced_Plan *plan, uint32_t decoded_width, uint32_t decoded_height, uint32_t want_width,
                  uint32_t want_height) {
  plan->factor_x = reduction_factor(decoded_width, want_width);
  plan->factor_y = reduction_factor(decoded_height, want_height);
  plan->width = (decoded_width + plan->factor_x - 1) / plan->factor_x;
  plan->height = (decoded_height + plan->factor_y - 1) / plan->factor_y;
}

// Works in two modes, told apart by `destination`. When it is null only the header is read and
// `plan` is filled in from its wanted size; otherwise `plan` is input and the rows are decoded
// into the destination. A failure during decoding can leave some rows already written.
bool png_plan_or_read(const uint8_t *bytes, size_t length, ZQP_Reduced_Plan *plan, uint8_t *destination,
                      size_t stride, std::string *error) {
  if (length < 8 || png_sig_cmp(bytes, 0, 8) != 0) return fail(error, "not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_jump, png_silent_warning);
  if (!png) return fail(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  Png_Reader reader{bytes, length, 0};
  // Everything a failed read jumps past is made before the jump point.
  std::vector<uint8_t> row, whole;
  std::vector<png_bytep> rows;
  std::optional<Box_Reducer> reducer;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return fail(error, "unreadable PNG data");
  }
  png_start_reading(png, info, &reader);
  const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  if (!destination) {
    png_destroy_read_struct(&png, &info, nullptr);
    // Planning holds the picture to the pixel limit only, not to the decode budget, since the full
    // picture need not be in memory. The memory a read will need is reported in working_bytes
    // instead.
    if (!(width > 0 && height > 0 && uint64_t(width) * height <= g_pixel_limit.load()))
      return fail(error, "PNG picture too large");
    plan->source_width = width;
    plan->source_height = height;
    plan->jpeg_eighths = 8;
    plan_factors(plan, width, height, plan->want_width, plan->want_height);
    // A row of the picture and one of sums; an interlaced picture is only
    // whole after its last pass, so it is read whole first.
    plan->working_bytes = uint64_t(width) * 4 + uint64_t(plan->width) * 32 + (interlaced ? uint64_t(width) * height * 4 : 0);
    return true;
  }
  // The destination was sized for the planned picture. Bytes of another picture could write past
  // it, so any difference in size ends the read.
  if (width != plan->source_width || height != plan->source_height) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(error, "PNG picture changed");
  }
  const int color_type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(error, "unexpected PNG layout");
  }
  reducer.emplace(width, height, plan->factor_x, plan->factor_y, destination, stride);
  if (interlaced) {
    whole.assign(size_t(width) * height * 4, 0);
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = whole.data() + size_t(y) * width * 4;
    // Runs all the passes over the whole picture before the first row is averaged, because early
    // passes leave most pixels unset.
    png_read_image(png, rows.data());
    for (uint32_t y = 0; y < height; ++y) reducer->add_row(rows[y]);
  } else {
    (void)passes;
    row.resize(size_t(width) * 4);
    for (uint32_t y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      reducer->add_row(row.data());
    }
  }
  // Reads on to the end of the file, so an error after the pixel data still makes the read fail,
  // although the destination is filled by then.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Has the same two modes as the PNG function, but reduces in two stages: the decoder scales by
// eighths, then Box_Reducer averages by whole factors. The checks on pixel limit and scan count
// run in both modes.
bool jpeg_plan_or_read(const uint8_t *bytes, size_t length, ZQP_Reduced_Plan *plan, uint8_t *destination,
                       size_t stride, std::string *error) {
  if (length < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return fail(error, "not a JPEG file");
  const ZQP_Images_Jpeg *api = images_jpeg(error);
  if (!api) return false;
  jpeg_decompress_struct info;
  Jpeg_Error err;
  info.err = jpeg_quiet_errors(api, &err);
  std::vector<uint8_t> row;
  std::optional<Box_Reducer> reducer;
  if (setjmp(err.jump)) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "unreadable JPEG data");
  }
  jpeg_start_reading(api, &info, bytes, length);
  const uint32_t width = info.image_width, height = info.image_height;
  if (!(width > 0 && height > 0 && uint64_t(width) * height <= g_pixel_limit.load())) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture too large");
  }
  const bool progressive = api->jpeg_has_multiple_scans(&info);
  const uint32_t scan_limit = g_scan_limit.load();
  if (progressive && jpeg_scan_count(bytes, length, scan_limit) > scan_limit) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture has too many scans");
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!destination) {
    // The decoder scales by eighths as it reads (cheaply: it leaves out the
    // finer frequencies); the fewest eighths that keep the wanted size.
    plan->source_width = width;
    plan->source_height = height;
    plan->jpeg_eighths = 8;
    for (uint32_t eighths = 1; eighths <= 8; ++eighths) {
      info.scale_num = eighths;
      info.scale_denom = 8;
      api->jpeg_calc_output_dimensions(&info);
      // A wish of 0 means full size in that direction, and a wish beyond the source is cut to it,
      // since the picture is not enlarged. Both sides must be large enough, so the more demanding
      // one decides.
      const uint32_t want_width = plan->want_width ? std::min(plan->want_width, width) : width;
      const uint32_t want_height = plan->want_height ? std::min(plan->want_height, height) : height;
      if (info.output_width >= want_width && info.output_height >= want_height) {
        plan->jpeg_eighths = eighths;
        break;
      }
    }
    info.scale_num = plan->jpeg_eighths;
    info.scale_denom = 8;
    api->jpeg_calc_output_dimensions(&info);
    plan->decoded_width = info.output_width;
    plan->decoded_height = info.output_height;
    // For 4000 x 3000 wanted at 100 x 100, one eighth decodes to 500 x 375, and the factors 5 and
    // 3 bring that to 100 x 125.
    plan_factors(plan, info.output_width, info.output_height, plan->want_width, plan->want_height);
    // Rows of samples for a band of blocks, and for a picture of several
    // scans the coefficients of the whole picture (two bytes a sample).
    const uint64_t components = uint64_t(std::max(1, info.num_components));
    // For that picture with three components this gives 384,000 + 2,000 + 3,200 bytes. Several
    // scans add 4000 * 3000 * 3 * 2 = 72,000,000, because the coefficients are kept at full size
    // however small the output is.
    plan->working_bytes = uint64_t(width) * components * 32 + uint64_t(info.output_width) * 4 +
                          uint64_t(plan->width) * 32 +
                          (progressive ? uint64_t(width) * height * components * 2 : 0);
    api->jpeg_destroy_decompress(&info);
    return true;
  }
  if (width != plan->source_width || height != plan->source_height) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture changed");
  }
  // The scale must be the planned one and set before decoding starts, when libjpeg fixes the
  // output size.
  info.scale_num = plan->jpeg_eighths;
  info.scale_denom = 8;
  api->jpeg_start_decompress(&info);
  // Box_Reducer works out its row and column counts from the decoded size, so that size has to be
  // the one the destination was planned for.
  if (info.output_width != plan->decoded_width || info.output_height != plan->decoded_height) {
    api->jpeg_destroy_decompress(&info);
    return fail(error, "JPEG picture changed");
  }
  reducer.emplace(info.output_width, info.output_height, plan->factor_x, plan->factor_y, destination, stride);
  const bool inverted = cmyk && info.saw_Adobe_marker;
  row.resize(size_t(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    api->jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) {
      for (uint32_t x = 0; x < info.output_width; ++x) {
        uint8_t *p = row.data() + size_t(x) * 4;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        p[0] = uint8_t((255 - c) * (255 - k) / 255);
        p[1] = uint8_t((255 - m) * (255 - k) / 255);
        p[2] = uint8_t((255 - y) * (255 - k) / 255);
        p[3] = 255;
      }
    }
    // The row is RGBA by now in either case, with alpha 255, so the averaged pixels are opaque.
    reducer->add_row(row.data());
  }
  api->jpeg_finish_decompress(&info);
  api->jpeg_destroy_decompress(&info);
  return true;
}

bool reduced_dispatch(const uint8_t *bytes, size_t length, ZQP_Image_Format format, ZQP_Reduced_Plan *plan,
                      uint8_t *destination, size_t stride, std::string *error) {
  if (!bytes) return fail(error, "no bytes");
  switch (format) {
    case ZQP_IMAGE_PNG: return png_plan_or_read(bytes, length, plan, destination, stride, error);
    case ZQP_IMAGE_JPEG: return jpeg_plan_or_read(bytes, length, plan, destination, stride, error);
    default: return fail(error, "reduced reading takes PNG and JPEG pictures");
  }
}

// Size-only calls may pass a null `out`, and full reads null `width` and `height`: each codec uses
// only what its mode needs.
bool read_dispatch(const uint8_t *bytes, size_t length, ZQP_Image_Format format, ZQP_Bitmap *out,
                   std::string *error, bool size_only, uint32_t *width, uint32_t *height) {
  if (!bytes) return fail(error, "no bytes");
  switch (format) {
    case ZQP_IMAGE_PNG: return png_read(bytes, length, out, error, size_only, width, height);
    case ZQP_IMAGE_JPEG: return jpeg_read(bytes, length, out, error, size_only, width, height);
    case ZQP_IMAGE_TIFF: return tiff_read_image(bytes, length, out, error, size_only, width, height);
    case ZQP_IMAGE_GIF: return gif_read(bytes, length, out, error, size_only, width, height);
  }
  return fail(error, "unknown image format");
}

}  // namespace

// A point is 1/72 inch, so 1200 pixels at 300 an inch are 288 points wide. With an unknown
// resolution one pixel counts as one point.
double ZQP_Bitmap::point_width() const { return x_resolution > 0 ? width * 72.0 / x_resolution : width; }
double ZQP_Bitmap::point_height() const { return y_resolution > 0 ? height * 72.0 / y_resolution : height; }

// Returns the limit that was in force, in one atomic step, so a caller can put it back later.
// Passing 0 restores the default; the byte budget and the scan limit work the same way.
uint64_t ZQP_set_image_pixel_limit(uint64_t pixels) {
  return g_pixel_limit.exchange(pixels ? pixels : k_default_pixel_limit);
}
uint64_t ZQP_image_pixel_limit() { return g_pixel_limit.load(); }
uint64_t ZQP_set_image_decode_byte_budget(uint64_t bytes) {
  return g_decode_budget.exchange(bytes ? bytes : k_default_decode_budget);
}
uint64_t ZQP_image_decode_byte_budget() { return g_decode_budget.load(); }
uint32_t ZQP_set_jpeg_scan_limit(uint32_t scans) { return g_scan_limit.exchange(scans ? scans : k_default_scan_limit); }
uint32_t ZQP_jpeg_scan_limit() { return g_scan_limit.load(); }

bool ZQP_image_read(const uint8_t *bytes, size_t length, ZQP_Image_Format format, ZQP_Bitmap *out,
                    std::string *error) {
  // Decodes into a local bitmap and moves it out only on success, so a failure halfway through
  // leaves the caller's bitmap as it was.
  ZQP_Bitmap bitmap;
  if (!read_dispatch(bytes, length, format, &bitmap, error, false, nullptr, nullptr)) return false;
  *out = std::move(bitmap);
  return true;
}

// Reads just the header and does not apply the pixel limit or the budget, so it can succeed for a
// picture that ZQP_image_read refuses. The two results are written only on success.
bool ZQP_image_read_size(const uint8_t *bytes, size_t length, ZQP_Image_Format format, uint32_t *width,
                         uint32_t *height) {
  uint32_t w = 0, h = 0;
  if (!read_dispatch(bytes, length, format, nullptr, nullptr, true, &w, &h)) return false;
  *width = w;
  *height = h;
  return true;
}

bool ZQP_image_plan_reduced(const uint8_t *bytes, size_t length, ZQP_Image_Format format, uint32_t want_width,
                            uint32_t want_height, ZQP_Reduced_Plan *plan, std::string *error) {
  // Built in a local plan, so the caller's plan changes only on success. The format is kept in it,
  // which is how ZQP_image_read_reduced knows the codec.
  ZQP_Reduced_Plan made;
  made.want_width = want_width;
  made.want_height = want_height;
  if (!reduced_dispatch(bytes, length, format, &made, nullptr, 0, error)) return false;
  // PNG has no scaled decoding, so its decoded size is the source size; the JPEG planner fills in
  // these fields itself.
  if (format == ZQP_IMAGE_PNG) {
    made.decoded_width = made.source_width;
    made.decoded_height = made.source_height;
  }
  made.format = format;
  *plan = made;
  return true;
}

bool ZQP_image_read_reduced(const uint8_t *bytes, size_t length, const ZQP_Reduced_Plan &plan, uint8_t *destination,
                            size_t stride, std::string *error) {
  // A null destination would switch the codecs to planning, so it is refused here. The caller must
  // provide plan.height rows of `stride` bytes, aligned for 32-bit words, as pixels are stored a
  // word at a time.
  if (!destination || stride < size_t(plan.width) * 4) return fail(error, "no room for the pixels");
  ZQP_Reduced_Plan copy = plan;
  return reduced_dispatch(bytes, length, plan.format, &copy, destination, stride, error);
}

bool ZQP_image_read_any(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error,
                        ZQP_Image_Format *format) {
  ZQP_Image_Format guess;
  if (!bytes || length < 4) return fail(error, "not an image file");
  // Tells the format from the first bytes alone. Comparing 4 bytes of "II*" takes in the string's
  // closing zero, which is the fourth byte of a little-endian TIFF; the forms with "+" are
  // BigTIFF.
  if (length >= 8 && bytes[0] == 0x89 && memcmp(bytes + 1, "PNG", 3) == 0) guess = ZQP_IMAGE_PNG;
  else if (bytes[0] == 0xFF && bytes[1] == 0xD8) guess = ZQP_IMAGE_JPEG;
  else if (memcmp(bytes, "GIF8", 4) == 0) guess = ZQP_IMAGE_GIF;
  else if (memcmp(bytes, "II*", 4) == 0 || memcmp(bytes, "MM\0*", 4) == 0 || memcmp(bytes, "II+", 4) == 0 ||
           memcmp(bytes, "MM\0+", 4) == 0)
    guess = ZQP_IMAGE_TIFF;
  else
    return fail(error, "not an image file");
  // Set before decoding, so the caller learns the recognised format even when the read then fails.
  if (format) *format = guess;
  return ZQP_image_read(bytes, length, guess, out, error);
}

bool ZQP_image_write(const ZQP_Bitmap &bitmap, ZQP_Image_Format format, const ZQP_Image_Write_Options &options,
                     std::vector<uint8_t> *out, std::string *error) {
  // The encoders take rows straight from the pixel vector without checking it again, so a vector
  // shorter than width * height * 4 has to be stopped here.
  if (bitmap.width == 0 || bitmap.height == 0 || bitmap.pixels.size() < size_t(bitmap.width) * bitmap.height * 4)
    return fail(error, "bitmap without pixels");
  switch (format) {
    case ZQP_IMAGE_PNG: return png_write(bitmap, options.png_compression_level, options.png_up_filter, out, error);
    case ZQP_IMAGE_JPEG: return jpeg_write(bitmap, options, out, error);
    case ZQP_IMAGE_TIFF: return tiff_write_image(bitmap, out, error);
    case ZQP_IMAGE_GIF: return gif_write(bitmap, out, error);
  }
  return fail(error, "unknown image format");
}

// Every started group of three bytes takes four characters: 5 bytes give (5 + 2) / 3 * 4 = 8, and
// none give 0. There is no room in it for a closing zero.
size_t ZQP_base64_length(size_t length) { return (length + 2) / 3 * 4; }

// Writes exactly ZQP_base64_length(length) characters, adds no closing zero, and returns the place
// after the last one, so output can be continued from there.
char *ZQP_base64_encode(const uint8_t *bytes, size_t length, char *out) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes make 24 bits, cut into four groups of six from the top. The bytes 77, 97, 110
    // give 19, 22, 5 and 46, which is "TWFu".
    const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    *out++ = alphabet[v >> 18];
    *out++ = alphabet[v >> 12 & 63];
    *out++ = alphabet[v >> 6 & 63];
    *out++ = alphabet[v & 63];
  }
  // One or two bytes are left, and the missing ones count as zero bits. A single 77 gives 19 and
  // 16, so "TQ" and two "=" signs; with two bytes left there is only one "=".
  if (i < length) {
    const bool two = i + 1 < length;
    const uint32_t v = uint32_t(bytes[i]) << 16 | (two ? uint32_t(bytes[i + 1]) << 8 : 0);
    *out++ = alphabet[v >> 18];
    *out++ = alphabet[v >> 12 & 63];
    *out++ = two ? alphabet[v >> 6 & 63] : '=';
    *out++ = '=';
  }
  return out;
}

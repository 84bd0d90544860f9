// Image files of the platform layer: PNG, JPEG, TIFF and GIF read into and
// written from one plain pixel buffer, on libpng, libjpeg-turbo, libtiff and
// giflib. Every reader works on bytes in memory, checks the picture's size
// against the pixel limit before it allocates, and answers false (with a
// reason) for anything it cannot read; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ZQP_Image_Format : uint32_t {
  ZQP_IMAGE_PNG = 1,
  ZQP_IMAGE_JPEG = 2,
  ZQP_IMAGE_TIFF = 3,
  ZQP_IMAGE_GIF = 4,
};

enum ZQP_Pixel_Layout : uint32_t {
  // Red, green, blue, alpha bytes; colours not multiplied by alpha.
  ZQP_PIXELS_RGBA = 0,
  // Cyan, magenta, yellow, black bytes; no alpha.
  ZQP_PIXELS_CMYK = 1,
};

// Pixels in rows from the top, 4 bytes per pixel, rows of 4 * width bytes.
struct ZQP_Bitmap {
  uint32_t width = 0;
  uint32_t height = 0;
  ZQP_Pixel_Layout layout = ZQP_PIXELS_RGBA;
  // Dots per inch across and down; 0 when the file records none.
  double x_resolution = 0;
  double y_resolution = 0;
  std::vector<uint8_t> pixels;

  size_t bytes_per_row() const { return size_t(width) * 4; }
  // The size in points at the recorded resolution (72 dpi when none).
  double point_width() const;
  double point_height() const;
};

struct ZQP_Image_Write_Options {
  // JPEG only: 0 (smallest) to 1 (best); the quality is 100 * factor,
  // at least 1, and 0 means the library's default quality (75).
  float compression_factor = 0;
  // PNG only: the zlib level, 0 (none) to 9 (smallest); out of range: 6.
  int32_t png_compression_level = 6;
  // PNG only: every row through the one "up" filter instead of the best of
  // the five tried on each row; for pages of flat colour about a third of
  // the time, some 10% larger.
  bool png_up_filter = false;
};

// The largest picture any reader accepts (width times height); default
// 1 << 26 pixels, ample for charts. 0 restores the default. Returns the
// previous limit.
uint64_t ZQP_set_image_pixel_limit(uint64_t pixels);
// The limit as it stands (reading it changes nothing).
uint64_t ZQP_image_pixel_limit();
// The bytes one decode may allocate, the finished pixels and the decoders'
// own working memory together; default 512 MiB. 0 restores the default.
// Returns the previous budget.
uint64_t ZQP_set_image_decode_byte_budget(uint64_t bytes);
uint64_t ZQP_image_decode_byte_budget();
// The most scans a progressive JPEG may have; one with more is refused
// before it is decoded. Default 100; 0 restores the default. Returns the
// previous limit.
uint32_t ZQP_set_jpeg_scan_limit(uint32_t scans);
uint32_t ZQP_jpeg_scan_limit();

bool ZQP_image_read(const uint8_t *bytes, size_t length, ZQP_Image_Format format, ZQP_Bitmap *out,
                    std::string *error = nullptr);
// Tries every format the leading bytes suggest (PNG, JPEG, GIF, TIFF).
bool ZQP_image_read_any(const uint8_t *bytes, size_t length, ZQP_Bitmap *out, std::string *error = nullptr,
                        ZQP_Image_Format *format = nullptr);
// Reads only the pixel size (cheap: no pixels are decoded where the format
// allows), whatever the pixel limit and the decode budget: a caller can say
// how large a picture is that the readers refuse.
bool ZQP_image_read_size(const uint8_t *bytes, size_t length, ZQP_Image_Format format, uint32_t *width,
                         uint32_t *height);

// Reading a PNG or JPEG picture reduced toward a wanted size, so that a
// picture drawn small never has its whole pixels in memory: the rows are
// averaged in blocks of whole factors as they are decoded (a JPEG is first
// scaled by eighths in its decoder), leaving a picture at least as large
// as wanted in each direction (or the picture's own size where it is
// smaller). A plan, read from the header alone, tells the size given and
// the decoder's working memory beside it, so that a caller can take both
// from its budgets before anything is decoded.
struct ZQP_Reduced_Plan {
  ZQP_Image_Format format = ZQP_IMAGE_PNG;
  uint32_t want_width = 0, want_height = 0;      // 0: the picture's own
  uint32_t source_width = 0, source_height = 0;  // the picture's own size
  uint32_t width = 0, height = 0;                // the size read
  // The bytes the decoder works in besides the pixels given: rows, and a
  // whole picture where the file's layout needs it (an interlaced PNG, a
  // progressive JPEG's coefficients).
  uint64_t working_bytes = 0;
  // How: the JPEG decoder's scale in eighths, its size, then the blocks.
  uint32_t jpeg_eighths = 8;
  uint32_t decoded_width = 0, decoded_height = 0;
  uint32_t factor_x = 1, factor_y = 1;
};
// The plan for reading the picture toward want_width x want_height (0 for
// its own size); false (with a reason) for bytes that are no picture of
// the format or a picture past the pixel limit.
bool ZQP_image_plan_reduced(const uint8_t *bytes, size_t length, ZQP_Image_Format format, uint32_t want_width,
                            uint32_t want_height, ZQP_Reduced_Plan *plan, std::string *error = nullptr);
// Reads the picture as planned into `destination`: plan.height rows of
// `stride` bytes, each of plan.width premultiplied native-endian 32-bit
// ARGB words (a cairo ARGB32 surface's layout). False for data that does
// not decode.
bool ZQP_image_read_reduced(const uint8_t *bytes, size_t length, const ZQP_Reduced_Plan &plan, uint8_t *destination,
                            size_t stride, std::string *error = nullptr);

// Writes the bitmap; the file records its resolution. TIFF is written with
// LZW compression; CMYK bitmaps can be written as TIFF and JPEG only; GIF
// keeps up to 256 colours (more are reduced to a colour cube) and treats
// alpha below 128 as transparent.
bool ZQP_image_write(const ZQP_Bitmap &bitmap, ZQP_Image_Format format, const ZQP_Image_Write_Options &options,
                     std::vector<uint8_t> *out, std::string *error = nullptr);

// Standard base64 text (RFC 4648 alphabet, "=" padding, no line breaks):
// the length of the text for `length` bytes, and the writer, which answers
// the end of what it wrote (room for ZQP_base64_length is the caller's).
size_t ZQP_base64_length(size_t length);
char *ZQP_base64_encode(const uint8_t *bytes, size_t length, char *out);

#include "net/client/qc_image.h"

#include "foundation/collections/kof_bytes.h"

#include <string.h>

ZQ_DEFINE_CLASS(QC_Image, ZQ_Root, {}, {})

QC_Image *QC_Image::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

QC_Image *QC_Image::QC_init_with_bytes_length_format_width_height(const uint8_t *bytes, uint32_t length,
                                                                  uint32_t kind, double pixels_wide,
                                                                  double pixels_high) {
  KOF_init();
  data = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes, length);
  format = kind;
  width = pixels_wide;
  height = pixels_high;
  return this;
}

QC_Image::~QC_Image() {
  if (data) data->KOF_release();
}

namespace {

uint32_t big32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// TIFF integers in the file's order.
struct Tiff_Reader {
  const uint8_t *bytes;
  uint32_t length;
  bool little;
  bool has(uint64_t offset, uint64_t count) const { return offset + count <= length; }
  uint32_t u16(uint32_t at) const {
    return little ? uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 : uint32_t(bytes[at]) << 8 | bytes[at + 1];
  }
  uint32_t u32(uint32_t at) const {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  }
};

bool tiff_size(const uint8_t *bytes, uint32_t length, uint32_t *width, uint32_t *height) {
  if (length < 8) return false;
  bool little = bytes[0] == 'I' && bytes[1] == 'I';
  if (!little && !(bytes[0] == 'M' && bytes[1] == 'M')) return false;
  Tiff_Reader r{bytes, length, little};
  if (r.u16(2) != 42) return false;
  uint32_t directory = r.u32(4);
  if (!r.has(directory, 2)) return false;
  uint32_t count = r.u16(directory);
  if (!r.has(uint64_t(directory) + 2, uint64_t(count) * 12)) return false;
  *width = *height = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = directory + 2 + i * 12;
    uint32_t tag = r.u16(entry), type = r.u16(entry + 2);
    uint32_t value = type == 3 ? r.u16(entry + 8) : r.u32(entry + 8);
    if (tag == 256) *width = value;
    if (tag == 257) *height = value;
  }
  return *width && *height;
}

}  // namespace

QC_Image *QC_decode_image(const uint8_t *bytes, uint32_t length) {
  if (!bytes) return nullptr;
  static const uint8_t k_png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint32_t w = 0, h = 0, format = QC_IMAGE_UNKNOWN;
  if (length >= 24 && memcmp(bytes, k_png, 8) == 0 && memcmp(bytes + 12, "IHDR", 4) == 0) {
    w = big32(bytes + 16);
    h = big32(bytes + 20);
    format = QC_IMAGE_PNG;
  } else if (tiff_size(bytes, length, &w, &h)) {
    format = QC_IMAGE_TIFF;
  }
  if (format == QC_IMAGE_UNKNOWN || w == 0 || h == 0 || w > 1000000 || h > 1000000) return nullptr;
  return (new QC_Image)->QC_init_with_bytes_length_format_width_height(bytes, length, format, w, h);
}

// The image a chart-code client received: its encoded bytes, its size in
// pixels and its decoded pixels. Decoding goes through QC_decode_image, the
// one place that turns reply bytes into an image (the platform's image
// readers).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;

enum QC_Image_Format : uint32_t {
  QC_IMAGE_UNKNOWN = 0,
  QC_IMAGE_PNG = 1,
  QC_IMAGE_TIFF = 2,
  QC_IMAGE_JPEG = 3,
  QC_IMAGE_GIF = 4,
};

class QC_Image : public ZQ_Root {
  ZQ_DECLARE_CLASS(QC_Image)

  double width = 0;
  double height = 0;
  uint32_t format = QC_IMAGE_UNKNOWN;
  KOF_Bytes *data = nullptr;  // owned: the encoded bytes
  KOF_Bytes *pixels = nullptr;  // owned: RGBA rows from the top, when decoded

  QC_Image *KOF_init() override;
  // Adopts the reply bytes (copied) with their size and format.
  QC_Image *QC_init_with_bytes_length_format_width_height(const uint8_t *bytes, uint32_t length, uint32_t kind,
                                                          double pixels_wide, double pixels_high);
  double get_QC_width() { return width; }
  double get_QC_height() { return height; }
  uint32_t get_QC_format() { return format; }
  KOF_Bytes *get_QC_data() { return data; }
  KOF_Bytes *get_QC_pixels() { return pixels; }

 protected:
  ~QC_Image() override;
};

// A new image (count 1) of the bytes when the platform's readers decode
// them (PNG, JPEG, TIFF, GIF); else nil.
QC_Image *QC_decode_image(const uint8_t *bytes, uint32_t length);

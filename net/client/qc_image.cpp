/*
 * Turns encoded image bytes into a QC_Image by decoding them first and building the object only
 * once that has succeeded, so a failure has nothing to release. The image then holds the encoded
 * bytes and the decoded pixels as two separate KOF_Bytes.
 */
#include "net/client/qc_image.h"

#include "foundation/collections/kof_bytes.h"
#include "platform/images/zqp_images.h"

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
  // Either may be nil: KOF_init alone sets neither, and the longer init leaves pixels unset.
  if (data) data->KOF_release();
  if (pixels) pixels->KOF_release();
}

QC_Image *QC_decode_image(const uint8_t *bytes, uint32_t length) {
  if (!bytes || length == 0) return nullptr;
  ZQP_Bitmap bitmap;
  ZQP_Image_Format kind = ZQP_IMAGE_PNG;
  if (!ZQP_image_read_any(bytes, length, &bitmap, nullptr, &kind)) return nullptr;
  if (bitmap.width == 0 || bitmap.height == 0) return nullptr;
  // GIF is what remains after the other three, so a further reader format would be labelled GIF
  // until it gets its own case here.
  uint32_t format = kind == ZQP_IMAGE_PNG    ? QC_IMAGE_PNG
                    : kind == ZQP_IMAGE_TIFF ? QC_IMAGE_TIFF
                    : kind == ZQP_IMAGE_JPEG ? QC_IMAGE_JPEG
                                             : QC_IMAGE_GIF;
  QC_Image *image = (new QC_Image)->QC_init_with_bytes_length_format_width_height(bytes, length, format,
                                                                                 bitmap.width, bitmap.height);
  // The bitmap is a local that ends with this call, so its pixels go into an object the image
  // owns.
  image->pixels = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bitmap.pixels.data(),
                                                                       uint32_t(bitmap.pixels.size()));
  return image;
}

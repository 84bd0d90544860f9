#include "toolkit/model/image/kot_bitmap_image.h"

#include <cmath>

#include "platform/graphics/zqp_graphics.h"

ZQ_DEFINE_CLASS(KOT_Bitmap_Image, KOI_Image, {}, {})

KOT_Bitmap_Image *KOT_Bitmap_Image::KOT_init_with_picture_density(ZQP_Image *picture, double density) {
  KOI_init_with_cg_image_scale(picture, density);
  if (!(density > 0) || !std::isfinite(density)) density = 1;
  KOI_length = {ZQP_image_pixel_width(picture) / density, ZQP_image_pixel_height(picture) / density};
  return this;
}

uint32_t KOT_Bitmap_Image::get_KOT_pixel_width() { return KOI_data ? ZQP_image_pixel_width(KOI_data) : 0; }
uint32_t KOT_Bitmap_Image::get_KOT_pixel_height() { return KOI_data ? ZQP_image_pixel_height(KOI_data) : 0; }

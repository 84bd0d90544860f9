// A rendered bitmap as an image object: the kit's image facade over a
// platform image (a 32-bit pixel surface), answering its pixel size to the
// bounds part that keeps it as a graphic's cached image. Its size in
// points is the pixel size divided by the pixel density it was made for.
#pragma once

#include "toolkit/kit/koi_image.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

class KOT_Bitmap_Image : public KOI_Image, public KOT_Pixel_Image {
  ZQ_DECLARE_CLASS(KOT_Bitmap_Image)

  // Retains the picture; the size in points is its pixel size divided by
  // the density (1 for a density that is not positive).
  virtual KOT_Bitmap_Image *KOT_init_with_picture_density(ZQP_Image *picture, double density);
  uint32_t get_KOT_pixel_width() override;
  uint32_t get_KOT_pixel_height() override;
};

// Fuzzes image loading from bytes: type detection, the SVG size reader, the
// image facade's loading under every type hint, and every file decoder.
// Whatever the bytes, loading gives an image of a known type or type 0.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/collections/kof_bytes.h"
#include "platform/images/zqp_images.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 18) return 0;
  static bool limited = (ZQP_set_image_pixel_limit(1 << 20), true);
  (void)limited;
  std::vector<uint8_t> exact(data, data + size);  // ASan sees reads past the end
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(size));
  if (size) memcpy(bytes->elements, exact.data(), size);
  int32_t type = KOT_image_type_for_bytes(bytes);
  if (type < 0 || type > 6) std::abort();
  double width = 0, height = 0;
  KOT_svg_declared_size(exact.data(), uint32_t(size), &width, &height);
  for (int32_t hint : {0, 2, 3, 5, 6}) {
    KOI_Image *image = (new KOI_Image)->KOI_init_with_bytes_type(bytes, hint);
    int32_t loaded = image->get_KOI_data_type();
    if (loaded != 0 && loaded != 2 && loaded != 3 && loaded != 5 && loaded != 6) std::abort();
    // A picture it takes is one it can draw (small ones keep their pixels
    // whole, large ones are drawn from copies at their drawn size).
    if (loaded == 2 || loaded == 3) {
      ZQP_Image *picture = image->KOI_retained_picture_width_height(32, 32);
      if (!picture) std::abort();
      ZQP_image_release(picture);
    }
    image->KOF_release();
  }
  bytes->KOF_release();
  for (ZQP_Image_Format format : {ZQP_IMAGE_PNG, ZQP_IMAGE_JPEG, ZQP_IMAGE_TIFF, ZQP_IMAGE_GIF}) {
    ZQP_Bitmap bitmap;
    if (ZQP_image_read(exact.data(), size, format, &bitmap) &&
        bitmap.pixels.size() != size_t(bitmap.width) * bitmap.height * 4)
      std::abort();
    uint32_t w, h;
    ZQP_image_read_size(exact.data(), size, format, &w, &h);
  }
  return 0;
}

// Fuzzes SVG rasterising (librsvg underneath) with arbitrary document
// bytes at a small resolution: refused or drawn, never a crash.
#include "platform/svg/zqp_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint64_t previous = ZQP_set_image_pixel_limit(1 << 16);
  ZQP_Bitmap bitmap;
  ZQP_svg_rasterize(data, size, 9, &bitmap);
  ZQP_set_image_pixel_limit(previous);
  return 0;
}

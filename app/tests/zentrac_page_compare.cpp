// Compares two PNG files as the page tests do: prints the number of pixels
// whose channels differ by more than 64 where either image is painted, and
// exits 0 only when the sizes agree and fewer than 1 in 100 pixels differ.
// The first file may be a whole HTTP reply: its body is compared.
//   Zentrac_page_compare got.png reference.png
// With --dark, counts the dark painted pixels (alpha above 128, mean of
// red, green and blue below 128) inside a box of the image (pixel rows from
// the top) and exits 0 only when there are at least `minimum`: text drawn
// where a page's message belongs.
//   Zentrac_page_compare --dark got.png x0 y0 x1 y1 minimum
#include "platform/images/zqp_images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool page_compare_read(const char *path, ZQP_Bitmap *bitmap) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.rfind("HTTP/", 0) == 0) {
    size_t end = bytes.find("\r\n\r\n");
    const size_t skip = end == std::string::npos ? 2 : 4;
    if (end == std::string::npos) end = bytes.find("\n\n");
    bytes = end == std::string::npos ? std::string() : bytes.substr(end + skip);
  }
  return !bytes.empty() &&
         ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, bitmap);
}

}  // namespace

int page_compare_dark(int argc, char **argv) {
  if (argc != 8) {
    fprintf(stderr, "usage: %s --dark got.png x0 y0 x1 y1 minimum\n", argv[0]);
    return 2;
  }
  ZQP_Bitmap got;
  if (!page_compare_read(argv[2], &got)) {
    fprintf(stderr, "not a PNG image: %s\n", argv[2]);
    return 1;
  }
  const uint32_t x0 = uint32_t(atoi(argv[3])), y0 = uint32_t(atoi(argv[4]));
  const uint32_t x1 = std::min(uint32_t(atoi(argv[5])), got.width), y1 = std::min(uint32_t(atoi(argv[6])), got.height);
  const uint32_t minimum = uint32_t(atoi(argv[7]));
  uint32_t dark = 0;
  for (uint32_t y = y0; y < y1; ++y)
    for (uint32_t x = x0; x < x1; ++x) {
      const uint8_t *p = &got.pixels[(size_t(y) * got.width + x) * 4];
      if (p[3] > 128 && (int(p[0]) + p[1] + p[2]) / 3 < 128) ++dark;
    }
  printf("%ux%u, %u dark pixels in (%u, %u)-(%u, %u) (at least %u wanted)\n", got.width, got.height, dark, x0, y0,
         x1, y1, minimum);
  return dark >= minimum ? 0 : 1;
}

int main(int argc, char **argv) {
  if (argc > 1 && std::string(argv[1]) == "--dark") return page_compare_dark(argc, argv);
  if (argc != 3) {
    fprintf(stderr, "usage: %s got.png reference.png\n", argc > 0 ? argv[0] : "Zentrac_page_compare");
    return 2;
  }
  ZQP_Bitmap got, reference;
  if (!page_compare_read(argv[1], &got) || !page_compare_read(argv[2], &reference)) {
    fprintf(stderr, "not a PNG image: %s\n", got.pixels.empty() ? argv[1] : argv[2]);
    return 1;
  }
  if (got.width != reference.width || got.height != reference.height) {
    fprintf(stderr, "size %ux%u, the reference is %ux%u\n", got.width, got.height, reference.width, reference.height);
    return 1;
  }
  uint32_t bad = 0;
  for (size_t i = 0; i + 3 < got.pixels.size() && i + 3 < reference.pixels.size(); i += 4) {
    if (got.pixels[i + 3] <= 128 && reference.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(got.pixels[i + k]) - int(reference.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  const uint64_t allowed = uint64_t(reference.width) * reference.height / 100;
  printf("%ux%u, %u pixels differ (fewer than %llu allowed)\n", got.width, got.height, bad,
         static_cast<unsigned long long>(allowed));
  return bad < allowed ? 0 : 1;
}

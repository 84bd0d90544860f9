// Compares two PNG files as the page tests do: prints the number of pixels
// whose channels differ by more than 64 where either image is painted, and
// exits 0 only when the sizes agree and fewer than 1 in 100 pixels differ.
// The first file may be a whole HTTP reply: its body is compared.
//   Zentrac_page_compare got.png reference.png
#include "platform/images/zqp_images.h"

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

int main(int argc, char **argv) {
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

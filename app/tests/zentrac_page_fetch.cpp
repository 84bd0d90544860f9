// Fetches a page over HTTP with libcurl and checks it as a browser would
// get it: status 200, "Content-Type: image/png", a PNG of the size asked
// for, matching the reference image within a small per-pixel tolerance
// (fewer than 1 in 200 pixels with a channel more than 48 apart, unless
// the call names a smaller count of pixels allowed to differ by more than
// a smaller channel slack: a check that must tell faint lines apart).
//   Zentrac_page_fetch url width height reference.png [saved.png [allowed slack]]
#include "platform/images/zqp_images.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

size_t page_fetch_body(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

bool page_fetch_png(const std::string &bytes, ZQP_Bitmap *bitmap) {
  return !bytes.empty() &&
         ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, bitmap);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5 && argc != 6 && argc != 8) {
    fprintf(stderr, "usage: %s url width height reference.png [saved.png [allowed slack]]\n",
            argc > 0 ? argv[0] : "Zentrac_page_fetch");
    return 2;
  }
  const uint32_t width = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const uint32_t height = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL *curl = curl_easy_init();
  if (!curl) return 1;
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, argv[1]);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, page_fetch_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  char *type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  const std::string content_type = type ? type : "";
  curl_easy_cleanup(curl);
  curl_global_cleanup();
  if (result != CURLE_OK) {
    fprintf(stderr, "fetch failed: %s\n", curl_easy_strerror(result));
    return 1;
  }
  if (argc >= 6) std::ofstream(argv[5], std::ios::binary) << body;
  if (status != 200 || content_type != "image/png") {
    fprintf(stderr, "status %ld, content type \"%s\"\n", status, content_type.c_str());
    return 1;
  }
  std::ifstream in(argv[4], std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap got, reference;
  if (!page_fetch_png(body, &got) || !page_fetch_png(stored, &reference)) {
    fprintf(stderr, "not a PNG image: %s\n", got.pixels.empty() ? "the reply" : argv[4]);
    return 1;
  }
  if (got.width != width || got.height != height || reference.width != width || reference.height != height) {
    fprintf(stderr, "size %ux%u (reference %ux%u), asked for %ux%u\n", got.width, got.height, reference.width,
            reference.height, width, height);
    return 1;
  }
  uint64_t allowed = uint64_t(width) * height / 200;
  int slack = 48;
  if (argc == 8) {
    allowed = std::min<uint64_t>(allowed, std::strtoull(argv[6], nullptr, 10));
    slack = std::min(slack, std::atoi(argv[7]));
  }
  uint32_t bad = 0;
  for (size_t i = 0; i + 3 < got.pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(got.pixels[i + k]) - int(reference.pixels[i + k])) > slack) {
        ++bad;
        break;
      }
  printf("%ux%u, %u pixels differ by more than %d (fewer than %llu allowed)\n", got.width, got.height, bad, slack,
         static_cast<unsigned long long>(allowed));
  return bad < allowed ? 0 : 1;
}

// Fetches a page as SVG over HTTP with libcurl and checks it as a browser
// would get it: status 200, "Content-Type: image/svg+xml", a document that
// parses (rasterised by librsvg) and at least one text element placed by a
// "matrix(" transform.
//   Zentrac_svg_fetch url [saved.svg]
#include "platform/images/zqp_images.h"
#include "platform/svg/zqp_svg.h"

#include <curl/curl.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

namespace {

size_t svg_fetch_body(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: %s url [saved.svg]\n", argc > 0 ? argv[0] : "Zentrac_svg_fetch");
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL *curl = curl_easy_init();
  if (!curl) return 1;
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, argv[1]);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, svg_fetch_body);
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
  if (argc == 3) std::ofstream(argv[2], std::ios::binary) << body;
  if (status != 200 || content_type != "image/svg+xml") {
    fprintf(stderr, "status %ld, content type \"%s\"\n", status, content_type.c_str());
    return 1;
  }
  ZQP_Bitmap bitmap;
  std::string error;
  if (!ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(body.data()), body.size(), 72, &bitmap, &error)) {
    fprintf(stderr, "the SVG does not parse: %s\n", error.c_str());
    return 1;
  }
  if (!std::regex_search(body, std::regex("<text[^>]*transform=\"matrix\\("))) {
    fprintf(stderr, "no text placed by a matrix transform\n");
    return 1;
  }
  printf("SVG of %zu bytes parses, text placed by matrix transforms\n", body.size());
  return 0;
}

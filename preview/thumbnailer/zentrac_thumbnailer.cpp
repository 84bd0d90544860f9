// zentrac-thumbnailer: a book's first page as a PNG thumbnail for file
// managers (the freedesktop thumbnailer convention), and the book's index
// attributes for a desktop indexer's external filter.
//
//   zentrac-thumbnailer -s SIZE INPUT OUTPUT   the PNG's longer side is SIZE
//   zentrac-thumbnailer --attributes INPUT     "key: value" lines
//
// INPUT is a path or a file URI. Exit status: 0 done; 2 a bad command
// line; 4 the book cannot be read (not a file URL, missing, undecodable),
// with one line on standard error naming it; 1 the output cannot be
// written. The PNG is written beside OUTPUT and renamed into place, so a
// failure leaves no file.
#include "preview/plugins/exql_plugins.h"
#include "preview/quicklook/zqql_generator.h"

#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int k_thumbnailer_done = 0;
constexpr int k_thumbnailer_write_failed = 1;
constexpr int k_thumbnailer_usage = 2;
constexpr int k_thumbnailer_unreadable = 4;
constexpr long k_thumbnailer_size_limit = 4096;

int thumbnailer_usage() {
  std::fputs("usage: zentrac-thumbnailer -s SIZE INPUT OUTPUT\n       zentrac-thumbnailer --attributes INPUT\n", stderr);
  return k_thumbnailer_usage;
}

// A path becomes absolute (as the generator takes paths); a URI stays.
std::string thumbnailer_url(const std::string &input) {
  if (input.find("://") != std::string::npos || input.empty() || input[0] == '/') return input;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(input, error);
  return error ? input : absolute.string();
}

int thumbnailer_unreadable(const std::string &url) {
  std::fprintf(stderr, "zentrac-thumbnailer: cannot read the book %s\n", url.c_str());
  return k_thumbnailer_unreadable;
}

// Line feeds (and the backslash that escapes them) written as escapes.
std::string thumbnailer_escaped(const std::string &value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string thumbnailer_number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

int thumbnailer_attributes(const std::string &input) {
  const std::string url = thumbnailer_url(input);
  ZQ_Root *made = (new EXSL_Import_Extension_Helper)->KOF_init();
  auto *helper = static_cast<EXSL_Import_Extension_Helper *>(made);
  EXSL_Attributes attributes;
  EXQL_Error error;
  const bool read = helper->EXSL_update_attributes_for_file(&attributes, url, &error);
  helper->KOF_release();
  if (!read) return thumbnailer_unreadable(error.url.empty() ? url : error.url);
  std::string out = "page_width: " + thumbnailer_number(attributes.page_width) + "\n";
  out += "page_height: " + thumbnailer_number(attributes.page_height) + "\n";
  out += "page_count: " + std::to_string(attributes.page_count) + "\n";
  if (attributes.has_title) {
    out += "title: " + thumbnailer_escaped(attributes.title) + "\n";
    out += "headline: " + thumbnailer_escaped(attributes.headline) + "\n";
  }
  if (attributes.has_content_description)
    out += "content_description: " + thumbnailer_escaped(attributes.content_description) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return k_thumbnailer_done;
}

int thumbnailer_thumbnail(long size, const std::string &input, const std::string &output) {
  const std::string url = thumbnailer_url(input);
  ZQQL_URL *request_url = ZQQL_url_create(url.c_str());
  ZQQL_Request *request = ZQQL_request_create();
  GenerateThumbnailForURL(nullptr, request, request_url, nullptr, nullptr, double(size), double(size));
  ZQQL_url_release(request_url);
  cairo_surface_t *page = ZQQL_request_flushed_image(request);
  const uint32_t width = ZQQL_request_width(request), height = ZQQL_request_height(request);
  if (!page || width == 0 || height == 0) {
    ZQQL_request_release(request);
    return thumbnailer_unreadable(url);
  }
  const double scale = double(size) / double(width > height ? width : height);
  const int out_width = std::max(1, int(std::lround(width * scale)));
  const int out_height = std::max(1, int(std::lround(height * scale)));
  cairo_surface_t *thumbnail = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out_width, out_height);
  cairo_t *context = cairo_create(thumbnail);
  cairo_scale(context, double(out_width) / width, double(out_height) / height);
  cairo_set_source_surface(context, page, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
  cairo_paint(context);
  cairo_destroy(context);
  ZQQL_request_release(request);
  // Written beside the target and renamed into place.
  std::string temporary = output + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  bool written = descriptor >= 0;
  if (descriptor >= 0) close(descriptor);
  written = written && cairo_surface_write_to_png(thumbnail, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(thumbnail);
  if (written && std::rename(temporary.c_str(), output.c_str()) == 0) return k_thumbnailer_done;
  if (descriptor >= 0) std::remove(temporary.c_str());
  std::fprintf(stderr, "zentrac-thumbnailer: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
  return k_thumbnailer_write_failed;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--attributes") == 0) return thumbnailer_attributes(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "-s") == 0) {
    char *end = nullptr;
    errno = 0;
    const long size = std::strtol(argv[2], &end, 10);
    if (errno != 0 || !end || *end != '\0' || size < 1 || size > k_thumbnailer_size_limit) return thumbnailer_usage();
    if (argv[3][0] == '\0' || argv[4][0] == '\0') return thumbnailer_usage();
    return thumbnailer_thumbnail(size, argv[3], argv[4]);
  }
  return thumbnailer_usage();
}

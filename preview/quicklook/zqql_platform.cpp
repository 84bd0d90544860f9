/*
 * Holds the state behind the opaque URL and request handles, and a process-wide count of plug-in
 * instances per factory. A host makes a URL and a request and may set an image side; the drawing
 * code then turns the URL into a path, takes a context from the request and flushes it, and the
 * host reads the flushed image before releasing the request. The counts sit behind one mutex, but
 * a request has no lock, so threads must not share one without their own locking.
 */
#include "preview/quicklook/zqql_platform.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The -1 lets callers test and convert a character with the same function; 'b' gives 98 - 97 + 10
// = 11.
int zqql_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Guards the map below; each function that touches the map holds it until it returns.
std::mutex zqql_registry_mutex;
std::map<std::string, std::pair<uint32_t, uint32_t>> zqql_registry;  // adds, removes

// The length is passed because a UUID may contain zero bytes, which would end a C string early.
// Null gets a zero-length key, which no sixteen-byte key can equal.
std::string zqql_uuid_key(const ZQQL_UUID *uuid) {
  return uuid ? std::string(reinterpret_cast<const char *>(uuid->bytes), 16) : std::string();
}

constexpr double zqql_request_side_limit = 16384;

}  // namespace

struct ZQQL_URL {
  std::string text;
};

struct ZQQL_Request {
  uint32_t width = 0, height = 0;
  uint32_t image_side = 0;
  uint32_t contexts = 0, flushes = 0;
  cairo_surface_t *flushed = nullptr;
};

extern "C" {

int ZQQL_uuid_from_string(const char *text, ZQQL_UUID *out) {
  if (!out) return 0;
  std::memset(out->bytes, 0, sizeof out->bytes);
  if (!text || std::strlen(text) != 36) return 0;
  // Built apart from the output, so text that fails halfway leaves the output all zero.
  ZQQL_UUID made{};
  size_t at = 0;
  for (size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash) {
      if (text[i] != '-') return 0;
      continue;
    }
    const int high = zqql_hex_digit(text[i]);
    // Digits are taken in pairs: "5E" makes 5 * 16 + 14 = 94. The groups between dashes have even
    // lengths, so a pair that runs into a dash is bad text and fails here.
    const int low = i + 1 < 36 ? zqql_hex_digit(text[i + 1]) : -1;
    if (high < 0 || low < 0) return 0;
    made.bytes[at++] = static_cast<uint8_t>(high * 16 + low);
    ++i;
  }
  *out = made;
  return 1;
}

int ZQQL_uuid_equal(const ZQQL_UUID *a, const ZQQL_UUID *b) {
  return a && b && std::memcmp(a->bytes, b->bytes, 16) == 0;
}

ZQQL_URL *ZQQL_url_create(const char *text) { return new ZQQL_URL{text ? text : ""}; }
void ZQQL_url_release(ZQQL_URL *url) { delete url; }
const char *ZQQL_url_text(const ZQQL_URL *url) { return url ? url->text.c_str() : ""; }

int ZQQL_url_file_system_path(const ZQQL_URL *url, char *buffer, size_t capacity) {
  if (!url || !buffer || capacity == 0) return 0;
  buffer[0] = '\0';
  std::string path;
  const std::string &text = url->text;
  if (text.rfind("file://", 0) == 0) {
    std::string rest = text.substr(7);
    // "file://localhost/…" names this machine too; any other host has no
    // path here.
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    // Nine characters were cut above, so "localhost/a" has become "/a"; a host name still in front
    // fails here.
    if (rest.empty() || rest[0] != '/') return 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      // "%20" gives 2 * 16 + 0 = 32, a space; a malformed escape is kept as written. Decoded
      // characters skip the test below, so "%3F" puts a question mark into the path while a bare
      // one ends it.
      if (rest[i] == '%' && i + 2 < rest.size() && zqql_hex_digit(rest[i + 1]) >= 0 &&
          zqql_hex_digit(rest[i + 2]) >= 0) {
        const char c = static_cast<char>(zqql_hex_digit(rest[i + 1]) * 16 + zqql_hex_digit(rest[i + 2]));
        if (c == '\0') return 0;  // a path never holds a NUL
        path += c;
        i += 2;
      } else if (rest[i] == '?' || rest[i] == '#') {
        break;
      } else {
        path += rest[i];
      }
    }
  } else if (!text.empty() && text[0] == '/') {
    // A plain path is taken literally: percent signs, question marks and hashes stay in it.
    path = text;
  } else {
    return 0;
  }
  // The NUL needs room too, so a 1024-byte buffer takes at most 1023 bytes of path.
  if (path.size() + 1 > capacity) {
    std::fprintf(stderr, "Preview path too long (%zu bytes), refused.\n", path.size());
    return 0;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 1;
}

void ZQQL_plugin_add_instance_for_factory(const ZQQL_UUID *factory) {
  std::lock_guard<std::mutex> hold(zqql_registry_mutex);
  ++zqql_registry[zqql_uuid_key(factory)].first;
}

void ZQQL_plugin_remove_instance_for_factory(const ZQQL_UUID *factory) {
  std::lock_guard<std::mutex> hold(zqql_registry_mutex);
  ++zqql_registry[zqql_uuid_key(factory)].second;
}

uint32_t ZQQL_plugin_added_count(const ZQQL_UUID *factory) {
  std::lock_guard<std::mutex> hold(zqql_registry_mutex);
  // Looking up with find adds no entry for a factory that was merely asked about.
  auto found = zqql_registry.find(zqql_uuid_key(factory));
  return found == zqql_registry.end() ? 0 : found->second.first;
}

uint32_t ZQQL_plugin_removed_count(const ZQQL_UUID *factory) {
  std::lock_guard<std::mutex> hold(zqql_registry_mutex);
  auto found = zqql_registry.find(zqql_uuid_key(factory));
  return found == zqql_registry.end() ? 0 : found->second.second;
}

void ZQQL_plugin_registry_reset(void) {
  std::lock_guard<std::mutex> hold(zqql_registry_mutex);
  zqql_registry.clear();
}

ZQQL_Request *ZQQL_request_create(void) { return new ZQQL_Request; }

void ZQQL_request_release(ZQQL_Request *request) {
  if (!request) return;
  if (request->flushed) cairo_surface_destroy(request->flushed);
  delete request;
}

cairo_t *ZQQL_request_create_context(ZQQL_Request *request, double width, double height) {
  // The negated comparisons refuse NaN as well as sizes below 1.
  if (!request || !(width >= 1) || !(height >= 1) || width > zqql_request_side_limit ||
      height > zqql_request_side_limit)
    return nullptr;
  request->width = static_cast<uint32_t>(std::lround(width));
  request->height = static_cast<uint32_t>(std::lround(height));
  double scale = 1;
  int image_width = int(request->width), image_height = int(request->height);
  if (request->image_side) {
    // With a side of 256, a 612 by 792 page gets a scale of about 0.323 and an image of 198 by
    // 256. The minimum of 1 keeps a very narrow page from rounding to no pixels.
    scale = double(request->image_side) / double(std::max(request->width, request->height));
    image_width = std::max(1, int(std::lround(request->width * scale)));
    image_height = std::max(1, int(std::lround(request->height * scale)));
  }
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image_width, image_height);
  cairo_t *context = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context keeps it
  // Each axis is scaled by its own rounded size, so the drawing meets both image edges exactly.
  if (scale != 1) cairo_scale(context, double(image_width) / request->width, double(image_height) / request->height);
  ++request->contexts;
  return context;
}

void ZQQL_request_flush_context(ZQQL_Request *request, cairo_t *context) {
  if (!request || !context) return;
  cairo_surface_t *surface = cairo_get_target(context);
  cairo_surface_flush(surface);
  // When the same context is flushed again, it still holds the surface, so dropping the older
  // reference first does not destroy the image.
  if (request->flushed) cairo_surface_destroy(request->flushed);
  request->flushed = cairo_surface_reference(surface);
  ++request->flushes;
}

uint32_t ZQQL_request_context_count(const ZQQL_Request *request) { return request ? request->contexts : 0; }
uint32_t ZQQL_request_flush_count(const ZQQL_Request *request) { return request ? request->flushes : 0; }
// The image is borrowed: take a reference to keep it past the next flush or the request's release.
cairo_surface_t *ZQQL_request_flushed_image(const ZQQL_Request *request) { return request ? request->flushed : nullptr; }
uint32_t ZQQL_request_width(const ZQQL_Request *request) { return request ? request->width : 0; }

void ZQQL_request_set_image_side(ZQQL_Request *request, uint32_t side) {
  // A side above the limit falls back to 0, and a change affects only contexts created afterwards.
  if (request) request->image_side = side <= uint32_t(zqql_request_side_limit) ? side : 0;
}
uint32_t ZQQL_request_height(const ZQQL_Request *request) { return request ? request->height : 0; }

}  // extern "C"

// The small stand-ins of the preview service's types that the generator's
// entry points take on Linux: UUIDs, URLs, the plug-in registry (which
// records the instances added and removed for a factory) and the preview
// and thumbnail requests (which hand out a cairo image context of the size
// asked for and record the flush). A host (the thumbnailer program, the
// tests) makes them and calls the generator as the service would.
#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

extern "C" {

// A UUID: sixteen bytes in the order of its text form.
struct ZQQL_UUID {
  uint8_t bytes[16];
};
// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (hexadecimal digits of
// either case); 0 (and all zero bytes) for any other text.
int ZQQL_uuid_from_string(const char *text, ZQQL_UUID *out);
int ZQQL_uuid_equal(const ZQQL_UUID *a, const ZQQL_UUID *b);

// A URL: its text as given. A file URL ("file://" followed by an absolute
// path, percent escapes decoded) or a plain absolute path has a file
// system path.
struct ZQQL_URL;
ZQQL_URL *ZQQL_url_create(const char *text);
void ZQQL_url_release(ZQQL_URL *url);
const char *ZQQL_url_text(const ZQQL_URL *url);
// Writes the URL's file system path, NUL-terminated, into the buffer: 1 on
// success; 0 for a URL without a path; 0 with a report on standard error
// for a path that does not fit (it is never cut).
int ZQQL_url_file_system_path(const ZQQL_URL *url, char *buffer, size_t capacity);

// The plug-in registry: the instances registered for each factory.
void ZQQL_plugin_add_instance_for_factory(const ZQQL_UUID *factory);
void ZQQL_plugin_remove_instance_for_factory(const ZQQL_UUID *factory);
// How many adds and removes were recorded for the factory.
uint32_t ZQQL_plugin_added_count(const ZQQL_UUID *factory);
uint32_t ZQQL_plugin_removed_count(const ZQQL_UUID *factory);
void ZQQL_plugin_registry_reset(void);

// A preview or thumbnail request. Its context is an image of the size
// asked for (whole pixels, at least 1 by 1 and at most 16384 on a side;
// nil otherwise); the flush keeps a reference to the image.
struct ZQQL_Request;
ZQQL_Request *ZQQL_request_create(void);
void ZQQL_request_release(ZQQL_Request *request);
cairo_t *ZQQL_request_create_context(ZQQL_Request *request, double width, double height);
void ZQQL_request_flush_context(ZQQL_Request *request, cairo_t *context);
// How many contexts were handed out and flushed; the flushed image (nil
// before a flush) and its size.
uint32_t ZQQL_request_context_count(const ZQQL_Request *request);
uint32_t ZQQL_request_flush_count(const ZQQL_Request *request);
cairo_surface_t *ZQQL_request_flushed_image(const ZQQL_Request *request);
uint32_t ZQQL_request_width(const ZQQL_Request *request);
uint32_t ZQQL_request_height(const ZQQL_Request *request);
// A request whose image has its longer side `side` pixels (aspect kept):
// its contexts are scaled so that what is drawn at the size asked for
// fills the image, and the request's width and height stay the size asked
// for. 0 (the default) gives an image of the size asked for. A thumbnail
// is drawn this way at its own size, not drawn large and scaled down.
void ZQQL_request_set_image_side(ZQQL_Request *request, uint32_t side);

}  // extern "C"

// A book's thumbnail as a PNG file, the way a file manager's thumbnailer
// writes it: the page drawn through GenerateThumbnailForURL, scaled so its
// longer side is the size asked for (aspect kept), written beside the
// output and renamed into place, so a failure leaves no file behind.
#pragma once

#include <cstdint>

// What writing a thumbnail came to; the numbers are the thumbnailer
// program's exit statuses.
enum ZQQL_Thumbnail_Status : int {
  ZQQL_THUMBNAIL_WRITTEN = 0,
  ZQQL_THUMBNAIL_WRITE_FAILED = 1,  // the output could not be written
  ZQQL_THUMBNAIL_BAD_SIZE = 2,      // a size of 0 or above the limit
  ZQQL_THUMBNAIL_UNREADABLE = 4,    // not a file URL, missing, undecodable
};

// The largest thumbnail side.
inline constexpr uint32_t ZQQL_THUMBNAIL_SIZE_LIMIT = 4096;

// Draws the book the URL names (a file URL or an absolute path) and writes
// its thumbnail to the output path. Nothing is printed; the caller reports
// (errno tells why a write failed).
ZQQL_Thumbnail_Status ZQQL_write_thumbnail_png(const char *url, uint32_t size, const char *output);

// A rendered page checked against a stored reference PNG: the page's PNG
// and the reference decoded, the pixels that differ between them, the ink
// of a few colours on the page; and the time zone such a test fixes for
// its run.
#pragma once

#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

inline ZQP_Bitmap png_bitmap(const std::string &bytes) {
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  return bitmap;
}

// Pixels whose channels differ by more than 48 (every pixel when the sizes
// differ).
inline uint32_t pixel_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 48) {
        ++bad;
        break;
      }
  return bad;
}

// The page as rendered and the stored reference. With the environment
// variable `write_variable` set, the rendered bytes first become the new
// reference (to be looked at before it is committed).
struct Page_Images {
  ZQP_Bitmap png, reference;
};

inline Page_Images page_against_reference(const std::string &png_bytes, const std::string &reference_path,
                                          const char *write_variable) {
  if (std::getenv(write_variable)) std::ofstream(reference_path, std::ios::binary) << png_bytes;
  std::ifstream in(reference_path, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {png_bitmap(png_bytes), png_bitmap(stored)};
}

// Pixels of dark ink (axes, labels, titles), of a red and of a blue curve.
struct Page_Ink {
  uint32_t dark = 0, red = 0, blue = 0;
};

inline Page_Ink page_ink(const ZQP_Bitmap &png) {
  Page_Ink ink;
  for (size_t i = 0; i < png.pixels.size(); i += 4) {
    ink.dark += png.pixels[i] < 90 && png.pixels[i + 1] < 90 && png.pixels[i + 2] < 90;
    ink.red += png.pixels[i] > 150 && png.pixels[i + 1] < 90 && png.pixels[i + 2] < 90;
    ink.blue += png.pixels[i] < 90 && png.pixels[i + 1] < 120 && png.pixels[i + 2] > 150;
  }
  return ink;
}

// The process's time zone for a while.
struct Time_Zone_Scope {
  std::string saved;
  bool had = false;
  explicit Time_Zone_Scope(const char *zone) {
    if (const char *tz = std::getenv("TZ")) {
      had = true;
      saved = tz;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Time_Zone_Scope() {
    if (had) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

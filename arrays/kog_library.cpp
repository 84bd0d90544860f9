#include "arrays/kog_library.h"

#include "arrays/text/kog_point3d_text_codec.h"

extern "C" void KOG_initialize_library(uint32_t code) {
  // The element families and the printer settings have nothing to build.
  KOG_point3d_array_text_codec_class_setup(int32_t(code));
}

extern "C" void KOG_start_library(uint32_t code) { KOG_initialize_library(code); }

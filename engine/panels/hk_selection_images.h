// The tool pictures of the palette, drawn by code in the build: every
// selection image the kinds name (each tool variant, the selection and
// magnifier tools included), in the light and the dark look, as PNG files
// of the kind's bundle: "<root>/<bundle>/Resources/selection_images/" and
// ".../selection_images_dark/". Each picture is a small line drawing of
// what the tool makes; the variants of one kind are told apart by a row
// of dots in the lower right corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HK_Kind_Descriptor;
class KOF_String;

// The side of every picture, in pixels.
inline constexpr uint32_t HK_SELECTION_IMAGE_SIDE = 32;

// The picture of one selection image name ("HKB_Circle", "HKA_Graph_1")
// as PNG bytes; false when it could not be drawn or encoded.
bool HK_draw_selection_image(const std::string &name, bool dark, std::vector<uint8_t> *png);

// Writes the pictures of every variant of the descriptor under the
// resources root (the folder holding the bundles); 1 when all were
// written.
uint8_t HK_write_selection_images_of(HK_Kind_Descriptor *descriptor, KOF_String *resources_root);

// Writes the pictures of every kind of the engine's kind table and of
// every kind the palette offers by default (kinds of libraries loaded with
// the program included); 1 when all were written.
uint8_t HK_write_selection_images(KOF_String *resources_root);

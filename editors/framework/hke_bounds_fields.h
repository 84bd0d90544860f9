// The six bounds fields of the Graphic tab (minimum x, minimum y, maximum
// x, maximum y, width, height): the labels that tell which tile or
// visibility state each edge has, the check that collects every problem
// of the entered values into one message, and the size an aspect mode
// makes of an entered width or height.
#pragma once

#include <cstdint>
#include <string>

// Field kinds; 0, 2 and 4 are x kinds, 1, 3 and 5 y kinds.
enum HKE_Bounds_Kind : uint32_t {
  HKE_BOUNDS_MIN_X = 0,
  HKE_BOUNDS_MIN_Y = 1,
  HKE_BOUNDS_MAX_X = 2,
  HKE_BOUNDS_MAX_Y = 3,
  HKE_BOUNDS_WIDTH = 4,
  HKE_BOUNDS_HEIGHT = 5,
};

inline constexpr int32_t HKE_TILE_OFF = -1;
// Tile coordinate mode with values relative to the tile that holds them.
inline constexpr uint32_t HKE_TILE_LOCAL_MODE = 2;
// Furthest a bounds stepper goes either way.
inline constexpr double HKE_BOUNDS_STEPPER_LIMIT = 16000.0;

// Appends the tile part of a label for its two corners' tile indexes
// (UTF-8): "; Tile #3", "; Tiles #1-4", "; Off Tile", "; Off,2",
// "; 1,Off"; in tile-local mode the prefix is "; " and a white square.
void HKE_append_tile_text(std::string &label, int32_t first, int32_t second, uint32_t mode);

// The whole text of one bounds label (UTF-8): the warning sign when both
// corners are off, the edge word, the unit symbol in brackets when there
// is one, and on a tiled page the tile part.
std::string HKE_bounds_label_text(uint32_t kind, int32_t first, int32_t second, bool tiled, uint32_t mode,
                                  const std::string &unit_symbol);

// The values of the six fields as entered; `present` tells which fields
// exist.
struct HKE_Bounds_Entry {
  double value[6] = {0, 0, 0, 0, 0, 0};
  bool present[6] = {true, true, true, true, true, true};
};

// Every problem of the entered values in one message ("" when none);
// `failing` receives a bit (1 << kind) per failing field.
std::string HKE_bounds_problems(const HKE_Bounds_Entry &entry, uint32_t *failing);

// The size made of an entered size under an aspect mode (1, 2 square; 3
// height follows width; 4 width follows height) given the current size;
// `width_sender` tells which field was entered. Answers false when a
// square size came out 0 (the entry is ignored).
bool HKE_apply_aspect_mode(uint32_t mode, bool width_sender, double current_width, double current_height,
                           double *width, double *height);

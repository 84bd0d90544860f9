/*
 * Builds the label texts, the entry check and the aspect arithmetic for the six bounds fields. The
 * functions keep no state and work only on their arguments, so they need no order of calls. A
 * field's kind, 0 to 5, is the common key: it indexes both word tables and the entry arrays and
 * gives the bit position in the failure mask.
 */
#include "editors/framework/hke_bounds_fields.h"

#include <cmath>

namespace {

struct HKE_Bounds_Label_Words {
  const char *tiled;
  const char *plain;
};

constexpr HKE_Bounds_Label_Words k_hke_bounds_label_words[6] = {
    {"Left", "Left Edge"}, {"Bottom", "Bottom Edge"}, {"Right", "Right Edge"},
    {"Top", "Top Edge"},   {"Width", "Width"},         {"Height", "Height"},
};

// Indexed by kind, so the order must match HKE_Bounds_Kind.
const char *const k_hke_bounds_not_finite[6] = {
    "X minimum must be a valid decimal number.\n", "Y minimum must be a valid decimal number.\n",
    "X maximum must be a valid decimal number.\n", "Y maximum must be a valid decimal number.\n",
    "Width must be a valid decimal number.\n",     "Height must be a valid decimal number.\n",
};

}  // namespace

void HKE_append_tile_text(std::string &label, int32_t first, int32_t second, uint32_t mode) {
  label += mode == HKE_TILE_LOCAL_MODE ? "; \u25A1" : "; ";
  // Widened to 64 bits so that adding 1 for display cannot overflow the largest int32_t.
  const int64_t a = first, b = second;
  if (a == b && a != HKE_TILE_OFF) {
    label += "Tile #" + std::to_string(a + 1);
  } else if (a == HKE_TILE_OFF && b == HKE_TILE_OFF) {
    label += "Off Tile";
  } else if (a == HKE_TILE_OFF) {
    label += "Off," + std::to_string(b + 1);
  } else if (b == HKE_TILE_OFF) {
    label += std::to_string(a + 1) + ",Off";
  } else {
    // Tile indexes count from 0 but show from 1, lower first: 3 and 0 give "Tiles #1-4".
    label += "Tiles #" + std::to_string((a < b ? a : b) + 1) + "-" + std::to_string((a < b ? b : a) + 1);
  }
}

std::string HKE_bounds_label_text(uint32_t kind, int32_t first, int32_t second, bool tiled, uint32_t mode,
                                  const std::string &unit_symbol) {
  if (kind > HKE_BOUNDS_HEIGHT) return std::string();
  std::string text;
  if (first == HKE_TILE_OFF && second == HKE_TILE_OFF) text = "\u26A0\uFE0F ";
  text += tiled ? k_hke_bounds_label_words[kind].tiled : k_hke_bounds_label_words[kind].plain;
  if (!unit_symbol.empty()) text += " (" + unit_symbol + ")";
  if (tiled) HKE_append_tile_text(text, first, second, mode);
  return text;
}

std::string HKE_bounds_problems(const HKE_Bounds_Entry &entry, uint32_t *failing) {
  std::string message;
  uint32_t bits = 0;
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!entry.present[kind]) continue;
    const double v = entry.value[kind];
    // Tested first because NaN compares false with everything and would pass the sign checks
    // below.
    if (!std::isfinite(v)) {
      message += k_hke_bounds_not_finite[kind];
      bits |= 1u << kind;
    } else if (kind == HKE_BOUNDS_WIDTH && v < 0) {
      message += "Width must be positive.\n";
      bits |= 1u << kind;
    } else if (kind == HKE_BOUNDS_HEIGHT && v < 0) {
      message += "Height must be positive.\n";
      bits |= 1u << kind;
    }
  }
  // Needs both sides, so it follows the loop. One zero side alone passes; 0 by 0 sets bits 4 and
  // 5, a mask of 48.
  if (entry.present[HKE_BOUNDS_WIDTH] && entry.present[HKE_BOUNDS_HEIGHT] && entry.value[HKE_BOUNDS_WIDTH] == 0 &&
      entry.value[HKE_BOUNDS_HEIGHT] == 0) {
    message += "Size must not be zero.\n";
    bits |= (1u << HKE_BOUNDS_WIDTH) | (1u << HKE_BOUNDS_HEIGHT);
  }
  if (failing) *failing = bits;
  return message;
}

// Rewrites width and height in place; width_sender matters only in modes 1 and 2. On false both
// keep their entered values.
bool HKE_apply_aspect_mode(uint32_t mode, bool width_sender, double current_width, double current_height,
                           double *width, double *height) {
  switch (mode) {
    case 1:
    case 2: {
      const double side = width_sender ? *width : *height;
      if (side == 0) return false;
      *width = *height = side;
      return true;
    }
    case 3:
      // With a current size of 200 by 100, an entered width of 50 gives height 25. A zero current
      // side has no usable ratio, so the entered height stays.
      if (current_width != 0 && current_height != 0) *height = current_height / current_width * *width;
      return true;
    case 4:
      if (current_width != 0 && current_height != 0) *width = current_width / current_height * *height;
      return true;
    default:
      return true;
  }
}

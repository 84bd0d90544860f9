// The colour functions of gradient fills: for each device colour space
// (RGB, CMYK, gray) one function per gradient kind, from the parameter t
// (0 at the start, 1 at the end) to the colour's components. The cairo
// context paints kinds 0 to 2 with two stops and kinds 3 to 5 with stops
// sampled from these functions.
#pragma once

#include "toolkit/kit/kot_color_value.h"

struct HK_Device_Color;

#include <cstdint>

// The device colour spaces gradients interpolate in, chosen by a colour
// model: RGB (red, green, blue, alpha), CMYK (cyan, magenta, yellow,
// black, alpha) or gray (gray, alpha). Cairo paints each through RGB.
enum HK_Device_Space : uint32_t { HK_DEVICE_SPACE_RGB = 0, HK_DEVICE_SPACE_CMYK = 1, HK_DEVICE_SPACE_GRAY = 2 };
HK_Device_Space HK_device_space_for_model(int32_t type);
uint32_t HK_device_space_component_count(HK_Device_Space space);
// Components of the space (as many as it counts) as the device paints them.
HK_Device_Color HK_device_color_in_space(HK_Device_Space space, const double *components);

// Gradient kinds, as graphics' style records ask for them.
enum HK_Gradient_Kind : uint32_t {
  HK_GRADIENT_CONSTANT = 0,        // the start colour everywhere
  HK_GRADIENT_CONSTANT_START = 1,  // the same
  HK_GRADIENT_LINEAR = 2,          // (1 - t) c0 + t c1
  HK_GRADIENT_QUADRATIC = 3,       // s = t * t
  HK_GRADIENT_PERIODIC_RAMP = 4,   // s = fmod(t, P) / P
  HK_GRADIENT_COSINE = 5,          // s = (cos(t pi / P) + 1) / 2
  HK_GRADIENT_KIND_COUNT = 6,
};

// Fill rules of gradient fills: 2 even-odd, any other value non-zero.
enum HK_Gradient_Fill_Rule : uint32_t { HK_GRADIENT_RULE_EVEN_ODD = 2 };

// What one gradient's colour function reads: both colours (in the start
// colour's space; the end colour's components are read in it as they
// stand) and the period.
struct HK_Gradient_Info {
  KOT_Color_Record start;
  KOT_Color_Record end;
  float period;
};

// One input t, out 4 (RGB), 5 (CMYK) or 2 (gray) components as doubles.
typedef void (*HK_Gradient_Function)(const HK_Gradient_Info *info, const double *in, double *out);

extern "C" {
// The function of a kind for a device colour space (0 RGB, 1 CMYK, 2 gray);
// nil for a kind outside 0 to 5 or another space.
HK_Gradient_Function HK_gradient_function(uint32_t space, uint32_t kind);
// The blend s of a kind at t (0 for the constant kinds, t for linear).
double HK_gradient_blend(uint32_t kind, double t, float period);
}

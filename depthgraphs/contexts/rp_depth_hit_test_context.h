// The hit-test context of the perspective graphs: a projecting cairo
// context that paints into an 11 x 11 pixel ARGB32 (premultiplied) bitmap
// centred on the tested view point, without antialiasing, and then looks
// for painted pixels in the square the tolerance gives around the centre.
// Everything painted is projected exactly as in normal drawing.
#pragma once

#include "depthgraphs/contexts/rp_depth_drawing_context.h"

class KOT_Event_Record;

// The bitmap's size each way and its centre pixel.
constexpr uint32_t RP_HIT_TEST_PIXELS = 11;
constexpr uint32_t RP_HIT_TEST_CENTER_PIXEL = 5;

class RP_Perspective_Hit_Test_Context : public RP_Perspective_Drawing_Context {
  ZQ_DECLARE_CLASS(RP_Perspective_Hit_Test_Context)

  // Fields in their fixed order.
  KOG_Point hit_point = {0, 0};
  uint8_t bounds_precheck = 0;  // the perspective graph tests without the bounds precheck
  double hit_tolerance = 3.0;   // radius in pixels
  ZQ_Root *object_link = nullptr;  // not owned, never read here
  int32_t row_bytes = 44;          // 11 pixels of 4 bytes
  uint8_t *pixels = nullptr;       // 11 rows of row_bytes; owned

  // The projecting defaults, then culling off, cached images drawn, no
  // edit marks, render purpose 2 (hit testing), the bitmap as the device.
  RP_Perspective_Hit_Test_Context *KOF_init() override;

  // Makes every pixel of the bitmap transparent.
  void HK_clear_bounds() override;
  // The event's tolerance (when there is an event), the hit point, culling
  // off, the transform that puts the point on pixel (6, 6) of the bitmap
  // and the bounds: the bitmap in the coordinates the graphics draw in.
  void HK_begin_hit_test_in_at(KOT_Event_Record *event, KOG_Point point);
  // Below a tolerance of 1 the centre pixel alone; else the square from
  // 5 - b/4 to 5 + b/4 with b = int(t + 0.5) - 1, the whole bitmap from
  // b = 24 on. A pixel counts when its alpha is not 0.
  uint8_t HK_was_hit();
  // The alpha of pixel (column, row); 0 outside the bitmap.
  uint8_t HK_alpha_at_column_row(uint32_t column, uint32_t row);

  KOG_Point get_HK_hit_point() const { return hit_point; }
  void set_HK_hit_point(KOG_Point point) { hit_point = point; }
  uint8_t get_HK_bounds_precheck() const { return bounds_precheck; }
  void set_HK_bounds_precheck(uint8_t flag) { bounds_precheck = flag; }
  double get_HK_hit_tolerance() const { return hit_tolerance; }
  void set_HK_hit_tolerance(double tolerance) { hit_tolerance = tolerance; }
  ZQ_Root *get_RP_object_link() const { return object_link; }
  void set_RP_object_link(ZQ_Root *object) { object_link = object; }

 protected:
  ~RP_Perspective_Hit_Test_Context() override;
};

extern "C" void RP_perspective_hit_test_context_class_setup(int32_t phase);

// The context a mouse click is tested with: an 11 x 11 pixel ARGB32 cairo
// surface centred on the click. A graphic is drawn into it (cleared
// between graphics) and hit when a painted pixel lies in the box the
// tolerance gives around the centre. Draw parts see render purpose 2 and
// draw no edit marks.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

class KOT_Event_Record;

// The bitmap's size in pixels each way, and its centre pixel.
enum HK_Hit_Test_Size : uint32_t { HK_HIT_TEST_PIXELS = 11, HK_HIT_TEST_CENTER_PIXEL = 5 };

class HK_Hit_Test_Context : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_Hit_Test_Context)

  // Fields in their fixed order.
  KOG_Point hit_point = {0, 0};   // the view point tested
  uint8_t bounds_precheck = 1;    // edit parts first test the widened bounds
  double hit_tolerance = 3.0;     // decides the tested pixel box
  int32_t row_bytes = 44;         // 11 pixels of 4 bytes
  uint8_t *pixels = nullptr;      // 11 rows of row_bytes; owned

  HK_Hit_Test_Context *KOF_init() override;

  // Prepares one click: the event's hit tolerance (when there is an
  // event), the hit point, culling off, the transform that puts the point
  // at the corner shared by pixels 5 and 6 of both axes, and the bounds:
  // the bitmap in the coordinates the graphics draw in.
  virtual void HK_begin_hit_test_in_at(KOT_Event_Record *event, KOG_Point point);
  // Makes every pixel transparent.
  void HK_clear_bounds() override;
  // True when a pixel of the tested box is painted (its alpha not 0).
  virtual bool HK_was_hit();
  // Asks the graphic's draw part to draw itself for hit testing here:
  // through the hit-test drawing interface when the part takes it on, by
  // name otherwise.
  virtual void HK_paint_for_hit_test(ZQ_Root *graphic);

  KOG_Point get_HK_hit_point() const { return hit_point; }
  void set_HK_hit_point(KOG_Point point) { hit_point = point; }
  uint8_t get_HK_bounds_precheck() const { return bounds_precheck; }
  void set_HK_bounds_precheck(uint8_t flag) { bounds_precheck = flag; }
  double get_HK_hit_tolerance() const { return hit_tolerance; }
  void set_HK_hit_tolerance(double tolerance) { hit_tolerance = tolerance; }
  // The alpha byte of pixel (column, row); 0 outside the bitmap.
  uint8_t HK_alpha_at_column_row(uint32_t column, uint32_t row);

 protected:
  ~HK_Hit_Test_Context() override;
};

// What a draw part answers when the hit-test context paints its graphic:
// a plain form of its shape (an adapter's rectangle in place of the view it
// shows). A draw part that paints itself so takes this on beside its draw
// base; the base version reports that it must be overridden.
class HK_Hit_Test_Drawing_Interface {
 public:
  virtual void KOT_draw_for_hit_test(ZQ_Root *context);

 protected:
  virtual ~HK_Hit_Test_Drawing_Interface() = default;
};

extern "C" void HK_hit_test_context_class_setup(int32_t phase);

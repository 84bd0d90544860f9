// The depth effect: the soft offset shadow a style attributes record asks
// for. A draw part makes one for its graphic, lets it paint the shadow
// copies by calling back the draw part's own drawing operation with the
// context in shadow mode (grey, round joins, widened lines), releases it
// and paints the graphic on top. The effect is also an archived record of
// its own settings.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Drawing_Context;
class KOF_Keyed_Coder;
class KOF_String_List;
class KOT_Color_Value;
class KOT_Graphic_Draw;
struct KOT_Bounds_Record;

// More copies than this paint nothing more that one could see; a count
// read from outside never makes a drawing pass loop for long.
inline constexpr int32_t HK_DEPTH_EFFECT_MAX_COPIES = 4096;

class HK_Depth_Effect : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Depth_Effect)

  KOT_Graphic_Draw *draw_part = nullptr;  // not owned
  uint8_t shares_color = 0;               // the colour is the record's, not owned
  uint32_t mode = 0;
  double angle = 0.5235987755982989;
  float offset = 10.0f;
  float count = 5.0f;
  float opacity = 0.6f;
  KOT_Color_Value *color = nullptr;  // owned unless shared

  HK_Depth_Effect *KOF_init() override;
  // The graphic's draw part and its style record's depth settings (the
  // colour shared), opacity 0.6.
  virtual HK_Depth_Effect *HK_init_with_graphic_master(ZQ_Root *master);
  // Shadow copies n - 1 down to 1, then the filled copy 0, n being the
  // count rounded (a negative or unreadable count counts as 0); the
  // record's modes, the context's shadow index and transform are restored.
  virtual void HK_draw_depth_copies_in_context_selector(HK_Drawing_Context *context, ZQ_Selector draw_operation);
  // The same two under the names the perspective graphs use: made for a
  // graphic, drawing its copies with the graphic's own drawing.
  HK_Depth_Effect *HK_init_for_graphic(ZQ_Root *master) { return HK_init_with_graphic_master(master); }
  void HK_draw_depth_in_context(HK_Drawing_Context *context);
  void HK_draw_depth_effect_in_selector(HK_Drawing_Context *context, ZQ_Selector draw_operation) {
    HK_draw_depth_copies_in_context_selector(context, draw_operation);
  }
  // The shadow does not widen the bounds.
  void HK_outset_bounds(KOT_Bounds_Record *bounds);
  // The number of copies a count paints.
  static int32_t HK_depth_copy_count(float count);

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Draw *get_HK_draw_part() const { return draw_part; }
  void set_KOT_draw_part(KOT_Graphic_Draw *value) { draw_part = value; }
  uint8_t get_HK_depth_effect_shares_color() const { return shares_color; }
  void set_HK_depth_effect_shares_color(uint8_t value) { shares_color = value; }
  uint32_t get_HK_depth_effect_mode() const { return mode; }
  void set_HK_depth_effect_mode(uint32_t value) { mode = value; }
  double get_HK_depth_effect_angle() const { return angle; }
  void set_HK_depth_effect_angle(double value) { angle = value; }
  float get_HK_depth_effect_offset() const { return offset; }
  void set_HK_depth_effect_offset(float value) { offset = value; }
  float get_HK_depth_effect_count() const { return count; }
  void set_HK_depth_effect_count(float value) { count = value; }
  float get_HK_depth_effect_opacity() const { return opacity; }
  void set_HK_depth_effect_opacity(float value) { opacity = value; }
  KOT_Color_Value *get_HK_depth_effect_color() const { return color; }
  // Replaces the colour; the effect owns the new one unless it shares.
  void set_HK_depth_effect_color(KOT_Color_Value *value);

 protected:
  ~HK_Depth_Effect() override;
};

extern "C" void HK_depth_effect_class_setup(int32_t mode);

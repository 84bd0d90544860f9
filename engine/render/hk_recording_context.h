// A drawing context that writes down every call it gets, one line per
// call ("line_to 10 0"), and counts path elements the way a device does.
// Tests of draw parts, mappings and writers compare what was recorded.
#pragma once

#include "engine/render/hk_drawing_context.h"

class HK_Recording_Context : public HK_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_Recording_Context)

  // One line per call, each ending in "\n"; owned.
  KOF_String *recorded_calls = nullptr;

  HK_Recording_Context *KOF_init() override;
  KOF_String *get_HK_recorded_calls() const { return recorded_calls; }
  void HK_clear_recorded_calls();

  void HK_begin_page() override;
  void HK_end_page() override;
  void HK_set_antialiasing(uint8_t flag) override;
  void HK_set_line_cap(uint32_t cap) override;
  void HK_set_line_join(uint32_t join) override;
  void HK_set_line_width(float width) override;
  void HK_set_miter_limit(float limit) override;
  void HK_set_stroke_color(KOT_Color_Value *color) override;
  void HK_set_fill_color(KOT_Color_Value *color) override;
  void HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) override;
  void HK_reset_graphics_state() override;
  void HK_clear_bounds() override;
  void HK_save_graphics_state() override;
  void HK_restore_graphics_state() override;
  void HK_translate(KOG_Point delta) override;
  void HK_scale(KOG_Point factors) override;
  void HK_concat_transform(KOT_Affine g) override;
  void HK_clip_to_bounds() override;
  void HK_stroke_rect(KOT_Float_Box box) override;
  void HK_move_to(KOG_Float_Point point) override;
  void HK_line_to(KOG_Float_Point point) override;
  void HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                     KOG_Float_Point end) override;
  void HK_arc_to_corner_to_radius(KOG_Float_Point corner, KOG_Float_Point to, float radius) override;
  void HK_arc_center_radius_start_end_clockwise(KOG_Float_Point center, float radius, float start, float end,
                                                uint8_t clockwise) override;
  void HK_add_line_segments(KOG_Float_Point_Array *points) override;
  void HK_add_polyline(KOG_Float_Point_Array *points) override;
  void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) override;
  // "add_bezier_nodes_with_gaps <mode> <pieces>": the pieces the path gets,
  // one across the gaps (mode 0) or one per run of finite nodes (mode 1).
  void HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes, uint8_t mode) override;
  void HK_begin_path() override;
  void HK_close_path() override;
  void HK_reset_path_count() override;
  void HK_stroke_path() override;
  void HK_fill_path() override;
  void HK_eo_fill_path() override;
  void HK_fill_and_stroke_path() override;
  void HK_eo_fill_and_stroke_path() override;
  void HK_clip_to_path() override;
  void HK_eo_clip_to_path() override;
  // "linear <kind> <start x> <start y> <end x> <end y>" and
  // "radial <kind> <centre x> <centre y> <radius>".
  void HK_fill_linear_gradient_end_color_rule_kind_start_end_period(KOT_Color_Value *start_color,
                                                                    KOT_Color_Value *end_color, uint32_t rule,
                                                                    uint32_t kind, KOG_Float_Point start,
                                                                    KOG_Float_Point end, float period) override;
  void HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point center,
      KOG_Float_Point end_center, float radius, float period) override;
  void HK_set_font(HK_Font_Interface *new_font) override;
  void HK_set_text_position(KOG_Float_Point position) override;

 protected:
  ~HK_Recording_Context() override;
  void HK_note(const char *format, ...) __attribute__((format(printf, 2, 3)));
  // Records a paint: only with elements in the path, which it then empties.
  void HK_note_paint(const char *name);
};

// The drawing bases of the cartesian axes and grids. A horizontal axis
// places its line on the bottom (or top, or a set) edge of its frame, ticks
// from the first to the last tick value at `increment` apart, one label per
// tick (or between ticks) and its title beyond the labels; a vertical axis
// is the same with x and y exchanged. The grid bases fill the frame with a
// line per grid value and minor lines between. The linear and logarithmic
// kinds subclass these.
#pragma once

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"

class HK_X_Axis_Draw_Base : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(HK_X_Axis_Draw_Base)

  // The base's initialisation, then the title text "X-Title".
  HK_X_Axis_Draw_Base *KOT_init_with_master(ZQ_Root *master) override;
  // Places the axis line in the frame, then the base's pull.
  void HK_pull_source_data() override;
  // With a depth extrusion that strokes its edges, each tick's depth
  // line first (from the tick's point on the axis line along the depth
  // angle), then the base's painting.
  void HK_draw_in_context(ZQ_Root *context) override;
  void HK_layout_tick_labels() override;
  void HK_draw_minor_ticks(ZQ_Root *context) override;
  void HK_draw_major_ticks(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

 protected:
  void HK_compute_ticks() override;
  void HK_place_axis_title() override;
};

class HK_Y_Axis_Draw_Base : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(HK_Y_Axis_Draw_Base)

  // The base's initialisation, then the title text "Y-Title".
  HK_Y_Axis_Draw_Base *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  // With a depth extrusion that strokes its edges, each tick's depth
  // line first (from the tick's point on the axis line along the depth
  // angle), then the base's painting.
  void HK_draw_in_context(ZQ_Root *context) override;
  void HK_layout_tick_labels() override;
  void HK_draw_minor_ticks(ZQ_Root *context) override;
  void HK_draw_major_ticks(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

 protected:
  void HK_compute_ticks() override;
  void HK_place_axis_title() override;
};

class HK_X_Grid_Draw_Base : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(HK_X_Grid_Draw_Base)
  static KOF_String_List *get_KOF_key_table();

 protected:
  void HK_compute_grid_lines() override;
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
  void HK_draw_major_grid_lines(ZQ_Root *context) override;
};

class HK_Y_Grid_Draw_Base : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(HK_Y_Grid_Draw_Base)
  static KOF_String_List *get_KOF_key_table();

 protected:
  void HK_compute_grid_lines() override;
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
  void HK_draw_major_grid_lines(ZQ_Root *context) override;
};

// The number of ticks or lines of a run first…last by increment laid over
// a span of `view_span` for the values minimum…maximum, with the step in
// view units: 0 with a report when the increment or the scale is 0 or not
// finite; cut to the tick limit with a report. `reporter` names the caller.
uint32_t HK_tick_run(double minimum, double maximum, double first, double last, double increment,
                     double view_span, double *view_step, double *view_first, const ZQ_Root *reporter);

// The most marks (major and minor, per step) the logarithmic and polar
// kinds draw: a run above it draws nothing, whatever an archive holds.
// A setting, HK_AXIS_TICK_LIMIT at first; 0 is taken as 1.
uint32_t HK_axis_mark_cap();
void HK_set_axis_mark_cap(uint32_t cap);
// The whole count of a run of floor(n + 0.00001) marks (|n| when `either_way`):
// 0 when it is not finite, below 1 or above the mark cap.
uint32_t HK_capped_mark_count(double n, bool either_way);

// Shared steps of the axis and grid kinds.
// Ticks, labels and title lie below (left of) the line: by the tick
// direction and the axis placement.
bool HK_axis_ticks_on_low_side(const HK_Axis_Draw *draw);
// The reference rectangle of the part's master (all 0 without one).
KOT_Rectangle HK_reference_rect_of(const KOT_Edit_Object *part);
// The title angle of a vertical axis: turned a quarter beyond the title
// angle (backwards at the maximum edge), kept within one turn.
double HK_vertical_title_rotation(const HK_Axis_Draw *draw);
// Sets the title's text and lets its draw part pull.
void HK_set_axis_title_text(HK_Axis_Draw *draw, const char *text);
// Applies the style and strokes the point pairs as pixel-aligned segments.
void HK_stroke_aligned_pairs(ZQ_Root *context, HK_Image_Bounds_Attributes *style, KOG_Float_Point_Array *points);
// The evenly spaced minor ticks between (and before and after) the major
// tick points along x (y when `vertical`), on the low side when `low`.
void HK_draw_axis_minor_ticks_along(HK_Axis_Draw *draw, ZQ_Root *context, bool vertical, bool low);
// The evenly spaced minor lines between (and before and after) the major
// lines of a grid, across the frame.
void HK_draw_grid_minor_lines_along(HK_Grid_Draw *draw, ZQ_Root *context, bool vertical);

extern "C" void HK_axis_draw_bases_class_setup(int32_t phase);

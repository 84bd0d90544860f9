// The date axis and the date grid: a time scale along the bottom of a
// graph. Their sources (hk_date_axes.h) compute calendar-aligned dates and
// give each one's place as a fraction of the span; these draw parts turn
// the fractions into ticks, slanted date labels and vertical grid lines.
#pragma once

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"

class HK_Date_Axis_Draw : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(HK_Date_Axis_Draw)

  uint32_t date_axis_spare_value = 0;  // not archived

  // The base's initialisation, the title "Date Title", labels turned by
  // π/4 and hung from their top-right corner.
  HK_Date_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The line along the frame's bottom edge, then the base's pull.
  void HK_pull_source_data() override;
  // One label per tick date (or between them), always below the line.
  void HK_layout_tick_labels() override;
  // Evenly spaced minor ticks below the line; major ticks pixel-aligned.
  void HK_draw_minor_ticks(ZQ_Root *context) override;
  void HK_draw_major_ticks(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

  uint32_t get_HK_date_axis_spare_value() const { return date_axis_spare_value; }
  void set_HK_date_axis_spare_value(uint32_t value) { date_axis_spare_value = value; }

 protected:
  // A tick at every position of the source, 5 (the major tick length)
  // below the line.
  void HK_compute_ticks() override;
  // Beyond the label band: above at the maximum edge, else below.
  void HK_place_axis_title() override;
};

class HK_Date_Grid_Draw : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(HK_Date_Grid_Draw)
  static KOF_String_List *get_KOF_key_table();

 protected:
  // A vertical line across the frame at every position of the source.
  void HK_compute_grid_lines() override;
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
  void HK_draw_major_grid_lines(ZQ_Root *context) override;
};

class HK_Date_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Date_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Date_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Date_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Date_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Date_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_date_axis_kinds_class_setup(int32_t phase);

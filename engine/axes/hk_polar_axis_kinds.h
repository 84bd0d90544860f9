// The axes and grids of the polar graphs. They share one circle: its
// centre is the middle of the frame the graph gives them, its radius half
// the frame's width (whatever its height). The radius axis runs from the
// centre to the right rim (linear or logarithmic), the radius grids draw
// concentric circles, the angle axis puts ticks, labels and its title
// around the circle, and the angle grid draws its spokes. Angles are in
// degrees, counter-clockwise from +x.
//
// Counts that are not finite, not above 0 or above the mark cap
// (`HK_axis_mark_cap`) draw nothing; circles whose radius is negative or not
// finite are skipped.
#pragma once

#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_log_axis_kinds.h"

// ---- Linear radius ----

class HK_Radius_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_Radius_Axis_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_Radius_Axis_Draw : public HK_X_Axis_Draw_Base {
  ZQ_DECLARE_CLASS(HK_Radius_Axis_Draw)

  HK_Value_Transform value_transform{1, 0, 0};

  // The base's initialisation, the title "Radius", the value transform.
  HK_Radius_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The line from the circle's centre to its right rim (the placement and
  // offset are not used), then the layout of the horizontal base.
  void HK_pull_source_data() override;
  // The horizontal base's layout, then, walking out from the centre, a
  // label whose frame would overlap the last drawn one is not drawn (the
  // labels of a radius lie along one short line).
  void HK_layout_tick_labels() override;
  HK_Value_Transform get_HK_value_transform() const { return value_transform; }
  void set_HK_value_transform(HK_Value_Transform value) { value_transform = value; }
  HK_Axis_Scale get_HK_linear_map() const { return HK_linear_map_of_transform(value_transform); }
  void set_HK_linear_map(HK_Axis_Scale map) { value_transform = HK_transform_of_linear_map(map); }
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Radius_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_Radius_Grid_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_Radius_Grid_Draw : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(HK_Radius_Grid_Draw)
  static KOF_String_List *get_KOF_key_table();

 protected:
  // No lines are laid out: the circles are computed as they are painted.
  void HK_compute_grid_lines() override;
  // A circle per major value (never walking downwards), each its own path.
  void HK_draw_major_grid_lines(ZQ_Root *context) override;
  // Evenly spaced circles within each interval.
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
};

// ---- Logarithmic radius ----

class HK_Log_Radius_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Axis_Source)
  // Range and ticks 1 to 10000 by 1.
  HK_Log_Radius_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Radius_Axis_Draw : public HK_X_Axis_Draw_Base, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Axis_Draw)

  HK_Log_Radius_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
  // The radius line, then the layout of the horizontal base.
  void HK_pull_source_data() override;
  // As the linear radius: overlapping labels are left undrawn.
  void HK_layout_tick_labels() override;
  void HK_draw_minor_ticks(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"

 protected:
  // The log axis ticks; in mode 2 a run whose last tick lies below its
  // first has none.
  void HK_compute_ticks() override;
};

class HK_Log_Radius_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Grid_Source)
  // Range and lines 1 to 10000 by 1.
  HK_Log_Radius_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Radius_Grid_Draw : public HK_Grid_Draw, public HK_Log_Ticks_Holder {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Grid_Draw)

  HK_Log_Radius_Grid_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Nothing at all when the scale cannot be drawn (reported once).
  void HK_draw_in_context(ZQ_Root *context) override;
#include "engine/axes/hk_log_draw_members.inc"

 protected:
  void HK_compute_grid_lines() override;
  // Circles at the log positions of the major values (modes 0 to 2).
  void HK_draw_major_grid_lines(ZQ_Root *context) override;
  // Modes 1 and 2 only.
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
};

// ---- Angle ----

class HK_Angle_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_Angle_Axis_Source)
  // Range and ticks 0 to 360 degrees by 15.
  HK_Angle_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Angle_Axis_Draw : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(HK_Angle_Axis_Draw)

  HK_Value_Transform value_transform{1, 0, 0};

  // The base's initialisation, no straight line, the last label hidden,
  // the title "Angle".
  HK_Angle_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Each label outside the circle, facing it with its nearest edge or
  // corner.
  void HK_layout_tick_labels() override;
  // The frame from the circle's frame (not the line), labels and title.
  void HK_update_view_frame() override;
  // Evenly spaced minor ticks in each interval, outwards from the rim.
  void HK_draw_minor_ticks(ZQ_Root *context) override;
  HK_Value_Transform get_HK_value_transform() const { return value_transform; }
  void set_HK_value_transform(HK_Value_Transform value) { value_transform = value; }
  HK_Axis_Scale get_HK_linear_map() const { return HK_linear_map_of_transform(value_transform); }
  void set_HK_linear_map(HK_Axis_Scale map) { value_transform = HK_transform_of_linear_map(map); }
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  // Ticks outwards from the rim: the outer end, then the point on the
  // circle.
  void HK_compute_ticks() override;
  // Left of the circle (right at the maximum edge), turned like a
  // vertical axis's title.
  void HK_place_axis_title() override;
};

class HK_Angle_Axis_Edit : public HK_Axis_Edit {
  ZQ_DECLARE_CLASS(HK_Angle_Axis_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
  // A new axis of the kind under the parent, laid out, selected,
  // inspectable and being edited.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // A ring over the axis circle, half-transparent yellow (orange in the
  // data-background focus).
  KOT_Graphic_Master *HK_focus_frame_graphic() override;
};

class HK_Angle_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_Angle_Grid_Source)
  // Range and lines 0 to 360 degrees by 15.
  HK_Angle_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Angle_Grid_Draw : public HK_Grid_Draw {
  ZQ_DECLARE_CLASS(HK_Angle_Grid_Draw)
  static KOF_String_List *get_KOF_key_table();

 protected:
  // A spoke per major angle: the centre, then the point on the rim.
  void HK_compute_grid_lines() override;
  // Evenly spaced spokes in each interval, from the rim to the centre.
  void HK_draw_minor_grid_lines(ZQ_Root *context) override;
};

// ---- Masters ----

class HK_Radius_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Radius_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Radius_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Radius_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Radius_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Radius_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Radius_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Log_Radius_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Radius_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Log_Radius_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Log_Radius_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Angle_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Angle_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Angle_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Angle_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Angle_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Angle_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_polar_axis_kinds_class_setup(int32_t phase);

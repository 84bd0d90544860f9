// The linear axes and grids of a graph: the X and Y axis kinds and the X
// (vertical lines) and Y (horizontal lines) grid kinds, each a master with
// the parts its class record names; the axis draw parts carry the value
// transform the linear autoscaler maps data through. Also the edit parts
// of the grid kinds, each with its own tool descriptor.
#pragma once

#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/render/hk_linear_mapping.h"

// Data value v maps to m × v + b before an autoscale.
struct HK_Value_Transform {
  double m;
  double b;
  uint8_t threshold_minimum_type;
};

// The axis's copy of its data coordinate's linear map, which is the value
// transform itself: a map the inspector writes is the one the autoscaler
// maps data through.
inline HK_Axis_Scale HK_linear_map_of_transform(const HK_Value_Transform &t) {
  return HK_Axis_Scale{t.m, t.b, static_cast<int8_t>(t.threshold_minimum_type)};
}
inline HK_Value_Transform HK_transform_of_linear_map(const HK_Axis_Scale &map) {
  return HK_Value_Transform{map.m, map.b, static_cast<uint8_t>(map.threshold_minimum_type)};
}

class HK_X_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_X_Axis_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Axis_Source : public HK_Axis_Source {
  ZQ_DECLARE_CLASS(HK_Y_Axis_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_X_Grid_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Grid_Source : public HK_Grid_Source {
  ZQ_DECLARE_CLASS(HK_Y_Grid_Source)
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Axis_Draw : public HK_X_Axis_Draw_Base {
  ZQ_DECLARE_CLASS(HK_X_Axis_Draw)

  HK_Value_Transform value_transform{1, 0, 0};

  HK_X_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  HK_Value_Transform get_HK_value_transform() const { return value_transform; }
  void set_HK_value_transform(HK_Value_Transform value) { value_transform = value; }
  HK_Axis_Scale get_HK_linear_map() const { return HK_linear_map_of_transform(value_transform); }
  void set_HK_linear_map(HK_Axis_Scale map) { value_transform = HK_transform_of_linear_map(map); }
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Y_Axis_Draw : public HK_Y_Axis_Draw_Base {
  ZQ_DECLARE_CLASS(HK_Y_Axis_Draw)

  HK_Value_Transform value_transform{1, 0, 0};

  HK_Y_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;
  HK_Value_Transform get_HK_value_transform() const { return value_transform; }
  void set_HK_value_transform(HK_Value_Transform value) { value_transform = value; }
  HK_Axis_Scale get_HK_linear_map() const { return HK_linear_map_of_transform(value_transform); }
  void set_HK_linear_map(HK_Axis_Scale map) { value_transform = HK_transform_of_linear_map(map); }
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_X_Grid_Draw : public HK_X_Grid_Draw_Base {
  ZQ_DECLARE_CLASS(HK_X_Grid_Draw)
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Grid_Draw : public HK_Y_Grid_Draw_Base {
  ZQ_DECLARE_CLASS(HK_Y_Grid_Draw)
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_X_Axis)
  static HK_Class_Information *HK_class_information();
  HK_X_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Axis : public HK_Axis {
  ZQ_DECLARE_CLASS(HK_Y_Axis)
  static HK_Class_Information *HK_class_information();
  HK_Y_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_X_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_X_Grid)
  static HK_Class_Information *HK_class_information();
  HK_X_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Y_Grid : public HK_Grid {
  ZQ_DECLARE_CLASS(HK_Y_Grid)
  static HK_Class_Information *HK_class_information();
  HK_Y_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Linear_Grid_Edit : public HK_Grid_Edit {
  ZQ_DECLARE_CLASS(HK_Linear_Grid_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Grid_Edit : public HK_Grid_Edit {
  ZQ_DECLARE_CLASS(HK_Log_Grid_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

class HK_Date_Grid_Edit : public HK_Grid_Edit {
  ZQ_DECLARE_CLASS(HK_Date_Grid_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

class HK_Angle_Grid_Edit : public HK_Grid_Edit {
  ZQ_DECLARE_CLASS(HK_Angle_Grid_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

// The value transform of an axis's draw part (linear, radius and angle
// axes; {1, 0, 0} when it has none).
HK_Value_Transform HK_value_transform_of(ZQ_Root *axis, bool *found);
// Stores the linear map on an axis draw part that keeps one (linear, radius
// and angle axes); NO for any other part or none.
bool HK_set_linear_map_of_draw(ZQ_Root *draw, HK_Axis_Scale map);

// The slots an axis or grid kind's class record names: master, source and
// draw class (slots 0 to 2), edit class (7) and control class name (8).
struct HK_Axis_Kind_Names {
  const char *master;
  const char *source;
  const char *draw;
  const char *edit;
  const char *control;
};
// A new class record of the bundle "Quorvel_HK" with those slots, the
// others empty.
HK_Class_Information *HK_new_axis_kind_information(const HK_Axis_Kind_Names &names);

// The value transform's archive, shared by the axis draws that keep one:
// transform_slope, transform_intercept, transform_threshold_minimum_type.
KOF_String_List *HK_value_transform_keys();
void HK_encode_value_transform(KOF_Keyed_Coder *coder, const HK_Value_Transform &transform);
void HK_decode_value_transform(KOF_Keyed_Coder *coder, HK_Value_Transform *transform);

extern "C" void HK_linear_axes_class_setup(int32_t phase);

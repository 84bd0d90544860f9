// Stacked 3-D points: a 3-D point graphic may keep its points relative to
// the graphic before or after it in its parent's list, axis by axis. The
// data operation holds the stored (unstacked) points and recomputes the
// drawn ones from them and the neighbour's points at every geometry
// update; the neighbours are found again each time and never retained.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/parts/hk_graphic_reference.h"
#include "engine/parts/hk_widget_controller.h"

class KOF_String_List;
class KOG_Point3D_Array;
class KOT_Graphic_Master;

// What an axis code adds to the unstacked value; other codes add nothing.
enum RP_Stack_Code : uint32_t {
  RP_STACK_NONE = 0,
  RP_STACK_ON_PREVIOUS = 1,
  RP_STACK_ON_NEXT = 2,
};

class RP_Data_Operation3D : public HK_Graphic_Reference {
  ZQ_DECLARE_CLASS(RP_Data_Operation3D)

  uint32_t x_operation = RP_STACK_NONE;
  uint32_t y_operation = RP_STACK_NONE;
  uint32_t z_operation = RP_STACK_NONE;
  KOG_Point3D_Array *unstacked_points = nullptr;  // owned
  KOT_Graphic_Master *previous_graphic = nullptr;  // not retained
  KOT_Graphic_Master *next_graphic = nullptr;      // not retained
  uint8_t neighbour_guard = 0;

  RP_Data_Operation3D *KOF_init() override;
  // As KOF_init, the unstacked points a copy of the graphic's points.
  RP_Data_Operation3D *HK_init_with_graphic(KOT_Graphic_Master *graphic);

  // The graphics before and after this one in the parent's list, each
  // kept only when its source has 3-D points.
  void RP_find_neighbours();
  // The drawn points from the unstacked ones and the neighbours, then the
  // neighbours updated.
  void RP_apply_operation();
  // Stores the code and rebuilds that axis of the unstacked points from
  // the drawn ones, so the graphic keeps its place; a neighbour stacked on
  // gets a data operation when it has none.
  void set_RP_x_operation(uint32_t code);
  void set_RP_y_operation(uint32_t code);
  void set_RP_z_operation(uint32_t code);
  void RP_reapply_operations();
  // Each neighbour with a data operation recomputed once; the guard stops
  // the recursion when their updates come back here.
  void RP_update_neighbours();
  bool RP_is_inactive();
  bool RP_begin_change();
  void RP_end_change();
  void RP_remove_unstacked_at(uint32_t index);
  void RP_set_unstacked_at_point(uint32_t index, KOG_Point3D point);
  void RP_insert_unstacked_at_point(uint32_t index, KOG_Point3D point);
  void RP_redisplay();

  uint32_t get_RP_x_operation() const { return x_operation; }
  uint32_t get_RP_y_operation() const { return y_operation; }
  uint32_t get_RP_z_operation() const { return z_operation; }
  void raw_set_RP_x_operation(uint32_t code) { x_operation = code; }
  void raw_set_RP_y_operation(uint32_t code) { y_operation = code; }
  void raw_set_RP_z_operation(uint32_t code) { z_operation = code; }
  KOG_Point3D_Array *get_RP_unstacked_points() const { return unstacked_points; }
  KOT_Graphic_Master *get_RP_previous_graphic() const { return previous_graphic; }
  KOT_Graphic_Master *get_RP_next_graphic() const { return next_graphic; }

  // unstacked_points, x_operation, y_operation, z_operation.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Data_Operation3D() override;

 private:
  void set_axis_operation(int axis, uint32_t code);
  uint32_t code_of(int axis) const;
};

// The perspective graphs' data-operation record under the name the
// graphic-reference family and the decodable-class list give it (an archive
// naming it decodes to this class).
using RP_Perspective_Representation = RP_Data_Operation3D;

// The script part of the 3-D data graphics that adds only its key table.
class RP_Data3D_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(RP_Data3D_Script_Part)

  RP_Data3D_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  // One key, "reserved".
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The 3-D points of a graphic's source part (answered by name), nil when
// it has none.
KOG_Point3D_Array *RP_points_of_graphic(KOT_Graphic_Master *graphic);

extern "C" void RP_data_operation3d_class_setup(int32_t phase);

// The data operation that stacks a point graphic of a graph on its
// neighbour: its x values, y values or both are kept as offsets from the
// points of the previous or the next graphic of the same graph and
// recomputed whenever that neighbour changes. The point kinds reach it
// through the data-operation interface of their sources.
#pragma once

#include "engine/kinds/hk_data_operation_protocol.h"
#include "engine/parts/hk_graphic_reference.h"

#include "arrays/core/kog_types.h"

class KOG_Point_Array;

// What a coordinate is stacked on.
enum HK_Stacking_Operation : uint32_t {
  HK_STACK_NONE = 0,
  HK_STACK_ON_PREVIOUS = 1,
  HK_STACK_ON_NEXT = 2,
};

class HK_Stacking_Data_Operation : public HK_Graphic_Reference, public HK_Data_Operation_Protocol {
  ZQ_DECLARE_CLASS(HK_Stacking_Data_Operation)

  uint32_t x_operation = HK_STACK_NONE;
  uint32_t y_operation = HK_STACK_NONE;
  KOG_Point_Array *offsets = nullptr;          // owned
  KOT_Graphic_Master *previous_graphic = nullptr;  // not retained
  KOT_Graphic_Master *next_graphic = nullptr;      // not retained
  // Guards the update of dependents against re-entry through neighbours
  // that are stacked on each other.
  uint8_t busy = 0;

  HK_Stacking_Data_Operation *KOF_init() override;
  // Offsets filled with a copy of the graphic's points.
  HK_Stacking_Data_Operation *HK_init_with_graphic(KOT_Graphic_Master *graphic);

  uint32_t get_HK_x_operation() const override { return x_operation; }
  uint32_t get_HK_y_operation() const override { return y_operation; }
  void set_HK_x_operation_value(uint32_t value) { x_operation = value; }
  void set_HK_y_operation_value(uint32_t value) { y_operation = value; }
  KOG_Point_Array *get_HK_offsets() const { return offsets; }
  KOT_Graphic_Master *get_HK_previous_graphic() const override { return previous_graphic; }
  KOT_Graphic_Master *get_HK_next_graphic() const override { return next_graphic; }

  // Store the code and recompute that coordinate of the offsets from the
  // graphic's points (relative to the neighbour the code names).
  void set_HK_x_operation(uint32_t code);
  void set_HK_y_operation(uint32_t code);
  void HK_find_neighbours();
  // The graphic's points from the offsets and the neighbours' points.
  void HK_apply_offsets();
  void HK_recapture_offsets();
  void HK_update_dependents();
  void HK_set_offset_at_index_point(uint32_t index, KOG_Point point);
  void HK_insert_offset_at_index_point(uint32_t index, KOG_Point point);
  void HK_remove_offset_at_index(uint32_t index);
  uint8_t get_HK_is_independent();
  uint8_t HK_begin_data_change();
  void HK_end_data_change();
  void HK_request_full_redisplay();

  // The point sources' interface. Before a source recomputes its geometry
  // its points follow the neighbours (the offsets applied).
  void HK_recompute_from_neighbours() override { HK_apply_offsets(); }
  // Around a change of the points: YES (an update pending) when other
  // graphics stack on this one; the end has those neighbours recompute and
  // pull their data.
  uint8_t HK_begin_dependent_update() override { return HK_begin_data_change(); }
  void HK_end_dependent_update() override { HK_end_data_change(); }
  // After the points were moved: the offsets become the points minus the
  // neighbours' values, and the dependants follow.
  void HK_rederive_own_values() override { HK_recapture_offsets(); }
  // Point editing: nothing to prepare; the neighbours are found again; the
  // offset of a row is removed, or set or inserted from the edited point
  // less the point of the same row of the neighbour each axis stacks on;
  // the page layer of the graphic's view is marked for display.
  void HK_prepare_frame_change() override {}
  void HK_resolve_neighbours() override { HK_find_neighbours(); }
  void HK_remove_own_value_at(uint32_t index) override { HK_remove_offset_at_index(index); }
  void HK_set_own_value_at_to(uint32_t index, KOT_Point point) override;
  void HK_insert_own_value_at(KOT_Point point, uint32_t index) override;
  void HK_redisplay_page() override;

  // The same record under the point-type names the inspectors use: a
  // point type is the stacking code (0 absolute, 1 relative to the
  // previous graphic, 2 relative to the next), the stored points are the
  // offsets. Setting a point type changes the code only; converting sets it
  // and rewrites the stored values so the drawn points stay.
  uint32_t get_HK_x_point_type() const { return x_operation; }
  uint32_t get_HK_y_point_type() const { return y_operation; }
  void set_HK_x_point_type(uint32_t type) { x_operation = type; }
  void set_HK_y_point_type(uint32_t type) { y_operation = type; }
  void HK_convert_x_values(uint32_t type) { set_HK_x_operation(type); }
  void HK_convert_y_values(uint32_t type) { set_HK_y_operation(type); }
  KOG_Point_Array *get_HK_stored_points() const { return offsets; }
  // Both types absolute and no neighbour stacked on this graphic.
  uint8_t get_HK_is_identity_mapped() { return get_HK_is_independent(); }

  // stack_offsets, stack_x_operation, stack_y_operation.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Stacking_Data_Operation() override;

 private:
  void set_operation(uint32_t code, bool on_x);
  KOT_Graphic_Master *neighbour_for(uint32_t code) const;
};

// The point-type record of a point graphic's source part.
using HK_Point_Type_Record = HK_Stacking_Data_Operation;
// The data-operation record under the name the point kinds and the
// decodable-class list give it (an archive naming it decodes to this class).
using HK_View_Settings = HK_Stacking_Data_Operation;

extern "C" void HK_stacking_data_operation_class_setup(int32_t mode);

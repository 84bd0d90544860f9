// The snapshot through which a layer records one undo step across several
// of its child graphics at once: the children concerned are registered,
// each records a step whose index is remembered, and later all of them
// return to their remembered steps, or the recorded steps are dropped.
#pragma once

#include "engine/parts/hk_last_state_interface.h"
#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOT_Graphic_Master;

// It is the layer edit part's last-state seam: the interface's operations
// are its own under their seam names.
class HK_Last_State : public HK_Last_State_Interface {
  ZQ_DECLARE_CLASS(HK_Last_State)

  uint8_t has_snapshot = 0;
  KOT_Graphic_Master *graphic = nullptr;  // not retained
  // The bound graphic's parts, cached at binding; not retained.
  ZQ_Root *source_part = nullptr;
  ZQ_Root *draw_part = nullptr;
  ZQ_Root *script_part = nullptr;
  ZQ_Root *container_part = nullptr;
  ZQ_Root *edit_part = nullptr;
  // Owned; per registered child, in step: its index in the graphic list
  // and the index of its remembered history step.
  KOF_Unsigned_Array *graphic_indices = nullptr;
  KOF_Unsigned_Array *history_steps = nullptr;

  HK_Last_State *KOF_init() override;
  HK_Last_State *init_HK_with_graphic(KOT_Graphic_Master *bound);
  void HK_bind_graphic(KOT_Graphic_Master *bound);
  // Remembers the child's last history step (nothing without history).
  void HK_register_graphic(KOT_Graphic_Master *child) override;
  void HK_reset_snapshot() override;
  uint8_t get_HK_has_snapshot() const { return has_snapshot; }
  // Titled "Last State", of the last-state type.
  uint8_t HK_record_last_states();
  // Every registered child still in the list records a step; YES when at
  // least one did.
  uint8_t HK_record_states_titled_type(KOF_Widestring *title, uint32_t type);
  // Removes each child's last step when it is of the last-state type.
  void HK_drop_last_states();
  // Every child back to its remembered step; YES when one changed.
  uint8_t HK_restore_last_states(uint8_t mode);
  // The edit menus' names: a titled step of the type recorded by every
  // registered child, and the last-state steps dropped again.
  uint8_t HK_record_last_state_type(KOF_Widestring *title, uint32_t type) {
    return HK_record_states_titled_type(title, type);
  }
  void HK_restore_last_state() { HK_drop_last_states(); }

  // The seam: bound to the layer graphic; valid once a graphic registered;
  // capturing records the "Last State" steps; applying restores them.
  HK_Last_State *HK_init_with_layer(ZQ_Root *layer) override;
  uint8_t get_HK_is_valid() override { return has_snapshot; }
  void HK_capture_current_state() override { HK_record_last_states(); }
  uint8_t HK_apply_with_mode(uint32_t mode) override { return HK_restore_last_states(static_cast<uint8_t>(mode)); }

  KOF_Unsigned_Array *get_HK_graphic_indices() const override { return graphic_indices; }
  KOF_Unsigned_Array *get_HK_history_steps() const override { return history_steps; }

  // graphic_indices, history_steps.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Last_State() override;
};

extern "C" void HK_last_state_class_setup(int32_t mode);

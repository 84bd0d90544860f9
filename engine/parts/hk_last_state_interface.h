// The layer's last-state snapshot as the layer's edit part and its
// commands use it. HK_Last_State (documents) provides it and is made by
// name for the canvas; the base operations send the need-to-overload
// report and answer 0.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include "foundation/core/zq_root.h"

class KOF_Unsigned_Array;
class KOT_Graphic_Master;

inline constexpr const char *HK_LAST_STATE_CLASS = "HK_Last_State";

// The last-state snapshot of a layer's edit history: the graphics an
// element step changed, each with the index of its own latest history
// step. It is archived into the layer's history steps.
class HK_Last_State_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Last_State_Interface)
  virtual HK_Last_State_Interface *HK_init_with_layer(ZQ_Root *layer);
  // Forgets the graphics; the snapshot is not valid until one registers.
  virtual void HK_reset_snapshot();
  virtual void HK_register_graphic(KOT_Graphic_Master *graphic);
  virtual uint8_t get_HK_is_valid();
  // Each listed graphic records a "Last State" step of its own, whose
  // index the snapshot keeps.
  virtual void HK_capture_current_state();
  // Each listed graphic that still exists steps its own history to the
  // kept index; YES when any did.
  virtual uint8_t HK_apply_with_mode(uint32_t mode);
  // The listed graphics' indices in the layer's list and the kept index
  // of each one's own step (as many of one as of the other): a history
  // that drops its oldest steps renumbers the kept ones. Nil in the base.
  virtual KOF_Unsigned_Array *get_HK_graphic_indices() const;
  virtual KOF_Unsigned_Array *get_HK_history_steps() const;
};

// A new snapshot for the layer (the caller owns it), of the loaded class
// of the name above, or of the class a test names.
HK_Last_State_Interface *HK_new_last_state(ZQ_Root *layer);
void HK_set_last_state_class(ZQ_Class *cls);

// The base of the objects a data graphic's source part holds as its data
// operation: tied to the graphic and its holder, a small state number, and
// the hooks the holder calls around geometry updates, frame changes and
// list renumbering, all neutral here.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Graphic_Master;
class KOT_Graphic_Source;

// The state subclasses keep.
enum HK_Reference_State : uint32_t {
  HK_REFERENCE_IDLE = 0,
  HK_REFERENCE_REFRESH_PENDING = 1,
  HK_REFERENCE_REFRESHED = 2,
};

class HK_Graphic_Reference : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graphic_Reference)

  KOT_Graphic_Master *graphic = nullptr;     // not owned
  KOT_Graphic_Source *holder_part = nullptr;  // not owned
  uint32_t reference_state = HK_REFERENCE_IDLE;

  HK_Graphic_Reference *KOF_init() override;
  HK_Graphic_Reference *HK_init_with_graphic(KOT_Graphic_Master *graphic);
  // The holder is the coder's owner, the graphic the holder's master.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  virtual void HK_geometry_will_update();
  virtual void HK_frame_will_change();
  virtual void HK_frame_did_change();
  virtual void HK_geometry_did_update();
  virtual uint8_t get_HK_is_identity();
  virtual uint8_t HK_will_change_list_index();
  virtual void HK_did_change_list_indices();

  KOT_Graphic_Master *get_HK_graphic() const { return graphic; }
  void set_HK_graphic(KOT_Graphic_Master *value) { graphic = value; }
  KOT_Graphic_Source *get_HK_holder_part() const { return holder_part; }
  void set_HK_holder_part(KOT_Graphic_Source *value) { holder_part = value; }
  uint32_t get_HK_reference_state() const { return reference_state; }
  void set_HK_reference_state(uint32_t value) { reference_state = value; }
};

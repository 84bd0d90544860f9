// The public (scriptable) object of a graphic, layer or control as the
// qualifiers and control behaviours (controls) drive it: its master, the
// behaviour it owns and the hit bookkeeping. The public objects
// (ZQPUBLIC_Graphic and ZQPUBLIC_Layer, public, above the controls) take it
// on beside the public state base and provide every operation; the base
// sends the need-to-overload report and answers nil.
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"

class KOT_Graphic_Master;

// The public (scriptable) object of a graphic or layer, taken on beside
// the public state base. A layer's public object is also its edit part's
// normal qualifier, so it answers the qualifier protocol as well.
class HK_Public_Graphic_Interface {
 public:
  virtual KOT_Graphic_Master *get_KOT_graphic_master();
  // The behaviour (qualifier) the public object owns, nil when none.
  virtual ZQ_Root *get_HK_control_behavior();
  // Stores and retains the behaviour, releasing the one it had.
  virtual void set_HK_control_behavior(ZQ_Root *behaviour);
  // Hit bookkeeping around an edit part's hit test of an event.
  virtual void resetHitParameters();
  virtual void retrieveHitParameters();

 protected:
  virtual ~HK_Public_Graphic_Interface() = default;
};

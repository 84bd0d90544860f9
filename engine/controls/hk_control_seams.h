// Declared interfaces for the classes of later parts of the system that
// the qualifiers and control behaviours talk to: the public object a
// graphic, layer or control is driven through, and the listing arranger
// of a data graphic. Until a real class takes one on, every operation sends
// the need-to-overload report and answers 0/nil.
#pragma once

#include "engine/parts/hk_edit_seams.h"

class KOF_Widestring;
class KOT_Event_Record;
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

// A listing arranger (bar and column charts and their kin): the title, the
// description of the item under the pointer, and the click that opens the
// enter-data panel for it.
class HK_Listing_Interface {
 public:
  virtual void HK_listing_click(KOT_Event_Record *event);
  virtual void HK_listing_description_into(KOF_Widestring *text);
  virtual void HK_listing_title_into(KOF_Widestring *text);

 protected:
  virtual ~HK_Listing_Interface() = default;
};

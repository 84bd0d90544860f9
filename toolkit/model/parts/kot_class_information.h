// What the part model requires of a graphic kind's class-information
// record: installing the kind's parts into a new master. The graph engine's
// record implements it; the base reports that it needs to be overloaded.
// KOT_slot_is_installed holds the part of the rule that the toolkit's
// switches decide, for every record to apply.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Graphic_Master;

class KOT_Class_Information_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Class_Information_Interface)

  // Installs the parts through the master's part setters, each made with
  // KOT_init_with_master: and the master.
  virtual void HK_install_parts_in_basic_only(KOT_Graphic_Master *master, uint8_t basic_only);

  // Whether a slot gets a part when its kind names a class for it: bounds,
  // name, source and draw always; unless basic-only, container and script;
  // the edit part only in a non-zero run mode and the control part only
  // while control parts are enabled. Other slots hold no part.
  static uint8_t KOT_slot_is_installed(uint32_t slot, uint8_t basic_only);
};

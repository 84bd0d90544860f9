// The base of the kinds' script parts (slot 6): the graphic's program and
// its public object, which the class-information record hands over when it
// makes the graphic. The kinds name their own subclasses in their records.
#pragma once

#include "engine/parts/hk_part_seams.h"
#include "toolkit/model/parts/kot_graphic_script.h"

class HK_Widget_Controller : public KOT_Graphic_Script, public HK_Script_Part_Interface {
  ZQ_DECLARE_CLASS(HK_Widget_Controller)

  // Takes the caller's reference (the script part's public object).
  void set_KOT_public_object(ZQ_Root *object) override;

 protected:
  ~HK_Widget_Controller() override = default;
};

// Classes the library defines that nothing in it refers to: two markers
// and a pop-up delegate that lets every item be chosen and ignores the
// choice. They exist so that archives and scripts that name them find them.
#pragma once

#include "engine/controls/hk_control_qualifier.h"

class HK_Empty_Marker : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Empty_Marker)
  // Does nothing.
  void HK_mark() {}
};

// The PDF representation's marker: a class with one operation that does
// nothing.
class HK_PDF_Representation_Marker : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_PDF_Representation_Marker)
  void HK_mark() {}
};

// A control delegate whose per-item question answers 1 (every item may be
// chosen) and whose choice notice does nothing.
class HK_Empty_Marker_B : public HK_Control_Delegate {
  ZQ_DECLARE_CLASS(HK_Empty_Marker_B)
  uint8_t HKE_popup_should_select_item(ZQ_Root *popup, ZQ_Root *item);
  void HKE_popup_did_select_item(ZQ_Root *popup, ZQ_Root *item);
};

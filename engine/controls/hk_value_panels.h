// The selector panels that edit a control's value or format. Their real
// classes come with the panels themselves and register as the
// implementation of these (KOT_selector_panel_set_implementation_of); until
// then each operation sends the need-to-overload report and answers 0, so
// no panel opens.
#pragma once

#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_selector_panels.h"

class HK_Value_Panel_Interface : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(HK_Value_Panel_Interface)
  // Sets the panel up from the stepper (value, range, increment, flags,
  // formatter, value owner and type) and presents it; 1 when presented.
  virtual uint8_t HK_present_for_stepper(ZQ_Root *behaviour);
  // Sets the panel up from the control's format client and presents it.
  virtual uint8_t HK_present_for_control(ZQ_Root *behaviour);
  // The calculator's kind (2 plain, 3 scientific) before presenting.
  virtual void HK_set_calculator_kind_option(uint32_t kind, uint32_t option);
};

// The panel classes a control asks its selector manager for; the panels
// library registers the real panels (HK_Number_Selector, the calculators,
// the formatter selectors) as their implementations.
class HK_Number_Selector_Interface : public HK_Value_Panel_Interface { ZQ_DECLARE_CLASS(HK_Number_Selector_Interface) };
class HK_Date_Selector_Interface : public HK_Value_Panel_Interface { ZQ_DECLARE_CLASS(HK_Date_Selector_Interface) };
class HK_Calculator_Panel_Interface : public HK_Value_Panel_Interface { ZQ_DECLARE_CLASS(HK_Calculator_Panel_Interface) };
class HK_Scientific_Calculator_Panel_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Scientific_Calculator_Panel_Interface)
};
class HK_Widestring_Formatter_Selector_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Widestring_Formatter_Selector_Interface)
};
class HK_Number_Formatter_Selector_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Number_Formatter_Selector_Interface)
};
class HKF_Date_Formatter_Selector_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HKF_Date_Formatter_Selector_Interface)
};
class HK_Formula_Formatter_Selector_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Formula_Formatter_Selector_Interface)
};
class HKF_Unit_Formatter_Selector_Interface : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HKF_Unit_Formatter_Selector_Interface)
};

// The menu panel of pop-up buttons as the pop-ups see it: it lays out the
// items of the behaviour and presents them beside the control or at a
// point of a view; the user's pick comes back through HK_choose_item:.
// The panels layer's HKF_Menu_Selector_Items is its implementation.
class HK_Menu_Panel_Interface : public KOT_Menu_Items_Selector {
  ZQ_DECLARE_CLASS(HK_Menu_Panel_Interface)
  virtual uint8_t HK_present_menu_for(ZQ_Root *behaviour);
  virtual uint8_t HK_present_context_menu_for_view_at(ZQ_Root *behaviour, ZQ_Root *view, KOT_Point point);
};

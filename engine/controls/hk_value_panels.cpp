#include "engine/controls/hk_value_panels.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

ZQ_DEFINE_CLASS(HK_Value_Panel_Interface, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(HK_Number_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Calculator_Panel_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Scientific_Calculator_Panel_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Widestring_Formatter_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Number_Formatter_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HKF_Date_Formatter_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Formula_Formatter_Selector_Interface, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HKF_Unit_Formatter_Selector_Interface, HK_Value_Panel_Interface, {}, {})

namespace {

void value_panels_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the panel's own class."));
}

}  // namespace

uint8_t HK_Value_Panel_Interface::HK_present_for_stepper(ZQ_Root *) {
  value_panels_need_to_overload("HK_present_for_stepper:", this);
  return 0;
}

uint8_t HK_Value_Panel_Interface::HK_present_for_control(ZQ_Root *) {
  value_panels_need_to_overload("HK_present_for_control:", this);
  return 0;
}

void HK_Value_Panel_Interface::HK_set_calculator_kind_option(uint32_t, uint32_t) {
  value_panels_need_to_overload("HK_set_calculator_kind:option:", this);
}

ZQ_DEFINE_CLASS(HK_Menu_Panel_Interface, KOT_Menu_Items_Selector, {}, {})

uint8_t HK_Menu_Panel_Interface::HK_present_menu_for(ZQ_Root *) {
  value_panels_need_to_overload("HK_present_menu_for:", this);
  return 0;
}

uint8_t HK_Menu_Panel_Interface::HK_present_context_menu_for_view_at(ZQ_Root *, ZQ_Root *, KOT_Point) {
  value_panels_need_to_overload("HK_present_context_menu_for:view:at:", this);
  return 0;
}

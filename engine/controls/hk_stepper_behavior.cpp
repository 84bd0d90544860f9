#include "engine/controls/hk_stepper_behavior.h"

#include "engine/controls/hk_value_panels.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

ZQ_DEFINE_CLASS(HK_Stepper_Behavior, HK_Button_Behavior, {}, {})
ZQ_DEFINE_CLASS(HK_Formatter_Behavior, HK_Button_Behavior, {}, {})

void HK_Control_Qualifier::open_value_panel(ZQ_Class *panel_class, uint32_t calculator_kind, bool for_stepper) {
  KOT_Page_Layer *page = owner_page();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  manager->KOT_close_selectors();
  auto *panel = dynamic_cast<HK_Value_Panel_Interface *>(
      manager->KOT_selector_of_class_variant(KOT_selector_panel_implementation_of(panel_class), 1));
  if (!panel) return;
  if (calculator_kind) panel->HK_set_calculator_kind_option(calculator_kind, 0);
  tell_delegate("HK_control_did_begin_panel:");
  const uint8_t presented = for_stepper ? panel->HK_present_for_stepper(this) : panel->HK_present_for_control(this);
  if (presented != 1) return;
  panel_session_state = HK_PANEL_SESSION_OPEN;
  pending_selector = panel;
}

// ---- Stepper ----

HK_Stepper_Behavior *HK_Stepper_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Button_Behavior::HK_init_with_public_graphic(public_object)) return nullptr;
  value = minimum = 0;
  maximum = 100;
  increment = 1;
  value_wraps = panel_flag = is_integer = is_relative = is_reversed = 0;
  return this;
}

uint32_t HK_Stepper_Behavior::HK_calculator_preference() {
  KOT_Application_Edit_Object *application = application_edit();
  return application ? application->get_KOT_calculator_preference() : 0;
}

void HK_Stepper_Behavior::HK_send_action() {
  if (panel_session_state == HK_PANEL_SESSION_OPEN) return;
  if (panel_session_state == HK_PANEL_SESSION_ENDED) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  if (!target) return;
  ZQ_Class *panel_class = HK_Number_Selector_Interface::KOF_class_record();
  uint32_t calculator_kind = 0;
  if (value_type.kind == HK_DATE_QUANTITY_KIND) {
    panel_class = HK_Date_Selector_Interface::KOF_class_record();
  } else {
    const uint32_t preference = HK_calculator_preference();
    if (control_type == HK_CONTROL_TYPE_OPTION ? preference == HK_CALCULATOR_WITH_OPTION
                                               : preference == HK_CALCULATOR_PLAIN) {
      panel_class = HK_Calculator_Panel_Interface::KOF_class_record();
      calculator_kind = 2;
    } else if (control_type != HK_CONTROL_TYPE_OPTION && preference == HK_CALCULATOR_SCIENTIFIC) {
      panel_class = HK_Scientific_Calculator_Panel_Interface::KOF_class_record();
      calculator_kind = 3;
    }
  }
  open_value_panel(panel_class, calculator_kind, true);
}

// ---- Formatter ----

HK_Formatter_Behavior *HK_Formatter_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Button_Behavior::HK_init_with_public_graphic(public_object)) return nullptr;
  format_client = nullptr;
  return this;
}

ZQ_Class *HK_Formatter_Behavior::HK_panel_class_for_client(ZQ_Root *client) {
  // The unit validator derives from the string validator variant: asked first.
  if (dynamic_cast<KOT_String_Validator *>(client)) return HKF_Unit_Formatter_Selector_Interface::KOF_class_record();
  if (dynamic_cast<KOT_String_Validator_Variant *>(client)) return HK_Widestring_Formatter_Selector_Interface::KOF_class_record();
  if (dynamic_cast<KOT_Number_Validator *>(client)) return HK_Number_Formatter_Selector_Interface::KOF_class_record();
  if (dynamic_cast<KOT_Date_Validator *>(client)) return HKF_Date_Formatter_Selector_Interface::KOF_class_record();
  if (dynamic_cast<KOT_Coded_Value_Record *>(client)) return HK_Formula_Formatter_Selector_Interface::KOF_class_record();
  return nullptr;
}

void HK_Formatter_Behavior::HK_send_action() {
  if (!format_client) {
    HK_perform_action();
    if (!format_client) return;
  }
  if (panel_session_state == HK_PANEL_SESSION_OPEN) return;
  if (panel_session_state == HK_PANEL_SESSION_ENDED) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  if (!target) return;
  ZQ_Class *panel_class = HK_panel_class_for_client(format_client);
  if (!panel_class) return;
  open_value_panel(panel_class, 0, false);
}

void HK_Formatter_Behavior::HK_mouse_moved(KOT_Event_Record *event) { HK_Control_Qualifier::HK_mouse_moved(event); }

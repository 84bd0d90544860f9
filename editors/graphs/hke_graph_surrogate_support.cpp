#include "editors/graphs/hke_graph_surrogate_support.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"

#include <cmath>
#include <cstring>

KOI_Control *HKE_graph_field(ZQ_Root *outlet) { return dynamic_cast<KOI_Control *>(outlet); }

HK_Control_Qualifier *HKE_graph_behavior(ZQ_Root *outlet) {
  if (!outlet) return nullptr;
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(outlet)) return behaviour;
  if (auto *holder = dynamic_cast<ZQPUBLIC_Graphic_Event_Qualifier_Protocol *>(outlet))
    return dynamic_cast<HK_Control_Qualifier *>(holder->get_HK_control_behavior());
  return nullptr;
}

HK_Button_Behavior *HKE_graph_button(ZQ_Root *outlet) {
  return dynamic_cast<HK_Button_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Stepper_Behavior *HKE_graph_stepper(ZQ_Root *outlet) {
  return dynamic_cast<HK_Stepper_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Color_Well_Behavior *HKE_graph_color_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Popup_Button_Qualifier *HKE_graph_popup(ZQ_Root *outlet) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_graph_behavior(outlet));
}

bool HKE_graph_is_sender(ZQ_Root *sender, ZQ_Root *outlet) {
  if (!sender || !outlet) return false;
  if (sender == outlet) return true;
  HK_Control_Qualifier *behaviour = HKE_graph_behavior(outlet);
  return behaviour && (sender == behaviour || HKE_graph_behavior(sender) == behaviour);
}

uint8_t HKE_graph_button_state(ZQ_Root *outlet) {
  HK_Button_Behavior *button = HKE_graph_button(outlet);
  return button ? button->get_HK_state() : 0;
}

void HKE_graph_report(ZQ_Root *user_facility, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion || !message) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

void HKE_graph_compose_title(KOF_Widestring *title, KOF_Widestring *axis_name, const char *text) {
  if (!title) return;
  if (axis_name)
    title->KOF_widestring_copy_from(axis_name);
  else
    title->set_KOF_length(0);
  if (text) title->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

uint32_t HKE_graph_run_count(double first, double last, double increment) {
  if (increment == 0 || !std::isfinite(increment)) return 0;
  const double count = std::floor((last - first) / increment + 1.0 + 0.5);
  if (!std::isfinite(count) || count < 0 || count > 4294967295.0) return 0;
  return static_cast<uint32_t>(count);
}

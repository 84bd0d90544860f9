#include "editors/view/hke_application_editor.h"

#include <cmath>
#include <cstring>

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_view_panel_editor.h"
#include "engine/documents/hk_engine_preferences.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/kit/koi_text_field.h"

ZQ_DEFINE_CLASS(HKE_Application_Editor, HKE_Editor, {}, {})

uint8_t HKE_export_dpi_from_text(const std::string &text, uint32_t *dpi) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return 0;
  const size_t end = text.find_last_not_of(" \t");
  uint32_t value = 0;
  for (size_t i = begin; i <= end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + uint32_t(c - '0');
    if (value > HKE_EXPORT_DPI_MAXIMUM) return 0;
  }
  if (value < HKE_EXPORT_DPI_MINIMUM) return 0;
  *dpi = value;
  return 1;
}

uint8_t HKE_export_dpi_from_value(double value, uint32_t *dpi) {
  if (!std::isfinite(value) || value < HKE_EXPORT_DPI_MINIMUM || value > HKE_EXPORT_DPI_MAXIMUM) return 0;
  *dpi = uint32_t(value);
  return 1;
}

ZQ_Class *HKE_Application_Editor::get_KOT_edited_class() { return HK_Engine_Edit_Companion::KOF_class_record(); }

KOF_String *HKE_Application_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Application_Overview");
  return name;
}

void HKE_Application_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  for (auto [name, outlet] : {std::pair<const char *, ZQ_Root **>{"export_dpi_text_field", &export_dpi_text_field},
                              {"export_dpi_stepper", &export_dpi_stepper}})
    registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                          ZQ_SEL("HKE_set_export_dpi:"));
}

void HKE_Application_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  if (!KOT_can_attach_to(object)) return;
  HKE_Editor::KOT_attach_to_graphic(object);
}

HK_Engine_Preferences *HKE_Application_Editor::HKE_preferences() {
  auto *companion = dynamic_cast<HK_Engine_Edit_Companion *>(edited_object);
  return companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
}

void HKE_Application_Editor::HKE_show_export_dpi() {
  HK_Engine_Preferences *preferences = HKE_preferences();
  if (!preferences) return;
  const uint32_t dpi = preferences->get_HK_export_dpi();
  HKE_view_show_field_text(export_dpi_text_field, HKE_view_unsigned_text(dpi));
  HKE_shape_show_control_value(export_dpi_stepper, double(dpi));
}

void HKE_Application_Editor::HKE_set_export_dpi(ZQ_Root *sender) {
  HK_Engine_Preferences *preferences = HKE_preferences();
  if (!preferences) return;
  uint32_t dpi = 0;
  uint8_t accepted = 0;
  if (HKE_shape_sender_is(sender, export_dpi_text_field))
    accepted = HKE_export_dpi_from_text(HKE_view_field_text(export_dpi_text_field), &dpi);
  else if (HKE_shape_sender_is(sender, export_dpi_stepper))
    accepted = HKE_export_dpi_from_value(HKE_shape_control_value(export_dpi_stepper), &dpi);
  else
    return;
  if (accepted) {
    HKE_prepare_change();
    preferences->set_HK_export_dpi(dpi);
    preferences->HK_apply_export_dpi();
    HKE_commit_change();
  }
  HKE_show_export_dpi();
}

extern "C" void HKE_application_editor_class_setup(int32_t mode) { (void)mode; }

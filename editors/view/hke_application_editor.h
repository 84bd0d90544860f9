// The application preferences inspector (its "Main" page): the settings of
// the application itself, held by the engine's preferences object, take
// effect and are stored at once, without Apply or undo. So far the panel
// carries the image export resolution (field and stepper).
#pragma once

#include <cstdint>
#include <string>

#include "editors/framework/hke_editor.h"

class HK_Engine_Preferences;

// The resolutions the panel accepts, inclusive.
inline constexpr uint32_t HKE_EXPORT_DPI_MINIMUM = 10;
inline constexpr uint32_t HKE_EXPORT_DPI_MAXIMUM = 1200;

// A field's text as a resolution: only decimal digits (blanks around them
// allowed) within the accepted range give 1 and the value; signs, points,
// "nan", empty or too large texts give 0. Nothing is cast before the check.
uint8_t HKE_export_dpi_from_text(const std::string &text, uint32_t *dpi);
// A stepper's value as a resolution: a finite value within the range, then
// truncated; 0 otherwise.
uint8_t HKE_export_dpi_from_value(double value, uint32_t *dpi);

class HKE_Application_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Editor)

  ZQ_Root *export_dpi_text_field = nullptr;  // outlets
  ZQ_Root *export_dpi_stepper = nullptr;

  // The engine's application companion; the preferences are its edit object.
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;

  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change() {}
  virtual void HKE_show_export_dpi();
  virtual void HKE_set_export_dpi(ZQ_Root *sender);
  HK_Engine_Preferences *HKE_preferences();
};

extern "C" void HKE_application_editor_class_setup(int32_t mode);

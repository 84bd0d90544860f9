// The magnification panel of a graphic view: the page's magnification
// factor, shown and typed as a percentage, through a field, a slider, a
// stepper and ten presets; continuous magnification while dragging;
// magnifying to all or to the selected graphics; going back to the
// previous or the original factor; and the pinned bounds an autoscaling
// magnification keeps in view.
#pragma once

#include "editors/view/hke_view_panel_editor.h"

class HK_Magnification;

inline constexpr uint32_t HKE_MAGNIFIER_PRESET_COUNT = 10;
inline constexpr double HKE_MAGNIFIER_PRESETS[HKE_MAGNIFIER_PRESET_COUNT] = {0.25, 0.5, 0.75, 1.0, 1.5,
                                                                           2.0,  3.0, 4.0,  5.0, 10.0};
// The percentages the field accepts lie above the minimum, up to the maximum.
inline constexpr double HKE_MAGNIFIER_MINIMUM_PERCENT = 0.000001;
inline constexpr double HKE_MAGNIFIER_MAXIMUM_PERCENT = 1000000.0;
// Event kinds that end a slider or stepper gesture.
inline constexpr uint32_t HKE_MAGNIFIER_EVENT_MOUSE_UP = 6;
inline constexpr uint32_t HKE_MAGNIFIER_EVENT_KEY_UP = 112;

inline constexpr const char *HKE_MAGNIFIER_NOT_A_NUMBER = "Magnification must be a valid decimal number.\n";
inline constexpr const char *HKE_MAGNIFIER_OUT_OF_RANGE = "Magnification must be between 0.000001 and 1000000.0.\n";

// The slider's range for a percentage.
double HKE_magnifier_slider_minimum(double percent);
double HKE_magnifier_slider_maximum(double percent);
// The history label for a history of n entries under the type.
std::string HKE_magnifier_history_text(uint32_t type, uint32_t entries);

class HKE_Magnifier_Editor : public HKE_Graphic_View_Panel_Editor {
  ZQ_DECLARE_CLASS(HKE_Magnifier_Editor)

  HK_Magnification *magnification = nullptr;  // not owned: the page's state
  uint8_t magnification_type = 0;             // read at attach
  int32_t highlighted_preset = -1;
  ZQ_Root *preset_buttons[HKE_MAGNIFIER_PRESET_COUNT] = {};
  ZQ_Root *magnification_type_label = nullptr;  // outlets
  ZQ_Root *magnify_slider = nullptr;
  ZQ_Root *magnify_stepper = nullptr;
  ZQ_Root *magnification_history_label = nullptr;
  ZQ_Root *slider_minimum_label = nullptr;
  ZQ_Root *slider_maximum_label = nullptr;
  ZQ_Root *magnify_text_field = nullptr;
  ZQ_Root *magnify_continuously_button = nullptr;
  ZQ_Root *encompass_graphic_button = nullptr;
  ZQ_Root *encompass_selection_button = nullptr;
  ZQ_Root *revert_to_previous_button = nullptr;
  ZQ_Root *revert_to_original_button = nullptr;
  ZQ_Root *x_minimum_text_field = nullptr;
  ZQ_Root *y_minimum_text_field = nullptr;
  ZQ_Root *x_maximum_text_field = nullptr;
  ZQ_Root *y_maximum_text_field = nullptr;
  ZQ_Root *width_text_field = nullptr;
  ZQ_Root *height_text_field = nullptr;
  ZQ_Root *enter_pinned_bounds_button = nullptr;

  HKE_Magnifier_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  // The page's magnification: the root layer's magnifier, else the page
  // layer's own; its type is kept and its pinned bounds reset.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;

  // The document marked changed and the page redisplayed; a scaling page
  // view is centred again instead.
  void HKE_commit_change() override;
  virtual void HKE_commit_page_scaling();

  virtual void HKE_refresh_tab();
  virtual void HKE_show_type_label();
  virtual void HKE_show_encompass_buttons();
  virtual void HKE_show_history();
  virtual void HKE_show_continuous_button();
  virtual void HKE_show_magnification_controls();
  virtual void HKE_show_pinned_bounds();

  virtual void HKE_magnification_action(ZQ_Root *sender);
  virtual void HKE_preset_magnification_action(ZQ_Root *sender);
  virtual void HKE_magnify_continuously_action(ZQ_Root *sender);
  virtual void HKE_encompass_graphic_action(ZQ_Root *sender);
  virtual void HKE_encompass_selection_action(ZQ_Root *sender);
  virtual void HKE_revert_to_original_action(ZQ_Root *sender);
  virtual void HKE_revert_to_previous_action(ZQ_Root *sender);
  virtual void HKE_pinned_minimum_action(ZQ_Root *sender);
  virtual void HKE_pinned_maximum_action(ZQ_Root *sender);
  virtual void HKE_pinned_size_action(ZQ_Root *sender);
  virtual void HKE_enter_pinned_bounds_action(ZQ_Root *sender);

  HK_Magnification *get_HKE_magnification() { return magnification; }
  uint8_t get_HKE_magnification_type() { return magnification_type; }
  int32_t get_HKE_highlighted_preset() { return highlighted_preset; }

 protected:
  void commit_by_type();
  void after_factor_change();
  void set_pinned(double x_min, double y_min, double x_max, double y_max);
};

extern "C" void HKE_magnifier_editor_class_setup(int32_t mode);

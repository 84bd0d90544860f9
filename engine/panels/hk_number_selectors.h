// The stepper panels of value controls: the value in a number field and on
// a slider, steps of 1, 5 or 10 increments up and down, rounding on
// request, revert, and the switch to the calculators. The date selector
// steps dates in a unit chosen from its pop-up. Every change is written
// back to the control at once and the control performs its action.
#pragma once

#include "engine/controls/hk_value_panels.h"
#include "foundation/base/zq_types.h"

class KOF_String;
class KOF_Units;
class KOF_Widestring;

class HK_Number_Selector : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Number_Selector)

  // The number fields of the stepper panel.
  double value = 0;
  double minimum = 0;
  double maximum = 0;
  double increment = 1.0;
  uint8_t wraps = 0;
  uint8_t rounds = 0;
  uint8_t relative = 0;
  uint8_t reversed = 0;
  KOF_Unit value_type = {};
  double starting_value = 0;
  // Outlets.
  ZQ_Root *background_graphic = nullptr;
  ZQ_Root *up_buttons[3] = {};    // 1, 5, 10 increments
  ZQ_Root *down_buttons[3] = {};  // 1, 5, 10 increments
  ZQ_Root *integerize_button = nullptr;
  ZQ_Root *revert_button = nullptr;
  ZQ_Root *settings_popup = nullptr;
  ZQ_Root *slider = nullptr;
  ZQ_Root *number_field = nullptr;
  ZQ_Root *number_label = nullptr;
  ZQ_Root *increment_label = nullptr;
  ZQ_Root *minimum_label = nullptr;
  ZQ_Root *maximum_label = nullptr;
  ZQ_Root *value_control = nullptr;  // not retained
  uint8_t rounding_preference = 0;
  uint32_t number_kind = 0;
  uint8_t increment_shown = 0;
  // What the panel shows, kept for its controls and readers.
  KOF_Widestring *step_titles[6] = {};  // owned: up 1, 5, 10, down 1, 5, 10
  KOF_Widestring *increment_note = nullptr;  // owned
  KOF_Widestring *number_text = nullptr;     // owned
  double slider_minimum = 0;
  double slider_maximum = 0;
  uint8_t up_enabled = 1;
  uint8_t down_enabled = 1;
  uint8_t integerize_enabled = 1;
  const char *last_message = nullptr;  // the last refusal shown

  HK_Number_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  virtual HK_Number_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager, uint32_t code);
  void KOT_register_outlets() override;
  // "Number selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  virtual void HK_update_settings_menu();
  virtual void HK_refresh_after(ZQ_Root *sender);
  virtual void HK_show_increment_note(KOF_Widestring *text);
  // The message line other editors set (nil clears it): the increment note.
  void HK_set_selector_message(KOF_Widestring *text) { HK_show_increment_note(text); }
  virtual void HK_display_value();
  // Appends to the number text the value written by its kind and, with a
  // units converter and a known unit, a blank and the unit's symbol.
  void HK_append_value_of_kind_unit_units_value(uint32_t kind, KOF_Unit unit, KOF_Units *units, double value);
  void KOT_update_labels() override;
  virtual uint8_t HK_begin_with_value_control(ZQ_Root *control);
  virtual uint8_t KOT_finish_panel();
  void KOT_close_panel() override;
  virtual void HK_dismiss_for_value_control(ZQ_Root *control);
  virtual double HK_constrain_value(double x);
  virtual void HK_take_number_text(ZQ_Root *sender);
  virtual void HK_step_up(ZQ_Root *sender);
  virtual void HK_step_down(ZQ_Root *sender);
  virtual void HK_take_rounding(ZQ_Root *sender);
  virtual void HK_revert_entry(ZQ_Root *sender);
  virtual void HK_take_setting(ZQ_Root *sender);
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual uint8_t HK_control_will_show_item_at_index_option(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                            uint32_t option);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  uint8_t HK_present_for_stepper(ZQ_Root *behaviour) override;
  // The template this class loads.
  virtual const char *HK_template_name();
  // The multiplier of the 5- or 10-button (slot 1 or 2) for the number kind.
  static double HK_step_multiplier_slot(uint32_t kind, uint32_t slot);

  double get_HK_value() const { return value; }
  ZQ_Root *get_HK_value_control() const { return value_control; }
  void set_HK_value_control(ZQ_Root *control) { value_control = control; }
  KOF_Widestring *get_HK_step_title(uint32_t index) const { return index < 6 ? step_titles[index] : nullptr; }
  KOF_Widestring *get_HK_increment_note() const { return increment_note; }
  double get_HK_slider_minimum() const { return slider_minimum; }
  double get_HK_slider_maximum() const { return slider_maximum; }
  uint8_t get_HK_up_enabled() const { return up_enabled; }
  uint8_t get_HK_down_enabled() const { return down_enabled; }
  uint8_t get_HK_increment_shown() const { return increment_shown; }
  uint8_t get_HK_rounds() const { return rounds; }
  uint32_t get_HK_number_kind() const { return number_kind; }
  KOF_Unit get_HK_value_type() const { return value_type; }
  const char *get_HK_last_message() const { return last_message; }

 protected:
  ~HK_Number_Selector() override;
  void commit(double new_value, uint32_t event_kind, ZQ_Root *sender);
  void step(ZQ_Root *sender, double sign);
  void title_step_buttons();
};

class HK_Date_Selector : public HK_Number_Selector {
  ZQ_DECLARE_CLASS(HK_Date_Selector)

  ZQ_Root *unit_popup = nullptr;

  HK_Date_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  void KOT_register_outlets() override;
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_update_labels() override;
  uint8_t HK_begin_with_value_control(ZQ_Root *control) override;
  virtual void HK_select_date_unit_item();
  virtual void HK_take_date_unit(ZQ_Root *sender);
  const char *HK_template_name() override;
  // The value-type unit of the unit pop-up's item (13, month, past the list).
  static uint32_t HK_date_unit_at_index(uint32_t index);
  // The item of a unit, all ones for a unit not in the list.
  static uint32_t HK_index_of_date_unit(uint32_t unit);
};

// Registers the stepper panels as the implementations the controls ask for.
extern "C" void HK_number_selectors_class_setup(int32_t phase);

// Buttons that open a selector panel instead of acting directly: the
// stepper (number, date or calculator panel editing a value within a
// range) and the formatter control (the panel that matches the kind of
// format its client has).
#pragma once

#include "engine/controls/hk_button_behavior.h"

// The quantity kind of dates: such a stepper opens the date selector.
inline constexpr uint32_t HK_DATE_QUANTITY_KIND = 4;

// The application's calculator preference.
enum HK_Calculator_Preference : uint32_t {
  HK_CALCULATOR_WITH_OPTION = 1,  // Option opens the calculator
  HK_CALCULATOR_PLAIN = 2,
  HK_CALCULATOR_SCIENTIFIC = 3,
};

class HK_Stepper_Behavior : public HK_Button_Behavior {
  ZQ_DECLARE_CLASS(HK_Stepper_Behavior)

  double value = 0;
  double minimum = 0;
  double maximum = 100;
  double increment = 1;
  uint8_t value_wraps = 0;
  uint8_t panel_flag = 0;
  uint8_t is_integer = 0;
  uint8_t is_relative = 0;
  uint8_t is_reversed = 0;

  HK_Stepper_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  // Opens the panel for the value (held while a panel session is open).
  void HK_send_action() override;

  double get_HK_control_value() const { return value; }
  void set_HK_control_value(double v) { value = v; }
  void set_HK_stored_control_value(double v) { value = v; }
  double get_HK_control_minimum() const { return minimum; }
  void set_HK_control_minimum(double v) { minimum = v; }
  double get_HK_control_maximum() const { return maximum; }
  void set_HK_control_maximum(double v) { maximum = v; }
  double get_HK_increment() const { return increment; }
  void set_HK_increment(double v) { increment = v; }
  uint8_t get_HK_value_wraps() const { return value_wraps; }
  void set_HK_value_wraps(uint8_t v) { value_wraps = v; }
  uint8_t get_HK_is_integer() const { return is_integer; }
  // Whole values only: panels round every value they take.
  uint8_t get_HK_forces_rounding() const { return is_integer; }
  void set_HK_is_integer(uint8_t v) { is_integer = v; }
  uint8_t get_HK_is_relative() const { return is_relative; }
  void set_HK_is_relative(uint8_t v) { is_relative = v; }
  uint8_t get_HK_is_reversed() const { return is_reversed; }
  void set_HK_is_reversed(uint8_t v) { is_reversed = v; }
  uint8_t get_HK_panel_flag() const { return panel_flag; }
  void set_HK_panel_flag(uint8_t v) { panel_flag = v; }

  // The application's calculator preference, 0 when none answers.
  uint32_t HK_calculator_preference();
};

class HK_Formatter_Behavior : public HK_Button_Behavior {
  ZQ_DECLARE_CLASS(HK_Formatter_Behavior)

  ZQ_Root *format_client = nullptr;  // not owned

  HK_Formatter_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  // Without a format client the action is performed; else the formatter
  // panel of the client's kind opens.
  void HK_send_action() override;
  // The base's hover handling only (no button hover look).
  void HK_mouse_moved(KOT_Event_Record *event) override;

  ZQ_Root *get_HK_format_client() const { return format_client; }
  void set_HK_format_client(ZQ_Root *client) { format_client = client; }
  // The panel class for a format client, nil for another kind of client.
  static ZQ_Class *HK_panel_class_for_client(ZQ_Root *client);
};

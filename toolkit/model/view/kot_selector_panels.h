// The kit's selector panels: the information note, the enter-data panel,
// the alert (and its busy variant), the read-out that follows the pointer,
// and the number, colour and menu-item pickers. They carry the panel's
// data, sizing rules, answers and presenting sequence; the graph engine's
// subclasses load the templates (KOT_load_interface:) and draw.
//
// Presenting never runs a modal loop: it returns at once, and the answer
// arrives later through the enter-data panel's completion target or the
// alert's answer callback.
#pragma once

#include <functional>

#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/view/kot_selector_panel.h"

class KOF_Widestring;
class KOT_Answer_Callback;
class KOT_Color_Value;
class KOT_Component_Registry;
class KOT_Event_Record;
class KOT_Page_Layer;
class KOT_Selector_Presenter_Interface;

// Variant code of the enter variant of the enter-data panel and the busy
// variant of the alert.
constexpr uint32_t KOT_PANEL_VARIANT_ENTER = 101;

// Background kinds the panels ask their presenter for.
enum KOT_Panel_Background_Kind : uint32_t {
  KOT_PANEL_BACKGROUND_FRAMED = 1,  // enter-data and alert panels
  KOT_PANEL_BACKGROUND_NOTE = 2,    // information panel
};

// Helpers the panel classes share.
KOT_Selector_Presenter_Interface *KOT_panel_presenter(const KOT_Selector_Panel *panel);
KOT_Component_Registry *KOT_panel_registry(const KOT_Selector_Panel *panel);
// The page layer of a host view's view master (nil when none).
KOT_Page_Layer *KOT_panel_page_layer_of_view(ZQ_Root *view);
// The concrete class registered for a panel class, else the class itself.
ZQ_Class *KOT_selector_panel_implementation_of(ZQ_Class *panel_class);
void KOT_selector_panel_set_implementation_of(ZQ_Class *panel_class, ZQ_Class *implementation);

class KOT_Information_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Information_Selector)

  KOF_Widestring *title_string = nullptr;    // owned
  KOF_Widestring *message_string = nullptr;  // owned
  ZQ_Root *title_label = nullptr;            // outlet
  ZQ_Root *message_label = nullptr;          // outlet

  KOT_Information_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                   uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  void KOT_update_labels() override;
  // width max(title, message) + 30 within 100 ... 500; height title +
  // message + 5.
  virtual KOT_Point KOT_preferred_panel_size();
  virtual uint8_t KOT_present_in_view_at_point(ZQ_Root *view, KOT_Point point);
  virtual uint8_t KOT_present_at_event(KOT_Event_Record *record);
  virtual uint8_t KOT_present_at_mouse_in_view(ZQ_Root *view);

  KOF_Widestring *get_KOT_title_string() { return title_string; }
  KOF_Widestring *get_KOT_message_string() { return message_string; }
  ZQ_Root *get_KOT_title_label() { return title_label; }
  ZQ_Root *get_KOT_message_label() { return message_label; }
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Information_Selector() override;

 private:
  uint8_t prepare_presentation();
};

// The completion target of an enter-data panel: each answer takes the
// panel and does nothing here; clients override what they need.
class KOT_Enter_Data_Client : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Enter_Data_Client)
  virtual void KOT_data_entered(ZQ_Root *panel);
  virtual void KOT_data_inserted(ZQ_Root *panel);
  virtual void KOT_data_cancelled(ZQ_Root *panel);
};

class KOT_Enter_Data_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Enter_Data_Selector)

  KOT_Enter_Data_Client *completion_target = nullptr;  // not owned
  KOF_Widestring *title_string = nullptr;              // owned
  KOF_Widestring *message_string = nullptr;            // owned
  KOF_Widestring *data_string = nullptr;               // owned
  ZQ_Root *data_field = nullptr;                       // outlets
  ZQ_Root *title_label = nullptr;
  ZQ_Root *message_label = nullptr;
  ZQ_Root *enter_button = nullptr;
  ZQ_Root *insert_button = nullptr;
  ZQ_Root *cancel_button = nullptr;

  // Loads "HKF_Enter_Data_Selector" for variant 101, else
  // "HKF_Modify_Data_Selector".
  KOT_Enter_Data_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                  uint32_t code) override;
  // The template name of a variant.
  static const char *KOT_template_name_for_variant(uint32_t code);
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  void KOT_update_labels() override;
  virtual KOT_Point KOT_preferred_panel_size();
  virtual uint8_t KOT_present_at_graphic_in_view(ZQ_Root *graphic, ZQ_Root *view);
  virtual uint8_t KOT_present_anchored_at_event(KOT_Event_Record *record);
  // Reports need-to-overload, clears the subject, NO.
  virtual uint8_t HK_run_for_control(ZQ_Root *control);
  virtual void KOT_enter_data(ZQ_Root *sender);
  virtual void KOT_insert_data(ZQ_Root *sender);
  virtual void KOT_cancel_data(ZQ_Root *sender);
  // Clears the completion target and resets the data field, then closes.
  void KOT_close_panel() override;

  KOF_Widestring *get_KOT_title_string() { return title_string; }
  KOF_Widestring *get_KOT_message_string() { return message_string; }
  KOF_Widestring *get_KOT_data_string() { return data_string; }
  ZQ_Root *get_KOT_data_field() { return data_field; }
  ZQ_Root *get_KOT_title_label() { return title_label; }
  ZQ_Root *get_KOT_message_label() { return message_label; }
  ZQ_Root *get_KOT_enter_button() { return enter_button; }
  KOT_Enter_Data_Client *get_KOT_completion_target() { return completion_target; }
  void set_KOT_completion_target(KOT_Enter_Data_Client *value) { completion_target = value; }
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Enter_Data_Selector() override;

 private:
  // The entry is copied and delivered; YES when it was valid.
  bool deliver_entry(void (KOT_Enter_Data_Client::*answer)(ZQ_Root *));
  uint8_t present_with(ZQ_Root *view, const std::function<uint8_t(KOT_Selector_Presenter_Interface *)> &present);
};

class KOT_Alert_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Alert_Selector)

  KOT_Answer_Callback *alert_callback = nullptr;  // owned
  KOF_Widestring *title_string = nullptr;         // owned
  KOF_Widestring *message_string = nullptr;       // owned
  KOF_Widestring *first_button_title = nullptr;   // owned
  KOF_Widestring *second_button_title = nullptr;  // owned
  KOF_Widestring *third_button_title = nullptr;   // owned
  ZQ_Root *title_label = nullptr;                 // outlets
  ZQ_Root *message_label = nullptr;
  ZQ_Root *indicator_graphic = nullptr;
  ZQ_Root *first_button = nullptr;
  ZQ_Root *second_button = nullptr;
  ZQ_Root *third_button = nullptr;

  // Loads "HKF_Alert_Selector_Busy" for variant 101, else "HKF_Alert_Selector".
  KOT_Alert_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                             uint32_t code) override;
  static const char *KOT_template_name_for_variant(uint32_t code);
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  void KOT_update_labels() override;
  // Width 300; the message block wraps at 300 points.
  virtual KOT_Point KOT_preferred_panel_size();
  // Empties the strings, placement 2, state 0, style 1, and a new answer
  // callback when both target and action are given.
  virtual void KOT_prepare_alert_with_target_action(ZQ_Root *target, ZQ_Selector action);
  virtual uint8_t KOT_present_at_view_in_view(ZQ_Root *view, ZQ_Root *host_view);
  virtual uint8_t KOT_present_at_graphic_in_view(ZQ_Root *graphic, ZQ_Root *view);
  virtual uint8_t KOT_present_anchored_at_event(KOT_Event_Record *record);
  // Empty hook after presenting.
  virtual void KOT_did_present();
  virtual uint8_t HK_run_for_control(ZQ_Root *control);
  virtual void KOT_choose_first_button(ZQ_Root *sender);
  virtual void KOT_choose_second_button(ZQ_Root *sender);
  virtual void KOT_choose_third_button(ZQ_Root *sender);
  // A callback still unanswered hears result 0 (closed without a button).
  void KOT_close_panel() override;

  KOF_Widestring *get_KOT_title_string() { return title_string; }
  KOF_Widestring *get_KOT_message_string() { return message_string; }
  KOF_Widestring *get_KOT_first_button_title() { return first_button_title; }
  KOF_Widestring *get_KOT_second_button_title() { return second_button_title; }
  KOF_Widestring *get_KOT_third_button_title() { return third_button_title; }
  KOT_Answer_Callback *get_KOT_alert_callback() { return alert_callback; }
  ZQ_Root *get_KOT_title_label() { return title_label; }
  ZQ_Root *get_KOT_message_label() { return message_label; }
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Alert_Selector() override;

 private:
  void choose_button(uint32_t answer);
  uint8_t present_with(ZQ_Root *view, bool dismiss_target_selectors,
                       const std::function<uint8_t(KOT_Selector_Presenter_Interface *)> &present);
};

// The read-out that follows the pointer (selection, pointer, cursor and
// move read-outs are the engine's).
class KOT_Cursor_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Cursor_Selector)

  uint8_t is_dragging = 0;
  uint8_t readout_flag = 0;
  KOT_Point readout_point = {0, 0};
  KOF_Widestring *readout_text = nullptr;    // owned
  KOF_Widestring *readout_x_text = nullptr;  // owned
  KOF_Widestring *readout_y_text = nullptr;  // owned
  ZQ_Root *further_object = nullptr;
  ZQ_Root *message_label = nullptr;  // outlet
  // The pointer message the layer under the pointer writes: a title (what a
  // press would do), the name of the graphic concerned and a status line;
  // shows_message is 1 while the title holds a transient message instead.
  KOF_Widestring *title_line = nullptr;   // owned
  KOF_Widestring *name_line = nullptr;    // owned
  KOF_Widestring *status_line = nullptr;  // owned
  uint8_t shows_message = 0;

  KOT_Cursor_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                              uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  // Only the panel view's nested selectors are dismissed / hidden.
  void KOT_close_panel() override;
  void KOT_hide_panel() override;
  virtual void KOT_show_selection_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic);
  virtual void KOT_show_pointer_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic);
  virtual void KOT_show_cursor_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic);
  virtual void KOT_show_move_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic);
  virtual void KOT_update_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic);
  virtual uint8_t KOT_readout_test_graphic(KOT_Event_Record *record, ZQ_Root *graphic);

  uint8_t get_KOT_is_dragging() { return is_dragging; }
  void set_KOT_is_dragging(uint8_t value) { is_dragging = value; }
  uint8_t get_KOT_readout_flag() { return readout_flag; }
  void set_KOT_readout_flag(uint8_t value) { readout_flag = value; }
  KOT_Point get_KOT_readout_point() { return readout_point; }
  void set_KOT_readout_point(KOT_Point value) { readout_point = value; }
  KOF_Widestring *get_KOT_readout_text() { return readout_text; }
  KOF_Widestring *get_KOT_readout_x_text() { return readout_x_text; }
  KOF_Widestring *get_KOT_readout_y_text() { return readout_y_text; }
  ZQ_Root *get_KOT_message_label() { return message_label; }
  KOF_Widestring *get_KOT_title_line() { return title_line; }
  KOF_Widestring *get_KOT_name_line() { return name_line; }
  KOF_Widestring *get_KOT_status_line() { return status_line; }
  uint8_t get_KOT_shows_message() { return shows_message; }
  void set_KOT_shows_message(uint8_t value) { shows_message = value; }
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Cursor_Selector() override;
};

class KOT_Number_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Number_Selector)

  double number_value = 0.0;
  double minimum_value = 0.0;
  double maximum_value = 0.0;
  double increment_value = 1.0;
  uint8_t number_flags[5] = {0, 0, 0, 0, 0};
  KOF_Unit dimension_unit = {};
  double further_value = 0.0;

  KOT_Number_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                              uint32_t code) override;
  // Sent by a stepper on mouse-up, with the stepper; empty here.
  virtual void KOT_run_for_stepper(ZQ_Root *stepper);
  virtual void KOT_second_stepper_hook(ZQ_Root *stepper);

  double get_KOT_number_value() { return number_value; }
  void set_KOT_number_value(double value) { number_value = value; }
  double get_KOT_minimum_value() { return minimum_value; }
  void set_KOT_minimum_value(double value) { minimum_value = value; }
  double get_KOT_maximum_value() { return maximum_value; }
  void set_KOT_maximum_value(double value) { maximum_value = value; }
  double get_KOT_increment_value() { return increment_value; }
  void set_KOT_increment_value(double value) { increment_value = value; }
  uint8_t get_KOT_number_flag_1() { return number_flags[0]; }
  void set_KOT_number_flag_1(uint8_t value) { number_flags[0] = value; }
  uint8_t get_KOT_number_flag_2() { return number_flags[1]; }
  void set_KOT_number_flag_2(uint8_t value) { number_flags[1] = value; }
  uint8_t get_KOT_number_flag_3() { return number_flags[2]; }
  void set_KOT_number_flag_3(uint8_t value) { number_flags[2] = value; }
  uint8_t get_KOT_number_flag_4() { return number_flags[3]; }
  void set_KOT_number_flag_4(uint8_t value) { number_flags[3] = value; }
  uint8_t get_KOT_number_flag_5() { return number_flags[4]; }
  void set_KOT_number_flag_5(uint8_t value) { number_flags[4] = value; }
  KOF_Unit get_KOT_dimension_unit() { return dimension_unit; }
  void set_KOT_dimension_unit(KOF_Unit value) { dimension_unit = value; }
  // The number selector steppers hand their clicks to while it is active
  // (not retained; whoever activates it clears it); nil when none.
  static KOT_Number_Selector *get_KOT_shared_instance();
  static void set_KOT_shared_instance(KOT_Number_Selector *selector);
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  // Stops being the shared instance.
  ~KOT_Number_Selector() override;
};

class KOT_Color_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Color_Selector)

  KOT_Color_Value *color_value = nullptr;  // owned (the one made at creation)

  KOT_Color_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                             uint32_t code) override;
  // Sent by a colour well (on a panel of variant 11 or 1); empty here.
  virtual void KOT_run_for_color_well(ZQ_Root *well);
  // The colour well behaviour's name: the panel takes the well.
  void KOT_attach_color_well(ZQ_Root *well) { KOT_run_for_color_well(well); }
  virtual void KOT_second_color_hook(ZQ_Root *well);
  KOT_Color_Value *get_KOT_color_value() { return color_value; }
  // Stores without retaining; the panel releases only the value it made.
  void set_KOT_color_value(KOT_Color_Value *value) { color_value = value; }
  // A colour swatch asks for a selection: the panel takes the swatch's
  // colour and, on a panel of variant 11 or 1, runs for it
  // (KOT_run_for_color_well:). Ending forgets the swatch when it is the one.
  virtual void KOT_begin_color_selection_for(ZQ_Root *swatch);
  virtual void KOT_end_color_selection_for(ZQ_Root *swatch);
  ZQ_Root *get_KOT_selection_well() { return selection_well; }
  // The colour selector swatches ask (not retained; whoever activates it
  // clears it); nil when none.
  static KOT_Color_Selector *get_KOT_shared_instance();
  static void set_KOT_shared_instance(KOT_Color_Selector *selector);
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Color_Selector() override;
  ZQ_Root *selection_well = nullptr;  // not owned

 private:
  KOT_Color_Value *own_color_value = nullptr;
};

class KOT_Menu_Items_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Menu_Items_Selector)
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

extern "C" void KOT_selector_panels_class_setup(int32_t mode);

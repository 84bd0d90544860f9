// The formatter selectors: small panels beside a formatter control that
// edit the control's format client (a string, number or date validator)
// live. Every change goes straight into the client and the control performs
// its action, so its owner re-formats at once; there is no confirm button.
// The base holds the prefix and suffix texts, the suggestion buttons and
// the unit pop-ups; the subclasses add the controls of one client kind.
#pragma once

#include "engine/controls/hk_value_panels.h"

#include <cstdint>

class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Widestring_List;

class HK_Formatter_Selector : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Formatter_Selector)

  ZQ_Root *client = nullptr;  // not retained
  ZQ_Root *suggested_prefix_button = nullptr;
  ZQ_Root *suggested_suffix_button = nullptr;
  ZQ_Root *prefix_field = nullptr;
  ZQ_Root *suffix_field = nullptr;
  ZQ_Root *dimension_prefix_popup = nullptr;
  ZQ_Root *unit_prefix_popup = nullptr;
  ZQ_Root *dimension_suffix_popup = nullptr;
  ZQ_Root *unit_suffix_popup = nullptr;
  uint32_t prefix_kind_code = 101;
  uint32_t listed_prefix_kind = 0;
  uint32_t suffix_kind_code = 1;
  uint32_t listed_suffix_kind = 0;
  ZQ_Root *control = nullptr;  // not retained
  const char *last_message = nullptr;  // the last refusal shown

  HK_Formatter_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  virtual HK_Formatter_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                          uint32_t code);
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  // "Selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_update_labels() override;
  virtual void HK_update_suggested_prefix_button();
  virtual void HK_update_suggested_suffix_button();
  virtual void HK_update_prefix_field();
  virtual void HK_update_suffix_field();
  virtual void HK_fill_prefix_dimension_menu();
  virtual void HK_update_prefix_dimension_menu();
  virtual void HK_fill_prefix_unit_menu();
  virtual void HK_reset_prefix_unit_menu();
  virtual void HK_fill_suffix_dimension_menu();
  virtual void HK_update_suffix_dimension_menu();
  virtual void HK_fill_suffix_unit_menu();
  virtual void HK_reset_suffix_unit_menu();
  virtual uint8_t HK_begin_with_control(ZQ_Root *formatter_control);
  virtual void HK_apply_suggested_prefix(ZQ_Root *sender);
  virtual void HK_apply_suggested_suffix(ZQ_Root *sender);
  virtual void HK_take_prefix_text(ZQ_Root *sender);
  virtual void HK_take_suffix_text(ZQ_Root *sender);
  virtual void HK_take_prefix_dimension(ZQ_Root *sender);
  virtual void HK_take_prefix_unit(ZQ_Root *sender);
  virtual void HK_take_suffix_dimension(ZQ_Root *sender);
  virtual void HK_take_suffix_unit(ZQ_Root *sender);
  virtual uint8_t KOT_finish_panel();
  void KOT_close_panel() override;
  virtual void HK_dismiss_for_control(ZQ_Root *formatter_control);
  virtual uint32_t KOT_validate_text_for_control(KOF_Widestring *text, ZQ_Root *for_control);
  virtual void KOT_write_validation_message_for_control(KOF_Widestring *message, ZQ_Root *for_control);
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual uint8_t HK_control_will_show_item_at_index_option(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                            uint32_t option);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  uint8_t HK_present_for_control(ZQ_Root *behaviour) override;
  // The template this class loads and the field that takes the focus.
  virtual const char *HK_template_name();
  virtual ZQ_Root *HK_first_field();

  ZQ_Root *get_HK_formatter_client() const { return client; }
  void set_HK_formatter_client(ZQ_Root *value) { client = value; }
  ZQ_Root *get_HK_served_control() const { return control; }
  void set_HK_served_control(ZQ_Root *value) { control = value; }
  uint32_t get_HK_prefix_kind_code() const { return prefix_kind_code; }
  void set_HK_prefix_kind_code(uint32_t value) { prefix_kind_code = value; }
  uint32_t get_HK_suffix_kind_code() const { return suffix_kind_code; }
  const char *get_HK_last_message() const { return last_message; }
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  // The client's prefix and suffix texts (nil when the client has none).
  KOF_Widestring *client_prefix();
  KOF_Widestring *client_suffix();
  // The served control performs its action.
  void perform_action();
  void refuse(const char *message, ZQ_Root *field);
  void fill_dimension_menu(ZQ_Root *popup);
  void update_dimension_menu(ZQ_Root *popup, uint32_t kind_code);
  void reset_unit_menu(ZQ_Root *popup);
  void fill_unit_menu(ZQ_Root *popup, uint32_t kind_code, uint32_t *listed);
  void take_unit(ZQ_Root *popup, uint32_t kind_code, KOF_Widestring *target, ZQ_Root *field);
  void take_dimension(ZQ_Root *popup, uint32_t *kind_code);
  void update_suggestion_button(ZQ_Root *button, KOF_Widestring *text, const char *none);
};

class HKF_Unit_Formatter_Selector : public HK_Formatter_Selector {
  ZQ_DECLARE_CLASS(HKF_Unit_Formatter_Selector)
  void KOT_update_labels() override;
  void HK_update_suggested_prefix_button() override;
  void HK_update_suggested_suffix_button() override;
  void HK_apply_suggested_prefix(ZQ_Root *sender) override;
  void HK_apply_suggested_suffix(ZQ_Root *sender) override;
  const char *HK_template_name() override;
};

class HK_Widestring_Formatter_Selector : public HK_Formatter_Selector {
  ZQ_DECLARE_CLASS(HK_Widestring_Formatter_Selector)
  const char *HK_template_name() override;
};

class HKF_Date_Formatter_Selector : public HK_Formatter_Selector {
  ZQ_DECLARE_CLASS(HKF_Date_Formatter_Selector)

  ZQ_Root *append_second_button = nullptr;
  ZQ_Root *insert_quarter_button = nullptr;
  ZQ_Root *format_field = nullptr;
  ZQ_Root *format_popup = nullptr;
  KOF_Widestring_List *format_titles = nullptr;  // owned, 8
  KOF_String_List *format_texts = nullptr;       // owned, 8
  uint32_t selected_format_item = 0;             // what the format pop-up shows

  HKF_Date_Formatter_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                     uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  void KOT_update_labels() override;
  virtual void HK_update_format_menu();
  virtual void HK_update_append_second_button();
  virtual void HK_update_insert_quarter_button();
  virtual void HK_update_format_field();
  virtual void HK_take_append_second(ZQ_Root *sender);
  virtual void HK_take_insert_quarter(ZQ_Root *sender);
  virtual void HK_take_format_text(ZQ_Root *sender);
  virtual void HK_take_format_menu(ZQ_Root *sender);
  // The format pop-up's choice of item i (what HK_take_format_menu: does
  // with the selected item).
  virtual void HK_choose_format_item(uint32_t item);
  const char *HK_template_name() override;
  ZQ_Root *HK_first_field() override;
  uint32_t get_HK_selected_format_item() const { return selected_format_item; }

 protected:
  ~HKF_Date_Formatter_Selector() override;
};

class HK_Number_Formatter_Selector : public HK_Formatter_Selector {
  ZQ_DECLARE_CLASS(HK_Number_Formatter_Selector)

  ZQ_Root *quantity_label = nullptr;
  ZQ_Root *format_type_popup = nullptr;
  ZQ_Root *precision_field = nullptr;
  ZQ_Root *scale_field = nullptr;
  ZQ_Root *offset_field = nullptr;
  KOF_Widestring *quantity_text = nullptr;  // owned, what the quantity label shows

  HK_Number_Formatter_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                      uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_update_labels() override;
  virtual void HK_update_quantity_label();
  virtual void HK_update_precision_field();
  virtual void HK_update_scale_field();
  virtual void HK_update_offset_field();
  virtual void HK_take_format_type(ZQ_Root *sender);
  virtual void HK_take_precision(ZQ_Root *sender);
  virtual void HK_take_scale(ZQ_Root *sender);
  virtual void HK_take_offset(ZQ_Root *sender);
  const char *HK_template_name() override;
  ZQ_Root *HK_first_field() override;
  KOF_Widestring *get_HK_quantity_text() const { return quantity_text; }
  // The pop-up item of a format kind and the kind of an item.
  static uint32_t HK_item_for_format_kind(uint32_t kind);
  static uint32_t HK_format_kind_for_item(uint32_t item);

 protected:
  ~HK_Number_Formatter_Selector() override;
};

// Registers the formatter selectors as the implementations the formatter
// controls ask for.
extern "C" void HK_formatter_selectors_class_setup(int32_t phase);

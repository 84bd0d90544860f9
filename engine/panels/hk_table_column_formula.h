// Filling a table column by a formula: the formula panel edits a column's
// formula record (the formula text, the number of rows N, a prefix and a
// suffix) and starts the computation; the column formula evaluates the
// formula for at most two rows, the preview the formula builder shows.
// The whole column is computed by the record's owner, the column's table
// formula, when the opening control performs its action.
#pragma once

#include "engine/panels/hk_formatter_selectors.h"
#include "engine/parts/hk_formula.h"

#include <cstdint>
#include <string>

class HK_Table_Formula;
class KOF_String;
class KOF_Widestring;
class KOT_Coded_Value_Record;

// The row count above which Compute asks first.
inline constexpr uint32_t HK_FORMULA_ROWS_WITHOUT_ASKING = 1000000;

class HK_Table_Column_Formula : public HK_Formula {
  ZQ_DECLARE_CLASS(HK_Table_Column_Formula)

  uint32_t first_index = 0xFFFFFFFFu;
  uint32_t second_index = 0xFFFFFFFFu;
  double first_value = 0;
  double second_value = 0;
  uint8_t uses_value = 1;

  // The formula for a user facility (the context of its sessions).
  HK_Table_Column_Formula *HK_init_with_text(ZQ_Root *facility);
  // The program for the two rows (empty when neither index is set).
  void HK_prelude_text(KOF_String *text) override;
  // "v[i] = value" for the rows set, or "No Interval Selected".
  virtual void HK_copy_result_text_into(KOF_Widestring *text);
  // Called by the running program.
  void replaceWithValue_atIndex(double value, uint32_t index);

  uint32_t get_HK_first_index() const { return first_index; }
  void set_HK_first_index(uint32_t value) { first_index = value; }
  uint32_t get_HK_second_index() const { return second_index; }
  void set_HK_second_index(uint32_t value) { second_index = value; }
  double get_HK_first_value() const { return first_value; }
  void set_HK_first_value(double value) { first_value = value; }
  double get_HK_second_value() const { return second_value; }
  void set_HK_second_value(double value) { second_value = value; }
  uint8_t get_HK_uses_value() const { return uses_value; }
  void set_HK_uses_value(uint8_t value) { uses_value = value; }
};

// The column formula program's fixed prelude, in its exact bytes.
extern const char HK_column_formula_prelude[];

class HK_Formula_Formatter_Selector : public HK_Formatter_Selector {
  ZQ_DECLARE_CLASS(HK_Formula_Formatter_Selector)

  // Template outlets (not retained).
  ZQ_Root *number_of_rows_label = nullptr;
  ZQ_Root *formula_label = nullptr;
  ZQ_Root *formula_field = nullptr;
  ZQ_Root *count_field = nullptr;
  ZQ_Root *count_stepper = nullptr;
  ZQ_Root *example_popup = nullptr;
  ZQ_Root *builder_button = nullptr;
  ZQ_Root *compute_button = nullptr;
  KOF_String *saved_formula_text = nullptr;          // owned
  HK_Table_Column_Formula *column_formula = nullptr;  // owned
  // What the panel last showed or asked (kept for templates whose labels
  // are graphics, and for a page without alerts).
  std::string rows_label_text;
  std::string formula_label_text;
  std::string alert_title;
  std::string alert_message;
  std::string alert_first_button;
  std::string alert_second_button;
  std::string shown_message;

  HK_Formula_Formatter_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                       uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  const char *HK_template_name() override;
  ZQ_Root *HK_first_field() override;
  // A formatter control, or a table's event qualifier whose formula target
  // the panel edits (opened at the column's header cell).
  uint8_t HK_present_for_control(ZQ_Root *behaviour) override;
  void KOT_close_panel() override;
  void KOT_update_labels() override;

  virtual void HK_update_value_flag();
  virtual void HK_update_formula_labels();
  virtual void HK_update_evaluation_count();
  virtual void HK_update_formula_field();
  virtual void HK_update_extra_controls();
  virtual void HK_fill_examples();
  virtual void HK_configure_prefix_field();
  virtual void HK_configure_suffix_field();
  virtual void HK_prefix_text_changed(ZQ_Root *sender);
  virtual void HK_suffix_text_changed(ZQ_Root *sender);
  virtual void HK_formula_text_changed(ZQ_Root *sender);
  virtual void HK_evaluation_count_changed(ZQ_Root *sender);
  virtual void HK_example_chosen(ZQ_Root *sender);
  virtual void HK_set_formula_text(KOF_Widestring *text);
  // The calculator's answer in formula mode: the same.
  virtual void HK_take_result_text(KOF_Widestring *text);
  virtual void HK_open_formula_builder(ZQ_Root *sender);
  virtual void HK_compute(ZQ_Root *sender);
  virtual void HK_compute_with_answer(ZQ_Root *answer);
  virtual void HK_fault_alert_did_end(ZQ_Root *answer);
  // Input checks of the count controls: 0 accepted, 101 accepted with a
  // recommendation, 201 refused; other controls go to the base.
  virtual uint32_t KOT_validation_status_of_for_control(KOF_Widestring *text, ZQ_Root *control);
  virtual void KOT_copy_validation_message_into_for_control(KOF_Widestring *message, ZQ_Root *control);
  uint32_t KOT_validate_text_for_control(KOF_Widestring *text, ZQ_Root *for_control) override;
  void KOT_write_validation_message_for_control(KOF_Widestring *message, ZQ_Root *for_control) override;

  // The formula an example item puts into the field (nil for Revert and
  // past the last).
  static const char *HK_example_formula(uint32_t index);

  KOF_String *get_HK_saved_formula_text() const { return saved_formula_text; }
  HK_Table_Column_Formula *get_HK_column_formula() const { return column_formula; }
  const std::string &get_HK_rows_label_text() const { return rows_label_text; }
  const std::string &get_HK_formula_label_text() const { return formula_label_text; }
  const std::string &get_HK_alert_title() const { return alert_title; }
  const std::string &get_HK_alert_message() const { return alert_message; }
  const std::string &get_HK_alert_first_button() const { return alert_first_button; }
  const std::string &get_HK_shown_message() const { return shown_message; }

 protected:
  ~HK_Formula_Formatter_Selector() override;
  KOT_Coded_Value_Record *record() const;
  HK_Table_Formula *owner() const;
  // The count the field shows (its integer value; the record's without a
  // field) and the formula text (the record's without a field).
  int64_t shown_count();
  std::string shown_formula();
  void show_count(uint32_t count);
  void show_message(const char *message, ZQ_Root *view);
  // Asks with an alert of the compute button (kept in the fields above
  // when the page shows none).
  void ask(const char *title, const char *message, const char *first, const char *second, const char *action);
  void copy_into_record(const std::string &formula);
  // The opening control computes: a table's qualifier, or a control
  // performing its action.
  void perform_compute();
  static std::string field_text(ZQ_Root *field);
  static void field_show(ZQ_Root *field, const std::string &text);
};

extern "C" void HK_table_column_formula_class_setup(int32_t phase);

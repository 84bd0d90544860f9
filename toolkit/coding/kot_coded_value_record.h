// A value text with an element count and wide-string prefix and suffix
// texts: the data tables fill columns from it (the count is the number of
// elements, the value text the formula), and text fields ask it for a
// format type.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Coded_Value_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Coded_Value_Record)

  // Not archived.
  uint32_t format_type = 1;
  // Archived under element_count (default 0).
  uint32_t element_count = 0;
  // Not retained, not archived.
  ZQ_Root *associated_object = nullptr;
  // Owned; archived under value_text, prefix_text and suffix_text.
  KOF_String *value_text = nullptr;
  KOF_Widestring *prefix_text = nullptr;
  KOF_Widestring *suffix_text = nullptr;

  // The keys, in order: element_count, value_text, prefix_text, suffix_text.
  static KOF_String_List *get_KOF_key_table();

  KOT_Coded_Value_Record *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Appends the prefix text, `value` and the suffix text to `target`.
  void KOT_compose_text_value(KOF_Widestring *target, KOF_Widestring *value);

  uint32_t get_KOT_format_type() const { return format_type; }
  void set_KOT_format_type(uint32_t value) { format_type = value; }
  uint32_t get_KOT_element_count() const { return element_count; }
  // The count as formulas read it (their number of rows).
  uint32_t get_KOT_value_count() const { return element_count; }
  void set_KOT_element_count(uint32_t value) { element_count = value; }
  // The count under the name the table's formula command uses.
  void set_KOT_count(uint32_t value) { element_count = value; }
  // The count under the name the table inspector uses (rows a formula fills).
  uint32_t get_KOT_row_count() const { return element_count; }
  void set_KOT_row_count(uint32_t value) { element_count = value; }
  ZQ_Root *get_KOT_associated_object() const { return associated_object; }
  void set_KOT_associated_object(ZQ_Root *value) { associated_object = value; }
  // The formula evaluator that runs the record (not retained).
  void set_KOT_formula_object(ZQ_Root *value) { associated_object = value; }
  // The owned strings themselves; callers edit them in place.
  KOF_String *get_KOT_value_text() const { return value_text; }
  KOF_Widestring *get_KOT_prefix_text() const { return prefix_text; }
  KOF_Widestring *get_KOT_suffix_text() const { return suffix_text; }

 protected:
  ~KOT_Coded_Value_Record() override;
};

// Key `index` of the record's key table.
extern "C" KOF_String *KOT_coded_value_record_key(uint32_t index);
// Class set-up: with 1 builds the keys once.
extern "C" void KOT_init_coded_value_record_class(int32_t mode);

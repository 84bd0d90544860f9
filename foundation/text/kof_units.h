// Units of measure: the unit look-up functions over the constant unit
// tables, and KOF_Units, which loads the names into wide-string lists and
// decorates value texts with units.
#pragma once

#include "foundation/core/zq_root.h"

// KOF_Unit (a unit: its quantity kind code and its unit code within the
// kind) and KOF_Dimension_Unit, the same record, are in zq_types.h.

class KOF_Widestring_List;

// Names of the quantity kinds and units, loaded into wide-string lists,
// and value texts decorated with units.
class KOF_Units : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Units)

  // The twelve kind names.
  KOF_Widestring_List *kind_names = nullptr;
  // Set to -1 at creation and never changed afterwards.
  int32_t current_language = -1;
  // For each table (Length, Weight, Temperature, Time, Currency, Angle,
  // Uno, Byte, Histogram, Categorical, Electrical Potential, layout): the
  // singular names, plural names, abbreviations and plural abbreviations
  // of its units, one element per row.
  KOF_Widestring_List *unit_lists[12][4] = {};

  // Creates the lists, each with one (empty) element per row.
  KOF_Units *KOF_init() override;
  // Fills every list from the tables (the tables hold one language);
  // nothing when the language equals the current one.
  void KOF_load_unit_names(int32_t language);
  KOF_Widestring_List *get_KOF_kind_names() const { return kind_names; }
  KOF_Widestring *KOF_kind_name(uint32_t kind) const;
  KOF_Widestring_List *KOF_unit_names_of_kind(uint32_t kind) const;
  KOF_Widestring *KOF_unit_name(KOF_Unit unit) const;
  KOF_Widestring *KOF_unit_plural_name(KOF_Unit unit) const;
  KOF_Widestring *KOF_unit_abbreviation(KOF_Unit unit) const;
  KOF_Widestring *KOF_unit_plural_abbreviation(KOF_Unit unit) const;
  // The unit's symbol, or its abbreviation when it has none.
  void KOF_append_unit_symbol_unit(KOF_Widestring *target, KOF_Unit unit) const;
  // The value text decorated with the unit's symbol or abbreviation.
  void KOF_append_quantity_to_unit_text(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *text) const;
  // The value text with the unit's name (plural for form 2).
  void KOF_append_named_quantity_to_unit_text_form(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *text,
                                                   uint32_t form) const;
  // The same two operations under the spellings their callers send: the
  // slider's read-out, the position read-out and the label text coder.
  void KOF_append_value_with_unit_unit_text(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *text) const {
    KOF_append_quantity_to_unit_text(target, unit, text);
  }
  void KOF_append_to_unit_value_text(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *text) const {
    KOF_append_quantity_to_unit_text(target, unit, text);
  }
  // Plurality 0 or 1 takes the singular name, 2 the plural.
  void KOF_append_quantity_unit_number_plurality(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *number,
                                                 uint32_t plurality) const {
    KOF_append_named_quantity_to_unit_text_form(target, unit, number, plurality);
  }
  // The symbol of a table's row (table 1-12); 1 when not empty. A row
  // past the table's end appends nothing and answers 0.
  uint8_t KOF_append_symbol_to_table_row(KOF_Widestring *target, uint32_t table, uint32_t row) const;
  // The same by kind-table index (0-11) and unit row, as unit pop-ups ask.
  uint8_t KOF_append_unit_symbol_kind_unit(KOF_Widestring *target, uint32_t kind_index, uint32_t unit) const {
    return KOF_append_symbol_to_table_row(target, kind_index + 1, unit);
  }
  uint8_t KOF_append_unit_symbol_kind_index_unit_index(KOF_Widestring *target, uint32_t kind_index,
                                                      uint32_t unit_index) const {
    return KOF_append_unit_symbol_kind_unit(target, kind_index, unit_index);
  }
  // A blank, "(", the symbol and ")"; nothing when the symbol is empty.
  uint8_t KOF_append_parenthesised_symbol_to_table_row(KOF_Widestring *target, uint32_t table, uint32_t row) const;
  // The suffix a unit pop-up's item carries after the unit's name: " (",
  // the unit's special characters and ")" for a kind index of 1 to 12
  // (the unit tables); nothing, and 0, without special characters.
  uint8_t KOF_append_unit_symbol_suffix_kind_index_unit_index(KOF_Widestring *target, uint32_t kind_index,
                                                              uint32_t unit_index) const {
    return KOF_append_parenthesised_symbol_to_table_row(target, kind_index, unit_index);
  }

 protected:
  ~KOF_Units() override;

 private:
  KOF_Widestring *element(uint32_t list, KOF_Unit unit) const;
};

extern "C" {
KOF_Unit KOF_make_unit(uint32_t kind, uint32_t code);
// Index of a kind code in the kind table (0-11), -1 for any other code
// (the layout kind 10001 has no kind row).
int32_t KOF_unit_kind_index_for_code(uint32_t kind);
// The kind code of a kind-table row, 0 past the last row.
uint32_t KOF_unit_kind_code_at_index(uint32_t index);
// The unit's row in its kind's table; -1 when unrecognised, except that
// Uno and Byte map codes they do not carry to row 0.
int32_t KOF_unit_index_in_kind(KOF_Unit unit);
// The unit code of a row; 0 past the last row or for a kind without table.
uint32_t KOF_unit_code_at_index(uint32_t kind, uint32_t row);
// One-time set-up of the units module: with mode 1, marks the unit
// tables and the kind table available (once).
void KOF_units_class_setup(int32_t mode);
// Whether the set-up has run (from the entry, a look-up or a KOF_Units).
uint8_t KOF_units_tables_available(void);
}

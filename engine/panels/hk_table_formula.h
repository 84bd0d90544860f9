// The table formula: fills one column of a table with the values of a
// formula in the row number `i` (1 to N) and, where enabled, the row's
// current value `v`. The formula is wrapped in a whole program (the
// mathematical prototypes, the FormulaContext class and a loop over the
// rows) that a protected script session compiles and runs once; each row's
// result is written back as text. The formula text itself must be one
// expression: anything else is refused as a compile failure and nothing
// runs.
#pragma once

#include "engine/parts/hk_formula.h"

class HK_Table_Data_Source;
class KOF_Collection;
class KOF_Double_Array;
class KOF_String;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Coded_Value_Record;

class HK_Table_Formula : public HK_Formula {
  ZQ_DECLARE_CLASS(HK_Table_Formula)

  HK_Table_Data_Source *table_data = nullptr;      // not retained
  KOT_Coded_Value_Record *formula_record = nullptr; // not retained
  uint32_t column_index = 0xFFFFFFFFu;
  uint8_t uses_current_values = 1;
  uint32_t number_of_rows = 0;
  // Set only while a run goes on.
  KOF_Widestring *prefix_text = nullptr;         // borrowed
  KOF_Widestring *suffix_text = nullptr;         // borrowed
  KOF_Double_Array *current_values = nullptr;    // owned
  KOF_Widestring_List *string_column = nullptr;  // borrowed
  KOF_Widestring *scratch_text = nullptr;        // owned

  // The formula for a user facility (the context of its sessions).
  virtual HK_Table_Formula *HK_init_with_user_facility(ZQ_Root *facility);
  // The whole program for the formula text.
  void HK_prelude_text(KOF_String *text) override;
  // Compiles and runs the program for the record; the outcome is the error
  // code (0, 1 compile failure or refused text, 2 run failure).
  void HK_evaluate() override;
  // One run over all rows; YES when it ran.
  virtual uint8_t HK_run_program();

  // Called by the running program (names fixed by the program text). Rows
  // outside 1..N read 0.0 and write nothing.
  // The program declares the count as int.
  int32_t numberOfRows() { return static_cast<int32_t>(number_of_rows); }
  double valueAtIndex(uint32_t row);
  void replaceWithValue_atIndex(double value, uint32_t row);

  HK_Table_Data_Source *get_HK_table_data() const { return table_data; }
  void set_HK_attached_table_data(HK_Table_Data_Source *table) { table_data = table; }
  KOT_Coded_Value_Record *get_HK_formula_record() const { return formula_record; }
  void set_HK_formula_record(KOT_Coded_Value_Record *record) { formula_record = record; }
  uint32_t get_HK_formula_column() const { return column_index; }
  void set_HK_formula_column(uint32_t column) { column_index = column; }
  uint8_t get_HK_uses_current_values() const { return uses_current_values; }
  void set_HK_uses_current_values(uint8_t value) { uses_current_values = value; }
  uint32_t get_HK_error_code() const { return status; }

 protected:
  ~HK_Table_Formula() override;
};

// The fixed texts of the table program, in their exact bytes.
extern const char HK_table_formula_prelude[];
extern const char HK_table_formula_head_with_values[];
extern const char HK_table_formula_head[];
extern const char HK_table_formula_tail[];

// The most rows one run fills (a setting, default 1,000,000): a larger row
// count is a run failure (error 2) that leaves the table as it was, since
// the column is sized to the count before the run.
uint32_t HK_table_formula_row_limit();
void HK_set_table_formula_row_limit(uint32_t rows);

// Sends the table change and column notes the table answers (by name, so
// any table holder may take them): begin, the changed column, end.
void HK_table_formula_send(ZQ_Root *table, const char *selector, uint32_t argument);

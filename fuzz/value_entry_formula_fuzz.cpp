// Fuzzes the texts users type into formulas: the first byte chooses; even,
// the rest is a table formula run over three rows of a text column; odd,
// the rest is a calculator entry evaluated and taken with "=" (the entry
// holds the text as UTF-8 reads it: whole, NUL bytes included, or nothing
// when the bytes are not UTF-8). A text that is not one expression must
// run nothing, and a formula that does not
// compile must leave the table as it was with no change begun; every run
// stays within the script budget.
#include "engine/panels/hk_calculator_panels.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tables/hk_table_data.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "platform/log/zqp_system_log.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One column of texts; counts the change brackets it is told.
class ZQF_Formula_Table : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQF_Formula_Table)
 public:
  KOF_Widestring_List *column = nullptr;
  int begins = 0;
  ZQF_Formula_Table *make() {
    KOF_init();
    column = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(0));
    for (int r = 0; r < 3; ++r) {
      KOF_Widestring *cell = HK_new_widestring("old");
      column->KOF_widestring_list_append_element(cell);
      cell->KOF_release();
    }
    return this;
  }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_TABLE_EDIT_CELL; }
  KOF_Collection *HK_column_array_at_index(uint32_t column_index) override { return column_index == 0 ? column : nullptr; }
  void HK_clear_column_at_index(uint32_t, uint32_t) override {}
  void begin(uint32_t) { ++begins; }
  bool unchanged() {
    if (column->get_KOF_length() != 3) return false;
    for (uint32_t r = 0; r < 3; ++r)
      if (HK_widestring_utf8(column->get_KOF_widestring_list_elements()[r]) != "old") return false;
    return true;
  }

 protected:
  ~ZQF_Formula_Table() override { ZQ_RELEASE(column); }
};
const ZQ_Method_Entry k_fuzz_table_methods[] = {ZQ_METHOD("HK_begin_table_change:", &ZQF_Formula_Table::begin)};
ZQ_DEFINE_CLASS(ZQF_Formula_Table, HK_Table_Data, k_fuzz_table_methods, {})

void value_entry_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_run_mode(1);
  KOM_set_script_node_budget(200000);
  KOM_set_script_time_budget(2.0);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  if (!std::freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  KOF_String *bytes = KOF_new_string(text);
  const bool refused = HK_Formula::HK_refusal_for_text(bytes) != nullptr;
  if (data[0] % 2 == 0) {
    ZQF_Formula_Table *table = (new ZQF_Formula_Table)->make();
    KOT_Coded_Value_Record *record = (new KOT_Coded_Value_Record)->KOF_init();
    record->set_KOT_element_count(3);
    KOF_String *value = record->get_KOT_value_text();
    if (value) value->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
    HK_Table_Formula *formula = (new HK_Table_Formula)->HK_init_with_user_facility(nullptr);
    formula->set_HK_attached_table_data(table);
    formula->set_HK_formula_record(record);
    formula->set_HK_formula_column(0);
    formula->set_HK_uses_current_values(0);
    formula->HK_evaluate();
    if (refused) value_entry_check(formula->get_HK_error_code() == 1 && !formula->get_HK_script_session());
    if (formula->get_HK_error_code() == 1) value_entry_check(table->begins == 0 && table->unchanged());
    formula->KOF_release();
    record->KOF_release();
    table->KOF_release();
  } else {
    HK_Calculator_Panel *panel = static_cast<HK_Calculator_Panel *>(
        (new HK_Scientific_Calculator_Panel)->KOT_init_with_selector_manager_variant(nullptr, 1));
    HK_widestring_set(panel->get_HK_entry_text(), text);
    // The entry holds text, not bytes: what is not UTF-8 never reaches it
    // (the entry stays empty), and UTF-8 is held whole, NUL bytes
    // included. The refusal is judged on what the entry holds.
    const std::string held = HK_widestring_utf8(panel->get_HK_entry_text());
    value_entry_check(held.empty() || held == text);
    KOF_String *held_bytes = KOF_new_string(held);
    const bool entry_refused = HK_Formula::HK_refusal_for_text(held_bytes) != nullptr;
    held_bytes->KOF_release();
    value_entry_check(!entry_refused || refused);
    panel->HK_refresh_entry();
    HK_Formula *formula = panel->get_HK_active_formula();
    if (entry_refused) value_entry_check(formula->get_HK_formula_status() == 1 && !formula->get_HK_script_session());
    panel->HK_key_equal(nullptr);
    panel->HK_key_sign(nullptr);
    panel->HK_key_percent(nullptr);
    panel->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}

#include "foundation/text/kof_units.h"

#include "foundation/text/kof_unit_tables.h"

#include <atomic>
#include <mutex>

namespace {

std::once_flag g_units_once;
std::atomic<bool> g_tables_available{false};

void units_set_up() {
  std::call_once(g_units_once, [] { g_tables_available.store(true, std::memory_order_release); });
}

}  // namespace

// ---- look-up functions

extern "C" KOF_Unit KOF_make_unit(uint32_t kind, uint32_t code) { return KOF_Unit{kind, code}; }

extern "C" int32_t KOF_unit_kind_index_for_code(uint32_t kind) {
  for (uint32_t i = 0; i < KOF_UNIT_KIND_COUNT; ++i)
    if (KOF_unit_kind_rows[i].code == kind) return static_cast<int32_t>(i);
  return -1;
}

extern "C" uint32_t KOF_unit_kind_code_at_index(uint32_t index) {
  units_set_up();
  return index < KOF_UNIT_KIND_COUNT ? KOF_unit_kind_rows[index].code : 0;
}

extern "C" int32_t KOF_unit_index_in_kind(KOF_Unit unit) {
  const KOF_Unit_Table *table = KOF_unit_table_for_kind(unit.kind);
  if (!table) return -1;
  for (uint32_t row = 0; row < table->count; ++row)
    if (table->rows[row].code == unit.code) return static_cast<int32_t>(row);
  return (unit.kind == 1001 || unit.kind == 1002) ? 0 : -1;
}

extern "C" uint32_t KOF_unit_code_at_index(uint32_t kind, uint32_t row) {
  units_set_up();
  const KOF_Unit_Table *table = KOF_unit_table_for_kind(kind);
  return (table && row < table->count) ? table->rows[row].code : 0;
}

extern "C" void KOF_units_class_setup(int32_t mode) {
  if (mode == 1) units_set_up();
}

extern "C" uint8_t KOF_units_tables_available(void) { return g_tables_available.load(std::memory_order_acquire); }

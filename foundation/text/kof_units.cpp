/*
 * Looks up units in the constant tables, copies their names into wide-string lists and joins value
 * texts with a symbol, abbreviation or name. KOF_init makes lists of empty elements, and
 * KOF_load_unit_names has to run before names and abbreviations have text; symbols come straight
 * from the tables and need no loading. A KOF_Unit is turned by row_of into a table index and a row
 * index, and element uses that pair to pick from unit_lists. The set-up flag only records that
 * set-up ran; no look-up tests it.
 */
#include "foundation/text/kof_units.h"

#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_unit_tables.h"

#include <cstring>

#include <atomic>
#include <mutex>

namespace {

std::once_flag g_units_once;
std::atomic<bool> g_tables_available{false};

void units_set_up() {
  // The release store pairs with the acquire load in KOF_units_tables_available, and call_once
  // keeps repeated or concurrent set-up calls to one store.
  std::call_once(g_units_once, [] { g_tables_available.store(true, std::memory_order_release); });
}

// These values are also the second index of unit_lists, and the loops over list from 0 to 3 rely
// on them having no gaps.
enum : uint32_t { k_singular = 0, k_plural = 1, k_abbreviation = 2, k_plural_abbreviation = 3 };

const char *row_text(const KOF_Unit_Row &row, uint32_t list) {
  switch (list) {
    case k_singular: return row.singular;
    case k_plural: return row.plural;
    case k_abbreviation: return row.abbreviation;
    default: return row.plural_abbreviation;
  }
}

void append_cells(KOF_Widestring *target, const uint32_t *cells) {
  for (; *cells; ++cells) KOF_widestring_append(target, *cells);
}

void append_text(KOF_Widestring *target, KOF_Widestring *text) {
  if (text) target->KOF_widestring_append_array(text);
}

void append_ascii(KOF_Widestring *target, const char *text) {
  target->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

// The row of a unit, nil when the kind or unit is unrecognised.
const KOF_Unit_Row *row_of(KOF_Unit unit, int32_t *table_index, int32_t *row_index) {
  int32_t t = KOF_unit_table_index_for_kind(unit.kind);
  int32_t r = KOF_unit_index_in_kind(unit);
  if (t < 0 || r < 0) return nullptr;
  // The outputs are written only on success, and either pointer may be null when a caller wants
  // just the row.
  if (table_index) *table_index = t;
  if (row_index) *row_index = r;
  return &KOF_unit_tables[t].rows[r];
}

// The row of a table number 1-12, nil outside the table.
const KOF_Unit_Row *row_of_table(uint32_t table, uint32_t row) {
  // Tables are numbered from 1 but rows from 0: table 7, row 6 is the percent row of Uno, at index
  // 6. Table 0 is refused first because the unsigned subtraction below would wrap.
  if (table < 1 || table > KOF_UNIT_TABLE_COUNT) return nullptr;
  const KOF_Unit_Table &t = KOF_unit_tables[table - 1];
  return row < t.count ? &t.rows[row] : nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_Units, ZQ_Root, {}, {})

KOF_Units *KOF_Units::KOF_init() {
  ZQ_Root::KOF_init();
  units_set_up();
  current_language = -1;
  // Lists that already exist are kept, so a repeated KOF_init neither leaks nor empties them.
  if (!kind_names) kind_names = (new KOF_Widestring_List)->KOF_init_with_length(KOF_UNIT_KIND_COUNT);
  for (uint32_t t = 0; t < KOF_UNIT_TABLE_COUNT; ++t)
    for (uint32_t list = 0; list < 4; ++list)
      if (!unit_lists[t][list])
        unit_lists[t][list] = (new KOF_Widestring_List)->KOF_init_with_length(KOF_unit_tables[t].count);
  return this;
}

KOF_Units::~KOF_Units() {
  ZQ_RELEASE(kind_names);
  for (auto &lists : unit_lists)
    for (auto &list : lists) ZQ_RELEASE(list);
}

void KOF_Units::KOF_load_unit_names(int32_t language) {
  if (language == current_language || !kind_names) return;
  for (uint32_t i = 0; i < KOF_UNIT_KIND_COUNT && i < kind_names->length; ++i) {
    const char *name = KOF_unit_kind_rows[i].name;
    kind_names->KOF_widestring_list_element_at_index(i)->KOF_copy_characters_length(name, std::strlen(name));
  }
  for (uint32_t t = 0; t < KOF_UNIT_TABLE_COUNT; ++t)
    for (uint32_t list = 0; list < 4; ++list) {
      KOF_Widestring_List *names = unit_lists[t][list];
      // The list's own length is tested beside the table's count, so a shorter or absent list is
      // not read past its end.
      for (uint32_t r = 0; names && r < KOF_unit_tables[t].count && r < names->length; ++r) {
        const char *text = row_text(KOF_unit_tables[t].rows[r], list);
        names->KOF_widestring_list_element_at_index(r)->KOF_copy_characters_length(text, std::strlen(text));
      }
    }
}

KOF_Widestring *KOF_Units::KOF_kind_name(uint32_t kind) const {
  int32_t i = KOF_unit_kind_index_for_code(kind);
  if (i < 0 || !kind_names || static_cast<uint32_t>(i) >= kind_names->length) return nullptr;
  return kind_names->KOF_widestring_list_element_at_index(static_cast<uint32_t>(i));
}

KOF_Widestring_List *KOF_Units::KOF_unit_names_of_kind(uint32_t kind) const {
  int32_t t = KOF_unit_table_index_for_kind(kind);
  // The list still belongs to this object, and its elements follow the table's row order, not the
  // order of the unit codes.
  return t < 0 ? nullptr : unit_lists[t][k_singular];
}

KOF_Widestring *KOF_Units::element(uint32_t list, KOF_Unit unit) const {
  int32_t t = 0, r = 0;
  if (!row_of(unit, &t, &r)) return nullptr;
  KOF_Widestring_List *names = unit_lists[t][list];
  if (!names || static_cast<uint32_t>(r) >= names->length) return nullptr;
  return names->KOF_widestring_list_element_at_index(static_cast<uint32_t>(r));
}

KOF_Widestring *KOF_Units::KOF_unit_name(KOF_Unit unit) const { return element(k_singular, unit); }
KOF_Widestring *KOF_Units::KOF_unit_plural_name(KOF_Unit unit) const { return element(k_plural, unit); }
KOF_Widestring *KOF_Units::KOF_unit_abbreviation(KOF_Unit unit) const { return element(k_abbreviation, unit); }
KOF_Widestring *KOF_Units::KOF_unit_plural_abbreviation(KOF_Unit unit) const {
  return element(k_plural_abbreviation, unit);
}

void KOF_Units::KOF_append_unit_symbol_unit(KOF_Widestring *target, KOF_Unit unit) const {
  const KOF_Unit_Row *row = row_of(unit, nullptr, nullptr);
  if (!target || !row) return;
  if (row->symbol[0]) append_cells(target, row->symbol);
  else append_text(target, KOF_unit_abbreviation(unit));
}

void KOF_Units::KOF_append_quantity_to_unit_text(KOF_Widestring *target, KOF_Unit unit, KOF_Widestring *text) const {
  if (!target) return;
  const KOF_Unit_Row *row = row_of(unit, nullptr, nullptr);
  if (!row) {
    append_text(target, text);
    return;
  }
  // With the value text 5, percent (placement 1) gives "5 %", the US dollar (3) gives "$5", and
  // the euro (2) puts its sign and a blank before the 5.
  if (row->symbol[0]) {
    switch (row->placement) {
      case 0:
        append_text(target, text);
        break;
      case 1:
        append_text(target, text);
        KOF_widestring_append(target, ' ');
        append_cells(target, row->symbol);
        break;
      case 2:
        append_cells(target, row->symbol);
        KOF_widestring_append(target, ' ');
        append_text(target, text);
        break;
      case 3:
        append_cells(target, row->symbol);
        append_text(target, text);
        break;
      // A placement outside 0 to 3 drops the value text as well as the symbol; the rows in the
      // tables use only 1, 2 and 3.
      default:
        break;
    }
    return;
  }
  KOF_Widestring *abbreviation = KOF_unit_abbreviation(unit);
  // Without a symbol the row's placement is ignored and the kind decides the order: the Australian
  // dollar gives "AUD 5", the kilobyte "5 kB".
  if (unit.kind == KOF_UNIT_KIND_CURRENCY) {
    if (abbreviation) {
      append_text(target, abbreviation);
      KOF_widestring_append(target, ' ');
    }
    append_text(target, text);
  } else {
    append_text(target, text);
    if (abbreviation) {
      KOF_widestring_append(target, ' ');
      append_text(target, abbreviation);
    }
  }
}

void KOF_Units::KOF_append_named_quantity_to_unit_text_form(KOF_Widestring *target, KOF_Unit unit,
                                                            KOF_Widestring *text, uint32_t form) const {
  if (!target) return;
  if (!row_of(unit, nullptr, nullptr)) {
    append_text(target, text);
    return;
  }
  // The value text isn't examined for its number, so the caller has to choose the form; anything
  // but 2 takes the singular.
  KOF_Widestring *name = element(form == 2 ? k_plural : k_singular, unit);
  if (unit.kind == KOF_UNIT_KIND_LAYOUT) {
    // The value text is left out here: these words replace both name and number.
    if (unit.code == 5 && form == 0) {
      append_ascii(target, "Background Page");
      return;
    }
    // These codes put the name before the number: code 3 with the text 4 gives "row #4", while
    // code 4 with form 2 falls through to "4 rows".
    if (unit.code == 1 || unit.code == 3 || unit.code == 5 || unit.code == 9 || unit.code == 11) {
      append_text(target, name);
      KOF_widestring_append(target, ' ');
      KOF_widestring_append(target, '#');
      append_text(target, text);
      return;
    }
  }
  append_text(target, text);
  if (name) {
    KOF_widestring_append(target, ' ');
    append_text(target, name);
  }
}

uint8_t KOF_Units::KOF_append_symbol_to_table_row(KOF_Widestring *target, uint32_t table, uint32_t row) const {
  const KOF_Unit_Row *r = row_of_table(table, row);
  if (!target || !r || !r->symbol[0]) return 0;
  append_cells(target, r->symbol);
  return 1;
}

uint8_t KOF_Units::KOF_append_parenthesised_symbol_to_table_row(KOF_Widestring *target, uint32_t table,
                                                                uint32_t row) const {
  const KOF_Unit_Row *r = row_of_table(table, row);
  // Tested before the first append, so a row without a symbol leaves the target unchanged and no
  // empty brackets appear. Table 7, row 6 appends " (%)".
  if (!target || !r || !r->symbol[0]) return 0;
  KOF_widestring_append(target, ' ');
  KOF_widestring_append(target, '(');
  append_cells(target, r->symbol);
  KOF_widestring_append(target, ')');
  return 1;
}

// ---- look-up functions

extern "C" KOF_Unit KOF_make_unit(uint32_t kind, uint32_t code) { return KOF_Unit{kind, code}; }

extern "C" int32_t KOF_unit_kind_index_for_code(uint32_t kind) {
  for (uint32_t i = 0; i < KOF_UNIT_KIND_COUNT; ++i)
    if (KOF_unit_kind_rows[i].code == kind) return static_cast<int32_t>(i);
  return -1;
}

extern "C" uint32_t KOF_unit_kind_code_at_index(uint32_t index) {
  units_set_up();
  // 0 is also the real code of row 0, so the answer alone doesn't tell that row from an index past
  // the end.
  return index < KOF_UNIT_KIND_COUNT ? KOF_unit_kind_rows[index].code : 0;
}

extern "C" int32_t KOF_unit_index_in_kind(KOF_Unit unit) {
  const KOF_Unit_Table *table = KOF_unit_table_for_kind(unit.kind);
  if (!table) return -1;
  // Row and code aren't interchangeable: in Categorical, code 6 stands at row 4 and code 5 at row
  // 5.
  for (uint32_t row = 0; row < table->count; ++row)
    if (table->rows[row].code == unit.code) return static_cast<int32_t>(row);
  // Because of this fallback, Byte with code 12 resolves to the row "byte" and Uno with code 99 to
  // "parts per quadrillion", whereas Length with code 12 is unrecognised. Through row_of it also
  // reaches the names and symbols.
  return (unit.kind == KOF_UNIT_KIND_UNO || unit.kind == KOF_UNIT_KIND_BYTE) ? 0 : -1;
}

extern "C" uint32_t KOF_unit_code_at_index(uint32_t kind, uint32_t row) {
  units_set_up();
  const KOF_Unit_Table *table = KOF_unit_table_for_kind(kind);
  // No unit row carries code 0, so 0 here means that there is no such row.
  return (table && row < table->count) ? table->rows[row].code : 0;
}

extern "C" void KOF_units_class_setup(int32_t mode) {
  if (mode == 1) units_set_up();
}

extern "C" uint8_t KOF_units_tables_available(void) { return g_tables_available.load(std::memory_order_acquire); }

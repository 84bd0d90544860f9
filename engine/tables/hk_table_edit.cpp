#include "engine/tables/hk_table_edit.h"

#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_edit_seams.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/base/kof_number_text.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>

namespace {

constexpr uint32_t k_edit_all = HK_TABLE_NO_INDEX;

std::string text_of(const KOF_String *s) {
  return s && s->characters ? std::string(s->characters, s->length) : std::string();
}

void set_string(KOF_String *s, const std::string &v) {
  if (s) s->KOF_copy_characters_length(v.data(), static_cast<uint32_t>(v.size()));
}

void set_wide(KOF_Widestring *w, const std::string &v) {
  if (w) w->KOF_set_from_utf8(v);
}

// The text parsed as a double; NaN when empty or not a number.
double parse_double(const std::string &s) {
  double value = 0;
  if (s.empty() || !KOF_double_from_text(s.data(), static_cast<uint32_t>(std::min<size_t>(s.size(), 0xFFFFFFFFu)),
                                         &value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

// The text parsed as a decimal unsigned; all ones when empty or not a number.
uint32_t parse_unsigned(const std::string &s) {
  uint32_t value = 0;
  if (s.empty() ||
      !KOF_unsigned_from_text(s.data(), static_cast<uint32_t>(std::min<size_t>(s.size(), 0xFFFFFFFFu)), &value))
    return 0xFFFFFFFFu;
  return value;
}

template <class C>
void release_validators(C &col) {
  for (ZQ_Root *&v : col.validators)
    if (v) {
      v->KOF_release();
      v = nullptr;
    }
  if (col.cell_validator) {
    col.cell_validator->KOF_release();
    col.cell_validator = nullptr;
  }
}

bool less_case_insensitive(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

enum {
  edit_key_name,
  edit_key_columns,
  edit_key_titles,
  edit_key_uses_validators,
  edit_key_types,
  edit_key_string_validators,
  edit_key_number_validators,
  edit_key_date_validators,
  edit_key_value_records,
  edit_key_identifier,
  edit_key_total
};

KOF_String_List *edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"table_edit_name",
                                        "table_edit_columns",
                                        "table_edit_column_titles",
                                        "table_edit_uses_validators",
                                        "table_edit_column_types",
                                        "table_edit_string_validators",
                                        "table_edit_number_validators",
                                        "table_edit_date_validators",
                                        "table_edit_value_records",
                                        "table_edit_identifier"};
    table = hk_parts::make_key_table(names, edit_key_total);
  });
  return table;
}

KOF_String *edit_key(int k) { return edit_keys()->elements[k]; }

}  // namespace

HK_Table_Edit *HK_Table_Edit::KOF_init() {
  if (!HK_Table_Data::KOF_init()) return nullptr;
  if (!table_name) table_name = (new KOF_Widestring)->KOF_init();
  uses_validators = 1;
  table_operation = 0;
  edited_column = k_edit_all;
  table_identifier = 0;
  arrangement_pending = 0;
  return this;
}

void HK_Table_Edit::report_nonconforming(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Nonconforming method."));
}

const std::string *HK_Table_Edit::cell(uint64_t index) const {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c >= columns.size() || !columns[c].exists || r >= columns[c].cells.size()) return nullptr;
  return &columns[c].cells[r];
}

void HK_Table_Edit::HK_ensure_column_at_index(uint32_t column) {
  if (column == k_edit_all) return;
  if (columns.size() <= column) columns.resize(size_t{column} + 1);
  columns[column].exists = true;
}

uint32_t HK_Table_Edit::HK_edit_type_of_column(uint32_t column) const {
  return column < columns.size() ? columns[column].type : 0;
}
void HK_Table_Edit::HK_set_edit_type_of_column(uint32_t column, uint32_t type) {
  HK_ensure_column_at_index(column);
  if (column < columns.size()) columns[column].type = type;
}

// ---- Titles ----

void HK_Table_Edit::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  set_wide(title, column < columns.size() ? columns[column].title : std::string());
}
void HK_Table_Edit::HK_replace_column_title_at_index_with(uint32_t column, KOF_Widestring *title) {
  HK_ensure_column_at_index(column);
  if (column < columns.size()) columns[column].title = title ? title->KOF_utf8_value() : std::string();
}
void HK_Table_Edit::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) {
  HK_copy_column_title_into_at_index(description, column);
}
void HK_Table_Edit::HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) {
  HK_replace_column_title_at_index_with(column, description);
}
void HK_Table_Edit::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t) {
  set_wide(instruction, "Click To Enter A String");
}
KOT_Arranger *HK_Table_Edit::KOT_arranger_with_identifier(uint64_t identifier) {
  // The table edit is itself an arranger once the listings' arranger base
  // takes it on; until then no identifier names an arranger here.
  (void)identifier;
  return nullptr;
}

void HK_Table_Edit::HK_will_update_data() {
  auto *view = dynamic_cast<KOT_Widget_Interface *>(table_graphic ? table_graphic->widget : nullptr);
  auto *counter = dynamic_cast<KOT_Document_Counter *>(view ? view->KOT_page_layer_document() : nullptr);
  table_identifier = counter ? counter->KOT_next_object_identifier() : 0;
}

// ---- Brackets ----

void HK_Table_Edit::HK_start_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT || !table_graphic) return;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init());
  name->KOF_set_from_utf8("Table Edit");
  if (KOT_Graphic_Edit *edit = table_graphic->edit_part) {
    if (edit->HK_record_history_type(name.get(), HK_HISTORY_TABLE_DATA)) ++recorded_entries;
    edit->HK_begin_change();
  }
}

void HK_Table_Edit::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_UPDATE || access == HK_TABLE_ACCESS_EDIT) {
    KOT_Graphic_Source *source = table_graphic ? table_graphic->source_part : nullptr;
    KOT_Graphic_Draw *draw = table_graphic ? table_graphic->draw_part : nullptr;
    if (source) source->HK_update_geometry();
    if (draw) draw->HK_pull_source_data();
    if (access == HK_TABLE_ACCESS_UPDATE) {
      HK_mark_column_arrangers();
    } else {
      if (table_graphic && table_graphic->edit_part) table_graphic->edit_part->HK_end_change(1);
      // Graphics bound to columns that hold nothing any more go.
      for (uint32_t c = 0; c < columns.size(); ++c)
        if ((!columns[c].exists || columns[c].cells.empty()) && !columns[c].arrangers.empty())
          HK_remove_column_graphics_at_index(c);
      if (source) source->HK_update_geometry();
      if (draw) draw->HK_pull_source_data();
    }
    if (arrangement_pending) arrange_pending();
  }
  graphs_to_refresh.clear();
  edited_column = k_edit_all;
  table_operation = 0;
}

void HK_Table_Edit::HK_start_column_edit_at_index(uint32_t column) {
  edited_column = column;
  arrangement_pending = 1;
}

void HK_Table_Edit::HK_end_column_edit() {
  if (edited_column != k_edit_all) mark_column(edited_column);
}

// ---- Shape ----

uint32_t HK_Table_Edit::get_HK_number_of_columns() {
  for (size_t c = columns.size(); c > 0; --c)
    if (columns[c - 1].exists && !columns[c - 1].cells.empty()) return static_cast<uint32_t>(c);
  return 0;
}

uint64_t HK_Table_Edit::get_HK_minimum_table_length() {
  uint32_t n = get_HK_number_of_columns();
  size_t rows = 0;
  for (uint32_t c = 0; c < n; ++c)
    if (columns[c].exists) rows = std::max(rows, columns[c].cells.size());
  return HK_table_index(n, static_cast<uint32_t>(std::min<size_t>(rows, 0xFFFFFFFFu)));
}

uint32_t HK_Table_Edit::HK_number_of_elements_in_column(uint32_t column) {
  if (column >= columns.size() || !columns[column].exists) return 0;
  return static_cast<uint32_t>(columns[column].cells.size());
}

KOF_Collection *HK_Table_Edit::HK_column_array_at_index(uint32_t column) {
  if (column >= columns.size()) return nullptr;
  auto *list = (new KOF_Widestring_List)->KOF_init();
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  for (const std::string &s : columns[column].cells) {
    w->KOF_set_from_utf8(s);
    list->KOF_widestring_list_append_element(w.get());
  }
  list->KOF_autorelease();
  return list;
}

// ---- Reading ----

void HK_Table_Edit::HK_copy_element_string(KOF_String *text, uint64_t index) {
  const std::string *c = cell(index);
  set_string(text, c ? *c : std::string());
}

namespace {

// The cell's text through a validator's display (or editing) form.
void validated_text(ZQ_Root *holder, const std::string &stored, KOF_Widestring *text, bool editing) {
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  if (!v) {
    set_wide(text, stored);
    return;
  }
  ZQ_Ref<KOF_Widestring> cell_text((new KOF_Widestring)->KOF_init());
  cell_text->KOF_set_from_utf8(stored);
  if (editing)
    v->KOT_format_edit_text_of(text, cell_text.get());
  else
    v->KOT_format_display_text_of(text, cell_text.get());
}

}  // namespace

void HK_Table_Edit::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const std::string *c = cell(index);
  if (!c) {
    set_wide(text, std::string());
    return;
  }
  validated_text(HK_validator_of_column(HK_table_index_column(index)), *c, text, false);
}

void HK_Table_Edit::HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const std::string *c = cell(index);
  if (!c) {
    set_wide(text, std::string());
    return;
  }
  validated_text(HK_validator_of_column(HK_table_index_column(index)), *c, text, true);
}

void HK_Table_Edit::HK_copy_element_display_string(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  if (const std::string *c = cell(index))
    validated_text(HK_validator_of_column(HK_table_index_column(index)), *c, text, false);
}

void HK_Table_Edit::HK_copy_column_unsigned_values_into_at_index(KOF_Unsigned_Array *values, uint32_t column) {
  if (!values) return;
  values->KOF_remove_all_elements();
  if (column >= columns.size() || !columns[column].exists) return;
  const auto &cells = columns[column].cells;
  if (columns[column].type == HK_TABLE_EDIT_COLUMN_TEXT) {
    std::vector<uint32_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return less_case_insensitive(cells[a], cells[b]); });
    for (uint32_t i : order) KOF_unsigned_array_append(values, i);
    return;
  }
  ZQ_Root *holder = columns[column].type == HK_TABLE_EDIT_COLUMN_DATE ? columns[column].validators[2]
                                                                       : HK_validator_of_column(column);
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  for (const std::string &s : cells) {
    if (v) {
      w->KOF_set_from_utf8(s);
      KOF_unsigned_array_append(values, v->KOT_unsigned_value_of_input(w.get()));
    } else {
      KOF_unsigned_array_append(values, columns[column].type == HK_TABLE_EDIT_COLUMN_DATE ? 0 : parse_unsigned(s));
    }
  }
}

void HK_Table_Edit::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  values->KOF_remove_all_elements();
  if (column >= columns.size() || !columns[column].exists) return;
  const auto &cells = columns[column].cells;
  if (columns[column].type == HK_TABLE_EDIT_COLUMN_TEXT) {
    std::vector<uint32_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return less_case_insensitive(cells[a], cells[b]); });
    for (uint32_t i : order) KOF_double_array_append(values, i);
    return;
  }
  ZQ_Root *holder = columns[column].type == HK_TABLE_EDIT_COLUMN_DATE ? columns[column].validators[2]
                                                                       : HK_validator_of_column(column);
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  for (const std::string &s : cells) {
    if (v) {
      w->KOF_set_from_utf8(s);
      KOF_double_array_append(values, v->KOT_double_value_of_input(w.get()));
    } else {
      KOF_double_array_append(values, columns[column].type == HK_TABLE_EDIT_COLUMN_DATE ? 0 : parse_double(s));
    }
  }
}

void HK_Table_Edit::HK_copy_points_into_x_column_y_column(KOG_Point_Array *points, uint32_t x_column,
                                                          uint32_t y_column) {
  if (!points) return;
  points->KOF_remove_all_elements();
  uint64_t count = ~uint64_t{0};
  for (uint32_t c : {x_column, y_column})
    if (c != k_edit_all) count = std::min<uint64_t>(count, HK_number_of_elements_in_column(c));
  if (count == ~uint64_t{0}) return;
  // Each column through its own validator, else parsed from its text.
  KOT_Validator *through[2] = {dynamic_cast<KOT_Validator *>(HK_validator_of_column(x_column)),
                               dynamic_cast<KOT_Validator *>(HK_validator_of_column(y_column))};
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  auto value = [&](uint32_t c, uint32_t r, KOT_Validator *v) {
    if (c == k_edit_all) return static_cast<double>(r) + 1;
    if (!v) return parse_double(columns[c].cells[r]);
    w->KOF_set_from_utf8(columns[c].cells[r]);
    return v->KOT_double_value_of_input(w.get());
  };
  for (uint32_t r = 0; r < count; ++r)
    KOG_point_array_append(points, KOG_Point{value(x_column, r, through[0]), value(y_column, r, through[1])});
}

void HK_Table_Edit::HK_copy_points3d_into_x_column_y_column_z_column(KOG_Point3D_Array *points, uint32_t x_column,
                                                                     uint32_t y_column, uint32_t z_column) {
  if (!points) return;
  points->KOF_remove_all_elements();
  if (z_column == k_edit_all) return;
  uint64_t count = HK_number_of_elements_in_column(z_column);
  for (uint32_t c : {x_column, y_column})
    if (c != k_edit_all) count = std::min<uint64_t>(count, HK_number_of_elements_in_column(c));
  // A number column's validator scales the parsed value.
  auto scaler = [&](uint32_t c) -> KOT_Number_Validator * {
    if (c == k_edit_all || columns[c].type != HK_TABLE_EDIT_COLUMN_NUMBER) return nullptr;
    return dynamic_cast<KOT_Number_Validator *>(columns[c].validators[HK_TABLE_EDIT_COLUMN_NUMBER - 1]);
  };
  KOT_Number_Validator *scale[3] = {scaler(x_column), scaler(y_column), scaler(z_column)};
  auto value = [&](uint32_t c, uint32_t r, KOT_Number_Validator *v) {
    if (c == k_edit_all) return static_cast<double>(r) + 1;
    double parsed = parse_double(columns[c].cells[r]);
    return v ? v->KOT_scaled_value(parsed) : parsed;
  };
  for (uint32_t r = 0; r < count; ++r)
    KOG_point3d_array_append(
        points, KOG_Point3D{value(x_column, r, scale[0]), value(y_column, r, scale[1]), value(z_column, r, scale[2])});
}

// ---- Writing ----

void HK_Table_Edit::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return;
  HK_ensure_column_at_index(c);
  auto &cells = columns[c].cells;
  if (!text) {
    if (r < cells.size()) cells.erase(cells.begin() + r);
    return;
  }
  if (r >= cells.size()) {
    if (!text->length) return;
    cells.resize(size_t{r} + 1);
  }
  cells[r] = text_of(text);
}

void HK_Table_Edit::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (!text) {
    HK_replace_element_at_with_cstring(index, nullptr);
    return;
  }
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  set_string(s.get(), text->KOF_utf8_value());
  HK_replace_element_at_with_cstring(index, s.get());
}

void HK_Table_Edit::HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return;
  HK_ensure_column_at_index(c);
  auto &cells = columns[c].cells;
  if (!text) {
    if (r < cells.size()) cells.erase(cells.begin() + r);
    return;
  }
  if (r >= cells.size()) cells.resize(size_t{r} + 1);
  if (auto *v = dynamic_cast<KOT_Validator *>(HK_validator_of_column(c))) {
    // The cell keeps its text when the typed text does not convert.
    ZQ_Ref<KOF_Widestring> stored((new KOF_Widestring)->KOF_init());
    stored->KOF_set_from_utf8(cells[r]);
    v->KOT_set_cell_from_edit_text(stored.get(), text);
    cells[r] = stored->KOF_utf8_value();
  } else {
    cells[r] = text->KOF_utf8_value();
  }
}

uint32_t HK_Table_Edit::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return 0;
  HK_ensure_column_at_index(c);
  auto &cells = columns[c].cells;
  if (r >= cells.size()) cells.resize(size_t{r} + 1);
  cells[r] = text_of(text);
  return text ? text->length : 0;
}

void HK_Table_Edit::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  report_nonconforming("HK_replace_element_at:with_unsigned:");
}
void HK_Table_Edit::HK_replace_element_at_with_double(uint64_t, double) {
  report_nonconforming("HK_replace_element_at:with_double:");
}
void HK_Table_Edit::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  report_nonconforming("HK_replace_element_at:with_point:");
}
void HK_Table_Edit::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  report_nonconforming("HK_replace_element_at:with_point3d:");
}

// ---- Structure ----

void HK_Table_Edit::HK_insert_elements_at(uint32_t count, uint64_t index) {
  if (!count) return;
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all) return;
  HK_ensure_column_at_index(c);
  auto &cells = columns[c].cells;
  if (r > cells.size()) return;
  cells.insert(cells.begin() + r, count, std::string());
}

void HK_Table_Edit::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second) return;
  uint32_t ca = HK_table_index_column(first), ra = HK_table_index_row(first);
  uint32_t cb = HK_table_index_column(second), rb = HK_table_index_row(second);
  if (ca != k_edit_all && cb != k_edit_all && (ra == k_edit_all || rb == k_edit_all)) {
    if (ca == cb) return;
    HK_ensure_column_at_index(ca);
    HK_ensure_column_at_index(cb);
    for (KOT_Arranger *a : arrangers_of({ca, cb}))
      if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_columns_exchanged_with(ca, cb);
    std::swap(columns[ca], columns[cb]);
    std::swap(columns[ca].cell_validator, columns[cb].cell_validator);  // these stay in place
    if (edited_column != k_edit_all) edited_column = cb;
    arrangement_pending = 1;
    return;
  }
  if (ca != k_edit_all && cb != k_edit_all) {
    const std::string *a = cell(first), *b = cell(second);
    std::string ta = a ? *a : std::string(), tb = b ? *b : std::string();
    ZQ_Ref<KOF_Widestring> wa((new KOF_Widestring)->KOF_init()), wb((new KOF_Widestring)->KOF_init());
    wa->KOF_set_from_utf8(ta);
    wb->KOF_set_from_utf8(tb);
    HK_replace_element_at_with_string(first, wb.get());
    HK_replace_element_at_with_string(second, wa.get());
    arrangement_pending = 1;
    mark_column(ca);
    mark_column(cb);
    return;
  }
  if (ca == k_edit_all && cb == k_edit_all && ra != k_edit_all && rb != k_edit_all && ra != rb) {
    for (uint32_t c = 0; c < columns.size(); ++c) {
      if (!columns[c].exists) continue;
      HK_exchange_element_at_with_element_at(HK_table_index(c, ra), HK_table_index(c, rb));
    }
  }
}

void HK_Table_Edit::HK_clear_data(uint32_t mode) {
  if (mode == HK_TABLE_CHANGE_REMOVE) {
    HK_release_column_arrangers();
    for (Column &col : columns) release_validators(col);
    columns.clear();
  } else if (mode == HK_TABLE_CHANGE_EMPTY) {
    for (Column &col : columns) {
      col.exists = false;
      col.cells.clear();
    }
  }
}

void HK_Table_Edit::HK_clear_column_at_index(uint32_t mode, uint32_t column) {
  if (column >= columns.size()) return;
  switch (mode) {
    case HK_TABLE_CHANGE_REMOVE:
      HK_remove_column_graphics_at_index(column);
      release_validators(columns[column]);
      columns.erase(columns.begin() + column);
      for (uint32_t c = column; c < columns.size(); ++c)
        for (KOT_Arranger *a : arrangers_of({c}))
          if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_column_replaced_by(c + 1, c);
      break;
    case HK_TABLE_CHANGE_EMPTY:
      columns[column].exists = false;
      columns[column].cells.clear();
      break;
    case HK_TABLE_CHANGE_INSERT:
      columns.insert(columns.begin() + column, Column{});
      for (uint32_t c = static_cast<uint32_t>(columns.size()) - 1; c > column; --c)
        for (KOT_Arranger *a : arrangers_of({c}))
          if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_column_replaced_by(c - 1, c);
      break;
    default: break;
  }
}

void HK_Table_Edit::HK_clear_element_at(uint32_t mode, uint64_t index) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c >= columns.size() || !columns[c].exists) return;
  auto &cells = columns[c].cells;
  switch (mode) {
    case HK_TABLE_CHANGE_INSERT:
      if (r <= cells.size()) cells.insert(cells.begin() + r, std::string());
      break;
    case HK_TABLE_CHANGE_EMPTY:
      if (r + size_t{1} == cells.size())
        cells.pop_back();
      else if (r < cells.size())
        cells[r].clear();
      break;
    case HK_TABLE_CHANGE_REMOVE:
      if (r < cells.size()) cells.erase(cells.begin() + r);
      break;
    default: break;
  }
}

void HK_Table_Edit::HK_clear_row_at_index(uint32_t mode, uint32_t row) {
  for (uint32_t c = 0; c < columns.size(); ++c) {
    if (!columns[c].exists) continue;
    auto &cells = columns[c].cells;
    if (mode == HK_TABLE_CHANGE_INSERT) {
      if (row <= cells.size()) cells.insert(cells.begin() + row, std::string());
    } else {
      HK_clear_element_at(mode, HK_table_index(c, row));
    }
    mark_column(c);
  }
}

void HK_Table_Edit::set_HK_table_name(KOF_Widestring *name) {
  if (table_name) table_name->KOF_set_from_utf8(name ? name->KOF_utf8_value() : std::string());
}

HK_Table_Edit::~HK_Table_Edit() {
  if (table_name) table_name->KOF_release();
  if (validator_text) validator_text->KOF_release();
  for (Column &col : columns) release_validators(col);
}

ZQ_Root *HK_Table_Edit::HK_validator_for_table_index(uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  if (column >= columns.size()) return nullptr;
  ZQ_Root *holder = HK_validator_of_column(column);
  if (!holder) {
    if (!columns[column].cell_validator) columns[column].cell_validator = (new KOT_String_Validator)->KOF_init();
    holder = columns[column].cell_validator;
  }
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  if (!v) return holder;
  if (!validator_text) validator_text = (new KOF_Widestring)->KOF_init();
  const std::string *c = cell(index);
  if (c) validator_text->KOF_set_from_utf8(*c);
  v->set_KOT_current_text(c ? validator_text : nullptr);
  return holder;
}

void HK_Table_Edit::HK_set_validator_for_column_type(ZQ_Root *validator, uint32_t column, uint32_t type) {
  if (type < HK_TABLE_EDIT_COLUMN_TEXT || type > HK_TABLE_EDIT_COLUMN_DATE || column == k_edit_all) return;
  if (columns.size() <= column) columns.resize(size_t{column} + 1);
  ZQ_Root *&slot = columns[column].validators[type - 1];
  if (validator) validator->KOF_retain();
  if (slot) slot->KOF_release();
  slot = validator;
}

ZQ_Root *HK_Table_Edit::HK_validator_of_column(uint32_t column) const {
  if (!uses_validators || column >= columns.size()) return nullptr;
  uint32_t type = columns[column].type;
  if (type < HK_TABLE_EDIT_COLUMN_TEXT || type > HK_TABLE_EDIT_COLUMN_DATE) return nullptr;
  return columns[column].validators[type - 1];
}

KOF_String_List *HK_Table_Edit::get_KOF_key_table() { return edit_keys(); }

void HK_Table_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_encode_object_for_key(table_name, edit_key(edit_key_name));
  ZQ_Ref<KOF_Object_Array> cell_lists((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_Widestring_List> titles((new KOF_Widestring_List)->KOF_init());
  ZQ_Ref<KOF_Unsigned_Array> types((new KOF_Unsigned_Array)->KOF_init());
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  for (const Column &col : columns) {
    ZQ_Ref<KOF_Widestring_List> list((new KOF_Widestring_List)->KOF_init());
    for (const std::string &text : col.cells) {
      w->KOF_set_from_utf8(text);
      list->KOF_widestring_list_append_element(w.get());
    }
    cell_lists->KOF_object_array_append_element(list.get());
    w->KOF_set_from_utf8(col.title);
    titles->KOF_widestring_list_append_element(w.get());
    KOF_unsigned_array_append(types.get(), col.type);
  }
  c->KOF_encode_object_for_key(cell_lists.get(), edit_key(edit_key_columns));
  c->KOF_encode_object_for_key(titles.get(), edit_key(edit_key_titles));
  c->KOF_encode_bool_for_key_default(uses_validators, edit_key(edit_key_uses_validators), 1);
  c->KOF_encode_object_for_key(types.get(), edit_key(edit_key_types));
  for (int k = 0; k < 3; ++k) {
    bool any = false;
    ZQ_Ref<KOF_Object_Array> validators((new KOF_Object_Array)->KOF_init());
    for (const Column &col : columns) {
      validators->KOF_object_array_append_element(col.validators[k]);
      any = any || col.validators[k];
    }
    if (any) c->KOF_encode_object_for_key(validators.get(), edit_key(edit_key_string_validators + k));
  }
  if (c->get_KOT_coder_history_type() != static_cast<int32_t>(HK_HISTORY_TABLE_DATA))
    c->KOT_encode_hex_unsigned_long_for_key(table_identifier, edit_key(edit_key_identifier));
}

void HK_Table_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  if (!table_graphic) table_graphic = dynamic_cast<KOT_Graphic_Master *>(c->get_KOT_owner());
  uint32_t status = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(nullptr, KOF_Widestring::KOF_class_record(),
                                                               edit_key(edit_key_name), &status);
  if (read) {
    if (table_name) table_name->KOF_set_from_utf8(static_cast<KOF_Widestring *>(read)->KOF_utf8_value());
    read->KOF_release();
  }
  ZQ_Root *lists = c->KOT_decode_object_of_class_for_key_status(nullptr, KOF_Object_Array::KOF_class_record(),
                                                                edit_key(edit_key_columns), &status);
  ZQ_Root *titles = c->KOT_decode_object_of_class_for_key_status(nullptr, KOF_Widestring_List::KOF_class_record(),
                                                                 edit_key(edit_key_titles), &status);
  ZQ_Root *types = c->KOT_decode_object_of_class_for_key_status(nullptr, KOF_Unsigned_Array::KOF_class_record(),
                                                                edit_key(edit_key_types), &status);
  if (lists || titles || types) {
    std::vector<Column> read_columns;
    auto grow = [&](uint32_t n) {
      if (read_columns.size() < n) read_columns.resize(n);
    };
    if (auto *a = static_cast<KOF_Object_Array *>(lists)) {
      grow(a->length);
      for (uint32_t i = 0; i < a->length; ++i) {
        ZQ_Root *e = a->elements[i];
        if (!e || !e->KOF_is_kind_of_class(KOF_Widestring_List::KOF_class_record())) continue;
        auto *list = static_cast<KOF_Widestring_List *>(e);
        read_columns[i].exists = true;
        for (uint32_t r = 0; r < list->length; ++r)
          read_columns[i].cells.push_back(list->elements[r] ? list->elements[r]->KOF_utf8_value() : std::string());
      }
    }
    if (auto *t = static_cast<KOF_Widestring_List *>(titles)) {
      grow(t->length);
      for (uint32_t i = 0; i < t->length; ++i)
        read_columns[i].title = t->elements[i] ? t->elements[i]->KOF_utf8_value() : std::string();
    }
    if (auto *y = static_cast<KOF_Unsigned_Array *>(types)) {
      grow(y->length);
      for (uint32_t i = 0; i < y->length; ++i) read_columns[i].type = y->elements[i];
    }
    // The validators stay with their column places; the arrangers too.
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i < read_columns.size()) {
        for (int k = 0; k < 3; ++k) std::swap(read_columns[i].validators[k], columns[i].validators[k]);
        std::swap(read_columns[i].cell_validator, columns[i].cell_validator);
        read_columns[i].arrangers.swap(columns[i].arrangers);
      } else {
        release_validators(columns[i]);
      }
    }
    columns.swap(read_columns);
  }
  for (ZQ_Root *o : {lists, titles, types})
    if (o) o->KOF_release();
  for (uint32_t k = 0; k < 3; ++k) {
    ZQ_Root *read_validators = c->KOT_decode_object_of_class_for_key_status(
        nullptr, KOF_Object_Array::KOF_class_record(), edit_key(edit_key_string_validators + static_cast<int>(k)),
        &status);
    auto *a = static_cast<KOF_Object_Array *>(read_validators);
    for (uint32_t i = 0; a && i < a->length && i < columns.size(); ++i)
      if (dynamic_cast<KOT_Validator *>(a->elements[i]))
        HK_set_validator_for_column_type(a->elements[i], i, k + 1);
    if (read_validators) read_validators->KOF_release();
  }
  uses_validators = c->KOF_decode_bool_for_key_status(uses_validators, edit_key(edit_key_uses_validators), &status);
  for (Column &col : columns)
    if (auto *number = dynamic_cast<KOT_Number_Validator *>(col.validators[HK_TABLE_EDIT_COLUMN_NUMBER - 1]))
    {
      number->set_KOT_number_type(0);
      number->set_KOT_format_flags(1);
    }
  if (c->get_KOT_coder_history_type() != static_cast<int32_t>(HK_HISTORY_TABLE_DATA)) {
    table_identifier =
        c->KOF_decode_hex_unsigned_long_for_key_status(table_identifier, edit_key(edit_key_identifier), &status);
    if (!columns.empty()) HK_ensure_column_at_index(static_cast<uint32_t>(columns.size() - 1));
  }
}

// ---- Column bindings ----

void HK_Column_Arranger_Interface::HK_arrange() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("HK_arrange"), nullptr, KOF_note(""));
}
void HK_Column_Arranger_Interface::HK_columns_exchanged_with(uint32_t, uint32_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("HK_columns_exchanged:with:"), nullptr, KOF_note(""));
}
void HK_Column_Arranger_Interface::HK_column_replaced_by(uint32_t, uint32_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("HK_column_replaced:by:"), nullptr, KOF_note(""));
}

void HK_Table_Edit::HK_add_arranger_to_column(KOT_Arranger *arranger, uint32_t column) {
  if (!arranger || column == k_edit_all) return;
  if (columns.size() <= column) columns.resize(size_t{column} + 1);
  auto &list = columns[column].arrangers;
  if (std::find(list.begin(), list.end(), arranger) == list.end()) list.push_back(arranger);
}

void HK_Table_Edit::HK_add_graph_to_refresh(KOT_Graphic_Master *graph) {
  if (graph && std::find(graphs_to_refresh.begin(), graphs_to_refresh.end(), graph) == graphs_to_refresh.end())
    graphs_to_refresh.push_back(graph);
}

uint32_t HK_Table_Edit::HK_arranger_count_of_column(uint32_t column) const {
  if (column >= columns.size()) return 0;
  uint32_t n = 0;
  for (KOT_Arranger *a : columns[column].arrangers)
    if (a) ++n;
  return n;
}

std::vector<KOT_Arranger *> HK_Table_Edit::arrangers_of(std::initializer_list<uint32_t> columns_named) const {
  std::vector<KOT_Arranger *> found;
  for (uint32_t c : columns_named) {
    if (c >= columns.size()) continue;
    for (KOT_Arranger *a : columns[c].arrangers)
      if (a && std::find(found.begin(), found.end(), a) == found.end()) found.push_back(a);
  }
  return found;
}

void HK_Table_Edit::mark_column(uint32_t column) {
  if (column >= columns.size()) return;
  for (KOT_Arranger *a : columns[column].arrangers)
    if (a) {
      a->set_KOT_needs_arranging(1);
      arrangement_pending = 1;
    }
}

void HK_Table_Edit::HK_mark_column_arrangers() {
  for (uint32_t c = 0; c < columns.size(); ++c)
    if (columns[c].exists) mark_column(c);
}

void HK_Table_Edit::arrange_pending() {
  std::vector<KOT_Arranger *> done;
  for (Column &col : columns)
    for (KOT_Arranger *a : col.arrangers) {
      if (!a || !a->get_KOT_needs_arranging() || std::find(done.begin(), done.end(), a) != done.end()) continue;
      done.push_back(a);
      if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a))
        listing->HK_arrange();
      else
        a->KOT_arrange();
      a->set_KOT_needs_arranging(0);
    }
  arrangement_pending = 0;
  std::vector<KOT_Graphic_Master *> graphs;
  graphs.swap(graphs_to_refresh);
  // Graphs sit above the tables: they are reached by name.
  for (KOT_Graphic_Master *graph : graphs) {
    ZQ_Root *layer = nullptr, *graph_template = nullptr;
    if (KOT_send_for(graph, "get_HK_data_foreground_layer", '@', &layer) && layer)
      if (auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(static_cast<KOT_Graphic_Master *>(layer)->draw_part))
        if (HK_Graphic_List *list = holder->get_HK_graphic_list()) list->HK_recompute_bounds();
    // Measure, autoscale, and fall back on the stored ranges when that fails.
    uint8_t scaled = 0;
    if (KOT_send_for(graph, "get_HK_graph_template", '@', &graph_template) && graph_template) {
      uint8_t measured = 0;
      KOT_send_for(graph_template, "HK_measure_data_extent", 'C', &measured);
      if (KOT_send_for(graph_template, "HK_autoscale", 'C', &scaled) && !scaled) {
        uint8_t applied = 0;
        KOT_send_for(graph_template, "HK_apply_stored_ranges", 'C', &applied);
      }
    }
  }
}

void HK_Table_Edit::HK_remove_column_graphics_at_index(uint32_t column) {
  if (column >= columns.size()) return;
  auto &list = columns[column].arrangers;
  for (KOT_Arranger *&a : list) {
    if (!a) continue;
    KOT_Graphic_Master *g = a->get_KOT_master();
    KOT_Graphic_Master *layer = g ? g->owner_graphic : nullptr;
    if (!layer) continue;
    auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer->draw_part);
    HK_Graphic_List *graphics = holder ? holder->get_HK_graphic_list() : nullptr;
    if (!graphics || graphics->HK_index_of_graphic(g) == 0xFFFFFFFFu) continue;
    auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part);
    if (edit && edit->get_HK_focused_graphic() == g) {
      if (g->edit_part) g->edit_part->set_KOT_is_being_edited(0);
      edit->set_HK_focused_graphic(nullptr);
      if (g->edit_part) g->edit_part->KOT_update_editor();
    }
    a = nullptr;
    if (auto *index = dynamic_cast<HK_Layer_Content_Index *>(edit ? edit->get_HK_content_index() : nullptr)) {
      index->HK_unregister_graphic(g);
      index->HK_recompute_all_bounds();
    }
  }
  list.clear();
}

void HK_Table_Edit::HK_remove_column_arranger(KOT_Arranger *arranger) {
  for (Column &col : columns) col.arrangers.erase(std::remove(col.arrangers.begin(), col.arrangers.end(), arranger),
                                                  col.arrangers.end());
}

void HK_Table_Edit::HK_sort_column_arrangers() {
  for (Column &col : columns) {
    auto place = [](KOT_Arranger *a) -> std::pair<KOT_Graphic_Master *, int64_t> {
      KOT_Graphic_Master *g = a ? a->get_KOT_master() : nullptr;
      if (!g || !g->source_part) return {nullptr, -1};
      return {g->owner_graphic, static_cast<int64_t>(g->source_part->get_KOT_list_index())};
    };
    // Within one layer the higher list index comes first; graphics of
    // different layers keep their order.
    std::stable_sort(col.arrangers.begin(), col.arrangers.end(), [&](KOT_Arranger *x, KOT_Arranger *y) {
      auto px = place(x), py = place(y);
      return px.first && px.first == py.first && px.second > py.second;
    });
  }
}

void HK_Table_Edit::HK_release_column_arrangers() {
  for (KOT_Arranger *a : [&] {
         std::vector<KOT_Arranger *> all;
         for (Column &col : columns)
           for (KOT_Arranger *x : col.arrangers)
             if (x && std::find(all.begin(), all.end(), x) == all.end()) all.push_back(x);
         return all;
       }())
    a->KOT_forget_arranger_with_identifier(table_identifier);
  for (Column &col : columns) col.arrangers.clear();
}

void HK_Table_Edit::HK_attach_public_objects_of_column_graphics() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("HK_attach_public_objects_of_column_graphics"), this,
      KOF_note("Provided by the public graphics library."));
}

void HK_Table_Edit::HK_release_public_objects_of_column_graphics() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("HK_release_public_objects_of_column_graphics"), this,
      KOF_note("Provided by the public graphics library."));
}

extern "C" void HK_table_edit_class_setup(int32_t phase) {
  if (phase == 1) HK_Table_Edit::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Edit, HK_Table_Data, {}, {})

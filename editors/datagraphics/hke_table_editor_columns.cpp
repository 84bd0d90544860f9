// The table inspector's column pages: the column list, each column's kind,
// title, format, formula and width.
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/base/kof_number_text.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include "editors/datagraphics/hke_table_editor_internal.h"

namespace {

// Sets the reminder for untyped columns apart from the red text for a missing table or column and
// the black text for typed columns.
const double k_hke_table_blue[3] = {0, 0, 1};

// A whole number typed into a field; false when the text is not one.
bool hke_table_field_integer(ZQ_Root *control, int64_t *value) {
  // Accepts an optional sign and digits, with spaces and tabs allowed only around them: " +12 "
  // gives 12, while "1 2" and "12.0" are refused. On failure *value is left as the caller set it.
  const std::string text = hke_table_field_text(control);
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  size_t end = text.find_last_not_of(" \t");
  size_t i = start;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  // A lone sign has no digits after it and is not a number.
  if (i > end) return false;
  int64_t number = 0;
  for (; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    // Capping after each digit keeps very long input from overflowing: the largest intermediate
    // value is 100000000 * 10 + 9, which fits easily in 64 bits. The cap is still far above the
    // column limit, so such input is refused as too large.
    if (number > 100000000) number = 100000000;
  }
  *value = negative ? -number : number;
  return true;
}

void hke_table_copy_record_texts(KOT_Coded_Value_Record *to, KOT_Coded_Value_Record *from) {
  KOF_String *text = from->get_KOT_value_text();
  // The text is copied by its stored length, so it need not end in a zero character; a null text
  // becomes an empty formula.
  const std::string formula = text ? std::string(text->characters, text->length) : std::string();
  hke_table_set_record_texts(to, formula.c_str(), hke_table_utf8(from->get_KOT_prefix_text()).c_str(),
                             hke_table_utf8(from->get_KOT_suffix_text()).c_str());
}

}  // namespace

// ---- Columns ----

void HKE_Table_Editor::HKE_show_column_index() {
  // A negative current_column means no column is chosen, and both index controls are then
  // disabled. Otherwise they show the index counted from one, so column 0 appears as 1.
  if (current_column < 0) {
    hke_table_show_text(column_index_text_field, "");
    hke_table_enable(column_index_text_field, false);
    hke_table_enable(column_index_stepper, false);
    return;
  }
  if (KOI_Text_Field *field = hke_table_field(column_index_text_field)) field->KOI_update_to_unsigned_value(uint32_t(current_column) + 1);
  HKE_shape_show_control_value(column_index_stepper, double(current_column) + 1);
  hke_table_enable(column_index_text_field, true);
  hke_table_enable(column_index_stepper, true);
}

// Reads the index field again before an edit, so a number typed there but not yet entered decides
// which column is changed. It returns 0 after reporting a bad index, and the callers then stop
// without touching the table.
uint8_t HKE_Table_Editor::HKE_take_column_index() {
  int64_t value = 0;
  // Without an index field there is nothing to read, and the current column is good enough if
  // there is one.
  if (!column_index_text_field) return current_column >= 0 ? 1 : 0;
  const bool read = hke_table_field_integer(column_index_text_field, &value);
  const char *message = nullptr;
  if (!read || value < 1) message = "The column index must be greater than or equal to 1.\n";
  else if (value > HKE_TABLE_COLUMN_LIMIT) message = "The column index must be less than or equal to 1000.\n";
  if (message) {
    // The field goes back to the current index before the report, and current_column keeps its old
    // value.
    HKE_show_column_index();
    report(message, column_index_text_field);
    return 0;
  }
  // Accepted entries run from 1 to the limit and become indices from 0, so 1 gives column 0.
  current_column = int32_t(value - 1);
  return 1;
}

void HKE_Table_Editor::HKE_choose_column_index(ZQ_Root *sender) {
  int64_t value = 0;
  const bool from_field = sender && sender == column_index_text_field;
  // The stepper is matched through HKE_shape_sender_is and not by pointer alone, and a sender that
  // is neither control is ignored.
  const bool from_stepper = !from_field && HKE_shape_sender_is(sender, column_index_stepper);
  if (from_field) {
    // Unreadable text becomes 0, which falls under the "at least 1" message below, so it needs no
    // message of its own.
    if (!hke_table_field_integer(column_index_text_field, &value)) value = 0;
  } else if (from_stepper) {
    const double stepped = HKE_shape_control_value(column_index_stepper);
    // Converting a double outside the integer's range is undefined in C++, so the value is limited
    // to -1 through 1.0e8 before the cast. Infinite and NaN values become 0, and a fraction is cut
    // off: 3.7 gives 3.
    value = std::isfinite(stepped) ? int64_t(std::trunc(std::max(-1.0, std::min(stepped, 1.0e8)))) : 0;
  } else {
    return;
  }
  if (value < 1 || value > HKE_TABLE_COLUMN_LIMIT) {
    HKE_show_column_index();
    report(value < 1 ? "The column index must be greater than or equal to 1.\n"
                     : "The column index must be less than or equal to 1000.\n",
           column_index_text_field);
    return;
  }
  current_column = int32_t(value - 1);
  // The table is asked to have this column before the pages are filled, as a chosen index may lie
  // past the last one.
  if (table_store) table_store->HK_ensure_column_at_index(uint32_t(current_column));
  // Only the control the user did not touch is updated; the other already shows the new index.
  if (from_field) HKE_shape_show_control_value(column_index_stepper, double(value));
  else if (KOI_Text_Field *field = hke_table_field(column_index_text_field)) field->KOI_update_to_unsigned_value(uint32_t(value));
  HKE_show_current_column();
}

void HKE_Table_Editor::HKE_show_column_header() {
  std::string header;
  if (has_column()) {
    KOF_Widestring_List *headers = table_store->get_HK_column_titles();
    // The list of titles can be shorter than the list of columns, and a column past its end shows
    // an empty title.
    if (headers && uint32_t(current_column) < headers->length) header = hke_table_utf8(headers->elements[current_column]);
  }
  hke_table_show_text(column_header_text_field, header);
  hke_table_enable(column_header_text_field, has_column());
}

void HKE_Table_Editor::HKE_change_column_header(ZQ_Root *) {
  // Fixes the target column first, since the title may be entered while a new index is still
  // waiting in its field.
  if (!table_store || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  start_table_edit();
  table_store->HK_start_column_edit_at_index(c);
  table_store->set_HK_table_operation(5);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(hke_table_field_text(column_header_text_field).c_str()));
  table_store->HK_replace_column_title_at_index_with(c, text.get());
  // A new title can need other room, so the cells are laid out before the headers are told of it
  // and the page is redrawn. The draw part may be of another class, in which case this is skipped.
  if (auto *draw = dynamic_cast<HK_Data_Table_Draw *>(draw_part)) {
    if (HK_Cell_Grid *cells = draw->get_HK_cell_layout()) cells->HK_layout_cells();
    draw->HK_headers_did_layout();
  }
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Table_Editor::HKE_show_column_format_type() {
  hke_table_enable(column_format_type_popup, has_column());
  // The type number is used directly as the menu position, and HKE_choose_column_format_type reads
  // it back the same way, so the menu's order must follow the numbering of the types.
  HKE_shape_show_popup_index(column_format_type_popup, has_column() ? type_of_column(current_column) : 0);
}

void HKE_Table_Editor::HKE_choose_column_format_type(ZQ_Root *) {
  const uint32_t type = HKE_shape_popup_index(column_format_type_popup);
  // The upper bound also rejects 0xFFFFFFFF, the value the other menus here treat as "no choice".
  if (!table_store || type > HKE_TABLE_TYPE_DATE || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  start_table_edit();
  table_store->HK_start_column_edit_at_index(c);
  table_store->HK_set_edit_type_of_column(c, type);
  table_store->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  // This call comes first because it can create the formatter for the new type. The operations
  // menu and the dimension and unit menus below read that formatter and would otherwise show the
  // state from before.
  HKE_show_column_formatter();
  HKE_enable_formatter_operations();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
  HKE_show_column_formula();
}

// Shows the formatter for the column's type and, if a typed column has none, gives it a default
// one. Showing can thus change the table. Untyped columns get no formatter, and the button is then
// disabled with "---" as its title.
void HKE_Table_Editor::HKE_show_column_formatter() {
  ZQ_Root *client = nullptr;
  std::string title = "---";
  if (has_column()) {
    const uint32_t c = uint32_t(current_column);
    const uint32_t type = type_of_column(current_column);
    if (type >= HKE_TABLE_TYPE_TEXT && type <= HKE_TABLE_TYPE_DATE) {
      client = formatter_of(c, type);
      if (!client) {
        ZQ_Root *made = type == HKE_TABLE_TYPE_TEXT     ? static_cast<ZQ_Root *>((new KOT_String_Validator_Variant)->KOF_init())
                        : type == HKE_TABLE_TYPE_NUMBER ? static_cast<ZQ_Root *>((new KOT_Number_Validator)->KOF_init_with_value_kind(2))
                                                        : static_cast<ZQ_Root *>((new KOT_Date_Validator)->KOF_init());
        set_formatter(c, type, made);
        // The reference held here is given up once the column has the formatter. The client is
        // then read back from the column, so made is not used after its release.
        made->KOF_release();
        client = formatter_of(c, type);
      }
      if (type == HKE_TABLE_TYPE_TEXT) {
        title = "ABC";
      } else if (type == HKE_TABLE_TYPE_NUMBER) {
        title = "3.14159";
      } else {
        // The date button shows today's date in local time as its sample. The format takes ten
        // characters for a four-digit year, well within the buffer, and localtime_r fills a local
        // struct instead of shared static storage.
        char buffer[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(buffer, sizeof buffer, "%m/%d/%Y", &local);
        title = buffer;
      }
    }
  }
  hke_table_enable(column_formatter_button, client != nullptr);
  show_client(column_formatter_button, &formatter_client, client, &formatter_title, title);
}

// Puts the object to be edited and its title on a control, for both the column formatter and the
// formula. The slot holds a plain pointer and takes no reference, so the object must be kept alive
// by its owner for as long as the slot names it.
void HKE_Table_Editor::show_client(ZQ_Root *control, ZQ_Root **client_slot, ZQ_Root *client,
                                   KOF_Widestring **title_slot, const std::string &title) {
  *client_slot = client;
  // The title is stored before the button gets it, as the button is handed the string in the slot.
  hke_table_set_wide(title_slot, title.c_str());
  // The same behavior object is tried as two classes in turn, and each part is set only if the
  // cast succeeds.
  if (auto *stepper = dynamic_cast<HK_Formatter_Behavior *>(HKE_shape_behavior_of(control)))
    stepper->set_HK_format_client(client);
  if (auto *button = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(control))) button->set_HK_title(*title_slot);
}

// The formatter has already been changed in place, so the column edit here is empty apart from the
// operation code: it tells the table that something changed and then redraws. The dimension and
// unit menus end here as well.
void HKE_Table_Editor::HKE_column_formatter_did_change(ZQ_Root *) {
  if (!has_column()) return;
  start_table_edit();
  table_store->HK_start_column_edit_at_index(uint32_t(current_column));
  table_store->set_HK_table_operation(12);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Table_Editor::HKE_enable_formatter_operations() {
  bool any = false;
  if (has_column()) {
    const uint32_t c = uint32_t(current_column);
    // One formatter of any kind, or a formula, is enough, even if it is not the one the column's
    // present type uses.
    any = formatter_of(c, 1) || formatter_of(c, 2) || formatter_of(c, 3) || formula_of(c);
  }
  hke_table_enable(formatter_operation_popup, any);
}

// Builds a fixed row of entries after the title. A missing formatter keeps its place as a disabled
// "No ..." entry, so positions 0 to 4 mean the same in HKE_choose_formatter_operation whatever the
// column has.
void HKE_Table_Editor::HKE_fill_formatter_operations_popup() {
  HK_Popup_Button_Qualifier *popup = hke_table_popup(formatter_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (!has_column()) return;
  const uint32_t c = uint32_t(current_column);
  hke_table_add_item(popup, "Formatters");
  // Entry i stands for formatter kind i + 1, and the last one for the formula.
  const bool present[4] = {formatter_of(c, 1) != nullptr, formatter_of(c, 2) != nullptr, formatter_of(c, 3) != nullptr,
                           formula_of(c) != nullptr};
  const char *names[4] = {"Text", "Number", "Date", "Formula"};
  for (int i = 0; i < 4; ++i)
    hke_table_add_item(popup, std::string(present[i] ? "Remove " : "No ") + names[i] + " Formatter", present[i]);
  // The only entry that may be absent comes last, so it shifts none of the others.
  if (present[0] || present[1] || present[2] || present[3]) hke_table_add_item(popup, "Remove All Formatters");
}

// Makes the column untyped after a formatter has been removed. If the type were kept,
// HKE_show_column_formatter, reached through refresh_formatting, would at once create a default
// formatter in place of the removed one.
void HKE_Table_Editor::reset_column_type(uint32_t column) {
  start_table_edit();
  table_store->HK_start_column_edit_at_index(column);
  table_store->HK_set_edit_type_of_column(column, HKE_TABLE_TYPE_NONE);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  refresh_formatting();
}

// The formatter is shown before the dimension and unit, because they are read from it.
void HKE_Table_Editor::refresh_formatting() {
  HKE_show_column_format_type();
  HKE_show_column_formatter();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
}

// Positions 0 to 2 remove one formatter, 3 the formula and 4 everything. A removal that finds
// nothing changes nothing and refreshes nothing.
void HKE_Table_Editor::HKE_choose_formatter_operation(ZQ_Root *) {
  const int32_t item = hke_table_pulled_item(formatter_operation_popup);
  if (!has_column() || item < 0 || item > 4) return;
  const uint32_t c = uint32_t(current_column);
  // The type is read before anything is removed and tells later whether the column must be reset.
  const uint32_t type = type_of_column(current_column);
  if (item <= 2) {
    const uint32_t kind = uint32_t(item) + 1;
    if (!formatter_of(c, kind)) return;
    set_formatter(c, kind, nullptr);
    // A typed column goes back to HKE_TABLE_TYPE_NONE when a formatter is removed; an untyped one
    // has nothing to reset.
    if (type != HKE_TABLE_TYPE_NONE) reset_column_type(c);
    HKE_enable_formatter_operations();
    return;
  }
  if (item == 3) {
    if (!formula_of(c)) return;
    set_formula(c, nullptr);
    // A formula does not depend on the column's type, so removing it leaves the type and the
    // formatters alone.
    HKE_show_column_formula();
    HKE_enable_formatter_operations();
    return;
  }
  // The flags gather what was removed, so the column is reset and the controls refreshed once at
  // the end and not after each removal.
  bool formatter_removed = false, formula_removed = false;
  for (uint32_t kind = 1; kind <= 3; ++kind)
    if (formatter_of(c, kind)) {
      set_formatter(c, kind, nullptr);
      formatter_removed = true;
    }
  if (formula_of(c)) {
    set_formula(c, nullptr);
    formula_removed = true;
  }
  if (formatter_removed && type != HKE_TABLE_TYPE_NONE) reset_column_type(c);
  if (formula_removed) HKE_show_column_formula();
  if (formatter_removed || formula_removed) HKE_enable_formatter_operations();
}

// Date columns have a fixed kind, number columns take theirs from their formatter, and other
// columns have 0. The kind is a code and the menu works by position, so it is converted first; a
// code without a position selects nothing.
void HKE_Table_Editor::HKE_show_column_dimension() {
  uint32_t kind = 0;
  const uint32_t type = has_column() ? type_of_column(current_column) : 0;
  if (type == HKE_TABLE_TYPE_DATE) {
    kind = 4;
  } else if (type == HKE_TABLE_TYPE_NUMBER) {
    if (auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2)))
      kind = formatter->get_KOT_dimension_unit().kind;
  }
  const int32_t index = KOF_unit_kind_index_for_code(kind);
  HKE_shape_show_popup_index(column_dimension_popup, index < 0 ? 0xFFFFFFFFu : uint32_t(index));
  // The dimension of a date column is shown but cannot be changed.
  hke_table_enable(column_dimension_popup, type == HKE_TABLE_TYPE_NUMBER);
}

void HKE_Table_Editor::HKE_choose_column_dimension(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(column_dimension_popup);
  if (index == 0xFFFFFFFFu) return;
  const uint32_t kind = KOF_unit_kind_code_at_index(index);
  if (has_column() && type_of_column(current_column) == HKE_TABLE_TYPE_NUMBER) {
    auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2));
    // A unit code belongs to its kind, so a new kind starts with code 0, no particular unit.
    if (formatter) formatter->set_KOT_dimension_unit(KOF_Unit{kind, 0});
    // The unit menu is filled again for the new kind before the table is told of the change.
    HKE_show_column_unit();
    if (formatter) {
      HKE_column_formatter_did_change(nullptr);
    }
    return;
  }
  // For a column that is not numeric the choice is not stored; the unit menu is just shown again
  // from the column's state.
  HKE_show_column_unit();
}

// Fills the unit menu for the column's kind of quantity and selects its unit.
void HKE_Table_Editor::HKE_show_column_unit() {
  const uint32_t type = has_column() ? type_of_column(current_column) : 0;
  KOF_Unit unit{0, 0};
  if (type == HKE_TABLE_TYPE_DATE) unit = KOF_Unit{4, 0};
  else if (type == HKE_TABLE_TYPE_NUMBER)
    if (auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2)))
      unit = formatter->get_KOT_dimension_unit();
  HK_Popup_Button_Qualifier *popup = hke_table_popup(column_unit_popup);
  // Listing the units is skipped while the kind stays the same. last_listed_quantity_kind records
  // which kind the menu holds, and HKE_choose_column_unit relies on it to turn a position back
  // into a unit.
  if (int32_t(unit.kind) != last_listed_quantity_kind && popup) {
    last_listed_quantity_kind = int32_t(unit.kind);
    popup->HK_remove_all_items();
    // This first entry moves the units down by one: the unit at index 2 of its kind is entry 3.
    // The selection below adds the one, and HKE_choose_column_unit takes it off again.
    hke_table_add_item(popup, type == HKE_TABLE_TYPE_DATE ? "Derived" : "No Unit");
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    // Kind 0 has no units to list, and a missing units object leaves only the first entry as well.
    KOF_Widestring_List *names = units && unit.kind ? units->KOF_unit_names_of_kind(unit.kind) : nullptr;
    const int32_t kind_index = KOF_unit_kind_index_for_code(unit.kind);
    for (uint32_t i = 0; names && i < names->length; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
      title->KOF_widestring_copy_from(names->elements[i]);
      if (kind_index >= 0) units->KOF_append_unit_symbol_suffix_kind_index_unit_index(title.get(), uint32_t(kind_index) + 1, i);
      if (HK_Control_Item *item = popup->HK_add_item_with_title(title.get())) item->set_KOI_is_enabled(1);
    }
  }
  if (unit.kind) {
    HKE_shape_show_popup_index(column_unit_popup, uint32_t(KOF_unit_index_in_kind(unit) + 1));
    hke_table_enable(column_unit_popup, type == HKE_TABLE_TYPE_NUMBER);
  } else {
    HKE_shape_show_popup_index(column_unit_popup, 0);
    hke_table_enable(column_unit_popup, false);
  }
}

void HKE_Table_Editor::HKE_choose_column_unit(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(column_unit_popup);
  if (index == 0xFFFFFFFFu || !has_column() || type_of_column(current_column) != HKE_TABLE_TYPE_NUMBER) return;
  auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2));
  if (!formatter) return;
  // Entry 0 means no particular unit and entry 3 the unit at index 2 of the listed kind. The
  // recorded kind is signed, so a negative one is raised to 0 before the cast.
  const uint32_t code =
      index == 0 ? 0 : KOF_unit_code_at_index(uint32_t(std::max(last_listed_quantity_kind, 0)), index - 1);
  // Only the unit code is replaced; the kind is carried over from the formatter.
  formatter->set_KOT_dimension_unit(KOF_Unit{formatter->get_KOT_dimension_unit().kind, code});
  HKE_column_formatter_did_change(nullptr);
}

void HKE_Table_Editor::HKE_show_ordinal_operation() {
  if (!table_store) return set_label_text(ordinal_operation_label, "There is no table data backstore", k_hke_table_red);
  if (current_column < 0) return set_label_text(ordinal_operation_label, "No Column Has Been Selected", k_hke_table_red);
  KOF_Unsigned_Array *types = table_store->get_HK_column_types();
  // The list of types is read directly, so that a column past its end gets its own message instead
  // of passing for an untyped one.
  if (!types || uint32_t(current_column) >= types->length)
    return set_label_text(ordinal_operation_label, "Column Is Out Of Bounds", k_hke_table_red);
  switch (types->elements[current_column]) {
    case HKE_TABLE_TYPE_TEXT:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Lexical Order", k_hke_table_black);
    case HKE_TABLE_TYPE_NUMBER:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Numeric Range Value", k_hke_table_black);
    case HKE_TABLE_TYPE_DATE:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Seconds Value", k_hke_table_black);
    default:
      return set_label_text(ordinal_operation_label, "Reminder: Ordinal Operations Based On Decimal Interpretation",
                            k_hke_table_blue);
  }
}

// Composes the three column labels together, so they agree on whether there is a table, a column
// and a valid index.
void HKE_Table_Editor::HKE_show_column_information() {
  std::string info, value, formatting;
  if (!table_store) {
    info = value = formatting = "There is no table data backstore";
  } else if (current_column < 0) {
    info = value = formatting = "No Column Has Been Selected";
  } else {
    const std::string number = hke_table_unsigned_text(uint64_t(current_column) + 1);
    // current_column can point past the last column, so the index is checked before the table is
    // asked for the number of rows.
    if (uint32_t(current_column) < column_list_count()) {
      info = "Selected Column #" + number + " Has " +
             hke_table_unsigned_text(table_store->HK_number_of_elements_in_column(uint32_t(current_column))) + " Rows";
      value = "Column #" + number + " Value Generation";
      formatting = "Column #" + number + " Formatting And Units";
    } else {
      info = "Selected Column #" + number + " Is Out Of Bounds";
      value = formatting = "Column Is Out Of Bounds";
    }
  }
  set_label_text(current_column_info_label, info.c_str());
  set_label_text(current_column_value_label, value.c_str());
  set_label_text(current_column_formatting_label, formatting.c_str());
}

// Gives the formula control a record to edit for the current column, the column's own or else a
// placeholder, and aims the evaluator at it.
void HKE_Table_Editor::HKE_show_column_formula() {
  if (!has_column()) {
    hke_table_enable(formula_formatter, false);
    // The old client is dropped, so the control no longer refers to the record of an earlier
    // column.
    formula_client = nullptr;
    if (auto *stepper = dynamic_cast<HK_Formatter_Behavior *>(HKE_shape_behavior_of(formula_formatter)))
      stepper->set_HK_format_client(nullptr);
    return;
  }
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
  std::string title;
  if (!record) {
    // One placeholder record is reused for columns without a formula. It is emptied each time, or
    // text typed for one column would turn up under the next. It is not attached to the column
    // here; HKE_assign_column_formula makes the real record.
    if (placeholder_formula) {
      placeholder_formula->set_KOT_row_count(0);
      if (KOF_String *text = placeholder_formula->get_KOT_value_text()) text->length = 0;
      if (KOF_Widestring *prefix = placeholder_formula->get_KOT_prefix_text()) prefix->length = 0;
      if (KOF_Widestring *suffix = placeholder_formula->get_KOT_suffix_text()) suffix->length = 0;
    } else {
      placeholder_formula = (new KOT_Coded_Value_Record)->KOF_init();
    }
    record = placeholder_formula;
    title = "No Formula (Select To Assign)";
  } else {
    KOF_String *text = record->get_KOT_value_text();
    title = text && text->length ? std::string(text->characters, text->length) : "Empty Formula (Select To Assign)";
  }
  // The one evaluator is shared by the columns, so its table, record and column are set again each
  // time another column is shown.
  record->set_KOT_formula_object(formula_evaluator);
  formula_evaluator->set_HK_attached_table_data(table_store);
  formula_evaluator->set_HK_formula_record(record);
  formula_evaluator->set_HK_formula_column(c);
  hke_table_enable(formula_formatter, true);
  show_client(formula_formatter, &formula_client, record, &formula_title, title);
  const std::string message = "Assign Formula For Column " + hke_table_unsigned_text(uint64_t(c) + 1);
  // The message is stored in a member of the editor, and the control is handed that stored string.
  hke_table_set_wide(&formula_message, message.c_str());
  if (auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(formula_formatter)))
    control->set_HK_message_text(formula_message);
}

// Stores the edited formula on the column and evaluates it. An error stops the method before the
// redraw and the refreshes, but the record stays on the column with its text.
void HKE_Table_Editor::HKE_assign_column_formula(ZQ_Root *) {
  if (!table_store || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
  if (!record) {
    ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
    set_formula(c, made.get());
    // The record is read back from the column, so the code below works on the one the column
    // really holds and stops if it has none.
    record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
    if (!record) return;
  }
  // If the control was editing the placeholder, what the user typed is still there and is copied,
  // with the row count, to the column's new record. Changing formula_client first means the
  // placeholder is no longer taken for the edited record.
  if (placeholder_formula && formula_client == placeholder_formula) {
    formula_client = record;
    record->set_KOT_row_count(placeholder_formula->get_KOT_row_count());
    hke_table_copy_record_texts(record, placeholder_formula);
  }
  // Evaluation needs the table, record and column in place, and the record may have been created
  // only just now.
  record->set_KOT_formula_object(formula_evaluator);
  formula_evaluator->set_HK_attached_table_data(table_store);
  formula_evaluator->set_HK_formula_record(record);
  formula_evaluator->set_HK_formula_column(c);
  formula_evaluator->HK_evaluate();
  if (formula_evaluator->get_HK_error_code() != 0) return;
  // The source part is updated before the draw part pulls from it, and the page is redrawn last;
  // in another order old values would be drawn.
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  if (page_layer) page_layer->KOT_display_all();
  // Evaluation can fill cells and lengthen columns, so the controls that show lengths, bounds and
  // columns are refreshed as well as the formula.
  HKE_show_column_formula();
  HKE_enable_offset_controls();
  HKE_show_minimum_table_length();
  HKE_show_column_information();
  HKE_show_ordinal_operation();
  HKE_show_x_column();
  HKE_show_y_column();
  if (!record->get_KOT_value_text() || !record->get_KOT_value_text()->length || !record->get_KOT_row_count())
    refresh_navigator();
}

void HKE_Table_Editor::HKE_enable_column_operations() {
  auto *cells = (cells_of_column(current_column));
  // Sorting needs cells to work on, so an empty column leaves the menu disabled even if it has a
  // formula.
  hke_table_enable(column_operation_popup, has_column() && cells && cells->length > 0);
}

// Fills the column pages after current_column has changed. HKE_show_column_formula asks the table
// for the column, and HKE_show_column_formatter may create its formatter; the formatter
// operations, dimension and unit depend on that and must come after it.
void HKE_Table_Editor::HKE_show_current_column() {
  HKE_show_column_header();
  HKE_enable_column_operations();
  HKE_show_column_formula();
  HKE_show_column_format_type();
  HKE_show_column_formatter();
  HKE_enable_formatter_operations();
  HKE_show_column_information();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
}

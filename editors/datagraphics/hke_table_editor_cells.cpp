// The table inspector's cells (reading, typing and selecting them) and its
// operations on whole columns.
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/shapes/hke_shape_support.h"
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
#include <iomanip>
#include <iterator>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include "editors/datagraphics/hke_table_editor_internal.h"

namespace {

// A cell read as a decimal number in the C locale; NaN for empty or
// unreadable text.
double hke_table_decimal(const std::string &text) {
  // Only leading spaces and tabs are skipped, and blank text ends here as NaN, so an empty cell is
  // not mistaken for the number 0. What follows the number is not looked at: "12 kg" reads as 12.
  // A caller that needs the whole text to be a number must test the rest itself, as
  // HKE_store_cell_value does.
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::nan("");
  std::istringstream in(text.substr(start));
  // The classic locale keeps the point as the decimal sign whatever the global locale is. Under a
  // locale with a decimal comma, "12.50" would not read as twelve and a half.
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // A number too large for a double also sets the fail state, so overflow comes back as NaN like
  // unreadable text.
  if (in.fail()) return std::nan("");
  return value;
}

// The decimals of a cell written as a plain decimal number ("12.50" has
// 2, "7" has 0); -1 for any other text.
int hke_table_plain_decimals(const std::string &text) {
  // Spaces and tabs are trimmed at both ends by position, without a copy. For "-12.50", start is 0
  // and end is 5; the sign moves i to 1, two digits bring it to the point at 3, and the result is
  // 5 - 3 = 2.
  const size_t start = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
  if (start == std::string::npos) return -1;
  size_t i = start + (text[start] == '-' || text[start] == '+' ? 1 : 0);
  size_t digits = 0;
  while (i <= end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  // The text ran out before a point: with digits it is a whole number with 0 decimals, while a
  // lone sign has none and gives -1.
  if (i > end) return digits ? 0 : -1;
  if (text[i] != '.') return -1;
  const size_t point = i++;
  while (i <= end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  // The digit count spans both sides of the point, so ".5" has 1 decimal and "5." has 0, but a
  // bare "." is refused. Anything left over, such as the exponent in "1.5e3", leaves i at or
  // before end and gives -1.
  return i > end && digits ? int(end - point) : -1;
}

// The decimals every non-empty cell of the column but the one in the row
// is written with, as plain decimal numbers; -1 when they differ, when one
// is not such a number, or when there is none.
int hke_table_shared_decimals(KOF_Widestring_List *cells, uint32_t row) {
  // -1 stands for "no cell seen yet" as well as for the final "no shared format", so a column
  // without other filled cells needs no case of its own. A null list skips the loop and also gives
  // -1.
  int shared = -1;
  for (uint32_t r = 0; cells && r < cells->length; ++r) {
    // The cell in the given row is about to be overwritten, so its old format must not count.
    if (r == row || !cells->elements[r] || cells->elements[r]->length == 0) continue;
    const int decimals = hke_table_plain_decimals(cells->elements[r]->KOF_utf8_value());
    // One cell that differs settles the answer. "12.50" and "3.00" share 2 decimals, but a further
    // "3.0" makes the result -1.
    if (decimals < 0 || (shared >= 0 && decimals != shared)) return -1;
    shared = decimals;
  }
  return shared;
}

}  // namespace

// ---- Cells ----

void HKE_Table_Editor::HKE_take_cell_from_table_selection() {
  // The table's own selection is the source of the current cell: index_1 is the row and index_2
  // the column, both from zero. Without a table qualifier the earlier cell is kept and only the
  // label is refreshed.
  if (current_column >= 0) {
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier())) {
      const KOT_Index_Pair cell = qualifier->get_HK_selected_cell();
      current_row = int32_t(cell.index_1);
      current_cell_column = int32_t(cell.index_2);
    }
    HKE_show_cell_information();
    return;
  }
  set_label_text(cell_information_label,
                 table_store ? "The Table Cell Can Not Be Selected" : "There Is No Table Data Store");
  // Negative indices mean "no cell"; the methods that store, show or move the cell test for them
  // before they convert to unsigned.
  current_row = current_cell_column = -1;
}

// current_column, the column of the column pages, decides whether there is a selection to report
// at all, while current_cell_column and current_row say which cell it is. The two columns are
// separate state and may differ.
void HKE_Table_Editor::HKE_show_cell_information() {
  std::string text;
  if (current_column < 0) {
    text = table_store ? "The Table Can not be selected" : "The Table Does Not Exist";
  } else if (current_row >= 0 && current_cell_column >= 0 && table_store) {
    // The element is copied into a scratch string just to learn whether it is empty. Row 0 and
    // column 2 show as "Row: 1 Column: 3", because the indices count from zero and the label from
    // one.
    ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
    table_store->HK_copy_element_widestring(cell.get(), HK_table_index(uint32_t(current_cell_column), uint32_t(current_row)));
    text = "Row: " + hke_table_unsigned_text(uint64_t(current_row) + 1) + " Column: " +
           hke_table_unsigned_text(uint64_t(current_cell_column) + 1);
    if (!cell->length) text += " (Empty Cell)";
  } else {
    text = "No Selected Cell";
  }
  set_label_text(cell_information_label, text.c_str());
}

// The two "previous" buttons also need room before the cell, since a step back from 0 would give
// -1, which means no cell. There is no such limit on the "next" buttons.
void HKE_Table_Editor::HKE_enable_cell_buttons() {
  const bool set = current_column >= 0 && current_row >= 0 && current_cell_column >= 0;
  for (ZQ_Root *button : {enter_button, revert_button, insert_button, delete_button, next_row_button, next_column_button})
    hke_table_enable(button, set);
  hke_table_enable(previous_row_button, set && current_row != 0);
  hke_table_enable(previous_column_button, set && current_cell_column != 0);
}

// Loads the value field from the table and drops whatever was typed there. Without a table or a
// current cell the field is disabled, so nothing can be typed that has no cell to go to.
void HKE_Table_Editor::HKE_show_cell_value() {
  KOI_Text_Field *field = hke_table_field(cell_value_text_field);
  if (!field) return;
  if (!table_store) {
    hke_table_show_text(field, "No Table Data");
    field->set_KOI_is_enabled(0);
    return;
  }
  if (current_row < 0 || current_cell_column < 0) {
    hke_table_show_text(field, "");
    field->set_KOI_is_enabled(0);
    return;
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  // The type comes from the cell's column, not from current_column, as the cell may lie in another
  // column. Number cells use the editor's own formatter and date cells the application's; the
  // rest, untyped columns included, use the application's text formatter. If a link in the chain
  // to the application is null, the formatter is null too.
  const uint32_t type = type_of_column(current_cell_column);
  ZQ_Root *formatter = type == HKE_TABLE_TYPE_NUMBER ? static_cast<ZQ_Root *>(cell_number_formatter)
                       : type == HKE_TABLE_TYPE_DATE ? (application ? application->get_KOT_date_formatter() : nullptr)
                                                     : (application ? application->get_KOT_text_formatter() : nullptr);
  field->set_KOI_formatter(formatter);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table_store->HK_copy_element_display_string(text.get(),
                                              HK_table_index(uint32_t(current_cell_column), uint32_t(current_row)));
  field->KOI_update_to_widestring_value(text.get());
  field->set_KOI_is_enabled(1);
}

// Writes the field into the current cell. A number column first refuses text that is not a number,
// a column without a number formatter may then have its decimals evened out, and last comes the
// table edit. The methods that move the cell call this before they change the indices, because the
// target is read from them here.
void HKE_Table_Editor::HKE_store_cell_value() {
  KOI_Text_Field *field = hke_table_field(cell_value_text_field);
  if (!table_store || !field || current_row < 0 || current_cell_column < 0) return;
  const uint32_t c = uint32_t(current_cell_column);
  if (type_of_column(current_cell_column) == HKE_TABLE_TYPE_NUMBER) {
    const std::string typed = hke_table_field_text(field);
    const double value = hke_table_decimal(typed);
    // The whole text must read as a number.
    std::istringstream in(typed);
    // This second reading moves the stream past the number so that rest can catch what follows;
    // parsed itself is not used. For "12 kg" value is 12 and rest is "kg", so the entry is
    // refused.
    in.imbue(std::locale::classic());
    double parsed = 0;
    in >> parsed;
    std::string rest;
    in >> rest;
    // Blank and unreadable text arrive as NaN and fail the finite test. After the report the field
    // is loaded again from the table, so the refused text does not stay in view.
    if (!std::isfinite(value) || !rest.empty()) {
      report("The cell value must be a valid decimal number.\n", cell_value_text_field);
      HKE_show_cell_value();
      return;
    }
  }
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  if (KOF_Widestring *typed = field->KOI_widestring_value()) text->KOF_widestring_copy_from(typed);
  // A column of numbers without a formatter of its own has the format its
  // numbers are written in: a number entered there is written with the
  // decimals they all share ("99" beside "12.50" becomes "99.00").
  const uint32_t type = type_of_column(current_cell_column);
  // Number and untyped columns come this far, as long as no number formatter sets their format.
  if (type != HKE_TABLE_TYPE_TEXT && type != HKE_TABLE_TYPE_DATE && !formatter_of(c, HKE_TABLE_TYPE_NUMBER)) {
    const std::string typed = text->KOF_utf8_value();
    // Text that is not a plain decimal number, such as "1e3" or a word in an untyped column, is
    // stored just as it was typed.
    const int decimals = hke_table_plain_decimals(typed) >= 0
                             ? hke_table_shared_decimals(cells_of_column(current_cell_column), uint32_t(current_row))
                             : -1;
    if (decimals >= 0) {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      // Fixed notation rounds as well as pads: "99.456" entered beside "12.50" is stored as
      // "99.46".
      out << std::fixed << std::setprecision(decimals) << hke_table_decimal(typed);
      text->KOF_set_from_utf8(out.str());
    }
  }
  const uint64_t index = HK_table_index(c, uint32_t(current_row));
  // The edit is nested: table access is opened first, then the column edit, and they are closed in
  // reverse order. The other edits of a single column keep the same order.
  start_table_edit();
  table_store->HK_start_column_edit_at_index(c);
  // In insert mode even empty text is written, because the user asked for a new cell; otherwise
  // empty text clears the element.
  if (text->length || insert_mode) {
    table_store->HK_replace_element_at_with_edit_string(index, text.get());
    // The new element goes right after the one just written: with the current row at 4 it is
    // inserted at row 5, where HKE_press_insert then moves.
    if (insert_mode) table_store->HK_insert_elements_at(1, HK_table_index(c, uint32_t(current_row) + 1));
  } else {
    table_store->HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, index);
  }
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // The public table is brought up to date after access has ended, so it follows the finished
  // edit.
  update_public_table();
}

// The labels are refreshed after the store because its result can change whether the cell is empty
// and how long the table is.
void HKE_Table_Editor::HKE_enter_cell_value(ZQ_Root *) {
  HKE_store_cell_value();
  HKE_show_cell_information();
  HKE_show_minimum_table_length();
  HKE_show_ordinal_operation();
}

void HKE_Table_Editor::HKE_press_enter(ZQ_Root *sender) { HKE_enter_cell_value(sender); }
// Loading the field from the table again is all a revert takes, as typed text stays in the field
// until it is stored.
void HKE_Table_Editor::HKE_press_revert(ZQ_Root *) { HKE_show_cell_value(); }

// Callers change current_row or current_cell_column first and then pass the same step. The old
// cell is therefore worked out by subtracting the step from the new one.
void HKE_Table_Editor::move_selection(int32_t rows, int32_t columns) {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  if (!qualifier) return;
  // The table's selection follows the current cell by the same steps; one
  // that had gone elsewhere is put on the current cell.
  const KOT_Index_Pair was = qualifier->get_HK_selected_cell();
  // After a step down from row 4, current_row is 5 and rows is 1, so the table's selection must
  // still be at 4 for a relative move. The 64-bit casts keep unsigned indices from being compared
  // with negative ones.
  if (int64_t(was.index_1) == int64_t(current_row) - rows && int64_t(was.index_2) == int64_t(current_cell_column) - columns) {
    qualifier->HK_move_table_selection_columns_mode(rows, columns, 1);
    return;
  }
  // A relative step from the wrong place would leave table and inspector on different cells, so
  // here the cell is selected by its absolute index, with negatives raised to 0.
  KOT_Index_Pair cell{uint32_t(std::max(current_row, 0)), uint32_t(std::max(current_cell_column, 0))};
  qualifier->HK_select_table_index(cell);
}

void HKE_Table_Editor::HKE_press_insert(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  // insert_mode is a switch read by HKE_store_cell_value and must be on for this one call only;
  // left on, each later store would insert an element too.
  insert_mode = 1;
  HKE_store_cell_value();
  insert_mode = 0;
  // The indices move before move_selection, which expects the new cell to be current already.
  current_row += 1;
  move_selection(1, 0);
  HKE_show_cell_value();
  HKE_show_cell_information();
  HKE_show_minimum_table_length();
  HKE_show_ordinal_operation();
}

void HKE_Table_Editor::HKE_press_delete(ZQ_Root *) {
  if (!table_store || current_row < 0 || current_cell_column < 0) return;
  const uint32_t c = uint32_t(current_cell_column);
  start_table_edit();
  table_store->HK_start_column_edit_at_index(c);
  // A null string is passed in place of text. The current cell keeps its row and column, so the
  // field is loaded again below with whatever is there afterwards.
  table_store->HK_replace_element_at_with_string(HK_table_index(c, uint32_t(current_row)), nullptr);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  HKE_show_cell_information();
  HKE_show_cell_value();
}

// The typed value is stored before the row changes; the other way round it would be written into
// the next cell.
void HKE_Table_Editor::HKE_next_row(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  current_row += 1;
  move_selection(1, 0);
  hke_table_enable(previous_row_button, current_row != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

// Row 0 is turned away along with "no cell", since a step back from it would make current_row -1.
void HKE_Table_Editor::HKE_previous_row(ZQ_Root *) {
  if (current_row <= 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  current_row -= 1;
  move_selection(-1, 0);
  hke_table_enable(previous_row_button, current_row != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

void HKE_Table_Editor::HKE_next_column(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  // Only current_cell_column moves here; current_column, which the column pages follow, is not
  // touched. The value is shown again at the end, which also picks the formatter anew for the new
  // column's type.
  current_cell_column += 1;
  move_selection(0, 1);
  hke_table_enable(previous_column_button, current_cell_column != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

// The same order as in the other moves: store, change the index, move the table's selection, then
// refresh.
void HKE_Table_Editor::HKE_previous_column(ZQ_Root *) {
  if (current_row < 0 || current_cell_column <= 0) return;
  HKE_store_cell_value();
  current_cell_column -= 1;
  move_selection(0, -1);
  hke_table_enable(previous_column_button, current_cell_column != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

// ---- Column operations ----

void HKE_Table_Editor::HKE_fill_column_operations_popup() {
  HK_Popup_Button_Qualifier *popup = hke_table_popup(column_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  // The table store is used below without a test of its own, so has_column() has to stand for a
  // live table as well as a valid column.
  if (!has_column()) return;
  const uint32_t c = uint32_t(current_column);
  const uint32_t type = type_of_column(current_column);
  // The first entry serves as the menu's title. HKE_choose_column_operation acts on positions 0, 1
  // and 2 for the entries after it, so their order must not change.
  hke_table_add_item(popup, "Operations");
  const char *kind = type == HKE_TABLE_TYPE_DATE && formatter_of(c, 3)   ? "Date"
                     : type == HKE_TABLE_TYPE_TEXT && formatter_of(c, 1) ? "Lexical"
                                                                         : "Number";
  hke_table_add_item(popup, std::string("Sort ") + kind + " Ascending");
  hke_table_add_item(popup, std::string("Sort ") + kind + " Descending");
  const uint32_t count = table_store->HK_arranger_count_of_column(c);
  // This entry comes last because it may be absent; placed earlier, it would shift the sort
  // entries.
  if (count >= 1) hke_table_add_item(popup, "Delete " + hke_table_unsigned_text(count) + " Representations");
}

// Records the chosen operation and asks how far it should reach. The answer comes to
// HKE_apply_column_operation, named here by a string that must match the method's name.
void HKE_Table_Editor::HKE_choose_column_operation(ZQ_Root *) {
  const int32_t item = hke_table_pulled_item(column_operation_popup);
  if (item < 0 || item > 2 || !has_column()) return;
  if (item <= 1) {
    auto *cells = (cells_of_column(current_column));
    if (!cells || !cells->length) return;
  }
  // Positions 0, 1 and 2 become codes 1, 2 and 3, leaving 0 for "nothing pending", which the sort
  // rejects. The code has to be kept in a field, as the answer comes in through a separate call.
  pending_column_operation = uint32_t(item) + 1;
  const char *message = item <= 1 ? "Apply to the whole table or just the current column (applying to current column is atypical)?"
                                  : "Remove all representations or just those for the current column?";
  // When ask returns false, the operation runs at once with a null answer, which counts as the
  // whole table.
  if (!ask(column_operation_popup, "HKE_apply_column_operation:", "Column Operation", message, "Whole Table",
           "Column Only", "Cancel"))
    HKE_apply_column_operation(nullptr);
}

void HKE_Table_Editor::HKE_apply_column_operation(ZQ_Root *answer) {
  // Code 2 limits the operation to the column, while 1 and 0 take the whole table. Any other code
  // changes nothing.
  const uint32_t code = answer ? answer_code(answer) : 1;
  const bool sort = pending_column_operation == HKE_TABLE_SORT_ASCENDING ||
                    pending_column_operation == HKE_TABLE_SORT_DESCENDING;
  if (code == 2) {
    if (sort) {
      // Adding 1000 turns a whole-table sort code into its column-only form: 2 becomes 1002, and
      // the sort treats codes from 1000 up as column only.
      pending_column_operation += 1000;
      HKE_sort_column_values();
    } else if (pending_column_operation == HKE_TABLE_DELETE_REPRESENTATIONS) {
      HKE_delete_column_representations(current_column);
      HKE_finish_representation();
    }
  } else if (code == 1 || code == 0) {
    if (sort) {
      HKE_sort_column_values();
    } else if (pending_column_operation == HKE_TABLE_DELETE_REPRESENTATIONS) {
      HKE_delete_all_representations();
      HKE_finish_representation();
    }
  }
}

// Works in two stages: the current column's cells give an order of rows, and that order is then
// applied to this column alone or to each column of the table.
void HKE_Table_Editor::HKE_sort_column_values() {
  const uint32_t p = pending_column_operation;
  if (!p || !table_store || current_column < 0 || uint32_t(current_column) >= column_list_count()) return;
  auto *cells = (cells_of_column(current_column));
  if (!cells || !cells->length) return;
  const uint32_t b = cells->length;
  const uint32_t c = uint32_t(current_column);
  const bool descending = p == HKE_TABLE_SORT_DESCENDING || p == HKE_TABLE_COLUMN_SORT_DESCENDING;
  std::vector<uint32_t> order(b);
  // Columns that are not text are compared as doubles. A validator reads the cell if the table
  // uses them and the column has one, otherwise the decimal reading is used; empty cells become
  // NaN.
  if (type_of_column(current_column) != HKE_TABLE_TYPE_TEXT) {
    std::vector<double> values(b);
    auto *validator = table_store->get_HK_uses_validators()
                          ? dynamic_cast<KOT_Validator *>(formatter_of(c, type_of_column(current_column)))
                          : nullptr;
    for (uint32_t r = 0; r < b; ++r) {
      KOF_Widestring *cell = cells->elements[r];
      if (!cell || !cell->length) values[r] = std::nan("");
      else if (validator) values[r] = validator->KOT_double_value_of_input(cell);
      else values[r] = hke_table_decimal(cell->KOF_utf8_value());
    }
    HKE_table_sort_order(values.data(), b, descending ? 1 : 0, order.data());
  } else {
    HKE_table_lexical_order(cells, order.data());
    // Reversing the ascending order also turns round cells that compare equal.
    if (descending) std::reverse(order.begin(), order.end());
  }
  const char *title = p == HKE_TABLE_SORT_ASCENDING    ? "Ascending Table Sort"
                      : p == HKE_TABLE_SORT_DESCENDING ? "Descending Table Sort"
                      : p == HKE_TABLE_COLUMN_SORT_ASCENDING ? "Ascending Column Sort"
                                                             : "Descending Column Sort";
  HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE);
  HKE_begin_change();
  start_table_edit();
  // order[i] is the old row of the cell that ends up in row i. For "30", "10", "20" ascending,
  // order is 1, 2, 0 and the list becomes "10", "20", "30". Only pointers are moved, from a copy
  // of the old list, so no cell is overwritten before it is read.
  auto reorder = [&](KOF_Widestring_List *list) {
    std::vector<KOF_Widestring *> old(list->elements, list->elements + b);
    for (uint32_t i = 0; i < b; ++i) list->elements[i] = old[order[i]];
  };
  // A column-only sort leaves the other columns as they are, so values that shared a row no longer
  // do.
  if (p >= 1000) {
    reorder(cells);
  } else {
    KOF_Object_Array *lists = table_store->get_HK_column_graphic_lists();
    for (uint32_t k = 0; lists && k < lists->length; ++k) {
      KOF_Widestring_List *list = hke_table_cells(lists, k);
      if (!list) continue;
      // reorder reads b elements, so a shorter list is lengthened first. In a longer list the rows
      // from b on stay where they are.
      if (list->length < b) list->KOF_resize_to_length(b);
      reorder(list);
    }
  }
  table_store->HK_mark_column_arrangers();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  HKE_end_change();
}

void HKE_Table_Editor::HKE_delete_column_representations(int32_t column) {
  if (!table_store || column < 0) return;
  // The count is read again after each removal; if it did not go down, the loop ends instead of
  // running forever.
  while (table_store->HK_arranger_count_of_column(uint32_t(column))) {
    const uint32_t before = table_store->HK_arranger_count_of_column(uint32_t(column));
    table_store->HK_remove_column_graphics_at_index(uint32_t(column));
    if (table_store->HK_arranger_count_of_column(uint32_t(column)) >= before) break;
  }
}

void HKE_Table_Editor::HKE_delete_all_representations() {
  // The list is used for its length, one entry per column; without a table it is null and nothing
  // happens.
  KOF_Object_Array *lists = table_store ? table_store->get_HK_column_arrangers() : nullptr;
  for (uint32_t c = 0; lists && c < lists->length; ++c) HKE_delete_column_representations(int32_t(c));
}

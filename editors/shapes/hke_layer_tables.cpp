/*
 * Serves a table control with the reference rectangles of a list of graphics and turns typed cells
 * back into graphic frames. The list is borrowed and looked up again on each call, so rows follow
 * its present order and count. The three text setters meet in apply, which parses one cell and
 * reframes that row's graphic. Such edits belong between HK_start_access and HK_end_access, which
 * open and close one change in the inspector. The second table has a fixed size and answers edits
 * with a console report.
 */
#include "editors/shapes/hke_layer_tables.h"

#include "editors/framework/hke_graphic_editor.h"
#include "editors/shapes/hke_group_layout_fields.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <string>

ZQ_DEFINE_CLASS(HKE_Bounds_Table, HK_Table_Data, {}, {})
ZQ_DEFINE_CLASS(HKE_Layer_Graphics_Table, HKE_Strings_Table_Source, {}, {})

namespace {

// Indexed by column, so both arrays must stay in step with the column numbers passed to
// HKE_bounds_cell_text and HKE_read_bounds_cell.
const char *const k_hke_bounds_titles[4] = {"X-Min", "X-Max", "Y-Min", "Y-Max"};
const char *const k_hke_bounds_prompts[4] = {"New X-Minimum Is Ignored", "New X-Maximum Is Ignored",
                                             "New Y-Minimum Is Ignored", "New Y-Maximum Is Ignored"};

// Logs a refused call under its selector name, with the table that got it. Nothing in the table
// changes, so the caller sees only the console line and, where the method has a result, null or
// zero.
void hke_bounds_report(const ZQ_Root *table, const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector),
                                                                                 table, KOF_note(note));
}

// A null target is skipped, which lets the title and prompt methods pass their argument on
// unchecked.
void hke_bounds_set(KOF_Widestring *text, const std::string &utf8) {
  if (text) text->KOF_set_from_utf8(utf8.c_str());
}

// No list counts as no rows. The row checks below rely on this: no row is less than 0, so a null
// bounds_list is not read.
uint32_t hke_bounds_count(HK_Graphic_List *list) { return list ? list->get_HK_graphic_count() : 0; }

}  // namespace

HKE_Bounds_Table *HKE_Bounds_Table::KOF_init() {
  HK_Table_Data::KOF_init();
  layout_kind = HKE_BOUNDS_LAYOUT_ONE_COLUMN;
  return this;
}

// Any kind other than four columns is treated as one column. The types, titles and prompts fall
// back the same way, so an unexpected kind still gives a consistent one-column table.
uint32_t HKE_Bounds_Table::get_HK_fitted_column_count() {
  return layout_kind == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS ? 4 : 1;
}

uint32_t HKE_Bounds_Table::get_HK_import_element_kind() { return layout_kind == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS ? 2 : 8; }

uint32_t HKE_Bounds_Table::get_HK_number_of_columns() { return get_HK_fitted_column_count(); }

uint32_t HKE_Bounds_Table::HK_column_type_at_index(uint32_t) {
  return layout_kind == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS ? 23 : 27;
}

// Packs the column count and the row count into one length: three graphics give HK_table_index(4,
// 3) in the four-column layout and HK_table_index(1, 3) in the other. An empty list gives plain 0,
// as does no list.
uint64_t HKE_Bounds_Table::get_HK_minimum_table_length() {
  const uint32_t rows = hke_bounds_count(bounds_list);
  if (!bounds_list || rows == 0) return 0;
  return HK_table_index(get_HK_number_of_columns(), rows);
}

// Equals the minimum once the list holds a graphic, so the table's size is set by the list alone.
// Unlike the minimum, an empty list still gives a length that carries the column count, with zero
// rows.
uint64_t HKE_Bounds_Table::get_HK_maximum_table_length() {
  if (!bounds_list) return 0;
  return HK_table_index(get_HK_number_of_columns(), hke_bounds_count(bounds_list));
}

uint32_t HKE_Bounds_Table::HK_number_of_elements_in_column(uint32_t column) {
  return column < get_HK_number_of_columns() ? hke_bounds_count(bounds_list) : 0;
}

void HKE_Bounds_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (layout_kind == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS)
    hke_bounds_set(title, column < 4 ? k_hke_bounds_titles[column] : "Empty");
  else
    hke_bounds_set(title, "Bounds");
}

// Rows are numbered from 1 for the reader: row 0 is titled 1.
void HKE_Bounds_Table::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  char digits[16];
  QC_pretty_format_unsigned(digits, row + 1);
  hke_bounds_set(title, digits);
}

// The prompts speak of ignored values because a value typed past the last graphic has nothing to
// change; apply answers 0 for it.
void HKE_Bounds_Table::HK_copy_empty_cell_prompt_column(KOF_Widestring *prompt, uint32_t column) {
  if (layout_kind == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS)
    hke_bounds_set(prompt, column < 4 ? k_hke_bounds_prompts[column] : "New Value Is Ignored");
  else
    hke_bounds_set(prompt, "New Bounds Is Ignored");
}

void HKE_Bounds_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) {
  HK_copy_empty_cell_prompt_column(instruction, HK_table_index_column(index));
}

// When the row has no graphic, or the graphic no bounds part, the text is emptied rather than left
// alone, so a reused buffer can't show the previous cell's value.
void HKE_Bounds_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  KOT_Graphic_Master *graphic = row < hke_bounds_count(bounds_list) ? bounds_list->HK_graphic_at_index(row) : nullptr;
  if (!graphic || !graphic->bounds_part) {
    text->KOF_truncate_to_length(0);
    return;
  }
  hke_bounds_set(text, HKE_bounds_cell_text(layout_kind, column, graphic->bounds_part->bounds.reference));
}

// Goes through the wide version so that both forms show the same text. The length passed on counts
// UTF-8 bytes, not characters.
void HKE_Bounds_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  HK_copy_element_widestring(wide.get(), index);
  const std::string utf8 = wide->KOF_utf8_value();
  text->KOF_copy_characters_length(utf8.data(), uint32_t(utf8.size()));
}

// The one place where a typed cell reaches a graphic. The column must belong to the current
// layout, the text must not be empty, and the graphic needs both a bounds part to read the present
// rectangle from and a source part to take the new frame. The present rectangle is handed to the
// reader along with the column, since a cell of the four-column layout holds just one of the four
// edges.
uint32_t HKE_Bounds_Table::apply(uint64_t index, const char *text) {
  const uint32_t row = HK_table_index_row(index), column = HK_table_index_column(index);
  if (column >= get_HK_number_of_columns() || !text || !*text) return 0;
  KOT_Graphic_Master *graphic = row < hke_bounds_count(bounds_list) ? bounds_list->HK_graphic_at_index(row) : nullptr;
  if (!graphic || !graphic->bounds_part || !graphic->source_part) return 0;
  const HKE_Bounds_Cell_Edit edit = HKE_read_bounds_cell(layout_kind, column, graphic->bounds_part->bounds.reference, text);
  // The reader's message is printed whether or not the edit was accepted, so this comes before the
  // test of applied.
  if (edit.message) {
    ZQ_Ref<KOF_String> line(KOF_new_string(edit.message));
    KOF_Console::get_KOF_shared_console()->KOF_print_string(line.get());
  }
  if (!edit.applied) return 0;
  // The source part gets the frame first and the draw part then pulls it; in the other order the
  // draw part would pull the old frame. A graphic without a draw part is still reframed.
  graphic->source_part->HK_set_frame(edit.frame);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  return uint32_t(edit.consumed);
}

void HKE_Bounds_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (!text || text->length == 0) return;
  apply(index, text->KOF_utf8_value().c_str());
}

// The characters are copied by length, which supplies the terminator that apply needs; the string
// is not assumed to have one.
void HKE_Bounds_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  if (!text || text->length == 0) return;
  apply(index, std::string(text->characters, text->length).c_str());
}

uint32_t HKE_Bounds_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  if (!text || text->length == 0) return 0;
  return apply(index, std::string(text->characters, text->length).c_str());
}

// Only cell edits open a change; other kinds of access return at once. An editor that is not an
// HKE_Graphic_Editor is asked by selector, if it responds, and a null editor falls through both
// tests.
void HKE_Bounds_Table::HK_start_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT) return;
  if (auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor)) inspector->HKE_begin_change();
  else if (editor && editor->KOF_responds_to_selector(ZQ_SEL("HKE_begin_change")))
    editor->KOF_perform_selector(ZQ_SEL("HKE_begin_change"));
}

// Must be paired with HK_start_access of the same kind, or the inspector's change stays open or is
// closed without having been opened.
void HKE_Bounds_Table::HK_end_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT) return;
  if (auto *inspector = dynamic_cast<HKE_Graphic_Editor *>(editor)) inspector->HKE_end_change();
  else if (editor && editor->KOF_responds_to_selector(ZQ_SEL("HKE_end_change")))
    editor->KOF_perform_selector(ZQ_SEL("HKE_end_change"));
}

// The values live in the graphics and not in the table, so there is no column collection to hand
// out and callers must accept null.
KOF_Collection *HKE_Bounds_Table::HK_new_column_for_type(uint32_t) {
  hke_bounds_report(this, "HK_new_column_for_type:", "Nonconforming method.");
  return nullptr;
}
uint32_t HKE_Bounds_Table::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  hke_bounds_report(this, "HK_modify_column:to_type:with:", "Nonconforming method.");
  return 0;
}
void HKE_Bounds_Table::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  hke_bounds_report(this, "HK_replace_element_at:with_unsigned:", "Nonconforming method.");
}
void HKE_Bounds_Table::HK_replace_element_at_with_double(uint64_t, double) {
  hke_bounds_report(this, "HK_replace_element_at:with_double:", "Nonconforming method.");
}
void HKE_Bounds_Table::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  hke_bounds_report(this, "HK_replace_element_at:with_point:", "Nonconforming method.");
}
void HKE_Bounds_Table::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  hke_bounds_report(this, "HK_replace_element_at:with_point3d:", "Nonconforming method.");
}
void HKE_Bounds_Table::HK_replace_element_at_with_color(uint64_t, const KOT_Double_Color_Record *) {
  hke_bounds_report(this, "HK_replace_element_at:with_color:", "Nonconforming method.");
}

// ---- The graphics table ----

HKE_Layer_Graphics_Table *HKE_Layer_Graphics_Table::KOF_init() {
  // A title already present is released before the default replaces it. The new string's first
  // reference is the one the destructor gives back.
  HKE_Strings_Table_Source::KOF_init();
  ZQ_RELEASE(table_title);
  table_title = (new KOF_Widestring)->KOF_init_from_utf8("Selected/Draw");
  return this;
}

HKE_Layer_Graphics_Table::~HKE_Layer_Graphics_Table() { ZQ_RELEASE(table_title); }

void HKE_Layer_Graphics_Table::HK_copy_empty_cell_prompt_column(KOF_Widestring *prompt, uint32_t) {
  hke_bounds_set(prompt, "Click To Focus");
}

void HKE_Layer_Graphics_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) {
  HK_copy_empty_cell_prompt_column(instruction, HK_table_index_column(index));
}

// The new title is retained before the old one is released, so setting the title already held
// can't free it in between. Null is accepted and leaves the column untitled.
void HKE_Layer_Graphics_Table::set_HKE_table_title(KOF_Widestring *title) {
  if (title) title->KOF_retain();
  ZQ_RELEASE(table_title);
  table_title = title;
}

// Only column 0 has a title. Other columns, and a missing title, write an empty text so that
// nothing stale stays in the caller's buffer.
void HKE_Layer_Graphics_Table::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t column) {
  if (!text) return;
  if (column == 0 && table_title) HK_widestring_set(text, HK_widestring_utf8(table_title));
  else HK_widestring_set(text, "");
}

// Same value as the maximum: one column of twelve rows however many strings are held, which keeps
// the table's size fixed.
uint64_t HKE_Layer_Graphics_Table::get_HK_minimum_table_length() {
  return HK_table_index(1, HKE_LAYER_GRAPHICS_TABLE_ROWS);
}
uint64_t HKE_Layer_Graphics_Table::get_HK_maximum_table_length() {
  return HK_table_index(1, HKE_LAYER_GRAPHICS_TABLE_ROWS);
}
uint32_t HKE_Layer_Graphics_Table::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? HKE_LAYER_GRAPHICS_TABLE_ROWS : 0;
}

// This and the overrides down to HK_clear_row_at_index put a report in place of the edit, so input
// from a table control leaves the strings as they are.
void HKE_Layer_Graphics_Table::HK_replace_element_at_with_cstring(uint64_t, KOF_String *) {
  hke_bounds_report(this, "HK_replace_element_at:with_cstring:", "Not Editable method.");
}
void HKE_Layer_Graphics_Table::HK_replace_element_at_with_string(uint64_t, KOF_Widestring *) {
  hke_bounds_report(this, "HK_replace_element_at:with_string:", "Not Editable method.");
}
// The 0 tells the caller that no characters were read.
uint32_t HKE_Layer_Graphics_Table::HK_decode_string_into_element_at(KOF_String *, uint64_t) {
  hke_bounds_report(this, "HK_decode_string:into_element_at:", "Not Editable method.");
  return 0;
}
void HKE_Layer_Graphics_Table::HK_insert_elements_at(uint32_t, uint64_t) {
  hke_bounds_report(this, "HK_insert_elements:at:", "Not Editable method.");
}
void HKE_Layer_Graphics_Table::HK_exchange_element_at_with_element_at(uint64_t, uint64_t) {
  hke_bounds_report(this, "HK_exchange_element_at:with_element_at:", "Not Editable method.");
}
void HKE_Layer_Graphics_Table::HK_clear_data(uint32_t) { hke_bounds_report(this, "HK_clear_data:", "Not Editable method."); }
void HKE_Layer_Graphics_Table::HK_clear_column_at_index(uint32_t, uint32_t) {
  hke_bounds_report(this, "HK_clear_column_at_index::", "Not Editable method.");
}
void HKE_Layer_Graphics_Table::HK_clear_element_at(uint32_t, uint64_t) {
  hke_bounds_report(this, "HK_clear_element_at::", "Not Editable method.");
}
void HKE_Layer_Graphics_Table::HK_clear_row_at_index(uint32_t, uint32_t) {
  hke_bounds_report(this, "HK_clear_row_at_index::", "Not Editable method.");
}

// Nothing to prepare: both tables set up their state in KOF_init.
extern "C" void HKE_layer_tables_class_setup(int32_t) {}

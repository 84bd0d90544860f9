/*
 * Implements buttons, cells, a matrix, text and labels on top of a state record. Setters turn kit
 * codes and strings into the record's native form and getters convert them back, so there is no
 * second copy to keep in step. Bodies shared by several classes come from .inc files, included
 * once for each class with KOT_NATIVE_CLASS naming it. The matrix adds an array of button cells,
 * and its row and column counts must agree with that array.
 */
#include "toolkit/kit/kot_native_controls.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/internal/kot_native_values.h"
#include "toolkit/kit/kot_control_codes.h"

namespace {

// The type of the application's current event; 0 when there is none.
uint32_t current_event_type() { return 0; }

// The new string's reference goes to the autorelease pool, so a getter's caller must retain the
// result to keep it longer.
KOF_Widestring *autoreleased_widestring(const std::u16string &text) {
  KOF_Widestring *string = (new KOF_Widestring)->KOF_init_from_utf16_units_count(text.data(), uint32_t(text.size()));
  string->KOF_autorelease();
  return string;
}

// Null reads as empty text, so passing null to a title setter clears the title.
std::u16string units_of(KOF_Widestring *value) { return value ? value->KOF_utf16_value() : std::u16string(); }

}  // namespace

ZQ_DEFINE_CLASS(KOT_Native_Control, KOI_Control, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Button, KOI_Button, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Cell, KOI_Cell, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Button_Cell, KOI_Button_Cell, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Text_Field_Cell, KOI_Text_Field_Cell, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Box, KOI_Box, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Text, KOI_Text, {}, {})
ZQ_DEFINE_CLASS(KOT_Plain_Formatted_Text_Field, KOI_Label, {}, {})

ZQ_DEFINE_CLASS(KOT_Native_Matrix, KOI_Matrix, {}, {})

KOT_Native_Control *KOT_Native_Control::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

KOT_Native_Button *KOT_Native_Button::KOF_init() {
  KOI_Button::KOF_init();
  return this;
}

KOT_Native_Cell *KOT_Native_Cell::KOF_init() {
  KOI_Cell::KOF_init();
  return this;
}

KOT_Native_Button_Cell *KOT_Native_Button_Cell::KOF_init() {
  KOI_Button_Cell::KOF_init();
  return this;
}

KOT_Native_Text_Field_Cell *KOT_Native_Text_Field_Cell::KOF_init() {
  KOI_Text_Field_Cell::KOF_init();
  return this;
}

KOT_Native_Matrix *KOT_Native_Matrix::KOF_init() {
  KOI_Matrix::KOF_init();
  return this;
}

KOT_Native_Box *KOT_Native_Box::KOF_init() {
  KOI_Box::KOF_init();
  return this;
}

// The included bodies expand against whatever KOT_NATIVE_CLASS names at that moment. It is
// undefined after each include because a macro may not be redefined with a different value.
#define KOT_NATIVE_CLASS KOT_Native_Control
#include "toolkit/kit/kot_native_value_methods.inc"
#undef KOT_NATIVE_CLASS
#define KOT_NATIVE_CLASS KOT_Native_Button
#include "toolkit/kit/kot_native_value_methods.inc"
#undef KOT_NATIVE_CLASS
// The three cell classes take the cell bodies, while the control and button above take the value
// bodies. The class definitions include the matching member lists, so a class must use the same
// pair in both places.
#define KOT_NATIVE_CLASS KOT_Native_Cell
#include "toolkit/kit/kot_native_cell_methods.inc"
#undef KOT_NATIVE_CLASS
#define KOT_NATIVE_CLASS KOT_Native_Button_Cell
#include "toolkit/kit/kot_native_cell_methods.inc"
#undef KOT_NATIVE_CLASS
#define KOT_NATIVE_CLASS KOT_Native_Text_Field_Cell
#include "toolkit/kit/kot_native_cell_methods.inc"
#undef KOT_NATIVE_CLASS

// ---- Button ----

KOF_Widestring *KOT_Native_Button::get_KOI_title() { return autoreleased_widestring(native.title); }
void KOT_Native_Button::set_KOI_title(KOF_Widestring *value) { native.title = units_of(value); }
KOF_Widestring *KOT_Native_Button::get_KOI_alternate_title() {
  return autoreleased_widestring(native.alternate_title);
}
void KOT_Native_Button::set_KOI_alternate_title(KOF_Widestring *value) { native.alternate_title = units_of(value); }
uint32_t KOT_Native_Button::get_KOI_bezel_style_type() { return KOI_bezel_style_code_for_native(native.bezel_style); }
// Only the native code is stored. The getter works the kit code out from it again, so what is read
// back depends on both lookups and not on a saved argument.
void KOT_Native_Button::set_KOI_bezel_style_type(uint32_t value) {
  native.bezel_style = KOI_native_bezel_style_for_code(value);
}
uint32_t KOT_Native_Button::get_KOI_image_scaling_type() {
  return KOI_button_scaling_code_for_native(native.image_scaling);
}
void KOT_Native_Button::set_KOI_image_scaling_type(uint32_t value) {
  native.image_scaling = KOI_native_button_scaling_for_code(value);
}
void KOT_Native_Button::KOI_update_to_button_type(uint32_t value) {
  native.button_type = KOI_native_button_type_for_code(value);
}

void KOT_Native_Button_Cell::KOI_update_to_button_type(uint32_t value) {
  native.button_type = KOI_native_button_type_for_code(value);
}

// ---- Matrix ----

namespace {
// Zero and up pass unchanged and any negative number becomes KOI_NO_INDEX. An empty matrix
// therefore measures 0 by 0, while a cleared selection reads as the none index in both parts.
uint32_t index_of_count(int32_t value) { return value < 0 ? KOI_NO_INDEX : uint32_t(value); }
}  // namespace

KOT_Native_Matrix::~KOT_Native_Matrix() {
  if (cells) cells->KOF_release();
}

// The old cells go before the new size is known, and the selection is cleared with them because
// its indexes belong to the old grid.
void KOT_Native_Matrix::KOT_make_cells_rows_columns(int32_t rows, int32_t columns) {
  if (cells) cells->KOF_release();
  cells = nullptr;
  native.rows = rows > 0 ? rows : 0;
  native.columns = columns > 0 ? columns : 0;
  native.selected_row = native.selected_column = -1;
  // Multiplied in 64 bits because two 32-bit counts can overflow: 70000 by 70000 is 4900000000
  // cells.
  int64_t count = int64_t(native.rows) * native.columns;
  // An empty grid, or one of more than 1048575 cells, ends as 0 by 0 with a null array, so the
  // counts never promise cells that do not exist. 1023 by 1024 (1047552) is built; 1024 by 1024
  // (1048576) is refused.
  if (count <= 0 || count > 0xFFFFF) {
    native.rows = native.columns = 0;
    return;
  }
  cells = (new KOF_Object_Array)->KOF_init_with_capacity(uint32_t(count));
  for (int64_t i = 0; i < count; ++i) {
    auto *cell = (new KOT_Native_Button_Cell)->KOF_init();
    KOF_object_array_append(cells, cell);  // retained by the array
    // Drops the reference from new, which leaves the array as the owner, so releasing the array
    // lets its cells go.
    cell->KOF_release();
  }
}

KOI_2D_Index KOT_Native_Matrix::get_KOI_2D_length() {
  return {index_of_count(native.rows), index_of_count(native.columns)};
}

KOI_2D_Index KOT_Native_Matrix::get_KOI_selected_2D_index() {
  return {index_of_count(native.selected_row), index_of_count(native.selected_column)};
}

void KOT_Native_Matrix::set_KOI_selected_2D_index(KOI_2D_Index value) { KOI_select_entry_at_2D_index(value); }

void KOT_Native_Matrix::KOI_select_entry_at_2D_index(KOI_2D_Index value) {
  // Each index taken as signed: the none index (-1) selects nothing.
  int32_t row = int32_t(value.index_1), column = int32_t(value.index_2);
  // An index outside the grid clears the old selection instead of keeping it, and row and column
  // change together. With 2 rows and 3 columns, (1, 2) is selected and (2, 0) leaves nothing
  // selected.
  if (row < 0 || column < 0 || row >= native.rows || column >= native.columns) {
    native.selected_row = native.selected_column = -1;
    return;
  }
  native.selected_row = row;
  native.selected_column = column;
}

ZQ_Root *KOT_Native_Matrix::KOI_entry_at_2D_index(KOI_2D_Index value) {
  if (value.index_1 == KOI_NO_INDEX || value.index_2 == KOI_NO_INDEX || !cells) return nullptr;
  if (value.index_1 >= uint32_t(native.rows) || value.index_2 >= uint32_t(native.columns)) return nullptr;
  // Cells lie row by row: with 3 columns, row 1 and column 2 is element 1 * 3 + 2 = 5. The result
  // is not retained for the caller, and rebuilding the matrix releases it from the array.
  return cells->elements[value.index_1 * uint32_t(native.columns) + value.index_2];
}

void KOT_Native_Matrix::KOI_update_tool_tip_widestring_for_entry_at_2D_index(KOF_Widestring *text,
                                                                             KOI_2D_Index value) {
  // The lookup gives null outside the grid and the cast keeps it null, so a bad index changes
  // nothing.
  if (auto *cell = dynamic_cast<KOT_Native_Button_Cell *>(KOI_entry_at_2D_index(value)))
    cell->native.tool_tip = units_of(text);
}

ZQ_Root *KOT_Native_Matrix::KOI_selected_entry() {
  // With no selection both parts are the none index, which the lookup answers with null.
  return KOI_entry_at_2D_index(get_KOI_selected_2D_index());
}

void KOT_Native_Matrix::KOI_deselect_all_entries() { native.selected_row = native.selected_column = -1; }

// ---- Text ----

KOT_Native_Text *KOT_Native_Text::KOF_init() {
  KOI_Text::KOF_init();
  return this;
}

KOF_String *KOT_Native_Text::KOI_string() { return kot_native::ascii_string(native); }
KOF_Widestring *KOT_Native_Text::KOI_widestring() { return kot_native::widestring(native); }
void KOT_Native_Text::KOI_update_to_string(KOF_String *text) { kot_native::set_ascii(native, text); }
void KOT_Native_Text::KOI_update_to_widestring(KOF_Widestring *text) { kot_native::set_widestring(native, text); }

void KOT_Native_Text::KOI_append_string(KOF_String *text) {
  if (!text) return;
  // Each byte becomes one unit with no UTF-8 decoding. The step through uint8_t matters where char
  // is signed: byte 0xE9 must become 0x00E9, not 0xFFE9.
  for (uint32_t i = 0; i < text->length; ++i) native.text += char16_t(uint8_t(text->characters[i]));
}

void KOT_Native_Text::KOI_scroll_to_interval(KOF_Interval interval) {
  // The interval is resolved against the length of the text as it is now, so the text has to be
  // set before scrolling.
  KOT_Index_Pair range = KOI_range_for_interval(interval, uint32_t(native.text.size()));
  native.visible_location = range.index_1;
  native.visible_length = range.index_2;
}

void KOT_Native_Text::KOI_make_selection_visible() {
  // An empty selection leaves the visible range where it was.
  if (native.selected_length == 0) return;
  native.visible_location = native.selected_location;
  native.visible_length = native.selected_length;
}

uint32_t KOT_Native_Text::get_KOI_text_alignment_type() { return KOI_alignment_code_for_native(native.alignment); }
void KOT_Native_Text::set_KOI_text_alignment_type(uint32_t value) {
  native.alignment = KOI_native_alignment_for_code(value);
}

// ---- Plain label ----

KOT_Plain_Formatted_Text_Field *KOT_Plain_Formatted_Text_Field::KOF_init() {
  KOI_Label::KOF_init();
  // These settings follow the base initialiser so that the label starts as bare display text.
  // Running KOF_init again on a changed label puts them back.
  native.draws_background = false;
  native.editable = false;
  native.selectable = false;
  native.bordered = false;
  native.bezel_style = 0;
  return this;
}

KOF_String *KOT_Plain_Formatted_Text_Field::KOI_string_value() { return kot_native::ascii_string(native); }
KOF_Widestring *KOT_Plain_Formatted_Text_Field::KOI_widestring_value() { return kot_native::widestring(native); }
void KOT_Plain_Formatted_Text_Field::KOI_update_to_string_value(KOF_String *text) {
  kot_native::set_ascii(native, text);
}
void KOT_Plain_Formatted_Text_Field::KOI_update_to_widestring_value(KOF_Widestring *text) {
  kot_native::set_widestring(native, text);
}
uint32_t KOT_Plain_Formatted_Text_Field::get_KOI_text_alignment_type() {
  return KOI_alignment_code_for_native(native.alignment);
}
void KOT_Plain_Formatted_Text_Field::set_KOI_text_alignment_type(uint32_t value) {
  native.alignment = KOI_native_alignment_for_code(value);
}
uint32_t KOT_Plain_Formatted_Text_Field::get_KOI_line_break_type() {
  return KOI_line_break_code_for_native(native.line_break_mode);
}
void KOT_Plain_Formatted_Text_Field::set_KOI_line_break_type(uint32_t value) {
  native.line_break_mode = KOI_native_line_break_for_code(value);
}

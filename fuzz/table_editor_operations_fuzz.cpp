// Drives a spreadsheet store through the table inspector's operations with
// arbitrary bytes: cell texts typed and entered, column indexes typed,
// column types, sorts of the whole table or one column, inserts, deletes,
// moves, formatter removal, representation deletion and example data. The
// current column stays within 1 to 1000 (counted from 1) or none, and the
// bounding size always matches the store's columns.
#include "editors/datagraphics/hke_table_editor.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdlib>
#include <string>

namespace {

// Replays the input bytes as a series of editor operations on one scene, built on first use and
// shared by all later inputs. A run first clears the store and the selection, then takes an
// operation byte and an argument byte for each step, and some operations read further bytes. The
// fields and popups are connected to the editor and are also handed to its actions as senders, so
// a step sets the control first and calls the action after. Each step ends with checks on the
// current column and the store's bounds, and a failed check aborts so that the input is reported.
struct Fuzz_Table_Scene {
  HK_Table_Edit *store = nullptr;
  HKE_Table_Editor *editor = nullptr;
  KOI_Text_Field *column_field = nullptr, *cell_field = nullptr;
  HK_Popup_Button_Qualifier *type_popup = nullptr, *formatters = nullptr, *preconfigured = nullptr;
};

// Made once and kept for the process.
Fuzz_Table_Scene *fuzz_table_scene() {
  // The lambda runs on the first call alone; later calls return the same pointer, and nothing
  // releases the scene.
  static Fuzz_Table_Scene *scene = [] {
    auto *made = new Fuzz_Table_Scene;
    KOT_set_run_mode(0);
    auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    made->store = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
    KOT_Graphic_Master *table = HK_sample_data_table_for(layer, made->store, 4, 3, {{10, 10}, {200, 120}});
    made->editor = static_cast<HKE_Table_Editor *>((new HKE_Table_Editor)->KOT_init_with_user_facility_index(nullptr, 0));
    made->column_field = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
    made->cell_field = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
    made->type_popup = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
    // Operation 2 picks index 0 to 4, one choice more than the four items added here.
    for (int i = 0; i < 4; ++i) made->type_popup->HK_add_item();
    made->formatters = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
    made->preconfigured = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
    for (int i = 0; i < 3; ++i) made->preconfigured->HK_add_item();
    made->editor->column_index_text_field = made->column_field;
    made->editor->cell_value_text_field = made->cell_field;
    made->editor->column_format_type_popup = made->type_popup;
    made->editor->formatter_operation_popup = made->formatters;
    made->editor->preconfigured_type_popup = made->preconfigured;
    // Attaching comes after the outlets are set. Without a table the editor stays unattached, and
    // the entry point aborts if the editor then reports no store.
    if (table) made->editor->KOT_attach_to_graphic(table);
    return made;
  }();
  return scene;
}

// Advances the caller's pointer and count together, since both are references. Once the input is
// used up it returns 0 and moves nothing, so an operation cut short sees zeros for its remaining
// arguments.
uint8_t fuzz_table_byte(const uint8_t *&data, size_t &size) {
  if (!size) return 0;
  --size;
  return *data++;
}

// The first byte gives a length of 0 to 8, and the text ends early if the input does. The bytes 3,
// 10, 5, 200 give a minus sign, the digit 5 and the raw byte 200.
std::string fuzz_table_text(const uint8_t *&data, size_t &size) {
  const uint32_t length = fuzz_table_byte(data, size) % 9;
  std::string text;
  for (uint32_t i = 0; i < length && size; ++i) {
    const uint8_t c = fuzz_table_byte(data, size);
    // Digits, signs, points and letters mostly, with any byte now and then.
    static const char k_alphabet[] = "0123456789-+.eEaBc ";
    // The subtraction leaves out the terminating NUL, so 19 characters can be chosen; byte 29
    // gives index 10, the minus sign. Byte 0 becomes the digit 0 and raw bytes start at 200, so
    // the text never holds a NUL that would cut it short at c_str().
    text += c < 200 ? k_alphabet[c % (sizeof k_alphabet - 1)] : char(c);
  }
  return text;
}

void fuzz_table_type(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
  field->KOI_update_to_widestring_value(value.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  Fuzz_Table_Scene *scene = fuzz_table_scene();
  HKE_Table_Editor *editor = scene->editor;
  if (!editor->get_HKE_table_store()) std::abort();
  // The scene outlives a run, so the previous input's cells and selection must go before the first
  // step.
  scene->store->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  editor->set_HKE_current_column(0);
  editor->current_row = editor->current_cell_column = 0;
  for (uint32_t steps = 0; size && steps < 200; ++steps) {
    const uint8_t op = fuzz_table_byte(data, size);
    const uint8_t a = fuzz_table_byte(data, size);
    // Cases 0 to 10 are named, which leaves 11 alone for the default.
    switch (op % 12) {
      case 0:
        editor->current_cell_column = a % 8;
        editor->current_row = fuzz_table_byte(data, size) % 24;
        fuzz_table_type(scene->cell_field, fuzz_table_text(data, size));
        editor->HKE_press_enter(nullptr);
        break;
      case 1:
        fuzz_table_type(scene->column_field, fuzz_table_text(data, size));
        editor->HKE_choose_column_index(scene->column_field);
        break;
      case 2:
        scene->type_popup->HK_select_item_at_index(a % 5);
        editor->HKE_choose_column_format_type(scene->type_popup);
        break;
      case 3: {
        static const uint32_t k_sorts[4] = {HKE_TABLE_SORT_ASCENDING, HKE_TABLE_SORT_DESCENDING,
                                            HKE_TABLE_COLUMN_SORT_ASCENDING, HKE_TABLE_COLUMN_SORT_DESCENDING};
        // The low part of the byte picks the column and bits 4 and 5 the sort: 37 gives column 37
        // % 9 = 1 and sort 2, the ascending column sort.
        editor->set_HKE_current_column(a % 9);
        editor->set_HKE_pending_column_operation(k_sorts[(a >> 4) % 4]);
        editor->HKE_sort_column_values();
        break;
      }
      case 4: editor->HKE_press_insert(nullptr); break;
      case 5: editor->HKE_press_delete(nullptr); break;
      case 6: editor->HKE_next_row(nullptr); break;
      case 7: editor->HKE_previous_column(nullptr); break;
      // The argument runs from -1 to 8, so a negative column is passed too.
      case 8: editor->HKE_delete_column_representations(int32_t(a % 10) - 1); break;
      case 9:
        // This popup gets no items when the scene is made, so it is filled before an index is
        // selected.
        editor->HKE_fill_formatter_operations_popup();
        scene->formatters->HK_select_item_at_index(a % 7);
        editor->HKE_choose_formatter_operation(scene->formatters);
        break;
      case 10:
        scene->preconfigured->HK_select_item_at_index(a % 4);
        editor->HKE_choose_preconfigured_data(scene->preconfigured);
        editor->HKE_apply_preconfigured_data(nullptr);
        break;
      default:
        // Row and column share one byte: 71 gives row 71 % 30 = 11 and column 71 >> 5 = 2. The two
        // moves that follow are the opposites of cases 6 and 7.
        editor->current_row = a % 30;
        editor->current_cell_column = (a >> 5) % 8;
        editor->HKE_previous_row(nullptr);
        editor->HKE_next_column(nullptr);
        break;
    }
    // The value counts from 0 here, with -1 for none, so 999 is the thousandth column.
    const int32_t current = editor->get_HKE_current_column();
    if (current < -1 || current > 999) std::abort();
    const uint64_t bounds = scene->store->get_HK_minimum_table_length();
    KOF_Object_Array *lists = scene->store->get_HK_column_graphic_lists();
    const uint32_t columns = HK_table_index_column(bounds);
    // A null list array counts as zero lists, so the bounds must then report zero columns.
    if (columns > (lists ? lists->length : 0)) std::abort();
    // A column may be shorter than the row bound but not longer.
    for (uint32_t c = 0; c < columns; ++c)
      if (scene->store->HK_number_of_elements_in_column(c) > HK_table_index_row(bounds)) std::abort();
  }
  return 0;
}

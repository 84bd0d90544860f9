/*
 * Holds an editable table column by column: each column is a list of wide strings, and parallel
 * lists keep its title, type, validators, value records and bound arrangers under the same column
 * index. An edit runs inside a bracket: starting it records a history step, closing a column edit
 * marks the arrangers bound to that column, and ending the bracket updates the table graphic, runs
 * the marked arrangers and rescales the graphs they queued. Reads for display or plotting consult
 * the column's validator where there is one. Archiving saves the per-column lists, and reading
 * back an undo step runs the bound arrangers again. Arrangers and graphs are listed without being
 * owned, so they must leave these lists before they are destroyed.
 */
#include "engine/tables/hk_table_edit.h"

#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/base/kof_number_text.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_string.h"
#include "engine/kinds/hk_simple_content_index.h"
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
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <string_view>

namespace {

// Stands for the missing half of a table index: with a column it means the whole column, with a
// row the whole row. It also means that no column is being edited. Code that would grow the lists
// tests for it first, as it names no real place.
constexpr uint32_t k_edit_all = HK_TABLE_NO_INDEX;

// The view borrows the string's own buffer, so it must be used before the string changes or goes.
// A null string and one without characters both give an empty view.
std::string_view bytes_of(const KOF_String *s) {
  return s && s->characters ? std::string_view(s->characters, s->length) : std::string_view();
}

// A null target is ignored, which lets HK_copy_element_string pass its output on without testing
// it.
void set_string(KOF_String *s, const std::string &v) {
  if (s) s->KOF_copy_characters_length(v.data(), static_cast<uint32_t>(v.size()));
}

void set_wide(KOF_Widestring *w, const std::string &v) {
  if (w) w->KOF_set_from_utf8(v);
}

// The text parsed as a double; NaN when empty or not a number.
double parse_double(const std::string &s) {
  double value = 0;
  // The length is clamped before the cast because a plain cast keeps just the low 32 bits: a size
  // of 4294967301 would turn into 5. The value is used only when the conversion reports success.
  if (s.empty() || !KOF_double_from_text(s.data(), static_cast<uint32_t>(std::min<size_t>(s.size(), 0xFFFFFFFFu)),
                                         &value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

// The text parsed as a decimal unsigned; all ones when empty or not a number.
uint32_t parse_unsigned(const std::string &s) {
  // All ones is also a number the type can hold, so the result alone does not tell a failed parse
  // from a cell that really parses to 4294967295.
  uint32_t value = 0;
  if (s.empty() ||
      !KOF_unsigned_from_text(s.data(), static_cast<uint32_t>(std::min<size_t>(s.size(), 0xFFFFFFFFu)), &value))
    return 0xFFFFFFFFu;
  return value;
}

// A new object array in the given ownership mode.
KOF_Object_Array *new_array(uint32_t mode) {
  // The array comes back with one reference that belongs to the caller. Fields hold it until the
  // destructor releases them, while local uses wrap it in a ZQ_Ref that drops it at the end of the
  // block.
  auto *a = (new KOF_Object_Array)->KOF_init();
  a->set_KOF_ownership_mode(mode);
  return a;
}

// Lists in this mode keep their elements alive. Code that stores a new object through set_element
// can therefore let go of its own reference straight afterwards.
constexpr uint32_t k_retaining = 2;
// Lists in this mode merely point at arrangers and graphs that something else keeps alive. An
// entry has to be taken out before its object goes, or the list is left with a dangling pointer.
constexpr uint32_t k_not_owning = 0;

// A null list, an index past the end and an empty place all give null, so readers can ask for a
// column that was never made without growing anything.
ZQ_Root *element(const KOF_Object_Array *a, uint32_t i) {
  return a && i < a->length ? a->elements[i] : nullptr;
}

// A place past the end is silently skipped, so a caller that means to store something has to call
// grow_places or HK_ensure_column_at_index first.
void set_element(KOF_Object_Array *a, uint32_t i, ZQ_Root *value) {
  if (a && i < a->length) a->KOF_object_array_replace_element_at_index_with(i, value);
}

// Compares byte by byte on UTF-8 text. Case folding follows the C locale in force and works on
// single bytes, so letters outside ASCII are not matched up by case in UTF-8.
bool less_case_insensitive(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts are needed because std::tolower is undefined for negative values, which a plain
    // char can give for bytes above 127.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The order must match the names in edit_keys. The entries from edit_key_string_validators to
// edit_key_value_records must also stay next to each other, because decoding reaches them by
// adding 0 to 3 to the first.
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

// The table is built on the first call, and the once flag makes threads that arrive together wait
// for that single build. It is kept for the life of the program, so callers may hold on to its
// strings.
KOF_String_List *edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    // Position in this array is the enum value, so a new key goes in at the same place in both,
    // before edit_key_total.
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

// The index is not checked here: k has to be an enum value below edit_key_total. The string stays
// owned by the table.
KOF_String *edit_key(int k) { return edit_keys()->elements[k]; }

// The key of a history step's representation counts (history archives only).
KOF_String *history_arranger_counts_key() {
  // This key is kept apart from edit_keys, so the table that get_KOF_key_table hands out does not
  // list it.
  static KOF_String *const key = KOF_new_string("column_arranger_counts");
  return key;
}

}  // namespace

// Each object is created only where the field is still null, so running this again keeps the
// existing lists while the flags and counters below go back to their starting values.
HK_Table_Edit *HK_Table_Edit::KOF_init() {
  if (!HK_Table_Data::KOF_init()) return nullptr;
  if (!table_name) table_name = (new KOF_Widestring)->KOF_init();
  if (!column_lists) column_lists = new_array(k_retaining);
  if (!column_titles) column_titles = (new KOF_Widestring_List)->KOF_init();
  if (!column_types) column_types = (new KOF_Unsigned_Array)->KOF_init();
  for (KOF_Object_Array **list : {&string_validators, &number_validators, &date_validators, &column_value_records,
                                  &cell_validators, &column_arrangers})
    if (!*list) *list = new_array(k_retaining);
  // Graphs are queued here between an arrangement and the refresh that follows it, so the list
  // does not need to keep them alive.
  if (!graphs_to_refresh) graphs_to_refresh = new_array(k_not_owning);
  uses_validators = 1;
  table_operation = 0;
  // No column edit is open at the start. HK_end_column_edit relies on this value to mark nothing
  // when no column edit was begun.
  edited_column = k_edit_all;
  table_identifier = 0;
  arrangement_pending = 0;
  return this;
}

// Used by the writes this table does not support. The message names the selector and the table,
// and the cells stay as they are.
void HK_Table_Edit::report_nonconforming(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Nonconforming method."));
}

// ---- The per-column lists ----

uint32_t HK_Table_Edit::places() const { return column_lists ? column_lists->length : 0; }

// The class is checked before the cast because a place may be empty. The list returned is the live
// one, still owned by the table, and null means the column has no cell list yet.
KOF_Widestring_List *HK_Table_Edit::cells_of(uint32_t column) const {
  ZQ_Root *list = element(column_lists, column);
  return list && list->KOF_is_kind_of_class(KOF_Widestring_List::KOF_class_record())
             ? static_cast<KOF_Widestring_List *>(list)
             : nullptr;
}

// On false the caller's text is left untouched, so the result must be looked at before the text is
// used.
bool HK_Table_Edit::cell_text(uint64_t index, std::string *text) const {
  KOF_Widestring_List *cells = cells_of(HK_table_index_column(index));
  uint32_t r = HK_table_index_row(index);
  if (!cells || r >= cells->length) return false;
  *text = cells->elements[r]->KOF_utf8_value();
  return true;
}

// Null means that no list has been made for the column. Loops treat that as nothing bound, and
// HK_add_arranger_to_column makes the list when it needs one.
KOF_Object_Array *HK_Table_Edit::arrangers_at(uint32_t column) const {
  ZQ_Root *list = element(column_arrangers, column);
  return list && list->KOF_is_kind_of_class(KOF_Object_Array::KOF_class_record())
             ? static_cast<KOF_Object_Array *>(list)
             : nullptr;
}

// A column can hold a validator for each of the three types at once, and the type asked for picks
// the list. Any other type, the plain one included, has none.
ZQ_Root *HK_Table_Edit::validator_of_type(uint32_t column, uint32_t type) const {
  switch (type) {
    case HK_TABLE_EDIT_COLUMN_TEXT: return element(string_validators, column);
    case HK_TABLE_EDIT_COLUMN_NUMBER: return element(number_validators, column);
    case HK_TABLE_EDIT_COLUMN_DATE: return element(date_validators, column);
    default: return nullptr;
  }
}

// Evens out the parallel lists so that one index is valid in all of them. Each list is topped up
// from its own length, so lists that had drifted apart, as after reading an archive, line up
// again. Nothing is ever shortened: growing to 2 leaves a list of 5 alone.
void HK_Table_Edit::grow_places(uint32_t count) {
  for (KOF_Object_Array *list : {column_lists, string_validators, number_validators, date_validators,
                                 column_value_records, cell_validators, column_arrangers})
    while (list->length < count) list->KOF_object_array_append_element(nullptr);
  if (column_titles->length < count) column_titles->KOF_resize_to_length(count);
  while (column_types->length < count) KOF_unsigned_array_append(column_types, HK_TABLE_EDIT_COLUMN_PLAIN);
}

// Opens an empty place in each parallel list and moves the later ones up: inserting at 1 turns A,
// B into A, empty, B. A list that ends before the column is skipped. Arrangers still remember
// their old column numbers afterwards, so the caller has to renumber them.
void HK_Table_Edit::insert_place(uint32_t column) {
  for (KOF_Object_Array *list : {column_lists, string_validators, number_validators, date_validators,
                                 column_value_records, cell_validators, column_arrangers})
    if (column <= list->length) list->KOF_object_array_insert_element_at_index(nullptr, column);
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  if (column <= column_titles->length) column_titles->KOF_widestring_list_insert_element_at_index(empty.get(), column);
  if (column <= column_types->length)
    column_types->KOF_unsigned_array_insert_element_at_index(HK_TABLE_EDIT_COLUMN_PLAIN, column);
}

// The places after the column move down by one in each list. The column numbers that arrangers
// keep for themselves are not touched here; HK_clear_column_at_index passes them on afterwards.
void HK_Table_Edit::remove_place(uint32_t column) {
  for (KOF_Object_Array *list : {column_lists, string_validators, number_validators, date_validators,
                                 column_value_records, cell_validators, column_arrangers})
    if (column < list->length) list->KOF_remove_element_at_index(column);
  if (column < column_titles->length) column_titles->KOF_remove_element_at_index(column);
  if (column < column_types->length) column_types->KOF_remove_element_at_index(column);
}

// A list is swapped only if it has both places, so the caller makes sure of both columns first.
// Otherwise the lists that reach far enough would move and the shorter ones would not.
void HK_Table_Edit::exchange_places(uint32_t first, uint32_t second) {
  // The cell validators stay where they are.
  for (KOF_Object_Array *list : {column_lists, string_validators, number_validators, date_validators,
                                 column_value_records, column_arrangers})
    if (first < list->length && second < list->length) list->KOF_swap_elements_at_and(first, second);
  if (first < column_titles->length && second < column_titles->length)
    column_titles->KOF_swap_elements_at_and(first, second);
  if (first < column_types->length && second < column_types->length)
    column_types->KOF_swap_elements_at_and(first, second);
}

// Makes the column writable: after this it has a cell list and an arranger list, both possibly
// empty, and existing ones are kept. The lists grow first because set_element ignores a place past
// the end. Columns before it may be left as empty places.
void HK_Table_Edit::HK_ensure_column_at_index(uint32_t column) {
  if (column == k_edit_all) return;
  grow_places(column + 1);
  if (!cells_of(column)) {
    // The local reference ends with this block, and the retaining column list keeps the new cells
    // alive.
    ZQ_Ref<KOF_Widestring_List> cells((new KOF_Widestring_List)->KOF_init());
    set_element(column_lists, column, cells.get());
  }
  if (!arrangers_at(column)) {
    ZQ_Ref<KOF_Object_Array> arrangers(new_array(k_not_owning));
    set_element(column_arrangers, column, arrangers.get());
  }
}

// A column past the end answers 0 and is not created by being asked about.
uint32_t HK_Table_Edit::HK_edit_type_of_column(uint32_t column) const {
  return column_types && column < column_types->length ? column_types->elements[column] : 0;
}
void HK_Table_Edit::HK_set_edit_type_of_column(uint32_t column, uint32_t type) {
  // Setting a type creates the column if need be. The length test that follows covers the index
  // that stands for no column, which the call leaves alone.
  HK_ensure_column_at_index(column);
  if (column < column_types->length) column_types->elements[column] = type;
}

// ---- Titles ----

void HK_Table_Edit::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (!title) return;
  // A column without a title place clears the target, so no text from an earlier use is left in
  // it.
  if (column < column_titles->length)
    title->KOF_widestring_copy_from(column_titles->elements[column]);
  else
    set_wide(title, std::string());
}
// The text is copied into the title the list already holds, and a null title empties it. The
// column is created when it does not exist.
void HK_Table_Edit::HK_replace_column_title_at_index_with(uint32_t column, KOF_Widestring *title) {
  HK_ensure_column_at_index(column);
  if (column >= column_titles->length) return;
  if (title)
    column_titles->elements[column]->KOF_widestring_copy_from(title);
  else
    set_wide(column_titles->elements[column], std::string());
}
// Descriptions have no storage of their own: reading or setting one goes to the column's title, so
// a change to either shows in both.
void HK_Table_Edit::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) {
  HK_copy_column_title_into_at_index(description, column);
}
void HK_Table_Edit::HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) {
  HK_replace_column_title_at_index_with(column, description);
}
void HK_Table_Edit::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t) {
  set_wide(instruction, "Click To Enter A String");
}
ZQ_Root *HK_Table_Edit::KOT_arranger_with_identifier(uint64_t identifier) {
  // The table answers for its own identifier, so that a look-up through the
  // page (the data-table graphic forwards it here) finds the table.
  return identifier == table_identifier ? this : nullptr;
}



// ---- Brackets ----

namespace {

// The step from widget to view is checked by a cast, so a graphic without a widget, or in another
// kind of view, simply has no page layer.
KOT_Page_Layer *page_layer_of(KOT_Graphic_Master *graphic) {
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

KOT_Controls_Holder *document_of(KOT_Graphic_Master *graphic) {
  KOT_Page_Layer *layer = page_layer_of(graphic);
  return layer ? dynamic_cast<KOT_Controls_Holder *>(layer->get_KOT_document()) : nullptr;
}

// The large interface font of the graphic's user facility; nil without one.
KOT_Font *large_interface_font(KOT_Graphic_Master *graphic) {
  // Any missing link on the way from graphic to document, user facility and font cover ends in
  // null, and the caller hands that null on as the font.
  KOT_Controls_Holder *document = document_of(graphic);
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  return cover ? cover->get_KOT_large_font() : nullptr;
}

// Sends a one-argument operation by name; false when the receiver does not
// answer it with that argument type.
template <class A>
bool send_with(ZQ_Root *receiver, const char *name, char type, A argument) {
  if (!receiver) return false;
  // The method is looked up by name at run time and its signature is compared before the call,
  // because the argument travels as an untyped pointer. An operation that takes another type would
  // read the wrong bytes.
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != type) return false;
  void *args[] = {&argument};
  // Room for a result that nobody reads, aligned for wide types. An operation that returns nothing
  // gets no buffer.
  alignas(16) unsigned char ignored[64];
  entry->invoke(receiver, args, entry->result_type() == 'v' ? nullptr : ignored);
  return true;
}

// How a new title label is set: label mode 7, text rotation 3.
constexpr uint32_t k_title_label_mode = 7;
constexpr uint32_t k_title_text_rotation = 3;

}  // namespace

// Gives the table a new identifier and drops the one it had, so KOT_arranger_with_identifier
// answers to the new one from here on. The document is asked first.
void HK_Table_Edit::HK_will_update_data() {
  if (KOT_Controls_Holder *document = document_of(table_graphic)) {
    table_identifier = document->KOT_new_identifier();
    return;
  }
  // Without such a document the view's page-layer document is tried as a plain counter. If that
  // fails too, the identifier is 0.
  auto *view = dynamic_cast<KOT_Widget_Interface *>(table_graphic ? table_graphic->widget : nullptr);
  auto *counter = dynamic_cast<KOT_Document_Counter *>(view ? view->KOT_page_layer_document() : nullptr);
  table_identifier = counter ? counter->KOT_next_object_identifier() : 0;
}

// Only edit access opens a history step; other kinds change nothing here. The matching
// HK_end_access with the same access closes the change begun on the last line.
void HK_Table_Edit::HK_start_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT || !table_graphic) return;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init());
  name->KOF_set_from_utf8("Table Edit");
  KOT_Graphic_Edit *edit = table_graphic->edit_part;
  // The step is recorded before any cell is written, while the table still holds the state that
  // undo has to bring back.
  if (edit) edit->HK_record_history_type(name.get(), HK_HISTORY_TABLE_DATA);
  // The rectangle is read now, before the edit can move or resize the graphic, so the area it
  // covered until now is noted for redisplay.
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page_layer_of(table_graphic)))
    if (table_graphic->bounds_part) display->set_HK_pending_display_rect(table_graphic->bounds_part->get_KOT_indicator_rectangle());
  if (edit) edit->HK_begin_change();
}

void HK_Table_Edit::HK_start_representation_access() {
  // The flag is raised just for the call below. KOF_encode_with_coder looks at it to decide
  // whether the step also stores the number of arrangers per column.
  notes_representations = 1;
  HK_start_access(HK_TABLE_ACCESS_EDIT);
  notes_representations = 0;
}

// Brings the title label in line with the table name. An empty name takes the label away, a first
// name creates one, and later names reuse it. HK_end_access calls this for rename and retitle
// operations only.
void HK_Table_Edit::refresh_title_label() {
  KOT_Graphic_Draw *draw = table_graphic ? table_graphic->draw_part : nullptr;
  if (!draw) return;
  ZQ_Root *current = nullptr;
  KOT_send_for(draw, "get_HK_title_label", '@', &current);
  auto *label = dynamic_cast<HK_Label *>(current);
  if (!table_name || !table_name->length) {
    // The draw part's setter only stores: the reference it owned goes here.
    if (label && send_with(draw, "set_HK_title_label:", '@', static_cast<ZQ_Root *>(nullptr))) label->KOF_release();
    return;
  }
  // Font, mode and rotation are set just on a label made here. A label that already exists keeps
  // its own settings and receives only the new text below.
  if (!label) {
    ZQ_Ref<KOT_Graphic_Master> made(HK_Label::HK_class_information()->HK_new_graphic_with_parent(
        table_graphic->owner_graphic));
    label = dynamic_cast<HK_Label *>(made.get());
    if (!label) return;
    label->owning_graph = table_graphic;
    // If the draw part does not take the label, returning here lets `made` release the new
    // graphic, so it does not leak.
    if (!send_with(draw, "set_HK_title_label:", '@', static_cast<ZQ_Root *>(label))) return;
    // The draw part owns what its setter stores; `made` lets go of its own.
    label->KOF_retain();
    if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part))
      source->set_HK_font(large_interface_font(table_graphic));
    if (auto *label_draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) {
      label_draw->set_HK_label_mode(k_title_label_mode);
      // Labels that turn their text take the rotation.
      send_with(label_draw, "set_HK_text_rotation:", 'I', k_title_text_rotation);
    }
  }
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(table_name);
  // A named table's title is shown, a label hidden before included.
  if (label->draw_part) {
    label->draw_part->does_draw = 1;
    // The draw part pulls after the text has been set on the source, so that it picks up the new
    // name.
    label->draw_part->HK_pull_source_data();
  }
}

// Closes the bracket. The order matters: title and geometry first, then the removal of graphics
// whose columns are empty, then the arrangers, which need the final cells and graphics, and last
// the redisplay. Access kinds other than update and edit only reset the state.
void HK_Table_Edit::HK_end_access(uint32_t access) {
  // Graphs left over from earlier are dropped, so the refresh in arrange_pending covers those
  // queued from here on.
  graphs_to_refresh->KOF_remove_all_elements();
  if (access == HK_TABLE_ACCESS_UPDATE || access == HK_TABLE_ACCESS_EDIT) {
    KOT_Graphic_Source *source = table_graphic ? table_graphic->source_part : nullptr;
    KOT_Graphic_Draw *draw = table_graphic ? table_graphic->draw_part : nullptr;
    if (table_operation == HK_TABLE_OPERATION_RENAME || table_operation == HK_TABLE_OPERATION_RETITLE)
      refresh_title_label();
    // The source works out its geometry before the draw part copies from it; the other way round
    // the drawing would show the old geometry.
    if (source) source->HK_update_geometry();
    if (draw) draw->HK_pull_source_data();
    // An update may have changed cells anywhere, so the arrangers of all columns with a cell list
    // are marked. An edit relies on the marks made by the edit operations themselves.
    if (access == HK_TABLE_ACCESS_UPDATE) {
      HK_mark_column_arrangers();
    } else {
      if (table_graphic && table_graphic->edit_part) table_graphic->edit_part->HK_end_change(1);
      // Graphics bound to columns that hold nothing any more go, and those
      // bound beyond the last column place.
      for (uint32_t c = 0; c < column_arrangers->length; ++c) {
        // Arranger lists can outnumber column places. With 2 places and 3 arranger lists, column 2
        // has no cells here and loses its graphics.
        KOF_Widestring_List *cells = c < places() ? cells_of(c) : nullptr;
        KOF_Object_Array *arrangers = arrangers_at(c);
        if (arrangers && arrangers->length && (!cells || !cells->length)) HK_remove_column_graphics_at_index(c);
      }
      // Removing graphics may have changed what the source measures, so geometry and drawing are
      // brought up to date a second time.
      if (source) source->HK_update_geometry();
      if (draw) draw->HK_pull_source_data();
    }
    if (arrangement_pending) arrange_pending();
    if (access == HK_TABLE_ACCESS_EDIT) {
      if (KOT_Page_Layer *layer = page_layer_of(table_graphic)) layer->KOT_display_all();
      if (KOT_Controls_Holder *document = document_of(table_graphic)) document->KOTN_mark_changed();
    }
  }
  // The next bracket must not inherit this column or operation. Otherwise a later edit could
  // rebuild the title label or mark a column it never touched.
  edited_column = k_edit_all;
  table_operation = 0;
}

// The pending flag is raised at once, even if no arranger is bound to the column. In that case
// arrange_pending finds nothing to run, refreshes any queued graphs and clears the flag.
void HK_Table_Edit::HK_start_column_edit_at_index(uint32_t column) {
  edited_column = column;
  arrangement_pending = 1;
}

void HK_Table_Edit::HK_end_column_edit() {
  // The column is read at the end because an exchange inside the edit may have moved it to another
  // index.
  if (edited_column != k_edit_all) mark_column(edited_column);
}

// ---- Shape ----

uint32_t HK_Table_Edit::get_HK_number_of_columns() {
  // Searches from the end, so empty columns between filled ones still count: cell counts of 3, 0,
  // 2 and 0 give 3. The loop runs on c and reads c - 1, which keeps the unsigned counter from
  // passing below zero.
  for (uint32_t c = places(); c > 0; --c)
    if (KOF_Widestring_List *cells = cells_of(c - 1); cells && cells->length) return c;
  return 0;
}

// Packs the number of columns and the longest column into one index. Columns of 3 and 5 cells give
// column part 2 and row part 5, which is one past the last cell in both directions.
uint64_t HK_Table_Edit::get_HK_minimum_table_length() {
  uint32_t n = get_HK_number_of_columns();
  uint32_t rows = 0;
  for (uint32_t c = 0; c < n; ++c)
    if (KOF_Widestring_List *cells = cells_of(c)) rows = std::max(rows, cells->length);
  return HK_table_index(n, rows);
}

uint32_t HK_Table_Edit::HK_number_of_elements_in_column(uint32_t column) {
  KOF_Widestring_List *cells = cells_of(column);
  return cells ? cells->length : 0;
}

// This is the live cell list and not a copy, or null for a missing column. Changes made through it
// reach the table but mark no arranger.
KOF_Collection *HK_Table_Edit::HK_column_array_at_index(uint32_t column) { return cells_of(column); }

// ---- Reading ----

void HK_Table_Edit::HK_copy_element_string(KOF_String *text, uint64_t index) {
  std::string c;
  set_string(text, cell_text(index, &c) ? c : std::string());
}

namespace {

// The cell's text through a validator's display (or editing) form.
void validated_text(ZQ_Root *holder, KOF_Widestring *stored, KOF_Widestring *text, bool editing) {
  // A null holder fails the cast as well, so a column without a validator shows its stored text
  // unchanged.
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  if (!v) {
    text->KOF_widestring_copy_from(stored);
    return;
  }
  if (editing)
    v->KOT_format_edit_text_of(text, stored);
  else
    v->KOT_format_display_text_of(text, stored);
}

}  // namespace

// The cell returned belongs to the column and stays valid only until the column changes. Null
// means that the row or the column does not exist.
KOF_Widestring *HK_Table_Edit::cell_at(uint64_t index) const {
  KOF_Widestring_List *cells = cells_of(HK_table_index_column(index));
  uint32_t r = HK_table_index_row(index);
  return cells && r < cells->length ? cells->elements[r] : nullptr;
}

void HK_Table_Edit::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  KOF_Widestring *c = cell_at(index);
  if (!c) {
    // A missing cell clears the target here, whereas HK_copy_element_display_string leaves the
    // target as it was.
    set_wide(text, std::string());
    return;
  }
  validated_text(HK_validator_of_column(HK_table_index_column(index)), c, text, false);
}

// Same path as HK_copy_element_widestring, but the validator gives the form meant for typing,
// which may differ from the display form.
void HK_Table_Edit::HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  KOF_Widestring *c = cell_at(index);
  if (!c) {
    set_wide(text, std::string());
    return;
  }
  validated_text(HK_validator_of_column(HK_table_index_column(index)), c, text, true);
}

void HK_Table_Edit::HK_copy_element_display_string(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  // Nothing is written for a missing cell, so the caller's text keeps whatever it held.
  if (KOF_Widestring *c = cell_at(index))
    validated_text(HK_validator_of_column(HK_table_index_column(index)), c, text, false);
}

namespace {

// The row indexes ordered so that the texts ascend, case-insensitively.
std::vector<uint32_t> text_order(KOF_Widestring_List *cells) {
  // The texts are converted once up front, since the sort compares each of them several times.
  std::vector<std::string> texts(cells->length);
  for (uint32_t r = 0; r < cells->length; ++r) texts[r] = cells->elements[r]->KOF_utf8_value();
  std::vector<uint32_t> order(cells->length);
  std::iota(order.begin(), order.end(), 0u);
  // The sort is stable, so texts that differ only in the case of ASCII letters keep their row
  // order: "b", "A", "a" gives 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return less_case_insensitive(texts[a], texts[b]); });
  return order;
}

// A column's values: a text column's row indexes in ascending text order;
// any other column's cells each through the column's validator
// (`validator()`, asked once) with `read`, else parsed from their text
// with `parse` (a date column without one gives 0).
template <class Validator_Of, class Append, class Read, class Parse>
void copy_column_values(KOF_Widestring_List *cells, uint32_t type, Validator_Of validator, Append append, Read read,
                        Parse parse) {
  // The values are row numbers in sorted order and not the rank of each row. For "pear", "Apple",
  // "fig" the result is 1, 2, 0: the first value says that row 1 comes first, not that row 0 ranks
  // second.
  if (type == HK_TABLE_EDIT_COLUMN_TEXT) {
    for (uint32_t i : text_order(cells)) append(i);
    return;
  }
  // The validator is fetched after the text case has returned, so a text column never asks for
  // one.
  auto *v = dynamic_cast<KOT_Validator *>(validator());
  for (uint32_t r = 0; r < cells->length; ++r) {
    if (v)
      append(read(v, cells->elements[r]));
    else
      append(type == HK_TABLE_EDIT_COLUMN_DATE ? 0 : parse(cells->elements[r]->KOF_utf8_value()));
  }
}

}  // namespace

void HK_Table_Edit::HK_copy_column_unsigned_values_into_at_index(KOF_Unsigned_Array *values, uint32_t column) {
  if (!values) return;
  values->KOF_remove_all_elements();
  KOF_Widestring_List *cells = cells_of(column);
  if (!cells) return;
  const uint32_t type = HK_edit_type_of_column(column);
  // A date column takes its validator straight from the date list, even when validators are
  // switched off, because without one its cells come out as 0. Other columns obey the switch and
  // fall back on parse_unsigned, which gives all ones for text that is not a number.
  copy_column_values(
      cells, type,
      [&] { return type == HK_TABLE_EDIT_COLUMN_DATE ? validator_of_type(column, type) : HK_validator_of_column(column); },
      [&](uint32_t value) { KOF_unsigned_array_append(values, value); },
      [](KOT_Validator *v, KOF_Widestring *text) { return v->KOT_unsigned_value_of_input(text); },
      [](const std::string &text) { return parse_unsigned(text); });
}

// Follows the same path as the unsigned version. A cell that does not parse appears as NaN and
// keeps its position, so values and rows stay aligned, while a text column gives its sorted row
// numbers as doubles.
void HK_Table_Edit::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  values->KOF_remove_all_elements();
  KOF_Widestring_List *cells = cells_of(column);
  if (!cells) return;
  const uint32_t type = HK_edit_type_of_column(column);
  copy_column_values(
      cells, type,
      [&] { return type == HK_TABLE_EDIT_COLUMN_DATE ? validator_of_type(column, type) : HK_validator_of_column(column); },
      [&](double value) { KOF_double_array_append(values, value); },
      [](KOT_Validator *v, KOF_Widestring *text) { return v->KOT_double_value_of_input(text); },
      [](const std::string &text) { return parse_double(text); });
}

// Pairs two columns row by row up to the shorter one. Either may be absent, and the row number
// counted from 1 takes its place: no x column and y cells "4" and "7" give (1, 4) and (2, 7).
void HK_Table_Edit::HK_copy_points_into_x_column_y_column(KOG_Point_Array *points, uint32_t x_column,
                                                          uint32_t y_column) {
  if (!points) return;
  points->KOF_remove_all_elements();
  // Starts above any 32-bit length, so it is still unchanged after the loop only if neither column
  // was named. There is then nothing to count by, and no points are made.
  uint64_t count = ~uint64_t{0};
  for (uint32_t c : {x_column, y_column})
    if (c != k_edit_all) count = std::min<uint64_t>(count, HK_number_of_elements_in_column(c));
  if (count == ~uint64_t{0}) return;
  // Each column through its own validator, else parsed from its text.
  KOT_Validator *through[2] = {dynamic_cast<KOT_Validator *>(HK_validator_of_column(x_column)),
                               dynamic_cast<KOT_Validator *>(HK_validator_of_column(y_column))};
  auto value = [&](uint32_t c, uint32_t r, KOT_Validator *v) {
    if (c == k_edit_all) return static_cast<double>(r) + 1;
    // The row stays below the length of each named column, so both the list and the cell exist
    // here.
    KOF_Widestring *text = cells_of(c)->elements[r];
    return v ? v->KOT_double_value_of_input(text) : parse_double(text->KOF_utf8_value());
  };
  for (uint32_t r = 0; r < count; ++r)
    KOG_point_array_append(points, KOG_Point{value(x_column, r, through[0]), value(y_column, r, through[1])});
}

void HK_Table_Edit::HK_copy_points3d_into_x_column_y_column_z_column(KOG_Point3D_Array *points, uint32_t x_column,
                                                                     uint32_t y_column, uint32_t z_column) {
  if (!points) return;
  points->KOF_remove_all_elements();
  // The z column is required: without it there are no points. x and y may be absent and then use
  // the row number, as in the two-column version.
  if (z_column == k_edit_all) return;
  uint64_t count = HK_number_of_elements_in_column(z_column);
  for (uint32_t c : {x_column, y_column})
    if (c != k_edit_all) count = std::min<uint64_t>(count, HK_number_of_elements_in_column(c));
  // A number column's validator scales the parsed value.
  auto scaler = [&](uint32_t c) -> KOT_Number_Validator * {
    // Only the column's type decides here; the switch for validators is not consulted. Columns of
    // other types are parsed as plain numbers without scaling.
    if (c == k_edit_all || HK_edit_type_of_column(c) != HK_TABLE_EDIT_COLUMN_NUMBER) return nullptr;
    return dynamic_cast<KOT_Number_Validator *>(validator_of_type(c, HK_TABLE_EDIT_COLUMN_NUMBER));
  };
  KOT_Number_Validator *scale[3] = {scaler(x_column), scaler(y_column), scaler(z_column)};
  auto value = [&](uint32_t c, uint32_t r, KOT_Number_Validator *v) {
    if (c == k_edit_all) return static_cast<double>(r) + 1;
    // The text is parsed first and then scaled, so a cell that is not a number reaches the scaling
    // as NaN.
    double parsed = parse_double(cells_of(c)->elements[r]->KOF_utf8_value());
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
  KOF_Widestring_List *cells = cells_of(c);
  if (!text) {
    if (r < cells->length) cells->KOF_remove_element_at_index(r);
    return;
  }
  if (r >= cells->length) {
    // Blanking a cell past the end would only lengthen the column, so it is skipped.
    if (!text->length) return;
    // Rows between the old end and the new cell are filled in: writing row 4 of a column with 2
    // cells gives 5 cells, with rows 2 and 3 not yet set.
    cells->KOF_resize_to_length(r + 1);
  }
  cells->elements[r]->KOF_set_from_utf8(bytes_of(text));
}

// Keeps the same rules for length and empty text as the 8-bit write, so both leave a column with
// the same number of cells.
void HK_Table_Edit::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return;
  HK_ensure_column_at_index(c);
  KOF_Widestring_List *cells = cells_of(c);
  // A nil text removes the cell, as the 8-bit write does.
  if (!text) {
    if (r < cells->length) cells->KOF_remove_element_at_index(r);
    return;
  }
  if (r >= cells->length) {
    if (!text->length) return;
    cells->KOF_resize_to_length(r + 1);
  }
  cells->elements[r]->KOF_widestring_copy_from(text);
}

void HK_Table_Edit::HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return;
  HK_ensure_column_at_index(c);
  KOF_Widestring_List *cells = cells_of(c);
  if (!text) {
    if (r < cells->length) cells->KOF_remove_element_at_index(r);
    return;
  }
  // Unlike the two plain writes, typed text extends the column even when it is empty. This happens
  // before the conversion, because the validator writes into an existing cell.
  if (r >= cells->length) cells->KOF_resize_to_length(r + 1);
  // The cell keeps its text when the typed text does not convert.
  if (auto *v = dynamic_cast<KOT_Validator *>(HK_validator_of_column(c)))
    v->KOT_set_cell_from_edit_text(cells->elements[r], text);
  else
    cells->elements[r]->KOF_widestring_copy_from(text);
}

// Returns the length of the cell's text after the write, or 0 for an index that names no single
// cell. A null text blanks the cell here instead of removing it.
uint32_t HK_Table_Edit::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all || r == k_edit_all) return 0;
  HK_ensure_column_at_index(c);
  KOF_Widestring_List *cells = cells_of(c);
  if (r >= cells->length) cells->KOF_resize_to_length(r + 1);
  cells->elements[r]->KOF_set_from_utf8(bytes_of(text));
  return cells->elements[r]->length;
}

// Cells are stored as text, so this and the three writes after it drop the value and only report
// the call.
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

namespace {

// The cells go in at the same row one after another, so what stood there moves down by count: two
// cells inserted at row 1 of A, B give A, two blanks, B.
void insert_empty_cells(KOF_Widestring_List *cells, uint32_t count, uint32_t row) {
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  for (uint32_t i = 0; i < count; ++i) cells->KOF_widestring_list_insert_element_at_index(empty.get(), row);
}

}  // namespace

void HK_Table_Edit::HK_insert_elements_at(uint32_t count, uint64_t index) {
  if (!count) return;
  uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
  if (c == k_edit_all) return;
  HK_ensure_column_at_index(c);
  KOF_Widestring_List *cells = cells_of(c);
  // The row may equal the length, which appends, but it may not lie beyond it. A column that was
  // just created therefore takes new cells at row 0 only.
  if (r > cells->length) return;
  insert_empty_cells(cells, count, r);
}

// Which halves of the indexes are missing decides the case: a missing row with both columns named
// swaps whole columns, complete indexes swap two cells, and missing columns with two rows named
// swap whole rows. Other mixtures do nothing.
void HK_Table_Edit::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second) return;
  uint32_t ca = HK_table_index_column(first), ra = HK_table_index_row(first);
  uint32_t cb = HK_table_index_column(second), rb = HK_table_index_row(second);
  if (ca != k_edit_all && cb != k_edit_all && (ra == k_edit_all || rb == k_edit_all)) {
    if (ca == cb) return;
    HK_ensure_column_at_index(ca);
    HK_ensure_column_at_index(cb);
    // arrangers_of lists an arranger bound to both columns just once. Told twice, it could swap
    // its column numbers and then swap them back.
    for (KOT_Arranger *a : arrangers_of({ca, cb}))
      if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_columns_exchanged_with(ca, cb);
    exchange_places(ca, cb);
    // A column edit that is open goes on at the second index, so HK_end_column_edit marks that
    // column.
    if (edited_column != k_edit_all) edited_column = cb;
    arrangement_pending = 1;
    return;
  }
  if (ca != k_edit_all && cb != k_edit_all) {
    // Both texts are copied before either is written, since the first write overwrites one of
    // them. A missing cell counts as empty: swapping row 1 of a column of 2 with row 4 blanks row
    // 1 and lengthens the column to 5.
    ZQ_Ref<KOF_Widestring> wa((new KOF_Widestring)->KOF_init()), wb((new KOF_Widestring)->KOF_init());
    if (KOF_Widestring *a = cell_at(first)) wa->KOF_widestring_copy_from(a);
    if (KOF_Widestring *b = cell_at(second)) wb->KOF_widestring_copy_from(b);
    HK_replace_element_at_with_string(first, wb.get());
    HK_replace_element_at_with_string(second, wa.get());
    arrangement_pending = 1;
    mark_column(ca);
    mark_column(cb);
    return;
  }
  if (ca == k_edit_all && cb == k_edit_all && ra != k_edit_all && rb != k_edit_all && ra != rb) {
    // Rows are swapped column by column through the cell case above, which also marks each
    // column's arrangers. Places without a cell list are skipped so that the swap does not create
    // columns.
    for (uint32_t c = 0; c < places(); ++c) {
      if (!cells_of(c)) continue;
      HK_exchange_element_at_with_element_at(HK_table_index(c, ra), HK_table_index(c, rb));
    }
  }
}

void HK_Table_Edit::HK_clear_data(uint32_t mode) {
  if (mode == HK_TABLE_CHANGE_REMOVE) {
    // The arrangers are told first, while the lists that name them still exist. After the loop
    // below they could not be found.
    HK_release_column_arrangers();
    for (KOF_Object_Array *list : {column_lists, string_validators, number_validators, date_validators,
                                   column_value_records, cell_validators, column_arrangers})
      list->KOF_remove_all_elements();
    column_titles->KOF_remove_all_elements();
    column_types->KOF_remove_all_elements();
  } else if (mode == HK_TABLE_CHANGE_EMPTY) {
    // The cells go; titles, types, validators and arranger lists stay.
    for (uint32_t c = 0; c < places(); ++c) set_element(column_lists, c, nullptr);
  }
}

// Handles one whole column. Removing and inserting shift the later columns, so the arrangers bound
// to those are told their new numbers afterwards; emptying shifts nothing and leaves title, type
// and validators in place.
void HK_Table_Edit::HK_clear_column_at_index(uint32_t mode, uint32_t column) {
  if (column >= places()) return;
  switch (mode) {
    case HK_TABLE_CHANGE_REMOVE:
      // The graphics go while the column still has its own index. After remove_place that index
      // would name the next column.
      HK_remove_column_graphics_at_index(column);
      remove_place(column);
      // Goes upwards so that no number is changed twice. Removing column 1 of 4 renames 2 to 1 and
      // then 3 to 2; in the other order an arranger bound to column 3 would become 2 and then 1.
      for (uint32_t c = column; c < places(); ++c)
        for (KOT_Arranger *a : arrangers_of({c}))
          if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_column_replaced_by(c + 1, c);
      break;
    case HK_TABLE_CHANGE_EMPTY:
      set_element(column_lists, column, nullptr);
      break;
    case HK_TABLE_CHANGE_INSERT:
      insert_place(column);
      // Goes downwards for the same reason. Inserting at 1 in 4 columns renames 3 to 4, then 2 to
      // 3, then 1 to 2, so an arranger on several columns keeps them distinct.
      for (uint32_t c = places() - 1; c > column; --c)
        for (KOT_Arranger *a : arrangers_of({c}))
          if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a)) listing->HK_column_replaced_by(c - 1, c);
      break;
    default: break;
  }
}

void HK_Table_Edit::HK_clear_element_at(uint32_t mode, uint64_t index) {
  uint32_t r = HK_table_index_row(index);
  KOF_Widestring_List *cells = cells_of(HK_table_index_column(index));
  if (!cells) return;
  switch (mode) {
    case HK_TABLE_CHANGE_INSERT:
      if (r <= cells->length) insert_empty_cells(cells, 1, r);
      break;
    case HK_TABLE_CHANGE_EMPTY:
      // The last cell is taken off and not just blanked, so the column gets shorter: emptying row
      // 2 of 3 leaves 2 cells, while emptying row 0 leaves 3 with the first blank. The sum is done
      // in 64 bits so that the largest row number does not wrap to 0.
      if (r + uint64_t{1} == cells->length)
        cells->KOF_remove_last_element();
      else if (r < cells->length)
        set_wide(cells->elements[r], std::string());
      break;
    case HK_TABLE_CHANGE_REMOVE:
      if (r < cells->length) cells->KOF_remove_element_at_index(r);
      break;
    default: break;
  }
}

// Applies one change to the same row of each column that has cells. Columns too short for the row
// stay as they are, but their arrangers are marked all the same.
void HK_Table_Edit::HK_clear_row_at_index(uint32_t mode, uint32_t row) {
  for (uint32_t c = 0; c < places(); ++c) {
    KOF_Widestring_List *cells = cells_of(c);
    if (!cells) continue;
    if (mode == HK_TABLE_CHANGE_INSERT) {
      if (row <= cells->length) insert_empty_cells(cells, 1, row);
    } else {
      HK_clear_element_at(mode, HK_table_index(c, row));
    }
    mark_column(c);
  }
}

// The text is copied, so the caller keeps its own string. A null name empties the table's name,
// and refresh_title_label takes the label away for an empty one.
void HK_Table_Edit::set_HK_table_name(KOF_Widestring *name) {
  if (table_name) table_name->KOF_set_from_utf8(name ? name->KOF_utf8_value() : std::string());
}

// Releases what the table owns. Fields can still be null if KOF_init stopped at the base class or
// the scratch text was never needed. The table graphic is not in the list, because the table only
// refers to it.
HK_Table_Edit::~HK_Table_Edit() {
  for (ZQ_Root *owned : std::initializer_list<ZQ_Root *>{
           table_name, validator_text, column_lists, column_titles, column_types, string_validators, number_validators,
           date_validators, column_value_records, cell_validators, column_arrangers, graphs_to_refresh})
    if (owned) owned->KOF_release();
}

// Returns the validator for a cell with that cell's text already set on it. The object is shared
// by the whole column and stays owned by the table, so a later call for another row changes its
// current text.
ZQ_Root *HK_Table_Edit::HK_validator_for_table_index(uint64_t index) {
  uint32_t column = HK_table_index_column(index);
  if (column >= places()) return nullptr;
  ZQ_Root *holder = HK_validator_of_column(column);
  // A column without a validator of its own, or with validators switched off, gets a string
  // validator made on demand. It is kept in cell_validators for later calls and is not written to
  // archives.
  if (!holder) {
    // cell_validators can be shorter than the column lists after an archive was read, and
    // set_element would then skip the place and lose the new validator.
    grow_places(column + 1);
    holder = element(cell_validators, column);
    if (!holder) {
      ZQ_Ref<KOT_String_Validator> made(static_cast<KOT_String_Validator *>((new KOT_String_Validator)->KOF_init()));
      set_element(cell_validators, column, made.get());
      holder = made.get();
    }
  }
  auto *v = dynamic_cast<KOT_Validator *>(holder);
  if (!v) return holder;
  if (!validator_text) validator_text = (new KOF_Widestring)->KOF_init();
  // The validator gets a copy held in one reused scratch string and not the live cell. A missing
  // cell is passed on as null, which sets it apart from a cell with empty text.
  KOF_Widestring *c = cell_at(index);
  if (c) validator_text->KOF_widestring_copy_from(c);
  v->set_KOT_current_text(c ? validator_text : nullptr);
  return holder;
}

// Stores the validator under the given type without changing the column's type, so it takes effect
// once the column has that type. A null validator clears the place.
void HK_Table_Edit::HK_set_validator_for_column_type(ZQ_Root *validator, uint32_t column, uint32_t type) {
  if (type < HK_TABLE_EDIT_COLUMN_TEXT || type > HK_TABLE_EDIT_COLUMN_DATE || column == k_edit_all) return;
  grow_places(column + 1);
  KOF_Object_Array *lists[] = {string_validators, number_validators, date_validators};
  // Relies on the three types being consecutive, in the order of this array, with text equal to 1.
  set_element(lists[type - 1], column, validator);
}

// This is where the switch for validators takes hold: with it off, columns read as if they had
// none, though the validators themselves are kept.
ZQ_Root *HK_Table_Edit::HK_validator_of_column(uint32_t column) const {
  if (!uses_validators || column == k_edit_all) return nullptr;
  return validator_of_type(column, HK_edit_type_of_column(column));
}

KOF_String_List *HK_Table_Edit::get_KOF_key_table() { return edit_keys(); }

// Writes the same lists for a saved table and for an undo step; only the end differs. Arrangers
// and on-demand cell validators are left out in both cases.
void HK_Table_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_encode_object_for_key(table_name, edit_key(edit_key_name));
  c->KOF_encode_object_for_key(column_lists, edit_key(edit_key_columns));
  c->KOF_encode_object_for_key(column_titles, edit_key(edit_key_titles));
  c->KOF_encode_bool_for_key_default(uses_validators, edit_key(edit_key_uses_validators), 1);
  c->KOF_encode_object_for_key(column_types, edit_key(edit_key_types));
  c->KOF_encode_object_for_key(string_validators, edit_key(edit_key_string_validators));
  c->KOF_encode_object_for_key(number_validators, edit_key(edit_key_number_validators));
  c->KOF_encode_object_for_key(date_validators, edit_key(edit_key_date_validators));
  c->KOF_encode_object_for_key(column_value_records, edit_key(edit_key_value_records));
  // A step for table data omits the identifier, and decoding such a step does not read one, so the
  // table keeps the identifier it has.
  if (c->get_KOT_coder_history_type() != static_cast<int32_t>(HK_HISTORY_TABLE_DATA)) {
    c->KOT_encode_hex_unsigned_long_for_key(table_identifier, edit_key(edit_key_identifier));
    return;
  }
  // The step of a new representation also notes how many representations
  // each column had, so that going back to it takes away the one made.
  if (!notes_representations) return;
  ZQ_Ref<KOF_Unsigned_Array> counts(static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init()));
  for (uint32_t i = 0; i < column_arrangers->length; ++i) {
    KOF_Object_Array *list = arrangers_at(i);
    // Takes the full length, empty places included, because remove_arrangers_beyond compares this
    // number with list positions.
    counts->KOF_unsigned_array_append_element(list ? list->length : 0);
  }
  c->KOF_encode_object_for_key(counts.get(), history_arranger_counts_key());
}

namespace {

// The decoded object when it is of the class, else nil (released).
template <class T>
T *decoded_of(KOT_Dictionary_Coder *c, KOF_String *key) {
  uint32_t status = 0;
  // The object read comes with a reference that passes to the caller, who must release it after
  // copying from it. Null covers both a missing value and one of another class.
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(nullptr, T::KOF_class_record(), key, &status);
  if (read && !read->KOF_is_kind_of_class(T::KOF_class_record())) {
    read->KOF_release();
    return nullptr;
  }
  return static_cast<T *>(read);
}

// The places of `from` that hold an object of the class (others nil).
void take_objects_of_class(KOF_Object_Array *into, KOF_Object_Array *from, ZQ_Class *kind) {
  into->KOF_remove_all_elements();
  for (uint32_t i = 0; from && i < from->length; ++i) {
    ZQ_Root *e = from->elements[i];
    // An unsuitable element leaves an empty place instead of being dropped. Dropping it would
    // shift the later columns against their titles and types.
    into->KOF_object_array_append_element(e && (!kind || e->KOF_is_kind_of_class(kind)) ? e : nullptr);
  }
}

// Whether two lists of columns hold the same cells (texts compared).
bool same_columns(KOF_Object_Array *a, KOF_Object_Array *b) {
  const uint32_t n = std::max(a ? a->length : 0u, b ? b->length : 0u);
  for (uint32_t i = 0; i < n; ++i) {
    auto *x = dynamic_cast<KOF_Widestring_List *>(a && i < a->length ? a->elements[i] : nullptr);
    auto *y = dynamic_cast<KOF_Widestring_List *>(b && i < b->length ? b->elements[i] : nullptr);
    // A missing column and an empty one count as the same, so lists that differ only in trailing
    // empty columns are equal and cause no new arrangement.
    if ((x ? x->length : 0) == 0 && (y ? y->length : 0) == 0) continue;
    if (!x || !y || !x->KOF_equals_contents_of(y)) return false;
  }
  return true;
}

}  // namespace

// Reads the lists back in place. A value that is absent or of the wrong class leaves what the
// table already holds, so a partial archive changes only what it contains. How the read ends
// depends on whether it is a step of table data or something else.
void HK_Table_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  if (!table_graphic) table_graphic = dynamic_cast<KOT_Graphic_Master *>(c->get_KOT_owner());
  if (KOF_Widestring *name = decoded_of<KOF_Widestring>(c, edit_key(edit_key_name))) {
    if (table_name) table_name->KOF_widestring_copy_from(name);
    name->KOF_release();
  }
  // Whether the cells, titles or types read differ from those held (a
  // step of the whole table graphic re-arranges its readers only then).
  bool content_changed = false;
  if (KOF_Object_Array *lists = decoded_of<KOF_Object_Array>(c, edit_key(edit_key_columns))) {
    // The comparison has to come before the next line, which overwrites the held columns.
    content_changed = !same_columns(column_lists, lists);
    take_objects_of_class(column_lists, lists, KOF_Widestring_List::KOF_class_record());
    lists->KOF_release();
  }
  if (KOF_Widestring_List *titles = decoded_of<KOF_Widestring_List>(c, edit_key(edit_key_titles))) {
    if (!column_titles->KOF_equals_contents_of(titles)) content_changed = true;
    column_titles->KOF_widestring_list_copy_from(titles);
    titles->KOF_release();
  }
  uint32_t status = 0;
  uses_validators = c->KOF_decode_bool_for_key_status(uses_validators, edit_key(edit_key_uses_validators), &status);
  if (KOF_Unsigned_Array *types = decoded_of<KOF_Unsigned_Array>(c, edit_key(edit_key_types))) {
    if (!column_types->KOF_equals_contents_of(types)) content_changed = true;
    column_types->KOF_unsigned_array_copy_from(types);
    types->KOF_release();
  }
  // The order follows the four consecutive keys, so that k picks the matching list and key
  // together. Index 3 is the value records, whose elements are not checked.
  KOF_Object_Array *lists[] = {string_validators, number_validators, date_validators, column_value_records};
  for (int k = 0; k < 4; ++k)
    if (KOF_Object_Array *read = decoded_of<KOF_Object_Array>(c, edit_key(edit_key_string_validators + k))) {
      // Validators are validators; value records are taken as they come.
      KOF_Object_Array *kept = lists[k];
      kept->KOF_remove_all_elements();
      for (uint32_t i = 0; i < read->length; ++i) {
        ZQ_Root *e = read->elements[i];
        kept->KOF_object_array_append_element(k == 3 || dynamic_cast<KOT_Validator *>(e) ? e : nullptr);
      }
      read->KOF_release();
    }
  // Each number validator that was read gets this type and these flags, whatever the archive gave
  // it.
  for (uint32_t i = 0; i < number_validators->length; ++i)
    if (auto *number = dynamic_cast<KOT_Number_Validator *>(number_validators->elements[i])) {
      number->set_KOT_number_type(0);
      number->set_KOT_format_flags(1);
    }
  const int32_t history_type = c->get_KOT_coder_history_type();
  if (history_type != static_cast<int32_t>(HK_HISTORY_TABLE_DATA)) {
    table_identifier =
        c->KOF_decode_hex_unsigned_long_for_key_status(table_identifier, edit_key(edit_key_identifier), &status);
    // Every list reaches the columns' count; an existing column gets an
    // empty arranger list.
    if (places()) HK_ensure_column_at_index(places() - 1);
    // The call above fills in the last place only. Earlier columns that have cells get their
    // arranger lists here.
    for (uint32_t i = 0; i < places(); ++i)
      if (cells_of(i) && !arrangers_at(i)) {
        ZQ_Ref<KOF_Object_Array> arrangers(new_array(k_not_owning));
        set_element(column_arrangers, i, arrangers.get());
      }
    // A step of the whole table graphic read into this table (its undo or
    // redo) that changed its cells: the arrangers bound to the columns take
    // the restored cells, as after the edit itself.
    if (history_type >= 0 && content_changed) {
      HK_mark_column_arrangers();
      if (arrangement_pending) arrange_pending();
    }
  } else {
    // An undone or redone edit: representations made since the step go, and
    // the arrangers bound to the columns take the restored cells, as after
    // the edit itself.
    if (KOF_Unsigned_Array *counts = decoded_of<KOF_Unsigned_Array>(c, history_arranger_counts_key())) {
      // Arrangers that are going are removed before the rest are marked, so none of them is run on
      // the restored cells.
      remove_arrangers_beyond(counts);
      counts->KOF_release();
    }
    HK_mark_column_arrangers();
    if (arrangement_pending) arrange_pending();
  }
}

namespace {

// Null covers a missing graphic, a missing script part and a missing public object alike, so a
// result that is not null also proves that the script part exists.
ZQ_Root *public_object_of(KOT_Graphic_Master *graphic) {
  return graphic && graphic->script_part ? graphic->script_part->get_KOT_public_object() : nullptr;
}

// The public object's operation without arguments, sent by name (the
// public classes sit above the tables).
void send_to_public(ZQ_Root *object, const char *name) {
  unsigned char ignored[16];
  KOT_send_for(object, name, 'v', ignored);
}

// Gives the graphic a public object from its kind's class information.
void attach_public_object(KOT_Graphic_Master *graphic) {
  // The information is looked up by the graphic's actual class. A kind without any gets no public
  // object, so callers ask again afterwards instead of assuming one.
  if (HK_Class_Information *info = HK_class_information_of(graphic->get_KOF_class()))
    info->HK_attach_public_object(graphic);
}

}  // namespace

// ---- Column bindings ----

void HK_Column_Arranger_Interface::HK_arrange() {
  // This default and the two after it only report that the subclass has to supply the operation;
  // nothing is arranged or renumbered.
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

namespace {

KOT_Arranger *arranger_in(KOF_Object_Array *list, uint32_t i) {
  return dynamic_cast<KOT_Arranger *>(element(list, i));
}

}  // namespace

// An arranger is listed once per column but may stand in several columns, as for x and y. The list
// does not keep it alive, so HK_remove_column_arranger must be called before it goes.
void HK_Table_Edit::HK_add_arranger_to_column(KOT_Arranger *arranger, uint32_t column) {
  if (!arranger || column == k_edit_all) return;
  grow_places(column + 1);
  KOF_Object_Array *list = arrangers_at(column);
  if (!list) {
    ZQ_Ref<KOF_Object_Array> made(new_array(k_not_owning));
    set_element(column_arrangers, column, made.get());
    list = made.get();
  }
  if (list->KOF_object_array_index_of_element(arranger) == KOF_NOT_FOUND) list->KOF_object_array_append_element(arranger);
}

void HK_Table_Edit::HK_add_graph_to_refresh(KOT_Graphic_Master *graph) {
  // A graph is queued once however many arrangers ask for it, so it is rescaled a single time. The
  // queue is emptied by arrange_pending and at the start of HK_end_access.
  if (graph && graphs_to_refresh->KOF_object_array_index_of_element(graph) == KOF_NOT_FOUND)
    graphs_to_refresh->KOF_object_array_append_element(graph);
}

// Empty places are not counted, so this can be smaller than the list length stored in a history
// step.
uint32_t HK_Table_Edit::HK_arranger_count_of_column(uint32_t column) const {
  KOF_Object_Array *list = arrangers_at(column);
  uint32_t n = 0;
  for (uint32_t i = 0; list && i < list->length; ++i)
    if (list->elements[i]) ++n;
  return n;
}

// Gathers the arrangers in the order of the named columns, each once even if it is bound to
// several. Callers get their own vector, so the lists may change while they walk it.
std::vector<KOT_Arranger *> HK_Table_Edit::arrangers_of(std::initializer_list<uint32_t> columns_named) const {
  std::vector<KOT_Arranger *> found;
  for (uint32_t c : columns_named) {
    KOF_Object_Array *list = arrangers_at(c);
    for (uint32_t i = 0; list && i < list->length; ++i)
      if (KOT_Arranger *a = arranger_in(list, i); a && std::find(found.begin(), found.end(), a) == found.end())
        found.push_back(a);
  }
  return found;
}

// Marking only sets flags and the work is done later by arrange_pending, so several changes to one
// column cost a single run. Without a bound arranger the pending flag is left alone.
void HK_Table_Edit::mark_column(uint32_t column) {
  KOF_Object_Array *list = arrangers_at(column);
  for (uint32_t i = 0; list && i < list->length; ++i)
    if (KOT_Arranger *a = arranger_in(list, i)) {
      a->set_KOT_needs_arranging(1);
      arrangement_pending = 1;
    }
}

void HK_Table_Edit::HK_mark_column_arrangers() {
  for (uint32_t c = 0; c < places(); ++c)
    if (cells_of(c)) mark_column(c);
}

// Runs the marked arrangers first and then refreshes the graphs they queued, so that scaling sees
// the arranged data.
void HK_Table_Edit::arrange_pending() {
  std::vector<KOT_Arranger *> done;
  for (uint32_t c = 0; c < column_arrangers->length; ++c) {
    KOF_Object_Array *list = arrangers_at(c);
    for (uint32_t i = 0; list && i < list->length; ++i) {
      KOT_Arranger *a = arranger_in(list, i);
      // An arranger bound to two columns turns up twice in this walk. The list of finished ones
      // keeps it to one run, even if arranging sets its flag again.
      if (!a || !a->get_KOT_needs_arranging() || std::find(done.begin(), done.end(), a) != done.end()) continue;
      done.push_back(a);
      // Arrangers that know about columns have an operation of their own; the others use the
      // general one.
      if (auto *listing = dynamic_cast<HK_Column_Arranger_Interface *>(a))
        listing->HK_arrange();
      else
        a->KOT_arrange();
      a->set_KOT_needs_arranging(0);
    }
  }
  arrangement_pending = 0;
  // The queue is copied and emptied before any graph is called, so a graph queued during the
  // refresh cannot disturb the walk and waits for the next round.
  std::vector<KOT_Graphic_Master *> graphs;
  for (uint32_t i = 0; i < graphs_to_refresh->length; ++i)
    if (auto *g = dynamic_cast<KOT_Graphic_Master *>(graphs_to_refresh->elements[i])) graphs.push_back(g);
  graphs_to_refresh->KOF_remove_all_elements();
  // Graphs sit above the tables: they are reached by name.
  for (KOT_Graphic_Master *graph : graphs) {
    // The bounds of the foreground layer are recomputed before the template measures the data and
    // scales to it.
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

// Takes an arranger's graphic out of its layer. The graphic may be what keeps the arranger alive,
// so callers hold a reference of their own during the call.
void HK_Table_Edit::remove_arranger_graphic(KOT_Arranger *a) {
  KOT_Graphic_Master *g = a ? a->get_KOT_master() : nullptr;
  KOT_Graphic_Master *layer = g ? g->owner_graphic : nullptr;
  if (!layer) return;
  auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer->draw_part);
  HK_Graphic_List *graphics = holder ? holder->get_HK_graphic_list() : nullptr;
  // A graphic that is not in its layer's list has nothing to undo, so asking a second time does no
  // further work.
  if (!graphics || graphics->HK_index_of_graphic(g) == 0xFFFFFFFFu) return;
  auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part);
  // A graphic being edited gives up the focus before it goes, so the layer does not keep pointing
  // at it. The editor is updated last, when the focus is already empty.
  if (edit && edit->get_HK_focused_graphic() == g) {
    if (g->edit_part) g->edit_part->set_KOT_is_being_edited(0);
    edit->set_HK_focused_graphic(nullptr);
    if (g->edit_part) g->edit_part->KOT_update_editor();
  }
  // A layer with a public object: the graphic goes as a transient one and
  // the script context starts afresh.
  if (ZQ_Root *layer_public = public_object_of(layer)) {
    g->set_KOT_is_transient(1);
    send_to_public(layer_public, "KOT_reset_script_context");
  }
  // The index drops the graphic first and then recomputes the bounds, so the removed graphic no
  // longer adds to them.
  if (auto *index = dynamic_cast<HK_Layer_Content_Index *>(edit ? edit->get_HK_content_index() : nullptr)) {
    index->HK_unregister_graphic(g);
    index->HK_recompute_all_bounds();
    return;
  }
  // A layer without a content index of its own (a graph's data layer): a
  // simple index made for it takes the graphic out.
  ZQ_Ref<HK_Simple_Content_Index> simple((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  simple->HK_unregister_graphic(g);
  simple->HK_recompute_all_bounds();
}

void HK_Table_Edit::HK_remove_column_graphics_at_index(uint32_t column) {
  KOF_Object_Array *list = arrangers_at(column);
  if (!list || !list->length) return;
  for (uint32_t i = 0; i < list->length; ++i) {
    KOT_Arranger *a = arranger_in(list, i);
    if (!a) continue;
    // The list lets go of the arranger before its graphic (which holds it) goes.
    ZQ_Ref<KOT_Arranger> kept(a);
    // The ZQ_Ref takes over a reference without adding one, so this retain is the one it releases
    // at the end of the turn.
    a->KOF_retain();
    // The place is emptied and not removed, which keeps the positions of the remaining entries
    // steady during the loop. The list is cleared afterwards in one go.
    list->KOF_object_array_replace_element_at_index_with(i, nullptr);
    remove_arranger_graphic(a);
  }
  list->KOF_remove_all_elements();
}

void HK_Table_Edit::remove_arrangers_beyond(KOF_Unsigned_Array *counts) {
  if (!counts) return;
  // The arrangers listed beyond their column's recorded count, each once,
  // unless the same arranger is also listed within a recorded count.
  std::vector<KOT_Arranger *> older, newer;
  for (uint32_t c = 0; c < column_arrangers->length; ++c) {
    KOF_Object_Array *list = arrangers_at(c);
    // A column that had no recorded count counts as having had no arrangers, so all that are
    // listed there now are newer than the step.
    const uint32_t kept = c < counts->length ? counts->elements[c] : 0;
    for (uint32_t i = 0; list && i < list->length; ++i)
      if (KOT_Arranger *a = arranger_in(list, i)) (i < kept ? older : newer).push_back(a);
  }
  // The arrangers to remove are gathered before any removal, because removing one shortens the
  // lists. With counts 1 and 0 and lists P, Q and Q, P is older, Q is newer twice, and Q goes
  // once.
  std::vector<ZQ_Ref<KOT_Arranger>> going;
  for (KOT_Arranger *a : newer)
    if (std::find(older.begin(), older.end(), a) == older.end() &&
        std::find_if(going.begin(), going.end(), [a](const ZQ_Ref<KOT_Arranger> &g) { return g.get() == a; }) ==
            going.end()) {
      a->KOF_retain();
      going.emplace_back(a);
    }
  for (const ZQ_Ref<KOT_Arranger> &a : going) {
    // The arranger leaves all the lists before its graphic goes, so none of them is left pointing
    // at it. The reference held in `going` keeps it alive until then.
    HK_remove_column_arranger(a.get());
    remove_arranger_graphic(a.get());
  }
}

// Searches all columns, since an arranger may be bound to several. Later entries move down by one
// in each list it leaves.
void HK_Table_Edit::HK_remove_column_arranger(KOT_Arranger *arranger) {
  for (uint32_t c = 0; c < column_arrangers->length; ++c)
    if (KOF_Object_Array *list = arrangers_at(c)) list->KOF_object_array_remove_occurrences_of(arranger);
}

void HK_Table_Edit::HK_sort_column_arrangers() {
  // An arranger is placed by its graphic's layer and its index in that layer. One without a
  // graphic or source gets no layer and so is never ordered before another. Indexes 2, 5 and 3 in
  // one layer come out as 5, 3, 2.
  auto place = [](ZQ_Root *e) -> std::pair<KOT_Graphic_Master *, int64_t> {
    auto *a = dynamic_cast<KOT_Arranger *>(e);
    KOT_Graphic_Master *g = a ? a->get_KOT_master() : nullptr;
    if (!g || !g->source_part) return {nullptr, -1};
    return {g->owner_graphic, static_cast<int64_t>(g->source_part->get_KOT_list_index())};
  };
  for (uint32_t c = 0; c < column_arrangers->length; ++c) {
    KOF_Object_Array *list = arrangers_at(c);
    if (!list || !list->length) continue;
    // Within one layer the higher list index comes first; graphics of
    // different layers keep their order.
    std::stable_sort(list->elements, list->elements + list->length, [&](ZQ_Root *x, ZQ_Root *y) {
      auto px = place(x), py = place(y);
      return px.first && px.first == py.first && px.second > py.second;
    });
  }
}

void HK_Table_Edit::HK_release_column_arrangers() {
  // The arrangers are gathered first, each once, so that they may change the lists while being
  // told. The identifier must still be the one they were bound under.
  for (KOT_Arranger *a : [&] {
         std::vector<KOT_Arranger *> all;
         for (uint32_t c = 0; c < column_arrangers->length; ++c) {
           KOF_Object_Array *list = arrangers_at(c);
           for (uint32_t i = 0; list && i < list->length; ++i)
             if (KOT_Arranger *x = arranger_in(list, i); x && std::find(all.begin(), all.end(), x) == all.end())
               all.push_back(x);
         }
         return all;
       }())
    a->KOT_forget_arranger_with_identifier(table_identifier);
  column_arrangers->KOF_remove_all_elements();
}

// Gives public objects to the graphics bound to columns and then to the layer and graph that
// contain them. Inactive graphics, and those in an inactive layer or graph, are passed over, as
// are graphics that have an object already.
void HK_Table_Edit::HK_attach_public_objects_of_column_graphics() {
  for (uint32_t c = 0; c < column_arrangers->length; ++c) {
    KOF_Object_Array *list = arrangers_at(c);
    for (uint32_t i = 0; list && i < list->length; ++i) {
      KOT_Arranger *a = arranger_in(list, i);
      KOT_Graphic_Master *g = a ? a->get_KOT_master() : nullptr;
      if (!g || !g->is_active || !g->script_part || public_object_of(g)) continue;
      KOT_Graphic_Master *layer = g->owner_graphic;
      KOT_Graphic_Master *graph = layer ? layer->owning_graph : nullptr;
      if ((layer && !layer->is_active) || (graph && !graph->is_active)) continue;
      attach_public_object(g);
      for (KOT_Graphic_Master *holder : {layer, graph}) {
        if (!holder || public_object_of(holder)) continue;
        attach_public_object(holder);
        // Events are enabled only on an object attached just now. A layer shared by several
        // graphics therefore receives the call once, for the first of them.
        if (ZQ_Root *object = public_object_of(holder)) send_to_public(object, "enableEventQualifier");
      }
    }
  }
}

// Undoes the attachment from the inside out: graphics, then their layers, then the graphs. A layer
// is reached only through a graphic that had a public object, and a graph only through such a
// layer.
void HK_Table_Edit::HK_release_public_objects_of_column_graphics() {
  std::vector<KOT_Graphic_Master *> layers, graphs;
  // Several graphics can share one layer, and several layers one graph, so each holder is
  // collected once.
  auto collect = [](std::vector<KOT_Graphic_Master *> &into, KOT_Graphic_Master *g) {
    if (g && std::find(into.begin(), into.end(), g) == into.end()) into.push_back(g);
  };
  for (uint32_t c = 0; c < column_arrangers->length; ++c) {
    KOF_Object_Array *list = arrangers_at(c);
    for (uint32_t i = 0; list && i < list->length; ++i) {
      KOT_Arranger *a = arranger_in(list, i);
      KOT_Graphic_Master *g = a ? a->get_KOT_master() : nullptr;
      if (!public_object_of(g)) continue;
      g->script_part->set_KOT_public_object(nullptr);
      collect(layers, g->owner_graphic);
    }
  }
  for (KOT_Graphic_Master *layer : layers) {
    ZQ_Root *object = public_object_of(layer);
    if (!object) continue;
    // The message has to go out before the next line drops the object, as nothing could receive it
    // afterwards.
    send_to_public(object, "disableEventQualifier");
    layer->script_part->set_KOT_public_object(nullptr);
    collect(graphs, layer->owning_graph);
  }
  for (KOT_Graphic_Master *graph : graphs) {
    ZQ_Root *object = public_object_of(graph);
    if (!object) continue;
    send_to_public(object, "disableEventQualifier");
    graph->script_part->set_KOT_public_object(nullptr);
  }
}

extern "C" void HK_table_edit_class_setup(int32_t phase) {
  // Asking for the class record in phase 1 is the only effect; the other phases do nothing.
  if (phase == 1) HK_Table_Edit::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Edit, HK_Table_Data, {}, {})

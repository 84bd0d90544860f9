/*
 * Feeds a table view from an editor's data. The base source wraps an edit in the editor's change
 * and history calls and keeps track of the rows marked during it; the strings source shows a list
 * of strings as a single column. An edit runs from HK_start_access through the element writes to
 * HK_end_access, and both ends forget the marked rows. In the strings source, a null text removes
 * a row, while a text written past the end first grows the list with empty rows, up to a fixed
 * cap. Two shared texts, the prompt and the empty string, are made once on first need.
 */
#include "editors/framework/hke_table_sources.h"

#include "editors/framework/hke_graphic_editor.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(HKE_Editor_Table_Source, HK_Table_Data, {}, {})
ZQ_DEFINE_CLASS(HKE_Strings_Table_Source, HKE_Editor_Table_Source, {}, {})

namespace {

std::atomic<bool> hke_editor_table_source_ready{false};
std::once_flag hke_strings_texts_once;

// Both the class setup and the getters come through here, so whichever runs first makes the texts
// and later calls do nothing. The two objects are shared by all strings sources and are not
// released in this code.
void hke_make_strings_texts() {
  std::call_once(hke_strings_texts_once, [] {
    HKE_Strings_Table_Source::placeholder_text = (new KOF_Widestring)->KOF_init_from_utf8("Click To Enter A String");
    HKE_Strings_Table_Source::empty_text = (new KOF_Widestring)->KOF_init();
  });
}

// The table's text for a number (row and column titles count from 1).
void hke_copy_ordinal(KOF_Widestring *text, uint32_t index) {
  if (!text) return;
  // The sum is taken in 64 bits so that the highest index does not wrap to 0: index 0 gives "1",
  // and 0xFFFFFFFF gives "4294967296".
  const std::string digits = std::to_string(static_cast<uint64_t>(index) + 1);
  text->KOF_copy_characters_length(digits.data(), static_cast<uint32_t>(digits.size()));
}

// Only reports the call; the callers then return null, 0 or nothing, leaving the data unchanged.
void hke_refuse_nonconforming(ZQ_Selector selector, const ZQ_Root *source) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(selector, source,
                                                                                  KOF_note("Nonconforming method."));
}

// The owner is asked first whether it knows the selector, so an editor without the change methods
// is skipped quietly, as is a null one.
void hke_send_to_owner(ZQ_Root *owner, ZQ_Selector selector) {
  if (owner && owner->KOF_responds_to_selector(selector)) owner->KOF_perform_selector(selector);
}

}  // namespace

// The largest list a single write may grow: a row past it is refused with
// a report (a row index from a table view or a request could otherwise
// ask for billions of empty strings).
inline constexpr uint32_t HKE_STRINGS_MAXIMUM_ROWS = 1u << 20;

// ---- The editor table source ----

HKE_Editor_Table_Source *HKE_Editor_Table_Source::KOF_init() {
  HK_Table_Data::KOF_init();
  editor = nullptr;
  edit_mode = HKE_TABLE_EDIT_WITH_HISTORY;
  history_type = -1;
  // -1 stands for no row in both the lowest and the highest slot, since 0 is a real row.
  pending_rows[0] = pending_rows[1] = -1;
  return this;
}

// Outside the history mode the caller's text is left as it was. Within it, a missing editor, name
// part or name all end in an empty text, because the failed cast or null check falls through to
// the truncation.
void HKE_Editor_Table_Source::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t) {
  if (edit_mode != HKE_TABLE_EDIT_WITH_HISTORY || !description) return;
  auto *owner = dynamic_cast<HKE_Graphic_Editor *>(editor);
  KOT_Graphic_Name_Part *names = owner ? owner->get_HKE_name_part() : nullptr;
  KOF_Widestring *name = names ? names->get_HK_name() : nullptr;
  if (name && name->length > 0) description->KOF_widestring_copy_from(name);
  else description->KOF_truncate_to_length(0);
}

void HKE_Editor_Table_Source::HK_replace_column_description_at_index_with(uint32_t, KOF_Widestring *description) {
  if (edit_mode != HKE_TABLE_EDIT_WITH_HISTORY) return;
  auto *owner = dynamic_cast<HKE_Graphic_Editor *>(editor);
  KOT_Graphic_Name_Part *names = owner ? owner->get_HKE_name_part() : nullptr;
  if (names) {
    if (description && description->length > 0) {
      names->set_KOT_widget_description(description);
    } else if (KOF_Widestring *name = names->get_HK_name()) {
      // An empty or null description clears the existing name in place instead of going through
      // the setter.
      name->KOF_truncate_to_length(0);
    }
  }
  if (owner) owner->HKE_end_change();
}

void HKE_Editor_Table_Source::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  hke_copy_ordinal(title, column);
}

void HKE_Editor_Table_Source::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  hke_copy_ordinal(title, row);
}

// Keeps both the span of the marked rows and the rows themselves, without duplicates. Marking 5,
// 2, 9 and 2 again leaves pending_rows at 2 and 9 and marked_rows holding 5, 2, 9. Rows from
// 0x7FFFFFFF up are ignored, as the span is held in signed 32-bit values where -1 means none.
void HKE_Editor_Table_Source::HKE_mark_pending_row(uint32_t row) {
  if (row >= 0x7FFFFFFFu) return;
  const auto signed_row = static_cast<int32_t>(row);
  if (pending_rows[0] == -1 || pending_rows[0] > signed_row) pending_rows[0] = signed_row;
  if (pending_rows[1] == -1 || pending_rows[1] < signed_row) pending_rows[1] = signed_row;
  for (uint32_t marked : marked_rows)
    if (marked == row) return;
  marked_rows.push_back(row);
}

// Sorts a copy, so the marking order is kept. Going from the highest row down lets rows be removed
// one at a time without shifting those still to come: for 9, 5, 2, removing 9 leaves 5 and 2 where
// they were.
std::vector<uint32_t> HKE_Editor_Table_Source::marked_rows_highest_first() const {
  std::vector<uint32_t> rows(marked_rows);
  std::sort(rows.begin(), rows.end(), [](uint32_t a, uint32_t b) { return a > b; });
  return rows;
}

void HKE_Editor_Table_Source::HKE_clear_pending_rows() {
  pending_rows[0] = pending_rows[1] = -1;
  marked_rows.clear();
}

// Only edit access opens a change. In panel mode the editor is told by selector, so it can be of
// any class; in history mode it must be an HKE_Graphic_Editor, otherwise no change is opened. The
// label and history type are set before HKE_begin_change so that they are in place when the change
// begins.
void HKE_Editor_Table_Source::HK_start_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT) return;
  if (edit_mode == HKE_TABLE_EDIT_PANEL) {
    hke_send_to_owner(editor, ZQ_SEL("HKE_prepare_change"));
  } else if (edit_mode == HKE_TABLE_EDIT_WITH_HISTORY) {
    if (auto *owner = dynamic_cast<HKE_Graphic_Editor *>(editor)) {
      if (KOF_Widestring *label = owner->get_HKE_history_label()) label->KOF_copy_characters_length("Table Edit", 10);
      owner->set_HKE_history_type(history_type);
      owner->HKE_begin_change();
    }
  }
  HKE_clear_pending_rows();
}

// Counterpart of HK_start_access; both test the same edit_mode and editor, so neither may be
// altered between the two calls or the begin and end calls no longer pair up.
void HKE_Editor_Table_Source::HK_end_access(uint32_t access) {
  if (access != HK_TABLE_ACCESS_EDIT) return;
  if (edit_mode == HKE_TABLE_EDIT_PANEL) {
    hke_send_to_owner(editor, ZQ_SEL("HKE_commit_change"));
  } else if (edit_mode == HKE_TABLE_EDIT_WITH_HISTORY) {
    if (auto *owner = dynamic_cast<HKE_Graphic_Editor *>(editor)) {
      // The source part updates its geometry first, then the draw part pulls the data from it, and
      // only then is the change ended. Pulling earlier would take the data from before the update.
      if (KOT_Graphic_Source *source = owner->get_HKE_source_part()) source->HK_update_geometry();
      if (KOT_Graphic_Draw *draw = owner->get_HKE_draw_part()) draw->HK_pull_source_data();
      owner->HKE_end_change();
    }
  }
  HKE_clear_pending_rows();
}

// This and the typed writes below are refusals by default; a subclass that can store such values
// has to override them.
KOF_Collection *HKE_Editor_Table_Source::HK_new_column_for_type(uint32_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_new_column_for_type:"), this);
  return nullptr;
}

uint32_t HKE_Editor_Table_Source::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_modify_column:to_type:with:"), this);
  return 0;
}

void HKE_Editor_Table_Source::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_unsigned:"), this);
}

void HKE_Editor_Table_Source::HK_replace_element_at_with_double(uint64_t, double) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_double:"), this);
}

void HKE_Editor_Table_Source::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_point:"), this);
}

void HKE_Editor_Table_Source::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_point3d:"), this);
}

// ---- The strings source ----

HKE_Strings_Table_Source *HKE_Strings_Table_Source::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_make_strings_texts();
  // Releasing the old title first keeps a repeated init from leaking it.
  ZQ_RELEASE(title);
  title = (new KOF_Widestring)->KOF_init_with_capacity(64);
  title->KOF_copy_characters_length("Strings", 7);
  // The source starts without a list and acts as an empty table until one is set. The destructor
  // releases the title but not this list, so its lifetime has to be looked after elsewhere.
  strings_list = nullptr;
  return this;
}

HKE_Strings_Table_Source::~HKE_Strings_Table_Source() { ZQ_RELEASE(title); }

KOF_Widestring *HKE_Strings_Table_Source::placeholder_text = nullptr;
KOF_Widestring *HKE_Strings_Table_Source::empty_text = nullptr;

KOF_Widestring *HKE_Strings_Table_Source::get_HKE_placeholder_text() {
  hke_make_strings_texts();
  return placeholder_text;
}

KOF_Widestring *HKE_Strings_Table_Source::get_HKE_empty_text() {
  hke_make_strings_texts();
  return empty_text;
}

// Having no list counts as zero rows, so a test of row < count() also guards against a null
// strings_list.
uint32_t HKE_Strings_Table_Source::count() const { return strings_list ? strings_list->length : 0; }

void HKE_Strings_Table_Source::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t) {
  if (text && title) text->KOF_widestring_copy_from(title);
}

void HKE_Strings_Table_Source::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  if (text) text->KOF_widestring_copy_from(get_HKE_placeholder_text());
}

// The packed value holds columns first, then rows: three strings give 1 column by 3 rows, and an
// empty list gives 0 by 0.
uint64_t HKE_Strings_Table_Source::get_HK_minimum_table_length() {
  const uint32_t rows = count();
  return HK_table_index(rows > 0 ? 1 : 0, rows);
}

uint64_t HKE_Strings_Table_Source::get_HK_maximum_table_length() { return HK_table_index(1, 0xFFFFFFFFu); }

uint32_t HKE_Strings_Table_Source::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? count() : 0;
}

// A wrong column, a row past the end or a missing encoder gives an empty text, not an error.
void HKE_Strings_Table_Source::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || row >= count() || !text_encoder) {
    text->KOF_truncate_to_length(0);
    return;
  }
  text->KOF_truncate_to_length(0);
  text_encoder->set_KOF_target_string(text);
  text_encoder->KOF_encode_widestring(strings_list->elements[row]);
  // The encoder outlives this call, so its target is taken away again to keep it from holding on
  // to the caller's string.
  text_encoder->set_KOF_target_string(nullptr);
}

void HKE_Strings_Table_Source::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) == 0 && row < count()) text->KOF_widestring_copy_from(strings_list->elements[row]);
  else text->KOF_truncate_to_length(0);
}

// Strings have no numeric values, so the array is emptied and the caller does not go on with old
// numbers.
void HKE_Strings_Table_Source::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  if (values) values->KOF_truncate_to_length(0);
}

// Adds the rows from the current end up to and including row. With 3 strings and row 5 the list
// grows by 3 to a length of 6, and rows 3 to 5 are filled with the empty text. It returns nothing
// on failure, so callers must test count() again before they use the row. They also check the cap
// first, which keeps the length sums from wrapping.
void HKE_Strings_Table_Source::grow_to_row(uint32_t row) {
  const uint32_t n = count();
  if (!strings_list || row < n) return;
  auto *list = dynamic_cast<KOF_Widestring_List *>(strings_list);
  if (!list) return;
  list->KOF_increase_length_by(row - n + 1);
  if (list->length != row + 1) return;
  list->KOF_widestring_list_fill_range_with(KOF_make_range(n, row), get_HKE_empty_text());
}

void HKE_Strings_Table_Source::remove_row(uint32_t row) {
  if (row < count()) strings_list->KOF_remove_element_at_index(row);
}

// A row a write may create: below the cap, and never "no row".
static bool hke_strings_row_is_writable(const ZQ_Root *source, uint32_t row) {
  // The cap is 1048576 rows, so 1048575 is the last row accepted.
  if (row < HKE_STRINGS_MAXIMUM_ROWS) return true;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HK_replace_element_at:with_string:"), source, KOF_note("The row is past the largest list of strings."));
  return false;
}

// Null and empty differ: null removes the row and moves the later ones up, while an empty text
// keeps the row and blanks it. Writing to row 5 of a 3-row list first creates rows 3 to 5, then
// sets row 5.
void HKE_Strings_Table_Source::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings_list) return;
  if (!text) {
    remove_row(row);
    return;
  }
  if (row >= count()) {
    if (!hke_strings_row_is_writable(this, row)) return;
    grow_to_row(row);
    if (row >= count()) return;
  }
  strings_list->KOF_widestring_list_set_element_at_to(row, text->length > 0 ? text : get_HKE_empty_text());
}

void HKE_Strings_Table_Source::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings_list) return;
  if (!text) {
    remove_row(row);
    return;
  }
  if (row >= count()) {
    if (!hke_strings_row_is_writable(this, row)) return;
    grow_to_row(row);
    if (row >= count()) return;
  }
  // The element already in the list is rewritten in place: the decoder is pointed at it for this
  // one call and then detached. Empty text, or having no decoder, leaves the element empty.
  KOF_Widestring *target = strings_list->elements[row];
  if (text->length == 0 || !text_decoder) {
    target->KOF_truncate_to_length(0);
    return;
  }
  text_decoder->set_KOF_target_widestring(target);
  text_decoder->KOF_decode_utf8_string(text);
  text_decoder->set_KOF_target_widestring(nullptr);
}

// Returns the length of the text given when its row exists after the write, and 0 for a removal,
// an empty text or a refused row. Unlike the plain writes, an empty text past the end does not
// grow the list.
uint32_t HKE_Strings_Table_Source::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings_list) return 0;
  if (!text) {
    remove_row(row);
    return 0;
  }
  if (text->length == 0) {
    if (row < count()) strings_list->KOF_widestring_list_set_element_at_to(row, get_HKE_empty_text());
    return 0;
  }
  HK_replace_element_at_with_cstring(index, text);
  return row < count() ? text->length : 0;
}

void HKE_Strings_Table_Source::HK_insert_elements_at(uint32_t insert_count, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  auto *list = dynamic_cast<KOF_Widestring_List *>(strings_list);
  // A row equal to the count is allowed and appends; anything beyond it is ignored, so an insert
  // leaves no gap.
  if (HK_table_index_column(index) != 0 || !list || row > count() || insert_count == 0) return;
  if (insert_count == 1) {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    list->KOF_widestring_list_insert_element_at_index(empty.get(), row);
    return;
  }
  // Added in 64 bits so that a huge insert_count cannot wrap below the cap. The whole insert is
  // refused, not cut short: 1048570 rows plus 10 inserts nothing.
  if (static_cast<uint64_t>(count()) + insert_count > HKE_STRINGS_MAXIMUM_ROWS) {
    // Called with the cap itself, which always fails the test, just to send the report.
    hke_strings_row_is_writable(this, HKE_STRINGS_MAXIMUM_ROWS);
    return;
  }
  // The new rows are built in a separate block and inserted in one step, so if the block cannot
  // reach its full length the list is still untouched.
  ZQ_Ref<KOF_Widestring_List> block((new KOF_Widestring_List)->KOF_init_with_capacity(insert_count));
  block->KOF_increase_length_by(insert_count);
  if (block->length != insert_count) return;
  block->KOF_widestring_list_fill_range_with(KOF_make_range(0, insert_count - 1), get_HKE_empty_text());
  list->KOF_widestring_list_insert_array_at_index(block.get(), row);
}

// Swaps the contents and leaves the string objects in their places, by way of a temporary copy;
// without it, the first text would be lost at the first overwrite.
void HKE_Strings_Table_Source::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second) return;
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  if (a == HK_TABLE_NO_INDEX || b == HK_TABLE_NO_INDEX || a >= count() || b >= count()) return;
  ZQ_Ref<KOF_Widestring> held((new KOF_Widestring)->KOF_init());
  held->KOF_widestring_copy_from(strings_list->elements[a]);
  strings_list->elements[a]->KOF_widestring_copy_from(strings_list->elements[b]);
  strings_list->elements[b]->KOF_widestring_copy_from(held.get());
}

// Removing and emptying come to the same here: both drop all rows instead of leaving blank ones.
// Other modes are ignored.
void HKE_Strings_Table_Source::HK_clear_data(uint32_t mode) {
  if ((mode == HK_TABLE_CHANGE_REMOVE || mode == HK_TABLE_CHANGE_EMPTY) && strings_list) strings_list->KOF_truncate_to_length(0);
}

void HKE_Strings_Table_Source::HK_clear_column_at_index(uint32_t mode, uint32_t column) {
  if (column == 0) HK_clear_data(mode);
}

// The row must already exist, so the insert case can add before a row but not append after the
// last one; HK_insert_elements_at does that. At the cap the insert is skipped without a report.
void HKE_Strings_Table_Source::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  auto *list = dynamic_cast<KOF_Widestring_List *>(strings_list);
  if (!list || row >= count()) return;
  switch (kind) {
    case HK_TABLE_CHANGE_REMOVE: list->KOF_remove_element_at_index(row); break;
    case HK_TABLE_CHANGE_EMPTY: list->KOF_widestring_list_set_element_at_to(row, get_HKE_empty_text()); break;
    case HK_TABLE_CHANGE_INSERT:
      if (count() < HKE_STRINGS_MAXIMUM_ROWS) list->KOF_widestring_list_insert_element_at_index(get_HKE_empty_text(), row);
      break;
    default: break;
  }
}

// With a single column, an element is its whole row, so removing the element removes the row.
void HKE_Strings_Table_Source::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

KOF_Collection *HKE_Strings_Table_Source::HK_new_column_for_type(uint32_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_new_column_for_type:"), this);
  return nullptr;
}

uint32_t HKE_Strings_Table_Source::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_modify_column:to_type:with:"), this);
  return 0;
}

void HKE_Strings_Table_Source::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_unsigned:"), this);
}

void HKE_Strings_Table_Source::HK_replace_element_at_with_double(uint64_t, double) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_double:"), this);
}

void HKE_Strings_Table_Source::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_2d_point:"), this);
}

void HKE_Strings_Table_Source::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  hke_refuse_nonconforming(ZQ_SEL("HK_replace_element_at:with_3d_point:"), this);
}

extern "C" void HKE_editor_table_source_class_setup(int32_t mode) {
  if (mode == 1) hke_editor_table_source_ready = true;
}

extern "C" void HKE_strings_table_source_class_setup(int32_t mode) {
  // Makes the texts ahead of first use; the getters would otherwise make them on demand.
  if (mode == 1) hke_make_strings_texts();
}

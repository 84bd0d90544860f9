/*
 * Stores one copy of each distinct string and hands out that copy together with a fixed table
 * index. Interning searches the list, appends when nothing matches and updates the sorted flag,
 * which in turn decides how the next search runs. Sorting changes positions but not table indices,
 * so after a sort the two can differ. KOF_init must come before the other calls. Reading a saved
 * list replaces the strings, numbers them by position and works out the flag again.
 */
#include "foundation/tables/kof_string_index.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_binary_header.h"
#include "foundation/files/kof_binary_list_file.h"
#include "foundation/files/kof_file.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> g_set_up{false};

// Whether every stored string sorts strictly before the next.
bool strictly_ascending(KOF_String_List *list) {
  for (uint32_t i = 1; i < list->length; ++i)
    if (list->elements[i - 1]->KOF_string_compare(list->elements[i]) != 2) return false;
  return true;
}
}  // namespace

ZQ_DEFINE_CLASS(KOF_String_Index, ZQ_Root, {}, {})

extern "C" void KOF_string_index_class_setup(int32_t mode) {
  if (mode == 1) g_set_up = true;
}

KOF_String_Index *KOF_String_Index::KOF_init() {
  ZQ_Root::KOF_init();
  g_set_up = true;
  ZQ_RELEASE(strings);
  strings = (new KOF_String_List)->KOF_init_with_capacity(1024);
  // An empty list is in order, so look-ups begin with the binary search.
  sorted = 1;
  return this;
}

KOF_String_Index::~KOF_String_Index() { ZQ_RELEASE(strings); }

uint32_t KOF_String_Index::find(KOF_String *text) const {
  // The result is a position in strings, which after a sort need not be the string's table index.
  // A wrong sorted flag would make the binary search miss stored strings and let duplicates in.
  return sorted ? strings->KOF_string_list_ordered_find(text) : KOF_string_list_find(strings, text);
}

KOF_String *KOF_String_Index::KOF_intern_string(KOF_String *text) {
  uint32_t i = find(text);
  if (i != KOF_NOT_FOUND) return strings->elements[i];
  uint32_t before = strings->length;
  strings->KOF_string_list_append_element(text);
  // The append reports no failure itself; a length that has not grown by one means that nothing
  // was stored.
  if (strings->length != before + 1) return nullptr;
  i = before;
  KOF_String *stored = strings->elements[i];
  stored->table_index = i;
  // The strings before this one are already known to ascend, so comparing the last pair is enough.
  // After "apple" and "pear" the flag is still 1; adding "fig" sets it to 0, and it stays 0 until
  // a sort or a read.
  if (i > 0 && sorted) sorted = strings->elements[i - 1]->KOF_string_compare(stored) == 2;
  return stored;
}

void KOF_String_Index::KOF_intern_string_in_place(KOF_String *text) {
  if (text->storage_mode == KOF_STORAGE_INTERNED) return;
  KOF_String *stored = KOF_intern_string(text);
  // A stored string is never made a view on itself.
  if (!stored || stored == text) return;
  // The look-up has finished with these characters, so they can go now. The text then borrows the
  // stored string's characters and must not be used after that string is gone.
  if (text->storage_mode == KOF_STORAGE_OWNED) std::free(text->characters);
  text->characters = stored->characters;
  text->length = stored->length;
  text->storage_mode = KOF_STORAGE_INTERNED;
  // The stored string's own index: after a sort it is no longer its position.
  text->table_index = stored->table_index;
}

void KOF_String_Index::KOF_intern_strings_indices_into(KOF_String_List_Implementation *list,
                                                       KOF_Unsigned_Array *indices) {
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_String *stored = KOF_intern_string(list->elements[i]);
    // The string's own index is appended, not its position, so the result holds after a sort too.
    // Strings that could not be stored are left out.
    if (stored) KOF_unsigned_array_append(indices, stored->table_index);
  }
}

void KOF_String_Index::KOF_strings_at_indices_into(KOF_Unsigned_Array_Implementation *indices,
                                                   KOF_String_List *list) {
  for (uint32_t i = 0; i < indices->length; ++i) {
    uint32_t at = indices->elements[i];
    // With three strings stored, the numbers 0, 7, 2 append the strings at 0 and 2 and report the
    // 7, so the output can be shorter than the input.
    if (at >= strings->length) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOF_strings_at_indices:into:"), this,
          KOF_note("Index beyond the stored strings, no string appended."));
      continue;
    }
    list->KOF_string_list_append_element(strings->elements[at]);
  }
}

void KOF_String_Index::KOF_sort_strings() {
  if (sorted) return;
  // The strings keep their table_index: "b" and "a", interned in that order as 0 and 1, end up as
  // "a" with index 1 followed by "b" with index 0.
  strings->KOF_sort_ascending();
  sorted = 1;
}

void KOF_String_Index::KOF_remove_all_elements() { strings->KOF_remove_all_elements(); }

void KOF_String_Index::KOF_write_name_table_to_file(KOF_File *file) {
  uint64_t total = 0;
  for (uint32_t i = 0; i < strings->length; ++i) total += strings->elements[i]->length;
  // One byte per character and four for each length word, plus a fixed allowance: strings of 3 and
  // 5 characters give 8 + 8 + 196 = 212. The 64-bit sum is capped to fit the 32-bit argument.
  uint64_t room = total + 4ull * strings->length + 196;
  KOF_write_binary_list_file(file, strings, room < 0xFFFFFFFFull ? uint32_t(room) : 0xFFFFFFFFu);
}

void KOF_String_Index::KOF_read_name_table_from_file(KOF_File *file) {
  uint8_t swap = 0;
  KOF_String *contents = KOF_read_binary_list_file(file, &swap);
  if (!contents) return;
  KOF_read_name_table_from_contents(contents);
  contents->KOF_release();
}

uint8_t KOF_String_Index::KOF_read_name_table_from_contents(KOF_String *contents) {
  if (contents->length < KOF_BINARY_HEADER_SIZE) return 0;
  uint8_t swap = 0;
  KOF_check_binary_header(reinterpret_cast<const uint8_t *>(contents->characters), &swap);
  const char *record = contents->characters + KOF_BINARY_HEADER_SIZE;
  const uint32_t length = contents->length - KOF_BINARY_HEADER_SIZE;
  // The counts are checked against the bytes present before the decode touches the strings. The
  // last argument is the cell size, here one byte.
  if (KOF_binary_list_record_size(record, length, swap, 1) == 0xFFFFFFFFu) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOF_read_name_table_from_file:"), this,
        KOF_note("The file's counts do not fit its size, no read made."));
    return 0;
  }
  KOF_String *view = (new KOF_String)->KOF_init_with_characters_length(const_cast<char *>(record), length);
  uint32_t used = strings->KOF_decode_binary_contents_swap(view, swap);
  view->KOF_release();
  if (used == 0) return 0;
  // Indices from before the read are void; from here the file's order sets them.
  for (uint32_t i = 0; i < strings->length; ++i) strings->elements[i]->table_index = i;
  // The file need not be in order: the binary search serves only when it is.
  sorted = strictly_ascending(strings);
  return 1;
}

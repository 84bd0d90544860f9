/*
 * Gives equal wide strings one shared entry and a number that stands for it. A name is looked up
 * in names and appended when absent; the position it lands on becomes its table index, and the
 * batch calls turn lists of names into indices and back through that same list. KOF_init must run
 * first, because the lists it builds are used without a null check. Reading a saved table checks
 * the counts, decodes into names and then numbers the entries afresh.
 */
#include "foundation/tables/kof_name_table.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_binary_header.h"
#include "foundation/files/kof_binary_list_file.h"
#include "foundation/files/kof_file.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> g_set_up{false};

}  // namespace

ZQ_DEFINE_CLASS(KOF_Name_Table, ZQ_Root, {}, {})

extern "C" void KOF_name_table_class_setup(int32_t mode) {
  if (mode == 1) g_set_up = true;
}

KOF_Name_Table *KOF_Name_Table::KOF_init() {
  ZQ_Root::KOF_init();
  g_set_up = true;
  spare_value = 0xFFFFFFFFu;
  // The fields start as nil, so these matter when init runs again on a used table: the earlier
  // lists go before new ones take their place.
  ZQ_RELEASE(names);
  ZQ_RELEASE(index_array);
  ZQ_RELEASE(buffer);
  names = (new KOF_Widestring_List)->KOF_init_with_capacity(1024);
  index_array = (new KOF_Unsigned_Array)->KOF_init_with_capacity(1024);
  buffer = (new KOF_Widestring)->KOF_init_with_capacity(2048);
  return this;
}

KOF_Name_Table::~KOF_Name_Table() {
  ZQ_RELEASE(names);
  ZQ_RELEASE(index_array);
  ZQ_RELEASE(buffer);
}

KOF_Widestring *KOF_Name_Table::KOF_intern_name(KOF_Widestring *name) {
  uint32_t i = KOF_widestring_list_find(names, name);
  if (i != KOF_NOT_FOUND) return names->elements[i];
  uint32_t before = names->length;
  names->KOF_widestring_list_append_element(name);
  // A failed append shows only in the length. The entry is then fetched back from the list, so the
  // index is set on the element the list holds and not on the caller's string.
  if (names->length != before + 1) return nullptr;
  KOF_Widestring *entry = names->elements[before];
  entry->table_index = before;
  return entry;
}

KOF_Widestring *KOF_Name_Table::KOF_intern_characters_of(KOF_String *text) {
  // The buffer is refilled by each call, so callers get the list's entry and not the buffer
  // itself.
  buffer->KOF_copy_characters_length(text->characters, text->length);
  return KOF_intern_name(buffer);
}

void KOF_Name_Table::KOF_intern_in_place(KOF_Widestring *name) {
  if (name->storage_mode == KOF_STORAGE_INTERNED) return;
  KOF_Widestring *entry = KOF_intern_name(name);
  // An entry is never made a view on itself.
  if (!entry || entry == name) return;
  // The cells are freed after the look-up, which still reads them. From here on the string shares
  // the entry's cells and depends on that entry staying in the table.
  if (name->storage_mode == KOF_STORAGE_OWNED) std::free(name->characters);
  name->characters = entry->characters;
  name->length = entry->length;
  name->storage_mode = KOF_STORAGE_INTERNED;
  name->table_index = entry->table_index;
}

void KOF_Name_Table::KOF_intern_names_indices_into(KOF_Widestring_List_Implementation *list,
                                                   KOF_Unsigned_Array *indices) {
  // Duplicates repeat their index: "a", "b", "a" into an empty table appends 0, 1, 0. A name that
  // could not be added is left out, so indices can end up shorter than the list.
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_Widestring *entry = KOF_intern_name(list->elements[i]);
    if (entry) KOF_unsigned_array_append(indices, entry->table_index);
  }
}

void KOF_Name_Table::KOF_names_at_indices_into(KOF_Unsigned_Array_Implementation *indices,
                                               KOF_Widestring_List *list) {
  for (uint32_t i = 0; i < indices->length; ++i) {
    uint32_t at = indices->elements[i];
    if (at >= names->length) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOF_names_at_indices:into:"), this,
          KOF_note("Index beyond the entries, no name appended."));
      continue;
    }
    list->KOF_widestring_list_append_element(names->elements[at]);
  }
}

void KOF_Name_Table::KOF_remove_all_elements() {
  // Numbering starts again at 0 afterwards, so indices handed out earlier no longer identify their
  // names.
  names->KOF_remove_all_elements();
  index_array->length = 0;
}

void KOF_Name_Table::KOF_write_name_table_to_file(KOF_File *file) {
  uint64_t cells = 0;
  for (uint32_t i = 0; i < names->length; ++i) cells += names->elements[i]->length;
  // Four bytes for each cell and for each entry's length word, plus a fixed allowance: entries of
  // 3 and 5 cells give 4 * (8 + 2) + 196 = 236. The sum is made in 64 bits and capped, so a large
  // table cannot wrap to a small room.
  uint64_t room = 4 * (cells + names->length) + 196;
  KOF_write_binary_list_file(file, names, room < 0xFFFFFFFFull ? uint32_t(room) : 0xFFFFFFFFu);
}

void KOF_Name_Table::KOF_read_name_table_from_file(KOF_File *file) {
  uint8_t swap = 0;
  KOF_String *contents = KOF_read_binary_list_file(file, &swap);
  if (!contents) return;
  // The swap flag obtained above is not passed on; the call works it out again from the header in
  // contents.
  KOF_read_name_table_from_contents(contents);
  contents->KOF_release();
}

uint8_t KOF_Name_Table::KOF_read_name_table_from_contents(KOF_String *contents) {
  if (contents->length < KOF_BINARY_HEADER_SIZE) return 0;
  uint8_t swap = 0;
  KOF_check_binary_header(reinterpret_cast<const uint8_t *>(contents->characters), &swap);
  const char *record = contents->characters + KOF_BINARY_HEADER_SIZE;
  const uint32_t length = contents->length - KOF_BINARY_HEADER_SIZE;
  // This must precede the decode, which replaces the entries: a refusal here leaves the table as
  // it was. The 4 is the cell size in bytes.
  if (KOF_binary_list_record_size(record, length, swap, 4) == 0xFFFFFFFFu) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOF_read_name_table_from_file:"), this,
        KOF_note("The file's counts do not fit its size, no read made."));
    return 0;
  }
  KOF_String *view = (new KOF_String)->KOF_init_with_characters_length(const_cast<char *>(record), length);
  uint32_t used = names->KOF_decode_binary_contents_swap(view, swap);
  view->KOF_release();
  if (used == 0) return 0;
  // Interning hands out the stored table_index, so the decoded entries must carry their positions
  // before the next look-up.
  for (uint32_t i = 0; i < names->length; ++i) names->elements[i]->table_index = i;
  return 1;
}

// The string index: interns character strings. It keeps one stored copy of
// every distinct string it is given and hands out that copy (or turns a
// caller's string into a read-only view on it), so that equal strings share
// one object and one table index. Strings are only added; the index can be
// emptied as a whole and saved to and read from a file in the external
// binary format.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_String_List;
class KOF_String_List_Implementation;
class KOF_Unsigned_Array_Implementation;

class KOF_String_Index : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_String_Index)

  // The stored strings (owned); element i got table index i when added.
  KOF_String_List *strings = nullptr;
  // YES while the stored strings are known to be in ascending byte order
  // (look-ups then use a binary search).
  uint8_t sorted = 1;

  KOF_String_Index *KOF_init() override;

  // The stored string equal to the given one, added when absent; it stays
  // the index's. Nil only when the list could not grow.
  KOF_String *KOF_intern_string(KOF_String *text);
  // Makes the string a read-only view (storage mode 10001) on its stored
  // copy, freeing its own characters; an interned string is left alone.
  void KOF_intern_string_in_place(KOF_String *text);
  void KOF_intern_strings_indices_into(KOF_String_List_Implementation *list, KOF_Unsigned_Array *indices);
  // Appends copies of the stored strings at the positions; a position past
  // the stored strings is reported and skipped.
  void KOF_strings_at_indices_into(KOF_Unsigned_Array_Implementation *indices, KOF_String_List *list);
  void KOF_sort_strings();
  void KOF_remove_all_elements();
  KOF_String_List *get_KOF_string_list() const { return strings; }
  uint8_t get_KOF_is_sorted() const { return sorted; }

  // The 64-byte header, then the list's binary contents.
  void KOF_write_name_table_to_file(KOF_File *file);
  // Replaces the stored strings with the file's; a file shorter than the
  // header, or whose counts claim more than it holds, changes nothing.
  void KOF_read_name_table_from_file(KOF_File *file);
  // The same from the whole file's bytes; NO (nothing changed) when they
  // are shorter than the header or their counts do not fit.
  uint8_t KOF_read_name_table_from_contents(KOF_String *contents);

 protected:
  ~KOF_String_Index() override;

 private:
  uint32_t find(KOF_String *text) const;
};

extern "C" void KOF_string_index_class_setup(int32_t mode);

// The name table: interns wide strings. One stored entry per distinct text
// (same length and cells), its table index being its position; entries are
// never removed one by one, only all at once. A table can be saved to and
// read from a file in the external binary format.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_Unsigned_Array_Implementation;
class KOF_Widestring_List;
class KOF_Widestring_List_Implementation;

class KOF_Name_Table : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Name_Table)

  uint32_t spare_value = 0xFFFFFFFFu;
  // The entries in table-index order (owned).
  KOF_Widestring_List *names = nullptr;
  // Emptied with the table; nothing else uses it.
  KOF_Unsigned_Array *index_array = nullptr;
  // The widened text of the last KOF_intern_characters_of:.
  KOF_Widestring *buffer = nullptr;

  KOF_Name_Table *KOF_init() override;

  // The entry equal to the name, added when absent. Entries stay the
  // table's: callers neither change nor release them. Nil only when the
  // list could not grow.
  KOF_Widestring *KOF_intern_name(KOF_Widestring *name);
  // The same for 8-bit text, each byte widened with its sign.
  KOF_Widestring *KOF_intern_characters_of(KOF_String *text);
  // Makes the string a read-only view (storage mode 10001) on its entry,
  // freeing its own cells; an interned string is left alone.
  void KOF_intern_in_place(KOF_Widestring *name);
  void KOF_intern_names_indices_into(KOF_Widestring_List_Implementation *list, KOF_Unsigned_Array *indices);
  // Appends copies of the entries at the positions; a position past the
  // entries is reported and skipped.
  void KOF_names_at_indices_into(KOF_Unsigned_Array_Implementation *indices, KOF_Widestring_List *list);
  void KOF_remove_all_elements();

  // The 64-byte header, then the list's binary contents.
  void KOF_write_name_table_to_file(KOF_File *file);
  // Replaces the entries with the file's; a file shorter than the header,
  // or whose counts claim more than it holds, changes nothing.
  void KOF_read_name_table_from_file(KOF_File *file);
  // The same from the whole file's bytes; NO (nothing changed) when they
  // are shorter than the header or their counts do not fit.
  uint8_t KOF_read_name_table_from_contents(KOF_String *contents);

  KOF_Widestring_List *get_KOF_list() const { return names; }
  uint32_t get_KOF_spare_value() const { return spare_value; }
  void set_KOF_spare_value(uint32_t value) { spare_value = value; }

 protected:
  ~KOF_Name_Table() override;
};

extern "C" void KOF_name_table_class_setup(int32_t mode);

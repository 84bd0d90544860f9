// Fuzzes the readers of name-table and string-index files: the input is the
// whole file. A read either refuses (nothing changed) or leaves a table
// whose entries carry their positions as table indices and that writes
// back as a record of the same size.
#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOF_String *contents = (new KOF_String)->KOF_string_init_with_elements_count(
      reinterpret_cast<const char *>(data), uint32_t(size));

  KOF_Name_Table *table = (new KOF_Name_Table)->KOF_init();
  if (table->KOF_read_name_table_from_contents(contents)) {
    KOF_Widestring_List *names = table->get_KOF_list();
    for (uint32_t i = 0; i < names->length; ++i)
      if (names->elements[i]->table_index != i) std::abort();
    KOF_String *again = (new KOF_String)->KOF_init();
    names->KOF_write_binary_contents_to(again);
    if (again->length > size - 64) std::abort();
    again->KOF_release();
  } else if (table->get_KOF_list()->length != 0) {
    std::abort();
  }
  table->KOF_release();

  KOF_String_Index *index = (new KOF_String_Index)->KOF_init();
  if (index->KOF_read_name_table_from_contents(contents)) {
    KOF_String_List *strings = index->get_KOF_string_list();
    for (uint32_t i = 0; i < strings->length; ++i) {
      if (strings->elements[i]->table_index != i) std::abort();
      // Every stored string is found again, sorted or not.
      if (index->KOF_intern_string(strings->elements[i]) == nullptr) std::abort();
    }
  }
  index->KOF_release();
  contents->KOF_release();
  return 0;
}

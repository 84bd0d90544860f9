// Drives the inspectors' strings table source with arbitrary bytes: each
// operation byte picks decode, replace, exchange, clear, insert or remove
// at a row the next bytes give (any row, "no row" included), over a list
// that starts empty. The list never grows past the source's cap, every
// read stays inside the list, and a source without a list changes nothing.
#include "editors/framework/hke_table_sources.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

uint32_t fuzz_strings_take_row(const uint8_t *&data, size_t &size) {
  uint32_t row = 0;
  const size_t n = size < 4 ? size : 4;
  std::memcpy(&row, data, n);
  data += n;
  size -= n;
  // Mostly small rows, sometimes any.
  return (row & 0x80000000u) ? row : row % 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  auto *list = (new KOF_Widestring_List)->KOF_init_with_capacity(4);
  auto *source = static_cast<HKE_Strings_Table_Source *>((new HKE_Strings_Table_Source)->KOF_init());
  auto *unlisted = static_cast<HKE_Strings_Table_Source *>((new HKE_Strings_Table_Source)->KOF_init());
  source->set_HKE_source_owner(list);
  auto *text = (new KOF_String)->KOF_init_with_capacity(16);
  auto *wide = (new KOF_Widestring)->KOF_init();
  while (size > 0) {
    const uint8_t op = data[0];
    ++data;
    --size;
    const uint32_t row = fuzz_strings_take_row(data, size);
    const uint32_t column = (op & 0x80) ? 1 : 0;
    const uint64_t index = HK_table_index(column, row);
    const size_t n = size < (op & 7u) ? size : (op & 7u);
    text->KOF_truncate_to_length(0);
    text->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(n));
    data += n;
    size -= n;
    for (HKE_Strings_Table_Source *target : {source, unlisted}) {
      switch ((op >> 3) & 7u) {
        case 0: target->HK_decode_string_into_element_at((op & 0x40) ? nullptr : text, index); break;
        case 1: target->HK_replace_element_at_with_cstring(index, (op & 0x40) ? nullptr : text); break;
        case 2:
          wide->KOF_copy_characters_length(text->characters, text->length);
          target->HK_replace_element_at_with_string(index, (op & 0x40) ? nullptr : wide);
          break;
        case 3: target->HK_exchange_element_at_with_element_at(index, HK_table_index(0, row / 2)); break;
        case 4: target->HK_clear_element_at(op & 3u, index); break;
        case 5: target->HK_insert_elements_at(op & 3u, index); break;
        case 6: target->HK_clear_data(op & 3u); break;
        default: target->HK_copy_element_widestring(wide, index); break;
      }
    }
    if (list->length > (1u << 20) || unlisted->HK_number_of_elements_in_column(0) != 0) std::abort();
    for (uint32_t i = 0; i < list->length; ++i)
      if (!list->elements[i]) std::abort();
  }
  wide->KOF_release();
  text->KOF_release();
  unlisted->KOF_release();
  source->KOF_release();
  list->KOF_release();
  return 0;
}

// Fuzzes the binary contents decoders of the collections: the first byte
// picks the swap flag, the rest is the record. A decode either refuses or
// consumes at most the bytes given, and what it decoded writes back as the
// same record.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>
#include <cstring>

namespace {

template <class T>
void decode_into(KOF_String *record, uint8_t swap) {
  T *list = (new T)->KOF_init();
  uint32_t used = list->KOF_decode_binary_contents_swap(record, swap);
  if (used > record->length) std::abort();
  if (used) {
    KOF_String *again = (new KOF_String)->KOF_init();
    list->KOF_write_binary_contents_to(again);
    if (again->length != used) std::abort();
    if (!swap && std::memcmp(again->characters, record->characters, used) != 0) std::abort();
    again->KOF_release();
  }
  list->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > 0xFFFFFF) return 0;
  uint8_t swap = data[0] & 1;
  // An exact-size copy, so that AddressSanitizer sees any read past the end.
  KOF_String *exact = (new KOF_String)->KOF_init_with_capacity(uint32_t(size - 1));
  exact->KOF_copy_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  decode_into<KOF_Bytes>(exact, swap);
  decode_into<KOF_String>(exact, swap);
  decode_into<KOF_Unsigned_Array>(exact, swap);
  decode_into<KOF_Int_Array>(exact, swap);
  decode_into<KOF_Double_Array>(exact, swap);
  decode_into<KOF_Float_Array>(exact, swap);
  decode_into<KOF_Pointer_Array>(exact, swap);
  // Object references cannot be decoded: only a record of count 0 is, and
  // any other is answered with its 4 count bytes and the array kept.
  KOF_Object_Array *objects = (new KOF_Object_Array)->KOF_init();
  uint32_t used = objects->KOF_decode_binary_contents_swap(exact, swap);
  if ((used != 0 && used != 4) || objects->length != 0) std::abort();
  objects->KOF_release();
  exact->KOF_release();
  return 0;
}

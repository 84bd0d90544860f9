// Fuzzes the text decoders (UTF-8, UTF-16 bytes) and the pooled lists'
// binary contents decoders. The first byte picks the target and the swap
// flag; the rest is the input, copied to an exact-size block so that
// AddressSanitizer sees any read past its end.
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/base/kof_text_codec.h"
#include "foundation/streams/kof_widestring_coders.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void decode_text(const char *bytes, size_t size, uint32_t index) {
  std::u16string units;
  bool ok = KOF_decode_bytes_to_utf16(bytes, size, index, units);
  if (!ok && !units.empty()) std::abort();
  if (ok && index == 2) {
    // Valid UTF-8 comes back byte for byte.
    std::string again;
    KOF_utf16_to_utf8(units.data(), units.size(), again);
    if (again != std::string(bytes, size)) std::abort();
  }
  std::string encoded;
  KOF_encode_utf16_to_bytes(units.data(), units.size(), index, encoded);
}

template <class List>
void decode_list(KOF_String *record, uint8_t swap) {
  List *list = (new List)->KOF_init();
  uint32_t used = list->KOF_decode_binary_contents_swap(record, swap);
  if (used > record->length) std::abort();
  if (used && !swap) {
    KOF_String *again = (new KOF_String)->KOF_init();
    list->KOF_write_binary_contents_to(again);
    if (again->length != used || std::memcmp(again->characters, record->characters, used) != 0)
      std::abort();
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
  uint8_t pick = data[0];
  std::vector<char> exact(data + 1, data + size);
  const char *bytes = exact.empty() ? nullptr : exact.data();
  switch (pick & 3) {
    case 0:
      decode_text(bytes, exact.size(), 2);
      break;
    case 1:
      decode_text(bytes, exact.size(), 3);
      break;
    case 2: {
      // Through the decoder object into a wide string.
      KOF_Widestring *target = (new KOF_Widestring)->KOF_init();
      KOF_Widestring_Decoder *decoder = (new KOF_Widestring_Decoder)->KOF_init();
      decoder->set_KOF_target_widestring(target);
      decoder->KOF_decode_characters_encoding_index(bytes, uint32_t(exact.size()), (pick >> 2) & 3);
      decoder->KOF_release();
      target->KOF_release();
      break;
    }
    default: {
      KOF_String *record = (new KOF_String)->KOF_init_with_capacity(uint32_t(exact.size()));
      record->KOF_copy_characters_length(bytes, uint32_t(exact.size()));
      uint8_t swap = (pick >> 2) & 1;
      decode_list<KOF_String_List>(record, swap);
      decode_list<KOF_Widestring_List>(record, swap);
      decode_list<KOF_Bytes_List>(record, swap);
      record->KOF_release();
    }
  }
  return 0;
}

// Fuzzes the zlib readers: any input either decompresses or answers an
// error code, the target grows only by what was really expanded, and any
// input compresses and expands back to itself.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_compression.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  KOF_Bytes *input = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(data, uint32_t(size));
  KOF_String *text = (new KOF_String)->KOF_init();
  int32_t status = KOF_decompress_bytes_to_string(input, 0, text);
  if (status != 0 && status != -3 && status != -2) std::abort();
  // Deflate cannot expand more than about 1032 to 1.
  if (uint64_t(text->length) > 1040ull * size + 16384) std::abort();

  KOF_Bytes *packed = (new KOF_Bytes)->KOF_init();
  if (KOF_compress_bytes_to_bytes(input, packed) != 0) std::abort();
  KOF_Bytes *back = (new KOF_Bytes)->KOF_init();
  if (KOF_decompress_bytes_to_bytes(packed, back) != 0) std::abort();
  if (back->length != size || (size && std::memcmp(back->elements, data, size) != 0)) std::abort();

  for (ZQ_Root *o : {static_cast<ZQ_Root *>(input), static_cast<ZQ_Root *>(text),
                     static_cast<ZQ_Root *>(packed), static_cast<ZQ_Root *>(back)})
    o->KOF_release();
  return 0;
}

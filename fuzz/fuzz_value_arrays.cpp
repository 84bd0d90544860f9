// Value-array binary contents of every family and the 3-D point text
// reader. The first byte chooses the reader and its flag; the rest is the
// input. Refusals are reported on the standard error stream: run with
// -close_fd_mask=2 to keep them out of the fuzzer's output.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_byte_quad_array.h"
#include "arrays/families/kog_float3_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_float_point_pair_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "arrays/families/kog_rect_array.h"
#include "arrays/text/kog_point3d_text_codec.h"
#include "foundation/collections/kof_string.h"

namespace {

template <class A>
void decode(const uint8_t *data, uint32_t size, uint8_t swap) {
  auto *array = static_cast<A *>((new A)->KOF_init());
  KOF_String *bytes = (new KOF_String)->KOF_init_with_characters_length(
      const_cast<char *>(reinterpret_cast<const char *>(data)), size);
  uint32_t used = array->KOF_decode_binary_contents_swap(bytes, swap);
  if (used > size) __builtin_trap();
  // Written back, the contents reproduce their size; text contents fit.
  KOF_String *again = (new KOF_String)->KOF_init();
  array->KOF_write_binary_contents_to(again);
  if (used && again->length != used) __builtin_trap();
  again->set_KOF_length(0);
  array->KOF_write_text_contents_to(again);
  // The text contents read back to the same binary contents.
  auto *copy = static_cast<A *>((new A)->KOF_init());
  if (copy->KOF_decode_text_contents(again) == 0) __builtin_trap();
  KOF_String *first = (new KOF_String)->KOF_init();
  KOF_String *second = (new KOF_String)->KOF_init();
  array->KOF_write_binary_contents_to(first);
  copy->KOF_write_binary_contents_to(second);
  if (first->length != second->length) __builtin_trap();
  first->KOF_release();
  second->KOF_release();
  copy->KOF_release();
  // The input read as text contents too.
  again->set_KOF_length(0);
  again->KOF_append_characters_length(reinterpret_cast<const char *>(data), size);
  copy = static_cast<A *>((new A)->KOF_init());
  copy->KOF_decode_text_contents(again);
  copy->KOF_release();
  again->KOF_release();
  bytes->KOF_release();
  array->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  uint8_t choice = data[0];
  const uint8_t *input = data + 1;
  uint32_t length = uint32_t(size - 1);
  uint8_t swap = choice & 0x10;
  switch (choice & 0x0F) {
    case 0: decode<KOG_Point_Array>(input, length, swap); break;
    case 1: decode<KOG_Float_Point_Array>(input, length, swap); break;
    case 2: decode<KOG_Float_Point_Pair_Array>(input, length, swap); break;
    case 3: decode<KOG_Float_Bezier_Segment_Array>(input, length, swap); break;
    case 4: decode<KOG_Bezier_Segment_Array>(input, length, swap); break;
    case 5: decode<KOG_Rect_Array>(input, length, swap); break;
    case 6: decode<KOG_Float3_Array>(input, length, swap); break;
    case 7: decode<KOG_Point3D_Array>(input, length, swap); break;
    case 8: decode<KOG_Byte_Quad_Array>(input, length, swap); break;
    case 9: decode<KOG_Hepta_Array>(input, length, swap); break;
    default: {
      auto *array = (new KOG_Point3D_Array)->KOF_init();
      KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_characters_length_into_separator(
          reinterpret_cast<const char *>(input), length, array, (choice & 0x10) ? 3 : 1);
      array->KOF_release();
      break;
    }
  }
  return 0;
}

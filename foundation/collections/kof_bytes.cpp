#include "foundation/collections/kof_bytes.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/text/kof_number_text.h"

#include <algorithm>

namespace {

struct Bytes_Traits {
  using T = uint8_t;
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return value; }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_byte(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  // "{a, ff, 0}": room for 6 characters per element first.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    text->KOF_ensure_capacity_for_more(uint32_t(std::min<uint64_t>(6ull * count, 0xFFFFFFFFu)));
    if (text->KOF_is_link() || uint64_t(text->capacity) < uint64_t(text->length) + 6ull * count) return;
    char *out = text->characters + text->length;
    *out++ = '{';
    for (uint32_t i = 0; i < count; ++i) {
      if (i) {
        *out++ = ',';
        *out++ = ' ';
      }
      char digits[12];
      char *end = KOF_unsigned_to_hex_text(digits, e[i]);
      for (char *d = digits; d < end; ++d) *out++ = *d;
    }
    *out++ = '}';
    text->length = uint32_t(out - text->characters);
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Bytes_Base, uint8_t, bytes, Bytes_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Bytes_Implementation, uint8_t, bytes, elements,
                                     KOF_bytes_init_link_to_count, Bytes_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Bytes, KOF_Bytes_Implementation, uint8_t, bytes, elements,
                            KOF_bytes_init_link_to_count, KOF_bytes_copy_elements_count,
                            KOF_bytes_append_elements_count, "KOF_bytes_append_elements:count:",
                            Bytes_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_bytes_append, KOF_Bytes, uint8_t, elements)

ZQ_DEFINE_CLASS(KOF_Bytes_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Bytes_Implementation, bytes)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Bytes, bytes)};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Bytes_Implementation, KOF_Bytes_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Bytes, KOF_Bytes_Implementation, k_final_methods, {})

extern "C" void KOF_bytes_class_setup(int32_t) {}

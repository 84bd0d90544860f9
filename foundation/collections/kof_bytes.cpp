#include "foundation/collections/kof_bytes.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/base/kof_number_text.h"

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
    zq_collection::write_number_text(text, e, count, 6, KOF_unsigned_to_hex_text);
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

/*
 * Gives the shared family implementation its byte-specific steps (ordering, printing, hexadecimal
 * text) through Bytes_Traits and four macros, which must stand before that implementation is
 * included, and then defines the three classes from base to final.
 */
#include "foundation/collections/kof_bytes.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_number_text.h"

#include <algorithm>

namespace {

struct Bytes_Traits {
  using T = uint8_t;
  // The answer is a code, not a sign: compare(3, 7) gives 2, compare(7, 3) gives 3 and equal bytes
  // give 1.
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  // A single byte has no byte order to reverse.
  static T swap(T value) { return value; }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_byte(value); }
  // "{a, ff, 0}": room for 6 characters per element first.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 6, KOF_unsigned_to_hex_text);
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    return zq_collection::read_number_text(t, n, out, [](const char *c, uint32_t k, T *v) {
      return zq_collection::read_unsigned_element(c, k, v, 16, 0xFF);
    });
  }
};

}  // namespace

#define KOF_FAMILY KOF_Bytes
#define KOF_FAMILY_WORD bytes
#define KOF_FAMILY_ELEMENT uint8_t
#define KOF_FAMILY_TRAITS Bytes_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Bytes_Base, KOF_Collection, {}, {})

ZQ_DEFINE_CLASS(KOF_Bytes_Implementation, KOF_Bytes_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Bytes, KOF_Bytes_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" void KOF_bytes_class_setup(int32_t) {}

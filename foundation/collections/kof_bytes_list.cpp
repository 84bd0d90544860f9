/*
 * Binds the shared pooled-list code to byte arrays and adds a linear search by content. The traits
 * say how an element is made, copied and compared, and the KOF_FAMILY macros hand them to the
 * included implementation. The search works apart from the traits and compares lengths and bytes
 * itself.
 */
#include "foundation/collections/kof_bytes_list.h"

#include "foundation/collections/internal/kof_pooled_list_algorithms.h"
#include "foundation/collections/kof_bytes.h"

namespace {

struct Bytes_List_Traits {
  using E = KOF_Bytes;
  static E *make() { return (new E)->KOF_init(); }
  static E *make_unallocated() { return (new E)->KOF_init_unallocated(); }
  static void copy(E *to, E *from) { to->KOF_bytes_copy_from(from); }
  static bool equals(E *a, E *b) { return a->KOF_bytes_equals(b); }
  static constexpr uint32_t cell_size = 1;
};

}  // namespace

#define KOF_FAMILY KOF_Bytes_List
#define KOF_FAMILY_WORD bytes_list
#define KOF_FAMILY_ELEMENT KOF_Bytes
#define KOF_FAMILY_TRAITS Bytes_List_Traits
#include "foundation/collections/internal/kof_pooled_list_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Bytes_List_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Bytes_List_Implementation, KOF_Bytes_List_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Bytes_List, KOF_Bytes_List_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" uint32_t KOF_bytes_list_find(KOF_Bytes_List_Implementation *list, KOF_Bytes *bytes) {
  if (!list || !bytes) return KOF_NOT_FOUND;
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_Bytes *e = list->elements[i];
    // The length test comes first so that memcmp stays within both arrays. Two empty arrays match
    // without calling it, since their element pointers may be null.
    if (e->length == bytes->length &&
        (bytes->length == 0 || std::memcmp(e->elements, bytes->elements, bytes->length) == 0))
      return i;
  }
  return KOF_NOT_FOUND;
}

extern "C" void KOF_bytes_list_class_setup(int32_t) {}

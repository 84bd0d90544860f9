/*
 * Builds the wide-string list from shared list code: a traits struct tells that code how to make,
 * copy and compare elements, and the macros name the class family. Both have to stand before the
 * .inc files that use them. A C-callable search over the finished list follows.
 */
#include "foundation/collections/kof_widestring_list.h"

#include "foundation/collections/internal/kof_pooled_list_algorithms.h"
#include "foundation/collections/kof_widestring.h"

namespace {

struct Widestring_List_Traits {
  using E = KOF_Widestring;
  static E *make() { return (new E)->KOF_init(); }
  static E *make_unallocated() { return (new E)->KOF_init_unallocated(); }
  static void copy(E *to, E *from) { to->KOF_widestring_copy_from(from); }
  static bool equals(E *a, E *b) { return a->KOF_widestring_equals(b); }
  // The comparison gives a code, not a signed difference; 2 is the code taken as a before b.
  static bool less(E *a, E *b) { return a->KOF_widestring_compare(b) == 2; }
  static uint32_t compare(E *a, E *b) { return a->KOF_widestring_compare(b); }
  static constexpr uint32_t cell_size = 4;
};

}  // namespace

#define KOF_FAMILY KOF_Widestring_List
#define KOF_FAMILY_WORD widestring_list
#define KOF_FAMILY_ELEMENT KOF_Widestring
#define KOF_FAMILY_TRAITS Widestring_List_Traits
#include "foundation/collections/internal/kof_pooled_list_family_impl.inc"
#include "foundation/collections/internal/kof_pooled_list_order_impl.inc"

ZQ_DEFINE_CLASS(KOF_Widestring_List_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring_List_Implementation, KOF_Widestring_List_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring_List, KOF_Widestring_List_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" uint32_t KOF_widestring_list_find(KOF_Widestring_List_Implementation *list,
                                             KOF_Widestring *text) {
  if (!list || !text || list->length == 0) return KOF_NOT_FOUND;
  // A plain scan from the front, so the list need not be sorted; searching b in a, b, b gives 1.
  for (uint32_t i = 0; i < list->length; ++i)
    if (list->elements[i]->KOF_widestring_equals(text)) return i;
  return KOF_NOT_FOUND;
}

extern "C" void KOF_widestring_list_class_setup(int32_t) {}

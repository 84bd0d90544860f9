/*
 * Builds the string list classes by handing an element policy and a set of name macros to shared
 * implementation includes, then adds the operations that work on raw bytes. Appending obtains a
 * slot first and fills the string found there; finding scans the live slots in order; building
 * from records sizes a new list and then writes into the strings it already holds.
 */
#include "foundation/collections/kof_string_list.h"

#include "foundation/collections/internal/kof_pooled_list_algorithms.h"
#include "foundation/collections/kof_string.h"

namespace {

struct String_List_Traits {
  using E = KOF_String;
  static E *make() { return (new E)->KOF_init(); }
  static E *make_unallocated() { return (new E)->KOF_init_unallocated(); }
  static void copy(E *to, E *from) { to->KOF_string_copy_from(from); }
  static bool equals(E *a, E *b) { return a->KOF_string_equals(b); }
  // Less means exactly the answer 2 from the string comparison; every other answer counts as not
  // less.
  static bool less(E *a, E *b) { return a->KOF_string_compare(b) == 2; }
  static uint32_t compare(E *a, E *b) { return a->KOF_string_compare(b); }
  static constexpr uint32_t cell_size = 1;
};

}  // namespace

#define KOF_FAMILY KOF_String_List
#define KOF_FAMILY_WORD string_list
#define KOF_FAMILY_ELEMENT KOF_String
#define KOF_FAMILY_TRAITS String_List_Traits
#include "foundation/collections/internal/kof_pooled_list_family_impl.inc"
#include "foundation/collections/internal/kof_pooled_list_order_impl.inc"

ZQ_DEFINE_CLASS(KOF_String_List_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_String_List_Implementation, KOF_String_List_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_String_List, KOF_String_List_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

KOF_String *KOF_String_List::KOF_append_c_string(KOF_C_String text) {
  // A refused slot comes back null and is passed on unchanged, so callers must test the result
  // before using it.
  KOF_String *element = zq_append_slot(ZQ_SEL("KOF_append_c_string:"));
  if (element) element->KOF_copy_c_string(text);
  return element;
}

extern "C" uint32_t KOF_string_list_find(KOF_String_List_Implementation *list, KOF_String *text) {
  if (!list || !text) return KOF_NOT_FOUND;
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_String *e = list->elements[i];
    // Testing the lengths first keeps memcmp inside both strings, and two empty strings match
    // without their character pointers being read.
    if (e->length == text->length &&
        (text->length == 0 || std::memcmp(e->characters, text->characters, text->length) == 0))
      return i;
  }
  return KOF_NOT_FOUND;
}

extern "C" KOF_String_List *KOF_string_list_from_records(const KOF_C_String *records,
                                                         uint32_t count) {
  auto *list = (new KOF_String_List)->KOF_init_with_length(count);
  // A different length means the requested elements could not be made, so nothing is written and
  // the caller can detect the failure by checking the length.
  if (list->length != count) return list;
  for (uint32_t i = 0; i < count; ++i)
    list->elements[i]->KOF_copy_characters_length(records[i].char_c_array, records[i].length);
  return list;
}

extern "C" void KOF_string_list_class_setup(int32_t) {}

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

namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    ZQ_METHOD("KOF_widestring_list_element_at_index:", &Impl::KOF_widestring_list_element_at_index),
    ZQ_METHOD("KOF_object_array_element_at_index:", &Impl::KOF_object_array_element_at_index),
    ZQ_METHOD("KOF_widestring_list_index_of_element:", &Impl::KOF_widestring_list_index_of_element),
    ZQ_METHOD("KOF_object_array_index_of_element:", &Impl::KOF_object_array_index_of_element),
    ZQ_METHOD("KOF_widestring_list_replace_element_at_index:with:",
              &Impl::KOF_widestring_list_replace_element_at_index_with),
    ZQ_METHOD("KOF_widestring_list_fill_range:with:", &Impl::KOF_widestring_list_fill_range_with),
    ZQ_METHOD("KOF_widestring_list_ordered_find:", &Impl::KOF_widestring_list_ordered_find),
    ZQ_METHOD("KOF_widestring_list_equals:", &Impl::KOF_widestring_list_equals),
    ZQ_METHOD("KOF_object_array_release_all", &Impl::KOF_object_array_release_all),
    ZQ_METHOD("KOF_make_elements_perform:", &Impl::KOF_make_elements_perform),
    ZQ_METHOD("KOF_make_elements_perform:with:", &Impl::KOF_make_elements_perform_with),
    ZQ_METHOD("KOF_sort_ascending", &Impl::KOF_sort_ascending),
    ZQ_METHOD("KOF_remove_element_at_index:", &Impl::KOF_remove_element_at_index),
    ZQ_METHOD("KOF_remove_all_elements", &Impl::KOF_remove_all_elements),
};
const ZQ_Method_Entry k_final_methods[] = {
    ZQ_METHOD("KOF_widestring_list_append_element:", &Final::KOF_widestring_list_append_element),
    ZQ_METHOD("KOF_object_array_append_element:", &Final::KOF_object_array_append_element),
    ZQ_METHOD("KOF_widestring_list_append_array:", &Final::KOF_widestring_list_append_array),
    ZQ_METHOD("KOF_widestring_list_insert_element:at_index:",
              &Final::KOF_widestring_list_insert_element_at_index),
    ZQ_METHOD("KOF_widestring_list_insert_array:at_index:",
              &Final::KOF_widestring_list_insert_array_at_index),
    ZQ_METHOD("KOF_widestring_list_copy_from:", &Final::KOF_widestring_list_copy_from),
    ZQ_METHOD("KOF_resize_to_length:", &Final::KOF_resize_to_length),
    ZQ_METHOD("KOF_trim_capacity", &Final::KOF_trim_capacity),
    ZQ_METHOD("KOF_decode_binary_contents:swap:", &Final::KOF_decode_binary_contents_swap),
};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Widestring_List_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring_List_Implementation, KOF_Widestring_List_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Widestring_List, KOF_Widestring_List_Implementation, k_final_methods, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" uint32_t KOF_widestring_list_find(KOF_Widestring_List_Implementation *list,
                                             KOF_Widestring *text) {
  if (!list || !text || list->length == 0) return KOF_NOT_FOUND;
  for (uint32_t i = 0; i < list->length; ++i)
    if (list->elements[i]->KOF_widestring_equals(text)) return i;
  return KOF_NOT_FOUND;
}

extern "C" void KOF_widestring_list_class_setup(int32_t) {}

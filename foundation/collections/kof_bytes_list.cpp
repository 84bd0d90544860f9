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

namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    ZQ_METHOD("KOF_bytes_list_element_at_index:", &Impl::KOF_bytes_list_element_at_index),
    ZQ_METHOD("KOF_object_array_element_at_index:", &Impl::KOF_object_array_element_at_index),
    ZQ_METHOD("KOF_bytes_list_index_of_element:", &Impl::KOF_bytes_list_index_of_element),
    ZQ_METHOD("KOF_object_array_index_of_element:", &Impl::KOF_object_array_index_of_element),
    ZQ_METHOD("KOF_bytes_list_replace_element_at_index:with:",
              &Impl::KOF_bytes_list_replace_element_at_index_with),
    ZQ_METHOD("KOF_bytes_list_fill_range:with:", &Impl::KOF_bytes_list_fill_range_with),
    ZQ_METHOD("KOF_bytes_list_equals:", &Impl::KOF_bytes_list_equals),
    ZQ_METHOD("KOF_object_array_release_all", &Impl::KOF_object_array_release_all),
    ZQ_METHOD("KOF_make_elements_perform:", &Impl::KOF_make_elements_perform),
    ZQ_METHOD("KOF_make_elements_perform:with:", &Impl::KOF_make_elements_perform_with),
    ZQ_METHOD("KOF_remove_element_at_index:", &Impl::KOF_remove_element_at_index),
    ZQ_METHOD("KOF_remove_all_elements", &Impl::KOF_remove_all_elements),
};
const ZQ_Method_Entry k_final_methods[] = {
    ZQ_METHOD("KOF_bytes_list_append_element:", &Final::KOF_bytes_list_append_element),
    ZQ_METHOD("KOF_object_array_append_element:", &Final::KOF_object_array_append_element),
    ZQ_METHOD("KOF_bytes_list_append_array:", &Final::KOF_bytes_list_append_array),
    ZQ_METHOD("KOF_bytes_list_insert_element:at_index:",
              &Final::KOF_bytes_list_insert_element_at_index),
    ZQ_METHOD("KOF_bytes_list_insert_array:at_index:",
              &Final::KOF_bytes_list_insert_array_at_index),
    ZQ_METHOD("KOF_bytes_list_copy_from:", &Final::KOF_bytes_list_copy_from),
    ZQ_METHOD("KOF_resize_to_length:", &Final::KOF_resize_to_length),
    ZQ_METHOD("KOF_trim_capacity", &Final::KOF_trim_capacity),
    ZQ_METHOD("KOF_decode_binary_contents:swap:", &Final::KOF_decode_binary_contents_swap),
};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Bytes_List_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Bytes_List_Implementation, KOF_Bytes_List_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Bytes_List, KOF_Bytes_List_Implementation, k_final_methods, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" uint32_t KOF_bytes_list_find(KOF_Bytes_List_Implementation *list, KOF_Bytes *bytes) {
  if (!list || !bytes) return KOF_NOT_FOUND;
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_Bytes *e = list->elements[i];
    if (e->length == bytes->length &&
        (bytes->length == 0 || std::memcmp(e->elements, bytes->elements, bytes->length) == 0))
      return i;
  }
  return KOF_NOT_FOUND;
}

extern "C" void KOF_bytes_list_class_setup(int32_t) {}

#include "foundation/collections/kof_object_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"

namespace {

struct Object_Traits {
  using T = KOF_Object_Reference;
  // Address order.
  static int32_t compare(T a, T b) {
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x == y ? 1 : (x < y ? 2 : 3);
  }
  static T swap(T value) { return value; }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_object(value); }
  // References have no text: only the empty array writes "{}".
  static void write_text(KOF_String *, const T *, uint32_t) {}
  static void init_base(KOF_Object_Array_Base *base) { base->ownership_mode = 2; }

  static uint32_t mode_of(KOF_Collection *self) {
    return static_cast<KOF_Object_Array_Base *>(self)->ownership_mode;
  }
  static void store(KOF_Collection *self, T value) {
    if (value && mode_of(self) == 2) value->KOF_retain();
  }
  static void drop(KOF_Collection *self, T value) {
    if (value && mode_of(self) != 0) value->KOF_release();
  }
  static void adopt(KOF_Collection *self, KOF_Collection *source) {
    auto *array = static_cast<KOF_Object_Array_Implementation *>(self);
    array->ownership_mode = source ? mode_of(source) : 0;
    if (array->ownership_mode == 2)
      for (uint32_t i = 0; i < array->length; ++i)
        if (array->elements[i]) array->elements[i]->KOF_retain();
  }
  static void copy_attributes(KOF_Collection *self, KOF_Collection *other) {
    if (auto *o = dynamic_cast<KOF_Object_Array_Base *>(other))
      static_cast<KOF_Object_Array_Base *>(self)->ownership_mode = o->ownership_mode;
  }
};

}  // namespace

#define KOF_FAMILY KOF_Object_Array
#define KOF_FAMILY_WORD object_array
#define KOF_FAMILY_ELEMENT KOF_Object_Reference
#define KOF_FAMILY_TRAITS Object_Traits
#define KOF_FAMILY_OWN_FAST_APPEND
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Object_Array_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Object_Array_Implementation, KOF_Object_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Object_Array, KOF_Object_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"
#include "foundation/core/kof_console.h"

void KOF_Object_Array_Implementation::KOF_object_array_release_all() {
  for (uint32_t i = 0; i < length; ++i)
    if (elements[i]) elements[i]->KOF_release();
  length = 0;
}

void KOF_Object_Array_Implementation::KOF_object_array_fill_with_copies_of(ZQ_Root *object) {
  if (length) KOF_object_array_fill_range_with_copies_of(KOF_make_range(0, length - 1), object);
}

void KOF_Object_Array_Implementation::KOF_object_array_fill_range_with_copies_of(uint64_t range,
                                                                                 ZQ_Root *object) {
  uint32_t start = KOF_range_start(range), end = KOF_range_end(range);
  for (uint32_t i = start; i <= end && i < length; ++i) {
    zq_collection::drop<Object_Traits>(this, elements[i]);
    elements[i] = object ? object->KOF_copy_object() : nullptr;
  }
}

namespace {

void perform_over(KOF_Object_Reference *e, uint32_t start, uint32_t end, uint32_t length,
                  ZQ_Selector selector, ZQ_Root *object, bool with_object) {
  for (uint32_t i = start; i <= end && i < length; ++i) {
    if (!e[i]) continue;
    if (with_object) e[i]->KOF_perform_selector_with_object(selector, object);
    else e[i]->KOF_perform_selector(selector);
    if (i == 0xFFFFFFFFu) break;
  }
}

}  // namespace

void KOF_Object_Array_Implementation::KOF_make_elements_perform(ZQ_Selector selector) {
  if (length) perform_over(elements, 0, length - 1, length, selector, nullptr, false);
}

void KOF_Object_Array_Implementation::KOF_make_elements_perform_with(ZQ_Selector selector,
                                                                     ZQ_Root *object) {
  if (length) perform_over(elements, 0, length - 1, length, selector, object, true);
}

void KOF_Object_Array_Implementation::KOF_make_elements_perform_range(ZQ_Selector selector,
                                                                      uint64_t range) {
  perform_over(elements, KOF_range_start(range), KOF_range_end(range), length, selector, nullptr, false);
}

void KOF_Object_Array_Implementation::KOF_make_elements_perform_with_range(ZQ_Selector selector,
                                                                           ZQ_Root *object,
                                                                           uint64_t range) {
  perform_over(elements, KOF_range_start(range), KOF_range_end(range), length, selector, object, true);
}

void KOF_Object_Array::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (coder) coder->KOF_encode_object_array(this);
}

void KOF_Object_Array::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (coder) coder->KOF_decode_object_array_into(this);
}

extern "C" void KOF_object_array_append(KOF_Object_Array *array, ZQ_Root *object) {
  if (!array) return;
  if (array->storage_mode > KOF_STORAGE_LAST_OWNED_MODE) {
    KOF_console_printf("Cannot append element through link, no append made.");
    return;
  }
  if (array->capacity <= array->length) {
    uint64_t c = array->capacity < 16 ? 16 : uint64_t(array->capacity) * 2;
    KOF_Object_Reference *block =
        c > 0xFFFFFFFFu ? nullptr : zq_collection::reallocate(array->elements, c);
    if (!block) {
      KOF_console_printf("Runtime error in reallocate by twice function");
      return;
    }
    array->elements = block;
    array->capacity = uint32_t(c);
  }
  if (object && array->ownership_mode == 2) object->KOF_retain();
  array->elements[array->length++] = object;
}

extern "C" KOF_Object_Reference *KOF_object_array_set(KOF_Object_Array_Implementation *array,
                                                      uint32_t index, ZQ_Root *object) {
  if (!array) return nullptr;
  if (object && array->ownership_mode == 2) object->KOF_retain();
  ZQ_Root *old = array->elements[index];
  if (old && array->ownership_mode != 0) old->KOF_release();
  array->elements[index] = object;
  return array->elements;
}

extern "C" void KOF_object_array_class_setup(int32_t) {}

// The string list: a pooled list of character strings (see
// kof_pooled_list_implementation_members.inc), ordered by the strings' byte order.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

// The source file defines these three names again, together with a traits name, before it includes
// the shared bodies, so the two sets must agree.
#define KOF_FAMILY KOF_String_List
#define KOF_FAMILY_WORD string_list
#define KOF_FAMILY_ELEMENT KOF_String

// Adds no storage of its own: slots and length begin in the implementation class, so code that
// holds only this type reaches elements through virtual calls.
class KOF_String_List_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_String_List_Base)
// <spelled-out "foundation/collections/kof_pooled_list_base_members.inc">
 public:
  // The return type is narrowed at each level of the hierarchy, so an initialiser chained onto new
  // keeps the type of the class being made.
  KOF_String_List_Base *KOF_init() override;
  // The abstract base reports and answers nil.
  virtual KOF_String *KOF_string_list_element_at_index(uint32_t index);
  void KOF_print_to(KOF_Stream *stream) override;
  void KOF_print_on(KOF_Stream *stream) override;
  void KOF_print_on_string_stream(KOF_Stream *stream) override;
  void KOF_receive_from(KOF_Stream *stream) override;
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
// </spelled-out>
};

// Holds the slots, the live length and the pool count, with the operations that work inside
// existing storage. It has no capacity field; the string appends and inserts are declared in
// KOF_String_List.
class KOF_String_List_Implementation : public KOF_String_List_Base {
  ZQ_DECLARE_CLASS(KOF_String_List_Implementation)
// <spelled-out "foundation/collections/kof_pooled_list_implementation_members.inc">
 public:
  // The block holds pointers to strings, not the strings themselves. It is null until storage is
  // set, and the inline readers below index it without testing for that.
  KOF_String **elements = nullptr;
  // Live elements occupy slots 0 to length - 1; scans such as KOF_string_list_find stop here.
  uint32_t length = 0;
  // Counted apart from length because removed elements stay pooled: a shorter list does not mean
  // that its string objects were freed.
  uint32_t pooled_count = 0;

  // Static, so there is no virtual dispatch: KOF_String_List declares a pair of its own that hides
  // this one, and the class named in the call decides which pair runs.
  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  // The minimum number of empty elements.
  KOF_String_List_Implementation *KOF_init() override;
  KOF_String_List_Implementation *KOF_init_with_capacity(uint32_t count) override;
  // On success length equals count and each slot already holds a string.
  // KOF_string_list_from_records depends on this, since it writes into the slots straight away.
  KOF_String_List_Implementation *KOF_init_with_length(uint32_t count) override;
  // A link works on slots the list does not own, so the caller must keep them alive for as long as
  // the link is used.
  virtual KOF_String_List_Implementation *KOF_string_list_init_link_to_count(KOF_String **slots,
                                                                      uint32_t count);
  virtual KOF_String_List_Implementation *KOF_string_list_init_link_to_range(KOF_String_List_Implementation *other,
                                                                uint64_t range);
  // The const covers the array of pointers, not the strings they point to.
  virtual KOF_String_List_Implementation *KOF_string_list_init_with_elements_count(
      KOF_String *const *values, uint32_t count);
  virtual KOF_String_List_Implementation *KOF_string_list_init_with_copy_of(KOF_String_List_Implementation *other);

  uint32_t get_KOF_length() const override { return length; }
  // Stores the number and does nothing else: no slot is filled, emptied or allocated. Going from 5
  // to 3 this way leaves the text in slots 3 and 4, where KOF_truncate_to_length would empty them.
  // Raising it is valid only when the added slots already hold strings.
  void set_KOF_length(uint32_t new_length) override { length = new_length; }
  uint32_t get_KOF_pooled_count() const { return pooled_count; }
  uint8_t KOF_is_empty() const override { return length == 0; }
  uint8_t KOF_is_not_empty() const override { return length != 0; }
  uint32_t get_KOF_copy_capacity() const override;
  // Removed elements are emptied and stay pooled.
  void KOF_truncate_to_length(uint32_t new_length) override;
  void KOF_remove_last_elements(uint32_t count) override;
  void KOF_remove_last_element() override;
  // Empties the strings as well as dropping the length, unlike KOF_object_array_release_all, which
  // only sets the length to 0 and leaves the old text in place.
  void KOF_remove_all_elements() override;

  KOF_String **get_KOF_string_list_elements() const { return elements; }
  // Swaps the pointer only. The previous block is not released, and length and pooled_count keep
  // their values, so the caller has to bring them into line with the new block.
  void set_KOF_string_list_elements(KOF_String **slots) { elements = slots; }
  KOF_String_List_Implementation *KOF_string_list_set_link_to_count(KOF_String **slots,
                                                             uint32_t count);
  void KOF_string_list_set_link_to_range(KOF_String_List_Implementation *other, uint64_t range);
  // An owned block of exactly `capacity` slots holding copies of the values.
  virtual void KOF_string_list_replace_storage_with_elements_count_capacity(
      KOF_String *const *values, uint32_t count, uint32_t capacity);
  virtual void KOF_string_list_copy_from_capacity(KOF_String_List_Implementation *other,
                                                uint32_t capacity);
  virtual void KOF_string_list_copy_from(KOF_String_List_Implementation *other);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  void KOF_string_list_copy_attributes_from_capacity(KOF_String_List_Implementation *other,
                                                   uint32_t capacity);

  // The index must be below length, as nothing checks it here. The answer is the stored pointer,
  // not a copy, so changing that string changes the list, and the caller gains no ownership.
  KOF_String *KOF_string_list_element_at_index(uint32_t index) override {
    return elements[index];
  }
  // Index 0 is the last element: with length 5, index 1 reads slot 5 - 1 - 1 = 3. The index must
  // be below length, because the unsigned subtraction would otherwise wrap round.
  KOF_String *KOF_string_list_element_at_index_from_end(uint32_t index) const {
    return elements[length - 1 - index];
  }
  // This reader and the next need at least one element; test KOF_is_not_empty first when the list
  // may be empty.
  KOF_String *KOF_string_list_first_element() const { return elements[0]; }
  KOF_String *KOF_string_list_last_element() const { return elements[length - 1]; }
  void KOF_string_list_set_element_at_index_to(uint32_t index, KOF_String *value);
  void KOF_string_list_replace_element_at_index_with(uint32_t index, KOF_String *value);
  void KOF_string_list_set_element_from_end_to(uint32_t index, KOF_String *value);
  void KOF_string_list_replace_range_with_element(uint64_t range, KOF_String *value);
  uint32_t KOF_string_list_replace_element_with_element(KOF_String *old_value,
                                                      KOF_String *new_value);
  void KOF_string_list_fill_with(KOF_String *value);
  void KOF_string_list_fill_range_with(uint64_t range, KOF_String *value);

  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(uint64_t range) override;
  void KOF_string_list_remove_occurrences_of(KOF_String *value);

  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  // The index array must be a permutation of the positions (else reported).
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_string_list_sort_with_function(KOF_Compare_Function<KOF_String *> function);
  void KOF_string_list_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,
                                              KOF_Compare_Function<KOF_String *> function);

  // Searches compare contents, never identity.
  uint32_t KOF_string_list_index_of_element(KOF_String *value) const;
  uint32_t KOF_string_list_index_of_elements_count(KOF_String *const *values,
                                                 uint32_t count) const;
  uint32_t KOF_string_list_last_index_of_element(KOF_String *value) const;
  // The list must already be sorted by the same function that is passed here, or the search can
  // miss a value that is present.
  uint32_t KOF_string_list_ordered_find_comparison(
      KOF_String *value, KOF_Compare_Function<KOF_String *> function) const;
  uint32_t KOF_string_list_ordered_find_nearest_comparison(
      KOF_String *value, KOF_Compare_Function<KOF_String *> function) const;
  uint8_t KOF_string_list_equals(KOF_String_List_Implementation *other) const;
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;

  // The operations shared with the object array.
  KOF_String *KOF_object_array_element_at_index(uint32_t index) const {
    // The same unchecked read as KOF_string_list_element_at_index, but not virtual, so a subclass
    // that overrides that method does not affect this one.
    return elements[index];
  }
  uint32_t KOF_object_array_index_of_element(KOF_String *value) const;
  void KOF_object_array_replace_element_at_index_with(uint32_t index, KOF_String *value);
  // Length 0; nothing emptied or released.
  void KOF_object_array_release_all() { length = 0; }
  void KOF_make_elements_perform(ZQ_Selector selector);
  void KOF_make_elements_perform_with(ZQ_Selector selector, ZQ_Root *object);
  void KOF_make_elements_perform_range(ZQ_Selector selector, uint64_t range);
  void KOF_make_elements_perform_with_range(ZQ_Selector selector, ZQ_Root *object, uint64_t range);

  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;
  void KOF_write_text_contents_to(KOF_String *text) override;
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  void KOF_reserved_collection_operation(ZQ_Root *object) override;
  // Archived element by element (the coder's object list).
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Internal: the storage replacement, NO when no block could be had.
  bool zq_replace_storage(KOF_String *const *values, uint32_t count, uint32_t capacity);
  void zq_release_pool();

 protected:
  // Being protected, it stops outside code from deleting a list directly or declaring one as a
  // local variable; instances are made with new and end through the object's own lifetime calls.
  ~KOF_String_List_Implementation() override;

 public:
// </spelled-out>
// <spelled-out "foundation/collections/kof_pooled_list_order_members.inc">
 public:
  // Takes no comparison function because the order is fixed by the string comparison, the one
  // String_List_Traits turns into less-than.
  void KOF_sort_ascending() override;
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  // Relies on the list being in ascending string order. After appending or replacing elements,
  // sort again before using this or the nearest search; KOF_string_list_find scans from the start
  // and needs no order.
  uint32_t KOF_string_list_ordered_find(KOF_String *key) const;
  uint32_t KOF_string_list_ordered_find_nearest(KOF_String *key) const;
// </spelled-out>
  // The element copy under the name the editors' tables use.
  void KOF_string_list_replace_element_at_with(uint32_t index, KOF_String *value) {
    // Adds no check of its own, so the index is subject to whatever the forwarded call requires.
    KOF_string_list_replace_element_at_index_with(index, value);
  }
};

// The class to create when a list has to grow. It adds a capacity to the inherited slots and
// length, and with it the string appends, inserts and range replacements that may need a larger
// block.
class KOF_String_List : public KOF_String_List_Implementation {
  ZQ_DECLARE_CLASS(KOF_String_List)
// <spelled-out "foundation/collections/kof_pooled_list_final_members.inc">
 public:
  // Counts slots, not characters. In an owned block, length 3 with capacity 8 leaves five slots
  // for appends before a larger block is needed.
  uint32_t capacity = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_String_List *KOF_init() override;
  KOF_String_List *KOF_init_with_capacity(uint32_t count) override;
  // KOF_string_list_from_records uses this narrowed return type to keep a KOF_String_List pointer
  // without a cast.
  KOF_String_List *KOF_init_with_length(uint32_t count) override;
  KOF_String_List *KOF_init_unallocated() override;
  KOF_String_List *KOF_string_list_init_link_to_count(KOF_String **slots,
                                                     uint32_t count) override;
  KOF_String_List *KOF_string_list_init_link_to_range(KOF_String_List_Implementation *other,
                                                     uint64_t range) override;
  KOF_String_List *KOF_string_list_init_with_elements_count(KOF_String *const *values,
                                                           uint32_t count) override;
  KOF_String_List *KOF_string_list_init_with_copy_of(KOF_String_List_Implementation *other) override;

  uint32_t get_KOF_capacity() const override { return capacity; }
  // Only records a number; the block keeps its size. A value above the real slot count would make
  // the list appear to have room it lacks, so use KOF_ensure_capacity to obtain space.
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t new_length) override;
  void KOF_increase_length_by(uint32_t count) override;
  void KOF_ensure_capacity(uint32_t count) override;
  void KOF_ensure_capacity_for_more(uint32_t count) override;

  // The last parameter has the same name as the field, so inside the body a plain capacity means
  // the parameter and the field needs this->.
  void KOF_string_list_replace_storage_with_elements_count_capacity(KOF_String *const *values,
                                                                  uint32_t count,
                                                                  uint32_t capacity) override;
  void KOF_string_list_copy_from_capacity(KOF_String_List_Implementation *other,
                                        uint32_t capacity) override;
  // The whole-contents copies (a link becomes an owned list).
  void KOF_string_list_copy_elements_count(KOF_String *const *values, uint32_t count);
  void KOF_string_list_copy_from(KOF_String_List_Implementation *other) override;
  void KOF_string_list_copy_from_range(KOF_String_List_Implementation *other, uint64_t range);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  KOF_String_List *KOF_copy() override;

  void KOF_string_list_set_to_element(KOF_String *value);
  void KOF_string_list_append_element(KOF_String *value);
  // Lets code written against the object array names append here, with exactly the behaviour of
  // the forwarded call.
  void KOF_object_array_append_element(KOF_String *value) {
    KOF_string_list_append_element(value);
  }
  void KOF_string_list_append_array(KOF_String_List_Implementation *other);
  void KOF_string_list_append_elements_count(KOF_String *const *values, uint32_t count);
  // The value comes before the index here and in the array insert below, the reverse of the
  // replace calls, which take the index first.
  void KOF_string_list_insert_element_at_index(KOF_String *value, uint32_t index);
  void KOF_string_list_insert_array_at_index(KOF_String_List_Implementation *other, uint32_t index);
  void KOF_string_list_replace_element_at_index_with_array(uint32_t index,
                                                         KOF_String_List_Implementation *other);
  void KOF_string_list_replace_range_with_array(uint64_t range, KOF_String_List_Implementation *other);
  uint32_t KOF_string_list_replace_occurrences_of_with(KOF_String *pattern,
                                                     KOF_String *replacement);
  uint32_t KOF_string_list_ordered_find_or_insert_comparison_insert(
      KOF_String *value, KOF_Compare_Function<KOF_String *> function,
      uint8_t insert);

  // A count and each element's own record; a count or an element record
  // that does not fit the bytes is refused (answers 0, list unchanged).
  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  uint32_t KOF_decode_text_contents(KOF_String *text) override;

  // Internal: an element for slot `length`, growing by one; nil when refused.
  KOF_String *zq_append_slot(ZQ_Selector selector);

 protected:
  ~KOF_String_List() override;

 public:
// </spelled-out>

  // Appends one element holding the record's characters; answers that
  // element (nil when refused).
  KOF_String *KOF_append_c_string(KOF_C_String text);
};

#include "foundation/collections/kof_family_end.inc"

extern "C" {
// The index of the first element with the same length and bytes;
// 0xFFFFFFFF when none.
uint32_t KOF_string_list_find(KOF_String_List_Implementation *list, KOF_String *text);
// A new list (owned by the caller) of `count` elements copied from the records.
KOF_String_List *KOF_string_list_from_records(const KOF_C_String *records, uint32_t count);
void KOF_string_list_class_setup(int32_t mode);
}

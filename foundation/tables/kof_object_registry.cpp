/*
 * Keeps objects under numeric keys, with two numberings side by side. Objects and their ownership
 * flags are stored by entry, keys and order by position, and order leads from a key's position to
 * its entry. Registering appends to the four lists and marks the keys unsorted; sorting moves keys
 * and order together and leaves the objects in place. Look-ups by name or text first obtain a
 * string's table index and then follow the same key path.
 */
#include "foundation/tables/kof_object_registry.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"

namespace {

KOF_Unsigned_Array *new_unsigned_array() { return (new KOF_Unsigned_Array)->KOF_init_with_capacity(16); }

}  // namespace

ZQ_DEFINE_CLASS(KOF_Object_Registry, ZQ_Root, {}, {})

KOF_Object_Registry *KOF_Object_Registry::KOF_init() { return KOF_init_with_string_index(nullptr); }

KOF_Object_Registry *KOF_Object_Registry::KOF_init_with_string_index(KOF_String_Index *index) {
  ZQ_Root::KOF_init();
  // Owned objects are released while both objects and ownership_flags still exist, since the flags
  // decide which ones to release. Order stays nil until a key is registered or the keys are
  // sorted.
  if (objects) release_owned_objects();
  ZQ_RELEASE(objects);
  ZQ_RELEASE(ownership_flags);
  ZQ_RELEASE(keys);
  ZQ_RELEASE(order);
  objects = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  objects->ownership_mode = 0;
  string_index = index;
  sorted = 0;
  ownership_flags = new_unsigned_array();
  keys = new_unsigned_array();
  return this;
}

KOF_Object_Registry::~KOF_Object_Registry() {
  if (objects) release_owned_objects();
  ZQ_RELEASE(keys);
  ZQ_RELEASE(order);
  ZQ_RELEASE(objects);
  ZQ_RELEASE(ownership_flags);
}

// Releases the owned objects but leaves the lists as they are, so the caller must clear or drop
// them straight after; a second pass would release the same objects again. Nil objects are passed
// over.
void KOF_Object_Registry::release_owned_objects() {
  for (uint32_t e = 0; e < objects->length; ++e)
    if (ownership_flags->elements[e] == 0 && objects->elements[e]) objects->elements[e]->KOF_release();
}

uint32_t KOF_Object_Registry::get_KOF_count() const { return keys ? keys->length : 0; }

uint32_t KOF_Object_Registry::entry_for_key(uint32_t key, uint32_t *position) const {
  // Binary search is valid only while the keys ascend; otherwise the keys are scanned. The
  // position is reported even when it is KOF_NOT_FOUND, so callers test the returned entry first.
  uint32_t p = sorted ? keys->KOF_unsigned_array_ordered_find(key) : keys->KOF_unsigned_array_index_of_element(key);
  if (position) *position = p;
  if (p == KOF_NOT_FOUND || !order || p >= order->length) return KOF_NOT_FOUND;
  return order->elements[p];
}

// A key already present keeps its entry and position; just the object and flag change, so the sort
// state holds. A new key goes to the end of the lists, and order receives the new entry's number.
// With keys 3, 5 and order 1, 0, adding key 4 gives keys 3, 5, 4 and order 1, 0, 2.
void KOF_Object_Registry::register_key(ZQ_Root *object, uint32_t key, uint32_t flag) {
  uint32_t entry = entry_for_key(key, nullptr);
  if (entry != KOF_NOT_FOUND) {
    ZQ_Root *old = objects->elements[entry];
    if (ownership_flags->elements[entry] == 0 && old) old->KOF_release();
    KOF_object_array_set(objects, entry, object);
    ownership_flags->elements[entry] = flag;
    return;
  }
  uint32_t count = objects->length;
  KOF_unsigned_array_append(keys, key);
  KOF_object_array_append(objects, object);
  KOF_unsigned_array_append(ownership_flags, flag);
  if (!order) order = new_unsigned_array();
  KOF_unsigned_array_append(order, count);
  sorted = 0;
}

void KOF_Object_Registry::KOF_register_owned_key(ZQ_Root *object, uint32_t key) { register_key(object, key, 0); }

void KOF_Object_Registry::KOF_register_unowned_key(ZQ_Root *object, uint32_t key) { register_key(object, key, 1); }

// An interned name supplies its table index directly. Without a name, or when an uninterned name
// cannot be interned, nothing is registered and the registry does not take over the object's
// reference.
void KOF_Object_Registry::KOF_register_name(ZQ_Root *object, KOF_String *name) {
  if (!name) return;
  uint32_t key = name->table_index;
  if (key == KOF_NOT_FOUND) {
    if (!string_index) return;
    KOF_String *stored = string_index->KOF_intern_string(name);
    if (!stored) return;
    key = stored->table_index;
  }
  register_key(object, key, 0);
}

void KOF_Object_Registry::KOF_unregister_key(uint32_t key) {
  uint32_t position = 0;
  uint32_t entry = entry_for_key(key, &position);
  if (entry == KOF_NOT_FOUND) return;
  ZQ_Root *old = objects->elements[entry];
  if (ownership_flags->elements[entry] == 0 && old) old->KOF_release();
  // Objects and flags are removed by entry, keys and order by position; the two numbers differ
  // once the keys have been sorted.
  objects->KOF_remove_element_at_index(entry);
  ownership_flags->KOF_remove_element_at_index(entry);
  keys->KOF_remove_element_at_index(position);
  order->KOF_remove_element_at_index(position);
  // Entries behind the removed one have moved down by one, so their numbers must follow. With
  // order 2, 0, 1, removing entry 0 leaves 2, 1, which becomes 1, 0. The keys keep their relative
  // order, so sorted stays valid.
  for (uint32_t p = 0; p < order->length; ++p)
    if (order->elements[p] > entry) --order->elements[p];
}

void KOF_Object_Registry::KOF_sort_keys() {
  if (sorted) return;
  // Order is nil here when no key has been registered since init or the last clearing. The ramp 0,
  // 1, 2 and so on maps each position to the entry of the same number.
  if (!order) {
    order = (new KOF_Unsigned_Array)->KOF_init_with_length(keys->length);
    order->KOF_unsigned_array_fill_ramp_step_start(1, 0);
  }
  // Order is permuted along with the keys: keys 5, 3 with order 0, 1 become keys 3, 5 with order
  // 1, 0, and key 5 still leads to entry 0.
  keys->KOF_sort_ascending_with_index_array(order);
  sorted = 1;
}

void KOF_Object_Registry::KOF_remove_all_elements() {
  // Must come before the lists are emptied, because it reads both the objects and their flags.
  release_owned_objects();
  objects->KOF_remove_all_elements();
  ownership_flags->KOF_remove_all_elements();
  keys->KOF_remove_all_elements();
  ZQ_RELEASE(order);
  sorted = 0;
}

ZQ_Root *KOF_Object_Registry::KOF_registered_object_for_key(uint32_t key) {
  uint32_t entry = entry_for_key(key, nullptr);
  return entry == KOF_NOT_FOUND ? nullptr : objects->elements[entry];
}

KOF_String *KOF_Object_Registry::KOF_registered_string_for_key(uint32_t key) {
  ZQ_Root *object = KOF_registered_object_for_key(key);
  // The class must match exactly; an object of a subclass also gives nil.
  if (!object || object->get_KOF_class() != KOF_String::KOF_class_record()) return nullptr;
  return static_cast<KOF_String *>(object);
}

ZQ_Root *KOF_Object_Registry::KOF_object_for_name(KOF_String *name) {
  if (!name || name->table_index == KOF_NOT_FOUND) return nullptr;
  // Sorting changes positions, so a position obtained before this call may name another key
  // afterwards.
  if (!sorted) KOF_sort_keys();
  return KOF_registered_object_for_key(name->table_index);
}

ZQ_Root *KOF_Object_Registry::KOF_object_for_text(KOF_String *text) {
  if (!text || !string_index) return nullptr;
  KOF_String_List *list = string_index->get_KOF_string_list();
  if (!list) return nullptr;
  uint32_t found = string_index->get_KOF_is_sorted() ? list->KOF_string_list_ordered_find(text)
                                                     : KOF_string_list_find(list, text);
  if (found == KOF_NOT_FOUND || found >= list->length) return nullptr;
  // The key is the found string's own table index, not found: sorting the string index moves
  // strings but keeps their indices.
  return KOF_registered_object_for_key(list->elements[found]->table_index);
}

void KOF_Object_Registry::KOF_intern_string_for_key_in(uint32_t key, KOF_String_Index *index) {
  if (!index) return;
  uint32_t entry = entry_for_key(key, nullptr);
  if (entry == KOF_NOT_FOUND) return;
  ZQ_Root *object = objects->elements[entry];
  if (!object || object->get_KOF_class() != KOF_String::KOF_class_record()) return;
  auto *text = static_cast<KOF_String *>(object);
  if (text->storage_mode == 10001) return;
  KOF_String *stored = index->KOF_intern_string(text);
  if (!stored) return;
  // The stored string replaces the object before the old one is released, and the flag becomes 1
  // because the stored string belongs to the index. That index must therefore outlive this entry.
  KOF_object_array_set(objects, entry, stored);
  if (ownership_flags->elements[entry] == 0) text->KOF_release();
  ownership_flags->elements[entry] = 1;
}

// Positions count through keys, so KOF_sort_keys can change which name a position gives.
KOF_String *KOF_Object_Registry::KOF_name_at_position(uint32_t position) {
  if (position >= keys->length || !string_index) return nullptr;
  KOF_String_List *list = string_index->get_KOF_string_list();
  uint32_t key = keys->elements[position];
  if (!list || key >= list->length) return nullptr;
  return list->elements[key];
}

void KOF_object_registry_class_setup(int32_t) {}

// The common base of every collection family (byte array, character string,
// the typed arrays and the lists), and the shared vocabulary of the families:
// storage modes, ranges, comparison functions.
//
// A family is three classes under KOF_Collection: an abstract family base,
// an implementation class (elements pointer and length; every operation that
// needs no more storage) and a final class (capacity; growth, copies, and
// refusal of storage changes on a link). The operations with one name in all
// families are virtual here, so that streams, coders and lists can use any
// collection through this base; the base's versions report that the family
// must provide them and answer 0/nil.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstring>
#include <type_traits>

// Storage modes (field `storage_mode`).
constexpr uint32_t KOF_STORAGE_OWNED = 0;       // owns and frees its storage
constexpr uint32_t KOF_STORAGE_LINK = 10000;    // a view on elements owned elsewhere
constexpr uint32_t KOF_STORAGE_INTERNED = 10001;  // a string interned in place
// Every mode above this refuses changes of storage.
constexpr uint32_t KOF_STORAGE_LAST_OWNED_MODE = 9999;

// The start index of a range argument (low 32 bits) and its inclusive end
// (high 32 bits); see KOF_make_range in zq_types.h.
inline uint32_t KOF_range_start(uint64_t range) { return uint32_t(range); }
inline uint32_t KOF_range_end(uint64_t range) { return uint32_t(range >> 32); }

// Comparison of two elements, the first being the sought value or the later
// element: 1 equal, 2 the first sorts before the second, 3 it sorts after.
template <class T>
using KOF_Compare_Function = int32_t (*)(const T *first, const T *second);

// The smallest and largest element of a collection.
template <class T>
struct KOF_Min_Max {
  T minimum;
  T maximum;
};

class KOF_Unsigned_Array_Implementation;

extern "C" {
// The memory budget of one list read from binary contents (default
// 256 MiB): the record's bytes plus KOF_LIST_ELEMENT_OVERHEAD for each
// element object. A list that would pass it is refused with a report
// before anything is made, so a small record of many empty elements
// cannot cost a hundred times its size.
void KOF_set_list_memory_budget(uint64_t bytes);
uint64_t KOF_get_list_memory_budget(void);
}
// An element object of a list, its slot and the allocator's share.
constexpr uint64_t KOF_LIST_ELEMENT_OVERHEAD = 128;

class KOF_Collection : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Collection)

  uint32_t storage_mode = 0;

  // Storage mode 0.
  KOF_Collection *KOF_init() override;
  virtual KOF_Collection *KOF_init_with_capacity(uint32_t count);
  virtual KOF_Collection *KOF_init_with_length(uint32_t count);
  virtual KOF_Collection *KOF_init_unallocated();

  uint32_t get_KOF_storage_mode() const { return storage_mode; }
  void set_KOF_storage_mode(uint32_t mode) { storage_mode = mode; }
  // Whether the storage is a link or interned (changes of storage refused).
  bool KOF_is_link() const { return storage_mode > KOF_STORAGE_LAST_OWNED_MODE; }

  // ---- Length and capacity ----
  virtual uint32_t get_KOF_length() const;
  virtual void set_KOF_length(uint32_t length);
  virtual uint8_t KOF_is_empty() const;
  virtual uint8_t KOF_is_not_empty() const;
  virtual uint32_t get_KOF_capacity() const;
  virtual void set_KOF_capacity(uint32_t capacity);
  virtual uint32_t get_KOF_copy_capacity() const;
  virtual void KOF_trim_capacity();
  virtual void KOF_resize_to_length(uint32_t length);
  virtual void KOF_increase_length_by(uint32_t count);
  virtual void KOF_ensure_capacity(uint32_t count);
  virtual void KOF_ensure_capacity_for_more(uint32_t count);
  virtual void KOF_truncate_to_length(uint32_t length);
  virtual void KOF_remove_last_elements(uint32_t count);
  virtual void KOF_remove_last_element();
  virtual void KOF_remove_all_elements();

  // ---- Copies ----
  // A new collection of the receiver's class holding a copy; the caller owns it.
  virtual KOF_Collection *KOF_copy();
  ZQ_Root *KOF_copy_object() override { return KOF_copy(); }
  // Makes the receiver an owned copy of another collection of its family
  // (nothing when the other is of another family).
  virtual void KOF_copy_contents_of(KOF_Collection *other);
  // Takes the other's storage mode over (collection base only).
  virtual void KOF_copy_attributes_from(KOF_Collection *other);

  // ---- Removing and reordering ----
  virtual void KOF_remove_element_at_index(uint32_t index);
  virtual void KOF_remove_range(uint64_t range);
  virtual void KOF_swap_elements_at_and(uint32_t i, uint32_t j);
  virtual void KOF_move_element_from_to(uint32_t from, uint32_t to);
  virtual void KOF_reverse();
  virtual void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns);
  virtual void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices);
  virtual void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices);
  virtual void KOF_sort_ascending();
  virtual void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices);
  // Same length and the same elements as another collection of the family.
  virtual uint8_t KOF_equals_contents_of(KOF_Collection *other);

  // ---- Printing ----
  // Sends the stream KOF_print_delimited_list: (the strings: KOF_print_list:).
  virtual void KOF_print_to(KOF_Stream *stream);
  virtual void KOF_print_on(KOF_Stream *stream);
  virtual void KOF_print_on_string_stream(KOF_Stream *stream);
  virtual void KOF_receive_from(KOF_Stream *stream);
  virtual void KOF_receive_from_string_stream(KOF_Stream *stream);
  virtual void KOF_receive_on(KOF_Stream *stream);
  // "List contents:\n", the collection, "\n" on the shared stream.
  virtual void KOF_dump();
  // Prints element `index` on the stream through the stream's operation for
  // the element type.
  virtual void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream);

  // ---- Contents ----
  // Appends the text form ("{a, ff, 0}") to an owned string.
  virtual void KOF_write_text_contents_to(KOF_String *text);
  // Appends a 4-byte element count in native order and the raw elements.
  virtual void KOF_write_binary_contents_to(KOF_String *bytes);
  // Reads a binary contents record from the start of `bytes`; answers the
  // number of bytes consumed, 0 when refused (a link, or a count that does
  // not fit the bytes given).
  virtual uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap);
  virtual uint32_t KOF_decode_text_contents(KOF_String *text);
  // Whether KOF_decode_text_contents reads back exactly what
  // KOF_write_text_contents_to writes (archives then need nothing more).
  virtual uint8_t KOF_reads_text_contents() const { return 0; }

  // ---- Keyed coding (the collections have no key table of their own) ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  virtual void KOF_reserved_collection_operation(ZQ_Root *object);
};

// Set-up entry of the module; there is nothing to build.
extern "C" void KOF_collection_class_setup(int32_t mode);

// The inline half of a collection's fast single append: stores `value` and
// answers true when the collection has room in storage of its own; false
// sends the caller to its out-of-line append, which grows or refuses a link
// (and keeps an element that is an object reference, which is never stored
// here). In a caller's loop every field is read again on each append (the
// out-of-line call may change any of them), so what counts is the work of
// one append: the mode is tested first, then the room; the new length is
// stored before the element, so that the old length indexes the store
// directly (one instruction less than the element first, and a loop of
// appends runs about a sixth faster).
template <class Collection, class Owner, class Element, class Value>
[[gnu::always_inline]] inline bool KOF_append_in_place(Collection *collection, Element *Owner::*storage,
                                                       Value value) {
  if constexpr (std::is_convertible_v<Element, const ZQ_Root *>) {
    return false;
  } else {
    if (!collection || collection->storage_mode > KOF_STORAGE_LAST_OWNED_MODE) return false;
    uint32_t n = collection->length;
    if (n >= collection->capacity) return false;
    Element *elements = collection->*storage;
    collection->length = n + 1;
    elements[n] = value;
    return true;
  }
}

// A run of single appends to one array with the end of its elements and of
// its room held in the appender, for the loops that append one element at
// a time: an element stored into the elements could otherwise be the
// array's own length or capacity to the compiler (a byte may alias
// anything, an int the unsigned length), so each single append reads the
// header again and waits for the length it stored the turn before. The
// appender's own address is never handed out (its growth takes and answers
// the cursor as values), so the compiler keeps the cursor and the end in
// registers for the whole run. The length is written back before each
// growth and by finish() (or at scope end); while the appender is open
// nothing else may change the array. An array whose storage is not its own
// (a link) goes each time to the family's growing append, which refuses it
// as the single append does.
template <class Array, class Element, auto Storage, void (*Grow)(Array *, Element)>
class KOF_Run_Appender {
 public:
  explicit KOF_Run_Appender(Array *array) : array_(array) { set_room(room_of(array)); }
  KOF_Run_Appender(const KOF_Run_Appender &) = delete;
  KOF_Run_Appender &operator=(const KOF_Run_Appender &) = delete;
  ~KOF_Run_Appender() { finish(); }

  void append(Element value) {
    Element *next = next_;
    if (__builtin_expect(next == end_, 0)) {
      set_room(append_growing(array_, owned_, next, value));
      return;
    }
    *next = value;
    next_ = next + 1;
  }
  // Writes the length back; appends may go on afterwards.
  void finish() {
    if (owned_) array_->length = uint32_t(next_ - array_->*Storage);
  }

 private:
  struct Room {
    Element *next;
    Element *end;
    bool owned;
  };
  static Room room_of(Array *array) {
    if (array && array->storage_mode <= KOF_STORAGE_LAST_OWNED_MODE && array->*Storage)
      return {array->*Storage + array->length, array->*Storage + array->capacity, true};
    return {nullptr, nullptr, false};
  }
  void set_room(Room room) {
    next_ = room.next;
    end_ = room.end;
    owned_ = room.owned;
  }
  [[gnu::noinline]] static Room append_growing(Array *array, bool owned, Element *next, Element value) {
    if (owned) array->length = uint32_t(next - array->*Storage);
    Grow(array, value);
    return room_of(array);
  }

  Array *array_;
  Element *next_ = nullptr;
  Element *end_ = nullptr;
  bool owned_ = false;
};

// The inline half of a run append: copies a run of up to 16 bytes from
// `source` to the end and answers true when it fits the room left in
// storage of the collection's own; false (also for no elements and for
// longer runs, which gain nothing from being inline) sends the caller to its
// out-of-line append. The storage does not move, so a source inside it
// stays where it is: the run is copied as two words that may overlap (or,
// below 4 bytes, its first, middle and last byte), all read before any is
// stored.
template <class Collection, class Owner, class Element>
[[gnu::always_inline]] inline bool KOF_append_run_in_place(Collection *collection, Element *Owner::*storage,
                                                           const Element *source, uint32_t count) {
  if constexpr (std::is_convertible_v<Element, const ZQ_Root *>) {
    return false;
  } else {
    size_t bytes = size_t(count) * sizeof(Element);
    uint32_t n = collection->length;
    if (bytes - 1 >= 16 || !source || uint64_t(n) + count > collection->capacity ||
        collection->storage_mode > KOF_STORAGE_LAST_OWNED_MODE)
      return false;
    char *to = reinterpret_cast<char *>((collection->*storage) + n);
    const char *from = reinterpret_cast<const char *>(source);
    if (bytes >= 8) {
      uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + bytes - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + bytes - 8, &tail, 8);
    } else if (bytes >= 4) {
      uint32_t head, tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + bytes - 4, 4);
      std::memcpy(to, &head, 4);
      std::memcpy(to + bytes - 4, &tail, 4);
    } else {
      char first = from[0], middle = from[bytes / 2], last = from[bytes - 1];
      to[0] = first;
      to[bytes / 2] = middle;
      to[bytes - 1] = last;
    }
    collection->length = n + count;
    return true;
  }
}

/*
 * Maps 32-bit identifiers to objects for two manager classes, one naming its keys by wide strings
 * and one by byte strings. Both forward to the same templates, which take the string and table
 * classes from a small traits struct. The entries live in three parallel arrays searched from the
 * front, where index i of each belongs to one entry and a flag of 0 means that the manager owns
 * the object. Names become identifiers through a name table, and archives can hold the names in
 * place of the identifiers so that a reader with another table can map them again. Arrays of
 * unequal length are read only up to the shortest.
 */
#include "toolkit/coding/kot_key_name_manager.h"
#include "foundation/core/zq_ref.h"

#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

namespace {

// The key list is built once, even when several threads ask for it first at the same time.
std::once_flag key_table_once;
KOF_String_List *key_table = nullptr;

// These values index the records in keys(), so both must keep the same order: k_objects is 2 and
// the third record is "objects".
enum { k_identifiers, k_identifier_names, k_objects, k_ownership_flags };

KOF_String_List *keys() {
  std::call_once(key_table_once, [] {
    const KOF_C_String records[4] = {
        {"identifiers", 11}, {"identifier_names", 16}, {"objects", 7}, {"ownership_flags", 15}};
    key_table = KOF_string_list_from_records(records, 4);
  });
  return key_table;
}

KOF_String *key(int i) { return keys()->elements[i]; }

// What differs between the two managers.
struct Wide_Names {
  using Manager = KOT_Key_Name_Manager;
  using Name = KOF_Widestring;
  using Table = KOF_Name_Table;
  using List = KOF_Widestring_List;
  // The class records let the shared templates check the class of decoded fields and tables at run
  // time.
  static ZQ_Class *name_class() { return KOF_Widestring::KOF_class_record(); }
  static ZQ_Class *table_class() { return KOF_Name_Table::KOF_class_record(); }
  static ZQ_Class *list_class() { return KOF_Widestring_List::KOF_class_record(); }
  static Name *intern(Table *t, Name *n) { return t->KOF_intern_name(n); }
  // An identifier is a position in the table's list: with 3 names, 2 gives the last one and 3
  // gives nil. A missing table gives nil too.
  static Name *name_at(Table *t, uint32_t id) {
    KOF_Widestring_List *names = t ? t->get_KOF_list() : nullptr;
    return names && id < names->length ? names->elements[id] : nullptr;
  }
  static void append(List *l, Name *n) { l->KOF_widestring_list_append_element(n); }
  static void names_to_identifiers(Table *t, List *l, KOF_Unsigned_Array *ids) {
    t->KOF_intern_names_indices_into(l, ids);
  }
};

// The byte-string counterpart, with the same member names as Wide_Names. The templates rely on
// those names, so an addition to one struct has to be made in the other.
struct Byte_Names {
  using Manager = KOT_Key_Name_Manager_Variant;
  using Name = KOF_String;
  using Table = KOF_String_Index;
  using List = KOF_String_List;
  static ZQ_Class *name_class() { return KOF_String::KOF_class_record(); }
  static ZQ_Class *table_class() { return KOF_String_Index::KOF_class_record(); }
  static ZQ_Class *list_class() { return KOF_String_List::KOF_class_record(); }
  static Name *intern(Table *t, Name *n) { return t->KOF_intern_string(n); }
  static Name *name_at(Table *t, uint32_t id) {
    KOF_String_List *names = t ? t->get_KOF_string_list() : nullptr;
    return names && id < names->length ? names->elements[id] : nullptr;
  }
  static void append(List *l, Name *n) { l->KOF_string_list_append_element(n); }
  static void names_to_identifiers(Table *t, List *l, KOF_Unsigned_Array *ids) {
    t->KOF_intern_strings_indices_into(l, ids);
  }
};

// The shortest array decides. Lengths of 3, 3 and 2 make two entries, and every index below the
// result is valid in all three arrays.
template <class M>
uint32_t entry_count(const M *m) {
  return std::min({m->identifiers->length, m->objects->length, m->ownership_flags->length});
}

// The cost grows with the number of entries. Should an identifier occur twice, as a decoded
// archive may bring about, the first entry is the one found.
template <class M>
uint32_t index_of(const M *m, uint32_t identifier) {
  uint32_t n = entry_count(m);
  for (uint32_t i = 0; i < n; ++i)
    if (m->identifiers->elements[i] == identifier) return i;
  return KOF_NOT_FOUND;
}

template <class M>
void init(M *m) {
  keys();
  m->identifiers = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  m->objects = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  // Ownership is kept for each entry in the flags and released by drop_entry_object, so the array
  // itself must not manage its elements.
  m->objects->set_KOF_ownership_mode(0);
  m->ownership_flags = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
}

// Releases the object only when the flag is 0. The slot still holds the pointer afterwards, so
// callers must overwrite or remove it at once.
template <class M>
void drop_entry_object(M *m, uint32_t i) {
  if (m->ownership_flags->elements[i] == 0 && m->objects->elements[i])
    m->objects->elements[i]->KOF_release();
}

// With flag 0 the caller's reference passes to the manager; with flag 1 the object is only
// borrowed. An identifier already present has its object and flag replaced in place, so set_object
// never adds a second entry for it.
template <class M>
void set_object(M *m, ZQ_Root *object, uint32_t identifier, uint32_t flag) {
  uint32_t i = index_of(m, identifier);
  if (i != KOF_NOT_FOUND) {
    drop_entry_object(m, i);
    m->objects->elements[i] = object;
    m->ownership_flags->elements[i] = flag;
    return;
  }
  uint32_t n = entry_count(m);
  // Cutting all three to the same length first makes the appends land on one index. Lengths of 3,
  // 2 and 2 would otherwise put the identifier at index 3 and its object at index 2.
  m->identifiers->KOF_truncate_to_length(n);
  m->objects->KOF_truncate_to_length(n);
  m->ownership_flags->KOF_truncate_to_length(n);
  KOF_unsigned_array_append(m->identifiers, identifier);
  KOF_object_array_append(m->objects, object);
  KOF_unsigned_array_append(m->ownership_flags, flag);
  // If one append did not take, the others are undone so the arrays stay in step. An owned object
  // is released as well, since its reference was handed over and no entry holds it now.
  if (entry_count(m) != n + 1) {  // an array could not grow (reported by it)
    m->identifiers->KOF_truncate_to_length(n);
    m->objects->KOF_truncate_to_length(n);
    m->ownership_flags->KOF_truncate_to_length(n);
    if (flag == 0 && object) object->KOF_release();
  }
}

template <class M>
void remove_entry(M *m, uint32_t i) {
  // Must come before the removals, which take away the pointer and flag it reads. Entries behind i
  // then move down by one, so indices found earlier are no longer valid.
  drop_entry_object(m, i);
  m->identifiers->KOF_remove_element_at_index(i);
  m->objects->KOF_remove_element_at_index(i);
  m->ownership_flags->KOF_remove_element_at_index(i);
}

template <class M>
void remove_all(M *m) {
  uint32_t n = entry_count(m);
  for (uint32_t i = 0; i < n; ++i) drop_entry_object(m, i);
  m->identifiers->KOF_remove_all_elements();
  m->objects->KOF_remove_all_elements();
  m->ownership_flags->KOF_remove_all_elements();
}

template <class M>
void destroy(M *m) {
  // The arrays can still be nil if the initialiser never ran. name_table is not released here, as
  // the manager holds no reference to it.
  if (m->identifiers && m->objects && m->ownership_flags) remove_all(m);
  ZQ_RELEASE(m->identifiers);
  ZQ_RELEASE(m->objects);
  ZQ_RELEASE(m->ownership_flags);
}

// The answer is not retained, whether the entry is owned or borrowed. Nil means either that there
// is no such entry or that nil was stored in it.
template <class M>
ZQ_Root *object_for(const M *m, uint32_t identifier) {
  uint32_t i = index_of(m, identifier);
  return i == KOF_NOT_FOUND ? nullptr : m->objects->elements[i];
}

// Compares the class itself, so an object of a subclass gives nil as well.
template <class T>
T *exactly(ZQ_Root *object) {
  return object && object->get_KOF_class() == T::KOF_class_record() ? static_cast<T *>(object) : nullptr;
}

// Stores an object the manager is to own under the identifier of a name. The caller gives up its
// reference in every case, so the paths that store nothing release the object.
template <class N>
void set_for_name(typename N::Manager *m, ZQ_Root *object, typename N::Name *name) {
  if (!name) {
    if (object) object->KOF_release();  // the reference handed over is not kept
    return;
  }
  // A name that already has an index is used without asking name_table, so it has to come from the
  // table that this manager's identifiers belong to.
  uint32_t identifier = name->table_index;
  if (identifier == KOF_NOT_FOUND) {
    typename N::Name *interned = m->name_table ? N::intern(m->name_table, name) : nullptr;
    if (!interned) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOT_set_object:for_name:"), m, KOF_note("No name table to intern the name, object not stored."));
      if (object) object->KOF_release();
      return;
    }
    // The index is read from the string the table answered, which need not be the object that was
    // passed in.
    identifier = interned->table_index;
  }
  set_object(m, object, identifier, 0);
}

// Swaps a string value for the table's shared string of the same text. Values that are not exactly
// of the name class, or are interned already, stay as they are.
template <class N>
void intern_value(typename N::Manager *m, uint32_t identifier, typename N::Table *table) {
  uint32_t i = index_of(m, identifier);
  if (i == KOF_NOT_FOUND || !table) return;
  auto *name = exactly<typename N::Name>(m->objects->elements[i]);
  if (!name || name->storage_mode == KOF_STORAGE_INTERNED) return;
  // An empty wide string loses its whole entry; the byte-string manager goes on and interns it
  // like any other value.
  if (std::is_same<N, Wide_Names>::value && name->length == 0) return remove_entry(m, i);
  typename N::Name *stored = N::intern(table, name);
  // If the table answers the very same object, the entry and its flag are left unchanged.
  if (!stored || stored == name) return;
  // The old string is dropped only after interning, which still had to read it. The flag then
  // becomes 1, because the new string belongs to the table and must not be released with the
  // entry.
  drop_entry_object(m, i);
  m->objects->elements[i] = stored;
  m->ownership_flags->elements[i] = 1;
}

// The nested object under `k` if it is of the class `cls` (an object of
// another class is dropped with a report).
ZQ_Root *decode_typed(KOF_Keyed_Coder *coder, ZQ_Root *field, ZQ_Class *cls, int k) {
  uint32_t status;
  ZQ_Root *result = coder->KOF_decode_object_for_key_status(field, key(k), &status);
  // Subclasses are accepted here, unlike in exactly. A result that passes carries its reference on
  // to the caller; one that fails is released below.
  if (!result || result->KOF_is_kind_of_class(cls)) return result;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOF_decode_values_from_coder:"), result,
      KOF_note("Archived key-name manager field is not of the expected class, field dropped."));
  result->KOF_release();
  return nullptr;
}

// Only dictionary coders carry a name table; for other coders the answer is nil, and encode then
// goes by the manager's own table.
ZQ_Root *coder_name_table(KOF_Keyed_Coder *coder) {
  if (!coder || !coder->KOF_is_kind_of_class(KOT_Dictionary_Coder::KOF_class_record())) return nullptr;
  return static_cast<KOT_Dictionary_Coder *>(coder)->name_table;
}

template <class N>
void encode(typename N::Manager *m, KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  uint32_t n = entry_count(m);
  // Bare identifiers are also enough when the coder brings a name table. Otherwise names are
  // written, since the numbers mean nothing without the table that gave them.
  if (coder_name_table(coder) || !m->name_table) {
    // Without any table to name them, the identifiers are written as they are.
    coder->KOF_encode_object_for_key(m->identifiers, key(k_identifiers));
  } else {
    ZQ_Ref<typename N::List> names((new typename N::List)->KOF_init_with_capacity(n));
    ZQ_Ref<typename N::Name> empty((new typename N::Name)->KOF_init());
    for (uint32_t i = 0; i < n; ++i) {
      typename N::Name *name = N::name_at(m->name_table, m->identifiers->elements[i]);
      // If identifiers 4, 9 and 2 are written and 9 has no name, the list is name, empty, name.
      // Leaving 9 out would pair the third object with the wrong key on reading.
      N::append(names.get(), name ? name : empty.get());  // positions are kept
    }
    coder->KOF_encode_object_for_key(names.get(), key(k_identifier_names));
  }
  coder->KOF_encode_object_for_key(m->ownership_flags, key(k_ownership_flags));
  coder->KOF_encode_object_for_key(m->objects, key(k_objects));
}

template <class N>
void decode(typename N::Manager *m, KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(m);
  // The objects and flags before: objects that survive keep their old
  // ownership; objects the manager owned that leave are dropped.
  std::vector<ZQ_Root *> old_objects(m->objects->elements, m->objects->elements + entry_count(m));
  // Taken as copies because the fields below are decoded with the manager's own arrays passed in,
  // after which the former contents may be gone.
  std::vector<uint32_t> old_flags(m->ownership_flags->elements,
                                  m->ownership_flags->elements + entry_count(m));

  // Names are looked for first; the numeric identifiers are read only when the archive holds no
  // usable name list.
  ZQ_Root *names = decode_typed(coder, nullptr, N::list_class(), k_identifier_names);
  if (names) {
    if (m->name_table) {
      // Cleared first so that the new identifiers start at index 0, in step with the decoded
      // objects.
      m->identifiers->KOF_remove_all_elements();
      N::names_to_identifiers(m->name_table, static_cast<typename N::List *>(names), m->identifiers);
    } else {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOF_decode_values_from_coder:"), m,
          KOF_note("Hey silly! I can't manage the dictionary keys because you didn't set the name manager!"));
    }
    names->KOF_release();
  } else {
    ZQ_Root *ids = decode_typed(coder, m->identifiers, KOF_Unsigned_Array::KOF_class_record(), k_identifiers);
    // Without a usable field an empty array takes its place. The entry count is then 0, and the
    // loops below release the decoded objects along with the old owned ones.
    m->identifiers = ids ? static_cast<KOF_Unsigned_Array *>(ids)
                         : (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  }
  ZQ_Root *flags = decode_typed(coder, m->ownership_flags, KOF_Unsigned_Array::KOF_class_record(),
                                k_ownership_flags);
  m->ownership_flags = flags ? static_cast<KOF_Unsigned_Array *>(flags)
                             : (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  ZQ_Root *objects = decode_typed(coder, m->objects, KOF_Object_Array::KOF_class_record(), k_objects);
  if (!objects) objects = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  m->objects = static_cast<KOF_Object_Array *>(objects);
  m->objects->set_KOF_ownership_mode(0);

  // Arrays of different lengths: the entries are cut to the shortest.
  // Objects that were there keep the ownership they had; objects the
  // decoding made carry the coder's reference, which the manager now holds,
  // so they are owned. Owned objects that leave the manager are dropped.
  KOF_Object_Array *a = m->objects;
  // Identifiers of length 3, objects of length 4 and flags of length 3 give n = 3, which leaves
  // the fourth object to the tail loop.
  uint32_t n = entry_count(m);
  // Answers the former flag of an object that was already here, or -1 for a new or nil one. The
  // wider signed type keeps -1 apart from every 32-bit flag.
  auto old_flag = [&](ZQ_Root *o) -> int64_t {
    auto at = std::find(old_objects.begin(), old_objects.end(), o);
    return o && at != old_objects.end() ? int64_t(old_flags[size_t(at - old_objects.begin())]) : int64_t(-1);
  };
  // The flags read from the archive count only by their number, as each value is replaced here. An
  // object archived as borrowed and decoded as a new one thus ends up owned.
  for (uint32_t i = 0; i < n; ++i) {
    int64_t flag = old_flag(a->elements[i]);
    m->ownership_flags->elements[i] = flag < 0 ? 0 : uint32_t(flag);
  }
  // New objects past the cut have no entry to hold their reference, so they are released. Old ones
  // are skipped and left to the next loop, which would otherwise release them a second time.
  for (uint32_t i = n; i < a->length; ++i)
    if (a->elements[i] && old_flag(a->elements[i]) < 0) a->elements[i]->KOF_release();
  // Suppose A was owned and B borrowed, and the decoded entries are just C. A is released here, B
  // is left to its owner, and C was marked as owned above.
  for (size_t j = 0; j < old_objects.size(); ++j) {
    ZQ_Root *o = old_objects[j];
    if (o && old_flags[j] == 0 && std::find(a->elements, a->elements + n, o) == a->elements + n)
      o->KOF_release();
  }
  // Cut only now, because the tail loop needs the full length of the object array.
  m->identifiers->KOF_truncate_to_length(n);
  a->KOF_truncate_to_length(n);
  m->ownership_flags->KOF_truncate_to_length(n);
}

template <class N>
ZQ_Root *decode_with(typename N::Manager *m, KOF_Keyed_Coder *coder) {
  // The coder's table is adopted before decoding, since archived names cannot become identifiers
  // without one. A table already set is kept, and one of the wrong class is ignored.
  ZQ_Root *table = coder_name_table(coder);
  if (!m->name_table && table && table->KOF_is_kind_of_class(N::table_class()))
    m->name_table = static_cast<typename N::Table *>(table);
  m->KOF_decode_values_from_coder(coder);
  return m;
}

}  // namespace

// Mode 1 builds the key list ahead of use; other modes do nothing, and keys() then builds it on
// first call.
extern "C" void KOT_key_name_manager_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Key_Name_Manager, ZQ_Root, {}, {})

KOT_Key_Name_Manager *KOT_Key_Name_Manager::KOF_init() {
  ZQ_Root::KOF_init();
  init(this);
  return this;
}
KOT_Key_Name_Manager::~KOT_Key_Name_Manager() { destroy(this); }
void KOT_Key_Name_Manager::KOT_set_object_for_identifier(ZQ_Root *o, uint32_t id) { set_object(this, o, id, 0); }
// The manager never releases this object, so whoever owns it must keep it alive as long as the
// entry exists.
void KOT_Key_Name_Manager::KOT_set_borrowed_object_for_identifier(ZQ_Root *o, uint32_t id) {
  set_object(this, o, id, 1);
}
void KOT_Key_Name_Manager::KOT_set_object_for_name(ZQ_Root *o, KOF_Widestring *name) {
  set_for_name<Wide_Names>(this, o, name);
}
// An identifier that is not present is ignored.
void KOT_Key_Name_Manager::KOT_remove_object_for_identifier(uint32_t id) {
  uint32_t i = index_of(this, id);
  if (i != KOF_NOT_FOUND) remove_entry(this, i);
}
void KOT_Key_Name_Manager::KOT_remove_all_objects() { remove_all(this); }
ZQ_Root *KOT_Key_Name_Manager::KOT_object_for_identifier(uint32_t id) const { return object_for(this, id); }
KOF_String *KOT_Key_Name_Manager::KOT_string_for_identifier(uint32_t id) const {
  return exactly<KOF_String>(object_for(this, id));
}
KOF_Widestring *KOT_Key_Name_Manager::KOT_widestring_for_identifier(uint32_t id) const {
  return exactly<KOF_Widestring>(object_for(this, id));
}
// Goes by the table index alone. A name that was never interned gives nil, even if one with the
// same text has an entry.
ZQ_Root *KOT_Key_Name_Manager::KOT_object_for_name(KOF_Widestring *name) const {
  return name && name->table_index != KOF_NOT_FOUND ? object_for(this, name->table_index) : nullptr;
}
// Here the name is the stored value and `key` the identifier, the reverse of
// KOT_set_object_for_name. The name is borrowed, and name_table plays no part.
void KOT_Key_Name_Manager::KOT_set_name_for_key(KOF_Widestring *name, uint32_t key) {
  KOT_set_borrowed_object_for_identifier(name, key);
}

void KOT_Key_Name_Manager::KOT_intern_value_for_identifier_in_table(uint32_t id, KOF_Name_Table *table) {
  intern_value<Wide_Names>(this, id, table);
}
KOF_String_List *KOT_Key_Name_Manager::get_KOF_key_table() { return keys(); }
void KOT_Key_Name_Manager::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { encode<Wide_Names>(this, coder); }
void KOT_Key_Name_Manager::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  decode<Wide_Names>(this, coder);
}
ZQ_Root *KOT_Key_Name_Manager::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  return decode_with<Wide_Names>(this, coder);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Key_Name_Manager_Variant, ZQ_Root, {}, {})

KOT_Key_Name_Manager_Variant *KOT_Key_Name_Manager_Variant::KOF_init() {
  ZQ_Root::KOF_init();
  init(this);
  return this;
}
// Drops the owned objects before the arrays that list them.
KOT_Key_Name_Manager_Variant::~KOT_Key_Name_Manager_Variant() { destroy(this); }
void KOT_Key_Name_Manager_Variant::KOT_set_object_for_identifier(ZQ_Root *o, uint32_t id) {
  set_object(this, o, id, 0);
}
void KOT_Key_Name_Manager_Variant::KOT_set_borrowed_object_for_identifier(ZQ_Root *o, uint32_t id) {
  set_object(this, o, id, 1);
}
// Takes over the reference to the object, also when the name is nil or cannot be interned.
void KOT_Key_Name_Manager_Variant::KOT_set_object_for_name(ZQ_Root *o, KOF_String *name) {
  set_for_name<Byte_Names>(this, o, name);
}
void KOT_Key_Name_Manager_Variant::KOT_remove_object_for_identifier(uint32_t id) {
  uint32_t i = index_of(this, id);
  if (i != KOF_NOT_FOUND) remove_entry(this, i);
}
void KOT_Key_Name_Manager_Variant::KOT_remove_all_objects() { remove_all(this); }
ZQ_Root *KOT_Key_Name_Manager_Variant::KOT_object_for_identifier(uint32_t id) const {
  return object_for(this, id);
}
// Gives nil for a value of another class, so the caller needs no check before using the string.
KOF_String *KOT_Key_Name_Manager_Variant::KOT_string_for_identifier(uint32_t id) const {
  return exactly<KOF_String>(object_for(this, id));
}
ZQ_Root *KOT_Key_Name_Manager_Variant::KOT_object_for_name(KOF_String *name) const {
  return name && name->table_index != KOF_NOT_FOUND ? object_for(this, name->table_index) : nullptr;
}
// Finds an entry by the characters of a name, so the text itself need not be interned. The table
// is only searched and gains no new string; the index of the stored string that matches is then
// looked up as the identifier.
ZQ_Root *KOT_Key_Name_Manager_Variant::KOT_object_for_name_text(KOF_String *text) const {
  KOF_String_List *stored = name_table && text ? name_table->get_KOF_string_list() : nullptr;
  if (!stored) return nullptr;
  uint32_t i = KOF_string_list_find(stored, text);
  return i == KOF_NOT_FOUND ? nullptr : object_for(this, stored->elements[i]->table_index);
}
void KOT_Key_Name_Manager_Variant::KOT_intern_value_for_identifier_in_table(uint32_t id,
                                                                            KOF_String_Index *table) {
  intern_value<Byte_Names>(this, id, table);
}
KOF_String_List *KOT_Key_Name_Manager_Variant::get_KOF_key_table() { return keys(); }
void KOT_Key_Name_Manager_Variant::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  encode<Byte_Names>(this, coder);
}
// Refills this manager in place. Archived names need name_table to be set already, which
// KOF_decode_with_coder sees to when the coder has a fitting table.
void KOT_Key_Name_Manager_Variant::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  decode<Byte_Names>(this, coder);
}
// Answers this same manager, not a new one.
ZQ_Root *KOT_Key_Name_Manager_Variant::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  return decode_with<Byte_Names>(this, coder);
}

#include "toolkit/coding/kot_dictionary_coder.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/kot_value_text.h"
#include "toolkit/coding/internal/kot_read_source.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// ---- Class-wide data ----

// Indices of the reserved keys, and their texts, from one list.
enum Reserved_Key {
#define KOT_RESERVED_KEY(name) k_##name,
#include "toolkit/coding/internal/kot_reserved_keys.def"
#undef KOT_RESERVED_KEY
  k_reserved_key_count
};

const char *const k_reserved_key_names[k_reserved_key_count] = {
#define KOT_RESERVED_KEY(name) #name,
#include "toolkit/coding/internal/kot_reserved_keys.def"
#undef KOT_RESERVED_KEY
};

struct Class_Data {
  KOF_String *reserved[k_reserved_key_count];
  // [array_note, array_element, array_new_elements]
  KOF_String_List *object_array_keys;
  KOF_String *generic_warning;
  // The debug switches of the standard user defaults.
  std::atomic<bool> print_key_values{false};
  std::atomic<bool> print_key_values_on_encoding{false};
};

std::once_flag class_once;
// Published once the set-up is complete: the hot paths read it without
// entering the once flag (whose every entry touches thread-local state).
std::atomic<Class_Data *> class_data{nullptr};

KOF_String *constant_string(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}

void class_setup() {
  if (class_data.load(std::memory_order_acquire)) return;
  std::call_once(class_once, [] {
    Class_Data *data = new Class_Data();
    for (int i = 0; i < k_reserved_key_count; ++i)
      data->reserved[i] = constant_string(k_reserved_key_names[i]);
    KOF_C_String array_keys[3];
    for (int i = 0; i < 3; ++i) {
      const char *name = k_reserved_key_names[k_array_note + i];
      array_keys[i] = KOF_C_String{name, static_cast<uint32_t>(std::strlen(name))};
    }
    data->object_array_keys = KOF_string_list_from_records(array_keys, 3);
    data->generic_warning = constant_string(
        "Warning: The encoding method was not overloaded. As a result a generic encoding has "
        "been made. All instance specific information has been lost.");
    if (KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences()) {
      preferences->KOF_synchronize();
      KOF_String *key = constant_string("KOT_print_key_values");
      data->print_key_values = preferences->KOF_bool_for_key(key) != 0;
      key->KOF_release();
      key = constant_string("KOT_print_key_values_on_encoding");
      data->print_key_values_on_encoding = preferences->KOF_bool_for_key(key) != 0;
      key->KOF_release();
    }
    KOT_build_decodable_class_tables();
    class_data.store(data, std::memory_order_release);
  });
}

Class_Data &data() {
  Class_Data *d = class_data.load(std::memory_order_acquire);
  if (__builtin_expect(d != nullptr, 1)) return *d;
  class_setup();
  return *class_data.load(std::memory_order_acquire);
}

// ---- Strings ----

std::string_view view(const KOF_String *s) {
  return s ? std::string_view(s->characters, s->length) : std::string_view();
}

// Whether `n` bytes agree: keys are short, so inline rather than a call,
// eight bytes at a time and the tail by one overlapping load (no load
// reads outside the `n` bytes).
inline uint64_t load_8(const char *p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline uint32_t load_4(const char *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

[[gnu::always_inline]] inline bool same_characters(const char *a, const char *b, uint32_t n) {
  if (n >= 8) {
    for (; n > 8; n -= 8, a += 8, b += 8)
      if (load_8(a) != load_8(b)) return false;
    return load_8(a + n - 8) == load_8(b + n - 8);
  }
  if (n >= 4) return load_4(a) == load_4(b) && load_4(a + n - 4) == load_4(b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// Whether a key holds the `n` characters at `c`: keys mostly differ in
// length, which is tried first.
[[gnu::always_inline]] inline bool key_matches(const KOF_String *k, const char *c, uint32_t n) {
  return k && k->length == n && (n == 0 || k->characters == c || same_characters(k->characters, c, n));
}

// Keys mostly differ in length or at their end: those are tried first.
[[gnu::always_inline]] inline bool equal_bytes(const KOF_String *a, const KOF_String *b) {
  if (a == b) return a != nullptr;
  if (!a || !b || a->length != b->length) return false;
  uint32_t n = a->length;
  if (n == 0 || a->characters == b->characters) return true;
  return a->characters[n - 1] == b->characters[n - 1] &&
         same_characters(a->characters, b->characters, n - 1);
}

void append(KOF_String *s, const char *characters, size_t length) {
  if (length) s->KOF_append_characters_length(characters, static_cast<uint32_t>(length));
}

void append(KOF_String *s, const char *text) { append(s, text, std::strlen(text)); }

void append(KOF_String *s, std::string_view text) { append(s, text.data(), text.size()); }

void copy_into(KOF_String *s, const char *characters, size_t length) {
  s->set_KOF_length(0);
  append(s, characters, length);
}

// copy_into for the read paths: a target that owns room enough (a string
// just made for the value, a warm scratch string) takes the bytes in place.
void copy_read_bytes(KOF_String *s, const char *characters, uint32_t length) {
  if (s->storage_mode == KOF_STORAGE_OWNED && s->capacity >= length && (length == 0 || s->characters)) {
    if (length) std::memcpy(s->characters, characters, length);
    s->length = length;
    return;
  }
  copy_into(s, characters, length);
}

KOF_String *new_string(uint32_t capacity) {
  return (new KOF_String)->KOF_init_with_capacity(capacity);
}

// Copies n bytes that do not overlap: the short runs of a text pair
// (indentation, keys, numbers) by a few moves in place, longer ones by
// the library.
[[gnu::always_inline]] inline void put_bytes(char *to, const char *from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Whether any of `n` bytes at `p` lie in the storage of `s`.
bool lies_in(const KOF_String *s, const char *p, size_t n) {
  if (!s || !n || !s->characters || !p) return false;
  uintptr_t a = reinterpret_cast<uintptr_t>(p), begin = reinterpret_cast<uintptr_t>(s->characters);
  return a < begin + s->capacity && a + n > begin;
}

// The debug lines of a coder's pairs: index, key and value of each.
void append_pair_lines(std::string &out, const KOT_Dictionary_Coder *coder) {
  for (uint32_t i = 0; i < coder->get_KOT_key_count(); ++i) {
    out += std::to_string(i) + " Key: ";
    out += view(coder->KOT_key_at(i));
    out += "\n    Value: ";
    out += view(coder->KOT_value_at(i));
    out += '\n';
  }
}

// Pairs that link into the bytes read are left as they lie.
void null_terminate_pairs(KOT_Dictionary_Coder *coder) {
  for (uint32_t i = 0; i < coder->get_KOT_key_count(); ++i) {
    for (KOF_String *s : {coder->KOT_key_at(i), coder->KOT_value_at(i)})
      if (!s->KOF_is_link()) s->KOF_null_terminate();
  }
}

// A string of a read's linked list made a link to `length` bytes (its own
// storage, if it had any, freed).
void link_string(KOF_String *s, const char *characters, uint32_t length) {
  if (s->storage_mode == KOF_STORAGE_OWNED) std::free(s->characters);
  s->characters = const_cast<char *>(characters);
  s->length = length;
  s->capacity = length;
  s->storage_mode = KOF_STORAGE_LINK;
}

// Empties a list of linked pairs: links become empty owned strings again
// (they own nothing), owned ones are emptied as usual.
void unlink_strings(KOF_String_List *list) {
  if (!list) return;
  if (list->storage_mode != KOF_STORAGE_OWNED) return list->KOF_remove_all_elements();
  for (uint32_t i = 0; i < list->length; ++i) {
    KOF_String *s = list->elements[i];
    if (s->storage_mode == KOF_STORAGE_LINK) {
      s->characters = nullptr;
      s->capacity = 0;
      s->storage_mode = KOF_STORAGE_OWNED;
    } else if (s->storage_mode > KOF_STORAGE_LAST_OWNED_MODE) {
      s->KOF_remove_all_elements();
      continue;
    }
    s->length = 0;  // what emptying an owned string does: its storage stays
  }
  list->length = 0;
}

bool is_element_of(const KOF_String *s, const KOF_String_List *list) {
  if (!list) return false;
  for (uint32_t i = 0; i < list->pooled_count; ++i)
    if (list->elements[i] == s) return true;
  return false;
}

// The indices of the first keys equal to `a` and to `b` (nil: not looked
// for), in one pass (the read cursor untouched).
void first_indices_of_keys(const KOT_Dictionary_Coder *coder, KOF_String *a, KOF_String *b,
                           uint32_t *index_a, uint32_t *index_b) {
  *index_a = *index_b = KOF_NOT_FOUND;
  const KOF_String_List *keys = coder->keys;
  if (!keys || !a) return;
  // Keys mostly differ from both in length: one load and two compares a key.
  uint32_t found_a = KOF_NOT_FOUND, found_b = KOF_NOT_FOUND;
  uint32_t length_a = a->length;
  uint64_t length_b = b ? b->length : ~uint64_t(0);  // no key's length
  KOF_String *const *k = keys->elements;
  for (uint32_t i = 0, count = keys->length; i < count; ++i) {
    if (!k[i]) continue;
    uint32_t n = k[i]->length;
    if (n == length_a && found_a == KOF_NOT_FOUND && equal_bytes(k[i], a)) {
      found_a = i;
      if (!b || found_b != KOF_NOT_FOUND) break;
    } else if (n == length_b && found_b == KOF_NOT_FOUND && equal_bytes(k[i], b)) {
      found_b = i;
      if (found_a != KOF_NOT_FOUND) break;
    }
  }
  *index_a = found_a;
  *index_b = found_b;
}

}  // namespace

// A text read's bracket pairs and where its text lies (see the header).
struct KOT_Dictionary_Coder::Text_Read_State {
  // The brackets of the text this coder read as the root of a text read.
  KOT_Bracket_Table own_table;
  // The table the current read uses (own_table, or one of a coder above),
  // the text read and where that text lies in the table's text. A nested
  // read finds its place in the table from where its text lies in the
  // text above (its value is a link into that text).
  const KOT_Bracket_Table *table = nullptr;
  const char *text = nullptr;
  size_t length = 0;
  size_t base = 0;
};

// The last answers of the class look-ups: a name and the class found for
// it. The objects a level reads are mostly of a few classes, so a few
// entries are kept; a name already seen costs one compare (its length and
// last byte first) and no search of the decodable list.
struct KOT_Dictionary_Coder::Class_Cache {
  // Longer names are looked up every time.
  static constexpr uint32_t k_name_room = 63;
  struct Entry {
    ZQ_Class *cls = nullptr;
    uint32_t length = 0;
    bool valid = false;
    char name[k_name_room];
    bool holds(const char *characters, uint32_t n) const {
      return valid && length == n &&
             (n == 0 || (name[n - 1] == characters[n - 1] && same_characters(name, characters, n - 1)));
    }
  };
  struct Ring {
    static constexpr uint32_t k_entries = 4;
    Entry entries[k_entries];
    uint32_t next = 0;  // the entry the next new name replaces
    const Entry *find(const char *characters, uint32_t n) const {
      for (const Entry &e : entries)
        if (e.holds(characters, n)) return &e;
      return nullptr;
    }
    void keep(const char *characters, uint32_t n, ZQ_Class *found) {
      if (n > k_name_room) return;
      Entry &e = entries[next];
      next = (next + 1) % k_entries;
      if (n) std::memcpy(e.name, characters, n);
      e.length = n;
      e.cls = found;
      e.valid = true;
    }
  };
  // Stored names and their classes on the decodable list (nil: not listed).
  Ring listed;
  // A name after the decoded-name hook and the run-time class it resolved
  // to outside the list (only names that resolved), with the registry's
  // log line for it (written again at each use).
  Entry outside;
  std::string line;
};

KOT_Dictionary_Coder::Text_Read_State &KOT_Dictionary_Coder::text_state() {
  if (!text_state_) text_state_ = new Text_Read_State();
  return *text_state_;
}

// Links the parsed pairs into the text read; closing brackets come from
// the read's bracket table. (Named for the coder's friend declaration.)
class KOT_Coder_Text_Sink : public KOT_Text_Parse_Sink {
 public:
  explicit KOT_Coder_Text_Sink(KOT_Dictionary_Coder *coder, const char *text = nullptr)
      : coder_(coder), text_(text) {}
  void KOT_text_entry(const char *key, size_t key_length, const char *value,
                      size_t value_length) override {
    if (!text_) {  // a length query: nothing is kept
      return;
    }
    coder_->append_linked_pair(key, static_cast<uint32_t>(key_length), value,
                               static_cast<uint32_t>(value_length));
  }
  void KOT_text_print(const char *characters, size_t length) override {
    KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
        KOF_C_String{characters, static_cast<uint32_t>(length)});
  }
  size_t KOT_text_closing_bracket(const char *text, size_t length, size_t open) override {
    if (text == text_ && coder_->text_state_ && coder_->text_state_->table) {
      const KOT_Dictionary_Coder::Text_Read_State &state = *coder_->text_state_;
      size_t close = state.table->KOT_closing_after(state.base + open);
      if (close == KOT_TEXT_NONE) return close;
      if (close != KOT_TEXT_UNKNOWN && close > state.base && close - state.base <= length)
        return close - state.base;
    }
    return KOT_find_closing_bracket(text, length, open);
  }

 private:
  KOT_Dictionary_Coder *coder_;
  const char *text_;
};

namespace {

const char k_binary_header_text[] = "KOTXXXXXX External Binary Format";

// A class's own answer to a class-side archive-name operation, when its
// class table lists one.
KOF_String *class_side_name(ZQ_Class *cls, ZQ_Selector selector, KOF_Keyed_Coder *coder) {
  const ZQ_Method_Entry *entry = cls ? cls->KOF_class_method_for_selector(selector) : nullptr;
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@' ||
      entry->result_type() != '@')
    return nullptr;
  ZQ_Root *argument = coder;
  void *args[1] = {&argument};
  ZQ_Root *result = nullptr;
  entry->invoke(nullptr, args, &result);
  return result && result->KOF_is_kind_of_class(KOF_String::KOF_class_record())
             ? static_cast<KOF_String *>(result)
             : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

extern "C" {
KOF_String *KOT_archive_class_key() { return data().reserved[k_archive_class]; }
KOF_String *KOT_archive_preferred_class_key() { return data().reserved[k_archive_preferred_class]; }
KOF_String *KOT_archive_notice_key() { return data().reserved[k_archive_notice]; }
KOF_String *KOT_archive_contents_key() { return data().reserved[k_archive_contents]; }
KOF_String *KOT_archive_message_key() { return data().reserved[k_archive_message]; }
KOF_String *KOT_archive_error_string_key() { return data().reserved[k_archive_error_string]; }
KOF_String *KOT_array_note_key() { return data().reserved[k_array_note]; }
KOF_String *KOT_array_element_key() { return data().reserved[k_array_element]; }
KOF_String *KOT_array_new_elements_key() { return data().reserved[k_array_new_elements]; }
KOF_String_List *KOT_object_array_key_table() { return data().object_array_keys; }

void KOT_init_dictionary_coding(int32_t mode) {
  if (mode == 1) class_setup();
}

void KOT_set_dictionary_debug_prints(uint8_t on_reading, uint8_t on_encoding) {
  data().print_key_values = on_reading != 0;
  data().print_key_values_on_encoding = on_encoding != 0;
}
}

ZQ_DEFINE_CLASS(KOT_Dictionary_Coder, KOF_Keyed_Coder, {}, {})

KOT_Dictionary_Coder *KOT_Dictionary_Coder::KOF_init() {
  KOF_Keyed_Coder::KOF_init();
  class_setup();
  // A coder made for a nested level (its level set before this) starts
  // small: it writes into the output of the root and reads in place, so
  // its own buffers grow only as far as its objects need.
  bool nested = level > 0;
  if (!encoding) encoding = new_string(nested ? 0 : 65536);
  // The document's remote file service is handed to the file object by the
  // file operations once documents exist.
  if (!file) file = (new KOF_File)->KOF_init();
  if (!keys) keys = (new KOF_String_List)->KOF_init_with_capacity(nested ? 16 : 1024);
  if (!values) values = (new KOF_String_List)->KOF_init_with_capacity(nested ? 16 : 1024);
  return this;
}

KOT_Dictionary_Coder *KOT_Dictionary_Coder::KOT_init_with_level_document_owner_options(
    uint32_t new_level, ZQ_Root *new_document, ZQ_Root *new_owner,
    const KOT_Encoding_Options_Record &options) {
  KOF_init();
  KOT_set_options(options);
  level = new_level;
  document = new_document;
  owner = new_owner;
  owns_named_object_lists = 1;
  uint32_t names = new_level > 0 ? 16 : 256;
  if (!object_names) object_names = (new KOF_String_List)->KOF_init_with_capacity(names);
  if (!named_objects) {
    named_objects = (new KOF_Object_Array)->KOF_init_with_capacity(names);
    named_objects->set_KOF_ownership_mode(0);
  }
  return this;
}

KOT_Dictionary_Coder *
KOT_Dictionary_Coder::KOT_init_with_level_document_owner_object_names_named_objects_options(
    uint32_t new_level, ZQ_Root *new_document, ZQ_Root *new_owner, KOF_String_List *names,
    KOF_Object_Array *objects, const KOT_Encoding_Options_Record &options) {
  KOT_init_with_level_document_owner_options(new_level, new_document, new_owner, options);
  ZQ_RELEASE(object_names);
  ZQ_RELEASE(named_objects);
  object_names = names;
  named_objects = objects;
  owns_named_object_lists = 0;
  return this;
}

KOT_Dictionary_Coder::~KOT_Dictionary_Coder() {
  delete text_state_;
  text_state_ = nullptr;
  if (write_stream_) {
    ZQ_RELEASE(write_stream_->plain);
    ZQ_RELEASE(write_stream_->scratch);
    delete write_stream_;
    write_stream_ = nullptr;
  }
  if (read_source_) {
    // The linked pairs go before the bytes they link into.
    KOT_remove_all_pairs();
    ZQ_RELEASE(read_source_->other_keys);
    ZQ_RELEASE(read_source_->other_values);
    ZQ_RELEASE(read_source_->held);
    delete read_source_;
  }
  ZQ_RELEASE(nested_coder);
  ZQ_RELEASE(encoding);
  ZQ_RELEASE(keys);
  ZQ_RELEASE(values);
  ZQ_RELEASE(discarded_value);
  ZQ_RELEASE(class_name_scratch_);
  delete class_cache_;
  ZQ_RELEASE(file);
  ZQ_RELEASE(notice_record);
  if (owns_named_object_lists) {
    ZQ_RELEASE(object_names);
    ZQ_RELEASE(named_objects);
  }
}

KOT_Dictionary_Coder *KOT_Dictionary_Coder::KOT_new_coder_like_this() {
  ZQ_Root *object = get_KOF_class()->KOF_alloc();
  return static_cast<KOT_Dictionary_Coder *>(object);
}

void KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
    ZQ_Root *object, KOF_String *string, ZQ_Root *document,
    const KOT_Encoding_Options_Record &options) {
  encode_root_with_new_coder(new KOT_Dictionary_Coder, object, string, document, options);
}

void KOT_Dictionary_Coder::encode_root_with_new_coder(KOT_Dictionary_Coder *coder, ZQ_Root *object,
                                                      KOF_String *string, ZQ_Root *document,
                                                      const KOT_Encoding_Options_Record &options) {
  coder->KOT_init_with_level_document_owner_options(0, document, nullptr, options);
  coder->KOT_encode_root_object(object);
  if (string) copy_into(string, coder->encoding->characters, coder->encoding->length);
  coder->KOF_release();
}

namespace {

// Copies the option fields between the options record and a coder, either way.
template <class From, class To>
void copy_options(const From &from, To &to) {
  to.encoding_type = from.encoding_type;
  to.does_compress_encoding = from.does_compress_encoding;
  to.does_expand_encoding = from.does_expand_encoding;
  to.does_encode_any_value = from.does_encode_any_value;
  to.does_encode_class = from.does_encode_class;
  to.does_encode_expandings = from.does_encode_expandings;
  to.does_encode_new_links = from.does_encode_new_links;
  to.does_encode_key_index = from.does_encode_key_index;
  to.does_encode_file_resources = from.does_encode_file_resources;
  to.does_encode_history = from.does_encode_history;
  to.does_decode_class = from.does_decode_class;
  to.does_decode_delayed_expandings = from.does_decode_delayed_expandings;
  to.does_check_decoded_values = from.does_check_decoded_values;
  to.does_keep_silent = from.does_keep_silent;
  to.security_type = from.security_type;
}

}  // namespace

void KOT_Dictionary_Coder::KOT_set_options(const KOT_Encoding_Options_Record &o) {
  copy_options(o, *this);
}

void KOT_Dictionary_Coder::KOT_get_options(KOT_Encoding_Options_Record *o) const {
  if (o) copy_options(*this, *o);
}

// ---------------------------------------------------------------------------
// Output.

void KOT_Dictionary_Coder::print_out(const char *characters, size_t length) {
  KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
      KOF_C_String{characters, static_cast<uint32_t>(length)});
}

void KOT_Dictionary_Coder::report_fix(ZQ_Selector selector, const char *note) {
  if (does_keep_silent) return;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      selector, this, KOF_note(note));
}

// ---------------------------------------------------------------------------
// Keys and values.

uint32_t KOT_Dictionary_Coder::get_KOT_key_count() const {
  list_pending_pairs();
  return keys ? keys->length : 0;
}

KOF_String *KOT_Dictionary_Coder::KOT_key_at(uint32_t index) const {
  list_pending_pairs();
  return keys && index < keys->length ? keys->elements[index] : nullptr;
}

KOF_String *KOT_Dictionary_Coder::KOT_value_at(uint32_t index) const {
  list_pending_pairs();
  return values && index < values->length ? values->elements[index] : nullptr;
}

KOF_String *KOT_Dictionary_Coder::KOT_append_key_characters(const char *characters, uint32_t length) {
  // The pairs before are complete, and in the lists.
  if (write_stream_) {
    if (!write_stream_->views.empty()) list_pending_pairs();
    if (write_stream_->streaming && write_stream_->emitted < keys->length) {
      // A key lying in the output would move as it grows.
      std::string copy;
      if (lies_in(write_stream_->out, characters, length)) {
        copy.assign(characters, length);
        characters = copy.data();
      }
      flush_pairs();
      return list_pair(characters, length);
    }
  }
  return list_pair(characters, length);
}

KOF_String *KOT_Dictionary_Coder::list_pair(const char *characters, uint32_t length) {
  // Once warm, both lists hold spare pooled strings with room: the pair
  // takes them in place (no call into the lists, no allocation).
  if (keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED &&
      keys->length < keys->pooled_count && values->length < values->pooled_count) {
    KOF_String *k = keys->elements[keys->length];
    KOF_String *v = values->elements[values->length];
    if (k->storage_mode == KOF_STORAGE_OWNED && v->storage_mode == KOF_STORAGE_OWNED &&
        k->capacity >= length && (length == 0 || k->characters)) {
      if (length) std::memmove(k->characters, characters, length);
      k->length = length;
      v->length = 0;
      ++keys->length;
      ++values->length;
      return v;
    }
  }
  KOF_String *key = keys->KOF_append_c_string(KOF_C_String{characters, length});
  KOF_String *value = key ? values->KOF_append_c_string(KOF_C_String{"", 0}) : nullptr;
  if (!value) {
    // The lists could not grow (reported by them); they keep equal lengths
    // and the value goes to a scratch string that is dropped.
    if (key) keys->KOF_remove_last_element();
    if (!discarded_value) discarded_value = new_string(0);
    discarded_value->set_KOF_length(0);
    return discarded_value;
  }
  return value;
}

KOF_String *KOT_Dictionary_Coder::KOT_append_key(KOF_String *key) {
  std::string_view k = view(key);
  return KOT_append_key_characters(k.data(), static_cast<uint32_t>(k.size()));
}

void KOT_Dictionary_Coder::list_pending_pairs() const {
  if (!write_stream_ || write_stream_->views.empty()) return;
  // Asked for while the output may still grow: copies. The lists are the
  // coder's state as seen from outside, not part of what it answers.
  const_cast<KOT_Dictionary_Coder *>(this)->list_written_pairs(write_stream_->views_out, false);
}

void KOT_Dictionary_Coder::list_written_pairs(KOF_String *out, bool link) {
  Write_Stream &w = *write_stream_;
  for (const Write_Stream::Pair_View &p : w.views) {
    const char *key = out->characters + p.key_at;
    const char *value = out->characters + p.value_at;
    if (link) {
      KOF_String *k = keys->zq_append_slot(ZQ_SEL("KOT_write_binary_archive:"));
      KOF_String *v = k ? values->zq_append_slot(ZQ_SEL("KOT_write_binary_archive:")) : nullptr;
      if (!v) {
        if (k) keys->KOF_remove_last_element();
        break;  // the lists could not grow (reported by them)
      }
      link_string(k, key, p.key_length);
      link_string(v, value, p.value_length);
    } else {
      append(list_pair(key, p.key_length), value, p.value_length);
    }
  }
  w.views.clear();
  w.views_out = nullptr;
  // Every pair of the lists is laid out.
  w.emitted = keys->length;
}

void KOT_Dictionary_Coder::KOT_remove_all_pairs() {
  if (write_stream_) {
    write_stream_->views.clear();
    write_stream_->views_out = nullptr;
  }
  if (text_state_) {  // the table no longer describes the pairs
    text_state_->table = nullptr;
    text_state_->text = nullptr;
    text_state_->length = 0;
  }
  // The lists of a read hold nothing but links, which the next read links
  // again where they lie: they are only cut back. Links in the lists puts
  // write into (the pairs of a finished write) own nothing: they are
  // emptied before the lists reuse them.
  if (read_source_ && read_source_->linked && keys && values &&
      keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED) {
    keys->length = 0;
    values->length = 0;
    return;
  }
  // Lists already empty (each object of a write after the first) are left
  // as they are without a call.
  if (keys && keys->length == 0 && keys->storage_mode == KOF_STORAGE_OWNED && values &&
      values->length == 0 && values->storage_mode == KOF_STORAGE_OWNED)
    return;
  unlink_strings(keys);
  unlink_strings(values);
}

KOT_Dictionary_Coder::Read_Source &KOT_Dictionary_Coder::read_source() {
  if (!read_source_) read_source_ = new Read_Source();
  return *read_source_;
}

bool KOT_Dictionary_Coder::begin_linked_read() {
  Read_Source &r = read_source();
  if (!r.linked) {
    KOT_remove_all_pairs();  // the written pairs
    if (!r.other_keys) r.other_keys = (new KOF_String_List)->KOF_init_with_capacity(0);
    if (!r.other_values) r.other_values = (new KOF_String_List)->KOF_init_with_capacity(0);
    std::swap(keys, r.other_keys);
    std::swap(values, r.other_values);
    r.linked = true;
  }
  KOT_remove_all_pairs();
  r.pairs_allowed = 0;
  r.over_budget = false;
  r.out_of_memory = false;
  return true;
}

void KOT_Dictionary_Coder::use_written_lists() {
  if (!read_source_ || !read_source_->linked) return;
  Read_Source &r = *read_source_;
  KOT_remove_all_pairs();
  std::swap(keys, r.other_keys);
  std::swap(values, r.other_values);
  r.linked = false;
}

bool KOT_Dictionary_Coder::append_linked_pair(const char *key, uint32_t key_length,
                                              const char *value, uint32_t value_length) {
  Read_Source &r = *read_source_;
  if (r.over_budget || r.out_of_memory) return false;
  if (keys->length >= r.pairs_allowed) {
    r.over_budget = true;
    return false;
  }
  KOF_String *k, *v;
  if (keys->storage_mode == KOF_STORAGE_OWNED && values->storage_mode == KOF_STORAGE_OWNED &&
      keys->length < keys->pooled_count && values->length < values->pooled_count) {
    // Spare pooled strings (a binary read reserves them for its count).
    k = keys->elements[keys->length++];
    v = values->elements[values->length++];
    link_string(k, key, key_length);
    link_string(v, value, value_length);
    return true;
  }
  ZQ_Selector selector = ZQ_SEL("KOT_read_archive:");
  k = keys->zq_append_slot(selector);
  v = k ? values->zq_append_slot(selector) : nullptr;
  if (!v) {
    if (k) keys->KOF_remove_last_element();
    r.out_of_memory = true;
    return false;
  }
  link_string(k, key, key_length);
  link_string(v, value, value_length);
  return true;
}

uint64_t KOT_Dictionary_Coder::held_read_bytes() const {
  if (!read_source_) return 0;
  return (read_source_->held ? read_source_->held->length : 0) + read_source_->copy.size();
}

KOT_Dictionary_Coder::Source_View KOT_Dictionary_Coder::hold_read_source(KOF_String *bytes) {
  Read_Source &r = read_source();
  if (bytes && bytes == foreign_source_ && budget_parent_ && bytes->KOF_is_link()) {
    // The common nested read: a value of the coder above, a link into the
    // bytes its root holds, is read where it lies.
    foreign_source_ = nullptr;
    begin_linked_read();
    ZQ_RELEASE(r.held);
    if (!r.copy.empty()) std::string().swap(r.copy);
    return {bytes->characters, bytes->length};
  }
  const char *characters = bytes ? bytes->characters : nullptr;
  size_t length = bytes ? bytes->length : 0;
  // This coder's own strings change with its next put or read, and a link
  // handed to a root read points at bytes no coder holds: those are
  // copied once. Other bytes are held as they are (a nested read's value
  // is a link into the bytes its root holds).
  bool foreign = bytes && bytes == foreign_source_;
  foreign_source_ = nullptr;
  bool own = bytes && !foreign && (bytes == encoding || bytes == discarded_value || is_element_of(bytes, keys) ||
                       is_element_of(bytes, values) || is_element_of(bytes, r.other_keys) ||
                       is_element_of(bytes, r.other_values));
  std::string copy;
  KOF_String *keep = nullptr;
  if (length && (own || (bytes->KOF_is_link() && !budget_parent_))) {
    copy.assign(characters, length);
  } else if (length && !bytes->KOF_is_link()) {
    keep = bytes;
  }
  begin_linked_read();  // `bytes` may be one of the pairs it unlinks
  if (keep) keep->KOF_retain();
  ZQ_RELEASE(r.held);
  r.held = keep;
  r.copy.swap(copy);
  if (!r.copy.empty()) return {r.copy.data(), r.copy.size()};
  return {characters, length};
}

uint32_t KOT_Dictionary_Coder::KOT_index_of_key(KOF_String *key) {
  if (write_stream_ && !write_stream_->views.empty()) list_pending_pairs();  // a look-up during a write
  uint32_t count = keys ? keys->length : 0;
  if (!key || !count) return KOF_NOT_FOUND;
  const char *characters = key->characters;
  uint32_t length = key->length;
  KOF_String *const *k = keys->elements;
  if (read_cursor < count && key_matches(k[read_cursor], characters, length)) return read_cursor;
  for (uint32_t i = 0; i < count; ++i) {
    if (key_matches(k[i], characters, length)) {
      read_cursor = i;
      return i;
    }
  }
  return KOF_NOT_FOUND;
}

KOF_String *KOT_Dictionary_Coder::KOT_value_for_key_status(KOF_String *key, uint32_t *status) {
  uint32_t i = KOT_index_of_key(key);
  if (status) *status = i;
  if (i == KOF_NOT_FOUND) return nullptr;
  read_cursor = i + 1;
  return values->elements[i];
}

void KOT_Dictionary_Coder::KOT_warn_backwards_key_archive(KOF_String *) {
  if (key_name_mode != 1) return;
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_note("Encountered a backwards key archive without a key name manager!.\n"));
}

void KOT_Dictionary_Coder::KOT_append_key_separator(KOF_String *string) {
  if (!string) return;
  if (key_name_mode == 1) return KOT_warn_backwards_key_archive(string);
  append(string, "_");
}

void KOT_Dictionary_Coder::KOT_append_key_index_to_index(KOF_String *string, uint32_t index) {
  if (!string) return;
  std::string text = std::to_string(index);
  if (key_name_mode == 1) {
    KOT_warn_backwards_key_archive(string);
  } else {
    text.insert(text.begin(), '_');
  }
  append(string, text);
  if (reading_kind == 0) string->KOF_null_terminate();
}

void KOT_Dictionary_Coder::KOT_append_underscored_index_to_index(KOF_String *string, uint32_t index) {
  if (!string) return;
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "_%u", index);
  append(string, digits, static_cast<size_t>(n));
  if (encoding_type == 0) string->KOF_null_terminate();
}

void KOT_Dictionary_Coder::KOT_map_encoded_class_name(KOF_String *) {}

void KOT_Dictionary_Coder::KOT_map_decoded_class_name(KOF_String *) {
  if (key_name_mode == 1)
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_note("Encountered a backwards key archive without a class name manager!.\n"));
}

void KOT_Dictionary_Coder::KOT_note_generic_encoding() {
  KOF_String *value = KOT_append_key(KOT_archive_message_key());
  append(value, view(data().generic_warning));
}

// ---------------------------------------------------------------------------
// Value forms.

void KOT_Dictionary_Coder::write_text_value(uint32_t kind, const void *record, KOF_String *value) {
  // A single number (or pair, or byte quad: at most 64 characters) is
  // written straight into the value's own storage, kept from pair to pair
  // by the list, not through a buffer copied after.
  constexpr uint32_t k_short_text = 64;
  bool is_short = kind == KOT_VALUE_INT || kind == KOT_VALUE_UNSIGNED ||
                  kind == KOT_VALUE_UNSIGNED_LONG_LONG || kind == KOT_VALUE_HEX_LONG ||
                  kind == KOT_VALUE_FLOAT || kind == KOT_VALUE_DOUBLE || kind == KOT_VALUE_BOOL ||
                  kind == KOT_VALUE_UNSIGNED_PAIR || kind == KOT_VALUE_UNSIGNED_LONG_PAIR ||
                  kind == KOT_VALUE_INDEX_PAIR || kind == KOT_VALUE_BYTE_QUAD;
  if (is_short && !value->KOF_is_link()) {
    if (value->capacity < k_short_text) value->KOF_ensure_capacity(k_short_text);
    if (!value->KOF_is_link() && value->characters && value->capacity >= k_short_text) {
      value->length = static_cast<uint32_t>(KOT_write_value_text(kind, record, value->characters));
      return;
    }
  }
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  size_t n = KOT_write_value_text(kind, record, buffer);
  copy_into(value, buffer, n);
}

bool KOT_Dictionary_Coder::read_text_value(uint32_t kind, KOF_String *value, void *record) {
  return KOT_scan_value_text(kind, value->characters, value->length, record);
}

void KOT_Dictionary_Coder::KOT_write_value(uint32_t kind, const void *record, KOF_String *value,
                                           ZQ_Selector selector) {
  switch (encoding_type) {
    case 0: return write_text_value(kind, record, value);
    case 1: return KOT_write_binary_value(kind, record, value);
    default: return report_fix(selector, "Unidentified encoding type");
  }
}

bool KOT_Dictionary_Coder::KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                                          ZQ_Selector selector) {
  switch (reading_kind) {
    case 0: return read_text_value(kind, value, record);
    case 1: return KOT_read_binary_value(kind, value, record);
    default:
      report_fix(selector, "Unidentified decoding type");
      decode_failed = 1;
      return false;
  }
}

void KOT_Dictionary_Coder::put_value(uint32_t kind, const void *record, KOF_String *key,
                                     ZQ_Selector selector) {
  if (write_stream_ && write_stream_->streaming) {
    // The pair straight into the output: the value's form is written where
    // it goes (the family's own forms), or copied there from what the
    // coder's KOT_write_value wrote.
    Write_Stream &w = *write_stream_;
    std::string_view k = view(key);
    uint32_t key_length = static_cast<uint32_t>(k.size());
    if (w.value_form == Write_Stream::k_binary_form) {
      if (char *at = open_direct_pair(k.data(), key_length, 96))
        return close_direct_pair(lay_binary_value(kind, record, at));
    } else if (w.value_form == Write_Stream::k_text_form) {
      if (char *at = open_direct_pair(k.data(), key_length, KOT_VALUE_TEXT_CAPACITY))
        return close_direct_pair(KOT_write_value_text(kind, record, at));
    } else {
      if (!w.scratch) w.scratch = new_string(KOT_VALUE_TEXT_CAPACITY);
      w.scratch->set_KOF_length(0);
      KOT_write_value(kind, record, w.scratch, selector);
      return put_plain(w.scratch->characters, w.scratch->length, key);
    }
  }
  KOF_String *value = KOT_append_key(key);
  KOT_write_value(kind, record, value, selector);
}

// The coder's class is looked at once: comparing type records may compare
// their names.
KOT_Dictionary_Coder::Read_Source::Value_Reader KOT_Dictionary_Coder::Read_Source::settle_reader(
    KOT_Dictionary_Coder *coder) {
  Read_Source &r = coder->read_source();
  if (r.value_reader == k_reader_unknown) {
    const std::type_info &type = typeid(*coder);
    r.value_reader = type == typeid(KOT_Binary_Dictionary_Coder) ? k_reader_binary
                     : type == typeid(KOT_Text_Dictionary_Coder) ? k_reader_text
                     : type == typeid(KOT_Dictionary_Coder)      ? k_reader_base
                                                                 : k_reader_coder;
  }
  return r.value_reader;
}

bool KOT_Dictionary_Coder::get_value(uint32_t kind, void *record, KOF_String *key,
                                     uint32_t *status, ZQ_Selector selector) {
  // The key where the read cursor stands (the pairs are mostly read in the
  // order they were written), as KOT_index_of_key finds it, without the
  // call: the numbers are most of the gets.
  KOF_String *value;
  uint32_t cursor = read_cursor;
  if (key && keys && cursor < keys->length && !(write_stream_ && !write_stream_->views.empty()) &&
      key_matches(keys->elements[cursor], key->characters, key->length)) {
    if (status) *status = cursor;
    read_cursor = cursor + 1;
    value = values->elements[cursor];
  } else {
    value = KOT_value_for_key_status(key, status);
    if (!value) return false;
  }
  // The family's own value forms are read without the virtual calls; a
  // subclass (which may override them) goes through KOT_read_value.
  Read_Source::Value_Reader reader = Read_Source::reader_of(this);
  bool binary = reader == Read_Source::k_reader_binary ||
                (reader == Read_Source::k_reader_base && reading_kind == 1);
  if (binary) {
    // The common numbers by one move, as KOT_read_binary_value reads them.
    if (KOT_read_binary_number(kind, value, byte_order_swapped, record)) return true;
    return KOT_Dictionary_Coder::KOT_read_binary_value(kind, value, record);
  }
  if (reader == Read_Source::k_reader_text || (reader == Read_Source::k_reader_base && reading_kind == 0))
    return read_text_value(kind, value, record);
  return KOT_read_value(kind, value, record, selector);
}

void KOT_Dictionary_Coder::put_text(const char *characters, uint32_t length, KOF_String *key) {
  if (write_stream_ && write_stream_->streaming) {
    // The pair straight into the output, escaped there when it must be.
    Write_Stream &w = *write_stream_;
    bool escape = w.text_values && KOT_text_value_needs_escape(characters, length);
    size_t n = escape ? KOT_escaped_text_value_length(characters, length) : length;
    std::string_view k = view(key);
    if (n <= 0xFFFFFFFFu) {
      if (char *at = open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), n, characters,
                                      length)) {
        if (escape) {
          KOT_write_escaped_text_value(characters, length, at);
        } else {
          put_bytes(at, characters, length);  // short values without a call
        }
        return close_direct_pair(n);
      }
    }
  }
  KOF_String *value = KOT_append_key(key);
  if (KOT_writes_text_values() && KOT_text_value_needs_escape(characters, length)) {
    size_t n = KOT_escaped_text_value_length(characters, length);
    if (n > 0xFFFFFFFFu)
      return report_fix(ZQ_SEL("KOF_encode_string:for_key:"), "Escaped text too long, value left empty.");
    value->KOF_ensure_capacity(static_cast<uint32_t>(n));
    std::string escaped(n, '\0');
    KOT_write_escaped_text_value(characters, length, escaped.data());
    append(value, escaped);
  } else {
    append(value, characters, length);
  }
}

void KOT_Dictionary_Coder::put_plain(const char *characters, uint32_t length, KOF_String *key) {
  std::string_view k = view(key);
  if (char *at = open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), length, characters,
                                  length)) {
    put_bytes(at, characters, length);  // short values without a call
    return close_direct_pair(length);
  }
  append(KOT_append_key(key), characters, length);
}

void KOT_Dictionary_Coder::copy_stored_text(KOF_String *value, KOF_String *target) {
  if (KOT_reads_text_values() && KOT_is_escaped_text_value(value->characters, value->length)) {
    std::string plain(value->length, '\0');
    plain.resize(KOT_unescape_text_value(value->characters, value->length, plain.data()));
    copy_into(target, plain.data(), plain.size());
  } else {
    copy_read_bytes(target, value->characters, value->length);
  }
}

// ---------------------------------------------------------------------------
// Typed puts and gets.

namespace {

// Whether a put's value equals its default (numerically: NaN never does).
template <class T>
bool same_value(T a, T b) {
  return a == b;
}

bool same_value(KOT_Unsigned_Pair a, KOT_Unsigned_Pair b) {
  return a.dimension == b.dimension && a.unit == b.unit;
}

bool same_value(KOT_Unsigned_Long_Pair a, KOT_Unsigned_Long_Pair b) {
  return a.first == b.first && a.second == b.second;
}

}  // namespace

template <class T>
void KOT_Dictionary_Coder::put_unless_default(uint32_t kind, T value, T default_value,
                                              KOF_String *key, ZQ_Selector selector) {
  if (same_value(value, default_value) && !does_encode_any_value) return;
  put_value(kind, &value, key, selector);
}

template <class T>
T KOT_Dictionary_Coder::get_or_default(uint32_t kind, T default_value, KOF_String *key,
                                       uint32_t *status, ZQ_Selector selector) {
  T result = default_value;
  get_value(kind, &result, key, status, selector);
  return result;
}

void KOT_Dictionary_Coder::put_record(uint32_t kind, const void *value, KOF_String *key,
                                      ZQ_Selector selector) {
  if (!value) return;
  put_value(kind, value, key, selector);
}

void KOT_Dictionary_Coder::get_record(uint32_t kind, void *value, KOF_String *key,
                                      uint32_t *status, ZQ_Selector selector) {
  if (!value) {
    KOT_value_for_key_status(key, status);
    return;
  }
  get_value(kind, value, key, status, selector);
}

// Values with a default: a put equal to its default writes nothing (unless
// every value is written; numeric equality, so NaN is always written), a get
// of an absent or unreadable key answers the default. One line per type.
// clang-format off
void KOT_Dictionary_Coder::KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t default_value) { put_unless_default(KOT_VALUE_INT, value, default_value, key, ZQ_SEL("KOF_encode_int:for_key:default:")); }
int32_t KOT_Dictionary_Coder::KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_INT, default_value, key, status, ZQ_SEL("KOF_decode_int:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED, value, default_value, key, ZQ_SEL("KOF_encode_unsigned:for_key:default:")); }
uint32_t KOT_Dictionary_Coder::KOF_decode_unsigned_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED, default_value, key, status, ZQ_SEL("KOF_decode_unsigned:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_unsigned_int_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED, value, default_value, key, ZQ_SEL("KOF_encode_unsigned_int:for_key:default:")); }
uint32_t KOT_Dictionary_Coder::KOF_decode_unsigned_int_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED, default_value, key, status, ZQ_SEL("KOF_decode_unsigned_int:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_unsigned_long_long_for_key_default(uint64_t value, KOF_String *key, uint64_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED_LONG_LONG, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_long_long:for_key:default:")); }
uint64_t KOT_Dictionary_Coder::KOT_decode_unsigned_long_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_LONG_LONG, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_long_long:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_float_for_key_default(float value, KOF_String *key, float default_value) { put_unless_default(KOT_VALUE_FLOAT, value, default_value, key, ZQ_SEL("KOF_encode_float:for_key:default:")); }
float KOT_Dictionary_Coder::KOF_decode_float_for_key_status(float default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_FLOAT, default_value, key, status, ZQ_SEL("KOF_decode_float:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_double_for_key_default(double value, KOF_String *key, double default_value) { put_unless_default(KOT_VALUE_DOUBLE, value, default_value, key, ZQ_SEL("KOF_encode_double:for_key:default:")); }
double KOT_Dictionary_Coder::KOF_decode_double_for_key_status(double default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_DOUBLE, default_value, key, status, ZQ_SEL("KOF_decode_double:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_bool_for_key_default(uint8_t value, KOF_String *key, uint8_t default_value) { put_unless_default(KOT_VALUE_BOOL, value, default_value, key, ZQ_SEL("KOF_encode_bool:for_key:default:")); }
uint8_t KOT_Dictionary_Coder::KOF_decode_bool_for_key_status(uint8_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_BOOL, default_value, key, status, ZQ_SEL("KOF_decode_bool:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair value, KOF_String *key, KOT_Unsigned_Pair default_value) { put_unless_default(KOT_VALUE_UNSIGNED_PAIR, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_pair:for_key:default:")); }
KOT_Unsigned_Pair KOT_Dictionary_Coder::KOT_decode_unsigned_pair_for_key_status(KOT_Unsigned_Pair default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_PAIR, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_pair:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_unsigned_long_pair_for_key_default(KOT_Unsigned_Long_Pair value, KOF_String *key, KOT_Unsigned_Long_Pair default_value) { put_unless_default(KOT_VALUE_UNSIGNED_LONG_PAIR, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_long_pair:for_key:default:")); }
KOT_Unsigned_Long_Pair KOT_Dictionary_Coder::KOT_decode_unsigned_long_pair_for_key_status(KOT_Unsigned_Long_Pair default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_LONG_PAIR, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_long_pair:for_key:status:")); }

// The unsigned long long form read under its other name (no put of its own),
// and the hexadecimal unsigned long.
uint64_t KOT_Dictionary_Coder::KOF_decode_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default<uint64_t>(KOT_VALUE_UNSIGNED_LONG_LONG, default_value, key, status, ZQ_SEL("KOF_decode_unsigned_long:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_hex_unsigned_long_for_key(uint64_t value, KOF_String *key) { put_value(KOT_VALUE_HEX_LONG, &value, key, ZQ_SEL("KOT_encode_hex_unsigned_long:for_key:")); }
uint64_t KOT_Dictionary_Coder::KOF_decode_hex_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default<uint64_t>(KOT_VALUE_HEX_LONG, default_value, key, status, ZQ_SEL("KOF_decode_hex_unsigned_long:for_key:status:")); }

// Records without a default, written always and read in place (a nil record
// is not written; a get into nil only looks the key up).
void KOT_Dictionary_Coder::KOT_encode_index_pair_for_key(const KOT_Index_Pair *value, KOF_String *key) { put_record(KOT_VALUE_INDEX_PAIR, value, key, ZQ_SEL("KOT_encode_index_pair:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_index_pair_for_key_status(KOT_Index_Pair *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_INDEX_PAIR, value, key, status, ZQ_SEL("KOT_decode_index_pair:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_transform_for_key(const KOT_Transform *value, KOF_String *key) { put_record(KOT_VALUE_TRANSFORM, value, key, ZQ_SEL("KOT_encode_transform:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_transform_for_key_status(KOT_Transform *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_TRANSFORM, value, key, status, ZQ_SEL("KOT_decode_transform:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_rect_for_key(const KOT_Rectangle *value, KOF_String *key) { put_record(KOT_VALUE_RECT, value, key, ZQ_SEL("KOT_encode_rect:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_rect_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_RECT, value, key, status, ZQ_SEL("KOT_decode_rect:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_double_pair_for_key(const KOT_Point *value, KOF_String *key) { put_record(KOT_VALUE_DOUBLE_PAIR, value, key, ZQ_SEL("KOT_encode_double_pair:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_double_pair_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_DOUBLE_PAIR, value, key, status, ZQ_SEL("KOT_decode_double_pair:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_box_for_key(const KOT_Rectangle *value, KOF_String *key) { put_record(KOT_VALUE_BOX, value, key, ZQ_SEL("KOT_encode_box:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_box_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BOX, value, key, status, ZQ_SEL("KOT_decode_box:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_point_for_key(const KOT_Point *value, KOF_String *key) { put_record(KOT_VALUE_POINT, value, key, ZQ_SEL("KOT_encode_point:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_point_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_POINT, value, key, status, ZQ_SEL("KOT_decode_point:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_box_for_key(const KOT_Float_Box *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_BOX, value, key, ZQ_SEL("KOT_encode_float_box:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_box_for_key_status(KOT_Float_Box *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_BOX, value, key, status, ZQ_SEL("KOT_decode_float_box:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_point_for_key(const KOT_Float_Point *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_POINT, value, key, ZQ_SEL("KOT_encode_float_point:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_point_for_key_status(KOT_Float_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_POINT, value, key, status, ZQ_SEL("KOT_decode_float_point:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_transform_3d_for_key(const KOT_Transform_3D *value, KOF_String *key) { put_record(KOT_VALUE_TRANSFORM_3D, value, key, ZQ_SEL("KOT_encode_transform_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_transform_3d_for_key_status(KOT_Transform_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_TRANSFORM_3D, value, key, status, ZQ_SEL("KOT_decode_transform_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_box_3d_for_key(const KOT_Box_3D *value, KOF_String *key) { put_record(KOT_VALUE_BOX_3D, value, key, ZQ_SEL("KOT_encode_box_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_box_3d_for_key_status(KOT_Box_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BOX_3D, value, key, status, ZQ_SEL("KOT_decode_box_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_point_3d_for_key(const KOT_Point_3D *value, KOF_String *key) { put_record(KOT_VALUE_POINT_3D, value, key, ZQ_SEL("KOT_encode_point_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_point_3d_for_key_status(KOT_Point_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_POINT_3D, value, key, status, ZQ_SEL("KOT_decode_point_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_angles_3d_for_key(const KOT_Angles_3D *value, KOF_String *key) { put_record(KOT_VALUE_ANGLES_3D, value, key, ZQ_SEL("KOT_encode_angles_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_angles_3d_for_key_status(KOT_Angles_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_ANGLES_3D, value, key, status, ZQ_SEL("KOT_decode_angles_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_box_3d_for_key(const KOT_Float_Box_3D *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_BOX_3D, value, key, ZQ_SEL("KOT_encode_float_box_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_box_3d_for_key_status(KOT_Float_Box_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_BOX_3D, value, key, status, ZQ_SEL("KOT_decode_float_box_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_point_3d_for_key(const KOT_Float_Point_3D *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_POINT_3D, value, key, ZQ_SEL("KOT_encode_float_point_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_point_3d_for_key_status(KOT_Float_Point_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_POINT_3D, value, key, status, ZQ_SEL("KOT_decode_float_point_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_byte_quad_for_key(const KOT_Byte_Quad *value, KOF_String *key) { put_record(KOT_VALUE_BYTE_QUAD, value, key, ZQ_SEL("KOT_encode_byte_quad:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_byte_quad_for_key_status(KOT_Byte_Quad *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BYTE_QUAD, value, key, status, ZQ_SEL("KOT_decode_byte_quad:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_component_record_for_key(const KOT_Component_Record *value, KOF_String *key) { put_record(KOT_VALUE_COMPONENT_RECORD, value, key, ZQ_SEL("KOT_encode_component_record:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_component_record_for_key_status(KOT_Component_Record *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_COMPONENT_RECORD, value, key, status, ZQ_SEL("KOT_decode_component_record:for_key:status:")); }
// clang-format on

// ---- Strings, bytes, selectors, byte matrices ----

void KOT_Dictionary_Coder::KOF_encode_string_for_key(KOF_String *text, KOF_String *key) {
  std::string_view t = view(text);
  put_text(t.data(), static_cast<uint32_t>(t.size()), key);
}

KOF_String *KOT_Dictionary_Coder::KOF_decode_string_for_key_status(KOF_String *text,
                                                                   KOF_String *key,
                                                                   uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return text;
  if (!text) text = new_string(value->length);
  copy_stored_text(value, text);
  return text;
}

void KOT_Dictionary_Coder::KOF_encode_c_string_for_key(KOF_C_String text, KOF_String *key) {
  put_text(text.char_c_array, text.char_c_array ? text.length : 0, key);
}

void KOT_Dictionary_Coder::KOT_encode_escaped_string_for_key(KOF_String *text, KOF_String *key) {
  std::string_view t = view(text);
  if (encoding_type != 0) {
    if (encoding_type != 1)
      report_fix(ZQ_SEL("KOT_encode_escaped_string:for_key:"), "Unidentified encoding type");
    KOF_String *value = KOT_append_key(key);
    append(value, t);
    return;
  }
  std::string escaped;
  escaped.reserve(t.size() + 8);
  for (char c : t) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  put_text(escaped.data(), static_cast<uint32_t>(escaped.size()), key);
}

KOF_String *KOT_Dictionary_Coder::KOT_decode_escaped_string_for_key_status(KOF_String *text,
                                                                           KOF_String *key,
                                                                           uint32_t *status) {
  // The plain string read first (this class's own, not an override).
  uint32_t index = KOF_NOT_FOUND;
  text = KOT_Dictionary_Coder::KOF_decode_string_for_key_status(text, key, &index);
  if (status) *status = index;
  if (index == KOF_NOT_FOUND) return text;
  if (reading_kind == 0) {
    std::string plain;
    std::string_view stored = view(text);
    plain.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
      if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == '"') continue;
      plain += stored[i];
    }
    copy_into(text, plain.data(), plain.size());
  }
  return text;
}

void KOT_Dictionary_Coder::KOT_encode_bytes_for_key(KOF_Bytes *bytes, KOF_String *key) {
  if (!bytes || encoding_type > 1) return;
  put_text(reinterpret_cast<const char *>(bytes->elements), bytes->length, key);
}

KOF_Bytes *KOT_Dictionary_Coder::KOT_decode_bytes_for_key_status(KOF_Bytes *bytes, KOF_String *key,
                                                                 uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return bytes;
  KOF_String *plain = new_string(value->length);
  copy_stored_text(value, plain);
  if (!bytes) bytes = (new KOF_Bytes)->KOF_init_with_capacity(plain->length);
  bytes->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(plain->characters),
                                       plain->length);
  plain->KOF_release();
  return bytes;
}

void KOT_Dictionary_Coder::KOF_encode_selector_for_key(ZQ_Selector selector, KOF_String *key) {
  KOF_String *value = KOT_append_key(key);
  if (selector) append(value, selector->name, selector->length);
}

ZQ_Selector KOT_Dictionary_Coder::KOF_decode_selector_for_key_status(ZQ_Selector default_selector,
                                                                     KOF_String *key,
                                                                     uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value || value->length == 0) return default_selector;
  std::string name(value->characters, value->length);
  if (name.find('\0') != std::string::npos) return default_selector;
  return KOF_selector_from_name(name.c_str());
}

void KOT_Dictionary_Coder::KOT_encode_byte_matrix_rows_columns_for_key(KOF_String *matrix,
                                                                       uint32_t rows,
                                                                       uint32_t columns,
                                                                       KOF_String *key) {
  ZQ_Selector selector = ZQ_SEL("KOT_encode_byte_matrix:rows:columns:for_key:");
  uint64_t count = uint64_t(rows) * columns;
  if (encoding_type > 1) return report_fix(selector, "Unidentified encoding type");
  if (!matrix || matrix->length < count) {
    return report_fix(selector, "Matrix holds fewer bytes than rows times columns.");
  }
  if (encoding_type == 0 && KOT_byte_matrix_text_length(rows, columns) > 0xFFFFFFFFu)
    return report_fix(selector, "Matrix text too long, not written.");
  KOF_String *value = KOT_append_key(key);
  if (encoding_type == 1) return append(value, matrix->characters, static_cast<size_t>(count));
  std::string text(KOT_byte_matrix_text_length(rows, columns), '\0');
  KOT_write_byte_matrix_text(text.data(), reinterpret_cast<const uint8_t *>(matrix->characters),
                             rows, columns);
  append(value, text);
}

KOF_String *KOT_Dictionary_Coder::KOT_decode_byte_matrix_rows_columns_for_key_status(
    KOF_String *matrix, uint32_t rows, uint32_t columns, KOF_String *key, uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return matrix;
  uint64_t count = uint64_t(rows) * columns;
  if (count > 0xFFFFFFFFu) {
    decode_failed = 1;
    return matrix;
  }
  if (!matrix) matrix = new_string(static_cast<uint32_t>(count));
  switch (reading_kind) {
    case 1: copy_into(matrix, value->characters, value->length); break;
    case 0: {
      matrix->KOF_resize_to_length(static_cast<uint32_t>(count));
      if (matrix->length != count || (count && !matrix->characters)) {
        decode_failed = 1;  // the string could not take the bytes (reported)
        break;
      }
      size_t read = KOT_scan_byte_matrix_text(value->characters, value->length,
                                              reinterpret_cast<uint8_t *>(matrix->characters),
                                              static_cast<size_t>(count));
      if (read < count) decode_failed = 1;
      break;
    }
    default:
      report_fix(ZQ_SEL("KOT_decode_byte_matrix:rows:columns:for_key:status:"),
                 "Unidentified decoding type");
      decode_failed = 1;
  }
  return matrix;
}

// ---------------------------------------------------------------------------
// Class names.

namespace {

// A new copy of a class name, passed through the coder's encoded-name hook.
KOF_String *new_mapped_name(KOT_Dictionary_Coder *coder, const char *characters, size_t length) {
  KOF_String *name = new_string(128);
  copy_into(name, characters, length);
  coder->KOT_map_encoded_class_name(name);
  return name;
}

// The name written for a class: its decodable-list name as listed, else its
// run-time name through the hook.
KOF_String *new_written_class_name(KOT_Dictionary_Coder *coder, ZQ_Class *cls) {
  uint32_t index = KOT_decodable_index_of_class(cls);
  if (index == KOF_NOT_FOUND) return new_mapped_name(coder, cls->name, std::strlen(cls->name));
  const KOF_C_String &listed = KOT_decodable_class_names[index];
  KOF_String *name = new_string(128);
  copy_into(name, listed.char_c_array, listed.length);
  return name;
}

}  // namespace

const KOT_Dictionary_Coder::Written_Class &KOT_Dictionary_Coder::written_class(ZQ_Class *cls) {
  // Objects of a level are mostly of a class or two: a few entries, placed
  // by the class's address.
  Written_Class &entry = written_classes_[(reinterpret_cast<uintptr_t>(cls) >> 6) & 3];
  if (entry.cls == cls && cls) return entry;
  uint32_t index = KOT_decodable_index_of_class(cls);
  if (index != KOF_NOT_FOUND) {
    const KOF_C_String &listed = KOT_decodable_class_names[index];
    entry.name = listed.char_c_array;
    entry.length = listed.length;
    entry.listed = true;
  } else {
    entry.name = cls->name;
    entry.length = static_cast<uint32_t>(std::strlen(cls->name));
    entry.listed = false;
  }
  entry.cls = cls;
  return entry;
}

KOF_String *KOT_Dictionary_Coder::KOT_new_archive_name_for_object(ZQ_Root *object) {
  if (!object) return nullptr;
  if (security_type == 0) {
    if (KOF_String *name = object->KOF_archive_class_name_for_coder(this))
      return new_mapped_name(this, name->characters, name->length);
  }
  return new_written_class_name(this, object->get_KOF_class());
}

KOF_String *KOT_Dictionary_Coder::KOT_new_archive_name_for_class(ZQ_Class *cls) {
  if (!cls) return new_string(0);
  if (security_type == 0) {
    if (KOF_String *name = class_side_name(cls, ZQ_SEL("KOF_archive_class_name_for_coder:"), this))
      return new_mapped_name(this, name->characters, name->length);
  }
  return new_written_class_name(this, cls);
}

KOT_Dictionary_Coder::Class_Cache &KOT_Dictionary_Coder::class_cache() {
  if (!class_cache_) class_cache_ = new Class_Cache();
  return *class_cache_;
}

// The decodable-list class of a stored name, or nil.
ZQ_Class *KOT_Dictionary_Coder::listed_class(KOF_String *name) {
  Class_Cache::Ring &ring = class_cache().listed;
  if (const Class_Cache::Entry *e = ring.find(name->characters, name->length)) return e->cls;
  ZQ_Class *cls = KOT_decodable_class_at(KOT_decodable_name_index(name->characters, name->length));
  ring.keep(name->characters, name->length, cls);
  return cls;
}

// The run-time class of a name that is not on the decodable list (after
// the decoded-name hook), with the log line.
ZQ_Class *KOT_Dictionary_Coder::promiscuous_class(KOF_String *stored) {
  Class_Cache &cache = class_cache();
  // The name resolved last, again: the family's decoded-name hook leaves a
  // name as it is (it only notes a backwards key archive), so the stored
  // name is compared as it lies; the line is logged as for any repeat.
  if (key_name_mode != 1 && Read_Source::reader_of(this) != Read_Source::k_reader_coder &&
      cache.outside.holds(stored->characters, stored->length)) {
    KOT_log_decodable_class_line(cache.line.c_str());
    return cache.outside.cls;
  }
  if (!class_name_scratch_) class_name_scratch_ = new_string(128);
  KOF_String *name = class_name_scratch_;
  copy_read_bytes(name, stored->characters, stored->length);
  KOT_map_decoded_class_name(name);
  if (cache.outside.holds(name->characters, name->length)) {
    KOT_log_decodable_class_line(cache.line.c_str());
    return cache.outside.cls;
  }
  if (ZQ_Class *cls = KOT_decodable_class_at(KOT_decodable_name_index(name->characters, name->length)))
    return cls;
  ZQ_Class *cls = KOT_decodable_class_for_characters_tolerant(name->characters, name->length);
  if (cls && name->length <= Class_Cache::k_name_room) {
    Class_Cache::Entry &e = cache.outside;
    if (name->length) std::memcpy(e.name, name->characters, name->length);
    e.length = name->length;
    e.cls = cls;
    e.valid = true;
    // The registry's own line for a class resolved outside the list.
    cache.line.assign("Promiscuous dictionary class: ");
    cache.line.append(name->characters, name->length);
  }
  return cls;
}

ZQ_Class *KOT_Dictionary_Coder::KOT_decoded_class() {
  uint32_t i, preferred;
  first_indices_of_keys(this, KOT_archive_class_key(),
                        security_type == 0 ? KOT_archive_preferred_class_key() : nullptr, &i, &preferred);
  if (preferred != KOF_NOT_FOUND) {
    KOF_String *name = values->elements[preferred];
    if (ZQ_Class *cls = listed_class(name)) return cls;
    if (ZQ_Class *cls = promiscuous_class(name)) return cls;
  }
  if (i == KOF_NOT_FOUND) return nullptr;
  // The class key first (as archives are written): the object's own gets
  // begin after it. The cursor moves only where the look-up would find the
  // same first key (the next key is not the class key again).
  if (i == 0 && read_cursor == 0 && keys->length > 1 && !equal_bytes(keys->elements[1], keys->elements[0]))
    read_cursor = 1;
  KOF_String *name = values->elements[i];
  if (ZQ_Class *cls = listed_class(name)) return cls;
  if (security_type == 0) {
    if (ZQ_Class *cls = promiscuous_class(name)) return cls;
  }
  if (!does_keep_silent) {
    std::string line = "Dictionary: Class named: \"";
    line.append(name->characters, name->length);
    line += "\" is not present in run time.\n";
    print_out(line.data(), line.size());
  }
  return nullptr;
}

void KOT_Dictionary_Coder::KOF_encode_class_for_key(ZQ_Class *cls, KOF_String *key) {
  if (does_encode_class != 1) return;
  KOF_String *value = KOT_append_key(key);
  if (KOF_String *name = KOT_new_archive_name_for_class(cls)) {
    append(value, view(name));
    name->KOF_release();
  }
}

ZQ_Class *KOT_Dictionary_Coder::KOF_decode_class_for_key_status(ZQ_Class *default_class,
                                                                KOF_String *key, uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value || does_decode_class != 1) return default_class;
  if (ZQ_Class *cls = listed_class(value)) return cls;
  if (security_type == 0) {
    if (ZQ_Class *cls = promiscuous_class(value)) return cls;
  }
  return default_class;
}

// ---------------------------------------------------------------------------
// Nested objects.

KOT_Dictionary_Coder *KOT_Dictionary_Coder::KOF_prepare_nested_coder_for(ZQ_Root *object) {
  if (nested_coder) {
    nested_coder->owner = object;
    nested_coder->document = document;
    nested_coder->coding_purpose = coding_purpose;
    nested_coder->history_type = history_type;
    return nested_coder;
  }
  KOT_Encoding_Options_Record options;
  KOT_get_options(&options);
  KOT_Dictionary_Coder *coder = KOT_new_coder_like_this();
  coder->level = level + 1;  // sizes its buffers for a nested level
  coder->KOT_init_with_level_document_owner_options(level + 1, document, object, options);
  coder->coding_purpose = coding_purpose;
  coder->history_type = history_type;
  if (file && coder->file) {
    KOF_Permission_Flags permissions;
    KOF_Option_Flags flags;
    file->KOF_get_permission_flags(&permissions);
    file->KOF_get_option_flags(&flags);
    coder->file->KOF_set_permission_flags(&permissions);
    coder->file->KOF_set_option_flags(&flags);
  }
  coder->budget_parent_ = this;
  nested_coder = coder;
  return coder;
}

void KOT_Dictionary_Coder::KOF_encode_object_for_key(ZQ_Root *object, KOF_String *key) {
  if (!object) return;
  if (level + 1 >= KOT_MAXIMUM_NESTING_LEVEL)
    return report_fix(ZQ_SEL("KOF_encode_object:for_key:"), "Objects nest too deep, object not written.");
  if (stream_nested_object(object, key)) return;
  KOT_Dictionary_Coder *nested = KOF_prepare_nested_coder_for(nullptr);
  // Outside a stream the nested archive is laid out straight into this
  // level's value.
  KOF_String *value = KOT_append_key(key);
  KOF_String *own_encoding = nested->encoding;
  nested->encoding = value;
  nested->KOT_encode_root_object(object);
  nested->encoding = own_encoding;
}

ZQ_Root *KOT_Dictionary_Coder::KOF_decode_object_for_key_status(ZQ_Root *object, KOF_String *key,
                                                                uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return object;
  if (level + 1 >= KOT_MAXIMUM_NESTING_LEVEL) {
    report_fix(ZQ_SEL("KOF_decode_object:for_key:status:"), "Archive nests too deep, object not read.");
    decode_failed = 1;
    return object;
  }
  // Decoders prepare the nested coder first; one that did not gets a fresh one.
  KOT_Dictionary_Coder *nested = nested_coder ? nested_coder : KOF_prepare_nested_coder_for(owner);
  if (nested != this) nested->foreign_source_ = value;
  ZQ_Root *result = nested->KOT_decode_root_object_from_string(object, value);
  nested->foreign_source_ = nullptr;
  return result;
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_object_of_class_for_key_status(ZQ_Root *object,
                                                                         ZQ_Class *cls,
                                                                         KOF_String *key,
                                                                         uint32_t *status) {
  ZQ_Root *result = KOF_decode_object_for_key_status(object, key, status);
  if (!result || !cls || result->KOF_is_kind_of_class(cls)) return result;
  report_fix(ZQ_SEL("KOT_decode_object_of_class:for_key:status:"),
             "Archived object is not of the expected class, object dropped.");
  result->KOF_release();
  return nullptr;
}

void KOT_Dictionary_Coder::KOT_select_object_path(KOF_Object_Array *path) {
  if (path && path->length > level) {
    coding_purpose = KOT_CODING_PURPOSE_OBJECT_PATH;
    selected_object = path->elements[level];
  } else {
    coding_purpose = KOT_CODING_PURPOSE_NONE;
    selected_object = nullptr;
  }
  if (nested_coder) nested_coder->KOT_select_object_path(path);
}

// ---------------------------------------------------------------------------
// Root encoding and decoding.

void KOT_Dictionary_Coder::KOT_encode_root_pairs(ZQ_Root *object) {
  use_written_lists();
  KOT_remove_all_pairs();
  if (!write_stream_ || !write_stream_->streaming) encoding->set_KOF_length(0);
  if (!object) return;
  // The class's written name goes straight into the output (kept per
  // class); a name the object gives itself, or one a subclass's
  // encoded-name hook may change, is made in the value.
  KOF_String *own = security_type == 0 ? object->KOF_archive_class_name_for_coder(this) : nullptr;
  const Written_Class *written = own ? nullptr : &written_class(object->get_KOF_class());
  if (written && (written->listed || (write_stream_ && write_stream_->family_class_names))) {
    put_plain(written->name, written->length, KOT_archive_class_key());
  } else {
    KOF_String *value = KOT_append_key(KOT_archive_class_key());
    if (own) {
      append(value, own->characters, own->length);
      KOT_map_encoded_class_name(value);
    } else {
      append(value, written->name, written->length);
      if (!written->listed) KOT_map_encoded_class_name(value);
    }
  }
  if (security_type == 0) {
    if (KOF_String *preferred = object->KOF_archive_preferred_class_name_for_coder(this)) {
      KOF_String *copy = new_mapped_name(this, preferred->characters, preferred->length);
      put_plain(copy->characters, copy->length, KOT_archive_preferred_class_key());
      copy->KOF_release();
    }
  }
  if (security_type != 2 && level == 0) {
    if (!notice_record) notice_record = (new KOT_Notice_Record)->KOF_init();
    KOF_encode_object_for_key(notice_record, KOT_archive_notice_key());
  }
  object->KOF_encode_with_coder(this);
}

void KOT_Dictionary_Coder::KOT_encode_root_object(ZQ_Root *object) {
  switch (encoding_type) {
    case 0: return KOT_write_text_archive(object);
    case 1: return KOT_write_binary_archive(object);
    default: return;
  }
}

void KOT_Dictionary_Coder::KOT_write_text_archive(ZQ_Root *object) {
  // A nested write goes on in the output of the coder above; a root write
  // lays its archive into its encoding.
  Write_Stream &w = write_stream();
  if (!object) {
    KOT_encode_root_pairs(nullptr);
    return append(w.out ? w.out : encoding, "{}");
  }
  begin_stream(w.out ? w.out : encoding, false);
  size_t tabs = w.tabs.size();
  if (char *at = emit_space(tabs + 3)) {  // line end, indentation, "{", line end
    at[0] = '\n';
    if (tabs) std::memcpy(at + 1, w.tabs.data(), tabs);
    std::memcpy(at + 1 + tabs, "{\n", 2);
  }
  KOT_encode_root_pairs(object);
  flush_pairs();
  if (char *at = emit_space(tabs + 1)) {  // indentation, "}"
    if (tabs) std::memcpy(at, w.tabs.data(), tabs);
    at[tabs] = '}';
  }
  end_stream();
  if (data().print_key_values_on_encoding) {
    std::string text = "DEBUG: ASCII Encoding key value pairs:\n\n";
    append_pair_lines(text, this);
    print_out(text.data(), text.size());
  }
}

KOT_Dictionary_Coder::Write_Stream &KOT_Dictionary_Coder::write_stream() {
  if (!write_stream_) write_stream_ = new Write_Stream();
  return *write_stream_;
}

char *KOT_Dictionary_Coder::emit_space(size_t length) {
  Write_Stream &w = *write_stream_;
  KOF_String *out = w.out;
  if (out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= length &&
      !w.root->failed) {
    uint32_t before = out->length;  // the common case: room left
    out->length = before + static_cast<uint32_t>(length);
    return out->characters + before;
  }
  if (w.root->failed) return nullptr;
  if (length > 0xFFFFFFFFu - out->length) {
    w.root->failed = true;
    return nullptr;
  }
  uint32_t before = out->length;
  if (out->KOF_is_link() || out->capacity - before < length) {
    // One output takes the whole archive. Each growth may copy it into a
    // new block while the old one (and the smaller ones before, kept by the
    // allocator) still take memory: growing fourfold makes few steps, so
    // that the output's earlier blocks add about a third to its size
    // rather than twice it. The part of a block not written is not touched.
    // From 64 MiB on it doubles, so that a large archive does not ask for
    // far more than it may need.
    uint64_t factor = out->capacity < (64u << 20) ? 4 : 2;
    uint64_t want = std::max<uint64_t>(uint64_t(before) + length, uint64_t(out->capacity) * factor);
    out->KOF_ensure_capacity(static_cast<uint32_t>(std::min<uint64_t>(want, 0xFFFFFFFFu)));
    if (out->KOF_is_link() || out->capacity - before < length) {
      w.root->failed = true;
      return nullptr;
    }
  }
  out->length = before + static_cast<uint32_t>(length);
  return out->characters + before;
}

void KOT_Dictionary_Coder::emit(const char *characters, size_t length) {
  if (!length) return;
  KOF_String *out = write_stream_->out;
  if (length <= 16 && out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= length &&
      !write_stream_->root->failed) {
    put_bytes(out->characters + out->length, characters, length);  // the common case: a few bytes
    out->length += static_cast<uint32_t>(length);
    return;
  }
  if (char *at = emit_space(length)) std::memcpy(at, characters, length);
}

void KOT_Dictionary_Coder::drop_links_below() {
  // Levels a write does not reach keep their lists; the links of the
  // others would not survive the output's rewriting.
  for (KOT_Dictionary_Coder *c = nested_coder; c; c = c->nested_coder) {
    if (c->read_source_ && c->read_source_->linked) continue;
    for (KOF_String_List *list : {c->keys, c->values}) {
      if (!list || list->storage_mode != KOF_STORAGE_OWNED) continue;
      for (uint32_t i = 0; i < list->length; ++i) {
        KOF_String *s = list->elements[i];
        if (s->storage_mode != KOF_STORAGE_LINK) continue;
        s->characters = nullptr;
        s->length = 0;
        s->capacity = 0;
        s->storage_mode = KOF_STORAGE_OWNED;
      }
    }
  }
}

void KOT_Dictionary_Coder::begin_stream(KOF_String *out, bool binary) {
  Write_Stream &w = write_stream();
  bool nested = w.out != nullptr;
  if (!nested) {
    w.root = &w;
    w.failed = false;
    out->set_KOF_length(0);
    drop_links_below();
  }
  w.out = out;
  w.streaming = true;
  w.binary = binary;
  w.emitted = 0;
  // The value forms are the coder's for the whole object: the family's own
  // are laid straight into the output; a subclass's go through its
  // KOT_write_value. (The coder's class is looked at once: comparing type
  // records may compare their names.)
  if (w.family == Write_Stream::k_family_unknown) {
    const std::type_info &type = typeid(*this);
    w.family = type == typeid(KOT_Binary_Dictionary_Coder) ? Write_Stream::k_family_binary
               : type == typeid(KOT_Text_Dictionary_Coder) ? Write_Stream::k_family_text
               : type == typeid(KOT_Dictionary_Coder)      ? Write_Stream::k_family_base
                                                           : Write_Stream::k_family_other;
  }
  if (w.family == Write_Stream::k_family_binary ||
      (w.family == Write_Stream::k_family_base && encoding_type == 1)) {
    w.value_form = Write_Stream::k_binary_form;
  } else if (w.family == Write_Stream::k_family_text ||
             (w.family == Write_Stream::k_family_base && encoding_type == 0)) {
    w.value_form = Write_Stream::k_text_form;
  } else {
    w.value_form = Write_Stream::k_coder_form;
  }
  w.family_class_names = w.value_form != Write_Stream::k_coder_form;
  w.text_values = KOT_writes_text_values();
  if (!binary && w.tabs.size() != level) w.tabs.assign(level, '\t');
}

// Inlined into the puts: a pair's key and value go out without a call.
[[gnu::always_inline]] inline char *KOT_Dictionary_Coder::open_direct_pair(
    const char *key, uint32_t key_length, size_t most, const char *source, size_t source_length) {
  Write_Stream *ws = write_stream_;
  if (!ws || !ws->streaming || ws->root->failed) return nullptr;
  Write_Stream &w = *ws;
  KOF_String *out = w.out;
  // Bytes that lie in the output would move if it grows: such a pair goes
  // through the lists, which copy it first.
  if (lies_in(out, key, key_length) || lies_in(out, source, source_length)) return nullptr;
  if (w.emitted < keys->length) flush_pairs();  // the pairs before are complete
  size_t tabs = w.binary ? 0 : w.tabs.size();
  // binary: key length, key, value length, value; text: tabs, key, " = \t",
  // value, ";\n". Room made once per pair, cut to the value's length by the
  // close.
  size_t room = (w.binary ? 8 + size_t(key_length) : tabs + size_t(key_length) + 6) + most;
  char *at;
  if (out->storage_mode == KOF_STORAGE_OWNED && out->capacity - out->length >= room) {
    at = out->characters + out->length;  // the common case: room left
    out->length += static_cast<uint32_t>(room);
  } else if (!(at = emit_space(room))) {
    return nullptr;
  }
  char *key_at;
  char *value;
  if (w.binary) {
    std::memcpy(at, &key_length, 4);
    key_at = at + 4;
    value = key_at + key_length + 4;
  } else {
    put_bytes(at, w.tabs.data(), tabs);
    key_at = at + tabs;
    std::memcpy(key_at + key_length, " = \t", 4);
    value = key_at + key_length + 4;
  }
  put_bytes(key_at, key, key_length);
  w.open_key_at = static_cast<uint32_t>(key_at - out->characters);
  w.open_key_length = key_length;
  w.open_value_at = static_cast<uint32_t>(value - out->characters);
  return value;
}

[[gnu::always_inline]] inline void KOT_Dictionary_Coder::close_direct_pair(size_t length) {
  Write_Stream &w = *write_stream_;
  KOF_String *out = w.out;
  char *value = out->characters + w.open_value_at;
  uint32_t n = static_cast<uint32_t>(length);
  if (w.binary) {
    std::memcpy(value - 4, &n, 4);
    out->length = w.open_value_at + n;
  } else {
    std::memcpy(value + n, ";\n", 2);
    out->length = w.open_value_at + n + 2;
  }
  w.views.push_back({w.open_key_at, w.open_key_length, w.open_value_at, n});
  w.views_out = out;
}

void KOT_Dictionary_Coder::flush_pairs() {
  Write_Stream &w = *write_stream_;
  uint32_t count = keys ? keys->length : 0;  // the key count, read here (once per pair)
  for (; w.emitted < count; ++w.emitted) {
    KOF_String *k = keys->elements[w.emitted];
    KOF_String *v = values->elements[w.emitted];
    if (w.binary) {
      // key length, key, value length, value: room made once per pair
      char *at = emit_space(8 + size_t(k->length) + size_t(v->length));
      if (!at) continue;
      uint32_t n = k->length;
      std::memcpy(at, &n, 4);
      at += 4;
      if (n) std::memcpy(at, k->characters, n);
      at += n;
      n = v->length;
      std::memcpy(at, &n, 4);
      at += 4;
      if (n) std::memcpy(at, v->characters, n);
    } else {
      // tabs, key, " = \t", value, ";\n": room made once per pair
      size_t tabs = w.tabs.size();
      char *at = emit_space(tabs + size_t(k->length) + 4 + size_t(v->length) + 2);
      if (!at) continue;
      put_bytes(at, w.tabs.data(), tabs);
      at += tabs;
      put_bytes(at, k->characters, k->length);
      at += k->length;
      std::memcpy(at, " = \t", 4);
      at += 4;
      put_bytes(at, v->characters, v->length);
      at += v->length;
      std::memcpy(at, ";\n", 2);
    }
  }
}

bool KOT_Dictionary_Coder::stream_nested_object(ZQ_Root *object, KOF_String *key) {
  if (!write_stream_ || !write_stream_->streaming || !write_stream_->out) return false;
  Write_Stream &w = *write_stream_;
  KOT_Dictionary_Coder *nested = KOF_prepare_nested_coder_for(nullptr);
  // The key straight into the output, the value's length (binary) set
  // once the nested archive is laid out after it.
  std::string_view k = view(key);
  std::string copy;
  if (!open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), 0)) {
    if (!w.root->failed) {  // the key lies in the output, which moves as it grows
      copy.assign(k);
      k = copy;
    }
    if (w.root->failed || !open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), 0)) {
      // Nothing more is laid out: the pair is listed, its value empty.
      KOT_append_key_characters(k.data(), static_cast<uint32_t>(k.size()));
      return true;
    }
  }
  // The pair is open with an empty value: the nested coder lays its
  // archive out after it.
  uint32_t key_at = w.open_key_at, key_length = w.open_key_length, start = w.open_value_at;
  w.out->length = start;  // the room kept for a text pair's end is not used
  Write_Stream &below = nested->write_stream();
  below.out = w.out;
  below.root = w.root;
  nested->KOT_encode_root_object(object);
  below.out = nullptr;
  below.streaming = false;
  below.root = &below;
  uint32_t length = w.out->length - start;
  if (w.binary) {
    if (!w.root->failed) std::memcpy(w.out->characters + start - 4, &length, 4);
  } else {
    emit(";\n", 2);
  }
  w.views.push_back({key_at, key_length, start, length});
  w.views_out = w.out;
  return true;
}

void KOT_Dictionary_Coder::end_stream() {
  Write_Stream &w = *write_stream_;
  w.streaming = false;
  // The pairs of a level below are listed when the root's write ends: the
  // output may still grow until then.
  if (w.root != &w) return;
  KOF_String *out = w.out;
  w.out = nullptr;
  bool failed = w.failed;
  // The lists of this coder and the coders below take the pairs laid
  // straight into the output, as links into the finished output.
  for (KOT_Dictionary_Coder *c = this; c; c = c->nested_coder) {
    if (!c->write_stream_ || c->write_stream_->views.empty()) continue;
    // A failed write lists none of them: nothing was written.
    if (failed) {
      c->write_stream_->views.clear();
      c->write_stream_->views_out = nullptr;
    } else {
      c->list_written_pairs(out, true);
    }
  }
  if (failed) {
    encoding->set_KOF_length(0);
    report_fix(w.binary ? ZQ_SEL("KOT_write_binary_archive:") : ZQ_SEL("KOT_write_text_archive:"),
               "Archive exceeds 4 GiB, nothing written.");
  }
}

void KOT_Dictionary_Coder::KOT_parse_text_archive(KOF_String *bytes) {
  // The pairs link into the text where it lies (held for as long as they
  // stand), so nothing is copied per pair or per nesting level.
  Source_View source = hold_read_source(bytes);
  std::string_view text(source.characters, source.length);
  reading_kind = 0;
  key_name_mode = 2;
  read_cursor = 0;
  Read_Source &r = *read_source_;
  if (!charge_archive_budget(held_read_bytes(), 0, ZQ_SEL("KOT_parse_text_archive:"))) {
    is_empty = 0;
    return;
  }
  // The brackets are paired once, by the coder that reads the root text;
  // a nested read whose text lies inside the text read one level up uses
  // that table at the text's place in it (checked: the table must close
  // the text's first bracket at its end), else pairs its own. Values
  // shorter than k_shortest_paired are left to the plain scan, which
  // finds their closes in a few steps: the table stays about a tenth of
  // the brackets of a typical archive, and a short text is not paired.
  constexpr size_t k_shortest_paired = 512;
  Text_Read_State &state = text_state();
  state.table = nullptr;
  state.base = 0;
  const Text_Read_State *above = budget_parent_ ? budget_parent_->text_state_ : nullptr;
  bool inside_above = above && above->table && !text.empty() && text[0] == '{' &&
                      text.data() >= above->text &&
                      size_t(text.data() - above->text) <= above->length &&
                      text.size() <= above->length - size_t(text.data() - above->text);
  if (inside_above) {
    size_t base = above->base + size_t(text.data() - above->text);
    if (above->table->KOT_closing_after(base) == base + text.size()) {
      state.table = above->table;
      state.base = base;
    }
  }
  if (!state.table && text.size() >= k_shortest_paired &&
      std::memchr(text.data(), '{', text.size()) != nullptr) {
    state.own_table.KOT_build(text.data(), text.size(), k_shortest_paired);
    if (state.own_table.KOT_is_built()) state.table = &state.own_table;
  }
  state.text = text.data();
  state.length = text.size();
  // A nested text was last looked at when the root's brackets were paired:
  // its first lines are fetched at once rather than one after another, and
  // so are the lines after it (the next value of the text above, read
  // next, typically the next element of an array) while this one is read.
  if (inside_above) {
    const char *end = above->text + above->length;
    const char *after = text.data() + text.size();
    for (size_t at = 0; at < text.size() && at < 512; at += 64) __builtin_prefetch(text.data() + at);
    for (size_t at = 0; at < size_t(end - after) && at < 512; at += 64) __builtin_prefetch(after + at);
  }
  KOT_Coder_Text_Sink sink(this, text.data());
  KOT_Text_Parse_Result result =
      KOT_parse_text_dictionary(text.data(), text.size(), does_keep_silent != 0, &sink);
  if (r.over_budget) {
    // Reported as any read over the budget.
    charge_archive_budget(held_read_bytes(), r.pairs_allowed + 1, ZQ_SEL("KOT_parse_text_archive:"));
    is_empty = 0;
    return;
  }
  if (r.out_of_memory) return refuse_for_memory();
  note_linked_pairs();
  if (result.is_empty) {
    is_empty = 1;
    parse_failed = 0;
  } else {
    is_empty = 0;
    decode_failed = 0;
    parse_failed = result.did_fail;
  }
}

int64_t KOT_Dictionary_Coder::KOT_key_length_at(KOF_String *text, uint32_t position) {
  KOT_Coder_Text_Sink sink(this);
  std::string_view t = view(text);
  return KOT_text_key_length_at(t.data(), t.size(), position, &sink);
}

int64_t KOT_Dictionary_Coder::KOT_value_length_at(KOF_String *text, uint32_t position) {
  KOT_Coder_Text_Sink sink(this);
  std::string_view t = view(text);
  return KOT_text_value_length_at(t.data(), t.size(), position, &sink);
}

void KOT_Dictionary_Coder::KOT_read_archive(KOF_String *bytes) {
  std::string_view text = view(bytes);
  constexpr size_t header = sizeof(k_binary_header_text) - 1;
  try {
    if (text.size() > header && same_characters(text.data(), k_binary_header_text, header)) {
      KOT_read_binary_archive(bytes);
    } else {
      KOT_parse_text_archive(bytes);
    }
  } catch (const std::bad_alloc &) {
    refuse_for_memory();
    return;
  }
  if (data().print_key_values) print_read_pairs();
}

void KOT_Dictionary_Coder::refuse_for_memory() {
  KOT_remove_all_pairs();
  parse_failed = 1;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_read_archive:"), this, KOF_note("Not enough memory to read the archive, data not read."));
}

void KOT_Dictionary_Coder::print_read_pairs() {
  if (!data().print_key_values) return;
  std::string out = "DEBUG: Key value pairs for file:";
  if (file) out += view(file->get_KOF_path());
  out += "\n\n";
  append_pair_lines(out, this);
  print_out(out.data(), out.size());
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_string(ZQ_Root *object,
                                                                  KOF_String *bytes) {
  try {
    KOT_read_archive(bytes);
  } catch (const std::bad_alloc &) {
    refuse_for_memory();
  }
  // A refused archive builds nothing and decodes nothing: an object handed
  // in comes back as it was, else the caller sees nil; parse_failed is set.
  if (parse_failed) return object;
  return KOT_decode_root_object_from_lists(object);
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_lists(ZQ_Root *object) {
  if (is_empty) {
    if (does_decode_class == 1) {
      if (object) object->KOF_release();
      return nullptr;
    }
    return object;
  }
  if (get_KOT_key_count() == 0) return object;
  if (object && does_decode_class != 1) return object->KOF_decode_with_coder(this);
  ZQ_Class *cls = KOT_decoded_class();
  if (object) {
    if (!cls || cls == object->get_KOF_class()) return object->KOF_decode_with_coder(this);
    object->KOF_release();
    return ZQ_Root::KOT_decoded_instance_with(cls, this);
  }
  if (!cls) {
    if (!does_keep_silent) print_out("Dictionary: Mandatory class key not found.\n", 43);
    return nullptr;
  }
  return ZQ_Root::KOT_decoded_instance_with(cls, this);
}

void KOT_Dictionary_Coder::reset_read_state(uint32_t kind) {
  reading_kind = kind;
  parse_failed = 0;
  decode_failed = 0;
  byte_order_swapped = 0;
  is_empty = 0;
}

void KOT_Dictionary_Coder::KOT_rewind_for_decoding() {
  reset_read_state(encoding_type);
  null_terminate_pairs(this);
}

// The dictionary coder: class-wide data, creation, options, class names,
// nested objects, root encoding and decoding and the text reader.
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
#include "toolkit/coding/kot_decoded_class_filter.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/kot_value_text.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "toolkit/coding/internal/kot_read_source.h"
#include "toolkit/coding/internal/kot_write_stream.h"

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

using namespace kot_coder_bytes;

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
      KOF_String *key = constant_string(KOT_print_key_values);
      data->print_key_values = preferences->KOF_bool_for_key(key) != 0;
      key->KOF_release();
      key = constant_string(KOT_print_key_values_on_encoding);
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
  // The parser's reports go to the console, as every fault report does.
  void KOT_text_print(const char *characters, size_t length) override {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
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

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kot_dictionary_coder_spelled_methods[] = {
    ZQ_METHOD("KOT_key_length_at:", &KOT_Dictionary_Coder::sent_key_length_at),
    ZQ_METHOD("KOT_value_length_at:", &KOT_Dictionary_Coder::sent_value_length_at),
};

ZQ_DEFINE_CLASS(KOT_Dictionary_Coder, KOF_Keyed_Coder, k_kot_dictionary_coder_spelled_methods, {})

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
  if (string) {
    // The archive is laid straight into the caller's string (it grows
    // there as it needs): no copy of the finished archive. The coder's
    // pairs, which link into it, go with the coder.
    string->set_KOF_length(0);
    KOF_String *own = coder->encoding;
    coder->encoding = string;
    coder->KOT_encode_root_object(object);
    coder->encoding = own;
  } else {
    coder->KOT_encode_root_object(object);
  }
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

namespace {
// A reading fault's line: on the console, like every other fault report.
void print_fault(const char *characters, size_t length) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{characters, static_cast<uint32_t>(length)});
}
}  // namespace

void KOT_Dictionary_Coder::report_fix(ZQ_Selector selector, const char *note) {
  if (does_keep_silent) return;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      selector, this, KOF_note(note));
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
  if (security_type == KOT_SECURITY_TYPE_OPEN) {
    if (KOF_String *name = object->KOF_archive_class_name_for_coder(this))
      return new_mapped_name(this, name->characters, name->length);
  }
  return new_written_class_name(this, object->get_KOF_class());
}

KOF_String *KOT_Dictionary_Coder::KOT_new_archive_name_for_class(ZQ_Class *cls) {
  if (!cls) return new_string(0);
  if (security_type == KOT_SECURITY_TYPE_OPEN) {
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
  if (key_name_mode != 1 && family() != k_family_other &&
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

// ---------------------------------------------------------------------------
// The thread's class filter.

namespace {
thread_local const KOT_Decoded_Class_Filter *coder_class_filter = nullptr;
}  // namespace

KOT_Decoded_Class_Filter::KOT_Decoded_Class_Filter(ZQ_Class *const *classes, uint32_t count)
    : classes_(classes), count_(classes ? count : 0), outer_(coder_class_filter) {
  coder_class_filter = this;
}

KOT_Decoded_Class_Filter::~KOT_Decoded_Class_Filter() { coder_class_filter = outer_; }

bool KOT_Decoded_Class_Filter::KOT_admits_class(const ZQ_Class *cls) {
  const KOT_Decoded_Class_Filter *filter = coder_class_filter;
  if (!filter) return true;
  if (!cls) return false;
  for (uint32_t i = 0; i < filter->count_; ++i)
    if (filter->classes_[i] == cls) return true;
  return false;
}

ZQ_Class *KOT_Dictionary_Coder::KOT_decoded_class() {
  ZQ_Class *cls = [this]() -> ZQ_Class * {
    uint32_t i, preferred;
    first_indices_of_keys(this, KOT_archive_class_key(),
                          security_type == KOT_SECURITY_TYPE_OPEN ? KOT_archive_preferred_class_key() : nullptr, &i, &preferred);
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
    if (security_type == KOT_SECURITY_TYPE_OPEN) {
      if (ZQ_Class *cls = promiscuous_class(name)) return cls;
    }
    if (!does_keep_silent) {
      std::string line = "Dictionary: Class named: \"";
      line.append(name->characters, name->length);
      line += "\" is not present in run time.\n";
      print_fault(line.data(), line.size());
    }
    return nullptr;
  }();
  if (!cls || KOT_Decoded_Class_Filter::KOT_admits_class(cls)) return cls;
  if (!does_keep_silent) {
    static const char k_refused[] = "Dictionary: Class not accepted by this reader.\n";
    print_fault(k_refused, sizeof k_refused - 1);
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
  ZQ_Class *cls = listed_class(value);
  if (!cls && security_type == KOT_SECURITY_TYPE_OPEN) cls = promiscuous_class(value);
  if (!cls) return default_class;
  return KOT_Decoded_Class_Filter::KOT_admits_class(cls) ? cls : default_class;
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
  return decode_value_below(nested, object, value);
}

ZQ_Root *KOT_Dictionary_Coder::decode_value_below(KOT_Dictionary_Coder *nested, ZQ_Root *object,
                                                  KOF_String *value) {
  if (nested != this) nested->foreign_source_ = value;
  ZQ_Root *result = nested->KOT_decode_root_object_from_string(object, value);
  nested->foreign_source_ = nullptr;
  return result;
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_object_of_class_for_key_status(ZQ_Root *object,
                                                                         ZQ_Class *cls,
                                                                         KOF_String *key,
                                                                         uint32_t *status) {
  // The coder below refuses an archived class outside `cls` before making it.
  KOT_Dictionary_Coder *nested = nested_coder ? nested_coder : KOF_prepare_nested_coder_for(owner);
  ZQ_Class *saved_required = nested->required_class_;
  nested->required_class_ = cls;
  ZQ_Root *result = KOF_decode_object_for_key_status(object, key, status);
  nested->required_class_ = saved_required;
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
  KOF_String *own = security_type == KOT_SECURITY_TYPE_OPEN ? object->KOF_archive_class_name_for_coder(this) : nullptr;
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
  if (security_type == KOT_SECURITY_TYPE_OPEN) {
    if (KOF_String *preferred = object->KOF_archive_preferred_class_name_for_coder(this)) {
      KOF_String *copy = new_mapped_name(this, preferred->characters, preferred->length);
      put_plain(copy->characters, copy->length, KOT_archive_preferred_class_key());
      copy->KOF_release();
    }
  }
  if (security_type != KOT_SECURITY_TYPE_CLOSED_NO_NOTICE && level == 0) {
    if (!notice_record) notice_record = (new KOT_Notice_Record)->KOF_init();
    KOF_encode_object_for_key(notice_record, KOT_archive_notice_key());
  }
  object->KOF_encode_with_coder(this);
}

void KOT_Dictionary_Coder::KOT_encode_root_object(ZQ_Root *object) {
  switch (encoding_type) {
    case KOT_ENCODING_TYPE_TEXT: return KOT_write_text_archive(object);
    case KOT_ENCODING_TYPE_BINARY: return KOT_write_binary_archive(object);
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

void KOT_Dictionary_Coder::KOT_parse_text_archive(KOF_String *bytes) {
  // The pairs link into the text where it lies (held for as long as they
  // stand), so nothing is copied per pair or per nesting level.
  Source_View source = hold_read_source(bytes);
  std::string_view text(source.characters, source.length);
  reading_kind = KOT_ENCODING_TYPE_TEXT;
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
  // shorter than k_shortest_value are left to the plain scan, which finds
  // their closes in a few steps: an object without nested objects (most
  // of an archive's, a line a value) stays out of the table, which would
  // otherwise hold twelve bytes for every object read beside the objects
  // themselves. A text shorter than k_shortest_paired is not paired.
  constexpr size_t k_shortest_paired = 512;
  constexpr size_t k_shortest_value = 256;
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
    state.own_table.KOT_build(text.data(), text.size(), k_shortest_value);
    if (state.own_table.KOT_is_built()) state.table = &state.own_table;
  }
  state.text = text.data();
  state.length = text.size();
  // The closes of the values this level holds are fetched while its first
  // pairs are read: the parse steps over each value to the pair after it,
  // and a value holding nested objects ends far ahead in the text.
  if (state.table) {
    const char *table_text = text.data() - state.base;
    if (inside_above) {
      state.table->KOT_fetch_inner_closes(state.base, table_text);
    } else if (const void *first = std::memchr(text.data(), '{', text.size())) {
      state.table->KOT_fetch_inner_closes(size_t(static_cast<const char *>(first) - text.data()), table_text);
    }
  }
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

int64_t KOT_Dictionary_Coder::sent_key_length_at(const char *position) {
  if (!position) return -1;
  KOT_Coder_Text_Sink sink(this);
  return KOT_text_key_length_at(position, std::strlen(position), 0, &sink);
}

void KOT_Dictionary_Coder::KOT_report_parse_error_length_at_start_key_count(const char *message, uint32_t length,
                                                                             const char *at, const char *start,
                                                                             uint32_t key_count) {
  parse_failed = 1;
  if (does_keep_silent || !message || !at || !start || at < start) return;
  std::string_view error_string;
  bool has_error_string = false;
  const std::string_view wanted = KOF_view(KOT_archive_error_string_key());
  const uint32_t count = std::min(key_count, get_KOT_key_count());
  for (uint32_t i = 0; i < count && !has_error_string; ++i) {
    if (KOF_view(KOT_key_at(i)) != wanted) continue;
    error_string = KOF_view(KOT_value_at(i));
    has_error_string = true;
  }
  const std::string line =
      KOT_text_parse_error_report(message, length, at, start, at + ::strnlen(at, 20),
                                  has_error_string ? error_string.data() : nullptr, error_string.size());
  print_fault(line.data(), line.size());
}

int64_t KOT_Dictionary_Coder::sent_value_length_at(const char *position) {
  if (!position) return -1;
  KOT_Coder_Text_Sink sink(this);
  return KOT_text_value_length_at(position, std::strlen(position), 0, &sink);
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

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_of_class_from_string(ZQ_Root *object, ZQ_Class *cls,
                                                                         KOF_String *bytes) {
  ZQ_Class *saved_required = required_class_;
  required_class_ = cls;
  ZQ_Root *result = KOT_decode_root_object_from_string(object, bytes);
  required_class_ = saved_required;
  return result;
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

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_into(ZQ_Root *object) {
  if (!object || is_empty || get_KOT_key_count() == 0) return object;
  return object->KOF_decode_with_coder(this);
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
  if (cls && required_class_ && !cls->KOF_is_subclass_of_class(required_class_) &&
      (!object || cls != object->get_KOF_class())) {
    // Refused before anything of the archived class is made.
    report_fix(ZQ_SEL("KOT_decode_object_of_class:for_key:status:"),
               "Archived object is not of the expected class, object dropped.");
    if (object) object->KOF_release();
    return nullptr;
  }
  if (object) {
    if (!cls || cls == object->get_KOF_class()) return object->KOF_decode_with_coder(this);
    object->KOF_release();
    return ZQ_Root::KOT_decoded_instance_with(cls, this);
  }
  if (cls && root_subclass_ && root_subclass_ != cls && root_subclass_->KOF_is_subclass_of_class(cls))
    cls = root_subclass_;
  if (!cls) {
    if (!does_keep_silent) print_fault("Dictionary: Mandatory class key not found.\n", 43);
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

void KOT_Dictionary_Coder::KOT_note_generic_encoding() {
  KOF_String *value = KOT_append_key(KOT_archive_message_key());
  append(value, view(data().generic_warning));
}

/*
 * Reads one request payload into an ordered component list and a registry of values by key.
 * NEV_read_input settles the layout, hands the bytes to the text, binary or inflating reader, then
 * follows at most one include and sorts the registry. Text is split first and unescaped
 * afterwards, while binary components are stored as they stand. The nesting field tells the text
 * reader whether it starts a new request or adds included text to the lists already filled. A bare
 * binary form, the byte order and the key mode must be set after initialisation and before
 * reading.
 */
#include "net/server/nev_request_input_string.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tables/kof_string_index.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/tables/kof_object_registry.h"
#include "net/server/nev_url_fetcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr char k_direct_prefix[] = "GET /direct?";
// Must equal the prefix's length without its closing null: it serves both the comparison and the
// offset at which the query starts.
constexpr uint32_t k_direct_prefix_length = 12;

// The query of a direct request line: what follows the prefix up to the line's
// end, without its carriage return and without the " HTTP/x.y" version that
// follows the last blank (a request target holds no raw blank), so a line
// ending in a bare line feed or naming another version loses nothing.
uint32_t direct_query_length(const char *text, uint32_t n) {
  const void *line_end = std::memchr(text, '\n', n);
  uint32_t end = line_end ? uint32_t(static_cast<const char *>(line_end) - text) : n;
  if (end > 0 && text[end - 1] == '\r') --end;
  // Searches from the back: in "a=1 HTTP/1.1" the last blank is at 3, so 3 is returned. A line
  // without a blank is taken whole.
  for (uint32_t i = end; i > 0; --i)
    if (text[i - 1] == ' ') return i - 1;
  return end;
}

// Copies the four bytes out because a key of odd length can leave the next number at an unaligned
// address.
uint32_t read_uint32(const char *at, bool swap) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return swap ? __builtin_bswap32(value) : value;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works in place, since the output never outgrows the input and `out` never passes `i`. Decoded
// bytes are not looked at again, so "%2541" becomes "%41" and a second call would change it
// further. Strings with a nonzero storage mode are left untouched.
void unescape(KOF_String *text, bool form) {
  if (!text || text->length == 0 || text->storage_mode != 0) return;
  char *s = text->characters;
  uint32_t n = text->length, out = 0;
  for (uint32_t i = 0; i < n; ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < n && (s[i + 1] == '{' || s[i + 1] == '}')) {
      s[out++] = s[++i];
    } else if (c == '%' && i + 2 < n && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      s[out++] = char(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else if (form && c == '+') {
      s[out++] = ' ';
    } else {
      s[out++] = c;
    }
  }
  text->length = out;
}

// The prefix must be given in lower case, as only the text's side is folded.
bool starts_with_ignoring_case(const KOF_String *text, const char *prefix) {
  size_t n = std::strlen(prefix);
  if (text->length < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text->characters[i])) != prefix[i]) return false;
  return true;
}

KOF_Console *console() { return KOF_Console::get_KOF_shared_console(); }

void print_line(const std::string &line) {
  console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

}  // namespace

extern "C" {
void NEV_unescape(KOF_String *text) { unescape(text, false); }
void NEV_unescape_form(KOF_String *text) { unescape(text, true); }
}

// A hit is checked against the stored string itself, so an index that was
// emptied or changed behind the cache's back is searched again.
struct NEV_Request_Input_String::Key_Cache {
  // Plain pointers that hold no reference of their own, so NEV_init_with_server starts a new map
  // whenever it makes a new index.
  std::unordered_map<std::string, KOF_String *> stored;
};

ZQ_DEFINE_CLASS(NEV_Request_Input_String, ZQ_Root, {}, {})

NEV_Request_Input_String *NEV_Request_Input_String::KOF_init() { return NEV_init_with_server(nullptr); }

// Resets key mode, input form and byte order, so these must be set after it. The include settings
// and the size limits keep their values.
NEV_Request_Input_String *NEV_Request_Input_String::NEV_init_with_server(ZQ_Root *server) {
  ZQ_Root::KOF_init();
  owner = server;
  method_code = 0;
  key_mode = NEV_KEY_MODE_COMPONENTS;
  input_form = NEV_INPUT_TEXT;
  byte_order = 0;
  nesting = 0;
  ZQ_RELEASE(components);
  ZQ_RELEASE(registry);
  ZQ_RELEASE(string_index);
  ZQ_RELEASE(key_probe_);
  components = (new KOF_String_List)->KOF_init_with_capacity(128);
  string_index = (new KOF_String_Index)->KOF_init();
  registry = (new KOF_Object_Registry)->KOF_init_with_string_index(string_index);
  key_probe_ = (new KOF_String)->KOF_init_with_characters_length(nullptr, 0);
  delete key_cache_;
  key_cache_ = new Key_Cache;
  auto intern = [this](const char *name) {
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(name, uint32_t(std::strlen(name))));
    return string_index->KOF_intern_string(text.get());
  };
  // Interned up front so that each has a table index, which is what the registry is keyed by;
  // NEV_value_for_key then needs no text search.
  string_encoding_type_key = intern("string_encoding_type");
  input_string_path_key = intern("input_string_path");
  input_string_url_key = intern("input_string_url");
  return this;
}

NEV_Request_Input_String::~NEV_Request_Input_String() {
  ZQ_RELEASE(registry);
  ZQ_RELEASE(components);
  ZQ_RELEASE(string_index);
  ZQ_RELEASE(key_probe_);
  delete key_cache_;
  ZQ_RELEASE(subclass_object);
  ZQ_RELEASE(include_folder);
  ZQ_RELEASE(url_fetcher);
}

void NEV_Request_Input_String::NEV_enable_includes_in_folder_fetcher(KOF_String *folder,
                                                                     NEV_URL_Fetcher *fetcher) {
  // Without a folder, include_file has nothing to confine a path to and refuses it.
  ZQ_RELEASE(include_folder);
  if (folder) include_folder = folder->KOF_copy();
  ZQ_assign_retained(url_fetcher, fetcher);
  includes_enabled = 1;
}

void NEV_Request_Input_String::NEV_disable_includes() {
  includes_enabled = 0;
  ZQ_RELEASE(include_folder);
  ZQ_RELEASE(url_fetcher);
}

KOF_String *NEV_Request_Input_String::NEV_value_for_key(KOF_String *interned_key) {
  if (!interned_key || interned_key->table_index == KOF_NOT_FOUND) return nullptr;
  return registry->KOF_registered_string_for_key(interned_key->table_index);
}

KOF_String *NEV_Request_Input_String::NEV_value_for_name(KOF_String *name) {
  ZQ_Root *value = registry->KOF_object_for_text(name);
  // Takes exactly KOF_String: a value of another class, even a derived one, counts as absent.
  if (!value || value->get_KOF_class() != KOF_String::KOF_class_record()) return nullptr;
  return static_cast<KOF_String *>(value);
}

void NEV_Request_Input_String::clear_lists() {
  components->KOF_remove_all_elements();
  registry->KOF_remove_all_elements();
}

void NEV_Request_Input_String::NEV_read_input(KOF_Bytes *payload) {
  const char *bytes = payload ? reinterpret_cast<const char *>(payload->elements) : nullptr;
  uint32_t n = payload ? payload->length : 0;
  nesting = 0;
  // The bare form has no header to recognise it by, so it counts only when the caller has set it.
  // Any other form set beforehand is replaced by what the bytes show.
  if (input_form == NEV_INPUT_BARE_BINARY) {
    read_binary_bytes(bytes, n);
  } else if (n >= k_direct_prefix_length && std::memcmp(bytes, k_direct_prefix, k_direct_prefix_length) == 0) {
    input_form = NEV_INPUT_DIRECT;
    read_text_bytes(bytes, n);
  } else {
    // The fourth byte picks the layout. Values other than the two binary ones, 2 and 3 among them,
    // read as text, so a payload cannot choose the bare form through this byte.
    int8_t form = n > 3 ? int8_t(bytes[3]) : 0;
    if (form == NEV_INPUT_BINARY) {
      input_form = NEV_INPUT_BINARY;
      read_binary_bytes(bytes, n);
    } else if (form == NEV_INPUT_COMPRESSED_BINARY) {
      input_form = NEV_INPUT_COMPRESSED_BINARY;
      inflate_and_read(bytes, n);
    } else {
      input_form = NEV_INPUT_TEXT;
      read_text_bytes(bytes, n);
    }
  }
  // Comes after the main input is read and before the keys are sorted, so that included pairs are
  // sorted with the rest. NEV_read_text and NEV_read_binary do neither step.
  read_includes();
  nesting = 0;
  registry->KOF_sort_keys();
}

void NEV_Request_Input_String::inflate_and_read(const char *bytes, uint32_t n) {
  // Cleared before the length test, so a payload too short to hold anything does not leave the
  // previous request's values behind.
  clear_lists();
  if (n <= 4) return;
  // Room for twelve times the compressed bytes to start, within the cap;
  // the expansion grows the string further when it needs to.
  uint64_t room = std::min<uint64_t>(uint64_t(n) * 12, uint64_t(maximum_inflated_length) + 4);
  ZQ_Ref<KOF_String> inflated((new KOF_String)->KOF_init_with_capacity(uint32_t(room)));
  // The first four bytes travel uncompressed and are put back in front of the expansion. The
  // result is laid out like a plain binary payload, with the method code still at byte 2 and the
  // rest of the 128-byte header coming from the compressed part.
  inflated->KOF_append_characters_length(bytes, 4);
  ZQ_Ref<KOF_String> source((new KOF_String)->KOF_init_with_characters_length(const_cast<char *>(bytes), n));
  int32_t status = KOF_decompress_string_to_string_capped(source.get(), 4, inflated.get(), maximum_inflated_length);
  if (status != 0) {
    const char *note = status == -5 ? "Compressed request expands past its limit; nothing read."
                                    : "Compressed request does not inflate; nothing read.";
    console()->KOF_report_algorithm_warning_object_note(ZQ_SEL("NEV_read_input:"), this, KOF_note(note));
    return;
  }
  read_binary_bytes(inflated->characters, inflated->length);
}

void NEV_Request_Input_String::NEV_read_text(KOF_Bytes *payload) {
  read_text_bytes(payload ? reinterpret_cast<const char *>(payload->elements) : nullptr,
                  payload ? payload->length : 0);
}

void NEV_Request_Input_String::NEV_read_binary(KOF_Bytes *payload) {
  read_binary_bytes(payload ? reinterpret_cast<const char *>(payload->elements) : nullptr,
                    payload ? payload->length : 0);
}

void NEV_Request_Input_String::read_text_bytes(const char *bytes, uint32_t n) {
  const char *text = bytes;
  uint32_t length = n;
  // Only the outer input clears the lists and has a header or request line to skip; included text
  // is components from its first byte.
  if (nesting == 0) {
    clear_lists();
    if (input_form == NEV_INPUT_DIRECT) {
      method_code = 0;
      if (n < k_direct_prefix_length + 1) return;
      text = bytes + k_direct_prefix_length;
      length = direct_query_length(text, n - k_direct_prefix_length);
    } else {
      if (n <= NEV_REQUEST_HEADER_SIZE) return;
      method_code = int8_t(bytes[2]);
      // An unknown method leaves the lists empty, though method_code keeps the value read.
      if (method_code > NEV_METHOD_MAXIMUM) return;
      text = bytes + NEV_REQUEST_HEADER_SIZE;
      length = n - NEV_REQUEST_HEADER_SIZE;
    }
  }
  if (length == 0 || !text) return;
  split_text(text, length);
  // Unescaping follows splitting, so an escaped separator is data: "a=1%262" gives one pair with
  // the value "1&2". Keys were interned before this and keep their escapes.
  if (nesting == 0) NEV_unescape_all();
}

void NEV_Request_Input_String::split_text(const char *text, uint32_t length) {
  uint32_t start = 0;
  // Runs one step past the end so that the last component is closed without a trailing "&". Two
  // separators in a row give an empty component, which keeps later positions unchanged.
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '&') continue;
    // A backslash just before "&" separates too and is dropped.
    uint32_t end = (i < length && i > start && text[i - 1] == '\\') ? i - 1 : i;
    const char *component = text + start;
    uint32_t size = end - start;
    components->KOF_append_c_string(KOF_C_String{component, size});
    if (key_mode == NEV_KEY_MODE_PAIRS) {
      // The first "=" divides, so "a=b=c" is key "a" with value "b=c". A component without one
      // stays in the list but registers nothing.
      const void *equals = std::memchr(component, '=', size);
      if (equals) {
        uint32_t key_length = uint32_t(static_cast<const char *>(equals) - component);
        add_pair(component, key_length, component + key_length + 1, size - key_length - 1);
      }
    }
    start = i + 1;
  }
}

void NEV_Request_Input_String::add_pair(const char *key, uint32_t key_length, const char *value,
                                        uint32_t value_length) {
  while (key_length && is_blank(*key)) ++key, --key_length;
  while (key_length && is_blank(key[key_length - 1])) --key_length;
  // A key of blanks alone registers nothing; its component is already in the list. Escaped blanks
  // are not trimmed, as they are still escaped here.
  if (key_length == 0) return;
  while (value_length && is_blank(*value)) ++value, --value_length;
  while (value_length && is_blank(value[value_length - 1])) --value_length;
  register_pair(key, key_length, value, value_length);
}

void NEV_Request_Input_String::register_pair(const char *key, uint32_t key_length, const char *value,
                                             uint32_t value_length) {
  KOF_String *stored;
  std::string key_text(key, key_length);
  auto cached = key_cache_->stored.find(key_text);
  if (cached != key_cache_->stored.end() && cached->second->length == key_length &&
      cached->second->table_index != KOF_NOT_FOUND &&
      std::memcmp(cached->second->characters, key, key_length) == 0) {
    stored = cached->second;
  } else {
    // The probe merely points at the key's bytes in the input. What is cached and used from here
    // on is the string the index returns.
    key_probe_->KOF_string_set_link_to_c_string(KOF_C_String{key, key_length});
    stored = string_index->KOF_intern_string(key_probe_);
    if (!stored) return;
    key_cache_->stored[std::move(key_text)] = stored;
  }
  KOF_String *text = (new KOF_String)->KOF_string_init_with_elements_count(value, value_length);
  // The new string is handed over to the registry; nothing here releases it.
  registry->KOF_register_owned_key(text, stored->table_index);
}

// All or nothing once the components begin: a length that does not fit clears both lists, so no
// caller sees half a request. Pairs are registered whatever the key mode, and bytes after the last
// component are ignored.
void NEV_Request_Input_String::read_binary_bytes(const char *bytes, uint32_t n) {
  const char *at = bytes;
  uint32_t remaining = n;
  if (nesting == 0) clear_lists();
  if (input_form == NEV_INPUT_BARE_BINARY) {
    method_code = 0;
  } else {
    if (n <= NEV_REQUEST_HEADER_SIZE) return;
    method_code = int8_t(bytes[2]);
    if (method_code > NEV_METHOD_MAXIMUM) return;
    at += NEV_REQUEST_HEADER_SIZE;
    remaining -= NEV_REQUEST_HEADER_SIZE;
  }
  if (remaining < 4 || !at) return;
  bool swap = byte_order == 2;
  uint32_t count = read_uint32(at, swap);
  at += 4;
  remaining -= 4;
  if (count == 0) return;
  // Every component takes at least its 8-byte head.
  if (count > remaining / 8) {
    clear_lists();
    return;
  }
  for (uint32_t c = 0; c < count; ++c) {
    if (remaining < 8) return clear_lists();
    uint32_t kind = read_uint32(at, swap);
    uint32_t length = read_uint32(at + 4, swap);
    at += 8;
    remaining -= 8;
    if (kind > NEV_COMPONENT_PAIR || length > remaining) return clear_lists();
    const char *body = at;
    if (kind == NEV_COMPONENT_PAIR) {
      // A pair's body is key length, key, value length, value. Key "id" with value "7" makes
      // length 11: the value's length is at offset 6 and the value at 10.
      if (length < 8) return clear_lists();
      uint32_t key_length = read_uint32(body, swap);
      // Checked before the value's length is read, because that read lies at an offset the key
      // length decides.
      if (key_length > length - 8) return clear_lists();
      uint32_t value_length = read_uint32(body + 4 + key_length, swap);
      if (value_length != length - 8 - key_length) return clear_lists();
      components->KOF_append_c_string(KOF_C_String{body, length});
      if (key_length) register_pair(body + 4, key_length, body + 8 + key_length, value_length);
    } else {
      components->KOF_append_c_string(KOF_C_String{body, length});
    }
    at += length;
    remaining -= length;
  }
}

void NEV_Request_Input_String::NEV_unescape_all() {
  bool form = false;
  if (key_mode == NEV_KEY_MODE_PAIRS) {
    KOF_String *type = NEV_value_for_key(string_encoding_type_key);
    if (type) {
      uint64_t value = 0;
      uint32_t i = 0;
      // Stops once the value reaches 100, so a long run of digits cannot overflow and wrap round
      // to 1.
      while (i < type->length && type->characters[i] >= '0' && type->characters[i] <= '9' && value < 100)
        value = value * 10 + uint32_t(type->characters[i++] - '0');
      form = i > 0 && value == 1;
    }
  }
  KOF_Object_Array *values = registry->get_KOF_pool_objects();
  for (uint32_t i = 0; i < values->length; ++i) {
    ZQ_Root *value = values->elements[i];
    if (value && value->get_KOF_class() == KOF_String::KOF_class_record())
      unescape(static_cast<KOF_String *>(value), form);
  }
  // Components and registered values are separate strings, so each set is unescaped once on its
  // own.
  for (uint32_t i = 0; i < components->length; ++i) unescape(components->elements[i], form);
}

void NEV_Request_Input_String::read_includes() {
  // A path wins when both keys are present. In text input the value is already unescaped, so
  // "a%2Fb" is confined as "a/b". This runs once per payload, so include keys inside included text
  // are not followed.
  KOF_String *path = NEV_value_for_key(input_string_path_key);
  KOF_String *url = path ? nullptr : NEV_value_for_key(input_string_url_key);
  if (!path && !url) return;
  if (!includes_enabled) {
    console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("NEV_read_input:"), this, KOF_note("Input string includes are not enabled; nothing included."));
    return;
  }
  if (path)
    include_file(path);
  else
    include_url(url);
}

void NEV_Request_Input_String::include_file(KOF_String *path) {
  std::string target(path->characters, path->length);
  std::string full;
  if (include_folder) full = KOF_confined_path(include_folder->KOF_string_view(), target);
  if (full.empty()) {
    print_line("Input string with path: " + target + " is outside the data folder.\n");
    return;
  }
  // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO; the
  // regular-file test below then turns it away.
  int descriptor = open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    print_line("Input string with path: " + target + " does not exist.\n");
    return;
  }
  struct stat status;
  // Asks the open descriptor, not the path, so the file tested is the file read even if the name
  // is replaced meanwhile.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      uint64_t(status.st_size) > maximum_include_length) {
    close(descriptor);
    print_line("Input string with path: " + target + " is not a readable file within the size limit.\n");
    return;
  }
  ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init_with_capacity(uint32_t(status.st_size) + 1));
  uint32_t total = 0;
  // One read may return less than asked for. The size from fstat bounds the total, so bytes
  // appended since then are not taken.
  while (total < uint32_t(status.st_size)) {
    ssize_t got = read(descriptor, contents->characters + total, uint32_t(status.st_size) - total);
    if (got <= 0) break;
    total += uint32_t(got);
  }
  close(descriptor);
  // The bytes were read straight into the storage, so the length has to be set by hand.
  contents->length = total;
  if (total == 0) return;
  nesting = 1;
  read_text_bytes(contents->characters, contents->length);
}

void NEV_Request_Input_String::include_url(KOF_String *url) {
  if (!starts_with_ignoring_case(url, "http://") && !starts_with_ignoring_case(url, "https://")) {
    console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("NEV_read_input:"), this, KOF_note("Only http and https addresses are included."));
    return;
  }
  if (!url_fetcher) return;
  ZQ_Ref<KOF_String> address(url->KOF_copy());
  ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init());
  if (!url_fetcher->NEV_fetch_url_into(address.get(), contents.get())) return;
  if (contents->length > url_fetcher->maximum_length) {
    console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("NEV_read_input:"), this, KOF_note("Fetched input is longer than the fetcher's limit; dropped."));
    return;
  }
  if (contents->length == 0) return;
  // Makes the reader add to the request's lists instead of clearing them; NEV_read_input sets it
  // back to 0. Values added this way are not unescaped.
  nesting = 1;
  read_text_bytes(contents->characters, contents->length);
}

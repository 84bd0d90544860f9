// The request input string: turns the payload of a request into an ordered
// list of component strings and, in pair mode, a registry of key -> value
// strings. Five input forms carry three layouts: text components joined by
// "&" (key=value pairs among them), the short positional form, and binary
// components (kind, length, body).
//
// Including further input from a file ("input_string_path", confined to a
// data folder) or an address ("input_string_url", through a URL fetcher) is
// off unless the owner turns it on; requests from outside never get it.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_Object_Registry;
class KOF_String_Index;
class NEV_URL_Fetcher;

// How the payload carries its components.
enum NEV_Input_Form : uint32_t {
  NEV_INPUT_TEXT = 0,
  NEV_INPUT_BINARY = 1,
  NEV_INPUT_DIRECT = 2,
  NEV_INPUT_BARE_BINARY = 3,
  NEV_INPUT_COMPRESSED_BINARY = 4
};

enum NEV_Key_Mode : uint32_t {
  NEV_KEY_MODE_COMPONENTS = 1,
  NEV_KEY_MODE_PAIRS = 2
};

// Method codes of the request header; 3 asks for a reply of headers only.
enum NEV_Method_Code : int32_t {
  NEV_METHOD_HEADERS_ONLY = 3,
  NEV_METHOD_MAXIMUM = 3
};

enum : uint32_t {
  NEV_REQUEST_HEADER_SIZE = 128,
  // Binary component kinds: 0 and 1 a value, 2 a key and a value.
  NEV_COMPONENT_PAIR = 2
};

class NEV_Request_Input_String : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Request_Input_String)

  // The server or other owner (not retained).
  ZQ_Root *owner = nullptr;
  // Slot for subclasses; released with the request.
  ZQ_Root *subclass_object = nullptr;
  int32_t method_code = 0;
  uint32_t key_mode = NEV_KEY_MODE_COMPONENTS;
  uint32_t input_form = NEV_INPUT_TEXT;
  // 2 when the packet header came byte-swapped.
  uint32_t byte_order = 0;
  KOF_String_List *components = nullptr;
  KOF_String_Index *string_index = nullptr;
  KOF_Object_Registry *registry = nullptr;
  // 1 while included input is parsed.
  uint32_t nesting = 0;
  // Interned in the string index.
  KOF_String *string_encoding_type_key = nullptr;
  KOF_String *input_string_path_key = nullptr;
  KOF_String *input_string_url_key = nullptr;
  // Includes: off until NEV_enable_includes_in_folder_fetcher.
  uint8_t includes_enabled = 0;
  KOF_String *include_folder = nullptr;
  NEV_URL_Fetcher *url_fetcher = nullptr;
  // Longest included file.
  uint32_t maximum_include_length = 16u << 20;
  // Longest expansion of a compressed payload.
  uint32_t maximum_inflated_length = 256u << 20;

  NEV_Request_Input_String *KOF_init() override;
  NEV_Request_Input_String *NEV_init_with_server(ZQ_Root *server);

  // Reads a whole payload; afterwards the components and (pair mode) the
  // registry describe the request. Invalid input leaves them empty.
  void NEV_read_input(KOF_Bytes *payload);
  void NEV_read_text(KOF_Bytes *payload);
  void NEV_read_binary(KOF_Bytes *payload);
  void NEV_unescape_all();

  // Turns the include keys on: paths inside `folder` (nil: no file
  // includes), addresses through `fetcher` (nil: no address includes).
  void NEV_enable_includes_in_folder_fetcher(KOF_String *folder, NEV_URL_Fetcher *fetcher);
  void NEV_disable_includes();

  // The value registered under an interned key, or under a name's text;
  // nil when absent.
  KOF_String *NEV_value_for_key(KOF_String *interned_key);
  KOF_String *NEV_value_for_name(KOF_String *name);

  uint32_t get_NEV_key_mode() const { return key_mode; }
  void set_NEV_key_mode(uint32_t mode) { key_mode = mode; }
  uint32_t get_NEV_input_form() const { return input_form; }
  void set_NEV_input_form(uint32_t form) { input_form = form; }
  uint32_t get_NEV_byte_order() const { return byte_order; }
  void set_NEV_byte_order(uint32_t order) { byte_order = order; }
  ZQ_Root *get_NEV_owner() const { return owner; }
  ZQ_Root *get_NEV_subclass_object() const { return subclass_object; }
  int32_t get_NEV_method_code() const { return method_code; }
  KOF_String_List *get_NEV_components() const { return components; }
  KOF_String_Index *get_NEV_string_index() const { return string_index; }
  KOF_Object_Registry *get_NEV_registry() const { return registry; }
  uint8_t get_NEV_includes_enabled() const { return includes_enabled; }
  uint32_t get_NEV_maximum_inflated_length() const { return maximum_inflated_length; }
  void set_NEV_maximum_inflated_length(uint32_t length) { maximum_inflated_length = length; }
  uint32_t get_NEV_maximum_include_length() const { return maximum_include_length; }
  void set_NEV_maximum_include_length(uint32_t length) { maximum_include_length = length; }

 protected:
  ~NEV_Request_Input_String() override;

 private:
  void read_text_bytes(const char *bytes, uint32_t length);
  void read_binary_bytes(const char *bytes, uint32_t length);
  void inflate_and_read(const char *bytes, uint32_t length);
  void read_includes();
  void include_file(KOF_String *path);
  void include_url(KOF_String *url);
  void split_text(const char *text, uint32_t length);
  // Text pairs are trimmed of blanks first; binary pairs are taken as they stand.
  void add_pair(const char *key, uint32_t key_length, const char *value, uint32_t value_length);
  void register_pair(const char *key, uint32_t key_length, const char *value, uint32_t value_length);
  void clear_lists();

  // A link string re-pointed at each key while it is interned.
  KOF_String *key_probe_ = nullptr;
  // Key text -> the index's stored string, so a key seen before is not
  // searched for again in the index.
  struct Key_Cache;
  Key_Cache *key_cache_ = nullptr;
};

extern "C" {
// Unescape a string in place: "\{" and "\}" become the brace, "%" and two
// hexadecimal digits the byte they give (any other "%" stays as it is);
// the form variant also turns "+" into a blank.
void NEV_unescape(KOF_String *text);
void NEV_unescape_form(KOF_String *text);
}

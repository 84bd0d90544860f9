#include "pageview/core/dru_request_key_reader.h"

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "foundation/tables/kof_string_index.h"
#include "net/server/nev_request_input_string.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/kit/kot_color_value.h"

#include <algorithm>
#include <cstdio>

namespace {

// Numbers are read from at most this many characters of a value.
constexpr uint32_t k_key_reader_number_limit = 31;

int key_reader_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pair of hexadecimal digits, read as "%2x" reads it (two digits
// directly; anything else, such as a blank or a sign, by the scan itself).
bool key_reader_read_pair(const char *at, uint8_t *out) {
  int high = key_reader_hex_digit(at[0]), low = key_reader_hex_digit(at[1]);
  if (high >= 0 && low >= 0) {
    *out = uint8_t(high * 16 + low);
    return true;
  }
  char pair[3] = {at[0], at[1], 0};
  unsigned value = 0;
  if (std::sscanf(pair, "%2x", &value) != 1) return false;
  *out = uint8_t(value);
  return true;
}


}  // namespace

ZQ_DEFINE_CLASS(DRU_Request_Key_Reader, ZQ_Root, {}, {})

DRU_Request_Key_Reader *DRU_Request_Key_Reader::KOF_init() { return DRU_init_with_request_input(nullptr); }

DRU_Request_Key_Reader *DRU_Request_Key_Reader::init_DRU_with_request(DRU_Page_View_Request *owner) {
  return DRU_init_with_request_input(owner);
}

DRU_Request_Key_Reader *DRU_Request_Key_Reader::DRU_init_with_request_input(NEV_Request_Input_String *input) {
  ZQ_Root::KOF_init();
  found = 0;
  request = input;
  last_value = nullptr;
  if (!probe) probe = (new KOF_String)->KOF_init_with_characters_length(nullptr, 0);
  if (!decoder) decoder = (new KOF_Widestring_Decoder)->KOF_init();
  return this;
}

DRU_Request_Key_Reader::~DRU_Request_Key_Reader() {
  ZQ_RELEASE(probe);
  ZQ_RELEASE(decoder);
}

KOF_String *DRU_Request_Key_Reader::DRU_key_named(KOF_C_String name) {
  return DRU_key_for_characters_length(name.char_c_array, name.length);
}

KOF_String *DRU_Request_Key_Reader::DRU_key_for_characters_length(const char *characters, uint32_t length) {
  if (!request || !request->string_index || !characters) return nullptr;
  probe->KOF_string_set_link_to_c_string(KOF_C_String{characters, length});
  KOF_String *key = request->string_index->KOF_intern_string(probe);
  probe->KOF_string_set_link_to_c_string(KOF_C_String{nullptr, 0});
  return key;
}

void DRU_Request_Key_Reader::DRU_finish_keys() {
  // Handles are the index's own strings, found by their table index: the
  // index keeps its order, so a later class's keys never renumber them.
}

KOF_String *DRU_Request_Key_Reader::DRU_value_for_key(KOF_String *key) {
  last_value = request && key ? request->NEV_value_for_key(key) : nullptr;
  return last_value;
}

KOF_String *DRU_Request_Key_Reader::DRU_value_for_key_named_length(const char *characters, uint32_t length) {
  last_value = nullptr;
  if (!request || !characters) return nullptr;
  probe->KOF_string_set_link_to_c_string(KOF_C_String{characters, length});
  last_value = request->NEV_value_for_name(probe);
  probe->KOF_string_set_link_to_c_string(KOF_C_String{nullptr, 0});
  return last_value;
}

uint8_t DRU_Request_Key_Reader::DRU_read_widestring_for_key(KOF_Widestring *output, KOF_String *key) {
  KOF_String *value = DRU_value_for_key(key);
  found = value ? 1 : 0;
  if (!value || !output) return found;
  if (value->length == 0) {
    output->KOF_remove_all_elements();
  } else {
    decoder->set_KOF_target_widestring(output);
    decoder->KOF_decode_utf8_string(value);
    decoder->set_KOF_target_widestring(nullptr);
  }
  return found;
}

namespace {

template <class T, class Read>
uint8_t key_reader_read_number(KOF_String *value, T *output, Read read) {
  if (!value || !output || value->length == 0) return 0;
  T number{};
  uint32_t used = read(value->characters, std::min(value->length, k_key_reader_number_limit), &number);
  if (used == 0) return 0;
  *output = number;
  return 1;
}

}  // namespace

uint8_t DRU_Request_Key_Reader::DRU_read_char_for_key(uint8_t *output, KOF_String *key) {
  int32_t number = 0;
  found = key_reader_read_number(DRU_value_for_key(key), &number, KOF_int_from_text);
  if (found && output) *output = uint8_t(number & 0xFF);
  return found;
}

uint8_t DRU_Request_Key_Reader::DRU_read_int_for_key(int32_t *output, KOF_String *key) {
  found = key_reader_read_number(DRU_value_for_key(key), output, KOF_int_from_text);
  return found;
}

uint8_t DRU_Request_Key_Reader::DRU_read_unsigned_for_key(uint32_t *output, KOF_String *key) {
  found = key_reader_read_number(DRU_value_for_key(key), output, KOF_unsigned_from_text);
  return found;
}

uint8_t DRU_Request_Key_Reader::DRU_read_double_for_key(double *output, KOF_String *key) {
  found = key_reader_read_number(DRU_value_for_key(key), output, KOF_double_from_text);
  return found;
}

uint8_t DRU_Request_Key_Reader::DRU_read_color_bytes_from_text(uint8_t *rgba, KOF_String *text) {
  found = 0;
  if (!text || !rgba) return 0;
  uint8_t bytes[4] = {255, 255, 255, 255};
  uint32_t pairs = std::min<uint32_t>(text->length / 2, 4);
  for (uint32_t i = 0; i < pairs; ++i)
    if (key_reader_read_pair(text->characters + 2 * i, &bytes[i])) found = 1;
  for (int i = 0; i < 4; ++i) rgba[i] = bytes[i];
  return found;
}

uint8_t DRU_Request_Key_Reader::DRU_read_color_bytes_for_key(uint8_t *rgba, KOF_String *key) {
  return DRU_read_color_bytes_from_text(rgba, DRU_value_for_key(key));
}

uint8_t DRU_Request_Key_Reader::DRU_apply_color_from_text(KOT_Color_Value *color, KOF_String *text) {
  uint8_t rgba[4];
  if (!DRU_read_color_bytes_from_text(rgba, text)) return 0;
  if (color)
    color->set_KOT_RGB(uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 |
                       uint32_t(rgba[3]) << 24);
  return 1;
}

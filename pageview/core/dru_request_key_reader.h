// The key reader: how makers and parsers read the values of the current
// page-view request. Key names become key handles once (strings interned in
// the request's key-name index, valid for the life of the request object);
// each read looks the key up, keeps the text as the last value and tells
// through the found flag whether it gave a value. Reads never fail outward:
// an absent key or an unreadable value leaves the output as it was.
#pragma once

#include "foundation/core/zq_root.h"

class DRU_Page_View_Request;
class KOF_Widestring;
class KOF_Widestring_Decoder;
class KOT_Color_Value;
class NEV_Request_Input_String;

class DRU_Request_Key_Reader : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Request_Key_Reader)

  // The result of the last read.
  uint8_t found = 0;
  // The request whose key-name index and values are read (not owned).
  NEV_Request_Input_String *request = nullptr;
  // Borrows the characters of a name for look-ups (owned).
  KOF_String *probe = nullptr;
  KOF_Widestring_Decoder *decoder = nullptr;  // owned
  // The text found by the last look-up (not owned; valid until the next parse).
  KOF_String *last_value = nullptr;

  DRU_Request_Key_Reader *KOF_init() override;
  DRU_Request_Key_Reader *init_DRU_with_request(DRU_Page_View_Request *owner);
  // The same over any request input (parsers that read without a maker).
  DRU_Request_Key_Reader *DRU_init_with_request_input(NEV_Request_Input_String *input);

  // The key handle of a name, added to the index when new.
  KOF_String *DRU_key_named(KOF_C_String name);
  KOF_String *DRU_key_for_characters_length(const char *characters, uint32_t length);
  // Closes the key table after a class has added its keys (handles stay
  // valid; nothing is renumbered).
  void DRU_finish_keys();

  // The text of a key, nil when absent; it becomes the last value.
  KOF_String *DRU_value_for_key(KOF_String *key);
  KOF_String *DRU_value_for_key_named_length(const char *characters, uint32_t length);

  // Typed reads; each answers the found flag too. Numbers are read from at
  // most the first 31 characters and stored only when a character was used.
  uint8_t DRU_read_widestring_for_key(KOF_Widestring *output, KOF_String *key);
  // A decimal integer's low 8 bits.
  uint8_t DRU_read_char_for_key(uint8_t *output, KOF_String *key);
  uint8_t DRU_read_int_for_key(int32_t *output, KOF_String *key);
  uint8_t DRU_read_unsigned_for_key(uint32_t *output, KOF_String *key);
  uint8_t DRU_read_double_for_key(double *output, KOF_String *key);
  // Colour text: up to four pairs of hexadecimal digits, red, green, blue,
  // alpha; a pair that is absent or unreadable gives 255. Found when a pair
  // was read; with no text the four bytes are left alone.
  uint8_t DRU_read_color_bytes_from_text(uint8_t *rgba, KOF_String *text);
  uint8_t DRU_read_color_bytes_for_key(uint8_t *rgba, KOF_String *key);
  // The same parse; when a pair was read the colour takes the packed value.
  uint8_t DRU_apply_color_from_text(KOT_Color_Value *color, KOF_String *text);

  uint8_t get_DRU_found() const { return found; }
  void set_DRU_found(uint8_t flag) { found = flag; }
  KOF_String *get_DRU_last_value() const { return last_value; }
  void set_DRU_last_value(KOF_String *value) { last_value = value; }
  NEV_Request_Input_String *get_DRU_request_input() const { return request; }

 protected:
  ~DRU_Request_Key_Reader() override;
};

// Streams that append what they print to a string: formatted text to a
// character string (KOF_String_Stream) or a wide string, one cell per byte
// (KOF_Widestring_Stream), or raw host-order bytes of each value
// (KOF_Binary_String_Stream). A target given to an initialiser or attached
// is borrowed; one the stream made itself is released with it.
#pragma once

#include "foundation/core/kof_stream.h"

class KOF_String_Stream : public KOF_Stream {
  ZQ_DECLARE_CLASS(KOF_String_Stream)

  KOF_String *target_string = nullptr;
  uint8_t owns_target = 0;
  // Nothing here moves it; kept for readers of the target.
  uint32_t read_position = 0;
  // Each formatted piece is printed here first (1024 bytes, owned).
  char *format_buffer = nullptr;

  static constexpr uint32_t k_format_buffer_size = 1024;

  // A new target string of capacity 1024, owned.
  KOF_String_Stream *KOF_init() override;
  KOF_String_Stream *KOF_init_with_string(KOF_String *target);
  KOF_String_Stream *KOF_attach_string(KOF_String *target);
  // Target emptied, read position and error count 0.
  void KOF_reset() override;

  void KOF_print_characters(KOF_C_String text) override;
  void KOF_print_string(KOF_String *text) override;
  void KOF_print_string_format(KOF_String *text, const char *format) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float_format(float value, const char *format) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  void KOF_print_pointer_format(const void *value, const char *format) override;

  KOF_String *get_KOF_string() const { return target_string; }
  void set_KOF_string(KOF_String *target) { target_string = target; }
  uint8_t get_KOF_owns_string() const { return owns_target; }
  void set_KOF_owns_string(uint8_t owns) { owns_target = owns; }
  uint32_t get_KOF_read_position() const { return read_position; }
  void set_KOF_read_position(uint32_t position) { read_position = position; }
  char *get_KOF_format_buffer() const { return format_buffer; }
  void set_KOF_format_buffer(char *buffer) { format_buffer = buffer; }

 protected:
  ~KOF_String_Stream() override;

  // Appends the formatted value (the whole piece, however long).
  template <class V>
  void append_formatted(const char *format, V value);
};

class KOF_Widestring_Stream : public KOF_Stream {
  ZQ_DECLARE_CLASS(KOF_Widestring_Stream)

  KOF_Widestring *target_widestring = nullptr;
  uint8_t owns_target = 0;
  uint32_t read_position = 0;
  char *format_buffer = nullptr;

  KOF_Widestring_Stream *KOF_init() override;
  KOF_Widestring_Stream *KOF_init_with_widestring(KOF_Widestring *target);
  KOF_Widestring_Stream *KOF_attach_widestring(KOF_Widestring *target);
  void KOF_reset() override;

  // 8-bit text is widened one cell per byte.
  void KOF_print_characters(KOF_C_String text) override;
  void KOF_print_string(KOF_String *text) override;
  void KOF_print_string_format(KOF_String *text, const char *format) override;
  void KOF_print_widestring(KOF_Widestring *text) override;
  void KOF_print_widestring_format(KOF_Widestring *text, const char *format) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float_format(float value, const char *format) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  void KOF_print_pointer_format(const void *value, const char *format) override;

  KOF_Widestring *get_KOF_widestring() const { return target_widestring; }
  void set_KOF_widestring(KOF_Widestring *target) { target_widestring = target; }
  uint8_t get_KOF_owns_widestring() const { return owns_target; }
  void set_KOF_owns_widestring(uint8_t owns) { owns_target = owns; }
  uint32_t get_KOF_read_position() const { return read_position; }
  void set_KOF_read_position(uint32_t position) { read_position = position; }
  char *get_KOF_format_buffer() const { return format_buffer; }
  void set_KOF_format_buffer(char *buffer) { format_buffer = buffer; }

 protected:
  ~KOF_Widestring_Stream() override;

  template <class V>
  void append_formatted(const char *format, V value);
};

// Every format is ignored: values are appended as their bytes in this
// machine's order (double 8, int, unsigned, hex and float 4, character and
// byte 1); lists print their elements with no delimiters.
class KOF_Binary_String_Stream : public KOF_String_Stream {
  ZQ_DECLARE_CLASS(KOF_Binary_String_Stream)

  uint8_t swaps_bytes = 0;

  KOF_Binary_String_Stream *KOF_init() override;

  void KOF_print_string_format(KOF_String *text, const char *format) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float_format(float value, const char *format) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  void KOF_print_delimited_list(KOF_Collection *list) override;
  void KOF_print_object_contents(ZQ_Root *object) override;

  uint8_t get_KOF_swaps_bytes() const { return swaps_bytes; }
  void set_KOF_swaps_bytes(uint8_t swaps) { swaps_bytes = swaps; }

 private:
  void append_bytes(const void *bytes, uint32_t count);
};

extern "C" {
void KOF_string_stream_class_setup(int32_t mode);
void KOF_widestring_stream_class_setup(int32_t mode);
void KOF_binary_string_stream_class_setup(int32_t mode);
}

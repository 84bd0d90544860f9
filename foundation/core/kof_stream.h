// The text stream: prints every basic value through a printf-style format
// that the stream holds, and whole objects and lists. The base writes to
// standard output and reads standard input; the console (standard error)
// and the string and file streams redirect the same operations.
//
// Formats and delimiters are borrowed: the stream keeps the pointer it is
// given, so the caller keeps the text alive while the stream uses it.
// Numbers print in the C locale whatever the process locale.
#pragma once

#include "foundation/base/kof_c_locale.h"
#include "foundation/core/zq_root.h"

#include <cstdio>

class KOF_Stream : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Stream)

  const char *character_format = "%c";
  const char *int_format = "%d";
  const char *unsigned_format = "%u";
  const char *float_format = "%g";
  const char *double_format = "%g";
  const char *byte_format = "'\\%03X'";
  const char *pointer_format = "%lu";
  const char *hex_format = "%08X";
  const char *date_format = "%m/%d/%Y %H:%M:%S";
  KOF_C_String list_opening = {"{", 1};
  KOF_C_String list_closing = {"}", 1};
  KOF_C_String list_separator = {", ", 2};
  uint32_t error_count = 0;
  // Work string of subclasses that compose text before writing it (owned).
  KOF_String *scratch_string = nullptr;

  // The one shared stream on standard output, made on first use.
  static KOF_Stream *get_KOF_shared_stream();

  KOF_Stream *KOF_init() override;
  virtual void KOF_reset();
  virtual void KOF_clear_errors();

  virtual void KOF_print_characters(KOF_C_String text);
  virtual void KOF_print_string(KOF_String *text);
  virtual void KOF_print_string_format(KOF_String *text, const char *format);
  virtual void KOF_print_widestring(KOF_Widestring *text);
  virtual void KOF_print_widestring_format(KOF_Widestring *text, const char *format);
  virtual void KOF_print_double(double value);
  virtual void KOF_print_double_format(double value, const char *format);
  virtual void KOF_receive_double(double *value);
  virtual void KOF_receive_double_format(double *value, const char *format);
  virtual void KOF_print_int(int32_t value);
  virtual void KOF_print_int_format(int32_t value, const char *format);
  virtual void KOF_receive_int(int32_t *value);
  virtual void KOF_receive_int_format(int32_t *value, const char *format);
  virtual void KOF_print_unsigned(uint32_t value);
  virtual void KOF_print_unsigned_format(uint32_t value, const char *format);
  virtual void KOF_receive_unsigned(uint32_t *value);
  virtual void KOF_receive_unsigned_format(uint32_t *value, const char *format);
  virtual void KOF_print_float(float value);
  virtual void KOF_print_float_format(float value, const char *format);
  virtual void KOF_receive_float(float *value);
  virtual void KOF_receive_float_format(float *value, const char *format);
  virtual void KOF_print_character(char value);
  virtual void KOF_print_character_format(char value, const char *format);
  virtual void KOF_receive_character(char *value);
  virtual void KOF_receive_character_format(char *value, const char *format);
  virtual void KOF_print_byte(uint8_t value);
  virtual void KOF_print_byte_format(uint8_t value, const char *format);
  virtual void KOF_print_hex(uint32_t value);
  virtual void KOF_print_hex_format(uint32_t value, const char *format);
  virtual void KOF_print_pointer(const void *value);
  virtual void KOF_print_pointer_format(const void *value, const char *format);
  // Asks the object to print itself on this stream (KOF_print_to:).
  virtual void KOF_print_object(ZQ_Root *object);
  // Asks the object to receive itself from this stream (KOF_receive_on:).
  virtual void KOF_receive_object(ZQ_Root *object);
  // Opening, the elements separated by the separator, closing.
  virtual void KOF_print_delimited_list(KOF_Collection *list);
  virtual void KOF_receive_delimited_list(KOF_Collection *list);
  // The elements one after another, no delimiters.
  virtual void KOF_print_list(KOF_Collection *list);
  virtual void KOF_receive_list(KOF_Collection *list);
  // Asks the object to print its contents on this stream (KOF_print_on:).
  virtual void KOF_print_object_contents(ZQ_Root *object);

  const char *get_KOF_character_format() const { return character_format; }
  void set_KOF_character_format(const char *format) { character_format = format; }
  const char *get_KOF_int_format() const { return int_format; }
  void set_KOF_int_format(const char *format) { int_format = format; }
  const char *get_KOF_unsigned_format() const { return unsigned_format; }
  void set_KOF_unsigned_format(const char *format) { unsigned_format = format; }
  const char *get_KOF_float_format() const { return float_format; }
  void set_KOF_float_format(const char *format) { float_format = format; }
  const char *get_KOF_double_format() const { return double_format; }
  void set_KOF_double_format(const char *format) { double_format = format; }
  const char *get_KOF_byte_format() const { return byte_format; }
  void set_KOF_byte_format(const char *format) { byte_format = format; }
  const char *get_KOF_pointer_format() const { return pointer_format; }
  void set_KOF_pointer_format(const char *format) { pointer_format = format; }
  const char *get_KOF_hex_format() const { return hex_format; }
  void set_KOF_hex_format(const char *format) { hex_format = format; }
  const char *get_KOF_date_format() const { return date_format; }
  void set_KOF_date_format(const char *format) { date_format = format; }
  KOF_C_String get_KOF_list_opening() const { return list_opening; }
  void set_KOF_list_opening(KOF_C_String text) { list_opening = text; }
  KOF_C_String get_KOF_list_closing() const { return list_closing; }
  void set_KOF_list_closing(KOF_C_String text) { list_closing = text; }
  KOF_C_String get_KOF_list_separator() const { return list_separator; }
  void set_KOF_list_separator(KOF_C_String text) { list_separator = text; }
  uint32_t get_KOF_error_count() const { return error_count; }
  void set_KOF_error_count(uint32_t count) { error_count = count; }

 protected:
  ~KOF_Stream() override;
};

// The default receiver for KOF_receive_object:; receives nothing.
class KOF_Receivable : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Receivable)
  virtual void KOF_receive_on(KOF_Stream *stream);
};

// printf / scanf in the C locale whatever the process locale. The format
// comes from the caller; the arguments must match it.
int ZQ_print_c_locale(FILE *file, const char *format, ...);
int ZQ_scan_c_locale(FILE *file, const char *format, ...);
// Reads one value through the format in the C locale; the value is set only
// when one was read. A double is read at double width whatever the format's
// length ("%g" reads a double; no format reads "%lg").
void ZQ_receive_c_locale(FILE *file, const char *format, double *value);
void ZQ_receive_c_locale(FILE *file, const char *format, int32_t *value);
void ZQ_receive_c_locale(FILE *file, const char *format, uint32_t *value);
void ZQ_receive_c_locale(FILE *file, const char *format, float *value);
void ZQ_receive_c_locale(FILE *file, const char *format, char *value);

extern "C" void KOF_stream_class_setup(int32_t mode);

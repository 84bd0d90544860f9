// Streams on files: KOF_File_Stream writes formatted text and reads values
// back through the stream's formats; KOF_Binary_File_Stream writes and
// reads the raw bytes of values, reversing the byte order of what it reads
// when asked to. Failures are counted in the error count (KOF_is_ok), not
// reported, except a file too large to read into a string.
//
// A relative path (one not beginning with '/') given to the opening
// operations has the class's default directory text put in front of it as
// it stands (no '/' inserted).
#pragma once

#include "foundation/core/kof_stream.h"

class KOF_File_Stream : public KOF_Stream {
  ZQ_DECLARE_CLASS(KOF_File_Stream)

  FILE *file_handle = nullptr;
  // Capacity 1024, owned, zero-terminated after each path operation.
  KOF_String *path = nullptr;

  // The default directory (borrowed; nil by default).
  static KOF_String *get_KOF_default_directory();
  static void set_KOF_default_directory(KOF_String *directory);

  KOF_File_Stream *KOF_init() override;
  virtual KOF_File_Stream *KOF_init_for_reading_path(KOF_String *file_path);
  virtual KOF_File_Stream *KOF_init_for_writing_path(KOF_String *file_path);
  // The same initialiser under its short spelling.
  KOF_File_Stream *KOF_init_for_reading(KOF_String *file_path) { return KOF_init_for_reading_path(file_path); }
  // A stream that is open is closed first.
  void KOF_open_for_reading_path(KOF_String *file_path);
  void KOF_open_for_writing_path(KOF_String *file_path);
  void KOF_open_for_reading();
  void KOF_open_for_writing();
  // Closes the file; the error count becomes 0.
  void KOF_close();
  uint8_t KOF_is_ok() const { return error_count == 0; }
  uint8_t KOF_stream_is_ok() const { return KOF_is_ok(); }

  void set_KOF_path(KOF_String *text);
  void set_KOF_path_string(KOF_String *text);
  void KOF_set_path_component(KOF_String *directory, KOF_String *name);
  void KOF_append_path_component(KOF_String *name);
  void KOF_append_path_extension(KOF_String *extension);
  // Cuts the path before its last '/'; a path without one becomes "/".
  void KOF_remove_last_path_component();

  // Reads the rest of the open file into the string, sized by the file's
  // size; an empty file leaves the string untouched. A file of 4 GiB or
  // more does not fit a string: refused with a report.
  void KOF_read_whole_file_into(KOF_String *text);
  void KOF_read_whole_contents_into(KOF_String *text) { KOF_read_whole_file_into(text); }
  void KOF_read_all_into(KOF_String *text) { KOF_read_whole_file_into(text); }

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
  void KOF_receive_double_format(double *value, const char *format) override;
  void KOF_receive_int_format(int32_t *value, const char *format) override;
  void KOF_receive_unsigned_format(uint32_t *value, const char *format) override;
  void KOF_receive_float_format(float *value, const char *format) override;
  void KOF_receive_character_format(char *value, const char *format) override;

  FILE *get_KOF_file_handle() const { return file_handle; }
  void set_KOF_file_handle(FILE *handle) { file_handle = handle; }
  KOF_String *get_KOF_path() const { return path; }
  void set_KOF_path_object(KOF_String *text) { path = text; }

 protected:
  ~KOF_File_Stream() override;

  void open_with_mode(const char *mode);
  void set_path_from(KOF_String *file_path);
  // Writes exactly `count` bytes; counts an error when fewer were written.
  void write_counted(const void *bytes, size_t count);
};

class KOF_Binary_File_Stream : public KOF_File_Stream {
  ZQ_DECLARE_CLASS(KOF_Binary_File_Stream)

  // 1: every number read has its byte order reversed.
  uint8_t swaps_bytes = 0;

  KOF_Binary_File_Stream *KOF_init() override;
  KOF_Binary_File_Stream *KOF_init_for_reading_path(KOF_String *file_path) override;
  KOF_Binary_File_Stream *KOF_init_for_writing_path(KOF_String *file_path) override;

  void KOF_print_string_format(KOF_String *text, const char *format) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float_format(float value, const char *format) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  // A short read stores 0 and counts an error.
  void KOF_receive_double_format(double *value, const char *format) override;
  void KOF_receive_int_format(int32_t *value, const char *format) override;
  void KOF_receive_unsigned_format(uint32_t *value, const char *format) override;
  void KOF_receive_float_format(float *value, const char *format) override;
  void KOF_receive_character_format(char *value, const char *format) override;

  uint8_t get_KOF_swaps_bytes() const { return swaps_bytes; }
  void set_KOF_swaps_bytes(uint8_t swaps) { swaps_bytes = swaps; }

 private:
  bool read_exactly(void *bytes, size_t count);
};

extern "C" {
void KOF_file_stream_class_setup(int32_t mode);
void KOF_binary_file_stream_class_setup(int32_t mode);
}

#include "foundation/streams/kof_file_streams.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_binary_header.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

KOF_String *g_default_directory = nullptr;

}  // namespace

ZQ_DEFINE_CLASS(KOF_File_Stream, KOF_Stream, {}, {})
ZQ_DEFINE_CLASS(KOF_Binary_File_Stream, KOF_File_Stream, {}, {})

// ---- Opening and closing -------------------------------------------------------------

KOF_String *KOF_File_Stream::get_KOF_default_directory() { return g_default_directory; }
void KOF_File_Stream::set_KOF_default_directory(KOF_String *directory) {
  g_default_directory = directory;
}

KOF_File_Stream *KOF_File_Stream::KOF_init() {
  KOF_Stream::KOF_init();
  if (file_handle) std::fclose(file_handle);  // a second initialisation
  file_handle = nullptr;
  ZQ_RELEASE(path);
  path = (new KOF_String)->KOF_init_with_capacity(1024);
  return this;
}

KOF_File_Stream *KOF_File_Stream::KOF_init_for_reading_path(KOF_String *file_path) {
  KOF_init();
  KOF_open_for_reading_path(file_path);
  return this;
}

KOF_File_Stream *KOF_File_Stream::KOF_init_for_writing_path(KOF_String *file_path) {
  KOF_init();
  KOF_open_for_writing_path(file_path);
  return this;
}

KOF_File_Stream::~KOF_File_Stream() {
  if (file_handle) std::fclose(file_handle);
  ZQ_RELEASE(path);
}

void KOF_File_Stream::set_path_from(KOF_String *file_path) {
  path->set_KOF_length(0);
  bool relative = !file_path || file_path->length == 0 || file_path->characters[0] != '/';
  if (relative && g_default_directory) path->KOF_string_append_array(g_default_directory);
  if (file_path) path->KOF_string_append_array(file_path);
}

void KOF_File_Stream::open_with_mode(const char *mode) {
  if (file_handle) std::fclose(file_handle);
  const char *name = path ? path->KOF_c_text() : nullptr;
  // A path holding a zero would open some other file: refused.
  bool whole = name && std::strlen(name) == path->length;
  file_handle = whole ? std::fopen(name, mode) : nullptr;
  error_count = file_handle ? 0 : 1;
}

void KOF_File_Stream::KOF_open_for_reading_path(KOF_String *file_path) {
  set_path_from(file_path);
  open_with_mode("r");
}

void KOF_File_Stream::KOF_open_for_writing_path(KOF_String *file_path) {
  set_path_from(file_path);
  open_with_mode("w");
}

void KOF_File_Stream::KOF_open_for_reading() { open_with_mode("r"); }
void KOF_File_Stream::KOF_open_for_writing() { open_with_mode("w"); }

void KOF_File_Stream::KOF_close() {
  if (file_handle) std::fclose(file_handle);
  file_handle = nullptr;
  error_count = 0;
}

// ---- Paths ---------------------------------------------------------------------------

void KOF_File_Stream::set_KOF_path(KOF_String *text) {
  if (text) path->KOF_string_copy_from(text);
  else path->set_KOF_length(0);
  path->KOF_null_terminate();
}

void KOF_File_Stream::set_KOF_path_string(KOF_String *text) { set_KOF_path(text); }

void KOF_File_Stream::KOF_set_path_component(KOF_String *directory, KOF_String *name) {
  set_KOF_path(directory);
  KOF_append_path_component(name);
}

void KOF_File_Stream::KOF_append_path_component(KOF_String *name) {
  path->KOF_append_characters_length("/", 1);
  if (name) path->KOF_string_append_array(name);
  path->KOF_null_terminate();
}

void KOF_File_Stream::KOF_append_path_extension(KOF_String *extension) {
  path->KOF_append_characters_length(".", 1);
  if (extension) path->KOF_string_append_array(extension);
  path->KOF_null_terminate();
}

void KOF_File_Stream::KOF_remove_last_path_component() {
  uint32_t slash = path->KOF_string_last_index_of_element('/');
  if (slash == KOF_NOT_FOUND) path->KOF_copy_characters_length("/", 1);
  else path->set_KOF_length(slash);
  path->KOF_null_terminate();
}

// ---- Whole file ------------------------------------------------------------------------

void KOF_File_Stream::KOF_read_whole_file_into(KOF_String *text) {
  struct stat status;
  const char *name = path->KOF_c_text();
  if (!name || ::stat(name, &status) != 0) {
    error_count += 1;
    return;
  }
  uint64_t size = uint64_t(status.st_size);
  if (size == 0) return;
  if (size > 0xFFFFFFFFu) {
    error_count += 1;
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOF_read_whole_file_into:"), this,
        KOF_note("File of 4 GiB or more does not fit a string, nothing read."));
    return;
  }
  if (!text || !file_handle) {
    error_count += 1;
    return;
  }
  text->KOF_resize_to_length(uint32_t(size));
  if (text->length != size) {  // refused (a link) or no storage
    error_count += 1;
    return;
  }
  size_t read = std::fread(text->characters, 1, size_t(size), file_handle);
  if (read < size) error_count += 1;
}

// ---- Text output and input -----------------------------------------------------------------

void KOF_File_Stream::write_counted(const void *bytes, size_t count) {
  if (count == 0) return;
  if (!file_handle || std::fwrite(bytes, 1, count, file_handle) < count) error_count += 1;
}

void KOF_File_Stream::KOF_print_characters(KOF_C_String text) {
  if (text.char_c_array) write_counted(text.char_c_array, text.length);
}

void KOF_File_Stream::KOF_print_string(KOF_String *text) {
  if (text) write_counted(text->characters, text->length);
}

void KOF_File_Stream::KOF_print_string_format(KOF_String *text, const char *format) {
  std::string copy = text ? std::string(text->characters, text->length) : std::string();
  ZQ_print_c_locale(file_handle, format, copy.c_str());
}

void KOF_File_Stream::KOF_print_double_format(double value, const char *format) {
  ZQ_print_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_print_int_format(int32_t value, const char *format) {
  ZQ_print_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_print_unsigned_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_print_float_format(float value, const char *format) {
  ZQ_print_c_locale(file_handle, format, double(value));
}
void KOF_File_Stream::KOF_print_character_format(char value, const char *format) {
  ZQ_print_c_locale(file_handle, format, int(value));
}
void KOF_File_Stream::KOF_print_byte_format(uint8_t value, const char *format) {
  ZQ_print_c_locale(file_handle, format, unsigned(value));
}
void KOF_File_Stream::KOF_print_hex_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_print_pointer_format(const void *value, const char *format) {
  ZQ_print_c_locale(file_handle, format, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)));
}

void KOF_File_Stream::KOF_receive_double_format(double *value, const char *format) {
  ZQ_receive_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_receive_int_format(int32_t *value, const char *format) {
  ZQ_receive_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_receive_unsigned_format(uint32_t *value, const char *format) {
  ZQ_receive_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_receive_float_format(float *value, const char *format) {
  ZQ_receive_c_locale(file_handle, format, value);
}
void KOF_File_Stream::KOF_receive_character_format(char *value, const char *format) {
  ZQ_receive_c_locale(file_handle, format, value);
}

// ---- Binary file stream ------------------------------------------------------------------

KOF_Binary_File_Stream *KOF_Binary_File_Stream::KOF_init() {
  KOF_File_Stream::KOF_init();
  swaps_bytes = 0;
  return this;
}

KOF_Binary_File_Stream *KOF_Binary_File_Stream::KOF_init_for_reading_path(KOF_String *file_path) {
  KOF_File_Stream::KOF_init_for_reading_path(file_path);
  return this;
}

KOF_Binary_File_Stream *KOF_Binary_File_Stream::KOF_init_for_writing_path(KOF_String *file_path) {
  KOF_File_Stream::KOF_init_for_writing_path(file_path);
  return this;
}

void KOF_Binary_File_Stream::KOF_print_string_format(KOF_String *text, const char *) {
  KOF_print_string(text);
}
void KOF_Binary_File_Stream::KOF_print_double_format(double value, const char *) {
  write_counted(&value, 8);
}
void KOF_Binary_File_Stream::KOF_print_int_format(int32_t value, const char *) {
  write_counted(&value, 4);
}
void KOF_Binary_File_Stream::KOF_print_unsigned_format(uint32_t value, const char *) {
  write_counted(&value, 4);
}
void KOF_Binary_File_Stream::KOF_print_float_format(float value, const char *) {
  write_counted(&value, 4);
}
void KOF_Binary_File_Stream::KOF_print_character_format(char value, const char *) {
  write_counted(&value, 1);
}
void KOF_Binary_File_Stream::KOF_print_byte_format(uint8_t value, const char *) {
  write_counted(&value, 1);
}
void KOF_Binary_File_Stream::KOF_print_hex_format(uint32_t value, const char *) {
  write_counted(&value, 4);
}

bool KOF_Binary_File_Stream::read_exactly(void *bytes, size_t count) {
  if (file_handle && std::fread(bytes, 1, count, file_handle) == count) return true;
  error_count += 1;
  return false;
}

void KOF_Binary_File_Stream::KOF_receive_double_format(double *value, const char *) {
  double read;
  if (!read_exactly(&read, 8)) read = 0;
  else if (swaps_bytes) read = KOF_swap_double_bytes(read);
  if (value) *value = read;
}
void KOF_Binary_File_Stream::KOF_receive_int_format(int32_t *value, const char *) {
  int32_t read;
  if (!read_exactly(&read, 4)) read = 0;
  else if (swaps_bytes) read = KOF_swap_bytes_32_signed(read);
  if (value) *value = read;
}
void KOF_Binary_File_Stream::KOF_receive_unsigned_format(uint32_t *value, const char *) {
  uint32_t read;
  if (!read_exactly(&read, 4)) read = 0;
  else if (swaps_bytes) read = KOF_swap_bytes_32(read);
  if (value) *value = read;
}
void KOF_Binary_File_Stream::KOF_receive_float_format(float *value, const char *) {
  float read;
  if (!read_exactly(&read, 4)) read = 0;
  else if (swaps_bytes) read = KOF_swap_float_bytes(read);
  if (value) *value = read;
}
void KOF_Binary_File_Stream::KOF_receive_character_format(char *value, const char *) {
  char read;
  if (!read_exactly(&read, 1)) read = 0;
  if (value) *value = read;
}

extern "C" void KOF_file_stream_class_setup(int32_t) {}
extern "C" void KOF_binary_file_stream_class_setup(int32_t) {}

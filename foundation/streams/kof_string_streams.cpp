#include "foundation/streams/kof_string_streams.h"

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t k_buffer_size = KOF_String_Stream::k_format_buffer_size;

char *new_format_buffer() { return static_cast<char *>(std::calloc(k_buffer_size, 1)); }

// Prints the value through the format into `buffer` (1024 bytes); a piece
// that does not fit is printed whole into `spill` instead. Answers the
// characters and their count (0 when nothing was printed).
template <class V>
KOF_C_String format_piece(char *buffer, std::string &spill, const char *format, V value) {
  if (!format || !buffer) return {nullptr, 0};
  int n = ZQ_format_c_locale(buffer, k_buffer_size, format, value);
  if (n <= 0) return {nullptr, 0};
  if (uint32_t(n) < k_buffer_size) return {buffer, uint32_t(n)};
  spill.assign(size_t(n) + 1, '\0');
  ZQ_format_c_locale(spill.data(), spill.size(), format, value);
  return {spill.data(), uint32_t(n)};
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_String_Stream, KOF_Stream, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring_Stream, KOF_Stream, {}, {})
ZQ_DEFINE_CLASS(KOF_Binary_String_Stream, KOF_String_Stream, {}, {})

// ---- String stream -----------------------------------------------------------------

KOF_String_Stream *KOF_String_Stream::KOF_init() {
  KOF_init_with_string((new KOF_String)->KOF_init_with_capacity(1024));
  owns_target = 1;
  return this;
}

KOF_String_Stream *KOF_String_Stream::KOF_init_with_string(KOF_String *target) {
  KOF_Stream::KOF_init();
  if (owns_target && target_string) target_string->KOF_release();  // a second initialisation
  target_string = target;
  owns_target = 0;
  read_position = 0;
  if (!format_buffer) format_buffer = new_format_buffer();
  return this;
}

KOF_String_Stream *KOF_String_Stream::KOF_attach_string(KOF_String *target) {
  if (owns_target && target_string && target_string != target) target_string->KOF_release();
  target_string = target;
  owns_target = 0;
  read_position = 0;
  return this;
}

KOF_String_Stream::~KOF_String_Stream() {
  if (owns_target && target_string) target_string->KOF_release();
  std::free(format_buffer);
}

void KOF_String_Stream::KOF_reset() {
  if (target_string) target_string->set_KOF_length(0);
  read_position = 0;
  error_count = 0;
}

template <class V>
void KOF_String_Stream::append_formatted(const char *format, V value) {
  if (!target_string) return;
  std::string spill;
  KOF_C_String piece = format_piece(format_buffer, spill, format, value);
  if (piece.length) target_string->KOF_append_characters_length(piece.char_c_array, piece.length);
}

void KOF_String_Stream::KOF_print_characters(KOF_C_String text) {
  if (target_string && text.char_c_array) target_string->KOF_append_c_string(text);
}

void KOF_String_Stream::KOF_print_string(KOF_String *text) {
  if (target_string && text) target_string->KOF_string_append_array(text);
}

void KOF_String_Stream::KOF_print_string_format(KOF_String *text, const char *) {
  KOF_print_string(text);
}

void KOF_String_Stream::KOF_print_double_format(double value, const char *format) {
  append_formatted(format, value);
}
void KOF_String_Stream::KOF_print_int_format(int32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_String_Stream::KOF_print_unsigned_format(uint32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_String_Stream::KOF_print_float_format(float value, const char *format) {
  append_formatted(format, double(value));
}
void KOF_String_Stream::KOF_print_character_format(char value, const char *format) {
  append_formatted(format, int(value));
}
void KOF_String_Stream::KOF_print_byte_format(uint8_t value, const char *format) {
  append_formatted(format, unsigned(value));
}
void KOF_String_Stream::KOF_print_hex_format(uint32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_String_Stream::KOF_print_pointer_format(const void *value, const char *format) {
  append_formatted(format, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)));
}

// ---- Wide-string stream ----------------------------------------------------------------

KOF_Widestring_Stream *KOF_Widestring_Stream::KOF_init() {
  KOF_init_with_widestring((new KOF_Widestring)->KOF_init_with_capacity(1024));
  owns_target = 1;
  return this;
}

KOF_Widestring_Stream *KOF_Widestring_Stream::KOF_init_with_widestring(KOF_Widestring *target) {
  KOF_Stream::KOF_init();
  if (owns_target && target_widestring) target_widestring->KOF_release();
  target_widestring = target;
  owns_target = 0;
  read_position = 0;
  if (!format_buffer) format_buffer = new_format_buffer();
  return this;
}

KOF_Widestring_Stream *KOF_Widestring_Stream::KOF_attach_widestring(KOF_Widestring *target) {
  if (owns_target && target_widestring && target_widestring != target)
    target_widestring->KOF_release();
  target_widestring = target;
  owns_target = 0;
  read_position = 0;
  return this;
}

KOF_Widestring_Stream::~KOF_Widestring_Stream() {
  if (owns_target && target_widestring) target_widestring->KOF_release();
  std::free(format_buffer);
}

void KOF_Widestring_Stream::KOF_reset() {
  if (target_widestring) target_widestring->set_KOF_length(0);
  read_position = 0;
  error_count = 0;
}

template <class V>
void KOF_Widestring_Stream::append_formatted(const char *format, V value) {
  if (!target_widestring) return;
  std::string spill;
  KOF_C_String piece = format_piece(format_buffer, spill, format, value);
  if (piece.length)
    target_widestring->KOF_append_characters_length(piece.char_c_array, piece.length);
}

void KOF_Widestring_Stream::KOF_print_characters(KOF_C_String text) {
  if (target_widestring && text.char_c_array) target_widestring->KOF_append_c_string(text);
}

void KOF_Widestring_Stream::KOF_print_string(KOF_String *text) {
  if (target_widestring && text && text->length)
    target_widestring->KOF_append_characters_length(text->characters, text->length);
}

void KOF_Widestring_Stream::KOF_print_string_format(KOF_String *text, const char *) {
  KOF_print_string(text);
}

void KOF_Widestring_Stream::KOF_print_widestring(KOF_Widestring *text) {
  if (target_widestring && text) target_widestring->KOF_widestring_append_array(text);
}

void KOF_Widestring_Stream::KOF_print_widestring_format(KOF_Widestring *text, const char *) {
  KOF_print_widestring(text);
}

void KOF_Widestring_Stream::KOF_print_double_format(double value, const char *format) {
  append_formatted(format, value);
}
void KOF_Widestring_Stream::KOF_print_int_format(int32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_Widestring_Stream::KOF_print_unsigned_format(uint32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_Widestring_Stream::KOF_print_float_format(float value, const char *format) {
  append_formatted(format, double(value));
}
void KOF_Widestring_Stream::KOF_print_character_format(char value, const char *format) {
  append_formatted(format, int(value));
}
void KOF_Widestring_Stream::KOF_print_byte_format(uint8_t value, const char *format) {
  append_formatted(format, unsigned(value));
}
void KOF_Widestring_Stream::KOF_print_hex_format(uint32_t value, const char *format) {
  append_formatted(format, value);
}
void KOF_Widestring_Stream::KOF_print_pointer_format(const void *value, const char *format) {
  append_formatted(format, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)));
}

// ---- Binary string stream ----------------------------------------------------------------

KOF_Binary_String_Stream *KOF_Binary_String_Stream::KOF_init() {
  KOF_String_Stream::KOF_init();
  swaps_bytes = 0;
  return this;
}

void KOF_Binary_String_Stream::append_bytes(const void *bytes, uint32_t count) {
  if (target_string) target_string->KOF_append_characters_length(static_cast<const char *>(bytes), count);
}

void KOF_Binary_String_Stream::KOF_print_string_format(KOF_String *text, const char *) {
  KOF_print_string(text);
}
void KOF_Binary_String_Stream::KOF_print_double_format(double value, const char *) {
  append_bytes(&value, 8);
}
void KOF_Binary_String_Stream::KOF_print_int_format(int32_t value, const char *) {
  append_bytes(&value, 4);
}
void KOF_Binary_String_Stream::KOF_print_unsigned_format(uint32_t value, const char *) {
  append_bytes(&value, 4);
}
void KOF_Binary_String_Stream::KOF_print_float_format(float value, const char *) {
  append_bytes(&value, 4);
}
void KOF_Binary_String_Stream::KOF_print_character_format(char value, const char *) {
  if (target_string) KOF_string_append(target_string, value);
}
void KOF_Binary_String_Stream::KOF_print_byte_format(uint8_t value, const char *) {
  if (target_string) KOF_string_append(target_string, char(value));
}
void KOF_Binary_String_Stream::KOF_print_hex_format(uint32_t value, const char *) {
  append_bytes(&value, 4);
}

void KOF_Binary_String_Stream::KOF_print_delimited_list(KOF_Collection *list) {
  KOF_print_list(list);
}

void KOF_Binary_String_Stream::KOF_print_object_contents(ZQ_Root *object) {
  if (auto *list = dynamic_cast<KOF_Collection *>(object)) return list->KOF_print_on_string_stream(this);
  if (object) object->KOF_perform_selector_with_object(ZQ_SEL("KOF_print_on_string_stream:"), this);
}

extern "C" void KOF_string_stream_class_setup(int32_t) {}
extern "C" void KOF_widestring_stream_class_setup(int32_t) {}
extern "C" void KOF_binary_string_stream_class_setup(int32_t) {}

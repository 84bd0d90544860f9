/*
 * Formats values to standard output and parses them from standard input, independent of the
 * process locale. Most value operations come in pairs: the plain one passes a format held by the
 * stream to its _format partner, which calls the C-locale helpers. Objects take another path: the
 * stream hands itself to the object, which does its own printing or receiving, and lists are
 * printed by asking the collection for one element at a time. KOF_init sets the formats,
 * delimiters and scratch string that later calls rely on.
 */
#include "foundation/core/kof_stream.h"

#include "foundation/base/kof_c_locale.h"

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <locale.h>
#include <string>

// ---- C-locale formatting --------------------------------------------------------

int ZQ_print_c_locale(FILE *file, const char *format, ...) {
  if (!file || !format) return 0;
  // Declared before the conversion and alive until the return, so the whole call runs inside the
  // scope.
  KOF_C_Locale_Scope scope;
  va_list arguments;
  va_start(arguments, format);
  // The result is the number of characters written, or negative when output fails.
  int written = std::vfprintf(file, format, arguments);
  va_end(arguments);
  return written;
}

int ZQ_scan_c_locale(FILE *file, const char *format, ...) {
  if (!file || !format) return 0;
  KOF_C_Locale_Scope scope;
  va_list arguments;
  va_start(arguments, format);
  // The result counts the values stored, or is EOF when input ends before the first one. The
  // arguments must be pointers to storage of the width the format names.
  int read = std::vfscanf(file, format, arguments);
  va_end(arguments);
  return read;
}

namespace {

// A format that stores at double width ("%g" reads a float).
std::string double_width(const char *format) {
  std::string f = format ? format : "%lg";
  size_t percent = f.find('%');
  if (percent != std::string::npos && f.find('l', percent) == std::string::npos) {
    size_t conversion = f.find_first_of("eEfFgGaA", percent);
    // For "%5g" the percent sign is at 0 and the conversion at 2, so the l goes in between and
    // gives "%5lg". Without it scanf would store a four-byte float into an eight-byte double.
    if (conversion != std::string::npos) f.insert(conversion, 1, 'l');
  }
  return f;
}

// Reads into a local, so a failed match or the end of input leaves the caller's value untouched. A
// null value skips the read altogether and consumes no input.
template <class V>
void receive_value(FILE *file, const char *format, V *value) {
  V read = 0;
  if (value && ZQ_scan_c_locale(file, format, &read) == 1) *value = read;
}

}  // namespace

void ZQ_receive_c_locale(FILE *file, const char *format, double *value) {
  // The widened format is a temporary that lives until the end of this statement, which covers the
  // whole read.
  receive_value(file, double_width(format).c_str(), value);
}
void ZQ_receive_c_locale(FILE *file, const char *format, int32_t *value) {
  receive_value(file, format, value);
}
void ZQ_receive_c_locale(FILE *file, const char *format, uint32_t *value) {
  receive_value(file, format, value);
}
void ZQ_receive_c_locale(FILE *file, const char *format, float *value) {
  // The format goes through as given: "%g" already stores a float, and an added l would write past
  // the four bytes.
  receive_value(file, format, value);
}
void ZQ_receive_c_locale(FILE *file, const char *format, char *value) {
  receive_value(file, format, value);
}

// ---- Stream ---------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOF_Stream, ZQ_Root, {}, {})

KOF_Stream *KOF_Stream::get_KOF_shared_stream() {
  // Built once, even when several threads ask first at the same time, and never released here, so
  // callers may keep the pointer.
  static KOF_Stream *const shared = (new KOF_Stream)->KOF_init();
  return shared;
}

// Calling this again on a configured stream puts the default formats and delimiters back.
KOF_Stream *KOF_Stream::KOF_init() {
  ZQ_Root::KOF_init();
  character_format = "%c";
  int_format = "%d";
  unsigned_format = "%u";
  float_format = "%g";
  double_format = "%g";
  byte_format = "'\\%03X'";
  pointer_format = "%lu";
  hex_format = "%08X";
  date_format = "%m/%d/%Y %H:%M:%S";
  list_opening = {"{", 1};
  list_closing = {"}", 1};
  list_separator = {", ", 2};
  error_count = 0;
  // Drops the string of an earlier initialisation before the pointer is replaced; on the first
  // call the pointer is still null.
  ZQ_RELEASE(scratch_string);
  scratch_string = (new KOF_String)->KOF_init_with_capacity(0);
  return this;
}

KOF_Stream::~KOF_Stream() { ZQ_RELEASE(scratch_string); }

// Formats and delimiters survive a reset; only the error count returns to zero.
void KOF_Stream::KOF_reset() { error_count = 0; }
void KOF_Stream::KOF_clear_errors() { error_count = 0; }

void KOF_Stream::KOF_print_characters(KOF_C_String text) {
  // Written by count, so the text needs no terminator and a zero inside it does not end the
  // output.
  if (text.length && text.char_c_array) std::fwrite(text.char_c_array, 1, text.length, stdout);
}

void KOF_Stream::KOF_print_string(KOF_String *text) {
  if (text && text->length) std::fwrite(text->characters, 1, text->length, stdout);
}

void KOF_Stream::KOF_print_string_format(KOF_String *text, const char *format) {
  // A "%s" format needs terminated text, which the string may not have, hence the copy. A null
  // text prints as empty, and a zero inside the text ends what "%s" shows.
  std::string copy = text ? std::string(text->characters, text->length) : std::string();
  ZQ_print_c_locale(stdout, format, copy.c_str());
}

void KOF_Stream::KOF_print_widestring(KOF_Widestring *text) {
  // Every collection derives from ZQ_Root alone, so the pointer is the object's.
  if (text) KOF_print_object(reinterpret_cast<ZQ_Root *>(text));
}

// The format is ignored: the text prints just as it does without one.
void KOF_Stream::KOF_print_widestring_format(KOF_Widestring *text, const char *) {
  KOF_print_widestring(text);
}

// The call to the _format partner is virtual, so a derived stream that overrides only that one
// redirects both. The other pairs below work the same way.
void KOF_Stream::KOF_print_double(double value) { KOF_print_double_format(value, double_format); }
void KOF_Stream::KOF_print_double_format(double value, const char *format) {
  ZQ_print_c_locale(stdout, format, value);
}
void KOF_Stream::KOF_receive_double(double *value) { KOF_receive_double_format(value, double_format); }
void KOF_Stream::KOF_receive_double_format(double *value, const char *format) {
  ZQ_receive_c_locale(stdin, format, value);
}

void KOF_Stream::KOF_print_int(int32_t value) { KOF_print_int_format(value, int_format); }
void KOF_Stream::KOF_print_int_format(int32_t value, const char *format) {
  ZQ_print_c_locale(stdout, format, value);
}
void KOF_Stream::KOF_receive_int(int32_t *value) { KOF_receive_int_format(value, int_format); }
void KOF_Stream::KOF_receive_int_format(int32_t *value, const char *format) {
  ZQ_receive_c_locale(stdin, format, value);
}

void KOF_Stream::KOF_print_unsigned(uint32_t value) { KOF_print_unsigned_format(value, unsigned_format); }
void KOF_Stream::KOF_print_unsigned_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(stdout, format, value);
}
void KOF_Stream::KOF_receive_unsigned(uint32_t *value) {
  KOF_receive_unsigned_format(value, unsigned_format);
}
void KOF_Stream::KOF_receive_unsigned_format(uint32_t *value, const char *format) {
  ZQ_receive_c_locale(stdin, format, value);
}

void KOF_Stream::KOF_print_float(float value) { KOF_print_float_format(value, float_format); }
void KOF_Stream::KOF_print_float_format(float value, const char *format) {
  // A float travels through variable arguments as a double, so one "%g" serves both widths when
  // printing.
  ZQ_print_c_locale(stdout, format, double(value));
}
void KOF_Stream::KOF_receive_float(float *value) { KOF_receive_float_format(value, float_format); }
void KOF_Stream::KOF_receive_float_format(float *value, const char *format) {
  ZQ_receive_c_locale(stdin, format, value);
}

void KOF_Stream::KOF_print_character(char value) {
  KOF_print_character_format(value, character_format);
}
void KOF_Stream::KOF_print_character_format(char value, const char *format) {
  ZQ_print_c_locale(stdout, format, int(value));
}
// The default "%c" does not skip white space, so a space or a line end left in the input is
// received as the character.
void KOF_Stream::KOF_receive_character(char *value) {
  KOF_receive_character_format(value, character_format);
}
void KOF_Stream::KOF_receive_character_format(char *value, const char *format) {
  ZQ_receive_c_locale(stdin, format, value);
}

void KOF_Stream::KOF_print_byte(uint8_t value) { KOF_print_byte_format(value, byte_format); }
// With the default format the value 10 prints as '\00A', quotes and backslash included.
void KOF_Stream::KOF_print_byte_format(uint8_t value, const char *format) {
  ZQ_print_c_locale(stdout, format, unsigned(value));
}

void KOF_Stream::KOF_print_hex(uint32_t value) { KOF_print_hex_format(value, hex_format); }
void KOF_Stream::KOF_print_hex_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(stdout, format, value);
}

void KOF_Stream::KOF_print_pointer(const void *value) {
  KOF_print_pointer_format(value, pointer_format);
}
void KOF_Stream::KOF_print_pointer_format(const void *value, const char *format) {
  // The default "%lu" takes an unsigned long, so a replacement format must expect that type too,
  // not the void pointer of "%p".
  ZQ_print_c_locale(stdout, format, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)));
}

void KOF_Stream::KOF_print_object(ZQ_Root *object) {
  if (!object) return;
  // Collections are called directly through C++; other objects are sent the operation by its
  // selector name.
  if (auto *list = dynamic_cast<KOF_Collection *>(object)) return list->KOF_print_to(this);
  object->KOF_perform_selector_with_object(ZQ_SEL("KOF_print_to:"), this);
}

void KOF_Stream::KOF_receive_object(ZQ_Root *object) {
  if (!object) return;
  if (auto *list = dynamic_cast<KOF_Collection *>(object)) return list->KOF_receive_on(this);
  object->KOF_perform_selector_with_object(ZQ_SEL("KOF_receive_on:"), this);
}

void KOF_Stream::KOF_print_object_contents(ZQ_Root *object) {
  if (!object) return;
  // This sends KOF_print_on, where KOF_print_object sends KOF_print_to; keep the two apart, as an
  // object may answer them differently.
  if (auto *list = dynamic_cast<KOF_Collection *>(object)) return list->KOF_print_on(this);
  object->KOF_perform_selector_with_object(ZQ_SEL("KOF_print_on:"), this);
}

void KOF_Stream::KOF_print_delimited_list(KOF_Collection *list) {
  // A null list counts as empty and prints "{}" with the default delimiters. The length is read
  // once, so printing an element must not shorten the list.
  uint32_t n = list ? list->get_KOF_length() : 0;
  KOF_print_characters(list_opening);
  for (uint32_t i = 0; i < n; ++i) {
    // Skipped only before the first element, so three elements a, b and c give "{a, b, c}".
    if (i) KOF_print_characters(list_separator);
    list->KOF_print_element_at_index_to(i, this);
  }
  KOF_print_characters(list_closing);
}

void KOF_Stream::KOF_receive_delimited_list(KOF_Collection *) {
  std::fputs("Need to implement KOF_receive_delimited_list:\n", stdout);
}

void KOF_Stream::KOF_print_list(KOF_Collection *list) {
  // A null list prints nothing at all here, since there are no delimiters to write.
  uint32_t n = list ? list->get_KOF_length() : 0;
  for (uint32_t i = 0; i < n; ++i) list->KOF_print_element_at_index_to(i, this);
}

void KOF_Stream::KOF_receive_list(KOF_Collection *) {
  std::fputs("Need to implement KOF_receive_list:\n", stdout);
}

// ---- Receivable ---------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOF_Receivable, ZQ_Root, {}, {})

void KOF_Receivable::KOF_receive_on(KOF_Stream *) {}

// There is nothing to prepare: KOF_init sets each stream's defaults, and the shared stream is made
// on first use.
extern "C" void KOF_stream_class_setup(int32_t) {}

/*
 * Writes diagnostics to standard error through one shared console. Formatted lines are built whole
 * in memory and then passed to KOF_print_characters, while the number printers format straight
 * onto stderr. The four reports meet in one method that counts first and then checks two switches,
 * printing_enabled and developer_report_printing. Notices look at the second switch alone, and
 * KOF_console_printf looks at neither.
 */
#include "foundation/core/kof_console.h"

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_c_locale.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void write_error(const char *text, size_t length) {
  if (length) std::fwrite(text, 1, length, stderr);
}

constexpr KOF_C_String opening(const char *text, uint32_t length) { return {text, length}; }
// Takes the length from the array type, so it works on string literals only; a pointer would give
// the pointer's size. "Need to overload selector: " has sizeof 28 and so length 27.
#define ZQ_OPENING(text) opening(text, sizeof(text) - 1)

}  // namespace

ZQ_DEFINE_CLASS(KOF_Console, KOF_Stream, {}, {})

KOF_C_String KOF_note(const char *text) {
  // The characters are not copied: the record points into the caller's text, which must outlive
  // it.
  return KOF_C_String{text ? text : "", text ? uint32_t(std::strlen(text)) : 0u};
}

namespace {

// The line a printf format makes, numbers in the C locale.
std::string console_line(const char *format, va_list arguments) {
  std::string line;
  // Set before both formatting passes, so that the measured length and the written text agree on
  // the decimal separator.
  KOF_C_Locale_Scope scope;
  va_list again;
  // The measuring pass uses up the argument list, so the writing pass needs its own copy, taken
  // beforehand.
  va_copy(again, arguments);
  int length = std::vsnprintf(nullptr, 0, format, arguments);
  // A formatting error gives a negative length and, like an empty result, leaves the line empty.
  if (length > 0) {
    line.resize(size_t(length));
    // The extra one is room for the terminator, which lands on the string's own. For "%d" with 42
    // the length is 2, and 3 bytes are written.
    std::vsnprintf(line.data(), line.size() + 1, format, again);
  }
  va_end(again);
  return line;
}

}  // namespace

int KOF_console_printf(const char *format, ...) {
  if (!format) return 0;
  va_list arguments;
  va_start(arguments, format);
  const std::string line = console_line(format, arguments);
  va_end(arguments);
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
  return int(line.size());
}

int KOF_console_notice_printf(const char *format, ...) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The switch is tested before any formatting, so a silenced notice costs no string building.
  if (!format || !console->get_KOF_developer_report_printing()) return 0;
  va_list arguments;
  va_start(arguments, format);
  const std::string line = console_line(format, arguments);
  va_end(arguments);
  console->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
  return int(line.size());
}

void KOF_Console::KOF_print_notice_characters(KOF_C_String text) {
  if (developer_report_printing) KOF_print_characters(text);
}

KOF_Console *KOF_Console::get_KOF_shared_console() {
  // A function-local static is initialised once even when several threads arrive together, so they
  // all get the same console.
  static KOF_Console *const shared = (new KOF_Console)->KOF_init();
  return shared;
}

// Callers must test the result for null. Only printing_enabled is looked at, so a console with
// developer reports off is still returned.
KOF_Console *KOF_Console::get_KOF_enabled_console() {
  KOF_Console *console = get_KOF_shared_console();
  return console->printing_enabled ? console : nullptr;
}

// Leaves developer_report_printing as it stands; that switch gets its starting 1 from the member
// initialiser.
KOF_Console *KOF_Console::KOF_init() {
  KOF_Stream::KOF_init();
  message_count = 0;
  printing_enabled = 1;
  return this;
}

void KOF_Console::KOF_reset_message_count() { message_count = 0; }

// Relaxed order is enough because the count guards no other data.
void KOF_Console::KOF_count_message() {
  // Reports come from any thread: the count is raised atomically.
  std::atomic_ref<uint32_t>(message_count).fetch_add(1, std::memory_order_relaxed);
}

void KOF_Console::KOF_print_characters(KOF_C_String text) {
  if (text.char_c_array) write_error(text.char_c_array, text.length);
}

void KOF_Console::KOF_print_string(KOF_String *text) {
  if (text && text->characters) write_error(text->characters, text->length);
}

// The plain number printers pass a stored format to their _format partners. Those write to stderr
// directly, so a subclass that overrides KOF_print_characters does not receive numbers.
void KOF_Console::KOF_print_double(double value) { KOF_print_double_format(value, double_format); }
void KOF_Console::KOF_print_double_format(double value, const char *format) {
  ZQ_print_c_locale(stderr, format, value);
}
void KOF_Console::KOF_print_int(int32_t value) { KOF_print_int_format(value, int_format); }
void KOF_Console::KOF_print_int_format(int32_t value, const char *format) {
  ZQ_print_c_locale(stderr, format, value);
}
void KOF_Console::KOF_print_unsigned(uint32_t value) {
  KOF_print_unsigned_format(value, unsigned_format);
}
void KOF_Console::KOF_print_unsigned_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(stderr, format, value);
}
void KOF_Console::KOF_print_float(float value) { KOF_print_float_format(value, float_format); }
void KOF_Console::KOF_print_float_format(float value, const char *format) {
  ZQ_print_c_locale(stderr, format, double(value));
}
void KOF_Console::KOF_print_character(char value) { write_error(&value, 1); }
void KOF_Console::KOF_print_character_format(char value, const char *format) {
  // Passed as int, which suits both %c and %d: 'A' comes out as A or as 65.
  ZQ_print_c_locale(stderr, format, int(value));
}
void KOF_Console::KOF_print_byte(uint8_t value) { KOF_print_byte_format(value, byte_format); }
void KOF_Console::KOF_print_byte_format(uint8_t value, const char *format) {
  ZQ_print_c_locale(stderr, format, unsigned(value));
}
void KOF_Console::KOF_print_hex(uint32_t value) { KOF_print_hex_format(value, hex_format); }
void KOF_Console::KOF_print_hex_format(uint32_t value, const char *format) {
  ZQ_print_c_locale(stderr, format, value);
}

void KOF_Console::KOF_print_object(ZQ_Root *object) { KOF_Stream::KOF_print_object(object); }

void KOF_Console::KOF_print_delimited_list(KOF_Collection *list) {
  // The stream's order; the delimiters go through KOF_print_characters:,
  // which this class sends to standard error.
  KOF_Stream::KOF_print_delimited_list(list);
}

void KOF_Console::KOF_print_selector_name(ZQ_Selector selector) {
  // The four name printers share scratch_string, so each must fill it immediately before reading
  // it.
  KOF_assign_selector_name(scratch_string, selector);
  KOF_print_string(scratch_string);
}

void KOF_Console::KOF_print_selector_name_format(ZQ_Selector selector, const char *format) {
  KOF_assign_selector_name(scratch_string, selector);
  const char *text = scratch_string->KOF_c_text();
  // A null pointer for %s is undefined in printf, so a missing text becomes an empty one.
  ZQ_print_c_locale(stderr, format, text ? text : "");
}

void KOF_Console::KOF_print_class_name(ZQ_Class *cls) {
  KOF_assign_class_name(scratch_string, cls);
  KOF_print_string(scratch_string);
}

void KOF_Console::KOF_print_class_name_format(ZQ_Class *cls, const char *format) {
  KOF_assign_class_name(scratch_string, cls);
  const char *text = scratch_string->KOF_c_text();
  ZQ_print_c_locale(stderr, format, text ? text : "");
}

// Missing parts are left out while the fixed words stay. Selector foo, class Bar and note x after
// the overload opening give "Need to overload selector: foo for object of class: Bar. x"; a null
// class leaves "class: ." instead.
void KOF_Console::KOF_report_opening_selector_class_note(KOF_C_String opening_text,
                                                         ZQ_Selector selector, const ZQ_Class *cls,
                                                         KOF_C_String note) {
  // Counting comes before the switches are tested, so silenced reports still raise the count.
  KOF_count_message();
  if (printing_enabled == 0 || developer_report_printing == 0) return;
  // One write per report, so that reports from several threads do not mix
  // inside a line.
  std::string line;
  // A first guess at the size, not a limit: longer names simply make the string grow.
  line.reserve(128 + note.length);
  if (opening_text.char_c_array) line.append(opening_text.char_c_array, opening_text.length);
  if (selector && selector->name) line.append(selector->name, selector->length);
  line += " for object of class: ";
  if (cls && cls->name) line += cls->name;
  line += '.';
  if (note.length && note.char_c_array) {
    line += ' ';
    line.append(note.char_c_array, note.length);
  }
  line += '\n';
  // Goes straight to standard error, not through the virtual KOF_print_characters, so overriding
  // that method does not redirect reports.
  write_error(line.data(), line.size());
}

void KOF_Console::KOF_report_need_to_overload_object_note(ZQ_Selector selector,
                                                          const ZQ_Root *object, KOF_C_String note) {
  // A null object is allowed here and in the three reports below: it becomes a null class, and the
  // line is still written.
  KOF_report_opening_selector_class_note(ZQ_OPENING("Need to overload selector: "), selector,
                                         object ? object->get_KOF_class() : nullptr, note);
}

void KOF_Console::KOF_report_need_to_implement_object_note(ZQ_Selector selector,
                                                           const ZQ_Root *object, KOF_C_String note) {
  KOF_report_opening_selector_class_note(ZQ_OPENING("Need to implement selector: "), selector,
                                         object ? object->get_KOF_class() : nullptr, note);
}

void KOF_Console::KOF_report_need_to_fix_algorithm_object_note(ZQ_Selector selector,
                                                               const ZQ_Root *object,
                                                               KOF_C_String note) {
  KOF_report_opening_selector_class_note(ZQ_OPENING("Need to fix algorithm in selector: "),
                                         selector, object ? object->get_KOF_class() : nullptr, note);
}

void KOF_Console::KOF_report_algorithm_warning_object_note(ZQ_Selector selector,
                                                           const ZQ_Root *object, KOF_C_String note) {
  KOF_report_opening_selector_class_note(ZQ_OPENING("Warning for algorithm in selector: "),
                                         selector, object ? object->get_KOF_class() : nullptr, note);
}

// Nothing to prepare, since the console is made on first request.
extern "C" void KOF_console_class_setup(int32_t) {}

#undef ZQ_OPENING

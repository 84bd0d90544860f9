#include "foundation/streams/kof_diagnostics_console.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_method.h"
#include "foundation/streams/kof_widestring_coders.h"

#include <cstring>

namespace {

// Every character printed, not only those that fit the scratch string.
constexpr uint32_t k_scratch_reserve = 128;

}  // namespace

ZQ_DEFINE_CLASS(KOF_Console_Listener, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOF_Diagnostics_Console, KOF_Console, {}, {})

void KOF_Console_Listener::KOF_console_did_print(KOF_Diagnostics_Console *) {}

KOF_Diagnostics_Console *KOF_Diagnostics_Console::KOF_init() {
  KOF_Console::KOF_init();
  listener = nullptr;
  echoes = 1;
  mirrors_reports = 0;
  if (decoder) {
    // A second initialisation: the wide string made by the first is released.
    if (decoder->target_widestring) decoder->target_widestring->KOF_release();
    decoder->KOF_release();
  }
  target_widestring = (new KOF_Widestring)->KOF_init_with_capacity(0);
  decoder = (new KOF_Widestring_Decoder)->KOF_init();
  decoder->set_KOF_target_widestring(target_widestring);
  scratch_string->KOF_ensure_capacity(k_scratch_reserve);
  return this;
}

KOF_Diagnostics_Console::~KOF_Diagnostics_Console() {
  // The wide string this console made (the settable field is only borrowed).
  if (decoder) {
    if (decoder->target_widestring) decoder->target_widestring->KOF_release();
    decoder->KOF_release();
  }
}

void KOF_Diagnostics_Console::hand_scratch_to_listener() {
  decoder->KOF_decode_utf8_string(scratch_string);
  listener->KOF_console_did_print(this);
}

void KOF_Diagnostics_Console::hand_to_listener(KOF_C_String text) {
  scratch_string->KOF_copy_c_string(text);
  hand_scratch_to_listener();
}

template <class V>
void KOF_Diagnostics_Console::hand_formatted(const char *format, V value) {
  if (!format) return;
  uint32_t room = scratch_string->capacity;
  int n = ZQ_format_c_locale(scratch_string->characters, room, format, value);
  if (n < 1) return;
  if (uint32_t(n) >= room) {
    scratch_string->KOF_ensure_capacity(uint32_t(n) + 1);
    if (scratch_string->capacity <= uint32_t(n)) return;
    ZQ_format_c_locale(scratch_string->characters, scratch_string->capacity, format, value);
  }
  scratch_string->length = uint32_t(n);
  hand_scratch_to_listener();
}

void KOF_Diagnostics_Console::KOF_print_characters(KOF_C_String text) {
  if (echoes) KOF_Console::KOF_print_characters(text);
  if (listener) hand_to_listener(text);
}

void KOF_Diagnostics_Console::KOF_print_string(KOF_String *text) {
  if (echoes) KOF_Console::KOF_print_string(text);
  if (!listener) return;
  decoder->KOF_decode_utf8_string(text);
  listener->KOF_console_did_print(this);
}

void KOF_Diagnostics_Console::KOF_print_double_format(double value, const char *format) {
  if (echoes) KOF_Console::KOF_print_double_format(value, format);
  if (listener) hand_formatted(format, value);
}

void KOF_Diagnostics_Console::KOF_print_int_format(int32_t value, const char *format) {
  if (echoes) KOF_Console::KOF_print_int_format(value, format);
  if (listener) hand_formatted(format, value);
}

void KOF_Diagnostics_Console::KOF_print_unsigned_format(uint32_t value, const char *format) {
  if (echoes) KOF_Console::KOF_print_unsigned_format(value, format);
  if (listener) hand_formatted(format, value);
}

void KOF_Diagnostics_Console::KOF_print_float_format(float value, const char *format) {
  if (echoes) KOF_Console::KOF_print_float_format(value, format);
  if (listener) hand_formatted(format, double(value));
}

void KOF_Diagnostics_Console::KOF_print_character(char value) {
  if (echoes) KOF_Console::KOF_print_character(value);
  if (listener) hand_to_listener(KOF_C_String{&value, 1});
}

void KOF_Diagnostics_Console::KOF_print_character_format(char value, const char *format) {
  if (echoes) KOF_Console::KOF_print_character_format(value, format);
  // The character itself, whatever the format.
  if (listener) hand_to_listener(KOF_C_String{&value, 1});
}

void KOF_Diagnostics_Console::KOF_print_byte_format(uint8_t value, const char *format) {
  if (echoes) KOF_Console::KOF_print_byte_format(value, format);
  if (listener) hand_formatted(format, unsigned(value));
}

void KOF_Diagnostics_Console::KOF_print_hex_format(uint32_t value, const char *format) {
  if (echoes) KOF_Console::KOF_print_hex_format(value, format);
  if (listener) hand_formatted(format, value);
}

// The console's name printers write through KOF_print_string:, which this
// class hands to the listener too: the names are echoed here directly.
void KOF_Diagnostics_Console::KOF_print_selector_name(ZQ_Selector selector) {
  KOF_assign_selector_name(scratch_string, selector);
  if (echoes) KOF_Console::KOF_print_string(scratch_string);
  if (listener) hand_scratch_to_listener();
}

void KOF_Diagnostics_Console::KOF_print_selector_name_format(ZQ_Selector selector,
                                                             const char *format) {
  if (echoes) KOF_Console::KOF_print_selector_name_format(selector, format);
  if (!listener) return;
  KOF_assign_selector_name(scratch_string, selector);
  hand_scratch_to_listener();
}

void KOF_Diagnostics_Console::KOF_print_class_name(ZQ_Class *cls) {
  KOF_assign_class_name(scratch_string, cls);
  if (echoes) KOF_Console::KOF_print_string(scratch_string);
  if (listener) hand_scratch_to_listener();
}

void KOF_Diagnostics_Console::KOF_print_class_name_format(ZQ_Class *cls, const char *format) {
  if (echoes) KOF_Console::KOF_print_class_name_format(cls, format);
  if (!listener) return;
  KOF_assign_class_name(scratch_string, cls);
  hand_scratch_to_listener();
}

void KOF_Diagnostics_Console::KOF_print_object(ZQ_Root *object) {
  if (listener) KOF_Stream::KOF_print_object(object);
}

void KOF_Diagnostics_Console::KOF_print_delimited_list(KOF_Collection *list) {
  if (!listener) return;
  uint32_t n = list ? list->get_KOF_length() : 0;
  hand_to_listener(list_opening);
  for (uint32_t i = 0; i < n; ++i) {
    if (i) hand_to_listener(list_separator);
    list->KOF_print_element_at_index_to(i, this);
  }
  hand_to_listener(list_closing);
}

void KOF_Diagnostics_Console::mirror_report(const char *opening, ZQ_Selector selector,
                                            const ZQ_Root *object, KOF_C_String note) {
  if (!printing_enabled || !mirrors_reports || !listener) return;
  std::string line = opening;
  if (selector && selector->name) line.append(selector->name, selector->length);
  line += " for object of class: ";
  if (object && object->get_KOF_class() && object->get_KOF_class()->name)
    line += object->get_KOF_class()->name;
  line += '.';
  if (note.length && note.char_c_array) {
    line += ' ';
    line.append(note.char_c_array, note.length);
  }
  line += '\n';
  hand_to_listener(KOF_C_String{line.data(), uint32_t(line.size())});
}

void KOF_Diagnostics_Console::KOF_report_need_to_overload_object_note(ZQ_Selector selector,
                                                                      const ZQ_Root *object,
                                                                      KOF_C_String note) {
  KOF_Console::KOF_report_need_to_overload_object_note(selector, object, note);
  mirror_report("Need to overload selector: ", selector, object, note);
}

void KOF_Diagnostics_Console::KOF_report_need_to_implement_object_note(ZQ_Selector selector,
                                                                       const ZQ_Root *object,
                                                                       KOF_C_String note) {
  KOF_Console::KOF_report_need_to_implement_object_note(selector, object, note);
  mirror_report("Need to implement selector: ", selector, object, note);
}

void KOF_Diagnostics_Console::KOF_report_need_to_fix_algorithm_object_note(
    ZQ_Selector selector, const ZQ_Root *object, KOF_C_String note) {
  KOF_Console::KOF_report_need_to_fix_algorithm_object_note(selector, object, note);
  mirror_report("Need to fix algorithm in selector: ", selector, object, note);
}

extern "C" void KOF_diagnostics_console_class_setup(int32_t) {}
extern "C" void KOF_console_listener_class_setup(int32_t) {}

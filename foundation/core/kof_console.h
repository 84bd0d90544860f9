// The shared diagnostics console: a text stream on standard error through
// which every library reports internal errors in one line layout:
//
//   <opening><selector name> for object of class: <class name>.[ <note>]\n
//
// with the four openings "Need to overload selector: ", "Need to implement
// selector: ", "Need to fix algorithm in selector: " and "Warning for
// algorithm in selector: ". Every report is counted, printed or not.
#pragma once

#include "foundation/core/kof_stream.h"

class KOF_Console : public KOF_Stream {
  ZQ_DECLARE_CLASS(KOF_Console)

  // One more for every report, whether printed or not.
  uint32_t message_count = 0;
  // 0 silences the four reports.
  uint32_t printing_enabled = 1;
  // 0 keeps the four developer reports off the console (they are still
  // counted): a program that runs for users shows them only when asked
  // (its --verbose), since they speak to the system's developers (pieces
  // not built yet, conditions a developer should look at) rather than of
  // the user's work. The console's other lines (the libraries' fault and
  // notice lines) print all the same.
  uint32_t developer_report_printing = 1;

  // The shared console, made on first use and kept until the process ends.
  static KOF_Console *get_KOF_shared_console();
  // The shared console when its printing is enabled, else nil.
  static KOF_Console *get_KOF_enabled_console();

  KOF_Console *KOF_init() override;
  void KOF_reset_message_count();
  void KOF_count_message();

  void KOF_print_characters(KOF_C_String text) override;
  // A routine notice (a session that ended, a book not found, a request
  // that could not be read): printed only while the developer reports are,
  // so that a program run for users shows only its faults.
  virtual void KOF_print_notice_characters(KOF_C_String text);
  void KOF_print_string(KOF_String *text) override;
  void KOF_print_double(double value) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int(int32_t value) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned(uint32_t value) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float(float value) override;
  void KOF_print_float_format(float value, const char *format) override;
  // Writes the character itself (the character format is not used).
  void KOF_print_character(char value) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte(uint8_t value) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex(uint32_t value) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  void KOF_print_object(ZQ_Root *object) override;
  void KOF_print_delimited_list(KOF_Collection *list) override;

  virtual void KOF_print_selector_name(ZQ_Selector selector);
  virtual void KOF_print_selector_name_format(ZQ_Selector selector, const char *format);
  virtual void KOF_print_class_name(ZQ_Class *cls);
  virtual void KOF_print_class_name_format(ZQ_Class *cls, const char *format);

  // The four reports: the operation concerned, the object whose class is
  // named (nil names no class) and a note (length 0 for none).
  virtual void KOF_report_need_to_overload_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                                       KOF_C_String note);
  virtual void KOF_report_need_to_implement_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                                        KOF_C_String note);
  virtual void KOF_report_need_to_fix_algorithm_object_note(ZQ_Selector selector,
                                                            const ZQ_Root *object, KOF_C_String note);
  virtual void KOF_report_algorithm_warning_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                                        KOF_C_String note);
  // The common report, naming a class directly (class-side operations):
  // counts, then prints when both printing and the developer reports are
  // enabled.
  void KOF_report_opening_selector_class_note(KOF_C_String opening, ZQ_Selector selector,
                                              const ZQ_Class *cls, KOF_C_String note);

  uint32_t get_KOF_message_count() const { return message_count; }
  void set_KOF_message_count(uint32_t count) { message_count = count; }
  uint32_t get_KOF_printing_enabled() const { return printing_enabled; }
  void set_KOF_printing_enabled(uint32_t enabled) { printing_enabled = enabled; }
  uint32_t get_KOF_developer_report_printing() const { return developer_report_printing; }
  void set_KOF_developer_report_printing(uint32_t enabled) { developer_report_printing = enabled; }
};

// A note record over a zero-terminated text (nil gives no note).
KOF_C_String KOF_note(const char *text);

// A formatted diagnostic line (printf format, numbers in the C locale)
// written through the shared console, whether its four reports print or
// not; for the libraries' own error and notice lines. Answers the number
// of characters written.
int KOF_console_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same for a routine notice: written only while the console prints its
// developer reports (a program's --verbose); answers 0 otherwise.
int KOF_console_notice_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

extern "C" void KOF_console_class_setup(int32_t mode);

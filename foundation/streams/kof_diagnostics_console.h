// A console that can also hand everything it prints, as a wide string, to a
// listener, and can stop echoing to standard error. Each printed piece is
// composed in the scratch string, decoded as UTF-8 into the target wide
// string (replacing its contents) and announced to the listener, which must
// copy what it keeps: the next piece replaces it. The listener is borrowed.
#pragma once

#include "foundation/core/kof_console.h"

class KOF_Diagnostics_Console;
class KOF_Widestring_Decoder;

class KOF_Console_Listener : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Console_Listener)
  // Does nothing; listeners override it.
  virtual void KOF_console_did_print(KOF_Diagnostics_Console *console);
};

class KOF_Diagnostics_Console : public KOF_Console {
  ZQ_DECLARE_CLASS(KOF_Diagnostics_Console)

  KOF_Console_Listener *listener = nullptr;
  KOF_Widestring *target_widestring = nullptr;
  // 1: the printing operations also write to standard error.
  uint8_t echoes = 1;
  // 1: the first three reports are also handed to the listener.
  uint8_t mirrors_reports = 0;
  KOF_Widestring_Decoder *decoder = nullptr;

  KOF_Diagnostics_Console *KOF_init() override;

  void KOF_print_characters(KOF_C_String text) override;
  void KOF_print_string(KOF_String *text) override;
  void KOF_print_double_format(double value, const char *format) override;
  void KOF_print_int_format(int32_t value, const char *format) override;
  void KOF_print_unsigned_format(uint32_t value, const char *format) override;
  void KOF_print_float_format(float value, const char *format) override;
  void KOF_print_character(char value) override;
  void KOF_print_character_format(char value, const char *format) override;
  void KOF_print_byte_format(uint8_t value, const char *format) override;
  void KOF_print_hex_format(uint32_t value, const char *format) override;
  void KOF_print_selector_name(ZQ_Selector selector) override;
  void KOF_print_selector_name_format(ZQ_Selector selector, const char *format) override;
  void KOF_print_class_name(ZQ_Class *cls) override;
  void KOF_print_class_name_format(ZQ_Class *cls, const char *format) override;
  // Only with a listener: the object prints itself on this console.
  void KOF_print_object(ZQ_Root *object) override;
  // Only with a listener: delimiters go to the listener alone, the
  // elements through this console's operations.
  void KOF_print_delimited_list(KOF_Collection *list) override;

  void KOF_report_need_to_overload_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                               KOF_C_String note) override;
  void KOF_report_need_to_implement_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                                KOF_C_String note) override;
  void KOF_report_need_to_fix_algorithm_object_note(ZQ_Selector selector, const ZQ_Root *object,
                                                    KOF_C_String note) override;

  KOF_Console_Listener *get_KOF_listener() const { return listener; }
  void set_KOF_listener(KOF_Console_Listener *object) { listener = object; }
  KOF_Widestring *get_KOF_target_widestring() const { return target_widestring; }
  void set_KOF_target_widestring(KOF_Widestring *text) { target_widestring = text; }
  uint8_t get_KOF_echoes() const { return echoes; }
  void set_KOF_echoes(uint8_t value) { echoes = value; }
  uint8_t get_KOF_mirrors_reports() const { return mirrors_reports; }
  void set_KOF_mirrors_reports(uint8_t value) { mirrors_reports = value; }

 protected:
  ~KOF_Diagnostics_Console() override;

 private:
  // Decodes the scratch string into the target and tells the listener.
  void hand_scratch_to_listener();
  void hand_to_listener(KOF_C_String text);
  // Prints into the scratch string (grown to fit) and hands the piece over
  // when at least one character was printed.
  template <class V>
  void hand_formatted(const char *format, V value);
  void mirror_report(const char *opening, ZQ_Selector selector, const ZQ_Root *object,
                     KOF_C_String note);
};

extern "C" {
void KOF_diagnostics_console_class_setup(int32_t mode);
void KOF_console_listener_class_setup(int32_t mode);
}

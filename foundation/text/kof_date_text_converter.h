// Connects a date with the text an interface field shows: formats the
// date with a strftime format or the built-in month-first form, and reads
// typed text (seconds since 1970, a date, a date with a time, or a time
// alone) back into the date, reporting what it read and how it went.
#pragma once

#include "foundation/base/kof_result_status.h"
#include "foundation/core/zq_root.h"

class KOF_Date;
class KOF_String_List;
class KOF_Widestring_Encoder;

// Conversion forms (get_KOF_conversion_form).
enum : uint32_t {
  KOF_DATE_TEXT_NOTHING_READ = 0,
  KOF_DATE_TEXT_SECONDS = 1,
  KOF_DATE_TEXT_DATE_AND_TIME = 2,
  KOF_DATE_TEXT_DATE = 3,
};

class KOF_Date_Text_Converter : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Date_Text_Converter)

  // Whether fractional seconds are written.
  uint8_t shows_fraction = 1;
  // The text read by parsing and written by formatting (not owned).
  KOF_Widestring *text = nullptr;
  // A second target that receives a copy of the formatted text (not owned).
  KOF_String *character_text = nullptr;
  // The date converted (not owned).
  KOF_Date *date = nullptr;
  // A strftime format, owned; empty means the built-in form.
  KOF_String *format = nullptr;
  uint32_t conversion_form = 0;
  // A KOF_Result_Status: success, incomplete, unreadable, trailing characters.
  uint32_t result_status = 0;
  KOF_String *work_buffer = nullptr;
  // Owned; written by subclasses and callers, never by this class.
  KOF_Widestring *result_text = nullptr;
  KOF_Widestring_Encoder *encoder = nullptr;

  KOF_Date_Text_Converter *KOF_init() override;

  // Date to text.
  void KOF_update_text_from_date();
  // Text to date.
  void KOF_update_date_from_text();
  // Text to date from UTF-8 characters (what KOF_update_date_from_text
  // does once the wide text is encoded).
  void KOF_update_date_from_characters_length(const char *characters, uint32_t length);

  uint8_t get_KOF_shows_fraction() const { return shows_fraction; }
  void set_KOF_shows_fraction(uint8_t flag) { shows_fraction = flag; }
  KOF_Widestring *get_KOF_text() const { return text; }
  void set_KOF_text(KOF_Widestring *new_text) { text = new_text; }
  KOF_String *get_KOF_character_text() const { return character_text; }
  void set_KOF_character_text(KOF_String *new_text) { character_text = new_text; }
  KOF_Date *get_KOF_date() const { return date; }
  void set_KOF_date(KOF_Date *new_date) { date = new_date; }
  KOF_String *get_KOF_format() const { return format; }
  uint32_t get_KOF_conversion_form() const { return conversion_form; }
  uint32_t get_KOF_result_status() const { return result_status; }
  KOF_String *get_KOF_work_buffer() const { return work_buffer; }
  KOF_Widestring *get_KOF_result_text() const { return result_text; }

  // Archive keys "shows_fraction" and "format", in that order: nil until
  // the class's set-up has run (first KOF_init or
  // KOF_date_text_converter_class_setup(1)).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_Date_Text_Converter *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOF_Date_Text_Converter() override;

 private:
  void set_unset_date();
  // Hands the formatted characters to the text and the character text.
  void deliver_text(const char *characters, uint32_t length);
};

// One-time set-up of the converter: with mode 1, builds its key table (once).
extern "C" void KOF_date_text_converter_class_setup(int32_t mode);

// The validator protocol: what text fields and table columns ask of the
// object that stands between what a user types and what is stored. The
// number, date and string validators answer it; each derives from its own
// base class as well, so the protocol is a separate interface with no data.
#pragma once

#include <cstdint>

class KOF_Widestring;
class ZQ_Root;

// Result statuses shared by the validators and the foundation's converters.
enum KOT_Validation_Status : uint32_t {
  KOT_VALIDATION_VALID = 0,      // the result text holds the normalised text
  KOT_VALIDATION_PARTIAL = 1,    // not a value yet, not an error either
  KOT_VALIDATION_INVALID = 201,
  KOT_VALIDATION_TRAILING = 202, // a valid value followed by other characters
  KOT_VALIDATION_NO_INPUT = 203, // no input characters
};

// Input format codes of text fields.
enum KOT_Input_Format_Type : uint32_t {
  KOT_INPUT_FORMAT_TEXT = 1,
  KOT_INPUT_FORMAT_NUMBER = 2,
  KOT_INPUT_FORMAT_DATE = 3,
};

class KOT_Validator {
 public:
  // Validates the input; sets the result status and result text and answers
  // the status.
  virtual uint32_t KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) = 0;
  // Sets `advice` to the text that explains the last status.
  virtual void KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) = 0;
  // Appends prefix, display value and suffix of a stored text.
  virtual void KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) = 0;
  // Sets the stored text from what the user entered.
  virtual void KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                     KOF_Widestring *entered) = 0;
  // Appends the form of a stored text the user edits.
  virtual void KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                       KOF_Widestring *stored) = 0;
  // The display text of the current text, with `addend` added after scaling.
  virtual void KOT_append_display_text_of_current_text_adding(KOF_Widestring *output,
                                                              double addend) = 0;
  virtual double KOT_display_value_of(double value) = 0;
  // All ones when there is no value.
  virtual uint32_t KOT_unsigned_value_of_input(KOF_Widestring *text) = 0;
  // NaN when there is no value.
  virtual double KOT_double_value_of_input(KOF_Widestring *text) = 0;

  virtual uint32_t get_KOT_format_type() const = 0;
  virtual void set_KOT_format_type(uint32_t type) = 0;
  virtual KOF_Widestring *get_KOT_current_text() const = 0;
  virtual void set_KOT_current_text(KOF_Widestring *text) = 0;
  virtual KOF_Widestring *get_KOT_prefix_text() const = 0;
  virtual KOF_Widestring *get_KOT_suffix_text() const = 0;

  // What a table column asks of its validator: `output` is emptied and
  // receives the display (or editing) text of a cell text; a typed text is
  // converted into the stored cell text.
  void KOT_format_display_text_of(KOF_Widestring *output, KOF_Widestring *cell);
  void KOT_format_edit_text_of(KOF_Widestring *output, KOF_Widestring *cell);
  void KOT_set_cell_from_edit_text(KOF_Widestring *cell, KOF_Widestring *edit_text);

 protected:
  ~KOT_Validator() = default;
};

// Text fields: the facade KOI_Text_Field (and KOI_Secure_Text_Field for
// hidden input), the form served pages use, whose typed input arrives with
// an enter type; and the native forms KOT_Formatted_Text_Field and
// KOT_Formatted_Secure_Text_Field, edited through their window's field
// editor. A field may have a formatter (a validator that converts numbers
// and dates and normalises typed text) and an adapter (a graphic whose
// edit part checks each change and shows whether the value is committed).
// The text action type says when typing sends the action; the dirty type
// how updates and commits are signalled to the adapter.
#pragma once

#include "toolkit/kit/koi_control.h"

class KOF_Date;
class KOI_Cell;
class KOT_Color_Value;
class KOT_Font;
class KOT_Text_Field_Editing;

// Format types (a formatter's, or the one given without a formatter).
enum KOI_Format_Type : uint32_t {
  KOI_FORMAT_NONE = 0,
  KOI_FORMAT_TEXT = 1,
  KOI_FORMAT_NUMBER = 2,
  KOI_FORMAT_DATE = 3,
  KOI_FORMAT_USER_NAME = 4,
  KOI_FORMAT_PASSWORD = 5,
  KOI_FORMAT_NEW_PASSWORD = 6,
};

// When typing sends the action.
enum KOI_Text_Action_Type : uint32_t {
  KOI_TEXT_ACTION_NONE = 0,
  KOI_TEXT_ACTION_END_EXCEPT_RETURN = 1,  // the facade: submission and focus loss
  KOI_TEXT_ACTION_TAB = 2,                // the facade: submission
  KOI_TEXT_ACTION_SUBMIT = 3,
  KOI_TEXT_ACTION_CONTINUOUS = 4,
  KOI_TEXT_ACTION_CONTINUOUS_TOO = 5,
};

// How programmatic updates and commits are signalled to the adapter.
enum KOI_Dirty_Type : uint32_t {
  KOI_DIRTY_HIGHLIGHT_WHEN_EDITED = 0,
  KOI_DIRTY_HIGHLIGHT_ALWAYS = 1,
  KOI_DIRTY_EMPHASIS = 2,
};

// What a served page reports with entered text.
enum KOI_Enter_Type : uint32_t {
  KOI_ENTER_SUBMIT = 0,
  KOI_ENTER_FOCUS_LOST = 1,
  KOI_ENTER_FOCUS_GAINED = 2,
  KOI_ENTER_RETURN = 3,
  KOI_ENTER_KEY_UP = 4,
};

// What a text field asks of the edit part of the adapter graphic that
// shows it: a plain interface, taken on beside a base (the engine's
// adapter edit part takes it on beside its rectangle edit part); the field
// finds it by dynamic_cast. Each answer says whether the view changed.
class KOT_Adapter_Edit_Part_Protocol {
 public:
  virtual ~KOT_Adapter_Edit_Part_Protocol() = default;
  // Checks changed text (nil: drop the earlier validation state).
  virtual uint8_t KOT_validate_entered_text(KOF_Widestring *text) = 0;
  virtual uint8_t HK_set_highlight(uint32_t state) = 0;
  virtual uint8_t HK_set_emphasis(uint32_t state) = 0;
};

class KOI_Text_Field : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Text_Field)

  uint32_t KOI_text_action_type = KOI_TEXT_ACTION_SUBMIT;
  uint32_t KOI_dirty_type = 0;
  uint8_t KOI_is_editable = 1;
  uint8_t KOI_is_selectable = 1;
  uint32_t KOI_autocomplete_type = 0;
  uint32_t KOI_autocapitalize_type = 0;
  uint32_t KOI_autocorrect_type = 0;
  uint32_t KOI_spellcheck_type = 0;
  uint8_t KOI_is_bezeled = 1;
  uint8_t KOI_is_bordered = 1;
  uint8_t KOI_does_draw_background = 1;
  uint32_t KOI_keyboard_type = 1;
  KOT_Font *KOI_content_text_font = nullptr;      // not owned
  ZQ_Root *KOI_delegate = nullptr;                // not owned
  KOT_Color_Value *KOI_background_color = nullptr;  // owned
  KOT_Color_Value *KOI_text_color = nullptr;        // owned
  KOF_Widestring *KOI_widestring_value_field = nullptr;  // owned, the text
  KOF_Widestring *KOI_placeholder_widestring = nullptr;  // owned or nil
  KOF_Widestring *KOI_shown_text = nullptr;  // owned or nil: the text before typing began
  uint8_t KOI_is_edited = 0;
  // What the field's object can hold (see kot_entry_rule.h): a number
  // typed outside it is refused.
  double KOI_entry_minimum = -1e30;
  double KOI_entry_maximum = 1e30;
  uint8_t KOI_entry_range_given = 0;

  KOI_Text_Field *KOF_init() override;
  KOI_Text_Field *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();
  // The text field class that hides its contents.
  static ZQ_Class *KOI_secure_exposed_class();
  static ZQ_Root *KOI_active_text_field() { return nullptr; }
  static ZQ_Root *KOI_next_text_field() { return nullptr; }
  static KOT_Rectangle KOI_keyboard_frame() { return {}; }

  // Text in and out (each update signals the adapter first).
  KOF_String *KOI_string_value() override;
  KOF_String *KOI_utf8_string_value() override;
  KOF_Widestring *KOI_widestring_value() override;
  void KOI_update_to_string_value(KOF_String *value) override;
  void KOI_update_to_utf8_string_value(KOF_String *value) override;
  void KOI_update_to_widestring_value(KOF_Widestring *value) override;
  virtual KOF_Widestring *KOI_placeholder_widestring_value();
  virtual void KOI_update_to_placeholder_widestring(KOF_Widestring *value);
  virtual void KOI_empty();

  // The entry range of a number field (kot_entry_rule.h: the default any
  // value; the inspectors give geometry and widths their own).
  // A field given a range is a number field, whatever its formatter.
  void set_KOI_entry_minimum_maximum(double minimum, double maximum) {
    KOI_entry_minimum = minimum;
    KOI_entry_maximum = maximum;
    KOI_entry_range_given = 1;
  }
  double get_KOI_entry_minimum() const { return KOI_entry_minimum; }
  double get_KOI_entry_maximum() const { return KOI_entry_maximum; }
  // A number field: its formatter reads numbers, or it was given a range.
  bool KOI_is_number_field();
  // The typed text taken as the field's text and its action sent, when the
  // entry rule takes it.
  void KOI_perform_default_action_with_widestring(KOF_Widestring *text) override;
  // Who tells a refused entry (the documents install the teller that
  // presents the message in the field's window); without one, the console.
  using KOI_Refusal_Teller = void (*)(KOI_Text_Field *field, const std::string &message);
  static void KOI_set_refusal_teller(KOI_Refusal_Teller teller);
  static KOI_Refusal_Teller KOI_refusal_teller();

  // Numbers: through the formatter, else the longest leading number of the
  // text (0 when there is none).
  int32_t KOI_integer_value() override;
  uint32_t KOI_unsigned_value() override;
  float KOI_float_value() override;
  double KOI_double_value() override;
  void KOI_update_to_integer_value(int32_t value) override;
  void KOI_update_to_unsigned_value(uint32_t value) override;
  void KOI_update_to_float_value(float value) override;
  void KOI_update_to_double_value(double value) override;
  virtual void KOI_update_date_value(KOF_Date *date);
  virtual void KOI_update_to_date_value(KOF_Date *date);

  // Format type, font and formatter together (nil formatter removes it).
  virtual void KOI_update_to_format_type_font_formatter(uint32_t type, KOT_Font *font, ZQ_Root *formatter);
  // Text entered in a served page, with its enter type.
  virtual void KOI_update_to_widestring_value_enter_type(KOF_Widestring *text, uint32_t enter_type);

  // The frame becomes (0, 0) to the size of the text in the field's font
  // (nothing without a font).
  void KOI_size_to_fit() override;
  KOT_Color_Value *get_KOI_text_color() { return KOI_text_color; }
  ZQ_Root *get_KOI_background_color() override;
  void KOI_update_background_color(ZQ_Root *color) override;
  virtual void KOI_update_to_text_color(ZQ_Root *color);
  // The text colour's setter under its accessor name (the same update).
  void set_KOI_text_color(ZQ_Root *color) { KOI_update_to_text_color(color); }
  virtual void KOI_update_to_delegate(ZQ_Root *value) { KOI_delegate = value; }

  virtual uint32_t get_KOI_text_action_type() { return KOI_text_action_type; }
  virtual void set_KOI_text_action_type(uint32_t v) { KOI_text_action_type = v; }
  uint32_t get_KOI_dirty_type() { return KOI_dirty_type; }
  void set_KOI_dirty_type(uint32_t v) { KOI_dirty_type = v; }
  uint32_t get_KOI_keyboard_type() { return KOI_keyboard_type; }
  void set_KOI_keyboard_type(uint32_t v) { KOI_keyboard_type = v; }
  KOT_Font *get_KOI_content_text_font() { return KOI_content_text_font; }
  void set_KOI_content_text_font(KOT_Font *v) { KOI_content_text_font = v; }
  uint8_t get_KOI_is_editable() { return KOI_is_editable; }
  void set_KOI_is_editable(uint8_t v) { KOI_is_editable = v; }
  uint8_t get_KOI_is_selectable() { return KOI_is_selectable; }
  void set_KOI_is_selectable(uint8_t v) { KOI_is_selectable = v; }
  uint8_t get_KOI_is_bezeled() { return KOI_is_bezeled; }
  void set_KOI_is_bezeled(uint8_t v) { KOI_is_bezeled = v; }
  uint8_t get_KOI_is_bordered() { return KOI_is_bordered; }
  void set_KOI_is_bordered(uint8_t v) { KOI_is_bordered = v; }
  uint8_t get_KOI_does_draw_background() { return KOI_does_draw_background; }
  void set_KOI_does_draw_background(uint8_t v) { KOI_does_draw_background = v; }
  uint32_t get_KOI_autocomplete_type() { return KOI_autocomplete_type; }
  void set_KOI_autocomplete_type(uint32_t v) { KOI_autocomplete_type = v; }
  uint32_t get_KOI_autocapitalize_type() { return KOI_autocapitalize_type; }
  void set_KOI_autocapitalize_type(uint32_t v) { KOI_autocapitalize_type = v; }
  uint32_t get_KOI_autocorrect_type() { return KOI_autocorrect_type; }
  void set_KOI_autocorrect_type(uint32_t v) { KOI_autocorrect_type = v; }
  uint32_t get_KOI_spellcheck_type() { return KOI_spellcheck_type; }
  void set_KOI_spellcheck_type(uint32_t v) { KOI_spellcheck_type = v; }
  ZQ_Root *get_KOI_delegate() { return KOI_delegate; }
  void set_KOI_delegate(ZQ_Root *v) { KOI_delegate = v; }
  uint8_t get_KOI_is_edited() { return KOI_is_edited; }
  void set_KOI_is_edited(uint8_t v) { KOI_is_edited = v; }

 protected:
  ~KOI_Text_Field() override;
  // The adapter's edit part, or nil.
  KOT_Adapter_Edit_Part_Protocol *edit_part();
  // The adapter signal of a programmatic update (sets the edited flag
  // unless told not to).
  void signal_update(bool change_flag);
  // The text was typed: the typed text, cleaned (control characters and
  // excess length left out), becomes the field's text; the text shown
  // before typing began is kept for a refusal.
  void set_typed_text(KOF_Widestring *text);
  // The one entry rule, checked before the action: YES when the text is
  // refused (the field then shows the text it showed before typing and the
  // refusal is told).
  bool refuses_entry();
  // Replaces the text (nil empties it) and marks the field for display.
  void set_text(KOF_Widestring *text);
  void set_text_utf8(const std::string &text);
  void send_action();
  virtual bool uses_formatter() { return true; }
};

class KOI_Secure_Text_Field : public KOI_Text_Field {
  ZQ_DECLARE_CLASS(KOI_Secure_Text_Field)
  uint8_t KOI_does_obscure_text = 1;

  KOI_Secure_Text_Field *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  uint8_t get_KOI_does_obscure_text() { return KOI_does_obscure_text; }
  void set_KOI_does_obscure_text(uint8_t v) { KOI_does_obscure_text = v; }
};

// The native text field: edited through its window's field editor.
class KOT_Formatted_Text_Field : public KOI_Text_Field {
  ZQ_DECLARE_CLASS(KOT_Formatted_Text_Field)

  KOT_Formatted_Text_Field *KOF_init() override;
  // Takes the window's field editor (the field becomes first responder);
  // false when editing cannot begin.
  virtual uint8_t KOT_begin_editing();
  // The editing notifications (the field editor's calls).
  virtual uint8_t KOT_text_should_begin_editing();
  virtual void KOT_text_did_change(KOF_Widestring *text);
  virtual uint8_t KOT_text_should_end_editing();
  virtual void KOT_text_did_end_editing(uint32_t movement);
  // How often the field editor was set up again (first changes, commits).
  uint32_t get_KOT_field_editor_setups() { return field_editor_setups; }

 protected:
  ~KOT_Formatted_Text_Field() override;
  uint32_t field_editor_setups = 0;

 private:
  KOT_Text_Field_Editing *editing_ = nullptr;
};

// The native secure field: its text can be hidden or shown; ending an
// edit keeps the typed text, and numbers are read without a formatter.
class KOT_Formatted_Secure_Text_Field : public KOT_Formatted_Text_Field {
  ZQ_DECLARE_CLASS(KOT_Formatted_Secure_Text_Field)

  KOT_Formatted_Secure_Text_Field *KOF_init() override;
  uint8_t KOT_text_should_begin_editing() override { return KOI_is_editable; }
  uint8_t KOT_text_should_end_editing() override { return 1; }
  // YES while the secure cell is in use.
  uint8_t get_KOI_does_obscure_text() { return obscured_; }
  // 1 hides the text; any other value shows it.
  void set_KOI_does_obscure_text(uint8_t value);
  // The field's two cells, made at initialisation and owned: the secure
  // cell (in use while the text is hidden) and the plain cell that shows
  // it; the current cell is the one in use.
  KOI_Cell *KOI_secure_cell() { return secure_cell_; }
  KOI_Cell *KOI_plain_cell() { return plain_cell_; }
  KOI_Cell *KOI_current_cell() { return obscured_ ? secure_cell_ : plain_cell_; }

 protected:
  ~KOT_Formatted_Secure_Text_Field() override;
  bool uses_formatter() override { return false; }

 private:
  uint8_t obscured_ = 1;
  KOI_Cell *secure_cell_ = nullptr;  // owned
  KOI_Cell *plain_cell_ = nullptr;   // owned
};

extern "C" void KOI_text_field_class_setup(int32_t command);

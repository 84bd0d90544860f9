#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_cell.h"

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "platform/ui/window/zqp_field_editor.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {
KOT_Once text_field_once("KOI_Text_Field");
// The key under which editing reports its text movement.
const char *g_text_movement_key = nullptr;

// Format type -> autocomplete and keyboard codes (types 1 to 6).
const uint32_t k_autocomplete[7] = {0, 0, 0, 0, 2, 3, 4};
const uint32_t k_keyboard[7] = {0, 1, 2, 1, 1, 1, 1};

bool same_text(const KOF_Widestring *a, const KOF_Widestring *b) {
  const uint32_t la = a ? a->length : 0, lb = b ? b->length : 0;
  if (la != lb) return false;
  for (uint32_t i = 0; i < la; ++i)
    if (a->characters[i] != b->characters[i]) return false;
  return true;
}

std::string utf8_of(const KOF_Widestring *w) { return w ? w->KOF_utf8_value() : std::string(); }

KOF_String *autoreleased_string(const std::string &text) {
  auto *s = (new KOF_String)->KOF_init();
  s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  s->KOF_autorelease();
  return s;
}

void update_color(KOT_Color_Value *own, ZQ_Root *color) {
  if (!own) return;
  if (auto *value = dynamic_cast<KOT_Color_Value *>(color)) own->KOT_copy_from_color(value);
  // The kit's own colours (KOI_red_color and the like) carry a record.
  else if (auto *kit = dynamic_cast<KOI_Color *>(color)) own->color = kit->get_KOI_color_value();
}
}  // namespace

extern "C" void KOI_text_field_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(text_field_once, [] { g_text_movement_key = "NSTextMovement"; });
}

// ---------------------------------------------------------------------------


ZQ_DEFINE_CLASS(KOI_Text_Field, KOI_Control, {}, {})

KOI_Text_Field *KOI_Text_Field::KOF_init() {
  KOI_Control::KOF_init();
  KOI_text_field_class_setup(1);
  if (!KOI_background_color)
    KOI_background_color =
        (new KOT_Color_Value)->KOT_init_with_color_record({KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 99, 13});
  if (!KOI_text_color)
    KOI_text_color = (new KOT_Color_Value)->KOT_init_with_color_record({KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, 99, 0});
  if (!KOI_widestring_value_field) KOI_widestring_value_field = (new KOF_Widestring)->KOF_init();
  return this;
}

KOI_Text_Field *KOI_Text_Field::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_Control::KOI_init_with_frame(frame);
  KOF_init();
  return this;
}

KOI_Text_Field::~KOI_Text_Field() {
  if (KOI_background_color) KOI_background_color->KOF_release();
  if (KOI_text_color) KOI_text_color->KOF_release();
  if (KOI_widestring_value_field) KOI_widestring_value_field->KOF_release();
  if (KOI_placeholder_widestring) KOI_placeholder_widestring->KOF_release();
  if (KOI_shown_text) KOI_shown_text->KOF_release();
}

ZQ_Class *KOI_Text_Field::KOI_exposed_class() { return KOF_class_record(); }

void KOI_Text_Field::KOI_size_to_fit() {
  if (!KOI_content_text_font) return;
  KOT_Point size = KOI_content_text_font->KOT_size_of_widestring(KOI_widestring_value_field);
  KOI_update_to_frame({{0, 0}, size});
}
ZQ_Class *KOI_Text_Field::KOI_secure_exposed_class() { return KOI_Secure_Text_Field::KOF_class_record(); }

KOT_Adapter_Edit_Part_Protocol *KOI_Text_Field::edit_part() {
  ZQ_Root *part = nullptr;
  if (!KOI_adapter || !KOT_send_for(KOI_adapter, "get_KOT_edit_part", '@', &part)) return nullptr;
  return dynamic_cast<KOT_Adapter_Edit_Part_Protocol *>(part);
}

void KOI_Text_Field::signal_update(bool change_flag) {
  if (KOT_Adapter_Edit_Part_Protocol *part = edit_part()) {
    if (KOI_dirty_type == KOI_DIRTY_EMPHASIS)
      part->HK_set_emphasis(4);
    else if (KOI_dirty_type == KOI_DIRTY_HIGHLIGHT_ALWAYS || KOI_is_edited)
      part->HK_set_highlight(1);
  }
  if (change_flag) KOI_is_edited = KOI_dirty_type == KOI_DIRTY_EMPHASIS;
  // A value set from outside is what the field shows from now on.
  if (change_flag && KOI_shown_text) {
    KOI_shown_text->KOF_release();
    KOI_shown_text = nullptr;
  }
}

void KOI_Text_Field::set_text(KOF_Widestring *text) {
  if (text == KOI_widestring_value_field) return;
  if (text)
    KOI_widestring_value_field->KOF_widestring_copy_from(text);
  else
    KOI_widestring_value_field->set_KOF_length(0);
  KOI_does_need_displayed = 1;
}

void KOI_Text_Field::set_text_utf8(const std::string &text) {
  KOI_widestring_value_field->KOF_set_from_utf8(text);
  KOI_does_need_displayed = 1;
}

namespace {

std::atomic<KOI_Text_Field::KOI_Refusal_Teller> g_refusal_teller{nullptr};

}  // namespace

void KOI_Text_Field::KOI_set_refusal_teller(KOI_Refusal_Teller teller) { g_refusal_teller.store(teller); }
KOI_Text_Field::KOI_Refusal_Teller KOI_Text_Field::KOI_refusal_teller() { return g_refusal_teller.load(); }

bool KOI_Text_Field::KOI_is_number_field() {
  return KOI_entry_range_given || (uses_formatter() && dynamic_cast<KOT_Number_Validator *>(KOI_formatter) != nullptr);
}

void KOI_Text_Field::set_typed_text(KOF_Widestring *text) {
  if (!KOI_shown_text) {
    KOI_shown_text = (new KOF_Widestring)->KOF_init();
    KOI_shown_text->KOF_widestring_copy_from(KOI_widestring_value_field);
  }
  if (!text || text == KOI_widestring_value_field) {
    set_text(text);
    KOT_clean_entered_text(KOI_widestring_value_field);
    return;
  }
  ZQ_Ref<KOF_Widestring> cleaned((new KOF_Widestring)->KOF_init());
  cleaned->KOF_widestring_copy_from(text);
  KOT_clean_entered_text(cleaned.get());
  set_text(cleaned.get());
}

bool KOI_Text_Field::refuses_entry() {
  KOT_clean_entered_text(KOI_widestring_value_field);
  if (!KOI_is_number_field()) return false;
  auto *number = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr;
  const KOT_Entry_Range range{KOI_entry_minimum, KOI_entry_maximum};
  uint32_t verdict = KOT_ENTRY_NOT_A_NUMBER;
  double taken = 0;
  if (!KOT_entry_names_non_finite(KOI_widestring_value_field)) {
    double value = NAN;
    bool read = false;
    if (number) {
      value = number->KOT_double_value_of_input(KOI_widestring_value_field);
      read = number->get_KOF_result_status() == KOT_VALIDATION_VALID;
    } else {
      // Without a formatter the text is a number as a whole, blanks around it.
      std::string text = utf8_of(KOI_widestring_value_field);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
      size_t start = text.find_first_not_of(" \t");
      if (start == std::string::npos) start = text.size();
      const uint32_t length = uint32_t(text.size() - start);
      read = length > 0 && KOF_double_from_text(text.data() + start, length, &value) == length;
    }
    verdict = KOT_check_entered_number(value, read, range, &taken);
    // A number too small to tell from 0 is taken as 0.
    if (verdict == KOT_ENTRY_TAKEN && taken == 0 && value != 0) set_text_utf8("0");
  }
  if (verdict == KOT_ENTRY_TAKEN) return false;
  // The field shows the object's value again: the text before typing.
  if (KOI_shown_text) set_text(KOI_shown_text);
  KOI_is_edited = 0;
  KOI_does_need_displayed = 1;
  // A field of degrees says so in its own words.
  const std::string message = number && number->get_KOT_number_type() == KOT_NUMBER_KIND_DEGREES
                                  ? KOT_entry_angle_refusal_message()
                                  : KOT_entry_refusal_message(verdict, range);
  if (KOI_Refusal_Teller teller = KOI_refusal_teller()) {
    teller(this, message);
  } else {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{message.data(), uint32_t(message.size())});
  }
  return true;
}

void KOI_Text_Field::send_action() {
  const bool refused = refuses_entry();
  if (KOI_shown_text) {
    KOI_shown_text->KOF_release();
    KOI_shown_text = nullptr;
  }
  if (refused) return;
  if (KOI_target && KOI_action) KOI_target->KOF_perform_selector_with_object(KOI_action, this);
}

void KOI_Text_Field::KOI_perform_default_action_with_widestring(KOF_Widestring *text) {
  if (!text) return;
  signal_update(true);
  set_typed_text(text);
  send_action();
}

KOF_String *KOI_Text_Field::KOI_string_value() { return autoreleased_string(utf8_of(KOI_widestring_value_field)); }
KOF_String *KOI_Text_Field::KOI_utf8_string_value() { return KOI_string_value(); }
KOF_Widestring *KOI_Text_Field::KOI_widestring_value() { return KOI_widestring_value_field; }

void KOI_Text_Field::KOI_update_to_string_value(KOF_String *value) {
  signal_update(true);
  set_text_utf8(value ? std::string(value->characters, value->length) : std::string());
}

void KOI_Text_Field::KOI_update_to_utf8_string_value(KOF_String *value) { KOI_update_to_string_value(value); }

void KOI_Text_Field::KOI_update_to_widestring_value(KOF_Widestring *value) {
  signal_update(true);
  set_text(value);
}

KOF_Widestring *KOI_Text_Field::KOI_placeholder_widestring_value() {
  if (!KOI_placeholder_widestring) KOI_placeholder_widestring = (new KOF_Widestring)->KOF_init();
  return KOI_placeholder_widestring;
}

void KOI_Text_Field::KOI_update_to_placeholder_widestring(KOF_Widestring *value) {
  if (!value || value->length == 0) {
    if (KOI_placeholder_widestring) KOI_placeholder_widestring->KOF_release();
    KOI_placeholder_widestring = nullptr;
  } else {
    KOI_placeholder_widestring_value()->KOF_widestring_copy_from(value);
  }
  KOI_does_need_displayed = 1;
}

void KOI_Text_Field::KOI_empty() {
  KOI_is_edited = 0;
  set_text(nullptr);
}

int32_t KOI_Text_Field::KOI_integer_value() {
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr)
    return n->KOT_int_value_of_input(KOI_widestring_value_field);
  const std::string text = utf8_of(KOI_widestring_value_field);
  int32_t value = 0;
  return KOF_int_from_text(text.data(), static_cast<uint32_t>(text.size()), &value) ? value : 0;
}

uint32_t KOI_Text_Field::KOI_unsigned_value() {
  if (auto *v = uses_formatter() ? dynamic_cast<KOT_Validator *>(KOI_formatter) : nullptr)
    return v->KOT_unsigned_value_of_input(KOI_widestring_value_field);
  const std::string text = utf8_of(KOI_widestring_value_field);
  uint32_t value = 0;
  return KOF_unsigned_from_text(text.data(), static_cast<uint32_t>(text.size()), &value) ? value : 0;
}

float KOI_Text_Field::KOI_float_value() {
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr)
    return n->KOT_float_value_of_input(KOI_widestring_value_field);
  if (auto *v = uses_formatter() ? dynamic_cast<KOT_Validator *>(KOI_formatter) : nullptr)
    return static_cast<float>(v->KOT_double_value_of_input(KOI_widestring_value_field));
  const std::string text = utf8_of(KOI_widestring_value_field);
  float value = 0;
  return KOF_float_from_text(text.data(), static_cast<uint32_t>(text.size()), &value) ? value : 0;
}

double KOI_Text_Field::KOI_double_value() {
  if (auto *v = uses_formatter() ? dynamic_cast<KOT_Validator *>(KOI_formatter) : nullptr)
    return v->KOT_double_value_of_input(KOI_widestring_value_field);
  const std::string text = utf8_of(KOI_widestring_value_field);
  double value = 0;
  return KOF_double_from_text(text.data(), static_cast<uint32_t>(text.size()), &value) ? value : 0;
}

void KOI_Text_Field::KOI_update_to_integer_value(int32_t value) {
  signal_update(true);
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr) {
    n->KOT_format_int(value);
    set_text(n->get_KOF_result_text());
    return;
  }
  char buffer[16];
  set_text_utf8(std::string(buffer, KOF_int_to_text(buffer, value)));
}

void KOI_Text_Field::KOI_update_to_unsigned_value(uint32_t value) {
  signal_update(true);
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr) {
    n->KOT_format_unsigned(value);
    set_text(n->get_KOF_result_text());
    return;
  }
  char buffer[16];
  set_text_utf8(std::string(buffer, QC_pretty_format_unsigned(buffer, value)));
}

void KOI_Text_Field::KOI_update_to_float_value(float value) {
  signal_update(true);
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr) {
    n->KOT_format_float(value);
    set_text(n->get_KOF_result_text());
    return;
  }
  char buffer[32];
  set_text_utf8(std::string(buffer, KOF_float_to_text(buffer, value)));
}

void KOI_Text_Field::KOI_update_to_double_value(double value) {
  signal_update(true);
  if (auto *n = uses_formatter() ? dynamic_cast<KOT_Number_Validator *>(KOI_formatter) : nullptr) {
    n->KOT_format_double(value);
    set_text(n->get_KOF_result_text());
    return;
  }
  char buffer[32];
  set_text_utf8(std::string(buffer, QC_pretty_format_double(buffer, value)));
}

void KOI_Text_Field::KOI_update_date_value(KOF_Date *date) {
  if (!date) return;
  if (auto *d = uses_formatter() ? dynamic_cast<KOT_Date_Validator *>(KOI_formatter) : nullptr) {
    d->KOT_update_date_from_input(date, KOI_widestring_value_field);
  } else {
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    const std::string utf8 = utf8_of(KOI_widestring_value_field);
    text->KOF_append_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
    date->KOF_parse_string(text.get());
  }
  KOI_does_need_displayed = 1;
}

void KOI_Text_Field::KOI_update_to_date_value(KOF_Date *date) {
  signal_update(true);
  if (!date) return;
  if (auto *d = uses_formatter() ? dynamic_cast<KOT_Date_Validator *>(KOI_formatter) : nullptr) {
    d->KOT_format_date(date);
    set_text(d->get_KOF_result_text());
    return;
  }
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
  date->KOF_format_with_time_into_string(text.get());
  set_text_utf8(std::string(text->characters, text->length));
}

void KOI_Text_Field::KOI_update_to_format_type_font_formatter(uint32_t type, KOT_Font *font, ZQ_Root *formatter) {
  if (auto *v = dynamic_cast<KOT_Validator *>(formatter)) type = v->get_KOT_format_type();
  if (type >= KOI_FORMAT_TEXT && type <= KOI_FORMAT_NEW_PASSWORD) {
    KOI_is_editable = 1;
    KOI_is_selectable = 1;
    KOI_autocomplete_type = k_autocomplete[type];
    KOI_autocapitalize_type = 0;
    KOI_autocorrect_type = 0;
    KOI_spellcheck_type = 0;
    KOI_does_draw_background = 1;
    KOI_is_bordered = 1;
    KOI_is_bezeled = 1;
    KOI_keyboard_type = k_keyboard[type];
  }
  if (font) KOI_content_text_font = font;
  KOI_formatter = formatter;
  KOI_does_need_displayed = 1;
}

void KOI_Text_Field::KOI_update_to_widestring_value_enter_type(KOF_Widestring *text, uint32_t enter_type) {
  KOT_Adapter_Edit_Part_Protocol *part = edit_part();
  if (!same_text(text, KOI_widestring_value_field)) KOI_is_edited = 1;
  const uint32_t action_type = get_KOI_text_action_type();
  switch (enter_type) {
    case KOI_ENTER_SUBMIT:
    case KOI_ENTER_RETURN: {
      if (action_type < 1 || action_type > 5) return;
      if (KOI_is_edited) KOI_does_need_displayed = 1;
      set_typed_text(text);
      const bool was_edited = KOI_is_edited;
      KOI_is_edited = 0;
      if (part && part->KOT_validate_entered_text(KOI_widestring_value_field) && KOI_dirty_type == 0 && was_edited)
        part->HK_set_highlight(1);
      send_action();
      return;
    }
    case KOI_ENTER_FOCUS_LOST:
      set_typed_text(text);
      if (action_type != KOI_TEXT_ACTION_END_EXCEPT_RETURN) return;
      if (KOI_dirty_type == 0 && KOI_is_edited && part) {
        part->HK_set_highlight(1);
        KOI_does_need_displayed = 1;
      }
      if (!KOI_is_edited) return;
      KOI_is_edited = 0;
      if (part) part->KOT_validate_entered_text(KOI_widestring_value_field);
      send_action();
      return;
    case KOI_ENTER_FOCUS_GAINED:
      if (auto *window = dynamic_cast<KOI_Window *>(KOI_window)) window->KOI_update_to_first_responder(this);
      if (part && KOI_formatter) part->KOT_validate_entered_text(nullptr);
      return;
    case KOI_ENTER_KEY_UP:
      if (action_type != KOI_TEXT_ACTION_CONTINUOUS && action_type != KOI_TEXT_ACTION_CONTINUOUS_TOO) {
        set_typed_text(text);
        if (part) part->KOT_validate_entered_text(KOI_widestring_value_field);
        return;
      }
      signal_update(false);
      KOI_does_need_displayed = 1;
      set_typed_text(text);
      if (KOI_dirty_type == 0 && part) part->HK_set_highlight(1);
      KOI_is_edited = 0;
      if (part) part->KOT_validate_entered_text(KOI_widestring_value_field);
      send_action();
      return;
    default:
      return;
  }
}

ZQ_Root *KOI_Text_Field::get_KOI_background_color() { return KOI_background_color; }

void KOI_Text_Field::KOI_update_background_color(ZQ_Root *color) {
  update_color(KOI_background_color, color);
  KOI_does_need_displayed = 1;
}

void KOI_Text_Field::KOI_update_to_text_color(ZQ_Root *color) {
  update_color(KOI_text_color, color);
  KOI_does_need_displayed = 1;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOI_Secure_Text_Field, KOI_Text_Field, {}, {})

KOI_Secure_Text_Field *KOI_Secure_Text_Field::KOF_init() {
  KOI_Text_Field::KOF_init();
  KOI_does_obscure_text = 1;
  return this;
}

ZQ_Class *KOI_Secure_Text_Field::KOI_exposed_class() { return KOI_Text_Field::KOI_secure_exposed_class(); }

// ---------------------------------------------------------------------------
// The native forms: the window's field editor reports to the field.

class KOT_Text_Field_Editing final : public ZQP_Field_Editor_Client {
 public:
  explicit KOT_Text_Field_Editing(KOT_Formatted_Text_Field *field) : field_(field) {}
  bool field_should_begin_editing() override { return field_->KOT_text_should_begin_editing(); }
  void field_did_change(const std::string &text) override {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
    field_->KOT_text_did_change(wide.get());
  }
  bool field_should_end_editing(const std::string &) override { return field_->KOT_text_should_end_editing(); }
  void field_did_end_editing(const std::string &, uint32_t movement) override {
    field_->KOT_text_did_end_editing(movement);
  }
  ZQP_Field_Editor *editor = nullptr;

 private:
  KOT_Formatted_Text_Field *field_;
};

ZQ_DEFINE_CLASS(KOT_Formatted_Text_Field, KOI_Text_Field, {}, {})

KOT_Formatted_Text_Field *KOT_Formatted_Text_Field::KOF_init() {
  KOI_Text_Field::KOF_init();
  if (!editing_) editing_ = new KOT_Text_Field_Editing(this);
  return this;
}

KOT_Formatted_Text_Field::~KOT_Formatted_Text_Field() {
  if (editing_ && editing_->editor) editing_->editor->forget_client(editing_);
  delete editing_;
}

uint8_t KOT_Formatted_Text_Field::KOT_begin_editing() {
  if (!editing_) return 0;
  auto *window = dynamic_cast<KOT_Platform_Window *>(KOI_window);
  ZQP_Field_Editor &editor = ZQP_Field_Editor::of_window(window ? window->get_KOT_platform_window() : nullptr);
  if (!editor.begin_editing(editing_, utf8_of(KOI_widestring_value_field))) return 0;
  editing_->editor = &editor;
  if (auto *w = dynamic_cast<KOI_Window *>(KOI_window)) w->set_KOI_first_responder(this);
  return 1;
}

uint8_t KOT_Formatted_Text_Field::KOT_text_should_begin_editing() {
  const uint8_t answer = KOI_is_editable;
  if (answer && KOI_formatter)
    if (KOT_Adapter_Edit_Part_Protocol *part = edit_part()) part->KOT_validate_entered_text(nullptr);
  return answer;
}

void KOT_Formatted_Text_Field::KOT_text_did_change(KOF_Widestring *text) {
  set_typed_text(text);
  const uint32_t action_type = get_KOI_text_action_type();
  const bool continuous = action_type == KOI_TEXT_ACTION_CONTINUOUS || action_type == KOI_TEXT_ACTION_CONTINUOUS_TOO;
  const bool first = !continuous && !KOI_is_edited;
  KOI_is_edited = continuous ? 0 : 1;
  if (KOT_Adapter_Edit_Part_Protocol *part = edit_part()) {
    const uint8_t accepted = part->KOT_validate_entered_text(KOI_widestring_value_field);
    if (first) ++field_editor_setups;
    if (!accepted) return;
  }
  if (continuous) send_action();
  if (first) ++field_editor_setups;
}

uint8_t KOT_Formatted_Text_Field::KOT_text_should_end_editing() {
  if (KOI_is_edited && KOI_formatter) {
    uint32_t status = 1;
    KOF_Widestring *result = nullptr;
    if (KOT_send_for(KOI_formatter, "get_KOF_result_status", 'I', &status) && status == 0 &&
        KOT_send_for(KOI_formatter, "get_KOF_result_text", '@', &result) && result)
      set_text(result);
  }
  return 1;
}

void KOT_Formatted_Text_Field::KOT_text_did_end_editing(uint32_t movement) {
  if (editing_) editing_->editor = nullptr;
  if (!KOI_is_edited) return;
  bool committed = false;
  switch (get_KOI_text_action_type()) {
    case KOI_TEXT_ACTION_END_EXCEPT_RETURN:
      if (movement != ZQP_MOVEMENT_RETURN) {
        if (!KOI_target || !KOI_action) return;  // stays edited
        send_action();
      }
      committed = true;
      break;
    case KOI_TEXT_ACTION_TAB:
      if (movement == ZQP_MOVEMENT_TAB && KOI_target && KOI_action) {
        send_action();
        committed = true;
      } else {
        committed = movement == ZQP_MOVEMENT_RETURN;
      }
      break;
    default:
      committed = movement == ZQP_MOVEMENT_RETURN;
      break;
  }
  if (KOI_dirty_type == 0 && committed) {
    if (KOT_Adapter_Edit_Part_Protocol *part = edit_part()) {
      part->HK_set_highlight(1);
      ++field_editor_setups;
    }
    KOI_is_edited = 0;
  }
}

ZQ_DEFINE_CLASS(KOT_Formatted_Secure_Text_Field, KOT_Formatted_Text_Field, {}, {})

KOT_Formatted_Secure_Text_Field *KOT_Formatted_Secure_Text_Field::KOF_init() {
  KOT_Formatted_Text_Field::KOF_init();
  obscured_ = 1;
  if (!secure_cell_) secure_cell_ = (new KOI_Text_Field_Cell)->KOF_init();
  if (!plain_cell_) plain_cell_ = (new KOI_Text_Field_Cell)->KOF_init();
  return this;
}

KOT_Formatted_Secure_Text_Field::~KOT_Formatted_Secure_Text_Field() {
  ZQ_RELEASE(secure_cell_);
  ZQ_RELEASE(plain_cell_);
}

void KOT_Formatted_Secure_Text_Field::set_KOI_does_obscure_text(uint8_t value) {
  const uint8_t wanted = value == 1 ? 1 : 0;
  if (wanted == obscured_) return;
  // The other cell takes over text, colours, alignment, font and enabling:
  // one field object keeps them all, so only the cell in use changes.
  obscured_ = wanted;
  KOI_does_need_displayed = 1;
}

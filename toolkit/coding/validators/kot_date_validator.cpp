/*
 * Checks date texts, rewrites them in the converter's format and turns them into numbers, using
 * the date and text converter it inherits from. Most operations attach a date and a text to that
 * converter for one call, run it, and detach them again. `parse` leaves its outcome in
 * `result_status` and, unless given another date, in `validator_date`, which the callers then
 * format or read, so a later parse replaces both. The archive keys are built once, on first use.
 */
#include "toolkit/coding/validators/kot_date_validator.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/validators/internal/kot_validator_support.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace {

// The values index `own_keys`, so they must stay in the order of the names in build_keys.
enum Key : uint32_t { INSERTS_QUARTER, PREFIX_TEXT, SUFFIX_TEXT, KEY_COUNT };

KOF_String_List *own_keys = nullptr;
// The base class's keys followed by the three own ones; `key` indexes `own_keys` instead, so its
// positions do not depend on how many the base has.
KOF_String_List *key_table = nullptr;
std::once_flag keys_once;

void build_keys() {
  // Many entry points come through here, possibly from several threads; call_once lets one of them
  // build while the others wait. The base class is set up before its key table is asked for.
  std::call_once(keys_once, [] {
    KOF_date_text_converter_class_setup(1);
    static const KOF_C_String k_keys[KEY_COUNT] = {
        {"inserts_quarter", 15}, {"prefix_text", 11}, {"suffix_text", 11}};
    own_keys = KOF_string_list_from_records(k_keys, KEY_COUNT);
    key_table = KOT_key_table_after(KOF_Date_Text_Converter::get_KOF_key_table(), own_keys);
  });
}

KOF_String *key(Key k) {
  build_keys();
  return own_keys->elements[k];
}

// Points the converter at a date and a text for one call; detaches both
// when the call ends.
struct Attached {
  // Borrowed, so the converter has to outlive this object.
  KOF_Date_Text_Converter *converter;
  Attached(KOF_Date_Text_Converter *c, KOF_Date *date, KOF_Widestring *text) : converter(c) {
    converter->set_KOF_date(date);
    converter->set_KOF_text(text);
  }
  // Sets null instead of restoring what was attached before. After `parse` returns nothing is
  // attached, which is why each formatting step makes its own Attached.
  ~Attached() {
    converter->set_KOF_date(nullptr);
    converter->set_KOF_text(nullptr);
  }
};

}  // namespace

ZQ_DEFINE_CLASS(KOT_Date_Validator, KOF_Date_Text_Converter, {}, {})

KOT_Date_Validator *KOT_Date_Validator::KOF_init() {
  KOF_Date_Text_Converter::KOF_init();
  build_keys();
  // Only missing objects are created, so fields that are already filled survive.
  if (!prefix) prefix = (new KOF_Widestring)->KOF_init();
  if (!suffix) suffix = (new KOF_Widestring)->KOF_init();
  if (!validator_date) validator_date = (new KOF_Date)->KOF_init();
  return this;
}

KOT_Date_Validator::~KOT_Date_Validator() {
  // Detaches first, so that the base class is not left pointing at `validator_date` once it is
  // released.
  detach();
  ZQ_RELEASE(prefix);
  ZQ_RELEASE(suffix);
  ZQ_RELEASE(validator_date);
}

void KOT_Date_Validator::detach() {
  set_KOF_date(nullptr);
  set_KOF_text(nullptr);
}

bool KOT_Date_Validator::date_is_set(KOF_Date *target) const {
  // The converter marks a date it could not read with month -1.
  return target && target->get_KOF_month() >= 1;
}

bool KOT_Date_Validator::parse(KOF_Widestring *input, KOF_Date *target) {
  // A null target means the validator's own date.
  if (!target) target = validator_date;
  Attached attached(this, target, input);
  KOF_update_date_from_text();
  // Both tests are needed for true, and the answer is worked out before `attached` lets go of the
  // date.
  return result_status == KOT_VALIDATION_VALID && date_is_set(target);
}

// No text is attached here; append_display_text takes the result from `work_buffer`.
void KOT_Date_Validator::format_into_work_buffer() {
  Attached attached(this, validator_date, nullptr);
  KOF_update_text_from_date();
}

uint32_t KOT_Date_Validator::KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *) {
  if (!input || input->length == 0) {
    // An empty input counts as partial, since typing may go on, while a null one is invalid. Both
    // leave `result_text` empty.
    result_status = input ? KOT_VALIDATION_PARTIAL : KOT_VALIDATION_INVALID;
    result_text->KOF_remove_all_elements();
    return result_status;
  }
  parse(input);
  if (result_status != KOT_VALIDATION_VALID) {
    // An input that is not valid is handed back as typed; a valid one is rewritten below from the
    // parsed date.
    result_text->KOF_widestring_copy_from(input);
    return result_status;
  }
  Attached attached(this, validator_date, result_text);
  KOF_update_text_from_date();
  return result_status;
}

void KOT_Date_Validator::KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *) {
  if (!advice) return;
  const char *text;
  // Words the outcome left by the latest parse or validation, so it has to be asked for before
  // another text is parsed.
  switch (result_status) {
    case KOT_VALIDATION_VALID: text = "The input must be a Gregorian date."; break;
    case KOT_VALIDATION_PARTIAL: text = "The input is partial."; break;
    case KOT_VALIDATION_TRAILING:
      text = "The input has trailing extraneous characters. Enter a valid Gregorian date value.";
      break;
    default: text = "The input did not validate. Enter a valid Gregorian date value."; break;
  }
  advice->KOF_set_from_utf8(text);
}

// The text is prefix, quarter digit if enabled, date, suffix. A stored text that parses is added
// after what `output` holds, while one that does not parse clears `output` first. Characters of
// the work buffer go through uint8_t so that those above 127 are not sign-extended.
void KOT_Date_Validator::append_display_text(KOF_Widestring *output, KOF_Widestring *stored) {
  if (!output || !stored || stored->length == 0) return;
  bool is_set = parse(stored);
  if (is_set) format_into_work_buffer();
  else output->KOF_remove_all_elements();
  output->KOF_widestring_append_array(prefix);
  if (inserts_quarter_flag == 1) {
    static const char k_quarters[] = "1234";
    // Month 5 gives (5 - 1) / 3 = 1 and so '2'; month 11 gives 3 and so '4'.
    int32_t quarter = ((validator_date->get_KOF_month() - 1) / 3) % 4;
    // The remainder of a negative number is negative in C++, and this keeps the index within the
    // four digits: month -2 gives -1, which becomes 3.
    if (quarter < 0) quarter += 4;
    output->KOF_widestring_append_element(uint32_t(k_quarters[quarter]));
  }
  // The work buffer holds the formatted date, or the stored text as read.
  for (uint32_t i = 0; i < work_buffer->length; ++i)
    output->KOF_widestring_append_element(uint8_t(work_buffer->characters[i]));
  output->KOF_widestring_append_array(suffix);
}

void KOT_Date_Validator::KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) {
  append_display_text(output, stored);
}

void KOT_Date_Validator::KOT_append_display_text_of_current_text_adding(KOF_Widestring *output, double) {
  append_display_text(output, current_text);
}

void KOT_Date_Validator::KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                              KOF_Widestring *entered) {
  if (!stored) return;
  // A text that does not parse is not kept: `stored` is emptied. Otherwise it receives the date in
  // the converter's format, not the characters entered.
  if (!entered || entered->length == 0 || !parse(entered)) {
    stored->KOF_remove_all_elements();
    return;
  }
  Attached attached(this, validator_date, stored);
  KOF_update_text_from_date();
}

void KOT_Date_Validator::KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                                KOF_Widestring *stored) {
  // Goes through the same parse and rewrite, so a stored text that does not parse leaves `output`
  // empty.
  KOT_set_stored_text_from_entered_text(output, stored);
}

uint32_t KOT_Date_Validator::KOT_unsigned_value_of_input(KOF_Widestring *text) {
  if (!text || text->length == 0 || !parse(text)) return 0xFFFFFFFFu;
  double seconds = std::trunc(validator_date->get_KOF_seconds_since_1970());
  // Converting a double outside the int64 range is undefined, so NaN, infinities and anything from
  // 9.2e18, just below 2^63, are turned away first. 4294967301.7 seconds is cut to 4294967301 and
  // answers 5.
  if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) return 0xFFFFFFFFu;
  return uint32_t(uint64_t(int64_t(seconds)));  // the low 32 bits
}

double KOT_Date_Validator::KOT_double_value_of_input(KOF_Widestring *text) {
  // NaN stands for no date, as 0 and negative seconds are real dates. The fraction of a second is
  // kept, unlike in the unsigned form.
  if (!text || text->length == 0 || !parse(text)) return std::numeric_limits<double>::quiet_NaN();
  return validator_date->get_KOF_seconds_since_1970();
}

void KOT_Date_Validator::KOT_format_date(KOF_Date *given) {
  Attached attached(this, given, result_text);
  KOF_update_text_from_date();
}

void KOT_Date_Validator::KOT_parse_text_into_date(KOF_Date *given, KOF_Widestring *text) {
  // Without this test a null date would make `parse` fall back on `validator_date` and overwrite
  // it.
  if (given) parse(text, given);
}

KOF_String_List *KOT_Date_Validator::get_KOF_key_table() {
  // The table may be asked for before any validator has been initialised.
  build_keys();
  return key_table;
}

void KOT_Date_Validator::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // The base class goes first, and decoding below follows the same order with the same keys.
  KOF_Date_Text_Converter::KOF_encode_with_coder(coder);
  coder->KOF_encode_bool_for_key_default(inserts_quarter_flag, key(INSERTS_QUARTER), 0);
  coder->KOF_encode_object_for_key(prefix, key(PREFIX_TEXT));
  coder->KOF_encode_object_for_key(suffix, key(SUFFIX_TEXT));
}

void KOT_Date_Validator::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_Date_Text_Converter::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  inserts_quarter_flag =
      coder->KOF_decode_bool_for_key_status(inserts_quarter_flag, key(INSERTS_QUARTER), &status);
  // Passes the address of the field, because the helper may replace the owned string.
  KOT_decode_widestring_for_key(coder, &prefix, key(PREFIX_TEXT));
  KOT_decode_widestring_for_key(coder, &suffix, key(SUFFIX_TEXT));
}

extern "C" void KOT_date_validator_class_setup(int32_t mode) {
  // Building the keys also sets up the base class; other modes do nothing.
  if (mode == 1) build_keys();
}

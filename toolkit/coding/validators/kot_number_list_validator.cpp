/*
 * Splits one line of text at spaces, hands each piece to the element validator in the same
 * position, and keeps a single status and result text for the whole list.
 * KOT_validate_input_for_control does this work and KOT_validate_input_context forwards to it. The
 * message methods read the kept status, so they describe the last validation and belong after it.
 * The accepted result is put together from the elements' own results, so it depends on the state
 * the elements were left in.
 */
#include "toolkit/coding/validators/kot_number_list_validator.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"

#include <cmath>
#include <string>

namespace {
KOT_Once number_list_once("KOT_Number_List_Validator");
KOF_String_List *key_table = nullptr;

void build_keys() {
  KOT_run_once(number_list_once, [] {
    static const KOF_C_String k_keys[1] = {{"element_validators", 18}};
    key_table = KOF_string_list_from_records(k_keys, 1);
  });
}

bool is_blank(uint32_t c) { return c == ' ' || c == '\t'; }

// The cast goes sideways from the stored object to its validator side and gives null for an
// element that does not implement the protocol; validation then stops as invalid at that element.
KOT_Validator *validator_at(KOF_Object_Array *array, uint32_t i) {
  return dynamic_cast<KOT_Validator *>(array->elements[i]);
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Number_List_Validator, ZQ_Root, {}, {})

KOT_Number_List_Validator *KOT_Number_List_Validator::KOF_init() {
  ZQ_Root::KOF_init();
  build_keys();
  if (!element_validators) element_validators = (new KOF_Object_Array)->KOF_init();
  if (!result_text) result_text = (new KOF_Widestring)->KOF_init();
  return this;
}

KOT_Number_List_Validator::~KOT_Number_List_Validator() {
  if (element_validators) element_validators->KOF_release();
  if (result_text) result_text->KOF_release();
}

KOF_String_List *KOT_Number_List_Validator::get_KOF_key_table() {
  build_keys();
  return key_table;
}

void KOT_Number_List_Validator::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(element_validators, get_KOF_key_table()->elements[0]);
}

void KOT_Number_List_Validator::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!dictionary) return;
  dictionary->KOF_prepare_nested_coder_for(this);
  uint32_t found = 0;
  if (element_validators) element_validators->KOF_retain();  // the coder takes one reference in
  ZQ_Root *decoded = dictionary->KOT_decode_object_of_class_for_key_status(
      element_validators, KOF_Object_Array::KOF_class_record(), get_KOF_key_table()->elements[0], &found);
  // The field's own reference to the old array is given up before the new array takes its place.
  // When the same array comes back, the reference added above is surplus and is released instead.
  if (decoded && decoded != element_validators) {
    if (element_validators) element_validators->KOF_release();
    element_validators = static_cast<KOF_Object_Array *>(decoded);
  } else if (decoded) {
    decoded->KOF_release();
  }
}

uint32_t KOT_Number_List_Validator::KOT_validate_input_for_control(KOF_Widestring *input, ZQ_Root *control) {
  const uint32_t n = element_validators ? element_validators->length : 0;
  if (!input) {
    status = KOT_VALIDATION_INVALID;
    result_text->set_KOF_length(0);
    return status;
  }
  if (n == 0) {
    // Nothing to check the numbers with: refused, and the input is answered
    // as it stands (a field keeps what was typed, never an empty text).
    status = KOT_VALIDATION_INVALID;
    result_text->KOF_widestring_copy_from(input);
    return status;
  }
  const uint32_t *text = input->characters;
  const uint32_t length = input->length;
  if (length == 0) {
    status = KOT_VALIDATION_PARTIAL;
    result_text->set_KOF_length(0);
    return status;
  }
  status = KOT_VALIDATION_VALID;
  uint32_t at = 0;
  bool ended = false;
  // Takes one token per element and stops at the first that is not valid. With two elements, "10
  // 20" gives the tokens "10" and "20", while "10 " runs out of text at the second and is partial.
  for (uint32_t i = 0; i < n && status == KOT_VALIDATION_VALID; ++i) {
    while (at < length && text[at] == ' ') ++at;
    if (at == length) {
      status = KOT_VALIDATION_PARTIAL;
      ended = true;
      break;
    }
    // Only a space ends a token, so a tab stays inside it and goes to the element.
    const uint32_t start = at;
    while (at < length && text[at] != ' ') ++at;
    KOT_Validator *element = validator_at(element_validators, i);
    if (!element) {
      status = KOT_VALIDATION_INVALID;
      break;
    }
    ZQ_Ref<KOF_Widestring> token((new KOF_Widestring)->KOF_widestring_init_with_elements_count(text + start, at - start));
    const uint32_t answer = element->KOT_validate_input_context(token.get(), control);
    if (answer != KOT_VALIDATION_VALID) status = answer;
  }
  // This also runs after an element has refused its token, and text left behind that token changes
  // the status to trailing: with three elements, if "x" is refused in "1 x 3", the remaining "3"
  // decides the status.
  if (!ended) {
    for (uint32_t k = at; k < length; ++k)
      if (!is_blank(text[k])) {
        status = KOT_VALIDATION_TRAILING;
        break;
      }
  }
  // The elements still hold the results of their tokens here, and joining them with one space
  // gives the normalised list. Each position needs a validator object of its own, since a shared
  // one would hold just its latest result.
  if (status == KOT_VALIDATION_VALID) {
    result_text->set_KOF_length(0);
    for (uint32_t i = 0; i < n; ++i) {
      KOF_Widestring *part = nullptr;
      if (i > 0) KOF_widestring_append(result_text, ' ');
      if (KOT_send_for(element_validators->elements[i], "get_KOF_result_text", '@', &part) && part)
        result_text->KOF_widestring_append_array(part);
    }
  } else {
    // A refused text is answered as typed, so that it can be corrected.
    result_text->KOF_widestring_copy_from(input);
  }
  return status;
}

namespace {
// The opening follows the status and the count follows the array: partial with two elements reads
// "The input is partial. Enter 2 valid numbers each separated by a space character."
std::string message_of(uint32_t status, const KOF_Object_Array *element_validators) {
  const char *opening = "The input did not validate. Enter ";
  if (status == KOT_VALIDATION_VALID)
    opening = "The input must be ";
  else if (status == KOT_VALIDATION_PARTIAL)
    opening = "The input is partial. Enter ";
  else if (status == KOT_VALIDATION_TRAILING)
    opening = "The input has trailing extraneous characters. Enter ";
  const uint32_t n = element_validators ? element_validators->length : 0;
  return std::string(opening) + std::to_string(n) + " valid numbers each separated by a space character.";
}
}  // namespace

void KOT_Number_List_Validator::KOT_append_validation_message_to_for_control(KOF_String *text, ZQ_Root *) {
  if (!text) return;
  const std::string m = message_of(status, element_validators);
  text->KOF_append_characters_length(m.data(), static_cast<uint32_t>(m.size()));
}

uint32_t KOT_Number_List_Validator::KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *context) {
  return KOT_validate_input_for_control(input, context);
}

void KOT_Number_List_Validator::KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *) {
  if (advice) advice->KOF_set_from_utf8(message_of(status, element_validators));
}

void KOT_Number_List_Validator::KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) {
  if (output && stored) output->KOF_widestring_append_array(stored);
}

void KOT_Number_List_Validator::KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                                      KOF_Widestring *entered) {
  if (!stored) return;
  if (entered)
    stored->KOF_widestring_copy_from(entered);
  else
    stored->set_KOF_length(0);
}

void KOT_Number_List_Validator::KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                                        KOF_Widestring *stored) {
  KOT_compose_text_value(output, stored);
}

// This class keeps no current text, so there is nothing to add to and the output stays as it is.
void KOT_Number_List_Validator::KOT_append_display_text_of_current_text_adding(KOF_Widestring *, double) {}

uint32_t KOT_Number_List_Validator::KOT_unsigned_value_of_input(KOF_Widestring *text) {
  // The whole text goes to element 0 unsplit, so that element decides what to make of anything
  // after the first number. Without a usable element the answer is all ones, or NaN in the double
  // form.
  KOT_Validator *first = element_validators && element_validators->length ? validator_at(element_validators, 0) : nullptr;
  return first ? first->KOT_unsigned_value_of_input(text) : 0xFFFFFFFFu;
}

double KOT_Number_List_Validator::KOT_double_value_of_input(KOF_Widestring *text) {
  KOT_Validator *first = element_validators && element_validators->length ? validator_at(element_validators, 0) : nullptr;
  return first ? first->KOT_double_value_of_input(text) : NAN;
}

extern "C" void KOT_number_list_validator_class_setup(int32_t command) {
  if (command == 1) build_keys();
}

/*
 * Accepts text of whatever content as valid input and shows stored text between a prefix and a
 * suffix. Validation copies the input into the result text and records a status, while the compose
 * and edit methods append to an output the caller supplies. Number conversions pass through one
 * scratch string that the encoder fills, so each conversion overwrites the last one's characters.
 * Both classes need KOF_init before use, since the methods use the texts and the encoder without
 * checking them for null.
 */
#include "toolkit/coding/validators/kot_string_validator.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/coding/validators/internal/kot_validator_support.h"

#include <limits>
#include <mutex>

namespace {

// Indexes both the record array in build_keys and the finished table, so the order here must match
// the order of the records.
enum Key : uint32_t { PREFIX_TEXT, SUFFIX_TEXT, KEY_COUNT };

KOF_String_List *key_table = nullptr;
std::once_flag keys_once;

// Runs its body once per process, even when several threads create their first validator together.
// Later calls return with the table already in place.
void build_keys() {
  std::call_once(keys_once, [] {
    // Each record pairs a key with its character count: "prefix_text" has 11. A renamed key needs
    // its count changed too.
    static const KOF_C_String k_keys[KEY_COUNT] = {{"prefix_text", 11}, {"suffix_text", 11}};
    key_table = KOF_string_list_from_records(k_keys, KEY_COUNT);
  });
}

KOF_String *key(Key k) {
  build_keys();
  return key_table->elements[k];
}

bool is_empty(const KOF_Widestring *text) { return !text || text->length == 0; }

using Variant = KOT_String_Validator_Variant;

}  // namespace

ZQ_DEFINE_CLASS(KOT_String_Validator_Variant, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_String_Validator, KOT_String_Validator_Variant, {}, {})

KOT_String_Validator_Variant *KOT_String_Validator_Variant::KOF_init() {
  // The null checks below let a repeated call keep the objects that already exist instead of
  // leaking them.
  ZQ_Root::KOF_init();
  build_keys();
  if (!prefix) prefix = (new KOF_Widestring)->KOF_init();
  if (!suffix) suffix = (new KOF_Widestring)->KOF_init();
  if (!result_text) result_text = (new KOF_Widestring)->KOF_init();
  if (!scratch_text) scratch_text = (new KOF_String)->KOF_init_with_capacity(256);
  if (!encoder) encoder = (new KOF_Widestring_Encoder)->KOF_init();
  // Ties the encoder to the scratch text, which is where encode() expects its output to land.
  encoder->set_KOF_target_string(scratch_text);
  return this;
}

KOT_String_Validator_Variant::~KOT_String_Validator_Variant() {
  ZQ_RELEASE(prefix);
  ZQ_RELEASE(suffix);
  ZQ_RELEASE(result_text);
  ZQ_RELEASE(scratch_text);
  ZQ_RELEASE(encoder);
}

// Status for null input only; an empty text counts as valid. KOT_String_Validator answers
// KOT_VALIDATION_NO_INPUT instead.
uint32_t KOT_String_Validator_Variant::missing_input_status() const { return KOT_VALIDATION_PARTIAL; }

uint32_t KOT_String_Validator_Variant::KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *) {
  if (!input) {
    result_text->KOF_remove_all_elements();
    result_status = missing_input_status();
  } else {
    result_text->KOF_widestring_copy_from(input);
    result_status = KOT_VALIDATION_VALID;
  }
  return result_status;
}

void KOT_String_Validator_Variant::KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *) {
  if (advice) advice->KOF_set_from_utf8("The input must be any UNICODE character sequence.");
}

void KOT_String_Validator_Variant::KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) {
  // An empty stored text adds nothing, not even the prefix and suffix. With prefix "<" and suffix
  // ">", "ab" appends "<ab>" but "" appends nothing.
  if (!output || is_empty(stored)) return;
  output->KOF_widestring_append_array(prefix);
  output->KOF_widestring_append_array(stored);
  output->KOF_widestring_append_array(suffix);
}

void KOT_String_Validator_Variant::KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                                        KOF_Widestring *entered) {
  if (!stored) return;
  if (is_empty(entered)) stored->KOF_remove_all_elements();
  else stored->KOF_widestring_copy_from(entered);
}

void KOT_String_Validator_Variant::KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                                          KOF_Widestring *stored) {
  if (output && !is_empty(stored)) output->KOF_widestring_append_array(stored);
}

// The addend is ignored, because the text is shown as it stands and not as a number.
void KOT_String_Validator_Variant::KOT_append_display_text_of_current_text_adding(KOF_Widestring *output,
                                                                                 double) {
  KOT_compose_text_value(output, current_text);
}

void KOT_String_Validator_Variant::encode(KOF_Widestring *text) {
  // Clears the previous conversion's characters so that they cannot be parsed along with the new
  // ones.
  scratch_text->KOF_remove_all_elements();
  encoder->KOF_encode_widestring_encoding_index(text, 1);
}

// Answers 0xFFFFFFFF for null, empty or unparsable text, so entering 4294967295 gives the same
// answer as a failure.
uint32_t KOT_String_Validator_Variant::KOT_unsigned_value_of_input(KOF_Widestring *text) {
  uint32_t value = 0xFFFFFFFFu;
  if (is_empty(text)) return value;
  encode(text);
  if (!KOF_unsigned_from_text(scratch_text->characters, scratch_text->length, &value)) return 0xFFFFFFFFu;
  return value;
}

double KOT_String_Validator_Variant::KOT_double_value_of_input(KOF_Widestring *text) {
  double value = std::numeric_limits<double>::quiet_NaN();
  if (is_empty(text)) return value;
  encode(text);
  // On failure a fresh NaN is returned, whatever the parser left in value. Callers must test with
  // isnan, since NaN never equals itself.
  if (!KOF_double_from_text(scratch_text->characters, scratch_text->length, &value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

KOF_String_List *KOT_String_Validator_Variant::get_KOF_key_table() {
  build_keys();
  return key_table;
}

void KOT_String_Validator_Variant::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(prefix, key(PREFIX_TEXT));
  coder->KOF_encode_object_for_key(suffix, key(SUFFIX_TEXT));
}

// Reads under the same two keys that KOF_encode_with_coder writes, so a change to either method
// must be matched in the other.
void KOT_String_Validator_Variant::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  KOT_decode_widestring_for_key(coder, &prefix, key(PREFIX_TEXT));
  KOT_decode_widestring_for_key(coder, &suffix, key(SUFFIX_TEXT));
}

KOT_String_Validator *KOT_String_Validator::KOF_init() {
  KOT_String_Validator_Variant::KOF_init();
  if (!suggested_prefix) suggested_prefix = (new KOF_Widestring)->KOF_init();
  if (!suggested_suffix) suggested_suffix = (new KOF_Widestring)->KOF_init();
  return this;
}

// Releases only what this class adds; the base destructor runs afterwards and releases the rest.
KOT_String_Validator::~KOT_String_Validator() {
  ZQ_RELEASE(suggested_prefix);
  ZQ_RELEASE(suggested_suffix);
}

uint32_t KOT_String_Validator::missing_input_status() const { return KOT_VALIDATION_NO_INPUT; }

// Mode 1 builds the keys ahead of the first validator; other modes do nothing.
extern "C" void KOT_string_validator_class_setup(int32_t mode) {
  if (mode == 1) build_keys();
}

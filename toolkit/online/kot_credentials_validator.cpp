#include "toolkit/online/kot_credentials_validator.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/online/kot_credentials.h"

#include <limits>
#include <mutex>
#include <string>

namespace {

// In ascending byte order; the fourth is the service's own mail domain.
const KOF_C_String k_validator_provider_records[5] = {
    {"gmail.com", 9}, {"icloud.com", 10}, {"outlook.com", 11}, {"quorvel.org", 11}, {"yahoo.com", 9}};
const KOF_C_String k_validator_key_records[1] = {{"KOT_credentials_kind", 20}};
KOF_String_List *validator_key_table;
std::once_flag validator_once;

void validator_class_setup() {
  std::call_once(validator_once, [] { validator_key_table = KOF_string_list_from_records(k_validator_key_records, 1); });
  KOT_init_credentials_module(1);
}

bool validator_address_character(uint8_t c) { return c >= 33 && c <= 126 && c != '/' && c != '\\'; }

constexpr char k_validator_user_name_rule[] =
    "The user name must contain only alphanumeric characters without whitespace and be between 3 and 60 "
    "characters.";
constexpr char k_validator_password_rule[] =
    "The password must contain only alphanumeric characters without whitespace and be between 8 and 32 "
    "characters.";

}  // namespace

extern "C" void KOT_credentials_validator_class_setup(int32_t mode) {
  if (mode == 1) validator_class_setup();
}

ZQ_DEFINE_CLASS(KOT_Email_Address_Validator, ZQ_Root, {}, {})

KOT_Email_Address_Validator *KOT_Email_Address_Validator::KOF_init() {
  ZQ_Root::KOF_init();
  status = KOT_EMAIL_INVALID;
  provider_index = -1;
  if (!provider_list) provider_list = KOF_string_list_from_records(k_validator_provider_records, 5);
  return this;
}

KOT_Email_Address_Validator::~KOT_Email_Address_Validator() { ZQ_RELEASE(provider_list); }

uint32_t KOT_Email_Address_Validator::KOT_validate_email_address(KOF_String *address) {
  provider_index = -1;
  uint32_t length = address ? address->length : 0;
  if (length == 0 || !address->characters) {
    status = KOT_EMAIL_EMPTY;
    return status;
  }
  const char *c = address->characters;
  int64_t at = -1;
  bool valid = true;
  for (uint32_t i = 0; i < length && valid; ++i) {
    uint8_t ch = uint8_t(c[i]);
    if (!validator_address_character(ch)) valid = false;
    else if (ch == '@') {
      valid = i != 0 && at < 0;
      at = i;
    }
    else if (ch == '.' && at >= 0 && (c[i - 1] == '@' || c[i - 1] == '.')) valid = false;
  }
  if (valid) {
    if (at < 0 || uint32_t(at) == length - 1) valid = false;
  }
  if (valid) {
    int64_t last_dot = -1;
    for (uint32_t i = uint32_t(at) + 1; i < length; ++i)
      if (c[i] == '.') last_dot = i;
    if (last_dot < 0 || uint32_t(last_dot) == length - 1) valid = false;
  }
  if (!valid) {
    status = KOT_EMAIL_INVALID;
    return status;
  }
  status = KOT_EMAIL_VALID;
  if (provider_list) {
    const char *domain = c + at + 1;
    uint32_t domain_length = length - uint32_t(at) - 1;
    for (uint32_t i = 0; i < provider_list->length; ++i) {
      KOF_String *entry = provider_list->elements[i];
      if (entry->length == domain_length && std::char_traits<char>::compare(entry->characters, domain, domain_length) == 0) {
        provider_index = int32_t(i);
        break;
      }
    }
  }
  return status;
}

ZQ_DEFINE_CLASS(KOT_Credentials_Validator, ZQ_Root, {}, {})

KOT_Credentials_Validator *KOT_Credentials_Validator::KOF_init() {
  ZQ_Root::KOF_init();
  validator_class_setup();
  if (!value) value = (new KOF_String)->KOF_init_with_capacity(256);
  if (!message) message = (new KOF_String)->KOF_init_with_capacity(256);
  if (!text) text = (new KOF_Widestring)->KOF_init();
  if (!email_validator) email_validator = (new KOT_Email_Address_Validator)->KOF_init();
  if (!encoder) encoder = (new KOF_Widestring_Encoder)->KOF_init();
  encoder->set_KOF_target_string(value);
  return this;
}

KOT_Credentials_Validator::~KOT_Credentials_Validator() {
  ZQ_RELEASE(value);
  ZQ_RELEASE(message);
  ZQ_RELEASE(text);
  ZQ_RELEASE(email_validator);
  ZQ_RELEASE(encoder);
}

uint32_t KOT_Credentials_Validator::KOT_validate_text_value_context(KOF_Widestring *input, ZQ_Root *) {
  if (!input) {
    status = empty_allowed ? KOT_CREDENTIAL_VALID : KOT_CREDENTIAL_EMPTY;
    email_status = KOT_EMAIL_EMPTY;
    provider_index = -1;
    message->set_KOF_length(0);
    value->set_KOF_length(0);
    text->set_KOF_length(0);
    return status;
  }
  encoder->KOF_encode_widestring_encoding_index(input, 1);
  bool apply = !empty_allowed || value->length != 0;
  if (kind == KOT_CREDENTIALS_PASSWORD) {
    status = apply ? KOT_check_password(value, message) : KOT_CREDENTIAL_VALID;
  } else if (kind == KOT_CREDENTIALS_USER_NAME) {
    if (apply) {
      status = KOT_check_user_name(value, message, email_validator);
      email_status = email_validator->get_KOT_email_status();
      provider_index = email_validator->get_KOT_email_provider_index();
    } else {
      status = KOT_CREDENTIAL_VALID;
      email_status = KOT_EMAIL_EMPTY;
      provider_index = -1;
    }
  } else {
    status = KOT_CREDENTIAL_UNKNOWN_KIND;
  }
  text->KOF_widestring_copy_from(input);
  return status;
}

void KOT_Credentials_Validator::KOT_write_validation_text_context(KOF_Widestring *target, ZQ_Root *) {
  if (!target) return;
  if (status != KOT_CREDENTIAL_VALID) {
    ZQ_Ref<KOF_Widestring_Decoder> decoder((new KOF_Widestring_Decoder)->KOF_init());
    decoder->set_KOF_target_widestring(target);
    decoder->KOF_decode_string_encoding_index(message, 1);
    return;
  }
  const char *rule = kind == KOT_CREDENTIALS_USER_NAME ? k_validator_user_name_rule
                     : kind == KOT_CREDENTIALS_PASSWORD ? k_validator_password_rule
                                                        : nullptr;
  if (rule) target->KOF_copy_c_string(KOF_C_String{rule, uint32_t(std::char_traits<char>::length(rule))});
}

void KOT_Credentials_Validator::KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *context) {
  if (!advice) return;
  advice->set_KOF_length(0);
  KOT_write_validation_text_context(advice, context);
}

void KOT_Credentials_Validator::KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) {
  if (output && stored && stored->length) output->KOF_widestring_append_array(stored);
}

void KOT_Credentials_Validator::KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                                      KOF_Widestring *entered) {
  if (!stored) return;
  if (entered) stored->KOF_widestring_copy_from(entered);
  else stored->set_KOF_length(0);
}

void KOT_Credentials_Validator::KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                                        KOF_Widestring *stored) {
  KOT_compose_text_value(output, stored);
}

void KOT_Credentials_Validator::KOT_append_display_text_of_current_text_adding(KOF_Widestring *output, double) {
  KOT_compose_text_value(output, current_text);
}

double KOT_Credentials_Validator::KOT_double_value_of_input(KOF_Widestring *) {
  return std::numeric_limits<double>::quiet_NaN();
}

KOF_String_List *KOT_Credentials_Validator::get_KOF_key_table() {
  validator_class_setup();
  return validator_key_table;
}

void KOT_Credentials_Validator::KOF_encode_with_coder(KOF_Keyed_Coder *) {}

void KOT_Credentials_Validator::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

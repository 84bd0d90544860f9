#include "toolkit/model/public/zqpublic_values.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/base/kof_number_text.h"
#include "foundation/core/zq_method.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_script_protection.h"

namespace {
// By hand: the public values' camel-case names (outside the generator's
// naming rule), which programs send.
const ZQ_Method_Entry k_public_string_methods[] = {
    ZQ_METHOD("value", &ZQPUBLIC_String::value_object),
    ZQ_METHOD("empty", &ZQPUBLIC_String::empty),
    ZQ_METHOD("copyCString:", &ZQPUBLIC_String::copyCString),
    ZQ_METHOD("appendCString:", &ZQPUBLIC_String::appendCString),
    ZQ_METHOD("appendDoubleValue:", &ZQPUBLIC_String::appendDoubleValue),
    ZQ_METHOD("appendIntValue:", &ZQPUBLIC_String::appendIntValue),
};
const ZQ_Method_Entry k_public_widestring_methods[] = {
    ZQ_METHOD("value", &ZQPUBLIC_Widestring::value_object),
    ZQ_METHOD("empty", &ZQPUBLIC_Widestring::empty),
    ZQ_METHOD("copyCString:", &ZQPUBLIC_Widestring::copyCString),
    ZQ_METHOD("appendCString:", &ZQPUBLIC_Widestring::appendCString),
    ZQ_METHOD("appendDoubleValue:", &ZQPUBLIC_Widestring::appendDoubleValue),
    ZQ_METHOD("appendIntValue:", &ZQPUBLIC_Widestring::appendIntValue),
    ZQ_METHOD("copyUTF8String:", &ZQPUBLIC_Widestring::copyUTF8String),
    ZQ_METHOD("appendUTF8String:", &ZQPUBLIC_Widestring::appendUTF8String),
};
const ZQ_Method_Entry k_public_bytes_methods[] = {
    ZQ_METHOD("value", &ZQPUBLIC_Bytes::value_object),
    ZQ_METHOD("empty", &ZQPUBLIC_Bytes::empty),
    ZQ_METHOD("appendCString:", &ZQPUBLIC_Bytes::appendCString),
    ZQ_METHOD("length", &ZQPUBLIC_Bytes::length),
};
const ZQ_Method_Entry k_public_bytes_class_methods[] = {
    ZQ_METHOD("focus", &ZQPUBLIC_Bytes::focus),
};

// Appends bytes to a wide string one character each (widened, not decoded).
void public_values_widen_into(KOF_Widestring *target, const char *text, size_t length) {
  if (!target || !text) return;
  for (size_t i = 0; i < length; ++i) target->KOF_widestring_append_element(static_cast<unsigned char>(text[i]));
}
}  // namespace

ZQ_DEFINE_CLASS(ZQPUBLIC_String, ZQ_Root, k_public_string_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_Widestring, ZQ_Root, k_public_widestring_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_Bytes, ZQ_Root, k_public_bytes_methods, k_public_bytes_class_methods)

namespace {
// A protected program may fill and read the byte data it is handed.
const bool public_bytes_script_operations_listed = [] {
  static const char *const names[] = {"empty", "appendCString:", "length"};
  KOM_register_script_operations(ZQPUBLIC_Bytes::KOF_class_record(), names, 3, 0);
  return true;
}();
}  // namespace

// ---- ZQPUBLIC_String ----

ZQPUBLIC_String *ZQPUBLIC_String::KOF_init() {
  ZQ_Root::KOF_init();
  if (!value) value = (new KOF_String)->KOF_init();
  return this;
}

ZQPUBLIC_String *ZQPUBLIC_String::KOT_init_with_context(ZQ_Root *) { return KOF_init(); }

ZQPUBLIC_String::~ZQPUBLIC_String() { ZQ_RELEASE(value); }

void ZQPUBLIC_String::set_KOT_string_value(KOF_String *string) { ZQ_assign_retained(value, string); }

void ZQPUBLIC_String::empty() {
  if (value) value->KOF_remove_all_elements();
}

void ZQPUBLIC_String::copyCString(const char *text) {
  if (value && text) value->KOF_copy_characters_length(text, uint32_t(std::strlen(text)));
}

void ZQPUBLIC_String::appendCString(const char *text) {
  if (value && text) value->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void ZQPUBLIC_String::appendDoubleValue(double number) {
  char buffer[32] = {};
  QC_pretty_format_double(buffer, number);
  appendCString(buffer);
}

void ZQPUBLIC_String::appendIntValue(int32_t number) {
  char buffer[16] = {};
  KOF_int_to_text(buffer, number);
  appendCString(buffer);
}

// ---- ZQPUBLIC_Widestring ----

ZQPUBLIC_Widestring *ZQPUBLIC_Widestring::KOF_init() {
  ZQ_Root::KOF_init();
  if (!value) value = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(128));
  if (!utf8_scratch) utf8_scratch = (new KOF_String)->KOF_init();
  if (!append_buffer) append_buffer = (new KOF_Widestring)->KOF_init();
  if (!value_decoder) value_decoder = (new KOF_Widestring_Decoder)->KOF_init();
  if (!append_decoder) append_decoder = (new KOF_Widestring_Decoder)->KOF_init();
  value_decoder->set_KOF_target_widestring(value);
  append_decoder->set_KOF_target_widestring(append_buffer);
  return this;
}

ZQPUBLIC_Widestring *ZQPUBLIC_Widestring::KOT_init_with_context(ZQ_Root *) { return KOF_init(); }

ZQPUBLIC_Widestring::~ZQPUBLIC_Widestring() {
  if (value_decoder) value_decoder->set_KOF_target_widestring(nullptr);
  if (append_decoder) append_decoder->set_KOF_target_widestring(nullptr);
  ZQ_RELEASE(value_decoder);
  ZQ_RELEASE(append_decoder);
  ZQ_RELEASE(value);
  ZQ_RELEASE(utf8_scratch);
  ZQ_RELEASE(append_buffer);
}

void ZQPUBLIC_Widestring::set_KOT_widestring_value(KOF_Widestring *string) {
  ZQ_assign_retained(value, string);
  if (value_decoder) value_decoder->set_KOF_target_widestring(value);
}

void ZQPUBLIC_Widestring::empty() {
  if (value) value->KOF_remove_all_elements();
}

void ZQPUBLIC_Widestring::copyCString(const char *text) {
  if (!value || !text) return;
  value->KOF_remove_all_elements();
  public_values_widen_into(value, text, std::strlen(text));
}

void ZQPUBLIC_Widestring::appendCString(const char *text) {
  if (text) public_values_widen_into(value, text, std::strlen(text));
}

void ZQPUBLIC_Widestring::appendDoubleValue(double number) {
  char buffer[32] = {};
  QC_pretty_format_double(buffer, number);
  appendCString(buffer);
}

void ZQPUBLIC_Widestring::appendIntValue(int32_t number) {
  char buffer[16] = {};
  KOF_int_to_text(buffer, number);
  appendCString(buffer);
}

void ZQPUBLIC_Widestring::copyUTF8String(const char *text) {
  if (!value || !text || !utf8_scratch || !value_decoder) return;
  ZQ_RELEASE(utf8_scratch);
  utf8_scratch = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
  value->KOF_remove_all_elements();
  value_decoder->KOF_decode_utf8_string(utf8_scratch);
  ZQ_RELEASE(utf8_scratch);  // no link to the caller's text is kept
  utf8_scratch = (new KOF_String)->KOF_init();
}

void ZQPUBLIC_Widestring::appendUTF8String(const char *text) {
  if (!value || !text || !append_buffer || !append_decoder) return;
  ZQ_RELEASE(utf8_scratch);
  utf8_scratch = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
  append_buffer->KOF_remove_all_elements();
  append_decoder->KOF_decode_utf8_string(utf8_scratch);
  ZQ_RELEASE(utf8_scratch);
  utf8_scratch = (new KOF_String)->KOF_init();
  value->KOF_widestring_append_elements_count(append_buffer->characters, append_buffer->length);
}

// ---- ZQPUBLIC_Bytes ----

ZQPUBLIC_Bytes *ZQPUBLIC_Bytes::KOT_init_with_context(ZQ_Root *) {
  ZQ_Root::KOF_init();
  return this;
}

ZQPUBLIC_Bytes::~ZQPUBLIC_Bytes() { ZQ_RELEASE(value); }

void ZQPUBLIC_Bytes::set_KOT_bytes_value(KOF_Bytes *bytes) { ZQ_assign_retained(value, bytes); }

void ZQPUBLIC_Bytes::empty() {
  if (value) value->KOF_remove_all_elements();
}

void ZQPUBLIC_Bytes::appendCString(const char *text) {
  if (!value || !text) return;
  const size_t count = std::strlen(text);
  if (count > UINT32_MAX - value->length || (maximum_length && uint64_t(value->length) + count > maximum_length)) {
    over_limit = 1;
    return;
  }
  value->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(text), uint32_t(count));
}

int32_t ZQPUBLIC_Bytes::length() { return value ? int32_t(value->length) : 0; }

ZQ_Root *ZQPUBLIC_Bytes::ZQPUBLIC_stored(ZQ_Root *session) {
  auto *context = dynamic_cast<KOM_Context_State *>(session);
  return context ? dynamic_cast<ZQPUBLIC_Bytes *>(context->get_KOM_caller_object()) : nullptr;
}

ZQ_Root *ZQPUBLIC_Bytes::focus() {
  std::fputs("focus needs to be converted in KOM to widget hook.\n", stderr);
  return nullptr;
}
